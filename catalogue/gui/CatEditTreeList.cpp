/*
 * Runs editing in the catalogue tree: it posts or cancels the item being edited and inserts,
 * deletes, copies, pastes, imports and exports items. DoChangeItem is the centre: it posts
 * FEdited, takes the newly focused item as the next FEdited and keeps a copy in FBackup for
 * CancelEdit. Operations that may move the focus ask CanMoveOn first, which posts through
 * DoChangeItem. FCommitting and FBusy make DoChangeItem return at once while a post or a rebuild
 * of the tree is running. Tree nodes and catalogue items point at each other, so both links are
 * set and cleared together, and callbacks on the catalogue can steer or veto many of the steps.
 */
#include "catalogue/gui/CatEditTreeList.h"

#include "catalogue/catalogues/CatItemsFile.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "catalogue/lists/CatListModel.h"
#include "lib/items/DatObject.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/CustomClipboard.h"
#include "lib/text/Symbols.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

namespace {

// The caller owns the copy. Its node link is cleared so that only the original claims the row in
// the tree.
TCatItem *CopyOfItem(TCatItem &item)
{
    auto *copy = static_cast<TCatItem *>(item.MakeCopy());
    copy->SetTreeNode(nullptr);
    return copy;
}

// A detached copy: no owner catalogue, no node.
TCatItem *FreeCopyOf(TCatItem &item)
{
    TCatItem *copy = CopyOfItem(item);
    copy->AssignOwnerCat(nullptr);
    return copy;
}

// Puts back the value found on entry rather than false, so a scope nested in another leaves the
// outer guard standing: a flag that was true on entry is still true afterwards.
class TBusyScope {
public:
    explicit TBusyScope(bool &flag) : FFlag(flag), FOld(flag) { flag = true; }
    ~TBusyScope() { FFlag = FOld; }

private:
    bool &FFlag;
    bool FOld;
};

// Qt stacks override cursors, so each set needs exactly one restore; the destructor gives it on
// early returns too.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TCatEditTreeList::TCatEditTreeList(QWidget *parent)
    : TCatTreeList(parent)
{
    // DoChangeItem returns before posting or backing up anything while this is off.
    NeedAllItemData = true;
}

TCatEditTreeList::~TCatEditTreeList() = default;

// True implies that Cat() is not null, which callers rely on when they use the catalogue straight
// after this test.
bool TCatEditTreeList::EditMode() const { return Cat() && Cat()->IsEditMode(); }

// Finds the row of the edited item again when its node link is empty, by a linear search over the
// rows for the one holding FEdited. If no row holds it, the link stays empty.
void TCatEditTreeList::BindEdited()
{
    if (!FEdited || FEdited->GetTreeNode())
        return;
    for (int i = 0; i < AbsoluteCount(); ++i)
        if (AbsoluteItem(i)->Data() == FEdited) {
            FEdited->SetTreeNode(AbsoluteItem(i));
            return;
        }
}

// Posts the item being left and makes the focused one the edited item. An oldIndex of -1 means
// there is no row to post, so only the edited item and its backup are renewed. The answer is false
// when the item left has a blank symbol and the catalogue does not allow that.
bool TCatEditTreeList::DoChangeItem(int oldIndex, bool getData)
{
    TCustomCat *cat = Cat();
    // Changes made by the list itself, or from callbacks during a post, must neither post again
    // nor be refused.
    if (FCommitting || FBusy || IsUpdateLocked())
        return true;
    if (!cat || !NeedAllItemData)
        return true;
    if (getData && cat->OnItemSelChange)
        cat->OnItemSelChange(cat, nullptr, true);
    TBusyScope committing(FCommitting);
    TCatItem *focused = CurrentCatItem();
    // Without edit mode, without rows or on a TIndCatItem there is nothing to cancel later, so
    // backup and edited item are dropped and the base class handles the change alone.
    if (AbsoluteCount() == 0 || !cat->IsEditMode() || dynamic_cast<TIndCatItem *>(focused)) {
        FBackup.reset();
        FEdited = nullptr;
        return TCatTreeList::DoChangeItem(oldIndex, getData);
    }
    // The focus is still on the edited item, as when CanMoveOn posts in place.
    if (focused && focused == FEdited) {
        focused->Compact();
        BindEdited();
    }
    bool result = true;
    if (oldIndex >= 0 && oldIndex < AbsoluteCount() && FEdited) {
        BindEdited();
        if (!NoSelectionChange)
            cat->ItemSelChange(nullptr, true);
        if (FEdited->GetSymbol().trimmed().isEmpty() && !cat->GetAllowEmptySymbols()) {
            // The selection was announced as gone just before the check, so after the message the
            // refused item is announced again.
            ErrorBox(2319);
            FEdited->Compact();
            if (!NoSelectionChange)
                cat->ItemSelChange(FEdited, false);
            result = false;
        } else {
            FEdited->Compact();
        }
    }
    if (OnChangeItem)
        OnChangeItem(this, focused);
    if (!NoSelectionChange)
        cat->ItemSelChange(focused, false);
    // Taken after the callbacks above, so whatever they change in the item belongs to the state
    // that a cancel restores. An item that cannot be edited gets no backup, which also makes
    // CancelEdit answer false.
    FBackup.reset();
    if (focused && focused->CanEdit())
        FBackup.reset(CopyOfItem(*focused));
    FEdited = focused;
    FLastIndex = FocusedAbsoluteIndex();
    return result;
}

// Posts the pending edit without moving, by passing the focused row as the row being left. With no
// focus or no rows there is nothing to hold back and the answer is true.
bool TCatEditTreeList::CanMoveOn()
{
    const int count = AbsoluteCount();
    int focused = FocusedAbsoluteIndex();
    if (focused < 0 || count == 0)
        return true;
    // Keeps a stale focus inside the list: index 5 with 5 rows becomes 4.
    focused = std::min(focused, count - 1);
    return DoChangeItem(focused, true);
}

// Puts the edited item back to its backup, or removes it if it never had a symbol. False means
// there was nothing to cancel.
bool TCatEditTreeList::CancelEdit()
{
    TCustomCat *cat = Cat();
    if (!EditMode() || !FEdited || !FEdited->CanEdit() || !FBackup)
        return false;
    if (cat->OnBeforeCancelEdit)
        cat->OnBeforeCancelEdit(cat, FEdited);
    // A new item that never got its symbol goes again: cancelling its entry leaves no blank row.
    if (FEdited->GetSymbol().trimmed().isEmpty() && FBackup->GetSymbol().trimmed().isEmpty()) {
        auto *node = dynamic_cast<TTreeListNode *>(FEdited->GetTreeNode());
        if (node && AbsoluteIndex(node) >= 0) {
            // DeleteSelected works on the selection, so it must hold this one node and nothing
            // else. It also drops FBackup and FEdited.
            for (TTreeListNode *selected : SelectedNodes())
                SelectNode(selected, false);
            SelectNode(node, true);
            DeleteSelected(false);
            viewport()->update();
            return true;
        }
    }
    // The backup is written into the existing object, so the row and the catalogue keep their
    // pointers. The backup itself has no node, hence the item's own is remembered and set again.
    TItemTreeNode *node = FEdited->GetTreeNode();
    TStreamableObject *target = FEdited;
    FBackup->GetCopy(target);
    FEdited->SetTreeNode(node);
    if (cat->OnAfterCancelEdit)
        cat->OnAfterCancelEdit(cat, FEdited);
    // With FEdited cleared, the call below posts nothing and takes a fresh backup of the restored
    // item.
    FBackup.reset();
    FEdited = nullptr;
    DoChangeItem(-1, false);
    viewport()->update();
    return true;
}

// Adds the item to the catalogue and gives it a row; answers the row's absolute index, or -1. With
// a null item one is requested from the catalogue and deleted here on failure. An item passed in
// is never deleted here, so after -1 the caller must check whether the catalogue owns it.
int TCatEditTreeList::InsertItem(int index, TCatItem *item, bool asChild)
{
    TCustomCat *cat = Cat();
    if (!EditMode())
        return -1;
    index = std::max(index, 0);
    bool owned = false;
    if (!item) {
        if (cat->OnGetNewItem)
            cat->OnGetNewItem(this, item);
        if (!item)
            return -1;
        owned = true;
        // The blank symbol is what CancelEdit later recognises an unfinished new item by.
        item->SetSymbol(QString());
    }
    bool canDoIt = true;
    if (cat->OnInsertItemQuery)
        cat->OnInsertItemQuery(this, item, canDoIt);
    if (!canDoIt) {
        if (owned) {
            delete item;
            return -1;
        }
        // After a veto, the row the caller's item may already have is reported.
        return IndexOfItem(item);
    }
    if (cat->AddItem(item, false) < 0) {
        if (owned)
            delete item;
        return -1;
    }
    item->SetOwnerCat(cat);
    item->AfterAddToCat(cat);
    // An index at or past the end falls back on the focused node; with no focus either, the item
    // goes to the top level.
    TTreeListNode *target = index < AbsoluteCount() ? AbsoluteItem(index) : FocusedNode();
    TTreeListNode *node = nullptr;
    {
        // The guard ends with this block, so the callback below runs with DoChangeItem working
        // again.
        TBusyScope busy(FBusy);
        BeginUpdate();
        if (!target) {
            node = Root().AddChild();
        } else if (!asChild && cat->PlaceNewItemsByGrade) {
            node = GradedPlace(target, ItemGrade(item));
        } else if (asChild) {
            node = target->AddChild();
        } else if (InsertNewItemBefore()) {
            node = target->Parent()->InsertChild(target->Index());
        } else if (TTreeListNode *next = target->GetNext()) {
            // Inserting before the next row in tree order decides the level: after a node with
            // children the item becomes its first child, and after the last child of a branch it
            // takes the level of the row that follows.
            node = next->Parent()->InsertChild(next->Index());
        } else {
            node = Root().AddChild();
        }
        node->SetData(item);
        item->SetTreeNode(node);
        // Clamped before the cast, because -1 would turn into 65535 as quint16.
        item->SetTreeLevel(quint16(std::max(0, node->Level())));
        EndUpdate();
    }
    if (cat->OnAfterInsertItem)
        cat->OnAfterInsertItem(cat, this, item);
    return AbsoluteIndex(node);
}

// Chooses the place from the grades. For a new item of grade 2 with the focus on a grade 3 node
// under a grade 2 parent, the climb stops at that parent; if the parent has index 4 among its
// siblings, the new node gets index 4 (before) or 5 (after).
TTreeListNode *TCatEditTreeList::GradedPlace(TTreeListNode *focused, int grade)
{
    const bool before = InsertNewItemBefore();
    // Under a focused node of a lower grade: its first or last child.
    if (NodeGrade(focused) < grade) {
        focused->Expanded = true; // the new node is shown
        return before ? focused->InsertChild(0) : focused->AddChild();
    }
    // Else beside the nearest node at or above it whose grade is the same or lower.
    TTreeListNode *anchor = focused;
    while (anchor && anchor->Level() >= 0 && NodeGrade(anchor) > grade)
        anchor = anchor->Parent();
    // The climb ran past the top level without finding a fitting grade, so the item becomes the
    // first or last top-level node.
    if (!anchor || anchor->Level() < 0)
        return before ? Root().InsertChild(0) : Root().AddChild();
    return anchor->Parent()->InsertChild(before ? anchor->Index() : anchor->Index() + 1);
}

// Used for pasted and imported items; NewItem calls InsertItem directly and so does not raise
// OnLoadedNewItem.
int TCatEditTreeList::InsertItemAndNotify(int index, TCatItem *item)
{
    const int at = InsertItem(index, item, false);
    TCustomCat *cat = Cat();
    if (at >= 0 && cat && cat->OnLoadedNewItem)
        cat->OnLoadedNewItem(cat, item);
    return at;
}

// Posts the pending edit first and gives up if that is refused. The item is requested here rather
// than in InsertItem, because its pointer is needed afterwards for the editor and the clean-up.
void TCatEditTreeList::NewItem()
{
    TCustomCat *cat = Cat();
    if (!cat || !CanMoveOn())
        return;
    for (TTreeListNode *node : SelectedNodes())
        SelectNode(node, false);
    TCatItem *item = nullptr;
    if (cat->OnGetNewItem)
        cat->OnGetNewItem(this, item);
    if (!item)
        return;
    item->SetSymbol(QString());
    const int at = InsertItem(FocusedAbsoluteIndex(), item, false);
    if (at < 0) {
        // The insertion can fail after the catalogue has taken the item; then it is the
        // catalogue's and must not be deleted here.
        if (item->GetOwnerCat() != cat)
            delete item;
        return;
    }
    // The insertion may have shifted the rows, so the remembered index no longer names the same
    // one.
    FLastIndex = -1;
    FocusAbsolute(at);
    if (ListMode == clmListAll && EditItem(item) != mrOk) {
        // A new item whose edit was not confirmed goes again.
        for (TTreeListNode *node : SelectedNodes())
            SelectNode(node, false);
        SelectNode(AbsoluteItem(at), true);
        DeleteSelected(false);
    }
}

// Edits the given item, or the focused one if null, and answers the modal result. mrCancel also
// stands for no item, or for a pending edit that could not be posted before moving to another
// item.
int TCatEditTreeList::EditItem(TCatItem *item)
{
    for (TTreeListNode *node : SelectedNodes())
        SelectNode(node, false);
    if (!item)
        item = CurrentCatItem();
    if (!item)
        return mrCancel;
    if (item != CurrentCatItem() && !CanMoveOn())
        return mrCancel;
    // Separate from FBackup: it holds the state just before the editor opens, so leaving the
    // editor undoes only what was done in it, and it works for an item that is not the focused
    // one.
    std::unique_ptr<TCatItem> backup;
    if (item->CanEdit())
        backup.reset(CopyOfItem(*item));
    // OnEditItemModal, when set, replaces the item's own editor.
    const int result = OnEditItemModal ? OnEditItemModal(item) : item->Edit(window());
    if (result != mrOk) {
        if (backup) {
            TItemTreeNode *node = item->GetTreeNode();
            TStreamableObject *target = item;
            backup->GetCopy(target);
            item->SetTreeNode(node);
        }
    } else {
        Cat()->SetModified(true);
        FocusAbsolute(IndexOfItem(item));
    }
    viewport()->update();
    return result;
}

std::vector<TTreeListNode *> TCatEditTreeList::SelectionOrFocus() const
{
    std::vector<TTreeListNode *> nodes = SelectedNodes();
    if (nodes.empty() && FocusedNode())
        nodes.push_back(FocusedNode());
    return nodes;
}

// Deletes the chosen nodes with their subtrees; ask false skips the question. Nodes whose item
// cannot be edited are first taken out of the selection, and if none is left nothing is asked or
// deleted.
void TCatEditTreeList::DeleteSelected(bool ask)
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    std::vector<TTreeListNode *> chosen;
    for (TTreeListNode *node : SelectionOrFocus()) {
        const TLinesItem *item = node->Item();
        if (item && item->CanEdit())
            chosen.push_back(node);
        else
            SelectNode(node, false);
    }
    if (chosen.empty())
        return;
    // The subtrees go too: shown selected while the question stands.
    std::vector<TTreeListNode *> shown;
    for (TTreeListNode *parent : chosen)
        for (TTreeListNode *n = parent->GetNext(); n && n->IsDescendantOf(parent); n = n->GetNext())
            if (!IsNodeSelected(n)) {
                SelectNode(n, true);
                // Only nodes selected here are remembered, so undoing the display leaves the
                // user's own selection as it was.
                shown.push_back(n);
            }
    const bool go = !ask || ConfirmBox(2321) == mrYes;
    for (TTreeListNode *n : shown)
        SelectNode(n, false);
    if (!go)
        return;
    // The edited item may be among those deleted, and a later DoChangeItem must not post it.
    FBackup.reset();
    FEdited = nullptr;
    const int remembered = FocusedAbsoluteIndex();
    {
        TWaitCursor wait;
        TBusyScope busy(FBusy);
        BeginUpdate();
        SetFocusedNode(nullptr);
        FDeleting = true;
        // Deepest first, so that a chosen node inside another chosen subtree is handled once.
        std::sort(chosen.begin(), chosen.end(),
                  [this](TTreeListNode *a, TTreeListNode *b) { return AbsoluteIndex(a) > AbsoluteIndex(b); });
        for (TTreeListNode *top : chosen) {
            if (AbsoluteIndex(top) < 0)
                continue;
            // Gathered before any link is cut, then walked backwards so that children are handled
            // before their parents.
            std::vector<TTreeListNode *> subtree{top};
            for (TTreeListNode *n = top->GetNext(); n && n->IsDescendantOf(top); n = n->GetNext())
                subtree.push_back(n);
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
                auto *item = dynamic_cast<TCatItem *>((*it)->Item());
                if (!item)
                    continue;
                // Both links are cut before the item can be deleted, so neither side is left
                // pointing at freed memory.
                item->SetTreeNode(nullptr);
                (*it)->SetData(nullptr);
                bool canDoIt = true;
                if (cat->OnDeleteItemQuery)
                    cat->OnDeleteItemQuery(cat, item, canDoIt);
                // A refused item stays in the catalogue without a node.
                if (canDoIt && item->GetOwnerCat() == cat)
                    cat->DeleteItem(item);
            }
            DeleteNode(top);
        }
        FDeleting = false;
        EndUpdate();
    }
    const int count = AbsoluteCount();
    FLastIndex = -1;
    if (count > 0) {
        // Focuses the row that moved up into the gap: with row 7 remembered and 5 rows left it is
        // row 4, and with no earlier focus row 0.
        FocusAbsolute(std::min(std::max(remembered, 0), count - 1));
        SelectNode(FocusedNode(), true);
        // The focus change may already have set the edited item; a second call is needed only if
        // it did not.
        if (!FEdited)
            DoChangeItem(-1, false);
    } else {
        DoChangeItem(-1, false);
    }
    if (cat->OnDeletedItems)
        cat->OnDeletedItems(cat);
}

