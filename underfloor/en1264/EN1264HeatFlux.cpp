/*
 * Computes the upward and downward heat flux of a heated floor of types A and C, and the limit
 * curve that caps the flux by the highest allowed surface temperature. A flux call turns three
 * temperatures into a log-mean difference, obtains the coefficient kh from tables and power
 * factors, and multiplies the two; the limit-curve call intersects the same kh line with a curve
 * from other tables. Both share one static coefficient state, in which results are kept with the
 * inputs they came from. Failures travel as return codes, and messages go out only while a static
 * switch is on.
 */
#include "underfloor/en1264/EN1264HeatFlux.h"

#include "records/values/ErrorsWriter.h"
#include "underfloor/en1264/EN1264Tables.h"

#include <algorithm>
#include <cmath>

namespace {

// One threshold serves temperatures, lengths and conductivities alike. The tests are mostly
// written as !(x > Tiny) so that a NaN fails them too.
constexpr double Tiny = 1e-7;
// Widest spacing the tables are read at. Wider floors are calculated at this value and the result
// is scaled by 0.375/T.
constexpr double MaxTableSpacing = 0.375;
// (1/10.8 + 0.045): numerator of the covering factor.
constexpr double CoverFactorNumerator = 0.1375925925925926;
constexpr double InvB0 = 0.149253731343284;           // 1/6.7
constexpr double ElevenTenthsOverPi = 0.350140874802170;  // 1.1/π
constexpr double InvTwiceLambdaR0 = 1.428571428571429;  // 1/(2·0.35)
// su/λE above which B_G and n_G are read by su/T.
constexpr double RatioTablesFrom = 0.079166667;

bool &MessagesSwitch()
{
    static bool enabled = true;
    return enabled;
}

void Report(qint32 number, const QVariantList &args)
{
    // The switch silences only the message; callers return the same error code either way.
    if (MessagesSwitch())
        GetCurrentErrorsWriter()->AddErrorFmt(number, args);
}

// The outer diameter that the pipe-diameter exponent takes: the sheath's where there is one.
double OuterDiameter(const TEN1264Floor &f) { return f.DM > f.D ? f.DM : f.D; }

struct TACCoefficients {
    double aB, aT, mD;
};

// Only the first three key slots are filled, since the three factors depend on nothing else; the
// rest stay zero so that keys compare equal. With useCache false the state is not read but is
// still overwritten on success. A failure leaves it untouched.
int CalcCoefficientsTypeAC(bool useCache, const TEN1264Floor &f, TACCoefficients &c)
{
    TEN1264Coefficients &state = EN1264Coefficients();
    TEN1264Coefficients::TKey key{};
    key[0] = f.RLambdaB;
    key[1] = f.LambdaE;
    key[2] = OuterDiameter(f);
    if (useCache && state.CoverFactor != UndefReal && state.SpacingFactor != UndefReal &&
        state.DiameterExponent != UndefReal && state.CoefficientsFor(TEN1264Coefficients::kTypeAC, key)) {
        c = {state.CoverFactor, state.SpacingFactor, state.DiameterExponent};
        return EN1264Ok;
    }
    if (!(f.LambdaE > Tiny))
        return EN1264Invalid;
    const double denominator = 0.045 / f.LambdaE + FloorSurfaceResistance + f.RLambdaB;
    if (!(std::fabs(denominator) > Tiny))
        return EN1264Invalid;
    c.aB = CoverFactorNumerator / denominator;
    // For RLambdaB = 0.1 this gives 0.02 - 0.094 + 1.23 = 1.156. The exponent below is zero at a
    // diameter of 0.02 and negative for thinner pipes: 0.017 gives -0.75.
    c.aT = 2 * f.RLambdaB * f.RLambdaB - 0.94 * f.RLambdaB + 1.23;
    c.mD = 250 * (OuterDiameter(f) - 0.02);
    state.CoverFactor = c.aB;
    state.SpacingFactor = c.aT;
    state.DiameterExponent = c.mD;
    state.SetCoefficientsKey(TEN1264Coefficients::kTypeAC, key);
    return EN1264Ok;
}

} // namespace

