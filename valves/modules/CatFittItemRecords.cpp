/*
 * Builds the records, fields and row tables through which the fitting catalogue shows and edits an
 * item: a fitting, a series, a connection element or an approach set. The constructor creates them
 * under the module; BindItem then links them to the chosen item, and the SetCurrent...Row methods
 * pick the row whose components or member the dependent views show. The table callbacks look up
 * the current item and row when they are called, so a change of item, row or row count has to be
 * followed by a view reset. Fitting code reads the module's own record, series and set code reads
 * FItem. SetMode switches between viewing and editing.
 */
#include "valves/modules/CatFittItemRecords.h"

#include "catalogue/modules/CatDlg.h"
#include "catalogue/items/SeriesItems.h"
#include "pipes/CatPipeItem.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "pipes/ConnectionDescriptors.h"
#include "project/parts/CatalogueRecordFields.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "valves/items/AddFittItem.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/modules/CatDztModule.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/modules/CatFittModule.h"
#include "valves/modules/ItemRecordParts.h"
#include "valves/AddFittItemsTable.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Makes a field whose text comes from a callback instead of a stored property. It is not required,
// so an empty result passes as a value. SetMode names these fields again after switching the
// records to editing, so a further computed field belongs in that list too.
template <class F> F *Computed(QObject *owner, TQXDBRecord *record, const char *name, const QString &caption)
{
    auto *field = NewPartField<F>(owner, record, name, caption);
    field->SetRequired(false);
    field->SetReadOnly(true);
    return field;
}

// Joins the name parts of a component field: "PF_SetItem" and "Dn1" give "PF_SetItemDn1". The
// result is a temporary, so its constData() may be used only within the same full expression, as
// the callers do.
QByteArray Named(const char *prefix, const char *suffix) { return QByteArray(prefix) + suffix; }

// The components of a row of a fitting set, of an approach set's row and common to an approach
// set; none without them.
TSetComponents *ComponentsOf(TFittDn1Item *row) { return const_cast<TSetComponents *>(SetComponentsOf(row)); }

// The overloads let BindComponentsTable work with any of the three owners: the compiler picks one
// by the pointer type the owner callback returns. A null owner gives null, which the table binding
// takes as "no list".
TSetComponents *ComponentsOf(TApproachSetDnItem *row) { return row ? &row->Components() : nullptr; }

TSetComponents *ComponentsOf(TCatApproachSetItem0 *set) { return set ? &set->CommonComponents() : nullptr; }

// A count of an entry without symbol is the byte's "none" (255): shown empty.
void EmptyWhenNoCount(TCustomQXField *sender, QString &text, bool, bool &useDefaultProc)
{
    // The value is asked for only when an object is linked; without one the field's own text
    // handling takes over, as it does for a real count.
    if (sender->GetLinkedObject() && sender->GetAsInteger() == 255)
        text.clear();
    else
        useDefaultProc = true;
}

// The size of entry index of the size table of an end; undefined outside the table.
qint32 EndTableSize(const TCatDztOrFittItem0 &fitting, int end, int index)
{
    // Needed only for ends that take their sizes from the owner pipe's rows. A fitting without a
    // pipe then has no sizes at such an end, and the result is undefined for whatever index is
    // given.
    const TCatPipeItem *pipe = fitting.GetOwnerPipe();
    switch (fitting.GetEndTableKind(end)) {
    case TDnTableKind::PipeRows: return pipe && index >= 0 && index < pipe->GetDnCount() ? pipe->GetDn(index) : UndefInt;
    case TDnTableKind::Metric: return index >= 0 && index < KMetricThreadCount ? GetMetricThreadSize(index) : UndefInt;
    case TDnTableKind::Copper: return index >= 0 && index < KCopperSizeCount ? GetCopperSize(index) : UndefInt;
    case TDnTableKind::Nominal: break;
    }
    // Nominal ends leave the switch by break and are answered here, so the nominal table also
    // serves as the answer for a kind the switch does not list. EndTableCount is built the same
    // way and has to stay in step with it.
    return index >= 0 && index < KNominalDnCount ? GetNominalDn(index) : UndefInt;
}

// The number of entries EndTableSize can answer for the same end, chosen by the same table kind.
// FittingDnChoices runs from 0 to this count; a kind added to one of the two functions must be
// added to the other, or the list would be cut short or filled with undefined sizes.
int EndTableCount(const TCatDztOrFittItem0 &fitting, int end)
{
    const TCatPipeItem *pipe = fitting.GetOwnerPipe();
    switch (fitting.GetEndTableKind(end)) {
    case TDnTableKind::PipeRows: return pipe ? pipe->GetDnCount() : 0;
    case TDnTableKind::Metric: return KMetricThreadCount;
    case TDnTableKind::Copper: return KCopperSizeCount;
    case TDnTableKind::Nominal: break;
    }
    return KNominalDnCount;
}

} // namespace

TCatFittItemRecords::TCatFittItemRecords(TDM_CatFitt *module)
    : QObject(module)
    , FModule(module)
{
    // Of finds the existing instance by this name, so the two strings must stay equal; otherwise a
    // second set of records would be made for the module.
    setObjectName(QStringLiteral("CatFittItemRecords"));
    // Must exist and be filled before BuildFittingFields, which hands it to the four connection
    // type fields.
    LUp_PipeConnTypes = new TLookUp(this);
    LUp_PipeConnTypes->setObjectName(QStringLiteral("LUp_PipeConnTypes"));
    FillConnTypesLookUp(*LUp_PipeConnTypes);
    BuildFittingFields();
    BuildFittingTables();
    BuildSeriesRecords();
    BuildConnRecord();
    BuildConnSystemRecord();
    BuildSetRecords();
    LUp_DnChoices = new TLookUp(this);
    LUp_DnChoices->setObjectName(QStringLiteral("LUp_DnChoices"));
    // Looks fields up by name across the records, so it has to come after the Build... calls. The
    // price units below depend on the same order.
    WirePickLists();
    // Prices are in the program's catalogue currency.
    for (const char *price : {"PF_Price", "PF_DnPrice"})
        SetPriceUnits(AnyField(price));
    // Starts in view mode. SetMode goes through the records and tables by pointer, so it can run
    // only once they have been built.
    SetMode(0);
}

// Gives a field a pull-down and a help action that do the same thing. A read-only field shows the
// item its text names; an editable one opens the selection and writes the chosen symbol back
// through setText. When the selection returns false the text is left alone. The flag plain is
// passed on to SelectFitting and decides which form of the selection opens.
void TCatFittItemRecords::PickFitting(TCustomQXField *field, bool plain)
{
    const auto pick = [this, field, plain](const QString &text, const TCustomQXField::TSetTextEvent &setText) {
        if (field->GetReadOnly()) {
            FModule->Cat()->ShowItem(text);
            return;
        }
        QString chosen;
        if (SelectFitting(text, chosen, plain) && setText)
            setText(chosen);
    };
    field->OnPullDown = [pick](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text, int, int, int,
                               int) { pick(text, setText); };
    field->OnHelp = [pick](QObject *, TCustomQXField::TSetTextEvent setText, const QString &text) {
        pick(text, setText);
    };
}

// Gives a field a pull-down of texts that are computed when it opens, so the choices follow the
// current row and item. The fields wired this way share the one look-up LUp_DnChoices, which is
// cleared and refilled at each opening. Unlike PickFitting, a read-only field does nothing here.
void TCatFittItemRecords::PickFromList(TCustomQXField *field, std::function<QStringList(TCustomQXField *)> texts)
{
    const auto open = [this, field, texts](QObject *control, const TCustomQXField::TSetTextEvent &setText) {
        if (field->GetReadOnly())
            return;
        // The refill is enclosed in BeginUpdate and EndUpdate so that it counts as one change. The
        // text serves as both of the item's texts and the position in the list as its id; the
        // pull-down hands back the caption, which goes through setText like typed text.
        LUp_DnChoices->BeginUpdate();
        LUp_DnChoices->Clear();
        const QStringList list = texts(field);
        for (int i = 0; i < list.size(); ++i)
            LUp_DnChoices->AddNewItem(list[i], list[i], i, {});
        LUp_DnChoices->EndUpdate();
        LUp_DnChoices->PullDown(
            control, TReturnStr::rsCaption,
            [setText](QObject *, const QString &text, const QString &) {
                if (setText)
                    setText(text);
            },
            field->GetDisplayText().trimmed(), nullptr);
    };
    field->OnPullDown = [open](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &, int, int, int,
                               int) { open(control, setText); };
    field->OnHelp = [open](QObject *control, TCustomQXField::TSetTextEvent setText, const QString &) {
        open(control, setText);
    };
}

