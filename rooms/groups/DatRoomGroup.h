#pragma once
// A room group (registration code 632, nesting level 1): the rooms of a storey served by one
// radiator manifold and one underfloor manifold. It names both manifolds and their cabinets (a
// cleared entry shows the project default of the radiator or underfloor settings), owns the
// underfloor control set of its floor heating, counts the radiators, coils, thermostats and
// actuators of its rooms (the rooms that follow it one level deeper in the building tree) and
// checks that each manifold has outlets enough.
//
// Stream: the building-part fields, then a version mark (a string of the character 1 followed by
// the version digits), the two manifold symbols, from version 1 the underfloor and the radiator
// cabinet symbols, then the control set's own fields. A stream without the mark (written before
// the cabinets were kept) starts with the radiator manifold and holds no cabinets; a newer
// version is refused.
#include "project/building/BuildingParts.h"

#include <memory>

class TCatItem;
class TConnectionBarMatSet;
class TConnectionSizing;
class TDatCustomFloor;
class TDatRoomZRG;
class TDatUFRadAttomationSystem;

class TDatRoomGroup : public TDatCustomBuildingPartWithChildItems {
    Q_GADGET
    Q_PROPERTY(QString D_ManifofdDisplaySymbol READ GetD_ManifofdDisplaySymbol WRITE SetD_ManifofdDisplaySymbol)
    Q_PROPERTY(QString D_UFManifofdDisplaySymbol READ GetD_UFManifofdDisplaySymbol WRITE SetD_UFManifofdDisplaySymbol)
    Q_PROPERTY(QString D_ManifofdBoxDisplaySymbol READ GetD_ManifofdBoxDisplaySymbol WRITE SetD_ManifofdBoxDisplaySymbol)
    Q_PROPERTY(QString D_UFManifofdBoxDisplaySymbol READ GetD_UFManifofdBoxDisplaySymbol WRITE SetD_UFManifofdBoxDisplaySymbol)
    Q_PROPERTY(QString ManifofdDisplaySymbol READ GetManifofdDisplaySymbol)
    Q_PROPERTY(QString ManifofdBoxDisplaySymbol READ GetManifofdBoxDisplaySymbol)
    Q_PROPERTY(QString UFManifofdDisplaySymbol READ GetUFManifofdDisplaySymbol)
    Q_PROPERTY(QString UFManifofdBoxDisplaySymbol READ GetUFManifofdBoxDisplaySymbol)
    Q_PROPERTY(QString SVDisplaySymbol READ GetSVDisplaySymbol)
    Q_PROPERTY(QString RVDisplaySymbol READ GetRVDisplaySymbol)
    Q_PROPERTY(QString VKVDisplaySymbol READ GetVKVDisplaySymbol)
    Q_PROPERTY(QString ZSPVDisplaySymbol READ GetZSPVDisplaySymbol)
    Q_PROPERTY(bool HasPumpModule READ GetHasPumpModule)
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KFormatVersion = 1;
    // Diagnostics of the group: their number and messages.
    static constexpr quint16 KCheckNumber = 180;
    static constexpr qint32 KMsgFieldHeader = 460308;
    static constexpr qint32 KMsgNotInStorey = 460309;
    static constexpr qint32 KMsgTooManyRadiators = 460310;
    static constexpr qint32 KMsgTooManyCoils = 460311;
    // Any DN at a manifold end.
    static constexpr quint8 KAnyDn = 255;

    TDatRoomGroup();
    ~TDatRoomGroup() override;

    // ---- entered manifolds and cabinets (stored trimmed)
    QString GetD_ManifofdDisplaySymbol() const { return FManifold; }
    void SetD_ManifofdDisplaySymbol(const QString &value) { FManifold = value.trimmed(); }
    QString GetD_UFManifofdDisplaySymbol() const { return FUFManifold; }
    void SetD_UFManifofdDisplaySymbol(const QString &value) { FUFManifold = value.trimmed(); }
    QString GetD_ManifofdBoxDisplaySymbol() const { return FManifoldBox; }
    void SetD_ManifofdBoxDisplaySymbol(const QString &value) { FManifoldBox = value.trimmed(); }
    QString GetD_UFManifofdBoxDisplaySymbol() const { return FUFManifoldBox; }
    void SetD_UFManifofdBoxDisplaySymbol(const QString &value) { FUFManifoldBox = value.trimmed(); }

    // ---- effective: the entry, else the radiator or underfloor settings' default
    QString GetManifofdDisplaySymbol() const;
    QString GetManifofdBoxDisplaySymbol() const;
    QString GetUFManifofdDisplaySymbol() const;
    QString GetUFManifofdBoxDisplaySymbol() const;
    // The radiator settings' valves and connection set; the group has none of its own.
    QString GetSVDisplaySymbol() const;
    QString GetRVDisplaySymbol() const;
    QString GetVKVDisplaySymbol() const;
    QString GetZSPVDisplaySymbol() const;
    bool GetHasPumpModule() const { return false; }

