/*
 * Collects one row per producer of the products in a project and shows these rows in a table of
 * several lines per producer, in a flat summary table and in a printout. A collection runs from
 * PrepareCollection, through rows created on demand by ResMatItemsGetNewMatItem, to
 * FinishCollection, which also places the rows in the summary table. FCollecting decides whether
 * rows compare by symbol or by the column chosen for sorting. In the producer table, LineRecord
 * turns a line number into a row and a record and leaves the wrapped description text in
 * FCurrentDescription, where the description field picks it up.
 */
#include "results/ResMatSetProducers.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/ProducerLinks.h"
#include "controls/VisualServices.h"
#include "lib/collections/Compare.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextHelpers.h"
#include "lib/text/TextLayout.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/record/QXDBRecord.h"
#include "results/MatCat.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "results/ResMatSet.h"
#include "tables/DBTabData.h"


namespace {
constexpr qint64 KNoTemplateText = 68496;

TQXDBRecord *NewRecord(QObject *owner, const char *name, const QString &caption)
{
    // The owner governs the record's lifetime, so callers keep plain pointers and do not delete
    // them.
    auto *record = new TQXDBRecord(owner);
    record->setObjectName(QString::fromLatin1(name));
    record->SetCaption(caption);
    return record;
}

// The field finds its value by property name in whatever object its record is linked to, so one
// field serves all rows. The name is plain text that the compiler does not check: renaming a
// property of the row type means changing the tables in the constructor too.
TPropertyStringField *NewField(QObject *owner, const QString &name, const QString &caption, const char *property,
                               TQXDBRecord *record)
{
    auto *field = new TPropertyStringField(owner);
    field->setObjectName(name);
    field->SetCaption(caption);
    field->SetValuePropertyName(QString::fromLatin1(property));
    field->SetReadOnly(true);
    field->SetRecord(record);
    return field;
}

// Nothing is returned because the label needs no further setup: the owner keeps it and the record
// reaches it.
void NewLabel(QObject *owner, const QString &name, const QString &caption, TQXDBRecord *record)
{
    auto *label = new TLabelField(owner);
    label->setObjectName(name);
    label->SetCaption(caption);
    label->SetRecord(record);
}

// Cell styles of the producer tables: the summary table's text columns and the lines of a producer,
// and the description lines.
constexpr char16_t KProducerCellStyle = 67;
constexpr char16_t KDescriptionCellStyle = 66;

void SetCellStyle(TCustomQXField *field, char16_t style)
{
    // The style is captured by value because the handler runs long after this call has returned.
    // Setting it replaces an earlier style handler of the same field.
    field->OnGetTabCellStyle = [style](TCustomQXField *, QChar &code) { code = QChar(style); };
}

// The producer a field's record shows; none when it shows none.
const TMatProducerItem *LinkedProducer(const TCustomQXField *field)
{
    return dynamic_cast<const TMatProducerItem *>(field->GetLinkedObject());
}

// A web or e-mail field gets its button only when it has something to open.
void SetLinkButton(TPropertyStringField *field, const TStreamableObject *object, const QString &property)
{
    // An object that is missing or is no TLinesItem gives an empty text and so no button. The
    // button style belongs to the field, which all rows share, so both outcomes must set it;
    // otherwise the button of the previously linked row would stay.
    const auto *row = dynamic_cast<const TLinesItem *>(object);
    const QString text = row ? row->ReadPublished(property).toString() : QString();
    field->SetBtnStyle(IsBlankText(text) ? TBtnStyle::btnsNo : TBtnStyle::btnsDots);
}
} // namespace

