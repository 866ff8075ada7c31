/*
 * Shows a catalogue as a tree in a pull-down window and hands the text of the chosen row back to
 * the caller. The general form wires toolbar, shortcuts, mouse and keys to the tree view that
 * SetTree receives; the catalogue form derived from it supplies a TCatTreeList and a position
 * counter; the pop-up docks that form, fills it and keeps its layout. Click, double click and
 * Enter all end in Select, which reports the text and may close the host window.
 * InstallCatTreeWindows registers the runners that open and adjust these trees.
 */
#include "catalogue/gui/TreeCatPopUp.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatTreeList.h"
#include "catalogue/lists/CatListModel.h"
#include "catalogue/modules/CatDlg.h"
#include "catalogue/modules/CatDlgTreeList.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

// ------------------------------------------------------------------ TF_DockableCustomTree

TF_DockableCustomTree::TF_DockableCustomTree(QObject *owner, TSetTextEvent onSelect)
    : TDockableForm(owner, std::move(onSelect))
{
    // Plain widget flags let the form sit inside a host window instead of opening as a window of
    // its own.
    setWindowFlags(Qt::Widget);
    setMinimumSize(200, 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FOptions = new QToolBar(QStringLiteral("Options"), this);
    FOptions->setObjectName(QStringLiteral("Options"));
    FOptions->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FOptions->setIconSize(QSize(16, 16));
    // The shortcut works only while the focus is in this form or one of its children. For that the
    // action must belong to the form itself, hence addAction here in addition to the toolbar's own
    // list further down.
    auto makeAction = [this](const char *name, const QString &caption, const QKeySequence &key) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(action);
        return action;
    };
    act_Select = makeAction("act_Select", LoadNumberedText(9175), {});
    act_FullExpand = makeAction("act_FullExpand", LoadNumberedText(9176), QKeySequence(Qt::CTRL | Qt::Key_R));
    act_FullCollapse = makeAction("act_FullCollapse", LoadNumberedText(9177), QKeySequence(Qt::CTRL | Qt::Key_Z));
    act_FullExpandNode = makeAction("act_FullExpandNode", LoadNumberedText(9178), QKeySequence(Qt::ALT | Qt::Key_R));
    act_FullCollapseNode =
        makeAction("act_FullCollapseNode", LoadNumberedText(9179), QKeySequence(Qt::ALT | Qt::Key_Z));
    act_ColumnAutoWidth = makeAction("act_ColumnAutoWidth", LoadNumberedText(9180), {});
    act_ColumnAutoWidth->setCheckable(true);
    M_MultiLine = makeAction("M_MultiLine", LoadNumberedText(9181), {});
    M_MultiLine->setCheckable(true);
    M_MultiLine->setToolTip(LoadNumberedText(9182));
    const auto icon = [this](QStyle::StandardPixmap which) { return style()->standardIcon(which); };
    act_Select->setIcon(icon(QStyle::SP_DialogApplyButton));
    act_FullExpand->setIcon(icon(QStyle::SP_ArrowDown));
    act_FullCollapse->setIcon(icon(QStyle::SP_ArrowUp));
    act_FullExpandNode->setIcon(icon(QStyle::SP_ArrowRight));
    act_FullCollapseNode->setIcon(icon(QStyle::SP_ArrowLeft));
    act_ColumnAutoWidth->setIcon(icon(QStyle::SP_FileDialogListView));
    M_MultiLine->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    FOptions->addAction(act_Select);
    FOptions->addAction(M_MultiLine);
    FOptions->addAction(act_ColumnAutoWidth);
    FOptions->addAction(act_FullCollapse);
    FOptions->addAction(act_FullExpand);
    FOptions->addAction(act_FullCollapseNode);
    FOptions->addAction(act_FullExpandNode);

    connect(act_Select, &QAction::triggered, this, &TF_DockableCustomTree::Select);
    connect(act_FullExpand, &QAction::triggered, this, [this] {
        if (FTree)
            FTree->expandAll();
        UpdateActions();
    });
    connect(act_FullCollapse, &QAction::triggered, this, [this] {
        if (FTree)
            FTree->collapseAll();
        UpdateActions();
    });
    connect(act_FullExpandNode, &QAction::triggered, this, [this] {
        // Child rows hang on the index of column 0, so the current cell is first moved there,
        // whichever column has the focus.
        if (FTree && FTree->currentIndex().isValid())
            FTree->expandRecursively(FTree->currentIndex().siblingAtColumn(0));
        UpdateActions();
    });
    connect(act_FullCollapseNode, &QAction::triggered, this, [this] {
        if (!FTree || !FTree->currentIndex().isValid())
            return;
        // Collapses the children before their parent, so that no inner branch is still open when
        // the node is expanded again. The lambda calls itself, which is why it is a std::function;
        // capturing by reference is fine because it runs to its end within this handler.
        std::function<void(const QModelIndex &)> collapse = [&](const QModelIndex &index) {
            for (int row = 0; row < FTree->model()->rowCount(index); ++row)
                collapse(FTree->model()->index(row, 0, index));
            FTree->collapse(index);
        };
        collapse(FTree->currentIndex().siblingAtColumn(0));
        UpdateActions();
    });
    connect(act_ColumnAutoWidth, &QAction::toggled, this, [this](bool on) {
        if (FTree)
            FTree->header()->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
    });
    connect(M_MultiLine, &QAction::toggled, this, [this](bool on) {
        if (FTree)
            FTree->setWordWrap(on);
    });

    StartTimer = new QTimer(this);
    StartTimer->setObjectName(QStringLiteral("StartTimer"));
    StartTimer->setSingleShot(true);
    // Counts from construction, not from the first showing. Nothing here listens to its timeout:
    // the mouse release handler just asks whether it is still active.
    StartTimer->start(500);
    IncSerchResetTimer = new QTimer(this);
    IncSerchResetTimer->setObjectName(QStringLiteral("IncSerchResetTimer"));
    IncSerchResetTimer->setSingleShot(true);
    IncSerchResetTimer->setInterval(1000);
    // An empty search string makes the view forget the letters typed so far, so after a pause of
    // one second the next letter begins a new search.
    connect(IncSerchResetTimer, &QTimer::timeout, this, [this] {
        if (FTree)
            FTree->keyboardSearch(QString());
    });
}

