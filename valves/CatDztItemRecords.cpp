/*
 * Builds the records, fields and tables through which one catalogue item is shown and edited, and
 * keeps them pointed at that item, its current DN row and its current series member. The
 * constructor creates everything once; BindItem then links the records, while the table handlers
 * look at FItem and the current row each time they are asked. Which DN records take part is
 * decided by the class of the item through dynamic casts. SetMode switches the fields between
 * showing and editing, and the methods that insert or delete rows refuse to work outside edit
 * mode.
 */
#include "valves/CatDztItemRecords.h"

#include "catalogue/DocItem.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/ConnectionDescriptors.h"
#include "project/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/fields/StringFields.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/CatDZTdPContrItem.h"
#include "valves/CatDztDnItemsItem.h"
#include "valves/CatDztFMItem.h"
#include "valves/CatDztItemCommon.h"
#include "valves/CatDztOrificeItem.h"
#include "valves/CatDztRKvItem.h"
#include "valves/CatDztSeriesItem.h"
#include "valves/CatDztTVCyrKvItem.h"
#include "valves/DztRows.h"

#include <algorithm>
#include <cmath>

namespace {

// Creates a field that reads and writes a property of the object its record is linked to. The
// property is given as text, so the compiler does not notice a misspelt name. Without units the
// field's own setting is left alone.
template <class F>
F *Bound(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property,
         const char *units = nullptr)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetValuePropertyName(QString::fromLatin1(property));
    if (units)
        field->SetUnits(QString::fromUtf8(units));
    return field;
}

// Creates a field without a property behind it; the caller has to attach a handler that supplies
// the value or text. It starts read-only because there is nothing to write an entry to.
template <class F> F *Computed(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetReadOnly(true);
    return field;
}

} // namespace

// A missing item and an item without a document list both count as 0.
int DocumentCountOf(const TCatItem *item)
{
    const TObjectCollection *docs = item ? item->GetDocItems() : nullptr;
    return docs ? docs->Count() : 0;
}

// Looks at the first entry only. The text is empty without an item, without documents, or when the
// first entry is of another class.
QString DocumentCaptionOf(const TCatItem *item)
{
    const TObjectCollection *docs = item ? item->GetDocItems() : nullptr;
    const auto *first = docs && docs->Count() > 0 ? dynamic_cast<const TDocItem0 *>(docs->At(0)) : nullptr;
    return first ? first->GetCaption() : QString();
}

// Derives a width from the caption, without its markup, for each field that has none yet: the
// length plus 2, but at least 8. "Bestellnummer" has 13 letters and gets 15, while "dn" would get
// 4 and is raised to 8. A width set earlier is kept, so this has to run after the fields are
// built.
void GiveColumnWidths(TQXDBRecord *record)
{
    constexpr qint32 KLeast = 8;
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (TCustomQXField *field = record->GetField(i); field && field->TabDisplayLength() <= 0)
            field->SetTabDisplayLength(std::max(KLeast, qint32(StripMarkup(field->GetCaption()).size()) + 2));
}

