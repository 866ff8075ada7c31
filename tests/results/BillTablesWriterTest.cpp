/*
 * Checks how collected material sets become rows of the bill tables. Each test collects hand-made
 * items into a set, lets the writer add them for group 0, the building, or for a room group, and
 * reads the cells back. The writer keeps its row numbers and the products it has warned about
 * between calls, so the order of the writes shows in the ids. Quantities written again for the
 * same group and product join the existing row, whose packages and prices are then worked out
 * anew.
 */
#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MessageCapture.h"
#include "results/BillTablesWriter.h"
#include "results/GaebWriter.h"
#include "results/MatItems.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetRadiators.h"

namespace {

// Looks the column up by name in each call, so the tests do not depend on the order of the fields.
QVariant Cell(const TReportMemTable *table, int row, const char *field)
{
    return table->ValueAt(row, table->FieldIndex(QString::fromLatin1(field)));
}

// The rows of a table as "field=value" texts of the fields asked for.
QStringList Rows(const TReportMemTable *table, std::initializer_list<const char *> fields)
{
    QStringList rows;
    for (int row = 0; row < table->RecordCount(); ++row) {
        QStringList cells;
        for (const char *field : fields)
            cells << QString::fromLatin1(field) + QLatin1Char('=') + Cell(table, row, field).toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// A pipe whose rows have no roll length.
class TPipeWithoutRolls : public TMatTestPipe {
public:
    using TMatTestPipe::TMatTestPipe;
    // The same length for each row; the test changes Roll between two collections.
    double GetRowLOPMax(int) const override { return Roll; }
    double Roll = 0;
};

// A valve or fitting with pieces per package.
class TPackedValve : public TMatTestValve {
public:
    TPackedValve(const QString &symbol, const QString &pipe, qint32 count, double pieces, double price)
        : TMatTestValve(symbol, pipe, count), Pieces(pieces)
    {
        UnitPrice = price;
        // Ends up as the catalogue number of the size row, for example K-T-STUECK.
        CatSymbol = QStringLiteral("K-") + symbol;
    }
    double GetR_PiecesInPackage() const override { return Pieces; }
    double Pieces;
};

class BillTablesWriterTest : public ::testing::Test {
protected:
    // Serves pipes and radiators. PrepareCollection starts the set afresh, so a second call
    // replaces the items of the first instead of adding to them. The set works with pointers to
    // items of the test, which must live until the rows are written.
    template <class TSet, class TItem> void CollectPipes(TSet &set, std::initializer_list<TItem *> items)
    {
        set.PrepareCollection();
        for (TItem *item : items)
            set.ResMatItems->AddInstItemBySymbol(item->GetR_DisplaySymbol(), item);
        set.FinishCollection();
    }
    // Valves and fittings are grouped twice, by pipe and then by symbol. The sub-items are
    // collected after the last item was added and before the collection is finished.
    void CollectList(TDM_ResMatSetDZTorFittingsCommon &set, std::initializer_list<TMatTestValve *> items)
    {
        set.PrepareCollection();
        for (TMatTestValve *item : items)
            set.ResMatItemsArray->AddInstItemToGroup(item->PipeSymbol, item->Symbol, item);
        set.ResMatItemsArray->CollectSubItems();
        set.FinishCollection();
    }

    // Declared before the writer, which is built on it; in the same way the pipe stands before the
    // type that points to it.
    TDM_PrnMaterials Prn;
    TBillTablesWriter Writer{Prn};
    TMatTestPipe PeX{QStringLiteral("PE-X 16"), 4};
    TFakePipeType PeXType{&PeX, QStringLiteral("Typ 1")};
    TDM_ResMatSetPipes Pipes;
    TDM_ResMatSetFittings Fittings;
    TDM_ResMatSetDzt Valves;
    TDM_ResMatSetRadiators Radiators;
};

} // namespace

TEST(BillPackageCountTest, SmallestCountNotBelowTheStoredOneThatHoldsTheQuantity)
{
    const struct {
        double Quantity, Size, Stored, Packages;
    } cases[] = {
        {5, 4, 0, 2},   {8, 4, 0, 2},     {8.01, 4, 0, 3}, {0, 4, 0, 0},  {3, 4, 5, 5},
        {70.01, 60, 1, 2}, {0.3, 0.1, 0, 3}, {7.5, 2.5, 0, 3}, {1e9, 1, 0, 1e9}, {-2, 4, 0, 0},
        {28.8, 0.96, 0, 30}, {10.8, 1.2, 0, 9}, {10.81, 1.2, 0, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PackageCount(c.Quantity, c.Size, c.Stored), c.Packages)
            << c.Quantity << " " << c.Size << " " << c.Stored;
}

// A pipe of two room groups: one building row summing the rounded lengths, its packages worked out
// from the sum; each group keeps its own rows.
TEST_F(BillTablesWriterTest, PipeOfTwoGroupsSumsIntoOneBuildingRow)
{
    // The lengths are rounded to two places before they are written, 40.004 to 40.00 and 30.006 to
    // 30.01.
    TMatTestPipeRun first(&PeXType, 1, 40.004), second(&PeXType, 1, 30.006);
    first.UnitPrice = second.UnitPrice = 2.0;
    CollectPipes(Pipes, {&first});
    Writer.WritePipes(Pipes, 0);
    Writer.WritePipes(Pipes, 1);
    const TReportMemTable *sizes = Prn.mdRury_RozmiaryElementow;
    ASSERT_EQ(sizes->RecordCount(), 2);
    EXPECT_EQ(Cell(sizes, 0, "ILOSC_OPAKOWAN").toDouble(), 1) << "40 m of 60 m rolls";
    // The set now holds only the second run, so the building row grows by 30.01 and not by the
    // first length again.
    CollectPipes(Pipes, {&second});
    Writer.WritePipes(Pipes, 0);
    Writer.WritePipes(Pipes, 2);

    // Ids 1 and 2 go to the first two writes. The second building write takes 3 but finds its row
    // already there, so group 2 gets 4.
    EXPECT_EQ(Rows(Prn.mdRury_Elementy, {"ID", "ID_GRUPA_POMIESZCZEN", "SYMBOL"}),
              QStringList({"ID=1 ID_GRUPA_POMIESZCZEN=0 SYMBOL=PE-X 16", "ID=2 ID_GRUPA_POMIESZCZEN=1 SYMBOL=PE-X 16",
                           "ID=4 ID_GRUPA_POMIESZCZEN=2 SYMBOL=PE-X 16"}))
        << "the counter runs on when the building row is found";
    ASSERT_EQ(sizes->RecordCount(), 3);
    EXPECT_EQ(Cell(sizes, 0, "ID_RURY_ELEMENTY").toInt(), 1);
    // 70.01 m no longer fit on one roll of 60 m. Two rolls make 120 m, at 2.0 a total of 240,
    // while the length actually needed costs 140.02.
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OBLICZONA").toDouble(), 70.01) << "40.00 + 30.01";
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_W_OPAKOWANIU").toDouble(), 60);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OPAKOWAN").toDouble(), 2);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_NA_PODST_OPK").toDouble(), 120);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "CENA_RAZEM").toDouble(), 240);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "TOTAL_CENA_POJEDYNCZNE_SZT").toDouble(), 140.02);
    EXPECT_EQ(Cell(sizes, 0, "JEDNOSTKA").toString(), "m");
    EXPECT_EQ(Cell(sizes, 0, "WALUTA").toString(), "PLN");
    EXPECT_EQ(Cell(sizes, 2, "ID_RURY_ELEMENTY").toInt(), 4);
    EXPECT_DOUBLE_EQ(Cell(sizes, 2, "ILOSC_OBLICZONA").toDouble(), 30.01);
    EXPECT_DOUBLE_EQ(Cell(sizes, 2, "ILOSC_OPAKOWAN").toDouble(), 1);
    EXPECT_TRUE(Cell(sizes, 2, "TYP_URZADZENIA").toString().isEmpty()) << "group rows carry no type";
}

// The building row's packages never go down when a later group needs less.
TEST_F(BillTablesWriterTest, BuildingPackagesNeverGoDown)
{
    // Both lengths add up to 49.5 in one row, and the roll of 60 m counted for the first still
    // holds them, so the count stays at 1.
    TMatTestPipeRun big(&PeXType, 0, 49.0), small(&PeXType, 0, 0.5);
    CollectPipes(Pipes, {&big});
    Writer.WritePipes(Pipes, 0);
    CollectPipes(Pipes, {&small});
    Writer.WritePipes(Pipes, 0);
    const TReportMemTable *sizes = Prn.mdRury_RozmiaryElementow;
    ASSERT_EQ(sizes->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OBLICZONA").toDouble(), 49.5);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OPAKOWAN").toDouble(), 1);
}

