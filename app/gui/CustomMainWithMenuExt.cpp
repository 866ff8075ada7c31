/*
 * Builds the edit, view and window menus and the context pop-ups from the shared actions of
 * DM_Actions, so that one action serves every place it appears in. The constructor creates the
 * menus, fills them, adds hidden items for the old shortcuts and last hands the pop-ups to the
 * shared containers. Without DM_Actions the menus still exist but stay without shared entries. The
 * list of open windows is not kept up to date in between; it is rebuilt whenever its submenu is
 * about to open.
 */
#include "app/gui/CustomMainWithMenuExt.h"

#include "app/gui/DM_Actions.h"
#include "controls/gui/forms/ControlWindows.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

// The parent owns the menu, so it is deleted together with the window.
QMenu *NewMenu(QWidget *parent, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Null entries are skipped, so callers can pass members and lookup results without checking them
// first.
void AddShared(QMenu *menu, std::initializer_list<QAction *> actions)
{
    for (QAction *action : actions)
        if (action)
            menu->addAction(action);
}

} // namespace

TF_CustomMainWithMenuExt::TF_CustomMainWithMenuExt(QObject *owner) : TF_CustomMainWithFileMenu(owner)
{
    M_Edit = NewMenu(this, "M_Edit", QStringLiteral("Bearbeiten"));
    M_View = NewMenu(this, "M_View", QStringLiteral("Ansicht"));
    M_Window = NewMenu(this, "M_Window", QStringLiteral("Fenster"));
    PM_EDIT = NewMenu(this, "PM_EDIT", LoadNumberedText(3565));
    PM_Tab = NewMenu(this, "PM_Tab", LoadNumberedText(3566));
    PM_PrnPrev = NewMenu(this, "PM_PrnPrev", LoadNumberedText(3567));
    PM_ErrList = NewMenu(this, "PM_ErrList", LoadNumberedText(3568));
    PM_ComboBox = NewMenu(this, "PM_ComboBox", QString());
    // A separate item with its own caption stands in for the shared pull-down action: its trigger
    // is passed on, and only the enabled state is taken back. It has to exist before the pop-ups
    // are filled, because three of them end with it.
    M_DropDownList = new QAction(QStringLiteral("Liste aufklappen"), this);
    M_DropDownList->setObjectName(QStringLiteral("M_DropDownList"));
    if (const TDM_Actions *actions = DM_Actions(); actions && actions->act_EditPullDown) {
        QAction *pullDown = actions->act_EditPullDown;
        connect(M_DropDownList, &QAction::triggered, pullDown, &QAction::trigger);
        connect(pullDown, &QAction::changed, M_DropDownList, [this, pullDown] { M_DropDownList->setEnabled(pullDown->isEnabled()); });
        // The changed signal reports later changes only, so the present state is copied once here.
        M_DropDownList->setEnabled(pullDown->isEnabled());
    }
    if (const TDM_Actions *actions = DM_Actions()) {
        // The loop at the end of this block puts the entries of M_Edit on the window itself. An
        // action that is only in a pop-up, such as act_EditExSelectAll, is not among them.
        AddShared(M_Edit, {actions->act_EditExUndo, actions->act_EditExRedo});
        M_Edit->addSeparator();
        AddShared(M_Edit, {actions->act_EditExCut, actions->act_EditExCopy, actions->act_EditExPaste,
                           actions->act_EditExDelete});
        M_Edit->addSeparator();
        AddShared(M_Edit, {actions->act_EditExInsRow, actions->act_EditExDelRow});
        M_Edit->addSeparator();
        AddShared(M_Edit, {actions->act_EditExSearch, actions->act_EditExReplace, actions->act_EditExSearchNext});
        // The pop-ups of the shared containers, with the items the main window gives them.
        const auto named = [actions](const char *name) -> QAction * { return actions->Find(QString::fromLatin1(name)); };
        // Puts a separator before a group only when the menu already holds something, so no menu
        // starts with one. PM_ComboBox gets undo, a separator and the pull-down item; the single
        // group of PM_ErrList gets no separator. A first group whose actions are all null leaves
        // the menu empty, and the next group then starts it without a separator.
        const auto fill = [](QMenu *menu, std::initializer_list<std::initializer_list<QAction *>> groups) {
            for (const auto &group : groups) {
                if (!menu->isEmpty())
                    menu->addSeparator();
                AddShared(menu, group);
            }
        };
        fill(PM_EDIT, {{named("act_HelpOnHelp")},
                       {actions->act_EditExUndo},
                       {actions->act_EditExCut, actions->act_EditExCopy, actions->act_EditExPaste, actions->act_EditExDelete},
                       {actions->act_EditExSelectAll},
                       {M_DropDownList}});
        fill(PM_ComboBox, {{actions->act_EditExUndo}, {M_DropDownList}});
        fill(PM_Tab, {{named("act_HelpOnHelp")},
                      {actions->act_EditExUndo, actions->act_EditExRedo},
                      {actions->act_EditExCut, actions->act_EditExCopy, actions->act_EditExPaste, actions->act_EditExDelete},
                      {actions->act_EditExSelectAll},
                      {actions->act_EditExInsRow, actions->act_EditExDelRow},
                      {actions->act_EditExSearch, actions->act_EditExReplace, actions->act_EditExSearchNext},
                      {named("act_ViewEditFormat"), named("act_ViewSort")},
                      {named("act_PrintTab"), named("act_ExcelExport")},
                      {M_DropDownList}});
        fill(PM_ErrList, {{named("act_ErrListShowError"), named("act_ErrListCopyError"), actions->act_ErrListCopyWholeErrorList,
                           actions->act_ErrListCheckItem, named("act_ErrListHelpItem"), named("act_ErrListShowCheckBox"),
                           named("act_ErrListShowHelpBtn"), named("act_ErrListShowUnderline")}});
        fill(PM_PrnPrev, {{actions->act_PrintPrevPageUp, actions->act_PrintPrevPageDown, named("act_PrintPrevFirstPage"),
                           named("act_PrintPrevLastPage"), named("act_PrintPrevGoToPage")},
                          {named("act_PrintPrevPrint"), named("act_PrintPrevFormat")}});
        AddShared(M_View, {actions->act_ViewZoomIn, actions->act_ViewZoomOut});
        AddShared(M_Window, {actions->act_WindowCloseAll});
        // The shared edit actions answer their shortcuts anywhere in the window.
        for (QAction *action : M_Edit->actions())
            if (!action->isSeparator())
                addAction(action);
    }
    M_WindowMDIList = M_Window->addMenu(QStringLiteral("Liste der geöffneten Fenster"));
    M_WindowMDIList->setObjectName(QStringLiteral("M_WindowMDIList"));
    SetHelpContext(M_WindowMDIList, 3320);
    // Filling on opening picks up the current titles and the windows opened or closed since the
    // last time.
    connect(M_WindowMDIList, &QMenu::aboutToShow, this, [this] { FillWindowList(); });

    // The old shortcuts: hidden items that run the shared actions.
    const auto oldShortCut = [this](const char *name, QAction *target, const QKeySequence &keys) {
        // The item is added to the window but to no menu, which keeps the shortcut working without
        // a visible entry. A second item is needed because the shared action keeps its own
        // shortcut.
        auto *item = new QAction(this);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        // Without a target the item is still created and merely does nothing, so SetOldShortCuts
        // can use all four members unchecked.
        if (target)
            connect(item, &QAction::triggered, target, &QAction::trigger);
        addAction(item);
        return item;
    };
    const TDM_Actions *actions = DM_Actions();
    // The four items start with an empty key sequence; SetOldShortCuts assigns the real keys and
    // may run only after all four exist.
    M_EditCutOldShortCut = oldShortCut("M_EditCutOldShortCut", actions ? actions->act_EditExCut : nullptr, {});
    M_EditCopyOldShortCut = oldShortCut("M_EditCopyOldShortCut", actions ? actions->act_EditExCopy : nullptr, {});
    M_EditPasteOldShortCut = oldShortCut("M_EditPasteOldShortCut", actions ? actions->act_EditExPaste : nullptr, {});
    M_EditExUndoOldShortCut = oldShortCut("M_EditExUndoOldShortCut", actions ? actions->act_EditExUndo : nullptr, {});
    SetOldShortCuts();
    // Comes last, when the five pop-ups have been created and filled.
    GivePopupsToContainers();
}

