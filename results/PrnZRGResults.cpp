/*
 * Turns a calculated project into the memory tables a print template reads: a row for the
 * building, then rows per storey, room group, room, radiator, floor coil, floor construction and
 * material size. FillResultsPrintout drives this: it empties the tables, loads the template, hands
 * the tables to the report and walks the rooms catalogue once, choosing the target table by the
 * item's dynamic type. Beside it stands the option tree in mdParamsTree, whose ticks
 * OptionValueChanged keeps consistent between parents and children. MapOptions copies those ticks
 * to the boolean row of mdParametry; the fill registers that table but does not write it, so the
 * flags have to be mapped separately.
 */
#include "results/PrnZRGResults.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatPipesModule.h"
#include "project/building/BuildingParts.h"
#include "project/building/CustomDatBuilding.h"
#include "project/building/DatBuilding.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"
#include "project/document/DMDat.h"
#include "project/document/ProjectPartPlaces.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "results/ItemViewFormat.h"
#include "lib/collections/Compare.h"
#include "results/MatItems.h"
#include "results/MatRows.h"
#include "results/MatSetRows.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSet.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/coils/DatUFRadiatorsCommon.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QScopeGuard>
#include <map>

namespace {
// A QPointer turns null by itself when the module is destroyed, so the accessor below cannot hand
// out a dangling module.
QPointer<TDM_PrnZRGResults> GModule;

using F = TMemFieldType;

using TFields = std::initializer_list<std::pair<const char *, F>>;

// May be called several times on one table. The constructor uses this to put the shared result
// columns between two groups of a level's own columns.
void AddFields(TReportMemTable *table, TFields fields)
{
    for (const auto &[field, type] : fields)
        table->AddField(QString::fromLatin1(field), type);
}

// Creates a table for the given owner and adds its columns in list order. Only dataSet reaches the
// table; it is the name the report template has to use.
TReportMemTable *NewTable(QObject *owner, const char *name, const QString &dataSet, TFields fields)
{
    // The data-set name is the table's name.
    Q_UNUSED(name);
    // The owner goes to the table's constructor; the module's destructor does not delete the
    // tables itself.
    auto *table = new TReportMemTable(dataSet, owner);
    AddFields(table, fields);
    return table;
}

// The columns of the five results every level of the building tree shows (SetResults).
void AddResultFields(TReportMemTable *table)
{
    // These five names must stay equal to the ones SetResults writes, because both sides address
    // the columns by text.
    AddFields(table, {{"PF_R_A", F::Real}, {"PF_R_V", F::Real}, {"PF_R_QHLc", F::Real}, {"PF_R_QA", F::Real},
                      {"PF_R_QV", F::Real}});
}

// The rows of the option tree: ID, parent (0 none), text number, find text.
struct TOptionRow {
    // Id serves as the tree's ID and also as its PARAM_ID, so it must be a key of ParamFlags for
    // the option to reach "Parametry".
    qint32 Id, Parent;
    // Resolved to a caption when the tree is built, not when this table is initialised.
    qint64 Text;
    const char *FindText;
};
// The order here is the row order of the tree, not the id order: 25 follows 4 and 23 follows 10.
// Each parent is itself a root row, so the tree has two levels. OptionValueChanged relies on that,
// since it passes a value on by one level and no further; a third level would need more than a new
// entry here.
constexpr TOptionRow KOptionRows[] = {
    {1, 0, 69485, "PP_BUDYNEK"},
    {2, 1, 69486, "PP_BUDYNEK_PODSTAWOWE_INFORMACJE"},
    {3, 1, 69487, "PP_BUDYNEK_PARAMETRY_PRACY_ISNTALACJI"},
    {4, 1, 69488, "PP_BUDYNEK_GEOMETRIA_MOC"},
    {25, 1, 69508, "PP_BUDYNEK_SYSTEM_PODLACZENIA"},
    {5, 0, 69489, "PP_KONDYGNACJA"},
    {6, 5, 69490, "PP_KONDYGNACJA_GEOMETRIA_MOC"},
    {7, 0, 69491, "PP_GRUPA"},
    {8, 7, 69492, "PP_GRUPA_GEOMETRIA_MOC"},
    {9, 7, 69493, "PP_GRUPA_ROZDIELACZ_GRZEJNIKOWY"},
    {10, 7, 69494, "PP_GRUPA_ROZDZIELACZ_OGRZEWANIA_PODLOGOWEGO"},
    {23, 7, 69506, "PP_AUTOAMTYKA"},
    {11, 0, 69495, "PP_POMIESZCZENIA_MIESZKANIE"},
    {12, 11, 69496, "PP_POMIESZCZENIA_MIESZKANIE_GEOMETRIA_MOC"},
    {13, 11, 69497, "PP_POMIESZCZENIA_MIESZKANIE_GRZEJNIKI_KONWEKCYJNE"},
    {14, 11, 69498, "PP_POMIESZCZENIA_MIESZKANIE_OGRZEWANIE_PODLOGOWE"},
    {15, 0, 69499, "PP_KONSTRUKCJA_GRZEJNIKOW_PODLOGOWYCH"},
    {16, 15, 69500, "PP_PRZEWODY_MOCOWANIE"},
    {17, 15, 69501, "PP_ELEMENTY_KONSTRUKCJI"},
    {18, 0, 69502, "PP_ZESTAWIENIE_POMIESZCZEN"},
    {20, 0, 69503, "PP_LEGENDA"},
    {21, 20, 69504, "PP_LEGENDA_GRZEJNIKI_KONWEKCYJNE"},
    {22, 20, 69505, "PP_LEGENDA_OGRZEWANIE_PODLOGOWE"},
    {24, 20, 69507, "PP_LEGENDA_ZESTAWIENIE_POMIESZCZEN"},
};

// The section flags of "Parametry" by PARAM_ID; the first three have no row in the tree.
const std::map<qint32, const char *> &ParamFlags()
{
    // Built on first use and then shared. The map iterates by ascending key, so the constructor
    // creates the columns from 1 to 25 and then 111 to 113, whatever the order of this list.
    static const std::map<qint32, const char *> flags = {
        {111, "NAGLOWEK"},
        {112, "POMIESZCZENIA"},
        {113, "MATERIALY"},
        {1, "BUDYNEK"},
        {2, "BUDYNEK_PODSTAWOWE_INFORMACJE"},
        {3, "BUDYNEK_PARAMETRY_PRACY_ISNTALACJI"},
        {4, "BUDYNEK_GEOMETRIA_MOC"},
        {25, "BUDYNEK_SYSTEM_PODLACZENIA"},
        {5, "KONDYGNACJA"},
        {6, "KONDYGNACJA_GEOMETRIA_MOC"},
        {7, "GRUPA"},
        {8, "GRUPA_GEOMETRIA_MOC"},
        {9, "GRUPA_ROZDIELACZ_GRZEJNIKOWY"},
        {10, "GRUPA_ROZDZIELACZ_OGRZEWANIA_PODLOGOWEGO"},
        {23, "AUTOAMTYKA"},
        {11, "POMIESZCZENIA_MIESZKANIE"},
        {12, "POMIESZCZENIA_MIESZKANIE_GEOMETRIA_MOC"},
        {13, "POMIESZCZENIA_MIESZKANIE_GRZEJNIKI_KONWEKCYJNE"},
        {14, "POMIESZCZENIA_MIESZKANIE_OGRZEWANIE_PODLOGOWE"},
        {15, "KONSTRUKCJA_GRZEJNIKOW_PODLOGOWYCH"},
        {16, "PRZEWODY_MOCOWANIE"},
        {17, "ELEMENTY_KONSTRUKCJI"},
        {18, "ZESTAWIENIE_POMIESZCZEN"},
        {19, "ZESTAWIENIE_ROZDZIELACZY"},
        {20, "LEGENDA"},
        {21, "LEGENDA_GRZEJNIKI_KONWEKCYJNE"},
        {22, "LEGENDA_OGRZEWANIE_PODLOGOWE"},
        {24, "LEGENDA_ZESTAWIENIE_POMIESZCZEN"},
    };
    return flags;
}

// Keeps the table's current row and holds its bound controls while the rows are walked.
class TKeepRow {
public:
    // The table is held by reference and must outlive the guard. The row is remembered as a
    // number, so rows must not be added or removed while the guard lives.
    explicit TKeepRow(TReportMemTable &table) : FTable(table), FRow(table.RecNo()) { table.DisableControls(); }
    ~TKeepRow()
    {
        // The row is restored before the controls are released, so bound controls do not show the
        // last row of the walk.
        FTable.SetRecNo(FRow);
        FTable.EnableControls();
    }
    // A copy would restore the row and release the controls a second time, unbalancing the single
    // DisableControls of the constructor.
    TKeepRow(const TKeepRow &) = delete;
    TKeepRow &operator=(const TKeepRow &) = delete;

private:
    TReportMemTable &FTable;
    int FRow;
};

// The tick column of the option tree, shared by the methods that build, change and read the
// options.
const QString KValue = QStringLiteral("VALUE");

// Writes to the table's current row and posts at once. The caller must have placed the cursor on a
// row first.
void SetRowValue(TReportMemTable &table, bool value)
{
    table.Edit();
    table.SetValue(KValue, value);
    table.Post();
}

// The caption of an entry, or nothing when the look-up has no entry of the id.
QVariant CaptionOf(const TCustomLookUp *lookUp, qint32 id)
{
    // Three cases give an invalid variant: no look-up, an undefined id, and an id the look-up does
    // not know. SetVariant skips such a value, so the column stays unset rather than showing a
    // wrong caption.
    if (!lookUp || IsUndefinedInt(id) || !lookUp->FindItemById(id))
        return {};
    return TCustomLookUp::LookUpCaptionOfId(id, lookUp);
}

// An undefined result is not written at all. The cell stays as Append left it, so the template can
// tell "no result" from a real 0.
void SetDefined(TReportMemTable *table, const char *field, double value)
{
    if (!IsUndefinedReal(value))
        table->SetValue(QString::fromLatin1(field), value);
}

// Text of blanks only counts as empty, but text that is written keeps its leading and trailing
// blanks, as only the test is trimmed.
void SetNonBlank(TReportMemTable *table, const char *field, const QString &text)
{
    if (!text.trimmed().isEmpty())
        table->SetValue(QString::fromLatin1(field), text);
}

// The counterpart of CaptionOf: a caption that was not found leaves the column untouched.
void SetVariant(TReportMemTable *table, const char *field, const QVariant &value)
{
    if (value.isValid())
        table->SetValue(QString::fromLatin1(field), value);
}

// Without an item both columns stay unset, so callers can pass the result of a getter straight on
// without testing it.
void SetItemTexts(TReportMemTable *table, const char *symbol, const char *description, const TCatItem *item)
{
    if (!item)
        return;
    SetNonBlank(table, symbol, item->GetDisplaySymbol());
    SetNonBlank(table, description, item->GetDescription());
}

// The five results every level of the building tree shows.
void SetResults(TReportMemTable *table, const TDatCustomBuildingPart &part)
{
    // Works for the building, a storey and a room group alike through their common base. The row
    // must be open, between Append and Post.
    SetDefined(table, "PF_R_A", part.GetR_A());
    SetDefined(table, "PF_R_V", part.GetR_V());
    SetDefined(table, "PF_R_QHLc", part.GetR_QHLc());
    SetDefined(table, "PF_R_QA", part.GetR_QA());
    SetDefined(table, "PF_R_QV", part.GetR_QV());
}

// Lets the callers read a project field that may be absent; they get an empty text then.
QString FieldText(TDataStringField *field) { return field ? field->GetAsString() : QString(); }

qint32 DefaultPipelinesSystem()
{
    const TDM_DatRadiatorsCommon *defaults = DM_DatRadiatorsCommon();
    // UndefInt stands for a missing module or field, so the caller's comparison with 1 fails and
    // no manifold data is printed for radiators.
    return defaults && defaults->PF_DefPipelinesSystem ? defaults->PF_DefPipelinesSystem->GetAsInteger() : UndefInt;
}

// A room without a group gets an empty group symbol instead of a missing value.
QString GroupSymbol(const TDatRoomGroup *group) { return group ? group->GetDisplaySymbol() : QString(); }

// A row per linked receiver of the room with a result display symbol: its symbol, the room and the
// room group, and what Fill writes.
template <class TReceiver, class TFill>
void AppendReceiverRows(TReportMemTable *table, const TDatRoomZRG &room, qint32 count,
                        TReceiver *(TDatRoomZRG::*receiver)(qint32) const, TFill fill)
{
    // The accessor comes in as a member pointer, so radiators and coils share this loop. The count
    // must belong to the same accessor, as the index is passed on unchecked.
    for (qint32 i = 0; i < count; ++i) {
        const TReceiver *item = (room.*receiver)(i);
        // A link without a receiver, or a receiver whose result symbol is blank, gives no row.
        // Such coils also do not add their construction to the list, because that happens inside
        // Fill.
        if (!item || item->GetR_DisplaySymbol().trimmed().isEmpty())
            continue;
        table->Append();
        table->SetValue(QStringLiteral("Symbol"), item->GetR_DisplaySymbol());
        table->SetValue(QStringLiteral("Room"), room.GetDisplaySymbol());
        table->SetValue(QStringLiteral("PF_RoomGroup_Symbol"), GroupSymbol(room.GetRoomGroup()));
        // Fill runs while the row is open. It should only set columns of this table; appending or
        // posting there would break up the row.
        fill(*item);
        table->Post();
    }
}

// Case-blind display-symbol order of the constructions, each once.
struct TDisplaySymbolLess {
    // As the key order of a map this also decides equality: "ab1" and "AB1" are one entry, and the
    // one inserted first is kept.
    bool operator()(const QString &a, const QString &b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
} // namespace

// Null before the module is made and after it is gone, so callers have to test the result.
TDM_PrnZRGResults *DM_PrnZRGResults() { return GModule.data(); }

// The order matters: columns first, then the option rows, then the format object that is bound to
// the filled tree. Column names and types are the contract with the template and with the fill
// methods, which address each column by its text.
TDM_PrnZRGResults::TDM_PrnZRGResults(QObject *owner) : TDM_CustomDatItem(owner)
{
    setObjectName(QStringLiteral("DM_PrnZRGResults"));
    // The latest instance becomes the one the accessor returns.
    GModule = this;
    mdNaglowek = NewTable(this, "mdNaglowek", QStringLiteral("Naglowek"), {{"PF_ProjectName", F::Text}});
    mdBudynek = NewTable(this, "mdBudynek", QStringLiteral("Budynek"),
                         {{"PF_ProjectName", F::Text},
                          {"PF_City", F::Text},
                          {"PF_Address", F::Text},
                          {"PF_Designer", F::Text},
                          {"PF_ZRG_Tsr_Trr_Convect", F::Text},
                          {"PF_ZRG_Tsr_Trr_Floor", F::Text}});
    // The shared results sit in the middle of the columns, which is why the table is finished by
    // another AddFields call.
    AddResultFields(mdBudynek);
    AddFields(mdBudynek, {{"PF_LiczbaPomieszczen", F::Int32},
                          {"PipesSystem", F::Text},
                          {"HasMainFold", F::Boolean},
                          {"PipeSystemSymbol", F::Text},
                          {"PipeSystemDescr", F::Text}});
    mdFloor = NewTable(this, "mdFloor", QStringLiteral("Floor"),
                       {{"PF_StoreyTyp", F::Text},
                        {"PF_Description", F::Text},
                        {"PF_Symbol", F::Text}});
    AddResultFields(mdFloor);
    AddFields(mdFloor, {{"PF_LiczbaPomieszczen", F::Int32}});
    mdRoomGroup = NewTable(this, "mdRoomGroup", QStringLiteral("RoomGroup"),
                           {{"HasUFRadiators", F::Boolean},
                            {"PF_UFManifofdDisplaySymbol", F::Text},
                            {"PF_UFManifofdDisplayOpis", F::Text},
                            {"PF_UFManifofdDisplayConectorNumber", F::Int32},
                            {"PF_UFManifofdDisplayCatNumber", F::Text},
                            {"PF_SkrzynkaSymbolUF", F::Text},
                            {"PF_SkrzynkaOpisUF", F::Text},
                            {"PF_AutomatykaName", F::Text},
                            {"PF_AutomatykaDescription", F::Text},
                            {"PF_ListwaSymbol", F::Text},
                            {"PF_ListwaOpis", F::Text},
                            {"PF_ProgramatorSymbol", F::Text},
                            {"PF_ProgramatorOpis", F::Text},
                            {"PF_SilownikSymbol", F::Text},
                            {"PF_SilownikOpis", F::Text},
                            {"HasRadiatotsManifolds", F::Boolean},
                            {"PF_ManifofdDisplaySymbol", F::Text},
                            {"PF_ManifofdDisplayOpis", F::Text},
                            {"PF_ManifofdDisplayConectorNumber", F::Int32},
                            {"PF_ManifofdDisplayCatNumber", F::Text},
                            {"PF_SkrzynkaSymbolConv", F::Text},
                            {"PF_SkrzynkaOpisConv", F::Text},
                            {"PF_Description", F::Text},
                            {"PF_Symbol", F::Text}});
    AddResultFields(mdRoomGroup);
    AddFields(mdRoomGroup, {{"PF_Floor_Symbol", F::Text}, {"PF_LiczbaPomieszczen", F::Int32}});
    mdPomieszczenia = NewTable(this, "mdPomieszczenia", QStringLiteral("Pomieszczenia"),
                               {{"PF_Room", F::Text},
                                {"PF_RoomType", F::Text},
                                {"PF_Description", F::Text},
                                {"PF_A", F::Real},
                                {"PF_Height", F::Real},
                                {"PF_V", F::Real},
                                {"PF_Storey", F::Text},
                                {"PF_ExternalWalls", F::Text},
                                {"PF_Glazing", F::Text},
                                {"PF_WindowConditions", F::Text},
                                {"PF_Power", F::Real},
                                {"PF_QA", F::Real},
                                {"PF_QV", F::Real},
                                {"PF_RoomGroup_Symbol", F::Text},
                                {"Fi_conv", F::Real},
                                {"Fi_floor", F::Real},
                                {"Fi_grz", F::Real},
                                {"Fi_Pokr", F::Real},
                                {"HeatSystem", F::Text},
                                {"IS_Radiator", F::Boolean},
                                {"IS_UFRadiator", F::Boolean},
                                {"HasConvRadiators", F::Boolean},
                                {"HasUFRadiators", F::Boolean},
                                {"HasTerm", F::Boolean},
                                {"TermFloorSymbol", F::Text},
                                {"TermFloorOpis", F::Text},
                                {"PF_Hpar", F::Real},
                                {"PF_Lmax", F::Real},
                                {"PF_Beta2", F::Real},
                                {"PF_Beta4", F::Real},
                                {"PF_Qpr", F::Real},
                                {"PF_NL", F::Real},
                                {"PF_SelRadL", F::Real},
                                {"PF_SelRadH", F::Real},
                                {"PF_SelRadG", F::Real},
                                {"PF_Qrz", F::Real},
                                {"PF_RadDisplaySymbol", F::Text},
                                {"PF_SelRadDisplaySymbol", F::Text},
                                {"PF_Remarks", F::Text},
                                {"PF_SelRadCatSymbol", F::Text},
                                {"PF_Conn", F::Text},
                                {"PF_HasErr", F::Boolean},
                                {"PF_NextRad", F::Boolean}});
    mdConvectRadiator = NewTable(this, "mdConvectRadiator", QStringLiteral("ConvectRadiator"),
                                 {{"Symbol", F::Text},
                                  {"CatNumber", F::Text},
                                  {"L", F::Real},
                                  {"H", F::Real},
                                  {"G", F::Real},
                                  {"Room", F::Text},
                                  {"Q_R", F::Real},
                                  {"DN", F::Text},
                                  {"PF_RoomGroup_Symbol", F::Text}});
    mdHeatFloor = NewTable(this, "mdHeatFloor", QStringLiteral("HeatFloor"),
                           {{"Symbol", F::Text},
                            {"Room", F::Text},
                            {"Discreption", F::Text},
                            {"A", F::Real},
                            {"L", F::Real},
                            {"A_p", F::Real},
                            {"T", F::Real},
                            {"T_p", F::Real},
                            {"v", F::Real},
                            {"Q_floor", F::Real},
                            {"D_n", F::Text},
                            {"PF_RoomGroup_Symbol", F::Text}});
    mdConstUFRadiator = NewTable(this, "mdConstUFRadiator", QStringLiteral("ConstUFRadiator"),
                                 {{"Symbol", F::Text},
                                  {"Zdjecie", F::Picture},
                                  {"SymbolPrzewodu", F::Text},
                                  {"OpisPrzewodu", F::Text},
                                  {"Mocowanie", F::Text},
                                  {"OpisMocowania", F::Text},
                                  {"Description", F::Text}});
    mdMaterialy = NewTable(this, "mdMaterialy", QStringLiteral("Materialy"),
                           {{"DisplaySymbol", F::Text},
                            {"UniqueSymbol", F::Text},
                            {"CatSymbol", F::Text},
                            {"Typ", F::Text},
                            {"Nel", F::Int32},
                            {"L", F::Real},
                            {"H", F::Real},
                            {"G", F::Real},
                            {"dn", F::Int32},
                            {"Conn", F::Int32},
                            {"CountPro", F::Int32},
                            {"CountExi", F::Int32},
                            {"Count", F::Int32},
                            {"Vpro", F::Real},
                            {"Vexi", F::Real},
                            {"V", F::Real},
                            {"Mpro", F::Real},
                            {"Mexi", F::Real},
                            {"M", F::Real},
                            {"Price", F::Real},
                            {"DisplayProducer", F::Text},
                            {"Description", F::Text},
                            {"Remarks", F::Text}});
    // Made without NewTable because its columns come from ParamFlags, one boolean per flag. A new
    // entry in that map therefore needs no change here.
    mdParametry = new TReportMemTable(QStringLiteral("Parametry"), this);
    for (const auto &[id, flag] : ParamFlags())
        mdParametry->AddField(QString::fromLatin1(flag), F::Boolean);
    mdParamsTree = NewTable(this, "mdParamsTree", QStringLiteral("ParamsTree"), {});
    // The tree is created without columns; they have to be added before BuildOptionTree writes to
    // them by name.
    AddOptionTreeFields(*mdParamsTree);
    BuildOptionTree();
    // Created and bound last, so it meets a table that already has its columns and rows.
    // ClearData, LoadPart3 and StorePart3 use it without a test and so depend on this line.
    FOptionFormat = new TItemViewFormat(this, KFormatKind);
    FOptionFormat->BindParamsTable(mdParamsTree);
}

TDM_PrnZRGResults::~TDM_PrnZRGResults()
{
    // The window, the print engine and the format are deleted in the destructor's body, while the
    // module and its tables still exist. Deleting a null pointer does nothing, so a window or
    // engine that is absent needs no test.
    delete ResultsWindow.data();
    delete PrintEngine.data();
    delete FOptionFormat;
}

// ------------------------------------------------------------------ option tree

void TDM_PrnZRGResults::BuildOptionTree()
{
    // The filter goes off first, so the rebuild works on the whole table and not on a filtered
    // part of it.
    mdParamsTree->SetFiltered(false);
    mdParamsTree->EmptyTable();
    for (const TOptionRow &row : KOptionRows) {
        mdParamsTree->Append();
        mdParamsTree->SetValue(QStringLiteral("ID"), row.Id);
        // A root keeps a null parent instead of 0. OptionValueChanged tests for null to recognise
        // roots.
        if (row.Parent != 0)
            mdParamsTree->SetValue(QStringLiteral("ID_PARENT"), row.Parent);
        // The caption is fixed at this moment; showing it in another language takes a new build,
        // which also resets the ticks.
        mdParamsTree->SetValue(QStringLiteral("NAME"), LoadNumberedText(row.Text));
        // Each option starts ticked, so building the tree again drops the user's earlier choices.
        mdParamsTree->SetValue(KValue, true);
        // MapOptions looks up the flag by this column and not by ID, though both hold the same
        // number here.
        mdParamsTree->SetValue(QStringLiteral("PARAM_ID"), row.Id);
        mdParamsTree->SetValue(QStringLiteral("FIND_TEXT"), QString::fromLatin1(row.FindText));
        mdParamsTree->Post();
    }
    mdParamsTree->First();
}

// Expects the row's VALUE to hold the new tick already and spreads it from there. Unticking 7
// unticks 8, 9, 10 and 23. Ticking 9 also ticks its parent 7, as a part cannot be printed under a
// section that is off; unticking 9 leaves 7 alone.
void TDM_PrnZRGResults::OptionValueChanged(qint32 id)
{
    // Declared before the first return, so the user's row comes back on each way out, including
    // the one for an unknown id.
    TKeepRow keep(*mdParamsTree);
    if (!mdParamsTree->Locate(QStringLiteral("ID"), {id}))
        return;
    // The value and the parent are read now, because the cursor leaves this row below.
    const bool value = mdParamsTree->Value(KValue).toBool();
    const QVariant parent = mdParamsTree->Value(QStringLiteral("ID_PARENT"));
    std::vector<int> children;
    const int parentColumn = mdParamsTree->FieldIndex(QStringLiteral("ID_PARENT"));
    // The scan reads by row index without moving the cursor and only collects the children. They
    // are written afterwards, so the search does not run over rows that are being edited. A root's
    // null parent is excluded first, since toInt would turn it into 0.
    for (int row = 0; row < mdParamsTree->RecordCount(); ++row) {
        const QVariant rowParent = mdParamsTree->ValueAt(row, parentColumn);
        if (!rowParent.isNull() && rowParent.toInt() == id)
            children.push_back(row);
    }
    // A row with children passes its value down, on or off, and stops there. Only a row without
    // children looks at its parent.
    if (!children.empty()) {
        for (int row : children) {
            // The collected index is used as the record number, so ValueAt and SetRecNo must count
            // rows from the same base.
            mdParamsTree->SetRecNo(row);
            SetRowValue(*mdParamsTree, value);
        }
    } else if (value && !parent.isNull() && mdParamsTree->Locate(QStringLiteral("ID"), {parent.toInt()})) {
        // Reached only for a ticked child. Row 18 has neither children nor a parent, so a change
        // there ends without any write.
        SetRowValue(*mdParamsTree, true);
    }
}

void TDM_PrnZRGResults::SetAllOptions(bool value)
{
    TKeepRow keep(*mdParamsTree);
    // No parent or child rule is applied here: all rows get the same value, which leaves the tree
    // consistent by itself.
    for (mdParamsTree->First(); !mdParamsTree->Eof(); mdParamsTree->Next())
        SetRowValue(*mdParamsTree, value);
}

QString TDM_PrnZRGResults::ParamFlag(qint32 paramId)
{
    // An id without a flag gives an empty text, which MapOptions takes as "nothing to write".
    const auto found = ParamFlags().find(paramId);
    return found == ParamFlags().end() ? QString() : QString::fromLatin1(found->second);
}

void TDM_PrnZRGResults::MapOptions()
{
    // "Parametry" is a table of one row. The first call makes that row and later calls overwrite
    // it, so flags that are not mapped keep their values between calls.
    if (mdParametry->RecordCount() == 0) {
        mdParametry->Append();
        mdParametry->Post();
    }
    mdParametry->First();
    // The row stays open during the whole walk over the tree and is posted once, after all flags
    // are set.
    mdParametry->Edit();
    {
        // The inner block ends the hold on the tree before the flags are posted.
        TKeepRow keep(*mdParamsTree);
        for (mdParamsTree->First(); !mdParamsTree->Eof(); mdParamsTree->Next()) {
            // Ids above 100 are sections without a tick box, so their flags must be set elsewhere.
            const qint32 paramId = mdParamsTree->Value(QStringLiteral("PARAM_ID")).toInt();
            // The three flags without a row and the flag of the missing row 19 stay as they are.
            if (paramId > 100 || paramId == 19)
                continue;
            const QString flag = ParamFlag(paramId);
            if (!flag.isEmpty())
                mdParametry->SetValue(flag, mdParamsTree->Value(KValue).toBool());
        }
    }
    mdParametry->Post();
}

// ------------------------------------------------------------------ markup

QString TDM_PrnZRGResults::MarkupToReport(const QString &text)
{
    // Translates the "!" markup in one pass, with a stack for nesting. "m!+2!=" gives
    // "m<sup>2</sup>", and "a!-i!+2!=!=" gives "a<sub>i<sup>2</sup></sub>". Each "!+" or "!-"
    // needs its own "!=", because the end of the text closes nothing.
    QString result;
    // A little more than the source length, since the tags are longer than the marks; longer
    // results simply grow.
    result.reserve(text.size() + 16);
    // The closing mark is the same for both kinds, so the stack has to remember which tag is open
    // innermost.
    std::vector<bool> levels; // true: superscript
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A "!" at the very end has no second character and is copied as plain text.
        if (c == QLatin1Char('!') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('+')) {
                result += QStringLiteral("<sup>");
                levels.push_back(true);
                // Skips the second character of the mark; the loop itself steps over the "!".
                ++i;
                continue;
            }
            if (next == QLatin1Char('-')) {
                result += QStringLiteral("<sub>");
                levels.push_back(false);
                ++i;
                continue;
            }
            if (next == QLatin1Char('=')) {
                // An "!=" that closes nothing stays as it is.
                if (!levels.empty()) {
                    // Closes the level opened last, so nested tags end in the right order.
                    result += levels.back() ? QStringLiteral("</sup>") : QStringLiteral("</sub>");
                    levels.pop_back();
                    ++i;
                    continue;
                }
            }
        }
        // Ordinary characters land here, and so does a "!" whose successor is not one of the three
        // marks, which keeps "!B" and "!b" intact for the replacement below.
        result += c;
    }
    // The comparison is case-sensitive: the capital opens bold and the small letter closes it.
    // Bold is replaced text by text and is not tracked on the stack.
    result.replace(QStringLiteral("!B"), QStringLiteral("<B>"));
    result.replace(QStringLiteral("!b"), QStringLiteral("</B>"));
    return result;
}

