/*
 * Offers installation elements to a material list and checks how they merge into product rows,
 * size sub-rows and catalogue entries. The fixture connects a source catalogue of two products to
 * the material catalogue, and that catalogue and two comparers to the list. An offered element
 * becomes a candidate row, which is either inserted in sorted order or merged into an equal row,
 * and the tests then read the rows, the flat list of sub-rows and the catalogue. Other tests cover
 * lists grouped in an array, the mapping of lines to rows, storing and loading, and rebuilding or
 * clearing the catalogue.
 */
#include "TestSupport.h"

#include "MatTestSet.h"
#include "ProjectTestItems.h"
#include "catalogue/items/CatItemLayers.h"
#include "lib/streams/ObjectStream.h"
#include "records/record/QXDBRecord.h"

#include <memory>

namespace {

// An installation item of the project that the designer keeps out of the materials.
class TLeftOutItem : public TTestInstItem {
public:
    bool IncludeInMaterials() const override { return false; }
};

// The member order matters: Set is constructed on List, so List must come first. Destruction runs
// backwards, so the list goes before the comparers and catalogues it was given pointers to.
class MatItemsTest : public ::testing::Test {
protected:
    MatItemsTest() : Set(List)
    {
        Source.AddItem(NewProduct("P1", "Firma A", "Rohr", 4), true);
        Source.AddItem(NewProduct("P2", "Firma B", "Bogen", 5), true);
        Cat.SetSourceCat(&Source);
        List.SetMatCat(&Cat);
        List.SetItemsCompare(&Rows);
        List.SetSubItemsCompare(&Sizes);
    }
    // The cast checks nothing, so it holds only while the rows made for the list derive from
    // TMatItemWithSubitems.
    TMatItemWithSubitems *Row(qint32 index) const { return static_cast<TMatItemWithSubitems *>(List.GetItem(index)); }

    TCustomCat Source;
    TMatCat Cat;
    TCollectCompare Rows;
    TSizeCompare Sizes;
    TMatItems List;
    TCountingSet Set;
};

} // namespace

TEST_F(MatItemsTest, NewAndExistingElementsOfOneProductShareARow)
{
    // The second element is an existing one (state 1) and writes its symbol in lower case, yet it
    // must land in the P1 row. Counts add up to 1 + 1 = 2, while the prices 4 and 6 stay apart by
    // state.
    TFakeInstItem added("P1", 0, "15", 4), existing("p1", 1, "15", 6);
    Offer(List, added);
    Offer(List, existing);
    ASSERT_EQ(List.GetCount(), 1);
    TMatItemWithSubitems *row = Row(0);
    EXPECT_EQ(row->GetCountPro(), 1);
    EXPECT_EQ(row->GetCountExi(), 1);
    EXPECT_EQ(row->GetCount(), 2);
    EXPECT_DOUBLE_EQ(row->GetPricePro(), 4);
    EXPECT_DOUBLE_EQ(row->GetPriceExi(), 6);
    EXPECT_EQ(row->GetDisplaySymbol(), "P1");
    EXPECT_EQ(row->GetDisplayProducer(), "Firma A");
    EXPECT_TRUE(row->HasPro());
    EXPECT_TRUE(row->HasExi());
    ASSERT_EQ(row->SubItems().Count(), 1);
    auto *sub = row->SubItems().ItemAs<TMatSubItem>(0);
    EXPECT_EQ(sub->GetCount(), 2);
    EXPECT_EQ(sub->Owner(), row);
    EXPECT_EQ(List.AllSubItems().Count(), 1);
    EXPECT_EQ(Cat.GetCount(), 1) << "one catalogue entry per product";
}