TF_DockableCustomTree::~TF_DockableCustomTree() = default;

void TF_DockableCustomTree::SetTree(QTreeView *tree)
{
    // FTree has to be set before the check states at the end, since their toggled handlers work on
    // it. The cast of the layout relies on the QVBoxLayout made in the constructor.
    FTree = tree;
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addWidget(tree, 1);
    box->addWidget(FOptions);
    // Both filters are needed: key presses arrive at the tree itself, mouse events at its
    // viewport.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // Without tracking, move events come only while a button is held, and hot tracking would not
    // follow the bare mouse.
    tree->viewport()->setMouseTracking(true);
    // When a single click already selects, a double click must not report the row again; in
    // multi-select mode it does not select either.
    connect(tree, &QTreeView::doubleClicked, this, [this] {
        if (!FSelectOnClick && !FMultiSelectLocked)
            Select();
    });
    connect(tree, &QTreeView::expanded, this, &TF_DockableCustomTree::UpdateActions);
    connect(tree, &QTreeView::collapsed, this, &TF_DockableCustomTree::UpdateActions);
    // The two buttons take their first state from the tree, so a view prepared before SetTree
    // keeps its settings.
    act_ColumnAutoWidth->setChecked(tree->header()->sectionResizeMode(0) == QHeaderView::Stretch);
    M_MultiLine->setChecked(tree->wordWrap());
}

void TF_DockableCustomTree::SetPlaceKind(quint8 kind)
{
    // Kind 2, which the pop-up passes, makes a selection close the host; other kinds leave the
    // flag as it is.
    if (kind == 2)
        FCloseOnSelect = true;
}

