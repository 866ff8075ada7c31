#pragma once
// The node where the ends of drawing objects meet (class code 41): pipe runs with each other, with
// the connection points of placed blocks, block groups with what is connected to them. It lives
// on the drawing's internal layer "L" and keeps the attached objects, in the order of attachment
// and without duplicates, in its Labels list; it owns none of them, and each attached object
// stores its own connections. Kinds (Typ) 1 and 2 are drawn as a circle, others as a square; kind
// 2 needs three attached objects, any other two. Connectors are never copied.
//
// Record: the drawing object's record only (both forms).
#include "graph/shapes/PointObject.h"

class TConnector : public TOwnClassShape<TConnector, TPointObject> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 712;
    static constexpr quint8 KObjClass = 41;
    // Codes of the notifications sent to the attached objects.
    static constexpr qint32 KAttached = 4, KDetached = 5;

    TConnector() { SetObjClass(KObjClass); }
    TConnector(qint32 x, qint32 y);
    // Leaves layer "L"; a visible connector on a drawing repaints its area first.
    ~TConnector() override;

    // The number of attached objects.
    qint32 GetConnectionCount() const override { return GetLabelCount(); }
    qint32 RequiredConnectionCount() const { return GetStoredTyp() == 2 ? 3 : 2; }
    bool HoldsTooFewObjects() const override { return GetConnectionCount() < RequiredConnectionCount(); }
    // Appends an object not yet attached and tells every attached object (code 4).
    void AttachChild(TGraphObject *object) override;
    // An attached object leaves, drops the connector from its places and is told (code 5), then
    // every object still attached is told (code 5). Nothing for an object not attached.
    void DetachChild(TGraphObject *object) override;
    // Tells every attached object with the connector as sender.
    void NotifyAttached(qint32 code);
    // The first attached object of the base class code other than the excluded one.
    TGraphObject *FindAttachedOfClass(qint32 classCode, const TGraphObject *excluded = nullptr) const;
    bool HasAttachedOfClass(qint32 classCode) const { return FindAttachedOfClass(classCode) != nullptr; }
    // The base class of the first attached pipe-like object (66-69, 86-90, 110, 111); 0 without.
    qint32 GetPipeClass() const;
    // Every attached object is detached (last first) and the connector leaves layer "L".
    void DetachFromPicture() override;

    bool GivesCopy() const override { return false; }
    // Nothing unless MinConnScale exceeds |scale|; a circle (kinds 1, 2) or a square of half side
    // ConSize in the pen and brush of layer "L".
    void Draw(TDrawDevice &device, double scale) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void CreateGrips(TVectPicture &) override {}
    void Erase(TUpdateRegion *region) override;
    void HideRaw() override { StoreState(stHidden); }
    void ShowRaw() override { StoreState(stNormal); }
    void MoveWithLabels(qint32, qint32, qint32 dx, qint32 dy) override { MoveBy(dx, dy); }
    void BeginInsert() override {}
    void AfterInsert() override {}
};
