/*
 * Connects the underfloor catalogue modules with their item windows in two passes. The first
 * stores an installer for each module type, meant for modules created later; the second runs the
 * same install functions at once on modules that already exist. Together they make the result
 * independent of whether the modules or the windows are set up first.
 */
#include "underfloor/gui/UnderfloorGuiRegistration.h"

#include "underfloor/automation/DMCatAutomationSystems.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/materials/DMCatBCMatLam.h"
#include "underfloor/materials/DMCatBCMatR.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/gui/CatAutomationSystemsElementsItemForms.h"
#include "underfloor/gui/CatAutomationSystemsItemForm.h"
#include "underfloor/gui/CatBCMatItemForms.h"
#include "underfloor/gui/CatUFRadiatorItemForm.h"
#include "underfloor/gui/CatUFSystemItemForm.h"
#include "underfloor/gui/NewCatUFSystemElementItemForm.h"
#include "underfloor/systems/DMCatUFSystems.h"

void RegisterUnderfloorWindows()
{
    TDM_CatAutomationSystemsElements::FormsInstaller() = [](TDM_CatAutomationSystemsElements &module) {
        InstallAutomationElementForms(module);
    };
    TDM_CatAutomationSystems::FormsInstaller() = [](TDM_CatAutomationSystems &module) {
        InstallAutomationSystemForms(module);
    };
    TDM_CatUFSystemElements::FormsInstaller() = [](TDM_CatUFSystemElements &module) {
        InstallUFSystemElementForms(module);
    };
    TDM_CatUFSystems::FormsInstaller() = [](TDM_CatUFSystems &module) { InstallUFSystemForms(module); };
    TDM_CatUFRadiators::FormsInstaller() = [](TDM_CatUFRadiators &module) { InstallUFRadiatorItemForms(module); };
    // This one installer takes the TDM_CustomCatBCMat type, while the materials and layers modules
    // are fetched separately below.
    TDM_CustomCatBCMat::FormsInstaller() = [](TDM_CustomCatBCMat &module) { InstallBCMatForms(module); };
    // From here on an accessor may return null when its module does not exist; the module is then
    // skipped and left to the installer stored above. A new catalogue needs an entry in both
    // passes.
    if (TDM_CatBCMatLam *materials = DM_CatBCMatLam())
        InstallBCMatForms(*materials);
    if (TDM_CatBCMatR *layers = DM_CatBCMatR())
        InstallBCMatForms(*layers);
    if (TDM_CatUFSystemElements *elements = DM_CatUFSystemElements())
        InstallUFSystemElementForms(*elements);
    if (TDM_CatAutomationSystemsElements *elements = DM_CatAutomationSystemsElements())
        InstallAutomationElementForms(*elements);
    if (TDM_CatAutomationSystems *systems = DM_CatAutomationSystems())
        InstallAutomationSystemForms(*systems);
    if (TDM_CatUFSystems *systems = DM_CatUFSystems())
        InstallUFSystemForms(*systems);
    if (TDM_CatUFRadiators *constructions = DM_CatUFRadiators())
        InstallUFRadiatorItemForms(*constructions);
}
