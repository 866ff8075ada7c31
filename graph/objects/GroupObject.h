#pragma once
// A group of drawing objects (class code 704, object class 40), kept on a drawing's internal layer
// "G". It draws nothing; its box is (X, Y, Width, Height). Members refer back to the group; both
// ends of the link are let go when either side is freed.
//
// Record after the drawing object's record: int32 Width, int32 Height, int32 N, N member Ids.
// The member Ids read wait in MemberIds until the drawing's loader turns them into members.
// Older record: the older head, int32 Width, int32 Height, an int16 count that is not used (in
// that form each member names its group).
#include "graph/objects/GraphObject.h"

class TGroupObject : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 704;
    static constexpr quint8 KObjClass = 40;

    explicit TGroupObject(qint32 x = 0, qint32 y = 0);
    ~TGroupObject() override;
    // A group of the objects (each leaves a former group) with the box around them.
    static TGroupObject *CreateFromObjects(const std::vector<TGraphObject *> &objects);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    qint32 GetWidth() const { return FWidth; }
    qint32 GetHeight() const { return FHeight; }
    void SetSize(qint32 width, qint32 height)
    {
        FWidth = width;
        FHeight = height;
    }
    const std::vector<TGraphObject *> &Members() const { return FMembers; }
    // Adds the object unless it is a member (it leaves its former group) and sets its group.
    void AddMember(TGraphObject *object);
    // Removes a member and clears its group reference.
    void RemoveMember(TGraphObject *object);
    // Member Ids as read, until the loader resolves them.
    const std::vector<qint32> &MemberIds() const { return FMemberIds; }
    void ClearMemberIds() { FMemberIds.clear(); }

    // The box around the members' areas; (0, 0, 0, 0) without any.
    void UpdateBounds();
    // Selection and repainting pass from the group to its members.
    virtual bool MembersFollow() const { return true; }
    // Before the group is freed on its own: the members let go of it (they stay where they are),
    // then the group leaves its drawing.
    void DetachFromPicture() override;

    // The members are drawn selected with the group; they stay out of the drawing's selection,
    // which holds the group for them.
    void Select() override;
    void Deselect() override;
    // In one update block of the drawing; then the members are repainted.
    void SelectAndRepaint() override;
    // Each member repaints, a member group through its own members.
    void RepaintMembers();

    // The members move with the group.
    void BeginMove() override;
    void MoveRaw(qint32 dx, qint32 dy) override;
    void MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy) override;
    // Editable when no member refuses (each asked as if it stood alone).
    bool CanEdit() const override;
    // The box meets the rectangle (lies in it in the inside-only selection mode) and, with
    // members, a member meets it too.
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    // And both corners of the box lie in the rectangle.
    bool HitRect(const QRect &rect) const override;
    // The group box, when there are members.
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    void SnapValues() override;
    QString GetBaseHint() const override;
    void ScaleBy(double fx, double fy) override;
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FWidth = 0;
    qint32 FHeight = 0;
    std::vector<TGraphObject *> FMembers;
    std::vector<qint32> FMemberIds;
};
