#include "app/gui/WindowsStartup.h"

#include "app/gui/ProgressWindow.h"
#include "catalogue/gui/CatalogueGuiRegistration.h"
#include "controls/gui/ControlsGuiRegistration.h"
#include "lib/gui/LibGuiRegistration.h"
#include "records/gui/RecordsGuiRegistration.h"
#include "tables/gui/TablesGuiRegistration.h"

void InitProgramWindows()
{
    RegisterLibWindows();
    RegisterRecordsWindows();
    RegisterControlsWindows();
    RegisterTablesWindows();
    RegisterCatalogueWindows();
    InstallShellProgressServices();
}
