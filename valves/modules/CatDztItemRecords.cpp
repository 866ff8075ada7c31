/*
 * Builds the records, fields and tables through which one catalogue item is shown and edited, with
 * its DN rows, presets, temperature settings, additional fittings and series members. The
 * constructor creates the columns for the different item classes once; BindItem then links an item
 * and picks the records its class needs, and SetMode decides what may be edited. The handlers read
 * FItem, FMode, FDnRow and FSeriesRow when they are called, so a change to this shared state has
 * to be followed by a refresh of the tables that depend on it. SetCurrentDnRow passes a chosen row
 * on to the DN columns and the preset tables.
 */
#include "valves/modules/CatDztItemRecords.h"

#include "catalogue/lists/CatColors.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/documents/DocItem.h"
#include "catalogue/items/SeriesItems.h"
#include "controls/LinesDataSource.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPumpsModule.h"
#include "pipes/ConnectionDescriptors.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/LookUp.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/items/AddFittItem.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/items/CatDztItemCommon.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/modules/CatFittModule.h"
#include "valves/modules/ItemRecordParts.h"
#include "valves/items/DztRows.h"
#include "valves/AddFittItemsTable.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Creates a field that reads and writes the named property of whatever object its record is linked
// to. The property is named by text, so a misspelt name is not caught by the compiler.
template <class F>
F *Bound(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption, const char *property,
         const char *units = nullptr)
{
    auto *field = NewPropertyPartField<F>(owner, record, name, caption, property);
    // The units are converted from UTF-8 because they hold characters such as the degree sign and
    // the raised 3; without units the field keeps its own default.
    if (units)
        field->SetUnits(QString::fromUtf8(units));
    return field;
}

// Creates a field without a property behind it; the caller has to give it a handler that supplies
// the value. A new field made here also belongs in the list in SetMode, which sets such fields
// read-only again after it has switched the records.
template <class F> F *Computed(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetReadOnly(true);
    return field;
}

constexpr quint8 KNoDn = TCatDztOrFittItem0::KNoDn;
// The system colour of button faces.
constexpr int KBtnFaceColor = 15;

// Removed before not recommended before on order; set while the table draws, so the bound
// controls are not refreshed.
void ColourLikeRow(TCustomQXField *sender)
{
    // DN rows, presets and temperature settings are all asked through this one class. A cell
    // without a row, or with an object of another class, falls through to an invalid colour and so
    // gets its background reset.
    const auto *row = dynamic_cast<const TDztDNOrPresetOrTcyrItem0 *>(sender->GetLinkedObject());
    const QColor colour = !row                    ? QColor()
                          : row->GetRemoved()      ? CatColors().Removed
                          : row->GetNotRecommend() ? CatColors().NotRecommended
                          : row->GetNeedOrder()    ? CatColors().NeedOrder
                                                   : QColor();
    // The suspension lasts as long as this local object, so it has to stay a named variable above
    // both branches; as a temporary it would end before the colour is set.
    TRecordRefreshSuspension suspended;
    if (colour.isValid())
        sender->SetBackGroundColor(FromQColor(colour));
    else
        sender->ResetBackGroundColor();
}

// The smallest or largest kv of a row's kv presets (undefined ones skipped); the row's own range
// for rows without them.
double KvRangeOf(const TDztDNItem0 &row, bool smallest)
{
    const auto *presets = dynamic_cast<const TDztDNPresetItem0 *>(&row);
    // A row that could list presets but has none yet is treated like a row of a class without
    // them.
    if (!presets || presets->GetPresetCount() == 0)
        return smallest ? row.GetKvmin() : row.GetKvmax();
    double result = UndefReal;
    for (int i = 0; i < presets->GetPresetCount(); ++i) {
        const double kv = presets->GetPreset(i)->GetKv();
        // An undefined result means that nothing has been found yet, so the first defined kv is
        // taken whatever its size. Presets of undefined, 0.4 and 0.2 give 0.2 as the smallest and
        // 0.4 as the largest; with undefined ones alone the result stays undefined.
        if (!IsUndefinedReal(kv) && (IsUndefinedReal(result) || (smallest ? kv < result : kv > result)))
            result = kv;
    }
    return result;
}

// Gives the row colour to the fields that have no cell style handler yet. A field with its own
// handler keeps it and has to call ColourLikeRow itself. Fields added to the record later are not
// reached, so this has to run after the last one.
void ColourColumnsLikeRows(TQXDBRecord *record)
{
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (TCustomQXField *field = record->GetField(i); field && !field->OnGetTabCellStyle)
            field->OnGetTabCellStyle = [](TCustomQXField *sender, QChar &) { ColourLikeRow(sender); };
}

} // namespace

int DocumentCountOf(const TCatItem *item)
{
    // A missing item and an item without a document list both count as no documents, so cells of
    // empty rows need no test of their own.
    const TObjectCollection *docs = item ? item->GetDocItems() : nullptr;
    return docs ? docs->Count() : 0;
}

QString DocumentCaptionOf(const TCatItem *item)
{
    const TObjectCollection *docs = item ? item->GetDocItems() : nullptr;
    // The caption is taken from the first entry alone, and only if it is a TDocItem0; an empty
    // list must not be asked for its entry 0.
    const auto *first = docs && docs->Count() > 0 ? dynamic_cast<const TDocItem0 *>(docs->At(0)) : nullptr;
    return first ? first->GetCaption() : QString();
}

void GiveColumnWidths(TQXDBRecord *record)
{
    constexpr qint32 KLeast = 8;
    // Widths already set are left alone. The width is measured on the caption without its markup,
    // since markup characters take no room on screen: a caption of 13 letters gives 13 + 2 = 15,
    // and one of 2 letters gives 4, which is raised to 8.
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (TCustomQXField *field = record->GetField(i); field && field->TabDisplayLength() <= 0)
            field->SetTabDisplayLength(std::max(KLeast, qint32(StripMarkup(field->GetCaption()).size()) + 2));
}

// The order of the steps matters. The DN group has to exist before BuildTables hands it to the DN
// table, and the records have to be complete before they are finished, given widths and searched
// by name. The handlers set on the way refer to tables that are created later, so they must not
// run before the constructor is through.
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
    // Comes before the link handler is set, because that handler looks up PF_NotUpdated, which is
    // created in here.
    BuildItemFields();
    R_CatItem->OnLinkObject = [this](TCustomQXDBRecord *) { R_CatItemLinkObject(); };

    BuildDnRecords();
    R_DnItemGroup = new TQXDBRecordsGroup(this);
    R_DnItemGroup->setObjectName(QStringLiteral("R_DnItemGroup"));
    BuildTables();
    BuildPresetRecords();
    BuildAddFittRecords();
    BuildSeriesRecords();
    // The three records left out hold a single item each and are not the columns of a table built
    // here, so they need no column widths.
    for (TQXDBRecord *record : AllRecords()) {
        FinishPartRecord(record);
        if (record != R_CatItem && record != R_SeriesCatItem && record != R_Manifold2CatItem)
            GiveColumnWidths(record);
    }
    // Hidden in every mode: the fields of the 16-bit edition, the editing state and the
    // controller's coefficients; the row-only fields come back while editing.
    for (const char *name : {"PF_CatEditState", "PF_CatEditRemarks"})
        Field(name)->SetVisible(false);
    // These names are searched in all records, not just in the item's own. The joined name is a
    // temporary that lives until the end of the whole call, which is long enough for constData().
    for (int i = 0; i <= 9; ++i)
        AnyField(("PF_A" + QByteArray::number(i)).constData())->SetVisible(false);
    for (int i = 0; i <= 4; ++i)
        AnyField(("PF_PresetSdPA" + QByteArray::number(i)).constData())->SetVisible(false);
    // Has to come last: it looks up fields of many records by name and uses the results without
    // testing them for null.
    SetMode(0);
}

// The names of the row fields that ShowFieldsOfClass shows while editing and hides otherwise. Each
// has to match a field in one of the records exactly, as the caller does not test the result of
// the search.
const QList<const char *> &TCatDztItemRecords::RowOnlyFieldNames()
{
    static const QList<const char *> names = {
        "PF_DnSymbol", "PF_DnWeight", "PF_DnCapacityL", "PF_DnPmin", "PF_DnPmax", "PF_Dn1Data", "PF_Dn2Data",
        "PF_DnA0",     "PF_DnA1",     "PF_DnA2",        "PF_DnA3",   "PF_DnA4",   "PF_DnA5",    "PF_DnA6",
        "PF_PresetCatSymbol", "PF_PresetPrice"};
    return names;
}

// Finds the position of a row in the bound item. KNoDn answers for an item of another class and
// for an orifice row that is not found, and callers have to test for it before they use the index.
quint8 TCatDztItemRecords::DnIndexOf(const TStreamableObject *row) const
{
    if (const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem))
        return item->IndexOfDnItem(dynamic_cast<const TDztDNItem0 *>(row));
    // Orifice rows have their own list and are compared by address, so a copy of a row is not
    // found.
    if (const auto *orifices = dynamic_cast<const TCatDztOrificeItem *>(FItem))
        for (int i = 0; i < orifices->GetDnCount(); ++i)
            if (orifices->GetRow(i) == row)
                return quint8(i);
    return KNoDn;
}

// Adds a zeta column that stores nothing itself: it is worked out from the kv field and written
// back to it. The conversion depends on the DN, and dn tells it for the cell being drawn, because
// a DN row and a preset find their index in different ways. Both fields belong to the same record,
// so the kv read here is that of the same row.
TEventFloatField *TCatDztItemRecords::NewZetaField(TQXDBRecord *record, const char *name, TCustomQXField *kvField,
                                                   std::function<quint8(TCustomQXField *)> dn)
{
    auto *zeta = NewPartField<TEventFloatField>(this, record, name, QStringLiteral("!^z"));
    zeta->SetNumFp(2);
    // The handlers outlive this function, so the kv field's pointer and the index function are
    // captured by value and not by reference.
    zeta->OnGetValue = [this, kvField, dn](TCustomQXField *sender, double &value) {
        const quint8 index = dn(sender);
        value = FItem && index != KNoDn ? FItem->KvToZeta(index, kvField->GetAsFloat()) : UndefReal;
    };
    // A zeta typed in is stored as the kv that gives it.
    zeta->OnSetValue = [this, kvField, dn](TCustomQXField *sender, double value) {
        // Without an item or a DN index there is no way to convert, so the typed value is dropped
        // and the kv stays as it was.
        const quint8 index = dn(sender);
        if (!FItem || index == KNoDn)
            return;
        // Clearing the zeta clears the kv as well. Afterwards the controls are updated, so that
        // the field shows the zeta worked out from the stored kv and not the text as typed.
        kvField->SetAsFloat(IsUndefinedReal(value) ? UndefReal : FItem->ZetaToKv(index, value));
        sender->UpdateControls();
    };
    return zeta;
}

// Adds the order number, price and flags that DN rows, orifices, presets and temperature settings
// share. The prefix keeps the names apart: PF_Dn gives PF_DnCatSymbol, and PF_Preset gives
// PF_PresetCatSymbol. Call it after the record's other fields, because it ends by colouring the
// columns that exist at that point.
void TCatDztItemRecords::AddRowStatusFields(TQXDBRecord *record, const char *prefix)
{
    const QByteArray p(prefix);
    Bound<TPropertyStringField>(this, record, (p + "CatSymbol").constData(), QStringLiteral("Bestellnummer"),
                                "CatSymbol")
        ->SetMaxLength(20);
    Bound<TPropertyFloatField>(this, record, (p + "Price").constData(), QStringLiteral("Preis"), "ItemPrice")
        ->SetNumFp(2);
    const struct {
        const char *Suffix, *Property, *Units;
    } flags[] = {{"NeedOrder", "NeedOrder", "Best."}, {"Removed", "Removed", "gez."},
                 {"NotRecommend", "NotRecommend", "empf."}};
    for (const auto &f : flags) {
        // The DN record's flag of not recommended rows has its own name.
        const QByteArray name = p == "PF_Dn" && QByteArray(f.Suffix) == "NotRecommend" ? QByteArray("PF_NotRecommend")
                                                                                      : p + f.Suffix;
        Bound<TPropertyBooleanField>(this, record, name.constData(), QString(), f.Property, f.Units);
    }
    ColourColumnsLikeRows(record);
}

