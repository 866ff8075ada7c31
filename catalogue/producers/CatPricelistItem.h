#pragma once
// Price lists: a product entry (symbol, producer, unique symbol, number in the documentation
// editor, degree of matching) with its price rows, one per market (price, currency, dates,
// groups). Rows are stored inside their entry without codes; pieces per package, unit and the
// row's description are working values kept by copies, never stored.
#include "catalogue/items/CatItemLayers.h"
#include "lib/streams/FieldTable.h"

#include <memory>

class TFileVerInfo;
class TObjectCollection;
class TCatPricelistItem;

class TPricelistItemPrice : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(qint32 D_Country READ GetCountry WRITE SetCountry)
    Q_PROPERTY(qint32 Country READ GetCountry)
    Q_PROPERTY(double D_Price READ GetItemPrice WRITE SetItemPrice)
    Q_PROPERTY(double Price READ GetItemPrice)
    Q_PROPERTY(qint32 D_Currency READ GetPriceCurrency)
    Q_PROPERTY(qint32 Currency READ GetPriceCurrency)
    Q_PROPERTY(QString D_AddDate READ GetAddDate)
    Q_PROPERTY(QString AddDate READ GetAddDate)
    Q_PROPERTY(QString D_AssortmentGroup READ GetAssortmentGroup)
    Q_PROPERTY(QString AssortmentGroup READ GetAssortmentGroup)
    Q_PROPERTY(QString D_DiscountGroup READ GetDiscountGroup)
    Q_PROPERTY(QString DiscountGroup READ GetDiscountGroup)
    Q_PROPERTY(QString D_Description READ GetRowDescription)
    Q_PROPERTY(QString Description READ GetRowDescription)
    Q_PROPERTY(double D_PiecesInPackage READ GetPiecesInPackage)
    Q_PROPERTY(double PiecesInPackage READ GetPiecesInPackage)
    Q_PROPERTY(qint32 D_ItemUnit READ GetItemUnit)
    Q_PROPERTY(qint32 ItemUnit READ GetItemUnit)
    ZRG_LINES_ITEM()
public:
    // Integers undefined, reals -1e17.
    TPricelistItemPrice();
    ~TPricelistItemPrice() override;

    qint32 GetCountry() const { return FCountry; }
    void SetCountry(qint32 value) { FCountry = value; }
    double GetItemPrice() const override { return FPrice; }
    void SetItemPrice(double value) override { FPrice = value; }
    qint32 GetPriceCurrency() const override { return FCurrency; }
    void SetPriceCurrency(qint32 value) override { FCurrency = value; }
    QString GetAddDate() const { return FAddDate; }
    void SetAddDate(const QString &value) { FAddDate = value; }
    QString GetAssortmentGroup() const { return FAssortmentGroup; }
    void SetAssortmentGroup(const QString &value) { FAssortmentGroup = value; }
    QString GetDiscountGroup() const { return FDiscountGroup; }
    void SetDiscountGroup(const QString &value) { FDiscountGroup = value; }
    QString GetRowDescription() const { return FRowDescription; }
    void SetRowDescription(const QString &value) { FRowDescription = value; }
    double GetPiecesInPackage() const override { return FPiecesInPackage; }
    void SetPiecesInPackage(double value) { FPiecesInPackage = value; }
    qint32 GetItemUnit() const { return FItemUnit; }
    void SetItemUnit(qint32 value) { FItemUnit = value; }
    // The product entry that holds the row (not owned).
    TCatPricelistItem *GetPricelistItem() const { return FEntry; }
    void SetPricelistItem(TCatPricelistItem *entry) { FEntry = entry; }

    // Market, price and currency undefined (the other facets are not tested).
    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FCountry;
    double FPrice;
    qint32 FCurrency;
    QString FAddDate, FAssortmentGroup, FDiscountGroup, FRowDescription;
    double FPiecesInPackage;
    qint32 FItemUnit;
    TCatPricelistItem *FEntry = nullptr;
    // The stored fields, in stream order.
    static const TStreamField<TPricelistItemPrice> KFields[];
};

class TCatPricelistItem : public TSDPPicBloCatItem {
    Q_GADGET
    Q_PROPERTY(QString D_UniqueSymbol READ GetUniqueSymbol WRITE SetD_UniqueSymbol)
    Q_PROPERTY(QString UniqueSymbol READ GetUniqueSymbol)
    Q_PROPERTY(QString D_CatNumberPordex READ GetCatNumberPordex WRITE SetCatNumberPordex)
    Q_PROPERTY(QString CatNumberPordex READ GetCatNumberPordex)
    Q_PROPERTY(qint32 D_Matched READ GetMatched WRITE SetMatched)
    Q_PROPERTY(qint32 Matched READ GetMatched)
    ZRG_LINES_ITEM()
public:
    TCatPricelistItem();
    ~TCatPricelistItem() override;

    QString GetUniqueSymbol() const override { return FUniqueSymbol; }
    void SetD_UniqueSymbol(const QString &value) { FUniqueSymbol = value; }
    QString GetCatNumberPordex() const { return FCatNumberPordex; }
    void SetCatNumberPordex(const QString &value) { FCatNumberPordex = value; }
    // 100: fully matched.
    qint32 GetMatched() const { return FMatched; }
    void SetMatched(qint32 value) { FMatched = value; }
    // The price rows (owned; each knows this entry).
    TObjectCollection *GetPrices() const { return FPrices.get(); }
    // Takes ownership and makes this entry the row's.
    void AddPrice(TPricelistItemPrice *row);
    qint32 GetSubItemCount() const override;
    TLinesItem *GetSubItem(qint32 index) const override;
    // Image 0 of the module's glyphs when fully matched, else image 1.
    qint16 GetImageIndex() const override { return FMatched == 100 ? 0 : 1; }
    bool IsEmpty() const override;
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FUniqueSymbol, FCatNumberPordex;
    std::unique_ptr<TObjectCollection> FPrices;
    // Working values of their users; neither stored nor read here.
    QString FWorkProducer;
    double FWorkReal1 = 0;
    qint32 FWorkInt = 35;
    double FWorkReal2 = 1;
    qint32 FMatched = 0;
};

// "TOVCDYYY1.61" (written) and "TOVCDYYY1.60".
TFileVerInfo &PricelistFileVerInfo();
