#pragma once
// Pipe insulation: a catalogue item per product (up to three layers, each with its conductivity
// law lambda(t) = A0 + A1 t + A2 t² and density) with one row per offered size (inner diameter
// and layer thicknesses). Answers which thicknesses an insulation offers for a pipe.
#include "catalogue/items/CatItemLayers.h"
#include "lib/streams/FieldTable.h"

#include <memory>
#include <vector>

class TFileVerInfo;

// Insulation catalogue files: "TOVCDINS1.61" (newest) and "TOVCDINS1.60".
TFileVerInfo &InsulationCatalogueVerInfo();

// Bits of a size row's flag word.
enum TInsulDnFlag : quint16 { idfNeedOrder = 1u << 0, idfRemoved = 1u << 1, idfNotRecommend = 1u << 6 };
// Bits of the item's usage word.
enum TInsulUsageFlag : quint16 {
    piCHInst = 1u << 2,
    piWaterSupplyCWInst = 1u << 3,
    piWaterSupplyHWWInst = 1u << 4,
    piFloorInst = 1u << 5,
};

// Kinds of insulation (Typ).
enum TInsulationKind : qint32 { ikRound = 0, ikMat = 1, ikEfficiency = 2 };

// Two thicknesses are equal within 1e-4 m, two inner diameters within 1e-4 m inclusive.
constexpr double KInsulationTolerance = 1e-4;

// Conductivity of a layer at t °C: A0 + A1 t + A2 t², undefined terms left out; undefined without A0.
double InsulationLambda(double a0, double a1, double a2, double t);

class TInsulDnItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(double Dins READ GetDins WRITE SetDins)
    Q_PROPERTY(double G1 READ GetG1 WRITE SetG1)
    Q_PROPERTY(double G2 READ GetG2 WRITE SetG2)
    Q_PROPERTY(double G3 READ GetG3 WRITE SetG3)
    Q_PROPERTY(double Dinsmm READ GetDinsmm WRITE SetDinsmm)
    Q_PROPERTY(double G1mm READ GetG1mm WRITE SetG1mm)
    Q_PROPERTY(double G2mm READ GetG2mm WRITE SetG2mm)
    Q_PROPERTY(double G3mm READ GetG3mm WRITE SetG3mm)
    Q_PROPERTY(double ItemPrice READ GetItemPrice WRITE SetItemPrice)
    Q_PROPERTY(double LRollMax READ GetLRollMax WRITE SetLRollMax)
    Q_PROPERTY(double LBarMax READ GetLBarMax WRITE SetLBarMax)
    Q_PROPERTY(bool NeedOrder READ GetNeedOrder WRITE SetNeedOrder)
    Q_PROPERTY(bool Removed READ GetRemoved WRITE SetRemoved)
    Q_PROPERTY(bool NotRecommend READ GetNotRecommend WRITE SetNotRecommend)
    ZRG_LINES_ITEM()
public:
    TInsulDnItem();
    ~TInsulDnItem() override;
    // Bytes of a stored row with empty texts: two text lengths, seven reals and the flags.
    static constexpr qint64 KMinStoredSize = 2 + 2 + 7 * 8 + 2;

    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value.trimmed(); }
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    double GetDins() const { return FDins; }
    void SetDins(double value) { FDins = value; }
    double GetG1() const { return FG[0]; }
    void SetG1(double value) { FG[0] = value; }
    double GetG2() const { return FG[1]; }
    void SetG2(double value) { FG[1] = value; }
    double GetG3() const { return FG[2]; }
    void SetG3(double value) { FG[2] = value; }
    double GetDinsmm() const;
    void SetDinsmm(double value);
    double GetG1mm() const;
    void SetG1mm(double value);
    double GetG2mm() const;
    void SetG2mm(double value);
    double GetG3mm() const;
    void SetG3mm(double value);
    double GetItemPrice() const override { return FItemPrice; }
    void SetItemPrice(double value) override { FItemPrice = value; }
    double GetLRollMax() const { return FLRollMax; }
    void SetLRollMax(double value) { FLRollMax = value; }
    double GetLBarMax() const { return FLBarMax; }
    void SetLBarMax(double value) { FLBarMax = value; }
    quint16 GetFlags() const { return FFlags; }
    void SetFlags(quint16 value) { FFlags = value; }
    bool GetNeedOrder() const override { return FFlags & idfNeedOrder; }
    void SetNeedOrder(bool on) override { SetFlag(idfNeedOrder, on); }
    bool GetRemoved() const override { return FFlags & idfRemoved; }
    void SetRemoved(bool on) override { SetFlag(idfRemoved, on); }
    bool GetNotRecommend() const { return FFlags & idfNotRecommend; }
    void SetNotRecommend(bool on) { SetFlag(idfNotRecommend, on); }

    // Sum of the defined layers, m (0 when none is defined).
    double GetTotalThickness() const;
    // Outer diameter, m: inner diameter plus twice every defined layer; undefined without the inner one.
    double GetDout() const;
    // "22x13": the inner diameter in mm and "x" when positive, then the total thickness in mm.
    QString GetSize() const override;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void SetFlag(quint16 bit, bool on) { FFlags = on ? quint16(FFlags | bit) : quint16(FFlags & ~bit); }

    QString FSymbol, FCatSymbol;
    double FDins;
    double FG[3];
    double FItemPrice, FLRollMax, FLBarMax;
    quint16 FFlags = 0;
    // The stored fields before and after the three layer weights, in stream order.
    static const TStreamField<TInsulDnItem> KHeadFields[];
    static const TStreamField<TInsulDnItem> KTailFields[];
};

