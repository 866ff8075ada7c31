/*
 * Computes the heat output, surface temperatures and limit values of an underfloor heating
 * construction by choosing the EN 1264 routine for its system type. PrepareUFConstruction reads
 * the construction, its layers, pipe and system once into a TUFConstructionPrepared;
 * CalcUFConstruction then combines that with temperatures and spacing, so one preparation can
 * serve many inputs. The preparation temporarily changes the construction and its system, and
 * small guard objects put those changes back on every return path. Missing or unsuitable input
 * raises no error: the results keep the defaults of a fresh TUFConstructionResult.
 */
#include "underfloor/constructions/UFConstructionCalc.h"

#include "lib/collections/ObjectCollection.h"
#include "project/items/ProjectItemServices.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/en1264/EN1264HeatFlux.h"
#include "underfloor/en1264/EN1264TypeB.h"
#include "underfloor/en1264/EN1264TypesDG.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <cmath>

namespace {

constexpr double KMinSpacing = 0.01;
constexpr double KDefaultThetaFMax = 29;
constexpr double KSurfaceResistanceBelow = 0.17;
constexpr double KCoolingAlpha = 10.8;

bool Def(double v) { return !IsUndefinedReal(v); }

// Puts back the system's covering kind and the construction's pipe diameter on every exit.
class TRestore {
public:
    TRestore(TCatUFRadiatorItem &item) : FItem(item), FPipeDe(item.GetD_PipeDe()) {}
    // The flag decides, not the saved value, because the saved covering kind may itself be the
    // undefined integer.
    ~TRestore()
    {
        if (FCoveringReplaced)
            FItem.GetUFRadSystem()->SetD_FloorCovering(FCovering);
        FItem.SetD_PipeDe(FPipeDe);
    }
    TRestore(const TRestore &) = delete;
    TRestore &operator=(const TRestore &) = delete;

    // Call it once per guard: a second call would save the replacement as the original, and the
    // system would keep it.
    void ReplaceCovering(qint32 kind)
    {
        TDatUFRadSystem *system = FItem.GetUFRadSystem();
        FCovering = system->GetD_FloorCovering();
        FCoveringReplaced = true;
        system->SetD_FloorCovering(kind);
    }

private:
    TCatUFRadiatorItem &FItem;
    double FPipeDe;
    qint32 FCovering = UndefInt;
    bool FCoveringReplaced = false;
};

// The partition type the layers read while the layers above the pipe are examined.
class TTypHeatUp {
public:
    explicit TTypHeatUp(TCatUFRadiatorItem &item) : FItem(item) { FItem.SetTyp(TCatUFRadiatorItem::KTypHeatUp); }
    // Sets KTyp rather than the value found at construction, so the guard suits only an item that
    // stands at KTyp beforehand, and two of them must not be nested.
    ~TTypHeatUp() { FItem.SetTyp(TCatUFRadiatorItem::KTyp); }
    TTypHeatUp(const TTypHeatUp &) = delete;
    TTypHeatUp &operator=(const TTypHeatUp &) = delete;

private:
    TCatUFRadiatorItem &FItem;
};

TDatBCMatLayer *TopLayer(const TCatUFRadiatorItem &item, qint32 index)
{
    return item.GetMatLayersTop()->ItemAs<TDatBCMatLayer>(index);
}

// Some layer above the pipe has a thickness and a material with a conductivity.
bool HasConductingLayer(TCatUFRadiatorItem &item)
{
    TTypHeatUp typ(item);
    for (qint32 i = 0; i < item.GetMatLayersTop()->Count(); ++i)
        if (TDatBCMatLayer *layer = TopLayer(item, i); layer && Def(layer->GetD()) && Def(layer->GetLambda()))
            return true;
    return false;
}

// The equivalent conductivity of the thickest layer with a resistance and a thickness (the first
// of equal thicknesses); undefined when there is none.
double ScreedLambda(TCatUFRadiatorItem &item)
{
    TTypHeatUp typ(item);
    TDatBCMatLayer *thickest = nullptr;
    double thickness = 0;
    for (qint32 i = 0; i < item.GetMatLayersTop()->Count(); ++i) {
        TDatBCMatLayer *layer = TopLayer(item, i);
        // A layer without a resistance is passed over even if it is the thickest, so it can't
        // supply the conductivity.
        if (!layer || !Def(layer->GetR()))
            continue;
        const double d = layer->GetD();
        if (Def(d) && (!thickest || d > thickness)) {
            thickest = layer;
            thickness = d;
        }
    }
    // GetLambdaEq runs before the guard's destructor, so the layer still reads the heat-up
    // partition type.
    return thickest ? thickest->GetLambdaEq() : UndefReal;
}

double OrDefault(double value, double fallback) { return Def(value) ? value : fallback; }

} // namespace

