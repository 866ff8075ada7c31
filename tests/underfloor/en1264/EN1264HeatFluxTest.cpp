/*
 * Checks the heat flux, equivalent coefficient and limit curve calculations for floor types A and
 * C against formulas worked out in the tests. The floor tests start from TypeA, change the fields
 * they need and call the routines directly or through Flux and Limit, which fix the temperatures
 * and gather the output parameters. Failures are judged by the returned code, by UndefReal outputs
 * and by the messages collected in Writer. The routines share kept coefficients and a message
 * switch, so the last tests mix cached calls on different floors, and tests that turn the switch
 * off put it back.
 */
#include "EN1264TestFloors.h"
#include "TestSupport.h"

#include "lib/text/NumberedTexts.h"
#include "records/values/ErrorsWriter.h"
#include "underfloor/en1264/EN1264HeatFlux.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Type A: the shared screed floor.
TEN1264Floor TypeA(double t = 0.15) { return ScreedFloor(t); }

// Return code and the three outputs of one limit curve run, so that several runs can be compared
// side by side. A field equal to UndefReal has no result.
struct TLimit {
    int Code;
    double QG, DThetaHG, ThetaF;
};

// Runs the limit curve at a room temperature of 20 °C. The design flux q does not enter QG or
// DThetaHG, only ThetaF, so a test can pass a returned QG back in as q and expect thetaFMax as the
// surface temperature.
TLimit Limit(const TEN1264Floor &f, double thetaFMax, double q, bool useCache = false)
{
    // Zeroed first, so an UndefReal found later was written by the calculation and is not a
    // leftover.
    TLimit r{};
    r.Code = CalcLimitCurveTypeAC(r.QG, f, thetaFMax, 20, q, r.DThetaHG, r.ThetaF, useCache, false);
    return r;
}

// Upward heat flux for 45/35 °C water with 20 °C both above and below the floor. The downward flux
// is dropped; the return code is handed out only when the caller passes a pointer.
double Flux(const TEN1264Floor &f, bool useCache = false, bool peripheral = false, int *code = nullptr)
{
    double q = 0, qu = 0;
    const int c = CalcFloorHeatFluxTypeAC(q, qu, 45, 35, 20, 20, f, useCache, peripheral);
    if (code)
        *code = c;
    return q;
}

class EN1264Test : public EN1264FixtureTest {};

} // namespace

// ------------------------------------------------------------------------------ shared routines

TEST_F(EN1264Test, LogMeanTemperatureDifference)
{
    // Equal supply and return would give 0/0 in the logarithmic formula, so 40/40/20 must yield
    // the plain difference 20, and 15/15/20 yields -5. With 20/20/20 both temperatures sit at room
    // level and the supply message wins, which fixes the order of the checks.
    struct Case {
        double v, r, i;
        int code;
        double dTheta;  // expected ΔθH; 99 = left alone
    } cases[] = {
        {45, 35, 20, 0, 10 / std::log(25.0 / 15.0)},
        {40, 40, 20, 0, 20},
        {15, 15, 20, 0, -5},
        {40, 15, 20, MsgTemperatureDifferenceSigns, 99},
        {40, 20, 20, MsgReturnAtRoomTemperature, 99},
        {20, 20, 20, MsgSupplyAtRoomTemperature, 99},
        {20, 35, 20, MsgSupplyAtRoomTemperature, 99},
    };
    for (const Case &c : cases) {
        Writer.Clear();
        // 99 cannot result from any of these inputs, so finding it afterwards proves that a failed
        // call leaves the output alone.
        double d = 99;
        EXPECT_EQ(LogMeanTemperatureDifference(d, c.v, c.r, c.i), c.code) << c.v << "/" << c.r;
        EXPECT_DOUBLE_EQ(d, c.dTheta) << c.v << "/" << c.r;
        // An assertion rather than an expectation, because the next step reads item 0, which
        // exists only if a message was written.
        ASSERT_EQ(Writer.Count(), c.code == 0 ? 0 : 1) << c.v << "/" << c.r;
        if (c.code != 0) {
            EXPECT_EQ(Writer.Item(0)->Code(), c.code);
        }
    }
    double d = 0;
    LogMeanTemperatureDifference(d, 45, 35, 20);
    EXPECT_NEAR(d, 19.576, 0.0005);
}

