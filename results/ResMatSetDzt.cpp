/*
 * Groups valves and fittings of an installation into rows and sub-rows, shows them as table lines
 * and fills the memory tables of the printout. A shared class does the comparing, counting and
 * display, while two small subclasses supply the row classes, captions and report names. The row
 * list works through handlers set in the constructors: some create rows and sub-rows, some compare
 * them, and some book an item's amounts as planned or existing. Those list handlers are static and
 * keep no state of their own, so the sums live in the rows.
 */
#include "results/ResMatSetDzt.h"

#include "controls/VisualServices.h"
#include "lib/collections/Compare.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "results/MatCat.h"
#include "results/MatInstItemReads.h"
#include "results/MatItems.h"
#include "results/MatSetColumns.h"
#include "results/MatSetRows.h"
#include "results/ReportMemTable.h"
#include "tables/DBTabData.h"
#include "valves/placed/ValveMaterialInfo.h"

namespace {

// The cast gives null for an item of another class and for a null item, so callers test the result
// before they read valve data.
const TCustomDatDztItem *Valve(const TLinesItem *item) { return dynamic_cast<const TCustomDatDztItem *>(item); }

// Row creation and the sub-row match both take the pipe symbol from here. An item that is no valve
// therefore gets the same empty symbol in both places.
QString ValvePipeSymbol(const TLinesItem *item)
{
    const TCustomDatDztItem *valve = Valve(item);
    return valve ? TValveMaterialInfo(*valve).PipeSymbol() : QString();
}

QString ValveDnText(const TLinesItem *item)
{
    const TCustomDatDztItem *valve = Valve(item);
    return valve ? valve->GetDnText() : QString();
}

// The pieces an item stands for: a valve's count, one for anything else.
qint32 Quantity(const TLinesItem *item)
{
    const TCustomDatDztItem *valve = Valve(item);
    return valve ? TValveMaterialInfo(*valve).Quantity() : 1;
}

void AddCount(qint32 &count, qint32 quantity) { AddInt(count, quantity); }

// Builds a sub-row from the first item that needs it and hands the new object over through result.
// The values copied here are the ones later items are matched against, so a field left out would
// make equal items miss their sub-row. The pipe symbol is not copied here; NewRow puts it on the
// row.
template <class TSub> void NewSubRow(TLinesItem *inst, TCustomMatSubItem *&result)
{
    const TMatInstItemReads reads(inst);
    auto *sub = new TSub;
    TakePriceBlock(reads, *sub);
    if (const TCustomDatDztItem *valve = Valve(inst)) {
        const TValveMaterialInfo info(*valve);
        sub->FDN = info.NominalSize();
        // The match handler compares this text with the item's GetDnText(), so the two reads must
        // agree for items of one size to meet.
        sub->FDnStr = info.DnText();
    }
    sub->SetCatSymbol(reads.CatSymbol());
    sub->SetRemarks(reads.Remarks());
    result = sub;
}

// The pipe symbol has to be on the row from the start, because TD_ResMatItemsCompare reads it as
// part of the key while rows are collected.
template <class TRow> void NewRow(TLinesItem *inst, TCustomMatItem *&result)
{
    auto *row = new TRow;
    row->SetPipeSymbol(ValvePipeSymbol(inst));
    result = row;
}
} // namespace

// The object is made on the first call and lives until the program ends. Callers get a reference
// to the same item, so what one of them changes is still there for the next, and none may delete
// it.
TCustomDatDztItem &SharedDztItem()
{
    static TCustomDatDztItem item;
    return item;
}

