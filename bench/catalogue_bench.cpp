// Writes and reads a catalogue file of 50,000 items (full items and index entries) and finds
// items in it by symbol, display symbol and symbol hash, and reports the time of each.
#include "catalogue/CatalogueRegistration.h"
#include "lib/LibRegistration.h"
#include "records/RecordsRegistration.h"
#include "catalogue/CatItemLayers.h"
#include "catalogue/CustomCat.h"
#include "lib/FileVerInfo.h"
#include "lib/StreamRegistry.h"
#include "lib/TextChecksums.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class TBenchCatItem : public TSDPPicBloCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
};

constexpr qint64 KItems = 50000;

TFileVerInfo &BenchInfo()
{
    static TFileVerInfo info({QStringLiteral("ZRGBENCHCAT1")});
    return info;
}

QString CatalogueFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.cat"));
    if (QFile::exists(path))
        return path;
    TCat cat;
    for (qint64 i = 0; i < KItems; ++i) {
        auto *item = new TBenchCatItem;
        item->SetTyp(int(i % 40));
        item->SetSymbol(QStringLiteral("HK%1").arg(i, 6, 10, QLatin1Char('0')));
        item->SetDescription(QStringLiteral("Heizkörper Typ %1, Bauhöhe 600 mm").arg(i % 40));
        item->SetProducer(QStringLiteral("Werk %1").arg(i % 17));
        item->SetPictureSymbol(QStringLiteral("BILD%1").arg(i % 40));
        cat.AddItem(item, false);
    }
    cat.StoreToFile(path, &BenchInfo(), true);
    return path;
}

void BM_StoreCatalogue(benchmark::State &state)
{
    QTemporaryDir dir;
    TCat cat;
    cat.LoadFromFile(CatalogueFile(dir), &BenchInfo(), true, false);
    for (auto _ : state)
        cat.StoreToFile(dir.filePath(QStringLiteral("out.cat")), &BenchInfo(), true);
    state.SetItemsProcessed(state.iterations() * KItems);
}

void BM_LoadCatalogue(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = CatalogueFile(dir);
    for (auto _ : state) {
        TCat cat;
        cat.LoadFromFile(path, &BenchInfo(), true, false);
        benchmark::DoNotOptimize(cat.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * KItems);
}

void BM_LoadIndex(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = CatalogueFile(dir);
    for (auto _ : state) {
        TIndCat cat;
        cat.GetItems().LoadIndexFromFile(path, nullptr, true, false, &BenchInfo());
        benchmark::DoNotOptimize(cat.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * KItems);
}

// Finds in a loaded catalogue of 50,000 items: by symbol, by display symbol (the binary search)
// and by symbol hash. Each iteration is one find of a symbol that is there.
template <class F> void RunFinds(benchmark::State &state, F &&find)
{
    QTemporaryDir dir;
    TCat cat;
    cat.LoadFromFile(CatalogueFile(dir), &BenchInfo(), true, false);
    QStringList symbols;
    for (qint64 i = 0; i < KItems; i += 997)
        symbols << QStringLiteral("hk%1").arg(i, 6, 10, QLatin1Char('0'));
    qsizetype next = 0;
    find(cat, symbols[0]); // builds the find index once
    for (auto _ : state) {
        benchmark::DoNotOptimize(find(cat, symbols[next]));
        next = (next + 1) % symbols.size();
    }
}

void BM_FindBySymbol(benchmark::State &state)
{
    RunFinds(state, [](TCat &cat, const QString &s) { return cat.FindBySymbol(s, true); });
}

void BM_FindByDisplaySymbol(benchmark::State &state)
{
    RunFinds(state, [](TCat &cat, const QString &s) { return cat.FindByDisplaySymbol(s, true); });
}

void BM_FindBySymbolCRC(benchmark::State &state)
{
    RunFinds(state, [](TCat &cat, const QString &s) { return cat.FindBySymbolCRC(quint32(Crc32OfText(s.toUpper()))); });
}

} // namespace

ZRG_STREAM_CLASS(TBenchCatItem, TSDPPicBloCatItem, 0x7A000010)

BENCHMARK(BM_StoreCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBySymbol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByDisplaySymbol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindBySymbolCRC)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterStreamClass<TBenchCatItem>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "catalogue_bench.moc"
