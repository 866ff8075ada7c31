/*
 * Designs an underfloor coil by nested searches that minimise one score. The area search bisects
 * the area and calls the main spacing search, which calls the peripheral spacing search, which
 * calls the search for the temperature drop; at the bottom EvaluateCandidate calculates both zones
 * and scores them. The searches work on the item itself: they write trial values into it, keep the
 * best ones and put them back at the end. The item caches its results, so a search clears the
 * cache before it restores values and refills it last. Getters take the supply temperature from
 * the optimiser of the data module while searches get it as an argument, so the caller must set
 * both alike.
 */
#include "underfloor/coils/UFRadTsOptymalizator.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/OutputStatus.h"
#include "lib/numbers/WaterProperties.h"
#include "project/items/ProjectItemServices.h"
#include "underfloor/coils/DMUFRadTsOpt.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/UFConstructionCalc.h"
#include "underfloor/en1264/EN1264HeatFlux.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/systems/DatUFRadSystemDnItem.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS(TUFRadOptymalizatorItem, TLinesItem, 820)

namespace {

// Close to the largest double, so a candidate without output loses to one with an ordinary score.
constexpr double KNoScore = 1.79e308;
constexpr double KSpacingTolerance = 0.0001;
// Outweighs the output part of the score: a squared shortfall reaches 1e12 only at 1,000,000 W.
constexpr double KPenalty = 1e12;
// Bounds the bisections of the drop and of the area, which end earlier once their interval is
// narrow enough.
constexpr int KMaxPasses = 20;

bool Def(double v) { return !IsUndefinedReal(v); }

// a/b; undefined when an operand is undefined or b is 0.
double Quotient(double a, double b) { return Def(a) && Def(b) && b != 0 ? a / b : UndefReal; }

// a·b; undefined when either is.
double Product(double a, double b) { return Def(a) && Def(b) ? a * b : UndefReal; }

// The sum of the defined terms; undefined when none is.
double SumDefined(std::initializer_list<double> terms)
{
    double sum = 0;
    bool any = false;
    for (double t : terms)
        if (Def(t)) {
            sum += t;
            any = true;
        }
    return any ? sum : UndefReal;
}

qint32 RoundEven(double v) { return qint32(std::nearbyint(v)); }

TUFRadTsOptymalizator *ContextOptymalizator()
{
    TDM_UFRadTsOpt *module = DM_UFRadTsOpt();
    return module ? module->Optymalizator() : nullptr;
}

// The fixed step makes even a small excess decisive and the slope ranks a smaller excess ahead of
// a larger one: 105 against a limit of 100 adds 1e12 + 5e12 = 6e12. An undefined or non-positive
// limit or an undefined value counts as kept, so the flag stays true.
void AddLimitPenalty(double &s, double value, double limit, bool &flag)
{
    flag = true;
    if (Def(limit) && Def(value) && limit > 0 && value > limit) {
        s += KPenalty + KPenalty * (value - limit);
        flag = false;
    }
}

// The construction calculation of one zone with the item's conditions.
TUFConstructionInput ZoneInput(const TUFRadOptymalizatorItem &item, qint32 dnIndex, double ts, double spacing,
                               double thetaFMax, bool useCache, bool peripheral)
{
    TUFConstructionInput in;
    in.Location = item.GetLocation();
    in.FloorCovering = item.GetFloorCovering();
    in.ThetaV = ts;
    in.Sigma = item.GetdT();
    in.ThetaI = item.GetTitop();
    in.ThetaU = item.GetTibottom();
    in.ThetaFMax = thetaFMax;
    in.T = spacing;
    in.RLambdaB = item.GetFloorCoveringResistance();
    // 255 stands for no index; anything outside 0 to 254 becomes 255 before the narrowing cast
    // could turn it into another row's index.
    in.DnIndex = dnIndex >= 0 && dnIndex < 255 ? quint8(dnIndex) : 255;
    in.UseCache = useCache;
    in.PeripheralZone = peripheral;
    return in;
}

// The drop the supply temperature leaves above the room temperature and the least end difference.
double DropLeft(const TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params, double ts)
{
    if (!Def(ts) || !Def(item.GetTitop()) || !Def(params.dTEndMin))
        return UndefReal;
    // With 40 °C supply, 20 °C room and a least end difference of 5 K, 15 K are left. The result
    // may be zero or negative, which the callers must handle.
    return ts - item.GetTitop() - params.dTEndMin;
}

} // namespace

// ------------------------------------------------------------------ item

TUFRadOptymalizatorItem::TUFRadOptymalizatorItem() = default;
TUFRadOptymalizatorItem::~TUFRadOptymalizatorItem() = default;

// Takes the field values of a freshly made item; the construction pointer is not among them and
// stays as it was.
void TUFRadOptymalizatorItem::Clear()
{
    CopyValues(TUFRadOptymalizatorItem(), *this);
    FDnIndex = 255;
    ClearResults();
}

// Leaves out the construction, which CopyFieldsTo sets itself, and the search binding, which
// belongs to a running search on the source item. The cached results are copied, since they match
// the inputs copied with them.
void TUFRadOptymalizatorItem::CopyValues(const TUFRadOptymalizatorItem &from, TUFRadOptymalizatorItem &to)
{
    to.FCanDivide = from.FCanDivide;
    to.FTitop = from.FTitop;
    to.FTibottom = from.FTibottom;
    to.FdT = from.FdT;
    to.FQreq = from.FQreq;
    to.FQreqPeripheral = from.FQreqPeripheral;
    to.FA = from.FA;
    to.FAp = from.FAp;
    to.FT = from.FT;
    to.FTp = from.FTp;
    to.FLConn = from.FLConn;
    to.FCache = from.FCache;
    to.FFloorCoveringResistance = from.FFloorCoveringResistance;
    to.FLocation = from.FLocation;
    to.FFloorCovering = from.FFloorCovering;
    to.FACoverAll = from.FACoverAll;
    to.FAbCoverAll = from.FAbCoverAll;
    to.FDn = from.FDn;
    to.FDnIndex = from.FDnIndex;
    to.FdPmax = from.FdPmax;
}

