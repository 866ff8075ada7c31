// Calculates building trees of 5,000 to 80,000 rooms (ten rooms a room group, ten room groups a
// storey) and reports how the time of the whole tree's calculation grows with the number of
// rooms: the ratio time(2N)/time(N) (linear growth gives 2; the goal is at most 2.2).
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/items/DatObject.h"
#include "lib/LibRegistration.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/building/BuildingParts.h"
#include "records/RecordsRegistration.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int KRoomsPerGroup = 10;
constexpr int KGroupsPerStorey = 10;

// A room whose calculation gives a fixed heat load, output, area and volume.
class TBenchRoom : public TDatCustomBuildingPart {
public:
    qint32 GetRank() const override { return 2; }
    void CalcItem() override
    {
        TDatCustomBuildingPart::CalcItem();
        SetStored(svQHLc, 800);
        SetStored(svQpconv, 850);
        SetStored(svQrconv, 820);
        SetStored(svA, 18);
        SetStored(svV, 45);
    }
};

class TBenchGroup : public TDatCustomBuildingPartWithChildItems {
public:
    qint32 GetRank() const override { return 1; }
};

class TBenchStorey : public TDatCustomBuildingPartWithChildItems {
public:
    qint32 GetRank() const override { return 0; }
};

// A rooms catalogue holding a tree of Rooms rooms and the building over it.
struct TBenchTree {
    explicit TBenchTree(qint64 rooms)
    {
        Cat.SetSorted(false);
        qint64 made = 0;
        for (qint64 storey = 0; made < rooms; ++storey) {
            Add(new TBenchStorey, 0);
            for (int group = 0; group < KGroupsPerStorey && made < rooms; ++group) {
                Add(new TBenchGroup, 1);
                for (int room = 0; room < KRoomsPerGroup && made < rooms; ++room, ++made)
                    Add(new TBenchRoom, 2);
            }
        }
        Building.SetRoomsCat(&Cat);
        Rooms = rooms;
    }
    void Add(TDatCustomSimpleBuildingPart *part, quint16 level)
    {
        part->SetTreeLevel(level);
        Cat.AddItem(part, false);
    }
    // The whole tree calculated afresh; answers the building's heat load.
    double Calculate()
    {
        RaiseCalculationStamp();
        Building.CalcItem();
        return Building.GetR_QHLc();
    }

    TCat Cat;
    TDatBuilding Building;
    qint64 Rooms = 0;
};

void BM_CalculateBuilding(benchmark::State &state)
{
    TBenchTree tree(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Calculate());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CalculateBuilding)->RangeMultiplier(2)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity();

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best time of one calculation of a tree.
struct TGrowthCase {
    explicit TGrowthCase(qint64 rooms) : Tree(rooms) {}
    void Round()
    {
        const auto start = std::chrono::steady_clock::now();
        const double load = Tree.Calculate();
        Time = std::min(Time, Seconds(start));
        if (load != 800.0 * double(Tree.Rooms))
            std::printf("wrong sum %.0f for %lld rooms\n", load, static_cast<long long>(Tree.Rooms));
    }
    TBenchTree Tree;
    double Time = 1e9;
};

bool ReportGrowth()
{
    constexpr int KRounds = 9;
    const qint64 sizes[] = {5000, 10000, 20000, 40000};
    bool met = true;
    std::printf("\nbuilding tree calculation: time(2N)/time(N), best of %d rounds, goal at most 2.2\n", KRounds);
    for (qint64 n : sizes) {
        auto single = std::make_unique<TGrowthCase>(n);
        auto twice = std::make_unique<TGrowthCase>(2 * n);
        // Interleaved, so that both sizes see the same state of the machine.
        for (int round = 0; round < KRounds; ++round) {
            single->Round();
            twice->Round();
        }
        const double ratio = twice->Time / single->Time;
        met = met && ratio <= 2.2;
        std::printf("  N = %6lld rooms: %8.2f ms -> %8.2f ms, ratio %.2f\n", static_cast<long long>(n),
                    single->Time * 1e3, twice->Time * 1e3, ratio);
    }
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = ReportGrowth();
    std::printf("\ngrowth goal %s\n", met ? "met" : "NOT met");
    return 0;
}
