#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "catalogue/CatalogueRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/QXDBRecord.h"
#include "records/gui/LookUpList.h"
#include "records/gui/PrinterSource.h"

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterCatalogueClasses();
    InstallLookUpLists();
    InstallPrinterSource();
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
