/*
 * Shares a room's floor load and coil area among its underfloor coils and sizes them. CalcCoils
 * settles which coils take part, then spreads area shares, load shares and the missing defaults in
 * that order, because each step reads what the one before it stored. SizeCoils then sets the
 * floor-load cap and hands the load to CoilLoop, where CalcCoil fills a selection record, runs the
 * selection and writes the results back to the coil. Successful designs add to the room's stored
 * floor output, trial ones too, so the sum is set to zero before the designs that count.
 */
#include "rooms/room/RoomCoilDesign.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/climate/DatClimat.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "project/items/RoomEntriesTable.h"
#include "underfloor/coils/UFCoilSelection.h"

#include <algorithm>

namespace {

// A design switch the program set (2 on, -2 off) or nobody entered; 1 and 0 are the designer's.
bool ProgramChoice(qint32 value) { return IsUndefinedInt(value) || value > 1 || value < -1; }

bool Defined(double value) { return !IsUndefinedReal(value); }

// Undefined reals compare as the large negative number they are, as the design rules expect.
double MinQForAutoSelection()
{
    // Without settings the threshold falls back to 20.
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->MinQForAutoUFRadSelection() : 20.0;
}

constexpr qint32 KFulfilled = 0;
constexpr qint32 KExceeded = 2;
// Neither fulfilled nor exceeded: a coil without a result gets this rating, and CoilLoop adds no
// coil because of it.
constexpr qint32 KUndefinedRating = 255;

} // namespace

TRoomCoilDesign::TRoomCoilDesign(TDatRoomZRG &room) : FRoom(room) {}

bool TRoomCoilDesign::IsActive(const TDatUFRadItemZRG *coil) const
{
    // A null coil counts as inactive, so the loops can pass FRoom.Coil(i) here unchecked.
    return coil && coil->GetNeedSelection() && !coil->HasDataErrors();
}

void TRoomCoilDesign::Run()
{
    if (FRoom.GetD_AutoModeForCalcUFRad())
        CalcCoilsAuto();
    else
        CalcCoils();
}

void TRoomCoilDesign::CalcCoils()
{
    const double floorLoad = FRoom.GetR_QpFloor();
    // Only a room with a split entry can be too small, and an undefined floor load then counts as
    // too small.
    const bool tooSmall = FRoom.HasSplitEntry() && !(Defined(floorLoad) && floorLoad >= MinQForAutoSelection());
    if (FRoom.UnderfloorAllowed() && FRoom.CoilDataOk() && !tooSmall) {
        FRoom.EnsureCoilLinks(1);
        // Only an unset choice or one of the program's own is replaced; a 1 or 0 entered by the
        // designer stays.
        if (TDatUFRadItemZRG *first = FRoom.Coil(0); first && ProgramChoice(first->GetReceiverD_NeedSelectionExt()))
            first->SetD_NeedSelectionExt(2);
        FRoom.CheckCoilTable();
    } else {
        FRoom.SwitchOffCoilSelection();
    }
    DistributeCoilAreaShares();
    DistributeCoilLoadShares();
    FillCoilDefaults();
    // The flag is read again here because the table check above may have changed it. The shares
    // are spread even when no coil gets sized.
    if (FRoom.CoilDataOk())
        SizeCoils();
}

void TRoomCoilDesign::CalcCoilsAuto()
{
    FRoom.DeleteEmptyCoilLinks();
    FRoom.EnsureCoilLinks(1);
    // Automatic mode overrides even a designer's 0 on the first coil, since that coil may become
    // the template CoilLoop multiplies.
    if (TDatUFRadItemZRG *first = FRoom.Coil(0))
        first->SetD_NeedSelectionExt(2);
    CalcCoils();
    // The refresh comes after the sizing, which can add coil links.
    if (TDM_CustomDatUFRadiators *coils = DM_DatUFRadiators())
        coils->TD_RadInRoom->Refresh();
}

