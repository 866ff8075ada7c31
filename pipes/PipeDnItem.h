#pragma once
// A diameter row of a catalogue pipe: one nominal diameter with its diameters, price, velocity and
// loss limits, roll and bar lengths and flags. Rows are stored inside their pipe's record, without a
// registration code.
#include "lib/items/LinesItem.h"
#include "lib/streams/FieldTable.h"

class TCatPipeItem;

// Bits of the row's flag word.
enum TPipeDnFlag : quint16 {
    pdfNeedOrder = 1u << 0,
    pdfRemoved = 1u << 1,
    pdfDefUF = 1u << 2,
    pdfNotRecommend = 1u << 8,
};

class TPipeDnItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(quint8 DngInd READ GetDngInd WRITE SetDngInd)
    Q_PROPERTY(qint32 Dnom READ GetDnom WRITE SetDnom)
    Q_PROPERTY(double Dout READ GetDout WRITE SetDout)
    Q_PROPERTY(double Doutmm READ GetDoutmm WRITE SetDoutmm)
    Q_PROPERTY(double Dins READ GetDins WRITE SetDins)
    Q_PROPERTY(double Dinsmm READ GetDinsmm WRITE SetDinsmm)
    Q_PROPERTY(qint32 AddLayType READ GetAddLayType WRITE SetAddLayType)
    Q_PROPERTY(double DaddLay READ GetDaddLay WRITE SetDaddLay)
    Q_PROPERTY(double LamdaAddLay READ GetLamdaAddLay WRITE SetLamdaAddLay)
    Q_PROPERTY(double ItemPrice READ GetItemPrice WRITE SetItemPrice)
    Q_PROPERTY(double D_WminCH READ GetD_WminCH WRITE SetD_WminCH)
    Q_PROPERTY(double D_WminWaterSupply READ GetD_WminWaterSupply WRITE SetD_WminWaterSupply)
    Q_PROPERTY(double D_WminCyr READ GetD_WminCyr WRITE SetD_WminCyr)
    Q_PROPERTY(double D_WmaxCH READ GetD_WmaxCH WRITE SetD_WmaxCH)
    Q_PROPERTY(double D_WmaxWaterSupply READ GetD_WmaxWaterSupply WRITE SetD_WmaxWaterSupply)
    Q_PROPERTY(double D_WmaxCyr READ GetD_WmaxCyr WRITE SetD_WmaxCyr)
    Q_PROPERTY(double D_WmaxWaterSupplyDIN READ GetD_WmaxWaterSupplyDIN WRITE SetD_WmaxWaterSupplyDIN)
    Q_PROPERTY(double LRollMax READ GetLRollMax WRITE SetLRollMax)
    Q_PROPERTY(double LBarMax READ GetLBarMax WRITE SetLBarMax)
    Q_PROPERTY(double D_LOPMax READ GetD_LOPMax WRITE SetD_LOPMax)
    Q_PROPERTY(qint32 D_RmaxWaterSupply READ GetD_RmaxWaterSupply WRITE SetD_RmaxWaterSupply)
    Q_PROPERTY(qint32 D_RmaxCyr READ GetD_RmaxCyr WRITE SetD_RmaxCyr)
    Q_PROPERTY(bool NeedOrder READ GetNeedOrder WRITE SetNeedOrder)
    Q_PROPERTY(bool Removed READ GetRemoved WRITE SetRemoved)
    Q_PROPERTY(bool DefUF READ GetDefUF WRITE SetDefUF)
    Q_PROPERTY(bool NotRecommend READ GetNotRecommend WRITE SetNotRecommend)
    Q_PROPERTY(double WminCH READ GetWminCH)
    Q_PROPERTY(double WmaxCH READ GetWmaxCH)
    Q_PROPERTY(double WminWaterSupply READ GetWminWaterSupply)
    Q_PROPERTY(double WmaxWaterSupply READ GetWmaxWaterSupply)
    Q_PROPERTY(double WminCyr READ GetWminCyr)
    Q_PROPERTY(double WmaxCyr READ GetWmaxCyr)
    Q_PROPERTY(double WmaxWaterSupplyDIN READ GetWmaxWaterSupplyDIN)
    Q_PROPERTY(qint32 RmaxWaterSupply READ GetRmaxWaterSupply)
    Q_PROPERTY(qint32 RmaxCyr READ GetRmaxCyr)
    Q_PROPERTY(double LOPMax READ GetLOPMax)
    Q_PROPERTY(double LMax READ GetLMax)
    Q_PROPERTY(double Capacity READ GetCapacity)
    Q_PROPERTY(double CapacityL READ GetCapacityL)
    Q_PROPERTY(double Weight READ GetWeight)
    ZRG_LINES_ITEM()
