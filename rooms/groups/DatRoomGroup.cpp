/*
 * Keeps one group of rooms in the building tree together with the manifolds, cabinets and
 * underfloor control set that serve it. Entered symbols fall back to project settings, and the
 * effective symbol then leads through the catalogues to the valve, manifold or cabinet item.
 * GetRooms derives the member rooms from the owning catalogue's order and tree levels, and the
 * counts, the outlet check and the take-off all build on it. The take-off packs the connection
 * bars, sizes radiator connections and then coil connections in one sizing session, and only
 * afterwards lets the rooms collect their own materials.
 */
#include "rooms/groups/DatRoomGroup.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/FloatFields.h"
#include "rooms/groups/ConnectionSizingSeam.h"
#include "rooms/groups/ManifoldBodies.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "rooms/groups/DatRoomGroups.h"
#include "rooms/groups/ManifoldOutletsSeam.h"
#include "rooms/radiators/SettingsCatalogueSeam.h"
#include "rooms/room/DatRoomZRG.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/ConnectionBarMatSet.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"

#include <QScopeGuard>
#include <algorithm>
#include <limits>

ZRG_STREAM_CLASS(TDatRoomGroup, TDatCustomBuildingPartWithChildItems, 632)

namespace {
// The mark before the version digits in the stream.
const QChar KVersionMark(1);

// A blank entry yields the settings' default, and a null default field yields an empty string. The
// const_cast is there because the field is passed as const while GetAsString is called on a
// non-const pointer.
QString Effective(const QString &entered, const TDataStringField *byDefault)
{
    if (!IsBlankText(entered))
        return entered;
    return byDefault ? const_cast<TDataStringField *>(byDefault)->GetAsString() : QString();
}

// Takes a pointer to member so that the four valve and connection set getters share one null
// check. An absent settings module or an unset field gives an empty string.
QString RadiatorDefault(TDataStringField *TDM_DatRadiatorsCommon::*field)
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings && settings->*field ? (settings->*field)->GetAsString() : QString();
}

// A blank symbol is answered with null before the catalogue is asked, so callers must expect null
// for both a blank and an unknown symbol.
TCatItem *FindValve(const QString &symbol)
{
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    return catalogues && !IsBlankText(symbol) ? catalogues->FindValve(symbol) : nullptr;
}

TCatItem *FindCabinet(const QString &symbol)
{
    TSettingsCatalogues *catalogues = SettingsCatalogues();
    return catalogues && !IsBlankText(symbol) ? catalogues->FindManifoldCabinet(symbol) : nullptr;
}

// "Raumgruppe !B<symbol>!b, Feld !B%S!b:" with the symbol's own percent signs kept.
QString FieldHeader(const QString &symbol)
{
    QString escaped = symbol;
    // Percent signs are doubled because the header is still a format text when it is handed on: a
    // symbol "A%1" becomes "A%%1" and is not read as a placeholder.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString text = LoadNumberedText(TDatRoomGroup::KMsgFieldHeader);
    const qsizetype at = text.indexOf(QStringLiteral("%S"));
    // Only the first %S is filled with the symbol. The second one stays in the text for the field,
    // which is why the replacement goes by position and not over the whole string.
    if (at >= 0)
        text.replace(at, 2, escaped);
    return text;
}
} // namespace

// The control set exists from construction on. Other methods use FAutomation without a null check,
// so whatever replaces it must leave a set in place.
TDatRoomGroup::TDatRoomGroup() : FAutomation(std::make_unique<TDatUFRadAttomationSystem>()) {}
// Defined here because the header only forward declares the two classes held by unique_ptr, and
// their deletion needs the complete types.
TDatRoomGroup::~TDatRoomGroup() = default;

