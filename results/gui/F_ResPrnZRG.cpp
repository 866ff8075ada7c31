/*
 * Builds a page with a check-box tree of report options on the left and a docked print preview on
 * the right. A tick is written to the option table at once, but it reaches the report through
 * MapOptions, when ShowReport first prepares the report or RefreshReport prepares it again.
 * FFilling marks the times when code changes the tree, so that those changes are not taken for the
 * user's edits. Both preparing methods reset the page counters that ReportProgress then fills
 * while the report runs. Zoom and panel width are read while the page is set up and shown, and
 * written back by the destructor.
 */
#include "results/gui/F_ResPrnZRG.h"

#include "controls/VisualServices.h"
#include "lib/gui/FormPlacement.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "project/DesignWindowSeam.h"
#include "records/viewformats/ViewFormatStyles.h"
#include "results/CustomRes.h"
#include "results/ItemViewFormat.h"
#include "results/PrnZRGResults.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/PrintEngine.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString KSection = QStringLiteral("PrintEnerChar");
const QString KZoom = QStringLiteral("Zoom");
const QString KSplitterKey = QStringLiteral("SpliterPositionBeforeClose");
// Used as the panel's minimum width and as the floor under the stored width, so a stored value of
// 100 still opens the panel at 220 or more.
constexpr int KMinPanelWidth = 220;
constexpr int KNameColumn = 0;
constexpr int KValueColumn = 1;
// Both roles are kept on column 0. The ID ties a row to its record in the option table; the second
// role carries the text looked up in the preview when the row gets the focus.
constexpr int KIdRole = Qt::UserRole;
constexpr int KFindTextRole = Qt::UserRole + 1;

// With word wrap on, a row is as high as its caption needs in the width its indentation leaves
// (the plain delegate measures the whole column and so cuts indented captions).
class TWrappedCaptionDelegate : public QStyledItemDelegate {
public:
    // The view is also the delegate's parent and frees it, which is why FView is used without a
    // null check.
    explicit TWrappedCaptionDelegate(QTreeView *view) : QStyledItemDelegate(view), FView(view) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!FView->wordWrap() || index.column() != KNameColumn)
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Counts the indentation steps in front of the caption: one for the root decoration and
        // one per ancestor. In a 200 pixel column with an indentation of 20, a row with two
        // ancestors has level 3 and wraps in 200 - 60 = 140 pixels. The std::max keeps the width
        // at 1 or more when deep rows meet a narrow column.
        int level = FView->rootIsDecorated() ? 1 : 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++level;
        // A valid rect: the style wraps only in one.
        opt.rect = QRect(0, 0, std::max(1, FView->columnWidth(KNameColumn) - level * FView->indentation()), 1 << 16);
        opt.features |= QStyleOptionViewItem::WrapText;
        const QStyle *style = FView->style();
        // The style measures the text from the option's rectangle and features, so the large
        // height of 1 << 16 merely keeps the height from limiting the wrapped text.
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), FView);
    }

private:
    QTreeView *FView;
};

// The QColor made from a QRgb ignores the alpha byte and is opaque, so the style's number needs no
// alpha of its own.
QColor StyleQColor(const char *style)
{
    const quint32 rgb = StyleColor(QString::fromLatin1(style));
    return QColor(QRgb(rgb));
}
} // namespace

