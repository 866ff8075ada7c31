/*
 * Provides the catalogue tree windows: a list with toolbar, popup menu and commands, a page
 * showing the current item, and the panels for diagnostics and help beside the tabs. A command
 * runs through its QAction into TL_Items, which does the editing, while UpdateCommandGroups and
 * UpdateCommandStates decide what is shown and enabled. When the current item changes, the
 * catalogue supplies a form and ShowItemForm embeds it. Changing the tab or closing first asks the
 * list whether the pending edit lets it move on. TF_CatTreeEx adds producer and type boxes and a
 * row of buttons, and InstallCatEditTreeWindows registers the file dialog and the window makers.
 */
#include "catalogue/gui/CatEditTreeForm.h"

#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/IncSearchEngine.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "catalogue/gui/CatFilterCombos.h"
#include "catalogue/gui/CatIncSearchForm.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/Symbols.h"
#include "catalogue/catalogues/CatItemsFile.h"
#include "catalogue/lists/CatListModel.h"
#include "controls/ErrListData.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString KTreeListSection = QStringLiteral("TreeList");
// FormCreate reads this setting; ToggleInsertMode and the destructor write it. Reading and writing
// must use the same section, name and kind to meet the same value.
const QString KInsertBefore = QStringLiteral("InsertNewItemBefore");
constexpr quint8 KInsertModeKind = 1;

// The parent owns the action. The hint serves as tooltip and status text alike, and an empty
// shortcut leaves the action without one.
QAction *NewCommand(QObject *parent, const char *name, const QString &caption, const QString &hint,
                    const QKeySequence &shortcut = {})
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The key works only while the focus is in a widget holding the action or in one of its
        // children. With the default window-wide context, Del typed in an editor of the item page
        // could reach the list's delete command.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    return action;
}

const QString KDiagnosisHint = QStringLiteral("Diagnose der aktuellen Daten");

QToolButton *NewPanelButton(QWidget *parent, const char *name, QStyle::StandardPixmap glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    return button;
}

// The width is taken from the caption once, here. TF_CatTreeEx::FormResize later keeps it and
// changes only the position and height.
QPushButton *NewBottomButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->resize(button->sizeHint().width(), 25);
    return button;
}

} // namespace

// ------------------------------------------------------------------ TF_CatEditTreeForm

