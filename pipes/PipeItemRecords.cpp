/*
 * Builds the records through which a catalogue pipe and its diameter rows are shown and edited,
 * plus the temperature inputs and the table of rows. Many fields reach their data by property name
 * on the linked object, so showing another pipe means linking it to the module's item record and
 * then resetting the table views. The table asks back for the row count and for the object behind
 * each row, and calculated columns read the row linked to R_DnItem at that moment. Inserting and
 * deleting rows is allowed while the pipe's catalogue is in its edit mode. The whole set hangs
 * from the module as one child object, created on first request.
 */
#include "pipes/PipeItemRecords.h"

#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/CatPumpsModule.h"
#include "lib/numbers/UndefinedValues.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/settings/SettingsStore.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUp.h"

#include <tuple>
#include "pipes/PipeDnItem.h"
#include "project/parts/CatalogueRecordFields.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"

namespace {

// The property is passed as text, so renaming it on the pipe or row class still compiles here but
// no longer matches. Name, caption, decimals and limits are set in one call to keep the long field
// lists below readable.
TPropertyFloatField *Float(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const char *property, int decimals, double min, double max)
{
    auto *field = NewOptionalPropertyPartField<TPropertyFloatField>(owner, record, name, caption, property);
    field->SetNumFp(decimals);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

TPropertyIntegerField *Int(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const char *property, qint32 min, qint32 max)
{
    auto *field = NewOptionalPropertyPartField<TPropertyIntegerField>(owner, record, name, caption, property);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    return field;
}

TPropertyStringField *Text(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption,
                           const char *property, int length)
{
    auto *field = NewOptionalPropertyPartField<TPropertyStringField>(owner, record, name, caption, property);
    field->SetMaxLength(length);
    return field;
}

} // namespace

// The module is the QObject parent and deletes this object. The order of the body matters: the
// records get their fields first, the saved options are loaded into fields that already exist, and
// the table comes last because it takes R_DnItem as its row record.
TPipeItemRecords::TPipeItemRecords(TDM_CatPipes *module)
    : QObject(module)
    , FModule(module)
{
    // Of() searches by this name; if the two texts differed, each call would build another set of
    // fields.
    setObjectName(QStringLiteral("PipeItemRecords"));
    TQXDBRecord *item = module->R_CatItem();
    // A record is opened here, receives its fields and is closed by FinishPartRecord. A new field
    // for the pipe belongs between those two calls.
    item->BeginLoading();
    Text(this, item, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol", 14);
    Text(this, item, "PF_Description", QStringLiteral("Beschreibung"), "Description", 512);
    Text(this, item, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer", 20);
    auto *typ = NewOptionalPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Typ"), "Typ");
    // The lookup is taken from the module as it stands now, so the module must have created its
    // LUp_ members before it asks for these records. The same holds for the row lookups further
    // down.
    typ->SetLookUp(module->LUp_Types);
    Text(this, item, "PF_Material", QStringLiteral("Material"), "Material", 30);
    Text(this, item, "PF_Family", QStringLiteral("Familie"), "Family", 30);
    auto *picture = Text(this, item, "PF_PictureSymbol", QStringLiteral("Bild"), "PictureSymbol", 14);
    // The callback holds the module pointer alone, which stays valid because the module is the
    // parent of this object. setText is handed on so that the module can return a chosen text to
    // the field.
    picture->OnHelp = [module](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text) {
        module->PF_PictureSymbolHelp(text, setText);
    };
    picture->OnPullDown = [module](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text, int, int,
                                   int, int) { module->PF_PictureSymbolPullDown(text, setText); };
    Int(this, item, "PF_Ro", QStringLiteral("Dichte"), "Ro", 1, 20000);
    Float(this, item, "PF_Lambda", QStringLiteral("Wärmeleitfähigkeit"), "Lambda", 3, 0.001, 500);
    Float(this, item, "PF_Kmm", QStringLiteral("Rauigkeit"), "Kmm", 4, 0.0001, 10);
    Float(this, item, "PF_Alfa", QStringLiteral("Wärmeausdehnung"), "AlFa", 4, 0, 1);
    Int(this, item, "PF_TRmax", QStringLiteral("Max. Betriebstemp."), "TRmax", -50, 400);
    Int(this, item, "PF_Tmax", QStringLiteral("Max. zeitw. Temp."), "Tmax", -50, 400);
    Int(this, item, "PF_TRmin", QStringLiteral("Min. Betriebstemp."), "TRmin", -100, 100);
    Int(this, item, "PF_Tmin", QStringLiteral("Min. zeitw. Temp."), "Tmin", -100, 100);
    Float(this, item, "PF_PRmax", QStringLiteral("Max. Betriebsdruck"), "PRmax", 1, 0, 1e8);
    Float(this, item, "PF_Pmax", QStringLiteral("Max. zeitw. Druck"), "Pmax", 1, 0, 1e8);
    const struct {
        const char *Name, *Caption, *Property;
    } flags[] = {{"PF_ppWaterSupplyCWInst", "Kaltwasser", "ppWaterSupplyCWInst"},
                 {"PF_ppWaterSupplyHWInst", "Warmwasser", "ppWaterSupplyHWInst"},
                 {"PF_ppCHInst", "Zentralheizung", "ppCHInst"},
                 {"PF_ppFloorInst", "Fußbodenheizung", "ppFloorInst"},
                 {"PF_ppGlicolPop", "Propylenglykol", "ppGlicolPop"},
                 {"PF_ppGlicolEtyl", "Ethylenglykol", "ppGlicolEtyl"},
                 {"PF_Removed", "Aus Produktion zurückgezogen", "Removed"},
                 {"PF_NeedOrder", "Auf Bestellung", "NeedOrder"},
                 {"PF_Visible", "Sichtbar", "Visible"},
                 {"PF_HasConnData", "Definiertes Verbindungssystem", "HasConnData"},
                 {"PF_HasFitt16", "Fittinge in 16 bit Version", "HasFitt16"},
                 {"PF_G_DN_DW", "Wandstärke auf Grundlage von dn bestimmen", "G_DN_DW"}};
    // The captions are plain char texts with umlauts and "ß", so they must go through fromUtf8;
    // reading them as Latin-1 would garble "Fußbodenheizung".
    for (const auto &f : flags)
        NewOptionalPropertyPartField<TPropertyBooleanField>(this, item, f.Name, QString::fromUtf8(f.Caption),
                                                            f.Property);
    // Kept out of the list above because this flag also gets a hint text.
    NewOptionalPropertyPartField<TPropertyBooleanField>(this, item, "PF_NotUpdated",
                                                        QStringLiteral("nicht aktualisiert"), "NotUpdated")
        ->SetHint(NotUpdatedHint());
    // Heat characteristics: q = C1 (dT)^m + C2 for horizontal and vertical pipes.
    const struct {
        const char *Name, *Caption, *Property;
    } heat[] = {{"PF_C1H", "C1 waagerecht", "C1H"}, {"PF_C2H", "C2 waagerecht", "C2H"},
                {"PF_MH", "m waagerecht", "MH"},    {"PF_C1V", "C1 senkrecht", "C1V"},
                {"PF_C2V", "C2 senkrecht", "C2V"},  {"PF_MV", "m senkrecht", "MV"}};
    for (const auto &h : heat)
        Float(this, item, h.Name, QString::fromUtf8(h.Caption), h.Property, 4, -1e6, 1e6);
    // The connection system of the pipe.
    Int(this, item, "PF_PipesConn", QStringLiteral("Rohrverbindung"), "PipesConn", 0, 255);
    Int(this, item, "PF_AccessConn", QStringLiteral("Anschlussverbindung"), "AccessConn", 0, 255);
    Float(this, item, "PF_BetaConn", QStringLiteral("Beta"), "BetaConn", 2, 0, 360);
    Int(this, item, "PF_DnCollarMin", QStringLiteral("Min. DN des Kragens"), "DnCollarMin", 0, 2000);
    FinishPartRecord(item);
    // Hidden in this edition.
    for (const char *name : {"PF_PictureSymbol", "PF_Visible", "PF_Alfa", "PF_Family", "PF_Material", "PF_G_DN_DW"})
        Field(name)->SetVisible(false);

    // One record serves all rows of the pipe: its linked object changes from row to row. A
    // callback on these fields must therefore ask LinkedObject() each time and must not keep a row
    // between calls.
    R_DnItem = NewPartRecord(this, "R_DnItem");
    R_DnItem->BeginLoading();
    // Adds the table side to a finished field: a caption of its own, a display width and, where
    // given, units. Without units the field's setting is left alone. The field is returned so that
    // calls such as SetReadOnly can follow directly.
    auto column = [](TCustomQXField *field, const char *tabCaption, int length, const char *units = nullptr) {
        field->SetTabCaption(QString::fromUtf8(tabCaption));
        field->SetTabDisplayLength(length);
        if (units)
            field->SetUnits(QString::fromUtf8(units));
        return field;
    };
    column(Int(this, R_DnItem, "PF_DnDnom", QStringLiteral("Nenndurchmesser"), "Dnom", 5, 2000), "dn", 4, "mm");
    auto *outer = Float(this, R_DnItem, "PF_DnDoutmm", QString::fromUtf8("Außendurchmesser"), "Doutmm", 1, 5, 99999);
    outer->SetIncrement(1);
    column(outer, "d!-e", 6, "mm");
    column(Float(this, R_DnItem, "PF_DnDinsmm", QStringLiteral("Innendurchmesser"), "Dinsmm", 1, 5, 99999), "d!-w", 6,
           "mm");
    // Wall thicknesses from the diameters.
    for (const auto &[name, caption, tab, nominal] :
         {std::tuple{"PF_Gmm", "Wandstärke", "G", false}, std::tuple{"PF_Smm", "Vereinbarte Wandstärke S", "S", true}}) {
        auto *wall = NewPartField<TEventFloatField>(this, R_DnItem, name, QString::fromUtf8(caption));
        wall->SetNumFp(2);
        wall->SetReadOnly(true);
        column(wall, tab, 5, "mm");
        // The init-capture copies the flag out of the structured binding, which C++17 does not
        // allow to be captured directly, and the copy outlives the loop. With no row linked, or an
        // object of another class, the cast gives null and the calculation answers UndefReal.
        wall->OnGetValue = [this, nominal = nominal](TCustomQXField *, double &value) {
            const auto *row = dynamic_cast<const TPipeDnItem *>(R_DnItem->LinkedObject());
            value = nominal ? PF_SmmCalculate(row) : PF_GmmCalculate(row);
        };
    }
    // The additional layer (hidden in this edition).
    auto *layer = NewOptionalPropertyPartField<TPropertyLookUpField>(this, R_DnItem, "PF_AddLayType",
                                                                     QStringLiteral("Typ"), "AddLayType");
    layer->SetLookUp(FModule->LUp_AddLayType);
    column(layer, "Typ", 6);
    auto *dadd = Float(this, R_DnItem, "PF_DaddLay", QStringLiteral("ddod"), "DaddLay", 1, 0, 1e5);
    // The outer and inner diameters have millimetre properties of their own; this one has none, so
    // the field itself applies the factor of 1000 for a column labelled in mm.
    dadd->SetDisplayScale(1000);
    column(dadd, "d!-dod", 6, "mm");
    auto *lambda = Float(this, R_DnItem, "PF_LamdaAddLay", QStringLiteral("!^l"), "LamdaAddLay", 4, 0.02, 100);
    lambda->SetLookUp(FModule->LUp_LamdaAddLay);
    column(lambda, "!^l", 7, "W/(m·K)");
    // The standard nominal diameter: row index 255 stands for none.
    auto *dng = NewPartField<TEventLookUpField>(this, R_DnItem, "PF_DnDngInd", QStringLiteral("Standard Nenndurchmesser"));
    dng->SetLookUp(FModule->LUp_Dng);
    dng->SetRequired(false);
    column(dng, "dn!-n", 5);
    dng->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        const auto *row = dynamic_cast<const TPipeDnItem *>(R_DnItem->LinkedObject());
        // 255 becomes UndefInt, which the text callback below shows as an empty cell; 0 to 254
        // pass through unchanged.
        value = row && row->GetDngInd() != 255 ? qint32(row->GetDngInd()) : UndefInt;
    };
    // No standard diameter: an empty cell.
    dng->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        // A defined value leaves the text to the field's default handling. For an undefined one
        // the default is switched off and the text cleared, so that the marker value does not
        // appear in the cell.
        useDefaultProc = !IsUndefinedInt(sender->GetAsInteger());
        if (!useDefaultProc)
            text.clear();
    };
    dng->OnSetValue = [this](TCustomQXField *, qint32 value) {
        // The range is tested before the cast because quint8 would wrap: 256 would become 0 and
        // silently select the first index. Undefined, negative and values above 254 all end as
        // 255, no standard diameter.
        if (auto *row = dynamic_cast<TPipeDnItem *>(R_DnItem->LinkedObject()))
            row->SetDngInd(IsUndefinedInt(value) || value < 0 || value > 254 ? 255 : quint8(value));
    };
    column(Text(this, R_DnItem, "PF_DnCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol", 20), "Bestellnr.", 14);
    // Capacity and weight are worked out by the row and have no setter there, so both columns are
    // read-only.
    column(Float(this, R_DnItem, "PF_DnCapacityL", QStringLiteral("V"), "CapacityL", 3, 0, 1e9), "V", 6, "l/m")
        ->SetReadOnly(true);
    column(Float(this, R_DnItem, "PF_DnWeight", QStringLiteral("m"), "Weight", 3, 0, 1e9), "m", 6, "kg/m")
        ->SetReadOnly(true);
    // Velocity limits: the entered value, else the row's default.
    const struct {
        // Value names the writable property that holds the entry, Default the getter-only property
        // of the row that supplies the figure when nothing was entered. Swapping the two would
        // bind the entry to a property that cannot be written. Min and Max limit entries in m/s.
        const char *Name, *Caption, *Value, *Default;
        double Min, Max;
    } velocities[] = {{"PF_DnWminCH", "W!-minCO", "D_WminCH", "WminCH", 0.01, 1},
                      {"PF_DnWmaxCH", "W!-maxCO", "D_WmaxCH", "WmaxCH", 0.05, 5},
                      {"PF_DnWminWaterSupply", "W!-min!+W", "D_WminWaterSupply", "WminWaterSupply", 0.01, 1},
                      {"PF_DnWmaxWaterSupply", "W!-max!+W", "D_WmaxWaterSupply", "WmaxWaterSupply", 0.05, 7}};
    for (const auto &v : velocities) {
        auto *w = Float(this, R_DnItem, v.Name, QString::fromUtf8(v.Caption), v.Value, 2, v.Min, v.Max);
        w->SetDefaultValuePropertyName(QString::fromLatin1(v.Default));
        column(w, v.Caption, 6, "m/s");
    }
    auto *price = Float(this, R_DnItem, "PF_DnPrice", QStringLiteral("Preis"), "ItemPrice", 2, 0, 9999.99);
    column(price, "Preis", 8, "zł/m");
    column(Text(this, R_DnItem, "PF_DnSymbol", QStringLiteral("Kennzeichnung"), "Symbol", 20), "Kennzeichnung", 14);
    column(Float(this, R_DnItem, "PF_DnLRollMax", QStringLiteral("L!-zw."), "LRollMax", 0, 1, 999), "L!-zw.", 5, "m");
    column(Float(this, R_DnItem, "PF_DnLBarMax", QStringLiteral("L!-szt."), "LBarMax", 1, 1, 20), "L!-szt.", 5, "m");
    auto *lop = Float(this, R_DnItem, "PF_DnLOPMax", QStringLiteral("L!-op max."), "D_LOPMax", 0, 1, 999);
    // Same pairing as for the velocities: D_LOPMax is what the user enters, LOPMax the row's own
    // fallback. The roll and bar lengths above have no such fallback property.
    lop->SetDefaultValuePropertyName(QStringLiteral("LOPMax"));
    column(lop, "L!-op max.", 6, "m");
    const struct {
        const char *Name, *Caption, *Property;
    } marks[] = {{"PF_DnDefUF", "FH", "DefUF"},
                 {"PF_DnNeedOrder", "Best.", "NeedOrder"},
                 {"PF_DnRemoved", "Zur.", "Removed"},
                 {"PF_PresetNotRecommend", "Nein", "NotRecommend"}};
    for (const auto &m : marks)
        column(NewOptionalPropertyPartField<TPropertyBooleanField>(this, R_DnItem, m.Name, QString::fromUtf8(m.Caption),
                                                                   m.Property),
               m.Caption, 5);
    // Heat output per metre of bare pipe, horizontal and vertical (hidden in this edition).
    for (const auto &[name, caption, vertical] :
         {std::tuple{"PF_Qh", "Qh", false}, std::tuple{"PF_Qv", "Qv", true}}) {
        auto *q = NewPartField<TEventFloatField>(this, R_DnItem, name, QString::fromUtf8(caption));
        q->SetUnits(QStringLiteral("W/m"));
        q->SetNumFp(1);
        q->SetReadOnly(true);
        q->SetTabCaption(QString::fromUtf8(caption));
        q->SetTabDisplayLength(6);
        // Nothing is cached: the output is worked out at each reading from the linked row and the
        // current temperatures, so a changed temperature needs no recalculation pass, just a fresh
        // reading of the cells.
        q->OnGetValue = [this, vertical = vertical](TCustomQXField *, double &value) {
            const auto *row = dynamic_cast<const TPipeDnItem *>(R_DnItem->LinkedObject());
            value = vertical ? PF_QvCalculate(row) : PF_QhCalculate(row);
        };
    }
    // Hidden in this edition.
    for (const char *name : {"PF_DnSymbol", "PF_AddLayType", "PF_DaddLay", "PF_LamdaAddLay", "PF_Qh", "PF_Qv"})
        R_DnItem->FindFieldByName(QLatin1String(name))->SetVisible(false);
    // Withdrawn, not recommended and on-order rows take the catalogue's colours in every column.
    for (int i = 0; i < R_DnItem->GetFieldCount(); ++i)
        R_DnItem->GetField(i)->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) {
            // Attached after the last row field has been created. A column added below this loop
            // would keep its plain background in withdrawn, not recommended and on-order rows.
            PF_DnDnomGetTabCellStyle(sender, style);
        };
    FinishPartRecord(R_DnItem);

