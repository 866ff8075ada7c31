#pragma once
// The room: the leaf of the building tree (building > storey > room group > room) that the designer
// edits, an item of the project's rooms catalogue (registration code 624). It holds the entries of
// the room (type, heating system, areas, heights, heat load and its split, defaults of its coils
// and radiator connections) and owns its radiators and underfloor coils through link records
// (rooms/room/RoomReceivers). Every value comes entered (D_, with the typed text under D_For),
// resolved from the storey, the project or the design settings, and effective (no prefix); a
// number counts as entered while its text is not blank. The texts are stored, the numbers are
// evaluated again when the room's links are refreshed.
//
// Stream, after the building part: D_SelectRad, D_SelectUFRad (bytes), D_DefUFRadiatorDisplaySymbol,
// bytes D_DefUFRadiatorLocation, D_RoomType, D_HeatingSystem, texts D_ForA, D_ForAUFRad,
// D_ForApUFRad, D_ForDefRadiatorLConnPipe, D_ForDefUFRadiatorLConnPipe, int32
// D_DefUFRadiatorEnablePeripheralArea, D_DefUFRadiatorACoverAll, int8 D_HasUFSystemThermostatExt,
// byte D_AutoModeForCalcUFRad, texts D_ForHeight, D_ForHpar, bytes D_StoreyTyp, D_ExternalWalls,
// texts D_ForQHLc, D_ForQFloorProc, D_ForQconvProc, D_ForQpFloor, D_ForQpConv, then the radiator
// links and the coil links as object collections.
//
// Format versions: the byte of D_SelectRad carries the room's format version in its upper four
// bits (bit 0 the flag). Version 0, the earlier form, is read as it always was: both selection
// flags read as true and D_HasUFSystemServomotorExt as not entered. Version 1 keeps both flags as
// stored and adds int8 D_HasUFSystemServomotorExt right after D_HasUFSystemThermostatExt. Rooms are
// written in version 1.
#include "lib/numbers/UndefinedValues.h"
#include "project/building/BuildingParts.h"
#include "rooms/room/RoomHeatLoad.h"

#include <QList>
#include <QString>
#include <memory>

class TDatCustomFloor;
class TDatRoomGroup;
class TDatUFRadAttomationSystem;
class TDatRad_InRoom;
class TDatUFRad_InRoom;
class TDatRadItemZRG;
class TDatUFRadItemZRG;
class TObjectCollection;

// The room types: code, caption and design room temperature text.
struct TRoomTypeEntry {
    qint32 Code;
    const char16_t *Caption;
    const char16_t *IdStr;
};
QList<TRoomTypeEntry> RoomTypeEntries();
// The project's default heating system; the undefined integer without the settings part.
qint32 ProjectDefaultHeatingSystem();