void TDatRoomGroup::PackConnectionBars()
{
    // The bar object is created once and reused, so a pointer from GetConnectionBars stays valid
    // when the bars are packed again.
    if (!FConnectionBars)
        FConnectionBars = std::make_unique<TConnectionBarMatSet>();
    std::vector<TThermostatServomotorsSet> sets;
    for (const TDatRoomZRG *room : GetRooms()) {
        // A room without a thermostat contributes no set, whatever its actuator count. With
        // thermostats 1, 0, 2 and actuators 3, 2, 4 in three rooms, two sets result, with 3 and 4
        // actuators.
        if (room->GetR_UFThermostatsNo() <= 0)
            continue;
        TThermostatServomotorsSet set;
        set.ActuatorCount = room->GetR_UFServomotorsNo();
        set.RoomSymbol = room->GetDisplaySymbol();
        set.Thermostat = FAutomation->GetRoomThermostatItem();
        set.Actuator = FAutomation->GetActuatorItem();
        sets.push_back(set);
    }
    // Pack is also called with an empty list, so a group whose rooms have lost their thermostats
    // is packed anew as well.
    FConnectionBars->Pack(FAutomation->GetConnectionStripItem(), sets);
}

// ---- effective symbols

QString TDatRoomGroup::GetManifofdDisplaySymbol() const
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return Effective(FManifold, settings ? settings->PF_DefManifofdDisplaySymbol : nullptr);
}

QString TDatRoomGroup::GetManifofdBoxDisplaySymbol() const
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return Effective(FManifoldBox, settings ? settings->PF_DefManifofdBoxDisplaySymbol : nullptr);
}

QString TDatRoomGroup::GetUFManifofdDisplaySymbol() const
{
    TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return Effective(FUFManifold, settings ? settings->PF_DefManifofdDisplaySymbol : nullptr);
}

QString TDatRoomGroup::GetUFManifofdBoxDisplaySymbol() const
{
    TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return Effective(FUFManifoldBox, settings ? settings->PF_DefManifofdBoxDisplaySymbol : nullptr);
}

QString TDatRoomGroup::GetSVDisplaySymbol() const { return RadiatorDefault(&TDM_DatRadiatorsCommon::PF_DefSVDisplaySymbol); }
QString TDatRoomGroup::GetRVDisplaySymbol() const { return RadiatorDefault(&TDM_DatRadiatorsCommon::PF_DefRVDisplaySymbol); }
QString TDatRoomGroup::GetVKVDisplaySymbol() const { return RadiatorDefault(&TDM_DatRadiatorsCommon::PF_DefVKVDisplaySymbol); }
QString TDatRoomGroup::GetZSPVDisplaySymbol() const { return RadiatorDefault(&TDM_DatRadiatorsCommon::PF_DefZSPVDisplaySymbol); }

// ---- heating system

qint32 TDatRoomGroup::GetGroupHeatingSystem() const
{
    switch (ProjectDefaultHeatingSystem()) {
    case 1:
    case 4:
        return 4;
    case 2:
    case 5:
        return 5;
    case 6:
        return 6;
    default:
        return 3;
    }
}

// System 3 stands for both kinds of heating, so it passes here and in UsesUFRadiators. A project
// value of 2 maps to 5, which makes this false and the underfloor test true.
bool TDatRoomGroup::UsesRadiators() const
{
    const qint32 system = GetGroupHeatingSystem();
    return system == 3 || system == 4;
}

bool TDatRoomGroup::UsesUFRadiators() const
{
    const qint32 system = GetGroupHeatingSystem();
    return system == 3 || system == 5;
}

// Gives UndefInt when the settings or the field are absent. Callers compare with 1, so an
// undefined system counts as having no manifold.
qint32 TDatRoomGroup::GetRadiatorsPipelinesSystem() const
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings && settings->PF_DefPipelinesSystem ? settings->PF_DefPipelinesSystem->GetAsInteger() : UndefInt;
}

// ---- rooms and counts

