/*
 * Draws, stores and hit-tests quarter and half ellipse arcs that are described by a corner point
 * and signed sides. Plain drawing passes a bounding box and two end points to DrawArc, while
 * drawing under a rotation turns the sides into a centre, semi-axes and an angle range for
 * DrawArcBezier. The object class encodes the fill and, for the half arc, the orientation, so a
 * change of either field is followed by UpdateObjClass. The half arc lets the quarter arc load,
 * store and measure first and then adds its own part.
 */
#include "graph/shapes/ArcObject.h"

#include "graph/document/VectPicture.h"

#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/shapes/EllipseObject.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

ZRG_STREAM_CLASS(TArcObject, TRectangleObject, TArcObject::KCode)
ZRG_STREAM_CLASS(TArc2Object, TArcObject, TArc2Object::KCode)

namespace {

// Stands for "out of reach" in the distance methods; as the largest qint32 it loses against any
// real distance in a minimum.
constexpr qint32 KFar = std::numeric_limits<qint32>::max();
constexpr double KPi = std::numbers::pi;

// The line's reader turns a stored 0 x 0 into 1 x 0.
void OneByOneWhenEmpty(TLineObject &shape)
{
    // DX of 1 counts as empty too, because a stored 0 x 0 arrives here as 1 x 0. A flat 5 x 0 is
    // left as it is.
    if (shape.GetDY() == 0 && (shape.GetDX() == 0 || shape.GetDX() == 1)) {
        shape.SetDX(1);
        shape.SetDY(1);
    }
}

// Sorts the corners first, since a negative side puts the second corner before the first: X = 100
// with DX = -30 gives the range 70 to 100.
qint32 BoxDistance(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return PointToRectDistance(x, y, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

} // namespace

// ------------------------------------------------------------------------------- quarter arc

TArcObject::TArcObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2) : TRectangleObject(x1, y1, x2, y2)
{
    SetObjClass(KObjClass);
}

void TArcObject::UpdateObjClass() { SetObjClass(GetFilled() ? KFilledObjClass : KObjClass); }

void TArcObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TRectangleObject::Load(stream);
    // Calls the base setter directly, so the object class is worked out just once, at the end,
    // when the sides are settled as well.
    TGraphObject::SetFilled(stream.ReadBoolean());
    OneByOneWhenEmpty(*this);
    UpdateObjClass();
}

void TArcObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TRectangleObject::LoadOld(stream);
    OneByOneWhenEmpty(*this);
    UpdateObjClass();
}

void TArcObject::Store(TObjectStream &stream)
{
    TRectangleObject::Store(stream);
    stream.WriteBoolean(GetFilled());
}

void TArcObject::SetFilled(bool value)
{
    ExtentChanged();
    TGraphObject::SetFilled(value);
    UpdateObjClass();
}

void TArcObject::DrawArc(TDrawDevice &device, const QRect &box, const QPoint &start, const QPoint &end) const
{
    // While the arc is being moved only its outline is drawn. The fill object lives in this block
    // alone, so it is gone before the outline is drawn.
    if (GetFilled() && GetDrawState() != stMoving) {
        TPenAsBrush fill(device.Painter());
        DrawBoxArc(device, box, start, end, true);
    }
    DrawBoxArc(device, box, start, end, false);
}

void TArcObject::Draw(TDrawDevice &device, double) const
{
    const qint32 x = GetX(), y = GetY(), dx = GetDX(), dy = GetDY();
    const QRect span(x - std::abs(dx), y - std::abs(dy), 2 * std::abs(dx), 2 * std::abs(dy));
    const QPoint a(x, y + dy), b(x + dx, y);
    // Swapping the end points keeps the same turning sense in all four quadrants. With DX = 10, DY
    // = 5 the arc runs from below the centre to its right; with DY = -5 it runs from the right to
    // above. The product is taken in 64 bits so that long sides cannot overflow and flip the sign.
    if (qint64(dx) * dy >= 0)
        DrawArc(device, span, a, b);
    else
        DrawArc(device, span, b, a);
}

void TArcObject::DrawArcBezier(TDrawDevice &device, double a0, double a1, double rx, double ry, double cx, double cy,
                               double c, double n)
{
    const QPolygon points = UnitArcBezier(a0, a1, c, n, rx, ry, cx, cy);
    // A cubic Bezier curve needs at least four points, and first() and last() below need a list
    // that is not empty.
    if (points.size() < 4)
        return;
    if (GetFilled() && GetDrawState() != stMoving) {
        TPenAsBrush fill(device.Painter());
        BezierStrokeAndFill(device, points.constData(), int(points.size()));
        // Filling the curve covers only the part between the arc and its chord; the triangle from
        // the centre to both arc ends adds the rest of the pie. For a half arc the centre lies on
        // the chord, so the triangle is flat.
        const QPoint triangle[3] = {QPoint(RoundReal(cx), RoundReal(cy)), points.first(), points.last()};
        DrawPolygon(device, triangle, 2);
    }
    BezierStroke(device, points.constData(), int(points.size()));
}

void TArcObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    const qint32 dx = GetDX(), dy = GetDY();
    // Angles grow from the X axis towards positive Y, so this default suits DX and DY both
    // positive. DX = -30, DY = 20 gives pi/2 to pi, from (X, Y + 20) to (X - 30, Y).
    double a0 = 0, a1 = KPi / 2;
    if (dx > 0 && dy <= 0) {
        a0 = -KPi / 2;
        a1 = 0;
    } else if (dx <= 0 && dy > 0) {
        a0 = KPi / 2;
        a1 = KPi;
    } else if (dx <= 0 && dy <= 0) {
        a0 = -KPi;
        a1 = -KPi / 2;
    }
    // Only the centre is rotated and shifted here; the turn of the ellipse itself goes on as c and
    // n. With c = 0, n = 1 and no shift, a centre (100, 40) lands on (-40, 100).
    const double cx = c * GetX() - n * GetY() + x0, cy = c * GetY() + n * GetX() + y0;
    DrawArcBezier(device, a0, a1, std::abs(dx), std::abs(dy), cx, cy, c, n);
}

qint32 TArcObject::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 rx = std::max(1, std::abs(GetDX())), ry = std::max(1, std::abs(GetDY()));
    const qint32 cx = GetX(), cy = GetY();
    const double r = std::hypot(double(x) - cx, double(y) - cy);
    // On an axis through the centre the distance is exact: centre (100, 100), DX = 30 and the
    // point (135, 100) give |35 - 30| = 5.
    if (y == cy)
        return RoundReal(std::abs(r - rx));
    if (x == cx)
        return RoundReal(std::abs(r - ry));
    // Off the axes, points too far from the arc's own quadrant box are dropped before the ellipse
    // is measured.
    if (BoxDistance(x, y, cx, cy, cx + GetDX(), cy + GetDY()) > CurvePickDistance())
        return KFar;
    return EllipseCrossingDistance(x, y, cx, cy, rx, ry);
}

void TArcObject::AfterInsert()
{
    ExtentChanged();
    TLineObject::AfterInsert();
    MakeSidesNonZero(*this);
}

void TArcObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    TRectangleObject::DragHandle(index == -1 ? 3 : index, x, param1, param2, dx, dy, y);
    // The clamp has to follow the base call, which works out the new sides.
    ClampSides(*this);
}

TGraphObject *TArcObject::GetInsertGrip(const TVectPicture &picture) const { return picture.GetGrip(3); }

QString TArcObject::GetBaseHint() const
{
    if (!GetLayer())
        return {};
    return PositionOffsetHint(*this, -GetDX(), -GetDY()) + LayerHintTail(*this);
}

// ---------------------------------------------------------------------------------- half arc

TArc2Object::TArc2Object(qint32 x1, qint32 y1, qint32 x2, qint32 y2, bool vertical)
    : TArcObject(x1, y1, x2, y2), FVertical(vertical)
{
    // The base constructor cannot reach this class's override, so the object class is set again
    // here, once FVertical has its value.
    UpdateObjClass();
}

void TArc2Object::UpdateObjClass()
{
    ExtentChanged();
    // The code is 13, plus 1 when vertical, plus 2 when filled.
    SetObjClass(FVertical ? (GetFilled() ? 16 : 14) : (GetFilled() ? 15 : 13));
}

void TArc2Object::SetVertical(bool value)
{
    ExtentChanged();
    FVertical = value;
    UpdateObjClass();
}

void TArc2Object::Load(TObjectStream &stream)
{
    ExtentChanged();
    TArcObject::Load(stream);
    // The base Load has already run this class's UpdateObjClass, but with the old FVertical. The
    // fill flag read here replaces the one read by the base, and the object class is settled only
    // after both bytes are in.
    TGraphObject::SetFilled(stream.ReadBoolean());
    FVertical = stream.ReadBoolean();
    UpdateObjClass();
}

void TArc2Object::Store(TObjectStream &stream)
{
    TArcObject::Store(stream);
    stream.WriteBoolean(GetFilled());
    stream.WriteBoolean(FVertical);
}

void TArc2Object::CopyFieldsTo(TStreamableObject &target)
{
    TArcObject::CopyFieldsTo(target);
    // The target must be a TArc2Object. Its object class is renewed last because it depends on the
    // orientation just copied.
    auto &t = static_cast<TArc2Object &>(target);
    t.FVertical = FVertical;
    t.UpdateObjClass();
}

