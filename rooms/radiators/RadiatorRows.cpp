/*
 * Implements the rows stored inside a radiator's record: size rows with their order data, and two
 * small rows of two real numbers each. Every row type can test itself for emptiness, load, store
 * and copy itself; the size row also has a shorter 16-bit stream form. A size row keeps a pointer
 * to its radiator and asks it for the order number and the length, so those answers depend on the
 * row being attached to an owner.
 */
#include "rooms/radiators/RadiatorRows.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "rooms/radiators/CatRadiatorItem.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TRadNItem, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TRadKvDnItem, TStreamableObject)
ZRG_STREAM_CLASS_INHERITED(TRadConnItem, TStreamableObject)

namespace {
constexpr qint64 TextMetres = 69200;   // "[m]"
constexpr qint64 TextElements = 69207; // "szt."
} // namespace

double ReadRadiatorReal48(TObjectStream &stream)
{
    // The tolerance works out at 1e8, so a value read within 1e8 of UndefReal becomes exactly
    // UndefReal and later IsUndefinedReal tests recognise it.
    const double v = stream.ReadReal48();
    // The undefined real has no exact 6-byte form: its nearest one stands for it.
    return std::fabs(v - UndefReal) <= 1e-9 * 1e17 ? UndefReal : v;
}

// ------------------------------------------------------------------ TRadNItem

TRadNItem::TRadNItem()
    : FNel(UndefInt)
    , FQcor(UndefReal)
    , FItemPrice(UndefReal)
    , FPriceCurrency(UndefSingle)
    , FPiecesInPackage(UndefReal)
{
}

TRadNItem::~TRadNItem() = default;

QString TRadNItem::GetCatSymbol() const
{
    // Without an owner, or when the owner does not list this row, the stored symbol is the answer;
    // otherwise the owner builds the order number from the row's position.
    if (!FRadItem)
        return FCatSymbol;
    const qint32 index = FRadItem->IndexOfSizeRow(this);
    return index < 0 ? FCatSymbol : FRadItem->GetSizeOrderNumber(index);
}

double TRadNItem::EffectiveQcor() const { return IsUndefinedReal(FQcor) ? 1.0 : FQcor; }

qint32 TRadNItem::GetPriceCurrency() const
{
    // The currency code is kept as a float. Infinite, NaN and undefined values give UndefInt, and
    // the 2e9 limit stays below the qint32 maximum of 2147483647, so the conversion below cannot
    // overflow.
    if (IsUndefinedSingle(FPriceCurrency) || !std::isfinite(FPriceCurrency) || std::fabs(FPriceCurrency) > 2e9f)
        return UndefInt;
    return qint32(std::nearbyint(FPriceCurrency));
}

void TRadNItem::SetPriceCurrency(qint32 value)
{
    FPriceCurrency = IsUndefinedInt(value) ? UndefSingle : float(value);
}

QString TRadNItem::GetSizeText() const
{
    if (FRadItem && FRadItem->GetPrefL()) {
        const qint32 index = FRadItem->IndexOfSizeRow(this);
        return FormatReal(0, 3, FRadItem->GetLength(index)) + QLatin1Char(' ') + LoadNumberedText(TextMetres);
    }
    // A row of 10 elements reads "10 szt."; an undefined count leaves the number out but keeps the
    // space and the unit.
    return (IsUndefinedInt(FNel) ? QString() : QString::number(FNel)) + QLatin1Char(' ')
           + LoadNumberedText(TextElements);
}

bool TRadNItem::IsEmpty() const
{
    // A correction factor of zero or less counts as not entered. The price, its currency and the
    // package size are not looked at.
    return FSymbol.trimmed().isEmpty() && FCatSymbol.trimmed().isEmpty() && IsUndefinedInt(FNel)
           && (IsUndefinedReal(FQcor) || FQcor <= 1e-15) && FDztInSeriesIndex == 255 && FFlags == 0;
}