void TCatFittItemRecords::WirePickLists()
{
    TCat *fittings = FModule->Cat();
    // Components, additional fittings and the element a row uses: the selection without the
    // information button and the extended window.
    for (const char *name : {"PF_SetItemSymbol", "PF_CommonSetItemSymbol", "PF_FittSetItemSymbol",
                             "PF_AddFittItemSymbol", "PF_DnUseItemSymbol"}) {
        TCustomQXField *field = AnyField(name);
        field->SetCat(fittings);
        PickFitting(field, false);
    }
    // Members of a series name fittings of the catalogue.
    AnyField("PF_SeriesItemSymbol")->SetCat(fittings);
    // The connectors of a connection element: "S", "R" and "X" are no fittings, so the field is
    // not bound to the catalogue; its pull-down opens the selection as it is.
    for (int end = 1; end <= 4; ++end)
        PickFitting(AnyField(("PF_ConnSymbol" + QByteArray::number(end)).constData()), true);
    for (const char *name : {"PF_DnUseConnSymbol", "PF_SetPrefConnSymbol", "PF_PrefConnSymbol"})
        AnyField(name)->SetCat(FModule->CatConn());
    // The valve module may be absent, and so may its item records. The picture field and the valve
    // window's two symbol fields then simply stay without a catalogue.
    if (TDM_CatDzt *valves = DM_CatDzt()) {
        AnyField("PF_PictureSymbol")->SetCat(valves->CatPictures());
        // The valve window's material set names a fitting, its preferred connection an element.
        if (TCatDztItemRecords *valveRecords = valves->ItemRecords) {
            valveRecords->Field("PF_MatSetSymbol")->SetCat(fittings);
            valveRecords->Field("PF_PrefConnSymbol")->SetCat(FModule->CatConn());
        }
    }

    // The DNs a component's fitting offers, given the earlier connections.
    for (const char *prefix : {"PF_SetItemDn", "PF_CommonSetItemDn", "PF_FittSetItemDn"})
        for (int connection = 1; connection <= 3; ++connection)
            PickFromList(AnyField((QByteArray(prefix) + QByteArray::number(connection)).constData()),
                         [this, connection](TCustomQXField *sender) {
                             const auto *component = dynamic_cast<const TSetItem *>(sender->GetLinkedObject());
                             if (!component)
                                 return QStringList();
                             // Earlier connections narrow the choice, later ones do not. For
                             // connection 2 the component's first index is passed and 255 for the
                             // second; for connection 1 both are 255, which means no restriction.
                             // An earlier connection that is still unset holds 255 itself and so
                             // does not restrict either.
                             return ComponentDnChoices(component->GetSymbol(), connection,
                                                       connection > 1 ? component->GetDn1Index() : 255,
                                                       connection > 2 ? component->GetDn2Index() : 255);
                         });
    // A row of a fitting: the sizes of the end's table.
    for (int end = 1; end <= 3; ++end)
        PickFromList(AnyField(("PF_Dn" + QByteArray::number(end)).constData()),
                     [this, end](TCustomQXField *) { return FittingDnChoices(end); });
}

// Opens the selection window with text as the starting symbol and puts the choice into result; the
// return value is that of the window. With plain set the window opens with the options it has.
// Otherwise the information button and the extended form are turned off for the duration of the
// call.
bool TCatFittItemRecords::SelectFitting(const QString &text, QString &result, bool plain) const
{
    TCat *cat = FModule->Cat();
    if (plain)
        return cat->ExecuteSelectDlg(text, nullptr, result, 0, 0, nullptr);
    TCatDlg *dlg = FModule->CatDlg();
    // Read before SetSelectEx(false) below, because the restoring object needs the earlier state:
    // the extended form is turned on again only if it was on before.
    const bool extended = cat->GetSelectEx();
    // Set back also when the window throws.
    struct TRestore {
        TCat *Cat;
        TCatDlg *Dlg;
        bool Extended;
        ~TRestore()
        {
            if (Dlg)
                Dlg->SetOptions(Dlg->GetOptions() | CatOption(voInfoItemBtn));
            if (Extended)
                Cat->SetSelectEx(true);
        }
    } const restore{cat, dlg, extended};
    if (dlg)
        dlg->SetOptions(dlg->GetOptions() & ~CatOption(voInfoItemBtn));
    cat->SetSelectEx(false);
    return cat->ExecuteSelectDlg(text, nullptr, result, 0, 0, nullptr);
}

// Collects the DN indexes that occur at one connection in the fitting's rows and returns their
// display texts. Rows that differ from a given dn1 or dn2 are skipped; 255 stands for "not given".
// With rows (0,1), (0,2) and (3,1), connection 2 and dn1 = 0 the indexes are 1 and 2; connection 1
// without restriction gives 0 and 3. An unknown symbol, or an item without DN rows, gives an empty
// list.
QStringList TCatFittItemRecords::ComponentDnChoices(const QString &fittingSymbol, int connection, quint8 dn1,
                                                    quint8 dn2) const
{
    TCatItem *item = nullptr;
    const auto *fitting =
        FModule->FindFittItem(fittingSymbol, item) ? dynamic_cast<const TCatFittDnItem0 *>(item) : nullptr;
    if (!fitting)
        return {};
    QList<quint8> indexes;
    for (int i = 0; i < fitting->GetDnCount(); ++i) {
        const TFittDn1Item *row = fitting->GetRow(i);
        if (!row || (dn1 != 255 && row->GetDn1Index() != dn1) || (dn2 != 255 && row->GetDn2Index() != dn2))
            continue;
        // An index of 255 means the row has no such end, and an index found in several rows is
        // wanted once.
        const quint8 index = connection == 1   ? row->GetDn1Index()
                             : connection == 2 ? row->GetDn2Index()
                                               : row->GetDn3Index();
        if (index != 255 && !indexes.contains(index))
            indexes << index;
    }
    // Sorting is by index, before the conversion to text. Sorting the texts instead would put
    // "100" ahead of "20".
    std::sort(indexes.begin(), indexes.end());
    QStringList texts;
    for (const quint8 index : indexes)
        texts << ComponentDnText(fittingSymbol, connection, index);
    return texts;
}

// Offers the sizes of the table belonging to that end of the current fitting, whether or not a row
// uses them already. Entries without a defined size are left out, so a position in this list is
// not necessarily the table index; the chosen text is turned back into an index by
// DnIndexOfSizeText when it is set.
QStringList TCatFittItemRecords::FittingDnChoices(int end) const
{
    const TCatFittDnItem0 *fitting = CurrentDnFitting();
    if (!fitting)
        return {};
    QStringList texts;
    for (int i = 0; i < EndTableCount(*fitting, end); ++i)
        if (const qint32 size = EndTableSize(*fitting, end, i); !IsUndefinedInt(size))
            texts << QString::number(size);
    return texts;
}

