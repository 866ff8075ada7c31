#pragma once
// The catalogue pipe window "Informationen über die Rohre": symbol, description and producer, the
// general data with the read-only table of the diameter rows, and the documentation; the other
// pages are hidden in this edition. Bound to the pipe module's item records; in view mode every
// field and the row table are read-only. Leaving the first tab compacts the pipe.
#include "catalogue/gui/CatItemEditors.h"

#include <QPointer>
#include <functional>

class QGroupBox;
class QPushButton;
class QLabel;
class TCatPipeItem;
class TDM_CatPipes;
class TPipeEmbeddedCat;
class TPipeItemRecords;
class TQXCustomExtCheckBox;
class TQXDBLookUpComboBox;
class TTab;

class TF_CatPipeItem : public TF_CustomCatItem {
    Q_OBJECT
public:
    static constexpr int KConnSystemTab = 4;
    static constexpr int KDocTab = 6;

    TF_CatPipeItem(QObject *owner, qint32 mode, TDM_CatPipes *module);
    ~TF_CatPipeItem() override;

    void FormCreate() override;
    void ArrangeControls() override;
    void QXTabSetChange(int index) override;
    void ItemSelChange(QObject *sender, TCatItem *item, bool flag) override;
    TCatPipeItem *CurrentPipe() const;

    TQXDBLookUpComboBox *CB_Typ = nullptr;
    TQXDBEdit *ED_Material = nullptr;
    TQXDBEdit *ED_Family = nullptr;
    TTab *T_DnInfo = nullptr;
    QLabel *Pic_CatItem = nullptr;
    QGroupBox *GB_Physical = nullptr;
    QGroupBox *GB_Strength = nullptr;
    QGroupBox *GB_Usage = nullptr;
    TQXCustomExtCheckBox *CB_ppWaterSupply = nullptr;
    TQXDBCheckBox *CB_ppRemoved = nullptr;
    TQXDBCheckBox *CB_ppNeedOreder = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr;
    QPushButton *Btn_Set2 = nullptr;
    QPushButton *Btn_Fitt2 = nullptr;
    QPushButton *Btn_Dzt = nullptr;
    QPushButton *Btn_Fitt = nullptr;
    QPushButton *Btn_Conn = nullptr;
    QPushButton *Btn_Set = nullptr;
    // The marker of data the producer does not update.
    TQXDBCaptionLabel *L_NotUpdated = nullptr;
    QToolButton *SBtn_NotUpdated = nullptr;
    // The temperatures of the heat-output columns (hidden with their fields).
    TQXDBEdit *PWDBEdit2 = nullptr;
    TQXDBEdit *PWDBEdit3 = nullptr;
    // Heat characteristics page (hidden in this edition); its buttons have no action.
    QPushButton *Btn_CalcC1C2M = nullptr;
    QPushButton *Btn_StoreRes = nullptr;
    QGroupBox *GB_Connections = nullptr;
    QPushButton *SB_ApplLangEdit = nullptr;
    void SBtn_NotUpdatedClick();

private:
    QWidget *NewGeneralPage();
    QWidget *NewFittingsPage();
    QWidget *NewHeatPage();
    // The joint symbols of the pipe (the fittings module's R_ConnSystem).
    QWidget *NewConnSystemPage();
    void ShowNotUpdatedMarker();
    void UpdateBoundControls();
    void UpdateStatusColours();
    // Runs an opening operation of the pipe unless its catalogue takes new items from a file.
    void OpenEmbedded(bool (TCatPipeItem::*open)());
    QPointer<TDM_CatPipes> FModule;
    TPipeItemRecords *FRecords = nullptr;
    QList<QWidget *> FBound;
public:
    // The edits of the joint symbols; none without the fittings module.
    QList<TQXDBEdit *> ConnSystemEdits;
};

// Makes the pipe module's catalogue show its pipes in this window.
void InstallPipeForms(TDM_CatPipes &module);
