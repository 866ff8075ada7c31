/*
 * Shows the plain files of one folder as rows of a flat tree view, served by a table model that
 * reads the list's own item vector. Populate is the centre: a tree selection, a watcher notice, a
 * paste, a delete or a drop leads there, and it rereads the folder, sorts the items and resets the
 * model. A model reset drops the view's selection, so SaveSelection and RestoreSelection frame it
 * and remember files by name. FBusy blocks nested reads. Column positions are translated through
 * FColumns into column kinds, under which the sort column and the widths are kept.
 */
#include "controls/gui/files/ShellList.h"

#include "controls/gui/files/FileNotifyWatcher.h"
#include "controls/gui/files/ShellDropSource.h"
#include "controls/gui/files/ShellTree.h"
#include "controls/gui/files/ShellVerbs.h"
#include "platform/WaitCursor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

#include <cmath>

namespace {

const char *const ColumnCaptions[ShellColumnCount] = {"Name", "Größe", "Typ", "Geändert am"};

// Built on the first call and then shared, so the locale of that moment decides the order of names
// and type names for the rest of the run.
const QCollator &ListCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator;
}

QString DateText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QLocale locale;
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + time.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString FormatSizeKB(qint64 size)
{
    if (size == 0)
        return QStringLiteral("0");
    // Sizes from 1 to 1023 bytes count as one kilobyte so that a file with content never reads as
    // "0". Larger ones are rounded with halves going up: 1536 bytes are 1.5 and show as "2", 2500
    // bytes are about 2.44 and show as "2" as well.
    const double kilobytes = size < 1024 ? 1.0 : std::round(double(size) / 1024.0);
    return QLocale().toString(qint64(kilobytes));
}

QString SizeText(qint64 size) { return QStringLiteral("%1 KB").arg(FormatSizeKB(size)); }

// The view's rows are the list's items; its columns the shown column kinds.
class TShellListModel : public QAbstractTableModel {
public:
    // The list is also the model's QObject parent, so the model is destroyed with it and the plain
    // FList pointer stays valid for the model's life.
    explicit TShellListModel(TCustomShellList *list) : QAbstractTableModel(list), FList(list) {}