// The bracket of the pipe-parameter formula: the pipe wall (and sheath) against the reference pipe.
int EN1264PipeWallTerm(const TEN1264Floor &f, double &term)
{
    // The wall counts twice: D = 0.017 and SR = 0.002 leave 0.013. D must also exceed 0.004,
    // because the reference logarithm divides by D - 0.004.
    const double inner = f.D - 2 * f.SR;
    if (!(f.D > 0.004 + Tiny) || !(inner > Tiny) || !(f.LambdaR > Tiny))
        return EN1264Invalid;
    // A sheath adds its own logarithm and moves the reference pipe out to DM; LambdaM is checked
    // only in this case. Without a sheath, a wall of 0.002 with LambdaR = 0.35 makes both parts
    // equal and the term practically zero.
    if (f.DM > f.D) {
        if (!(f.LambdaM > Tiny))
            return EN1264Invalid;
        term = std::log(f.DM / f.D) / (2 * f.LambdaM) + std::log(f.D / inner) / (2 * f.LambdaR) -
               std::log(f.DM / (f.DM - 0.004)) * InvTwiceLambdaR0;
    } else {
        term = std::log(f.D / inner) / (2 * f.LambdaR) - std::log(f.D / (f.D - 0.004)) * InvTwiceLambdaR0;
    }
    return EN1264Ok;
}


// ------------------------------------------------------------------------------ coefficient state

void TEN1264Coefficients::ResetCoefficients()
{
    // The stored key remains, but the cleared flag keeps it from matching until SetCoefficientsKey
    // is called again.
    CoverFactor = SpacingFactor = DiameterExponent = CoverFactorB = UndefReal;
    FCoefficientsValid = false;
}

void TEN1264Coefficients::ResetZoneCoefficients()
{
    ZoneCoefficient = {UndefReal, UndefReal};
    FZoneValid = {false, false};
}

bool TEN1264Coefficients::CoefficientsFor(TKind kind, const TKey &key) const
{
    return FCoefficientsValid && FCoefficientsKind == kind && FCoefficientsKey == key;
}

void TEN1264Coefficients::SetCoefficientsKey(TKind kind, const TKey &key)
{
    FCoefficientsKind = kind;
    FCoefficientsKey = key;
    FCoefficientsValid = true;
}

// An undefined stored value counts as a miss, so a calculation that failed is repeated rather than
// answered from the state. On a miss kh keeps the caller's value.
bool TEN1264Coefficients::ZoneCoefficientFor(bool peripheral, const TKey &key, double &kh) const
{
    const size_t slot = peripheral ? 1 : 0;
    if (!FZoneValid[slot] || ZoneCoefficient[slot] == UndefReal || FZoneKeys[slot] != key)
        return false;
    kh = ZoneCoefficient[slot];
    return true;
}

void TEN1264Coefficients::StoreZoneCoefficient(bool peripheral, const TKey &key, double kh)
{
    const size_t slot = peripheral ? 1 : 0;
    ZoneCoefficient[slot] = kh;
    FZoneKeys[slot] = key;
    FZoneValid[slot] = true;
}

// Lists the inputs that identify a stored kh, with the kind first so that different kinds never
// match. Temperatures and Ru are left out because kh does not depend on them. A floor field that
// begins to influence kh must be added here, or a stale value would be returned after it changes.
TEN1264Coefficients::TKey TEN1264Coefficients::ConstructionKey(TKind kind, const TEN1264Floor &f)
{
    return {double(kind), f.RLambdaB, f.LambdaE, f.T,  f.Su,  f.D,   f.SR,
            f.LambdaR,    f.DM,       f.LambdaM, f.LWL, f.SWL, f.LambdaWL, 0.0};
}

TEN1264Coefficients &EN1264Coefficients()
{
    static TEN1264Coefficients state;
    return state;
}

