/*
 * Runs the window of the materials printout: a checkable tree of room groups on the left, the
 * report preview docked beside it. Ticks are written to the tables' parameter tree, and the widget
 * tree is rebuilt from there. Applying them copies the marks to the room groups, prepares the
 * report again and shows it. The engine's Prepared flag decides whether an activation builds the
 * report or just shows the pages it has, while FCreating, FFilling, FPreparing and FActivating
 * keep signals and events raised by the code itself from starting further work. The window must be
 * destroyed before its engine, as its destructor still uses the engine's preview.
 */
#include "results/gui/F_PrnMaterials.h"

#include "lib/gui/FormPlacement.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "controls/VisualServices.h"
#include "lib/text/NumberedTexts.h"
#include "results/GaebWriter.h"
#include "results/PrnMaterials.h"
#include "results/Report.h"
#include "results/ReportMemTable.h"
#include "results/gui/F_NewValueDialog.h"
#include "results/gui/F_PrintPreviewKelvo.h"
#include "results/gui/PrintEngine.h"
#include "results/gui/ReportPreviewControl.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Serves three purposes: the panel's minimum width, the width used when no setting is stored, and
// the lower bound when a stored width is restored.
constexpr int KLeftWidth = 220;
constexpr qint64 KGaebFilter = 3973, KGaebTitle = 3974;
const QString KSection = QStringLiteral("F_PrnMaterials");
const QString KSplitterKey = QStringLiteral("SpliterPositionBeforeClose");
// Column 0 of a tree item carries the ID of its table row under this role; it links an edited item
// back to the table and finds the current row again after a rebuild.
constexpr int KIdRole = Qt::UserRole + 1;

// Guarded pointers: they turn null when the window or the engine is deleted elsewhere, so deleting
// through them again does nothing.
QPointer<TF_PrnMaterials> GWindow;
QPointer<TPrintEngine> GEngine;

