#pragma once
// The editable catalogue tree list: the item editor works on the live item of the focused node and
// a backup copy taken when it became current restores it on Cancel. Items are inserted before or
// after the focused node (the program-wide insert-before setting), deleted with their subtrees,
// copied and pasted through the program clipboard as renamed copies, reordered by the tree's drag
// and drop and exchanged with catalogue files; every step asks the catalogue's query events first.
#include "catalogue/gui/CatTreeList.h"

#include <functional>
#include <memory>

class TCatEditTreeList : public TCatTreeList {
    Q_OBJECT
public:
    explicit TCatEditTreeList(QWidget *parent = nullptr);
    ~TCatEditTreeList() override;

    bool DefaultDrag = true;
    TCatItem *EditedItem() const { return FEdited; }
    TCatItem *BackupCopy() const { return FBackup.get(); }
    bool IsDeleting() const { return FDeleting; }

    // Commits the focused item; false when it may not be left (no symbol where one is needed).
    bool CanMoveOn();
    // Restores the edited item from its backup copy; false when there was nothing to restore. A
    // new item that has no symbol yet is removed instead.
    bool CancelEdit();
    // Inserts the item (none: a new one from OnGetNewItem) before or after the node at the index
    // (past the last node: the focused node); answers the node index or -1.
    int InsertItem(int index, TCatItem *item, bool asChild = false);
    int InsertItemAndNotify(int index, TCatItem *item);
    void NewItem();
    // The item form on the item (none: the focused one); answers its modal result, 2 without item.
    int EditItem(TCatItem *item = nullptr);
    // The form that edits an item modally (the window installs it); without one the item's own.
    std::function<int(TCatItem *item)> OnEditItemModal;
    // Deletes the selected editable nodes with their subtrees, each item through OnDeleteItemQuery.
    void DeleteSelected(bool ask);
    void CutSelected(bool ask);
    void CopyToClipboard();
    void PasteFromClipboard();
    void LoadItemsFromFile(int index, const QString &fileName);
    void StoreItemsToFile(const QString &fileName);
    // After the base tree moved nodes by a drop.
    void DragEnded();

    bool CanInsert() const;
    bool CanDelete() const;
    bool CanOpen() const;
    bool CanSave() const;
    bool CanCancel() const;
    bool CanPost() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanCut() const;
    bool CanSelectAll() const;

protected:
    bool DoChangeItem(int oldIndex, bool getData) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool EditMode() const;
    // The new node of an item of that grade at the focused node (PlaceNewItemsByGrade).
    TTreeListNode *GradedPlace(TTreeListNode *focused, int grade);
    std::vector<TTreeListNode *> SelectionOrFocus() const;
    void BindEdited();

    std::unique_ptr<TCatItem> FBackup;
    TCatItem *FEdited = nullptr;
    bool FDeleting = false;
    bool FCommitting = false;
    bool FBusy = false;
};