TEST_F(BillTablesWriterTest, NewFittingRowCountsWholePackages)
{
    // 5 pieces in packages of 4 need 2 packages, which hold 8. The package total is 8 * 3.5 = 28,
    // the price of the single pieces 5 * 3.5 = 17.5.
    TPackedValve fitting(QStringLiteral("T-STUECK"), QStringLiteral("PE-X 16"), 5, 4, 3.5);
    CollectList(Fittings, {&fitting});
    Writer.WriteFittings(Fittings, 0);
    const TReportMemTable *sizes = Prn.mdKsztaltki_RozmiaryElementow;
    ASSERT_EQ(sizes->RecordCount(), 1);
    EXPECT_EQ(Cell(sizes, 0, "NR_KATALOGOWY").toString(), "K-T-STUECK");
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OBLICZONA").toDouble(), 5);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_W_OPAKOWANIU").toDouble(), 4);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OPAKOWAN").toDouble(), 2);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_NA_PODST_OPK").toDouble(), 8);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "CENA_RAZEM").toDouble(), 8 * 3.5);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "TOTAL_CENA_POJEDYNCZNE_SZT").toDouble(), 5 * 3.5);
    // The pipe row comes first in the chain, and the element refers to it by its id.
    EXPECT_EQ(Rows(Prn.mdKsztaltki_Rury, {"ID", "RURA_NAZWA"}), QStringList{"ID=1 RURA_NAZWA=PE-X 16"});
    EXPECT_EQ(Cell(Prn.mdKsztaltki_Elementy, 0, "ID_KSZTALTKI_RURY").toInt(), 1);
}