class TDatRoomZRG : public TDatCustomBuildingPart {
    Q_GADGET
    Q_PROPERTY(bool D_SelectRad READ GetD_SelectRad WRITE SetD_SelectRad)
    Q_PROPERTY(bool D_SelectUFRad READ GetD_SelectUFRad WRITE SetD_SelectUFRad)
    Q_PROPERTY(bool SelectRad READ GetD_SelectRad)
    Q_PROPERTY(bool SelectUFRad READ GetD_SelectUFRad)
    Q_PROPERTY(qint32 D_RoomType READ GetD_RoomType WRITE SetD_RoomType)
    Q_PROPERTY(qint32 RoomType READ GetRoomType)
    Q_PROPERTY(qint32 D_HeatingSystem READ GetD_HeatingSystem WRITE SetD_HeatingSystem)
    Q_PROPERTY(qint32 HeatingSystem READ GetHeatingSystem)
    Q_PROPERTY(qint32 R_HeatingSystem READ GetR_HeatingSystem)
    Q_PROPERTY(double D_A READ GetD_A WRITE SetD_A)
    Q_PROPERTY(QString D_ForA READ GetD_ForA WRITE SetD_ForA)
    Q_PROPERTY(double D_AUFRad READ GetD_AUFRad WRITE SetD_AUFRad)
    Q_PROPERTY(QString D_ForAUFRad READ GetD_ForAUFRad WRITE SetD_ForAUFRad)
    Q_PROPERTY(double AUFRad READ GetAUFRad)
    Q_PROPERTY(double D_ApUFRad READ GetD_ApUFRad WRITE SetD_ApUFRad)
    Q_PROPERTY(QString D_ForApUFRad READ GetD_ForApUFRad WRITE SetD_ForApUFRad)
    Q_PROPERTY(double ApUFRad READ GetApUFRad)
    Q_PROPERTY(bool D_AutoModeForCalcUFRad READ GetD_AutoModeForCalcUFRad WRITE SetD_AutoModeForCalcUFRad)
    Q_PROPERTY(double D_Height READ GetD_Height WRITE SetD_Height)
    Q_PROPERTY(QString D_ForHeight READ GetD_ForHeight WRITE SetD_ForHeight)
    Q_PROPERTY(double Height READ GetHeight)
    Q_PROPERTY(double D_Hpar READ GetD_Hpar WRITE SetD_Hpar)
    Q_PROPERTY(QString D_ForHpar READ GetD_ForHpar WRITE SetD_ForHpar)
    Q_PROPERTY(double Hpar READ GetHpar)
    Q_PROPERTY(qint32 D_StoreyTyp READ GetD_StoreyTyp WRITE SetD_StoreyTyp)
    Q_PROPERTY(qint32 StoreyTyp READ GetStoreyTyp)
    Q_PROPERTY(qint32 D_ExternalWalls READ GetD_ExternalWalls WRITE SetD_ExternalWalls)
    Q_PROPERTY(qint32 ExternalWalls READ GetD_ExternalWalls)
    Q_PROPERTY(double D_QHLc READ GetD_QHLc WRITE SetD_QHLc)
    Q_PROPERTY(QString D_ForQHLc READ GetD_ForQHLc WRITE SetD_ForQHLc)
    Q_PROPERTY(double D_QFloorProc READ GetD_QFloorProc WRITE SetD_QFloorProc)
    Q_PROPERTY(QString D_ForQFloorProc READ GetD_ForQFloorProc WRITE SetD_ForQFloorProc)
    Q_PROPERTY(double D_QconvProc READ GetD_QconvProc WRITE SetD_QconvProc)
    Q_PROPERTY(QString D_ForQconvProc READ GetD_ForQconvProc WRITE SetD_ForQconvProc)
    Q_PROPERTY(double D_QpFloor READ GetD_QpFloor WRITE SetD_QpFloor)
    Q_PROPERTY(QString D_ForQpFloor READ GetD_ForQpFloor WRITE SetD_ForQpFloor)
    Q_PROPERTY(double D_QpConv READ GetD_QpConv WRITE SetD_QpConv)
    Q_PROPERTY(QString D_ForQpConv READ GetD_ForQpConv WRITE SetD_ForQpConv)
    Q_PROPERTY(double Usz READ GetUsz)
    Q_PROPERTY(double Usw READ GetUsw)
    Q_PROPERTY(double Ustd READ GetUstd)
    Q_PROPERTY(double Upg READ GetUpg)
    Q_PROPERTY(double Ustr READ GetUstr)
    Q_PROPERTY(double Udw READ GetUdw)
    Q_PROPERTY(double Udg READ GetUdg)
    Q_PROPERTY(double EatRequp READ GetEatRequp)
    Q_PROPERTY(double Uok READ GetUok)
    Q_PROPERTY(double D_DefUFRadiatorLConnPipe READ GetD_DefUFRadiatorLConnPipe WRITE SetD_DefUFRadiatorLConnPipe)
    Q_PROPERTY(QString D_ForDefUFRadiatorLConnPipe READ GetD_ForDefUFRadiatorLConnPipe WRITE SetD_ForDefUFRadiatorLConnPipe)
    Q_PROPERTY(double DefUFRadiatorLConnPipe READ GetDefUFRadiatorLConnPipe)
    Q_PROPERTY(double D_DefRadiatorLConnPipe READ GetD_DefRadiatorLConnPipe WRITE SetD_DefRadiatorLConnPipe)
    Q_PROPERTY(QString D_ForDefRadiatorLConnPipe READ GetD_ForDefRadiatorLConnPipe WRITE SetD_ForDefRadiatorLConnPipe)
    Q_PROPERTY(double DefRadiatorLConnPipe READ GetDefRadiatorLConnPipe)
    Q_PROPERTY(qint32 D_DefUFRadiatorEnablePeripheralArea READ GetD_DefUFRadiatorEnablePeripheralArea WRITE SetD_DefUFRadiatorEnablePeripheralArea)
    Q_PROPERTY(qint32 DefUFRadiatorEnablePeripheralArea READ GetDefUFRadiatorEnablePeripheralArea)
    Q_PROPERTY(qint32 D_DefUFRadiatorACoverAll READ GetD_DefUFRadiatorACoverAll WRITE SetD_DefUFRadiatorACoverAll)
    Q_PROPERTY(qint32 DefUFRadiatorACoverAll READ GetDefUFRadiatorACoverAll)
    Q_PROPERTY(QString D_DefUFRadiatorDisplaySymbol READ GetD_DefUFRadiatorDisplaySymbol WRITE SetD_DefUFRadiatorDisplaySymbol)
    Q_PROPERTY(QString DefUFRadiatorDisplaySymbol READ GetDefUFRadiatorDisplaySymbol)
    Q_PROPERTY(qint32 D_DefUFRadiatorLocation READ GetD_DefUFRadiatorLocation WRITE SetD_DefUFRadiatorLocation)
    Q_PROPERTY(qint32 DefUFRadiatorLocation READ GetDefUFRadiatorLocation)
    Q_PROPERTY(qint32 D_HasUFSystemThermostatExt READ GetD_HasUFSystemThermostatExt WRITE SetD_HasUFSystemThermostatExt)
    Q_PROPERTY(qint32 HasUFSystemThermostatExt READ GetHasUFSystemThermostatExt)
    Q_PROPERTY(qint32 D_HasUFSystemServomotorExt READ GetD_HasUFSystemServomotorExt WRITE SetD_HasUFSystemServomotorExt)
    Q_PROPERTY(qint32 HasUFSystemServomotorExt READ GetHasUFSystemServomotorExt)
    Q_PROPERTY(double TiH READ GetTiH)
    Q_PROPERTY(double TiHBottom READ GetTiHBottom)
    Q_PROPERTY(double TFloorMax READ GetTFloorMax)
    Q_PROPERTY(double TFloorPMax READ GetTFloorPMax)
    Q_PROPERTY(qint32 ActiveCoilCount READ ActiveCoilCount)
    Q_PROPERTY(qint32 R_UFThermostatsNo READ GetR_UFThermostatsNo)
    Q_PROPERTY(qint32 R_UFServomotorsNo READ GetR_UFServomotorsNo)
    Q_PROPERTY(double R_AUFRad READ GetR_AUFRad)
    Q_PROPERTY(double R_ApUFRad READ GetR_ApUFRad)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KRegistrationCode = 624;
    // The format version written in the upper bits of the D_SelectRad byte.
    static constexpr quint8 KStreamVersion = 1;
    // Error sources: the room's own fields, its radiator table, its coil table.
    static constexpr quint16 KSourceRoom = 190;
    static constexpr quint16 KSourceRadiators = 210;
    static constexpr quint16 KSourceCoils = 213;
    // Texts of the room checks.
    static constexpr qint32 KMsgFieldPrefix = 198172;
    static constexpr qint32 KMsgRadiatorFieldPrefix = 460317;
    static constexpr qint32 KMsgNotInStorey = 460354;
    static constexpr qint32 KMsgNoRadiatorData = 394796;
    static constexpr qint32 KMsgRadiatorShares = 460320;
    static constexpr qint32 KMsgNoCoilData = 394797;
    static constexpr qint32 KMsgCoilAreaShares = 460328;
    static constexpr qint32 KMsgCoilAreas = 460331;
    static constexpr qint32 KMsgCoilShares = 460321;
    static constexpr qint32 KMsgRoomDeficit = 462517;
    static constexpr qint32 KMsgRoomSurplus = 331443;
    static constexpr qint32 KMsgReceiverDeficit = 462510;
    static constexpr qint32 KMsgReceiverSurplus = 331439;
    static constexpr qint32 KMsgSmallLoad = 331437;
    static constexpr qint32 KMsgTooLong = 462516;
    static constexpr qint32 KMsgTooHigh = 69368;
    // The columns of the receiver tables the table messages point at.
    static constexpr qint32 KColRadiatorShare = 4;
    static constexpr qint32 KColCoilAreaShare = 3;
    static constexpr qint32 KColCoilArea = 4;
    static constexpr qint32 KColCoilShare = 7;

