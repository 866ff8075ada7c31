#pragma once
// Collections kept in the order of a key comparison, searched by binary search, with or without
// items of equal keys.
#include "lib/collections/ObjectCollection.h"

#include "lib/collections/Compare.h"

#include <QPointer>


class TCustomSortedCollection : public TNotifyObjectCollection {
    ZRG_STREAMABLE()
public:
    // Sorted, Duplicates on.
    explicit TCustomSortedCollection(qint32 capacity = 0, const TStreamClass *itemClass = nullptr);

    // The key of an item: the item itself.
    virtual const void *GetKey(const TStreamableObject *item) const { return item; }
    // Re-sorts the items; with Duplicates off, an item whose key equals an earlier one is freed.
    virtual void Sort();
    // Negative when key1 sorts before key2, 0 when equal, positive after; -1 in the base.
    virtual qint32 Compare(const void *key1, const void *key2) const { return -1; }

    bool GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(bool value);
    bool IsSorted() const { return !FUnsorted; }
    void SetSorted(bool value);
    void Resort();

    // Sorted: binary search; the index is the first equal item (Duplicates on), the equal item
    // (Duplicates off) or the place where the key would go. Unsorted: a linear walk (-1 when absent).
    bool Search(const void *key, qint32 &index) override;
    // Inserts at the sorted place; -1 when an equal key exists and Duplicates is off
    // (the caller still owns the item).
    qint32 Insert(TStreamableObject *item) override;
    qint32 IndexOfFirst(const TStreamableObject *item);
    qint32 IndexOfLast(const TStreamableObject *item);
    bool HasDuplicateKeys();
    TStreamableObject *FirstDuplicateKey();

    // Every stored item is read; then the stored Duplicates and Unsorted apply.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;
    void LoadAsResult(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    // The plain form carries no flags: the collection keeps its own, and every stored item.
    void LoadOfClass(const TStreamClass *itemClass, TObjectStream &stream) override;
    // Every stored item is read; then the stored Duplicates applies (the order is the collection's own).
    void LoadXml(TObjectXMLStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The XML form ends with the Boolean element "Duplicates".
    void StoreXmlTrailer(TObjectXMLStream &stream) override;

    // Collections ordered by the German collation of one text per item answer that text here
    // (true); loading and searching then read each item's text once and sort by collation keys
    // computed once per item. The base answers false: the order is Compare's alone.
    virtual bool OrderText(const void *key, QString &text) const { return false; }

private:
    template <class F> void LoadKeepingAll(TObjectStream &stream, F &&loadItems);
    // Loads with every item taken in order, then restores the switches (duplicates as given) and sorts.
    template <class F> void LoadRestoringSwitches(bool duplicates, F &&loadItems);
    // Brings loaded items into key order, keeping the stored order of equal keys.
    void SortLoaded();
    bool SortLoadedByText();
    bool SearchByText(const QString &keyText, qint32 &index);
    // Whether the key sorts after the last item's (by the order the search goes by).
    bool SortsAfterLast(const void *key);

    bool FDuplicates = true;
    bool FUnsorted = false;
};

// Compares through an external comparer (not owned).
class TCompareObjectSortedCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    using TCustomSortedCollection::TCustomSortedCollection;
    qint32 Compare(const void *key1, const void *key2) const override;
    TCompare *CompareObject() const { return FCompareObject; }
    // Stores the comparer and re-sorts when it is not none.
    void SetCompareObject(TCompare *compare);
    // Stores the comparer without re-sorting.
    void AssignCompareObject(TCompare *compare) { FCompareObject = compare; }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QPointer<TCompare> FCompareObject;
};

// Compares through an event.
class TCompareEventSortedCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    using TCompareItemsEvent = std::function<qint32(const void *key1, const void *key2)>;
    using TCustomSortedCollection::TCustomSortedCollection;
    qint32 Compare(const void *key1, const void *key2) const override;
    TCompareItemsEvent OnCompareItems;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
};

// Orders items by their display symbols in the German collation.
class TCompareByDisplaySymbolSortedCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    using TCustomSortedCollection::TCustomSortedCollection;
    // Final: loading and searching go by OrderText, which must give the same order.
    qint32 Compare(const void *key1, const void *key2) const final;

protected:
    bool OrderText(const void *key, QString &text) const override;
};

// Orders items by symbol (German collation) or by symbol hash (unsigned).
class TCustomSortedBySymbolCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    explicit TCustomSortedBySymbolCollection(qint32 capacity = 0, bool byHash = false,
                                             const TStreamClass *itemClass = nullptr);
    // Final: loading and searching by symbol go by OrderText, which must give the same order.
    qint32 Compare(const void *key1, const void *key2) const final;
    bool ByHash() const { return FByHash; }

    // Switch the collection to by-symbol (by-hash) comparison and search for the upper-cased text (hash).
    TLinesItem *FindBySymbol(const QString &text);
    bool FindBySymbol(const QString &text, TLinesItem *&item);
    TLinesItem *FindByHash(quint32 hash);
    bool FindByHash(quint32 hash, TLinesItem *&item);

    // Reads a collection stored with end offsets into the items held already, matched by symbol
    // or hash; stored items that match no item of the same class are skipped.
    void LoadIntoExisting(TObjectStream &stream, bool byHash);

protected:
    TStreamableObject *NewCopyTarget() override;
    bool OrderText(const void *key, QString &text) const override;

private:
    bool FByHash = false;
};

// Orders items by their extended type; sorted and without duplicates.
class TCustomSortedByTypExtCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    explicit TCustomSortedByTypExtCollection(qint32 capacity = 0, const TStreamClass *itemClass = nullptr);
    qint32 Compare(const void *key1, const void *key2) const override;
    TLinesItem *FindByTypExt(qint32 typExt);
    bool FindByTypExt(qint32 typExt, TLinesItem *&item);
};

// Orders items by their address, larger first.
class TSortPtrCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    using TCustomSortedCollection::TCustomSortedCollection;
    qint32 Compare(const void *key1, const void *key2) const override;
};

// A search key that answers a symbol and a symbol hash of its own.
class TSymbolLinesItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    TSymbolLinesItem() = default;
    TSymbolLinesItem(const QString &symbol, quint32 hash)
        : FSymbol(symbol)
        , FSymbolHash(hash)
    {
    }
    QString GetSymbol() const override { return FSymbol; }
    quint32 GetSymbolHash() const override { return FSymbolHash; }

private:
    QString FSymbol;
    quint32 FSymbolHash = 0;
};

// A search key that answers a type of its own.
class TTypLinesItem : public TLinesItem {
    ZRG_STREAMABLE()
public:
    explicit TTypLinesItem(qint32 typ = 0)
        : FTyp(typ)
    {
    }
    qint32 GetTyp() const override { return FTyp; }
    void SetTyp(qint32 value) override { FTyp = value; }

private:
    qint32 FTyp;
};