void TRoomCoilDesign::DistributeCoilAreaShares()
{
    const double aufRad = FRoom.GetAUFRad();
    const double apUFRad = FRoom.GetApUFRad();
    const bool withArea = Defined(aufRad) && aufRad > 0;
    bool anyEntry = false;
    qint32 open = 0;
    double entered = 0;
    // First pass: sum the entered shares in percent and count the coils with neither an area nor a
    // share. An area alone is converted, so 12 out of 40 counts as 30.
    for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i) {
        const TDatUFRadItemZRG *coil = FRoom.Coil(i);
        if (!IsActive(coil))
            continue;
        const bool hasA = Defined(coil->GetD_A());
        const bool hasApr = Defined(coil->GetD_Apr());
        anyEntry = anyEntry || hasA || hasApr;
        if (!hasApr && !hasA)
            ++open;
        else if (!hasApr && withArea)
            entered += 100 * coil->GetD_A() / aufRad;
        else if (hasApr)
            entered += coil->GetApr();
    }
    // Entries above 100 percent together leave nothing for the open coils, never a negative share.
    const double rest = std::max(100 - entered, 0.0);
    for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i) {
        TDatUFRadItemZRG *coil = FRoom.Coil(i);
        if (!IsActive(coil))
            continue;
        if (!Defined(coil->GetD_A())) {
            double share = UndefReal;
            // An entered share is taken as it is. Open coils split the rest evenly: with 40
            // entered and two coils open, each gets 30. With no entry in the room the share stays
            // undefined, and FillCoilDefaults later takes it from the load share.
            if (Defined(coil->GetD_Apr()))
                share = coil->GetD_Apr();
            else if (anyEntry && open > 0 && withArea)
                share = rest / open;
            coil->SetR_Apr(share);
            const double apr = coil->GetApr();
            // A missing or zero share leaves the area undefined, which FillCoilDefaults recognises
            // as still to be filled.
            coil->SetAuto_A(withArea && Defined(apr) && apr > 0 ? apr / 100 * aufRad : UndefReal);
        } else {
            // An entered area is used directly and the share is derived from it, even if a share
            // was entered too.
            coil->SetAuto_A(coil->GetD_A());
            coil->SetR_Apr(withArea ? 100 * coil->GetD_A() / aufRad : UndefReal);
        }
        // The peripheral area is derived only while its entry is blank; otherwise Auto_Ap is left
        // alone here.
        if (IsBlankText(coil->GetD_ForAp())) {
            const double apr = coil->GetApr();
            const bool zone = FRoom.GetDefUFRadiatorEnablePeripheralArea() == 1 && Defined(apr) && Defined(apUFRad);
            coil->SetAuto_Ap(zone ? apr / 100 * apUFRad : UndefReal);
        }
    }
}

void TRoomCoilDesign::DistributeCoilLoadShares()
{
    double entered = 0;
    bool anyEntered = false;
    double weights = 0;
    for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i) {
        const TDatUFRadItemZRG *coil = FRoom.Coil(i);
        if (!IsActive(coil))
            continue;
        // Coils without an entered load share are weighted by their LHGmax, so only their weights
        // are summed.
        if (Defined(coil->GetD_Qpr())) {
            entered += coil->GetD_Qpr();
            anyEntered = true;
        } else {
            weights += coil->GetLHGmax();
        }
    }
    const double rest = std::max(100 - entered, 0.0);
    for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i) {
        TDatUFRadItemZRG *coil = FRoom.Coil(i);
        if (!IsActive(coil))
            continue;
        double share = 0;
        // An entered share wins. If no coil has one, the area share serves as the load share.
        // Otherwise the rest goes by weight: with 40 entered and weights 1 and 2, the rest of 60
        // splits into 20 and 40. Without any weight the share is 0.
        if (Defined(coil->GetD_Qpr()))
            share = coil->GetD_Qpr();
        else if (Defined(coil->GetR_Apr()) && !anyEntered)
            share = coil->GetR_Apr();
        else if (weights > 0)
            share = coil->GetLHGmax() * rest / weights;
        coil->SetR_Qpr(share);
    }
}