    TDatRoomZRG();
    ~TDatRoomZRG() override;

    // ---- selection flags; switching one on adds the first receiver when the room has none
    bool GetD_SelectRad() const { return FSelectRad; }
    void SetD_SelectRad(bool value);
    bool GetD_SelectUFRad() const { return FSelectUFRad; }
    void SetD_SelectUFRad(bool value);

    // ---- bytes: undefined integers or values outside 0..255 store 255 (read back undefined)
    qint32 GetD_RoomType() const { return ByteToInt(FRoomType); }
    void SetD_RoomType(qint32 value) { FRoomType = IntToByte(value); }
    // Entered, else 1.
    qint32 GetRoomType() const;
    // Undefined when the project default is 4 or 5 (it overrides every room); else the stored byte.
    qint32 GetD_HeatingSystem() const;
    void SetD_HeatingSystem(qint32 value) { FHeatingSystem = IntToByte(value); }
    // Entered; else by the project default: 1 or 4 give 4, 2 or 5 give 5, otherwise 3.
    qint32 GetHeatingSystem() const;
    // The system the room has by its designed receivers (6: none).
    qint32 GetR_HeatingSystem() const;
    qint32 GetD_StoreyTyp() const { return ByteToInt(FStoreyTyp); }
    void SetD_StoreyTyp(qint32 value) { FStoreyTyp = IntToByte(value); }
    qint32 GetStoreyTyp() const;
    qint32 GetD_ExternalWalls() const { return ByteToInt(FExternalWalls); }
    void SetD_ExternalWalls(qint32 value) { FExternalWalls = IntToByte(value); }
    qint32 GetD_DefUFRadiatorLocation() const { return ByteToInt(FDefUFRadiatorLocation); }
    void SetD_DefUFRadiatorLocation(qint32 value) { FDefUFRadiatorLocation = IntToByte(value); }
    // Entered; else 0 above the ground floors (storey type above 1), else 2.
    qint32 GetDefUFRadiatorLocation() const;
    bool GetD_AutoModeForCalcUFRad() const { return FAutoModeForCalcUFRad; }
    void SetD_AutoModeForCalcUFRad(bool value) { FAutoModeForCalcUFRad = value; }

