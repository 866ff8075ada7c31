/*
 * Holds the in-memory tables behind the materials report, fills them from the project and the
 * calculation results, and hands them to the report. Each kind of material is a chain of tables
 * below the room group table, joined by ID columns; filters show the children of the current
 * parent row, and a change of row is passed down the chain. Row 0 of the group table stands for
 * the whole building, higher numbers for room groups. FillRoomGroups has to run before the
 * underfloor and automation fills, which find their group by the IDs it hands out. LoadTemplate
 * then loads the layout and publishes the tables to it.
 */
#include "results/PrnMaterials.h"

#include "lib/text/NumberedTexts.h"
#include "project/building/CustomDatBuilding.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/StringFields.h"
#include "results/ItemViewFormat.h"
#include "results/ReportMemTable.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/room/DatRoomsZRG.h"
#include "lib/items/LinesItem.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFunctions.h"
#include "records/lookups/LookUp.h"
#include "results/BillTablesWriter.h"
#include "results/Report.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSelection.h"
#include "underfloor/automation/DMCatAutomationSystemsElements.h"
#include "underfloor/elements/CatUFFollowerElementItems.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/elements/ElementMatItems.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace {
// A QPointer turns null by itself when the module is destroyed, so DM_PrnMaterials() gives null
// then and the destructor has nothing to reset.
QPointer<TDM_PrnMaterials> GModule;

using F = TMemFieldType;
using TColumns = std::vector<std::pair<const char *, F>>;

// The name carries the "md" prefix: "mdRury_Elementy" becomes the object name, while the table
// itself is called "Rury_Elementy". PublishDataSets cuts the same two characters, so every name
// passed in must begin with such a prefix.
TReportMemTable *NewTable(QObject *owner, const char *name, const TColumns &fields)
{
    const QString tableName = QString::fromLatin1(name);
    auto *table = new TReportMemTable(tableName.mid(2), owner);
    table->setObjectName(tableName);
    for (const auto &[field, type] : fields)
        table->AddField(QString::fromLatin1(field), type);
    return table;
}

// The columns every size table shares, after its link column.
TColumns SizeColumns(const char *link)
{
    // The link column holds the ID of the element row a size belongs to; SetUpFilters compares it
    // with the parent's current row, so its name must match the one used there.
    return {{link, F::Int32},
               {"NR_KATALOGOWY", F::Text},
               {"ILOSC_OBLICZONA", F::Real},
               {"ILOSC_W_OPAKOWANIU", F::Real},
               {"ILOSC_OPAKOWAN", F::Real},
               {"ILOSC_NA_PODST_OPK", F::Real},
               {"CENA_ZA_JEDNOSTKE", F::Real},
               {"CENA_RAZEM", F::Real},
               {"TOTAL_CENA_POJEDYNCZNE_SZT", F::Real},
               {"TYP_URZADZENIA", F::Text},
               {"GRUPA_ASORTYMENTOWA", F::Text},
               {"WALUTA", F::Text}};
}

// Puts the columns of one kind of material after the shared ones.
TReportMemTable *NewSizeTable(QObject *owner, const char *name, const char *link, const TColumns &extra)
{
    TReportMemTable *table = NewTable(owner, name, SizeColumns(link));
    for (const auto &[field, type] : extra)
        table->AddField(QString::fromLatin1(field), type);
    return table;
}

// Lets callers pass a field that does not exist; it reads as empty text.
QString FieldText(TDataStringField *field) { return field ? field->GetAsString() : QString(); }
} // namespace

TDM_PrnMaterials *DM_PrnMaterials() { return GModule.data(); }

