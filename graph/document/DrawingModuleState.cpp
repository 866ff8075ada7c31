/*
 * Keeps one unowned pointer, so whoever registers must reset it before dying.
 */
#include "graph/document/DrawingModuleState.h"

namespace {
TDrawingModuleState *GState = nullptr;
} // namespace

TDrawingModuleState *DrawingModuleState() { return GState; }

void SetDrawingModuleState(TDrawingModuleState *state) { GState = state; }
