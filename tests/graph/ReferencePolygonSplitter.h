#pragma once
// The polygon cut as it was before its searches went through an index: every crossing, inside test
// and cutter check scans all segments. The tests compare the program's cut with it.
#include "graph/geometry/PolygonSplitter.h"

#include <QPoint>
#include <memory>
#include <vector>

namespace reference_cut {

struct TReferencePoint {
    qint64 X = 0;
    qint64 Y = 0;
    // The point the walk continues with; none means the next point of the ring.
    TReferencePoint *Link = nullptr;
    // On a cut path: entry, exit or inner point of a cut.
    bool OnCut = false;
    // A marker between two crossings of the cut line: it tells inside or outside, never output.
    bool IsMidpoint = false;
};

class TReferencePolygonSplitter {
public:
    // Relative polygon vertices; cutter vertices are taken into the polygon's frame.
    TReferencePolygonSplitter(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter, const QPoint &polygonPosition,
                     const QPoint &cutterPosition);
    TReferencePolygonSplitter(const TReferencePolygonSplitter &) = delete;
    TReferencePolygonSplitter &operator=(const TReferencePolygonSplitter &) = delete;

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
    const std::vector<TReferencePoint *> &CutLine() const { return FCutLine; }
    const std::vector<TReferencePoint *> &PolygonPoints() const { return FPolygonPoints; }

private:
    TReferencePoint *NewPoint(qint64 x, qint64 y);
    TReferencePoint *CopyPoint(const TReferencePoint &p, bool onCut);
    // Moves the end point out along the ray from its neighbour to the outline beyond it; false when
    // the ray meets no edge.
    bool ExtendToOutline(TReferencePoint &end, const TReferencePoint &neighbour) const;
    void AddSegmentCrossings(const TReferencePoint &a, const TReferencePoint &b);
    bool CutLineHolds(qint64 x, qint64 y) const;

    std::vector<std::unique_ptr<TReferencePoint>> FStore;
    std::vector<TReferencePoint *> FPolygonPoints;
    std::vector<TReferencePoint *> FCutPoints;
    std::vector<TReferencePoint *> FCutLine;
    std::vector<QPoint> FVertices;
};

// The point lists of the parts (relative to the polygon's position); true when at least one part
// was closed. Raises ESplitPolylineOut or ESplitPolylineWrong.
bool ReferenceSplitPolygonByPolyline(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter,
                            const QPoint &polygonPosition, const QPoint &cutterPosition,
                            std::vector<std::vector<QPoint>> &out);

} // namespace reference_cut
