/*
 * Computes the heat flux and limit curve of floors with heat-conducting devices. The floor is
 * first copied with its device width filled in. DeviceOf then turns device and screed into K_WL
 * and the factors a_WL, and EquivalentCoefficient combines these with a_T, a_B, the contact factor
 * and the pipe term into K_H. The heat flux multiplies K_H by the logarithmic temperature
 * difference, while the limit curve also takes its parameters from tables at K_WL and T. The
 * shared coefficient state can keep a_T, a_B and the zones' K_H between calls.
 */
#include "underfloor/en1264/EN1264TypeB.h"

#include "underfloor/en1264/CubicSplineEngines.h"
#include "underfloor/en1264/EN1264Tables.h"

#include <cmath>

namespace {

constexpr double Tiny = 1e-7;
constexpr double InvB0TypeB = 0.153846153846154;          // 1/6.5
constexpr double ElevenTenthsOverPi = 0.350140874802170;  // 1.1/π
// Equals 1/10.8 + 0.045, which makes a_B 1 for su/λE = 0.045.
constexpr double CoverFactorNumerator = 0.1375925925925926;
constexpr int MaxPasses = 10;

// A short table as a spline through its points, evaluated at t (end cubics outside).
template <int N>
double ShortTableValue(const double (&x)[N], const double (&y)[N], double startSlope, double endSlope, double t)
{
    double y2[N];
    SplineSecondDerivatives(x, y, N, startSlope, endSlope, y2);
    double result = UndefReal;
    SplineEvaluate(x, y, y2, N, t, result);
    return result;
}

// The device width defaults to the whole spacing and never exceeds it.
TEN1264Floor WithDeviceWidth(const TEN1264Floor &f)
{
    TEN1264Floor g = f;
    if (g.LWL == UndefReal || g.LWL > g.T)
        g.LWL = g.T;
    return g;
}

struct TBCoefficients {
    double aT, aB;
};

// Here a_T and a_B depend on su and λE alone, so only these two enter the key. SpacingFactor is
// shared with types A and C, hence the kind in the check. useCache governs only the reading: fresh
// values are stored in either case. For su = 0.045 and λE = 1 the quadratic gives a_T ≈ 1.092.
int CoefficientsTypeB(bool useCache, const TEN1264Floor &f, TBCoefficients &c)
{
    TEN1264Coefficients &state = EN1264Coefficients();
    TEN1264Coefficients::TKey key{};
    key[0] = f.Su;
    key[1] = f.LambdaE;
    if (useCache && state.SpacingFactor != UndefReal && state.CoverFactorB != UndefReal &&
        state.CoefficientsFor(TEN1264Coefficients::kTypeB, key)) {
        c = {state.SpacingFactor, state.CoverFactorB};
        return EN1264Ok;
    }
    if (!(f.LambdaE > 1e-11))
        return EN1264Invalid;
    const double x = f.Su / f.LambdaE;
    const double denominator = x + FloorSurfaceResistance;
    if (!(std::fabs(denominator) > Tiny))
        return EN1264Invalid;
    c.aT = 0.497823454227533 * x * x - 0.358819285258575 * x + 1.10703244201522;
    c.aB = CoverFactorNumerator / denominator;
    state.SpacingFactor = c.aT;
    state.CoverFactorB = c.aB;
    state.SetCoefficientsKey(TEN1264Coefficients::kTypeB, key);
    return EN1264Ok;
}

// Factor b_u of the load-bearing layer.
int LoadBearingFactor(double t, double &bu)
{
    // Up to a spacing of 0.1 m no look-up is needed; above it a spacing outside the table is
    // refused rather than extrapolated.
    if (t <= 0.1) {
        bu = 1;
        return EN1264Ok;
    }
    TCubicSplineInterpolationEngine &table = EN1264Tables().TableBu;
    bu = table.Evaluate(t);
    return table.OutOfRange() == 0 ? EN1264Ok : EN1264Invalid;
}

// The device's values at the construction: b_u, K_WL, a_WL of the device's width, a_WL of a device
// over the whole spacing.
struct TDevice {
    double bu = 0, kWL = 0, aWL = 0, aWLFull = 0;
};

int DeviceOf(const TEN1264Floor &f, TDevice &dev)
{
    if (LoadBearingFactor(f.T, dev.bu) != EN1264Ok)
        return EN1264Invalid;
    const double screedPart = dev.bu * f.Su * f.LambdaE;
    // Device and screed conduct side by side, so their products of thickness and conductivity add
    // up. A 0.0005 m sheet of 200 W/(m·K) gives 0.1; with b_u = 1, su = 0.045 and λE = 1 the sum
    // 0.145 over 0.125 is K_WL = 1.16.
    dev.kWL = (f.SWL * f.LambdaWL + screedPart) / 0.125;
    if (DeviceFactorTypeB(dev.kWL, f.D, f.T, dev.aWLFull) != EN1264Ok)
        return EN1264Invalid;
    dev.aWL = dev.aWLFull;
    if (f.LWL < f.T) {
        if (!(f.T > Tiny) || !(f.LWL >= 0))
            return EN1264Invalid;
        double a0 = 0;
        if (DeviceFactorTypeB(screedPart / 0.125, f.D, f.T, a0) != EN1264Ok)
            return EN1264Invalid;
        // The cubic is 1 at m = 0 and 0 at m = 1, so a_WL runs from the value without a device (K
        // from the screed alone) to the full-width value. At m = 0.5 it is 0.1: nine tenths of the
        // gain is already reached.
        const double m = f.LWL / f.T;
        dev.aWL = dev.aWLFull - (dev.aWLFull - a0) * (1 - 3.2 * m + 3.4 * m * m - 1.2 * m * m * m);
    }
    return EN1264Ok;
}

int EquivalentCoefficient(double &kh, bool useCache, const TEN1264Floor &f)
{
    kh = UndefReal;
    TBCoefficients c{};
    if (CoefficientsTypeB(useCache, f, c) != EN1264Ok)
        return EN1264Invalid;
    if (!(f.T > Tiny) || !(c.aT > 0))
        return EN1264Invalid;
    // The exponent is 0 at T = 0.075, where a_T drops out, and -1 at T = 0.15.
    const double mT = 1 - f.T / 0.075;
    TDevice dev;
    if (DeviceOf(f, dev) != EN1264Ok)
        return EN1264Invalid;
    const double aK = ContactFactor(f.T);
    double wall = 0;
    if (EN1264PipeWallTerm(f, wall) != EN1264Ok)
        return EN1264Invalid;

    const double common = c.aB * std::pow(c.aT, mT) * dev.aWL * aK;
    // The pipe parameter B depends on this covering factor and the factor on B, hence the
    // iteration below, started with B = 6.5.
    auto coverFactor = [&](double b) { return 1 / (1 + b * common * f.RLambdaB * (1 + 0.44 * std::sqrt(f.T))); };
    double fac = coverFactor(6.5);
    double previous = -1;
    double b = UndefReal;
    // The start value -1 of previous forces the first pass, so b is set before its use. Without a
    // covering the factor is 1 for every B and one pass is enough. Otherwise the loop ends once
    // the factor moves by at most 0.001, or after ten passes with the last value taken as it is.
    for (int pass = 0; pass < MaxPasses && std::fabs(fac - previous) > 0.001; ++pass) {
        const double invB = InvB0TypeB + ElevenTenthsOverPi * fac * common * f.T * wall;
        if (!(std::fabs(invB) > Tiny))
            return EN1264PipeParameter;
        b = 1 / invB;
        previous = fac;
        fac = coverFactor(b);
    }
    const double value = b * fac * common;
    if (!std::isfinite(value))
        return EN1264Invalid;
    kh = value;
    return EN1264Ok;
}

} // namespace

