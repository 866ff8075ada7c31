// The program's entry point.
#include "app/AppDataReport.h"
#include "app/AutoUpdate.h"
#include "app/AutoUpdateOptions.h"
#include "app/DiagnosticsShell.h"
#include "app/OnlineHosts.h"
#include "app/FirstInstance.h"
#include "app/gui/DM_Actions.h"
#include "app/gui/WindowsStartup.h"
#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "app/Startup.h"
#include "app/SystemModule.h"
#include "graph/gui/DrawingClipboardGui.h"
#include "graph/gui/DrawingFileDialogsGui.h"
#include "graph/gui/DrawingModuleDialogsGui.h"
#include "lib/messages/Exceptions.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/system/SeamList.h"
#include "lib/text/TextHelpers.h"
#include "project/gui/ProjectFileDialogs.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Decided before anything else: whether this is the first running copy.
    FirstInstance().Decide(FirstInstanceName());
    QTextStream out(stdout);
    try {
        InitProgram();
        InitProgramWindows();
        auto *system = new TDM_System(&application);
        LookUpEditionIds();
        // The update check's modules come right after the options; an update accepted from the
        // answer of an earlier run ends the start before anything else is made.
        auto *updateOptions = new TDM_AutoUpdate_LANG(&application);
        auto *update = new TDM_AutoUpdate(updateOptions, &application);
        ApplyReachabilityHosts(update->Hosts);
        SetDM_Actions(new TDM_Actions(&application));
        if (update->RunPendingUpdateAtStart())
            return 0;
        InstallProjectShellHooks(system);
        InstallProjectFileDialogs();
        InstallDrawingFileDialogs();
        InstallDrawingClipboardSvg();
        InstallDrawingModuleDialogs();
        CreateProjectModules(&application);
        ResolveDataModuleGroups();
        // Every seam the layers declare must be filled by now; an empty one is a start-up fault.
        TSeamList seams;
        ListProgramSeams(seams);
        for (const QString &name : seams.Empty())
            QTextStream(stderr) << "Empty seam: " << name << '\n';
        // A report run does no design work: it reports and ends.
        if (AppDataReport())
            return 0;
    } catch (const Exception &e) {
        QTextStream(stderr) << "Start-up failed: " << e.Message() << '\n';
        return 1;
    }
    const TProgramEnvironment &env = ProgramEnvironment();
    const TFileHeaderValues &header = FileHeaderValues();
    const TProgramIdentifiers &ids = ProgramIdentifiers();
    out << env.ApplicationTitle.trimmed() << '\n'
        << "Program folder: " << env.ProgramFolder << '\n'
        << "File header: " << header.TextA << '|' << header.TextB << '|' << header.TextC << '|' << header.TextD << '|'
        << header.TextE << " (version " << header.HeaderVersion << ")\n"
        << "Edition: language " << ids.Language << ", firm " << ids.Firm << ", program " << ids.Program << '\n'
        << "First instance: " << (IsFirstInstance() ? "yes" : "no") << '\n';
    return 0;
}
