/*
 * Builds the heat-source catalogue module and drives the records that show its current item. The
 * constructor pairs catalogues with their index catalogues, creates the type look-up, then the
 * records whose fields need that look-up, and finally chooses the files and registers the module
 * for DM_CatHeatSourcesCO. From then on ShowItem links an item to the main record, and for a
 * series EnterSeriesRow carries one row and its member into the two series records. Inserting and
 * deleting rows works on the series currently shown and depends on the display mode of Cat.
 */
#include "rooms/heatsources/CatHeatSourcesModule.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourceSeriesItem.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include "lib/system/LiveInstances.h"

namespace {

// The static inside the function is built on first use, so it does not depend on the order in
// which globals of different source files are initialised. The constructor adds the module here
// and the destructor takes it out.
TLiveInstancesOf<TDM_CatHeatSourcesCO> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatHeatSourcesCO> module;
    return module;
}

void SetUpCat(TCustomCat *cat, const char *name, const QString &caption)
{
    cat->setObjectName(QString::fromLatin1(name));
    cat->SetCaption(caption);
}

// Ties a field to the item property named by the property argument, which may differ from the
// field name, and returns it so that the caller can still hide or lock it.
TPropertyFloatField *NewItemReal(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                 const char *property, const QString &units, double min, double max, int decimals)
{
    auto *field = NewPropertyPartField<TPropertyFloatField>(owner, record, name, caption, property);
    field->SetUnitsText(units);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetNumFp(decimals);
    return field;
}

TPropertyIntegerField *NewItemInteger(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                                      const char *property, const QString &units, qint32 min, qint32 max)
{
    auto *field = NewPropertyPartField<TPropertyIntegerField>(owner, record, name, caption, property);
    field->SetUnitsText(units);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

} // namespace

TDM_CatHeatSourcesCO *DM_CatHeatSourcesCO() { return CurrentModule().Current(); }

