#pragma once
// Elliptic arcs: TArcObject (class code 719, object class 11, 12 filled as a quarter pie), the
// quarter of the ellipse around the centre (X, Y) with semi-axes |DX|, |DY| in the quadrant the
// signs of DX and DY give, between the axis points (X + DX, Y) and (X, Y + DY); and TArc2Object
// (class code 725, object classes 13, 14 vertical, 15 filled, 16 vertical and filled), the half
// ellipse over the chord (X, Y) - (X + DX, Y) bulging by DY, or when vertical over the chord
// (X, Y) - (X, Y + DY) bulging by DX.
//
// Records: the rectangle's record, then byte Filled again; the half ellipse adds byte Filled once
// more and byte Vertical. Older records are the rectangle's. A zero-sized arc reads as 1 x 1.
#include "graph/shapes/RectangleObject.h"

class TArcObject : public TRectangleObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 719;
    static constexpr quint8 KObjClass = 11;
    static constexpr quint8 KFilledObjClass = 12;

    TArcObject() { SetObjClass(KObjClass); }
    TArcObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void SetFilled(bool value) override;

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    // Against the whole ellipse around the centre.
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    void AfterInsert() override;
    bool CanDeleteIfEmpty() const override { return false; }
    // The rubber band (-1) drags as grip 3; the sides are clamped to 32000.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // The grip at place 3: it follows the mouse while the arc is being drawn.
    TGraphObject *GetInsertGrip(const TVectPicture &picture) const override;
    QString GetBaseHint() const override;

protected:
    // The object class for the current fields.
    virtual void UpdateObjClass();
    // The Bezier chain of an arc of the turned ellipse (pie filled when filled and not moving).
    void DrawArcBezier(TDrawDevice &device, double a0, double a1, double rx, double ry, double cx, double cy, double c,
                       double n);
    // The GDI arc of the box between the points, the pie first when filled and not moving.
    void DrawArc(TDrawDevice &device, const QRect &box, const QPoint &start, const QPoint &end) const;
};

class TArc2Object : public TArcObject {
    Q_GADGET
    Q_PROPERTY(bool Vertical READ GetVertical WRITE SetVertical)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 725;

    TArc2Object() { UpdateObjClass(); }
    TArc2Object(qint32 x1, qint32 y1, qint32 x2, qint32 y2, bool vertical = false);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool GetVertical() const { return FVertical; }
    void SetVertical(bool value);

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    // A quarter turn toggles Vertical.
    void TransformPosition(qint32 x0, qint32 y0, double c, double n) override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;

protected:
    void UpdateObjClass() override;
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    bool FVertical = false;
};