double InfiniteDeviceFactor(double t)
{
    if (t > 0.375)
        return 1.1;
    static const double x[8] = {0.05, 0.075, 0.1, 0.15, 0.2, 0.225, 0.3, 0.375};
    static const double y[8] = {1, 1.01, 1.02, 1.04, 1.06, 1.07, 1.09, 1.1};
    // The end slope of 0 at 0.375 lets the spline meet the constant 1.1 without a kink.
    return ShortTableValue(x, y, NaturalSplineEnd, 0.0, t);
}

double ContactFactor(double t)
{
    static const double x[9] = {0.05, 0.075, 0.1, 0.15, 0.2, 0.225, 0.3, 0.375, 0.45};
    static const double y[9] = {1, 0.99, 0.98, 0.95, 0.92, 0.9, 0.82, 0.72, 0.6};
    return ShortTableValue(x, y, 0.0, NaturalSplineEnd, t);
}

int DeviceFactorTypeB(double k, double d, double t, double &aWL)
{
    aWL = UndefReal;
    TEN1264Tables &tables = EN1264Tables();
    if (!(k >= 0))
        return EN1264Invalid;
    // Below 0.5 the factor is read at the pipe diameter too; from 0.5 to 1 the diameter no longer
    // enters and a two-dimensional table serves.
    if (k < 0.5) {
        const double v = tables.TableAWLByDiameter.Evaluate(t, d, k);
        if (tables.TableAWLByDiameter.ErrorCode() != 0)
            return EN1264Invalid;
        aWL = v;
        return EN1264Ok;
    }
    if (k <= 1) {
        const double v = tables.TableAWL.Evaluate(t, k);
        if (tables.TableAWL.ErrorCode() != 0)
            return EN1264Invalid;
        aWL = v;
        return EN1264Ok;
    }
    const double a0 = tables.TableAWLByDiameter.Evaluate(t, d, 0);
    if (tables.TableAWLByDiameter.ErrorCode() != 0)
        return EN1264Invalid;
    const double aInf = InfiniteDeviceFactor(t);
    if (!(std::fabs(aInf - a0) > Tiny))
        return EN1264Invalid;
    // The power curve passes through a0 at k = 0 and through 1 at k = 1. With aInf = 1.04 (T =
    // 0.15) and an assumed a0 of 0.5, k = 2 gives 1.04 - 0.54·0.0741² ≈ 1.037. A negative ratio
    // with a fractional k yields NaN, which the next check turns into code 1.
    const double v = aInf - (aInf - a0) * std::pow((aInf - 1) / (aInf - a0), k);
    if (!std::isfinite(v))
        return EN1264Invalid;
    aWL = v;
    return EN1264Ok;
}

