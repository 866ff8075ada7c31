/*
 * Sizes orifice plates: it turns the excess pressure on a pipe into a required bore, picks one of
 * the catalogue's bores and leaves the resulting kv, text and order number on the placed item.
 * OrificeBore and OrificePressureDrop are the same power law solved for the bore and for the drop.
 * The rows are bores, not DNs, and the searches expect them in rising order; the DN serves to find
 * the owner pipe's inner diameter. SizeDatItem sets or clears the preset text, and CheckDatItem
 * later reports an item whose text is empty.
 */
#include "valves/kinds/CatDztOrificeItem.h"

#include "lib/collections/IntSets.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "pipes/CatPipeItem.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/KvLaw.h"
#include "valves/placed/CustomDatDztItem.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TOrificeItem, TDztDNOrPresetItem0)
ZRG_STREAM_CLASS_SHORT(TCatDztOrificeItem, TCatDztItem, 310, 310)

namespace {

constexpr qint64 KBorePrefixText = 67651;
constexpr qint32 KMsgSpareOrifice = 395317;
constexpr qint32 KBoreSize16 = 6;
// Differs from KOldOptions by the bits 0x300, which Load16 therefore does not force on an item.
constexpr quint32 KNewOptions = 0x4000343;
constexpr quint32 KNewOptions2 = 0x67;
constexpr quint32 KOldOptions = 0x4000043;
// Stands for an orifice that does not throttle: a kv so large that its drop is negligible.
constexpr double KNoThrottleKv = 1000000.0;
constexpr double KBoreFactor = 0.137709;
constexpr double KDiameterExponent = 0.194;
// Twice the size of the drop exponent, so at a fixed bore the drop grows with the square of the
// flow: double flow, four times the drop.
constexpr double KFlowExponent = 0.404;
constexpr double KDropExponent = -0.202;

bool Def(double v) { return !IsUndefinedReal(v); }

} // namespace

// The bore shrinks as the drop to be taken grows: four times the drop needs about 0.76 of the
// bore. Zero or negative input gives undefined, which keeps it out of the powers.
double OrificeBore(double innerDiameter, double q, double dp)
{
    if (!Def(innerDiameter) || !Def(q) || !Def(dp) || innerDiameter <= 0 || q <= 0 || dp <= 0)
        return UndefReal;
    return KBoreFactor * std::pow(innerDiameter, KDiameterExponent) * std::pow(q, KFlowExponent) *
           std::pow(dp, KDropExponent);
}

double OrificePressureDrop(double innerDiameter, double q, double bore)
{
    if (!Def(innerDiameter) || !Def(q) || !Def(bore) || innerDiameter <= 0 || q <= 0 || bore <= 0)
        return UndefReal;
    // This quotient equals the drop raised to -0.202, so the power 1 / -0.202, about -4.95, gives
    // the drop back. Halving the bore raises the drop about 31 times.
    const double base = bore / (KBoreFactor * std::pow(innerDiameter, KDiameterExponent) * std::pow(q, KFlowExponent));
    return std::pow(base, 1.0 / KDropExponent);
}

// ------------------------------------------------------------------ TOrificeItem

TOrificeItem::TOrificeItem()
    : FDins(UndefReal)
{
}

bool TOrificeItem::IsEmpty() const { return TDztDNOrPresetItem0::IsEmpty() && !Def(FDins); }

// A row without a bore cannot be offered, since sizing compares bores.
bool TOrificeItem::IsSelectable() const { return Def(FDins) && TDztDNOrPresetItem0::IsSelectable(); }

void TOrificeItem::Load(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Load(stream);
    FDins = stream.ReadDouble();
}

void TOrificeItem::Store(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Store(stream);
    stream.WriteDouble(FDins);
}

void TOrificeItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetItem0::CopyFieldsTo(target);
    static_cast<TOrificeItem &>(target).FDins = FDins;
}

// ------------------------------------------------------------------ TCatDztOrificeItem

TCatDztOrificeItem::TCatDztOrificeItem()
{
    SetOptions(GetOptions() | KNewOptions);
    SetOptions2(GetOptions2() | KNewOptions2);
    SetTyp(105);
}

TCatDztOrificeItem::~TCatDztOrificeItem() = default;

TOrificeItem *TCatDztOrificeItem::InsertRow(int index)
{
    return FRows.Insert(index, std::make_unique<TOrificeItem>(), this);
}

