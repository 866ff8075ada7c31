// Reads diagnostics files ".zre" of 50,000 to 200,000 records into a diagnostics set and rebuilds
// its filtered, numbered view, and reports how the time grows with the number of records: the
// ratio time(2N)/time(N) (linear growth gives 2).
#include "GrowthRatio.h"
#include "controls/ErrListData.h"
#include "lib/LibRegistration.h"
#include "lib/system/ProgramFonts.h"
#include "records/values/ErrorsWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A file of Count records as a whole-project calculation writes them: every fourth record a
// critical error of a room, the others warnings and notes with a text, a real and a depth.
QString FileOf(qint64 count)
{
    static std::map<qint64, QString> files;
    if (auto it = files.find(count); it != files.end())
        return it->second;
    const QString name = Folder().filePath(QStringLiteral("Projekt%1.zre").arg(count));
    TCalcErrorsWriter writer;
    writer.Open(name);
    const quint8 activity = ActivityMode();
    ActivityMode() = 1;
    for (qint64 i = 0; i < count; ++i) {
        writer.Depth = qint16(i % 3 == 2 ? 1 : 0);
        const qint32 msgId = i % 4 == 0 ? 0x7061D : (i % 4 == 1 ? 0x50001 : 0x40CD9);
        writer.AddErrorTextReal(190, qint32(i), qint32(i % 17), 0, msgId,
                                QStringLiteral("Raum %1").arg(i % 1000), double(i) * 0.5);
    }
    ActivityMode() = activity;
    writer.Close(false);
    files[count] = name;
    return name;
}

struct TReadCase : TBestTime {
    explicit TReadCase(qint64 n) : Name(FileOf(n)) { View.SetErrData(&Data); }
    void Round()
    {
        Time([&] { Data.SetFilename(Name); });
        if (View.RowCount() != Data.Count())
            std::printf("view holds %d of %d rows\n", View.RowCount(), Data.Count());
    }
    QString Name;
    TErrFileData Data;
    TErrListData View;
};

void BM_ReadDiagnosticsFile(benchmark::State &state)
{
    TReadCase c(state.range(0));
    for (auto _ : state) {
        c.Data.SetFilename(c.Name);
        benchmark::DoNotOptimize(c.View.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDiagnosticsFile)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

bool ReportGrowth()
{
    return ReportGrowthRatios<TReadCase, qint64>("reading a diagnostics file and rebuilding the view", {50000, 100000},
                                                 7, 2.2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    return 0;
}
