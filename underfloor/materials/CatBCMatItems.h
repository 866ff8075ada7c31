#pragma once
// Catalogue items of building partitions and building materials.
//
// TCustomCatBCItem: base of the items that stand for a whole partition (the underfloor
// construction derives from it); humidity condition, order number and gbXML model data.
// TCatBCMatItem0: the material interface (conductivity, permeability, thermal and vapour
// resistance of a layer of a given thickness in a partition of a given type and humidity
// condition); its answers are "not known". TCatBCMatItem stores the common values;
// TCatBCMatLamItem (600) is a homogeneous material described by λ, TCatBCMatRItem (601) an
// inhomogeneous layer described by R. The air layers are in CatBCAirLayers.
//
// Humidity condition: 0 medium-humid, 1 humid; other values select no value set. Units: λ
// W/(m·K), δ µg/(m·h·Pa), d m, R m²·K/W, Rp m²·h·Pa/g.
//
// Streams: TCustomCatBCItem: picture-item part, byte HumCond, string CatSymbol.
// TCatBCMatItem0: picture-item part, byte DataSource, Boolean has-model, the model's own part.
// TCatBCMatItem: string CatSymbol, byte Roughness, doubles AbsS AbsT Trans TransS Ref RefFactor
// ShadingFactor Ro CW D. Lam: doubles LamSW D_LamW DeltaSW D_DeltaW; R: RSW D_RW RPSW D_RPW.
#include "catalogue/items/CatItemLayers.h"
#include "underfloor/materials/CatBCModelData.h"
#include "lib/streams/FieldTable.h"

#include <memory>

class TObjectCollection;

// Humidity conditions.
constexpr qint32 KHumCondMedium = 0;
constexpr qint32 KHumCondHumid = 1;

class TCustomCatBCItem : public TSDPPicCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 GBXMLType READ GetGBXMLType WRITE SetGBXMLType)
    Q_PROPERTY(QString GBXMLTypeStr READ GetGBXMLTypeStr WRITE SetGBXMLTypeStr)
    Q_PROPERTY(QString GBXMLFamilyStr READ GetGBXMLFamilyStr WRITE SetGBXMLFamilyStr)
    Q_PROPERTY(QString GBXMLSymbol READ GetGBXMLSymbol WRITE SetGBXMLSymbol)
    Q_PROPERTY(QString GBXMLDescription READ GetGBXMLDescription)
    Q_PROPERTY(QString GBXMLConstructionId READ GetGBXMLConstructionId WRITE SetGBXMLConstructionId)
    Q_PROPERTY(double ModelD READ GetModelD WRITE SetModelD)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    ZRG_LINES_ITEM()
public:
    TCustomCatBCItem();
    ~TCustomCatBCItem() override;

    TCustomDatModel *GetModel() const override { return FModel.get(); }
    void CreateModel() override;
    void FreeModel() override { FModel.reset(); }
    TCatBCModelData *BCModel() const { return FModel.get(); }

    // The byte read as an integer (255: undefined); any integer stored as a byte.
    qint32 GetHumCond() const { return ByteToIntValue(FHumCond); }
    void SetHumCond(qint32 value);
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    qint32 GetErrorLevel() const override;
    void SetErrorLevel(qint32 value) override;

    qint32 GetGBXMLType() const;
    void SetGBXMLType(qint32 value);
    QString GetGBXMLTypeStr() const;
    void SetGBXMLTypeStr(const QString &value);
    QString GetGBXMLFamilyStr() const;
    void SetGBXMLFamilyStr(const QString &value);
    QString GetGBXMLSymbol() const;
    void SetGBXMLSymbol(const QString &value);
    QString GetGBXMLDescription() const;
    QString GetGBXMLConstructionId() const;
    void SetGBXMLConstructionId(const QString &value);
    double GetModelD() const;
    void SetModelD(double value);

    bool IsEmpty() const override;
    bool MatchesSearchText(const QString &text, qint32 options) const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    static qint32 ByteToIntValue(quint8 value);

private:
    // The gbXML data, made when missing.
    TCatBCGBXMLData &ActiveData();
    const TCatBCGBXMLData *Data() const;

    std::unique_ptr<TCatBCModelData> FModel;
    quint8 FHumCond = 0;
    QString FCatSymbol;
    quint8 FErrorLevel = 255;
};

class TCatBCMatItem0 : public TSDPPicCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 DataSource READ GetDataSource WRITE SetDataSource)
    Q_PROPERTY(QString ModelSymbol READ GetModelSymbol WRITE SetModelSymbol)
    ZRG_LINES_ITEM()
