/*
 * Shows part of another look-up: an integer set picks ids or positions, and the entries found are
 * kept as unowned references sorted by their place in the source. Changing the source or including
 * an id leads to Rebuild, which refills through UpdateItems and then reports the change.
 * UpdateItems also writes to the set, dropping values the source cannot answer. Being registered
 * as a user of the source brings the notices that keep the references valid.
 */
#include "records/lookups/SubLookUp.h"

#include "lib/numbers/UndefinedValues.h"
#include "records/lookups/LookUpItems.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TLookUpItemsSortedCollection, TCustomSortedCollection)

QList<qint32> IntSetValues(const TIntSet &set)
{
    QList<qint32> values;
    for (int n = 0; n < 256; ++n)
        if (ByteSetHas(set.LowSet(), n))
            values.append(n);
    if (const TByteSetsCollection *blocks = set.Blocks())
        for (qint32 i = 0; i < blocks->Count(); ++i) {
            const TIntSetByteSubSet *block = blocks->At(i);
            const qint64 base = qint64(block->RangeIndex) * 256;
            for (int b = 0; b < 256; ++b) {
                if (!ByteSetHas(block->Bits, b))
                    continue;
                // Blocks above zero count upwards, the others downwards: bit 5 gives 261 in block
                // 1 and -261 in block -1. Block 0 runs from 0 to -255; its 0 is skipped because
                // the low set covers it.
                const qint64 value = block->RangeIndex > 0 ? base + b : base - b;
                if (value < INT32_MIN || value > INT32_MAX || (value >= 0 && value <= 255) || value == UndefInt)
                    continue;
                values.append(qint32(value));
            }
        }
    std::sort(values.begin(), values.end());
    return values;
}

// ------------------------------------------------------------------ TLookUpItemsSortedCollection

TLookUpItemsSortedCollection::TLookUpItemsSortedCollection()
{
    // Entries with the same id compare equal, and a set of positions may pick several of them, so
    // equals must be accepted.
    SetDuplicates(true);
}

TLookUpItemsSortedCollection::~TLookUpItemsSortedCollection() { DeleteAll(); }

int TLookUpItemsSortedCollection::PositionOf(qint32 id) const
{
    if (PositionCache)
        return PositionCache->value(id, -1);
    return FLookUp->IndexOfId(id);
}

