/*
 * Keeps one list of result materials and serves it to the screen table, the printout and the
 * stream. For collecting, the container puts its registered sets into collecting mode, runs the
 * room step and takes them out again. For display, the table asks for a line number, and
 * ListLineRecord and RowLineRecord turn it into a record and an object; their order of lines must
 * agree with RowLineCount. For printing, rows and sub-rows are copied into two memory tables
 * joined by an id. In streams the catalogue goes before the rows.
 */
#include "results/ResMatSet.h"

#include "catalogue/items/CatItem.h"
#include "controls/VisualServices.h"
#include "records/fields/QXFieldCore.h"
#include "lib/collections/Compare.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextLayout.h"
#include "records/fields/StringFields.h"
#include "records/groups/FieldGroups.h"
#include "records/groups/RecordsGroups.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "results/MatCat.h"
#include "results/MatItems.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/ReportTemplate.h"
#include "rooms/room/DatRoomsZRG.h"
#include "lib/messages/MessageBoxes.h"
#include "tables/DBTabData.h"

#include <QPainter>
#include <QScopeGuard>
#include <QSet>

namespace {
// Set by the container's constructor, so the newest container is the one DM_ResMatSets returns. As
// a QPointer it falls back to null when that container is destroyed.
QPointer<TDM_CustomResMatSets> GSets;

// Creates a child and gives it its object name. The names matter beyond debugging: AlignTotals
// pairs total fields with line fields by them.
template <class T> T *Named(QObject *owner, const char *name)
{
    auto *object = new T(owner);
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

TLookUp *UsedTypesLookUp(QObject *owner, const char *name) { return Named<TLookUp>(owner, name); }
} // namespace

// Installs handlers that look up the source's own handler at each call, so one assigned to the
// source later still takes effect. A null or destroyed source, or one without a handler, makes the
// call do nothing and leaves the output arguments as they were.
void ForwardCatalogueHandlers(TCustomCat &target, TCustomCat *source, bool documents)
{
    const QPointer<TCustomCat> from(source);
    target.OnGetFormEx = [from](QObject *sender, qint32 mode, QObject *&form, TCatItem *item) {
        if (from && from->OnGetFormEx)
            from->OnGetFormEx(sender, mode, form, item);
    };
    target.OnItemSelChange = [from](QObject *sender, TCatItem *item, bool getData) {
        if (from && from->OnItemSelChange)
            from->OnItemSelChange(sender, item, getData);
    };
    // Without this flag the target keeps whatever OnGetDocItems handler it has.
    if (documents)
        target.OnGetDocItems = [from](TCatItem *item, TObjectCollection *&docs) {
            if (from && from->OnGetDocItems)
                from->OnGetDocItems(item, docs);
        };
}

// Passes the old module name to the groups below the module, at any depth, once the module bears
// another name. Names that differ only in case count as equal. Only groups that exist at the time
// of the call are reached.
void RenameResultGroups(QObject *module, const QString &oldName)
{
    if (module->objectName().compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    for (TQXDBRecordsGroup *group : module->findChildren<TQXDBRecordsGroup *>())
        group->ReplaceOwnerPrefix(oldName);
    for (TCustomQXGroup *group : module->findChildren<TCustomQXGroup *>())
        group->ReplaceOwnerPrefix(oldName);
}

// Builds the children and wires them to this object. Records and table data come first, because
// the fields, groups and handlers that follow refer to them; the handlers capture this, and the
// objects that hold them are its children.
TDM_CustomResMatSet::TDM_CustomResMatSet(QObject *owner, const QString &name) : TDM_CustomResItem(owner)
{
    setObjectName(name);
    Cat_Mat = Named<TMatCat>(this, "Cat_Mat");
    Cat_Mat->SetId(0);
    Cat_Mat->SetViewEx(false);
    Cat_Mat->SetSelectEx(false);
    Cat_Mat->OnGetItemType = [](QObject *sender, TLinesItem *instItem, qint32 &typ) {
        Cat_MatGetItemType(sender, instItem, typ);
    };
    R_ResMatSubItem = Named<TQXDBRecord>(this, "R_ResMatSubItem");
    R_ResMatDescription = Named<TQXDBRecord>(this, "R_ResMatDescription");
    R_ResMatHeader = Named<TQXDBRecord>(this, "R_ResMatHeader");
    R_ResMatEmptyLine = Named<TQXDBRecord>(this, "R_ResMatEmptyLine");
    R_ResMatTotal = Named<TQXDBRecord>(this, "R_ResMatTotal");
    R_ResmatSymbolProducer = Named<TQXDBRecord>(this, "R_ResmatSymbolProducer");
    RG_ResMatItemHeader = Named<TQXDBRecordsGroup>(this, "RG_ResMatItemHeader");
    RG_ResMatItemHeader->SetCaption(QStringLiteral("Zeilen"));
    RG_AnaliseResMatItems = Named<TQXDBRecordsGroup>(this, "RG_AnaliseResMatItems");
    RG_CosntrItemAll = Named<TQXDBRecordsGroup>(this, "RG_CosntrItemAll");
    RG_CosntrItemAll->SetCaption(QStringLiteral("Zeilen"));

    auto *rowTable = Named<TResMatItemsTabData>(this, "TD_ResMatItems");
    rowTable->OnFormatChange = [this](quint8 kind) { TD_ResMatItemsFormatChange(kind); };
    TD_ResMatItems = rowTable;
    R_ResmatSymbolProducer->SetBackGroundColor(qint32(StyleColor(QStringLiteral("St_MatItemHeader"))));
    TD_ResMatItems->SetQXDBRecord(R_ResMatHeader);
    TD_ResMatItems->SetQXDBRowRecord(R_ResMatHeader);
    TD_ResMatItems->QXDBRecordsGroup = RG_AnaliseResMatItems;
    TD_ResMatSubItems = Named<TDBTabData>(this, "TD_ResMatSubItems");
    TD_ResMatSubItems->SetQXDBRecord(R_ResMatSubItem);
    TD_ResMatSubItems->SetQXDBRowRecord(R_ResMatSubItem);

    ResMatItems = Named<TMatItems>(this, "ResMatItems");
    ResMatItems->SetMatCat(Cat_Mat);
    // The row and sub-row collections are given the table objects for comparing, so their order
    // comes from the OnCompare handlers assigned below.
    ResMatItems->SetItemsCompare(TD_ResMatItems);
    ResMatItems->SetSubItemsCompare(TD_ResMatSubItems);

    TD_ResMatItems->OnCompare = [this](const void *key1, const void *key2, qint32 compareKey, qint32 &result) {
        TD_ResMatItemsCompare(key1, key2, compareKey, result);
    };
    TD_ResMatSubItems->OnCompare = [](const void *key1, const void *key2, qint32 compareKey, qint32 &result) {
        TD_ResMatSubItemsCompare(key1, key2, compareKey, result);
    };
    ResortOnCompareKeyChange(ResMatItems, TD_ResMatItems, TD_ResMatSubItems);
    TD_ResMatItems->OnGetCount = [this](QObject *sender, qint32 &count) { TD_ResMatItemsGetCount(sender, count); };
    TD_ResMatItems->OnGetRowRecordAndObject = [this](QObject *sender, qint32 row, TCustomQXDBRecord *&record,
                                                      TStreamableObject *&object) {
        TD_ResMatItemsGetRowRecordAndObject(sender, row, record, object);
    };
    TD_ResMatSubItems->OnGetCount = [this](QObject *sender, qint32 &count) { TD_ResMatSubItemsGetCount(sender, count); };
    TD_ResMatSubItems->OnGetRecordLinkedObject = [this](QObject *sender, qint32 row, TStreamableObject *&object) {
        TD_ResMatSubItemsGetRecordLinkedObject(sender, row, object);
    };

    // The header lines of a row: symbol and producer, then the description's lines.
    auto *symbolLabel = Named<TLabelField>(this, "PFL_MSymbol2");
    symbolLabel->SetCaption(QStringLiteral("Symbol:"));
    symbolLabel->SetHint(QStringLiteral("Katalogbezeichnung des Elements."));
    symbolLabel->SetTabDisplayLength(7);
    symbolLabel->SetRecord(R_ResmatSymbolProducer);
    PF_MSymbol2 = Named<TPropertyStringField>(this, "PF_MSymbol2");
    PF_MSymbol2->SetCaption(QStringLiteral("Symbol"));
    PF_MSymbol2->SetHint(QStringLiteral("Katalogbezeichnung des Elements."));
    PF_MSymbol2->SetValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_MSymbol2->SetCharCase(TEditCharCase::ecUpperCase);
    PF_MSymbol2->SetTabDisplayLength(22);
    PF_MSymbol2->SetReadOnly(true);
    PF_MSymbol2->SetRecord(R_ResmatSymbolProducer);
    auto *producerLabel = Named<TLabelField>(this, "PFL_MProducer");
    producerLabel->SetCaption(QStringLiteral("Hersteller:"));
    producerLabel->SetHint(QStringLiteral("Symbol des Elementherstellers."));
    producerLabel->SetTabDisplayLength(10);
    producerLabel->SetRecord(R_ResmatSymbolProducer);
    PF_MProducer = Named<TPropertyStringField>(this, "PF_MProducer");
    PF_MProducer->SetCaption(QStringLiteral("Hersteller"));
    PF_MProducer->SetHint(QStringLiteral("Symbol des Elementherstellers."));
    PF_MProducer->SetValuePropertyName(QStringLiteral("DisplayProducer"));
    PF_MProducer->SetTabDisplayLength(22);
    PF_MProducer->SetReadOnly(true);
    PF_MProducer->SetRecord(R_ResmatSymbolProducer);
    PFL_PF_MProducer2 = Named<TLabelField>(this, "PFL_PF_MProducer2");
    PFL_PF_MProducer2->SetDisplayLength(1);
    PFL_PF_MProducer2->SetTabDisplayLength(1);
    PFL_PF_MProducer2->SetRecord(R_ResmatSymbolProducer);
    R_ResMatDescription->SetCaption(QStringLiteral("Beschreibung"));
    PF_MDescription = Named<TEventStringField>(this, "PF_MDescription");
    PF_MDescription->SetCaption(QStringLiteral("Beschreibung"));
    PF_MDescription->SetHint(QStringLiteral("Beschreibung des Elements."));
    // This length is also the wrap width: DescriptionLines and RowLineRecord read the field's
    // current length back, so changing it changes how many lines a row takes.
    PF_MDescription->SetTabDisplayLength(KMatDescriptionWidth);
    PF_MDescription->SetReadOnly(true);
    PF_MDescription->SetRecord(R_ResMatDescription);
    // The text does not come from the linked row but from FCurrentDescription, the single wrapped
    // line that RowLineRecord stored last.
    PF_MDescription->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        PF_MDescriptionGetText(sender, text, display, useDefaultProc);
    };
    PF_MDescription->OnGetTabCellStyle = [this](TCustomQXField *sender, QChar &style) {
        PF_MDescriptionGetTabCellStyle(sender, style);
    };
    auto *emptyLine = Named<TLabelField>(this, "PF_MEmptyLine");
    emptyLine->SetTabDisplayLength(KMatDescriptionWidth);
    emptyLine->SetRecord(R_ResMatEmptyLine);
    RG_ResMatItemHeader->AddRecord(R_ResmatSymbolProducer);
    RG_ResMatItemHeader->AddRecord(R_ResMatDescription);
    TD_ResMatItems->SortColTitlesSource = TColTitlesSource::cts_UseSortTitles;
    // Needs the description, producer and symbol fields, so it runs after they are created.
    RebuildSortTitles();

    LUp_UsedItemsTypes = UsedTypesLookUp(this, "LUp_UsedItemsTypes");
    LUp_UsedProItemsTypes = UsedTypesLookUp(this, "LUp_UsedProItemsTypes");
    LUp_UsedExiItemsTypes = UsedTypesLookUp(this, "LUp_UsedExiItemsTypes");

    mdElementy = new TReportMemTable(QStringLiteral("Elementy"), this);
    mdElementy->setObjectName(QStringLiteral("mdElementy"));
    // Join column: ID_ELEMENTY of mdRozmiary repeats this number for the sub-rows of a row.
    mdElementy->AddField(QStringLiteral("ID"), TMemFieldType::Int32);
    for (const char *name : {"PF_MTyp", "PF_MSymbol", "PF_MSizeStr", "PF_MCatSymbol"})
        mdElementy->AddField(QString::fromLatin1(name), TMemFieldType::Text);
    for (const char *name : {"PF_MProCount", "PF_MExiCount", "PF_MCount", "PF_MPrice"})
        mdElementy->AddField(QString::fromLatin1(name), TMemFieldType::Real);
    mdElementy->AddField(QStringLiteral("PF_MRemarks"), TMemFieldType::Text);
    mdElementy->AddField(QStringLiteral("PF_MProducer"), TMemFieldType::Text);
    mdElementy->AddField(QStringLiteral("ZDJECIE"), TMemFieldType::Picture);
    mdElementy->AddField(QStringLiteral("OPIS"), TMemFieldType::Memo);
    mdRozmiary = new TReportMemTable(QStringLiteral("Rozmiary"), this);
    mdRozmiary->setObjectName(QStringLiteral("mdRozmiary"));
    mdRozmiary->AddField(QStringLiteral("ID_ELEMENTY"), TMemFieldType::Int32);
    for (const char *name : {"PF_MSTyp", "PF_MSSymbol", "PF_MSSizeStr", "PF_MSCatSymbol"})
        mdRozmiary->AddField(QString::fromLatin1(name), TMemFieldType::Text);
    for (const char *name : {"PF_MSProCount", "PF_MSExiCount", "PF_MSCount", "PF_MSPrice"})
        mdRozmiary->AddField(QString::fromLatin1(name), TMemFieldType::Real);
    for (const char *name : {"PF_MSProducer", "PF_MSDescription", "PF_MSRemarks"})
        mdRozmiary->AddField(QString::fromLatin1(name), TMemFieldType::Text);
    mdRozmiary->AddField(QStringLiteral("UnitPrice"), TMemFieldType::Real);
    mdParametry = new TReportMemTable(QStringLiteral("Parametry"), this);
    mdParametry->setObjectName(QStringLiteral("mdParametry"));
    mdParametry->AddField(QStringLiteral("TYTUL"), TMemFieldType::Text);
    mdParametry->AddField(QStringLiteral("FIND_TEXT"), TMemFieldType::Text);
    // Makes mdRozmiary follow mdElementy. On a row with ID 7 the number is stored and the refresh
    // leaves only sizes with ID_ELEMENTY 7. A row that has no ID yet, as while the tables are
    // being filled, leaves the previous number in place.
    mdElementy->AfterScroll = [this](TReportMemTable &table) {
        const QVariant id = table.Value(QStringLiteral("ID"));
        if (id.isNull() || !id.isValid())
            return;
        FCurrentElementID = id.toInt();
        mdRozmiary->Refresh();
    };
    // Compares with the number held at the time the filter runs, so a change of FCurrentElementID
    // shows only after a refresh.
    mdRozmiary->SetFilter([this](const TReportMemTable &table) {
        return table.Value(QStringLiteral("ID_ELEMENTY")).toInt() == FCurrentElementID;
    });

    // Comes last because it searches the existing children; groups that a derived constructor adds
    // afterwards are not covered by this call.
    RenameResultGroups(this, QStringLiteral("DM_CustomResMatSet"));
}

// Fills the report's three tables from the current rows and leaves them on the first row, ready
// for printing. When the template cannot be loaded it shows a message and returns false before any
// table is touched.
bool TDM_CustomResMatSet::PreparePrintoutFrom(TReport *report, qint32 occurrenceType, const QString &templateName)
{
    if (!report->LoadFromFileQuietly(templateName)) {
        ShowMessageBox(QStringLiteral("Brak wzorca wydruku!"), QString(), 0x10);
        return false;
    }
    // These names are what the template's data bands and field references have to use.
    report->AddDataSet(mdElementy, QStringLiteral("Elementy"));
    report->AddDataSet(mdRozmiary, QStringLiteral("Rozmiary"));
    report->AddDataSet(mdParametry, QStringLiteral("Parametry"));
    mdElementy->DisableControls();
    mdRozmiary->DisableControls();
    // Covers an exception during the fill; the normal path dismisses it and enables the controls
    // itself, before the final First.
    auto enable = qScopeGuard([this] {
        mdElementy->EnableControls();
        mdRozmiary->EnableControls();
    });
    // Both filters stay off until every row is in. With its filter on, mdRozmiary would show only
    // sizes of the element selected by the last printout.
    mdElementy->SetFiltered(false);
    mdRozmiary->SetFiltered(false);
    mdElementy->EmptyTable();
    mdRozmiary->EmptyTable();
    mdParametry->EmptyTable();
    // The parameter table holds exactly one row, the title and the search text, both in upper
    // case.
    mdParametry->Append();
    QString findText;
    GetFindText(findText);
    mdParametry->SetValue(QStringLiteral("TYTUL"), GetParamsTreeName().toUpper());
    mdParametry->SetValue(QStringLiteral("FIND_TEXT"), findText.toUpper());
    mdParametry->Post();
    for (qint32 i = 0; i < ResMatItems->GetCount(); ++i) {
        const TCustomMatItem *row = ResMatItems->GetItem(i);
        mdElementy->Append();
        FillElement(row);
        if (const TCatItem *source = row->GetSourceItem()) {
            const QImage picture = source->GetPictureBMP();
            if (!picture.isNull())
                mdElementy->SetValue(QStringLiteral("ZDJECIE"), picture);
        }
        mdElementy->Post();
        // The record id is given on posting.
        const qint32 id = mdElementy->RecId();
        // Edits the posted row a second time to write its own record id into ID; the sub-rows
        // below get the same value.
        mdElementy->Edit();
        mdElementy->SetValue(QStringLiteral("ID"), id);
        mdElementy->Post();
        const auto *withSubs = dynamic_cast<const TCustomMatItemWithSubitems *>(row);
        // A row of a kind without sub-rows ends up in Elementy alone.
        if (!withSubs)
            continue;
        for (qint32 j = 0; j < withSubs->SubItems().Count(); ++j) {
            auto *sub = withSubs->SubItems().ItemAs<TCustomMatSubItem>(j);
            if (!sub)
                continue;
            // Must come before FillSize, which reads the type back to choose counts and price. It
            // is set on the result item itself, so it stays there after the printout.
            if (auto *counted = dynamic_cast<TMatSubItem *>(sub))
                counted->SetOccurrenceInProjectType(occurrenceType);
            mdRozmiary->Append();
            mdRozmiary->SetValue(QStringLiteral("ID_ELEMENTY"), id);
            FillSize(sub);
            mdRozmiary->Post();
        }
    }
    mdElementy->SetFiltered(true);
    mdRozmiary->SetFiltered(true);
    enable.dismiss();
    mdElementy->EnableControls();
    mdRozmiary->EnableControls();
    // Moving to the first row selects its id through AfterScroll; the refresh then applies the
    // filter to the newly added sizes.
    mdElementy->First();
    mdRozmiary->Refresh();
    return true;
}

// Writes the fields of one row into the open record of mdElementy; the caller has appended it and
// posts it. Rows that are not TMatItemWithSubitems have no counts, so those three columns are not
// written for them.
void TDM_CustomResMatSet::FillElement(const TCustomMatItem *row)
{
    mdElementy->SetValue(QStringLiteral("PF_MTyp"), row->GetTypText());
    mdElementy->SetValue(QStringLiteral("PF_MSymbol"), row->GetDisplaySymbol());
    mdElementy->SetValue(QStringLiteral("PF_MProducer"), row->GetDisplayProducer());
    mdElementy->SetValue(QStringLiteral("OPIS"), row->GetDescription());
    mdElementy->SetValue(QStringLiteral("PF_MPrice"), RealToVariant(row->GetPrice()));
    if (const auto *counted = dynamic_cast<const TMatItemWithSubitems *>(row)) {
        mdElementy->SetValue(QStringLiteral("PF_MProCount"), IntToVariant(counted->GetCountPro()));
        mdElementy->SetValue(QStringLiteral("PF_MExiCount"), IntToVariant(counted->GetCountExi()));
        mdElementy->SetValue(QStringLiteral("PF_MCount"), IntToVariant(counted->GetCount()));
    }
}

// Writes columns such as PF_MVPro, PF_MMPro and PF_MCountPro that are not among those the
// constructor adds, so they have to be added to mdElementy before this is used. Like FillElement
// it expects an open record.
void TDM_CustomResMatSet::FillVMElement(const TMatVMItemWithSubitems *row)
{
    auto set = [this](const char *name, const QVariant &value) { mdElementy->SetValue(QString::fromLatin1(name), value); };
    set("PF_MCount", IntToVariant(row->GetCount()));
    set("PF_MPrice", RealToVariant(row->GetPrice()));
    set("PF_MRemarks", row->GetRemarks());
    set("PF_MProducer", row->GetDisplayProducer());
    set("PF_MVPro", RealToVariant(row->FVPro));
    set("PF_MVExi", RealToVariant(row->FVExi));
    set("PF_MV", RealToVariant(row->GetV()));
    set("PF_MMPro", RealToVariant(row->FMPro));
    set("PF_MMExi", RealToVariant(row->FMExi));
    set("PF_MM", RealToVariant(row->GetM()));
    set("PF_MCountPro", IntToVariant(row->GetCountPro()));
    set("PF_MCountExi", IntToVariant(row->GetCountExi()));
    set("PF_MPricepro", RealToVariant(row->GetPricePro()));
    set("PF_MPriceExi", RealToVariant(row->GetPriceExi()));
    set("OPIS", row->GetDescription());
}

// Writes one sub-row into the open record of mdRozmiary. The caller sets ID_ELEMENTY and posts.
void TDM_CustomResMatSet::FillSize(const TCustomMatSubItem *sub)
{
    mdRozmiary->SetValue(QStringLiteral("PF_MSTyp"), sub->GetTypText());
    mdRozmiary->SetValue(QStringLiteral("PF_MSSymbol"), sub->GetDisplaySymbol());
    mdRozmiary->SetValue(QStringLiteral("PF_MSSizeStr"), sub->GetSize());
    mdRozmiary->SetValue(QStringLiteral("PF_MSCatSymbol"), sub->GetCatSymbol());
    mdRozmiary->SetValue(QStringLiteral("PF_MSProducer"), sub->GetDisplayProducer());
    mdRozmiary->SetValue(QStringLiteral("PF_MSDescription"), sub->GetDescription());
    mdRozmiary->SetValue(QStringLiteral("PF_MSRemarks"), sub->GetRemarks());
    mdRozmiary->SetValue(QStringLiteral("UnitPrice"), RealToVariant(sub->GetItemPrice()));
    if (const auto *counted = dynamic_cast<const TMatSubItem *>(sub)) {
        const qint32 occurrence = counted->GetOccurrenceInProjectType();
        // Only types 0, 1 and 2 give the two separate counts; for type 3, for example, both
        // columns get 0. The total count and the price are asked from the sub-row for any type.
        const bool known = occurrence >= 0 && occurrence <= 2;
        mdRozmiary->SetValue(QStringLiteral("PF_MSProCount"), known ? IntToVariant(counted->GetCountPro()) : QVariant(0));
        mdRozmiary->SetValue(QStringLiteral("PF_MSExiCount"), known ? IntToVariant(counted->GetCountExi()) : QVariant(0));
        mdRozmiary->SetValue(QStringLiteral("PF_MSCount"), counted->CountByOccurrence());
        mdRozmiary->SetValue(QStringLiteral("PF_MSPrice"), counted->PriceByOccurrence());
    }
}

// An entry without an installation item gets the undefined number as its type.
void TDM_CustomResMatSet::Cat_MatGetItemType(QObject *, TLinesItem *instItem, qint32 &typ)
{
    typ = instItem ? instItem->GetTyp() : UndefInt;
}

void TDM_CustomResMatSet::TD_ResMatItemsFormatChange(quint8) { FitLineRecords(); }

// Orders by symbol while collecting, whatever key the user chose, and by the chosen key
// afterwards. Keys outside 0 to 2 count as 0, so key 5 sorts by description.
void TDM_CustomResMatSet::TD_ResMatItemsCompare(const void *key1, const void *key2, qint32 compareKey, qint32 &result) const
{
    const auto *a = static_cast<const TCustomMatItem *>(key1);
    const auto *b = static_cast<const TCustomMatItem *>(key2);
    result = FCollecting ? CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol())
                         : CompareRows(a, b, compareKey >= 0 && compareKey <= 2 ? compareKey : 0);
}