    // These two fields hold their values themselves and are not bound to a pipe. RowHeatOutput
    // finds them by name, so the names here and there must stay the same.
    R_CalcData = NewPartRecord(this, "R_CalcData");
    R_CalcData->BeginLoading();
    const struct {
        const char *Name;
        double Value, Min, Max, Step;
    } temperatures[] = {{"PF_Tz", 75, 35, 200, 5}, {"PF_Ti", 20, -60, 32, 1}};
    for (const auto &t : temperatures) {
        // Adding 3 skips the "PF_" prefix, so "PF_Tz" gets the caption "Tz". An entry without a
        // prefix of that length would lose part of its caption or be read past its end.
        auto *field = NewPartField<TDataFloatField>(this, R_CalcData, t.Name, QString::fromLatin1(t.Name + 3));
        field->SetUnitsText(QStringLiteral("°C"));
        field->SetDefaultValue(t.Value);
        field->SetMinValue(t.Min);
        field->SetMaxValue(t.Max);
        field->SetIncrement(t.Step);
        field->SetNumFp(0);
        // The start value is set as well as the default, so that heat output can be worked out
        // before anyone enters a temperature. OnChange is attached after it, so this first
        // assignment does not reach the handler.
        field->SetAsFloat(t.Value);
        field->SetVisible(false);
        field->OnChange = [this](TCustomQXField *sender) { PF_TzChange(sender); };
    }
    FinishPartRecord(R_CalcData);