// Builds the widgets first, then the actions, the toolbar and menu entries, the connections and
// the preview settings, and fills the tree last. The report is not prepared here; that waits for
// FormShow.
TF_ResPrnZRG::TF_ResPrnZRG(QObject *owner, TPrintEngine *engine, TDM_PrnZRGResults *module)
    : TReportPageForm(owner, engine), FModule(module)
{
    setObjectName(QStringLiteral("F_ResPrnZRG"));
    setWindowTitle(QStringLiteral("Ergebnisse"));
    resize(824, 636);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxS_Left = new QSplitter(Qt::Horizontal, this);
    cxS_Left->setObjectName(QStringLiteral("cxS_Left"));
    cxS_Left->setHandleWidth(8);
    cxS_Left->setOpaqueResize(true);
    layout->addWidget(cxS_Left);

    P_Left = new QWidget(cxS_Left);
    P_Left->setObjectName(QStringLiteral("P_Left"));
    P_Left->resize(KMinPanelWidth, height());
    // The panel cannot be dragged to a width between 0 and 220: it is either at least this wide or
    // collapsed to nothing. SplitterMoved relies on these two states.
    P_Left->setMinimumWidth(KMinPanelWidth);
    auto *left = new QVBoxLayout(P_Left);
    left->setContentsMargins(0, 0, 0, 0);
    dxBarManager1Bar1 = new QToolBar(P_Left);
    dxBarManager1Bar1->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    dxBarManager1Bar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    left->addWidget(dxBarManager1Bar1);
    dbtUstawienia = new QTreeWidget(P_Left);
    dbtUstawienia->setObjectName(QStringLiteral("dbtUstawienia"));
    dbtUstawienia->setColumnCount(2);
    dbtUstawienia->setHeaderLabels({QStringLiteral("Beschreibung der Abschnitt"), QStringLiteral("D")});
    // Otherwise the check column, being last, would take the spare width instead of the caption
    // column.
    dbtUstawienia->header()->setStretchLastSection(false);
    dbtUstawienia->header()->setSectionResizeMode(KNameColumn, QHeaderView::Stretch);
    dbtUstawienia->header()->setSectionResizeMode(KValueColumn, QHeaderView::Fixed);
    dbtUstawienia->setColumnWidth(KValueColumn, 24);
    dbtUstawienia->setWordWrap(true);
    dbtUstawienia->setItemDelegateForColumn(KNameColumn, new TWrappedCaptionDelegate(dbtUstawienia));
    // Row heights follow the column's width.
    connect(dbtUstawienia->header(), &QHeaderView::sectionResized, dbtUstawienia, [this](int column) {
        // Row heights depend on the column's width only while captions wrap, so without wrapping
        // the new layout is spared.
        if (column == KNameColumn && dbtUstawienia->wordWrap())
            dbtUstawienia->doItemsLayout();
    });
    dbtUstawienia->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(dbtUstawienia, 1);
    AddPreviewDock();
    // Index 1 is the preview, so AddPreviewDock has to run before this line. The option panel at
    // index 0 stays collapsible.
    cxS_Left->setCollapsible(1, false);
    cxS_Left->setSizes({KMinPanelWidth, 600});

    act_FullExpand = NewAction("act_FullExpand", QStringLiteral("Alles aufklappen"), QStringLiteral("Alle Verzweigungen aufklappen"));
    act_FullCollapse =
        NewAction("act_FullCollapse", QStringLiteral("Alles einklappen"), QStringLiteral("Alle Verzweigungen einklappen"));
    act_FullExpandNode =
        NewAction("act_FullExpandNode", QStringLiteral("Knoten ausklappen"), QStringLiteral("Aktuelle Verzweigung aufklappen"));
    act_FullCollapseNode = NewAction("act_FullCollapseNode", QStringLiteral("Knoten einklappen"),
                                     QStringLiteral("Aktuelle Verzweigung einklappen"));
    act_MultiLine = NewAction("act_MultiLine", QStringLiteral("Zeilenumbruch"), QStringLiteral("Automatische Zeilenhöhe"));
    act_SelectAll = NewAction("act_SelectAll", QStringLiteral("Alle markieren"), QStringLiteral("Alle markieren"));
    act_UnselectAll = NewAction("act_UnselectAll", QStringLiteral("Alle markieren"), QStringLiteral("Alle markieren"));
    act_Save = NewAction("act_Save", QStringLiteral("Format speichern"), QStringLiteral("Aktuelle Einstellungen speichern"));
    act_Open = NewAction("act_Open", QStringLiteral("Format wählen"), QStringLiteral("Einstellungen laden"));
    act_ApplyChanges =
        NewAction("act_ApplyChanges", QStringLiteral("Änderungen übernehmen"), QStringLiteral("Änderungen übernehmen"));
    act_ColumnAutoWidth = NewAction("act_ColumnAutoWidth", QStringLiteral("Automatische Spaltenbreite"),
                                    QStringLiteral("Automatische Spaltenbreite"));
    act_MultiLine->setCheckable(true);
    // The two checked defaults must agree with the word wrap and the stretch mode set on the tree
    // above, because the handlers below change the tree when an action is triggered and not at
    // start-up.
    act_MultiLine->setChecked(true);
    act_ColumnAutoWidth->setCheckable(true);
    act_ColumnAutoWidth->setChecked(true);
    // Enabled by an edited tick or by SetAllOptions, and disabled again at the end of
    // RefreshReport.
    act_ApplyChanges->setEnabled(false);

    // The bar's buttons: the action with the button's own caption and hint.
    auto button = [this](QAction *action, const QString &hint, const QString &caption = {}) {
        auto *b = new QAction(caption.isEmpty() ? action->text() : caption, this);
        b->setToolTip(hint);
        b->setCheckable(action->isCheckable());
        b->setChecked(action->isChecked());
        b->setEnabled(action->isEnabled());
        // A click toggles this button and then triggers the action, which toggles itself the same
        // way, so both end in the same state.
        connect(b, &QAction::triggered, action, &QAction::trigger);
        // The way back, for changes made to the action by code, such as enabling act_ApplyChanges.
        // setChecked does not emit triggered, so copying the state here cannot run the action a
        // second time.
        connect(action, &QAction::changed, b, [b, action] {
            b->setEnabled(action->isEnabled());
            b->setChecked(action->isChecked());
        });
        return b;
    };
    QAction *M_Open = button(act_Open, QStringLiteral("Liest die zuvor auf der Festplatte des Computers gespeicherten "
                                                      "Formateinstellungen ein."));
    M_Open->setObjectName(QStringLiteral("M_Open"));
    QAction *M_Save = button(act_Save, QStringLiteral("Speichert die aktuellen Formateinstellungen. "));
    QAction *M_SelectAll = button(act_SelectAll, QStringLiteral("Markiert alle Elemente der Baumstruktur."));
    QAction *M_UnselectAll = button(act_UnselectAll, QStringLiteral("Hebt die Markierungen aller Elemente der Baumstruktur auf."),
                                    QStringLiteral("Alle Markierungen aufheben"));
    QAction *M_ApplyChanges =
        button(act_ApplyChanges, QStringLiteral("Aktualisiert das Dokument, wobei die Änderungen der Optionen in der "
                                                "Baumstruktur für die Formatierung des Berichts berücksichtigt werden.\t"));
    M_ApplyChanges->setObjectName(QStringLiteral("M_ApplyChanges"));
    QAction *M_MultiLine =
        button(act_MultiLine, QStringLiteral("Schaltet den Zeilenumbruch für die Liste in der Spalte Abschnittbeschreibung ein."));
    QAction *M_ColumnAutoWidth = button(act_ColumnAutoWidth, QString());
    QAction *M_FullExpand = button(act_FullExpand, QStringLiteral("Klappt alle Zweige der Baumstruktur für die Formatierung aus"),
                                   QStringLiteral("Alles ausklappen"));
    QAction *M_FullCollapse = button(act_FullCollapse, QStringLiteral("Klappt alle Zweige ein."));
    QAction *M_FullCollapseNode = button(act_FullCollapseNode, QStringLiteral("Klappt den markierten Zweig ein."));
    QAction *M_FullExpandNode = button(act_FullExpandNode, QStringLiteral("Klappt den markierten Formatierungszweig aus."));
    const QList<QList<QAction *>> groups = {{M_Open, M_Save},
                                            {M_SelectAll, M_UnselectAll},
                                            {M_ApplyChanges},
                                            {M_MultiLine, M_ColumnAutoWidth},
                                            {M_FullExpand, M_FullCollapse, M_FullCollapseNode, M_FullExpandNode}};
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0)
            dxBarManager1Bar1->addSeparator();
        dxBarManager1Bar1->addActions(groups[g]);
    }
    PopupMenuContainer = new QMenu(this);
    PopupMenuContainer->setObjectName(QStringLiteral("PopupMenuContainer"));
    // The menu holds the same QAction objects as the toolbar, so enabled and checked states agree
    // in both places without further connections.
    PopupMenuContainer->addActions({M_Open, M_Save, M_SelectAll, M_UnselectAll, M_ApplyChanges});
    PopupMenuContainer->addSeparator();
    PopupMenuContainer->addAction(M_MultiLine);
    PopupMenuContainer->addSeparator();
    PopupMenuContainer->addActions({M_FullExpand, M_FullCollapse});
    PopupMenuContainer->addSeparator();
    PopupMenuContainer->addActions({M_FullExpandNode, M_FullCollapseNode});

    ConnectTreeActions();
    connect(act_MultiLine, &QAction::triggered, this, [this](bool on) {
        dbtUstawienia->setWordWrap(on);
        dbtUstawienia->doItemsLayout();
    });
    connect(act_ColumnAutoWidth, &QAction::triggered, this, [this](bool on) {
        // Interactive lets the user drag the caption column's width; the sectionResized handler
        // above then lays the wrapped rows out again.
        dbtUstawienia->header()->setSectionResizeMode(KNameColumn, on ? QHeaderView::Stretch : QHeaderView::Interactive);
    });
    connect(act_SelectAll, &QAction::triggered, this, [this] { SetAllOptions(true); });
    connect(act_UnselectAll, &QAction::triggered, this, [this] { SetAllOptions(false); });
    connect(act_Save, &QAction::triggered, this, [this] {
        if (FModule)
            SaveViewFormatStyle(*FModule->OptionFormat(), true);
    });
    connect(act_Open, &QAction::triggered, this, [this] {
        // When no format is chosen, the tree and the report stay as they are.
        if (!FModule || !SelectViewFormatStyle(*FModule->OptionFormat(), this))
            return;
        QApplication::processEvents();
        BindTree(true);
        RefreshReport();
    });
    connect(act_ApplyChanges, &QAction::triggered, this, [this] { RefreshReport(); });
    connect(dbtUstawienia, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // itemChanged is also emitted for captions, colours and ticks set by code. The column test
        // and FFilling leave just the user's own ticks.
        if (column == KValueColumn && !FFilling)
            dbtUstawieniaEditValueChanged(item);
    });
    connect(dbtUstawienia, &QTreeWidget::currentItemChanged, this, [this] { dbtUstawieniaFocusedNodeChanged(); });
    connect(dbtUstawienia, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuContainer->popup(dbtUstawienia->viewport()->mapToGlobal(pos)); });
    connect(cxS_Left, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });

    MakeProgress(QStringLiteral("Ergebnisse des Auswahlverfahrens"));
    if (TF_PrintPreviewKelvo *preview = FEngine ? FEngine->PreviewForm() : nullptr) {
        preview->SetZoom(ReadSettingReal(KSection, KZoom, skUserVersion, 1.0));
        preview->HelpContext = KHelpContext;
        // The flag is flipped on the report itself, so the argument is not needed. Without
        // prepared pages the call changes nothing; otherwise the whole report is prepared again
        // with the new margins.
        preview->OnMirrorMargins = [this](bool) {
            TReport *report = FEngine ? FEngine->Report() : nullptr;
            if (!report || report->PreparedPages().Count() < 1)
                return;
            report->MirrorMargins = !report->MirrorMargins;
            RefreshReport();
        };
    }
    // The signals are already connected here, so the fill depends on FFilling to keep the edit and
    // focus handlers quiet.
    BindTree(true);
}

