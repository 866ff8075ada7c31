/*
 * Builds trees in which an item owns its children through FChildren and is pointed back to through
 * their FParent, and adds a link node that passes questions on to another object. SetParent
 * changes both sides together; code that frees or copies children handles FParent by hand, because
 * a child's destructor takes itself out of its parent's collection. The link's delegating getters
 * ask Target() and fall back to a fixed or base answer without one. FLinkedObject is the object in
 * use, while FReadObject keeps alive one that came from a stream, so the two may differ.
 */
#include "lib/items/TreeItems.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

ZRG_STREAM_CLASS_INHERITED(TCustomTreeItem, TLinesItem)
ZRG_STREAM_CLASS(TTreeItemObjectLink, TCustomTreeItem, 155)

namespace {
constexpr qint64 KLinkWithoutObject = 62569;
}

// ------------------------------------------------------------------ tree item

TCustomTreeItem::TCustomTreeItem(qint32 captionId, qint32 hintId)
    : FChildren(std::make_unique<TObjectCollection>())
    , FCaptionId(captionId)
    , FHintId(hintId)
{
    // An inherited member can't stand in the initializer list, so it is set here, after the base
    // constructor has run.
    FItemNumber = -1;
}

TCustomTreeItem::~TCustomTreeItem()
{
    // Leaving the parent first keeps its collection from holding a pointer to a destroyed item.
    if (FParent) {
        FParent->FChildren->Delete(this);
        FParent = nullptr;
    }
    // A child whose FParent still pointed here would call Delete on this collection from its own
    // destructor while the collection is being freed. Children that name another parent are left
    // as they are.
    FChildren->ForEach([this](TStreamableObject *child) {
        auto *item = dynamic_cast<TCustomTreeItem *>(child);
        if (item && item->FParent == this)
            item->FParent = nullptr;
    });
    FChildren.reset();
}

void TCustomTreeItem::SetParent(TCustomTreeItem *newParent)
{
    if (newParent == FParent)
        return;
    // Walks from the new parent up to its root. With A above B above C, A.SetParent(C) visits C, B
    // and then A itself, so the move is refused before anything has changed.
    for (TCustomTreeItem *above = newParent; above; above = above->FParent)
        if (above == this)
            return; // the item would own itself
    if (FParent)
        FParent->FChildren->Delete(this);
    FParent = newParent;
    // The item may already be in the collection, since Children() lets callers insert directly; a
    // second entry would make the parent own it twice.
    if (FParent && FParent->FChildren->IndexOf(this) < 0)
        FParent->FChildren->Insert(this);
}

qint32 TCustomTreeItem::ChildCount() const { return FChildren->Count(); }

QString TCustomTreeItem::GetCaption() const { return FCaptionId < 0 ? QString() : LoadNumberedText(FCaptionId); }

// Without a hint number the virtual GetCaption answers, so a class that overrides only the caption
// gets a matching hint. Number 0 counts as a real text.
QString TCustomTreeItem::GetHint() const { return FHintId < 0 ? GetCaption() : LoadNumberedText(FHintId); }

// Climbs parent by parent until an override answers or a root ends the climb with an empty string.
QString TCustomTreeItem::GetSymbol() const { return FParent ? FParent->GetSymbol() : QString(); }

void TCustomTreeItem::Clear()
{
    TLinesItem::Clear();
    FChildren->ForEach([](TStreamableObject *child) {
        if (auto *item = dynamic_cast<TLinesItem *>(child))
            item->Clear();
    });
    // Runs after the children's own Clear, which still sees the parent, and before FreeAll, so
    // that their destructors don't reach back into this collection while it is being emptied.
    FChildren->ForEach([this](TStreamableObject *child) {
        auto *item = dynamic_cast<TCustomTreeItem *>(child);
        if (item && item->FParent == this)
            item->FParent = nullptr;
    });
    FChildren->FreeAll();
}

