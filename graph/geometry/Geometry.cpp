/*
 * Measures polygons given as float vertices and finds a point to stand for them. The parts join in
 * PolygonInnerPoint2D: it first tries SimpleRingCentroid, which rebuilds the outline in integers
 * and has TSimpleRingTest check it, and otherwise weighs the triangles that TriangulatePolygon2D
 * reads out of TessellatePolygon2D. The tessellator's callbacks share a TTessRun that lives on the
 * caller's stack. The hit test and the nearest-point search stand apart and walk the edges of the
 * same closed vertex list. A point that does not exist comes back as UndefinedPoint2D, so test for
 * it before calculating further.
 */
#include "graph/geometry/Geometry.h"

#include "graph/geometry/DrawingGeometry.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <deque>

// The match is exact and one coordinate suffices. A value calculated from UndefinedPoint2D, such
// as its half, is no longer recognised.
bool IsUndefinedPoint2D(const TPoint2D &p)
{
    return p.x == KUndefinedCoordinate2D || p.y == KUndefinedCoordinate2D;
}

TPolyLoop2D ToPolyLoop2D(const QPoint *points, int count)
{
    TPolyLoop2D loop;
    loop.Points.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        loop.Points.push_back({float(points[i].x()), float(points[i].y())});
    return loop;
}

TPolyLoop2D ToPolyLoop2D(const std::vector<QPoint> &points) { return ToPolyLoop2D(points.data(), int(points.size())); }

TPoint2D SetPoint2D(float x, float y) { return {x, y}; }
TSegment2D MakeSegment2D(const TPoint2D &a, const TPoint2D &b) { return {a, b}; }
TTriangle2D MakeTriangle2D(const TPoint2D &a, const TPoint2D &b, const TPoint2D &c) { return {{a, b, c}}; }
TBox2D MakeBox2D(const TPoint2D &corner, float height, float width) { return {corner.x, corner.y, height, width}; }
float Box2DLeft(const TBox2D &box) { return box.x; }
float Box2DRight(const TBox2D &box) { return box.x + box.width; }
float Box2DTop(const TBox2D &box) { return box.y; }
float Box2DBottom(const TBox2D &box) { return box.y - box.height; }

TPoint2D SubtractPoint2D(const TPoint2D &a, const TPoint2D &b) { return {a.x - b.x, a.y - b.y}; }
float VectorLength2D(const TPoint2D &v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Distance2D(const TPoint2D &a, const TPoint2D &b) { return VectorLength2D(SubtractPoint2D(a, b)); }
qint32 RoundX2D(const TPoint2D &p) { return RoundReal(p.x); }
qint32 RoundY2D(const TPoint2D &p) { return RoundReal(p.y); }
TPoint2D SegmentMidpoint2D(const TSegment2D &s) { return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2}; }

