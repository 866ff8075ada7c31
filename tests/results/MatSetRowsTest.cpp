/*
 * Checks the row and sub-row kinds that the material sets add, mostly by writing them to a stream
 * and reading them back. Small template helpers fill the parts common to several kinds and build
 * on one another, and a table pairs a maker with the expected class name and code. Other tests
 * look at single fields after loading, at the exact byte order of a coil sub-row, and at the
 * values computed from lengths, areas and unit prices when some of them are undefined.
 */
#include "TestSupport.h"

#include "lib/streams/ObjectStream.h"
#include "results/MatSetRows.h"

#include <QDataStream>
#include <functional>
#include <memory>

namespace {

// Fills the part common to the sub-rows and hands back the concrete type, so that calls can be
// nested and the caller can set further fields.
template <class T> T *Counted(T *sub)
{
    sub->SetPriceCurrency(2);
    sub->SetPiecesInPackage(5);
    sub->SetItemPrice(4.5);
    sub->SetRemarks("Bem");
    sub->SetCatSymbol("K-7");
    sub->SetCountPro(3);
    sub->SetCountExi(1);
    return sub;
}

// The nine values all differ, so two fields swapped in the stream would show. The test of the file
// order repeats these numbers and has to be changed along with them.
TMatUFRadiatorSubItem *UFCoil(TMatUFRadiatorSubItem *sub)
{
    sub->FAp = 1.5;
    sub->FA = 12.25;
    sub->FDn = 16;
    sub->FLpCoilPipe = 15;
    sub->FTp = 0.1;
    sub->FLConnPipe = 6.5;
    sub->FLCoilPipe = 81.5;
    sub->FT = 0.15;
    sub->FDout = 0.016;
    return sub;
}

// Adds the diameter, volume and mass on top of Counted, which it calls itself, so callers must not
// expect to wrap the two.
template <class T> T *DnVM(T *sub)
{
    Counted(sub);
    sub->FDnStr = "20x2";
    sub->FDN = 20;
    sub->FVPro = 0.5;
    sub->FVExi = 0.25;
    sub->FMPro = 3;
    sub->FMExi = 1.5;
    return sub;
}

template <class T> T *Row(T *row)
{
    row->SetHeldSymbol("SYM");
    row->SetDisplaySourceSymbol("Quelle");
    row->AddPricePro(10);
    row->AddPriceExi(2.5);
    return row;
}

// Only one volume and one mass are set; the other two keep their initial values, so the round trip
// also covers fields that were never filled.
template <class T> T *VMRow(T *row)
{
    Row(row);
    row->SetCountPro(4);
    row->SetCountExi(1);
    row->FVPro = 1;
    row->FMExi = 2;
    return row;
}

struct TCase {
    const char *Name;
    quint32 Code;
    std::function<TStreamableObject *()> Make;
};

// The makers fill what is particular to the kind and leave the rest to the helpers. Rows with
// sub-rows inside check that nested objects are written and read as well.
const TCase KCases[] = {
    {"TMatPipeItem", 343,
     [] {
         auto *row = VMRow(new TMatPipeItem);
         row->FLPro = 7.5;
         row->FLExi = 2;
         auto *sub = DnVM(new TMatPipeSubItem);
         sub->FLPro = 7.5;
         sub->FLExi = 2;
         row->SubItems().Insert(sub);
         return row;
     }},
    {"TMatPipeSubItem", 344,
     [] {
         auto *sub = DnVM(new TMatPipeSubItem);
         sub->FLPro = 3;
         return sub;
     }},
    {"TMatInsulationItem", 345,
     [] {
         // This row is filled by Row and not by VMRow, as its quantities are the two area or
         // length values and not counts, volumes and masses.
         auto *row = Row(new TMatInsulationItem);
         row->FPipeSymbol = "PE-X";
         row->FIsArea = true;
         row->FProAL = 1.25;
         row->FExiAL = 0.5;
         return row;
     }},
    {"TMatInsulationSubItem", 346,
     [] {
         auto *sub = Counted(new TMatInsulationSubItem);
         sub->SetSize("9 mm");
         sub->FDimension = 9;
         sub->FDimensionType = 1;
         sub->FIsArea = true;
         sub->FProAL = 2;
         sub->FExiAL = 1;
         return sub;
     }},
    {"TMatDZTItem", 349,
     [] {
         auto *row = VMRow(new TMatDZTItem);
         row->SetPipeSymbol("CU 15");
         row->SubItems().Insert(DnVM(new TMatDZTSubItem));
         return row;
     }},
    {"TMatDZTSubItem", 350, [] { return DnVM(new TMatDZTSubItem); }},
    {"TMatProducerItem", 351,
     [] {
         auto *row = Row(new TMatProducerItem);
         row->SetCatSymbol("P-1");
         row->SetCountPro(2);
         row->FWWW = "www.firma.de";
         row->FEmail = "info@firma.de";
         row->FPhone = "030 1";
         row->FFax = "030 2";
         row->FAddress = "Hauptstraße 1";
         row->FLocality = "Berlin";
         row->FPostCode = "10115";
         return row;
     }},
    {"TMatRadiatorItem", 400,
     [] {
         auto *row = VMRow(new TMatRadiatorItem);
         auto *sub = DnVM(new TMatRadiatorSubItem);
         sub->FNit = 10;
         row->SubItems().Insert(sub);
         return row;
     }},
    {"TMatRadiatorSubItem", 401,
     [] {
         auto *sub = DnVM(new TMatRadiatorSubItem);
         sub->FL = 1.2;
         sub->FH = 0.6;
         sub->FG = 0.1;
         sub->FNit = 12;
         // The connection is set through its stored byte form, in which 255 means undefined.
         sub->SetConnByte(3);
         sub->FSizeStr = "12 szt.";
         return sub;
     }},
    {"TMatFittingItem", 433,
     [] {
         auto *row = VMRow(new TMatFittingItem);
         row->SetPipeSymbol("PE-X 16");
         return row;
     }},
    {"TMatFittingSubItem", 434, [] { return DnVM(new TMatFittingSubItem); }},
    {"TMatUFRadiatorItem", 429,
     [] {
         auto *row = VMRow(new TMatUFRadiatorItem);
         row->SubItems().Insert(UFCoil(DnVM(new TMatUFRadiatorSubItem)));
         return row;
     }},
    {"TMatUFRadiatorSubItem", 430, [] { return UFCoil(DnVM(new TMatUFRadiatorSubItem)); }},
};

} // namespace

