#include "TestSupport.h"

#include "PumpTestItems.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/CatPumpItem.h"
#include "pipes/PumpCharacteristics.h"
#include "pipes/PumpSelection.h"
#include "pipes/PumpSelectionSettings.h"
#include "records/fields/IntegerFields.h"

#include <cmath>
#include <map>

namespace {
double Head(double h0, double q) { return h0 - 0.4 * q * q; }
} // namespace

TEST(PumpGeometryTest, PointInPolygonFollowsTheEvenOddRule)
{
    // A square with a square notch cut from its right side.
    const std::vector<TSinglePoint> shape = {{0, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 3}, {4, 3}, {4, 4}, {0, 4}};
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{1, 1, true},   {3, 0.5f, true},   {3, 2, false},  {1, 2, true},
                 {5, 2, false},  {-1, 2, false},    {3, 3.5f, true}, {1, 5, false}};
    for (const auto &c : cases)
        EXPECT_EQ(PointInPolygon(c.x, c.y, shape), c.inside) << c.x << " " << c.y;
    EXPECT_FALSE(PointInPolygon(0, 0, {}));
}

TEST(PumpGeometryTest, BisectionFindsTheCrossingOrReportsThatThereIsNone)
{
    const struct {
        double (*f)(double);
        double lo, hi;
        bool crossed;
        double root;
    } cases[] = {
        {[](double x) { return 1.5 - x; }, 0, 3, true, 1.5},
        {[](double x) { return x * x - 2; }, 1, 2, true, std::sqrt(2.0)},
        // Same sign at both ends: no crossing, whatever the halving would end on.
        {[](double x) { return x + 1; }, 0, 2, false, 0},
        {[](double x) { return -1 - x; }, 0, 2, false, 0},
        // A halving point on the crossing is kept; an end on it is the answer.
        {[](double x) { return 2 - x; }, 0, 2, true, 2},
        {[](double x) { return x; }, 0, 2, true, 0},
    };
    for (const auto &c : cases) {
        bool crossed = !c.crossed;
        const double x = BisectPumpIntersection(c.f, c.hi, c.lo, crossed);
        EXPECT_EQ(crossed, c.crossed) << c.lo << ".." << c.hi;
        if (c.crossed)
            EXPECT_NEAR(x, c.root, 0.001) << c.lo << ".." << c.hi;
    }
}

TEST(PumpGeometryTest, SystemCurveAndScoreTerm)
{
    EXPECT_DOUBLE_EQ(SystemCurveHead(1.5, 1.5, 3.0), 6.0);
    EXPECT_EQ(SystemCurveHead(5e-5, 1.5, 3.0), 0);
    EXPECT_NEAR(PumpScoreTerm(10), 0.008 + 0.016, 1e-12);
    EXPECT_EQ(PumpScoreTerm(1000), 1);
    EXPECT_EQ(PumpScoreTerm(std::nan("")), 1);
}

struct TSelectionCase {
    const char *name;
    double qd, hd;
    bool fits;
    bool inPolygon;
    int flowSide; // +1 working flow at least Qd, -1 at most Qd
};

class PumpSpeedSelectionTest : public ::testing::TestWithParam<TSelectionCase> {};

TEST_P(PumpSpeedSelectionTest, OneSpeedPump)
{
    const TSelectionCase c = GetParam();
    auto pump = PumpWithSpeeds({5});
    TPumpSpeedChoice choice;
    ASSERT_EQ(pump->SelectSpeed(c.qd, c.hd, TPumpSelectionWeights{}, choice), c.fits);
    if (!c.fits)
        return;
    EXPECT_EQ(choice.Speed, pump->GetCharacteristic(0)->GetSpeed(0));
    EXPECT_EQ(choice.InPolygon, c.inPolygon);
    if (c.flowSide > 0)
        EXPECT_GE(choice.SystemWorkQ, c.qd);
    else
        EXPECT_LE(choice.SystemWorkQ, c.qd);
    // The working point lies on the system curve and, within the bisection's width, on the pump curve.
    EXPECT_DOUBLE_EQ(choice.SystemWorkH, SystemCurveHead(c.qd, c.hd, choice.SystemWorkQ));
    EXPECT_NEAR(choice.SystemWorkH, Head(5, choice.SystemWorkQ), 0.01);
    EXPECT_NEAR(choice.PumpNominalWorkH, Head(5, c.qd), 1e-3);
    EXPECT_EQ(choice.DMaxSpeed, 0);
    EXPECT_GE(choice.Error, 0);
    EXPECT_LE(choice.Error, 2);
    // Single-speed weights 1: the score is the sum of the two terms.
    EXPECT_DOUBLE_EQ(choice.Error,
                     PumpScoreTerm(choice.SystemPointDistance) + PumpScoreTerm(choice.EfficiencyDistance));
}

