#pragma once
// A heat-distribution plate of floor constructions (registration code 821): a metal sheet or
// profile that spreads the heat of the pipe. It has a thickness sWL (m) and a conductivity
// LambdaWL (W/mK), both undefined at creation, and its sizes, each a width LWL, a length L and the
// outer diameter d of the pipe it is made for (m) with an order number. The sizes keep their entry
// order and may repeat. No calculation reads the plates yet.
//
// Stream: the TSDPPicCatItem part, sWL and LambdaWL as 8-byte reals, then the size count and per
// size LWL, L, d (8-byte reals) and CatSymbol, without a class code. Catalogue file
// "Plytki UF.ufp": signatures "TOVCDYYY1.61" (written) and "TOVCDYYY1.60".
#include "catalogue/items/CatItemLayers.h"

#include <memory>
#include <vector>

class TFileVerInfo;

TFileVerInfo &UFPlatesVerInfo();

class TUFPlateItemSize : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(double LWL READ GetLWL WRITE SetLWL)
    Q_PROPERTY(double L READ GetL WRITE SetL)
    Q_PROPERTY(double d READ Getd WRITE Setd)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    ZRG_LINES_ITEM()
public:
    // Bytes of a stored size with an empty order number.
    static constexpr qint64 KMinStoredSize = 3 * 8 + 2;

    TUFPlateItemSize();
    ~TUFPlateItemSize() override;

    double GetLWL() const { return FLWL; }
    void SetLWL(double value) { FLWL = value; }
    double GetL() const { return FL; }
    void SetL(double value) { FL = value; }
    double Getd() const { return Fd; }
    void Setd(double value) { Fd = value; }
    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value; }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FLWL, FL, Fd;
    QString FCatSymbol;
};

class TCatUFPlateItem : public TSDPPicCatItem {
    Q_GADGET
    Q_PROPERTY(double sWL READ GetsWL WRITE SetsWL)
    Q_PROPERTY(double sWLmm READ GetsWLmm)
    Q_PROPERTY(double LambdaWL READ GetLambdaWL WRITE SetLambdaWL)
    Q_PROPERTY(qint32 ItemSizesCount READ GetItemSizesCount)
    ZRG_LINES_ITEM()
public:
    TCatUFPlateItem();
    ~TCatUFPlateItem() override;

    double GetsWL() const { return FsWL; }
    void SetsWL(double value) { FsWL = value; }
    // The thickness in mm; undefined while the thickness is.
    double GetsWLmm() const;
    double GetLambdaWL() const { return FLambdaWL; }
    void SetLambdaWL(double value) { FLambdaWL = value; }

    // ---- sizes
    qint32 GetItemSizesCount() const { return qint32(FSizes.size()); }
    TUFPlateItemSize *GetItemSize(qint32 index) const;
    // A new empty size at the index (appended beyond the sizes); the plate owns it.
    TUFPlateItemSize *InsertItemSize(qint32 index);
    void DeleteItemSize(qint32 index);

    qint32 GetSubItemCount() const override { return GetItemSizesCount(); }
    TLinesItem *GetSubItem(qint32 index) const override { return GetItemSize(index); }
    bool IsEmpty() const override;
    void Compact() override;
    // Predefined plates pass; others are checked by the fields of their module's R_CatItem.
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    double FsWL, FLambdaWL;
    std::vector<std::unique_ptr<TUFPlateItemSize>> FSizes;
};
