// Calculates building trees of 5,000 to 80,000 rooms (ten rooms a room group, ten room groups a
// storey) and reports how the time of the whole tree's calculation grows with the number of
// rooms: the ratio time(2N)/time(N) (linear growth gives 2; the goal is at most 2.2).
#include "GrowthRatio.h"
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

// The best time of one calculation of a tree.
struct TGrowthCase : TBestTime {
    explicit TGrowthCase(qint64 rooms) : Tree(rooms) {}
    void Round()
    {
        double load = 0;
        Time([&] { load = Tree.Calculate(); });
        if (load != 800.0 * double(Tree.Rooms))
            std::printf("wrong sum %.0f for %lld rooms\n", load, static_cast<long long>(Tree.Rooms));
    }
    TBenchTree Tree;
};

bool ReportGrowth()
{
    return ReportGrowthRatios<TGrowthCase, qint64>("building tree calculation", {5000, 10000, 20000, 40000}, 9, 2.2,
                                                   " rooms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    return 0;
}