QList<TDatRoomZRG *> TDatRoomGroup::GetRooms() const
{
    QList<TDatRoomZRG *> rooms;
    const TCustomCat *cat = GetOwnerCat();
    // A group that belongs to no catalogue has no rooms, so all counts built on this list are then
    // zero.
    if (!cat)
        return rooms;
    // The last position is tried first: a whole-project pass asks every group many times.
    qint32 own = FCatPosition >= 0 && FCatPosition < cat->GetCount() && cat->GetCatItem(FCatPosition) == this
                     ? FCatPosition
                     : -1;
    // The backward search runs only when the remembered position no longer holds this very group,
    // for example after items were inserted before it.
    for (qint32 i = cat->GetCount() - 1; own < 0 && i >= 0; --i)
        if (cat->GetCatItem(i) == this)
            own = i;
    // The position is a mutable cache, written from a const method. A failed search stores -1,
    // which makes the next call search again.
    FCatPosition = own;
    if (own < 0)
        return rooms;
    const quint16 level = GetTreeLevel();
    // An item of the subtree is a child of this group when nothing between them stands on a lower
    // level than the item itself (the parent is the nearest item before it on a lower level).
    quint16 lowestBetween = std::numeric_limits<quint16>::max();
    // The subtree is the run of items after the group with a higher level than its own. The first
    // item at the same or a lower level ends it, so the result depends on the catalogue being in
    // tree order.
    for (qint32 i = own + 1; i < cat->GetCount(); ++i) {
        TCatItem *item = cat->GetCatItem(i);
        if (!item || item->GetTreeLevel() <= level)
            break;
        const quint16 itemLevel = item->GetTreeLevel();
        // With the group at level 1 and following items at levels 2, 3, 2, the lowest level before
        // each is the maximum, 2 and 2. The first and third items are children, while the second
        // fails because 2 >= 3 is false.
        if (lowestBetween >= itemLevel)
            if (auto *room = dynamic_cast<TDatRoomZRG *>(item))
                rooms.append(room);
        // Updated after the test and for items of every class, since an item that is not a room
        // can also be the parent of what follows.
        lowestBetween = std::min(lowestBetween, itemLevel);
    }
    return rooms;
}

// The pipe system of the settings decides first: unless it is 1, the count is 0 even if the rooms
// have radiators. CollectRadiatorConnections then starts no manifold body, and CheckResults skips
// the outlet check.
qint32 TDatRoomGroup::GetManifoldRadiatorsCount() const
{
    if (GetRadiatorsPipelinesSystem() != 1)
        return 0;
    qint32 n = 0;
    for (const TDatRoomZRG *room : GetRooms())
        n += room->ManifoldRadiatorCount();
    return n;
}

// Rooms whose coils are not active add nothing, whatever number of coils they hold.
qint32 TDatRoomGroup::GetUFManifoldCoilsCount() const
{
    qint32 n = 0;
    for (const TDatRoomZRG *room : GetRooms())
        n += room->HasActiveCoils() ? room->UnderfloorCoilCount() : 0;
    return n;
}

qint32 TDatRoomGroup::GetUFThermostatsCount() const
{
    qint32 n = 0;
    for (const TDatRoomZRG *room : GetRooms())
        n += room->GetR_UFThermostatsNo();
    return n;
}

qint32 TDatRoomGroup::GetUFServomotorsCount() const
{
    qint32 n = 0;
    for (const TDatRoomZRG *room : GetRooms())
        n += room->GetR_UFServomotorsNo();
    return n;
}

qint32 TDatRoomGroup::GetUFRadiatorRoomsCount() const
{
    qint32 n = 0;
    for (const TDatRoomZRG *room : GetRooms())
        n += room->HasActiveCoils() ? 1 : 0;
    return n;
}

bool TDatRoomGroup::HasRadiatorRooms() const
{
    for (const TDatRoomZRG *room : GetRooms())
        if (room->HasActiveRadiators())
            return true;
    return false;
}

bool TDatRoomGroup::HasManifoldRadiators() const { return HasRadiatorRooms() && GetRadiatorsPipelinesSystem() == 1; }

bool TDatRoomGroup::HasUFRadiatorRooms() const
{
    for (const TDatRoomZRG *room : GetRooms())
        if (room->HasActiveCoils())
            return true;
    return false;
}

// ---- catalogue items