// Sub-rows are ordered by symbol only; the key is ignored. The pointers must have been stored as
// TLinesItem pointers, because a cast from void does not adjust an address.
void TDM_CustomResMatSet::TD_ResMatSubItemsCompare(const void *key1, const void *key2, qint32, qint32 &result)
{
    const auto *a = static_cast<const TLinesItem *>(key1);
    const auto *b = static_cast<const TLinesItem *>(key2);
    result = CompareTextLocale(a->GetSymbol(), b->GetSymbol());
}

// One less than the lines counted, which drops the empty line that closes the last row. A single
// row of 6 lines without a list header gives 5; an empty list gives -1.
void TDM_CustomResMatSet::TD_ResMatItemsGetCount(QObject *, qint32 &count) const
{
    count = ListLineCount(*ResMatItems) - 1;
}

void TDM_CustomResMatSet::TD_ResMatItemsGetRowRecordAndObject(QObject *, qint32 row, TCustomQXDBRecord *&record,
                                                              TStreamableObject *&object)
{
    object = nullptr;
    // ListLineRecord counts its line argument down. Here that changes only this method's own copy
    // of row.
    record = ListLineRecord(*ResMatItems, row, object);
}

void TDM_CustomResMatSet::TD_ResMatSubItemsGetCount(QObject *, qint32 &count) const
{
    count = ResMatItems->AllSubItems().Count();
}