public:
    TCatBCMatItem0();
    ~TCatBCMatItem0() override;

    // The catalogue a material belongs to.
    virtual qint32 GetCatId() const { return 10; }
    // Not predefined.
    virtual bool CanEditInCatalogue() const { return !GetPredefinied(); }
    // Materials carry no package or price data.
    double GetPiecesInPackage() const override { return 0; }
    double GetItemPrice() const override { return 0; }
    qint32 GetPriceCurrency() const override { return 0; }

    TCustomDatModel *GetModel() const override { return FModel.get(); }
    void CreateModel() override;
    void FreeModel() override { FModel.reset(); }
    TCatMatItemModel *MatModel() const { return FModel.get(); }
    void SetModelSymbol(const QString &value);

    qint32 GetDataSource() const;
    void SetDataSource(qint32 value);

    // The inherited display symbol; the model symbol when that is empty.
    QString GetDisplaySymbol() const override;
    qint32 GetSubItemCount() const override { return 0; }
    TLinesItem *GetSubItem(qint32) const override { return nullptr; }
    void GetCatNumberCaption(qint32 kind, QString &caption) const override { caption = GetCatSymbol(); }
    // Without an entered description and with active model data: MaterialName and MaterialSymbol.
    QString GetDescription() const override;

    // ---- the material interface (undefined in this base)
    virtual qint32 GetRoughness() const { return qint32(0x80000001); }
    virtual void SetRoughness(qint32) {}
    virtual double GetAbsS() const { return -1e17; }
    virtual void SetAbsS(double) {}
    virtual double GetAbsT() const { return -1e17; }
    virtual void SetAbsT(double) {}
    virtual double GetTrans() const { return -1e17; }
    virtual void SetTrans(double) {}
    virtual double GetTransS() const { return -1e17; }
    virtual void SetTransS(double) {}
    virtual double GetRef() const { return -1e17; }
    virtual void SetRef(double) {}
    virtual double GetRefFactor() const { return -1e17; }
    virtual void SetRefFactor(double) {}
    virtual double GetShadingFactor() const { return -1e17; }
    virtual void SetShadingFactor(double) {}
    virtual double GetRo() const { return -1e17; }
    virtual double GetCW() const { return -1e17; }
    virtual void SetRo(double) {}
    virtual void SetCW(double) {}
    QString GetCatSymbol() const override { return {}; }
    void SetCatSymbol(const QString &) override {}
    virtual bool IsAirLayer() const { return false; }
    virtual double GetLambda(qint32 humCond) const { return -1e17; }
    virtual double GetDelta(qint32 humCond) const { return -1e17; }
    virtual double GetThickness(double defaultThickness) const { return defaultThickness; }
    // Arguments: partition type, humidity condition, thickness, the list holding the layer and the
    // layer's index in it (none and -1 without a list).
    virtual double GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *list, qint32 index) const
    {
        return -1e17;
    }
    virtual double GetRp(qint32 partitionType, qint32 humCond, double d, TObjectCollection *list, qint32 index) const
    {
        return -1e17;
    }
    virtual bool HasThickness() const { return false; }

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<TCatMatItemModel> FModel;
    quint8 FDataSource = 255;
};

class TCatBCMatItem : public TCatBCMatItem0 {
    Q_GADGET
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(qint32 Roughness READ GetRoughness WRITE SetRoughness)
    Q_PROPERTY(double AbsS READ GetAbsS WRITE SetAbsS)
    Q_PROPERTY(double AbsT READ GetAbsT WRITE SetAbsT)
    Q_PROPERTY(double Trans READ GetTrans WRITE SetTrans)
    Q_PROPERTY(double TransS READ GetTransS WRITE SetTransS)
    Q_PROPERTY(double Ref READ GetRef WRITE SetRef)
    Q_PROPERTY(double RefFactor READ GetRefFactor WRITE SetRefFactor)
    Q_PROPERTY(double ShadingFactor READ GetShadingFactor WRITE SetShadingFactor)
    Q_PROPERTY(qint32 ErrorLevel READ GetErrorLevel WRITE SetErrorLevel)
    Q_PROPERTY(double Ro READ GetRo WRITE SetRo)
    Q_PROPERTY(double CW READ GetCW WRITE SetCW)
    Q_PROPERTY(double D READ GetD WRITE SetD)
    ZRG_LINES_ITEM()
public:
    TCatBCMatItem();
    ~TCatBCMatItem() override;

    qint32 GetRoughness() const override;
    void SetRoughness(qint32 value) override;
    double GetAbsS() const override { return FAbsS; }
    void SetAbsS(double v) override { FAbsS = v; }
    double GetAbsT() const override { return FAbsT; }
    void SetAbsT(double v) override { FAbsT = v; }
    double GetTrans() const override { return FTrans; }
    void SetTrans(double v) override { FTrans = v; }
    double GetTransS() const override { return FTransS; }
    void SetTransS(double v) override { FTransS = v; }
    double GetRef() const override { return FRef; }
    void SetRef(double v) override { FRef = v; }
    double GetRefFactor() const override { return FRefFactor; }
    void SetRefFactor(double v) override { FRefFactor = v; }
    double GetShadingFactor() const override { return FShadingFactor; }
    void SetShadingFactor(double v) override { FShadingFactor = v; }
    double GetRo() const override { return FRo; }
    void SetRo(double v) override { FRo = v; }
    double GetCW() const override { return FCW; }
    void SetCW(double v) override { FCW = v; }
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    qint32 GetErrorLevel() const override;
    void SetErrorLevel(qint32 value) override;
    double GetD() const { return FD; }
    void SetD(double value) { FD = value; }
    bool HasThickness() const override;
    double GetThickness(double defaultThickness) const override;
    bool MatchesSearchText(const QString &text, qint32 options) const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // The values of the plain constructor (the 16-bit readers start from them).
    void ResetMaterialFields();
    // The item's test and no type, order number, roughness, density, heat capacity or thickness:
    // what a homogeneous material and an inhomogeneous layer add their own values to.
    bool IsMaterialEmpty() const;

private:
    quint8 FRoughness = 255;
    double FAbsS, FAbsT, FTrans, FTransS, FRef, FRefFactor, FShadingFactor;
    quint8 FErrorLevel = 255;
    double FRo, FCW;
    QString FCatSymbol;
    double FD;
};