INSTANTIATE_TEST_SUITE_P(
    DesignPoints, PumpSpeedSelectionTest,
    ::testing::Values(TSelectionCase{"UnderTheCurve", 1.5, 1.5, true, true, +1},
                      TSelectionCase{"JustAboveTheCurve", 1.5, 4.2, true, false, -1},
                      TSelectionCase{"FarAboveTheCurve", 1.5, 8.0, false, false, 0},
                      TSelectionCase{"BelowTheEndParabola", 2.9, 0.5, false, false, 0},
                      TSelectionCase{"BeyondTheFlowRange", 4.0, 0.5, false, false, 0}),
    [](const ::testing::TestParamInfo<TSelectionCase> &info) { return std::string(info.param.name); });

TEST(PumpSelectionTest, VirtualPumpAnswersTheDesignPoint)
{
    auto pump = PumpWithSpeeds({5});
    pump->SetTyp(pkVirtual);
    TPumpSpeedChoice choice;
    choice.Error = 7;
    ASSERT_TRUE(pump->SelectSpeed(0.8, 2.5, choice));
    EXPECT_EQ(choice.Speed, nullptr);
    EXPECT_EQ(choice.SystemWorkQ, 0.8);
    EXPECT_EQ(choice.SystemWorkH, 2.5);
    EXPECT_EQ(choice.PumpNominalWorkH, 2.5);
    EXPECT_TRUE(choice.InPolygon);
    EXPECT_EQ(choice.Error, 0);
    EXPECT_EQ(choice.DMaxSpeed, 0);
    EXPECT_EQ(choice.SystemPointDistance, 0);
}

TEST(PumpSelectionTest, UndefinedDesignValuesFail)
{
    auto pump = PumpWithSpeeds({5});
    TPumpSpeedChoice choice;
    EXPECT_FALSE(pump->SelectSpeed(UndefReal, 1.5, choice));
    EXPECT_FALSE(pump->SelectSpeed(1.5, UndefReal, choice));
}

TEST(PumpSelectionTest, TwoFittingSpeedsGiveOneResultForTheFirst)
{
    auto pump = PumpWithSpeeds({6, 5});
    std::vector<TPumpSpeedCharacteristic *> speeds = {pump->GetCharacteristic(0)->GetSpeed(1),
                                                      pump->GetCharacteristic(0)->GetSpeed(0)};
    TPumpSelector selector(speeds, 1.5, 1.5);
    // The candidates follow the pump's list whatever order they came in.
    EXPECT_EQ(selector.Candidates().front(), pump->GetCharacteristic(0)->GetSpeed(0));
    std::vector<std::unique_ptr<TPumpSpeedSelectionResult>> results;
    selector.Run(results, false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->SpeedName, QStringLiteral("I"));
    EXPECT_EQ(results[0]->PumpName, QStringLiteral("P1"));
    EXPECT_EQ(results[0]->DMaxSpeed, 1);
    TPumpSpeedChoice choice;
    ASSERT_TRUE(pump->SelectSpeed(1.5, 1.5, choice));
    EXPECT_EQ(choice.Speed, pump->GetCharacteristic(0)->GetSpeed(0));
}

TEST(PumpSelectionTest, ResultsOfSeveralPumpsAreRankedByScore)
{
    auto near = PumpWithSpeeds({4}, QStringLiteral("B"));
    auto far = PumpWithSpeeds({9}, QStringLiteral("A"));
    std::vector<TPumpSpeedCharacteristic *> speeds = {near->GetCharacteristic(0)->GetSpeed(0),
                                                      far->GetCharacteristic(0)->GetSpeed(0)};
    TPumpSelector selector(speeds, 1.5, 1.5);
    EXPECT_EQ(selector.Candidates().front(), far->GetCharacteristic(0)->GetSpeed(0));
    std::vector<std::unique_ptr<TPumpSpeedSelectionResult>> results;
    selector.Run(results, false);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_LE(results[0]->Error, results[1]->Error);
    EXPECT_EQ(results[0]->PumpName, QStringLiteral("B"));
}