    // ---- numeric entries (value and typed text)
#define ZRG_ROOM_ENTRY(Name)                                                                                          \
    double GetD_##Name() const { return FD_##Name; }                                                                  \
    void SetD_##Name(double value) { FD_##Name = value; }                                                             \
    QString GetD_For##Name() const { return FD_For##Name; }                                                           \
    void SetD_For##Name(const QString &value) { FD_For##Name = value; }
    ZRG_ROOM_ENTRY(A)
    ZRG_ROOM_ENTRY(AUFRad)
    ZRG_ROOM_ENTRY(ApUFRad)
    ZRG_ROOM_ENTRY(Height)
    ZRG_ROOM_ENTRY(Hpar)
    ZRG_ROOM_ENTRY(QHLc)
    ZRG_ROOM_ENTRY(DefUFRadiatorLConnPipe)
    ZRG_ROOM_ENTRY(DefRadiatorLConnPipe)
#undef ZRG_ROOM_ENTRY

    // ---- the heat load and its split between the coils and the convectors
    // The four split entries exclude one another: a new text that is not blank clears the other
    // three (text and value).
    double GetD_QFloorProc() const { return FD_QFloorProc; }
    void SetD_QFloorProc(double value) { FD_QFloorProc = value; }
    QString GetD_ForQFloorProc() const { return FD_ForQFloorProc; }
    void SetD_ForQFloorProc(const QString &value);
    double GetD_QconvProc() const { return FD_QconvProc; }
    void SetD_QconvProc(double value) { FD_QconvProc = value; }
    QString GetD_ForQconvProc() const { return FD_ForQconvProc; }
    void SetD_ForQconvProc(const QString &value);
    double GetD_QpFloor() const { return FD_QpFloor; }
    void SetD_QpFloor(double value) { FD_QpFloor = value; }
    QString GetD_ForQpFloor() const { return FD_ForQpFloor; }
    void SetD_ForQpFloor(const QString &value);
    double GetD_QpConv() const { return FD_QpConv; }
    void SetD_QpConv(double value) { FD_QpConv = value; }
    QString GetD_ForQpConv() const { return FD_ForQpConv; }
    void SetD_ForQpConv(const QString &value);
    // Any of the four split values defined.
    bool HasSplitEntry() const;
    // The entered load; else the estimate of a room that can be calculated (its results reset
    // otherwise). Kept as the room's sum for its group, storey and building.
    double GetR_QHLc() const override;
    // The shares (0 .. 100 %) and loads of the floor coils and the convectors; undefined while
    // the room cannot be calculated or has no heating.
    double GetR_QFloorProc() const override;
    double GetR_QconvProc() const override;
    double GetR_QpFloor() const override;
    double GetR_Qpconv() const override;
    // The floor load the coils of a system-3 room can take, set by the room calculation;
    // undefined otherwise and after a reset of the results.
    double GetFloorLoadCap() const { return GetStored(svQpFloor); }
    void SetFloorLoadCap(double value) { SetStored(svQpFloor, value); }
    // The estimate of the heat load from the room's effective values.
    double EstimatedHeatLoad() const;