// The order of the steps matters. The records and fields of all the build methods must exist
// before the loop over AllRecords, and SetMode comes last because it looks up fields by name and
// uses them at once.
TCatDztItemRecords::TCatDztItemRecords(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("CatDztItemRecords"));
    R_CatItem = NewPartRecord(this, "R_CatItem");
    PF_Symbol = Bound<TPropertyStringField>(this, R_CatItem, "PF_Symbol", QStringLiteral("Symbol"), "DisplaySymbol");
    PF_Symbol->SetMaxLength(20);
    PF_Producer =
        Bound<TPropertyStringField>(this, R_CatItem, "PF_Producer", QStringLiteral("Hersteller"), "DisplayProducer");
    PF_Producer->SetMaxLength(20);
    for (TPropertyStringField *field : {PF_Symbol, PF_Producer})
        field->SetCharCase(TEditCharCase::ecUpperCase);
    PF_Description = Bound<TPropertyStringField>(this, R_CatItem, "PF_Description", QStringLiteral("Beschreibung"),
                                                 "D_Description");
    // The temperatures are whole degrees: an integer field shows an undefined one empty.
    PF_TRmax =
        Bound<TPropertyIntegerField>(this, R_CatItem, "PF_TRmax", QStringLiteral("Max. Betriebstemp."), "TRmax", "°C");
    PF_TRmax->SetMinValue(20);
    PF_TRmax->SetMaxValue(300);
    PF_PRmax = Bound<TPropertyFloatField>(this, R_CatItem, "PF_PRmax", QStringLiteral("Max. Betriebsdruck"), "PRmax",
                                          "MPa");
    PF_PRmax->SetMinValue(0.1);
    PF_PRmax->SetMaxValue(10);
    // Stored in Pa, shown in MPa.
    PF_PRmax->SetDisplayScale(1e-06);
    BuildItemFields();

    R_DnItem0 = NewPartRecord(this, "R_DnItem0");
    PF_Dn = Computed<TEventIntegerField>(this, R_DnItem0, "PF_Dn", QStringLiteral("dn"));
    PF_Dn->SetUnits(QStringLiteral("mm"));
    PF_Dn->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        // The answer stays undefined unless a branch below finds a size, so a missing row, another
        // class of item or an end without a size series needs no handling of its own.
        value = UndefInt;
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        if (!item || FDnRow < 0)
            return;
        if (FMode != KEditMode) {
            // The row index is narrowed to quint8 here, which is why negative rows are turned away
            // above: -1 would become 255.
            value = item->GetConn1SizeAny(quint8(FDnRow));
            return;
        }
        // While editing, the DN follows the size series of the first connection.
        switch (ConnKindOf(item->GetConn1Type())) {
        case TConnKind::ckPipeSize:
            // Without an owner pipe, or with more rows than the pipe has sizes, the row has no
            // size and the value stays undefined.
            if (const TCatPipeItem *pipe = item->GetOwnerPipe(); pipe && FDnRow < pipe->GetDnCount())
                value = pipe->GetDn(FDnRow);
            break;
        case TConnKind::ckNominal:
            if (FDnRow < KNominalDnCount)
                value = GetNominalDn(FDnRow);
            break;
        case TConnKind::ckMetric:
            if (FDnRow < KMetricThreadCount)
                value = GetMetricThreadSize(FDnRow);
            break;
        // There is no size series to follow for this kind; DnRowLimit likewise sets no limit for
        // it.
        case TConnKind::ckCopper:
            break;
        }
    };

    R_DnKvItem = NewPartRecord(this, "R_DnKvItem");
    PF_DnKv = Bound<TPropertyFloatField>(this, R_DnKvItem, "PF_DnKv", QStringLiteral("K!-v"), "Kv", "m³/h");

    R_DnKvFQItem = NewPartRecord(this, "R_DnKvFQItem");
    // Counts down, so the field of A6 is created first and that of A0 last. The array index still
    // equals the number in the name: PF_DnA[3] is the field PF_DnA3 on the property A3.
    for (int i = 6; i >= 0; --i) {
        const QByteArray name = "PF_DnA" + QByteArray::number(i);
        const QByteArray property = "A" + QByteArray::number(i);
        PF_DnA[i] = Bound<TPropertyFloatField>(this, R_DnKvFQItem, name.constData(),
                                               QString::fromLatin1(property), property.constData());
    }
    PF_KvMin = Computed<TEventFloatField>(this, R_DnKvFQItem, "PF_KvMin", QStringLiteral("Kv!-min"));
    PF_KvMax = Computed<TEventFloatField>(this, R_DnKvFQItem, "PF_KvMax", QStringLiteral("Kv!-max"));
    for (TEventFloatField *field : {PF_KvMin, PF_KvMax}) {
        field->SetUnits(QStringLiteral("m3/h"));
        field->SetNumFp(2);
        // Decided once for each field and captured by value, so both fields share the handler
        // code: PF_KvMin evaluates the row's polynomial at D_Qmin, PF_KvMax at D_Qmax. A current
        // row of another class gives an undefined value.
        const bool low = field == PF_KvMin;
        field->OnGetValue = [this, low](TCustomQXField *, double &value) {
            const auto *row = dynamic_cast<const TDztKvFQDNItem *>(CurrentDnRow());
            value = row ? KvOfFlow(*row, low ? row->GetD_Qmin() : row->GetD_Qmax()) : UndefReal;
        };
    }

    R_DnFMItem = NewPartRecord(this, "R_DnFMItem");
    PF_DnMFKv = Bound<TPropertyFloatField>(this, R_DnFMItem, "PF_DnMFKv", QStringLiteral("K!-v"), "Kv", "m³/h");
    R_DnRKvItem = NewPartRecord(this, "R_DnRKvItem");
    R_DnItemQ = NewPartRecord(this, "R_DnItemQ");
    PF_Qmin = Bound<TPropertyFloatField>(this, R_DnItemQ, "PF_Qmin", QStringLiteral("Q!-min"), "D_Qmin", "m³/h");
    PF_Qmax = Bound<TPropertyFloatField>(this, R_DnItemQ, "PF_Qmax", QStringLiteral("Q!-max"), "D_Qmax", "m³/h");
    R_DnItemPreg = NewPartRecord(this, "R_DnItemPreg");
    R_DnTVCyrItem = NewPartRecord(this, "R_DnTVCyrItem");
    PF_Kvdis = Bound<TPropertyFloatField>(this, R_DnTVCyrItem, "PF_Kvdis", QStringLiteral("Kv!-dis"), "Kvdis", "m³/h");
    PF_Kvdis->SetMinValue(0.05);
    PF_Kvdis->SetMaxValue(10);
    R_DnRQItem = NewPartRecord(this, "R_DnRQItem");
    PF_DN_NInserts = Bound<TPropertyIntegerField>(this, R_DnRQItem, "PF_DN_NInserts", QStringLiteral("Nw"), "NInserts");
    PF_DN_NInserts->SetMinValue(1);
    R_DnCompensatorItem = NewPartRecord(this, "R_DnCompensatorItem");
    PF_dLplus = Bound<TPropertyFloatField>(this, R_DnCompensatorItem, "PF_dLplus", QStringLiteral("dL+"), "dLplus", "mm");
    PF_dLminus =
        Bound<TPropertyFloatField>(this, R_DnCompensatorItem, "PF_dLminus", QStringLiteral("dL-"), "dLminus", "mm");
    PF_dL = Computed<TEventFloatField>(this, R_DnCompensatorItem, "PF_dL", QStringLiteral("dL"));
    // Calculated by the row itself, so there is no property to bind; a row of another class shows
    // as undefined.
    PF_dL->OnGetValue = [this](TCustomQXField *, double &value) {
        const auto *row = dynamic_cast<const TDztCompensatorDNItem *>(CurrentDnRow());
        value = row ? row->GetdL() : UndefReal;
    };
    R_DnManifoldItem = NewPartRecord(this, "R_DnManifoldItem");
    PF_Nmin = Bound<TPropertyIntegerField>(this, R_DnManifoldItem, "PF_Nmin", QStringLiteral("N!-min"), "D_Nmin");
    PF_Nmax = Bound<TPropertyIntegerField>(this, R_DnManifoldItem, "PF_Nmax", QStringLiteral("N!-max"), "D_Nmax");
    for (TPropertyIntegerField *field : {PF_Nmin, PF_Nmax}) {
        field->SetMinValue(1);
        field->SetMaxValue(100);
    }
    R_DnItem = NewPartRecord(this, "R_DnItem");
    PF_DnCatSymbol =
        Bound<TPropertyStringField>(this, R_DnItem, "PF_DnCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol");
    PF_DnPrice = Bound<TPropertyFloatField>(this, R_DnItem, "PF_DnPrice", QStringLiteral("Preis"), "ItemPrice");
    R_DnOrificeItem = NewPartRecord(this, "R_DnOrificeItem");
    PF_OrificeSymbol =
        Bound<TPropertyStringField>(this, R_DnOrificeItem, "PF_OrificeSymbol", QStringLiteral("Symbol"), "Symbol");
    PF_OrificeDninsmm =
        Bound<TPropertyFloatField>(this, R_DnOrificeItem, "PF_OrificeDninsmm", QStringLiteral("d!-w"), "Dinsmm", "mm");
    PF_OrificeDninsmm->SetMinValue(2);
    PF_OrificeDninsmm->SetMaxValue(500);
    R_DnSDPItem = NewPartRecord(this, "R_DnSDPItem");
    PF_DNSDPKvopt =
        Bound<TPropertyFloatField>(this, R_DnSDPItem, "PF_DNSDPKvopt", QStringLiteral("Kv!-opt"), "Kvopt", "m³/h");

    // Starts empty. BindItem fills it with the DN records that suit the class of the item, and
    // LinkDnRecords walks its members to link them to the current row.
    R_DnItemGroup = new TQXDBRecordsGroup(this);
    R_DnItemGroup->setObjectName(QStringLiteral("R_DnItemGroup"));
    BuildTables();
    BuildSeriesRecords();
    // AllRecords also lists the records made by BuildTables and BuildSeriesRecords, so this loop
    // cannot move above those calls. The three records left out of the column widths are linked to
    // whole items, not to rows.
    for (TQXDBRecord *record : AllRecords()) {
        FinishPartRecord(record);
        if (record != R_CatItem && record != R_SeriesCatItem && record != R_Manifold2CatItem)
            GiveColumnWidths(record);
    }
    SetMode(0);
}