    // The control set (owned, never none).
    TDatUFRadAttomationSystem *GetAutomationSystem() const { return FAutomation.get(); }
    // The connection bars of the group's floor heating: made by PackConnectionBars, none before.
    TConnectionBarMatSet *GetConnectionBars() const { return FConnectionBars.get(); }
    // The group's calculation step for its bars: each room with a system thermostat, in room
    // order, is placed with its actuators on the bars of the control set's connection bar.
    void PackConnectionBars();
    // Set for the groups the whole-project calculation makes for rooms outside every group; never
    // stored.
    bool IsGenerated() const { return FGenerated; }
    void SetGenerated(bool value) { FGenerated = value; }

    // ---- material take-off
    // The group's own materials (CollectGroupMaterials), then those of its rooms.
    void CollectMaterials() override;
    // Wiring bars, manifold bodies, connection pipes, radiator valves and joints of the group.
    void CollectGroupMaterials();
    void CollectRoomMaterials();
    // The catalogue symbols of the last manifold bodies of the last take-off (empty without one).
    QString GetManifoldCatSymbol() const { return FManifoldCatSymbol; }
    QString GetUFManifoldCatSymbol() const { return FUFManifoldCatSymbol; }

    // ---- heating system of the group
    // From the project's heating system: 1 and 4 give 4 (convectors), 2 and 5 give 5 (floor
    // heating), 6 gives 6 (no heating), anything else 3 (both).
    qint32 GetGroupHeatingSystem() const;
    bool UsesRadiators() const;
    bool UsesUFRadiators() const;
    // The radiator settings' pipe system (1 manifold, 0 tees; undefined: standard).
    qint32 GetRadiatorsPipelinesSystem() const;

    // ---- rooms and counts
    QList<TDatRoomZRG *> GetRooms() const;
    qint32 GetManifoldRadiatorsCount() const;
    qint32 GetUFManifoldCoilsCount() const;
    qint32 GetUFThermostatsCount() const;
    qint32 GetUFServomotorsCount() const;
    // The rooms with active coils.
    qint32 GetUFRadiatorRoomsCount() const;
    bool HasRadiatorRooms() const;
    bool HasManifoldRadiators() const;
    bool HasUFRadiatorRooms() const;

    // ---- catalogue items (none when the symbol names none)
    TCatItem *GetManifoldCatItem() const;
    TCatItem *GetManifoldItem() const;
    TCatItem *GetManifoldBoxItem() const;
    TCatItem *GetUFManifoldCatItem() const;
    TCatItem *GetUFManifoldItem() const;
    TCatItem *GetUFManifoldBoxItem() const;
    // The underfloor manifold's valve item is of type 187, 195 or 196.
    bool UFManifoldHasPumpModule() const;
    quint8 GetManifoldDn1Index() const { return KAnyDn; }
    quint8 GetManifoldDn2Index() const { return KAnyDn; }
    quint8 GetUFManifoldDn1Index() const { return KAnyDn; }
    quint8 GetUFManifoldDn2Index() const { return KAnyDn; }

    // ---- building tree
    qint32 GetRank() const override { return 1; }
    quint16 GetStructureLevel() const override { return 1; }
    // The parent storey; the storey above a parent group; else the building's global storey.
    TDatCustomFloor *GetOwnerFloor() const;
    TDatCustomBuildingPart *GetFloor() const override;
    TDatCustomBuildingPart *GetParentPart() const override;
    // The entered description; else "Gruppe" and the symbol for type 0; else the symbol.
    QString GetDescription() const override;
    TCustomQXDBRecord *GetLineRecord() const override;
    // The item record is no tree record: trees show the group through their own columns.
    TCustomQXDBRecord *GetTreeRecord() const override { return nullptr; }

    // ---- item protocol
    void UpdateLinks() override;
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool CheckResults(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void Clear() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void CollectRadiatorConnections(TConnectionSizing &sizing);
    void CollectCoilConnections(TConnectionSizing &sizing);
    QString FManifold;
    QString FUFManifold;
    QString FUFManifoldBox;
    QString FManifoldBox;
    std::unique_ptr<TDatUFRadAttomationSystem> FAutomation;
    std::unique_ptr<TConnectionBarMatSet> FConnectionBars;
    QString FManifoldCatSymbol;
    QString FUFManifoldCatSymbol;
    bool FGenerated = false;
    // Where the group stood in its catalogue when last looked for (checked before use).
    mutable qint32 FCatPosition = -1;
};
