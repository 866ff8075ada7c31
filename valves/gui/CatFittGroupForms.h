#pragma once
// The windows of the fitting module's items that are made of other items or name them: the
// fitting series (its members and the chosen member's data, the block and picture symbols), the
// connection element (the connector at each diameter end) and the approach set (type, status
// boxes and the embedded tables of a water receiver's set: common components, rows by approach
// and diameters, the components of the chosen row). Bound to the fitting module's records; the
// tab shown is kept under each window's name; the documentation tab is hidden.
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

class QLabel;
class TCatFittItemRecords;
class TCatPictureWnd;
class TDM_CatFitt;
class TQXDBLookUpComboBox;
class TQXDBTextLabel;
class TTab;

// What the three windows share: records, bound controls, hidden documentation tab, layout.
class TF_CustomCatFittGroupItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    TF_CustomCatFittGroupItem(QObject *owner, qint32 mode, TDM_CatFitt *module, const char *name,
                              const QString &caption, const QStringList &tabs, int docTab);
    ~TF_CustomCatFittGroupItem() override;

    void FormCreate() override;
    void ArrangeControls() override;
    void QXTabSetChange(int index) override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    int DocTab() const { return FDocTab; }

protected:
    TQXDBCheckBox *NewBox(QWidget *parent, const char *objectName, const char *field);
    TQXDBEdit *NewEdit(QWidget *parent, const char *objectName, const char *field);
    TQXDBCaptionLabel *NewCaption(QWidget *parent, const char *field);
    TQXDBLookUpComboBox *NewCombo(QWidget *parent, const char *objectName, const char *field);
    // Colours the removed and on-order boxes while checked.
    void PaintStatusBoxes();
    virtual void UpdateBoundControls();
    // The page arrangement below the header; the base fills the notebook.
    virtual void ArrangePages() {}
    QPointer<TDM_CatFitt> FModule;
    TCatFittItemRecords *FRecords = nullptr;
    QList<QWidget *> FBound;
    QList<QPair<TQXDBCheckBox *, qint32>> FStatusBoxes;

private:
    int FDocTab;
};

class TF_CatFittSeriesItem : public TF_CustomCatFittGroupItem {
    Q_OBJECT
public:
    enum : int { KGeneralTab, KDrawingsTab, KDocTab };
    TF_CatFittSeriesItem(QObject *owner, qint32 mode, TDM_CatFitt *module);
    ~TF_CatFittSeriesItem() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    // The block edits were left: their texts go to the fields, then the item is shown again.
    void ED_BlockForDiagramSymbolExit();

    TQXDBCheckBox *CB_Removed = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr;
    TQXDBCheckBox *CB_NeedOrder = nullptr;
    QWidget *P_SeriesItems = nullptr;
    TTab *T_SerieItems = nullptr;
    TQXDBEdit *ED_Symbol0 = nullptr;
    TQXDBEdit *ED_Producer0 = nullptr;
    TQXDBMemo *MB_Description0 = nullptr;
    TQXDBLookUpComboBox *CB_Typ0 = nullptr;
    TQXDBCheckBox *CB_SeriesVisible = nullptr;
    TQXDBCheckBox *CB_SeriesRemoved = nullptr;
    TQXDBCheckBox *CB_SeriesNeedOrder = nullptr;
    TCatPictureWnd *Pic_CatItem = nullptr;
    TQXDBEdit *ED_BlockForDiagramSymbol = nullptr;
    TQXDBEdit *ED_BlockForPlanSymbol = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    TCatPictureWnd *DWnd_Diagram = nullptr;
    TCatPictureWnd *DWnd_Plan = nullptr;
    TCatPictureWnd *DWnd_Picture = nullptr;

protected:
    void UpdateBoundControls() override;

private:
    void ShowMember();
};

class TF_CatConnItem : public TF_CustomCatFittGroupItem {
    Q_OBJECT
public:
    enum : int { KGeneralTab, KDocTab };
    TF_CatConnItem(QObject *owner, qint32 mode, TDM_CatFitt *module);
    ~TF_CatConnItem() override;
    // The element's picture, else the picture "RÓŻNE DN1/DN3/DN2"; the connectors' pictures.
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;

    std::array<TQXDBEdit *, 3> ED_ConnSymbols = {};
    std::array<TCatPictureWnd *, 3> Pic_ConnItems = {};
    TCatPictureWnd *PicWnd = nullptr;

protected:
    void ArrangePages() override;
};

// Embedded in the set window for the approach sets of water receivers.
class TF_CatWaterSupplyRecSetItem : public QWidget {
    Q_OBJECT
public:
    TF_CatWaterSupplyRecSetItem(QWidget *parent, TCatFittItemRecords *records);
    // The rows, components and pictures of the set shown.
    void ItemChanged();
    // The chosen row of the set: its components are listed.
    void SetRowEntered(int row);

    QLabel *L_CommonSetItems = nullptr;
    TTab *T_CommonSetItems = nullptr;
    TCatPictureWnd *Pic_CommonSetItems = nullptr;
    QLabel *L_Set = nullptr;
    TTab *T_Set = nullptr;
    TCatPictureWnd *Pic_Set = nullptr;
    QLabel *L_SetItems = nullptr;
    TQXDBTextLabel *L_ActiveSetTypeAndDn = nullptr;
    TTab *T_SetItems = nullptr;
    TCatPictureWnd *Pic_SetItems = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Arrange();
    void ShowPictures();
    TCatFittItemRecords *FRecords;
};

class TF_CatSetItem : public TF_CustomCatFittGroupItem {
    Q_OBJECT
public:
    enum : int { KGeneralTab, KDrawingsTab, KDocTab };
    TF_CatSetItem(QObject *owner, qint32 mode, TDM_CatFitt *module);
    ~TF_CatSetItem() override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    void ED_PictureSymbolExit();
    TF_CatWaterSupplyRecSetItem *SubWindow() const { return FSub.data(); }

    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBCheckBox *CB_psNeedOrder = nullptr;
    TQXDBCheckBox *CB_psRemoved = nullptr;
    TQXDBCheckBox *CB_psVisible = nullptr;
    QWidget *P_Globaldata = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    QWidget *P_Picture = nullptr;
    TCatPictureWnd *DWnd_Picture = nullptr;

private:
    QPointer<TF_CatWaterSupplyRecSetItem> FSub;
};

// Makes the connection and set catalogues of the module show their items in these windows.
void InstallFittGroupForms(TDM_CatFitt &module);
// The window of a series of fittings, kept when the open one is such a window.
QObject *FittSeriesForm(TDM_CatFitt &module, QObject *sender, qint32 mode);