TDM_ResMatSetProducers::TDM_ResMatSetProducers(QObject *owner) : TDM_CustomResItem(owner)
{
    // The object name must be set before the catalogue is built, because it is part of the
    // settings key from which ViewEx is read below.
    setObjectName(QStringLiteral("DM_ResMatSetProducers"));
    const QString caption = QStringLiteral("Katalog der Hersteller der in der Installation auftretende Elemente");
    Cat_Mat = new TMatCat(this);
    Cat_Mat->setObjectName(QStringLiteral("Cat_Mat"));
    Cat_Mat->SetCaption(caption);
    Cat_Mat->SetViewEx(ReadSettingBool(QStringLiteral("Cat_Mat\\") + objectName(), QStringLiteral("ViewEx"),
                                       skUserVersion, true));
    // The row list comes after the catalogue since it is tied to it here, and it gets its row
    // factory before it is published at the end of the constructor.
    ResMatItems = new TMatItems(this);
    ResMatItems->setObjectName(QStringLiteral("ResMatItems"));
    ResMatItems->SetMatCat(Cat_Mat);
    ResMatItems->OnGetNewMatItem = [this](TMatItems *sender, TLinesItem *instItem, TCustomMatItem *&result) {
        ResMatItemsGetNewMatItem(sender, instItem, result);
    };

    TD_ResMatItems = new TDBTabDataEx(this);
    TD_ResMatItems->setObjectName(QStringLiteral("TD_ResMatItems"));
    TD_ResMatItems->SetCaption(QStringLiteral("!BMaterial - Hersteller"));
    TD_ResMatSubItems = new TDBTabData(this);
    TD_ResMatSubItems->setObjectName(QStringLiteral("TD_ResMatSubItems"));
    TD_ResMatSubItems->SetCaption(QStringLiteral("!BMaterial - Hersteller - Sammeltabelle"));
    // Both tables are read-only and without units; the producer table also without header.
    TD_ResMatItems->HelpContext = 50011;
    TD_ResMatSubItems->HelpContext = 50012;
    // The two tables have different types, so the casts to the common base are needed to put them
    // in one list.
    for (TCustomDBTabData *table :
         {static_cast<TCustomDBTabData *>(TD_ResMatItems), static_cast<TCustomDBTabData *>(TD_ResMatSubItems)}) {
        table->SetReadOnly(true);
        table->SetShowUnits(false);
    }
    TD_ResMatItems->SetShowheader(false);
    // The tables act as comparers for the list: its items are ordered through the producer table
    // and its sub-items through the summary table, whose OnCompare handlers follow.
    ResMatItems->SetItemsCompare(TD_ResMatItems);
    ResMatItems->SetSubItemsCompare(TD_ResMatSubItems);
    TD_ResMatItems->OnCompare = [this](const void *a, const void *b, qint32 key, qint32 &result) {
        TD_ResMatItemsCompare(a, b, key, result);
    };
    TD_ResMatSubItems->OnCompare = [this](const void *a, const void *b, qint32 key, qint32 &result) {
        TD_ResMatSubItemsCompare(a, b, key, result);
    };
    ResortOnCompareKeyChange(ResMatItems, TD_ResMatItems, TD_ResMatSubItems);

    R_ResMatSubItem = NewRecord(this, "R_ResMatSubItem", QString());
    struct TColumn {
        const char *Name, *Caption, *Property;
        qint32 Width, MaxLength;
    };
    // The order matters: apart from the remarks, which stand last, a column's position here is
    // also its index in FG_Sort and thus its compare key, for example 0 for the symbol and 3 for
    // the post code. View settings store these keys, so a new column in between would change the
    // meaning of stored ones. A MaxLength of 0 leaves the field's own limit untouched.
    const TColumn columns[] = {{"PF_MSSymbol", "Symbol", "DisplaySymbol", 20, 22},
                               {"PF_MSDescription", "Beschreibung", "Description", 32, 0},
                               {"PF_MSAddress", "Anschrift", "Address", 30, 512},
                               {"PF_MSPostCode", "Postleitzahl", "PostCode", 12, 0},
                               {"PF_MSLocality", "Ort", "Locality", 30, 0},
                               {"PF_MSPhone", "Telefon", "Phone", 20, 512},
                               {"PF_MSFax", "Fax", "Fax", 20, 512},
                               {"PF_MSWWW", "WWW", "WWW", 20, 512},
                               {"PF_MSEmail", "E-Mail", "Email", 20, 512},
                               {"PF_MSRemarks", "Bemerkungen", "Remarks", 20, 0}};
    FG_Sort = new TQXFieldsGroup(this);
    FG_Sort->setObjectName(QStringLiteral("FG_Sort"));
    for (const TColumn &column : columns) {
        TPropertyStringField *field = NewField(this, QString::fromLatin1(column.Name),
                                               QString::fromUtf8(column.Caption), column.Property, R_ResMatSubItem);
        field->SetTabDisplayLength(column.Width);
        if (column.MaxLength > 0)
            field->SetMaxLength(column.MaxLength);
        // Held as a QByteArray so that the comparisons below go by content; comparing the bare
        // character pointers would compare addresses.
        const QByteArray name(column.Name);
        // Every column but the remarks sorts the producer table.
        if (name != "PF_MSRemarks")
            FG_Sort->AddMember(field);
        if (name == "PF_MSSymbol" || name == "PF_MSDescription" || name == "PF_MSRemarks")
            SetCellStyle(field, KProducerCellStyle);
        if (name == "PF_MSSymbol")
            field->SetCharCase(TEditCharCase::ecUpperCase);
        if (name == "PF_MSAddress" || name == "PF_MSPostCode" || name == "PF_MSLocality") {
            // These three fields have their button permanently, unlike web and e-mail. The handler
            // captures the field itself, because the search is built from the producer linked to
            // it and not from the text of the one cell.
            field->SetBtnStyle(TBtnStyle::btnsDots);
            field->OnPullDown = [this, field](QObject *, TCustomQXField::TSetTextEvent, const QString &, int, int, int, int) {
                PF_MSAddressPullDown(field);
            };
        }
        if (name == "PF_MSWWW") {
            // The web and e-mail fields are remembered because R_ResMatSubItemLinkObject switches
            // their buttons whenever the record is linked to another row.
            PF_MSWWW = field;
            field->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent, const QString &text, int, int, int, int) {
                PF_MWWWPullDown(text);
            };
        } else if (name == "PF_MSEmail") {
            PF_MSEmail = field;
            field->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent, const QString &text, int, int, int, int) {
                PF_MEMailPullDown(text);
            };
        }
    }
    // The record is reused for row after row, so the buttons are set anew at each link.
    R_ResMatSubItem->OnLinkObject = [this](TCustomQXDBRecord *record) { R_ResMatSubItemLinkObject(record); };

    RG_ResMatItem = new TQXDBRecordsGroup(this);
    RG_ResMatItem->setObjectName(QStringLiteral("RG_ResMatItem"));
    RG_ResMatItem->SetCaption(QStringLiteral("Angaben des Herstellers"));
    R_ResMatHeader = NewRecord(this, "R_ResMatHeader", QStringLiteral("Symbol"));
    R_ResMatHeader->SetBackGroundColor(qint32(StyleColor(QStringLiteral("St_MatItemHeader"))));
    // The label has to be attached before the value field: the width loop further down treats
    // field 0 of a record as its label.
    NewLabel(this, QStringLiteral("PF_LSymbol"), QStringLiteral("Symbol:"), R_ResMatHeader);
    NewField(this, QStringLiteral("PF_MSymbol"), QStringLiteral("Symbol"), "DisplaySymbol", R_ResMatHeader);
    R_ResMatDescription = NewRecord(this, "R_ResMatDescription", QStringLiteral("Beschreibung"));
    // An event field instead of a property field, since one table line shows only one wrapped
    // piece of the description. It has no label and its own width, and therefore stays out of the
    // loop that sets the widths of the other records.
    auto *description = new TEventStringField(this);
    description->setObjectName(QStringLiteral("PF_MDescription"));
    description->SetCaption(QStringLiteral("Beschreibung"));
    description->SetRecord(R_ResMatDescription);
    description->SetTabDisplayLength(KProducerDescriptionWidth);
    SetCellStyle(description, KDescriptionCellStyle);
    description->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        PF_MDescriptionGetText(sender, text, display, useDefaultProc);
    };
    struct TLine {
        TQXDBRecord **Record;
        const char *Name, *Caption, *Label, *Field, *Property;
    };
    // Each entry points to the member that receives the new record, so one loop can create the
    // records and fill the members.
    const TLine lines[] = {
        {&R_ResMatAddres, "R_ResMatAddres", "Anschrift", "Anschrift", "PF_MAddress", "Address"},
        {&R_ResMatPostCodeAndLocality, "R_ResMatPostCodeAndLocality", "Postleitzahl und Ort", "Ort:", "PF_MLocality",
         "Locality"},
        {&R_ResMatPhone, "R_ResMatPhone", "Telefon", "Telefon:", "PF_MPhone", "Phone"},
        {&R_ResMatFax, "R_ResMatFax", "Fax", "Fax:", "PF_MFax", "Fax"},
        {&R_ResMatEmail, "R_ResMatEmail", "E-Mail", "E-Mail:", "PF_MEmail", "Email"},
        {&R_ResMatWWW, "R_ResMatWWW", "WWW", "WWW:", "PF_MWWW", "WWW"},
    };
    for (const TLine &line : lines) {
        *line.Record = NewRecord(this, line.Name, QString::fromUtf8(line.Caption));
        // Skipping the first three characters drops "PF_", so "PF_MPhone" gives the label name
        // "PFL_MPhone".
        NewLabel(this, QStringLiteral("PFL_") + QLatin1String(line.Field + 3), QString::fromUtf8(line.Label), *line.Record);
        TPropertyStringField *field = NewField(this, QString::fromLatin1(line.Field), QString::fromUtf8(line.Caption),
                                               line.Property, *line.Record);
        // The member was assigned at the top of this pass, while those of later entries are still
        // null, so each comparison matches just its own entry. This relies on the null initial
        // values in the class.
        if (*line.Record == R_ResMatWWW) {
            PF_MWWW = field;
            field->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent, const QString &text, int, int, int, int) {
                PF_MWWWPullDown(text);
            };
        } else if (*line.Record == R_ResMatEmail) {
            PF_MEmail = field;
            field->OnPullDown = [this](QObject *, TCustomQXField::TSetTextEvent, const QString &text, int, int, int, int) {
                PF_MEMailPullDown(text);
            };
        } else if (*line.Record == R_ResMatAddres) {
            field->SetBtnStyle(TBtnStyle::btnsDots);
            field->OnPullDown = [this, field](QObject *, TCustomQXField::TSetTextEvent, const QString &, int, int, int, int) {
                PF_MAddressPullDown(field);
            };
        } else if (*line.Record == R_ResMatPostCodeAndLocality) {
            // The field is bound to the town alone; the handler replaces its text by post code and
            // town together.
            field->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
                PF_MLocalityGetText(sender, text, display, useDefaultProc);
            };
        }
    }
    // Labels 11 and values 66 characters wide, all in the producer cell style.
    for (TQXDBRecord *record : {R_ResMatHeader, R_ResMatAddres, R_ResMatPostCodeAndLocality, R_ResMatPhone,
                                R_ResMatFax, R_ResMatEmail, R_ResMatWWW})
        for (int i = 0; i < record->GetFieldCount(); ++i) {
            TCustomQXField *field = record->GetField(i);
            // Index 0 is the label and the rest are values, which holds because each label was
            // attached to its record first.
            field->SetTabDisplayLength(i == 0 ? 11 : 66);
            SetCellStyle(field, KProducerCellStyle);
        }
    R_ResMatWWW->OnLinkObject = [this](TCustomQXDBRecord *record) { R_ResMatWWWLinkObject(record); };
    // The last member to be created. Members() returns the current pointers, so the loop that
    // fills the group may run only after this, or it would add a null record.
    R_ResMatEmptyLine = NewRecord(this, "R_ResMatEmptyLine", QString());
    for (TQXDBRecord *record : Members())
        RG_ResMatItem->AddRecord(record);

    TD_ResMatItems->SetQXDBRecord(R_ResMatHeader);
    TD_ResMatItems->SetQXDBRowRecord(R_ResMatHeader);
    TD_ResMatItems->QXDBRecordsGroup = RG_ResMatItem;
    TD_ResMatItems->OnGetCount = [this](QObject *sender, qint32 &count) { TD_ResMatItemsGetCount(sender, count); };
    // LineRecord does more than look up: for a description line it also sets FCurrentDescription,
    // which PF_MDescriptionGetText returns afterwards. The record must therefore be asked for
    // before its text is read.
    TD_ResMatItems->OnGetRowRecordAndObject = [this](QObject *, qint32 line, TCustomQXDBRecord *&record,
                                                      TStreamableObject *&object) {
        TMatProducerItem *row = nullptr;
        qint32 descriptionLine = -1;
        record = LineRecord(line, row, descriptionLine);
        object = row;
    };
    TD_ResMatSubItems->SetQXDBRecord(R_ResMatSubItem);
    TD_ResMatSubItems->SetQXDBRowRecord(R_ResMatSubItem);
    TD_ResMatSubItems->OnGetCount = [this](QObject *sender, qint32 &count) { TD_ResMatSubItemsGetCount(sender, count); };
    TD_ResMatSubItems->OnGetRecordLinkedObject = [this](QObject *sender, qint32 row, TStreamableObject *&object) {
        TD_ResMatSubItemsGetRecordLinkedObject(sender, row, object);
    };

    TD_ResMatItems->SortColTitlesSource = TColTitlesSource::cts_UseSortTitles;
    // Needs both the filled FG_Sort and the producer table, hence its place near the end.
    RebuildSortTitles();

    // The field names are repeated as text in PreparePrintout, which fills them by name; both
    // places must change together.
    mdPrintProducers = new TReportMemTable(QStringLiteral("Producenci"), this);
    mdPrintProducers->setObjectName(QStringLiteral("mdPrintProducers"));
    for (const char *name : {"SYMBOL", "NAZWA", "ADRES", "KOD_POCZTOWY", "MIEJSCOWOSC", "TELEFON", "FAKS", "WWW",
                             "EMAIL", "UWAGI"})
        mdPrintProducers->AddField(QString::fromLatin1(name), TMemFieldType::Text);
    mdPrintProducers->AddField(QStringLiteral("LOGO"), TMemFieldType::Picture);

    // Written through the returned reference, so it replaces a list installed earlier. The
    // destructor withdraws it only if it is still this one.
    ProducersMatItems() = ResMatItems;
}

