// Heat flux and limit curve of 1,000,000 floor constructions spread over the range of the EN 1264-2
// tables; reports the time per calculation (one heat flux and one limit curve of one construction).
#include "underfloor/EN1264Tables.h"
#include "underfloor/EN1264TypeB.h"
#include "underfloor/EN1264TypesDG.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int KConstructions = 1000000;

// Constructions over the tables' range: spacing 0.05 .. 0.45 m, covering 0 .. 0.15 m²K/W, screed
// 15 .. 100 mm with λE 0.8 .. 2.2 W/(mK), pipes 14 .. 20 mm, some of them sheathed, devices of
// K_WL up to 1 for type B.
std::vector<TEN1264Floor> MakeConstructions()
{
    std::mt19937 random(1264);
    std::uniform_real_distribution<double> spacing(0.05, 0.45), covering(0, 0.15),
        screed(0.015, 0.1), lambda(0.8, 2.2), kWL(0.0, 0.125);
    const double diameters[] = {0.014, 0.016, 0.017, 0.018, 0.02};
    std::vector<TEN1264Floor> list(KConstructions);
    for (int i = 0; i < KConstructions; ++i) {
        TEN1264Floor &f = list[size_t(i)];
        f.T = spacing(random);
        f.RLambdaB = covering(random);
        f.Su = screed(random);
        f.LambdaE = lambda(random);
        f.D = diameters[i % 5];
        f.SR = 0.002;
        f.LambdaR = 0.35;
        f.DM = i % 7 == 0 ? f.D + 0.004 : f.D;
        f.LambdaM = 0.3;
        f.Ru = 1.25;
        f.SWL = kWL(random);
        f.LambdaWL = 1;
    }
    return list;
}

using TClock = std::chrono::steady_clock;

void Report(benchmark::State &state, qint64 calculations, qint64 failed, TClock::duration elapsed)
{
    state.SetItemsProcessed(calculations);
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    state.counters["ns_per_calculation"] = calculations ? ns / double(calculations) : 0.0;
    state.counters["undefined_share"] = calculations ? double(failed) / double(calculations) : 0.0;
}

void BM_TypeAC(benchmark::State &state)
{
    const auto list = MakeConstructions();
    qint64 done = 0, failed = 0;
    TClock::duration elapsed{};
    for (auto _ : state) {
        const auto start = TClock::now();
        for (const TEN1264Floor &f : list) {
            double q = 0, qu = 0, qG = 0, dThetaHG = 0, thetaF = 0;
            const int flux = CalcFloorHeatFluxTypeAC(q, qu, 40, 32, 20, 10, f, false, false);
            const int limit = CalcLimitCurveTypeAC(qG, f, 29, 20, q, dThetaHG, thetaF, false, false);
            benchmark::DoNotOptimize(qG);
            failed += (flux != EN1264Ok || limit != EN1264Ok);
        }
        elapsed += TClock::now() - start;
        done += KConstructions;
    }
    Report(state, done, failed, elapsed);
}

void BM_TypeB(benchmark::State &state)
{
    const auto list = MakeConstructions();
    qint64 done = 0, failed = 0;
    TClock::duration elapsed{};
    for (auto _ : state) {
        const auto start = TClock::now();
        for (const TEN1264Floor &f : list) {
            double q = 0, qu = 0, qG = 0, dThetaHG = 0, thetaF = 0;
            const int flux = CalcFloorHeatFluxTypeB(q, qu, 40, 32, 20, 10, f, false, false);
            const int limit = CalcLimitCurveTypeB(qG, dThetaHG, f, 29, 20, q, thetaF);
            benchmark::DoNotOptimize(qG);
            failed += (flux != EN1264Ok || limit != EN1264Ok);
        }
        elapsed += TClock::now() - start;
        done += KConstructions;
    }
    Report(state, done, failed, elapsed);
}

void BM_TypeG(benchmark::State &state)
{
    std::mt19937 random(1264);
    std::uniform_real_distribution<double> spacing(0.1, 0.3), cover(0.02, 0.2);
    std::vector<TEN1264PlateFloor> list(KConstructions);
    for (TEN1264PlateFloor &f : list) {
        f.T = spacing(random);
        f.D = 0.016;
        f.SR = 0.002;
        f.LambdaR = 0.35;
        f.Gap = 0.005;
        f.SWL = 0.0005;
        f.LambdaWL = 200;
        f.Rx = cover(random);
        f.Rb = 1.4;
        f.GrooveWidth = 0.017;
        f.GrooveDepth = 0.017;
        f.LambdaIns = 0.035;
    }
    qint64 done = 0, failed = 0;
    TClock::duration elapsed{};
    for (auto _ : state) {
        const auto start = TClock::now();
        for (const TEN1264PlateFloor &f : list) {
            double q = 0, qu = 0, qG = 0, dThetaHG = 0;
            const int flux = CalcFloorHeatFluxTypeG(q, f, 40, 32, 20, 10, qu);
            const int limit = CalcLimitCurveTypeG(qG, dThetaHG, f, 29, 20);
            benchmark::DoNotOptimize(qG);
            failed += (flux != EN1264Ok || limit != EN1264Ok);
        }
        elapsed += TClock::now() - start;
        done += KConstructions;
    }
    Report(state, done, failed, elapsed);
}

BENCHMARK(BM_TypeAC)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypeB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypeG)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    BuildEN1264Tables();
    SetEN1264MessagesEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