TF_ResPrnZRG::~TF_ResPrnZRG()
{
    SaveFormPlacement(this, skUserVersion);
    // FPanelWidth holds the last width above zero, so a panel that is collapsed when the page
    // closes comes back at its former width. The section is the object name, which FormShow uses
    // as well; renaming the object would lose the stored width.
    WriteSettingInt(FPanelWidth, objectName(), KSplitterKey, skUserVersion);
    if (TF_PrintPreviewKelvo *preview = FEngine ? FEngine->PreviewForm() : nullptr) {
        // The zoom has to be read before FreePreview, while the preview still exists.
        WriteSettingReal(preview->GetZoom(), KSection, KZoom, skUserVersion);
        // Left as a hidden window it would outlive the window system with the module.
        FEngine->FreePreview();
    }
}

QAction *TF_ResPrnZRG::NewAction(const char *name, const QString &caption, const QString &hint)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

// ------------------------------------------------------------------ the tree

void TF_ResPrnZRG::BindTree(bool bound)
{
    FTreeBound = bound;
    // The former value is put back at the end instead of false, so a fill inside another fill does
    // not end the outer one's protection.
    const bool filling = FFilling;
    FFilling = true;
    auto done = qScopeGuard([this, filling] { FFilling = filling; });
    // clear() drops the current row, so its ID is remembered and looked up again after the
    // rebuild. If no record has that ID any more, no row is made current.
    const qint32 current = dbtUstawienia->currentItem() ? dbtUstawienia->currentItem()->data(0, KIdRole).toInt() : 0;
    dbtUstawienia->clear();
    if (!bound || !FModule)
        return;
    TReportMemTable &tree = *FModule->mdParamsTree;
    QHash<qint32, QTreeWidgetItem *> nodes;
    for (int row = 0; row < tree.RecordCount(); ++row) {
        const qint32 id = tree.ValueAt(row, tree.FieldIndex(QStringLiteral("ID"))).toInt();
        const QVariant parent = tree.ValueAt(row, tree.FieldIndex(QStringLiteral("ID_PARENT")));
        // A parent is found only if its record came earlier in the table. A record with ID 5 and
        // ID_PARENT 2 goes under row 2 when 2 has been read already, and otherwise becomes a
        // top-level row.
        QTreeWidgetItem *parentNode = parent.isNull() ? nullptr : nodes.value(parent.toInt());
        auto *node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(dbtUstawienia);
        node->setText(KNameColumn, tree.ValueAt(row, tree.FieldIndex(QStringLiteral("NAME"))).toString());
        node->setData(0, KIdRole, id);
        node->setData(0, KFindTextRole, tree.ValueAt(row, tree.FieldIndex(QStringLiteral("FIND_TEXT"))));
        // The flags leave out ItemIsEditable, so the user can tick a row but cannot type into its
        // caption.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        node->setCheckState(KValueColumn,
                            tree.ValueAt(row, tree.FieldIndex(QStringLiteral("VALUE"))).toBool() ? Qt::Checked : Qt::Unchecked);
        nodes.insert(id, node);
    }
    dbtUstawienia->expandAll();
    // FFilling is still set here, so restoring the current row does not make the preview jump.
    if (QTreeWidgetItem *node = nodes.value(current))
        dbtUstawienia->setCurrentItem(node);
    UpdateCheckColours();
}

