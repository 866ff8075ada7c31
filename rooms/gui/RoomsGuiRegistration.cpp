/*
 * Hooks the window code into the rooms modules and the design window. For the families, catalogue
 * radiators and project radiators it sets an installer callback and then serves the module that
 * already exists, so the order of creation and registration does not matter. The design window
 * gets its services as callbacks.
 */
#include "rooms/gui/RoomsGuiRegistration.h"

#include "project/DesignWindowSeam.h"
#include "rooms/DesignWindowSettingsSteps.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "rooms/gui/DatRadiatorsParamsForm.h"
#include "rooms/gui/DatRoomItemForm.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/gui/CatFamiliesItemForm.h"
#include "rooms/gui/CatRadiatorItemForms.h"
#include "rooms/gui/RadiatorModuleWindows.h"

void RegisterRoomsWindows()
{
    TDM_CatRadiatorFamilies::FormsInstaller() = [](TDM_CatRadiatorFamilies &module) { InstallFamilyForms(module); };
    if (TDM_CatRadiatorFamilies *families = DM_CatRadiatorFamilies())
        InstallFamilyForms(*families);
    TDM_CatRadiators::FormsInstaller() = [](TDM_CatRadiators &module) { InstallRadiatorForms(module); };
    if (TDM_CatRadiators *radiators = DM_CatRadiators())
        InstallRadiatorForms(*radiators);
    TDM_CustomDatRadiators::WindowsInstaller() = [](TDM_CustomDatRadiators &module) {
        InstallRadiatorModuleWindows(module);
    };
    if (TDM_DatRadiators *radiators = DM_DatRadiators())
        InstallRadiatorModuleWindows(*radiators);
    // Done apart from the radiators module, so the settings get their pull-down even when only
    // they exist.
    if (TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon())
        InstallRadiatorSettingsWindows(*settings);
    // The design window calculates through the rooms module and shows its item pages.
    DesignWindowServices().CalculateProject = [] {
        // The module is looked up at each call, not at registration; without one the call does
        // nothing.
        if (TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG())
            rooms->CalculateProject();
    };
    DesignWindowServices().InstallRoomItemPages = [] {
        if (TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG())
            InstallRoomItemForms(*rooms);
    };
    // Each call makes a new window under the given parent.
    DesignWindowServices().CreateSettingsWindow = [](QWidget *parent) -> QWidget * {
        return new TF_DatRadiatorsParams(parent);
    };
    InstallDesignWindowSettingsSteps();
}