TDM_PrnMaterials::TDM_PrnMaterials(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_PrnMaterials"));
    // The module created last is the one DM_PrnMaterials() returns.
    GModule = this;
    // ID is text here, while the children hold the group in an Int32 column. That is why
    // SelectBuilding looks for the string "0" and ParentScrolled converts the ID to a number
    // before the filters compare it.
    mdGrupaPomieszczen = NewTable(this, "mdGrupaPomieszczen",
                                  {{"ID", F::Text},
                                   {"PROJEKT_NAZWA", F::Text},
                                   {"MIEJSCOWOSC", F::Text},
                                   {"ADRES", F::Text},
                                   {"PROJEKTANT", F::Text},
                                   {"GRUPA_NAZWA", F::Text},
                                   {"GRUPA_FIND_TEXT", F::Text},
                                   {"WIDOCZNY", F::Boolean}});
    // The option tree is kept out of FTables, so emptying, filtering and publishing the report
    // tables leave it alone. FillRoomGroups empties it, and the two control switches name it
    // separately.
    mdParamsTree = NewTable(this, "mdParamsTree", {});
    AddOptionTreeFields(*mdParamsTree);
    // Also outside FTables: its row outlasts CloseTables and OpenTables, and PublishDataSets adds
    // the table by hand.
    mdParametry = NewTable(this, "mdParametry", {{"UKRYJ_CENY", F::Boolean}});
    const TColumns element = {{"ID", F::Int32},
                                                                        {"ID_GRUPA_POMIESZCZEN", F::Int32},
                                                                        {"SYMBOL", F::Text},
                                                                        {"PRODUCENT", F::Text},
                                                                        {"OPIS", F::Memo},
                                                                        {"ZDJECIE", F::Picture}};
    // Builds an element table whose link and producer columns differ by material. The names
    // matter, as the fills and filters address columns by text: underfloor elements use
    // PRODUCENT_NAZWA, automation uses PRODUCENT.
    auto elementWith = [this](const char *name, const char *parent, const char *producer, bool caption) {
        TReportMemTable *table = NewTable(this, name,
                                          {{"ID", F::Int32},
                                           {parent, F::Int32},
                                           {"SYMBOL", F::Text},
                                           {producer, F::Text},
                                           {"OPIS", F::Memo},
                                           {"ZDJECIE", F::Picture}});
        if (caption)
            table->AddField(QStringLiteral("TYP_CAPTION"), F::Text);
        return table;
    };
    // Fittings and valves have one level more than the other materials: group, pipe, element,
    // size. These are the columns of the pipe level.
    const TColumns pipes = {
        {"ID", F::Int32}, {"ID_GRUPA_POMIESZCZEN", F::Int32}, {"RURA_NAZWA", F::Text}, {"RURA_OPIS", F::Text}};

    mdRury_Elementy = NewTable(this, "mdRury_Elementy", element);
    mdRury_RozmiaryElementow =
        NewSizeTable(this, "mdRury_RozmiaryElementow", "ID_RURY_ELEMENTY", {{"ROZMIAR", F::Text}, {"JEDNOSTKA", F::Text}});
    mdKsztaltki_Rury = NewTable(this, "mdKsztaltki_Rury", pipes);
    mdKsztaltki_Elementy = elementWith("mdKsztaltki_Elementy", "ID_KSZTALTKI_RURY", "PRODUCENT_NAZWA", true);
    mdKsztaltki_RozmiaryElementow =
        NewSizeTable(this, "mdKsztaltki_RozmiaryElementow", "ID_KSZTALTKI_ELEMENTY", {{"ROZMIAR", F::Text}});
    mdGrzejniki_Elementy = NewTable(this, "mdGrzejniki_Elementy", element);
    mdGrzejniki_RozmiaryElementow = NewSizeTable(this, "mdGrzejniki_RozmiaryElementow", "ID_GRZEJNIKI_ELEMENTY",
                                                 {{"LICZBA_ELEMENTOW", F::Int32},
                                                  {"DLUGOSC", F::Real},
                                                  {"SREDNICA", F::Real},
                                                  {"SPOSOB_PODLACZENIA_SYMBOL", F::Text},
                                                  {"SPOSOB_PODLACZENIA_OBRAZEK", F::Picture},
                                                  {"JEDNOSTKA_DLUGOSC", F::Text},
                                                  {"JEDNOSTKA_SREDNICA", F::Text}});
    mdArmatura_Rury = NewTable(this, "mdArmatura_Rury", pipes);
    mdArmatura_Elementy = elementWith("mdArmatura_Elementy", "ID_ARMATURA_RURY", "PRODUCENT_NAZWA", true);
    mdArmatura_RozmiaryElementow =
        NewSizeTable(this, "mdArmatura_RozmiaryElementow", "ID_ARMATURA_ELEMENTY", {{"ROZMIAR", F::Text}});
    mdAutomatyka_Elementy = elementWith("mdAutomatyka_Elementy", "ID_GRUPA_POMIESZCZEN", "PRODUCENT", true);
    mdAutomatyka_RozmiaryElementow =
        NewSizeTable(this, "mdAutomatyka_RozmiaryElementow", "ID_AUTOMATYKA_ELEMENTY", {{"ROZMIAR", F::Text}});
    mdElementyUF_Elementy = elementWith("mdElementyUF_Elementy", "ID_GRUPA_POMIESZCZEN", "PRODUCENT_NAZWA", true);
    // Underfloor sizes have a column set of their own instead of SizeColumns. TYP_URZADZENIA is a
    // number here and the caption stands in TYP_URZADZENIA_NAZWA, whereas in the other size tables
    // TYP_URZADZENIA is text.
    mdElementyUF_RozmiaryElementow = NewTable(this, "mdElementyUF_RozmiaryElementow",
                                              {{"ID_ELEMENTYUF_ELEMENTY", F::Int32},
                                               {"ELEMENT_SYMBOL", F::Text},
                                               {"COUNT_REQUIRED", F::Real},
                                               {"ITEM_UNIT", F::Text},
                                               {"COUNT_CALCULATED", F::Real},
                                               {"PACKAGES_CALCULATED", F::Real},
                                               {"PACKAGE_PRICE", F::Real},
                                               {"TOTAL_PRICE", F::Real},
                                               {"NR_KATALOGOWY", F::Text},
                                               {"TYP_URZADZENIA", F::Int32},
                                               {"TYP_URZADZENIA_NAZWA", F::Text},
                                               {"ROZMIAR", F::Text},
                                               {"PACKAGE_UNIT", F::Text},
                                               {"TOTAL_CENA_POJEDYNCZNE_SZT", F::Real},
                                               {"ILOSC_W_OPAKOWANIU", F::Real},
                                               {"GRUPA_ASORTYMENTOWA", F::Text},
                                               {"WALUTA", F::Text}});
    // The tables that are emptied, filtered and published together, parents before their children.
    // A new table has to be added here as well as in SetUpFilters, or it keeps old rows and never
    // reaches the report.
    FTables = {mdGrupaPomieszczen,
               mdRury_Elementy,
               mdRury_RozmiaryElementow,
               mdKsztaltki_Rury,
               mdKsztaltki_Elementy,
               mdKsztaltki_RozmiaryElementow,
               mdGrzejniki_Elementy,
               mdGrzejniki_RozmiaryElementow,
               mdArmatura_Rury,
               mdArmatura_Elementy,
               mdArmatura_RozmiaryElementow,
               mdAutomatyka_Elementy,
               mdAutomatyka_RozmiaryElementow,
               mdElementyUF_Elementy,
               mdElementyUF_RozmiaryElementow};
    // Comes last because the filters and connections take the table pointers set above.
    SetUpFilters();
}

