/*
 * Tracks which data and result items need calculating again, and keeps the link between an item
 * and the catalogue item it was chosen from. The item holds a plain pointer and the target holds a
 * set of the items pointing at it; AttachCatLink and DetachCatLink change both sides together, so
 * whichever object goes first can clear the other's reference. Data items compare their own stamp
 * with one program-wide counter, while result items carry a flag. CalcIfDirty leads to CalcItem,
 * which marks the item clean, resets its results and looks up the catalogue item again.
 */
#include "lib/items/DatObject.h"

#include "lib/messages/Exceptions.h"
#include "lib/text/NumberedTexts.h"

ZRG_STREAM_CLASS_INHERITED(TDatOrResObject, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TDatObject, TDatOrResObject)
ZRG_STREAM_CLASS_INHERITED(TDatObjectWithCatItemsReferences, TDatObject)
ZRG_STREAM_CLASS_INHERITED(TResObject, TDatOrResObject)

namespace {

// While this is 0 no data item reads as dirty, because no stamp lies below it. The first raise to
// 1 makes items with stamp 0 dirty.
quint32 GCalculationStamp = 0;

constexpr qint64 TextElementVisible = 68551; // "Element sichtbar"

} // namespace

quint32 CalculationStamp() { return GCalculationStamp; }

void SetCalculationStamp(quint32 value) { GCalculationStamp = value; }

void RaiseCalculationStamp() { ++GCalculationStamp; }

// ------------------------------------------------------------------ TDatOrResObject

TDatOrResObject::TDatOrResObject() = default;

TDatOrResObject::~TDatOrResObject() { DetachCatLink(); }

void TDatOrResObject::AttachCatLink(TDatObjectWithCatItemsReferences *target)
{
    if (target == FCatLink)
        return;
    DetachCatLink();
    if (!target)
        return;
    // The set is created with the first link, so an item that nothing links to carries just a null
    // pointer.
    if (!target->FLinkedFrom)
        target->FLinkedFrom = std::make_unique<QSet<TDatOrResObject *>>();
    target->FLinkedFrom->insert(this);
    FCatLink = target;
}

void TDatOrResObject::DetachCatLink()
{
    if (!FCatLink)
        return;
    if (FCatLink->FLinkedFrom)
        FCatLink->FLinkedFrom->remove(this);
    FCatLink = nullptr;
}

void TDatOrResObject::SetCatItem(TDatObjectWithCatItemsReferences *item)
{
    // Passing null or an item that is no catalogue item also drops the link held so far.
    AttachCatLink(item && item->AsCatItem() ? item : nullptr);
}

TCatItem *TDatOrResObject::GetCatItem() const { return FCatLink ? FCatLink->AsCatItem() : nullptr; }

void TDatOrResObject::RelinkIfDirty()
{
    if (IsDirty())
        LinkCatalogueItem();
}

QString TDatOrResObject::GetCaptionedItemHint(qint32 kind) const
{
    return LoadNumberedText(TextElementVisible) + QStringLiteral(": ") + BuildItemHint(kind);
}

void TDatOrResObject::Clear()
{
    TLinesItem::Clear();
    SetDirty(true);
}

void TDatOrResObject::InitCalcData()
{
    TLinesItem::InitCalcData();
    FOptions = 0;
    SetDirty(true);
}

void TDatOrResObject::LoadWithLink(TStreamableObject *link, TObjectStream &stream)
{
    // An object of another type casts to null and clears the link. The link is set first, so it
    // already stands while the result form is read.
    SetCatItem(dynamic_cast<TDatObjectWithCatItemsReferences *>(link));
    LoadAsResult(stream);
}

void TDatOrResObject::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TLinesItem::ObjectNotification(object, operation);
    // Removal and freeing are treated alike. When DropLinksToThis sends the notice, FCatLink is
    // already null and this test fails.
    if (object && FCatLink && object == static_cast<TStreamableObject *>(FCatLink))
        DetachCatLink();
}

void TDatOrResObject::SetOption(int bit, bool value)
{
    if (bit < 0 || bit >= 64)
        return;
    // The 1 must be 64 bits wide before the shift: the recursion lock, bit 38, lies in the high
    // word.
    const quint64 mask = quint64(1) << bit;
    FOptions = value ? (FOptions | mask) : (FOptions & ~mask);
}

void TDatOrResObject::LockRecursion()
{
    if (IsRecursionLocked())
        throw Exception(QStringLiteral("Allready RecursiveCallLocked"));
    SetOption(KOptRecursionLock, true);
}

