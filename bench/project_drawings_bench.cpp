// Saves and opens projects whose drawings hold 5,000 and 20,000 objects through the project
// document (the program's parts, safe saving to a real file, the drawings section after the
// parts): pipe runs drawn on the riser diagram and on the plans of four storeys, each with a
// label on its plan, so that two of every three objects name their item by a link. Prints the
// time per object of a save and an open and how both grow from 5,000 to 20,000 objects (linear
// growth gives 4; goal at most 4.8).
#include "GrowthRatio.h"
#include "app/DiagnosticsShell.h"
#include "app/Startup.h"
#include "catalogue/catalogues/CustomCat.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/module/ProjectDrawings.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/MessageBoxes.h"
#include "platform/HeapSettings.h"
#include "project/document/DMDat.h"
#include "project/building/FloorItems.h"
#include "rooms/room/DatRoomsZRG.h"
#include "valves/runs/PipeRun.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int KStoreys = 4;

TDM_Dat *Root()
{
    static TDM_Dat *root = [] {
        auto *owner = new QObject;
        CreateProjectModules(owner);
        return DM_Dat();
    }();
    return root;
}

// A project of `objects` drawn objects (three per run), saved once.
struct TDrawnProject {
    explicit TDrawnProject(int objects) : Objects(objects)
    {
        TDM_Dat *root = Root();
        root->InitEmptyDocument();
        for (int s = 0; s < KStoreys; ++s) {
            auto *storey = new TDatFloor();
            storey->SetSymbol(QStringLiteral("E%1").arg(s));
            DM_DatRoomsZRG()->RoomsCat()->AddItem(storey, true);
        }
        const std::vector<TDatFloor *> storeys = TDM_ProjectDrawings::Storeys();
        TLayer *diagram = DM_ProjectDrawings()->RiserDiagram()->Layer(0);
        for (int i = 0; i < objects / 3; ++i) {
            auto *run = new TDatPipe();
            const qint32 x = (i % 200) * 50, y = (i / 200) * 50;
            auto *line = new TPolyLineObject(x, y);
            line->AppendPoint({x + 40, y});
            diagram->AddObject(line);
            run->SetDiagramObject(line);
            TLayer *plan = TDM_ProjectDrawings::StoreyPlan(storeys[size_t(i % KStoreys)])->Layer(0);
            auto *onPlan = new TPolyLineObject(x, y);
            onPlan->AppendPoint({x, y + 40});
            plan->AddObject(onPlan);
            run->SetPlanObject(onPlan);
            auto *label = new TLabelObject(x, y, x + 20, y + 20, 0);
            plan->AddObject(label);
            run->SetLabelObject(label);
        }
        root->SetFileName(Dir.filePath(QStringLiteral("bench.zrg")));
        Name = root->GetFileName();
    }
    void Round()
    {
        TDM_Dat *root = Root();
        root->SetFileName(Name);
        Save.Time([&] {
            if (!root->SaveDocument())
                std::printf("save failed\n");
        });
        root->SetFileName(Name);
        Open.Time([&] {
            if (!root->LoadDocument(false))
                std::printf("open failed\n");
        });
    }
    int Objects;
    QTemporaryDir Dir;
    QString Name;
    TBestTime Save, Open;
};

void BM_SaveAndOpenDrawnProject(benchmark::State &state)
{
    TDrawnProject project(int(state.range(0)));
    for (auto _ : state)
        project.Round();
    state.counters["us_per_object_save"] = project.Save.Best * 1e6 / project.Objects;
    state.counters["us_per_object_open"] = project.Open.Best * 1e6 / project.Objects;
}
BENCHMARK(BM_SaveAndOpenDrawnProject)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

bool ReportGrowth()
{
    constexpr int KRounds = 5;
    constexpr double KGoal = 4.8;
    // One project in memory at a time: the root module holds the drawings.
    double save[2], open[2];
    const int sizes[2] = {5000, 20000};
    for (int k = 0; k < 2; ++k) {
        TDrawnProject project(sizes[k]);
        for (int round = 0; round < KRounds; ++round)
            project.Round();
        save[k] = project.Save.Best;
        open[k] = project.Open.Best;
        std::printf("  %d objects: save %.3f us, open %.3f us per object\n", sizes[k], save[k] * 1e6 / sizes[k],
                    open[k] * 1e6 / sizes[k]);
    }
    const double saveGrowth = save[1] / save[0], openGrowth = open[1] / open[0];
    std::printf("  growth from 5,000 to 20,000 objects: save %.2f, open %.2f (goal at most %.1f)\n", saveGrowth,
                openGrowth, KGoal);
    return saveGrowth <= KGoal && openGrowth <= KGoal;
}

} // namespace

int main(int argc, char **argv)
{
    KeepHeapForEditing();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    MessageSwitches().SilentMode = true;
    RegisterAllClasses();
    RunRegisteredBenchmarks(argc, argv);
    std::printf("\nsaving and opening drawn projects, best of 5 rounds\n");
    std::printf("growth goal %s\n", ReportGrowth() ? "met" : "NOT met");
    return 0;
}
