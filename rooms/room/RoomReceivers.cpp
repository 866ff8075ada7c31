/*
 * Makes radiators and underfloor coils behave as parts of a room: values left open come from the
 * room or the design settings, and their checks report under the room's symbol. Where a value
 * depends on the room, the getter asks Room() and falls back to the base class or to undefined
 * without one. Checking has two stages: the data check leaves the HasDataErrors mark, and the
 * result check reads it, so the data check has to run first. Both stages measure their own
 * severity through OwnLevel on the shared errors writer.
 */
#include "rooms/room/RoomReceivers.h"

#include "catalogue/items/CatItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "records/fields/FloatFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomZRG.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"

#include <algorithm>
#include <initializer_list>

ZRG_STREAM_CLASS_INHERITED(TDatRadItemZRG, TDatRadiator)
ZRG_STREAM_CLASS_INHERITED(TDatUFRadItemZRG, TDatUFRadiator)
ZRG_STREAM_CLASS_SHORT(TDatRad_InRoom, TDatObject, TDatRad_InRoom::KRegistrationCode, TDatRad_InRoom::KShortCode)
ZRG_STREAM_CLASS_SHORT(TDatUFRad_InRoom, TDatObject, TDatUFRad_InRoom::KRegistrationCode, TDatUFRad_InRoom::KShortCode)

namespace {

bool OneOf(qint32 value, std::initializer_list<qint32> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Catalogue radiator types that come with a thermostatic valve.
bool RadiatorTypeWithTV(qint32 type) { return OneOf(type, {3, 5, 19, 20, 21, 23, 24}); }

// Valve types that take a thermostatic head.
bool ThermostaticValveType(qint32 type)
{
    return OneOf(type, {17, 41, 42, 56, 57, 58, 59, 60, 61, 62, 65, 68, 69, 71, 85, 86, 117, 119});
}

bool Defined(double value) { return !IsUndefinedReal(value); }

QString RoomSymbol(const TDatRoomZRG *room) { return room ? room->GetDisplaySymbol() : QString(); }

// Key 0 stands for no field, so a message can be filed even when the receiver's data module, and
// with it the field, is absent.
qint32 KeyOf(TCustomQXField *field) { return field ? field->GetFieldKey() : 0; }

// Runs Check with the writer's worst level cleared, so that the level it leaves is the check's
// own; the higher of both levels stays. Answers the check's own level.
template <class F> quint8 OwnLevel(F &&check)
{
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    const quint8 saved = writer->WorstLevel();
    // Without this an earlier, worse level would be taken for the check's own. If the writer stood
    // at 4 and the check reaches 1, the answer is 1 and the writer ends at 4 again.
    writer->SetWorstLevel(0);
    quint8 level = 0;
    try {
        check();
        level = writer->WorstLevel();
    } catch (...) {
        // An aborted check must not lower the recorded level either, so the higher one is put back
        // before the exception goes on.
        writer->SetWorstLevel(std::max(saved, writer->WorstLevel()));
        throw;
    }
    writer->SetWorstLevel(std::max(saved, level));
    return level;
}

// Only exactly 4 and 8 count; other levels leave a receiver without the data-error mark.
bool Fatal(quint8 level) { return level == 4 || level == 8; }

// Deficit (at least 5 %) or surplus (10 % and more) of a receiver against its load R_Q, filed
// under the writer's current source at the field Field.
void CheckOutput(const TDatAllReceiversCustom &receiver, const QString &room, TCustomQXField *field)
{
    const double q = receiver.GetR_Q();
    const double qr = receiver.GetR_Qr();
    // A load of 0 or less has no meaningful percentage, and 0 would be divided by below.
    if (!Defined(q) || !(q > 0) || !Defined(qr))
        return;
    const double deficit = q - qr;
    // For a load of 1000 W an output of 940 W is a 6 % deficit and is reported, 1080 W (-8 %)
    // passes, and 1100 W (-10 %) is reported as a surplus.
    const double percent = 100 * deficit / q;
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    const QString symbol = receiver.GetR_DisplaySymbol();
    // The surplus message gets both figures negated, so that it shows positive numbers.
    if (percent >= 5)
        writer->AddErrorFmt(writer->ErrNoOverride, -1, -1, KeyOf(field), TDatRoomZRG::KMsgReceiverDeficit,
                            {room, symbol, deficit, percent, q});
    else if (percent <= -10)
        writer->AddErrorFmt(writer->ErrNoOverride, -1, -1, KeyOf(field), TDatRoomZRG::KMsgReceiverSurplus,
                            {room, symbol, -deficit, -percent, q});
}

} // namespace

bool LeaveToDrawing(const TDatProjectGraphItem *receiver) { return receiver && receiver->GetObjClass() != 0; }

// ------------------------------------------------------------------ room radiator

TDatRadItemZRG::TDatRadItemZRG() = default;
TDatRadItemZRG::~TDatRadItemZRG() = default;

TLinesItem *TDatRadItemZRG::GetRoom() const { return Room(); }

double TDatRadItemZRG::GetTsPrim() const
{
    if (!GetNeedSelection())
        return UndefReal;
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    // The fixed temperature applies only while the settings module is absent; the cooling below
    // has a fallback of the same kind.
    return settings ? settings->DefSupplyTemperature() : 80.0;
}

double TDatRadItemZRG::GetdTPrim() const
{
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings ? settings->DefCooling() : 20.0;
}

qint8 TDatRadItemZRG::GetHasTV() const
{
    // -128 marks a valve setting nobody entered; an entered one is answered by the base class.
    if (!GetShowData() || GetD_HasTV() != -128)
        return TDatRadiator::GetHasTV();
    if (RadiatorTypeWithTV(GetTyp()))
        return 1;
    if (const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon()) {
        const TCatItem *supply = settings->GetDefSupplyValve();
        const TCatItem *ret = settings->GetDefReturnValve();
        // One thermostatic valve, supply or return, is enough for 1. With a default valve set but
        // neither thermostatic the answer is 0; the base rule is reached only when there is no
        // default valve at all.
        if (supply || ret)
            return (supply && ThermostaticValveType(supply->GetTyp())) || (ret && ThermostaticValveType(ret->GetTyp()))
                       ? 1
                       : 0;
    }
    return TDatRadiator::GetHasTV();
}

double TDatRadItemZRG::GetDefLConnPipe() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetDefRadiatorLConnPipe() : UndefReal;
}

