#pragma once
// The tree list of catalogue items: a tree view over the catalogue's tree model, expanded after
// every fill as the catalogue's tree dialog asks.
#include <QTreeView>

class TCatItem;
class TCatTreeModel;
class TCustomCat;

class TCatTreeList : public QTreeView {
    Q_OBJECT
public:
    explicit TCatTreeList(QWidget *parent = nullptr);
    ~TCatTreeList() override;

    TCatTreeModel *Model() const { return FModel; }
    TCustomCat *Cat() const;
    // Binds the catalogue; the depth of the nodes comes from its tree dialog.
    void SetCat(TCustomCat *cat);
    void Rebuild();
    // Expansion after a fill: nothing for level 0; for a positive level every node whose item's
    // display level lies below it (items report level 0, so every node); else the whole tree.
    void ApplyExpandLevel();
    void ApplyExpandLevel(int level);
    // The item of the current node, none when there is no current node.
    TCatItem *CurrentCatItem() const;
    // Absolute index (tree order) of the current node, -1 when none.
    int FocusedAbsoluteIndex() const;
    // The index of the node at an absolute position.
    QModelIndex IndexOfAbsolute(int absoluteIndex) const;
    // The absolute index of the node of the item the catalogue finds by display symbol; -1 when it
    // has no node.
    int LocateSymbol(const QString &symbol) const;
    // Focuses the first node whose display symbol equals the text; false when none has it.
    bool LocateText(const QString &text);

private:
    TCatTreeModel *FModel = nullptr;
};