// The DN columns are split over several small records, so that DnRecordsFor can put together the
// set that fits an item's class. The fields shared by most classes are thus created once and not
// once for each class.
void TCatDztItemRecords::BuildDnRecords()
{
    // The DN index of the row a DN field shows.
    const auto rowIndex = [this](TCustomQXField *sender) { return DnIndexOf(sender->GetLinkedObject()); };

    R_DnItem0 = NewPartRecord(this, "R_DnItem0");
    PF_Dn = Computed<TEventIntegerField>(this, R_DnItem0, "PF_Dn", QStringLiteral("dn"));
    PF_Dn->SetUnits(QStringLiteral("mm"));
    // Starts from an undefined value, so a case below that finds no size leaves the cell empty.
    PF_Dn->OnGetValue = [this, rowIndex](TCustomQXField *sender, qint32 &value) {
        value = UndefInt;
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        const quint8 row = rowIndex(sender);
        if (!item || row == KNoDn)
            return;
        // Outside editing the size comes from the item itself; while editing it is read off the
        // size series by the row's position.
        if (FMode != KEditMode) {
            value = item->GetConn1SizeAny(row);
            return;
        }
        // While editing, the DN follows the size series of the first connection.
        switch (ConnKindOf(item->GetConn1Type())) {
        // Row 3 shows the fourth DN of the owning pipe. A row beyond the end of the series, or an
        // item without a pipe, stays undefined; the other series are guarded in the same way.
        case TConnKind::ckPipeSize:
            if (const TCatPipeItem *pipe = item->GetOwnerPipe(); pipe && row < pipe->GetDnCount())
                value = pipe->GetDn(row);
            break;
        case TConnKind::ckNominal:
            if (row < KNominalDnCount)
                value = GetNominalDn(row);
            break;
        case TConnKind::ckMetric:
            if (row < KMetricThreadCount)
                value = GetMetricThreadSize(row);
            break;
        // No series is looked up for this kind, so the value stays undefined while editing.
        case TConnKind::ckCopper:
            break;
        }
    };
    // Shown as the item's DN text of the row.
    PF_Dn->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        const auto *row = dynamic_cast<const TDztDNItem0 *>(sender->GetLinkedObject());
        useDefaultProc = true;
        if (!display || FMode == KEditMode || !item || !row)
            return;
        text = item->DnRowText(*row);
        useDefaultProc = text.isEmpty();
    };
    // The connection descriptors of the row: the stored ones are edited, the effective ones shown.
    for (int end = 1; end <= 2; ++end) {
        // Both ends get the same handlers. The number of the end is captured by value, because the
        // handlers run long after this loop has finished.
        const QByteArray name = "PF_Dn" + QByteArray::number(end) + "Data";
        auto *data = Bound<TPropertyIntegerField>(this, R_DnItem0, name.constData(), QStringLiteral("Dn!-%1").arg(end),
                                                  ("Conn" + QByteArray::number(end) + "Descriptor").constData());
        (end == 1 ? PF_Dn1Data : PF_Dn2Data) = data;
        data->SetTabDisplayLength(12);
        if (end == 1)
            data->SetHint(QStringLiteral("Erste Angabe zu erstem Abschluss und Durchmesser (Eingang)"));
        // Takes over the text completely, so the packed integer is not shown as a number; each
        // early return leaves the cell empty.
        data->OnGetText = [this, end, rowIndex](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
            useDefaultProc = false;
            text.clear();
            if (!FItem || !sender->GetLinkedObject())
                return;
            // The table draws the value text: a row without its own shows the item's (inherited).
            qint32 descriptor = sender->GetAsInteger();
            // The row's own descriptor wins. The item is asked only when the row has none and its
            // position is known, because the inherited descriptor depends on the DN index.
            if (IsUndefinedInt(descriptor) && rowIndex(sender) != KNoDn) {
                descriptor = FItem->GetConnDescriptor(end, rowIndex(sender));
                // An inherited descriptor may have a type but no size. It then says nothing about
                // this row, and the cell stays empty.
                if (IsUndefinedInt(descriptor) || (quint32(descriptor) & 0xFFFF) == KNoConnSize)
                    return;
            }
            if (!IsUndefinedInt(descriptor))
                text = FormatConnection(descriptor, FItem->GetOwnerPipe(), false);
        };
        // Checks the text with the same owning pipe that OnSetText parses it with, so both judge
        // by the same sizes. Without an item the pipe is null.
        data->OnCheckText = [this](TCustomQXField *, bool show, bool, const QString &text, quint8 &result,
                                   bool &useDefaultProc) {
            useDefaultProc = false;
            result = CheckConnectionText(text, FItem ? FItem->GetOwnerPipe() : nullptr, show, false) ? 0 : 5;
        };
        data->OnSetText = [this](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
            useDefaultProc = false;
            qint32 descriptor = UndefInt;
            // Blank text stores UndefInt, which lets the row inherit the item's connection again.
            // Text that cannot be parsed leaves the stored descriptor untouched.
            if (!IsBlankText(text) && !ParseConnection(text, FItem ? FItem->GetOwnerPipe() : nullptr, descriptor))
                return;
            sender->SetAsInteger(descriptor);
        };
        // A row without a descriptor of its own shows the item's: the inherited style.
        data->OnGetTabCellStyle = [](TCustomQXField *sender, QChar &style) {
            // Called by hand because ColourColumnsLikeRows passes over fields that have a handler
            // already; without this line the column would stay uncoloured.
            ColourLikeRow(sender);
            if (sender->GetLinkedObject() && IsUndefinedInt(sender->GetAsInteger()))
                style = QChar(KInheritedCellStyle);
        };
    }

    R_DnKvItem = NewPartRecord(this, "R_DnKvItem");
    PF_DnKv = Bound<TPropertyFloatField>(this, R_DnKvItem, "PF_DnKv", QStringLiteral("K!-v"), "Kv", "m³/h");
    PF_DnDzeta = NewZetaField(R_DnKvItem, "PF_DnDzeta", PF_DnKv, rowIndex);
    PF_DnDzeta->SetMaxValue(100000);

    R_DnKvFQItem = NewPartRecord(this, "R_DnKvFQItem");
    const char *const coefficients[] = {"PF_DnA0", "PF_DnA1", "PF_DnA2", "PF_DnA3", "PF_DnA4", "PF_DnA5", "PF_DnA6"};
    // The fields are created from the highest coefficient down to A0, while PF_DnA stays indexed
    // by the coefficient's number, so PF_DnA[0] is A0 in spite of the reversed order.
    for (int i = 6; i >= 0; --i) {
        const QByteArray property = "A" + QByteArray::number(i);
        PF_DnA[i] = Bound<TPropertyFloatField>(this, R_DnKvFQItem, coefficients[i], QString::fromLatin1(property),
                                               property.constData());
    }
    PF_KvMin = Computed<TEventFloatField>(this, R_DnKvFQItem, "PF_KvMin", QStringLiteral("Kv!-min"));
    PF_KvMax = Computed<TEventFloatField>(this, R_DnKvFQItem, "PF_KvMax", QStringLiteral("Kv!-max"));
    for (TEventFloatField *field : {PF_KvMin, PF_KvMax}) {
        field->SetUnits(QStringLiteral("m3/h"));
        field->SetNumFp(2);
        const bool low = field == PF_KvMin;
        // For these rows kv depends on the flow, so the two columns show the kv at the row's least
        // and greatest flow. They are not a search for the smallest and largest kv in between.
        field->OnGetValue = [low](TCustomQXField *sender, double &value) {
            const auto *row = dynamic_cast<const TDztKvFQDNItem *>(sender->GetLinkedObject());
            value = row ? KvOfFlow(*row, low ? row->GetD_Qmin() : row->GetD_Qmax()) : UndefReal;
        };
    }

    R_DnFMItem = NewPartRecord(this, "R_DnFMItem");
    PF_DnMFKv = Bound<TPropertyFloatField>(this, R_DnFMItem, "PF_DnMFKv", QStringLiteral("K!-v"), "Kv", "m³/h");
    PF_DNMFDzata = NewZetaField(R_DnFMItem, "PF_DNMFDzata", PF_DnMFKv, rowIndex);
    PF_DNMFDzata->SetMaxValue(100000);
    const struct {
        const char *Name, *Caption, *Property;
    } meter[] = {{"PF_DnMFQmin", "Q!-min", "D_Qmin"},
                 {"PF_DnMFQt", "Q!-t", "Qt"},
                 {"PF_DnMFQn", "Q!-n", "Qn"},
                 {"PF_DnMFQmax", "Q!-max", "D_Qmax"}};
    for (const auto &m : meter)
        Bound<TPropertyFloatField>(this, R_DnFMItem, m.Name, QString::fromLatin1(m.Caption), m.Property, "m³/h")
            ->SetNumFp(3);

    // The kv range of the row's presets and its zeta.
    R_DnRKvItem = NewPartRecord(this, "R_DnRKvItem");
    PF_DnKvMin = Computed<TEventFloatField>(this, R_DnRKvItem, "PF_DnKvMin", QStringLiteral("Kv!-min"));
    PF_DnKvMax = Computed<TEventFloatField>(this, R_DnRKvItem, "PF_DnKvMax", QStringLiteral("Kv!-max"));
    PF_DnDzetaMin = Computed<TEventFloatField>(this, R_DnRKvItem, "PF_DnDzetaMin", QStringLiteral("!^z!~!-min"));
    PF_DnDzetaMax = Computed<TEventFloatField>(this, R_DnRKvItem, "PF_DnDzetaMax", QStringLiteral("!^z!~!-max"));
    for (TEventFloatField *field : {PF_DnKvMin, PF_DnKvMax, PF_DnDzetaMin, PF_DnDzetaMax}) {
        // Low means the lower end of the kv range. The largest zeta therefore belongs to the low
        // side together with the smallest kv, and the smallest zeta to the high side.
        const bool low = field == PF_DnKvMin || field == PF_DnDzetaMax;
        const bool zeta = field == PF_DnDzetaMin || field == PF_DnDzetaMax;
        if (!zeta)
            field->SetUnits(QStringLiteral("m³/h"));
        field->SetNumFp(zeta ? 2 : 3);
        // The smallest kv gives the largest zeta.
        field->OnGetValue = [this, low, zeta, rowIndex](TCustomQXField *sender, double &value) {
            const auto *row = dynamic_cast<const TDztDNItem0 *>(sender->GetLinkedObject());
            // The value holds the kv first; for the zeta columns it is then converted in place
            // with the DN index of the same row.
            value = row ? KvRangeOf(*row, low) : UndefReal;
            if (zeta)
                value = FItem && row ? FItem->KvToZeta(rowIndex(sender), value) : UndefReal;
        };
    }

    R_DnItemQ = NewPartRecord(this, "R_DnItemQ");
    PF_Qmin = Bound<TPropertyFloatField>(this, R_DnItemQ, "PF_Qmin", QStringLiteral("Q!-min"), "D_Qmin", "m³/h");
    PF_Qmax = Bound<TPropertyFloatField>(this, R_DnItemQ, "PF_Qmax", QStringLiteral("Q!-max"), "D_Qmax", "m³/h");

    R_DnItemPreg = NewPartRecord(this, "R_DnItemPreg");
    Bound<TPropertyFloatField>(this, R_DnItemPreg, "PF_QminPreg", QStringLiteral("Q!-min"), "D_Qmin", "m³/h");
    Bound<TPropertyFloatField>(this, R_DnItemPreg, "PF_QmaxHouse", QStringLiteral("Q!-max M"), "QmaxHouse", "m³/h");
    Bound<TPropertyFloatField>(this, R_DnItemPreg, "PF_QmaxIndustry", QStringLiteral("Q!-max P"), "QmaxIndustry",
                               "m³/h");
    for (const auto &[name, caption, property] :
         {std::tuple<const char *, const char *, const char *>{"PF_Poutmin", "Pr!-min", "Poutmin"},
          {"PF_Poutmax", "Pr!-max", "Poutmax"}}) {
        // Stored in Pa, shown in kPa.
        auto *pressure = Bound<TPropertyFloatField>(this, R_DnItemPreg, name, QString::fromLatin1(caption), property,
                                                    "kPa");
        // A stored 200000 Pa is shown as 200 kPa.
        pressure->SetDisplayScale(0.001);
        pressure->SetMinValue(50);
        pressure->SetMaxValue(1000);
        pressure->SetNumFp(1);
    }

    R_DnTVCyrItem = NewPartRecord(this, "R_DnTVCyrItem");
    PF_Kvdismin = Bound<TPropertyFloatField>(this, R_DnTVCyrItem, "PF_Kvdismin", QStringLiteral("Kv!-dis,min"),
                                             "Kvdismin", "m³/h");
    PF_Kvdismin->SetMinValue(0.05);
    PF_Kvdismin->SetMaxValue(2);
    PF_Kvdis = Bound<TPropertyFloatField>(this, R_DnTVCyrItem, "PF_Kvdis", QStringLiteral("Kv!-dis"), "Kvdis", "m³/h");
    PF_Kvdis->SetMinValue(0.05);
    PF_Kvdis->SetMaxValue(10);
    PF_DztDismin = NewZetaField(R_DnTVCyrItem, "PF_DztDismin", PF_Kvdismin, rowIndex);
    PF_DztDis = NewZetaField(R_DnTVCyrItem, "PF_DztDis", PF_Kvdis, rowIndex);
    // NewZetaField gives each of its columns the same caption, so the two are told apart here.
    PF_DztDismin->SetCaption(QStringLiteral("!^z!~!-dis,min"));
    PF_DztDis->SetCaption(QStringLiteral("!^z!~!-dis"));
    for (TEventFloatField *zeta : {PF_DztDismin, PF_DztDis}) {
        zeta->SetMinValue(0.1);
        zeta->SetMaxValue(1000000);
    }

    R_DnRQItem = NewPartRecord(this, "R_DnRQItem");
    PF_DN_NInserts = Bound<TPropertyIntegerField>(this, R_DnRQItem, "PF_DN_NInserts", QStringLiteral("Nw"), "NInserts");
    PF_DN_NInserts->SetMinValue(1);
    Bound<TPropertyBooleanField>(this, R_DnRQItem, "PF_DN_NeedAllInserts", QStringLiteral("W"), "NeedAllInserts");

    // Stored in m, shown in mm.
    R_DnCompensatorItem = NewPartRecord(this, "R_DnCompensatorItem");
    PF_dLplus = Bound<TPropertyFloatField>(this, R_DnCompensatorItem, "PF_dLplus", QStringLiteral("dL+"), "dLplus", "mm");
    PF_dLminus =
        Bound<TPropertyFloatField>(this, R_DnCompensatorItem, "PF_dLminus", QStringLiteral("dL-"), "dLminus", "mm");
    for (TPropertyFloatField *length : {PF_dLplus, PF_dLminus}) {
        // A stored 0.025 m is shown as 25 mm, which is why no decimals are needed.
        length->SetDisplayScale(1000);
        length->SetMinValue(1);
        length->SetMaxValue(1000);
        length->SetNumFp(0);
    }
    PF_dL = Computed<TEventFloatField>(this, R_DnCompensatorItem, "PF_dL", QStringLiteral("dL"));
    PF_dL->SetUnits(QStringLiteral("mm"));
    PF_dL->SetDisplayScale(1000);
    PF_dL->SetNumFp(0);
    // Read from the row each time and not kept, so the column follows a change to dL+ or dL- at
    // the next drawing.
    PF_dL->OnGetValue = [](TCustomQXField *sender, double &value) {
        const auto *row = dynamic_cast<const TDztCompensatorDNItem *>(sender->GetLinkedObject());
        value = row ? row->GetdL() : UndefReal;
    };

    R_DnManifoldItem = NewPartRecord(this, "R_DnManifoldItem");
    PF_Nmin = Bound<TPropertyIntegerField>(this, R_DnManifoldItem, "PF_Nmin", QStringLiteral("N!-min"), "D_Nmin");
    PF_Nmax = Bound<TPropertyIntegerField>(this, R_DnManifoldItem, "PF_Nmax", QStringLiteral("N!-max"), "D_Nmax");
    for (TPropertyIntegerField *field : {PF_Nmin, PF_Nmax}) {
        field->SetMinValue(1);
        field->SetMaxValue(100);
    }

    // The columns common to the DN rows: pressure limits, symbol, weight, content, order number,
    // price and flags. DnRecordsFor puts this record last in each set except that of the orifices,
    // so they follow the columns special to the class.
    R_DnItem = NewPartRecord(this, "R_DnItem");
    for (const auto &[name, caption, property] :
         {std::tuple<const char *, const char *, const char *>{"PF_DndPmin", "!^D!~p!-min", "D_dPmin"},
          {"PF_DndPmax", "!^D!~p!-max", "D_dPmax"}}) {
        auto *dp = Bound<TPropertyFloatField>(this, R_DnItem, name, QString::fromLatin1(caption), property, "kPa");
        dp->SetDisplayScale(0.001);
        dp->SetNumFp(1);
    }
    for (const auto &[name, caption, property] :
         {std::tuple<const char *, const char *, const char *>{"PF_DnPmin", "P!-min", "Pmin"},
          {"PF_DnPmax", "P!-max", "Pmax"}}) {
        auto *pressure = Bound<TPropertyFloatField>(this, R_DnItem, name, QString::fromLatin1(caption), property, "MPa");
        pressure->SetDisplayScale(1e-06);
        pressure->SetNumFp(2);
    }
    Bound<TPropertyStringField>(this, R_DnItem, "PF_DnSymbol", QStringLiteral("Kennzeichnung"), "Symbol")
        ->SetMaxLength(20);
    Bound<TPropertyFloatField>(this, R_DnItem, "PF_DnWeight", QStringLiteral("Gewicht"), "Weight", "kg")->SetNumFp(2);
    Bound<TPropertyFloatField>(this, R_DnItem, "PF_DnCapacityL", QStringLiteral("Inhalt"), "CapacityL", "l")
        ->SetNumFp(2);
    AddRowStatusFields(R_DnItem, "PF_Dn");
    // AddRowStatusFields does not hand back the fields it creates, so these two are found again by
    // the names it put together from the prefix PF_Dn.
    PF_DnCatSymbol = dynamic_cast<TPropertyStringField *>(R_DnItem->FindFieldByName(QStringLiteral("PF_DnCatSymbol")));
    PF_DnPrice = dynamic_cast<TPropertyFloatField *>(R_DnItem->FindFieldByName(QStringLiteral("PF_DnPrice")));

    R_DnOrificeItem = NewPartRecord(this, "R_DnOrificeItem");
    PF_OrificeSymbol =
        Bound<TPropertyStringField>(this, R_DnOrificeItem, "PF_OrificeSymbol", QStringLiteral("Symbol"), "Symbol");
    PF_OrificeDninsmm =
        Bound<TPropertyFloatField>(this, R_DnOrificeItem, "PF_OrificeDninsmm", QStringLiteral("d!-w"), "Dinsmm", "mm");
    PF_OrificeDninsmm->SetMinValue(2);
    PF_OrificeDninsmm->SetMaxValue(500);
    for (const auto &[name, caption, property] :
         {std::tuple<const char *, const char *, const char *>{"PF_OrificedPmin", "!^D!~p!-min", "D_dPmin"},
          {"PF_OrificedPmax", "!^D!~p!-max", "D_dPmax"}}) {
        auto *dp =
            Bound<TPropertyFloatField>(this, R_DnOrificeItem, name, QString::fromLatin1(caption), property, "kPa");
        dp->SetDisplayScale(0.001);
        dp->SetNumFp(1);
    }
    // PF_OrificeCatSymbol, PF_OrificePrice and the flags.
    AddRowStatusFields(R_DnOrificeItem, "PF_Orifice");

    R_DnSDPItem = NewPartRecord(this, "R_DnSDPItem");
    const struct {
        const char *Name, *Caption, *Property;
    } kvRange[] = {{"PF_DNSDPKvmin", "Kv!-min", "Kvmin"}, {"PF_DNSDPKvopt", "Kv!-opt", "KvOpt"},
                   {"PF_DNSDPKvmax", "Kv!-max", "Kvmax"}};
    for (const auto &k : kvRange) {
        auto *kv = Bound<TPropertyFloatField>(this, R_DnSDPItem, k.Name, QString::fromLatin1(k.Caption), k.Property,
                                              "m³/h");
        kv->SetNumFp(3);
        if (QByteArray(k.Name) == "PF_DNSDPKvopt")
            PF_DNSDPKvopt = kv;
    }
    // The controller's ten coefficients (no published properties of their own).
    const char *const controller[] = {"PF_A0", "PF_A1", "PF_A2", "PF_A3", "PF_A4",
                                      "PF_A5", "PF_A6", "PF_A7", "PF_A8", "PF_A9"};
    // The index is captured by value in both handlers, so each column keeps its own coefficient
    // after the loop. A row of another class reads as undefined, and a value typed for it is
    // ignored.
    for (int i = 0; i < TdPContrDnItem::KCoefficientCount; ++i) {
        auto *a = NewPartField<TEventFloatField>(this, R_DnSDPItem, controller[i], QStringLiteral("A%1").arg(i));
        a->OnGetValue = [i](TCustomQXField *sender, double &value) {
            const auto *row = dynamic_cast<const TdPContrDnItem *>(sender->GetLinkedObject());
            value = row ? row->GetA(i) : UndefReal;
        };
        a->OnSetValue = [i](TCustomQXField *sender, double value) {
            if (auto *row = dynamic_cast<TdPContrDnItem *>(sender->GetLinkedObject()))
                row->SetA(i, value);
        };
    }
    // Every DN column is coloured like its row.
    for (TQXDBRecord *record : {R_DnItem0, R_DnKvItem, R_DnKvFQItem, R_DnFMItem, R_DnRKvItem, R_DnItemQ, R_DnItemPreg,
                                R_DnTVCyrItem, R_DnRQItem, R_DnCompensatorItem, R_DnManifoldItem, R_DnSDPItem})
        ColourColumnsLikeRows(record);
}

