/*
 * Implements an array of pointers to streamable items that is itself an item with text lines.
 * Methods that depend on positions call Settle first, so that a pending reordering is done before
 * an index is used. Changes go through Notify, before and after the array is altered, then
 * MarkChanged and FireChange. Removal comes in two kinds: the Delete methods and Clear only let go
 * of an item, while the Free methods also destroy it through FreeItem. The load methods pass what
 * they read to Insert, and the text, style and calculation methods hand the work on to those items
 * that are TLinesItem.
 */
#include "lib/collections/ObjectCollection.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/ObjectXMLStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cmath>
#include <vector>

ZRG_STREAM_CLASS(TObjectCollection, TLinesItem, 150)
ZRG_STREAM_CLASS_INHERITED(TNotifyObjectCollection, TObjectCollection)

namespace {


constexpr qint64 KInvalidCountText = 199660;
// Items of a class that stores nothing read by LoadOfClass: at most this many in one list.
constexpr qint32 KMaxEmptyItems = 4096;

// An empty slot counts as an empty item, so callers need no null check of their own.
bool ItemIsEmpty(const TStreamableObject *item) { return !item || item->IsEmpty(); }

// Gives null for an empty slot as well as for an item of another class, so one test at the caller
// covers both.
TLinesItem *AsItem(TStreamableObject *object) { return dynamic_cast<TLinesItem *>(object); }

// Only a last child without RegCode qualifies: an element of the same name further up, or one that
// carries the attribute, is still read as an item.
bool IsXmlDuplicatesElement(const TXmlNode *node)
{
    return node->NextSibling() == nullptr && node->Name() == QLatin1String("Duplicates")
           && !node->HasAttribute(QStringLiteral("RegCode"));
}

} // namespace

// ------------------------------------------------------------------ life

TObjectCollection::TObjectCollection(qint32 capacity, const TStreamClass *itemClass)
    : FItemClass(itemClass)
{
    // Going through SetCapacity makes a negative or too large capacity raise EListError instead of
    // reaching the allocation.
    SetCapacity(capacity);
}

TObjectCollection::~TObjectCollection()
{
    // The owner is going away with its collection: no change events reach it any more.
    OnChange = nullptr;
    OnProgress = nullptr;
    FreeAll();
    // FreeAll leaves this null, unless a call back during the freeing has made the collection
    // allocate a new array.
    delete[] FItems;
}

// Frees the items here, while the overrides of this class are still in effect; in the base
// destructor virtual calls reach only the base versions. The base destructor's own FreeAll then
// finds no array and returns at once.
TNotifyObjectCollection::~TNotifyObjectCollection()
{
    OnChange = nullptr;
    OnProgress = nullptr;
    FreeAll();
}

// Lets the items outlive the collection: DeleteAll empties it first, so the destructor finds
// nothing to free. The object must have been made with new and must not be touched afterwards.
void TObjectCollection::DestroyKeepItems()
{
    DeleteAll();
    delete this;
}

// The items are let go, not freed. The caller's pointer is cleared before the teardown, so code
// reached through the change events already sees null there.
void TObjectCollection::FreeCollectionAndNil(TObjectCollection *&collection)
{
    if (!collection)
        return;
    TObjectCollection *c = collection;
    collection = nullptr;
    c->DeleteAll();
    delete c;
}

// ------------------------------------------------------------------ errors and helpers

void TObjectCollection::Error(const char *format, qint64 index)
{
    throw EListError(Format(QString::fromLatin1(format), {index}));
}

void TObjectCollection::CheckIndex(qint32 index) const
{
    if (index < 0 || index >= FCount)
        Error("List index out of bounds (%d)", index);
}

void TObjectCollection::DoSettle()
{
    // Cleared first: SettleOrder reaches the items through the ordinary accessors.
    FUnsettled = false;
    SettleOrder();
}

// Does not raise OnChange; the editing methods call FireChange separately, once the array is in
// its final state.
void TObjectCollection::MarkChanged()
{
    FChanged = true;
    Changed();
}

// The capacity must not be below FCount; that is checked in SetCapacity, not here. Capacity 0
// leaves FItems null, a state that FreeAll and StoreItems test for.
void TObjectCollection::ResizeArray(qint32 capacity)
{
    if (capacity == FCapacity)
        return;
    // The new array is allocated before the old one is released, so a failed allocation leaves the
    // collection as it was.
    TStreamableObject **items = capacity > 0 ? new TStreamableObject *[size_t(capacity)] : nullptr;
    if (FCount > 0)
        std::copy(FItems, FItems + FCount, items);
    delete[] FItems;
    FItems = items;
    FCapacity = capacity;
}

// ------------------------------------------------------------------ access

