/*
 * Shows a tree of format nodes as rows with one check box per output device and writes the user's
 * clicks back into the nodes. SetFormat fills the tree through FillRows; each row stores only the
 * path of child indexes to its node, and NodeOfRow walks that path from FFormat whenever the node
 * is needed. A click arrives through itemChanged, goes to the selected nodes, refreshes the rows
 * and ends in Apply, which calls the owner's handler. FFilling is set while code writes to rows,
 * so that those writes are not taken for edits. Header state and line wrapping are read in the
 * constructor and saved in the destructor.
 */
#include "controls/gui/lists/VisibilityFormatForm.h"

#include "lib/gui/WindowHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "records/viewformats/ViewFormats.h"
#include "records/viewformats/ViewFormatStyles.h"
#include "records/viewformats/VisibilityFormatModule.h"

#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role in column 0 that holds a row's path as a list of child indexes from the root format. The
// root has the empty path, and {2, 0} is the first child of the root's third child.
constexpr int KPathRole = Qt::UserRole + 1;

// Device column -> the node's switch.
bool DeviceValue(const TCustomItemViewVisibilityFormat &node, int device)
{
    switch (device) {
    case 0: return node.GetIVAll();
    case 1: return node.GetIVScreen();
    case 2: return node.GetIVPrinter();
    case 3: return node.GetIVFile();
    case 4: return node.GetIVExcel();
    // The last device column, "Keine", ends up here.
    default: return node.GetIVNo();
    }
}

void SetDeviceValue(TCustomItemViewVisibilityFormat &node, int device, bool value)
{
    switch (device) {
    case 0: node.SetIVAll(value); break;
    case 1: node.SetIVScreen(value); break;
    case 2: node.SetIVPrinter(value); break;
    case 3: node.SetIVFile(value); break;
    case 4: node.SetIVExcel(value); break;
    default: node.SetIVNo(value); break;
    }
}

// The section name contains the object name, so the constructor must set that name before it calls
// LoadLayout.
QString LayoutSection(const QObject *form) { return form->objectName() + QStringLiteral("\\M_MultiLine_Down"); }

} // namespace

