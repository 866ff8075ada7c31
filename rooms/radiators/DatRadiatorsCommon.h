#pragma once
// The radiator design settings of the project (DM_DatRadiatorsCommon): the calculation settings of
// radiator heating (supply temperature and cooling, enlargement of radiators with thermostatic
// valves, cooling and pressure-drop limits, the smallest load for the automatic selection) and the
// defaults every radiator falls back to (model, size, installation factors, maximum dimensions,
// connection, thermostatic valve, state, connecting pipes, valves, manifold and cabinet).
//
// Three records: R_CalcData, R_DefData and R_DrawData (no fields). Pass 1 of the project file
// holds their field values, then the radiator catalogue's project part (its selections). Every
// change of a default is mirrored into the module (the Def* accessors below), which is what
// radiators and receivers read; a change also runs the settings page check of the root module.
// Pipes, valves, manifolds and cabinets are looked up through rooms/SettingsCatalogueSeam.
#include "project/DatSettingsPart.h"
#include "underfloor/coils/ManifoldSelectListSeam.h"

class TCatItem;
class TCatLookUp;
class TCatRadiatorItem0;
class TCustomQXField;
class TDataBooleanField;
class TDataFloatField;
class TDataLookUpField;
class TDataStringField;
class TEventStringField;
class TLookUp;
class TQXDBRecord;

class TDM_DatRadiatorsCommon : public TDM_CustomDatSettingsItem {
    Q_OBJECT
public:
    static constexpr qint32 KCheckPage = 122;
    static constexpr qint32 KCheckPrefix = 460527;

    explicit TDM_DatRadiatorsCommon(QObject *owner = nullptr);
    ~TDM_DatRadiatorsCommon() override;

    // ---- project passes
    // Every field back to its default; the connection system 0.
    void ClearData(quint8 flag) override;
    // The field checks on page 122, then the receivers' cooling limits are set from PF_dTmin and
    // PF_dTmax; non-zero when all passed.
    qint32 CheckData() override;
    // A change of a setting runs the settings check of the root module.
    void RecheckPage() override;

    // ---- defaults that radiators and receivers read (mirrored from the fields)
    // Supply temperature (°C) and cooling (K) of radiator heating used by the room calculation.
    double DefSupplyTemperature() const;
    double DefCooling() const;
    // The cooling a supply temperature gives when none is entered: 20 K from 80 °C, 15 K from
    // 75 °C, 10 K from 45 °C, 7 K from 40 °C, 5 K above 0 °C, else 20 K.
    static double DefaultCoolingOf(double supply);
    QString DefDisplaySymbol() const { return FDefDisplaySymbol; }
    // The default model (looked up in the radiator catalogue) and its type; none and undefined
    // without a model.
    TCatRadiatorItem0 *DefModel() const;
    qint32 DefModelTyp() const { return FDefModelTyp; }
    double DefNL() const { return FDefNL; }
    double DefBeta2() const { return FDefBeta2; }
    double DefBeta4() const { return FDefBeta4; }
    double DefLmax() const { return FDefLmax; }
    double DefHmax() const { return FDefHmax; }
    double DefGmax() const { return FDefGmax; }
    double DefLByH() const { return FDefLByH; }
    // -1: calculated.
    double DefBeta1Pipe() const { return FDefBeta1Pipe; }
    qint32 DefConn() const { return FDefConn; }
    qint32 DefConnectionSystem() const { return FDefConnectionSystem; }
    qint32 DefHasTV() const { return FDefHasTV; }
    double DefLconnPipe() const { return FDefLconnPipe; }
    qint32 RadTVIncF() const;
    double RadTVIncFProc() const;
    double MinQForAutoRadSelection() const;
    double dPmax() const;
    // The cached default state when set; else 1 ("Vorhanden") in the regulation variant of the
    // project, else 0 ("Geplant").
    qint32 GetDefState() const;

    // ---- catalogue items of the defaults (each looked up afresh; none when not found)
    // The pipe of PF_DefPipesDisplaySymbol; a found pipe's display symbol replaces the field's
    // text when they differ.
    TCatItem *GetDefPipe();
    QString GetDefPipeProducer();
    TCatItem *GetDefSupplyValve() const;
    TCatItem *GetDefReturnValve() const;
    TCatItem *GetDefVKValve() const;
    TCatItem *GetDefConnectionSet() const;
    TCatItem *GetDefManifold() const;
    TCatItem *GetDefManifoldCabinet() const;
    // Drops down the pick list of the manifold or the cabinet field, offering the default pipe's
    // producer's items; a new module starts with SettingsSelectList().
    TManifoldSelectList ShowSelectList;

