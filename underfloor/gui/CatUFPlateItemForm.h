#pragma once
// The plate item window of the heat-distribution plates catalogue: symbol, producer, description,
// thickness (m, with its value in mm beside it) and conductivity of the plate linked to the
// module's R_CatItem, and the page "Wielkości" with the editable table of the plate's sizes.
#include <QWidget>

#include <QList>
#include <QPointer>

class QLabel;
class QTabWidget;
class TCatUFPlateItem;
class TDM_CatUFPlates;
class TQXDBEdit;
class TQXDBMemo;
class TTab;

class TF_CatUFPlateItem : public QWidget {
    Q_OBJECT
public:
    explicit TF_CatUFPlateItem(TDM_CatUFPlates *module, QWidget *parent = nullptr);
    ~TF_CatUFPlateItem() override;

    // Links the module's records to the plate (none: empty window) and refreshes every control.
    void ShowItem(TCatUFPlateItem *plate);

    TQXDBEdit *E_Symbol = nullptr;
    TQXDBEdit *E_Producer = nullptr;
    TQXDBMemo *M_Description = nullptr;
    TQXDBEdit *E_sWL = nullptr;
    TQXDBEdit *E_sWLmm = nullptr;
    TQXDBEdit *E_LambdaWL = nullptr;
    QTabWidget *PC_Main = nullptr;
    QWidget *TS_Sizes = nullptr;
    TTab *T_ItemSizes = nullptr;

private:
    void UpdateControls();

    QPointer<TDM_CatUFPlates> FModule;
    QList<QWidget *> FBound;
};