void TRoomCoilDesign::FillCoilDefaults()
{
    const double aufRad = FRoom.GetAUFRad();
    const double apUFRad = FRoom.GetApUFRad();
    for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i) {
        TDatUFRadItemZRG *coil = FRoom.Coil(i);
        if (!IsActive(coil))
            continue;
        // Closes the circle with the load shares: a coil that got no area share takes its load
        // share, and the areas still undefined follow from it.
        if (!Defined(coil->GetR_Apr()))
            coil->SetR_Apr(coil->GetR_Qpr());
        const double apr = coil->GetR_Apr();
        if (!Defined(apr))
            continue;
        if (!Defined(coil->GetAuto_A()))
            coil->SetAuto_A(Defined(aufRad) ? aufRad * apr / 100 : UndefReal);
        if (!Defined(coil->GetAuto_Ap()))
            coil->SetAuto_Ap(Defined(apUFRad) ? apUFRad * apr / 100 : UndefReal);
    }
}

void TRoomCoilDesign::AddFloorOutput(double value)
{
    // A failed design must not spoil the sum, and a sum not yet set starts at 0.
    if (!Defined(value))
        return;
    const double sum = FRoom.GetStored(TDatRoomZRG::svQrFloor);
    FRoom.SetStored(TDatRoomZRG::svQrFloor, (Defined(sum) ? sum : 0) + value);
}

void TRoomCoilDesign::SizeCoils()
{
    if (FRoom.GetHeatingSystem() != 3 || FRoom.HasSplitEntry()) {
        // An undefined cap means the room has none; only system 3 without split entries measures
        // one.
        FRoom.SetFloorLoadCap(UndefReal);
    } else {
        const double load = FRoom.GetR_QHLc();
        // The cap is set to the full heat load before the floor load is read, so that a cap from
        // an earlier run does not limit the load used for the measurement.
        FRoom.SetFloorLoadCap(load);
        const double floorLoad = FRoom.GetR_QpFloor();
        FRoom.SetFloorLoadCap(0);
        FRoom.SetStored(TDatRoomZRG::svQrFloor, 0);
        // With no positive floor load nothing is measured and the cap stays 0.
        if (Defined(floorLoad) && floorLoad > 0)
            FRoom.SetFloorLoadCap(MeasureFloorCapacity(floorLoad));
        // The smaller value wins: a heat load of 1200 and a measured 900 give 900, while a load of
        // 700 gives 700.
        if (Defined(load) && load < FRoom.GetFloorLoadCap())
            FRoom.SetFloorLoadCap(load);
    }
    // Read again, because the cap has changed since the first reading.
    const double floorLoad = FRoom.GetR_QpFloor();
    if (Defined(floorLoad) && floorLoad > 0)
        CoilLoop(floorLoad);
}

double TRoomCoilDesign::MeasureFloorCapacity(double qf)
{
    FRoom.SetStored(TDatRoomZRG::svQrFloor, 0);
    // The temporary coil belongs to the room while it is designed; it goes on every way out.
    struct TTemporaryCoil {
        TDatRoomZRG &Room;
        TDatUFRad_InRoom *Link;
        ~TTemporaryCoil()
        {
            // The link is looked up by its pointer, so the removal does not depend on the index it
            // was inserted at.
            for (qint32 i = Room.CoilLinkCount() - 1; i >= 0; --i)
                if (Room.GetCoilLink(i) == Link) {
                    Room.FreeCoilLink(i);
                    break;
                }
        }
    } temporary{FRoom, FRoom.InsertCoilLink(FRoom.CoilLinkCount())};
    TDatUFRadItemZRG &coil = *temporary.Link->Receiver();
    // Switches the selection on, as CalcCoil returns early for a coil that needs none.
    coil.SetD_NeedSelectionExt(1);
    coil.SetAuto_A(FRoom.GetAUFRad());
    coil.SetAuto_Ap(FRoom.GetApUFRad());
    CalcCoil(coil, true, qf);
    // The result is read before the temporary coil is removed, since locals are destroyed only
    // after the return value is formed.
    return coil.GetR_Qr();
}