TEST_F(MatItemsTest, AnEqualCandidateIsFreedAndTheExistingRowGrows)
{
    // P2/20 opens a row, P1/15 is sorted in before it, P2/25 adds a second sub-row to P2, and the
    // existing P2/20 merges into the first one. That leaves 3 pieces in the P2 row, 2 of them in
    // size 20, and 3 sub-rows in the whole list.
    TFakeInstItem a("P2", 0, "20"), b("P1", 0, "15"), c("P2", 0, "25"), d("P2", 1, "20");
    for (TFakeInstItem *item : {&a, &b, &c, &d})
        Offer(List, *item);
    EXPECT_EQ(Set.Created, 4) << "every offer makes a candidate";
    EXPECT_EQ(Set.Increments, 4);
    ASSERT_EQ(List.GetCount(), 2);
    EXPECT_EQ(Row(0)->GetDisplaySymbol(), "P1");
    EXPECT_EQ(Row(1)->GetDisplaySymbol(), "P2");
    EXPECT_EQ(Row(1)->GetCount(), 3);
    ASSERT_EQ(Row(1)->SubItems().Count(), 2);
    EXPECT_EQ(Row(1)->SubItems().ItemAs<TMatSubItem>(0)->GetSize(), "20");
    EXPECT_EQ(Row(1)->SubItems().ItemAs<TMatSubItem>(0)->GetCount(), 2);
    EXPECT_EQ(List.AllSubItems().Count(), 3);
}

TEST_F(MatItemsTest, AnItemLeftOutOfTheMaterialsChangesNoList)
{
    // ProducersMatItems() is pointed at a local list for this test. The scope is declared after
    // that list, so it is destroyed first.
    TMatItems producers;
    TCountingSet producerSet(producers);
    TScopedValue scope(ProducersMatItems(), &producers);
    TLeftOutItem item;
    // The item is offered both directly and through an array. Either way it must be turned away
    // before a candidate, a group list or a catalogue entry is made, which the zero counts below
    // show.
    List.AddInstItem({}, "P1", &item);
    TMatItemsArray array;
    array.SetMatItems(&List);
    array.AddInstItemToGroup("ROHR", "P1", &item);
    EXPECT_EQ(List.GetCount(), 0);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(producers.GetCount(), 0);
    EXPECT_EQ(Set.Created, 0);
    EXPECT_EQ(Cat.GetCount(), 0);
    // The same item kept in the materials reaches the producers as well.
    TTestInstItem kept;
    List.AddInstItem({}, "P1", &kept);
    EXPECT_EQ(List.GetCount(), 1);
    EXPECT_EQ(producers.GetCount(), 1);
}

TEST_F(MatItemsTest, AProductMissingFromTheSourceKeepsItsSymbolAndAskedType)
{
    // X9 is not in the source catalogue, so the type of its new entry has to come from the
    // handler. The counter shows that the handler runs once for the offer.
    qint32 askedFor = 0;
    Cat.OnGetItemType = [&askedFor](QObject *, TLinesItem *inst, qint32 &typ) {
        ++askedFor;
        typ = inst->GetTyp();
    };
    TFakeInstItem item("X9", 0, "1");
    item.Typ = 42;
    Offer(List, item);
    ASSERT_EQ(List.GetCount(), 1);
    EXPECT_EQ(Row(0)->GetSymbol(), "X9");
    EXPECT_EQ(Row(0)->GetDisplaySymbol(), "X9");
    EXPECT_EQ(askedFor, 1);
    EXPECT_EQ(Row(0)->GetCatItem()->GetTyp(), 42);
}