TStreamableObject *TObjectCollection::At(qint32 index) const
{
    // Settling comes before the check and the access because it may rearrange the array the index
    // refers to.
    Settle();
    CheckIndex(index);
    return FItems[index];
}

qint32 TObjectCollection::IndexOf(const TStreamableObject *item) const
{
    Settle();
    for (qint32 i = 0; i < FCount; ++i)
        if (FItems[i] == item)
            return i;
    return -1;
}

// Does not settle the order itself, so callers do it first. FCount is read again on each pass,
// which keeps the loop inside the array when an action removes items.
template <class F> void TObjectCollection::ForEachLinesItem(F &&action)
{
    for (qint32 i = 0; i < FCount; ++i)
        if (TLinesItem *item = AsItem(FItems[i]))
            action(*item);
}

TLinesItem *TObjectCollection::LocateLineItem(qint32 line, qint32 &firstLine) const
{
    Settle();
    qint32 first = 0;
    for (qint32 i = 0; i < FCount; ++i) {
        TLinesItem *item = AsItem(FItems[i]);
        if (!item)
            continue;
        const qint32 lines = item->GetLineCount();
        if (line >= first && line < first + lines) {
            firstLine = first;
            return item;
        }
        first += lines;
    }
    return nullptr;
}

TLinesItem *TObjectCollection::ItemAtLine(qint32 line) const
{
    qint32 first = 0;
    return LocateLineItem(line, first);
}

// ------------------------------------------------------------------ own virtual operations

void TObjectCollection::FreeItem(TStreamableObject *item) { delete item; }

// Small arrays grow slot by slot, larger ones in steps and then by a quarter: from 16 the capacity
// goes to 17, 25, 33, 49, 65 and 81.
void TObjectCollection::Grow()
{
    qint32 delta;
    if (FCapacity > 64)
        delta = FCapacity / 4;
    else if (FCapacity > 32)
        delta = 16;
    else if (FCapacity > 16)
        delta = 8;
    else
        delta = 1;
    // Up to the largest capacity; a full collection at that size is refused by SetCapacity.
    qint64 capacity = qint64(FCapacity) + delta;
    if (capacity > KMaxCount)
        capacity = FCapacity < KMaxCount ? KMaxCount : qint64(KMaxCount) + 1;
    SetCapacity(qint32(capacity));
}

TStreamableObject *TObjectCollection::ReadItem(TObjectStream &stream) { return stream.ReadObject(); }
TStreamableObject *TObjectCollection::ReadItemAsResult(TObjectStream &stream) { return stream.ReadObjectAsResult(); }
TStreamableObject *TObjectCollection::ReadItem16(TObjectStream &stream) { return stream.ReadObject16(); }
void TObjectCollection::WriteItem(TObjectStream &stream, TStreamableObject *item) { stream.WriteObject(item); }
void TObjectCollection::WriteItem16(TObjectStream &stream, TStreamableObject *item) { stream.WriteObject16(item); }
TStreamableObject *TObjectCollection::ReadItemXml(TObjectXMLStream &stream) { return stream.ReadObject(); }
void TObjectCollection::WriteItemXml(TObjectXMLStream &stream, TStreamableObject *item) { stream.WriteObject(item); }
void TObjectCollection::WriteItemAsResult(TObjectStream &stream, TStreamableObject *item)
{
    stream.WriteObjectAsResult(item);
}

// Answers false only when the handler asked to cancel. From 500 items on, reports are thinned out:
// with 2000 items k is 4, so only percentages that round to a multiple of 4 reach the handler, and
// the skipped ones answer true.
bool TObjectCollection::DoProgress(double percent)
{
    if (FCount >= 500) {
        const qint64 k = qint64(std::nearbyint(FCount / 500.0));
        const qint64 p = qint64(std::nearbyint(percent));
        if (k != 0 && p % k != 0)
            return true;
    }
    if (!OnProgress)
        return true;
    bool cancel = false;
    OnProgress(this, cancel, percent);
    return !cancel;
}

// ------------------------------------------------------------------ insertion

qint32 TObjectCollection::AppendNotified(TStreamableObject *item)
{
    // Stores the item as it is, without PrepareItem, and calls neither MarkChanged nor FireChange;
    // a caller that wants the change reported must do so itself.
    Notify(item, clBeforeAdd);
    if (FCount == FCapacity)
        Grow();
    const qint32 index = FCount;
    FItems[FCount++] = item;
    Notify(item, clAdded);
    return index;
}

// Appends and answers the new index. Loading code treats a negative answer as "not taken" and
// frees the item; this version does not give one.
qint32 TObjectCollection::Insert(TStreamableObject *item)
{
    Notify(item, clBeforeAdd);
    if (FCount == FCapacity)
        Grow();
    const qint32 index = FCount;
    FItems[FCount++] = PrepareItem(item);
    Notify(item, clAdded);
    MarkChanged();
    FireChange();
    return index;
}

