#pragma once
// The catalogue of homogeneous materials ("Materialy_Lambda.mla", signatures "MERCDMLA1.61",
// "MERCDMLA1.60"; clipboard code 10001), with its picture catalogue ("Materialy_Obrazki.sbl") and
// the air-layer catalogue component CatWP, which stays empty: the three air layers are added to
// Cat whenever it is loaded (they are predefined and never taken from the file).
#include "underfloor/materials/DMCustomCatBCMat.h"

class TCatBCMatItem0;
class TCat;
class TEventFloatField;
class TIndCat;
class TLinesItem;

class TDM_CatBCMatLam : public TDM_CustomCatBCMat {
    Q_OBJECT
public:
    explicit TDM_CatBCMatLam(QObject *owner = nullptr);
    ~TDM_CatBCMatLam() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10001; }
    // Any building material (the air layers live here too).
    bool IsOwnMaterial(const TCatItem *item) const override;
    TCatItem *CatGetNewItem() const override;
    // Frees the items of Cat and of the picture catalogue.
    void ClearData(bool emptySelections) override;

    // Loads Cat when it needs loading and adds the three air layers (stored ones are dropped
    // first); then, with the picture flag, the picture catalogue. The second flag is not read.
    void LoadCatalogue(bool sorted, bool unused, bool pictures);
    void LoadCatalogue(bool sorted) override { LoadCatalogue(sorted, true, false); }
    void LoadPictureCatalogue();

    // The picture block of a symbol (none when there is none).
    TLinesItem *FindPicture(const QString &symbol) const;

    // The value fields of the item record R_CatItem: conductivities (the humid one checked against
    // the medium-humid one), permeabilities and the vapour resistance factors over them.
    TPropertyFloatField *PF_LamSW = nullptr;
    TPropertyFloatField *PF_LamW = nullptr;
    TPropertyFloatField *PF_DeltaSW = nullptr;
    TPropertyFloatField *PF_DeltaW = nullptr;
    TEventFloatField *PF_MiSW = nullptr;
    TEventFloatField *PF_MiW = nullptr;
    TPropertyFloatField *PF_D = nullptr;

    TCat *CatWP = nullptr;
    TCat *CatPictures = nullptr;
    TIndCat *IndCatPictures = nullptr;

protected:
    TPropertyFloatField *MainValueMedium() const override { return PF_LamSW; }
    TPropertyFloatField *MainValueHumid() const override { return PF_LamW; }
};

// The file signatures.
TFileVerInfo &CatBCMatLamVerInfo();
// The module made last (none when there is none).
TDM_CatBCMatLam *DM_CatBCMatLam();

// The check of the humid conductivity against the medium-humid one: fails (result code 11,
// message 460678 with both values) when both are given and λSW exceeds λW by more than 0.00001;
// an undefined humid value stands for the medium-humid one. Shown at once with report.
bool CheckHomogeneousLambdas(double lamSW, double lamW, bool report);
// The vapour resistance factor μ of a permeability δ (undefined for an undefined δ; 9,999,999 at
// or below 720 / 9,999,999) and the δ that a factor sets (undefined for an undefined μ;
// 720 / 9,999,999 for μ ≤ 1e-12 or μ ≥ 9,999,999).
double VapourFactorOfDelta(double delta);
double DeltaOfVapourFactor(double mi);
