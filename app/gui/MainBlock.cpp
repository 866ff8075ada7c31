/*
 * Carries out the start as one straight sequence: splash window, base modules, update check,
 * window hooks, data modules, main window, message loop. A local string holds the name of the
 * stage being made and a shared list collects the finished ones, so a thrown exception can be
 * reported with the stage it came from. A pending update or the application-data report ends the
 * start early with code 0. Two small helpers divide the task of ending the hold on saving
 * settings: one covers every return from the function, the other takes over once the main window
 * is shown.
 */
#include "app/gui/MainBlock.h"

#include "app/AppDataReport.h"
#include "app/AutoUpdate.h"
#include "app/AutoUpdateOptions.h"
#include "app/DM_Glyphs.h"
#include "app/DM_Languages.h"
#include "app/DM_Styles.h"
#include "app/EditionModules.h"
#include "app/OnlineHosts.h"
#include "app/ProgramEnvironment.h"
#include "app/ProjectShell.h"
#include "app/Startup.h"
#include "app/SystemModule.h"
#include "app/gui/AboutBox.h"
#include "app/gui/DM_Actions.h"
#include "app/gui/MainForm.h"
#include "app/gui/ProgramModules.h"
#include "catalogue/catalogues/SynchroCat.h"
#include "graph/module/DM_Graph.h"
#include "graph/gui/CatUFRadiatorPicForm.h"
#include "graph/gui/DrawingClipboardGui.h"
#include "graph/gui/DrawingActionServicesGui.h"
#include "graph/gui/DrawingFileDialogsGui.h"
#include "graph/gui/DrawingModuleDialogsGui.h"
#include "graph/gui/F_PicMan.h"
#include "graph/gui/GlueResult.h"
#include "graph/gui/PlotDialogs.h"
#include "graph/gui/PlotPrev.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "project/gui/ProjectFileDialogs.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

// The list outlives the run, so a caller can still read it after RunMainBlock has returned; the
// next run clears it before its first step.
QStringList &MainBlockSteps()
{
    static QStringList steps;
    return steps;
}

namespace {

// The start cannot go on: the box names the module, standard error repeats it.
int StartFailed(const QString &message)
{
    QTextStream(stderr) << "Start-up failed: " << message << '\n';
    // This runs inside the catch handlers of RunMainBlock, so an exception from the box would
    // escape the start altogether. It is swallowed, as the text is already on standard error and
    // the exit code must still be returned.
    try {
        ErrorBoxText(message);
    } catch (...) {
    }
    return 1;
}

// Ends the start's hold on saving settings once the main window has painted (or after two
// seconds, should it not paint, or when the window goes first); a start that ends before the
// window shows ends it at once.
class TSettingsHoldEnd : public QObject {
public:
    // The window is the parent, so this object goes with it at the latest and its destructor
    // covers a window that is deleted before painting.
    explicit TSettingsHoldEnd(QWidget *window) : QObject(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { Finish(); });
    }
    // In the usual course Finish has ended the hold already and this ends it again, so
    // EndSettingsHold must bear repeated calls.
    ~TSettingsHoldEnd() override { EndSettingsHold(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the paint event before the window handles it. The zero timer puts Finish
        // off until control is back in the event loop, and removing the filter keeps later paints
        // from starting it again.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { Finish(); });
        }
        return false;
    }

private:
    void Finish()
    {
        EndSettingsHold();
        deleteLater();
    }
};

// Covers the ways out of RunMainBlock on which no TSettingsHoldEnd was made. It stands outside the
// try block, so after a failure the hold lasts until the error box has been closed.
struct TEndSettingsHoldOnReturn {
    bool Handed = false;
    ~TEndSettingsHoldOnReturn()
    {
        if (!Handed)
            EndSettingsHold();
    }
};

} // namespace

