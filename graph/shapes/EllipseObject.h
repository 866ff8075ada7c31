#pragma once
// An ellipse or circle inscribed in its rectangle (class code 703, object class 17, 18 filled),
// and the curve routines the arcs share: GDI-style arcs between two radial points over QPainter
// (counter-clockwise on the screen) and the cubic Bezier chains of rotated ellipses and arcs.
//
// Record: the rectangle's record and nothing more. Older record: the older head, int32 radius X,
// int32 radius Y around the position (each at least 1), giving the box X - rx, Y - ry, 2rx, 2ry.
#include "graph/shapes/RectangleObject.h"

#include <QPolygon>

// The 3n + 1 points (n at least 2) of an ellipse with semi-axes rx, ry turned by (c, s) around
// (cx, cy): node i at index 3i, its controls at 3i - 1 and 3i + 1, the last point repeating node 0.
QPolygon EllipseBezierPoints(int n, double c, double s, double rx, double ry, double cx, double cy);
// The chain of the arc from angle a0 to a1 (radians, y down) of an ellipse with semi-axes rx, ry
// turned by (c, s) around (cx, cy), in pieces of at most 90 degrees; empty for a null sweep.
QPolygon UnitArcBezier(double a0, double a1, double c, double s, double rx, double ry, double cx, double cy);
// Strokes (and fills) the ellipse chain of EllipseBezierPoints.
void EllipseBezier(TDrawDevice &device, int n, bool filled, double c, double s, double rx, double ry, double cx,
                   double cy);
// Arc (pie when asked) of the ellipse in the box, counter-clockwise from the radial through the
// start point to the radial through the end point; equal points give the whole outline.
void DrawBoxArc(TDrawDevice &device, const QRect &box, const QPoint &start, const QPoint &end, bool pie);
// The distance from p to the ellipse with centre c and semi-axes rx, ry along the line through
// the centre and p (the nearer of its two crossings).
qint32 EllipseCrossingDistance(double px, double py, double cx, double cy, double rx, double ry);

class TEllipseObject : public TRectangleObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 703;
    static constexpr quint8 KObjClass = 17;
    static constexpr quint8 KFilledObjClass = 18;

    TEllipseObject() { SetObjClass(KObjClass); }
    TEllipseObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void SetFilled(bool value) override;

    void Draw(TDrawDevice &device, double scale) const override;
    // A circle stays a GDI ellipse around the turned centre; else four Bezier segments.
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    // The line's step, then a zero side becomes 1 (a point becomes a 1 x 1 ellipse).
    void AfterInsert() override;
    bool CanDeleteIfEmpty() const override { return false; }
    // The rectangle's drag, the sides clamped to 32000.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    QString GetBaseHint() const override;
};

// The step every curve runs after insertion and after a drag.
void MakeSidesNonZero(TLineObject &shape);
void ClampSides(TLineObject &shape);
// The larger of a point's distance to the box and twice the pick distance decides whether an
// exact curve distance is worth computing.
qint32 CurvePickDistance();
