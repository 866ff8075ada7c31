/*
 * Sets the installer hook of both module classes for modules made later, then installs straight
 * away where a module already exists, so the call works before or after the modules are made.
 */
#include "pipes/gui/PipesGuiRegistration.h"

#include "pipes/CatPipesModule.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/gui/CatPipeItemForm.h"
#include "pipes/gui/CatPumpItemForm.h"

void RegisterPipesWindows()
{
    TDM_CatPipes::FormsInstaller() = [](TDM_CatPipes &module) { InstallPipeForms(module); };
    if (TDM_CatPipes *pipes = DM_CatPipes())
        InstallPipeForms(*pipes);
    TDM_CatPumps::FormsInstaller() = [](TDM_CatPumps &module) { InstallPumpForms(module); };
    if (TDM_CatPumps *pumps = DM_CatPumps())
        InstallPumpForms(*pumps);
}
