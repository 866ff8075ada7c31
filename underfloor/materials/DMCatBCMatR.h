#pragma once
// The catalogue of inhomogeneous layers ("Materialy_R.mr", signatures "MERCDMR1.61 " and
// "MERCDMR1.60 ", twelve characters each; clipboard code 10000).
#include "underfloor/materials/DMCustomCatBCMat.h"

class TCatBCMatItem0;

class TDM_CatBCMatR : public TDM_CustomCatBCMat {
    Q_OBJECT
public:
    explicit TDM_CatBCMatR(QObject *owner = nullptr);
    ~TDM_CatBCMatR() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10000; }
    bool IsOwnMaterial(const TCatItem *item) const override;
    TCatItem *CatGetNewItem() const override;
    // The picture flag is not used.
    void LoadCatalogue(bool sorted, bool unused, bool pictures);
    void LoadCatalogue(bool sorted) override { TDM_CustomDatCat::LoadCatalogue(sorted); }


    // The value fields of the item record R_CatItem (the humid resistance checked against the
    // medium-humid one).
    TPropertyFloatField *PF_RSW = nullptr;
    TPropertyFloatField *PF_RW = nullptr;
    TPropertyFloatField *PF_RpSW = nullptr;
    TPropertyFloatField *PF_RpW = nullptr;
    TPropertyFloatField *PF_D = nullptr;

protected:
    TPropertyFloatField *MainValueMedium() const override { return PF_RSW; }
    TPropertyFloatField *MainValueHumid() const override { return PF_RW; }
};

TFileVerInfo &CatBCMatRVerInfo();
TDM_CatBCMatR *DM_CatBCMatR();

// RW must not exceed RSW by more than 0.00001 (result code 11, message 460679).
bool CheckInhomogeneousResistances(double rSW, double rW, bool report);
