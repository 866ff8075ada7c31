#pragma once
// The item window of a heat-source series: the series data over the module's R_CatItem, the table
// of its members (read-only; choosing a row shows the member in R_SeriesCatItem), the visible,
// on-order and withdrawn marks in the catalogue's marking colours and the producer information
// button, enabled only when a producer is entered.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QPushButton;
class QTableWidget;
class TDM_CatHeatSourcesCO;
class TQXDBCheckBox;
class TQXDBEdit;

class TF_CatHeatSourceCOSeriesItem : public TdxBar_Form {
    Q_OBJECT
public:
    explicit TF_CatHeatSourceCOSeriesItem(TDM_CatHeatSourcesCO *module, QObject *owner = nullptr);
    ~TF_CatHeatSourceCOSeriesItem() override;

    // Follows the series now linked to R_CatItem: values, member table, marks, producer button.
    void ItemChanged();
    // Opens the producer's information (nothing without a producer).
    void ShowProducerInfo();

    QTableWidget *TD_Series = nullptr;
    QPushButton *B_ProducerInfo = nullptr;
    TQXDBCheckBox *CB_Visible = nullptr, *CB_NeedOrder = nullptr, *CB_Removed = nullptr;
    QList<TQXDBEdit *> Edits;

private:
    QPointer<TDM_CatHeatSourcesCO> FModule;
};