// A message carries the two temperature differences and not the temperatures: for 40/15/20 these
// are 40 - 20 = 20 and 15 - 20 = -5. The texts show them with a decimal comma.
TEST_F(EN1264Test, TemperatureMessagesCarryTheirValuesAndObeyTheSwitch)
{
    double d = 0;
    LogMeanTemperatureDifference(d, 40, 15, 20);
    ASSERT_EQ(Writer.Count(), 1);
    const TErrorItem *item = Writer.Item(0);
    EXPECT_EQ(item->Code(), 461127);
    EXPECT_EQ(item->GetReal(0), 20.0);
    EXPECT_EQ(item->GetReal(1), -5.0);
    EXPECT_TRUE(item->GetText().contains(QStringLiteral("Endzeichen"))) << item->GetText().toStdString();
    EXPECT_TRUE(item->GetText().contains(QStringLiteral("20,0!b K)"))) << item->GetText().toStdString();
    EXPECT_TRUE(item->GetText().contains(QStringLiteral("-5,0!b K)"))) << item->GetText().toStdString();

    EXPECT_EQ(LoadNumberedText(MsgSupplyAtRoomTemperature),
              QStringLiteral("Versorgungstemperatur darf nicht der Innentemperatur entsprechen (%0.1F°C)."));
    EXPECT_EQ(LoadNumberedText(MsgReturnAtRoomTemperature),
              QStringLiteral("Rücklauftemperatur darf nicht der Innentemperatur entsprechen (%0.1F°C)."));

    Writer.Clear();
    // A room temperature other than 20 °C shows that the message takes its value from the
    // arguments.
    LogMeanTemperatureDifference(d, 40, 21.5, 21.5);
    ASSERT_EQ(Writer.Count(), 1);
    EXPECT_EQ(Writer.Item(0)->GetReal(0), 21.5);

    Writer.Clear();
    // The switch outlives the call, so the returned previous state is kept and restored below;
    // otherwise later tests would find no messages. Only the message is suppressed, the return
    // code stays the same.
    const bool previous = SetEN1264MessagesEnabled(false);
    EXPECT_TRUE(previous);
    EXPECT_EQ(LogMeanTemperatureDifference(d, 40, 15, 20), MsgTemperatureDifferenceSigns);
    SetEN1264MessagesEnabled(previous);
    EXPECT_EQ(Writer.Count(), 0);
}

TEST_F(EN1264Test, SurfaceAndDownwardHeatFlux)
{
    double q = 0;
    EXPECT_EQ(SurfaceHeatFlux(q, 29, 20), EN1264Ok);
    EXPECT_NEAR(q, 100.01, 0.005);
    // No temperature difference is a valid case with a flux of 0; only a surface colder than the
    // room is rejected.
    EXPECT_EQ(SurfaceHeatFlux(q, 20, 20), EN1264Ok);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(SurfaceHeatFlux(q, 19.9, 20), EN1264Invalid);
    EXPECT_EQ(q, UndefReal);

    double qu = 7;
    EXPECT_EQ(DownwardHeatFlux(qu, 20, 8, 0.1, 1.2, 0.045, 1.5, 67.36), EN1264Ok);
    // The upper resistances are 1/10.8 + 0.1 + 0.045/1.2 = 0.2301. Multiplied by 67.36 this gives
    // 15.5, the 12 K between room and space below are added, and dividing by the lower resistance
    // 1.5 gives about 18.33.
    EXPECT_NEAR(qu, ((1 / 10.8 + 0.1 + 0.0375) * 67.36 + 12) / 1.5, 1e-12);
    qu = 7;
    // A lower resistance of 0 would be a division by zero. Unlike SurfaceHeatFlux, this routine
    // keeps the old output on failure, hence the 7.
    EXPECT_EQ(DownwardHeatFlux(qu, 20, 8, 0.1, 1.2, 0.045, 0, 67.36), EN1264Invalid);
    EXPECT_EQ(qu, 7);
}