// Adds the remaining fields of the item itself. Similar fields are rows of a local array walked by
// one loop. The names are more than labels: ShowFieldsOfClass and SetMode find some of these
// fields by name and use the result without a check, so a renamed field has to be renamed there
// too.
void TCatDztItemRecords::BuildItemFields()
{
    PF_Typ = Bound<TPropertyLookUpField>(this, R_CatItem, "PF_Typ", QStringLiteral("Typ"), "D_ConstructionTyp");
    // The extended type stands in for the base type in the window.
    PF_Typ->SetVisible(false);
    PF_TypExt = Bound<TPropertyLookUpField>(this, R_CatItem, "PF_TypExt", QStringLiteral("Typ"), "D_TypExt");
    const struct {
        const char *Name, *Caption, *Property;
        int Length;
    } texts[] = {{"PF_Material", "Material", "Material", 30},
                 {"PF_PrefConnSymbol", "Bevorzugte Verbindung", "PrefConnSymbol", 14},
                 {"PF_MatSetSymbol", "Materialsatz", "MatSetSymbol", 14},
                 {"PF_BlockForDiagramSymbol", "Block für das Schema", "BlockForDiagramSymbol", 14},
                 {"PF_BlockForPlanSymbol", "Block für den Grundriss", "BlockForPlanSymbol", 14},
                 {"PF_PictureSymbol", "Zeichnung", "PictureSymbol", 14}};
    for (const auto &t : texts)
        Bound<TPropertyStringField>(this, R_CatItem, t.Name, QString::fromUtf8(t.Caption), t.Property)
            ->SetMaxLength(t.Length);
    const struct {
        const char *Name, *Caption, *Property, *Units;
        double Min, Max;
    } temperatures[] = {{"PF_Tmax", "Max. zeitw. Temp.", "Tmax", "°C", 20, 300},
                        {"PF_TRmin", "Min. Betriebstemp.", "TRmin", "°C", -100, 100},
                        {"PF_Tmin", "Min. zeitw. Temp.", "Tmin", "°C", -100, 100}};
    for (const auto &t : temperatures) {
        auto *field = Bound<TPropertyIntegerField>(this, R_CatItem, t.Name, QString::fromUtf8(t.Caption),
                                                   t.Property, t.Units);
        // The limits are kept as doubles in the array, but they are all whole numbers, so the
        // conversion loses nothing.
        field->SetMinValue(qint32(t.Min));
        field->SetMaxValue(qint32(t.Max));
    }
    auto *pmax = Bound<TPropertyFloatField>(this, R_CatItem, "PF_Pmax", QStringLiteral("Max. zeitw. Druck"), "Pmax",
                                            "MPa");
    pmax->SetMinValue(0.1);
    pmax->SetMaxValue(10);
    pmax->SetDisplayScale(1e-06);
    LUp_PipeConnTypes = new TLookUp(this);
    LUp_PipeConnTypes->setObjectName(QStringLiteral("LUp_PipeConnTypes"));
    // One list serves the connection fields of all four ends created below.
    FillConnTypesLookUp(*LUp_PipeConnTypes);
    for (int end = 1; end <= 4; ++end) {
        // Builds the same names as ShowFieldsOfClass does: end 2 gives PF_Conn2Type, bound to the
        // property Conn2Type.
        const QByteArray name = "PF_Conn" + QByteArray::number(end) + "Type";
        auto *conn = Bound<TPropertyLookUpField>(this, R_CatItem, name.constData(),
                                                 QStringLiteral("Anschluss %1").arg(end),
                                                 ("Conn" + QByteArray::number(end) + "Type").constData());
        conn->SetLookUp(LUp_PipeConnTypes);
        // The DN texts of the rows follow the type of the first end.
        conn->OnChange = [this](TCustomQXField *) { RowsChanged(); };
    }
    // The fields of the 16-bit edition: kept with the item, hidden in the window.
    const struct {
        const char *Name, *Caption, *Property;
    } hidden[] = {{"PF_PrefConnSymbol16", "Bevorzugter Anschluss (16 Bit)", "PrefConnSymbol16"},
                  {"PF_SRSymbol", "Symbol des symmetrischen Elements", "SRSymbol"}};
    for (const auto &h : hidden)
        Bound<TPropertyStringField>(this, R_CatItem, h.Name, QString::fromUtf8(h.Caption), h.Property)
            ->SetVisible(false);
    Bound<TPropertyIntegerField>(this, R_CatItem, "PF_NConn16", QStringLiteral("Verbindungen (16 Bit)"), "D_NConn16")
        ->SetVisible(false);
    // Additional data of circulation and mixing valves; shown by the class of the item.
    const struct {
        const char *Name, *Caption, *Property, *Units;
        double Min, Max, Scale;
    } additional[] = {
        {"PF_TdisStart", "Temperature above which the valve will open for disinfection", "TdisStart", "°C", 50, 90, 1},
        {"PF_Tdis", "Desinfektionstemperatur", "Tdis", "°C", 60, 95, 1},
        {"PF_Xpo", "Abweichung Xp, bei der die Temperatureinstellung nicht korrigiert werden muss.", "Xpo", "K", 0,
         40, 1},
        {"PF_dPcwhwmax", "Maximale zulässige Abweichung zwischen KW und WW", "dPcwhwmax", "MPa", 0.05, 0.6, 1e-06}};
    for (const auto &a : additional) {
        auto *field = Bound<TPropertyFloatField>(this, R_CatItem, a.Name, QString::fromUtf8(a.Caption), a.Property,
                                                 a.Units);
        field->SetMinValue(a.Min);
        field->SetMaxValue(a.Max);
        // The scale leads from the stored value to the shown one. With 1e-06 a stored dPcwhwmax of
        // 600000 appears as 0.6 MPa; a scale of 1 shows the value as it is stored.
        field->SetDisplayScale(a.Scale);
        field->SetNumFp(a.Scale == 1 ? 1 : 3);
    }
    const struct {
        const char *Name;
        qint64 Caption;
        const char *Property;
    } flags[] = {{"PF_coGlicolProp", 198967, "coGlicolProp"},
                 {"PF_coGlicolEtyl", 198968, "coGlicolEtyl"},
                 {"PF_NeedOrder", 198969, "NeedOrder"},
                 {"PF_Removed", 198970, "Removed"},
                 {"PF_Recommended", 198971, "Recommended"},
                 {"PF_Visible", 0, "Visible"},
                 {"PF_coCHSupply", 198960, "coCHSupply"},
                 {"PF_coCHReturn", 198961, "coCHReturn"},
                 {"PF_coCHSupplyorReturn", 198962, "coCHSupplyOrReturn"},
                 {"PF_coWaterSupplyCW", 198963, "coWaterSupplyCW"},
                 {"PF_coWaterSupplyHW", 198964, "coWaterSupplyHW"},
                 {"PF_coWaterSupplyCyr", 198965, "coWaterSupplyCyr"},
                 {"PF_coOnCUPipeConn", 198977, "coOnCUPipeConn"}};
    // The caption is the number of a text to load; 0 marks the one field whose caption is written
    // out here instead.
    for (const auto &f : flags)
        Bound<TPropertyBooleanField>(this, R_CatItem, f.Name,
                                     f.Caption ? LoadNumberedText(f.Caption) : QStringLiteral("Sichtbar"), f.Property);
    // Only shown: SetMode makes this field read-only again in every mode, edit mode included.
    Bound<TPropertyBooleanField>(this, R_CatItem, "PF_NotUpdated", QStringLiteral("nicht aktualisiert"), "NotUpdated")
        ->SetHint(NotUpdatedHint());
}

