/*
 * Tests the type B calculations, in which a heat conducting device spreads the heat of the pipes:
 * its factors, the heat flux, the device width and the limit curve. TypeB gives a typical floor,
 * while DeviceOnly sets the characteristic value K_WL directly, so that a test can pick a row of
 * the tables. LimitB gathers the outputs of the limit curve, and Writer holds the messages that
 * explain failures. The last tests compare with types A and C and check that coefficients kept
 * between calls do not leak from one floor to another.
 */
#include "EN1264TestFloors.h"
#include "TestSupport.h"

#include "records/values/ErrorsWriter.h"
#include "underfloor/en1264/EN1264Tables.h"
#include "underfloor/en1264/EN1264TypeB.h"

#include <cmath>

namespace {

// Pipes under a 45 mm screed with a 0.5 mm aluminium device over the whole spacing.
TEN1264Floor TypeB(double t = 0.15)
{
    // The device contributes 0.0005 · 200 / 0.125 = 0.8 to K_WL, before the share of the screed.
    TEN1264Floor f = ScreedFloor(t);
    f.SWL = 0.0005;
    f.LambdaWL = 200;
    return f;
}

// A device alone (no screed part in K_WL): K_WL = sWL·λWL/0.125.
TEN1264Floor DeviceOnly(double t, double kWL)
{
    TEN1264Floor f = TypeB(t);
    f.Su = 0;
    // Dividing by 0.125 later gives back kWL exactly, since 0.125 is a power of two. That matters
    // for the type B limit tables, where 0.1 must hit its row and the smallest deviation is
    // undefined.
    f.SWL = kWL * 0.125;
    f.LambdaWL = 1;
    return f;
}

struct TLimitB {
    int Code;
    double QG, DThetaHG, ThetaF;
};

// Room temperature is fixed at 20 °C. CalcLimitCurveTypeB takes DThetaHG as its second argument,
// unlike CalcLimitCurveTypeAC, where it follows the design flux; swapping them would compile
// unnoticed.
TLimitB LimitB(const TEN1264Floor &f, double thetaFMax, double q)
{
    TLimitB r{};
    r.Code = CalcLimitCurveTypeB(r.QG, r.DThetaHG, f, thetaFMax, 20, q, r.ThetaF);
    return r;
}

class EN1264TypeBTest : public EN1264FixtureTest {};

} // namespace

TEST_F(EN1264TypeBTest, ShortTablesOfTheDeviceAndTheContact)
{
    EXPECT_EQ(InfiniteDeviceFactor(0.2), 1.06);
    EXPECT_EQ(InfiniteDeviceFactor(0.375), 1.1);
    // Past 0.375 m the factor stays at its last value, whereas the contact factor below keeps
    // falling.
    EXPECT_EQ(InfiniteDeviceFactor(0.4), 1.1);
    EXPECT_GT(InfiniteDeviceFactor(0.12), 1.02);
    EXPECT_LT(InfiniteDeviceFactor(0.12), 1.04);
    EXPECT_EQ(ContactFactor(0.3), 0.82);
    EXPECT_EQ(ContactFactor(0.45), 0.6);
    EXPECT_LT(ContactFactor(0.5), 0.6);  // the end cubic beyond the last point
}