// Walks the whole tree in order until the ID matches, and answers null for an unknown ID.
QTreeWidgetItem *TF_ResPrnZRG::NodeOfId(qint32 id) const
{
    for (QTreeWidgetItemIterator it(dbtUstawienia); *it; ++it)
        if ((*it)->data(0, KIdRole).toInt() == id)
            return *it;
    return nullptr;
}

// Updates the ticks in the existing rows, so expansion and current row survive, unlike in
// BindTree. It goes through the whole table, so values the module changed in other records show up
// too. With the tree unbound it does nothing; the next BindTree(true) reads the table anyway.
void TF_ResPrnZRG::RefreshChecks()
{
    if (!FTreeBound || !FModule)
        return;
    const bool filling = FFilling;
    FFilling = true;
    TReportMemTable &tree = *FModule->mdParamsTree;
    const int id = tree.FieldIndex(QStringLiteral("ID"));
    const int value = tree.FieldIndex(QStringLiteral("VALUE"));
    for (int row = 0; row < tree.RecordCount(); ++row)
        if (QTreeWidgetItem *node = NodeOfId(tree.ValueAt(row, id).toInt()))
            node->setCheckState(KValueColumn, tree.ValueAt(row, value).toBool() ? Qt::Checked : Qt::Unchecked);
    // Must come before FFilling is restored, because setting a background emits itemChanged for
    // the check column.
    UpdateCheckColours();
    FFilling = filling;
}

