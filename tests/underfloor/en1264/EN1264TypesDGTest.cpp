/*
 * Checks the heat flux and limit curve functions for the type D floor and the plate floor against
 * values worked out by hand in the tests. TypeD and Plate build a valid floor, and each test
 * varies one or two inputs from there. The coefficient functions supply kh or the plate
 * coefficients, from which the expected fluxes are then formed. Results come back through
 * reference parameters beside a return code, so the tests look at both. Messages are counted
 * through a writer that the fixture puts in place.
 */
#include "EN1264TestFloors.h"
#include "TestSupport.h"

#include "records/values/ErrorsWriter.h"
#include "underfloor/en1264/EN1264TypesDG.h"

#include <cmath>

namespace {

// Starts from the shared screed floor and fixes only the covering resistance and the 30 mm screed,
// so the expected values below depend on these two and on what ScreedFloor(0.1) sets.
TEN1264Floor TypeD(double rLambdaB)
{
    TEN1264Floor f = ScreedFloor(0.1);
    f.RLambdaB = rLambdaB;
    f.Su = 0.03;
    return f;
}

// A 16 × 2 pipe in a 17 × 17 mm groove under a 0.5 mm aluminium plate that covers the cell.
TEN1264PlateFloor Plate(double plateWidth = 0.125)
{
    TEN1264PlateFloor f;
    f.T = 0.125;
    f.D = 0.016;
    f.SR = 0.002;
    f.LambdaR = 0.35;
    // The gap is what the plate leaves free of the 125 mm cell: 0 by default, 5 mm for a 0.12
    // plate, and negative (-75 mm) for a 0.2 plate.
    f.Gap = f.T - plateWidth;
    f.SWL = 0.0005;
    f.LambdaWL = 200;
    f.Rx = 0.025 + 0.1;  // dry screed and covering
    f.Rb = 1.25 + 0.17;
    f.GrooveWidth = 0.017;
    f.GrooveDepth = 0.017;
    f.LambdaIns = 0.035;
    return f;
}

// Scope is given the address of Writer, so Writer has to be declared first; the reverse order of
// destruction then ends the scope while the writer still exists.
class EN1264TypesDGTest : public ::testing::Test {
protected:
    TErrorsWriter Writer;
    TErrorsWriterScope Scope{&Writer};
};

} // namespace

TEST_F(EN1264TypesDGTest, TypeDCoefficientAndHeatFlux)
{
    // The denominator is 0.025 + 0.0926 = 0.1176, so aB is about 1.170 and kh without covering is
    // 6.5 * 1.06 * 1.170 = 8.06.
    const double aB = 0.1375925925925926 / (0.03 / 1.2 + 1 / 10.8);
    double kh = 0;
    ASSERT_EQ(EquivalentCoefficientTypeD(kh, TypeD(0)), EN1264Ok);
    EXPECT_DOUBLE_EQ(kh, 6.5 * 1.06 * aB);
    // This call overwrites kh with the value for a covering of 0.1, 8.06 / (1 + 0.806) = 4.46, and
    // the flux check further down relies on that value.
    ASSERT_EQ(EquivalentCoefficientTypeD(kh, TypeD(0.1)), EN1264Ok);
    EXPECT_DOUBLE_EQ(kh, 6.5 * 1.06 * aB / (1 + 6.5 * aB * 1.06 * 0.1));

    double q = 0, qu = 0;
    ASSERT_EQ(CalcFloorHeatFluxTypeD(q, qu, 45, 35, 20, 8, TypeD(0.1)), EN1264Ok);
    // The driving difference is the logarithmic mean over the 20 °C room: 10 / ln(25 / 15) = 19.58
    // K, which gives q of about 87.4.
    EXPECT_NEAR(q, kh * 10 / std::log(25.0 / 15.0), 1e-9);
    // The 12 is the 20 °C room above less the 8 °C below, so the flux down depends on the flux up:
    // (0.2176 * 87.4 + 12) / 1.5 is about 20.7.
    EXPECT_NEAR(qu, ((1 / 10.8 + 0.1 + 0.025) * q + 12) / 1.5, 1e-9);
    // With the return at room temperature the logarithm would divide by zero. The function answers
    // with a message code and sets q to undefined instead of leaving the old flux in it.
    EXPECT_EQ(CalcFloorHeatFluxTypeD(q, qu, 45, 20, 20, 8, TypeD(0.1)), MsgReturnAtRoomTemperature);
    EXPECT_EQ(q, UndefReal);
}

