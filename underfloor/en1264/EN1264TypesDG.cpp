/*
 * Gives heat flux and limit curve of two constructions in closed form, without iteration or kept
 * coefficients. Type D multiplies an equivalent coefficient with a fixed pipe parameter by the
 * logarithmic temperature difference. Type G treats the plate as a fin beside the pipe:
 * CalcPlateCoefficients adds up the resistances, and its upward and downward coefficients multiply
 * the excess of the mean water temperature over the room. Both limit curves answer code 0 with
 * undefined results when no maximum surface temperature is given.
 */
#include "underfloor/en1264/EN1264TypesDG.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Tiny = 1e-7;
constexpr double CoverFactorNumerator = 0.1375925925925926;

// A negative uncovered width counts as none.
TEN1264PlateFloor WithGap(const TEN1264PlateFloor &f)
{
    TEN1264PlateFloor g = f;
    if (g.Gap < 0)
        g.Gap = 0;
    return g;
}

} // namespace

// ------------------------------------------------------------------------------ type D

int EquivalentCoefficientTypeD(double &kh, const TEN1264Floor &f)
{
    kh = UndefReal;
    if (!(f.LambdaE > Tiny))
        return EN1264Invalid;
    const double denominator = f.Su / f.LambdaE + FloorSurfaceResistance;
    if (!(std::fabs(denominator) > Tiny))
        return EN1264Invalid;
    // With su/λE = 0.045 a_B is 1, so K_H is 6.5·1.06 = 6.89 without a covering and 6.89/1.689 ≈
    // 4.08 at R_lambda,B = 0.1.
    const double aB = CoverFactorNumerator / denominator;
    const double fac = 1 / (1 + 6.5 * aB * 1.06 * f.RLambdaB);
    kh = 6.5 * 1.06 * aB * fac;
    return std::isfinite(kh) ? EN1264Ok : (kh = UndefReal, EN1264Invalid);
}

int CalcFloorHeatFluxTypeD(double &q, double &qu, double thetaV, double thetaR, double thetaI, double thetaU,
                           const TEN1264Floor &f)
{
    q = UndefReal;
    qu = UndefReal;
    double dThetaH = UndefReal;
    int code = LogMeanTemperatureDifference(dThetaH, thetaV, thetaR, thetaI);
    if (code != EN1264Ok)
        return code;
    double kh = UndefReal;
    code = EquivalentCoefficientTypeD(kh, f);
    if (code != EN1264Ok)
        return code;
    q = kh * dThetaH;
    return DownwardHeatFlux(qu, thetaI, thetaU, f.RLambdaB, f.LambdaE, f.Su, f.Ru, q);
}

int CalcLimitCurveTypeD(double &qG, double &dThetaHG, const TEN1264Floor &f, double thetaFMax, double thetaI)
{
    qG = dThetaHG = UndefReal;
    if (thetaFMax == UndefReal)
        return EN1264Ok;
    double kh = UndefReal;
    const int code = EquivalentCoefficientTypeD(kh, f);
    if (code != EN1264Ok)
        return code;
    if (!(kh > Tiny))
        return EN1264Invalid;
    // The distance of the maximum from the room temperature, on either side.
    const double phi = std::pow(std::fabs(thetaFMax - thetaI) / 9, 1.1);
    // A maximum 9 K from the room temperature gives φ = 1 and q_G = 100 W/m²; with K_H = 6.89 that
    // takes ΔθH,G ≈ 14.5 K.
    qG = 100 * phi;
    dThetaHG = qG / kh;
    return EN1264Ok;
}

// ------------------------------------------------------------------------------ type G