namespace {

// The presets a DN row lists, whatever their class.
struct TRowPresets {
    // Borrowed, not owned. A null row is allowed: the casts below then fail, Count() gives 0 and
    // At() gives null.
    TDztDNItem0 *Row = nullptr;
    // Handed to the one-pipe, regulator and controller lists when a preset is inserted; the plain
    // kv list does not use it.
    TCatItem *Owner = nullptr;

    // The four methods test the classes in the same order, with the plain kv presets last. An
    // index from Count() thus means the same list in At(), Insert() and Delete(), even for a row
    // that fits more than one test; a new class has to be added to all four.
    int Count() const
    {
        if (auto *onePipe = dynamic_cast<T1PipePresetDztDNItem *>(Row))
            return onePipe->OnePipePresets().Count();
        if (auto *regulator = dynamic_cast<TRQDnItem *>(Row))
            return regulator->RQPresets().Count();
        if (auto *controller = dynamic_cast<TdPContrDnItem *>(Row))
            return controller->DpPresets().Count();
        if (auto *kv = dynamic_cast<TDztDNPresetItem0 *>(Row))
            return kv->GetPresetCount();
        return 0;
    }
    TStreamableObject *At(int index) const
    {
        if (auto *onePipe = dynamic_cast<T1PipePresetDztDNItem *>(Row))
            return onePipe->OnePipePresets().At(index);
        if (auto *regulator = dynamic_cast<TRQDnItem *>(Row))
            return regulator->RQPresets().At(index);
        if (auto *controller = dynamic_cast<TdPContrDnItem *>(Row))
            return controller->DpPresets().At(index);
        if (auto *kv = dynamic_cast<TDztDNPresetItem0 *>(Row))
            return kv->GetPreset(index);
        return nullptr;
    }
    // A new preset of the list's class at the index; false for a row without presets.
    bool Insert(int index) const
    {
        // Each list gets a preset of its own class. The regulator row makes its preset itself,
        // because the class to create depends on the kind of regulator.
        if (auto *onePipe = dynamic_cast<T1PipePresetDztDNItem *>(Row))
            onePipe->OnePipePresets().Insert(index, std::make_unique<T1PipePresetDztItem>(), Owner);
        else if (auto *regulator = dynamic_cast<TRQDnItem *>(Row))
            regulator->RQPresets().Insert(index, regulator->NewPreset(), Owner);
        else if (auto *controller = dynamic_cast<TdPContrDnItem *>(Row))
            controller->DpPresets().Insert(index, std::make_unique<TdPContrPresetItem>(), Owner);
        else if (auto *kv = dynamic_cast<TDztDNPresetItem0 *>(Row))
            kv->InsertPreset(index, std::make_unique<TKvPresetItem>());
        else
            return false;
        return true;
    }
    bool Delete(int index) const
    {
        // A row without presets has a count of 0, so it ends here too and the chain below always
        // has a list to delete from.
        if (index < 0 || index >= Count())
            return false;
        if (auto *onePipe = dynamic_cast<T1PipePresetDztDNItem *>(Row))
            onePipe->OnePipePresets().Delete(index);
        else if (auto *regulator = dynamic_cast<TRQDnItem *>(Row))
            regulator->RQPresets().Delete(index);
        else if (auto *controller = dynamic_cast<TdPContrDnItem *>(Row))
            controller->DpPresets().Delete(index);
        else if (auto *kv = dynamic_cast<TDztDNPresetItem0 *>(Row))
            kv->DeletePreset(index);
        return true;
    }
};

} // namespace

