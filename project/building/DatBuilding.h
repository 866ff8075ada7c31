#pragma once
// The building module: the building item with its records, the defaults its parts inherit (heat
// protection, glazing, window conditions), its location and its results. The building takes the
// rooms catalogue (SetRoomsCat) from the rooms module.
#include "project/building/CustomDatBuilding.h"

#include <memory>

class TCustomCat;
class TDatBuilding;
class TDataLookUpField;
class TPropertyFloatField;
class TPropertyLookUpField;

class TDM_DatBuilding : public TDM_CustomDatBuilding {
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
    TPropertyFloatField *PF_R_A = nullptr;
    TPropertyFloatField *PF_R_V = nullptr;
    TPropertyFloatField *PF_R_QHLc = nullptr;
    TPropertyFloatField *PF_R_QconvProc = nullptr;
    TPropertyFloatField *PF_R_Qpconv = nullptr;
    TPropertyFloatField *PF_R_Qrconv = nullptr;
    TPropertyFloatField *PF_R_Qdefconv = nullptr;
    TPropertyFloatField *PF_R_QFloorProc = nullptr;
    TPropertyFloatField *PF_R_Qpfloor = nullptr;
    TPropertyFloatField *PF_R_Qrfloor = nullptr;
    TPropertyFloatField *PF_R_Qdeffloor = nullptr;
    TPropertyFloatField *PF_R_QrHEAddQ = nullptr;
    TPropertyFloatField *PF_R_QHEAddQProc = nullptr;
    TPropertyFloatField *PF_R_QrallHE = nullptr;
    TPropertyFloatField *PF_R_Qalldef = nullptr;
    TPropertyFloatField *PF_R_QA = nullptr;
    TPropertyFloatField *PF_R_QV = nullptr;

    TLookUp *LUp_BuildingLocation = nullptr;
    TLookUp *LUp_DefGlazing = nullptr;
    TLookUp *LUp_Glazing = nullptr;
    TLookUp *LUp_DefWindowConditions = nullptr;
    TLookUp *LUp_WindowConditions = nullptr;
    TLookUp *LUp_HeatProtection = nullptr;

private:
    std::unique_ptr<TDatBuilding> FBuilding;
};
