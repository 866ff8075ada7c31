// Saves and opens a project whose parts hold up to 100,000 small items through the project
// document (safe saving to a real file, all four passes), and reports how the time grows with
// the number of items (it should grow linearly).
#include "GrowthRatio.h"
#include "app/Startup.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "project/document/CustomDat.h"
#include "project/document/CustomDatItem.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class TBenchProjectItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    qint32 Number = 0;
    double Value = 0;
    QString Symbol;
    QString GetSymbol() const override { return Symbol; }
    // Must read in exactly the order Store writes: base class, Number, Value, Symbol. A field
    // added to one method has to be added at the same place in the other.
    void Load(TObjectStream &s) override
    {
        TLinesItem::Load(s);
        Number = s.ReadInteger();
        Value = s.ReadDouble();
        Symbol = s.ReadString();
    }
    void Store(TObjectStream &s) override
    {
        TLinesItem::Store(s);
        s.WriteInteger(Number);
        s.WriteDouble(Value);
        s.WriteString(Symbol);
    }
};
ZRG_STREAM_CLASS(TBenchProjectItem, TLinesItem, 0x7A000003)

// A part that keeps its items in a collection written in pass 1.
class TBenchPart : public TDM_CustomDatItem {
public:
    void StorePart(TObjectStream &stream) override
    {
        TDM_CustomDatItem::StorePart(stream);
        Items.Store(stream);
    }
    // Mirrors StorePart, base data first. The items already held are freed before reading, so that
    // opening again does not leave the previous ones behind.
    void LoadPart(TObjectStream &stream) override
    {
        TDM_CustomDatItem::LoadPart(stream);
        Items.FreeAll();
        Items.Load(stream);
    }
    // Frees the items whatever the argument is.
    void ClearData(quint8) override { Items.FreeAll(); }
    TObjectCollection Items;
};

// A document of four parts that share the items.
struct TBenchProject {
    // The document gets plain pointers to the parts, while Parts owns them.
    explicit TBenchProject(qint64 items)
    {
        for (auto &part : Parts) {
            part = std::make_unique<TBenchPart>();
            Doc.RegisterPart(part.get());
        }
        for (qint64 i = 0; i < items; ++i) {
            auto *item = new TBenchProjectItem();
            item->Number = qint32(i);
            item->Value = double(i) / 7;
            // Pads the number to six digits, so item 42 is R000042 and all symbols have the same
            // length at the sizes used here.
            item->Symbol = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
            // Deals the items out in turn: 1,000 items put 250 in each part.
            Parts[i % 4]->Items.Insert(item);
        }
        Doc.SetFileName(Dir.filePath(QStringLiteral("bench.zrg")));
    }
    qint32 Count() const
    {
        qint32 n = 0;
        for (const auto &part : Parts)
            n += part->Items.Count();
        return n;
    }
    // Declared first, so the folder is removed only after the document and the parts are
    // destroyed.
    QTemporaryDir Dir;
    TDM_CustomDat Doc;
    std::unique_ptr<TBenchPart> Parts[4];
};

void BM_SaveProject(benchmark::State &state)
{
    TBenchProject project(state.range(0));
    for (auto _ : state)
        if (!project.Doc.SaveDocument())
            state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Passes the item count to the Complexity() fit requested at registration.
    state.SetComplexityN(state.range(0));
}

void BM_OpenProject(benchmark::State &state)
{
    TBenchProject project(state.range(0));
    const QString name = project.Doc.GetFileName();
    // One untimed save creates the file that the loop opens.
    if (!project.Doc.SaveDocument())
        state.SkipWithError("save failed");
    for (auto _ : state) {
        project.Doc.SetFileName(name);
        // The count is checked only after a successful load; it catches a load that reports
        // success but loses items or keeps old ones as well.
        if (!project.Doc.LoadDocument(false) || project.Count() != state.range(0))
            state.SkipWithError("open failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// Runs 1,000, 10,000 and 100,000 items; Complexity() without an argument lets the library choose
// the growth curve that fits best.
BENCHMARK(BM_SaveProject)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenProject)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

// The item class is registered before any benchmark runs, because opening has to create items from
// the stream. Messages are switched off beforehand, so the run does not wait for a user.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    InitProgram();
    MessageSwitches().ShowMessages = false;
    RegisterStreamClass<TBenchProjectItem>();
    RunRegisteredBenchmarks(argc, argv);
    return 0;
}
