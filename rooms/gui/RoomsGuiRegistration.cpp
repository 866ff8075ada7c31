#include "rooms/gui/RoomsGuiRegistration.h"

#include "rooms/CatRadiatorFamilies.h"
#include "rooms/gui/CatFamiliesItemForm.h"

void RegisterRoomsWindows()
{
    TDM_CatRadiatorFamilies::FormsInstaller() = [](TDM_CatRadiatorFamilies &module) { InstallFamilyForms(module); };
    if (TDM_CatRadiatorFamilies *families = DM_CatRadiatorFamilies())
        InstallFamilyForms(*families);
}