TF_CatEditTreeForm::TF_CatEditTreeForm(QObject *owner, TCatDlg *dlg)
    : TF_CustomCatTreeForm(owner, dlg)
{
    setObjectName(QStringLiteral("F_CatEditTreeForm"));
    TL_Items = new TCatEditTreeList(P_List);
    TL_Items->setObjectName(QStringLiteral("TL_Items"));
    TL_Items->SetMinRowHeight(20);
    TL_Items->AutoDragCopy = true;
    TL_Items->SetAutoCreateColumns(true);
    TL_Items->setSortingEnabled(false);
    // The list stays hidden until showEvent shows it.
    TL_Items->hide();
    SetTreeList(TL_Items);
    TL_Items->OnChangeItem = [this](QObject *, TCatItem *item) { TL_ItemsChangeItem(item); };

    act_Edit = NewCommand(this, "act_Edit", QStringLiteral("Bearbeiten"), QStringLiteral("Bearbeiten"),
                          QKeySequence(Qt::CTRL | Qt::Key_E));
    act_Ok = NewCommand(this, "act_Ok", QStringLiteral("OK"),
                        QStringLiteral("Speichert die Änderungen an dem gerade bearbeiteten Element ab."));
    act_Cancel = NewCommand(this, "act_Cancel", QStringLiteral("Abbrechen"),
                            QStringLiteral("Bricht die Änderungen an dem gerade bearbeiteten Element ab."));
    act_Insert = NewCommand(this, "act_Insert", QStringLiteral("Hinzufügen"),
                            QStringLiteral("Fügt neue Elemente der Liste hinzu."), QKeySequence(Qt::Key_Insert));
    act_Delete = NewCommand(this, "act_Delete", QStringLiteral("Löschen"),
                            QStringLiteral("Löscht die markierten Elemente aus der Liste."), QKeySequence(Qt::Key_Delete));
    act_Copy = NewCommand(this, "act_Copy", QStringLiteral("Kopieren"),
                          QStringLiteral("Kopiert die markierten Elemente aus der Liste in die Zwischenablage."),
                          QKeySequence(Qt::CTRL | Qt::Key_C));
    act_Paste = NewCommand(this, "act_Paste", QStringLiteral("Einfügen"),
                           QStringLiteral("Fügt die zuvor in die Zwischenablage kopierte Elemente ein."),
                           QKeySequence(Qt::CTRL | Qt::Key_V));
    act_Cut = NewCommand(this, "act_Cut", QStringLiteral("Ausschneiden"),
                         QStringLiteral("Kopiert die in der Liste markierten Elemente in die Zwischenablage und "
                                        "entfernt die markierten Elemente aus der Liste."),
                         QKeySequence(Qt::CTRL | Qt::Key_X));
    act_SelectAll = NewCommand(this, "act_SelectAll", QStringLiteral("Alle markieren"),
                               QStringLiteral("Alle markieren|Markiert alle Elemente der Liste."));
    act_Save = NewCommand(this, "act_Save", QStringLiteral("In Datei speichern"),
                          QStringLiteral("In Datei speichern|Speichert die markierten Elemente einer Liste in einer "
                                         "Datei ab."));
    act_Open = NewCommand(this, "act_Open", QStringLiteral("Aus Datei öffnen"),
                          QStringLiteral("Aus Datei öffnen|Fügt der Liste in einer Datei gespeicherte Elemente hinzu."));
    act_Search = NewCommand(this, "act_Search", QStringLiteral("Suchen"),
                            QStringLiteral("Zeigt in der Liste Elemente an die den eingegebenen Text enthalten"));
    // The visible insert button is an action of its own, so it can take the caption, hint, icon
    // and menu of the chosen item class while act_Insert keeps its text and the Ins key.
    // Triggering it triggers act_Insert.
    M_Insert = NewCommand(this, "M_Insert", act_Insert->text(), act_Insert->toolTip());
    M_InsertMode = NewCommand(this, "M_InsertMode", QStringLiteral("Einfügemodus"), QString());
    M_InsertMode->setCheckable(true);
    M_CopyOldShortCut = NewCommand(this, "M_CopyOldShortCut", act_Copy->text(), act_Copy->toolTip());
    M_PasteOldShortCut = NewCommand(this, "M_PasteOldShortCut", act_Paste->text(), act_Paste->toolTip());
    M_CutOldShortCut = NewCommand(this, "M_CutOldShortCut", act_Cut->text(), act_Cut->toolTip());
    for (QAction *hidden : {M_CopyOldShortCut, M_PasteOldShortCut, M_CutOldShortCut}) {
        hidden->setVisible(false);
        hidden->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(hidden);
    }
    connect(M_CopyOldShortCut, &QAction::triggered, act_Copy, &QAction::trigger);
    connect(M_PasteOldShortCut, &QAction::triggered, act_Paste, &QAction::trigger);
    connect(M_CutOldShortCut, &QAction::triggered, act_Cut, &QAction::trigger);
    dxBarPM_Insert = new QMenu(this);
    dxBarPM_Insert->setObjectName(QStringLiteral("dxBarPM_Insert"));

    dxBarManagerBar1 = new QToolBar(QStringLiteral("Menü"), P_List);
    dxBarManagerBar1->setObjectName(QStringLiteral("dxBarManagerBar1"));
    dxBarManagerBar1->setIconSize(QSize(16, 16));
    dxBarManagerBar1->addActions({act_Cancel, act_Edit});
    dxBarManagerBar1->addSeparator();
    dxBarManagerBar1->addAction(M_Insert);
    dxBarManagerBar1->addSeparator();
    dxBarManagerBar1->addAction(M_InsertMode);
    dxBarManagerBar1->addSeparator();
    dxBarManagerBar1->addActions({act_Copy, act_Paste, act_Cut, act_Delete});
    dxBarManagerBar1->addSeparator();
    dxBarManagerBar1->addAction(act_SelectAll);
    dxBarManagerBar1->addSeparator();
    dxBarManagerBar1->addActions({act_Open, act_Save});
    dxBarManagerBar1->addSeparator();
    dxBarManagerBar1->addActions({act_CatItemProducerInfo, act_Search});
    // Glyphs of the platform style; the captions stay in the hints and menus.
    const struct {
        QAction *Action;
        QStyle::StandardPixmap Glyph;
    } glyphs[] = {{act_Cancel, QStyle::SP_DialogCancelButton}, {act_Edit, QStyle::SP_FileDialogDetailedView},
                  {M_Insert, QStyle::SP_FileIcon}, {M_InsertMode, QStyle::SP_ArrowDown},
                  {act_Copy, QStyle::SP_FileLinkIcon}, {act_Paste, QStyle::SP_DialogApplyButton},
                  {act_Cut, QStyle::SP_DialogDiscardButton}, {act_Delete, QStyle::SP_TrashIcon},
                  {act_SelectAll, QStyle::SP_DialogYesToAllButton}, {act_Open, QStyle::SP_DialogOpenButton},
                  {act_Save, QStyle::SP_DialogSaveButton}, {act_CatItemProducerInfo, QStyle::SP_MessageBoxInformation},
                  {act_Search, QStyle::SP_FileDialogContentsView}};
    // An action that already has an icon keeps it; the platform glyph is only a fallback.
    for (const auto &g : glyphs)
        if (g.Action->icon().isNull())
            g.Action->setIcon(style()->standardIcon(g.Glyph));
    dxBarManagerBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Position 0 puts the bar above whatever the list panel's box layout already holds.
    if (auto *layout = qobject_cast<QBoxLayout *>(P_List->layout()))
        layout->insertWidget(0, dxBarManagerBar1);
    // Raises a smaller minimum to 330 and leaves a larger one alone: 200 becomes 330, 400 stays
    // 400.
    P_Left->setMinimumWidth(std::max(P_Left->minimumWidth(), 330));
    // Adding the commands to the list is what makes their shortcuts work while the list has the
    // focus.
    for (QAction *action : {act_Edit, act_Ok, act_Cancel, act_Insert, act_Delete, act_Copy, act_Paste, act_Cut,
                            act_SelectAll, act_Save, act_Open, act_Search})
        TL_Items->addAction(action);
    dxBarPopupMenu->addActions({act_Edit, M_Insert, act_Delete, act_Copy, act_Paste, act_Cut, act_SelectAll});
    dxBarPopupMenu->addSeparator();
    dxBarPopupMenu->addActions({act_Select, M_Format, M_Sort});
    TL_Items->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it has to be mapped
    // from the viewport and not from TL_Items, or the menu would be off by the header and frame.
    connect(TL_Items, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { dxBarPopupMenu->popup(TL_Items->viewport()->mapToGlobal(pos)); });

    connect(act_Edit, &QAction::triggered, this, [this] { EditItem(); });
    // OK has no save call of its own: it uses CanMoveOn, the same question that closing the window
    // and changing the tab put to the list.
    connect(act_Ok, &QAction::triggered, this, [this] { TL_Items->CanMoveOn(); });
    connect(act_Cancel, &QAction::triggered, this, [this] { TL_Items->CancelEdit(); });
    connect(act_Insert, &QAction::triggered, this, [this] { InsertItem(); });
    connect(M_Insert, &QAction::triggered, act_Insert, &QAction::trigger);
    connect(act_Delete, &QAction::triggered, this, [this] { DeleteSelectedItems(); });
    connect(act_Copy, &QAction::triggered, this, [this] { TL_Items->CopyToClipboard(); });
    connect(act_Paste, &QAction::triggered, this, [this] { TL_Items->PasteFromClipboard(); });
    connect(act_Cut, &QAction::triggered, this, [this] { TL_Items->CutSelected(true); });
    connect(act_SelectAll, &QAction::triggered, this, [this] {
        for (int i = 0; i < TL_Items->AbsoluteCount(); ++i)
            TL_Items->SelectNode(TL_Items->AbsoluteItem(i), true);
    });
    connect(act_Save, &QAction::triggered, this, [this] { TL_Items->StoreItemsToFile(QString()); });
    connect(act_Open, &QAction::triggered, this, [this] { TL_Items->LoadItemsFromFile(-1, QString()); });
    connect(act_Search, &QAction::triggered, this, [this] { RunSearch(); });
    connect(M_InsertMode, &QAction::triggered, this, [this] { ToggleInsertMode(); });

    RepaintTimer = new QTimer(this);
    RepaintTimer->setObjectName(QStringLiteral("RepaintTimer"));
    RepaintTimer->setInterval(1000);
    // A tick that finds the list locked for updates does nothing and leaves the timer running, so
    // the repaint comes with a later tick. showEvent starts the timer.
    connect(RepaintTimer, &QTimer::timeout, this, [this] {
        if (TL_Items->IsUpdateLocked())
            return;
        RepaintTimer->stop();
        TL_Items->viewport()->update();
        RepaintTimer->start();
    });
    // P_Error and P_Help may be deleted later by PlaceDiagnosticsPanels, together with the buttons
    // in them. Code that runs after construction has to test these pointers first.
    P_Error = new QFrame(this);
    P_Error->setObjectName(QStringLiteral("P_Error"));
    // The error level colours it once bound; until then the window's colour and the button's hint.
    P_Error->setToolTip(KDiagnosisHint);
    P_Error->setGeometry(0, 2, 24, 22);
    P_Error->hide();
    S_Error = new QFrame(P_Error);
    S_Error->setObjectName(QStringLiteral("S_Error"));
    S_Error->setGeometry(2, 2, 18, 18);
    QXSpeedButton1 = NewPanelButton(P_Error, "QXSpeedButton1", QStyle::SP_MessageBoxWarning, KDiagnosisHint);
    QXSpeedButton1->setGeometry(2, 1, 20, 20);
    P_Help = new QFrame(this);
    P_Help->setObjectName(QStringLiteral("P_Help"));
    P_Help->setGeometry(0, 2, 46, 22);
    P_Help->hide();
    Sbtn_ErrList = NewPanelButton(P_Help, "Sbtn_ErrList", QStyle::SP_MessageBoxWarning, KDiagnosisHint);
    Sbtn_ErrList->setCheckable(true);
    Sbtn_ErrList->setGeometry(0, 0, 22, 22);
    SB_Help = NewPanelButton(P_Help, "SB_Help", QStyle::SP_DialogHelpButton,
                             QStringLiteral("Hilfe zu den aktuell eingegebenen Daten."));
    // A tool button shows its icon in place of its text by default, so the glyph from
    // NewPanelButton must go for the question mark to appear.
    SB_Help->setIcon(QIcon());
    SB_Help->setText(QStringLiteral("?"));
    SB_Help->setGeometry(24, 0, 22, 22);
    // Checking the list button emits toggled, which opens the diagnostics window through
    // Sbtn_ErrListClick. If it is already checked nothing is emitted and nothing happens twice.
    connect(QXSpeedButton1, &QToolButton::clicked, this, [this] {
        if (Sbtn_ErrList)
            Sbtn_ErrList->setChecked(true);
    });
    // toggled also fires when code changes the state, not only on a click. Where the handler must
    // not run as a result, the signal is blocked around setChecked.
    connect(Sbtn_ErrList, &QToolButton::toggled, this, [this](bool down) { Sbtn_ErrListClick(down); });
    connect(SB_Help, &QToolButton::clicked, this, [this] { TdxBar_Form::RequestContextHelp(this); });
    P_Help->setVisible(!(dlg && dlg->HasOption(voHideErrorAndHelpItems)));
    // A diagnostics window already open moves to this window's button.
    if (ErrListWindowHooks().ErrListShown && ErrListWindowHooks().ErrListShown()) {
        // With the signal blocked, the direct call below is the one run of the handler; otherwise
        // setChecked would run it as well.
        const QSignalBlocker quiet(Sbtn_ErrList.data());
        Sbtn_ErrList->setChecked(true);
        Sbtn_ErrListClick(true);
    }

    // QTabBar reports a change after it has happened, so a refusal has to switch back. With
    // FLastTab 1 and a click on tab 3, a refused change sets tab 1 again; the signal from that is
    // ignored through FTabChanging, and FLastTab remains 1. While FLastTab is negative there is no
    // tab to return to, and the change is accepted without asking.
    connect(QXTabControl, &QTabBar::currentChanged, this, [this](int tab) {
        if (FTabChanging)
            return;
        if (FLastTab >= 0 && tab != FLastTab && !QXTabControlBeforeChange()) {
            // The pending edit cannot be posted: the tab stays.
            FTabChanging = true;
            QXTabControl->setCurrentIndex(FLastTab);
            FTabChanging = false;
            return;
        }
        FLastTab = tab;
    });
    if (dlg)
        dlg->SetShownForm(this);
    BuildInsertMenu();
}