TDM_CatHeatSourcesCO::TDM_CatHeatSourcesCO(QObject *owner)
    : TDM_CustomDatCat(owner)
{
    setObjectName(QStringLiteral("DM_CatHeatSourcesCO"));
    const QString caption = QStringLiteral("Wärmequellenkatalog");
    SetUpCat(Cat(), "Cat", caption);
    SetUpCat(IndCat(), "IndCat", caption);
    CatBlocks = new TCat(this);
    SetUpCat(CatBlocks, "CatBlocks", QStringLiteral("Wärmequellenkatalog - Blöcke"));
    IndCatBlocks = new TIndCat(this);
    SetUpCat(IndCatBlocks, "IndCatBlocks", QStringLiteral("Wärmequellenkatalog - Blöcke"));
    CatBlocks->SetIndCat(IndCatBlocks);
    CatPictures = new TCat(this);
    SetUpCat(CatPictures, "CatPictures", QStringLiteral("Wärmequellenkatalog - Bilder"));
    IndCatPictures = new TIndCat(this);
    SetUpCat(IndCatPictures, "IndCatPictures", QStringLiteral("Wärmequellenkatalog - Bilder"));
    CatPictures->SetIndCat(IndCatPictures);
    TempCatDoc = new TCat(this);
    SetUpCat(TempCatDoc, "TempCatDoc", caption);
    IndCatDoc = new TIndCat(this);
    SetUpCat(IndCatDoc, "IndCatDoc", caption);
    TempCatDoc->SetIndCat(IndCatDoc);
    // The item catalogue and its index catalogue both refer to the full block and picture
    // catalogues, not to the index versions of these. The documentation pair gets neither.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())}) {
        cat->SetBlocksCat(CatBlocks);
        cat->SetPicturesCat(CatPictures);
    }

    // The number in an entry is the type code, and the sub look-ups below select by it. Texts are
    // not unique: "Warmwasser" stands for both 105 and 107, so a type must be identified by its
    // code and not by its text.
    LUp_Types = NewPartLookUp(
        this, "LUp_Types",
        {{QStringLiteral("Umschalter"), {}, 255},
         {QStringLiteral("Andere Wärmequelle ohne Typ"), {}, 0},
         {QStringLiteral("Plattenwärmetauscher"), {}, 1},
         {QStringLiteral("Wandheizkessel"), {}, 4},
         {QStringLiteral("Wandheizkessel mit Warmwasserber."), {}, 5},
         {QStringLiteral("Gas-Warmwasserboiler"), {}, 6},
         {QStringLiteral("Flüssiggas-Warmwasserboiler"), {}, 10},
         {QStringLiteral("Festbrennstoff-Warmwasserboiler"), {}, 15},
         {QStringLiteral("Elektro-Warmwasserboiler"), {}, 20},
         {QStringLiteral("Speicherwärmetauscher H"), {}, 25},
         {QStringLiteral("Speicherwärmetauscher V"), {}, 30},
         {QStringLiteral("Wärmetauscher H"), {}, 35},
         {QStringLiteral("Wärmetauscher V"), {}, 40},
         {QStringLiteral("Standheizkessel"), {}, 44},
         {QStringLiteral("Standheizkessel mit Warmwasserbereitung"), {}, 45},
         {QStringLiteral("Wärmespeicher"), {}, 50},
         {QStringLiteral("Andere Warmwasser-Wärmequelle"), {}, 100},
         {QStringLiteral("Andere Warmwasser-Wärmequelle mit Zirkulation"), {}, 101},
         {QStringLiteral("Kaltwasser"), {}, 104},
         {QStringLiteral("Warmwasser"), {}, 105},
         {QStringLiteral("Zirkulation"), {}, 106},
         {QStringLiteral("Warmwasser"), {}, 107},
         {QStringLiteral("Andere ZH-Wärmequelle"), {}, 108},
         {QStringLiteral("Virtuelle andere ZH-Wärmequelle"), {}, 10108},
         {QStringLiteral("ZH - Vorlauf"), {}, 109},
         {QStringLiteral("ZH - Rücklauf"), {}, 110}});
    // A second loop over the same two catalogues is needed because LUp_Types did not exist during
    // the first one.
    for (TCustomCat *cat : {static_cast<TCustomCat *>(Cat()), static_cast<TCustomCat *>(IndCat())})
        cat->SetItemsTypeLookUp(LUp_Types);
    // The groups pick entries of LUp_Types by code, so a code used here has to be listed there.
    // Codes 104 to 107, 109, 110, 255 and 10108 belong to no group; a new type likewise shows up
    // in a group only when its code is added here.
    SLUp_Boilers = NewPartSubLookUp(this, "SLUp_Boilers", LUp_Types, {44, 45});
    SLUp_WallBoilers = NewPartSubLookUp(this, "SLUp_WallBoilers", LUp_Types, {4, 5});
    SLUp_WaterHeaters = NewPartSubLookUp(this, "SLUp_WaterHeaters", LUp_Types, {6, 10, 15, 20});
    SLUp_StorageExchangers = NewPartSubLookUp(this, "SLUp_StorageExchangers", LUp_Types, {25, 30});
    SLUp_Exchangers = NewPartSubLookUp(this, "SLUp_Exchangers", LUp_Types, {35, 40});
    SLUp_PlateExchangers = NewPartSubLookUp(this, "SLUp_PlateExchangers", LUp_Types, {1});
    SLUp_Stores = NewPartSubLookUp(this, "SLUp_Stores", LUp_Types, {50});
    SLUp_Others = NewPartSubLookUp(this, "SLUp_Others", LUp_Types, {0, 100, 101, 108});

    // Both item records receive the same fields. R_CatItem starts unlocked and is switched by
    // ShowItem for each item, while R_SeriesCatItem is locked here and ShowItem does not unlock
    // it, so a member cannot be edited through the series table.
    CreateItemFields(R_CatItem(), false);
    R_SeriesCatItem = NewPartRecord(this, "R_SeriesCatItem");
    CreateItemFields(R_SeriesCatItem, true);
    R_Series = NewPartRecord(this, "R_Series");
    // A row offers only its own Symbol; the data of the member it names is shown through
    // R_SeriesCatItem.
    NewPropertyPartField<TPropertyStringField>(this, R_Series, "PF_Symbol", QStringLiteral("Symbol"), "Symbol");
    FinishPartRecord(R_Series);

    // The names are set on the item, block and picture catalogues, so these must have been created
    // by now.
    ChooseFileNames();
    // Registered only after the catalogues, look-ups and records are in place, so
    // DM_CatHeatSourcesCO does not hand out a module without them. DataModuleCreate runs
    // afterwards and can already find the module through that function.
    CurrentModule().Add(this);
    DataModuleCreate();
}

