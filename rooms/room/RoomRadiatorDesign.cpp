/*
 * Turns a room's convector load into sized radiators. CalcRadiators is the entry: it switches
 * radiator selection on or off by the load, then runs the share pass and after it the sizing pass,
 * since a size is worked out from a radiator's share. Results are written into the radiator items,
 * while the room's stored svQrconv gathers the delivered output as a running sum. Loads, shares
 * and dimensions may be undefined, so they are tested before they enter a sum or a product.
 */
#include "rooms/room/RoomRadiatorDesign.h"

#include "lib/numbers/UndefinedValues.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomReceivers.h"

#include <algorithm>

namespace {

// A design switch the program set (2 on, -2 off) or nobody entered; 1 and 0 are the designer's.
bool ProgramChoice(qint32 value) { return IsUndefinedInt(value) || value > 1 || value < -1; }

bool Defined(double value) { return !IsUndefinedReal(value); }

// The weight of a radiator without an entered share: its LHGmax; one without a model and without
// maximum sizes weighs nothing (its undefined size would spoil every other share).
double Weight(const TDatRadItemZRG &radiator)
{
    // A size of 0 or less counts like an undefined one, so no weight can lower the sum the others
    // are divided by.
    const double value = radiator.GetLHGmax();
    return Defined(value) && value > 0 ? value : 0;
}

} // namespace

TRoomRadiatorDesign::TRoomRadiatorDesign(TDatRoomZRG &room) : FRoom(room) {}

// Null is accepted because the share loops pass FRoom.Radiator(i) on untested. Both loops use this
// same test, so the radiators whose weights were summed are exactly those that receive a part.
bool TRoomRadiatorDesign::IsActive(const TDatRadItemZRG *radiator) const
{
    return radiator && radiator->GetNeedSelection() && !radiator->HasDataErrors();
}

void TRoomRadiatorDesign::CalcRadiators()
{
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    const double minLoad = settings ? settings->MinQForAutoRadSelection() : 20.0;
    const double load = FRoom.GetR_Qpconv();
    // An undefined load takes the switch-off branch just like one below the threshold.
    if (FRoom.RadiatorsAllowed() && Defined(load) && load >= minLoad && FRoom.RadiatorDataOk()) {
        FRoom.EnsureRadiatorLink();
        // Only radiator 0 is switched on here, and an entered 1, 0 or -1 stays as it is, because
        // ProgramChoice is false for those.
        if (TDatRadItemZRG *first = FRoom.Radiator(0); first && ProgramChoice(first->GetReceiverD_NeedSelectionExt()))
            first->SetD_NeedSelectionExt(2);
        FRoom.CheckRadiatorTable();
    } else {
        FRoom.SwitchOffRadiatorSelection();
    }
    // The flag is asked again here, after the table check or the switch-off, instead of reusing
    // the answer from above.
    if (FRoom.RadiatorDataOk()) {
        DistributeRadiatorShares();
        SizeRadiators();
    }
}

// The first loop adds the entered percentages and the weights of the other radiators; the second
// hands out the rest of 100 by weight. With 40 entered on one radiator and weights 1 and 2 on two
// others, 60 is left and they get 20 and 40.
void TRoomRadiatorDesign::DistributeRadiatorShares()
{
    double entered = 0;
    double weights = 0;
    for (qint32 i = 0; i < FRoom.RadiatorLinkCount(); ++i) {
        const TDatRadItemZRG *radiator = FRoom.Radiator(i);
        if (!IsActive(radiator))
            continue;
        if (Defined(radiator->GetD_Qpr()))
            entered += radiator->GetD_Qpr();
        else
            weights += Weight(*radiator);
    }
    // Entered shares that add up to more than 100 leave 0 for the others, not a negative share.
    const double rest = std::max(100 - entered, 0.0);
    for (qint32 i = 0; i < FRoom.RadiatorLinkCount(); ++i) {
        TDatRadItemZRG *radiator = FRoom.Radiator(i);
        if (!IsActive(radiator))
            continue;
        if (Defined(radiator->GetD_Qpr()))
            radiator->SetR_Qpr(radiator->GetD_Qpr());
        else
            radiator->SetR_Qpr(weights > 0 ? Weight(*radiator) * rest / weights : 0);
    }
}

