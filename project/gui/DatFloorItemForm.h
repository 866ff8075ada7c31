#pragma once
// The storey page of the rooms window: symbol, description, storey type, default room height and
// window-sill height of the storey (the storeys module's record), the buttons that open the
// storey's plan and the riser diagram, with the error and help panels.
#include "catalogue/gui/CatItemForm.h"

class QGridLayout;
class QLabel;
class QPushButton;
class TItemPagePanels;
class TQXDBRecord;

class TF_DatFloorItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    TF_DatFloorItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *record);
    ~TF_DatFloorItem() override;

    QWidget *P_Fields = nullptr;
    // The storey's plan and the riser diagram in their windows.
    QPushButton *BT_Plan = nullptr;
    QPushButton *BT_RiserDiagram = nullptr;
    TItemPagePanels *Panels = nullptr;
};