    // ---- U-values and heat recovery of the estimate, by the heat protection and window condition
    double GetUsz() const;
    double GetUsw() const;
    double GetUstd() const;
    double GetUpg() const;
    double GetUstr() const;
    double GetUdw() const;
    double GetUdg() const;
    double GetEatRequp() const;
    double GetUok() const;

    // Entered (text not blank) or undefined; no default.
    double GetR_A() const override;
    // Height × R_A.
    double GetR_V() const override;
    // Entered, else R_A; undefined unless above 0.
    double GetAUFRad() const;
    // Entered, else the peripheral zone along the external walls (ApUFRadFor).
    double GetApUFRad() const;
    // Entered, else the owner storey's; the storeys defaults only without any storey.
    double GetHeight() const;
    double GetHpar() const;
    double GetDefUFRadiatorLConnPipe() const;
    double GetDefRadiatorLConnPipe() const;

    qint32 GetD_DefUFRadiatorEnablePeripheralArea() const { return FDefUFRadiatorEnablePeripheralArea; }
    void SetD_DefUFRadiatorEnablePeripheralArea(qint32 value) { FDefUFRadiatorEnablePeripheralArea = value; }
    qint32 GetDefUFRadiatorEnablePeripheralArea() const;
    qint32 GetD_DefUFRadiatorACoverAll() const { return FDefUFRadiatorACoverAll; }
    void SetD_DefUFRadiatorACoverAll(qint32 value) { FDefUFRadiatorACoverAll = value; }
    qint32 GetDefUFRadiatorACoverAll() const;
    QString GetD_DefUFRadiatorDisplaySymbol() const { return FDefUFRadiatorDisplaySymbol; }
    void SetD_DefUFRadiatorDisplaySymbol(const QString &value) { FDefUFRadiatorDisplaySymbol = value; }
    QString GetDefUFRadiatorDisplaySymbol() const;

    // ---- thermostat and actuators of the floor heating: 1 yes, 0 no, -128 not entered
    qint32 GetD_HasUFSystemThermostatExt() const { return FHasUFSystemThermostatExt; }
    void SetD_HasUFSystemThermostatExt(qint32 value) { FHasUFSystemThermostatExt = ToSignedByte(value); }
    qint32 GetD_HasUFSystemServomotorExt() const { return FHasUFSystemServomotorExt; }
    void SetD_HasUFSystemServomotorExt(qint32 value) { FHasUFSystemServomotorExt = ToSignedByte(value); }
    qint32 GetHasUFSystemThermostatExt() const;
    bool HasUFSystemThermostat() const;
    // 2 when not entered or when the thermostat is fitted; else the entry.
    qint32 GetHasUFSystemServomotorExt() const;
    bool HasUFSystemServomotor() const;

