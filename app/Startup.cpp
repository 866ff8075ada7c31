#include "app/Startup.h"

#include "app/DM_Glyphs.h"
#include "app/DocDownload.h"
#include "app/DM_Languages.h"
#include "app/DM_Styles.h"
#include "app/EditionModules.h"
#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "app/SystemModule.h"
#include "catalogue/CatalogueSeams.h"
#include "controls/ControlsSeams.h"
#include "lib/system/FontSubstitutes.h"
#include "graph/GraphSeams.h"
#include "lib/LibSeams.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/SeamList.h"
#include "pipes/PipeSeams.h"
#include "project/ProjectSeams.h"
#include "records/RecordsSeams.h"
#include "rooms/RoomsSeams.h"
#include "tables/TablesSeams.h"
#include "valves/ValvesSeams.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/documents/CatDocItems.h"
#include "catalogue/documents/CatDocModule.h"
#include "catalogue/styles/CatStyles.h"
#include "catalogue/documents/DocItem.h"
#include "catalogue/catalogues/SynchroCat.h"
#include "controls/ControlGlobals.h"
#include "graph/GraphRegistration.h"
#include "lib/LibRegistration.h"
#include "lib/settings/InternetSettings.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/groups/FieldGroups.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/RecordsRegistration.h"
#include "results/ResultsRegistration.h"
#include "rooms/RoomsRegistration.h"
#include "tables/TablesRegistration.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/UnderfloorSeams.h"
#include "valves/ValvesRegistration.h"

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
        return style && style->Color != KNoStyleColor ? style->Color : LineColors::clWindow;
    };
    services.StyleTextColor = [](const QString &name) {
        const TQXStyle *style = DM_Styles().Style(name);
        return style && style->TextColor != KNoStyleColor ? style->TextColor : LineColors::clWindowText;
    };
    services.HatchPattern = [] { return DM_Glyphs().Wzorek->Image(0); };
    TLookUpEnvironment &lookUps = LookUpEnvironment();
    lookUps.ProgramGlyphs = [] { return DM_Glyphs().ImageList; };
    lookUps.DefaultValuePrefix = DM_Styles().DefaultValueTag();
    UserGlyphFirstIndex = DM_Glyphs().UserGlyphFirstIndex;
}

// The catalogue modules and the view-format styles read and write in the edition's folders.
void InstallProgramFolders()
{
    const TProgramFolders &folders = ProgramEnvironment().Folders;
    SetCatalogueDataFolder(folders.CatalogueData);
    SetUserCatalogueFolder(folders.UserCatalogueData);
    SetSharedDocumentationFolder(folders.SharedDocumentation);
}
} // namespace

void RegisterAllClasses()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterTablesClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterUnderfloorClasses();
    RegisterRoomsClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
    RegisterResultsClasses();
    RegisterGraphClasses();
}

void InitProgram()
{
    // Settings written during the start reach the disk once the main window has shown.
    HoldSettingsSaving();
    // The Windows fonts the program names stand for chosen free fonts, the same on every machine.
    InstallFontSubstitutes();
    RegisterAllClasses();
    SetupProgramEnvironment();
    InstallProgramFolders();
    // The base modules: languages, firms, programs, styles and glyphs.
    DM_Languages();
    DM_Firms();
    DM_Programs();
    DM_Styles();
    DM_Glyphs();
    InstallProjectShellHooks(nullptr);
    InternetConfigFolder() = ProgramEnvironment().ProgramFolder;
    // The style catalogue of view formats: one module for the whole run.
    if (!CatStyles()) {
        auto *styles = new TDM_CatStyles(QCoreApplication::instance());
        styles->InstalledFormatsFolder = ProgramEnvironment().Folders.Formats;
        styles->UserFormatsFolder = ProgramEnvironment().Folders.UserFormats;
        styles->InstallAsStyleCatalogue();
    }
    InstallShellStyleServices();
    // The catalogue synchronisation table and the user glyphs live for the whole run.
    if (!DM_SynchroCat())
        new TDM_SynchroCat(QCoreApplication::instance());
    if (!DM_UserGlyphs())
        new TDM_UserGlyphs(QCoreApplication::instance());
    // The documents catalogue, and downloads of documents when a documentation server is set.
    if (!DM_CatDoc())
        SetDM_CatDoc(new TDM_CatDoc(QCoreApplication::instance()));
    InitDocDownload();
}

void ResolveDataModuleGroups()
{
    ResolvePendingFieldAndRecordGroups();
}

void ListEngineSeams(TSeamList &list)
{
    ListLibSeams(list);
    ListRecordsSeams(list);
    ListControlsSeams(list);
    ListTablesSeams(list);
    ListCatalogueSeams(list);
    ListProjectSeams(list);
    ListUnderfloorSeams(list);
    ListRoomsSeams(list);
    ListPipesSeams(list);
    ListValvesSeams(list);
    ListGraphSeams(list);
    list.BeginLayer(QStringLiteral("app"));
    list.Add("SystemModule", "StatusLineChanged", bool(StatusLineChanged()));
}