    // A valid parent has no rows, which keeps the tree view flat.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : FList->Count(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(FList->FColumns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= FList->Count() || index.column() >= columnCount())
            return {};
        const TShellItem &item = FList->Item(index.row());
        // A column's position is not its kind once a column is hidden. With the size column hidden
        // FColumns holds scName, scType, scModified, so position 1 means the type.
        const int kind = FList->FColumns[index.column()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (kind) {
            case scName:
                return item.Name;
            case scSize:
                // A negative size stands for "no size" and leaves the cell blank instead of going
                // through the kilobyte rounding.
                return item.Size < 0 ? QString() : SizeText(item.Size);
            case scType:
                return item.TypeName;
            case scModified:
                return DateText(item.Modified);
            default:
                return QString();
            }
        case Qt::DecorationRole:
            if (kind == scName)
                return item.Cut ? CutIcon(item.Icon) : item.Icon;
            return {};
        case Qt::ForegroundRole:
            if (item.Cut)
                return FList->palette().brush(QPalette::Disabled, QPalette::Text);
            return {};
        case Qt::TextAlignmentRole:
            if (kind == scSize)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::ToolTipRole:
            return QStringLiteral("%1\nTyp: %2\nGröße: %3\nGeändert am: %4")
                .arg(item.Name, item.TypeName, SizeText(item.Size), DateText(item.Modified));
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The name changes only when the file was renamed.
        if (role != Qt::EditRole || !index.isValid() || FList->FColumns.value(index.column()) != scName)
            return false;
        // Closing the editor without a change must not reach the disk or restart the watcher, so
        // an equal name ends here.
        if (value.toString() == FList->Item(index.row()).Name)
            return false;
        return FList->RenameItem(index.row(), value.toString());
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // The empty area below the rows is an invalid index; it accepts drops too, because a drop
        // goes into the folder and not onto a row.
        if (!index.isValid())
            return flags | Qt::ItemIsDropEnabled;
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (FList->FColumns.value(index.column()) == scName && FEditable)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        const int kind = FList->FColumns[section];
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(ColumnCaptions[kind]);
        if (role == Qt::TextAlignmentRole && kind == scSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

    // The change has to happen between the begin and end calls, since the view may ask for rows as
    // soon as the reset ends. A reset also forgets selection and current index, so callers that
    // want to keep them save them first.
    void Reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        endResetModel();
    }
    // Removes one column without a full reset, which leaves the selection and the widths of the
    // other columns in place. The change must take exactly that column out of FColumns.
    void RemoveColumn(int column, const std::function<void()> &change)
    {
        beginRemoveColumns({}, column, column);
        change();
        endRemoveColumns();
    }
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }
    void AllChanged()
    {
        // An empty list has no last row to name in the signal, so nothing is emitted for it.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // True just while BeginRenameFocused calls edit(). The flags above then mark the name cell as
    // editable, which the view demands before it opens an editor.
    bool FEditable = false;

private:
    TCustomShellList *FList;
};

TCustomShellList::TCustomShellList(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("ShellList"));
    FModel = new TShellListModel(this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The view's own sorting stays off because SortItems orders the item vector itself. That is
    // also why the header has to be made clickable by hand below.
    setSortingEnabled(false);
    setModel(FModel);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < FColumns.size())
            ColumnClick(FColumns[section]);
    });
    // Widths are noted per kind at each resize, so a column that is hidden and shown again,
    // perhaps at another position, comes back with its width.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section >= 0 && section < FColumns.size())
            FWidths[size_t(FColumns[section])] = size;
    });
    connect(header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint &pos) { FColumnMenu->popup(header()->mapToGlobal(pos)); });

    FColumnMenu = new QMenu(this);
    FColumnMenu->setObjectName(QStringLiteral("ColumnMenu"));
    // Entries are added in the order of the kinds, so actions()[kind] is the entry of that kind.
    // HideColumn and ColumnMenuClick index the menu that way, and inserting another entry before
    // these would break them.
    for (int kind = 0; kind < ShellColumnCount; ++kind) {
        QAction *action = FColumnMenu->addAction(QString::fromUtf8(ColumnCaptions[kind]));
        action->setCheckable(true);
        action->setChecked(true);
        action->setData(kind);
        action->setEnabled(kind != scName);
        connect(action, &QAction::triggered, this, [this, action, kind](bool checked) {
            // Qt has flipped the check mark before it emits triggered. Flipping it back lets
            // ColumnMenuClick see the state before the click: checked means the column is shown
            // and is to be hidden.
            action->setChecked(!checked);  // the click decides, not the toggle
            ColumnMenuClick(kind);
        });
    }
    // Needs both the menu, whose check marks name the columns, and the model, which is reset here;
    // it therefore comes after both.
    BuildColumns();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TCustomShellList::ReadClipboard);
}

TCustomShellList::~TCustomShellList()
{
    // The watcher goes first: nothing it has noticed reaches the list any more.
    StopWatcher();
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    // FTree is cleared before the tree is told, because the tree's setter calls
    // SetShellTree(nullptr) on this list, which then finds nothing to change and returns.
    if (FTree) {
        auto *tree = FTree.data();
        FTree.clear();
        if (tree->ShellList() == this)
            tree->SetShellList(nullptr);
    }
}

// --- The connection to the tree

void TCustomShellList::SetShellTree(TCustomShellTree *tree)
{
    // Stores the pointer and does not call back. The tree's SetShellList keeps both sides in step,
    // so calling this alone would leave a one-sided connection.
    if (FTree == tree)
        return;
    FTree = tree;
}

void TCustomShellList::RefreshFromTree()
{
    Populate(FTree ? FTree->SelectedPidl() : TShellPath());
}

// --- Reading the folder

TShellPath TCustomShellList::ItemPidl(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return PidlConcat(FFolder, FItems[size_t(index)].Relative);
}

int TCustomShellList::IndexOf(const QString &name) const
{
    // Compares the shown name exactly, including case, and returns the first match from the top.
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Name == name)
            return i;
    return -1;
}