// Returns the counter by reference, so a caller can reset it as well as read it.
quint64 &UFConstructionCalculations()
{
    static quint64 count = 0;
    return count;
}

// Solves the logarithmic mean difference dThetaHG = sigma / ln((V - thetaI) / (V - sigma -
// thetaI)) for the supply temperature V. With sigma 5, thetaI 20 and dThetaHG 7.213, e is 2 and V
// = (20 - 2 * 25) / (1 - 2) = 30; the check is 10 K at supply, 5 K at return, ratio 2.
double SupplyTemperatureAtLimit(double sigma, double thetaI, double dThetaHG)
{
    if (!Def(sigma) || !Def(thetaI) || !Def(dThetaHG) || dThetaHG <= 1e-7)
        return UndefReal;
    const double a = sigma / dThetaHG;
    // Keeps exp well inside the range of a double, which overflows near 709.
    if (a > 500)
        return UndefReal;
    const double e = std::exp(a);
    // A zero or vanishing sigma gives e = 1, and the division below would be by zero.
    if (e == 1)
        return UndefReal;
    return (thetaI - e * (thetaI + sigma)) / (1 - e);
}

// Usable becomes true only at the very end, so every early return leaves a record that
// CalcUFConstruction refuses.
void PrepareUFConstruction(TCatUFRadiatorItem *construction, qint32 floorCovering, quint8 dnIndex,
                           TUFConstructionPrepared &prepared)
{
    prepared = TUFConstructionPrepared();
    prepared.Construction = construction;
    prepared.FloorCovering = floorCovering;
    prepared.DnIndex = dnIndex;
    if (!construction)
        return;
    TCatUFRadiatorItem &item = *construction;
    TDatUFRadSystem *system = item.GetUFRadSystem();
    prepared.DefLocation = item.GetDefLocation();

    // Must exist before the first change to the item; its destructor undoes the covering and the
    // pipe diameter on the early returns too.
    TRestore restore(item);
    if (!IsUndefinedInt(floorCovering))
        restore.ReplaceCovering(floorCovering);

    TProjectPipe *pipe = item.GetCatPipeItem();
    if (!pipe || !HasConductingLayer(item) || dnIndex >= pipe->GetDnCount())
        return;

    const double d = pipe->GetDout(dnIndex);
    const double di = pipe->GetDins(dnIndex);
    TEN1264Floor &floor = prepared.Floor;
    floor.D = d;
    floor.SR = Def(d) && Def(di) ? (d - di) / 2 : UndefReal;
    floor.LambdaR = pipe->GetLambda();
    floor.DM = d;
    floor.LambdaM = floor.LambdaR;
    // The item carries the diameter of the chosen DN while its resistances are read below.
    item.SetD_PipeDe(d);

    floor.LambdaE = ScreedLambda(item);
    const double rTop = item.GetRTopWithoutFloorCovering();
    // Turns the resistance above the pipe, covering excluded, into the equal thickness of a single
    // material: 1.2 W/mK times 0.05 m²K/W gives 0.06 m.
    floor.Su = Def(floor.LambdaE) && Def(rTop) ? floor.LambdaE * rTop : UndefReal;
    // The guard does not undo this one: the value stays in the construction after the call.
    item.SetSu(floor.Su);
    // Read while the replaced covering is still in place, so it belongs to the requested kind.
    prepared.RLambdaB = item.GetDefFloorCoveringResistance();

    prepared.Type = system->GetENRadiatorType();
    // These types can't be calculated without SWL and LambdaWL. An undefined LWL is let through;
    // for types 6 and 7 it later counts as 0.
    if (prepared.Type == 1 || prepared.Type == 6 || prepared.Type == 7) {
        floor.LWL = system->GetENLWL();
        floor.SWL = system->GetENSWL();
        floor.LambdaWL = system->GetENLambdaWL();
        if (!Def(floor.SWL) || !Def(floor.LambdaWL))
            return;
    }
    prepared.RBottom = item.GetRBottom();
    prepared.RBottom0 = item.GetRBottom0();
    prepared.GrooveWidth = OrDefault(system->GetENTypeG_b(), d);
    prepared.GrooveDepth = OrDefault(system->GetENTypeG_d(), d);
    prepared.LambdaIns = item.GetLambdaIns();
    prepared.Usable = true;
}

