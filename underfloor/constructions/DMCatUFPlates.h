#pragma once
// The catalogue of heat-distribution plates ("Plytki UF.ufp", clipboard code 10079): the plate
// fields of R_CatItem (thickness in m with its read-only value in mm, conductivity) and the table
// TD_ItemSizes of the sizes of the plate linked to R_CatItem (row record R_ItemSize). Its project
// part, written inside the underfloor settings after that of the construction catalogue: the
// calculation parameters, the selections and the plates the project keeps (CatProjectItems).
#include "catalogue/modules/CatWithDocModules.h"

class TCatUFPlateItem;
class TCatItem;
class TDBTabData;
class TLookUp;
class TPropertyFloatField;

class TDM_CatUFPlates : public TDM_CatCustomWithPic {
    Q_OBJECT
public:
    explicit TDM_CatUFPlates(QObject *owner = nullptr);
    ~TDM_CatUFPlates() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10079; }

    void LoadSelections(TObjectStream &stream) override;
    void StoreSelections(TObjectStream &stream) override;
    void ClearData(bool emptySelections) override;

    // A new item of the catalogue: a plate.
    TCatItem *CatGetNewItem() const;
    // The plate linked to R_CatItem; none when none is.
    TCatUFPlateItem *GetCurrentPlate() const;
    // Links R_CatItem to the plate and shows its sizes.
    void LinkPlate(TCatUFPlateItem *plate);
    // Also refreshes the views of the size record.
    void ShowNotUpdatedState() override;

    TLookUp *LUp_Types = nullptr;
    TPropertyFloatField *PF_sWL = nullptr;
    TPropertyFloatField *PF_sWLmm = nullptr;
    TPropertyFloatField *PF_LambdaWL = nullptr;
    TQXDBRecord *R_ItemSize = nullptr;
    TDBTabData *TD_ItemSizes = nullptr;
};

// The module made last; none when there is none.
TDM_CatUFPlates *DM_CatUFPlates();
