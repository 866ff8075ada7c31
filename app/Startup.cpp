#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "catalogue/CatalogueRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
}

void InitProgram()
{
    RegisterAllClasses();
    SetupProgramEnvironment();
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
