/*
 * Checks how an item knows that its results are out of date: the item keeps a stamp that is
 * compared with one program-wide stamp, and it is dirty while its own is the lower one.
 * Calculating brings the item's stamp up, and reading a result calculates first if the item is
 * dirty. Further tests cover copies, result items with a plain dirty flag, the lock against
 * re-entrant calls and the 64-bit option set. The program-wide stamp is shared state, and the
 * expected values 5 and 6 hold only if a test starts with it at 5.
 */
#include "DatObjectTestItems.h"
#include "TestSupport.h"

#include "lib/items/DatObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

#include <memory>
#include <stdexcept>

// ------------------------------------------------------------------ stamps

TEST_F(DatObjectTest, ItemIsDirtyUntilCalculatedAndAgainAfterEveryRaise)
{
    THeatItem item;
    item.Input = 10;
    EXPECT_TRUE(item.IsDirty()) << "a new item";
    item.CalcItem();
    EXPECT_FALSE(item.IsDirty()) << "after CalcItem";
    // CalcItem takes over the program-wide stamp, 5 here. The raise makes that 6, so 5 < 6 turns
    // the item dirty until the next CalcItem stores 6.
    EXPECT_EQ(item.GetCalcStamp(), 5u);
    RaiseCalculationStamp();
    EXPECT_TRUE(item.IsDirty()) << "after one raise of the program-wide stamp";
    item.CalcItem();
    EXPECT_FALSE(item.IsDirty());
    EXPECT_EQ(item.GetCalcStamp(), 6u);
}

TEST_F(DatObjectTest, OneRaiseMakesEveryItemDirty)
{
    std::vector<std::unique_ptr<THeatItem>> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(std::make_unique<THeatItem>());
        // A new item is dirty anyway, so each one is calculated first; otherwise the raise below
        // would prove nothing.
        items.back()->CalcItem();
    }
    RaiseCalculationStamp();
    for (const auto &item : items)
        EXPECT_TRUE(item->IsDirty());
}

TEST_F(DatObjectTest, ReadingAResultCalculatesADirtyItemOnce)
{
    THeatItem item;
    item.Input = 10;
    EXPECT_EQ(item.GetHeat(), 20);
    item.Input = 30; // changed without a raise: the item still reads as up to date
    EXPECT_EQ(item.GetHeat(), 20);
    RaiseCalculationStamp();
    // The raise lets the next read calculate again, 2 * 30 = 60. The read after it finds the item
    // clean, so four reads leave two "Calc" entries in the log.
    EXPECT_EQ(item.GetHeat(), 60);
    EXPECT_EQ(item.GetHeat(), 60);
    EXPECT_EQ(item.Log.count("Calc"), 2);
}

TEST_F(DatObjectTest, WithTheStampAtZeroNoItemIsDirty)
{
    // A new item holds stamp 0. It is dirty only if that is below the program-wide stamp: 0 < 0 is
    // false, 0 < 1 is true.
    SetCalculationStamp(0);
    THeatItem item;
    EXPECT_FALSE(item.IsDirty());
    SetCalculationStamp(1);
    EXPECT_TRUE(item.IsDirty());
}

TEST_F(DatObjectTest, SetDirtyAndTheStampMark)
{
    // Each case acts on a fresh item while the program-wide stamp is 5. An expected stamp of 0
    // lies below 5 and reads as dirty, while 5 itself and the mark, which lies above it, read as
    // clean.
    struct Case {
        const char *name;
        std::function<void(THeatItem &)> act;
        quint32 stamp;
        bool dirty;
    };
    const Case cases[] = {
        {"SetDirty(true) on a clean item", [](THeatItem &i) { i.CalcItem(); i.SetDirty(true); }, 0, true},
        {"SetDirty(false) on a new item", [](THeatItem &i) { i.SetDirty(false); }, 5, false},
        {"mark", [](THeatItem &i) { i.SetStampMark(true); }, TDatObject::KStampMark, false},
        {"SetDirty(false) keeps the mark", [](THeatItem &i) { i.SetStampMark(true); i.SetDirty(false); },
         TDatObject::KStampMark, false},
        {"CalcItem keeps the mark", [](THeatItem &i) { i.SetStampMark(true); i.CalcItem(); },
         TDatObject::KStampMark, false},
        {"mark cleared", [](THeatItem &i) { i.CalcItem(); i.SetStampMark(false); }, 0, true},
        {"Clear", [](THeatItem &i) { i.CalcItem(); i.Clear(); }, 0, true},
        {"InitCalcData", [](THeatItem &i) { i.CalcItem(); i.InitCalcData(); }, 0, true},
    };
    for (const Case &c : cases) {
        THeatItem item;
        c.act(item);
        EXPECT_EQ(item.GetCalcStamp(), c.stamp) << c.name;
        EXPECT_EQ(item.IsDirty(), c.dirty) << c.name;
    }
}