TEST(MatSetRowsTest, EveryRowAndSubRowClassOfTheSetsRoundTripsByteForByte)
{
    for (const TCase &c : KCases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TStreamableObject> object(c.Make());
        ExpectClassRoundTrip(*object, c.Name, c.Code);
    }
}

// The roll length is set to 200 before writing and must come back undefined, so it has to be
// determined anew after loading. The radiator's connection is never set, which checks the
// undefined value on its way through the stream.
TEST(MatSetRowsTest, StoredFieldsComeBackAndTheRollLengthIsNotStored)
{
    TMatPipeSubItem pipe;
    pipe.FLPro = 7.5;
    pipe.FLRoll = 200;
    auto readPipe = ReadWrittenObject(WrittenObject(&pipe));
    auto *pipeBack = dynamic_cast<TMatPipeSubItem *>(readPipe.get());
    ASSERT_NE(pipeBack, nullptr);
    EXPECT_DOUBLE_EQ(pipeBack->FLPro, 7.5);
    EXPECT_TRUE(IsUndefinedReal(pipeBack->FLRoll));

    TMatRadiatorSubItem radiator;
    radiator.FNit = 12;
    radiator.FSizeStr = "12 szt.";
    auto readRadiator = ReadWrittenObject(WrittenObject(&radiator));
    auto *radiatorBack = dynamic_cast<TMatRadiatorSubItem *>(readRadiator.get());
    ASSERT_NE(radiatorBack, nullptr);
    EXPECT_EQ(radiatorBack->FNit, 12);
    EXPECT_EQ(radiatorBack->GetConn(), UndefInt) << "connection 255 reads as undefined";
    EXPECT_EQ(radiatorBack->FSizeStr, "12 szt.");

    TMatDZTItem valve;
    valve.SetPipeSymbol("CU 15");
    auto readValve = ReadWrittenObject(WrittenObject(&valve));
    ASSERT_NE(dynamic_cast<TMatDZTItem *>(readValve.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TMatDZTItem *>(readValve.get())->GetPipeSymbol(), "CU 15");
}

// The new length of 7.5 at a unit price of 4 gives 30, although the count is 2. The existing
// length is never set, so its price stays undefined even with a unit price.
TEST(MatSetRowsTest, PipePricesArePerMetreAndUndefinedWithoutAUnitPrice)
{
    TMatPipeSubItem sub;
    sub.FLPro = 7.5;
    sub.SetCountPro(2);
    EXPECT_TRUE(IsUndefinedReal(sub.GetPricePro()));
    sub.SetItemPrice(4);
    EXPECT_DOUBLE_EQ(sub.GetPricePro(), 30.0) << "the length, not the count, times the unit price";
    EXPECT_TRUE(IsUndefinedReal(sub.GetPriceExi()));
    // An undefined length is answered as 0 here: occurrence 1 asks for the existing part, which is
    // missing, and 3 matches no part at all.
    const struct {
        qint32 Occurrence;
        double L;
    } cases[] = {{0, 7.5}, {1, 0}, {2, 7.5}, {3, 0}};
    for (const auto &c : cases) {
        sub.SetOccurrenceInProjectType(c.Occurrence);
        EXPECT_DOUBLE_EQ(sub.LByOccurrence(), c.L) << c.Occurrence;
    }
}

// The new and existing quantities are added, 1.3 + 2 = 3.3, and an undefined one is passed over,
// so 12 alone gives 12,0. If both are undefined the text is empty, not a zero with a unit. The
// area flag alone decides between the two units.
TEST(MatSetRowsTest, InsulationQuantitiesReadWithOneDecimalAndTheirUnit)
{
    const struct {
        bool Area;
        double Pro, Exi;
        const char *Expected;
    } cases[] = {{true, 1.3, 2, "3,3 m!+2!-"}, {false, 12, UndefReal, "12,0 [m]"}, {true, UndefReal, UndefReal, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Expected);
        TMatInsulationSubItem sub;
        sub.FIsArea = c.Area;
        sub.FProAL = c.Pro;
        sub.FExiAL = c.Exi;
        EXPECT_EQ(sub.GetALStr(), c.Expected);
    }
}

// A coil kind stores, after the diameter part, Ap, A, Dn, LpCoilPipe, Tp, LConnPipe, LCoilPipe, T
// and Dout in this order.
TEST(MatSetRowsTest, CoilSubRowStoresItsFieldsInTheFileOrder)
{
    // Two sub-rows that differ only in the coil fields: whatever the streams do not share must
    // therefore lie in the tail. Equal sizes show that unset fields take up the same room as set
    // ones.
    TMatUFRadiatorSubItem bare;
    TMatUFRadiatorSubItem coil;
    UFCoil(&coil);
    const QByteArray head = WrittenObject(&bare);
    const QByteArray bytes = WrittenObject(&coil);
    ASSERT_EQ(bytes.size(), head.size());
    QByteArray tail;
    QDataStream out(&tail, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while the stored form is little-endian.
    // The tail is 8 doubles and one 32-bit integer, 8 * 8 + 4 = 68 bytes.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << 1.5 << 12.25 << qint32(16) << 15.0 << 0.1 << 6.5 << 81.5 << 0.15 << 0.016;
    // The tail must be the very end of the stream, so a field written after Dout would fail here.
    // The line below makes sure that nothing before the tail depends on the coil values.
    EXPECT_EQ(bytes.right(tail.size()), tail);
    EXPECT_EQ(bytes.left(bytes.size() - tail.size()), head.left(head.size() - tail.size()));
}

// Coil and connection add up to 81.5 + 6.5 = 88; if one is undefined the other stands alone.
TEST(MatSetRowsTest, CoilTotalPipeLengthSkipsAnUndefinedPart)
{
    const struct {
        double Coil, Conn, Total;
    } cases[] = {{81.5, 6.5, 88.0}, {81.5, UndefReal, 81.5}, {UndefReal, 6.5, 6.5}};
    for (const auto &c : cases) {
        TMatUFRadiatorSubItem sub;
        sub.FLCoilPipe = c.Coil;
        sub.FLConnPipe = c.Conn;
        EXPECT_DOUBLE_EQ(sub.GetLPipetot(), c.Total) << c.Coil << " " << c.Conn;
    }
    // With neither part known the total is undefined, not 0.
    EXPECT_TRUE(IsUndefinedReal(TMatUFRadiatorSubItem().GetLPipetot()));
}
