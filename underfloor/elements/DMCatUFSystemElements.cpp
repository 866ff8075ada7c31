/*
 * Builds the data module behind the catalogue of underfloor system elements: its lookups, the
 * record of the element fields, and one table with its record for each element kind that has size
 * rows. A static description drives the tables, and its key lists also order the size rows. The
 * tables hold no rows themselves; their handlers ask the currently selected element, so selecting
 * an element links it first and then resets the views of its table. While alive, the module is
 * also installed as the element catalogue that slots search, and its destructor hands that place
 * back.
 */
#include "underfloor/elements/DMCatUFSystemElements.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/ElementMatItems.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/UFCatalogueFields.h"

#include <QPointer>
#include <algorithm>
#include <vector>
#include "lib/system/LiveInstances.h"

namespace {
// Modules enter this list at the end of their construction and leave it in their destructor, so it
// can name a living module when a later one goes away.
TLiveInstancesOf<TDM_CatUFSystemElements> &CurrentModule()
{
    static TLiveInstancesOf<TDM_CatUFSystemElements> module;
    return module;
}

// How a size column shows its value.
enum class TColumnKind { Text, ReadOnlyText, Real, Millimetres, Pieces, Flag, Integer };

// Property is the published property name of the row, and AddColumn also builds the field name
// from it: "D_L" becomes "PF_D_L". Because the property is reached by its text, renaming it in a
// row class means changing it here too.
struct TSizeColumn {
    const char *Property;
    const char *Caption;
    TColumnKind Kind;
};

// One entry describes one kind. Keys are published property names in order of weight, used only
// for sorting; they need not be among the columns, as "D" in several entries shows.
struct TSizeTable {
    qint32 Typ;
    const char *Name;   // the table
    const char *Record; // the row record when not named after the table
    std::vector<TSizeColumn> Columns;
    QStringList Keys;
};

using K = TColumnKind;
// Columns that several kinds share, so that caption and format stay the same in each table. A kind
// that needs another caption or property writes its column out in the table list.
const TSizeColumn DnzMin{"D_DnzMin", "Dnz !-min!+", K::Millimetres};
const TSizeColumn DnzMax{"D_DnzMax", "Dnz !-max!+", K::Millimetres};
const TSizeColumn Usage{"D_UsageUnitsCount", "Anz. d. Verbrauchseinh.", K::Real};
const TSizeColumn Default{"D_DefaultElement", "D", K::Flag};
const TSizeColumn Material{"BCMatSymbol", "Baumaterial", K::Text};
const TSizeColumn Thickness{"D_D", "d", K::Millimetres};
const TSizeColumn Length{"D_L", "L", K::Real};
const TSizeColumn Width{"D_W", "B", K::Real};
const TSizeColumn Height{"D_H", "H", K::Real};
const TSizeColumn Spacing{"D_T", "T", K::Real};

// The size tables of the element kinds; kinds 8, 13, 15 and 23 have none.
const std::vector<TSizeTable> &SizeTables()
{
    static const std::vector<TSizeTable> tables{
        {1, "TD_DatKlipsDoTakeraSizeItem", nullptr, {DnzMin, DnzMax, Usage}, {"D_DnzMin"}},
        {2, "TD_DatPlytaVPKSizeItem", nullptr, {Default, Material, DnzMin, DnzMax, Thickness, Length, Width, Spacing}, {"D_DnzMin", "D"}},
        {3,
         "TD_DatPlastyfikatorSizeItem",
         nullptr,
         {{"D_M", "M", K::Real},
          {"D_V", "V", K::Real},
          {"D_ItemUnit", "Einheit", K::Integer},
          {"D_PackageUnit", "Einheit in der Verpackung", K::Integer},
          {"D_UsageUnit", "Verbrauchseinheit", K::Integer},
          Usage},
         {"D_M"}},
        {4, "TD_DatIzolacjaSizeItem", nullptr, {Default, Material, Thickness, Length, Width}, {"D", "D_L"}},
        {5,
         "TD_DatListwaSizeItem",
         nullptr,
         {DnzMin, DnzMax, Length, {"D_TMin", "T !-min!+", K::Real}, {"D_TMax", "T !-max!+", K::Real}},
         {"D_DnzMin"}},
        {6, "TD_DatTasmaKlejacaSizeItem", nullptr, {Length}, {"D_L"}},
        {7, "TD_DatUchwytSizeItem", nullptr, {DnzMin, DnzMax, Usage}, {"D_DnzMin"}},
        {9,
         "TD_DatIzolacjaProfilSizeItem",
         nullptr,
         {Default, Material, DnzMin, DnzMax, {"D_TMin", "T !-min!+", K::Real}, {"D_TMax", "T !-max!+", K::Real},
          Thickness, Length, Width},
         {"D_DnzMin", "D"}},
        {10, "TD_DatProfilMetalowySizeItem", nullptr, {DnzMin, DnzMax, Height, Length, Width, Thickness}, {"D_DnzMin"}},
        {11, "TD_DatFoliaSizeItem", nullptr, {Default, Material, Length, Width, Thickness}, {"D", "D_L"}},
        {12, "TD_DatTasmaBrzegowaSizeItem", nullptr, {Length, Height, Thickness}, {"D_L"}},
        {14, "TD_DatProfilDylatacyjnySizeItem", nullptr, {Length, Height, Thickness}, {"D_L"}},
        {16, "TD_DatTulejaOchronnaSizeItem", nullptr, {DnzMin, DnzMax, Length}, {"D_DnzMin"}},
        {17, "TD_DatSiatkaNetSizeItem", nullptr, {Length, Width, Spacing}, {"D_L"}},
        {18, "TD_DatKolekFoliaSizeItem", nullptr, {Length, {"D_Dnz", "Dnz", K::Millimetres}, Usage}, {"D_L"}},
        {19,
         "TD_DatSzafkaDoRozdzielaczySizeItem",
         nullptr,
         {Width,
          Height,
          Length,
          {"D_LiczbaObwGrzBezUklMiesz", "Heizkr. ohne Sys.", K::Integer},
          {"D_LiczbaObwGrzUklMiesz", "Heizkr. mit Sys.", K::Integer},
          {"D_LiczbaObwOgrzGrzejnik", "Heizk.-Heizkr.", K::Integer}},
         {"D_H"}},
        {20, "TD_DatBlachaSizeItem", nullptr, {Default, Material, Length, Width, Thickness}, {"D_L"}},
        {21, "TD_DatTasmaIzolacyjnaDoProfiluSizeItem", nullptr, {Length, Height, Thickness}, {"D_L"}},
        {22, "TD_DatPeszelSizeItem", "R_PeszelSizeItem", {DnzMin, DnzMax, Length}, {"D_DnzMin"}},
        {24, "TD_DatWalekPiankiPESizeItem", nullptr, {Length}, {"D_L"}},
        {25, "TD_DatProwadnicaRurySizeItem", nullptr, {DnzMin, DnzMax, Usage}, {"D_DnzMin"}},
        {26, "TD_DatJastrychSizeItem", nullptr, {Default, Material, Thickness, Length, Width}, {"D", "D_L"}},
        {27, "TD_DatIzolacjaDodatkowaSizeItem", nullptr, {Default, Material, Thickness, Length, Width}, {"D", "D_L"}},
        {28, "TD_DatIzolacjaPrzeciwwilgotnosciowaSizeItem", nullptr, {Default, Material, Thickness, Length, Width}, {"D", "D_L"}},
        {29, "TD_DatPlytaVPKGladkaSizeItem", nullptr, {Default, Material, Thickness, Length, Width, Usage}, {"D_W"}},
    };
    return tables;
}

// The pointer leads into a static list that is not changed after it is built, so it stays valid
// for callers to keep. Null means the kind has no size table.
const TSizeTable *TableOfType(qint32 typ)
{
    for (const TSizeTable &table : SizeTables())
        if (table.Typ == typ)
            return &table;
    return nullptr;
}

// A key value of a row; undefined or missing counts as 0.
double KeyValue(const TCustomElementMatItemSize &row, const QString &key)
{
    // The key is read by its name, so a misspelt key raises no error: it counts as 0 for each row
    // and simply stops affecting the order.
    const QVariant read = row.ReadPublished(key);
    // An integer key is tested as an integer: a real of any size never goes through an int.
    if (read.typeId() == QMetaType::Int)
        return IsUndefinedInt(read.toInt()) ? 0.0 : read.toInt();
    bool ok = false;
    const double value = read.toDouble(&ok);
    return ok && !IsUndefinedReal(value) ? value : 0.0;
}

// Makes the field that fits the kind of the column and binds it to the row's property. The caption
// texts are UTF-8, which matters for the umlauts, while property names are plain Latin letters.
TCustomQXField *AddColumn(TQXDBRecord *record, const TSizeColumn &column)
{
    const QString caption = QString::fromUtf8(column.Caption);
    const QByteArray name = QByteArray("PF_") + column.Property;
    TCustomQXField *field = nullptr;
    switch (column.Kind) {
    case K::Text:
    case K::ReadOnlyText: {
        auto *f = NewPartField<TPropertyStringField>(record, record, name.constData(), caption);
        f->SetValuePropertyName(QString::fromLatin1(column.Property));
        f->SetReadOnly(column.Kind == K::ReadOnlyText);
        field = f;
        break;
    }
    case K::Real:
    case K::Millimetres:
    case K::Pieces: {
        auto *f = NewPartField<TPropertyFloatField>(record, record, name.constData(), caption);
        f->SetValuePropertyName(QString::fromLatin1(column.Property));
        // Lengths are stored in metres and only the display is scaled: a stored 0.0145 shows as
        // 14.5. The Real kind stays unscaled, so which of the two a column uses decides the unit
        // the user sees.
        if (column.Kind == K::Millimetres)
            f->SetDisplayScale(1000);
        f->SetNumFp(column.Kind == K::Pieces ? 2 : 3);
        field = f;
        break;
    }
    case K::Flag: {
        auto *f = NewPartField<TPropertyBooleanField>(record, record, name.constData(), caption);
        f->SetValuePropertyName(QString::fromLatin1(column.Property));
        field = f;
        break;
    }
    case K::Integer: {
        auto *f = NewPartField<TPropertyIntegerField>(record, record, name.constData(), caption);
        f->SetValuePropertyName(QString::fromLatin1(column.Property));
        field = f;
        break;
    }
    }
    // Wide enough for the caption, text columns for an order number or a material.
    const qint32 captionLength = qint32(caption.size()) + 1;
    const bool text = column.Kind == K::Text || column.Kind == K::ReadOnlyText;
    // The caption length plus one, held between 7 (12 for text) and 22. "d" needs 2 and gets 7,
    // "Heizkr. ohne Sys." needs 18 and gets 18, "Anz. d. Verbrauchseinh." needs 24 and is cut to
    // 22.
    field->SetTabDisplayLength(std::clamp(captionLength, text ? 12 : 7, 22));
    return field;
}
} // namespace

