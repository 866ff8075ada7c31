/*
 * Holds the process-wide unit table pointer, which is not owned here and starts out null.
 */
#include "valves/fittings/FittingUnitsSeam.h"

namespace {
TFittingUnits *GUnits = nullptr;
}

TFittingUnits::~TFittingUnits() = default;

TFittingUnits *FittingUnits() { return GUnits; }

TFittingUnits *SetFittingUnits(TFittingUnits *units)
{
    TFittingUnits *previous = GUnits;
    GUnits = units;
    return previous;
}
