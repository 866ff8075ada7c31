#include "app/gui/WindowsStartup.h"

#include "catalogue/gui/CatalogueGuiRegistration.h"
#include "controls/gui/ControlsGuiRegistration.h"
#include "lib/gui/LibGuiRegistration.h"
#include "records/gui/RecordsGuiRegistration.h"

void InitProgramWindows()
{
    RegisterLibWindows();
    RegisterRecordsWindows();
    RegisterControlsWindows();
    RegisterCatalogueWindows();
}