TCatItem *TDatRoomGroup::GetManifoldCatItem() const { return FindValve(GetManifofdDisplaySymbol()); }
// Works in two steps: the effective symbol finds a valve item, and ManifoldOfValve leads from it
// to the manifold. The outlet limit and the take-off use this second item, not the valve.
TCatItem *TDatRoomGroup::GetManifoldItem() const { return ManifoldOfValve(GetManifoldCatItem()); }
TCatItem *TDatRoomGroup::GetManifoldBoxItem() const { return FindCabinet(GetManifofdBoxDisplaySymbol()); }
TCatItem *TDatRoomGroup::GetUFManifoldCatItem() const { return FindValve(GetUFManifofdDisplaySymbol()); }
TCatItem *TDatRoomGroup::GetUFManifoldItem() const { return ManifoldOfValve(GetUFManifoldCatItem()); }
TCatItem *TDatRoomGroup::GetUFManifoldBoxItem() const { return FindCabinet(GetUFManifofdBoxDisplaySymbol()); }

// Tests the type of the valve item that the symbol names, not of the manifold derived from it. An
// unknown or blank symbol gives false.
bool TDatRoomGroup::UFManifoldHasPumpModule() const
{
    const TCatItem *valve = GetUFManifoldCatItem();
    if (!valve)
        return false;
    const qint32 typ = valve->GetTyp();
    return typ == 187 || typ == 195 || typ == 196;
}

// ---- building tree

TDatCustomFloor *TDatRoomGroup::GetOwnerFloor() const
{
    // Looks through one enclosing group only: group in group in storey finds the storey. A parent
    // that leads to no storey ends at the default floor, which CheckData reports when it is a
    // TGlobalFloor.
    TCatItem *parent = GetTreeParentItem();
    if (auto *group = dynamic_cast<TDatRoomGroup *>(parent))
        if (auto *floor = dynamic_cast<TDatFloor *>(group->GetTreeParentItem()))
            return floor;
    if (auto *floor = dynamic_cast<TDatFloor *>(parent))
        return floor;
    const TDM_DatFloors *floors = DM_DatFloors();
    return floors ? floors->DefaultFloor() : nullptr;
}

TDatCustomBuildingPart *TDatRoomGroup::GetFloor() const { return GetOwnerFloor(); }

TDatCustomBuildingPart *TDatRoomGroup::GetParentPart() const
{
    if (auto *part = dynamic_cast<TDatCustomBuildingPart *>(GetTreeParentItem()))
        return part;
    return TDatCustomBuildingPartWithChildItems::GetParentPart();
}

QString TDatRoomGroup::GetDescription() const
{
    const QString entered = GetD_Description();
    if (!IsBlankText(entered))
        return entered;
    if (GetTypExt() == 0)
        return QStringLiteral("Gruppe ") + GetDisplaySymbol();
    return GetDisplaySymbol();
}

TCustomQXDBRecord *TDatRoomGroup::GetLineRecord() const
{
    TDM_DatRoomGroups *module = DM_DatRoomGroups();
    return module ? module->R_CatItem : nullptr;
}

// ---- item protocol

void TDatRoomGroup::UpdateLinks()
{
    TDatCustomBuildingPartWithChildItems::UpdateLinks();
    // The control set finds its system and elements with the group.
    FAutomation->UpdateLinks();
    // The formulas are recalculated last, after the links of the base part and of the control set
    // have been renewed.
    if (TDM_DatRoomGroups *module = DM_DatRoomGroups())
        module->R_CatItem->RecalculateItemFormulas(this);
}

