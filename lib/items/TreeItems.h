#pragma once
// Items that sit in a tree (a parent, owned children, caption and hint from numbered texts) and
// the object link: a tree item that stands for another object and answers for it.
#include "lib/items/LinesItem.h"

#include <QList>
#include <memory>

class TObjectCollection;

class TCustomTreeItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    // Text numbers below 0 mean none. The item number starts at -1.
    explicit TCustomTreeItem(qint32 captionId = -1, qint32 hintId = -1);
    // Leaves the parent's children, detaches its own children from itself and frees them.
    ~TCustomTreeItem() override;

    // Moves the item under NewParent (none: a root). The item is never freed by this; a parent
    // that is the item itself or lies below it is refused (the tree stays as it was).
    void SetParent(TCustomTreeItem *newParent);
    TCustomTreeItem *Parent() const { return FParent; }
    TObjectCollection &Children() const { return *FChildren; }
    qint32 ChildCount() const;
    qint32 CaptionId() const { return FCaptionId; }
    qint32 HintId() const { return FHintId; }

    QString GetCaption() const override;
    QString GetHint() const override;
    // The parent's symbol; empty for a root.
    QString GetSymbol() const override;
    // The item's own clear, then every child's, then the children are freed.
    void Clear() override;
    // Depth-first, parents before children; children one level deeper.
    void ForEachNode(qint32 level, qint32 extra, bool skipSelf, TNodeCallback callback, void *data) override;
    void PropagateHook() override;
    // Hangs a link standing for this item's linked object under Target, and below it one link
    // for every child that has an item as its linked object: a link tree of the same shape.
    // Nothing is built without a tree item as Target, since nothing would own the links.
    void AddObjectLink(TLinesItem *target) override;
    // Appends the item and its whole subtree, depth first (the list does not own them).
    virtual void CollectTree(QList<TCustomTreeItem *> &list);

protected:
    // Copies the text numbers, the item number and the children (deeply; the copies hang
    // under the target).
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCustomTreeItem *FParent = nullptr;
    std::unique_ptr<TObjectCollection> FChildren;
    qint32 FCaptionId = -1;
    qint32 FHintId = -1;
};

// Stands for another object and answers the item questions by asking it; without one, texts
// are empty and the other questions get the neutral answers. It stores only the linked object,
// as a tagged object of the stream form in use. An object given to the link is not owned; an
// object the link read from a stream is owned and freed with the link (also when another object
// is linked later); a copy of such a link owns a copy of the object.
class TTreeItemObjectLink : public TCustomTreeItem {
    ZRG_STREAMABLE()
public:
    explicit TTreeItemObjectLink(TStreamableObject *linked = nullptr);
    ~TTreeItemObjectLink() override;

    TStreamableObject *GetLinkedObject() const override { return FLinkedObject; }
    void SetLinkedObject(TStreamableObject *object) override { FLinkedObject = object; }
    // The linked object going away clears the link.
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    // ---- answered by the linked item
    TLinesItem *GetTreeParent() const override;
    TLinesItem *GetPrevSameLevel() const override;
    TLinesItem *GetPrevSameGroupLevel() const override;
    TLinesItem *GetNextSameLevel() const override;
    TLinesItem *GetNextSameGroupLevel() const override;
    TLinesItem *GetPrevItem() const override;
    TLinesItem *GetNextItem() const override;
    TLinesItem *GetTreeRoot() override;
    TLinesItem *GetMainItem() override;
    bool GetNeedOrder() const override;
    bool GetRemoved() const override;
    bool GetShowInKelvo() const override;
    bool GetRecommended() const override;
    bool GetVisible() const override;
    bool GetDisabled() const override;
    bool GetPredefinied() const override;
    qint32 GetLineCount() const override;
    quint16 GetStructureLevel() const override;
    quint16 GetTreeLevel() const override;
    TItemTreeNode *GetTreeNode() const override;
    void SetTreeNode(TItemTreeNode *node) override;
    QPixmap *GetDisplayGlyph() const override;
    TLinesItem *GetPictureItem() const override;
    TCustomQXDBRecord *GetLineRecord() const override;
    TCustomQXDBRecord *GetTreeRecord() const override;
    bool GetLinkFlag() const override;
    QString GetSymbol() const override;
    quint32 GetSymbolHash() const override;
    QString GetDisplaySymbol() const override;
    TStreamableObject *GetLineObject() const override;
    TLinesItem *GetLinkedItem() const override;
    qint32 GetRefNumber() const override;
    qint32 GetIdent() const override;
    qint32 GetErrorLevel() const override;
    QString GetCaption() const override;
    QString GetHint() const override;
    QString GetPlainCaption() const override;
    QString GetPlainHintLine() const override;

    // ---- stored forms: the linked object only; storing without one raises EObjectStream
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The linked object when it is an item other than the link itself.
    TLinesItem *Target() const;
    TStreamableObject *StoredObject() const;
    // Links the object read and takes it over.
    void TakeReadObject(TStreamableObject *object);

    TStreamableObject *FLinkedObject = nullptr;
    std::unique_ptr<TStreamableObject> FReadObject;
};