// A homogeneous material.
class TCatBCMatLamItem : public TCatBCMatItem {
    Q_GADGET
    Q_PROPERTY(double LamSW READ GetLamSW WRITE SetLamSW)
    Q_PROPERTY(double D_LamW READ GetD_LamW WRITE SetD_LamW)
    Q_PROPERTY(double LamW READ GetLamW)
    Q_PROPERTY(double DeltaSW READ GetDeltaSW WRITE SetDeltaSW)
    Q_PROPERTY(double D_DeltaW READ GetD_DeltaW WRITE SetD_DeltaW)
    Q_PROPERTY(double DeltaW READ GetDeltaW)
    ZRG_LINES_ITEM()
public:
    TCatBCMatLamItem();
    ~TCatBCMatLamItem() override;

    double GetLamSW() const { return FLamSW; }
    void SetLamSW(double v) { FLamSW = v; }
    double GetD_LamW() const { return FD_LamW; }
    void SetD_LamW(double v) { FD_LamW = v; }
    // The entered humid value, else the medium-humid one.
    double GetLamW() const;
    double GetDeltaSW() const { return FDeltaSW; }
    void SetDeltaSW(double v) { FDeltaSW = v; }
    double GetD_DeltaW() const { return FD_DeltaW; }
    void SetD_DeltaW(double v) { FD_DeltaW = v; }
    double GetDeltaW() const;

    double GetLambda(qint32 humCond) const override;
    double GetDelta(qint32 humCond) const override;
    // d / λ; d / δ × 1,000,000; undefined when d or the condition is undefined or the divisor is not above 0.
    double GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *list, qint32 index) const override;
    double GetRp(qint32 partitionType, qint32 humCond, double d, TObjectCollection *list, qint32 index) const override;
    bool IsEmpty() const override;
    // The fields of the module's item record (heading 460693); without the module the humid λ alone.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // The module's item record, else its size table, shows the diagnostic.
    bool LocateError(TErrorItem *errorItem) override;

    // After reading, a material that is not predefined is made visible.
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // Stores the effective humid λ where the reader takes the entered one.
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own values in stream order.
    static const TStreamField<TCatBCMatLamItem> KFields[];
    double FLamSW = -1e17, FD_LamW = -1e17, FDeltaSW = -1e17, FD_DeltaW = -1e17;
};

// An inhomogeneous layer.
class TCatBCMatRItem : public TCatBCMatItem {
    Q_GADGET
    Q_PROPERTY(double RSW READ GetRSW WRITE SetRSW)
    Q_PROPERTY(double D_RW READ GetD_RW WRITE SetD_RW)
    Q_PROPERTY(double RW READ GetRW)
    Q_PROPERTY(double RPSW READ GetRPSW WRITE SetRPSW)
    Q_PROPERTY(double D_RPW READ GetD_RPW WRITE SetD_RPW)
    Q_PROPERTY(double RPW READ GetRPW)
    ZRG_LINES_ITEM()
public:
    TCatBCMatRItem();
    ~TCatBCMatRItem() override;

    double GetRSW() const { return FRSW; }
    void SetRSW(double v) { FRSW = v; }
    double GetD_RW() const { return FD_RW; }
    void SetD_RW(double v) { FD_RW = v; }
    double GetRW() const;
    double GetRPSW() const { return FRPSW; }
    void SetRPSW(double v) { FRPSW = v; }
    double GetD_RPW() const { return FD_RPW; }
    void SetD_RPW(double v) { FD_RPW = v; }
    double GetRPW() const;

    // D / Rp × 1,000,000 (the humid Rp for condition 1).
    double GetDelta(qint32 humCond) const override;
    // The stored resistance: humid for condition 1, medium-humid otherwise; d is not used.
    double GetR(qint32 partitionType, qint32 humCond, double d, TObjectCollection *list, qint32 index) const override;
    double GetRp(qint32 partitionType, qint32 humCond, double d, TObjectCollection *list, qint32 index) const override;
    bool IsEmpty() const override;
    // The fields of the module's item record (heading 460694); without the module the humid R alone.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The own values in stream order.
    static const TStreamField<TCatBCMatRItem> KFields[];
    double FRSW = -1e17, FD_RW = -1e17, FRPSW = -1e17, FD_RPW = -1e17;
};