TBox2D SegmentBox2D(const TSegment2D &s)
{
    return {std::min(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::fabs(s.a.y - s.b.y), std::fabs(s.a.x - s.b.x)};
}

// Projects p onto the line without normalising: t is the position along the segment times its
// squared length, so the foot lies between the ends while 0 < t < length2. For (0, 0)-(10, 0) and
// p = (3, 4), t is 30, length2 is 100 and the answer is (3, 0).
TPoint2D NearestPointOnSegment2D(const TSegment2D &s, const TPoint2D &p)
{
    const TPoint2D d = SubtractPoint2D(s.b, s.a);
    const float t = d.x * (p.x - s.a.x) + d.y * (p.y - s.a.y);
    const float length2 = d.x * d.x + d.y * d.y;
    if (t > 0 && t < length2)
        return {s.a.x + d.x * t / length2, s.a.y + d.y * t / length2};
    // A zero-length segment arrives here with t = 0 and answers its start, so the division above
    // never sees length2 = 0.
    return t <= 0 ? s.a : s.b;
}

TPoint2D LineIntersection2D(const TSegment2D &a, const TSegment2D &b)
{
    const TPoint2D da = SubtractPoint2D(a.b, a.a), db = SubtractPoint2D(b.b, b.a);
    const float det = da.x * db.y - da.y * db.x;
    if (det == 0)
        return UndefinedPoint2D;
    // t is the fraction of segment a at which line b crosses it: for (0, 0)-(4, 4) and (0, 4)-(4,
    // 0), det is -32, t is 0.5 and the crossing is (2, 2). t may lie outside 0 .. 1, since the
    // lines are infinite.
    const float t = ((b.a.x - a.a.x) * db.y - (b.a.y - a.a.y) * db.x) / det;
    return {a.a.x + t * da.x, a.a.y + t * da.y};
}

TSegment2D PolygonSegment2D(const TPoint2DArray &points, int index)
{
    const int n = int(points.size());
    if (n < 2 || index < 0 || index >= n)
        return {UndefinedPoint2D, UndefinedPoint2D};
    return {points[size_t(index)], points[size_t((index + 1) % n)]};
}

TSegment2DArray PolygonSegments2D(const TPoint2DArray &points)
{
    const int n = int(points.size());
    TSegment2DArray segments(static_cast<size_t>(n));
    if (n >= 3)
        for (int i = 0; i < n; ++i)
            segments[size_t(i)] = PolygonSegment2D(points, i);
    return segments;
}

TBox2D PolygonBox2D(const TPoint2DArray &points)
{
    float minX = 3.4e38f, minY = 3.4e38f, maxX = -3.4e38f, maxY = -3.4e38f;
    for (const TPoint2D &p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, maxY, maxY - minY, maxX - minX};
}

bool PointInPolygon2D(const TPoint2DArray &points, const TPoint2D &p)
{
    const size_t n = points.size();
    if (n < 3)
        return false;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const TPoint2D a = points[i], b = points[(i + 1) % n];
        // The height range leaves out the lower end and includes the upper one, so an outline
        // passing through a vertex at p's height counts once: with edges (10, 0)-(10, 5) and (10,
        // 5)-(10, 10) and p.y = 5 only the first counts. Skipping horizontal edges also keeps the
        // division below from a zero divisor.
        if (a.y == b.y || !(std::min(a.y, b.y) < p.y && p.y <= std::max(a.y, b.y)) || p.x > std::max(a.x, b.x))
            continue;
        const float g = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x <= g)
            ++count;
    }
    return count % 2 == 1;
}

TPoint2D NearestPointOnPolygon2D(const TPoint2DArray &points, const TPoint2D &p, int &segment)
{
    float best = 3.4e38f;
    TPoint2D result = UndefinedPoint2D;
    segment = -1;
    const TSegment2DArray segments = PolygonSegments2D(points);
    for (size_t i = 0; i < segments.size(); ++i) {
        const TPoint2D q = NearestPointOnSegment2D(segments[i], p);
        const float d = Distance2D(q, p);
        if (d < best) {
            best = d;
            result = q;
            segment = int(i);
        }
    }
    return result;
}