void TDM_CustomResMatSet::TD_ResMatSubItemsGetRecordLinkedObject(QObject *, qint32 row, TStreamableObject *&object) const
{
    // Rows here are plain positions among the sub-rows of all items; a position outside the
    // collection gives a null object.
    TCustomSortedCollection &all = ResMatItems->AllSubItems();
    object = row >= 0 && row < all.Count() ? all.At(row) : nullptr;
}

// Valid only for the line looked up last: RowLineRecord must have run for this line before the
// field is asked for its text. Without a linked object the text is empty.
void TDM_CustomResMatSet::PF_MDescriptionGetText(TCustomQXField *sender, QString &text, bool, bool &useDefaultProc) const
{
    useDefaultProc = false;
    text = sender->GetLinkedObject() ? FCurrentDescription : QString();
}

// Every description line but the last draws in style 66.
void TDM_CustomResMatSet::PF_MDescriptionGetTabCellStyle(TCustomQXField *, QChar &style) const
{
    if (!FCurrentDescriptionIsLast)
        style = QChar(char16_t(66));
}

// FDestroying is raised first so that ClearResultData leaves the views alone. Within a destructor
// that call reaches this class's version, not an override in a derived class.
TDM_CustomResMatSet::~TDM_CustomResMatSet()
{
    FDestroying = true;
    ClearResultData();
}

