#pragma once
// Cutting a polygon along a polyline. The cutting polyline is first refined into a cut line that
// marks, between every two crossings with the outline, whether that stretch runs inside (a midpoint
// marker); every stretch that runs inside is then threaded into the ring of the polygon's points
// twice, once each way, with jump links at its exits; walking the ring along the links gives one
// closed point list per resulting polygon, the first starting at the polygon's vertex 0.
//
// Points are integers relative to the polygon's position; crossings and collinearity are exact
// (128-bit products), crossing points are rounded. The searches for crossings, the inside test and
// the cutter check look segments up by their boxes (an R-tree once a search repeats): a cut costs
// O((n + m) log n) for n vertices and m cutter points, plus the edges each inside test's ray meets
// and O(n) for each cut path threaded into the ring.
#include "lib/messages/Exceptions.h"

#include <QPoint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

// The cutting polyline does not cross the polygon.
class ESplitPolylineOut : public Exception {
public:
    using Exception::Exception;
};

// The cutting polyline is invalid (see TPolygonSplitter::CheckCutter).
class ESplitPolylineWrong : public Exception {
public:
    using Exception::Exception;
};

struct TOrderedPointObject {
    qint64 X = 0;
    qint64 Y = 0;
    // The point the walk continues with; none means the next point of the ring.
    TOrderedPointObject *Link = nullptr;
    // On a cut path: entry, exit or inner point of a cut.
    bool OnCut = false;
    // A marker between two crossings of the cut line: it tells inside or outside, never output.
    bool IsMidpoint = false;
};

class TSplitterSegmentIndex;

class TPolygonSplitter {
public:
    // Relative polygon vertices; cutter vertices are taken into the polygon's frame.
    TPolygonSplitter(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter, const QPoint &polygonPosition,
                     const QPoint &cutterPosition);
    ~TPolygonSplitter();
    TPolygonSplitter(const TPolygonSplitter &) = delete;
    TPolygonSplitter &operator=(const TPolygonSplitter &) = delete;

    // CheckCutter, BuildCutLine, then InsertCutPaths.
    void Run();
    // Raises ESplitPolylineWrong for fewer than two distinct points, a segment turning straight back
    // over the one before, or two segments that meet other than at their shared end.
    void CheckCutter() const;
    // Raises ESplitPolylineOut when no crossing produced a marker.
    void BuildCutLine();
    void InsertCutPaths();
    // One list per closed walk; a walk that does not come back within as many steps as the ring
    // has points fails and gives nothing. True when some walk closed.
    bool CollectPolygons(std::vector<std::vector<QPoint>> &out);

    // Inside by the even-odd rule and more than half a unit off every edge.
    bool IsStrictlyInsidePolygon(qint64 x, qint64 y) const;
    const std::vector<TOrderedPointObject *> &CutLine() const { return FCutLine; }
    const std::vector<TOrderedPointObject *> &PolygonPoints() const { return FPolygonPoints; }

private:
    TOrderedPointObject *NewPoint(qint64 x, qint64 y);
    TOrderedPointObject *CopyPoint(const TOrderedPointObject &p, bool onCut);
    // Moves the end point out along the ray from its neighbour to the outline beyond it; false when
    // the ray meets no edge.
    bool ExtendToOutline(TOrderedPointObject &end, const TOrderedPointObject &neighbour) const;
    void AddSegmentCrossings(const TOrderedPointObject &a, const TOrderedPointObject &b);
    bool CutLineHolds(qint64 x, qint64 y) const;
    void AppendToCutLine(TOrderedPointObject *p);

    // Points keep their addresses while the store grows.
    std::deque<TOrderedPointObject> FStore;
    std::vector<TOrderedPointObject *> FPolygonPoints;
    std::vector<TOrderedPointObject *> FCutPoints;
    std::vector<TOrderedPointObject *> FCutLine;
    std::vector<QPoint> FVertices;
    struct TPairHash {
        size_t operator()(const std::pair<qint64, qint64> &p) const
        {
            return std::hash<qint64>()(p.first) ^ (std::hash<qint64>()(p.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_set<std::pair<qint64, qint64>, TPairHash> FCutLineSet;
    // The edges of the polygon as given (for the inside test) and of the ring before the cuts.
    std::unique_ptr<TSplitterSegmentIndex> FVertexIndex;
    std::unique_ptr<TSplitterSegmentIndex> FRingIndex;
};

// The point lists of the parts (relative to the polygon's position); true when at least one part
// was closed. Raises ESplitPolylineOut or ESplitPolylineWrong.
bool SplitPolygonByPolyline(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter,
                            const QPoint &polygonPosition, const QPoint &cutterPosition,
                            std::vector<std::vector<QPoint>> &out);
