/*
 * Hooks the station item forms into the weather-station module, at once if that module already
 * exists.
 */
#include "project/gui/ProjectGuiRegistration.h"

#include "project/climate/CatStMeteoNew.h"
#include "project/gui/CatStMeteoWindows.h"

void RegisterProjectWindows()
{
    TDM_CatStMeteoNew::FormsInstaller() = [](TDM_CatStMeteoNew &module) { InstallStationItemForms(module); };
    if (TDM_CatStMeteoNew *stations = DM_CatStMeteoNew())
        InstallStationItemForms(*stations);
}