    // ---- temperatures
    // The room type's design temperature; undefined for a type the list does not hold.
    double GetTiH() const;
    // 8 °C on the ground, TiH between storeys, else the design outdoor temperature.
    double GetTiHBottom() const;
    // The highest floor surface temperatures of the occupied and the peripheral zone for TiH.
    double GetTFloorMax() const;
    double GetTFloorPMax() const;

    // ---- heating systems and receivers
    bool RadiatorsAllowed() const;
    bool UnderfloorAllowed() const;
    qint32 ActiveRadiatorCount() const;
    qint32 ActiveCoilCount() const;
    bool HasActiveRadiators() const;
    bool HasActiveCoils() const;
    bool HasManifoldRadiators() const;
    qint32 ManifoldRadiatorCount() const;
    bool HasCoilsWithThermostat() const;
    qint32 UnderfloorCoilCount() const;
    qint32 RadiatorsPipelinesSystem() const;
    bool RadTVIncreaseAlways() const;
    double RadTVIncreasePercent() const;
    qint32 GetR_UFThermostatsNo() const;
    qint32 GetR_UFServomotorsNo() const;
    // Sums over the coils; undefined when no coil gives a value.
    double GetR_AUFRad() const;
    double GetR_ApUFRad() const;

    TObjectCollection &RadiatorLinks() const { return *FRadiatorLinks; }
    TObjectCollection &CoilLinks() const { return *FCoilLinks; }
    qint32 RadiatorLinkCount() const;
    qint32 CoilLinkCount() const;
    TDatRad_InRoom *GetRadiatorLink(qint32 index) const;
    TDatUFRad_InRoom *GetCoilLink(qint32 index) const;
    TDatRadItemZRG *Radiator(qint32 index) const;
    TDatUFRadItemZRG *Coil(qint32 index) const;
    // Inserts a link with a new receiver at an index (cut to the ends). A designed receiver is
    // designed by default (2); otherwise its switch stays not entered, so that it is designed only
    // once it holds data (a row the room's table adds).
    TDatRad_InRoom *InsertRadiatorLink(qint32 index, bool designed = true);
    TDatUFRad_InRoom *InsertCoilLink(qint32 index, bool designed = true);
    void FreeRadiatorLink(qint32 index);
    void FreeCoilLink(qint32 index);
    // While SelectRad: a first radiator when the room has none.
    void EnsureRadiatorLink();
    // While SelectUFRad: coils until the room has n.
    void EnsureCoilLinks(qint32 n);
    bool HasCoilsWithOwnData(bool onlyActive) const;
    // The first empty (filled) coil link and its index; none and the undefined integer.
    TDatUFRad_InRoom *FirstEmptyCoilLink(qint32 &index) const;
    TDatUFRad_InRoom *FirstFilledCoilLink(qint32 &index) const;
    void DeleteEmptyCoilLinks();
    // Receivers designed by default (above 1) become not designed by default (-2).
    void SwitchOffRadiatorSelection();
    void SwitchOffCoilSelection();
    // Makes the room the room of every receiver.
    void LinkReceiversToRoom();

    // ---- the building tree
    // The parent storey, or the storey above the parent room group; else the project's default
    // storey.
    TDatCustomFloor *GetOwnerFloor() const;
    TDatCustomBuildingPart *GetFloor() const override;
    TDatCustomBuildingPart *GetParentPart() const override;
    // The parent in the tree when it is a room group; else none.
    TDatRoomGroup *GetRoomGroup() const;
    // The group's control set; outside a group the project's default control set (none without).
    TDatUFRadAttomationSystem *GetAutomationSet() const;
    // The room thermostat of that set; none when it has none.
    TCatItem *GetRoomThermostatItem() const;
    // Rooms come last in the building tree: nesting level 2.
    qint32 GetRank() const override { return 2; }
    quint16 GetStructureLevel() const override { return 2; }

    // Entered; else the room type's caption up to its "(" followed by the display symbol.
    QString GetDescription() const override;