// Chooses the columns for the presets of a row by the row's class. The record has to suit the
// objects that TRowPresets hands out for the same row, because its fields find their data by
// property name.
TQXDBRecord *TCatDztItemRecords::PresetRecordFor(const TDztDNItem0 *row) const
{
    if (dynamic_cast<const T1PipePresetDztDNItem *>(row))
        return R_Presets1Pipe;
    // Tested before TRQDnItem, so a row that is both gets the columns with the temperature range.
    if (dynamic_cast<const TRQTDnItem *>(row))
        return R_PresetsRQT;
    if (dynamic_cast<const TRQDnItem *>(row))
        return R_PresetsRQ;
    if (dynamic_cast<const TdPContrDnItem *>(row))
        return R_PresetsdP;
    // Also the answer for a null row, so the table has a valid record when no row is chosen.
    return R_Presets;
}

void TCatDztItemRecords::RepaintDnRows() { TD_DnItems->InvalidateViews(); }

// Returns a function and not the present state: the tables are bound once in the constructor, and
// each call has to see the mode that SetMode set last.
std::function<bool()> TCatDztItemRecords::Editing() const
{
    return [this] { return FMode == KEditMode; };
}

// Builds one record for each kind of preset but a single table for them. SetCurrentDnRow exchanges
// the table's record when the chosen row is of another kind, so the table's handlers must not
// depend on a particular record.
void TCatDztItemRecords::BuildPresetRecords()
{
    // Small helpers for columns that several preset records share; they differ in field name and
    // property, as the names have to stay distinct across the records.
    const auto dpLimits = [this](TQXDBRecord *record, const char *least, const char *most) {
        for (const auto &[name, caption, property] :
             {std::tuple<const char *, const char *, const char *>{least, "!^D!~p!-min", "D_dPmin"},
              {most, "!^D!~p!-max", "D_dPmax"}}) {
            auto *dp = Bound<TPropertyFloatField>(this, record, name, QString::fromLatin1(caption), property, "kPa");
            dp->SetDisplayScale(0.001);
            dp->SetNumFp(1);
        }
    };
    const auto kvField = [this](TQXDBRecord *record, const char *name, const char *property, double least) {
        auto *kv = Bound<TPropertyFloatField>(this, record, name, QStringLiteral("K!-v"), property, "m³/h");
        kv->SetNumFp(3);
        kv->SetMinValue(least);
        // The DN row shows the kv range of its presets.
        kv->OnChange = [this](TCustomQXField *) { RepaintDnRows(); };
        return kv;
    };
    const auto flow = [this](TQXDBRecord *record, const char *name, const char *caption, const char *property) {
        Bound<TPropertyFloatField>(this, record, name, QString::fromLatin1(caption), property, "m³/h")->SetNumFp(3);
    };
    const auto symbol = [this](TQXDBRecord *record, const char *name) {
        Bound<TPropertyStringField>(this, record, name, QStringLiteral("Einstellung"), "Symbol")->SetMaxLength(20);
    };

    // The kv presets of the listed DN row.
    R_Presets = NewPartRecord(this, "R_Presets");
    symbol(R_Presets, "PF_PresetSymbol");
    PF_PresetKv = kvField(R_Presets, "PF_PresetKv", "Kv", 0);
    // At the remembered row; a preset that is not the row's has none.
    PF_PresetDzeta = NewZetaField(R_Presets, "PF_PresetDzeta", PF_PresetKv, [this](TCustomQXField *sender) {
        // The linked object of a preset cell is the preset and not its DN row, so DnIndexOf cannot
        // be used here. The remembered row stands in for it, after a check that the preset really
        // belongs to that row.
        const auto *row = dynamic_cast<const TDztDNPresetItem0 *>(CurrentDnRow());
        const auto *preset = dynamic_cast<const TKvPresetItem *>(sender->GetLinkedObject());
        return row && row->IndexOfPreset(preset) >= 0 ? quint8(FDnRow) : KNoDn;
    });
    dpLimits(R_Presets, "PF_PresetdPmin", "PF_PresetdPmax");
    AddRowStatusFields(R_Presets, "PF_Preset");

    // One-pipe presets: the share of the radiator and the kv of the branch and the run.
    R_Presets1Pipe = NewPartRecord(this, "R_Presets1Pipe");
    symbol(R_Presets1Pipe, "PF_Preset1PipeSymbol");
    auto *beta = Bound<TPropertyFloatField>(this, R_Presets1Pipe, "PF_Preset1PipeBeta", QStringLiteral("!^b"), "Beta");
    beta->SetMinValue(0.0001);
    beta->SetMaxValue(1);
    beta->SetNumFp(3);
    for (const auto &[name, caption, property] :
         {std::tuple<const char *, const char *, const char *>{"PF_Preset1PipeKvb", "K!-vb", "Kvb"},
          {"PF_Preset1PipeKvg", "K!-vg", "Kvr"}}) {
        auto *kv = Bound<TPropertyFloatField>(this, R_Presets1Pipe, name, QString::fromLatin1(caption), property,
                                              "m³/h");
        kv->SetMinValue(0.0001);
        kv->SetMaxValue(10);
        kv->SetNumFp(3);
        // Changing this kv repaints the DN rows, while a change to the other one does not.
        if (QByteArray(name) == "PF_Preset1PipeKvb")
            kv->OnChange = [this](TCustomQXField *) { RepaintDnRows(); };
    }
    dpLimits(R_Presets1Pipe, "PF_Preset1PipedPmin", "PF_Preset1PipedPmax");
    AddRowStatusFields(R_Presets1Pipe, "PF_Preset1Pipe");

    // Flow regulator presets, and those with a temperature range.
    R_PresetsRQ = NewPartRecord(this, "R_PresetsRQ");
    symbol(R_PresetsRQ, "PF_PresetRQSymbol");
    kvField(R_PresetsRQ, "PF_PresetRQKv", "Kv", 0.0001);
    flow(R_PresetsRQ, "PF_PresetRQQ", "Q", "D_Qmax");
    AddRowStatusFields(R_PresetsRQ, "PF_PresetRQ");
    R_PresetsRQT = NewPartRecord(this, "R_PresetsRQT");
    symbol(R_PresetsRQT, "PF_PresetRQTSymbol");
    kvField(R_PresetsRQT, "PF_PresetRQTKv", "Kv", 0.0001);
    flow(R_PresetsRQT, "PF_PresetRQTQmax", "Q!-max", "D_Qmax");
    const struct {
        const char *Name, *Caption, *Property;
    } temperatures[] = {{"PF_PresetRQTTmin", "T!-min", "Tmin"},
                        {"PF_PresetRQTTmax", "T!-max", "Tmax"},
                        {"PF_PresetRQTTnastMin", "T!-nast,min", "TNastmin"},
                        {"PF_PresetRQTTnastMax", "T!-nast,max", "TNastmax"}};
    for (const auto &t : temperatures) {
        auto *temperature = Bound<TPropertyFloatField>(this, R_PresetsRQT, t.Name, QString::fromLatin1(t.Caption),
                                                       t.Property, "°C");
        temperature->SetNumFp(1);
        // The limits hold for the range of the preset itself; the other two temperatures are left
        // without any.
        if (QByteArray(t.Name) == "PF_PresetRQTTmin" || QByteArray(t.Name) == "PF_PresetRQTTmax") {
            temperature->SetMinValue(20);
            temperature->SetMaxValue(150);
        }
    }
    AddRowStatusFields(R_PresetsRQT, "PF_PresetRQT");

    // Controller presets, one per set pressure difference.
    R_PresetsdP = NewPartRecord(this, "R_PresetsdP");
    symbol(R_PresetsdP, "PF_PresetSdPSymbol");
    Bound<TPropertyFloatField>(this, R_PresetsdP, "PF_PresetSdPdPst", QStringLiteral("!^D!~p!-st"), "dPst", "kPa")
        ->SetNumFp(1);
    const char *const coefficients[] = {"PF_PresetSdPA0", "PF_PresetSdPA1", "PF_PresetSdPA2", "PF_PresetSdPA3",
                                        "PF_PresetSdPA4"};
    for (int i = 0; i < 5; ++i)
        Bound<TPropertyFloatField>(this, R_PresetsdP, coefficients[i], QStringLiteral("A%1").arg(i),
                                   ("A" + QByteArray::number(i)).constData());
    flow(R_PresetsdP, "PF_PresetSdPQmin", "Q!-min", "D_Qmin");
    flow(R_PresetsdP, "PF_PresetSdPQmax", "Q!-max", "D_Qmax");
    AddRowStatusFields(R_PresetsdP, "PF_PresetSdP");

    TD_Presets = new TDBTabData(this);
    TD_Presets->setObjectName(QStringLiteral("TD_Presets"));
    // Builds the small view anew at each call, so the table follows the current row and item
    // without being bound again.
    const auto presets = [this] { return TRowPresets{CurrentDnRow(), FItem}; };
    TD_Presets->OnGetCount = [presets](QObject *, qint32 &count) { count = presets().Count(); };
    TD_Presets->OnGetRecordLinkedObject = [presets](QObject *, qint32 index, TStreamableObject *&object) {
        object = presets().At(index);
    };
    TD_Presets->OnInsRow = [this, presets](QObject *, qint32 index, bool &isOk) {
        // Outside editing the right side is not evaluated, so nothing is inserted. A row without
        // presets answers false as well, and the table learns through isOk that no row was added.
        isOk = FMode == KEditMode && presets().Insert(index);
        if (isOk)
            RepaintDnRows();
    };
    // Deleting follows the same rule as inserting. The DN rows are repainted because the range
    // they show may have lost its smallest or largest value.
    TD_Presets->OnDelRow = [this, presets](QObject *, qint32 index, bool &isOk) {
        isOk = FMode == KEditMode && presets().Delete(index);
        if (isOk)
            RepaintDnRows();
    };
    // A starting record, so that the table is usable before a row has been chosen; PresetRecordFor
    // gives the same one for no row.
    TD_Presets->SetQXDBRecord(R_Presets);

    // The kv presets of a controller row with a balancing valve: listed by no row.
    R_PresetsAdd = NewPartRecord(this, "R_PresetsAdd");
    symbol(R_PresetsAdd, "PF_PresetAddPSymbol");
    Bound<TPropertyFloatField>(this, R_PresetsAdd, "PF_PresetAddKv", QStringLiteral("K!-v"), "Kv", "m³/h")
        ->SetNumFp(3);
    flow(R_PresetsAdd, "PF_PresetAddQmin", "Q!-min", "D_Qmin");
    flow(R_PresetsAdd, "PF_PresetAddQmax", "Q!-max", "D_Qmax");
    TD_PresetsAdd = new TDBTabData(this);
    TD_PresetsAdd->setObjectName(QStringLiteral("TD_PresetsAdd"));
    TD_PresetsAdd->OnGetCount = [](QObject *, qint32 &count) { count = 0; };
    TD_PresetsAdd->OnGetRecordLinkedObject = [this](QObject *, qint32 index, TStreamableObject *&object) {
        const auto *row = dynamic_cast<const TdPContrRKvDNItem *>(CurrentDnRow());
        object = row ? row->GetPreset(index) : nullptr;
    };
    TD_PresetsAdd->OnInsRow = [](QObject *, qint32, bool &isOk) { isOk = false; };
    TD_PresetsAdd->OnDelRow = [](QObject *, qint32, bool &isOk) { isOk = false; };
    TD_PresetsAdd->SetQXDBRecord(R_PresetsAdd);
    for (TDBTabData *table : {TD_Presets, TD_PresetsAdd})
        table->SetReadOnly(true);
}

