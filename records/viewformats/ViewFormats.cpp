/*
 * Keeps a tree of view-format nodes with device sets, and stores and loads the nodes' data through
 * a second, temporary tree of links. AddObjectLinks walks the nodes and builds the links; the hash
 * of a link's path of node keys identifies its data in the stream and finds the node again on
 * load. Nodes and links know each other: a link enters itself in its node's FLinksToThis, and
 * whichever goes first clears the other's reference. Device sets are changed through
 * MergeVisibilitySet, which settles conflicts between the All, No and device bits.
 */
#include "records/viewformats/ViewFormats.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextChecksums.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/VisibilityFormatModule.h"

#include <QSet>
#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TCustomItemViewFormat, TCustomTreeItem)
ZRG_STREAM_CLASS_INHERITED(TCustomLabelViewFormat, TCustomItemViewFormat)
ZRG_STREAM_CLASS_INHERITED(TLabelViewFormat, TCustomLabelViewFormat)
ZRG_STREAM_CLASS(TCustomItemViewVisibilityFormat, TCustomItemViewFormat, 160)
ZRG_STREAM_CLASS_INHERITED(TCustomLookUpItemViewVisibilityFormat, TCustomItemViewVisibilityFormat)
ZRG_STREAM_CLASS_INHERITED(TCustomObjectViewVisibilityFormat, TCustomItemViewVisibilityFormat)
ZRG_STREAM_CLASS(TCustomObjectValueViewFormat, TCustomItemViewFormat, 161)
ZRG_STREAM_CLASS_INHERITED(TViewFormatObjectLink, TTreeItemObjectLink)

namespace {

// A stored link takes at least its end position, its registration code and its hash.
constexpr qint64 KMinStoredLinkBytes = 12;
// The bits that MergeVisibilitySet settles by its rules; bits outside this mask pass through it
// unchanged.
constexpr quint16 KDeviceBits = quint16(IvBit(iv_No)) | KAllDevicesSet;

// A link answers the node it stands for, so callers treat linked and direct children alike. Null
// means that the child is neither, or that the link has lost its node.
TCustomItemViewFormat *FormatOf(TStreamableObject *child)
{
    if (auto *link = dynamic_cast<TViewFormatObjectLink *>(child))
        return link->GetFormat();
    return dynamic_cast<TCustomItemViewFormat *>(child);
}

// Builds the link tree of Node under a root link without node and answers the links below the
// root in pre-order. The caller frees the root (and with it every link).
QList<TViewFormatObjectLink *> BuildLinks(TCustomItemViewFormat &node, TViewFormatObjectLink &root,
                                          bool checkVisible, bool useFormatControl)
{
    node.AddObjectLinks(&root, checkVisible, useFormatControl);
    QList<TCustomTreeItem *> tree;
    root.CollectTree(tree);
    QList<TViewFormatObjectLink *> links;
    // Index 0 is the root link, which stands for no node and is not stored.
    for (qsizetype i = 1; i < tree.size(); ++i)
        if (auto *link = dynamic_cast<TViewFormatObjectLink *>(tree[i]))
            links.append(link);
    return links;
}

QString ComponentText(QObject *object, bool hint)
{
    if (auto *field = qobject_cast<TCustomQXField *>(object))
        return hint ? field->GetHint() : field->GetCaption();
    if (auto *record = qobject_cast<TCustomQXDBRecord *>(object))
        return hint ? record->Hint() : record->Caption();
    // Widgets are read through Qt properties, so no widget class has to be known here. A missing
    // "text" property gives an invalid QVariant, and the window title takes its place.
    if (object && object->isWidgetType()) {
        if (hint)
            return object->property("toolTip").toString();
        const QVariant text = object->property("text");
        return text.isValid() ? text.toString() : object->property("windowTitle").toString();
    }
    return {};
}

// The label or visibility record of the view-format module, its caption field showing the node.
TCustomQXDBRecord *ShowInRecord(const TCustomItemViewFormat &node, bool label)
{
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    TQXField *field = label ? module.L_Label : module.PF_IVCaption;
    // The module's field is overwritten at each call, so the answered record describes the node
    // asked last, not one copy per node.
    field->SetCaption(node.GetPlainCaption());
    field->SetHint(node.GetPlainHintLine());
    return label ? module.R_Label : module.R_ItemVisility;
}

} // namespace