// Makes the row for a producer the list does not hold yet. The producer text comes from the
// product; an item that is no TCatItem gives an empty text but still a row. If a lookup hook is
// installed and finds an address item, the catalogue's symbol replaces the text and the contacts
// are filled in. The row goes back through result and is not kept here.
void TDM_ResMatSetProducers::ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *instItem, TCustomMatItem *&result)
{
    auto *row = new TMatProducerItem;
    const auto *source = dynamic_cast<const TCatItem *>(instItem);
    const QString producer = source ? source->GetProducer() : QString();
    row->SetHeldSymbol(producer);
    const auto &find = ProducerCatalogueHooks().FindProducer;
    // The hook may be unset, in which case nothing is looked up. A null result or an item of
    // another type skips the block, and the row keeps the plain producer text.
    if (const auto *item = dynamic_cast<const TCatAddressItem *>(find ? find(producer) : nullptr)) {
        row->SetHeldSymbol(item->GetSymbol());
        row->FWWW = item->GetWWW();
        row->FEmail = item->GetEmail();
        row->FPhone = item->GetPhone();
        row->FFax = item->GetFax();
        row->FAddress = item->GetAddress();
        row->FLocality = item->GetLocality();
        row->FPostCode = item->GetPostCode();
    }
    result = row;
}