// A list without a pipe name writes nothing and takes no pipe number.
TEST_F(BillTablesWriterTest, ListWithoutPipeNameIsSkipped)
{
    // The casts give both pointers one type; without them the list in the loop would have no
    // common type.
    for (TDM_ResMatSetDZTorFittingsCommon *set : {static_cast<TDM_ResMatSetDZTorFittingsCommon *>(&Fittings),
                                                  static_cast<TDM_ResMatSetDZTorFittingsCommon *>(&Valves)}) {
        SCOPED_TRACE(set->objectName().toStdString());
        // The loose item is collected along with the others, yet CU and PE-X 16 must still get the
        // numbers 1 and 2, for the pipes as well as for the elements.
        TPackedValve loose(QStringLiteral("LOSE"), QString(), 1, 1, 1), onCu(QStringLiteral("A"), QStringLiteral("CU"), 1, 1, 1),
            onPeX(QStringLiteral("B"), QStringLiteral("PE-X 16"), 1, 1, 1);
        CollectList(*set, {&loose, &onCu, &onPeX});
        const bool valves = set == &Valves;
        valves ? Writer.WriteValves(*set, 0) : Writer.WriteFittings(*set, 0);
        const TReportMemTable *pipes = valves ? Prn.mdArmatura_Rury : Prn.mdKsztaltki_Rury;
        const TReportMemTable *items = valves ? Prn.mdArmatura_Elementy : Prn.mdKsztaltki_Elementy;
        EXPECT_EQ(Rows(pipes, {"ID", "RURA_NAZWA"}), QStringList({"ID=1 RURA_NAZWA=CU", "ID=2 RURA_NAZWA=PE-X 16"}));
        EXPECT_EQ(Rows(items, {"ID", "SYMBOL"}), QStringList({"ID=1 SYMBOL=A", "ID=2 SYMBOL=B"}));
    }
}

// A package size of none: valves take 1 as specified; pipes and fittings take 1 too and warn once
// per product, instead of counting packages for ever.
TEST_F(BillTablesWriterTest, PackageSizeOfNoneCountsAsOne)
{
    // Stands before the first write, so it catches each message of the test.
    TMessageCapture boxes;
    TPackedValve valve(QStringLiteral("V"), QStringLiteral("CU"), 3, 0, 2), fitting(QStringLiteral("F"), QStringLiteral("CU"), 3, 0, 2),
        undefinedFitting(QStringLiteral("G"), QStringLiteral("CU"), 2, UndefReal, 2);
    CollectList(Valves, {&valve});
    CollectList(Fittings, {&fitting, &undefinedFitting});
    Writer.WriteValves(Valves, 0);
    Writer.WriteFittings(Fittings, 0);
    // The same products once more for a room group: this gives the rows three and four, but no
    // further warning.
    Writer.WriteFittings(Fittings, 1);
    TPipeWithoutRolls bare(QStringLiteral("ROHR"), 2);
    TFakePipeType bareType(&bare, QStringLiteral("Typ 3"));
    TMatTestPipeRun run(&bareType, 0, 12.5);
    // Zero and undefined are both treated as no size. The run is written twice for the building,
    // so its 12.5 m add up to 25 in one row, and at a size of 1 that makes 25 packages.
    for (double roll : {0.0, UndefReal}) {
        bare.Roll = roll;
        CollectPipes(Pipes, {&run});
        Writer.WritePipes(Pipes, 0);
    }

    const TReportMemTable *valveSizes = Prn.mdArmatura_RozmiaryElementow;
    ASSERT_EQ(valveSizes->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Cell(valveSizes, 0, "ILOSC_W_OPAKOWANIU").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Cell(valveSizes, 0, "ILOSC_OPAKOWAN").toDouble(), 3);
    const TReportMemTable *fittingSizes = Prn.mdKsztaltki_RozmiaryElementow;
    ASSERT_EQ(fittingSizes->RecordCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_DOUBLE_EQ(Cell(fittingSizes, row, "ILOSC_W_OPAKOWANIU").toDouble(), 1);
        // With one piece per package the number of packages equals the quantity.
        EXPECT_DOUBLE_EQ(Cell(fittingSizes, row, "ILOSC_OPAKOWAN").toDouble(),
                         Cell(fittingSizes, row, "ILOSC_OBLICZONA").toDouble());
    }
    const TReportMemTable *pipeSizes = Prn.mdRury_RozmiaryElementow;
    ASSERT_EQ(pipeSizes->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Cell(pipeSizes, 0, "ILOSC_OBLICZONA").toDouble(), 25);
    EXPECT_DOUBLE_EQ(Cell(pipeSizes, 0, "ILOSC_OPAKOWAN").toDouble(), 25);
    EXPECT_DOUBLE_EQ(Cell(pipeSizes, 0, "ILOSC_NA_PODST_OPK").toDouble(), 25);

    ASSERT_EQ(boxes.Requests.size(), 3) << "F, G and the pipe, each once";
    for (const TMessageBoxRequest &request : boxes.Requests)
        EXPECT_EQ(request.Number & 0xFFFF, 200410 & 0xFFFF);
    EXPECT_EQ(boxes.Requests[0].Args.value(0).toString(), "F");
    EXPECT_EQ(boxes.Requests[0].Args.value(1).toString(), "K-F");
    EXPECT_TRUE(boxes.Requests[0].Text.contains(QStringLiteral("K-F")));
    EXPECT_EQ(boxes.Requests[2].Args.value(0).toString(), "ROHR");
}