TEST_F(MatItemsTest, ListsOfAnArrayAreMadeFromTheTemplateInHeaderOrder)
{
    // A row kind that answers a pipe symbol, so that rows can carry the symbol of the group they
    // are offered to.
    class TPipeRow : public TMatItemWithSubitems {
    public:
        QString Pipe;
        QString GetPipeSymbol() const override { return Pipe; }
    };
    QString nextPipe;
    // The handler reads nextPipe by reference when a row is made, so nextPipe is set before an
    // offer, to the same text as the group's name.
    List.OnGetNewMatItem = [&nextPipe](TMatItems *, TLinesItem *, TCustomMatItem *&row) {
        auto *pipeRow = new TPipeRow;
        pipeRow->Pipe = nextPipe;
        row = pipeRow;
    };
    TMatItemsArray array;
    array.SetMatItems(&List);
    // The group ROHR-B is offered first but must come second, since the array sorts by header
    // symbol. The third offer finds the existing ROHR-B list again instead of making another.
    TFakeInstItem valve("P2", 0, "15"), other("P1", 1, "20"), again("P2", 0, "15");
    nextPipe = "ROHR-B";
    array.AddInstItemToGroup("ROHR-B", "P2", &valve);
    nextPipe = "ROHR-A";
    array.AddInstItemToGroup("ROHR-A", "P1", &other);
    nextPipe = "ROHR-B";
    array.AddInstItemToGroup("ROHR-B", "P2", &again);
    ASSERT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetItem(0)->GetMatItemsHeaderItemDisplaySymbol(), "ROHR-A");
    EXPECT_EQ(array.GetItem(1)->GetMatItemsHeaderItemDisplaySymbol(), "ROHR-B");
    TMatItems *listB = array.GetItem(1);
    EXPECT_EQ(listB->GetMatCat(), &Cat);
    EXPECT_EQ(listB->GetItemsCompare(), &Rows);
    EXPECT_EQ(listB->GetSubItemsCompare(), &Sizes);
    ASSERT_EQ(listB->GetCount(), 1);
    EXPECT_EQ(static_cast<TMatItemWithSubitems *>(listB->GetItem(0))->GetCountPro(), 2);
    // Two sub-rows remain of three elements: both P2 pieces of size 15 share one in ROHR-B, and P1
    // of size 20 has its own in ROHR-A.
    array.CollectSubItems();
    EXPECT_EQ(array.AllSubItems().Count(), 2);
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0);
}

TEST_F(MatItemsTest, TheSearchKeyIsMinusOneOnlyDuringTheSearch)
{
    Rows.SetCompareKeyQuiet(2);
    // The start value 99 differs from both keys in play, so it would still stand if the comparison
    // had never run.
    qint32 seenKey = 99;
    qint32 keyEvents = 0;
    Rows.OnCompareKeyChange = [&keyEvents](TCompare *, qint32) { ++keyEvents; };
    Rows.OnCompare = [&seenKey](const void *a, const void *b, qint32 key, qint32 &result) {
        seenKey = key;
        result = CompareTextLocale(static_cast<const TCustomMatItem *>(a)->GetDisplaySymbol(),
                                   static_cast<const TCustomMatItem *>(b)->GetDisplaySymbol());
    };
    // Two equal elements are needed, because the first meets an empty list and has no row to be
    // compared with. The second runs the search with key -1, after which key 2 must be back
    // without a change event.
    TFakeInstItem a("P1", 0, "1"), b("P1", 0, "1");
    Offer(List, a);
    Offer(List, b);
    EXPECT_EQ(seenKey, -1);
    EXPECT_EQ(Rows.GetCompareKey(), 2);
    EXPECT_EQ(keyEvents, 0);
}

