#pragma once
// The insulation item window: symbol, producer (with its information button), description,
// picture, the item's strength, usage and layer properties and the read-only table of its size
// rows, bound to the insulation module's records. Only the data page is shown; the tab set has no
// height; the last tab index is kept in the settings ("TabIndex" under the window name). The withdrawn and on-order boxes take the catalogue's colours while checked.
#include <QWidget>

#include <QPointer>

class TDM_CatInsulations;
class TCatInsulItem;
class TQXDBEdit;
class TQXDBMemo;
class TQXDBCheckBox;
class TTab;
class QGroupBox;
class QPushButton;
class QLabel;
class QStackedWidget;
class QTabBar;
class QFrame;

class TF_CatInsulationItem : public QWidget {
    Q_OBJECT
public:
    explicit TF_CatInsulationItem(TDM_CatInsulations *module, QWidget *parent = nullptr);
    ~TF_CatInsulationItem() override;

    // Links the module's records to the item and refreshes every control.
    void ShowItem(TCatInsulItem *item);

    TQXDBEdit *E_Symbol = nullptr;
    TQXDBEdit *E_Producer = nullptr;
    QPushButton *B_ProducerInfo = nullptr;
    TQXDBMemo *M_Description = nullptr;
    QLabel *I_Picture = nullptr;
    QStackedWidget *Notebook = nullptr;
    QTabBar *TabSet = nullptr;
    QGroupBox *G_Strength = nullptr;
    QGroupBox *G_Usage = nullptr;
    QGroupBox *G_Layers = nullptr;
    TQXDBCheckBox *CB_Removed = nullptr;
    TQXDBCheckBox *CB_NeedOrder = nullptr;
    QFrame *P_InsulInfo = nullptr;
    TTab *T_InsulInfoItem = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateControls();
    void UpdateCheckColours();

    QPointer<TDM_CatInsulations> FModule;
    QList<QWidget *> FBound;
};
