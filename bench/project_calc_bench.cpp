// A whole project of 504, 1,000 and 2,000 rooms (the test house, room groups of 8, each room with
// one panel radiator and one floor coil whose spacings and σ the design searches): it is opened
// from its file, calculated (rooms checked, every construction refreshed, every building item
// calculated, the room-group list rebuilt, the materials collected) and saved. Prints each step's
// time per room, the growth of each from 504 to 2,000 rooms (linear: 3.97; goal at most 1.15
// times that), and the two goals of the calculation: 2,000 rooms in under 1 s, and
// time(2,000)/time(504) at most 4.4 (504 rooms, whole groups of 8, make the ratio the stricter).
// The exit code is 0 only when every goal is met. For information, the calculation is also timed in
// the processor time of the thread (a busy machine stretches the clock time, not that).
// With a room count as its argument (`zrg_bench_projectcalc 2000`) it only runs that size, for a
// profiler, and prints its times.
// Only one house is alive at a time: the project modules are reached through the program-wide
// accessors, which name the house made last.
#include "GrowthRatio.h"
#include "ProjectTestHouse.h"
#include "TestLayers.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <utility>

namespace {

using TClock = std::chrono::steady_clock;

struct TTimes {
    double Open = 1e9, Calculate = 1e9, Save = 1e9, CalculateCpu = 1e9;
};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Seconds(const std::function<bool()> &step, bool &ok)
{
    const auto start = TClock::now();
    ok = step() && ok;
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// One round for a house of `rooms` rooms (whole groups of 8 on up to ten storeys): built and saved
// once untimed, then opened, calculated and saved again, each timed; the house is freed at the end.
bool Round(int rooms, const QString &file, int &roomCount, TTimes &best)
{
    const int groups = (rooms + 7) / 8;
    int storeys = 1;
    for (int s : {10, 9, 7, 5})
        if (groups % s == 0) {
            storeys = s;
            break;
        }
    TProjectTestHouse house;
    house.Build(storeys, groups / storeys, 8);
    roomCount = house.RoomCount();
    house.Root.SetFileName(file);
    if (!house.Root.SaveDocument())
        return false;
    house.Root.ClearDocument();
    bool ok = true;
    const double open = Seconds(
        [&] {
            house.Root.SetFileName(file);
            return house.Root.LoadDocument(false) && house.RoomCount() == roomCount;
        },
        ok);
    const double cpuStart = ThreadCpuSeconds();
    const double calculate = Seconds([&] { return house.Calculate().isEmpty(); }, ok);
    best.CalculateCpu = std::min(best.CalculateCpu, ThreadCpuSeconds() - cpuStart);
    const double save = Seconds([&] { return house.Root.SaveDocument(); }, ok);
    best.Open = std::min(best.Open, open);
    best.Calculate = std::min(best.Calculate, calculate);
    best.Save = std::min(best.Save, save);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QGuiApplication application(argc, argv);
    QTemporaryDir settings;
    SetUpTestLayers(settings);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Haus.zrg"));

    constexpr int KRounds = 3;
    if (argc > 1) {
        const int n = std::atoi(argv[1]);
        if (n <= 0)
            return 2;
        TTimes times;
        int roomCount = 0;
        for (int round = 0; round < KRounds; ++round)
            if (!Round(n, file, roomCount, times))
                return 2;
        std::printf("%d rooms, best of %d rounds: open %.3f s, calculate %.3f s (thread %.3f s), save %.3f s\n",
                    roomCount, KRounds, times.Open, times.Calculate, times.CalculateCpu, times.Save);
        return 0;
    }
    const int sizes[] = {500, 1000, 2000};
    std::map<int, TTimes> best;
    std::map<int, int> rooms;
    // The sizes alternate from round to round, so that a busy machine slows all alike.
    for (int round = 0; round < KRounds; ++round)
        for (int n : sizes)
            if (!Round(n, file, rooms[n], best[n])) {
                std::printf("%d rooms: opening, calculating or saving failed\n", n);
                return 2;
            }

    std::printf("Project of N rooms opened, calculated and saved, best of %d rounds (ms per room):\n", KRounds);
    std::printf("  %6s %10s %10s %10s\n", "rooms", "open", "calculate", "save");
    for (int n : sizes) {
        const TTimes &t = best[n];
        const double r = rooms[n];
        std::printf("  %6d %10.3f %10.3f %10.3f\n", rooms[n], t.Open * 1e3 / r, t.Calculate * 1e3 / r,
                    t.Save * 1e3 / r);
    }
    const TTimes &small = best[500], &large = best[2000];
    const double roomRatio = double(rooms[2000]) / rooms[500];
    const double open = large.Open / small.Open, calculate = large.Calculate / small.Calculate,
                 save = large.Save / small.Save;
    std::printf("\nGrowth from %d to %d rooms (x%.2f; linear growth gives the same, goal <= %.2f):\n", rooms[500],
                rooms[2000], roomRatio, roomRatio * 1.15);
    std::printf("  open %.2f, calculate %.2f, save %.2f\n", open, calculate, save);
    const bool linear = std::max({open, calculate, save}) <= roomRatio * 1.15;
    std::printf("\nWhole-project calculation, time(2N)/time(N):");
    for (const auto &[from, to] : {std::pair(500, 1000), std::pair(1000, 2000)})
        std::printf(" N = %d: %.2f;", rooms[from], best[to].Calculate / best[from].Calculate);
    constexpr double KLimitSeconds = 1.0, KLimitRatio = 4.4;
    const bool fast = large.Calculate < KLimitSeconds, scaling = calculate <= KLimitRatio;
    std::printf("\nWhole-project calculation of %d rooms: %.3f s (goal under %.1f s): %s\n", rooms[2000],
                large.Calculate, KLimitSeconds, fast ? "met" : "NOT met");
    std::printf("time(%d)/time(%d) of the calculation: %.2f (goal at most %.1f): %s\n", rooms[2000], rooms[500],
                calculate, KLimitRatio, scaling ? "met" : "NOT met");
    std::printf("Open, calculate and save within 1.15 x linear growth: %s\n", linear ? "met" : "NOT met");
    std::printf("For information, the calculation in processor time of the thread: %d rooms %.3f s, %d rooms "
                "%.3f s, ratio %.2f\n",
                rooms[500], small.CalculateCpu, rooms[2000], large.CalculateCpu, large.CalculateCpu / small.CalculateCpu);
    const bool met = linear && fast && scaling;
    return met ? 0 : 1;
}
