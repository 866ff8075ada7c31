/*
 * Connects the catalogue modules with their windows by placing callbacks in the module classes,
 * which keeps the modules free of calls into the window code. For the pump, valve and fitting
 * modules the same installer is also run at once on a module that exists already.
 */
#include "valves/gui/ValvesGuiRegistration.h"

#include "pipes/CatPipesModule.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatPumpModulesModule.h"
#include "valves/modules/CatFittModule.h"
#include "valves/gui/CatDztItemForm.h"
#include "valves/gui/CatFittItemForm.h"
#include "valves/gui/CatMatItemForm.h"
#include "valves/gui/CatPumpModuleItemForm.h"

void RegisterValvesWindows()
{
    // Material items of the pipe catalogue get the material window.
    TDM_CatPipes::MaterialFormMaker() = [](TCustomCat *cat, TQXDBRecord *record, QObject *owner) {
        return MatItemForm(cat, record, owner);
    };
    // The accessor gives null while there is no module; then just the stored installer remains,
    // for a module made later.
    TDM_CatPumpModules::FormsInstaller() = [](TDM_CatPumpModules &module) { InstallPumpModuleForms(module); };
    if (TDM_CatPumpModules *modules = DM_CatPumpModules())
        InstallPumpModuleForms(*modules);
    TDM_CatDzt::FormsInstaller() = [](TDM_CatDzt &module) { InstallDztForms(module); };
    if (TDM_CatDzt *valves = DM_CatDzt())
        InstallDztForms(*valves);
    TDM_CatFitt::FormsInstaller() = [](TDM_CatFitt &module) { InstallFittForms(module); };
    if (TDM_CatFitt *fittings = DM_CatFitt())
        InstallFittForms(*fittings);
}