// Adds the fields of the fitting itself to the module's own record, then builds a small separate
// record for order number and price. That second record is linked by BindItem to the same fitting,
// so both show one object.
void TCatFittItemRecords::BuildFittingFields()
{
    TQXDBRecord *item = FModule->R_CatItem();
    item->BeginLoading();
    const struct {
        const char *Name, *Caption, *Property;
        int Length;
    } texts[] = {{"PF_Symbol", "Symbol", "DisplaySymbol", 20},
                 {"PF_Producer", "Hersteller", "DisplayProducer", 20},
                 {"PF_Description", "Beschreibung", "D_Description", 512},
                 {"PF_PictureSymbol", "Zeichnung", "PictureSymbol", 14},
                 {"PF_BlockForDiagramSymbol", "Block für das Schema", "BlockForDiagramSymbol", 14},
                 {"PF_BlockForPlanSymbol", "Block für den Grundriss", "BlockForPlanSymbol", 14},
                 {"PF_PrefConnSymbol", "Bevorzugte Verbindung", "PrefConnSymbol", 14},
                 {"PF_PrefConnSymbol16", "Bevorzugte Verbindung (16 Bit)", "PrefConnSymbol16", 14}};
    // The last column of the table is the property name through which the field reads and writes
    // the linked object; the first is the name by which Field and AnyField find it.
    for (const auto &t : texts)
        NewOptionalPropertyPartField<TPropertyStringField>(this, item, t.Name, QString::fromUtf8(t.Caption), t.Property)
            ->SetMaxLength(t.Length);
    // The 16-bit connection symbol is kept, never edited here.
    Field("PF_PrefConnSymbol16")->SetVisible(false);
    auto *typ = NewOptionalPropertyPartField<TPropertyLookUpField>(this, item, "PF_Typ", QStringLiteral("Basistyp"),
                                                                   "D_ConstructionTyp");
    typ->SetVisible(false);
    // The type list belongs to the valve module. Without that module the field exists but has no
    // look-up.
    if (TDM_CatDzt *valves = DM_CatDzt())
        typ->SetLookUp(valves->LUp_Types);
    AddCatFlagFields(this, item,
                     {{"PF_NeedOrder", 198969, "NeedOrder"},
                      {"PF_Removed", 198970, "Removed"},
                      {"PF_Visible", 0, "Visible"},
                      {"PF_Fitt16", 198974, "Fitt16"}},
                     true);
    auto *size =
        NewOptionalPropertyPartField<TPropertyFloatField>(this, item, "PF_Size", QStringLiteral("Größe"), "Size");
    size->SetNumFp(3);
    NewOptionalPropertyPartField<TPropertyIntegerField>(this, item, "PF_Units", QStringLiteral("Einheit"), "Units");
    auto *nConn16 = NewOptionalPropertyPartField<TPropertyIntegerField>(
        this, item, "PF_NConn16", QStringLiteral("Verbindungen (16 Bit)"), "NConn16");
    nConn16->SetReadOnly(true);
    // 255 is the old edition's "none".
    nConn16->OnGetText = [](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
        // Differs from EmptyWhenNoCount in one case: the text is also cleared when no fitting is
        // linked, instead of being left to the default handling.
        if (!sender->GetLinkedObject() || sender->GetAsInteger() == 255)
            text.clear();
        else
            useDefaultProc = true;
    };
    const char *const conns[][3] = {{"PF_Conn1Type", "Erster Anschluss", "Conn1Type"},
                                    {"PF_Conn2Type", "Zweiter Anschluss", "Conn2Type"},
                                    {"PF_Conn3Type", "Dritter Anschluss", "Conn3Type"},
                                    {"PF_Conn4Type", "Vierter Anschluss", "Conn4Type"}};
    for (const auto &c : conns) {
        auto *conn =
            NewOptionalPropertyPartField<TPropertyLookUpField>(this, item, c[0], QString::fromUtf8(c[1]), c[2]);
        // The joints of the pipe module, not the item types of the connection catalogue.
        conn->SetLookUp(LUp_PipeConnTypes);
        // A new end type changes the diameter texts of the rows.
        conn->OnChange = [this](TCustomQXField *) { RowsChanged(); };
    }
    FinishPartRecord(item);

    R_CatFittDn0Item = NewPartRecord(this, "R_CatFittDn0Item");
    R_CatFittDn0Item->BeginLoading();
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_CatFittDn0Item, "PF_CatSymbol",
                                                       QStringLiteral("Bestellnummer"), "CatSymbol")
        ->SetMaxLength(20);
    NewOptionalPropertyPartField<TPropertyFloatField>(this, R_CatFittDn0Item, "PF_Price", QStringLiteral("Preis"),
                                                      "ItemPrice")
        ->SetNumFp(2);
    FinishPartRecord(R_CatFittDn0Item);
}

// Completes a record and creates a table showing its fields, so the fields must have been added
// before the call. A record can serve more than one table: R_FittDnItem is passed twice, and the
// two completing calls then run on it a second time.
TDBTabData *TCatFittItemRecords::NewTable(const char *name, TQXDBRecord *record)
{
    FinishPartRecord(record);
    GiveColumnWidths(record);
    auto *table = new TDBTabData(this);
    table->setObjectName(QLatin1String(name));
    table->SetQXDBRecord(record);
    return table;
}

// Adds the fields for one component of a set. The records that use it differ in the name prefix,
// while the property names are the same because the rows are TSetItem objects in each case.
// pipeTypeName may be null; the component table of a fitting set has no pipe type column.
void TCatFittItemRecords::AddComponentFields(TQXDBRecord *record, const char *prefix, const char *pipeTypeName)
{
    record->BeginLoading();
    if (pipeTypeName)
        NewOptionalPropertyPartField<TPropertyLookUpField>(this, record, pipeTypeName, QStringLiteral("Leitung"),
                                                           "PipeType")
            ->SetLookUp(FModule->LUp_PipeTypes);
    auto *symbol = NewOptionalPropertyPartField<TPropertyStringField>(this, record, Named(prefix, "Symbol").constData(),
                                                                      QStringLiteral("Symbol"), "Symbol");
    symbol->SetMaxLength(20);
    symbol->SetTabDisplayLength(14);
    auto *n = NewOptionalPropertyPartField<TPropertyIntegerField>(this, record, Named(prefix, "N").constData(),
                                                                  QStringLiteral("N"), "N");
    n->SetMinValue(1);
    // SetMinValue sets the lower limit for a count, while 255 stays possible in the data as "no
    // count" and is shown as an empty cell.
    n->OnGetText = EmptyWhenNoCount;
    for (int connection = 1; connection <= 3; ++connection) {
        const QByteArray suffix = "Dn" + QByteArray::number(connection);
        auto *dn = NewOptionalPropertyPartField<TPropertyIntegerField>(
            this, record, Named(prefix, suffix.constData()).constData(), QStringLiteral("dn%1").arg(connection),
            (suffix + "Index").constData());
        dn->SetUnits(QStringLiteral("mm"));
        // The index stands for a diameter of the component's fitting.
        dn->OnGetText = [this, connection](TCustomQXField *sender, QString &text, bool, bool &) {
            // The stored byte is an index into the size table of the component's own fitting, so
            // the text needs the component's symbol as well as the number. The same index can
            // stand for different diameters in two rows.
            const auto *component = dynamic_cast<const TSetItem *>(sender->GetLinkedObject());
            text = component ? ComponentDnText(component->GetSymbol(), connection,
                                               connection == 1   ? component->GetDn1Index()
                                               : connection == 2 ? component->GetDn2Index()
                                                                 : component->GetDn3Index())
                             : QString();
        };
        // The reverse of OnGetText: the typed diameter is looked up in the component's fitting and
        // its index is stored. A blank text stores 255, which OnGetText shows as empty again.
        // Without a linked component nothing is written.
        dn->OnSetText = [this, connection](TCustomQXField *sender, const QString &text, bool &) {
            const auto *component = dynamic_cast<const TSetItem *>(sender->GetLinkedObject());
            if (!component)
                return;
            const quint8 index =
                IsBlankText(text) ? 255 : FModule->SetItemDnIndex(component->GetSymbol(), connection, text);
            sender->SetAsInteger(index);
        };
        // Replaces the default check, which would judge the text as a plain integer; here it has
        // to be a diameter that the component's fitting offers. Without a component the check is
        // made with an empty symbol.
        dn->OnCheckText = [this, connection](TCustomQXField *sender, bool show, bool, const QString &text,
                                             quint8 &result, bool &useDefaultProc) {
            useDefaultProc = false;
            const auto *component = dynamic_cast<const TSetItem *>(sender->GetLinkedObject());
            result = FModule->CheckSetItemDnText(component ? component->GetSymbol() : QString(), connection, text,
                                                 show);
        };
    }
}

