#pragma once
// The table of an item's additional fittings, as the valve and the fitting catalogue windows
// show it.
#include <functional>

class TCatDztOrFittItem0;
class TDBTabData;

// Rows of the table are the additional fittings of the item Item answers (no rows without an item
// or a list); a row is inserted (a new entry owned by the item, at the row or at an end) or deleted
// (within the rows) only while Editing answers true.
void BindAddFittItemsTable(TDBTabData *table, std::function<TCatDztOrFittItem0 *()> item,
                           std::function<bool()> editing);
