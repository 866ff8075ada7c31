/*
 * Turns a rectangle's position and signed sides into ellipse drawing, picking and stored records.
 * Upright ellipses go straight to QPainter, while turned ones run through EllipseBezierPoints,
 * whose rounded points EllipseBezier strokes or fills. The free functions hold no state and take
 * their geometry as plain numbers, so arc shapes can call them as well. Methods of the class that
 * change the geometry call ExtentChanged first, and the object class is kept in step with the
 * filled flag.
 */
#include "graph/shapes/EllipseObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/DrawingRoutines.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

ZRG_STREAM_CLASS(TEllipseObject, TRectangleObject, TEllipseObject::KCode)

namespace {

// Bounds a dragged side and a radius of the older record. A box built from such a radius can
// therefore be 64000 wide.
constexpr qint32 KMaxSide = 32000;
// Stands for "not near": as the largest qint32 it loses against a real distance when the nearest
// object is sought.
constexpr qint32 KFar = std::numeric_limits<qint32>::max();

// Turns the local point by (c, s), then shifts it to the centre. Rounding comes last, so the error
// stays within half a unit and does not grow with the radius.
QPoint Placed(double x, double y, double c, double s, double cx, double cy)
{
    return QPoint(RoundReal(c * x - s * y + cx), RoundReal(s * x + c * y + cy));
}

// Qt angle in degrees (counter-clockwise on the screen) of the radial through p.
double ScreenAngle(const QPointF &centre, const QPoint &p)
{
    // The y difference is negated because y grows downwards here and Qt's angles run
    // counter-clockwise. A point 10 above the centre gives atan2(10, 0), which is 90 degrees.
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / std::numbers::pi;
}

} // namespace

QPolygon EllipseBezierPoints(int n, double c, double s, double rx, double ry, double cx, double cy)
{
    // A single node would make h equal to pi, and the division by sin(h) below would blow up.
    n = std::max(n, 2);
    const double h = std::numbers::pi / n;
    // Control length for a piece spanning 2h on the unit circle. Four pieces give h = 45 degrees
    // and k = 4 x 0.29289 / (3 x 0.70711) = 0.5523.
    const double k = 4.0 * (1.0 - std::cos(h)) / (3.0 * std::sin(h));
    std::vector<QPointF> local(size_t(3 * n + 1));
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * i * h;
        const QPointF node(rx * std::cos(t), ry * std::sin(t));
        // Points backwards along the tangent: node + v is the control before the node, node - v
        // the one after it.
        const QPointF v(k * rx * std::sin(t), -k * ry * std::cos(t));
        local[size_t(3 * i)] = node;
        // Node 0 has no predecessor, so its incoming control goes to the end of the chain, index
        // 11 for n = 4.
        local[size_t(i == 0 ? 3 * n - 1 : 3 * i - 1)] = node + v;
        local[size_t(3 * i + 1)] = node - v;
    }
    // Copied rather than computed at 2 pi, so that the chain closes on exactly the same point.
    local[size_t(3 * n)] = local[0];
    QPolygon points;
    for (const QPointF &p : local)
        points << Placed(p.x(), p.y(), c, s, cx, cy);
    return points;
}

QPolygon UnitArcBezier(double a0, double a1, double c, double s, double rx, double ry, double cx, double cy)
{
    QPolygon points;
    const double sweep = a1 - a0;
    // One piece per started quarter turn: 3 pi / 4 gives 1.5 and so 2 pieces. The small deduction
    // keeps an exact quarter from becoming two pieces through rounding, and makes a null sweep
    // give 0.
    const int n = int(std::ceil(std::abs(sweep) / 2.0 * 4.0 / std::numbers::pi - 1e-9));
    if (n < 1)
        return points;
    const double piece = sweep / n, g = piece / 2.0;
    if (std::abs(g) < 1e-12)
        return points;
    // k takes the sign of g, so a negative sweep puts the controls on the correct side without a
    // case of its own.
    const double k = 4.0 * (1.0 - std::cos(g)) / (3.0 * std::sin(g));
    auto put = [&](double x, double y) { points << Placed(rx * x, ry * y, c, s, cx, cy); };
    put(std::cos(a0), std::sin(a0));
    for (int i = 0; i < n; ++i) {
        const double u = a0 + i * piece, w = u + piece;
        put(std::cos(u) - k * std::sin(u), std::sin(u) + k * std::cos(u));
        put(std::cos(w) + k * std::sin(w), std::sin(w) - k * std::cos(w));
        put(std::cos(w), std::sin(w));
    }
    return points;
}