// The tables hold no rows of their own. One handler answers the count and another the object of a
// row, both from FItem at the time of the call, so after a change it is enough to reset the views.
// Both handlers of a table must test for the same class, or the count would promise rows that have
// no object.
void TCatDztItemRecords::BuildTables()
{
    // The DN rows: the size of each row, its order number and price.
    R_DnTabItem = NewPartRecord(this, "R_DnTabItem");
    auto *dn = Computed<TEventIntegerField>(this, R_DnTabItem, "PF_TabDn", QStringLiteral("dn"));
    dn->SetUnits(QStringLiteral("mm"));
    dn->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        value = UndefInt;
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        // The row meant here is the one this record is linked to at the moment, which need not be
        // the current row FDnRow.
        const auto *row = dynamic_cast<const TDztDNItem0 *>(R_DnTabItem->LinkedObject());
        if (!item || !row)
            return;
        // The size is asked for by position, but only the row object is known, so its position is
        // found by comparing pointers. A row that is not among the item's rows leaves the value
        // undefined.
        for (int i = 0; i < item->GetDnCount(); ++i)
            if (item->GetDnItem(i) == row) {
                value = item->GetConn1SizeAny(quint8(i));
                return;
            }
    };
    Bound<TPropertyStringField>(this, R_DnTabItem, "PF_TabCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol");
    Bound<TPropertyFloatField>(this, R_DnTabItem, "PF_TabPrice", QStringLiteral("Preis"), "ItemPrice")->SetNumFp(2);
    TD_DnItems = new TDBTabData(this);
    TD_DnItems->setObjectName(QStringLiteral("TD_DnItems"));
    TD_DnItems->OnGetCount = [this](QObject *, qint32 &count) {
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        count = item ? item->GetDnCount() : 0;
    };
    TD_DnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        object = item ? item->GetDnItem(row) : nullptr;
    };
    TD_DnItems->SetQXDBRecord(R_DnTabItem);

    // The presets of the listed DN row.
    R_Presets = NewPartRecord(this, "R_Presets");
    Bound<TPropertyStringField>(this, R_Presets, "PF_PresetSymbol", QStringLiteral("Einstellung"), "Symbol");
    Bound<TPropertyFloatField>(this, R_Presets, "PF_PresetKv", QStringLiteral("K!-v"), "Kv", "m³/h")->SetNumFp(3);
    Bound<TPropertyStringField>(this, R_Presets, "PF_PresetCatSymbol", QStringLiteral("Bestellnummer"), "CatSymbol");
    Bound<TPropertyFloatField>(this, R_Presets, "PF_PresetPrice", QStringLiteral("Preis"), "ItemPrice")->SetNumFp(2);
    TD_Presets = new TDBTabData(this);
    TD_Presets->setObjectName(QStringLiteral("TD_Presets"));
    // The presets belong to the current DN row and not to the item, which is why SetCurrentDnRow
    // has to reset the views of this table. Rows of a class without presets count 0.
    TD_Presets->OnGetCount = [this](QObject *, qint32 &count) {
        const auto *row = dynamic_cast<const TDztDNPresetItem0 *>(CurrentDnRow());
        count = row ? row->GetPresetCount() : 0;
    };
    TD_Presets->OnGetRecordLinkedObject = [this](QObject *, qint32 index, TStreamableObject *&object) {
        const auto *row = dynamic_cast<const TDztDNPresetItem0 *>(CurrentDnRow());
        object = row ? row->GetPreset(index) : nullptr;
    };
    TD_Presets->SetQXDBRecord(R_Presets);

    // The additional kv presets of a controller row: listed by no row.
    R_PresetsAdd = NewPartRecord(this, "R_PresetsAdd");
    Bound<TPropertyStringField>(this, R_PresetsAdd, "PF_PresetAddPSymbol", QStringLiteral("Einstellung"), "Symbol");
    Bound<TPropertyFloatField>(this, R_PresetsAdd, "PF_PresetAddKv", QStringLiteral("K!-v"), "Kv", "m³/h");
    TD_PresetsAdd = new TDBTabData(this);
    TD_PresetsAdd->setObjectName(QStringLiteral("TD_PresetsAdd"));
    // With a fixed count of 0 no row object is ever needed, so there is no handler for one.
    TD_PresetsAdd->OnGetCount = [](QObject *, qint32 &count) { count = 0; };
    TD_PresetsAdd->SetQXDBRecord(R_PresetsAdd);

    // The temperature settings of a circulation valve.
    R_TPresetItem = NewPartRecord(this, "R_TPresetItem");
    Bound<TPropertyStringField>(this, R_TPresetItem, "PF_TSymbol", QStringLiteral("Einstellung"), "Symbol");
    Bound<TPropertyFloatField>(this, R_TPresetItem, "PF_TTcyr", QStringLiteral("T!-zir"), "Tcyr", "°C");
    TD_TPresetItems = new TDBTabData(this);
    TD_TPresetItems->setObjectName(QStringLiteral("TD_TPresetItems"));
    // The settings hang on the item as a whole, so unlike the presets they do not change with the
    // current DN row.
    TD_TPresetItems->OnGetCount = [this](QObject *, qint32 &count) {
        const auto *item = dynamic_cast<const TCatDztTVCyrKvItem *>(FItem);
        count = item ? item->GetTempCount() : 0;
    };
    TD_TPresetItems->OnGetRecordLinkedObject = [this](QObject *, qint32 index, TStreamableObject *&object) {
        const auto *item = dynamic_cast<const TCatDztTVCyrKvItem *>(FItem);
        object = item ? item->GetTemp(index) : nullptr;
    };
    TD_TPresetItems->SetQXDBRecord(R_TPresetItem);
    // This is a flag of the tables themselves. SetMode changes only the flags of fields, so these
    // four tables stay read-only during editing as well.
    for (TDBTabData *table : {TD_DnItems, TD_Presets, TD_PresetsAdd, TD_TPresetItems})
        table->SetReadOnly(true);

    // The valves built into a manifold, by symbol.
    R_AddDztCatItem = NewPartRecord(this, "R_AddDztCatItem");
    auto *builtIn = Bound<TPropertyStringField>(this, R_AddDztCatItem, "PF_ManifoldAddDztCatItemSymbol",
                                                QStringLiteral("Symbol"), "Symbol");
    builtIn->SetHint(QStringLiteral("Symbol dodatkowej armatury montowanej na wyjściach z rozdzielacza"));
    builtIn->SetMaxLength(20);
    // A width set here is left alone by GiveColumnWidths; the caption "Symbol" alone would have
    // given only 8.
    builtIn->SetTabDisplayLength(20);
    builtIn->SetCharCase(TEditCharCase::ecUpperCase);
    TD_AddDztCatItems = new TDBTabData(this);
    TD_AddDztCatItems->setObjectName(QStringLiteral("TD_AddDztCatItems"));
    TD_AddDztCatItems->OnGetCount = [this](QObject *, qint32 &count) {
        const auto *item = dynamic_cast<const TCatDztItemCommon *>(FItem);
        count = item ? item->GetBuiltInCount() : 0;
    };
    TD_AddDztCatItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const auto *item = dynamic_cast<const TCatDztItemCommon *>(FItem);
        object = item ? item->GetBuiltInItem(row) : nullptr;
    };
    // Done only when the list grew (an item without a list takes nothing).
    TD_AddDztCatItems->OnInsRow = [this](QObject *, qint32 row, bool &isOk) {
        auto *item = dynamic_cast<TCatDztItemCommon *>(FItem);
        isOk = false;
        if (!item || FMode != KEditMode)
            return;
        // The success of the insertion is read from the count: from 2 to 3 means done, while an
        // unchanged 2 reports a refusal to the table.
        const int before = item->GetBuiltInCount();
        item->InsertBuiltInItem(row);
        isOk = item->GetBuiltInCount() > before;
    };
    TD_AddDztCatItems->OnDelRow = [this](QObject *, qint32 row, bool &isOk) {
        auto *item = dynamic_cast<TCatDztItemCommon *>(FItem);
        // The range is tested before the call, so a row that no longer exists is reported as a
        // refusal and the item is not touched.
        isOk = item && FMode == KEditMode && row >= 0 && row < item->GetBuiltInCount();
        if (isOk)
            item->DeleteBuiltInItem(row);
    };
    TD_AddDztCatItems->SetQXDBRecord(R_AddDztCatItem);
    // Hidden until ShowFieldsOfClass finds an item with a list of built-in valves in edit mode.
    TD_AddDztCatItems->SetVisible(false);

    PF_ActivePresetsDn = Computed<TEventIntegerField>(this, R_CatItem, "PF_ActivePresetsDn",
                                                      QStringLiteral("Einstellungen für dn"));
    PF_ActivePresetsDn->SetUnits(QStringLiteral("mm"));
    PF_ActivePresetsDn->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        // CurrentDnRow answers null for row -1, so the index is narrowed to quint8 only when it is
        // not negative.
        value = item && CurrentDnRow() ? item->GetConn1SizeAny(quint8(FDnRow)) : UndefInt;
    };

    // The caption of the item's first document; a cell of an item with several is marked.
    auto *doc = Computed<TEventStringField>(this, R_CatItem, "PF_DocItem", QStringLiteral("Dokumentation"));
    // The item is taken from the field that asks, not from FItem, so the text and the cell style
    // belong to whatever item the field is linked to at that moment.
    doc->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = false;
        text = DocumentCaptionOf(dynamic_cast<const TCatItem *>(sender->GetLinkedObject()));
    };
    doc->OnGetTabCellStyle = [](TCustomQXField *sender, QChar &style) {
        if (DocumentCountOf(dynamic_cast<const TCatItem *>(sender->GetLinkedObject())) > 1)
            style = QChar(KSeveralDocumentsCellStyle);
    };
}