    // A record apart from R_CalcData because its values are loaded from the settings, while the
    // heat-output temperatures start from the fixed values above.
    R_CatPipesOptions = NewPartRecord(this, "R_CatPipesOptions");
    R_CatPipesOptions->BeginLoading();
    for (const auto &[name, caption, value] :
         {std::tuple{"PF_TzforR", "T!-z", 75.0}, std::tuple{"PF_TpforR", "T!-p", 65.0}}) {
        auto *field = NewPartField<TDataFloatField>(this, R_CatPipesOptions, name, QString::fromLatin1(caption));
        field->SetUnitsText(QStringLiteral("°C"));
        field->SetDefaultValue(value);
        field->SetMinValue(25);
        field->SetMaxValue(150);
        field->SetNumFp(0);
        field->SetAsFloat(value);
        field->OnChange = [this](TCustomQXField *sender) { PF_TzChange(sender); };
    }
    FinishPartRecord(R_CatPipesOptions);
    // Called once both fields exist with their defaults, so stored values can replace them. The
    // key contains the module's object name, which must therefore be set before these records are
    // built; modules with different names keep separate options.
    R_CatPipesOptions->LoadFromSettings(QStringLiteral("CatCalcData\\") + module->objectName(), skUserVersion);
    TD_DnItems = new TDBTabData(this);
    TD_DnItems->setObjectName(QStringLiteral("TD_DnItems"));
    // The table keeps no rows of its own and asks for count and objects whenever it needs them.
    // The callbacks capture this, which is valid because the table is a child of this object.
    TD_DnItems->OnGetCount = [this](QObject *, qint32 &count) { count = TD_DnItemsGetCount(); };
    TD_DnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = TD_DnItemsGetRecordLinkedObject(row);
    };
    // done reports whether a row was really inserted or deleted; on false the pipe is unchanged by
    // these handlers and no view has been reset.
    TD_DnItems->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = TD_DnItemsInsRow(row); };
    TD_DnItems->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = TD_DnItemsDelRow(row); };
    TD_DnItems->SetQXDBRecord(R_DnItem);
    // The table starts read-only. Independently of this setting, the insert and delete handlers
    // make their own test through RowsEditable.
    TD_DnItems->SetReadOnly(true);
    TD_DnItems->LoadTabFormat(QStringLiteral("Cat\\") + module->objectName(), skUserVersion);
}