double TDatRadItemZRG::GetHmax() const
{
    const TDatRoomZRG *room = Room();
    if (!room || !GetShowData() || !IsBlankText(GetD_ForHmax()))
        return TDatRadiator::GetHmax();
    const double hpar = room->GetHpar();
    // A sill at 0.85 m leaves 0.65 m for the radiator. The test keeps an undefined sill height out
    // of the subtraction.
    return IsUndefinedReal(hpar) ? UndefReal : hpar - 0.2;
}

double TDatRadItemZRG::GetRoomHeight() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetHeight() : TDatRadiator::GetRoomHeight();
}

void TDatRadItemZRG::UpdateLinks()
{
    TDatRadiator::UpdateLinks();
    // Done after the base class has updated its links, so that the formulas are evaluated with
    // them in place.
    if (TDM_DatRadiators *module = DM_DatRadiators())
        module->R_Data_Room->RecalculateItemFormulas(this);
}

bool TDatRadItemZRG::CheckData(bool &active, double &share)
{
    active = !IsEmpty() && GetNeedSelection();
    share = 0;
    if (!active) {
        // An inactive radiator passes the check but still carries the mark, which makes the share
        // and sizing passes leave it out.
        SetDataErrors(true);
        return true;
    }
    bool ok = true;
    TDM_DatRadiators *module = DM_DatRadiators();
    // Two separate answers come out of this: ok is the field check's own result and is returned,
    // while the level decides the mark. Without the module nothing is checked, ok stays true and
    // the mark is cleared.
    const quint8 level = OwnLevel([&] {
        if (module)
            WithRecordItem(*module->R_Item, this, true, [&] {
                ok = module->R_Data_Room->CheckItemData(this, TDatRoomZRG::KMsgRadiatorFieldPrefix, 0,
                                                        RoomSymbol(Room()), TFieldCheck::fcVisibleOnly);
            });
    });
    SetDataErrors(Fatal(level));
    // Can be undefined when no share was entered, so the caller has to test it before adding
    // shares up.
    share = GetD_Qpr();
    return ok;
}

