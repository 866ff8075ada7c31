/*
 * Does plane geometry in single precision on points, segments, boxes and polygons. A polygon is a
 * list of points whose last one joins back to the first. For an inner point, the outline goes
 * through the GLU tessellator into vertex lists, these are cut into triangles, and the triangles'
 * centroids are averaged by area. UndefinedPoint2D is the answer where no point can be given, as
 * for parallel lines, so callers should test results with IsUndefinedPoint2D before using them.
 */
#include "graph/Geometry.h"

#include "graph/DrawingGeometry.h"

#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <deque>

bool IsUndefinedPoint2D(const TPoint2D &p)
{
    // One undefined coordinate is enough. The comparison is exact, so the marker must be passed on
    // without arithmetic.
    return p.x == KUndefinedCoordinate2D || p.y == KUndefinedCoordinate2D;
}

TPolyLoop2D ToPolyLoop2D(const QPoint *points, int count)
{
    TPolyLoop2D loop;
    // A negative count is taken as 0; cast to size_t it would ask for a huge reserve.
    loop.Points.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        loop.Points.push_back({float(points[i].x()), float(points[i].y())});
    return loop;
}

TPolyLoop2D ToPolyLoop2D(const std::vector<QPoint> &points) { return ToPolyLoop2D(points.data(), int(points.size())); }

TPoint2D SetPoint2D(float x, float y) { return {x, y}; }
TSegment2D MakeSegment2D(const TPoint2D &a, const TPoint2D &b) { return {a, b}; }
TTriangle2D MakeTriangle2D(const TPoint2D &a, const TPoint2D &b, const TPoint2D &c) { return {{a, b, c}}; }
// The corner is the top left one and height comes before width.
TBox2D MakeBox2D(const TPoint2D &corner, float height, float width) { return {corner.x, corner.y, height, width}; }
float Box2DLeft(const TBox2D &box) { return box.x; }
float Box2DRight(const TBox2D &box) { return box.x + box.width; }
float Box2DTop(const TBox2D &box) { return box.y; }
// Y grows upwards in these boxes: a top of 50 with height 20 gives a bottom of 30.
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

TPoint2D NearestPointOnSegment2D(const TSegment2D &s, const TPoint2D &p)
{
    const TPoint2D d = SubtractPoint2D(s.b, s.a);
    // The projection is kept multiplied by the squared length, so the division waits until the
    // foot is known to lie inside. From (0,0) to (10,0) with p (3,4), t is 30 of 100 and the
    // result (3,0). A segment of zero length has t 0 and gives its start without dividing.
    const float t = d.x * (p.x - s.a.x) + d.y * (p.y - s.a.y);
    const float length2 = d.x * d.x + d.y * d.y;
    if (t > 0 && t < length2)
        return {s.a.x + d.x * t / length2, s.a.y + d.y * t / length2};
    return t <= 0 ? s.a : s.b;
}

TPoint2D LineIntersection2D(const TSegment2D &a, const TSegment2D &b)
{
    const TPoint2D da = SubtractPoint2D(a.b, a.a), db = SubtractPoint2D(b.b, b.a);
    // Zero for parallel lines and also when either segment has no length.
    const float det = da.x * db.y - da.y * db.x;
    if (det == 0)
        return UndefinedPoint2D;
    // Not limited to 0..1, so the segments count as endless lines: (0,0)-(1,1) and (0,4)-(4,0)
    // give t = 2 and meet at (2,2), beyond the end of the first.
    const float t = ((b.a.x - a.a.x) * db.y - (b.a.y - a.a.y) * db.x) / det;
    return {a.a.x + t * da.x, a.a.y + t * da.y};
}

TSegment2D PolygonSegment2D(const TPoint2DArray &points, int index)
{
    const int n = int(points.size());
    if (n < 2 || index < 0 || index >= n)
        return {UndefinedPoint2D, UndefinedPoint2D};
    // The modulo closes the outline: with four points, index 3 joins the last point to the first.
    return {points[size_t(index)], points[size_t((index + 1) % n)]};
}

TSegment2DArray PolygonSegments2D(const TPoint2DArray &points)
{
    const int n = int(points.size());
    // One entry for each point, whatever the count; the entries are computed from three points up.
    TSegment2DArray segments(static_cast<size_t>(n));
    if (n >= 3)
        for (int i = 0; i < n; ++i)
            segments[size_t(i)] = PolygonSegment2D(points, i);
    return segments;
}

TBox2D PolygonBox2D(const TPoint2DArray &points)
{
    // The limits start inverted, so the first point replaces all four; the list must hold at least
    // one point.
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
        // Counts the edges met by a ray going right from p. The lower end of an edge is left out
        // and the upper one included, so a corner between two rising edges counts once. In the
        // square (0,0) to (4,4), point (2,4) is therefore inside and (2,0) outside. Skipping level
        // edges also keeps the division below from dividing by zero.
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
        // Strictly less, so of equally near edges the first wins. With no points, segment stays -1
        // and the result undefined.
        if (d < best) {
            best = d;
            result = q;
            segment = int(i);
        }
    }
    return result;
}