bool IsDeviceVisible(quint16 set, int device)
{
    set &= 0xFF;
    // No outranks the other bits, and iv_No asked as a device is not visible on any set. After
    // that All admits the remaining devices, and else the device's own bit decides.
    if (set & IvBit(iv_No))
        return false;
    if (device == iv_No)
        return false;
    if (set & IvBit(iv_All))
        return true;
    if (device >= 0 && device < 8 && (set & IvBit(device)))
        return true;
    // Asked about iv_All, a partly filled set is enough: one bit of KAllDevicesSet makes the
    // answer true.
    return device == iv_All && (set & KAllDevicesSet) != 0;
}

// Compares the new set with the old one, because the bit just added decides a conflict between No
// and the devices. Old Screen, new Screen and No: No was added, so only No is stored. Old No, new
// No and Screen: Screen was added, so only Screen is stored.
quint16 MergeVisibilitySet(quint16 oldSet, quint16 newSet)
{
    if (newSet == oldSet)
        return oldSet;
    const quint16 kept = newSet & ~KDeviceBits;
    quint16 next = newSet & KDeviceBits;
    const quint16 old = oldSet & KDeviceBits;
    // When the new set holds both All and No, All wins, even if No is the bit just added. A caller
    // that wants No has to pass it without All.
    if ((next & IvBit(iv_All)) && (next & IvBit(iv_No)))
        next &= ~IvBit(iv_No);
    const quint16 added = next & ~old;
    if (added == IvBit(iv_All))
        next &= ~IvBit(iv_No);
    else if (added == IvBit(iv_No))
        next &= ~KAllDevicesSet;
    // The tests below read next while the changes go to stored, so an earlier step cannot hide a
    // bit from a later one. For All alone, the first test clears All because the four devices are
    // missing, yet the third still sees it in next and fills in KAllDevicesSet.
    quint16 stored = next;
    if ((next & KFourDevicesSet) != KFourDevicesSet)
        stored &= ~IvBit(iv_All);
    if (next & KAllDevicesSet)
        stored &= ~IvBit(iv_No);
    if (next & IvBit(iv_All))
        stored |= KAllDevicesSet;
    else if (next & IvBit(iv_No))
        stored &= ~KAllDevicesSet;
    return stored | kept;
}

// ------------------------------------------------------------------ TCustomItemViewFormat

TCustomItemViewFormat::TCustomItemViewFormat(QObject *owner, qint32 number, qint32 captionId, qint32 hintId)
    : TCustomTreeItem(captionId, hintId)
    , FOwnerComponent(owner)
{
    FItemNumber = number;
}

// The qualified call in the first loop goes round TViewFormatObjectLink::SetLinkedObject, which
// would remove the link from FLinksToThis while the loop is running over that list.
TCustomItemViewFormat::~TCustomItemViewFormat()
{
    // Links elsewhere that stand for this node forget it.
    for (TViewFormatObjectLink *link : std::as_const(FLinksToThis))
        link->TTreeItemObjectLink::SetLinkedObject(nullptr);
    FLinksToThis.clear();
    // Children owned by other components only leave the tree.
    for (qint32 i = Children().Count() - 1; i >= 0; --i) {
        // Walking from the end keeps the remaining indexes right when a child leaves the list.
        auto *child = dynamic_cast<TCustomTreeItem *>(Children().At(i));
        if (child && !FOwnedLinks.contains(child))
            child->SetParent(nullptr);
    }
    // Clearing this list deletes nothing: the owned links are still children at this point.
    FOwnedLinks.clear();
}

TCustomItemViewFormat *TCustomItemViewFormat::GetParentFormat() const
{
    return dynamic_cast<TCustomItemViewFormat *>(Parent());
}