void TDM_ResMatSetProducers::TD_ResMatItemsCompare(const void *a, const void *b, qint32 key, qint32 &result) const
{
    // While collecting, rows meet by symbol; afterwards they sort by the chosen column.
    const auto *rowA = static_cast<const TCustomMatItem *>(a);
    const auto *rowB = static_cast<const TCustomMatItem *>(b);
    // Collecting needs an order that depends on the producer alone, so that one producer is
    // recognised again whatever column the user sorts by. The column order applies only once
    // FinishCollection has cleared FCollecting.
    result = FCollecting ? CompareTextLocale(rowA->GetDisplaySymbol(), rowB->GetDisplaySymbol())
                         : FG_Sort->CompareByFieldIndex(static_cast<TStreamableObject *>(const_cast<void *>(a)),
                                                        static_cast<TStreamableObject *>(const_cast<void *>(b)), key);
}

void TDM_ResMatSetProducers::TD_ResMatSubItemsCompare(const void *a, const void *b, qint32 key, qint32 &result) const
{
    // The casts to the item type are right here although this compares sub-items: the summary
    // table holds the producer rows themselves, registered by RegisterItemsAsSubItems.
    const auto *rowA = static_cast<const TCustomMatItem *>(a);
    const auto *rowB = static_cast<const TCustomMatItem *>(b);
    result = FCollecting ? CompareTextLocale(rowA->GetDisplaySymbol(), rowB->GetDisplaySymbol())
                         : R_ResMatSubItem->CompareByFieldIndex(static_cast<TStreamableObject *>(const_cast<void *>(a)),
                                                                static_cast<TStreamableObject *>(const_cast<void *>(b)),
                                                                false, key);
}