// The copy must come first, as the deletion frees the items. If the question is then declined, the
// copy stays on the clipboard.
void TCatEditTreeList::CutSelected(bool ask)
{
    CopyToClipboard();
    DeleteSelected(ask);
}

// Places detached copies on the clipboard, so its content outlives the deletion of the originals.
void TCatEditTreeList::CopyToClipboard()
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    TWaitCursor wait;
    std::vector<TTreeListNode *> nodes = SelectionOrFocus();
    // The depth is recorded before OnCopyItems runs, so a handler can read it from the items.
    for (TTreeListNode *node : nodes)
        if (TLinesItem *item = node->Item())
            item->SetTreeLevel(quint16(std::max(0, node->Level())));
    // With a handler set this starts as false: the handler must turn it on to have the standard
    // copy made as well.
    bool useDefault = !cat->OnCopyItems;
    if (cat->OnCopyItems)
        cat->OnCopyItems(cat, this, useDefault);
    if (!useDefault)
        return;
    auto data = std::make_unique<TCollectionClipboardData>(cat->GetClipboardFormat());
    QList<const TCatItem *> added;
    auto add = [&](TTreeListNode *node) {
        auto *item = dynamic_cast<TCatItem *>(node->Item());
        // A node can be reached twice, once by itself and once through a collapsed parent, but is
        // copied once.
        if (!item || added.contains(item))
            return;
        added.append(item);
        TCatItem *copy = FreeCopyOf(*item);
        copy->SetTreeLevel(quint16(std::max(0, node->Level())));
        data->Add(copy);
    };
    std::sort(nodes.begin(), nodes.end(),
              [this](TTreeListNode *a, TTreeListNode *b) { return AbsoluteIndex(a) > AbsoluteIndex(b); });
    for (TTreeListNode *node : nodes) {
        add(node);
        // A collapsed node brings its hidden descendants along. An expanded one brings only
        // itself, and its children are copied only if they are chosen too.
        if (!node->Expanded)
            for (TTreeListNode *n = node->GetNext(); n && n->IsDescendantOf(node); n = n->GetNext())
                add(n);
    }
    ProgramClipboard().SetData(std::move(data));
}

