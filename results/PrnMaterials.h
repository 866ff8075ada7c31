#pragma once
// The bill of materials of a calculated project (DM_PrnMaterials): memory tables per material kind,
// one element table and one size table each (valves and fittings with pipe tables above their
// elements), for the whole building (room-group id 0) and for every room group, with the room
// groups themselves in mdGrupaPomieszczen. The underfloor material set fills them after every
// project calculation: this module writes the room groups, the set the material rows.
//
// Filtered (SetTablesFiltered), every level shows the rows of its parent's current row: element
// and pipe tables of the current room group, valve and fitting elements of the current pipe row,
// size rows of the current element; the room groups themselves are the selected ones (all when
// none is selected). Filtering also sorts each table by its sort column.
#include <QHash>
#include <QObject>
#include <QStringList>

class TASEAllGroupsResult;
class TReport;
class TReportMemTable;
class TZRGAllGroupsResult;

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
    // Underfloor element rows of types 1-29 in type order: elements looked up by symbol (and group),
    // every result row its own size row. A group result without room-group row gets warning 200411
    // and is left out; the others are written.
    void FillUnderfloorElementTables(TZRGAllGroupsResult &result);
    // Control element rows, one element and one size row per result row. Items per package that
    // are not positive count as 1 (warning 200412 once per element).
    void FillAutomationTables(const TASEAllGroupsResult &result);
    // Filters the tables when they are not yet and goes to the building row (ID 0) of the shown
    // room groups; false when it is not shown.
    bool SelectBuilding();
    bool TablesFiltered() const { return FFilterOn; }
    // The project's short description.
    static QString ProjectName();
    // Offers every published table to a report under its data-set name.
    void PublishDataSets(TReport &report) const;
    // Loads "Rep_Materials" or "Rep_Materials_Simple" into the report with the data sets; a missing
    // template gives the warning "Kein Druckmuster!" and false.
    bool LoadTemplate(TReport &report, bool simple);
    // The ID texts of the room groups to print; none: all.
    QStringList SelectedGroups;
    // The ID of the room-group row of a group symbol; -1 when there is none.
    qint32 RoomGroupRowId(const QString &symbol) const;

    TReportMemTable *mdGrupaPomieszczen = nullptr;
    TReportMemTable *mdParamsTree = nullptr;
    TReportMemTable *mdParametry = nullptr;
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
    void SetUpFilters();
    // A parent row moved: its ID becomes the children's link value (-1 without a row).
    void ParentScrolled(TReportMemTable *parent, qint32 &current, const QList<TReportMemTable *> &children);

    QList<TReportMemTable *> FTables;
    bool FFilterOn = false;
    qint32 FCurGroup = -1, FCurPipeElement = -1, FCurFittingPipe = -1, FCurFittingElement = -1,
           FCurRadiatorElement = -1, FCurValvePipe = -1, FCurValveElement = -1, FCurAutomationElement = -1,
           FCurUFElement = -1;
    // The first row of each group symbol.
    QHash<QString, qint32> FGroupIds;
};

// The module of the run (none before it is made or after it is gone).
TDM_PrnMaterials *DM_PrnMaterials();

// "GEBÄUDE".
constexpr qint64 KBuildingGroupText = 3943;
constexpr qint64 KNoTemplateText = 68496;
constexpr qint64 KMissingGroupWarning = 200411;
constexpr qint64 KAutomationPackageWarning = 200412;