void TDM_ResMatSetProducers::TD_ResMatItemsGetCount(QObject *, qint32 &count) const
{
    count = 0;
    for (qint32 i = 0; i < GetRowCount(); ++i)
        count += RowLineCount(*GetRow(i));
    // Leaves out the last line of the last row, which is its empty separator line when that member
    // is shown. Two rows of 9 and 11 lines give 19.
    count -= 1;
}

void TDM_ResMatSetProducers::TD_ResMatSubItemsGetCount(QObject *, qint32 &count) const
{
    count = ResMatItems->AllSubItems().Count();
}

void TDM_ResMatSetProducers::TD_ResMatSubItemsGetRecordLinkedObject(QObject *, qint32 row, TStreamableObject *&object) const
{
    TCustomSortedCollection &all = ResMatItems->AllSubItems();
    // A row number outside the collection gives no object instead of reaching past its end.
    object = row >= 0 && row < all.Count() ? all.At(row) : nullptr;
}

void TDM_ResMatSetProducers::R_ResMatSubItemLinkObject(TCustomQXDBRecord *record)
{
    SetLinkButton(PF_MSWWW, record->LinkedObject(), QStringLiteral("WWW"));
    SetLinkButton(PF_MSEmail, record->LinkedObject(), QStringLiteral("Email"));
}

