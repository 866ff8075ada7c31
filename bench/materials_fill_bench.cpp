// Bill of materials: the test house with 100, 200 and 400 room groups of 8 rooms (each room with
// one panel radiator and one floor coil), calculated once; then FillMaterialsTables of the
// underfloor set is timed alone (every group collected into the sets and worked out, the bill
// tables filled, the whole project collected again). Prints the time per group and
// time(2N)/time(N) for N = 100 and 200 groups (goal at most 2.2). One house lives at a time: the
// rooms module, the sets' container and the bill tables are the program's single instances.
#include "GrowthRatio.h"
#include "ProjectTestHouse.h"
#include "TestLayers.h"

#include "results/PrnMaterials.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetProducers.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSetUFRadiators.h"
#include "results/ResMatSets.h"
#include "lib/messages/MessageBoxes.h"

#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <vector>

namespace {

struct TFillCase : TBestTime {
    explicit TFillCase(int groups) : Groups(groups)
    {
        int storeys = 1;
        for (int s : {10, 8, 5, 4, 2})
            if (groups % s == 0) {
                storeys = s;
                break;
            }
        House.Build(storeys, groups / storeys, 8);
        Sets.SetSets(&Producers, &Valves, &Fittings, &Radiators, &Pipes, &UF);
        Sets.RegisterSets();
        House.Calculate();
    }
    void Round()
    {
        Time([&] { UF.FillMaterialsTables(false); });
        for (TDM_CustomResItem *set : Sets.Sets())
            set->FinishCollection();
    }
    int Groups;
    TProjectTestHouse House;
    TDM_PrnMaterials Prn;
    TDM_ResMatSetProducers Producers;
    TDM_ResMatSetDzt Valves;
    TDM_ResMatSetFittings Fittings;
    TDM_ResMatSetRadiators Radiators;
    TDM_ResMatSetPipes Pipes;
    TDM_ResMatSetUFRadiators UF;
    TDM_ResMatSets Sets;
};

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QGuiApplication application(argc, argv);
    QTemporaryDir settings;
    SetUpTestLayers(settings);
    const TShowMessagesScope quiet(false);

    constexpr int KRounds = 3;
    std::printf("FillMaterialsTables, best of %d rounds:\n", KRounds);
    std::vector<double> best;
    for (int n : {100, 200, 400}) {
        TFillCase fill(n);
        for (int round = 0; round < KRounds; ++round)
            fill.Round();
        best.push_back(fill.Best);
        std::printf("  %4d groups: %9.2f ms, %7.3f ms per group\n", n, fill.Best * 1e3, fill.Best * 1e3 / n);
    }
    std::printf("\ntime(2N)/time(N), goal <= 2.2:\n");
    bool met = true;
    for (size_t i = 0; i + 1 < best.size(); ++i) {
        const double ratio = best[i + 1] / best[i];
        std::printf("  N = %4d: ratio %.2f\n", 100 << i, ratio);
        met = met && ratio <= 2.2;
    }
    return met ? 0 : 1;
}