void TCatDztItemRecords::BuildAddFittRecords()
{
    // The additional fittings of the item: how their DN follows the item's, the fitting and how many.
    R_AddFittItem = NewPartRecord(this, "R_AddFittItem");
    Bound<TPropertyLookUpField>(this, R_AddFittItem, "PF_DnIndex", QStringLiteral("Idn"), "DnIndex");
    auto *symbol =
        Bound<TPropertyStringField>(this, R_AddFittItem, "PF_AddFittItemSymbol", QStringLiteral("Symbol"), "Symbol");
    symbol->SetMaxLength(20);
    symbol->SetTabDisplayLength(20);
    symbol->SetCharCase(TEditCharCase::ecUpperCase);
    auto *count = Bound<TPropertyIntegerField>(this, R_AddFittItem, "PF_AddFittItemN", QStringLiteral("N"), "N");
    count->SetMinValue(1);
    // An entry without a count shows none.
    count->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        // A count is stored in a byte-sized range in which 255 stands for none. The default text
        // is switched off for that value alone, so the cleared text is shown in place of the
        // number 255.
        useDefaultProc = !(sender->GetLinkedObject() && sender->GetAsInteger() == 255);
        text.clear();
    };
    TD_AddFittItems = new TDBTabData(this);
    TD_AddFittItems->setObjectName(QStringLiteral("TD_AddFittItems"));
    // Orifices carry none.
    BindAddFittItemsTable(
        TD_AddFittItems,
        [this]() -> TCatDztOrFittItem0 * { return dynamic_cast<const TCatDztOrificeItem *>(FItem) ? nullptr : FItem; },
        [this] { return FMode == KEditMode; });
    TD_AddFittItems->SetQXDBRecord(R_AddFittItem);
}

// Set from BindItem and not while building, because the lookup belongs to the fitting module,
// which need not exist when the constructor runs.
void TCatDztItemRecords::SetDnIndexLookUp(TLookUp *lookUp)
{
    if (auto *dn = dynamic_cast<TPropertyLookUpField *>(R_AddFittItem->FindFieldByName(QStringLiteral("PF_DnIndex"))))
        dn->SetLookUp(lookUp);
}

// Creates the fields of the item itself, whatever its class. Fields that suit some classes only
// are created as well and are shown or hidden later by ShowFieldsOfClass and ShowOptionFields, so
// the handlers can rely on each name being present.
void TCatDztItemRecords::BuildItemFields()
{
    // The type fields get no lookup here; SetTypeLookUps supplies it, and BindItem may exchange it
    // for a two-part manifold.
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
    } temperatures[] = {{"PF_Tmax", "Max. zeitw. Temp.", "Tmax", "°C", 20, 400},
                        {"PF_TRmin", "Min. Betriebstemp.", "TRmin", "°C", -50, 60},
                        {"PF_Tmin", "Min. zeitw. Temp.", "Tmin", "°C", -50, 60}};
    for (const auto &t : temperatures) {
        auto *field = Bound<TPropertyIntegerField>(this, R_CatItem, t.Name, QString::fromUtf8(t.Caption),
                                                   t.Property, t.Units);
        // The table holds the limits as double, but the field takes whole degrees.
        field->SetMinValue(qint32(t.Min));
        field->SetMaxValue(qint32(t.Max));
    }
    auto *pmax = Bound<TPropertyFloatField>(this, R_CatItem, "PF_Pmax", QStringLiteral("Max. Spitzendruck"), "Pmax",
                                            "MPa");
    pmax->SetMinValue(0.1);
    pmax->SetMaxValue(10);
    // A stored 600000 Pa is shown as 0.6 MPa.
    pmax->SetDisplayScale(1e-06);
    LUp_PipeConnTypes = new TLookUp(this);
    LUp_PipeConnTypes->setObjectName(QStringLiteral("LUp_PipeConnTypes"));
    FillConnTypesLookUp(*LUp_PipeConnTypes);
    // Fields for all four ends are created even if an item has fewer; ShowFieldsOfClass hides the
    // ends that are not valid outside editing. The names are put together from the number, both
    // for the field and for its property.
    for (int end = 1; end <= 4; ++end) {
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
        field->SetDisplayScale(a.Scale);
        // The scale also decides the decimals: unscaled temperatures and kelvins get one, while
        // the pressure in MPa gets three, since its range of 0.05 to 0.6 would be too coarse with
        // one.
        field->SetNumFp(a.Scale == 1 ? 1 : 3);
    }
    AddCatFlagFields(this, R_CatItem,
                     {{"PF_coGlicolProp", 198967, "coGlicolProp"},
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
                      {"PF_coOnCUPipeConn", 198977, "coOnCUPipeConn"}},
                     false);
    Bound<TPropertyBooleanField>(this, R_CatItem, "PF_NotUpdated", QStringLiteral("nicht aktualisiert"), "NotUpdated")
        ->SetHint(NotUpdatedHint());

    // The remaining options of the item (option word 1 and the manifold bit of word 2).
    const struct {
        const char *Name;
        const char *Caption;
        qint64 Text;
        const char *Property;
    } options[] = {
        {"PF_coReduction", "Reduzierstück", 0, "coReduction"},
        {"PF_coExtension", "Erweiterung", 0, "coExtension"},
        {"PF_coPSignal", "Drucksignal", 0, "coPSignal"},
        {"PF_coPSignalHole", "Öffnung", 0, "coPSignalHole"},
        {"PF_coDnDown", "Dn kleiner als Leitung", 0, "coDNDown"},
        {"PF_coDNUp", "Dn größer als Leitung", 0, "coDNUp"},
        {"PF_coAddPTodPStS", "In Stabilisierungszone im Vorl.", 0, "coAddPTodPStS"},
        {"PF_coAddPTodPStR", nullptr, 519965, "coAddPTodPStR"},
        {"PF_coInsertInRes", "In Leitungsergebnisse aufnehmen", 0, "coInsertInRes"},
        {"PF_coDontPutToMatSet", "Nicht in Materialzusammenst. aufnehmen", 0, "coDontPutToMatSet"},
        {"PF_coBuildInManifold", "Im Verteiler integriert", 0, "coBuildInManifold"},
        {"PF_coCheckQrange", "Q-Kontrolle", 0, "coCheckQrange"},
        {"PF_coRegXp", "Bereich X!-p", 0, "coRegXp"},
        {"PF_coSmoothQReg", nullptr, 519964, "coSmoothQReg"},
        {"PF_coSmoothKvReg", nullptr, 519963, "coSmoothKvReg"},
        {"PF_coAddXp", "X!-p hinzufügen", 0, "coAddXp"},
        {"PF_coXpFKv", nullptr, 519960, "coXpFKv"},
        {"PF_coXpFQ", nullptr, 519961, "coXpFQ"},
        {"PF_coXpUnitProcdP", nullptr, 519966, "coXpUnitProcdP"},
        {"PF_coSmoothdPReg", nullptr, 519962, "coSmoothdPReg"},
        {"PF_coUsedInMatSet", "In Materialzusammenst.", 0, "coUsedInMatSet"},
        {"PF_coDztSet", "Garnitur", 0, "coDztSet"},
        {"PF_coUserDztSet", "Benutzerdefinierte Garnitur", 0, "coUserDztSet"},
    };
    for (const auto &o : options) {
        // An entry without a caption of its own takes its text from the numbered texts; the number
        // 0 is used where a caption is given and is then not looked up.
        auto *option = Bound<TPropertyBooleanField>(this, R_CatItem, o.Name,
                                                    o.Caption ? QString::fromUtf8(o.Caption) : LoadNumberedText(o.Text),
                                                    o.Property);
        // Some options decide whether others are shown, so each change works out the visibility of
        // the whole group again.
        option->OnChange = [this](TCustomQXField *) { ShowOptionFields(); };
    }
    // What the item's class is: shown, never edited.
    const struct {
        const char *Name, *Caption;
        bool (*Value)(const TCatDztOrFittItem0 &);
    } classFlags[] = {
        {"PF_coGlobal", "Global", [](const TCatDztOrFittItem0 &i) { return i.GetcoGlobal(); }},
        {"PF_coSeries", "Baureihe", [](const TCatDztOrFittItem0 &i) { return i.GetIsSeries(); }},
        {"PF_coRegdP", "Stabilisator P", [](const TCatDztOrFittItem0 &i) { return i.GetcoRegdP(); }},
        {"PF_coRegQ", "Regler G", [](const TCatDztOrFittItem0 &i) { return i.GetcoRegQ(); }},
        {"PF_coFlowMeter", "Strömungsmesser", [](const TCatDztOrFittItem0 &i) { return i.GetcoFlowmeter(); }},
        {"PF_coRegKv", "Regelung k!-v", [](const TCatDztOrFittItem0 &i) { return i.GetcoRegKv(); }},
        {"PF_coNeedMatInfo", "Zusätzliche Armarturenangaben",
         [](const TCatDztOrFittItem0 &i) { return i.GetcoNeedMatInfo(); }},
        {"PF_coValveInRad", "Ventil im Heizkörper", [](const TCatDztOrFittItem0 &i) { return i.GetcoValveInRad(); }},
    };
    for (const auto &c : classFlags) {
        auto *flag = Computed<TEventBooleanField>(this, R_CatItem, c.Name, QString::fromUtf8(c.Caption));
        // The function pointer is copied into the handler, because the local table it comes from
        // is gone once this method returns.
        flag->OnGetValue = [value = c.Value](TCustomQXField *sender, bool &result) {
            const auto *item = dynamic_cast<const TCatDztOrFittItem0 *>(sender->GetLinkedObject());
            // Without a linked item the flag reads false, and the function is not called.
            result = item && value(*item);
        };
    }

    // The catalogue editor's state and remarks: none in this edition, writes are ignored.
    auto *state = Computed<TEventIntegerField>(this, R_CatItem, "PF_CatEditState", QStringLiteral("Status"));
    // Zero for a linked item, and undefined without one, so an empty record shows an empty field.
    state->OnGetValue = [](TCustomQXField *sender, qint32 &value) { value = sender->GetLinkedObject() ? 0 : UndefInt; };
    auto *remarks = Computed<TEventStringField>(this, R_CatItem, "PF_CatEditRemarks", QStringLiteral("Bemerkungen"));
    remarks->OnGetText = [](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = false;
        text.clear();
    };

    // The additional data of circulation and mixing valves: kept out of table columns.
    FG_DztTVMixCWUOnly = new TQXFieldsGroup(this);
    FG_DztTVMixCWUOnly->setObjectName(QStringLiteral("FG_DztTVMixCWUOnly"));
    for (const char *name : {"PF_dPcwhwmax", "PF_Tdis", "PF_TdisStart", "PF_Xpo"})
        FG_DztTVMixCWUOnly->AddMember(Field(name));
    FG_DztTVMixCWUOnly->SetColumnVisible(false);

    PF_Typ->OnChange = [this](TCustomQXField *) { PF_TypChange(); };
    PF_TypExt->OnChange = [this](TCustomQXField *) { PF_TypExtChange(); };
}