void TF_DockableCustomTree::SetMultiSelect(bool value)
{
    // Multi-selection excludes hot tracking and selection by click, as both would move the current
    // row while the user gathers rows. Passing false changes just the selection mode: the lock
    // stays, and SetHotTrack and SetSelectOnClick go on ignoring their values.
    if (value) {
        FMultiSelectLocked = true;
        FHotTrackSelect = false;
        FSelectOnClick = false;
    }
    if (FTree)
        FTree->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TF_DockableCustomTree::GetMultiSelect() const
{
    return FTree && FTree->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TF_DockableCustomTree::SetHotTrack(bool value)
{
    if (!FMultiSelectLocked)
        FHotTrackSelect = value;
}

void TF_DockableCustomTree::SetSelectOnClick(bool value)
{
    if (!FMultiSelectLocked)
        FSelectOnClick = value;
}

void TF_DockableCustomTree::Select()
{
    if (!FTree)
        return;
    const QModelIndex current = FTree->currentIndex();
    if (!current.isValid())
        return;
    // The text reported is that of column 0, even when the focus is in another column.
    const QModelIndex first = current.siblingAtColumn(0);
    SelectText(first.data(Qt::DisplayRole).toString());
    // Only a row without children closes the host. Choosing a parent row reports its text too, but
    // leaves the tree open so that the user can go on to a row below it.
    if (FCloseOnSelect && FTree->model()->rowCount(first) == 0)
        CloseHost();
}

void TF_DockableCustomTree::CloseHost()
{
    // window() answers this form itself when it is not embedded, and then nothing is closed. A
    // TdxBar_Form host ends with the result KCatOk; another host is simply closed.
    QWidget *host = window();
    if (auto *form = qobject_cast<TdxBar_Form *>(host); form && form != this)
        form->SetModalResult(KCatOk);
    else if (host && host != this)
        host->close();
}

void TF_DockableCustomTree::UpdateActions()
{
    // Without a tree or a current row this index is invalid, hasChildren becomes false, and the
    // short-circuit tests below never touch a null FTree.
    const QModelIndex current = FTree ? FTree->currentIndex().siblingAtColumn(0) : QModelIndex();
    const bool hasChildren = current.isValid() && FTree->model()->rowCount(current) > 0;
    act_Select->setEnabled(current.isValid() || (FTree && FTree->selectionModel()->hasSelection()));
    act_FullExpandNode->setEnabled(hasChildren);
    // Collapsing is offered only for a node that is open. The expanded and collapsed signals lead
    // back here, so the button follows the user's own clicks in the tree.
    act_FullCollapseNode->setEnabled(hasChildren && FTree->isExpanded(current));
}

bool TF_DockableCustomTree::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events are only observed and still reach the view. Return and Enter are the sole
    // events swallowed here.
    if (FTree && watched == FTree->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (FHotTrackSelect) {
                const QModelIndex at = FTree->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
                // Moves within the current cell are skipped, so the current index is set once per
                // cell entered and not with each mouse event.
                if (at.isValid() && at != FTree->currentIndex())
                    FTree->setCurrentIndex(at);
            }
            break;
        case QEvent::MouseButtonPress: {
            const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
            // With a text that begins at x = 40, a press at x = 25 counts as special and one at x
            // = 60 does not. The answer is kept until the button is released.
            const QModelIndex at = FTree->indexAt(point);
            // Left of the first column's text lie the expand buttons.
            FPressOnSpecialArea = at.isValid() && at.column() == 0 && point.x() < FTree->visualRect(at).left();
            break;
        }
        case QEvent::MouseButtonRelease: {
            // The release selects only on a row, never while the start timer runs (the click that
            // opened the pull-down), nor in the multi-select mode, nor after a press on an expand button.
            const QModelIndex at = FTree->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            // Reads the flag and clears it at once, so a press on an expand button affects just
            // the release that follows it.
            const bool special = std::exchange(FPressOnSpecialArea, false);
            if (FSelectOnClick && !FMultiSelectLocked && !StartTimer->isActive() && at.isValid() && !special
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                FTree->setCurrentIndex(at);
                // Select can close the host, so it waits until the view has finished handling this
                // release. With this form as context, the call is dropped if the form is destroyed
                // first.
                QTimer::singleShot(0, this, &TF_DockableCustomTree::Select);
            }
            break;
        }
        default: break;
        }
    } else if (FTree && watched == FTree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true keeps the key from the tree and from the default button of a
            // surrounding dialog.
            Select();
            return true;
        }
        // Each printable key restarts the one-second wait; the key itself passes on to the tree,
        // whose own search uses it.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            IncSerchResetTimer->start();
    }
    return TDockableForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TF_DocableCatTree

