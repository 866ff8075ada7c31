#pragma once
// Block groups: one point object carrying linked blocks (members) whose positions and angles are
// kept relative to the group (member flag 0x0040), so that the set moves, turns and mirrors as one.
// TCustomBlocksGroup is not streamed by itself; TConnectableBlocksGroup (877) also attaches to an
// owner like the connectable block.
//
// Record after the point object's: byte MirroredV, byte MirroredH, double Angle, the Members
// collection (each member as its own object record); the connectable group adds int32
// InsertOffset X, Y, int32 owner id (-1 none), double AddedRotation. A member that is no linked
// block is kept in the collection but ignored (Member answers none).
#include "graph/blocks/CatBlockItem.h"
#include "graph/shapes/PointObject.h"

#include <functional>

#include <memory>

class TCatBlockItem;
class TCustomLinkedBlockObject;
class TObjectCollection;

class TCustomBlocksGroup : public TPointObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomBlocksGroup() : TCustomBlocksGroup(0, 0) {}
    TCustomBlocksGroup(qint32 x, qint32 y);
    ~TCustomBlocksGroup() override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void AfterLoad() override;

    qint32 MemberCount() const;
    // The member at the index when it is a linked block; none otherwise or beyond the end.
    TCustomLinkedBlockObject *Member(qint32 index) const;
    TCustomLinkedBlockObject *FirstMember() const;
    // Takes the member (owned from now on); its position and angle are relative to the group.
    void AddMember(TCustomLinkedBlockObject *member);

    double GetRotation() const override { return FAngle; }
    // 0 when the first member's entry lacks SmoothRotation; normalised.
    void SetRotation(double value) override;
    double GetAngleSin() const { return FAngleSin; }
    double GetAngleCos() const { return FAngleCos; }
    bool GetMirrorH() const { return FMirroredH; }
    bool GetMirrorV() const { return FMirroredV; }
    void StoreMirrorH(bool flag);
    void StoreMirrorV(bool flag);
    void MirrorH(qint32 a) override;
    void MirrorV(qint32 a) override;
    // Whether the members show their own selection grips (flag 0x4000).
    virtual bool ShowsMemberGrips() const { return GetFlags() & gfMemberGrips; }

    QRect GetBounds() const { return FBounds; }
    void RecomputeBounds();
    // A negative or undefined type is 65535 (stored as none); a change repaints the group and its
    // diagram/plan partner and runs TypChanged.
    void SetTyp(qint32 value) override;
    // The members' grips (owned by the group) and then the group's own grip, or with member grips
    // shown one plain grip per member (id index + 1).
    void CreateGrips(TVectPicture &picture) override;
    void SetLayer(TCustomLayer *layer) override;
    // One vertex per member: its place in the group; others raise "Index out of range".
    qint32 GetPointCount() const override { return MemberCount(); }
    QPoint GetPoint(qint32 index) const override;
    void SetPoint(qint32 index, const QPoint &point) override;
    // Passed on to every member.
    void HandleBroadcast(void *argument) override;
    void ScaleBy(double fx, double fy) override;
    // The group's point, its bounds or any member meets the rectangle.
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    // The drawing object's test and the bounds wholly inside.
    bool HitRect(const QRect &rect) const override;
    void MoveBy(qint32 dx, qint32 dy) override;
    void Draw(TDrawDevice &device, double scale) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // The nearest connection point of the member whose block lies nearest to p (strictly within
    // the snap connect distance) among those offering a point to the asking object: p moves onto
    // it, the answer is a copy of the point moved by the member's place; angle is the group's.
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;
    // The block point nearest to p among the members offering a connection point to the asking
    // object, each asked in the group's frame; p moves onto it (drawing coordinates).
    TGraphObject *FindBlockPoint(TGraphObject *asking, QPoint &p) override;
    // Reference points of the connection group through the members (see the record).
    bool GetBlockPoints(qint32 group, TBlockPointsRecord &record) const override;

protected:
    // Called by SetTyp after a change.
    virtual void TypChanged() {}
    // Called after the members have connected their ends.
    virtual void MembersConnected() {}
    void CopyFieldsTo(TStreamableObject &target) override;
    // Runs the action with the member placed in drawing coordinates (restored afterwards, also on
    // failure); a member that is not relative is used as it is.
    void WithPlacedMember(TCustomLinkedBlockObject &member, const std::function<void()> &action) const;
    void MakeRelative(TCustomLinkedBlockObject &member);
    // As WithPlacedMember, with a member without layer on the group's layer meanwhile.
    void WithConnectingMember(TCustomLinkedBlockObject &member, const std::function<void()> &action) const;

    double FAngle = 0;
    double FAngleSin = 0;
    double FAngleCos = 1;
    bool FMirroredV = false;
    bool FMirroredH = false;
    std::unique_ptr<TObjectCollection> FMembers;
    QRect FBounds;
    // The copy of the connection point found last through a member.
    std::unique_ptr<TGraphObject> FFoundPointCopy;
};

class TConnectableBlocksGroup : public TCustomBlocksGroup {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 877;
    TConnectableBlocksGroup() = default;
    TConnectableBlocksGroup(qint32 x, qint32 y) : TCustomBlocksGroup(x, y) {}

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    QPoint GetInsertionPoint() const override { return QPoint(GetX(), GetY()) + FInsertOffset; }
    double GetAddedRotation() const override { return FAddedRotation; }
    void SetAddedRotation(double value) override;
    qint32 GetStoredOwnerId() const { return FStoredOwnerId; }
    // Class 130 and the own class + 70.
    TObjClassSet GetLinkableClasses() const override;
    // Waits in the drawing's connection queue from AfterInsert until connected or gone.
    void AfterInsert() override;
    void DetachFromPicture() override;
    // The own rotation becomes the owner's total angle less AddedRotation (kept without owner).
    void UpdateFromOwner() override;
    // The first member (in drawing coordinates) whose insertion points find an object to attach
    // to answers: that object, the answer point's option N and offset.
    TGraphObject *FindConnectionPoint(double scale, bool &noConnect, QPoint &offset);
    // Every member connects its ends in drawing coordinates; then MembersConnected. True.
    bool ConnectEnds(TUpdateRegion *region) override;
    // Unless the partner is the owner: the added rotation becomes the partner's angle at the
    // insertion point less its total angle, the group turns to the partner's total angle and
    // moves so that its insertion point stays (the move joins the last undo step).
    void AfterConnect(TGraphObject *partner) override;
    // As for connectable blocks; the bounds follow.
    void TrackInsertPosition(TVectPicture &picture, const QPoint &point, double angle = UndefReal) override;
    // The connector at each connection place is split: objects attached there that stay where
    // they are go to a new connector; a connector left with too few objects is freed.
    void MoveFinished() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

    QPoint FInsertOffset;

private:
    double FAddedRotation = 0;
    qint32 FStoredOwnerId = -1;
};
