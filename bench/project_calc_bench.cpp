// Whole-project calculation: the test house with 504, 1,000 and 2,000 rooms in room groups of 8,
// each room with one panel radiator and one floor coil whose spacings and σ the design searches.
// One run checks the rooms and calculates the project (every construction refreshed, every
// building item calculated, the room-group list rebuilt, the materials collected). Prints the time
// per room and time(2N)/time(N) for N = 1,000 (goal at most 2.2).
#include "ProjectTestHouse.h"
#include "TestLayers.h"

#include "GrowthRatio.h"

#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using TClock = std::chrono::steady_clock;

// A house of `rooms` rooms (rounded up to whole groups of 8) on up to ten storeys of equal size.
struct THouseCase {
    explicit THouseCase(int rooms)
    {
        const int groups = (rooms + 7) / 8;
        int storeys = 1;
        for (int s : {10, 9, 7, 5})
            if (groups % s == 0) {
                storeys = s;
                break;
            }
        House.Build(storeys, groups / storeys, 8);
        Rooms = House.RoomCount();
    }
    void Round()
    {
        const auto start = TClock::now();
        House.Calculate();
        Best = std::min(Best, std::chrono::duration<double>(TClock::now() - start).count());
    }
    TProjectTestHouse House;
    int Rooms = 0;
    double Best = 1e9;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QGuiApplication application(argc, argv);
    QTemporaryDir settings;
    SetUpTestLayers(settings);

    constexpr int KRounds = 3;
    std::printf("Whole-project calculation, best of %d rounds:\n", KRounds);
    for (int n : {500, 1000, 2000}) {
        THouseCase house(n);
        for (int round = 0; round < KRounds; ++round)
            house.Round();
        std::printf("  %5d rooms: %9.2f ms, %7.3f ms per room\n", house.Rooms, house.Best * 1e3,
                    house.Best * 1e3 / house.Rooms);
    }
    std::printf("\ntime(2N)/time(N), goal <= 2.2:\n");
    const bool met = ReportGrowthRatio<THouseCase>(1000, KRounds, 2.2);
    return met ? 0 : 1;
}