void TCustomShellList::ClearItems(bool sameFolder)
{
    // For the same folder the running watcher and FFolder are kept, so that a refresh does not
    // lose changes that arrive while it reads.
    if (!sameFolder) {
        StopWatcher();
        FFolder = {};
    }
    FModel->Reset([this] { FItems.clear(); });
}

void TCustomShellList::Populate(const TShellPath &folder)
{
    // A reset would destroy an open name editor, so nothing is read while one is open. FBusy stops
    // a second read from starting inside the first, and going from no folder to no folder needs no
    // signal.
    if (FBusy || state() == QAbstractItemView::EditingState || (FFolder.IsNull() && folder.IsNull()))
        return;
    FBusy = true;
    // Clears FBusy on each way out, including the early returns and an exception from the reading
    // below.
    struct TDone {
        TCustomShellList *List;
        ~TDone() { List->FBusy = false; }
    } done{this};
    TWaitCursor wait;
    // Callers pass FFolder itself by reference, and both ClearItems and the assignment further
    // down write to FFolder, so the value is copied first.
    const TShellPath shown = folder;
    const bool same = !folder.IsNull() && PidlEqual(shown, FFolder);
    if (same)
        SaveSelection();
    ClearItems(same);
    if (folder.IsNull()) {
        emit Populated();
        return;
    }
    // Set before the folder is read, so an unreadable folder still counts as the shown one and a
    // later call with it is treated as a refresh. No watcher is started on that path.
    FFolder = shown;
    QList<TShellPath> files;
    if (!EnumerateFolder(FFolder, false, files)) {
        RestoreSelection(false);
        emit Populated();
        return;
    }
    std::vector<TShellItem> items;
    items.reserve(size_t(files.size()));
    for (const TShellPath &file : files) {
        const quint32 attributes = PidlAttributes(file, SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_LINK);
        // Links and folders are dropped, and so is anything that is not part of the file system.
        if ((attributes & (SFGAO_LINK | SFGAO_FOLDER)) || !(attributes & SFGAO_FILESYSTEM))
            continue;
        const QFileInfo info(file.Text());
        if (!ExtensionFilter.isEmpty()) {
            const QString name = info.fileName();
            // The text after the last dot counts as the extension: "a.tar.gz" is matched as "gz".
            // With a filter set, a name without a dot is left out.
            const int dot = int(name.lastIndexOf(QLatin1Char('.')));
            if (dot < 0 || !ExtensionFilter.contains(name.mid(dot + 1), Qt::CaseInsensitive))
                continue;
        }
        TShellItem item;
        item.Relative = PidlLast(file);
        item.Icon = ShellIcon(file);
        item.Name = PidlDisplayName(file);
        item.Size = info.size();
        item.TypeName = PidlTypeName(file);
        item.Modified = info.lastModified();
        // Marks are taken from the last clipboard reading, so a refreshed list shows cut files as
        // cut without waiting for the next clipboard change.
        for (const TShellPath &cut : FCutList)
            item.Cut = item.Cut || PidlEqual(cut, file);
        items.push_back(std::move(item));
    }
    // The files were gathered in a local vector, so the model is in its reset state just for the
    // move and the sort, and the view first sees the rows in their final order.
    FModel->Reset([this, &items] {
        FItems = std::move(items);
        SortItems();
    });
    if (same)
        RestoreSelection(true);
    // A refresh may come from the watcher's own callback. Keeping a watcher that is still active
    // avoids destroying it while it calls; a stopped or inactive one is replaced.
    if (!FWatcher || !FWatcher->Active())
        StartWatcher();
    emit Populated();
}

void TCustomShellList::StartWatcher()
{
    StopWatcher();
    if (FFolder.IsAbsolute())
        FWatcher = std::make_unique<TFileNotifyWatcher>(FFolder.Text(), [this] {
            // Passing on the folder already shown sends Populate down its same-folder path, which
            // keeps the selection and this watcher.
            const TShellPath folder = FFolder;
            Populate(folder);
        });
}

void TCustomShellList::StopWatcher() { FWatcher.reset(); }

// --- Selection