// Inserts fresh copies of the clipboard items, leaving the clipboard's own in place so that they
// can be pasted again. As with copying, an OnPasteItems handler suppresses the standard paste
// unless it sets useDefault.
void TCatEditTreeList::PasteFromClipboard()
{
    TCustomCat *cat = Cat();
    if (!cat || !cat->HasClipboardFormat() || !ProgramClipboard().HasFormat(cat->GetClipboardFormat()))
        return;
    TWaitCursor wait;
    bool useDefault = !cat->OnPasteItems;
    if (cat->OnPasteItems)
        cat->OnPasteItems(cat, this, useDefault);
    if (!useDefault)
        return;
    auto *data = dynamic_cast<TCollectionClipboardData *>(ProgramClipboard().GetData());
    if (!data)
        return;
    const int start = FocusedAbsoluteIndex();
    int position = start;
    QList<TCatItem *> pasted;
    for (qint32 i = 0; i < data->Items().Count(); ++i) {
        auto *source = dynamic_cast<TCatItem *>(data->Items().At(i));
        if (!source)
            continue;
        TCatItem *copy = FreeCopyOf(*source);
        // A pasted item does not keep the predefined mark, and it gets a symbol made unique for
        // this catalogue.
        copy->SetPredefinied(false);
        copy->SetD_DisplaySymbol(cat->MakeUniqueCopySymbol(source->GetDisplaySymbol(), false));
        const int at = InsertItemAndNotify(position, copy);
        if (at < 0) {
            // An item that could not be inserted is skipped and the remaining ones are still
            // tried.
            if (copy->GetOwnerCat() != cat)
                delete copy;
            continue;
        }
        pasted.append(copy);
        position = at + 1;
    }
    cat->RefreshIndex();
    for (TTreeListNode *node : SelectedNodes())
        SelectNode(node, false);
    for (TCatItem *item : pasted)
        if (auto *node = static_cast<TTreeListNode *>(item->GetTreeNode()))
            node->Expanded = true;
    FLastIndex = -1;
    if (!pasted.isEmpty())
        FocusAbsolute(IndexOfItem(InsertNewItemBefore() ? pasted.first() : pasted.last()));
    else
        FocusAbsolute(InsertNewItemBefore() ? start - int(data->Items().Count()) : start);
    for (TCatItem *item : pasted)
        SelectNode(static_cast<TTreeListNode *>(item->GetTreeNode()), true);
    if (OnChange)
        OnChange(this);
    if (cat->OnLoadedItems)
        cat->OnLoadedItems(cat);
}