class TCatInsulItem : public TSDPPicCatItem {
    Q_GADGET
    Q_PROPERTY(double A0_L1 READ GetA0_L1 WRITE SetA0_L1)
    Q_PROPERTY(double A1_L1 READ GetA1_L1 WRITE SetA1_L1)
    Q_PROPERTY(double A2_L1 READ GetA2_L1 WRITE SetA2_L1)
    Q_PROPERTY(double A0_L2 READ GetA0_L2 WRITE SetA0_L2)
    Q_PROPERTY(double A1_L2 READ GetA1_L2 WRITE SetA1_L2)
    Q_PROPERTY(double A2_L2 READ GetA2_L2 WRITE SetA2_L2)
    Q_PROPERTY(double A0_L3 READ GetA0_L3 WRITE SetA0_L3)
    Q_PROPERTY(double A1_L3 READ GetA1_L3 WRITE SetA1_L3)
    Q_PROPERTY(double A2_L3 READ GetA2_L3 WRITE SetA2_L3)
    Q_PROPERTY(double RoL1 READ GetRoL1 WRITE SetRoL1)
    Q_PROPERTY(double RoL2 READ GetRoL2 WRITE SetRoL2)
    Q_PROPERTY(double RoL3 READ GetRoL3 WRITE SetRoL3)
    Q_PROPERTY(QString MaterialL1 READ GetMaterialL1 WRITE SetMaterialL1)
    Q_PROPERTY(QString MaterialL2 READ GetMaterialL2 WRITE SetMaterialL2)
    Q_PROPERTY(QString MaterialL3 READ GetMaterialL3 WRITE SetMaterialL3)
    Q_PROPERTY(qint32 TRmax READ GetTRmax WRITE SetTRmax)
    Q_PROPERTY(qint32 Tmax READ GetTmax WRITE SetTmax)
    Q_PROPERTY(qint32 TRmin READ GetTRmin WRITE SetTRmin)
    Q_PROPERTY(qint32 Tmin READ GetTmin WRITE SetTmin)
    Q_PROPERTY(bool piCHInst READ GetpiCHInst WRITE SetpiCHInst)
    Q_PROPERTY(bool piWaterSupplyCWInst READ GetpiWaterSupplyCWInst WRITE SetpiWaterSupplyCWInst)
    Q_PROPERTY(bool piWaterSupplyHWWInst READ GetpiWaterSupplyHWWInst WRITE SetpiWaterSupplyHWWInst)
    Q_PROPERTY(bool piFloorInst READ GetpiFloorInst WRITE SetpiFloorInst)
    Q_PROPERTY(bool AnyDiAvaiable READ GetAnyDiAvaiable)
    ZRG_LINES_ITEM()
public:
    TCatInsulItem();
    ~TCatInsulItem() override;

