// Underfloor coil design: room groups of 4, 8 and 16 rooms, one coil a room, each coil with a
// peripheral zone, both spacings and the temperature drop searched over a system of six spacings
// (0.10 .. 0.35 m), as the room calculation asks SelectUFCoil. Reports the time per room group and
// per coil and the construction calculations per coil; after the table time(2N)/time(N) (goal at
// most 2.2) and the time of one construction calculation inside the search against the plain
// EN 1264 heat flux and limit curve of the same floor (goal at most 3).
#include "UFCoilTestFloor.h"

#include "underfloor/coils/UFCoilSelection.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/en1264/EN1264HeatFlux.h"
#include "underfloor/en1264/EN1264Tables.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include "GrowthRatio.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

TUFCoilTestFloor *GFloor = nullptr;
TCatUFRadiatorItem *GConstruction = nullptr;

void MakeConstruction(std::unique_ptr<TCatUFRadiatorItem> &holder)
{
    holder = GFloor->NewConstruction();
    TDatUFRadSystem &system = *holder->GetUFRadSystem();
    system.SetD_ForTmin(QStringLiteral("0.10"));
    system.SetD_ForTmax(QStringLiteral("0.35"));
    system.RebuildDnTable();
    GConstruction = holder.get();
}

// Room i of a group: 8 .. 22 m² with 1.5 .. 3 m² of peripheral zone, 45 .. 80 W/m².
TUFCoilSelection Room(int i)
{
    TUFCoilSelection coil;
    coil.Ts = 45;
    coil.ThetaI = i % 4 == 0 ? 24 : 20;
    coil.ThetaU = 20;
    coil.A = 8 + (i * 7) % 15;
    coil.Ap = 1.5 + (i % 4) * 0.5;
    coil.Qreq = coil.A * (45 + (i * 11) % 36);
    coil.Dn = 16;
    coil.dPmax = 25000;
    coil.LConn = 2 + i % 6;
    return coil;
}

// Designs every coil of a room group of n rooms; answers the construction calculations made.
long long DesignGroup(int n)
{
    const quint64 before = UFConstructionCalculations();
    for (int i = 0; i < n; ++i) {
        TUFCoilSelection coil = Room(i);
        SelectUFCoil(GConstruction, false, coil);
        benchmark::DoNotOptimize(coil.Qr);
    }
    return (long long)(UFConstructionCalculations() - before);
}

void BM_RoomGroup(benchmark::State &state)
{
    const int n = int(state.range(0));
    long long calculations = 0;
    for (auto _ : state)
        calculations += DesignGroup(n);
    const double coils = double(state.iterations()) * n;
    state.SetItemsProcessed(qint64(coils));
    state.counters["per_coil"] = benchmark::Counter(coils, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["calculations_per_coil"] = double(calculations) / coils;
}

struct TGroupCase : TBestTime {
    explicit TGroupCase(int n) : N(n) {}
    void Round()
    {
        Time([&] { DesignGroup(N); });
    }
    int N;
};

// The plain EN 1264 heat flux and limit curve of the test floor at the spacings and drops a
// search tries, without any preparation from the construction.
double PlainCalculationSeconds(int count)
{
    TEN1264Floor f;
    f.RLambdaB = 0.1;
    f.LambdaE = 1.2;
    f.Su = 0.045;
    f.D = 0.016;
    f.SR = 0.002;
    f.LambdaR = 0.35;
    f.DM = 0.016;
    f.LambdaM = 0.35;
    f.Ru = 0.75 + 0.17;
    const double spacings[] = {0.10, 0.15, 0.20, 0.25, 0.30, 0.35};
    const auto start = TClock::now();
    for (int i = 0; i < count; ++i) {
        f.T = spacings[i % 6];
        const double sigma = 5 + (i % 19) * 0.5;
        double q = 0, qu = 0, qG = 0, dThetaHG = 0, thetaF = 0;
        CalcFloorHeatFluxTypeAC(q, qu, 45, 45 - sigma, 20, 20, f, false, false);
        CalcLimitCurveTypeAC(qG, f, 29, 20, q, dThetaHG, thetaF, false, false);
        benchmark::DoNotOptimize(qG);
    }
    return SecondsSince(start) / count;
}

BENCHMARK(BM_RoomGroup)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    BuildEN1264Tables();
    SetEN1264MessagesEnabled(false);
    TUFCoilTestFloor floor;
    GFloor = &floor;
    std::unique_ptr<TCatUFRadiatorItem> construction;
    MakeConstruction(construction);

    RunRegisteredBenchmarks(argc, argv);

    constexpr int KRounds = 7;
    std::printf("\nRoom group design, time(2N)/time(N), best of %d interleaved rounds, goal <= 2.2:\n", KRounds);
    bool met = true;
    for (int n : {4, 8})
        met = ReportGrowthRatio<TGroupCase>(n, KRounds, 2.2) && met;

    // One construction calculation inside the search: the design time of a group over its
    // calculations, against the plain routines on the same floor.
    double perCalculation = 1e9;
    long long calculations = 0;
    for (int round = 0; round < KRounds; ++round) {
        const auto start = TClock::now();
        calculations = DesignGroup(16);
        perCalculation = std::min(perCalculation, SecondsSince(start) /
                                                      double(std::max(1LL, calculations)));
    }
    double plain = 1e9;
    for (int round = 0; round < KRounds; ++round)
        plain = std::min(plain, PlainCalculationSeconds(20000));
    const double ratio = perCalculation / plain;
    std::printf("Construction calculation in the search: %.0f ns (%lld per 16 coils), plain EN 1264 %.0f ns, "
                "ratio %.2f, goal <= 3\n",
                perCalculation * 1e9, calculations, plain * 1e9, ratio);
    met = met && ratio <= 3;
    std::printf("%s\n", met ? "All goals met." : "A goal was missed.");
    return 0;
}