void TCatFittItemRecords::BuildFittingTables()
{
    // One record describes the rows of both diameter tables. TD_Dn1Items shows the rows in stored
    // order, TD_Dn2Items in sorted order, and the two differ in the method that inserts a row.
    R_FittDnItem = NewPartRecord(this, "R_FittDnItem");
    R_FittDnItem->BeginLoading();
    for (int end = 1; end <= 3; ++end) {
        const QByteArray index = "Dn" + QByteArray::number(end) + "Index";
        auto *dn = NewOptionalPropertyPartField<TPropertyIntegerField>(
            this, R_FittDnItem, ("PF_Dn" + QByteArray::number(end)).constData(), QStringLiteral("dn%1").arg(end),
            index.constData());
        dn->SetUnits(QStringLiteral("mm"));
        // The index stands for the fitting's size at that end.
        dn->OnGetText = [this, end](TCustomQXField *sender, QString &text, bool, bool &) {
            const auto *row = dynamic_cast<const TFittDn1Item *>(sender->GetLinkedObject());
            const TCatFittDnItem0 *fitting = CurrentDnFitting();
            const quint8 value = !row ? 255 : end == 1 ? row->GetDn1Index() : end == 2 ? row->GetDn2Index() : row->GetDn3Index();
            text.clear();
            // 255 marks an end the row does not have, and without a fitting there is no table to
            // look in; the cell stays empty in both cases.
            if (value == 255 || !fitting)
                return;
            const qint32 size = end == 1   ? fitting->GetConn1Size(value)
                                : end == 2 ? fitting->GetConn2Size(value)
                                           : fitting->GetConn3Size(value);
            // An index for which the fitting knows no size is shown as the bare number, so index 7
            // without a size reads "7". The value stays visible instead of looking like an unset
            // end.
            text = IsUndefinedInt(size) ? QString::number(value) : QString::number(size);
        };
        dn->OnSetText = [this, end](TCustomQXField *sender, const QString &text, bool &) {
            const TCatFittDnItem0 *fitting = CurrentDnFitting();
            // A blank text stores 255, "no size". Without a current fitting the input is dropped,
            // since the text could not be turned into an index.
            if (fitting)
                sender->SetAsInteger(IsBlankText(text) ? 255 : fitting->DnIndexOfSizeText(end, text));
        };
    }
    // The outlets of a manifold body's row.
    auto *outlets =
        NewOptionalPropertyPartField<TPropertyIntegerField>(this, R_FittDnItem, "PF_N", QStringLiteral("N"), "N");
    outlets->SetMinValue(1);
    auto *number = NewOptionalPropertyPartField<TPropertyStringField>(this, R_FittDnItem, "PF_DnCatSymbol",
                                                                      QStringLiteral("Bestellnummer"), "CatSymbol");
    // Kept with the row, hidden like the module hides them.
    auto *use = NewOptionalPropertyPartField<TPropertyStringField>(
        this, R_FittDnItem, "PF_DnUseItemSymbol", QStringLiteral("Element verwenden"), "UseItemSymbol");
    use->SetVisible(false);
    // A number ">SYMBOL" names the element the row uses: the number cell is greyed; a real number greys
    // the element cell.
    const auto greyWhen = [](bool usesElement) {
        return [usesElement](TCustomQXField *sender, QChar &style) {
            const auto *row = dynamic_cast<const TFittDn1Item *>(sender->GetLinkedObject());
            const QString text = row ? row->GetCatSymbol() : QString();
            // With the number ">ABC" startsWith gives true, so the function made with true greys
            // the number cell and the one made with false does nothing. With "12345" it is the
            // other way round. An empty number greys neither cell, so either one can be filled in.
            if (!text.isEmpty() && text.startsWith(QLatin1Char('>')) == usesElement)
                style = QChar(KGreyedCellStyle);
        };
    };
    number->OnGetTabCellStyle = greyWhen(true);
    use->OnGetTabCellStyle = greyWhen(false);
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_FittDnItem, "PF_DnUseConnSymbol",
                                                       QStringLiteral("Verbindung verwenden"), "UseConnSymbol")
        ->SetVisible(false);
    NewOptionalPropertyPartField<TPropertyFloatField>(this, R_FittDnItem, "PF_DnPrice", QStringLiteral("Preis"),
                                                      "ItemPrice")
        ->SetNumFp(2);
    TD_Dn1Items = NewTable("TD_Dn1Items", R_FittDnItem);
    TD_Dn2Items = NewTable("TD_Dn2Items", R_FittDnItem);
    const struct {
        TDBTabData *Table;
        TFittDn1Item *(TDM_CatFitt::*Insert)(TCatFittDnItem0 &);
    } dnTables[] = {{TD_Dn1Items, &TDM_CatFitt::InsertDn1Row}, {TD_Dn2Items, &TDM_CatFitt::InsertDn2Row}};
    // Both tables get the same callbacks. They differ in the insert method, taken from the list as
    // a member pointer, and in the table pointer, by which FittingRowOfTableRow decides whether
    // the rows are sorted.
    for (const auto &dnTable : dnTables) {
        TDBTabData *table = dnTable.Table;
        const auto insert = dnTable.Insert;
        // Rows come from the inserts only.
        table->FillsWindowWithRows = false;
        BindTableRows(
            table, Editing(),
            [this] {
                const TCatFittDnItem0 *fitting = CurrentDnFitting();
                return fitting ? fitting->GetDnCount() : 0;
            },
            [this, table](int row) -> TStreamableObject * {
                const TCatFittDnItem0 *fitting = CurrentDnFitting();
                return fitting ? fitting->GetRow(FittingRowOfTableRow(table, row)) : nullptr;
            },
            [this, insert](int) {
                // The row position offered by the table is ignored; the module's insert method
                // gets the fitting alone. Its returned pointer becomes the success flag, so null
                // tells the table that no row was added.
                TCatFittDnItem0 *fitting = CurrentDnFitting();
                return fitting && (FModule->*insert)(*fitting);
            },
            [this, table](int row) { return DeleteDnRow(table, row); });
        // Entering a row of a fitting set shows its elements.
        table->OnCellEnter = [this, table](QObject *, qint32 row, qint32) {
            const TCatFittDnItem0 *fitting = CurrentDnFitting();
            const int index = FittingRowOfTableRow(table, row);
            // Rows without components leave the selection as it is. Comparing with FFittSetRow
            // avoids resetting the component table when the cursor only moves between cells of the
            // same row.
            if (fitting && ComponentsOf(fitting->GetRow(index)) && index != FFittSetRow)
                SetCurrentFittSetRow(index);
        };
    }

    R_AddFittItem = NewPartRecord(this, "R_AddFittItem");
    R_AddFittItem->BeginLoading();
    NewOptionalPropertyPartField<TPropertyLookUpField>(this, R_AddFittItem, "PF_DnIndex", QStringLiteral("Idn"),
                                                       "DnIndex")
        ->SetLookUp(FModule->Lup_DnIndex);
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_AddFittItem, "PF_AddFittItemSymbol",
                                                       QStringLiteral("Symbol"), "Symbol")
        ->SetMaxLength(20);
    auto *addN = NewOptionalPropertyPartField<TPropertyIntegerField>(this, R_AddFittItem, "PF_AddFittItemN",
                                                                     QStringLiteral("N"), "N");
    addN->SetMinValue(1);
    addN->OnGetText = EmptyWhenNoCount;
    TD_AddFittItems = NewTable("TD_AddFittItems", R_AddFittItem);
    // Uses CurrentFitting and not CurrentDnFitting, because additional fittings can belong to a
    // fitting of the more general class as well. The diameter tables need the class that has rows.
    BindAddFittItemsTable(
        TD_AddFittItems, [this]() -> TCatDztOrFittItem0 * { return CurrentFitting(); }, Editing());

    R_FittSetItem = NewPartRecord(this, "R_FittSetItem");
    AddComponentFields(R_FittSetItem, "PF_FittSetItem", nullptr);
    TD_FittSetItem = NewTable("TD_FittSetItem", R_FittSetItem);
    // The components come from the fitting row selected by SetCurrentFittSetRow. With no row
    // selected the callback returns null and the table has no list to show.
    BindComponentsTable(TD_FittSetItem, [this] { return CurrentFittSetRow(); });
}

