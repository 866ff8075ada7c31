// Fills tree list windows with N items (storeys of ten room groups of ten rooms) shown in four
// field columns and reports how the time grows with N: time(2N)/time(N) for N = 25,000 to
// 200,000. Linear growth gives 2.
#include "bench/GrowthRatio.h"
#include "controls/gui/lists/QXcxTreeList.h"
#include "controls/TreeListData.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/LibRegistration.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/RecordsRegistration.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Tree entry whose caption is built from Number on request. The tree's node is kept in Node
// through SetTreeNode, so that the destructor can pass that same node to DetachTreeNode when the
// item goes.
class TBenchItem : public TLinesItem {
public:
    TBenchItem(qint32 number, quint16 level) : Number(number), Level(level) {}
    ~TBenchItem() override { DetachTreeNode(Node); }
    QString GetCaption() const override { return QStringLiteral("Raum %1").arg(Number); }
    quint16 GetTreeLevel() const override { return Level; }
    void SetTreeLevel(quint16 level) override { Level = level; }
    quint16 GetStructureLevel() const override { return Level; }
    void SetTreeNode(TItemTreeNode *node) override { Node = node; }
    TItemTreeNode *GetTreeNode() const override { return Node; }
    qint32 Number;
    quint16 Level;
    TItemTreeNode *Node = nullptr;
};

// One of four texts of the linked item.
class TBenchField : public TQXField {
public:
    TBenchField(QObject *owner, int part) : TQXField(owner), Part(part) {}
    int GetDataKind() const override { return QXDataKind::String; }
    QString GetText() override
    {
        // A field without a linked object, or with one of another type, gives an empty text.
        // Otherwise the item's number is multiplied by the column's place: item 7 in Part 2 shows
        // 7 * 3 = "21".
        auto *item = dynamic_cast<TBenchItem *>(GetLinkedObject());
        return item ? QString::number(item->Number * (Part + 1)) : QString();
    }
    QString GetDisplayText() override { return GetText(); }
    int Part;
};

// Members are destroyed in reverse order: data goes first, while the items it points to still
// exist, then the items, and module, the owner passed to record and fields, last.
struct TBenchSource {
    explicit TBenchSource(int count)
    {
        record = new TQXDBRecord(&module);
        for (int i = 0; i < 4; ++i) {
            auto *field = new TBenchField(&module, i);
            field->setObjectName(QStringLiteral("PF_%1").arg(i));
            field->SetRecord(record);
        }
        data.SetQXDBColumnsRecord(record);
        items.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            // A storey takes 111 places: itself and ten groups of 1 + 10. Place 0 is level 0,
            // places 1, 12, 23 up to 100 are level 1, the others level 2; item 111 starts the next
            // storey.
            const quint16 level = i % 111 == 0 ? 0 : i % 111 % 11 == 1 ? 1 : 2;
            items.push_back(std::make_unique<TBenchItem>(i, level));
            data.AddItem(items.back().get());
        }
    }
    QObject module;
    TQXDBRecord *record = nullptr;
    std::vector<std::unique_ptr<TBenchItem>> items;
    TQXTreeListData data;
};

// Each call builds its own window, while the source is reused. Showing the window and handling its
// first events happen before the clock starts, so only the filling counts.
double FillSeconds(TBenchSource &source)
{
    TQXcxTreeList tree;
    tree.resize(600, 400);
    tree.SetAutoCreateColumns(true);
    tree.show();
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    tree.SetTreeListData(&source.data);
    // Kept inside the timed span so that work the list has put off to the event loop is counted
    // too.
    QCoreApplication::processEvents();
    const double seconds = SecondsSince(start);
    benchmark::DoNotOptimize(tree.AbsoluteCount());
    // The source outlives this window and serves the next round, so the tree lets go of it before
    // it is destroyed.
    tree.SetTreeListData(nullptr);
    return seconds;
}

void BM_FillTree(benchmark::State &state)
{
    TBenchSource source(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(FillSeconds(source));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Manual time makes the benchmark use the seconds given to SetIterationTime; otherwise creating
// and closing the window would count as well.
BENCHMARK(BM_FillTree)->Arg(25'000)->Arg(200'000)->UseManualTime()->Unit(benchmark::kMillisecond);

struct TFillCase : TBestTime {
    explicit TFillCase(int n) : Source(n) {}
    // FillSeconds has already measured its own span, so the result goes to Keep instead of
    // wrapping the call in Time.
    void Round() { Keep(FillSeconds(Source)); }
    TBenchSource Source;
};

} // namespace

int main(int argc, char **argv)
{
    // Lets the allocator hold up to 1 GiB of freed memory at the top of the heap, so that later
    // rounds can reuse it without asking the system again.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // Has to come before the application object, because Qt picks its platform plugin while that
    // is constructed.
    UseOffscreenPlatformByDefault();
    QApplication application(argc, argv);
    RegisterLibClasses();
    RegisterRecordsClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowthRatios<TFillCase>("tree fill", {25'000, 50'000, 100'000}, 3, 2.2, " items"));
    return 0;
}
