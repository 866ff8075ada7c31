#pragma once
// The catalogue browser windows: a catalogue (or the chain of the standard and the user's
// catalogue, one tab each) as list or tree, and beside or under it the page of the current item.
//
//   TMDIChildDataForm      the base form of data windows
//   TF_CustomCatForm       catalogue and dialog binding, tabs, commands, locating an item
//   TF_CustomCatSplitForm  list panel and item page with two splitters, three display modes
//   TF_CustomCatTreeForm   the catalogue tree list: layout storage, incremental search, counter
//   TF_CatTreeForm         a read-only tree list TL_Items
//
// A window is made by its constructor and then Construct(cat), which runs the steps that the
// descendants override. Settings go under "<dialog owner>_<dialog>" (user settings); the tree's
// layout under "<catalogue owner>_<catalogue>" + "_Left" or "_Top". A window never owns its
// catalogues.
#include "catalogue/modules/CatDlgTreeList.h"
#include "controls/gui/forms/BarForm.h"
#include "lib/messages/MessageBoxes.h"

#include <QPointer>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTabBar;
class QTimer;
class QToolBar;
class TCatItem;
class TCustomCat;
class TCatTreeList;
class TCustomCatTreeList;
class TErrorItem;
class TLinesItem;


class TMDIChildDataForm : public TdxBar_Form {
    Q_OBJECT
public:
    using TdxBar_Form::TdxBar_Form;
};

class TF_CustomCatForm : public TMDIChildDataForm {
    Q_OBJECT
public:
    TF_CustomCatForm(QObject *owner, TCatDlg *dlg);
    ~TF_CustomCatForm() override;
    // The construction steps after the components exist: dialog, catalogue, tabs, size limits,
    // then FormCreate.
    void Construct(TCustomCat *cat);

    // ---- state
    qint32 GivenCatIndex = -1;
    QPointer<TCatDlg> LinkedDlg;
    const QMetaObject *SelClass = nullptr;
    QString SelSymbol;
    QString ProducerText;
    QPointer<TCustomCat> Cat;
    QPointer<TCatDlg> CatDlg;
    qint32 BottomReserve = 0;
    bool Activated = false;
    std::unique_ptr<TErrorItem> ErrorItem;
    bool KeepItemSelection = false;
    bool Created = false;

    // ---- components
    QTabBar *QXTabControl = nullptr;
    QWidget *P_All = nullptr;
    QWidget *PAll_Left = nullptr;
    QMenu *dxBarPopupMenu = nullptr;
    QAction *act_CatItemProducerInfo = nullptr;
    QAction *act_ItemProducerInfo = nullptr;
    QAction *act_CatItemInfo = nullptr;
    QAction *act_ItemInfo = nullptr;
    QAction *act_CloseInfo = nullptr;
    QAction *act_Select = nullptr;
    QAction *act_DKMan = nullptr;
    // Toolbar item groups: descendants put their commands in; UpdateCommandGroups shows or hides
    // every placement of each item of a group.
    QList<QAction *> G_OnlySelectMode, G_OnlyEditMode, G_OnlyViewMode;
    QList<QAction *> G_OnlyListAll, G_OnlyListLeft, G_OnlyListTop, G_HideCaptionOnListLeft, G_HideOnListAll;
    QList<QAction *> G_OnlyFormatVisible, G_OnlySortVisible, G_OnlyOpenVisible, G_OnlySaveVisible, G_OnlyProdVisible;

    // ---- operations
    void SetSelSymbol(const QString &symbol);
    // Keeps a copy of a diagnostic and, once activated, shows its item.
    void ShowErrorItem(TParamsObject *item) override;
    virtual void SetCatDlg(TCatDlg *dlg);
    virtual void SelectCurrent();
    virtual TLinesItem *GetCurrentListItem() const { return nullptr; }
    virtual TCatItem *GetCurrentCatItem() const { return nullptr; }
    virtual void ShowItemForm(QWidget *) {}
    virtual void UpdateCommandGroups();
    virtual void ApplyDlgListWidth() {}
    virtual void ExecuteDefaultAction();
    virtual void CommitTreeOrder(bool) {}
    virtual void RefreshCatalogue();
    virtual void ShowSelSymbolItem();
    virtual void UpdateCommandStates();
    virtual void SwitchToExtendedView();
    virtual void SwitchToSimpleView();
    virtual void ShowItemInfo();
    virtual void InitFromDialog();
    virtual void LoadListLayout() {}
    virtual void SaveListLayout() {}
    TCatDisplayMode DisplayModeOfCat() const;
    // "<dialog owner>_<dialog>"; empty without a dialog owner.
    QString SettingsSection() const;
    // The catalogue at a position of the chain (the dialog's catalogue is 0); none past its end.
    TCustomCat *ChainCat(int position) const;
    int ChainPosition(const TCustomCat *cat) const;
    // The tab whose stable index is the position; -1 when none.
    int TabOfPosition(int position) const;
    bool TabsShown() const;
    // Runs at every activation of the window; the first one also binds and locates.
    virtual void FormActivate();
    void QXTabControlChange(int tab);
    // The tab set has a chosen tab.
    bool TabChosen = false;

protected:
    virtual void FormCreate();
    virtual void FirstActivation();
    virtual void FormResize();
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The tab's catalogue becomes Cat with its own dialog (else the opening dialog).
    void BindChainCat(TCustomCat *cat);
    bool FTabChanging = false;
};