void TRoomRadiatorDesign::SizeRadiators()
{
    const double qc = FRoom.GetR_Qpconv();
    // Cleared before the loop because SizeRadiator adds to it; without this a second run would
    // count each output twice.
    FRoom.SetStored(TDatRoomZRG::svQrconv, 0);
    for (qint32 i = 0; i < FRoom.RadiatorLinkCount(); ++i)
        if (TDatRadItemZRG *radiator = FRoom.Radiator(i))
            SizeRadiator(*radiator, qc);
}

// With both radiator factors at 1, an allowance of 15 % for a thermostatic valve and a bathroom,
// the result is 1.15 * 1.2 = 1.38.
double TRoomRadiatorDesign::Beta(const TDatRadItemZRG &radiator) const
{
    double valve = 1;
    const double percent = FRoom.RadTVIncreasePercent();
    if (FRoom.RadTVIncreaseAlways() && Defined(percent) && radiator.GetHasTV() > 0)
        valve = (100 + percent) / 100;
    double beta = radiator.GetBeta2() * radiator.GetBeta4() * valve;
    if (FRoom.GetRoomType() == 2)
        beta *= KBathroomFactor;
    return beta;
}

void TRoomRadiatorDesign::SizeRadiator(TDatRadItemZRG &radiator, double qc)
{
    TCatRadiatorItem0 *model = radiator.GetLinkedModel();
    const double ti = FRoom.GetTiH();
    // A radiator that leaves here keeps its earlier results and adds nothing to svQrconv.
    if (radiator.GetNeedSelectionExt() <= 0 || radiator.HasDataErrors() || !model || !Defined(ti))
        return;
    radiator.SetDirty(false);
    const double share = radiator.GetQpr();
    double q = Defined(share) && Defined(qc) ? share * qc / 100 : UndefReal;
    if (Defined(q) && q < 0)
        q = 0;
    radiator.SetR_Q(q);
    // R_Q keeps the load as computed, even 0 or undefined; only the sizing works with the floor of
    // 1 W, which also keeps the mass flow from becoming 0.
    const double qd = !Defined(q) || q < KMinDesignLoad ? KMinDesignLoad : q;
    // Mass flow from load and cooling: 837.2 W at 10 K gives 837.2 / (10 * 4186) = 0.02 kg/s.
    const double mass = qd / (radiator.GetdTPrim() * KSpecificHeat);
    radiator.SetR_MPrim(mass);
    const double beta = Beta(radiator);
    const double ts = radiator.GetTsPrim();

    TCatRadiatorItem *chosen = nullptr;
    qint32 row = UndefInt;
    double output = UndefReal;
    auto *catalogueRadiator = dynamic_cast<TCatRadiatorItem *>(model);
    const double nl = radiator.GetNL();
    if (catalogueRadiator && Defined(nl) && catalogueRadiator->FindSize(row, nl)) {
        output = catalogueRadiator->CalcOutput(row, ts, ti, mass, beta);
        chosen = catalogueRadiator;
    } else {
        quint8 status = 0;
        // Reset so that nothing a failed FindSize left in row reaches the search.
        row = UndefInt;
        chosen = model->SelectSize(row, output, ts, ti, mass, qd, beta, radiator.GetLmax(), radiator.GetHmax(), status);
    }
    radiator.SetR_Nind(row);
    radiator.SetR_Qr(chosen ? output : UndefReal);
    if (chosen && !IsUndefinedInt(row)) {
        radiator.SetChosenRadiator(chosen->GetDisplaySymbol());
        radiator.SetR_Nit(chosen->GetSizeNel(row));
        radiator.SetR_CatSymbol(chosen->GetSizeOrderNumber(row));
        radiator.SetR_L(chosen->GetLength(row));
        radiator.SetR_H(chosen->GetHeight(row));
        radiator.SetR_G(chosen->GetDepth(row));
        double volume = UndefReal, weight = UndefReal, unused = UndefReal;
        chosen->GetWaterAndMass(row, 1, volume, weight, unused);
        radiator.SetR_VPrim(volume);
        radiator.SetR_Mass(weight);
    }
    radiator.SetR_TsPrim(ts);
    const double delivered = radiator.GetR_Qr();
    if (Defined(delivered) && delivered > 0) {
        // The flow was fixed for qd, so the real cooling follows the output: 1100 W delivered
        // where 1000 W at 20 K was asked gives 22 K.
        radiator.SetR_dTPrim(delivered / (mass * KSpecificHeat));
        const double sum = FRoom.GetStored(TDatRoomZRG::svQrconv);
        FRoom.SetStored(TDatRoomZRG::svQrconv, (Defined(sum) ? sum : 0) + delivered);
    } else {
        radiator.SetR_dTPrim(UndefReal);
    }
}
