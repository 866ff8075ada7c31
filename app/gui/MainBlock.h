#pragma once
// The program's main block after the set-up: the splash window, the base modules in their order,
// the update check's modules and a waiting update, the remaining data modules, the main window,
// the application-data report and the message loop. Every step it takes is written to the start
// order log (StartupOrderLog().Steps).
#include <QStringList>
#include <functional>

class QApplication;

struct TMainBlockOptions {
    // Whether a downloaded, verified update was accepted and its updater started (the start ends).
    std::function<bool()> PendingUpdate;
    // Whether the application-data report ran (the program then ends without its window).
    std::function<bool()> AppDataReport;
    // Runs after the data modules exist, before the main window.
    std::function<void()> AfterModules;
    // Runs the message loop; false makes the block return after the main window was made.
    bool RunLoop = true;
    // Shows the splash window.
    bool Splash = true;
};

// The steps of the last run of the main block, in order.
QStringList &MainBlockSteps();

// Runs the main block; answers the process's exit code. A module or window that cannot be made
// ends the start with an error box naming it and the same text on standard error (exit code 1).
int RunMainBlock(QApplication &application, const TMainBlockOptions &options);