TCustomItemViewFormat *TCustomItemViewFormat::ChildFormat(qint32 index) const
{
    // Null answers an index out of range as well as a child without a format, so callers test the
    // result.
    if (index < 0 || index >= Children().Count())
        return nullptr;
    return FormatOf(Children().At(index));
}

TViewFormatObjectLink *TCustomItemViewFormat::AddLink(TCustomItemViewFormat *node)
{
    return InsertLinkAt(Children().Count(), node);
}

TViewFormatObjectLink *TCustomItemViewFormat::InsertLinkAt(qint32 index, TCustomItemViewFormat *node)
{
    auto *link = new TViewFormatObjectLink(node);
    link->SetParent(this);
    // The link already counts among the children here, hence the limit of Count() - 1. With two
    // children before, AddLink passes 2, the count is now 3 and the link stays at index 2; an
    // index of -5 becomes 0.
    const qint32 at = std::clamp(index, 0, Children().Count() - 1);
    Children().Move(Children().IndexOf(link), at);
    // This entry marks the link as the node's own: RemoveLinksIf deletes only links listed here,
    // and the destructor detaches the children that are not.
    FOwnedLinks.append(link);
    return link;
}

void TCustomItemViewFormat::RemoveLinksIf(const std::function<bool(TCustomItemViewFormat *)> &test)
{
    for (qint32 i = Children().Count() - 1; i >= 0; --i) {
        auto *link = dynamic_cast<TViewFormatObjectLink *>(Children().At(i));
        // The test is called with null for an owned link whose node has gone, so it must accept
        // null.
        if (!link || !FOwnedLinks.contains(link) || !test(link->GetFormat()))
            continue;
        // The link leaves both lists before it is deleted, so neither keeps a pointer to freed
        // memory.
        FOwnedLinks.removeOne(link);
        link->SetParent(nullptr);
        delete link;
    }
}

void TCustomItemViewFormat::SetVisibilityInFormatControl(TVisibilityInFormatControl value)
{
    FVisibilityInFormatControl = MergeVisibilitySet(FVisibilityInFormatControl, value);
}

TDisplayDevice TCustomItemViewFormat::GetDisplayDevice() const
{
    // iv_No means that the node sets no device itself: the nearest ancestor with one decides. The
    // climb ends at a parent that is not a format, and then the screen is assumed.
    for (const TCustomItemViewFormat *node = this; node; node = node->GetParentFormat())
        if (node->FDisplayDevice != iv_No)
            return node->FDisplayDevice;
    return iv_Screen;
}

void TCustomItemViewFormat::SetDisplayDevice(TDisplayDevice device)
{
    if (FDisplayDevice == device)
        return;
    // The device is set before the children are visited. ChildFormat follows links, so a link that
    // leads back to this node meets the equal device above and the walk ends.
    FDisplayDevice = device;
    for (qint32 i = 0; i < Children().Count(); ++i)
        if (TCustomItemViewFormat *child = ChildFormat(i))
            child->SetDisplayDevice(device);
}

// A plain node has no device set for this question, so the device is ignored; visibility nodes
// override this with their FVisibility.
bool TCustomItemViewFormat::IsVisibleOn(int) const
{
    return GetVisible();
}

bool TCustomItemViewFormat::IsShownOn(int device) const
{
    // FVisibilityInFormatControl governs whether the node appears in the format control; it is
    // separate from the FVisibility that IsVisibleOn of a visibility node tests.
    return GetVisible() && IsDeviceVisible(FVisibilityInFormatControl, device);
}

// Owner Width inside Form1 with number 3 gives "Form1.Width3"; without an owner only the number
// remains. The text goes into the stored hash, so renaming a component or changing a number cuts
// the node off from data stored earlier.
QString TCustomItemViewFormat::GetKeyText() const
{
    QString key;
    if (QObject *owner = OwnerComponent()) {
        if (QObject *above = owner->parent())
            key = above->objectName() + QLatin1Char('.');
        key += owner->objectName();
    }
    return key + IntToText(Number(), 0);
}

