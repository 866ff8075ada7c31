#pragma once
// The owning, streamable list of objects, itself a universal item, with notifications before
// and after every insertion, removal and freeing.
#include "lib/items/LinesItem.h"

#include <functional>

class QTextStream;
class TXmlNode;

// The six notifications, in this order.
enum TObjectCollectionOperation : quint8 { clBeforeAdd, clBeforeDelete, clBeforeFree, clAdded, clDeleted, clFreed };

class TObjectCollection;
using TObjectCollectionNotifyEvent =
    std::function<void(TObjectCollection *sender, TStreamableObject *item, TObjectCollectionOperation action)>;
using TCollectionProgressEvent = std::function<void(TObjectCollection *sender, bool &cancel, double percent)>;

class TObjectCollection : public TLinesItem {
    ZRG_STREAMABLE()
public:
    static constexpr qint32 KMaxCount = 134217727; // 0x7FFFFFF

    explicit TObjectCollection(qint32 capacity = 0, const TStreamClass *itemClass = nullptr);
    // Frees every item. A descendant that overrides FreeItem or Notify calls FreeAll in its own
    // destructor, so that its overrides see the items go. No change events fire from here.
    ~TObjectCollection() override;

    // Removes every item without freeing it, then frees the collection.
    void DestroyKeepItems();
    // When the variable holds a collection: removes its items without freeing them, frees it, nils it.
    static void FreeCollectionAndNil(TObjectCollection *&collection);

    // ---- access
    qint32 Count() const { return FCount; }
    qint32 Capacity() const { return FCapacity; }
    const TStreamClass *ItemClass() const { return FItemClass; }
    // Raises "List index out of bounds (%d)" outside 0 .. Count-1.
    TStreamableObject *At(qint32 index) const;
    TStreamableObject *GetObject(qint32 index) const { return At(index); }
    // The item as a universal item (none when it is another object).
    TLinesItem *GetItem(qint32 index) const { return dynamic_cast<TLinesItem *>(At(index)); }
    template <class T> T *ItemAs(qint32 index) const { return dynamic_cast<T *>(At(index)); }
    // The item array (Count entries).
    TStreamableObject *const *Items() const
    {
        Settle();
        return FItems;
    }
    // Walks the items adding up their line counts: the item that holds the line and its first line.
    TLinesItem *LocateLineItem(qint32 line, qint32 &firstLine) const;
    TLinesItem *ItemAtLine(qint32 line) const;
    bool GetChanged() const { return FChanged; }

    // ---- own virtual operations
    virtual void FreeItem(TStreamableObject *item);
    virtual void Grow();
    virtual void Notify(TStreamableObject *item, TObjectCollectionOperation operation) {}
    virtual TStreamableObject *PrepareItem(TStreamableObject *value) { return value; }
    virtual TStreamableObject *ReadItem(TObjectStream &stream);
    virtual TStreamableObject *ReadItemAsResult(TObjectStream &stream);
    virtual TStreamableObject *ReadItem16(TObjectStream &stream);
    // Reads the object of the stream's current element.
    virtual TStreamableObject *ReadItemXml(TObjectXMLStream &stream);
    virtual void WriteItem(TObjectStream &stream, TStreamableObject *item);
    virtual void WriteItem16(TObjectStream &stream, TStreamableObject *item);
    virtual void WriteItemXml(TObjectXMLStream &stream, TStreamableObject *item);
    virtual void WriteItemAsResult(TObjectStream &stream, TStreamableObject *item);
    virtual void Changed() {}
    // Progress report; true means go on.
    virtual bool DoProgress(double percent);
    // Reads int32 Count, then Count items made with the item class, without codes.
    virtual void LoadOfClass(const TStreamClass *itemClass, TObjectStream &stream);
    virtual void StorePlain(TObjectStream &stream);
    virtual void StorePlainAsResult(TObjectStream &stream);
    virtual qint32 IndexOf(const TStreamableObject *item) const;
    // Appends; sorted collections insert at their sorted place. Answers the index.
    virtual qint32 Insert(TStreamableObject *item);
    // Removes the item without freeing it; answers its former index, or -1.
    virtual qint32 Delete(TStreamableObject *item);
    virtual void DeleteAt(qint32 index);
    virtual void AssignHashIds(qint32 &counter);

    // ---- insertion
    TStreamableObject *Add(TStreamableObject *item)
    {
        Insert(item);
        return item;
    }
    // Raises ECollectionError cause -3 when the collection is full.
    void AddChecked(TStreamableObject *item);
    // Raises ECollectionError cause -1 for none; an index at or past the end appends.
    void InsertAt(qint32 index, TStreamableObject *item);
    void PutAt(qint32 index, TStreamableObject *item, bool allowNone = false);
    // Replaces the item at the index; the old item is not freed.
    void ReplaceAt(qint32 index, TStreamableObject *item);
    void AddAllTo(TObjectCollection &other);

    // ---- removal
    void DeleteAll();
    void Clear() override;
    void FreeAt(qint32 index);
    qint32 RemoveAndFree(TStreamableObject *item);
    void FreeAll();
    // As FreeAll, but a failure with one item does not stop the others.
    void FreeAllSafe();
    // Removes every empty slot; capacity = Count.
    void Pack();

    // ---- order
    void Move(qint32 from, qint32 to);
    void MoveRange(qint32 from, qint32 count, qint32 to);
    // Flags: 1 keep all, 2 keep non-empty, 8 also empty items between non-empty ones,
    // 4 put the leading empty items back in front.
    void ReverseItems(quint32 flags);

