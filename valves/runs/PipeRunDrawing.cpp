/*
 * Holds the one pointer through which pipe runs reach the drawings, and supplies "nothing drawn"
 * answers for the queries an implementation need not override.
 */
#include "valves/runs/PipeRunDrawing.h"

namespace {
// Returns a reference, so the setter can assign through it; null until the first install.
TPipeRunDrawing *&Installed()
{
    static TPipeRunDrawing *drawing = nullptr;
    return drawing;
}
} // namespace

TPipeRunDrawing::~TPipeRunDrawing() = default;

bool TPipeRunDrawing::DrawnEnds(const TDatProjectGraphItem *, QPointF &, QPointF &, bool &) const { return false; }

// Negative, since 0 would be a real distance.
double TPipeRunDrawing::DrawnDistance(const TDatProjectGraphItem *, const TDatProjectGraphItem *) const { return -1; }

bool TPipeRunDrawing::DrawnEndOn(const TDatProjectGraphItem *, const TDatProjectGraphItem *) const { return false; }

std::vector<TDatProjectGraphItem *> TPipeRunDrawing::DrawnItems() const { return {}; }

TPipeRunDrawing *PipeRunDrawing() { return Installed(); }

TPipeRunDrawing *SetPipeRunDrawing(TPipeRunDrawing *drawing)
{
    // Must be read before the assignment overwrites it; nested scopes restore from this value.
    TPipeRunDrawing *previous = Installed();
    Installed() = drawing;
    return previous;
}