// Reads the file into a temporary catalogue and moves its items over one by one, asking about
// symbols that already exist here. A pending edit must be posted first, or nothing is loaded.
void TCatEditTreeList::LoadItemsFromFile(int index, const QString &fileName)
{
    TCustomCat *cat = Cat();
    if (!cat || !CanMoveOn())
        return;
    if (index >= 0)
        FocusAbsolute(index);
    std::unique_ptr<TCustomCat> temp = TCatItemsFile::LoadForImport(*cat, this, fileName, true);
    if (!temp)
        return;
    for (TTreeListNode *node : SelectedNodes())
        SelectNode(node, false);
    int position = FocusedAbsoluteIndex();
    // Zero means no standing answer. After "yes to all" it holds mrYes, so later clashes are
    // renamed without a question; "no to all" stores mrNo and they are dropped.
    int answerForAll = 0;
    int loaded = 0;
    // Looks at item 0 each time; every path through the body removes that item or leaves the loop,
    // so it ends.
    while (temp->GetCount() > 0) {
        TCatItem *item = temp->GetCatItem(0);
        item->SetPredefinied(false);
        TCatItem *clash = cat->GetAllowDuplicates() ? nullptr : cat->FindByDisplaySymbol(item->GetDisplaySymbol(), false);
        if (clash) {
            // The existing item admits no second copy, so the imported one is dropped without a
            // question.
            if (!clash->AcceptsImportedCopy()) {
                temp->FreeItemAt(0);
                continue;
            }
            const QString copySymbol = cat->MakeUniqueCopySymbol(item->GetDisplaySymbol(), false);
            int answer = answerForAll;
            if (!answer) {
                TCustomCat *owner = clash->GetOwnerCat() ? clash->GetOwnerCat() : cat;
                answer = MessageBoxById(MessageCaption(mcConfirmation), 2324, MB_ICONQUESTION | 9,
                                        {owner->GetCaption(), item->GetDisplaySymbol(), copySymbol});
                if (answer == mrYesToAll)
                    answerForAll = answer = mrYes;
                else if (answer == mrNoToAll)
                    answerForAll = answer = mrNo;
            }
            if (answer == mrNo) {
                temp->FreeItemAt(0);
                continue;
            }
            // Any other answer stops the import; items already inserted stay.
            if (answer != mrYes) {
                temp->Clear(false);
                break;
            }
            item->SetD_DisplaySymbol(copySymbol);
        }
        // Taken out of the temporary catalogue before the insertion, so that two catalogues never
        // hold it at once. Until it is inserted, this method has to delete it on failure.
        temp->RemoveItemAt(0);
        const int at = InsertItemAndNotify(position, item);
        if (at < 0) {
            if (item->GetOwnerCat() != cat)
                delete item;
            continue;
        }
        ++loaded;
        // The row just filled becomes the reference for the next item.
        position = at;
    }
    temp->DetachItems();
    temp.reset();
    cat->RefreshIndex();
    FLastIndex = -1;
    FocusAbsolute(position);
    if (loaded > 0 && cat->OnLoadedItems)
        cat->OnLoadedItems(cat);
}