void TObjectCollection::AddChecked(TStreamableObject *item)
{
    // A full collection is refused before the item is prepared or announced, so the item stays
    // with the caller.
    if (FCount >= KMaxCount)
        throw ECollectionError(-3, {LoadNumberedText(199618), GetClassNameText()});
    Insert(PrepareItem(item));
}

// An index past the end appends: with 3 items, index 7 stores at 3. A negative index raises
// EListError and a null item ECollectionError, both before any notification.
void TObjectCollection::InsertAt(qint32 index, TStreamableObject *item)
{
    Settle();
    if (!item)
        throw ECollectionError(-1, {GetClassNameText()});
    if (index < 0)
        Error("List index out of bounds (%d)", index);
    Notify(item, clBeforeAdd);
    if (FCount == FCapacity)
        Grow();
    TStreamableObject *prepared = PrepareItem(item);
    if (index >= FCount) {
        FItems[FCount++] = prepared;
    } else {
        // Copies from the back because the ranges overlap towards higher slots. The Grow check
        // above has made sure that the slot at FCount exists.
        std::move_backward(FItems + index, FItems + FCount, FItems + FCount + 1);
        FItems[index] = prepared;
        ++FCount;
    }
    Notify(item, clAdded);
    MarkChanged();
    FireChange();
}

// The item that was in the slot is not passed to FreeItem, here or in ReplaceAt; whoever replaces
// it has to keep track of it. Null is accepted only with allowNone.
void TObjectCollection::PutAt(qint32 index, TStreamableObject *item, bool allowNone)
{
    if (!item && !allowNone)
        throw ECollectionError(-1, {GetClassNameText()});
    ReplaceAt(index, PrepareItem(item));
    MarkChanged();
    FireChange();
}

void TObjectCollection::ReplaceAt(qint32 index, TStreamableObject *item)
{
    Settle();
    CheckIndex(index);
    TStreamableObject *old = FItems[index];
    // Both "before" events are sent while the old item is still in the slot, both "after" events
    // once the new one is there.
    Notify(old, clBeforeDelete);
    Notify(item, clBeforeAdd);
    FItems[index] = item;
    Notify(old, clDeleted);
    Notify(item, clAdded);
}

// Inserts the same pointers, not copies, and keeps them here too. One of the two collections must
// let go of them, for example with DeleteAll, before both are destroyed, since each frees what it
// holds.
void TObjectCollection::AddAllTo(TObjectCollection &other)
{
    Settle();
    for (qint32 i = 0; i < FCount; ++i)
        other.Insert(FItems[i]);
}

// ------------------------------------------------------------------ removal

qint32 TObjectCollection::Delete(TStreamableObject *item)
{
    // Takes out the first occurrence and answers where it was, or -1 without any event when the
    // item is not found. The item is not freed.
    Settle();
    const qint32 index = IndexOf(item);
    if (index < 0)
        return -1;
    Notify(item, clBeforeDelete);
    std::move(FItems + index + 1, FItems + FCount, FItems + index);
    --FCount;
    Notify(item, clDeleted);
    MarkChanged();
    FireChange();
    return index;
}

void TObjectCollection::DeleteAt(qint32 index)
{
    Settle();
    CheckIndex(index);
    TStreamableObject *item = FItems[index];
    Notify(item, clBeforeDelete);
    std::move(FItems + index + 1, FItems + FCount, FItems + index);
    --FCount;
    Notify(item, clDeleted);
    MarkChanged();
    FireChange();
}

void TObjectCollection::DeleteAll()
{
    // The count is kept in a local because FCount drops to 0 between the two rounds of events. The
    // second round still reads the pointers from the old array, so ResizeArray must come after it.
    const qint32 count = FCount;
    for (qint32 i = 0; i < count; ++i)
        Notify(FItems[i], clBeforeDelete);
    FCount = 0;
    for (qint32 i = 0; i < count; ++i)
        Notify(FItems[i], clDeleted);
    ResizeArray(0);
    MarkChanged();
    FireChange();
}

void TObjectCollection::Clear()
{
    MarkChanged();
    // Shrinks from the end through DeleteAt, so each item is announced and reported as a change
    // separately, where DeleteAll reports one change for all. The items are not freed.
    SetCount(0);
    ResizeArray(0);
    FireChange();
}

void TObjectCollection::FreeAt(qint32 index)
{
    Settle();
    CheckIndex(index);
    TStreamableObject *item = FItems[index];
    Notify(item, clBeforeFree);
    // With the slot emptied first, the delete events of DeleteAt carry null; the item itself is
    // announced by the free events instead.
    FItems[index] = nullptr;
    DeleteAt(index);
    FreeItem(item);
    // The object is gone by now: a handler of clFreed may use the pointer to tell which item it
    // was, but must not dereference it.
    Notify(item, clFreed);
}

