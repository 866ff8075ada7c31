#pragma once
// View formats: trees of nodes that say which parts of a presentation (columns, fields, legends,
// headers) are visible on which output device. Owners build the trees in code; only the states of
// the nodes are stored, each under the CRC-32 of its node's key path, so that a stored state finds
// its node again in a tree that gained or lost nodes since.
//
// A node is owned by its component; only the link children a node adds itself (AddLink) are freed
// with it, and a freed node clears every link that stands for it. Stored states are a list with end
// positions, one entry per node: readers check the count against the bytes left and every end
// position against the entry's start and the stream size (EObjectStream -20/-24), so a damaged
// list cannot loop or read past its data.
#include "lib/items/TreeItems.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TCustomLookUpItem;
class TCustomQXDBRecord;
class TObjectStream;
class TViewFormatObjectLink;

enum TItemVisibilityInFormatControl : quint8 {
    iv_All = 0,
    iv_No = 1,
    iv_Screen = 2,
    iv_Printer = 3,
    iv_File = 4,
    iv_Excel = 5,
    iv_ReadOnly = 6,
    iv_DontAddSelf = 7,
    iv_DontAddChildren = 8,
    iv_HeaderFooterOnly = 9,
    iv_NoVsibleInFormat = 10,
    iv_NotVisibleInSort = 11,
    iv_NoCheckBox = 12,
};
// A device: 0 all devices, 2 screen, 3 printer, 4 file, 5 spreadsheet; as a node's own value 1
// means "as the parent".
using TDisplayDevice = quint8;
// Bit n stands for member n.
using TVisibilityInFormatControl = quint16;
using TVisibility = quint8;

constexpr quint16 IvBit(int member) { return quint16(1u << member); }
// iv_All and the four devices.
constexpr quint16 KAllDevicesSet =
    IvBit(iv_All) | IvBit(iv_Screen) | IvBit(iv_Printer) | IvBit(iv_File) | IvBit(iv_Excel);
constexpr quint16 KFourDevicesSet = IvBit(iv_Screen) | IvBit(iv_Printer) | IvBit(iv_File) | IvBit(iv_Excel);

// Whether the low 8 bits of Set show a presentation on Device.
bool IsDeviceVisible(quint16 set, int device);
// The set that results from writing New over Old: iv_All always stands for the four devices
// together and iv_No excludes every device. Only the six device bits take part; the other bits
// of New are kept.
quint16 MergeVisibilitySet(quint16 oldSet, quint16 newSet);

class TCustomItemViewFormat : public TCustomTreeItem {
    ZRG_STREAMABLE()
public:
    using TGetTreeRecordEvent = std::function<void(TCustomItemViewFormat *sender, TCustomQXDBRecord *&record)>;

    // Text numbers below 0 mean none.
    explicit TCustomItemViewFormat(QObject *owner = nullptr, qint32 number = -1, qint32 captionId = -1,
                                   qint32 hintId = -1);
    // Frees only the link children the node added itself; other children are detached.
    ~TCustomItemViewFormat() override;

    // ---- tree
    void SetParentFormat(TCustomItemViewFormat *parent) { SetParent(parent); }
    TCustomItemViewFormat *GetParentFormat() const;
    // The node child Index stands for (a link child: the node it links).
    TCustomItemViewFormat *ChildFormat(qint32 index) const;
    // Adds (or inserts at Index) an owned link child standing for Node.
    TViewFormatObjectLink *AddLink(TCustomItemViewFormat *node);
    TViewFormatObjectLink *InsertLinkAt(qint32 index, TCustomItemViewFormat *node);
    // Removes and frees every owned link child whose node passes Test, last child first.
    void RemoveLinksIf(const std::function<bool(TCustomItemViewFormat *)> &test);

