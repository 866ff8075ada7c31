#pragma once
// A grip drawn on a selected object and dragged to change it (class 42, never stored). Its kind
// (the object's type) tells its shape and meaning: 0 square, 1/5/6 diamond, 2 Bezier handle (a
// line to the partner point, then a circle), 3 nothing, 4 circle, 7 cross, 8 and 10 squares and
// 9 a diamond in colours of their own, 11/12 horizontal and upright double arrows, 17 a larger
// square, 20/21 a line to the offset point. Size is half the grip's side in drawing units,
// recomputed at every paint from the editor's grip size and the scale.
#include "graph/objects/GraphObject.h"

class TSelector : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KObjClass = 42;
    // The grip's brush in state 1.
    static constexpr qint32 KBrushColor = 0x28B4FF;

    TSelector() { SetObjClass(KObjClass); }
    TSelector(TGraphObject *owner, double angle, qint32 kind, qint32 index, qint32 x, qint32 y);
    // The offset is the point minus (x, y).
    static TSelector *CreateWithOffset(TGraphObject *owner, double angle, qint32 kind, qint32 index,
                                       const QPoint &point, qint32 x, qint32 y);
    ~TSelector() override;

    qint32 Kind() const { return GetStoredTyp(); }
    qint32 Size() const { return FSize; }
    double Angle = -1e17;
    qint32 Index = 0;
    qint32 Param1 = 0;
    qint32 Param2 = 0;
    qint32 OffsetX = 0;
    qint32 OffsetY = 0;
    TGraphObject *OwnerObject = nullptr;

    // Half the side at a scale (drawing units per pixel): the editor's grip size in units times
    // the grip scale (growing when zoomed far out), a multiple of 4, less 1 below 0.5 and 2 below
    // 0.25 units per pixel.
    static qint32 SizeAtScale(double scale);
    // The partner point of a Bezier handle (absolute), the grip itself without owner.
    QPoint PartnerPoint() const;

    bool IsGrip() const override { return true; }
    void Draw(TDrawDevice &device, double scale) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    // The drag to (x, y) by (dx, dy): the owner's handle Index follows; arrows keep to their axis
    // (the owner's own axis when it is rotated).
    void MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy) override;
    double GetRotation() const override { return OwnerObject ? OwnerObject->GetRotation() : 0; }
    void SetRotation(double angle) override { Angle = angle; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    mutable qint32 FSize = 1;
};