// Returns a function instead of a value so that the tables ask for the mode at the time of an
// action. They are bound once, in the constructor, and still follow later calls of SetMode.
std::function<bool()> TCatFittItemRecords::Editing() const
{
    return [this] { return Mode() == KEditMode; };
}

// Binds a component table to whatever owner() returns at the moment: a fitting set's row, an
// approach set's row or the approach set itself. Calling owner() again in each callback makes the
// table follow the selection without being bound anew. A new TSetItem is handed to the list
// together with its owner. The type of the owner also selects the matching ComponentsOf overload.
template <class Owner> void TCatFittItemRecords::BindComponentsTable(TDBTabData *table, Owner owner)
{
    BindListTable(
        table, Editing(), [owner] { return ComponentsOf(owner()); },
        [](const TSetComponents &components) { return components.Count(); },
        [](const TSetComponents &components, int row) { return components.At(row); },
        [owner](TSetComponents &components, int row) { components.Insert(row, new TSetItem(), owner()); },
        [](TSetComponents &components, int row) { components.Delete(row); });
}

// Builds two linked views of a series: a table with the symbols of its members, and a record with
// the details of the item behind the selected member. SetCurrentSeriesRow connects the two.
void TCatFittItemRecords::BuildSeriesRecords()
{
    R_Series = NewPartRecord(this, "R_Series");
    R_Series->BeginLoading();
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_Series, "PF_SeriesItemSymbol", QStringLiteral("Symbol"),
                                                       "Symbol")
        ->SetMaxLength(20);
    TD_Series = NewTable("TD_Series", R_Series);
    BindListTable(
        TD_Series, Editing(), [this] { return CurrentSeries(); },
        [](const TCatFittSeriesItem &series) { return series.GetSubItemCount(); },
        [](const TCatFittSeriesItem &series, int row) { return series.GetMemberRow(row); },
        [](TCatFittSeriesItem &series, int row) { series.InsertMember(row, new TSeriesItem(&series)); },
        [this](TCatFittSeriesItem &series, int row) {
            // Deleting the selected member first unlinks R_SeriesCatItem, so the detail record
            // does not keep showing the item of a row that is gone. For another row the selection
            // is left untouched.
            if (row == FSeriesRow)
                SetCurrentSeriesRow(-1);
            series.DeleteMember(row);
        });
    // SetMode leaves this table out of its list, so the table's own read-only setting is not
    // lifted there when editing starts.
    TD_Series->SetReadOnly(true);

    R_SeriesCatItem = NewPartRecord(this, "R_SeriesCatItem");
    R_SeriesCatItem->BeginLoading();
    AddCatItemTextFields(this, R_SeriesCatItem, "PF_Series", true);
    auto *typ = NewOptionalPropertyPartField<TPropertyLookUpField>(this, R_SeriesCatItem, "PF_SeriesTyp",
                                                                   QStringLiteral("Typ"), "D_ConstructionTyp");
    if (TDM_CatDzt *valves = DM_CatDzt())
        typ->SetLookUp(valves->LUp_Types);
    AddCatFlagFields(this, R_SeriesCatItem,
                     {{"PF_SeriesVisible", 0, "Visible"},
                      {"PF_SeriesNeedOrder", 198969, "NeedOrder"},
                      {"PF_SeriesRemoved", 198970, "Removed"}},
                     true);
    FinishPartRecord(R_SeriesCatItem);
}

void TCatFittItemRecords::BuildConnRecord()
{
    R_CatConnItem = NewPartRecord(this, "R_CatConnItem");
    R_CatConnItem->BeginLoading();
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_CatConnItem, "PF_ConnSymbol", QStringLiteral("Symbol"),
                                                       "Symbol")
        ->SetMaxLength(20);
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_CatConnItem, "PF_ConnDescription",
                                                       QStringLiteral("Beschreibung"), "D_Description");
    // The names PF_ConnSymbol1 to PF_ConnSymbol4 are put together again in WirePickLists to attach
    // the pull-downs. Changing the pattern or the number of ends here means changing it there as
    // well.
    for (int end = 1; end <= 4; ++end) {
        const QByteArray name = "PF_ConnSymbol" + QByteArray::number(end);
        const QByteArray property = "ConnSymbol" + QByteArray::number(end);
        NewOptionalPropertyPartField<TPropertyStringField>(this, R_CatConnItem, name.constData(),
                                                           QStringLiteral("Verbindungselement an dn%1").arg(end),
                                                           property.constData())
            ->SetMaxLength(20);
    }
    FinishPartRecord(R_CatConnItem);
}