// Key 0 is the description, 1 the producer and 2 the symbol, the same order as the field list in
// RebuildSortTitles. Changing one means changing the other.
qint32 TDM_CustomResMatSet::CompareRows(const TCustomMatItem *a, const TCustomMatItem *b, qint32 key) const
{
    switch (key) {
    case 1: return CompareTextLocale(a->GetDisplayProducer(), b->GetDisplayProducer());
    case 2: return CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol());
    default: return CompareTextLocale(a->GetDescription(), b->GetDescription());
    }
}

// Starts a collection with an empty list. FinishCollection has to follow, or TD_ResMatItemsCompare
// keeps sorting by symbol and the compare history stays off.
void TDM_CustomResMatSet::PrepareCollection()
{
    ClearResultData();
    Cat_Mat->SetSorted(true);
    FCollecting = true;
    TD_ResMatItems->SetCompareHistory(false);
    TD_ResMatSubItems->SetCompareHistory(false);
}

// Undoes the switches of PrepareCollection and leaves the collected rows and the catalogue in
// place.
void TDM_CustomResMatSet::FinishCollection()
{
    FCollecting = false;
    TD_ResMatItems->SetCompareHistory(true);
    TD_ResMatSubItems->SetCompareHistory(true);
}

// Empties rows, group links and catalogue. The groups are unlinked so that none keeps pointing at
// a row that has been cleared, and the catalogue goes after the rows that were built with it.
void TDM_CustomResMatSet::ClearResultData()
{
    TDM_CustomResItem::ClearResultData();
    ResMatItems->Clear();
    for (TQXDBRecordsGroup *group : {RG_CosntrItemAll, RG_ResMatItemHeader, RG_AnaliseResMatItems})
        group->LinkObjectQuiet(nullptr);
    Cat_Mat->Clear(false);
    // While the set is being destroyed the views are not reset, since there is nothing left to
    // show.
    if (!FDestroying) {
        TD_ResMatSubItems->ResetViews();
        TD_ResMatItems->ResetViews();
    }
}

