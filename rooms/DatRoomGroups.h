#pragma once
// The room groups module. Not built yet: it keeps the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatRoomGroups : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatRoomGroups(QObject *owner = nullptr);
    ~TDM_DatRoomGroups() override;
};