// Builds the views of an approach set on three levels: the set's own data, its rows, and
// components. Components exist twice, once for the selected row and once for the set as a whole,
// and each list has its own record and table.
void TCatFittItemRecords::BuildSetRecords()
{
    R_CatSetItem = NewPartRecord(this, "R_CatSetItem");
    R_CatSetItem->BeginLoading();
    AddCatItemTextFields(this, R_CatSetItem, "PF_SetCatItem", true);
    NewOptionalPropertyPartField<TPropertyLookUpField>(this, R_CatSetItem, "PF_SetCatItemTyp", QStringLiteral("Typ"),
                                                       "D_ConstructionTyp")
        ->SetLookUp(FModule->LUp_SetTypes);
    AddCatFlagFields(this, R_CatSetItem,
                     {{"PF_SetCatItemNeedOrder", 198969, "NeedOrder"},
                      {"PF_SetCatItemRemoved", 198970, "Removed"},
                      {"PF_SetCatItemVisible", 0, "Visible"}},
                     true);
    // Hidden like the module hides them.
    for (const char *hidden : {"PF_SetCatItemVisible", "PF_SetCatItemPictureSymbol"})
        R_CatSetItem->FindFieldByName(QLatin1String(hidden))->SetVisible(false);
    auto *active = Computed<TEventStringField>(this, R_CatSetItem, "PF_ActiveSetTypeAndDn",
                                               QStringLiteral("Gewählte Zeile"));
    // The sender is ignored: the text describes the selected row and not the object linked to this
    // record. It therefore changes with SetCurrentSetRow although the record stays linked to the
    // same set.
    active->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &) { text = ActiveSetTypeAndDnText(); };
    FinishPartRecord(R_CatSetItem);

    R_Set = NewPartRecord(this, "R_Set");
    R_Set->BeginLoading();
    NewOptionalPropertyPartField<TPropertyLookUpField>(this, R_Set, "PF_SetTyp", QStringLiteral("Anschluss"), "Typ")
        ->SetLookUp(FModule->LUp_PATypes);
    for (int connection = 1; connection <= 3; ++connection) {
        const QByteArray name = "PF_SetDn" + QByteArray::number(connection) + "Data";
        auto *data = NewOptionalPropertyPartField<TPropertyIntegerField>(
            this, R_Set, name.constData(), QStringLiteral("Dn%1").arg(connection),
            ("Dn" + QByteArray::number(connection) + "Data").constData());
        data->SetTabDisplayLength(12);
        // A connection descriptor, shown and typed as its text with the set's pipe.
        data->OnGetText = [this](TCustomQXField *sender, QString &text, bool, bool &) {
            // A set may have no owner pipe, in which case the formatter gets null. An undefined
            // descriptor is shown as an empty text.
            const qint32 descriptor = sender->GetLinkedObject() ? sender->GetAsInteger() : UndefInt;
            const TCatApproachSetItem0 *set = CurrentSet();
            text = IsUndefinedInt(descriptor) ? QString()
                                              : FormatConnection(descriptor, set ? set->GetOwnerPipe() : nullptr, false);
        };
        data->OnSetText = [this](TCustomQXField *sender, const QString &text, bool &) {
            const TCatApproachSetItem0 *set = CurrentSet();
            qint32 descriptor = UndefInt;
            // Blank and unreadable texts are treated differently: a blank one stores the undefined
            // value and so clears the connection, while one that cannot be parsed returns here and
            // leaves the stored descriptor as it was.
            if (!IsBlankText(text) && !ParseConnection(text, set ? set->GetOwnerPipe() : nullptr, descriptor))
                return;
            sender->SetAsInteger(descriptor);
        };
        // Greyed where the row's approach does not use the connection.
        data->OnGetTabCellStyle = [this, connection](TCustomQXField *sender, QChar &style) {
            if (const auto *row = dynamic_cast<const TApproachSetDnItem *>(sender->GetLinkedObject());
                row && SetDnGreyed(*row, connection))
                style = QChar(KGreyedCellStyle);
        };
        data->OnCheckText = [this](TCustomQXField *, bool show, bool, const QString &text, quint8 &result,
                                   bool &useDefaultProc) {
            // The check uses the same pipe as OnSetText, so a text is judged against the pipe it
            // will afterwards be parsed with.
            useDefaultProc = false;
            const TCatApproachSetItem0 *set = CurrentSet();
            result = CheckConnectionText(text, set ? set->GetOwnerPipe() : nullptr, show, false) ? 0 : 5;
        };
    }
    NewOptionalPropertyPartField<TPropertyStringField>(this, R_Set, "PF_SetPrefConnSymbol",
                                                       QStringLiteral("Bevorzugte Verbindung"), "PrefConnSymbol")
        ->SetMaxLength(14);
    auto *block = Computed<TEventStringField>(this, R_Set, "PF_TypeBlockSymbol", QStringLiteral("Block"));
    block->OnGetText = [this](TCustomQXField *sender, QString &text, bool, bool &) {
        // The row is taken from the sender and not from CurrentSetRow, because the table draws
        // this column for all its rows and not just for the selected one.
        const auto *row = dynamic_cast<const TApproachSetDnItem *>(sender->GetLinkedObject());
        text = row ? TypeBlockSymbolOf(*row) : QString();
    };
    TD_Set = NewTable("TD_Set", R_Set);
    BindListTable(
        TD_Set, Editing(), [this] { return CurrentSet(); },
        [](const TCatApproachSetItem0 &set) { return set.GetRowCount(); },
        [](const TCatApproachSetItem0 &set, int row) { return set.GetRow(row); },
        [](TCatApproachSetItem0 &set, int row) { set.InsertRow(row, new TApproachSetDnItem()); },
        [this](TCatApproachSetItem0 &set, int row) {
            // The selection is dropped before the row goes. CurrentSetRow then returns null and
            // the component table is reset, so it does not go on reading the components of a
            // deleted row. Afterwards no row is selected, whichever one was deleted.
            SetCurrentSetRow(-1);
            set.DeleteRow(row);
        });

    R_SetItem = NewPartRecord(this, "R_SetItem");
    AddComponentFields(R_SetItem, "PF_SetItem", "PF_PipeType");
    TD_SetItem = NewTable("TD_SetItem", R_SetItem);
    // The two component tables differ in the owner: this one follows the selected row, the one for
    // common components below follows the set and is unaffected by the row selection.
    BindComponentsTable(TD_SetItem, [this] { return CurrentSetRow(); });
    R_CommonSetItem = NewPartRecord(this, "R_CommonSetItem");
    AddComponentFields(R_CommonSetItem, "PF_CommonSetItem", "PF_CommonPipeType");
    TD_CommonSetItem = NewTable("TD_CommonSetItem", R_CommonSetItem);
    BindComponentsTable(TD_CommonSetItem, [this] { return CurrentSet(); });
}

TCatFittItemRecords::~TCatFittItemRecords()
{
    // Runs while the module is being freed: its own record is not touched.
    for (TQXDBRecord *record : {R_FittDnItem, R_AddFittItem, R_FittSetItem, R_Series, R_SeriesCatItem, R_CatConnItem,
                                R_CatSetItem, R_Set, R_SetItem, R_CommonSetItem})
        record->LinkObjectSilently(nullptr);
}

// Returns the records belonging to a module and creates them at the first request. The new object
// is a QObject child of the module, so the module owns it and callers must not delete it.
// Searching direct children only keeps a deeper object of the same name from being found. A null
// module gives null.
TCatFittItemRecords *TCatFittItemRecords::Of(TDM_CatFitt *module)
{
    if (!module)
        return nullptr;
    if (auto *records = module->findChild<TCatFittItemRecords *>(QStringLiteral("CatFittItemRecords"),
                                                                 Qt::FindDirectChildrenOnly))
        return records;
    return new TCatFittItemRecords(module);
}

// The records that AnyField searches and SetMode switches, with the module's own record among
// them. R_ConnSystem is not included: its fields are not found by AnyField, and its editing state
// is not changed by SetMode.
QList<TQXDBRecord *> TCatFittItemRecords::AllRecords() const
{
    return {FModule->R_CatItem(), R_CatFittDn0Item, R_FittDnItem, R_AddFittItem, R_FittSetItem,  R_Series,
            R_SeriesCatItem,      R_CatConnItem,    R_CatSetItem, R_Set,         R_SetItem,      R_CommonSetItem};
}

// Searches the fitting's own record only, unlike AnyField, which goes through the whole list of
// AllRecords. Fields of rows, sets and series have to be looked up with AnyField.
TCustomQXField *TCatFittItemRecords::Field(const char *name) const
{
    return FModule->R_CatItem()->FindFieldByName(QLatin1String(name));
}

TCustomQXField *TCatFittItemRecords::AnyField(const char *name) const { return FieldOfRecords(AllRecords(), name); }

TCatFittItem00 *TCatFittItemRecords::CurrentFitting() const
{
    return dynamic_cast<TCatFittItem00 *>(FModule->R_CatItem()->LinkedObject());
}

// Fittings are taken from the object linked to the module's record, not from FItem. The two can
// differ, for example when BindItem is given null or a set, and that is why BindItem compares the
// fitting with its item before it selects a fitting set's first row.
TCatFittDnItem0 *TCatFittItemRecords::CurrentDnFitting() const
{
    return dynamic_cast<TCatFittDnItem0 *>(FModule->R_CatItem()->LinkedObject());
}

// Reads FItem, so it returns null until BindItem has been called with a series. CurrentSet works
// the same way for approach sets, and at most the matching one of the two is of use for an item.
TCatFittSeriesItem *TCatFittItemRecords::CurrentSeries() const { return dynamic_cast<TCatFittSeriesItem *>(FItem); }

TCatApproachSetItem0 *TCatFittItemRecords::CurrentSet() const { return dynamic_cast<TCatApproachSetItem0 *>(FItem); }

// The index is tested against the present row count at each call, so a stored index that has
// become too large gives null instead of an access beyond the rows.
TFittDn1Item *TCatFittItemRecords::CurrentFittSetRow() const
{
    const TCatFittDnItem0 *fitting = CurrentDnFitting();
    return fitting && FFittSetRow >= 0 && FFittSetRow < fitting->GetDnCount() ? fitting->GetRow(FFittSetRow) : nullptr;
}

TSetComponents *TCatFittItemRecords::CurrentFittSetComponents() const { return ComponentsOf(CurrentFittSetRow()); }

TApproachSetDnItem *TCatFittItemRecords::CurrentSetRow() const
{
    const TCatApproachSetItem0 *set = CurrentSet();
    return set && FSetRow >= 0 && FSetRow < set->GetRowCount() ? set->GetRow(FSetRow) : nullptr;
}

