#pragma once
// The growth check the benchmarks print after their runs: a case of size N and one of 2N are timed
// alternately, best of a few rounds, and the ratio of their best times is compared with a goal.
#include <cstdio>

// A case is made from its size and keeps its best time in seconds in Best after each Round().
template <class TCase, class TSize>
bool ReportGrowthRatio(TSize n, int rounds, double goal)
{
    TCase single(n);
    TCase twice(2 * n);
    for (int round = 0; round < rounds; ++round) {
        single.Round();
        twice.Round();
    }
    const double ratio = twice.Best / single.Best;
    std::printf("  N = %6lld: %7.2f ms -> %7.2f ms, ratio %.2f\n", static_cast<long long>(n), single.Best * 1e3,
                twice.Best * 1e3, ratio);
    return ratio <= goal;
}
