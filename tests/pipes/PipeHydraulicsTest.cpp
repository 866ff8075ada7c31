#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeHydraulics.h"
#include "lib/numbers/WaterProperties.h"
#include "PipeTestItems.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(PipeFrictionTest, RangesMeetAtTheirBounds)
{
    EXPECT_NEAR(DarcyFrictionFactor(2300, 0.001), 0.0278261, 1e-7);
    EXPECT_DOUBLE_EQ(DarcyFrictionFactor(2300, 0.001), 64.0 / 2300);
    // At 4000 the blend gives the Colebrook value its whole weight.
    EXPECT_DOUBLE_EQ(DarcyFrictionFactor(4000, 0.001), ColebrookFrictionFactor(4000, 0.001));
    EXPECT_EQ(DarcyFrictionFactor(4000.0001, 0.001), ColebrookFrictionFactor(4000.0001, 0.001));
    // Inside the band: the cubic moved a quarter of the way (weight (850/1700)^2) towards Colebrook.
    const double b = TransitionFrictionPolynomial(3150);
    EXPECT_DOUBLE_EQ(DarcyFrictionFactor(3150, 0), b + (ColebrookFrictionFactor(3150, 0) - b) * 0.25);
    EXPECT_NEAR(TransitionFrictionPolynomial(2300), 0.02787, 5e-5);
    EXPECT_NEAR(TransitionFrictionPolynomial(4000), 0.03989, 5e-5);
    EXPECT_EQ(DarcyFrictionFactor(0, 0.001), 0);
}

TEST(PipeFrictionTest, ColebrookConvergesInAFewSteps)
{
    int steps = 0;
    EXPECT_NEAR(ColebrookFrictionFactor(4000, 0, &steps), 0.039908, 5e-6);
    EXPECT_EQ(steps, 3);
    // A rough pipe at high Re: the fully rough limit 1/sqrt(l) = -2 log10(r / 3.72) is approached.
    const double rough = ColebrookFrictionFactor(1e8, 0.01, &steps);
    EXPECT_NEAR(rough, std::pow(-2 * std::log10(0.01 / 3.72), -2), 1e-4);
    EXPECT_LT(steps, KColebrookMaxIterations);
}

// Inputs that never settle (a non-number never passes the stop test) answer undefined at once.
TEST(PipeFrictionTest, InputsWithoutAnAnswerGiveUndefinedInsteadOfLoopingForever)
{
    struct Case {
        double re, r;
    };
    const Case cases[] = {{NaN, 0}, {Inf, 0}, {0, 0}, {-4000, 0}, {4000, -0.001}, {4000, NaN},
                          {4000, Inf}, {4000, UndefReal}, {-Inf, 0.001}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.re << " " << c.r);
        EXPECT_EQ(ColebrookFrictionFactor(c.re, c.r), UndefReal);
    }
    EXPECT_EQ(DarcyFrictionFactor(NaN, 0), UndefReal);
    EXPECT_EQ(DarcyFrictionFactor(-1, 0), UndefReal);
    EXPECT_EQ(DarcyFrictionFactor(5000, -0.01), UndefReal);
}

TEST(PipeKvTest, ZetaAndKvConvertAtTheBore)
{
    const double d = 0.02;
    EXPECT_EQ(ZetaToKvAt(d, 0), 1e6);
    EXPECT_EQ(KvToZetaAt(d, 1e6), 0);
    EXPECT_NEAR(ZetaToKvAt(d, 4), 39985.94644 * d * d / 2, 1e-9);
    EXPECT_NEAR(KvToZetaAt(d, ZetaToKvAt(d, 2.5)), 2.5, 1e-6);
    for (double bad : {UndefReal, 0.0, -0.01, NaN}) {
        EXPECT_EQ(ZetaToKvAt(bad, 1), UndefReal);
        EXPECT_EQ(KvToZetaAt(bad, 1), UndefReal);
    }
    for (double bad : {UndefReal, -1.0, NaN})
        EXPECT_EQ(ZetaToKvAt(d, bad), UndefReal);
    for (double bad : {UndefReal, 0.0, -2.0, NaN})
        EXPECT_EQ(KvToZetaAt(d, bad), UndefReal);
}