TDM_CatHeatSourcesCO::~TDM_CatHeatSourcesCO()
{
    // Taken out of the registry so that DM_CatHeatSourcesCO cannot return a destroyed module.
    CurrentModule().Remove(this);
}

// Gives a record the full set of item fields. LUp_Types must exist before the call because the
// type field is linked to it.
void TDM_CatHeatSourcesCO::CreateItemFields(TQXDBRecord *record, bool readOnly)
{
    record->BeginLoading();
    const auto string = [&](const char *name, const QString &caption, const char *property) {
        return NewPropertyPartField<TPropertyStringField>(this, record, name, caption, property);
    };
    const auto flag = [&](const char *name, const QString &caption, const char *property) {
        return NewPropertyPartField<TPropertyBooleanField>(this, record, name, caption, property);
    };
    // Symbol and producer are bound to the Display properties of the item here, whereas R_Series
    // binds the plain Symbol of a row.
    string("PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol");
    string("PF_CatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol");
    string("PF_Description", QStringLiteral("Beschreibung"), "Description");
    string("PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer");
    auto *typ = NewPropertyPartField<TPropertyLookUpField>(this, record, "PF_Typ", QStringLiteral("Typ"), "Typ");
    typ->SetLookUp(LUp_Types);
    const QString flow = QStringLiteral("dm!+3!-/s");
    // The numbers are minimum, maximum and decimals. With three decimals the lower limit 0.001 is
    // exactly one step of the last digit; keep limit and decimals in line when changing either.
    NewItemReal(this, record, "PF_Qnmin", QStringLiteral("Q!-n,min"), "Qnmin", flow, 0.001, 99, 3);
    NewItemReal(this, record, "PF_Qnmax", QStringLiteral("Q!-n,max"), "Qnmax", flow, 0.01, 99, 3);
    NewItemReal(this, record, "PF_Qmin", QStringLiteral("Q!-min"), "Qmin", QStringLiteral("kW"), 1, 9999.9, 1);
    NewItemReal(this, record, "PF_Qmax", QStringLiteral("Q!-max"), "Qmax", QStringLiteral("kW"), 1, 9999.9, 1);
    NewItemReal(this, record, "PF_Vhw", QStringLiteral("V!-cwu"), "Vhw", QStringLiteral("dm!+3"), 1, 99999, 0);
    NewItemReal(this, record, "PF_Pmin", QStringLiteral("p!-min"), "Pmin", QStringLiteral("MPa"), 0.001, 1, 3);
    NewItemReal(this, record, "PF_Pmax", QStringLiteral("p!-max"), "Pmax", QStringLiteral("MPa"), 0.1, 10, 3);
    const QString degrees = QStringLiteral("°C");
    NewItemInteger(this, record, "PF_Thwmin", QStringLiteral("t!-cw,min"), "Thwmin", degrees, 5, 90);
    NewItemInteger(this, record, "PF_Thwmax", QStringLiteral("t!-cw,max"), "Thwmax", degrees, 40, 95);
    NewItemInteger(this, record, "PF_dThwmin", QStringLiteral("!^D!~t!-cw,min"), "dThwmin", QStringLiteral("K"), 5, 90);
    NewItemInteger(this, record, "PF_dThwmax", QStringLiteral("!^D!~t!-cw,max"), "dThwmax", QStringLiteral("K"), 5, 90);
    const QString dn = QStringLiteral("DN");
    NewItemInteger(this, record, "PF_DnCWIndex", dn, "DnCWIndex", {}, 0, 254);
    NewItemInteger(this, record, "PF_DnHWIndex", dn, "DnHWIndex", {}, 0, 254);
    NewItemInteger(this, record, "PF_DnCyrIndex", dn, "DnCyrIndex", {}, 0, 254);
    const QString conn = QStringLiteral("Anschluss");
    NewItemInteger(this, record, "PF_ConnTypeCW", conn, "ConnTypeCW", {}, 0, 254);
    NewItemInteger(this, record, "PF_ConnTypeHW", conn, "ConnTypeHW", {}, 0, 254);
    NewItemInteger(this, record, "PF_ConnTypeCyr", conn, "ConnTypeCyr", {}, 0, 254);
    const QString kv = QStringLiteral("m!+3!-/h");
    NewItemReal(this, record, "PF_KvHW", QStringLiteral("k!-v"), "KvHW", kv, 0.01, 999, 2);
    NewItemReal(this, record, "PF_KvCyr", QStringLiteral("k!-v"), "KvCyr", kv, 5, 999, 2);
    flag("PF_NeedOrder", QStringLiteral("Auf Bestellung"), "NeedOrder");
    flag("PF_Removed", QStringLiteral("Aus Produktion zurückgezogen"), "Removed");
    flag("PF_Visible", QStringLiteral("Sichtbar"), "Visible")->SetVisible(false);
    // Locked in both item records, even in edit mode: ShowItem leaves this field out by its object
    // name, so renaming it here without changing the name there would make it editable.
    flag("PF_DirFlow", QStringLiteral("Durchlauferhitzer"), "DirFlow")->SetReadOnly(true);
    flag("PF_HasCyr", QStringLiteral("Zirkulation"), "HasCyr")->SetVisible(false);
    // 0 to 65535 is the range of an unsigned 16-bit word, the width to which a series casts the
    // combined flags of its members.
    NewItemInteger(this, record, "PF_Properties", QStringLiteral("Properties"), "Properties", {}, 0, 65535)
        ->SetVisible(false);
    string("PF_BlockForDiagramSymbol", QStringLiteral("Block im Strangschema"), "BlockForDiagramSymbol")->SetVisible(false);
    string("PF_BlockForPlanSymbol", QStringLiteral("Block im Grundriss"), "BlockForPlanSymbol")->SetVisible(false);
    string("PF_PictureSymbol", QStringLiteral("Bild"), "PictureSymbol")->SetVisible(false);
    FinishPartRecord(record);
    // Runs after the last field has been added, because a field created later would stay editable.
    if (readOnly)
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i))
                field->SetReadOnly(true);
}