TF_CatEditTreeForm::~TF_CatEditTreeForm()
{
    // The list is a child widget and is destroyed only after this body, so it can still be used
    // here to commit the tree order for good.
    TL_Items->CommitTreeOrder(true);
    WriteSettingBool(InsertNewItemBefore(), KTreeListSection, KInsertBefore, KInsertModeKind);
}

void TF_CatEditTreeForm::FormCreate()
{
    TF_CustomCatTreeForm::FormCreate();
    // The current program-wide value serves as the default, so a missing setting changes nothing.
    SetInsertNewItemBefore(ReadSettingBool(KTreeListSection, KInsertBefore, KInsertModeKind, InsertNewItemBefore()));
    UpdateInsertModeButton();
    // Records the starting tab, so that the first change by the user already has a tab to go back
    // to.
    FLastTab = QXTabControl->currentIndex();
}

// Rebuilds the entries for the item classes a new element can have. It runs in the constructor and
// again from InitFromDialog, so it first removes what an earlier run left. The classes come from
// the form's catalogue or, when that is not set, from the dialog's. Without classes M_Insert
// remains a plain button with no menu.
void TF_CatEditTreeForm::BuildInsertMenu()
{
    TCustomCat *cat = Cat ? Cat.data() : (CatDlg ? CatDlg->GetCat() : nullptr);
    // Deleting an action also takes it out of the toolbar and menu that show it. The list must be
    // cleared at once, since UpdateCommandStates walks it and would meet deleted actions.
    qDeleteAll(InsertClassActions);
    InsertClassActions.clear();
    dxBarPM_Insert->clear();
    M_Insert->setMenu(nullptr);
    if (!cat || cat->ItemsClassTypeLookUp.isEmpty())
        return;
    // With this option the classes become buttons on the toolbar; otherwise they go into the
    // drop-down menu of M_Insert.
    const bool onToolbar = CatDlg && CatDlg->HasOption(voNoDropDownInsertMenu);
    QAction *before = nullptr;
    const QList<QAction *> bar = dxBarManagerBar1->actions();
    // Finds the action right after M_Insert. Each class is inserted before that same action, so
    // classes A and B end up as M_Insert, A, B, separator, in catalogue order. If M_Insert were
    // last, before would stay null and the entries would be appended.
    const int at = int(bar.indexOf(M_Insert));
    if (at >= 0 && at + 1 < bar.size())
        before = bar[at + 1];
    QAction *chosen = nullptr;
    for (const TCustomCat::TItemClassEntry &entry : cat->ItemsClassTypeLookUp) {
        auto *action = new QAction(entry.Caption, this);
        action->setToolTip(entry.Hint);
        // ChooseInsertClass reads the class id back from here; an entry without data is ignored
        // there.
        action->setData(entry.ClassTypeId);
        connect(action, &QAction::triggered, this, [this, action] { ChooseInsertClass(action); });
        InsertClassActions.append(action);
        if (onToolbar)
            dxBarManagerBar1->insertAction(before, action);
        else
            dxBarPM_Insert->addAction(action);
        if (entry.ClassTypeId == cat->NewCatItemClassTypeId)
            chosen = action;
    }
    if (!onToolbar)
        M_Insert->setMenu(dxBarPM_Insert);
    if (chosen)
        ChooseInsertClass(chosen);
}

