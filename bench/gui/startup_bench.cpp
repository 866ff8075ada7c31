// Start-up to the first painted main window with the shipped catalogues (linked beside the
// benchmark by the build), beside a bare Qt main window with a menu bar started the same way: both
// in one process on the same platform (offscreen without a display), the bare window first; each
// is timed from the start of its set-up to the end of its first paint. A start happens once in a
// process, so the benchmark starts itself several times (`--once`: one start, as a profile wants)
// and prints each start's times, their medians, the median of the starts' ratios and the goal (at
// most 1.5).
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
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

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

// One start: both spans in this process. Prints the catalogue files found and both times.
int MeasureOneStart(int argc, char **argv)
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
    std::printf("bare main window: %.3f ms\nprogram main window: %.3f ms\n", bareMs, mainMs);
    delete F_Main();
    return 0;
}

struct TStart {
    double BareMs = 0, ProgramMs = 0;
    double Ratio() const { return ProgramMs / BareMs; }
};

// Runs this benchmark with `--once` in a process of its own and reads its figures; passes on its
// other lines. False when the start failed.
bool RunOneStart(const char *self, TStart &start, std::string &catalogues)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    char once[] = "--once";
    char *arguments[] = {const_cast<char *>(self), once, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            output.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fputs(output.c_str(), stdout);
        return false;
    }
    bool bare = false, program = false;
    size_t lineStart = 0;
    while (lineStart < output.size()) {
        size_t lineEnd = output.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = output.size();
        const std::string line = output.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (std::sscanf(line.c_str(), "bare main window: %lf ms", &start.BareMs) == 1)
            bare = true;
        else if (std::sscanf(line.c_str(), "program main window: %lf ms", &start.ProgramMs) == 1)
            program = true;
        else if (line.rfind("shipped catalogues:", 0) == 0)
            catalogues = line;
        else
            std::puts(line.c_str());
    }
    return bare && program && start.BareMs > 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0)
        return MeasureOneStart(argc, argv);
    // Single starts vary with the machine (fresh memory is slow to clear now and then on a virtual
    // machine): the median of several starts is the figure.
    constexpr int KStarts = 7;
    std::vector<double> bareTimes, programTimes, ratios;
    std::string catalogues;
    for (int i = 1; i <= KStarts; ++i) {
        TStart start;
        if (!RunOneStart(argv[0], start, catalogues)) {
            std::printf("start %d failed\n", i);
            return 1;
        }
        std::printf("start %d: bare main window %.1f ms, program main window %.1f ms, ratio %.2f\n", i,
                    start.BareMs, start.ProgramMs, start.Ratio());
        bareTimes.push_back(start.BareMs);
        programTimes.push_back(start.ProgramMs);
        ratios.push_back(start.Ratio());
    }
    const double ratio = Median(ratios);
    std::printf("%s\nbare main window: %.1f ms (median of %d starts)\nprogram main window: %.1f ms (median)\n"
                "ratio: %.2f (median of the starts' ratios, %.2f-%.2f; goal at most 1.5: %s)\n",
                catalogues.c_str(), Median(bareTimes), KStarts, Median(programTimes), ratio,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