void ResetCoefficients() { EN1264Coefficients().ResetCoefficients(); }
void ResetZoneCoefficients() { EN1264Coefficients().ResetZoneCoefficients(); }

bool EN1264MessagesEnabled() { return MessagesSwitch(); }

// Returns the former setting so that a caller can silence messages for a while and then restore
// it.
bool SetEN1264MessagesEnabled(bool enabled)
{
    const bool previous = MessagesSwitch();
    MessagesSwitch() = enabled;
    return previous;
}

// ------------------------------------------------------------------------------ shared routines

int LogMeanTemperatureDifference(double &dThetaH, double thetaV, double thetaR, double thetaI)
{
    // The two tests against room temperature come first because the ratio below would otherwise be
    // zero or divide by zero. On each failure the message number is also the return code, and
    // dThetaH is left as it was.
    if (std::fabs(thetaV - thetaI) < Tiny) {
        Report(MsgSupplyAtRoomTemperature, {thetaI});
        return MsgSupplyAtRoomTemperature;
    }
    if (std::fabs(thetaR - thetaI) < Tiny) {
        Report(MsgReturnAtRoomTemperature, {thetaI});
        return MsgReturnAtRoomTemperature;
    }
    // Equal supply and return would give 0/0 in the formula; its limit is the common difference to
    // the room.
    if (std::fabs(thetaV - thetaR) < Tiny) {
        dThetaH = thetaV - thetaI;
        return EN1264Ok;
    }
    const double ratio = (thetaV - thetaI) / (thetaR - thetaI);
    // The ratio is negative when the room temperature lies between supply and return. Two negative
    // differences pass, so cooling yields a negative result: 16, 18 and 26 give a ratio of 1.25
    // and about -8.96. In heating, 40, 30 and 20 give 10/ln 2, about 14.43.
    if (!(ratio >= Tiny)) {
        Report(MsgTemperatureDifferenceSigns, {thetaV - thetaI, thetaR - thetaI});
        return MsgTemperatureDifferenceSigns;
    }
    dThetaH = (thetaV - thetaR) / std::log(ratio);
    return EN1264Ok;
}

int SurfaceHeatFlux(double &q, double thetaS, double thetaI)
{
    if (!(thetaS >= thetaI)) {
        q = UndefReal;
        return EN1264Invalid;
    }
    // A surface 9 above the room gives about 100. A surface below the room was rejected above,
    // since the fractional power of a negative number is NaN.
    q = std::fabs(thetaS - thetaI) < Tiny ? 0.0 : 8.92 * std::pow(thetaS - thetaI, 1.1);
    return EN1264Ok;
}

int DownwardHeatFlux(double &qu, double thetaI, double thetaU, double rLambdaB, double lambdaE, double su,
                     double ru, double q)
{
    if (!(ru > Tiny) || !(lambdaE > Tiny))
        return EN1264Invalid;
    // The upward resistances times q, added to thetaI, give the temperature at the pipe level; its
    // excess over thetaU drives the flux through ru. With q = 0, thetaI = 20, thetaU = 10 and ru =
    // 2 the result is 5.
    qu = ((FloorSurfaceResistance + rLambdaB + su / lambdaE) * q + thetaI - thetaU) / ru;
    return EN1264Ok;
}

// ------------------------------------------------------------------------------ types A and C

