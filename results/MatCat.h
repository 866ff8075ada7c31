#pragma once
// The material catalogue of a material set: one entry (TMatCatItem) for every product a material
// row stands for, bound to its item in a product catalogue (SourceCat). After loading, entries
// find their source items again; an entry whose source item has type 255 is dropped.
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"

#include <QPointer>

#include <memory>

class TMatItems;
class TMatCatIndex;

// An entry of the material catalogue; it answers the code of its parent (338), so that stored
// entries read back as the catalogue framework's material entries.
class TMatCatItem : public TCustomMatCatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatCatItem();
    ~TMatCatItem() override;
};

class TMatCat : public TCustomCat {
    Q_OBJECT
public:
    using TGetItemTypeEvent = std::function<void(QObject *sender, TLinesItem *instItem, qint32 &typ)>;
    using TFindCatItemEvent = std::function<void(const QString &displaySymbol, TLinesItem *instItem,
                                                 TCatItem *&catItem, bool &createNewMatCatItem)>;

    explicit TMatCat(QObject *owner = nullptr);
    ~TMatCat() override;

    TCustomCat *GetSourceCat() const { return FSourceCat.data(); }
    // Takes over (or, for none, drops) the source catalogue's images, image index and type look-up.
    void SetSourceCat(TCustomCat *cat);
    TCustomCat *GetMatSourceCat() const override { return FSourceCat.data(); }
    TCustomCat *GetMatItemsHeaderMatCat() const { return FMatItemsHeaderMatCat.data(); }
    void SetMatItemsHeaderMatCat(TCustomCat *cat) { FMatItemsHeaderMatCat = cat; }

    // The entry a material row of the installation item refers to: the one OnFindCatItem or the
    // own entries give, else a new entry bound to its source item and added.
    TCatItem *FindOrAddItem(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem);
    // Every entry finds its source item again and belongs to this catalogue; entries of source
    // type 255 are freed.
    void RefreshIndex() override;

    TGetItemTypeEvent OnGetItemType;
    TFindCatItemEvent OnFindCatItem;

private:
    // The own entry of a display symbol (blank pipe symbol) or of a symbol and pipe symbol, through
    // an index kept beside the catalogue (rebuilt when entries went or came from elsewhere).
    TCatItem *FindOwnEntry(const QString &symbol, const QString &pipeSymbol);
    std::unique_ptr<TMatCatIndex> FIndex;
    QPointer<TCustomCat> FSourceCat;
    QPointer<TCustomCat> FMatItemsHeaderMatCat;
};

// Where a material catalogue offers the producers of new entries: the producers set's list
// (none until the producers set is made; dropped when the list goes).
QPointer<TMatItems> &ProducersMatItems();
