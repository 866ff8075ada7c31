/*
 * Checks sorted collections of streamable items: where an insert lands, how equal keys are refused
 * or dropped, which order each comparison gives, and what loading makes of stored items and flags.
 * Most tests fill a collection with heap-allocated items, which it then owns, and compare the tags
 * read back with TagsOf. Event-sorted collections have no order of their own until SortByValue
 * sets their event, so it comes before the inserts or the load it should affect. Several loading
 * tests take the bytes from Stored, change the flag bytes at the end and pass them to ReadInto, so
 * that flags and items disagree.
 */
#include "CollectionTestItems.h"
#include "TestSupport.h"

#include "lib/text/TextCollator.h"

#include "lib/collections/Compare.h"
#include "lib/collections/SortedCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <memory>

namespace {

class SortedCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestItems();
        // The list of freed tags is static and outlives a test. Tags left by an earlier test's
        // collections would otherwise show up where a test compares the whole list.
        TTestItem::Freed().clear();
    }
};

// The cast goes through TStreamableObject first because it relies on the void pointer having been
// made from that type. Nothing is checked at run time, so use it only for collections that hold
// TTestItem objects.
qint32 ValueOf(const void *key) { return static_cast<const TTestItem *>(static_cast<const TStreamableObject *>(key))->Value; }

// Sorted by the items' values through an event.
void SortByValue(TCompareEventSortedCollection &c)
{
    // Only the value counts, so items with different tags can be equal. Comparing instead of
    // subtracting keeps the result right for values far apart, where a difference would overflow.
    c.OnCompareItems = [](const void *a, const void *b) {
        const qint32 x = ValueOf(a), y = ValueOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    };
}

// The results of Insert are ignored, so pass only items the collection will accept. With
// duplicates off, a repeated key is answered with -1 and the item stays with the caller, who has
// no pointer to it here.
void InsertValues(TCustomSortedCollection &c, const std::vector<std::pair<qint32, const char *>> &items)
{
    for (const auto &[value, tag] : items)
        c.Insert(new TTestItem(value, QString::fromLatin1(tag)));
}

// Calls the object's own Store, so the bytes lack the class code that WriteObject puts in front.
// For a sorted collection the last two bytes are the duplicates flag and the unsorted flag, which
// tests change by counting back from the end.
QByteArray Stored(TStreamableObject &object)
{
    TObjectStream s;
    object.Store(s);
    return s.MemoryData();
}

void ReadInto(TStreamableObject &object, const QByteArray &bytes)
{
    TObjectStream s;
    s.Write(bytes.constData(), bytes.size());
    // Writing leaves the position at the end, so without going back to 0 Load would find nothing
    // to read.
    s.SetPosition(0);
    object.Load(s);
    // Nothing may be left over: a Load that skipped the trailing flags would fail here even if all
    // items came back.
    EXPECT_EQ(s.BytesLeft(), 0);
}

} // namespace

TEST_F(SortedCollectionTest, NewItemGoesBeforeEqualKeysWithDuplicates)
{
    TCompareEventSortedCollection c;
    SortByValue(c);
    InsertValues(c, {{5, "A"}, {3, "3"}, {5, "B"}, {1, "1"}});
    // Step by step: A; then 3, A; then B goes in front of its equal, giving 3, B, A; then 1 goes
    // to the front.
    EXPECT_EQ(TagsOf(c), QStringList({"1", "3", "B", "A"}));

    TTestItem key(5, QString());
    EXPECT_EQ(c.IndexOfFirst(&key), 2);
    EXPECT_EQ(c.IndexOfLast(&key), 3);
    EXPECT_TRUE(c.HasDuplicateKeys());
    // Of the equal pair at 2 and 3, the one at the lower index is reported, which is the item
    // inserted later.
    EXPECT_EQ(static_cast<TTestItem *>(c.FirstDuplicateKey())->Tag, "B");
}