// ------------------------------------------------------------------------------ types A and C

TEST_F(EN1264Test, TypeAHeatFluxAgreesWithTheStandardExample)
{
    TEN1264Floor f = TypeA();
    double kh = 0;
    ASSERT_EQ(CalcEquivalentCoefficientTypeAC(kh, false, false, f, false), EN1264Ok);
    // With the reference pipe B = 6.7 and K_H = B·aB·aT^-1·au^0·aD^-1.
    const double aB = 0.1375925925925926 / (0.045 / 1.2 + 1 / 10.8 + 0.1);
    // aB is 0.1376/0.2301 = 0.598, so the coefficient is 6.7 · 0.598 / 1.156 / 1.029 = 3.368, and
    // 20 K above room temperature give 67.36.
    EXPECT_NEAR(kh, 6.7 * aB / 1.156 / 1.029, 1e-12);
    EXPECT_NEAR(kh * 20, 67.36, 0.005);

    double q = 0, qu = 0;
    // Supply equals return, so the temperature difference is exactly 20 K and q can be compared
    // with kh · 20 from above.
    ASSERT_EQ(CalcFloorHeatFluxTypeAC(q, qu, 40, 40, 20, 8, f, false, false), EN1264Ok);
    EXPECT_NEAR(q, 67.36, 0.005);
    EXPECT_NEAR(qu, ((1 / 10.8 + 0.1 + 0.0375) * q + 12) / 1.5, 1e-9);
}

// Up to a screed cover of 0.1 m the thickness acts through the table factors. Anything beyond is
// added in series as a resistance: for 0.12 m the reciprocal coefficient grows by 0.02/1.6 =
// 0.0125.
TEST_F(EN1264Test, ThickScreedAboveTheLimitEntersAsAResistance)
{
    TEN1264Floor f = TypeA();
    f.LambdaE = 1.6;  // keeps su/λE and the covering factor comparable
    double atLimit = 0, thin = 0, thick = 0;
    f.Su = 0.1;
    CalcEquivalentCoefficientTypeAC(atLimit, false, false, f, false);
    f.Su = 0.08;
    CalcEquivalentCoefficientTypeAC(thin, false, false, f, false);
    f.Su = 0.12;
    CalcEquivalentCoefficientTypeAC(thick, false, false, f, false);
    EXPECT_GT(thin, atLimit);
    EXPECT_NEAR(thick, 1 / (1 / atLimit + 0.02 / 1.6), 1e-12);
}

TEST_F(EN1264Test, WideSpacingScalesTheCoefficientOfTheTableSpacing)
{
    double at375 = 0, at400 = 0;
    CalcEquivalentCoefficientTypeAC(at375, false, false, TypeA(0.375), false);
    CalcEquivalentCoefficientTypeAC(at400, false, false, TypeA(0.4), false);
    EXPECT_NEAR(at400, at375 * 0.375 / 0.4, 1e-12);
}

// With a sheath of 0.02 m the diameter exponent becomes 0, where the bare 0.016 m pipe has -1, so
// the diameter factor drops out of the product.
TEST_F(EN1264Test, SheathedPipeTakesTheSheathDiameterForTheDiameterExponent)
{
    TEN1264Floor f = TypeA();
    f.DM = 0.02;
    f.LambdaM = 0.35;
    double sheathed = 0;
    ASSERT_EQ(CalcEquivalentCoefficientTypeAC(sheathed, false, false, f, false), EN1264Ok);
    EXPECT_EQ(EN1264Coefficients().DiameterExponent, 0);
    // The sheath bracket: ln(dM/D)/(2λM) + ln(D/(D-2sR))/(2λR) - ln(dM/(dM-0.004))/0.7.
    const double aB = 0.1375925925925926 / (0.045 / 1.2 + 1 / 10.8 + 0.1);
    const double product = aB / 1.156;  // au^0, aD^0
    // The first and last terms cancel here, as 0.02/0.016 appears in both. What remains is
    // ln(0.016/0.012)/0.7 = 0.411, which lowers B from 6.7 to about 6.23.
    const double wall = std::log(0.02 / 0.016) / 0.7 + std::log(0.016 / 0.012) / 0.7 - std::log(0.02 / 0.016) / 0.7;
    const double b = 1 / (1 / 6.7 + 1.1 / std::numbers::pi * product * 0.15 * wall);
    EXPECT_NEAR(sheathed, b * product, 1e-9);
}