float TriangleArea2D(const TTriangle2D &t)
{
    const float a = Distance2D(t.p[0], t.p[1]), b = Distance2D(t.p[1], t.p[2]), c = Distance2D(t.p[2], t.p[0]);
    const float s = (a + b + c) / 2;
    // Heron's formula: sides 3, 4 and 5 give s = 6 and area 6. For a sliver, rounding can make the
    // product negative and the result NaN, which PolygonInnerPoint2D tests for.
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

TPoint2D TriangleCentroid2D(const TTriangle2D &t)
{
    // The centroid is where two medians cross; if the triangle has collapsed they can be parallel,
    // and the result is undefined.
    const TSegment2D m1{t.p[2], SegmentMidpoint2D({t.p[0], t.p[1]})};
    const TSegment2D m2{t.p[0], SegmentMidpoint2D({t.p[1], t.p[2]})};
    return LineIntersection2D(m1, m2);
}

// ------------------------------------------------------------------------------------ tessellation

namespace {

// The state of one tessellation: input vertices, the vertices made at crossings (a deque keeps
// their addresses while it grows) and the primitives.
struct TTessRun {
    std::vector<std::array<float, 3>> Input;
    std::deque<std::array<float, 3>> Combined;
    TVectorListArray Lists;
    bool Failed = false;
};

void GLAPIENTRY TessBeginCallback(GLenum, void *data) { static_cast<TTessRun *>(data)->Lists.emplace_back(); }

void GLAPIENTRY TessVertexCallback(void *vertex, void *data)
{
    auto *run = static_cast<TTessRun *>(data);
    if (run->Lists.empty())
        run->Lists.emplace_back();
    // The vertex is copied, so the lists stay valid after Input and Combined are gone.
    run->Lists.back().push_back(*static_cast<const std::array<float, 3> *>(vertex));
}

void GLAPIENTRY TessEndCallback(void *) {}
void GLAPIENTRY TessEdgeFlagCallback(GLboolean, void *) {}
// An error is just noted here; TessellatePolygon2D looks at the flag once the tessellator is
// deleted.
void GLAPIENTRY TessErrorCallback(GLenum, void *data) { static_cast<TTessRun *>(data)->Failed = true; }

// GLU calls this where edges cross or points merge and needs a new vertex. The position is all
// that a vertex carries here, so the neighbours and their weights are not used.
void GLAPIENTRY TessCombineCallback(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *data)
{
    auto *run = static_cast<TTessRun *>(data);
    run->Combined.push_back({float(coords[0]), float(coords[1]), float(coords[2])});
    *out = &run->Combined.back();
}

// GLU takes callbacks of every kind as one general function type, so the compiler cannot check
// that a signature fits its GLU_TESS code.
template <class F> _GLUfuncptr Callback(F f) { return reinterpret_cast<_GLUfuncptr>(f); }

} // namespace

TVectorListArray TessellatePolygon2D(const TPoint2DArray &points)
{
    TTessRun run;
    for (const TPoint2D &p : points) {
        // NaN and infinite coordinates are refused before a tessellator exists, so there is
        // nothing to release.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
        run.Input.push_back({p.x, p.y, 0.0f});
    }
    // GLU wants doubles and keeps the pointers until gluTessEndPolygon, so this array and
    // run.Input are filled completely before the first vertex is passed and must not grow after
    // it.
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
    // The callback is empty but must be set: with an edge flag callback GLU gives separate
    // triangles instead of fans and strips, and TriangulatePolygon2D relies on that when it steps
    // by three.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, Callback(&TessEdgeFlagCallback));
    // Areas that the outline winds round twice in the same direction stay filled instead of
    // becoming holes.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessProperty(tess, GLU_TESS_TOLERANCE, 0);
    gluTessNormal(tess, 0, 0, 1);
    // The address of run comes back as the data argument of each callback.
    gluTessBeginPolygon(tess, &run);
    gluTessBeginContour(tess);
    for (size_t i = 0; i < coords.size(); ++i)
        gluTessVertex(tess, coords[i].data(), &run.Input[i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // After an error the primitives made so far are dropped, so callers see an empty result and
    // not part of a polygon.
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

TPoint2D PolygonInnerPoint2D(const TPoint2DArray &points)
{
    if (points.empty())
        return UndefinedPoint2D;
    if (points.size() == 1)
        return points.front();
    if (points.size() == 2)
        return SegmentMidpoint2D({points[0], points[1]});
    const TBox2D box = PolygonBox2D(points);
    // The centre of the bounding box serves when no triangle gives a usable area, as for points on
    // one line or a failed tessellation.
    const TPoint2D centre{(Box2DLeft(box) + Box2DRight(box)) / 2, (Box2DTop(box) + Box2DBottom(box)) / 2};
    long double sumA = 0, sumX = 0, sumY = 0;
    for (const TTriangle2D &t : TriangulatePolygon2D(points)) {
        const float a = TriangleArea2D(t);
        const TPoint2D c = TriangleCentroid2D(t);
        // A sliver may have an area but no centroid in single precision: it adds nothing.
        if (std::isnan(a) || IsUndefinedPoint2D(c))
            continue;
        // Each centroid counts by its area: areas 1 and 3 with centroids at x 0 and 4 give 12 / 4
        // = 3.
        sumA += a;
        sumX += (long double)a * c.x;
        sumY += (long double)a * c.y;
    }
    if (!(sumA > 0))
        return centre;
    return {float(sumX / sumA), float(sumY / sumA)};
}
