/*
 * Keeps one pointer to the installed material lists, without owning them; SetMaterialLists returns
 * the previous pointer so it can be restored.
 */
#include "valves/MaterialListsSeam.h"

namespace {
TMaterialLists *&Installed()
{
    static TMaterialLists *lists = nullptr;
    return lists;
}
} // namespace

TMaterialLists::~TMaterialLists() = default;

TMaterialLists *MaterialLists() { return Installed(); }

TMaterialLists *SetMaterialLists(TMaterialLists *lists)
{
    TMaterialLists *previous = Installed();
    Installed() = lists;
    return previous;
}