TFileVerInfo &TDM_CatHeatSourcesCO::GetFileVerInfo() const { return HeatSourceCatalogueVerInfo(); }

// Only the item file is looked for; the block and picture names follow its result, so the three
// names belong to the same naming scheme. Without the item file the result is "Zrodla_Ciepla.hso",
// "Zrodla_Ciepla.sbl" and "Zrodla_Ciepla_Obrazki.sbl", returned without testing that these exist.
QStringList TDM_CatHeatSourcesCO::CatalogueFileNames(const QString &folder)
{
    QStringList names{QStringLiteral("Zrodla_Ciepla_CO.hsoCO"), QStringLiteral("Zrodla_Ciepla_CO.sbl"),
                      QStringLiteral("Zrodla_Ciepla_CO_Obrazki.sbl")};
    if (QFileInfo::exists(QDir(folder).filePath(names.first())))
        return names;
    for (QString &name : names) {
        name.replace(QStringLiteral(".hsoCO"), QStringLiteral(".hso"), Qt::CaseInsensitive);
        name.replace(QStringLiteral("_Ciepla_CO"), QStringLiteral("_Ciepla"), Qt::CaseInsensitive);
    }
    return names;
}

void TDM_CatHeatSourcesCO::ChooseFileNames()
{
    // The positions 0, 1 and 2 rely on the order item, block, picture in CatalogueFileNames. A
    // catalogue and its index catalogue share one name; the documentation pair is given none here.
    const QStringList names = CatalogueFileNames(CatalogueDataFolder());
    Cat()->SetFileName(names[0]);
    IndCat()->SetFileName(names[0]);
    CatBlocks->SetFileName(names[1]);
    IndCatBlocks->SetFileName(names[1]);
    CatPictures->SetFileName(names[2]);
    IndCatPictures->SetFileName(names[2]);
}

TCatHeatSourceCOItem0 *TDM_CatHeatSourcesCO::FindHeatSource(const QString &symbol) const
{
    // The cast yields null both for an unknown symbol and for an item of another class. A series
    // also derives from TCatHeatSourceCOItem0, so the result may be a series.
    return dynamic_cast<TCatHeatSourceCOItem0 *>(Cat()->FindBySymbol(symbol, true));
}

TCatItem *TDM_CatHeatSourcesCO::FindHeatSourceDoc(const QString &symbol) const
{
    return TempCatDoc->FindBySymbol(symbol, true);
}

