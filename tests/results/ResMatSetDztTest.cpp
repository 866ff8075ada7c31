/*
 * Offers test valves to the material set and checks how they are gathered: one row per product and
 * pipe symbol, sub-rows by remark, and separate lists per pipe symbol when they are offered to
 * groups. Offers are made between PrepareCollection and FinishCollection, and rows are read after
 * that. Other tests look at the records that show these rows, linking a record to an object before
 * reading its fields, and at TValveMaterialInfo, which answers a valve's pipe symbol, size and
 * quantity.
 */
#include "TestSupport.h"

#include "MatSetFakes.h"
#include "MatTestSet.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/ResMatSetDzt.h"
#include "tables/DBTabData.h"
#include "valves/placed/ValveMaterialInfo.h"

namespace {

// Set refers to Source and Source to Types, so the members are declared in that order: they are
// destroyed in reverse, and no object outlives one it uses.
class ResMatSetDztTest : public ::testing::Test {
protected:
    ResMatSetDztTest()
    {
        // Only type 9 gets a caption. The filter below has type 5, which stays without one on
        // purpose.
        Types.AddNewItem(QStringLiteral("Absperrventile"), QStringLiteral("A"), 9);
        Source.SetItemsTypeLookUp(&Types);
        Source.AddItem(NewProduct("V-15", "Firma A", "Absperrventil", 9), true);
        Source.AddItem(NewProduct("F-20", "Firma A", "Filter", 5), true);
        Set.Cat_Mat->SetSourceCat(&Source);
    }
    // Valves offered to the set's own list with their pipe symbol.
    void Collect(std::initializer_list<TMatTestValve *> valves)
    {
        Set.PrepareCollection();
        for (TMatTestValve *valve : valves)
            Set.ResMatItems->AddInstItem(valve->PipeSymbol, valve->Symbol, valve);
        Set.FinishCollection();
    }
    // Answers null when the row is of another class, so tests check the row count before they use
    // it.
    TMatDZTItem *Row(qint32 index) const { return dynamic_cast<TMatDZTItem *>(Set.GetRow(index)); }

    TLookUp Types;
    TCustomCat Source;
    TDM_ResMatSetDzt Set;
};

} // namespace

TEST_F(ResMatSetDztTest, OneValveOnTwoPipeProductsGivesTwoRows)
{
    // The first and the third valve agree in product and pipe and share a row with a count of 2;
    // the second differs only in its pipe.
    TMatTestValve onCopper("V-15", "CU 15"), onPlastic("V-15", "PE-X 16"), again("V-15", "CU 15");
    Collect({&onCopper, &onPlastic, &again});
    ASSERT_EQ(Set.GetRowCount(), 2);
    QStringList pipes;
    for (qint32 i = 0; i < 2; ++i) {
        pipes << Row(i)->GetPipeSymbol();
        EXPECT_EQ(Row(i)->GetDisplaySymbol(), "V-15");
    }
    // Sorted because the order of the rows is not the point of this test.
    pipes.sort();
    EXPECT_EQ(pipes, (QStringList{"CU 15", "PE-X 16"}));
    const TMatDZTItem *copper = Row(0)->GetPipeSymbol() == "CU 15" ? Row(0) : Row(1);
    EXPECT_EQ(copper->GetCountPro(), 2);
}

TEST_F(ResMatSetDztTest, AValveItemCountsWithItsPiecesAndRemarksSplitSubRows)
{
    // The third argument is the number of pieces, and a fourth of 1 moves the valve from the
    // GetCountPro count to the GetCountExi count. Both valves share product and pipe, so they meet
    // in one row.
    TMatTestValve three("V-15", "CU 15", 3), noted("V-15", "CU 15", 1, 1);
    three.UnitPrice = 10;
    noted.UnitPrice = 10;
    noted.Remarks = "Keller";
    Collect({&three, &noted});
    ASSERT_EQ(Set.GetRowCount(), 1);
    TMatDZTItem *row = Row(0);
    EXPECT_EQ(row->GetCountPro(), 3);
    EXPECT_EQ(row->GetCountExi(), 1);
    ASSERT_EQ(row->SubItems().Count(), 2);
    auto *plain = row->SubItems().ItemAs<TMatDZTSubItem>(0);
    auto *withRemark = row->SubItems().ItemAs<TMatDZTSubItem>(1);
    EXPECT_EQ(plain->GetRemarks(), "");
    EXPECT_EQ(plain->GetCountPro(), 3);
    // Three pieces at a unit price of 10; the valve with the remark has its own sub-row and adds
    // nothing here.
    EXPECT_DOUBLE_EQ(plain->GetPricePro(), 30.0);
    EXPECT_EQ(plain->FDnStr, "DN 15");
    EXPECT_EQ(plain->FDN, 15);
    EXPECT_EQ(withRemark->GetRemarks(), "Keller");
    EXPECT_EQ(withRemark->GetCountExi(), 1);
}

