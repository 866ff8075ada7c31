/*
 * Holds price list entries with their price rows, copies them and moves them to and from streams.
 * An entry owns its rows and each row points back to it; AddPrice and Load set that pointer, while
 * copying a row leaves it alone. A row uses one field table for both stream directions. An entry
 * writes its own fields, then a row count, then the rows, and Load replaces the rows already held.
 */
#include "catalogue/producers/CatPricelistItem.h"

#include "catalogue/modules/CatWithDocModules.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS_INHERITED(TPricelistItemPrice, TSDPPicBloCatItem)
ZRG_STREAM_CLASS(TCatPricelistItem, TSDPPicBloCatItem, 586)

// ------------------------------------------------------------------ TPricelistItemPrice

TPricelistItemPrice::TPricelistItemPrice()
    : FCountry(UndefInt)
    , FPrice(UndefReal)
    , FCurrency(UndefInt)
    , FPiecesInPackage(UndefReal)
    , FItemUnit(UndefInt)
{
}

TPricelistItemPrice::~TPricelistItemPrice() = default;

bool TPricelistItemPrice::IsEmpty() const
{
    // A row holding just a date or a group still counts as empty. Comparing the price exactly
    // works because an unset price is the very constant the constructor assigned.
    return FCountry == UndefInt && FPrice == UndefReal && FCurrency == UndefInt;
}

// Load and Store both walk this table, so moving a field makes streams written earlier read into
// the wrong fields.
const TStreamField<TPricelistItemPrice> TPricelistItemPrice::KFields[] = {
    &TPricelistItemPrice::FCountry,  &TPricelistItemPrice::FPrice,         &TPricelistItemPrice::FCurrency,
    &TPricelistItemPrice::FAddDate, &TPricelistItemPrice::FDiscountGroup, &TPricelistItemPrice::FAssortmentGroup};

void TPricelistItemPrice::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TPricelistItemPrice::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TPricelistItemPrice::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TPricelistItemPrice &>(target);
    CopyFieldTable(*this, t, KFields);
    // These three are outside the table, so they are copied by hand.
    t.FRowDescription = FRowDescription;
    t.FPiecesInPackage = FPiecesInPackage;
    t.FItemUnit = FItemUnit;
}

// ------------------------------------------------------------------ TCatPricelistItem

TCatPricelistItem::TCatPricelistItem()
    : FPrices(std::make_unique<TObjectCollection>(0, &TPricelistItemPrice::StaticClass()))
{
}

// Defined here, where TObjectCollection is complete; unique_ptr cannot delete a type that is
// merely declared, as in the header.
TCatPricelistItem::~TCatPricelistItem() = default;

void TCatPricelistItem::AddPrice(TPricelistItemPrice *row)
{
    row->SetPricelistItem(this);
    FPrices->Add(row);
}

qint32 TCatPricelistItem::GetSubItemCount() const { return FPrices->Count(); }

TLinesItem *TCatPricelistItem::GetSubItem(qint32 index) const
{
    return index >= 0 && index < FPrices->Count() ? FPrices->GetItem(index) : nullptr;
}

bool TCatPricelistItem::IsEmpty() const
{
    return TSDPPicBloCatItem::IsEmpty() && FUniqueSymbol.trimmed().isEmpty() && FCatNumberPordex.trimmed().isEmpty();
}

bool TCatPricelistItem::CheckData(bool &ok, TCheckCounts &counts) { return CheckCatItemByModule(*this, 0, ok, counts); }

bool TCatPricelistItem::LocateError(TErrorItem *errorItem) { return LocateCatItemError(*this, errorItem); }

void TCatPricelistItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    FUniqueSymbol = stream.ReadString();
    FCatNumberPordex = stream.ReadString();
    FMatched = stream.ReadInteger();
    FPrices->FreeAll();
    FPrices->LoadOfClass(&TPricelistItemPrice::StaticClass(), stream);
    // The row's link to its entry is not in the stream and is restored here.
    for (qint32 i = 0; i < FPrices->Count(); ++i)
        if (auto *row = FPrices->ItemAs<TPricelistItemPrice>(i))
            row->SetPricelistItem(this);
}

void TCatPricelistItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    stream.WriteString(FUniqueSymbol);
    stream.WriteString(FCatNumberPordex);
    stream.WriteInteger(FMatched);
    // The count and the bare rows are what LoadOfClass reads back in Load: for two prices, a 2 and
    // then the fields of both rows.
    stream.WriteInteger(FPrices->Count());
    for (qint32 i = 0; i < FPrices->Count(); ++i)
        FPrices->At(i)->Store(stream);
}

void TCatPricelistItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatPricelistItem &>(target);
    t.FUniqueSymbol = FUniqueSymbol;
    t.FCatNumberPordex = FCatNumberPordex;
    t.FMatched = FMatched;
    t.FWorkProducer = FWorkProducer;
    t.FWorkReal1 = FWorkReal1;
    t.FWorkInt = FWorkInt;
    t.FWorkReal2 = FWorkReal2;
    // The target must be another entry, since its rows are freed before the copying starts.
    // AddPrice hands each new copy to the target, so the two entries share no row.
    t.FPrices->FreeAll();
    for (qint32 i = 0; i < FPrices->Count(); ++i)
        if (auto *row = FPrices->ItemAs<TPricelistItemPrice>(i))
            t.AddPrice(CopyOf(*row));
}

TFileVerInfo &PricelistFileVerInfo()
{
    static TFileVerInfo info({QStringLiteral("TOVCDYYY1.61"), QStringLiteral("TOVCDYYY1.60")}, true);
    return info;
}