TF_VisibilityFormat::TF_VisibilityFormat(QObject *owner)
    : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_VisibilityFormat"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    layout->addWidget(ToolBar);
    QXcx_TreeList = new QTreeWidget(this);
    QXcx_TreeList->setObjectName(QStringLiteral("QXcx_TreeList"));
    layout->addWidget(QXcx_TreeList);
    QXcx_TreeList->setColumnCount(C_IVAdd + 1);
    QXcx_TreeList->setHeaderLabels({QStringLiteral("Beschreibung"), QStringLiteral("Alle"), QStringLiteral("Bildschirm"),
                                    QStringLiteral("Drucker"), QStringLiteral("Datei"), QStringLiteral("Tabelle"),
                                    QStringLiteral("Keine"), QString()});
    for (int c = 0; c < KDeviceColumns; ++c) {
        // The full name has to go into the tool tip first, because the next statement cuts the
        // label to one letter: "Drucker" stays as the tip over "D".
        QXcx_TreeList->headerItem()->setToolTip(KFirstDeviceColumn + c, QXcx_TreeList->headerItem()->text(KFirstDeviceColumn + c));
        QXcx_TreeList->headerItem()->setText(KFirstDeviceColumn + c, QXcx_TreeList->headerItem()->text(KFirstDeviceColumn + c).left(1));
    }
    // Qt does not make sections narrower than this minimum, so it must not exceed the 25 pixels
    // given to the device columns below.
    QXcx_TreeList->header()->setMinimumSectionSize(25);
    QXcx_TreeList->setColumnWidth(C_Description, 200);
    for (int c = 0; c < KDeviceColumns; ++c) {
        QXcx_TreeList->setColumnWidth(KFirstDeviceColumn + c, 25);
        QXcx_TreeList->header()->setSectionResizeMode(KFirstDeviceColumn + c, QHeaderView::Fixed);
    }
    QXcx_TreeList->setColumnWidth(C_IVAdd, 80);
    QXcx_TreeList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QXcx_TreeList->setSortingEnabled(false);
    QXcx_TreeList->setAlternatingRowColors(false);
    QXcx_TreeList->setContextMenuPolicy(Qt::CustomContextMenu);

    auto makeAction = [this](const char *name, const QString &caption, const QString &hint) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        // Adding the action to the form itself lets its shortcut work independently of the tool
        // bar and the context menu.
        addAction(action);
        return action;
    };
    act_EditSelectFormat = makeAction("act_EditSelectFormat", QStringLiteral("Format wählen"),
                                      QStringLiteral("Liest die zuvor auf der Festplatte des Computers gespeicherten Formateinstellungen ein."));
    act_AddStyle = makeAction("act_AddStyle", QStringLiteral("Format speichern"),
                              QStringLiteral("Speichert die aktuellen Formateinstellungen. "));
    act_applyFormat = makeAction("act_applyFormat", QStringLiteral("Apply"),
                                 QStringLiteral("Press this button for the update of the view of the element under format."));
    act_MultiLine = makeAction("act_MultiLine", QStringLiteral("Zeilenumbruch"),
                               QStringLiteral("Schaltet den Zeilenumbruch für die Liste in der Spalte Abschnittbeschreibung ein."));
    act_MultiLine->setCheckable(true);
    act_FullCollapse = makeAction("act_FullCollapse", QStringLiteral("Alles einklappen"), QStringLiteral("Klappt alle Zweige ein."));
    act_FullCollapse->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    act_FullExpand = makeAction("act_FullExpand", QStringLiteral("Alles ausklappen"),
                                QStringLiteral("Klappt alle Zweige der Baumstruktur für die Formatierung aus"));
    act_FullExpand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    act_FullExpandNode = makeAction("act_FullExpandNode", QStringLiteral("Knoten ausklappen"),
                                    QStringLiteral("Klappt den markierten Formatierungszweig aus."));
    act_FullExpandNode->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    act_FullCollapseNode = makeAction("act_FullCollapseNode", QStringLiteral("Knoten einklappen"),
                                      QStringLiteral("Klappt den markierten Zweig ein."));
    act_FullCollapseNode->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Z));
    for (QAction *a : {act_EditSelectFormat, act_AddStyle, act_applyFormat})
        ToolBar->addAction(a);
    ToolBar->addSeparator();
    ToolBar->addAction(act_MultiLine);
    ToolBar->addSeparator();
    for (QAction *a : {act_FullCollapse, act_FullExpand, act_FullExpandNode, act_FullCollapseNode})
        ToolBar->addAction(a);

    // Also fires when LoadLayout changes the checked state, not just on a click.
    connect(act_MultiLine, &QAction::toggled, this, [this](bool on) { SetMultiLine(on); });
    connect(act_FullExpand, &QAction::triggered, this, [this] {
        QXcx_TreeList->expandAll();
        QXcx_TreeList->doItemsLayout();
    });
    connect(act_FullCollapse, &QAction::triggered, this, [this] { QXcx_TreeList->collapseAll(); });
    connect(act_FullExpandNode, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *row = QXcx_TreeList->currentItem()) {
            QXcx_TreeList->expandRecursively(QXcx_TreeList->indexFromItem(row));
            QXcx_TreeList->doItemsLayout();
        }
        UpdateActions();
    });
    connect(act_FullCollapseNode, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *row = QXcx_TreeList->currentItem()) {
            // Collapses the row and everything below it with an explicit stack, since QTreeWidget
            // offers a recursive expand but no recursive collapse. Branches further down therefore
            // stay closed when the row is opened again.
            QList<QTreeWidgetItem *> stack{row};
            while (!stack.isEmpty()) {
                QTreeWidgetItem *r = stack.takeLast();
                r->setExpanded(false);
                for (int i = 0; i < r->childCount(); ++i)
                    stack.append(r->child(i));
            }
        }
        UpdateActions();
    });
    connect(act_EditSelectFormat, &QAction::triggered, this, [this] {
        // After the style has been applied this pointer is only tested for null and never
        // followed, because the handler may have rebuilt the tree. The row is found again by its
        // path.
        QTreeWidgetItem *remembered = QXcx_TreeList->currentItem();
        const QList<int> path = remembered ? remembered->data(0, KPathRole).value<QList<int>>() : QList<int>();
        QXcx_TreeList->setCurrentItem(nullptr);
        if (FFormat && SelectViewFormatStyle(*FFormat, this)) {
            RefreshRows();
            // A style handler takes the place of the plain Apply; only one of the two runs.
            if (OnStyleApplied)
                OnStyleApplied(this);
            else
                Apply();
        }
        // The focus goes back to the remembered row.
        QTreeWidgetItemIterator it(QXcx_TreeList);
        // With no row remembered the path is empty, which is also the path of the root row. The
        // extra test on remembered keeps the root from being selected in that case.
        for (; *it; ++it)
            if ((*it)->data(0, KPathRole).value<QList<int>>() == path && remembered) {
                QXcx_TreeList->setCurrentItem(*it);
                break;
            }
    });
    connect(act_AddStyle, &QAction::triggered, this, [this] {
        if (FFormat)
            SaveViewFormatStyle(*FFormat, false);
    });
    connect(act_applyFormat, &QAction::triggered, this, [this] { Apply(); });
    connect(QXcx_TreeList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        QXcx_TreeListEditValueChanged(row, column);
    });
    // The current row may be null, for instance when the selection is cleared; both calls cope
    // with that.
    connect(QXcx_TreeList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *row) {
        FocusChanged(row);
        UpdateActions();
    });
    connect(QXcx_TreeList, &QTreeWidget::itemExpanded, this, [this] { UpdateActions(); });
    connect(QXcx_TreeList, &QTreeWidget::itemCollapsed, this, [this] { UpdateActions(); });
    connect(QXcx_TreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(act_AddStyle);
        menu.addAction(act_EditSelectFormat);
        menu.addAction(act_FullExpand);
        menu.addAction(act_FullCollapse);
        menu.addAction(act_FullExpandNode);
        menu.addAction(act_FullCollapseNode);
        menu.exec(QXcx_TreeList->viewport()->mapToGlobal(pos));
    });
    // Comes last because it needs the tree's columns and act_MultiLine to exist.
    LoadLayout();
    UpdateActions();
}

