// Offers 100,000, 200,000 and 400,000 installation items of 5,000 products (four sizes each, new
// and existing mixed) to a material set in one collection, and reports how the time grows with
// the items: the ratio time(2N)/time(N) (linear growth gives 2).
#include "GrowthRatio.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"
#include "results/MatCat.h"
#include "results/MatItems.h"
#include "results/ResMatSet.h"
#include "results/ResultsRegistration.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>

namespace {

constexpr int KProducts = 5000;

// Installation item with values fixed at construction. The callbacks of TBenchSet read its size,
// price and state, and pass any nonzero state on as true.
class TBenchItem : public TLinesItem {
public:
    TBenchItem(const QString &symbol, qint32 state, const QString &size) : Symbol(symbol), State(state), Size(size) {}
    QString GetSymbol() const override { return Symbol; }
    qint32 GetState() const override { return State; }
    QString GetSize() const override { return Size; }
    double GetItemPrice() const override { return 1.5; }
    QString Symbol;
    qint32 State;
    QString Size;
};

// Used for both the catalogue and the offered items, so their symbols match: 2919 gives
// "ART-02919".
QString ProductSymbol(int i) { return QStringLiteral("ART-%1").arg(i, 5, 10, QLatin1Char('0')); }

// Built on the first call and kept until the process ends, so every TBenchSet can share it as its
// source catalogue.
TCustomCat &Products()
{
    static TCustomCat *cat = [] {
        auto *c = new TCustomCat;
        for (int i = 0; i < KProducts; ++i) {
            auto *item = new TSDPCatItem;
            item->SetSymbol(ProductSymbol(i));
            item->SetProducer(QStringLiteral("Firma %1").arg(i % 17));
            item->SetTyp(1 + i % 9);
            c->AddItem(item, true);
        }
        return c;
    }();
    return *cat;
}

// Supplies the callbacks through which the set creates and counts its rows and the sub-items by
// size below them.
class TBenchSet : public TDM_CustomResMatSet {
public:
    TBenchSet() : TDM_CustomResMatSet(nullptr, QStringLiteral("DM_BenchSet"))
    {
        Cat_Mat->SetSourceCat(&Products());
        // Rows must be of this type, because OnIncMatItem casts them to it without a check.
        ResMatItems->OnGetNewMatItem = [](TMatItems *, TLinesItem *, TCustomMatItem *&row) { row = new TMatItemWithSubitems; };
        ResMatItems->OnIncMatItem = [](TMatItems *, TLinesItem *inst, TCustomMatItem *row) {
            static_cast<TMatItemWithSubitems *>(row)->IncCount(inst->GetState() != 0);
            row->AddPricePro(inst->GetItemPrice());
        };
        // 0 means the same size and 1 a different one. The result gives no order, so it serves for
        // matching but not for sorting.
        ResMatItems->OnCompareInstItemAndSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub,
                                                      qint32 &result) { result = inst->GetSize() == sub->GetSize() ? 0 : 1; };
        ResMatItems->OnGetNewMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *&sub) {
            auto *sized = new TMatSizeSubItem;
            // The size has to be stored here, as later items are matched against it by the
            // comparison above.
            sized->SetSize(inst->GetSize());
            sub = sized;
        };
        ResMatItems->OnIncMatSubItem = [](TMatItems *, TLinesItem *inst, TCustomMatSubItem *sub) {
            static_cast<TMatSubItem *>(sub)->IncCount(inst->GetState() != 0);
        };
    }
};

struct TCollectCase : TBestTime {
    explicit TCollectCase(int count)
    {
        static const QString sizes[] = {QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                                        QStringLiteral("32")};
        // 7919 shares no factor with 5000, so any 5000 items in a row meet every product once, in
        // scattered order: 0, 2919, 838 and so on. The LL is needed because 399,999 * 7919 exceeds
        // the range of a 32-bit int.
        for (int i = 0; i < count; ++i)
            Items.emplace_back(ProductSymbol(int((i * 7919LL) % KProducts)), i % 3 == 0 ? 1 : 0, sizes[i % 4]);
    }
    // One full collection. It runs repeatedly on the same set, so each pass opens with
    // PrepareCollection and closes with FinishCollection.
    void Collect()
    {
        Set.PrepareCollection();
        for (TBenchItem &item : Items)
            Set.ResMatItems->AddInstItemBySymbol(item.Symbol, &item);
        Set.FinishCollection();
    }
    void Round()
    {
        Time([&] { Collect(); });
    }
    // A deque does not move its elements when it grows at the end, so the addresses handed to the
    // set stay valid. Declared before Set, the items also outlive it.
    std::deque<TBenchItem> Items;
    TBenchSet Set;
};

void BM_CollectMaterials(benchmark::State &state)
{
    TCollectCase c(int(state.range(0)));
    for (auto _ : state)
        c.Collect();
    // Read after the loop, so it shows the rows left by the last collection.
    state.counters["rows"] = c.Set.GetRowCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectMaterials)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

bool ReportGrowth()
{
    return ReportGrowthRatios<TCollectCase>("collecting materials", {100000, 200000}, 3, 2.2);
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    QGuiApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterResultsClasses();
    // Builds the shared catalogue up front, after the classes are registered, so that its cost
    // falls outside the measurements.
    Products();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    return 0;
}
