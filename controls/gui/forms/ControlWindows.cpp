/*
 * Builds the window menu on demand and shows the shared pop-up containers. A request from a form
 * reaches ShowSystemMenu through a hook set at start-up. The menu is then filled anew for the
 * form's top-level window, and each item's click comes back to SysCommand, which acts on the
 * window remembered by the fill. The main window's manager and pop-up are used while they exist,
 * otherwise the module's own pair. InstallControlWindows has to run first, because until then
 * there is no module and the hook is not set.
 */
#include "controls/gui/forms/ControlWindows.h"

#include "controls/BarRoutines.h"
#include "controls/gui/forms/BarControls.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/hints/QXHintWindow.h"
#include "controls/HintObjects.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QApplication>
#include <QStyle>

// These are guarded pointers, so they turn null when the main window's objects are freed, and the
// next fill falls back to the module's own manager and pop-up.
QPointer<TdxBarManager> MainBarManager;
QPointer<TdxBarPopupMenu> SystemMenuPopup;
QPointer<TdxBarPopupMenuContainer> DynamicPopupContainer;

namespace {
QPointer<TDM_dxBarPopUpMenus> GModule;

// Answers whether the menu offers minimise or maximise. A window with customised decorations
// counts just the hints it sets: with CustomizeWindowHint and a close button alone, neither
// command is listed.
bool HasBorderIcon(const QWidget *form, Qt::WindowType hint)
{
    const Qt::WindowFlags flags = form->windowFlags();
    if (flags & Qt::CustomizeWindowHint)
        return flags.testFlag(hint);
    // Without customised decorations windows have both buttons and dialogs neither.
    const Qt::WindowType type = form->windowType();
    return flags.testFlag(hint) || (type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool);
}
} // namespace

TDM_dxBarPopUpMenus::TDM_dxBarPopUpMenus(QObject *owner)
    : QObject(owner), FOwnManager(new TdxBarManager(this, QStringLiteral("BM_SysMenu"))),
      FOwnPopup(new TdxBarPopupMenu(this)), FSystemMenuContainer(new TdxBarPopupMenuContainer(this))
{
    setObjectName(QStringLiteral("DM_dxBarPopUpMenus"));
    auto make = [this](const char *name) {
        auto *container = new TdxBarPopupMenuContainer(this, QString::fromLatin1(name));
        return container;
    };
    PMC_Edit = make("PMC_Edit");
    PMC_Tab = make("PMC_Tab");
    PMC_PrnPrev = make("PMC_PrnPrev");
    PMC_ErrList = make("PMC_ErrList");
    PMC_Draw = make("PMC_Draw");
    PMC_PlotPrev = make("PMC_PlotPrev");
    PMC_PlotPrev->ManualLineReduction = false;
    PMC_Picture = make("PMC_Picture");
    PMC_ComboBox = make("PMC_ComboBox");
    PMC_PictureObject = make("PMC_PictureObject");
    PMC_Dynamic = make("PMC_Dynamic");
}

// The window can be freed while its menu items still exist; the guarded pointer is then null and
// the click does nothing.
void TDM_dxBarPopUpMenus::SysCommand(int command)
{
    QWidget *window = FWindow.data();
    if (!window)
        return;
    switch (command) {
    case SC_MINIMIZE: window->showMinimized(); break;
    case SC_MAXIMIZE: window->showMaximized(); break;
    case SC_RESTORE: window->showNormal(); break;
    // Goes through the window's normal close handling, so the window can still refuse.
    case SC_CLOSE: window->close(); break;
    default: break;
    }
}

