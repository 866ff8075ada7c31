/*
 * Answers geometric questions about 32-bit drawing coordinates: how far, inside or not,
 * overlapping or not, at what angle. Rectangles given by two corners are first ordered by Box, so
 * the tests after it can rely on low and high edges. The distance code widens its operands before
 * subtracting, because the gap between two 32-bit coordinates can exceed 32 bits, and brings the
 * result back through RoundReal or a cap. No state is kept here; RectsOverlap alone depends on a
 * switch of the drawing context.
 */
#include "graph/geometry/DrawingGeometry.h"

#include "graph/geometry/DrawingContext.h"
#include "lib/numbers/UndefinedValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The lower bound lies two above the 32-bit minimum, so a clamped coordinate can be negated
// without overflow.
constexpr qint32 KMaxCoordinate = 2147483647;
constexpr qint32 KMinCoordinate = -2147483646;

qint32 ClampedCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    return RoundReal(std::clamp(value, double(KMinCoordinate), double(KMaxCoordinate)));
}

// A rectangle with inclusive edges. Inside and the overlap tests need L <= R and T <= B, which
// holds when it is built by Box.
struct TBox {
    qint32 L, T, R, B;
};

TBox Box(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool Inside(const TBox &b, qint32 x, qint32 y) { return x >= b.L && x <= b.R && y >= b.T && y <= b.B; }

// Expects d >= 0. Gaps below about 0.707 count as a hit: 0.6 has the square 0.36 and gives 0,
// where plain rounding would give 1.
qint32 DistanceFromRealGap(double d)
{
    if (d * d < 0.5)
        return 0;
    return d > 2147483646.0 ? KMaxCoordinate : RoundReal(d);
}

} // namespace

qint32 RoundReal(double value)
{
    if (std::isnan(value))
        return 0;
    // The range tests must come before the cast, because converting a double outside the range of
    // qint32 is undefined.
    if (value >= 2147483647.0)
        return std::numeric_limits<qint32>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<qint32>::min();
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
    // gives 4.
    return qint32(std::nearbyint(value));
}

qint32 PointDistance(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    const double squared = dx * dx + dy * dy;
    if (squared < 0.5)
        return 0;
    return DistanceFromRealGap(std::sqrt(squared));
}

qint32 SegmentDistance(qint32 x, qint32 y, qint32 ax, qint32 ay, qint32 bx, qint32 by)
{
    const qint32 toA = PointDistance(x, y, ax, ay);
    const qint32 toB = PointDistance(x, y, bx, by);
    const qint32 nearerEnd = std::min(toA, toB);
    // Horizontal and vertical segments need no projection. A segment of zero length also ends
    // here, so the division further down has a divisor above zero.
    if (ay == by) {
        if (x >= std::min(ax, bx) && x <= std::max(ax, bx))
            return DistanceFromRealGap(std::abs(double(y) - ay));
        return nearerEnd;
    }
    if (ax == bx) {
        if (y >= std::min(ay, by) && y <= std::max(ay, by))
            return DistanceFromRealGap(std::abs(double(x) - ax));
        return nearerEnd;
    }
    const double ux = double(bx) - ax;
    const double uy = double(by) - ay;
    // t is the foot's position along the segment, 0 at A and 1 at B. For the point (10, 0) and the
    // segment (0, 0) to (10, 10), t is 100 / 200 = 0.5, cross is 100, and 100 / 14.14 rounds to 7.
    const double t = ((double(x) - ax) * ux + (double(y) - ay) * uy) / (ux * ux + uy * uy);
    if (t < 0 || t > 1)
        return nearerEnd;
    const double cross = std::abs((double(x) - ax) * uy - (double(y) - ay) * ux);
    return DistanceFromRealGap(cross / std::sqrt(ux * ux + uy * uy));
}

void PerpendicularFoot(qint32 &x, qint32 &y, qint32 ax, qint32 ay, qint32 bx, qint32 by)
{
    if (ax == bx) {
        x = ax;
        return;
    }
    if (ay == by) {
        y = ay;
        return;
    }
    const double ux = double(bx) - ax;
    const double uy = double(by) - ay;
    // t is not limited to 0 .. 1, so the foot may lie beyond A or B. It is computed before x is
    // overwritten, because y depends on it too.
    const double t = ((double(x) - ax) * ux + (double(y) - ay) * uy) / (ux * ux + uy * uy);
    x = ClampedCoordinate(ax + t * ux);
    y = ClampedCoordinate(ay + t * uy);
}

void NearestRectOutlinePoint(qint32 &x, qint32 &y, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const TBox b = Box(x1, y1, x2, y2);
    if (!Inside(b, x, y)) {
        x = std::clamp(x, b.L, b.R);
        y = std::clamp(y, b.T, b.B);
        return;
    }
    // The strict comparison below keeps the earlier side on a tie, so the order of this array
    // decides which side wins.
    const qint64 gaps[4] = {qint64(x) - b.L, qint64(b.R) - x, qint64(y) - b.T, qint64(b.B) - y};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (gaps[i] < gaps[best])
            best = i;
    switch (best) {
    case 0: x = b.L; break;
    case 1: x = b.R; break;
    case 2: y = b.T; break;
    default: y = b.B; break;
    }
}