bool TDatRoomGroup::CheckData(bool &ok, TCheckCounts &counts)
{
    FAutomation->SetDirty(true);
    bool result = TDatCustomBuildingPartWithChildItems::CheckData(ok, counts);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    writer->CurrentItemIdent = GetIdent();
    // Runs on every way out, exceptions included, and sets the ident to -1 instead of the value it
    // had before.
    const auto restore = qScopeGuard([writer] { writer->CurrentItemIdent = -1; });

    // Entries of another producer are kept: the field checks below report them.
    TDM_DatRoomGroups *module = DM_DatRoomGroups();
    if (module) {
        // Visibility has to be set before CheckItemData runs below, because the checks are limited
        // to visible fields. The underfloor fields of a group with radiators only are therefore
        // not checked.
        module->FG_Radiators->SetVisible(UsesRadiators());
        module->FG_UFRadiators->SetVisible(UsesUFRadiators());
        const bool programmer = FAutomation->UsesProgrammer();
        TCustomQXField *field = module->PF_UFProgramatorDisplaySymbol;
        field->SetEnabled(programmer);
        field->SetRequired(programmer);
        // The check changes data here: without a programmer in use, the entered programmer symbol
        // is erased, so no hidden entry stays behind in the disabled field.
        if (!programmer)
            FAutomation->SetD_ProgramatorDisplaySymbol(QString());
        if (UsesRadiators())
            module->FG_RadiatorsMainfoldSystemVisible->SetVisible(GetRadiatorsPipelinesSystem() == 1);
    }
    const TDatCustomFloor *floor = GetOwnerFloor();
    if (!floor || dynamic_cast<const TGlobalFloor *>(floor)) {
        writer->AddErrorFmtAtLevel(KCheckNumber, GetIdent(), -1, 0, KMsgNotInStorey, {GetDisplaySymbol()}, 8);
        result = false;
    }
    if (module) {
        const QString header = FieldHeader(GetDisplaySymbol());
        const TFieldChecks checks = TFieldChecks(TFieldCheck::fcVisibleOnly) | TFieldCheck::fcIncludeReadOnly;
        const bool group = module->R_CatItem->CheckItemData(this, 12, KCheckNumber, header, checks);
        // Both checks are run into their own constants before they are combined. Joining the calls
        // directly with && would skip the control set's messages whenever the group's own fields
        // fail.
        const bool set = module->R_DatAtomationSystem->CheckItemData(FAutomation.get(), 12, KCheckNumber, header, checks);
        result = result && group && set;
    }
    ok = result;
    return result;
}

bool TDatRoomGroup::CheckResults(bool &ok, TCheckCounts &counts)
{
    bool result = TDatCustomBuildingPartWithChildItems::CheckResults(ok, counts);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    writer->CurrentItemIdent = GetIdent();
    const auto restore = qScopeGuard([writer] { writer->CurrentItemIdent = -1; });
    // Nothing is checked without connections or without a manifold item. Exactly full is allowed:
    // 12 connections on 12 outlets pass, while 13 add an error carrying the symbol, 13 and 12. The
    // lambda clears the outer result by reference.
    const auto checkOutlets = [&](qint32 n, TCatItem *manifold, quint8 dn1, quint8 dn2, qint32 msg) {
        if (n <= 0 || !manifold)
            return;
        const qint32 limit = ManifoldMaxOutlets(manifold, dn1, dn2);
        if (limit < n) {
            writer->AddErrorFmtAtLevel(KCheckNumber, GetIdent(), -1, 0, msg, {GetDisplaySymbol(), n, limit}, 8);
            result = false;
        }
    };
    checkOutlets(GetManifoldRadiatorsCount(), GetManifoldItem(), GetManifoldDn1Index(), GetManifoldDn2Index(),
                 KMsgTooManyRadiators);
    checkOutlets(GetUFManifoldCoilsCount(), GetUFManifoldItem(), GetUFManifoldDn1Index(), GetUFManifoldDn2Index(),
                 KMsgTooManyCoils);
    ok = result;
    return result;
}

bool TDatRoomGroup::LocateError(TErrorItem *errorItem)
{
    // A null error item counts as located, whereas an absent module gives false.
    if (!errorItem)
        return true;
    TDM_DatRoomGroups *module = DM_DatRoomGroups();
    return module && module->LocateError(errorItem);
}

