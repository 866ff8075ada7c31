#pragma once
// The catalogue manager window: the available items of a catalogue on the left (filtered by
// producer and type), the chosen ones on the right (sorted), copied across by command, double-click
// or dragging. OK hands the chosen rows with their items to the manager dialog; Select also reports
// one row's symbol. The dialog's limit caps the chosen rows. The catalogue is never changed.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TCatItem;
class TCatListBox;
class TCatManagerDlg;
class TCatPictureWnd;
class TCustomCat;
class TProdComboBox;
class TTypesComboBox;

class TF_CatManager : public TdxBar_Form {
    Q_OBJECT
public:
    TF_CatManager(QObject *owner, TCatManagerDlg *dlg);
    ~TF_CatManager() override;

    TCatManagerDlg *Dlg() const { return FDlg; }
    TCustomCat *Cat() const { return FCat; }
    TCatItem *CurrentItem() const { return FCurrentItem; }
    QString ChosenSymbol;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *Mem_Opis = nullptr;
    QLabel *L_Producer = nullptr;
    QLineEdit *ED_Producer = nullptr;
    QToolButton *SB_ProdInfo = nullptr;
    QLabel *L_NotUpdated = nullptr;
    QToolButton *Sbtn_NotUpdated = nullptr;
    QLabel *L_Source = nullptr, *L_AvEl = nullptr;
    TCatListBox *LB_Source = nullptr;
    QLabel *L_Dest = nullptr, *L_SelEl = nullptr;
    // The chosen rows: text and item, sorted by text.
    QListWidget *LB_Dest = nullptr;
    TCatPictureWnd *PicWnd = nullptr;
    QPlainTextEdit *Mem_AddDescription = nullptr;
    QPushButton *Btn_Copy = nullptr, *Btn_Info = nullptr, *Btn_Del = nullptr;
    QLabel *L_SelTyp = nullptr;
    TTypesComboBox *CB_Typ = nullptr;
    QToolButton *Sbtn_AllTypes = nullptr;
    QLabel *L_SelProd = nullptr;
    TProdComboBox *CB_Producers = nullptr;
    QToolButton *Sbtn_AllProd = nullptr;
    QPushButton *Btn_Open = nullptr, *Btn_Select = nullptr, *Btn_OK = nullptr, *Btn_Cancel = nullptr,
                *Btn_Help = nullptr;
    QAction *act_Copy = nullptr, *act_Delete = nullptr, *act_Info = nullptr, *act_ProdInfo = nullptr,
            *act_SelectAll = nullptr, *act_Select = nullptr;
    QMenu *PM_Source = nullptr, *PM_Dest = nullptr;

    // The first activation fills the lists; later ones keep them.
    void FormActivate();
    void UpdateCommands();
    // The item of a row text in the window's catalogue; none without one.
    TCatItem *ItemOfText(const QString &text) const;
    void LB_SourceClick();
    void LB_DestClick();
    void LB_SourceEnter();
    void LB_DestEnter();
    void act_CopyExecute();
    void act_DeleteExecute();
    void act_SelectAllExecute();
    void act_SelectExecute();
    void Btn_OKClick();
    void Btn_OpenClick();
    void act_InfoExecute();
    void act_ProdInfoExecute();
    void SB_ProdInfoClick();
    // A double-click copies an available row, removes a chosen one.
    void LB_SourceDblClick();
    void LB_DestDblClick();
    // The available list was filled: its count is shown and its current row described.
    void LB_SourceListUpdateEnd();
    void LB_SourceChangeItem(TCatItem *item);
    // Dragging: the chosen list takes rows from the available list (copy), the available list
    // from the chosen list (delete).
    bool AcceptsDrop(const QWidget *target, const QObject *source) const;
    void DropOn(QWidget *target, const QObject *source);
    QWidget *ActiveList() const { return FActiveList; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormLayout();
    void ShowCurrentItem(TCatItem *item);
    bool DestHas(const QString &text) const;
    void AddToDest(const QString &text, TCatItem *item);
    void FillDialogSelection();
    int Limit() const;

    QPointer<TCatManagerDlg> FDlg;
    QPointer<TCustomCat> FCat;
    QPointer<QWidget> FActiveList;
    TCatItem *FCurrentItem = nullptr;
    QPoint FPressAt;
    bool FFirstActivation = true;
};

// Installs the manager window as the manager dialogs' runner.
void InstallCatManagerWindows();