void TRoomCoilDesign::SplitEqually(TDatUFRadItemZRG &templ, qint32 n, bool wholeArea, double qf)
{
    const double aufRad = FRoom.GetAUFRad();
    const double apUFRad = FRoom.GetApUFRad();
    // Load and area are split alike: with n at 4 each coil gets 25 percent of both.
    templ.SetR_Qpr(100.0 / n);
    templ.SetR_Apr(100.0 / n);
    templ.SetAuto_A(Defined(aufRad) ? aufRad / n : UndefReal);
    templ.SetAuto_Ap(Defined(apUFRad) ? apUFRad / n : UndefReal);
    CalcCoil(templ, wholeArea, qf);
}

void TRoomCoilDesign::CoilLoop(double qf)
{
    // Drops the output that the capacity measurement added through CalcCoil.
    FRoom.SetStored(TDatRoomZRG::svQrFloor, 0);
    qint32 index = 0;
    if (FRoom.GetD_AutoModeForCalcUFRad()) {
        TDatUFRad_InRoom *link = FRoom.FirstFilledCoilLink(index);
        if (!link)
            return;
        TDatUFRadItemZRG &templ = *link->Receiver();
        qint32 n = 1;
        // The first design covers the whole area with one coil. It yields the load and the most
        // one such coil delivers, the yardstick for the split coils.
        SplitEqually(templ, n, true, qf);
        const double required = templ.GetR_Q();
        const double alone = std::min(templ.GetR_Qr(), required);
        SplitEqually(templ, n, false, qf);
        // Short means missing the target by more than 0.1 percent and by more than 1. For 2000,
        // 1990 is short and 1998.5 is not; for 500, 499.2 still passes because it lacks less than
        // 1. The lambda holds n by reference, so it follows the loop.
        const auto isShort = [&](double x) {
            const double delivered = n * templ.GetR_Qr();
            return x * 0.999 > delivered && delivered < x - 1;
        };
        // One coil more while a limit is exceeded or the output is short. Because the coils need
        // only reach what the whole-area coil delivered, a load the floor cannot meet does not by
        // itself drive the count to KMaxCoils.
        while (n < KMaxCoils
               && (templ.GetR_dPmaxFulfilled() == KExceeded || templ.GetR_LPipeMaxFulfilled() == KExceeded
                   || (isShort(alone) && isShort(required)))) {
            ++n;
            SplitEqually(templ, n, false, qf);
        }
        // The trials above each added their output, so the sum restarts and the template is
        // counted once. The copies add theirs: three coils of 400 give 1200.
        FRoom.SetStored(TDatRoomZRG::svQrFloor, 0);
        CalcCoil(templ, false, qf);
        CopyTemplate(*link, n);
        return;
    }
    // Coils with data of their own are each designed separately; otherwise one design serves them
    // all and is copied.
    if (FRoom.HasCoilsWithOwnData(true)) {
        for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i)
            if (TDatUFRadItemZRG *coil = FRoom.Coil(i))
                CalcCoil(*coil, false, qf);
        return;
    }
    TDatUFRad_InRoom *link = FRoom.FirstFilledCoilLink(index);
    if (!link)
        return;
    CalcCoil(*link->Receiver(), false, qf);
    CopyTemplate(*link, 1);
}

