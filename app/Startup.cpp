#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "app/gui/ProgressWindow.h"
#include "catalogue/CatalogueRegistration.h"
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
    SetupProgramEnvironment();
    InstallShellVisualServices();
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