TEST_F(DatObjectTest, MarkedItemStaysCleanUpToTheMarkValue)
{
    THeatItem item;
    item.SetStampMark(true);
    for (quint32 stamp : {6u, 1000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu}) {
        SetCalculationStamp(stamp);
        EXPECT_FALSE(item.IsDirty()) << stamp; // compared unsigned
    }
    // The mark is compared like an ordinary stamp. The item is clean at 0xFFFFFFFE and dirty one
    // higher, so only the top 32-bit value lies above the mark.
    SetCalculationStamp(0xFFFFFFFFu);
    EXPECT_TRUE(item.IsDirty());
}

TEST_F(DatObjectTest, StampsAreComparedUnsigned)
{
    THeatItem item;
    SetCalculationStamp(0x80000001u);
    item.CalcItem();
    EXPECT_EQ(item.GetCalcStamp(), 0x80000001u);
    SetCalculationStamp(0x7FFFFFFFu); // a signed comparison would call the item dirty
    EXPECT_FALSE(item.IsDirty());
    // Works like a maximum: it lifts 0 to 5 in the table above, but leaves a stamp alone that is
    // already higher than the program-wide one.
    item.SetDirty(false);
    EXPECT_EQ(item.GetCalcStamp(), 0x80000001u) << "SetDirty(false) never lowers a stamp";
}

// ------------------------------------------------------------------ calculation protocol

TEST_F(DatObjectTest, CalcItemMarksCleanResetsResultsThenLinks)
{
    THeatItem item;
    item.Input = 4;
    item.CalcItem();
    // ResetResults has to come before Calc, or it would wipe the new result; the heat of 2 * 4 = 8
    // survives because Calc runs last.
    EXPECT_EQ(item.Log, QStringList({"ResetResults", "Link", "Calc"}));
    EXPECT_EQ(item.Heat, 8);
}

TEST_F(DatObjectTest, CalcItemWithOption17KeepsTheResults)
{
    THeatItem item;
    item.Heat = 123;
    // With this option CalcItem leaves out ResetResults, so the 123 set by hand stays, yet the
    // item's stamp is still brought up and the item becomes clean.
    item.SetOption(TDatOrResObject::KOptKeepResults, true);
    item.CalcItem();
    EXPECT_EQ(item.Heat, 123);
    EXPECT_FALSE(item.Log.contains("ResetResults"));
    EXPECT_FALSE(item.IsDirty());
}

TEST_F(DatObjectTest, InitCalcDataPreparesAndEmptiesTheWholeOptionSet)
{
    THeatItem item;
    item.CalcItem();
    item.Log.clear();
    item.SetOptions(~quint64(0)); // includes the data-error bit 13 and the lock bit 38
    ASSERT_TRUE(item.HasDataErrors());
    ASSERT_TRUE(item.IsRecursionLocked());
    // KOptKeepResults is among the bits set above, and still the results are reset here. A
    // leftover lock goes too, so a new run does not find the item locked. Nothing is linked or
    // calculated yet: the log holds the two resets only.
    item.InitCalcData();
    EXPECT_EQ(item.GetOptions(), 0u);
    EXPECT_EQ(item.Log, QStringList({"ResetCalcState", "ResetResults"}));
    EXPECT_TRUE(item.IsDirty());
    EXPECT_EQ(item.Heat, UndefReal);
}

TEST_F(DatObjectTest, RelinkIfDirtyLinksOnlyADirtyItem)
{
    THeatItem item;
    item.RelinkIfDirty();
    EXPECT_EQ(item.Log.count("Link"), 1);
    item.CalcItem();
    // CalcItem links as well, so its entries must go before the log can show that a clean item is
    // not linked again.
    item.Log.clear();
    item.RelinkIfDirty();
    EXPECT_TRUE(item.Log.isEmpty());
}

