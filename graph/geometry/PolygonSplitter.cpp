/*
 * Cuts a polygon along a polyline by threading the cut into the polygon's ring twice, once in each
 * direction, and then walking the ring apart into closed pieces. The constructor brings both
 * shapes into the polygon's coordinates. Run checks the cutter, turns it into a cut line whose
 * markers lie between outline crossings, and splices each stretch from entry to exit into the ring
 * with links. CollectPolygons follows those links and so must come after Run. The ring and the cut
 * line share one point store, while the inside test keeps to the vertices as given.
 */
#include "graph/geometry/PolygonSplitter.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// The boxes of the segments of a point list: a query answers the segments whose box meets a box,
// by their index, in ascending order (the order of a scan over all of them). The first few queries
// scan the boxes; from then on an R-tree answers, so that a few queries cost no tree and many cost
// a logarithm each.
class TSplitterSegmentIndex {
public:
    using Point = bg::model::point<double, 2, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Entry = std::pair<Box, size_t>;

    // Segment i runs from point i to point i + 1 (to point 0 after the last when closed).
    template <class P> void Build(const std::vector<P> &points, bool closed, auto x, auto y)
    {
        const size_t n = points.size();
        const size_t count = closed ? n : (n > 0 ? n - 1 : 0);
        FEntries.clear();
        FEntries.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const P &a = points[i], &b = points[(i + 1) % n];
            FEntries.emplace_back(Box(Point(double(std::min(x(a), x(b))), double(std::min(y(a), y(b)))),
                                      Point(double(std::max(x(a), x(b))), double(std::max(y(a), y(b))))),
                                  i);
        }
        FTree.clear();
        FIndexed = false;
        FQueries = 0;
    }
    // The result is a shared buffer that the next Query on the same index overwrites, so a caller
    // must be done with it first. Boxes that only touch count as meeting, in the scan and in the
    // tree.
    const std::vector<size_t> &Query(double x0, double y0, double x1, double y1) const
    {
        constexpr int KScansBeforeTree = 8;
        FFound.clear();
        if (!FIndexed && ++FQueries > KScansBeforeTree) {
            FTree = Tree(FEntries.begin(), FEntries.end());
            FIndexed = true;
        }
        if (!FIndexed) {
            for (const Entry &e : FEntries)
                if (e.first.min_corner().get<0>() <= x1 && x0 <= e.first.max_corner().get<0>() &&
                    e.first.min_corner().get<1>() <= y1 && y0 <= e.first.max_corner().get<1>())
                    FFound.push_back(e.second);
            return FFound;
        }
        FHits.clear();
        FTree.query(bgi::intersects(Box(Point(x0, y0), Point(x1, y1))), std::back_inserter(FHits));
        for (const Entry &e : FHits)
            FFound.push_back(e.second);
        std::sort(FFound.begin(), FFound.end());
        return FFound;
    }

private:
    using Tree = bgi::rtree<Entry, bgi::rstar<16>>;
    std::vector<Entry> FEntries;
    mutable Tree FTree;
    mutable bool FIndexed = false;
    mutable int FQueries = 0;
    mutable std::vector<Entry> FHits;
    mutable std::vector<size_t> FFound;
};

