#pragma once
// The project's drawings as pipe runs see them (valves' PipeRunDrawing seam): a run's drawn length
// is the length of the line through the vertices of its first drawing object (cm), its ends that
// line's first and last vertex, the distance of two items the distance of their objects' positions
// on one drawing; the drawn items are those linked to the objects of the riser diagram and of the
// storeys' plans.
#include "valves/runs/PipeRunDrawing.h"

class TProjectDrawnRuns : public TPipeRunDrawing {
public:
    // Undefined for an item without a first object or one of fewer than two vertices.
    double DrawnLengthCm(const TDatProjectGraphItem *item) const override;
    bool DrawnEnds(const TDatProjectGraphItem *item, QPointF &end1, QPointF &end2, bool &onPlan) const override;
    double DrawnDistance(const TDatProjectGraphItem *a, const TDatProjectGraphItem *b) const override;
    bool DrawnEndOn(const TDatProjectGraphItem *run, const TDatProjectGraphItem *item) const override;
    // The riser diagram's items, then those of the storeys' plans in the storeys' order; plans not
    // made yet are not made.
    std::vector<TDatProjectGraphItem *> DrawnItems() const override;
};

// Installs one implementation for the program's run.
void InstallProjectDrawnRuns();
