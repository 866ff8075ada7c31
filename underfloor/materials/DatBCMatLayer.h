#pragma once
// One layer of a building partition: a material of the partition-material catalogues (found by
// its symbol) and a thickness. Every value is asked of the material with the layer's thickness,
// the type of the partition that holds it and that partition's humidity condition (type 15 and
// condition 0 without an owner). The owner (the partition catalogue item whose layer list holds
// the layer) is the project item's catalogue link; the construction sets it and the list.
//
// Streams: Load/Store: project-item part, int32 identifier, string D_ForD (D_D is evaluated
// from it again). Result form: project-item result part, int32 identifier, doubles D, Lambda,
// Delta, Ro, R, Rcor, Rp, Rpcor, CW. 16-bit form (read only): int32 identifier, Real48 D_D,
// string symbol, short strings D_ForD and Remarks.
#include "project/items/DatProjectItem.h"
#include "underfloor/materials/CatBCModelData.h"

#include <memory>

class TCatBCMatItem0;
class TCustomCatBCItem;
class TObjectCollection;

// The model data of a layer (material gbXML data).
class TDatBCMatLayerModelData : public TCustomDatDModel {
    ZRG_STREAMABLE()
public:
    TCatMatGBXMLData *MatData() const { return static_cast<TCatMatGBXMLData *>(Data()); }

protected:
    TCustomGBXMLData *NewModelData() override { return new TCatMatGBXMLData(); }
};

class TDatBCMatLayer : public TDatProjectItem {
    Q_GADGET
    Q_PROPERTY(double D_D READ GetD_D WRITE SetD_D)
    Q_PROPERTY(QString D_ForD READ GetD_ForD WRITE SetD_ForD)
    Q_PROPERTY(double D READ GetD)
    Q_PROPERTY(qint32 DInt READ GetDInt)
    Q_PROPERTY(double Lambda READ GetLambda)
    Q_PROPERTY(double Delta READ GetDelta)
    Q_PROPERTY(double Mi READ GetMi)
    Q_PROPERTY(double Ro READ GetRo)
    Q_PROPERTY(double CW READ GetCW)
    Q_PROPERTY(double R READ GetR)
    Q_PROPERTY(double Rp READ GetRp)
    Q_PROPERTY(double Rcor READ GetRcor WRITE SetRcor)
    Q_PROPERTY(double Rpcor READ GetRpcor WRITE SetRpcor)
    Q_PROPERTY(double Sd READ GetSd)
    Q_PROPERTY(double Sdcor READ GetSdcor)
    Q_PROPERTY(double Lambdacor READ GetLambdacor)
    Q_PROPERTY(double LambdaEq READ GetLambdaEq)
    Q_PROPERTY(QString ModelDescription READ GetModelDescription)
    ZRG_LINES_ITEM()
public:
    TDatBCMatLayer();
    ~TDatBCMatLayer() override;

    // ---- owner (set by the construction)
    void SetOwnerItem(TCustomCatBCItem *owner);
    TCustomCatBCItem *GetOwnerItem() const;
    void SetLayerList(TObjectCollection *list) { FLayerList = list; }
    TObjectCollection *GetLayerList() const { return FLayerList; }
    // The owner's type, 15 without an owner; the owner's humidity condition, 0 without one.
    qint32 GetPartitionType() const;
    qint32 GetHumCond() const;

    // ---- material
    // The link; linked by symbol first when there is none (inside a TMaterialFindsScope a symbol
    // without a material is looked for once).
    TCatBCMatItem0 *GetMaterial() const;
    void SetMaterial(TCatBCMatItem0 *material);
    bool LinkCatalogueItem() override;
    TCatItem *GetLinkedCatItem() const override;
    void SetLinkedCatItem(TCatItem *item) override;

    // ---- values
    // The material's fixed thickness when it has one, else the entered one.
    double GetD_D() const;
    void SetD_D(double value) { FD_D = value; }
    QString GetD_ForD() const { return FD_ForD; }
    // The text; a plain number (either decimal separator) is taken as D_D at once.
    void SetD_ForD(const QString &value);
    double GetD() const;
    qint32 GetDInt() const;
    double GetLambda() const;
    double GetDelta() const;
    double GetMi() const;
    double GetRo() const;
    double GetCW() const;
    double GetR() const;
    double GetRp() const;
    double GetRcor() const { return FRcor; }
    void SetRcor(double value) { FRcor = value; }
    double GetRpcor() const { return FRpcor; }
    void SetRpcor(double value) { FRpcor = value; }
    double GetSd() const;
    double GetSdcor() const;
    double GetLambdacor() const;
    double GetLambdaEq() const;
    QString GetModelDescription() const;

    // ---- item protocol
    QString GetDisplaySymbol() const override;
    QString GetCatSymbol() const override;
    qint32 GetState() const override;
    TLinesItem *GetTreeParent() const override;
    // R_MatLayer of the partition-materials module; no tree record.
    TCustomQXDBRecord *GetLineRecord() const override;
    TCustomQXDBRecord *GetTreeRecord() const override { return nullptr; }
    TCustomDatModel *GetModel() const override { return FModel.get(); }
    void CreateModel() override;
    void FreeModel() override { FModel.reset(); }
    bool IsEmpty() const override;
    // Relinks the material and evaluates the thickness text again.
    void UpdateLinks() override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    bool CheckData(bool &ok, TCheckCounts &counts) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 IndexInList() const;
    void MarkMaterialStored();

    mutable TCatBCMatItem0 *FMaterial = nullptr;
    // A symbol without a material and the material-finds scope in which it was missed: asked
    // again only in another scope or outside any.
    QString FMissedSymbol;
    quint64 FMissedInScope = 0;
    std::unique_ptr<TDatBCMatLayerModelData> FModel;
    double FD_D = -1e17;
    QString FD_ForD;
    double FRcor = -1e17;
    double FRpcor = -1e17;
    TObjectCollection *FLayerList = nullptr;
};
