/*
 * Keeps objects in key order and finds them by binary search; descendants supply the order through
 * Compare, and some also give a text through OrderText, which then goes straight to the text
 * collator. Insert and Sort place items one at a time through Search, while the load methods take
 * items in stored order and arrange them afterwards with SortLoaded. FDuplicates says whether
 * equal keys may stand side by side; FUnsorted turns ordering off and makes Search linear. A key
 * changed inside a stored item can break the order until Resort is called.
 */
#include "lib/collections/SortedCollection.h"

#include "lib/collections/Compare.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextCollator.h"

#include <QLocale>
#include <cstdint>
#include <numeric>
#include <typeinfo>
#include <vector>

ZRG_STREAM_CLASS_INHERITED(TCustomSortedCollection, TNotifyObjectCollection)
ZRG_STREAM_CLASS(TCompareObjectSortedCollection, TCustomSortedCollection, 250)
ZRG_STREAM_CLASS(TCompareEventSortedCollection, TCustomSortedCollection, 251)
ZRG_STREAM_CLASS_INHERITED(TCompareByDisplaySymbolSortedCollection, TCustomSortedCollection)
ZRG_STREAM_CLASS_INHERITED(TCustomSortedBySymbolCollection, TCustomSortedCollection)
ZRG_STREAM_CLASS_INHERITED(TCustomSortedByTypExtCollection, TCustomSortedCollection)
ZRG_STREAM_CLASS_INHERITED(TSortPtrCollection, TCustomSortedCollection)
ZRG_STREAM_CLASS_INHERITED(TSymbolLinesItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TTypLinesItem, TLinesItem)

namespace {

constexpr qint64 KInvalidCountText = 199660;

// Has to order texts as TextCollator does: Search places symbols by the collator, while
// IndexOfLast recognises equal neighbours through Compare, which ends here.
qint32 CompareTextGerman(const QString &a, const QString &b)
{
    return CollateTexts(a, b, Qt::CaseSensitive);
}

// The key as a lines item, or none. The class last found to be one is remembered, so that the
// keys of one collection cost no dynamic cast each.
const TLinesItem *KeyItem(const void *key)
{
    const auto *object = static_cast<const TStreamableObject *>(key);
    if (!object)
        return nullptr;
    // An exact type match justifies the static cast; a miss merely costs the dynamic cast again.
    // Being per thread, the remembered type needs no lock.
    thread_local const std::type_info *linesType = nullptr;
    if (linesType == &typeid(*object))
        return static_cast<const TLinesItem *>(object);
    const auto *item = dynamic_cast<const TLinesItem *>(object);
    if (item)
        linesType = &typeid(*object);
    return item;
}

QString DisplaySymbolOf(const void *key)
{
    const TLinesItem *item = KeyItem(key);
    return item ? item->GetDisplaySymbol() : QString();
}

QString SymbolOf(const void *key)
{
    const TLinesItem *item = KeyItem(key);
    return item ? item->GetSymbol() : QString();
}

// Switches OnNotify off and restores it, also when an exception passes.
class TNotifyPause {
public:
    explicit TNotifyPause(TObjectCollectionNotifyEvent &event)
        : FEvent(event)
        , FSaved(std::move(event))
    {
        FEvent = nullptr;
    }
    ~TNotifyPause() { FEvent = std::move(FSaved); }
    TNotifyPause(const TNotifyPause &) = delete;
    TNotifyPause &operator=(const TNotifyPause &) = delete;
    const TObjectCollectionNotifyEvent &Saved() const { return FSaved; }

private:
    TObjectCollectionNotifyEvent &FEvent;
    TObjectCollectionNotifyEvent FSaved;
};

} // namespace

// ------------------------------------------------------------------ base

TCustomSortedCollection::TCustomSortedCollection(qint32 capacity, const TStreamClass *itemClass)
    : TNotifyObjectCollection(capacity, itemClass)
{
}

// Turning duplicates off in a sorted collection frees each later item whose key is already
// present, through Sort; turning them on moves nothing.
void TCustomSortedCollection::SetDuplicates(bool value)
{
    if (value == FDuplicates)
        return;
    MarkChanged();
    FDuplicates = value;
    if (!value)
        Sort();
}

// With ordering switched off Sort returns at once and the items stay where they lie; switching it
// on places them anew, even if it was on before.
void TCustomSortedCollection::SetSorted(bool value)
{
    FUnsorted = !value;
    Sort();
}

