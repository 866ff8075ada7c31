/*
 * Checks the materials set for underfloor heating coils and the two result tables that belong to
 * it. Coils with fixed pipe data are passed through one collection, and the resulting rows are
 * compared by construction symbol, state and remarks. The result tables are tested without a
 * collection, by linking a hand-filled result row to each record and reading its fields.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/ResMatSetUFRadiators.h"
#include "tables/DBTabData.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/elements/ElementMatSetResults.h"

namespace {

// A designed coil of a construction symbol with remarks and a state.
class TTestCoil : public TDatUFRadiator {
public:
    // The pipe lengths and spacing are the same for every coil, so only symbol, remarks and state
    // can separate them.
    TTestCoil(const QString &symbol, const QString &remarks, qint32 state = 0) : Symbol(symbol), Remarks(remarks), State(state)
    {
        SetR_LCoilPipe(80);
        SetR_LpCoilPipe(10);
        SetR_T(0.15);
    }
    QString GetR_DisplaySymbol() const override { return Symbol; }
    QString GetRemarks() const override { return Remarks; }
    qint32 GetState() const override { return State; }
    QString Symbol, Remarks;
    qint32 State;
};

} // namespace

// One row per construction; sub-rows per kind of coil, remarks included; counts by state.
TEST(ResMatSetUFRadiatorsTest, CoilsDifferingInRemarksAreTwoSubRowsOfOneRow)
{
    TDM_ResMatSetUFRadiators set;
    // Coil c repeats a but has state 1. State chooses the counter and not the sub-row, so FB1 gets
    // 2 new, 1 existing and two sub-rows.
    TTestCoil a(QStringLiteral("FB1"), QStringLiteral("Bad")), b(QStringLiteral("FB1"), QStringLiteral("Flur")),
        c(QStringLiteral("FB1"), QStringLiteral("Bad"), 1), other(QStringLiteral("FB2"), QString());
    set.PrepareCollection();
    for (TTestCoil *coil : {&a, &b, &c, &other})
        set.ResMatItems->AddInstItemBySymbol(coil->Symbol, coil);
    set.FinishCollection();
    ASSERT_EQ(set.GetRowCount(), 2);
    auto *row = dynamic_cast<TMatUFRadiatorItem *>(set.GetRow(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetDisplaySymbol(), "FB1");
    EXPECT_EQ(row->GetCountPro(), 2);
    EXPECT_EQ(row->GetCountExi(), 1);
    ASSERT_EQ(row->SubItems().Count(), 2);
    // The remarks are gathered and sorted before the comparison, so the test does not fix an order
    // for the sub-rows.
    QStringList remarks;
    for (qint32 i = 0; i < 2; ++i) {
        auto *sub = row->SubItems().ItemAs<TMatUFRadiatorSubItem>(i);
        ASSERT_NE(sub, nullptr);
        remarks << sub->GetRemarks();
        EXPECT_DOUBLE_EQ(sub->FLCoilPipe, 80);
        EXPECT_DOUBLE_EQ(sub->FT, 0.15);
    }
    remarks.sort();
    EXPECT_EQ(remarks, QStringList({"Bad", "Flur"}));
    EXPECT_EQ(set.GetRow(1)->GetDisplaySymbol(), "FB2");
}

TEST(ResMatSetUFRadiatorsTest, NotPrintedByItselfAndStartsWithAnEmptyCurrentGroup)
{
    TDM_ResMatSetUFRadiators set;
    // The answer is no even without a report to fill, so the set can be asked without preparing
    // one.
    EXPECT_FALSE(set.PreparePrintout(nullptr, 0));
    // The current group result exists from the start, with no rows, so it can be read before any
    // group is chosen.
    ASSERT_NE(set.CurrentGroupResult(), nullptr);
    EXPECT_EQ(set.CurrentGroupResult()->GetRowCount(), 0);
    EXPECT_EQ(set.TD_DatZRGResult->GetRowCount(), 0);
}

// Both result tables show the eight columns of an element's result row; the rows publish no
// package price, so that column stays empty.
TEST(ResMatSetUFRadiatorsTest, ResultTablesShowTheEightColumnsOfAResultRow)
{
    TDM_ResMatSetUFRadiators set;
    TElementMatSetResultItem row;
    row.ElementSymbol = QStringLiteral("PLATTE 1");
    row.CountRequired = 12.5;
    row.CountCalculated = 14;
    row.PackagesCalculated = 2;
    row.ItemPrice = 5;
    // Equal to 14 pieces at 5, but entered by hand; the table is expected to show the stored
    // value.
    row.TotalPrice = 70;
    // Both records use the same column suffixes behind their own prefix, so one loop can test
    // them.
    const std::pair<TQXDBRecord *, QString> records[] = {{set.R_DatZRGResult, QStringLiteral("PF_ZRGResult_")},
                                                         {set.R_DatZRGSummaryResult, QStringLiteral("PF_ZRGSummaryResult_")}};
    for (const auto &entry : records) {
        TQXDBRecord *record = entry.first;
        const QString prefix = entry.second;
        SCOPED_TRACE(prefix.toStdString());
        EXPECT_EQ(record->GetFieldCount(), 8);
        record->LinkObjectSilently(&row);
        // Reports a missing column without stopping, since a lambda that returns a value cannot
        // use the ASSERT macros. Callers therefore check for null before they read.
        const auto field = [&](const char *suffix) {
            TCustomQXField *found = record->FindFieldByName(prefix + QLatin1String(suffix));
            EXPECT_NE(found, nullptr) << suffix;
            return found;
        };
        const std::pair<const char *, double> reals[] = {
            {"CountRequired", 12.5}, {"CountCalculated", 14}, {"PackagesCalculated", 2}, {"TotalPrice", 70}};
        for (const auto &[suffix, value] : reals)
            if (TCustomQXField *f = field(suffix))
                EXPECT_DOUBLE_EQ(f->GetAsFloat(), value) << suffix;
        if (TCustomQXField *f = field("ElementSymbol"))
            EXPECT_EQ(f->GetAsString(), QStringLiteral("PLATTE 1"));
        // The row has an item price of 5, which must not turn up here; the column reads as
        // undefined, not as 0.
        if (TCustomQXField *f = field("PackagePrice"))
            EXPECT_TRUE(IsUndefinedReal(f->GetAsFloat()));
        // For these two only their presence is checked. With the four numbers, the symbol and the
        // package price they make up the eight columns.
        for (const char *suffix : {"Typ", "ItemUnit"})
            field(suffix);
        // The row is destroyed before the set, so the record must not keep pointing to it.
        record->LinkObjectSilently(nullptr);
    }
}