// The change of section is taken on the area ratio: at a diameter ratio of 0.5 the Borda-Carnot
// loss is (1 - 0.25)^2 = 0.5625, not (1 - 0.5)^2 = 0.25.
TEST(PipeKvTest, SuddenChangesOfSectionUseTheAreaRatio)
{
    EXPECT_DOUBLE_EQ(ExpansionZeta(0.5), 0.5625);
    EXPECT_DOUBLE_EQ(ContractionZeta(0.5), 0.34 * 0.75);
    EXPECT_EQ(ContractionZeta(1.2), 0);
    EXPECT_EQ(ExpansionZeta(1), 0);
    EXPECT_EQ(ExpansionZeta(UndefReal), UndefReal);
    EXPECT_EQ(ContractionZeta(NaN), UndefReal);

    auto pipe = MakePipe(2, {{16, 0.016, 0.012}});
    EXPECT_DOUBLE_EQ(pipe->ExpansionKv(0, 0.5), ZetaToKvAt(0.012, 0.5625));
    EXPECT_DOUBLE_EQ(pipe->ContractionKv(0, 0.5), ZetaToKvAt(0.012, 0.255));
    EXPECT_EQ(pipe->ExpansionKv(0, 1), 1e6);
    EXPECT_EQ(pipe->ContractionKv(1, 0.5), UndefReal);
}

TEST(PipeKvTest, TheKvLawOfTheLocalPart)
{
    // 1e-4 m3/s through kv 1e6: (0.36 / 1e6)^2 bar = 1.296e-8 Pa.
    EXPECT_NEAR(KvPressureDrop(1e-4, 1e6), 1.296e-8, 1e-20);
    EXPECT_NEAR(KvPressureDrop(1.0 / 3600, 1), 1e5, 1e-6);
    EXPECT_EQ(KvPressureDrop(0, 0), 0);
    EXPECT_EQ(KvPressureDrop(1e-4, 0), UndefReal);
    EXPECT_EQ(KvPressureDrop(1e-4, -3), UndefReal);
}

class PipeRowHydraulicsTest : public ::testing::Test {
protected:
    std::unique_ptr<TCatPipeItem> Pipe = MakePipe(1, {{15, 0.0213, 0.0160}, {20, 0.0269, 0.0216}});
};

TEST_F(PipeRowHydraulicsTest, ZeroFlowGivesZeroWhateverTheRest)
{
    for (int row : {0, 1, 7, 255}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Pipe->FlowVelocity(row, 0, 0.5), 0);
        EXPECT_EQ(Pipe->DynamicPressure(row, 0, UndefReal, 0), 0);
        EXPECT_EQ(Pipe->UnitPressureLoss(row, 0, 70, -1, 0), 0);
        EXPECT_EQ(Pipe->CalcPressureDrop(row, 0, 70, 10, 0, 0, 0), 0);
    }
}

TEST_F(PipeRowHydraulicsTest, DarcyWeisbachWithTheConnectionSurcharge)
{
    const double q = 0.0002, t = 70, k = 0.0002, g = 0.0005;
    const double bore = 0.0160 - 2 * g;
    const double v = 4 * q / (M_PI * bore * bore);
    EXPECT_DOUBLE_EQ(Pipe->FlowVelocity(0, q, g), v);
    const double rho = WaterDensity(t);
    EXPECT_DOUBLE_EQ(Pipe->DynamicPressure(0, q, t, g), v * v * rho / 2);
    // Re from the full bore; the friction factor from k over the full bore.
    const double re = v * 0.0160 / WaterKinematicViscosity(t);
    EXPECT_DOUBLE_EQ(Pipe->FrictionFactor(0, v, t, k), DarcyFrictionFactor(re, k / 0.0160));
    Pipe->SetBetaConn(1.1);
    const double r = DarcyFrictionFactor(re, k / 0.0160) * 1.1 / bore * rho * v * v / 2;
    EXPECT_NEAR(Pipe->UnitPressureLoss(0, q, t, k, g), r, r * 1e-12);
    EXPECT_NEAR(Pipe->CalcPressureDrop(0, q, t, 12, 2.5, k, g), 12 * r + KvPressureDrop(q, 2.5), r * 1e-10);
    // No length: the local part alone.
    EXPECT_NEAR(Pipe->CalcPressureDrop(0, 1e-4, t, 0, 1e6, k, g), 1.296e-8, 1e-20);
    EXPECT_NEAR(Pipe->CalcPressureDrop(0, 1e-4, t, -3, 1e6, k, g), 1.296e-8, 1e-20);
}

// Invalid inputs of a run's pressure drop give the undefined real, never the local part alone.
TEST_F(PipeRowHydraulicsTest, InvalidRunInputsGiveAnUndefinedPressureDrop)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const struct {
        double Flow, Length, Kv, K;
    } cases[] = {
        {1e-4, inf, 1e6, 0.0002}, {1e-4, -inf, 1e6, 0.0002}, {1e-4, nan, 1e6, 0.0002},
        {1e-4, inf, 2.5, 0.0002}, {1e-3, 1e308, 2.5, 0.0002},
        {nan, 5, 1e6, 0.0002},    {inf, 5, 1e6, 0.0002},     {-1e-4, 5, 1e6, 0.0002},
        {1e-4, 5, 0, 0.0002},     {1e-4, 5, -2, 0.0002},     {1e-4, 5, nan, 0.0002},
        {1e-3, 5, 1e6, -0.001},   {1e-3, 5, 1e6, nan},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Flow << " " << c.Length << " " << c.Kv << " " << c.K);
        EXPECT_EQ(Pipe->CalcPressureDrop(0, c.Flow, 70, c.Length, c.Kv, c.K, 0), UndefReal);
    }
}