bool TDatRadItemZRG::CheckResults(bool &active, double &share)
{
    active = !IsEmpty() && GetNeedSelection();
    share = GetQpr();
    if (!active || HasDataErrors())
        return true;
    TDM_DatRadiators *module = DM_DatRadiators();
    const QString room = RoomSymbol(Room());
    const quint8 level = OwnLevel([&] {
        TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
        const auto add = [&](TCustomQXField *at, qint32 msg, const QVariantList &args) {
            writer->AddErrorFmt(writer->ErrNoOverride, -1, -1, KeyOf(at), msg, args);
        };
        const double q = GetR_Q();
        // A load under 50 W gets the small-load message in place of the deficit and surplus test.
        // An undefined load goes to CheckOutput, which returns at once.
        if (!Defined(q) || q >= 50)
            CheckOutput(*this, room, module ? module->PF_RQdef : nullptr);
        else
            add(module ? module->PF_RQp : nullptr, TDatRoomZRG::KMsgSmallLoad, {room, GetR_DisplaySymbol(), q});
        const double lmax = GetLmax();
        const double l = GetR_L();
        // One millimetre is tolerated: with a limit of 1.200 m a length of 1.2005 m passes and
        // 1.202 m is reported. A limit of 0.001 m or less counts as no limit.
        if (Defined(lmax) && lmax > 0.001 && Defined(l) && l >= lmax + 0.001)
            add(module ? module->PF_RL : nullptr, TDatRoomZRG::KMsgTooLong, {room, GetR_DisplaySymbol(), l, lmax, l - lmax});
        const double hmax = GetHmax();
        const double h = GetR_H();
        if (Defined(hmax) && hmax > 0.001 && Defined(h) && h >= hmax + 0.001)
            add(module ? module->PF_RH : nullptr, TDatRoomZRG::KMsgTooHigh, {room, GetR_DisplaySymbol(), h, hmax, h - hmax});
    });
    // Stricter than the data check: a level of any height above 0 makes the result fail, not just
    // 4 or 8.
    return level == 0;
}

bool TDatRadItemZRG::CheckResults(bool &ok, TCheckCounts &counts)
{
    // The counts come back cleared and are not filled, since this check files its messages with
    // the writer only.
    counts = TCheckCounts{};
    bool active = false;
    double share = 0;
    ok = CheckResults(active, share);
    return ok;
}

// ------------------------------------------------------------------ room coil

TDatUFRadItemZRG::TDatUFRadItemZRG() = default;
TDatUFRadItemZRG::~TDatUFRadItemZRG() = default;

TLinesItem *TDatUFRadItemZRG::GetRoom() const { return Room(); }

double TDatUFRadItemZRG::GetTsPrim() const
{
    if (!GetNeedSelection())
        return UndefReal;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->DefSupplyTemperature() : 45.0;
}

qint32 TDatUFRadItemZRG::GetLocation() const
{
    const TDatRoomZRG *room = Room();
    // The room's default position steps in only for a designed coil without an entered position;
    // in other cases the coil's own rule answers.
    if (room && GetNeedSelection() && IsUndefinedInt(GetD_Location()))
        return room->GetDefUFRadiatorLocation();
    return TDatUFRadiator::GetLocation();
}