int RunMainBlock(QApplication &application, const TMainBlockOptions &options)
{
    TEndSettingsHoldOnReturn holdEnd;
    QStringList &steps = MainBlockSteps();
    steps.clear();
    const auto step = [&steps](const char *name) { steps.append(QString::fromLatin1(name)); };
    // Set before each creation, whereas the step is logged after it: when a module throws, this
    // names it and the log ends with the one before.
    QString current = QStringLiteral("TF_About");
    try {
        if (options.Splash) {
            auto *splash = new TF_About;
            SplashWindow() = splash;
            splash->ShowSplash();
        }
        step("TF_About");
        // The base modules: languages, firms, programs, styles, glyphs, user glyphs, actions, options.
        current = QStringLiteral("TDM_Languages");
        DM_Languages();
        step("TDM_Languages");
        current = QStringLiteral("TDM_Firms");
        DM_Firms();
        step("TDM_Firms");
        current = QStringLiteral("TDM_Programs");
        DM_Programs();
        step("TDM_Programs");
        current = QStringLiteral("TDM_Styles");
        DM_Styles();
        step("TDM_Styles");
        current = QStringLiteral("TDM_Glyphs");
        DM_Glyphs();
        step("TDM_Glyphs");
        current = QStringLiteral("TDM_UserGlyphs");
        // A module that exists already is kept, here and for the actions, system and update
        // modules below, so a repeated run in one process does not make them twice.
        if (!DM_UserGlyphs())
            new TDM_UserGlyphs(&application);
        step("TDM_UserGlyphs");
        current = QStringLiteral("TDM_Actions");
        if (!DM_Actions())
            SetDM_Actions(new TDM_Actions(&application));
        step("TDM_Actions");
        current = QStringLiteral("TDM_System");
        TDM_System *system = DM_System() ? DM_System() : new TDM_System(&application);
        step("TDM_System");
        LookUpEditionIds();
        // The update check's modules; an update accepted from an earlier run's answer ends the start.
        current = QStringLiteral("TDM_AutoUpdate");
        TDM_AutoUpdate_LANG *updateOptions = nullptr;
        TDM_AutoUpdate *update = DM_AutoUpdate();
        if (!update) {
            updateOptions = new TDM_AutoUpdate_LANG(&application);
            update = new TDM_AutoUpdate(updateOptions, &application);
            // The hosts are applied only to a newly made module; one found in place keeps its own.
            ApplyReachabilityHosts(update->Hosts);
        }
        step("TDM_AutoUpdate");
        step("TDM_AutoUpdate_LANG");
        // A function given in the options replaces the module's own check, which is then not
        // called at all.
        const bool pending = options.PendingUpdate ? options.PendingUpdate() : update->RunPendingUpdateAtStart();
        if (pending) {
            delete SplashWindow().data();
            return 0;
        }
        InstallProjectShellHooks(system);
        InstallProjectFileDialogs();
        InstallDrawingFileDialogs();
        InstallDrawingActionServices();
        InstallDrawingClipboardSvg();
        InstallDrawingModuleDialogs();
        InstallPlotWindows();
        InstallPlotPreview();
        InstallPictureWindows();
        InstallGluerWindows();
        InstallUFRadiatorPictureWindows();
        // A general label, because CreateProgramModules makes several modules; an EStartupModule
        // brings its own text and is reported without it.
        current = QStringLiteral("data modules");
        CreateProgramModules(&application);
        if (DM_Graph() && DM_Graph()->ZoomLookUp)
            DM_Actions()->FillZoomLookUp(*DM_Graph()->ZoomLookUp);
        steps.append(StartupOrderLog().Modules);
        ResolveDataModuleGroups();
        if (options.AfterModules)
            options.AfterModules();
        current = QStringLiteral("TF_Main");
        auto *main = new TF_Main(&application);
        // F_Main() answers null until this call, which registers the window before it loads the
        // catalogues.
        main->FormCreate();
        step("TF_Main");
        const bool report = options.AppDataReport ? options.AppDataReport() : AppDataReport();
        if (report) {
            delete main;
            delete SplashWindow().data();
            return 0;
        }
        // The screen's working area first: where no window manager maximises, the window still
        // covers it.
        if (const QScreen *screen = main->screen())
            main->setGeometry(screen->availableGeometry());
        main->setWindowState(Qt::WindowMaximized);
        main->show();
        // With Handed set, the guard above leaves the hold to the new object. If nothing is held
        // any more, the guard stays in charge.
        if (SettingsSavingHeld()) {
            new TSettingsHoldEnd(main);
            holdEnd.Handed = true;
        }
        if (SplashWindow())
            SplashWindow()->raise();
        // The main window is left standing here for the caller, who reaches it through F_Main().
        if (!options.RunLoop)
            return 0;
        const int code = application.exec();
        // Deleted by hand while the modules still exist, because the window's destructor uses the
        // update, error and document modules.
        delete main;
        return code;
    } catch (const EStartupModule &e) {
        // In each handler the splash window goes first, so that it cannot cover the error box.
        delete SplashWindow().data();
        return StartFailed(e.Message());
    } catch (const Exception &e) {
        delete SplashWindow().data();
        return StartFailed(current + QStringLiteral(": ") + e.Message());
    } catch (const std::exception &e) {
        delete SplashWindow().data();
        return StartFailed(current + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
}