// Bores and roughness that made the iteration run on non-numbers now answer undefined, and so does
// everything built on them.
TEST_F(PipeRowHydraulicsTest, UndefinedBoresAndRoughnessGiveUndefinedResults)
{
    auto bad = MakePipe(1, {{15, 0.0213, 0}, {20, 0.0269, UndefReal}, {25, 0.0337, 0.0272}});
    for (int row : {0, 1, 5}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(bad->FrictionFactor(row, 1, 70, 0), UndefReal);
        EXPECT_EQ(bad->FlowVelocity(row, 1e-4, 0), UndefReal);
        EXPECT_EQ(bad->UnitPressureLoss(row, 1e-4, 70, 0, 0), UndefReal);
        EXPECT_EQ(bad->CalcPressureDrop(row, 1e-4, 70, 5, 1e6, 0, 0), UndefReal);
    }
    // Negative roughness in turbulent flow; a deposit that closes the bore; an undefined temperature.
    EXPECT_EQ(bad->UnitPressureLoss(2, 1e-3, 70, -0.001, 0), UndefReal);
    EXPECT_EQ(bad->FlowVelocity(2, 1e-3, 0.0136), UndefReal);
    EXPECT_EQ(bad->UnitPressureLoss(2, 1e-3, UndefReal, 0, 0), UndefReal);
    EXPECT_EQ(bad->CalcPressureDrop(2, 1e-3, 70, 5, 0, 0, 0), UndefReal);
    bad->SetBetaConn(UndefReal);
    EXPECT_EQ(bad->UnitPressureLoss(2, 1e-3, 70, 0, 0), UndefReal);
}

TEST_F(PipeRowHydraulicsTest, VolumeAndMassOfARun)
{
    EXPECT_DOUBLE_EQ(Pipe->WaterVolume(1, 10), M_PI * 0.0216 * 0.0216 / 4 * 10);
    EXPECT_DOUBLE_EQ(Pipe->PipeMass(1, 10), M_PI * (0.0269 * 0.0269 - 0.0216 * 0.0216) / 4 * 10 * 940);
    EXPECT_EQ(Pipe->PipeMass(1, -10), UndefReal);
    EXPECT_EQ(Pipe->WaterVolume(2, 10), UndefReal);
    Pipe->SetRo(UndefInt);
    EXPECT_EQ(Pipe->PipeMass(1, 10), UndefReal);
}

class PipeHeatOutputTest : public PipeRowHydraulicsTest {
protected:
    void SetUp() override
    {
        Pipe->SetC1V(9.0);
        Pipe->SetC2V(0.8);
        Pipe->SetMV(0.25);
        Pipe->SetC1H(11.0);
        Pipe->SetC2H(0.75);
        Pipe->SetMH(0.3);
    }
    // The closed form for one orientation.
    static double Heat(double c1, double c2, double m, double dout, double tw, double ta, double g, double l)
    {
        const double cp = 4186;
        const double a = 1 + c1 * m * std::pow(dout, c2) * l * std::pow(std::fabs(tw - ta), m) / (cp * g);
        return g * cp * (tw - ta) * (1 - std::pow(a, -1 / m));
    }
};

TEST_F(PipeHeatOutputTest, ShareOfTheVerticalPartAndInsulation)
{
    const double qv = Heat(9, 0.8, 0.25, 0.0213, 70, 20, 0.05, 8);
    const double qh = Heat(11, 0.75, 0.3, 0.0213, 70, 20, 0.05, 8);
    EXPECT_NEAR(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 0, 0), qh, qh * 1e-12);
    EXPECT_NEAR(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 2, 0), 0.25 * qv + 0.75 * qh, qh * 1e-12);
    EXPECT_NEAR(Pipe->HeatOutput(0, 70, 20, 0.05, 8, -2, 0), 0.25 * qv + 0.75 * qh, qh * 1e-12);
    // A vertical length beyond the run, or negative beyond it, makes all of it vertical.
    for (double lv : {8.0, 20.0, -8.0, -30.0})
        EXPECT_NEAR(Pipe->HeatOutput(0, 70, 20, 0.05, 8, lv, 0), qv, qv * 1e-12) << lv;
    EXPECT_NEAR(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 0, 40), 0.6 * qh, qh * 1e-12);
    EXPECT_EQ(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 3, 100), 0);
    // Water colder than the air takes heat up.
    EXPECT_LT(Pipe->HeatOutput(0, 10, 20, 0.05, 8, 0, 0), 0);
}

