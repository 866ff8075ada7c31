/*
 * Keeps one shared pointer to the drawing services, null until set; setting it answers the old
 * pointer so that a caller can restore it.
 */
#include "valves/modules/ValveDrawingServices.h"

namespace {
TValveDrawingServices *&Installed()
{
    static TValveDrawingServices *services = nullptr;
    return services;
}
} // namespace

TValveDrawingServices::~TValveDrawingServices() = default;

TValveDrawingServices *ValveDrawingServices() { return Installed(); }

TValveDrawingServices *SetValveDrawingServices(TValveDrawingServices *services)
{
    TValveDrawingServices *previous = Installed();
    Installed() = services;
    return previous;
}