TPipeItemRecords::~TPipeItemRecords() = default;

// Gives each module one set of records: the first call builds it, later calls find it by object
// name. The search covers direct children only, so a set below some nested object is not picked
// up. The module owns the result and the caller must not delete it; without a module the answer is
// null.
TPipeItemRecords *TPipeItemRecords::Of(TDM_CatPipes *module)
{
    if (!module)
        return nullptr;
    if (auto *records = module->findChild<TPipeItemRecords *>(QStringLiteral("PipeItemRecords"), Qt::FindDirectChildrenOnly))
        return records;
    return new TPipeItemRecords(module);
}

// Looks in the pipe's record only. Fields of the diameter rows, such as PF_DnPrice, live in
// R_DnItem and have to be searched there.
TCustomQXField *TPipeItemRecords::Field(const char *name) const
{
    return FModule->R_CatItem()->FindFieldByName(QLatin1String(name));
}

// The linked object is the single source for the current pipe; no copy of the pointer is kept
// here. The result is null when nothing is linked or the object is of another class, and callers
// must test for that.
TCatPipeItem *TPipeItemRecords::CurrentPipe() const
{
    return dynamic_cast<TCatPipeItem *>(FModule->R_CatItem()->LinkedObject());
}

// The pipe is linked before the views are reset, because the views then ask for the row count and
// must get that of the new pipe. Passing null leaves an empty table.
void TPipeItemRecords::LinkPipe(TCatPipeItem *pipe)
{
    FModule->R_CatItem()->LinkObject(pipe);
    RowsChanged();
}

