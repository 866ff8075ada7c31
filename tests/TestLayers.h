#pragma once
// The start-up of the layers a test executable links (ZRG_TEST_LAYER_<layer> and, for window
// tests, ZRG_TEST_GUI_<layer> are defined for them), in the program's order; the settings of
// test runs go to a temporary folder.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef ZRG_TEST_LAYER_lib
#include "lib/LibRegistration.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/FontSubstitutes.h"
#endif
#ifdef ZRG_TEST_LAYER_records
#include "records/RecordsRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_tables
#include "tables/TablesRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_catalogue
#include "catalogue/CatalogueRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_project
#include "project/ProjectRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_underfloor
#include "underfloor/UnderfloorRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_rooms
#include "rooms/RoomsRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_pipes
#include "pipes/PipesRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_valves
#include "valves/ValvesRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_results
#include "results/ResultsRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_graph
#include "graph/GraphRegistration.h"
#endif
#ifdef ZRG_TEST_LAYER_app
#include "app/Startup.h"
#endif
#ifdef ZRG_TEST_GUI_lib
#include "lib/gui/LibGuiRegistration.h"
#endif
#ifdef ZRG_TEST_GUI_records
#include "records/gui/RecordsGuiRegistration.h"
#endif
#ifdef ZRG_TEST_GUI_controls
#include "controls/gui/ControlsGuiRegistration.h"
#endif
#ifdef ZRG_TEST_GUI_tables
#include "tables/gui/TablesGuiRegistration.h"
#endif
#ifdef ZRG_TEST_GUI_catalogue
#include "catalogue/gui/CatalogueGuiRegistration.h"
#endif

// The fonts of the tests are those scripts/deps.sh installs and nothing else the machine has: a
// font configuration of their own (before the application starts), so that measured texts and
// pixels do not depend on the machine's other fonts. Families the fonts lack fall back to DejaVu.
inline void PinTestFonts(const QTemporaryDir &folder)
{
    const QString file = folder.filePath(QStringLiteral("fonts.conf"));
    QFile conf(file);
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray cache = folder.filePath(QStringLiteral("fontcache")).toUtf8();
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
               "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
               "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
               "  <cachedir>/var/cache/fontconfig</cachedir>\n"
               "  <cachedir>" + cache + "</cachedir>\n"
               "  <alias binding=\"same\"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
               "  <alias binding=\"same\"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
               "  <alias binding=\"same\"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
               "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>DejaVu Sans</string></edit></match>\n"
               // Rendered as the desktop's defaults render: grey antialiasing, slight hinting.
               "  <match target=\"pattern\"><edit name=\"antialias\" mode=\"append\"><bool>true</bool></edit>"
               "<edit name=\"hinting\" mode=\"append\"><bool>true</bool></edit>"
               "<edit name=\"hintstyle\" mode=\"append\"><const>hintslight</const></edit>"
               "<edit name=\"rgba\" mode=\"append\"><const>none</const></edit>"
               "<edit name=\"lcdfilter\" mode=\"append\"><const>lcddefault</const></edit></match>\n"
               "</fontconfig>\n");
    conf.close();
    qputenv("FONTCONFIG_FILE", file.toLocal8Bit());
}

inline void SetUpTestLayers(const QTemporaryDir &settings)
{
#ifdef ZRG_TEST_LAYER_lib
    // The Windows fonts the program names stand for the same free fonts as in the program.
    InstallFontSubstitutes();
#endif
#ifdef ZRG_TEST_LAYER_lib
    SetSettingsFolders(settings.filePath(QStringLiteral("user")), settings.filePath(QStringLiteral("machine")));
#endif
#ifdef ZRG_TEST_LAYER_app
    // The program's data folders are made at start: below the temporary folder, not the user's
    // or the system's.
    qputenv("XDG_DATA_HOME", settings.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (QStringLiteral("/usr/local/share:/usr/share:") + settings.filePath(QStringLiteral("shared")))
                                 .toLocal8Bit());
    InitProgram();
#else
#ifdef ZRG_TEST_LAYER_lib
    RegisterLibClasses();
#endif
#ifdef ZRG_TEST_LAYER_records
    RegisterRecordsClasses();
#endif
#ifdef ZRG_TEST_LAYER_tables
    RegisterTablesClasses();
#endif
#ifdef ZRG_TEST_LAYER_catalogue
    RegisterCatalogueClasses();
#endif
#ifdef ZRG_TEST_LAYER_project
    RegisterProjectClasses();
#endif
#ifdef ZRG_TEST_LAYER_underfloor
    RegisterUnderfloorClasses();
#endif
#ifdef ZRG_TEST_LAYER_rooms
    RegisterRoomsClasses();
#endif
#ifdef ZRG_TEST_LAYER_pipes
    RegisterPipesClasses();
#endif
#ifdef ZRG_TEST_LAYER_valves
    RegisterValvesClasses();
#endif
#ifdef ZRG_TEST_LAYER_results
    RegisterResultsClasses();
#endif
#ifdef ZRG_TEST_LAYER_graph
    RegisterGraphClasses();
#endif
#endif
#ifdef ZRG_TEST_GUI_lib
    RegisterLibWindows();
#endif
#ifdef ZRG_TEST_GUI_records
    RegisterRecordsWindows();
#endif
#ifdef ZRG_TEST_GUI_controls
    RegisterControlsWindows();
#endif
#ifdef ZRG_TEST_GUI_tables
    RegisterTablesWindows();
#endif
#ifdef ZRG_TEST_GUI_catalogue
    RegisterCatalogueWindows();
#endif
#ifdef ZRG_TEST_LAYER_lib
    // No test may stop in a modal box: boxes are off unless a test switches them on.
    MessageSwitches().ShowMessages = false;
#endif
}
