#pragma once
// The main-window level of the edit, view and window menus bound to the shared actions, the old
// shortcuts of cut, copy, paste and undo, the shared pop-up menus and the list of open windows.
// Bar customising stays off, so no bar settings are loaded or saved.
#include "project/gui/CustomMainWithFileMenu.h"

class QMenu;

class TF_CustomMainWithMenuExt : public TF_CustomMainWithFileMenu {
    Q_OBJECT
public:
    explicit TF_CustomMainWithMenuExt(QObject *owner = nullptr);
    ~TF_CustomMainWithMenuExt() override;

    QMenu *M_Edit = nullptr;
    QMenu *M_View = nullptr;
    QMenu *M_Window = nullptr;
    QMenu *M_WindowMDIList = nullptr;
    QAction *M_EditCutOldShortCut = nullptr;
    QAction *M_EditCopyOldShortCut = nullptr;
    QAction *M_EditPasteOldShortCut = nullptr;
    QAction *M_EditExUndoOldShortCut = nullptr;
    QMenu *PM_EDIT = nullptr;
    QMenu *PM_Tab = nullptr;
    QMenu *PM_PrnPrev = nullptr;
    QMenu *PM_ErrList = nullptr;
    // The pop-up of combo boxes: undo and "Liste aufklappen", the shared pull-down action on the
    // control the pop-up was shown for (it has the focus then).
    QMenu *PM_ComboBox = nullptr;
    QAction *M_DropDownList = nullptr;
    // Gives the pop-ups to the program's shared pop-up containers (edit, combo box, table, print
    // preview, diagnostics list); a container that already has a menu keeps it.
    void GivePopupsToContainers();

    // The other top-level windows of the program, each with its caption, the active one checked.
    void FillWindowList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetOldShortCuts();
};
