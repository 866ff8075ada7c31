#pragma once
// The underfloor design settings of the project (DM_DatUFRadiatorsCommon): the design supply
// temperature and cooling of the underfloor coils, the limits of the coil design (cooling range,
// pressure drop, velocity, spacing range and step, DN range), the defaults every room and coil
// falls back to (construction, covering of the whole area, peripheral zone and its width,
// connection length, state), the default manifold and cabinet and the demand above which a room
// gets a coil by default.
//
// Three records: R_CalcData, R_DefData and R_DrawData (no fields). Pass 1 of the project file holds
// their field values, then the project parts of the construction and of the plates catalogue
// modules (underfloor/coils/UFSettingsCatalogueSeam; written empty while those modules are not
// made).
// The values other parts read are mirrored by the change handlers (the accessors below); every
// change also runs the settings page check of the root module.
#include "project/document/CustomDatItem.h"
#include "project/DatSettingsPart.h"
#include "underfloor/coils/ManifoldSelectListSeam.h"

class TCatItem;
class TCatLookUp;
class TCustomQXField;
class TDataBooleanField;
class TDataFloatField;
class TDataIntegerField;
class TDataLookUpField;
class TDataStringField;
class TEventStringField;
class TLookUp;
class TQXDBRecord;

class TDM_DatUFRadiatorsCommon : public TDM_CustomDatSettingsItem {
    Q_OBJECT
public:
    static constexpr qint32 KCheckPage = 124;
    static constexpr qint32 KCheckPrefix = 460559;

    explicit TDM_DatUFRadiatorsCommon(QObject *owner = nullptr);
    ~TDM_DatUFRadiatorsCommon() override;

    // The records back to their defaults, the spacings mirrored again, then the construction and
    // plates modules cleared.
    void ClearData(quint8 flag) override;
    // The records' formulas, then every construction of the installed construction module.
    void RecalculateFormulas() override;
    // The field checks on page 124, then the default system's layer fields; non-zero when all
    // passed.
    qint32 CheckData() override;
    // A change of a setting runs the settings check of the root module.
    void RecheckPage() override;

    // ---- what rooms and coils read
    // Design supply temperature (°C) and cooling (K) of the coils.
    double DefSupplyTemperature() const { return FZRGDefTs; }
    double DefCooling() const { return FZRGDefdT; }
    // The supply temperature and cooling of PF_DefTs and PF_DefdT.
    double SettingsSupplyTemperature() const { return FDefTs; }
    double SettingsCooling() const { return FDefdT; }
    // 10 K from 45 °C, 7 K from 40 °C, else 5 K (also for an undefined supply).
    static double DefaultCoolingOf(double supply);
    double DefTmin() const { return FDefTmin; }
    double DefTmax() const { return FDefTmax; }
    double DefTstep() const { return FDefTstep; }
    qint32 DefDnMin() const;
    qint32 DefDnMax() const;
    double dTmin() const;
    double dTmax() const;
    double dPmax() const;
    double Wmax() const;
    double MinQForAutoUFRadSelection() const;
    qint32 DefACoverAll() const;
    qint32 DefEnablePeripheralArea() const;
    double DefLconnPipe() const;
    double DefPeripheralAreaW() const;
    // The construction symbol, the construction found for it and its type (undefined without one).
    QString DefDisplaySymbol() const { return FDefDisplaySymbol; }
    TCatItem *DefConstruction() const;
    qint32 DefConstructionTyp() const { return FDefConstructionTyp; }
    // The stored state when set; else 1 in the regulation variant of the project, else 0.
    qint32 GetDefState() const;
    // The valve catalogue item of the default manifold, the system element of the default cabinet
    // (when it is a manifold cabinet); none when not found.
    TCatItem *GetDefManifold() const;
    TCatItem *GetDefManifoldCabinet() const;
    // The producer of the project's default underfloor system, whose manifolds and cabinets the
    // pick lists offer; empty without a system.
    QString DefSystemProducer() const;
    // Drops down the pick list of the manifold or the cabinet field; a new module starts with
    // SettingsSelectList().
    TManifoldSelectList ShowSelectList;

    TLookUp *LUp_ItemState = nullptr;
    TLookUp *LUp_Tsr = nullptr;
    TLookUp *LUp_dTr = nullptr;
    TLookUp *LUp_ACoverAll = nullptr;
    TLookUp *LUp_EnablePeripheralArea = nullptr;
    // Catalogue look-ups of manifolds, cabinets and automation elements; empty until the
    // catalogues are bound.
    TCatLookUp *CatLUp_Manifold = nullptr;
    TCatLookUp *CatLUp_ManifoldFlat2 = nullptr;
    TCatLookUp *CatLUp_ManifoldBox = nullptr;
    TCatLookUp *CatLUp_ListwaPolaczeniowa = nullptr;
    TCatLookUp *CatLUp_Programator = nullptr;
    TCatLookUp *CatLUp_Silownik = nullptr;
    TCatLookUp *CatLUp_TermostatPokojowy = nullptr;

    TDataBooleanField *PF_ApproximateSelection = nullptr;
    TDataFloatField *PF_DefTs = nullptr;
    TDataFloatField *PF_DefdT = nullptr;
    TEventStringField *PF_Tsr_Trr = nullptr;
    TDataFloatField *PF_ZRGDefTs = nullptr;
    TDataFloatField *PF_ZRGDefdT = nullptr;
    TEventStringField *PF_ZRG_Tsr_Trr = nullptr;
    TDataIntegerField *PF_TVIncF = nullptr;
    TDataFloatField *PF_TVIncFProc = nullptr;
    TDataFloatField *PF_dTmin = nullptr;
    TDataFloatField *PF_dTmax = nullptr;
    TDataFloatField *PF_dPmax = nullptr;
    TDataFloatField *PF_Wmax = nullptr;
    TDataFloatField *PF_MinQForAutoUFRadSelection = nullptr;

    TDataStringField *PF_DefDisplaySymbol = nullptr;
    TDataLookUpField *PF_DefACoverAll = nullptr;
    TDataLookUpField *PF_DefEnablePeripheralArea = nullptr;
    TDataLookUpField *PF_DefState = nullptr;
    TDataFloatField *PF_DefLconnPipe = nullptr;
    TDataFloatField *PF_DefTmin = nullptr;
    TDataFloatField *PF_DefTmax = nullptr;
    TDataFloatField *PF_DefTstep = nullptr;
    TDataIntegerField *PF_DefDnMin = nullptr;
    TDataIntegerField *PF_DefDnMax = nullptr;
    TDataFloatField *PF_DefPeripheralAreaW = nullptr;
    TDataStringField *PF_DefManifofdDisplaySymbol = nullptr;
    TDataStringField *PF_DefManifofdBoxDisplaySymbol = nullptr;

protected:
    // The project parts of the construction and plates catalogue modules follow the records.
    void LoadOwnPart(TObjectStream &stream) override;
    void StoreOwnPart(TObjectStream &stream) override;

private:
    void CreateCalcData();
    void CreateDefData();
    void MirrorAll();
    // After the field's own check: an item of another producer than the default system's fails
    // with 460617 (fatal).
    void CheckAgainstSystem(TCustomQXField *field, bool cabinet, bool showErrMsg, bool strict, const QString &text,
                            quint8 &result);

    double FDefTs, FDefdT, FZRGDefTs, FZRGDefdT, FDefTmin, FDefTmax, FDefTstep;
    QString FDefDisplaySymbol;
    qint32 FDefConstructionTyp, FDefState;
};

// The module made last; none when there is none.
TDM_DatUFRadiatorsCommon *DM_DatUFRadiatorsCommon();