// A radiator row without symbol and producer is not written and takes no number.
TEST_F(BillTablesWriterTest, RadiatorWithoutSymbolAndProducerIsSkipped)
{
    // The two R1 radiators fall into one row and the blank one has its own, which makes the 2 rows
    // checked below.
    TMatTestRadiator blank(QString(), 1, 10, 1.0), named(QStringLiteral("R1"), 1, 10, 1.0), twice(QStringLiteral("R1"), 1, 10, 1.0);
    named.UnitPrice = twice.UnitPrice = 100;
    CollectPipes(Radiators, {&blank, &named, &twice});
    ASSERT_EQ(Radiators.GetRowCount(), 2);
    Writer.WriteRadiators(Radiators, 0);
    // Written twice on purpose: 2 pieces become 4 and the price 400, while the number of sections
    // is a property of the radiator and stays 10.
    Writer.WriteRadiators(Radiators, 0);
    EXPECT_EQ(Rows(Prn.mdGrzejniki_Elementy, {"ID", "SYMBOL"}), QStringList{"ID=1 SYMBOL=R1"});
    const TReportMemTable *sizes = Prn.mdGrzejniki_RozmiaryElementow;
    ASSERT_EQ(sizes->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "ILOSC_OBLICZONA").toDouble(), 4);
    EXPECT_DOUBLE_EQ(Cell(sizes, 0, "CENA_RAZEM").toDouble(), 400);
    EXPECT_EQ(Cell(sizes, 0, "LICZBA_ELEMENTOW").toInt(), 10);
    EXPECT_EQ(Cell(sizes, 0, "JEDNOSTKA_SREDNICA").toString(), "mm");
}

// A size row without a number of sections leaves the count empty, and the export writes no line
// for it.
TEST_F(BillTablesWriterTest, RadiatorWithoutSectionsKeepsTheCountEmpty)
{
    const struct {
        qint32 Sections;
        QVariant Cell;
        bool CountLine;
    } cases[] = {{10, 10, true}, {UndefInt, QVariant(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Sections);
        // Each case has its own bill, as the second R1 would otherwise meet the rows of the first.
        TDM_PrnMaterials prn;
        prn.FillRoomGroups();
        TBillTablesWriter writer{prn};
        TDM_ResMatSetRadiators radiators;
        TMatTestRadiator radiator(QStringLiteral("R1"), 1, c.Sections, 1.2);
        radiator.UnitPrice = 100;
        CollectPipes(radiators, {&radiator});
        writer.WriteRadiators(radiators, 0);
        ASSERT_EQ(prn.mdGrzejniki_RozmiaryElementow->RecordCount(), 1);
        EXPECT_EQ(Cell(prn.mdGrzejniki_RozmiaryElementow, 0, "LICZBA_ELEMENTOW"), c.Cell);
        // Only this test goes on to the export, so only here are the room groups filled beforehand
        // and the tables filtered.
        prn.SetTablesFiltered();
        const QString document = QString::fromUtf8(TGaebWriter(prn).Document());
        // The length line proves that the radiator itself was exported, so a missing count line
        // cannot come from a missing radiator.
        EXPECT_TRUE(document.contains(QStringLiteral("1,2 [m]")));
        EXPECT_EQ(document.contains(QString::fromUtf8("STÜCKZAHL: ")), c.CountLine);
    }
}