TDM_PrnMaterials::~TDM_PrnMaterials() = default;

QList<TReportMemTable *> TDM_PrnMaterials::Tables() const { return FTables; }

// Forgets the group IDs along with the rows. Until FillRoomGroups runs again, RoomGroupRowId
// answers -1 and the fills skip the room groups with a warning.
void TDM_PrnMaterials::CloseTables()
{
    FGroupIds.clear();
    for (TReportMemTable *table : std::as_const(FTables))
        table->EmptyTable();
}

// Empties the tables but, unlike CloseTables, keeps the group IDs.
void TDM_PrnMaterials::OpenTables()
{
    for (TReportMemTable *table : std::as_const(FTables))
        table->EmptyTable();
}

// Covers the option tree as well as the report tables; EnableTableControls goes through the same
// set, so the two calls belong in pairs.
void TDM_PrnMaterials::DisableTableControls()
{
    mdParamsTree->DisableControls();
    for (TReportMemTable *table : std::as_const(FTables))
        table->DisableControls();
}

void TDM_PrnMaterials::EnableTableControls()
{
    mdParamsTree->EnableControls();
    for (TReportMemTable *table : std::as_const(FTables))
        table->EnableControls();
}

// One table can answer for all of them, since the two methods above switch them together.
bool TDM_PrnMaterials::TablesControlsDisabled() const { return mdGrupaPomieszczen->ControlsDisabled(); }

void TDM_PrnMaterials::SetTablesUnfiltered()
{
    // Cleared before the tables change, so that row changes set off by the loop make
    // ParentScrolled return at once.
    FFilterOn = false;
    for (TReportMemTable *table : std::as_const(FTables))
        table->SetFiltered(false);
}

void TDM_PrnMaterials::SetTablesFiltered()
{
    // Set before the filters go on, so that ParentScrolled already follows the row changes they
    // cause.
    FFilterOn = true;
    for (TReportMemTable *table : std::as_const(FTables)) {
        // Picks the sort column by what the table has: size tables sort by catalogue number, pipe
        // tables by pipe name, element tables by symbol. The group table has none of the three and
        // keeps the order of filling, with the building first.
        const char *column = table->HasField(QStringLiteral("NR_KATALOGOWY")) ? "NR_KATALOGOWY"
                             : table->HasField(QStringLiteral("RURA_NAZWA"))  ? "RURA_NAZWA"
                             : table->HasField(QStringLiteral("SYMBOL"))      ? "SYMBOL"
                                                                              : nullptr;
        if (column)
            table->SortBy(QString::fromLatin1(column));
    }
    // A second loop, so that all tables are sorted before the first filter is switched on.
    for (TReportMemTable *table : std::as_const(FTables))
        table->SetFiltered(true);
}

