#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/ResMatSetUFRadiators.h"
#include "tables/DBTabData.h"
#include "underfloor/DatUFRadiator.h"
#include "underfloor/ElementMatSetResults.h"

namespace {

// A designed coil of a construction symbol with remarks and a state.
class TTestCoil : public TDatUFRadiator {
public:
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
    EXPECT_FALSE(set.PreparePrintout(nullptr, 0));
    ASSERT_NE(set.CurrentGroupResult(), nullptr);
    EXPECT_EQ(set.CurrentGroupResult()->GetRowCount(), 0);
    EXPECT_EQ(set.TD_DatZRGResult->GetRowCount(), 0);
}
