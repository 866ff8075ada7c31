/*
 * Copies a coil's inputs into a temporary optimiser item, runs a search on it and reads the
 * results back through the item's getters. The cover mode picks the search: at full cover the
 * spacings and drop are sought, otherwise the area as well. When no search runs, the getters still
 * compute from the entry values, so the outputs may be filled while the codes keep the caller's
 * values.
 */
#include "underfloor/coils/UFCoilSelection.h"

#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/coils/UFRadTsOptymalizator.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/en1264/EN1264HeatFlux.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <cmath>

namespace {
bool Def(double v) { return !IsUndefinedReal(v); }
// Distances closer than this are equal (the spacings are sums of decimal steps).
constexpr double KTie = 1e-9;
} // namespace

void SelectUFCoil(TCatUFRadiatorItem *construction, bool mode, TUFCoilSelection &coil)
{
    ResetCoefficients();
    TUFRadOptymalizatorItem item;
    TUFRadTsOptParams params;
    item.SetConstruction(construction);
    // The search gets the supply temperature as an argument, but the item's getters read it from
    // the module's optimiser, so both must hold the same value.
    if (TDM_UFRadTsOpt *module = DM_UFRadTsOpt())
        module->Optymalizator()->Ts = coil.Ts;
    item.SetTitop(coil.ThetaI);
    item.SetTibottom(coil.ThetaU);
    item.SetQreq(coil.Qreq);
    item.SetA(coil.A);
    item.SetAp(coil.Ap);
    item.SetT(coil.T);
    item.SetTp(coil.Tp);
    item.SetLConn(coil.LConn);
    item.SetdT(coil.Sigma);
    item.SetDn(coil.Dn);
    item.SetdPmax(coil.dPmax);
    item.SetFloorCoveringResistance(coil.RLambdaB);
    item.SetLocation(UFLocationOnGround);

    if (Def(coil.Qreq) && coil.Qreq > 1) {
        TUFRadSearchResult result;
        if (coil.Cover == 1) {
            result = OptimiseCoil(mode, item, params, coil.Ts);
        } else {
            // The area search shrinks the coil while its output is rated too high, so no surplus
            // is tolerated here.
            params.QreqUpTolerance = 0;
            result = OptimiseCoilArea(mode, item, params, coil.Ts);
        }
        coil.Code = result.Code;
        coil.MainFlag = result.MainFlag;
        coil.PeripheralFlag = result.PeripheralFlag;
    }

    coil.Ap = item.GetAp();
    coil.A = item.GetA();
    coil.Sigma = item.GetdT();
    // GetAp is capped at the area: with Ap 12 and A 10 it gives 10, no main zone is left and its
    // spacing is undefined.
    coil.T = Def(coil.Ap) && Def(coil.A) && coil.Ap >= coil.A ? UndefReal : item.GetT();
    coil.Tp = item.GetTp();
    coil.L = item.GetL();
    coil.Qr = item.GetQr();
    coil.dP = item.GetdP();
    coil.M = item.GetM();
    coil.Tf = item.GetTf();
    coil.Tfextr = item.GetTfextr();
    coil.Tfp = item.GetTfp();
    coil.Tfpextr = item.GetTfpextr();
    coil.DnIndex = item.GetDnIndex();
    coil.qr = item.GetQrIntensity();
    coil.qg = item.GetQgIntensity();
    coil.qrp = item.GetQrpIntensity();
    coil.qgp = item.GetQgpIntensity();
}

double NearestSpacing(const TCatUFRadiatorItem *construction, qint32 dn, double x)
{
    if (!Def(x) || !construction)
        return UndefReal;
    const TDatUFRadSystem *system = construction->GetUFRadSystem();
    const std::vector<double> &items = system->GetTItems();
    const TDatUFRadSystemDnItem *row = IsUndefinedInt(dn) ? nullptr : system->FindDnItem(dn);
    std::vector<bool> available(items.size(), true);
    if (row) {
        available = row->GetTItemsState();
        // Spacings beyond the end of a shorter state row count as not offered.
        available.resize(items.size(), false);
    }
    double best = UndefReal;
    double bestDistance = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!available[i])
            continue;
        const double distance = std::fabs(items[i] - x);
        // With 0.10, 0.15 and 0.20 offered and x = 0.125, both neighbours are 0.025 away; KTie
        // treats them as equal and 0.10 stays.
        if (Def(best) && distance >= bestDistance - KTie) {
            // The list ascends: a row's walk ends at the first spacing that is no nearer.
            if (row)
                break;
            continue;
        }
        best = items[i];
        bestDistance = distance;
    }
    return best;
}