// Writes the building and each room group into the group table and the option tree, and notes the
// group IDs for the later fills. Only the tree is emptied here; the group table is appended to, so
// it must be empty beforehand or its rows would double. A missing project, building or designer
// module leaves its columns blank.
void TDM_PrnMaterials::FillRoomGroups()
{
    mdParamsTree->EmptyTable();
    const TDM_CustomDatProject *project = DM_DatProject();
    const TDM_CustomDatBuilding *building = DM_DatBuilding();
    const TDM_CustomDatDesigner *designer = DM_DatDesigner();
    const QString projectName = project ? FieldText(project->PF_ProjectName1) : QString();
    const QString city = building ? FieldText(building->PF_City) : QString();
    const QString address = building ? FieldText(building->PF_Address) : QString();
    const QString designerName = designer ? FieldText(designer->PF_Designer) : QString();
    auto addRow = [&](qint32 id, const QString &name, bool visible) {
        // The number in the text is the row's ID, and the same text goes into both tables, so a
        // tree entry can be matched to its group. Group 1 gets "FIND_TEXT1", which
        // TPreparedPages::FindText keeps apart from "FIND_TEXT12".
        const QString findText = QStringLiteral("FIND_TEXT") + QString::number(id);
        mdGrupaPomieszczen->Append();
        mdGrupaPomieszczen->SetValue(QStringLiteral("ID"), QString::number(id));
        mdGrupaPomieszczen->SetValue(QStringLiteral("PROJEKT_NAZWA"), projectName);
        mdGrupaPomieszczen->SetValue(QStringLiteral("MIEJSCOWOSC"), city);
        mdGrupaPomieszczen->SetValue(QStringLiteral("ADRES"), address);
        mdGrupaPomieszczen->SetValue(QStringLiteral("PROJEKTANT"), designerName);
        mdGrupaPomieszczen->SetValue(QStringLiteral("GRUPA_NAZWA"), name);
        mdGrupaPomieszczen->SetValue(QStringLiteral("GRUPA_FIND_TEXT"), findText);
        mdGrupaPomieszczen->SetValue(QStringLiteral("WIDOCZNY"), visible);
        mdGrupaPomieszczen->Post();
        mdParamsTree->Append();
        mdParamsTree->SetValue(QStringLiteral("ID"), id);
        // The building is the root and has no parent; every group hangs below it.
        if (id != 0)
            mdParamsTree->SetValue(QStringLiteral("ID_PARENT"), 0);
        mdParamsTree->SetValue(QStringLiteral("PARAM_ID"), id);
        mdParamsTree->SetValue(QStringLiteral("NAME"), name);
        mdParamsTree->SetValue(QStringLiteral("VALUE"), visible);
        mdParamsTree->SetValue(QStringLiteral("FIND_TEXT"), findText);
        mdParamsTree->Post();
        // When two groups share a name the first keeps it: groups 1 and 2 both called "A" leave
        // "A" at 1, and later results for "A" all go to row 1. The building's name is not entered,
        // so a group with the same name is still found.
        if (id != 0 && !FGroupIds.contains(name))
            FGroupIds.insert(name, id);
    };
    // Written before the rooms module is checked, so the building has its row in a project without
    // rooms too. It starts visible, the groups hidden.
    addRow(0, LoadNumberedText(KBuildingGroupText), true);
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    if (!rooms)
        return;
    qint32 n = 0;
    // The number rises only for groups that exist, so the IDs have no gaps: a list of A, null, B
    // gives 1 and 2.
    for (const TDatRoomGroup *group : rooms->RoomGroupList())
        if (group)
            addRow(++n, group->GetSymbol(), false);
}

// Gives -1 for an unknown symbol and never 0, as the building is not in the map. Callers test for
// a negative value.
qint32 TDM_PrnMaterials::RoomGroupRowId(const QString &symbol) const { return FGroupIds.value(symbol, -1); }

// ---------------------------------------------------------------- filters and master-detail

void TDM_PrnMaterials::ParentScrolled(TReportMemTable *parent, qint32 &current, const QList<TReportMemTable *> &children)
{
    // While the filters are off, as during filling, the children show all rows and need no update.
    if (!FFilterOn)
        return;
    // A negative RecNo means the parent has no current row, for instance when its own filter hides
    // everything.
    const QVariant id = parent->RecNo() >= 0 ? parent->Value(QStringLiteral("ID")) : QVariant();
    // Without a current parent row the children show nothing.
    current = id.isNull() ? -1 : id.toInt();
    // The children's filters read current, so it has to be set before they refresh. A child whose
    // row changes signals that in turn, which takes the change down to the sizes.
    for (TReportMemTable *child : children)
        child->Refresh();
}