qint32 RectOutlineDistance(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const TBox b = Box(x1, y1, x2, y2);
    qint64 result;
    if (Inside(b, x, y)) {
        result = std::min({qint64(x) - b.L, qint64(b.R) - x, qint64(y) - b.T, qint64(b.B) - y});
    } else {
        // A point between the two edges of an axis has gap 0 there. A point 3 to the right of the
        // box and 7 below it gives 7, not the diagonal distance.
        const qint64 gapX = x < b.L ? qint64(b.L) - x : (x > b.R ? qint64(x) - b.R : 0);
        const qint64 gapY = y < b.T ? qint64(b.T) - y : (y > b.B ? qint64(y) - b.B : 0);
        result = std::max(gapX, gapY);
    }
    return qint32(std::min<qint64>(result, KMaxCoordinate));
}

qint32 RectOutlineDistanceInner(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const TBox b = Box(x1, y1, x2, y2);
    // The guard keeps the + 1 from overflowing at the largest coordinate. With corners (0, 0) and
    // (10, 10) the outline measured starts at (1, 1), so the point (1, 5) has distance 0.
    return RectOutlineDistance(x, y, b.L < KMaxCoordinate ? b.L + 1 : b.L, b.T < KMaxCoordinate ? b.T + 1 : b.T, b.R,
                               b.B);
}

qint32 PointToRectDistance(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return PointInCornerRect(x, y, x1, y1, x2, y2) ? 0 : RectOutlineDistance(x, y, x1, y1, x2, y2);
}

bool PointInSizedRect(qint32 x, qint32 y, qint32 left, qint32 top, qint32 width, qint32 height)
{
    // The sum is taken in 64 bits, as left + width may pass the 32-bit range. Left 10 with width
    // -4 covers 6 to 10.
    const qint64 l = std::min<qint64>(left, qint64(left) + width), r = std::max<qint64>(left, qint64(left) + width);
    const qint64 t = std::min<qint64>(top, qint64(top) + height), b = std::max<qint64>(top, qint64(top) + height);
    return x >= l && x <= r && y >= t && y <= b;
}

bool PointStrictlyInSizedRect(qint32 x, qint32 y, qint32 left, qint32 top, qint32 width, qint32 height)
{
    const qint64 l = std::min<qint64>(left, qint64(left) + width), r = std::max<qint64>(left, qint64(left) + width);
    const qint64 t = std::min<qint64>(top, qint64(top) + height), b = std::max<qint64>(top, qint64(top) + height);
    return x > l && x < r && y > t && y < b;
}

bool PointInCornerRect(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return Inside(Box(x1, y1, x2, y2), x, y);
}

bool BoxesOverlap(qint32 ax1, qint32 ay1, qint32 ax2, qint32 ay2, qint32 bx1, qint32 by1, qint32 bx2, qint32 by2)
{
    const TBox a = Box(ax1, ay1, ax2, ay2), b = Box(bx1, by1, bx2, by2);
    return !(b.R < a.L || b.L > a.R || b.B < a.T || b.T > a.B);
}

bool RectsOverlap(qint32 ax1, qint32 ay1, qint32 ax2, qint32 ay2, qint32 bx1, qint32 by1, qint32 bx2, qint32 by2)
{
    if (!BoxesOverlap(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2))
        return false;
    // This makes the test depend on argument order: a B strictly inside A is rejected, but an A
    // strictly inside B still overlaps.
    if (DrawingContext().OutlineOnlyOverlap) {
        const TBox a = Box(ax1, ay1, ax2, ay2), b = Box(bx1, by1, bx2, by2);
        if (b.L > a.L && b.R < a.R && b.T > a.T && b.B < a.B)
            return false;
    }
    return true;
}

bool SegmentCrossesRect(qint32 x, qint32 y, qint32 dx, qint32 dy, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const TBox b = Box(x1, y1, x2, y2);
    const double px = x, py = y, ux = dx, uy = dy;
    // A straight line that enters and leaves the rectangle must cross a diagonal, so two crossings
    // are enough. A segment lying wholly inside can miss both, which is why SegmentMeetsBox checks
    // the ends first.
    const double diagonals[2][4] = {{double(b.L), double(b.T), double(b.R), double(b.B)},
                                    {double(b.L), double(b.B), double(b.R), double(b.T)}};
    const auto inside = [&](double cx, double cy) { return cx >= b.L && cx <= b.R && cy >= b.T && cy <= b.B; };
    for (const auto &d : diagonals) {
        const double vx = d[2] - d[0], vy = d[3] - d[1];
        const double denominator = ux * vy - uy * vx;
        if (denominator == 0) {
            // Parallel: on the same line the crossing is the segment's end nearer the diagonal's start.
            const double offset = (d[0] - px) * uy - (d[1] - py) * ux;
            // A nonzero offset means parallel but separate lines. A segment of zero length has
            // offset 0 everywhere, so it needs its own test of lying on the diagonal.
            if (offset != 0 || (ux == 0 && uy == 0 && !((px - d[0]) * vy == (py - d[1]) * vx)))
                continue;
            const double toStart = std::hypot(px - d[0], py - d[1]);
            const double toEnd = std::hypot(px + ux - d[0], py + uy - d[1]);
            const double cx = toStart <= toEnd ? px : px + ux, cy = toStart <= toEnd ? py : py + uy;
            if (inside(cx, cy))
                return true;
            continue;
        }
        // s is the crossing's position along the segment. From (0, 5) with dx 10 and dy 0, against
        // the diagonal (0, 0) to (10, 10), s is 50 / 100 and the crossing is (5, 5).
        const double s = ((d[0] - px) * vy - (d[1] - py) * vx) / denominator;
        if (s < 0 || s > 1)
            continue;
        if (inside(px + s * ux, py + s * uy))
            return true;
    }
    return false;
}