void TArc2Object::Draw(TDrawDevice &device, double) const
{
    const qint32 x = GetX(), y = GetY(), dx = GetDX(), dy = GetDY();
    const bool forward = qint64(dx) * dy >= 0;
    if (FVertical) {
        const QRect span(x - std::abs(dx), std::min(y, y + dy), 2 * std::abs(dx), std::abs(dy));
        // The names fit positive sides only: top is the chord's start (X, Y) and lies lower on the
        // screen when DY is negative. The choice by forward allows for that and keeps the bulge on
        // the side of DX.
        const QPoint top(x, y), bottom(x, y + dy);
        DrawArc(device, span, forward ? bottom : top, forward ? top : bottom);
    } else {
        const QRect span(std::min(x, x + dx), y - std::abs(dy), std::abs(dx), 2 * std::abs(dy));
        const QPoint left(x, y), right(x + dx, y);
        DrawArc(device, span, forward ? left : right, forward ? right : left);
    }
}

void TArc2Object::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    const qint32 dx = GetDX(), dy = GetDY();
    double mx, my, rx, ry, a0, a1;
    // The ellipse is centred on the middle of the chord. X = 100, Y = 50, DX = 20, DY = 60 gives
    // centre (100, 80), semi-axes 20 and 30 and the angles -pi/2 to pi/2, so the arc passes
    // through (120, 80).
    if (FVertical) {
        mx = GetX();
        my = GetY() + dy / 2.0;
        rx = std::abs(dx);
        ry = std::abs(dy) / 2.0;
        a0 = dx > 0 ? -KPi / 2 : KPi / 2;
        a1 = a0 + KPi;
    } else {
        mx = GetX() + dx / 2.0;
        my = GetY();
        rx = std::abs(dx) / 2.0;
        ry = std::abs(dy);
        a0 = dy > 0 ? 0 : -KPi;
        a1 = a0 + KPi;
    }
    const double cx = c * mx - n * my + x0, cy = c * my + n * mx + y0;
    DrawArcBezier(device, a0, a1, rx, ry, cx, cy, c, n);
}

void TArc2Object::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    TArcObject::TransformPosition(x0, y0, c, n);
    // A sine near 1 or -1 means a quarter turn, which makes a horizontal chord vertical and the
    // reverse. n = 0.9995 toggles; a half turn with n = 0 does not.
    if (std::abs(1.0 - std::abs(n)) < 0.001)
        SetVertical(!FVertical);
}

qint32 TArc2Object::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 g = TArcObject::DistanceTo(x, y);
    const qint32 X = GetX(), Y = GetY(), dx = GetDX(), dy = GetDY();
    // Takes 64-bit values so that the coordinate differences cannot overflow, and caps them at the
    // quarter arc's distance g.
    auto nearer = [g](qint64 v) { return qint32(std::min<qint64>(g, v)); };
    double cx, cy, rx, ry;
    QRect box;
    if (FVertical) {
        cy = Y + dy / 2.0;
        // Level with the middle of the chord, the distance to the top of the bulge is measured: X
        // = 100, DX = 20 and x = 125 give 5.
        if (y == RoundReal(cy))
            return nearer(std::abs(qint64(x) - X - dx));
        // On the line of the chord the nearer chord end counts: Y = 50, DY = 60 and y = 45 give
        // |35 - 30| = 5.
        if (x == X)
            return nearer(RoundReal(std::abs(std::abs(y - cy) - std::abs(dy) / 2.0)));
        cx = X;
        rx = std::abs(dx);
        ry = std::abs(dy) / 2.0;
        box = QRect(QPoint(X, Y), QPoint(X + dx, Y + dy)).normalized();
    } else {
        cx = X + dx / 2.0;
        if (x == RoundReal(cx))
            return nearer(std::abs(qint64(y) - Y - dy));
        if (y == Y)
            return nearer(RoundReal(std::abs(std::abs(x - cx) - std::abs(dx) / 2.0)));
        cy = Y;
        rx = std::abs(dx) / 2.0;
        ry = std::abs(dy);
        box = QRect(QPoint(X, Y), QPoint(X + dx, Y + dy)).normalized();
    }
    if (BoxDistance(x, y, box.left(), box.top(), box.right(), box.bottom()) > CurvePickDistance())
        return KFar;
    // Semi-axes are raised to at least 1, so a flat arc never passes a zero axis on.
    return nearer(EllipseCrossingDistance(x, y, cx, cy, std::max(rx, 1.0), std::max(ry, 1.0)));
}
