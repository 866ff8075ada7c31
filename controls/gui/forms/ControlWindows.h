#pragma once
// The shared pop-up containers of the program and the window menu that replaces the title bar's
// system menu: its commands (restore, minimise, maximise, close) act on the window it was filled
// for. InstallControlWindows sets up the controls' windows at start-up (the window start-up runs it
// when a QApplication exists); the window menu's module is installed as TdxBar_Form::SystemMenuPopup.
#include "controls/gui/forms/BarControls.h"

#include <QPointer>
#include <QWidget>

class TDM_dxBarPopUpMenus : public QObject {
    Q_OBJECT
public:
    explicit TDM_dxBarPopUpMenus(QObject *owner = nullptr);

    TdxBarPopupMenuContainer *PMC_Edit, *PMC_Tab, *PMC_PrnPrev, *PMC_ErrList, *PMC_Draw, *PMC_PlotPrev,
        *PMC_Picture, *PMC_ComboBox, *PMC_PictureObject, *PMC_Dynamic;

    // Fills SystemMenuPopup with the window commands of form.
    void FillSystemMenuPopup(QWidget *form);
    QWidget *SystemMenuWindow() const { return FWindow.data(); }
    // The command ids of the window menu.
    static constexpr int SC_MINIMIZE = 61472, SC_MAXIMIZE = 61488, SC_CLOSE = 61536, SC_RESTORE = 61728;
    // Fills the window menu for form and shows it at a screen position.
    void ShowSystemMenu(QWidget *form, const QPoint &globalPos);
    // The pop-up the last fill went to.
    TdxBarPopupMenu *FilledSystemMenu() const;
    TdxBarPopupMenuContainer *SystemMenuContainer() const { return FSystemMenuContainer; }
    // Runs a window command on the window the menu was filled for.
    void SysCommand(int command);

private:
    QPointer<QWidget> FWindow;
    QList<QPointer<TdxBarItem>> FFilledItems;
    // Used while the main window has not set its own manager and pop-up.
    TdxBarManager *FOwnManager;
    TdxBarPopupMenu *FOwnPopup;
    TdxBarPopupMenuContainer *FSystemMenuContainer;
};

// The main window's toolbar manager and its window-menu pop-up (set by the main window).
extern QPointer<TdxBarManager> MainBarManager;
extern QPointer<TdxBarPopupMenu> SystemMenuPopup;
// The container of dynamically filled pop-ups (the main window points it at PMC_Dynamic).
extern QPointer<TdxBarPopupMenuContainer> DynamicPopupContainer;

// Shows the shared pop-up container a control took at creation (property "zrgPopupMenu") at a
// screen position; false when it has none or its container has no menu.
bool ShowSharedPopup(QWidget *control, const QPoint &globalPos);
// The control the last shared pop-up was shown for (none once it is freed).
QWidget *LastSharedPopupControl();

// The module of the shared pop-ups (made by InstallControlWindows).
TDM_dxBarPopUpMenus *DM_dxBarPopUpMenus();
// Start-up: the hint window becomes the application's, the pop-up module is made and the base
// form's window menu request is served by it.
void InstallControlWindows();