void TCustomSortedCollection::Resort()
{
    SetSorted(false);
    SetSorted(true);
}

// Gives in index the first equal item when duplicates are allowed, otherwise the one found, or the
// insertion place on a miss. With texts A, C, E and the key D the probes hit C (lo becomes 2) and
// E (hi becomes 1), so index is 2 and the answer false.
bool TCustomSortedCollection::SearchByText(const QString &keyText, qint32 &index)
{
    // The key's text is read once; each probe reads one item's text.
    const QCollator &collator = TextCollator();
    TStreamableObject *const *items = Items();
    QString text;
    qint32 lo = 0;
    qint32 hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const qint32 mid = qint32((quint32(lo) + quint32(hi)) >> 1);
        OrderText(GetKey(items[mid]), text);
        const int c = collator.compare(text, keyText);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (!FDuplicates)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

// Goes by text when OrderText offers one, linearly when unsorted, else by binary search through
// Compare. A miss gives -1 in an unsorted collection but the insertion place in a sorted one, so
// index alone does not tell whether the key was found.
bool TCustomSortedCollection::Search(const void *key, qint32 &index)
{
    TStreamableObject *const *items = Items();
    QString keyText;
    if (!FUnsorted && OrderText(key, keyText))
        return SearchByText(keyText, index);
    if (FUnsorted) {
        for (qint32 i = 0; i < Count(); ++i)
            if (Compare(GetKey(items[i]), key) == 0) {
                index = i;
                return true;
            }
        index = -1;
        return false;
    }
    qint32 lo = 0;
    qint32 hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const qint32 mid = qint32((quint32(lo) + quint32(hi)) >> 1);
        const qint32 c = Compare(GetKey(items[mid]), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (!FDuplicates)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

// Strictly after: an equal key answers false, so that Insert goes on to Search and can refuse it.
// An empty collection answers false too, and Search then gives index 0.
bool TCustomSortedCollection::SortsAfterLast(const void *key)
{
    TStreamableObject *const *items = Items();
    const qint32 count = Count();
    if (count == 0)
        return false;
    const void *last = GetKey(items[count - 1]);
    QString keyText;
    if (OrderText(key, keyText)) {
        QString lastText;
        OrderText(last, lastText);
        return TextCollator().compare(lastText, keyText) < 0;
    }
    return Compare(last, key) < 0;
}

// Answers -1 when the key is already there and duplicates are not allowed; the item is then
// neither stored nor freed and stays with the caller. With duplicates allowed, a new B added to A,
// B gets index 1, in front of the old B.
qint32 TCustomSortedCollection::Insert(TStreamableObject *item)
{
    qint32 result = -1;
    if (!FUnsorted) {
        qint32 index = 0;
        // Items that come in order go to the end after one comparison.
        if (SortsAfterLast(GetKey(item))) {
            result = Count();
            AppendNotified(item);
        } else if (!Search(GetKey(item), index) || FDuplicates) {
            if (index >= Count())
                AppendNotified(item);
            else
                InsertAt(index, item);
            result = index;
        }
    } else if (FDuplicates || IndexOf(item) < 0) {
        result = TNotifyObjectCollection::Insert(item);
    }
    MarkChanged();
    return result;
}

qint32 TCustomSortedCollection::IndexOfFirst(const TStreamableObject *item)
{
    qint32 index = 0;
    return Search(GetKey(item), index) ? index : -1;
}

qint32 TCustomSortedCollection::IndexOfLast(const TStreamableObject *item)
{
    const void *key = GetKey(item);
    qint32 index = 0;
    if (!Search(key, index))
        return -1;
    if (!FDuplicates)
        return index;
    TStreamableObject *const *items = Items();
    // Search gave the first equal item; the others follow it directly as long as the collection is
    // in order.
    while (index + 1 < Count() && Compare(GetKey(items[index + 1]), key) == 0)
        ++index;
    return index;
}

bool TCustomSortedCollection::HasDuplicateKeys() { return FirstDuplicateKey() != nullptr; }

TStreamableObject *TCustomSortedCollection::FirstDuplicateKey()
{
    for (qint32 i = 0; i < Count(); ++i) {
        TStreamableObject *item = Items()[i];
        if (IndexOfFirst(item) != IndexOfLast(item))
            return item;
    }
    return nullptr;
}

// Rebuilds the order by insertion: the first item stays, the others are taken out and put back one
// by one through Search. Keys B, A, B without duplicates give B, then A, B, and the second B is
// freed. With duplicates allowed an item lands in front of its equals, so their order turns round.
// OnNotify does not hear of the moves.
void TCustomSortedCollection::Sort()
{
    TNotifyPause pause(OnNotify);
    if (FUnsorted)
        return;
    if (Count() > 1) {
        std::vector<TStreamableObject *> rest(Items() + 1, Items() + Count());
        TruncateSilently(1);
        size_t next = 0;
        bool freeing = false;
        try {
            for (; next < rest.size(); ++next) {
                TStreamableObject *item = rest[next];
                qint32 index = 0;
                if (Search(GetKey(item), index) && !FDuplicates) {
                    // A freeing is real news for the listener, so the event is back for these
                    // calls. The flag tells the handler below that this item may be gone already
                    // and must not be stored again.
                    freeing = true;
                    OnNotify = pause.Saved();
                    Notify(item, clBeforeFree);
                    FreeItem(item);
                    Notify(item, clFreed);
                    OnNotify = nullptr;
                    freeing = false;
                } else {
                    InsertAt(index, item);
                }
            }
        } catch (...) {
            // Nothing is lost: the items not placed yet go back at the end.
            OnNotify = nullptr;
            // The item at next may have reached its place before InsertAt raised, hence the
            // IndexOf check against storing it twice.
            for (size_t i = next; i < rest.size(); ++i)
                if (!(i == next && freeing) && IndexOf(rest[i]) < 0)
                    AppendNotified(rest[i]);
            throw;
        }
    }
    MarkChanged();
}

// Answers false, with nothing moved, when the keys have no text order; SortLoaded then goes on
// with Compare. Needs at least one item, because items[0] is read first; SortLoaded calls it with
// two or more.
bool TCustomSortedCollection::SortLoadedByText()
{
    TStreamableObject **items = MutableItems();
    const qint32 count = Count();
    QString previous;
    if (!OrderText(GetKey(items[0]), previous))
        return false;
    const QCollator &collator = TextCollator();
    // Stored collections are mostly in order already: one pass, each text read once.
    bool ordered = true;
    for (qint32 i = 1; i < count && ordered; ++i) {
        QString text;
        OrderText(GetKey(items[i]), text);
        ordered = collator.compare(previous, text) <= 0;
        previous.swap(text);
    }
    if (ordered)
        return true;
    // One collation key per item, then a stable sort that compares keys only.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        OrderText(GetKey(items[i]), text);
        keys.push_back(collator.sortKey(text));
    }
    // Positions are sorted instead of items, so that each key stays at its item's index. Texts C,
    // A, B give the order 1, 2, 0, and the slots are then filled from those positions.
    std::vector<qint32> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qint32 a, qint32 b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<TStreamableObject *> sorted(static_cast<size_t>(count));
    for (qint32 i = 0; i < count; ++i)
        sorted[size_t(i)] = items[order[size_t(i)]];
    std::copy(sorted.begin(), sorted.end(), items);
    return true;
}

// Orders the items without removing one: equal keys stay, in their stored order, even when
// duplicates are not allowed, whereas Sort would free the later ones.
void TCustomSortedCollection::SortLoaded()
{
    if (FUnsorted || Count() < 2)
        return;
    if (SortLoadedByText())
        return;
    TStreamableObject **items = MutableItems();
    const qint32 count = Count();
    bool ordered = true;
    for (qint32 i = 1; i < count && ordered; ++i)
        ordered = Compare(GetKey(items[i - 1]), GetKey(items[i])) <= 0;
    if (ordered)
        return;
    // Bottom-up merge sort: stable, and safe with any answer of Compare.
    std::vector<TStreamableObject *> a(items, items + count);
    std::vector<TStreamableObject *> b(static_cast<size_t>(count));
    // Each pass merges neighbouring runs of width items. Five items take widths 1, 2 and 4; in the
    // last pass the run of four meets the single fifth item. An empty right-hand run leaves the
    // left one copied as it is.
    for (qint32 width = 1; width < count; width *= 2) {
        for (qint32 lo = 0; lo < count; lo += 2 * width) {
            const qint32 mid = qMin(lo + width, count);
            const qint32 hi = qMin(lo + 2 * width, count);
            qint32 i = lo, j = mid, k = lo;
            // The right item goes first if it is strictly smaller; on equal keys the left one
            // wins, which keeps the sort stable.
            while (i < mid && j < hi)
                b[size_t(k++)] = Compare(GetKey(a[size_t(j)]), GetKey(a[size_t(i)])) < 0 ? a[size_t(j++)] : a[size_t(i++)];
            while (i < mid)
                b[size_t(k++)] = a[size_t(i++)];
            while (j < hi)
                b[size_t(k++)] = a[size_t(j++)];
        }
        a.swap(b);
    }
    std::copy(a.begin(), a.end(), items);
}

template <class F> void TCustomSortedCollection::LoadKeepingAll(TObjectStream &stream, F &&loadItems)
{
    // Items are taken in their stored order, none refused for an equal key.
    FUnsorted = true;
    FDuplicates = true;
    loadItems();
    // The switches are stored behind the items, Duplicates before Unsorted, so they become known
    // only now; Store, Store16 and StoreAsResult must keep this order.
    FDuplicates = stream.ReadBoolean();
    FUnsorted = stream.ReadBoolean();
    SortLoaded();
}

void TCustomSortedCollection::Load(TObjectStream &stream)
{
    LoadKeepingAll(stream, [&] { TNotifyObjectCollection::Load(stream); });
}

void TCustomSortedCollection::Load16(TObjectStream &stream)
{
    LoadKeepingAll(stream, [&] { TNotifyObjectCollection::Load16(stream); });
}

void TCustomSortedCollection::LoadAsResult(TObjectStream &stream)
{
    LoadKeepingAll(stream, [&] { TNotifyObjectCollection::LoadAsResult(stream); });
}

// Serves the forms that do not carry both switches: ordering is off while items arrive, then the
// given Duplicates and the former FUnsorted return.
template <class F> void TCustomSortedCollection::LoadRestoringSwitches(bool duplicates, F &&loadItems)
{
    const bool unsorted = FUnsorted;
    FUnsorted = true;
    FDuplicates = true;
    struct TRestore {
        TCustomSortedCollection &C;
        bool Duplicates, Unsorted;
        ~TRestore()
        {
            C.FDuplicates = Duplicates;
            C.FUnsorted = Unsorted;
        }
    };
    {
        // The inner block ends before SortLoaded, which must already see the restored FUnsorted;
        // the destructor also restores both switches when loading raises.
        TRestore restore{*this, duplicates, unsorted};
        loadItems();
    }
    SortLoaded();
}

void TCustomSortedCollection::LoadOfClass(const TStreamClass *itemClass, TObjectStream &stream)
{
    LoadRestoringSwitches(FDuplicates, [&] { TNotifyObjectCollection::LoadOfClass(itemClass, stream); });
}

// Duplicates stands in the element that holds the items, so the current node moves there for the
// read and back again, on failure too. FUnsorted is not part of this form and keeps its present
// value.
void TCustomSortedCollection::LoadXml(TObjectXMLStream &stream)
{
    TXmlNode *element = stream.CurrentNode();
    bool duplicates = FDuplicates;
    if (TXmlNode *items = XmlItemsElement(element)) {
        stream.SetCurrentNode(items);
        try {
            duplicates = stream.ReadBooleanXml(QStringLiteral("Duplicates"), duplicates);
        } catch (...) {
            stream.SetCurrentNode(element);
            throw;
        }
        stream.SetCurrentNode(element);
    }
    LoadRestoringSwitches(duplicates, [&] { TNotifyObjectCollection::LoadXml(stream); });
}

void TCustomSortedCollection::StoreXmlTrailer(TObjectXMLStream &stream)
{
    stream.WriteBooleanXml(QStringLiteral("Duplicates"), FDuplicates);
}

void TCustomSortedCollection::Store(TObjectStream &stream)
{
    TNotifyObjectCollection::Store(stream);
    stream.WriteBoolean(FDuplicates);
    stream.WriteBoolean(FUnsorted);
}

void TCustomSortedCollection::Store16(TObjectStream &stream)
{
    TNotifyObjectCollection::Store16(stream);
    stream.WriteBoolean(FDuplicates);
    stream.WriteBoolean(FUnsorted);
}

void TCustomSortedCollection::StoreAsResult(TObjectStream &stream)
{
    TNotifyObjectCollection::StoreAsResult(stream);
    stream.WriteBoolean(FDuplicates);
    stream.WriteBoolean(FUnsorted);
}

void TCustomSortedCollection::CopyFieldsTo(TStreamableObject &target)
{
    auto &copy = static_cast<TCustomSortedCollection &>(target);
    copy.FUnsorted = true; // the copies keep the source's order
    copy.FDuplicates = true;
    TNotifyObjectCollection::CopyFieldsTo(target);
    // Set directly, not through SetDuplicates and SetSorted, whose Sort could reorder or free the
    // copied items.
    copy.FDuplicates = FDuplicates;
    copy.FUnsorted = FUnsorted;
}

// ------------------------------------------------------------------ by comparer, by event

qint32 TCompareObjectSortedCollection::Compare(const void *key1, const void *key2) const
{
    // Without a comparer, -1 ranks a stored item before the key at every probe, so new items go to
    // the end and Search finds nothing.
    return FCompareObject ? FCompareObject->Compare(key1, key2) : -1;
}

// Another comparer sorts at once, which can free items whose keys it finds equal; passing none
// leaves the items as they lie.
void TCompareObjectSortedCollection::SetCompareObject(TCompare *compare)
{
    if (compare == FCompareObject)
        return;
    FCompareObject = compare;
    if (compare)
        Sort();
}

void TCompareObjectSortedCollection::CopyFieldsTo(TStreamableObject &target)
{
    TCustomSortedCollection::CopyFieldsTo(target);
    static_cast<TCompareObjectSortedCollection &>(target).FCompareObject = FCompareObject;
}

qint32 TCompareEventSortedCollection::Compare(const void *key1, const void *key2) const
{
    return OnCompareItems ? OnCompareItems(key1, key2) : -1;
}

void TCompareEventSortedCollection::CopyFieldsTo(TStreamableObject &target)
{
    TCustomSortedCollection::CopyFieldsTo(target);
    static_cast<TCompareEventSortedCollection &>(target).OnCompareItems = OnCompareItems;
}

// ------------------------------------------------------------------ by symbol

qint32 TCompareByDisplaySymbolSortedCollection::Compare(const void *key1, const void *key2) const
{
    return CompareTextGerman(DisplaySymbolOf(key1), DisplaySymbolOf(key2));
}

bool TCompareByDisplaySymbolSortedCollection::OrderText(const void *key, QString &text) const
{
    text = DisplaySymbolOf(key);
    return true;
}

TCustomSortedBySymbolCollection::TCustomSortedBySymbolCollection(qint32 capacity, bool byHash,
                                                                 const TStreamClass *itemClass)
    : TCustomSortedCollection(capacity, itemClass)
    , FByHash(byHash)
{
}

qint32 TCustomSortedBySymbolCollection::Compare(const void *key1, const void *key2) const
{
    if (FByHash) {
        const TLinesItem *a = KeyItem(key1);
        const TLinesItem *b = KeyItem(key2);
        const quint32 ha = a ? a->GetSymbolHash() : 0;
        const quint32 hb = b ? b->GetSymbolHash() : 0;
        // Compared, not subtracted: 0 minus 4294967295 wraps round to 1, which would put hash 0
        // behind the larger one. An object that is no lines item counts as hash 0.
        return ha < hb ? -1 : ha > hb ? 1 : 0;
    }
    return CompareTextGerman(SymbolOf(key1), SymbolOf(key2));
}

bool TCustomSortedBySymbolCollection::OrderText(const void *key, QString &text) const
{
    // Hash order has no text; false sends Search on to Compare.
    if (FByHash)
        return false;
    text = SymbolOf(key);
    return true;
}

// Searches with a temporary item built from the text in upper case, so "ab1" looks for AB1.
// Answers false, with item set to none, when nothing matches or the match is no lines item.
bool TCustomSortedBySymbolCollection::FindBySymbol(const QString &text, TLinesItem *&item)
{
    FByHash = false;
    const TSymbolLinesItem key(text.toUpper(), 0);
    qint32 index = 0;
    item = nullptr;
    // KeyItem reads the void pointer back as TStreamableObject, so the cast to exactly that type
    // must come before the conversion to void.
    if (!Search(static_cast<const TStreamableObject *>(&key), index))
        return false;
    item = dynamic_cast<TLinesItem *>(Items()[index]);
    return item != nullptr;
}

TLinesItem *TCustomSortedBySymbolCollection::FindBySymbol(const QString &text)
{
    TLinesItem *item = nullptr;
    FindBySymbol(text, item);
    return item;
}

bool TCustomSortedBySymbolCollection::FindByHash(quint32 hash, TLinesItem *&item)
{
    FByHash = true;
    const TSymbolLinesItem key(QString(), hash);
    qint32 index = 0;
    item = nullptr;
    if (!Search(static_cast<const TStreamableObject *>(&key), index))
        return false;
    item = dynamic_cast<TLinesItem *>(Items()[index]);
    return item != nullptr;
}

TLinesItem *TCustomSortedBySymbolCollection::FindByHash(quint32 hash)
{
    TLinesItem *item = nullptr;
    FindByHash(hash, item);
    return item;
}

// Refreshes items already in the collection from a stored list: reads each entry's key, looks up
// the item by symbol or hash and loads the data into it. No item is created; entries without a
// match or with another class code are skipped by their end position.
void TCustomSortedBySymbolCollection::LoadIntoExisting(TObjectStream &stream, bool byHash)
{
    const qint32 count = stream.ReadInteger();
    stream.ReadInteger(); // capacity
    stream.ReadInteger(); // 10
    // Every stored item takes at least its end position and its code.
    const qint64 left = stream.BytesLeft();
    // Each entry starts with two 4-byte numbers, so 40 bytes left allow at most 5 entries. A
    // negative BytesLeft counts as unknown and leaves KMaxCount as the limit.
    const qint64 most = left < 0 ? qint64(KMaxCount) : qMin<qint64>(KMaxCount, left / 8);
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    for (qint32 i = 0; i < count; ++i) {
        // Taken as unsigned, so that positions from 2147483648 up do not turn negative.
        const qint64 end = quint32(stream.ReadInteger());
        const quint32 code = stream.ReadCardinal();
        const qint64 start = stream.GetPosition();
        // An end before the item's own data, or past the data, cannot be followed.
        if (end < start || (stream.GetSize() >= 0 && end > stream.GetSize()))
            throw EObjectStream(osBadPosition, {end, stream.GetSize()});
        try {
            TLinesItem *item = nullptr;
            if (byHash)
                FindByHash(stream.ReadCardinal(), item);
            else
                FindBySymbol(stream.ReadString(), item);
            // The key is the first field of the item's own data, so the stream goes back to start
            // before Load reads it again. A different code means data of another class, which Load
            // would misread.
            if (item && item->GetInstanceCode() == code) {
                stream.SetPosition(start);
                item->Load(stream);
            }
        } catch (...) {
            stream.SetPosition(end);
            throw;
        }
        stream.SetPosition(end);
    }
}

TStreamableObject *TCustomSortedBySymbolCollection::NewCopyTarget()
{
    auto *target = static_cast<TCustomSortedBySymbolCollection *>(TCustomSortedCollection::NewCopyTarget());
    // CopyFieldsTo does not carry this switch, so the new collection gets it here.
    target->FByHash = FByHash;
    return target;
}

// ------------------------------------------------------------------ by type, by address

TCustomSortedByTypExtCollection::TCustomSortedByTypExtCollection(qint32 capacity, const TStreamClass *itemClass)
    : TCustomSortedCollection(capacity, itemClass)
{
    // The collection is still empty, so a Sort started here has nothing to compare.
    SetDuplicates(false);
}

qint32 TCustomSortedByTypExtCollection::Compare(const void *key1, const void *key2) const
{
    const TLinesItem *a = KeyItem(key1);
    const TLinesItem *b = KeyItem(key2);
    const qint32 ta = a ? a->GetTypExt() : 0;
    const qint32 tb = b ? b->GetTypExt() : 0;
    // Comparing avoids the overflow a difference could have: 2147483647 minus -1 does not fit a
    // qint32.
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

bool TCustomSortedByTypExtCollection::FindByTypExt(qint32 typExt, TLinesItem *&item)
{
    const TTypLinesItem key(typExt);
    qint32 index = 0;
    item = nullptr;
    if (!Search(static_cast<const TStreamableObject *>(&key), index))
        return false;
    item = dynamic_cast<TLinesItem *>(Items()[index]);
    return item != nullptr;
}

TLinesItem *TCustomSortedByTypExtCollection::FindByTypExt(qint32 typExt)
{
    TLinesItem *item = nullptr;
    FindByTypExt(typExt, item);
    return item;
}

// Orders by the addresses themselves, larger ones first: 300, 200, 100 is in order. Nothing is
// read through the pointers, and the order can differ from one run to the next.
qint32 TSortPtrCollection::Compare(const void *key1, const void *key2) const
{
    const auto a = reinterpret_cast<std::intptr_t>(key1);
    const auto b = reinterpret_cast<std::intptr_t>(key2);
    return a > b ? -1 : a < b ? 1 : 0;
}
