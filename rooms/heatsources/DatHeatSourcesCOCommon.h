#pragma once
// The heat-source defaults of the project (DM_DatHeatSourcesCOCommon): supply temperature and
// cooling on the primary side and on the installation side, resistance and volume of the source,
// the available supply pressure, the largest resistance of the installation with its diagnostic
// switch, the heat carrier with its glycol concentration and the default state of heat sources.
//
// Every heat receiver without a supply temperature or cooling of its own falls back to
// DefSupplyTemperature and DefCooling. A supply of at most 19 °C makes the source a cooling source:
// its default cooling is 5 K and the return is warmer than the supply.
//
// Pass 1 of the project file holds the field values of R_CalcData, R_DefData and R_DrawData, then
// the heat-source catalogue's project part (rooms/heatsources/CatHeatSourcesModule).
#include "project/DatSettingsPart.h"

class TCustomQXField;
class TDataBooleanField;
class TDataFloatField;
class TDataLookUpField;
class TDataStringField;
class TEventStringField;
class TLookUp;
class TQXDBRecord;
class TSubLookUp;

class TDM_DatHeatSourcesCOCommon : public TDM_CustomDatSettingsItem {
    Q_OBJECT
public:
    static constexpr qint32 KCheckPage = 405;
    static constexpr qint32 KCheckPrefix = 459980;
    // Supplies up to this temperature (°C) are cooling.
    static constexpr double KCoolingLimit = 19;

    explicit TDM_DatHeatSourcesCOCommon(QObject *owner = nullptr);
    ~TDM_DatHeatSourcesCOCommon() override;

    void ClearData(quint8 flag) override;
    // The field checks on page 405; non-zero when all passed.
    qint32 CheckData() override;

    // ---- what receivers and heat sources read
    // Supply temperature of the installation (°C): the entered value, else 80.
    double DefSupplyTemperature() const;
    // Cooling in the receivers (K): the entered value, else 5 in cooling and 20 otherwise.
    double DefCooling() const;
    // Supply temperature (°C) and cooling (K) on the primary side.
    double DefPrimarySupplyTemperature() const;
    double DefPrimaryCooling() const;
    // True when a supply temperature is set and it is at most 19 °C.
    bool IsCoolingSource() const;
    // The kept default state when set; else 1 in the regulation variant of the project, else 0.
    qint32 GetDefHeatSourceState() const;

    TLookUp *LUp_ItemState = nullptr;
    TLookUp *LUp_dPdisp = nullptr;
    TSubLookUp *LUp_dPdispGeneral = nullptr;
    TLookUp *LUp_AgentTyp = nullptr;

    TDataFloatField *PF_DefTsPrim = nullptr;
    TDataFloatField *PF_DefdTPrim = nullptr;
    TDataFloatField *PF_DefTsSec = nullptr;
    TDataFloatField *PF_DefdTSec = nullptr;
    TEventStringField *PF_DefTsr_TrrSec = nullptr;
    TDataStringField *PF_DefKvDpDztSec = nullptr;
    TDataFloatField *PF_DefVSec = nullptr;
    TDataFloatField *PF_DefdPdispSec = nullptr;
    TDataFloatField *PF_DefMaxdPSec = nullptr;
    TDataBooleanField *PF_DefCheckMaxdPSec = nullptr;
    TDataLookUpField *PF_DefAgentTypSec = nullptr;
    TDataFloatField *PF_DefAgentConcentrSec = nullptr;
    TDataLookUpField *PF_DefState = nullptr;

protected:
    // The heat-source catalogue's project part follows the records.
    void LoadOwnPart(TObjectStream &stream) override;
    void StoreOwnPart(TObjectStream &stream) override;

private:
    double FDefdTSec;
    qint32 FDefState;
};

// The module made last; none when there is none.
TDM_DatHeatSourcesCOCommon *DM_DatHeatSourcesCOCommon();
