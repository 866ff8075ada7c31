#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "RadiatorTestItems.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/RadiatorCatalogueSeam.h"
#include "rooms/radiators/RadiatorRows.h"

#include <cmath>

namespace {

// Sets the cooling limits of the design settings for the test.
class TCoolingLimits {
public:
    TCoolingLimits(double dTMin, double dTMax)
        : FMin(RadDTMin())
        , FMax(RadDTMax())
    {
        RadDTMin() = dTMin;
        RadDTMax() = dTMax;
    }
    ~TCoolingLimits()
    {
        RadDTMin() = FMin;
        RadDTMax() = FMax;
    }

private:
    double FMin, FMax;
};

} // namespace

// C1 6, C2 1, n 1.3, F = 10 x 0.25 m2 at Ts 75, ti 20 and the flow of 1000 W cooled by 20 K.
TEST(RadiatorOutputTest, TheExponentLawAlongTheRadiatorGivesTheWorkedOutputs)
{
    auto item = SectionalRadiator();
    item->GetSizeRow(2)->SetNel(10);
    const double G = 1000 / (20 * 4186.0);
    const struct {
        double Qcor, Beta, Expected;
    } cases[] = {{1.0, 1.0, 1601.5}, {1.1, 1.0, 1685.5}, {1.0, 1.2, 1441.4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Expected);
        item->GetSizeRow(2)->SetQcor(c.Qcor);
        EXPECT_NEAR(item->CalcOutput(2, 75, 20, G, c.Beta), c.Expected, 0.1);
    }
    EXPECT_EQ(item->CalcOutput(2, 20, 20, G, 1), 0);
}

// n = 1 and n < 1 are the limits of the law, not divisions by zero.
TEST(RadiatorOutputTest, TheLimitsOfTheExponentLawAreDefined)
{
    const double G = 0.02, dT = 50, K = 12;
    const double atZero = RadiatorExponentLawOutput(K, G, dT, 0, 1);
    EXPECT_NEAR(atZero, 4186 * G * dT * (1 - std::exp(-K / (4186 * G))), 1e-9);
    // Continuous through m = 0.
    EXPECT_NEAR(RadiatorExponentLawOutput(K, G, dT, 1e-6, 1), atZero, 1e-2);
    EXPECT_NEAR(RadiatorExponentLawOutput(K, G, dT, -1e-6, 1), atZero, 1e-2);
    // n = 0.5: 1 + m x is not positive, the water leaves at room temperature.
    EXPECT_DOUBLE_EQ(RadiatorExponentLawOutput(5000, G, dT, -0.5, 1), 4186 * G * dT);
    for (double m : {-0.5, -0.1, 0.0, 0.3, 0.9}) {
        SCOPED_TRACE(m);
        const double q = RadiatorExponentLawOutput(K, G, dT, m, 1);
        EXPECT_TRUE(std::isfinite(q));
        EXPECT_GT(q, 0);
        EXPECT_LE(q, 4186 * G * dT);
    }
    EXPECT_TRUE(IsUndefinedReal(RadiatorExponentLawOutput(K, G, dT, 0.3, 0)));
    EXPECT_TRUE(IsUndefinedReal(RadiatorExponentLawOutput(K, -G, dT, 0.3, 1)));
}