int CompareUFSizeRows(qint32 typ, const TCustomElementMatItemSize &a, const TCustomElementMatItemSize &b)
{
    // Empty rows collect at the start; among filled rows the keys decide in turn.
    const bool emptyA = a.IsEmpty();
    // Emptiness is settled before any key is read. An empty row would otherwise count as 0 in each
    // key and could tie with a filled row whose keys are undefined.
    const bool emptyB = b.IsEmpty();
    if (emptyA != emptyB)
        return emptyA ? -1 : 1;
    if (emptyA)
        return 0;
    // A later key counts only when the earlier ones are equal. For kind 2, rows with D_DnzMin
    // 0.014 and D 0.03 against 0.014 and 0.02 tie on the first key, and the second gives 1. For a
    // kind without keys, filled rows compare equal.
    for (const QString &key : UFSizeRowKeys(typ)) {
        const double ka = KeyValue(a, key);
        const double kb = KeyValue(b, key);
        if (ka < kb)
            return -1;
        if (ka > kb)
            return 1;
    }
    return 0;
}

QStringList UFSizeRowKeys(qint32 typ)
{
    const TSizeTable *table = TableOfType(typ);
    return table ? table->Keys : QStringList();
}

TDM_CatUFSystemElements *DM_CatUFSystemElements() { return CurrentModule().Current(); }

