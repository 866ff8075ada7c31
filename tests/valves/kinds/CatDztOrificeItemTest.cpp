/*
 * Exercises the two functions that convert between bore and pressure drop, and the orifice item
 * that uses them to pick a plate from its rows of bores. TPipeOrifice fixes the pipe diameter, so
 * the tests can work out expected drops with OrificePressureDrop. SizeDatItem writes its choice
 * into a TDatDzt and lowers the excess passed by reference, whereas PressureDropToTake just
 * returns a drop. The last test stores an item and reads it back in both stream forms.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "records/values/ErrorsWriter.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/placed/DatDzt.h"

#include <cmath>

namespace {

// An orifice in a pipe of the given inner diameter at every DN, with bores in mm.
class TPipeOrifice : public TCatDztOrificeItem {
public:
    TPipeOrifice(double inner, std::initializer_list<double> boresMm) : Inner(inner)
    {
        SetSymbol(QStringLiteral("KRYZA"));
        // The count is taken before the insertion, so rows keep the order of the list and
        // GetRow(2) is the third bore.
        for (double mm : boresMm)
            InsertRow(GetDnCount())->SetDinsmm(mm);
    }
    double GetPipeInnerDiameter(quint8) const override { return Inner; }
    double Inner;
};

} // namespace

TEST(Orifices, BoreAndPressureDropAreExactInverses)
{
    // Diameters are in metres and pressures in Pa, so the result is a bore of about 7.58 mm.
    const double bore = OrificeBore(0.02, 0.5, 10000);
    EXPECT_NEAR(bore, 0.00758, 0.00001);
    // The bore chosen for 10,000 Pa gives back 10,000 Pa.
    EXPECT_NEAR(OrificePressureDrop(0.02, 0.5, bore), 10000, 1e-6);
    // Dividing by dp makes the tolerance relative, so 50 Pa and 250,000 Pa are held to the same
    // precision.
    for (const double dp : {50.0, 3000.0, 250000.0})
        EXPECT_NEAR(OrificePressureDrop(0.032, 1.7, OrificeBore(0.032, 1.7, dp)) / dp, 1.0, 1e-12) << dp;
    EXPECT_TRUE(IsUndefinedReal(OrificeBore(UndefReal, 0.5, 100)));
    EXPECT_TRUE(IsUndefinedReal(OrificePressureDrop(0.02, 0.5, 0)));
}

TEST(Orifices, DirectionChoosesTheBoreBelowOrAbove)
{
    struct Case {
        bool direction;
        double boreMm;
    };
    // The exact bore for 10,000 Pa is 7.58 mm, between the rows of 7 and 8 mm: true takes the
    // narrower, false the wider.
    for (const Case &c : {Case{true, 7}, Case{false, 8}}) {
        TPipeOrifice orifice(0.02, {5, 6, 7, 8});
        TDatDzt placed;
        placed.SetDnIndex(3);
        double excess = 10000;
        orifice.SizeDatItem(&placed, excess, 0.5, 0, c.direction);
        const QString text = QStringLiteral("K") + QString::number(c.boreMm);
        EXPECT_EQ(placed.GetPresetText(), text);
        // A row without order number gives its setting text as order number.
        EXPECT_EQ(placed.GetR_CatSymbol(), text);
        const double drop = OrificePressureDrop(0.02, 0.5, c.boreMm / 1000);
        // The excess may end below zero: 7 mm drops more than the 10,000 Pa offered, while 8 mm
        // leaves a remainder.
        EXPECT_NEAR(excess, 10000 - drop, 1e-6);
        // The kv relates to a drop in bar, hence the division of the Pa value by 100,000.
        EXPECT_NEAR(placed.GetR_KvPrim(), 0.5 / std::sqrt(drop / 100000), 1e-12);
        EXPECT_NEAR(placed.GetDirectValue(), placed.GetR_KvPrim(), 1e-12);
    }
}

TEST(Orifices, RowOrderNumberIsTakenWhenItHasOne)
{
    TPipeOrifice orifice(0.02, {5, 6, 7, 8});
    // Row 2 is the 7 mm bore that sizing downwards picks for 10,000 Pa; a number on another row
    // would not show up.
    orifice.GetRow(2)->SetCatSymbol(QStringLiteral("BL-7"));
    TDatDzt placed;
    placed.SetDnIndex(3);
    double excess = 10000;
    orifice.SizeDatItem(&placed, excess, 0.5, 0, true);
    EXPECT_EQ(placed.GetR_CatSymbol(), QStringLiteral("BL-7"));
}

TEST(Orifices, NoSizingForASmallExcessOrABoreWiderThanThePipe)
{
    struct Case {
        double inner, excess;
    };
    // An excess of exactly 1 Pa still counts as too small. In the third case the pipe is 5 mm
    // wide, so no row is narrower than it.
    for (const Case &c : {Case{0.02, 1.0}, Case{0.02, 0.5}, Case{0.005, 10000}}) {
        TPipeOrifice orifice(c.inner, {5, 6, 7, 8});
        TDatDzt placed;
        placed.SetDnIndex(3);
        double excess = c.excess;
        orifice.SizeDatItem(&placed, excess, 0.5, 0, true);
        // With this kv a flow of 0.5 drops about 0.000000025 Pa, so the unsized plate has
        // practically no resistance.
        EXPECT_DOUBLE_EQ(placed.GetR_KvPrim(), 1000000) << c.inner << " " << c.excess;
        EXPECT_TRUE(IsUndefinedReal(placed.GetDirectValue()));
        EXPECT_DOUBLE_EQ(excess, c.excess);
        EXPECT_TRUE(placed.GetPresetText().isEmpty());
        // The check reports a plate that takes nothing.
        TErrorsWriter writer;
        TErrorsWriterScope scope(&writer);
        orifice.CheckDatItem(&placed, true);
        QList<qint32> ids;
        for (int i = 0; i < writer.Count(); ++i)
            ids << writer.Item(i)->MsgId();
        EXPECT_TRUE(ids.contains(395317));
    }
}

TEST(Orifices, PressureDropSearchFallsBackOnTheSmallestBore)
{
    TPipeOrifice orifice(0.02, {5, 6, 7, 8});
    const double row0 = OrificePressureDrop(0.02, 0.5, 0.005);
    EXPECT_NEAR(orifice.PressureDropToTake(3, 0, nullptr, false, 0.5, 1e9), row0, 1e-6);
    const double row2 = OrificePressureDrop(0.02, 0.5, 0.007);
    // Asked for 1 Pa less than the 7 mm bore drops, the search settles on that bore, since 8 mm
    // would take less than asked.
    EXPECT_NEAR(orifice.PressureDropToTake(3, 0, nullptr, false, 0.5, row2 - 1), row2, 1e-6);
    EXPECT_NEAR(orifice.PressureDropAt(3, 0, 0, nullptr, 0, 0.5), row0, 1e-6);
    EXPECT_DOUBLE_EQ(orifice.PressureDropForFlow(3, 0, nullptr, 0.5), 0);
    TPipeOrifice empty(0.02, {});
    EXPECT_TRUE(IsUndefinedReal(empty.PressureDropToTake(3, 0, nullptr, false, 0.5, 10)));
    // A bore as wide as the pipe takes nothing.
    TPipeOrifice wide(0.006, {6});
    EXPECT_DOUBLE_EQ(wide.PressureDropToTake(3, 0, nullptr, false, 0.5, 10), 0);
}

TEST(Orifices, BothFormsRoundTrip)
{
    TPipeOrifice orifice(0.02, {4.5, 6, 8});
    orifice.GetRow(1)->SetCatSymbol(QStringLiteral("BL-6"));
    orifice.Compact();
    EXPECT_EQ(orifice.GetTyp(), 105);
    // Bits 0 to 30 are set although there are three rows, because the rows here are bores and not
    // DNs.
    EXPECT_EQ(orifice.GetDnSet(), 0x7FFFFFFFu);
    const QByteArray bytes = StoredObject(orifice);
    auto read = ReadStoredObject(bytes);
    auto *back = dynamic_cast<TCatDztOrificeItem *>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetDnCount(), 3);
    EXPECT_DOUBLE_EQ(back->GetRow(0)->GetDinsmm(), 4.5);
    EXPECT_EQ(back->GetCatSymbolForDn(1, 0, 0), QStringLiteral("BL-6"));
    EXPECT_EQ(StoredObject(*back), bytes);
    std::unique_ptr<TStreamableObject> copy(orifice.MakeCopy());
    EXPECT_EQ(StoredObject(*copy), bytes);

    const QByteArray old = StoredObject(orifice, true);
    auto old1 = ReadStoredObject(old, true);
    auto *oldBack = dynamic_cast<TCatDztOrificeItem *>(old1.get());
    ASSERT_NE(oldBack, nullptr);
    EXPECT_NEAR(oldBack->GetRow(2)->GetDins(), 0.008, 1e-12);
    // The mask picks bits 0, 1, 2, 5 and 6, which must be set after reading this form; other bits
    // are left open.
    EXPECT_EQ(oldBack->GetOptions2() & 0x67u, 0x67u);
    EXPECT_EQ(StoredObject(*oldBack, true), old);
}