void TDatRoomGroup::Load(TObjectStream &stream)
{
    TDatCustomBuildingPartWithChildItems::Load(stream);
    QString first = stream.ReadString();
    quint8 version = 0;
    // The mark tells the two layouts apart. The mark followed by "1" gives version 1, and the
    // manifold symbol is read next; without a mark, the string just read already is the manifold
    // symbol and the version stays 0.
    if (first.startsWith(KVersionMark)) {
        bool number = false;
        const uint read = first.mid(1).toUInt(&number);
        // Digits that do not parse are refused like a number above KFormatVersion, since the
        // strings that follow could not be assigned to fields. The base fields have been read by
        // then.
        if (!number || read > KFormatVersion)
            throw EObjectStream(QStringLiteral("Room group: format version %1 is not known").arg(first.mid(1)));
        version = quint8(read);
        first = stream.ReadString();
    }
    FManifold = first;
    FUFManifold = stream.ReadString();
    if (version >= 1) {
        FUFManifoldBox = stream.ReadString();
        FManifoldBox = stream.ReadString();
    } else {
        // Cleared explicitly, so that loading into a group already in use does not keep its
        // previous cabinets.
        FUFManifoldBox.clear();
        FManifoldBox.clear();
    }
    // The set is replaced, not refilled, so pointers obtained earlier from GetAutomationSystem are
    // no longer valid after loading.
    FAutomation = std::make_unique<TDatUFRadAttomationSystem>();
    FAutomation->Load(stream);
}

void TDatRoomGroup::Store(TObjectStream &stream)
{
    TDatCustomBuildingPartWithChildItems::Store(stream);
    // KFormatVersion must be raised with any change to the strings below, and Load must follow the
    // same order: the underfloor cabinet comes before the radiator cabinet.
    stream.WriteString(QString(KVersionMark) + QString::number(KFormatVersion));
    stream.WriteString(FManifold);
    stream.WriteString(FUFManifold);
    stream.WriteString(FUFManifoldBox);
    stream.WriteString(FManifoldBox);
    FAutomation->Store(stream);
}

bool TDatRoomGroup::IsEmpty() const
{
    return TDatCustomBuildingPartWithChildItems::IsEmpty() && IsBlankText(FManifold) && IsBlankText(FUFManifold)
           && IsBlankText(FManifoldBox) && IsBlankText(FUFManifoldBox) && FAutomation->IsEmpty();
}

void TDatRoomGroup::Clear()
{
    TDatCustomBuildingPartWithChildItems::Clear();
    FManifold.clear();
    FUFManifold.clear();
    FManifoldBox.clear();
    FUFManifoldBox.clear();
    FAutomation->Clear();
}

void TDatRoomGroup::CopyFieldsTo(TStreamableObject &target)
{
    TDatCustomBuildingPartWithChildItems::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a TDatRoomGroup.
    auto &copy = static_cast<TDatRoomGroup &>(target);
    copy.FManifold = FManifold;
    copy.FUFManifold = FUFManifold;
    copy.FManifoldBox = FManifoldBox;
    copy.FUFManifoldBox = FUFManifoldBox;
    TStreamableObject *set = nullptr;
    // The copy gets a control set of its own and takes ownership of it, so the two groups never
    // share one. Bars, take-off symbols and the generated mark are not copied here.
    FAutomation->GetCopy(set);
    copy.FAutomation.reset(static_cast<TDatUFRadAttomationSystem *>(set));
}

// ---- material take-off

namespace {

// Passes the body events of TManifoldBodies on to the sizing session. It holds only a reference,
// so the session must outlive it.
class TSizingBodies : public TManifoldBodySink {
public:
    explicit TSizingBodies(TConnectionSizing &sizing) : FSizing(sizing) {}
    QString CloseBody(qint32 outlets, quint32 flags) override { return FSizing.CloseManifoldBody(outlets, flags); }
    void StartBody() override { FSizing.StartManifoldBody(); }

private:
    TConnectionSizing &FSizing;
};

// Ts - dT/2 of a settings pair; the temperature stays as it is while either is undefined.
void SetMeanWaterTemperature(TDataFloatField *ts, TDataFloatField *dt)
{
    if (!ts || !dt)
        return;
    const double supply = ts->GetAsFloat();
    const double cooling = dt->GetAsFloat();
    if (!IsUndefinedReal(supply) && !IsUndefinedReal(cooling))
        DesignMeanWaterTemperature() = supply - cooling / 2;
}

// The first receiver with a defined DN row greater than those before it, else the first; the
// largest defined row (0 without one). Coils take the chosen coil's row even when undefined.
// Radiators with the valve built in.
bool ValveIntegrated(qint32 type)
{
    for (const qint32 t : {3, 5, 19, 20, 21, 23, 24})
        if (type == t)
            return true;
    return false;
}

// Returns null and sets largest to 0 for an empty list. With rowOfChosen, rows 255, 2, 4, 4 run as
// follows: the first receiver is taken with 255, then 2 replaces the undefined row, 4 replaces 2,
// and the last 4 changes nothing because it is not greater.
template <class R> R *LargestDn(const QList<R *> &receivers, quint8 &largest, bool rowOfChosen)
{
    R *chosen = nullptr;
    largest = 0;
    for (R *receiver : receivers) {
        const quint8 dn = receiver->GetR_DnIndexPrim();
        const bool defined = dn != TDatRoomGroup::KAnyDn;
        if (!chosen) {
            chosen = receiver;
            if (defined || rowOfChosen)
                largest = dn;
        } else if (defined && (largest == TDatRoomGroup::KAnyDn || dn > largest)) {
            chosen = receiver;
            largest = dn;
        }
    }
    return chosen;
}

} // namespace