// Relies on the base constructor having made the row list, the row tables, the catalogue and the
// printout tables, since all of them are used here at once. The handlers that create rows are left
// to the subclasses, because only they know the concrete row classes.
TDM_ResMatSetDZTorFittingsCommon::TDM_ResMatSetDZTorFittingsCommon(QObject *owner, const QString &name)
    : TDM_CustomResMatSet(owner, name)
{
    R_MatItemsHeader = new TQXDBRecord(this);
    R_MatItemsHeader->setObjectName(QStringLiteral("R_MatItemsHeader"));
    R_MatItemsHeader->SetCaption(QStringLiteral("Symbol und Hersteller"));
    PFL_MatItemsHeaderSymbol = new TLabelField(this);
    PFL_MatItemsHeaderSymbol->setObjectName(QStringLiteral("PFL_MatItemsHeaderSymbol"));
    PFL_MatItemsHeaderSymbol->SetCaption(QStringLiteral("Armatur an den Rohren:"));
    PFL_MatItemsHeaderSymbol->SetHint(QStringLiteral("Katalogbezeichnung der Rohre."));
    PFL_MatItemsHeaderSymbol->SetRecord(R_MatItemsHeader);
    PF_MatItemsHeaderSymbol = new TPropertyStringField(this);
    PF_MatItemsHeaderSymbol->setObjectName(QStringLiteral("PF_MatItemsHeaderSymbol"));
    PF_MatItemsHeaderSymbol->SetCaption(QStringLiteral("Rohrsymbol"));
    PF_MatItemsHeaderSymbol->SetHint(QStringLiteral("Katalogbezeichnung der Rohre."));
    // The property is named by a string the compiler can't check, so a rename on the object behind
    // the header line must be repeated here.
    PF_MatItemsHeaderSymbol->SetValuePropertyName(QStringLiteral("MatItemsHeaderItemDisplaySymbol"));
    PF_MatItemsHeaderSymbol->SetReadOnly(true);
    PF_MatItemsHeaderSymbol->SetRecord(R_MatItemsHeader);
    PFL_MatItemsHeaderEnd = new TLabelField(this);
    PFL_MatItemsHeaderEnd->setObjectName(QStringLiteral("PFL_MatItemsHeaderEnd"));
    PFL_MatItemsHeaderEnd->SetRecord(R_MatItemsHeader);
    // The filler takes the spare width of the line.
    PFL_MatItemsHeaderEnd->SetDisplayLength(1);
    PFL_MatItemsHeaderEnd->SetTabDisplayLength(1);
    R_MatItemsHeader->SetBackGroundColor(qint32(StyleColor(QStringLiteral("St_MatItemsHeader"))));

    ResMatItems->SetMatItemsHeaderRecord(R_MatItemsHeader);
    ResMatItemsArray = new TMatItemsArray(this);
    ResMatItemsArray->setObjectName(QStringLiteral("ResMatItemsArray"));
    ResMatItemsArray->SetMatItems(ResMatItems);
    // The set's own list goes in at once, so the row table has a list to walk before any list for
    // a pipe symbol is added.
    ResMatItemsArray->AddList(ResMatItems);

    // Rows are one product on one pipe system.
    TD_ResMatItems->OnCompare = [this](const void *key1, const void *key2, qint32 compareKey, qint32 &result) {
        TD_ResMatItemsCompare(key1, key2, compareKey, result);
    };
    // The row table walks the lists: each list's header line, then its rows' lines.
    TD_ResMatItems->OnGetCount = [this](QObject *sender, qint32 &count) { TD_ResMatItemsGetCount(sender, count); };
    TD_ResMatItems->OnGetRowRecordAndObject = [this](QObject *sender, qint32 row, TCustomQXDBRecord *&record,
                                                      TStreamableObject *&object) {
        TD_ResMatItemsGetRowRecordAndObject(sender, row, record, object);
    };

    // These handlers are static functions and need no captured module, unlike the table handlers
    // above, which read the array of lists.
    ResMatItems->OnCompareInstItemAndSubItem = ResMatItemsCompareInstItemAndSubItem;
    ResMatItems->OnCompareMatItemSubItems = ResMatItemsCompareMatItemSubItems;
    ResMatItems->OnIncMatItem = ResMatItemsIncMatItem;
    ResMatItems->OnIncMatSubItem = ResMatItemsIncMatSubItem;
    Cat_Mat->OnGetItemType = Cat_MatGetItemType;
    using K = TMatColumnKind;
    AddMatColumns(*this, {
        {"Typ", "Typ", "Typ", K::Typ, mcSubLine},
        {"Symbol", "Symbol", "DisplaySymbol", K::Text, mcSubLine},
        {"DnStr", "dn", "DnStr", K::Text, mcSubLine, "mm"},
        {"CatSymbol", "Bestellnummer", "CatSymbol", K::Text, mcSubLine},
        {"PipeSymbol", "Rohrsymbol", "DisplayPipeSymbol", K::Text, mcSub, "", 1,
         "Katalogbezeichnung der Rohre, an denen sich die Armatur befindet."},
        {"VPro", "V!-pro", "VPro", K::Real, mcAll, "l", 1000},
        {"VExi", "V!-istn", "VExi", K::Real, mcAll, "l", 1000},
        {"V", "V", "V", K::Real, mcAll, "l", 1000},
        {"MPro", "M!-pro!=", "MPro", K::Real, mcAll, "kg"},
        {"MExi", "M!-istn!=", "MExi", K::Real, mcAll, "kg"},
        {"M", "M", "M", K::Real, mcAll, "kg"},
        {"CountPro", "N!-pro", "CountPro", K::Integer, mcAll, "szt."},
        {"CountExi", "N!-istn", "CountExi", K::Integer, mcAll, "szt."},
        {"Count", "N", "Count", K::Integer, mcAll, "szt."},
        {"PricePro", "Cena!- pro!= ", "PricePro", K::Real, mcAll, "PLN"},
        {"PriceExi", "Cena!- istn!=", "PriceExi", K::Real, mcAll, "PLN"},
        {"Price", "Preis", "Price", K::Real, mcAll, "PLN"},
        {"Producer", "Hersteller", "DisplayProducer", K::Text, mcSub},
        {"Description", "Beschreibung", "Description", K::Text, mcSub},
        {"Remarks", "Bemerkungen", "Remarks", K::Text, mcSubLine},
    });
    // FillSize writes these columns by name, so they must exist before a printout is filled. The
    // DN is kept twice, as text for its label and as a number.
    mdRozmiary->AddField(QStringLiteral("PF_MSDnStr"), TMemFieldType::Text);
    for (const char *name : {"PF_MSDn", "PF_MSV", "PF_MSM"})
        mdRozmiary->AddField(QString::fromLatin1(name), TMemFieldType::Real);
}