// A hook for whoever supplies the forms. The constructor looks at it once, as its last step, so an
// installer set later reaches only modules built after that.
std::function<void(TDM_CatUFSystemElements &)> &TDM_CatUFSystemElements::FormsInstaller()
{
    static std::function<void(TDM_CatUFSystemElements &)> installer;
    return installer;
}

// The order matters: lookups come before the fields that take them, and the records and size
// tables exist before the module is made current and installed as the element catalogue, from
// where other code can reach it.
TDM_CatUFSystemElements::TDM_CatUFSystemElements(QObject *owner) : TDM_CatCustomWithBloAndPic(owner)
{
    setObjectName(QStringLiteral("DM_CatUFSystemElements"));
    const QString caption = QString::fromUtf8("Katalog der Elemente für Fußbodenheizungssysteme");
    NameModuleCatalogues(*this, caption, QStringLiteral("Elementy systemow ogrzewania podlogowego.ufse"));

    LUp_Types = NewPartLookUp(this, "LUp_Types", {});
    LUp_NewTypes = NewPartLookUp(this, "LUp_NewTypes", {});
    for (qint32 type : UFElementTypeOrder())
        LUp_Types->AddNewItem(UFElementTypeCaption(type), QString(), type);
    // This list runs by type number, not in display order, and its values are one less than the
    // type: type 1 has value 0 and type 29 has value 28. CatGetNewItem adds the one again, so both
    // places must change together.
    for (qint32 type = 1; type <= 29; ++type)
        LUp_NewTypes->AddNewItem(UFElementTypeCaption(type), QString(), type - 1);
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    LUp_TypySzafek = NewPartLookUp(this, "LUp_TypySzafek",
                                   {{QStringLiteral("Aufputz"), QString(), 1, {}},
                                    {QStringLiteral("Unterputz"), QString(), 2, {}},
                                    {QString::fromUtf8("Unterputz für Wandfliesen"), QString(), 3, {}}});
    LUp_UniwersalnyTypy =
        NewPartLookUp(this, "LUp_UniwersalnyTypy",
                      {{QStringLiteral("Plattenverbindungselement an Dilatationsstelle"), QString(), 1, {}},
                       {QString::fromUtf8("Verbindungselement für Noppenplatten"), QString(), 2, {}}});
    LUp_Units = NewPartLookUp(this, "LUp_Units",
                              {{QStringLiteral("m"), QString(), UFUnit::M, {}},
                               {QStringLiteral("cm"), QString(), UFUnit::Cm, {}},
                               {QStringLiteral("mm"), QString(), UFUnit::Mm, {}},
                               {QStringLiteral("m2"), QString(), UFUnit::M2, {}},
                               {QStringLiteral("m3"), QString(), UFUnit::M3, {}},
                               {QStringLiteral("kg"), QString(), UFUnit::Kg, {}},
                               {QStringLiteral("Stck."), QString(), UFUnit::Pieces, {}}});
    QList<qint32> all;
    for (qint32 type = 1; type <= 29; ++type)
        all.append(type);
    SLUp_Standard = NewPartSubLookUp(this, "SLUp_Standard", LUp_Types, {});
    CatLUp_Standard = new TCatLookUp(this);
    CatLUp_Standard->setObjectName(QStringLiteral("CatLUp_Standard"));
    CatLUp_Standard->SetCat(IndCat());
    CatLUp_Standard->SetSubLookUp(SLUp_Standard);

    TQXDBRecord *item = R_CatItem();
    // Fields are added between BeginLoading and FinishPartRecord; a new field of this record
    // belongs inside that span.
    item->BeginLoading();
    NewUFItemHeadFields(this, item, LUp_Types, true);
    NewUFItemMarkFields(this, item, false);
    NewUFLookUpField(this, item, "PF_ItemUnit", QStringLiteral("Einheit"), "D_ItemUnit", "ItemUnit", LUp_Units);
    NewUFLookUpField(this, item, "PF_UsageUnit", QStringLiteral("Verbrauchseinheit"), "D_UsageUnit", "UsageUnit", LUp_Units);
    NewUFLookUpField(this, item, "PF_PackageUnit", QStringLiteral("Einheit in der Verpackung"), "D_PackageUnit",
                "PackageUnit", LUp_Units);
    NewPropertyPartField<TPropertyFloatField>(this, item, "PF_UsageUnitsCount", QStringLiteral("Anz. d. Verbrauchseinh."),
                                   "D_UsageUnitsCount", "UsageUnitsCount")
        ->SetNumFp(2);
    NewPropertyPartField<TPropertyFloatField>(this, item, "PF_PiecesInPackage", QStringLiteral("Anzahl der Einh. in der Verp."),
                                   "D_PiecesInPackage")
        ->SetNumFp(3);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_PriceStr", QStringLiteral("Preis pro Einh. in Verp."),
                                    "ItemPriceStr")
        ->SetReadOnly(true);
    NewPropertyPartField<TPropertyFloatField>(this, item, "PF_Lambda", QStringLiteral("λ [W/mK]"), "D_Lambda", "Lambda")
        ->SetNumFp(3);
    NewUFLookUpField(this, item, "PF_SzafkaDoRozdzielaczy_TypSzafki", QStringLiteral("Schranktyp"), "D_TypSzafki",
                "TypSzafki", LUp_TypySzafek);
    auto *unitSize =
        NewUFLookUpField(this, item, "PF_UnitSize", QString::fromUtf8("Größeneinheit"), "D_UnitSize", "UnitSize", LUp_Units);
    // The unit is changed on the element but concerns its size rows as well, so the tables have to
    // be told; the element's own record does not cover them.
    unitSize->OnChange = [this](QObject *) { PF_UnitSizeChange(); };
    NewUFLookUpField(this, item, "PF_UniwersalnyTyp", QStringLiteral("Typ des Universalelements"), "UniwersalnyTyp", nullptr,
                LUp_UniwersalnyTypy);
    NewPropertyPartField<TPropertyStringField>(this, item, "PF_CatSymbol", QStringLiteral("Bestellnr."), "D_CatSymbol");
    NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_NeedPlastyfikator", QString::fromUtf8("Verflüssiger verwenden"),
                                     "NeedPlastyfikator");
    FinishPartRecord(item);

    MakeSizeTables();

    ChooseCompanionFileNames();
    CurrentModule().Add(this);
    // The previous catalogue must be read before this module installs itself, or it would save
    // itself as its own predecessor.
    FSavedCatalogue = UFSystemElementCatalogue();
    // Settled now, while the saved catalogue is still there to be examined. By the time of the
    // destructor the pointer may be stale, and a cast on it would then be undefined behaviour.
    FSavedIsModule = dynamic_cast<TDM_CatUFSystemElements *>(FSavedCatalogue) != nullptr;
    SetUFSystemElementCatalogue(this);
    DataModuleCreate();
    LoadBlocksCat();
    if (FormsInstaller())
        FormsInstaller()(*this);
}

