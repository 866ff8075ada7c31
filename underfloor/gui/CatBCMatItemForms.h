#pragma once
// The item windows of the two building-material catalogues: TF_CatBCMatLamItem for homogeneous
// materials and TF_CatBCMatRItem for inhomogeneous layers, both over the module's R_CatItem. A
// header of symbol, producer, description, type, order number, data source and the flags; the
// pages "Allgemeine Daten", "Optische Parameter" and "Dokumentation", of which only the general
// page is shown (so the tab set is hidden); the button "Materialdaten kopieren..." copies the values
// of another material of the same class of the catalogue.
#include "catalogue/gui/CatItemForm.h"

#include <QList>
#include <QPointer>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TCatItem;
class TDM_CatBCMatLam;
class TDM_CatBCMatR;
class TDM_CustomCatBCMat;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TQXDBMemo;
class TQXDBPictureWnd;
class TQXTabSetExt;

// Copies the material values of source into target when both are of the same material class
// (homogeneous or inhomogeneous): type, surface and optical values, density, heat capacity,
// thickness and the class's own medium-humid and humid values. Symbol, description, producer, order
// number, data source and flags stay. False when nothing was copied.
bool CopyMaterialData(const TCatItem *source, TCatItem *target);

class TF_CustomCatBCMatItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    // The tabs by their original index.
    static constexpr int KGeneralTab = 0;
    static constexpr int KOpticalTab = 1;
    static constexpr int KDocTab = 2;

    ~TF_CustomCatBCMatItem() override;

    TCatItem *GetEditedItem() const override;
    void ArrangeControls() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // Refreshes the bound controls and the copy button.
    void UpdateControls();

    void QXTabSetChange(int index);
    void NotebookPageChanged(int index);
    void ED_ProducerChange();
    void SB_ProducerInfoClick();
    void CB_psRemovedClick();
    void CB_psNeedOrderClick();
    // Lets the user choose a material of the item's own catalogue and copies its values.
    void Btn_CopyFromMatClick();

    // The choice of the copy dialog: true with the chosen display symbol. The catalogue's select
    // window unless set (tests set it).
    std::function<bool(TCustomCat *cat, const QString &text, QString &symbol)> OnSelectMaterial;

    QLabel *L_Symbol = nullptr;
    TQXDBEdit *ED_Symbol = nullptr;
    QLabel *L_Producer = nullptr;
    TQXDBEdit *ED_Producer = nullptr;
    QToolButton *SB_ProducerInfo = nullptr;
    QLabel *L_CatSymbol = nullptr;
    TQXDBEdit *ED_CatSymbol = nullptr;
    QLabel *L_DataSource = nullptr;
    TQXDBLookUpComboBox *CB_DataSource = nullptr;
    QLabel *L_Description = nullptr;
    TQXDBEdit *ED_Description = nullptr;
    QLabel *L_Typ = nullptr;
    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBCheckBox *CB_psVisible = nullptr;
    TQXDBCheckBox *CB_psNeedOrder = nullptr;
    TQXDBCheckBox *CB_psRemoved = nullptr;
    TQXDBCheckBox *CB_psPredefinied = nullptr;
    TQXDBCheckBox *CB_UFRadSuitable = nullptr;
    QStackedWidget *Notebook = nullptr;
    QWidget *TS_General = nullptr;
    QWidget *TS_Optical = nullptr;
    QWidget *TS_Doc = nullptr;
    TQXDBPictureWnd *PW_Picture = nullptr;
    TQXDBMemo *M_AddDescription = nullptr;
    QPointer<QPushButton> BtnPrint;
    QPushButton *Btn_CopyFromMat = nullptr;
    TQXTabSetExt *QXTabSet = nullptr;

protected:
    TF_CustomCatBCMatItem(QObject *owner, qint32 mode, TDM_CustomCatBCMat *module);
    // Builds the two value columns of the general page with the module's own quantities, then
    // the common rows, and runs the creation.
    struct TValueRow {
        const char *caption;
        const char *medium;
        const char *humid;
        const char *label = nullptr;
    };
    void BuildGeneralPage(const QList<TValueRow> &rows);
    void FormCreate();
    // A bound control kept for the refresh.
    template <class C> C *Bound(C *control, const char *field);

    QPointer<TDM_CustomCatBCMat> FModule;
    QList<QWidget *> FBound;
    QGridLayout *FGeneral = nullptr;
    bool FCreated = false;

private:
    void PrepareDocPage();
};

class TF_CatBCMatLamItem : public TF_CustomCatBCMatItem {
    Q_OBJECT
public:
    TF_CatBCMatLamItem(QObject *owner, qint32 mode, TDM_CatBCMatLam *module);
    ~TF_CatBCMatLamItem() override;

    // The permeability caption; freed when the window is made.
    QPointer<QLabel> L_Dyfuzja;
};

class TF_CatBCMatRItem : public TF_CustomCatBCMatItem {
    Q_OBJECT
public:
    TF_CatBCMatRItem(QObject *owner, qint32 mode, TDM_CatBCMatR *module);
    ~TF_CatBCMatRItem() override;
};

// Makes the module's catalogues open its material window (and, for the homogeneous module, the
// air-layer window for the air layers) and tell it of every item change.
void InstallBCMatForms(TDM_CustomCatBCMat &module);
