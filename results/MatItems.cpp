/*
 * Gathers offered installation items into sorted material rows, and groups such row lists by pipe
 * symbol. For each item, TMatItems has a handler make a candidate row, binds it to its catalogue
 * entry, and either merges it into an equal row or inserts it; then the row's totals and sub-rows
 * are updated. Rows belong to FItems, while FAllSubItems is a flat list of objects owned elsewhere
 * and has to be emptied before they are freed. Line counts are cached with 0 meaning not counted,
 * so code that changes rows resets them. TMatItemsArray makes its lists from a template and maps a
 * line number across them.
 */
#include "results/MatItems.h"

#include "tables/DBTabData.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "project/items/DatInstItem.h"
#include "records/record/QXDBRecord.h"
#include "results/MatCat.h"

#include <QScopeGuard>

#include <algorithm>

namespace {
bool LeftOut(TLinesItem *instItem)
{
    // Items of other classes, such as the catalogue items offered to the producers list, are not
    // left out.
    const auto *inst = dynamic_cast<const TCustomDatInstItem *>(instItem);
    return inst && !inst->IncludeInMaterials();
}

// Sets a comparer's key for the time of a search, without its change event.
class TQuietKey {
public:
    TQuietKey(TCompare *compare, qint32 key) : FCompare(compare)
    {
        if (!compare)
            return;
        FSaved = compare->GetCompareKey();
        // The event is cleared explicitly after the move, because a moved-from std::function may
        // still hold a target.
        FEvent = std::move(compare->OnCompareKeyChange);
        compare->OnCompareKeyChange = nullptr;
        compare->SetCompareKeyQuiet(key);
    }
    ~TQuietKey()
    {
        if (!FCompare)
            return;
        // The old key returns before the event does, so the restoring goes unnoticed as well.
        FCompare->SetCompareKeyQuiet(FSaved);
        FCompare->OnCompareKeyChange = std::move(FEvent);
    }
    TQuietKey(const TQuietKey &) = delete;
    TQuietKey &operator=(const TQuietKey &) = delete;

private:
    TCompare *FCompare;
    qint32 FSaved = 0;
    TCompare::TCompareKeyChangeEvent FEvent;
};
} // namespace

// ------------------------------------------------------------------ TMatItems

TMatItems::TMatItems(QObject *owner)
    : QObject(owner)
    , FItems(std::make_unique<TCompareObjectSortedCollection>(16))
    , FAllSubItems(std::make_unique<TCompareObjectSortedCollection>(16))
{
}

TMatItems::~TMatItems()
{
    // The flat list lets go of its pointers first; FreeAll then frees the rows, which takes the
    // sub-rows with them.
    FAllSubItems->DeleteAll();
    FItems->FreeAll();
}

TMatCat *TMatItems::GetMatCat() const { return FMatCat.data(); }
void TMatItems::SetMatCat(TMatCat *cat) { FMatCat = cat; }
TCustomQXDBRecord *TMatItems::GetMatItemsHeaderRecord() const { return FHeaderRecord.data(); }

TCompare *TMatItems::GetItemsCompare() const { return FItems->CompareObject(); }
TCompare *TMatItems::GetSubItemsCompare() const { return FAllSubItems->CompareObject(); }

void TMatItems::SetItemsCompare(TCompare *compare)
{
    if (compare != FItems->CompareObject())
        FItems->SetCompareObject(compare);
}

void TMatItems::SetSubItemsCompare(TCompare *compare)
{
    if (compare != FAllSubItems->CompareObject())
        FAllSubItems->SetCompareObject(compare);
}

void TMatItems::SetMatItemsHeaderRecord(TCustomQXDBRecord *record)
{
    FHeaderRecord = record;
    // The header takes a line of its own, so the cached count no longer holds.
    FLineCount = 0;
}

QString TMatItems::GetMatItemsHeaderItemDisplaySymbol() const
{
    return FItems->Count() > 0 ? GetItem(0)->GetMatItemsHeaderItemDisplaySymbol() : QString();
}

qint32 TMatItems::GetCount() const { return FItems->Count(); }

TCustomMatItem *TMatItems::GetItem(qint32 index) const { return static_cast<TCustomMatItem *>(FItems->At(index)); }