// A series needs two records: R_Series stands for the rows of the member table, R_SeriesCatItem
// for the item behind the chosen row, which SetCurrentSeriesRow links. R_Manifold2CatItem is
// linked by BindItem, and only for an item of that class.
void TCatDztItemRecords::BuildSeriesRecords()
{
    R_Series = NewPartRecord(this, "R_Series");
    Bound<TPropertyStringField>(this, R_Series, "PF_SeriesItemSymbol", QStringLiteral("Symbol"), "Symbol");
    TD_Series = new TDBTabData(this);
    TD_Series->setObjectName(QStringLiteral("TD_Series"));
    TD_Series->OnGetCount = [this](QObject *, qint32 &count) {
        const auto *series = dynamic_cast<const TCatDztSeriesItem *>(FItem);
        count = series ? series->GetSubItemCount() : 0;
    };
    TD_Series->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const auto *series = dynamic_cast<const TCatDztSeriesItem *>(FItem);
        object = series ? series->GetMemberRow(row) : nullptr;
    };
    TD_Series->SetQXDBRecord(R_Series);
    TD_Series->SetReadOnly(true);

    R_SeriesCatItem = NewPartRecord(this, "R_SeriesCatItem");
    const struct {
        const char *Name, *Caption, *Property;
    } member[] = {{"PF_SeriesSymbol", "Symbol", "DisplaySymbol"},
                  {"PF_SeriesProducer", "Hersteller", "DisplayProducer"},
                  {"PF_SeriesDescription", "Beschreibung", "D_Description"},
                  {"PF_SeriesPictureSymbol", "Zeichnung", "PictureSymbol"}};
    for (const auto &m : member)
        Bound<TPropertyStringField>(this, R_SeriesCatItem, m.Name, QString::fromUtf8(m.Caption), m.Property);
    Bound<TPropertyLookUpField>(this, R_SeriesCatItem, "PF_SeriesTyp", QStringLiteral("Typ"), "D_ConstructionTyp");
    const struct {
        const char *Name;
        qint64 Caption;
        const char *Property;
    } flags[] = {{"PF_SeriesVisible", 0, "Visible"},
                 {"PF_SeriesNeedOrder", 198969, "NeedOrder"},
                 {"PF_SeriesRemoved", 198970, "Removed"},
                 {"PF_SeriesRecommended", 198971, "Recommended"}};
    for (const auto &f : flags)
        Bound<TPropertyBooleanField>(this, R_SeriesCatItem, f.Name,
                                     f.Caption ? LoadNumberedText(f.Caption) : QStringLiteral("Sichtbar"), f.Property);
    Bound<TPropertyBooleanField>(this, R_SeriesCatItem, "PF_SeriesNotUpdated", QStringLiteral("nicht aktualisiert"),
                                 "NotUpdated")
        ->SetHint(NotUpdatedHint());

    R_Manifold2CatItem = NewPartRecord(this, "R_Manifold2CatItem");
    Bound<TPropertyStringField>(this, R_Manifold2CatItem, "PF_TopManifoldSymbol",
                                QStringLiteral("Symbol für oberen Verteiler"), "TopManifoldSymbol");
    Bound<TPropertyStringField>(this, R_Manifold2CatItem, "PF_BottomManifoldSymbol",
                                QStringLiteral("Symbol für unteren Verteiler"), "BottomManifoldSymbol");
    auto *distance = Bound<TPropertyFloatField>(this, R_Manifold2CatItem, "PF_TopBoottomDist",
                                                QStringLiteral("Verteilerabstand"), "D_TopBoottomDist", "m");
    distance->SetNumFp(2);
    Bound<TPropertyStringField>(this, R_Manifold2CatItem, "PF_PumpModuleSymbol", QStringLiteral("Pumpengruppe"),
                                "PumpModuleSymbol");
}