QString DefaultGaebFile(QWidget *owner)
{
    // "Datendateien X81|*.X81" as a dialog filter.
    const QStringList parts = LoadNumberedText(KGaebFilter).split(QLatin1Char('|'));
    // Qt wants the pattern in brackets: "Datendateien X81|*.X81" becomes "Datendateien X81
    // (*.X81)". value() yields an empty string for a missing part, so a text without the bar does
    // not read past the list.
    const QString filter = parts.value(0) + QStringLiteral(" (") + parts.value(1) + QLatin1Char(')');
    QFileDialog dialog(owner, LoadNumberedText(KGaebTitle), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the typed name has no suffix: "Bau" becomes "Bau.X81".
    dialog.setDefaultSuffix(QStringLiteral("X81"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}
} // namespace

// Hands out a reference to the one shared chooser, so a caller can assign a replacement that later
// exports use. The file dialog is set at the first call.
std::function<QString(QWidget *owner)> &GaebFileChooser()
{
    static std::function<QString(QWidget *)> chooser = DefaultGaebFile;
    return chooser;
}

// The tables are checked before the file is asked for, so no dialog opens when there is nothing to
// export. An empty file name means cancelled, and nothing is written.
void ExportGAEB(QWidget *owner)
{
    TDM_PrnMaterials *tables = DM_PrnMaterials();
    if (!tables)
        return;
    const QString file = GaebFileChooser()(owner);
    if (file.isEmpty())
        return;
    TGaebWriter writer(*tables);
    writer.WriteFile(file);
}

TF_PrnMaterials *MaterialsPrintoutWindow() { return GWindow.data(); }

TF_PrnMaterials *ShowMaterialsPrintout(QWidget *parent)
{
    // The order matters: the window's destructor reads the zoom from the engine's preview and has
    // the engine free it, so the old engine must still exist at that point. Both go even when
    // there are no tables for a new window.
    delete GWindow.data();
    delete GEngine.data();
    TDM_PrnMaterials *tables = DM_PrnMaterials();
    if (!tables)
        return nullptr;
    // Called with a text the user may replace. When the dialog is cancelled the function answers
    // false and leaves the text as it was.
    GEngine = new TPrintEngine(tables, {}, [](QString &text, qint64, qint64) {
        QString value;
        if (!AskNewValue(text, value))
            return false;
        text = value;
        return true;
    });
    // Makes the first show or activation load the template and build the pages instead of showing
    // an empty result.
    GEngine->Prepared = false;
    GWindow = new TF_PrnMaterials(GEngine, tables);
    if (parent)
        GWindow->EmbedInto(parent);
    return GWindow;
}

// ---------------------------------------------------------------- TF_PrnMaterials

QAction *TF_PrnMaterials::MakeAction(const char *name, const QString &caption, const QString &hint)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    return action;
}

// Builds the panel, the actions and their connections first, then sets up the engine's preview,
// and fills the tree last. FCreating stays set throughout, so a change of the current row does not
// search the preview yet. No report is prepared here; that waits for FormShow.
TF_PrnMaterials::TF_PrnMaterials(TPrintEngine *engine, TDM_PrnMaterials *tables)
    : TReportPageForm(nullptr, engine), FTables(tables)
{
    FCreating = true;
    setObjectName(QStringLiteral("F_PrnMaterials"));
    setWindowTitle(QStringLiteral("Berechnungsergebnisse"));
    SetHelpContext(this, KHelpContext);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxS_Left = new QSplitter(Qt::Horizontal, this);
    cxS_Left->setObjectName(QStringLiteral("cxS_Left"));
    // Dragging the splitter cannot shrink a side to nothing, so the tree panel keeps at least its
    // minimum width.
    cxS_Left->setChildrenCollapsible(false);
    layout->addWidget(cxS_Left);
    P_Left = new QWidget(cxS_Left);
    P_Left->setObjectName(QStringLiteral("P_Left"));
    P_Left->setMinimumWidth(KLeftWidth);
    P_Left->resize(KLeftWidth, P_Left->height());
    auto *left = new QVBoxLayout(P_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    dxBarDockControl1 = new QToolBar(P_Left);
    dxBarDockControl1->setObjectName(QStringLiteral("dxBarDockControl1"));
    dxBarDockControl1->setMovable(false);
    dxBarDockControl1->setFloatable(false);
    dxBarDockControl1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dbtUstawienia = new QTreeWidget(P_Left);
    dbtUstawienia->setObjectName(QStringLiteral("dbtUstawienia"));
    dbtUstawienia->setColumnCount(2);
    dbtUstawienia->setHeaderLabels({QStringLiteral("Beschreibung der Abschnitt"), QStringLiteral("D")});
    dbtUstawienia->setSortingEnabled(false);
    dbtUstawienia->setWordWrap(true);
    dbtUstawienia->header()->setStretchLastSection(false);
    dbtUstawienia->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbtUstawienia->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    dbtUstawienia->header()->resizeSection(1, 24);
    left->addWidget(dxBarDockControl1);
    left->addWidget(dbtUstawienia, 1);
    AddPreviewDock();

    act_SelectAll = MakeAction("act_SelectAll", QStringLiteral("Alle markieren"), {});
    act_SelectAll->setStatusTip(QStringLiteral("Markiert alle Elemente der Baumstruktur."));
    act_UnselectAll = MakeAction("act_UnselectAll", QStringLiteral("Alle Markierungen aufheben"), QStringLiteral("Alle markieren"));
    act_UnselectAll->setStatusTip(QStringLiteral("Hebt die Markierungen aller Elemente der Baumstruktur auf."));
    act_ApplyChanges = MakeAction("act_ApplyChanges", QString::fromUtf8("Änderungen übernehmen"), {});
    // Nothing differs from the report yet; SetChangesPending enables the button after a tick
    // changes.
    act_ApplyChanges->setEnabled(false);
    act_SimpleReport = MakeAction("act_SimpleReport", QStringLiteral("Wechseln Sie die Ansicht"), {});
    act_MultiLine = MakeAction("act_MultiLine", QStringLiteral("Zeilenumbruch"), QStringLiteral("Automatische Zeilenhöhe"));
    act_MultiLine->setCheckable(true);
    act_MultiLine->setChecked(true);
    act_ColumnAutoWidth =
        MakeAction("act_ColumnAutoWidth", QStringLiteral("Automatische Spaltenbreite"), QStringLiteral("Automatische Spaltenbreite"));
    act_ColumnAutoWidth->setCheckable(true);
    act_ColumnAutoWidth->setChecked(true);
    act_FullExpand = MakeAction("act_FullExpand", QStringLiteral("Alles aufklappen"), QStringLiteral("Alle Verzweigungen aufklappen"));
    act_FullCollapse = MakeAction("act_FullCollapse", QStringLiteral("Alles einklappen"), QStringLiteral("Alle Verzweigungen einklappen"));
    act_FullExpandNode = MakeAction("act_FullExpandNode", QStringLiteral("Knoten ausklappen"), QStringLiteral("Aktuelle Verzweigung aufklappen"));
    act_FullCollapseNode = MakeAction("act_FullCollapseNode", QStringLiteral("Knoten einklappen"), QStringLiteral("Aktuelle Verzweigung einklappen"));
    act_ExportGAEB = MakeAction("act_ExportGAEB", QStringLiteral("Export to GAEB"), {});
    for (QAction *action : {act_SelectAll, act_UnselectAll, act_ApplyChanges})
        dxBarDockControl1->addAction(action);
    dxBarDockControl1->addSeparator();
    dxBarDockControl1->addAction(act_SimpleReport);
    dxBarDockControl1->addSeparator();
    for (QAction *action : {act_MultiLine, act_ColumnAutoWidth, act_FullExpand, act_FullCollapse, act_FullCollapseNode,
                            act_FullExpandNode})
        dxBarDockControl1->addAction(action);
    // Belongs to the window and not to the bar: the user reaches it through the preview's GAEB
    // button, which is connected to it below.
    addAction(act_ExportGAEB);
    // The bar's buttons carry their own names.
    const std::pair<QAction *, const char *> buttons[] = {
        {act_SelectAll, "M_SelectAll"},           {act_UnselectAll, "M_UnselectAll"},
        {act_ApplyChanges, "M_ApplyChanges"},     {act_SimpleReport, "M_SimpleReport"},
        {act_MultiLine, "M_MultiLine"},           {act_ColumnAutoWidth, "M_ColumnAutoWidth"},
        {act_FullExpand, "M_FullExpand"},         {act_FullCollapse, "M_FullCollapse"},
        {act_FullExpandNode, "M_FullExpandNode"}, {act_FullCollapseNode, "M_FullCollapseNode"}};
    // widgetForAction answers null for an action the bar does not hold, hence the test before
    // naming the button.
    for (const auto &[action, name] : buttons)
        if (QWidget *button = dxBarDockControl1->widgetForAction(action))
            button->setObjectName(QString::fromLatin1(name));

    connect(act_SelectAll, &QAction::triggered, this, [this] { SetAllGroupsChecked(true); });
    connect(act_UnselectAll, &QAction::triggered, this, [this] { SetAllGroupsChecked(false); });
    connect(act_ApplyChanges, &QAction::triggered, this, [this] { RefreshReport(); });
    connect(act_SimpleReport, &QAction::triggered, this, [this] { SwitchView(); });
    connect(act_MultiLine, &QAction::toggled, dbtUstawienia, &QTreeWidget::setWordWrap);
    // Switched off, the first column becomes Interactive, so the user can drag its width; switched
    // on, it fills the space beside the fixed second column.
    connect(act_ColumnAutoWidth, &QAction::toggled, this, [this](bool on) {
        dbtUstawienia->header()->setSectionResizeMode(0, on ? QHeaderView::Stretch : QHeaderView::Interactive);
    });
    ConnectTreeActions();
    connect(act_ExportGAEB, &QAction::triggered, this, [this] { ExportGAEB(this); });
    // Qt emits itemChanged for changes made by code as well, colours included. FFilling filters
    // those out, and the column test leaves just the tick column, so a user's tick is what gets
    // through.
    connect(dbtUstawienia, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!FFilling && column == 1)
            dbtUstawieniaEditValueChanged(item);
    });
    connect(dbtUstawienia, &QTreeWidget::currentItemChanged, this, [this] { dbtUstawieniaFocusedNodeChanged(); });

    MakeProgress(QStringLiteral("Materialzusammenstellung"));

    if (TF_PrintPreviewKelvo *preview = FEngine ? FEngine->PreviewForm() : nullptr) {
        preview->HelpContext = KHelpContext;
        // Reads the same section and key that FormDestroy writes, so the zoom survives closing the
        // window; 1.0 applies when nothing is stored.
        preview->SetZoom(ReadSettingReal(QStringLiteral("PrintEnerChar"), QStringLiteral("Zoom"), 1, 1.0));
        preview->OnMirrorMargins = [this](bool mirror) { ToggleMirrorMargins(mirror); };
        preview->acnExportX81->setVisible(true);
        // The preview's button triggers the window's own action, so both ways lead through the one
        // ExportGAEB connection.
        connect(preview->acnExportX81, &QAction::triggered, act_ExportGAEB, &QAction::trigger);
    }
    FillTree();
    dbtUstawienia->expandAll();
    FCreating = false;
}