void TDM_CatHeatSourcesCO::LoadSelections(TObjectStream &stream)
{
    // Reads in the order in which StoreSelections writes, parameters before the inherited part.
    // The two methods must be changed together, or the values would be read from the wrong place
    // in the stream.
    R_CalcParams()->LoadFieldValues(stream);
    TDM_CustomDatCat::LoadSelections(stream);
}

void TDM_CatHeatSourcesCO::StoreSelections(TObjectStream &stream)
{
    // Comes before the values are written, so that edits still open in the controls get into the
    // stream.
    R_CalcParams()->PostControlEdits();
    R_CalcParams()->StoreFieldValues(stream);
    TDM_CustomDatCat::StoreSelections(stream);
}

// A choice other than 1 gives a plain heat source. The caller receives a raw pointer to a new
// object and has to add it to a catalogue or delete it.
TCatItem *TDM_CatHeatSourcesCO::CreateNewItem(qint32 choice) const
{
    TCatItem *item = nullptr;
    if (choice == 1)
        item = new TCatHeatSourceCOSeriesItem;
    else
        item = new TCatHeatSourceCOItem;
    item->AssignOwnerCat(Cat());
    return item;
}

bool TDM_CatHeatSourcesCO::IsEditing() const
{
    // Two display modes allow editing, the second one combined with selecting; in the remaining
    // modes the fields are locked and changes to series rows are refused.
    const TCatDisplayMode mode = Cat()->GetDisplayMode();
    return mode == cdmEditItems || mode == cdmEditandSelectItems;
}

void TDM_CatHeatSourcesCO::ShowItem(TCatItem *item)
{
    // Must come first, since CurrentSeries further down asks for the current item.
    LinkCatItem(item);
    const bool readOnly = !IsEditing();
    for (int i = 0; i < R_CatItem()->GetFieldCount(); ++i)
        if (TCustomQXField *field = R_CatItem()->GetField(i); field && field->objectName() != QLatin1String("PF_DirFlow"))
            field->SetReadOnly(readOnly);
    // Both series records are cleared before the new item is examined. After a change from a
    // series to a plain heat source, or to a series without rows, they would otherwise still point
    // to the former series.
    R_SeriesCatItem->LinkObject(nullptr);
    R_Series->LinkObject(nullptr);
    if (CurrentSeries() && CurrentSeries()->RowCount() > 0)
        EnterSeriesRow(0);
}

// Returns a series as well, because its class derives from TCatHeatSourceCOItem0. Use
// CurrentSeries to tell the two apart.
TCatHeatSourceCOItem0 *TDM_CatHeatSourcesCO::CurrentItem() const
{
    return dynamic_cast<TCatHeatSourceCOItem0 *>(GetCurrentCatItem());
}

TCatHeatSourceCOSeriesItem *TDM_CatHeatSourcesCO::CurrentSeries() const
{
    return dynamic_cast<TCatHeatSourceCOSeriesItem *>(GetCurrentCatItem());
}

// Without a current series both records are unlinked. For a row that is not resolved R_Series
// shows the row, while R_SeriesCatItem is linked to null and so stays empty.
void TDM_CatHeatSourcesCO::EnterSeriesRow(qint32 row)
{
    TCatHeatSourceCOSeriesItem *series = CurrentSeries();
    TSeriesItem *entry = series ? series->Row(row) : nullptr;
    R_Series->LinkObject(entry);
    R_SeriesCatItem->LinkObject(series ? series->RowItem(row) : nullptr);
}

bool TDM_CatHeatSourcesCO::InsertSeriesRow(qint32 row)
{
    TCatHeatSourceCOSeriesItem *series = CurrentSeries();
    if (!series || !IsEditing())
        return false;
    // The index needs no range check because PutRow appends when it lies outside the list. The new
    // row has no member yet; one is bound when the rows are next resolved.
    series->PutRow(row, new TSeriesItem(series));
    return true;
}

bool TDM_CatHeatSourcesCO::DeleteSeriesRow(qint32 row)
{
    TCatHeatSourceCOSeriesItem *series = CurrentSeries();
    // Unlike insertion, an index outside the list is refused: with three rows only 0 to 2 are
    // accepted.
    if (!series || !IsEditing() || row < 0 || row >= series->RowCount())
        return false;
    // Changes only the list of rows; linking the records to another row is left to EnterSeriesRow
    // or ShowItem.
    series->DeleteRow(row);
    return true;
}