// The tree and the actions are still alive here, as Qt deletes child objects only in the base
// class destructor, so their state can be read.
TF_VisibilityFormat::~TF_VisibilityFormat() { SaveLayout(); }

void TF_VisibilityFormat::LoadLayout()
{
    const QString section = LayoutSection(this);
    const QString header = ReadSettingStr(section, QStringLiteral("Header"), skUserVersion, QString());
    // With nothing stored, the widths set in the constructor remain. The header state is binary
    // and is kept as Base64 text.
    if (!header.isEmpty())
        QXcx_TreeList->header()->restoreState(QByteArray::fromBase64(header.toLatin1()));
    const bool multiLine = ReadSettingBool(section, QStringLiteral("AutoCellHeight"), skUserVersion, false);
    act_MultiLine->setChecked(multiLine);
    // setChecked sends toggled only on a change, so a stored value equal to the current one would
    // not reach the tree without this direct call.
    SetMultiLine(multiLine);
}

void TF_VisibilityFormat::SaveLayout()
{
    const QString section = LayoutSection(this);
    WriteSettingStr(QString::fromLatin1(QXcx_TreeList->header()->saveState().toBase64()), section, QStringLiteral("Header"),
                    skUserVersion);
    WriteSettingBool(act_MultiLine->isChecked(), section, QStringLiteral("AutoCellHeight"), skUserVersion);
}

void TF_VisibilityFormat::SetMultiLine(bool on)
{
    QXcx_TreeList->setWordWrap(on);
    // Uniform heights let Qt measure one row for all, which does not hold once wrapped texts make
    // rows differ in height.
    QXcx_TreeList->setUniformRowHeights(!on);
    QXcx_TreeList->doItemsLayout();
}

void TF_VisibilityFormat::Apply()
{
    if (OnApply)
        OnApply(this);
}