double TDatUFRadItemZRG::GetDefLConnPipe() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetDefUFRadiatorLConnPipe() : UndefReal;
}

QString TDatUFRadItemZRG::GetRoomDefDisplaySymbol() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetDefUFRadiatorDisplaySymbol() : TDatUFRadiator::GetRoomDefDisplaySymbol();
}

qint32 TDatUFRadItemZRG::GetRoomDefACoverAll() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetDefUFRadiatorACoverAll() : TDatUFRadiator::GetRoomDefACoverAll();
}

double TDatUFRadItemZRG::GetTiTop() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetTiH() : TDatUFRadiator::GetTiTop();
}

void TDatUFRadItemZRG::UpdateLinks()
{
    TDatUFRadiator::UpdateLinks();
    if (auto *module = DM_DatUFRadiators())
        module->R_Data_Room->RecalculateItemFormulas(this);
}

bool TDatUFRadItemZRG::CheckDataEx(bool &active, double &share, double &areaShare)
{
    active = !IsEmpty() && GetNeedSelection();
    share = areaShare = 0;
    if (!active) {
        SetDataErrors(true);
        return true;
    }
    bool ok = true;
    TDM_CustomDatUFRadiators *module = DM_DatUFRadiators();
    const quint8 level = OwnLevel([&] {
        TCheckCounts counts;
        // Unlike the radiator's fields, the coil's own check also runs without the module, just
        // not within a record item.
        const auto check = [&] { TDatUFRadiator::CheckData(ok, counts); };
        if (module)
            WithRecordItem(*module->R_Item, this, true, check);
        else
            check();
    });
    SetDataErrors(Fatal(level));
    share = GetD_Qpr();
    areaShare = GetD_Apr();
    return ok;
}

bool TDatUFRadItemZRG::CheckResults(bool &active, double &share)
{
    active = !IsEmpty() && GetNeedSelection();
    share = GetQpr();
    TDM_CustomDatUFRadiators *module = DM_DatUFRadiators();
    const quint8 level = OwnLevel([&] {
        bool ok = false;
        TCheckCounts counts;
        // Runs for an inactive coil too; only the output comparison below is limited to active
        // ones. Its ok and counts are dropped, as the level alone gives the answer.
        TDatUFRadiator::CheckResults(ok, counts);
        if (active && !HasDataErrors())
            CheckOutput(*this, RoomSymbol(Room()), module ? module->PF_RQdef : nullptr);
    });
    return level == 0;
}

bool TDatUFRadItemZRG::CheckResults(bool &ok, TCheckCounts &counts)
{
    counts = TCheckCounts{};
    bool active = false;
    double share = 0;
    ok = CheckResults(active, share);
    return ok;
}

// ------------------------------------------------------------------ link records

TDatRad_InRoom::TDatRad_InRoom(TDatRadItemZRG *radiator) : TReceiverInRoom(radiator) {}
TDatRad_InRoom::~TDatRad_InRoom() = default;

void TDatRad_InRoom::Load16(TObjectStream &stream)
{
    auto *radiator = new TDatRadItemZRG();
    // Handed over before it is read: the link then owns the radiator, so an exception while
    // reading does not leak it. The radiator made by the constructor is released by this call.
    SetLinkedObject(radiator);
    radiator->Load16(stream);
}

// A null coil makes the base class create one, so a link starts out with a receiver in either
// case.
TDatUFRad_InRoom::TDatUFRad_InRoom(TDatUFRadItemZRG *coil) : TReceiverInRoom(coil) {}
TDatUFRad_InRoom::~TDatUFRad_InRoom() = default;

void TDatUFRad_InRoom::Load16(TObjectStream &)
{
    // Puts a fresh coil in place of the one held so far, so no values of the old one remain in the
    // link.
    SetLinkedObject(new TDatUFRadItemZRG());
}
