/*
 * Cuts a polygon along a polyline by scanning every edge. The constructor builds a ring of outline
 * points and moves the cutter into the same frame; Run then turns the cutter into a line of points
 * and inside/outside markers and splices each passage through the polygon into the ring, there and
 * back. Links placed at the exits make the ring fall apart into separate closed walks, which
 * CollectPolygons reads out and so must come after Run. Ring, cut line and links share raw
 * pointers to points owned by FStore. Run neither resets the ring nor the cut line, so a splitter
 * serves one cut.
 */
#include "ReferencePolygonSplitter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace reference_cut {

namespace {

using Wide = __int128;

struct P64 {
    qint64 x;
    qint64 y;
};

P64 Of(const TReferencePoint &p) { return {p.X, p.Y}; }
bool Same(const P64 &a, const P64 &b) { return a.x == b.x && a.y == b.y; }

// Twice the signed area of a, b, c: positive when c lies left of a -> b.
Wide Orient(const P64 &a, const P64 &b, const P64 &c)
{
    // The differences are taken in 64 bits and the products in 128, so the sign is exact for
    // coordinates that came from QPoint. With a (0,0), b (10,0), c (3,4) the result is 10 * 4 - 0
    // * 3 = 40, so c is on the left.
    return Wide(b.x - a.x) * (c.y - a.y) - Wide(b.y - a.y) * (c.x - a.x);
}

int Sign(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// c lies on the closed segment a-b, given that the three are collinear.
bool WithinBox(const P64 &a, const P64 &b, const P64 &c)
{
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 RoundWide(long double v) { return qint64(std::llrint(v)); }

// The meeting point of two closed segments, rounded; false when they do not meet. Overlapping
// collinear segments meet at the first shared end found.
bool SegmentCrossing(const P64 &a, const P64 &b, const P64 &q, const P64 &r, P64 &out)
{
    const int d1 = Sign(Orient(q, r, a)), d2 = Sign(Orient(q, r, b));
    const int d3 = Sign(Orient(a, b, q)), d4 = Sign(Orient(a, b, r));
    // Strictly opposite signs on both lines mean a crossing in the interior of both segments, so
    // denom below cannot be zero.
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        const Wide denom = Wide(b.x - a.x) * (r.y - q.y) - Wide(b.y - a.y) * (r.x - q.x);
        const Wide num = Wide(q.x - a.x) * (r.y - q.y) - Wide(q.y - a.y) * (r.x - q.x);
        // t is the fraction of the way from a to b. For a (0,0), b (10,0), q (4,-5), r (4,5):
        // denom = 100, num = 40, t = 0.4, and the crossing is (4,0).
        const long double t = (long double)num / (long double)denom;
        out = {RoundWide(a.x + t * (b.x - a.x)), RoundWide(a.y + t * (b.y - a.y))};
        return true;
    }
    // From here on the segments can at most touch or overlap, and the order of the tests picks the
    // point: (0,0)-(10,0) against (5,0)-(15,0) fails for a and returns b, (10,0). These ends are
    // returned exactly, without rounding.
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
    // Both values are also zero when a equals q and the segments are not collinear; the shared
    // point q is then still the right answer. Otherwise an edge that merely overlaps the cut is
    // refused, where SegmentCrossing would report an end of it.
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
    // Clamping keeps the foot of the perpendicular on the segment, so beyond an end the distance
    // is that to the end itself. A zero-length segment takes t = 0 and measures to a.
    const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

} // namespace

// FVertices keeps the polygon as given for the inside tests, while FPolygonPoints is the ring that
// the cuts rewrite. Just neighbouring repeats are dropped: a last vertex equal to the first stays
// and forms a zero-length closing edge, which the later scans have to skip.
TReferencePolygonSplitter::TReferencePolygonSplitter(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter,
                                   const QPoint &polygonPosition, const QPoint &cutterPosition)
    : FVertices(polygon)
{
    for (const QPoint &v : polygon)
        if (FPolygonPoints.empty() || FPolygonPoints.back()->X != v.x() || FPolygonPoints.back()->Y != v.y())
            FPolygonPoints.push_back(NewPoint(v.x(), v.y()));
    for (const QPoint &v : cutter) {
        // Widening the first term makes the whole sum 64-bit. Cutter position (10,0), vertex (5,5)
        // and polygon position (4,2) give (11,3).
        const qint64 x = qint64(cutterPosition.x()) + v.x() - polygonPosition.x();
        const qint64 y = qint64(cutterPosition.y()) + v.y() - polygonPosition.y();
        if (FCutPoints.empty() || FCutPoints.back()->X != x || FCutPoints.back()->Y != y)
            FCutPoints.push_back(NewPoint(x, y));
    }
}

// Each point is allocated on its own, so its address stays valid while FStore grows; the ring, the
// cut line and Link depend on that.
TReferencePoint *TReferencePolygonSplitter::NewPoint(qint64 x, qint64 y)
{
    FStore.push_back(std::make_unique<TReferencePoint>());
    FStore.back()->X = x;
    FStore.back()->Y = y;
    return FStore.back().get();
}

// Link is left empty in the copy, so the copy continues with its ring neighbour until a caller
// sets a link.
TReferencePoint *TReferencePolygonSplitter::CopyPoint(const TReferencePoint &p, bool onCut)
{
    TReferencePoint *copy = NewPoint(p.X, p.Y);
    copy->IsMidpoint = p.IsMidpoint;
    copy->OnCut = onCut || p.OnCut;
    return copy;
}

bool TReferencePolygonSplitter::IsStrictlyInsidePolygon(qint64 x, qint64 y) const
{
    const size_t n = FVertices.size();
    if (n < 3)
        return false;
    const P64 p{x, y};
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const P64 a{FVertices[i].x(), FVertices[i].y()}, b{FVertices[j].x(), FVertices[j].y()};
        // A point on the outline or within half a unit of it is settled as not inside, whatever
        // the parity so far. Crossings rounded by up to that distance from their edge therefore do
        // not flip to inside.
        if (SegmentDistance64(p, a, b) <= 0.5)
            return false;
        // The half-open ranges count a vertex at height y for one of two edges passing through it,
        // and leave out horizontal edges, so the division below never has a zero divisor. In a
        // square from 0 to 10 the point (5,5) has one edge to its right, at x = 10, and is inside.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            const double cross = double(a.x) + double(b.x - a.x) * double(y - a.y) / double(b.y - a.y);
            if (double(x) < cross)
                inside = !inside;
        }
    }
    return inside;
}

