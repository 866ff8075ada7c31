#pragma once
// The building module: the building item with its records, the defaults its parts inherit (heat
// protection, glazing, window conditions), its location and its results. The building takes the
// rooms catalogue (SetRoomsCat) from the rooms module.
#include "project/building/CustomDatBuilding.h"

#include "project/parts/PartFields.h"

#include <memory>

class TCustomCat;
class TDatBuilding;
class TDataLookUpField;
class TPropertyFloatField;
class TPropertyLookUpField;

class TDM_DatBuilding : public TDM_CustomDatBuilding, public THeatLoadResultFields {
    Q_OBJECT
public:
    explicit TDM_DatBuilding(QObject *owner = nullptr);
    ~TDM_DatBuilding() override;

    TDatBuilding *Building() const { return FBuilding.get(); }
    // The rooms catalogue whose items form the building tree (not owned).
    void SetRoomsCat(TCustomCat *cat);

    TQXDBRecord *R_Res = nullptr;
    TDataLookUpField *PF_BuildingLocation = nullptr;
    TPropertyLookUpField *PF_DefHeatProtection = nullptr;
    TPropertyLookUpField *PF_DefGlazing = nullptr;
    TPropertyLookUpField *PF_DefWindowConditions = nullptr;

    TLookUp *LUp_BuildingLocation = nullptr;
    TLookUp *LUp_DefGlazing = nullptr;
    TLookUp *LUp_Glazing = nullptr;
    TLookUp *LUp_DefWindowConditions = nullptr;
    TLookUp *LUp_WindowConditions = nullptr;
    TLookUp *LUp_HeatProtection = nullptr;

private:
    std::unique_ptr<TDatBuilding> FBuilding;
};
