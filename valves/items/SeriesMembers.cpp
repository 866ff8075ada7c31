/*
 * Narrows a series row's linked item to a valve or fitting.
 */
#include "valves/items/SeriesMembers.h"

#include "valves/items/CatDztOrFittItem0.h"

TCatDztOrFittItem0 *TSeriesMembers::Item(int index) const { return LinkedAs<TCatDztOrFittItem0>(index); }