// For changes in the number or identity of rows, hence a reset; PF_TzChange, where the rows stay
// the same, merely invalidates the views.
void TPipeItemRecords::RowsChanged() { TD_DnItems->ResetViews(); }

qint32 TPipeItemRecords::TD_DnItemsGetCount() const
{
    const TCatPipeItem *pipe = CurrentPipe();
    return pipe ? pipe->GetDnCount() : 0;
}

TPipeDnItem *TPipeItemRecords::TD_DnItemsGetRecordLinkedObject(qint32 row) const
{
    const TCatPipeItem *pipe = CurrentPipe();
    return pipe ? pipe->GetDnItem(row) : nullptr;
}

// Rows can be edited only while the catalogue that owns the pipe is in edit mode. A pipe without
// an owner catalogue, or no pipe at all, counts as not editable.
bool TPipeItemRecords::RowsEditable() const
{
    const TCatPipeItem *pipe = CurrentPipe();
    const TCustomCat *cat = pipe ? pipe->GetOwnerCat() : nullptr;
    return cat && cat->GetDisplayMode() == cdmEditItems;
}

bool TPipeItemRecords::TD_DnItemsInsRow(qint32 row)
{
    // The pipe is tested first because it is dereferenced in the last condition. The insertion
    // itself is left to the module, and if that refuses, the views are not touched.
    TCatPipeItem *pipe = CurrentPipe();
    if (!pipe || !RowsEditable() || !FModule->InsertDnRow(*pipe, row))
        return false;
    RowsChanged();
    return true;
}

