/*
 * Drives the four mass checks of a catalogue with items that count how often they were checked, so
 * a test sees both the verdict and which items were visited. RunCheck turns an enum value into the
 * matching catalogue call, which lets one table or loop cover the ordinary and the quiet runs
 * alike. Further tests pin down the progress handler that can stop a run and the hash numbers
 * given to items without a symbol.
 */
#include "CatalogueTestItems.h"
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/text/TextChecksums.h"

#include <QList>

namespace {

// An item whose four checks answer as set and note that they ran.
class TCheckedItem : public TTestCatItem {
public:
    TCheckedItem(const QString &symbol, quint64 options, bool passes)
        : TTestCatItem(symbol), FPasses(passes)
    {
        SetOptions(options);
    }
    bool CheckData(bool &ok, TCheckCounts &counts) override
    {
        ++Runs;
        ok = FPasses;
        return true;
    }
    // The comma operator counts the run first and then answers FPasses.
    bool CheckDataShort() override { return ++Runs, FPasses; }
    bool CheckResults(bool &ok, TCheckCounts &counts) override
    {
        ++Runs;
        ok = true;
        return FPasses; // a failing results check may also answer false with ok set
    }
    bool CheckResultsShort() override { return ++Runs, FPasses; }

    bool FPasses;
    int Runs = 0;
};

enum class TRun { Data, DataQuiet, Results, ResultsQuiet };

// The quiet results run takes no mask, so a mask given with TRun::ResultsQuiet is dropped; the
// table therefore pairs it with 0 only.
bool RunCheck(TCustomCat &cat, TRun run, qint32 mask)
{
    switch (run) {
    case TRun::Data: return cat.CheckAllData(mask);
    case TRun::DataQuiet: return cat.CheckAllDataQuiet(mask);
    case TRun::Results: return cat.CheckAllResults(mask);
    case TRun::ResultsQuiet: return cat.CheckAllResultsQuiet();
    }
    return false;
}

const char *Name(TRun run)
{
    switch (run) {
    case TRun::Data: return "data";
    case TRun::DataQuiet: return "quiet data";
    case TRun::Results: return "results";
    case TRun::ResultsQuiet: return "quiet results";
    }
    return "";
}

} // namespace

TEST(CatCheckRunsTest, EachRunChecksTheItemsOfTheMask)
{
    // Bits 3 and 11 of the items' option sets; the failing item has only bit 11.
    struct Case {
        TRun Run;
        qint32 Mask;
        bool Expected;
        QList<int> Runs; // per item: A (bit 3), B (bit 11, fails), C (bits 3 and 11)
    };
    // Mask 0 checks every item. Otherwise one bit in common is enough: 1 << 11 reaches B and C but
    // not A, and B's failure makes the answer false while C is still checked. 1 << 3 leaves B out
    // and passes; 1 << 5 meets no item and passes too.
    const QList<Case> cases = {
        {TRun::Data, 0, false, {1, 1, 1}},
        {TRun::Data, 1 << 3, true, {1, 0, 1}},
        {TRun::Data, 1 << 11, false, {0, 1, 1}},
        {TRun::Data, 1 << 5, true, {0, 0, 0}},
        {TRun::DataQuiet, 0, false, {1, 1, 1}},
        {TRun::DataQuiet, 1 << 3, true, {1, 0, 1}},
        {TRun::Results, 0, false, {1, 1, 1}},
        {TRun::Results, 1 << 3, true, {1, 0, 1}},
        {TRun::ResultsQuiet, 0, false, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Name(c.Run)) + " mask " + std::to_string(c.Mask));
        TCat cat;
        auto *a = new TCheckedItem("A", 1u << 3, true);
        auto *b = new TCheckedItem("B", 1u << 11, false);
        auto *cc = new TCheckedItem("C", (1u << 3) | (1u << 11), true);
        for (TCheckedItem *item : {a, b, cc})
            cat.AddItem(item, true);
        EXPECT_EQ(RunCheck(cat, c.Run, c.Mask), c.Expected);
        EXPECT_EQ(QList<int>({a->Runs, b->Runs, cc->Runs}), c.Runs);
    }
}

TEST(CatCheckRunsTest, AnEmptyCatalogueOrOneWithoutCollectionPasses)
{
    for (TRun run : {TRun::Data, TRun::DataQuiet, TRun::Results, TRun::ResultsQuiet}) {
        SCOPED_TRACE(Name(run));
        TCat cat;
        // This check runs before GetItems() was ever called on the catalogue, the next one after
        // it, so both states named in the test are covered.
        EXPECT_TRUE(RunCheck(cat, run, 0));
        cat.GetItems();
        EXPECT_TRUE(RunCheck(cat, run, 0));
    }
}

TEST(CatCheckRunsTest, ProgressAfterEachItemAndStopOnRequest)
{
    TCat cat;
    QList<TCheckedItem *> items;
    for (const char *s : {"A", "B", "C", "D"}) {
        // Options 0 match no mask other than 0, so these items are checked only by the second run
        // below.
        items.append(new TCheckedItem(s, 0, true));
        cat.AddItem(items.last(), true);
    }
    QList<double> reported;
    cat.GetItems().OnProgress = [&](TObjectCollection *, bool &, double percent) { reported << percent; };
    EXPECT_TRUE(cat.CheckAllData(1 << 3)) << "items outside the mask still count for the progress";
    EXPECT_EQ(reported, QList<double>({25, 50, 75, 100}));

    // The handler asks to stop after the second item: the rest is not checked, and the run does
    // not pass for a complete one.
    reported.clear();
    cat.GetItems().OnProgress = [&](TObjectCollection *, bool &cancel, double percent) {
        reported << percent;
        // Cancel turns true at 50, the second of four reports, so C and D keep Runs at 0.
        cancel = percent >= 50;
    };
    EXPECT_FALSE(cat.CheckAllData(0));
    EXPECT_EQ(reported, QList<double>({25, 50}));
    EXPECT_EQ(QList<int>({items[0]->Runs, items[1]->Runs, items[2]->Runs, items[3]->Runs}), QList<int>({1, 1, 0, 0}));
}

TEST(CatCheckRunsTest, ItemsWithoutSymbolAreNumberedByHash)
{
    TCat cat;
    // Unsorted, so the items keep the order they were added in: first, named, second.
    cat.SetSorted(false);
    auto *named = new TTestCatItem("N1");
    auto *first = new TTestCatItem("", "Anzeige");
    auto *second = new TTestCatItem("");
    for (TTestCatItem *item : {first, named, second})
        cat.AddItem(item, false);
    ASSERT_EQ(cat.GetCatItem(0), first);
    const qint32 namedIdent = named->GetIdent();
    const qint32 namedNumber = named->ItemNumber();
    cat.AssignHashIds();
    // The hashed number counts the items without a symbol, not their places: second stands at
    // index 2, behind named, but is hashed from "\x01" followed by "1".
    EXPECT_EQ(first->ItemNumber(), qint32(Crc32OfText(QStringLiteral("\x01") + "0")));
    EXPECT_EQ(second->ItemNumber(), qint32(Crc32OfText(QStringLiteral("\x01") + "1")));
    EXPECT_EQ(named->ItemNumber(), namedNumber);
    EXPECT_EQ(named->GetIdent(), namedIdent);
    // The numbers are the identifiers the catalogue finds items by.
    EXPECT_EQ(cat.FindByDisplaySymbolCRC(second->GetIdent()), second);
    EXPECT_EQ(cat.FindByDisplaySymbolCRC(first->GetIdent()), first);
}