// The order matters: the group step writes the common DN row into its coils before the rooms
// collect.
void TDatRoomGroup::CollectMaterials()
{
    TDatCustomBuildingPartWithChildItems::CollectMaterials();
    CollectGroupMaterials();
    CollectRoomMaterials();
}

void TDatRoomGroup::CollectRoomMaterials()
{
    for (TDatRoomZRG *room : GetRooms())
        room->CollectMaterials();
}

void TDatRoomGroup::CollectGroupMaterials()
{
    // A take-off that closes no body leaves no symbol of an earlier one behind.
    FManifoldCatSymbol.clear();
    FUFManifoldCatSymbol.clear();
    // Packed before the sizing session is looked up, so the bars are current even when there is
    // none.
    PackConnectionBars();
    TConnectionSizing *sizing = ConnectionSizing();
    if (!sizing)
        return;
    sizing->BeginTakeOff();
    // The collecting methods below can return early, and the guard closes the session on each of
    // these ways out.
    const auto end = qScopeGuard([sizing] { sizing->EndTakeOff(); });
    CollectRadiatorConnections(*sizing);
    CollectCoilConnections(*sizing);
}

void TDatRoomGroup::CollectRadiatorConnections(TConnectionSizing &sizing)
{
    TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    if (settings)
        SetMeanWaterTemperature(settings->PF_ZRGDefTs, settings->PF_ZRGDefdT);
    const QString defaultPipe = settings && settings->PF_DefPipesDisplaySymbol
                                    ? settings->PF_DefPipesDisplaySymbol->GetAsString().trimmed()
                                    : QString();
    QList<TDatRadItemZRG *> radiators;
    QList<TDatRoomZRG *> owners;
    // Only rooms heated by radiators: the radiator links of a room heated otherwise are not designed,
    // so their valves and connections are not installed.
    for (TDatRoomZRG *room : GetRooms())
        for (qint32 i = 0; room->HasActiveRadiators() && i < room->RadiatorLinkCount(); ++i)
            if (TDatRadItemZRG *radiator = room->Radiator(i); radiator && radiator->GetNeedSelection()) {
                // Both lists grow together, so the same index names a radiator and its room in the
                // sizing loop below.
                radiators.append(radiator);
                owners.append(room);
            }

    std::unique_ptr<TManifoldBodies> bodies;
    TSizingBodies sink(sizing);
    const qint32 n = GetManifoldRadiatorsCount();
    if (n >= 1) {
        TManifoldStart start;
        start.Item = GetManifoldItem();
        start.ConnectionPipeSymbol = defaultPipe;
        // Only the row is wanted here, so the returned radiator is ignored. Passing false keeps an
        // undefined first row from becoming the connection DN; without a defined row it stays 0.
        LargestDn(radiators, start.ConnectionDn, false);
        qint32 smallest = 1;
        qint32 largest = 1;
        if (!sizing.StartManifold(start, smallest, largest))
            return;
        bodies = std::make_unique<TManifoldBodies>(sink, n, smallest, largest);
    }
    const QString connectionSet = GetZSPVDisplaySymbol().trimmed();
    for (qsizetype i = 0; i < radiators.size(); ++i) {
        TDatRadItemZRG *radiator = radiators[i];
        TDatRoomZRG *room = owners[i];
        TRadiatorConnection connection;
        connection.Radiator = radiator;
        connection.PipeSymbol = room->RadiatorsPipelinesSystem() == 1 ? defaultPipe : QStringLiteral("FE");
        // A radiator with a built-in valve gets one symbol: the connection set if one is named,
        // otherwise the VKV default. Other radiators get the SV and RV symbols as a pair.
        if (ValveIntegrated(radiator->GetTyp()))
            connection.ValveSymbols = {connectionSet.isEmpty() ? GetVKVDisplaySymbol() : connectionSet};
        else
            connection.ValveSymbols = {GetSVDisplaySymbol(), GetRVDisplaySymbol()};
        connection.JoinValves = room->RadiatorsPipelinesSystem() == 1;
        // A radiator joins a manifold only if a body was started above and its own room has
        // manifold radiators. The others are still sized, but without a listed pipe and without
        // taking an outlet.
        const bool toManifold = bodies && room->HasManifoldRadiators();
        connection.ListPipe = toManifold;
        connection.JoinManifold = toManifold;
        connection.ListPipeSymbol = defaultPipe;
        connection.Length = radiator->GetLConnPipe();
        sizing.SizeRadiatorConnection(connection);
        if (toManifold)
            bodies->Connect();
    }
    if (bodies) {
        // Finish comes before the symbol is read, so that the last body is closed by then.
        bodies->Finish();
        FManifoldCatSymbol = bodies->CatSymbol();
    }
}