// Remarks decide only between equal catalogue symbols: "A1" with "x" comes before "A1" with "y",
// but any "A1" comes before "A2".
qint32 CompareCatSymbolAndRemarks(const TCustomMatSubItem &a, const TCustomMatSubItem &b)
{
    const qint32 result = CompareTextLocale(a.GetCatSymbol(), b.GetCatSymbol());
    return result != 0 ? result : CompareTextLocale(a.GetRemarks(), b.GetRemarks());
}

// The order is part of the stream format, and LoadCatalogueAndRows must read in the same order.
void StoreCatalogueAndRows(TMatCat &cat, TMatItems &rows, TObjectStream &stream)
{
    cat.StoreToStream(stream);
    rows.StoreItems(stream);
}

void LoadCatalogueAndRows(TMatCat &cat, TMatItems &rows, TObjectStream &stream)
{
    cat.LoadFromStream(stream);
    // The index is rebuilt before the rows are read, so the rows meet a complete catalogue.
    cat.RefreshIndex();
    rows.LoadItems(stream);
}

// The key of the rows goes first, then that of the sub-rows; LoadCompareKeys relies on it.
void StoreCompareKeys(TCustomDBTabData &rows, TCustomDBTabData &subRows, TObjectStream &stream)
{
    rows.StoreCompareKey(stream);
    subRows.StoreCompareKey(stream);
}