void TF_ResPrnZRG::UpdateCheckColours()
{
    // Without the styles module the cells keep the tree's own colours.
    if (!VisualServices().StyleColor)
        return;
    const QColor on = StyleQColor("St_FormatSelected");
    const QColor off = StyleQColor("St_FormatUnselected");
    for (QTreeWidgetItemIterator it(dbtUstawienia); *it; ++it)
        (*it)->setBackground(KValueColumn, (*it)->checkState(KValueColumn) == Qt::Checked ? on : off);
}

void TF_ResPrnZRG::dbtUstawieniaEditValueChanged(QTreeWidgetItem *item)
{
    if (!item || !FModule)
        return;
    // Runs on each exit below, also when no record is found. The item must not be used after
    // processEvents, since events handled there may rebuild the tree.
    auto done = qScopeGuard([this] {
        RefreshChecks();
        QApplication::processEvents();
        act_ApplyChanges->setEnabled(true);
    });
    // Making the row current calls dbtUstawieniaFocusedNodeChanged, so ticking a row that was not
    // current also moves a prepared preview to its text.
    dbtUstawienia->setCurrentItem(item);
    TReportMemTable &tree = *FModule->mdParamsTree;
    const qint32 id = item->data(0, KIdRole).toInt();
    if (!tree.Locate(QStringLiteral("ID"), {id}))
        return;
    tree.Edit();
    tree.SetValue(QStringLiteral("VALUE"), item->checkState(KValueColumn) == Qt::Checked);
    tree.Post();
    // Called after Post, so that the module finds the new value in the table.
    FModule->OptionValueChanged(id);
}

