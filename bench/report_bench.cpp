// Renders a two-table report (rooms with ten items each) of 1,000, 2,000 and 4,000 detail rows
// through both passes into a PDF file, and reports how the time grows with the rows: the ratio
// time(2N)/time(N) (linear growth gives 2).
#include "GrowthRatio.h"
#include "lib/LibRegistration.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The names in brackets and in dataSet, masterFields and detailFields must match the tables and
// fields that TRenderCase sets up; an item belongs to the room whose ID equals its RoomID.
const char *const KTemplate = R"({
  "bands": [
    { "type": "pageHeader", "height": 12, "objects": [
        { "type": "text", "left": 0, "top": 0, "width": 190, "height": 8, "text": "[WersjaProgramu]" },
        { "type": "line", "left": 0, "top": 10, "width": 190, "height": 0 } ] },
    { "type": "masterData", "dataSet": "Rooms", "height": 8, "objects": [
        { "type": "text", "left": 0, "top": 0, "width": 120, "height": 7, "text": "Raum [Rooms.Name] [Rooms.Area] m²" } ],
      "bands": [
        { "type": "detailData", "dataSet": "Items", "height": 5, "masterFields": "ID", "detailFields": "RoomID",
          "objects": [ { "type": "text", "left": 10, "top": 0, "width": 120, "height": 5,
                         "text": "[Items.Text]: [ConvNoData(Items.Count)] Stück" } ] } ] },
    { "type": "pageFooter", "height": 8, "objects": [
        { "type": "text", "left": 0, "top": 1, "width": 190, "height": 6, "text": "Seite [Page#] / [TotalPages#]" } ] }
  ]
})";

QTemporaryDir &Folder()
{
    // Made on the first call and removed with its files when the program ends, so each case can
    // write its report here.
    static QTemporaryDir dir;
    return dir;
}

struct TRenderCase : TBestTime {
    // Data and template are set up here, outside the measured Render. details must be at least 10,
    // or the room count is 0 and the modulo below divides by zero; a multiple of ten gives each
    // room exactly ten items.
    explicit TRenderCase(int details)
        : Rooms(QStringLiteral("Rooms")), Items(QStringLiteral("Items")),
          File(Folder().filePath(QStringLiteral("report%1.pdf").arg(details)))
    {
        Rooms.AddField(QStringLiteral("ID"), TMemFieldType::Int32);
        Rooms.AddField(QStringLiteral("Name"), TMemFieldType::Text);
        Rooms.AddField(QStringLiteral("Area"), TMemFieldType::Real);
        Items.AddField(QStringLiteral("RoomID"), TMemFieldType::Int32);
        Items.AddField(QStringLiteral("Text"), TMemFieldType::Text);
        Items.AddField(QStringLiteral("Count"), TMemFieldType::Int32);
        for (int room = 0; room < details / 10; ++room) {
            Rooms.Append();
            Rooms.SetValue(QStringLiteral("ID"), room);
            Rooms.SetValue(QStringLiteral("Name"), QStringLiteral("R%1").arg(room));
            Rooms.SetValue(QStringLiteral("Area"), 10 + room * 0.25);
            Rooms.Post();
        }
        for (int i = 0; i < details; ++i) {
            Items.Append();
            // Rooms take the items in turn: of 1,000 details, room 7 of 100 gets items 7, 107 and
            // so on up to 907, so the items of one room are not neighbours in the table.
            Items.SetValue(QStringLiteral("RoomID"), i % (details / 10));
            Items.SetValue(QStringLiteral("Text"), QStringLiteral("Teil %1").arg(i));
            Items.SetValue(QStringLiteral("Count"), i);
            Items.Post();
        }
        Report.AddDataSet(&Rooms);
        Report.AddDataSet(&Items);
        Report.LoadFromText(KTemplate);
    }
    void Render()
    {
        Report.PrepareReport();
        Report.ExportToPDF(File);
    }
    void Round()
    {
        Time([&] { Render(); });
    }
    // The report is handed the addresses of both tables, so they are declared before it and
    // destroyed after it.
    TReportMemTable Rooms, Items;
    TReport Report;
    QString File;
};

void BM_RenderReportToPdf(benchmark::State &state)
{
    TRenderCase c(int(state.range(0)));
    for (auto _ : state)
        c.Render();
    state.counters["pages"] = c.Report.PreparedPages().Count();
    // An item here is one detail row, so the benchmark's rate reads as rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderReportToPdf)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

bool ReportGrowth()
{
    // The limit of 2.2 lies a tenth above the 2 of linear growth, which leaves room for timing
    // noise.
    return ReportGrowthRatios<TRenderCase>("rendering a report to PDF", {1000, 2000}, 5, 2.2);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, because Qt picks its platform plugin while
    // QGuiApplication is constructed.
    UseOffscreenPlatformByDefault();
    QGuiApplication application(argc, argv);
    RegisterLibClasses();
    RunRegisteredBenchmarks(argc, argv);
    // A missed goal is only printed; the exit code stays 0 either way.
    PrintGrowthGoal(ReportGrowth());
    return 0;
}