void TRadNItem::Load(TObjectStream &stream)
{
    FSymbol = stream.ReadString();
    FCatSymbol = stream.ReadString();
    FNel = stream.ReadInteger();
    FQcor = stream.ReadDouble();
    FDztInSeriesIndex = stream.ReadByte();
    FFlags = stream.ReadWord();
    FItemPrice = stream.ReadDouble();
    // The float goes through the stream as its 4 raw bytes. The fixed fields take 4+8+1+2+8+4+8 =
    // 35 bytes, which leaves 4 of KMinStoredSize for the two empty texts.
    stream.Read(FPriceCurrency);
    FPiecesInPackage = stream.ReadDouble();
}

void TRadNItem::Store(TObjectStream &stream)
{
    stream.WriteString(FSymbol);
    stream.WriteString(FCatSymbol);
    stream.WriteInteger(FNel);
    stream.WriteDouble(FQcor);
    stream.WriteByte(FDztInSeriesIndex);
    stream.WriteWord(FFlags);
    stream.WriteDouble(FItemPrice);
    stream.Write(&FPriceCurrency, 4);
    stream.WriteDouble(FPiecesInPackage);
}

void TRadNItem::Load16(TObjectStream &stream)
{
    FNel = stream.ReadCompactInt();
    FDztInSeriesIndex = stream.ReadByte();
    // The flag byte is read only to keep the position, and Store16 writes false there: 2+1+1+6
    // bytes make the 10 of KStoredSize16.
    stream.ReadBoolean();
    FQcor = ReadRadiatorReal48(stream);
}

void TRadNItem::Store16(TObjectStream &stream)
{
    stream.WriteCompactInt(FNel);
    stream.WriteByte(FDztInSeriesIndex);
    stream.WriteBoolean(false);
    stream.WriteReal48(FQcor);
}

void TRadNItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TRadNItem &>(target);
    t.FSymbol = FSymbol;
    t.FCatSymbol = FCatSymbol;
    t.FNel = FNel;
    t.FQcor = FQcor;
    t.FDztInSeriesIndex = FDztInSeriesIndex;
    t.FFlags = FFlags;
    t.FItemPrice = FItemPrice;
    t.FPriceCurrency = FPriceCurrency;
    t.FPiecesInPackage = FPiecesInPackage;
    // The copy belongs to no radiator yet, so until SetRadItem is called its GetCatSymbol returns
    // the stored symbol.
    t.FRadItem = nullptr;
}

// ------------------------------------------------------------------ TRadKvDnItem

TRadKvDnItem::TRadKvDnItem()
    : b0(UndefReal)
    , b1(UndefReal)
{
}

TRadKvDnItem::~TRadKvDnItem() = default;

bool TRadKvDnItem::HasBoth() const { return !IsUndefinedReal(b0) && !IsUndefinedReal(b1); }

// This table drives the empty test, loading, storing and copying together, so a change of its
// order or length changes the stream format and must agree with KStoredSize (two 8-byte reals).
const TStreamField<TRadKvDnItem> TRadKvDnItem::KFields[] = {&TRadKvDnItem::b0, &TRadKvDnItem::b1};

bool TRadKvDnItem::IsEmpty() const { return FieldTableUndefined(*this, KFields); }

void TRadKvDnItem::Load(TObjectStream &stream) { LoadFieldTable(stream, *this, KFields); }

void TRadKvDnItem::Store(TObjectStream &stream) { StoreFieldTable(stream, *this, KFields); }

void TRadKvDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TStreamableObject::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TRadKvDnItem &>(target), KFields);
}

// ------------------------------------------------------------------ TRadConnItem

TRadConnItem::TRadConnItem()
    : Beta3(UndefReal)
    , KvCor(UndefReal)
{
}

TRadConnItem::~TRadConnItem() = default;

const TStreamField<TRadConnItem> TRadConnItem::KFields[] = {&TRadConnItem::Beta3, &TRadConnItem::KvCor};

bool TRadConnItem::IsEmpty() const { return FieldTableUndefined(*this, KFields); }

void TRadConnItem::Load(TObjectStream &stream) { LoadFieldTable(stream, *this, KFields); }

void TRadConnItem::Store(TObjectStream &stream) { StoreFieldTable(stream, *this, KFields); }

void TRadConnItem::CopyFieldsTo(TStreamableObject &target)
{
    TStreamableObject::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TRadConnItem &>(target), KFields);
}
