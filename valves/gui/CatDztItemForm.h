#pragma once
// The valve window "Informationen über die Armatur": symbol, producer and description above five
// pages (general data with the item's options and additional fittings, flow characteristic with
// the DN rows and the presets of the listed row, additional data of circulation and mixing valves,
// drawings, documentation; the documentation page is hidden in this edition, the additional data
// page shown only for the valves that have them). Every control is bound to the valve module's
// item records; the window holds no data. The tab shown is kept under the window's name.
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QScrollArea;
class TCatDztItemRecords;
class TCatPictureWnd;
class TDM_CatDzt;
class TQXDBLookUpComboBox;
class TQXDBTextLabel;
class TTab;

class TF_CatDztItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    enum : int { KGeneralTab, KFlowTab, KAdditionalTab, KDrawingsTab, KDocTab };

    TF_CatDztItem(QObject *owner, qint32 mode, TDM_CatDzt *module);
    ~TF_CatDztItem() override;

    void FormCreate() override;
    void ArrangeControls() override;
    void QXTabSetChange(int index) override;
    // The item-changed handler: presets panel and selector, drawings, documents.
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    std::array<TCustomQXField *, 3> GetBlockFields() override;
    // The presets selector chose a tab: 0 the presets of the listed DN row, 1 the kv presets.
    void QXTabSetExt1Change(int index);
    // The drawing edits were left: their texts go to the fields, then the item is shown again.
    void ED_BlockForDiagramSymbolExit();
    // The information box with the hint of the not-updated marker's field.
    void SBtn_NotUpdatedClick();

    TQXDBCaptionLabel *L_NotUpdated = nullptr;
    QToolButton *SBtn_NotUpdated = nullptr;
    // Page 0 (scrolled)
    QScrollArea *SB_General = nullptr;
    QLabel *L_Typ = nullptr;
    TQXDBLookUpComboBox *CB_Typ = nullptr;
    QLabel *L_TypExt = nullptr;
    TQXDBLookUpComboBox *CB_TypExt = nullptr;
    TQXDBEdit *ED_Material = nullptr;
    TQXDBEdit *ED_PrefConnSymbol = nullptr;
    TQXDBEdit *ED_SRSymbol = nullptr;
    // The connection types of ends 1 to 4.
    std::array<TQXDBLookUpComboBox *, 4> QXDBLookUpComboBoxes = {};
    TQXDBEdit *QXDBEdit4 = nullptr;
    TQXDBEdit *QXDBEdit5 = nullptr;
    TQXDBEdit *QXDBEdit6 = nullptr;
    QWidget *P_AddDztCatItems = nullptr;
    TTab *Tab1 = nullptr;
    TCatPictureWnd *Pic_AddCatDztItems = nullptr;
    TCatPictureWnd *Pic_CatItem = nullptr;
    QGroupBox *G_PropEndur = nullptr;
    QGroupBox *GB_UsageRange = nullptr;
    TQXCustomExtCheckBox *CB_WaterSupply = nullptr;
    TQXDBCheckBox *CB_NeedOrder = nullptr;
    TQXDBCheckBox *CB_Removed = nullptr;
    TQXDBCheckBox *CB_Recommended = nullptr;
    QGroupBox *GB_Localization = nullptr;
    TQXDBCheckBox *CB_CHSupply = nullptr;
    TQXDBCheckBox *CB_CHReturn = nullptr;
    TQXDBCheckBox *CB_CHSupplyOrReturn = nullptr;
    TQXDBCheckBox *QXDBCheckBox1 = nullptr;
    // The options and class flags of the item; the additional fittings.
    QGroupBox *GB_Options = nullptr;
    QList<TQXDBCheckBox *> OptionBoxes;
    QWidget *P_AddFittItems = nullptr;
    TTab *T_AddFittItems = nullptr;
    // Page 1
    QWidget *P_DnItems = nullptr;
    TTab *T_DnItems = nullptr;
    QWidget *P_Presets = nullptr;
    TQXDBCaptionLabel *L_ActivePresetsDn = nullptr;
    TQXDBTextLabel *L_ActivePresetsDnValue = nullptr;
    TQXTabSetExt *TS_Presets = nullptr;
    TTab *T_Presets = nullptr;
    // Page 2
    QWidget *P_TcyrItems = nullptr;
    TTab *T_TcyrItems = nullptr;
    // Page 3
    QLabel *L_BlockForDiagramSymbol = nullptr;
    TQXDBEdit *ED_BlockForDiagramSymbol = nullptr;
    QWidget *P_BlockForDiagram = nullptr;
    TCatPictureWnd *DWnd_Diagram = nullptr;
    QLabel *L_BlockForPlanSymbol = nullptr;
    TQXDBEdit *ED_BlockForPlanSymbol = nullptr;
    QWidget *P_BlockForPlan = nullptr;
    TCatPictureWnd *DWnd_Plan = nullptr;
    QLabel *L_PictureSymbol = nullptr;
    TQXDBEdit *ED_PictureSymbol = nullptr;
    QWidget *P_Picture = nullptr;
    TCatPictureWnd *DWnd_Picture = nullptr;

private:
    QWidget *NewGeneralPage();
    QWidget *NewFlowPage();
    QWidget *NewAdditionalPage();
    QWidget *NewDrawingsPage();
    TQXDBCheckBox *NewBox(QWidget *parent, const char *objectName, const char *field);
    TQXDBEdit *NewEdit(QWidget *parent, const char *objectName, const char *field);
    void CB_CHSupplyOrReturnClick();
    void CB_CHSupplyClick(TQXDBCheckBox *box);
    void UpdateBoundControls();
    void UpdateStatusColours();
    void ShowDrawings(TCatItem *item);
    // The picture of the built-in valve of a row of Tab1.
    void ShowAddDztCatItem(int row);
    void ShowPresetsPanel();
    QPointer<TDM_CatDzt> FModule;
    TCatDztItemRecords *FRecords = nullptr;
    QList<QWidget *> FBound;
};

// Makes the valve module's catalogue show its valves in this window and ask for new items in the
// new-valve dialog.
void InstallDztForms(TDM_CatDzt &module);
// The tag of the window that serves an item: 1 series, 2 two-part manifold, 3 any other valve.
qint32 DztFormTag(const TCatItem *item);
// The item window of the valve catalogue (Cat's and IndCat's handler): fittings go to the fitting
// module, plain material items get the material window; the open window stays when its tag is the
// item's, else the window of the item's class is made with the display mode and the tag.
void CatGetFormEx(TDM_CatDzt &module, QObject *sender, qint32 displayMode, QObject *&form, TCatItem *item);