// The saving has to happen here, while the splitter and the other child widgets still exist; the
// base classes delete them afterwards.
TF_PrnMaterials::~TF_PrnMaterials() { FormDestroy(); }

// Rebuilds the whole widget tree from the parameter table and restores the current row by its ID,
// since the old items are deleted. A parent row must come before its children in the table: a row
// whose parent has not been met yet is placed at the top level.
void TF_PrnMaterials::FillTree()
{
    // Must be set before clear(), which already changes the current item, and must be reset on
    // every way out, or later ticks would be ignored.
    FFilling = true;
    const QString current = dbtUstawienia->currentItem() ? dbtUstawienia->currentItem()->data(0, KIdRole).toString() : QString();
    dbtUstawienia->clear();
    if (!FTables) {
        FFilling = false;
        return;
    }
    TReportMemTable &tree = *FTables->mdParamsTree;
    const int idColumn = tree.FieldIndex(QStringLiteral("ID"));
    const int parentColumn = tree.FieldIndex(QStringLiteral("ID_PARENT"));
    const int nameColumn = tree.FieldIndex(QStringLiteral("NAME"));
    const int valueColumn = tree.FieldIndex(QStringLiteral("VALUE"));
    QHash<QString, QTreeWidgetItem *> items;
    QTreeWidgetItem *select = nullptr;
    for (int row = 0; row < tree.RecordCount(); ++row) {
        const QString id = tree.ValueAt(row, idColumn).toString();
        const QVariant parent = tree.ValueAt(row, parentColumn);
        // A null ID_PARENT marks a top-level row. For an unknown ID the lookup gives a null
        // pointer, which is handled the same way.
        QTreeWidgetItem *parentItem = parent.isNull() ? nullptr : items.value(parent.toString());
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(dbtUstawienia);
        item->setText(0, tree.ValueAt(row, nameColumn).toString());
        item->setData(0, KIdRole, id);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The building always prints.
        if (id != QStringLiteral("0"))
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setCheckState(1, tree.ValueAt(row, valueColumn).toBool() ? Qt::Checked : Qt::Unchecked);
        // More than a hint: dbtUstawieniaFocusedNodeChanged takes this text as the one to search
        // for in the preview.
        item->setToolTip(1, tree.ValueAt(row, tree.FieldIndex(QStringLiteral("FIND_TEXT"))).toString());
        items.insert(id, item);
        if (id == current)
            select = item;
    }
    dbtUstawienia->expandAll();
    if (select)
        dbtUstawienia->setCurrentItem(select);
    // Must run while FFilling is still set: setting a background in the tick column emits
    // itemChanged, which would otherwise be taken for an edit and start another rebuild.
    dbtUstawieniaCustomDrawCell();
    FFilling = false;
}