void TUFRadOptymalizatorItem::ClearResults() { FCache = TCache(); }

void TUFRadOptymalizatorItem::SetLocation(qint32 v)
{
    FLocation = IsUndefinedInt(v) || v < 0 || v > 255 ? 255 : quint8(v);
}

void TUFRadOptymalizatorItem::SetFloorCovering(qint32 v)
{
    FFloorCovering = IsUndefinedInt(v) || v < 0 || v > 255 ? 255 : quint8(v);
}

void TUFRadOptymalizatorItem::SetDn(qint32 v)
{
    // The stored index belongs to the old DN; 255 makes GetDnIndex look it up again in the pipe.
    if (v != FDn)
        FDnIndex = 255;
    FDn = v;
}

// An item without a construction of its own uses the module's test construction, so the result is
// null only when that is missing too.
TCatUFRadiatorItem *TUFRadOptymalizatorItem::UsedConstruction() const
{
    if (FConstruction)
        return FConstruction;
    TDM_UFRadTsOpt *module = DM_UFRadTsOpt();
    return module ? module->TestConstruction() : nullptr;
}

double TUFRadOptymalizatorItem::ContextTs() const
{
    TUFRadTsOptymalizator *optymalizator = ContextOptymalizator();
    return optymalizator ? optymalizator->Ts : UndefReal;
}

TProjectPipe *TUFRadOptymalizatorItem::Pipe() const
{
    TCatUFRadiatorItem *construction = UsedConstruction();
    return construction ? construction->GetCatPipeItem() : nullptr;
}

double TUFRadOptymalizatorItem::GetAp() const
{
    if (!Def(FAp) || !Def(FA))
        return UndefReal;
    // Capping at the whole area keeps the zones consistent when the area search shrinks FA below
    // the peripheral area.
    return std::min(FAp, FA);
}

// Undefined areas count as 0 here, so callers can test the result with > 0 directly. An area of 20
// with a peripheral part of 4 leaves 16.
double TUFRadOptymalizatorItem::GetAbasic() const
{
    const double ap = GetAp();
    const double result = (Def(FA) ? FA : 0) - (Def(ap) ? ap : 0);
    return result < 0 ? 0 : result;
}

double TUFRadOptymalizatorItem::GetTfmax() const
{
    TDM_UFRadTsOpt *module = DM_UFRadTsOpt();
    return CalcTFloorMax(FTitop, module ? module->TfmaxCalcVariant() : 0);
}

double TUFRadOptymalizatorItem::GetTfpmax() const
{
    TDM_UFRadTsOpt *module = DM_UFRadTsOpt();
    return CalcTFloorPMax(FTitop, module ? module->TfmaxCalcVariant() : 0);
}

// The stored index goes first, then the row of the item's DN in the pipe, then the row of the
// system's default DN. The result can still be 255 when the pipe has none of them.
qint32 TUFRadOptymalizatorItem::GetDnIndex() const
{
    if (FDnIndex != 255)
        return FDnIndex;
    TCatUFRadiatorItem *construction = UsedConstruction();
    TProjectPipe *pipe = construction ? construction->GetCatPipeItem() : nullptr;
    if (!pipe)
        return FDnIndex;
    const quint8 index = pipe->IndexOfDn(FDn);
    if (index != 255)
        return index;
    return pipe->IndexOfDn(construction->GetUFRadSystem()->GetDefDn());
}

double TUFRadOptymalizatorItem::GetLmax() const
{
    TCatUFRadiatorItem *construction = UsedConstruction();
    return construction ? construction->GetUFRadSystem()->GetLPipeMaxForDnRow(GetDnIndex()) : UndefReal;
}

double TUFRadOptymalizatorItem::GetL() const
{
    const double ap = GetAp();
    // Pipe length is area over spacing. For 20 m², 4 m² of it peripheral, spacings of 0.2 and 0.1
    // m and 6 m of connection: 16/0.2 + 4/0.1 + 6 = 126 m. Without a defined peripheral area the
    // whole area counts as main.
    const double main = Quotient(Def(FA) && Def(ap) ? FA - ap : FA, FT);
    const double peripheral = Quotient(ap, FTp);
    // The connection alone is no coil length, so at least one zone has to give a length.
    if (!Def(main) && !Def(peripheral))
        return UndefReal;
    return SumDefined({main, peripheral, FLConn});
}

double TUFRadOptymalizatorItem::GetQreqIntensity() const
{
    if (!UsedConstruction() || !ContextOptymalizator() || !Def(FA) || FA <= 0 || !Def(FQreq))
        return UndefReal;
    return FQreq / FA;
}

// Estimates the bends from the side of a square of the same area, two per spacing along it: 16 m²
// at 0.2 m gives 2 · 4 / 0.2 = 40. A connection of 6 m adds 3 + 2 = 5, one shorter than 0.01 m
// adds none. GetdPWith turns the count into a pressure loss.
qint32 TUFRadOptymalizatorItem::BendCount() const
{
    qint32 n = 0;
    if (const double main = Quotient(Def(FA) && FA >= 0 ? 2 * std::sqrt(FA) : UndefReal, FT); Def(main))
        n += RoundEven(main);
    const double ap = GetAp();
    if (Def(ap) && ap > 0)
        if (const double peripheral = Quotient(2 * std::sqrt(ap), FTp); Def(peripheral))
            n += RoundEven(peripheral);
    if (Def(FLConn) && FLConn >= 0.01)
        n += RoundEven(FLConn / 2) + 2;
    return n;
}

