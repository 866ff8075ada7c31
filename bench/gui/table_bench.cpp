// Pastes clipboard texts into a table window and reports how the time grows with the text's
// length: time(2N)/time(N) for texts of many rows (up to 10,000,000 characters) and for one line
// of four cells whose texts together grow to 2,000,000 characters. Linear growth gives 2. For
// information it also pastes one line of up to 200,000 cells: the table takes the cells of its
// four columns and stops at the fifth, so that paste does the same work whatever the line's length.
#include "bench/GrowthRatio.h"
#include "lib/LibRegistration.h"
#include "lib/messages/MessageBoxes.h"
#include "records/RecordsRegistration.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/TabData.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
const QChar Sep(0x00A6);

// A table of four columns over a list of lines; it accepts new rows and every cell.
struct TBenchTable {
    TBenchTable()
    {
        table.SetHeaderLines({QStringList{QStringLiteral("Nr    "), QStringLiteral("Name        "),
                                          QStringLiteral("Wert    "), QStringLiteral("Text                ")}
                                  .join(Sep)});
        table.OnGetCount = [this](QObject *, qint32 &count) { count = qint32(lines.size()); };
        table.OnGetLine = [this](QObject *, qint32 row, QString &line) {
            if (row >= 0 && size_t(row) < lines.size())
                line = lines[size_t(row)];
        };
        table.OnInsRow = [this](QObject *, qint32 row, bool &ok) {
            lines.insert(lines.begin() + std::min<qsizetype>(row, qsizetype(lines.size())), Blank);
            ok = true;
        };
        table.OnCheckCell = [this](QObject *, qint32 row, qint32 col, const QString &, const QString &cell, bool &ok) {
            ok = true;
            QStringList cells = lines[size_t(row)].split(Sep);
            if (col < cells.size()) {
                cells[col] = cell;
                lines[size_t(row)] = cells.join(Sep);
            }
        };
        for (int i = 0; i < 20; ++i)
            lines.push_back(Blank);
        window.resize(600, 400);
        window.SetTabData(&table);
    }
    qint32 Paste(const QString &text)
    {
        window.SetCurrentCell(0, 0);
        return window.PasteText(text, nullptr);
    }
    const QString Blank = QStringList{QStringLiteral("      "), QStringLiteral("            "), QStringLiteral("        "),
                                      QStringLiteral("                    ")}
                              .join(Sep);
    std::vector<QString> lines;
    TTabData table;
    TTab window;
};

// Rows of four cells, about 40 characters each, up to Length characters.
QString RowsText(qint64 length)
{
    QString text;
    text.reserve(length + 64);
    for (qint64 row = 0; text.size() < length; ++row)
        text += QStringLiteral("%1\tRaum %1\t%2,50\tHeizkörper im Raum\r\n").arg(row).arg(row % 90);
    return text;
}

// One line of four cells of Length characters together.
QString LongLineText(qint64 length)
{
    QString text;
    text.reserve(length + 64);
    for (int cell = 0; cell < 4; ++cell) {
        if (cell)
            text += QLatin1Char('\t');
        const qint64 end = length * (cell + 1) / 4;
        for (qint64 i = 0; text.size() < end; ++i)
            text += QStringLiteral("Raum %1 ").arg(i);
    }
    return text;
}

// One line of Cells cells.
QString CellsText(qint64 cells)
{
    QString text;
    text.reserve(cells * 7);
    for (qint64 i = 0; i < cells; ++i) {
        if (i)
            text += QLatin1Char('\t');
        text += QString::number(i);
    }
    return text;
}

void BM_PasteRows(benchmark::State &state)
{
    const QString text = RowsText(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TBenchTable table;
        state.ResumeTiming();
        benchmark::DoNotOptimize(table.Paste(text));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_PasteRows)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_PasteOneLineOfCells(benchmark::State &state)
{
    const QString text = CellsText(state.range(0));
    TBenchTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Paste(text));
}
BENCHMARK(BM_PasteOneLineOfCells)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_PasteOneLongLine(benchmark::State &state)
{
    const QString text = LongLineText(state.range(0));
    TBenchTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Paste(text));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_PasteOneLongLine)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ growth ratios

// Best time of pasting Text into a fresh table.
struct TGrowthCase : TBestTime {
    explicit TGrowthCase(QString text) : Text(std::move(text)) {}
    void Round()
    {
        TBenchTable table;
        Time([&] { benchmark::DoNotOptimize(table.Paste(Text)); });
    }
    QString Text;
};

bool ReportGrowth(const char *name, const char *unit, const std::vector<qint64> &sizes, QString (*make)(qint64),
                  int rounds, const char *goal = "goal at most 2.2")
{
    bool met = true;
    std::printf("\n%s: time(2N)/time(N), best of %d rounds, %s\n", name, rounds, goal);
    for (qint64 n : sizes) {
        const auto growth = MeasureGrowth<TGrowthCase>(make(n), make(2 * n), rounds);
        const double ratio = growth.Ratio();
        met = met && ratio <= 2.2;
        std::printf("  N = %9lld %s: %8.2f ms -> %8.2f ms, ratio %.2f\n", static_cast<long long>(n), unit,
                    growth.Small->Best * 1e3, growth.Large->Best * 1e3, ratio);
    }
    return met;
}
} // namespace

int main(int argc, char **argv)
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    UseOffscreenPlatformByDefault();
    QApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    // The column limit's message is not shown.
    TShowMessagesScope quiet(false);
    RunRegisteredBenchmarks(argc, argv);
    const bool rows = ReportGrowth("paste of rows", "characters", {1'250'000, 2'500'000, 5'000'000}, RowsText, 3);
    const bool line = ReportGrowth("paste of one line of four cells", "characters", {250'000, 500'000, 1'000'000},
                                   LongLineText, 5);
    PrintGrowthGoal(rows && line);
    ReportGrowth("for information: paste of one line of N cells (four are taken, the fifth stops it)", "cells",
                 {25'000, 50'000, 100'000}, CellsText, 5, "the same work at every N gives 1");
    return 0;
}
