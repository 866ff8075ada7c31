// Heat flux and limit curve of 1,000,000 floor constructions per construction type; reports the
// time per calculation (one heat flux and one limit curve of one construction) and the share of
// constructions whose result is undefined, and after the table the undefined share of every type.
#include "GrowthRatio.h"
#include "underfloor/en1264/EN1264Tables.h"
#include "underfloor/en1264/EN1264TypeB.h"
#include "underfloor/en1264/EN1264TypesDG.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int KConstructions = 1000000;

// Constructions over the tables' range (types A, C and D): spacing 0.05 .. 0.45 m, covering
// 0 .. 0.15 m²K/W, screed 15 .. 100 mm with λE 0.8 .. 2.2 W/(mK), pipes 14 .. 20 mm, some of
// them sheathed.
std::vector<TEN1264Floor> MakeConstructions()
{
    std::mt19937 random(1264);
    std::uniform_real_distribution<double> spacing(0.05, 0.45), covering(0, 0.15),
        screed(0.015, 0.1), lambda(0.8, 2.2);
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
    }
    return list;
}

// Type B constructions where the shipped tables are complete: the limit-curve tables hold only the
// rows K_WL = 0.1 and 1.5, so every construction has one of them exactly. Half are weak devices
// (K_WL 0.1) under a thin, poorly conducting load-bearing layer (10 .. 30 mm, λE 0.15 .. 0.4) at
// spacings up to 0.375 m (beyond it the curve of K_WL 0.1 runs out at B_G 0, n_G 1); half are
// strong devices (K_WL 1.5) under 15 .. 65 mm of screed at spacings up to 0.45 m. Pipes as above.
std::vector<TEN1264Floor> MakeTypeBConstructions()
{
    std::mt19937 random(1264);
    std::uniform_real_distribution<double> unit(0, 1), covering(0, 0.15);
    const double diameters[] = {0.014, 0.016, 0.017, 0.018, 0.02};
    TCubicSplineInterpolationEngine &loadBearing = EN1264Tables().TableBu;
    std::vector<TEN1264Floor> list;
    list.reserve(KConstructions);
    for (int i = 0; static_cast<int>(list.size()) < KConstructions; ++i) {
        const bool weak = i % 2 == 0;
        const double kWL = weak ? 0.1 : 1.5;
        TEN1264Floor f;
        f.T = 0.05 + unit(random) * ((weak ? 0.375 : 0.45) - 0.05);
        f.RLambdaB = covering(random);
        f.Su = weak ? 0.01 + 0.02 * unit(random) : 0.015 + 0.05 * unit(random);
        f.LambdaE = weak ? 0.15 + 0.25 * unit(random) : 0.8 + 1.4 * unit(random);
        f.D = diameters[i % 5];
        f.SR = 0.002;
        f.LambdaR = 0.35;
        f.DM = i % 7 == 0 ? f.D + 0.004 : f.D;
        f.LambdaM = 0.3;
        f.Ru = 1.25;
        // The device makes up the rest of K_WL = (sWL·λWL + bu·su·λE)/0.125, to the last bit.
        const double bu = f.T <= 0.1 ? 1.0 : loadBearing.Evaluate(f.T);
        const double screedPart = bu * f.Su * f.LambdaE;
        f.LambdaWL = 1;
        f.SWL = kWL * 0.125 - screedPart;
        for (int step = 0; step < 8 && (f.SWL * f.LambdaWL + screedPart) / 0.125 != kWL; ++step)
            f.SWL = std::nextafter(f.SWL, (f.SWL * f.LambdaWL + screedPart) / 0.125 < kWL ? 1.0 : 0.0);
        if ((f.SWL * f.LambdaWL + screedPart) / 0.125 == kWL && f.SWL > 0)
            list.push_back(f);
    }
    return list;
}

std::map<std::string, double> &UndefinedShares()
{
    static std::map<std::string, double> shares;
    return shares;
}

using TClock = std::chrono::steady_clock;

void Report(benchmark::State &state, const char *type, qint64 calculations, qint64 failed,
            TClock::duration elapsed)
{
    state.SetItemsProcessed(calculations);
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    const double share = calculations ? double(failed) / double(calculations) : 0.0;
    state.counters["ns_per_calculation"] = calculations ? ns / double(calculations) : 0.0;
    state.counters["undefined_share"] = share;
    UndefinedShares()[type] = share;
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
    Report(state, "A/C", done, failed, elapsed);
}

void BM_TypeB(benchmark::State &state)
{
    const auto list = MakeTypeBConstructions();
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
    Report(state, "B", done, failed, elapsed);
}

void BM_TypeD(benchmark::State &state)
{
    const auto list = MakeConstructions();
    qint64 done = 0, failed = 0;
    TClock::duration elapsed{};
    for (auto _ : state) {
        const auto start = TClock::now();
        for (const TEN1264Floor &f : list) {
            double q = 0, qu = 0, qG = 0, dThetaHG = 0;
            const int flux = CalcFloorHeatFluxTypeD(q, qu, 40, 32, 20, 10, f);
            const int limit = CalcLimitCurveTypeD(qG, dThetaHG, f, 29, 20);
            benchmark::DoNotOptimize(qG);
            failed += (flux != EN1264Ok || limit != EN1264Ok);
        }
        elapsed += TClock::now() - start;
        done += KConstructions;
    }
    Report(state, "D", done, failed, elapsed);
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
    Report(state, "G", done, failed, elapsed);
}

BENCHMARK(BM_TypeAC)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypeB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypeD)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypeG)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    BuildEN1264Tables();
    SetEN1264MessagesEnabled(false);
    RunRegisteredBenchmarks(argc, argv);
    std::printf("\nUndefined share by construction type (0 means every figure is a complete calculation):\n");
    for (const auto &[type, share] : UndefinedShares())
        std::printf("  type %-4s %.3f\n", type.c_str(), share);
    return 0;
}