void TDM_ResMatSetProducers::R_ResMatWWWLinkObject(TCustomQXDBRecord *record)
{
    SetLinkButton(PF_MWWW, record->LinkedObject(), QStringLiteral("WWW"));
    SetLinkButton(PF_MEmail, record->LinkedObject(), QStringLiteral("Email"));
}

void TDM_ResMatSetProducers::PF_MDescriptionGetText(TCustomQXField *, QString &text, bool, bool &useDefaultProc) const
{
    // Switches off the field's default text so that the line prepared by LineRecord is shown. The
    // sender's linked row is not consulted, as it alone does not tell which wrapped line is meant.
    useDefaultProc = false;
    text = FCurrentDescription;
}

void TDM_ResMatSetProducers::PF_MLocalityGetText(TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) const
{
    useDefaultProc = false;
    // Without a linked producer the text is empty; otherwise post code "12345" and town "Ort" give
    // "12345 Ort".
    const TMatProducerItem *row = LinkedProducer(sender);
    text = row ? row->FPostCode + QLatin1Char(' ') + row->FLocality : QString();
}

// The pull-downs open the web page, an e-mail to the address, or the map search for the producer's
// town and address, through the program's link opener.
void TDM_ResMatSetProducers::PF_MWWWPullDown(const QString &text) { OpenAllowedLink(ProducerWebUrl(text)); }

void TDM_ResMatSetProducers::PF_MEMailPullDown(const QString &text)
{
    OpenAllowedLink(ProducerMailUrl(text, QStringLiteral(" ")), true);
}

void TDM_ResMatSetProducers::PF_MAddressPullDown(TCustomQXField *field)
{
    // A field that shows no producer opens nothing. Town and address both come from the row, so
    // the search is the same whichever address cell was clicked.
    if (const TMatProducerItem *row = LinkedProducer(field))
        OpenMapSearchLink(row->FLocality, row->FAddress);
}

void TDM_ResMatSetProducers::PF_MSAddressPullDown(TCustomQXField *field) { PF_MAddressPullDown(field); }

TDM_ResMatSetProducers::~TDM_ResMatSetProducers()
{
    // The list, catalogue and records are still alive here, since owned objects go only after this
    // body has run. A virtual call from a destructor reaches this class's own version, which is
    // the one wanted.
    ClearResultData();
    if (ProducersMatItems() == ResMatItems)
        ProducersMatItems() = nullptr;
}

QList<TQXDBRecord *> TDM_ResMatSetProducers::Members() const
{
    // This order is the order of the lines on screen. LineRecord counts on it: the header comes
    // first and the description directly after it.
    return {R_ResMatHeader, R_ResMatDescription, R_ResMatAddres, R_ResMatPostCodeAndLocality, R_ResMatPhone,
            R_ResMatFax,    R_ResMatEmail,       R_ResMatWWW,    R_ResMatEmptyLine};
}