// The base comparison decides first, and the pipe symbol only breaks a tie. The same valve on
// pipes A and B thus gives two rows while collecting, yet compares equal at other times. Both keys
// must point to TCustomMatItem objects, as the casts from void can't check it.
void TDM_ResMatSetDZTorFittingsCommon::TD_ResMatItemsCompare(const void *key1, const void *key2, qint32 compareKey,
                                                             qint32 &result) const
{
    TDM_CustomResMatSet::TD_ResMatItemsCompare(key1, key2, compareKey, result);
    if (result == 0 && Collecting())
        result = CompareTextLocale(static_cast<const TCustomMatItem *>(key1)->GetPipeSymbol(),
                                   static_cast<const TCustomMatItem *>(key2)->GetPipeSymbol());
}

void TDM_ResMatSetDZTorFittingsCommon::TD_ResMatItemsGetCount(QObject *, qint32 &count) const
{
    // Starting at -1 makes the result one less than the sum of the lines: lists of 3 and 4 lines
    // give 6, the index of the last line counted from 0. An array without lists gives -1.
    count = -1;
    for (qint32 i = 0; i < ResMatItemsArray->GetCount(); ++i)
        count += ListLineCount(*ResMatItemsArray->GetItem(i));
}

// Walks the lists in the same order as TD_ResMatItemsGetCount, which keeps row numbers and line
// count in step. The search ends at the first list that yields a record. The row is a local copy,
// so changes to it during the walk don't reach the caller.
void TDM_ResMatSetDZTorFittingsCommon::TD_ResMatItemsGetRowRecordAndObject(QObject *, qint32 row,
                                                                           TCustomQXDBRecord *&record,
                                                                           TStreamableObject *&object)
{
    // Both outputs are reset first, so a row that no list answers for returns a null record and
    // not the caller's old pointer.
    record = nullptr;
    object = nullptr;
    for (qint32 i = 0; i < ResMatItemsArray->GetCount() && !record && row >= 0; ++i)
        record = ListLineRecord(*ResMatItemsArray->GetItem(i), row, object);
}

// A result of 0 means the item is counted on this sub-row. The first difference ends the chain, so
// two valves alike in all but their remarks land on separate sub-rows. The cast relies on the
// sub-rows coming from this set's own creation handlers.
void TDM_ResMatSetDZTorFittingsCommon::ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst,
                                                                            TCustomMatSubItem *matSub, qint32 &result)
{
    const TMatInstItemReads reads(inst);
    const auto *sub = static_cast<TMatDZTorFittingSubItem *>(matSub);
    result = CompareTextLocale(ValvePipeSymbol(inst), sub->GetDisplayPipeSymbol());
    if (result == 0)
        result = CompareTextLocale(sub->GetDisplaySymbol(), reads.DisplaySymbol());
    if (result == 0)
        result = CompareTextLocale(sub->FDnStr, ValveDnText(inst));
    if (result == 0)
        result = CompareTextLocale(reads.CatSymbol(), sub->GetCatSymbol());
    if (result == 0)
        result = CompareTextLocale(sub->GetRemarks(), reads.Remarks());
}

