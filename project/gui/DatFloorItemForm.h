#pragma once
// The storey page of the rooms window: symbol, description, storey type, default room height and
// window-sill height of the storey.
#include "catalogue/gui/CatItemForm.h"

class QGridLayout;
class QLabel;
class TQXDBRecord;

class TF_DatFloorItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    TF_DatFloorItem(QObject *owner, qint32 mode, TCustomCat *cat, TQXDBRecord *record);
    ~TF_DatFloorItem() override;

    QWidget *P_Fields = nullptr;
    QLabel *S_Error = nullptr;
};
