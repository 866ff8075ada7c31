/*
 * Feeds fake pipe runs into a pipe result set and checks what comes out: rows per pipe, sub-rows
 * per diameter, sums and prices, the printout data, the stored stream and the lines of the row
 * table. A test builds its runs on the fixture's fake pipe types, sets their prices, hands them to
 * Collect and then reads the set through Row and Sub. The catalogue and the fake pipes share their
 * symbols, which is how a collected row gets its description and producer. Tests that need other
 * catalogue texts change them before collecting.
 */
#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MatTestSet.h"
#include "lib/streams/ObjectStream.h"
#include "results/CustomRes.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSetPipes.h"
#include "catalogue/items/CatItem.h"
#include "lib/text/TextLayout.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

class ResMatSetPipesTest : public ::testing::Test {
protected:
    ResMatSetPipesTest()
    {
        // The symbols must equal those of the PeX and Cu members below, because runs are collected
        // by display symbol and looked up in this catalogue by it.
        Source.AddItem(NewProduct("PE-X 16", "Firma R", "Rohr aus vernetztem Polyethylen", 4), true);
        Source.AddItem(NewProduct("CU", "Firma K", "Kupferrohr", 4), true);
        Set.Cat_Mat->SetSourceCat(&Source);
    }
    // Runs with the same display symbol end up in one row, whatever their order in the list.
    // Prices and other run values have to be set before this call, since the sums are taken from
    // the runs here.
    void Collect(std::initializer_list<TMatTestPipeRun *> runs)
    {
        Set.PrepareCollection();
        for (TMatTestPipeRun *run : runs)
            Set.ResMatItems->AddInstItemBySymbol(run->GetR_DisplaySymbol(), run);
        Set.FinishCollection();
    }
    // Gives null when the row is of another type, so a wrong row type shows up as a null row.
    TMatPipeItem *Row(qint32 index) const { return dynamic_cast<TMatPipeItem *>(Set.GetRow(index)); }
    static TMatPipeSubItem *Sub(TMatPipeItem *row, qint32 index)
    {
        return row->SubItems().ItemAs<TMatPipeSubItem>(index);
    }

    // Set is declared after the catalogue and the pipes, so it is destroyed before them and its
    // pointer to Source stays valid. The fake pipe types take the addresses of PeX and Cu, which
    // therefore come first.
    TCustomCat Source;
    TMatTestPipe PeX{QStringLiteral("PE-X 16"), 4}, Cu{QStringLiteral("CU"), 4};
    TFakePipeType PeXType{&PeX, QStringLiteral("Typ 1")}, CuType{&Cu, QStringLiteral("Typ 2")};
    TDM_ResMatSetPipes Set;
};

} // namespace

TEST_F(ResMatSetPipesTest, RunsOfOnePipeAndDiameterMakeOneSubRowPricedByLength)
{
    // The second argument picks the diameter row: 0 gives 10, 1 gives 15, 2 gives 20 and 3 gives
    // 25 in these tests. The third is the length, so the sub-row sums 3.0 + 4.5 = 7.5 and costs
    // 7.5 * 2.0 = 15.0.
    TMatTestPipeRun a(&PeXType, 1, 3.0), b(&PeXType, 1, 4.5);
    a.UnitPrice = b.UnitPrice = 2.0;
    Collect({&a, &b});
    ASSERT_EQ(Set.GetRowCount(), 1);
    TMatPipeItem *row = Row(0);
    ASSERT_EQ(row->SubItems().Count(), 1);
    TMatPipeSubItem *sub = Sub(row, 0);
    EXPECT_EQ(sub->GetCountPro(), 2);
    EXPECT_DOUBLE_EQ(sub->FLPro, 7.5);
    EXPECT_DOUBLE_EQ(sub->GetPricePro(), 15.0);
    EXPECT_EQ(sub->FDN, 15);
    EXPECT_EQ(sub->FDnStr, "15x2");
    EXPECT_EQ(sub->GetCatSymbol(), "R-15") << "the order number of the diameter";
    EXPECT_DOUBLE_EQ(sub->FLRoll, 60.0) << "the roll length of the run's diameter row";
    // At 0.001 per unit of length, 7.5 gives 0.0075.
    EXPECT_DOUBLE_EQ(sub->FVPro, 0.0075);
    EXPECT_DOUBLE_EQ(row->FLPro, 7.5);
    EXPECT_DOUBLE_EQ(row->GetPricePro(), 15.0);
    EXPECT_EQ(row->GetCountPro(), 2);
    // No existing run took part, so the existing length stays undefined instead of becoming 0.
    EXPECT_TRUE(IsUndefinedReal(row->FLExi));
}