qint32 TObjectCollection::RemoveAndFree(TStreamableObject *item)
{
    const qint32 index = IndexOf(item);
    if (index >= 0)
        FreeAt(index);
    return index;
}

void TObjectCollection::FreeAll()
{
    // Without an array there is nothing to free, and no change is reported either.
    if (!FItems)
        return;
    // The array is taken out first: freeing an item may call back into the collection.
    TStreamableObject **items = FItems;
    const qint32 count = FCount;
    FItems = nullptr;
    FCount = 0;
    FCapacity = 0;
    // Releases the detached array even when a notification or an item's destructor throws.
    struct TRelease {
        TStreamableObject **Items;
        ~TRelease() { delete[] Items; }
    } release{items};
    for (qint32 i = 0; i < count; ++i) {
        Notify(items[i], clBeforeFree);
        FreeItem(items[i]);
        Notify(items[i], clFreed);
    }
    MarkChanged();
    FireChange();
}

// Works like FreeAll, but an exception raised for one item is swallowed and the loop goes on with
// the next. The change events at the end lie outside the try block and can still throw.
void TObjectCollection::FreeAllSafe()
{
    if (!FItems)
        return;
    TStreamableObject **items = FItems;
    const qint32 count = FCount;
    FItems = nullptr;
    FCount = 0;
    FCapacity = 0;
    struct TRelease {
        TStreamableObject **Items;
        ~TRelease() { delete[] Items; }
    } release{items};
    for (qint32 i = 0; i < count; ++i) {
        try {
            Notify(items[i], clBeforeFree);
            FreeItem(items[i]);
            Notify(items[i], clFreed);
        } catch (...) {
        }
    }
    MarkChanged();
    FireChange();
}

void TObjectCollection::Pack()
{
    Settle();
    // Runs backwards so that a deletion moves only slots that have already been looked at.
    for (qint32 i = FCount - 1; i >= 0; --i)
        if (!FItems[i])
            DeleteAt(i);
    SetCapacity(FCount);
}

// ------------------------------------------------------------------ order

void TObjectCollection::Move(qint32 from, qint32 to)
{
    Settle();
    if (from == to)
        return;
    if (to < 0)
        Error("List index out of bounds (%d)", to);
    // The target index counts in the list without the item: Move(0, 2) on A B C D first leaves B C
    // D, then inserts at 2 and gives B C A D, so the item ends up at index 2. Emptying the slot
    // keeps the delete events from naming an item that is only moving.
    TStreamableObject *item = At(from);
    FItems[from] = nullptr;
    DeleteAt(from);
    // After the removal the last valid index is one lower, so a move to the end, or beyond it,
    // becomes an append.
    if (to < FCount)
        InsertAt(to, item);
    else
        Insert(item);
    FChanged = true;
    FireChange();
    Changed();
}

// The index given as target is where the first item of the range ends up. Towards the end the last
// item goes first: MoveRange(0, 2, 2) on A B C D E gives A C D B E, then C D A B E. Starting with
// A would shift B to index 0, and the next step would move C instead.
void TObjectCollection::MoveRange(qint32 from, qint32 count, qint32 to)
{
    if (count <= 0 || from == to)
        return;
    if (to > from) {
        for (qint32 i = count - 1; i >= 0; --i)
            Move(from + i, to + i);
    } else {
        for (qint32 i = 0; i < count; ++i)
            Move(from + i, to + i);
    }
}