    // ---- fields and look-ups
    TLookUp *LUp_ItemState = nullptr;
    TLookUp *LUP_RadTVIncF = nullptr;
    TLookUp *LUp_PipelinesSystem = nullptr;
    TLookUp *LUp_ConnectionSystem = nullptr;
    TLookUp *LUp_Tsr = nullptr;
    TLookUp *LUp_dTr = nullptr;
    // The connection variants, installation places and thermostatic-valve choices of the radiator
    // catalogue, as the defaults offer them.
    TLookUp *LUp_ConnTypes = nullptr;
    TLookUp *LUp_Beta2Def = nullptr;
    TLookUp *LUp_TVCheck = nullptr;
    // Catalogue look-ups over the valve catalogue and the underfloor system elements; empty until
    // those catalogues are bound.
    TCatLookUp *CatLUp_SV = nullptr;
    TCatLookUp *CatLUp_RV = nullptr;
    TCatLookUp *CatLUp_VKV = nullptr;
    TCatLookUp *CatLUp_ZSPV = nullptr;
    TCatLookUp *CatLUp_Manifold = nullptr;
    TCatLookUp *CatLUp_ManifoldFlat2 = nullptr;
    TCatLookUp *CatLUp_ManifoldBox = nullptr;

    TDataBooleanField *PF_ApproximateSelection = nullptr;
    TDataFloatField *PF_DefTs = nullptr;
    TDataFloatField *PF_DefdT = nullptr;
    TDataFloatField *PF_ZRGDefTs = nullptr;
    TDataFloatField *PF_ZRGDefdT = nullptr;
    TEventStringField *PF_Tsr_Trr = nullptr;
    TEventStringField *PF_ZRG_Tsr_Trr = nullptr;
    TDataLookUpField *PF_RadTVIncF = nullptr;
    TDataFloatField *PF_RadTVIncFProc = nullptr;
    TDataFloatField *PF_dTmin = nullptr;
    TDataFloatField *PF_dTmax = nullptr;
    TDataFloatField *PF_CResRadiatorLowTsErrtolerance = nullptr;
    TDataFloatField *PF_MinQForAutoRadSelection = nullptr;
    TDataFloatField *PF_dPmax = nullptr;

    TDataStringField *PF_DefDisplaySymbol = nullptr;
    TDataFloatField *PF_DefNL = nullptr;
    TDataFloatField *PF_DefBeta2 = nullptr;
    TDataFloatField *PF_DefBeta4 = nullptr;
    TDataFloatField *PF_DefLmax = nullptr;
    TDataFloatField *PF_DefHmax = nullptr;
    TDataFloatField *PF_DefGmax = nullptr;
    TDataFloatField *PF_DefLByH = nullptr;
    TDataFloatField *PF_DefBeta1Pipe = nullptr;
    TDataLookUpField *PF_DefConn = nullptr;
    TDataLookUpField *PF_DefConnectionSystem = nullptr;
    TDataLookUpField *PF_DefHasTV = nullptr;
    TDataLookUpField *PF_DefState = nullptr;
    TDataLookUpField *PF_DefPipelinesSystem = nullptr;
    TDataStringField *PF_DefPipesDisplaySymbol = nullptr;
    TDataStringField *PF_DefManifofdDisplaySymbol = nullptr;
    TDataStringField *PF_DefManifofdBoxDisplaySymbol = nullptr;
    TDataFloatField *PF_DefLconnPipe = nullptr;
    TDataStringField *PF_DefSVDisplaySymbol = nullptr;
    TDataStringField *PF_DefRVDisplaySymbol = nullptr;
    TDataStringField *PF_DefVKVDisplaySymbol = nullptr;
    TDataStringField *PF_DefZSPVDisplaySymbol = nullptr;

protected:
    // The radiator catalogue's selections follow the records.
    void LoadOwnPart(TObjectStream &stream) override;
    void StoreOwnPart(TObjectStream &stream) override;

private:
    void CreateCalcData();
    void CreateDefData();
    // Mirrors every default field into the cache (after loading and clearing).
    void CacheAll();
    void DefDisplaySymbolChange();
    void DefPipesChange();
    // The producer check of the manifold (cabinet): after the field's own check, a non-blank
    // producer other than the pipes' fails with 460549.
    void CheckAgainstPipes(TCustomQXField *field, bool cabinet, bool showErrMsg, bool strict, const QString &text,
                           quint8 &result);

    QString FDefDisplaySymbol;
    qint32 FDefModelTyp;
    double FDefNL, FDefBeta2, FDefBeta4, FDefLmax, FDefHmax, FDefGmax, FDefLByH, FDefBeta1Pipe, FDefLconnPipe;
    qint32 FDefConn, FDefConnectionSystem, FDefHasTV, FDefState;
};

// The module made last; none when there is none.
TDM_DatRadiatorsCommon *DM_DatRadiatorsCommon();