namespace {

using Wide = __int128;

// 64 bits, since a cutter moved into the polygon's frame can leave the int range. Products of
// coordinate differences can pass 64 bits too, hence Wide.
struct P64 {
    qint64 x;
    qint64 y;
};

P64 Of(const TOrderedPointObject &p) { return {p.X, p.Y}; }
bool Same(const P64 &a, const P64 &b) { return a.x == b.x && a.y == b.y; }

// Twice the signed area of a, b, c: positive when c lies left of a -> b.
Wide Orient(const P64 &a, const P64 &b, const P64 &c)
{
    return Wide(b.x - a.x) * (c.y - a.y) - Wide(b.y - a.y) * (c.x - a.x);
}

int Sign(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// c lies on the closed segment a-b, given that the three are collinear.
bool WithinBox(const P64 &a, const P64 &b, const P64 &c)
{
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
}

qint64 RoundWide(long double v) { return qint64(std::llrint(v)); }

// The meeting point of two closed segments, rounded; false when they do not meet. Overlapping
// collinear segments meet at the first shared end found.
bool SegmentCrossing(const P64 &a, const P64 &b, const P64 &q, const P64 &r, P64 &out)
{
    const int d1 = Sign(Orient(q, r, a)), d2 = Sign(Orient(q, r, b));
    const int d3 = Sign(Orient(a, b, q)), d4 = Sign(Orient(a, b, r));
    // Ends strictly on opposite sides both ways make a proper crossing, so denom cannot be zero.
    // For (0,0)-(10,10) against (0,10)-(10,0), denom is -200 and num -100, so t is 0.5 and the
    // point is (5,5).
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        const Wide denom = Wide(b.x - a.x) * (r.y - q.y) - Wide(b.y - a.y) * (r.x - q.x);
        const Wide num = Wide(q.x - a.x) * (r.y - q.y) - Wide(q.y - a.y) * (r.x - q.x);
        const long double t = (long double)num / (long double)denom;
        out = {RoundWide(a.x + t * (b.x - a.x)), RoundWide(a.y + t * (b.y - a.y))};
        return true;
    }
    if (d1 == 0 && WithinBox(q, r, a)) {
        out = a;
        return true;
    }
    if (d2 == 0 && WithinBox(q, r, b)) {
        out = b;
        return true;
    }
    if (d3 == 0 && WithinBox(a, b, q)) {
        out = q;
        return true;
    }
    if (d4 == 0 && WithinBox(a, b, r)) {
        out = r;
        return true;
    }
    return false;
}

// The cut segment a-b against the ring edge q-r: collinear segments only meet at a shared end.
bool IntersectSegments(const P64 &a, const P64 &b, const P64 &q, const P64 &r, P64 &out)
{
    // On a common line SegmentCrossing would report any end that lies within the other segment.
    // Here a mere overlap gives false, so a cut running along an edge does not count as crossing
    // it.
    if (Orient(a, b, q) == 0 && Orient(q, r, a) == 0) {
        if (Same(a, q))
            out = q;
        else if (Same(a, r) || Same(b, r))
            out = r;
        else if (Same(b, q))
            out = q;
        else
            return false;
        return true;
    }
    return SegmentCrossing(a, b, q, r, out);
}

// Distance from p to the segment a-b.
double SegmentDistance64(const P64 &p, const P64 &a, const P64 &b)
{
    const double vx = double(b.x - a.x), vy = double(b.y - a.y);
    const double wx = double(p.x - a.x), wy = double(p.y - a.y);
    const double len2 = vx * vx + vy * vy;
    const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

} // namespace

TPolygonSplitter::TPolygonSplitter(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter,
                                   const QPoint &polygonPosition, const QPoint &cutterPosition)
    : FVertices(polygon), FVertexIndex(std::make_unique<TSplitterSegmentIndex>()), FRingIndex(std::make_unique<TSplitterSegmentIndex>())
{
    FVertexIndex->Build(FVertices, true, [](const QPoint &p) { return p.x(); }, [](const QPoint &p) { return p.y(); });
    // Consecutive repeats are dropped, but a last point equal to the first stays, so the ring may
    // hold an edge of no length, which the later loops skip.
    for (const QPoint &v : polygon)
        if (FPolygonPoints.empty() || FPolygonPoints.back()->X != v.x() || FPolygonPoints.back()->Y != v.y())
            FPolygonPoints.push_back(NewPoint(v.x(), v.y()));
    for (const QPoint &v : cutter) {
        // With the cutter at (100,50) and the polygon at (90,40), the cutter's point (5,5) becomes
        // (15,15). Widening before the sum keeps it from overflowing int.
        const qint64 x = qint64(cutterPosition.x()) + v.x() - polygonPosition.x();
        const qint64 y = qint64(cutterPosition.y()) + v.y() - polygonPosition.y();
        if (FCutPoints.empty() || FCutPoints.back()->X != x || FCutPoints.back()->Y != y)
            FCutPoints.push_back(NewPoint(x, y));
    }
}

TPolygonSplitter::~TPolygonSplitter() = default;

// The ring, the cut line and the links hold the returned pointer, so FStore must not move its
// elements as it grows.
TOrderedPointObject *TPolygonSplitter::NewPoint(qint64 x, qint64 y)
{
    TOrderedPointObject &p = FStore.emplace_back();
    p.X = x;
    p.Y = y;
    return &p;
}

TOrderedPointObject *TPolygonSplitter::CopyPoint(const TOrderedPointObject &p, bool onCut)
{
    TOrderedPointObject *copy = NewPoint(p.X, p.Y);
    copy->IsMidpoint = p.IsMidpoint;
    copy->OnCut = onCut || p.OnCut;
    return copy;
}

// Strict means more than half a unit away from every edge: a point on the outline or barely beside
// it counts as outside, as does any point when there are fewer than three vertices.
bool TPolygonSplitter::IsStrictlyInsidePolygon(qint64 x, qint64 y) const
{
    const size_t n = FVertices.size();
    if (n < 3)
        return false;
    const P64 p{x, y};
    // Edge k runs from vertex k to vertex k + 1; the test takes a as its end and b as its start.
    const auto ends = [&](size_t k, P64 &a, P64 &b) {
        const QPoint &u = FVertices[(k + 1) % n], &v = FVertices[k];
        a = {u.x(), u.y()};
        b = {v.x(), v.y()};
    };
    // An edge within half a unit has its box within one unit of the point.
    const double px = double(x), py = double(y);
    for (size_t k : FVertexIndex->Query(px - 1, py - 1, px + 1, py + 1)) {
        P64 a, b;
        ends(k, a, b);
        if (SegmentDistance64(p, a, b) <= 0.5)
            return false;
    }
    // Even-odd count of the edges crossed by the ray to the right: their boxes reach the ray.
    bool inside = false;
    for (size_t k : FVertexIndex->Query(px - 1, py, std::numeric_limits<double>::max(), py)) {
        P64 a, b;
        ends(k, a, b);
        // The half-open range counts an outline that passes the ray's height at a vertex once, and
        // skips level edges, so the division is never by zero. In the diamond (0,5), (5,0),
        // (10,5), (5,10) the ray from (3,5) runs through (10,5), but only the edge from there to
        // (5,10) flips the flag.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            const double cross = double(a.x) + double(b.x - a.x) * double(y - a.y) / double(b.y - a.y);
            if (double(x) < cross)
                inside = !inside;
        }
    }
    return inside;
}

