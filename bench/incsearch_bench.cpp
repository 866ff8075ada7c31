// Searches catalogue trees of 50,000 to 400,000 entries for a text inside their symbols and
// descriptions (every hit reported) and reports how the time grows with the number of entries:
// time(2N)/time(N), goal at most 2.2.
#include "GrowthRatio.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/lists/IncSearchEngine.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The tree model's entries as a search source.
class TModelSource : public TIncSearchSource {
public:
    explicit TModelSource(const TCatTreeModel &model) : FModel(model) {}
    bool NextSearchEntry(int index, int &newIndex, QString &text, void *&data) override
    {
        // The model writes newIndex, which the next step needs to look up the item. At the end of
        // the entries data stays as it was.
        if (!FModel.NextSearchEntry(index, newIndex, text))
            return false;
        data = FModel.ItemOfNode(newIndex);
        return true;
    }

private:
    // Held by reference: the model must outlive the source, as it does in Search, where the source
    // is a local.
    const TCatTreeModel &FModel;
};

// The constructor builds catalogue and tree once, so rounds time the search alone. Cat is declared
// before Model and therefore outlives it.
struct TSearchCase : TBestTime {
    explicit TSearchCase(int count)
    {
        Cat.SetSorted(false);
        for (int i = 0; i < count; ++i) {
            auto *item = new TSDPCatItem();
            item->SetSymbol(QStringLiteral("V%1").arg(i, 7, 10, QLatin1Char('0')));
            // DN runs from 15 to 40 in steps of 5, Reihe from 0 to 96. Entry 42 reads "Ventil DN
            // 15 Reihe 42".
            item->SetDescription(QStringLiteral("Ventil DN %1 Reihe %2").arg(15 + i % 6 * 5).arg(i % 97));
            Cat.AddItem(item, true);
        }
        // The tree is built once, after all entries are in the catalogue.
        Model.SetCat(&Cat);
        Model.Rebuild();
    }
    int Search()
    {
        TModelSource source(Model);
        TIncSearchEngine engine(&source);
        engine.FindAll = true;
        int hits = 0;
        engine.OnFound = [&hits](const QString &, const QString &, void *, int) { ++hits; };
        // Only entries with i % 97 == 42 carry this text, 516 of 50,000. The descriptions write
        // "Reihe", so finding them relies on a search that ignores case.
        engine.Search(QStringLiteral("reihe 42"));
        return hits;
    }
    void Round()
    {
        Time([&] { benchmark::DoNotOptimize(Search()); });
    }
    TCat Cat;
    TCatTreeModel Model;
};

void BM_IncSearch(benchmark::State &state)
{
    TSearchCase c(int(state.range(0)));
    // Keeps the count of the last search; every iteration searches the same unchanged tree.
    int hits = 0;
    for (auto _ : state)
        hits = c.Search();
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IncSearch)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

bool ReportGrowth()
{
    // Each size is compared with its double, so the largest tree has 400,000 entries.
    return ReportGrowthRatios<TSearchCase>("incremental search", {50000, 100000, 200000}, 3, 2.2);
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