void TCustomItemViewFormat::AddObjectLinks(TViewFormatObjectLink *parentLink, bool checkVisible,
                                           bool useFormatControl)
{
    // A node reached again through links below itself is left out: the walk ends.
    static QSet<const TCustomItemViewFormat *> walking;
    if (walking.contains(this))
        return;
    walking.insert(this);
    // The guard takes the node out of the set on each way out, exceptions included; a node left in
    // would be missing from later walks.
    struct TLeave {
        const TCustomItemViewFormat *Node;
        ~TLeave() { walking.remove(Node); }
    } leave{this};
    const int device = GetDisplayDevice();
    if (useFormatControl && !IsShownOn(device))
        return;
    if (checkVisible && !IsVisibleOn(device))
        return;
    // With iv_DontAddSelf the children hang directly below the parent link, and their paths lack
    // this node's key. As this depends on useFormatControl, a format must be loaded with the same
    // flag it was stored with, or the hashes differ.
    TViewFormatObjectLink *current = parentLink;
    if (!useFormatControl || !HasFormatControl(iv_DontAddSelf)) {
        current = new TViewFormatObjectLink(this);
        current->SetParent(parentLink);
    }
    if (useFormatControl && HasFormatControl(iv_DontAddChildren))
        return;
    // Plain tree items pass the walk on to their own children.
    std::function<void(TCustomTreeItem &)> visit = [&](TCustomTreeItem &item) {
        for (qint32 i = 0; i < item.Children().Count(); ++i) {
            TStreamableObject *child = item.Children().At(i);
            // FormatOf follows links, so a linked node adds its subtree here as a direct child
            // would. A link that has lost its node is passed over.
            if (TCustomItemViewFormat *node = FormatOf(child))
                node->AddObjectLinks(current, checkVisible, useFormatControl);
            else if (auto *plain = dynamic_cast<TCustomTreeItem *>(child);
                     plain && !dynamic_cast<TViewFormatObjectLink *>(child))
                visit(*plain);
        }
    };
    visit(*this);
}

void TCustomItemViewFormat::StoreViewFormat(TObjectStream &stream, int, bool checkVisible, bool useFormatControl)
{
    TViewFormatObjectLink root;
    const QList<TViewFormatObjectLink *> links = BuildLinks(*this, root, checkVisible, useFormatControl);
    // The collection only borrows the links, which belong to the tree below root. It is emptied
    // with DeleteAll on both ways out, so that root alone frees them.
    TObjectCollection list(qint32(links.size()));
    for (TViewFormatObjectLink *link : links)
        list.Insert(link);
    try {
        list.StoreWithEndOffsets(stream);
    } catch (...) {
        list.DeleteAll();
        throw;
    }
    list.DeleteAll();
}