void TRoomCoilDesign::CopyTemplate(TDatUFRad_InRoom &templ, qint32 n)
{
    const double output = templ.Receiver()->GetR_Qr();
    FRoom.EnsureCoilLinks(n);
    for (qint32 i = 0; i < FRoom.CoilLinkCount(); ++i) {
        TDatUFRad_InRoom *link = FRoom.GetCoilLink(i);
        TDatUFRadItemZRG *coil = link ? link->Receiver() : nullptr;
        // Coils not up for selection keep their data, and the template must not be replaced by its
        // own copy.
        if (link == &templ || !coil || !coil->GetNeedSelection())
            continue;
        // The remarks and the selection choice belong to the coil being replaced, so they are
        // saved before the copy takes its place.
        const QString remarks = coil->GetD_Remarks();
        const qint32 need = coil->GetReceiverD_NeedSelectionExt();
        TStreamableObject *copy = nullptr;
        templ.Receiver()->GetCopy(copy);
        link->SetLinkedObject(copy);
        // The link now holds the copy, so the earlier pointer must not be used any more.
        coil = link->Receiver();
        coil->SetRoom(&FRoom);
        coil->SetD_Remarks(remarks);
        coil->SetD_NeedSelectionExt(need);
        coil->SetDirty(false);
        AddFloorOutput(output);
    }
}