void TMatItems::BindSubItemsCompare(TCustomMatItem *row)
{
    // The comparer captures this list, so the row must not be used for sorting sub-rows after the
    // list is gone.
    if (auto *withSubs = dynamic_cast<TCustomMatItemWithSubitems *>(row))
        withSubs->SubItems().OnCompareItems = [this](const void *a, const void *b) {
            return CompareSubItems(static_cast<TCustomMatSubItem *>(const_cast<void *>(a)),
                                   static_cast<TCustomMatSubItem *>(const_cast<void *>(b)));
        };
}

void TMatItems::AddInstItem(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem)
{
    if (LeftOut(instItem) || !OnGetNewMatItem)
        return;
    TCustomMatItem *candidate = nullptr;
    // The handler chooses the row class. Leaving the candidate null means that the item gets no
    // row at all.
    OnGetNewMatItem(this, instItem, candidate);
    if (!candidate)
        return;
    // The symbol and the catalogue entry are set before the search, because the comparer can only
    // match the candidate on what it already holds. A symbol set by the handler has precedence.
    if (candidate->HeldSymbol().isEmpty())
        candidate->SetHeldSymbol(symbol);
    if (TMatCat *cat = FMatCat.data())
        candidate->SetCatItemRef(cat->FindOrAddItem(pipeSymbol, symbol, instItem));
    qint32 index = -1;
    bool found = false;
    {
        // The lookup runs under key -1, whatever key the rows are shown by. The block ends before
        // the insert, so that a new row is placed under the restored key.
        TQuietKey key(FItems->CompareObject(), -1);
        found = FItems->Search(candidate, index);
    }
    TCustomMatItem *row = nullptr;
    if (found) {
        // The candidate served as a search key only; the existing row takes over the item.
        delete candidate;
        row = GetItem(index);
    } else {
        BindSubItemsCompare(candidate);
        FItems->Insert(candidate);
        row = candidate;
    }
    FLineCount = 0;
    if (OnIncMatItem)
        OnIncMatItem(this, instItem, row);
    // Sub-rows come last, once the row is in the list and has counted the item.
    row->AddToSubItems(*this, instItem);
}

void TMatItems::Clear()
{
    FAllSubItems->DeleteAll();
    FItems->FreeAll();
    FItems->Pack();
    FLineCount = 0;
}

void TMatItems::LoadItems(TObjectStream &stream)
{
    TCompare *compare = FItems->CompareObject();
    Clear();
    // Read in the stored order; the comparer sorts afterwards.
    FItems->AssignCompareObject(nullptr);
    // If reading throws, the list gets its comparer back, so that later inserts are still ordered.
    auto restore = qScopeGuard([&] { FItems->AssignCompareObject(compare); });
    FItems->Load(stream);
    // All objects are checked before the first GetItem, whose static cast relies on the class
    // being right.
    for (qint32 i = 0; i < FItems->Count(); ++i)
        if (!dynamic_cast<TCustomMatItem *>(FItems->At(i)))
            throw EObjectStream(-7, {});
    for (qint32 i = 0; i < FItems->Count(); ++i) {
        TCustomMatItem *row = GetItem(i);
        // Rows find their catalogue entries again here, so the catalogue has to be loaded before
        // the list.
        row->ResolveAfterLoad(FMatCat.data(), FAllSubItems.get());
        BindSubItemsCompare(row);
    }
    restore.dismiss();
    FItems->SetCompareObject(compare);
    UpdateLineCount();
}

void TMatItems::StoreItems(TObjectStream &stream) { FItems->Store(stream); }

void TMatItems::RegisterItemsAsSubItems()
{
    // For sets whose rows serve as their own sub-rows: the same objects then stand in both
    // collections, and FItems remains the owner.
    for (qint32 i = 0; i < FItems->Count(); ++i)
        FAllSubItems->Insert(FItems->At(i));
    UpdateLineCount();
}

void TMatItems::UpdateLineCount()
{
    FLineCount = 0;
    for (qint32 i = 0; i < FItems->Count(); ++i)
        GetItem(i)->UpdateLineCount();
    // Called for its effect of filling the cache again.
    GetLineCount();
}