// Builds the tables for the DN rows, the temperature settings and the built-in valves. Their
// handlers test the class of FItem at each call, because the tables are created once and then
// serve items of different classes.
void TCatDztItemRecords::BuildTables()
{
    // The DN rows (orifice rows for orifices): the columns of the DN records of the item's class.
    TD_DnItems = new TDBTabData(this);
    TD_DnItems->setObjectName(QStringLiteral("TD_DnItems"));
    TD_DnItems->OnGetCount = [this](QObject *, qint32 &count) { count = DnRowCount(); };
    // Gives the table the object behind a row. It has to fit DnRowCount, which makes the same
    // distinction between orifices and other items; if the two differed, the table would ask for
    // rows that are not there.
    TD_DnItems->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        if (const auto *orifices = dynamic_cast<const TCatDztOrificeItem *>(FItem))
            object = orifices->GetRow(row);
        else if (const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem))
            object = item->GetDnItem(row);
        else
            object = nullptr;
    };
    TD_DnItems->OnInsRow = [this](QObject *, qint32 row, bool &isOk) { isOk = InsertDnRow(row); };
    TD_DnItems->OnDelRow = [this](QObject *, qint32 row, bool &isOk) { isOk = DeleteDnRow(row); };
    // The group is still empty here. BindItem fills it with the records of the item's class, so
    // the columns change without the table getting another record.
    TD_DnItems->SetQXDBRecord(R_DnItemGroup);

    // The temperature settings of a circulation or mixing valve.
    R_TPresetItem = NewPartRecord(this, "R_TPresetItem");
    Bound<TPropertyStringField>(this, R_TPresetItem, "PF_TSymbol", QStringLiteral("Einstellung"), "Symbol");
    auto *tcyr = Bound<TPropertyFloatField>(this, R_TPresetItem, "PF_TTcyr", QStringLiteral("T!-zir"), "Tcyr", "°C");
    tcyr->SetMinValue(20);
    tcyr->SetMaxValue(80);
    auto *tmix = Bound<TPropertyFloatField>(this, R_TPresetItem, "PF_Tmix", QStringLiteral("T!-misch"), "Tmix", "°C");
    tmix->SetMinValue(20);
    tmix->SetMaxValue(70);
    for (TPropertyFloatField *temperature : {tcyr, tmix}) {
        // Both temperatures are shown with one decimal. Which of the two columns appears depends
        // on the class: T-zir for circulation valves and T-misch for mixing valves.
        temperature->SetNumFp(1);
        temperature->OnChange = [this](TCustomQXField *) { RepaintDnRows(); };
    }
    AddRowStatusFields(R_TPresetItem, "PF_T");
    TD_TPresetItems = new TDBTabData(this);
    TD_TPresetItems->setObjectName(QStringLiteral("TD_TPresetItems"));
    TD_TPresetItems->OnGetCount = [this](QObject *, qint32 &count) {
        if (const auto *circulation = dynamic_cast<const TCatDztTVCyrKvItem *>(FItem))
            count = circulation->GetTempCount();
        else if (const auto *mixing = dynamic_cast<const TCatDztTVMixCWUKvItem *>(FItem))
            count = mixing->GetTempCount();
        else
            count = 0;
    };
    TD_TPresetItems->OnGetRecordLinkedObject = [this](QObject *, qint32 index, TStreamableObject *&object) {
        if (const auto *circulation = dynamic_cast<const TCatDztTVCyrKvItem *>(FItem))
            object = circulation->GetTemp(index);
        else if (const auto *mixing = dynamic_cast<const TCatDztTVMixCWUKvItem *>(FItem))
            object = mixing->GetTemp(index);
        else
            object = nullptr;
    };
    // The mode sets isOk first, and both conditions include it. Outside editing neither branch is
    // entered and nothing is inserted; an item without temperature settings reaches the last
    // branch and turns isOk false.
    TD_TPresetItems->OnInsRow = [this](QObject *, qint32 index, bool &isOk) {
        isOk = FMode == KEditMode;
        if (auto *circulation = dynamic_cast<TCatDztTVCyrKvItem *>(FItem); isOk && circulation)
            circulation->InsertTemp(index);
        else if (auto *mixing = dynamic_cast<TCatDztTVMixCWUKvItem *>(FItem); isOk && mixing)
            mixing->InsertTemp(index);
        else
            isOk = false;
    };
    // Works like inserting: isOk stays true only in edit mode and for a class that has temperature
    // settings.
    TD_TPresetItems->OnDelRow = [this](QObject *, qint32 index, bool &isOk) {
        isOk = FMode == KEditMode;
        if (auto *circulation = dynamic_cast<TCatDztTVCyrKvItem *>(FItem); isOk && circulation)
            circulation->DeleteTemp(index);
        else if (auto *mixing = dynamic_cast<TCatDztTVMixCWUKvItem *>(FItem); isOk && mixing)
            mixing->DeleteTemp(index);
        else
            isOk = false;
    };
    TD_TPresetItems->SetQXDBRecord(R_TPresetItem);
    for (TDBTabData *table : {TD_DnItems, TD_TPresetItems})
        table->SetReadOnly(true);

    // The valves built into a manifold, by symbol.
    R_AddDztCatItem = NewPartRecord(this, "R_AddDztCatItem");
    auto *builtIn = Bound<TPropertyStringField>(this, R_AddDztCatItem, "PF_ManifoldAddDztCatItemSymbol",
                                                QStringLiteral("Symbol"), "Symbol");
    builtIn->SetHint(QStringLiteral("Symbol dodatkowej armatury montowanej na wyjściach z rozdzielacza"));
    builtIn->SetMaxLength(20);
    builtIn->SetTabDisplayLength(20);
    builtIn->SetCharCase(TEditCharCase::ecUpperCase);
    TD_AddDztCatItems = new TDBTabData(this);
    TD_AddDztCatItems->setObjectName(QStringLiteral("TD_AddDztCatItems"));
    // Casts at each use, since the item bound now may not be the one bound when the table was set
    // up. The functions below test the result for null.
    const auto builtIns = [this] { return dynamic_cast<TCatDztItemCommon *>(FItem); };
    BindTableRows(
        TD_AddDztCatItems, Editing(), [builtIns] { return builtIns() ? builtIns()->GetBuiltInCount() : 0; },
        [builtIns](int row) -> TStreamableObject * { return builtIns() ? builtIns()->GetBuiltInItem(row) : nullptr; },
        // Done only when the list grew (an item without a list takes nothing).
        [builtIns](int row) {
            TCatDztItemCommon *item = builtIns();
            if (!item)
                return false;
            const int before = item->GetBuiltInCount();
            item->InsertBuiltInItem(row);
            return item->GetBuiltInCount() > before;
        },
        [builtIns](int row) {
            // The range is checked here against the present count, so a row that no longer exists
            // is refused and the item's list stays as it is.
            TCatDztItemCommon *item = builtIns();
            if (!item || row < 0 || row >= item->GetBuiltInCount())
                return false;
            item->DeleteBuiltInItem(row);
            return true;
        });
    TD_AddDztCatItems->SetQXDBRecord(R_AddDztCatItem);
    // Hidden until ShowFieldsOfClass finds an item that has a list of built-in valves.
    TD_AddDztCatItems->SetVisible(false);

    PF_ActivePresetsDn = Computed<TEventIntegerField>(this, R_CatItem, "PF_ActivePresetsDn",
                                                      QStringLiteral("Einstellungen für dn"));
    PF_ActivePresetsDn->SetUnits(QStringLiteral("mm"));
    // The size is that of the remembered DN row and not of the linked object, which is the whole
    // item. SetCurrentDnRow therefore has to update this field by hand, since no relinking does
    // it.
    PF_ActivePresetsDn->OnGetValue = [this](TCustomQXField *, qint32 &value) {
        const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
        // CurrentDnRow() is null for a row of -1, so the narrowing to quint8 is reached with a
        // real row only.
        value = item && CurrentDnRow() ? item->GetConn1SizeAny(quint8(FDnRow)) : UndefInt;
    };

    // The caption of the item's first document; a cell of an item with several is marked.
    auto *doc = Computed<TEventStringField>(this, R_CatItem, "PF_DocItem", QStringLiteral("Dokumentation"));
    // Takes the caption from the linked object and not from FItem, so the column also works where
    // this record draws a list of other items.
    doc->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = false;
        text = DocumentCaptionOf(dynamic_cast<const TCatItem *>(sender->GetLinkedObject()));
    };
    doc->OnGetTabCellStyle = [](TCustomQXField *sender, QChar &style) {
        if (DocumentCountOf(dynamic_cast<const TCatItem *>(sender->GetLinkedObject())) > 1)
            style = QChar(KSeveralDocumentsCellStyle);
    };
}