void TF_PrnMaterials::dbtUstawieniaCustomDrawCell()
{
    // Without the styles module the cells keep the tree's own colours.
    if (!VisualServices().StyleColor)
        return;
    const QColor on(QRgb(StyleColor(QStringLiteral("St_FormatSelected"))));
    const QColor off(QRgb(StyleColor(QStringLiteral("St_FormatUnselected"))));
    for (QTreeWidgetItemIterator it(dbtUstawienia); *it; ++it)
        (*it)->setBackground(1, (*it)->checkState(1) == Qt::Checked ? on : off);
}

// Writes one tick to the table and leaves the widget alone, so callers run FillTree afterwards. An
// ID not in the table is ignored. FTables must not be null, and the table's current record moves.
void TF_PrnMaterials::SetTreeValue(qint32 id, bool value)
{
    TReportMemTable &tree = *FTables->mdParamsTree;
    if (tree.Locate(QStringLiteral("ID"), {id})) {
        tree.Edit();
        tree.SetValue(QStringLiteral("VALUE"), value);
        tree.Post();
    }
}

// Carries a tick one level through the table. An item with children passes its new state, on or
// off, to its direct children. A ticked item without children ticks its parent; clearing it leaves
// the parent as it is, because sibling groups may still be chosen.
void TF_PrnMaterials::dbtUstawieniaEditValueChanged(QTreeWidgetItem *item)
{
    if (!FTables || !item)
        return;
    const qint32 id = item->data(0, KIdRole).toInt();
    const bool value = item->checkState(1) == Qt::Checked;
    SetTreeValue(id, value);
    if (item->childCount() > 0) {
        for (int i = 0; i < item->childCount(); ++i)
            SetTreeValue(item->child(i)->data(0, KIdRole).toInt(), value);
    } else if (value && item->parent()) {
        // Checking a room group checks the building.
        SetTreeValue(item->parent()->data(0, KIdRole).toInt(), true);
    }
    // The related rows were changed in the table alone, so the rebuild is what brings their ticks
    // and colours onto the screen.
    FillTree();
    SetChangesPending(true);
}