TEST_F(MatItemsTest, LinesCountTheHeaderRecordAndEveryRow)
{
    TFakeInstItem a("P1", 0, "15"), b("P1", 0, "20"), c("P2", 0, "15");
    for (TFakeInstItem *item : {&a, &b, &c})
        Offer(List, *item);
    EXPECT_EQ(List.GetLineCount(), 3) << "one line per sub-row";
    TQXDBRecord header;
    List.SetMatItemsHeaderRecord(&header);
    EXPECT_EQ(List.GetLineCount(), 4);
    const struct {
        qint32 Line;
        qint32 RowIndex; // -1: the header record
        qint32 Inside;
    } cases[] = {{0, -1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        // The line is passed by reference: it goes in as a line of the list and comes back as the
        // line inside the found row, so a copy of the case's value is used.
        qint32 line = c.Line;
        TCustomQXDBRecord *record = nullptr;
        TStreamableObject *object = nullptr;
        EXPECT_TRUE(List.GetRowRecordAndObject(line, record, object));
        if (c.RowIndex < 0) {
            EXPECT_EQ(record, &header);
        } else {
            EXPECT_EQ(object, List.GetItem(c.RowIndex));
            EXPECT_EQ(line, c.Inside);
        }
    }
}

TEST_F(MatItemsTest, StoredRowsLoadBackBoundToTheirCatalogueEntries)
{
    TFakeInstItem a("P2", 0, "20", 3), b("P1", 1, "15", 5);
    Offer(List, a);
    Offer(List, b);
    TObjectStream stream;
    // The stream has no separate parts to choose from: the catalogue is written before the rows
    // and must be read back in that order.
    Cat.StoreToStream(stream);
    List.StoreItems(stream);
    stream.SetPosition(0);

    // The second catalogue and list start empty and share only the source and the comparers with
    // the first, so the entries and rows checked below come from the stream.
    TMatCat cat;
    cat.SetSourceCat(&Source);
    TMatItems loaded;
    loaded.SetMatCat(&cat);
    loaded.SetItemsCompare(&Rows);
    loaded.SetSubItemsCompare(&Sizes);
    cat.LoadFromStream(stream);
    // The index is refreshed before the rows are read, as the loaded rows are expected to be bound
    // to entries of this catalogue.
    cat.RefreshIndex();
    loaded.LoadItems(stream);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetItem(0)->GetDisplaySymbol(), "P1");
    EXPECT_EQ(loaded.GetItem(0)->GetDescription(), "Rohr");
    EXPECT_NE(loaded.GetItem(0)->GetCatItem(), nullptr);
    // A row bound to its entry holds no symbol of its own, although its display symbol still reads
    // P1.
    EXPECT_TRUE(loaded.GetItem(0)->HeldSymbol().isEmpty());
    EXPECT_EQ(loaded.AllSubItems().Count(), 2);
    EXPECT_DOUBLE_EQ(loaded.GetItem(1)->GetPricePro(), 3);
}

TEST_F(MatItemsTest, TheRebuildAfterLoadingDropsEntriesOfReplacementEntries)
{
    // Finds follow replacement entries (type 255), so only an entry bound to one directly keeps it
    // as its source; the rebuild that follows loading drops such an entry.
    std::unique_ptr<TCatItem> replaced(NewProduct("~ALT", "Firma A", "Ersetzt", 255));
    // The entry is built by hand and bound straight to the replacement, whose type the rebuild
    // looks at. The replacement stays owned by this test and has to outlive the rebuild.
    auto *stale = new TMatCatItem;
    stale->SetSymbol("ALT");
    stale->SetSourceItem(replaced.get());
    Cat.AddItem(stale, false);
    TFakeInstItem kept("P1", 0, "1");
    Offer(List, kept);
    ASSERT_EQ(Cat.GetCount(), 2);
    Cat.RefreshIndex();
    ASSERT_EQ(Cat.GetCount(), 1);
    EXPECT_EQ(Cat.GetItem(0)->GetSymbol(), "P1");
    EXPECT_EQ(Row(0)->GetCatItem(), Cat.GetItem(0));
    // The entries found afterwards are the remaining ones, never a freed one.
    TFakeInstItem again("p1", 1, "1");
    Offer(List, again);
    EXPECT_EQ(Cat.GetCount(), 1);
    EXPECT_EQ(Row(0)->GetCount(), 2);
}

TEST_F(MatItemsTest, AClearedCatalogueMakesItsEntriesAgain)
{
    TFakeInstItem a("P1", 0, "1"), b("P2", 0, "1");
    Offer(List, a);
    Offer(List, b);
    // The rows go before the catalogue, because they point to its entries. The next offer of P2
    // must then make a new entry and fetch its description from the source again.
    List.Clear();
    Cat.Clear(false);
    Offer(List, b);
    ASSERT_EQ(Cat.GetCount(), 1);
    EXPECT_EQ(Row(0)->GetCatItem(), Cat.GetItem(0));
    EXPECT_EQ(Row(0)->GetDescription(), "Bogen");
}