void TF_ResPrnZRG::dbtUstawieniaFocusedNodeChanged()
{
    // After a cancelled or failed run Prepared is false and the preview is left where it is.
    if (!FEngine || !FEngine->Prepared || !FTreeBound || FFilling)
        return;
    QTreeWidgetItem *node = dbtUstawienia->currentItem();
    if (node && FEngine->PreviewForm())
        FEngine->PreviewForm()->GoToText(node->data(0, KFindTextRole).toString());
}

void TF_ResPrnZRG::SetAllOptions(bool value)
{
    if (!FModule)
        return;
    // The table is changed even while the panel is collapsed; the ticks then appear when the tree
    // is bound again.
    FModule->SetAllOptions(value);
    RefreshChecks();
    act_ApplyChanges->setEnabled(true);
}

void TF_ResPrnZRG::MapOptions()
{
    if (FModule)
        FModule->MapOptions();
}

// ------------------------------------------------------------------ the report

void TF_ResPrnZRG::ReportProgress(int pass, int page, bool &cancel)
{
    if (OnPreparePage)
        OnPreparePage(pass, page);
    // The hook above has already run, so a cancel requested from it can still take effect for this
    // page.
    if (!ProgressGoesOn(cancel))
        return;
    // The first pass merely counts pages, as the total is not yet known. With 5 pages FPageCount
    // ends at 5; the first page of the next pass then sets the maximum to 10 and the value to 5,
    // and each page from there makes one step.
    if (pass == 1) {
        FFinalPass = false;
        ++FPageCount;
        pgrProgress->setLabelText(LoadNumberedText(KPagePreparedText) + QString::number(page));
    } else {
        // The first condition catches the change from pass 1 even if the new pass does not begin
        // with page 1; the second sets the bar up again when the pass restarts.
        if (!FFinalPass || page == 1) {
            FFinalPass = true;
            pgrProgress->setMaximum(2 * FPageCount);
            pgrProgress->setValue(FPageCount);
        }
        pgrProgress->setLabelText(LoadNumberedText(KPageGeneratedText) + QString::number(page));
        StepProgress();
    }
}

void TF_ResPrnZRG::ShowReport()
{
    // FProgressActive stops a second entry: events handled during a run can activate the window,
    // and event() then calls this method again.
    if (FProgressActive || !FEngine || !FModule)
        return;
    TDM_CustomRes::SetResultsCurrent(true);
    ResultsAvailable = true;
    setUpdatesEnabled(false);
    // Runs on every exit below, also for a report that was prepared before. Painting is switched
    // on last, so the window is drawn once with the preview in place.
    auto done = qScopeGuard([this] {
        FinishProgress();
        ShowPreview();
        setUpdatesEnabled(true);
    });
    TReport *report = FEngine->Report();
    const bool prepared = FEngine->Prepared;
    if (!prepared)
        StartProgress(4);
    FModule->Report = report;
    StepProgress();
    // A prepared report is just shown. Ticks not yet applied stay pending until RefreshReport.
    if (prepared)
        return;
    // The data is filled in here and not in RefreshReport, which prepares the report again from
    // what is already there. MapOptions follows, so the options are written after the filling.
    FModule->FillResultsPrintout();
    StepProgress();
    MapOptions();
    // ReportProgress adds to this count. A leftover 5 from an earlier run would turn another 5
    // pages into a maximum of 20 instead of 10.
    FPageCount = 0;
    FFinalPass = false;
    report->ClearPreparedPages();
    const bool ok = report->PrepareReport();
    // A cancelled run leaves this false, so the next time the window is shown or activated the
    // report is filled and prepared from the start.
    FEngine->Prepared = ok && !FCancelled;
}

