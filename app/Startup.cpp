#include "app/Startup.h"

#include "app/ProgramEnvironment.h"
#include "app/DM_Glyphs.h"
#include "app/DM_Styles.h"
#include "app/ProjectShell.h"
#include "catalogue/CatalogueRegistration.h"
#include "graph/GraphRegistration.h"
#include "records/FieldGroups.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"
#include "pipes/PipesRegistration.h"
#include "tables/TablesRegistration.h"
#include "catalogue/CatStyles.h"
#include "lib/InternetSettings.h"

#include "controls/LinesDataSource.h"
#include "controls/VisualServices.h"
#include "platform/ImageList.h"

#include <QCoreApplication>


namespace {
// The controls and tables take their style colours and the cell hatch from the shell's modules.
void InstallShellStyleServices()
{
    TVisualServices &services = VisualServices();
    services.StyleColor = [](const QString &name) {
        const TQXStyle *style = DM_Styles().Style(name);
        return style ? style->Color : LineColors::clWindow;
    };
    services.StyleTextColor = [](const QString &name) {
        const TQXStyle *style = DM_Styles().Style(name);
        return style ? style->TextColor : LineColors::clWindowText;
    };
    services.HatchPattern = [] { return DM_Glyphs().Wzorek->Image(0); };
}
} // namespace

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterTablesClasses();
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
    InstallShellStyleServices();
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}
