// Stores and loads collections of up to 1,000,000 items, plain and sorted, and reports how the
// time grows with the number of items: the ratio time(2N)/time(N) for load and store between
// 100,000 and 1,000,000 items (linear growth gives 2). The ratios are measured twice: with the C
// library's allocator at its defaults, then with the heap tuned as the program tunes it at start
// (KeepHeapForEditing: blocks up to 32 MiB from the heap, up to 256 MiB of free heap kept, the heap
// grown 64 MiB at a time in huge pages).
#include "GrowthRatio.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SortedCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "platform/HeapSettings.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

class TBenchItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    qint32 Number = 0;
    QString Symbol;
    QString GetSymbol() const override { return Symbol; }
    void Load(TObjectStream &s) override
    {
        TLinesItem::Load(s);
        Number = s.ReadInteger();
        Symbol = s.ReadString();
    }
    void Store(TObjectStream &s) override
    {
        TLinesItem::Store(s);
        s.WriteInteger(Number);
        s.WriteString(Symbol);
    }
};
ZRG_STREAM_CLASS(TBenchItem, TLinesItem, 0x7A000002)

// Items with ascending symbols, so that a sorted collection stores them in order.
template <class C> void Fill(C &collection, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        auto *item = new TBenchItem();
        item->Number = qint32(i);
        item->Symbol = QStringLiteral("S%1").arg(i, 8, 10, QLatin1Char('0'));
        collection.Insert(item);
    }
}

template <class C> void BM_Load(benchmark::State &state)
{
    C source;
    Fill(source, state.range(0));
    TObjectStream stream;
    source.Store(stream);
    for (auto _ : state) {
        stream.SetPosition(0);
        C loaded;
        loaded.Load(stream);
        benchmark::DoNotOptimize(loaded.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

template <class C> void BM_Store(benchmark::State &state)
{
    C source;
    Fill(source, state.range(0));
    TObjectStream stream; // one buffer for every round, as a program saving twice would
    for (auto _ : state) {
        stream.ClearMemory();
        source.Store(stream);
        benchmark::DoNotOptimize(stream.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_LoadPlain(benchmark::State &state) { BM_Load<TObjectCollection>(state); }
void BM_LoadSortedBySymbol(benchmark::State &state) { BM_Load<TCustomSortedBySymbolCollection>(state); }
void BM_StorePlain(benchmark::State &state) { BM_Store<TObjectCollection>(state); }

BENCHMARK(BM_LoadPlain)->RangeMultiplier(4)->Range(1 << 12, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadSortedBySymbol)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_StorePlain)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ growth ratios

// Load and store times of one collection of N items, best of the rounds.
template <class C> struct TGrowthCase {
    explicit TGrowthCase(qint64 n) { Fill(Source, n); }
    void Round()
    {
        Store.Time([&] {
            Stream.ClearMemory();
            Source.Store(Stream);
        });
        Stream.SetPosition(0);
        C loaded;
        Load.Time([&] { loaded.Load(Stream); });
        if (loaded.Count() != Source.Count())
            std::printf("loaded %d of %d items\n", loaded.Count(), Source.Count());
    }
    C Source;
    TObjectStream Stream;
    TBestTime Load, Store;
};

template <class C> bool ReportGrowth(const char *name, const char *heap)
{
    constexpr int KRounds = 9;
    const qint64 sizes[] = {100000, 250000, 500000};
    bool met = true;
    std::printf("\n%s, %s: time(2N)/time(N), best of %d rounds, goal at most 2.2\n", name, heap, KRounds);
    for (qint64 n : sizes) {
        const auto growth = MeasureGrowth<TGrowthCase<C>>(n, 2 * n, KRounds);
        const TGrowthCase<C> &single = *growth.Small, &twice = *growth.Large;
        const double loadRatio = twice.Load.Best / single.Load.Best;
        const double storeRatio = twice.Store.Best / single.Store.Best;
        met = met && loadRatio <= 2.2 && storeRatio <= 2.2;
        std::printf("  N = %7lld: load %7.2f ms -> %7.2f ms, ratio %.2f;  store %6.2f ms -> %6.2f ms, ratio %.2f\n",
                    static_cast<long long>(n), single.Load.Best * 1e3, twice.Load.Best * 1e3, loadRatio,
                    single.Store.Best * 1e3, twice.Store.Best * 1e3, storeRatio);
    }
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    // The allocator starts with its defaults; the program's own setting follows below.
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterStreamClass<TBenchItem>();
    RunRegisteredBenchmarks(argc, argv);
    bool met = true;
    for (const bool tuned : {false, true}) {
        // glibc's defaults cannot be set back, so the tuned heap comes second.
        if (tuned)
            KeepHeapForEditing();
        const char *heap = tuned ? "heap as the program sets it" : "allocator defaults";
        met = ReportGrowth<TObjectCollection>("plain collection", heap) && met;
        met = ReportGrowth<TCustomSortedBySymbolCollection>("collection sorted by symbol", heap) && met;
    }
    PrintGrowthGoal(met);
    return 0;
}
