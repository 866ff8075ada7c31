/*
 * Checks two sets of pressure controller curves: lines by DN index and setting, and flow curves by
 * set pressure. Results are compared with known points, with the ends of the tables and with each
 * other.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "valves/kinds/DpContrCurves.h"

#include <cmath>

TEST(DpContrLines, SettingIsInterpolatedBetweenTheLinesThatEncloseThePressure)
{
    // At DN index 3 and 1 m3/h the setting-5 line gives about 5.264 kPa, the setting-10 line 11.755.
    EXPECT_NEAR(LineCurveLowest(3, 1), 5.264, 0.001);
    EXPECT_NEAR(LineCurveValue(3, 1, 1), 11.755, 0.001);
    // 10 kPa lies between the two lines: 5 + 5 * (10 - 5.264) / (11.755 - 5.264) gives 8.648.
    // Pressures outside the lines take the end setting, 5 or 30.
    EXPECT_NEAR(LineCurveSetting(3, 1, 10), 8.648, 0.001);
    EXPECT_DOUBLE_EQ(LineCurveSetting(3, 1, 2), 5);
    EXPECT_DOUBLE_EQ(LineCurveSetting(3, 1, 100), 30);
    EXPECT_NEAR(LineCurveSetting(3, 1, LineCurveValue(3, 3, 1)), 20, 1e-9);
    // DN indexes 0 to 2 share one table; there is none above 6.
    EXPECT_DOUBLE_EQ(LineCurveHighest(0, 0.7), LineCurveHighest(2, 0.7));
    EXPECT_NE(LineCurveHighest(2, 0.7), LineCurveHighest(3, 0.7));
    EXPECT_TRUE(IsUndefinedReal(LineCurveSetting(7, 1, 10)));
    EXPECT_TRUE(IsUndefinedReal(LineCurveHighest(7, 1)));
}

TEST(DpContrFlowCurves, FamiliesOverTheSetPressure)
{
    // An undefined set pressure counts as 20 for this curve and as 40 for the one checked next.
    EXPECT_NEAR(FlowCurveValue(1, 7, TDpFlowCurve::Nominal, UndefReal), 12.60, 0.005);
    EXPECT_DOUBLE_EQ(FlowCurveValue(1, 7, TDpFlowCurve::Nominal, UndefReal),
                     FlowCurveValue(1, 7, TDpFlowCurve::Nominal, 20));
    EXPECT_DOUBLE_EQ(FlowCurveValue(2, 8, TDpFlowCurve::Maximum, UndefReal),
                     FlowCurveValue(2, 8, TDpFlowCurve::Maximum, 40));
    EXPECT_DOUBLE_EQ(FlowCurveValue(2, 10, TDpFlowCurve::Minimum, 30), 0);
    EXPECT_DOUBLE_EQ(FlowCurveValue(1, 6, TDpFlowCurve::Minimum, 30), 0);
    const double qnom = FlowCurveValue(1, 9, TDpFlowCurve::Nominal, 25);
    const double qmin = FlowCurveValue(1, 9, TDpFlowCurve::Minimum, 25);
    const double qmax = FlowCurveValue(1, 9, TDpFlowCurve::Maximum, 25);
    EXPECT_DOUBLE_EQ(FlowCurveXp(1, 9, qnom, 25), 0);
    // At the smallest flow the deviation is half the set pressure, 25 / 2 = 12.5, at the largest
    // it is -12.5, and halfway from nominal to largest it is -6.25.
    EXPECT_NEAR(FlowCurveXp(1, 9, qmin, 25), 12.5, 1e-9);
    EXPECT_NEAR(FlowCurveXp(1, 9, qmax, 25), -12.5, 1e-9);
    EXPECT_NEAR(FlowCurveXp(1, 9, (qnom + qmax) / 2, 25), -6.25, 1e-9);
}