// With flags 0 or bit 1 everything is kept. Bit 2 keeps the non-empty items, and bit 8 with it
// also the empty ones that lie between non-empty ones. Bit 4 puts dropped leading empties back in
// front. With _ for an empty item object and flags 14, _ A _ B _ becomes _ B _ A and the last one
// is freed. A collection holding only empty items is left as it is.
void TObjectCollection::ReverseItems(quint32 flags)
{
    Settle();
    if (IsEmpty())
        return;
    std::vector<TStreamableObject *> items(FItems, FItems + FCount);
    std::vector<bool> empty(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        empty[i] = ItemIsEmpty(items[i]);
    size_t leading = 0;
    while (leading < items.size() && empty[leading])
        ++leading;
    // For the "between" rule: a non-empty item before and after each position.
    std::vector<bool> before(items.size()), after(items.size());
    bool seen = false;
    for (size_t i = 0; i < items.size(); ++i) {
        before[i] = seen;
        seen = seen || !empty[i];
    }
    seen = false;
    for (size_t i = items.size(); i-- > 0;) {
        after[i] = seen;
        seen = seen || !empty[i];
    }
    // Only lets go of the items; from here until they are inserted again the local vector is what
    // holds them.
    DeleteAll();
    std::vector<bool> placed(items.size(), false);
    const bool keepAll = flags == 0 || (flags & 1);
    for (size_t i = items.size(); i-- > 0;) {
        bool keep;
        if (keepAll)
            keep = true;
        else if ((flags & 2) && !(flags & 8))
            keep = !empty[i];
        else if ((flags & 2) && (flags & 8))
            keep = !empty[i] || (before[i] && after[i]);
        else
            keep = false;
        if (keep) {
            Insert(items[i]);
            placed[i] = true;
        }
    }
    if (flags & 4) {
        // Counting the position up puts the leading empties back in their original order, not
        // reversed.
        qint32 at = 0;
        for (size_t i = 0; i < leading; ++i)
            if (!placed[i]) {
                InsertAt(at++, items[i]);
                placed[i] = true;
            }
    }
    // The collection owns its items: those that are not put back are freed, not lost.
    for (size_t i = 0; i < items.size(); ++i)
        if (!placed[i])
            FreeItem(items[i]);
}

// ------------------------------------------------------------------ sizes

void TObjectCollection::SetCapacity(qint32 capacity)
{
    // A capacity below the count is refused, so changing the capacity never drops items.
    if (capacity < FCount || capacity > KMaxCount)
        Error("List capacity out of bounds (%d)", capacity);
    ResizeArray(capacity);
}

// Growing adds empty slots without notifications or a change event. Shrinking takes items off the
// end through DeleteAt, which announces them but does not free them.
void TObjectCollection::SetCount(qint32 count)
{
    Settle();
    if (count < 0 || count > KMaxCount)
        Error("List count out of bounds (%d)", count);
    if (count > FCapacity)
        SetCapacity(count);
    if (count > FCount) {
        std::fill(FItems + FCount, FItems + count, nullptr);
        FCount = count;
    } else {
        while (FCount > count)
            DeleteAt(FCount - 1);
    }
}

// ------------------------------------------------------------------ cleaning

bool TObjectCollection::IsEmpty() const
{
    // Judges content, not count: a collection of three empty items is empty too. The order does
    // not matter for this, so nothing is settled.
    for (qint32 i = 0; i < FCount; ++i)
        if (!ItemIsEmpty(FItems[i]))
            return false;
    return true;
}

void TObjectCollection::RemoveEmptyItems()
{
    Settle();
    qint32 i = 0;
    while (i < FCount) {
        // The index stays where it is after a removal, because the next item has moved into that
        // place.
        if (ItemIsEmpty(FItems[i]))
            FreeAt(i);
        else
            ++i;
    }
    SetCapacity(FCount);
}

// Empty items between others stay, so the remaining items keep their indexes.
void TObjectCollection::TrimEmptyTail()
{
    Settle();
    while (FCount > 0 && ItemIsEmpty(FItems[FCount - 1]))
        FreeAt(FCount - 1);
    SetCapacity(FCount);
}

void TObjectCollection::Compact()
{
    Settle();
    Pack();
    qint32 i = 0;
    while (i < FCount) {
        if (ItemIsEmpty(FItems[i])) {
            FreeAt(i);
        } else {
            // An item is tested before it is compacted, so one that becomes empty only through its
            // own Compact stays until the next call.
            FItems[i]->Compact();
            ++i;
        }
    }
    SetCapacity(FCount);
}

void TObjectCollection::CompactBackward()
{
    Settle();
    for (qint32 i = FCount - 1; i >= 0; --i) {
        // Freeing or compacting an item may remove others through call backs, which can leave the
        // index beyond the end.
        if (i >= FCount)
            continue;
        if (ItemIsEmpty(FItems[i]))
            FreeAt(i);
        else
            FItems[i]->Compact();
    }
    SetCapacity(FCount);
}

void TObjectCollection::PropagateHook()
{
    Settle();
    for (qint32 i = 0; i < FCount; ++i)
        if (FItems[i])
            FItems[i]->PropagateHook();
}

// ------------------------------------------------------------------ stored forms

qint32 TObjectCollection::ReadStoredCount(TObjectStream &stream, bool compact, qint32 minItemBytes)
{
    // The two numbers after the count are read only to move the stream on to the first item.
    const qint32 count = compact ? stream.ReadCompactInt() : stream.ReadInteger();
    if (!compact) {
        stream.ReadInteger(); // the stored capacity: not used
        stream.ReadInteger(); // 10
    } else {
        stream.ReadCompactInt();
        stream.ReadCompactInt();
    }
    // Measured after the header, so what is left must hold the items: with 100 bytes and at least
    // 4 per item, a count above 25 is refused. A negative value means the size is unknown, and
    // then only KMaxCount limits the count.
    const qint64 left = stream.BytesLeft();
    qint64 most = KMaxCount;
    if (left >= 0 && minItemBytes > 0)
        most = qMin<qint64>(most, left / minItemBytes);
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    return count;
}

// Appends to the items already present; nothing is cleared first.
void TObjectCollection::LoadItems(TObjectStream &stream, TItemForm form)
{
    const qint32 count =
        ReadStoredCount(stream, form == ifShort, form == ifShort ? 2 : 4);
    // Room for the stored items; while the size of the data is unknown the array grows as items come.
    if (stream.BytesLeft() >= 0 && qint64(FCount) + count <= KMaxCount)
        SetCapacity(qMax(FCapacity, FCount + count));
    for (qint32 i = 1; i <= count; ++i) {
        TStreamableObject *item = form == ifShort ? ReadItem16(stream)
                                  : form == ifResult ? ReadItemAsResult(stream)
                                                     : ReadItem(stream);
        if (Insert(item) < 0)
            FreeItem(item);
        // The answer is not used, since stopping here would leave the stream in the middle of the
        // items.
        DoProgress(double(i) / count * 100);
    }
    // With an unknown size the array grew in steps, so the spare slots are given back.
    if (stream.BytesLeft() < 0)
        SetCapacity(FCount);
    // Each Insert has marked the collection as changed, but freshly loaded data does not count as
    // modified.
    FChanged = false;
    Changed();
}

void TObjectCollection::StoreItems(TObjectStream &stream, TItemForm form)
{
    Settle();
    // The header is count, capacity and 10, in the order ReadStoredCount takes them; loading uses
    // only the count.
    const qint32 capacity = FItems ? FCapacity : 0;
    if (form == ifShort) {
        stream.WriteCompactInt(FCount);
        stream.WriteCompactInt(capacity);
        stream.WriteCompactInt(10);
    } else {
        stream.WriteInteger(FCount);
        stream.WriteInteger(capacity);
        stream.WriteInteger(10);
    }
    const qint32 count = FCount;
    for (qint32 i = 0; i < count; ++i) {
        switch (form) {
        case ifShort: WriteItem16(stream, FItems[i]); break;
        case ifResult: WriteItemAsResult(stream, FItems[i]); break;
        default: WriteItem(stream, FItems[i]); break;
        }
        DoProgress(double(i + 1) / count * 100);
    }
}

// In all three binary forms the fields of TLinesItem come first and the items after them, for
// reading and writing alike.
void TObjectCollection::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    LoadItems(stream, ifStandard);
}