// Each case spoils a single field, selected by a member pointer, on an otherwise valid floor, so a
// failure can be traced to that field. A wall of 0.008 m is half the 0.016 m diameter and leaves
// no inner diameter for the logarithm.
TEST_F(EN1264Test, InputsOutsideTheTablesGiveCodeOne)
{
    struct Case {
        const char *name;
        double TEN1264Floor::*field;
        double value;
    } cases[] = {
        {"covering above 0.15", &TEN1264Floor::RLambdaB, 0.16},
        {"spacing below 0.05", &TEN1264Floor::T, 0.049},
        {"no screed conductivity", &TEN1264Floor::LambdaE, 0},
        {"pipe wall through the axis", &TEN1264Floor::SR, 0.008},
        {"no wall conductivity", &TEN1264Floor::LambdaR, 0},
    };
    for (const Case &c : cases) {
        TEN1264Floor f = TypeA();
        f.*c.field = c.value;
        int code = -1;
        EXPECT_EQ(Flux(f, false, false, &code), UndefReal) << c.name;
        EXPECT_EQ(code, EN1264Invalid) << c.name;
    }
    // su/λE below 0.01: the flux is computed, the limit curve is not.
    TEN1264Floor f = TypeA();
    // 0.045/5 = 0.009 lies just below the limit. The screed conductivity therefore has two
    // different valid ranges, a wider one for the flux and a narrower one for the limit curve.
    f.LambdaE = 5;
    int code = -1;
    EXPECT_NE(Flux(f, false, false, &code), UndefReal);
    EXPECT_EQ(code, EN1264Ok);
    EXPECT_EQ(Limit(f, 29, 50).Code, EN1264Invalid);
}

// The limit point is where q = kh · Δθ meets q = B_G · Δθ^n_G. With kh = 3.368 this is
// (76.3/3.368)^(1/0.924), about 29.3 K, and a limit flux of about 98.6, just under the surface
// maximum of 100.01.
TEST_F(EN1264Test, LimitCurveMeetsTheMaximumSurfaceTemperature)
{
    const TEN1264Floor f = TypeA();
    double kh = 0;
    CalcEquivalentCoefficientTypeAC(kh, false, false, f, false);
    const TLimit r = Limit(f, 29, 67.36);
    ASSERT_EQ(r.Code, EN1264Ok);
    // B_G 76.3 and n_G 0.076 at T 0.15, su/λE 0.0375; φ = 1.
    EXPECT_NEAR(r.DThetaHG, std::pow(76.3 / kh, 1 / (1 - 0.076)), 1e-9);
    EXPECT_NEAR(r.QG, 76.3 * std::pow(r.DThetaHG, 0.076), 1e-9);
    EXPECT_LT(r.QG, 100.01);
    // The surface temperature of the limit flux is the maximum.
    EXPECT_NEAR(Limit(f, 29, r.QG).ThetaF, 29.0, 1e-9);
    EXPECT_LT(r.ThetaF, 29.0);
    EXPECT_GT(r.ThetaF, 20.0);

    // Edge zone: 35 °C.
    const TLimit edge = Limit(f, 35, 67.36);
    EXPECT_GT(edge.QG, r.QG);
    // The round trip must hold for the edge zone too, where the allowed rise is 15 K instead of 9
    // K and the temperature factor is no longer 1.
    EXPECT_NEAR(Limit(f, 35, edge.QG).ThetaF, 35.0, 1e-9);
}

