#pragma once
// The project defaults of room groups. Not built yet: it keeps the base's empty lists in every pass.
#include "project/CustomDatItem.h"

class TDM_DatRoomGroupsCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatRoomGroupsCommon(QObject *owner = nullptr);
    ~TDM_DatRoomGroupsCommon() override;
};