void TDM_ResMatSetDZTorFittingsCommon::ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *matA,
                                                                         TCustomMatSubItem *matB, qint32 &result)
{
    const auto *a = static_cast<TMatDZTorFittingSubItem *>(matA);
    const auto *b = static_cast<TMatDZTorFittingSubItem *>(matB);
    result = CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol());
    // The DN is compared as a number here, so 50 sorts before 100, which plain text order would
    // reverse.
    if (result == 0)
        result = CompareInt(a->FDN, b->FDN);
    if (result == 0)
        result = CompareCatSymbolAndRemarks(*a, *b);
}

// Books one item on its row, on either the existing or the planned side. A planned valve with
// quantity 3 raises the planned count by 3 and leaves the existing count alone, while an item that
// is no valve adds 1. The price is added once per item as read, without multiplying by the
// quantity here.
void TDM_ResMatSetDZTorFittingsCommon::ResMatItemsIncMatItem(TMatItems *, TLinesItem *inst, TCustomMatItem *matItem)
{
    const TMatInstItemReads reads(inst);
    auto *row = static_cast<TMatDZTorFittingItem *>(matItem);
    const bool existing = reads.Existing();
    const qint32 quantity = Quantity(inst);
    if (existing) {
        row->AddPriceExi(reads.Price());
        // AddCount changes its argument in place, so the count is read into a variable, raised and
        // then written back through the setter.
        qint32 count = row->GetCountExi();
        AddCount(count, quantity);
        row->SetCountExi(count);
    } else {
        row->AddPricePro(reads.Price());
        qint32 count = row->GetCountPro();
        AddCount(count, quantity);
        row->SetCountPro(count);
    }
    AddVolumeAndMass(reads, existing, *row);
}

// Counts like the row handler but sums no price; the sub-row carries a price per item instead.
void TDM_ResMatSetDZTorFittingsCommon::ResMatItemsIncMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub)
{
    const TMatInstItemReads reads(inst);
    auto *sub = static_cast<TMatDZTorFittingSubItem *>(matSub);
    const bool existing = reads.Existing();
    const qint32 quantity = Quantity(inst);
    if (existing) {
        qint32 count = sub->GetCountExi();
        AddCount(count, quantity);
        sub->SetCountExi(count);
    } else {
        qint32 count = sub->GetCountPro();
        AddCount(count, quantity);
        sub->SetCountPro(count);
    }
    AddVolumeAndMass(reads, existing, *sub);
    // The first defined price stays. If the sub-row has none and the next items bring none, 120
    // and 130, it ends with 120.
    if (IsUndefinedReal(sub->GetItemPrice()))
        sub->SetItemPrice(reads.ItemPrice());
}

// An item that is no valve, or a valve without a catalogue item, gets UndefInt as its type.
void TDM_ResMatSetDZTorFittingsCommon::Cat_MatGetItemType(QObject *, TLinesItem *inst, qint32 &typ)
{
    const TCustomDatDztItem *valve = Valve(inst);
    const TCatDztOrFittItem0 *item = valve ? TValveMaterialInfo(*valve).CatItem() : nullptr;
    typ = item ? item->GetTyp() : UndefInt;
}

// This body runs before the base destructors, so the array and the own list both still exist when
// the array lets go of it.
TDM_ResMatSetDZTorFittingsCommon::~TDM_ResMatSetDZTorFittingsCommon()
{
    // The own list must not be freed by the array; it goes with the module.
    ResMatItemsArray->Clear();
}

void TDM_ResMatSetDZTorFittingsCommon::ClearResultData()
{
    TDM_CustomResMatSet::ClearResultData();
    // The pointer is null until the constructor has made the array, and then there is nothing to
    // rebuild.
    if (!ResMatItemsArray)
        return;
    // Emptying comes before adding; otherwise the own list would stand in the array twice and its
    // lines would be counted and shown twice.
    ResMatItemsArray->Clear();
    ResMatItemsArray->AddList(ResMatItems);
}

// Only the names and the description are written for a row; the amounts are written by FillSize.
void TDM_ResMatSetDZTorFittingsCommon::FillElement(const TCustomMatItem *row)
{
    mdElementy->SetValue(QStringLiteral("PF_MSymbol"), row->GetDisplaySymbol());
    mdElementy->SetValue(QStringLiteral("PF_MProducer"), row->GetDisplayProducer());
    mdElementy->SetValue(QStringLiteral("OPIS"), row->GetDescription());
}

