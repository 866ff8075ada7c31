/*
 * Holds one size row of a pipe: its dimensions in metres, flow limits, price and order data, with
 * a marker value for each number not given. The limit getters answer with the entered value or
 * else a fallback, which may depend on the inner diameter and the type of the owning pipe. Load,
 * Store and CopyFieldsTo share one field table, while the 16-bit format has a fixed layout of its
 * own.
 */
#include "pipes/PipeDnItem.h"

#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/CodePage.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeSeams.h"

#include <QtMath>
#include <algorithm>
#include <cstring>

ZRG_STREAM_CLASS_INHERITED(TPipeDnItem, TLinesItem)

namespace {
bool Def(double v) { return !IsUndefinedReal(v); }
// Bytes of the order number in a 16-bit row: 20 characters and a terminating zero.
constexpr int KOrderNumberBytes16 = 21;
} // namespace

// The numbers start as undefined because the getters rely on that marker to choose a fallback, and
// IsEmpty relies on it to recognise a blank row.
TPipeDnItem::TPipeDnItem()
    : FPriceCurrency(UndefInt)
    , FPiecesInPackage(UndefReal)
    , FDnom(UndefInt)
    , FDout(UndefReal)
    , FDins(UndefReal)
    , FDaddLay(UndefReal)
    , FLamdaAddLay(UndefReal)
    , FItemPrice(UndefReal)
    , FD_WminCH(UndefReal)
    , FD_WminWaterSupply(UndefReal)
    , FD_WminCyr(UndefReal)
    , FD_WmaxCH(UndefReal)
    , FD_WmaxWaterSupply(UndefReal)
    , FD_WmaxCyr(UndefReal)
    , FD_WmaxWaterSupplyDIN(UndefReal)
    , FLRollMax(UndefReal)
    , FLBarMax(UndefReal)
    , FD_LOPMax(UndefReal)
    , FD_RmaxWaterSupply(UndefInt)
    , FD_RmaxCyr(UndefInt)
{
}

TPipeDnItem::~TPipeDnItem() = default;

// The millimetre accessors convert to and from metres, so 18 mm is held as 0.018. The undefined
// marker is passed on unscaled; multiplied or divided, it would be taken for a real dimension.
double TPipeDnItem::GetDoutmm() const { return Def(FDout) ? FDout * 1000.0 : UndefReal; }
void TPipeDnItem::SetDoutmm(double value) { FDout = Def(value) ? value / 1000.0 : UndefReal; }
double TPipeDnItem::GetDinsmm() const { return Def(FDins) ? FDins * 1000.0 : UndefReal; }
void TPipeDnItem::SetDinsmm(double value) { FDins = Def(value) ? value / 1000.0 : UndefReal; }
qint32 TPipeDnItem::GetAddLayType() const { return ByteToInt(FAddLayType); }
void TPipeDnItem::SetAddLayType(qint32 value) { FAddLayType = IntToByte(value); }

qint32 TPipeDnItem::OwnerTyp() const { return FOwner ? FOwner->GetTyp() : UndefInt; }

// Without an entered value the figure of the inner diameter in metres serves as the velocity:
// 0.016 m gives 0.016. The cap applies to entered values as well, so 0.7 comes back as 0.5.
double TPipeDnItem::GetWminCH() const
{
    const double w = Def(FD_WminCH) ? FD_WminCH : FDins;
    if (!Def(w))
        return UndefReal;
    return std::min(w, 0.5);
}

// For owner type 3 the fallback is a step at 0.03 m, and exactly 0.03 already gives 0.5. For other
// types, or without an owner, it is ten times the diameter: 0.02 m gives 0.2. An entered value is
// returned uncapped.
double TPipeDnItem::GetWmaxCH() const
{
    if (Def(FD_WmaxCH))
        return FD_WmaxCH;
    if (!Def(FDins))
        return UndefReal;
    if (OwnerTyp() == 3)
        return FDins < 0.03 ? 0.3 : 0.5;
    return 10.0 * FDins;
}

double TPipeDnItem::GetWminWaterSupply() const
{
    if (Def(FD_WminWaterSupply))
        return FD_WminWaterSupply;
    // The diameter only decides whether there is a fallback; its size does not change the 0.2.
    return Def(FDins) ? 0.2 : UndefReal;
}