QList<int> TCustomShellList::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model returns rows in the order they were selected, while callers such as
    // OpenSelection and SelectedPidls rely on list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TCustomShellList::SelectRow(int row, bool add)
{
    if (row < 0 || row >= Count())
        return;
    const QModelIndex index = FModel->index(row, 0);
    // Without add the other rows are deselected; with add they stay. In both cases the row becomes
    // the current one, which renaming and type-ahead start from.
    selectionModel()->setCurrentIndex(index, (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
                                                 | QItemSelectionModel::Rows);
}

QList<TShellPath> TCustomShellList::SelectedPidls() const
{
    QList<TShellPath> paths;
    for (int row : SelectedRows())
        paths.append(ItemPidl(row));
    return paths;
}

void TCustomShellList::SaveSelection()
{
    FSavedSelection.clear();
    // Rows and indexes lose their meaning after a sort or a reread, so files are remembered by
    // their name relative to the folder.
    for (int row : SelectedRows())
        FSavedSelection.append(FItems[size_t(row)].Relative.Text());
    const QModelIndex current = currentIndex();
    FSavedFocus = current.isValid() && current.row() < Count() ? FItems[size_t(current.row())].Relative.Text() : QString();
}

// Counterpart of SaveSelection, to be called after the model was rebuilt. Names that are no longer
// listed drop out silently. The saved names are used up here, so a second call without a new save
// would clear the selection.
void TCustomShellList::RestoreSelection(bool makeVisible)
{
    QItemSelection selection;
    QModelIndex focus;
    for (int i = 0; i < Count(); ++i) {
        const QString name = FItems[size_t(i)].Relative.Text();
        if (FSavedSelection.contains(name))
            selection.select(FModel->index(i, 0), FModel->index(i, FModel->columnCount() - 1));
        if (!focus.isValid() && !FSavedFocus.isEmpty() && name == FSavedFocus)
            focus = FModel->index(i, 0);
    }
    // Moves the current row without touching the selection; the saved rows are selected in the
    // next step and replace whatever the reset left.
    if (focus.isValid())
        selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (focus.isValid() && makeVisible)
        scrollTo(focus);
    FSavedSelection.clear();
    FSavedFocus.clear();
}

// --- Sorting

int TCustomShellList::CompareItems(const TShellItem &a0, const TShellItem &b0) const
{
    // Descending order swaps the operands, which reverses the name tie-break along with the main
    // key. For sizes 100 and 200 ascending gives -1; swapped, 200 is compared with 100, the result
    // is 1, and the larger file comes first.
    const TShellItem &a = FDescending ? b0 : a0;
    const TShellItem &b = FDescending ? a0 : b0;
    int order = 0;
    switch (FSortColumn) {
    case scSize:
        order = a.Size < b.Size ? -1 : a.Size > b.Size ? 1 : 0;
        break;
    case scType:
        order = ListCollator().compare(a.TypeName, b.TypeName);
        break;
    case scModified:
        order = a.Modified < b.Modified ? -1 : b.Modified < a.Modified ? 1 : 0;
        break;
    default:
        break;
    }
    // Sorting by name also lands here, since its case in the switch sets no order. Equal sizes,
    // types or dates are settled by name.
    if (order == 0)
        order = ListCollator().compare(a.Name, b.Name);
    return order;
}

void TCustomShellList::SortItems()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TShellItem &a, const TShellItem &b) { return CompareItems(a, b) < 0; });
}

void TCustomShellList::ColumnClick(int kind)
{
    // The direction is set before SetSortColumn runs because that call sorts at once with
    // FDescending. Another column starts ascending.
    if (kind == FSortColumn)
        FDescending = !FDescending;
    else
        FDescending = false;
    SetSortColumn(kind);
}

void TCustomShellList::SetSortColumn(int kind)
{
    if (kind < 0 || kind >= ShellColumnCount)
        return;
    FSortColumn = kind;
    ShowSortArrow();
    // While a read or rebuild is under way the kind and the arrow are updated, but the items are
    // left alone.
    if (FBusy)
        return;
    FBusy = true;
    SaveSelection();
    FModel->Reset([this] { SortItems(); });
    RestoreSelection(false);
    FBusy = false;
    viewport()->update();
}

