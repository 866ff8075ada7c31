#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/ControlCatalogueServices.h"
#include "controls/gui/ControlWindows.h"
#include "graph/PlainDrawingServices.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/QXDBRecord.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterCatalogueClasses();
}

void InitProgram()
{
    RegisterAllClasses();
    InitRecordsUnit();
    InstallGraphServices();
    InstallControlCatalogueServices();
    InstallControlWindows();
    SetupProgramEnvironment();
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
