#pragma once
// The pump window: symbol, description, producer, the pump kind and catalogue number; the page
// "Charakterystyki" with the table of the pump's characteristics (control modes) and the page
// "Biegi" with the current characteristic's speeds, the tab set over the curves of the current
// speed (TS_SpeedSplines) and their points; below both the test panel: the design flow and head
// ("Qinst", "Hinst"), the working point found ("PompQ", "PompH") and the buttons "Test pompy"
// (the speed selection for the current pump), "Rysuj" and "Test doboru" (no action).
#include "catalogue/gui/DataPanelCatItemForm.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TDM_CatPumps;
class TTab;
class TQXDBEdit;

class TF_CatPumpItem : public TF_CustomDataPanelCatItem {
    Q_OBJECT
public:
    static inline const QString KSpeedsTab = QStringLiteral("TI_SPEEDS");

    TF_CatPumpItem(QObject *owner, qint32 mode, TDM_CatPumps *module);
    ~TF_CatPumpItem() override;

    void ArrangeControls() override;
    void TabChanged() override;
    // Refreshes the bound controls, the characteristic and speed lists, the curve tabs and points.
    void UpdateControls() override;
    // "Test pompy": the selection for Qinst and Hinst; the working point goes to PompQ and PompH
    // and a message names the chosen speed, or says that the pump does not fit.
    void TestPumpClick();

    QStackedWidget *NB_Pages = nullptr;
    TTab *T_Characteristics = nullptr;
    QLabel *L_CurrentCharacteristic = nullptr;
    QComboBox *CB_Characteristic = nullptr;
    QLabel *L_CurrentSpeed = nullptr;
    TQXDBEdit *ED_CurrentSpeed = nullptr;
    TTab *T_Speeds = nullptr;
    QTabBar *TS_SpeedSplines = nullptr;
    QListWidget *LB_Points = nullptr;
    QLineEdit *E_Qinst = nullptr;
    QLineEdit *E_Hinst = nullptr;
    QLineEdit *E_QPomp = nullptr;
    QLineEdit *E_HPomp = nullptr;
    QPushButton *B_Draw = nullptr;
    QPushButton *B_TestPump = nullptr;
    QPushButton *B_TestSelection = nullptr;

private:
    void FillSplineTabs();
    void FillPoints();
    QPointer<TDM_CatPumps> FModule;
    bool FFilling = false;
};

// Makes the module's catalogue open this window.
void InstallPumpForms(TDM_CatPumps &module);