void TCustomShellList::ShowSortArrow()
{
    // Qt's header draws the arrow of an ascending order pointing down; the list shows the arrow
    // pointing up for ascending and down for descending, so the header gets the other order.
    const int column = ColumnOf(FSortColumn);
    // The sort column may be hidden. The list then stays sorted by it, and the header shows no
    // arrow.
    if (column < 0)
        header()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header()->setSortIndicator(column, FDescending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int TCustomShellList::SortArrowColumn() const { return header()->sortIndicatorSection(); }

QStyleOptionHeader::SortIndicator TCustomShellList::SortArrow() const
{
    // Reads the arrow back from the header and undoes the reversal made in ShowSortArrow: an
    // ascending list has a header set to DescendingOrder, which is reported as SortUp.
    if (header()->sortIndicatorSection() < 0)
        return QStyleOptionHeader::None;
    return header()->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
}

// --- Columns

void TCustomShellList::SaveColumnWidths()
{
    for (int column = 0; column < FColumns.size(); ++column)
        FWidths[size_t(FColumns[column])] = columnWidth(column);
}

void TCustomShellList::BuildColumns()
{
    // Remembers the former state instead of clearing FBusy at the end, so a call from within a
    // busy operation does not release it early.
    const bool busy = FBusy;
    FBusy = true;
    SaveSelection();
    FModel->Reset([this] {
        FColumns.clear();
        // Columns follow the order of the menu entries. With the size entry unchecked the result
        // is scName, scType, scModified.
        for (QAction *action : FColumnMenu->actions())
            if (action->isChecked())
                FColumns.append(action->data().toInt());
    });
    // Each setColumnWidth may fire sectionResized, whose handler writes into FWidths. Working from
    // a copy and storing it back keeps the wanted widths even if the header settles on another
    // size.
    const std::array<int, ShellColumnCount> widths = FWidths;
    for (int column = 0; column < FColumns.size(); ++column)
        setColumnWidth(column, widths[size_t(FColumns[column])]);
    FWidths = widths;
    RestoreSelection(false);
    FBusy = busy;
    ShowSortArrow();
}

void TCustomShellList::HideColumn(int kind)
{
    if (kind == scName || kind < 0 || kind >= ShellColumnCount)
        return;
    FColumnMenu->actions()[kind]->setChecked(false);
    const int column = ColumnOf(kind);
    if (column < 0)
        return;
    // The width has to be read before the column is removed; afterwards the position belongs to
    // the next column or to none.
    FWidths[size_t(kind)] = columnWidth(column);
    FModel->RemoveColumn(column, [this, column] { FColumns.removeAt(column); });
    ShowSortArrow();
}

void TCustomShellList::ColumnMenuClick(int kind)
{
    if (kind == scName || kind < 0 || kind >= ShellColumnCount)
        return;
    QAction *action = FColumnMenu->actions()[kind];
    if (action->isChecked()) {
        HideColumn(kind);
        return;
    }
    // Shows the column again: the entry must be checked before BuildColumns reads the menu, and
    // the current widths must be stored before its reset rebuilds the header.
    action->setChecked(true);
    SaveColumnWidths();
    BuildColumns();
}

// --- Opening, verbs and renaming

void TCustomShellList::OpenSelection()
{
    for (int row : SelectedRows())
        OpenItem(row);
}

void TCustomShellList::OpenItem(int index) { ShellOpenPidl(ItemPidl(index)); }

void TCustomShellList::InvokeVerbOnSelection(const QString &verb)
{
    // Taken before any verb runs, since the verbs below may reread the folder and change the rows.
    // An empty selection ends here for paste as well; Ctrl+V in keyPressEvent goes through the
    // tree instead.
    const QList<TShellPath> selected = SelectedPidls();
    if (FFolder.IsNull() || selected.isEmpty())
        return;
    if (verb == QLatin1String(VerbOpen))
        OpenSelection();
    else if (verb == QLatin1String(VerbRename))
        BeginRenameFocused();
    else if (verb == QLatin1String(VerbCopy) || verb == QLatin1String(VerbCut))
        PutItemsOnClipboard(selected, verb == QLatin1String(VerbCut));
    else if (verb == QLatin1String(VerbPaste)) {
        if (!PasteItemsInto(FFolder).isEmpty())
            Populate(FFolder);
    } else if (verb == QLatin1String(VerbDelete)) {
        if (DeleteItemsAsking(selected))
            Populate(FFolder);
    } else if (verb == QLatin1String(VerbNewFolder) && FTree) {
        // The list holds files, so creating a folder is handed to the tree, which does it below
        // its selected node.
        FTree->InvokeVerbOnSelected(verb);
    }
}

bool TCustomShellList::CanEdit() const
{
    const QModelIndex current = currentIndex();
    return !ReadOnly && current.isValid() && PidlHasAttributes(ItemPidl(current.row()), SFGAO_CANRENAME);
}

void TCustomShellList::BeginRenameFocused()
{
    if (!CanEdit())
        return;
    // The name is column 0: its menu entry comes first and cannot be unchecked.
    const QModelIndex index = FModel->index(currentIndex().row(), 0);
    // Raised just for the edit() call. The editor stays open after the flag falls, and setData
    // does not look at it when the new name is committed.
    FModel->FEditable = true;
    scrollTo(index);
    edit(index);
    FModel->FEditable = false;
}

bool TCustomShellList::RenameItem(int index, const QString &name)
{
    if (FBusy || FFolder.IsNull() || index < 0 || index >= Count())
        return false;
    // With FBusy set and the watcher stopped, the notice of this very rename cannot reread the
    // folder and replace FItems while a reference into it is in use.
    FBusy = true;
    StopWatcher();
    bool renamed = false;
    try {
        const TShellPath path = ::RenameItem(ItemPidl(index), name);
        // The item keeps its row even if the new name sorts elsewhere; the next sort or read moves
        // it.
        TShellItem &item = FItems[size_t(index)];
        item.Relative = PidlLast(path);
        item.Name = PidlDisplayName(path);
        item.Icon = ShellIcon(path);
        item.TypeName = PidlTypeName(path);
        renamed = true;
    } catch (const Exception &e) {
        ShowShellError(e);
    }
    // Needed after a refused rename too, or the list would stop following its folder.
    StartWatcher();
    FBusy = false;
    if (renamed)
        FModel->RowChanged(index);
    return renamed;
}

int TCustomShellList::FindItem(const QString &text, int start, bool wrap) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    const QString wanted = text.toLower();
    // A start outside the list is moved to the nearest row. With 5 items, start 3 and wrap, rows
    // 3, 4, 0, 1, 2 are tested; without wrap the search ends after row 4.
    int index = qBound(0, start, count - 1);
    for (int tested = 0; tested < count; ++tested) {
        if (FItems[size_t(index)].Name.toLower().startsWith(wanted))
            return index;
        if (++index >= count) {
            if (!wrap)
                return -1;
            index = 0;
        }
    }
    return -1;
}

// --- Keys and mouse

void TCustomShellList::keyPressEvent(QKeyEvent *event)
{
    // While a name is edited the keys belong to the base class, so Delete or F2 cannot act on
    // files.
    if (state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With Alt the key is still accepted below, but nothing is opened.
        if (!alt)
            OpenSelection();
        break;
    case Qt::Key_Delete:
        InvokeVerbOnSelection(QString::fromLatin1(VerbDelete));
        break;
    case Qt::Key_F2:
        BeginRenameFocused();
        break;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        if (!control) {
            QTreeView::keyPressEvent(event);
            return;
        }
        if (event->key() == Qt::Key_A)
            selectAll();
        else if (event->key() == Qt::Key_V) {
            // Paste goes to the tree's selected folder, so it works here without any selected
            // file.
            if (FTree)
                FTree->InvokeVerbOnSelected(QString::fromLatin1(VerbPaste));
        } else {
            InvokeVerbOnSelection(QString::fromLatin1(event->key() == Qt::Key_C ? VerbCopy : VerbCut));
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Insert:
    case Qt::Key_F5:
        if (!FTree) {
            QTreeView::keyPressEvent(event);
            return;
        }
        {
            // These keys belong to the tree. Fresh press and release events are sent
            // synchronously; sendEvent does not take ownership, so they can live on the stack.
            QKeyEvent press(QEvent::KeyPress, event->key(), event->modifiers());
            QCoreApplication::sendEvent(FTree, &press);
            QKeyEvent release(QEvent::KeyRelease, event->key(), event->modifiers());
            QCoreApplication::sendEvent(FTree, &release);
        }
        break;
    default:
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TCustomShellList::mouseDoubleClickEvent(QMouseEvent *event)
{
    DblClick(event->modifiers());
    event->accept();
}

void TCustomShellList::DblClick(Qt::KeyboardModifiers modifiers)
{
    // With Alt the desktop shows the properties; this list has no such verb.
    if (OnDblClick)
        OnDblClick(this);
    else if (!(modifiers & Qt::AltModifier))
        OpenSelection();
}

void TCustomShellList::contextMenuEvent(QContextMenuEvent *event)
{
    if (FFolder.IsNull()) {
        event->accept();
        return;
    }
    // With no file selected there is nothing for the verbs to act on, so the base class handles
    // the event.
    if (SelectedRows().isEmpty()) {
        QTreeView::contextMenuEvent(event);
        return;
    }
    event->accept();
    TShellMenuState state;
    state.CanRename = CanEdit();
    state.CanPaste = ClipboardHasItems();
    state.CanNewFolder = false;
    const QString verb = ShowShellContextMenu(this, event->globalPos(), state);
    if (verb.isEmpty())
        return;
    // Verbs beginning with "open" in any case open the selection; the rest goes to
    // InvokeVerbOnSelection, which compares exactly.
    if (verb.toLower().startsWith(QLatin1String("open")))
        OpenSelection();
    else if (verb.compare(QLatin1String(VerbRename), Qt::CaseInsensitive) == 0)
        BeginRenameFocused();
    else
        InvokeVerbOnSelection(verb);
}

void TCustomShellList::keyboardSearch(const QString &search)
{
    const QModelIndex current = currentIndex();
    // The search begins at the current row itself, so a match there keeps it, and it wraps past
    // the end.
    const int found = FindItem(search, current.isValid() ? current.row() : 0, true);
    if (found >= 0)
        SelectRow(found);
}

// --- Clipboard

void TCustomShellList::ReadClipboard()
{
    FCutList = ReadClipboardItems(QGuiApplication::clipboard()->mimeData()).Items;
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        const TShellPath path = ItemPidl(i);
        bool cut = false;
        for (const TShellPath &item : FCutList)
            cut = cut || PidlEqual(item, path);
        // Compared before the mark is overwritten; the view is told once at the end, and just when
        // a mark changed.
        changed = changed || cut != FItems[size_t(i)].Cut;
        FItems[size_t(i)].Cut = cut;
    }
    if (changed)
        FModel->AllChanged();
}

// --- Dragging and dropping

void TCustomShellList::startDrag(Qt::DropActions)
{
    const QList<TShellPath> selected = SelectedPidls();
    if (selected.isEmpty())
        return;
    // Starts with all three abilities and keeps those shared by the whole selection: a file that
    // can be copied and moved together with one that can just be copied leaves copy.
    quint32 attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    for (const TShellPath &item : selected)
        attributes &= PidlAttributes(item, SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK);
    TDropSource(false).Exec(this, selected, attributes);
}

void TCustomShellList::dragEnterEvent(QDragEnterEvent *event)
{
    if (FFolder.IsNull() || ReadClipboardItems(event->mimeData()).Items.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TCustomShellList::dragMoveEvent(QDragMoveEvent *event)
{
    // Whether the dragged data holds files was checked on entry, so here the folder alone decides,
    // at any position.
    if (FFolder.IsNull()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TCustomShellList::dropEvent(QDropEvent *event)
{
    if (FFolder.IsNull()) {
        event->ignore();
        return;
    }
    // Files dropped onto a file go into the folder.
    const bool move = event->dropAction() == Qt::MoveAction;
    if (!DropItemsInto(event->mimeData(), FFolder, move).isEmpty())
        Populate(FFolder);
    // The action reported back is move or copy. A proposed link, for example, is treated and
    // reported as a copy.
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}
