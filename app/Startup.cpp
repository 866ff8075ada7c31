#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "catalogue/CatStyles.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/gui/CatStylesWindows.h"
#include "lib/InternetSettings.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/QXDBRecord.h"
#include "records/gui/LookUpList.h"
#include "records/gui/PrinterSource.h"

#include <QCoreApplication>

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
    InternetConfigFolder() = ProgramEnvironment().ProgramFolder;
    // The style catalogue of view formats: one module for the whole run.
    if (!CatStyles()) {
        auto *styles = new TDM_CatStyles(QCoreApplication::instance());
        styles->InstalledFormatsFolder = ProgramEnvironment().ProgramFolder + QStringLiteral("/Dane katalogowe ZRG/Formaty");
        InstallCatStylesWindows(*styles);
        styles->InstallAsStyleCatalogue();
    }
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
