#pragma once
// The pump catalogue module (DM_CatPumps): the catalogue of circulation pumps opened from
// "Pompy.pum" in the data folder when asked, with its blocks and pictures, the look-ups of pump
// kinds, control modes and curve kinds, the item record and the records of the current
// characteristic and speed that the pump window edits.
#include "catalogue/modules/CatWithDocModules.h"

#include <functional>

class TCatPumpItem;
class TPumpCharacteristic;
class TPumpSpeedCharacteristic;
class TPumpCharacteristicCubicSpline;
class TLookUp;
class TSubLookUp;
class TCatLookUp;
class TDBTabData;
class TEventLookUpField;
class TEventStringField;

// The hint of the catalogue item's not-updated field, shown by the item windows' marker button.
QString NotUpdatedHint();

class TDM_CatPumps : public TDM_CatCustomWithBloAndPic {
    Q_OBJECT
public:
    explicit TDM_CatPumps(QObject *owner = nullptr);
    ~TDM_CatPumps() override;

    TFileVerInfo &GetFileVerInfo() const override;
    void ClearData(bool emptySelections) override;

    // Opens the index of "Pompy.pum" once (the catalogue is not read at start-up).
    void OpenCatalogues();
    TCatPumpItem *FindPump(const QString &displaySymbol) const;

    // ---- the item shown and its current characteristic, speed and curve
    // Links R_CatItem to the item and selects its first characteristic and speed.
    void ShowItem(TCatItem *item);
    TCatPumpItem *GetCurrentPump() const;
    int CurrentCharacteristicIndex() const { return FCharacteristic; }
    int CurrentSpeedIndex() const { return FSpeed; }
    int CurrentSplineIndex() const { return FSpline; }
    TPumpCharacteristic *GetCurrentCharacteristic() const;
    TPumpSpeedCharacteristic *GetCurrentSpeed() const;
    TPumpCharacteristicCubicSpline *GetCurrentSpline() const;
    // Selects a characteristic (its first speed), a speed (its main curve) or a curve.
    void SelectCharacteristic(int index);
    void SelectSpeed(int index);
    void SelectSpline(int index);

    // The pump windows, installed on every module made after them.
    static std::function<void(TDM_CatPumps &module)> &FormsInstaller();

    TLookUp *LUp_Types = nullptr;
    TSubLookUp *SLup_CirPumps = nullptr;
    TLookUp *LUp_CharTypes = nullptr;
    TLookUp *LUp_CubicSplineTypes = nullptr;
    TCatLookUp *CatLUp_Pumps = nullptr;
    TQXDBRecord *R_PumpCharacteristic = nullptr;
    TQXDBRecord *R_PumpSpeedCharacteristic = nullptr;
    TDBTabData *TD_PumpCharacteristic = nullptr;
    TDBTabData *TD_PumpSpeedCharacteristic = nullptr;
    TQXDBRecord *R_CurrentPump = nullptr;
    TEventLookUpField *PF_CurrentPumpCharacteristicTyp = nullptr;
    TEventStringField *PF_CurrentSpeedSymbol = nullptr;
    TEventLookUpField *PF_CurrentCubicSpline = nullptr;

private:
    void LinkCurrent();
    int FCharacteristic = -1;
    int FSpeed = -1;
    int FSpline = -1;
};

// The module made last; none when there is none.
TDM_CatPumps *DM_CatPumps();
