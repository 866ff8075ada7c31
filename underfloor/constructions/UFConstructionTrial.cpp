/*
 * Runs the construction calculation for one or two zones and builds the values of the whole coil
 * from them. Each zone first gets its heat flux, which then turns the driving value into the other
 * two of output, area and length. The sums over the zones give the water flow, and flow and total
 * length give the pressure drop. The result is reset at the start and filled in this order, so an
 * early return keeps what is already computed and leaves the rest undefined.
 */
#include "underfloor/constructions/UFConstructionTrial.h"

#include "lib/numbers/WaterProperties.h"
#include "project/climate/DatClimat.h"
#include "project/items/ProjectItemServices.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>

namespace {
constexpr double KOutdoorDefault = -20;
constexpr double KGroundDefault = 8;
// The climate's adjacent-space kind of the ground below a floor.
constexpr quint8 KGroundKind = 16;
// Pressure-loss coefficient of one bend.
constexpr double KBendZeta = 0.3;

bool Def(double v) { return !IsUndefinedReal(v); }
bool Positive(double v) { return Def(v) && v > 0; }
qint32 RoundHalfEven(double v) { return qint32(std::nearbyint(v)); }

// The covering kind and covering resistance stay undefined in the input, so the construction's own
// defaults apply. The zone is copied into the result and completed there; the designer's input is
// not changed.
void RunZone(TCatUFRadiatorItem *construction, const TUFTrialInput &in, double tiBottom, quint8 dnIndex,
             const TUFTrialZone &zone, bool peripheral, TUFTrialZoneResult &out)
{
    TUFConstructionInput calc;
    calc.Location = in.Location;
    calc.ThetaV = in.Ts;
    calc.Sigma = in.dT;
    calc.ThetaI = in.TiTop;
    calc.ThetaU = tiBottom;
    calc.ThetaFMax = peripheral ? CalcTFloorPMax(in.TiTop) : CalcTFloorMax(in.TiTop);
    calc.T = zone.T;
    calc.DnIndex = dnIndex;
    calc.PeripheralZone = peripheral;
    TUFConstructionResult r;
    CalcUFConstruction(construction, calc, r);
    out.Q = r.Q;
    out.Qg = r.QG;
    out.Qbottom = r.Qu;
    out.Alfa = r.Alpha;
    out.AlfaBottom = r.AlphaU;
    out.Ttop = r.ThetaF;
    out.Tbottom = r.ThetaD;
    out.Zone = zone;
    CompleteUFTrialZone(out.Zone, out.Q);
}
} // namespace

double UFTrialTemperatureBelow(qint32 location, double entered, double tiTop, const TDatClimat *climate)
{
    switch (location) {
    case 1: {
        // A climate that has no value falls back to the same default as no climate at all.
        const double te = climate ? climate->GetTeH() : UndefReal;
        return Def(te) ? te : KOutdoorDefault;
    }
    case 2: {
        const double tg = climate ? climate->AdjacentSpaceTemperature(KGroundKind, tiTop) : UndefReal;
        return Def(tg) ? tg : KGroundDefault;
    }
    default:
        return entered;
    }
}

double UFTrialMaxSupply(qint32 enType) { return enType == 6 || enType == 7 ? 70.0 : 60.0; }

qint32 UFTrialBends(double f, double t, double fp, double tp, double lcon)
{
    if (!Positive(f) || !Positive(t))
        return UndefInt;
    // Parallel runs at spacing T across a square of area F: 16 m² at 0.2 m gives 2 · 4 / 0.2 = 40
    // bends.
    qint32 n = RoundHalfEven(2 * std::sqrt(f) / t);
    if (Positive(fp) && Positive(tp))
        n += RoundHalfEven(2 * std::sqrt(fp) / tp);
    // A connection of 5 m adds 2 + 2 = 4, as 2.5 rounds to the even 2; one shorter than 0.01 m
    // adds nothing.
    if (Def(lcon) && lcon >= 0.01)
        n += RoundHalfEven(lcon / 2) + 2;
    return n;
}

