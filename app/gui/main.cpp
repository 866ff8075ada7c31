// The program's entry point.
#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "app/SystemModule.h"
#include "app/Startup.h"
#include "app/gui/WindowsStartup.h"
#include "lib/Exceptions.h"
#include "lib/FileVerInfo.h"
#include "project/gui/ProjectFileDialogs.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTextStream out(stdout);
    try {
        InitProgram();
        InitProgramWindows();
        auto *system = new TDM_System(&application);
        InstallProjectShellHooks(system);
        InstallProjectFileDialogs();
        ResolveDataModuleGroups();
    } catch (const Exception &e) {
        QTextStream(stderr) << "Start-up failed: " << e.Message() << '\n';
        return 1;
    }
    const TProgramEnvironment &env = ProgramEnvironment();
    const TFileHeaderValues &header = FileHeaderValues();
    out << env.ApplicationTitle.trimmed() << '\n'
        << "Program folder: " << env.ProgramFolder << '\n'
        << "File header: " << header.TextA << '|' << header.TextB << '|' << header.TextC << '|' << header.TextD << '|'
        << header.TextE << " (version " << header.HeaderVersion << ")\n";
    return 0;
}