qint32 TMatItems::GetLineCount() const
{
    // An empty list has no lines, not even for its header. With a header and rows of 3 and 2 lines
    // the count is 1 + 3 + 2 = 6.
    if (FLineCount == 0 && FItems->Count() > 0) {
        qint32 count = FHeaderRecord ? 1 : 0;
        for (qint32 i = 0; i < FItems->Count(); ++i)
            count += GetItem(i)->GetLineCount();
        FLineCount = count;
    }
    return FLineCount;
}

bool TMatItems::GetRowRecordAndObject(qint32 &row, TCustomQXDBRecord *&record, TStreamableObject *&object)
{
    if (FHeaderRecord) {
        if (row == 0) {
            // The header's fields read the list's symbol from its first row.
            record = FHeaderRecord.data();
            object = FItems->Count() > 0 ? GetItem(0) : nullptr;
            return true;
        }
        --row;
    }
    for (qint32 i = 0; i < FItems->Count(); ++i) {
        TCustomMatItem *item = GetItem(i);
        const qint32 lines = item->GetLineCount();
        if (row < lines) {
            object = item;
            record = item->GetLineRecord();
            return true;
        }
        row -= lines;
    }
    // Past the last line the object is cleared, while the record stays as the caller passed it.
    object = nullptr;
    return true;
}

qint32 TMatItems::CompareSubItems(TCustomMatSubItem *subItem1, TCustomMatSubItem *subItem2)
{
    // Without a handler two sub-rows never count as equal.
    qint32 result = 1;
    if (OnCompareMatItemSubItems)
        OnCompareMatItemSubItems(this, subItem1, subItem2, result);
    return result;
}

void TMatItems::ResortItems() { FItems->Resort(); }

void TMatItems::ResortSubItems() { FAllSubItems->Resort(); }

void TMatItems::CopySettingsFrom(const TMatItems &other)
{
    // The catalogue, comparers and header record are shared with the other list, not cloned, so a
    // key change on a comparer concerns both lists. Rows are not copied.
    FMatCat = other.FMatCat;
    SetItemsCompare(other.GetItemsCompare());
    SetSubItemsCompare(other.GetSubItemsCompare());
    OnGetNewMatItem = other.OnGetNewMatItem;
    OnGetNewMatSubItem = other.OnGetNewMatSubItem;
    OnIncMatItem = other.OnIncMatItem;
    OnIncMatSubItem = other.OnIncMatSubItem;
    OnCompareInstItemAndSubItem = other.OnCompareInstItemAndSubItem;
    OnCompareMatItemSubItems = other.OnCompareMatItemSubItems;
    SetMatItemsHeaderRecord(other.GetMatItemsHeaderRecord());
}

// ------------------------------------------------------------------ TMatItemsArray

qint32 TDefMatItemsArrayCompare::Compare(const void *key1, const void *key2) const
{
    const auto *a = static_cast<const TMatItems *>(key1);
    const auto *b = static_cast<const TMatItems *>(key2);
    // The order rests on the first row of each list; an empty list compares as an empty text.
    return CompareTextLocale(a->GetMatItemsHeaderItemDisplaySymbol(), b->GetMatItemsHeaderItemDisplaySymbol());
}

TDefMatItemsArrayCompare &DefMatItemsArrayCompare()
{
    static TDefMatItemsArrayCompare compare;
    return compare;
}

TMatItemsArray::TMatItemsArray(QObject *owner)
    : QObject(owner)
    , FAllSubItems(std::make_unique<TCompareObjectSortedCollection>(16))
{
}

TMatItemsArray::~TMatItemsArray()
{
    // Lists without a QObject parent belong to the array and are freed here; the others are left
    // to their parents.
    FAllSubItems->DeleteAll();
    for (TMatItems *list : std::as_const(FLists))
        if (!list->parent())
            delete list;
}

void TMatItemsArray::SetMatItems(TMatItems *matItems)
{
    // The template shapes lists made from now on; existing ones keep their settings.
    FTemplate = matItems;
    FAllSubItems->AssignCompareObject(matItems ? matItems->GetSubItemsCompare() : nullptr);
}