qint32 TLookUpItemsSortedCollection::Compare(const void *key1, const void *key2) const
{
    if (!FLookUp)
        return 0;
    const auto *a = static_cast<const TCustomLookUpItem *>(static_cast<const TStreamableObject *>(key1));
    const auto *b = static_cast<const TCustomLookUpItem *>(static_cast<const TStreamableObject *>(key2));
    const int pa = PositionOf(a->GetId());
    const int pb = PositionOf(b->GetId());
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

// ------------------------------------------------------------------------------------ TSubLookUp

TSubLookUp::TSubLookUp(QObject *owner)
    : TCustomLookUp(owner)
    , FItemsSubSet(std::make_unique<TSubSetItems>(this))
{
}

TSubLookUp::~TSubLookUp()
{
    if (TCustomLookUp *source = LookUp())
        source->UnregisterUser(this);
    FShown.DeleteAll();
}

void TSubLookUp::SetLookUp(TCustomLookUp *value)
{
    if (value == this)
        value = nullptr;
    if (value == LookUp())
        return;
    // The old source must be left before FShown takes the new one, because LookUp() reads the
    // pointer kept there.
    if (TCustomLookUp *old = LookUp())
        old->UnregisterUser(this);
    FShown.SetLookUp(value);
    if (value)
        value->RegisterUser(this);
    Rebuild();
}

void TSubLookUp::SetItemsSubSet(TSubSetItems *value)
{
    if (!value || &value->SubSet() == &FItemsSubSet->SubSet())
        return;
    value->SubSet().CopyTo(FItemsSubSet->SubSet());
    Rebuild();
}

void TSubLookUp::SetSubSetType(TSubSetType value)
{
    if (value == FSubSetType)
        return;
    TIntSet &set = FItemsSubSet->SubSet();
    TCustomLookUp *source = LookUp();
    if (!source) {
        set.Clear();
    } else {
        // The set is translated through the source: with ids 10, 20, 30, the positions {0, 2}
        // become the ids {10, 30}. Values the source does not have are lost, and an id shared by
        // several entries turns into all their positions. FSubSetType must keep the old kind until
        // the loop is done.
        TIntSet converted;
        const int count = source->GetCount();
        for (int p = 0; p < count; ++p) {
            const TCustomLookUpItem *item = source->GetItem(p);
            if (!item)
                continue;
            if (FSubSetType == TSubSetType::ss_OrdSubset) {
                if (set.Contains(p))
                    converted.Include(item->GetId());
            } else if (set.Contains(item->GetId())) {
                converted.Include(p);
            }
        }
        converted.CopyTo(set);
    }
    FSubSetType = value;
    UpdateItems();
}

void TSubLookUp::IncludeId(qint32 value)
{
    FItemsSubSet->SubSet().Include(value);
    Rebuild();
}

void TSubLookUp::RemoveItemById(qint32 value)
{
    FItemsSubSet->SubSet().Exclude(value);
    Rebuild();
}

TCustomLookUpItem *TSubLookUp::GetItemFromLookUp(qint32 id) const
{
    // A handler replaces the search: when it leaves the item null, the source is not asked. The
    // undefined id goes to the source in either case.
    if (OnGetItemFromLookUp && id != UndefInt) {
        TCustomLookUpItem *item = nullptr;
        OnGetItemFromLookUp(const_cast<TSubLookUp *>(this), id, item);
        return item;
    }
    TCustomLookUp *source = LookUp();
    return source ? source->FindItemById(id) : nullptr;
}

TCustomLookUpItem *TSubLookUp::GetItem(int index) const
{
    return static_cast<TCustomLookUpItem *>(FShown.At(index));
}

TImageList *TSubLookUp::GetImages() const
{
    TCustomLookUp *source = LookUp();
    return source ? source->GetImages() : nullptr;
}

int TSubLookUp::GetPictureWidth() const
{
    if (PictureWidth() <= 0 && LookUp())
        return LookUp()->PictureWidth();
    return TCustomLookUp::GetPictureWidth();
}

int TSubLookUp::GetItemHeight() const
{
    if (ItemHeight() < 0 && LookUp())
        return LookUp()->ItemHeight();
    return TCustomLookUp::GetItemHeight();
}

void TSubLookUp::Rebuild()
{
    if (IsUpdating())
        return;
    UpdateItems();
    Changed();
}

void TSubLookUp::UpdateItems()
{
    FShown.DeleteAll();
    TIntSet &set = FItemsSubSet->SubSet();
    TCustomLookUp *source = LookUp();
    if (!source) {
        // Without a source the stored set is emptied too, so detaching loses the choice.
        set.Clear();
        return;
    }
    if (set.IsEmpty())
        return;
    // The source's first position of every id (of every id in the set, for a set of ids), so that
    // inserting does not search the source.
    QHash<qint32, int> positions;
    const int count = source->GetCount();
    const bool ofIds = FSubSetType != TSubSetType::ss_OrdSubset;
    // Walking from the end lets the first position win: for ids 5, 7, 5 the value for 5 is set to
    // 2 and then overwritten with 0.
    for (int p = count - 1; p >= 0; --p)
        if (const TCustomLookUpItem *item = source->GetItem(p); item && (!ofIds || set.Contains(item->GetId())))
            positions.insert(item->GetId(), p);
    // The hash is local, so the pointer must be cleared on each way out, the exception path
    // included; a later Compare would otherwise read a dead object.
    FShown.PositionCache = &positions;
    const auto insert = [&](TCustomLookUpItem *item) { FShown.Insert(item); };
    try {
        if (FSubSetType == TSubSetType::ss_OrdSubset) {
            for (qint32 p : IntSetValues(set)) {
                if (p < 0)
                    continue;
                if (p < count)
                    insert(source->GetItem(p));
                else
                    set.Exclude(p);
            }
        } else {
            if (set.HasUndefined()) {
                if (TCustomLookUpItem *item = source->FindItemById(UndefInt))
                    insert(item);
                else
                    set.Exclude(UndefInt);
            }
            for (qint32 v : IntSetValues(set)) {
                // The source's item of that id is the one at its first position, found above.
                TCustomLookUpItem *item = nullptr;
                if (const auto at = positions.constFind(v);
                    at != positions.cend() && (!OnGetItemFromLookUp || v == UndefInt))
                    item = source->GetItem(*at);
                if (!item)
                    item = GetItemFromLookUp(v);
                if (!item) {
                    set.Exclude(v);
                    continue;
                }
                // A handler may answer with an entry of another id. If it gives entry 9 for 5, 5
                // leaves the set here and 9 enters it in the loop at the end.
                if (item->GetId() != v)
                    set.Exclude(v);
                // The hash was filled just for ids in the set, so a substituted id needs its
                // position before Insert compares it; without one it would sort as -1, at the
                // front.
                if (!positions.contains(item->GetId()))
                    positions.insert(item->GetId(), source->IndexOfId(item->GetId()));
                insert(item);
            }
            for (qint32 i = 0; i < FShown.Count(); ++i)
                set.Include(static_cast<TCustomLookUpItem *>(FShown.At(i))->GetId());
        }
    } catch (...) {
        FShown.PositionCache = nullptr;
        throw;
    }
    FShown.PositionCache = nullptr;
}

void TSubLookUp::LookUpChanged(TCustomLookUp *) { Rebuild(); }

void TSubLookUp::LookUpFreed(TCustomLookUp *lookUp)
{
    if (lookUp == LookUp())
        SetLookUp(nullptr);
}

void TSubLookUp::LookUpItemRemoved(TCustomLookUp *lookUp, TCustomLookUpItem *item)
{
    if (lookUp != LookUp())
        return;
    if (!item) {
        FShown.DeleteAll();
        return;
    }
    // A handler can return one entry for several ids, so it is deleted until no reference is
    // found. The set stays as it is until the next refill.
    while (FShown.Delete(item) >= 0) {
    }
}
