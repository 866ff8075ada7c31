#pragma once
// The valve settings of the project (DM_DatDZTCommon): the least pressure drops that the sizing
// must ensure on thermostatic, balancing and differential-pressure control valves, the authority
// required of thermostatic valves and of the valves of pump mixing modules, whether valves follow
// the DN of their pipe (up to a standard DN), and the default state of placed valves.
//
// ClearData (at creation, for a new project and before loading) clears both records, so every
// real and the DN limit give their defaults, then sets PF_SelectDZTDnAsPipe again. Module values
// behind event fields: the default state, the largest DN reduction (undefined after ClearData),
// DN optimisation and no kv reduction for thermostatic valves (both off).
//
// Pass 1 of the project file: the field values of R_CalcData, then of R_DefData (the event
// fields store the module values), then the project settings of the valve catalogue module and of
// the fittings module (empty ones when a module does not exist). A file written before the
// modules' settings were part of it ends after R_DefData; it is read as it is. The result pass
// holds the result values of R_CalcData.
#include "project/document/CustomDatItem.h"
#include "project/DatSettingsPart.h"

class TCustomQXField;
class TDataBooleanField;
class TDataFloatField;
class TDataIntegerField;
class TEventBooleanField;
class TEventIntegerField;
class TEventLookUpField;
class TLookUp;
class TQXDBRecord;

class TDM_DatDZTCommon : public TDM_CustomDatSettingsItem {
    Q_OBJECT
public:
    static constexpr qint32 KCheckPage = 400;
    static constexpr qint32 KCheckPrefix = 459851;
    static constexpr double KDefMinAuthorityTV = 0.3;

    explicit TDM_DatDZTCommon(QObject *owner = nullptr);
    ~TDM_DatDZTCommon() override;

    void ClearData(quint8 flag) override;
    // The field checks on page 400; non-zero when all passed.
    qint32 CheckData() override;

    // The entered least authority of thermostatic valves, else 0.3.
    double GetMinAuthorityTV() const;
    // The entered default state; else 1 (existing) when the project regulates an existing
    // installation, else 0 (planned).
    qint32 GetDefaultState() const;
    double GetMinDpOnBalancingValves() const;
    double GetMinDpOnDpControllers() const;
    bool GetSelectDnAsPipe() const;
    qint32 GetMaxDnReduction() const { return FMaxDnReduction; }
    bool GetDnOptimisation() const { return FDnOptimisation; }
    bool GetNoTVKvReduction() const { return FNoTVKvReduction; }

    TLookUp *LUp_ItemState = nullptr;

    TDataFloatField *PF_MindpOnTV = nullptr;
    TDataFloatField *PF_MindpOnBalancingV = nullptr;
    TDataFloatField *PF_MindpOndPContrV = nullptr;
    TDataBooleanField *PF_CalcTVAuthority = nullptr;
    TDataFloatField *PF_MinAuthorityTV = nullptr;
    TDataBooleanField *PF_CalcMixVAuthority = nullptr;
    TDataFloatField *PF_MinAuthorityMixV = nullptr;
    TDataBooleanField *PF_AddSourcedPToValveAuthority = nullptr;
    TDataBooleanField *PF_CheckdPGmin = nullptr;
    TDataBooleanField *PF_SelectDZTDnAsPipe = nullptr;
    TDataIntegerField *PF_SelectDZTDnAsPipeDnMaxIndex = nullptr;
    TEventIntegerField *PF_MaxDZTDnReduction = nullptr;
    TEventBooleanField *PF_DZTDnOptymalization = nullptr;
    TEventLookUpField *PF_DefState = nullptr;

    // Hands the values the valve items read to ValveCatalogueOptions().
    void PassOptions() const;

protected:
    // The options passed on, then the catalogue modules' settings when the file has them.
    void LoadOwnPart(TObjectStream &stream) override;
    void StoreOwnPart(TObjectStream &stream) override;

private:
    qint32 FDefState;
    qint32 FMaxDnReduction;
    bool FDnOptimisation = false;
    bool FNoTVKvReduction = false;
};

// The module made last; none when there is none.
TDM_DatDZTCommon *DM_DatDZTCommon();