double TPipeDnItem::GetWmaxWaterSupply() const
{
    if (Def(FD_WmaxWaterSupply))
        return FD_WmaxWaterSupply;
    if (!Def(FDins))
        return UndefReal;
    // The bounds belong to the slower side: type 2 at exactly 0.04 m gets 1.5, and the default
    // case at exactly 0.05 m gets 1.0. A row without an owner takes the default case.
    switch (OwnerTyp()) {
    case 2: return FDins < 0.04 ? 2.0 : 1.5;
    case 3: return 1.5;
    default: return FDins < 0.05 ? 1.5 : 1.0;
    }
}

// These fallbacks are constants, so this group of getters gives a number even for a row without
// dimensions.
double TPipeDnItem::GetWminCyr() const { return Def(FD_WminCyr) ? FD_WminCyr : 0.2; }
double TPipeDnItem::GetWmaxCyr() const { return Def(FD_WmaxCyr) ? FD_WmaxCyr : 1.0; }
qint32 TPipeDnItem::GetRmaxWaterSupply() const
{
    return IsUndefinedInt(FD_RmaxWaterSupply) ? 3500 : FD_RmaxWaterSupply;
}
qint32 TPipeDnItem::GetRmaxCyr() const { return IsUndefinedInt(FD_RmaxCyr) ? 500 : FD_RmaxCyr; }

double TPipeDnItem::GetLOPMax() const
{
    if (Def(FD_LOPMax))
        return FD_LOPMax;
    return Def(FLRollMax) ? FLRollMax : 100.0;
}

double TPipeDnItem::GetLMax() const { return MaxDefinedReal(FLRollMax, FLBarMax); }

double TPipeDnItem::GetCapacity() const { return Def(FDins) ? M_PI * FDins * FDins / 4.0 : UndefReal; }

// The bore area in square metres is also the volume in cubic metres per metre of pipe, hence the
// factor 1000 for litres: 0.02 m gives about 0.314 litres per metre.
double TPipeDnItem::GetCapacityL() const
{
    const double c = GetCapacity();
    return Def(c) ? c * 1000.0 : UndefReal;
}

// The ring area between outer and inner diameter times the owner's GetRo; the added layer is not
// counted. With 0.020 and 0.016 m the area is about 0.000113, so a GetRo of 1000 gives about
// 0.113.
double TPipeDnItem::GetWeight() const
{
    if (!Def(FDins) || !Def(FDout) || !FOwner || IsUndefinedInt(FOwner->GetRo()))
        return UndefReal;
    return M_PI * (FDout * FDout - FDins * FDins) / 4.0 * FOwner->GetRo();
}

// With an owner the text is found by the position of this row, so the row has to be in the owner's
// list.
QString TPipeDnItem::GetSize() const
{
    if (!FOwner)
        return IsUndefinedInt(FDnom) ? QString() : QString::number(FDnom);
    return FOwner->GetDnText(FOwner->IndexOfRow(this), true);
}

// A flag of the row blocks the selection only when the matching option is switched on too.
bool TPipeDnItem::IsSelectable() const
{
    const TPipeCatalogueHooks &options = PipeCatalogueHooks();
    return !((GetNeedOrder() && options.NoSelNeedOrder) || (GetRemoved() && options.NoSelRemoved)
             || (GetNotRecommend() && options.NoSelNotRecommend));
}

// Symbols made of blanks count as empty, and 255 in the two byte fields means not set.
bool TPipeDnItem::IsEmpty() const
{
    return FSymbol.trimmed().isEmpty() && FCatSymbol.trimmed().isEmpty() && FDngInd == 255 && FFlags == 0
           && FAddLayType == 255 && IsUndefinedInt(FDnom) && !Def(FDout) && !Def(FDins) && !Def(FDaddLay)
           && !Def(FLamdaAddLay) && !Def(FItemPrice) && !Def(FD_WminCH) && !Def(FD_WminWaterSupply)
           && !Def(FD_WmaxCH) && !Def(FD_WmaxWaterSupply) && !Def(FD_WmaxWaterSupplyDIN) && !Def(FLRollMax)
           && !Def(FLBarMax) && !Def(FD_LOPMax);
}

