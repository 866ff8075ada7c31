/*
 * Implements the catalogue element, its variant with size rows and the size row itself: streaming,
 * copying, row handling and fall-back values. An element without rows hands itself out as row 0,
 * so callers walk both variants through GetSizeRow. A row holds a plain pointer to its element and
 * asks it for values it lacks, so the link has to be set on insert, on load and after copying.
 * Each Load reads fields in exactly the order its Store writes them, with the inherited part
 * first, then a kind's own fields, then the rows.
 */
#include "underfloor/elements/ElementMatItems.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "underfloor/elements/ElementMatSetResults.h"

#include <algorithm>

ZRG_STREAM_CLASS_INHERITED(TCustomUFPricedElementItem, TSDPPicBloCatItem)
ZRG_STREAM_CLASS_INHERITED(TCustomCatElementMatItem, TCustomUFPricedElementItem)
ZRG_STREAM_CLASS_INHERITED(TCustomCatElementMatWithSizesItem, TCustomCatElementMatItem)
ZRG_STREAM_CLASS_INHERITED(TCustomElementMatItemSize, TDatObject)

namespace {
constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data

bool DefI(qint32 v) { return !IsUndefinedInt(v); }

// Captions of the unit codes.
QString UnitCaption(qint32 unit)
{
    // An undefined or unlisted code gives an empty caption, not an error.
    switch (unit) {
    case 2: return QStringLiteral("m");
    case 4: return QStringLiteral("cm");
    case 6: return QStringLiteral("mm");
    case 10: return QStringLiteral("m2");
    case 12: return QStringLiteral("cm2");
    case 14: return QStringLiteral("mm2");
    case 20: return QStringLiteral("m3");
    case 22: return QStringLiteral("dm3 (l)");
    case 24: return QStringLiteral("cm3 (ml)");
    case 30: return QStringLiteral("kg");
    case 32: return QStringLiteral("g");
    case 34: return QStringLiteral("mg");
    case 35: return QStringLiteral("Stck.");
    default: return {};
    }
}
} // namespace

void TUFPriceBlock::Load(TObjectStream &stream) { ReadPriceBlock(stream, Price, PiecesInPackage, Currency); }
void TUFPriceBlock::Store(TObjectStream &stream) const { WritePriceBlock(stream, Price, PiecesInPackage, Currency); }

// ------------------------------------------------------------------ TCustomUFPricedElementItem

TCustomUFPricedElementItem::TCustomUFPricedElementItem()
    : FD_UnitSize(UndefInt), FD_UsageUnit(UndefInt), FD_UsageUnitsCount(UndefReal)
{
}

TCustomUFPricedElementItem::~TCustomUFPricedElementItem() = default;

void TCustomUFPricedElementItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be of this class or one derived from it.
    auto &t = static_cast<TCustomUFPricedElementItem &>(target);
    t.FD_CatSymbol = FD_CatSymbol;
    t.FD_Size = FD_Size;
    t.FD_UnitSize = FD_UnitSize;
    t.FD_UsageUnit = FD_UsageUnit;
    t.FD_UsageUnitsCount = FD_UsageUnitsCount;
    CopyPriceBlockTo(t);
}

IElementSizeItem::~IElementSizeItem() = default;

// ------------------------------------------------------------------ TCustomCatElementMatItem

TCustomCatElementMatItem::TCustomCatElementMatItem()
    : FD_ItemUnit(UndefInt), FD_PackageUnit(UndefInt), FD_PiecesInPackage(UndefReal)
{
}

TCustomCatElementMatItem::~TCustomCatElementMatItem() = default;

qint32 TCustomCatElementMatItem::GetPackageUnit() const
{
    // The fall-back goes through the virtual GetItemUnit, so a default given by a kind also
    // reaches the package unit.
    return DefI(FD_PackageUnit) ? FD_PackageUnit : GetItemUnit();
}

qint32 TCustomCatElementMatItem::GetUnitSize() const { return DefI(FD_UnitSize) ? FD_UnitSize : GetItemUnit(); }

QString TCustomCatElementMatItem::GetSizeUnitRes() const
{
    // Size "16" with unit code 6 gives "16 mm". When the unit has no caption, the text still ends
    // with the blank.
    return GetSize() + QLatin1Char(' ') + UnitCaption(GetUnitSize());
}