    // Coefficients by layer (0..2) and power (0..2), densities and materials by layer.
    double GetA(int layer, int power) const { return FA[layer][power]; }
    void SetA(int layer, int power, double value) { FA[layer][power] = value; }
#define ZRG_INSUL_A(L, P)                                                                                             \
    double GetA##P##_L##L() const { return FA[L - 1][P]; }                                                           \
    void SetA##P##_L##L(double value) { FA[L - 1][P] = value; }
    ZRG_INSUL_A(1, 0) ZRG_INSUL_A(1, 1) ZRG_INSUL_A(1, 2)
    ZRG_INSUL_A(2, 0) ZRG_INSUL_A(2, 1) ZRG_INSUL_A(2, 2)
    ZRG_INSUL_A(3, 0) ZRG_INSUL_A(3, 1) ZRG_INSUL_A(3, 2)
#undef ZRG_INSUL_A
    double GetRoL1() const { return FRo[0]; }
    void SetRoL1(double value) { FRo[0] = value; }
    double GetRoL2() const { return FRo[1]; }
    void SetRoL2(double value) { FRo[1] = value; }
    double GetRoL3() const { return FRo[2]; }
    void SetRoL3(double value) { FRo[2] = value; }
    QString GetMaterialL1() const { return FMaterial[0]; }
    void SetMaterialL1(const QString &value) { FMaterial[0] = value.trimmed(); }
    QString GetMaterialL2() const { return FMaterial[1]; }
    void SetMaterialL2(const QString &value) { FMaterial[1] = value.trimmed(); }
    QString GetMaterialL3() const { return FMaterial[2]; }
    void SetMaterialL3(const QString &value) { FMaterial[2] = value.trimmed(); }
    qint32 GetTRmax() const { return FTRmax; }
    void SetTRmax(qint32 value) { FTRmax = value; }
    qint32 GetTmax() const { return FTmax; }
    void SetTmax(qint32 value) { FTmax = value; }
    qint32 GetTRmin() const { return FTRmin; }
    void SetTRmin(qint32 value) { FTRmin = value; }
    qint32 GetTmin() const { return FTmin; }
    void SetTmin(qint32 value) { FTmin = value; }
    quint16 GetUsageFlags() const { return FUsage; }
    void SetUsageFlags(quint16 value) { FUsage = value; }
#define ZRG_INSUL_FLAG(Name)                                                                                          \
    bool Get##Name() const { return FUsage & Name; }                                                                  \
    void Set##Name(bool on) { FUsage = on ? quint16(FUsage | Name) : quint16(FUsage & ~Name); }
    ZRG_INSUL_FLAG(piCHInst)
    ZRG_INSUL_FLAG(piWaterSupplyCWInst)
    ZRG_INSUL_FLAG(piWaterSupplyHWWInst)
    ZRG_INSUL_FLAG(piFloorInst)
#undef ZRG_INSUL_FLAG

    // Conductivity of a layer (0..2) at t °C.
    double LayerLambda(int layer, double t) const;

    // ---- size rows
    int GetDnCount() const { return int(FRows.size()); }
    TInsulDnItem *GetDnItem(int index) const;
    // Inserts a row at the index (appends beyond the rows); the item owns it.
    void InsertDnItem(int index, std::unique_ptr<TInsulDnItem> row);
    void DeleteDnItem(int index);

    // A mat, or a first row without an inner diameter: the insulation fits any pipe.
    bool GetAnyDiAvaiable() const;
    // The rows offered for a pipe of that outer diameter (m): every row when any diameter fits;
    // else the consecutive rows of the first inner diameter not below the pipe's (less 1e-4 m);
    // an undefined outer diameter takes the first row's size.
    std::vector<const TInsulDnItem *> OfferedRows(double pipeDout) const;
    // Whether a thickness (m) is offered for a pipe of that outer diameter (m).
    bool IsThicknessOffered(double pipeDout, double thickness) const;

    qint32 GetSubItemCount() const override { return GetDnCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetDnItem(index); }
    // Then, when order numbers are searched (field bit 3), every row's order number.
    bool MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const override;
    void Compact() override;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FA[3][3];
    double FRo[3];
    QString FMaterial[3];
    qint32 FTRmax, FTmax, FTRmin, FTmin;
    quint16 FUsage = 0;
    // The stored fields between the materials and the rows, in stream order.
    static const TStreamField<TCatInsulItem> KFields[];
    std::vector<std::unique_ptr<TInsulDnItem>> FRows;
};