// ------------------------------------------------------------------ data

void TDM_PrnZRGResults::FillBuilding()
{
    // Each source module may be missing. The four project texts are then written as empty, while
    // the temperature, result and pipe columns further down are left unset.
    const TDM_CustomDatProject *project = DM_DatProject();
    const TDM_CustomDatBuilding *buildingData = DM_DatBuilding();
    const TDM_CustomDatDesigner *designer = DM_DatDesigner();
    // Appends without emptying, so the caller must have cleared the table to keep it at one row.
    mdBudynek->Append();
    mdBudynek->SetValue(QStringLiteral("PF_ProjectName"), project ? FieldText(project->PF_ProjectName1) : QString());
    mdBudynek->SetValue(QStringLiteral("PF_City"), buildingData ? FieldText(buildingData->PF_City) : QString());
    mdBudynek->SetValue(QStringLiteral("PF_Address"), buildingData ? FieldText(buildingData->PF_Address) : QString());
    mdBudynek->SetValue(QStringLiteral("PF_Designer"), designer ? FieldText(designer->PF_Designer) : QString());
    const TDM_DatRadiatorsCommon *radiators = DM_DatRadiatorsCommon();
    if (radiators && radiators->PF_ZRG_Tsr_Trr)
        mdBudynek->SetValue(QStringLiteral("PF_ZRG_Tsr_Trr_Convect"), radiators->PF_ZRG_Tsr_Trr->GetAsString());
    if (const TDM_DatUFRadiatorsCommon *floor = DM_DatUFRadiatorsCommon(); floor && floor->PF_ZRG_Tsr_Trr)
        mdBudynek->SetValue(QStringLiteral("PF_ZRG_Tsr_Trr_Floor"), floor->PF_ZRG_Tsr_Trr->GetAsString());
    if (const TDatBuilding *building = ProjectBuilding())
        SetResults(mdBudynek, *building);
    if (radiators && radiators->PF_DefPipelinesSystem) {
        mdBudynek->SetValue(QStringLiteral("PipesSystem"), radiators->PF_DefPipelinesSystem->GetAsString());
        // The same test as for the room groups: pipe system 1 is the one with manifolds. Only then
        // are the pipe's symbol and description written, because the default pipe is printed for
        // that system alone.
        const bool manifolds = radiators->PF_DefPipelinesSystem->GetAsInteger() == 1;
        mdBudynek->SetValue(QStringLiteral("HasMainFold"), manifolds);
        if (manifolds) {
            const TCatItem *pipe = nullptr;
            // The default pipe is stored as a display symbol and must be looked up in the pipe
            // catalogue. A missing catalogue or an unknown symbol leaves pipe null, and both texts
            // become empty.
            if (TDM_CatPipes *pipes = DM_CatPipes(); pipes && radiators->PF_DefPipesDisplaySymbol)
                pipe = pipes->Cat()->FindByDisplaySymbol(radiators->PF_DefPipesDisplaySymbol->GetAsString(), false);
            mdBudynek->SetValue(QStringLiteral("PipeSystemSymbol"), pipe ? pipe->GetD_DisplaySymbol() : QString());
            mdBudynek->SetValue(QStringLiteral("PipeSystemDescr"), pipe ? pipe->GetD_Description() : QString());
        }
    }
    mdBudynek->Post();
}