// Sets the groups directly in the table, row by row, and rebuilds the tree once at the end. The
// row with ID 0, the building, keeps its state in both directions.
void TF_PrnMaterials::SetAllGroupsChecked(bool checked)
{
    if (!FTables)
        return;
    TReportMemTable &tree = *FTables->mdParamsTree;
    for (int row = 0; row < tree.RecordCount(); ++row) {
        tree.SetRecNo(row);
        if (tree.Value(QStringLiteral("ID")).toInt() == 0)
            continue;
        tree.Edit();
        tree.SetValue(QStringLiteral("VALUE"), checked);
        tree.Post();
    }
    FillTree();
    SetChangesPending(true);
}

void TF_PrnMaterials::SetChangesPending(bool pending) { act_ApplyChanges->setEnabled(pending); }

// Transfers the ticks to the tables the report reads: WIDOCZNY of each matching room group and the
// list SelectedGroups. Unticked groups are written too, so a mark left from an earlier selection
// is cleared. Tree rows without a matching group, which Locate does not find, are skipped.
void TF_PrnMaterials::ApplyTreeSelection()
{
    if (!FTables)
        return;
    FTables->SelectedGroups.clear();
    // Makes sure the parameter table has one record, appending an empty one when there is none.
    if (FTables->mdParametry->RecordCount() == 0) {
        FTables->mdParametry->Append();
        FTables->mdParametry->Post();
    }
    TReportMemTable &tree = *FTables->mdParamsTree;
    TReportMemTable &groups = *FTables->mdGrupaPomieszczen;
    // The filter is off during the loop so that Locate can also reach groups it would leave out,
    // such as one that is being ticked again; it is switched on again at the end for the report.
    groups.SetFiltered(false);
    for (int row = 0; row < tree.RecordCount(); ++row) {
        tree.SetRecNo(row);
        const QString id = tree.Value(QStringLiteral("ID")).toString();
        const bool value = tree.Value(QStringLiteral("VALUE")).toBool();
        if (!groups.Locate(QStringLiteral("ID"), {id}))
            continue;
        groups.Edit();
        groups.SetValue(QStringLiteral("WIDOCZNY"), value);
        groups.Post();
        if (value)
            FTables->SelectedGroups << id;
    }
    groups.SetFiltered(true);
}

