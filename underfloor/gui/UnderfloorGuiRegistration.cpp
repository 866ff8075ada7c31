#include "underfloor/gui/UnderfloorGuiRegistration.h"

#include "underfloor/DMCatAutomationSystems.h"
#include "underfloor/DMCatAutomationSystemsElements.h"
#include "underfloor/gui/CatAutomationSystemsElementsItemForms.h"
#include "underfloor/gui/CatAutomationSystemsItemForm.h"

void RegisterUnderfloorWindows()
{
    TDM_CatAutomationSystemsElements::FormsInstaller() = [](TDM_CatAutomationSystemsElements &module) {
        InstallAutomationElementForms(module);
    };
    TDM_CatAutomationSystems::FormsInstaller() = [](TDM_CatAutomationSystems &module) {
        InstallAutomationSystemForms(module);
    };
    if (TDM_CatAutomationSystemsElements *elements = DM_CatAutomationSystemsElements())
        InstallAutomationElementForms(*elements);
    if (TDM_CatAutomationSystems *systems = DM_CatAutomationSystems())
        InstallAutomationSystemForms(*systems);
}
