#pragma once
// The modal catalogue selection windows: TF_Cat, the simple window with a list box of the items of
// the catalogue chain (one tab per catalogue when the user's catalogue holds items), and TF_CatTree,
// the same on the tree window base. Both show the description, producer (red with the marker
// "nicht aktualisiert" when its data are not updated), filter combos, picture and buttons; Select
// ends with OK (1) and the item's display symbol, "Charakteristik" with the switch result (4).
#include "catalogue/gui/CustomCatForm.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TCatListBox;
class TCatPictureWnd;
class TProdComboBox;
class TTypesComboBox;

class TF_Cat : public TdxBar_Form {
    Q_OBJECT
public:
    // owner and dialog: the dialog component that opens the window.
    TF_Cat(QObject *owner, TCatDlg *dlg);
    ~TF_Cat() override;

    TCustomCat *Cat() const { return FCat; }
    TCatDlg *Dlg() const { return FDlg; }
    QString ChosenSymbol;

    QTabBar *QXTabControl = nullptr;
    QLabel *SymboleItems = nullptr;
    QLabel *Label2 = nullptr;
    TCatListBox *LB_Items = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *L_ElNo = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Mem_Opis = nullptr;
    QLabel *L_Prod = nullptr;
    QLineEdit *ED_Producer = nullptr;
    QToolButton *SB_ProdInfo = nullptr;
    QLabel *L_NotUpdated = nullptr;
    QToolButton *Sbtn_NotUpdated = nullptr;
    QLabel *L_SelProducer = nullptr;
    TProdComboBox *CB_SelProducer = nullptr;
    QToolButton *Sbtn_AllProd = nullptr;
    QLabel *L_SelTyp = nullptr;
    TTypesComboBox *CB_SelTyp = nullptr;
    QToolButton *Sbtn_AllTypes = nullptr;
    TCatPictureWnd *PicWnd = nullptr;
    QPlainTextEdit *Mem_AddDescription = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_DKman = nullptr;
    QPushButton *Btn_Select = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *M_Characteristics = nullptr;
    QAction *M_Characteristics2 = nullptr;
    QAction *M_ProducerInfo = nullptr;
    QAction *M_Select = nullptr;

    // Runs at every activation: the stored tab, the catalogue holding the chosen symbol, its row.
    void FormActivate();
    void UpdateInfo();
    void BindCatalogue();
    void QXTabControlChange();
    void Btn_SelectClick();
    void Btn_InfoClick();
    void ED_ProducerChange();
    void Sbtn_NotUpdatedClick();
    void LB_ItemsChangeItem(TCatItem *item);
    // "<dialog owner>_<dialog>"; empty without a dialog owner.
    QString SettingsSection() const;
    TCustomCat *ChainCat(int position) const;
    // Pixels the controls below the tabs stand lower while the tabs are shown.
    int TabsOffset() const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void FormResize();

private:
    QPointer<TCustomCat> FCat;
    QPointer<TCatDlg> FDlg;
    bool FTabChanging = false;
};

class TF_CatTree : public TF_CatTreeForm {
    Q_OBJECT
public:
    TF_CatTree(QObject *owner, TCatDlg *dlg);
    ~TF_CatTree() override;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *Mem_Opis = nullptr;
    QLabel *L_Prod = nullptr;
    QLineEdit *ED_Producer = nullptr;
    QToolButton *SB_ProdInfo = nullptr;
    QLabel *L_NotUpdated = nullptr;
    QToolButton *Sbtn_NotUpdated = nullptr;
    QLabel *L_SelProducer = nullptr;
    TProdComboBox *CB_SelProducer = nullptr;
    QToolButton *Sbtn_AllProd = nullptr;
    QLabel *L_SelTyp = nullptr;
    TTypesComboBox *CB_SelTyp = nullptr;
    QToolButton *Sbtn_AllTypes = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_DKman = nullptr;
    QPushButton *Btn_Select = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Help = nullptr;
    TCatPictureWnd *PicWnd = nullptr;

    void InitFromDialog() override;
    void AfterCatalogueBound() override;
    void ApplyDisplayMode() override;
    void FormActivate() override;
    void UpdateSizeConstraints() override;
    void ED_ProducerChange();
    void Sbtn_NotUpdatedClick();
    void TL_ItemsChangeItem(TCatItem *item);

protected:
    void FormResize() override;
    void P_BottomResize();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceBottomControls(QWidget *parent);
    bool FButtonsMoved = false;
};

// Installs the simple and tree selection windows and the dialogs' window hooks.
void InstallCatSelectionWindows();