// Rebuilds the menu from the window's present state, so it must run before every showing: the
// enabled flags are not updated later.
void TDM_dxBarPopUpMenus::FillSystemMenuPopup(QWidget *form)
{
    // An embedded form has no title bar of its own, so the commands go to the top-level window
    // around it.
    FWindow = form ? form->window() : nullptr;
    TdxBarPopupMenu *popup = SystemMenuPopup ? SystemMenuPopup.data() : FOwnPopup;
    TdxBarManager *manager = MainBarManager ? MainBarManager.data() : FOwnManager;
    // The links go before the items they point to, so the pop-up holds no link to a deleted item.
    // The item list is guarded as well: an item already freed elsewhere is null, and deleting null
    // does nothing.
    popup->ItemLinks()->Clear();
    // The items of the previous fill are discarded.
    for (const auto &item : FFilledItems)
        delete item.data();
    FFilledItems.clear();
    // Without a form the pop-up stays empty, because the old entries are already gone.
    if (!FWindow)
        return;
    QWidget *window = FWindow;
    const bool minimized = window->isMinimized(), maximized = window->isMaximized();
    struct TEntry {
        int Command;
        QString Text;
        bool Enabled;
        QStyle::StandardPixmap Glyph;
        bool Separator = false;
    };
    QList<TEntry> entries;
    // Restore is listed for every window but enabled just for a maximised or minimised one. A
    // maximised window with both buttons gets Restore and Minimise enabled and Maximise greyed.
    entries.append({SC_RESTORE, QStringLiteral("Wiederherstellen"), maximized || minimized,
                    QStyle::SP_TitleBarNormalButton});
    if (HasBorderIcon(window, Qt::WindowMinimizeButtonHint))
        entries.append({SC_MINIMIZE, QStringLiteral("Minimieren"), !minimized, QStyle::SP_TitleBarMinButton});
    if (HasBorderIcon(window, Qt::WindowMaximizeButtonHint))
        entries.append({SC_MAXIMIZE, QStringLiteral("Maximieren"), !maximized, QStyle::SP_TitleBarMaxButton});
    // Makes no item of its own: the loop turns it into a group start on the next link, here that
    // of the close command.
    entries.append({0, QString(), false, QStyle::SP_CustomBase, true});
    entries.append({SC_CLOSE, QStringLiteral("Schlie\u00DFen\tAlt+F4"), true, QStyle::SP_TitleBarCloseButton});
    QObject *owner = manager->Owner() ? manager->Owner() : manager;
    bool beginGroup = false;
    for (const TEntry &entry : entries) {
        if (entry.Separator) {
            beginGroup = true;
            continue;
        }
        auto *button = new TdxBarItem(owner);
        // Text after a tab is the shortcut. In the close entry the tab is at index 9, so the
        // caption is the nine characters before it and "Alt+F4" from index 10 on becomes the
        // shortcut.
        const qsizetype tab = entry.Text.indexOf(QLatin1Char('\t'));
        button->SetCaption(tab >= 0 ? entry.Text.left(tab) : entry.Text);
        if (tab >= 0)
            button->SetShortCut(TextToShortCut(entry.Text.mid(tab + 1)));
        button->setEnabled(entry.Enabled);
        button->Tag = entry.Command;
        button->setIcon(QApplication::style()->standardIcon(entry.Glyph));
        // Copied because the handler outlives the local entry list.
        const int command = entry.Command;
        button->OnClick = [this, command](TdxBarItem *) { SysCommand(command); };
        manager->AddItem(button);
        FFilledItems.append(button);
        TdxBarItemLink *link = popup->ItemLinks()->Add(button);
        link->BeginGroup = beginGroup;
        beginGroup = false;
    }
    popup->ItemLinks()->Changed();
}

void TDM_dxBarPopUpMenus::ShowSystemMenu(QWidget *form, const QPoint &globalPos)
{
    FillSystemMenuPopup(form);
    // The container gets the same pop-up the fill has just chosen; both tests must stay alike, or
    // an unfilled menu would be shown.
    FSystemMenuContainer->SetdxBarPopupMenu(SystemMenuPopup ? SystemMenuPopup.data() : FOwnPopup);
    FSystemMenuContainer->PopupComponent = form;
    FSystemMenuContainer->Popup(globalPos.x(), globalPos.y());
}

TdxBarPopupMenu *TDM_dxBarPopUpMenus::FilledSystemMenu() const
{
    // Chosen at each call by the test the fill uses, not remembered from the fill.
    return SystemMenuPopup ? SystemMenuPopup.data() : FOwnPopup;
}

TDM_dxBarPopUpMenus *DM_dxBarPopUpMenus() { return GModule.data(); }

namespace {
QPointer<QWidget> &LastPopupControl()
{
    static QPointer<QWidget> control;
    return control;
}
} // namespace

QWidget *LastSharedPopupControl() { return LastPopupControl().data(); }

// The control must not be null. A control without the property yields a null container and the
// answer false, which leaves the last control unchanged.
bool ShowSharedPopup(QWidget *control, const QPoint &globalPos)
{
    auto *container = qobject_cast<TdxBarPopupMenuContainer *>(control->property("zrgPopupMenu").value<QObject *>());
    if (!container || (!container->dxBarPopupMenu() && !container->OrdinaryMenu))
        return false;
    // Recorded before the pop-up opens, so code running during Popup already finds the control.
    LastPopupControl() = control;
    container->PopupComponent = control;
    container->Popup(globalPos.x(), globalPos.y());
    return true;
}

void InstallControlWindows()
{
    // A program without a GUI application object gets none of this, since widgets cannot exist
    // there.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    InstallQXHintWindow();
    if (!GModule)
        GModule = new TDM_dxBarPopUpMenus(QCoreApplication::instance());
    LookUpEnvironment().OwnerScreenRect = PullDownButtonScreenRect;
    TdxBar_Form::SystemMenuPopup = [](TdxBar_Form &form, const QPoint &globalPos) {
        // Looked up at each request instead of captured, so after the module is freed the form
        // gets false and no dangling pointer is used.
        TDM_dxBarPopUpMenus *module = DM_dxBarPopUpMenus();
        if (!module)
            return false;
        module->ShowSystemMenu(&form, globalPos);
        return true;
    };
}
