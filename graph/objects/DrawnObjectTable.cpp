/*
 * Holds one table pointer, null at start, handed out by reference so that callers can replace it.
 */
#include "graph/objects/DrawnObjectTable.h"

TDrawnObjectTable::~TDrawnObjectTable() = default;

TDrawnObjectTable *&OpenDrawnObjectTable()
{
    static TDrawnObjectTable *table = nullptr;
    return table;
}