TEST(PumpSelectionTest, NarrowFlowRangeIsSampledWithOneInterval)
{
    auto speed = SpeedWithCurve(QStringLiteral("I"), 5, 1.0, 1.02);
    auto characteristic = std::make_unique<TPumpCharacteristic>();
    characteristic->SetTyp(0);
    TPumpSpeedCharacteristic *raw = characteristic->AddSpeed(std::move(speed));
    std::map<int, int> points;
    TPumpSelector selector({raw}, 1.01, 1.0);
    selector.OnPoint = [&](int curve, double, double) { ++points[curve]; };
    std::vector<std::unique_ptr<TPumpSpeedSelectionResult>> results;
    selector.Run(results, false);
    EXPECT_EQ(points[0], 2);
    // The parabolas span 0 .. 1.02 and 0 .. 1.0: 30 intervals each.
    EXPECT_EQ(points[1], 31);
    EXPECT_EQ(points[2], 31);
    EXPECT_EQ(points[-1], 1);
    EXPECT_EQ(points[10], 31);
}

// A field of two stored curves: the pump curve and a flat floor under it. A design point in the
// field whose system curve stays under the pump curve up to the end of its range meets the pump
// curve nowhere there; the halving would end near the range's end on a point of no curve.
TEST(PumpSelectionTest, CurvesThatDoNotMeetGiveNoWorkingPoint)
{
    auto speed = SpeedWithCurve(QStringLiteral("I"), 5, 0.5, 3.0);
    auto floor = std::make_unique<TPumpCharacteristicCubicSpline>();
    const double x[] = {0.5, 3.0}, y[] = {0.05, 0.05};
    floor->SetPoints(x, y, 2, NaturalSplineEnd, NaturalSplineEnd);
    speed->AddSpline(std::move(floor));
    auto characteristic = std::make_unique<TPumpCharacteristic>();
    TPumpSpeedCharacteristic *raw = characteristic->AddSpeed(std::move(speed));
    TPumpSelector selector({raw}, 1.0, 0.1);
    std::vector<std::unique_ptr<TPumpSpeedSelectionResult>> results;
    selector.Run(results, false);
    EXPECT_TRUE(results.empty());
    // A design point whose system curve does cross is served by the same field.
    TPumpSelector crossing({raw}, 1.0, 1.0);
    crossing.Run(results, false);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0]->SystemWorkH, Head(5, results[0]->SystemWorkQ), 0.01);
}

TEST(PumpSelectionTest, SimpleFieldClosesTheCurveToTheAxes)
{
    auto pump = PumpWithSpeeds({5});
    TPumpSpeedCharacteristic *speed = pump->GetCharacteristic(0)->GetSpeed(0);
    std::vector<std::unique_ptr<TPumpSpeedSelectionResult>> results;
    TPumpSelector selector({speed}, 1.5, 1.5);
    selector.Run(results, true);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]->InPolygon);
    EXPECT_GE(results[0]->SystemWorkQ, 1.5);
    // The simple field takes in points under the parabola through the curve's end; their system
    // curve meets the pump curve beyond its range only, so they get no working point.
    EXPECT_EQ(speed->GetSplineCount(), 1);
    results.clear();
    TPumpSelector under({speed}, 2.0, 0.3);
    under.Run(results, true);
    EXPECT_TRUE(results.empty());
}

TEST(PumpSelectionSettingsTest, SingleSpeedWeightsDefaultToOneAndAreEditable)
{
    EXPECT_EQ(CurrentPumpSelectionWeights().SystemPointDistance, 1);
    TDM_PumpSelection module;
    EXPECT_EQ(module.PF_SP_SystemPointDistanceWeight->GetAsInteger(), 1);
    EXPECT_EQ(module.PF_SP_EfficiencyDistanceWeight->GetAsInteger(), 1);
    EXPECT_TRUE(IsUndefinedInt(module.PF_MP_DeltaMaxSpeedWeight->GetAsInteger()));
    module.PF_SP_EfficiencyDistanceWeight->SetAsInteger(3);
    EXPECT_EQ(CurrentPumpSelectionWeights().EfficiencyDistance, 3);
    auto pump = PumpWithSpeeds({5});
    TPumpSpeedChoice choice;
    ASSERT_TRUE(pump->SelectSpeed(1.5, 1.5, choice));
    EXPECT_DOUBLE_EQ(choice.Error,
                     PumpScoreTerm(choice.SystemPointDistance) + 3 * PumpScoreTerm(choice.EfficiencyDistance));
}