// Lists the radiator material set, one row per sub-item and not per item: an item with three sizes
// gives three rows. Without a calculated set the table stays empty and the printout goes on.
void TDM_PrnZRGResults::FillMaterials()
{
    const TDM_CustomResMatSets *sets = DM_ResMatSets();
    const TDM_CustomResMatSet *set = sets ? sets->RadiatorsSet() : nullptr;
    if (!set || !set->ResMatItems)
        return;
    // Without the radiator catalogue there are no type captions; CaptionOf accepts the null and
    // "Typ" stays unset.
    const TCustomLookUp *types = DM_CatRadiators() ? DM_CatRadiators()->LUp_Types : nullptr;
    // Writes to the row that is open at the moment, so it is usable only between Append and Post.
    auto set_ = [this](const char *name, const QVariant &value) {
        mdMaterialy->SetValue(QString::fromLatin1(name), value);
    };
    for (qint32 i = 0; i < set->ResMatItems->GetCount(); ++i) {
        // Items of a kind without sub-items give no row.
        const auto *row = dynamic_cast<const TCustomMatItemWithSubitems *>(set->ResMatItems->GetItem(i));
        if (!row)
            continue;
        for (qint32 j = 0; j < row->SubItems().Count(); ++j) {
            const auto *sub = row->SubItems().ItemAs<TCustomMatSubItem>(j);
            if (!sub)
                continue;
            mdMaterialy->Append();
            set_("DisplaySymbol", sub->GetDisplaySymbol());
            set_("UniqueSymbol", sub->GetUniqueSymbol());
            set_("CatSymbol", sub->GetCatSymbol());
            SetVariant(mdMaterialy, "Typ", CaptionOf(types, sub->GetTyp()));
            // The casts below are independent tests and not alternatives. A sub-item that passes
            // several of them gets the columns of each, and those of a failed cast stay unset.
            if (const auto *sized = dynamic_cast<const TMatLGHDnVMSubItem *>(sub)) {
                set_("L", sized->FL);
                set_("H", sized->FH);
                set_("G", sized->FG);
            }
            if (const auto *dn = dynamic_cast<const TMatDnVMSubItem *>(sub)) {
                set_("dn", dn->FDN);
                set_("Vpro", dn->FVPro);
                set_("Vexi", dn->FVExi);
                // The totals V, M and Count are taken from the sub-item's own getters and not
                // added up here.
                set_("V", dn->GetV());
                set_("Mpro", dn->FMPro);
                set_("Mexi", dn->FMExi);
                set_("M", dn->GetM());
            }
            if (const auto *radiator = dynamic_cast<const TMatRadiatorSubItem *>(sub))
                set_("Conn", radiator->GetConn());
            if (const auto *counted = dynamic_cast<const TMatSubItem *>(sub)) {
                set_("CountPro", counted->GetCountPro());
                set_("CountExi", counted->GetCountExi());
                set_("Count", counted->GetCount());
            }
            set_("Price", sub->GetPricePro());
            set_("DisplayProducer", sub->GetDisplayProducer());
            set_("Description", sub->GetDescription());
            set_("Remarks", sub->GetRemarks());
            mdMaterialy->Post();
        }
    }
}

