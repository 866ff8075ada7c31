/*
 * Builds the one shared context on first use and returns it.
 */
#include "graph/geometry/DrawingContext.h"

TDrawingContext &DrawingContext()
{
    static TDrawingContext context;
    return context;
}