TEST_F(ResMatSetDztTest, ListsPerPipeSymbolAreHeadedByThatSymbol)
{
    TMatTestValve onCopper("V-15", "CU 15"), onPlastic("V-15", "PE-X 16");
    Set.PrepareCollection();
    for (TMatTestValve *valve : {&onPlastic, &onCopper})
        Set.ResMatItemsArray->AddInstItemToGroup(valve->PipeSymbol, valve->Symbol, valve);
    Set.FinishCollection();
    ASSERT_EQ(Set.ResMatItemsArray->GetCount(), 3) << "the own list and one list per pipe symbol";
    EXPECT_EQ(Set.GetRowCount(), 0) << "the own list takes nothing offered to the groups";
    // The row table walks the lists: a header line, then the row's lines, per list.
    qint32 lines = 0;
    Set.TD_ResMatItems->OnGetCount(nullptr, lines);
    QStringList headers;
    for (qint32 line = 0; line <= lines; ++line) {
        // Both pointers start as null for every line, so nothing is carried over from the line
        // before.
        TCustomQXDBRecord *record = nullptr;
        TStreamableObject *object = nullptr;
        Set.TD_ResMatItems->OnGetRowRecordAndObject(nullptr, line, record, object);
        if (record != Set.R_MatItemsHeader)
            continue;
        // The header's fields read from the linked object, so it is linked before they are asked
        // and unlinked afterwards.
        Set.R_MatItemsHeader->LinkObject(object);
        headers << Set.PFL_MatItemsHeaderSymbol->GetCaption() + " " + Set.PF_MatItemsHeaderSymbol->GetText();
        Set.R_MatItemsHeader->LinkObject(nullptr);
    }
    // The plastic pipe's valve was offered first, so this order shows that the lists are sorted by
    // symbol. The own list is empty and gives no header.
    EXPECT_EQ(headers, (QStringList{"Armatur an den Rohren: CU 15", "Armatur an den Rohren: PE-X 16"}));
}

TEST_F(ResMatSetDztTest, AfterClearingTheArrayHoldsOnlyTheOwnListEmpty)
{
    TMatTestValve a("V-15", "CU 15"), b("V-15", "PE-X 16");
    Set.PrepareCollection();
    Set.ResMatItems->AddInstItem(a.PipeSymbol, a.Symbol, &a);
    // One valve goes to the own list and one to a group, so that clearing has both kinds to deal
    // with.
    Set.ResMatItemsArray->AddInstItemToGroup(b.PipeSymbol, b.Symbol, &b);
    Set.FinishCollection();
    ASSERT_EQ(Set.ResMatItemsArray->GetCount(), 2);
    Set.ClearResultData();
    ASSERT_EQ(Set.ResMatItemsArray->GetCount(), 1);
    // The own list must remain the same object, emptied but not replaced, and stay first in the
    // array.
    EXPECT_EQ(Set.ResMatItemsArray->GetItem(0), Set.ResMatItems);
    EXPECT_EQ(Set.ResMatItems->GetCount(), 0);
}

TEST(ValveMaterialInfoTest, AValveItemWithoutAProjectAnswersNothingButOnePiece)
{
    TCustomDatDztItem &shared = SharedDztItem();
    const TValveMaterialInfo info(shared);
    EXPECT_EQ(info.Quantity(), 1);
    EXPECT_EQ(info.PipeSymbol(), "");
    EXPECT_EQ(info.DnText(), "");
    // A missing size is UndefInt rather than 0, while the quantity still counts as one piece.
    EXPECT_EQ(info.NominalSize(), UndefInt);
    EXPECT_EQ(info.CatItem(), nullptr);
    EXPECT_EQ(&SharedDztItem(), &shared) << "one shared item";
}

TEST(ValveMaterialInfoTest, ThePipeSymbolIsTheValvesOwnElseThatOfTheRunsCataloguePipe)
{
    TMatTestPipe pipe(QStringLiteral("PE-X 16"), 3);
    TFakePipeType type(&pipe, QStringLiteral("Typ 1"));
    TMatTestPipeRun run(&type, 1, 2.0);
    // The three cases are a symbol of its own, which wins even on a run; none of its own, where
    // the run's catalogue pipe supplies it; and neither, which gives an empty text.
    const struct {
        const char *Own;
        bool OnRun;
        const char *Expected;
    } cases[] = {{"CU 15", true, "CU 15"}, {"", true, "PE-X 16"}, {"", false, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Expected);
        TMatTestValve valve("V-15", QString::fromLatin1(c.Own));
        valve.Pipe = c.OnRun ? &run : nullptr;
        EXPECT_EQ(TValveMaterialInfo(valve).PipeSymbol(), c.Expected);
    }
}

