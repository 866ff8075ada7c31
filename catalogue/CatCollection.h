#pragma once
// The sorted, owning collection of a catalogue's items.
#include "lib/SortedCollection.h"

class TCatCollection : public TCompareObjectSortedCollection {
    ZRG_STREAMABLE()
public:
    using TCompareObjectSortedCollection::TCompareObjectSortedCollection;
    // By the compare object when one is set; else the display symbols in the user's locale, case
    // counting.
    qint32 Compare(const void *key1, const void *key2) const override;
    // Clears the collection's changed mark.
    void ResetChanged() { ClearChangedFlag(); }
};
