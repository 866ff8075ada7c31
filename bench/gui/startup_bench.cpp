// Start-up to the first painted main window with the shipped catalogues (linked beside the
// benchmark by the build), beside a bare Qt main window with a menu bar started the same way: both
// in one process on the same platform (offscreen without a display), the bare window first; each
// is timed from the start of its set-up to the end of its first paint. Prints both times, their
// ratio and the goal (at most 1.5).
#include "app/FirstInstance.h"
#include "app/ProgramEnvironment.h"
#include "app/Startup.h"
#include "app/gui/MainBlock.h"
#include "app/gui/MainForm.h"
#include "app/gui/WindowsStartup.h"
#include "platform/HeapSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// With ZRG_BENCH_SPAN set, each span's ends on the monotonic clock (seconds, for `perf record -k
// mono` and `perf report --time start,end`), the main thread's processor time and the process's
// page faults in it go to standard error: steadier to compare than the times on a loaded machine.
struct TSpanMark {
    double Wall = 0, Cpu = 0;
    long Faults = 0;
};

TSpanMark MarkSpan()
{
    const auto seconds = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_THREAD_CPUTIME_ID), usage.ru_minflt + usage.ru_majflt};
}

void ReportSpan(const char *name, const TSpanMark &start)
{
    if (qEnvironmentVariableIsEmpty("ZRG_BENCH_SPAN"))
        return;
    const TSpanMark end = MarkSpan();
    std::fprintf(stderr, "span %s %.6f,%.6f cpu %.1f ms faults %ld\n", name, start.Wall, end.Wall,
                 (end.Cpu - start.Cpu) * 1e3, end.Faults - start.Faults);
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The heap as the program sets it before anything else.
    KeepHeapForEditing();
    QApplication application(argc, argv);
    // A home of its own: no settings or recent files of the user are read.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());

    QElapsedTimer timer;
    TSpanMark mark = MarkSpan();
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
    ReportSpan("bare", mark);
    delete bare;

    mark = MarkSpan();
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
    ReportSpan("program", mark);
    const QDir catalogues(ProgramEnvironment().Folders.CatalogueData);
    const qsizetype files = catalogues.entryList(QDir::Files).size();
    std::printf("shipped catalogues: %lld files in %s\n", static_cast<long long>(files),
                qPrintable(catalogues.absolutePath()));
    if (files == 0) {
        std::printf("no shipped catalogues beside the benchmark: the start-up is not the program's\n");
        return 1;
    }
    const double ratio = mainMs / bareMs;
    std::printf("bare main window: %.1f ms\nprogram main window: %.1f ms\nratio: %.2f (goal at most 1.5: %s)\n", bareMs,
                mainMs, ratio, ratio <= 1.5 ? "met" : "NOT met");
    delete F_Main();
    return 0;
}