// Hands over the selected items in their order from top to bottom. Unlike copy and delete, it does
// not fall back on the focused node.
void TCatEditTreeList::StoreItemsToFile(const QString &fileName)
{
    TCustomCat *cat = Cat();
    if (!cat)
        return;
    QList<TCatItem *> items;
    std::vector<TTreeListNode *> nodes = SelectedNodes();
    std::sort(nodes.begin(), nodes.end(),
              [this](TTreeListNode *a, TTreeListNode *b) { return AbsoluteIndex(a) < AbsoluteIndex(b); });
    for (TTreeListNode *node : nodes)
        if (auto *item = dynamic_cast<TCatItem *>(node->Item()))
            items.append(item);
    TCatItemsFile::StoreItems(*cat, this, fileName, items, true);
}

// Nothing is posted after a drag: the edited item and its backup are renewed and the focused row
// is focused again before OnMovedItems is told.
void TCatEditTreeList::DragEnded()
{
    TCustomCat *cat = Cat();
    FLastIndex = -1;
    const int focused = FocusedAbsoluteIndex();
    DoChangeItem(-1, false);
    FocusAbsolute(focused);
    RaiseCalculationStamp();
    if (cat && cat->OnMovedItems)
        cat->OnMovedItems(cat);
}

void TCatEditTreeList::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the base class handles the release, since that is where the drag can end; a
    // plain click therefore does not count as one.
    const bool dragging = IsDragging();
    TCatTreeList::mouseReleaseEvent(event);
    if (dragging && !IsDragging())
        DragEnded();
}

