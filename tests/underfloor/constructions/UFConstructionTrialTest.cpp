/*
 * These tests complete a trial zone from its one driving value, count pipe bends, pick the
 * temperature below and the supply limit, and then run the whole trial on a test construction. The
 * fixture makes a new construction for each test and starts from the input of Design(), which a
 * test varies before passing it to Calc(). Direct() runs the construction calculation on the same
 * item with matching temperatures, so a zone's flux can be compared with an independent call.
 * Direct()'s fixed values and Design() have to change together, or those comparisons lose their
 * meaning.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/numbers/WaterProperties.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/constructions/UFConstructionTrial.h"

#include <cmath>

namespace {

bool Undef(double v) { return IsUndefinedReal(v); }

TEST(UFTrialZoneTest, EachDrivingValueCompletesTheOtherTwo)
{
    // At 100 W/m² and 0.15 m spacing: 10 m² gives 1000 W and 10 / 0.15 = 66.67 m, 1500 W needs 15
    // m² and so 100 m, and 40 m covers 40 · 0.15 = 6 m², which gives 600 W.
    const struct {
        TUFTrialDriving Driving;
        double Qo, F, L;
        double ExpQo, ExpF, ExpL;
    } cases[] = {
        {TUFTrialDriving::Area, UndefReal, 10, UndefReal, 1000, 10, 66.6667},
        {TUFTrialDriving::Output, 1500, UndefReal, UndefReal, 1500, 15, 100},
        {TUFTrialDriving::Length, UndefReal, UndefReal, 40, 600, 6, 40},
    };
    for (const auto &c : cases) {
        TUFTrialZone zone{0.15, c.Qo, c.F, c.L, c.Driving};
        CompleteUFTrialZone(zone, 100);
        EXPECT_NEAR(zone.Qo, c.ExpQo, 1e-3) << int(c.Driving);
        EXPECT_NEAR(zone.F, c.ExpF, 1e-3) << int(c.Driving);
        EXPECT_NEAR(zone.L, c.ExpL, 1e-3) << int(c.Driving);
    }
}

TEST(UFTrialZoneTest, NoPositiveFluxOrDrivingValueClearsTheDerivedValues)
{
    const struct {
        double Q, F;
    } cases[] = {{0, 10}, {-5, 10}, {UndefReal, 10}, {100, 0}, {100, UndefReal}};
    for (const auto &c : cases) {
        // Output and length start filled with 1000 and 50, so finding them undefined proves they
        // were cleared and not merely left unset.
        TUFTrialZone zone{0.15, 1000, c.F, 50, TUFTrialDriving::Area};
        CompleteUFTrialZone(zone, c.Q);
        EXPECT_TRUE(Undef(zone.Qo)) << c.Q << " " << c.F;
        EXPECT_TRUE(Undef(zone.L)) << c.Q << " " << c.F;
        EXPECT_EQ(zone.F, c.F) << "the driving value stays";
    }
}

TEST(UFTrialBendsTest, CoilPeripheralAreaAndConnection)
{
    // The coil adds 2·√F / T, the peripheral zone 2·√Fp / Tp, and the connection half its length
    // plus 2. Halves round to the even number, which is why 2.5 becomes 2 and 3.5 becomes 4. A
    // connection too short for bends loses the constant 2 as well.
    const struct {
        double F, T, Fp, Tp, Lcon;
        qint32 Bends;
    } cases[] = {
        {9, 0.15, UndefReal, 0.1, UndefReal, 40}, // 2·3/0.15
        {9, 0.15, UndefReal, 0.1, 0.005, 40},     // too short for bends
        {9, 0.15, UndefReal, 0.1, 10, 47},        // 5 + 2
        {9, 0.15, 1, 0.1, UndefReal, 60},         // + 2·1/0.1
        {9, 0.15, UndefReal, 0.1, 5, 44},         // 2.5 rounds to 2
        {9, 0.15, UndefReal, 0.1, 7, 46},         // 3.5 rounds to 4
    };
    for (const auto &c : cases)
        EXPECT_EQ(UFTrialBends(c.F, c.T, c.Fp, c.Tp, c.Lcon), c.Bends) << c.F << " " << c.Fp << " " << c.Lcon;
    // Without an area the count is undefined, not 0.
    EXPECT_TRUE(IsUndefinedInt(UFTrialBends(0, 0.15, UndefReal, 0.1, UndefReal)));
}

TEST(UFTrialTemperatureBelowTest, LocationChoosesTheTemperatureBelow)
{
    EXPECT_EQ(UFTrialTemperatureBelow(0, 16, 20, nullptr), 16) << "storey below: as entered";
    EXPECT_EQ(UFTrialTemperatureBelow(1, 16, 20, nullptr), -20) << "outdoor air without climate";
    EXPECT_EQ(UFTrialTemperatureBelow(2, 16, 20, nullptr), 8) << "ground without a value";
}

TEST(UFTrialMaxSupplyTest, WoodenFloorTypesAllowSeventyDegrees)
{
    const struct {
        qint32 Type;
        double Max;
    } cases[] = {{0, 60}, {1, 60}, {2, 60}, {3, 60}, {6, 70}, {7, 70}, {UndefInt, 60}};
    for (const auto &c : cases)
        EXPECT_EQ(UFTrialMaxSupply(c.Type), c.Max) << c.Type;
}

class UFConstructionTrialTest : public ::testing::Test {
protected:
    // A new item for each test keeps one test's changes out of the next.
    void SetUp() override { Item = Floor.NewConstruction(); }
    // The main zone is driven by its area and the border by its output of 200 W, so the totals mix
    // a calculated output with a given one.
    static TUFTrialInput Design()
    {
        TUFTrialInput in;
        in.Ts = 45;
        in.dT = 10;
        in.TiTop = 20;
        in.TiBottom = 20;
        in.Main = {0.15, UndefReal, 10, UndefReal, TUFTrialDriving::Area};
        in.Border = {0.1, 200, UndefReal, UndefReal, TUFTrialDriving::Output};
        return in;
    }
    TUFTrialResult Calc(const TUFTrialInput &in)
    {
        TUFTrialResult r;
        CalcUFConstructionTrial(Item.get(), in, nullptr, r);
        return r;
    }
    // The construction calculation as the trial's zones call it.
    TUFConstructionResult Direct(double t, double tFMax, bool peripheral, double ti = 20)
    {
        TUFConstructionInput in;
        in.Location = 0;
        // Supply temperature and temperature drop repeat Ts and dT of Design().
        in.ThetaV = 45;
        in.Sigma = 10;
        in.ThetaI = ti;
        in.ThetaU = 20;
        in.ThetaFMax = tFMax;
        in.T = t;
        // Comparisons with Calc() hold only while this index names the pipe that Design() leaves
        // as the default.
        in.DnIndex = 0;
        in.PeripheralZone = peripheral;
        TUFConstructionResult r;
        CalcUFConstruction(Item.get(), in, r);
        return r;
    }

    // Declared before Item, so the item is destroyed first and the floor that made it outlives it.
    TUFCoilTestFloor Floor;
    std::unique_ptr<TCatUFRadiatorItem> Item;
};

TEST_F(UFConstructionTrialTest, AreaOfTenSquareMetresGivesLengthAndOutput)
{
    const TUFTrialResult r = Calc(Design());
    ASSERT_GT(r.Main.Q, 0);
    EXPECT_NEAR(r.Main.Zone.L, 66.7, 0.05);
    EXPECT_DOUBLE_EQ(r.Main.Zone.Qo, 10 * r.Main.Q);
    EXPECT_NEAR(r.Main.Q, Direct(0.15, CalcTFloorMax(20), false).Q, 1e-9);
    // The flow carries the total output at the mean water temperature.
    ASSERT_GT(r.Border.Q, 0);
    EXPECT_NEAR(r.Qoc, r.Main.Zone.Qo + 200, 1e-9);
    // 40 °C is the mean of 45 °C supply and 35 °C return, and the 10 is the temperature drop.
    EXPECT_NEAR(r.G, r.Qoc / (10 * WaterSpecificHeat(40)), 1e-12);
    EXPECT_GT(r.dP, 0);
}

TEST_F(UFConstructionTrialTest, PeripheralZoneOffLeavesItOutOfTheTotals)
{
    TUFTrialInput in = Design();
    // The connection adds 4 m to the pipe length and 4 / 2 + 2 = 4 bends.
    in.Lcon = 4;
    const TUFTrialResult on = Calc(in);
    ASSERT_GT(on.Border.Zone.F, 0);
    EXPECT_NEAR(on.Fc, on.Main.Zone.F + on.Border.Zone.F, 1e-9);
    EXPECT_NEAR(on.Lc, on.Main.Zone.L + on.Border.Zone.L + 4, 1e-9);
    EXPECT_EQ(on.Bends, UFTrialBends(10, 0.15, on.Border.Zone.F, 0.1, 4));

    in.BorderZone = false;
    const TUFTrialResult off = Calc(in);
    EXPECT_NEAR(off.Qoc, off.Main.Zone.Qo, 1e-9);
    EXPECT_NEAR(off.Fc, 10, 1e-9);
    EXPECT_NEAR(off.Lc, off.Main.Zone.L + 4, 1e-9);
    // A zone that is switched off counts like an undefined peripheral area, although its input
    // values are still filled in.
    EXPECT_EQ(off.Bends, UFTrialBends(10, 0.15, UndefReal, 0.1, 4));
    EXPECT_LT(off.dP, on.dP);
    EXPECT_TRUE(Undef(off.Border.Q));
}

TEST_F(UFConstructionTrialTest, PeripheralZoneUsesTheProgramsPeripheralLimit)
{
    for (double ti : {20.0, 34.0}) {
        SCOPED_TRACE(ti);
        TUFTrialInput in = Design();
        in.TiTop = ti;
        const TUFTrialResult r = Calc(in);
        const TUFConstructionResult expected = Direct(0.1, CalcTFloorPMax(ti), true, ti);
        // Guards the comparison below: a limit that is zero or negative on both sides would prove
        // nothing.
        ASSERT_GT(expected.QG, 0);
        EXPECT_NEAR(r.Border.Qg, expected.QG, 1e-9);
    }
    // At 20 °C that is 35 °C, not the 33 °C of a fixed limit.
    EXPECT_EQ(CalcTFloorPMax(20), 35);
    // The two limits give different fluxes, so the equality above does tell them apart.
    EXPECT_GT(Direct(0.1, 35, true).QG, Direct(0.1, 33, true).QG);
}

TEST_F(UFConstructionTrialTest, NoPipeOrUnknownDnLeavesEverythingEmpty)
{
    TUFTrialInput in = Design();
    in.Dn = 25;
    const TUFTrialResult unknown = Calc(in);
    EXPECT_TRUE(Undef(unknown.Main.Q));
    EXPECT_TRUE(Undef(unknown.Qoc));
    EXPECT_TRUE(Undef(unknown.dP));

    // The same input with a known diameter gives a flux, so the empty results above come from the
    // diameter alone.
    in.Dn = 20;
    EXPECT_GT(Calc(in).Main.Q, 0);

    TUFTrialResult none;
    CalcUFConstructionTrial(nullptr, Design(), nullptr, none);
    EXPECT_TRUE(Undef(none.Main.Q));
    // Even without a construction the result holds 20 °C below, as in the design input.
    EXPECT_EQ(none.TiBottom, 20);
}

} // namespace
