#pragma once
// Material elements of manufacturers' underfloor systems (clips, boards, rails, tapes, ...): the
// catalogue item of an element with its units, package, price and order number; its variant with
// size rows; the size row, which takes units, usage and description from its element when it sets
// none itself; and IElementSizeItem, through which the quantity pass reads an element without
// rows and a size row alike.
//
// Element stream (after the TSDPPicBloCatItem part): D_PiecesInPackage, D_UsageUnitsCount (8-byte
// reals), D_UsageUnit, D_ItemUnit, D_PackageUnit (int32), D_Size (string), D_UnitSize (int32),
// D_SizeTemplate, D_CatSymbol (strings), then the price block: Price (8-byte real), PriceCurrency
// (int32), PiecesInPackage (8-byte real). An element with rows then writes its own fields, an
// int32 row count and each row without a class code. Row stream: CatSymbol, D_PiecesInPackage,
// D_UsageUnitsCount, D_UsageUnit, D_ItemUnit, D_PackageUnit, D_Description, D_Size, D_UnitSize,
// price block, then the kind's own fields. D_Unit is held in memory only.
#include "catalogue/items/CatItemLayers.h"
#include "lib/items/DatObject.h"

#include <QStringList>
#include <memory>
#include <vector>

class TCustomCatElementMatItem;
class TElementMatSetResultItem;
class TElementMatSetSelectionParams;
class TElementMatSetSingleGroupResult;

// Unit codes of items, packages and sizes.
namespace UFUnit {
constexpr qint32 M = 2;
constexpr qint32 Cm = 4;
constexpr qint32 Mm = 6;
constexpr qint32 M2 = 10;
constexpr qint32 M3 = 20;
constexpr qint32 Kg = 30;
constexpr qint32 Pieces = 35;
} // namespace UFUnit

// The price block of the price lists: price, currency, pieces per package (0 in a new item), read
// and written as one block (catalogue/modules/CatWithDocModules).
struct TUFPriceBlock {
    double Price = 0, PiecesInPackage = 0;
    qint32 Currency = 0;
    void Load(TObjectStream &stream);
    void Store(TObjectStream &stream) const;
};

// An item kind priced by the price block: the system and automation elements, the element size
// rows and the connection-bar rows. The kind publishes Price, PriceCurrency and PiecesInPackage,
// streams the block where its format has it and copies it with its fields.
template <class Base>
class TUFPriceBlockItem : public Base {
public:
    double GetPrice() const { return FPriceBlock.Price; }
    void SetPrice(double value) { FPriceBlock.Price = value; }
    double GetItemPrice() const override { return FPriceBlock.Price; }
    qint32 GetPriceCurrency() const override { return FPriceBlock.Currency; }
    void SetPriceCurrency(qint32 value) override { FPriceBlock.Currency = value; }
    double GetPiecesInPackage() const override { return FPriceBlock.PiecesInPackage; }
    void SetPiecesInPackage(double value) { FPriceBlock.PiecesInPackage = value; }

protected:
    void LoadPriceBlock(TObjectStream &stream) { FPriceBlock.Load(stream); }
    void StorePriceBlock(TObjectStream &stream) const { FPriceBlock.Store(stream); }
    void CopyPriceBlockTo(TUFPriceBlockItem &target) const { target.FPriceBlock = FPriceBlock; }

private:
    TUFPriceBlock FPriceBlock;
};

// What the system elements here and the automation elements (automation/AutomationElements) share:
// the order number D_CatSymbol, the size text and its unit, the usage unit and count, the match
// mark of a selection, and the price block of the price lists (price, currency, pieces per
// package). Each family writes these fields in its own stream order; the price block is read and
// written here.
class TCustomUFPricedElementItem : public TUFPriceBlockItem<TSDPPicBloCatItem> {
    Q_GADGET
    Q_PROPERTY(QString D_CatSymbol READ GetD_CatSymbol WRITE SetD_CatSymbol)
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol)
    Q_PROPERTY(QString D_Size READ GetD_Size WRITE SetD_Size)
    Q_PROPERTY(qint32 D_UnitSize READ GetD_UnitSize WRITE SetD_UnitSize)
    Q_PROPERTY(qint32 UnitSize READ GetUnitSize)
    Q_PROPERTY(qint32 D_UsageUnit READ GetD_UsageUnit WRITE SetD_UsageUnit)
    Q_PROPERTY(qint32 UsageUnit READ GetUsageUnit)
    Q_PROPERTY(double D_UsageUnitsCount READ GetD_UsageUnitsCount WRITE SetD_UsageUnitsCount)
    Q_PROPERTY(double UsageUnitsCount READ GetUsageUnitsCount)
    Q_PROPERTY(double Price READ GetPrice WRITE SetPrice)
    Q_PROPERTY(qint32 PriceCurrency READ GetPriceCurrency WRITE SetPriceCurrency)
    Q_PROPERTY(double PiecesInPackage READ GetPiecesInPackage WRITE SetPiecesInPackage)
    Q_PROPERTY(QString ItemPriceStr READ GetItemPriceStr)
    Q_PROPERTY(bool Matched READ GetMatched WRITE SetMatched)
    ZRG_LINES_ITEM()