void TCustomItemViewFormat::LoadViewFormat(TObjectStream &stream, int, bool checkVisible, bool useFormatControl)
{
    TViewFormatObjectLink root;
    QList<TViewFormatObjectLink *> links = BuildLinks(*this, root, checkVisible, useFormatControl);
    // Sorting by hash allows the binary search below; the stable sort keeps links of equal hash in
    // tree order, which settles which of them is the last.
    std::stable_sort(links.begin(), links.end(), [](TViewFormatObjectLink *a, TViewFormatObjectLink *b) {
        return a->GetSymbolHash() < b->GetSymbolHash();
    });
    // Duplicate keys: reported; the last link of a hash receives the data.
    for (;;) {
        // Each round reports one group of equal hashes and drops its first link. Hashes 5, 5, 5, 9
        // give two messages and leave 5, 9, so the search below meets each hash once.
        qsizetype first = -1;
        for (qsizetype i = 0; i + 1 < links.size(); ++i)
            if (links[i]->GetSymbolHash() == links[i + 1]->GetSymbolHash()) {
                first = i;
                break;
            }
        if (first < 0)
            break;
        qsizetype last = first + 1;
        while (last + 1 < links.size() && links[last + 1]->GetSymbolHash() == links[first]->GetSymbolHash())
            ++last;
        ErrorBoxTextFmt(QStringLiteral("Format %S has duplicate item\r\n%S %D\r\n%S %D"),
                        {GetCaption(), links[first]->GetPath(), qint64(links[first]->GetSymbolHash()),
                         links[last]->GetPath(), qint64(links[last]->GetSymbolHash())});
        links.removeAt(first);
    }

    const qint32 count = stream.ReadInteger();
    stream.ReadInteger(); // capacity
    stream.ReadInteger(); // delta
    const qint64 left = stream.BytesLeft();
    // With 120 bytes left at most 10 links fit (120 / 12), so a count of 11 is refused before the
    // loop starts. A negative BytesLeft switches the upper limit off, but a negative count is
    // still refused.
    if (count < 0 || (left >= 0 && count > left / KMinStoredLinkBytes))
        throw EObjectStream(osTruncated, {});
    const qint64 size = stream.GetSize();
    const quint32 linkCode = TViewFormatObjectLink::StaticClass().Code;
    for (qint32 n = 0; n < count; ++n) {
        const qint64 start = stream.GetPosition();
        const qint64 end = qint64(stream.ReadInteger());
        const quint32 code = stream.ReadCardinal();
        // Load reads the hash itself, so the stream has to return to this position before Load is
        // called.
        const qint64 afterCode = stream.GetPosition();
        const quint32 hash = stream.ReadCardinal();
        auto it = std::lower_bound(links.begin(), links.end(), hash,
                                   [](TViewFormatObjectLink *link, quint32 h) { return link->GetSymbolHash() < h; });
        // An unknown hash or another class code is no error: the stored link is skipped by its end
        // position, and nodes without stored data keep their settings.
        const bool matches = it != links.end() && (*it)->GetSymbolHash() == hash && code == linkCode;
        // A writer that compressed could not go back for the end position and left the link's
        // start there: such a link is read in place, and one that matches nothing cannot be skipped.
        if (end == start && matches) {
            stream.SetPosition(afterCode);
            (*it)->Load(stream);
            continue;
        }
        // Every other link ends beyond its own header and within the stream: the walk always advances.
        if (end < start + KMinStoredLinkBytes || (size >= 0 && end > size))
            throw EObjectStream(osBadPosition, {end});
        if (matches) {
            stream.SetPosition(afterCode);
            try {
                (*it)->Load(stream);
            } catch (...) {
                // The stream is moved to the end of the failed link before the exception goes on,
                // so a handler finds it at a link boundary.
                stream.SetPosition(end);
                throw;
            }
        }
        // The stored end counts, not the place where Load stopped: a node that reads less or more
        // than was written does not shift the next link.
        stream.SetPosition(end);
    }
}

TCustomQXDBRecord *TCustomItemViewFormat::GetTreeRecord() const
{
    TCustomQXDBRecord *record = nullptr;
    // Without a handler, or when the handler sets nothing, the answer is null; the label and
    // visibility classes then fall back to a record of the module.
    if (OnGetTreeRecord)
        OnGetTreeRecord(const_cast<TCustomItemViewFormat *>(this), record);
    return record;
}

void TCustomItemViewFormat::ForEachNode(qint32 level, qint32 extra, bool skipSelf, TNodeCallback callback,
                                        void *data)
{
    if (!IsShownNow())
        return;
    // skipSelf holds for this node only, since the children are called with false. The node's
    // children are visited even when its own callback is left out.
    if (!skipSelf && !HasFormatControl(iv_DontAddSelf) && callback)
        callback(data, level, this);
    if (HasFormatControl(iv_DontAddChildren))
        return;
    for (qint32 i = 0; i < Children().Count(); ++i) {
        auto *child = dynamic_cast<TLinesItem *>(Children().At(i));
        if (!child)
            continue;
        qint32 ancestors = 0;
        auto *treeChild = dynamic_cast<TCustomTreeItem *>(child);
        // The child's level is counted from the top of the tree, not from the level argument,
        // which serves only this node's callback. A child of a parentless node has one ancestor
        // and, with offset 0, gets level 2.
        for (TCustomTreeItem *above = treeChild ? treeChild->Parent() : nullptr; above; above = above->Parent())
            ++ancestors;
        TCustomItemViewFormat *node = FormatOf(child);
        // For a link the offset comes from the linked node, while the ancestors are those of the
        // link's own place in the tree.
        const qint32 offset = node ? node->TreeLevelOffset() : 0;
        child->ForEachNode(offset + ancestors + 1, extra, false, callback, data);
    }
}