TEST_F(EN1264TypeBTest, DeviceFactorByCharacteristicValue)
{
    // K_WL selects the source of the factor: the table by pipe diameter below 0.5, the table by
    // K_WL up to 1, and a formula above that.
    double a = 0;
    // Below 0.5 by pipe diameter.
    ASSERT_EQ(DeviceFactorTypeB(0.3, 0.016, 0.2, a), EN1264Ok);
    EXPECT_EQ(a, 0.8);
    // From 0.5 to 1 the table by K_WL.
    ASSERT_EQ(DeviceFactorTypeB(0.8, 0.016, 0.45, a), EN1264Ok);
    EXPECT_EQ(a, 0.93);
    ASSERT_EQ(DeviceFactorTypeB(1.0, 0.016, 0.45, a), EN1264Ok);
    EXPECT_EQ(a, 1.0);
    ASSERT_EQ(DeviceFactorTypeB(0.5, 0.016, 0.05, a), EN1264Ok);
    EXPECT_EQ(a, 0.995);
    // Above 1 towards the infinitely conducting device.
    const double a0 = EN1264Tables().TableAWLByDiameter.Evaluate(0.45, 0.016, 0);
    for (double k : {1.0001, 1.5, 4.0}) {
        ASSERT_EQ(DeviceFactorTypeB(k, 0.016, 0.45, a), EN1264Ok) << k;
        // The formula runs from a0 at K_WL = 0 towards 1.1, the factor of an infinitely conducting
        // device at this spacing. At K_WL = 1 it gives 1.1 - 0.1 = 1.0 whatever a0 is, and so
        // joins the table value without a jump.
        EXPECT_NEAR(a, 1.1 - (1.1 - a0) * std::pow(0.1 / (1.1 - a0), k), 1e-12) << k;
    }
    ASSERT_EQ(DeviceFactorTypeB(1.0001, 0.016, 0.45, a), EN1264Ok);
    EXPECT_NEAR(a, 1.0, 1e-4);
    // Outside the tables.
    EXPECT_EQ(DeviceFactorTypeB(0.3, 0.025, 0.2, a), EN1264Invalid);
    EXPECT_EQ(a, UndefReal);
    EXPECT_EQ(DeviceFactorTypeB(0.3, 0.016, 0.5, a), EN1264Invalid);
    // Cells of the K_WL table that no source gave stay undefined.
    EXPECT_EQ(DeviceFactorTypeB(0.7, 0.016, 0.2, a), EN1264Invalid);
}

TEST_F(EN1264TypeBTest, HeatFluxOfATypicalConstruction)
{
    double q = 0, qu = 0;
    ASSERT_EQ(CalcFloorHeatFluxTypeB(q, qu, 40, 40, 20, 8, TypeB(), false, false), EN1264Ok);
    EXPECT_GT(q, 30);
    EXPECT_LT(q, 90);
    // The downward flux follows the same relation as for type A: the resistance above the pipes
    // times q, plus the 12 K difference, over the lower resistance 1.5.
    EXPECT_NEAR(qu, ((1 / 10.8 + 0.1 + 0.045 / 1.2) * q + 12) / 1.5, 1e-9);
    // A wider spacing gives less.
    double wide = 0;
    CalcFloorHeatFluxTypeB(wide, qu, 40, 40, 20, 8, TypeB(0.3), false, false);
    EXPECT_LT(wide, q);
}

// The device width LWL is limited to the spacing, and an undefined width stands for the full
// spacing. Between no device and full width the coefficient must grow.
TEST_F(EN1264TypeBTest, DeviceWidth)
{
    auto kh = [](const TEN1264Floor &f) {
        double k = 0;
        EXPECT_EQ(CalcEquivalentCoefficientTypeB(k, false, f, false, false), EN1264Ok);
        return k;
    };
    TEN1264Floor full = TypeB();
    full.LWL = full.T;
    TEN1264Floor undefinedWidth = TypeB();
    TEN1264Floor wider = TypeB();
    wider.LWL = 1;
    EXPECT_EQ(kh(full), kh(undefinedWidth));
    EXPECT_EQ(kh(full), kh(wider));

    // No width: the factor without a device.
    TEN1264Floor none = TypeB();
    // A width of 0 and a thickness of 0 describe the same floor through different fields, so the
    // results are compared with a rounding tolerance.
    none.LWL = 0;
    TEN1264Floor noDevice = TypeB();
    noDevice.SWL = 0;
    EXPECT_DOUBLE_EQ(kh(none), kh(noDevice));
    TEN1264Floor half = TypeB();
    half.LWL = 0.075;
    EXPECT_GT(kh(half), kh(none));
    EXPECT_LT(kh(half), kh(full));
}