int CalcEquivalentCoefficientTypeAC(double &kh, bool useCache, bool store, const TEN1264Floor &f,
                                    bool peripheralZone)
{
    // Every return passes through here. With store set, a failure also replaces the zone's entry,
    // by an undefined value that later look-ups treat as a miss.
    auto finish = [&](int code, double value) {
        kh = code == EN1264Ok ? value : UndefReal;
        if (store)
            EN1264Coefficients().StoreZoneCoefficient(
                peripheralZone, TEN1264Coefficients::ConstructionKey(TEN1264Coefficients::kTypeAC, f), kh);
        return code;
    };
    const double tPrime = std::min(f.T, MaxTableSpacing);
    TACCoefficients c{};
    if (CalcCoefficientsTypeAC(useCache, f, c) != EN1264Ok)
        return finish(EN1264Invalid, UndefReal);

    // Above the thickness limit the extra screed enters as a plain resistance.
    const double suLimit = f.T <= 0.2 ? 0.1 : 0.5 * f.T;
    // The limit is 0.1 up to a spacing of 0.2 and half the spacing beyond, so the two rules meet
    // at 0.2. With T = 0.3 and Su = 0.18 the formula sees 0.15, and the remaining 0.03 is added as
    // resistance further down.
    const bool thick = f.Su > suLimit && f.Su > 0.065;
    const double suPrime = thick ? suLimit : f.Su;

    TEN1264Tables &tables = EN1264Tables();
    const double aU = tables.TableAu.Evaluate(tPrime, f.RLambdaB);
    if (tables.TableAu.ErrorCode() != 0)
        return finish(EN1264Invalid, UndefReal);
    const double aD = tables.TableAD.Evaluate(tPrime, f.RLambdaB);
    if (tables.TableAD.ErrorCode() != 0)
        return finish(EN1264Invalid, UndefReal);
    // The exponents are fractional, so each base must be positive for pow to give a usable number.
    if (!(aU > 0) || !(aD > 0) || !(c.aT > 0))
        return finish(EN1264Invalid, UndefReal);
    // Each exponent is zero at a reference size, where its factor becomes 1: spacing 0.075 here,
    // screed 0.045 below. A spacing of 0.15 gives -1, a screed of 0.065 gives -2.
    const double mT = 1 - tPrime / 0.075;
    const double mU = 100 * (0.045 - suPrime);
    const double product = c.aB * std::pow(c.aT, mT) * std::pow(aU, mU) * std::pow(aD, c.mD);

    double wall = 0;
    if (EN1264PipeWallTerm(f, wall) != EN1264Ok)
        return finish(EN1264Invalid, UndefReal);
    // With a wall term of zero only InvB0 remains, and the coefficient is 6.7 times the product. A
    // denominator near zero has its own return code.
    const double invB = InvB0 + ElevenTenthsOverPi * product * tPrime * wall;
    if (!(std::fabs(invB) > Tiny))
        return finish(EN1264PipeParameter, UndefReal);
    double value = (1 / invB) * product;
    if (thick) {
        // Resistances in series add as reciprocals: a value of 5 with 0.03 of extra screed at
        // LambdaE = 1.2 gives 1/(0.2 + 0.025), about 4.44.
        const double inverse = 1 / value + (f.Su - suLimit) / f.LambdaE;
        if (!(std::fabs(inverse) > Tiny))
            return finish(EN1264Invalid, UndefReal);
        value = 1 / inverse;
    }
    if (f.T > MaxTableSpacing)
        value = value * MaxTableSpacing / f.T;
    if (!std::isfinite(value))
        return finish(EN1264Invalid, UndefReal);
    return finish(EN1264Ok, value);
}

// Temperatures are checked before any coefficient work. useCache governs both reading and storing
// kh. If only the downward step fails, q is already set while qu stays undefined.
int CalcFloorHeatFluxTypeAC(double &q, double &qu, double thetaV, double thetaR, double thetaI, double thetaU,
                            const TEN1264Floor &f, bool useCache, bool peripheralZone)
{
    q = UndefReal;
    qu = UndefReal;
    double dThetaH = UndefReal;
    int code = LogMeanTemperatureDifference(dThetaH, thetaV, thetaR, thetaI);
    if (code != EN1264Ok)
        return code;
    double kh = UndefReal;
    const auto key = TEN1264Coefficients::ConstructionKey(TEN1264Coefficients::kTypeAC, f);
    if (!(useCache && EN1264Coefficients().ZoneCoefficientFor(peripheralZone, key, kh)))
        code = CalcEquivalentCoefficientTypeAC(kh, useCache, useCache, f, peripheralZone);
    if (code != EN1264Ok)
        return code;
    q = kh * dThetaH;
    return DownwardHeatFlux(qu, thetaI, thetaU, f.RLambdaB, f.LambdaE, f.Su, f.Ru, q);
}

