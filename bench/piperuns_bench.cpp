// Sizing of pipe runs: 10,000 and 20,000 steel runs of a project pipe type, two imposed valves on
// each, with flows spread over the rows; each run chooses its diameter (SelectDn) and works out
// its pressure drop (CalcPressureDrop). Reports the time per run and, after the table,
// time(2N)/time(N), best of 3 interleaved rounds (goal: at most 2.2).
#include "GrowthRatio.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/LibRegistration.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "valves/ValvesRegistration.h"
#include "valves/runs/PipeRun.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A steel pipe of eight rows as project pipe type A.
struct TPipeSetup {
    // Writes a one-pipe catalogue to the temporary folder, then loads the modules and takes
    // project type 0 from them. The folder is set and the file stored before LoadCatalogues runs,
    // so this order must stay.
    TPipeSetup()
    {
        // Nominal size in millimetres, outer and inner diameter in metres: DN 10 has a wall of
        // (0.0172 - 0.0126) / 2 = 0.0023 m.
        const struct {
            qint32 dn;
            double dout, dins;
        } rows[] = {{10, 0.0172, 0.0126}, {15, 0.0213, 0.0161}, {20, 0.0269, 0.0217}, {25, 0.0337, 0.0273},
                    {32, 0.0424, 0.0360}, {40, 0.0483, 0.0419}, {50, 0.0603, 0.0531}, {65, 0.0761, 0.0689}};
        auto pipe = std::make_unique<TCatPipeItem>();
        pipe->SetTyp(1);
        pipe->SetSymbol(QStringLiteral("FE"));
        pipe->SetBetaConn(1.0);
        pipe->SetK(0.0002);
        for (const auto &r : rows) {
            auto row = std::make_unique<TPipeDnItem>();
            row->SetDnom(r.dn);
            row->SetDout(r.dout);
            row->SetDins(r.dins);
            // The index is the row count before the call, so each row is appended: DN 10 becomes
            // row 0 and DN 65 row 7.
            pipe->SetDnItem(pipe->GetDnCount(), std::move(row));
        }
        pipe->Compact();
        TCat cat;
        cat.SetSorted(false);
        // release() gives up ownership, so the setup must not use or free the pipe after this
        // line.
        cat.AddItem(pipe.release(), false);
        SetCatalogueDataFolder(Dir.path());
        cat.StoreToFile(Dir.filePath(QStringLiteral("Rury.pipe")), &PipeCatalogueVerInfo(), true);
        Insulations = std::make_unique<TDM_CatInsulations>();
        Module = std::make_unique<TDM_CatPipes>();
        Module->LoadCatalogues(false);
        Module->ClearProjectPipeTypes(true);
        Module->GetProjectPipeType(0)->SetDisplaySymbol(QStringLiteral("FE"));
    }
    // Declared first and therefore destroyed last: the folder stays until both modules are gone.
    QTemporaryDir Dir;
    std::unique_ptr<TDM_CatInsulations> Insulations;
    std::unique_ptr<TDM_CatPipes> Module;
};

// Built on the first call, which main delays until the application exists and the classes are
// registered; later cases share the same setup.
TPipeSetup &Setup()
{
    static TPipeSetup setup;
    return setup;
}

// The runs are created once in the constructor, outside the timing, and Size then works on the
// same objects in each pass.
struct TRunsCase : TBestTime {
    explicit TRunsCase(int count)
    {
        Setup();
        Runs.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            auto run = std::make_unique<TDatPipe>();
            run->SetD_PipeType(0);
            run->SetTyp(4);
            run->SetD_ForL(QStringLiteral("6"));
            // The flow climbs from 0.01 (i = 0) to 0.808 (i = 399) and starts again at i = 400.
            // Both 10,000 and 20,000 are multiples of 400, so both sizes have the same mix of
            // flows.
            run->SetR_MPrim(0.01 + 0.002 * (i % 400));
            run->SetR_TsPrim(70);
            run->SetR_dTPrim(20);
            Runs.push_back(std::move(run));
        }
    }
    void Size()
    {
        TErrorsWriter writer;
        // Installed for the whole pass, so all runs share one writer; declared after the writer,
        // the scope ends before the writer is destroyed.
        TErrorsWriterScope scope(&writer);
        for (auto &run : Runs) {
            // Every pass starts a run from reset results and adds both valves again. InitCalcData
            // and FreeCalcData are paired per run, not per pass.
            run->ResetResults();
            run->InitCalcData();
            run->TryAddValveBySymbol(QStringLiteral("KV=2.5"));
            run->TryAddValveBySymbol(QStringLiteral("DZT=4"));
            // The diameter has to be chosen before the pressure drop, which is worked out for it.
            run->SelectDn();
            // Marks the result as used, so that the compiler cannot drop the calculation.
            benchmark::DoNotOptimize(run->CalcPressureDrop());
            run->FreeCalcData();
        }
    }
    void Round()
    {
        Time([&] { Size(); });
    }
    std::vector<std::unique_ptr<TDatPipe>> Runs;
};

void BM_SizePipeRuns(benchmark::State &state)
{
    TRunsCase c(int(state.range(0)));
    for (auto _ : state)
        c.Size();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SizePipeRuns)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

bool ReportGrowth()
{
    // N is 10,000, compared with 20,000: times of 100 ms and 215 ms would give 2.15 and meet the
    // limit of 2.2.
    return ReportGrowthRatios<TRunsCase>("sizing pipe runs", {10000}, 3, 2.2);
}

} // namespace

// The platform is chosen before QGuiApplication, which reads it when constructed, and the classes
// are registered before the first benchmark builds the setup. A missed goal is only printed; the
// exit code stays 0.
int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    QGuiApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    return 0;
}