// Undefined when the item has no owner pipe; no bore or drop can then be worked out, and
// SizeDatItem falls back to the kv without throttling.
double TCatDztOrificeItem::GetPipeInnerDiameter(quint8 dn) const
{
    const TCatPipeItem *pipe = GetOwnerPipe();
    return pipe ? pipe->GetDins(dn) : UndefReal;
}

// The first index is a position among the bores here, not a pipe DN; the same holds for the price.
QString TCatDztOrificeItem::GetCatSymbolForDn(quint8 dn1, quint8, quint8) const
{
    const TOrificeItem *row = FRows.At(dn1);
    return row ? row->GetCatSymbol() : QString();
}

double TCatDztOrificeItem::GetPriceForDn(quint8 dn1, quint8, quint8) const
{
    const TOrificeItem *row = FRows.At(dn1);
    return row ? row->GetItemPrice() : UndefReal;
}

double TCatDztOrificeItem::CalcKvForDatItem(TCustomDatDztItem *item, double) const
{
    // Clears the extra drop that SizeDatItem adds to the excess. The kv answered does not depend
    // on the flow, as the throttling is decided in SizeDatItem.
    if (item)
        item->SetDpExtra(0);
    return KNoThrottleKv;
}

double TCatDztOrificeItem::PressureDropAt(quint8 dn, qint32, qint32, TCustomDatDztItem *, quint8, double q) const
{
    if (FRows.Count() == 0)
        return UndefReal;
    // The first selectable row decides; when none is selectable, the first row stays in place.
    const TOrificeItem *row = FRows.First();
    for (int i = 0; i < FRows.Count(); ++i)
        if (FRows.At(i)->IsSelectable()) {
            row = FRows.At(i);
            break;
        }
    return OrificePressureDrop(GetPipeInnerDiameter(dn), q, row->GetDins());
}

double TCatDztOrificeItem::PressureDropToTake(quint8 dn, qint32, TCustomDatDztItem *, bool, double q, double dp) const
{
    if (FRows.Count() == 0)
        return UndefReal;
    const double inner = GetPipeInnerDiameter(dn);
    auto dropOf = [&](const TOrificeItem *row) {
        // A bore at least as wide as the pipe takes no pressure, where the power law would still
        // give a positive drop.
        return Def(inner) && Def(row->GetDins()) && inner <= row->GetDins() ? 0.0
                                                                            : OrificePressureDrop(inner, q, row->GetDins());
    };
    // Goes from the widest bore down, so drops rise and the first that reaches dp is the smallest
    // sufficient one. With drops of 40, 12 and 5 for the rows and dp = 10, the answer is 12. If
    // none suffices, or dp is undefined, the first row's drop is answered.
    for (int i = FRows.Count() - 1; i >= 0; --i) {
        const double drop = dropOf(FRows.At(i));
        if (Def(drop) && Def(dp) && drop >= dp)
            return drop;
    }
    return dropOf(FRows.First());
}