TEST_F(ResMatSetPipesTest, DiametersOfOnePipeAreSubRowsInDiameterOrder)
{
    TMatTestPipeRun wide(&PeXType, 3, 1.0), narrow(&PeXType, 0, 2.0), copper(&CuType, 2, 1.0);
    // The order is deliberately mixed: diameter 25, then the copper pipe, then 10. The sub-rows
    // must still come out as 10, 25.
    Collect({&wide, &copper, &narrow});
    ASSERT_EQ(Set.GetRowCount(), 2);
    // Finds the row by its symbol, so this test doesn't depend on the order of the rows.
    TMatPipeItem *pex = Row(0)->GetDisplaySymbol() == "PE-X 16" ? Row(0) : Row(1);
    ASSERT_EQ(pex->SubItems().Count(), 2);
    EXPECT_EQ(Sub(pex, 0)->FDN, 10);
    EXPECT_EQ(Sub(pex, 1)->FDN, 25);
}

TEST_F(ResMatSetPipesTest, AnExistingPipeAddsToTheExistingValuesOnly)
{
    // The fourth argument, 1, marks the run as existing. Both runs share pipe and diameter, so
    // they meet in one sub-row but count in separate fields.
    TMatTestPipeRun added(&PeXType, 1, 3.0), existing(&PeXType, 1, 2.0, 1);
    Collect({&added, &existing});
    TMatPipeSubItem *sub = Sub(Row(0), 0);
    EXPECT_EQ(sub->GetCountPro(), 1);
    EXPECT_EQ(sub->GetCountExi(), 1);
    EXPECT_DOUBLE_EQ(sub->FLPro, 3.0);
    EXPECT_DOUBLE_EQ(sub->FLExi, 2.0);
    EXPECT_DOUBLE_EQ(sub->FMExi, 1.0);
    EXPECT_DOUBLE_EQ(sub->FVExi, 0.002);
    EXPECT_DOUBLE_EQ(Row(0)->FLExi, 2.0);
    EXPECT_EQ(Row(0)->GetCountExi(), 1);
}