void TDatRoomGroup::CollectCoilConnections(TConnectionSizing &sizing)
{
    // Set before the count is tested, so the underfloor temperature is applied even in a group
    // without coils.
    if (TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon())
        SetMeanWaterTemperature(settings->PF_ZRGDefTs, settings->PF_ZRGDefdT);
    const qint32 n = GetUFManifoldCoilsCount();
    if (n <= 0)
        return;
    QList<TDatUFRadItemZRG *> coils;
    for (TDatRoomZRG *room : GetRooms())
        if (room->HasActiveCoils())
            for (qint32 i = 0; i < room->CoilLinkCount(); ++i)
                if (TDatUFRadItemZRG *coil = room->Coil(i); coil && coil->GetNeedSelection())
                    coils.append(coil);
    TManifoldStart start;
    start.Item = GetUFManifoldItem();
    // Passing true lets the first coil's row stand even when undefined, so coils that all have an
    // undefined row start the manifold with KAnyDn instead of 0.
    const TDatUFRadItemZRG *widest = LargestDn(coils, start.ConnectionDn, true);
    const TCatUFRadiatorItem *construction = widest ? widest->GetConstructionItem() : nullptr;
    TProjectPipe *pipe = construction ? construction->GetCatPipeItem() : nullptr;
    start.ConnectionPipeSymbol = construction ? construction->GetPipeDisplaySymbol() : QString();
    qint32 smallest = 1;
    qint32 largest = 1;
    if (!sizing.StartManifold(start, smallest, largest))
        return;
    TSizingBodies sink(sizing);
    TManifoldBodies bodies(sink, n, smallest, largest);
    // All coils of the group connect with the DN of the widest one.
    const quint8 row = pipe && widest ? pipe->IndexOfDn(widest->GetDnPrim()) : KAnyDn;
    for (TDatUFRadItemZRG *coil : coils) {
        // Overwrites the row stored in the coil itself, so the widest coil had to be found
        // beforehand, while the individual rows were still there.
        coil->SetR_DnIndexPrim(row);
        const TCatUFRadiatorItem *own = coil->GetConstructionItem();
        TCoilConnection connection;
        connection.Coil = coil;
        connection.PipeSymbol = own ? own->GetPipeDisplaySymbol() : QString();
        connection.TotalLength = coil->GetR_LPipeTot();
        connection.JoinManifold = true;
        sizing.ListCoilConnection(connection);
        bodies.Connect();
    }
    bodies.Finish();
    FUFManifoldCatSymbol = bodies.CatSymbol();
}