void TDM_ResMatSetDZTorFittingsCommon::FillSize(const TCustomMatSubItem *matSub)
{
    const auto *sub = static_cast<const TMatDZTorFittingSubItem *>(matSub);
    auto set = [this](const char *name, const QVariant &value) { mdRozmiary->SetValue(QString::fromLatin1(name), value); };
    set("PF_MSTyp", Cat_Mat->GetTypCaption(sub->GetTyp()));
    set("PF_MSSymbol", sub->GetSymbol());
    set("PF_MSCatSymbol", sub->GetCatSymbol());
    const double count = sub->CountByOccurrence();
    const double price = sub->PriceByOccurrence();
    set("PF_MSPrice", price);
    set("PF_MSCount", count);
    // A price of 600 for 4 pieces gives a unit price of 150. With a count of zero the field is not
    // written, which avoids the division by zero.
    if (count > 0)
        set("UnitPrice", price / count);
    set("PF_MSDn", IntToVariant(sub->FDN));
    set("PF_MSDnStr", sub->FDnStr);
    set("PF_MSV", sub->VByOccurrence());
    set("PF_MSM", sub->MByOccurrence());
}

// The creation handlers must be in place before items are collected, and the class they create
// must fit the casts in the shared handlers.
TDM_ResMatSetDzt::TDM_ResMatSetDzt(QObject *owner)
    : TDM_ResMatSetDZTorFittingsCommon(owner, QStringLiteral("DM_ResMatSetDzt"))
{
    ResMatItems->OnGetNewMatItem = ResMatItemsGetNewMatItem;
    ResMatItems->OnGetNewMatSubItem = ResMatItemsGetNewMatSubItem;
    TD_ResMatItems->SetCaption(QStringLiteral("!BMaterial - Armatur"));
    TD_ResMatSubItems->SetCaption(QStringLiteral("!BMaterial - Armatur - Sammeltabelle"));
}

void TDM_ResMatSetDzt::ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *inst, TCustomMatItem *&row)
{
    NewRow<TMatDZTItem>(inst, row);
}

void TDM_ResMatSetDzt::ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&sub)
{
    NewSubRow<TMatDZTSubItem>(inst, sub);
}

bool TDM_ResMatSetDzt::PreparePrintout(TReport *report, qint32 occurrenceType)
{
    return PreparePrintoutFrom(report, occurrenceType, QStringLiteral("Rep_ResMatSetDzt"));
}

// Differs from the valve set in the row classes, captions and report name; counting and matching
// are shared.
TDM_ResMatSetFittings::TDM_ResMatSetFittings(QObject *owner)
    : TDM_ResMatSetDZTorFittingsCommon(owner, QStringLiteral("DM_ResMatSetFittings"))
{
    ResMatItems->OnGetNewMatItem = ResMatItemsGetNewMatItem;
    ResMatItems->OnGetNewMatSubItem = ResMatItemsGetNewMatSubItem;
    TD_ResMatItems->SetCaption(QStringLiteral("!BMaterial - Fittinge"));
    TD_ResMatSubItems->SetCaption(QStringLiteral("!BMaterial - Fittinge - Sammeltabelle"));
}

void TDM_ResMatSetFittings::ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *inst, TCustomMatItem *&row)
{
    NewRow<TMatFittingItem>(inst, row);
}

void TDM_ResMatSetFittings::ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&sub)
{
    NewSubRow<TMatFittingSubItem>(inst, sub);
}

bool TDM_ResMatSetFittings::PreparePrintout(TReport *report, qint32 occurrenceType)
{
    return PreparePrintoutFrom(report, occurrenceType, QStringLiteral("Rep_ResMatSetFittings"));
}

// Takes the wider of the base lines and the list header: with 400 and 450 the common width is 450,
// so the header line fits as well.
qint32 TDM_ResMatSetDZTorFittingsCommon::LineRecordsWidth()
{
    return qMax(TDM_CustomResMatSet::LineRecordsWidth(), TCustomQXDBRecord::GetMaxRecordWidth({R_MatItemsHeader}));
}

void TDM_ResMatSetDZTorFittingsCommon::FitLineRecords()
{
    // The visible fields must be known before any width is taken, because LineRecordsWidth
    // measures this record too.
    R_MatItemsHeader->BuildVisibleFieldLists();
    TDM_CustomResMatSet::FitLineRecords();
    R_MatItemsHeader->FitToWidth(LineRecordsWidth(), {PFL_MatItemsHeaderEnd});
    // Lines are counted last, once the records have their final layout.
    ResMatItemsArray->UpdateLineCount();
}

void TDM_ResMatSetFittings::BindFittingsCatalogue(TCustomCat *fittings)
{
    ForwardCatalogueHandlers(*Cat_Mat, fittings, true);
}
