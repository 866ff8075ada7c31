/*
 * Connects a table to the additional fittings of whichever item the given function answers at that
 * moment. The handlers ask again on each call instead of keeping the list, so the table follows a
 * change of item without a new binding.
 */
#include "valves/AddFittItemsTable.h"

#include "lib/collections/ObjectCollection.h"
#include "tables/DBTabData.h"
#include "valves/items/AddFittItem.h"
#include "valves/items/CatDztOrFittItem0.h"

#include <algorithm>

void BindAddFittItemsTable(TDBTabData *table, std::function<TCatDztOrFittItem0 *()> item,
                           std::function<bool()> editing)
{
    const auto list = [item]() -> TObjectCollection * {
        const TCatDztOrFittItem0 *owner = item();
        return owner ? owner->GetAddFittItems() : nullptr;
    };
    table->OnGetCount = [list](QObject *, qint32 &count) { count = list() ? list()->Count() : 0; };
    table->OnGetRecordLinkedObject = [list](QObject *, qint32 row, TStreamableObject *&object) {
        TObjectCollection *fittings = list();
        object = fittings && row >= 0 && row < fittings->Count() ? fittings->At(row) : nullptr;
    };
    // The result goes back through isOk; outside editing or without a list nothing is created.
    table->OnInsRow = [item, list, editing](QObject *, qint32 row, bool &isOk) {
        TObjectCollection *fittings = list();
        isOk = editing() && fittings;
        if (!isOk)
            return;
        auto *added = new TAddFittItem();
        added->SetOwnerItem(item());
        // Clamping turns a row outside the list into an end: with three fittings, row 7 inserts at
        // 3 and row -1 at 0.
        fittings->InsertAt(std::clamp(row, 0, fittings->Count()), added);
    };
    table->OnDelRow = [list, editing](QObject *, qint32 row, bool &isOk) {
        TObjectCollection *fittings = list();
        isOk = editing() && fittings && row >= 0 && row < fittings->Count();
        if (isOk)
            fittings->FreeAt(row);
    };
}