// Shows the report in the docked preview and builds it first when the engine is not prepared. With
// Prepared set, the template, the selection and the run are skipped and the present pages are
// shown again. A call during a running preparation returns at once, so an activation arriving
// meanwhile does not start a second run.
void TF_PrnMaterials::PrepareAndShow()
{
    if (FPreparing || FProgressActive || !FEngine)
        return;
    FPreparing = true;
    ResultsAvailable = true;
    setUpdatesEnabled(false);
    TReport *report = FEngine->Report();
    TF_PrintPreviewKelvo *preview = FEngine->PreviewForm();
    // Closes the progress when the function is left early; on the normal path it has been finished
    // before the preview is docked.
    auto done = qScopeGuard([this] { FinishProgress(); });
    if (!FEngine->Prepared)
        StartProgress(4);
    StepProgress();
    if (!FEngine->Prepared && FTables) {
        // A missing template leaves the preview empty; the page counts as prepared.
        bool prepared = true;
        // The order is fixed: the template for the chosen view goes into the report first, then
        // the selection is applied to the tables, and the run comes last because it uses both.
        if (FTables->LoadTemplate(*report, FSimple)) {
            StepProgress();
            ApplyTreeSelection();
            prepared = PrepareReport();
        }
        // A cancelled run leaves the engine unprepared: the next activation prepares again.
        FEngine->Prepared = prepared;
    }
    FinishProgress();
    if (preview && DockPreview()) {
        // With no pages, after a cancelled run for instance, there is nothing to show, so the
        // preview is just told to bring itself up to date.
        if (!report->PreparedPages().IsEmpty())
            report->ShowPreparedReport();
        else
            preview->ReportPrepared();
        preview->UpdatePageCount();
        // The simple view is for the screen only: both the preview's permission and its print
        // action follow FSimple, and are set again after each switch.
        preview->PrintingAllowed = !FSimple;
        preview->acnPrint->setEnabled(!FSimple);
    }
    setUpdatesEnabled(true);
    FPreparing = false;
}

// Runs the report again with the current ticks, keeping the loaded template. This is the way for
// changed ticks and mirror margins; a change of view needs PrepareAndShow, which loads the other
// template.
void TF_PrnMaterials::RefreshReport()
{
    if (!FEngine || FProgressActive)
        return;
    setUpdatesEnabled(false);
    auto done = qScopeGuard([this] {
        FinishProgress();
        setUpdatesEnabled(true);
    });
    StartProgress(2);
    ApplyTreeSelection();
    StepProgress();
    TReport *report = FEngine->Report();
    if (PrepareReport())
        report->ShowPreparedReport();
    else if (TF_PrintPreviewKelvo *preview = FEngine->PreviewForm())
        preview->ReportPrepared();
    if (TF_PrintPreviewKelvo *preview = FEngine->PreviewForm())
        preview->UpdatePageCount();
    // The ticks are in the tables by now, even if the run was cancelled; in that case Prepared is
    // false and the next activation builds the pages.
    SetChangesPending(false);
}

// Drops the old pages, resets the page counters and runs the report. A run the user cancelled
// counts as failed even if the report itself answers true. Failure clears Prepared; setting it is
// left to PrepareAndShow.
bool TF_PrnMaterials::PrepareReport()
{
    TReport *report = FEngine->Report();
    report->ClearPreparedPages();
    ReportProgressStart();
    const bool prepared = report->PrepareReport() && !FCancelled;
    if (!prepared)
        FEngine->Prepared = false;
    return prepared;
}

// ------------------------------------------------------------------ progress

void TF_PrnMaterials::ReportProgressStart()
{
    FPageCount = 0;
    FFinalPass = false;
}

// Pass 1 counts the pages as they are prepared, its total being unknown until it ends; later
// passes move the bar. When the cancel check says stop, nothing more is updated.
void TF_PrnMaterials::ReportProgress(int pass, int page, bool &cancel)
{
    if (!ProgressGoesOn(cancel))
        return;
    if (pass == 1) {
        pgrProgress->setLabelText(LoadNumberedText(KPagePreparedText) + QLatin1Char(' ') + QString::number(page));
        ++FPageCount;
        return;
    }
    // Entered once, at the first page after pass 1, to scale the bar: with 10 pages counted the
    // maximum becomes 20 and the bar starts at 10, half done. With none counted the maximum is 1,
    // as Qt shows a range of 0 to 0 as a busy indicator.
    if (!FFinalPass) {
        FFinalPass = true;
        pgrProgress->setMaximum(std::max(1, 2 * FPageCount));
        pgrProgress->setValue(std::min(FPageCount, pgrProgress->maximum()));
    }
    pgrProgress->setLabelText(LoadNumberedText(KPageGeneratedText) + QLatin1Char(' ') + QString::number(page));
    StepProgress();
}

