#pragma once
// The extended selection and view windows of a catalogue module's Cat and IndCat, read again
// from their settings sections; missing values give the one given.
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/settings/SettingsStore.h"

#include <utility>

inline void LoadExtendedWindowSettings(const TDM_CustomDatCat &module, bool byDefault)
{
    for (const auto &[cat, section] :
         {std::pair<TCustomCat *, QString>{module.Cat(), module.CatSettingsSection()},
          std::pair<TCustomCat *, QString>{module.IndCat(), module.IndCatSettingsSection()}}) {
        cat->SetSelectEx(ReadSettingBool(section, QStringLiteral("SelectEx"), skUserVersion, byDefault));
        cat->SetViewEx(ReadSettingBool(section, QStringLiteral("ViewEx"), skUserVersion, byDefault));
    }
}