// Makes the entry's class the catalogue's class for new items and then triggers M_Insert, so
// picking a class also asks for an item of it. The choice stays in the catalogue for later
// inserts. A blank caption, blank hint or missing icon leaves what M_Insert showed before.
void TF_CatEditTreeForm::ChooseInsertClass(QAction *entry)
{
    if (!entry || !entry->data().isValid())
        return;
    // The catalogue bound to the list comes first, because InsertItem works on the list; the
    // form's own is used while the list has none.
    if (TCustomCat *cat = TL_Items->Cat() ? TL_Items->Cat() : Cat.data())
        cat->NewCatItemClassTypeId = entry->data().toInt();
    M_Insert->setData(entry->data());
    if (!entry->text().trimmed().isEmpty())
        M_Insert->setText(entry->text());
    if (!entry->toolTip().trimmed().isEmpty())
        M_Insert->setToolTip(entry->toolTip());
    if (!entry->icon().isNull())
        M_Insert->setIcon(entry->icon());
    M_Insert->trigger();
}

// Takes the state from the program-wide setting, not from the button. setChecked emits toggled but
// not triggered, so this does not run ToggleInsertMode again.
void TF_CatEditTreeForm::UpdateInsertModeButton()
{
    const bool before = InsertNewItemBefore();
    M_InsertMode->setChecked(before);
    M_InsertMode->setIcon(style()->standardIcon(before ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    M_InsertMode->setText(before ? QStringLiteral("Einfügen vor") : QStringLiteral("Einfügen nach"));
    M_InsertMode->setToolTip(before
                                 ? QStringLiteral("Ein neues Element wird vom Programm vor dem aktiven Element eingefügt.")
                                 : QStringLiteral("Ein neues Element wird vom Programm hinter dem aktiven Element eingefügt."));
}

// The click has already flipped the checkable button. The setting is flipped on its own and the
// button is then set from it, so the two agree even if they differed before. The value is stored
// at once and not only when the window closes.
void TF_CatEditTreeForm::ToggleInsertMode()
{
    SetInsertNewItemBefore(!InsertNewItemBefore());
    WriteSettingBool(InsertNewItemBefore(), KTreeListSection, KInsertBefore, KInsertModeKind);
    UpdateInsertModeButton();
}

void TF_CatEditTreeForm::InsertItem()
{
    if (!TL_Items->Cat() || !TL_Items->CanInsert())
        return;
    // The list mode is set to match the display mode before the new item is made.
    TL_Items->ListMode = DisplayMode == TCatFormDisplayMode::cfdm_ListAll ? clmListAll : clmListLeft;
    TL_Items->NewItem();
    // Moves the focus to the item page so that typing goes into the new item's fields; without a
    // visible page the focus stays where it was.
    if (FItemPage && FItemPage->isVisible())
        FItemPage->setFocus();
    UpdateCommandStates();
}

void TF_CatEditTreeForm::DeleteSelectedItems()
{
    if (TL_Items->CanDelete())
        TL_Items->DeleteSelected(true);
    // Runs even if nothing could be deleted, so the commands match the list in either case.
    UpdateCommandStates();
}

int TF_CatEditTreeForm::EditItem(TCatItem *item) { return TL_Items->EditItem(item); }

// Collects all hits in a modal search window and moves the list to the chosen one. RunSearchForm,
// when set, runs the window in place of ShowModal.
void TF_CatEditTreeForm::RunSearch()
{
    if (!CatDlg || !TL_Items->Cat())
        return;
    TF_CatIncSearch form(this);
    TIncSearchEngine engine(TL_Items);
    engine.FindAll = true;
    engine.OnFound = [&form](const QString &field, const QString &entry, void *data, int index) {
        form.AddFoundItem(field, entry, data, index);
    };
    form.Engine = &engine;
    const int result = RunSearchForm ? RunSearchForm(form) : form.ShowModal();
    // The engine is declared after the form and so destroyed before it; clearing the pointer keeps
    // the form from holding a dead engine while it is destroyed itself.
    form.Engine = nullptr;
    if (result == mrOk)
        if (TCatItem *item = form.ChosenItem()) {
            const int at = TL_Items->IndexOfItem(item);
            // A negative index means the chosen item is not in the list; the focus then stays.
            if (at >= 0)
                TL_Items->FocusAbsolute(at);
        }
}

void TF_CatEditTreeForm::InitFromDialog()
{
    const TCatDisplayMode mode = DisplayModeOfCat();
    // Selecting and viewing work on a single item without dragging; in the other modes several
    // items can be marked for the commands that act on a selection.
    if (mode == cdmSelectItem || mode == cdmViewItems) {
        TL_Items->setSelectionMode(QAbstractItemView::SingleSelection);
        TL_Items->DragAutomatic = false;
    } else {
        TL_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    TF_CustomCatTreeForm::InitFromDialog();
    BuildInsertMenu();
}

// Decides visibility in two passes. The first goes by display mode and dialog options. The second
// runs only with voHideDisabledCommands and a bound catalogue, and hides what the catalogue does
// not permit: in the list-only mode act_Edit is shown by the first pass and hidden again by the
// second if the catalogue is not in edit mode.
void TF_CatEditTreeForm::UpdateCommandGroups()
{
    TF_CustomCatTreeForm::UpdateCommandGroups();
    const TCatDlg *dlg = CatDlg;
    const TCustomCat *cat = TL_Items->Cat();
    const bool listAll = DisplayMode == TCatFormDisplayMode::cfdm_ListAll;
    act_Edit->setVisible(listAll);
    act_Cancel->setVisible(!listAll);
    // Opening and saving are shown if either the dialog asks for them or the catalogue allows
    // them; without a dialog they are shown regardless.
    act_Open->setVisible(!dlg || dlg->HasOption(voOpenBtn) || (cat && cat->CanLoadItems()));
    act_Save->setVisible(!dlg || dlg->HasOption(voSaveBtn) || (cat && cat->CanStoreItems()));
    if (!dlg || !dlg->HasOption(voHideDisabledCommands) || !cat)
        return;
    const bool edit = cat->IsEditMode();
    const bool canInsert = cat->CanInsertItems();
    act_Edit->setVisible(listAll && edit);
    // With voNoDropDownInsertMenu the class entries stand on the toolbar themselves, so the
    // general insert button is not needed.
    M_Insert->setVisible(canInsert && !dlg->HasOption(voNoDropDownInsertMenu));
    M_InsertMode->setVisible(canInsert);
    act_Copy->setVisible(cat->CanCopyItems());
    act_Paste->setVisible(cat->CanPasteItems());
    // Cutting copies and then removes, so it needs both rights.
    act_Cut->setVisible(cat->CanCopyItems() && edit);
    act_Delete->setVisible(edit);
    // Marking everything is useful for deleting as well as for copying, so either right is enough.
    act_SelectAll->setVisible(edit || cat->CanCopyItems());
}

void TF_CatEditTreeForm::UpdateCommandStates()
{
    TF_CustomCatTreeForm::UpdateCommandStates();
    // Another window may have switched the program-wide insert position.
    UpdateInsertModeButton();
    const TCustomCat *cat = TL_Items->Cat();
    const TCatItem *item = TL_Items->CurrentCatItem();
    const bool edit = cat && cat->IsEditMode();
    // Editing by command exists only in the list-only mode; in the others the item page beside the
    // list serves for it, and act_Edit is hidden.
    act_Edit->setEnabled(item && item->CanModify() && DisplayMode == TCatFormDisplayMode::cfdm_ListAll);
    act_Ok->setEnabled(TL_Items->CanPost());
    act_Cancel->setEnabled(TL_Items->CanCancel());
    act_Insert->setEnabled(TL_Items->CanInsert() && edit);
    // M_Insert and the class entries below copy the state of act_Insert, so act_Insert has to be
    // set before them. A disabled action ignores trigger(), which also stops the chain from
    // M_Insert to InsertItem.
    M_Insert->setEnabled(act_Insert->isEnabled());
    act_Delete->setEnabled(TL_Items->CanDelete());
    act_Copy->setEnabled(TL_Items->CanCopy());
    act_Paste->setEnabled(TL_Items->CanPaste());
    act_Cut->setEnabled(TL_Items->CanCut());
    act_SelectAll->setEnabled(TL_Items->CanSelectAll());
    act_Save->setEnabled(TL_Items->CanSave());
    act_Open->setEnabled(TL_Items->CanOpen() && edit);
    for (QAction *entry : InsertClassActions)
        entry->setEnabled(act_Insert->isEnabled());
}

void TF_CatEditTreeForm::SetDisplayMode(TCatFormDisplayMode mode)
{
    // The list-only mode has no item page, so its panel and the splitter handle next to it are
    // hidden before the base class arranges the window.
    if (mode == TCatFormDisplayMode::cfdm_ListAll) {
        P_Bottom->hide();
        cxS_Top->handle(1)->hide();
    }
    TF_CustomCatTreeForm::SetDisplayMode(mode);
    TL_Items->ListMode = mode == TCatFormDisplayMode::cfdm_ListAll ? clmListAll : clmListLeft;
}

// Asks the catalogue for the form that shows the item. In the list-only mode, or without an item,
// the form stays null and ShowItemForm hides the page. A catalogue without OnGetFormEx leaves the
// page as it is.
void TF_CatEditTreeForm::TL_ItemsChangeItem(TCatItem *item)
{
    TCustomCat *cat = TL_Items->Cat();
    if (!cat || !cat->OnGetFormEx)
        return;
    QObject *form = nullptr;
    if (item && DisplayMode != TCatFormDisplayMode::cfdm_ListAll)
        cat->OnGetFormEx(this, cat->GetDisplayMode(), form, item);
    ShowItemForm(qobject_cast<QWidget *>(form));
}

// Swaps the embedded page. The old page is hidden, not deleted, so the same form can be handed in
// again later. Null just removes the page from view.
void TF_CatEditTreeForm::ShowItemForm(QWidget *form)
{
    QWidget *old = FItemPage;
    if (form == old) {
        if (form)
            form->show();
        return;
    }
    if (old)
        old->hide();
    FItemPage = form;
    if (!form)
        return;
    // Plain widget flags turn a form made as a window into a child that can be embedded. Changing
    // flags or parent hides a widget, so show() has to come afterwards.
    form->setWindowFlags(Qt::Widget);
    form->setParent(P_Bottom);
    // A form without a minimum size gets its size hint as minimum, so it cannot be squeezed to
    // nothing; a minimum set by the form is respected.
    if (form->minimumWidth() == 0)
        form->setMinimumWidth(form->sizeHint().width());
    if (form->minimumHeight() == 0)
        form->setMinimumHeight(form->sizeHint().height());
    if (!P_Bottom->layout()) {
        auto *layout = new QVBoxLayout(P_Bottom);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    P_Bottom->layout()->addWidget(form);
    // The reserved size only grows: after a page of width 300, one of width 250 leaves it at 300.
    // The window thus does not change its minimum back and forth as the user moves between items.
    RightMinWidth = std::max(RightMinWidth, form->minimumWidth());
    RightMinHeight = std::max(RightMinHeight, form->minimumHeight());
    form->show();
    UpdateSizeConstraints();
    FormResize();
}

// A double click runs the first command that fits: select, then edit, then item information. The
// first two must be visible as well as enabled, so a command hidden by the display mode does not
// run unseen.
void TF_CatEditTreeForm::TL_ItemsDblClick()
{
    if (act_Select->isEnabled() && act_Select->isVisible())
        act_Select->trigger();
    else if (act_Edit->isEnabled() && act_Edit->isVisible())
        act_Edit->trigger();
    else if (act_CatItemInfo->isEnabled())
        act_CatItemInfo->trigger();
}

void TF_CatEditTreeForm::CommitTreeOrder(bool final) { TL_Items->CommitTreeOrder(final); }

// Cancelling closes without asking the list; any other result needs the list to agree to move on.
bool TF_CatEditTreeForm::CloseQuery() { return ModalResult() == mrCancel || TL_Items->CanMoveOn(); }

// Returns whether the tab may change; without a catalogue nothing can object. The tree order is
// committed before the list is asked. The catalogue is told with flag true before and after the
// question, and with flag false only when the change is allowed.
bool TF_CatEditTreeForm::QXTabControlBeforeChange()
{
    TCustomCat *cat = TL_Items->Cat();
    if (!cat)
        return true;
    cat->ItemSelChange(nullptr, true);
    TL_Items->CommitTreeOrder(false);
    const bool allowed = TL_Items->CanMoveOn();
    cat->ItemSelChange(nullptr, true);
    if (allowed)
        cat->ItemSelChange(nullptr, false);
    return allowed;
}

void TF_CatEditTreeForm::Sbtn_ErrListClick(bool down)
{
    TErrListWindowHooks &hooks = ErrListWindowHooks();
    // The hooks are function objects that may be empty, so each is tested before the call.
    // Releasing the button closes the diagnostics window.
    if (!down) {
        if (hooks.CloseErrList)
            hooks.CloseErrList();
        return;
    }
    if (!hooks.ShowErrList)
        return;
    // The callback may run after the button is gone, for instance when PlaceDiagnosticsPanels has
    // deleted P_Help. The QPointer is then null and the callback does nothing.
    QPointer<QToolButton> button = Sbtn_ErrList;
    hooks.ShowErrList(this, button.data(), nullptr, nullptr, 0, {}, {}, [button] {
        // The window went: the button comes up without closing anything again.
        if (button) {
            const QSignalBlocker quiet(button.data());
            button->setChecked(false);
        }
    });
}

void TF_CatEditTreeForm::FormResize()
{
    TF_CustomCatTreeForm::FormResize();
    PlaceDiagnosticsPanels();
}

void TF_CatEditTreeForm::PlaceDiagnosticsPanels()
{
    // Once both panels have been deleted, later resizes end here.
    if (!P_Error && !P_Help)
        return;
    if (Created && QXTabControl->isHidden()) {
        // No tabs, no room beside them.
        delete P_Error.data();
        delete P_Help.data();
        return;
    }
    // isHidden tells whether the panel itself was hidden and, unlike isVisible, does not depend on
    // the window being on screen, so the layout is also right before the first show.
    const int helpWidth = P_Help && !P_Help->isHidden() ? P_Help->width() : 0;
    const int top = P_Error ? P_Error->y() : 2;
    // The tabs end where the panels begin.
    const int right = width() - top - helpWidth;
    if (helpWidth > 0)
        QXTabControl->resize(std::max(0, right - 2 - QXTabControl->x()), QXTabControl->height());
    int left = right;
    if (P_Error) {
        // The error panel starts 4 pixels past the last tab's right edge and reaches to right.
        // With that edge at 299 and right at 752 it begins at 303 and is 449 wide. Tabs reaching
        // beyond right give it width 0, never a negative one.
        const int tabsEnd = QXTabControl->count() > 0 ? QXTabControl->x() + QXTabControl->tabRect(QXTabControl->count() - 1).right() + 4 : 2;
        left = std::min(tabsEnd, right);
        P_Error->setGeometry(left, top, right - left, P_Error->height());
        P_Error->raise();
    }
    if (P_Help) {
        P_Help->move(right, top);
        P_Help->raise();
    }
}

void TF_CatEditTreeForm::showEvent(QShowEvent *event)
{
    TF_CustomCatTreeForm::showEvent(event);
    // The help panel's visibility has to be settled before the panels are placed, since its width
    // counts only while it is not hidden.
    if (P_Help)
        P_Help->setVisible(!(CatDlg && CatDlg->HasOption(voHideErrorAndHelpItems)));
    PlaceDiagnosticsPanels();
    RepaintTimer->start();
    M_CopyOldShortCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    M_PasteOldShortCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    M_CutOldShortCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    TL_Items->show();
    UpdateCommandStates();
}

bool TF_CatEditTreeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TL_Items && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers are compared exactly, so Ctrl+Shift+F is passed on. Returning true keeps
        // the key from the list's own handling, such as its built-in Ctrl+A.
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_F) {
            act_Search->trigger();
            return true;
        }
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_A) {
            act_SelectAll->trigger();
            return true;
        }
    }
    if (watched == TL_Items && event->type() == QEvent::MouseButtonPress && TL_Items->SortedByColumn()) {
        // A drag reorders the tree: the column sort gives way first.
        for (int i = 0; i < TL_Items->ColumnCount(); ++i)
            TL_Items->Column(i)->SortOrder = 0;
    }
    return TF_CustomCatTreeForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TF_CatTreeEx

TF_CatTreeEx::TF_CatTreeEx(QObject *owner, TCatDlg *dlg)
    : TF_CatEditTreeForm(owner, dlg)
{
    // Replaces the object name set by the base constructor.
    setObjectName(QStringLiteral("F_CatTreeEx"));
    CB_SelProducer = new TProdComboBox(P_List);
    CB_SelProducer->setObjectName(QStringLiteral("CB_SelProducer"));
    CB_SelProducer->setToolTip(QStringLiteral("Hersteller der in der Liste angezeigten Elemente auswählen."));
    Sbtn_AllProd = new QToolButton(P_List);
    Sbtn_AllProd->setObjectName(QStringLiteral("Sbtn_AllProd"));
    Sbtn_AllProd->setText(QStringLiteral("*"));
    Sbtn_AllProd->setToolTip(QStringLiteral("Alle Hersteller"));
    CB_SelTyp = new TTypesComboBox(this);
    CB_SelTyp->setObjectName(QStringLiteral("CB_SelTyp"));
    CB_SelTyp->setToolTip(QStringLiteral("Aus der Liste den Typ der Elemente auswählen."));
    P_Sbtn_AllTypes = new QWidget(this);
    P_Sbtn_AllTypes->setObjectName(QStringLiteral("P_Sbtn_AllTypes"));
    Sbtn_AllTypes = new QToolButton(P_Sbtn_AllTypes);
    Sbtn_AllTypes->setObjectName(QStringLiteral("Sbtn_AllTypes"));
    Sbtn_AllTypes->setText(QStringLiteral("*"));
    Sbtn_AllTypes->setToolTip(QStringLiteral("Markiert alle Elemente der Liste."));
    for (QComboBox *combo : {static_cast<QComboBox *>(CB_SelProducer), static_cast<QComboBox *>(CB_SelTyp)})
        combo->setMaxVisibleItems(16);
    Btn_CloseInfo = NewBottomButton(this, "Btn_CloseInfo", QStringLiteral("Charakteristik verbergen"));
    Btn_Select = NewBottomButton(this, "Btn_Select", QStringLiteral("Auswählen"));
    Btn_Select->setDefault(true);
    Btn_Cancel = NewBottomButton(this, "Btn_Cancel", QStringLiteral("Abbrechen"));
    Btn_Help = NewBottomButton(this, "Btn_Help", QStringLiteral("Hilfe"));
    Btn_Help->resize(59, 25);
    connect(Btn_CloseInfo, &QPushButton::clicked, act_CloseInfo, &QAction::trigger);
    connect(Btn_Select, &QPushButton::clicked, act_Select, &QAction::trigger);
    // A button is not tied to an action by its click connection, so the enabled state is copied
    // whenever the action changes.
    connect(act_Select, &QAction::changed, this, [this] { Btn_Select->setEnabled(act_Select->isEnabled()); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Btn_Help, &QPushButton::clicked, this, [this] { RequestContextHelp(this); });
    // Takes away Ctrl+C, Ctrl+V and Ctrl+X, which the base constructor gave these commands; they
    // remain on the toolbar and in the menu.
    act_Copy->setShortcut({});
    act_Paste->setShortcut({});
    act_Cut->setShortcut({});
    CB_SelProducer->SetAllItemsControl(Sbtn_AllProd);
    // Both boxes work on the list's own model, and the type box also knows the producer box.
    CB_SelProducer->SetCatTreeModel(TL_Items->CatModel());
    CB_SelTyp->SetAllItemsControl(Sbtn_AllTypes);
    CB_SelTyp->SetCatTreeModel(TL_Items->CatModel());
    CB_SelTyp->SetProdComboBox(CB_SelProducer);
    // Room for the button row and for the producer box, each with 4 extra pixels: buttons 25 high
    // reserve 29. SetDockParent drops both when they are not needed.
    BottomReserve = Btn_CloseInfo->height() + 4;
    ListReserve = CB_SelProducer->sizeHint().height() + 4;
}

TF_CatTreeEx::~TF_CatTreeEx() = default;

void TF_CatTreeEx::InitFromDialog()
{
    TF_CatEditTreeForm::InitFromDialog();
    const TCatDlg *dlg = CatDlg;
    const TCustomCat *cat = Cat;
    // The information button needs a dialog that asks for it, and is left out when the catalogue
    // reports being in a dialog. The producer and type boxes differ: without a dialog they are
    // shown.
    act_CloseInfo->setVisible(dlg && dlg->HasOption(voInfoItemBtn) && !(cat && cat->GetInDialog()));
    Btn_CloseInfo->setVisible(act_CloseInfo->isVisible());
    const bool producer = !dlg || dlg->HasOption(voSelProd);
    CB_SelProducer->setVisible(producer);
    Sbtn_AllProd->setVisible(producer);
    const bool types = !dlg || dlg->HasOption(voSeltyp);
    CB_SelTyp->setVisible(types);
    P_Sbtn_AllTypes->setVisible(types);
    const TCatDisplayMode mode = DisplayModeOfCat();
    Btn_Cancel->setText(mode == cdmViewItems || mode == cdmEditItems ? QStringLiteral("Schließen")
                                                                     : QStringLiteral("Abbrechen"));
}

void TF_CatTreeEx::AfterCatalogueBound()
{
    // Both boxes get their catalogue before their text is set. A given producer is preset only if
    // no symbol is to be selected; otherwise the box starts with all producers.
    CB_SelProducer->SetCat(TL_Items->Cat());
    CB_SelTyp->SetCat(TL_Items->Cat());
    CB_SelProducer->setCurrentText(!ProducerText.isEmpty() && SelSymbol.isEmpty() ? ProducerText
                                                                                   : CatAllProducersText());
    CB_SelTyp->setCurrentText(CatAllTypesText());
}

// Places the producer box at the foot of the list panel and the type box either beside it or on
// the form. The base class goes first, as the positions below depend on the size of P_List.
void TF_CatTreeEx::PlaceListControls(QWidget *parent)
{
    TF_CatEditTreeForm::PlaceListControls(parent);
    const int allWidth = Sbtn_AllProd->sizeHint().width();
    const int comboHeight = CB_SelProducer->sizeHint().height();
    const int y = P_List->height() - comboHeight - 2;
    // The box is at most 200 wide and leaves room for its button: with a button of 20, a panel of
    // 300 gives 200 and a panel of 150 gives 127. The geometry call sets a floor of 40.
    const int width = std::min(200, P_List->width() - allWidth - 3);
    CB_SelProducer->setGeometry(4, y, std::max(40, width), comboHeight);
    Sbtn_AllProd->setGeometry(CB_SelProducer->geometry().right() + 1, y, allWidth, comboHeight);
    CB_SelProducer->raise();
    Sbtn_AllProd->raise();
    const int typesButton = Sbtn_AllTypes->sizeHint().width();
    // With the list in the top panel the type box joins the producer box in the list panel and
    // takes the remaining width. Otherwise it sits at the bottom left of the form with a fixed
    // width of 340.
    if (parent == P_Top) {
        CB_SelTyp->setParent(P_List);
        P_Sbtn_AllTypes->setParent(P_List);
        const int left = CB_SelProducer->isHidden() ? 2 : Sbtn_AllProd->geometry().right() + typesButton + 4;
        CB_SelTyp->setGeometry(left, y, std::max(40, P_List->width() - left - typesButton - 2), comboHeight);
    } else {
        CB_SelTyp->setParent(this);
        P_Sbtn_AllTypes->setParent(this);
        CB_SelTyp->setGeometry(2, height() - comboHeight - 2, 340, comboHeight);
    }
    P_Sbtn_AllTypes->setGeometry(CB_SelTyp->geometry().right() + 1, CB_SelTyp->y(), typesButton, comboHeight);
    Sbtn_AllTypes->setGeometry(0, 0, typesButton, comboHeight);
    // Giving a widget a new parent hides it, so the visibility is set again after the move. The
    // button's panel follows the box's own state, read relative to the parent so that it holds
    // before the window is shown.
    CB_SelTyp->setVisible(!CatDlg || CatDlg->HasOption(voSeltyp));
    P_Sbtn_AllTypes->setVisible(CB_SelTyp->isVisibleTo(CB_SelTyp->parentWidget()));
    CB_SelTyp->raise();
    P_Sbtn_AllTypes->raise();
}

void TF_CatTreeEx::FormResize()
{
    TF_CatEditTreeForm::FormResize();
    // The type box must be placed before the buttons, because the information button starts right
    // of it when both share the bottom row of the form.
    PlaceListControls(P_List->parentWidget() == P_Top ? P_Top : P_Left);
    const int h = CB_SelTyp->sizeHint().height();
    const int y = height() - 2 - h;
    int left = 2;
    if (CB_SelTyp->parentWidget() == this && CB_SelTyp->isVisibleTo(this))
        left = P_Sbtn_AllTypes->geometry().right() + 2;
    Btn_CloseInfo->setGeometry(left, y, Btn_CloseInfo->width(), h);
    // The buttons are set from the right edge inwards, so on screen the order is select, cancel,
    // help. At width 800 with help hidden and two buttons of 80, cancel starts at 718 and select
    // at 636. A hidden button takes no room.
    int right = width() - 2;
    for (QPushButton *button : {Btn_Help, Btn_Cancel, Btn_Select}) {
        if (button->isHidden())
            continue;
        right -= button->width();
        button->setGeometry(right, y, button->width(), h);
        right -= 2;
    }
}

void TF_CatTreeEx::UpdateSizeConstraints()
{
    TF_CatEditTreeForm::UpdateSizeConstraints();
    int buttons = 0;
    for (const QPushButton *b : {Btn_CloseInfo, Btn_Select, Btn_Cancel, Btn_Help})
        if (!b->isHidden())
            buttons += b->width() + 2;
    // 200 and 340 are the widest producer box and the fixed type box, plus 8 for gaps: 548. The
    // window becomes wider only if the base minimum or the visible buttons need more.
    setMinimumWidth(std::max({minimumWidth(), 200 + 340 + 8, buttons + 8}));
}

void TF_CatTreeEx::FormActivate()
{
    // The help button is hidden at the first activation only; the shortcuts below are cleared at
    // each one.
    if (!FButtonsMoved) {
        FButtonsMoved = true;
        Btn_Help->hide();
    }
    // Ins and Del belong to the list itself here.
    act_Insert->setShortcut({});
    act_Delete->setShortcut({});
    TF_CatEditTreeForm::FormActivate();
    // Hiding the help button frees its place, so the row is arranged again.
    FormResize();
}

void TF_CatTreeEx::SetDockParent(QWidget *parent)
{
    EmbedInto(parent);
    for (QPushButton *b : {Btn_CloseInfo, Btn_Select, Btn_Cancel, Btn_Help})
        b->hide();
    // Without the buttons and the type box the bottom row is empty, so no room is kept for it.
    // This has to happen before ApplyDisplayMode arranges the docked window.
    if (CB_SelTyp->isHidden()) {
        BottomReserve = 0;
        ListReserve = 0;
    }
    ApplyDisplayMode();
}

// ------------------------------------------------------------------ installation

void InstallCatEditTreeWindows()
{
    // The request carries values both ways: title, folder, filters and name go in, the chosen name
    // and filter number come out. On cancelling it returns false and leaves the request unchanged.
    TCatItemsFile::DialogRunner() = [](TCatFileDialogRequest &request) {
        // "Name|pattern|Name|pattern" becomes one name filter per pair.
        const QStringList parts = request.Filter.split(QLatin1Char('|'));
        QStringList names;
        // "Texts|*.txt" becomes "Texts (*.txt)". A name that already contains a bracket is taken
        // as it stands, and a last part without a partner is dropped.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            names << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                          : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
        QFileDialog dialog(QApplication::activeWindow(), request.Title, request.InitialDir);
        if (!names.isEmpty())
            dialog.setNameFilters(names);
        dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(request.DefaultExt);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        const QStringList filters = dialog.nameFilters();
        // The filter number counts from 1; a number outside the list leaves the dialog's own
        // choice. On the way back, a filter that is not found gives -1 + 1 = 0.
        if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.FilterIndex - 1]);
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        request.FileName = dialog.selectedFiles().first();
        request.FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    };
    TCatWindowRunners &runners = CatWindowRunners();
    // Makes the window for a dialog. A tree list dialog may supply a factory through
    // OnGetCatTreeFormClass; if there is none, or its result is not a TF_CustomCatForm, the window
    // is a TF_CatTreeEx.
    auto make = [](TCatDlg &dlg, QObject *owner) -> TF_CustomCatForm * {
        TCatDlgTreeList::TCatTreeFormFactory factory;
        if (auto *tree = qobject_cast<TCatDlgTreeList *>(&dlg); tree && tree->OnGetCatTreeFormClass)
            tree->OnGetCatTreeFormClass(tree, factory);
        if (factory)
            if (auto *form = qobject_cast<TF_CustomCatForm *>(factory(owner, &dlg)))
                return form;
        return new TF_CatTreeEx(owner, &dlg);
    };
    runners.TreeExtended = [make](TCatDlg &dlg, const QString &symbol) -> TCatWindowRun {
        // The form also has the dialog as owner. Deleting a QObject removes it from its owner, so
        // the unique_ptr can destroy it at the end of the run without a second deletion.
        std::unique_ptr<TF_CustomCatForm> form(make(dlg, &dlg));
        form->Construct(dlg.GetCat());
        form->SetSelSymbol(symbol.trimmed());
        dlg.SetShownForm(form.get());
        const int result = form->ShowModal();
        // The dialog must drop its pointer before the form is destroyed on return. The result
        // takes the selected symbol from the form while it still exists.
        dlg.SetShownForm(nullptr);
        return {result, form->SelSymbol};
    };
    runners.CreateTreeForm = [make](TCatDlg &dlg, QObject *parentForm) -> QObject * {
        // Unlike the modal run, the form is handed out and not shown or deleted here; it is made
        // with parentForm as its owner.
        TF_CustomCatForm *form = make(dlg, parentForm);
        form->Construct(dlg.GetCat());
        return form;
    };
}
