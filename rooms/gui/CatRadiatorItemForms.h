#pragma once
// The item windows of the radiator catalogue, over the records of the radiator module:
// TF_CatRadiatorItem ("Informationen über den Heizkörper") for a radiator model with the pages
// "Allgemeine Daten" (type, picture, connection pairs, flow characteristic and built-in valve) and
// "Größen" (calculation temperatures, order-number template and size table), and
// TF_CatRadiatorsSeriesItem ("Information über die Heizkörperbaureihe") for a series with its member
// table and the chosen member. The windows hold no radiator data.
#include "catalogue/gui/CatItemForm.h"

#include <QList>
#include <QPointer>

class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QPushButton;
class TCustomQXField;
class TDM_CatRadiators;
class TQXDBCheckBox;
class TQXDBEdit;
class TQXDBLookUpComboBox;
class TQXDBPictureWnd;
class TQXTabSetExt;
class TTab;

// The common frame: the bound controls, the notebook with its bottom tab set and the tab index
// kept in the settings store under the window's name.
class TF_CustomCatRadiatorItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    ~TF_CustomCatRadiatorItem() override;

    TCatItem *GetEditedItem() const override;
    void ArrangeControls() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // Refreshes the bound controls, the tables, the marks and the buttons.
    virtual void UpdateControls();

    void QXTabSetChange(int index);

    QWidget *P_Header = nullptr;
    QStackedWidget *Notebook = nullptr;
    TQXTabSetExt *QXTabSet = nullptr;
    QPointer<QPushButton> BtnPrint;

protected:
    TF_CustomCatRadiatorItem(QObject *owner, qint32 mode, TDM_CatRadiators *module);
    // A control bound to a field (none binds nothing) and kept for the refresh.
    template <class C> C *Bound(C *control, TCustomQXField *field);
    TCustomQXField *ItemField(const char *name) const;
    // A new page of the notebook with its tab.
    QWidget *AddPage(const char *name, const QString &tab);
    // A caption label, an edit and (optional) a units label on a grid row.
    TQXDBEdit *AddEditRow(QWidget *parent, class QGridLayout *grid, int row, TCustomQXField *field, int width = 90);
    QToolButton *NewInfoButton(QWidget *parent, const char *name, const QString &hint);
    // Restores the tab, makes the tab set follow, registers the item-change callback.
    void FormCreate(int documentationTab);
    virtual void TabChanged(int) {}

    QPointer<TDM_CatRadiators> FModule;
    QList<QWidget *> FBound;
    QList<TTab *> FTables;
    int FDocTab = -1;
    bool FCreated = false;
};

class TF_CatRadiatorItem : public TF_CustomCatRadiatorItem {
    Q_OBJECT
public:
    static constexpr int KGeneralTab = 0;
    static constexpr int KSizesTab = 1;
    static constexpr int KDrawingsTab = 2;
    static constexpr int KDocTab = 3;

    TF_CatRadiatorItem(QObject *owner, qint32 mode, TDM_CatRadiators *module);
    ~TF_CatRadiatorItem() override;

    void UpdateControls() override;
    void SB_ProducerInfoClick();
    void SB_DztInfoClick();
    void SB_NotUpdatedClick();
    void MarksChanged();
    // The output columns follow the calculation options.
    void CalcOptionsChanged();

    TQXDBEdit *ED_Symbol = nullptr;
    TQXDBEdit *ED_Producer = nullptr;
    QToolButton *SB_ProducerInfo = nullptr;
    TQXDBEdit *ED_Description = nullptr;
    QToolButton *SB_NotUpdated = nullptr;
    TQXDBCheckBox *CB_NeedOrder = nullptr;
    TQXDBCheckBox *CB_Removed = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr;
    QWidget *TS_General = nullptr, *TS_Sizes = nullptr, *TS_Drawings = nullptr, *TS_Doc = nullptr;
    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBPictureWnd *PW_Picture = nullptr;
    QGroupBox *GB_Conn = nullptr;
    TTab *T_ConnNew = nullptr;
    QPointer<TTab> T_Conn;
    QGroupBox *GB_Flow = nullptr;
    TQXDBEdit *ED_DztSymbol = nullptr;
    QToolButton *SB_DztInfo = nullptr;
    TQXDBCheckBox *CB_KvPerItem = nullptr;
    TQXDBCheckBox *CB_MirrorDZT = nullptr;
    TTab *T_KvDn = nullptr;
    TQXDBCheckBox *CB_PrefL = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    QGroupBox *GB_Thermal = nullptr;
    QGroupBox *GB_Construction = nullptr;
    TQXDBEdit *ED_OptSupply = nullptr, *ED_OptReturn = nullptr, *ED_OptRoom = nullptr;
    TQXDBEdit *ED_Template = nullptr;
    TTab *T_Sizes = nullptr;

protected:
    void TabChanged(int index) override;
};

class TF_CatRadiatorsSeriesItem : public TF_CustomCatRadiatorItem {
    Q_OBJECT
public:
    static constexpr int KGeneralTab = 0;
    static constexpr int KDocTab = 1;

    TF_CatRadiatorsSeriesItem(QObject *owner, qint32 mode, TDM_CatRadiators *module);
    ~TF_CatRadiatorsSeriesItem() override;

    void UpdateControls() override;
    // The member of the series table's row.
    void EnterMember(qint32 row);
    void UpdateMemberControls();

    TQXDBEdit *ED_Symbol = nullptr;
    TQXDBEdit *ED_Description = nullptr;
    TQXDBCheckBox *CB_Removed = nullptr, *CB_NeedOrder = nullptr, *CB_Visible = nullptr;
    QWidget *TS_General = nullptr, *TS_Doc = nullptr;
    QGroupBox *GB_Members = nullptr;
    TTab *T_Series = nullptr;
    TQXDBEdit *ED_SSymbol = nullptr, *ED_SProducer = nullptr, *ED_SDescription = nullptr;
    QToolButton *SB_SProducerInfo = nullptr;
    TQXDBLookUpComboBox *CB_STyp = nullptr;
    TQXDBCheckBox *CB_SVisible = nullptr, *CB_SNeedOrder = nullptr, *CB_SRemoved = nullptr;
    QToolButton *SB_SNotUpdated = nullptr;
    TQXDBPictureWnd *PW_SPicture = nullptr;

private:
    QList<QWidget *> FMemberBound;
};

// Makes the radiator catalogues open these windows: a series gets the series window, any other
// radiator item the radiator window; a shown window of the right class is reused.
void InstallRadiatorForms(TDM_CatRadiators &module);
