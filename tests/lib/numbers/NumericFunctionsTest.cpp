/*
 * Checks rounding, stepping, conversion, min/max, interpolation and plane geometry helpers against
 * worked inputs and results. A typical test walks a local table and streams the inputs into the
 * failure text, so a broken row can be found without a debugger. The tests share the row type
 * TStepCase but no state, so they can run in any order. UndefReal runs through them as the marker
 * for a missing value: rounding hands it on, the min/max helpers skip it, and WholePiecesFor turns
 * it into 0.
 */
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Step is the grid width in the rounding tests and the size of one piece in the WholePiecesFor
// test.
struct TStepCase {
    double Value, Step, Expected;
};

TEST(NumericFunctions, RoundToStepTakesHalvesToEven)
{
    // The quotient is rounded to a whole number, ties to even, and multiplied back: 12.5 / 5 = 2.5
    // gives 2 and so 10, while 17.5 / 5 = 3.5 gives 4 and so 20. For 1e300 the quotient exceeds 64
    // bits, and the lowest 64-bit integer is expected.
    const TStepCase cases[] = {
        {2.5, 1, 2},   {3.5, 1, 4},   {-2.5, 1, -2},    {2.6, 1, 3},       {12.5, 5, 10},
        {17.5, 5, 20}, {7.4, 0.5, 7.5}, {UndefReal, 5, UndefReal}, {1e300, 1, -9223372036854775808.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RoundToStep(c.Value, c.Step), c.Expected) << c.Value << " step " << c.Step;
}

TEST(NumericFunctions, RoundToDigits)
{
    struct {
        double Value;
        quint8 Digits;
        double Expected;
    } const cases[] = {
        {1.005, 2, 1.0},  // 1.005 x 100 is just below 100.5 in binary
        {0.125, 2, 0.12}, // an exact half goes to the even neighbour
        {0.375, 2, 0.38},
        {-1.2345, 3, -1.234},
        {3.7, 0, 4},
        {UndefReal, 2, UndefReal},
        {1e17, 3, UndefReal}, // 1e20 leaves the 64-bit range
    };
    // The cast makes Digits print as a number; a quint8 would be streamed as a character.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RoundToDigits(c.Value, c.Digits), c.Expected) << c.Value << " to " << int(c.Digits);
}

TEST(NumericFunctions, TruncToStepToleratesFloatingError)
{
    // In binary 0.3 / 0.1 falls just below 3, so plain truncation would give 0.2. The cut goes
    // towards zero, which takes -0.35 to -0.3 and not to -0.4.
    const TStepCase cases[] = {
        {0.3, 0.1, 0.3}, {0.29, 0.1, 0.2}, {-0.35, 0.1, -0.3}, {7, 2.5, 5}, {10, 2.5, 10}, {UndefReal, 1, UndefReal},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(TruncToStep(c.Value, c.Step), c.Expected, 1e-12) << c.Value << " step " << c.Step;
}

TEST(NumericFunctions, RoundUpToStepRaisesToTheNextMultiple)
{
    // An excess of less than a tenth of a step is dropped, a larger one moves up: 2.05 stays at 2,
    // 2.2 goes to 3, and with step 100 the value 101 gives 100 but 111 gives 200.
    const TStepCase cases[] = {
        {2.05, 1, 2}, {2.2, 1, 3}, {2, 1, 2}, {0, 1, 0},
        // Larger steps: never below the value by a tenth of a step or more, never negative.
        {15, 10, 20}, {150, 100, 200}, {101, 100, 100}, {111, 100, 200}, {74, 10, 80},
        {0.4, 0.5, 0.5}, {1.02, 0.5, 1.0}, {3.1, 2.5, 5}, {UndefReal, 10, UndefReal},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(RoundUpToStep(c.Value, c.Step), c.Expected, 1e-12) << c.Value << " step " << c.Step;
    // The sweep holds the result between two bounds for many values. The upper one is strict, so a
    // value that is already a multiple must not climb a whole step; the 1e-9 absorbs floating
    // error in the lower one.
    for (double step : {0.05, 0.5, 2.5, 10.0, 75.0, 100.0})
        for (double v = 0; v < 1000; v += 7.3) {
            const double r = RoundUpToStep(v, step);
            EXPECT_GE(r, v - 0.1 * step - 1e-9) << v << " step " << step;
            EXPECT_LT(r, v + step) << v << " step " << step;
        }
}

TEST(NumericFunctions, WholePiecesForANeed)
{
    // The count is the quotient rounded up, with a small tolerance so that 28.8 / 0.96 stays at 30
    // pieces. The tolerance has to be tight, since 2.1000001 / 0.7 must already give 4, and even a
    // need of 1e-10 takes one piece.
    const TStepCase cases[] = {
        // Exact multiples whose quotient is not exact in binary.
        {28.8, 0.96, 30}, {2.1, 0.7, 3}, {10.8, 1.2, 9}, {0.3, 0.1, 3}, {1.1, 0.1, 11}, {300, 100, 3},
        // Just above a multiple.
        {28.81, 0.96, 31}, {9.61, 0.96, 11}, {2.1000001, 0.7, 4}, {300.001, 100, 4}, {1e-10, 1, 1},
        // Nothing needed, or no size.
        {0, 0.96, 0}, {-3, 0.96, 0}, {UndefReal, 0.96, 0}, {std::nan(""), 1, 0}, {5, 0, 0}, {5, -1, 0},
        {5, UndefReal, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholePiecesFor(c.Value, c.Step), c.Expected) << c.Value << " size " << c.Step;
}

TEST(NumericFunctions, RealToIntChecked)
{
    // qint32(0x80000002u) is -2147483646. It is the answer for undefined, NaN and magnitudes from
    // 2147483647 up, and it is also the lowest value that converts normally.
    struct {
        double Value;
        qint32 Expected;
    } const cases[] = {
        {2147483646.4, 2147483646}, {2147483647, qint32(0x80000002u)}, {-2147483646, -2147483646},
        {-2147483647, qint32(0x80000002u)}, {2.5, 2}, {3.5, 4}, {UndefReal, qint32(0x80000002u)},
        {std::nan(""), qint32(0x80000002u)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RealToIntChecked(c.Value), c.Expected) << c.Value;
}

TEST(NumericFunctions, DecimalExponent)
{
    // The sign is ignored and zero answers 0. Fractions round down, so 0.25 gives -1. A value
    // within rounding error of the next power of ten counts as that power, hence 1 for
    // 9.9999999999999.
    struct {
        double Value;
        int Expected;
    } const cases[] = {{123.4, 2}, {5, 0}, {0.25, -1}, {0, 0}, {-123, 2}, {1e-20, -20}, {9.9999999999999, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(DecimalExponent(c.Value), c.Expected) << c.Value;
}

TEST(NumericFunctions, UndefinedAwareMinMaxAndWidening)
{
    // UndefReal is a large negative number, so a plain minimum would pick it. The helpers return
    // the other operand and stay undefined only if both are.
    EXPECT_EQ(MaxDefinedReal(UndefReal, 3), 3);
    EXPECT_EQ(MaxDefinedReal(3, UndefReal), 3);
    EXPECT_EQ(MaxDefinedReal(-5, 3), 3);
    EXPECT_EQ(MaxDefinedReal(UndefReal, UndefReal), UndefReal);
    EXPECT_EQ(MinDefinedReal(UndefReal, 3), 3);
    EXPECT_EQ(MinDefinedReal(-5, 3), -5);
    EXPECT_EQ(MinDefinedReal(UndefReal, UndefReal), UndefReal);
    EXPECT_EQ(MaxDefinedInt(UndefInt, -7), -7);
    EXPECT_EQ(MaxDefinedInt(-7, -3), -3);
    EXPECT_EQ(MinDefinedInt(UndefInt, UndefInt), UndefInt);
    EXPECT_EQ(MinDefinedInt(4, UndefInt), 4);
    EXPECT_EQ(MinDefinedInt(UndefInt, 4), 4);
    // Read as a signed number, 0xFFFFFFFE would be -2 and lose against 1.
    EXPECT_EQ(MaxUnsigned(0xFFFFFFFEu, 1u), 0xFFFFFFFEu);
    EXPECT_EQ(Word16ToInt(0xFFFF), UndefInt);
    EXPECT_EQ(Word16ToInt(0xFFFE), 65534);

    double r = 0;
    ZeroToUndefinedReal(r);
    EXPECT_EQ(r, UndefReal);
    // Only an exact zero becomes undefined; a tiny value such as 1e-300 is kept.
    r = 1e-300;
    ZeroToUndefinedReal(r);
    EXPECT_EQ(r, 1e-300);
    qint32 i = 0;
    ZeroToUndefinedInt(i);
    EXPECT_EQ(i, UndefInt);
}

TEST(NumericFunctions, Interpolation)
{
    EXPECT_DOUBLE_EQ(InterpolateLinear(15, 10, 20, 100, 200), 150);
    EXPECT_DOUBLE_EQ(InterpolateLinear(30, 10, 20, 100, 200), 300); // extrapolates
    // Equal x values leave no slope to divide by, so the result is undefined.
    EXPECT_EQ(InterpolateLinear(5, 10, 10, 1, 2), UndefReal);

    const double xs[] = {1, 2, 4};
    const double ys[] = {10, 20, 60};
    // Outside the table the end values hold, unlike InterpolateLinear, which extrapolates. Inside,
    // x = 3 lies halfway between 2 and 4 and gives 20 + 0.5 * 40 = 40.
    struct {
        double X, Expected;
    } const cases[] = {{0, 10}, {1, 10}, {1.5, 15}, {3, 40}, {4, 60}, {9, 60}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(InterpolateTable(xs, ys, 3, c.X), c.Expected) << c.X;
    // A single point answers its own y for any x; a count of 0 is undefined.
    EXPECT_DOUBLE_EQ(InterpolateTable(xs, ys, 1, 7), 10);
    EXPECT_EQ(InterpolateTable(xs, ys, 0, 7), UndefReal);
}

TEST(NumericFunctions, PolynomialSkipsUndefinedCoefficientsButKeepsTheirPower)
{
    // The index is the power, so leaving out the undefined entry must not move the 2 down: 1 + 2 *
    // 3 * 3 = 19, not 1 + 2 * 3 = 7.
    const std::vector<double> c{1, UndefReal, 2};
    EXPECT_DOUBLE_EQ(PolynomialValue(c, 3), 19);
    EXPECT_DOUBLE_EQ(PolynomialValue(std::vector<double>{}, 3), 0);
    EXPECT_DOUBLE_EQ(PolynomialValue(std::vector<double>{1, 2, 3, 4}, -2), 1 - 4 + 12 - 32);
}

TEST(NumericFunctions, PointAgainstLine)
{
    // With these coordinates the first point counts as left when its y is -1, not when it is +1.
    // The order of the points decides the sign.
    EXPECT_TRUE(IsLeftTurn(0, -1, 0, 0, 1, 0));
    EXPECT_FALSE(IsLeftTurn(0, 1, 0, 0, 1, 0));
    EXPECT_FALSE(IsLeftTurn(5, 0, 0, 0, 1, 0)); // on the line

    // A vertical line has no finite slope, so this row fails for a formula built on y = m * x + b.
    EXPECT_DOUBLE_EQ(DistancePointLine(2, 7, 5, 0, 5, 10), 3);
    EXPECT_DOUBLE_EQ(DistancePointLine(1, 0, 0, 0, 1, 1), std::sqrt(0.5));

    struct {
        // D is the unsigned distance the function returns; the foot comes back through the last
        // two arguments. Points on opposite sides of the line share both.
        double X, Y, X1, Y1, X2, Y2, D, FootX, FootY;
    } const feet[] = {
        {3, 4, 0, 0, 10, 0, 4, 3, 0},
        {3, -4, 0, 0, 10, 0, 4, 3, 0},
        {2, 0, 0, 0, 2, 2, std::sqrt(2.0), 1, 1},
        {0, 2, 0, 0, 2, 2, std::sqrt(2.0), 1, 1},
        {7, 3, 5, 0, 5, 10, 2, 5, 3},
    };
    for (const auto &f : feet) {
        double fx = 0, fy = 0;
        EXPECT_NEAR(PerpendicularFoot(f.X, f.Y, f.X1, f.Y1, f.X2, f.Y2, fx, fy), f.D, 1e-12);
        EXPECT_NEAR(fx, f.FootX, 1e-12) << f.X << "," << f.Y;
        EXPECT_NEAR(fy, f.FootY, 1e-12) << f.X << "," << f.Y;
    }
}

TEST(NumericFunctions, PerpendicularFootOnADegenerateLineIsUndefined)
{
    double fx = 0, fy = 0;
    EXPECT_EQ(PerpendicularFoot(3, 4, 1, 1, 1, 1, fx, fy), UndefReal);
    EXPECT_EQ(fx, UndefReal);
    EXPECT_EQ(fy, UndefReal);
}

TEST(NumericFunctions, PointOnSegmentToleranceShrinksWithLength)
{
    // The same offset of 0.0005 in y passes on a segment about 1.4 long and fails on one about
    // 1414 long.
    EXPECT_TRUE(IsPointOnSegment(0.5, 0.5005, 0, 0, 1, 1));
    EXPECT_FALSE(IsPointOnSegment(500, 500.0005, 0, 0, 1000, 1000));
    EXPECT_TRUE(IsPointOnSegment(1, 1, 0, 0, 1, 1)); // end point included
    EXPECT_FALSE(IsPointOnSegment(2, 2, 0, 0, 1, 1)); // on the line, beyond the end
}

TEST(NumericFunctions, DistancePointSegment)
{
    struct {
        // Beyond an end the foot is moved to that end: from (13, 4) to (10, 0) the legs are 3 and
        // 4, so the distance is 5. A segment of zero length uses its single point and reports the
        // foot as not inside.
        const char *Label;
        double X, Y, X1, Y1, X2, Y2, D, FootX, FootY;
        bool OnSegment;
    } const cases[] = {
        {"foot inside", 3, 4, 0, 0, 10, 0, 4, 3, 0, true},
        {"beyond B", 13, 4, 0, 0, 10, 0, 5, 10, 0, false},
        {"before A", -3, 4, 0, 0, 10, 0, 5, 0, 0, false},
        {"segment is a point", 4, 5, 1, 1, 1, 1, 5, 1, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        double fx = 0, fy = 0;
        // Starting from the opposite answer makes the test fail if the call leaves the flag
        // unwritten.
        bool on = !c.OnSegment;
        EXPECT_NEAR(DistancePointSegment(c.X, c.Y, c.X1, c.Y1, c.X2, c.Y2, fx, fy, on), c.D, 1e-12);
        EXPECT_NEAR(fx, c.FootX, 1e-12);
        EXPECT_NEAR(fy, c.FootY, 1e-12);
        EXPECT_EQ(on, c.OnSegment);
    }
}

} // namespace
