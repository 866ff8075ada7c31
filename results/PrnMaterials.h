#pragma once
// The bill of materials of a calculated project (DM_PrnMaterials): memory tables per material kind,
// one element table and one size table each (valves and fittings with pipe tables above their
// elements), for the whole building (room-group id 0) and for every room group, with the room
// groups themselves in mdGrupaPomieszczen. The underfloor material set fills them after every
// project calculation: this module writes the room groups, the set the material rows.
//
// The underfloor-element and control-element rows (FillUnderfloorElementTables,
// FillAutomationTables) are written by the printout's own work; here they stay empty.
#include <QHash>
#include <QObject>
#include <QStringList>

class TReportMemTable;

class TDM_PrnMaterials : public QObject {
    Q_OBJECT
public:
    explicit TDM_PrnMaterials(QObject *owner = nullptr);
    ~TDM_PrnMaterials() override;

    // ---- housekeeping over the room-group table and every material table
    void CloseTables();
    void OpenTables();
    void DisableTableControls();
    void EnableTableControls();
    void SetTablesUnfiltered();
    void SetTablesFiltered();
    bool TablesControlsDisabled() const;

    // The building row ("GEBÄUDE", ID 0) and one row per room group of the rooms module's list.
    void FillRoomGroups();
    void FillUnderfloorElementTables() {}
    void FillAutomationTables() {}
    // The ID of the room-group row of a group symbol; -1 when there is none.
    qint32 RoomGroupRowId(const QString &symbol) const;

    TReportMemTable *mdGrupaPomieszczen = nullptr;
    TReportMemTable *mdParamsTree = nullptr;
    TReportMemTable *mdRury_Elementy = nullptr;
    TReportMemTable *mdRury_RozmiaryElementow = nullptr;
    TReportMemTable *mdKsztaltki_Rury = nullptr;
    TReportMemTable *mdKsztaltki_Elementy = nullptr;
    TReportMemTable *mdKsztaltki_RozmiaryElementow = nullptr;
    TReportMemTable *mdGrzejniki_Elementy = nullptr;
    TReportMemTable *mdGrzejniki_RozmiaryElementow = nullptr;
    TReportMemTable *mdArmatura_Rury = nullptr;
    TReportMemTable *mdArmatura_Elementy = nullptr;
    TReportMemTable *mdArmatura_RozmiaryElementow = nullptr;
    TReportMemTable *mdAutomatyka_Elementy = nullptr;
    TReportMemTable *mdAutomatyka_RozmiaryElementow = nullptr;
    TReportMemTable *mdElementyUF_Elementy = nullptr;
    TReportMemTable *mdElementyUF_RozmiaryElementow = nullptr;

    // The room-group table and the material tables in the housekeeping order.
    QList<TReportMemTable *> Tables() const;

private:
    QList<TReportMemTable *> FTables;
    // The first row of each group symbol.
    QHash<QString, qint32> FGroupIds;
};

// The module of the run (none before it is made or after it is gone).
TDM_PrnMaterials *DM_PrnMaterials();

// "GEBÄUDE".
constexpr qint64 KBuildingGroupText = 3943;