int CalcPlateCoefficients(const TEN1264PlateFloor &f, TPlateCoefficients &c)
{
    c = TPlateCoefficients();
    if (!(f.LambdaIns > Tiny) || !(f.T > Tiny))
        return EN1264Invalid;
    const double rUp = 0.1 + f.Rx + FloorSurfaceResistance;
    // The groove takes insulation away: 0.02 m by 0.02 m at λ = 0.035 and T = 0.15 lowers Rb by
    // about 0.152.
    const double rDown = f.Rb - 2 * f.GrooveWidth * f.GrooveDepth / (f.LambdaIns * f.T);
    if (!(rUp > Tiny) || !(rDown > Tiny))
        return EN1264Invalid;
    const double conductance = 1 / rUp + 1 / rDown;
    if (!(conductance > Tiny))
        return EN1264Invalid;
    const double plate = f.SWL * f.LambdaWL;
    // Characteristic length of the fin. A plate that conducts nothing gives 0 instead of a bad
    // root and is refused by the next check.
    const double finLength = plate > 0 ? std::sqrt(plate / conductance) : 0.0;
    if (!(finLength > Tiny))
        return EN1264Invalid;
    const double w = (f.T - f.D - f.Gap) / 2;
    if (!(w > Tiny) || w > f.T / 2 + Tiny)
        return EN1264Invalid;
    const double eta = std::tanh(w / finLength) * finLength / w;
    // Mean over one spacing: the fins count with their efficiency, the pipe's width fully, the
    // uncovered strip hardly at all. T = 0.15, D = 0.016, no gap and a fin length of 0.125 give w
    // = 0.067, eta ≈ 0.91 and etaM ≈ 0.92.
    const double etaM = (2 * w * eta + f.D + 0.01 * f.Gap / std::cosh(w / finLength)) / f.T;
    if (!(etaM >= Tiny))
        return EN1264Invalid;
    const double rFin = (1 / etaM - 1) / conductance;
    const double di = f.D - 2 * f.SR;
    if (!(f.D >= Tiny) || !(di >= Tiny) || !(f.D - di >= Tiny) || !(f.LambdaR > Tiny))
        return EN1264Invalid;
    const double rWall = std::log(f.D / di) / (2 * std::numbers::pi * f.LambdaR);
    // rWall is per metre of pipe; multiplying it by T relates it to a square metre of floor, so
    // that it can be added to the other terms.
    const double rPipe = f.T * rWall + f.T * 0.01 / f.D + (f.T / 2) * 0.008 / f.D + rFin;
    if (!(rPipe + rUp > Tiny) || !(rPipe + rDown > Tiny))
        return EN1264Invalid;
    c.RUp = rUp;
    c.RDown = rDown;
    c.FinLength = finLength;
    c.HalfFinWidth = w;
    c.FinEfficiency = eta;
    c.MeanEfficiency = etaM;
    c.RPipe = rPipe;
    c.KUp = 1 / (rPipe + rUp);
    c.KDown = 1 / (rPipe + rDown);
    return EN1264Ok;
}

int CalcFloorHeatFluxTypeG(double &q, const TEN1264PlateFloor &floor, double thetaV, double thetaR, double thetaI,
                           double thetaU, double &qu)
{
    q = qu = UndefReal;
    TPlateCoefficients c;
    const int code = CalcPlateCoefficients(WithGap(floor), c);
    if (code != EN1264Ok)
        return code;
    // The arithmetic mean of supply and return is used here, so a return at room temperature is no
    // error as it is for type D.
    const double dTheta = (thetaV + thetaR) / 2 - thetaI;
    q = c.KUp * dTheta;
    qu = c.KDown * dTheta;
    return EN1264Ok;
}

int CalcLimitCurveTypeG(double &qG, double &dThetaHG, const TEN1264PlateFloor &floor, double thetaFMax,
                        double thetaI)
{
    qG = dThetaHG = UndefReal;
    if (thetaFMax == UndefReal)
        return EN1264Ok;
    TPlateCoefficients c;
    int code = CalcPlateCoefficients(WithGap(floor), c);
    if (code != EN1264Ok)
        return code;
    // The flux follows from the mean surface temperature, which the mean efficiency places below
    // the maximum: 29 °C over a room at 20 °C with 0.92 gives 28.28 °C and about 91 W/m². A
    // maximum below the room temperature ends in code 1 from SurfaceHeatFlux.
    const double thetaS = thetaI + c.MeanEfficiency * (thetaFMax - thetaI);
    double limit = UndefReal;
    code = SurfaceHeatFlux(limit, thetaS, thetaI);
    if (code != EN1264Ok)
        return code;
    qG = limit;
    dThetaHG = limit / c.KUp;
    return EN1264Ok;
}
