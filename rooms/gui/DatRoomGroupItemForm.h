#pragma once
// The room-group page of the rooms window: symbol, description, the manifold and manifold-box
// symbols of radiators and of underfloor heating and the underfloor automation symbols of the
// room-groups module, with the error and help panels.
#include "catalogue/gui/CatItemForm.h"

class TDM_DatRoomGroups;
class TItemPagePanels;
class TQXDBRecord;

class TF_DatRoomGroupItem : public TCustomCatItemForm0 {
    Q_OBJECT
public:
    TF_DatRoomGroupItem(QObject *owner, qint32 mode, TCustomCat *cat, TDM_DatRoomGroups *groups);
    ~TF_DatRoomGroupItem() override;

    QWidget *P_Fields = nullptr;
    TItemPagePanels *Panels = nullptr;
};
