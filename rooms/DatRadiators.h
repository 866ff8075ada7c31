#pragma once
// The radiators part of the project: default radiators per radiator kind, the drawn radiators,
// and the table of the radiators of the room being edited.
#include "project/CustomDatItemWithLabelStyles.h"

class TRoomEntriesTable;
class TSubLookUp;

// The radiator module class: kinds from SLUp_DefItemsTyp.
class TDM_CustomDatRadiators : public TDM_CustomDatForGraphItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatRadiators(QObject *owner = nullptr);
    ~TDM_CustomDatRadiators() override;

    TCustomLookUp *GetKindLookUp() const override;
    void ClearDrawnItems() override;

    // The radiator kinds offered for default items.
    TCustomLookUp *SLUp_DefItemsTyp = nullptr;
    TRoomEntriesTable *TD_RadInRoom = nullptr;
};

class TDM_DatRadiators : public TDM_CustomDatRadiators {
    Q_OBJECT
public:
    explicit TDM_DatRadiators(QObject *owner = nullptr);
    ~TDM_DatRadiators() override;
    // The room, with its radiators and coils, is the unit of calculation.
    void CalcCurrentItem() override;
};