TEST_F(EN1264TypeBTest, ConstructionsOutsideTheTablesGiveCodeOne)
{
    // The cases hold complete floors, each built by a lambda called on the spot, because some need
    // DeviceOnly as a base. K_WL = 0.3 is chosen for the diameter case so that the table by
    // diameter is the one consulted.
    struct Case {
        const char *name;
        TEN1264Floor floor;
    } cases[] = {
        {"spacing above 0.45", TypeB(0.5)},
        {"diameter outside the K_WL < 0.5 table", [] {
             TEN1264Floor f = DeviceOnly(0.15, 0.3);
             f.D = 0.025;
             return f;
         }()},
        {"negative device width", [] {
             TEN1264Floor f = TypeB();
             f.LWL = -0.01;
             return f;
         }()},
        {"no screed conductivity", [] {
             TEN1264Floor f = TypeB();
             f.LambdaE = 0;
             return f;
         }()},
    };
    for (const Case &c : cases) {
        double q = 0, qu = 0;
        EXPECT_EQ(CalcFloorHeatFluxTypeB(q, qu, 45, 35, 20, 8, c.floor, false, false), EN1264Invalid) << c.name;
        EXPECT_EQ(q, UndefReal) << c.name;
    }
}

// Only K_WL = 0.1 and 1.5 have limit values throughout. At 0.3 m spacing they are B_G = 27.5 with
// n_G = 0.235, and B_G = 83 with n_G = 0.04.
TEST_F(EN1264TypeBTest, LimitCurveOnTheKnownRows)
{
    for (double kWL : {0.1, 1.5}) {
        const TEN1264Floor f = DeviceOnly(0.3, kWL);
        const TLimitB r = LimitB(f, 29, 40);
        ASSERT_EQ(r.Code, EN1264Ok) << kWL;
        double kh = 0;
        CalcEquivalentCoefficientTypeB(kh, false, f, false, false);
        const double bG = kWL == 0.1 ? 27.5 : 83, nG = kWL == 0.1 ? 0.235 : 0.04;
        EXPECT_NEAR(r.DThetaHG, std::pow(bG / kh, 1 / (1 - nG)), 1e-9) << kWL;
        EXPECT_NEAR(r.QG, bG * std::pow(r.DThetaHG, nG), 1e-9) << kWL;
        EXPECT_NEAR(LimitB(f, 29, r.QG).ThetaF, 29.0, 1e-9) << kWL;
    }
    // A narrower device lowers the curve by aWL(LWL)/aWL(T) and keeps the surface relation consistent.
    TEN1264Floor narrow = DeviceOnly(0.3, 1.5);
    // The device covers half of the 0.3 m spacing. The limit flux drops, yet feeding it back must
    // still give 29 °C, so the curve and the surface relation have to use the same reduction.
    narrow.LWL = 0.15;
    const TLimitB full = LimitB(DeviceOnly(0.3, 1.5), 29, 40);
    const TLimitB n = LimitB(narrow, 29, 40);
    ASSERT_EQ(n.Code, EN1264Ok);
    EXPECT_LT(n.QG, full.QG);
    EXPECT_NEAR(LimitB(narrow, 29, n.QG).ThetaF, 29.0, 1e-9);
}

TEST_F(EN1264TypeBTest, DegenerateLimitCurvesAreUndefinedWithCodeOne)
{
    const TLimitB none = LimitB(DeviceOnly(0.3, 0.1), UndefReal, 40);
    EXPECT_EQ(none.Code, EN1264Ok);
    EXPECT_EQ(none.QG, UndefReal);

    // The degenerate inputs name their reason (0: a look-up outside the tables, no message).
    struct Case {
        const char *name;
        TEN1264Floor floor;
        double thetaFMax, q;
        qint32 message;
    } cases[] = {
        {"exponent n_G of 1", DeviceOnly(0.45, 0.1), 29, 40, MsgLimitCurveParameters},
        {"maximum at the room temperature", DeviceOnly(0.3, 0.1), 20, 40, MsgMaximumSurfaceNotAboveRoom},
        {"K_WL between the known rows", DeviceOnly(0.3, 0.5), 29, 40, 0},
        {"K_WL below the table", DeviceOnly(0.3, 0.05), 29, 40, 0},
    };
    for (const Case &c : cases) {
        Writer.Clear();
        const TLimitB r = LimitB(c.floor, c.thetaFMax, c.q);
        EXPECT_EQ(r.Code, EN1264Invalid) << c.name;
        EXPECT_EQ(r.QG, UndefReal) << c.name;
        EXPECT_EQ(r.DThetaHG, UndefReal) << c.name;
        EXPECT_EQ(r.ThetaF, UndefReal) << c.name;
        // A look-up that leaves the tables returns Invalid without a message; only the degenerate
        // inputs are reported.
        ASSERT_EQ(Writer.Count(), c.message ? 1 : 0) << c.name;
        if (c.message) {
            EXPECT_EQ(Writer.Item(0)->Code(), c.message) << c.name;
        }
    }
    Writer.Clear();
    // Repeats the first case, since the loop cleared its message, to read the values it carries.
    LimitB(DeviceOnly(0.45, 0.1), 29, 40);
    ASSERT_EQ(Writer.Count(), 1);
    EXPECT_EQ(Writer.Item(0)->GetReal(0), 0.0);  // B_G
    EXPECT_EQ(Writer.Item(0)->GetReal(1), 1.0);  // n_G
}

