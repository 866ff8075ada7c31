#pragma once
// The rows of the catalogue lists and trees: the items of a catalogue (and, in lists, of the
// catalogues chained behind it) that pass the type and producer filters, with the colours of
// their states, and the entries that the producer and type filter combos offer.
#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStringList>

class TCatItem;
class TCustomCat;
class TIntSet;

// Producer filter of a list: 0 all producers ("Alle"), 1 items without producer ("Andere" or a
// blank text), 2 one named producer.
struct TCatProducerFilter {
    QString Text;
    quint8 Mode = 0;
    // Only the part after the first TAB of an entry names the producer.
    static TCatProducerFilter FromText(const QString &text);
    bool Passes(const TCatItem &item) const;
};

// The texts of the fixed combo entries.
QString CatAllProducersText();    // "Alle" (2310)
QString CatOtherProducersText();  // "Andere" (2311)
QString CatAllTypesText();        // "Alle" (2312)

// The entry text of an item's producer: Producer, or DisplayProducer, a TAB and Producer when
// they differ.
QString CatProducerEntryText(const TCatItem &item);
// The producer combo's entries: "Alle", "Andere", then the producers of the visible, updated
// items of the chain whose type is in the restriction (none or empty: all), sorted, each once;
// type 255 never counts.
QStringList CatProducerEntries(TCustomCat *cat, const TIntSet *restriction);
// The type combo's entries: "Alle" (no item), then one entry per type number met in the chain
// (restricted as above), sorted by text; the item is the first of its type.
QList<QPair<QString, TCatItem *>> CatTypeEntries(TCustomCat *cat, const TIntSet *restriction);

// The background of a row: the item's colour, the no-symbol colour for a blank text; an invalid
// colour for the list's own colour.
QColor CatRowBackground(const TCatItem &item);
// The background of a tree cell: hidden, recommended, removed, need order, no symbol, in this order.
QColor CatTreeCellBackground(const TCatItem &item);

class TCatListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TCatListModel(QObject *parent = nullptr);
    ~TCatListModel() override;

    TCustomCat *Cat() const { return FCat; }
    void SetCat(TCustomCat *cat);
    // Each refills the rows when its value changed.
    void SetTypeFilter(const TIntSet *types);
    void SetProducerFilter(const QString &text);
    const TCatProducerFilter &ProducerFilter() const { return FProducer; }
    void FillList();
    // While a search is active only the items with the found mark are rows.
    bool SearchActive() const { return FSearchActive; }
    void SetSearchActive(bool value) { FSearchActive = value; }
    TCatItem *ItemAt(int row) const;
    int RowOfDisplaySymbol(const QString &symbol) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QPointer<TCustomCat> FCat;
    const TIntSet *FTypes = nullptr;
    TCatProducerFilter FProducer;
    bool FSearchActive = false;
    QList<TCatItem *> FRows;
};

// The tree of a catalogue's own items: one node per item that passes, nested by tree level up to
// the maximum display level; hidden and not-updated items are kept aside.
class TCatTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TCatTreeModel(QObject *parent = nullptr);
    ~TCatTreeModel() override;

    TCustomCat *Cat() const { return FCat; }
    void SetCat(TCustomCat *cat);
    void SetTypeFilter(const TIntSet *types);
    void SetProducerFilter(const QString &text);
    void SetMaxDisplayLevel(int level);
    int MaxDisplayLevel() const { return FMaxDisplayLevel; }
    const TCatProducerFilter &ProducerFilter() const { return FProducer; }
    const TIntSet *TypeFilter() const { return FTypes; }
    // Only items whose display producer is listed (none or an empty list: every producer).
    void SetDisplayProducers(const QStringList *producers);
    // Only the listed items: key "DisplaySymbol|Producer" when the list holds a "|", else the display
    // symbol (none or a blank list: no symbol filter).
    void SetSymbolFilter(const QStringList *symbols);
    // Items whose flag word holds every required bit and no forbidden bit.
    void SetFlagMasks(quint32 required, quint32 forbidden);
    void Rebuild();

    // Nodes by absolute index (tree order).
    int NodeCount() const { return int(FOrder.size()); }
    TCatItem *ItemOfNode(int absoluteIndex) const;
    int IndexOfItem(const TCatItem *item) const;
    // The model index (column 0) of a node by absolute index, and back; invalid / -1 when none.
    QModelIndex IndexOfNode(int absoluteIndex) const;
    int AbsoluteIndexOf(const QModelIndex &index) const;
    bool NodeHasChildren(int absoluteIndex) const;
    const QList<TCatItem *> &HiddenItems() const { return FHidden; }
    // The search source: steps to index + 1; false when there is no such node.
    bool NextSearchEntry(int index, int &newIndex, QString &text) const;
    // Moves a node (with its subtree) before another node's position in tree order, as a drag does.
    void MoveNode(int from, int to);
    // Gives the catalogue the order of the nodes: the items with nodes take the places that items
    // with nodes had, in tree order; every other item keeps its place. No item leaves the catalogue.
    void CommitTreeOrder();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct TNode {
        TCatItem *Item = nullptr;
        TNode *Parent = nullptr;
        QList<TNode *> Children;
        int Level = 0;
    };
    void ClearNodes();
    void Walk(TNode *node);
    TNode *NodeOf(const QModelIndex &index) const;

    QPointer<TCustomCat> FCat;
    const TIntSet *FTypes = nullptr;
    TCatProducerFilter FProducer;
    int FMaxDisplayLevel = 0;
    QStringList FDisplayProducers;
    QStringList FSymbols;
    quint32 FRequired = 0, FForbidden = 0;
    TNode FRoot;
    QList<TNode *> FOrder; // absolute order
    QList<TCatItem *> FHidden;
};
