/*
 * Works out pipe friction, loss coefficients and pressure drops from plain numbers, with no shared
 * state. Functions test their input first and answer UndefReal where a formula has no result.
 * DarcyFrictionFactor picks the flow range and calls ColebrookFrictionFactor and the transition
 * cubic; the kv and zeta conversions are inverses of each other.
 */
#include "pipes/PipeHydraulics.h"

#include "lib/numbers/UndefinedValues.h"

#include <cmath>

namespace {
bool Defined(double v) { return !IsUndefinedReal(v) && std::isfinite(v); }
} // namespace

double ColebrookFrictionFactor(double reynolds, double relativeRoughness, int *iterations)
{
    if (iterations)
        *iterations = 0;
    if (!std::isfinite(reynolds) || reynolds <= 0 || !std::isfinite(relativeRoughness) || relativeRoughness < 0
        || IsUndefinedReal(relativeRoughness))
        return UndefReal;
    // With Re 100000 and roughness 0 the estimate is 0.0174; the steps give 0.0181, 0.0180 and
    // again 0.0180, so step 3 returns.
    const double x0 = 6.1 * std::pow(reynolds, -0.915) + 0.268 * relativeRoughness;
    double lambda = 1.0 / (-2.0 * std::log10(x0));
    lambda *= lambda;
    const double roughPart = relativeRoughness / 3.72;
    for (int step = 1; step <= KColebrookMaxIterations; ++step) {
        if (!std::isfinite(lambda) || lambda <= 0)
            return UndefReal;
        double next = 1.0 / (-2.0 * std::log10(2.51 / (reynolds * std::sqrt(lambda)) + roughPart));
        next *= next;
        if (iterations)
            *iterations = step;
        if (!std::isfinite(next) || next <= 0)
            return UndefReal;
        if (std::fabs(next - lambda) / next < 0.001)
            return next;
        lambda = next;
    }
    // Not settled within the bound (no input of a real pipe gets here): the last step.
    return lambda;
}

// At Re 2300 the cubic gives about 0.0279, close to the laminar 64/2300 = 0.0278, so the curve
// hardly jumps there.
double TransitionFrictionPolynomial(double reynolds)
{
    const double re = reynolds;
    return 0.27114857008 - 0.00024625733716 * re + 7.9979928298e-8 * re * re - 8.2172627165e-12 * re * re * re;
}

double DarcyFrictionFactor(double reynolds, double relativeRoughness)
{
    if (!std::isfinite(reynolds) || reynolds < 0)
        return UndefReal;
    if (reynolds == 0)
        return 0;
    // Laminar friction ignores the roughness, so an undefined roughness still gets an answer here.
    if (reynolds <= KLaminarReynolds)
        return 64.0 / reynolds;
    const double colebrook = ColebrookFrictionFactor(reynolds, relativeRoughness);
    if (IsUndefinedReal(colebrook) || reynolds > KTurbulentReynolds)
        return colebrook;
    const double b = TransitionFrictionPolynomial(reynolds);
    const double shift = reynolds - KLaminarReynolds;
    // 2890000 is 1700 squared. At Re 3150 the shift is 850 and Colebrook-White counts for a
    // quarter.
    return b + (colebrook - b) * shift * shift / 2890000.0;
}

double ZetaToKvAt(double innerDiameter, double zeta)
{
    if (!Defined(zeta) || zeta < 0 || !Defined(innerDiameter) || innerDiameter <= 0)
        return UndefReal;
    // Answered apart because the formula below would divide by zero.
    if (zeta == 0)
        return KNoResistanceKv;
    return KZetaToKvFactor * innerDiameter * innerDiameter / std::sqrt(zeta);
}

double KvToZetaAt(double innerDiameter, double kv)
{
    if (!Defined(kv) || kv <= 0 || !Defined(innerDiameter) || innerDiameter <= 0)
        return UndefReal;
    if (kv >= KNoResistanceKv)
        return 0;
    const double d2 = innerDiameter * innerDiameter;
    return KKvToZetaFactor * d2 * d2 / (kv * kv);
}

double ContractionZeta(double diameterRatio)
{
    if (!Defined(diameterRatio))
        return UndefReal;
    const double zeta = 0.34 * (1.0 - diameterRatio * diameterRatio);
    return zeta < 0 ? 0.0 : zeta;
}

double ExpansionZeta(double diameterRatio)
{
    if (!Defined(diameterRatio))
        return UndefReal;
    const double area = 1.0 - diameterRatio * diameterRatio;
    return area * area;
}

double KvPressureDrop(double flow, double kv)
{
    if (!Defined(flow))
        return UndefReal;
    // Tested before kv, so no flow means no drop even where kv is undefined.
    if (flow == 0)
        return 0;
    if (!Defined(kv) || kv <= 0)
        return UndefReal;
    // A flow of 0.001 m3/s through kv 3.6 gives 100000 Pa, which is 1 bar.
    const double ratio = flow / kv;
    return ratio * ratio * KKvLawFactor;
}