TEST_F(ResMatSetDztTest, TheTypeColumnsShowTheTypeCaption)
{
    TMatTestValve valve("V-15", "CU 15"), filter("F-20", "CU 15");
    Collect({&valve, &filter});
    ASSERT_EQ(Set.GetRowCount(), 2);
    for (qint32 row = 0; row < 2; ++row) {
        auto *sub = static_cast<TLinesItem *>(Row(row)->SubItems().At(0));
        // Type 5 is not in the look-up.
        const QString expected = Row(row)->GetDisplaySymbol() == "V-15" ? QStringLiteral("Absperrventile") : QString();
        SCOPED_TRACE(Row(row)->GetDisplaySymbol().toStdString());
        // Both records are linked to the same sub-item, since each has its own field for the type
        // caption and the two must agree.
        for (auto [record, name] : {std::pair{Set.R_ResMatSubItem, "PF_MSTyp"}, std::pair{Set.R_ResMatHeader, "PF_MTyp"}}) {
            TCustomQXField *field = record->FindFieldByName(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            record->LinkObject(sub);
            EXPECT_EQ(field->GetDisplayText(), expected) << name;
            // Unlinked before the next record or row takes its turn, so no record keeps pointing
            // at the sub-item.
            record->LinkObject(nullptr);
        }
    }
}

namespace {
// Where each shown field of a record starts and how wide it is, by name.
QMap<QString, QPair<qint32, qint32>> ColumnPlaces(TQXDBRecord *record)
{
    QMap<QString, QPair<qint32, qint32>> places;
    qint32 x = 0;
    for (int i = 0; i < record->GetShownCount(); ++i) {
        TCustomQXField *field = record->GetShownField(i);
        places[field->objectName()] = {x, field->TabDisplayLength()};
        // One character separates neighbouring columns: after a column 5 wide that starts at 0,
        // the next one starts at 6.
        x += field->TabDisplayLength() + 1;
    }
    return places;
}
} // namespace

// A format change of the row table fits its line records to the widest of them: the pipe lists'
// header line gives its spare width to its end filler, each totals column sits under the line's
// column of its name with the label "Insgesamt" spanning the columns before them, and a column
// hidden in the line is hidden in the totals too.
TEST_F(ResMatSetDztTest, AFormatChangeFitsTheLineRecordsAndAlignsTheTotals)
{
    for (bool hideColumn : {false, true}) {
        SCOPED_TRACE(hideColumn);
        auto *hidden = Set.findChild<TCustomQXField *>(QStringLiteral("PF_MVExi"));
        ASSERT_NE(hidden, nullptr);
        // Set before FormatChanged, which works out the widths and the totals columns from the
        // visible fields.
        hidden->SetVisibleFlag(!hideColumn);
        Set.TD_ResMatItems->FormatChanged(2);
        const qint32 width = Set.R_ResMatHeader->GetCurrentTotalWidth();
        EXPECT_EQ(Set.R_MatItemsHeader->GetCurrentTotalWidth(), width);
        EXPECT_GT(Set.PFL_MatItemsHeaderEnd->TabDisplayLength(), 1) << "the filler took the spare width";
        const auto line = ColumnPlaces(Set.R_ResMatHeader);
        const auto totals = ColumnPlaces(Set.R_ResMatTotal);
        ASSERT_TRUE(totals.contains(QStringLiteral("PFL_MTTotal")));
        EXPECT_EQ(totals.value(QStringLiteral("PFL_MTTotal")).first, 0);
        qint32 aligned = 0;
        for (auto it = totals.begin(); it != totals.end(); ++it) {
            if (!it.key().startsWith(QStringLiteral("PF_MT")))
                continue;
            // Drops the 5 characters of "PF_MT" to get the line's field, so PF_MTVExi becomes
            // PF_MVExi. The label PFL_MTTotal does not begin with PF_MT and was skipped above.
            const QString name = QStringLiteral("PF_M") + it.key().mid(5);
            ASSERT_TRUE(line.contains(name)) << name.toStdString();
            // Compares start and width together, so a totals column of the right width in the
            // wrong place fails too.
            EXPECT_EQ(it.value(), line.value(name)) << name.toStdString();
            ++aligned;
        }
        // Four groups of three columns make 12, and hiding PF_MVExi takes one away. The count also
        // keeps the loop from passing without having compared anything.
        EXPECT_EQ(aligned, hideColumn ? 11 : 12) << "V, M, N and price columns, three each";
        EXPECT_EQ(totals.contains(QStringLiteral("PF_MTVExi")), !hideColumn);
    }
}