TDM_CatUFSystemElements::~TDM_CatUFSystemElements()
{
    // The records may still point at the selected element or one of its rows, so they let go
    // before the base classes are torn down.
    for (TQXDBRecord *record : FRecords)
        record->LinkObjectSilently(nullptr);
    R_PlytaVPKGladkaUsageParamsItem->LinkObjectSilently(nullptr);
    // Removal has to come before Current() is asked below, or the module being destroyed could be
    // handed out as its own successor. If a later module is installed, the test below leaves that
    // one in place.
    CurrentModule().Remove(this);
    // A module installed before this one may be gone meanwhile: the latest module still alive
    // takes the place; a catalogue of another kind comes back as it was.
    if (UFSystemElementCatalogue() == this)
        SetUFSystemElementCatalogue(FSavedIsModule ? CurrentModule().Current() : FSavedCatalogue);
}

// Builds record and table in pairs and files both under the type number, which is how
// CatItemSelChange later finds the table to refresh. Four columns common to each size table come
// first, then those of the kind.
void TDM_CatUFSystemElements::MakeSizeTables()
{
    for (const TSizeTable &def : SizeTables()) {
        const QByteArray table(def.Name);
        // The record is named as its table, "R_" for "TD_", unless it has a name of its own.
        const QByteArray recordName = def.Record ? QByteArray(def.Record) : "R_" + table.mid(3);
        TQXDBRecord *record = NewPartRecord(this, recordName.constData());
        record->BeginLoading();
        AddColumn(record, {"D_CatSymbol", "Bestellnr.", K::Text});
        AddColumn(record, {"D_Size", "Größe", K::Text});
        AddColumn(record, {"D_PiecesInPackage", "Anzahl der Einh. in der Verp.", K::Pieces});
        AddColumn(record, {"D_ItemPriceStr", "Preis pro Einh. in Verp.", K::ReadOnlyText});
        for (const TSizeColumn &column : def.Columns)
            AddColumn(record, column);
        FinishPartRecord(record);

        auto *data = new TDBTabData(this);
        data->setObjectName(QString::fromLatin1(table));
        const qint32 typ = def.Typ;
        // All size tables look at the same current element, so each answers only for its own type.
        // With an element of type 4 selected, the table of type 5 reports 0 rows and its row
        // handler gives null. The type is captured by value because def is gone when the handlers
        // run.
        data->OnGetCount = [this, typ](QObject *, qint32 &count) {
            auto *element = dynamic_cast<TCustomCatElementMatWithSizesItem *>(GetCurrentElement());
            count = element && element->GetTyp() == typ ? element->GetSizeCount() : 0;
        };
        data->OnGetRecordLinkedObject = [this, typ](QObject *, qint32 row, TStreamableObject *&object) {
            auto *element = dynamic_cast<TCustomCatElementMatWithSizesItem *>(GetCurrentElement());
            object = element && element->GetTyp() == typ ? element->GetSize(row) : nullptr;
        };
        // Both handlers answer that nothing was done: rows are neither inserted nor deleted
        // through these tables.
        data->OnInsRow = [](QObject *, qint32, bool &done) { done = false; };
        data->OnDelRow = [](QObject *, qint32, bool &done) { done = false; };
        data->SetQXDBRecord(record);
        FTables.insert(typ, data);
        FRecords.insert(typ, record);
    }

    R_PlytaVPKGladkaUsageParamsItem = NewPartRecord(this, "R_PlytaVPKGladkaUsageParamsItem");
    R_PlytaVPKGladkaUsageParamsItem->BeginLoading();
    AddColumn(R_PlytaVPKGladkaUsageParamsItem, {"D_NumberOfCircuits", "Anzahl der Heizkreise", K::Integer});
    AddColumn(R_PlytaVPKGladkaUsageParamsItem, {"D_UsageNumber", "Verbrauchsgröße", K::Real});
    FinishPartRecord(R_PlytaVPKGladkaUsageParamsItem);
    TD_DatPlytaVPKGladkaUsageParamsItem = new TDBTabData(this);
    TD_DatPlytaVPKGladkaUsageParamsItem->setObjectName(QStringLiteral("TD_DatPlytaVPKGladkaUsageParamsItem"));
    // No type test is needed here, since an element kind without usage parameters reports a count
    // of 0 and gives null for its rows.
    TD_DatPlytaVPKGladkaUsageParamsItem->OnGetCount = [this](QObject *, qint32 &count) {
        auto *element = dynamic_cast<TCustomCatUFSystemElementSizesItem *>(GetCurrentElement());
        count = element ? element->GetUsageParamsCount() : 0;
    };
    TD_DatPlytaVPKGladkaUsageParamsItem->OnGetRecordLinkedObject = [this](QObject *, qint32 row,
                                                                          TStreamableObject *&object) {
        auto *element = dynamic_cast<TCustomCatUFSystemElementSizesItem *>(GetCurrentElement());
        object = element ? element->GetUsageParams(row) : nullptr;
    };
    TD_DatPlytaVPKGladkaUsageParamsItem->OnInsRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_DatPlytaVPKGladkaUsageParamsItem->OnDelRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_DatPlytaVPKGladkaUsageParamsItem->SetQXDBRecord(R_PlytaVPKGladkaUsageParamsItem);
}