void TF_PrnMaterials::SwitchView()
{
    if (!FEngine)
        return;
    FSimple = !FSimple;
    // Without this PrepareAndShow would take the report as ready and not load the other view's
    // template.
    FEngine->Prepared = false;
    FEngine->Report()->ClearPreparedPages();
    PrepareAndShow();
}

// Does nothing while there are no pages. Otherwise the setting goes to the report first, since the
// pages have to be prepared again to take it up.
void TF_PrnMaterials::ToggleMirrorMargins(bool checked)
{
    if (!FEngine || FEngine->Report()->PreparedPages().IsEmpty())
        return;
    FEngine->Report()->MirrorMargins = checked;
    RefreshReport();
}

// Leads the preview to the section of the row the user moves to. Changes of the current row made
// while the window is created, the tree filled or the report prepared are ignored, as is a report
// that is not ready.
void TF_PrnMaterials::dbtUstawieniaFocusedNodeChanged()
{
    if (!FEngine || !FEngine->Prepared || FPreparing || FActivating || FCreating || FFilling)
        return;
    QTreeWidgetItem *item = dbtUstawienia->currentItem();
    TF_PrintPreviewKelvo *preview = FEngine->PreviewForm();
    if (!item || !preview)
        return;
    // Starts from the first page, so the outcome does not depend on the page shown before.
    preview->frPreview->SetPageNo(1);
    preview->GoToText(item->toolTip(1));
}

void TF_PrnMaterials::FormShow()
{
    // The stored width, at least the panel's minimum and at most half the window: the preview
    // beside it stays readable.
    const int stored = ReadSettingInt(KSection, KSplitterKey, 1, KLeftWidth);
    // With a splitter 800 wide, a stored 500 is cut to 400 and a stored 100 raised to 220. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires:
    // at 300 wide both are 220.
    const int width = std::clamp(stored, KLeftWidth, std::max(KLeftWidth, cxS_Left->width() / 2));
    P_Left->resize(width, P_Left->height());
    // Leaves the preview at least 100 even when the splitter is still narrow: with a width of 220
    // and a splitter of 100, the sizes become 220 and 100.
    const int total = std::max(cxS_Left->width(), width + 100);
    cxS_Left->setSizes({width, total - width});
    // Each show starts with the full view, whichever one was used last.
    FSimple = false;
    PrepareAndShow();
}

// Preparing opens and closes a progress display, which can activate the window again; FActivating
// stops that second activation from nesting.
void TF_PrnMaterials::FormActivate()
{
    if (FActivating)
        return;
    FActivating = true;
    PrepareAndShow();
    FActivating = false;
}

void TF_PrnMaterials::FormDestroy()
{
    SaveFormPlacement(this, 1);
    // Before the first show the splitter has no width the user chose, so the stored one is kept.
    if (!cxS_Left->sizes().isEmpty() && FShown)
        WriteSettingInt(cxS_Left->sizes().first(), KSection, KSplitterKey, 1);
    if (TF_PrintPreviewKelvo *preview = FEngine ? FEngine->PreviewForm() : nullptr) {
        // The zoom has to be read before FreePreview, as the preview is gone afterwards.
        WriteSettingReal(preview->GetZoom(), QStringLiteral("PrintEnerChar"), QStringLiteral("Zoom"), 1);
        // The engine frees it: left as a hidden window it would outlive the window system.
        FEngine->FreePreview();
    }
}

bool TF_PrnMaterials::event(QEvent *event)
{
    // Activations before the first show are passed over, because FormShow prepares the report
    // itself. The event goes on to the base class in either case.
    if (event->type() == QEvent::WindowActivate && FShown)
        FormActivate();
    return TReportPageForm::event(event);
}