TEST_F(EN1264Test, LimitCurveAboveTheTableSpacingIsScaledConsistently)
{
    // su/T at most 0.173: fG = 1, the curve is the one of 0.375 m scaled by 0.375/T.
    const TEN1264Floor wide = TypeA(0.45);
    const TLimit at375 = Limit(TypeA(0.375), 29, 50);
    const TLimit r = Limit(wide, 29, 50);
    ASSERT_EQ(r.Code, EN1264Ok);
    EXPECT_NEAR(r.QG, at375.QG * 0.375 / 0.45, 1e-9);
    // The curve and the coefficient are both multiplied by 0.375/T, so their intersection moves
    // down in flux but stays at the same temperature difference.
    EXPECT_NEAR(r.DThetaHG, at375.DThetaHG, 1e-9);
    EXPECT_NEAR(Limit(wide, 29, r.QG).ThetaF, 29.0, 1e-9);

    // su/T above 0.173: the fG correction towards the surface-flux maximum.
    TEN1264Floor deep = TypeA(0.4);
    deep.Su = 0.09;
    deep.LambdaE = 2.0;
    const TLimit d = Limit(deep, 29, 50);
    ASSERT_EQ(d.Code, EN1264Ok);
    TEN1264Floor deepAt375 = deep;
    deepAt375.T = 0.375;
    const TLimit base = Limit(deepAt375, 29, 50);
    const double a = base.QG * 0.375 / 0.4;
    // 0.09/0.4 = 0.225 exceeds 0.173 by 0.052, giving exp(-20 · 0.0027) = 0.947. The limit flux
    // thus moves about 5 % of the way from the scaled value a towards qMax.
    const double e = std::exp(-20 * std::pow(0.09 / 0.4 - 0.173, 2));
    double qMax = 0;
    SurfaceHeatFlux(qMax, 29, 20);
    EXPECT_NEAR(d.QG, qMax - e * (qMax - a), 1e-9);
    EXPECT_NEAR(Limit(deep, 29, d.QG).ThetaF, 29.0, 1e-9);
}

// At the limit flux the floor is at θF,max at every spacing: above 0.375 m the surface temperature
// is read from the same scaled curve. Read from the unscaled curve of 0.375 m it would stay below
// the maximum the wider the spacing (27.6 °C at 0.45 m, 26.9 °C at 0.5 m).
TEST_F(EN1264Test, WideSpacingsReachTheMaximumSurfaceTemperatureAtTheLimitFlux)
{
    const struct {
        double T;
        double Unscaled;
    } cases[] = {{0.375, 29.0}, {0.45, 27.6}, {0.5, 26.9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.T);
        const TEN1264Floor f = TypeA(c.T);
        ASSERT_LE(f.Su / f.T, 0.173) << "no fG correction here";
        const TLimit r = Limit(f, 29, 50);
        ASSERT_EQ(r.Code, EN1264Ok);
        EXPECT_NEAR(Limit(f, 29, r.QG).ThetaF, 29.0, 1e-9);
        // One percent less flux must stay below the maximum, which rules out a surface temperature
        // that is merely clamped to 29.
        EXPECT_LT(Limit(f, 29, r.QG * 0.99).ThetaF, 29.0);

        TEN1264Floor atTable = f;
        atTable.T = 0.375;
        // Recomputes the surface temperature from the curve and coefficient of 0.375 m without
        // scaling, to show the lower readings this would give. At 0.375 m itself both ways agree
        // on 29.0.
        double bG = 0, nG = 0, kh = 0, unscaled = 0;
        ASSERT_EQ(LimitParametersTypeAC(f.Su, f.LambdaE, 0.375, bG, nG), EN1264Ok);
        ASSERT_EQ(CalcEquivalentCoefficientTypeAC(kh, false, false, atTable, false), EN1264Ok);
        ASSERT_EQ(LimitSurfaceTemperature(r.QG, bG, nG, kh, 1, 20, unscaled), EN1264Ok);
        EXPECT_NEAR(unscaled, c.Unscaled, 0.05);
    }
}

