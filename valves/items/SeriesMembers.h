#pragma once
// The member rows of a valve or fitting series: the series rows of the catalogue, each linked to
// a valve or fitting item.
#include "catalogue/items/SeriesRows.h"

class TCatDztOrFittItem0;

class TSeriesMembers : public TSeriesRows {
public:
    // The collection itself (count, load, store, compact, ...).
    TObjectCollection *operator->() const { return &Collection(); }
    TObjectCollection &Rows() const { return Collection(); }

    // The valve or fitting item the row at the index is linked to; none when it is not linked.
    TCatDztOrFittItem0 *Item(int index) const;
};
