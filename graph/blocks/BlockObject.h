#pragma once
// Placed blocks: instances of block catalogue entries on a drawing.
//
//   class                       code  record after the point object's
//   TCustomBlockObject          -     byte MirroredV, byte MirroredH, double Angle
//   TCustomLinkedBlockObject    499   nothing
//   TBlockObject                366   string BlockSymbol (object class 27)
//   TConnectableBlockObject     875   int32 InsertOffset X, Y, int32 owner id (-1 none), double AddedRotation
//
// A linked block holds a counted reference on its entry, the "NOBLOCK" system block included, so
// that replacing it never releases a reference it did not take. The grips of a block carry their
// angle in Param1 (millionths of a radian).
#include "graph/shapes/SimpleBlockObject.h"

#include <functional>

class TCatBlockItem;
class TCustomCat;
class TUpdateRegion;
class TVectPicture;

class TCustomBlockObject : public TSimpleBlockObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Grip ids.
    static constexpr qint32 KRotateGrip = 0x7FFFFFFC, KRotate90Grip = 0x7FFFFFF8, KMirrorVGrip = 0x7FFFFFFD,
                            KMirrorHGrip = 0x7FFFFFFE;
    // Rotation changes up to this are ignored (0.01 degree).
    static constexpr double KMinAngleChange = 0.00017453292519943296;

    TCustomBlockObject() : TCustomBlockObject(0, 0) {}
    TCustomBlockObject(qint32 x, qint32 y, bool relative = false);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    // The linked entry when it is a block catalogue entry.
    TCatBlockItem *GetBlockEntry() const;
    virtual qint32 BlockWidth() const;
    virtual qint32 BlockHeight() const;
    virtual bool KeepsPlaceOnResize() const { return false; }

    double GetRotation() const override { return FAngle; }
    // Held at 0 for an entry without SmoothRotation; normalised; changes up to 0.01 degree ignored.
    void SetRotation(double value) override;
    // As SetRotation; the labels turn with the block about its position.
    virtual void RotateTo(double value);
    void SetTotalRotationRaw(double angle) { SetRotation(angle - GetAddedRotation()); }
    // Stores the own rotation as it is (a group placing its member on the drawing and back).
    void StoreAngle(double value)
    {
        FAngle = value;
        ComputeSinCos();
    }
    double GetAngleSin() const;
    double GetAngleCos() const;

    // Mirror flags as far as the entry allows them (HasMirrorV for the horizontal mirror,
    // HasMirrorH for the vertical one; a copy answers for its base entry).
    bool AllowsMirrorH() const;
    bool AllowsMirrorV() const;
    bool GetMirrorH() const { return FMirroredH && AllowsMirrorH(); }
    bool GetMirrorV() const { return FMirroredV && AllowsMirrorV(); }
    void SetMirrorH(bool flag);
    void SetMirrorV(bool flag);
    virtual void StoreMirrorH(bool flag);
    virtual void StoreMirrorV(bool flag);
    // Mirrored about x = a (y = a); with an entry the extents box is mirrored exactly.
    void MirrorH(qint32 a) override;
    void MirrorV(qint32 a) override;

    // Width and height asked by the resize grips (undefined: none); the sign lives in the mirror flags.
    virtual qint32 GetFixedWidth() const { return FFixedWidth; }
    virtual void SetFixedWidth(qint32 value) { FFixedWidth = value; }
    virtual qint32 GetFixedHeight() const { return FFixedHeight; }
    virtual void SetFixedHeight(qint32 value) { FFixedHeight = value; }
    virtual qint32 GetMinWidth() const { return 5; }
    virtual qint32 GetMaxWidth() const { return 2147483647; }
    virtual qint32 GetMinHeight() const { return 5; }
    virtual qint32 GetMaxHeight() const { return 2147483647; }
    bool SizeWithinLimits() const;
    void NormaliseSize();

    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void ComputeSinCos();
    // The labels turn by delta about the block position.
    void TurnChildren(double delta);

    double FAngle = 0;
    bool FMirroredV = false;
    bool FMirroredH = false;
    mutable double FAngleSin = 0;
    mutable double FAngleCos = 1;
    qint32 FFixedWidth;
    qint32 FFixedHeight;
};

class TCustomLinkedBlockObject : public TCustomBlockObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 499;
    TCustomLinkedBlockObject() = default;
    TCustomLinkedBlockObject(qint32 x, qint32 y, bool relative = false) : TCustomBlockObject(x, y, relative) {}
    ~TCustomLinkedBlockObject() override;

    TDrawnBlock *GetBlock() const override { return FBlock; }
    // Moves the counted reference to the new block (none when it is no drawn block); the old one is
    // kept when the new one is its mirrored copy.
    void SetBlock(TDrawnBlock *block);
    bool DontCreateSelector() const;
    // Copies the entry's drawing through the drawing clipboard into the picture (the block's own
    // when none) at the block position, as one paste step; false without entry or picture.
    bool PasteBlockDrawing(TVectPicture *picture);
    // An entry that goes (code 1) is forgotten.
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

