#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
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
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