void EllipseBezier(TDrawDevice &device, int n, bool filled, double c, double s, double rx, double ry, double cx,
                   double cy)
{
    const QPolygon points = EllipseBezierPoints(n, c, s, rx, ry, cx, cy);
    if (filled)
        BezierStrokeAndFill(device, points.constData(), int(points.size()));
    else
        BezierStroke(device, points.constData(), int(points.size()));
}

void DrawBoxArc(TDrawDevice &device, const QRect &box, const QPoint &start, const QPoint &end, bool pie)
{
    const QRectF r = QRectF(box).normalized();
    const QPointF centre = r.center();
    const double a0 = ScreenAngle(centre, start);
    double sweep = ScreenAngle(centre, end) - a0;
    // Brings the sweep above 0 and up to 360. From 90 to 0 degrees the difference is -90, which
    // becomes 270 counter-clockwise.
    while (sweep <= 0)
        sweep += 360.0;
    if (start == end)
        sweep = 360.0;
    QPainter &painter = device.Painter();
    // QPainter takes arc angles in sixteenths of a degree, so 90 degrees become 1440.
    const int a16 = qRound(a0 * 16), s16 = qRound(sweep * 16);
    if (pie)
        painter.drawPie(r, a16, s16);
    else
        painter.drawArc(r, a16, s16);
}

qint32 EllipseCrossingDistance(double px, double py, double cx, double cy, double rx, double ry)
{
    const double ux = px - cx, uy = py - cy;
    if (rx <= 0 || ry <= 0)
        return KFar;
    // The centre gives no direction for the line and would divide by zero below; the shorter
    // semi-axis is the nearest way out.
    if (ux == 0 && uy == 0)
        return RoundReal(std::min(rx, ry));
    // t scales the vector from the centre to p onto the curve. With semi-axes 10 and 5 and p at
    // (20, 0), t is 0.5, the crossings are (10, 0) and (-10, 0), and the result is min(10, 30) =
    // 10.
    const double t = 1.0 / std::sqrt((ux / rx) * (ux / rx) + (uy / ry) * (uy / ry));
    const double d1 = std::hypot(px - (cx + t * ux), py - (cy + t * uy));
    const double d2 = std::hypot(px - (cx - t * ux), py - (cy - t * uy));
    return RoundReal(std::min(d1, d2));
}

void MakeSidesNonZero(TLineObject &shape)
{
    if (shape.GetDX() == 0)
        shape.SetDX(1);
    if (shape.GetDY() == 0)
        shape.SetDY(1);
}

void ClampSides(TLineObject &shape)
{
    auto clamp = [](qint32 v) { return std::clamp(v, -KMaxSide, KMaxSide); };
    shape.SetDX(clamp(shape.GetDX()));
    shape.SetDY(clamp(shape.GetDY()));
}

qint32 CurvePickDistance() { return PickDistance(GlobalDrawConfig().GetMaxSelectDist(), 1.0); }

TEllipseObject::TEllipseObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2) : TRectangleObject(x1, y1, x2, y2)
{
    SetObjClass(KObjClass);
}

void TEllipseObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TRectangleObject::Load(stream);
    SetObjClass(GetFilled() ? KFilledObjClass : KObjClass);
}

void TEllipseObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::LoadOld(stream);
    // The upper bound is applied first, then the lower one: 50000 becomes 32000, while zero and
    // negative radii become 1.
    const qint32 rx = std::max<qint32>(1, std::min<qint32>(stream.ReadInteger(), KMaxSide));
    const qint32 ry = std::max<qint32>(1, std::min<qint32>(stream.ReadInteger(), KMaxSide));
    // The older position is the centre. With X = 100 and rx = 30 the box starts at 70 and is 60
    // wide.
    SetX(GetX() - rx);
    SetY(GetY() - ry);
    TLineObject::SetPoint(1, QPoint(2 * rx, 2 * ry));
    CheckStoredEnd();
    TGraphObject::SetFilled(false);
    SetObjClass(KObjClass);
}

void TEllipseObject::SetFilled(bool value)
{
    ExtentChanged();
    TRectangleObject::SetFilled(value);
    SetObjClass(value ? KFilledObjClass : KObjClass);
}

void TEllipseObject::Draw(TDrawDevice &device, double) const
{
    const QRect box(GetX(), GetY(), GetDX(), GetDY());
    if (GetFilled()) {
        device.Painter().drawEllipse(QRectF(box).normalized());
        return;
    }
    // The outline is drawn as an arc with equal end points, which leaves the painter's brush
    // unused.
    const QPoint p(GetX(), GetY());
    DrawBoxArc(device, box, p, p, false);
}

void TEllipseObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    const double mx = GetX() + GetDX() / 2.0, my = GetY() + GetDY() / 2.0;
    // Just the centre needs turning for a circle; the box is then laid around it upright, since
    // turning does not change a circle.
    const double cx = c * mx - n * my + x0, cy = c * my + n * mx + y0;
    if (std::abs(GetDX()) == std::abs(GetDY())) {
        const QRectF box(cx - GetDX() / 2.0, cy - GetDY() / 2.0, GetDX(), GetDY());
        if (GetFilled())
            device.Painter().drawEllipse(box.normalized());
        else
            device.Painter().drawArc(box.normalized(), 0, 360 * 16);
        return;
    }
    // While the object is being moved the chain is stroked without a fill.
    EllipseBezier(device, 4, GetFilled() && GetDrawState() != stMoving, c, n, GetDX() / 2.0, GetDY() / 2.0, cx,
                      cy);
}

// The result is the nearer of box outline and curve, so a click on the surrounding rectangle finds
// the ellipse too. The cases go from cheap to costly, and the general crossing formula runs last.
qint32 TEllipseObject::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 x1 = GetX(), y1 = GetY(), x2 = GetEndX(), y2 = GetEndY();
    const qint32 d = RectOutlineDistance(x, y, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    const qint32 adx = std::abs(GetDX()), ady = std::abs(GetDY());
    const double cx = x1 + GetDX() / 2.0, cy = y1 + GetDY() / 2.0;
    const double r = std::hypot(x - cx, y - cy);
    if (adx == ady)
        return std::min(d, RoundReal(std::abs(r - adx / 2.0)));
    if (adx < 2 || ady < 2)
        return d;
    // On the horizontal axis through the centre the crossing lies exactly half a width away, so
    // the plain radius formula holds; the next case does the same for the vertical axis.
    if (y == RoundReal(cy))
        return std::min(d, RoundReal(std::abs(r - adx / 2.0)));
    if (x == RoundReal(cx))
        return std::min(d, RoundReal(std::abs(r - ady / 2.0)));
    if (PointToRectDistance(x, y, x1, y1, x2, y2) > 2 * CurvePickDistance())
        return KFar;
    return std::min(d, EllipseCrossingDistance(x, y, cx, cy, adx / 2.0, ady / 2.0));
}

void TEllipseObject::AfterInsert()
{
    ExtentChanged();
    TLineObject::AfterInsert();
    MakeSidesNonZero(*this);
}

void TEllipseObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    TRectangleObject::DragHandle(index, x, param1, param2, dx, dy, y);
    ClampSides(*this);
}

QString TEllipseObject::GetBaseHint() const
{
    if (!GetLayer())
        return {};
    return PositionOffsetHint(*this, GetDX(), -GetDY()) + LayerHintTail(*this);
}