// Builds the table of a series' members, the record for the member chosen in it and the record of
// a two-part manifold. The member's record follows FSeriesRow, which SetCurrentSeriesRow keeps
// within the range of the list.
void TCatDztItemRecords::BuildSeriesRecords()
{
    R_Series = NewPartRecord(this, "R_Series");
    Bound<TPropertyStringField>(this, R_Series, "PF_SeriesItemSymbol", QStringLiteral("Symbol"), "Symbol");
    TD_Series = new TDBTabData(this);
    TD_Series->setObjectName(QStringLiteral("TD_Series"));
    // Member rows are added and removed only while editing; the series owns them.
    BindListTable(
        TD_Series, Editing(), [this] { return dynamic_cast<TCatDztSeriesItem *>(FItem); },
        [](const TCatDztSeriesItem &series) { return series.GetSubItemCount(); },
        [](const TCatDztSeriesItem &series, int row) { return series.GetMemberRow(row); },
        [](TCatDztSeriesItem &series, int row) { series.InsertMember(row, new TSeriesItem(&series)); },
        [this](TCatDztSeriesItem &series, int row) {
            // The member shown is unlinked before it is deleted, as its record would otherwise
            // keep a pointer to a destroyed object.
            if (row == FSeriesRow)
                R_SeriesCatItem->LinkObject(nullptr);
            series.DeleteMember(row);
            // Links a member again after the list has become shorter. With three members and row 2
            // deleted, min(2, 1) moves to row 1; deleting the last one left gives min(0, -1) = -1,
            // which leaves nothing linked.
            SetCurrentSeriesRow(std::min(FSeriesRow, series.GetSubItemCount() - 1));
        });
    TD_Series->SetQXDBRecord(R_Series);
    TD_Series->SetReadOnly(true);

    R_SeriesCatItem = NewPartRecord(this, "R_SeriesCatItem");
    AddCatItemTextFields(this, R_SeriesCatItem, "PF_Series", false);
    Bound<TPropertyLookUpField>(this, R_SeriesCatItem, "PF_SeriesTyp", QStringLiteral("Typ"), "D_ConstructionTyp");
    AddCatFlagFields(this, R_SeriesCatItem,
                     {{"PF_SeriesVisible", 0, "Visible"},
                      {"PF_SeriesNeedOrder", 198969, "NeedOrder"},
                      {"PF_SeriesRemoved", 198970, "Removed"},
                      {"PF_SeriesRecommended", 198971, "Recommended"}},
                     false);
    Bound<TPropertyBooleanField>(this, R_SeriesCatItem, "PF_SeriesNotUpdated", QStringLiteral("nicht aktualisiert"),
                                 "NotUpdated")
        ->SetHint(NotUpdatedHint());
    R_SeriesCatItem->OnLinkObject = [this](TCustomQXDBRecord *) { R_SeriesCatItemLinkObject(); };

    R_Manifold2CatItem = NewPartRecord(this, "R_Manifold2CatItem");
    // The manifolds are shown by their display symbols; a symbol typed in is stored as it is.
    for (const auto &[name, caption, shown, stored] :
         {std::tuple<const char *, const char *, const char *, const char *>{
              "PF_TopManifoldSymbol", "Symbol für oberen Verteiler", "TopManifoldDisplaySymbol", "TopManifoldSymbol"},
          {"PF_BottomManifoldSymbol", "Symbol für unteren Verteiler", "BottomManifoldDisplaySymbol",
           "BottomManifoldSymbol"}}) {
        auto *symbol = Bound<TPropertyStringField>(this, R_Manifold2CatItem, name, QString::fromUtf8(caption), shown);
        symbol->SetMaxLength(20);
        symbol->SetCharCase(TEditCharCase::ecUpperCase);
        // The name of the stored property is copied into the handler, because the table of names
        // it comes from is a temporary of this loop.
        symbol->OnSetText = [property = QString::fromLatin1(stored)](TCustomQXField *sender, const QString &text,
                                                                     bool &useDefaultProc) {
            useDefaultProc = false;
            if (auto *item = dynamic_cast<TCatDztManifold2Item *>(sender->GetLinkedObject()))
                item->WritePublished(property, text.trimmed().toUpper());
        };
    }
    auto *distance = Bound<TPropertyFloatField>(this, R_Manifold2CatItem, "PF_TopBoottomDist",
                                                QStringLiteral("Verteilerabstand"), "D_TopBoottomDist", "m");
    distance->SetNumFp(2);
    Bound<TPropertyStringField>(this, R_Manifold2CatItem, "PF_PumpModuleSymbol", QStringLiteral("Pumpengruppe"),
                                "PumpModuleSymbol");
}

// Remembers the member and links it to its record in one step, so the two cannot drift apart. An
// index out of range or an item that is not a series gives -1 and unlinks the record.
void TCatDztItemRecords::SetCurrentSeriesRow(int index)
{
    auto *series = dynamic_cast<TCatDztSeriesItem *>(FItem);
    FSeriesRow = series && index >= 0 && index < series->GetSubItemCount() ? index : -1;
    // The series is used only if the row is not negative, which the line above allows for a
    // non-null series alone.
    R_SeriesCatItem->LinkObject(FSeriesRow >= 0 ? series->MemberItem(FSeriesRow) : nullptr);
}

// Searches all records, while Field() looks in the item's record only. Most callers use the result
// without a null test, so renaming a field means changing each text that names it.
TCustomQXField *TCatDztItemRecords::AnyField(const char *name) const { return FieldOfRecords(AllRecords(), name); }

// Call this before an item is bound, so that the type fields can show their texts. The pointers
// are also kept, because BindItem needs them to return from the manifold types to the ordinary
// ones.
void TCatDztItemRecords::SetTypeLookUps(TLookUp *types, TLookUp *typesExt)
{
    FTypes = types;
    FTypesExt = typesExt;
    PF_Typ->SetLookUp(types);
    if (auto *typ = dynamic_cast<TPropertyLookUpField *>(AnyField("PF_SeriesTyp")))
        typ->SetLookUp(types);
    PF_TypExt->SetLookUp(typesExt);
}

TCustomQXField *TCatDztItemRecords::Field(const char *name) const
{
    return R_CatItem->FindFieldByName(QLatin1String(name));
}

// Makes the tables ask for their rows again. It is meant for changes of item or row count; where
// just the cell contents change, RepaintDnRows is enough.
void TCatDztItemRecords::RowsChanged()
{
    for (TDBTabData *table :
         {TD_DnItems, TD_Presets, TD_PresetsAdd, TD_TPresetItems, TD_Series, TD_AddDztCatItems, TD_AddFittItems})
        table->ResetViews();
}

// Unlinks the records while the fields and tables still exist, so that none of them holds a
// pointer to an item that may be destroyed separately.
TCatDztItemRecords::~TCatDztItemRecords()
{
    for (TQXDBRecord *record : AllRecords())
        record->LinkObjectSilently(nullptr);
}

// The one list of the part records: unlinking, finishing, the edit mode and the search by name go
// through it. A new record has to be added here, or its fields are not found and it keeps its link
// when the item changes. The DN group is not in the list, so BindItem unlinks it separately.
QList<TQXDBRecord *> TCatDztItemRecords::AllRecords() const
{
    return {R_CatItem,        R_DnItem0,       R_DnKvItem,     R_DnKvFQItem,   R_DnFMItem,      R_DnRKvItem,
            R_DnItemQ,        R_DnItemPreg,    R_DnTVCyrItem,  R_DnRQItem,     R_DnCompensatorItem,
            R_DnManifoldItem, R_DnItem,        R_DnOrificeItem, R_DnSDPItem,   R_Presets,       R_Presets1Pipe,
            R_PresetsRQ,      R_PresetsRQT,    R_PresetsdP,    R_PresetsAdd,   R_TPresetItem,   R_Series,
            R_SeriesCatItem,  R_Manifold2CatItem, R_AddDztCatItem, R_AddFittItem};
}

// Gives the records whose fields become the columns of the DN table, in the order of the columns.
// The first matching class wins, so a derived class has to stand above its base; otherwise it
// would get the base's columns. Classes not named here get the DN, the flow range and the common
// columns.
QList<TQXDBRecord *> TCatDztItemRecords::DnRecordsFor(const TCatDztOrFittItem0 *item) const
{
    if (dynamic_cast<const TCatDztOrificeItem *>(item))
        return {R_DnOrificeItem};
    if (dynamic_cast<const TCatDztFMItem *>(item))
        return {R_DnItem0, R_DnFMItem, R_DnItemQ, R_DnItem};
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
    return {R_DnItem0, R_DnItemQ, R_DnItem};
}

// Exchanges the item behind the records. The old links are removed first, then the remembered
// rows, the group's records and the lookups are reset, and only then is the new item linked. The
// item is not owned here, and null is allowed; it leaves the records empty.
void TCatDztItemRecords::BindItem(TCatDztOrFittItem0 *item)
{
    // Done while FItem still points to the old item, and without running the link handlers, so
    // none of them works on a half exchanged state.
    for (TQXDBRecord *record : AllRecords())
        record->LinkObjectSilently(nullptr);
    R_DnItemGroup->LinkObjectQuiet(nullptr);
    FItem = item;
    // Row numbers of the old item mean nothing for the new one, which may have fewer rows.
    FDnRow = -1;
    FSeriesRow = -1;
    R_DnItemGroup->ClearRecords();
    // A two-part manifold picks its type from its own family.
    const bool manifold2 = dynamic_cast<TCatDztManifold2Item *>(item) != nullptr;
    // The lookups are touched only if manifold types have been supplied. They are set back for
    // other items too, because the item bound before may have been a manifold.
    if (FManifold2Types) {
        PF_Typ->SetLookUp(manifold2 ? FManifold2Types : FTypes);
        PF_TypExt->SetLookUp(manifold2 ? FManifold2Types : FTypesExt);
    }
    // The first reset makes the tables drop the rows of the old item before the group gets its new
    // columns; the one at the end of this method lets them read the new rows.
    RowsChanged();
    if (!item) {
        // The silent unlinking has not run the link handler, so it is called by hand to remove the
        // mark of an item that was not updated.
        R_CatItemLinkObject();
        return;
    }
    // The additional fittings pick from the fitting module.
    if (TDM_CatFitt *fittings = DM_CatFitt()) {
        SetDnIndexLookUp(fittings->Lup_DnIndex);
        AnyField("PF_AddFittItemSymbol")->SetCat(fittings->Cat());
    }
    if (manifold2)
        R_Manifold2CatItem->LinkObject(item);
    // A series starts with its first member shown; an empty one ends at -1 with nothing linked.
    if (dynamic_cast<TCatDztSeriesItem *>(item))
        SetCurrentSeriesRow(0);
    // The group gets its records before SetCurrentDnRow links a row to it, so the row reaches all
    // of them.
    for (TQXDBRecord *record : DnRecordsFor(item))
        R_DnItemGroup->AddRecord(record);
    R_CatItem->LinkObject(item);
    // Follows the linking, because the visibility of some options depends on the values of others,
    // which are read through the record.
    ShowFieldsOfClass();
    // Starts at the first row if there is one, so that the preset table has something to show.
    SetCurrentDnRow(DnRowCount() > 0 ? 0 : -1);
    RowsChanged();
}

// The row whose presets are shown. It is null without a chosen row and for items that are not of
// the DN row class; the row of an orifice is fetched in LinkDnRecords.
TDztDNItem0 *TCatDztItemRecords::CurrentDnRow() const
{
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    return item && FDnRow >= 0 ? item->GetDnItem(FDnRow) : nullptr;
}

// Makes a row current for the DN columns and the preset tables; an index out of range means no
// row. FDnRow has to be set first, since the steps after it reach the row through CurrentDnRow().
void TCatDztItemRecords::SetCurrentDnRow(int index)
{
    FDnRow = index >= 0 && index < DnRowCount() ? index : -1;
    LinkDnRecords();
    // The presets table takes the record of the row's presets.
    if (TQXDBRecord *record = PresetRecordFor(CurrentDnRow()); TD_Presets->QXDBRecord() != record)
        TD_Presets->SetQXDBRecord(record);
    // Needed even if the record stays the same, because the new row has its own list of presets
    // and maybe another count.
    for (TDBTabData *table : {TD_Presets, TD_PresetsAdd})
        table->ResetViews();
    // This field depends on FDnRow but is linked to the item, which has not changed, so it has to
    // be told.
    PF_ActivePresetsDn->UpdateControls();
}

// Links the current row to the records of the group. Orifice rows are not among those
// CurrentDnRow() returns, so they are fetched from their own list.
void TCatDztItemRecords::LinkDnRecords()
{
    TStreamableObject *row = CurrentDnRow();
    if (auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem))
        row = FDnRow >= 0 ? orifices->GetRow(FDnRow) : nullptr;
    R_DnItemGroup->LinkObject(row);
}