TFileVerInfo &TDM_CatUFSystemElements::GetFileVerInfo() const { return UFSystemElementsVerInfo(); }

// The links are cut before the base clears its data, so that no record is left pointing at an
// element or row that is gone.
void TDM_CatUFSystemElements::ClearData(bool emptySelections)
{
    UnlinkCatItem();
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

// Blanks around the symbol are ignored. An item that is not a material element counts as not
// found, because the cast gives null for it.
TCustomCatElementMatItem *TDM_CatUFSystemElements::FindElement(const QString &symbol)
{
    if (IsBlankText(symbol))
        return nullptr;
    return dynamic_cast<TCustomCatElementMatItem *>(FindBySymbol(symbol.trimmed()));
}

// Asks the installed chooser for an entry of LUp_NewTypes. No chooser, a negative answer and a
// type without a registered factory all end in null, so the caller must expect no item.
TCatItem *TDM_CatUFSystemElements::CatGetNewItem()
{
    if (!NewItemChooser)
        return nullptr;
    const qint32 entry = NewItemChooser();
    if (entry < 0)
        return nullptr;
    // Entry 0 makes type 1. The item learns its owner before AfterAddToCat runs; this method
    // itself does not put it into the catalogue but returns it.
    TCatItem *item = NewUFSystemElement(entry + 1);
    if (item) {
        item->SetOwnerCat(Cat());
        item->AfterAddToCat(Cat());
    }
    return item;
}

// Linking comes first because the table handlers read the current element when asked; resetting
// the views earlier would let them fetch rows of the previous selection. Types without a size
// table find null in FTables and skip the reset.
void TDM_CatUFSystemElements::CatItemSelChange(TCatItem *item)
{
    LinkCatItem(item);
    if (!item)
        return;
    if (TDBTabData *table = FTables.value(item->GetTyp()))
        table->ResetViews();
}

// The base unlinks the element's own record; the size and usage records hold links of their own
// and must be released here as well.
void TDM_CatUFSystemElements::UnlinkCatItem()
{
    TDM_CatCustomWithBloAndPic::UnlinkCatItem();
    for (TQXDBRecord *record : FRecords)
        record->LinkObjectSilently(nullptr);
    R_PlytaVPKGladkaUsageParamsItem->LinkObjectSilently(nullptr);
}

// Size rows take their size unit from the element, so a new unit can alter what they show without
// any row having changed. Tables of other types are reset too, which only makes them report 0 rows
// again.
void TDM_CatUFSystemElements::PF_UnitSizeChange()
{
    for (TDBTabData *table : FTables)
        table->ResetViews();
    TD_DatPlytaVPKGladkaUsageParamsItem->ResetViews();
}

TCustomCatElementMatItem *TDM_CatUFSystemElements::GetCurrentElement() const
{
    return dynamic_cast<TCustomCatElementMatItem *>(GetCurrentCatItem());
}

// Stops at the first visible cabinet whose displayed producer matches, ignoring case. Hidden
// cabinets do not count. The text is compared untrimmed, and an empty producer matches a cabinet
// that shows none.
bool TDM_CatUFSystemElements::HasCabinetOfProducer(const QString &producer) const
{
    for (qint32 i = 0; i < Cat()->GetCount(); ++i) {
        const TCatItem *item = Cat()->GetCatItem(i);
        if (item && item->GetTyp() == TCatSzafkaDoRozdzielaczyItem::KTyp && item->GetVisible() &&
            item->GetDisplayProducer().compare(producer, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