TCatDztOrFittItem0 *TCatDztOrificeItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                                    bool direction)
{
    TCatDztItem::SizeDatItem(item, excess, q, mode, direction);
    if (!item)
        return this;
    const double inner = GetPipeInnerDiameter(item->GetDnIndexPrim());
    const bool sizes = !Def(item->GetDirectValue()) && Def(excess) && excess > 1 && FRows.Count() > 0 && Def(inner);
    if (!sizes) {
        item->SetDirectValue(UndefReal);
        item->SetR_KvPrim(KNoThrottleKv);
        return this;
    }
    excess += item->GetDpExtra();
    const double required = OrificeBore(inner, q, excess);
    // A required bore as wide as the pipe means no orifice is needed. The cleared preset text is
    // what CheckDatItem reports.
    if (!Def(required) || required >= inner) {
        item->SetDirectValue(UndefReal);
        item->SetR_KvPrim(KNoThrottleKv);
        item->SetPresetText(QString());
        return this;
    }
    // A margin of 0.05 %: a required bore of 0.01 gives 0.009995. A catalogue bore of exactly 0.01
    // is thus too wide when direction is set and wide enough when it is not.
    const double limit = required * 0.9995;
    const TOrificeItem *chosen = nullptr;
    if (direction) {
        // With direction set, the widest bore within the limit is sought, so that at least the
        // excess is taken. Selectable rows go first, then all rows with a bore; if every bore is
        // too wide, the first row is used.
        for (int i = FRows.Count() - 1; i >= 0 && !chosen; --i)
            if (FRows.At(i)->IsSelectable() && FRows.At(i)->GetDins() <= limit)
                chosen = FRows.At(i);
        for (int i = FRows.Count() - 1; i >= 0 && !chosen; --i)
            if (Def(FRows.At(i)->GetDins()) && FRows.At(i)->GetDins() <= limit)
                chosen = FRows.At(i);
        if (!chosen)
            chosen = FRows.First();
    } else {
        // Otherwise the narrowest selectable bore that reaches the limit is sought, so the drop
        // stays at or about the excess. Failing that, the last row is used.
        for (int i = 0; i < FRows.Count() && !chosen; ++i)
            if (FRows.At(i)->IsSelectable() && FRows.At(i)->GetDins() >= limit)
                chosen = FRows.At(i);
        if (!chosen)
            chosen = FRows.Last();
    }
    const double bore = chosen->GetDins();
    // The bore is shown times 1000, so 0.008 reads as 8. The same text replaces a missing order
    // number.
    const QString text = LoadNumberedText(KBorePrefixText) + RealToShortText(14, ScaledIfDefined(bore, 1000.0));
    item->SetPresetText(text);
    item->SetR_CatSymbol(chosen->GetCatSymbol().isEmpty() ? text : chosen->GetCatSymbol());
    const double drop = OrificePressureDrop(inner, q, bore);
    // Also catches a fallback row without a bore, whose drop is undefined.
    if (!Def(drop) || drop <= 0) {
        item->SetDirectValue(UndefReal);
        item->SetR_KvPrim(KNoThrottleKv);
        return this;
    }
    // The drop of the chosen bore, not the excess aimed at, is turned into the kv.
    const double kv = KvForDrop(q, drop);
    item->SetDirectValue(kv);
    item->SetR_KvPrim(kv);
    // The rest may be negative: an excess of 10000 with a drop of 12000 leaves -2000.
    excess -= drop;
    return this;
}

bool TCatDztOrificeItem::CheckDatItem(TCustomDatDztItem *item, bool report)
{
    const bool result = TCatDztItem::CheckDatItem(item, report);
    // The message is added whatever the inherited check found and leaves its result unchanged.
    if (item && item->GetPresetText().trimmed().isEmpty()) {
        TSymbolRec rec;
        item->GetRiserAndItemNo(rec);
        GetCurrentErrorsWriter()->AddErrorAt(0, item->GetIdent(), KMsgSpareOrifice,
                                             TSymbolParam{0, quint16(rec.Riser), rec.Number},
                                             {item->GetR_RoomDisplaySymbol()});
    }
    return result;
}

void TCatDztOrificeItem::Compact()
{
    TCatDztItem::Compact();
    // Set after the inherited call, so these flags and the type hold whatever was entered before.
    SetcoCHSupplyOrReturn(true);
    SetcoNeedMatInfo(true);
    SetTyp(105);
    FRows.Compact();
}

void TCatDztOrificeItem::Load(TObjectStream &stream)
{
    TCatDztItem::Load(stream);
    FRows.Load(stream, this, TOrificeItem::KMinStoredSize, GetClassNameText(),
               [] { return std::make_unique<TOrificeItem>(); });
    SetTyp(105);
}

void TCatDztOrificeItem::Store(TObjectStream &stream)
{
    TCatDztItem::Store(stream);
    FRows.Store(stream);
}

void TCatDztOrificeItem::Load16(TObjectStream &stream)
{
    TCatDztItem::Load16(stream);
    const qint32 count = ReadCheckedArray16(stream, KBoreSize16, GetClassNameText());
    FRows.Clear();
    for (qint32 i = 0; i < count; ++i) {
        auto row = std::make_unique<TOrificeItem>();
        // The 16-bit form stores the bore times 1000: 8 becomes 0.008. It holds nothing else of a
        // row, so price and order number stay as in a new one.
        row->SetDins(ScaledIfDefined(stream.ReadReal48(), 0.001));
        FRows.Append(std::move(row), this);
    }
    SetOptions(GetOptions() | KOldOptions);
    SetOptions2(GetOptions2() | KNewOptions2);
}

void TCatDztOrificeItem::Store16(TObjectStream &stream)
{
    TCatDztItem::Store16(stream);
    WriteArrayHeader16(stream, FRows.Count(), KBoreSize16);
    for (int i = 0; i < FRows.Count(); ++i)
        stream.WriteReal48(ScaledIfDefined(FRows.At(i)->GetDins(), 1000.0));
}

void TCatDztOrificeItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztOrificeItem &>(target);
    // The target is passed along as the owner, so the copied rows belong to the copy and not to
    // this item.
    FRows.CopyTo(copy.FRows, &copy);
}