// ------------------------------------------------------------------ labels

TCustomQXDBRecord *TCustomLabelViewFormat::GetTreeRecord() const
{
    // A record supplied by the OnGetTreeRecord handler takes precedence over the module's label
    // record.
    if (TCustomQXDBRecord *record = TCustomItemViewFormat::GetTreeRecord())
        return record;
    return ShowInRecord(*this, true);
}

// ------------------------------------------------------------------ visibility nodes

TCustomItemViewVisibilityFormat::TCustomItemViewVisibilityFormat(QObject *owner, qint32 number, qint32 captionId,
                                                                 qint32 hintId)
    : TCustomItemViewFormat(owner, number, captionId, hintId)
{
}

void TCustomItemViewVisibilityFormat::SetVisibility(TVisibility value)
{
    const TVisibility merged = TVisibility(MergeVisibilitySet(FVisibility, value));
    // A value that differs from the stored set but merges back into it still sends the
    // notifications. With All stored, a value of All plus No leaves the set as it was, and
    // VisibilityChanged is called all the same.
    if (merged == FVisibility && value == FVisibility)
        return;
    FVisibility = merged;
    VisibilityChanged();
    const int device = GetDisplayDevice();
    std::function<void(TCustomItemViewFormat &)> tell = [&](TCustomItemViewFormat &node) {
        for (qint32 i = 0; i < node.Children().Count(); ++i) {
            auto *child = dynamic_cast<TCustomItemViewFormat *>(node.Children().At(i));
            // Links are left out, so nodes that are merely linked below this one are not told of
            // the change.
            if (!child || dynamic_cast<TViewFormatObjectLink *>(node.Children().At(i)))
                continue;
            // A child not visible on this device is not told, but the walk still goes on to its
            // own children.
            if (child->IsVisibleOn(device))
                child->VisibilityChanged();
            tell(*child);
        }
    };
    tell(*this);
}

void TCustomItemViewVisibilityFormat::SetIVAll(bool value)
{
    if (IsReadOnly())
        return;
    // Switching off clears the All bit alone: the bits of the single devices stay, and with them
    // the visibility on those devices.
    SetVisibility(value ? TVisibility(KAllDevicesSet) : TVisibility(FVisibility & ~IvBit(iv_All)));
}

void TCustomItemViewVisibilityFormat::SetIVNo(bool value)
{
    if (IsReadOnly())
        return;
    // No is passed alone and not added to the present set, because the merge would drop it again
    // beside All.
    SetVisibility(value ? TVisibility(IvBit(iv_No)) : TVisibility(FVisibility & ~IvBit(iv_No)));
}

void TCustomItemViewVisibilityFormat::SetDevice(TItemVisibilityInFormatControl device, bool value)
{
    if (IsReadOnly())
        return;
    // Removal clears All together with the device: All left in the value would make the merge fill
    // the whole set again. Removing the last device leaves an empty set, which shows nowhere even
    // without the No bit.
    if (value)
        SetVisibility(TVisibility((FVisibility & ~IvBit(iv_No)) | IvBit(device)));
    else
        SetVisibility(TVisibility(FVisibility & ~(IvBit(iv_All) | IvBit(device))));
}

void TCustomItemViewVisibilityFormat::SetVisibleOnCurrentDevice(bool visible)
{
    if (IsReadOnly())
        return;
    const int device = GetDisplayDevice();
    // No may stay in the value here, since the merge drops it when a device bit arrives: stored No
    // with Screen added becomes Screen alone.
    if (visible)
        SetVisibility(TVisibility(FVisibility | IvBit(device)));
    else
        SetVisibility(TVisibility(FVisibility & ~(IvBit(device) | IvBit(iv_All))));
}

bool TCustomItemViewVisibilityFormat::IsVisibleOn(int device) const
{
    return GetVisible() && IsDeviceVisible(FVisibility, device);
}