TEST(RadiatorOutputTest, TheCatalogueOutputIsDefinedAtNOfOneAndUndefinedWhereItCannotBeAnswered)
{
    const double n1 = CalcRadiatorOutput(75, 65, 20, 6, 1, 0, 0, 0, 10, 0, 0.25);
    ASSERT_FALSE(IsUndefinedReal(n1));
    EXPECT_TRUE(std::isfinite(n1));
    // The log-mean difference is the limit of the exponent law's mean difference.
    EXPECT_NEAR(CalcRadiatorOutput(75, 65, 20, 6, 1, 1e-7, 0, 0, 10, 0, 0.25), n1, 0.01);
    // With A0 0: C1 (dTa)^(1+m) F^C2 and the mean-difference factor.
    const double phi = 0.3 * (1 - 45.0 / 55) / ((std::pow(45.0 / 55, -0.3) - 1) * std::pow((1 + 45.0 / 55) / 2, 1.3));
    EXPECT_NEAR(CalcRadiatorOutput(75, 65, 20, 6, 1, 0.3, 0, 0, 10, 0, 0.25), 6 * std::pow(50.0, 1.3) * 2.5 * phi,
                1e-6);
    const struct {
        const char *What;
        double Ts, Tr, ti, C1, F0, Fel;
    } undefined[] = {{"return at supply", 75, 75, 20, 6, 0, 0.25}, {"return at room", 75, 20, 20, 6, 0, 0.25},
                     {"return above supply", 65, 75, 20, 6, 0, 0.25}, {"C1 too small", 75, 65, 20, 1e-10, 0, 0.25},
                     {"negative area", 75, 65, 20, 6, -5, 0.25},     {"no area: settles at 0 W", 75, 65, 20, 6, 0, 0},
                     {"undefined coefficient", 75, 65, 20, 6, UndefReal, 0.25}};
    for (const auto &c : undefined) {
        SCOPED_TRACE(c.What);
        EXPECT_TRUE(IsUndefinedReal(CalcRadiatorOutput(c.Ts, c.Tr, c.ti, c.C1, 1, 0.3, 0, 0, 10, c.F0, c.Fel)));
    }
}

TEST(RadiatorOutputTest, TheCatalogueOutputUsesTheSpecificHeatOfTheInstalledWaterProperties)
{
    // With a flow-dependent capacity the flow, and so the output, follows the specific heat.
    const double fixed = CalcRadiatorOutput(75, 65, 20, 6, 1, 0.3, 0.05, 0.1, 10, 0, 0.25);
    TRadiatorCatalogueServices services;
    services.WaterSpecificHeat = [](double) { return 2000.0; };
    TRadiatorCatalogueServicesScope scope(services);
    const double other = CalcRadiatorOutput(75, 65, 20, 6, 1, 0.3, 0.05, 0.1, 10, 0, 0.25);
    ASSERT_FALSE(IsUndefinedReal(fixed));
    ASSERT_FALSE(IsUndefinedReal(other));
    EXPECT_GT(std::fabs(other - fixed), 1);
}

TEST(RadiatorOutputTest, TheFlowForAnOutputNeedsTheCoolingLimits)
{
    auto item = SectionalRadiator();
    double Q = 0, G = 0;
    quint8 status = 99;
    {
        TCoolingLimits unset(0, 0);
        item->CalcFlowForOutput(1, Q, 75, 20, 800, 1, status, G);
        EXPECT_TRUE(IsUndefinedReal(Q));
        EXPECT_TRUE(IsUndefinedReal(G));
    }
    TCoolingLimits limits(5, 30);
    // Large enough at the smallest flow, in between (bisection), too small at the largest flow.
    for (double Qreq : {300.0, 1500.0, 5000.0}) {
        SCOPED_TRACE(Qreq);
        item->CalcFlowForOutput(1, Q, 75, 20, Qreq, 1, status, G);
        ASSERT_FALSE(IsUndefinedReal(Q));
        ASSERT_FALSE(IsUndefinedReal(G));
        EXPECT_EQ(status, rssFound);
        EXPECT_NEAR(item->CalcOutput(1, 75, 20, G, 1), Q, 1e-9);
        if (Qreq == 1500.0) {
            EXPECT_NEAR(Q, Qreq, 0.005 * Qreq);
        }
    }
    item->CalcFlowForOutput(1, Q, 20, 20, 800, 1, status, G);
    EXPECT_EQ(status, rssSupplyNotAboveRoom);
    EXPECT_EQ(Q, 0.01);
    EXPECT_NEAR(G, 800 / (4186 * 5.0), 1e-12);
    // A size without output cannot give any flow.
    item->GetSizeRow(1)->SetNel(0);
    item->CalcFlowForOutput(1, Q, 75, 20, 800, 1, status, G);
    EXPECT_TRUE(IsUndefinedReal(Q));
    EXPECT_TRUE(IsUndefinedReal(G));
}