// Installs the filters and connections once; SetTablesFiltered and SetTablesUnfiltered only switch
// them on and off. Later changes need no new filter, as the functions read SelectedGroups and the
// current IDs each time they run.
void TDM_PrnMaterials::SetUpFilters()
{
    // An empty selection means all groups, not none. The set is compared with the ID as text, so
    // the building is selected by "0".
    mdGrupaPomieszczen->SetFilter([this](const TReportMemTable &t) {
        return SelectedGroups.isEmpty() || SelectedGroups.contains(t.Value(QStringLiteral("ID")).toString());
    });
    // Joins a parent to its children: each child shows rows whose link column equals current, and
    // a change of the parent's row updates current and refreshes them. The functions keep a
    // reference to current, so it must be a field of this module and not a local variable.
    auto link = [this](TReportMemTable *parent, qint32 &current, const QList<std::pair<TReportMemTable *, const char *>> &children) {
        QList<TReportMemTable *> tables;
        for (const auto &[child, field] : children) {
            const QString name = QString::fromLatin1(field);
            child->SetFilter([&current, name](const TReportMemTable &t) {
                // A row without a link value is hidden under every parent. The test is needed
                // because a null converts to 0, which would place the row under the building.
                const QVariant v = t.Value(name);
                return !v.isNull() && v.toInt() == current;
            });
            tables << child;
        }
        connect(parent, &TReportMemTable::CurrentRowChanged, this,
                [this, parent, &current, tables] { ParentScrolled(parent, current, tables); });
    };
    const char *group = "ID_GRUPA_POMIESZCZEN";
    // The six tables directly below the group. Moving from the building to group 2 sets FCurGroup
    // to 2, and each of them then shows its rows with ID_GRUPA_POMIESZCZEN = 2.
    link(mdGrupaPomieszczen, FCurGroup,
         {{mdRury_Elementy, group},
          {mdKsztaltki_Rury, group},
          {mdGrzejniki_Elementy, group},
          {mdArmatura_Rury, group},
          {mdAutomatyka_Elementy, group},
          {mdElementyUF_Elementy, group}});
    link(mdRury_Elementy, FCurPipeElement, {{mdRury_RozmiaryElementow, "ID_RURY_ELEMENTY"}});
    // For fittings the change goes on from pipe to element to size; each level has a current ID of
    // its own, so that two chains do not disturb each other.
    link(mdKsztaltki_Rury, FCurFittingPipe, {{mdKsztaltki_Elementy, "ID_KSZTALTKI_RURY"}});
    link(mdKsztaltki_Elementy, FCurFittingElement, {{mdKsztaltki_RozmiaryElementow, "ID_KSZTALTKI_ELEMENTY"}});
    link(mdGrzejniki_Elementy, FCurRadiatorElement, {{mdGrzejniki_RozmiaryElementow, "ID_GRZEJNIKI_ELEMENTY"}});
    link(mdArmatura_Rury, FCurValvePipe, {{mdArmatura_Elementy, "ID_ARMATURA_RURY"}});
    link(mdArmatura_Elementy, FCurValveElement, {{mdArmatura_RozmiaryElementow, "ID_ARMATURA_ELEMENTY"}});
    link(mdAutomatyka_Elementy, FCurAutomationElement, {{mdAutomatyka_RozmiaryElementow, "ID_AUTOMATYKA_ELEMENTY"}});
    link(mdElementyUF_Elementy, FCurUFElement, {{mdElementyUF_RozmiaryElementow, "ID_ELEMENTYUF_ELEMENTY"}});
}

// Reads the project directly, so it works before FillRoomGroups and does not depend on the current
// row.
QString TDM_PrnMaterials::ProjectName()
{
    const TDM_CustomDatProject *project = DM_DatProject();
    return project ? FieldText(project->PF_ProjectName1) : QString();
}

bool TDM_PrnMaterials::SelectBuilding()
{
    // If the filters are already on, sorting again is not needed; refreshing the group table is
    // enough to apply a changed SelectedGroups.
    if (!FFilterOn)
        SetTablesFiltered();
    else
        mdGrupaPomieszczen->Refresh();
    // Moving to the building's row makes the tables below follow through their links. The row is
    // missing if the selection leaves out "0" or the groups were never filled.
    const bool found = mdGrupaPomieszczen->Locate(QStringLiteral("ID"), {QStringLiteral("0")});
    // FCurGroup is then taken from the row the table does stand on, or becomes -1 without one. The
    // empty list means that no child is refreshed by this call.
    if (!found)
        ParentScrolled(mdGrupaPomieszczen, FCurGroup, {});
    return found;
}

// The template finds its data by these names, for example "Rury_Elementy", so renaming a table
// here means changing the template too. The option tree is not published.
void TDM_PrnMaterials::PublishDataSets(TReport &report) const
{
    // The data-set name is the table's name without "md".
    for (TReportMemTable *table : QList<TReportMemTable *>{mdParametry} + FTables)
        report.AddDataSet(table, table->objectName().mid(2));
}