void TDM_ResMatSetProducers::PrepareCollection()
{
    // Old rows go first, so that the new collection does not meet rows of the previous one.
    // FCollecting then stays set until FinishCollection, and rows offered in between compare by
    // symbol.
    ClearResultData();
    FCollecting = true;
}

void TDM_ResMatSetProducers::FinishCollection()
{
    // Cleared before the registration, so that comparisons made while the summary table is being
    // filled already go by the chosen column.
    FCollecting = false;
    ResMatItems->RegisterItemsAsSubItems();
}

void TDM_ResMatSetProducers::ClearResultData()
{
    TDM_CustomResItem::ClearResultData();
    ResMatItems->Clear();
    Cat_Mat->Clear(false);
    // The leftover line and the linked object both stem from rows that have just been removed.
    // Dropping them keeps the fields from showing, or pointing to, a row that is gone.
    FCurrentDescription.clear();
    R_ResMatSubItem->LinkObjectQuiet(nullptr);
}

void TDM_ResMatSetProducers::StoreResultData(TObjectStream &stream)
{
    // Catalogue and rows must be written in the same order in which LoadResultData reads them
    // back.
    StoreCatalogueAndRows(*Cat_Mat, *ResMatItems, stream);
}

void TDM_ResMatSetProducers::LoadResultData(TObjectStream &stream)
{
    LoadCatalogueAndRows(*Cat_Mat, *ResMatItems, stream);
    // As after a collection, the rows have to be registered once they are present, or the summary
    // table would not list them. FCollecting plays no part in loading.
    ResMatItems->RegisterItemsAsSubItems();
}

void TDM_ResMatSetProducers::LoadViewSettings(TObjectStream &stream)
{
    // The producer table's key comes before the summary table's, matching StoreViewSettings;
    // swapping them in one method alone would exchange the two sort orders.
    LoadCompareKeys(*TD_ResMatItems, *TD_ResMatSubItems, stream);
}

void TDM_ResMatSetProducers::StoreViewSettings(TObjectStream &stream)
{
    StoreCompareKeys(*TD_ResMatItems, *TD_ResMatSubItems, stream);
}

void TDM_ResMatSetProducers::RebuildSortTitles()
{
    // The titles are a snapshot of visibility, captions and hints, so this has to be called again
    // when one of these changes.
    QStringList titles;
    for (int i = 0; i < FG_Sort->GetCount(); ++i) {
        TCustomQXField *field = FG_Sort->GetField(i);
        if (field && field->GetVisible())
            titles << QStringLiteral("!B") + field->GetCaption() + QStringLiteral("!b - ") + field->GetHint();
    }
    TD_ResMatItems->ColSortTitles = titles;
}

void TDM_ResMatSetProducers::BindProducersCatalogue(TCustomCat *producers)
{
    Cat_Mat->SetSourceCat(producers);
    ForwardCatalogueHandlers(*Cat_Mat, producers, false);
}

qint32 TDM_ResMatSetProducers::GetRowCount() const { return ResMatItems->GetCount(); }

TMatProducerItem *TDM_ResMatSetProducers::GetRow(qint32 index) const
{
    // Gives null for a row of another type. Callers in this class use the result unchecked,
    // relying on ResMatItemsGetNewMatItem creating nothing but TMatProducerItem rows.
    return dynamic_cast<TMatProducerItem *>(ResMatItems->GetItem(index));
}

qint32 TDM_ResMatSetProducers::DescriptionLines(const TMatProducerItem &row) const
{
    // At least one line, so that an empty description still has a line for its record and the
    // count in RowLineCount adds up.
    return qMax(1, CountWrappedLines(row.GetDescription(), KProducerDescriptionWidth));
}

QList<TQXDBRecord *> TDM_ResMatSetProducers::ShownMembers() const
{
    // Built afresh on each call, so a change in which records are shown takes effect at once. Line
    // counts and LineRecord both use it and must see the same selection.
    QList<TQXDBRecord *> shown;
    for (TQXDBRecord *record : Members())
        if (record->IsShown())
            shown.append(record);
    return shown;
}

qint32 TDM_ResMatSetProducers::ShownDescriptionLines(const TMatProducerItem &row) const
{
    // A hidden description counts as 1, not 0, because RowLineCount subtracts one again.
    return R_ResMatDescription->IsShown() ? DescriptionLines(row) : 1;
}