bool TUFRadOptymalizatorItem::ZoneCall(double spacing, double thetaFMax, TUFConstructionResult &r) const
{
    // Reset first, so that a refused call leaves the caller an empty result instead of older
    // values. A return of true says only that the calculation was run, not that its values are
    // defined.
    r = TUFConstructionResult();
    TCatUFRadiatorItem *construction = UsedConstruction();
    const double ts = ContextTs();
    // A design needs a positive drop with the return above the room temperature.
    if (!construction || !ContextOptymalizator() || !Def(ts) || !Def(FdT) || FdT <= 0 || !Def(FTitop) ||
        !(ts - FdT > FTitop))
        return false;
    const qint32 dnIndex = GetDnIndex();
    // Calculated without the coefficient cache, unlike the candidates of a search, as a getter may
    // be called at any time and for any spacing.
    const TUFConstructionInput input = ZoneInput(*this, dnIndex, ts, spacing, thetaFMax, false, false);
    // Inside a search the construction data its binding prepared serve while they are the same.
    const TUFRadBinding *binding = FSearchBinding;
    if (binding && binding->Bound && binding->Prepared.Construction == construction &&
        binding->Prepared.FloorCovering == GetFloorCovering() && binding->Prepared.DnIndex == input.DnIndex)
        CalcUFConstruction(binding->Prepared, input, r);
    else
        CalcUFConstruction(construction, input, r);
    return true;
}

// One calculation of a zone fills every value of it that is missing; the limit flux only with a
// requirement.
void TUFRadOptymalizatorItem::FillMainZone()
{
    TUFConstructionResult r;
    const bool made = ZoneCall(FT, GetTfmax(), r);
    // The upward and downward flux are replaced as a pair, so they come from the same calculation.
    // The other fields are written only while missing, which keeps the values a search has put
    // back.
    if (!Def(FCache.qr) || !Def(FCache.qd)) {
        FCache.qr = r.Q;
        FCache.qd = r.Qu;
    }
    if (!Def(FCache.qg))
        FCache.qg = made && Def(FQreq) && FQreq > 0 ? r.QG : UndefReal;
    if (!Def(FCache.Tf))
        FCache.Tf = r.ThetaF;
    if (!Def(FCache.Tfextr))
        FCache.Tfextr = r.ThetaFLim;
}

void TUFRadOptymalizatorItem::FillPeripheralZone()
{
    TUFConstructionResult r;
    // Runs at the peripheral limit temperature, for the fluxes alone; the surface temperatures
    // need another limit and have their own fill.
    const bool made = ZoneCall(FTp, GetTfpmax(), r);
    if (!Def(FCache.qrp) || !Def(FCache.qdp)) {
        FCache.qrp = r.Q;
        FCache.qdp = r.Qu;
    }
    if (!Def(FCache.qgp))
        FCache.qgp = made && Def(FQreq) && FQreq > 0 ? r.QG : UndefReal;
}

// The surface values of the peripheral zone are taken at the occupied zone's limit.
void TUFRadOptymalizatorItem::FillPeripheralSurface()
{
    TUFConstructionResult r;
    ZoneCall(FTp, GetTfmax(), r);
    if (!Def(FCache.Tfp))
        FCache.Tfp = r.ThetaF;
    if (!Def(FCache.Tfpextr))
        FCache.Tfpextr = r.ThetaFLim;
}

bool TUFRadOptymalizatorItem::HasPeripheralZone() const
{
    const double ap = GetAp();
    return Def(ap) && ap > 0;
}

bool TUFRadOptymalizatorItem::HasMainZone() const { return GetAbasic() > 0; }

// The value is passed by reference to the very cache field that the fill writes, so the return
// reads the new content; a copy would still be undefined. A zone without area is not calculated
// and its value stays undefined.
double TUFRadOptymalizatorItem::Cached(const double &value, bool (TUFRadOptymalizatorItem::*exists)() const,
                                       void (TUFRadOptymalizatorItem::*fill)())
{
    if (!Def(value) && (this->*exists)())
        (this->*fill)();
    return value;
}

double TUFRadOptymalizatorItem::GetQrIntensity()
{
    // A missing downward flux alone triggers the calculation too, because GetQrBottomIntensity
    // relies on this call to fill it.
    if ((!Def(FCache.qr) || !Def(FCache.qd)) && GetAbasic() > 0)
        FillMainZone();
    return FCache.qr;
}

double TUFRadOptymalizatorItem::GetQrBottomIntensity()
{
    // Called for its effect on the cache; the downward flux is filled together with the upward
    // one.
    GetQrIntensity();
    return FCache.qd;
}

double TUFRadOptymalizatorItem::GetQrpIntensity()
{
    if ((!Def(FCache.qrp) || !Def(FCache.qdp)) && HasPeripheralZone())
        FillPeripheralZone();
    return FCache.qrp;
}

double TUFRadOptymalizatorItem::GetQrpBottomIntensity()
{
    GetQrpIntensity();
    return FCache.qdp;
}

double TUFRadOptymalizatorItem::GetQgIntensity()
{
    return Cached(FCache.qg, &TUFRadOptymalizatorItem::HasMainZone, &TUFRadOptymalizatorItem::FillMainZone);
}

double TUFRadOptymalizatorItem::GetQgpIntensity()
{
    return Cached(FCache.qgp, &TUFRadOptymalizatorItem::HasPeripheralZone, &TUFRadOptymalizatorItem::FillPeripheralZone);
}

double TUFRadOptymalizatorItem::GetTf()
{
    return Cached(FCache.Tf, &TUFRadOptymalizatorItem::HasMainZone, &TUFRadOptymalizatorItem::FillMainZone);
}

double TUFRadOptymalizatorItem::GetTfextr()
{
    return Cached(FCache.Tfextr, &TUFRadOptymalizatorItem::HasMainZone, &TUFRadOptymalizatorItem::FillMainZone);
}

double TUFRadOptymalizatorItem::GetTfp()
{
    return Cached(FCache.Tfp, &TUFRadOptymalizatorItem::HasPeripheralZone, &TUFRadOptymalizatorItem::FillPeripheralSurface);
}

