/*
 * Holds one shared catalogue pointer, null until set; the setter overwrites it and frees nothing.
 */
#include "rooms/radiators/SettingsCatalogueSeam.h"

namespace {
TSettingsCatalogues *GCatalogues = nullptr;
}

TSettingsCatalogues::~TSettingsCatalogues() = default;

TSettingsCatalogues *SettingsCatalogues() { return GCatalogues; }

void SetSettingsCatalogues(TSettingsCatalogues *catalogues) { GCatalogues = catalogues; }