// An index outside the members, or an item that is not a series, gives row -1 and an unlinked
// member record. In a series of three, index 2 is kept and index 3 becomes -1. FSeriesRow is at
// least 0 only when the cast succeeded, so the series is not used when it is null.
void TCatDztItemRecords::SetCurrentSeriesRow(int index)
{
    auto *series = dynamic_cast<TCatDztSeriesItem *>(FItem);
    FSeriesRow = series && index >= 0 && index < series->GetSubItemCount() ? index : -1;
    R_SeriesCatItem->LinkObject(FSeriesRow >= 0 ? series->MemberItem(FSeriesRow) : nullptr);
}

// Searches the records in the order of AllRecords and answers the first match, or null. It is
// needed for fields outside R_CatItem, which Field does not see.
TCustomQXField *TCatDztItemRecords::AnyField(const char *name) const
{
    for (TQXDBRecord *record : AllRecords())
        if (TCustomQXField *field = record->FindFieldByName(QLatin1String(name)))
            return field;
    return nullptr;
}

void TCatDztItemRecords::SetTypeLookUps(TLookUp *types, TLookUp *typesExt)
{
    PF_Typ->SetLookUp(types);
    // The type field of the series member is not kept in a variable, so it is found by name. It
    // shows the same base types as PF_Typ and therefore shares its list.
    if (auto *typ = dynamic_cast<TPropertyLookUpField *>(AnyField("PF_SeriesTyp")))
        typ->SetLookUp(types);
    PF_TypExt->SetLookUp(typesExt);
}

// Looks in R_CatItem only and answers null for any other name. ShowFieldsOfClass uses the result
// directly, so the names it passes must exist in that record.
TCustomQXField *TCatDztItemRecords::Field(const char *name) const
{
    return R_CatItem->FindFieldByName(QLatin1String(name));
}

// Needed whenever the source of the rows changes, since the tables read their rows live and do not
// notice by themselves that FItem is another one.
void TCatDztItemRecords::RowsChanged()
{
    for (TDBTabData *table : {TD_DnItems, TD_Presets, TD_PresetsAdd, TD_TPresetItems, TD_Series, TD_AddDztCatItems})
        table->ResetViews();
}

// The linked item and rows are not deleted here. The links are dropped first so that no record
// still points at them while the records themselves are being destroyed.
TCatDztItemRecords::~TCatDztItemRecords()
{
    for (TQXDBRecord *record : AllRecords())
        record->LinkObjectSilently(nullptr);
}