    // ---- devices and visibility
    qint32 Number() const { return FItemNumber; }
    bool IsMainFormat() const { return FIsMainFormat; }
    void SetIsMainFormat(bool value) { FIsMainFormat = value; }
    QObject *OwnerComponent() const { return FOwnerComponent.data(); }
    void SetOwnerComponent(QObject *owner) { FOwnerComponent = owner; }
    TVisibilityInFormatControl VisibilityInFormatControl() const { return FVisibilityInFormatControl; }
    void SetVisibilityInFormatControl(TVisibilityInFormatControl value);
    bool HasFormatControl(TItemVisibilityInFormatControl member) const
    {
        return (FVisibilityInFormatControl & IvBit(member)) != 0;
    }
    TDisplayDevice OwnDisplayDevice() const { return FDisplayDevice; }
    // The own value unless 1; else the parent's; 2 (the screen) at a root.
    TDisplayDevice GetDisplayDevice() const;
    // Gives the whole subtree (also the nodes links stand for) the explicit value.
    virtual void SetDisplayDevice(TDisplayDevice device);
    virtual bool IsVisibleOn(int device) const;
    virtual bool IsShownOn(int device) const;
    bool IsVisibleNow() const { return IsVisibleOn(GetDisplayDevice()); }
    bool IsShownNow() const { return IsShownOn(GetDisplayDevice()); }
    virtual void SetVisibleOnCurrentDevice(bool visible) {}
    virtual void VisibilityChanged() {}
    virtual qint32 TreeLevelOffset() const { return 0; }

    // ---- keys and stored states
    // The owner component's name (after its own owner's name and "."), then the Number.
    virtual QString GetKeyText() const;
    // Hangs a link for this node (and, below it, for its children) under ParentLink.
    virtual void AddObjectLinks(TViewFormatObjectLink *parentLink, bool checkVisible, bool useFormatControl);
    void StoreViewFormat(TObjectStream &stream, int device, bool checkVisible, bool useFormatControl);
    void LoadViewFormat(TObjectStream &stream, int device, bool checkVisible, bool useFormatControl);
    // The node's own part of a stored link (after the key hash).
    virtual void StoreNodeData(TObjectStream &stream) {}
    virtual void LoadNodeData(TObjectStream &stream) {}

    // ---- item answers for tree lists
    QString GetSymbol() const override { return GetCaption(); }
    bool GetVisible() const override { return true; }
    TCustomQXDBRecord *GetTreeRecord() const override;
    void ForEachNode(qint32 level, qint32 extra, bool skipSelf, TNodeCallback callback, void *data) override;

    TGetTreeRecordEvent OnGetTreeRecord;

private:
    friend class TViewFormatObjectLink;
    QList<TViewFormatObjectLink *> FOwnedLinks;
    QList<TViewFormatObjectLink *> FLinksToThis;
    QPointer<QObject> FOwnerComponent;
    TVisibilityInFormatControl FVisibilityInFormatControl = KAllDevicesSet;
    TDisplayDevice FDisplayDevice = 1;
    bool FIsMainFormat = false;
};

// A node for a label (caption or legend).
class TCustomLabelViewFormat : public TCustomItemViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomItemViewFormat::TCustomItemViewFormat;
    TCustomQXDBRecord *GetTreeRecord() const override;
};

class TLabelViewFormat : public TCustomLabelViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomLabelViewFormat::TCustomLabelViewFormat;
};

// A node with a visibility set per device.
class TCustomItemViewVisibilityFormat : public TCustomItemViewFormat {
    ZRG_STREAMABLE()
public:
    explicit TCustomItemViewVisibilityFormat(QObject *owner = nullptr, qint32 number = -1, qint32 captionId = -1,
                                             qint32 hintId = -1);

    TVisibility Visibility() const { return FVisibility; }
    // Merges the set, then tells the node and every node below it that is visible on the
    // node's display device.
    void SetVisibility(TVisibility value);
    bool IsReadOnly() const { return HasFormatControl(iv_ReadOnly); }

    bool GetIVAll() const { return FVisibility & IvBit(iv_All); }
    bool GetIVNo() const { return FVisibility & IvBit(iv_No); }
    bool GetIVScreen() const { return GetIVAll() || (FVisibility & IvBit(iv_Screen)); }
    bool GetIVPrinter() const { return GetIVAll() || (FVisibility & IvBit(iv_Printer)); }
    bool GetIVFile() const { return GetIVAll() || (FVisibility & IvBit(iv_File)); }
    bool GetIVExcel() const { return GetIVAll() || (FVisibility & IvBit(iv_Excel)); }
    void SetIVAll(bool value);
    void SetIVNo(bool value);
    void SetIVScreen(bool value) { SetDevice(iv_Screen, value); }
    void SetIVPrinter(bool value) { SetDevice(iv_Printer, value); }
    void SetIVFile(bool value) { SetDevice(iv_File, value); }
    void SetIVExcel(bool value) { SetDevice(iv_Excel, value); }