TEST_F(DatObjectTest, WholeRunOverItems)
{
    // Prepare, calculate, read: every item is calculated once per run, whatever is read.
    std::vector<std::unique_ptr<THeatItem>> items;
    for (int i = 1; i <= 3; ++i) {
        items.push_back(std::make_unique<THeatItem>());
        items.back()->Input = i;
    }
    for (auto &item : items)
        item->InitCalcData();
    // The preparation has put the stamps back to 0, so each item is dirty and gets calculated
    // here. GetHeat below then finds clean items and only reads.
    for (auto &item : items)
        item->CalcIfDirty();
    double sum = 0;
    for (auto &item : items)
        sum += item->GetHeat();
    // 2 * 1 + 2 * 2 + 2 * 3.
    EXPECT_EQ(sum, 12);
    for (auto &item : items)
        EXPECT_EQ(item->Log.count("Calc"), 1);
}

// ------------------------------------------------------------------ copies

TEST_F(DatObjectTest, CopyOfACleanItemIsDirtyAndTheSourceStaysClean)
{
    THeatItem source;
    source.Input = 3;
    source.CalcItem();
    // The caller owns what CopyOf returns. The copy takes over Input but not the stamp, so its
    // first read calculates 2 * 3 by itself.
    std::unique_ptr<THeatItem> copy(CopyOf(source));
    EXPECT_TRUE(copy->IsDirty());
    EXPECT_FALSE(source.IsDirty());
    EXPECT_EQ(copy->Input, 3);
    EXPECT_EQ(copy->GetHeat(), 6);

    THeatItem target;
    // Calculated first so that the target is clean; only then does a dirty target show that the
    // copy reset its stamp.
    target.CalcItem();
    TStreamableObject *t = &target;
    source.GetCopy(t);
    EXPECT_TRUE(target.IsDirty()) << "a copy into an existing item";
}

TEST_F(DatObjectTest, CopyOfAMarkedItemIsDirty)
{
    THeatItem source;
    source.SetStampMark(true);
    std::unique_ptr<THeatItem> copy(CopyOf(source));
    // The mark is not carried over. With it the copy would pass for calculated under nearly every
    // stamp.
    EXPECT_EQ(copy->GetCalcStamp(), 0u);
}

// ------------------------------------------------------------------ result items

TEST_F(DatObjectTest, ResultItemDirtyFlag)
{
    TResultItem item;
    EXPECT_TRUE(item.IsDirty()) << "after construction";
    item.SetDirty(false);
    EXPECT_FALSE(item.IsDirty());
    RaiseCalculationStamp();
    EXPECT_FALSE(item.IsDirty()) << "result items ignore the program-wide stamp";
    item.Clear();
    EXPECT_TRUE(item.IsDirty()) << "Clear";

    // Made clean before copying, so that a copy which merely took over the flag would be noticed.
    item.SetDirty(false);
    std::unique_ptr<TResultItem> copy(CopyOf(item));
    EXPECT_TRUE(copy->IsDirty()) << "a copy";

    item.SetDirty(false);
    item.InitCalcData();
    EXPECT_TRUE(item.IsDirty()) << "InitCalcData";
}

TEST_F(DatObjectTest, LoadWithLinkOfAnObjectThatIsNoCatalogueItemLinksNothing)
{
    THeatItem notACatalogueItem;
    TObjectStream stream;
    stream.WriteDouble(1);
    // The stream holds a single double. Each load reads it from the start, hence the rewind here
    // and before the second load.
    stream.SetPosition(0);
    TResultItem item;
    // The value is read even though no link results, so the stream position moves on in either
    // case.
    item.LoadWithLink(&notACatalogueItem, stream);
    EXPECT_EQ(item.GetCatItem(), nullptr);
    EXPECT_EQ(item.Value, 1);

    // An item that keeps links but is no catalogue item is not linked either.
    TDatObjectWithCatItemsReferences keeper;
    stream.SetPosition(0);
    item.LoadWithLink(&keeper, stream);
    EXPECT_EQ(item.GetCatItem(), nullptr);
    EXPECT_EQ(keeper.LinkedFromCount(), 0);
    item.SetCatItem(&keeper);
    EXPECT_EQ(keeper.LinkedFromCount(), 0);
}

// ------------------------------------------------------------------ re-entrancy lock

TEST_F(DatObjectTest, SecondLockRaisesAndTheLockStays)
{
    THeatItem item;
    item.LockRecursion();
    EXPECT_EQ(MessageOf<Exception>([&] { item.LockRecursion(); }), "Allready RecursiveCallLocked");
    // The refused second call must not release the lock that the first one holds.
    EXPECT_TRUE(item.IsRecursionLocked());
    item.UnlockRecursion();
    EXPECT_FALSE(item.IsRecursionLocked());
    EXPECT_NO_THROW(item.LockRecursion());
}

