#pragma once
// The editable catalogue tree windows: TF_CatEditTreeForm offers insert (by item class), edit,
// cancel, delete, copy, cut, paste, select all, open and save and the incremental search over
// its editable tree list, and shows the current item's editor on the item page; TF_CatTreeEx
// adds the producer and type filters and the bottom button row. A pending edit that cannot be
// posted keeps the window open and the tab where it is.
#include "catalogue/gui/CustomCatForm.h"

class QFrame;
class QMenu;
class QPushButton;
class QToolButton;
class TCatEditTreeList;
class TProdComboBox;
class TTypesComboBox;

class TF_CatEditTreeForm : public TF_CustomCatTreeForm {
    Q_OBJECT
public:
    TF_CatEditTreeForm(QObject *owner, TCatDlg *dlg);
    ~TF_CatEditTreeForm() override;

    TCatEditTreeList *TL_Items = nullptr;
    QToolBar *dxBarManagerBar1 = nullptr;
    QMenu *dxBarPM_Insert = nullptr;
    QAction *act_Edit = nullptr;
    QAction *act_Ok = nullptr;
    QAction *act_Cancel = nullptr;
    QAction *act_Insert = nullptr;
    QAction *act_Delete = nullptr;
    QAction *act_Copy = nullptr;
    QAction *act_Paste = nullptr;
    QAction *act_Cut = nullptr;
    QAction *act_SelectAll = nullptr;
    QAction *act_Save = nullptr;
    QAction *act_Open = nullptr;
    QAction *act_Search = nullptr;
    // The toolbar entries (M_Insert carries the insert menu when the catalogue has item classes).
    QAction *M_Insert = nullptr;
    QAction *M_InsertMode = nullptr;
    QAction *M_CopyOldShortCut = nullptr;
    QAction *M_PasteOldShortCut = nullptr;
    QAction *M_CutOldShortCut = nullptr;
    QList<QAction *> InsertClassActions;
    QTimer *RepaintTimer = nullptr;
    // Diagnostics and help at the top right beside the tabs; freed for good when the tabs are hidden.
    QPointer<QFrame> P_Error;
    QPointer<QFrame> S_Error;
    QPointer<QToolButton> QXSpeedButton1;
    QPointer<QFrame> P_Help;
    QPointer<QToolButton> Sbtn_ErrList;
    QPointer<QToolButton> SB_Help;
    // Pressed: the diagnostics window anchored to the button; released: it closes.
    void Sbtn_ErrListClick(bool down);

    virtual void InsertItem();
    virtual void DeleteSelectedItems();
    int EditItem(TCatItem *item = nullptr);
    // The class entry of the insert menu becomes the class of new items, then inserts.
    void ChooseInsertClass(QAction *entry);
    void ToggleInsertMode();
    // The search window over the list; a choice focuses its item.
    void RunSearch();
    // What the search window runs modally (tests drive it); answers the modal result.
    std::function<int(class TF_CatIncSearch &form)> RunSearchForm;

    void UpdateCommandGroups() override;
    void UpdateCommandStates() override;
    void SetDisplayMode(TCatFormDisplayMode mode) override;
    void ShowItemForm(QWidget *form) override;
    void TL_ItemsDblClick() override;
    void InitFromDialog() override;
    void CommitTreeOrder(bool final) override;
    bool CloseQuery() override;
    // Whether the list may leave the current tab's catalogue now.
    bool QXTabControlBeforeChange();
    virtual void TL_ItemsChangeItem(TCatItem *item);

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *event) override;
    void FormResize() override;
    void PlaceDiagnosticsPanels();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void BuildInsertMenu();
    void UpdateInsertModeButton();
    QPointer<QWidget> FItemPage;

private:
    int FLastTab = -1;
    bool FInsertMenuBuilt = false;
};

class TF_CatTreeEx : public TF_CatEditTreeForm {
    Q_OBJECT
public:
    TF_CatTreeEx(QObject *owner, TCatDlg *dlg);
    ~TF_CatTreeEx() override;

    TProdComboBox *CB_SelProducer = nullptr;
    QToolButton *Sbtn_AllProd = nullptr;
    TTypesComboBox *CB_SelTyp = nullptr;
    QWidget *P_Sbtn_AllTypes = nullptr;
    QToolButton *Sbtn_AllTypes = nullptr;
    QPushButton *Btn_CloseInfo = nullptr;
    QPushButton *Btn_Select = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;

    void InitFromDialog() override;
    void AfterCatalogueBound() override;
    void PlaceListControls(QWidget *parent) override;
    void FormActivate() override;
    void UpdateSizeConstraints() override;
    // Docked into another control: the bottom buttons go.
    void SetDockParent(QWidget *parent);

protected:
    void FormResize() override;

private:
    bool FButtonsMoved = false;
};

// Installs the editable tree window as the dialogs' extended tree window.
void InstallCatEditTreeWindows();