bool TDM_PrnMaterials::LoadTemplate(TReport &report, bool simple)
{
    const QString name = simple ? QStringLiteral("Rep_Materials_Simple") : QStringLiteral("Rep_Materials");
    // Checked first so that a missing template gets a message of its own; a file that exists but
    // fails to load returns false without a message from here. The extension is added only for
    // this test, as LoadFromFile gets the bare name.
    if (!QFileInfo::exists(QDir(ReportsFolder()).filePath(name + QStringLiteral(".json")))) {
        WarningBoxText(LoadNumberedText(KNoTemplateText) + QLatin1Char('!'));
        return false;
    }
    if (!report.LoadFromFile(name))
        return false;
    PublishDataSets(report);
    // The parameter table needs one row for the report to read UKRYJ_CENY from. A row that is
    // already there is kept with its value, so loading a second template does not reset it.
    if (mdParametry->RecordCount() == 0) {
        mdParametry->Append();
        mdParametry->Post();
    }
    // Starts the report at the first group; through the links the tables below move along while
    // the filters are on.
    mdGrupaPomieszczen->First();
    return true;
}

// ---------------------------------------------------------------- underfloor and control elements

namespace {
// Undefined and unlimited values are special numbers that must not be printed as amounts, so they
// become 0 before rounding to two decimals.
double R2(double x) { return RoundToDecimals(2, IsUndefinedReal(x) || x == UnlimitedReal ? 0.0 : x); }

// An undefined unit gives empty text and the hook is not asked. For other units the hook is called
// without a test, so it must be set by then.
QString UnitText(qint32 unit) { return IsUndefinedInt(unit) ? QString() : TLinesItem::UnitTextHook()(unit); }

// A code without a currency text counts as PLN, so the currency column is never blank.
QString Currency(qint32 code)
{
    const QString text = CurrencyText(code);
    return text.isEmpty() ? QStringLiteral("PLN") : text;
}

// Empty text stands for "no caption" and lets the callers below choose a fallback.
QString LookUpCaption(TLookUp *lookUp, qint32 id)
{
    return lookUp && !IsUndefinedInt(id) ? TCustomLookUp::LookUpCaptionOfId(id, lookUp) : QString();
}

// Universal elements have a type list of their own and are looked up there, without a fallback.
// The others use the general list, and the built-in caption steps in when the catalogue module is
// absent or has no caption for the type.
QString UFTypeCaption(const TCustomCatElementMatItem &element)
{
    const TDM_CatUFSystemElements *module = DM_CatUFSystemElements();
    if (const auto *universal = dynamic_cast<const TCatUniwersalnyItem *>(&element))
        return module ? LookUpCaption(module->LUp_UniwersalnyTypy, universal->GetUniwersalnyTyp()) : QString();
    const QString caption = module ? LookUpCaption(module->LUp_Types, element.GetTyp()) : QString();
    return caption.isEmpty() ? UFElementTypeCaption(element.GetTyp()) : caption;
}

// Works like UFTypeCaption, with the automation catalogue, and also accepts a null element, since
// a selection row need not have one.
QString AutomationTypeCaption(const TLinesItem *element)
{
    if (!element)
        return {};
    const TDM_CatAutomationSystemsElements *module = DM_CatAutomationSystemsElements();
    if (const auto *universal = dynamic_cast<const TUniwersalnyItem *>(element))
        return module ? LookUpCaption(module->LUp_UniwersalnyTypy, universal->GetUniwersalnyTyp()) : QString();
    const QString caption = module ? LookUpCaption(module->LUp_Types, element->GetTyp()) : QString();
    return caption.isEmpty() ? AutomationElementTypeCaption(element->GetTyp()) : caption;
}

// Without a picture the column stays null instead of holding an empty image.
void SetPicture(TReportMemTable &table, const QImage &picture)
{
    if (!picture.isNull())
        table.SetValue(QStringLiteral("ZDJECIE"), picture);
}
} // namespace

