/*
 * Exercises an owning object collection and its notifying variant: growth, stored forms, refusal
 * of impossible counts, order of notifications, moving, cleaning and copying. Test items log their
 * destruction in a shared static list, which shows whether an operation freed an item or only
 * removed it. Loading needs the item classes to be registered, so the fixture does that before
 * each test and empties the list. Many tests run a table of cases in which a lambda performs the
 * operation on a freshly filled collection.
 */
#include "CollectionTestItems.h"
#include "TestSupport.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <QTextStream>
#include <memory>

namespace {

class ObjectCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A stream creates items from the class code it reads, so the classes must be known before
        // anything is loaded.
        RegisterTestItems();
        // The list is static and would otherwise still hold the items of the test before.
        TTestItem::Freed().clear();
    }
};

// Records the notifications of a collection as "operation:tag" ("-" for none).
struct TNotifyLog {
    QStringList Lines;
    void Attach(TNotifyObjectCollection &c)
    {
        // The handler keeps a pointer to this log. The log must outlive the collection, or the
        // handler must be removed first.
        c.OnNotify = [this](TObjectCollection *, TStreamableObject *item, TObjectCollectionOperation op) {
            // The operation is used as index, so the names have to stand in the order of the
            // TObjectCollectionOperation values.
            static const char *names[] = {"BeforeAdd", "BeforeDelete", "BeforeFree", "Added", "Deleted", "Freed"};
            QString tag = QStringLiteral("-");
            // A freed item is reported by address only; its tag is taken before it goes.
            if (item && op != clFreed)
                if (auto *t = dynamic_cast<TTestItem *>(item))
                    tag = t->Tag;
            if (item && op == clFreed)
                tag = QStringLiteral("(freed)");
            Lines << QString::fromLatin1(names[op]) + QLatin1Char(':') + tag;
        };
    }
};

QByteArray StoredBytes(const std::function<void(TObjectStream &)> &store)
{
    TObjectStream s;
    store(s);
    return s.MemoryData();
}

// Two items (1, "A") and (2, "B") in a collection of capacity 2.
void FillAB(TObjectCollection &c)
{
    c.Insert(new TTestItem(1, QStringLiteral("A")));
    c.Insert(new TTestItem(2, QStringLiteral("B")));
}

} // namespace

TEST_F(ObjectCollectionTest, CapacityGrowsByTheRuleOfItsSize)
{
    TObjectCollection c;
    QList<qint32> capacities;
    for (int i = 0; i < 126; ++i) {
        c.Insert(new TTestItem(i + 1, QString()));
        // Only a changed capacity is noted, so the list shows the growth steps and not one entry
        // for each insert.
        if (capacities.isEmpty() || capacities.last() != c.Capacity())
            capacities << c.Capacity();
    }
    // The steps are 1 up to 17, 8 up to 33 and 16 up to 81. After that the capacity grows by a
    // quarter, rounded down: 81 + 20 = 101 and 101 + 25 = 126.
    const QList<qint32> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 25, 33, 49, 65, 81, 101, 126};
    EXPECT_EQ(capacities, expected);
}

TEST_F(ObjectCollectionTest, EmptyCollectionStoresTwelveBytesAndComesBackAsAPlainCollection)
{
    TObjectCollection c;
    // The twelve bytes are three integers: the count, the capacity and a 10.
    EXPECT_EQ(ToHex(StoredBytes([&](TObjectStream &s) { c.Store(s); })), "00 00 00 00 00 00 00 00 0A 00 00 00");

    TObjectStream s;
    s.WriteObject(&c);
    // WriteObject puts the four-byte class code in front, and from it ReadObject knows which class
    // to create.
    EXPECT_EQ(ToHex(s.MemoryData()), "96 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00");
    s.SetPosition(0);
    std::unique_ptr<TStreamableObject> back(s.ReadObject());
    auto *loaded = dynamic_cast<TObjectCollection *>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Count(), 0);
    EXPECT_EQ(s.BytesLeft(), 0);
}