bool TPipeItemRecords::TD_DnItemsDelRow(qint32 row)
{
    TCatPipeItem *pipe = CurrentPipe();
    // The index is tested before GetDnItem and DeleteDnItem use it, so a row number outside the
    // pipe ends here with false.
    if (!pipe || !RowsEditable() || !pipe->IsDnIndexValid(row))
        return false;
    // R_DnItem may still point to the row about to go. It is unlinked first, since the calculated
    // columns would otherwise read a deleted object at their next call. Another linked row is left
    // in place.
    if (R_DnItem->LinkedObject() == pipe->GetDnItem(row))
        R_DnItem->LinkObject(nullptr);
    pipe->DeleteDnItem(row);
    RowsChanged();
    return true;
}

// Wall from the real diameters: 20 mm outside and 16 mm inside give 2 mm. If either diameter is
// undefined the result is undefined too, as subtracting the marker value would give a meaningless
// thickness.
double TPipeItemRecords::PF_GmmCalculate(const TPipeDnItem *row)
{
    if (!row || IsUndefinedReal(row->GetDoutmm()) || IsUndefinedReal(row->GetDinsmm()))
        return UndefReal;
    return (row->GetDoutmm() - row->GetDinsmm()) / 2;
}

// Uses the nominal diameter in place of the outer one: Dnom 20 and a bore of 16.2 mm give 1.9 mm.
// Dnom is an integer, but the subtraction runs in double, so the half is not cut off.
double TPipeItemRecords::PF_SmmCalculate(const TPipeDnItem *row)
{
    if (!row || IsUndefinedInt(row->GetDnom()) || IsUndefinedReal(row->GetDinsmm()))
        return UndefReal;
    return (row->GetDnom() - row->GetDinsmm()) / 2;
}