public:
    TPipeDnItem();
    ~TPipeDnItem() override;

    // Bytes of a row of the current form with empty texts, and of a row of the 16-bit form.
    static constexpr qint64 KMinStoredSize = 143;
    static constexpr qint32 KStoredSize16 = 55;

    // ---- the pipe that holds the row (not owned)
    TCatPipeItem *GetOwner() const { return FOwner; }
    void SetOwner(TCatPipeItem *owner) { FOwner = owner; }

    // ---- entered data
    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value.trimmed(); }
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    quint8 GetDngInd() const { return FDngInd; }
    void SetDngInd(quint8 value) { FDngInd = value; }
    qint32 GetDnom() const { return FDnom; }
    void SetDnom(qint32 value) { FDnom = value; }
    double GetDout() const { return FDout; }
    void SetDout(double value) { FDout = value; }
    double GetDoutmm() const;
    void SetDoutmm(double value);
    double GetDins() const { return FDins; }
    void SetDins(double value) { FDins = value; }
    double GetDinsmm() const;
    void SetDinsmm(double value);
    qint32 GetAddLayType() const;
    void SetAddLayType(qint32 value);
    double GetDaddLay() const { return FDaddLay; }
    void SetDaddLay(double value) { FDaddLay = value; }
    double GetLamdaAddLay() const { return FLamdaAddLay; }
    void SetLamdaAddLay(double value) { FLamdaAddLay = value; }
    double GetItemPrice() const override { return FItemPrice; }
    void SetItemPrice(double value) override { FItemPrice = value; }
    qint32 GetPriceCurrency() const override { return FPriceCurrency; }
    void SetPriceCurrency(qint32 value) override { FPriceCurrency = value; }
    double GetPiecesInPackage() const override { return FPiecesInPackage; }
    void SetPiecesInPackage(double value) { FPiecesInPackage = value; }
#define ZRG_ROW_REAL(Name)                                                                                            \
    double Get##Name() const { return F##Name; }                                                                      \
    void Set##Name(double value) { F##Name = value; }
    ZRG_ROW_REAL(D_WminCH)
    ZRG_ROW_REAL(D_WminWaterSupply)
    ZRG_ROW_REAL(D_WminCyr)
    ZRG_ROW_REAL(D_WmaxCH)
    ZRG_ROW_REAL(D_WmaxWaterSupply)
    ZRG_ROW_REAL(D_WmaxCyr)
    ZRG_ROW_REAL(D_WmaxWaterSupplyDIN)
    ZRG_ROW_REAL(LRollMax)
    ZRG_ROW_REAL(LBarMax)
    ZRG_ROW_REAL(D_LOPMax)
#undef ZRG_ROW_REAL
    qint32 GetD_RmaxWaterSupply() const { return FD_RmaxWaterSupply; }
    void SetD_RmaxWaterSupply(qint32 value) { FD_RmaxWaterSupply = value; }
    qint32 GetD_RmaxCyr() const { return FD_RmaxCyr; }
    void SetD_RmaxCyr(qint32 value) { FD_RmaxCyr = value; }

    quint16 GetFlags() const { return FFlags; }
    void SetFlags(quint16 value) { FFlags = value; }
    bool GetNeedOrder() const override { return FFlags & pdfNeedOrder; }
    void SetNeedOrder(bool value) override { SetFlag(pdfNeedOrder, value); }
    bool GetRemoved() const override { return FFlags & pdfRemoved; }
    void SetRemoved(bool value) override { SetFlag(pdfRemoved, value); }
    bool GetDefUF() const { return FFlags & pdfDefUF; }
    void SetDefUF(bool value) { SetFlag(pdfDefUF, value); }
    bool GetNotRecommend() const { return FFlags & pdfNotRecommend; }
    void SetNotRecommend(bool value) { SetFlag(pdfNotRecommend, value); }

    // ---- derived values (undefined: the undefined real or integer)
    // The entered value, else Dins; at most 0.5.
    double GetWminCH() const;
    // The entered value; else by the owner's pipe type: copper 0.3 below a bore of 0.03 m and 0.5
    // from it, other pipes 10 x Dins.
    double GetWmaxCH() const;
    double GetWminWaterSupply() const;
    double GetWmaxWaterSupply() const;
    double GetWminCyr() const;
    double GetWmaxCyr() const;
    double GetWmaxWaterSupplyDIN() const { return FD_WmaxWaterSupplyDIN; }
    qint32 GetRmaxWaterSupply() const;
    qint32 GetRmaxCyr() const;
    // The entered length, else the roll length, else 100 m.
    double GetLOPMax() const;
    // The larger of the roll and bar lengths.
    double GetLMax() const;
    // Water per metre, m3 and litres.
    double GetCapacity() const;
    double GetCapacityL() const;
    // Mass per metre, kg, from the owner's material density.
    double GetWeight() const;
    // The DN text with the wall, as the owner gives it.
    QString GetSize() const override;
    // Not excluded by the pipe catalogue module's options.
    bool IsSelectable() const;

    bool IsEmpty() const override;

    // ---- stored forms (no registration code: the pipe writes its rows itself)
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    // Every field but the owner.
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void SetFlag(quint16 bit, bool on) { FFlags = on ? quint16(FFlags | bit) : quint16(FFlags & ~bit); }
    // The pipe type of the owner (undefined without one).
    qint32 OwnerTyp() const;

    TCatPipeItem *FOwner = nullptr;
    qint32 FPriceCurrency;
    double FPiecesInPackage;
    QString FSymbol, FCatSymbol;
    quint8 FDngInd = 255;
    qint32 FDnom;
    double FDout, FDins;
    quint8 FAddLayType = 255;
    double FDaddLay, FLamdaAddLay, FItemPrice;
    double FD_WminCH, FD_WminWaterSupply, FD_WminCyr, FD_WmaxCH, FD_WmaxWaterSupply, FD_WmaxCyr;
    double FD_WmaxWaterSupplyDIN, FLRollMax, FLBarMax, FD_LOPMax;
    qint32 FD_RmaxWaterSupply, FD_RmaxCyr;
    quint16 FFlags = 0;
    // The stored fields behind the two symbols, in stream order: the price block at the end
    // repeats the price, and its price is the one kept.
    static const TStreamField<TPipeDnItem> KFields[];
};