double TUFRadOptymalizatorItem::GetTfpextr()
{
    return Cached(FCache.Tfpextr, &TUFRadOptymalizatorItem::HasPeripheralZone, &TUFRadOptymalizatorItem::FillPeripheralSurface);
}

double TUFRadOptymalizatorItem::GetQr()
{
    if (!Def(FCache.Qr))
        FCache.Qr = SumDefined({Product(GetAbasic(), GetQrIntensity()), Product(GetAp(), GetQrpIntensity())});
    return FCache.Qr;
}

double TUFRadOptymalizatorItem::GetQrBottom()
{
    if (!Def(FCache.QrBottom))
        FCache.QrBottom =
            SumDefined({Product(GetAbasic(), GetQrBottomIntensity()), Product(GetAp(), GetQrpBottomIntensity())});
    return FCache.QrBottom;
}

double TUFRadOptymalizatorItem::GetM()
{
    if (Def(FCache.M))
        return FCache.M;
    const double qr = GetQr();
    const double ts = ContextTs();
    if (!Def(qr) || !Def(ts) || !Def(FdT) || FdT <= 0)
        return FCache.M;
    // The specific heat is taken at the mean water temperature, for example 37.5 °C with 40 °C
    // supply and a drop of 5 K.
    const double cp = WaterSpecificHeat(ts - FdT / 2);
    const double divisor = Product(FdT, cp);
    if (!Def(divisor) || divisor == 0)
        return FCache.M;
    // The water also carries the heat lost downwards, so the flow covers both directions; an
    // undefined downward output counts as 0.
    const double bottom = GetQrBottom();
    FCache.M = (qr + (Def(bottom) ? bottom : 0)) / divisor;
    return FCache.M;
}

double TUFRadOptymalizatorItem::GetdP()
{
    // Pipe and index are looked up only when nothing is cached. The searches call GetdPWith
    // directly with the pipe and index of their binding and save that lookup on each candidate.
    return Def(FCache.dP) ? FCache.dP : GetdPWith(Pipe(), GetDnIndex());
}

double TUFRadOptymalizatorItem::GetdPWith(TProjectPipe *pipe, qint32 index)
{
    if (Def(FCache.dP))
        return FCache.dP;
    const double m = GetM();
    const double l = GetL();
    // Every early exit returns the cache field while it is still undefined, so a later call tries
    // again once the inputs are complete.
    if (!Def(m) || !pipe || !Def(l) || index < 0 || index >= pipe->GetDnCount())
        return FCache.dP;
    const double tm = ContextTs() - FdT / 2;
    const double rho = WaterDensity(tm);
    if (!Def(rho) || rho <= 0)
        return FCache.dP;
    const double v = m / rho;
    const double w = pipe->FlowVelocity(index, v, 0);
    const double friction = pipe->CalcPressureDrop(index, v, tm, l, 1e6, pipe->GetK(), 0);
    if (!Def(w) || !Def(friction))
        return FCache.dP;
    // Each counted bend adds 0.3 of the dynamic pressure to the friction. At 1000 kg/m³ and 0.3
    // m/s that pressure is 45 Pa, so 40 bends add 45 · 0.3 · 40 = 540 Pa.
    FCache.dP = friction + rho * w * w / 2 * 0.3 * BendCount();
    return FCache.dP;
}

qint32 TUFRadOptymalizatorItem::GetPowerSuccess()
{
    TUFRadTsOptymalizator *optymalizator = ContextOptymalizator();
    if (!optymalizator)
        return StatusNoValue;
    // Rated with the tolerances of the optimiser, which need not be those a search was given as
    // its params.
    const TUFRadTsOptParams &p = optymalizator->Params();
    return HeatOutputStatus(GetQr(), FQreq, p.QreqUpTolerance, p.QreqDownTolerance);
}

qint32 TUFRadOptymalizatorItem::GetQgFulfilled()
{
    TUFRadTsOptymalizator *optymalizator = ContextOptymalizator();
    const double qr = GetQrIntensity();
    const double qg = GetQgIntensity();
    if (!optymalizator || !Def(qr) || !Def(qg) || qr < 0 || qg < 0)
        return StatusNoValue;
    // The tolerance is relative: at 0.05 a limit flux of 80 W/m² lets the main zone reach 84 W/m².
    return qr > qg * (1 + optymalizator->Params().QgTolerance) ? StatusTooHigh : StatusMet;
}

qint32 TUFRadOptymalizatorItem::GetLmaxFulfilled()
{
    const double l = GetL();
    const double lMax = GetLmax();
    // Missing or non-positive lengths give UndefInt here, where the two checks above give
    // StatusNoValue.
    if (!Def(l) || !Def(lMax) || l <= 0 || lMax <= 0)
        return UndefInt;
    return l > lMax ? StatusTooHigh : StatusMet;
}

double TUFRadOptymalizatorItem::GetTmin() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    // The least and greatest spacing are reported only for an item with a positive heat
    // requirement; the step and the DN limits need just a construction.
    return c && Def(FQreq) && FQreq > 0 ? c->GetUFRadSystem()->GetTmin() : UndefReal;
}

double TUFRadOptymalizatorItem::GetTmax() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    return c && Def(FQreq) && FQreq > 0 ? c->GetUFRadSystem()->GetTmax() : UndefReal;
}

double TUFRadOptymalizatorItem::GetTstep() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    return c ? c->GetUFRadSystem()->GetTstep() : UndefReal;
}

double TUFRadOptymalizatorItem::GetTsmaxSys() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    return c ? c->GetUFRadSystem()->GetTsMax() : UndefReal;
}

qint32 TUFRadOptymalizatorItem::GetDnMin() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    return c ? c->GetUFRadSystem()->GetDnMin() : UndefInt;
}

qint32 TUFRadOptymalizatorItem::GetDnMax() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    return c ? c->GetUFRadSystem()->GetDnMax() : UndefInt;
}

qint32 TUFRadOptymalizatorItem::GetSurfaceType() const
{
    TCatUFRadiatorItem *c = UsedConstruction();
    return c ? c->GetTyp() : UndefInt;
}

void TUFRadOptymalizatorItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    // A target of another type receives the base fields alone. The construction is shared by
    // pointer, so both items refer to the same one afterwards.
    if (auto *item = dynamic_cast<TUFRadOptymalizatorItem *>(&target)) {
        CopyValues(*this, *item);
        item->FConstruction = FConstruction;
    }
}

void TUFRadOptymalizatorItem::Load(TObjectStream &stream)
{
    // Must read in the order Store writes: the base part first, then the values the data module
    // handles. Without the module neither side touches the values.
    TLinesItem::Load(stream);
    if (TDM_UFRadTsOpt *module = DM_UFRadTsOpt())
        module->LoadItemValues(stream, this);
}

void TUFRadOptymalizatorItem::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    if (TDM_UFRadTsOpt *module = DM_UFRadTsOpt())
        module->StoreItemValues(stream, this);
}

// ------------------------------------------------------------------ criterion

bool TCriterionObject::Compare(const TUFRadOptymalizatorItem &item, const TUFRadSearchResult &candidate)
{
    // Scores within 0.1 count as equal and the smaller drop decides. With a best of 5.0 at 8 K, a
    // candidate of 5.05 at 6 K wins, while 4.95 at 9 K loses.
    const double dT = item.GetdT();
    const bool better =
        candidate.Score < Best - 0.1 || (candidate.Score < Best + 0.1 && Def(dT) && dT < BestdT);
    if (better) {
        BestdT = dT;
        Best = candidate.Score;
        Code = candidate.Code;
        MainFlag = candidate.MainFlag;
        PeripheralFlag = candidate.PeripheralFlag;
    }
    return better;
}

// ------------------------------------------------------------------ candidates

double CandidateScore(bool mode, const TUFRadOptymalizatorItem &item, TUFRadTemperatureRun &run, double q,
                      double qMain, double qGMain, double qPeripheral, double qGPeripheral, double l, double lMax,
                      double dP, double dPMax, TUFRadSearchResult &result)
{
    if (!Def(q))
        return KNoScore;
    const double d = q - (Def(item.GetQreq()) ? item.GetQreq() : 0);
    // A surplus counts linearly and a shortfall squared, so 10 W too much costs 10 and 10 W too
    // little costs 100. A missing requirement counts as 0.
    double s = d > 0 ? d : d * d;
    // The flags start as kept, so a zone without area never reports an exceeded limit.
    result.MainFlag = true;
    if (item.GetAbasic() > 0)
        AddLimitPenalty(s, qMain, qGMain, result.MainFlag);
    result.PeripheralFlag = true;
    if (const double ap = item.GetAp(); Def(ap) && ap > 0)
        AddLimitPenalty(s, qPeripheral, qGPeripheral, result.PeripheralFlag);
    // With mode set the length and pressure flags of the run are left untouched.
    if (!mode) {
        AddLimitPenalty(s, l, lMax, run.LengthFlag);
        AddLimitPenalty(s, dP, dPMax, run.PressureFlag);
        if (Def(item.GetTp()))
            s += 100 * item.GetTp();
    }
    return s;
}

// Captures once what stays the same through a search: the DN row, the length and surface limits,
// the pipe and the prepared construction. A change of the construction, DN, covering or room
// temperature while bound would leave these values stale.
void TUFRadBinding::Bind(const TUFRadOptymalizatorItem &item)
{
    const qint32 index = item.GetDnIndex();
    DnIndex = index >= 0 && index < 255 ? index : 255;
    Lmax = item.GetLmax();
    Tfmax = item.GetTfmax();
    Tfpmax = item.GetTfpmax();
    TCatUFRadiatorItem *construction = item.UsedConstruction();
    Pipe = construction ? construction->GetCatPipeItem() : nullptr;
    PrepareUFConstruction(construction, item.GetFloorCovering(), quint8(DnIndex), Prepared);
    Bound = true;
}

namespace {
// Lends a binding to the searches nested in the outermost one of a coil.
class TBindingScope {
public:
    explicit TBindingScope(TUFRadOptymalizatorItem &item) : FItem(item)
    {
        // OptimiseCoilArea opens a scope and the OptimiseCoil calls inside it open another; the
        // inner one finds the binding in place and does not become its owner.
        if (item.SearchBinding())
            return;
        FBinding.Bind(item);
        item.SetSearchBinding(&FBinding);
        FOwner = true;
    }
    ~TBindingScope()
    {
        // The binding ends with this scope, so the owner takes the pointer off the item; a nested
        // scope must leave it, as the outer search goes on using it.
        if (FOwner)
            FItem.SetSearchBinding(nullptr);
    }
    TBindingScope(const TBindingScope &) = delete;
    TBindingScope &operator=(const TBindingScope &) = delete;

private:
    TUFRadOptymalizatorItem &FItem;
    TUFRadBinding FBinding;
    bool FOwner = false;
};
} // namespace