void LoadCompareKeys(TCustomDBTabData &rows, TCustomDBTabData &subRows, TObjectStream &stream)
{
    rows.LoadCompareKey(stream);
    subRows.LoadCompareKey(stream);
}

void TDM_CustomResMatSet::StoreResultData(TObjectStream &stream) { StoreCatalogueAndRows(*Cat_Mat, *ResMatItems, stream); }

// Line count and used types are not stored with the rows, so both are worked out again after
// loading.
void TDM_CustomResMatSet::LoadResultData(TObjectStream &stream)
{
    LoadCatalogueAndRows(*Cat_Mat, *ResMatItems, stream);
    ResMatItems->UpdateLineCount();
    UpdateUsedTypes();
}

// The view settings written here consist of the two compare keys, kept apart from the result data.
void TDM_CustomResMatSet::LoadViewSettings(TObjectStream &stream)
{
    LoadCompareKeys(*TD_ResMatItems, *TD_ResMatSubItems, stream);
}

void TDM_CustomResMatSet::StoreViewSettings(TObjectStream &stream)
{
    StoreCompareKeys(*TD_ResMatItems, *TD_ResMatSubItems, stream);
}

// The base class handles the change first, so the handler, which ends in FitLineRecords, measures
// the new format.
void TResMatItemsTabData::FormatChanged(quint8 kind)
{
    TDBTabDataEx::FormatChanged(kind);
    if (OnFormatChange)
        OnFormatChange(kind);
}

// The widest of header, symbol and total line sets the width. Description and empty line are left
// out because they are stretched to the result.
qint32 TDM_CustomResMatSet::LineRecordsWidth()
{
    return TCustomQXDBRecord::GetMaxRecordWidth({R_ResMatHeader, R_ResmatSymbolProducer, R_ResMatTotal});
}

// Brings the lines of a row to one width. The order matters: field lists first, since the width
// depends on the visible fields, then the fitting, and then the totals, which copy the fitted
// column widths. The line count comes last because a new description width wraps the text
// differently.
void TDM_CustomResMatSet::FitLineRecords()
{
    // Fields shown or hidden since the last change count.
    for (TQXDBRecord *record : {R_ResMatHeader, R_ResmatSymbolProducer, R_ResMatDescription, R_ResMatEmptyLine,
                                R_ResMatTotal})
        record->BuildVisibleFieldLists();
    const qint32 width = LineRecordsWidth();
    for (TQXDBRecord *record : {R_ResMatHeader, R_ResmatSymbolProducer, R_ResMatDescription, R_ResMatEmptyLine})
        record->FitToWidth(width, {});
    AlignTotals();
    ResMatItems->UpdateLineCount();
}

// Gives each total field the visibility and width of the line column it sums up. The pair is found
// by name: PF_MTPrice stands for PF_MPrice. The total record is not fitted by FitLineRecords
// itself, so its layout comes from here.
void TDM_CustomResMatSet::AlignTotals()
{
    const QString linePrefix = QStringLiteral("PF_M");
    const QString totalPrefix = QStringLiteral("PF_MT");
    TCustomQXField *label = nullptr;
    QSet<QString> totalled;
    for (int i = 0; i < R_ResMatTotal->GetFieldCount(); ++i) {
        TCustomQXField *total = R_ResMatTotal->GetField(i);
        const QString name = total->objectName();
        if (!name.startsWith(totalPrefix)) {
            // The first field without the total prefix is taken as the label; further ones are
            // left as they are.
            if (!label)
                label = total;
            continue;
        }
        const QString lineName = linePrefix + name.mid(totalPrefix.size());
        // Noted even when no line field bears the name; the label's span below ends at the first
        // shown column in this set.
        totalled.insert(lineName);
        for (int j = 0; j < R_ResMatHeader->GetFieldCount(); ++j) {
            TCustomQXField *line = R_ResMatHeader->GetField(j);
            if (line->objectName() != lineName)
                continue;
            total->SetVisibleFlag(line->GetVisible());
            total->SetColumnVisible(line->GetColumnVisible());
            total->SetCurrentColumnWidth(line->TabDisplayLength());
        }
    }
    if (label) {
        // The label covers the shown columns before the first column with a total, with their
        // separators.
        qint32 span = -1;
        // The span starts at -1 because n columns have only n - 1 separators between them. Widths
        // 10, 7 and 5 add 11, 8 and 6 and give 24, which is 22 for the columns and 2 for the
        // separators.
        for (int j = 0; j < R_ResMatHeader->GetShownCount(); ++j) {
            TCustomQXField *line = R_ResMatHeader->GetShownField(j);
            if (!line || totalled.contains(line->objectName()))
                break;
            span += line->TabDisplayLength() + 1;
        }
        // When the first shown column already has a total, the span is still -1 and the label
        // keeps its width.
        if (span > 0)
            label->SetCurrentColumnWidth(span);
    }
    // Totals cells without a drawing of their own are ruled off from the sub-rows above.
    for (int i = 0; i < R_ResMatTotal->GetFieldCount(); ++i)
        if (TCustomQXField *total = R_ResMatTotal->GetField(i); !total->OnDraw)
            total->OnDraw = &TDM_CustomResMatSet::OnDrawTotalCel;
    // The loop above may have changed visible flags after FitLineRecords built this list, so it is
    // built again.
    R_ResMatTotal->BuildVisibleFieldLists();
}

