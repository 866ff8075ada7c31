/*
 * Gives the radiators and floor coils of a room their values from that room and from the project
 * settings. The getters mostly follow one pattern: a value of the item's own goes first, then the
 * room's or the settings' default, then the base class, a fixed number or undefined. UpdateLinks
 * recalculates an item's formulas in its module's room record once the base has renewed the links.
 * The two link records tie a receiver to its room and create that receiver themselves when they
 * are loaded from a stream.
 */
#include "rooms/RoomReceivers.h"

#include "catalogue/CatItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "records/record/QXDBRecord.h"
#include "rooms/DatRadiators.h"
#include "rooms/DatRadiatorsCommon.h"
#include "rooms/DatRoomZRG.h"
#include "underfloor/DatUFRadiators.h"
#include "underfloor/DatUFRadiatorsCommon.h"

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

} // namespace

// True for a receiver with a non-zero object class; a null receiver gives false.
bool LeaveToDrawing(const TDatProjectGraphItem *receiver) { return receiver && receiver->GetObjClass() != 0; }

// ------------------------------------------------------------------ room radiator

TDatRadItemZRG::TDatRadItemZRG() = default;
TDatRadItemZRG::~TDatRadItemZRG() = default;

TLinesItem *TDatRadItemZRG::GetRoom() const { return Room(); }

// Defined only while the radiator still needs selection: the settings' default supply temperature,
// or 80.0 when there is no settings module.
double TDatRadItemZRG::GetTsPrim() const
{
    if (!GetNeedSelection())
        return UndefReal;
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings ? settings->DefSupplyTemperature() : 80.0;
}

// Unlike the supply temperature, this is given whether or not a selection is needed.
double TDatRadItemZRG::GetdTPrim() const
{
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings ? settings->DefCooling() : 20.0;
}

// Decides in steps. An item without shown data, or with a value of its own (anything but -128), is
// left to the base class. Next the radiator type decides, then the default valves of the settings.
// For example, type 20 gives 1 whatever the valves are; type 1 with a supply valve of type 17 also
// gives 1; type 1 with a supply valve of type 1 and no return valve gives 0.
qint8 TDatRadItemZRG::GetHasTV() const
{
    if (!GetShowData() || GetD_HasTV() != -128)
        return TDatRadiator::GetHasTV();
    if (RadiatorTypeWithTV(GetTyp()))
        return 1;
    if (const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon()) {
        const TCatItem *supply = settings->GetDefSupplyValve();
        const TCatItem *ret = settings->GetDefReturnValve();
        // One default valve is enough for an answer here; with neither set, the base class
        // decides.
        if (supply || ret)
            return (supply && ThermostaticValveType(supply->GetTyp())) || (ret && ThermostaticValveType(ret->GetTyp()))
                       ? 1
                       : 0;
    }
    return TDatRadiator::GetHasTV();
}

// Without a room there is no default length, so the result is undefined, not a base value.
double TDatRadItemZRG::GetDefLConnPipe() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetDefRadiatorLConnPipe() : UndefReal;
}

// A text in D_ForHmax takes precedence through the base class, which also answers without a room
// or shown data. Otherwise the limit is the room's Hpar less 0.2, so an Hpar of 0.85 gives 0.65.
double TDatRadItemZRG::GetHmax() const
{
    const TDatRoomZRG *room = Room();
    if (!room || !GetShowData() || !IsBlankText(GetD_ForHmax()))
        return TDatRadiator::GetHmax();
    const double hpar = room->GetHpar();
    // An undefined Hpar is passed on as undefined before any subtraction is done on the marker.
    return IsUndefinedReal(hpar) ? UndefReal : hpar - 0.2;
}

double TDatRadItemZRG::GetRoomHeight() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetHeight() : TDatRadiator::GetRoomHeight();
}

void TDatRadItemZRG::UpdateLinks()
{
    // Links come first because the formulas recalculated below may read them.
    TDatRadiator::UpdateLinks();
    if (TDM_DatRadiators *module = DM_DatRadiators())
        module->R_Data_Room->RecalculateItemFormulas(this);
}

// ------------------------------------------------------------------ room coil

TDatUFRadItemZRG::TDatUFRadItemZRG() = default;
TDatUFRadItemZRG::~TDatUFRadItemZRG() = default;

TLinesItem *TDatUFRadItemZRG::GetRoom() const { return Room(); }

// Same rule as for the room radiator, but the fallback without a settings module is 45.0.
double TDatUFRadItemZRG::GetTsPrim() const
{
    if (!GetNeedSelection())
        return UndefReal;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->DefSupplyTemperature() : 45.0;
}

// The room's default applies only when there is a room, the coil needs selection and its own
// location is undefined; a location set on the coil therefore always goes to the base class.
qint32 TDatUFRadItemZRG::GetLocation() const
{
    const TDatRoomZRG *room = Room();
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

// The room's TiH serves as the coil's TiTop; the base value is used only without a room.
double TDatUFRadItemZRG::GetTiTop() const
{
    const TDatRoomZRG *room = Room();
    return room ? room->GetTiH() : TDatUFRadiator::GetTiTop();
}

void TDatUFRadItemZRG::UpdateLinks()
{
    // Same order as for the radiator: links first, then the formulas.
    TDatUFRadiator::UpdateLinks();
    if (auto *module = DM_DatUFRadiators())
        module->R_Data_Room->RecalculateItemFormulas(this);
}

// ------------------------------------------------------------------ link records

TDatRad_InRoom::TDatRad_InRoom(TDatRadItemZRG *radiator) : TReceiverInRoom(radiator) {}
TDatRad_InRoom::~TDatRad_InRoom() = default;

// The radiator is created and linked before it reads its own data, so the record already refers to
// it during loading.
void TDatRad_InRoom::Load16(TObjectStream &stream)
{
    auto *radiator = new TDatRadItemZRG();
    SetLinkedObject(radiator);
    radiator->Load16(stream);
}

TDatUFRad_InRoom::TDatUFRad_InRoom(TDatUFRadItemZRG *coil) : TReceiverInRoom(coil) {}
TDatUFRad_InRoom::~TDatUFRad_InRoom() = default;

// Takes nothing from the stream: the record is linked to a new coil in its default state.
void TDatUFRad_InRoom::Load16(TObjectStream &)
{
    SetLinkedObject(new TDatUFRadItemZRG());
}
