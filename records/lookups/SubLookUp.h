#pragma once
// A look-up that shows a chosen subset of the entries of another look-up, in that look-up's order.
// The subset is an integer set of entry ids or entry positions; the entries stay owned by the source.
#include "lib/collections/IntSets.h"
#include "lib/collections/SortedCollection.h"
#include "records/lookups/LookUp.h"

#include <QHash>
#include <initializer_list>

enum class TSubSetType : quint8 { ss_IdSubset, ss_OrdSubset };

// Despite its name, index is the id asked for.
using TGetItemEvent = std::function<void(QObject *sender, qint32 index, TCustomLookUpItem *&item)>;

class TSubLookUp;

// The stored subset of a sub-look-up ("SubSet", in the integer set's own stored form).
class TSubSetItems {
public:
    explicit TSubSetItems(TSubLookUp *subLookUp = nullptr)
        : FSubLookUp(subLookUp)
    {
    }
    TSubLookUp *SubLookUp() const { return FSubLookUp; }
    TIntSet &SubSet() { return FSubSet; }
    const TIntSet &SubSet() const { return FSubSet; }
    void Clear() { FSubSet.Clear(); }
    void WriteData(TObjectStream &stream) const { FSubSet.WriteData(stream); }
    void ReadData(TObjectStream &stream) { FSubSet.ReadData(stream); }

private:
    TSubLookUp *FSubLookUp;
    TIntSet FSubSet;
};

// References to the entries of a source look-up, kept in the source's order (not owned).
class TLookUpItemsSortedCollection : public TCustomSortedCollection {
    ZRG_STREAMABLE()
public:
    TLookUpItemsSortedCollection();
    // Frees the collection without its entries.
    ~TLookUpItemsSortedCollection() override;
    TCustomLookUp *LookUp() const { return FLookUp.data(); }
    void SetLookUp(TCustomLookUp *lookUp) { FLookUp = lookUp; }
    // Positions of the entries' ids in the source: -1, 0 or 1; all equal without source.
    qint32 Compare(const void *key1, const void *key2) const override;
    // While set, the source positions of ids are taken from it instead of being searched.
    const QHash<qint32, int> *PositionCache = nullptr;

private:
    int PositionOf(qint32 id) const;
    QPointer<TCustomLookUp> FLookUp;
};

class TSubLookUp : public TCustomLookUp, public TLookUpUser {
    Q_OBJECT
public:
    explicit TSubLookUp(QObject *owner = nullptr);
    ~TSubLookUp() override;

    TCustomLookUp *LookUp() const { return FShown.LookUp(); }
    TCustomLookUp *SourceLookUp() const override { return LookUp(); }
    // Leaves the old source's users, joins the new one's and rebuilds; a sub-look-up is never its
    // own source.
    void SetLookUp(TCustomLookUp *value);
    TSubSetType SubSetType() const { return FSubSetType; }
    // Converts the set to the other kind, then refills.
    void SetSubSetType(TSubSetType value);
    TSubSetItems *ItemsSubSet() const { return FItemsSubSet.get(); }
    // Copies another set into the own one and rebuilds.
    void SetItemsSubSet(TSubSetItems *value);
    TIntSet &GetSubSet() const { return FItemsSubSet->SubSet(); }

    TGetItemEvent OnGetItemFromLookUp;

    void IncludeId(qint32 value);
    // Includes every id of the range and rebuilds once (each IncludeId rebuilds).
    template <class Range> void IncludeIds(const Range &ids)
    {
        for (qint32 id : ids)
            FItemsSubSet->SubSet().Include(id);
        Rebuild();
    }
    void IncludeIds(std::initializer_list<qint32> ids) { IncludeIds<std::initializer_list<qint32>>(ids); }
    TCustomLookUpItem *GetItemFromLookUp(qint32 id) const;

    int GetPictureWidth() const override;
    int GetItemHeight() const override;
    TImageList *GetImages() const override;
    int GetCount() const override { return FShown.Count(); }
    TCustomLookUpItem *GetItem(int index) const override;
    // Empties the set only.
    void Clear() override { FItemsSubSet->Clear(); }
    void Rebuild() override;
    // Refills the shown entries from the source and the set.
    void UpdateItems() override;
    void RemoveItemById(qint32 value) override;
    bool HasId(qint32 value) const override { return FItemsSubSet->SubSet().Contains(value); }

    void LookUpChanged(TCustomLookUp *lookUp) override;
    void LookUpFreed(TCustomLookUp *lookUp) override;
    // Drops the reference at once, so that none is kept until the source's next notice.
    void LookUpItemRemoved(TCustomLookUp *lookUp, TCustomLookUpItem *item) override;

private:
    TSubSetType FSubSetType = TSubSetType::ss_IdSubset;
    std::unique_ptr<TSubSetItems> FItemsSubSet;
    mutable TLookUpItemsSortedCollection FShown;
};

// The values of a set in ascending order, without the undefined value.
QList<qint32> IntSetValues(const TIntSet &set);