TEST_F(EN1264TypesDGTest, TypeDLimitCurve)
{
    double qG = 0, dTheta = 0, kh = 0;
    EquivalentCoefficientTypeD(kh, TypeD(0.1));
    ASSERT_EQ(CalcLimitCurveTypeD(qG, dTheta, TypeD(0.1), 29, 20), EN1264Ok);
    EXPECT_DOUBLE_EQ(qG, 100);
    EXPECT_DOUBLE_EQ(dTheta, 100 / kh);
    // The curve scales with the surface excess to the power 1.1: 9 K gives exactly 100, and 15 K
    // gives 100 * (15 / 9)^1.1, about 175.4.
    ASSERT_EQ(CalcLimitCurveTypeD(qG, dTheta, TypeD(0.1), 35, 20), EN1264Ok);
    EXPECT_DOUBLE_EQ(qG, 100 * std::pow(15.0 / 9, 1.1));
    // An undefined maximum is no error: the code stays Ok and only the limit itself is undefined.
    EXPECT_EQ(CalcLimitCurveTypeD(qG, dTheta, TypeD(0.1), UndefReal, 20), EN1264Ok);
    EXPECT_EQ(qG, UndefReal);
}

TEST_F(EN1264TypesDGTest, TypeDLimitCurveTakesTheDistanceFromTheRoomTemperature)
{
    // A maximum below the room temperature counts by its distance, as one above it does.
    double kh = 0;
    EquivalentCoefficientTypeD(kh, TypeD(0.1));
    // With a room at 20, both 18 and 22 lie 2 K away and give about 19.1, 11 lies 9 K away and
    // gives 100, and 20 gives zero.
    struct Case {
        double thetaFMax;
        double qG;
    } cases[] = {
        {18, 100 * std::pow(2.0 / 9, 1.1)},
        {22, 100 * std::pow(2.0 / 9, 1.1)},
        {11, 100},
        {20, 0},
    };
    for (const Case &c : cases) {
        // Starting from undefined proves that the function writes both results, including the zero
        // for a maximum equal to the room temperature.
        double qG = UndefReal, dTheta = UndefReal;
        ASSERT_EQ(CalcLimitCurveTypeD(qG, dTheta, TypeD(0.1), c.thetaFMax, 20), EN1264Ok) << c.thetaFMax;
        EXPECT_DOUBLE_EQ(qG, c.qG) << c.thetaFMax;
        EXPECT_DOUBLE_EQ(dTheta, c.qG / kh) << c.thetaFMax;
    }
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(EN1264TypesDGTest, PlateCellWithoutGap)
{
    const TEN1264PlateFloor f = Plate();
    TPlateCoefficients c;
    ASSERT_EQ(CalcPlateCoefficients(f, c), EN1264Ok);
    // The fin is the plate on one side of the pipe, here 54.5 mm, as no gap is taken off.
    const double w = (0.125 - 0.016) / 2;
    EXPECT_DOUBLE_EQ(c.HalfFinWidth, w);
    const double rUp = 0.1 + 0.125 + 1 / 10.8;
    // The groove takes insulation away, so the resistance below falls from 1.42 by 0.132 to about
    // 1.288.
    const double rDown = 1.42 - 2 * 0.017 * 0.017 / (0.035 * 0.125);
    EXPECT_DOUBLE_EQ(c.RUp, rUp);
    EXPECT_DOUBLE_EQ(c.RDown, rDown);
    // The 0.1 under the root is the plate's conductivity times its thickness, 200 * 0.0005; the
    // fin length comes to about 0.160 m.
    const double l = std::sqrt(0.1 / (1 / rUp + 1 / rDown));
    EXPECT_DOUBLE_EQ(c.FinLength, l);
    EXPECT_DOUBLE_EQ(c.FinEfficiency, std::tanh(w / l) * l / w);
    // The strip over the pipe counts with efficiency 1 and the two fins with about 0.963, which
    // gives a mean of about 0.968.
    EXPECT_DOUBLE_EQ(c.MeanEfficiency, (2 * w * c.FinEfficiency + 0.016) / 0.125);
    EXPECT_GT(c.KUp, c.KDown);
}

TEST_F(EN1264TypesDGTest, PlateHeatFluxTakesTheArithmeticMeanTemperature)
{
    const TEN1264PlateFloor f = Plate();
    TPlateCoefficients c;
    CalcPlateCoefficients(f, c);
    double q = 0, qu = 0;
    ASSERT_EQ(CalcFloorHeatFluxTypeG(q, f, 40, 30, 20, 8, qu), EN1264Ok);
    // The mean of 40 and 30 is 35, so the excess over the room is 15 K, and the flux down is taken
    // from this same 15 K.
    EXPECT_DOUBLE_EQ(q, c.KUp * 15);
    EXPECT_DOUBLE_EQ(qu, c.KDown * 15);
    // No temperature message: the arithmetic mean needs none.
    ASSERT_EQ(CalcFloorHeatFluxTypeG(q, f, 40, 20, 20, 8, qu), EN1264Ok);
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(EN1264TypesDGTest, PlateLimitCurveFollowsTheZonesMaximumSurfaceTemperature)
{
    // The 5 mm gap brings the uncovered strip into the mean efficiency, which the limit curve
    // below depends on.
    const TEN1264PlateFloor f = Plate(0.12);
    TPlateCoefficients c;
    CalcPlateCoefficients(f, c);
    double living = 0, edge = 0, dTheta = 0;
    ASSERT_EQ(CalcLimitCurveTypeG(living, dTheta, f, 29, 20), EN1264Ok);
    EXPECT_DOUBLE_EQ(living, 8.92 * std::pow(c.MeanEfficiency * 9, 1.1));
    EXPECT_DOUBLE_EQ(dTheta, living / c.KUp);
    ASSERT_EQ(CalcLimitCurveTypeG(edge, dTheta, f, 35, 20), EN1264Ok);
    EXPECT_DOUBLE_EQ(edge, 8.92 * std::pow(c.MeanEfficiency * 15, 1.1));
    // A bathroom at 24 °C with a 33 °C limit.
    double bath = 0;
    // 33 - 24 is again 9 K, so the bathroom must get the same limit as the living zone: only the
    // excess over the room counts.
    ASSERT_EQ(CalcLimitCurveTypeG(bath, dTheta, f, 33, 24), EN1264Ok);
    EXPECT_DOUBLE_EQ(bath, living);
    EXPECT_EQ(CalcLimitCurveTypeG(bath, dTheta, f, UndefReal, 20), EN1264Ok);
    EXPECT_EQ(bath, UndefReal);
}

TEST_F(EN1264TypesDGTest, DegeneratePlateCellsGiveCodeOne)
{
    // Each case spoils one input of an otherwise valid cell, so a failure points to the check for
    // that input.
    struct Case {
        const char *name;
        TEN1264PlateFloor floor;
    } cases[] = {
        {"plate narrower than the pipe", Plate(0.012)},
        {"undefined plate width", Plate(UndefReal)},
        {"no insulation conductivity", [] {
             auto f = Plate();
             f.LambdaIns = 0;
             return f;
         }()},
        {"no plate", [] {
             auto f = Plate();
             f.SWL = 0;
             return f;
         }()},
        {"groove eats the resistance below", [] {
             auto f = Plate();
             // The groove takes off about 0.132, more than this 0.1, so the resistance below would
             // turn negative.
             f.Rb = 0.1;
             return f;
         }()},
        {"pipe wall through the axis", [] {
             auto f = Plate();
             // Twice 8 mm of wall uses up the whole 16 mm diameter and leaves no bore.
             f.SR = 0.008;
             return f;
         }()},
    };
    for (const Case &c : cases) {
        // The results start at zero, so finding them undefined proves that the failing calls
        // overwrite them.
        double q = 0, qu = 0, qG = 0, dTheta = 0;
        EXPECT_EQ(CalcFloorHeatFluxTypeG(q, c.floor, 40, 30, 20, 8, qu), EN1264Invalid) << c.name;
        EXPECT_EQ(q, UndefReal) << c.name;
        EXPECT_EQ(qu, UndefReal) << c.name;
        EXPECT_EQ(CalcLimitCurveTypeG(qG, dTheta, c.floor, 29, 20), EN1264Invalid) << c.name;
        EXPECT_EQ(qG, UndefReal) << c.name;
        EXPECT_EQ(dTheta, UndefReal) << c.name;
    }
    // A plate wider than the cell counts as no gap.
    double a = 0, b = 0, qu = 0;
    CalcFloorHeatFluxTypeG(a, Plate(0.2), 40, 30, 20, 8, qu);
    CalcFloorHeatFluxTypeG(b, Plate(), 40, 30, 20, 8, qu);
    EXPECT_EQ(a, b);
}