// Returns false only when no template could be loaded, and in that case the tables are already
// empty. Modules that are missing merely leave their rows or columns out, so true does not mean
// there is anything to print.
bool TDM_PrnZRGResults::FillResultsPrintout()
{
    // Collects the constructions met while the rooms are walked, since one construction may serve
    // coils in many rooms. It holds plain pointers, valid for this call only.
    std::map<QString, TCatUFRadiatorItem *, TDisplaySymbolLess> constructions;
    // mdParametry is left out on purpose of the emptying: its row carries the options from
    // MapOptions and would otherwise be lost with each printout.
    for (TReportMemTable *table : {mdBudynek, mdNaglowek, mdPomieszczenia, mdMaterialy, mdFloor, mdRoomGroup,
                                   mdConvectRadiator, mdHeatFloor, mdConstUFRadiator})
        table->EmptyTable();
    TReport *report = Report.data();
    bool loaded = false;
    if (report) {
        loaded = report->LoadFromFileQuietly(QString::fromLatin1(KTemplateName));
        // After a failed load the report is cleared, so it does not keep an earlier template.
        if (!loaded)
            report->Clear();
    }
    // A missing report object ends the same way as a missing template: message, then false.
    if (!loaded) {
        ShowMessageBox(LoadNumberedText(KNoTemplateText) + QLatin1Char('!'), QString(), 0x30);
        return false;
    }
    // mdParametry joins the list here, because the template needs the section flags next to the
    // data.
    for (TReportMemTable *table : {mdNaglowek, mdBudynek, mdFloor, mdRoomGroup, mdPomieszczenia, mdConvectRadiator,
                                   mdHeatFloor, mdConstUFRadiator, mdMaterialy, mdParametry})
        report->AddDataSet(table);

    // A row without values, so that the header data set has exactly one record.
    mdNaglowek->Append();
    mdNaglowek->Post();
    FillBuilding();

    TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    const TDM_DatFloorsCommon *floorDefaults = DM_DatFloorsCommon();
    // Rooms take their storey caption from this look-up, while the storeys themselves use the sub
    // look-up below.
    const TCustomLookUp *storeyTypes = floorDefaults ? floorDefaults->LUp_StoreyTypes : nullptr;
    const TCustomLookUp *storeySubTypes = floorDefaults ? floorDefaults->SLUp_StoreyTypes : nullptr;
    // The glazing and window captions belong to this more specific class. With another building
    // module the cast gives null and the two columns stay unset.
    const auto *buildingData = dynamic_cast<const TDM_DatBuilding *>(DM_DatBuilding());
    const auto *heating =
        DM_Dat() ? dynamic_cast<const TDM_DatCOCommon *>(DM_Dat()->PartAt(TProjectPartPlace::COCommon)) : nullptr;
    // Read once before the loop, as it is a project-wide default and the same for each group.
    const qint32 pipelines = DefaultPipelinesSystem();
    // Without a rooms module the loop is skipped, but building, materials and header are still
    // delivered.
    for (qint32 i = 0; rooms && i < rooms->Cat()->GetCount(); ++i) {
        // Storeys, groups and rooms share one catalogue, so the casts decide which table a row
        // goes to. Items of any other class are passed over.
        TCatItem *item = rooms->Cat()->GetCatItem(i);
        if (const auto *storey = dynamic_cast<const TDatCustomFloor *>(item)) {
            mdFloor->Append();
            SetVariant(mdFloor, "PF_StoreyTyp", CaptionOf(storeySubTypes, storey->GetStoreyTyp()));
            mdFloor->SetValue(QStringLiteral("PF_Description"), storey->GetDescription());
            mdFloor->SetValue(QStringLiteral("PF_Symbol"), storey->GetDisplaySymbol());
            SetResults(mdFloor, *storey);
            mdFloor->Post();
        } else if (const auto *group = dynamic_cast<const TDatRoomGroup *>(item)) {
            mdRoomGroup->Append();
            auto *t = mdRoomGroup;
            // Both conditions must hold: rooms with floor heating and a chosen manifold. Otherwise
            // "HasUFRadiators" and the manifold, box and automation columns all stay unset.
            // Controls are therefore printed only for a group that has a manifold.
            if (group->HasUFRadiatorRooms())
                if (const TCatItem *manifold = group->GetUFManifoldCatItem()) {
                    t->SetValue(QStringLiteral("HasUFRadiators"), true);
                    SetItemTexts(t, "PF_UFManifofdDisplaySymbol", "PF_UFManifofdDisplayOpis", manifold);
                    t->SetValue(QStringLiteral("PF_UFManifofdDisplayConectorNumber"), group->GetUFManifoldCoilsCount());
                    SetNonBlank(t, "PF_UFManifofdDisplayCatNumber", group->GetUFManifoldCatSymbol());
                    SetItemTexts(t, "PF_SkrzynkaSymbolUF", "PF_SkrzynkaOpisUF", group->GetUFManifoldBoxItem());
                    if (const TDatUFRadAttomationSystem *controls = group->GetAutomationSystem()) {
                        SetNonBlank(t, "PF_AutomatykaName", controls->GetDisplaySymbol());
                        SetNonBlank(t, "PF_AutomatykaDescription", controls->GetDescription());
                        SetItemTexts(t, "PF_ListwaSymbol", "PF_ListwaOpis", controls->GetConnectionStripItem());
                        // The programmer is listed only if the system uses one, even when an item
                        // could be found.
                        if (controls->UsesProgrammer())
                            SetItemTexts(t, "PF_ProgramatorSymbol", "PF_ProgramatorOpis", controls->GetProgrammerItem());
                        SetItemTexts(t, "PF_SilownikSymbol", "PF_SilownikOpis", controls->GetActuatorItem());
                    }
                }
            // Unlike the floor heating flag above, this one is written in both cases. Radiators on
            // manifolds count only under the project-wide pipe system 1.
            const bool radiatorManifolds = group->HasManifoldRadiators() && pipelines == 1;
            t->SetValue(QStringLiteral("HasRadiatotsManifolds"), radiatorManifolds);
            if (radiatorManifolds) {
                SetItemTexts(t, "PF_ManifofdDisplaySymbol", "PF_ManifofdDisplayOpis", group->GetManifoldCatItem());
                t->SetValue(QStringLiteral("PF_ManifofdDisplayConectorNumber"), group->GetManifoldRadiatorsCount());
                SetNonBlank(t, "PF_ManifofdDisplayCatNumber", group->GetManifoldCatSymbol());
                SetItemTexts(t, "PF_SkrzynkaSymbolConv", "PF_SkrzynkaOpisConv", group->GetManifoldBoxItem());
            }
            // The conversion comes first, so the blank test sees the converted text; "m!+2!="
            // reaches the template as "m<sup>2</sup>".
            SetNonBlank(t, "PF_Description", MarkupToReport(group->GetDescription()));
            SetNonBlank(t, "PF_Symbol", group->GetDisplaySymbol());
            SetResults(t, *group);
            const TDatCustomFloor *storey = group->GetOwnerFloor();
            // A group without a storey, or with one that is empty, gets the fixed "no storey"
            // text, so the column is filled in either case.
            t->SetValue(QStringLiteral("PF_Floor_Symbol"), !storey || storey->IsEmpty() ? QString::fromUtf16(KNoStoreyText)
                                                                                        : storey->GetDisplaySymbol());
            t->Post();
        } else if (const auto *room = dynamic_cast<const TDatRoomZRG *>(item)) {
            auto *t = mdPomieszczenia;
            const TDatRoomGroup *roomGroup = room->GetRoomGroup();
            // Decides what the room may have: 3 means radiators and floor heating, 4 radiators
            // alone, 5 floor heating alone. Links left over from another choice are ignored, as a
            // room with system 4 and linked coils gives no coil rows.
            const qint32 system = room->GetHeatingSystem();
            const bool hasRadiators = (system == 3 || system == 4) && room->RadiatorLinkCount() > 0;
            const bool hasCoils = (system == 3 || system == 5) && room->CoilLinkCount() > 0;
            t->Append();
            t->SetValue(QStringLiteral("PF_Room"), room->GetDisplaySymbol());
            SetVariant(t, "PF_RoomType", CaptionOf(rooms->LUp_RoomType, room->GetRoomType()));
            t->SetValue(QStringLiteral("PF_Description"), room->GetDescription());
            SetDefined(t, "PF_A", room->GetR_A());
            SetDefined(t, "PF_Height", room->GetHeight());
            SetDefined(t, "PF_V", room->GetR_V());
            SetVariant(t, "PF_Storey", CaptionOf(storeyTypes, room->GetStoreyTyp()));
            SetVariant(t, "PF_ExternalWalls", CaptionOf(rooms->LUp_ExternalWalls, room->GetD_ExternalWalls()));
            if (buildingData) {
                SetVariant(t, "PF_Glazing", CaptionOf(buildingData->LUp_Glazing, room->GetGlazing()));
                SetVariant(t, "PF_WindowConditions",
                           CaptionOf(buildingData->LUp_WindowConditions, room->GetWindowConditions()));
            }
            SetDefined(t, "PF_Power", room->GetR_QHLc());
            SetDefined(t, "PF_QA", room->GetR_QA());
            SetDefined(t, "PF_QV", room->GetR_QV());
            t->SetValue(QStringLiteral("PF_RoomGroup_Symbol"), GroupSymbol(roomGroup));
            SetDefined(t, "Fi_conv", room->GetR_Qrconv());
            SetDefined(t, "Fi_floor", room->GetR_QrFloor());
            SetDefined(t, "Fi_grz", room->GetR_QrallHE());
            SetDefined(t, "Fi_Pokr", room->GetR_QallPokrPr());
            // An unknown id gives an invalid caption, which toString makes an empty text, so this
            // column is set for each room.
            if (system >= 3 && system <= 5 && heating)
                t->SetValue(QStringLiteral("HeatSystem"), CaptionOf(heating->SLUp_HeatingSystem, system).toString());
            else
                t->SetValue(QStringLiteral("HeatSystem"), QString());
            // These two flags tell what is planned, the next two what is really linked. System 3
            // without any radiator gives IS_Radiator true but HasConvRadiators false. System 6
            // sets both planned flags to false, and a value outside 3 to 6 leaves them unset.
            if (system >= 3 && system <= 6) {
                t->SetValue(QStringLiteral("IS_Radiator"), system == 3 || system == 4);
                t->SetValue(QStringLiteral("IS_UFRadiator"), system == 3 || system == 5);
            }
            t->SetValue(QStringLiteral("HasConvRadiators"), hasRadiators);
            t->SetValue(QStringLiteral("HasUFRadiators"), hasCoils);
            // A thermostat counts only together with linked coils. The flag may be true although
            // no thermostat item is found; the two texts then stay unset.
            const bool hasTerm = hasCoils && room->HasUFSystemThermostat();
            t->SetValue(QStringLiteral("HasTerm"), hasTerm);
            if (hasTerm)
                if (const TCatItem *thermostat = room->GetRoomThermostatItem()) {
                    t->SetValue(QStringLiteral("TermFloorSymbol"), thermostat->GetD_DisplaySymbol());
                    t->SetValue(QStringLiteral("TermFloorOpis"), thermostat->GetD_Description());
                }
            t->Post();
            // The room's row is posted by now. Its receivers go to tables of their own and refer
            // back by room and group symbol.
            if (hasRadiators) {
                auto *rt = mdConvectRadiator;
                AppendReceiverRows(rt, *room, room->RadiatorLinkCount(), &TDatRoomZRG::Radiator,
                                   [&](const TDatRadItemZRG &radiator) {
                                       rt->SetValue(QStringLiteral("CatNumber"), radiator.GetR_CatSymbol());
                                       SetDefined(rt, "L", radiator.GetR_L());
                                       SetDefined(rt, "H", radiator.GetR_H());
                                       SetDefined(rt, "G", radiator.GetR_G());
                                       if (!IsUndefinedReal(radiator.GetR_Q()))
                                           rt->SetValue(QStringLiteral("Q_R"), RealToVariant(radiator.GetR_Qr()));
                                       rt->SetValue(QStringLiteral("DN"), radiator.GetR_DnStrPrim());
                                   });
            }
            if (hasCoils) {
                auto *ct = mdHeatFloor;
                AppendReceiverRows(ct, *room, room->CoilLinkCount(), &TDatRoomZRG::Coil, [&](const TDatUFRadItemZRG &coil) {
                    ct->SetValue(QStringLiteral("Discreption"), coil.GetR_Description());
                    SetDefined(ct, "A", coil.GetR_A());
                    SetDefined(ct, "L", coil.GetR_LCoilPipe());
                    SetDefined(ct, "A_p", coil.GetR_Ap());
                    SetDefined(ct, "T", coil.GetR_T());
                    SetDefined(ct, "T_p", coil.GetR_Tp());
                    SetDefined(ct, "v", coil.GetR_QlvminPrim());
                    SetDefined(ct, "Q_floor", coil.GetR_Qr());
                    ct->SetValue(QStringLiteral("D_n"), coil.GetR_DnStrPrim());
                    // emplace does not replace an existing entry, so ten coils with the same
                    // construction give one row. The key is the display symbol, compared without
                    // case.
                    if (TCatUFRadiatorItem *construction = coil.GetConstructionItem())
                        constructions.emplace(construction->GetDisplaySymbol(), construction);
                });
            }
        }
    }
    // Independent of the walk above: the rows come from the calculated material set.
    FillMaterials();
    // The map delivers the constructions sorted by symbol, so the table needs no sorting of its
    // own.
    for (const auto &[symbol, construction] : constructions) {
        auto *t = mdConstUFRadiator;
        t->Append();
        t->SetValue(QStringLiteral("Symbol"), symbol);
        // A construction without a picture still gets its row; only the picture column stays
        // unset.
        const QImage picture = construction->GetPictureBMP();
        if (!picture.isNull())
            t->SetValue(QStringLiteral("Zdjecie"), picture);
        // Pipe and fixing both come from the construction's system, so without one all four
        // columns stay unset. The fixing columns hold the system's own symbol and description.
        if (const TDatUFRadSystem *system = construction->GetUFRadSystem()) {
            if (const auto *pipe = dynamic_cast<const TCatItem *>(system->GetPipeItem())) {
                t->SetValue(QStringLiteral("SymbolPrzewodu"), pipe->GetDisplaySymbol());
                t->SetValue(QStringLiteral("OpisPrzewodu"), pipe->GetDescription());
            }
            t->SetValue(QStringLiteral("Mocowanie"), system->GetDisplaySymbol());
            t->SetValue(QStringLiteral("OpisMocowania"), system->GetDescription());
        }
        t->SetValue(QStringLiteral("Description"), construction->GetDescription());
        t->Post();
    }
    // Appending leaves each cursor on its last row; going back to the first lets the report start
    // at the beginning.
    for (TReportMemTable *table : {mdNaglowek, mdBudynek, mdFloor, mdRoomGroup, mdPomieszczenia, mdConvectRadiator,
                                   mdHeatFloor, mdConstUFRadiator, mdMaterialy})
        table->First();
    return true;
}

// ------------------------------------------------------------------ project file

void TDM_PrnZRGResults::ClearData(quint8 flag)
{
    // Clears the stored option formats after the base class has done its part. The printout tables
    // are not touched here; the next fill empties them.
    TDM_CustomDatItem::ClearData(flag);
    FOptionFormat->Clear();
}

void TDM_PrnZRGResults::LoadPart3(TObjectStream &stream)
{
    // The stream is read in sequence: base data first, then the formats. StorePart3 must write in
    // the same order, or projects could no longer be read.
    TDM_CustomDatItem::LoadPart3(stream);
    FOptionFormat->Load(stream);
}

void TDM_PrnZRGResults::StorePart3(TObjectStream &stream)
{
    TDM_CustomDatItem::StorePart3(stream);
    // Written after the base data, as LoadPart3 expects. Anything added later has to go into both
    // methods at the same place.
    FOptionFormat->Store(stream);
}
