#pragma once
// The tree list of catalogue items on the program's tree list. The catalogue's tree model decides
// which items get nodes (type, producer, symbol and flag filters, hidden and not-updated items kept
// aside, nesting by tree level up to the maximum display level); after every fill of the model the
// tree list mirrors its nodes, binds each item to its node and tells the window. The data source
// gives the columns (the fields of the dialog's columns record, else the options module's catalogue
// tree columns, else plain symbol and description columns), the stored layout and the column and
// sort commands. Cells are coloured by the state of their item.
#include "catalogue/lists/IncSearchEngine.h"
#include "controls/TreeListData.h"
#include "controls/gui/lists/QXcxTreeList.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class TCatItem;
class TCatTreeModel;
class TCustomCat;
class TIntSet;

// The data source of catalogue trees.
class TQXCatTreeListData : public TQXCustomTreeListData {
    Q_OBJECT
public:
    explicit TQXCatTreeListData(QObject *owner = nullptr);
    ~TQXCatTreeListData() override;

    TCustomCat *Cat() const { return FCat; }
    // Copies the catalogue's format and sort switches (off without one) and rebuilds the columns.
    void SetCat(TCustomCat *cat);
    QString GetCaption() const override;
    void BuildColumns(TTreeListCore &treeList) override;
    // Every item of the catalogue's own collection, unfiltered, nested from its tree level.
    void FillTree(TTreeListCore &treeList) override;

private:
    QPointer<TCustomCat> FCat;
};

// Catalogue window display modes (as the dialog's TCatFormDisplayMode).
enum TCatListMode : quint8 { clmListLeft, clmListTop, clmListAll };

class TCustomCatTreeList : public TQXCustomcxTreeList, public TIncSearchSource {
    Q_OBJECT
public:
    explicit TCustomCatTreeList(QWidget *parent = nullptr);
    ~TCustomCatTreeList() override;

    // The filter engine the filter combos push into.
    TCatTreeModel *CatModel() const { return FCatModel; }
    TQXCatTreeListData *CatData() const { return FData; }
    TCustomCat *Cat() const;
    // Binds the catalogue: row height, columns and depth from its tree dialog, then the fill; the
    // first node is focused when none is.
    void SetCat(TCustomCat *cat);
    void SetProducerFilter(const QString &text);
    void SetTypeFilter(const TIntSet *types);
    // Only the items whose symbol (or "symbol|producer" when the list holds a "|") is listed.
    void SetSymbolFilter(const QStringList *symbols);
    // Only the items whose display producer is listed (none or empty: every producer).
    void SetDisplayProducerList(const QStringList *producers);
    void SetFlagMasks(quint32 required, quint32 forbidden);
    void Rebuild();
    // Expansion after a fill: nothing for level 0; for a positive level every node whose item's
    // display level lies below it (items report level 0, so every node); else the whole tree.
    void ApplyExpandLevel();
    void ApplyExpandLevel(int level);

    // The item of the focused node, or of the nearest ancestor that holds one; none without.
    TCatItem *CurrentCatItem() const;
    // The full item read for the focused index entry of an indexed catalogue, else CurrentCatItem.
    TCatItem *AnnouncedItem() const;
    int FocusedAbsoluteIndex() const { return TreeListFocusedIndex(); }
    QModelIndex IndexOfAbsolute(int absoluteIndex) const { return IndexOf(AbsoluteItem(absoluteIndex)); }
    int IndexOfItem(const TCatItem *item) const;
    int IndexOfIdent(qint32 ident) const;
    // The absolute index of the node of the item the catalogue finds by display symbol; -1 when it
    // has no node.
    int LocateSymbol(const QString &symbol) const;
    // Focuses the first node whose display symbol equals the text; false when none has it.
    bool LocateText(const QString &text);
    // Focuses a node by absolute index and shows it.
    void FocusAbsolute(int absoluteIndex);
    const QList<TCatItem *> &HiddenItems() const;

    // The search source: steps to index + 1; false, changing nothing, past the last node.
    bool NextSearchEntry(int index, int &newIndex, QString &text, TTreeListNode *&node) const;
    // The same for the incremental search engine: the data is the node.
    bool NextSearchEntry(int index, int &newIndex, QString &text, void *&data) override;
    // Incremental search: typed characters extend a prefix that focuses the first node whose
    // search text starts with it. Switching the search off clears the prefix.
    bool GetIncSearch() const { return FIncSearch; }
    void SetIncSearch(bool on);
    QString SearchPrefix() const { return FSearchPrefix; }
    std::function<void()> OnIncSearchKey;

    // Hands the order and levels of the nodes back to a catalogue in an edit mode; with Final the
    // items are unbound from the nodes.
    void CommitTreeOrder(bool final);

    // Linked controls and events.
    QPointer<QPlainTextEdit> MemoDescription;
    QPointer<QLineEdit> EditProducer;
    std::function<void(QObject *sender)> OnListUpdateEnd;
    std::function<void(QObject *sender, TCatItem *newItem)> OnChangeItem;
    std::function<void(QObject *sender)> OnChange;
    // Changes of the current item are not passed to the catalogue.
    bool NoSelectionChange = false;
    bool NeedAllItemData = false;
    TCatListMode ListMode = clmListLeft;
    void UpdateLinkedControls();

protected:
    void FocusedNodeChanged() override;
    virtual bool DoChangeItem(int oldIndex, bool getData);
    void keyPressEvent(QKeyEvent *event) override;
    // The focused index whose change was processed last.
    int FLastIndex = -1;
    // The item of that node (compared only): a move in the tree can bring another item to the
    // same index.
    const void *FLastData = nullptr;

private:
    void MirrorNodes();
    void RememberFocus();

    TCatTreeModel *FCatModel = nullptr;
    TQXCatTreeListData *FData = nullptr;
    std::unique_ptr<TCatItem> FFullItem;
    TCatItem *FRememberedItem = nullptr;
    bool FInFocusChange = false;
    bool FIncSearch = true;
    QString FSearchPrefix;
    QStringList FSymbolFilter;
    bool FHasSymbolFilter = false;
    quint32 FRequiredFlags = 0, FForbiddenFlags = 0;
};

class TCatTreeList : public TCustomCatTreeList {
    Q_OBJECT
public:
    using TCustomCatTreeList::TCustomCatTreeList;
};