// Replaces the whole tree with the rows of the given format; null leaves it empty. The form keeps
// the bare pointer and does not delete it, and later edits and refreshes go through it, so the
// format has to stay alive until another one, or null, is set.
void TF_VisibilityFormat::SetFormat(TCustomItemViewFormat *format)
{
    // Must be set before FillRows, because RefreshRow finds the node of each new row by walking
    // from FFormat.
    FFormat = format;
    FFilling = true;
    QXcx_TreeList->clear();
    // The device columns the view-format module shows.
    const TDM_VisibilityFormat &module = VisibilityFormatModule();
    // Runs on every call and so overrides the hidden state of device columns that LoadLayout may
    // have restored.
    for (int c = 0; c < KDeviceColumns; ++c)
        QXcx_TreeList->setColumnHidden(KFirstDeviceColumn + c, !module.DeviceColumnShown(c));
    if (format)
        FillRows(nullptr, format, {});
    FFilling = false;
    // Opens the top-level rows only, which makes their direct children visible.
    QXcx_TreeList->expandToDepth(0);
    UpdateActions();
}

void TF_VisibilityFormat::FillRows(QTreeWidgetItem *parentRow, TCustomItemViewFormat *node, const QList<int> &path)
{
    // Nodes hidden in the editor are left out with their subtrees; a node that does not add
    // itself lends its place to its children.
    if (!node->IsShownOn(node->GetDisplayDevice()))
        return;
    QTreeWidgetItem *row = parentRow;
    // Without a row of its own, the node's children hang under parentRow, or become top-level rows
    // if there is none.
    if (!node->HasFormatControl(iv_DontAddSelf)) {
        row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(QXcx_TreeList);
        // The path has to be stored before RefreshRow, which looks the node up with it.
        row->setData(0, KPathRole, QVariant::fromValue(path));
        RefreshRow(row);
    }
    // Checked after the row is made, so such a node shows itself but nothing below it.
    if (node->HasFormatControl(iv_DontAddChildren))
        return;
    for (qint32 i = 0; i < node->ChildCount(); ++i)
        if (TCustomItemViewFormat *child = node->ChildFormat(i))
            FillRows(row, child, path + QList<int>{int(i)});
}

// Returns null for a null row, without a format, or when an index no longer fits the node's
// children; callers have to test for it. An empty path yields the root format itself.
TCustomItemViewFormat *TF_VisibilityFormat::NodeOfRow(const QTreeWidgetItem *row) const
{
    if (!row || !FFormat)
        return nullptr;
    TCustomItemViewFormat *node = FFormat;
    for (const int index : row->data(0, KPathRole).value<QList<int>>()) {
        node = index < node->ChildCount() ? node->ChildFormat(index) : nullptr;
        if (!node)
            return nullptr;
    }
    return node;
}

void TF_VisibilityFormat::RefreshRow(QTreeWidgetItem *row)
{
    // The old value is put back at the end instead of false, so that a refresh inside SetFormat
    // does not end the filling state too early.
    const bool filling = FFilling;
    FFilling = true;
    // May be null; the casts below then give null as well, and the row ends up without texts and
    // check boxes.
    TCustomItemViewFormat *node = NodeOfRow(row);
    row->setText(C_Description, node ? MarkupToUnicode(node->GetCaption(), false) : QString());
    row->setToolTip(0, node ? MarkupToUnicode(node->GetHint(), false) : QString());
    auto *visibility = dynamic_cast<TCustomItemViewVisibilityFormat *>(node);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // On read-only nodes the boxes still show their state, but the user cannot toggle them.
    if (visibility && !visibility->IsReadOnly())
        flags |= Qt::ItemIsUserCheckable;
    row->setFlags(flags);
    // The switches' fields say how their cells look: the root row shows through the root record.
    TDM_VisibilityFormat &module = VisibilityFormatModule();
    TCustomQXDBRecord *record = row->parent() ? module.R_ItemVisility : module.R_RootItemVisility;
    for (int c = 0; c < KDeviceColumns; ++c) {
        // Stays invalid unless the field reports a colour other than clDefault. Storing the
        // invalid value below removes a colour left from an earlier refresh.
        QVariant background;
        if (visibility) {
            row->setCheckState(KFirstDeviceColumn + c, DeviceValue(*visibility, c) ? Qt::Checked : Qt::Unchecked);
            TQXField *field = row->parent() ? module.DeviceField(c) : module.RootDeviceField(c);
            WithRecordItem(*record, visibility, true, [&] {
                field->GetDisplayText();
                if (const qint32 colour = field->BackGroundColor(); colour != QXColors::clDefault)
                    background = ToQColor(colour);
            });
        } else {
            // An invalid check state makes Qt draw no box at all, unlike Qt::Unchecked, which
            // shows an empty one.
            row->setData(KFirstDeviceColumn + c, Qt::CheckStateRole, QVariant());
        }
        row->setData(KFirstDeviceColumn + c, Qt::BackgroundRole, background);
    }
    // A value node shows the value it keeps (for a table: the sort column) after the devices.
    QString value;
    // The text stays empty unless the node is a value node whose object is a field that belongs to
    // a record; the column is written in either case, so an outdated value disappears.
    if (auto *valueNode = dynamic_cast<TCustomObjectValueViewFormat *>(node))
        if (auto *field = qobject_cast<TCustomQXField *>(valueNode->ValueObject()); field && field->Record())
            WithRecordItem(*field->Record(), valueNode->ValueItem(), true, [&] { value = field->GetDisplayText(); });
    row->setText(C_IVAdd, MarkupToUnicode(value, false));
    FFilling = filling;
}