TEST_F(EN1264TypeBTest, NegativeDesignFluxKeepsTheLimitCurveAsTypesAAndCDo)
{
    // The curve does not depend on the design flux; only the surface temperature is undefined.
    for (double kWL : {0.1, 1.5}) {
        const TEN1264Floor f = DeviceOnly(0.3, kWL);
        const TLimitB positive = LimitB(f, 29, 40);
        ASSERT_EQ(positive.Code, EN1264Ok) << kWL;
        // Drops what the positive run may have left, so that the count covers the negative run
        // alone.
        Writer.Clear();
        const TLimitB negative = LimitB(f, 29, -5);
        EXPECT_EQ(negative.Code, EN1264Invalid) << kWL;
        EXPECT_EQ(negative.QG, positive.QG) << kWL;
        EXPECT_EQ(negative.DThetaHG, positive.DThetaHG) << kWL;
        EXPECT_EQ(negative.ThetaF, UndefReal) << kWL;
        ASSERT_EQ(Writer.Count(), 1) << kWL;
        EXPECT_EQ(Writer.Item(0)->Code(), MsgNegativeDesignFlux) << kWL;
        EXPECT_EQ(Writer.Item(0)->GetReal(0), -5.0) << kWL;
    }
    // Types A and C behave alike.
    TEN1264Floor a = ScreedFloor();
    double qG = 0, dThetaHG = 0, thetaF = 0, qGPositive = 0, dPositive = 0;
    ASSERT_EQ(CalcLimitCurveTypeAC(qGPositive, a, 29, 20, 40, dPositive, thetaF, false, false), EN1264Ok);
    // thetaF still holds the valid temperature of the previous call, so the failed call has to
    // overwrite it with UndefReal.
    EXPECT_EQ(CalcLimitCurveTypeAC(qG, a, 29, 20, -5, dThetaHG, thetaF, false, false), EN1264Invalid);
    EXPECT_EQ(qG, qGPositive);
    EXPECT_EQ(dThetaHG, dPositive);
    EXPECT_EQ(thetaF, UndefReal);
}

// Kept coefficients may speed up a repeated calculation but must not alter it. Each floor is first
// computed without the cache, then again with it after a type A run and after a limit curve, and
// compared exactly.
TEST_F(EN1264TypeBTest, KeptCoefficientsNeverChangeAnotherConstructionsResult)
{
    // Same geometry as the first type B floor but without a device, so that stale factors are the
    // more likely to be taken as matching.
    TEN1264Floor typeA = TypeB();
    typeA.SWL = 0;
    const TEN1264Floor constructions[] = {TypeB(0.15), TypeB(0.3), DeviceOnly(0.3, 1.5)};
    auto fluxB = [](const TEN1264Floor &f, bool cache) {
        double q = 0, qu = 0;
        CalcFloorHeatFluxTypeB(q, qu, 45, 35, 20, 8, f, cache, false);
        return q;
    };
    std::vector<double> fresh;
    for (const auto &f : constructions)
        fresh.push_back(fluxB(f, false));
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(constructions); ++i) {
            // A type A calculation in between shares the spacing-factor slot.
            double q = 0, qu = 0;
            CalcFloorHeatFluxTypeAC(q, qu, 45, 35, 20, 8, typeA, true, false);
            EXPECT_EQ(fluxB(constructions[i], true), fresh[i]) << i;
            // The outcome is ignored; the call is here only to see whether it disturbs the kept
            // coefficients.
            LimitB(constructions[i], 29, 40);
            EXPECT_EQ(fluxB(constructions[i], true), fresh[i]) << i;
        }
}