bool SegmentMeetsBox(const QPoint &a, const QPoint &b, const QRect &box)
{
    if (!BoxesOverlap(a.x(), a.y(), b.x(), b.y(), box.left(), box.top(), box.right(), box.bottom()))
        return false;
    // An axis-parallel segment fills its own bounding box, so the overlap found above already
    // proves that it meets the rectangle.
    if (a.x() == b.x() || a.y() == b.y() || box.contains(a) || box.contains(b))
        return true;
    return SegmentCrossesRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), box.left(), box.top(), box.right(), box.bottom());
}

double VectorAngle(qint32 dx, qint32 dy)
{
    // The zero vector gives pi/2 here but 270 degrees in DirectionDegrees, so the functions are
    // not interchangeable.
    if (dx == 0)
        return dy < 0 ? -M_PI / 2 : M_PI / 2;
    if (dy == 0 && dx < 0)
        return M_PI;
    return std::atan2(double(dy), double(dx));
}

double DirectionDegrees(qint32 dx, qint32 dy)
{
    if (dx == 0)
        return dy <= 0 ? 270.0 : 90.0;
    if (dy == 0)
        return dx < 0 ? 180.0 : 0.0;
    double degrees = std::atan2(double(dy), double(dx)) * 180.0 / M_PI;
    // atan2 returns negative angles for dy < 0; -45 becomes 315.
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

double DirectionRadians(qint32 dx, qint32 dy)
{
    if (dx == 0)
        return dy <= 0 ? 4.71238898038469 : M_PI / 2;
    if (dy == 0)
        return dx < 0 ? M_PI : 0.0;
    double radians = std::atan2(double(dy), double(dx));
    if (radians < 0)
        radians += 2 * M_PI;
    return radians;
}

QPoint RotatePoint(qint32 x, qint32 y, double cosine, double sine)
{
    // With Y down a positive angle turns clockwise on screen: cosine 0 and sine 1 take (10, 0) to
    // (0, 10).
    return QPoint(RoundReal(x * cosine - y * sine), RoundReal(x * sine + y * cosine));
}

QPoint RotateVector(qint32 x, qint32 y, double angle) { return RotatePoint(x, y, std::cos(angle), std::sin(angle)); }

// For example 135 folds to 65, while 129 stays as it is.
qint32 FoldObjClass(qint32 code) { return code >= 130 ? code - 70 : code; }

double SegmentAngle(double x1, double y1, double x2, double y2)
{
    if (x1 == x2)
        return y2 > y1 ? M_PI / 2 : 3 * M_PI / 2;
    // t is the steepness alone, from 0 to below pi/2; the signs of the differences then choose the
    // quadrant. From (0, 0) to (-1, -1) t is pi/4 and the result is pi + pi/4.
    const double t = std::atan(std::fabs(y2 - y1) / std::fabs(x2 - x1));
    if (x2 <= x1)
        return y2 > y1 ? M_PI - t : M_PI + t;
    return y2 < y1 ? 2 * M_PI - t : t;
}

bool PointInPolygon(double x, double y, const QPointF *points, int count)
{
    bool inside = false;
    // Starting j at the last point closes the polygon. A count of 0 skips the loop and gives
    // false.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = points[i].x(), yi = points[i].y(), xj = points[j].x(), yj = points[j].y();
        // The half-open ranges count a vertex shared by two edges once. They also exclude
        // horizontal edges, and since they are tested first the division by yj - yi cannot be by
        // zero.
        if (((yi <= y && y < yj) || (yj <= y && y < yi)) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

QRect ScaleRect(const QRect &rect, double fy, double fx)
{
    const auto scaled = [](qint32 v, double f) {
        const double r = std::nearbyint(v * f);
        // Written as a negated range test so that NaN, which fails every comparison, raises the
        // error too.
        if (!(r >= -2147483648.0 && r <= 2147483647.0))
            throw ERangeError();
        return qint32(r);
    };
    QRect result;
    // Edges are scaled, not the size: a rectangle from 0 to 9 times 2 runs from 0 to 18 and is 19
    // wide.
    result.setLeft(scaled(rect.left(), fx));
    result.setRight(scaled(rect.right(), fx));
    result.setTop(scaled(rect.top(), fy));
    result.setBottom(scaled(rect.bottom(), fy));
    return result;
}