// Every stored form: exact bytes, then read back and stored again to the same bytes.
TEST_F(ObjectCollectionTest, StoredFormsRoundTripByteForByte)
{
    // In the standard form an item is its four-byte class code, the value, a two-byte text length
    // and the text in UTF-16. The result form leaves the text out. The 16-bit form halves the
    // counts, codes and values. The plain form has neither capacity nor class codes, so its loader
    // must be told the class.
    struct Case {
        const char *name;
        std::function<void(TObjectCollection &, TObjectStream &)> store;
        std::function<void(TObjectCollection &, TObjectStream &)> load;
        const char *bytes;
        bool resultForm; // symbols are not part of the result form
        // The plain load is the exception: it leaves the collection marked as changed.
        bool loadClearsChanged = true;
    };
    const Case cases[] = {
        {"standard", [](TObjectCollection &c, TObjectStream &s) { c.Store(s); },
         [](TObjectCollection &c, TObjectStream &s) { c.Load(s); },
         "02 00 00 00 02 00 00 00 0A 00 00 00 01 00 10 7A 01 00 00 00 01 00 41 00 01 00 10 7A 02 00 00 00 01 00 42 00",
         false},
        {"result", [](TObjectCollection &c, TObjectStream &s) { c.StoreAsResult(s); },
         [](TObjectCollection &c, TObjectStream &s) { c.LoadAsResult(s); },
         "02 00 00 00 02 00 00 00 0A 00 00 00 01 00 10 7A 01 00 00 00 01 00 10 7A 02 00 00 00", true},
        {"16-bit", [](TObjectCollection &c, TObjectStream &s) { c.Store16(s); },
         [](TObjectCollection &c, TObjectStream &s) { c.Load16(s); },
         "02 00 02 00 0A 00 01 7A 01 00 01 00 41 00 01 7A 02 00 01 00 42 00", false},
        {"plain", [](TObjectCollection &c, TObjectStream &s) { c.StorePlain(s); },
         [](TObjectCollection &c, TObjectStream &s) { c.LoadOfClass(&TTestItem::StaticClass(), s); },
         "02 00 00 00 01 00 00 00 01 00 41 00 02 00 00 00 01 00 42 00", false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TObjectCollection source;
        FillAB(source);
        const QByteArray bytes = StoredBytes([&](TObjectStream &s) { k.store(source, s); });
        EXPECT_EQ(ToHex(bytes), QString::fromLatin1(k.bytes));

        TObjectStream s;
        s.Write(bytes.constData(), bytes.size());
        s.SetPosition(0);
        TObjectCollection loaded;
        k.load(loaded, s);
        EXPECT_EQ(s.BytesLeft(), 0);
        ASSERT_EQ(loaded.Count(), 2);
        EXPECT_EQ(loaded.ItemAs<TTestItem>(0)->Value, 1);
        EXPECT_EQ(loaded.ItemAs<TTestItem>(1)->Value, 2);
        EXPECT_EQ(loaded.ItemAs<TTestItem>(1)->Symbol, k.resultForm ? QString() : QStringLiteral("B"));
        EXPECT_EQ(loaded.GetChanged(), !k.loadClearsChanged);
        // Storing the loaded collection again would reveal a field that was written but not read
        // back.
        EXPECT_EQ(StoredBytes([&](TObjectStream &out) { k.store(loaded, out); }), bytes);
    }
}

TEST_F(ObjectCollectionTest, EndOffsetsPointJustAfterEachItem)
{
    TObjectCollection c;
    FillAB(c);
    const QByteArray bytes = StoredBytes([&](TObjectStream &s) { c.StoreWithEndOffsets(s); });
    // Offsets count from the start of the stream. The first item ends at 12 + 4 + 12 = 28, which
    // is 0x1C, and the second 16 bytes later at 0x2C.
    EXPECT_EQ(ToHex(bytes), "02 00 00 00 02 00 00 00 0A 00 00 00 "
                            "1C 00 00 00 01 00 10 7A 01 00 00 00 01 00 41 00 "
                            "2C 00 00 00 01 00 10 7A 02 00 00 00 01 00 42 00");
}

TEST_F(ObjectCollectionTest, CompressedCollectionRoundTripsAndGrowsAsItReads)
{
    TObjectCollection c;
    for (int i = 0; i < 300; ++i)
        c.Insert(new TTestItem(i + 1, QStringLiteral("S%1").arg(i)));
    TObjectStream s;
    s.SetCompression(true);
    s.WriteObject(&c);
    s.SetCompression(false);
    s.SetPosition(0);
    s.SetDecompression(true);
    // While decompressing, the stream cannot tell how many bytes are left and answers -1. A stored
    // count cannot be checked against the data then, so the collection has to grow as items
    // arrive.
    ASSERT_EQ(s.BytesLeft(), -1);
    auto loaded = s.ReadObjectOf<TObjectCollection>();
    ASSERT_EQ(loaded->Count(), 300);
    EXPECT_EQ(loaded->Capacity(), 300);
    EXPECT_EQ(loaded->ItemAs<TTestItem>(299)->Symbol, "S299");
}

// Counts read from a file are checked before anything is allocated from them.
TEST_F(ObjectCollectionTest, ImpossibleStoredCountsAreRefused)
{
    struct Case {
        const char *name;
        const char *bytes;
        bool shortForm;
    };
    // Three items need at least twelve bytes for their class codes alone, but ten follow. In the
    // 16-bit form, 16 items need 32 bytes for the codes and six follow. 00 80 is -32768 and counts
    // as negative.
    const Case cases[] = {
        {"negative", "FF FF FF FF 00 00 00 00 0A 00 00 00", false},
        {"more than the bytes could hold", "03 00 00 00 03 00 00 00 0A 00 00 00 01 00 10 7A 01 00 00 00 00 00", false},
        {"largest integer", "FF FF FF 7F FF FF FF 7F 0A 00 00 00", false},
        {"16-bit undefined", "00 80 00 80 0A 00", true},
        {"16-bit too many", "10 00 10 00 0A 00 01 7A 01 00 00 00", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TObjectStream s;
        const QByteArray bytes = Hex(k.bytes);
        s.Write(bytes.constData(), bytes.size());
        s.SetPosition(0);
        TObjectCollection c;
        const QString message = MessageOf<EObjectStream>([&] { k.shortForm ? c.Load16(s) : c.Load(s); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Die gespeicherte Anzahl der Elemente"))) << message.toStdString();
        // A capacity of 0 shows that the count was refused before room was made for it.
        EXPECT_EQ(c.Capacity(), 0);
        EXPECT_EQ(c.Count(), 0);
    }
}

TEST_F(ObjectCollectionTest, LargeCountInCompressedDataFailsOnTheMissingItemsNotOnMemory)
{
    TObjectStream s;
    s.SetCompression(true);
    // Count and capacity are both in the permitted range, and the compressed stream cannot
    // contradict them. Reserving at once would take 800 MB for the pointers on a 64-bit system.
    // The load must instead fail at the first missing item.
    s.WriteInteger(100000000);
    s.WriteInteger(100000000);
    s.WriteInteger(10);
    s.SetCompression(false);
    s.SetPosition(0);
    s.SetDecompression(true);
    TObjectCollection c;
    EXPECT_THROW(c.Load(s), EObjectStream);
    EXPECT_LE(c.Capacity(), 1);

    // The load by class: a count that is all the data holds.
    TObjectStream plain;
    plain.SetCompression(true);
    plain.WriteInteger(100000000);
    plain.SetCompression(false);
    plain.SetPosition(0);
    plain.SetDecompression(true);
    TObjectCollection byClass;
    EXPECT_THROW(byClass.LoadOfClass(&TTestItem::StaticClass(), plain), EObjectStream);
    EXPECT_LE(byClass.Capacity(), 1);
}

TEST_F(ObjectCollectionTest, PlainFormRefusesANegativeCount)
{
    TObjectStream s;
    s.WriteInteger(-2);
    s.SetPosition(0);
    TObjectCollection c;
    EXPECT_THROW(c.LoadOfClass(&TTestItem::StaticClass(), s), EObjectStream);
    EXPECT_EQ(c.Capacity(), 0);
}

// Items that store nothing leave the count unchecked by the data: a short stream cannot make
// millions of them, only a bounded run.
TEST_F(ObjectCollectionTest, PlainFormOfItemsThatStoreNothingIsBounded)
{
    constexpr qint32 most = 4096;
    // The three counts are the last one allowed, the first one refused and the largest a
    // collection can have.
    for (qint32 count : {most, most + 1, TObjectCollection::KMaxCount}) {
        SCOPED_TRACE(count);
        TObjectStream s;
        s.WriteInteger(count);
        s.SetPosition(0);
        TObjectCollection c;
        if (count <= most) {
            c.LoadOfClass(&TLinesItem::StaticClass(), s);
            EXPECT_EQ(c.Count(), count);
        } else {
            EXPECT_THROW(c.LoadOfClass(&TLinesItem::StaticClass(), s), EObjectStream);
            // Items made before the refusal may stay, but never more than the limit.
            EXPECT_LE(c.Count(), most);
        }
    }
}

TEST_F(ObjectCollectionTest, NotificationsComeInTheirOrder)
{
    struct Case {
        const char *name;
        std::function<void(TNotifyObjectCollection &)> act;
        QStringList expected;
    };
    // FreeAt reports the removal without an item, between the two notices about freeing. DeleteAll
    // announces both items before it reports either as deleted. FreeAll finishes one item before
    // it starts the next and sends no delete notices.
    const Case cases[] = {
        {"FreeAt", [](TNotifyObjectCollection &c) { c.FreeAt(0); },
         {"BeforeFree:A", "BeforeDelete:-", "Deleted:-", "Freed:(freed)"}},
        {"DeleteAll", [](TNotifyObjectCollection &c) {
             // DeleteAll gives up the items without freeing them, so the test takes ownership
             // beforehand.
             std::unique_ptr<TStreamableObject> a(c.At(0)), b(c.At(1));
             c.DeleteAll();
             EXPECT_EQ(c.Count(), 0);
         },
         {"BeforeDelete:A", "BeforeDelete:B", "Deleted:A", "Deleted:B"}},
        {"Delete", [](TNotifyObjectCollection &c) {
             TStreamableObject *b = c.At(1);
             EXPECT_EQ(c.Delete(b), 1);
             delete b;
         },
         {"BeforeDelete:B", "Deleted:B"}},
        {"ReplaceAt", [](TNotifyObjectCollection &c) {
             // ReplaceAt hands the old item back to the caller in the same way; it has to be
             // fetched before its slot is overwritten.
             TStreamableObject *old = c.At(0);
             c.ReplaceAt(0, new TTestItem(9, QStringLiteral("C")));
             delete old;
         },
         {"BeforeDelete:A", "BeforeAdd:C", "Deleted:A", "Added:C"}},
        {"InsertAt", [](TNotifyObjectCollection &c) { c.InsertAt(0, new TTestItem(9, QStringLiteral("C"))); },
         {"BeforeAdd:C", "Added:C"}},
        {"FreeAll", [](TNotifyObjectCollection &c) { c.FreeAll(); },
         {"BeforeFree:A", "Freed:(freed)", "BeforeFree:B", "Freed:(freed)"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TNotifyObjectCollection c;
        FillAB(c);
        // The log is attached after filling, so the two inserts do not appear in it.
        TNotifyLog log;
        log.Attach(c);
        k.act(c);
        EXPECT_EQ(log.Lines, k.expected);
        // The log was declared after the collection and is destroyed before it. Without this
        // reset, the collection's destructor would call a handler that writes into a dead log.
        c.OnNotify = nullptr;
    }
}

TEST_F(ObjectCollectionTest, DestroyingANotifyCollectionReportsTheFreedItems)
{
    // The log stands outside the inner block because it must still exist when the collection's
    // destructor reports to it.
    TNotifyLog log;
    {
        TNotifyObjectCollection c;
        FillAB(c);
        log.Attach(c);
    }
    EXPECT_EQ(log.Lines, QStringList({"BeforeFree:A", "Freed:(freed)", "BeforeFree:B", "Freed:(freed)"}));
    EXPECT_EQ(TTestItem::Freed(), QStringList({"A", "B"}));
}

TEST_F(ObjectCollectionTest, IndexAndSizeErrorsCarryTheListMessages)
{
    TObjectCollection c;
    FillAB(c);
    EXPECT_EQ(MessageOf<EListError>([&] { c.At(2); }), "List index out of bounds (2)");
    EXPECT_EQ(MessageOf<EListError>([&] { c.DeleteAt(-1); }), "List index out of bounds (-1)");
    // Two items are present, and a capacity below the count would cut one off.
    EXPECT_EQ(MessageOf<EListError>([&] { c.SetCapacity(1); }), "List capacity out of bounds (1)");
    EXPECT_EQ(MessageOf<EListError>([&] { c.SetCount(134217728); }), "List count out of bounds (134217728)");
    // A negative target is an error, whereas a target past the end is accepted and means the end.
    EXPECT_EQ(MessageOf<EListError>([&] { c.Move(0, -1); }), "List index out of bounds (-1)");
    EXPECT_EQ(MessageOf<ECollectionError>([&] { c.InsertAt(0, nullptr); }),
              "Probe des Einfügens von NIL pointer zum !BTObjectCollection!b");
    EXPECT_THROW(c.PutAt(0, nullptr), ECollectionError);
    // The refused calls must leave the two items as they were.
    EXPECT_EQ(c.Count(), 2);
}

TEST_F(ObjectCollectionTest, SameObjectTwiceIsStoredTwiceAndFoundFirst)
{
    TObjectCollection c;
    auto *a = new TTestItem(1, QStringLiteral("A"));
    c.Insert(new TTestItem(2, QStringLiteral("B")));
    c.Insert(a);
    c.Insert(a);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.IndexOf(a), 1);
    // With both references left, the destructor would free the same object twice.
    c.Delete(a); // one reference goes, one stays owned
}

TEST_F(ObjectCollectionTest, ProgressOfLargeCollectionsIsThinned)
{
    TObjectCollection c;
    // SetCount makes empty slots, which is enough here: the number of items decides how often
    // progress is reported, not their content.
    c.SetCount(1000);
    QList<int> reported;
    c.OnProgress = [&](TObjectCollection *, bool &, double percent) { reported << int(percent); };
    for (int p = 0; p <= 10; ++p)
        EXPECT_TRUE(c.DoProgress(p));
    // With 1000 items, odd percentages are skipped. The small collection below does pass on its 3.
    EXPECT_EQ(reported, QList<int>({0, 2, 4, 6, 8, 10}));

    TObjectCollection small;
    bool called = false;
    small.OnProgress = [&](TObjectCollection *, bool &cancel, double) {
        called = true;
        cancel = true;
    };
    // The handler's cancel flag comes back as false, which tells the caller to stop.
    EXPECT_FALSE(small.DoProgress(3));
    EXPECT_TRUE(called);
    c.SetCount(0);
}

TEST_F(ObjectCollectionTest, WalksVisitEveryItemInOrder)
{
    TObjectCollection c;
    // 65536 is one more than a 16-bit counter can hold. The walk calls its function for empty
    // slots too, hence the visit that ignores its argument.
    c.SetCount(65536);
    int visited = 0;
    c.ForEach([&](TStreamableObject *) { ++visited; });
    EXPECT_EQ(visited, 65536);
    c.SetCount(0);
    FillWithTags(c, {"A", "B", "A2"});
    auto startsWithA = [](TStreamableObject *o) { return static_cast<TTestItem *>(o)->Tag.startsWith('A'); };
    EXPECT_EQ(static_cast<TTestItem *>(c.FirstMatch(startsWithA))->Tag, "A");
    EXPECT_EQ(static_cast<TTestItem *>(c.LastMatch(startsWithA))->Tag, "A2");
    TObjectCollection empty;
    EXPECT_EQ(empty.FirstMatch([](TStreamableObject *) { return true; }), nullptr);
    EXPECT_EQ(empty.LastMatch([](TStreamableObject *) { return true; }), nullptr);
}

TEST_F(ObjectCollectionTest, ReverseItemsKeepsWhatItsFlagsSelect)
{
    struct Case {
        quint32 flags;
        QStringList items;
        QStringList expected;
    };
    // A tag with an underscore marks an empty item. Flag 2 drops empty items, and 10 keeps those
    // between filled ones. With 14 the leading one also stays, and it stays in front instead of
    // moving to the end: "_1" comes first, then the rest in reverse.
    const Case cases[] = {
        {1, {"A", "B", "C"}, {"C", "B", "A"}},
        {0, {"A", "_1", "B"}, {"B", "_1", "A"}},
        {2, {"A", "_1", "B", "_2"}, {"B", "A"}},
        {10, {"_1", "A", "_2", "B", "_3"}, {"B", "_2", "A"}},
        {14, {"_1", "A", "_2", "B", "_3"}, {"_1", "B", "_2", "A"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.flags);
        TObjectCollection c;
        FillWithTags(c, k.items);
        // Filling may have left entries, and the sum below must count only what ReverseItems
        // freed.
        TTestItem::Freed().clear();
        c.ReverseItems(k.flags);
        EXPECT_EQ(TagsOf(c), k.expected);
        // What is not put back is freed, not lost.
        EXPECT_EQ(TTestItem::Freed().size() + c.Count(), k.items.size());
    }
}

TEST_F(ObjectCollectionTest, MovesKeepTheOtherItemsInOrder)
{
    struct Case {
        const char *name;
        std::function<void(TObjectCollection &)> act;
        QStringList expected;
    };
    // The target is the index after the items have been taken out. MoveRange(0, 2, 2) takes A and
    // B, leaves C and D, and inserts behind them at 2. Target 7 lies past the end and is cut back
    // to it.
    const Case cases[] = {
        {"Move up", [](TObjectCollection &c) { c.Move(0, 2); }, {"B", "C", "A", "D"}},
        {"Move to end", [](TObjectCollection &c) { c.Move(1, 7); }, {"A", "C", "D", "B"}},
        {"MoveRange up", [](TObjectCollection &c) { c.MoveRange(0, 2, 2); }, {"C", "D", "A", "B"}},
        {"MoveRange down", [](TObjectCollection &c) { c.MoveRange(2, 2, 0); }, {"C", "D", "A", "B"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TObjectCollection c;
        FillWithTags(c, {"A", "B", "C", "D"});
        k.act(c);
        EXPECT_EQ(TagsOf(c), k.expected);
    }
}

TEST_F(ObjectCollectionTest, CleaningFreesEmptyItemsAndTightensTheCapacity)
{
    struct Case {
        const char *name;
        std::function<void(TObjectCollection &)> act;
        QStringList expected;
    };
    const Case cases[] = {
        {"RemoveEmptyItems", [](TObjectCollection &c) { c.RemoveEmptyItems(); }, {"A", "B"}},
        {"TrimEmptyTail", [](TObjectCollection &c) { c.TrimEmptyTail(); }, {"A", "_1", "B"}},
        {"Compact", [](TObjectCollection &c) { c.Compact(); }, {"A", "B"}},
        {"CompactBackward", [](TObjectCollection &c) { c.CompactBackward(); }, {"A", "B"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TObjectCollection c;
        FillWithTags(c, {"A", "_1", "B", "_2"});
        c.SetCount(5); // an empty slot at the end
        TTestItem::Freed().clear();
        k.act(c);
        EXPECT_EQ(TagsOf(c), k.expected);
        EXPECT_EQ(c.Capacity(), c.Count());
        // The empty slot holds no object and adds nothing to the freed ones, so the sum starts
        // from the four real items and not from the count of 5.
        EXPECT_EQ(TTestItem::Freed().size(), 4 - k.expected.size());
    }
    TObjectCollection emptyOnly;
    FillWithTags(emptyOnly, {"_1", "_2"});
    EXPECT_TRUE(emptyOnly.IsEmpty());
    emptyOnly.Insert(new TTestItem(3, QStringLiteral("C")));
    EXPECT_FALSE(emptyOnly.IsEmpty());
}

TEST_F(ObjectCollectionTest, DeepCopyFreesTheTargetsItemsAndCopiesEveryItem)
{
    TObjectCollection source(5);
    FillWithTags(source, {"A", "B", "C"});
    std::unique_ptr<TObjectCollection> made(CopyOf(source));
    // The apostrophe marks a copied item, which proves that the items were copied and not just
    // their pointers.
    EXPECT_EQ(TagsOf(*made), QStringList({"A'", "B'", "C'"}));
    EXPECT_EQ(made->Capacity(), 5);
    EXPECT_NE(made->At(0), source.At(0));

    TObjectCollection target;
    FillWithTags(target, {"X", "Y"});
    // GetCopy takes the pointer by reference, so it needs a variable of the base type. Here it
    // leads to an existing collection, which is refilled.
    TStreamableObject *t = &target;
    TTestItem::Freed().clear();
    source.GetCopy(t);
    EXPECT_EQ(TTestItem::Freed(), QStringList({"X", "Y"}));
    EXPECT_EQ(TagsOf(target), QStringList({"A'", "B'", "C'"}));

    // The target must be of a fitting class; a single item cannot take the content of a
    // collection.
    TTestItem unrelated;
    TStreamableObject *wrong = &unrelated;
    EXPECT_EQ(MessageOf<EObjectStream>([&] { source.GetCopy(wrong); }), "Class mismatch.");
}

TEST_F(ObjectCollectionTest, LinesAreLocatedInTheItemThatHoldsThem)
{
    TObjectCollection c;
    FillWithTags(c, {"A", "B", "C"});
    c.ItemAs<TTestItem>(0)->Lines = 2;
    c.ItemAs<TTestItem>(2)->Lines = 3;
    EXPECT_EQ(c.GetLineCount(), 6);
    qint32 first = -1;
    EXPECT_EQ(c.LocateLineItem(4, first), c.At(2));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(c.GetLineText(2, 7), "B:0:7");
    EXPECT_EQ(c.GetLineText(5, 1), "C:2:1");
    EXPECT_EQ(c.GetLineText(6, 1), "");
    EXPECT_EQ(c.GetLineStyle(6), 1);
}

TEST_F(ObjectCollectionTest, NumberingRunsOverAllItemsWithOneCounter)
{
    TObjectCollection c;
    FillWithTags(c, {"A", "_1", "B"});
    qint32 counter = 10;
    c.AssignIndex(counter);
    // The items received 10, 11 and 12; the counter comes back as the next free number.
    EXPECT_EQ(counter, 13);
    EXPECT_EQ(c.GetItem(2)->ItemNumber(), 12);
    counter = 5;
    c.AssignHashIds(counter); // only the item without a symbol
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(c.GetItem(0)->ItemNumber(), 10);
    // The hash replaces the 11 given before, while the first item keeps its 10. The counter moved
    // on by one, for this item alone.
    EXPECT_EQ(c.GetItem(1)->ItemNumber(), qint32(0x0E71E79D)); // CRC-32 of "\x01" "5"
}

TEST_F(ObjectCollectionTest, ClearRemovesWithoutFreeing)
{
    TObjectCollection c;
    auto *a = new TTestItem(1, QStringLiteral("A"));
    c.Insert(a);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Capacity(), 0);
    EXPECT_TRUE(TTestItem::Freed().isEmpty());
    // Clear gave the item up without freeing it, so the test has to.
    delete a;
}

TEST_F(ObjectCollectionTest, TextFormWritesCountThenItems)
{
    TObjectCollection c;
    FillWithTags(c, {"A"});
    QString text;
    QTextStream out(&text);
    c.StoreText(out);
    // The text stream buffers its output, so the string may be incomplete until it is flushed.
    out.flush();
    // The expected text is the count, then the class code of the one item, each closed by a
    // semicolon.
    EXPECT_EQ(text, QString::number(TTestItem::StaticClass().Code).prepend("1;") + ";");
}