// A new record has to be added to this list. The constructor finishes the records through it,
// SetMode sets their read-only flags, and BindItem and the destructor drop their links. A record
// missing here would stay linked to the previous item.
QList<TQXDBRecord *> TCatDztItemRecords::AllRecords() const
{
    return {R_CatItem,  R_DnItem0,  R_DnKvItem,          R_DnKvFQItem,     R_DnFMItem, R_DnRKvItem,
            R_DnItemQ,  R_DnItemPreg, R_DnTVCyrItem,     R_DnRQItem,       R_DnCompensatorItem,
            R_DnManifoldItem, R_DnItem, R_DnOrificeItem, R_DnSDPItem, R_DnTabItem, R_Presets,
            R_PresetsAdd, R_TPresetItem, R_Series, R_SeriesCatItem, R_Manifold2CatItem, R_AddDztCatItem};
}

// The first cast that succeeds decides, so a class derived from another one tested here must come
// before its base, or it would get the records of the base. The order inside a list is the order
// in which BindItem adds the records to the group.
QList<TQXDBRecord *> TCatDztItemRecords::DnRecordsFor(const TCatDztOrFittItem0 *item) const
{
    if (dynamic_cast<const TCatDztOrificeItem *>(item))
        return {R_DnOrificeItem};
    if (dynamic_cast<const TCatDztFMItem *>(item))
        return {R_DnItem0, R_DnFMItem, R_DnItemQ, R_DnItem};
    // Takes two kv records at once: the row is shown through R_DnRKvItem and, for Kvdis, through
    // R_DnTVCyrItem.
    if (dynamic_cast<const TCatDztTVCyrKvItem *>(item))
        return {R_DnItem0, R_DnRKvItem, R_DnTVCyrItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztTVMixCWUKvItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztManifoldItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnManifoldItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztCompensatorItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnCompensatorItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztPRegItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnItemPreg, R_DnItem};
    if (dynamic_cast<const TCatDztKvFQItem *>(item))
        return {R_DnItem0, R_DnKvFQItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztRKvItem *>(item))
        return {R_DnItem0, R_DnRKvItem, R_DnItemQ, R_DnItem};
    if (dynamic_cast<const TCatDztKvItem *>(item))
        return {R_DnItem0, R_DnKvItem, R_DnItemQ, R_DnItem};
    // An item that matches no class above still gets its size, flow range, order number and price,
    // but no kv fields.
    return {R_DnItem0, R_DnItemQ, R_DnItem};
}

void TCatDztItemRecords::BindItem(TCatDztOrFittItem0 *item)
{
    // The old links go first, before any handler or field can mix the previous item's rows with
    // the new item.
    for (TQXDBRecord *record : AllRecords())
        record->LinkObjectSilently(nullptr);
    FItem = item;
    // Both rows are reset before RowsChanged, because the handlers combine them with FItem: a row
    // 5 left from the previous item could lie beyond the rows of the new one.
    FDnRow = -1;
    FSeriesRow = -1;
    R_DnItemGroup->ClearRecords();
    RowsChanged();
    // Without an item everything is already unlinked and the group is empty, so this is also the
    // way to release an item.
    if (!item)
        return;
    if (dynamic_cast<TCatDztManifold2Item *>(item))
        R_Manifold2CatItem->LinkObject(item);
    // Chooses the first member; an empty series ends up with row -1 and no linked member.
    if (dynamic_cast<TCatDztSeriesItem *>(item))
        SetCurrentSeriesRow(0);
    // The group has to be filled before SetCurrentDnRow below, which links just the records that
    // are members by then.
    for (TQXDBRecord *record : DnRecordsFor(item))
        R_DnItemGroup->AddRecord(record);
    ShowFieldsOfClass();
    R_CatItem->LinkObject(item);
    // Starts on the first row. Without rows, -1 is passed on so that the group's records are
    // linked to null.
    SetCurrentDnRow(DnRowCount() > 0 ? 0 : -1);
}

// Null without a current row or for an item of another class. Only the lower bound is tested here;
// the upper one was tested by SetCurrentDnRow when the index was stored.
TDztDNItem0 *TCatDztItemRecords::CurrentDnRow() const
{
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    return item && FDnRow >= 0 ? item->GetDnItem(FDnRow) : nullptr;
}

void TCatDztItemRecords::SetCurrentDnRow(int index)
{
    // An index outside the rows means no current row: with four rows, 3 is kept and 4 becomes -1.
    // This comes first because LinkDnRecords and the preset tables read FDnRow.
    FDnRow = index >= 0 && index < DnRowCount() ? index : -1;
    LinkDnRecords();
    for (TDBTabData *table : {TD_Presets, TD_PresetsAdd})
        table->ResetViews();
}

void TCatDztItemRecords::LinkDnRecords()
{
    TStreamableObject *row = CurrentDnRow();
    // An orifice item hands out its rows through its own GetRow, so the result of CurrentDnRow is
    // replaced for it.
    if (auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem))
        row = FDnRow >= 0 ? orifices->GetRow(FDnRow) : nullptr;
    // All members of the group get the same row object, and each record shows its own part of it.
    // A null row unlinks them.
    for (int i = 0; i < R_DnItemGroup->GetMemberCount(); ++i)
        if (auto *record = qobject_cast<TQXDBRecord *>(R_DnItemGroup->GetMemberRecord(i)))
            record->LinkObject(row);
}

// Works from FItem and FMode, so it runs after either of them changes: BindItem and SetMode both
// call it.
void TCatDztItemRecords::ShowFieldsOfClass()
{
    const auto *common = dynamic_cast<const TCatDztItemCommon *>(FItem);
    // The list of built-in valves appears only for an item that has one, and only while its symbol
    // field can be edited. SetMode sets that flag before it calls this method. AnyField is used
    // because the field belongs to R_AddDztCatItem.
    TD_AddDztCatItems->SetVisible(common && common->GetBuiltInItems()
                                  && !AnyField("PF_ManifoldAddDztCatItemSymbol")->GetReadOnly());
    const bool circulation = dynamic_cast<const TCatDztTVCyrKvItem *>(FItem) != nullptr;
    const bool mixing = dynamic_cast<const TCatDztTVMixCWUKvItem *>(FItem) != nullptr;
    for (const char *name : {"PF_TdisStart", "PF_Tdis", "PF_Xpo"})
        Field(name)->SetVisible(circulation);
    Field("PF_dPcwhwmax")->SetVisible(mixing);
    // Outside editing only the ends the item has are shown.
    for (int end = 1; end <= 4; ++end) {
        const QByteArray name = "PF_Conn" + QByteArray::number(end) + "Type";
        // In edit mode all four types are offered, even for ends the item does not have yet.
        // Otherwise an item with valid ends 1 and 2 shows just those two, and without an item none
        // is shown.
        Field(name.constData())->SetVisible(FMode == KEditMode || (FItem && FItem->IsValidEnd(end)));
    }
}