// Whatever order items come in (in order, reversed, with equal keys), each ends where the search
// places it: sorted, a new item before the equal ones already there.
TEST_F(SortedCollectionTest, EveryInsertionOrderEndsAsTheSearchPlacesItems)
{
    std::vector<std::pair<qint32, const char *>> items{{1, "a"}, {2, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {4, "f"}};
    // next_permutation runs through all orders only when it starts from the smallest one.
    std::sort(items.begin(), items.end());
    int orders = 0;
    do {
        auto expected = items;
        // Models the rule that a new item goes before its equals: reversing puts the latest first,
        // and the stable sort keeps that among equal values. With b inserted before c, both of
        // value 2, the expected order is c, b.
        std::reverse(expected.begin(), expected.end());
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList tags;
        for (const auto &item : expected)
            tags << QString::fromLatin1(item.second);
        TCompareEventSortedCollection c;
        SortByValue(c);
        InsertValues(c, items);
        ASSERT_EQ(TagsOf(c), tags) << "order " << orders;
        ++orders;
    } while (std::next_permutation(items.begin(), items.end()));
    // Six distinct items have 6! = 720 orders, so this proves that the loop left none out.
    EXPECT_EQ(orders, 720);
}

TEST_F(SortedCollectionTest, WithoutDuplicatesAnEqualKeyIsRefused)
{
    TCompareEventSortedCollection c;
    SortByValue(c);
    c.SetDuplicates(false);
    InsertValues(c, {{5, "A"}, {3, "3"}});
    // A refused item is not taken over by the collection, so the test keeps ownership and frees it
    // itself.
    auto second = std::make_unique<TTestItem>(5, QString(), QStringLiteral("B"));
    EXPECT_EQ(c.Insert(second.get()), -1);
    EXPECT_EQ(TagsOf(c), QStringList({"3", "A"}));
    qint32 index = -1;
    EXPECT_TRUE(c.Search(second.get(), index));
    // The refused item itself is not in the collection; the search finds A at index 1 because its
    // value is equal.
    EXPECT_EQ(index, 1);
}

TEST_F(SortedCollectionTest, SwitchingDuplicatesOffFreesTheLaterOfEqualItemsSilentlyButForTheFreeing)
{
    TCompareEventSortedCollection c;
    SortByValue(c);
    InsertValues(c, {{5, "A"}, {3, "3"}, {5, "B"}, {1, "1"}});
    QStringList notified;
    c.OnNotify = [&](TObjectCollection *, TStreamableObject *, TObjectCollectionOperation op) {
        notified << QString::number(op);
    };
    // The collection stands at 1, 3, B, A here. Later means later in the collection, not later
    // inserted: A came in first but stands behind B, so A is the one freed.
    c.SetDuplicates(false);
    EXPECT_EQ(TagsOf(c), QStringList({"1", "3", "B"}));
    EXPECT_EQ(TTestItem::Freed(), QStringList({"A"}));
    EXPECT_EQ(notified, QStringList({QString::number(clBeforeFree), QString::number(clFreed)}));
    // The event writes to a local list that is destroyed before the collection, as it was declared
    // after it. Clearing the event keeps anything reported during destruction from reaching the
    // dead list.
    c.OnNotify = nullptr;
}

TEST_F(SortedCollectionTest, SearchFindsInsertionPlaces)
{
    TCompareEventSortedCollection c;
    SortByValue(c);
    TTestItem key(4, QString());
    qint32 index = -1;
    EXPECT_FALSE(c.Search(&key, index));
    // In an empty sorted collection the place to insert is 0.
    EXPECT_EQ(index, 0);
    InsertValues(c, {{1, "1"}, {3, "3"}, {7, "7"}});
    EXPECT_FALSE(c.Search(&key, index));
    // 4 belongs between 3 at index 1 and 7 at index 2, so a miss gives 2, the index of the first
    // larger item.
    EXPECT_EQ(index, 2);
    c.SetSorted(false);
    EXPECT_FALSE(c.Search(&key, index));
    // Without sorting there is no place to insert, so a miss gives -1.
    EXPECT_EQ(index, -1);
    key.Value = 7;
    // A hit still works when unsorted, and by comparison rather than by address, since the key is
    // a separate object that merely has the value 7.
    EXPECT_TRUE(c.Search(&key, index));
    EXPECT_EQ(index, 2);
}

TEST_F(SortedCollectionTest, BaseComparisonKeepsInsertionOrder)
{
    TCustomSortedCollection c;
    InsertValues(c, {{5, "A"}, {3, "B"}, {9, "C"}});
    // A base comparison that called everything equal would give C, B, A under the rule that new
    // items go before their equals.
    EXPECT_EQ(TagsOf(c), QStringList({"A", "B", "C"}));
}

TEST_F(SortedCollectionTest, UnsortedWithoutDuplicatesRefusesTheSameObjectOnly)
{
    TCompareEventSortedCollection c;
    SortByValue(c);
    c.SetSorted(false);
    c.SetDuplicates(false);
    auto *a = new TTestItem(5, QString(), QStringLiteral("A"));
    EXPECT_EQ(c.Insert(a), 0);
    EXPECT_EQ(c.Insert(a), -1);
    // While unsorted, only the object's identity counts: a different object with the same value 5
    // is accepted, although the compare event calls the two equal.
    EXPECT_EQ(c.Insert(new TTestItem(5, QString(), QStringLiteral("B"))), 1);
    EXPECT_EQ(c.Insert(new TTestItem(1, QString(), QStringLiteral("C"))), 2);
    EXPECT_EQ(TagsOf(c), QStringList({"A", "B", "C"}));
    c.SetSorted(true); // sorting now drops B, whose key equals A's
    EXPECT_EQ(TagsOf(c), QStringList({"C", "A"}));
}

TEST_F(SortedCollectionTest, ComparerObjectSortsWhenSet)
{
    TCompare compare;
    compare.OnCompare = [](const void *a, const void *b, qint32 key, qint32 &result) {
        const qint32 x = ValueOf(a), y = ValueOf(b);
        // A plain difference is enough for the small values used here; values far apart would
        // overflow it.
        result = key == 1 ? (y - x) : (x - y); // key 1: descending
    };
    TCompareObjectSortedCollection c;
    InsertValues(c, {{2, "2"}, {9, "9"}, {4, "4"}});
    EXPECT_EQ(TagsOf(c), QStringList({"2", "9", "4"})); // no comparer yet: insertion order
    // Setting the comparer reorders the items already held, without a call to Resort.
    c.SetCompareObject(&compare);
    EXPECT_EQ(TagsOf(c), QStringList({"2", "4", "9"}));
    compare.SetCompareKey(1);
    // After a change of key inside the comparer, Resort brings the items already held into the new
    // order.
    c.Resort();
    EXPECT_EQ(TagsOf(c), QStringList({"9", "4", "2"}));
}

TEST_F(SortedCollectionTest, ComparerGoneLeavesTheCollectionWithoutComparison)
{
    TCompareObjectSortedCollection c;
    {
        // The comparer lives in an inner block so that it is destroyed while the collection still
        // refers to it.
        TCompare compare;
        c.SetCompareObject(&compare);
        EXPECT_EQ(c.CompareObject(), &compare);
    }
    // The collection must have let go of the comparer by now, or the inserts below would compare
    // through a dangling pointer.
    EXPECT_EQ(c.CompareObject(), nullptr);
    InsertValues(c, {{2, "2"}, {1, "1"}});
    EXPECT_EQ(TagsOf(c), QStringList({"2", "1"}));
}

TEST_F(SortedCollectionTest, SymbolCollectionsFollowTheGermanCollation)
{
    const QStringList words{QStringLiteral("Zebra"), QStringLiteral("Äpfel"), QStringLiteral("apfel"),
                            QStringLiteral("Bär"), QStringLiteral("Apfel"), QStringLiteral("Ähre")};
    QStringList expected = words;
    const QCollator collator = TextCollator();
    // The stable sort keeps equal words in their given order, while Insert puts the later one
    // first. The two agree only because the collation tells all these words apart, including apfel
    // and Apfel.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });

    TCustomSortedBySymbolCollection bySymbol;
    TCompareByDisplaySymbolSortedCollection byDisplay;
    for (const QString &w : words) {
        bySymbol.Insert(new TTestItem(1, w));
        byDisplay.Insert(new TTestItem(1, w));
    }
    EXPECT_EQ(TagsOf(bySymbol), expected);
    EXPECT_EQ(TagsOf(byDisplay), expected);
}

// Stored out of order, items come back in the German collation with equal symbols in their stored
// order, whether the order goes by the symbol or by the display symbol; finds see the same order.
TEST_F(SortedCollectionTest, LoadedSymbolCollectionsAreSortedByTheGermanCollation)
{
    const QStringList words{QStringLiteral("Zebra"), QStringLiteral("Äpfel"), QStringLiteral("apfel"),
                            QStringLiteral("Bär"),   QStringLiteral("Apfel"), QStringLiteral("Ähre"),
                            QStringLiteral("Bär"),   QStringLiteral("Öl"),    QStringLiteral("ol")};
    const QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    std::vector<std::pair<QString, qint32>> expected; // symbol and value
    // The value records the stored position counted from 1, so the two entries for Bär stay
    // distinguishable as 4 and 7.
    for (int i = 0; i < words.size(); ++i)
        expected.push_back({words[i], i + 1});
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    std::vector<qint32> expectedValues;
    for (const auto &e : expected)
        expectedValues.push_back(e.second);

    auto check = [&](TCustomSortedCollection &source, TCustomSortedCollection &loaded) {
        // Sorting goes off before the inserts so that the items are stored in the order of the
        // word list.
        source.SetSorted(false);
        for (int i = 0; i < words.size(); ++i)
            source.Insert(new TTestItem(i + 1, words[i]));
        QByteArray bytes = Stored(source);
        bytes[bytes.size() - 1] = 0; // stored as sorted, although it is not
        ReadInto(loaded, bytes);
        std::vector<qint32> values;
        for (qint32 i = 0; i < loaded.Count(); ++i)
            values.push_back(loaded.GetItem(i)->GetTyp());
        EXPECT_EQ(values, expectedValues);
        for (const QString &w : words) {
            TTestItem key(0, w);
            const qint32 index = loaded.IndexOfFirst(&key);
            ASSERT_GE(index, 0) << w.toStdString();
            EXPECT_EQ(loaded.GetItem(index)->GetSymbol(), w);
            // The item before the hit must be strictly smaller, which proves that the first of
            // several equal symbols was found, as with the repeated Bär.
            EXPECT_TRUE(index == 0 || collator.compare(loaded.GetItem(index - 1)->GetSymbol(), w) < 0);
        }
    };
    TCustomSortedBySymbolCollection bySymbol, bySymbolLoaded;
    check(bySymbol, bySymbolLoaded);
    TCompareByDisplaySymbolSortedCollection byDisplay, byDisplayLoaded;
    check(byDisplay, byDisplayLoaded);
}

TEST_F(SortedCollectionTest, FindBySymbolAndByHash)
{
    TCustomSortedBySymbolCollection c;
    for (const char *s : {"R-100", "P-20", "V-7"})
        c.Insert(new TTestItem(1, QString::fromLatin1(s)));
    // The lower-case spelling finds P-20, so this lookup ignores case.
    TLinesItem *found = c.FindBySymbol(QStringLiteral("p-20"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetSymbol(), "P-20");
    EXPECT_EQ(c.FindBySymbol(QStringLiteral("X")), nullptr);

    TCustomSortedBySymbolCollection byHash(0, true);
    for (const char *s : {"R-100", "P-20", "V-7"})
        byHash.Insert(new TTestItem(1, QString::fromLatin1(s)));
    TTestItem probe(1, QStringLiteral("V-7"));
    TLinesItem *item = nullptr;
    EXPECT_TRUE(byHash.FindByHash(probe.GetSymbolHash(), item));
    EXPECT_EQ(item->GetSymbol(), "V-7");
    // The pointer still holds the item from the previous hit, so the null check below shows that a
    // miss resets it.
    EXPECT_FALSE(byHash.FindByHash(12345, item));
    EXPECT_EQ(item, nullptr);
}

TEST_F(SortedCollectionTest, TypeAndAddressOrders)
{
    TCustomSortedByTypExtCollection byType;
    // This order starts with duplicates off, while the event-sorted collection stores them as on
    // by default.
    EXPECT_FALSE(byType.GetDuplicates());
    InsertValues(byType, {{30, "30"}, {10, "10"}, {20, "20"}});
    EXPECT_EQ(TagsOf(byType), QStringList({"10", "20", "30"}));
    ASSERT_NE(byType.FindByTypExt(20), nullptr);
    EXPECT_EQ(byType.FindByTypExt(20)->GetTyp(), 20);
    EXPECT_EQ(byType.FindByTypExt(25), nullptr);

    TSortPtrCollection byAddress;
    InsertValues(byAddress, {{1, "a"}, {2, "b"}, {3, "c"}});
    // The order is by descending address. The pointers are compared as integers because ordering
    // pointers to unrelated objects has no specified result.
    for (qint32 i = 1; i < byAddress.Count(); ++i)
        EXPECT_GT(reinterpret_cast<std::intptr_t>(byAddress.At(i - 1)), reinterpret_cast<std::intptr_t>(byAddress.At(i)));
}

TEST_F(SortedCollectionTest, StoredFormEndsWithDuplicatesAndUnsortedBytes)
{
    TCompareEventSortedCollection c;
    TObjectStream s;
    s.WriteObject(&c);
    // WriteObject puts four bytes with the class code before the collection's own data. In the
    // final pair, 01 means duplicates are allowed and 00 means not unsorted, so the second flag is
    // inverted compared with IsSorted.
    EXPECT_EQ(ToHex(s.MemoryData()), "FB 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 01 00");
    c.SetSorted(false);
    c.SetDuplicates(false);
    // With both settings off the pair becomes 00 01: no duplicates, unsorted.
    EXPECT_EQ(ToHex(Stored(c)), "00 00 00 00 00 00 00 00 0A 00 00 00 00 01");
}

TEST_F(SortedCollectionTest, RegisteredSortedCollectionsRoundTripInFileOrder)
{
    TCompareEventSortedCollection c;
    InsertValues(c, {{3, "3"}, {1, "1"}, {2, "2"}});
    // Without a compare event no two items count as equal, so this drops nothing and only changes
    // the flag that is stored.
    c.SetDuplicates(false);
    TObjectStream s;
    s.WriteObject(&c);
    s.SetPosition(0);
    auto loaded = s.ReadObjectOf<TCompareEventSortedCollection>();
    EXPECT_EQ(TagsOf(*loaded), QStringList({"3", "1", "2"})); // no compare event yet
    EXPECT_FALSE(loaded->GetDuplicates());
    EXPECT_TRUE(loaded->IsSorted());
    EXPECT_EQ(s.BytesLeft(), 0);
}

TEST_F(SortedCollectionTest, UnregisteredSortedCollectionComesBackAsAPlainCollection)
{
    TCustomSortedBySymbolCollection c;
    EXPECT_EQ(c.GetInstanceCode(), 150u);
    TObjectStream s;
    s.WriteObject(&c);
    s.SetPosition(0);
    std::unique_ptr<TStreamableObject> back(s.ReadObject());
    EXPECT_EQ(back->ClassType().Name, std::string("TObjectCollection"));
    // Whatever is read next from the same stream would start at these two bytes.
    EXPECT_EQ(s.BytesLeft(), 2); // the two flag bytes are not read by the plain collection
}

// Loading reads every stored item, then applies the stored flags without dropping any.
TEST_F(SortedCollectionTest, LoadingKeepsEveryStoredItem)
{
    struct Case {
        const char *name;
        QStringList symbols;
        bool storedUnsorted;
        bool patchDuplicatesOff; // the stored flag says "no duplicates" although keys repeat
        bool patchSorted;        // the stored flag says "sorted" although the order is not
        QStringList expected;
        bool duplicates;
        bool sorted;
    };
    // In the first case B, A, A is stored as A, A, B with duplicates allowed, and then the flag is
    // patched. Loading keeps all three items and still reports duplicates as off, whereas
    // SetDuplicates(false) on a filled collection would free one A.
    const Case cases[] = {
        {"repeated keys with duplicates off", {"B", "A", "A"}, false, true, false, {"A", "A", "B"}, false, true},
        {"unsorted keeps its order", {"C", "A", "B"}, true, false, false, {"C", "A", "B"}, true, false},
        {"out of order is sorted again", {"C", "A", "B", "A"}, true, false, true, {"A", "A", "B", "C"}, true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TCustomSortedBySymbolCollection source;
        // This must come before the inserts, or C, A, B would be stored already sorted.
        source.SetSorted(!k.storedUnsorted);
        for (int i = 0; i < k.symbols.size(); ++i)
            source.Insert(new TTestItem(i + 1, k.symbols[i]));
        QByteArray bytes = Stored(source);
        if (k.patchDuplicatesOff)
            bytes[bytes.size() - 2] = 0;
        if (k.patchSorted)
            bytes[bytes.size() - 1] = 0;
        TCustomSortedBySymbolCollection loaded;
        ReadInto(loaded, bytes);
        QStringList symbols;
        for (qint32 i = 0; i < loaded.Count(); ++i)
            symbols << loaded.GetItem(i)->GetSymbol();
        EXPECT_EQ(symbols, k.expected);
        EXPECT_EQ(loaded.GetDuplicates(), k.duplicates);
        EXPECT_EQ(loaded.IsSorted(), k.sorted);
    }
}

TEST_F(SortedCollectionTest, PlainFormKeepsTheCollectionsFlagsAndEveryItem)
{
    TObjectCollection source;
    FillWithTags(source, {"B", "A", "B"});
    TObjectStream s;
    source.StorePlain(s);
    s.SetPosition(0);
    TCustomSortedBySymbolCollection loaded;
    // The plain form brings no flags along, so this setting must survive the load. Both B items
    // survive as well, although inserting them one by one would refuse the second.
    loaded.SetDuplicates(false);
    loaded.LoadOfClass(&TTestItem::StaticClass(), s);
    EXPECT_EQ(TagsOf(loaded), QStringList({"A", "B", "B"}));
    EXPECT_FALSE(loaded.GetDuplicates());
    EXPECT_TRUE(loaded.IsSorted());
}

TEST_F(SortedCollectionTest, OutOfOrderEqualKeysKeepTheirStoredOrder)
{
    TCompareEventSortedCollection source;
    source.SetSorted(false);
    InsertValues(source, {{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}});
    QByteArray bytes = Stored(source);
    bytes[bytes.size() - 1] = 0; // stored as sorted
    TCompareEventSortedCollection loaded;
    // The event must be in place before loading, because the load itself does the sorting.
    SortByValue(loaded);
    ReadInto(loaded, bytes);
    // Loading sorts stably, so b stays before d and a before c. Separate inserts would have given
    // d, b, c, a.
    EXPECT_EQ(TagsOf(loaded), QStringList({"b", "d", "a", "c"}));
}

TEST_F(SortedCollectionTest, CopyKeepsOrderFlagsAndComparison)
{
    TCompareEventSortedCollection source;
    SortByValue(source);
    InsertValues(source, {{3, "3"}, {1, "1"}, {2, "2"}});
    source.SetDuplicates(false);
    std::unique_ptr<TCompareEventSortedCollection> copy(CopyOf(source));
    // The mark after each tag shows that the copy holds copied items, not the source's own.
    EXPECT_EQ(TagsOf(*copy), QStringList({"1'", "2'", "3'"}));
    EXPECT_FALSE(copy->GetDuplicates());
    EXPECT_TRUE(copy->IsSorted());
    auto dup = std::make_unique<TTestItem>(2, QString());
    EXPECT_EQ(copy->Insert(dup.get()), -1); // the compare event came along
}

// An item whose stored data begin with its symbol, as items read back into place do.
class TSymbolFirstItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TSymbolFirstItem() = default;
    TSymbolFirstItem(const QString &symbol, qint32 value)
        : Symbol(symbol)
        , Value(value)
    {
    }
    QString Symbol;
    qint32 Value = 0;
    QString GetSymbol() const override { return Symbol; }
    // Must read the fields in the order in which Store writes them, base data first, since the
    // stream holds nothing that marks where a field begins.
    void Load(TObjectStream &s) override
    {
        TLinesItem::Load(s);
        Symbol = s.ReadString();
        Value = s.ReadInteger();
    }
    void Store(TObjectStream &s) override
    {
        TLinesItem::Store(s);
        s.WriteString(Symbol);
        s.WriteInteger(Value);
    }
};
ZRG_STREAM_CLASS(TSymbolFirstItem, TLinesItem, 0x7A100002)

TEST_F(SortedCollectionTest, LoadIntoExistingSkipsStoredItemsThatNoLongerMatch)
{
    // The fixture's setup registers only the shared test items, so this class has to be registered
    // here before it is read.
    RegisterStreamClass<TSymbolFirstItem>();
    TObjectCollection stored;
    stored.Insert(new TSymbolFirstItem(QStringLiteral("P-1"), 11));
    stored.Insert(new TSymbolFirstItem(QStringLiteral("X-9"), 99));
    stored.Insert(new TSymbolFirstItem(QStringLiteral("R-2"), 22));
    TObjectStream s;
    // The stored end offsets let the reader jump over an item it cannot use. X-9 has no partner
    // and P-1 has one of another class, yet R-2 behind them must still be read correctly.
    stored.StoreWithEndOffsets(s);
    s.SetPosition(0);

    TCustomSortedBySymbolCollection existing;
    // The raw pointers stay usable after the load because existing items are filled in place, not
    // replaced; the collection owns them.
    auto *p = new TTestItem(0, QStringLiteral("P-1")); // same symbol, another class
    auto *r = new TSymbolFirstItem(QStringLiteral("R-2"), 0);
    auto *q = new TSymbolFirstItem(QStringLiteral("Q-5"), 5);
    existing.Insert(p);
    existing.Insert(r);
    existing.Insert(q);
    existing.LoadIntoExisting(s, false);
    EXPECT_EQ(s.BytesLeft(), 0);
    EXPECT_EQ(p->Value, 0);
    // Only R-2 matches in both symbol and class, so its value goes from 0 to 22. P-1 stays at 0
    // instead of taking 11, and Q-5, which has no stored counterpart, keeps 5.
    EXPECT_EQ(r->Value, 22);
    EXPECT_EQ(q->Value, 5);
    // The stored X-9 is not added, and Q-5 is not removed for being absent from the data.
    EXPECT_EQ(existing.Count(), 3);
}

TEST_F(SortedCollectionTest, LoadIntoExistingRefusesEndPositionsOutsideTheData)
{
    TObjectStream s;
    const QByteArray bytes = Hex("01 00 00 00 01 00 00 00 0A 00 00 00 FF 00 00 00 02 00 10 7A 00 00");
    s.Write(bytes.constData(), bytes.size());
    s.SetPosition(0);
    // The collection is left empty, so the exception must come from the stored positions and does
    // not depend on finding a matching item.
    TCustomSortedBySymbolCollection existing;
    EXPECT_THROW(existing.LoadIntoExisting(s, false), EObjectStream);
}
