/*
 * Checks flow meters, compensators and pressure regulators, three kinds of device with their own
 * DN rows. Row tests set a few fields and ask for the values derived from them, where a missing
 * input gives an undefined result. Item tests store a device, read it back and look for what
 * loading keeps, drops or corrects. The round-trip tests compare bytes, in the current form and in
 * the 16-bit form.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/placed/DatDzt.h"

namespace {

bool Undef(double v) { return IsUndefinedReal(v); }

std::unique_ptr<TCatDztFMItem> Meter()
{
    auto meter = std::make_unique<TCatDztFMItem>();
    meter->SetSymbol(QStringLiteral("WZ-1"));
    meter->SetcoRegQ(false);
    // Row i holds i + 1 times the base values, so Qn is 1.5, 3.0 and 4.5, and a result can be
    // traced to its row.
    for (int i = 0; i < 3; ++i) {
        auto *row = static_cast<TDztFMDNItem *>(meter->InsertDnRow(i));
        row->SetKv(2.5 * (i + 1));
        row->SetQn(1.5 * (i + 1));
        row->SetQt(0.8 * (i + 1));
        row->SetD_Qmin(0.03 * (i + 1));
        row->SetCatSymbol(QStringLiteral("WZ-%1").arg(i));
        row->SetItemPrice(100 + i);
    }
    meter->Compact();
    return meter;
}

} // namespace

TEST(FlowMeters, MeterFlowsFollowTheirNeighbours)
{
    struct Case {
        double q1, q2, q3, q4;
        double w1, w2, w3, w4;
    };
    const double u = UndefReal;
    // Q1 and Q2 stand in for each other by the factor 1.6, Q3 and Q4 by 1.25: Q1 = 1.0 gives Q2 =
    // 1.6, and Q4 = 5.0 gives Q3 = 4.0. Nothing passes between the two pairs. Entered values win
    // even if they break the ratio, as 0.5 and 2.0 do.
    const Case cases[] = {
        {u, 1.6, u, u, 1.0, 1.6, u, u},
        {1.0, u, u, 5.0, 1.0, 1.6, 4.0, 5.0},
        {u, u, 2.0, u, u, u, 2.0, 2.5},
        {u, u, u, u, u, u, u, u},
        {0.5, 2.0, 3.0, 3.0, 0.5, 2.0, 3.0, 3.0},
    };
    for (const Case &c : cases) {
        TDztFMDNItem row;
        row.SetD_Q1(c.q1);
        row.SetD_Q2(c.q2);
        row.SetD_Q3(c.q3);
        row.SetD_Q4(c.q4);
        const double got[] = {row.GetQ1(), row.GetQ2(), row.GetQ3(), row.GetQ4()};
        const double want[] = {c.w1, c.w2, c.w3, c.w4};
        // Undefined results are tested with the predicate, as a tolerance says nothing about a
        // missing value.
        for (int i = 0; i < 4; ++i) {
            if (Undef(want[i]))
                EXPECT_TRUE(Undef(got[i])) << i;
            else
                EXPECT_NEAR(got[i], want[i], 1e-12) << i;
        }
    }
}

TEST(FlowMeters, PressureDropsAreUndefinedWithoutAUsableKv)
{
    TDztFMDNItem row;
    row.SetQn(2);
    row.SetD_Q3(4);
    // A kv of 0 would mean a division by zero, so it is treated like a missing one.
    row.SetKv(0);
    EXPECT_TRUE(Undef(row.GetdPQn()));
    EXPECT_TRUE(Undef(row.GetdPQ3()));
    row.SetKv(UndefReal);
    EXPECT_TRUE(Undef(row.GetdPQn()));
    row.SetKv(4);
    // (2 / 4)^2 = 0.25 bar, and for Q3 = 4 it is (4 / 4)^2 = 1 bar.
    EXPECT_DOUBLE_EQ(row.GetdPQn(), 25000);
    EXPECT_DOUBLE_EQ(row.GetdPQ3(), 100000);
    EXPECT_DOUBLE_EQ(row.GetC_Qmax(), 2);
}

TEST(FlowMeters, EnteredMeterFlowsAreNotStored)
{
    auto meter = Meter();
    auto *row = static_cast<TDztFMDNItem *>(meter->GetDnItem(1));
    // Q1 and Q4 are working values: they are undefined after reading, while Qn and Qt of the same
    // row come back.
    row->SetD_Q1(0.2);
    row->SetD_Q4(7);
    auto read = ReadStoredObject(StoredObject(*meter));
    auto *back = dynamic_cast<TCatDztFMItem *>(read.get());
    ASSERT_NE(back, nullptr);
    const auto *readRow = static_cast<TDztFMDNItem *>(back->GetDnItem(1));
    EXPECT_TRUE(Undef(readRow->GetD_Q1()));
    EXPECT_TRUE(Undef(readRow->GetD_Q4()));
    EXPECT_DOUBLE_EQ(readRow->GetQn(), 3.0);
    EXPECT_DOUBLE_EQ(readRow->GetQt(), 1.6);
    EXPECT_TRUE(back->GetcoFlowmeter());
}

TEST(FlowMeters, HotWaterMeterServesCirculationPipesAfterLoading)
{
    auto meter = Meter();
    meter->SetcoWaterSupplyHW(true);
    // Switched off on purpose. After loading it is on again, because a hot water meter also serves
    // circulation pipes.
    meter->SetcoWaterSupplyCyr(false);
    auto read = ReadStoredObject(StoredObject(*meter));
    EXPECT_TRUE(static_cast<TCatDztFMItem *>(read.get())->GetcoWaterSupplyCyr());
}

TEST(FlowMeters, SizingLeavesTheNominalFlowOnThePlacedMeter)
{
    auto meter = Meter();
    TDatDzt placed;
    placed.SetDnIndex(2);
    double excess = 0;
    meter->SizeDatItem(&placed, excess, 1.0, 0, false);
    // For a meter this field holds the nominal flow of the chosen row, here 1.5 * 3, and not a
    // deviation.
    EXPECT_DOUBLE_EQ(placed.GetXpDeviation(), 4.5);
}

TEST(FlowMeters, SixteenBitFormKeepsFlowsAndKv)
{
    auto meter = Meter();
    const QByteArray first = StoredObject(*meter, true);
    auto read = ReadStoredObject(first, true);
    auto *back = dynamic_cast<TCatDztFMItem *>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetDnCount(), 3);
    const auto *row = static_cast<TDztFMDNItem *>(back->GetDnItem(1));
    EXPECT_NEAR(row->GetQn(), 3.0, 1e-9);
    // Meter() sets no Qmax. After the 16-bit trip it is there as twice the Qn of 3.0.
    EXPECT_NEAR(row->GetD_Qmax(), 6.0, 1e-9);
    EXPECT_NEAR(row->GetD_Qmin(), 0.06, 1e-9);
    EXPECT_NEAR(row->GetKv(), 5.0, 1e-9);
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("WZ-1"));
    EXPECT_FALSE(back->GetcoRegQ());
    EXPECT_EQ(StoredObject(*back, true), first);
}

TEST(Compensators, TypeIsAlways184AndElongationAddsUp)
{
    TCatDztCompensatorItem item;
    item.SetSymbol(QStringLiteral("KOMP"));
    auto *row = static_cast<TDztCompensatorDNItem *>(item.InsertDnRow(0));
    row->SetKv(12);
    row->SetdLplus(0.03);
    // One direction alone is enough, and the missing one adds nothing. With neither entered, the
    // sum is undefined instead of 0.
    EXPECT_DOUBLE_EQ(row->GetdL(), 0.03);
    row->SetdLminus(0.01);
    EXPECT_DOUBLE_EQ(row->GetdL(), 0.04);
    EXPECT_TRUE(Undef(TDztCompensatorDNItem().GetdL()));
    item.Compact();
    // A foreign type is set just before storing, and the object read back has 184 all the same.
    item.SetTyp(17);
    auto read = ReadStoredObject(StoredObject(item));
    auto *back = dynamic_cast<TCatDztCompensatorItem *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTyp(), 184);
    EXPECT_DOUBLE_EQ(back->GetKv(0), 12);
}

TEST(Compensators, SixteenBitRowsCarryPressureInKilopascals)
{
    TCatDztCompensatorItem item;
    item.SetSymbol(QStringLiteral("KOMP"));
    auto *row = static_cast<TDztCompensatorDNItem *>(item.InsertDnRow(0));
    row->SetKv(12);
    row->SetdLplus(0.025);
    row->SetdLminus(0.01);
    row->SetD_dPmax(16000);
    row->SetCatSymbol(QStringLiteral("K-50"));
    item.Compact();
    const QByteArray first = StoredObject(item, true);
    auto read = ReadStoredObject(first, true);
    const auto *back = static_cast<TDztCompensatorDNItem *>(static_cast<TCatDztCompensatorItem *>(read.get())->GetDnItem(0));
    // The limit comes back in Pa, as it was entered.
    EXPECT_NEAR(back->GetD_dPmax(), 16000, 1e-6);
    EXPECT_NEAR(back->GetdLplus(), 0.025, 1e-12);
    EXPECT_EQ(back->GetCatSymbol(), QStringLiteral("K-50"));
    // Equal bytes on the second write show that converting the pressure back and forth does not
    // drift.
    EXPECT_EQ(StoredObject(*read, true), first);
}

TEST(PressureRegulators, MaximumFlowIsTheResidentialOne)
{
    TCatDztPRegItem item;
    item.SetSymbol(QStringLiteral("RD"));
    for (int i = 0; i < 3; ++i) {
        auto *row = static_cast<TDztPRegDNItem *>(item.InsertDnRow(i));
        row->SetKv(1 + i);
        // The two flows differ by a factor of five, so taking the industrial one by mistake would
        // show at once: row 1 has 4 and 20.
        row->SetQmaxHouse(2.0 * (i + 1));
        row->SetQmaxIndustry(10.0 * (i + 1));
        row->SetPoutmin(100000);
    }
    item.GetPRegRow(2)->SetRemoved(true);
    item.Compact();
    EXPECT_DOUBLE_EQ(item.GetQmax(1, nullptr), 4.0);
    EXPECT_DOUBLE_EQ(item.GetPRegValue1(1), 100000);
    // No second pressure was entered, so it stays undefined.
    EXPECT_TRUE(Undef(item.GetPRegValue2(1)));
    // Row 2 is marked as removed but still counts, since removed rows are left out only when the
    // option asks for it. With NoSelRemoved in force the largest flow falls from 6 to 4.
    EXPECT_DOUBLE_EQ(item.GetMaxRatedFlow(), 6.0);
    TValveCatalogueOptions options;
    options.NoSelRemoved = true;
    const TValveCatalogueOptionsScope scope(options);
    EXPECT_DOUBLE_EQ(item.GetMaxRatedFlow(), 4.0);
    // An item without rows has no rated flow, which is undefined and not 0.
    EXPECT_TRUE(Undef(TCatDztPRegItem().GetMaxRatedFlow()));
}

TEST(DeviceKinds, CurrentFormRoundTripsByteForByte)
{
    auto meter = Meter();
    TCatDztCompensatorItem compensator;
    compensator.SetSymbol(QStringLiteral("KOMP"));
    auto *crow = static_cast<TDztCompensatorDNItem *>(compensator.InsertDnRow(0));
    crow->SetKv(3);
    crow->SetdLplus(0.02);
    compensator.Compact();
    TCatDztPRegItem regulator;
    regulator.SetSymbol(QStringLiteral("RD"));
    auto *prow = static_cast<TDztPRegDNItem *>(regulator.InsertDnRow(0));
    prow->SetKv(2);
    prow->SetQmaxHouse(3);
    prow->SetCurrentQmax(3);
    prow->SetPoutmax(300000);
    regulator.Compact();
    // The list holds plain pointers to objects owned above. Each is paired with the class code
    // expected in its bytes.
    const std::pair<TStreamableObject *, quint32> items[] = {{meter.get(), 319}, {&compensator, 435}, {&regulator, 371}};
    for (const auto &[item, code] : items) {
        ExpectStoredAsClass(*item, code);
    }
}