// Writes the building's summary rows under group 0, then each group's rows under its own ID. The
// result is changed on the way: null and empty summary rows are erased from it, so the caller sees
// a shorter list afterwards.
void TDM_PrnMaterials::FillUnderfloorElementTables(TZRGAllGroupsResult &result)
{
    auto &summary = result.SummaryRows;
    summary.erase(std::remove_if(summary.begin(), summary.end(), [](const auto &row) { return !row || row->IsEmpty(); }),
                  summary.end());
    TReportMemTable &elements = *mdElementyUF_Elementy;
    TReportMemTable &sizes = *mdElementyUF_RozmiaryElementow;
    // Runs on through the summary and all groups, so an ID belongs to one element row and the size
    // rows cannot link to another group's element.
    qint32 counter = 1;
    auto write = [&](const std::vector<std::unique_ptr<TElementMatSetResultItem>> &rows, qint32 groupId) {
        // Going through the types in order groups the rows by type and keeps their given order
        // within one: types 3, 1, 3 are written as 1, 3, 3. A row whose type lies outside 1 to 29
        // is not written.
        for (qint32 typ = 1; typ <= 29; ++typ)
            for (const auto &row : rows) {
                TCustomCatElementMatItem *element = row && row->Link ? row->Link->SizeElement() : nullptr;
                if (!element || element->GetTyp() != typ)
                    continue;
                // The link may itself be one size of an element. Description, size and unit then
                // come from that size, otherwise from the element.
                const auto *sizeRow = dynamic_cast<const TCustomElementMatItemSize *>(row->Link);
                // Rows with the same symbol in the same group share one element row: two sizes of
                // a symbol in group 2 give one element and two sizes. The group is part of the
                // key, so the building has its own row for that symbol. The first result row
                // decides the producer, description and picture.
                if (!elements.Locate(QStringLiteral("SYMBOL;ID_GRUPA_POMIESZCZEN"), {row->ElementSymbol, groupId})) {
                    elements.Append();
                    elements.SetValue(QStringLiteral("ID"), counter++);
                    elements.SetValue(QStringLiteral("ID_GRUPA_POMIESZCZEN"), groupId);
                    elements.SetValue(QStringLiteral("SYMBOL"), row->ElementSymbol);
                    elements.SetValue(QStringLiteral("PRODUCENT_NAZWA"), element->GetProducer());
                    elements.SetValue(QStringLiteral("OPIS"),
                                      sizeRow ? sizeRow->GetDescription() : element->GetDescription());
                    SetPicture(elements, element->GetPictureBMP());
                    elements.Post();
                }
                // Every result row is a size row of its own: rows are unique by their link, while
                // order numbers may repeat or be empty.
                const QString size = sizeRow ? sizeRow->GetSize() : element->GetSize();
                const qint32 unitSize = sizeRow ? sizeRow->GetUnitSize() : element->GetUnitSize();
                sizes.Append();
                // Reads the ID from the element table's current row, which is either the one
                // Locate found or the one just posted. Nothing may move that table in between.
                sizes.SetValue(QStringLiteral("ID_ELEMENTYUF_ELEMENTY"), elements.Value(QStringLiteral("ID")));
                sizes.SetValue(QStringLiteral("ELEMENT_SYMBOL"), row->ElementSymbol);
                sizes.SetValue(QStringLiteral("COUNT_REQUIRED"), R2(row->CountRequired));
                sizes.SetValue(QStringLiteral("ITEM_UNIT"), UnitText(row->ItemUnit));
                sizes.SetValue(QStringLiteral("COUNT_CALCULATED"), R2(row->CountCalculated));
                sizes.SetValue(QStringLiteral("PACKAGES_CALCULATED"), R2(row->PackagesCalculated));
                sizes.SetValue(QStringLiteral("PACKAGE_PRICE"), R2(row->ItemPrice));
                sizes.SetValue(QStringLiteral("TOTAL_PRICE"), R2(row->TotalPrice));
                sizes.SetValue(QStringLiteral("NR_KATALOGOWY"), row->CatNumber);
                sizes.SetValue(QStringLiteral("ROZMIAR"), size + QLatin1Char(' ') + UnitText(unitSize));
                sizes.SetValue(QStringLiteral("PACKAGE_UNIT"), UnitText(row->Link->SizePackageUnit()));
                sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), R2(row->TotalPriceByCountRequired));
                // Only the building's rows carry the type number; in the rows of room groups it
                // stays null.
                if (groupId == 0)
                    sizes.SetValue(QStringLiteral("TYP_URZADZENIA"), typ);
                sizes.SetValue(QStringLiteral("TYP_URZADZENIA_NAZWA"), UFTypeCaption(*element));
                // Not passed through R2, so a package content with more than two decimals is kept
                // exactly.
                const double pieces = row->Link->SizePiecesInPackage();
                sizes.SetValue(QStringLiteral("ILOSC_W_OPAKOWANIU"), IsUndefinedReal(pieces) ? 0.0 : pieces);
                sizes.SetValue(QStringLiteral("GRUPA_ASORTYMENTOWA"), row->GetProductGroup());
                sizes.SetValue(QStringLiteral("WALUTA"), Currency(row->Link->SizePriceCurrency()));
                sizes.Post();
            }
    };
    write(summary, 0);
    for (const auto &group : result.GroupResults) {
        if (!group)
            continue;
        const qint32 groupId = RoomGroupRowId(group->Symbol);
        // A result for a group without a row is reported and left out, and the remaining groups
        // are still written. Its rows still count in the building's summary if the result includes
        // them there.
        if (groupId < 0) {
            WarningBoxFmt(KMissingGroupWarning, {group->Symbol});
            continue;
        }
        write(group->Rows, groupId);
    }
}