// The order is the stored format, so moving, adding or removing an entry makes existing data
// unreadable. FItemPrice is listed twice and therefore stored twice; dropping one would shift all
// that follows.
const TStreamField<TPipeDnItem> TPipeDnItem::KFields[] = {
    &TPipeDnItem::FDngInd,           &TPipeDnItem::FDnom,
    &TPipeDnItem::FDout,             &TPipeDnItem::FDins,
    &TPipeDnItem::FItemPrice,        &TPipeDnItem::FD_WminCH,
    &TPipeDnItem::FD_WminWaterSupply, &TPipeDnItem::FD_WmaxCH,
    &TPipeDnItem::FD_WmaxWaterSupply, &TPipeDnItem::FD_WmaxWaterSupplyDIN,
    &TPipeDnItem::FD_LOPMax,         &TPipeDnItem::FD_WminCyr,
    &TPipeDnItem::FD_WmaxCyr,        &TPipeDnItem::FD_RmaxWaterSupply,
    &TPipeDnItem::FD_RmaxCyr,        &TPipeDnItem::FLRollMax,
    &TPipeDnItem::FLBarMax,          &TPipeDnItem::FFlags,
    &TPipeDnItem::FItemPrice,        &TPipeDnItem::FPriceCurrency,
    &TPipeDnItem::FPiecesInPackage};

void TPipeDnItem::Load(TObjectStream &stream)
{
    SetSymbol(stream.ReadString());
    SetCatSymbol(stream.ReadString());
    LoadFieldTable(stream, *this, KFields);
}

void TPipeDnItem::Store(TObjectStream &stream)
{
    stream.WriteString(FSymbol);
    stream.WriteString(FCatSymbol);
    StoreFieldTable(stream, *this, KFields);
}

// Reads a fixed layout whose order must match Store16. Fields outside it, such as FSymbol, keep
// the values they had.
void TPipeDnItem::Load16(TObjectStream &stream)
{
    FDngInd = IntToByte(stream.ReadCompactInt());
    FDnom = stream.ReadCompactInt();
    FDout = stream.ReadReal48();
    FDins = stream.ReadReal48();
    FItemPrice = stream.ReadReal48();
    FD_WminCH = stream.ReadReal48();
    FD_WmaxCH = stream.ReadReal48();
    char number[KOrderNumberBytes16];
    stream.ReadBuffer(number, KOrderNumberBytes16);
    // The search stops after 20 bytes, so a number without a terminating zero is still read within
    // the buffer.
    const qsizetype length = qsizetype(strnlen(number, KOrderNumberBytes16 - 1));
    const TObjectStream::TAnsiDecoder decoder = stream.AnsiDecoder();
    SetCatSymbol(decoder ? decoder(number, length) : FromAnsi(number, length));
}

void TPipeDnItem::Store16(TObjectStream &stream)
{
    stream.WriteCompactInt(ByteToInt(FDngInd));
    stream.WriteCompactInt(FDnom);
    stream.WriteReal48(FDout);
    stream.WriteReal48(FDins);
    stream.WriteReal48(FItemPrice);
    // The limits are written through the getters, so fallbacks are stored as numbers: an inner
    // diameter of 0.02 m without entered limits writes 0.02 and 0.2, which Load16 takes as entered
    // values.
    stream.WriteReal48(GetWminCH());
    stream.WriteReal48(GetWmaxCH());
    QString number = FCatSymbol;
    // Separators are dropped only when the number is too long, to save its digits from the cut. A
    // 22-character number with four hyphens shrinks to 18 and stays whole.
    if (number.size() > KOrderNumberBytes16 - 1) {
        number.remove(QLatin1Char(' '));
        number.remove(QLatin1Char('-'));
        number.remove(QLatin1Char('/'));
        number.remove(QLatin1Char('\\'));
        number.truncate(KOrderNumberBytes16 - 1);
    }
    char bytes[KOrderNumberBytes16] = {};
    const QByteArray ansi = ToAnsi(number);
    // Limited again in bytes, because the encoded length need not equal the character count. The
    // zeroed buffer supplies the padding and the final zero.
    std::memcpy(bytes, ansi.constData(), size_t(std::min<qsizetype>(ansi.size(), KOrderNumberBytes16 - 1)));
    stream.Write(bytes, KOrderNumberBytes16);
}

// The target must be a TPipeDnItem, as the cast is not checked. The symbols and the added-layer
// fields are not in KFields and are copied one by one; a new field outside the table needs its own
// line here.
void TPipeDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &t = static_cast<TPipeDnItem &>(target);
    CopyFieldTable(*this, t, KFields);
    t.FSymbol = FSymbol;
    t.FCatSymbol = FCatSymbol;
    t.FAddLayType = FAddLayType;
    t.FDaddLay = FDaddLay;
    t.FLamdaAddLay = FLamdaAddLay;
}