// skipSelf applies to this item alone; children are passed false. Starting at level 0 with
// skipSelf set, the direct children still get level 1, not 0.
void TCustomTreeItem::ForEachNode(qint32 level, qint32 extra, bool skipSelf, TNodeCallback callback, void *data)
{
    TLinesItem::ForEachNode(level, extra, skipSelf, callback, data);
    FChildren->ForEach([&](TStreamableObject *child) {
        if (auto *item = dynamic_cast<TLinesItem *>(child))
            item->ForEachNode(level + 1, extra, false, callback, data);
    });
}

void TCustomTreeItem::PropagateHook()
{
    // The linked item gets the hook before the children. An item linked to itself is passed over,
    // since calling it would recurse without end.
    TLinesItem *linked = LinkedItem();
    if (linked && linked != this)
        linked->PropagateHook();
    FChildren->PropagateHook();
}

void TCustomTreeItem::AddObjectLink(TLinesItem *target)
{
    auto *parent = dynamic_cast<TCustomTreeItem *>(target);
    if (!parent)
        return;
    // The link is created without an owner and belongs to the parent once SetParent has inserted
    // it, which is why the target is checked first.
    auto *link = new TTreeItemObjectLink(GetLinkedObject());
    link->SetParent(parent);
    // The new link becomes the target for the next level, so each call hangs its links under the
    // one made just above. Children without a linked item add nothing.
    FChildren->ForEach([link](TStreamableObject *child) {
        auto *item = dynamic_cast<TLinesItem *>(child);
        if (TLinesItem *linked = item ? item->LinkedItem() : nullptr)
            linked->AddObjectLink(link);
    });
}

// For A with children B and C, and D below B, the list becomes A, B, D, C if the children are
// visited in that order. A child that is no tree item is left out.
void TCustomTreeItem::CollectTree(QList<TCustomTreeItem *> &list)
{
    list.append(this);
    FChildren->ForEach([&list](TStreamableObject *child) {
        if (auto *item = dynamic_cast<TCustomTreeItem *>(child))
            item->CollectTree(list);
    });
}

void TCustomTreeItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a TCustomTreeItem. Its FParent is not touched, so
    // placing the copy in a tree is up to the caller.
    auto &copy = static_cast<TCustomTreeItem &>(target);
    copy.FCaptionId = FCaptionId;
    copy.FHintId = FHintId;
    copy.FItemNumber = FItemNumber;
    copy.FChildren->FreeAll();
    FChildren->ForEach([&copy](TStreamableObject *child) {
        TStreamableObject *made = child ? child->MakeCopy() : nullptr;
        // FParent is set directly because the Insert below adds the child; going through SetParent
        // would insert it as well. Copies that are no tree items are inserted without a back
        // pointer.
        if (auto *item = dynamic_cast<TCustomTreeItem *>(made))
            item->FParent = &copy;
        copy.FChildren->Insert(made);
    });
}

// ------------------------------------------------------------------ object link

TTreeItemObjectLink::TTreeItemObjectLink(TStreamableObject *linked)
    : FLinkedObject(linked)
{
}

TTreeItemObjectLink::~TTreeItemObjectLink()
{
    // Cleared before the owned object is freed, so that a question reaching the link meanwhile
    // finds no target instead of an object being destroyed.
    FLinkedObject = nullptr;
    FReadObject.reset();
}

void TTreeItemObjectLink::TakeReadObject(TStreamableObject *object)
{
    std::unique_ptr<TStreamableObject> read(object);
    // The link points at the new object before the assignment below frees the one read earlier, so
    // a notification about the old object no longer matches FLinkedObject. Null leaves the link
    // empty.
    FLinkedObject = read.get();
    FReadObject = std::move(read);
}

void TTreeItemObjectLink::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    if (object && object == FLinkedObject)
        FLinkedObject = nullptr;
    TCustomTreeItem::ObjectNotification(object, operation);
}

// Returns null for a linked object that is no item, although such an object can still be stored.
// Excluding the link itself matters because the getters below would otherwise call themselves
// forever.
TLinesItem *TTreeItemObjectLink::Target() const
{
    auto *item = dynamic_cast<TLinesItem *>(FLinkedObject);
    return item == this ? nullptr : item;
}

