#pragma once
// The program's tree list: a tree view over its own item model that shows the nodes of a tree
// list data source with one column per field of a record. Each cell is drawn and edited through
// its field (one delegate re-targeted to the cell's field: button edit, check box, spin box); a
// field without a column of its own is drawn inside the cell of the preceding shown field, and
// clicks and keys into its column land in that cell. Nodes are dragged inside the tree by the
// grade of their items.
//
// The model is reset once per outermost update lock (fill, column build, drop), and the view's
// expansion, selection and focus are put back from the nodes. The view spans only its first column,
// so a field without a column of its own is drawn by drawRow over its neighbours, and indexAt and
// moveCursor send clicks and keys to the spanning column. Dragging is the control's own (no system
// drag): it starts after half a row height, drawRow paints the drop indicator, the drag image is a
// small tool window, and the drop moves the nodes inside one update lock. An item's grade is its
// GetStructureLevel (storey 0, room group 1, room 2); its node image is GetDisplayGlyph.
#include "controls/TreeListCells.h"
#include "controls/TreeListCore.h"
#include "controls/TreeListDrop.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <memory>

class QTimer;
class QToolButton;
class TQXCustomcxTreeList;

// The item model over the tree list's nodes and columns.
class TQXcxTreeListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TQXcxTreeListModel(TQXCustomcxTreeList *tree);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QModelIndex IndexOfNode(const TTreeListNode *node, int column = 0) const;
    static TTreeListNode *NodeOfIndex(const QModelIndex &index);
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }

private:
    TQXCustomcxTreeList *FTree;
};

// The column and band headers: captions centred, texts with markup drawn by the markup drawing.
class TQXcxTreeListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TQXcxTreeListHeader(TQXCustomcxTreeList *tree);

protected:
    bool event(QEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TQXCustomcxTreeList *FTree;
};

// The button editor of text cells: its button runs the field's pull-down, F1 its help, with the
// record linked to the focused row's item.
class TQXDBcxButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    TQXDBcxButtonEdit(QWidget *parent, const TQXDBcxEditProperties &properties);
    TQXDBcxEditProperties Properties;
    bool BeepOnEnter = true;
    QToolButton *Button() const { return FButton; }
    // Runs the first button (button 0).
    void ButtonClick();
    // A chosen text: set as the editor's text, and the text of a look-up field.
    void SetTextFromPullDown(const QString &newText);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQXCustomcxTreeList *Tree() const;
    template <class F> void WithFocusedRecord(F &&work);
    QToolButton *FButton = nullptr;
};

// The one delegate of a tree list: paints the cells and makes their editors.
class TQXcxTreeListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TQXcxTreeListDelegate(TQXCustomcxTreeList *tree);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    TQXCustomcxTreeList *FTree;
};

// The picture of the dragged nodes that follows the mouse.
class TQXcxDragImage : public QWidget {
    Q_OBJECT
public:
    explicit TQXcxDragImage(TQXCustomcxTreeList *tree);
    // Size from the rows, light red while the drop is refused, else light green.
    void UpdateImage();
    int RowCount() const { return int(FRows.size()); }
    // The text of a row; the dots rows give "·········".
    QString RowText(int row) const;
    QColor Background() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TQXCustomcxTreeList *FTree;
    std::vector<TTreeListNode *> FRows;
};

class TQXCustomcxTreeList : public QTreeView, public TTreeListCore {
    Q_OBJECT
    Q_PROPERTY(qint32 MaxDisplayLevel READ GetMaxDisplayLevel WRITE SetMaxDisplayLevel)
    Q_PROPERTY(bool AutoCreateColumns READ GetAutoCreateColumns WRITE SetAutoCreateColumns)
    Q_PROPERTY(bool ExtDragAutoscroll MEMBER ExtDragAutoscroll)
    Q_PROPERTY(bool DragChildNodes MEMBER DragChildNodes)
    Q_PROPERTY(qint32 MinRowHeight READ GetMinRowHeight WRITE SetMinRowHeight)
public:
    explicit TQXCustomcxTreeList(QWidget *parent = nullptr);
    ~TQXCustomcxTreeList() override;

    TQXcxTreeListModel *Model() const { return FModel; }
    TTreeListNode *NodeAt(const QModelIndex &index) const { return TQXcxTreeListModel::NodeOfIndex(index); }
    QModelIndex IndexOf(const TTreeListNode *node, int column = 0) const { return FModel->IndexOfNode(node, column); }

    // ---- own virtual operations
    void SetFocusedNode(TTreeListNode *node) override;
    void RefillTree() override;
    // The form has set the control up: its hint is kept as the hint outside the fields.
    void Loaded();
    virtual void FocusedNodeChanged() {}
    // The selected nodes, largest absolute index first.
    virtual std::vector<TTreeListNode *> SortSelectionByIndex();
    virtual void CopyDraggedNodes() {}

