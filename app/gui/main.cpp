// The program's entry point.
#include "app/FirstInstance.h"
#include "app/Startup.h"
#include "app/gui/MainBlock.h"
#include "app/gui/WindowsStartup.h"
#include "lib/messages/Exceptions.h"
#include "lib/system/SeamList.h"
#include "platform/HeapSettings.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    KeepHeapForEditing();
    QApplication application(argc, argv);
    // Decided before anything else: whether this is the first running copy.
    FirstInstance().Decide(FirstInstanceName());
    try {
        InitProgram();
        InitProgramWindows();
    } catch (const Exception &e) {
        QTextStream(stderr) << "Start-up failed: " << e.Message() << '\n';
        return 1;
    }
    TMainBlockOptions options;
    // Every seam the layers declare must be filled once the modules exist; an empty one is a
    // start-up fault.
    options.AfterModules = [] {
        TSeamList seams;
        ListProgramSeams(seams);
        for (const QString &name : seams.Empty())
            QTextStream(stderr) << "Empty seam: " << name << '\n';
        // A slot still listed as pending once its installer exists hides a fault: list it as required.
        for (const QString &name : seams.InstalledPending())
            QTextStream(stderr) << "Pending seam installed: " << name << '\n';
    };
    return RunMainBlock(application, options);
}
