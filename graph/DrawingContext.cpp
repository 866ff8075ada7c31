/*
 * Builds the single shared drawing context on the first call.
 */
#include "graph/DrawingContext.h"

TDrawingContext &DrawingContext()
{
    static TDrawingContext context;
    return context;
}