TUFRadCandidate EvaluateCandidate(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                  TUFRadTemperatureRun &run)
{
    TUFRadBinding &b = run.Binding;
    if (!b.Bound)
        b.Bind(item);
    const double abasic = item.GetAbasic();
    const double ap = item.GetAp();
    // Without a construction nothing is computed: the candidate has no output.
    TUFConstructionResult main, peripheral;
    if (abasic > 0)
        CalcUFConstruction(b.Prepared, ZoneInput(item, b.DnIndex, run.Ts, item.GetT(), b.Tfmax, true, false), main);
    // Decided by the spacing, not the area: with an undefined peripheral area the flux drops out
    // of the sum below.
    if (Def(item.GetTp()))
        CalcUFConstruction(b.Prepared, ZoneInput(item, b.DnIndex, run.Ts, item.GetTp(), b.Tfpmax, true, true), peripheral);

    const double a = item.GetA();
    const double q = SumDefined(
        {Product(Def(a) && Def(ap) ? a - ap : a, main.Q), Product(ap, peripheral.Q)});

    TUFRadCandidate candidate;
    candidate.Result.Code = HeatOutputStatus(q, item.GetQreq(), params.QreqUpTolerance, params.QreqDownTolerance);
    // Strict and without tolerance, unlike the code above: the drop search steers by it towards
    // the requirement itself.
    candidate.Exceeds = Def(q) && Def(item.GetQreq()) && q > item.GetQreq();

    // The fluxes of this candidate must be in the cache before GetdPWith runs, since the flow is
    // derived from them. Clearing first also drops the output, flow and pressure drop of the
    // previous candidate, which would otherwise be returned again.
    item.ClearResults();
    TUFRadOptymalizatorItem::TCache &cache = item.Cache();
    if (abasic > 0) {
        cache.qr = main.Q;
        cache.qg = main.QG;
        cache.qd = main.Qu;
        cache.Tf = main.ThetaF;
        cache.Tfextr = main.ThetaFLim;
    }
    if (Def(ap) && ap > 0) {
        cache.qrp = peripheral.Q;
        cache.qgp = peripheral.QG;
        cache.qdp = peripheral.Qu;
        cache.Tfp = peripheral.ThetaF;
        cache.Tfpextr = peripheral.ThetaFLim;
    }
    // With mode set the hydraulic calculation is saved, as CandidateScore does not look at the
    // pressure then.
    const double dP = mode ? 0 : item.GetdPWith(b.Pipe, b.DnIndex);
    const double dPMax = mode ? 1.1e17 : item.GetdPmax();
    candidate.Result.Score = CandidateScore(mode, item, run, q, main.Q, main.QG, peripheral.Q, peripheral.QG,
                                            item.GetL(), b.Lmax, dP, dPMax, candidate.Result);
    return candidate;
}

// ------------------------------------------------------------------ searches

TUFRadSigmaSearch::TUFRadSigmaSearch(const TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                     double ts)
    : FLower(params.dTmin)
{
    const double left = DropLeft(item, params, ts);
    // The upper bound is the smaller of the drop left and dTmax, so 15 K left and a dTmax of 10 K
    // give 10 K. If just one is defined it is taken alone, and with neither the search has the
    // single value dTmin.
    FUpper = Def(left) && Def(params.dTmax) ? std::min(left, params.dTmax) : Def(left) ? left : params.dTmax;
    if (!Def(FUpper))
        FUpper = FLower;
}

// Tries the least drop, then the greatest, then the middle of what is left. When the upper bound
// is not above the lower one, the second pass goes straight to the middle.
double TUFRadSigmaSearch::Next()
{
    ++FPass;
    if (FPass == 1)
        return FLower;
    if (FPass == 2 && FUpper > FLower)
        return FUpper;
    return (FLower + FUpper) / 2;
}

// A drop that keeps the requirement and limits becomes the upper bound, any other the lower, so
// the search closes in on the smallest drop that fits. If the least drop fits already, or the
// greatest does not, the bounds meet and it ends. From 5 to 10 K, nine halvings bring the width to
// 5/512, below 0.01.
bool TUFRadSigmaSearch::Record(double sigma, bool within)
{
    (within ? FUpper : FLower) = sigma;
    return std::fabs(FUpper - FLower) >= 0.01 && FPass + 1 < KMaxPasses;
}

TUFRadSearchResult OptimiseCoilTemperature(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                           double ts)
{
    TUFRadTemperatureRun run;
    run.Ts = ts;
    // Works on a copy of the lent binding; a call from outside a search scope binds for itself.
    if (const TUFRadBinding *lent = item.SearchBinding())
        run.Binding = *lent;
    else
        run.Binding.Bind(item);
    // The candidates are calculated with UseCache set, so each run starts from reset zone
    // coefficients; its spacings may differ from those of the run before.
    ResetZoneCoefficients();

    TUFRadSearchResult result;
    // A given drop is not searched: the one candidate is the result.
    if (Def(item.GetdT())) {
        result = EvaluateCandidate(mode, item, params, run).Result;
    } else {
        struct TBest {
            TUFRadSearchResult Result;
            double dT = UndefReal, qr = UndefReal, qg = UndefReal, qrp = UndefReal, qgp = UndefReal;
            double qd = UndefReal, qdp = UndefReal;
        } best;
        TUFRadSigmaSearch search(item, params, ts);
        TUFRadCandidate last;
        for (;;) {
            item.SetdT(search.Next());
            last = EvaluateCandidate(mode, item, params, run);
            if (last.Result.Score < best.Result.Score) {
                const TUFRadOptymalizatorItem::TCache &c = item.Cache();
                best = {last.Result, item.GetdT(), c.qr, c.qg, c.qrp, c.qgp, c.qd, c.qdp};
            }
            // Too much output or any exceeded limit asks for a larger drop, which lowers the mean
            // water temperature and the flow.
            const bool within = !last.Exceeds && last.Result.MainFlag && last.Result.PeripheralFlag &&
                                run.LengthFlag && run.PressureFlag;
            if (!search.Record(item.GetdT(), within))
                break;
        }
        // The item now holds the last candidate, not the best. It is put back to the best unless
        // the last one's code ranks higher; in that case drop and cache already belong to the
        // result.
        if (!StatusRanksAbove(last.Result.Code, best.Result.Code)) {
            item.ClearResults();
            item.SetdT(best.dT);
            TUFRadOptymalizatorItem::TCache &c = item.Cache();
            c.qr = best.qr;
            c.qg = best.qg;
            c.qrp = best.qrp;
            c.qgp = best.qgp;
            // The downward fluxes of the best candidate are kept as well: read again, they would
            // only be computed anew.
            c.qd = best.qd;
            c.qdp = best.qdp;
            result = best.Result;
        } else {
            result = last.Result;
        }
    }

    // The drop may not leave the return closer than dTEndMin to the room temperature.
    const double left = DropLeft(item, params, ts);
    // With 3 K left and a drop of 5 K the coil gets 3 K. The cache was calculated for 5 K, so it
    // is cleared and the values are computed again when read, and the code no longer claims a
    // rating.
    if (Def(left) && left < item.GetdT()) {
        item.ClearResults();
        result.Code = StatusNoValue;
        if (left > 0) {
            item.SetdT(left);
        } else {
            // No drop is possible at all: the coil is not designed and delivers nothing.
            item.SetdT(UndefReal);
            result.Score = KNoScore;
        }
    }
    return result;
}

