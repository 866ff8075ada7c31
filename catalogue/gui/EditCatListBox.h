#pragma once
// The editable catalogue list box: the item editor works on a copy of the current row's item,
// which is written back when the user leaves the row (a new symbol adds a new item, a clash with
// another item's symbol asks first). Rows are inserted, deleted, reordered by dragging and
// exchanged with catalogue files; every step asks the catalogue's query events first.
#include "catalogue/gui/CatListBox.h"

#include <QList>
#include <memory>

class TEditCatListBox : public TCatListBox {
    Q_OBJECT
public:
    explicit TEditCatListBox(QWidget *parent = nullptr);
    ~TEditCatListBox() override;

    // The list reorders its own rows by dragging.
    bool DefaultDrag = true;
    // The copy of the current row's item that the item editor works on.
    TCatItem *WorkingCopy() const { return FWork.get(); }
    // The catalogue orders the rows: own rows cannot be dropped.
    bool IsSorted() const;

    // Commits the pending edit; the current row stays.
    void PostEdit();
    // Drops the pending edit and takes a fresh copy of the current item.
    void CancelEdit();
    // Inserts the item (none: a new one from OnGetNewItem) before a row; answers the row of the
    // inserted item, or -1 (a refused given item stays the caller's).
    int InsertItem(int index, TCatItem *item);
    void InsertNewRow();
    // Asks 2321, then deletes the selected rows whose deletion the catalogue allows.
    void DeleteSelected();
    // Moves the selected rows in front of row n (Count(): to the end), as a drop does.
    void MoveSelectedTo(int n);
    // Whether a drag from the source may drop here.
    bool AcceptsDropFrom(const QObject *source) const;
    void LoadItemsFromFile(int index, const QString &fileName);
    void StoreItemsToFile(const QString &fileName);

    bool CanInsert() const;
    bool CanDelete() const;
    bool CanOpen() const;
    bool CanSave() const;

    QList<int> SelectedRows() const;
    void SelectRow(int row, bool select = true);

protected:
    void DoChangeItem(int oldIndex) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool EditMode() const;
    // The catalogue index before which row n inserts; the catalogue's count past the last row.
    int CatIndexOfRow(int row) const;
    // The row of an item, -1 when it has none.
    int RowOfItem(const TCatItem *item) const;
    // The first row whose symbol is the text (case ignored).
    int RowOfSymbol(const QString &symbol) const;
    // Refills the rows; row becomes current (clamped) without processing a change.
    void Refill(int row);
    void TakeWorkingCopy();

    std::unique_ptr<TCatItem> FWork;
    bool FRefilling = false;
};
