// The friction factor and the unit pressure loss of pipes for 1,000,000 (Re, k/d) pairs, Re
// log-uniform over 2,300 .. 10^7 and k/d uniform over 0 .. 0.01; reports the time per evaluation
// and the mean number of Colebrook-White steps, and after the table the ratio of the friction
// factor's time to that of an explicit closed-form friction formula (Swamee-Jain) over the same
// pairs, best of 7 interleaved rounds (goal: at most 6).
#include "GrowthRatio.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeHydraulics.h"
#include "lib/numbers/WaterProperties.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int KPairs = 1000000;
// The bore is in metres and the temperature in °C; the bore also turns Re and k/d into a flow and
// a roughness.
constexpr double KBore = 0.02, KTemperature = 60;

struct TPair {
    double re, r;
};

// Generated once and kept, so the friction factor, the closed form and the pressure loss all work
// on identical input.
const std::vector<TPair> &Pairs()
{
    static const std::vector<TPair> pairs = [] {
        // The fixed seed repeats the same pairs from run to run.
        std::mt19937 random(7103);
        // Drawing ln(Re) evenly gives each decade of Re an equal share; drawing Re itself evenly
        // would put about 90 % of the pairs above 10^6.
        std::uniform_real_distribution<double> logRe(std::log(2300.0), std::log(1e7)), rough(0, 0.01);
        std::vector<TPair> list(KPairs);
        for (TPair &p : list) {
            p.re = std::exp(logRe(random));
            p.r = rough(random);
        }
        return list;
    }();
    return pairs;
}

using TClock = std::chrono::steady_clock;

// Explicit, without iteration. For Re = 100,000 and r = 0.001 the logarithm is about -3.345,
// giving 0.25 / 11.19 = 0.0223. At r = 0 the Re term keeps the argument of the logarithm positive.
double SwameeJain(double re, double r)
{
    const double l = std::log10(r / 3.7 + 5.74 / std::pow(re, 0.9));
    return 0.25 / (l * l);
}

template <class F> double SecondsOf(F &&f)
{
    const auto start = TClock::now();
    f();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Returns the sum so that every evaluation counts towards a result. RunClosedForm has the same
// loop, so the ratio compares like with like.
double RunFriction()
{
    double sum = 0;
    for (const TPair &p : Pairs())
        sum += DarcyFrictionFactor(p.re, p.r);
    return sum;
}

double RunClosedForm()
{
    double sum = 0;
    for (const TPair &p : Pairs())
        sum += SwameeJain(p.re, p.r);
    return sum;
}

void BM_FrictionFactor(benchmark::State &state)
{
    // The steps are counted in a separate pass before the timed loop, which keeps the counting out
    // of the measured time.
    qint64 steps = 0, pairs = 0;
    for (const TPair &p : Pairs()) {
        int n = 0;
        ColebrookFrictionFactor(p.re, p.r, &n);
        steps += n;
        ++pairs;
    }
    double seconds = 0;
    qint64 done = 0;
    for (auto _ : state) {
        seconds += SecondsOf([] { benchmark::DoNotOptimize(RunFriction()); });
        done += KPairs;
    }
    state.SetItemsProcessed(done);
    // Total seconds over total evaluations: two iterations taking 0.08 s together make 2,000,000
    // evaluations, or 40 ns each.
    state.counters["ns_per_evaluation"] = seconds * 1e9 / double(done);
    state.counters["mean_iterations"] = double(steps) / double(pairs);
}

void BM_UnitPressureLoss(benchmark::State &state)
{
    TCatPipeItem pipe;
    pipe.SetBetaConn(1.0);
    auto row = std::make_unique<TPipeDnItem>();
    row->SetDout(0.025);
    row->SetDins(KBore);
    pipe.SetDnItem(0, std::move(row));
    const double nu = WaterKinematicViscosity(KTemperature);
    std::vector<std::pair<double, double>> flows; // flow and roughness of each pair
    flows.reserve(KPairs);
    // Inverts Re = v d / ν to get the velocity and multiplies by the area π d² / 4; the roughness
    // is k/d times the bore, at most 0.01 * 0.02 = 0.0002 m. Done beforehand, so the loop times
    // UnitPressureLoss alone.
    for (const TPair &p : Pairs())
        flows.emplace_back(p.re * nu / KBore * M_PI * KBore * KBore / 4, p.r * KBore);
    double seconds = 0;
    qint64 done = 0;
    for (auto _ : state) {
        seconds += SecondsOf([&] {
            double sum = 0;
            for (const auto &[q, k] : flows)
                sum += pipe.UnitPressureLoss(0, q, KTemperature, k, 0);
            benchmark::DoNotOptimize(sum);
        });
        done += KPairs;
    }
    state.SetItemsProcessed(done);
    state.counters["ns_per_evaluation"] = seconds * 1e9 / double(done);
}

void BM_ClosedForm(benchmark::State &state)
{
    double seconds = 0;
    qint64 done = 0;
    for (auto _ : state) {
        seconds += SecondsOf([] { benchmark::DoNotOptimize(RunClosedForm()); });
        done += KPairs;
    }
    state.SetItemsProcessed(done);
    state.counters["ns_per_evaluation"] = seconds * 1e9 / double(done);
}

BENCHMARK(BM_FrictionFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitPressureLoss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedForm)->Unit(benchmark::kMillisecond);

void PrintRatio()
{
    // Start values above any real time, so the first round replaces them.
    double friction = 1e300, closed = 1e300;
    for (int round = 0; round < 7; ++round) {
        // Both are timed in every round, so a slow spell of the machine tends to hit both, and the
        // minimum drops disturbed rounds.
        friction = std::min(friction, SecondsOf([] { benchmark::DoNotOptimize(RunFriction()); }));
        closed = std::min(closed, SecondsOf([] { benchmark::DoNotOptimize(RunClosedForm()); }));
    }
    std::printf("friction factor %.1f ns, closed form %.1f ns per evaluation: ratio %.2f (goal at most 6)\n",
                friction * 1e9 / KPairs, closed * 1e9 / KPairs, friction / closed);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RunRegisteredBenchmarks(argc, argv);
    PrintRatio();
    return 0;
}
