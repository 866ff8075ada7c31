/*
 * Shows folders as a lazily filled tree that can drive a connected file list. A node's children
 * are read when it is first expanded, and from then on its folder is watched, so changes on disk
 * arrive in FolderChanged and are merged into the existing nodes by RefreshNode. A new current
 * node passes through CurrentChanged, at once or after a delay, to Change, which records history
 * and fills the list. FBusy, set through TBusy, keeps those operations from running inside one
 * another. DeleteNode unwatches a node and clears the drop target before the node is freed.
 */
#include "controls/gui/files/ShellTree.h"

#include "controls/VisualServices.h"
#include "controls/gui/files/ShellDropSource.h"
#include "controls/gui/files/ShellList.h"
#include "controls/gui/files/ShellVerbs.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>

#include <cstring>
#include <sys/stat.h>

namespace {

// State kept in each node's item data. The path is the node's identity in the tree, the inode
// recognises a renamed folder, and the plain icon is kept apart because the visible one may be the
// cut version.
enum TNodeRole {
    PathRole = Qt::UserRole + 1,
    InodeRole,
    CutRole,
    WatchedRole,
    HasChildrenRole,
    IconRole,
};

// The identity of a folder on its file system; empty when it cannot be read.
QString InodeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // An inode number is unique within one file system, so the device number is put in front:
    // device 5 and inode 77 give "5:77".
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

const QCollator &NameCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits are compared as numbers, so "Folder 2" comes before "Folder 10".
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

// A node, sorted by the names of the folders.
class TShellNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidgetItem::sortChildren orders through this operator, which is how the comparison
    // below takes effect.
    bool operator<(const QTreeWidgetItem &other) const override { return CompareNodes(*this, other) < 0; }

    // The sort handler: folder names as the file manager orders them, equal names by their code points.
    static int CompareNodes(const QTreeWidgetItem &a, const QTreeWidgetItem &b)
    {
        // The collator ignores case and may call different names equal. Code points then decide,
        // so "ABC" comes before "abc" and the order does not depend on how the nodes were
        // inserted.
        const int order = NameCollator().compare(a.text(0), b.text(0));
        return order != 0 ? order : QString::compare(a.text(0), b.text(0));
    }
};

} // namespace

// Renaming at the end of label editing: the node's text changes only when the folder was renamed.
class TShellNameDelegate : public QStyledItemDelegate {
public:
    TShellNameDelegate(TCustomShellTree *tree) : QStyledItemDelegate(tree), FTree(tree) {}
    // The base implementation is not called, since it would write the text into the node before
    // the disk agreed. RenameNode sets the text itself after success; an unchanged text does
    // nothing.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *node = FTree->itemFromIndex(index);
        if (edit && node && edit->text() != node->text(0))
            FTree->RenameNode(node, edit->text());
    }

private:
    TCustomShellTree *FTree;
};

// Sets FBusy for a scope and puts back the former value, not false. A guard nested in a busy
// operation therefore leaves the outer one busy when it ends.
class TCustomShellTree::TBusy {
public:
    explicit TBusy(TCustomShellTree &tree) : FTree(tree), FWasBusy(tree.FBusy) { tree.FBusy = true; }
    ~TBusy() { FTree.FBusy = FWasBusy; }

private:
    TCustomShellTree &FTree;
    bool FWasBusy;
};

namespace {
// Node updates suspended for the life of the scope.
class TSuspendedUpdates {
public:
    // Keeps the former state for the same reason as TBusy: FillNode suspends updates inside
    // operations that already did, and must not switch painting on early.
    explicit TSuspendedUpdates(QWidget *widget) : FWidget(widget), FWas(widget->updatesEnabled())
    {
        widget->setUpdatesEnabled(false);
    }
    ~TSuspendedUpdates() { FWidget->setUpdatesEnabled(FWas); }

private:
    QWidget *FWidget;
    bool FWas;
};
} // namespace