void TObjectCollection::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    StoreItems(stream, ifStandard);
}

void TObjectCollection::Load16(TObjectStream &stream)
{
    TLinesItem::Load16(stream);
    LoadItems(stream, ifShort);
}

void TObjectCollection::Store16(TObjectStream &stream)
{
    TLinesItem::Store16(stream);
    StoreItems(stream, ifShort);
}

void TObjectCollection::LoadAsResult(TObjectStream &stream)
{
    TLinesItem::LoadAsResult(stream);
    LoadItems(stream, ifResult);
}

void TObjectCollection::StoreAsResult(TObjectStream &stream)
{
    TLinesItem::StoreAsResult(stream);
    StoreItems(stream, ifResult);
}

// StoreXml puts the items in an element of their own. A single child without RegCode is taken for
// that wrapper; a single child with RegCode is itself an item, so the element is returned
// unchanged.
TXmlNode *TObjectCollection::XmlItemsElement(TXmlNode *element)
{
    if (element && element->ChildCount() == 1 && !element->FirstChild()->HasAttribute(QStringLiteral("RegCode")))
        return element->FirstChild();
    return element;
}

void TObjectCollection::LoadXml(TObjectXMLStream &stream)
{
    TLinesItem::LoadXml(stream);
    TXmlNode *element = stream.CurrentNode();
    TXmlNode *items = XmlItemsElement(element);
    if (items) {
        // Every child is an item but the "Duplicates" element that sorted collections write last.
        std::vector<TXmlNode *> itemElements;
        for (int i = 0; i < items->ChildCount(); ++i)
            if (!IsXmlDuplicatesElement(items->Child(i)))
                itemElements.push_back(items->Child(i));
        // Surplus elements are left unread here, whereas the binary forms refuse a count above the
        // limit.
        const qint32 count = qint32(qMin<size_t>(itemElements.size(), size_t(KMaxCount)));
        if (qint64(FCount) + count <= KMaxCount)
            SetCapacity(qMax(FCapacity, FCount + count));
        for (qint32 i = 0; i < count; ++i) {
            // Set for each item, so it does not matter where reading the previous one left the
            // current node.
            stream.SetCurrentNode(itemElements[size_t(i)]);
            TStreamableObject *item = ReadItemXml(stream);
            if (Insert(item) < 0)
                FreeItem(item);
            DoProgress(double(i + 1) / count * 100);
        }
    }
    // Goes on behind the whole element, not behind the last item read, whatever was skipped inside
    // it.
    stream.SetCurrentNode(element ? TObjectXMLStream::NextAfter(element) : nullptr);
    FChanged = false;
    Changed();
}