// Draws the rule one pixel below the cell's top edge and then asks for the default drawing, so the
// value still appears. Save and restore keep the black pen from reaching that drawing.
void TDM_CustomResMatSet::OnDrawTotalCel(TCustomQXField *, QPainter &canvas, const QRect &rect, quint16,
                                         bool &useDefaultProc)
{
    canvas.save();
    canvas.setPen(QColor(Qt::black));
    canvas.drawLine(rect.left(), rect.top() + 1, rect.right(), rect.top() + 1);
    canvas.restore();
    useDefaultProc = true;
}

// Copies the source's handlers as they are now, unlike ForwardCatalogueHandlers, which looks them
// up at each call. Handlers that Cat_Mat already has are kept. A null catalogue clears the source
// and leaves the handlers alone.
void TDM_CustomResMatSet::BindSourceCat(TCustomCat *cat)
{
    Cat_Mat->SetSourceCat(cat);
    if (!cat)
        return;
    if (!Cat_Mat->OnGetFormEx)
        Cat_Mat->OnGetFormEx = cat->OnGetFormEx;
    if (!Cat_Mat->OnItemSelChange)
        Cat_Mat->OnItemSelChange = cat->OnItemSelChange;
}

// Builds one title per visible field from its caption and hint, for example "!BSymbol!b -
// Katalogbezeichnung des Elements." for the symbol field.
void TDM_CustomResMatSet::RebuildSortTitles()
{
    QStringList titles;
    for (TCustomQXField *field : std::initializer_list<TCustomQXField *>{PF_MDescription, PF_MProducer, PF_MSymbol2})
        if (field->GetVisible())
            titles << QStringLiteral("!B") + field->GetCaption() + QStringLiteral("!b - ") + field->GetHint();
    TD_ResMatItems->ColSortTitles = titles;
}

// An empty description still takes one line, so the record does not vanish from the row.
qint32 TDM_CustomResMatSet::DescriptionLines(const TCustomMatItem &row) const
{
    return qMax(1, CountWrappedLines(row.GetDescription(), PF_MDescription->TabDisplayLength()));
}

// Must count the same blocks that RowLineRecord walks through. The starting 1 is the closing empty
// line. With the symbol line, 2 description lines, 3 sub-rows and the total line shown, a row has
// 1 + 1 + 2 + 3 + 1 = 8 lines.
qint32 TDM_CustomResMatSet::RowLineCount(const TCustomMatItem &row) const
{
    const auto *withSubs = dynamic_cast<const TCustomMatItemWithSubitems *>(&row);
    qint32 lines = 1;
    if (R_ResmatSymbolProducer->IsShown())
        ++lines;
    if (R_ResMatDescription->IsShown())
        lines += DescriptionLines(row);
    if (withSubs)
        lines += withSubs->SubItems().Count();
    if (R_ResMatTotal->IsShown())
        ++lines;
    return lines;
}

TCustomQXDBRecord *TDM_CustomResMatSet::RowLineRecord(TCustomMatItem *row, qint32 line, TStreamableObject *&object)
{
    object = row;
    if (!row || line < 0)
        return nullptr;
    // The decrement is also the step past this block when the line lies further down; if the
    // record is hidden, the test stops early and line stays unchanged.
    if (R_ResmatSymbolProducer->IsShown() && line-- == 0)
        return R_ResmatSymbolProducer;
    if (R_ResMatDescription->IsShown()) {
        const qint32 lines = DescriptionLines(*row);
        if (line < lines) {
            // Stored for PF_MDescriptionGetText and PF_MDescriptionGetTabCellStyle, which are not
            // told the line number and read these two members instead.
            FCurrentDescription = WrappedLine(row->GetDescription(), line, PF_MDescription->TabDisplayLength());
            FCurrentDescriptionIsLast = line == lines - 1;
            return R_ResMatDescription;
        }
        line -= lines;
    }
    if (auto *withSubs = dynamic_cast<TCustomMatItemWithSubitems *>(row)) {
        if (line < withSubs->SubItems().Count()) {
            object = withSubs->SubItems().ItemAs<TCustomMatSubItem>(line);
            return R_ResMatHeader;
        }
        line -= withSubs->SubItems().Count();
    }
    if (R_ResMatTotal->IsShown() && line-- == 0)
        return R_ResMatTotal;
    // A remainder of 0 is the closing empty line. Anything larger lies past the row and gives
    // neither a record nor an object.
    if (line == 0)
        return R_ResMatEmptyLine;
    object = nullptr;
    return nullptr;
}

