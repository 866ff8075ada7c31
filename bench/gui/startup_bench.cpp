// Start-up to the first painted main window, beside a bare Qt main window started the same way:
// both in one process on the same platform, the bare window first; each is timed from the start of
// its set-up to the end of its first paint. Prints both times and their ratio.
#include "app/FirstInstance.h"
#include "app/Startup.h"
#include "app/gui/MainBlock.h"
#include "app/gui/MainForm.h"
#include "app/gui/WindowsStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Waits until the window has painted once; answers whether it did within a minute.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget *window) { window->installEventFilter(this); }
    bool Painted = false;
    bool Wait()
    {
        QElapsedTimer limit;
        limit.start();
        while (!Painted && limit.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return Painted;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // The paint itself counts: the wait ends once the event is through.
            watched->removeEventFilter(this);
            Painted = true;
            return false;
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // A home of its own: no settings or recent files of the user are read.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());

    QElapsedTimer timer;
    timer.start();
    auto *bare = new QMainWindow;
    bare->setMinimumSize(1000, 737);
    bare->menuBar()->addMenu(QStringLiteral("Datei"));
    bare->setCentralWidget(new QLabel(QStringLiteral("ZRG")));
    bare->statusBar()->showMessage(QStringLiteral(" "));
    TFirstPaint barePaint(bare);
    bare->setWindowState(Qt::WindowMaximized);
    bare->show();
    if (!barePaint.Wait())
        return 1;
    const double bareMs = double(timer.nsecsElapsed()) / 1e6;
    delete bare;

    timer.restart();
    FirstInstance().Decide(FirstInstanceName());
    InitProgram();
    InitProgramWindows();
    TMainBlockOptions options;
    options.RunLoop = false;
    options.Splash = true;
    options.AppDataReport = [] { return false; };
    options.PendingUpdate = [] { return false; };
    if (RunMainBlock(application, options) != 0 || !F_Main())
        return 1;
    TFirstPaint mainPaint(F_Main());
    if (!mainPaint.Wait())
        return 1;
    const double mainMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("bare main window: %.1f ms\nprogram main window: %.1f ms\nratio: %.1f\n", bareMs, mainMs,
                mainMs / bareMs);
    delete F_Main();
    return 0;
}