// Rewrites the existing rows in place. No rows are added or removed, so selection and expanded
// branches survive; a change in the node structure needs SetFormat.
void TF_VisibilityFormat::RefreshRows()
{
    QTreeWidgetItemIterator it(QXcx_TreeList);
    for (; *it; ++it)
        RefreshRow(*it);
}

void TF_VisibilityFormat::QXcx_TreeListEditValueChanged(QTreeWidgetItem *row, int column)
{
    // itemChanged is also sent for texts, colours and check states set by code. Without this test
    // RefreshRow would start new edits from here.
    if (FFilling)
        return;
    const int device = column - KFirstDeviceColumn;
    if (device >= 0 && device < KDeviceColumns) {
        auto *focused = dynamic_cast<TCustomItemViewVisibilityFormat *>(NodeOfRow(row));
        if (focused) {
            // The new state of the clicked cell is applied to the whole selection, not toggled row
            // by row: with three rows selected, checking "Drucker" in one sets it in all three,
            // whatever they had before.
            const bool value = row->checkState(column) == Qt::Checked;
            QList<QTreeWidgetItem *> rows = QXcx_TreeList->selectedItems();
            // A box can change in a row outside the selection, and that row must be written too.
            if (!rows.contains(row))
                rows.append(row);
            // Selected rows without switches and read-only nodes are passed over, and the rest
            // still get the value.
            for (QTreeWidgetItem *r : rows)
                if (auto *node = dynamic_cast<TCustomItemViewVisibilityFormat *>(NodeOfRow(r)); node && !node->IsReadOnly())
                    SetDeviceValue(*node, device, value);
            // All rows are read again from their nodes, so a skipped row or a switch changed along
            // with another shows its real state.
            RefreshRows();
        }
    }
    Apply();
}

// Climbs from the row to the nearest node that is a main format, the row's own node included, and
// reports only that one. Without a row or such a node the handler is not called.
void TF_VisibilityFormat::FocusChanged(QTreeWidgetItem *row)
{
    for (QTreeWidgetItem *r = row; r; r = r->parent()) {
        TCustomItemViewFormat *node = NodeOfRow(r);
        if (node && node->IsMainFormat()) {
            if (OnFormatFocused)
                OnFormatFocused(this, node);
            return;
        }
    }
}

// Expanding is offered for a current row with children, collapsing only while that row is open. It
// depends on current row and expansion, hence the calls after filling, focus changes, expanding
// and collapsing.
void TF_VisibilityFormat::UpdateActions()
{
    QTreeWidgetItem *row = QXcx_TreeList->currentItem();
    act_FullExpandNode->setEnabled(row && row->childCount() > 0);
    act_FullCollapseNode->setEnabled(row && row->isExpanded());
}