TEST_F(EN1264Test, DegenerateLimitCurvesAreUndefinedWithCodeOne)
{
    const TEN1264Floor f = TypeA();
    // An undefined maximum means that no limit is asked for, so the code is Ok although no curve
    // results.
    const TLimit none = Limit(f, UndefReal, 50);
    EXPECT_EQ(none.Code, EN1264Ok);
    EXPECT_EQ(none.QG, UndefReal);

    // Each degenerate input names its reason with its own message and values.
    struct Case {
        const char *name;
        double thetaFMax, q;
        bool curveDefined;
        qint32 message;
        std::vector<double> values;
    } cases[] = {
        {"maximum at the room temperature", 20, 50, false, MsgMaximumSurfaceNotAboveRoom, {20, 20}},
        {"maximum below the room temperature", 18, 50, false, MsgMaximumSurfaceNotAboveRoom, {18, 20}},
        {"negative design flux", 29, -10, true, MsgNegativeDesignFlux, {-10}},
    };
    for (const Case &c : cases) {
        Writer.Clear();
        const TLimit r = Limit(f, c.thetaFMax, c.q);
        EXPECT_EQ(r.Code, EN1264Invalid) << c.name;
        EXPECT_EQ(r.ThetaF, UndefReal) << c.name;
        EXPECT_EQ(r.QG != UndefReal, c.curveDefined) << c.name;
        // UndefReal is itself a finite number, so this check catches NaN or infinity from a power
        // or division that ran on degenerate input.
        EXPECT_TRUE(std::isfinite(r.QG) && std::isfinite(r.DThetaHG)) << c.name;
        ASSERT_EQ(Writer.Count(), 1) << c.name;
        EXPECT_EQ(Writer.Item(0)->Code(), c.message) << c.name;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(Writer.Item(0)->GetReal(int(i)), c.values[i]) << c.name << " " << i;
    }
}

// Calls the single steps directly to provoke each message: n_G = 1 would divide by zero in the
// exponent 1/(1 - n_G), and B_G = 0 leaves no curve to intersect.
TEST_F(EN1264Test, LimitCurveMessagesReadAsTheirTextsAndObeyTheSwitch)
{
    double d = 0, g = 0;
    EXPECT_EQ(LimitCurvePoint(1, 27.5, 1.0, 5, d, g), EN1264Invalid);
    EXPECT_EQ(LimitCurvePoint(1, 0, 0.2, 5, d, g), EN1264Invalid);
    double phi = 0;
    EXPECT_EQ(LimitTemperatureFactor(21.5, 21.5, phi), EN1264Invalid);
    double thetaF = 0;
    EXPECT_EQ(LimitSurfaceTemperature(-12.5, 27.5, 0.2, 5, 1, 20, thetaF), EN1264Invalid);
    // An undefined design flux (no heat flux) is no negative one.
    EXPECT_EQ(LimitSurfaceTemperature(UndefReal, 27.5, 0.2, 5, 1, 20, thetaF), EN1264Invalid);
    // Five calls fail but only four report: the undefined flux returns Invalid silently. The order
    // of the messages follows the order of the calls, which the loop below relies on.
    ASSERT_EQ(Writer.Count(), 4);
    const QString texts[] = {
        QStringLiteral("Die Grenzkurve ist mit B!-G!= = !B27,5!b W/m!+2!= und n!-G!= = !B1,000!b nicht bestimmt"),
        QStringLiteral("B!-G!= = !B0,0!b W/m!+2!= und n!-G!= = !B0,200!b"),
        QStringLiteral("Die maximale Oberflächentemperatur (!B21,5!b°C) muss höher als die Innentemperatur "
                       "(!B21,5!b°C) sein."),
        QStringLiteral("negative Wärmestromdichte (!B-12,5!b W/m!+2!=) nicht bestimmt."),
    };
    const qint32 numbers[] = {MsgLimitCurveParameters, MsgLimitCurveParameters, MsgMaximumSurfaceNotAboveRoom,
                              MsgNegativeDesignFlux};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Writer.Item(i)->Code(), numbers[i]) << i;
        EXPECT_TRUE(Writer.Item(i)->GetText().contains(texts[i])) << Writer.Item(i)->GetText().toStdString();
    }

    Writer.Clear();
    const bool previous = SetEN1264MessagesEnabled(false);
    EXPECT_EQ(Limit(TypeA(), 20, 50).Code, EN1264Invalid);
    EXPECT_EQ(Limit(TypeA(), 29, -10).Code, EN1264Invalid);
    SetEN1264MessagesEnabled(previous);
    EXPECT_EQ(Writer.Count(), 0);
}