double TPipeItemRecords::PF_QhCalculate(const TPipeDnItem *row) const { return RowHeatOutput(row, false); }
double TPipeItemRecords::PF_QvCalculate(const TPipeDnItem *row) const { return RowHeatOutput(row, true); }

void TPipeItemRecords::PF_TzChange(TCustomQXField *)
{
    // The settings are read before the table exists.
    if (TD_DnItems)
        TD_DnItems->InvalidateViews();
}

// The order sets the precedence: a row that is both withdrawn and on order gets the colour for
// withdrawn. An invalid QColor means no special colour, and the caller relies on that.
QColor TPipeItemRecords::RowColour(const TPipeDnItem *row)
{
    if (!row)
        return {};
    if (row->GetRemoved())
        return CatColors().Removed;
    if (row->GetNotRecommend())
        return CatColors().NotRecommended;
    if (row->GetNeedOrder())
        return CatColors().NeedOrder;
    return {};
}

void TPipeItemRecords::PF_DnDnomGetTabCellStyle(TCustomQXField *sender, QChar &)
{
    // The same field object draws the cells of all rows. The background must therefore be restored
    // for a plain row, or it would keep the colour of the coloured row drawn before it.
    const QColor colour = RowColour(dynamic_cast<const TPipeDnItem *>(R_DnItem->LinkedObject()));
    if (colour.isValid())
        sender->SetBackGroundColor(FromQColor(colour));
    else
        sender->RestoreBackGroundColor();
}

// The pipe wants a row index, while the field callbacks have just the row object, so the index is
// found by comparing pointers. A row that does not belong to the current pipe is not found and
// gives UndefReal.
double TPipeItemRecords::RowHeatOutput(const TPipeDnItem *row, bool vertical) const
{
    const TCatPipeItem *pipe = CurrentPipe();
    if (!pipe || !row)
        return UndefReal;
    for (int i = 0; i < pipe->GetDnCount(); ++i)
        if (pipe->GetDnItem(i) == row) {
            const double tz = R_CalcData->FindFieldByName(QStringLiteral("PF_Tz"))->GetAsFloat();
            const double ti = R_CalcData->FindFieldByName(QStringLiteral("PF_Ti"))->GetAsFloat();
            try {
                // The vertical flag is passed on as 1 or 0. Any exception from the calculation
                // turns into UndefReal, so one row that cannot be calculated does not throw
                // through the table code that asked for the cell.
                return pipe->HeatOutput(i, tz, ti, 10, 1, vertical ? 1 : 0, 0);
            } catch (...) {
                return UndefReal;
            }
        }
    return UndefReal;
}
