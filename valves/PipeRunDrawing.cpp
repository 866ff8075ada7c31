/*
 * Keeps one process-wide drawing pointer, null until one is set; setting hands back the previous
 * pointer so the caller can restore it.
 */
#include "valves/PipeRunDrawing.h"

namespace {
TPipeRunDrawing *&Installed()
{
    static TPipeRunDrawing *drawing = nullptr;
    return drawing;
}
} // namespace

TPipeRunDrawing::~TPipeRunDrawing() = default;

TPipeRunDrawing *PipeRunDrawing() { return Installed(); }

TPipeRunDrawing *SetPipeRunDrawing(TPipeRunDrawing *drawing)
{
    TPipeRunDrawing *previous = Installed();
    Installed() = drawing;
    return previous;
}