void TObjectCollection::StoreXml(TObjectXMLStream &stream)
{
    Settle();
    TLinesItem::StoreXml(stream);
    TXmlNode *saved = stream.CurrentNode();
    TXmlNode *parent = saved ? saved : stream.Root();
    stream.SetCurrentNode(parent->AddChild(GetClassNameText()));
    try {
        const qint32 count = FCount;
        for (qint32 i = 0; i < count; ++i) {
            WriteItemXml(stream, FItems[i]);
            DoProgress(double(i + 1) / count * 100);
        }
        // Must follow the items: LoadXml recognises the "Duplicates" element only as the last
        // child.
        StoreXmlTrailer(stream);
    } catch (...) {
        // The caller's node is put back on failure too, so the stream does not stay inside the
        // half-written element.
        stream.SetCurrentNode(saved);
        throw;
    }
    stream.SetCurrentNode(saved);
}

// Writes no class information, so LoadOfClass, which reads this layout, has to be told the class,
// and the items must all be of it. Empty slots are not allowed.
void TObjectCollection::StorePlain(TObjectStream &stream)
{
    Settle();
    stream.WriteInteger(FCount);
    for (qint32 i = 0; i < FCount; ++i)
        FItems[i]->Store(stream);
}

void TObjectCollection::StorePlainAsResult(TObjectStream &stream)
{
    Settle();
    stream.WriteInteger(FCount);
    for (qint32 i = 0; i < FCount; ++i)
        FItems[i]->StoreAsResult(stream);
}

void TObjectCollection::LoadOfClass(const TStreamClass *itemClass, TObjectStream &stream)
{
    const qint32 count = stream.ReadInteger();
    // Items of a class may store nothing, so the bytes left bound only the room reserved.
    if (count < 0 || count > KMaxCount)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), KMaxCount}));
    if (!itemClass || !itemClass->Factory)
        throw EObjectStream(osInvalidReadClass, {itemClass ? itemClass->ClassName() : QStringLiteral("nil")});
    // The item class is taken over only by a collection that is still empty; otherwise the items
    // are added and FItemClass stays.
    if (FCount == 0) {
        const qint64 left = stream.BytesLeft();
        // An item that stores anything takes at least one byte: a count of 1000000 with 50 bytes
        // left reserves 50 slots, and Insert grows the array if more items do come.
        SetCapacity(qMax<qint32>(FCapacity, left < 0 ? 0 : qint32(qMin<qint64>(count, left))));
        FItemClass = itemClass;
    }
    // Items that read nothing cannot show the count in the data: a class's empty item is the same
    // at every place, so a long run of them is a count no writer made.
    qint32 emptyItems = 0;
    for (qint32 i = 0; i < count; ++i) {
        // The item is held by a smart pointer until it is complete, so it is released when Load
        // throws.
        std::unique_ptr<TStreamableObject> item(itemClass->Factory());
        const qint64 before = stream.GetPosition();
        item->Load(stream);
        // Counts all items that read nothing, not only consecutive ones; the 4097th raises.
        if (stream.GetPosition() == before && ++emptyItems > KMaxEmptyItems)
            throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), KMaxEmptyItems}));
        TStreamableObject *raw = item.release();
        if (Insert(raw) < 0)
            FreeItem(raw);
    }
}

void TObjectCollection::StoreWithEndOffsets(TObjectStream &stream)
{
    Settle();
    stream.WriteInteger(FCount);
    stream.WriteInteger(FItems ? FCapacity : 0);
    stream.WriteInteger(10);
    for (qint32 i = 0; i < FCount; ++i) {
        // Each item is preceded by the position where it ends, unknown until it is written. With
        // the number at 100 and the item in bytes 104 to 159, 160 is written back at 100 and
        // writing goes on at 160. While compressing there is no going back, and the number keeps
        // its own position.
        const qint64 placeholder = stream.GetPosition();
        stream.WriteInteger(qint32(placeholder));
        WriteItem(stream, FItems[i]);
        if (!stream.Compressing()) {
            const qint64 end = stream.GetPosition();
            stream.SetPosition(placeholder);
            stream.WriteInteger(qint32(end));
            stream.SetPosition(end);
        }
    }
}

void TObjectCollection::StoreText(QTextStream &text)
{
    Settle();
    TLinesItem::StoreText(text);
    text << FCount << ';';
    // Empty slots write nothing, though the count in front includes them.
    for (qint32 i = 0; i < FCount; ++i)
        if (FItems[i])
            FItems[i]->StoreText(text);
}