void CompleteUFTrialZone(TUFTrialZone &zone, double q)
{
    double *driving = zone.Driving == TUFTrialDriving::Area ? &zone.F
                    : zone.Driving == TUFTrialDriving::Length ? &zone.L
                                                              : &zone.Qo;
    // Collects the two values that are not driving, so that old numbers in them can be cleared
    // whichever value drives.
    double *derived[2] = {};
    int k = 0;
    for (double *value : {&zone.Qo, &zone.F, &zone.L})
        if (value != driving)
            derived[k++] = value;
    // The driving value itself is kept, so the zone can be completed later with a usable flux.
    if (!Positive(*driving) || !Positive(q) || !Positive(zone.T)) {
        *derived[0] = UndefReal;
        *derived[1] = UndefReal;
        return;
    }
    switch (zone.Driving) {
    case TUFTrialDriving::Output:
        // One metre of pipe serves T square metres. With 800 W, 80 W/m² and 0.2 m the area is 10
        // m² and the length 800 / 16 = 50 m.
        zone.F = zone.Qo / q;
        zone.L = zone.Qo / (q * zone.T);
        break;
    case TUFTrialDriving::Area:
        zone.L = zone.F / zone.T;
        zone.Qo = q * zone.F;
        break;
    case TUFTrialDriving::Length:
        zone.F = zone.T * zone.L;
        zone.Qo = q * zone.L * zone.T;
        break;
    }
}

void CalcUFConstructionTrial(TCatUFRadiatorItem *construction, const TUFTrialInput &in, const TDatClimat *climate,
                             TUFTrialResult &result)
{
    result = TUFTrialResult();
    result.TiBottom = UFTrialTemperatureBelow(in.Location, in.TiBottom, in.TiTop, climate);
    TProjectPipe *pipe = construction ? construction->GetCatPipeItem() : nullptr;
    if (!pipe || pipe->GetDnCount() == 0)
        return;
    const quint8 dnIndex = IsUndefinedInt(in.Dn) ? quint8(0) : pipe->IndexOfDn(in.Dn);
    // 255 is the index of a diameter the pipe does not have; only the temperature below is then
    // filled in.
    if (dnIndex == 255)
        return;

    RunZone(construction, in, result.TiBottom, dnIndex, in.Main, false, result.Main);
    if (in.BorderZone)
        RunZone(construction, in, result.TiBottom, dnIndex, in.Border, true, result.Border);

    const TUFTrialZone &main = result.Main.Zone;
    const TUFTrialZone &border = result.Border.Zone;
    // The main zone is required for the totals; the peripheral zone only adds what it has, and its
    // undefined values count as 0.
    if (!Positive(result.Main.Q) || !Positive(main.F))
        return;
    const bool withBorder = in.BorderZone;
    result.Qoc = main.Qo + (withBorder && Def(border.Qo) ? border.Qo : 0);
    result.Lc = main.L + (withBorder && Def(border.L) ? border.L : 0) + (Def(in.Lcon) ? in.Lcon : 0);
    result.Fc = main.F + (withBorder && Def(border.F) ? border.F : 0);

    // Water properties are taken at the mean of supply and return: 40 °C with 5 K cooling gives
    // 37.5 °C.
    const double tm = in.Ts - in.dT / 2;
    const double c = WaterSpecificHeat(tm);
    if (!Positive(in.dT) || !Positive(c))
        return;
    // Watts over K · J/(kg K) give kg/s: 1050 W at 5 K and about 4200 J/(kg K) is 0.05 kg/s.
    result.G = result.Qoc / (in.dT * c);
    result.Bends = UFTrialBends(main.F, main.T, withBorder ? border.F : UndefReal, border.T, in.Lcon);

    const double rho = WaterDensity(tm);
    if (!Positive(rho))
        return;
    // The pipe routines take the volume flow, hence the division by the density.
    const double flow = result.G / rho;
    const double w = pipe->FlowVelocity(dnIndex, flow, 0);
    const double friction = pipe->CalcPressureDrop(dnIndex, flow, tm, result.Lc, 1e6, pipe->GetK(), 0);
    if (!Def(w) || !Def(friction))
        return;
    // Friction over the whole length plus ζ · w² / 2 · ρ for each bend: 40 bends at 0.2 m/s and
    // 1000 kg/m³ add 240 Pa.
    result.dP = friction + result.Bends * KBendZeta * w * w / 2 * rho;
}