bool TPolygonSplitter::CutLineHolds(qint64 x, qint64 y) const { return FCutLineSet.count({x, y}) > 0; }

void TPolygonSplitter::AppendToCutLine(TOrderedPointObject *p)
{
    FCutLine.push_back(p);
    FCutLineSet.insert({p->X, p->Y});
}

// Moves end along the ray that runs from neighbour through it, up to the nearest outline crossing,
// for a cutter that starts or stops inside. With neighbour (0,5), end (4,5) and an edge at x = 10,
// end becomes (10,5).
bool TPolygonSplitter::ExtendToOutline(TOrderedPointObject &end, const TOrderedPointObject &neighbour) const
{
    // The ray is followed in real numbers: a point 2^31 units out does not fit the integers.
    const double nx = double(neighbour.X), ny = double(neighbour.Y);
    const double dx = double(end.X) - nx, dy = double(end.Y) - ny;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return false;
    const double ux = dx / length * 2147483647.0, uy = dy / length * 2147483647.0;
    const double tEnd = length / 2147483647.0;
    bool crossed = false;
    double best = 0;
    bool found = false;
    const size_t n = FPolygonPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const TOrderedPointObject &q = *FPolygonPoints[i], &r = *FPolygonPoints[(i + 1) % n];
        const double ex = double(r.X - q.X), ey = double(r.Y - q.Y);
        const double denom = ux * ey - uy * ex;
        if (denom == 0)
            continue;
        // Solves neighbour + t * u = q + s * e, where t covers the ray scaled to 2147483647 units
        // and s the edge, so both must lie between 0 and 1.
        const double t = ((double(q.X) - nx) * ey - (double(q.Y) - ny) * ex) / denom;
        const double s = ((double(q.X) - nx) * uy - (double(q.Y) - ny) * ux) / denom;
        if (t < 0 || t > 1 || s < 0 || s > 1)
            continue;
        crossed = true;
        // Only crossings at or beyond the end point carry it out to the outline.
        if (t < tEnd)
            continue;
        if (!found || t < best) {
            best = t;
            found = true;
        }
    }
    if (found) {
        end.X = RoundWide((long double)nx + (long double)best * ux);
        end.Y = RoundWide((long double)ny + (long double)best * uy);
    }
    // True also when the crossings all lie before end, which then stays where it is; false here
    // means that the ray met no edge.
    return crossed;
}