int CalcEquivalentCoefficientTypeB(double &kh, bool useCache, const TEN1264Floor &floor, bool store,
                                   bool peripheralZone)
{
    const TEN1264Floor f = WithDeviceWidth(floor);
    const int code = EquivalentCoefficient(kh, useCache, f);
    if (code != EN1264Ok)
        kh = UndefReal;
    // The key is built from the floor with its width filled in, as in CalcFloorHeatFluxTypeB, so
    // that both agree. A failure is stored as the undefined real.
    if (store)
        EN1264Coefficients().StoreZoneCoefficient(
            peripheralZone, TEN1264Coefficients::ConstructionKey(TEN1264Coefficients::kTypeB, f), kh);
    return code;
}

int CalcFloorHeatFluxTypeB(double &q, double &qu, double thetaV, double thetaR, double thetaI, double thetaU,
                           const TEN1264Floor &floor, bool useCache, bool peripheralZone)
{
    q = UndefReal;
    qu = UndefReal;
    const TEN1264Floor f = WithDeviceWidth(floor);
    double dThetaH = UndefReal;
    int code = LogMeanTemperatureDifference(dThetaH, thetaV, thetaR, thetaI);
    if (code != EN1264Ok)
        return code;
    double kh = UndefReal;
    const auto key = TEN1264Coefficients::ConstructionKey(TEN1264Coefficients::kTypeB, f);
    // When a kept K_H is taken, code is still EN1264Ok from the temperature step, so the check
    // below serves both paths.
    if (!(useCache && EN1264Coefficients().ZoneCoefficientFor(peripheralZone, key, kh)))
        code = CalcEquivalentCoefficientTypeB(kh, useCache, f, useCache, peripheralZone);
    if (code != EN1264Ok)
        return code;
    // q is set before the downward flux, so it remains available when Ru gives code 1 and qu stays
    // undefined.
    q = kh * dThetaH;
    return DownwardHeatFlux(qu, thetaI, thetaU, f.RLambdaB, f.LambdaE, f.Su, f.Ru, q);
}

int CalcLimitCurveTypeB(double &qG, double &dThetaHG, const TEN1264Floor &floor, double thetaFMax, double thetaI,
                        double q, double &thetaF)
{
    qG = dThetaHG = thetaF = UndefReal;
    const TEN1264Floor f = WithDeviceWidth(floor);
    if (thetaFMax == UndefReal)
        return EN1264Ok;
    TDevice dev;
    if (DeviceOf(f, dev) != EN1264Ok || !(dev.aWLFull > Tiny))
        return EN1264Invalid;
    TEN1264Tables &tables = EN1264Tables();
    double bG = tables.TableBGTypeB.Evaluate(dev.kWL, f.T);
    if (tables.TableBGTypeB.ErrorCode() != 0)
        return EN1264Invalid;
    bG = std::min(bG, 100.0);
    const double nG = tables.TableNGTypeB.Evaluate(dev.kWL, f.T);
    if (tables.TableNGTypeB.ErrorCode() != 0)
        return EN1264Invalid;
    double phi = 0;
    if (LimitTemperatureFactor(thetaFMax, thetaI, phi) != EN1264Ok)
        return EN1264Invalid;
    double kh = UndefReal;
    // Computed without reading or storing kept values of the zones, so drawing the curve leaves
    // their K_H alone.
    const int code = CalcEquivalentCoefficientTypeB(kh, false, f, false, false);
    if (code != EN1264Ok)
        return code;
    double d = 0, g = 0;
    if (LimitCurvePoint(phi, bG, nG, kh, d, g) != EN1264Ok)
        return EN1264Invalid;
    // A device narrower than the spacing lowers the curve; the surface relation is scaled alike.
    // The curve does not depend on the design flux: it stays when only θF cannot be given.
    const double widthScale = dev.aWL / dev.aWLFull;
    qG = g * widthScale;
    dThetaHG = d;
    return LimitSurfaceTemperature(q, bG, nG, kh, widthScale, thetaI, thetaF);
}
