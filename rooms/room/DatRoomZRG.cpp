/*
 * Models one room: its entered data, the defaults that fill the gaps, its heat load and the split
 * of that load between radiators and underfloor coils, and the two collections of receiver links.
 * CheckData decides whether the room can be calculated, and CalcItem and the split getters do
 * nothing useful until it has agreed; CheckResults then compares the outcome with the load. The
 * split getters call one another and share a byte of running flags that stops endless recursion.
 * Loading and copying rebuild the link collections and then point each receiver back at its room.
 */
#include "rooms/room/DatRoomZRG.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "project/building/DatBuilding.h"
#include "project/building/DatFloors.h"
#include "project/climate/DatClimat.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/items/RoomEntriesTable.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomCoilDesign.h"
#include "rooms/room/RoomRadiatorDesign.h"
#include "rooms/room/RoomReceivers.h"
#include "rooms/groups/DatRoomGroup.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"

#include "lib/streams/StreamErrors.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS(TDatRoomZRG, TDatCustomBuildingPart, TDatRoomZRG::KRegistrationCode)

QList<TRoomTypeEntry> RoomTypeEntries()
{
    // The third member is more than a label: GetTiH converts it to the room temperature, so it
    // must stay a plain number. GetDescription cuts the caption at its opening bracket.
    return {
        {1, u"Zimmer (+20°C)", u"20"}, {2, u"Bad (+24°C)", u"24"},   {3, u"Garage (+12°C)", u"12"},
        {4, u"Raum (+16°C)", u"16"},   {5, u"Raum (+26°C)", u"26"},  {6, u"Raum (+28°C)", u"28"},
        {7, u"Raum (+30°C)", u"30"},
    };
}

qint32 ProjectDefaultHeatingSystem()
{
    // Gives the undefined integer when there is no document, no common settings part or no such
    // field. GetHeatingSystem treats that like a code without a case of its own and answers 3.
    const TDM_Dat *document = DM_Dat();
    const auto *settings = document ? dynamic_cast<TDM_DatCOCommon *>(document->PartAt(TProjectPartPlace::COCommon)) : nullptr;
    return settings && settings->PF_HeatingSystem ? settings->PF_HeatingSystem->GetAsInteger() : UndefInt;
}

namespace {

const TRoomTypeEntry *FindRoomType(qint32 code)
{
    // RoomTypeEntries builds a new list on each call. The static copy keeps the returned pointer
    // valid after this function ends.
    static const QList<TRoomTypeEntry> entries = RoomTypeEntries();
    for (const TRoomTypeEntry &entry : entries)
        if (entry.Code == code)
            return &entry;
    return nullptr;
}

bool Entered(const QString &text) { return !IsBlankText(text); }

TObjectCollection *NewLinkCollection() { return new TObjectCollection(0); }

// The records a room's check or calculation links: the rooms module's item record (linked to the
// room) and the room records of the radiators and coils modules. Their previous links come back
// when the scope ends, also through an exception.
class TRoomRecordScope {
public:
    TRoomRecordScope(TDatRoomZRG *room, bool withReceivers)
    {
        // The item record goes in first, because the code below links the room to the first entry.
        // The rooms module may be absent, in which case another module's record could be first.
        if (TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG())
            FRecords << rooms->R_CatItem;
        if (withReceivers) {
            if (TDM_DatRadiators *radiators = DM_DatRadiators())
                FRecords << radiators->R_Data_Room;
            if (TDM_CustomDatUFRadiators *coils = DM_DatUFRadiators())
                FRecords << coils->R_Data_Room;
        }
        // All previous links are saved before any new one is made, so the destructor has a saved
        // link to bring back for each record in the list.
        for (const QPointer<TCustomQXDBRecord> &record : FRecords)
            record->PushLinkedObject();
        // Only the item record is linked to the room here. The receiver records merely have their
        // links saved, so that code running inside the scope may relink them freely.
        if (!FRecords.isEmpty() && DM_DatRoomsZRG())
            FRecords.first()->LinkObjectSilently(room);
    }
    ~TRoomRecordScope()
    {
        // Links come back in the reverse order of saving. A record destroyed in the meantime has
        // turned its QPointer null and is skipped.
        for (qsizetype i = FRecords.size() - 1; i >= 0; --i)
            if (FRecords[i])
                FRecords[i]->RestoreLinkedObject();
    }
    TRoomRecordScope(const TRoomRecordScope &) = delete;
    TRoomRecordScope &operator=(const TRoomRecordScope &) = delete;

private:
    QList<QPointer<TCustomQXDBRecord>> FRecords;
};

// The errors writer's table context (source, row, prefix message) for the time of a table;
// reset when the table ends, also through an exception.
class TTableContext {
public:
    // The writer must outlive this object and must not be null. The destructor sets fixed neutral
    // values instead of the earlier ones, so two contexts on one writer must not be nested.
    TTableContext(TCustomErrorsWriter *writer, quint16 source, qint32 prefix) : FWriter(writer)
    {
        FWriter->ErrNoOverride = source;
        FWriter->MsgIdOverride = prefix;
    }
    ~TTableContext()
    {
        FWriter->ErrNoOverride = 0;
        FWriter->CurrentRow = -1;
        FWriter->MsgIdOverride = -1;
    }
    TTableContext(const TTableContext &) = delete;
    TTableContext &operator=(const TTableContext &) = delete;
    // Table messages: no row and no prefix.
    void EndRows()
    {
        // The source stays set, so messages written after the rows still belong to the same table.
        FWriter->CurrentRow = -1;
        FWriter->MsgIdOverride = -1;
    }

private:
    TCustomErrorsWriter *FWriter;
};

// The key of the field shown in a column of a receiver table's record; 0 without it.
qint32 ColumnKey(TCustomQXDBRecord *record, qint32 column)
{
    // A zero key lets an error be reported without pointing at a field, when the record is absent
    // or shows fewer columns.
    if (!record || column >= record->GetShownCount())
        return 0;
    TCustomQXField *field = record->GetShownField(column);
    return field ? field->GetFieldKey() : 0;
}

} // namespace

TDatRoomZRG::TDatRoomZRG() : FRadiatorLinks(NewLinkCollection()), FCoilLinks(NewLinkCollection())
{
    // The qualified call makes plain that this class's own Clear runs: during construction no
    // override of a derived class could be reached. Clear leaves the link collections alone.
    TDatRoomZRG::Clear();
    SetTyp(3);
    // Both flags have to be set before the Ensure calls, which return at once while their flag is
    // off. A new room therefore starts with one radiator link and one coil link.
    FSelectRad = true;
    FSelectUFRad = true;
    EnsureRadiatorLink();
    EnsureCoilLinks(1);
}

TDatRoomZRG::~TDatRoomZRG() = default;

// ---- flags

void TDatRoomZRG::SetD_SelectRad(bool value)
{
    // Switching the selection off keeps the existing links and their data; switching it on adds a
    // link only if there is none.
    FSelectRad = value;
    if (FSelectRad)
        EnsureRadiatorLink();
}

void TDatRoomZRG::SetD_SelectUFRad(bool value)
{
    FSelectUFRad = value;
    if (FSelectUFRad)
        EnsureCoilLinks(1);
}

qint32 TDatRoomZRG::GetRoomType() const { return FRoomType == UndefByte ? 1 : FRoomType; }

qint32 TDatRoomZRG::GetD_HeatingSystem() const
{
    // Project systems 4 and 5 overrule the room: its own entry reads as undefined but stays
    // stored, so it counts again once the project system changes.
    const qint32 project = ProjectDefaultHeatingSystem();
    if (project == 4 || project == 5)
        return UndefInt;
    return ByteToInt(FHeatingSystem);
}

qint32 TDatRoomZRG::GetHeatingSystem() const
{
    const qint32 own = GetD_HeatingSystem();
    if (!IsUndefinedInt(own))
        return own;
    // The room follows the project here: 1 and 4 give radiators only (4), 2 and 5 give underfloor
    // only (5), and everything else, the undefined integer included, gives both (3).
    switch (ProjectDefaultHeatingSystem()) {
    case 1:
    case 4:
        return 4;
    case 2:
    case 5:
        return 5;
    default:
        return 3;
    }
}

// Narrows the permitted system to what the room's active receivers can really provide: 3 is both
// kinds, 4 radiators, 5 coils and 6 none. For example, system 3 with two active coils and no
// active radiator gives 5, while system 4 with no active radiator gives 6 even if coils are
// active.
qint32 TDatRoomZRG::GetR_HeatingSystem() const
{
    const qint32 system = GetHeatingSystem();
    const qint32 radiators = ActiveRadiatorCount();
    const qint32 coils = ActiveCoilCount();
    switch (system) {
    case 6:
        return 6;
    case 4:
        return radiators > 0 ? 4 : 6;
    case 5:
        return coils > 0 ? 5 : 6;
    default:
        if (radiators > 0 && coils > 0)
            return 3;
        if (coils > 0)
            return 5;
        return radiators > 0 ? 4 : 6;
    }
}

