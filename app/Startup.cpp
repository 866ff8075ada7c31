#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "catalogue/CatalogueRegistration.h"
#include "graph/GraphRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"
#include "pipes/PipesRegistration.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    RegisterGraphClasses();
}

void InitProgram()
{
    RegisterAllClasses();
    SetupProgramEnvironment();
    InstallProjectShellHooks(nullptr);
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