void TCustomCatElementMatItem::AddSpacingText(const QString &text)
{
    // The binary search relies on the list being sorted already, which holds because texts enter
    // only here. The order is that of texts, not numbers: "10" comes before "5". A text already
    // present is found at its own place and not added again.
    const auto at = std::lower_bound(FSpacingTexts.begin(), FSpacingTexts.end(), text);
    if (at == FSpacingTexts.end() || *at != text)
        FSpacingTexts.insert(at, text);
}

IElementSizeItem *TCustomCatElementMatItem::GetSizeRow(qint32 index) { return index == 0 ? this : nullptr; }

TLinesItem *TCustomCatElementMatItem::GetSubItem(qint32 index) const
{
    // GetSizeRow is not const, hence the const_cast. As it is virtual, an element with rows
    // answers its size rows here.
    IElementSizeItem *row = const_cast<TCustomCatElementMatItem *>(this)->GetSizeRow(index);
    // IElementSizeItem and TLinesItem are unrelated bases, so only a dynamic_cast can cross from
    // one to the other. A null row stays null.
    return dynamic_cast<TLinesItem *>(row);
}

IElementSizeItem *TCustomCatElementMatItem::MakeResultItem(const TElementMatSetSelectionParams &,
                                                           TElementMatSetSingleGroupResult *)
{
    return nullptr;
}

void TCustomCatElementMatItem::CalcPackages(IElementSizeItem *, TElementMatSetResultItem &, double) {}

void TCustomCatElementMatItem::CollectMaterialSymbols(QStringList &list) const { list.append(GetDisplaySymbol()); }

bool TCustomCatElementMatItem::IsEmpty() const
{
    // An order number alone is enough to make the element count as filled.
    return TCustomUFPricedElementItem::IsEmpty() && IsBlankText(FD_CatSymbol);
}

void TCustomCatElementMatItem::Load(TObjectStream &stream)
{
    TCustomUFPricedElementItem::Load(stream);
    // The usage, size and order number fields belong to the base class but are read here, since
    // each family has its own stream order. Moving a line here or in Store breaks the reading of
    // stored catalogues.
    FD_PiecesInPackage = stream.ReadDouble();
    FD_UsageUnitsCount = stream.ReadDouble();
    FD_UsageUnit = stream.ReadInteger();
    FD_ItemUnit = stream.ReadInteger();
    FD_PackageUnit = stream.ReadInteger();
    FD_Size = stream.ReadString();
    FD_UnitSize = stream.ReadInteger();
    FD_SizeTemplate = stream.ReadString();
    FD_CatSymbol = stream.ReadString();
    LoadPriceBlock(stream);
}

void TCustomCatElementMatItem::Store(TObjectStream &stream)
{
    TCustomUFPricedElementItem::Store(stream);
    stream.WriteDouble(FD_PiecesInPackage);
    stream.WriteDouble(FD_UsageUnitsCount);
    stream.WriteInteger(FD_UsageUnit);
    stream.WriteInteger(FD_ItemUnit);
    stream.WriteInteger(FD_PackageUnit);
    stream.WriteString(FD_Size);
    stream.WriteInteger(FD_UnitSize);
    stream.WriteString(FD_SizeTemplate);
    stream.WriteString(FD_CatSymbol);
    StorePriceBlock(stream);
}

namespace {
bool PositivePieces(double n) { return !IsUndefinedReal(n) && n > 0; }
} // namespace

double TCustomCatElementMatItem::SizePiecesInPackage() const
{
    // A new item has 0 in the price block, so the entered value is used: 0 there and 50 in
    // D_PiecesInPackage give 50. Zero, negative and undefined counts are all passed over.
    if (PositivePieces(GetPiecesInPackage()))
        return GetPiecesInPackage();
    return PositivePieces(FD_PiecesInPackage) ? FD_PiecesInPackage : UndefReal;
}

void TCustomCatElementMatItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomUFPricedElementItem::CopyFieldsTo(target);
    auto &t = static_cast<TCustomCatElementMatItem &>(target);
    t.FD_SizeTemplate = FD_SizeTemplate;
    t.FD_ItemUnit = FD_ItemUnit;
    t.FD_PackageUnit = FD_PackageUnit;
    t.FD_PiecesInPackage = FD_PiecesInPackage;
}

// ------------------------------------------------------------------ TCustomCatElementMatWithSizesItem

TCustomCatElementMatWithSizesItem::TCustomCatElementMatWithSizesItem() = default;
// Defined here, where the row class is complete, because destroying the vector deletes the rows.
TCustomCatElementMatWithSizesItem::~TCustomCatElementMatWithSizesItem() = default;

IElementSizeItem *TCustomCatElementMatWithSizesItem::GetSizeRow(qint32 index) { return GetSize(index); }

