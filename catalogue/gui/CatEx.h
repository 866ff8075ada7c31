#pragma once
// The extended catalogue window: the list of item symbols with its editing toolbar, the producer
// and type filters, one tab per catalogue of the chain and, beside the list, the current item's
// editor. The search panel docks into the list side. Select ends with OK and the symbol, the
// simple-view button with the switch result; the window runs modally or without waiting.
#include "catalogue/gui/CatSearch.h"
#include "controls/gui/forms/BarForm.h"

#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTimer;
class QToolButton;
class QWidget;
class TCatDlg;
class TCatItem;
class TCustomCat;
class TEditCatListBox;
class TProdComboBox;
class TTypesComboBox;
class ToxScrollPane;
class ToxSplit;

// Whether the program's PDF form mode is on (narrows the list while an editor asks for room).
std::function<bool()> &CatExFormPdfMode();

class TF_CatEx : public TdxBar_Form {
    Q_OBJECT
public:
    TF_CatEx(QObject *owner, int modeValue, TCatDlg *dlg);
    ~TF_CatEx() override;

    TCatDlg *Dlg() const { return FDlg; }
    TCustomCat *Cat() const { return FCat; }
    QString SelSymbol;
    QString ProducerText;
    bool StartWithSearch = false;
    bool NonModal = false;

    QTabBar *QXTabControl = nullptr;
    ToxSplit *oxSplit1 = nullptr;
    ToxScrollPane *oxPane1 = nullptr;
    ToxScrollPane *oxPane2 = nullptr;
    QWidget *P_List = nullptr;  // the client of oxPane1
    QWidget *P_Item = nullptr;  // the client of oxPane2
    QLabel *SymboleItems = nullptr;
    TEditCatListBox *LB_Items = nullptr;
    QLabel *Label2 = nullptr;
    QWidget *P_ToolBar = nullptr;
    QToolButton *SB_Ok = nullptr, *SB_Cancel = nullptr, *SB_Insert = nullptr, *SB_Delete = nullptr;
    QToolButton *SB_OpenFile = nullptr, *SB_SaveFile = nullptr, *SB_SelectAll = nullptr, *SB_Search = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *L_ElNo = nullptr;
    QLabel *L_SelProducer = nullptr;
    TProdComboBox *CB_SelProducer = nullptr;
    QToolButton *Sbtn_AllProd = nullptr;
    QWidget *P_SelTyp = nullptr;
    QLabel *L_SelTyp = nullptr;
    TTypesComboBox *CB_SelTyp = nullptr;
    QToolButton *Sbtn_AllTypes = nullptr;
    QPushButton *Btn_CloseInfo = nullptr;
    QPushButton *Btn_Select = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QTimer *Timer = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *M_Characteristics = nullptr, *M_ProducerInfo = nullptr, *M_Select = nullptr;
    QAction *M_Insert = nullptr, *M_Delete = nullptr, *M_SelectAll = nullptr;
    QAction *M_OpenFile = nullptr, *M_SaveFile = nullptr, *M_Search = nullptr;
    QAction *M_Ok = nullptr, *M_Cancel = nullptr;

    TF_CatSearch *SearchPanel() const { return FSearch; }
    QWidget *CurrentEditor() const { return FEditor; }
    int RememberedListWidth() const { return FListWidth; }
    // The pointer during a drag in list coordinates (the cursor unless replaced).
    std::function<QPoint()> DragPointer;

    // The first activation binds the dialog, the tabs and the start symbol; later ones update.
    void FormActivate();
    void UpdateControls();
    void BindCatalogue();
    void TabChange();
    void SelectClick();
    void SimpleViewClick();
    void OpenSearch();
    void RunSearch();
    void CloseSearch();
    void SearchCommand();
    // Starts and ends the scrolling of a drag; a tick scrolls by the pointer's distance.
    void StartDragScroll();
    void EndDragScroll();
    void DragScrollTick();
    // 1: an editor wants room, the list narrows (PDF form mode); 0: the list gets its width back.
    void NotifyOwnerForm(int value) override;
    // The catalogue of a tab (0 the head of the chain).
    TCustomCat *ChainCat(int position) const;
    bool TabsShown() const;
    // Runs modally (answers the modal result) or shows the window and answers 0.
    int Execute();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetDlg();
    void FormLayout();
    void PaneListResize();
    void PlaceSearchPanel();
    void ItemChanged(TCatItem *item);
    void SetEditor(QWidget *editor);
    // Grows the window (never shrinks it), within the screen, until the item's editor has its
    // preferred size.
    void FitEditor();
    void ReleaseEditor();
    bool EditMode() const;
    int DisplayMode() const;
    void FiltersChanged();

    QPointer<TCatDlg> FDlg;
    QPointer<TCustomCat> FCat;
    QPointer<TF_CatSearch> FSearch;
    QPointer<QWidget> FEditor;
    int FModeValue = 0;
    int FListWidth = 0;
    int FDragTop = 0;
    bool FFirstActivation = true;
    bool FShown = false;
    bool FTabChanging = false;
};

// Installs the extended window as the dialogs' extended runner.
void InstallCatExWindows();