void TDatOrResObject::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TDatOrResObject &>(target);
    // The lock belongs to a running operation of this item, not to its data.
    t.FOptions = FOptions & ~(quint64(1) << KOptRecursionLock);
    // Skipped when copying onto the linked catalogue item, which would otherwise link to itself.
    // AttachCatLink also enters the target in the catalogue item's set, which copying the pointer
    // alone would not do.
    if (&t != static_cast<TDatOrResObject *>(FCatLink))
        t.AttachCatLink(FCatLink);
}

// ------------------------------------------------------------------ TRecursionGuard

TRecursionGuard::TRecursionGuard(TDatOrResObject &item)
{
    // FItem stays null here, so the destructor of a nested guard leaves the outer guard's lock in
    // place.
    if (item.IsRecursionLocked())
        return;
    item.LockRecursion();
    FItem = &item;
}

TRecursionGuard::~TRecursionGuard()
{
    if (FItem)
        FItem->UnlockRecursion();
}

// ------------------------------------------------------------------ TDatObject

TDatObject::TDatObject() = default;
TDatObject::~TDatObject() = default;

bool TDatObject::IsDirty() const { return FCalcStamp < GCalculationStamp; }

void TDatObject::SetDirty(bool value)
{
    // Cleaning takes the larger stamp, so an item marked by SetStampMark keeps 0xFFFFFFFE when
    // CalcItem runs. With item stamp 4 and program stamp 5, cleaning gives 5.
    if (value)
        FCalcStamp = 0;
    else
        FCalcStamp = qMax(GCalculationStamp, FCalcStamp);
}

void TDatObject::CalcItem()
{
    // Marked clean before the work, so a CalcIfDirty that comes back to this item from the steps
    // below does not start a second calculation.
    SetDirty(false);
    if (!GetOption(KOptKeepResults))
        ResetResults();
    UpdateLinks();
}

void TDatObject::UpdateLinks() { LinkCatalogueItem(); }

bool TDatObject::IsEmpty() const
{
    return TDatOrResObject::IsEmpty() && GetMoveScaleIdStr().isEmpty() && GetMoveScaleOptions() == 0;
}

void TDatObject::ClearOption27() { SetOption(KOptMark27, false); }

void TDatObject::CalcIfDirty()
{
    if (IsDirty())
        CalcItem();
}

void TDatObject::SetStampMark(bool value) { FCalcStamp = value ? KStampMark : 0; }

void TDatObject::CopyFieldsTo(TStreamableObject &target)
{
    TDatOrResObject::CopyFieldsTo(target);
    static_cast<TDatObject &>(target).FCalcStamp = 0;
}

// ------------------------------------------------------------------ TDatObjectWithCatItemsReferences

TDatObjectWithCatItemsReferences::TDatObjectWithCatItemsReferences() = default;

TDatObjectWithCatItemsReferences::~TDatObjectWithCatItemsReferences() { DropLinksToThis(); }

bool TDatObjectWithCatItemsReferences::IsLinkedFrom(const TDatOrResObject *item) const
{
    return FLinkedFrom && FLinkedFrom->contains(const_cast<TDatOrResObject *>(item));
}

void TDatObjectWithCatItemsReferences::DropLinksToThis()
{
    if (!FLinkedFrom)
        return;
    // Taken out first: the notified items detach from an empty set.
    const QSet<TDatOrResObject *> linked = std::move(*FLinkedFrom);
    FLinkedFrom.reset();
    for (TDatOrResObject *item : linked) {
        // Cleared directly because the set is already gone; the item's own destructor then finds
        // no link to detach.
        item->FCatLink = nullptr;
        item->ObjectNotification(this, 1);
    }
}

// ------------------------------------------------------------------ TResObject

TResObject::TResObject() = default;
TResObject::~TResObject() = default;

void TResObject::Load(TObjectStream &stream)
{
    TDatOrResObject::Load(stream);
    FDirty = 1;
}

void TResObject::Load16(TObjectStream &stream)
{
    TDatOrResObject::Load16(stream);
    FDirty = 1;
}

void TResObject::LoadAsResult(TObjectStream &stream)
{
    TDatOrResObject::LoadAsResult(stream);
    FDirty = 1;
}

void TResObject::CopyFieldsTo(TStreamableObject &target)
{
    TDatOrResObject::CopyFieldsTo(target);
    static_cast<TResObject &>(target).FDirty = 1;
}