void TCustomItemViewVisibilityFormat::StoreNodeData(TObjectStream &stream)
{
    // The module's record writes its field values with this node as the item. The false after them
    // is read and dropped by LoadNodeData, so the two methods must change together.
    VisibilityFormatModule().R_ItemVisility->StoreItemFieldValues(stream, this);
    stream.WriteBoolean(false);
}

void TCustomItemViewVisibilityFormat::LoadNodeData(TObjectStream &stream)
{
    VisibilityFormatModule().R_ItemVisility->LoadItemFieldValues(stream, this);
    stream.ReadBoolean();
}

TCustomQXDBRecord *TCustomItemViewVisibilityFormat::GetTreeRecord() const
{
    if (TCustomQXDBRecord *record = TCustomItemViewFormat::GetTreeRecord())
        return record;
    // A node with iv_NoCheckBox is shown through the label record, others through the visibility
    // record.
    return ShowInRecord(*this, HasFormatControl(iv_NoCheckBox));
}

QString TCustomLookUpItemViewVisibilityFormat::GetCaption() const
{
    // The look-up item's text replaces the node's own as long as an item is set.
    return FLookUpItem ? FLookUpItem->GetCaption() : TCustomItemViewVisibilityFormat::GetCaption();
}

QString TCustomLookUpItemViewVisibilityFormat::GetHint() const
{
    return FLookUpItem ? FLookUpItem->GetHint() : TCustomItemViewVisibilityFormat::GetHint();
}

QString TCustomObjectViewVisibilityFormat::GetCaption() const
{
    // The base caption serves only a node without an owner. An owner that is neither field, record
    // nor widget gives an empty text.
    return OwnerComponent() ? ComponentText(OwnerComponent(), false) : TCustomItemViewVisibilityFormat::GetCaption();
}

QString TCustomObjectViewVisibilityFormat::GetHint() const
{
    return OwnerComponent() ? ComponentText(OwnerComponent(), true) : TCustomItemViewVisibilityFormat::GetHint();
}

// ------------------------------------------------------------------ value nodes

QString TCustomObjectValueViewFormat::GetCaption() const
{
    return ValueObject() ? ComponentText(ValueObject(), false) : TCustomItemViewFormat::GetCaption();
}

QString TCustomObjectValueViewFormat::GetHint() const
{
    return ValueObject() ? ComponentText(ValueObject(), true) : TCustomItemViewFormat::GetHint();
}

void TCustomObjectValueViewFormat::StoreNodeData(TObjectStream &stream)
{
    // A field's value is written between two flags; without a field a single flag is written.
    // Nothing in the data tells the two forms apart, so loading needs the same kind of value
    // object as storing.
    if (auto *field = qobject_cast<TCustomQXField *>(ValueObject())) {
        stream.WriteBoolean(false);
        field->WriteValueForItem(stream, ValueItem());
    }
    stream.WriteBoolean(false);
}

void TCustomObjectValueViewFormat::LoadNodeData(TObjectStream &stream)
{
    if (auto *field = qobject_cast<TCustomQXField *>(ValueObject())) {
        // Both flags are read only to keep in step with StoreNodeData; their values are not used.
        stream.ReadBoolean();
        field->ReadValueForItem(stream, ValueItem());
    }
    stream.ReadBoolean();
}

// ------------------------------------------------------------------ links

TViewFormatObjectLink::TViewFormatObjectLink(TCustomItemViewFormat *node)
{
    SetLinkedObject(node);
}

TViewFormatObjectLink::~TViewFormatObjectLink()
{
    // This takes the link off its node's FLinksToThis, or the node's destructor would later reach
    // a freed link.
    SetLinkedObject(nullptr);
}

void TViewFormatObjectLink::SetLinkedObject(TStreamableObject *object)
{
    // The old node is looked up before the base call, because GetFormat reads the pointer that the
    // call replaces.
    if (TCustomItemViewFormat *old = GetFormat())
        old->FLinksToThis.removeOne(this);
    TTreeItemObjectLink::SetLinkedObject(object);
    if (TCustomItemViewFormat *node = GetFormat())
        node->FLinksToThis.append(this);
    // The cached hash belongs to the path through the old node; 0 makes GetSymbolHash compute it
    // again.
    FHash = 0;
}