    void SetVisibleOnCurrentDevice(bool visible) override;
    bool IsVisibleOn(int device) const override;
    // The visibility record's field values, then a Boolean false.
    void StoreNodeData(TObjectStream &stream) override;
    void LoadNodeData(TObjectStream &stream) override;
    TCustomQXDBRecord *GetTreeRecord() const override;

private:
    void SetDevice(TItemVisibilityInFormatControl device, bool value);
    TVisibility FVisibility = TVisibility(KAllDevicesSet);
};

// Caption and hint from a look-up item.
class TCustomLookUpItemViewVisibilityFormat : public TCustomItemViewVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomItemViewVisibilityFormat::TCustomItemViewVisibilityFormat;
    TCustomLookUpItem *LookUpItem() const { return FLookUpItem; }
    void SetLookUpItem(TCustomLookUpItem *item) { FLookUpItem = item; }
    QString GetCaption() const override;
    QString GetHint() const override;

private:
    TCustomLookUpItem *FLookUpItem = nullptr;
};

// Caption and hint from the owner component: a field's, a record's, a widget's text and tool
// tip, else the text numbers.
class TCustomObjectViewVisibilityFormat : public TCustomItemViewVisibilityFormat {
    ZRG_STREAMABLE()
public:
    using TCustomItemViewVisibilityFormat::TCustomItemViewVisibilityFormat;
    QString GetCaption() const override;
    QString GetHint() const override;
};

// Keeps the value of a field for one item inside a stored format.
class TCustomObjectValueViewFormat : public TCustomItemViewFormat {
    ZRG_STREAMABLE()
public:
    using TCustomItemViewFormat::TCustomItemViewFormat;
    QObject *ValueObject() const { return FValueObject.data(); }
    void SetValueObject(QObject *object) { FValueObject = object; }
    // The item whose value is meant.
    virtual TStreamableObject *ValueItem() const { return nullptr; }
    QString GetCaption() const override;
    QString GetHint() const override;
    // With a field: false, the field's value for the item, false; else only false.
    void StoreNodeData(TObjectStream &stream) override;
    void LoadNodeData(TObjectStream &stream) override;

private:
    QPointer<QObject> FValueObject;
};

// Stands for one node while a tree is stored, read or edited.
class TViewFormatObjectLink : public TTreeItemObjectLink {
    ZRG_STREAMABLE()
public:
    explicit TViewFormatObjectLink(TCustomItemViewFormat *node = nullptr);
    ~TViewFormatObjectLink() override;

    void SetLinkedObject(TStreamableObject *object) override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    TCustomItemViewFormat *GetFormat() const;
    TCustomItemViewVisibilityFormat *GetVisibilityFormat() const;
    // The key texts of the nodes from the root link down to this one, joined with ".".
    QString GetPath() const;
    // The CRC-32 of the path, computed once.
    quint32 GetSymbolHash() const override;
    TItemTreeNode *GetTreeNode() const override { return FTreeNode; }
    void SetTreeNode(TItemTreeNode *node) override { FTreeNode = node; }

    // The key hash, then the node's data.
    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    mutable quint32 FHash = 0;
    TItemTreeNode *FTreeNode = nullptr;
};

// For each of the devices 2 to 5 a collection of the items visible there (not owned).
class TVisibleItemsCollections {
public:
    TVisibleItemsCollections() = default;
    ~TVisibleItemsCollections() { Clear(); }
    TVisibleItemsCollections(const TVisibleItemsCollections &) = delete;
    TVisibleItemsCollections &operator=(const TVisibleItemsCollections &) = delete;

    // None for devices outside 2 to 5.
    TObjectCollection *DeviceCollection(int device) const;
    // Takes the collection; the old one is emptied and freed.
    void SetDeviceCollection(int device, TObjectCollection *collection);
    // Empties every collection without freeing the items and frees the collections.
    void Clear();

private:
    TObjectCollection *FCollections[4] = {nullptr, nullptr, nullptr, nullptr};
};