void CalcUFConstruction(TCatUFRadiatorItem *construction, const TUFConstructionInput &in,
                        TUFConstructionResult &out)
{
    out = TUFConstructionResult();
    if (!construction)
        return;
    const qint32 location = IsUndefinedInt(in.Location) ? construction->GetDefLocation() : in.Location;
    if (location < 0)
        return;
    TUFConstructionPrepared prepared;
    PrepareUFConstruction(construction, in.FloorCovering, in.DnIndex, prepared);
    CalcUFConstruction(prepared, in, out);
}

void CalcUFConstruction(const TUFConstructionPrepared &prepared, const TUFConstructionInput &in,
                        TUFConstructionResult &out)
{
    // Counts refused inputs as well, since it stands before the checks.
    ++UFConstructionCalculations();
    out = TUFConstructionResult();
    const qint32 location = IsUndefinedInt(in.Location) ? prepared.DefLocation : in.Location;
    if (!prepared.Usable || location < 0)
        return;
    if (!Def(in.ThetaV) || !Def(in.Sigma) || !Def(in.ThetaI) || !Def(in.ThetaU) || !Def(in.T) || in.T < KMinSpacing)
        return;

    // A copy, because the prepared record is shared between calls and only spacing, covering and
    // lower resistance differ here.
    TEN1264Floor floor = prepared.Floor;
    floor.T = in.T;
    floor.RLambdaB = OrDefault(in.RLambdaB, prepared.RLambdaB);
    const double thetaFMax = OrDefault(in.ThetaFMax, KDefaultThetaFMax);
    const qint32 type = prepared.Type;
    const double d = floor.D;
    // Type B: the pipe's share of the layers below only under the pipe, the whole layers beside it.
    double rBottom = prepared.RBottom;
    // Weights by width: spacing 0.2, pipe 0.02, RBottom0 1.0 and RBottom 1.5 give (0.18 * 1.0 +
    // 0.02 * 1.5) / 0.2 = 1.05.
    if (type == 1)
        rBottom = Def(d) && Def(prepared.RBottom0) && Def(prepared.RBottom) && in.T > 1e-11
                      ? ((in.T - d) * prepared.RBottom0 + d * prepared.RBottom) / in.T
                      : UndefReal;
    floor.Ru = Def(rBottom) ? rBottom + KSurfaceResistanceBelow : UndefReal;

    const double thetaR = in.ThetaV - in.Sigma;
    // Types 3, 6 and 7 never set thetaFLim, so it stays undefined for them.
    double q = UndefReal, qu = UndefReal, qG = UndefReal, dThetaHG = UndefReal, thetaFLim = UndefReal;
    int code = EN1264Ok;
    switch (type) {
    case 0:
    case 2:
        code = CalcFloorHeatFluxTypeAC(q, qu, in.ThetaV, thetaR, in.ThetaI, in.ThetaU, floor, in.UseCache,
                                       in.PeripheralZone);
        // The limit curve takes q, so it runs only after the heat flux succeeded.
        if (code == EN1264Ok)
            code = CalcLimitCurveTypeAC(qG, floor, thetaFMax, in.ThetaI, q, dThetaHG, thetaFLim, in.UseCache,
                                        in.PeripheralZone);
        break;
    case 1:
        code = CalcFloorHeatFluxTypeB(q, qu, in.ThetaV, thetaR, in.ThetaI, in.ThetaU, floor, in.UseCache,
                                      in.PeripheralZone);
        if (code == EN1264Ok)
            code = CalcLimitCurveTypeB(qG, dThetaHG, floor, thetaFMax, in.ThetaI, q, thetaFLim);
        break;
    case 3:
        code = CalcFloorHeatFluxTypeD(q, qu, in.ThetaV, thetaR, in.ThetaI, in.ThetaU, floor);
        if (code == EN1264Ok)
            code = CalcLimitCurveTypeD(qG, dThetaHG, floor, thetaFMax, in.ThetaI);
        break;
    case 6:
    case 7: {
        TEN1264PlateFloor plate;
        plate.T = in.T;
        plate.D = d;
        plate.SR = floor.SR;
        plate.LambdaR = floor.LambdaR;
        // Spacing less LWL: 0.2 and 0.12 leave 0.08; without LWL the whole spacing counts.
        plate.Gap = in.T - (Def(floor.LWL) ? floor.LWL : 0);
        plate.SWL = floor.SWL;
        plate.LambdaWL = floor.LambdaWL;
        // Sums the resistances above the plate, an undefined part counting as 0: 0.06 / 1.2 + 0.1
        // = 0.15.
        plate.Rx = (Def(floor.Su) && Def(floor.LambdaE) && floor.LambdaE != 0 ? floor.Su / floor.LambdaE : 0) +
                   (Def(floor.RLambdaB) ? floor.RLambdaB : 0);
        plate.Rb = Def(prepared.RBottom) ? prepared.RBottom + KSurfaceResistanceBelow : UndefReal;
        plate.GrooveWidth = prepared.GrooveWidth;
        plate.GrooveDepth = prepared.GrooveDepth;
        plate.LambdaIns = prepared.LambdaIns;
        code = CalcFloorHeatFluxTypeG(q, plate, in.ThetaV, thetaR, in.ThetaI, in.ThetaU, qu);
        if (code == EN1264Ok)
            code = CalcLimitCurveTypeG(qG, dThetaHG, plate, thetaFMax, in.ThetaI);
        break;
    }
    default:
        // No routine for this type: nothing is computed, as after a failed precondition.
        return;
    }

    // Copied even when a routine reports a failure; only the surface temperatures and coefficients
    // below depend on the code.
    out.Q = q;
    out.Qu = qu;
    out.QG = qG;
    out.ThetaFLim = thetaFLim;
    if (code == EN1264Ok && Def(q)) {
        // Inverts q = 8.92 * (ThetaF - ThetaI)^1.1: 80 W/m² at 20 °C gives about 27.35 °C and
        // Alpha 10.9. Zero must take the other branch, as Alpha would be 0 / 0 here.
        if (q > 0) {
            out.ThetaF = in.ThetaI + std::pow(q / 8.92, 1 / 1.1);
            out.Alpha = q / (out.ThetaF - in.ThetaI);
        } else {
            out.Alpha = KCoolingAlpha;
            out.ThetaF = in.ThetaI + q / out.Alpha;
        }
        switch (location) {
        case UFLocationBetweenStoreys:
            out.AlphaU = 8.32;
            break;
        case UFLocationOverDrive:
            out.AlphaU = 25;
            break;
        case UFLocationOnGround:
            out.AlphaU = 4;
            break;
        // Another location leaves AlphaU undefined, and with it ThetaD.
        default:
            break;
        }
        if (Def(out.AlphaU) && Def(qu))
            out.ThetaD = in.ThetaU + qu / out.AlphaU;
    }
    out.ThetaVLim = SupplyTemperatureAtLimit(in.Sigma, in.ThetaI, dThetaHG);
}