TCustomElementMatItemSize *TCustomCatElementMatWithSizesItem::GetSize(qint32 index) const
{
    return index >= 0 && index < GetSizeCount() ? FSizes[size_t(index)].get() : nullptr;
}

TCustomElementMatItemSize *TCustomCatElementMatWithSizesItem::InsertSize(qint32 index)
{
    // With 3 rows, index -2 inserts at 0 and index 9 appends at 3.
    const qint32 at = std::clamp(index, 0, GetSizeCount());
    std::unique_ptr<TCustomElementMatItemSize> size = NewSize();
    size->SetElement(this);
    // Taken before the move empties the unique_ptr. The row lives on the heap, so this pointer
    // stays valid when the vector grows, until the row is deleted.
    TCustomElementMatItemSize *made = size.get();
    FSizes.insert(FSizes.begin() + at, std::move(size));
    return made;
}

void TCustomCatElementMatWithSizesItem::DeleteSize(qint32 index)
{
    // An index out of range is ignored. Erasing frees the row, so pointers to it must not be used
    // afterwards.
    if (index >= 0 && index < GetSizeCount())
        FSizes.erase(FSizes.begin() + index);
}

void TCustomCatElementMatWithSizesItem::Compact()
{
    TCustomCatElementMatItem::Compact();
    FSizes.erase(std::remove_if(FSizes.begin(), FSizes.end(), [](const auto &size) { return size->IsEmpty(); }),
                 FSizes.end());
}

bool TCustomCatElementMatWithSizesItem::IsEmpty() const
{
    // Even blank rows make the element count as filled; Compact has to drop them first.
    return TCustomCatElementMatItem::IsEmpty() && FSizes.empty();
}

void TCustomCatElementMatWithSizesItem::Load(TObjectStream &stream)
{
    TCustomCatElementMatItem::Load(stream);
    LoadOwnFields(stream);
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // Dividing by the smallest row size gives the highest count the data could hold: 580 bytes
    // left allow 10 rows of 58 bytes, so a count of 11 throws. A negative BytesLeft sets only the
    // int32 limit.
    const qint64 most = left >= 0 ? left / KMinStoredElementSize : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    std::vector<std::unique_ptr<TCustomElementMatItemSize>> sizes;
    // The count is bounded by the data only when the remaining length is known. Otherwise at most
    // 64 places are reserved and the vector grows as rows really arrive.
    sizes.reserve(size_t(left >= 0 ? count : std::min<qint64>(count, 64)));
    for (qint64 i = 0; i < count; ++i) {
        std::unique_ptr<TCustomElementMatItemSize> size = NewSize();
        // The link is not part of the stream, so it must be set here.
        size->SetElement(this);
        size->Load(stream);
        sizes.push_back(std::move(size));
    }
    // The old rows are replaced only once all new ones are read; if a row throws, they remain,
    // though the element's other fields are already overwritten.
    FSizes = std::move(sizes);
}

void TCustomCatElementMatWithSizesItem::Store(TObjectStream &stream)
{
    TCustomCatElementMatItem::Store(stream);
    StoreOwnFields(stream);
    stream.WriteInteger(GetSizeCount());
    for (const auto &size : FSizes)
        size->Store(stream);
}

void TCustomCatElementMatWithSizesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCustomCatElementMatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCustomCatElementMatWithSizesItem &>(target);
    t.FSizes.clear();
    for (const auto &size : FSizes) {
        // While being copied, the row is still linked to the source element, from which
        // CopyFieldsTo takes a missing usage unit.
        std::unique_ptr<TCustomElementMatItemSize> copy(static_cast<TCustomElementMatItemSize *>(size->MakeCopy()));
        // The copied link points to the source element; without this the new row would take its
        // values from there and dangle once the source is freed.
        copy->SetElement(&t);
        t.FSizes.push_back(std::move(copy));
    }
    // The stable sort keeps rows that compare equal in their source order.
    if (t.HasSizeOrder())
        std::stable_sort(t.FSizes.begin(), t.FSizes.end(),
                         [&t](const auto &a, const auto &b) { return t.SizeLess(*a, *b); });
}

// ------------------------------------------------------------------ TCustomElementMatItemSize

TCustomElementMatItemSize::TCustomElementMatItemSize()
    : FD_ItemUnit(UndefInt), FD_PackageUnit(UndefInt), FD_UnitSize(UndefInt), FD_UsageUnit(UndefInt),
      FD_PiecesInPackage(UndefReal), FD_UsageUnitsCount(UndefReal)
{
}