// ------------------------------------------------------------------ copy

TStreamableObject *TObjectCollection::NewCopyTarget()
{
    // The cast relies on the base class making an object of this collection's kind.
    TStreamableObject *target = TLinesItem::NewCopyTarget();
    static_cast<TObjectCollection *>(target)->FItemClass = FItemClass;
    return target;
}

void TObjectCollection::CopyFieldsTo(TStreamableObject &target)
{
    Settle();
    TLinesItem::CopyFieldsTo(target);
    auto &copy = static_cast<TObjectCollection &>(target);
    // The target's own items are freed first, so the target must not be this collection. The copy
    // is deep: each item is duplicated, and empty slots are passed on as null.
    copy.FreeAll();
    copy.SetCapacity(FItems ? FCapacity : 0);
    for (qint32 i = 0; i < FCount; ++i)
        copy.Insert(FItems[i] ? FItems[i]->MakeCopy() : nullptr);
}

// ------------------------------------------------------------------ item operations

qint32 TObjectCollection::GetLineCount() const
{
    Settle();
    qint32 lines = 0;
    // Skips the same items as LocateLineItem does, so each line below this total can be found
    // there.
    for (qint32 i = 0; i < FCount; ++i)
        if (TLinesItem *item = AsItem(FItems[i]))
            lines += item->GetLineCount();
    return lines;
}

void TObjectCollection::UpdateLineCount()
{
    Settle();
    TWaitCursor wait;
    Changed();
    ForEachLinesItem([](TLinesItem &item) { item.UpdateLineCount(); });
}

void TObjectCollection::UpdateLinks()
{
    Settle();
    ForEachLinesItem([](TLinesItem &item) { item.UpdateLinks(); });
}

QString TObjectCollection::GetLineText(qint32 line, qint32 column) const
{
    Settle();
    qint32 first = 0;
    TLinesItem *item = LocateLineItem(line, first);
    // The item gets the line relative to its own first line. A line outside all items gives an
    // empty text, and style 1 in GetLineStyle.
    return item ? item->GetLineText(line - first, column) : QString();
}

qint32 TObjectCollection::GetLineStyle(qint32 line) const
{
    Settle();
    qint32 first = 0;
    TLinesItem *item = LocateLineItem(line, first);
    return item ? item->GetLineStyle(line - first) : 1;
}

// The counter is shared by reference, so each item goes on numbering where the one before it
// stopped. AssignRefNumber works the same way.
void TObjectCollection::AssignIndex(qint32 &counter)
{
    Settle();
    ForEachLinesItem([&counter](TLinesItem &item) { item.AssignIndex(counter); });
}

void TObjectCollection::AssignRefNumber(qint32 &counter)
{
    Settle();
    ForEachLinesItem([&counter](TLinesItem &item) { item.AssignRefNumber(counter); });
}

void TObjectCollection::AssignHashIds(qint32 &counter)
{
    Settle();
    ForEachLinesItem([&counter](TLinesItem &item) {
        // Items that have a symbol get no hash id and leave the counter alone.
        if (item.GetSymbol().isEmpty())
            item.AssignHashId(counter);
    });
}

// As in the three calculation methods that follow, the collection's own part runs before that of
// its items.
void TObjectCollection::ResetResults()
{
    Settle();
    TLinesItem::ResetResults();
    ForEachLinesItem([](TLinesItem &item) { item.ResetResults(); });
}

void TObjectCollection::InitCalcData()
{
    Settle();
    TLinesItem::InitCalcData();
    ForEachLinesItem([](TLinesItem &item) { item.InitCalcData(); });
}

void TObjectCollection::FreeCalcData()
{
    Settle();
    TLinesItem::FreeCalcData();
    ForEachLinesItem([](TLinesItem &item) { item.FreeCalcData(); });
}

void TObjectCollection::CalcItem()
{
    Settle();
    TLinesItem::CalcItem();
    ForEachLinesItem([](TLinesItem &item) { item.CalcItem(); });
}

void TObjectCollection::VerifyAll(quint8 flags, TStreamableObject *target, qint32 arg, quint8 option)
{
    Settle();
    TWaitCursor wait;
    const qint32 count = FCount;
    // The starting count serves the percentage and keeps items appended meanwhile out of the run;
    // FCount is tested as well because ProcessItem may remove items.
    for (qint32 i = 0; i < count && i < FCount; ++i) {
        if (TLinesItem *item = AsItem(FItems[i]))
            item->ProcessItem(flags, target, arg, option);
        if (!DoProgress(double(i + 1) / count * 100))
            break;
    }
    // Called after a cancel as well, so the run ends with a request to show 100 percent in either
    // case.
    DoProgress(100);
}