    void Clear() override;
    bool IsEmpty() const override;
    void Compact() override;
    void ResetResults() override;
    void CollectMaterials() override;
    void UpdateLinks() override;
    bool CanCalc() override { return FCanCalc; }
    void SetCanCalc(bool value) { FCanCalc = value; }
    // The table checks' verdicts: the radiators and coils can be designed from their data.
    bool RadiatorDataOk() const { return FRadiatorsComplete; }
    void SetRadiatorDataOk(bool value) { FRadiatorsComplete = value; }
    bool CoilDataOk() const { return FCoilsComplete; }
    void SetCoilDataOk(bool value) { FCoilsComplete = value; }

    // ---- checks and calculation
    // The room's fields (source 190), then its receiver tables; a room without display symbol or
    // area cannot be calculated and its receivers designed by default are switched off.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // The receivers' results (sources 210 and 213), then the room's deficit or surplus when it
    // has more than one receiver.
    bool CheckResults(bool &ok, TCheckCounts &counts) override;
    // The radiator table (true when radiators are not allowed): shares, missing data (source 210).
    bool CheckRadiatorTable();
    // The coil table (true when coils are not allowed): area shares, areas, load shares (source 213).
    bool CheckCoilTable();
    // Designs the coils, then sizes the radiators; the module records come back also after an
    // exception of the catalogue or the coil selection.
    void CalcItem() override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    // The peripheral-zone area of a coil area (m2) with a zone width (m) along a number of
    // external walls: undefined without area or width; 0 to the area.
    static double ApUFRadFor(double aufRad, double width, qint32 externalWalls);

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    static qint8 ToSignedByte(qint32 value) { return value < -127 || value > 127 ? qint8(-128) : qint8(value); }
    // The split entries but the one kept: text emptied, value undefined.
    void ClearSplitEntriesBut(const QString *kept);
    double HeatProtectionValue(double THeatProtectionUValues::*member) const;
    bool SplitUsable() const;
    // The room is current in the rooms module: the receiver tables are re-read.
    void ReReadReceiverTables() const;

    bool FCanCalc = false;
    bool FRadiatorsComplete = false;
    bool FCoilsComplete = false;
    bool FSelectRad = true;
    bool FSelectUFRad = true;
    quint8 FRoomType = UndefByte;
    quint8 FHeatingSystem = UndefByte;
    double FD_A = UndefReal;
    QString FD_ForA;
    double FD_AUFRad = UndefReal;
    QString FD_ForAUFRad;
    double FD_ApUFRad = UndefReal;
    QString FD_ForApUFRad;
    bool FAutoModeForCalcUFRad = true;
    double FD_Height = UndefReal;
    QString FD_ForHeight;
    double FD_Hpar = UndefReal;
    QString FD_ForHpar;
    quint8 FStoreyTyp = UndefByte;
    quint8 FExternalWalls = UndefByte;
    double FD_QHLc = UndefReal;
    QString FD_ForQHLc;
    double FD_QFloorProc = UndefReal;
    QString FD_ForQFloorProc;
    double FD_QconvProc = UndefReal;
    QString FD_ForQconvProc;
    double FD_QpFloor = UndefReal;
    QString FD_ForQpFloor;
    double FD_QpConv = UndefReal;
    QString FD_ForQpConv;
    std::unique_ptr<TObjectCollection> FRadiatorLinks;
    std::unique_ptr<TObjectCollection> FCoilLinks;
    double FD_DefUFRadiatorLConnPipe = UndefReal;
    QString FD_ForDefUFRadiatorLConnPipe;
    qint32 FDefUFRadiatorEnablePeripheralArea = UndefInt;
    qint32 FDefUFRadiatorACoverAll = UndefInt;
    QString FDefUFRadiatorDisplaySymbol;
    quint8 FDefUFRadiatorLocation = UndefByte;
    double FD_DefRadiatorLConnPipe = UndefReal;
    QString FD_ForDefRadiatorLConnPipe;
    qint8 FHasUFSystemThermostatExt = -128;
    qint8 FHasUFSystemServomotorExt = -128;
    // The split readers met again inside their own reading (inconsistent entries).
    mutable quint8 FSplitReading = 0;
};
