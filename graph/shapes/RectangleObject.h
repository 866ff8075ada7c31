#pragma once
// A rectangle (class code 5, 6 while filled) spanning the position and the end point of the line
// it derives from; DX and DY may be negative until it is normalised.
//
// Record: the line's record and a byte Filled; the older form has the line's fields only, a size
// of 0 x 0 reading as 1 x 1.
#include "graph/shapes/LineObject.h"

class TRectangleObject : public TLineObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 702;
    static constexpr quint8 KObjClass = 5;
    static constexpr quint8 KFilledObjClass = 6;

    TRectangleObject() { SetObjClass(KObjClass); }
    TRectangleObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    void SetFilled(bool value) override;
    double GetRotation() const override { return 0; }
    void SetRotation(double) override {}

    qint32 GetPointCount() const override { return 4; }
    // 0 (0, 0), 1 (DX, 0), 2 (DX, DY), 3 (0, DY); SetPoint takes 0 and 2 only.
    QPoint GetPoint(qint32 index) const override;
    void SetPoint(qint32 index, const QPoint &point) override;
    // The corners and the midpoints of the sides, clockwise from the position.
    qint32 GetHandleCount() const override { return 8; }
    QPoint GetHandle(qint32 index) const override;

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    // Grips 1 .. 4 at the corners (kind 0), 5 and 6 at the top and bottom midpoints (kind 12),
    // 7 and 8 at the left and right midpoints (kind 11).
    void CreateGrips(TVectPicture &picture) override;
    // Corners keep the opposite corner; with Shift the rectangle becomes a square of the larger
    // side, the opposite corner staying. Edge grips move their side by the drag offset.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // Negative sides become positive, the position moving to the low corner.
    void NormalizeRect() override;
    // 0 inside (borders included), else the gap to the outline.
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool IsAtPoint(qint32 x, qint32 y) const override { return DistanceTo(x, y) < 1; }
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    // The nearest point of the outline, relative to the position, in SharedConnectionPoint.
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;
    // As for lines without the length.
    QString GetBaseHint() const override;

private:
    // The closed outline, the position first.
    QPolygon Corners() const;
    // The outline, or the area when filled.
    void DrawCorners(TDrawDevice &device, const QPolygon &corners) const;
};
