/*
 * Checks material rows and sub-rows on their own, without a list or a catalogue. Helper functions
 * fill objects with recognisable values, and a table of makers sends them through the stream and
 * back, comparing name, code and bytes. Further tests read the loaded objects to check order,
 * owners, split keys and undefined values, and cut streams must raise an error. The remaining
 * tests compute counts, prices and quantities directly on sub-rows, with undefined parts and for
 * different occurrences.
 */
#include "TestSupport.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "results/MatRows.h"

#include <functional>
#include <memory>

namespace {

// Gives the fields shared by the sub-row kinds a value other than zero, since a stored zero price
// or count comes back as undefined and would hide a loss.
void FillSubItem(TMatSubItem &sub, qint32 pro, qint32 exi)
{
    sub.SetPriceCurrency(3);
    sub.SetPiecesInPackage(10);
    sub.SetItemPrice(2.5);
    sub.SetRemarks("Bem");
    sub.SetCatSymbol("K-1");
    sub.SetCountPro(pro);
    sub.SetCountExi(exi);
}

// Returns the concrete type it was given, so that the caller can go on to set fields of the
// derived class. The prices are added to a new row, which makes its total 12.5 + 3.25 = 15.75.
template <class T> T *Filled(T *row)
{
    row->SetHeldSymbol("SYM");
    row->SetDisplaySourceSymbol("Quelle");
    row->AddPricePro(12.5);
    row->AddPriceExi(3.25);
    return row;
}

// Name and Code are what the class is expected to be known by in the stream. Make returns a new
// object that the caller must delete.
struct TRoundTripCase {
    const char *Name;
    quint32 Code;
    std::function<TStreamableObject *()> Make;
};

// Builds the row that the round trip, the order test and the cut test share. Its counts 4 and 2
// are the sums of its two sub-rows, which hold 2 new and 1 existing piece each.
TStreamableObject *RowWithSubItems()
{
    auto *row = Filled(new TMatVMItemWithSubitems);
    row->SetCountPro(4);
    row->SetCountExi(2);
    row->FVPro = 1.5;
    row->FVExi = 0.5;
    row->FMPro = 7;
    row->FMExi = 8;
    // The sizes are inserted in falling order, so a loader that sorted them would be noticed.
    for (const char *size : {"20", "15"}) {
        auto *sub = new TMatSizeSubItem;
        FillSubItem(*sub, 2, 1);
        sub->SetSize(size);
        row->SubItems().Insert(sub);
    }
    return row;
}

const TRoundTripCase KRoundTrips[] = {
    {"TMatItemWithSubitems", 339,
     [] {
         auto *row = Filled(new TMatItemWithSubitems);
         row->SetCountPro(1);
         row->SetCountExi(5);
         auto *sub = new TMatSubItem;
         FillSubItem(*sub, 1, 5);
         row->SubItems().Insert(sub);
         return row;
     }},
    {"TMatVMItemWithSubitems", 340, RowWithSubItems},
    {"TMatItemNoSubitems", 341,
     [] {
         auto *row = Filled(new TMatItemNoSubitems);
         row->SetCatSymbol("B-7");
         row->SetCountPro(9);
         row->SetCountExi(1);
         return row;
     }},
    {"TMatSubItem", 342,
     [] {
         auto *sub = new TMatSubItem;
         FillSubItem(*sub, 3, 4);
         return sub;
     }},
    {"TMatSizeSubItem", 347,
     [] {
         auto *sub = new TMatSizeSubItem;
         FillSubItem(*sub, 3, 4);
         sub->SetSize("DN 20");
         return sub;
     }},
    {"TMatAreaOrLengthSubItem", 348,
     [] {
         auto *sub = new TMatAreaOrLengthSubItem;
         FillSubItem(*sub, 3, 4);
         sub->SetSize("12 m");
         sub->FDimension = 12.75;
         sub->FDimensionType = 2;
         return sub;
     }},
    {"TMatDnVMSubItem", 402,
     [] {
         auto *sub = new TMatDnVMSubItem;
         FillSubItem(*sub, 3, 4);
         sub->FDnStr = "DN 15";
         sub->FDN = 15;
         sub->FVPro = 0.25;
         sub->FVExi = 0.75;
         sub->FMPro = 1.5;
         sub->FMExi = 2.5;
         return sub;
     }},
    {"TMatLGHDnVMSubItem", 403,
     [] {
         auto *sub = new TMatLGHDnVMSubItem;
         FillSubItem(*sub, 3, 4);
         sub->FDnStr = "DN 25";
         sub->FDN = 25;
         sub->FL = 600;
         sub->FG = 100;
         sub->FH = 900;
         return sub;
     }},
};

} // namespace

