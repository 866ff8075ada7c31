/*
 * Exercises a list of series rows: inserting and deleting by index, streaming and copying to
 * another series, and linking rows to catalogue items by symbol. A test fills the list through the
 * fixture helpers and reads the symbols back, so one comparison covers both content and order. The
 * fixture's Series is the owner handed to the rows; a second product item serves as another owner,
 * and GetSeries then tells whose row it is.
 */
#include "CatRecordItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/items/SeriesRows.h"
#include "lib/streams/ObjectStream.h"

#include <gtest/gtest.h>

namespace {

class SeriesRowsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatRecordItems(); }

    static TSeriesItem *NewRow(const QString &symbol)
    {
        auto *row = new TSeriesItem;
        row->SetSymbol(symbol);
        return row;
    }
    static QStringList Symbols(const TSeriesRows &rows)
    {
        QStringList symbols;
        for (qint32 i = 0; i < rows.Count(); ++i)
            symbols << rows.Row(i)->GetSymbol();
        return symbols;
    }
    // Index -1 appends, so the rows end up in the order of the symbols.
    void Fill(TSeriesRows &rows, const QStringList &symbols)
    {
        for (const QString &symbol : symbols)
            rows.Insert(&Series, -1, NewRow(symbol));
    }

    TTestProductItem Series;
};

TEST_F(SeriesRowsTest, InsertPlacesInsideTheListOrAppendsAndDeleteIgnoresOutsideIndices)
{
    // With A and B in the list, 0 and 1 insert before an existing row, 2 equals the count and
    // appends, and -1 and 9 lie outside and append as well.
    struct Case {
        qint32 index;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {"N", "A", "B"}}, {1, {"A", "N", "B"}}, {2, {"A", "B", "N"}}, {-1, {"A", "B", "N"}}, {9, {"A", "B", "N"}}};
    for (const Case &c : cases) {
        TSeriesRows rows;
        Fill(rows, {"A", "B"});
        rows.Insert(&Series, c.index, NewRow("N"));
        EXPECT_EQ(Symbols(rows), c.expected) << c.index;
        // The last row is B for the indices 0 and 1 and N for the others; either way it must know
        // its series.
        EXPECT_EQ(rows.Row(rows.Count() - 1)->GetSeries(), &Series);
        // These two indices lie just outside the valid range 0 to 2, one on each side.
        rows.Delete(-1);
        rows.Delete(rows.Count());
        EXPECT_EQ(rows.Count(), 3) << "no row outside the list is freed";
        EXPECT_EQ(rows.Row(3), nullptr);
    }
    TSeriesRows rows;
    // A null row is refused, so the list holds no empty places.
    rows.Insert(&Series, 0, nullptr);
    EXPECT_EQ(rows.Count(), 0);
}

TEST_F(SeriesRowsTest, LoadedAndCopiedRowsBelongToTheirOwnSeries)
{
    TSeriesRows rows;
    Fill(rows, {"A", "B"});
    TObjectStream stream;
    rows.Store(stream);
    // Storing leaves the stream behind the written data; without the rewind Load would find
    // nothing to read.
    stream.SetPosition(0);

    TTestProductItem other;
    TSeriesRows loaded;
    // The row already present shows whether Load replaces the content or appends to it.
    Fill(loaded, {"OLD"});
    loaded.Load(stream, &other);
    EXPECT_EQ(Symbols(loaded), QStringList({"A", "B"})) << "the old rows are replaced";
    for (qint32 i = 0; i < loaded.Count(); ++i)
        EXPECT_EQ(loaded.Row(i)->GetSeries(), &other);

    TSeriesRows copy;
    copy.CopyFrom(rows, &other);
    EXPECT_EQ(Symbols(copy), QStringList({"A", "B"}));
    for (qint32 i = 0; i < copy.Count(); ++i) {
        EXPECT_NE(copy.Row(i), rows.Row(i)) << "the rows are copies";
        EXPECT_EQ(copy.Row(i)->GetSeries(), &other);
        EXPECT_EQ(rows.Row(i)->GetSeries(), &Series) << "the original rows stay with their series";
    }
}

TEST_F(SeriesRowsTest, BindLinksWhatAcceptReturnsAndDropUnlinkedFreesTheRest)
{
    TCat cat;
    for (const char *symbol : {"A", "B"}) {
        auto *item = new TTestProductItem;
        item->SetSymbol(symbol);
        cat.AddItem(item, true);
    }
    TSeriesRows rows;
    // MISSING has no item in the catalogue, so the callback meets a null for it.
    Fill(rows, {"A", "MISSING", "B"});
    QStringList asked;
    // The callback gets the row and the item found for its symbol, or null, and what it returns
    // becomes the link. B is found but refused here, so only row 0 ends up linked.
    rows.Bind(&Series, &cat, &cat, [&](TSeriesItem &row, TCatItem *found) -> TCatItem * {
        asked << row.GetSymbol() + (found ? "=" + found->GetSymbol() : QString("=none"));
        return found && found->GetSymbol() == "A" ? found : nullptr;
    });
    EXPECT_EQ(asked, QStringList({"A=A", "MISSING=none", "B=B"}));
    ASSERT_NE(rows.LinkedItem(0), nullptr);
    EXPECT_EQ(rows.LinkedItem(0)->GetSymbol(), "A");
    EXPECT_EQ(rows.LinkedAs<TTestProductItem>(0), rows.LinkedItem(0));
    EXPECT_EQ(rows.LinkedItem(2), nullptr) << "a refused member is not linked";

    // Row 1 had no match and row 2 was refused; both count as unlinked and go.
    rows.DropUnlinked();
    EXPECT_EQ(Symbols(rows), QStringList({"A"}));
}

} // namespace