TF_CustomMainWithMenuExt::~TF_CustomMainWithMenuExt() = default;

// Fills only containers that have neither an ordinary menu nor a bar pop-up. A menu set earlier is
// kept, so calling this again or from another main window replaces nothing.
void TF_CustomMainWithMenuExt::GivePopupsToContainers()
{
    TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus();
    if (!menus)
        return;
    const std::pair<TdxBarPopupMenuContainer *, QMenu *> pairs[] = {{menus->PMC_Edit, PM_EDIT},
                                                                    {menus->PMC_ComboBox, PM_ComboBox},
                                                                    {menus->PMC_Tab, PM_Tab},
                                                                    {menus->PMC_PrnPrev, PM_PrnPrev},
                                                                    {menus->PMC_ErrList, PM_ErrList}};
    for (const auto &[container, menu] : pairs)
        if (container && !container->OrdinaryMenu && !container->dxBarPopupMenu())
            container->OrdinaryMenu = menu;
}

void TF_CustomMainWithMenuExt::SetOldShortCuts()
{
    M_EditCutOldShortCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    M_EditCopyOldShortCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    M_EditPasteOldShortCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    M_EditExUndoOldShortCut->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
}

// The old shortcuts are assigned again at every show, before the base class handles the event, so
// a change made to them in the meantime does not last.
void TF_CustomMainWithMenuExt::showEvent(QShowEvent *event)
{
    SetOldShortCuts();
    TF_CustomMainWithFileMenu::showEvent(event);
}

void TF_CustomMainWithMenuExt::FillWindowList()
{
    // Clearing also deletes the entries the menu created itself, and their connections go with
    // them.
    M_WindowMDIList->clear();
    // Null when no window of the program is active; then no entry is checked.
    const QWidget *active = QApplication::activeWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Leaves out this window, hidden ones and everything that is not a plain window: dialogs,
        // tool windows and pop-ups have other window types.
        if (window == this || !window->isVisible() || window->windowType() != Qt::Window)
            continue;
        QAction *entry = M_WindowMDIList->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == active);
        // The window may be deleted while its entry still stands in the menu. The guarded pointer
        // then turns null and the entry does nothing.
        QPointer<QWidget> target(window);
        connect(entry, &QAction::triggered, this, [target] {
            if (!target)
                return;
            // Shown first, since a hidden window cannot be activated; then brought to the front
            // and given the focus.
            target->show();
            target->raise();
            target->activateWindow();
        });
    }
}