// ------------------------------------------------------------------------------ kept coefficients

TEST_F(EN1264Test, RepeatedCalculationsInAnyOrderGiveTheSameResults)
{
    // 0.45 and 0.4 both fall back on the coefficient of 0.375 m, so a value kept for one could
    // easily be taken for the other; 0.15 and 0.1 use their own.
    const TEN1264Floor constructions[] = {TypeA(0.15), TypeA(0.45), TypeA(0.4), TypeA(0.1)};
    struct TResult {
        double q, qG, thetaF;
    };
    auto calculate = [](const TEN1264Floor &f, bool useCache, bool limitFirst) {
        TResult r{};
        double dThetaHG = 0;
        if (limitFirst)
            CalcLimitCurveTypeAC(r.qG, f, 29, 20, 60, dThetaHG, r.thetaF, useCache, false);
        r.q = Flux(f, useCache);
        if (!limitFirst)
            CalcLimitCurveTypeAC(r.qG, f, 29, 20, 60, dThetaHG, r.thetaF, useCache, false);
        return r;
    };
    std::vector<TResult> fresh;
    for (const TEN1264Floor &f : constructions)
        fresh.push_back(calculate(f, false, false));
    // Trials of a search repeat the same construction with the cache, limit curve and flux mixed,
    // and other constructions pass in between without a reset.
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < std::size(constructions); ++i)
            for (bool limitFirst : {false, true}) {
                const TResult r = calculate(constructions[i], true, limitFirst);
                // Exact equality is intended: a cached run has to repeat the uncached result bit
                // for bit, whichever calculation ran first.
                EXPECT_EQ(r.q, fresh[i].q) << i << " round " << round;
                EXPECT_EQ(r.qG, fresh[i].qG) << i << " round " << round;
                EXPECT_EQ(r.thetaF, fresh[i].thetaF) << i << " round " << round;
            }
}

// Slot 0 holds the coefficient of the main zone and slot 1 that of the peripheral zone. The zones
// get different spacings so that a mix-up between the slots would show.
TEST_F(EN1264Test, ZoneCoefficientsAreKeptPerZone)
{
    const double main = Flux(TypeA(0.45), true, false);
    const double edge = Flux(TypeA(0.1), true, true);
    double kh = 0;
    CalcEquivalentCoefficientTypeAC(kh, false, false, TypeA(0.45), false);
    EXPECT_EQ(EN1264Coefficients().ZoneCoefficient[0], kh);
    CalcEquivalentCoefficientTypeAC(kh, false, false, TypeA(0.1), false);
    EXPECT_EQ(EN1264Coefficients().ZoneCoefficient[1], kh);
    // The limit curve of the wide spacing leaves the main zone's scaled value alone.
    const double scaled = EN1264Coefficients().ZoneCoefficient[0];
    Limit(TypeA(0.45), 29, 50, true);
    EXPECT_EQ(EN1264Coefficients().ZoneCoefficient[0], scaled);
    EXPECT_EQ(Flux(TypeA(0.45), true, false), main);
    EXPECT_EQ(Flux(TypeA(0.1), true, true), edge);

    // Two separate resets exist: this one clears the zone slots, ResetCoefficients the factors of
    // the construction such as CoverFactor. After both, the flux must be rebuilt to the same
    // value.
    ResetZoneCoefficients();
    EXPECT_EQ(EN1264Coefficients().ZoneCoefficient[0], UndefReal);
    // Up to 0.375 m the limit curve keeps the coefficient it computed for the next trial.
    Limit(TypeA(0.3), 29, 50, true);
    CalcEquivalentCoefficientTypeAC(kh, false, false, TypeA(0.3), false);
    EXPECT_EQ(EN1264Coefficients().ZoneCoefficient[0], kh);
    ResetZoneCoefficients();
    ResetCoefficients();
    EXPECT_EQ(EN1264Coefficients().CoverFactor, UndefReal);
    EXPECT_EQ(Flux(TypeA(0.45), true, false), main);
}
