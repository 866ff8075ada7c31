#pragma once
// The rows of a radiator model: its orderable sizes, its flow characteristic per connection
// diameter and its connection variants. Rows are stored inline in their radiator's record.
#include "lib/items/LinesItem.h"
#include "lib/streams/FieldTable.h"

class TCatRadiatorItem;

// Bits of a size row's flag word.
enum TRadSizeFlag : quint16 {
    rsfNeedOrder = 1u << 0,
    rsfRemoved = 1u << 1,
    rsfNotRecommend = 1u << 4,
};

// One size: the size number (elements, or length in the units of Lel) with its order data.
class TRadNItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString D_CatSymbol READ GetD_CatSymbol WRITE SetD_CatSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol)
    Q_PROPERTY(qint32 Nel READ GetNel WRITE SetNel)
    Q_PROPERTY(double Qcor READ GetQcor WRITE SetQcor)
    Q_PROPERTY(quint8 DztInSeriesIndex READ GetDztInSeriesIndex WRITE SetDztInSeriesIndex)
    Q_PROPERTY(bool NeedOrder READ GetNeedOrder WRITE SetNeedOrder)
    Q_PROPERTY(bool Removed READ GetRemoved WRITE SetRemoved)
    Q_PROPERTY(bool NotRecommend READ GetNotRecommend WRITE SetNotRecommend)
    Q_PROPERTY(double ItemPrice READ GetItemPrice WRITE SetItemPrice)
    Q_PROPERTY(qint32 PriceCurrency READ GetPriceCurrency WRITE SetPriceCurrency)
    Q_PROPERTY(QString ItemPriceStr READ GetItemPriceStr)
    ZRG_LINES_ITEM()
public:
    // The least bytes of a stored row (empty texts).
    static constexpr qint64 KMinStoredSize = 39;
    // A row of the 16-bit form.
    static constexpr qint64 KStoredSize16 = 10;

    TRadNItem();
    ~TRadNItem() override;

    QString GetSymbol() const override { return FSymbol; }
    void SetSymbol(const QString &value) override { FSymbol = value.trimmed(); }
    QString GetD_CatSymbol() const { return FCatSymbol; }
    void SetD_CatSymbol(const QString &value) { FCatSymbol = value.trimmed(); }
    // The order number the owner produces for this row.
    QString GetCatSymbol() const override;
    qint32 GetNel() const { return FNel; }
    void SetNel(qint32 value) { FNel = value; }
    double GetQcor() const { return FQcor; }
    void SetQcor(double value) { FQcor = value; }
    // Qcor, 1 when undefined.
    double EffectiveQcor() const;
    quint8 GetDztInSeriesIndex() const { return FDztInSeriesIndex; }
    void SetDztInSeriesIndex(quint8 value) { FDztInSeriesIndex = value; }
    quint16 GetFlags() const { return FFlags; }
    void SetFlags(quint16 value) { FFlags = value; }
    bool GetNeedOrder() const override { return FFlags & rsfNeedOrder; }
    void SetNeedOrder(bool on) override { SetFlag(rsfNeedOrder, on); }
    bool GetRemoved() const override { return FFlags & rsfRemoved; }
    void SetRemoved(bool on) override { SetFlag(rsfRemoved, on); }
    bool GetNotRecommend() const { return FFlags & rsfNotRecommend; }
    void SetNotRecommend(bool on) { SetFlag(rsfNotRecommend, on); }
    double GetItemPrice() const override { return FItemPrice; }
    void SetItemPrice(double value) override { FItemPrice = value; }
    qint32 GetPriceCurrency() const override;
    void SetPriceCurrency(qint32 value) override;
    double GetPiecesInPackage() const override { return FPiecesInPackage; }
    void SetPiecesInPackage(double value) { FPiecesInPackage = value; }

    TCatRadiatorItem *GetRadItem() const { return FRadItem; }
    void SetRadItem(TCatRadiatorItem *item) { FRadItem = item; }
    // "<length> [m]" for radiators chosen by length, else "<Nel> szt.".
    QString GetSizeText() const;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void SetFlag(quint16 bit, bool on) { FFlags = on ? quint16(FFlags | bit) : quint16(FFlags & ~bit); }
    QString FSymbol, FCatSymbol;
    qint32 FNel;
    double FQcor;
    quint8 FDztInSeriesIndex = 255;
    quint16 FFlags = 0;
    double FItemPrice;
    float FPriceCurrency;
    double FPiecesInPackage;
    TCatRadiatorItem *FRadItem = nullptr; // the radiator owns the row
};

// The flow characteristic at one connection diameter: kv = b0 * L^b1 (or b0 per element).
class TRadKvDnItem : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    static constexpr qint64 KStoredSize = 16;
    TRadKvDnItem();
    ~TRadKvDnItem() override;
    double b0, b1;
    bool HasBoth() const;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The fields in stream order.
    static const TStreamField<TRadKvDnItem> KFields[];
};

// One connection variant: its output and kv correction factors.
class TRadConnItem : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    static constexpr qint64 KStoredSize = 16;
    TRadConnItem();
    ~TRadConnItem() override;
    double Beta3, KvCor;
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The fields in stream order.
    static const TStreamField<TRadConnItem> KFields[];
};

// Reads a 6-byte real of the 16-bit form; what the writer made of the undefined real reads as it.
double ReadRadiatorReal48(TObjectStream &stream);
