#pragma once
// What the benchmarks share: the best time of a case's rounds, the growth check they print after
// their runs (a case of size N and one of 2N are timed alternately, best of a few rounds, and the
// ratio of their best times is compared with a goal) and the end of their main.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best time in seconds of the rounds of one measure: Time runs a round's work and keeps its
// time when it is the best so far; Keep takes a time measured by the work itself.
struct TBestTime {
    template <class TWork> void Time(TWork &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        Keep(SecondsSince(start));
    }
    void Keep(double seconds) { Best = std::min(Best, seconds); }
    double Best = 1e9;
};

// A case of size Small and one of size Large after their rounds. A case is made from its size and
// keeps its best time in seconds in Best after each Round(); the rounds are interleaved, so that
// both sizes see the same state of the machine.
template <class TCase> struct TGrowth {
    std::unique_ptr<TCase> Small, Large;
    double Ratio() const { return Large->Best / Small->Best; }
};

template <class TCase, class TSize> TGrowth<TCase> MeasureGrowth(TSize small, TSize large, int rounds)
{
    TGrowth<TCase> growth{std::make_unique<TCase>(small), std::make_unique<TCase>(large)};
    for (int round = 0; round < rounds; ++round) {
        growth.Small->Round();
        growth.Large->Round();
    }
    return growth;
}

// One line of the growth check, N against 2N (Unit follows N, as " rooms"): true when the ratio
// keeps the goal.
template <class TCase, class TSize>
bool ReportGrowthRatio(TSize n, int rounds, double goal, const char *unit = "")
{
    const auto growth = MeasureGrowth<TCase, TSize>(n, TSize(2 * n), rounds);
    std::printf("  N = %6lld%s: %7.2f ms -> %7.2f ms, ratio %.2f\n", static_cast<long long>(n), unit,
                growth.Small->Best * 1e3, growth.Large->Best * 1e3, growth.Ratio());
    return growth.Ratio() <= goal;
}

// The claim of a growth check: what is measured, the rounds and the goal.
inline void PrintGrowthClaim(const char *what, int rounds, double goal)
{
    std::printf("\n%s: time(2N)/time(N), best of %d rounds, goal at most %.1f\n", what, rounds, goal);
}

// The claim and a line for each size: true when every ratio keeps the goal.
template <class TCase, class TSize>
bool ReportGrowthRatios(const char *what, std::initializer_list<TSize> sizes, int rounds, double goal,
                        const char *unit = "")
{
    PrintGrowthClaim(what, rounds, goal);
    bool met = true;
    for (const TSize n : sizes)
        met = ReportGrowthRatio<TCase, TSize>(n, rounds, goal, unit) && met;
    return met;
}

// The offscreen platform, unless the caller chose one; before the application object is made.
inline void UseOffscreenPlatformByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the registered benchmarks with the command line's options.
inline void RunRegisteredBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// The closing claim line of a growth check.
inline void PrintGrowthGoal(bool met) { std::printf("\ngrowth goal %s\n", met ? "met" : "NOT met"); }