TEST_F(PipeHeatOutputTest, NoFlowNoLengthOrNoRowGivesNothing)
{
    EXPECT_EQ(Pipe->HeatOutput(0, 70, 20, 0, 8, 0, 0), 0);
    EXPECT_EQ(Pipe->HeatOutput(0, 70, 20, 0.05, 0, 0, 0), 0);
    EXPECT_EQ(Pipe->HeatOutput(255, 70, 20, 0.05, 8, 0, 0), 0);
}

// An exponent of 0 divided by zero before; it is the limit of small exponents, an emission linear
// in the temperature difference.
TEST_F(PipeHeatOutputTest, ExponentZeroIsTheLimitOfSmallExponents)
{
    Pipe->SetMH(0);
    const double g = 0.05, cp = 4186, l = 8;
    const double expected = g * cp * 50 * (1 - std::exp(-11 * std::pow(0.0213, 0.75) * l / (cp * g)));
    const double q = Pipe->HeatOutput(0, 70, 20, g, l, 0, 0);
    EXPECT_NEAR(q, expected, expected * 1e-12);
    EXPECT_GT(q, 0);
    Pipe->SetMH(1e-7);
    EXPECT_NEAR(Pipe->HeatOutput(0, 70, 20, g, l, 0, 0), expected, expected * 1e-5);
}

TEST_F(PipeHeatOutputTest, UndefinedCoefficientsOfTheOrientationUsedGiveUndefined)
{
    Pipe->SetMH(UndefReal);
    EXPECT_EQ(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 0, 0), UndefReal);
    EXPECT_EQ(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 4, 0), UndefReal);
    // A run that is all vertical does not need the horizontal coefficients.
    EXPECT_GT(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 8, 0), 0);
    Pipe->SetMH(0.3);
    Pipe->SetC1V(UndefReal);
    EXPECT_EQ(Pipe->HeatOutput(0, 70, 20, 0.05, 8, 8, 0), UndefReal);
    EXPECT_EQ(Pipe->HeatOutput(0, UndefReal, 20, 0.05, 8, 0, 0), UndefReal);
    auto noDout = MakePipe(1, {{15, UndefReal, 0.016}});
    noDout->SetC1H(11);
    noDout->SetC2H(0.75);
    noDout->SetMH(0.3);
    EXPECT_EQ(noDout->HeatOutput(0, 70, 20, 0.05, 8, 0, 0), UndefReal);
}

class PipeSelectDnTest : public ::testing::Test {
protected:
    std::unique_ptr<TCatPipeItem> Pipe =
        MakePipe(2, {{16, 0.016, 0.012}, {20, 0.020, 0.016}, {25, 0.025, 0.020}, {32, 0.032, 0.026}});
    TFakePipeTypeLimits Type;
    const double Q = 0.0002, T = 60;
    double R(int row) const { return Pipe->UnitPressureLoss(row, Q, T, Type.K, Type.GK); }
};

TEST_F(PipeSelectDnTest, TheFirstRowWithinBothLimits)
{
    ASSERT_GT(R(0), R(1));
    ASSERT_GT(R(1), R(2));
    Type.Rmax = R(2) + 1;
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 0), 2);
    // Equality passes.
    Type.Rmax = R(1);
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 0), 1);
    Type.Wmax = Pipe->FlowVelocity(2, Q, 0);
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 0), 2);
    Type.Wmax = 10;
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 3), 3);
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0b1010, Q, T, 0), 1);
    Type.Disabled = {1};
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 0), 2);
}

TEST_F(PipeSelectDnTest, FallBacks)
{
    // Nothing passes: the largest allowed enabled row, even below the minimum index.
    Type.Rmax = 0.001;
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0b0011, Q, T, 0), 1);
    Type.Rmax = 1e9;
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0b0011, Q, T, 3), 1);
    // A mask without an enabled row: chosen over all enabled rows as if there were no mask.
    Type.Rmax = R(2);
    Type.Disabled = {3};
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0b1000, Q, T, 0), 2);
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0, Q, T, 0), 2);
    // No enabled row, no rows.
    Type.Disabled = {0, 1, 2, 3};
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 0), 255);
    auto empty = MakePipe(2, {});
    EXPECT_EQ(empty->SelectDnForFlow(Type, -1, Q, T, 0), 255);
}

// A row whose loss cannot be computed never counts as within the limit.
TEST_F(PipeSelectDnTest, UndefinedLossesDoNotPass)
{
    Pipe->SetBetaConn(UndefReal);
    Type.Rmax = 1e9;
    EXPECT_EQ(Pipe->SelectDnForFlow(Type, 0xF, Q, T, 0), 3);
}

} // namespace