    void SetMinRowHeight(qint32 value) override;
    TTreeListGraphPaintStyle GetGraphPaintStyle() const { return FGraphPaintStyle; }
    void SetGraphPaintStyle(TTreeListGraphPaintStyle value);
    bool ExtDragAutoscroll = true;
    bool DragChildNodes = true;
    // Ctrl at the drop copies (CopyDraggedNodes) instead of moving.
    bool AutoDragCopy = false;

    void EditSortKey();
    void EditColumns();
    void ExpandToNode(TTreeListNode *node);
    std::vector<TTreeListNode *> SelectedNodes() const;
    void SelectNode(TTreeListNode *node, bool select = true);
    bool IsNodeSelected(const TTreeListNode *node) const;
    // The height of a row without data of its own.
    int DefaultRowHeight() const;
    // Absolute left edge of a column in the rows area.
    int ColumnLeft(int column) const;

    // ---- node search (grades of the items; nil past a top-level node)
    static TTreeListNode *FindTreeNodeUpToLevel(TTreeListNode *node, int grade);
    static TTreeListNode *FindPrevNodeUpToGrade(TTreeListNode *node, int grade);
    static TTreeListNode *FindNextNodeUpToGrade(TTreeListNode *node, int grade);

    // ---- layout in the settings
    void SaveLayout(const QString &key, quint8 storeKind);
    void LoadLayout(const QString &key, quint8 storeKind);

    // ---- dragging
    bool IsDragging() const { return FDragObject != nullptr; }
    TTreeListDragObject *DragObject() const { return FDragObject.get(); }
    quint8 DropMode() const { return FDropMode; }
    qint32 DropLevel() const { return FDropLevel; }
    TQXcxDragImage *DragImage() const { return FDragImage; }
    QTimer *AutoScrollTimer() const { return FAutoScrollTimer; }
    qint32 AutoScrollTop = 0;
    // The mouse position of the drag, in the rows area.
    QPoint DragPosition() const { return FDragPos; }
    // A drag may start from a press at Pos: over a node's row, not on its expand button.
    bool DragMayStartAt(const QPoint &pos) const;
    void DoStartDrag();
    // The mouse over the rows area at Pos: the focus follows it and the drop is worked out.
    bool DragOverAt(const QPoint &pos);
    void DropAt(const QPoint &pos, bool copy = false);
    void EndDrag();
    void AutoScrollStep();
    // The top row shown, counted over the rows shown.
    int TopRowIndex() const;
    void SetTopRowIndex(int row);

    // ---- hints
    QString SavedHint;
    QString LastHint;
    // The hint for the mouse at Pos of the rows area (or over the header with Header set).
    QString HintAt(const QPoint &pos, bool header = false);

    // The cell under the point; a field without a column of its own gives the spanning cell.
    QModelIndex indexAt(const QPoint &point) const override;

    // ---- what the model, delegate and header ask
    QFont TreeFont() const override { return font(); }
    QString TreeName() const override;
    // The field's raw item is shown in a column of its own (or the cell has no field).
    bool CellHasOwnColumn(const TTreeListNode *node, int column) const;
    qint32 CellSpannedWidth(const TTreeListNode *node, int column) const;

protected:
    void UpdateStarted() override;
    void UpdateFinished() override;
    void NodesCleared() override;
    void NodeDeleting(TTreeListNode *node) override;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void ApplyColumns();
    void NodeCollapsed(const QModelIndex &index);
    void NodeExpanded(const QModelIndex &index);
    void RestoreViewState();
    // The shown columns in display order.
    std::vector<int> ShownColumns() const;

    TQXcxTreeListModel *FModel = nullptr;
    TQXcxTreeListDelegate *FDelegate = nullptr;
    TTreeListGraphPaintStyle FGraphPaintStyle = tlgp_Glyph;
    std::unique_ptr<TTreeListDragObject> FDragObject;
    QPointer<TQXcxDragImage> FDragImage;
    QTimer *FAutoScrollTimer = nullptr;
    quint8 FDropMode = dropNone;
    qint32 FDropLevel = 0;
    QPoint FPressPos;
    bool FDragPending = false;
    QPoint FDragPos;
    bool FResetting = false;
    bool FSyncingFocus = false;
    std::vector<TTreeListNode *> FSavedSelection;
    TTreeListNode *FSavedCurrent = nullptr;
    int FSavedColumn = 0;
};

// The tree list over a data source of its own choice.
class TQXcxTreeList : public TQXCustomcxTreeList {
    Q_OBJECT
public:
    using TQXCustomcxTreeList::TQXCustomcxTreeList;
};

// The data-aware tree list: the bevel settings and nothing else of its own.
class TQXcxDBTreeList : public TQXCustomcxTreeList {
    Q_OBJECT
public:
    using TQXCustomcxTreeList::TQXCustomcxTreeList;
    int BevelEdges = 0xF;
    int BevelInner = 0;
    int BevelKind = 0;
    int BevelOuter = 0;
};