public:
    TCustomUFPricedElementItem();
    ~TCustomUFPricedElementItem() override;

    QString GetD_CatSymbol() const { return FD_CatSymbol; }
    // Trimmed.
    void SetD_CatSymbol(const QString &value) { FD_CatSymbol = value.trimmed(); }
    QString GetCatSymbol() const override { return FD_CatSymbol; }
    QString GetD_Size() const { return FD_Size; }
    void SetD_Size(const QString &value) { FD_Size = value; }
    qint32 GetD_UnitSize() const { return FD_UnitSize; }
    void SetD_UnitSize(qint32 value) { FD_UnitSize = value; }
    qint32 GetD_UsageUnit() const { return FD_UsageUnit; }
    void SetD_UsageUnit(qint32 value) { FD_UsageUnit = value; }
    double GetD_UsageUnitsCount() const { return FD_UsageUnitsCount; }
    void SetD_UsageUnitsCount(double value) { FD_UsageUnitsCount = value; }
    // Effective values: the entered ones; kinds give defaults for undefined ones.
    virtual qint32 GetUnitSize() const { return FD_UnitSize; }
    virtual qint32 GetUsageUnit() const { return FD_UsageUnit; }
    virtual double GetUsageUnitsCount() const { return FD_UsageUnitsCount; }

    void SetItemPrice(double value) override { SetPrice(value); }
    bool GetMatched() const { return FMatched; }
    void SetMatched(bool value) { FMatched = value; }

protected:
    // The fields above but the match mark.
    void CopyFieldsTo(TStreamableObject &target) override;

    QString FD_CatSymbol, FD_Size;
    qint32 FD_UnitSize, FD_UsageUnit;
    double FD_UsageUnitsCount;

private:
    bool FMatched = false;
};

// What the quantity pass reads of an element without rows or of a size row.
class IElementSizeItem {
public:
    virtual ~IElementSizeItem();
    // Packages, delivered quantity and prices of a result row for a need.
    virtual void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) = 0;
    virtual double SizePrice() const = 0;
    virtual qint32 SizePriceCurrency() const = 0;
    virtual double SizePiecesInPackage() const = 0;
    virtual qint32 SizeItemUnit() const = 0;
    virtual qint32 SizePackageUnit() const = 0;
    virtual qint32 SizeUsageUnit() const = 0;
    virtual double SizeUsageUnitsCount() const = 0;
    virtual QString SizeCatSymbol() const = 0;
    // The element the row belongs to (an element answers itself).
    virtual TCustomCatElementMatItem *SizeElement() const = 0;
};

// IElementSizeItem answered from Kind's own price block, units and usage count; Kind answers the
// pieces per package, the order number and the element.
template <class Kind>
class TUFElementSizeAnswers : public IElementSizeItem {
public:
    double SizePrice() const override { return Self().GetPrice(); }
    qint32 SizePriceCurrency() const override { return Self().GetPriceCurrency(); }
    qint32 SizeItemUnit() const override { return Self().GetItemUnit(); }
    qint32 SizePackageUnit() const override { return Self().GetPackageUnit(); }
    qint32 SizeUsageUnit() const override { return Self().GetUsageUnit(); }
    double SizeUsageUnitsCount() const override { return Self().GetD_UsageUnitsCount(); }

private:
    const Kind &Self() const { return static_cast<const Kind &>(*this); }
};

class TCustomCatElementMatItem : public TCustomUFPricedElementItem, public TUFElementSizeAnswers<TCustomCatElementMatItem> {
    Q_GADGET
    Q_PROPERTY(qint32 D_ItemUnit READ GetD_ItemUnit WRITE SetD_ItemUnit)
    Q_PROPERTY(qint32 D_PackageUnit READ GetD_PackageUnit WRITE SetD_PackageUnit)
    Q_PROPERTY(double D_PiecesInPackage READ GetD_PiecesInPackage WRITE SetD_PiecesInPackage)
    Q_PROPERTY(QString D_SizeTemplate READ GetD_SizeTemplate WRITE SetD_SizeTemplate)
    Q_PROPERTY(qint32 ItemUnit READ GetItemUnit)
    Q_PROPERTY(qint32 PackageUnit READ GetPackageUnit)
    ZRG_LINES_ITEM()
public:
    TCustomCatElementMatItem();
    ~TCustomCatElementMatItem() override;