TUFRadSearchResult OptimiseCoilSpacing(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                       double ts)
{
    const double ap = item.GetAp();
    // With no peripheral zone, or with its spacing given, there is nothing to choose here and only
    // the drop is searched.
    if (!(Def(ap) && ap > 0 && !Def(item.GetTp())))
        return OptimiseCoilTemperature(mode, item, params, ts);

    const TCatUFRadiatorItem *construction = item.UsedConstruction();
    const qint32 dn = item.GetDn();
    const double sigma0 = item.GetdT();
    qint32 count = 0;
    if (construction)
        count = ap >= item.GetA() ? construction->GetSpacingCount(dn) : construction->GetSpacingIndex(dn, item.GetT());

    TCriterionObject criterion;
    struct TKept {
        double Tp, dT, qr, qg, qrp, qgp, qd, qdp;
    } kept{item.GetTp(), sigma0, UndefReal, UndefReal, UndefReal, UndefReal, UndefReal, UndefReal};
    for (int pass = 1;; ++pass) {
        // Tries the narrowest spacing first, then the widest allowed, then steps down. With 0.05,
        // 0.10, 0.15 and 0.20 offered and a main spacing of 0.20 the order is 0.05, 0.15, 0.10, as
        // far as the count allows. Beside a main zone the start is one step below its spacing;
        // without one it is that spacing itself.
        if (pass == 1) {
            item.SetTp(construction ? construction->GetMinSpacing(dn) : UndefReal);
        } else if (pass == 2) {
            item.SetTp(item.GetT());
            if (ap < item.GetA())
                item.SetTp(NextLowerSpacing(construction, dn, item.GetTp()));
        } else {
            item.SetTp(NextLowerSpacing(construction, dn, item.GetTp()));
        }
        // The drop search leaves its result in the item. Without this the next spacing would take
        // that drop as given and not search its own.
        item.SetdT(sigma0);
        const TUFRadSearchResult r = OptimiseCoilTemperature(mode, item, params, ts);
        // Read now, while the item still holds this candidate; the next pass overwrites it.
        if (criterion.Compare(item, r))
            kept = {item.GetTp(),          item.GetdT(),          item.GetQrIntensity(),   item.GetQgIntensity(),
                    item.GetQrpIntensity(), item.GetQgpIntensity(), item.GetQrBottomIntensity(),
                    item.GetQrpBottomIntensity()};
        // The narrowest spacing gives the most output, so if that is too low with the limit kept,
        // wider ones cannot help.
        if (pass == 1 && r.PeripheralFlag && r.Code == StatusTooLow)
            break;
        // The widest spacing gives the least output, so if it already delivers too much or exceeds
        // its limit, the narrower ones are not tried.
        if (pass == 2 && (!r.PeripheralFlag || r.Code == StatusTooHigh))
            break;
        if (pass + 1 > count)
            break;
    }
    // Clearing comes first and the fluxes last, so that the cache holds just the values that match
    // the restored spacing and drop.
    item.ClearResults();
    item.SetTp(kept.Tp);
    item.SetdT(kept.dT);
    TUFRadOptymalizatorItem::TCache &c = item.Cache();
    c.qr = kept.qr;
    c.qg = kept.qg;
    c.qrp = kept.qrp;
    c.qgp = kept.qgp;
    c.qd = kept.qd;
    c.qdp = kept.qdp;
    return criterion.Result();
}

TUFRadSearchResult OptimiseCoilMainSpacing(bool mode, TUFRadOptymalizatorItem &item,
                                           const TUFRadTsOptParams &params, double ts)
{
    const TCatUFRadiatorItem *construction = item.UsedConstruction();
    const qint32 dn = item.GetDn();
    const double sigma0 = item.GetdT();
    const double tp0 = item.GetTp();
    const qint32 count = construction ? construction->GetSpacingCount(dn) : 0;

    TCriterionObject criterion;
    struct TKept {
        double T, Tp, dT, qr, qg, qrp, qgp;
    } kept{item.GetT(), tp0, sigma0, UndefReal, UndefReal, UndefReal, UndefReal};
    // Same scheme as the peripheral search: narrowest, widest, then step by step down, with at
    // most as many passes as the DN has spacings but at least one.
    for (int pass = 1;; ++pass) {
        if (pass == 1)
            item.SetT(construction ? construction->GetMinSpacing(dn) : UndefReal);
        else if (pass == 2)
            item.SetT(construction ? construction->GetMaxSpacing(dn) : UndefReal);
        else
            item.SetT(NextLowerSpacing(construction, dn, item.GetT()));
        item.SetdT(sigma0);
        // The nested search writes the peripheral spacing it found; an undefined one has to be
        // undefined again to be searched anew for this main spacing.
        item.SetTp(tp0);
        const TUFRadSearchResult r = OptimiseCoilSpacing(mode, item, params, ts);
        if (criterion.Compare(item, r))
            kept = {item.GetT(),           item.GetTp(),          item.GetdT(),          item.GetQrIntensity(),
                    item.GetQgIntensity(), item.GetQrpIntensity(), item.GetQgpIntensity()};
        // Stopping at the narrowest spacing also needs a coil without peripheral zone and within
        // its longest length: a wider spacing could still shorten a coil that is too long.
        if (pass == 1 && r.MainFlag && r.Code == StatusTooLow && !(item.GetAp() > 0) &&
            item.GetL() <= item.GetLmax())
            break;
        if (pass == 2 && (!r.MainFlag || r.Code == StatusTooHigh))
            break;
        if (pass + 1 > count)
            break;
    }
    // The downward fluxes are not among the kept values, so the first read of a zone's flux
    // calculates the upward and downward one together.
    item.ClearResults();
    item.SetT(kept.T);
    item.SetTp(kept.Tp);
    item.SetdT(kept.dT);
    TUFRadOptymalizatorItem::TCache &c = item.Cache();
    c.qr = kept.qr;
    c.qg = kept.qg;
    c.qrp = kept.qrp;
    c.qgp = kept.qgp;
    return criterion.Result();
}

