#pragma once
// What pipe runs ask of the drawings above them: the drawn length of a run, where its ends lie,
// how far apart two drawn items are. Without an installed implementation no run is drawn (the
// drawn length is undefined, no ends, no distance).
#include <QPointF>

#include <vector>

class TDatProjectGraphItem;

class TPipeRunDrawing {
public:
    virtual ~TPipeRunDrawing();
    // Length of the item's drawing object in cm; the undefined real when it is not drawn.
    virtual double DrawnLengthCm(const TDatProjectGraphItem *item) const = 0;
    // The end points of the item's drawing object and whether it lies on a floor plan; false
    // when it has none.
    virtual bool DrawnEnds(const TDatProjectGraphItem *item, QPointF &end1, QPointF &end2, bool &onPlan) const;
    // Distance between the drawing objects of two items lying on one drawing; negative when they
    // are not drawn on one drawing.
    virtual double DrawnDistance(const TDatProjectGraphItem *a, const TDatProjectGraphItem *b) const;
    // Whether an end of the run's drawing object lies on the item's drawing object (on one
    // drawing); false by default.
    virtual bool DrawnEndOn(const TDatProjectGraphItem *run, const TDatProjectGraphItem *item) const;
    // The items drawn on the project's drawings, each once, in the drawings' order (the riser
    // diagram, then the storeys' plans) and their objects' order; none by default.
    virtual std::vector<TDatProjectGraphItem *> DrawnItems() const;
};

// The installed implementation; none while nothing is installed.
TPipeRunDrawing *PipeRunDrawing();
// Installs one (not owned; none removes it) and answers the previous one.
TPipeRunDrawing *SetPipeRunDrawing(TPipeRunDrawing *drawing);

// Installs an implementation for its lifetime and puts the previous one back on every exit.
class TPipeRunDrawingScope {
public:
    explicit TPipeRunDrawingScope(TPipeRunDrawing *drawing)
        : FPrevious(SetPipeRunDrawing(drawing))
    {
    }
    ~TPipeRunDrawingScope() { SetPipeRunDrawing(FPrevious); }
    TPipeRunDrawingScope(const TPipeRunDrawingScope &) = delete;
    TPipeRunDrawingScope &operator=(const TPipeRunDrawingScope &) = delete;

private:
    TPipeRunDrawing *FPrevious;
};
