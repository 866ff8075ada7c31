/*
 * Tests free routines for search distances, angles, centres, oblique projection and the colour
 * table, mostly as tables of inputs with results worked out by hand. The distance routines read
 * global editor settings, so those tests first fix the settings through a scope object that
 * restores them. Many cases sit on a band limit or a rounding tie, where a small change in a
 * routine shows first.
 */
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/shapes/DrawingRoutines.h"
#include "lib/numbers/UndefinedValues.h"
#include "TestSupport.h"

#include <cmath>

namespace {

// The editor's connect distance and end correction for one test.
class TConnectScope {
public:
    TConnectScope(qint32 distance, double correction)
        : FDistance(GlobalDrawConfig().GetConnectDistance()), FCorrection(GlobalDrawConfig().GetAutoConnectEndDistCor()),
          FSupport(GlobalDrawConfig().GetStoredConnSupport())
    {
        // The distance is written under the support flag that is stored at this moment. The
        // destructor uses the same saved flag, so it restores the field that was changed here.
        GlobalDrawConfig().SetConnSupportField(FSupport, distance);
        GlobalDrawConfig().SetAutoConnectEndDistCor(correction);
    }
    ~TConnectScope()
    {
        GlobalDrawConfig().SetConnSupportField(FSupport, FDistance);
        GlobalDrawConfig().SetAutoConnectEndDistCor(FCorrection);
    }

private:
    qint32 FDistance;
    double FCorrection;
    bool FSupport;
};

double Polynomial(double a) { return 3.6e-5 * a * a * a - 0.008504 * a * a + 0.678385 * a + 1.600763; }

TEST(SearchDistancesTest, ZoomSearchDistanceFollowsTheScaleBands)
{
    TConnectScope scope(6, 2.5);
    struct Case {
        double D, Scale, Expected;
    } cases[] = {
        {10, 0.5, 10 / 2.5},     {10, -0.25, 10 / 2.5},      {10, 0.51, 10},  {10, 1, 10},
        {10, 2, 10 * Polynomial(2)}, {10, -3, 10 * Polynomial(3)}, {10, UndefReal, 10},
        {UndefReal, 1, 6},       {UndefReal, 2, 6 * Polynomial(2)},
    };
    // The sign of the scale is ignored. Up to 0.5 the distance is divided by 2.5, from there to 1
    // it stays, and above 1 the polynomial multiplies it: at 2 the factor is 2.923805, so 10
    // becomes about 29.24. An undefined scale leaves the distance alone; an undefined distance is
    // replaced by the connect distance 6.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.D << " at " << c.Scale);
        EXPECT_NEAR(ZoomSearchDistance(c.D, c.Scale), c.Expected, 1e-9);
    }
    // The literal form of the third band.
    EXPECT_NEAR(ZoomSearchDistance(10, 2), 10 * (3.6e-5 * 8 - 0.008504 * 4 + 0.678385 * 2 + 1.600763), 1e-12);
}

TEST(SearchDistancesTest, EndSnapDistanceScalesTheCorrectedConnectDistance)
{
    TConnectScope scope(6, 2.5);
    EXPECT_EQ(EndSnapDistance(UndefReal), 15);                  // round(6 x 2.5)
    EXPECT_EQ(EndSnapDistance(1), 15);                          // 6 x ZoomSearchDistance(2.5, 1)
    EXPECT_EQ(EndSnapDistance(0.5), 6);                         // 6 x 2.5 / 2.5
    EXPECT_EQ(EndSnapDistance(4), RoundReal(6 * 2.5 * Polynomial(4)));
}

TEST(SearchDistancesTest, ScaledSizeRoundsAndRefusesWhatExceedsThirtyTwoBits)
{
    EXPECT_EQ(ScaledSize(10, -0.25), 2); // 2.5 to even
    EXPECT_EQ(ScaledSize(10, 0.35), 4);
    // 3e9 is above the 32-bit maximum of 2147483647, and the routine must throw instead of
    // wrapping round.
    EXPECT_THROW(ScaledSize(3e9, 1), ERangeError);
}

TEST(SearchDistancesTest, PickDistanceGrowsWithTheScaleAndIsAtLeastThree)
{
    struct TCase {
        qint32 MaxSelectDist;
        double Scale;
        qint32 Expected;
    };
    // The results follow round(distance x scale) + 1 with a floor of 3: 5 x 10 gives 51, while 5 x
    // 0.1 gives 1 and is raised to 3. Rounding ties upwards would turn 1 x 2.5 into 4 instead of
    // 3.
    const TCase cases[] = {{5, 1.0, 6}, {5, 0.1, 3}, {5, 10, 51}, {2, 1.25, 3}, {1, 2.5, 3}, {3, 1.5, 5}}; // 2.5 and 4.5 round to even
    for (const auto &c : cases)
        EXPECT_EQ(PickDistance(c.MaxSelectDist, c.Scale), c.Expected) << c.MaxSelectDist << " " << c.Scale;
}