void TViewFormatObjectLink::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    // The link is dropped for a notification about its object whatever the operation, and before
    // the base class handles it.
    if (object && object == GetLinkedObject())
        SetLinkedObject(nullptr);
    TTreeItemObjectLink::ObjectNotification(object, operation);
}

void TViewFormatObjectLink::CopyFieldsTo(TStreamableObject &target)
{
    TTreeItemObjectLink::CopyFieldsTo(target);
    // The copy registers with its node, so that the node can clear it when it goes.
    auto &copy = static_cast<TViewFormatObjectLink &>(target);
    // Setting the same object again first removes an entry of the copy, if there is one, and then
    // appends one, so the copy is listed once.
    copy.SetLinkedObject(copy.GetLinkedObject());
}

TCustomItemViewFormat *TViewFormatObjectLink::GetFormat() const
{
    return dynamic_cast<TCustomItemViewFormat *>(GetLinkedObject());
}

TCustomItemViewVisibilityFormat *TViewFormatObjectLink::GetVisibilityFormat() const
{
    return dynamic_cast<TCustomItemViewVisibilityFormat *>(GetLinkedObject());
}

QString TViewFormatObjectLink::GetPath() const
{
    QStringList parts;
    // The climb runs from this link to the root, and prepending puts the topmost key first: keys
    // A.x1 and A.y2 give "A.x1.A.y2". The root link has no node and adds nothing.
    for (const TCustomTreeItem *item = this; item; item = item->Parent()) {
        auto *link = dynamic_cast<const TViewFormatObjectLink *>(item);
        if (TCustomItemViewFormat *node = link ? link->GetFormat() : nullptr)
            parts.prepend(node->GetKeyText());
    }
    return parts.join(QLatin1Char('.'));
}

quint32 TViewFormatObjectLink::GetSymbolHash() const
{
    // 0 stands for "not computed yet"; a path whose CRC is 0 is simply computed at each call. The
    // path depends on the parents, so the link must be in its place in the tree before the first
    // call.
    if (FHash == 0)
        FHash = quint32(Crc32OfText(GetPath()));
    return FHash;
}

void TViewFormatObjectLink::Store(TObjectStream &stream)
{
    // The hash comes first because LoadViewFormat reads it ahead of the data to find the matching
    // link. A link without a node stores nothing more.
    stream.WriteCardinal(GetSymbolHash());
    if (TCustomItemViewFormat *node = GetFormat())
        node->StoreNodeData(stream);
}

void TViewFormatObjectLink::Load(TObjectStream &stream)
{
    // The hash is read only to get past it: the match was already made by LoadViewFormat.
    stream.ReadCardinal();
    if (TCustomItemViewFormat *node = GetFormat())
        node->LoadNodeData(stream);
}

// ------------------------------------------------------------------ TVisibleItemsCollections

TObjectCollection *TVisibleItemsCollections::DeviceCollection(int device) const
{
    // A device outside iv_Screen to iv_Excel gives null, as does a device without a collection.
    return device >= iv_Screen && device <= iv_Excel ? FCollections[device - iv_Screen] : nullptr;
}

void TVisibleItemsCollections::SetDeviceCollection(int device, TObjectCollection *collection)
{
    if (device < iv_Screen || device > iv_Excel)
        return;
    TObjectCollection *&slot = FCollections[device - iv_Screen];
    // Without this return, setting the same collection again would destroy it and then keep the
    // dead pointer.
    if (slot == collection)
        return;
    // The slot owns its collection but not the items in it: a replaced collection goes and its
    // items live on.
    if (slot)
        slot->DestroyKeepItems();
    slot = collection;
}

void TVisibleItemsCollections::Clear()
{
    for (TObjectCollection *&slot : FCollections) {
        if (slot)
            slot->DestroyKeepItems();
        // The slot is emptied after the collection has gone, so a second Clear or a later
        // SetDeviceCollection does not destroy it twice.
        slot = nullptr;
    }
}
