#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "catalogue/CatalogueRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/QXDBRecord.h"
#include "records/gui/LookUpList.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterCatalogueClasses();
    InstallLookUpLists();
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