// Points the records at another item. Old links are removed silently first, so that no record
// still refers to the previous item while the new one is being set up. Null is allowed: each cast
// then yields null, and what remains is the unlinking and the reset of the selection. The module's
// own record is not linked here.
void TCatFittItemRecords::BindItem(TCatItem *item)
{
    for (TQXDBRecord *record : {R_SeriesCatItem, R_CatConnItem, R_CatSetItem, R_Set, R_SetItem, R_CommonSetItem,
                                R_FittSetItem, R_Series, R_AddFittItem, R_FittDnItem, R_CatFittDn0Item})
        record->LinkObjectSilently(nullptr);
    // Has to be set before the calls of SetCurrentSetRow and SetCurrentSeriesRow below, because
    // these find their set or series through FItem.
    FItem = item;
    if (auto *fitting = dynamic_cast<TCatFittItem00 *>(item))
        R_CatFittDn0Item->LinkObject(fitting);
    // The selected rows belong to the previous item, so they are cleared before the new item
    // chooses its own. Sets and series start with their first row if they have one.
    FFittSetRow = FSeriesRow = FSetRow = -1;
    if (auto *conn = dynamic_cast<TCatConnItem *>(item))
        R_CatConnItem->LinkObject(conn);
    if (auto *set = dynamic_cast<TCatApproachSetItem0 *>(item)) {
        R_CatSetItem->LinkObject(set);
        SetCurrentSetRow(set->GetRowCount() > 0 ? 0 : -1);
    }
    if (auto *series = dynamic_cast<TCatFittSeriesItem *>(item))
        SetCurrentSeriesRow(series->GetSubItemCount() > 0 ? 0 : -1);
    // A fitting set is bought by its components: no visibility, status, order number or price.
    if (dynamic_cast<TCatFittItem00 *>(item)) {
        // The loop below runs for ordinary fittings too, and it must: the fields are shared by
        // successive items, so what a fitting set has hidden is made visible again for the next
        // fitting that is not a set.
        const bool set = dynamic_cast<TCatFittSetDn2Item *>(item) || dynamic_cast<TCatFittSetDn3Item *>(item);
        const bool shown = AnyField("PF_DnPrice")->GetVisible();
        for (const char *name : {"PF_Visible", "PF_NeedOrder", "PF_Removed", "PF_DnCatSymbol", "PF_DnPrice"})
            if (TCustomQXField *field = AnyField(name))
                field->SetVisible(!set);
        // The diameters the class has.
        AnyField("PF_Dn2")->SetVisible(dynamic_cast<TCatFittDn2Item *>(item) || dynamic_cast<TCatFittDn3Item *>(item) ||
                                       dynamic_cast<TCatFittManifoldItem *>(item));
        // Visible columns follow the class: a three-diameter fitting shows PF_Dn2 and PF_Dn3, a
        // two-diameter fitting only PF_Dn2, and a manifold PF_Dn2 together with its outlet count
        // PF_N.
        AnyField("PF_Dn3")->SetVisible(dynamic_cast<TCatFittDn3Item *>(item) != nullptr);
        AnyField("PF_N")->SetVisible(dynamic_cast<TCatFittManifoldItem *>(item) != nullptr);
        Q_UNUSED(shown);
        // The row tables take their columns anew.
        TD_Dn1Items->Refresh();
        TD_Dn2Items->Refresh();
    }
    // A fitting set lists the components of its first row.
    if (const TCatFittDnItem0 *fitting = CurrentDnFitting();
        fitting && fitting == item && fitting->GetDnCount() > 0 && ComponentsOf(fitting->GetRow(0)))
        SetCurrentFittSetRow(0);
    // Comes last because the views are to read the item, selected rows and visible fields in their
    // final state.
    RowsChanged();
}

// Selects the fitting row whose components TD_FittSetItem shows. An index outside the rows becomes
// -1, which stands for no selection, so callers may pass an index that was not found. The reset
// makes the table ask for its rows again.
void TCatFittItemRecords::SetCurrentFittSetRow(int index)
{
    const TCatFittDnItem0 *fitting = CurrentDnFitting();
    FFittSetRow = fitting && index >= 0 && index < fitting->GetDnCount() ? index : -1;
    TD_FittSetItem->ResetViews();
}

// Selects a member of the series and links the detail record to the item behind it. With no valid
// row the record is linked to null, which empties the detail fields.
void TCatFittItemRecords::SetCurrentSeriesRow(int index)
{
    TCatFittSeriesItem *series = CurrentSeries();
    FSeriesRow = series && index >= 0 && index < series->GetSubItemCount() ? index : -1;
    R_SeriesCatItem->LinkObject(FSeriesRow >= 0 ? series->MemberItem(FSeriesRow) : nullptr);
}

// Selects the row of the approach set whose components TD_SetItem shows. Out-of-range values
// become -1, as with the other two selections. The common components do not depend on the row, so
// their table needs no reset here.
void TCatFittItemRecords::SetCurrentSetRow(int index)
{
    const TCatApproachSetItem0 *set = CurrentSet();
    FSetRow = set && index >= 0 && index < set->GetRowCount() ? index : -1;
    TD_SetItem->ResetViews();
}

// Builds the block name from the caption of the row's approach type: a caption "AB" would give
// "BATCONN_AB". An undefined type, or one that is not in the look-up, gives an empty text instead
// of a name with the prefix alone.
QString TCatFittItemRecords::TypeBlockSymbolOf(const TApproachSetDnItem &row) const
{
    if (IsUndefinedInt(row.GetTyp()) || !FModule->LUp_PATypes->ContainsId(row.GetTyp()))
        return {};
    return QStringLiteral("BATCONN_") + TCustomLookUp::LookUpCaptionOfId(row.GetTyp(), FModule->LUp_PATypes);
}

// Tells which connection cells a row does not use. With an undefined or unknown type all three are
// greyed. A known type uses connection 1; one listed in SLUp_1PA uses connection 2 as well, and
// one in SLUp_2PA uses all three. A type in neither list therefore greys 2 and 3.
bool TCatFittItemRecords::SetDnGreyed(const TApproachSetDnItem &row, int connection) const
{
    const qint32 typ = row.GetTyp();
    const bool defined = !IsUndefinedInt(typ) && FModule->LUp_PATypes->ContainsId(typ);
    switch (connection) {
    case 1: return !defined;
    case 2: return !(defined && (FModule->SLUp_1PA->ContainsId(typ) || FModule->SLUp_2PA->ContainsId(typ)));
    case 3: return !(defined && FModule->SLUp_2PA->ContainsId(typ));
    default: return true;
    }
}

// Describes the selected row in one line. A row of an approach set comes first, given by type
// caption and three connections; otherwise the selected row of a fitting set answers with its
// size. With neither selected the text is empty.
QString TCatFittItemRecords::ActiveSetTypeAndDnText() const
{
    if (const TApproachSetDnItem *row = CurrentSetRow()) {
        QStringList parts{FModule->LUp_PATypes->ContainsId(row->GetTyp())
                              ? TCustomLookUp::LookUpCaptionOfId(row->GetTyp(), FModule->LUp_PATypes)
                              : QString()};
        const TCatApproachSetItem0 *set = CurrentSet();
        for (int i = 0; i < 3; ++i)
            parts << (IsUndefinedInt(row->GetDnData(i))
                          ? QString()
                          : FormatConnection(row->GetDnData(i), set ? set->GetOwnerPipe() : nullptr, false));
        // Undefined parts enter the list as empty texts, and trimming removes the blanks they
        // leave at the ends: a type "T" with just its first connection "D1" joins to "T D1" and
        // two blanks, and becomes "T D1".
        return parts.join(QLatin1Char(' ')).trimmed();
    }
    if (const TFittDn1Item *row = CurrentFittSetRow())
        return row->GetSize();
    return {};
}