bool TReferencePolygonSplitter::CutLineHolds(qint64 x, qint64 y) const
{
    return std::any_of(FCutLine.begin(), FCutLine.end(), [&](const TReferencePoint *p) { return p->X == x && p->Y == y; });
}

// Moves the cutter point itself, so segments handled afterwards see the new end. The ray starts at
// the neighbour and t runs from 0 there to 1 at its far end, with the old end at tEnd. With
// neighbour (0,0), end (5,0) and an edge from (8,-5) to (8,5), t * 2147483647 is 8, beyond 5, and
// the end becomes (8,0).
bool TReferencePolygonSplitter::ExtendToOutline(TReferencePoint &end, const TReferencePoint &neighbour) const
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
        const TReferencePoint &q = *FPolygonPoints[i], &r = *FPolygonPoints[(i + 1) % n];
        const double ex = double(r.X - q.X), ey = double(r.Y - q.Y);
        const double denom = ux * ey - uy * ex;
        // Parallel and zero-length edges both give zero here and have no single crossing.
        if (denom == 0)
            continue;
        const double t = ((double(q.X) - nx) * ey - (double(q.Y) - ny) * ex) / denom;
        const double s = ((double(q.X) - nx) * uy - (double(q.Y) - ny) * ux) / denom;
        if (t < 0 || t > 1 || s < 0 || s > 1)
            continue;
        // Set for crossings before the end point too: the result is then true although the end may
        // stay where it is.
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
    return crossed;
}