// Appends the segment's start and a marker between each two neighbouring meeting points, but not
// the crossings themselves. For the square from 0 to 10 and the segment (-5,5)-(15,5) the list is
// (-5,5), (0,5), (10,5), so the line receives (-5,5), (-2,5) and (5,5). The segment's end is left
// to the next segment or to BuildCutLine.
void TPolygonSplitter::AddSegmentCrossings(const TOrderedPointObject &a, const TOrderedPointObject &b)
{
    const P64 pa = Of(a), pb = Of(b);
    std::vector<P64> list{pa};
    const size_t n = FPolygonPoints.size();
    const auto &near = FRingIndex->Query(double(std::min(pa.x, pb.x)), double(std::min(pa.y, pb.y)),
                                         double(std::max(pa.x, pb.x)), double(std::max(pa.y, pb.y)));
    for (size_t i : near) {
        const P64 q = Of(*FPolygonPoints[i]), r = Of(*FPolygonPoints[(i + 1) % n]);
        if (Same(q, r))
            continue;
        if (Orient(pa, pb, q) == 0 && Orient(q, r, pa) == 0)
            continue; // the edge lies on the segment's line
        P64 c;
        if (!SegmentCrossing(pa, pb, q, r, c))
            continue;
        if (std::none_of(list.begin(), list.end(), [&](const P64 &p) { return Same(p, c); }))
            list.push_back(c);
    }
    // Crossings arrive in the order of the ring's edges; sorting by distance from the start puts
    // them in the order of the cut, so that each marker falls between adjacent ones.
    std::stable_sort(list.begin(), list.end(), [&](const P64 &u, const P64 &v) {
        return std::hypot(double(u.x - pa.x), double(u.y - pa.y)) < std::hypot(double(v.x - pa.x), double(v.y - pa.y));
    });
    if (!CutLineHolds(list.front().x, list.front().y))
        AppendToCutLine(NewPoint(list.front().x, list.front().y));
    for (size_t i = 1; i < list.size(); ++i) {
        const qint64 mx = (list[i - 1].x + list[i].x) / 2, my = (list[i - 1].y + list[i].y) / 2;
        if (CutLineHolds(mx, my))
            continue;
        TOrderedPointObject *marker = NewPoint(mx, my);
        marker->IsMidpoint = true;
        AppendToCutLine(marker);
    }
}

void TPolygonSplitter::BuildCutLine()
{
    FRingIndex->Build(FPolygonPoints, true, [](const TOrderedPointObject *p) { return p->X; },
                      [](const TOrderedPointObject *p) { return p->Y; });
    const size_t m = FCutPoints.size();
    for (size_t i = 0; i + 1 < m; ++i) {
        TOrderedPointObject &p = *FCutPoints[i], &q = *FCutPoints[i + 1];
        // Only the cutter's first and last points are extended. When that fails, the cut line
        // stays as far as it was built and no exception is thrown.
        if (i == 0 && IsStrictlyInsidePolygon(p.X, p.Y) && !ExtendToOutline(p, q))
            return;
        if (i + 2 == m && IsStrictlyInsidePolygon(q.X, q.Y) && !ExtendToOutline(q, p))
            return;
        AddSegmentCrossings(p, q);
    }
    if (m > 0 && !CutLineHolds(FCutPoints.back()->X, FCutPoints.back()->Y))
        AppendToCutLine(CopyPoint(*FCutPoints.back(), false));
    // Equal length is taken to mean that no marker was added and the cutter missed the outline.
    // The square cut above has four points against the cutter's two.
    if (FCutLine.size() == m)
        throw ESplitPolylineOut();
}

