/*
 * List box for editing catalogue items through a working copy: the user changes FWork, while the
 * catalogue keeps the stored item until the row is left. DoChangeItem is the centre; it writes
 * FWork back or turns it into a new item, then TakeWorkingCopy copies the current item and tells
 * the listeners. FLastIndex remembers the row that was current last, so that commands can store
 * the pending edit first. After a change to the catalogue's items Refill has to rebuild the rows.
 * Inserting, deleting, moving and importing then finish with DoChangeItem(-1), which takes a fresh
 * copy without storing anything.
 */
#include "catalogue/gui/EditCatListBox.h"

#include "catalogue/catalogues/CatItemsFile.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/CatListModel.h"
#include "lib/messages/MessageBoxes.h"

#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <algorithm>

namespace {

const QString KRowsMime = QStringLiteral("application/x-zrg-catlistrows");

// The caller owns the new object.
TCatItem *CopyOfItem(TCatItem &item) { return static_cast<TCatItem *>(item.MakeCopy()); }

// Deep copy of source into the existing target (same class), keeping the target's place and links.
void CopyInto(TCatItem &source, TCatItem *target)
{
    TStreamableObject *object = target;
    source.GetCopy(object);
}

} // namespace

TEditCatListBox::TEditCatListBox(QWidget *parent)
    : TCatListBox(parent)
{
    NeedAllItemData = true;
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

TEditCatListBox::~TEditCatListBox() = default;

// When this is false, DoChangeItem keeps no working copy and leaves the change of item to the base
// class.
bool TEditCatListBox::EditMode() const { return Cat() && Cat()->IsEditMode() && !Cat()->GetReadOnlyMode(); }

bool TEditCatListBox::IsSorted() const { return Cat() && Cat()->GetSorted(); }

QList<int> TEditCatListBox::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // The selection model promises no order; sorted rows let items be moved and stored in the
    // order of the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Adds to or takes from the selection without clearing the rest. Rows out of range are ignored, so
// a -1 from RowOfItem may be passed in.
void TEditCatListBox::SelectRow(int row, bool select)
{
    if (row >= 0 && row < Count())
        selectionModel()->select(CatModel()->index(row),
                                 select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// A row can show an item of another catalogue, so row and catalogue index may differ. Such a row,
// or one without an item, gives the append position: with 3 own items the result is 3. Callers
// make sure that there is a catalogue.
int TEditCatListBox::CatIndexOfRow(int row) const
{
    TCustomCat *cat = Cat();
    const TCatItem *item = CatModel()->ItemAt(row);
    const int index = item && item->GetOwnerCat() == cat ? cat->GetItems().IndexOf(item) : -1;
    return index >= 0 ? index : cat->GetCount();
}

int TEditCatListBox::RowOfItem(const TCatItem *item) const
{
    for (int i = 0; i < Count(); ++i)
        if (CatModel()->ItemAt(i) == item)
            return i;
    return -1;
}

// Letter case does not count, so "a1" finds "A1"; the first match wins.
int TEditCatListBox::RowOfSymbol(const QString &symbol) const
{
    for (int i = 0; i < Count(); ++i)
        if (CatModel()->ItemAt(i)->GetSymbol().compare(symbol, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// FRefilling makes DoChangeItem return at once while the rows are rebuilt, and it is cleared on an
// exception too, as the list would otherwise stop reacting. The row is clamped: 7 in a list of 5
// becomes 4, and an empty list ends with no current row.
void TEditCatListBox::Refill(int row)
{
    FRefilling = true;
    try {
        FillList();
    } catch (...) {
        FRefilling = false;
        throw;
    }
    FRefilling = false;
    row = std::min(row, Count() - 1);
    selectionModel()->setCurrentIndex(row >= 0 ? CatModel()->index(row) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    FLastIndex = ItemIndex();
}

// Replaces FWork by a copy of the current item, or by nothing when there is none, and then tells
// the listeners. The caller has checked that there is a catalogue.
void TEditCatListBox::TakeWorkingCopy()
{
    TCustomCat *cat = Cat();
    if (ItemIndex() >= Count())
        SetItemIndex(Count() - 1);
    // The old copy lives until the function ends, so listeners that still point at it can switch
    // to the new one before it is freed.
    std::unique_ptr<TCatItem> previous = std::move(FWork);
    if (TCatItem *item = CurrentItem())
        FWork.reset(CopyOfItem(*item));
    if (OnChangeItem)
        OnChangeItem(this, FWork.get());
    if (!NoSelectionChange)
        cat->ItemSelChange(FWork.get(), false);
    FLastIndex = ItemIndex();
}

// oldIndex is the row being left, whose edit is in FWork. With -1 the storing part is skipped and
// the edit is dropped by TakeWorkingCopy.
void TEditCatListBox::DoChangeItem(int oldIndex)
{
    TCustomCat *cat = Cat();
    if (FRefilling || !cat)
        return;
    // The message boxes below process events, so dragging is off until this call ends; the
    // destructor of restore puts the mode back on every way out.
    const DragDropMode dragMode = dragDropMode();
    setDragDropMode(NoDragDrop);
    struct TRestore {
        QAbstractItemView *View;
        DragDropMode Mode;
        ~TRestore() { View->setDragDropMode(Mode); }
    } restore{this, dragMode};

    if (Count() == 0) {
        FWork.reset();
        if (OnChangeItem)
            OnChangeItem(this, nullptr);
        if (!NoSelectionChange)
            cat->ItemSelChange(nullptr, false);
        FLastIndex = ItemIndex();
        return;
    }
    if (!EditMode()) {
        FWork.reset();
        TCatListBox::DoChangeItem(oldIndex);
        return;
    }
    if (oldIndex >= 0 && oldIndex < Count() && FWork) {
        // With the flag set the listeners only keep their edits and show no other item. This has
        // to come before the symbol is read from FWork.
        cat->ItemSelChange(nullptr, true);
        const QString symbol = FWork->GetSymbol();
        if (symbol.trimmed().isEmpty() && !cat->GetAllowEmptySymbols()) {
            // The user stays on the item until it has a symbol.
            DeselectAll();
            SetItemIndex(oldIndex);
            FLastIndex = oldIndex;
            ErrorBox(2319);
            FWork->Compact();
            cat->ItemSelChange(FWork.get(), false);
            return;
        }
        FWork->Compact();
        TCatItem *stored = CatModel()->ItemAt(oldIndex);
        // With the same symbol the contents go into the stored object itself, so pointers to it
        // stay valid.
        if (symbol == stored->GetSymbol()) {
            CopyInto(*FWork, stored);
            FWork.reset();
            Refill(ItemIndex());
        } else {
            DeselectAll();
            const int row = RowOfSymbol(symbol);
            // A new symbol is free when duplicates are allowed, or when neither a row of the list
            // nor the catalogue has it.
            if (cat->GetAllowDuplicates() || (row < 0 && !cat->FindBySymbol(symbol, false))) {
                const int current = ItemIndex();
                if (stored->GetSymbol().trimmed().isEmpty()) {
                    // A new item takes its first symbol in place.
                    CopyInto(*FWork, stored);
                    FWork.reset();
                    Refill(current);
                } else {
                    // The stored item keeps its symbol; the edit becomes a new item before it.
                    TCatItem *item = FWork.release();
                    // Remembered as a pointer because the insertion shifts rows: with row 4
                    // current, a new item before row 2 moves it to row 5.
                    const TCatItem *currentItem = CurrentItem();
                    if (InsertItem(oldIndex, item) < 0 && item->GetOwnerCat() != cat)
                        delete item;
                    Refill(std::max(0, RowOfItem(currentItem)));
                }
            } else {
                const TCatItem *currentItem = CurrentItem();
                const bool replace = ConfirmBoxFmt(2322, {symbol}) == mrYes;
                if (replace) {
                    // Yes overwrites the item that already has the symbol, and the item being left
                    // keeps its stored contents. If A is edited and renamed to B, B receives the
                    // edit and A stays as it was.
                    TCatItem *holder = row >= 0 ? CatModel()->ItemAt(row) : cat->FindBySymbol(symbol, false);
                    if (holder) {
                        CopyInto(*FWork, holder);
                    } else {
                        holder = CopyOfItem(*FWork);
                        holder->AssignOwnerCat(nullptr);
                        holder->SetTreeNode(nullptr);
                        cat->InsertItemAt(CatIndexOfRow(oldIndex), holder);
                    }
                    // The replaced item becomes current.
                    Refill(std::max(0, RowOfItem(holder)));
                    FWork.reset();
                    TakeWorkingCopy();
                    return;
                }
                if (stored->GetSymbol().trimmed().isEmpty()) {
                    // The unnamed item keeps the user until it has a free symbol.
                    Refill(oldIndex);
                    cat->ItemSelChange(FWork.get(), false);
                    return;
                }
                // After a No the edit of a named item is dropped; TakeWorkingCopy below starts
                // again from the stored data.
                FWork.reset();
                Refill(std::max(0, RowOfItem(currentItem)));
            }
        }
    }
    TakeWorkingCopy();
}

// Stores the edit by treating the current row as the one being left. The row is read again
// afterwards, because a changed symbol can add an item and shift the rows.
void TEditCatListBox::PostEdit()
{
    int row = std::min(ItemIndex(), Count() - 1);
    if (row < 0)
        return;
    DoChangeItem(row);
    row = std::min(ItemIndex(), Count() - 1);
    DeselectAll();
    SetItemIndex(row);
    FLastIndex = ItemIndex();
    if (selectionMode() != SingleSelection)
        SelectRow(row);
}

// Since -1 names no row to store, FWork is replaced by a new copy of the stored item.
void TEditCatListBox::CancelEdit()
{
    if (EditMode())
        DoChangeItem(-1);
}

// Returns the row of the item, or -1 when it has none. With a null item the catalogue's
// OnGetNewItem has to supply one, which starts with an empty symbol.
int TEditCatListBox::InsertItem(int index, TCatItem *item)
{
    TCustomCat *cat = Cat();
    if (!cat)
        return -1;
    index = std::max(index, 0);
    const bool edit = EditMode();
    // True for an item made here, which is deleted again if it cannot be added. An item passed in
    // remains the caller's to free in that case.
    bool owned = false;
    if (!edit || !item) {
        item = nullptr;
        if (cat->OnGetNewItem)
            cat->OnGetNewItem(this, item);
        if (!item)
            return -1;
        owned = true;
        item->SetSymbol(QString());
    }
    // In edit mode insertion is allowed unless the handler objects; otherwise only the handler can
    // allow it.
    bool canDoIt = edit;
    if (cat->OnInsertItemQuery)
        cat->OnInsertItemQuery(this, item, canDoIt);
    if (!canDoIt) {
        if (owned)
            delete item;
        return owned ? -1 : RowOfItem(item);
    }
    const int catIndex = CatIndexOfRow(index);
    // The position counts only in an unsorted catalogue and before its end; in the other cases
    // AddItem is called without one.
    if (catIndex < cat->GetCount() && !cat->GetSorted())
        cat->InsertItemAt(catIndex, item);
    else if (cat->AddItem(item, false) < 0) {
        if (owned)
            delete item;
        return -1;
    }
    // In a sorted list the new item may push the current one to another row, so it is looked up
    // again by its pointer.
    const TCatItem *current = CurrentItem();
    Refill(ItemIndex());
    if (IsSorted() && current)
        Refill(std::max(0, RowOfItem(current)));
    if (cat->OnAfterInsertItem)
        cat->OnAfterInsertItem(cat, this, item);
    return RowOfItem(item);
}

void TEditCatListBox::InsertNewRow()
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    DeselectAll();
    // The pending edit is stored before the new row exists. If that leaves the user on an item
    // without a symbol, no further one is added.
    DoChangeItem(FLastIndex);
    if (FWork && FLastIndex >= 0 && FWork->GetSymbol().trimmed().isEmpty() && !cat->GetAllowEmptySymbols())
        return;
    const int row = InsertItem(std::max(ItemIndex(), 0), nullptr);
    if (row >= 0)
        SetItemIndex(row);
    FLastIndex = ItemIndex();
    if (selectionMode() != SingleSelection)
        SelectRow(ItemIndex());
    DoChangeItem(-1);
    if (OnChange)
        OnChange(this);
}

void TEditCatListBox::DeleteSelected()
{
    TCustomCat *cat = Cat();
    if (!cat || ConfirmBox(2321) != mrYes)
        return;
    // Items are collected as pointers before the pending edit is stored, because storing refills
    // the list and can shift the rows.
    const int remembered = ItemIndex();
    QList<TCatItem *> selected;
    for (int row : SelectedRows())
        selected.append(CatModel()->ItemAt(row));
    if (selected.isEmpty() && CurrentItem())
        selected.append(CurrentItem());
    // The pending edit goes in first.
    DoChangeItem(FLastIndex);
    // The copy may belong to an item that is about to go, so it must not be written back later.
    FWork.reset();
    // The rows point at the items until the refill: no row stays current meanwhile.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    for (int i = int(selected.size()) - 1; i >= 0; --i) {
        TCatItem *item = selected[i];
        // Items of other catalogues and protected items stay, without a message.
        if (item->GetOwnerCat() != cat || !item->CanRemove() || !item->CanEdit())
            continue;
        bool canDoIt = true;
        if (cat->OnDeleteItemQuery)
            cat->OnDeleteItemQuery(this, item, canDoIt);
        if (canDoIt)
            cat->DeleteItem(item);
    }
    cat->RefreshIndex();
    // Keeps the place in the list as far as possible: with row 6 of 7 remembered and three items
    // deleted, row 3 becomes current.
    Refill(std::min(remembered, Count() - 1));
    DeselectAll();
    if (selectionMode() != SingleSelection)
        SelectRow(ItemIndex());
    DoChangeItem(-1);
    if (OnChange)
        OnChange(this);
}

// Only rows of this same list can be dropped, and a sorted list has no free order to change.
bool TEditCatListBox::AcceptsDropFrom(const QObject *source) const { return source == this && !IsSorted(); }

void TEditCatListBox::MoveSelectedTo(int n)
{
    TCustomCat *cat = Cat();
    if (!cat || IsSorted())
        return;
    QList<TCatItem *> moving;
    for (int row : SelectedRows())
        if (TCatItem *item = CatModel()->ItemAt(row); item && item->GetOwnerCat() == cat)
            moving.append(item);
    if (moving.isEmpty())
        return;
    // Rows and catalogue indexes go together in an unsorted list of own items; the target is the
    // catalogue index of the row under the drop.
    int target = n < Count() ? CatIndexOfRow(n) : cat->GetCount();
    // Taking out an item that lies before the target shifts the target down by one. Moving A and B
    // of A B C D onto D starts with target 3: A comes out, the target becomes 2 and gives B C A D;
    // B follows the same way and gives C A B D. The moved items keep their order and end up before
    // D.
    for (TCatItem *item : moving) {
        const int at = cat->GetItems().IndexOf(item);
        cat->GetItems().DeleteAt(at);
        if (at < target)
            --target;
        if (target < cat->GetCount()) {
            cat->GetItems().InsertAt(target, item);
            ++target;
        } else {
            cat->GetItems().InsertAt(cat->GetCount(), item);
            target = cat->GetCount();
        }
    }
    Refill(0);
    FLastIndex = -1;
    DoChangeItem(-1);
    DeselectAll();
    const int first = RowOfItem(moving.first());
    if (selectionMode() != SingleSelection)
        for (const TCatItem *item : moving)
            SelectRow(RowOfItem(item));
    // NoUpdate leaves the selection of the moved rows as it is.
    selectionModel()->setCurrentIndex(CatModel()->index(first), QItemSelectionModel::NoUpdate);
    FLastIndex = -1;
    DoChangeItem(-1);
}

void TEditCatListBox::startDrag(Qt::DropActions)
{
    if (!DefaultDrag || IsSorted())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    // The data stays empty: the drop checks the source widget and moves the rows selected at that
    // time.
    mime->setData(KRowsMime, QByteArray());
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void TEditCatListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DefaultDrag)
        return TCatListBox::dragEnterEvent(event);
    if (AcceptsDropFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEditCatListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DefaultDrag)
        return TCatListBox::dragMoveEvent(event);
    if (!AcceptsDropFrom(event->source())) {
        event->ignore();
        return;
    }
    setFocus();
    const QModelIndex under = indexAt(event->position().toPoint());
    // The current row follows the mouse, while NoUpdate protects the selection, which holds the
    // rows to be moved.
    if (under.isValid())
        selectionModel()->setCurrentIndex(under, QItemSelectionModel::NoUpdate);
    event->acceptProposedAction();
}

void TEditCatListBox::dropEvent(QDropEvent *event)
{
    if (!DefaultDrag)
        return TCatListBox::dropEvent(event);
    if (!AcceptsDropFrom(event->source())) {
        event->ignore();
        return;
    }
    const QModelIndex under = indexAt(event->position().toPoint());
    // A drop below the last row gives Count(), which means the end of the list.
    MoveSelectedTo(under.isValid() ? under.row() : Count());
    event->acceptProposedAction();
}

// Items are read into a temporary catalogue and taken over one by one from its front. Each round
// removes the first item or ends the loop. RemoveItemAt hands the item to this function,
// FreeItemAt discards it.
void TEditCatListBox::LoadItemsFromFile(int index, const QString &fileName)
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    std::unique_ptr<TCustomCat> temp = TCatItemsFile::LoadForImport(*cat, this, fileName, false);
    if (!temp)
        return;
    DeselectAll();
    DoChangeItem(FLastIndex);
    int position = index >= 0 ? index : std::max(ItemIndex(), 0);
    TCatItem *lastInserted = nullptr;
    while (temp->GetCount() > 0) {
        TCatItem *item = temp->GetCatItem(0);
        // Where duplicates are allowed, -1 skips the question and the item is simply inserted.
        const int row = cat->GetAllowDuplicates() ? -1 : RowOfSymbol(item->GetSymbol());
        if (row < 0) {
            temp->RemoveItemAt(0);
            const int at = InsertItem(position, item);
            if (at >= 0) {
                lastInserted = item;
                position = at + 1;
            } else if (item->GetOwnerCat() != cat) {
                delete item;
            }
            continue;
        }
        const int answer = ConfirmCancelBoxFmt(2325, {item->GetSymbol()});
        // Cancel stops the import, but items already taken over stay in the catalogue.
        if (answer == mrCancel) {
            temp->Clear(false);
            break;
        }
        if (answer != mrYes) {
            temp->FreeItemAt(0);
            continue;
        }
        // Replacing: the old item goes only when the catalogue allows it; else the new one is dropped.
        TCatItem *old = CatModel()->ItemAt(row);
        bool canDoIt = old->GetOwnerCat() == cat;
        try {
            if (canDoIt && cat->OnDeleteItemQuery)
                cat->OnDeleteItemQuery(this, old, canDoIt);
            if (canDoIt) {
                selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                cat->DeleteItem(old);
                Refill(ItemIndex());
            }
        } catch (...) {
            // An exception counts as a refusal unless the old item has already lost its row; then
            // the new one still takes its place.
            canDoIt = canDoIt && RowOfItem(old) < 0;
        }
        if (!canDoIt) {
            // The symbol is copied because the item is freed before the message is shown.
            const QString symbol = item->GetSymbol();
            temp->FreeItemAt(0);
            ErrorBoxFmt(2329, {symbol});
            continue;
        }
        temp->RemoveItemAt(0);
        const int at = InsertItem(row, item);
        if (at >= 0) {
            lastInserted = item;
            position = at;
        } else if (item->GetOwnerCat() != cat) {
            delete item;
        }
    }
    temp->DetachItems();
    temp.reset();
    // The last imported item becomes current; if nothing was imported, the given index is used, or
    // else the row before the current one.
    const int current = lastInserted ? RowOfItem(lastInserted) : (index >= 0 ? index : ItemIndex() - 1);
    Refill(std::max(current, 0));
    FLastIndex = -1;
    DoChangeItem(-1);
    cat->RefreshIndex();
    if (OnChange)
        OnChange(this);
}

void TEditCatListBox::StoreItemsToFile(const QString &fileName)
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    QList<TCatItem *> items;
    for (int row : SelectedRows())
        items.append(CatModel()->ItemAt(row));
    TCatItemsFile::StoreItems(*cat, this, fileName, items, false);
}

bool TEditCatListBox::CanInsert() const { return Cat() && !Cat()->GetReadOnlyMode() && Cat()->CanInsertItems(); }

bool TEditCatListBox::CanDelete() const
{
    if (ItemIndex() < 0 || ItemIndex() >= Count() || (Cat() && !EditMode()))
        return false;
    // One removable row is enough, since DeleteSelected skips the others.
    for (int row : SelectedRows())
        if (const TCatItem *item = CatModel()->ItemAt(row); item && item->CanRemove() && item->CanEdit())
            return true;
    return false;
}

bool TEditCatListBox::CanOpen() const { return Cat() && !Cat()->GetReadOnlyMode() && Cat()->CanLoadItems(); }

// Storing leaves the catalogue unchanged, so read-only mode does not prevent it.
bool TEditCatListBox::CanSave() const { return Cat() && Cat()->CanStoreItems() && !SelectedRows().isEmpty(); }