class TF_CustomCatSplitForm : public TF_CustomCatForm {
    Q_OBJECT
public:
    TF_CustomCatSplitForm(QObject *owner, TCatDlg *dlg);
    ~TF_CustomCatSplitForm() override;

    TCatFormDisplayMode DisplayMode = TCatFormDisplayMode::cfdm_ListLeft;
    bool DisplayModeFixed = false;
    qint32 RightMinWidth = 0;
    qint32 RightMinHeight = 0;
    qint32 ListReserve = 0;

    QSplitter *cxS_Left = nullptr;
    QSplitter *cxS_Top = nullptr;
    QWidget *P_Left = nullptr;
    QWidget *P_Right = nullptr;
    QWidget *P_Top = nullptr;
    QWidget *P_Bottom = nullptr;
    // The list with its option toolbar; moves between P_Left and P_Top.
    QWidget *P_List = nullptr;
    QToolBar *Optionen = nullptr;
    QAction *M_ListLeft = nullptr;
    QAction *M_ListTop = nullptr;
    QAction *M_ListAll = nullptr;
    QAction *M_ListPos = nullptr;
    // The display-mode buttons.
    QList<QAction *> G_DisplayMode;

    virtual void SetDisplayMode(TCatFormDisplayMode mode);
    virtual void ApplyDisplayMode();
    virtual void PlaceListControls(QWidget *parent);
    void CollectPageMinSizes();
    void UpdateSizeConstraints() override;
    void UpdateCommandGroups() override;
    void UpdateCommandStates() override;
    void ApplyDlgListWidth() override;
    void RefreshCatalogue() override;
    // The mode after a mode in the cycle of M_ListPos.
    static TCatFormDisplayMode NextMode(TCatFormDisplayMode mode);
    QAction *ModeAction(TCatFormDisplayMode mode) const;

protected:
    void FormCreate() override;
    void FirstActivation() override;
    void FormResize() override;
    void UpdateListPosButton();
};

class TF_CustomCatTreeForm : public TF_CustomCatSplitForm {
    Q_OBJECT
public:
    TF_CustomCatTreeForm(QObject *owner, TCatDlg *dlg);
    ~TF_CustomCatTreeForm() override;

    TCustomCatTreeList *TreeList() const { return FList; }
    QLabel *L_LoadingCat = nullptr;
    QLabel *L_ItemsNo = nullptr;
    QTimer *IncSerchResetTimer = nullptr;
    QAction *M_MultiLine = nullptr;
    QAction *M_AutoColWidth = nullptr;
    QAction *M_Format = nullptr;
    QAction *M_Sort = nullptr;

    TLinesItem *GetCurrentListItem() const override;
    TCatItem *GetCurrentCatItem() const override;
    void SelectCurrent() override;
    void CommitTreeOrder(bool final) override;
    void RefreshCatalogue() override;
    void ShowSelSymbolItem() override;
    void UpdateCommandStates() override;
    void SetDisplayMode(TCatFormDisplayMode mode) override;
    void PlaceListControls(QWidget *parent) override;
    // "<catalogue owner>_<catalogue>" (without owner the file name with every character other
    // than letters, digits and "_" replaced by "_", then "_" and the catalogue's name) and "_Left"
    // or "_Top".
    QString ListLayoutKey() const;
    void LoadListLayout() override;
    void SaveListLayout() override;
    virtual void TL_ItemsChange();
    virtual void TL_ItemsDblClick();
    virtual void AfterCatalogueBound() {}
    // The current item may be chosen (mode, selectable levels).
    bool SelectAllowed() const;

protected:
    // Binds the tree list the window drives.
    void SetTreeList(TCustomCatTreeList *list);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TCustomCatTreeList *FList = nullptr;
    bool FCommitted = false;
};

class TF_CatTreeForm : public TF_CustomCatTreeForm {
    Q_OBJECT
public:
    TF_CatTreeForm(QObject *owner, TCatDlg *dlg);
    ~TF_CatTreeForm() override;
    TCatTreeList *TL_Items = nullptr;
};

// Frees the editor forms of a catalogue (its item form).
void FreeCatEditorForms(TCustomCat *cat);
