#include "app/gui/CustomMainWithMenuExt.h"

#include "app/gui/DM_Actions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

QMenu *NewMenu(QWidget *parent, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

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
    if (const TDM_Actions *actions = DM_Actions()) {
        AddShared(M_Edit, {actions->act_EditExUndo, actions->act_EditExRedo});
        M_Edit->addSeparator();
        AddShared(M_Edit, {actions->act_EditExCut, actions->act_EditExCopy, actions->act_EditExPaste,
                           actions->act_EditExDelete});
        M_Edit->addSeparator();
        AddShared(M_Edit, {actions->act_EditExInsRow, actions->act_EditExDelRow});
        M_Edit->addSeparator();
        AddShared(M_Edit, {actions->act_EditExSearch, actions->act_EditExReplace, actions->act_EditExSearchNext});
        AddShared(PM_EDIT, {actions->act_EditExUndo});
        PM_EDIT->addSeparator();
        AddShared(PM_EDIT, {actions->act_EditExCut, actions->act_EditExCopy, actions->act_EditExPaste,
                            actions->act_EditExDelete});
        PM_EDIT->addSeparator();
        AddShared(PM_EDIT, {actions->act_EditExSelectAll});
        AddShared(PM_Tab, {actions->act_EditExUndo, actions->act_EditExRedo});
        PM_Tab->addSeparator();
        AddShared(PM_Tab, {actions->act_EditExCut, actions->act_EditExCopy, actions->act_EditExPaste,
                           actions->act_EditExDelete});
        PM_Tab->addSeparator();
        AddShared(PM_Tab, {actions->act_EditExSelectAll});
        PM_Tab->addSeparator();
        AddShared(PM_Tab, {actions->act_EditExInsRow, actions->act_EditExDelRow});
        PM_Tab->addSeparator();
        AddShared(PM_Tab, {actions->act_EditExSearch, actions->act_EditExReplace, actions->act_EditExSearchNext});
        AddShared(PM_ErrList, {actions->act_ErrListCheckItem, actions->act_ErrListCopyWholeErrorList});
        AddShared(PM_PrnPrev, {actions->act_PrintPrevPageUp, actions->act_PrintPrevPageDown});
        PM_PrnPrev->addSeparator();
        AddShared(PM_PrnPrev, {act_FilePrint, act_FilePrintFormat});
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
    connect(M_WindowMDIList, &QMenu::aboutToShow, this, [this] { FillWindowList(); });

    // The old shortcuts: hidden items that run the shared actions.
    const auto oldShortCut = [this](const char *name, QAction *target, const QKeySequence &keys) {
        auto *item = new QAction(this);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        if (target)
            connect(item, &QAction::triggered, target, &QAction::trigger);
        addAction(item);
        return item;
    };
    const TDM_Actions *actions = DM_Actions();
    M_EditCutOldShortCut = oldShortCut("M_EditCutOldShortCut", actions ? actions->act_EditExCut : nullptr, {});
    M_EditCopyOldShortCut = oldShortCut("M_EditCopyOldShortCut", actions ? actions->act_EditExCopy : nullptr, {});
    M_EditPasteOldShortCut = oldShortCut("M_EditPasteOldShortCut", actions ? actions->act_EditExPaste : nullptr, {});
    M_EditExUndoOldShortCut = oldShortCut("M_EditExUndoOldShortCut", actions ? actions->act_EditExUndo : nullptr, {});
    SetOldShortCuts();
}

TF_CustomMainWithMenuExt::~TF_CustomMainWithMenuExt() = default;

void TF_CustomMainWithMenuExt::SetOldShortCuts()
{
    M_EditCutOldShortCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    M_EditCopyOldShortCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    M_EditPasteOldShortCut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    M_EditExUndoOldShortCut->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
}

void TF_CustomMainWithMenuExt::showEvent(QShowEvent *event)
{
    SetOldShortCuts();
    TF_CustomMainWithFileMenu::showEvent(event);
}

void TF_CustomMainWithMenuExt::FillWindowList()
{
    M_WindowMDIList->clear();
    const QWidget *active = QApplication::activeWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->windowType() != Qt::Window)
            continue;
        QAction *entry = M_WindowMDIList->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == active);
        QPointer<QWidget> target(window);
        connect(entry, &QAction::triggered, this, [target] {
            if (!target)
                return;
            target->show();
            target->raise();
            target->activateWindow();
        });
    }
}