TEST_F(ResMatSetPipesTest, AnUndefinedUnitPriceLeavesThePricesUndefined)
{
    // UnitPrice is left unset, which has to stay distinguishable from a price of 0 in the rows.
    TMatTestPipeRun run(&PeXType, 1, 3.0);
    Collect({&run});
    EXPECT_TRUE(IsUndefinedReal(Row(0)->GetPricePro()));
    EXPECT_TRUE(IsUndefinedReal(Row(0)->GetPrice()));
    EXPECT_TRUE(IsUndefinedReal(Sub(Row(0), 0)->GetPricePro()));
    // The printout shows 0 for them.
    const QString saved = ReportsFolder();
    QTemporaryDir folder;
    SetReportsFolder(folder.path());
    // Declared after the folder, so the old reports folder is set again before the temporary one
    // is deleted.
    auto restore = qScopeGuard([&saved] { SetReportsFolder(saved); });
    QFile file(folder.filePath("Rep_ResMatSetPipes.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    // Closing writes out the buffered template before the printout is prepared from it.
    file.close();
    TReport report;
    ASSERT_TRUE(Set.PreparePrintout(&report, 0));
    for (const QVariant &price : {Set.mdElementy->Value("PF_MPrice"), Set.mdElementy->Value("PF_MPricepro"),
                                  Set.mdRozmiary->Value("PF_MSPrice")}) {
        EXPECT_FALSE(price.isNull());
        EXPECT_EQ(price.toDouble(), 0.0);
    }
    // Only the prices turn into 0; the length of the run is printed as collected.
    EXPECT_DOUBLE_EQ(Set.mdRozmiary->Value("PF_MSL").toDouble(), 3.0);
}

TEST_F(ResMatSetPipesTest, TheResultsPartStoresAndLoadsThroughTheResultsRoot)
{
    // One added run with a price and one existing run without, at two diameters, so the stream
    // carries defined and undefined values of both kinds.
    TMatTestPipeRun a(&PeXType, 1, 3.0), b(&PeXType, 2, 4.5, 1);
    a.UnitPrice = 2;
    Collect({&a, &b});
    TDM_CustomRes root;
    root.RegisterModule(&Set);
    TObjectStream stream;
    root.StoreModules(stream);
    const QByteArray stored = stream.MemoryData();

    TDM_ResMatSetPipes loaded;
    loaded.Cat_Mat->SetSourceCat(&Source);
    TDM_CustomRes other;
    other.RegisterModule(&loaded);
    // Storing left the position at the end of the stream, so loading has to start from a rewind.
    stream.SetPosition(0);
    other.LoadModules(stream);
    ASSERT_EQ(loaded.GetRowCount(), 1);
    auto *row = dynamic_cast<TMatPipeItem *>(loaded.GetRow(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetDisplaySymbol(), "PE-X 16");
    EXPECT_EQ(row->GetDescription(), "Rohr aus vernetztem Polyethylen");
    ASSERT_EQ(row->SubItems().Count(), 2);
    EXPECT_DOUBLE_EQ(Sub(row, 0)->FLPro, 3.0);
    EXPECT_DOUBLE_EQ(Sub(row, 1)->FLExi, 4.5);
    TObjectStream again;
    other.StoreModules(again);
    // Storing the loaded set again must give the same bytes, which also covers the fields not
    // compared above.
    EXPECT_EQ(again.MemoryData(), stored);
}

// The row table shows a pipe as its symbol-and-producer line, its description's lines (wrapped at
// the description column, which spans the row; every line but the last in style 66), one line per
// diameter, its totals and an empty line; a hidden totals record takes no line.
TEST_F(ResMatSetPipesTest, TheRowTableShowsAPipeWithItsDiametersTotalsAndAnEmptyLine)
{
    const int width = Set.PF_MDescription->TabDisplayLength();
    ASSERT_GE(width, KMatDescriptionWidth);
    QString description;
    // At least width + 10 characters, less one trailing blank after trimming, can't fit on one
    // line, so the text wraps.
    while (description.size() < width + 10)
        description += QStringLiteral("Rohr aus vernetztem Polyethylen ");
    for (qint32 i = 0; i < Source.GetItems().Count(); ++i) {
        auto *product = static_cast<TCatItem *>(Source.GetItems().At(i));
        if (product->GetSymbol() == QStringLiteral("PE-X 16"))
            product->SetDescription(description.trimmed());
    }
    // Made with its columns, the set's header lines are as wide as its sub-row lines.
    EXPECT_EQ(Set.R_ResmatSymbolProducer->GetCurrentTotalWidth(), Set.R_ResMatHeader->GetCurrentTotalWidth());
    EXPECT_EQ(Set.R_ResMatDescription->GetCurrentTotalWidth(), Set.R_ResMatHeader->GetCurrentTotalWidth());
    TMatTestPipeRun wide(&PeXType, 3, 1.0), narrow(&PeXType, 0, 2.0), copper(&CuType, 2, 1.0);
    Collect({&wide, &copper, &narrow});
    // Turns each line of the table into a short text, taking the same handlers a grid would call.
    // OnGetCount yields the index of the last line, not a count, hence the loop up to and
    // including it.
    const auto lines = [this] {
        qint32 last = 0;
        Set.TD_ResMatItems->OnGetCount(nullptr, last);
        QStringList shown;
        for (qint32 line = 0; line <= last; ++line) {
            TCustomQXDBRecord *record = nullptr;
            TStreamableObject *object = nullptr;
            Set.TD_ResMatItems->OnGetRowRecordAndObject(nullptr, line, record, object);
            if (!record) {
                shown << QStringLiteral("-");
                continue;
            }
            // The fields read their values from the linked object, so the link has to be made
            // before any GetText and is dropped again after the line.
            record->LinkObject(object);
            QString text;
            if (record == Set.R_ResmatSymbolProducer)
                text = Set.PF_MSymbol2->GetText() + QLatin1Char('/') + Set.PF_MProducer->GetText();
            else if (record == Set.R_ResMatDescription) {
                // A default QChar is 0, so a handler that sets no style reads as 0, as expected
                // for the last description line.
                QChar style;
                Set.PF_MDescription->OnGetTabCellStyle(Set.PF_MDescription, style);
                text = QString::number(Set.PF_MDescription->GetText().size()) + QLatin1Char(' ')
                       + QString::number(style.unicode());
            } else if (record == Set.R_ResMatHeader)
                text = QString::number(static_cast<TMatPipeSubItem *>(object)->FDN);
            else if (record == Set.R_ResMatTotal)
                text = QStringLiteral("Insgesamt");
            // The empty line's record matches none of the branches and adds an empty string.
            shown << text;
            record->LinkObject(nullptr);
        }
        return shown;
    };
    const QString first = WrappedLine(description.trimmed(), 0, width);
    const QString second = WrappedLine(description.trimmed(), 1, width);
    ASSERT_FALSE(second.isEmpty());
    // "Kupferrohr" fits on one line, which is therefore also the last one: "10 0" for ten
    // characters in style 0.
    const QStringList copperLines{"CU/Firma K", QStringLiteral("%1 0").arg(QStringLiteral("Kupferrohr").size()), "20",
                                  "Insgesamt", ""};
    const QStringList pexLines{"PE-X 16/Firma R", QStringLiteral("%1 66").arg(first.size()),
                               QStringLiteral("%1 0").arg(second.size()), "10", "25", "Insgesamt", ""};
    EXPECT_EQ(lines(), copperLines + pexLines) << "by description: the copper pipe first";
    // Hiding the totals takes one line from each pipe, so the 5 + 7 lines become 4 + 6.
    Set.R_ResMatTotal->SetVisible(false);
    QStringList withoutTotals = copperLines + pexLines;
    withoutTotals.removeAll(QStringLiteral("Insgesamt"));
    EXPECT_EQ(lines(), withoutTotals);
    Set.R_ResMatTotal->SetVisible(true);
}

// The row table sorts by description, producer or symbol; its sort titles name them with the pipes'
// hints. A collection leaves the rows in symbol order; each change of key re-sorts them.
TEST_F(ResMatSetPipesTest, TheRowTableSortsByDescriptionProducerOrSymbol)
{
    EXPECT_EQ(Set.TD_ResMatItems->ColSortTitles,
              (QStringList{"!BBeschreibung!b - Beschreibung des Elements.", "!BHersteller!b - Symbol des Rohrherstellers.",
                           "!BSymbol!b - Katalogbezeichnung der Rohre."}));
    // The new texts set the keys apart: PE-X 16 now comes first by description ("Abwasserrohr"
    // before "Kupferrohr") but last by producer ("Firma Z" after "Firma K") and by symbol.
    for (qint32 i = 0; i < Source.GetItems().Count(); ++i) {
        auto *product = static_cast<TCatItem *>(Source.GetItems().At(i));
        if (product->GetSymbol() == QStringLiteral("PE-X 16")) {
            product->SetDescription(QStringLiteral("Abwasserrohr"));
            product->SetProducer(QStringLiteral("Firma Z"));
        }
    }
    TMatTestPipeRun pex(&PeXType, 1, 1.0), copper(&CuType, 1, 1.0);
    Collect({&pex, &copper});
    const auto order = [this] {
        QStringList symbols;
        for (qint32 i = 0; i < Set.GetRowCount(); ++i)
            symbols << Set.GetRow(i)->GetDisplaySymbol();
        return symbols;
    };
    // Key 0 stands between and after the other two because it alone puts PE-X 16 first, so from
    // the second case on each change must reverse the rows.
    const struct {
        qint32 Key;
        QStringList Expected;
    } cases[] = {{1, {"CU", "PE-X 16"}}, {0, {"PE-X 16", "CU"}}, {2, {"CU", "PE-X 16"}}, {0, {"PE-X 16", "CU"}}};
    for (const auto &c : cases) {
        Set.TD_ResMatItems->SetCompareKey(c.Key);
        EXPECT_EQ(order(), c.Expected) << c.Key;
    }
}
