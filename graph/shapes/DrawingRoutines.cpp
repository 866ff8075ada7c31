/*
 * Provides the shapes' shared arithmetic for snap and pick distances, angles, oblique projection
 * and Bezier paths. Results narrowed through RoundChecked throw when they do not fit 32 bits. The
 * projection reads an angle and a depth factor held in function statics, so setting either affects
 * later projections everywhere.
 */
#include "graph/shapes/DrawingRoutines.h"

#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "lib/numbers/UndefinedValues.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

qint32 RoundChecked(double value)
{
    const double r = std::nearbyint(value);
    // The negated test also rejects NaN, which fails every comparison.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ERangeError();
    return qint32(r);
}

} // namespace

double ZoomSearchDistance(double d, double s)
{
    if (IsUndefinedReal(d))
        d = GlobalDrawConfig().GetConnectDistance();
    if (IsUndefinedReal(s))
        return d;
    const double a = std::abs(s);
    // Magnitudes above 0.5 up to 1 keep the factor 1; at 10 the cubic gives about 7.57.
    double factor = 1.0;
    if (a <= 0.5)
        factor = 1.0 / GlobalDrawConfig().GetAutoConnectEndDistCor();
    else if (a > 1.0)
        factor = 3.6e-5 * a * a * a - 0.008504 * a * a + 0.678385 * a + 1.600763;
    return factor * d;
}

qint32 EndSnapDistance(double s)
{
    const double c = GlobalDrawConfig().GetConnectDistance();
    const double k = GlobalDrawConfig().GetAutoConnectEndDistCor();
    if (IsUndefinedReal(s))
        return RoundChecked(c * k);
    // The correction k is itself scaled as a distance, so for |s| up to 0.5 it cancels out and
    // leaves c.
    return RoundChecked(c * ZoomSearchDistance(k, s));
}

qint32 ScaledSize(double v, double s) { return RoundChecked(std::abs(s) * v); }

// Distance 10 at scale 0.1 gives 2, raised to the minimum of 3; at scale 2 it gives 21.
qint32 PickDistance(qint32 maxSelectDist, double scale) { return std::max(3, RoundReal(maxSelectDist * scale) + 1); }

void NormalizeAngle(double &angle)
{
    const double turn = 2.0 * std::numbers::pi;
    // Subtracting the nearest whole number of turns leaves -pi to pi; 3/2 pi becomes -pi/2.
    angle -= std::nearbyint(angle / turn) * turn;
}

double NormalizedAngle(double angle)
{
    NormalizeAngle(angle);
    return angle;
}

double &ObliqueViewAngle()
{
    static double angle = 0.0;
    return angle;
}

double &ObliqueDepthFactor()
{
    static double factor = 1.0;
    return factor;
}

QPoint ObliqueProjection(double x, double y, double z)
{
    const double a = ObliqueViewAngle();
    const double u = x * std::cos(a) - y * std::sin(a);
    const double v = x * std::sin(a) + y * std::cos(a);
    // With the default angle and factor, (0, 100, 0) maps to (-53, 53), while z moves a point
    // straight up.
    const double q = v * 0.52532198881773 * ObliqueDepthFactor();
    return QPoint(RoundChecked(u - q), RoundChecked(q - z));
}

// Adding as doubles avoids integer overflow.
qint32 SpanCentre(qint32 a, qint32 b) { return RoundChecked((double(a) + double(b)) / 2.0); }

QPainterPath BezierChainPath(const QPoint *points, int count)
{
    QPainterPath path(points[0]);
    // Each curve takes two control points and an end point, so 7 points give two curves and
    // leftover points are ignored. At least one point is required.
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

void BezierStroke(TDrawDevice &device, const QPoint *points, int count)
{
    QPainter &painter = device.Painter();
    painter.strokePath(BezierChainPath(points, count), painter.pen());
}

void BezierStrokeAndFill(TDrawDevice &device, const QPoint *points, int count)
{
    if (!points || count < 1)
        return;
    QPainterPath path = BezierChainPath(points, count);
    path.closeSubpath();
    device.Painter().drawPath(path);
}