    // Writing CatSymbol changes nothing: the order number is D_CatSymbol.
    void SetCatSymbol(const QString &) override {}
    qint32 GetD_ItemUnit() const { return FD_ItemUnit; }
    void SetD_ItemUnit(qint32 value) { FD_ItemUnit = value; }
    qint32 GetD_PackageUnit() const { return FD_PackageUnit; }
    void SetD_PackageUnit(qint32 value) { FD_PackageUnit = value; }
    double GetD_PiecesInPackage() const { return FD_PiecesInPackage; }
    void SetD_PiecesInPackage(double value) { FD_PiecesInPackage = value; }
    QString GetD_SizeTemplate() const { return FD_SizeTemplate; }
    void SetD_SizeTemplate(const QString &value) { FD_SizeTemplate = value; }
    qint32 GetD_Unit() const { return FD_Unit; }
    void SetD_Unit(qint32 value) { FD_Unit = value; }

    // Effective units: the entered value; kinds give defaults for an undefined one.
    virtual qint32 GetItemUnit() const { return FD_ItemUnit; }
    // D_PackageUnit, else ItemUnit.
    virtual qint32 GetPackageUnit() const;
    // D_UnitSize, else ItemUnit.
    qint32 GetUnitSize() const override;
    QString GetSize() const override { return FD_Size; }
    // Size, a blank and the caption of UnitSize.
    QString GetSizeUnitRes() const;

    // The pipe spacings the last chosen row allows, as texts: sorted, no duplicates.
    const QStringList &GetSpacingTexts() const { return FSpacingTexts; }
    void ClearSpacingTexts() { FSpacingTexts.clear(); }
    void AddSpacingText(const QString &text);

    // ---- rows: an element without size rows is its own single row
    virtual qint32 GetSizeCount() const { return 1; }
    virtual IElementSizeItem *GetSizeRow(qint32 index);
    qint32 GetSubItemCount() const override { return GetSizeCount(); }
    TLinesItem *GetSubItem(qint32 index) const override;

    // ---- quantity pass
    // Makes the result row of the parameters into the group (none: the row is freed); returns the
    // chosen row, none when nothing fits. Nothing in the base.
    virtual IElementSizeItem *MakeResultItem(const TElementMatSetSelectionParams &params,
                                             TElementMatSetSingleGroupResult *group);
    // Nothing in the base: kinds apply their package rule.
    void CalcPackages(IElementSizeItem *instance, TElementMatSetResultItem &row, double need) override;
    // Adds the display symbol.
    virtual void CollectMaterialSymbols(QStringList &list) const;
    virtual void CollectMaterialLayers(QStringList &) const {}

    // ---- IElementSizeItem
    // The pieces of the priced package when the price block has them, else the entered
    // D_PiecesInPackage (the catalogue's own entry; undefined when neither is positive).
    double SizePiecesInPackage() const override;
    QString SizeCatSymbol() const override { return FD_CatSymbol; }
    TCustomCatElementMatItem *SizeElement() const override { return const_cast<TCustomCatElementMatItem *>(this); }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FD_SizeTemplate;
    qint32 FD_ItemUnit, FD_PackageUnit;
    qint32 FD_Unit = 0;
    double FD_PiecesInPackage;
    QStringList FSpacingTexts;
};

class TCustomElementMatItemSize;

// An element with size rows. The rows keep the order they were read or added in; a copy sorts
// its rows once by the kind's row order.
class TCustomCatElementMatWithSizesItem : public TCustomCatElementMatItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TCustomCatElementMatWithSizesItem();
    ~TCustomCatElementMatWithSizesItem() override;

    qint32 GetSizeCount() const override { return qint32(FSizes.size()); }
    IElementSizeItem *GetSizeRow(qint32 index) override;
    TCustomElementMatItemSize *GetSize(qint32 index) const;
    // A new empty row of the kind at the index (appended beyond the rows), linked to the element.
    TCustomElementMatItemSize *InsertSize(qint32 index);
    void DeleteSize(qint32 index);
    // Drops empty rows.
    void Compact() override;
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    // A new row of the kind.
    virtual std::unique_ptr<TCustomElementMatItemSize> NewSize() const = 0;
    // The kind's row order; none keeps the rows as they are.
    virtual bool SizeLess(const TCustomElementMatItemSize &, const TCustomElementMatItemSize &) const { return false; }
    virtual bool HasSizeOrder() const { return false; }
    // The kind's own element fields, written before the rows.
    virtual void LoadOwnFields(TObjectStream &) {}
    virtual void StoreOwnFields(TObjectStream &) {}
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::vector<std::unique_ptr<TCustomElementMatItemSize>> FSizes;
};