qint32 TDatRoomZRG::GetStoreyTyp() const
{
    // The room's own entry wins; otherwise the storey answers, and without one the type is
    // undefined, which callers have to test for.
    if (FStoreyTyp != UndefByte)
        return FStoreyTyp;
    const TDatCustomFloor *floor = GetOwnerFloor();
    return floor ? floor->GetStoreyTyp() : UndefInt;
}

qint32 TDatRoomZRG::GetDefUFRadiatorLocation() const
{
    if (FDefUFRadiatorLocation != UndefByte)
        return FDefUFRadiatorLocation;
    // Storey types above 1 give location 0. Lower types and an undefined one give 2, which
    // GetTiHBottom turns into a fixed temperature below the floor.
    const qint32 storey = GetStoreyTyp();
    return !IsUndefinedInt(storey) && storey > 1 ? 0 : 2;
}

// ---- numbers

double TDatRoomZRG::GetR_A() const { return Entered(FD_ForA) ? FD_A : UndefReal; }

double TDatRoomZRG::GetR_V() const
{
    const double height = GetHeight();
    const double area = GetR_A();
    return IsUndefinedReal(height) || IsUndefinedReal(area) ? UndefReal : height * area;
}

double TDatRoomZRG::GetAUFRad() const
{
    // The entered coil area wins over the room area. Zero and negative areas become undefined,
    // which ApUFRadFor relies on, since it divides by a length derived from this area.
    const double value = Entered(FD_ForAUFRad) ? FD_AUFRad : GetR_A();
    return !IsUndefinedReal(value) && value > 0 ? value : UndefReal;
}

double TDatRoomZRG::GetApUFRad() const
{
    if (Entered(FD_ForApUFRad))
        return FD_ApUFRad;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    // Without the settings module the edge strip is taken as 1.0 wide.
    const double width = settings ? settings->DefPeripheralAreaW() : 1.0;
    return ApUFRadFor(GetAUFRad(), width, GetD_ExternalWalls());
}

double TDatRoomZRG::ApUFRadFor(double aufRad, double width, qint32 externalWalls)
{
    if (IsUndefinedReal(aufRad) || IsUndefinedReal(width))
        return UndefReal;
    const double a = std::sqrt(aufRad / 1.5);
    const double l = aufRad / a;
    double length = 0;
    switch (externalWalls) {
    case 0:
        length = 0;
        break;
    case 1:
        length = l;
        break;
    case 2:
        // Neighbouring walls share a corner square, so one width is taken off for each corner: one
        // for two walls, two for three and four for a full ring. With four walls, 2 * (6 + 4) - 4
        // = 16, which equals 24 minus the inner 4 by 2 rectangle.
        length = l + a - width;
        break;
    case 3:
        length = 2 * l + a - 2 * width;
        break;
    // Any count other than 0 to 3 is treated as four external walls.
    default:
        length = 2 * (l + a) - 4 * width;
        break;
    }
    // A strip wider than the room could otherwise exceed the whole area or turn negative: for area
    // 6 and width 3 with one wall, 3 * 3 = 9 is cut to 6.
    return std::clamp(length * width, 0.0, aufRad);
}

double TDatRoomZRG::GetHeight() const
{
    // The sources are tried from the nearest outwards: the room's entry, its storey, the project
    // defaults and finally the constant. GetHpar follows the same chain.
    if (Entered(FD_ForHeight))
        return FD_Height;
    if (const TDatCustomFloor *floor = GetOwnerFloor())
        return floor->GetRoomHeight();
    const TDM_DatFloorsCommon *defaults = DM_DatFloorsCommon();
    return defaults ? defaults->DefRoomHeight() : TDatCustomFloor::KDefaultRoomHeight;
}

double TDatRoomZRG::GetHpar() const
{
    if (Entered(FD_ForHpar))
        return FD_Hpar;
    if (const TDatCustomFloor *floor = GetOwnerFloor())
        return floor->GetHpar();
    const TDM_DatFloorsCommon *defaults = DM_DatFloorsCommon();
    return defaults ? defaults->DefHpar() : TDatCustomFloor::KDefaultHpar;
}

double TDatRoomZRG::GetDefUFRadiatorLConnPipe() const
{
    // Both the text and its number have to be present, so a text that has produced no number falls
    // back to the settings instead of returning undefined.
    if (!IsUndefinedReal(FD_DefUFRadiatorLConnPipe) && Entered(FD_ForDefUFRadiatorLConnPipe))
        return FD_DefUFRadiatorLConnPipe;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->DefLconnPipe() : 5.0;
}

double TDatRoomZRG::GetDefRadiatorLConnPipe() const
{
    if (!IsUndefinedReal(FD_DefRadiatorLConnPipe) && Entered(FD_ForDefRadiatorLConnPipe))
        return FD_DefRadiatorLConnPipe;
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    // Unlike the coil pipe length, which ends at 5.0, this one has no fixed fallback, so callers
    // may receive the undefined real.
    return settings ? settings->DefLconnPipe() : UndefReal;
}

qint32 TDatRoomZRG::GetDefUFRadiatorEnablePeripheralArea() const
{
    if (!IsUndefinedInt(FDefUFRadiatorEnablePeripheralArea))
        return FDefUFRadiatorEnablePeripheralArea;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->DefEnablePeripheralArea() : 1;
}

qint32 TDatRoomZRG::GetDefUFRadiatorACoverAll() const
{
    if (!IsUndefinedInt(FDefUFRadiatorACoverAll))
        return FDefUFRadiatorACoverAll;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->DefACoverAll() : 1;
}

QString TDatRoomZRG::GetDefUFRadiatorDisplaySymbol() const
{
    if (Entered(FDefUFRadiatorDisplaySymbol))
        return FDefUFRadiatorDisplaySymbol;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    return settings ? settings->DefDisplaySymbol() : QString();
}

// ---- heat load and its split

namespace {

// Location of the building and wind conditions of the climate, with their defaults.
qint32 BuildingLocation()
{
    const auto *building = dynamic_cast<TDM_DatBuilding *>(DM_DatBuilding());
    return building && building->PF_BuildingLocation ? building->PF_BuildingLocation->GetAsInteger() : 2;
}

qint32 WindConditions()
{
    const TDM_DatClimat *climate = DM_DatClimat();
    return climate && climate->PF_WindCond ? climate->WindConditions() : 1;
}

// Marks one split reader as running; a reader met again inside itself (entries that do not fit
// together) reads undefined instead of running forever.
class TSplitReading {
public:
    // FEntered is worked out before the body sets the bit, so it is true only for the outermost
    // reader. The member order matters, as members are initialised in the order of their
    // declaration.
    TSplitReading(quint8 &flags, quint8 bit) : FFlags(flags), FBit(bit), FEntered(!(flags & bit)) { FFlags |= bit; }
    ~TSplitReading()
    {
        // Only the reader that set the bit clears it. If a nested one did so, the guard would be
        // lost while the outer reader is still running.
        if (FEntered)
            FFlags &= quint8(~FBit);
    }
    TSplitReading(const TSplitReading &) = delete;
    TSplitReading &operator=(const TSplitReading &) = delete;
    bool Reentered() const { return !FEntered; }

private:
    quint8 &FFlags;
    quint8 FBit;
    bool FEntered;
};

// The four readers share one byte of flags, so each needs a bit of its own. One reader may call
// another, but none may run inside itself.
constexpr quint8 KReadingFloorProc = 1;
constexpr quint8 KReadingConvProc = 2;
constexpr quint8 KReadingQpFloor = 4;
constexpr quint8 KReadingQpconv = 8;

bool Defined(double value) { return !IsUndefinedReal(value); }

// Undefined passes through unclamped, otherwise it would turn into a believable 0 or 100.
double ClampShare(double value) { return Defined(value) ? std::clamp(value, 0.0, 100.0) : value; }

} // namespace

// Keeps at most one of the four split entries, since any single one determines the rest. Text and
// number are cleared together, because some readers test the text and others the number.
void TDatRoomZRG::ClearSplitEntriesBut(const QString *kept)
{
    const std::pair<QString *, double *> entries[] = {{&FD_ForQFloorProc, &FD_QFloorProc},
                                                      {&FD_ForQconvProc, &FD_QconvProc},
                                                      {&FD_ForQpFloor, &FD_QpFloor},
                                                      {&FD_ForQpConv, &FD_QpConv}};
    for (const auto &[text, value] : entries)
        if (text != kept) {
            text->clear();
            *value = UndefReal;
        }
}

