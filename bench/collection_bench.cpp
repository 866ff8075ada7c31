// Stores and loads collections of up to 1,000,000 items, plain and sorted, and reports how the
// load time grows with the number of items (it should grow linearly).
#include "lib/LibRegistration.h"
#include "lib/LinesItem.h"
#include "lib/ObjectCollection.h"
#include "lib/ObjectStream.h"
#include "lib/SortedCollection.h"
#include "lib/StreamRegistry.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        TObjectStream stream;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterStreamClass<TBenchItem>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