// The navigation getters describe the target's place in its tree, not the link's. The link's own
// position is found through Parent() and Children().
TLinesItem *TTreeItemObjectLink::GetTreeParent() const { return Target() ? Target()->GetTreeParent() : nullptr; }
TLinesItem *TTreeItemObjectLink::GetPrevSameLevel() const { return Target() ? Target()->GetPrevSameLevel() : nullptr; }
TLinesItem *TTreeItemObjectLink::GetPrevSameGroupLevel() const
{
    return Target() ? Target()->GetPrevSameGroupLevel() : nullptr;
}
TLinesItem *TTreeItemObjectLink::GetNextSameLevel() const { return Target() ? Target()->GetNextSameLevel() : nullptr; }
TLinesItem *TTreeItemObjectLink::GetNextSameGroupLevel() const
{
    return Target() ? Target()->GetNextSameGroupLevel() : nullptr;
}
TLinesItem *TTreeItemObjectLink::GetPrevItem() const { return Target() ? Target()->GetPrevItem() : nullptr; }
TLinesItem *TTreeItemObjectLink::GetNextItem() const { return Target() ? Target()->GetNextItem() : nullptr; }
// The fallback names TLinesItem directly, passing over TCustomTreeItem; the same holds for the
// other getters below that fall back to a base answer.
TLinesItem *TTreeItemObjectLink::GetTreeRoot() { return Target() ? Target()->GetTreeRoot() : TLinesItem::GetTreeRoot(); }
TLinesItem *TTreeItemObjectLink::GetMainItem() { return Target() ? Target()->GetMainItem() : TLinesItem::GetMainItem(); }
bool TTreeItemObjectLink::GetNeedOrder() const { return Target() ? Target()->GetNeedOrder() : false; }
bool TTreeItemObjectLink::GetRemoved() const { return Target() ? Target()->GetRemoved() : false; }
bool TTreeItemObjectLink::GetShowInKelvo() const { return Target() ? Target()->GetShowInKelvo() : true; }
bool TTreeItemObjectLink::GetRecommended() const { return Target() ? Target()->GetRecommended() : false; }
// True without a target, so an empty link still shows, and GetLineCount gives it one line.
bool TTreeItemObjectLink::GetVisible() const { return Target() ? Target()->GetVisible() : true; }
bool TTreeItemObjectLink::GetDisabled() const { return Target() ? Target()->GetDisabled() : false; }
bool TTreeItemObjectLink::GetPredefinied() const { return Target() ? Target()->GetPredefinied() : false; }
qint32 TTreeItemObjectLink::GetLineCount() const { return Target() ? Target()->GetLineCount() : 1; }
quint16 TTreeItemObjectLink::GetStructureLevel() const { return Target() ? Target()->GetStructureLevel() : 0; }
quint16 TTreeItemObjectLink::GetTreeLevel() const { return Target() ? Target()->GetTreeLevel() : 0; }
TItemTreeNode *TTreeItemObjectLink::GetTreeNode() const { return Target() ? Target()->GetTreeNode() : nullptr; }
void TTreeItemObjectLink::SetTreeNode(TItemTreeNode *node)
{
    // The node is kept by the target, where GetTreeNode reads it back; without a target it is
    // dropped.
    if (TLinesItem *target = Target())
        target->SetTreeNode(node);
}
QPixmap *TTreeItemObjectLink::GetDisplayGlyph() const { return Target() ? Target()->GetDisplayGlyph() : nullptr; }
TLinesItem *TTreeItemObjectLink::GetPictureItem() const { return Target() ? Target()->GetPictureItem() : nullptr; }
TCustomQXDBRecord *TTreeItemObjectLink::GetLineRecord() const
{
    return Target() ? Target()->GetLineRecord() : nullptr;
}
TCustomQXDBRecord *TTreeItemObjectLink::GetTreeRecord() const
{
    return Target() ? Target()->GetTreeRecord() : nullptr;
}
bool TTreeItemObjectLink::GetLinkFlag() const { return Target() ? Target()->GetLinkFlag() : false; }
// Unlike a plain tree item, an empty link does not take over its parent's symbol.
QString TTreeItemObjectLink::GetSymbol() const { return Target() ? Target()->GetSymbol() : QString(); }
quint32 TTreeItemObjectLink::GetSymbolHash() const
{
    return Target() ? Target()->GetSymbolHash() : TLinesItem::GetSymbolHash();
}
QString TTreeItemObjectLink::GetDisplaySymbol() const { return Target() ? Target()->GetDisplaySymbol() : QString(); }
TStreamableObject *TTreeItemObjectLink::GetLineObject() const
{
    return Target() ? Target()->GetLineObject() : TLinesItem::GetLineObject();
}
// Gives the item that the target is linked to, not the target itself.
TLinesItem *TTreeItemObjectLink::GetLinkedItem() const { return Target() ? Target()->GetLinkedItem() : nullptr; }
qint32 TTreeItemObjectLink::GetRefNumber() const
{
    return Target() ? Target()->GetRefNumber() : TLinesItem::GetRefNumber();
}
qint32 TTreeItemObjectLink::GetIdent() const { return Target() ? Target()->GetIdent() : TLinesItem::GetIdent(); }
qint32 TTreeItemObjectLink::GetErrorLevel() const
{
    return Target() ? Target()->GetErrorLevel() : TLinesItem::GetErrorLevel();
}
QString TTreeItemObjectLink::GetCaption() const { return Target() ? Target()->GetCaption() : QString(); }
QString TTreeItemObjectLink::GetHint() const { return Target() ? Target()->GetHint() : GetCaption(); }
QString TTreeItemObjectLink::GetPlainCaption() const
{
    return Target() ? Target()->GetPlainCaption() : TLinesItem::GetPlainCaption();
}
QString TTreeItemObjectLink::GetPlainHintLine() const
{
    return Target() ? Target()->GetPlainHintLine() : TLinesItem::GetPlainHintLine();
}