// Each setter stores the text only and leaves the matching number as it is. An entered text
// removes the three other entries, whereas a blank one removes nothing, so clearing a field cannot
// wipe its neighbours. An unchanged text returns early for the same reason.
#define ZRG_SPLIT_SETTER(Name)                                                                                         \
    void TDatRoomZRG::SetD_For##Name(const QString &value)                                                             \
    {                                                                                                                  \
        if (value == FD_For##Name)                                                                                     \
            return;                                                                                                    \
        FD_For##Name = value;                                                                                          \
        if (Entered(value))                                                                                            \
            ClearSplitEntriesBut(&FD_For##Name);                                                                       \
    }
ZRG_SPLIT_SETTER(QFloorProc)
ZRG_SPLIT_SETTER(QconvProc)
ZRG_SPLIT_SETTER(QpFloor)
ZRG_SPLIT_SETTER(QpConv)
#undef ZRG_SPLIT_SETTER

bool TDatRoomZRG::HasSplitEntry() const
{
    // Tests the numbers and not the texts, so an entry whose text has produced no number does not
    // count.
    return Defined(FD_QFloorProc) || Defined(FD_QpFloor) || Defined(FD_QconvProc) || Defined(FD_QpConv);
}

double TDatRoomZRG::EstimatedHeatLoad() const
{
    // Gathers the inputs for EstimateRoomHeatLoad. Values that cannot be found are passed on as
    // undefined and not replaced here; building location and wind, however, have the defaults 2
    // and 1.
    const TDatClimat *climate = DatClimat();
    const double height = GetHeight();
    TRoomHeatLoadInputs in;
    in.Location = BuildingLocation();
    in.Wind = WindConditions();
    in.RoomType = GetRoomType();
    in.ExternalWalls = GetD_ExternalWalls();
    in.StoreyType = GetStoreyTyp();
    in.Te = climate ? climate->GetTeH() : UndefReal;
    in.Ti = GetTiH();
    // One walk up the building tree for the whole row of U-values.
    if (const THeatProtectionUValues *u = HeatProtectionUValues(GetHeatProtection())) {
        in.UWall = u->Usz;
        in.UInWall = u->Usw;
        in.URoof = u->Ustd;
        in.UGround = u->Upg;
        in.UInDoor = u->Udw;
        in.UCeil = u->Ustr;
        in.UGarageDoor = u->Udg;
        in.Eta = u->EatRequp;
    }
    in.UWin = GetUok();
    // The storey height is the room height plus 0.3 for the ceiling: 2.5 becomes 2.8. The test
    // keeps an undefined height undefined instead of shifting it by 0.3.
    in.StoreyHeight = Defined(height) ? height + 0.3 : UndefReal;
    in.Area = GetR_A();
    in.Glazing = GetGlazingProc();
    return EstimateRoomHeatLoad(in);
}

double TDatRoomZRG::GetR_QHLc() const
{
    // This getter writes although it is const: it stores the load it returns under svQHLc. An
    // entered load is used even if the room cannot be calculated. With neither an entry nor
    // permission to calculate, it also clears the results of the room and its receivers, so
    // reading it can change what is shown elsewhere.
    auto *self = const_cast<TDatRoomZRG *>(this);
    double load = UndefReal;
    if (Entered(FD_ForQHLc))
        load = FD_QHLc;
    else if (FCanCalc)
        load = EstimatedHeatLoad();
    else
        self->ResetResults();
    self->SetStored(svQHLc, load);
    return load;
}

// The split needs a room that CheckData has accepted and a system that heats at all; system 6 does
// not.
bool TDatRoomZRG::SplitUsable() const { return FCanCalc && GetHeatingSystem() != 6; }

// Underfloor share of the heat load in percent, 0 to 100. Systems 4 and 5 are settled first;
// otherwise the one entry that is present decides and the rest is derived from it. With a load of
// 1000, an entered floor output of 400 gives 40, an entered radiator output of 400 gives 60, and
// an entered radiator share of 30 gives 70.
double TDatRoomZRG::GetR_QFloorProc() const
{
    const TSplitReading reading(FSplitReading, KReadingFloorProc);
    if (reading.Reentered() || !SplitUsable())
        return UndefReal;
    const qint32 system = GetHeatingSystem();
    const double q = GetR_QHLc();
    const auto result = [&]() -> double {
        if (system == 4)
            return 0;
        if (system == 5) {
            // With coils only, the share falls below 100 just when a smaller floor output is
            // entered: 600 of a load of 1000 gives 60, and 1200 is held at 100.
            if (!Defined(FD_QpFloor) || !Defined(q) || !(q > 0))
                return 100;
            return std::min(100 * FD_QpFloor / q, 100.0);
        }
        if (Entered(FD_ForQFloorProc))
            return FD_QFloorProc;
        if (Entered(FD_ForQconvProc)) {
            const double conv = GetR_QconvProc();
            return Defined(conv) ? 100 - conv : UndefReal;
        }
        // The two percentage entries above work without a load. From here on the load is the
        // divisor, so an undefined or zero load ends the search.
        if (!Defined(q) || q == 0)
            return UndefReal;
        if (Entered(FD_ForQpFloor))
            return Defined(FD_QpFloor) ? 100 * FD_QpFloor / q : UndefReal;
        if (Entered(FD_ForQpConv)) {
            const double conv = GetR_Qpconv();
            return Defined(conv) ? 100 * (q - conv) / q : UndefReal;
        }
        // With no entry at all, GetR_QpFloor can still answer from the floor load cap: a cap of
        // 300 at a load of 1000 gives 30. Without a cap it is undefined and the floor share
        // becomes 0, which leaves the whole load to the radiators.
        const double floor = GetR_QpFloor();
        if (!Defined(floor) || floor < 0 || floor > q)
            return 0;
        return 100 * floor / q;
    };
    return ClampShare(result());
}

// The counterpart of GetR_QFloorProc, with the roles of radiators and floor exchanged. The
// branches must stay matched so that the two shares add up to 100 when both systems are permitted.
double TDatRoomZRG::GetR_QconvProc() const
{
    const TSplitReading reading(FSplitReading, KReadingConvProc);
    if (reading.Reentered() || !SplitUsable())
        return UndefReal;
    const qint32 system = GetHeatingSystem();
    const double q = GetR_QHLc();
    const auto result = [&]() -> double {
        if (system == 4) {
            // With radiators only, an entered output of 800 at a load of 1000 gives 80; without an
            // entry, or without a positive load, the share is 100.
            if (!Defined(FD_QpConv) || !Defined(q) || !(q > 0))
                return 100;
            return std::min(100 * FD_QpConv / q, 100.0);
        }
        if (system == 5)
            return 0;
        if (Entered(FD_ForQconvProc))
            return FD_QconvProc;
        if (Entered(FD_ForQFloorProc)) {
            const double floor = GetR_QFloorProc();
            return Defined(floor) ? 100 - floor : UndefReal;
        }
        if (!Defined(q) || q == 0)
            return UndefReal;
        if (Entered(FD_ForQpConv)) {
            const double conv = GetR_Qpconv();
            return Defined(conv) ? 100 * conv / q : UndefReal;
        }
        if (Entered(FD_ForQpFloor))
            return Defined(FD_QpFloor) ? 100 * (q - FD_QpFloor) / q : UndefReal;
        // When the floor gives no usable output the answer is 100, matching the 0 of
        // GetR_QFloorProc. A cap of 300 at a load of 1000 gives 70 here and 30 there.
        const double floor = GetR_QpFloor();
        if (!Defined(floor) || floor < 0 || floor > q)
            return 100;
        return 100 * (q - floor) / q;
    };
    return ClampShare(result());
}

double TDatRoomZRG::GetR_Qpconv() const
{
    const TSplitReading reading(FSplitReading, KReadingQpconv);
    if (reading.Reentered() || !SplitUsable())
        return UndefReal;
    // An entered output is returned as it stands, neither limited to the load nor dependent on a
    // load being known.
    if (Entered(FD_ForQpConv))
        return FD_QpConv;
    const double q = GetR_QHLc();
    if (Defined(FD_QconvProc)) {
        const double share = GetR_QconvProc();
        return Defined(q) && Defined(share) ? q * share / 100 : UndefReal;
    }
    // Without an entry of their own, the radiators take what the floor leaves: with a load of 1000
    // and a floor share of 30 they get 700, and with a floor share of 0 the whole 1000.
    const double floorShare = GetR_QFloorProc();
    if (!Defined(floorShare) || !Defined(q))
        return UndefReal;
    return (100 - floorShare) / 100 * q;
}

double TDatRoomZRG::GetR_QpFloor() const
{
    const TSplitReading reading(FSplitReading, KReadingQpFloor);
    if (reading.Reentered() || !SplitUsable())
        return UndefReal;
    const double q = GetR_QHLc();
    const auto result = [&]() -> double {
        // A defined cap beats even the user's entries, so it has to be asked first. It is still
        // limited to the load below.
        if (const double cap = GetFloorLoadCap(); Defined(cap))
            return cap;
        if (Defined(FD_QFloorProc)) {
            const double share = GetR_QFloorProc();
            return Defined(q) && Defined(share) ? q * share / 100 : UndefReal;
        }
        if (Entered(FD_ForQpFloor))
            return FD_QpFloor;
        // Without radiators the floor output follows from its share, which is 100 in system 5
        // unless a floor output was entered. The second case turns an entered radiator share of 30
        // into a floor share of 70. Both go through GetR_QFloorProc, which may call back here; the
        // running flag then ends the loop.
        const bool byShare = !RadiatorsAllowed() || (Defined(FD_QconvProc) && Defined(q));
        if (byShare) {
            const double share = GetR_QFloorProc();
            return Defined(q) && Defined(share) ? share / 100 * q : UndefReal;
        }
        // With a load of 1000 and an entered radiator output of 400, the floor has to provide 600.
        if (Defined(FD_QpConv) && Defined(q)) {
            const double conv = GetR_Qpconv();
            return Defined(conv) ? q - conv : UndefReal;
        }
        return UndefReal;
    };
    double value = result();
    // The floor output is kept between zero and the load, so an entry of 1200 at a load of 1000
    // counts as 1000. Zero is applied first and the load last.
    if (Defined(value)) {
        value = std::max(value, 0.0);
        if (Defined(q))
            value = std::min(value, q);
    }
    return value;
}

// The pointer to member picks one column of the U-value row, so the getters below share the same
// search and the same undefined answer when no row is found.
double TDatRoomZRG::HeatProtectionValue(double THeatProtectionUValues::*member) const
{
    const THeatProtectionUValues *row = HeatProtectionUValues(GetHeatProtection());
    return row ? row->*member : UndefReal;
}

double TDatRoomZRG::GetUsz() const { return HeatProtectionValue(&THeatProtectionUValues::Usz); }
double TDatRoomZRG::GetUsw() const { return HeatProtectionValue(&THeatProtectionUValues::Usw); }
double TDatRoomZRG::GetUstd() const { return HeatProtectionValue(&THeatProtectionUValues::Ustd); }
double TDatRoomZRG::GetUpg() const { return HeatProtectionValue(&THeatProtectionUValues::Upg); }
double TDatRoomZRG::GetUstr() const { return HeatProtectionValue(&THeatProtectionUValues::Ustr); }
double TDatRoomZRG::GetUdw() const { return HeatProtectionValue(&THeatProtectionUValues::Udw); }
double TDatRoomZRG::GetUdg() const { return HeatProtectionValue(&THeatProtectionUValues::Udg); }
double TDatRoomZRG::GetEatRequp() const { return HeatProtectionValue(&THeatProtectionUValues::EatRequp); }
double TDatRoomZRG::GetUok() const { return WindowUValue(GetWindowConditions()); }

// ---- thermostat and actuators

qint32 TDatRoomZRG::GetHasUFSystemThermostatExt() const
{
    // The code -128 stands for an entry that was never made and reads as 2, so a room counts as
    // having a thermostat until 0 or less is entered.
    return FHasUFSystemThermostatExt == -128 ? 2 : FHasUFSystemThermostatExt;
}

bool TDatRoomZRG::HasUFSystemThermostat() const { return GetHasUFSystemThermostatExt() > 0 && UnderfloorAllowed(); }

qint32 TDatRoomZRG::GetHasUFSystemServomotorExt() const
{
    // A thermostat needs actuators, so its presence overrides any actuator entry. An entry that
    // was never made also reads as 2.
    if (FHasUFSystemServomotorExt == -128 || HasUFSystemThermostat())
        return 2;
    return FHasUFSystemServomotorExt;
}

bool TDatRoomZRG::HasUFSystemServomotor() const { return GetHasUFSystemServomotorExt() > 0 && UnderfloorAllowed(); }

// ---- temperatures

double TDatRoomZRG::GetTiH() const
{
    // The temperature comes from the text of the room type, for example 24 for type 2. An unset
    // type counts as type 1 and gives 20; an unknown code gives undefined.
    const TRoomTypeEntry *entry = FindRoomType(GetRoomType());
    if (!entry)
        return UndefReal;
    double value = UndefReal;
    return TryTextToReal(QString::fromUtf16(entry->IdStr), value) ? value : UndefReal;
}

double TDatRoomZRG::GetTFloorMax() const { return CalcTFloorMax(GetTiH()); }

double TDatRoomZRG::GetTFloorPMax() const { return CalcTFloorPMax(GetTiH()); }

double TDatRoomZRG::GetTiHBottom() const
{
    // Temperature under the floor for the coil location: 2 is a fixed 8 degrees, 0 is the room's
    // own temperature, and any other code uses the outdoor temperature of the climate data.
    switch (GetDefUFRadiatorLocation()) {
    case 2:
        return 8.0;
    case 0:
        return GetTiH();
    default: {
        const TDatClimat *climate = DatClimat();
        return climate ? climate->GetTeH() : UndefReal;
    }
    }
}

// ---- systems and receivers

bool TDatRoomZRG::RadiatorsAllowed() const
{
    // Codes 1 to 4 permit radiators and 1, 2, 3 and 5 permit coils, so 4 and 5 exclude the other
    // kind and 6 permits neither.
    const qint32 system = GetHeatingSystem();
    return system >= 1 && system <= 4;
}

bool TDatRoomZRG::UnderfloorAllowed() const
{
    const qint32 system = GetHeatingSystem();
    return system == 1 || system == 2 || system == 3 || system == 5;
}

qint32 TDatRoomZRG::ActiveRadiatorCount() const
{
    qint32 count = 0;
    // Links whose receiver is not selected stay in the collection but do not count, so this number
    // can be lower than RadiatorLinkCount.
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
        if (const TDatRadItemZRG *radiator = Radiator(i); radiator && radiator->GetNeedSelection())
            ++count;
    return count;
}

qint32 TDatRoomZRG::ActiveCoilCount() const
{
    qint32 count = 0;
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (const TDatUFRadItemZRG *coil = Coil(i); coil && coil->GetNeedSelection())
            ++count;
    return count;
}

bool TDatRoomZRG::HasActiveRadiators() const
{
    // Asks the narrowed system, so a radiator counts as active only if the permitted system lets
    // radiators run as well.
    const qint32 system = GetR_HeatingSystem();
    return (system == 3 || system == 4) && ActiveRadiatorCount() > 0;
}

bool TDatRoomZRG::HasActiveCoils() const
{
    const qint32 system = GetR_HeatingSystem();
    return (system == 3 || system == 5) && ActiveCoilCount() > 0;
}

qint32 TDatRoomZRG::RadiatorsPipelinesSystem() const
{
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    // Without the settings module the code is 0, and HasManifoldRadiators, which looks for 1, is
    // then false.
    return settings && settings->PF_DefPipelinesSystem ? settings->PF_DefPipelinesSystem->GetAsInteger() : 0;
}

bool TDatRoomZRG::HasManifoldRadiators() const { return HasActiveRadiators() && RadiatorsPipelinesSystem() == 1; }
qint32 TDatRoomZRG::ManifoldRadiatorCount() const { return HasManifoldRadiators() ? ActiveRadiatorCount() : 0; }
bool TDatRoomZRG::HasCoilsWithThermostat() const { return HasActiveCoils() && HasUFSystemThermostat(); }
qint32 TDatRoomZRG::UnderfloorCoilCount() const { return UnderfloorAllowed() ? ActiveCoilCount() : 0; }

bool TDatRoomZRG::RadTVIncreaseAlways() const
{
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings && settings->RadTVIncF() == 2;
}

double TDatRoomZRG::RadTVIncreasePercent() const
{
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    return settings ? settings->RadTVIncFProc() : 15.0;
}

// One thermostat serves the room however many coils it has, while GetR_UFServomotorsNo counts one
// actuator per active coil: three active coils give 1 and 3.
qint32 TDatRoomZRG::GetR_UFThermostatsNo() const { return HasActiveCoils() && HasUFSystemThermostat() ? 1 : 0; }

qint32 TDatRoomZRG::GetR_UFServomotorsNo() const
{
    return HasActiveCoils() && HasUFSystemServomotor() ? UnderfloorCoilCount() : 0;
}

double TDatRoomZRG::GetR_AUFRad() const
{
    // The sum starts undefined and becomes a number with the first coil that has an area, so a
    // room without calculated coils reads undefined and not 0. Coils without a result are left
    // out. GetR_ApUFRad works alike.
    double sum = UndefReal;
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (const TDatUFRadItemZRG *coil = Coil(i); coil && !IsUndefinedReal(coil->GetR_A()))
            sum = (IsUndefinedReal(sum) ? 0 : sum) + coil->GetR_A();
    return sum;
}

double TDatRoomZRG::GetR_ApUFRad() const
{
    double sum = UndefReal;
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (const TDatUFRadItemZRG *coil = Coil(i); coil && !IsUndefinedReal(coil->GetR_Ap()))
            sum = (IsUndefinedReal(sum) ? 0 : sum) + coil->GetR_Ap();
    return sum;
}

// ---- links

qint32 TDatRoomZRG::RadiatorLinkCount() const { return FRadiatorLinks->Count(); }
qint32 TDatRoomZRG::CoilLinkCount() const { return FCoilLinks->Count(); }

TDatRad_InRoom *TDatRoomZRG::GetRadiatorLink(qint32 index) const
{
    return index >= 0 && index < RadiatorLinkCount() ? FRadiatorLinks->ItemAs<TDatRad_InRoom>(index) : nullptr;
}

TDatUFRad_InRoom *TDatRoomZRG::GetCoilLink(qint32 index) const
{
    return index >= 0 && index < CoilLinkCount() ? FCoilLinks->ItemAs<TDatUFRad_InRoom>(index) : nullptr;
}

TDatRadItemZRG *TDatRoomZRG::Radiator(qint32 index) const
{
    // Both an index out of range and a link without a receiver come out as null, which is why the
    // loops of this class test the pointer as well as the range.
    const TDatRad_InRoom *link = GetRadiatorLink(index);
    return link ? link->Receiver() : nullptr;
}

TDatUFRadItemZRG *TDatRoomZRG::Coil(qint32 index) const
{
    const TDatUFRad_InRoom *link = GetCoilLink(index);
    return link ? link->Receiver() : nullptr;
}

TDatRad_InRoom *TDatRoomZRG::InsertRadiatorLink(qint32 index, bool designed)
{
    auto *link = new TDatRad_InRoom();
    // The receiver gets its room before the link enters the collection, so it can already reach
    // the room when it is first read through there.
    link->Receiver()->SetRoom(this);
    // Selection code 2 marks a receiver added by the design and not by the user;
    // SwitchOffRadiatorSelection later looks for codes above 1.
    if (designed)
        link->Receiver()->SetD_NeedSelectionExt(2);
    // An index outside the list is moved to the nearest end, so -1 inserts at the front and a
    // large one appends.
    FRadiatorLinks->InsertAt(std::clamp(index, 0, RadiatorLinkCount()), link);
    return link;
}

TDatUFRad_InRoom *TDatRoomZRG::InsertCoilLink(qint32 index, bool designed)
{
    auto *link = new TDatUFRad_InRoom();
    link->Receiver()->SetRoom(this);
    if (designed)
        link->Receiver()->SetD_NeedSelectionExt(2);
    FCoilLinks->InsertAt(std::clamp(index, 0, CoilLinkCount()), link);
    return link;
}

void TDatRoomZRG::FreeRadiatorLink(qint32 index)
{
    if (index >= 0 && index < RadiatorLinkCount())
        FRadiatorLinks->FreeAt(index);
}

void TDatRoomZRG::FreeCoilLink(qint32 index)
{
    if (index >= 0 && index < CoilLinkCount())
        FCoilLinks->FreeAt(index);
}

void TDatRoomZRG::ReReadReceiverTables() const
{
    // The receiver tables show the links of the current room, so a change in any other room needs
    // no refresh.
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    if (!rooms || rooms->GetCurrentRoom() != this)
        return;
    if (TDM_DatRadiators *radiators = DM_DatRadiators())
        radiators->TD_RadInRoom->Refresh();
    if (auto *coils = DM_DatUFRadiators())
        coils->TD_RadInRoom->Refresh();
}

void TDatRoomZRG::EnsureRadiatorLink()
{
    // Adds a link only to an empty list, so repeated calls change nothing.
    if (!FSelectRad || RadiatorLinkCount() > 0)
        return;
    InsertRadiatorLink(RadiatorLinkCount());
    ReReadReceiverTables();
}

void TDatRoomZRG::EnsureCoilLinks(qint32 n)
{
    if (!FSelectUFRad)
        return;
    // Each pass adds one link at the end, so the loop stops once n links exist; links beyond n are
    // never removed. The tables are refreshed after every insertion, before the next one.
    while (CoilLinkCount() < n) {
        InsertCoilLink(CoilLinkCount());
        ReReadReceiverTables();
    }
}

bool TDatRoomZRG::HasCoilsWithOwnData(bool onlyActive) const
{
    for (qint32 i = 0; i < CoilLinkCount(); ++i) {
        const TDatUFRadItemZRG *coil = Coil(i);
        // Unselected coils are passed over when onlyActive is set, so their data cannot produce a
        // true answer then.
        if (coil && (!onlyActive || coil->GetNeedSelection()) && coil->HasOwnData())
            return true;
    }
    return false;
}

TDatUFRad_InRoom *TDatRoomZRG::FirstEmptyCoilLink(qint32 &index) const
{
    // Returns the first match and its position. Without one the index becomes the undefined
    // integer, so callers must test the pointer before they use the index.
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (TDatUFRad_InRoom *link = GetCoilLink(i); link && link->IsEmpty()) {
            index = i;
            return link;
        }
    index = UndefInt;
    return nullptr;
}

TDatUFRad_InRoom *TDatRoomZRG::FirstFilledCoilLink(qint32 &index) const
{
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (TDatUFRad_InRoom *link = GetCoilLink(i); link && !link->IsEmpty()) {
            index = i;
            return link;
        }
    index = UndefInt;
    return nullptr;
}

void TDatRoomZRG::DeleteEmptyCoilLinks()
{
    // Running from the end keeps the remaining indexes valid, because freeing a link moves only
    // those behind it. All links may go, so the list can end up empty.
    for (qint32 i = CoilLinkCount() - 1; i >= 0; --i)
        if (const TDatUFRad_InRoom *link = GetCoilLink(i); link && link->IsEmpty())
            FCoilLinks->FreeAt(i);
}

void TDatRoomZRG::SwitchOffRadiatorSelection()
{
    // Only codes above 1 change, and they become -2; codes of 1 and below stay as they are.
    // CheckData calls this for a room that cannot be calculated.
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
        if (TDatRadItemZRG *radiator = Radiator(i); radiator && radiator->GetReceiverD_NeedSelectionExt() > 1)
            radiator->SetD_NeedSelectionExt(-2);
}

void TDatRoomZRG::SwitchOffCoilSelection()
{
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (TDatUFRadItemZRG *coil = Coil(i); coil && coil->GetReceiverD_NeedSelectionExt() > 1)
            coil->SetD_NeedSelectionExt(-2);
}

// The back pointers have to be renewed whenever the links were loaded or copied, since the
// receivers ask their room for data and must not reach the room they were copied from.
void TDatRoomZRG::LinkReceiversToRoom()
{
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
        if (TDatRadItemZRG *radiator = Radiator(i))
            radiator->SetRoom(this);
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        if (TDatUFRadItemZRG *coil = Coil(i))
            coil->SetRoom(this);
}

// ---- building tree

TDatCustomFloor *TDatRoomZRG::GetOwnerFloor() const
{
    TCatItem *parent = GetTreeParentItem();
    if (auto *floor = dynamic_cast<TDatFloor *>(parent))
        return floor;
    // A room may hang directly below a storey or inside a room group of rank 1. In the second case
    // the group's parent is the answer, and if that is no storey the result is null, not the
    // default floor.
    if (auto *group = dynamic_cast<TDatCustomBuildingPart *>(parent); group && group->GetRank() == 1)
        return dynamic_cast<TDatFloor *>(group->GetTreeParentItem()); // the storey above the room group
    // A room that is under neither a storey nor such a group uses the default floor, so the height
    // defaults still work; CheckData reports the room when that is a TGlobalFloor.
    const TDM_DatFloors *floors = DM_DatFloors();
    return floors ? floors->DefaultFloor() : nullptr;
}

TDatCustomBuildingPart *TDatRoomZRG::GetFloor() const { return GetOwnerFloor(); }

TDatRoomGroup *TDatRoomZRG::GetRoomGroup() const { return dynamic_cast<TDatRoomGroup *>(GetTreeParentItem()); }

TDatUFRadAttomationSystem *TDatRoomZRG::GetAutomationSet() const
{
    // A room in a group shares the control set of that group, whatever it returns; only a room
    // outside any group uses the default set.
    if (const TDatRoomGroup *group = GetRoomGroup())
        return group->GetAutomationSystem();
    return DefaultControlSet();
}

TCatItem *TDatRoomZRG::GetRoomThermostatItem() const
{
    const TDatUFRadAttomationSystem *set = GetAutomationSet();
    return set ? set->GetRoomThermostatItem() : nullptr;
}

TDatCustomBuildingPart *TDatRoomZRG::GetParentPart() const
{
    // The real tree parent comes first, and the inherited answer is used only when that parent is
    // no building part.
    if (auto *part = dynamic_cast<TDatCustomBuildingPart *>(GetTreeParentItem()))
        return part;
    return TDatCustomBuildingPart::GetParentPart();
}

QString TDatRoomZRG::GetDescription() const
{
    // The description the user typed wins. Otherwise a set room type provides one: "Bad (+24°C)"
    // is cut at the bracket to "Bad ", whose final space separates it from the symbol, so symbol
    // 12 gives "Bad 12".
    const TRoomTypeEntry *entry = FRoomType == UndefByte ? nullptr : FindRoomType(FRoomType);
    if (Entered(GetD_Description()) || !entry)
        return TDatCustomBuildingPart::GetDescription();
    QString caption = QString::fromUtf16(entry->Caption);
    const qsizetype bracket = caption.indexOf(QLatin1Char('('));
    if (bracket >= 0)
        caption.truncate(bracket);
    return caption + GetDisplaySymbol();
}

// ---- item operations

void TDatRoomZRG::Clear()
{
    // Resets the entered data to their unset marks: -128, UndefByte, UndefInt, the undefined real
    // or an empty text. Texts and numbers are reset together, because the getters test either of
    // them. The receiver links stay.
    TDatCustomBuildingPart::Clear();
    FHasUFSystemThermostatExt = -128;
    FHasUFSystemServomotorExt = -128;
    FDefUFRadiatorLocation = UndefByte;
    FRoomType = UndefByte;
    FHeatingSystem = UndefByte;
    FStoreyTyp = UndefByte;
    FExternalWalls = UndefByte;
    FSelectRad = true;
    FAutoModeForCalcUFRad = true;
    for (double *value : {&FD_A, &FD_AUFRad, &FD_ApUFRad, &FD_Height, &FD_Hpar, &FD_QHLc, &FD_QFloorProc,
                          &FD_QconvProc, &FD_QpFloor, &FD_QpConv, &FD_DefUFRadiatorLConnPipe, &FD_DefRadiatorLConnPipe})
        *value = UndefReal;
    for (QString *text : {&FD_ForA, &FD_ForAUFRad, &FD_ForApUFRad, &FD_ForHeight, &FD_ForHpar, &FD_ForQHLc,
                          &FD_ForQFloorProc, &FD_ForQconvProc, &FD_ForQpFloor, &FD_ForQpConv,
                          &FD_ForDefUFRadiatorLConnPipe, &FD_ForDefRadiatorLConnPipe})
        text->clear();
    FDefUFRadiatorEnablePeripheralArea = UndefInt;
    FDefUFRadiatorACoverAll = UndefInt;
    FDefUFRadiatorDisplaySymbol.clear();
}

bool TDatRoomZRG::IsEmpty() const
{
    if (!TDatCustomBuildingPart::IsEmpty())
        return false;
    // Any byte other than UndefByte is an entry, so choosing even the default room type makes the
    // room count as filled.
    for (quint8 byte : {FRoomType, FHeatingSystem, FStoreyTyp, FExternalWalls, FDefUFRadiatorLocation})
        if (byte != UndefByte)
            return false;
    for (const QString *text : {&FD_ForDefRadiatorLConnPipe, &FD_ForDefUFRadiatorLConnPipe, &FD_ForA, &FD_ForHeight,
                                &FD_ForHpar, &FD_ForQHLc})
        if (Entered(*text))
            return false;
    return FHasUFSystemThermostatExt == -128 && FHasUFSystemServomotorExt == -128;
}

void TDatRoomZRG::Compact()
{
    TDatCustomBuildingPart::Compact();
    FRadiatorLinks->Compact();
    FCoilLinks->Compact();
}

void TDatRoomZRG::ResetResults()
{
    TDatCustomBuildingPart::ResetResults();
    // The receivers are cleared with the room, so that no old output remains beside a reset total.
    // GetR_QHLc also comes here when it has no load to give.
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
        GetRadiatorLink(i)->ResetResults();
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        GetCoilLink(i)->ResetResults();
    SetStored(svQrFloor, UndefReal);
}

void TDatRoomZRG::CollectMaterials()
{
    // The test looks at the system in use, so receivers of a kind that the heating system excludes
    // add nothing to the material list even though their links are still stored.
    if (HasActiveRadiators())
        for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
            GetRadiatorLink(i)->CollectMaterials();
    if (HasActiveCoils())
        for (qint32 i = 0; i < CoilLinkCount(); ++i)
            GetCoilLink(i)->CollectMaterials();
}

void TDatRoomZRG::UpdateLinks()
{
    TDatCustomBuildingPart::UpdateLinks();
    // The room's formulas are recalculated before the receivers update, so the receivers meet
    // current numbers when they ask the room.
    if (TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG())
        rooms->RecalculateRoomFormulas(this);
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
        GetRadiatorLink(i)->UpdateLinks();
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        GetCoilLink(i)->UpdateLinks();
}

void TDatRoomZRG::Load(TObjectStream &stream)
{
    TDatCustomBuildingPart::Load(stream);
    // One byte holds two things: the format version in its upper four bits and the radiator
    // selection in bit 0. The value 0x11, for example, is version 1 with radiators selected.
    const quint8 selectRad = stream.ReadByte();
    const quint8 version = selectRad >> 4;
    // The check comes before the remaining fields are read, since a newer layout could not be
    // followed. The inherited fields have already been replaced by then.
    if (version > KStreamVersion)
        throw EObjectStream(QStringLiteral("Room data of a newer format (%1)").arg(version));
    const bool selectUFRad = stream.ReadBoolean();
    FDefUFRadiatorDisplaySymbol = stream.ReadString();
    FDefUFRadiatorLocation = stream.ReadByte();
    // Version 0 had no usable selection flags, so both kinds count as selected there. The coil
    // flag above is still read, to keep the position in the stream.
    FSelectRad = version == 0 || (selectRad & 1) != 0;
    FSelectUFRad = version == 0 || selectUFRad;
    FRoomType = stream.ReadByte();
    FHeatingSystem = stream.ReadByte();
    // Only the texts of the entries are in the stream, not their numbers, so the numbers have to
    // be recalculated after loading; UpdateLinks asks the rooms module for that.
    FD_ForA = stream.ReadString();
    FD_ForAUFRad = stream.ReadString();
    FD_ForApUFRad = stream.ReadString();
    FD_ForDefRadiatorLConnPipe = stream.ReadString();
    FD_ForDefUFRadiatorLConnPipe = stream.ReadString();
    FDefUFRadiatorEnablePeripheralArea = stream.ReadInteger();
    FDefUFRadiatorACoverAll = stream.ReadInteger();
    FHasUFSystemThermostatExt = stream.ReadInt8();
    // The actuator entry exists from version 1 on. For older data no byte may be read here, and
    // the entry counts as never made.
    FHasUFSystemServomotorExt = version >= 1 ? stream.ReadInt8() : qint8(-128);
    FAutoModeForCalcUFRad = stream.ReadBoolean();
    FD_ForHeight = stream.ReadString();
    FD_ForHpar = stream.ReadString();
    FStoreyTyp = stream.ReadByte();
    FExternalWalls = stream.ReadByte();
    FD_ForQHLc = stream.ReadString();
    FD_ForQFloorProc = stream.ReadString();
    FD_ForQconvProc = stream.ReadString();
    FD_ForQpFloor = stream.ReadString();
    FD_ForQpConv = stream.ReadString();
    // Fresh collections replace the old ones, which frees the links the room had before.
    FRadiatorLinks.reset(NewLinkCollection());
    FRadiatorLinks->Load(stream);
    FCoilLinks.reset(NewLinkCollection());
    FCoilLinks->Load(stream);
    // ItemAs later treats the entries as the expected link type, so a stream that put another kind
    // of object in the list is refused here and not discovered during use.
    for (qint32 i = 0; i < FRadiatorLinks->Count(); ++i)
        if (!dynamic_cast<TDatRad_InRoom *>(FRadiatorLinks->At(i)))
            throw EObjectStream(QStringLiteral("A coil link among the radiators of a room"));
    for (qint32 i = 0; i < FCoilLinks->Count(); ++i)
        if (!dynamic_cast<TDatUFRad_InRoom *>(FCoilLinks->At(i)))
            throw EObjectStream(QStringLiteral("A radiator link among the coils of a room"));
    // Comes last, when both lists are complete and their types are confirmed.
    LinkReceiversToRoom();
}

void TDatRoomZRG::Store(TObjectStream &stream)
{
    TDatCustomBuildingPart::Store(stream);
    // The field order here must match Load exactly. A new field needs a higher KStreamVersion and
    // a version test in Load; the version has four bits and so cannot exceed 15.
    stream.WriteByte(quint8(KStreamVersion << 4) | (FSelectRad ? 1 : 0));
    stream.WriteBoolean(FSelectUFRad);
    stream.WriteString(FDefUFRadiatorDisplaySymbol);
    stream.WriteByte(FDefUFRadiatorLocation);
    stream.WriteByte(FRoomType);
    stream.WriteByte(FHeatingSystem);
    stream.WriteString(FD_ForA);
    stream.WriteString(FD_ForAUFRad);
    stream.WriteString(FD_ForApUFRad);
    stream.WriteString(FD_ForDefRadiatorLConnPipe);
    stream.WriteString(FD_ForDefUFRadiatorLConnPipe);
    stream.WriteInteger(FDefUFRadiatorEnablePeripheralArea);
    stream.WriteInteger(FDefUFRadiatorACoverAll);
    stream.WriteInt8(FHasUFSystemThermostatExt);
    stream.WriteInt8(FHasUFSystemServomotorExt);
    stream.WriteBoolean(FAutoModeForCalcUFRad);
    stream.WriteString(FD_ForHeight);
    stream.WriteString(FD_ForHpar);
    stream.WriteByte(FStoreyTyp);
    stream.WriteByte(FExternalWalls);
    stream.WriteString(FD_ForQHLc);
    stream.WriteString(FD_ForQFloorProc);
    stream.WriteString(FD_ForQconvProc);
    stream.WriteString(FD_ForQpFloor);
    stream.WriteString(FD_ForQpConv);
    FRadiatorLinks->Store(stream);
    FCoilLinks->Store(stream);
}

void TDatRoomZRG::CopyFieldsTo(TStreamableObject &target)
{
    TDatCustomBuildingPart::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a TDatRoomZRG.
    auto &room = static_cast<TDatRoomZRG &>(target);
    // The outcome of the last check goes along, so a copy can be calculated without being checked
    // again.
    room.FCanCalc = FCanCalc;
    room.FRadiatorsComplete = FRadiatorsComplete;
    room.FCoilsComplete = FCoilsComplete;
    room.FSelectRad = FSelectRad;
    room.FSelectUFRad = FSelectUFRad;
    room.FRoomType = FRoomType;
    room.FHeatingSystem = FHeatingSystem;
    room.FD_A = FD_A;
    room.FD_ForA = FD_ForA;
    room.FD_AUFRad = FD_AUFRad;
    room.FD_ForAUFRad = FD_ForAUFRad;
    room.FD_ApUFRad = FD_ApUFRad;
    room.FD_ForApUFRad = FD_ForApUFRad;
    room.FAutoModeForCalcUFRad = FAutoModeForCalcUFRad;
    room.FD_Height = FD_Height;
    room.FD_ForHeight = FD_ForHeight;
    room.FD_Hpar = FD_Hpar;
    room.FD_ForHpar = FD_ForHpar;
    room.FStoreyTyp = FStoreyTyp;
    room.FExternalWalls = FExternalWalls;
    room.FD_QHLc = FD_QHLc;
    room.FD_ForQHLc = FD_ForQHLc;
    room.FD_QFloorProc = FD_QFloorProc;
    room.FD_ForQFloorProc = FD_ForQFloorProc;
    room.FD_QconvProc = FD_QconvProc;
    room.FD_ForQconvProc = FD_ForQconvProc;
    room.FD_QpFloor = FD_QpFloor;
    room.FD_ForQpFloor = FD_ForQpFloor;
    room.FD_QpConv = FD_QpConv;
    room.FD_ForQpConv = FD_ForQpConv;
    room.FD_DefUFRadiatorLConnPipe = FD_DefUFRadiatorLConnPipe;
    room.FD_ForDefUFRadiatorLConnPipe = FD_ForDefUFRadiatorLConnPipe;
    room.FDefUFRadiatorEnablePeripheralArea = FDefUFRadiatorEnablePeripheralArea;
    room.FDefUFRadiatorACoverAll = FDefUFRadiatorACoverAll;
    room.FDefUFRadiatorDisplaySymbol = FDefUFRadiatorDisplaySymbol;
    room.FDefUFRadiatorLocation = FDefUFRadiatorLocation;
    room.FD_DefRadiatorLConnPipe = FD_DefRadiatorLConnPipe;
    room.FD_ForDefRadiatorLConnPipe = FD_ForDefRadiatorLConnPipe;
    room.FHasUFSystemThermostatExt = FHasUFSystemThermostatExt;
    room.FHasUFSystemServomotorExt = FHasUFSystemServomotorExt;
    // The links are copied one by one and not shared, so later changes to the copy leave this room
    // alone. The copies are then pointed at their new room.
    room.FRadiatorLinks.reset(NewLinkCollection());
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i)
        room.FRadiatorLinks->Insert(GetRadiatorLink(i)->MakeCopy());
    room.FCoilLinks.reset(NewLinkCollection());
    for (qint32 i = 0; i < CoilLinkCount(); ++i)
        room.FCoilLinks->Insert(GetCoilLink(i)->MakeCopy());
    room.LinkReceiversToRoom();
}

// ---- checks

bool TDatRoomZRG::CheckData(bool &ok, TCheckCounts &counts)
{
    // The first condition for calculating is a symbol and a known area; the field check further
    // down can still withdraw the permission. It is set early because the heat load and split
    // getters used during the checks read it.
    FCanCalc = Entered(GetD_DisplaySymbol()) && Defined(FD_A);
    bool result = TDatCustomBuildingPart::CheckData(ok, counts);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    const TRoomRecordScope records(this, false);
    writer->CurrentItemIdent = GetIdent();
    // The guard clears the writer's current item on every way out, exceptions included, so later
    // messages are not assigned to this room.
    const auto restore = qScopeGuard([writer] { writer->CurrentItemIdent = -1; });

    TDM_DatRoomsZRG *module = DM_DatRoomsZRG();
    if (module)
        module->ShowFieldGroups(*this);
    // A thermostat already implies actuators, so an entry of 0 or less would contradict it. It
    // goes back to the unset mark, which reads as 2, and the field is disabled below.
    if (HasUFSystemThermostat() && GetD_HasUFSystemServomotorExt() < 1)
        SetD_HasUFSystemServomotorExt(-128);
    if (module)
        module->PF_HasUFSystemServomotorExt->SetEnabled(!HasUFSystemThermostat());
    ReReadReceiverTables();
    if (module) {
        // Mirrors GetD_HeatingSystem: project systems 4 and 5 leave the room no choice, so its
        // field is locked.
        const qint32 project = ProjectDefaultHeatingSystem();
        module->PF_HeatingSystem->SetEnabled(project != 4 && project != 5);
    }
    const TDatCustomFloor *floor = GetOwnerFloor();
    // A room outside a real storey fails the check, but FCanCalc is left alone, so its receiver
    // tables are still checked and it can still be calculated.
    if (!floor || dynamic_cast<const TGlobalFloor *>(floor)) {
        writer->AddErrorFmt(KSourceRoom, GetIdent(), -1, 0, KMsgNotInStorey, {GetDisplaySymbol()});
        result = false;
    }
    if (module) {
        // The outcome is kept in its own variable so that the field check runs, and reports its
        // errors, even if an earlier check has failed.
        const bool fields = module->R_CatItem->CheckItemData(this, KMsgFieldPrefix, KSourceRoom, GetDisplaySymbol(),
                                                             TFieldCheck::fcVisibleOnly);
        result = result && fields;
        FCanCalc = FCanCalc && fields;
        module->SetRoomFieldsRequired(FCanCalc);
    }
    if (FCanCalc) {
        // Both tables are checked, so that both flags are fresh.
        const bool radiators = CheckRadiatorTable();
        const bool coils = CheckCoilTable();
        result = result && radiators && coils;
    } else {
        // Without a calculable room there is no load to share out, so the selection of designed
        // receivers is withdrawn and their tables are not checked.
        SwitchOffRadiatorSelection();
        SwitchOffCoilSelection();
    }
    // The reference argument gets the final verdict, which replaces whatever the inherited check
    // wrote there.
    ok = result;
    return result;
}

bool TDatRoomZRG::CheckRadiatorTable()
{
    // A room whose system excludes radiators passes, and the completeness flag keeps its earlier
    // value.
    if (!RadiatorsAllowed())
        return true;
    // A room heated by radiators alone should have a row to fill in. The call does nothing if one
    // exists or if radiator selection is off.
    if (GetHeatingSystem() == 4)
        EnsureRadiatorLink();
    FRadiatorsComplete = true;
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    TTableContext table(writer, KSourceRadiators, KMsgRadiatorFieldPrefix);
    bool ok = true;
    bool anyActive = false;
    bool missing = false;
    double sum = 0;
    for (qint32 i = 0; i < RadiatorLinkCount(); ++i) {
        TDatRadItemZRG *radiator = Radiator(i);
        if (!radiator)
            continue;
        if (!radiator->GetNeedSelection()) {
            // An unselected row is marked as faulty, so its old results are not mistaken for
            // checked ones.
            radiator->SetDataErrors(true);
            continue;
        }
        writer->CurrentRow = i;
        bool active = false;
        double share = 0;
        // The call stands to the left of the && so that every selected row is checked and reports
        // its errors, even after an earlier row has failed.
        ok = radiator->CheckData(active, share) && ok;
        if (active && radiator->HasDataErrors())
            FRadiatorsComplete = false;
        // A row without a share adds 0 to the sum and is remembered, because the design may still
        // fill the gap up to 100 percent.
        if (!Defined(share)) {
            share = 0;
            missing = true;
        }
        sum += share;
        anyActive = anyActive || active;
    }
    // If no row is active, a first row whose selection code is not 0 still counts as an intended
    // radiator without a share. That suppresses both the message about absent radiators and the
    // one about a low sum.
    if (!anyActive && RadiatorLinkCount() > 0 && Radiator(0))
        anyActive = missing = Radiator(0)->GetReceiverD_NeedSelectionExt() != 0;
    // The messages that follow concern the table as a whole and must not carry the number of the
    // last row.
    table.EndRows();
    const TDM_DatRadiatorsCommon *settings = DM_DatRadiatorsCommon();
    const double minLoad = settings ? settings->MinQForAutoRadSelection() : 20.0;
    const double load = GetR_Qpconv();
    // An empty table is an error only if the radiators have a load worth covering: at least the
    // limit from the settings, or 20 without them. An undefined load raises no error.
    if (!anyActive && Defined(load) && load >= minLoad) {
        writer->AddErrorFmt(KSourceRadiators, GetIdent(), -1, 0, KMsgNoRadiatorData, {GetDisplaySymbol()});
        FRadiatorsComplete = false;
    }
    // The tolerance of 0.1 absorbs rounding, so 33.3 three times (99.9) is meant to pass. Shares
    // of 60 and 30 are reported, unless another row has no share yet and can take up the remaining
    // 10. A sum above 100.1 is reported in either case.
    if (anyActive && (sum > 100.1 || (sum < 99.9 && !missing))) {
        const TDM_DatRadiators *radiators = DM_DatRadiators();
        writer->AddErrorFmt(KSourceRadiators, GetIdent(), -1,
                            ColumnKey(radiators ? radiators->R_Data_Room : nullptr, KColRadiatorShare),
                            KMsgRadiatorShares, {GetDisplaySymbol(), sum});
        FRadiatorsComplete = false;
    }
    return ok && FRadiatorsComplete;
}

bool TDatRoomZRG::CheckCoilTable()
{
    if (!UnderfloorAllowed())
        return true;
    FCoilsComplete = true;
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    // The prefix is -1 here, so coil rows are reported without the field prefix that radiator rows
    // use.
    TTableContext table(writer, KSourceCoils, -1);
    bool ok = true;
    bool anyActive = false;
    bool missingShare = false;
    bool missingArea = false;
    bool areaEntered = false;
    bool areaShareEntered = false;
    double shares = 0;
    double areaShares = 0;
    double areas = 0;
    const double roomArea = GetR_A();
    for (qint32 i = 0; i < CoilLinkCount(); ++i) {
        TDatUFRadItemZRG *coil = Coil(i);
        if (!coil)
            continue;
        if (!coil->GetNeedSelection()) {
            coil->SetDataErrors(true);
            continue;
        }
        writer->CurrentRow = i;
        bool active = false;
        double share = 0;
        double areaShare = 0;
        ok = coil->CheckDataEx(active, share, areaShare) && ok;
        if (active && coil->HasDataErrors())
            FCoilsComplete = false;
        if (!Defined(share)) {
            share = 0;
            missingShare = true;
        }
        // Each coil may give its area directly or as a share of the room area, and the other form
        // is derived so that both sums can be formed. In a room of 20, an area of 5 gives a share
        // of 25, and a share of 40 gives an area of 8.
        const double entered = coil->GetD_A();
        double area = Defined(entered) ? entered : 0;
        if (!Defined(entered) && !Defined(areaShare))
            missingArea = true;
        if (!Defined(entered))
            area = Defined(areaShare) && Defined(roomArea) ? roomArea * areaShare / 100 : 0;
        else
            areaEntered = true;
        // The limit of 0.001 avoids dividing by an area of practically zero. A coil with neither
        // entry adds nothing to either sum, and missingArea records the gap.
        if (!Defined(areaShare))
            areaShare = Defined(roomArea) && roomArea > 0.001 ? 100 * area / roomArea : 0;
        else
            areaShareEntered = true;
        shares += share;
        areaShares += areaShare;
        areas += area;
        anyActive = anyActive || active;
    }
    // The same rule as for radiators: a selection code other than 0 in the first row counts as an
    // intended coil whose share is still open.
    if (!anyActive && CoilLinkCount() > 0 && Coil(0))
        anyActive = missingShare = Coil(0)->GetReceiverD_NeedSelectionExt() != 0;
    table.EndRows();
    // In automatic mode the sums over the table are not checked; the errors of the single rows
    // still count.
    if (GetD_AutoModeForCalcUFRad())
        return ok && FCoilsComplete;
    const TDM_DatUFRadiatorsCommon *settings = DM_DatUFRadiatorsCommon();
    const double minLoad = settings ? settings->MinQForAutoUFRadSelection() : 20.0;
    const double load = GetR_QpFloor();
    if (!anyActive && Defined(load) && load >= minLoad) {
        writer->AddErrorFmt(KSourceCoils, GetIdent(), -1, 0, KMsgNoCoilData, {GetDisplaySymbol()});
        FCoilsComplete = false;
    }
    if (anyActive) {
        TDM_CustomDatUFRadiators *coils = DM_DatUFRadiators();
        TCustomQXDBRecord *record = coils ? coils->R_Data_Room : nullptr;
        const double coilArea = GetAUFRad();
        // Every sum error goes through here, so none can be reported without also marking the
        // coils as incomplete.
        const auto report = [&](qint32 column, qint32 msg, const QVariantList &args) {
            writer->AddErrorFmt(KSourceCoils, GetIdent(), -1, ColumnKey(record, column), msg, args);
            FCoilsComplete = false;
        };
        // The area checks run only if a user entered that form in some row, so derived values
        // alone never raise an error. Too low a sum is excused while a row lacks its area, too
        // high a sum never is.
        if (areaShareEntered && (areaShares > 100.1 || (areaShares < 99.9 && !missingArea)))
            report(KColCoilAreaShare, KMsgCoilAreaShares, {GetDisplaySymbol(), areaShares});
        // Areas are compared with the area available for coils, with a tolerance of 0.1: at 20, a
        // sum of 20.05 passes and 20.2 is reported.
        if (areaEntered && Defined(coilArea)
            && (areas > coilArea + 0.1 || (areas < coilArea - 0.1 && !missingArea)))
            report(KColCoilArea, KMsgCoilAreas, {GetDisplaySymbol(), areas, coilArea});
        if (shares > 100.1 || (shares < 99.9 && !missingShare))
            report(KColCoilShare, KMsgCoilShares, {GetDisplaySymbol(), shares});
    }
    return ok && FCoilsComplete;
}

bool TDatRoomZRG::CheckResults(bool &ok, TCheckCounts &counts)
{
    bool result = TDatCustomBuildingPart::CheckResults(ok, counts);
    TCustomErrorsWriter *writer = GetCurrentErrorsWriter();
    writer->CurrentItemIdent = GetIdent();
    const auto restore = qScopeGuard([writer] { writer->CurrentItemIdent = -1; });
    qint32 count = 0;
    // One routine serves both kinds of receiver; the two callables fetch the receiver and its link
    // by index. Rows that are unselected or had data errors are skipped, as their results were not
    // calculated from valid data.
    const auto receivers = [&](quint16 source, qint32 links, auto receiver, auto link) {
        TTableContext table(writer, source, -1);
        for (qint32 i = 0; i < links; ++i) {
            const auto *item = receiver(i);
            if (!item || !item->GetNeedSelection() || item->HasDataErrors())
                continue;
            writer->CurrentRow = i;
            // The call comes first in the expression, so every remaining row is examined after a
            // failure too.
            result = link(i)->AreResultsValid() && result;
            ++count;
        }
    };
    if (RadiatorsAllowed())
        receivers(KSourceRadiators, RadiatorLinkCount(), [this](qint32 i) { return Radiator(i); },
                  [this](qint32 i) { return GetRadiatorLink(i); });
    if (UnderfloorAllowed())
        receivers(KSourceCoils, CoilLinkCount(), [this](qint32 i) { return Coil(i); },
                  [this](qint32 i) { return GetCoilLink(i); });

    const double load = GetR_QHLc();
    const double deficit = GetR_Qalldef();
    // The balance of the whole room is judged only with more than one checked receiver. The load
    // must be positive, since it is the divisor below.
    if (Defined(load) && load > 0 && count > 1 && Defined(deficit)) {
        const double percent = 100 * deficit / load;
        const TDM_DatRoomsZRG *module = DM_DatRoomsZRG();
        TCustomQXField *field =
            module ? module->R_CatItem->FindFieldByName(QStringLiteral("PF_QalldefAndDefProc")) : nullptr;
        const qint32 key = field ? field->GetFieldKey() : 0;
        // The limits are not symmetrical. At a load of 1000, a deficit of 50 (5 percent) is
        // already an error, while a surplus is reported only from 100 (10 percent); for that
        // message the signs are turned so that it shows positive numbers.
        if (percent >= 5) {
            writer->AddErrorFmt(KSourceRoom, GetIdent(), -1, key, KMsgRoomDeficit,
                                {GetDisplaySymbol(), deficit, percent, load});
            result = false;
        } else if (percent <= -10) {
            writer->AddErrorFmt(KSourceRoom, GetIdent(), -1, key, KMsgRoomSurplus,
                                {GetDisplaySymbol(), -deficit, -percent, load});
            result = false;
        }
    }
    ok = result;
    return result;
}

// ---- calculation

void TDatRoomZRG::CalcItem()
{
    TDatCustomBuildingPart::CalcItem();
    // CheckData must have accepted the room first. Otherwise the calculation ends here, with only
    // the inherited part done.
    if (IsUndefinedInt(GetRoomType()) || !FCanCalc)
        return;
    // The scope must stay open for both designs, because it lends them the records of the rooms,
    // radiators and coils modules and gives back the earlier links at the end.
    const TRoomRecordScope records(this, true);
    // Both output totals start at 0 and not at undefined, so a kind of heating that the system
    // excludes counts as giving nothing.
    SetStored(svQrconv, 0);
    SetStored(svQrFloor, 0);
    // The coils are designed before the radiators, each only if the heating system permits it; in
    // system 3 both steps run, in system 6 neither.
    if (UnderfloorAllowed())
        TRoomCoilDesign(*this).Run();
    if (RadiatorsAllowed())
        TRoomRadiatorDesign(*this).CalcRadiators();
}
