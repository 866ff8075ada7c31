/*
 * Checks the calculation that turns temperatures, pipe spacing and a construction's layers into
 * fluxes, surface temperatures and limits. The fixture builds a fresh construction of the test
 * floor for each test; most tests take the design input, change a few values and read the outcome
 * through Calc. Expectations are fixed numbers, relations between the outputs, or comparisons of
 * two runs. An output that could not be calculated carries the undefined value instead of zero.
 */
#include "TestSupport.h"
#include "UFCoilTestFloor.h"

#include "lib/numbers/UndefinedValues.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/en1264/EN1264HeatFlux.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>
#include <stdexcept>

namespace {

// Marks an input or an expected output as undefined in the case tables below.
constexpr double U = UndefReal;

bool Undef(double v) { return IsUndefinedReal(v); }

// Covers all nine outputs, because a calculation that gives up must not leave a part of its
// results behind.
void ExpectAllUndefined(const TUFConstructionResult &r)
{
    for (double v : {r.Q, r.Qu, r.Alpha, r.AlphaU, r.ThetaF, r.ThetaD, r.ThetaVLim, r.ThetaFLim, r.QG})
        EXPECT_TRUE(Undef(v)) << v;
}

class UFConstructionCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCoefficients();
        Item = Floor.NewConstruction();
    }
    // 45/35/20 °C over 20 °C below, spacing 0.15 m, 16 × 2.
    static TUFConstructionInput Design()
    {
        // Sigma is the drop, so the return is 45 − 10 = 35 °C. Location, covering kind, covering
        // resistance and the cache switch are not touched here; the tests that need them set them.
        TUFConstructionInput in;
        in.ThetaV = 45;
        in.Sigma = 10;
        in.ThetaI = 20;
        in.ThetaU = 20;
        in.ThetaFMax = 29;
        in.T = 0.15;
        in.DnIndex = 0;
        return in;
    }
    // Uses whatever construction Item holds at the time, so a test may replace Item first and keep
    // calling this.
    TUFConstructionResult Calc(const TUFConstructionInput &in)
    {
        TUFConstructionResult r;
        CalcUFConstruction(Item.get(), in, r);
        return r;
    }

    // Declared ahead of Item, so the construction is destroyed before the floor that made it.
    TUFCoilTestFloor Floor;
    std::unique_ptr<TCatUFRadiatorItem> Item;
};

TEST_F(UFConstructionCalcTest, TypeAScreedFloorGivesTheStandardsFluxAndLimit)
{
    const TUFConstructionResult r = Calc(Design());
    EXPECT_NEAR(r.Q, 65.94, 0.05);
    EXPECT_NEAR(r.QG, 98.62, 0.05);
    // Surface: q = 8.92·(θF − θi)^1.1.
    EXPECT_NEAR(8.92 * std::pow(r.ThetaF - 20, 1.1), r.Q, 1e-9);
    // With q = 65.94 the rule above gives (65.94 / 8.92)^(1/1.1) ≈ 6.16 K over the room, a surface
    // near 26.16 °C and a coefficient near 10.7.
    EXPECT_NEAR(r.Alpha, r.Q / (r.ThetaF - 20), 1e-12);
    EXPECT_DOUBLE_EQ(r.AlphaU, 8.32);
    EXPECT_NEAR(r.ThetaD, 20 + r.Qu / 8.32, 1e-12);
    EXPECT_GT(r.Qu, 0);
    // The flux of 65.94 lies below the limit of 98.62, so the supply that reaches the limit has to
    // be warmer than the 45 °C given.
    EXPECT_GT(r.ThetaVLim, 45);
    EXPECT_FALSE(Undef(r.ThetaFLim));
    // The screed above the pipe without covering: 0.061 − 0.016 m of λ 1.2.
    EXPECT_NEAR(Item->GetSu(), 0.045, 1e-12);
    // The cache is a pure speed-up.
    TUFConstructionInput cached = Design();
    cached.UseCache = true;
    // The two cached calls are compared exactly, so neither filling the cache nor using it may
    // change a digit.
    EXPECT_DOUBLE_EQ(Calc(cached).Q, r.Q);
    EXPECT_DOUBLE_EQ(Calc(cached).QG, r.QG);
}

