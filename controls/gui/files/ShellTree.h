#pragma once
// The folder tree: the folders of the file system from a root down, filled on demand and sorted
// by name, with navigation to a path, a history of chosen folders, renaming, new folders, the
// context menu with the verbs of ShellVerbs, cut marks of items on the clipboard, dragging out and
// dropping onto folders. It keeps itself current: every folder whose children are shown is
// watched, and a change re-validates that folder's children (a folder renamed on disk keeps its
// node, matched by its inode). A connected file list (ShellList) shows the selected folder.
//
// The root name is a TRootSpecial identifier or an absolute path; "rsDesktop" (the top "/") after
// creation. Every node holds its folder's absolute path. Nothing touches the file system until the
// tree is first built (a root name set, a navigation, or shown). The process's current directory
// is never used or changed.
#include "controls/ShellItems.h"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <optional>

class TCustomShellList;

// One entry of the history: the root name at the time and the folder.
struct THistoryItem {
    QString RootName;
    TShellPath Path;
};

class TCustomShellTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCustomShellTree(QWidget *parent = nullptr);
    ~TCustomShellTree() override;

    // "rsDesktop".
    static QString DefaultRootName();

    const QString &RootName() const { return FRootName; }
    // Sets the root name and rebuilds the tree; a name that is neither a root identifier nor an
    // existing absolute path raises EShellError and leaves the root name empty.
    void SetRootName(const QString &name);

    // Right click shows the context menu of the selected item.
    bool AutoContext = true;
    // No renaming at all.
    bool ReadOnly = false;
    // Delay between a selection change by the user and its handling (history, file list).
    int ChangeDelay = 500;
    std::function<void(QObject *sender)> OnHistory;
    std::function<void(QObject *sender, QTreeWidgetItem *node)> OnRenamed;

    TCustomShellList *ShellList() const;
    void SetShellList(TCustomShellList *list);

    // Starts the history (once) with the selected folder.
    void StartHistory();
    // The history; none before StartHistory.
    const std::optional<QList<THistoryItem>> &History() const { return FHistory; }

    // The selected folder as the user types it; empty without selection.
    QString GetSelectedPath() const;
    // The selected folder; null without selection.
    TShellPath SelectedPidl() const;
    // Goes to the folder of an absolute path; raises EShellError for a path that does not exist
    // (the selection stays).
    void SetPath(const QString &path);
    // Selects the folder, expanding on the way; re-roots the tree at the top when the folder lies
    // outside the root. Nothing when it is selected already.
    void Navigate(const TShellPath &path);
    // Re-validates the nodes from the node down (climbing to the nearest folder that still
    // exists); full drops the children of collapsed nodes.
    void RefreshFrom(QTreeWidgetItem *node, bool full);
    // A new folder "Neuer Ordner (n)" under the node's folder, then its name edited. Beeps for a
    // node that is no folder; raises EShellError (the system's message) when the folder cannot
    // be made, and adds nothing then.
    void NewFolder(QTreeWidgetItem *node);
    void BeginRename(QTreeWidgetItem *node);
    // Renames the node's folder; a name the file system refuses leaves node and text unchanged
    // (the reason is shown). Answers whether it was renamed.
    bool RenameNode(QTreeWidgetItem *node, const QString &name);
    // Never the top; else the folder must allow renaming.
    static bool CanRenamePidl(const TShellPath &path);
    bool CanEdit(QTreeWidgetItem *node) const;
    // A node's name is being edited.
    bool IsEditing() const { return state() == EditingState; }
    // Runs a verb of ShellVerbs on the selected folder.
    void InvokeVerbOnSelected(const QString &verb);
    // Builds the tree again from the root.
    void Rebuild();

    // The folder of a node; null for none.
    static TShellPath NodePidl(const QTreeWidgetItem *node);
    // Whether a node shows the cut look.
    static bool IsCutNode(const QTreeWidgetItem *node);
    // The node whose folder equals the path, or none.
    QTreeWidgetItem *NodeOf(const TShellPath &path);
    // The first child of the node whose folder equals the path, or none.
    static QTreeWidgetItem *FindChildNode(const TShellPath &path, QTreeWidgetItem *node);
    // The deepest node on the way to the path (expanding on the way when asked).
    QTreeWidgetItem *FindNode(const TShellPath &path, bool expand);
    // The watcher of the shown folders (its signal arrives after the tree has handled a change).
    QFileSystemWatcher &Watcher() { return FWatcher; }

protected:
    virtual void DoHistory();
    virtual void DoRenamed(QTreeWidgetItem *node);

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class TBusy;
    friend class TShellNameDelegate;

    void HandleNeeded();
    TShellPath RootNameToPidl();
    void BuildRoot();
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const TShellPath &path, int index = -1);
    void InitNode(QTreeWidgetItem *node);
    void SetNodePath(QTreeWidgetItem *node, const TShellPath &path);
    void SetHasChildren(QTreeWidgetItem *node, bool has);
    bool FillNode(QTreeWidgetItem *node);
    void NodeExpanded(QTreeWidgetItem *node);
    void SortChildren(QTreeWidgetItem *node);
    void DeleteChildren(QTreeWidgetItem *node);
    void DeleteNode(QTreeWidgetItem *node);
    void Unwatch(QTreeWidgetItem *node);
    void Watch(QTreeWidgetItem *node);
    void ClearNodes();
    void LocateNode(const TShellPath &path, QTreeWidgetItem *&node, QTreeWidgetItem *&parent);
    void SelectPidl(const TShellPath &path);
    void SelectNodeNow(QTreeWidgetItem *node);
    void ResetRootTo(QTreeWidgetItem *node);
    void GoUp(bool control);
    void CurrentChanged(QTreeWidgetItem *node);
    void Change(QTreeWidgetItem *node);
    void AddHistory(const TShellPath &path);
    void UpdateShellList(QTreeWidgetItem *node);
    void RefreshNode(QTreeWidgetItem *node, bool full);
    void RemoveNode(QTreeWidgetItem *child, QTreeWidgetItem *parent);
    void FolderChanged(const QString &path);
    void ReadClipboard();
    void UpdateCutMarks(QTreeWidgetItem *node);
    // The folder node under a point of the viewport, or none.
    QTreeWidgetItem *NodeAtDropPoint(const QPoint &pos) const;
    void SetDropTarget(QTreeWidgetItem *node);

    QString FRootName;
    bool FBusy = false;
    bool FBuilt = false;
    std::optional<QList<THistoryItem>> FHistory;
    QPointer<TCustomShellList> FShellList;
    QFileSystemWatcher FWatcher;
    QTimer FChangeTimer;
    QList<TShellPath> FCutList;
    QTreeWidgetItem *FDropTarget = nullptr;
};

// The tree as forms place it.
class TShellTree : public TCustomShellTree {
    Q_OBJECT
public:
    using TCustomShellTree::TCustomShellTree;
};