// Rounding can push one factor of a very flat triangle just below zero, and the root is then NaN;
// PolygonInnerPoint2D skips such triangles. Sides 3, 4 and 5 give s = 6 and area 6.
float TriangleArea2D(const TTriangle2D &t)
{
    const float a = Distance2D(t.p[0], t.p[1]), b = Distance2D(t.p[1], t.p[2]), c = Distance2D(t.p[2], t.p[0]);
    const float s = (a + b + c) / 2;
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

TPoint2D TriangleCentroid2D(const TTriangle2D &t)
{
    const TSegment2D m1{t.p[2], SegmentMidpoint2D({t.p[0], t.p[1]})};
    const TSegment2D m2{t.p[0], SegmentMidpoint2D({t.p[1], t.p[2]})};
    return LineIntersection2D(m1, m2);
}

// ------------------------------------------------------------------------------------ tessellation

namespace {

// The state of one tessellation: input vertices, the vertices made at crossings (a deque keeps
// their addresses while it grows) and the primitives.
struct TTessRun {
    // GLU receives the addresses of these elements as vertex data, so Input must be complete
    // before the first gluTessVertex; a later push_back could move them.
    std::vector<std::array<float, 3>> Input;
    std::deque<std::array<float, 3>> Combined;
    TVectorListArray Lists;
    bool Failed = false;
};

void GLAPIENTRY TessBeginCallback(GLenum, void *data) { static_cast<TTessRun *>(data)->Lists.emplace_back(); }

// The vertex is an element of Input or of Combined; its coordinates are copied, so the lists do
// not depend on either.
void GLAPIENTRY TessVertexCallback(void *vertex, void *data)
{
    auto *run = static_cast<TTessRun *>(data);
    if (run->Lists.empty())
        run->Lists.emplace_back();
    run->Lists.back().push_back(*static_cast<const std::array<float, 3> *>(vertex));
}

void GLAPIENTRY TessEndCallback(void *) {}
void GLAPIENTRY TessEdgeFlagCallback(GLboolean, void *) {}
void GLAPIENTRY TessErrorCallback(GLenum, void *data) { static_cast<TTessRun *>(data)->Failed = true; }

// Called where outline edges cross or vertices coincide. Weights and source vertices are ignored,
// because a vertex here carries nothing but its position, which GLU has already worked out.
void GLAPIENTRY TessCombineCallback(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *data)
{
    auto *run = static_cast<TTessRun *>(data);
    run->Combined.push_back({float(coords[0]), float(coords[1]), float(coords[2])});
    *out = &run->Combined.back();
}

// GLU takes every callback as one generic pointer type, so the compiler cannot check signatures:
// each function must match the form its token demands, with the user data last.
template <class F> _GLUfuncptr Callback(F f) { return reinterpret_cast<_GLUfuncptr>(f); }

} // namespace

TVectorListArray TessellatePolygon2D(const TPoint2DArray &points)
{
    TTessRun run;
    for (const TPoint2D &p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
        run.Input.push_back({p.x, p.y, 0.0f});
    }
    std::vector<std::array<GLdouble, 3>> coords;
    coords.reserve(run.Input.size());
    for (const auto &v : run.Input)
        coords.push_back({v[0], v[1], v[2]});
    GLUtesselator *tess = gluNewTess();
    if (!tess)
        return {};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, Callback(&TessBeginCallback));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, Callback(&TessVertexCallback));
    gluTessCallback(tess, GLU_TESS_END_DATA, Callback(&TessEndCallback));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, Callback(&TessErrorCallback));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, Callback(&TessCombineCallback));
    // The empty edge flag callback must stay registered: with one present GLU emits separate
    // triangles only, never fans or strips, and TriangulatePolygon2D depends on that when it steps
    // by three.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, Callback(&TessEdgeFlagCallback));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessProperty(tess, GLU_TESS_TOLERANCE, 0);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &run);
    gluTessBeginContour(tess);
    for (size_t i = 0; i < coords.size(); ++i)
        gluTessVertex(tess, coords[i].data(), &run.Input[i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // Lists may hold primitives delivered before the error, so they are dropped as a whole.
    if (run.Failed)
        return {};
    return std::move(run.Lists);
}

TTriangle2DArray TriangulatePolygon2D(const TPoint2DArray &points)
{
    TTriangle2DArray triangles;
    for (const TVectorList &list : TessellatePolygon2D(points))
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            triangles.push_back({{{list[i][0], list[i][1]}, {list[i + 1][0], list[i + 1][1]},
                                  {list[i + 2][0], list[i + 2][1]}}});
    return triangles;
}

// ------------------------------------------------------------------------------- simple rings

namespace {

// Ring coordinates as exact integers; below 2^24 every float vertex of a drawing is one.
struct TIntPoint {
    qint64 x;
    qint64 y;
    bool operator==(const TIntPoint &) const = default;
};

constexpr double KExactLimit = 16777216.0;
// Small rings test every pair of edges; larger ones only the pairs sharing a grid cell.
constexpr size_t KAllPairsEdges = 48;

// Twice the signed area of abc; zero means collinear. With coordinates under 2^24 the differences
// stay under 2^25 and the products under 2^50, well inside qint64.
qint64 Orientation(const TIntPoint &a, const TIntPoint &b, const TIntPoint &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int Sign(qint64 v) { return (v > 0) - (v < 0); }

// p on the closed segment ab, given that the three are collinear.
bool WithinBox(const TIntPoint &a, const TIntPoint &b, const TIntPoint &p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The closed segments ab and cd meet (crossing, touching or overlapping).
bool SegmentsMeet(const TIntPoint &a, const TIntPoint &b, const TIntPoint &c, const TIntPoint &d)
{
    // Opposite signs in both pairs mean a proper crossing. A zero means that an end lies on the
    // other segment's line, and WithinBox then decides whether it lies on the segment itself.
    const int d1 = Sign(Orientation(c, d, a)), d2 = Sign(Orientation(c, d, b));
    const int d3 = Sign(Orientation(a, b, c)), d4 = Sign(Orientation(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && WithinBox(c, d, a)) || (d2 == 0 && WithinBox(c, d, b)) || (d3 == 0 && WithinBox(a, b, c)) ||
           (d4 == 0 && WithinBox(a, b, d));
}

// Expects at least three vertices with no two successive ones equal, the closing pair included, as
// SimpleRingCentroid prepares them. It keeps a reference, so the ring must outlive the test.
class TSimpleRingTest {
public:
    explicit TSimpleRingTest(const std::vector<TIntPoint> &ring) : FRing(ring), FN(ring.size()) {}

    // True when no two edges meet except neighbours at their common vertex; false also when the
    // test would take too long (the caller then treats the ring as not simple).
    bool Simple() const
    {
        for (size_t i = 0; i < FN; ++i) {
            // Neighbouring edges folding back onto each other overlap.
            const TIntPoint &a = FRing[(i + FN - 1) % FN], &v = FRing[i], &b = FRing[(i + 1) % FN];
            // Collinear with a positive dot product means that both edges leave v in the same
            // direction: a = (0, 0), v = (10, 0), b = (4, 0) gives 60. With b = (15, 0) it is
            // negative, a straight run, which is allowed. The pair tests skip neighbours, so this
            // is the only check they get.
            if (Orientation(a, v, b) == 0 && (a.x - v.x) * (b.x - v.x) + (a.y - v.y) * (b.y - v.y) > 0)
                return false;
        }
        return FN <= KAllPairsEdges ? AllPairsApart() : CellPairsApart();
    }

private:
    // Distance FN - 1 pairs the last edge with the first. An edge also counts as its own
    // neighbour.
    bool Neighbours(size_t i, size_t j) const
    {
        const size_t d = i > j ? i - j : j - i;
        return d <= 1 || d == FN - 1;
    }
    bool EdgesMeet(size_t i, size_t j) const
    {
        return SegmentsMeet(FRing[i], FRing[(i + 1) % FN], FRing[j], FRing[(j + 1) % FN]);
    }
    bool AllPairsApart() const
    {
        for (size_t i = 0; i < FN; ++i)
            for (size_t j = i + 1; j < FN; ++j)
                if (!Neighbours(i, j) && EdgesMeet(i, j))
                    return false;
        return true;
    }
    // Edges are filed in the square cells of a grid as large as an average edge, each in the cells
    // it passes through; two edges can meet only when they share a cell.
    bool CellPairsApart() const
    {
        qint64 minX = FRing[0].x, minY = FRing[0].y;
        double length = 0;
        for (size_t i = 0; i < FN; ++i) {
            const TIntPoint &a = FRing[i], &b = FRing[(i + 1) % FN];
            minX = std::min(minX, a.x);
            minY = std::min(minY, a.y);
            length += std::hypot(double(b.x - a.x), double(b.y - a.y));
        }
        const double side = std::max(1.0, length / double(FN));
        const double slack = 1e-6;
        // Bounds the work: 100 edges may file 1824 entries and compare four times as many pairs.
        // Beyond that the ring is reported as not simple and the caller triangulates instead.
        const qint64 budget = 8 * qint64(FN) + 1024;
        // (cell, edge) pairs; a cell is its column and row packed into one number.
        std::vector<std::pair<qint64, quint32>> filed;
        filed.reserve(3 * FN);
        for (size_t i = 0; i < FN; ++i) {
            const TIntPoint &a = FRing[i], &b = FRing[(i + 1) % FN];
            const double ax = double(a.x - minX) / side, ay = double(a.y - minY) / side;
            const double bx = double(b.x - minX) / side, by = double(b.y - minY) / side;
            const double loX = std::min(ax, bx), hiX = std::max(ax, bx);
            // With side 10, an edge from (0, 0) to (20, 10) runs from (0, 0) to (2, 1) in cell
            // units and is filed in columns 0 to 2. The slack adds cells the edge merely touches,
            // since edges that touch must also find each other in a common cell.
            for (qint64 column = qint64(std::max(0.0, loX - slack)); double(column) <= hiX + slack; ++column) {
                // The part of the edge over this column, widened a little against rounding.
                const double x0 = std::max(loX, double(column)), x1 = std::min(hiX, double(column + 1));
                double y0 = ay, y1 = by;
                if (bx != ax) {
                    y0 = ay + (by - ay) * (x0 - ax) / (bx - ax);
                    y1 = ay + (by - ay) * (x1 - ax) / (bx - ax);
                }
                const qint64 rowLow = qint64(std::max(0.0, std::min(y0, y1) - slack));
                const qint64 rowHigh = qint64(std::max(y0, y1) + slack);
                // Column and row are non-negative and the row fits the low 32 bits, so distinct
                // cells never share a key.
                for (qint64 row = rowLow; row <= rowHigh; ++row)
                    filed.emplace_back((column << 32) | row, quint32(i));
                if (qint64(filed.size()) > budget)
                    return false;
            }
        }
        std::sort(filed.begin(), filed.end());
        qint64 pairs = 0;
        for (size_t first = 0, last; first < filed.size(); first = last) {
            for (last = first + 1; last < filed.size() && filed[last].first == filed[first].first; ++last) {
            }
            // Counted before the comparisons, so one crowded cell cannot start a long quadratic
            // search.
            pairs += qint64(last - first) * qint64(last - first - 1) / 2;
            if (pairs > 4 * budget)
                return false;
            for (size_t p = first; p < last; ++p)
                for (size_t q = p + 1; q < last; ++q) {
                    const size_t i = filed[p].second, j = filed[q].second;
                    if (!Neighbours(i, j) && EdgesMeet(i, j))
                        return false;
                }
        }
        return true;
    }

    const std::vector<TIntPoint> &FRing;
    size_t FN;
};

// The area centroid of a ring that does not touch itself, exactly from the outline: the region
// the tessellator fills is then the ring's inside, so its triangles' weighted centroid is this
// one. False (nothing known) for other rings, rings without area and coordinates that are not
// small integers.
bool SimpleRingCentroid(const TPoint2DArray &points, TPoint2D &centroid)
{
    std::vector<TIntPoint> ring;
    ring.reserve(points.size());
    for (const TPoint2D &p : points) {
        // Written as a negated comparison so that NaN is refused too.
        if (!(std::fabs(p.x) < KExactLimit && std::fabs(p.y) < KExactLimit) || p.x != std::trunc(p.x) ||
            p.y != std::trunc(p.y))
            return false;
        const TIntPoint q{qint64(p.x), qint64(p.y)};
        // Repeated vertices are dropped: the edges on both sides of a zero-length one are not
        // neighbours, yet share its point, and the ring would fail the test.
        if (ring.empty() || !(ring.back() == q))
            ring.push_back(q);
    }
    while (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    if (ring.size() < 3 || !TSimpleRingTest(ring).Simple())
        return false;
    // Shoelace sums. A cross product fits qint64, but multiplied by a coordinate sum it can
    // approach 2^74, hence __int128.
    __int128 area2 = 0, sumX = 0, sumY = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const TIntPoint &a = ring[i], &b = ring[(i + 1) % ring.size()];
        const qint64 cross = a.x * b.y - b.x * a.y;
        area2 += cross;
        sumX += __int128(a.x + b.x) * cross;
        sumY += __int128(a.y + b.y) * cross;
    }
    if (area2 == 0)
        return false;
    // area2 is twice the area, so the divisor of six areas is 3 * area2; its sign cancels, and
    // either direction of the ring works. The square (0, 0), (2, 0), (2, 2), (0, 2) gives area2 =
    // 8, sumX = 24 and x = 1.
    centroid = {float((long double)sumX / (3.0L * (long double)area2)),
                float((long double)sumY / (3.0L * (long double)area2))};
    return true;
}

} // namespace

TPoint2D PolygonInnerPoint2D(const TPoint2DArray &points)
{
    if (points.empty())
        return UndefinedPoint2D;
    if (points.size() == 1)
        return points.front();
    if (points.size() == 2)
        return SegmentMidpoint2D({points[0], points[1]});
    if (TPoint2D c; SimpleRingCentroid(points, c))
        return c;
    const TBox2D box = PolygonBox2D(points);
    const TPoint2D centre{(Box2DLeft(box) + Box2DRight(box)) / 2, (Box2DTop(box) + Box2DBottom(box)) / 2};
    long double sumA = 0, sumX = 0, sumY = 0;
    for (const TTriangle2D &t : TriangulatePolygon2D(points)) {
        const float a = TriangleArea2D(t);
        const TPoint2D c = TriangleCentroid2D(t);
        // A sliver may have an area but no centroid in single precision: it adds nothing.
        if (std::isnan(a) || IsUndefinedPoint2D(c))
            continue;
        sumA += a;
        sumX += (long double)a * c.x;
        sumY += (long double)a * c.y;
    }
    // sumA is also 0 when there are no triangles at all, because tessellation failed or the
    // outline encloses nothing.
    if (!(sumA > 0))
        return centre;
    return {float(sumX / sumA), float(sumY / sumA)};
}