    // ---- walks (the action must not add or remove items of this collection)
    template <class F> void ForEach(F &&action) const
    {
        Settle();
        TStreamableObject *const *items = FItems;
        const qint32 count = FCount;
        for (qint32 i = 0; i < count; ++i)
            action(items[i]);
    }
    template <class F> TStreamableObject *FirstMatch(F &&test) const
    {
        Settle();
        TStreamableObject *const *items = FItems;
        const qint32 count = FCount;
        for (qint32 i = 0; i < count; ++i)
            if (test(items[i]))
                return items[i];
        return nullptr;
    }
    template <class F> TStreamableObject *LastMatch(F &&test) const
    {
        Settle();
        TStreamableObject *const *items = FItems;
        for (qint32 i = FCount - 1; i >= 0; --i)
            if (test(items[i]))
                return items[i];
        return nullptr;
    }

    // ---- sizes
    void SetCapacity(qint32 capacity);
    void SetCount(qint32 count);

    // ---- cleaning
    bool IsEmpty() const override;
    void RemoveEmptyItems() override;
    void TrimEmptyTail() override;
    void Compact() override;
    void CompactBackward();
    void PropagateHook() override;

    // ---- stored forms
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void StoreText(QTextStream &text) override;
    // The XML form: under the object's element one element named by the class, without
    // attributes, holding one element per item.
    void LoadXml(TObjectXMLStream &stream) override;
    void StoreXml(TObjectXMLStream &stream) override;
    // Before each item the stream position just after it, so that readers can skip items.
    void StoreWithEndOffsets(TObjectStream &stream);

    // ---- item operations passed on to the items
    qint32 GetLineCount() const override;
    void UpdateLineCount() override;
    void UpdateLinks() override;
    QString GetLineText(qint32 line, qint32 column) const override;
    qint32 GetLineStyle(qint32 line) const override;
    void AssignIndex(qint32 &counter) override;
    void AssignRefNumber(qint32 &counter) override;
    void ResetResults() override;
    void InitCalcData() override;
    void FreeCalcData() override;
    void CalcItem() override;
    void VerifyAll(quint8 flags, TStreamableObject *target, qint32 arg, quint8 option) override;

    std::function<void()> OnChange;
    TCollectionProgressEvent OnProgress;

protected:
    // Raises the class library's list error with the formatted message.
    [[noreturn]] static void Error(const char *format, qint64 index);
    void CheckIndex(qint32 index) const;
    // Sets the Changed flag and calls Changed.
    void MarkChanged();
    void FireChange()
    {
        if (OnChange)
            OnChange();
    }
    // Appends at the end with the notifications and growth of Insert, without PrepareItem or OnChange.
    qint32 AppendNotified(TStreamableObject *item);
    // Reads a stored count: raises a collection error for a count that is negative, above the
    // largest count, or larger than the bytes left could hold at minItemBytes each.
    qint32 ReadStoredCount(TObjectStream &stream, bool compact, qint32 minItemBytes);
    enum TItemForm { ifStandard, ifShort, ifResult };
    // Reads the items of a stored form after its three numbers; answers nothing.
    void LoadItems(TObjectStream &stream, TItemForm form);
    void StoreItems(TObjectStream &stream, TItemForm form);
    // The element of the XML form that holds the items: the single child of the object's element
    // that carries no "RegCode", else the object's element itself.
    static TXmlNode *XmlItemsElement(TXmlNode *element);
    // Written after the items of the XML form, inside the items' element.
    virtual void StoreXmlTrailer(TObjectXMLStream &stream) {}
    void CopyFieldsTo(TStreamableObject &target) override;
    TStreamableObject *NewCopyTarget() override;

    void ClearChangedFlag() { FChanged = false; }
    // Direct access for reordering: the slots and a count change without notifications
    // (only to a count at or below the current one).
    TStreamableObject **MutableItems()
    {
        Settle();
        return FItems;
    }
    // A collection that took items in an order not settled yet (a sorted collection deferring
    // the sort of items added one by one) marks it here; every access that depends on the order
    // first calls SettleOrder, which puts the items in place and clears the mark.
    void MarkUnsettled() { FUnsettled = true; }
    bool IsUnsettled() const { return FUnsettled; }
    virtual void SettleOrder() {}
    // The items as they lie, settled or not (for code that does not depend on their order).
    TStreamableObject **RawItems() const { return FItems; }
    void Settle() const
    {
        if (FUnsettled)
            const_cast<TObjectCollection *>(this)->DoSettle();
    }
    void TruncateSilently(qint32 count) { FCount = qMin(FCount, qMax(0, count)); }

private:
    // Calls each item that is a lines item, in place order (the count read again after each).
    template <class F> void ForEachLinesItem(F &&action);
    void ResizeArray(qint32 capacity);
    void DoSettle();
    bool RemoveEmptyAt(qint32 index);

    TStreamableObject **FItems = nullptr;
    qint32 FCount = 0;
    qint32 FCapacity = 0;
    const TStreamClass *FItemClass = nullptr;
    bool FChanged = false;
    bool FUnsettled = false;
};

// A collection that passes its notifications to an event.
class TNotifyObjectCollection : public TObjectCollection {
    ZRG_STREAMABLE()
public:
    using TObjectCollection::TObjectCollection;
    // Frees the items here, so that their clBeforeFree and clFreed notifications still reach OnNotify.
    ~TNotifyObjectCollection() override;
    void Notify(TStreamableObject *item, TObjectCollectionOperation operation) override
    {
        if (OnNotify)
            OnNotify(this, item, operation);
    }
    TObjectCollectionNotifyEvent OnNotify;
};
