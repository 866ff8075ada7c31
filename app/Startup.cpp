#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "catalogue/CatalogueRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "pipes/PipesRegistration.h"
#include "records/QXDBRecord.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
}

void InitProgram()
{
    RegisterAllClasses();
    InitRecordsUnit();
    SetupProgramEnvironment();
    InstallProjectShellHooks(nullptr);
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