// Adds the segment's start and one midpoint marker for each stretch between successive crossings;
// the crossings themselves are not added. For a square from 0 to 10 and a cut from (-5,5) to
// (15,5), list is (-5,5), (0,5), (10,5), which yields (-5,5) and the markers (-2,5) and (5,5).
// BuildCutLine adds the end (15,5) last.
void TReferencePolygonSplitter::AddSegmentCrossings(const TReferencePoint &a, const TReferencePoint &b)
{
    const P64 pa = Of(a), pb = Of(b);
    std::vector<P64> list{pa};
    const size_t n = FPolygonPoints.size();
    for (size_t i = 0; i < n; ++i) {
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
    // The edges were scanned in ring order; sorting by distance from the start puts the crossings
    // in the order the cut meets them. The start has distance 0 and stays in front.
    std::stable_sort(list.begin(), list.end(), [&](const P64 &u, const P64 &v) {
        return std::hypot(double(u.x - pa.x), double(u.y - pa.y)) < std::hypot(double(v.x - pa.x), double(v.y - pa.y));
    });
    if (!CutLineHolds(list.front().x, list.front().y))
        FCutLine.push_back(NewPoint(list.front().x, list.front().y));
    for (size_t i = 1; i < list.size(); ++i) {
        const qint64 mx = (list[i - 1].x + list[i].x) / 2, my = (list[i - 1].y + list[i].y) / 2;
        if (CutLineHolds(mx, my))
            continue;
        TReferencePoint *marker = NewPoint(mx, my);
        marker->IsMidpoint = true;
        FCutLine.push_back(marker);
    }
}

void TReferencePolygonSplitter::BuildCutLine()
{
    const size_t m = FCutPoints.size();
    for (size_t i = 0; i + 1 < m; ++i) {
        TReferencePoint &p = *FCutPoints[i], &q = *FCutPoints[i + 1];
        // Just the two outer ends are carried out to the outline; with two cutter points both
        // tests apply to the same segment, and the second works from the end already moved.
        // Returning here also skips the size test below, so no exception is raised.
        if (i == 0 && IsStrictlyInsidePolygon(p.X, p.Y) && !ExtendToOutline(p, q))
            return;
        if (i + 2 == m && IsStrictlyInsidePolygon(q.X, q.Y) && !ExtendToOutline(q, p))
            return;
        AddSegmentCrossings(p, q);
    }
    if (m > 0 && !CutLineHolds(FCutPoints.back()->X, FCutPoints.back()->Y))
        FCutLine.push_back(CopyPoint(*FCutPoints.back(), false));
    // As many points as the cutter has means that nothing but its own vertices went in.
    if (FCutLine.size() == m)
        throw ESplitPolylineOut();
}

void TReferencePolygonSplitter::InsertCutPaths()
{
    const size_t count = FCutLine.size();
    std::vector<bool> inside(count);
    // The sides can be fixed before the loop because they are judged by FVertices, which splicing
    // into the ring does not touch.
    for (size_t k = 0; k < count; ++k)
        inside[k] = IsStrictlyInsidePolygon(FCutLine[k]->X, FCutLine[k]->Y);
    bool last = false;
    bool open = false;
    std::vector<TReferencePoint *> cut;
    TReferencePoint *entryStart = nullptr;
    std::vector<TReferencePoint *> &ring = FPolygonPoints;
    for (size_t k = 0; k + 1 < count; ++k) {
        // While a cut is open, its inner points are collected, markers included; CollectPolygons
        // leaves the markers out of the result.
        if (open)
            cut.push_back(CopyPoint(*FCutLine[k], true));
        // Only a pair whose ends lie on different sides crosses the outline; it crosses it once.
        if (inside[k] == inside[k + 1])
            continue;
        const P64 a = Of(*FCutLine[k]), b = Of(*FCutLine[k + 1]);
        for (size_t i = 0; i < ring.size(); ++i) {
            TReferencePoint *q = ring[i], *r = ring[(i + 1) % ring.size()];
            // Edges with both ends on a cut are skipped, so a later cut is not spliced into a path
            // laid by an earlier one.
            if ((q->OnCut && r->OnCut) || (q->X == r->X && q->Y == r->Y))
                continue;
            P64 c;
            if (!IntersectSegments(a, b, Of(*q), Of(*r), c))
                continue;
            if (inside[k + 1] && !last) {
                TReferencePoint *entry = NewPoint(c.x, c.y);
                entry->OnCut = true;
                cut.assign(1, entry);
                open = true;
                // Kept as a pointer, not an index, because the insertion at the exit shifts
                // positions. The ring stays unchanged until the exit is found.
                entryStart = q;
                last = true;
            } else if (!inside[k + 1] && last) {
                // A cut that leaves through its entry edge nearer the edge's start than it came in
                // is threaded the other way round; else the part outside it would run back over it.
                const P64 start = Of(*q), in = Of(*cut.front());
                const auto far = [&](const P64 &p) {
                    return Wide(p.x - start.x) * (p.x - start.x) + Wide(p.y - start.y) * (p.y - start.y);
                };
                // With the edge starting at (0,0), entry (7,0) and exit (3,0), the path is turned
                // to enter at (3,0) and leave at (7,0). The old entry is left out of the reversed
                // list because c takes over its position.
                if (q == entryStart && far(c) < far(in)) {
                    std::vector<TReferencePoint *> reversed;
                    TReferencePoint *entry = NewPoint(c.x, c.y);
                    entry->OnCut = true;
                    reversed.push_back(entry);
                    reversed.insert(reversed.end(), cut.rbegin(), cut.rend() - 1);
                    c = in;
                    cut = std::move(reversed);
                }
                TReferencePoint *exit = NewPoint(c.x, c.y);
                exit->OnCut = true;
                // One side goes along the cut to exit and jumps to r; the other reaches exit2
                // along the outline and jumps to the first point of the way back. The path holds
                // the cut, then exit, then the reversed copies, so that point has index cut.size()
                // + 1.
                exit->Link = r;
                TReferencePoint *exit2 = NewPoint(c.x, c.y);
                exit2->OnCut = true;
                ring.insert(ring.begin() + std::ptrdiff_t(i) + 1, exit2);
                std::vector<TReferencePoint *> path(cut);
                path.push_back(exit);
                for (auto it = cut.rbegin(); it != cut.rend(); ++it)
                    path.push_back(CopyPoint(**it, true));
                exit2->Link = path[cut.size() + 1];
                const size_t pos = size_t(std::find(ring.begin(), ring.end(), entryStart) - ring.begin());
                TReferencePoint *oldNext = ring[(pos + 1) % ring.size()];
                ring.insert(ring.begin() + std::ptrdiff_t(pos) + 1, path.begin(), path.end());
                // An earlier exit may continue at the point that used to follow the entry edge's
                // start. The new path now lies before that point, so such a link must lead to the
                // new entry, or the walk would miss the cut.
                for (TReferencePoint *p : ring)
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

bool TReferencePolygonSplitter::CollectPolygons(std::vector<std::vector<QPoint>> &out)
{
    const size_t n = FPolygonPoints.size();
    if (n == 0)
        return false;
    // The ring as a linked list over indices, so that closed walks leave it cheaply.
    std::unordered_map<const TReferencePoint *, size_t> index;
    index.reserve(n);
    for (size_t i = 0; i < n; ++i)
        index.emplace(FPolygonPoints[i], i);
    std::vector<size_t> next(n), prev(n);
    for (size_t i = 0; i < n; ++i) {
        next[i] = (i + 1) % n;
        prev[i] = (i + n - 1) % n;
    }
    std::vector<bool> removed(n, false);
    size_t remaining = n, head = 0;
    // Unlinks a point once; repeated calls do nothing. Moving head keeps it on a remaining point
    // as long as there is one.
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
    struct PairHash {
        size_t operator()(const std::pair<qint64, qint64> &p) const
        {
            // Plain XOR would give (3,7) and (7,3) the same hash; the multiplication breaks that
            // symmetry.
            return std::hash<qint64>()(p.first) ^ (std::hash<qint64>()(p.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    bool closedAny = false;
    while (remaining > 0) {
        const size_t start = head;
        std::vector<QPoint> list;
        std::vector<size_t> visited;
        std::unordered_set<std::pair<qint64, qint64>, PairHash> seen;
        size_t p = start;
        bool closed = false;
        const size_t bound = remaining;
        for (size_t steps = 0;; ++steps) {
            // Tested before the bound, because a walk through all remaining points returns to its
            // start exactly when steps equals bound. Running into a removed point or an unknown
            // link ends the walk unclosed.
            if (steps > 0 && p == start) {
                closed = true;
                break;
            }
            if (steps >= bound || removed[p])
                break;
            const TReferencePoint &point = *FPolygonPoints[p];
            // A position is output at most once per walk, so a cut that enters exactly at a vertex
            // does not double it.
            const bool fresh = seen.insert({point.X, point.Y}).second;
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
        // The visited points leave the ring whether or not the walk closed, so remaining shrinks
        // each round and the outer loop ends.
        for (size_t i : visited)
            remove(i);
        if (closed) {
            out.push_back(std::move(list));
            closedAny = true;
        }
    }
    return closedAny;
}

void TReferencePolygonSplitter::CheckCutter() const
{
    const size_t m = FCutPoints.size();
    if (m < 2)
        throw ESplitPolylineWrong();
    for (size_t i = 0; i + 1 < m; ++i) {
        const P64 a = Of(*FCutPoints[i]), b = Of(*FCutPoints[i + 1]);
        // A segment that turns straight back over the one before.
        if (i > 0) {
            const P64 z = Of(*FCutPoints[i - 1]);
            // Zero orientation alone would also refuse a straight continuation; the dot product
            // tells them apart. From (0,0) via (10,0), going on to (4,0) gives -60 and is refused,
            // while (15,0) gives 50 and passes.
            if (Orient(z, a, b) == 0 && (Wide(a.x - z.x) * (b.x - a.x) + Wide(a.y - z.y) * (b.y - a.y)) < 0)
                throw ESplitPolylineWrong();
        }
        // Starts two segments on, since neighbours share an end and would always meet. Touching
        // counts as meeting here.
        for (size_t j = i + 2; j + 1 < m; ++j) {
            P64 c;
            if (SegmentCrossing(a, b, Of(*FCutPoints[j]), Of(*FCutPoints[j + 1]), c))
                throw ESplitPolylineWrong();
        }
    }
}

void TReferencePolygonSplitter::Run()
{
    // Checked first, while the cutter is as given: BuildCutLine may move its ends, and an
    // exception here leaves the ring untouched.
    CheckCutter();
    BuildCutLine();
    InsertCutPaths();
}

bool ReferenceSplitPolygonByPolyline(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter,
                            const QPoint &polygonPosition, const QPoint &cutterPosition,
                            std::vector<std::vector<QPoint>> &out)
{
    TReferencePolygonSplitter splitter(polygon, cutter, polygonPosition, cutterPosition);
    // Too few distinct neighbours give false before the cutter is checked, so a bad cutter raises
    // nothing in that case. The parts are appended to out, which is not cleared.
    if (splitter.PolygonPoints().size() < 3)
        return false;
    splitter.Run();
    return splitter.CollectPolygons(out);
}

} // namespace reference_cut