void TF_ResPrnZRG::RefreshReport()
{
    if (!FEngine || !FModule)
        return;
    setUpdatesEnabled(false);
    auto done = qScopeGuard([this] {
        act_ApplyChanges->setEnabled(false);
        setUpdatesEnabled(true);
        FinishProgress();
    });
    // Two steps instead of the four in ShowReport, as the data is not filled again.
    StartProgress(2);
    MapOptions();
    StepProgress();
    TReport *report = FEngine->Report();
    FPageCount = 0;
    FFinalPass = false;
    report->ClearPreparedPages();
    const bool ok = report->PrepareReport();
    FEngine->Prepared = ok && !FCancelled;
    // Told whatever the outcome, because the pages the preview was showing have been cleared.
    if (TF_PrintPreviewKelvo *preview = FEngine->PreviewForm())
        preview->ReportPrepared();
}

void TF_ResPrnZRG::ShowPreview()
{
    if (TF_PrintPreviewKelvo *preview = DockPreview())
        preview->ReportPrepared();
}

// ------------------------------------------------------------------ window

void TF_ResPrnZRG::FormShow()
{
    const qint32 stored = ReadSettingInt(objectName(), KSplitterKey, skUserVersion, FPanelWidth);
    const int width = MaxDefinedInt(stored, P_Left->width());
    FPanelWidth = std::max(width, KMinPanelWidth);
    // Leaves room for the preview if the splitter is still narrow. With a panel of 300 and a
    // splitter of 400 the total becomes 500, and the preview gets 500 - 300 - 8 = 192.
    const int total = std::max(cxS_Left->width(), FPanelWidth + 200);
    cxS_Left->setSizes({FPanelWidth, total - FPanelWidth - cxS_Left->handleWidth()});
    // Comes last, so the preview is docked into a splitter that already has its sizes.
    ShowReport();
}

bool TF_ResPrnZRG::event(QEvent *event)
{
    // Activation before the first show is ignored. FActivating keeps a further activation,
    // delivered while ShowReport runs, from starting it again; the base class still receives each
    // event.
    if (event->type() == QEvent::WindowActivate && FShown && !FActivating) {
        FActivating = true;
        auto done = qScopeGuard([this] { FActivating = false; });
        ShowReport();
    }
    return TReportPageForm::event(event);
}

void TF_ResPrnZRG::resizeEvent(QResizeEvent *event)
{
    TReportPageForm::resizeEvent(event);
    P_LeftResize();
}

void TF_ResPrnZRG::P_LeftResize()
{
    // A collapsed panel has width 0 and is skipped, so the last open width is kept for the
    // settings.
    if (P_Left->width() > 0)
        FPanelWidth = P_Left->width();
}

void TF_ResPrnZRG::SplitterMoved()
{
    // The tree is emptied when the panel closes and rebuilt when it opens. Comparing with
    // FTreeBound limits this to the change itself, so a drag does not rebuild the rows at each
    // step. Ticks survive because they live in the option table.
    const bool open = P_Left->width() > 0 && P_Left->isVisible();
    if (!open && FTreeBound)
        BindTree(false);
    else if (open && !FTreeBound)
        BindTree(true);
    P_LeftResize();
}

// ------------------------------------------------------------------ the page

TF_ResPrnZRG *SetUpResultsPage(TDM_PrnZRGResults *module, QWidget *parent)
{
    if (!module)
        return nullptr;
    // The window goes before the engine, because its destructor still asks the engine for the
    // preview to save the zoom. On the first call both pointers are null and delete does nothing.
    delete module->ResultsWindow.data();
    delete module->PrintEngine.data();
    auto *engine = new TPrintEngine(module, {}, {});
    module->PrintEngine = engine;
    auto *window = new TF_ResPrnZRG(nullptr, engine, module);
    module->ResultsWindow = window;
    EmbedForm(window, parent, true);
    return window;
}

void InstallResultsPage()
{
    // The design window puts the window into its page itself.
    DesignWindowServices().BuildResultsPreview = [](QWidget *) -> QWidget * {
        // Without a module the answer is null and no window is made.
        return SetUpResultsPage(DM_PrnZRGResults(), nullptr);
    };
}
