#include "valves/runs/MaterialListsSeam.h"

namespace {
TMaterialLists *&Installed()
{
    static TMaterialLists *lists = nullptr;
    return lists;
}
} // namespace

TMaterialLists::~TMaterialLists() = default;

void TMaterialLists::AddInstItem(TMaterialSetKind, const QString &, const QString &, TCustomDatInstItem *) {}

TMaterialLists *MaterialLists() { return Installed(); }

TMaterialLists *SetMaterialLists(TMaterialLists *lists)
{
    TMaterialLists *previous = Installed();
    Installed() = lists;
    return previous;
}