TStreamableObject *TTreeItemObjectLink::StoredObject() const
{
    // Tests the raw pointer rather than Target(), so objects that are no items can be stored too.
    // The store methods call this after their base part, so that part has already run when the
    // error is raised.
    if (!FLinkedObject || FLinkedObject == this)
        throw EObjectStream(LoadNumberedText(KLinkWithoutObject));
    return FLinkedObject;
}

void TTreeItemObjectLink::Load(TObjectStream &stream)
{
    TCustomTreeItem::Load(stream);
    // The base part comes first, in the same order as in Store. If reading raises, TakeReadObject
    // is not reached and the previous link stays.
    TakeReadObject(stream.ReadObject());
}

void TTreeItemObjectLink::Store(TObjectStream &stream)
{
    TCustomTreeItem::Store(stream);
    stream.WriteObject(StoredObject());
}

void TTreeItemObjectLink::Load16(TObjectStream &stream)
{
    TCustomTreeItem::Load16(stream);
    TakeReadObject(stream.ReadObject16());
}

void TTreeItemObjectLink::Store16(TObjectStream &stream)
{
    TCustomTreeItem::Store16(stream);
    stream.WriteObject16(StoredObject());
}

void TTreeItemObjectLink::LoadAsResult(TObjectStream &stream)
{
    TCustomTreeItem::LoadAsResult(stream);
    TakeReadObject(stream.ReadObjectAsResult());
}

void TTreeItemObjectLink::StoreAsResult(TObjectStream &stream)
{
    TCustomTreeItem::StoreAsResult(stream);
    stream.WriteObjectAsResult(StoredObject());
}

// If a link read X and was later pointed at Y, the copy links the same Y without owning it and
// gets no copy of X. Only while X is still the linked object is it duplicated.
void TTreeItemObjectLink::CopyFieldsTo(TStreamableObject &target)
{
    TCustomTreeItem::CopyFieldsTo(target);
    auto &copy = static_cast<TTreeItemObjectLink &>(target);
    // An object the link owns is copied with it, so that the copy never outlives it.
    if (FReadObject && FLinkedObject == FReadObject.get())
        copy.TakeReadObject(FReadObject->MakeCopy());
    else
        copy.FLinkedObject = FLinkedObject;
}