// Each stretch of the cut line that comes in from outside and goes out again becomes one path in
// the ring: entry, inner points, exit, then the same points backwards. A stretch that does not
// both enter and leave changes nothing.
void TPolygonSplitter::InsertCutPaths()
{
    const size_t count = FCutLine.size();
    std::vector<bool> inside(count);
    for (size_t k = 0; k < count; ++k)
        inside[k] = IsStrictlyInsidePolygon(FCutLine[k]->X, FCutLine[k]->Y);
    bool last = false;
    bool open = false;
    std::vector<TOrderedPointObject *> cut;
    TOrderedPointObject *entryStart = nullptr;
    std::vector<TOrderedPointObject *> &ring = FPolygonPoints;
    for (size_t k = 0; k + 1 < count; ++k) {
        if (open)
            cut.push_back(CopyPoint(*FCutLine[k], true));
        // Only a pair whose ends lie on different sides crosses the outline; it crosses it once.
        if (inside[k] == inside[k + 1])
            continue;
        const P64 a = Of(*FCutLine[k]), b = Of(*FCutLine[k + 1]);
        for (size_t i = 0; i < ring.size(); ++i) {
            TOrderedPointObject *q = ring[i], *r = ring[(i + 1) % ring.size()];
            // Edges with both ends on a cut are passed over, so that a path threaded in earlier is
            // not taken for outline.
            if ((q->OnCut && r->OnCut) || (q->X == r->X && q->Y == r->Y))
                continue;
            P64 c;
            if (!IntersectSegments(a, b, Of(*q), Of(*r), c))
                continue;
            // The ring stays untouched until the exit is found. The edge's start is kept as a
            // pointer because inserting exit2 shifts positions.
            if (inside[k + 1] && !last) {
                TOrderedPointObject *entry = NewPoint(c.x, c.y);
                entry->OnCut = true;
                cut.assign(1, entry);
                open = true;
                entryStart = q;
                last = true;
            } else if (!inside[k + 1] && last) {
                // A cut that leaves through its entry edge nearer the edge's start than it came in
                // is threaded the other way round; else the part outside it would run back over it.
                const P64 start = Of(*q), in = Of(*cut.front());
                const auto far = [&](const P64 &p) {
                    return Wide(p.x - start.x) * (p.x - start.x) + Wide(p.y - start.y) * (p.y - start.y);
                };
                // On an edge from (0,0) to (10,0), a cut in at (8,0) and out at (3,0) gives 9 <
                // 64, so the path is turned to enter at (3,0) and exit at (8,0). The old entry is
                // left out of the reversed list because it becomes the exit.
                if (q == entryStart && far(c) < far(in)) {
                    std::vector<TOrderedPointObject *> reversed;
                    TOrderedPointObject *entry = NewPoint(c.x, c.y);
                    entry->OnCut = true;
                    reversed.push_back(entry);
                    reversed.insert(reversed.end(), cut.rbegin(), cut.rend() - 1);
                    c = in;
                    cut = std::move(reversed);
                }
                // Two points share the exit's place: exit ends the forward path and jumps to r,
                // while exit2 follows q and jumps to the start of the backward path. With the
                // square (0,0), (10,0), (10,10), (0,10) cut at y = 5, one walk then gives (0,0),
                // (10,0), (10,5), (0,5) and the other gives the other half.
                TOrderedPointObject *exit = NewPoint(c.x, c.y);
                exit->OnCut = true;
                exit->Link = r;
                TOrderedPointObject *exit2 = NewPoint(c.x, c.y);
                exit2->OnCut = true;
                ring.insert(ring.begin() + std::ptrdiff_t(i) + 1, exit2);
                std::vector<TOrderedPointObject *> path(cut);
                path.push_back(exit);
                for (auto it = cut.rbegin(); it != cut.rend(); ++it)
                    path.push_back(CopyPoint(**it, true));
                exit2->Link = path[cut.size() + 1];
                const size_t pos = size_t(std::find(ring.begin(), ring.end(), entryStart) - ring.begin());
                TOrderedPointObject *oldNext = ring[(pos + 1) % ring.size()];
                ring.insert(ring.begin() + std::ptrdiff_t(pos) + 1, path.begin(), path.end());
                // An earlier exit that jumped to the end of the entry edge must now reach the new
                // path first, or its walk would go past this cut.
                for (TOrderedPointObject *p : ring)
                    if (p->Link == oldNext)
                        p->Link = ring[pos + 1];
                cut.clear();
                open = false;
                last = false;
            }
            break;
        }
    }
}