TEST(SharedRoutinesTest, NormalizeAngleFoldsIntoOneTurn)
{
    struct Case {
        double In, Out;
    } cases[] = {{7, 7 - 2 * M_PI}, {-4, -4 + 2 * M_PI}, {1, 1}, {13, 13 - 4 * M_PI}, {-2 * M_PI, 0}};
    // 13 needs two turns taken off, so a single subtraction would not do; a full negative turn
    // folds to 0.
    for (const Case &c : cases) {
        double angle = c.In;
        NormalizeAngle(angle);
        EXPECT_NEAR(angle, c.Out, 1e-12) << c.In;
    }
    EXPECT_NEAR(NormalizedAngle(7), 0.7168, 1e-4);
    EXPECT_NEAR(NormalizedAngle(-4), 2.2832, 1e-4);
}

TEST(SharedRoutinesTest, SpanCentreRoundsHalvesToEven)
{
    struct Case {
        qint32 A, B, Centre;
    } cases[] = {{1, 2, 2}, {2, 3, 2}, {-1, -2, -2}, {0, 10, 5}, {2147483647, 2147483647, 2147483647}};
    // The last case would overflow if the two ends were added in 32 bits.
    for (const Case &c : cases)
        EXPECT_EQ(SpanCentre(c.A, c.B), c.Centre) << c.A << ", " << c.B;
}

TEST(SharedRoutinesTest, ObliqueProjectionShearsByDepth)
{
    TScopedValue angle(ObliqueViewAngle(), 0.0);
    TScopedValue depth(ObliqueDepthFactor(), 1.0);
    // q = 100 x 0.52532...: (round(10 - q), round(q - 20)).
    EXPECT_EQ(ObliqueProjection(10, 100, 20), QPoint(-43, 33));
    ObliqueDepthFactor() = 2.0;
    EXPECT_EQ(ObliqueProjection(10, 100, 20), QPoint(-95, 85));
    ObliqueDepthFactor() = 1.0;
    // (100, 0) turns into (0, 100), so the whole length becomes depth: q is again 52.532, which
    // rounds to -53 and 53.
    ObliqueViewAngle() = M_PI / 2; // (x, y) turns into (-y, x)
    EXPECT_EQ(ObliqueProjection(100, 0, 0), QPoint(-53, 53));
}

TEST(DwgColorTest, TableEntries)
{
    // Packs red into the lowest byte, so pure blue is ff0000 in the hexadecimal failure text.
    const auto rgb = [](int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); };
    struct Case {
        qint32 Index, Color;
    } cases[] = {
        {0, rgb(0, 0, 0)},         {1, rgb(255, 0, 0)},       {5, rgb(0, 0, 255)},       {7, rgb(255, 255, 255)},
        {8, rgb(152, 152, 152)},   {9, rgb(192, 192, 192)},   {10, rgb(255, 0, 0)},      {11, rgb(255, 128, 128)},
        {12, rgb(166, 0, 0)},      {13, rgb(166, 83, 83)},    {20, rgb(255, 64, 0)},     {21, rgb(255, 159, 128)},
        {22, rgb(166, 41, 0)},     {23, rgb(166, 104, 83)},   {30, rgb(255, 128, 0)},    {50, rgb(255, 255, 0)},
        {90, rgb(0, 255, 0)},      {130, rgb(0, 255, 255)},   {170, rgb(0, 0, 255)},     {210, rgb(255, 0, 255)},
        {14, rgb(128, 0, 0)},      {16, rgb(76, 0, 0)},       {18, rgb(38, 0, 0)},       {250, rgb(84, 84, 84)},
        {251, rgb(118, 118, 118)}, {254, rgb(221, 221, 221)}, {255, rgb(255, 255, 255)}, {300, rgb(0, 0, 0)},
        {-1, rgb(0, 0, 0)},
    };
    // Within the tens from 10 on, even last digits darken the hue, as 10, 12, 14, 16 and 18 go
    // from 255 down to 38, and odd ones are paler. Indices outside the table, such as 300 and -1,
    // give black.
    for (const Case &c : cases)
        EXPECT_EQ(QString::number(DwgColor(c.Index), 16), QString::number(c.Color, 16)) << c.Index;
}

} // namespace