// The list header adds one line, but only when there are rows, so an empty list has no lines at
// all.
qint32 TDM_CustomResMatSet::ListLineCount(const TMatItems &list) const
{
    qint32 lines = 0;
    for (qint32 i = 0; i < list.GetCount(); ++i)
        lines += RowLineCount(*list.GetItem(i));
    return lines > 0 && list.GetMatItemsHeaderRecord() ? lines + 1 : lines;
}

TCustomQXDBRecord *TDM_CustomResMatSet::ListLineRecord(TMatItems &list, qint32 &line, TStreamableObject *&object)
{
    object = nullptr;
    if (list.GetCount() == 0)
        return nullptr;
    if (TCustomQXDBRecord *header = list.GetMatItemsHeaderRecord()) {
        if (line == 0) {
            // The header's fields read the list's symbol from its first row.
            object = list.GetItem(0);
            return header;
        }
        --line;
    }
    for (qint32 i = 0; i < list.GetCount(); ++i) {
        TCustomMatItem *row = list.GetItem(i);
        const qint32 lines = RowLineCount(*row);
        if (line < lines)
            return RowLineRecord(row, line, object);
        line -= lines;
    }
    // The line lies behind the last row; the object is still null from the start.
    return nullptr;
}

qint32 TDM_CustomResMatSet::GetRowCount() const { return ResMatItems->GetCount(); }

// Gives null for a row of a kind that has no sub-rows, so callers have to test the result.
TCustomMatItemWithSubitems *TDM_CustomResMatSet::GetRow(qint32 index) const
{
    return dynamic_cast<TCustomMatItemWithSubitems *>(ResMatItems->GetItem(index));
}

void TDM_CustomResMatSet::UpdateUsedTypes()
{
    for (TLookUp *lookUp : {LUp_UsedItemsTypes, LUp_UsedProItemsTypes, LUp_UsedExiItemsTypes})
        lookUp->Clear();
    // The main list is sorted by id while types are looked up in it by id, and by caption once it
    // is complete.
    LUp_UsedItemsTypes->SetRuntimeSortMethod(TLookUpSortMethod::lsSortById);
    for (qint32 i = 0; i < ResMatItems->GetCount(); ++i) {
        const TCustomMatItem *row = ResMatItems->GetItem(i);
        const TCatItem *source = row->GetSourceItem();
        // A row without a source item has no catalogue type to offer and is passed over.
        if (!source)
            continue;
        const qint32 type = source->GetTypExt();
        if (LUp_UsedItemsTypes->IndexOfId(type) >= 0)
            continue;
        const QString caption = source->GetTypText();
        auto add = [&](TLookUp *lookUp) {
            TLookUpItem *entry = lookUp->AddNewItem(caption, QString(), type);
            if (QPixmap *glyph = source->GetGlyph())
                entry->SetGlyphBitmap(glyph);
        };
        add(LUp_UsedItemsTypes);
        if (row->HasPro())
            add(LUp_UsedProItemsTypes);
        if (row->HasExi())
            add(LUp_UsedExiItemsTypes);
    }
    LUp_UsedItemsTypes->SetRuntimeSortMethod(TLookUpSortMethod::lsSortByCaption);
}

// ------------------------------------------------------------------ container

TDM_CustomResMatSets *DM_ResMatSets() { return GSets.data(); }

TDM_CustomResMatSets::TDM_CustomResMatSets(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_ResMatSets"));
    GSets = this;
}

// Drops the entries only; the registered sets are not deleted here.
TDM_CustomResMatSets::~TDM_CustomResMatSets() { FSets.clear(); }

// Null and repeated sets are ignored. The order of registration is the order in which the sets are
// later stored and loaded.
void TDM_CustomResMatSets::RegisterSet(TDM_CustomResItem *set)
{
    if (set && !FSets.contains(set))
        FSets.append(set);
}

// Returns a separate list without the sets that have been destroyed meanwhile, so callers can loop
// over it while FSets changes.
QList<TDM_CustomResItem *> TDM_CustomResMatSets::Sets() const
{
    QList<TDM_CustomResItem *> sets;
    for (const auto &set : FSets)
        if (set)
            sets.append(set.data());
    return sets;
}

// Prepares all sets before the step begins, since that one step collects for all of them.
void TDM_CustomResMatSets::CollectAllMaterials()
{
    const QList<TDM_CustomResItem *> sets = Sets();
    for (TDM_CustomResItem *set : sets)
        set->PrepareCollection();
    // Takes the sets out of collecting mode even when CollectStep throws, using the same list that
    // was prepared.
    auto finish = qScopeGuard([&sets] {
        for (TDM_CustomResItem *set : sets)
            set->FinishCollection();
    });
    CollectStep();
}

void TDM_CustomResMatSets::ClearAll()
{
    for (TDM_CustomResItem *set : Sets())
        set->ClearResultData();
}

// No count or name is read for a set, so the sets must be registered as they were for StoreAll, in
// the same order. Otherwise a set would read another one's data.
void TDM_CustomResMatSets::LoadAll(TObjectStream &stream)
{
    for (TDM_CustomResItem *set : Sets())
        set->LoadResultData(stream);
}

void TDM_CustomResMatSets::StoreAll(TObjectStream &stream)
{
    for (TDM_CustomResItem *set : Sets())
        set->StoreResultData(stream);
}

// Depends on the order of registration in the same way as LoadAll.
void TDM_CustomResMatSets::LoadAllViewSettings(TObjectStream &stream)
{
    for (TDM_CustomResItem *set : Sets())
        set->LoadViewSettings(stream);
}

void TDM_CustomResMatSets::StoreAllViewSettings(TObjectStream &stream)
{
    for (TDM_CustomResItem *set : Sets())
        set->StoreViewSettings(stream);
}

// Without a rooms module nothing is collected and the prepared sets stay empty.
void TDM_CustomResMatSets::CollectStep()
{
    if (TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG())
        rooms->CollectRoomGroupMaterials();
}
