/*
 * Holds the one shared pointer to the installed settings catalogues, null until set and not freed
 * here.
 */
#include "underfloor/coils/UFSettingsCatalogueSeam.h"

namespace {
TUFSettingsCatalogues *GCatalogues = nullptr;
}

TUFSettingsCatalogues::~TUFSettingsCatalogues() = default;

TUFSettingsCatalogues *UFSettingsCatalogues() { return GCatalogues; }

void SetUFSettingsCatalogues(TUFSettingsCatalogues *catalogues) { GCatalogues = catalogues; }