void TMatItemsArray::AddList(TMatItems *list)
{
    const auto &compare = DefMatItemsArrayCompare();
    // The upper bound puts a new list behind those with an equal symbol.
    const auto place = std::upper_bound(FLists.begin(), FLists.end(), list, [&compare](TMatItems *a, TMatItems *b) {
        return compare.Compare(a, b) < 0;
    });
    FLists.insert(place, list);
    FLineCount = 0;
}

void TMatItemsArray::AddInstItemToGroup(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem)
{
    if (LeftOut(instItem))
        return;
    // The match is exact, unlike the locale order the lists are sorted by, and it reads the symbol
    // from the list's first row.
    for (TMatItems *list : std::as_const(FLists))
        if (list->GetMatItemsHeaderItemDisplaySymbol() == pipeSymbol) {
            list->AddInstItem(pipeSymbol, symbol, instItem);
            FLineCount = 0;
            return;
        }
    auto *list = new TMatItems();
    if (TMatItems *model = FTemplate.data())
        list->CopySettingsFrom(*model);
    // The item goes in before the list is placed, because the symbol the list is sorted by comes
    // from its first row.
    list->AddInstItem(pipeSymbol, symbol, instItem);
    AddList(list);
}

void TMatItemsArray::Clear()
{
    // The flat list points at sub-rows of the lists below, so it is emptied before they go.
    FAllSubItems->DeleteAll();
    for (TMatItems *list : std::as_const(FLists)) {
        // A list with a parent survives, emptied, but leaves the array like the others.
        if (list->parent())
            list->Clear();
        else
            delete list;
    }
    FLists.clear();
    FAllSubItems->Pack();
    FLineCount = 0;
}

void TMatItemsArray::CollectSubItems()
{
    // The collection is built anew, so sub-rows already in it are not entered twice. Rows without
    // sub-rows add nothing.
    FAllSubItems->DeleteAll();
    for (TMatItems *list : std::as_const(FLists))
        for (qint32 i = 0; i < list->GetCount(); ++i)
            if (auto *row = dynamic_cast<TCustomMatItemWithSubitems *>(list->GetItem(i)))
                for (qint32 j = 0; j < row->SubItems().Count(); ++j)
                    FAllSubItems->Insert(row->SubItems().At(j));
}

qint32 TMatItemsArray::GetCount() const { return qint32(FLists.size()); }

TMatItems *TMatItemsArray::GetItem(qint32 index) const { return FLists.at(index); }

void TMatItemsArray::UpdateLineCount()
{
    FLineCount = 0;
    for (TMatItems *list : std::as_const(FLists))
        list->UpdateLineCount();
    GetLineCount();
}

qint32 TMatItemsArray::GetLineCount() const
{
    // The sum is kept until it is reset, so after changing a list directly UpdateLineCount must be
    // called.
    if (FLineCount == 0)
        for (TMatItems *list : FLists)
            FLineCount += list->GetLineCount();
    return FLineCount;
}

bool TMatItemsArray::GetRowRecordAndObject(qint32 &row, TCustomQXDBRecord *&record, TStreamableObject *&object)
{
    for (TMatItems *list : std::as_const(FLists)) {
        const qint32 lines = list->GetLineCount();
        if (row < lines)
            return list->GetRowRecordAndObject(row, record, object);
        row -= lines;
    }
    record = nullptr;
    object = nullptr;
    return true;
}

void ResortOnCompareKeyChange(TMatItems *items, TCustomDBTabData *rows, TCustomDBTabData *subRows)
{
    // The handlers hold plain pointers, so the list has to live as long as the tables can raise
    // the event. A negative key leaves the order alone.
    rows->OnCompareKeyChange = [items, rows](TCompare *, qint32 key) {
        if (key < 0)
            return;
        // Sorting comes before the reset, so that the views read the new order.
        items->ResortItems();
        rows->ResetViews();
    };
    subRows->OnCompareKeyChange = [items, subRows](TCompare *, qint32 key) {
        if (key < 0)
            return;
        // The same for sub-rows, where the flat list is sorted instead of the rows.
        items->ResortSubItems();
        subRows->ResetViews();
    };
}
