#pragma once
// The building part of the project: the building's place, its type by the program's own list of
// building types and the building classes of the 2008 and 2014 classifications. The 2008 class
// follows from the type unless the designer chose one, through the tagged sub-look-ups of
// LUpG_TypeToWTType.
#include "project/document/CustomDatItem.h"

#include <QList>

class TCustomLookUpGroup;
class TDataLookUpField;
class TDataStringField;
class TLookUp;
class TQXDBRecord;
class TSubLookUp;

class TDM_CustomDatBuilding : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatBuilding(QObject *owner = nullptr);
    ~TDM_CustomDatBuilding() override;

    // The 2008 class of a building type: the tag of the first mapping sub-look-up that holds it;
    // undefined when none does ("Keine" and the undefined type among them).
    qint32 WTTypeOfBuildingType(qint32 buildingType) const;

    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    void StoreResultPart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    void RecalculateFormulas() override;

    TQXDBRecord *R_Data = nullptr;
    TDataStringField *PF_City = nullptr;
    TDataStringField *PF_Address = nullptr;
    TDataLookUpField *PF_DefBuildingType = nullptr;
    TDataLookUpField *PF_DefBuildingWTType = nullptr;
    TDataLookUpField *PF_DefBuildingWT2014Type = nullptr;

    TLookUp *LUp_Type = nullptr;
    TSubLookUp *SLUp_BuildingType = nullptr;
    TLookUp *LUp_WTType = nullptr;
    TLookUp *LUp_WT2014Type = nullptr;
    // The 2008 mapping: each member's tag (its "Tag" property) is the class its types map to.
    TCustomLookUpGroup *LUpG_TypeToWTType = nullptr;
    TSubLookUp *SLUp_Residental = nullptr;
    TSubLookUp *SLUp_PublicUse = nullptr;
    TSubLookUp *SLUp_Factory = nullptr;
    TCustomLookUpGroup *LUpG_TypeToWT2014Type = nullptr;
    TCustomLookUpGroup *LUpG_TypeToSE2014Type = nullptr;
};

// The building module of the run (none before it is made or after it is gone).
TDM_CustomDatBuilding *DM_DatBuilding();
