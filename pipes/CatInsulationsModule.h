#pragma once
// The insulation catalogue module: the catalogue of pipe insulations (opened by the user; the
// program opens no file of its own), its records for the insulation window, the look-ups of
// insulation kinds and of offered thicknesses, and the questions the pipe types and runs ask:
// find an insulation, check a thickness for a pipe, list the thicknesses offered.
#include "catalogue/modules/CatDataModule.h"
#include "records/lookups/LookUp.h"

class TCatInsulItem;
class TInsulDnItem;
class TSubLookUp;
class TCustomQXField;
class TCustomBooleanField;
class TCalculatedField;
class TDBTabData;

class TDM_CatInsulations : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatInsulations(QObject *owner = nullptr);
    ~TDM_CatInsulations() override;

    TFileVerInfo &GetFileVerInfo() const override;

    TLookUp *LUp_Types = nullptr;
    TSubLookUp *SLUp_All = nullptr;
    TCatLookUp *LUp_All = nullptr;
    // The offered thicknesses, filled by ShowThicknessList.
    TLookUp *LUp_Gins = nullptr;
    TQXDBRecord *R_DnItem = nullptr;
    // The size rows of the item linked to R_CatItem.
    TDBTabData *TD_DnItems = nullptr;
    TCustomBooleanField *PF_NoSelNeedOrder = nullptr;
    TCustomBooleanField *PF_NoSelRemoved = nullptr;
    TCustomBooleanField *PF_NoSelNotRecommend = nullptr;
    TCalculatedField *PF_DnDoutmm = nullptr;
    TCalculatedField *PF_G = nullptr;
    TCalculatedField *PF_Lam5[3] = {};
    TCalculatedField *PF_Lam55[3] = {};

    // ---- finds (case ignored; Cat first, then IndCat)
    bool FindInsulation(const QString &displaySymbol, TCatItem *&item) const;
    bool InsulationExists(const QString &displaySymbol) const;
    bool FindInsulationBySymbol(const QString &symbol, TCatItem *&item) const;

    // ---- checks and lists
    // Blank symbol: check result 198783; unknown: 198784; thickness (m) not offered for the pipe's
    // outer diameter (m): 198785 with the thickness in mm. Shown when asked.
    bool CheckThickness(const QString &displaySymbol, bool show, double pipeDout, double thickness) const;
    // Fills LUp_Gins with the offered thicknesses ("13 [mm]", identifier "13"), after an automatic
    // row when asked; a blank or unknown symbol gives its error box and an empty list (false).
    bool FillThicknessList(bool withAutomatic, double pipeDout, const QString &displaySymbol);
    // The same, then LUp_Gins drops down under the control.
    void ShowThicknessList(QObject *control, bool withAutomatic, int x, int y, double pipeDout,
                           const QString &displaySymbol);

    // ---- the current items of the records
    TCatInsulItem *CurrentInsulation() const;
    // Links R_CatItem to the item and R_DnItem to its first row (or none); shows the columns of its kind.
    void LinkInsulation(TCatInsulItem *item);
    // Round insulation shows the diameters and the price per metre, a mat the price per square metre.
    void ShowColumnsOfKind(qint32 kind);

    // Layer k of the current item: lambda at 5 and 55 °C (undefined without A0).
    static double Lambda5(const TCatInsulItem &item, int layer);
    static double Lambda55(const TCatInsulItem &item, int layer);
    // The row's outer diameter in mm and total thickness in mm (undefined below 1e-8 m).
    static double RowDoutmm(const TInsulDnItem &row);
    static double RowGmm(const TInsulDnItem &row);
};

// The module made last; none when there is none.
TDM_CatInsulations *DM_CatInsulations();
