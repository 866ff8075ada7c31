#pragma once
// An underfloor construction (registration code 819): one build-up of a heated floor. The floor
// covering, the layers above the pipes (top to bottom) and below them (from the pipes down), the
// pipe and the EN 1264 type. Nearly everything is chosen on the construction's own project
// underfloor system (TDatUFRadSystem, owned, never none); the layer lists are rebuilt from it at
// every UpdateLinks. The hidden "DEFAULT" construction of the construction module owns the
// project's default system instead (CreateDefault).
//
// While the layers above the pipes are summed the construction's Typ is 8 (heat flowing up),
// while those below are summed 7 (heat flowing down), otherwise always 150; the layers read it as
// their partition type. Types A and C lose the pipe's part of the layers above it (from the
// lowest layer upwards until less than 1e-5 m is left), types B, D, Ga and Gb the part of the
// layers below it.
//
// Stream: the TCustomCatBCItem part, the system, the one-entry R_CatItem list (PF_CatSymbol),
// MatLayersTop and MatLayersBottom as collections. The 16-bit catalogue form keeps no layers.
// The result form ends with the construction's cross-section picture.
#include "underfloor/materials/CatBCMatItems.h"

#include <memory>

class TDatBCMatLayer;
class TDatUFRadSystem;
class TObjectCollection;
class TProjectPipe;

// Maximum floor temperature (°C) of the occupied zone and of the peripheral zone for a room
// temperature ti (°C); variant 0 "Gemäß Norm", 1 ti + 9 K. Undefined for an undefined ti.
double CalcTFloorMax(double ti, qint32 variant = 0);
double CalcTFloorPMax(double ti, qint32 variant = 0);

class TCatUFRadiatorItem : public TCustomCatBCItem {
    Q_GADGET
    Q_PROPERTY(double PipeDe READ GetPipeDe)
    Q_PROPERTY(double D_PipeDe READ GetD_PipeDe WRITE SetD_PipeDe)
    Q_PROPERTY(qint32 HumCond READ GetHumCond WRITE SetHumCond)
    Q_PROPERTY(qint32 DefLocation READ GetDefLocation)
    Q_PROPERTY(qint32 D_DefLocation READ GetD_DefLocation WRITE SetD_DefLocation)
    Q_PROPERTY(double RTop READ GetRTop)
    Q_PROPERTY(double RTopWithoutFloorCovering READ GetRTopWithoutFloorCovering)
    Q_PROPERTY(double RBottom READ GetRBottom)
    Q_PROPERTY(double RBottom0 READ GetRBottom0)
    Q_PROPERTY(double LambdaIns READ GetLambdaIns)
    Q_PROPERTY(double DefFloorCoveringResistance READ GetDefFloorCoveringResistance)
    Q_PROPERTY(bool HasFloorCovering READ GetHasFloorCovering)
    Q_PROPERTY(double FloorCoveringD READ GetFloorCoveringD)
    ZRG_LINES_ITEM()
public:
    static constexpr qint32 KTyp = 150;
    static constexpr qint32 KTypHeatUp = 8;
    static constexpr qint32 KTypHeatDown = 7;

    TCatUFRadiatorItem();
    ~TCatUFRadiatorItem() override;
    // A construction owning a default system (the construction module's hidden one).
    static std::unique_ptr<TCatUFRadiatorItem> CreateDefault();

    TDatUFRadSystem *GetUFRadSystem() const { return FSystem.get(); }
    TObjectCollection *GetMatLayersTop() const { return FTop.get(); }
    TObjectCollection *GetMatLayersBottom() const { return FBottom.get(); }
    TDatBCMatLayer *AddLayerTop();
    TDatBCMatLayer *AddLayerBottom();
    TDatBCMatLayer *InsertLayerTop(qint32 index);
    TDatBCMatLayer *InsertLayerBottom(qint32 index);
    void RelinkLayers();
    // Every layer's material joins the used materials (LUp_UsedMat of the partition-materials
    // module); nothing without that module.
    void RegisterUsedMaterials() const;
    void BuildLayersFromSystem();

    // ---- values
    double GetPipeDe() const;
    double GetD_PipeDe() const { return FD_PipeDe; }
    void SetD_PipeDe(double value) { FD_PipeDe = value; }
    double GetSu() const { return FSu; }
    void SetSu(double value) { FSu = value; }
    qint32 GetDefLocation() const;
    qint32 GetD_DefLocation() const;
    void SetD_DefLocation(qint32 value);
    TProjectPipe *GetCatPipeItem() const;
    QString GetPipeSymbol() const override;
    QString GetPipeDisplaySymbol() const;
    QString GetProducer() const override;
    bool GetScreedIsAnhydrite() const;

    double GetRTop() const;
    double GetRTopWithoutFloorCovering() const;
    double GetRBottom() const;
    double GetRBottom0() const;
    double GetRBottomForSpacing(double t) const;
    double GetLambdaIns() const;
    double GetDefFloorCoveringResistance() const;
    bool GetHasFloorCovering() const;
    double GetFloorCoveringD() const;

    // ---- spacings the system offers for a DN
    double GetMaxSpacing(qint32 dn) const;
    double GetMinSpacing(qint32 dn) const;
    qint32 GetSpacingCount(qint32 dn) const;
    qint32 GetSpacingIndex(qint32 dn, double t) const;

    // ---- rows of the construction table: the floor covering (the system stands for it) when
    // there is one, then the layers with a defined thickness, those above the pipes first
    qint32 GetTabRowCount() const;
    // The object a row shows; none outside the rows.
    TStreamableObject *GetTabRowObject(qint32 row) const;

    // The shared cross-section picture linked to this construction (it rebuilds itself when it
    // showed another); none without drawings.
    QObject *Get_VectPicture();

    // ---- catalogue item protocol
    bool CanCalc() override;
    void UpdateLinks() override;
    // The base check; then, as the construction (the writer's current item), the fields of R_CatItem
    // and, with R_DatSystem on the construction's system, the DN table (rebuilt), the layer fields'
    // states and the field groups FG_SystemBasicData and FG_SystemVisible, all under number 299.
    static constexpr qint32 KCheckNumber = 299;
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    void Compact() override;
    void SetOwnerCat(TCustomCat *cat) override;
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    // The result form: links refreshed, the base part, the system, PF_CatSymbol, both layer lists
    // and the cross-section picture (when the drawings are installed).
    void StoreAsResult(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The partition type the layers read while a sum runs; 150 again when it ends.
    class TTypScope;
    void SetSystem(std::unique_ptr<TDatUFRadSystem> system);
    double SumR(TObjectCollection *list) const;
    // Deducts the pipe's part walking a list downwards or upwards.
    double DeductPipe(double sum, TObjectCollection *list, bool upwards) const;
    // The available spacings of a DN's row (all without row).
    std::vector<bool> AvailableSpacings(qint32 dn, bool &hasRow) const;

    std::unique_ptr<TDatUFRadSystem> FSystem;
    double FD_PipeDe = -1e17;
    double FSu = -1e17;
    quint8 FD_DefLocation = 255;
    std::unique_ptr<TObjectCollection> FTop;
    std::unique_ptr<TObjectCollection> FBottom;
};
