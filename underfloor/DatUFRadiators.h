#pragma once
// The underfloor coils part of the project: default coils, the drawn coils and the table of the
// coils of the room being edited.
#include "project/CustomDatItemWithLabelStyles.h"

class TRoomEntriesTable;

// The coil module class.
class TDM_CustomDatUFRadiators : public TDM_CustomDatForGraphItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatUFRadiators(QObject *owner = nullptr);
    ~TDM_CustomDatUFRadiators() override;
    void ClearDrawnItems() override;

    TRoomEntriesTable *TD_RadInRoom = nullptr;
};

class TDM_DatUFRadiators : public TDM_CustomDatUFRadiators {
    Q_OBJECT
public:
    explicit TDM_DatUFRadiators(QObject *owner = nullptr);
    ~TDM_DatUFRadiators() override;
    // The room, with its radiators and coils, is the unit of calculation.
    void CalcCurrentItem() override;
};
