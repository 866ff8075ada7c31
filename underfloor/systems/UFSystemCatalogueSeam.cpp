/*
 * Holds the one catalogue pointer, which it never deletes, and looks systems up by trimmed symbol,
 * answering null while no catalogue is installed.
 */
#include "underfloor/systems/UFSystemCatalogueSeam.h"

namespace {
TUFSystemCatalogue *GCatalogue = nullptr;
}

TUFSystemCatalogue::~TUFSystemCatalogue() = default;

TUFSystemCatalogue *UFSystemCatalogue() { return GCatalogue; }

void SetUFSystemCatalogue(TUFSystemCatalogue *catalogue) { GCatalogue = catalogue; }

TCatUFSystemItem *FindUFSystem(const QString &displaySymbol)
{
    const QString symbol = displaySymbol.trimmed();
    return GCatalogue && !symbol.isEmpty() ? GCatalogue->FindSystem(symbol) : nullptr;
}
