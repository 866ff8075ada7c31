#pragma once
// Which window the heat-source catalogue opens for an item, and the choice of a new item's kind.
// A series gets TF_CatHeatSourceCOSeriesItem, any other item TF_CatHeatSourceCOItem; the window the
// catalogue already shows is reused while it is of that kind (the catalogue keeps it as its item
// form). The new-item window "Nowe źródło ciepła" offers a heat source or a series; a double click
// confirms, and the last choice is kept in the settings ("Index").
#include <QDialog>

class QListWidget;
class QWidget;
class TCatItem;
class TDM_CatHeatSourcesCO;

// Links the item to the module's record and answers its window (made or reused, not shown).
QWidget *HeatSourceItemWindow(TDM_CatHeatSourcesCO &module, TCatItem *item);

class TF_NewHeatSourceCOCatItem : public QDialog {
    Q_OBJECT
public:
    explicit TF_NewHeatSourceCOCatItem(QWidget *parent = nullptr);
    // 0 a heat source, 1 a series.
    int Choice() const;
    // Keeps the choice in the settings and closes with acceptance.
    void Confirm();

    QListWidget *LB_Kind = nullptr;
};

// Runs the new-item window; the item of the chosen kind, told its catalogue, or none when cancelled.
TCatItem *NewHeatSourceItem(TDM_CatHeatSourcesCO &module, QWidget *parent);
