#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "catalogue/CatalogueRegistration.h"
#include "graph/GraphRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"
#include "pipes/PipesRegistration.h"
#include "catalogue/CatStyles.h"
#include "lib/InternetSettings.h"

#include <QCoreApplication>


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
    InternetConfigFolder() = ProgramEnvironment().ProgramFolder;
    // The style catalogue of view formats: one module for the whole run.
    if (!CatStyles()) {
        auto *styles = new TDM_CatStyles(QCoreApplication::instance());
        styles->InstalledFormatsFolder = ProgramEnvironment().ProgramFolder + QStringLiteral("/Dane katalogowe ZRG/Formaty");
        styles->InstallAsStyleCatalogue();
    }
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