// Appends the points of each closed walk to out and tells whether there was one; a ring without
// cuts comes back as a single piece.
bool TPolygonSplitter::CollectPolygons(std::vector<std::vector<QPoint>> &out)
{
    const size_t n = FPolygonPoints.size();
    if (n == 0)
        return false;
    // The ring as a linked list over indices, so that closed walks leave it cheaply.
    std::unordered_map<const TOrderedPointObject *, size_t> index;
    index.reserve(n);
    for (size_t i = 0; i < n; ++i)
        index.emplace(FPolygonPoints[i], i);
    std::vector<size_t> next(n), prev(n);
    for (size_t i = 0; i < n; ++i) {
        next[i] = (i + 1) % n;
        prev[i] = (i + n - 1) % n;
    }
    // Points of equal coordinates share a number, so that a walk marks what it has seen in a list.
    std::vector<size_t> order(n), coordinate(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    const auto key = [&](size_t i) { return std::pair(FPolygonPoints[i]->X, FPolygonPoints[i]->Y); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    for (size_t k = 0, id = 0; k < n; ++k) {
        if (k > 0 && key(order[k]) != key(order[k - 1]))
            ++id;
        coordinate[order[k]] = id;
    }
    std::vector<size_t> seenInWalk(n, 0);
    size_t walk = 0;
    std::vector<bool> removed(n, false);
    size_t remaining = n, head = 0;
    auto remove = [&](size_t i) {
        if (removed[i])
            return;
        removed[i] = true;
        --remaining;
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        if (head == i)
            head = next[i];
    };
    bool closedAny = false;
    while (remaining > 0) {
        const size_t start = head;
        std::vector<QPoint> list;
        std::vector<size_t> visited;
        ++walk;
        size_t p = start;
        bool closed = false;
        const size_t bound = remaining;
        for (size_t steps = 0;; ++steps) {
            if (steps > 0 && p == start) {
                closed = true;
                break;
            }
            // A walk that runs into a removed point or exceeds the number of points left gives no
            // piece, though its points still leave the ring. Testing for the start first lets a
            // walk over all remaining points close.
            if (steps >= bound || removed[p])
                break;
            const TOrderedPointObject &point = *FPolygonPoints[p];
            const bool fresh = seenInWalk[coordinate[p]] != walk;
            seenInWalk[coordinate[p]] = walk;
            // Markers steer the walk but stay out of the piece, and a coordinate already met in
            // this walk is not added again.
            if (!point.IsMidpoint && fresh)
                list.push_back(QPoint(int(point.X), int(point.Y)));
            visited.push_back(p);
            if (point.Link) {
                const auto it = index.find(point.Link);
                if (it == index.end())
                    break;
                p = it->second;
            } else {
                p = next[p];
            }
        }
        if (visited.empty())
            remove(start);
        for (size_t i : visited)
            remove(i);
        if (closed) {
            out.push_back(std::move(list));
            closedAny = true;
        }
    }
    return closedAny;
}

void TPolygonSplitter::CheckCutter() const
{
    const size_t m = FCutPoints.size();
    if (m < 2)
        throw ESplitPolylineWrong();
    TSplitterSegmentIndex index;
    index.Build(FCutPoints, false, [](const TOrderedPointObject *p) { return p->X; },
                [](const TOrderedPointObject *p) { return p->Y; });
    for (size_t i = 0; i + 1 < m; ++i) {
        const P64 a = Of(*FCutPoints[i]), b = Of(*FCutPoints[i + 1]);
        // A segment that turns straight back over the one before.
        if (i > 0) {
            const P64 z = Of(*FCutPoints[i - 1]);
            // A negative dot product on one line is a turn back: (0,0), (10,0), (4,0) gives 10 *
            // -6 = -60 and is refused, while going on to (15,0) gives 50 and passes.
            if (Orient(z, a, b) == 0 && (Wide(a.x - z.x) * (b.x - a.x) + Wide(a.y - z.y) * (b.y - a.y)) < 0)
                throw ESplitPolylineWrong();
        }
        // Segments that are not neighbours may not meet; only those whose boxes meet can.
        const auto &near = index.Query(double(std::min(a.x, b.x)), double(std::min(a.y, b.y)),
                                       double(std::max(a.x, b.x)), double(std::max(a.y, b.y)));
        for (size_t j : near) {
            P64 c;
            // Neighbours share an end and would always meet, so j starts at i + 2, which also
            // tests each pair just once.
            if (j >= i + 2 && SegmentCrossing(a, b, Of(*FCutPoints[j]), Of(*FCutPoints[j + 1]), c))
                throw ESplitPolylineWrong();
        }
    }
}

// The check comes first because BuildCutLine may move the cutter's ends. Each step builds on the
// lists left by the one before and none is emptied, so a splitter is good for one Run.
void TPolygonSplitter::Run()
{
    CheckCutter();
    BuildCutLine();
    InsertCutPaths();
}

// Pieces are appended to out in the polygon's own coordinates. An unfit cutter throws from Run
// instead of giving false, and true can also come with a single uncut piece.
bool SplitPolygonByPolyline(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter,
                            const QPoint &polygonPosition, const QPoint &cutterPosition,
                            std::vector<std::vector<QPoint>> &out)
{
    TPolygonSplitter splitter(polygon, cutter, polygonPosition, cutterPosition);
    if (splitter.PolygonPoints().size() < 3)
        return false;
    splitter.Run();
    return splitter.CollectPolygons(out);
}