TEST_F(UFConstructionCalcTest, FailedPreconditionsLeaveEveryOutputUndefined)
{
    struct TCase {
        const char *Name;
        // Gets the construction as well as the input, since some preconditions lie in the
        // construction's system.
        std::function<void(TUFConstructionInput &, TCatUFRadiatorItem &)> Change;
    };
    const TCase cases[] = {
        {"spacing 0.009 m", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.T = 0.009; }},
        {"spacing undefined", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.T = U; }},
        {"supply undefined", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.ThetaV = U; }},
        {"drop undefined", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.Sigma = U; }},
        {"below undefined", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.ThetaU = U; }},
        {"negative location", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.Location = -1; }},
        {"DN row past the pipe's", [](TUFConstructionInput &in, TCatUFRadiatorItem &) { in.DnIndex = 2; }},
        {"no pipe",
         [](TUFConstructionInput &, TCatUFRadiatorItem &item) {
             item.GetUFRadSystem()->SetD_PipesDisplaySymbol(QStringLiteral("KEINROHR"));
         }},
        {"EN type without routine",
         [this](TUFConstructionInput &, TCatUFRadiatorItem &item) {
             Floor.System->SetD_ENRadiatorType(4);
             item.GetUFRadSystem()->SetD_ENRadiatorType(UndefInt);
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A change may alter the construction itself, so each case starts with a new one.
        Item = Floor.NewConstruction();
        TUFConstructionInput in = Design();
        c.Change(in, *Item);
        ExpectAllUndefined(Calc(in));
        // The floor's system is shared by the cases, unlike Item; the type 4 set by the last one
        // must not stay behind.
        Floor.System->SetD_ENRadiatorType(0);
    }
}

TEST_F(UFConstructionCalcTest, LayersWithoutConductivityComputeNothing)
{
    Item = Floor.NewConstruction(0.061, QStringLiteral("UNBEKANNT"));
    ExpectAllUndefined(Calc(Design()));
    // A conducting layer without thickness does not count either.
    Item = Floor.NewConstruction(U);
    ExpectAllUndefined(Calc(Design()));
}

TEST_F(UFConstructionCalcTest, UndefinedMaximumSurfaceTemperatureMeans29Degrees)
{
    TUFConstructionInput in = Design();
    const double at29 = Calc(in).QG;
    // A limit of 33 has to raise QG. This shows that the input counts at all, without which the
    // equality for the undefined value would say nothing.
    in.ThetaFMax = 33;
    const double at33 = Calc(in).QG;
    in.ThetaFMax = U;
    EXPECT_DOUBLE_EQ(Calc(in).QG, at29);
    EXPECT_GT(at33, at29);
}

TEST_F(UFConstructionCalcTest, SurfaceBelowFollowsTheLocation)
{
    struct TCase {
        qint32 Location;
        double AlphaU;
    };
    // An undefined location acts like 0. Location 5 loses just the values of the surface below,
    // while the upper flux is still calculated; a location of −1, in the precondition test, leaves
    // everything undefined.
    for (const TCase &c : {TCase{UndefInt, 8.32}, TCase{0, 8.32}, TCase{1, 25}, TCase{2, 4}, TCase{5, U}}) {
        SCOPED_TRACE(c.Location);
        TUFConstructionInput in = Design();
        // 12 differs from the room's 20, so a mix-up of the two temperatures shows in ThetaD.
        in.ThetaU = 12;
        in.Location = c.Location;
        const TUFConstructionResult r = Calc(in);
        EXPECT_FALSE(Undef(r.Q));
        if (Undef(c.AlphaU)) {
            EXPECT_TRUE(Undef(r.AlphaU));
            EXPECT_TRUE(Undef(r.ThetaD));
        } else {
            EXPECT_DOUBLE_EQ(r.AlphaU, c.AlphaU);
            EXPECT_NEAR(r.ThetaD, 12 + r.Qu / c.AlphaU, 1e-12);
        }
    }
}

