#pragma once
// Heat-conducting plates for the tests of the plate catalogue and its window.
#include "underfloor/constructions/CatUFPlateItem.h"

#include <QString>
#include <memory>

// An aluminium plate (sWL 0.5 mm, λWL 200) with three sizes: two alike for pipes of 16 mm
// (order number order16) and one for pipes of 20 mm (order20).
std::unique_ptr<TCatUFPlateItem> AluminiumPlate(const QString &symbol, const QString &description, const char *order16,
                                                const char *order20);