class TCustomElementMatItemSize : public TUFPriceBlockItem<TDatObject>,
                                  public TUFElementSizeAnswers<TCustomElementMatItemSize> {
    Q_GADGET
    Q_PROPERTY(QString CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(QString D_CatSymbol READ GetCatSymbol WRITE SetCatSymbol)
    Q_PROPERTY(QString D_Description READ GetD_Description WRITE SetD_Description)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(QString D_Size READ GetD_Size WRITE SetD_Size)
    Q_PROPERTY(QString Size READ GetSize)
    Q_PROPERTY(double D_UsageUnitsCount READ GetD_UsageUnitsCount WRITE SetD_UsageUnitsCount)
    Q_PROPERTY(double D_PiecesInPackage READ GetD_PiecesInPackage WRITE SetD_PiecesInPackage)
    Q_PROPERTY(double Price READ GetPrice WRITE SetPrice)
    Q_PROPERTY(qint32 PriceCurrency READ GetPriceCurrency WRITE SetPriceCurrency)
    Q_PROPERTY(double PiecesInPackage READ GetPiecesInPackage WRITE SetPiecesInPackage)
    Q_PROPERTY(QString D_ItemPriceStr READ GetItemPriceStr)
    ZRG_LINES_ITEM()
public:
    TCustomElementMatItemSize();
    ~TCustomElementMatItemSize() override;

    // The element the row belongs to; none for a free row.
    TCustomCatElementMatItem *GetElement() const { return FElement; }
    void SetElement(TCustomCatElementMatItem *element) { FElement = element; }

    QString GetCatSymbol() const override { return FCatSymbol; }
    void SetCatSymbol(const QString &value) override { FCatSymbol = value.trimmed(); }
    QString GetD_Description() const { return FD_Description; }
    void SetD_Description(const QString &value) { FD_Description = value; }
    // D_Description, else the element's.
    virtual QString GetDescription() const;
    QString GetD_Size() const { return FD_Size; }
    void SetD_Size(const QString &value) { FD_Size = value; }
    QString GetSize() const override { return FD_Size; }
    qint32 GetD_ItemUnit() const { return FD_ItemUnit; }
    void SetD_ItemUnit(qint32 value) { FD_ItemUnit = value; }
    qint32 GetD_PackageUnit() const { return FD_PackageUnit; }
    void SetD_PackageUnit(qint32 value) { FD_PackageUnit = value; }
    qint32 GetD_UnitSize() const { return FD_UnitSize; }
    void SetD_UnitSize(qint32 value) { FD_UnitSize = value; }
    qint32 GetD_Unit() const { return FD_Unit; }
    void SetD_Unit(qint32 value) { FD_Unit = value; }
    // The row's usage unit, else the element's.
    qint32 GetD_UsageUnit() const;
    void SetD_UsageUnit(qint32 value) { FD_UsageUnit = value; }
    double GetD_UsageUnitsCount() const { return FD_UsageUnitsCount; }
    void SetD_UsageUnitsCount(double value) { FD_UsageUnitsCount = value; }
    double GetD_PiecesInPackage() const { return FD_PiecesInPackage; }
    void SetD_PiecesInPackage(double value) { FD_PiecesInPackage = value; }

    // Effective units with fall-back to the element.
    virtual qint32 GetItemUnit() const;
    virtual qint32 GetPackageUnit() const;
    virtual qint32 GetUnitSize() const;
    qint32 GetUsageUnit() const { return GetD_UsageUnit(); }
    // The building material of a board row; empty in the base.
    virtual QString GetBCMatSymbol() const { return {}; }
    // The element's unique symbol, Size and CatSymbol.
    virtual QString GetUniqueSymbol() const;

    // ---- IElementSizeItem
    void CalcPackages(IElementSizeItem *, TElementMatSetResultItem &, double) override {}
    // As the element's, the row's entry first, then the element's.
    double SizePiecesInPackage() const override;
    QString SizeCatSymbol() const override { return FCatSymbol; }
    TCustomCatElementMatItem *SizeElement() const override { return FElement; }

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TCustomCatElementMatItem *FElement = nullptr;
    QString FCatSymbol, FD_Description, FD_Size;
    qint32 FD_ItemUnit, FD_PackageUnit, FD_UnitSize, FD_UsageUnit;
    qint32 FD_Unit = 0;
    double FD_PiecesInPackage, FD_UsageUnitsCount;
};

// Bytes of the smallest stored row of the base (empty strings).
constexpr qint64 KMinStoredElementSize = 3 * 2 + 2 * 8 + 4 * 4 + 8 + 4 + 8;