bool TCatEditTreeList::CanInsert() const { return Cat() && Cat()->CanInsertItems(); }

// One editable item is enough, because DeleteSelected leaves out chosen nodes that cannot be
// edited.
bool TCatEditTreeList::CanDelete() const
{
    if (!EditMode())
        return false;
    for (TTreeListNode *node : SelectionOrFocus())
        if (const TLinesItem *item = node->Item(); item && item->CanEdit())
            return true;
    return false;
}

bool TCatEditTreeList::CanOpen() const { return Cat() && Cat()->CanLoadItems(); }

// Needs a real selection; a focused row alone is not enough, as StoreItemsToFile takes only
// selected nodes.
bool TCatEditTreeList::CanSave() const { return Cat() && Cat()->CanStoreItems() && !SelectedNodes().empty(); }

// FBackup is present only when the edited item can be edited.
bool TCatEditTreeList::CanCancel() const { return FocusedNode() && FBackup && EditMode(); }

bool TCatEditTreeList::CanPost() const { return FocusedNode() != nullptr; }

bool TCatEditTreeList::CanCopy() const
{
    if (!Cat() || !Cat()->HasClipboardFormat())
        return false;
    for (TTreeListNode *node : SelectionOrFocus())
        if (const TLinesItem *item = node->Item(); item)
            return true;
    return false;
}

bool TCatEditTreeList::CanPaste() const
{
    return Cat() && Cat()->HasClipboardFormat() && ProgramClipboard().HasFormat(Cat()->GetClipboardFormat())
        && EditMode();
}

// EditMode comes first because it also proves that the catalogue exists.
bool TCatEditTreeList::CanCut() const { return EditMode() && Cat()->HasClipboardFormat() && CanDelete(); }

bool TCatEditTreeList::CanSelectAll() const
{
    return AbsoluteCount() > 1 && selectionMode() != QAbstractItemView::SingleSelection;
}