void TRoomCoilDesign::CalcCoil(TDatUFRadItemZRG &coil, bool wholeArea, double qf)
{
    // Cleared before the early return, so a coil that is skipped also ends up not dirty, with its
    // earlier results untouched.
    coil.SetDirty(false);
    const double ti = FRoom.GetTiH();
    TCatUFRadiatorItem *construction = coil.GetConstructionItem();
    if (!coil.GetNeedSelection() || FRoom.HasDataErrors() || !Defined(ti) || !construction)
        return;
    // A share of 25 percent of 2000 requires 500; a negative load counts as 0.
    const double required = std::max(coil.GetQpr() * qf / 100, 0.0);
    coil.SetR_Q(required);

    TUFCoilSelection selection;
    const qint32 dn = coil.GetDnPrim();
    selection.Location = coil.GetLocation();
    selection.Ts = coil.GetTsPrim();
    selection.ThetaI = ti;
    switch (selection.Location) {
    case 2:
        selection.ThetaU = 8;
        break;
    case 0:
        selection.ThetaU = ti;
        break;
    default: {
        const TDatClimat *climate = DatClimat();
        selection.ThetaU = climate ? climate->GetTeH() : UndefReal;
    }
    }
    // The selection is asked for at least 1 even when nothing is required; R_Q keeps the true
    // figure.
    selection.Qreq = std::max(required, 1.0);
    selection.RLambdaB = coil.GetFloorCoveringResistance();
    selection.Dn = dn;
    selection.dPmax = coil.GetdPmaxPrim();
    selection.T = NearestSpacing(construction, dn, coil.GetT());
    selection.Tp = NearestSpacing(construction, dn, coil.GetTp());
    selection.LConn = coil.GetLConnPipe();
    selection.Sigma = coil.GetD_dTPrim();
    selection.A = coil.GetA();
    const double ap = coil.GetAp();
    // Without the peripheral area the selection gets a plain 0, not the undefined value.
    selection.Ap = FRoom.GetDefUFRadiatorEnablePeripheralArea() != 0 && Defined(ap) ? ap : 0;
    selection.Cover = wholeArea ? 1 : coil.GetACoverAll();
    // Counts trial and temporary coils too, but not the early returns above.
    ++FSelections;
    // The record carries both input and output: the spacings, areas and temperatures read back
    // below come from it.
    SelectUFCoil(construction, wholeArea, selection);

    // Without a positive output the old results are wiped, so they can't pass for current ones,
    // and nothing is added to the floor output. R_Q stays.
    if (!(Defined(selection.Qr) && selection.Qr > 0)) {
        for (void (TDatUFRadiatorCustom::*set)(double) :
             {&TDatUFRadiatorCustom::SetR_A, &TDatUFRadiatorCustom::SetR_Ap,
              &TDatUFRadiatorCustom::SetR_QrTopIntensity, &TDatUFRadiatorCustom::SetR_QgTopIntensity,
              &TDatUFRadiatorCustom::SetR_T, &TDatUFRadiatorCustom::SetR_Tp, &TDatUFRadiatorCustom::SetR_LCoilPipe})
            (coil.*set)(UndefReal);
        coil.SetR_Qr(UndefReal);
        coil.SetR_dTPrim(UndefReal);
        coil.SetR_TsPrim(UndefReal);
        coil.SetR_MPrim(UndefReal);
        coil.SetR_LPipeMaxFulfilled(KUndefinedRating);
        coil.SetR_QgTopFulfilled(KUndefinedRating);
        coil.SetR_CatSymbol(QString());
        return;
    }
    coil.SetR_A(selection.A);
    coil.SetR_Ap(selection.Ap);
    coil.SetR_T(selection.T);
    coil.SetR_Tp(selection.Tp);
    // Guards the division by the spacing: an area of 6 at a spacing of 0.1 gives 60 of pipe.
    const bool withZone = Defined(selection.Ap) && Defined(selection.Tp) && selection.Tp != 0;
    coil.SetR_LpCoilPipe(withZone ? selection.Ap / selection.Tp : UndefReal);
    // The coil's own pipe excludes the connection: 80 in total with 10 of connection leaves 70.
    coil.SetR_LCoilPipe(Defined(selection.L) && Defined(selection.LConn) ? selection.L - selection.LConn : UndefReal);
    coil.SetR_Tfloor(selection.Tf);
    coil.SetR_Tfloor_p(selection.Tfp);
    coil.SetR_TfloorExtr(selection.Tfextr);
    coil.SetR_TfloorExtr_p(selection.Tfpextr);
    coil.SetR_Qr(selection.Qr);
    coil.SetR_QrTopIntensity(selection.qr);
    coil.SetR_QgTopIntensity(selection.qg);
    coil.SetR_QrpTopIntensity(selection.qrp);
    coil.SetR_QgpTopIntensity(selection.qgp);
    coil.SetR_DnIndexPrim(quint8(selection.DnIndex));

    // A limit the system or the coil leaves open is no limit (else automatic mode would run to
    // its last coil).
    const double maxLength = coil.GetLPipeMax();
    const double maxDrop = coil.GetdPmaxPrim();
    // Reaching the limit exactly still fulfils it. CoilLoop reads this rating and the next to
    // decide on another coil.
    coil.SetR_LPipeMaxFulfilled(!Defined(maxLength) || maxLength >= selection.L ? KFulfilled : KExceeded);
    coil.SetR_dPmaxFulfilled(!Defined(maxDrop) || maxDrop >= selection.dP ? KFulfilled : KExceeded);
    coil.SetR_dTPrim(selection.Sigma);
    // A tolerance of 0.1 applies: against a limit of 100, 100.05 passes and 100.2 does not.
    const auto withinLimit = [](double actual, double limit) {
        return !Defined(limit) || actual <= limit + 0.1 ? KFulfilled : KExceeded;
    };
    coil.SetR_QgTopFulfilled(withinLimit(selection.qr, selection.qg));
    coil.SetR_QgpTopFulfilled(withinLimit(selection.qrp, selection.qgp));
    const double floorMax = FRoom.GetTFloorMax();
    const double floorPMax = FRoom.GetTFloorPMax();
    // Here too 0.1 is tolerated, and a missing limit or temperature counts as fulfilled.
    coil.SetR_TfloorExtrFulfilled(Defined(floorMax) && Defined(selection.Tfextr) && floorMax + 0.1 < selection.Tfextr
                                      ? KExceeded
                                      : KFulfilled);
    coil.SetR_TfloorExtr_pFulfilled(
        Defined(floorPMax) && Defined(selection.Tfpextr) && floorPMax + 0.1 < selection.Tfpextr ? KExceeded
                                                                                                 : KFulfilled);
    coil.SetR_CatSymbol(construction->ReadPublished(QStringLiteral("CatSymbol")).toString());
    coil.SetR_TsPrim(selection.Ts);
    coil.SetR_MPrim(selection.M);
    coil.SetR_dPPrim(selection.dP);
    AddFloorOutput(selection.Qr);
}
