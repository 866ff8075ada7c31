#pragma once
// The file list: the plain files of one folder in columns for name, size, type and modification
// date, sorted by a clicked column, with the context menu of ShellVerbs, renaming, opening, cut
// marks of items on the clipboard, dragging files out and dropping into the folder. Connected to
// a folder tree (TCustomShellTree::SetShellList) it shows the tree's selected folder.
//
// While a folder is shown its watcher (TFileNotifyWatcher, owned by the list) reads it again after
// every change, keeping the selection; the watcher is destroyed with the list or when another
// folder is shown, so no change reaches a list that is gone. Folders, links and hidden files are
// not listed. The view asks the list for the items it shows (a model over the item list).
#include "controls/ShellItems.h"

#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <array>
#include <functional>
#include <memory>

class QMenu;
class TCustomShellTree;
class TFileNotifyWatcher;
class TShellListModel;

// One listed file.
struct TShellItem {
    TShellPath Relative;  // the file's name, relative to the folder
    QIcon Icon;
    QString Name;
    qint64 Size = 0;       // bytes; -1 for a folder
    QString TypeName;
    QDateTime Modified;    // local time; invalid when unknown
    bool Cut = false;      // on the clipboard
};

// Column kinds.
enum TShellColumn { scName, scSize, scType, scModified };
constexpr int ShellColumnCount = 4;

// Sizes in kilobytes as the list shows them: "0" for 0, at least "1" otherwise, rounded, with the
// locale's thousands separator; SizeText puts it into the size format ("%1 KB").
QString FormatSizeKB(qint64 size);
QString SizeText(qint64 size);

class TCustomShellList : public QTreeView {
    Q_OBJECT
public:
    explicit TCustomShellList(QWidget *parent = nullptr);
    ~TCustomShellList() override;

    // Shows the folder (null: nothing). The same folder again keeps the selection. A folder that
    // cannot be read gives an empty list.
    void Populate(const TShellPath &folder);
    // Shows the connected tree's selected folder (nothing without a tree).
    void RefreshFromTree();
    // Called by the tree's ShellList setter.
    void SetShellTree(TCustomShellTree *tree);
    TCustomShellTree *ShellTree() const { return FTree; }

    const TShellPath &Folder() const { return FFolder; }
    int Count() const { return int(FItems.size()); }
    const TShellItem &Item(int index) const { return FItems[size_t(index)]; }
    TShellPath ItemPidl(int index) const;
    // The row of the named file; -1 when it is not listed.
    int IndexOf(const QString &name) const;
    // The rows of the selected files, in list order.
    QList<int> SelectedRows() const;
    void SelectRow(int row, bool add = false);

    // Sorting: the column kind and the direction; a click on the sort column's header reverses it.
    int SortColumn() const { return FSortColumn; }
    bool Descending() const { return FDescending; }
    void SetSortColumn(int kind);
    // The arrow the header shows: up for ascending, down for descending.
    QStyleOptionHeader::SortIndicator SortArrow() const;
    int SortArrowColumn() const;
    void ColumnClick(int kind);

    // The shown columns' kinds in order; the column menu (one checkable entry per kind; the name
    // entry cannot be unchecked); the width kept for each kind.
    const QList<int> &ColumnKinds() const { return FColumns; }
    QMenu *ColumnMenu() const { return FColumnMenu; }
    int ColumnWidth(int kind) const { return FWidths[size_t(kind)]; }
    int ColumnOf(int kind) const { return int(FColumns.indexOf(kind)); }
    void BuildColumns();
    void HideColumn(int kind);
    // A click on the column menu's entry of the kind.
    void ColumnMenuClick(int kind);

    void OpenSelection();
    // Opens the file of the row with the desktop's application for it.
    void OpenItem(int index);
    // A double click: OnDblClick when assigned, else opening the selection (not with Alt).
    void DblClick(Qt::KeyboardModifiers modifiers);
    void InvokeVerbOnSelection(const QString &verb);
    void BeginRenameFocused();
    bool CanEdit() const;
    // A file's name is being edited.
    bool IsEditing() const { return state() == EditingState; }
    // Renames the file of the row; refused names leave it unchanged (the reason is shown).
    bool RenameItem(int index, const QString &name);
    // Type-ahead: the first item from start on whose lower-case name begins with the text,
    // going on at the first item when wrap is asked; -1 after every item was tested once.
    int FindItem(const QString &text, int start, bool wrap) const;

    // Extensions without dot; empty lists every file.
    QStringList ExtensionFilter;
    std::function<void(QObject *sender)> OnDblClick;
    bool ReadOnly = false;
    // The running watcher; none without a folder.
    TFileNotifyWatcher *Watcher() const { return FWatcher.get(); }

signals:
    // After the folder was read.
    void Populated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TShellListModel;
    void ClearItems(bool sameFolder);
    void SortItems();
    // The sort order of two items: by the sort column's kind, then by name.
    int CompareItems(const TShellItem &a, const TShellItem &b) const;
    void SaveSelection();
    void RestoreSelection(bool makeVisible);
    void ShowSortArrow();
    void SaveColumnWidths();
    void StartWatcher();
    void StopWatcher();
    void ReadClipboard();
    QList<TShellPath> SelectedPidls() const;

    bool FBusy = false;
    TShellPath FFolder;
    std::vector<TShellItem> FItems;
    bool FDescending = false;
    int FSortColumn = scName;
    QList<int> FColumns;
    std::array<int, ShellColumnCount> FWidths{50, 50, 50, 50};
    QMenu *FColumnMenu = nullptr;
    TShellListModel *FModel = nullptr;
    QPointer<TCustomShellTree> FTree;
    std::unique_ptr<TFileNotifyWatcher> FWatcher;
    QList<TShellPath> FCutList;
    QStringList FSavedSelection;
    QString FSavedFocus;
};