TUFRadSearchResult OptimiseCoil(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params, double ts)
{
    TBindingScope binding(item);
    // A given main spacing is kept and only the peripheral one and the drop are searched.
    const TUFRadSearchResult result = Def(item.GetT()) ? OptimiseCoilSpacing(mode, item, params, ts)
                                                       : OptimiseCoilMainSpacing(mode, item, params, ts);
    if (!(item.GetAp() > 0))
        item.SetTp(UndefReal);
    return result;
}

TUFRadSearchResult OptimiseCoilArea(bool mode, TUFRadOptymalizatorItem &item, const TUFRadTsOptParams &params,
                                    double ts, double sigmaDes)
{
    TBindingScope binding(item);
    const double sigma0 = item.GetdT();
    if (!Def(sigmaDes)) {
        TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
        // Falls back on the design cooling of the project settings, and on dTdes when there is no
        // settings module or its value is undefined.
        sigmaDes = settings && Def(settings->DefCooling()) ? settings->DefCooling() : params.dTdes;
    }
    double lo = 0;
    double hi = item.GetA();
    // Without any candidate with output the coil keeps its entry values.
    struct TKept {
        double A, T, Tp, dT;
    } kept{item.GetA(), item.GetT(), item.GetTp(), item.GetdT()};
    TCriterionObject criterion;
    // The first pass takes the whole area with the entry drop, and if that is not too much the
    // search ends there. Otherwise the area is bisected: from 20 m², 10 is tried, then 15 if that
    // was too little. The interval falls below 0.001 after 15 halvings, in pass 16.
    for (int pass = 1;; ++pass) {
        if (pass == 1) {
            item.SetdT(sigma0);
        } else {
            item.SetA((lo + hi) / 2);
            // Reduced areas are tried at the design drop, not at the one the pass before has left
            // in the item. The spacings are not reset, so a main spacing found in the first pass
            // is then used as given.
            item.SetdT(sigmaDes);
        }
        const TUFRadSearchResult r = OptimiseCoil(mode, item, params, ts);
        if (r.Code == StatusTooHigh)
            hi = item.GetA();
        else
            lo = item.GetA();
        if (criterion.Compare(item, r))
            kept = {item.GetA(), item.GetT(), item.GetTp(), item.GetdT()};
        if (!((pass > 1 || r.Code == StatusTooHigh) && Def(hi) && std::fabs(hi - lo) >= 0.001 &&
              pass + 1 < KMaxPasses))
            break;
    }
    // The cached results belong to the last pass: cleared, they are computed again for the kept
    // values when read.
    item.ClearResults();
    item.SetA(kept.A);
    item.SetT(kept.T);
    item.SetTp(kept.Tp);
    item.SetdT(kept.dT);
    return criterion.Result();
}

double NextLowerSpacing(const TCatUFRadiatorItem *construction, qint32 dn, double x)
{
    // Without a construction or a start value x comes back unchanged.
    if (!Def(x) || !construction)
        return x;
    const TDatUFRadSystem *system = construction->GetUFRadSystem();
    const std::vector<double> &items = system->GetTItems();
    std::vector<bool> available(items.size(), true);
    if (const TDatUFRadSystemDnItem *row = IsUndefinedInt(dn) ? nullptr : system->FindDnItem(dn)) {
        available = row->GetTItemsState();
        available.resize(items.size(), false);
    }
    // Walks down from the largest. The tolerance keeps a spacing that differs from x by rounding
    // alone from passing as its lower neighbour: 0.20 leads to 0.15, or to 0.10 when 0.15 is not
    // offered. If nothing lower is offered x is returned, so the callers count their passes to
    // end.
    for (size_t i = items.size(); i-- > 0;)
        if (available[i] && items[i] < x - KSpacingTolerance)
            return items[i];
    return x;
}

// ------------------------------------------------------------------ optimiser

TUFRadTsOptymalizator::TUFRadTsOptymalizator() : FItems(std::make_unique<TObjectCollection>()) {}
TUFRadTsOptymalizator::~TUFRadTsOptymalizator() = default;

qint32 TUFRadTsOptymalizator::Count() const { return FItems->Count(); }

TUFRadOptymalizatorItem *TUFRadTsOptymalizator::Item(qint32 index) const
{
    return index >= 0 && index < FItems->Count() ? FItems->ItemAs<TUFRadOptymalizatorItem>(index) : nullptr;
}

// Returns null when the list is full. A row outside the list is moved to its nearest end, so -1
// inserts at the front.
TUFRadOptymalizatorItem *TUFRadTsOptymalizator::InsertItem(qint32 row)
{
    if (FItems->Count() >= KMaxItems)
        return nullptr;
    auto item = std::make_unique<TUFRadOptymalizatorItem>();
    item->Clear();
    // Taken before release() empties the smart pointer; the collection owns the item from then on
    // and the caller just borrows it.
    TUFRadOptymalizatorItem *made = item.get();
    FItems->InsertAt(std::clamp(row, 0, FItems->Count()), item.release());
    return made;
}

// A row outside the list is ignored. Pointers obtained from Item or InsertItem must not be used
// after their item is freed here or by Clear.
void TUFRadTsOptymalizator::DeleteItem(qint32 row)
{
    if (row >= 0 && row < FItems->Count())
        FItems->FreeAt(row);
}

void TUFRadTsOptymalizator::Clear() { FItems->FreeAll(); }
