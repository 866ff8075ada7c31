#include "valves/gui/ValvesGuiRegistration.h"

#include "valves/CatPumpModulesModule.h"
#include "valves/gui/CatPumpModuleItemForm.h"

void RegisterValvesWindows()
{
    TDM_CatPumpModules::FormsInstaller() = [](TDM_CatPumpModules &module) { InstallPumpModuleForms(module); };
    if (TDM_CatPumpModules *modules = DM_CatPumpModules())
        InstallPumpModuleForms(*modules);
}