int LimitParametersTypeAC(double su, double lambdaE, double tPrime, double &bG, double &nG)
{
    bG = nG = UndefReal;
    if (!(lambdaE > Tiny))
        return EN1264Invalid;
    const double r = su / lambdaE;
    TEN1264Tables &tables = EN1264Tables();
    // Thin screeds are read by spacing and su/lambdaE, thicker ones by su/T' alone. Su = 0.045
    // with LambdaE = 1.2 gives 0.0375 and takes the first way; Su = 0.12 with LambdaE = 1 gives
    // 0.12 and, at T' = 0.2, is read at 0.6.
    if (r <= RatioTablesFrom) {
        bG = tables.TableBG.Evaluate(tPrime, r);
        if (tables.TableBG.ErrorCode() != 0)
            return bG = UndefReal, EN1264Invalid;
        nG = tables.TableNG.Evaluate(tPrime, r);
        if (tables.TableNG.ErrorCode() != 0)
            return bG = nG = UndefReal, EN1264Invalid;
    } else {
        if (!(tPrime > Tiny))
            return EN1264Invalid;
        const double x = su / tPrime;
        if (x < 0.173)
            return EN1264Invalid;
        // Beyond 0.75 the limit no longer depends on the temperature difference: with nG = 0 the
        // limit flux is simply 100 times phi.
        if (x > 0.75) {
            bG = 100;
            nG = 0;
        } else {
            bG = tables.TableBGRatio.Evaluate(x);
            nG = tables.TableNGRatio.Evaluate(x);
            if (tables.TableBGRatio.OutOfRange() != 0 || tables.TableNGRatio.OutOfRange() != 0)
                return bG = nG = UndefReal, EN1264Invalid;
        }
    }
    // A spline can dip slightly below zero between its points, so a negative exponent is cut to
    // zero.
    if (nG < 0)
        nG = 0;
    return EN1264Ok;
}

int LimitTemperatureFactor(double thetaFMax, double thetaI, double &phi)
{
    phi = UndefReal;
    if (!(thetaFMax - thetaI > Tiny)) {
        Report(MsgMaximumSurfaceNotAboveRoom, {thetaFMax, thetaI});
        return EN1264Invalid;
    }
    // The factor is 1 when the surface may be 9 above the room; 15 above gives about 1.75.
    phi = std::pow((thetaFMax - thetaI) / 9, 1.1);
    return EN1264Ok;
}

int LimitCurvePoint(double phi, double bG, double nG, double kh, double &dThetaHG, double &qG)
{
    dThetaHG = qG = UndefReal;
    if (!(phi > Tiny) || !(kh > Tiny))
        return EN1264Invalid;
    if (!(bG > Tiny) || !(1 - nG > Tiny)) {
        Report(MsgLimitCurveParameters, {bG, nG});
        return EN1264Invalid;
    }
    // This is where the line kh·d meets the curve phi·bG·(d/phi)^nG, so qG equals kh times
    // dThetaHG. With phi = 1, bG = 100, nG = 0 and kh = 5 the point is 20 and 100. An nG of 1
    // would leave no single crossing, hence the test above.
    const double d = phi * std::pow(bG / kh, 1 / (1 - nG));
    const double g = phi * bG * std::pow(d / phi, nG);
    if (!std::isfinite(d) || !std::isfinite(g))
        return EN1264Invalid;
    dThetaHG = d;
    qG = g;
    return EN1264Ok;
}