protected:
    // The copy links the same block and adds one further reference.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TDrawnBlock *FBlock = nullptr;
    // The linked catalogue entry (watched: freed entries tell their blocks).
    TCatBlockItem *FEntry = nullptr;
};

class TBlockObject : public TCustomLinkedBlockObject {
    Q_GADGET
    Q_PROPERTY(QString BlockSymbol READ GetBlockSymbol WRITE SetBlockSymbol)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 366;
    static constexpr quint8 KObjClass = 27;
    TBlockObject() : TBlockObject(0, 0) {}
    // Linked to the "NOBLOCK" system block until a real entry is found.
    TBlockObject(qint32 x, qint32 y);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    QString GetBlockSymbol() const { return FBlockSymbol; }
    // Trimmed; a change looks the entry up again.
    void SetBlockSymbol(const QString &value);
    // The entry named BlockSymbol in the catalogue, as its mirrored copy for the block's flags;
    // "NOBLOCK" when there is none.
    void ResolveBlock(TCustomCat *cat);
    void Recalculate() override;
    QString GetBaseHint() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FBlockSymbol;
};

class TConnectableBlockObject : public TCustomLinkedBlockObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 875;
    TConnectableBlockObject() = default;
    TConnectableBlockObject(qint32 x, qint32 y) : TCustomLinkedBlockObject(x, y) {}

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void ResolveAfterLoad() override;

    QPoint GetInsertionPoint() const override { return QPoint(GetX(), GetY()) + FInsertOffset; }
    QPoint GetInsertOffset() const { return FInsertOffset; }
    double GetAddedRotation() const override { return FAddedRotation; }
    // Normalised when the entry allows smooth rotation, else 0.
    void SetAddedRotation(double value) override;
    qint32 GetStoredOwnerId() const { return FStoredOwnerId; }
    bool UsesPreciseDistance() const;

    // Through the entry's relative insertion points: the object to attach to, with the answer point's
    // option N and offset; none without entry. The block's parent (a group carrying it) is never
    // found.
    TGraphObject *FindConnectionPoint(double scale, bool &noConnect, QPoint &offset);
    // Attaches the block to what its insertion points find (nothing when it already has an owner).
    bool ConnectEnds(TUpdateRegion *region) override;
    // Nothing while the editor draws another object or when place and angle are unchanged; else
    // the block moves there and takes the total angle (undefined: kept), painted on the current
    // layer while it has none.
    void TrackInsertPosition(TVectPicture &picture, const QPoint &point, double angle = UndefReal) override;
    void AfterConnect(TGraphObject *partner) override;
    // Waits in the drawing's connection queue from AfterInsert until connected or gone.
    void AfterInsert() override;
    void DetachFromPicture() override;
    void UpdateFromOwner() override;
    // Class 130 and the own class + 70.
    TObjClassSet GetLinkableClasses() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QPoint FInsertOffset;
    double FAddedRotation = 0;
    qint32 FStoredOwnerId = -1;
};

// After an object attached to a partner: it turns to the partner's total angle (rotateTo) and
// moves so that its insertion offset (in its own frame) lies where its insertion point was. The
// move joins the last undo step when the drawing records undo, and is not made while an undo
// stack runs. The old and new areas go into the region. False when nothing changed.
bool FollowPartner(TGraphObject &object, const QPoint &insertOffset, double partnerAngle,
                   const std::function<void(double)> &rotateTo, TUpdateRegion &region);

// An object being inserted follows the mouse: nothing while the editor draws another object or
// when point and total angle (undefined: kept) are unchanged; else it moves to the point and
// turnTo takes the total angle, painted away and back on the drawing's current layer while it
// has no layer, and the editor's insert position becomes the point. False when nothing changed.
bool TrackInsertPlace(TGraphObject &object, TVectPicture &picture, const QPoint &point, double angle,
                      const std::function<void(double)> &turnTo);

// The placement blocks and block groups add to the record of their base: byte MirroredV, byte
// MirroredH, double Angle (read as 0 when not finite).
void ReadMirrorsAndAngle(TObjectStream &stream, bool &mirroredV, bool &mirroredH, double &angle);
void WriteMirrorsAndAngle(TObjectStream &stream, bool mirroredV, bool mirroredH, double angle);

// The tail connectable blocks and groups add to their record: int32 InsertOffset X, Y (within the
// stored coordinate range), int32 owner id (-1 none), double AddedRotation (read as 0 when not
// finite).
void ReadConnectionTail(TObjectStream &stream, QPoint &insertOffset, qint32 &storedOwnerId, double &addedRotation);
void WriteConnectionTail(TObjectStream &stream, const TGraphObject &object, const QPoint &insertOffset,
                         double addedRotation);
// An inserted object waits in its drawing's connection queue until it is connected or gone.
void QueueForConnection(TGraphObject &object);
void UnqueueFromConnection(TGraphObject &object);

// Class 130 and the object's class + 70: what connectable blocks and groups attach to.
TGraphObject::TObjClassSet LinkableBlockClasses(const TGraphObject &object);

void RegisterBlockObjectClasses();