TEST_F(DatObjectTest, RecursionGuardEntersOnceAndUnlocksWhenAnExceptionPasses)
{
    THeatItem item;
    int depth = 0;
    // The outer call's guard holds the lock while visit calls itself. The inner guard finds the
    // item locked and reports that it did not enter, so depth stops at 1 instead of the calls
    // going on forever.
    std::function<void()> visit = [&] {
        TRecursionGuard guard(item);
        if (!guard.Entered())
            return;
        ++depth;
        visit(); // comes back through the link: answered without entering
    };
    visit();
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(item.IsRecursionLocked());

    try {
        // Leaving the block by an exception destroys the guard before the handler runs. That frees
        // the lock, so a failed calculation does not leave the item locked for good.
        TRecursionGuard guard(item);
        ASSERT_TRUE(guard.Entered());
        throw std::runtime_error("inside");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(item.IsRecursionLocked());
}

// ------------------------------------------------------------------ options, texts, emptiness

TEST_F(DatObjectTest, OptionSetWords)
{
    struct Case {
        int bit;
        quint32 low, high;
    };
    // Bits 0 to 31 lie in the low word and 32 to 63 in the high one: bit 38 is bit 6 of the high
    // word, 0x40.
    const Case cases[] = {{0, 1, 0}, {13, 0x2000, 0}, {31, 0x80000000u, 0}, {32, 0, 1}, {38, 0, 0x40}, {63, 0, 0x80000000u}};
    for (const Case &c : cases) {
        THeatItem item;
        item.SetOption(c.bit, true);
        EXPECT_EQ(item.GetOptionsLow(), c.low) << c.bit;
        EXPECT_EQ(item.GetOptionsHigh(), c.high) << c.bit;
        item.SetOption(c.bit, false);
        EXPECT_EQ(item.GetOptions(), 0u) << c.bit;
    }
    THeatItem item;
    // Bit numbers outside 0 to 63 are ignored. Shifting a 64-bit value by them would be undefined
    // behaviour.
    item.SetOption(64, true);
    item.SetOption(-1, true);
    EXPECT_EQ(item.GetOptions(), 0u) << "bits outside the set";
    item.SetOptionsHigh(0x20);
    EXPECT_TRUE(item.GetOption37());
    // 0x08002000 is bit 27 plus bit 13, the data-error bit. Clearing 27 leaves 0x2000, and the
    // high word keeps its 0x20 (bit 37) throughout.
    item.SetOptionsLow(0x08002000u);
    EXPECT_TRUE(item.HasDataErrors());
    item.ClearOption27();
    EXPECT_EQ(item.GetOptionsLow(), 0x2000u);
    EXPECT_EQ(item.GetOptionsHigh(), 0x20u);
    item.SetDataErrors(false);
    EXPECT_EQ(item.GetOptionsLow(), 0u);
}

TEST_F(DatObjectTest, CaptionedItemHint)
{
    THeatItem item;
    const QString caption = LoadNumberedText(68551);
    EXPECT_EQ(caption, QStringLiteral("Element sichtbar"));
    // The colon and the space stay even when the item has no hint of its own.
    EXPECT_EQ(item.GetCaptionedItemHint(0), caption + ": ");
    item.Hint = "Heizkörper R1";
    EXPECT_EQ(item.GetCaptionedItemHint(3), caption + ": Heizkörper R1");
    EXPECT_EQ(item.GetItemHint(3), "Heizkörper R1");
}

TEST_F(DatObjectTest, EmptinessCountsTheMoveAndScaleIdentifier)
{
    THeatItem item;
    EXPECT_TRUE(item.IsEmpty());
    item.MoveScaleId = "MS1";
    EXPECT_FALSE(item.IsEmpty());
}

TEST_F(DatObjectTest, PublishedProperties)
{
    THeatItem item;
    item.MoveScaleId = "MS7";
    EXPECT_EQ(item.ReadPublished("MoveScaleIdStr").toString(), "MS7");
    EXPECT_TRUE(item.WritePublished("MoveScaleIdStr", "MS8"));
    EXPECT_EQ(item.MoveScaleId, "MS8");
    // Published properties that the item does not fill still answer, with an undefined number or
    // an empty text.
    EXPECT_EQ(item.ReadPublished("TypExt").toInt(), UndefInt);
    EXPECT_EQ(item.ReadPublished("RoomDisplaySymbol").toString(), "");
    EXPECT_TRUE(item.PublishedProperty("D_Remarks").isValid());
    TResultItem result;
    EXPECT_TRUE(result.PublishedProperty("DataEnterSource").isValid());
    EXPECT_FALSE(result.PublishedProperty("MoveScaleIdStr").isValid()) << "data items only";
}