TEST(MatRowsTest, EveryRowAndSubRowClassRoundTripsByteForByte)
{
    for (const TRoundTripCase &c : KRoundTrips) {
        SCOPED_TRACE(c.Name);
        // The maker's object is taken over at once, so it is freed even if the round trip throws.
        std::unique_ptr<TStreamableObject> object(c.Make());
        ExpectClassRoundTrip(*object, c.Name, c.Code);
    }
}

// The loaded row must give the same totals as the built one: 4 + 2 = 6 pieces, a volume of 1.5 +
// 0.5 = 2.0 and a price of 15.75. Its sub-rows must point to the loaded row, not to the one that
// was written.
TEST(MatRowsTest, SubRowsOfALoadedRowKeepTheirOrderAndKnowTheirRow)
{
    std::unique_ptr<TStreamableObject> row(RowWithSubItems());
    auto read = ReadWrittenObject(WrittenObject(row.get()));
    auto *loaded = dynamic_cast<TMatVMItemWithSubitems *>(read.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->SubItems().Count(), 2);
    for (qint32 i = 0; i < 2; ++i) {
        auto *sub = loaded->SubItems().ItemAs<TMatSizeSubItem>(i);
        EXPECT_EQ(sub->Owner(), loaded);
        EXPECT_EQ(sub->GetSize(), i == 0 ? "20" : "15");
    }
    EXPECT_EQ(loaded->GetCount(), 6);
    EXPECT_DOUBLE_EQ(loaded->GetV(), 2.0);
    EXPECT_DOUBLE_EQ(loaded->GetPrice(), 15.75);
}