// Marks an item that has not been updated: the flag appears and it and the producer turn red.
// Without an item both take their normal colours, so the mark of the item before does not remain.
void TCatDztItemRecords::R_CatItemLinkObject()
{
    auto *marker = Field("PF_NotUpdated");
    const auto *item = dynamic_cast<const TCatItem *>(R_CatItem->LinkedObject());
    const bool notUpdated = item && item->GetNotUpdated();
    marker->SetVisible(notUpdated);
    marker->SetBackGroundColor(notUpdated ? qint32(LineColors::clRed) : SysColorValue(KBtnFaceColor));
    PF_Producer->SetBackGroundColor(notUpdated ? qint32(LineColors::clRed) : qint32(LineColors::clWindow));
}

// The same mark for the member of a series. It is kept apart because its fields have their own
// names and the member changes while the bound item stays.
void TCatDztItemRecords::R_SeriesCatItemLinkObject()
{
    TCustomQXField *marker = AnyField("PF_SeriesNotUpdated");
    TCustomQXField *producer = AnyField("PF_SeriesProducer");
    const auto *item = dynamic_cast<const TCatItem *>(R_SeriesCatItem->LinkedObject());
    const bool notUpdated = item && item->GetNotUpdated();
    marker->SetVisible(notUpdated);
    marker->SetBackGroundColor(notUpdated ? qint32(LineColors::clRed) : SysColorValue(KBtnFaceColor));
    producer->SetBackGroundColor(notUpdated ? qint32(LineColors::clRed) : qint32(LineColors::clWindow));
}

// The two type fields read different properties of the same item, so a change through one leaves
// the other out of date until its controls are updated.
void TCatDztItemRecords::PF_TypChange() { PF_TypExt->UpdateControls(); }

void TCatDztItemRecords::PF_TypExtChange() { PF_Typ->UpdateControls(); }

// Shows the fields that suit both the class of the item and the mode, which is why BindItem and
// SetMode both call it. It has to work without an item too: the casts then give null and the class
// fields are hidden.
void TCatDztItemRecords::ShowFieldsOfClass()
{
    const auto *common = dynamic_cast<const TCatDztItemCommon *>(FItem);
    // Depends on the read-only state of the symbol field, so SetMode has to switch the records
    // before it calls this method. The table appears only where the item has a list and the field
    // can be edited.
    TD_AddDztCatItems->SetVisible(common && common->GetBuiltInItems()
                                  && !AnyField("PF_ManifoldAddDztCatItemSymbol")->GetReadOnly());
    const bool editing = FMode == KEditMode;
    const bool circulation = dynamic_cast<const TCatDztTVCyrKvItem *>(FItem) != nullptr;
    const bool mixing = dynamic_cast<const TCatDztTVMixCWUKvItem *>(FItem) != nullptr;
    for (const char *name : {"PF_TdisStart", "PF_Tdis", "PF_Xpo"})
        Field(name)->SetVisible(circulation);
    Field("PF_dPcwhwmax")->SetVisible(mixing);
    AnyField("PF_TTcyr")->SetVisible(circulation);
    AnyField("PF_Tmix")->SetVisible(mixing);
    // Outside editing only the ends the item has are shown, and neither the material, the
    // preferred connection nor the visibility.
    for (int end = 1; end <= 4; ++end) {
        const QByteArray name = "PF_Conn" + QByteArray::number(end) + "Type";
        // While editing, all four ends are offered, so that one can be added to an item that does
        // not have it yet.
        Field(name.constData())->SetVisible(editing || (FItem && FItem->IsValidEnd(end)));
    }
    for (const char *name : {"PF_Material", "PF_PrefConnSymbol", "PF_Visible"})
        Field(name)->SetVisible(editing);
    // The row-only fields while editing; orifices have none.
    const bool orifice = dynamic_cast<const TCatDztOrificeItem *>(FItem) != nullptr;
    for (const char *name : RowOnlyFieldNames())
        AnyField(name)->SetVisible(editing && !orifice);
    // The pump module of the two-part manifolds that take one.
    const bool pumpModule = dynamic_cast<const TCatDztManifold2Item *>(FItem) && FItem &&
                            (FItem->GetTyp() == 187 || FItem->GetTyp() == 195 || FItem->GetTyp() == 196);
    AnyField("PF_PumpModuleSymbol")->SetVisible(pumpModule);
    // The base type stands in the two-part manifold's window only (the valve window shows the
    // extended type).
    PF_Typ->SetVisible(dynamic_cast<const TCatDztManifold2Item *>(FItem) != nullptr);
    // Comes before the tables are told of the new format, so that they see the final visibility of
    // the fields.
    ShowOptionFields();
    // The tables take the columns now shown.
    for (TDBTabData *table :
         {TD_DnItems, TD_Presets, TD_PresetsAdd, TD_TPresetItems, TD_Series, TD_AddDztCatItems, TD_AddFittItems})
        table->FormatChanged(2);
}

// Shows the options that make sense for what the item regulates. Without an item the three flags
// are false, which hides the regulator options.
void TCatDztItemRecords::ShowOptionFields()
{
    const TCatDztOrFittItem0 *item = FItem;
    const bool regulatesKv = item && item->GetcoRegKv();
    const bool regulatesFlow = item && item->GetcoRegQ();
    const bool flowMeter = item && item->GetcoFlowmeter();
    Field("PF_coRegXp")->SetVisible(regulatesKv);
    Field("PF_coCheckQrange")->SetVisible(!regulatesFlow && !flowMeter);
    Field("PF_coSmoothQReg")->SetVisible(regulatesFlow);
    // Each of the Xp options follows the one before it: shown while that is shown and set.
    TCustomQXField *before = Field("PF_coSmoothKvReg");
    before->SetVisible(regulatesKv);
    for (const char *name : {"PF_coAddXp", "PF_coXpFKv", "PF_coXpFQ", "PF_coXpUnitProcdP", "PF_coSmoothdPReg"}) {
        TCustomQXField *field = Field(name);
        // Hiding passes down the chain. If PF_coSmoothKvReg is shown and set but PF_coAddXp is not
        // set, PF_coAddXp is still shown and all after it are hidden, whatever values they hold.
        // The item is tested first, so no value is read without one.
        field->SetVisible(item && before->GetVisible() && before->GetAsBoolean());
        // The chain goes on from the field just handled, so the order of the names above is the
        // order of dependence.
        before = field;
    }
}

// Switches between showing and editing. The records are switched first, then the computed fields
// are set back to read-only, and the visibility comes last because it looks at the read-only
// state. The handlers read FMode themselves, so they need no further call.
void TCatDztItemRecords::SetMode(qint32 mode)
{
    FMode = mode;
    const bool editing = mode == KEditMode;
    // The member of a series is shown, never edited here.
    SetRecordsEditable(AllRecords(), editing, R_SeriesCatItem);
    // Computed values and the class flags are never edited.
    for (const char *name :
         {"PF_Dn", "PF_dL", "PF_KvMin", "PF_KvMax", "PF_DnKvMin", "PF_DnKvMax", "PF_DnDzetaMin", "PF_DnDzetaMax",
          "PF_ActivePresetsDn", "PF_NotUpdated", "PF_DocItem", "PF_coGlobal", "PF_coSeries", "PF_coRegdP", "PF_coRegQ",
          "PF_coFlowMeter", "PF_coRegKv", "PF_coNeedMatInfo", "PF_coValveInRad", "PF_CatEditState",
          "PF_CatEditRemarks"})
        AnyField(name)->SetReadOnly(true);
    // Shown while editing only. PF_DNSDPKvopt is handled nowhere else, so it would otherwise keep
    // its last visibility.
    for (const char *name : {"PF_DNSDPKvopt", "PF_PrefConnSymbol"})
        AnyField(name)->SetVisible(editing);
    ShowFieldsOfClass();
}

// Counts the rows of the DN table for both kinds of item. Without an item, or for a class without
// DN rows, it is 0, and BindItem then chooses no row.
int TCatDztItemRecords::DnRowCount() const
{
    if (const auto *orifices = dynamic_cast<const TCatDztOrificeItem *>(FItem))
        return orifices->GetDnCount();
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    return item ? item->GetDnCount() : 0;
}

// The greatest number of DN rows the size series of the first connection allows, or -1 for no
// limit. While editing, a row takes its DN from its position in the series, so a row beyond its
// end would have no size.
int TCatDztItemRecords::DnRowLimit() const
{
    const auto *item = dynamic_cast<const TCatDztDnItemsItem *>(FItem);
    if (!item)
        return -1;
    switch (ConnKindOf(item->GetConn1Type())) {
    case TConnKind::ckPipeSize: {
        const TCatPipeItem *pipe = item->GetOwnerPipe();
        // Without a pipe there is no series to take sizes from; 0 then refuses each new row, which
        // is not the same as -1.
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

// Adds a row at the index if the mode, the class and the size series permit it, and tells the
// table whether it did. Orifice rows do not follow a size series, so no limit applies to them.
bool TCatDztItemRecords::InsertDnRow(int index)
{
    if (FMode != KEditMode || !FItem)
        return false;
    if (auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem)) {
        orifices->InsertRow(index);
        return true;
    }
    // Null for an item without DN rows. The casts below then all fail, so the method returns
    // before the pointer is used.
    auto *item = dynamic_cast<TCatDztDnItemsItem *>(FItem);
    // Only the classes of DN rows take new rows; controllers and regulators keep theirs.
    const bool rowClass = dynamic_cast<TCatDztKvItem *>(item) || dynamic_cast<TCatDztCompensatorItem *>(item) ||
                          dynamic_cast<TCatDztKvFQItem *>(item) || dynamic_cast<TCatDztRKvItem *>(item) ||
                          dynamic_cast<TCatDztTVCyrKvItem *>(item) || dynamic_cast<TCatDztFMItem *>(item) ||
                          dynamic_cast<TCatDztPRegItem *>(item);
    if (!rowClass)
        return false;
    const int limit = DnRowLimit();
    // A negative limit is skipped. With a pipe of 12 sizes, an item that has 12 rows takes no
    // more.
    if (limit >= 0 && item->GetDnCount() >= limit)
        return false;
    item->InsertDnRow(index);
    return true;
}

// Removes orifice rows only; for DN rows of other items the answer is false and nothing changes.
bool TCatDztItemRecords::DeleteDnRow(int index)
{
    auto *orifices = dynamic_cast<TCatDztOrificeItem *>(FItem);
    if (FMode != KEditMode || !orifices || index < 0 || index >= orifices->GetDnCount())
        return false;
    // The records are unlinked from the row before it is deleted, as they would otherwise point to
    // a destroyed object.
    if (index == FDnRow)
        SetCurrentDnRow(-1);
    orifices->DeleteRow(index);
    return true;
}

// Evaluates kv as a polynomial of the flow, adding coefficient times power from the lowest power
// up. Without A0 the row counts as having no curve, while a higher coefficient that is undefined
// just adds nothing. With A0 = 1, A1 undefined, A2 = 0.5, the rest undefined and a flow of 2, the
// sum is 1 + 0.5 * 4 = 3.
double TCatDztItemRecords::KvOfFlow(const TDztKvFQDNItem &row, double flow)
{
    if (IsUndefinedReal(flow) || IsUndefinedReal(row.GetA0()))
        return UndefReal;
    double kv = 0;
    double power = 1;
    for (int i = 0; i < TDztKvFQDNItem::KCoefficientCount; ++i) {
        if (const double a = row.GetCoefficient(i); !IsUndefinedReal(a))
            kv += a * power;
        // Advances for skipped coefficients too; otherwise the next one would be multiplied by too
        // low a power.
        power *= flow;
    }
    return kv;
}