TEST_F(UFConstructionCalcTest, CoolingFluxGivesASurfaceBelowTheRoom)
{
    Item->GetUFRadSystem()->SetD_ENRadiatorType(3);
    TUFConstructionInput in = Design();
    in.ThetaV = 16;
    // A negative drop: the water warms from 16 to 19 °C under a room of 26 °C.
    in.Sigma = -3;
    in.ThetaI = 26;
    in.ThetaU = 26;
    const TUFConstructionResult r = Calc(in);
    ASSERT_FALSE(Undef(r.Q));
    EXPECT_LT(r.Q, 0);
    // For cooling the coefficient is the constant 10.8, not the power rule of the heated floor,
    // and the negative flux pulls the surface below the room.
    EXPECT_DOUBLE_EQ(r.Alpha, 10.8);
    EXPECT_NEAR(r.ThetaF, 26 + r.Q / 10.8, 1e-12);
    EXPECT_LT(r.ThetaF, 26);
}

TEST(SupplyTemperatureAtLimitTest, LogMeanDifferenceOfTheLimit)
{
    // Return 35, so 10 / ln((45 − 20) / (35 − 20)) = 10 / ln(25 / 15) ≈ 19.576.
    EXPECT_NEAR(SupplyTemperatureAtLimit(10, 20, 19.576), 45.0, 0.005);
    // The supply found has that logarithmic mean difference with the same drop.
    const double v = SupplyTemperatureAtLimit(7, 22, 15);
    EXPECT_NEAR(7 / std::log((v - 22) / (v - 7 - 22)), 15, 1e-9);
    for (const double dThetaHG : {0.0, 1e-8, U})
        EXPECT_TRUE(Undef(SupplyTemperatureAtLimit(10, 20, dThetaHG))) << dThetaHG;
    EXPECT_TRUE(Undef(SupplyTemperatureAtLimit(600, 20, 1))); // exponent above 500
    EXPECT_TRUE(Undef(SupplyTemperatureAtLimit(0, 20, 5)));   // no drop
}

TEST_F(UFConstructionCalcTest, CoveringKindAndPipeDiameterArePutBackAlsoAfterAnException)
{
    TDatUFRadSystem &system = *Item->GetUFRadSystem();
    // The calculation works on the construction itself, so a value of its own is set here that
    // differs from the 16 mm of the pipe row; overwriting it without restoring it would show.
    Item->SetD_PipeDe(0.018);
    TUFConstructionInput in = Design();
    const double withKind1 = Calc(in).Q;
    in.FloorCovering = 3; // tiles, 0.012 m²K/W
    const double withTiles = Calc(in).Q;
    EXPECT_GT(withTiles, withKind1);
    EXPECT_EQ(system.GetD_FloorCovering(), 1);
    EXPECT_DOUBLE_EQ(Item->GetD_PipeDe(), 0.018);

    // Makes the pipe throw during the calculation, so the old values have to come back on that
    // path too.
    Floor.Pipe->Fail = true;
    EXPECT_THROW(Calc(in), std::runtime_error);
    EXPECT_EQ(system.GetD_FloorCovering(), 1);
    EXPECT_DOUBLE_EQ(Item->GetD_PipeDe(), 0.018);
}

TEST_F(UFConstructionCalcTest, GivenCoveringResistanceReplacesTheDefault)
{
    TUFConstructionInput in = Design();
    // 0.1 is also the resistance of the construction's covering kind 1, so giving it changes
    // nothing, while 0.15 insulates more and lowers the flux.
    in.RLambdaB = 0.1;
    const double same = Calc(in).Q;
    in.RLambdaB = 0.15;
    EXPECT_DOUBLE_EQ(Calc(Design()).Q, same);
    EXPECT_LT(Calc(in).Q, same);
}

} // namespace