TCustomShellTree::TCustomShellTree(QWidget *parent) : QTreeWidget(parent), FRootName(DefaultRootName())
{
    setObjectName(QStringLiteral("ShellTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    // Order is made by explicit SortChildren calls, which lets NewFolder keep its new node at the
    // top until it has been named.
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TShellNameDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAutoExpandDelay(1000);
    setAutoScroll(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Runs once after the last change of the current node and reads the current item only when it
    // fires, so nodes passed on the way are skipped.
    FChangeTimer.setSingleShot(true);
    connect(&FChangeTimer, &QTimer::timeout, this, [this] { Change(currentItem()); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { CurrentChanged(node); });
    connect(this, &QTreeWidget::itemExpanded, this, &TCustomShellTree::NodeExpanded);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TCustomShellTree::FolderChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TCustomShellTree::ReadClipboard);
}

TCustomShellTree::~TCustomShellTree()
{
    FChangeTimer.stop();
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    disconnect(&FWatcher, nullptr, this, nullptr);
    if (FShellList) {
        // The list forgets the tree and shows nothing.
        TCustomShellList *list = FShellList;
        // Cleared before the list is told. With its tree pointer gone the list's RefreshFromTree
        // asks for a null path and empties itself.
        FShellList.clear();
        list->SetShellTree(nullptr);
        list->RefreshFromTree();
    }
    // Deleting the nodes moves the current item; with signals blocked this no longer reaches
    // CurrentChanged and the history or list behind it.
    const QSignalBlocker blocker(this);
    FBusy = true;
    clear();
}

QString TCustomShellTree::DefaultRootName() { return RootSpecialName(rsDesktop); }

void TCustomShellTree::SetRootName(const QString &name)
{
    FRootName = name;
    // If the tree is busy, Rebuild returns at once and FBuilt stays false, so HandleNeeded or the
    // next show builds the new root.
    FBuilt = false;
    Rebuild();
}

TCustomShellList *TCustomShellTree::ShellList() const { return FShellList.data(); }

void TCustomShellTree::SetShellList(TCustomShellList *list)
{
    if (FShellList == list)
        return;
    // The former list is released first, so no two lists point to this tree. The new list is
    // connected but not filled here; the next change or refresh does that.
    if (FShellList)
        FShellList->SetShellTree(nullptr);
    FShellList = list;
    if (list)
        list->SetShellTree(this);
}

// --- Nodes

TShellPath TCustomShellTree::NodePidl(const QTreeWidgetItem *node)
{
    // The path is made anew from the stored text on each call. A null node gives a null path, so
    // callers can pass currentItem() unchecked.
    return node ? TShellPath::FromFileSystem(node->data(0, PathRole).toString()) : TShellPath();
}

bool TCustomShellTree::IsCutNode(const QTreeWidgetItem *node) { return node && node->data(0, CutRole).toBool(); }

void TCustomShellTree::HandleNeeded()
{
    if (!FBuilt)
        Rebuild();
}

TShellPath TCustomShellTree::RootNameToPidl()
{
    TRootSpecial special;
    // A known special name wins over a path of the same spelling. When neither gives a folder,
    // FRootName is emptied before the exception leaves.
    if (RootSpecialFromName(FRootName, special)) {
        const TShellPath path = PidlSpecialFolder(special);
        if (!path.IsNull())
            return path;
        // Copied because the member is cleared before the message is put together.
        const QString name = FRootName;
        FRootName.clear();
        throw EShellError(QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(std::strerror(ENOENT)), name));
    }
    try {
        return PidlFromPath(FRootName);
    } catch (...) {
        FRootName.clear();
        throw;
    }
}

void TCustomShellTree::BuildRoot()
{
    // The old nodes go before the new root is looked up, so a root that cannot be resolved leaves
    // an empty tree along with the exception.
    ClearNodes();
    const TShellPath root = RootNameToPidl();
    setRootIsDecorated(!PidlIsDesktop(root));
    QTreeWidgetItem *node = AddNode(nullptr, root);
    // Expanding emits itemExpanded, and NodeExpanded then reads the first level. Signals must not
    // be blocked here, or the root would stay unread.
    node->setExpanded(true);
}

void TCustomShellTree::Rebuild()
{
    if (FBusy)
        return;
    TBusy busy(*this);
    // Set before building, so a root that fails is not tried again each time the widget is shown.
    FBuilt = true;
    TSuspendedUpdates updates(this);
    BuildRoot();
    SelectNodeNow(topLevelItem(0));
}

QTreeWidgetItem *TCustomShellTree::AddNode(QTreeWidgetItem *parent, const TShellPath &path, int index)
{
    auto *node = new TShellNode;
    node->setData(0, PathRole, path.Text());
    // Path and inode are stored before InitNode, which derives name, icon and marks from the
    // stored path.
    node->setData(0, InodeRole, InodeOf(path.Text()));
    if (!parent)
        addTopLevelItem(node);
    else if (index >= 0)
        parent->insertChild(index, node);
    else
        parent->addChild(node);
    InitNode(node);
    return node;
}

void TCustomShellTree::InitNode(QTreeWidgetItem *node)
{
    const TShellPath path = NodePidl(node);
    const quint32 attributes = PidlAttributes(path, SFGAO_HASSUBFOLDER | SFGAO_SHARE);
    const QIcon icon = ShellIcon(path);
    node->setData(0, IconRole, icon);
    node->setText(0, PidlDisplayName(path));
    node->setToolTip(0, PidlParseName(path));
    // The expand button appears from the attribute alone; the subfolders themselves are not read
    // until the node is opened.
    SetHasChildren(node, attributes & SFGAO_HASSUBFOLDER);
    bool cut = false;
    for (const TShellPath &item : FCutList)
        cut = cut || PidlEqual(item, path);
    node->setData(0, CutRole, cut);
    node->setIcon(0, cut ? CutIcon(icon) : icon);
    node->setForeground(0, cut ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
}

// Gives the node a new path, text and tooltip excepted. The watch is tied to the path, so it is
// taken off under the old one and put back under the new one. Paths of child nodes stay as they
// were until RefreshNode recomputes them.
void TCustomShellTree::SetNodePath(QTreeWidgetItem *node, const TShellPath &path)
{
    const bool watched = node->data(0, WatchedRole).toBool();
    if (watched)
        Unwatch(node);
    node->setData(0, PathRole, path.Text());
    node->setData(0, InodeRole, InodeOf(path.Text()));
    if (watched)
        Watch(node);
}

void TCustomShellTree::SetHasChildren(QTreeWidgetItem *node, bool has)
{
    // The stored flag is what NodeExpanded tests before reading and the policy is what the user
    // sees; they are set together so they cannot differ.
    node->setData(0, HasChildrenRole, has);
    node->setChildIndicatorPolicy(has ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
}

void TCustomShellTree::Watch(QTreeWidgetItem *node)
{
    const QString path = NodePidl(node).Text();
    if (path.isEmpty() || node->data(0, WatchedRole).toBool())
        return;
    node->setData(0, WatchedRole, true);
    // The node is flagged even if the watcher already has the path, and the check keeps the path
    // from being added twice.
    if (!FWatcher.directories().contains(path))
        FWatcher.addPath(path);
}

// Takes the path from the node, so it has to run while the old path is still stored there.
void TCustomShellTree::Unwatch(QTreeWidgetItem *node)
{
    if (!node->data(0, WatchedRole).toBool())
        return;
    node->setData(0, WatchedRole, false);
    const QString path = NodePidl(node).Text();
    if (FWatcher.directories().contains(path))
        FWatcher.removePath(path);
}

bool TCustomShellTree::FillNode(QTreeWidgetItem *node)
{
    TWaitCursor wait;
    TSuspendedUpdates updates(this);
    QList<TShellPath> folders;
    // On failure the node is left as it was, with no children and no watch, and the caller decides
    // what to show.
    if (!EnumerateFolder(NodePidl(node), true, folders))
        return false;
    for (const TShellPath &folder : folders)
        if (PidlAttributes(folder, SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR))
            AddNode(node, folder);
    SortChildren(node);
    Watch(node);
    return true;
}

// Reads the children on first opening. A node filled earlier is just watched again, which does
// nothing when its watch is still in place.
void TCustomShellTree::NodeExpanded(QTreeWidgetItem *node)
{
    if (node->childCount() == 0 && node->data(0, HasChildrenRole).toBool()) {
        if (!FillNode(node)) {
            // Refused: the button stays, the user may try again.
            const QSignalBlocker blocker(this);
            node->setExpanded(false);
            return;
        }
    } else if (node->childCount() > 0) {
        Watch(node);
    }
    // Replaces the guess made from the attribute by the real count: a folder whose subfolders were
    // all left out by FillNode loses its button.
    SetHasChildren(node, node->childCount() > 0);
}

void TCustomShellTree::SortChildren(QTreeWidgetItem *node) { node->sortChildren(0, Qt::AscendingOrder); }

void TCustomShellTree::DeleteNode(QTreeWidgetItem *node)
{
    // Children go first, so that each one passes through here and gives up its own watch. Deleting
    // the node directly would free them without that.
    DeleteChildren(node);
    Unwatch(node);
    // The drag highlight is a plain pointer and would dangle once the node is freed.
    if (FDropTarget == node)
        FDropTarget = nullptr;
    delete node;
}

void TCustomShellTree::DeleteChildren(QTreeWidgetItem *node)
{
    while (node->childCount() > 0)
        DeleteNode(node->child(node->childCount() - 1));
}

void TCustomShellTree::ClearNodes()
{
    while (topLevelItemCount() > 0)
        DeleteNode(topLevelItem(topLevelItemCount() - 1));
    // Removes what is left in the watcher; the check is there because removePaths complains about
    // an empty list.
    if (!FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.directories());
}

// --- Navigation

QTreeWidgetItem *TCustomShellTree::NodeOf(const TShellPath &path)
{
    // FindNode answers with the nearest shown ancestor when the folder itself has no node, so the
    // result counts only if its path is equal.
    QTreeWidgetItem *node = FindNode(path, false);
    return node && PidlEqual(NodePidl(node), path) ? node : nullptr;
}

QTreeWidgetItem *TCustomShellTree::FindChildNode(const TShellPath &path, QTreeWidgetItem *node)
{
    for (int c = 0; node && c < node->childCount(); ++c)
        if (PidlEqual(NodePidl(node->child(c)), path))
            return node->child(c);
    return nullptr;
}

// Walks down from the root along the path and returns the deepest node reached, which may be an
// ancestor or, for a path outside the root, the root itself. Callers that need the exact folder
// compare paths. With expand set, each level is read on the way.
QTreeWidgetItem *TCustomShellTree::FindNode(const TShellPath &path, bool expand)
{
    QTreeWidgetItem *node = topLevelItem(0);
    if (!node || PidlEqual(NodePidl(node), path))
        return node;
    const QList<TShellPath> chain = PidlChain(path);
    // Skips the levels above and including the root. A root with a count of 2 starts the walk at
    // chain[2], the entry for one of its children.
    for (int i = PidlCount(NodePidl(node)); i < chain.size(); ++i) {
        if (expand)
            node->setExpanded(true);
        QTreeWidgetItem *next = FindChildNode(chain[i], node);
        if (!next)
            break;
        node = next;
    }
    return node;
}

// Gives one of three answers: the node and its parent, no node but the parent under which it
// belongs, or neither when the direct parent is not shown.
void TCustomShellTree::LocateNode(const TShellPath &path, QTreeWidgetItem *&node, QTreeWidgetItem *&parent)
{
    QTreeWidgetItem *found = FindNode(path, false);
    node = nullptr;
    parent = nullptr;
    if (found && PidlEqual(NodePidl(found), path)) {
        node = found;
        parent = found->parent();
        return;
    }
    TShellPath up = path;
    PidlStripLast(up);
    if (found && PidlEqual(NodePidl(found), up))
        parent = found;
}

// With the delay at 0 CurrentChanged calls Change inside setCurrentItem, so history and list are
// up to date on return. A node that is already current causes no signal and hence no update.
void TCustomShellTree::SelectNodeNow(QTreeWidgetItem *node)
{
    const int delay = ChangeDelay;
    ChangeDelay = 0;
    setCurrentItem(node);
    ChangeDelay = delay;
}

void TCustomShellTree::SelectPidl(const TShellPath &path)
{
    // If a part of the path is missing, the nearest ancestor is selected instead.
    QTreeWidgetItem *node = FindNode(path, true);
    SelectNodeNow(node);
    if (node)
        scrollToItem(node);
}

void TCustomShellTree::Navigate(const TShellPath &path)
{
    if (FBusy || path.IsNull())
        return;
    // Has to come before the busy guard, because Rebuild returns without doing anything while
    // FBusy is set.
    HandleNeeded();
    TBusy busy(*this);
    if (PidlEqual(SelectedPidl(), path))
        return;
    TSuspendedUpdates updates(this);
    // A path outside the shown root cannot be reached by walking down, so the tree is rebuilt from
    // the default root first.
    if (!PidlIsAncestor(NodePidl(topLevelItem(0)), path)) {
        FRootName = DefaultRootName();
        BuildRoot();
    }
    SelectPidl(path);
}

void TCustomShellTree::SetPath(const QString &path) { Navigate(PidlFromPath(path)); }

TShellPath TCustomShellTree::SelectedPidl() const { return NodePidl(currentItem()); }

QString TCustomShellTree::GetSelectedPath() const
{
    const TShellPath path = SelectedPidl();
    return path.IsNull() ? QString() : PidlParseName(path);
}

void TCustomShellTree::ResetRootTo(QTreeWidgetItem *node)
{
    // Read first, since BuildRoot deletes the node. Callers hold FBusy across the rebuild.
    const TShellPath path = NodePidl(node);
    FRootName = DefaultRootName();
    BuildRoot();
    if (!path.IsNull())
        SelectPidl(path);
    else
        SelectNodeNow(topLevelItem(0));
}

void TCustomShellTree::GoUp(bool control)
{
    if (FBusy)
        return;
    QTreeWidgetItem *node = currentItem();
    QTreeWidgetItem *first = topLevelItem(0);
    if (!node || !first)
        return;
    // Without Ctrl this acts when the selected node is the top one and not the desktop; with Ctrl
    // it acts from any node as long as the top one is not the desktop. The folder stays selected
    // and gains its ancestors above it.
    if (control ? PidlIsDesktop(NodePidl(first)) : (node != first || PidlIsDesktop(NodePidl(node))))
        return;
    TBusy busy(*this);
    TWaitCursor wait;
    TSuspendedUpdates updates(this);
    ResetRootTo(node);
}

void TCustomShellTree::CurrentChanged(QTreeWidgetItem *node)
{
    if (ChangeDelay <= 0) {
        FChangeTimer.stop();
        Change(node);
    } else {
        // Each further change restarts the timer, so moving quickly with the arrow keys loads the
        // list once, for the node where the movement ends.
        FChangeTimer.start(ChangeDelay);
    }
}

void TCustomShellTree::Change(QTreeWidgetItem *node)
{
    if (node)
        AddHistory(NodePidl(node));
    UpdateShellList(node);
}

void TCustomShellTree::StartHistory()
{
    if (FHistory)
        return;
    // Until this has run AddHistory records nothing. The current folder becomes the first entry.
    FHistory.emplace();
    if (currentItem())
        AddHistory(NodePidl(currentItem()));
}

void TCustomShellTree::AddHistory(const TShellPath &path)
{
    if (!FHistory)
        return;
    if (!FHistory->isEmpty()) {
        const THistoryItem &last = FHistory->last();
        // Repeats are dropped against the last entry alone, and both parts must match: the same
        // folder reached under another root is a new entry.
        if (QString::localeAwareCompare(last.RootName.toLower(), FRootName.toLower()) == 0 && PidlEqual(last.Path, path))
            return;
    }
    FHistory->append({FRootName, path});
    DoHistory();
}

void TCustomShellTree::DoHistory()
{
    if (OnHistory)
        OnHistory(this);
}

void TCustomShellTree::DoRenamed(QTreeWidgetItem *node)
{
    if (OnRenamed)
        OnRenamed(this, node);
    // The list still holds the old path of the folder it shows, so it is read again under the new
    // one.
    if (node == currentItem())
        UpdateShellList(node);
}

void TCustomShellTree::UpdateShellList(QTreeWidgetItem *node)
{
    if (!FShellList)
        return;
    // Errors are shown here because the calls often come from signal handlers, which must not let
    // an exception out.
    try {
        FShellList->Populate(NodePidl(node));
    } catch (const Exception &e) {
        ShowShellError(e);
    }
}

// --- Refresh

void TCustomShellTree::RefreshNode(QTreeWidgetItem *node, bool full)
{
    const TShellPath path = NodePidl(node);
    // Three cases. An open node, or a closed one with children on a normal refresh, is merged with
    // the disk. A closed one on a full refresh drops its children, to be read at the next opening.
    // One without children just gets its button updated.
    if (node->isExpanded() || (node->childCount() > 0 && !full)) {
        QStringList noted;
        QList<QTreeWidgetItem *> lost;
        const int count = node->childCount();
        QList<QTreeWidgetItem *> children;
        for (int i = 0; i < count; ++i)
            children.append(node->child(i));
        for (QTreeWidgetItem *child : children) {
            const TShellPath last = PidlLast(NodePidl(child));
            // The child's path is rebuilt from the parent's current one. After a rename of /a to
            // /b, the child /a/c is looked up as /b/c and takes that path if the folder exists.
            const TShellPath fresh = PidlConcat(path, last);
            if (PidlFolderExists(fresh)) {
                if (!PidlEqual(fresh, NodePidl(child)))
                    SetNodePath(child, fresh);
                noted.append(last.Text());
                RefreshNode(child, full);
            } else {
                // Not deleted yet: a missing folder may turn up below under another name.
                lost.append(child);
            }
        }
        QList<TShellPath> folders;
        bool added = false;
        QList<QTreeWidgetItem *> renamed;
        if (EnumerateFolder(path, true, folders)) {
            for (const TShellPath &folder : folders) {
                if (noted.contains(PidlLast(folder).Text()))
                    continue;
                if (!PidlAttributes(folder, SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR))
                    continue;
                // A folder renamed on disk keeps its node (and its children) under the new name.
                const QString inode = InodeOf(folder.Text());
                QTreeWidgetItem *same = nullptr;
                // If "Old" had the inode "5:77" and is missing, while the new folder "New" has
                // "5:77", the node of "Old" is kept for it. An unreadable, empty inode matches
                // nothing.
                for (QTreeWidgetItem *child : lost)
                    if (!inode.isEmpty() && child->data(0, InodeRole).toString() == inode)
                        same = child;
                if (same) {
                    // Taken off the list so that it is not removed below and no second folder can
                    // claim it.
                    lost.removeOne(same);
                    SetNodePath(same, folder);
                    same->setText(0, PidlDisplayName(folder));
                    same->setToolTip(0, PidlParseName(folder));
                    RefreshNode(same, full);
                    renamed.append(same);
                } else {
                    AddNode(node, folder);
                }
                added = true;
            }
        }
        for (QTreeWidgetItem *child : lost)
            RemoveNode(child, node);
        if (added)
            SortChildren(node);
        // Reported last, when the nodes are complete and sorted, because OnRenamed may look at the
        // tree.
        for (QTreeWidgetItem *child : renamed)
            DoRenamed(child);
    } else if (node->childCount() > 0 && full) {
        // The node will be read afresh when opened, and FillNode then watches it again.
        DeleteChildren(node);
        Unwatch(node);
    }
    const quint32 attributes = PidlAttributes(path, SFGAO_HASSUBFOLDER | SFGAO_SHARE);
    SetHasChildren(node, (attributes & SFGAO_HASSUBFOLDER) || node->childCount() > 0);
}

void TCustomShellTree::RemoveNode(QTreeWidgetItem *child, QTreeWidgetItem *parent)
{
    QTreeWidgetItem *selected = currentItem();
    // If the selection lies in the subtree to be removed, it moves to the parent first. Otherwise
    // the deletion would let the view pick some neighbour.
    for (QTreeWidgetItem *up = selected; up; up = up->parent())
        if (up == child) {
            SelectNodeNow(parent);
            break;
        }
    if (parent && parent->childCount() == 1)
        DeleteChildren(parent);
    else
        DeleteNode(child);
}

void TCustomShellTree::RefreshFrom(QTreeWidgetItem *node, bool full)
{
    if (FBusy || !node)
        return;
    TBusy busy(*this);
    TWaitCursor wait;
    TSuspendedUpdates updates(this);
    // Climbs to the nearest folder that still exists: if /a/b/c and /a/b are gone, /a is
    // refreshed, which removes the node of b. If the root is gone too, the tree returns to the
    // default root.
    while (!PidlFolderExists(NodePidl(node))) {
        if (!node->parent()) {
            ResetRootTo(node);
            return;
        }
        node = node->parent();
    }
    RefreshNode(node, full);
    UpdateShellList(currentItem());
}

void TCustomShellTree::FolderChanged(const QString &path)
{
    if (FBusy) {
        // Handled once the tree is free again.
        QTimer::singleShot(50, this, [this, path] { FolderChanged(path); });
        return;
    }
    QTreeWidgetItem *node = NodeOf(TShellPath::FromFileSystem(path));
    if (!node)
        return;
    if (!PidlFolderExists(NodePidl(node))) {
        // Gone: its parent's change removes it; a root that is gone re-roots the tree.
        if (!node->parent())
            RefreshFrom(node, false);
        else
            Unwatch(node);
        return;
    }
    TBusy busy(*this);
    TSuspendedUpdates updates(this);
    // Unlike RefreshFrom this does not reload the list at the end, as the list follows its own
    // folder with a watcher.
    RefreshNode(node, false);
}

// --- Renaming and new folders

bool TCustomShellTree::CanRenamePidl(const TShellPath &path)
{
    return !path.IsNull() && !PidlIsDesktop(path) && PidlHasAttributes(path, SFGAO_CANRENAME);
}

bool TCustomShellTree::CanEdit(QTreeWidgetItem *node) const
{
    return node && !ReadOnly && CanRenamePidl(NodePidl(node));
}

void TCustomShellTree::BeginRename(QTreeWidgetItem *node)
{
    if (!CanEdit(node))
        return;
    // An item must be editable for editItem to open an editor. The flag may stay set, since the
    // tree has no edit triggers that would start one by a click.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    scrollToItem(node);
    editItem(node, 0);
}

bool TCustomShellTree::RenameNode(QTreeWidgetItem *node, const QString &name)
{
    if (FBusy || !node)
        return false;
    TShellPath renamed;
    try {
        renamed = RenameItem(NodePidl(node), name);
    } catch (const Exception &e) {
        ShowShellError(e);  // not while busy: changes arriving meanwhile wait for the tree
        return false;
    }
    TBusy busy(*this);
    // The node gets its new path first, because RefreshNode below derives the children's paths
    // from it.
    SetNodePath(node, renamed);
    node->setText(0, PidlDisplayName(renamed));
    node->setToolTip(0, PidlParseName(renamed));
    SelectNodeNow(node);
    RefreshNode(node, false);
    if (node->parent())
        SortChildren(node->parent());
    scrollToItem(node);
    DoRenamed(node);
    return true;
}

void TCustomShellTree::NewFolder(QTreeWidgetItem *node)
{
    if (FBusy || !node)
        return;
    // Places that are not real folders cannot take a new one; the user hears a beep and nothing is
    // changed.
    if (!PidlIsFileFolder(NodePidl(node))) {
        ErrorBeep();
        return;
    }
    QTreeWidgetItem *child = nullptr;
    {
        // The guard ends with this block, before the name editor opens, because RenameNode refuses
        // to work while the tree is busy.
        TBusy busy(*this);
        const TShellPath folder = NodePidl(node);
        const QString path = NextNewFolderPath(folder.Text());
        // Opened before the folder is created, so that reading the children cannot list the new
        // folder and AddNode adds it just once.
        node->setExpanded(true);
        CreateFolder(path);
        // Placed first instead of sorted in; RenameNode sorts the siblings when the folder gets
        // its name.
        child = AddNode(node, TShellPath::FromFileSystem(path), 0);
        SetHasChildren(node, true);
        node->setExpanded(true);
    }
    BeginRename(child);
}

// --- Verbs, keys and mouse

void TCustomShellTree::InvokeVerbOnSelected(const QString &verb)
{
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return;
    const TShellPath path = NodePidl(node);
    if (verb == QLatin1String(VerbOpen))
        ShellOpenPidl(path);
    else if (verb == QLatin1String(VerbRename))
        BeginRename(node);
    else if (verb == QLatin1String(VerbNewFolder)) {
        try {
            NewFolder(node);
        } catch (const Exception &e) {
            ShowShellError(e);
        }
    } else if (verb == QLatin1String(VerbCopy) || verb == QLatin1String(VerbCut)) {
        PutItemsOnClipboard({path}, verb == QLatin1String(VerbCut));
    } else if (verb == QLatin1String(VerbPaste)) {
        if (!PasteItemsInto(path).isEmpty())
            RefreshFrom(NodeOf(path) ? NodeOf(path) : node, false);
    } else if (verb == QLatin1String(VerbDelete)) {
        // The deleted folder's node is passed on purpose: RefreshFrom climbs from it to a parent
        // that exists, whose refresh removes the node.
        if (DeleteItemsAsking({path}))
            RefreshFrom(node, false);
    }
}

void TCustomShellTree::keyPressEvent(QKeyEvent *event)
{
    if (state() == QAbstractItemView::EditingState) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Backspace:
        GoUp(control);
        break;
    case Qt::Key_Insert:
        InvokeVerbOnSelected(QString::fromLatin1(VerbNewFolder));
        break;
    case Qt::Key_Delete:
        InvokeVerbOnSelected(QString::fromLatin1(VerbDelete));
        break;
    case Qt::Key_F2:
        BeginRename(currentItem());
        break;
    case Qt::Key_F5:
        // F5 refreshes from the root, Ctrl+F5 from the selected node. Alt asks for the full form,
        // which discards the children of closed nodes.
        RefreshFrom(control ? currentItem() : topLevelItem(0), alt);
        break;
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        if (!control) {
            QTreeWidget::keyPressEvent(event);
            return;
        }
        InvokeVerbOnSelected(QString::fromLatin1(event->key() == Qt::Key_C ? VerbCopy
                                                 : event->key() == Qt::Key_V ? VerbPaste
                                                                             : VerbCut));
        break;
    default:
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TCustomShellTree::mousePressEvent(QMouseEvent *event)
{
    // A change still waiting from the keyboard is carried out before the click can move the
    // current item, or its folder would be missing from the history.
    if (FChangeTimer.isActive()) {
        FChangeTimer.stop();
        Change(currentItem());
    }
    QTreeWidget::mousePressEvent(event);
}

void TCustomShellTree::contextMenuEvent(QContextMenuEvent *event)
{
    if (!AutoContext) {
        QTreeWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    // The menu belongs to the current node, not to the position of the click.
    QTreeWidgetItem *node = currentItem();
    if (!node)
        return;
    TShellMenuState state;
    state.CanRename = CanEdit(node);
    state.CanNewFolder = PidlIsFileFolder(NodePidl(node));
    state.CanPaste = ClipboardHasItems();
    const QString verb = ShowShellContextMenu(this, event->globalPos(), state);
    if (!verb.isEmpty())
        InvokeVerbOnSelected(verb);
}

void TCustomShellTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    // The tree is first built when it is shown, unless a navigation needed it earlier.
    if (!FBuilt) {
        try {
            Rebuild();
        } catch (const Exception &e) {
            ShowShellError(e);
        }
    }
}

// --- Clipboard

void TCustomShellTree::ReadClipboard()
{
    if (FBusy)
        return;
    FCutList = ReadClipboardItems(QGuiApplication::clipboard()->mimeData()).Items;
    TWaitCursor wait;
    for (int i = 0; i < topLevelItemCount(); ++i)
        UpdateCutMarks(topLevelItem(i));
}

void TCustomShellTree::UpdateCutMarks(QTreeWidgetItem *node)
{
    const TShellPath path = NodePidl(node);
    bool cut = false;
    for (const TShellPath &item : FCutList)
        cut = cut || PidlEqual(item, path);
    // A node is repainted just when its mark differs. The plain icon stored by InitNode is the
    // source, since the visible one may already be the cut version.
    if (cut != IsCutNode(node)) {
        node->setData(0, CutRole, cut);
        const QIcon icon = node->data(0, IconRole).value<QIcon>();
        node->setIcon(0, cut ? CutIcon(icon) : icon);
        node->setForeground(0, cut ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
    }
    // Children of closed nodes are visited as well, because opening a filled node does not compute
    // the marks again.
    for (int i = 0; i < node->childCount(); ++i)
        UpdateCutMarks(node->child(i));
}

// --- Dragging and dropping

void TCustomShellTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *node = currentItem();
    const TShellPath path = NodePidl(node);
    // The desktop node stands for the base of the tree and cannot be dragged.
    if (!node || PidlIsDesktop(path))
        return;
    TDropSource(false).Exec(this, {path}, PidlAttributes(path, SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK));
}

QTreeWidgetItem *TCustomShellTree::NodeAtDropPoint(const QPoint &pos) const
{
    QTreeWidgetItem *node = itemAt(pos);
    // A node that is not a file folder counts as no target, in the same way as empty space.
    return node && PidlIsFileFolder(NodePidl(node)) ? node : nullptr;
}

// At most one node is highlighted at a time; the former one gets its default background back
// before the new one is coloured.
void TCustomShellTree::SetDropTarget(QTreeWidgetItem *node)
{
    if (FDropTarget == node)
        return;
    if (FDropTarget)
        FDropTarget->setBackground(0, QBrush());
    FDropTarget = node;
    if (node)
        node->setBackground(0, palette().brush(QPalette::Highlight).color().lighter(160));
}

void TCustomShellTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (ReadClipboardItems(event->mimeData()).Items.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TCustomShellTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidget::dragMoveEvent(event);  // DragAutoScroll and expanding on hover (autoExpandDelay)
    // The base class has set its own answer for the event by now. The lines below replace it, so
    // that acceptance depends on a folder node and on dragged files.
    QTreeWidgetItem *node = NodeAtDropPoint(event->position().toPoint());
    SetDropTarget(node);
    if (node && !ReadClipboardItems(event->mimeData()).Items.isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCustomShellTree::dragLeaveEvent(QDragLeaveEvent *event)
{
    SetDropTarget(nullptr);
    QTreeWidget::dragLeaveEvent(event);
}

void TCustomShellTree::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *node = NodeAtDropPoint(event->position().toPoint());
    // The highlight is removed before the target is checked, so it does not stay behind after a
    // refused drop.
    SetDropTarget(nullptr);
    if (!node) {
        event->ignore();
        return;
    }
    const TShellPath target = NodePidl(node);
    const bool move = event->dropAction() == Qt::MoveAction;
    // The base class is not called, since it would move tree items by itself. Nodes change through
    // this refresh, and just when something was dropped in.
    if (!DropItemsInto(event->mimeData(), target, move).isEmpty())
        RefreshFrom(node, false);
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}