// Unlike the underfloor fill this one merges nothing: each selection row gives one element row and
// one size row, joined by the same number.
void TDM_PrnMaterials::FillAutomationTables(const TASEAllGroupsResult &result)
{
    TReportMemTable &elements = *mdAutomatyka_Elementy;
    TReportMemTable &sizes = *mdAutomatyka_RozmiaryElementow;
    qint32 counter = 1;
    // Shared by the summary and all groups, so an element that turns up in several of them is
    // warned about once.
    QSet<const void *> warned;
    auto write = [&](const std::vector<std::unique_ptr<TASESelectionResult>> &rows, qint32 groupId) {
        for (const auto &row : rows) {
            if (!row)
                continue;
            elements.Append();
            elements.SetValue(QStringLiteral("ID"), counter);
            elements.SetValue(QStringLiteral("ID_GRUPA_POMIESZCZEN"), groupId);
            elements.SetValue(QStringLiteral("SYMBOL"), row->DisplaySymbol);
            elements.SetValue(QStringLiteral("PRODUCENT"), row->Producer);
            elements.SetValue(QStringLiteral("OPIS"), row->Description);
            SetPicture(elements, row->Picture);
            elements.Post();

            const double count = row->Count;
            // A missing price counts as 0, so the totals below stay plain numbers.
            const double price = IsUndefinedReal(row->Price) ? 0.0 : row->Price;
            double perPackage = row->PiecesInPackage;
            // The negated test catches zero, negative values and NaN; the second part catches the
            // special value for undefined.
            if (!(perPackage > 0) || IsUndefinedReal(perPackage)) {
                // A package without positive contents would never hold the count.
                const void *key = row->Element ? static_cast<const void *>(row->Element) : row.get();
                if (!warned.contains(key)) {
                    warned.insert(key);
                    WarningBoxFmt(KAutomationPackageWarning, {row->DisplaySymbol, row->CatSymbol});
                }
                // The row is still written, counted as if a package held one piece.
                perPackage = 1;
            }
            // A count of zero or less needs no package, and PackageCount is not called for it.
            const double packages = count > 0 ? PackageCount(count, perPackage, 0) : 0;
            sizes.Append();
            sizes.SetValue(QStringLiteral("ID_AUTOMATYKA_ELEMENTY"), counter);
            sizes.SetValue(QStringLiteral("NR_KATALOGOWY"), row->CatSymbol);
            sizes.SetValue(QStringLiteral("ILOSC_OBLICZONA"), count);
            sizes.SetValue(QStringLiteral("CENA_ZA_JEDNOSTKE"), price);
            sizes.SetValue(QStringLiteral("ROZMIAR"), row->Size);
            sizes.SetValue(QStringLiteral("ILOSC_W_OPAKOWANIU"), perPackage);
            sizes.SetValue(QStringLiteral("ILOSC_OPAKOWAN"), packages);
            // The number of pieces that the whole packages hold: 3 packages of 4 give 12, even if
            // fewer were counted.
            sizes.SetValue(QStringLiteral("ILOSC_NA_PODST_OPK"), packages * perPackage);
            sizes.SetValue(QStringLiteral("TOTAL_CENA_POJEDYNCZNE_SZT"), count * price);
            sizes.SetValue(QStringLiteral("CENA_RAZEM"), count * price);
            // Without an element the type caption and the product group are both left empty, while
            // the other columns come from the row itself.
            sizes.SetValue(QStringLiteral("TYP_URZADZENIA"), AutomationTypeCaption(row->Element));
            sizes.SetValue(QStringLiteral("GRUPA_ASORTYMENTOWA"), row->Element ? row->Element->GetProductGroup() : QString());
            sizes.SetValue(QStringLiteral("WALUTA"), Currency(row->PriceCurrency));
            sizes.Post();
            // Raised only after both rows are written, because the size row links to its element
            // by the same value.
            ++counter;
        }
    };
    write(result.SummaryRows, 0);
    for (const auto &group : result.GroupResults) {
        if (!group)
            continue;
        // Groups are matched by symbol as in the underfloor fill, so FillRoomGroups must have
        // registered them; an unknown one is reported and skipped.
        const qint32 groupId = RoomGroupRowId(group->SymbolGrupy);
        if (groupId < 0) {
            WarningBoxFmt(KMissingGroupWarning, {group->SymbolGrupy});
            continue;
        }
        write(group->Rows, groupId);
    }
}