// Turns a component's DN index into the text shown for it. 255 and numbers outside the byte range
// give an empty text. If the fitting cannot be found, the index itself is shown, so 5 reads "5"
// and the entry does not look unset.
QString TCatFittItemRecords::ComponentDnText(const QString &fittingSymbol, int connection, int index) const
{
    if (index < 0 || index >= 255)
        return {};
    TCatItem *item = nullptr;
    const auto *fitting =
        FModule->FindFittItem(fittingSymbol, item) ? dynamic_cast<const TCatDztOrFittItem0 *>(item) : nullptr;
    if (!fitting)
        return QString::number(index);
    // The cast to a byte loses nothing, since the test above leaves only 0 to 254.
    qint32 size = connection == 1   ? fitting->GetConn1Size(quint8(index))
                  : connection == 2 ? fitting->GetConn2Size(quint8(index))
                                    : fitting->GetConn3Size(quint8(index));
    // The item answers only DNs of its first diameters; a reducer's smaller end is still a size.
    if (IsUndefinedInt(size))
        size = EndTableSize(*fitting, connection, index);
    return IsUndefinedInt(size) ? QString::number(index) : QString::number(size);
}

// Stores the mode and passes it on to records and tables. Editing is on for KEditMode alone; any
// other value means viewing.
void TCatFittItemRecords::SetMode(qint32 mode)
{
    FMode = mode;
    const bool editing = mode == KEditMode;
    // The series member is shown, never edited here.
    SetRecordsEditable(AllRecords(), editing, R_SeriesCatItem);
    // Has to follow SetRecordsEditable, which works on whole records and so also covers these
    // fields. Their values are computed or merely kept, and they stay read-only in edit mode too.
    for (const char *name : {"PF_NConn16", "PF_ActiveSetTypeAndDn", "PF_TypeBlockSymbol"})
        if (TCustomQXField *field = AnyField(name))
            field->SetReadOnly(true);
    for (TDBTabData *table : {TD_Dn1Items, TD_Dn2Items, TD_AddFittItems, TD_FittSetItem, TD_SetItem,
                              TD_CommonSetItem, TD_Set})
        table->SetReadOnly(!editing);
}

// Makes every table built here read its rows again. Needed after changes that reach several tables
// at once, such as another item, a deleted row or a new connection type, which alters the diameter
// texts.
void TCatFittItemRecords::RowsChanged()
{
    for (TDBTabData *table : {TD_Dn1Items, TD_Dn2Items, TD_AddFittItems, TD_FittSetItem, TD_Series, TD_Set,
                              TD_SetItem, TD_CommonSetItem})
        table->ResetViews();
}

// A one-diameter fitting uses the table in stored order; anything else, null included, gets the
// sorted table.
TDBTabData *TCatFittItemRecords::DnTableOf(const TCatItem *item) const
{
    return dynamic_cast<const TCatFittDn1Item *>(item) ? TD_Dn1Items : TD_Dn2Items;
}

// Returns the row indexes in display order and leaves the fitting's own rows where they are.
// Sorting is by first DN, then second, then the third key. Rows with (2,1), (1,3) and (1,2) give
// the order 2, 1, 0, so the table's first line shows the fitting's row 2. The stable sort keeps
// rows with equal keys in stored order, so they do not change places between calls.
QList<int> TCatFittItemRecords::Dn2RowOrder(const TCatFittDnItem0 &fitting)
{
    QList<int> order;
    for (int i = 0; i < fitting.GetDnCount(); ++i)
        order << i;
    const auto key = [&fitting](int index) {
        const TFittDn1Item *row = fitting.GetRow(index);
        return std::tuple{row->GetDn1Index(), row->GetDn2Index(), row->GetSortKey3()};
    };
    std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key(a) < key(b); });
    return order;
}

// Translates a table line into a row index of the fitting, or -1 if there is no fitting or no such
// line. The order is worked out anew at each call, so it takes account of inserted rows and
// changed diameters; an index should therefore be fetched again after a change and not be kept.
int TCatFittItemRecords::FittingRowOfTableRow(const TDBTabData *table, int row) const
{
    const TCatFittDnItem0 *fitting = CurrentDnFitting();
    if (!fitting || row < 0 || row >= fitting->GetDnCount())
        return -1;
    return table == TD_Dn2Items ? Dn2RowOrder(*fitting).at(row) : row;
}

// Deletes the fitting row behind a table line. The line must be translated before anything is
// removed, because the sorted order depends on the rows present. Returns false, with nothing
// changed, when the line has no row.
bool TCatFittItemRecords::DeleteDnRow(const TDBTabData *table, int row)
{
    TCatFittDnItem0 *fitting = CurrentDnFitting();
    const int index = FittingRowOfTableRow(table, row);
    if (!fitting || index < 0)
        return false;
    // Both records are unlinked before the deletion: one may be showing the row itself, the other
    // a component that belongs to it. The selected index is dropped as well, since the rows behind
    // the deleted one move up.
    R_FittDnItem->LinkObjectSilently(nullptr);
    R_FittSetItem->LinkObjectSilently(nullptr);
    FFittSetRow = -1;
    fitting->DeleteRow(index);
    RowsChanged();
    return true;
}

// Builds a record with one symbol field for each connector a pipe names. The fields carry no
// property; their callbacks read and write the pipe by the connector's position in
// ConnectorSymbolNames, so field i has to stand for entry i of that list.
void TCatFittItemRecords::BuildConnSystemRecord()
{
    // Captions of the joints the catalogue names; the others show their joint code.
    static const QHash<QByteArray, const char *> captions = {
        {"SymbolConnGwGw", "Zollverbindung Ig1 = Ig2"},
        {"SymbolConnGwRedGw", "Zoll-Reduzieranschluss Ig1 > Ig2"},
        {"SymbolConnGwF", "Zollverbindung Ig1 = F2"},
        {"SymbolConnMwMw", "Metrische Verbindung Mi1 = Mi2"},
        {"SymbolConnDzDz", "Verbindung Da1 = Da2"},
        {"SymbolConnDzGw", "Verbindung Da1 Gi2-Zoll"},
        {"SymbolConnDzGwRoz", "Trennbare Verbindung Da1 Gi2-Zoll"},
        {"SymbolConnDzF", "Trennbare Verbindung Da1 F2"},
        {"SymbolConnDwDw", "Verbindung Di1 = Di2"},
        {"SymbolConnDzMw", "Verbindung Da1 Mi2 metrisch"}};
    R_ConnSystem = NewPartRecord(this, "R_ConnSystem");
    R_ConnSystem->BeginLoading();
    const auto &names = TCatPipeItem::ConnectorSymbolNames();
    for (int i = 0; i < int(names.size()); ++i) {
        const QByteArray property(names[size_t(i)]);
        const QByteArray name = "PF_" + property;
        const char *caption = captions.value(property, nullptr);
        // Without a caption in the table the property name minus its first six characters is
        // shown: "SymbolConnXx" would appear as "ConnXx".
        auto *field = NewPartField<TEventStringField>(
            this, R_ConnSystem, name.constData(),
            caption ? QString::fromUtf8(caption) : QString::fromLatin1(property.mid(6)));
        field->SetMaxLength(20);
        field->SetRequired(false);
        field->OnGetText = [i](TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) {
            useDefaultProc = false;
            // A linked object that is not a pipe, or none at all, gives an empty text.
            const auto *pipe = dynamic_cast<const TCatPipeItem *>(sender->GetLinkedObject());
            text = pipe ? pipe->GetConnSymbol(i) : QString();
        };
        field->OnSetText = [i](TCustomQXField *sender, const QString &text, bool &useDefaultProc) {
            useDefaultProc = false;
            // Symbols are stored trimmed and in capitals, so the text shown afterwards can differ
            // from what was typed.
            if (auto *pipe = dynamic_cast<TCatPipeItem *>(sender->GetLinkedObject()))
                pipe->SetConnSymbol(i, text.trimmed().toUpper());
        };
        // Inch and metric joints are fittings of the catalogue.
        const QByteArray joint = property.mid(10);
        // The joint code is what follows "SymbolConn", and its first letter decides.
        // "SymbolConnGwF" gives "GwF" and gets the fitting selection; "SymbolConnDzGw" gives
        // "DzGw" and stays a plain text field, although an inch end comes second.
        if (joint.startsWith('G') || joint.startsWith('M')) {
            field->SetCat(FModule->Cat());
            PickFitting(field, false);
        }
    }
    FinishPartRecord(R_ConnSystem);
}