TF_DocableCatTree::TF_DocableCatTree(QObject *owner, TSetTextEvent onSelect)
    : TF_DockableCustomTree(owner, std::move(onSelect))
{
    setObjectName(QStringLiteral("F_DocableCatTree"));
    FList = new TCatTreeList(this);
    FList->setObjectName(QStringLiteral("TL_CatItems"));
    FList->setMouseTracking(true);
    FList->setAllColumnsShowFocus(true);
    // SetTree comes before the counter label is added, and the label must exist before the
    // connections below can call UpdateCounter.
    SetTree(FList);
    FItemsNo = new QLabel(this);
    FItemsNo->setObjectName(QStringLiteral("L_ItemsNo"));
    FItemsNo->setToolTip(LoadNumberedText(9183));
    Options()->addWidget(FItemsNo);
    connect(FList->Model(), &QAbstractItemModel::modelReset, this, &TF_DocableCatTree::UpdateCounter);
    // This listens to the selection model the list has now. Giving the view another model would
    // replace the selection model and silence the connection.
    connect(FList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        UpdateCounter();
        UpdateActions();
    });
    UpdateCounter();
    UpdateActions();
}

TF_DocableCatTree::~TF_DocableCatTree() = default;

void TF_DocableCatTree::LocateText(const QString &text)
{
    // The flag goes by the text as given, the search by the text without markup: a text consisting
    // of markup alone sets the flag but moves nothing.
    FHasLocateText = !text.isEmpty();
    const QString plain = StripMarkup(text);
    if (!plain.isEmpty())
        FList->LocateText(plain);
}

void TF_DocableCatTree::UpdateCounter()
{
    const int count = FList->AbsoluteCount();
    const int at = FList->FocusedAbsoluteIndex();
    // The index counts from 0 and the display from 1: index 4 among 120 items shows "5 : 120". A
    // negative index, with no item focused, leaves the label blank.
    FItemsNo->setText(at >= 0 ? QString::number(at + 1) + QStringLiteral(" : ") + QString::number(count) : QString());
}

// ------------------------------------------------------------------ TF_TreeCatPopUp

namespace {
// The size check and the loading and saving of the layout share this kind; if they differed, a
// saved layout would not be looked up where it was written.
constexpr quint8 KPopupSettingsKind = skUserVersion;
// Appended to the settings key, so the layout lies beneath it: key "Symbol" gives
// "Symbol\TreeListState".
const QString KTreeListState = QStringLiteral("\\TreeListState");
} // namespace