int LimitSurfaceTemperature(double q, double bG, double nG, double kh, double scale, double thetaI,
                            double &thetaF)
{
    thetaF = UndefReal;
    // An undefined q draws no message, because only a real negative flux is worth reporting.
    if (q < 0 && q != UndefReal) {
        Report(MsgNegativeDesignFlux, {q});
        return EN1264Invalid;
    }
    if (!(q >= 0) || !(bG > Tiny) || !(kh > Tiny) || !(1 - nG > Tiny) || !(scale > Tiny))
        return EN1264Invalid;
    // Solves the limit flux for the surface temperature, undoing the 1.1 power in phi. With bG =
    // 100, nG = 0 and scale = 1, a flux of 100 gives thetaI + 9, and zero flux gives thetaI.
    const double t = thetaI + 9 * std::pow(q / (bG * std::pow(bG / kh, nG / (1 - nG)) * scale), 1 / 1.1);
    if (!std::isfinite(t))
        return EN1264Invalid;
    thetaF = t;
    return EN1264Ok;
}

int CalcLimitCurveTypeAC(double &qG, const TEN1264Floor &f, double thetaFMax, double thetaI, double q,
                         double &dThetaHG, double &thetaF, bool useCache, bool peripheralZone)
{
    qG = dThetaHG = thetaF = UndefReal;
    // Without a maximum there is no limit curve: the call succeeds with all three results
    // undefined, so a caller must test the values and not just the code.
    if (thetaFMax == UndefReal)
        return EN1264Ok;
    const double tPrime = std::min(f.T, MaxTableSpacing);
    double bG = 0, nG = 0;
    int code = LimitParametersTypeAC(f.Su, f.LambdaE, tPrime, bG, nG);
    if (code != EN1264Ok)
        return code;
    double phi = 0;
    if (LimitTemperatureFactor(thetaFMax, thetaI, phi) != EN1264Ok)
        return EN1264Invalid;

    // The curve is taken at T' and scaled below; the zone keeps the coefficient of the real spacing.
    TEN1264Floor atTable = f;
    // At T = 0.5 the copy carries 0.375, which keeps the callee from applying its own 0.375/T
    // factor and sets its thickness limit to 0.1875.
    atTable.T = tPrime;
    double kh = UndefReal;
    code = CalcEquivalentCoefficientTypeAC(kh, useCache, useCache && f.T <= MaxTableSpacing, atTable,
                                           peripheralZone);
    if (code != EN1264Ok)
        return code;
    double dThetaCurve = 0, qCurve = 0;
    if (LimitCurvePoint(phi, bG, nG, kh, dThetaCurve, qCurve) != EN1264Ok)
        return EN1264Invalid;
    double qMax = 0;
    if (SurfaceHeatFlux(qMax, thetaFMax, thetaI) != EN1264Ok)
        return EN1264Invalid;

    double scale = 1;
    if (f.T > MaxTableSpacing) {
        double fG = 1;
        const double ratio = f.Su / f.T;
        const double a = qCurve * MaxTableSpacing / f.T;
        if (ratio > 0.173) {
            // The flux moves from a towards qMax as the screed thickens; e is 1 at a ratio of
            // 0.173, so the curve has no jump there. With T = 0.5, Su = 0.12, qCurve = 100 and
            // qMax = 100, a is 75, e about 0.914 and fG about 1.029, giving a flux of about 77.1.
            const double e = std::exp(-20 * (ratio - 0.173) * (ratio - 0.173));
            if (!(a > Tiny))
                return EN1264Invalid;
            fG = (qMax - e * (qMax - a)) / a;
        }
        scale = MaxTableSpacing / f.T * fG;
        qCurve *= scale;
        // The temperature difference takes only fG, so flux over difference stays kh·0.375/T, the
        // slope for the wide spacing.
        dThetaCurve *= fG;
    }
    qG = std::min(qCurve, qMax);
    // Both limit values are set before q is examined, so they remain valid even when the surface
    // temperature below returns an error.
    dThetaHG = dThetaCurve;
    // Above T' the curve is the one of T' times a factor that does not depend on θF,max, so θF is
    // read through the same factor: at q = qG the floor reaches θF,max at any spacing. Without it
    // (the unscaled inverse) θF would stay below θF,max there, the more the wider the spacing.
    return LimitSurfaceTemperature(q, bG, nG, kh, scale, thetaI, thetaF);
}