TCustomElementMatItemSize::~TCustomElementMatItemSize() = default;

QString TCustomElementMatItemSize::GetDescription() const
{
    // A free row has nothing to fall back on and returns its own text, even when blank.
    if (!IsBlankText(FD_Description) || !FElement)
        return FD_Description;
    return FElement->GetDescription();
}

qint32 TCustomElementMatItemSize::GetD_UsageUnit() const
{
    if (DefI(FD_UsageUnit) || !FElement)
        return FD_UsageUnit;
    return FElement->GetUsageUnit();
}

qint32 TCustomElementMatItemSize::GetItemUnit() const
{
    if (DefI(FD_ItemUnit) || !FElement)
        return FD_ItemUnit;
    return FElement->GetItemUnit();
}

qint32 TCustomElementMatItemSize::GetPackageUnit() const
{
    // The next choice is the item unit, the row's or else the element's; the element's package
    // unit is not asked. With only the element's ItemUnit 35 and PackageUnit 30 set, the row
    // answers 35.
    return DefI(FD_PackageUnit) ? FD_PackageUnit : GetItemUnit();
}

qint32 TCustomElementMatItemSize::GetUnitSize() const
{
    if (DefI(FD_UnitSize) || !FElement)
        return FD_UnitSize;
    // The element may in turn fall back to its item unit, so a row without a size unit can end up
    // with that.
    return FElement->GetUnitSize();
}

QString TCustomElementMatItemSize::GetUniqueSymbol() const
{
    return (FElement ? FElement->GetUniqueSymbol() : QString()) + GetSize() + GetCatSymbol();
}

bool TCustomElementMatItemSize::IsEmpty() const
{
    return TDatObject::IsEmpty() && IsBlankText(FCatSymbol);
}

void TCustomElementMatItemSize::Load(TObjectStream &stream)
{
    FCatSymbol = stream.ReadString();
    FD_PiecesInPackage = stream.ReadDouble();
    FD_UsageUnitsCount = stream.ReadDouble();
    FD_UsageUnit = stream.ReadInteger();
    FD_ItemUnit = stream.ReadInteger();
    FD_PackageUnit = stream.ReadInteger();
    FD_Description = stream.ReadString();
    FD_Size = stream.ReadString();
    FD_UnitSize = stream.ReadInteger();
    LoadPriceBlock(stream);
}

void TCustomElementMatItemSize::Store(TObjectStream &stream)
{
    stream.WriteString(FCatSymbol);
    stream.WriteDouble(FD_PiecesInPackage);
    stream.WriteDouble(FD_UsageUnitsCount);
    // The raw field is written, not GetD_UsageUnit, so an undefined unit stays undefined and still
    // follows the element after loading.
    stream.WriteInteger(FD_UsageUnit);
    stream.WriteInteger(FD_ItemUnit);
    stream.WriteInteger(FD_PackageUnit);
    stream.WriteString(FD_Description);
    stream.WriteString(FD_Size);
    stream.WriteInteger(FD_UnitSize);
    StorePriceBlock(stream);
}

double TCustomElementMatItemSize::SizePiecesInPackage() const
{
    if (PositivePieces(GetPiecesInPackage()))
        return GetPiecesInPackage();
    if (PositivePieces(FD_PiecesInPackage))
        return FD_PiecesInPackage;
    // The element repeats the same two steps: a row with 0 and undefined, under an element priced
    // per 100 pieces, answers 100. A free row answers undefined.
    return FElement ? FElement->SizePiecesInPackage() : UndefReal;
}

void TCustomElementMatItemSize::CopyFieldsTo(TStreamableObject &target)
{
    TDatObject::CopyFieldsTo(target);
    auto &t = static_cast<TCustomElementMatItemSize &>(target);
    // A row copied on its own stays with the same element; when a whole element is copied, its
    // CopyFieldsTo links the row anew.
    t.FElement = FElement;
    t.FCatSymbol = FCatSymbol;
    t.FD_Description = FD_Description;
    t.FD_Size = FD_Size;
    t.FD_ItemUnit = FD_ItemUnit;
    t.FD_PackageUnit = FD_PackageUnit;
    t.FD_UnitSize = FD_UnitSize;
    // A row that took its element's usage unit keeps it as its own.
    t.FD_UsageUnit = GetD_UsageUnit();
    t.FD_PiecesInPackage = FD_PiecesInPackage;
    t.FD_UsageUnitsCount = FD_UsageUnitsCount;
    CopyPriceBlockTo(t);
}
