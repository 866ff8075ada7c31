/*
 * Keeps one program-wide pointer to the installed services; the setter hands back the previous
 * pointer so that it can be restored.
 */
#include "valves/placed/PlacedValveServices.h"

namespace {
TPlacedValveServices *GServices = nullptr;
}

TPlacedValveServices::~TPlacedValveServices() = default;

TPlacedValveServices *PlacedValveServices() { return GServices; }

TPlacedValveServices *SetPlacedValveServices(TPlacedValveServices *services)
{
    TPlacedValveServices *previous = GServices;
    GServices = services;
    return previous;
}