TF_TreeCatPopUp::TF_TreeCatPopUp(QWidget *anchor, bool rememberSize, const QString &text, const QString &settingsKey,
                                 const TIntSet *types, TCustomCat *cat, TSetTextEvent onSelect)
    : TPullDownDockPlaceForm(
          anchor, std::move(onSelect),
          [](QObject *owner, TSetTextEvent select) { return new TF_DocableCatTree(owner, std::move(select)); },
          settingsKey, text, rememberSize)
{
    setObjectName(QStringLiteral("F_TreeCatPopUp"));
    // Without a key of its own the pop-up uses the anchor's object name, so anchors with equal
    // names share one set of settings. If that is empty as well, no layout is loaded or saved.
    if (SettingsKey.isEmpty() && anchor)
        SettingsKey = anchor->objectName();
    // The default size applies unless sizes are to be remembered and a width is already stored;
    // the width alone is tested.
    if (!StoreSize || SettingsKey.isEmpty() || !SettingExists(SettingsKey, QStringLiteral("Width"), KPopupSettingsKind))
        resize(420, 300);
    // The cast holds because the factory passed to the base class makes a TF_DocableCatTree.
    FTree = static_cast<TF_DocableCatTree *>(DockedForm());
    // The model is given the address of the filter set, so the caller's set is copied into a
    // member that lives as long as the window. A null types means no filter, which differs from an
    // empty set.
    if (types)
        types->CopyTo(FTypes);
    TCatTreeList *list = FTree->TL_CatItems();
    list->CatModel()->SetTypeFilter(types ? &FTypes : nullptr);
    if (const auto *dlg = cat ? qobject_cast<const TCatDlgTreeList *>(cat->GetSelectCatDlg()) : nullptr) {
        list->setWordWrap(dlg->HasTreeListDisplayOption(tlWordWrap));
        if (dlg->HasTreeListDisplayOption(tlAutosize))
            list->header()->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The type filter and display options are in place before the catalogue is set. The saved
    // layout follows, so whatever it restores is applied over those options, and LocateText comes
    // last because it needs the rows.
    list->SetCat(cat);
    if (!SettingsKey.isEmpty())
        list->LoadLayout(SettingsKey + KTreeListState, KPopupSettingsKind);
    FTree->SetPlaceKind(2);
    FTree->LocateText(text);
}

TF_TreeCatPopUp::~TF_TreeCatPopUp()
{
    // This body runs before QWidget's destructor deletes the child widgets, so the list can still
    // be asked for its layout.
    if (FTree && !SettingsKey.isEmpty())
        FTree->TL_CatItems()->SaveLayout(SettingsKey + KTreeListState, KPopupSettingsKind);
}

void TF_TreeCatPopUp::resizeEvent(QResizeEvent *event)
{
    // User input is held back during the nested event processing below, so no click or key can be
    // handled in the middle of a resize.
    TPullDownDockPlaceForm::resizeEvent(event);
    // A shown pull-down lets the tree catch up with its new size.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ------------------------------------------------------------------ installation

void InstallCatTreeWindows()
{
    TCatWindowRunners &runners = CatWindowRunners();
    runners.PopupTree = [](TCustomCat &cat, QWidget *control, const QString &key, const QString &caption,
                           const QString &text, const TIntSet *types,
                           const QStringList *producers) -> std::optional<QString> {
        // Stays without a value when the window closes with nothing chosen, which the caller can
        // tell apart from an empty text. If a parent row is reported first and a row below it
        // afterwards, the last one counts.
        std::optional<QString> chosen;
        // The pull-down frees itself when it closes.
        QPointer<TF_TreeCatPopUp> popup =
            new TF_TreeCatPopUp(control, true, text, key, types, &cat,
                                [&chosen](QObject *, const QString &symbol, const QString &) { chosen = symbol; });
        if (producers)
            popup->CatTree()->TL_CatItems()->SetDisplayProducerList(producers);
        if (!caption.isEmpty())
            popup->setWindowTitle(caption);
        popup->SetHotTrack(true);
        popup->SetSelectOnClick(true);
        popup->ShowModal();
        // The callback holds a reference to the local variable chosen, so the window must be gone
        // before this function returns. If it has already freed itself, the QPointer is null and
        // the delete does nothing.
        delete popup.data();
        return chosen;
    };
    // Reaches every catalogue tree below the form, at any depth; an object that is not a widget is
    // ignored.
    runners.ApplyExpandLevel = [](QObject *form, int level) {
        if (auto *widget = qobject_cast<QWidget *>(form))
            for (TCatTreeList *list : widget->findChildren<TCatTreeList *>())
                list->ApplyExpandLevel(level);
    };
    // Unlike the expand level this concerns one list only, the first that findChild meets.
    runners.FocusList = [](QObject *form) {
        if (auto *widget = qobject_cast<QWidget *>(form))
            if (TCatTreeList *list = widget->findChild<TCatTreeList *>())
                list->setFocus();
    };
}