// The key is set as one held symbol and is split when it is read. Only the first bar counts, so
// "A|B|C" gives "A" and "B|C"; without a bar the pipe symbol is empty, and a leading bar leaves
// the symbol empty.
TEST(MatRowsTest, AStoredKeySplitsAtItsFirstBar)
{
    const struct {
        const char *Key, *Symbol, *Pipe;
    } cases[] = {{"SYM|PIPE", "SYM", "PIPE"}, {"SYM", "SYM", ""}, {"A|B|C", "A", "B|C"}, {"|P", "", "P"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        TMatItemNoSubitems row;
        row.SetHeldSymbol(c.Key);
        auto read = ReadWrittenObject(WrittenObject(&row));
        auto *loaded = dynamic_cast<TMatItemNoSubitems *>(read.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->HeldSymbol(), c.Symbol);
        EXPECT_EQ(loaded->HeldPipeSymbol(), c.Pipe);
        EXPECT_EQ(loaded->GetSymbol(), c.Symbol) << "without a catalogue item the held symbol stands";
    }
}

// The stream does not tell zero from undefined: a zero price or count is lost on the way and reads
// back as undefined. The totals follow, as a sum of two undefined parts is itself undefined.
TEST(MatRowsTest, StoredZeroPricesAndCountsReadAsUndefined)
{
    auto *sub = new TMatSubItem;
    sub->SetItemPrice(0);
    sub->SetCountPro(0);
    sub->SetCountExi(0);
    TMatItemWithSubitems row;
    row.AddPricePro(0);
    row.AddPriceExi(0);
    row.SetCountPro(0);
    row.SetCountExi(0);
    row.SubItems().Insert(sub);
    auto read = ReadWrittenObject(WrittenObject(&row));
    auto *loaded = dynamic_cast<TMatItemWithSubitems *>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(IsUndefinedReal(loaded->GetPricePro()));
    EXPECT_TRUE(IsUndefinedReal(loaded->GetPriceExi()));
    EXPECT_TRUE(IsUndefinedReal(loaded->GetPrice()));
    EXPECT_TRUE(IsUndefinedInt(loaded->GetCountPro()));
    EXPECT_TRUE(IsUndefinedInt(loaded->GetCount()));
    auto *loadedSub = loaded->SubItems().ItemAs<TMatSubItem>(0);
    EXPECT_TRUE(IsUndefinedReal(loadedSub->GetItemPrice()));
    EXPECT_TRUE(IsUndefinedInt(loadedSub->GetCountExi()));
}

// A count of zero pieces is undefined, while the prices for 0 and 0 at 2 are still 0. A missing
// unit price leaves both prices undefined but not the count. With 3 and 2 pieces at 1.5 the count
// is 5 and the prices are 4.5 and 3.
TEST(MatRowsTest, SubRowCountsAndPricesStayUndefinedWithoutTheirParts)
{
    const struct {
        qint32 Pro, Exi;
        double Unit;
        qint32 Count;
        double PricePro, PriceExi;
    } cases[] = {
        {UndefInt, UndefInt, 2, UndefInt, UndefReal, UndefReal},
        {0, 0, 2, UndefInt, 0, 0},
        {3, UndefInt, UndefReal, 3, UndefReal, UndefReal},
        {3, 2, 1.5, 5, 4.5, 3},
        {UndefInt, 4, 2, 4, UndefReal, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pro << "/" << c.Exi << " at " << c.Unit);
        TMatSubItem sub;
        sub.SetCountPro(c.Pro);
        sub.SetCountExi(c.Exi);
        sub.SetItemPrice(c.Unit);
        EXPECT_EQ(sub.GetCount(), c.Count);
        EXPECT_DOUBLE_EQ(sub.GetPricePro(), c.PricePro);
        EXPECT_DOUBLE_EQ(sub.GetPriceExi(), c.PriceExi);
    }
}

// Occurrence 0 takes both states together, 1 the existing and 2 the new pieces; other values give
// zero, not undefined. For 0 the price is (2 + 3) * 10 = 50, while volume and mass are plain sums,
// 1 + 4 and 20 + 30, not multiplied by the count.
TEST(MatRowsTest, PrintoutQuantitiesFollowTheOccurrence)
{
    TMatDnVMSubItem sub;
    sub.SetCountPro(2);
    sub.SetCountExi(3);
    sub.SetItemPrice(10);
    sub.FVPro = 1;
    sub.FVExi = 4;
    sub.FMPro = 20;
    sub.FMExi = 30;
    const struct {
        qint32 Occurrence;
        double Count, Price, V, M;
    } cases[] = {{0, 5, 50, 5, 50}, {1, 3, 30, 4, 30}, {2, 2, 20, 1, 20}, {3, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Occurrence);
        sub.SetOccurrenceInProjectType(c.Occurrence);
        EXPECT_DOUBLE_EQ(sub.CountByOccurrence(), c.Count);
        EXPECT_DOUBLE_EQ(sub.PriceByOccurrence(), c.Price);
        EXPECT_DOUBLE_EQ(sub.VByOccurrence(), c.V);
        EXPECT_DOUBLE_EQ(sub.MByOccurrence(), c.M);
    }
}

// A stream that ends near its start, halfway or one byte short must throw instead of giving back a
// partly read row.
TEST(MatRowsTest, ACutRowRaisesAStreamError)
{
    std::unique_ptr<TStreamableObject> row(RowWithSubItems());
    const QByteArray bytes = WrittenObject(row.get());
    // The cast gives the 6 the type of the other two values, as the list in braces needs a single
    // type.
    for (qsizetype cut : {qsizetype(6), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(ReadWrittenObject(bytes.left(cut)), EObjectStream);
    }
}