qint32 TDM_ResMatSetProducers::RowLineCount(const TMatProducerItem &row) const
{
    // The description is already counted once among the members, hence the minus one. With 9 shown
    // members, a description of 3 lines gives 9 + 3 - 1 = 11; with the description hidden, 8 + 1 -
    // 1 = 8.
    return qint32(ShownMembers().size()) + ShownDescriptionLines(row) - 1;
}

// Walks the rows, taking each row's line count off the line number until the rest falls within a
// row, then maps that rest to a member. The line must not be negative. Past the last row the
// result is null, with row null and descriptionLine -1. The method is const yet updates the
// mutable FCurrentDescription for description lines; other lines leave it as it was.
TCustomQXDBRecord *TDM_ResMatSetProducers::LineRecord(qint32 line, TMatProducerItem *&row, qint32 &descriptionLine) const
{
    row = nullptr;
    descriptionLine = -1;
    const QList<TQXDBRecord *> members = ShownMembers();
    for (qint32 i = 0; i < GetRowCount(); ++i) {
        TMatProducerItem *candidate = GetRow(i);
        const qint32 lines = RowLineCount(*candidate);
        if (line >= lines) {
            line -= lines;
            continue;
        }
        row = candidate;
        // Without a shown description of several lines, every line is one shown member.
        const qint32 d = ShownDescriptionLines(*candidate);
        if (d > 1 && line >= 1 && line <= d) {
            descriptionLine = line - 1;
            FCurrentDescription = WrappedLine(candidate->GetDescription(), descriptionLine, KProducerDescriptionWidth);
            return members[1];
        }
        TQXDBRecord *record = members[line > d ? line - (d - 1) : line];
        if (record == R_ResMatDescription) {
            // A description of one line.
            descriptionLine = 0;
            FCurrentDescription = WrappedLine(candidate->GetDescription(), 0, KProducerDescriptionWidth);
        }
        return record;
    }
    return nullptr;
}

QString TDM_ResMatSetProducers::CurrentDescriptionLine() const { return FCurrentDescription; }

bool TDM_ResMatSetProducers::PreparePrintout(TReport *report, qint32)
{
    // The template is loaded before anything else, so a failure leaves the print table as it was
    // and only reports the missing template.
    if (!report->LoadFromFileQuietly(QStringLiteral("PrintoutProducers"))) {
        ShowMessageBox(LoadNumberedText(KNoTemplateText), QString(), 0x10);
        return false;
    }
    report->AddDataSet(mdPrintProducers, QStringLiteral("Producenci"));
    // The table lives as long as the module, so records of an earlier printout must go before it
    // is filled again.
    mdPrintProducers->EmptyTable();
    QSet<QString> symbols;
    for (qint32 i = 0; i < GetRowCount(); ++i) {
        const TMatProducerItem *row = GetRow(i);
        const QString symbol = row->GetSymbol();
        // The first row with a symbol is printed and later ones are skipped. The comparison is
        // exact, so symbols that differ in case count as different.
        if (symbols.contains(symbol))
            continue;
        symbols.insert(symbol);
        // Writes into the record opened by Append, so it may be used only between Append and Post.
        auto set = [this](const char *name, const QVariant &value) {
            mdPrintProducers->SetValue(QString::fromLatin1(name), value);
        };
        mdPrintProducers->Append();
        set("SYMBOL", symbol);
        set("NAZWA", row->GetDescription());
        set("ADRES", row->FAddress);
        set("KOD_POCZTOWY", row->FPostCode);
        set("MIEJSCOWOSC", row->FLocality);
        set("TELEFON", row->FPhone);
        set("FAKS", row->FFax);
        set("WWW", row->FWWW);
        set("EMAIL", row->FEmail);
        set("UWAGI", row->GetRemarks());
        // The logo comes from the row's source item. A row without one, or one whose picture is
        // null, is still printed, with LOGO left unset.
        if (const TCatItem *source = row->GetSourceItem()) {
            const QImage picture = source->GetPictureBMP();
            if (!picture.isNull())
                set("LOGO", picture);
        }
        mdPrintProducers->Post();
    }
    // Filling leaves the table at the last record; the report gets it back at the first.
    mdPrintProducers->First();
    return true;
}