void TCatDztItemRecords::SetMode(qint32 mode)
{
    // Stored before anything else, because ShowFieldsOfClass below and the handlers read FMode and
    // not the parameter.
    FMode = mode;
    const bool editing = mode == KEditMode;
    // Gives every field of every record the same flag, whatever was set when it was created. The
    // exceptions therefore have to follow this loop.
    for (TQXDBRecord *record : AllRecords())
        for (int i = 0; i < record->GetFieldCount(); ++i)
            if (TCustomQXField *field = record->GetField(i))
                field->SetReadOnly(!editing);
    // The member of a series is shown, never edited here.
    for (int i = 0; i < R_SeriesCatItem->GetFieldCount(); ++i)
        if (TCustomQXField *field = R_SeriesCatItem->GetField(i))
            field->SetReadOnly(true);
    // The loop above also opened these fields for editing. They are calculated or only shown, so
    // the flag is put back.
    for (TCustomQXField *field :
         std::initializer_list<TCustomQXField *>{PF_Dn, PF_dL, PF_KvMin, PF_KvMax, PF_ActivePresetsDn,
                                                 Field("PF_NotUpdated"), Field("PF_DocItem")})
        field->SetReadOnly(true);
    PF_DNSDPKvopt->SetVisible(editing);
    ShowFieldsOfClass();
}

// The orifice item is asked first because it counts its rows itself. An item without DN rows, or
// none at all, counts 0, which makes SetCurrentDnRow refuse every index.
int TCatDztItemRecords::DnRowCount() const
{
    if (const auto *orifices = dynamic_cast<const TCatDztOrificeItem *>(FItem))
        return orifices->GetDnCount();
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    return item ? item->GetDnCount() : 0;
}

// The highest number of DN rows the first connection allows, or -1 for no limit. It uses the same
// size series as the edit mode value of PF_Dn, so a row beyond the limit would have no size to
// show.
int TCatDztItemRecords::DnRowLimit() const
{
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    if (!item)
        return -1;
    switch (ConnKindOf(item->GetConn1Type())) {
    case TConnKind::ckPipeSize: {
        const TCatPipeItem *pipe = item->GetOwnerPipe();
        // 0 is a real limit, unlike -1: without an owner pipe there are no sizes, and InsertDnRow
        // refuses even the first row because 0 >= 0.
        return pipe ? pipe->GetDnCount() : 0;
    }
    case TConnKind::ckNominal:
        return KNominalDnCount;
    case TConnKind::ckMetric:
        return KMetricThreadCount;
    case TConnKind::ckCopper:
        break;
    }
    return -1;
}

// Answers true only when a row was handed to the item. Neither the tables nor the current row are
// updated here.
bool TCatDztItemRecords::InsertDnRow(int index)
{
    if (FMode != KEditMode || !FItem)
        return false;
    if (auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem)) {
        // Orifice rows are not tied to a size series, so DnRowLimit is not asked for them.
        orifices->InsertRow(index);
        return true;
    }
    // May be null for an item of another class. The casts below then all give null as well, so
    // rowClass is false and the item is not used further down.
    auto *item = dynamic_cast<TCatDztDnItemsItem *>(FItem);
    // Only the classes of DN rows take new rows; controllers and regulators keep theirs.
    const bool rowClass = dynamic_cast<TCatDztKvItem *>(item) || dynamic_cast<TCatDztCompensatorItem *>(item) ||
                          dynamic_cast<TCatDztKvFQItem *>(item) || dynamic_cast<TCatDztRKvItem *>(item) ||
                          dynamic_cast<TCatDztTVCyrKvItem *>(item) || dynamic_cast<TCatDztFMItem *>(item) ||
                          dynamic_cast<TCatDztPRegItem *>(item);
    if (!rowClass)
        return false;
    const int limit = DnRowLimit();
    // Refuses when the series is used up: with a limit of 12, a twelfth row is still taken and a
    // thirteenth is not.
    if (limit >= 0 && item->GetDnCount() >= limit)
        return false;
    item->InsertDnRow(index);
    return true;
}

// Only rows of an orifice item are deleted here; for other items, outside editing or for an index
// outside the rows the answer is false and nothing changes.
bool TCatDztItemRecords::DeleteDnRow(int index)
{
    auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem);
    if (FMode != KEditMode || !orifices || index < 0 || index >= orifices->GetDnCount())
        return false;
    // The current row is given up before it is deleted, so that the records of the group are no
    // longer linked to the object when it goes.
    if (index == FDnRow)
        SetCurrentDnRow(-1);
    orifices->DeleteRow(index);
    return true;
}

// Evaluates the row's polynomial at the given flow by adding up coefficient i times flow to the
// power i. With coefficients 1, 2, undefined and 0.5 for the powers 0 to 3 and no others, a flow
// of 2 gives 1 + 4 + 4 = 9.
double TCatDztItemRecords::KvOfFlow(const TDztKvFQDNItem &row, double flow)
{
    // Without a flow or without A0 there is no curve to evaluate. Other undefined coefficients do
    // not prevent a result; their terms are left out.
    if (IsUndefinedReal(flow) || IsUndefinedReal(row.GetA0()))
        return UndefReal;
    double kv = 0;
    double power = 1;
    for (int i = 0; i < TDztKvFQDNItem::KCoefficientCount; ++i) {
        if (const double a = row.GetCoefficient(i); !IsUndefinedReal(a))
            kv += a * power;
        // Multiplied on even when the coefficient was skipped, so that later ones keep their own
        // power. In the example above, 0.5 would otherwise be multiplied by 4 instead of 8 and the
        // result would be 7.
        power *= flow;
    }
    return kv;
}
