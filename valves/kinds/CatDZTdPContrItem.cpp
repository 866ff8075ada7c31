/*
 * Catalogue valves that hold a pressure difference constant: their DN rows, the presets of each
 * row, the streams they are read from and written to, and the sizing of a placed valve. A valve
 * keeps rows by DN and a row keeps difference presets, whose set values are in kPa while drops and
 * excesses are in Pa. Sizing first fixes the set value and the kv, storing both on the placed
 * item, and then turns the excess pressure left over into a DN, a preset and a final kv. How it
 * does so depends on flags derived from the symbol, the producer and the rows, so these are worked
 * out again after each load.
 */
#include "valves/kinds/CatDZTdPContrItem.h"

#include "catalogue/items/CatItem.h"
#include "lib/collections/IntSets.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/CodePage.h"
#include "valves/items/KvLaw.h"
#include "valves/items/PresetValues.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/DpContrCurves.h"
#include "valves/placed/CustomDatDztItem.h"
#include "valves/placed/DatDztOnPipe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZRG_STREAM_CLASS_INHERITED(TdPContrPresetItem, TDztDNItem0)
ZRG_STREAM_CLASS_INHERITED(TdPContrDnItem, TDztDNPresetItem0)
ZRG_STREAM_CLASS_INHERITED(TdPContrRKvDNItem, TdPContrDnItem)
ZRG_STREAM_CLASS_INHERITED(TCustomCatDZTdPContrItem, TCatDztDnItemsItem)
ZRG_STREAM_CLASS_SHORT(TCatDZTdPContrItem, TCustomCatDZTdPContrItem, 314, 314)
ZRG_STREAM_CLASS_SHORT(TCatDztdPContrRKvItem, TCustomCatDZTdPContrItem, 315, 315)

namespace {

// A kv so large that its drop is practically nil; it stands for a valve that has nothing left to
// throttle.
constexpr double KNoThrottleKv = 1000000.0;
// Added to the row count of the 16-bit stream to mark the layout with presets per row: 10012 means
// twelve rows. A smaller number there is the start of the older layout.
constexpr qint32 KRowsMark16 = 10000;
constexpr qint32 KCommonPresetSize16 = 18;
// Price (6 bytes), order number (21) and 20 filler bytes, as the store routine below writes them.
constexpr qint32 KOldDnRowSize16 = 47;
constexpr qint32 KKvPresetSize16 = 18;
// Put into the range of an item when a preset fits both the set value and the flow, so that the
// range sets no limit.
constexpr double KNoRange = 1.7e308;
// The tolerance of the preset search of interpolated settings.
constexpr double KSettingTolerance = 0.01;

bool Def(double v) { return !IsUndefinedReal(v); }



// Value of the polynomial over the first count coefficients. The count is not checked against N,
// so the caller must keep it within the array.
template <size_t N> double Poly(const std::array<double, N> &a, int count, double x)
{
    return PolynomialValue(std::span<const double>(a.data(), size_t(count)), x);
}

// Valves whose dial setting is calculated from the row coefficients (see SizeDatItem) instead of
// being read off a preset. A symbol must match an entry in full; a longer symbol that only
// contains one does not count.
const QStringList &SettingFormulaSymbols()
{
    static const QStringList symbols = {
        QStringLiteral("FLOWCON PV"),   QStringLiteral("FLOWCON PV-2"), QStringLiteral("KORVA PV"),
        QStringLiteral("KORVA PV-2"),   QStringLiteral("KORVA PV-30"),  QStringLiteral("KORVA PV-60"),
        QStringLiteral("KORVA PV-80"),  QStringLiteral("KORVA PV60ИН"), QStringLiteral("KORVA PV80ИН"),
        QStringLiteral("KORVA PV30ИН"), QStringLiteral("PVC-30"),       QStringLiteral("PVC-60"),
        QStringLiteral("PVC-80"),       QStringLiteral("PVC-30D"),      QStringLiteral("PVC-30Д"),
        QStringLiteral("PVC-60D"),      QStringLiteral("PVC-60Д"),      QStringLiteral("PVC-80D"),
        QStringLiteral("PVC-80Д"),      QStringLiteral("PVC-30 1/2"),   QStringLiteral("PVC-60 1/2"),
        QStringLiteral("PVC-30 1/4"),   QStringLiteral("PVC-60 1/4"),   QStringLiteral("DOV 767 H"),
        QStringLiteral("DOV 767 L"),    QStringLiteral("DOV 767 HP"),   QStringLiteral("DOV 767 LP"),
        QStringLiteral("ZUL DPV-30"),   QStringLiteral("ZUL DPV-60"),   QStringLiteral("MMA PV80"),
        QStringLiteral("MMA PV30"),     QStringLiteral("ZUL DPV-80"),   QStringLiteral("ZUL DPV-80H"),
        QStringLiteral("VLX BL.520.0X"),
    };
    return symbols;
}

// None when the row has no owner yet or its owner is no valve, so callers test the result before
// use.
const TCatDztOrFittItem0 *OwnerValve(const TDztDNOrPresetOrTcyrItem0 &row)
{
    return dynamic_cast<const TCatDztOrFittItem0 *>(row.GetOwnerItem());
}

} // namespace

// ------------------------------------------------------------------ TdPContrPresetItem

TdPContrPresetItem::TdPContrPresetItem()
    : FdPst(UndefReal)
{
    FA.fill(UndefReal);
}

// Finds the scale in which the preset's symbol repeats its set value, by comparing the number in
// the symbol with the set value in kPa. For 10 kPa the symbol 10000 gives 6 (Pa), 10 gives 7
// (kPa), 0.01 gives 8 (MPa) and 0.1 gives 9 (bar). The first match wins, and 0 stays when nothing
// matches or a value is undefined. It has to run again whenever the symbol or the set value
// changes.
void TdPContrPresetItem::UpdatePresetUnit()
{
    const double n = GetNumSymbol();
    FPresetUnit = 0;
    if (!Def(n) || n < 1e-6 || !Def(FdPst))
        return;
    if (std::fabs(n - FdPst * 1000.0) < 100)
        FPresetUnit = 6;
    else if (std::fabs(n - FdPst) < 1)
        FPresetUnit = 7;
    else if (std::fabs(n - FdPst / 1000.0) < 0.0001)
        FPresetUnit = 8;
    else if (std::fabs(n - FdPst / 100.0) < 0.001)
        FPresetUnit = 9;
}

bool TdPContrPresetItem::IsEmpty() const
{
    return TDztDNItem0::IsEmpty() && !Def(FdPst) && std::none_of(FA.begin(), FA.end(), Def);
}

// Without a set value the sizing could not compare the preset with anything, so it is not offered
// for choice.
bool TdPContrPresetItem::IsSelectable() const { return TDztDNItem0::IsSelectable() && Def(FdPst); }

void TdPContrPresetItem::Load(TObjectStream &stream)
{
    TDztDNItem0::Load(stream);
    FdPst = stream.ReadDouble();
    for (double &a : FA)
        a = stream.ReadDouble();
    // The unit is not stored; it follows from the symbol and the set value, which have both been
    // read by now.
    UpdatePresetUnit();
}

void TdPContrPresetItem::Store(TObjectStream &stream)
{
    TDztDNItem0::Store(stream);
    stream.WriteDouble(FdPst);
    for (const double a : FA)
        stream.WriteDouble(a);
}

void TdPContrPresetItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNItem0::CopyFieldsTo(target);
    // The cast is unchecked: the target must be a preset of this class.
    auto &copy = static_cast<TdPContrPresetItem &>(target);
    copy.FdPst = FdPst;
    copy.FA = FA;
    copy.FPresetUnit = FPresetUnit;
}

// ------------------------------------------------------------------ TdPContrDnItem

TdPContrDnItem::TdPContrDnItem()
    : FKvmin(UndefReal)
    , FKvOpt(UndefReal)
    , FKvmax(UndefReal)
{
    FA.fill(UndefReal);
}

TdPContrDnItem::~TdPContrDnItem() = default;

// The smallest kv used in calculations. A stored value above 2 % of Kvmax is replaced by that 2 %,
// unless the valve is one that keeps its own: Kvmin 0.5 with Kvmax 5 gives 0.1. GetStoredKvmin
// gives the raw value, which the PM test needs.
double TdPContrDnItem::GetKvmin() const
{
    if (Def(FKvmin) && Def(FKvmax) && FKvmin / FKvmax > 0.02 &&
        !(GetOwnerItem() && TCustomCatDZTdPContrItem::KeepsKvmin(GetOwnerItem()->GetSymbol())))
        return FKvmax * 0.02;
    return FKvmin;
}

// Without a limit of its own the row is held to 400000 Pa, that is 4 bar.
double TdPContrDnItem::GetdPmax() const { return Def(GetD_dPmax()) ? GetD_dPmax() : 400000.0; }

// The highest set value in kPa, as long as the presets ascend; Load sees to that order.
double TdPContrDnItem::LastPresetDpst() const { return FDpPresets.Count() ? FDpPresets.Last()->GetdPst() : UndefReal; }

// The kv of the valve throttled as far as it may be at this flow. Without KvOpt, and unless Xp
// depends on kv, it is lowered to q/√3, the kv that drops 3 bar. The kv is then raised again if
// its drop would exceed the row's limit. For q = 1 and Kvmin 0.8 it is 0.577; for Kvmin 0.1 the
// drop would be 100 bar, so with the default limit of 4 bar it becomes 0.5.
double TdPContrDnItem::KvAtFlow(double q) const
{
    double kv = GetKvmin();
    const TCatDztOrFittItem0 *owner = OwnerValve(*this);
    if (!(owner && owner->GetcoXpFKv()) && !Def(FKvOpt) && Def(q))
        kv = Def(kv) ? std::min(q / std::sqrt(3.0), kv) : q / std::sqrt(3.0);
    const double dpMax = GetdPmax();
    const double drop = KvDrop(q, kv);
    if (Def(drop) && drop > dpMax)
        kv = KvForDrop(q, dpMax);
    return kv;
}

bool TdPContrDnItem::IsEmpty() const
{
    return TDztDNPresetItem0::IsEmpty() && FDpPresets.AllEmpty() && !Def(FKvmin) && !Def(FKvOpt) && !Def(FKvmax) &&
           std::none_of(FA.begin(), FA.end(), Def);
}

// A row counts as filled only with both ends of the kv range, since the throttling works between
// them.
bool TdPContrDnItem::HasData() const { return TDztDNPresetItem0::HasData() && Def(FKvmin) && Def(FKvmax); }

void TdPContrDnItem::Compact()
{
    TDztDNPresetItem0::Compact();
    FDpPresets.Compact();
}

void TdPContrDnItem::Load(TObjectStream &stream)
{
    // The load of TDztDNItem0 is called, not that of the direct parent. The Kv presets are
    // therefore not read here; TdPContrRKvDNItem reads them itself after this part.
    TDztDNItem0::Load(stream);
    FKvmin = stream.ReadDouble();
    FKvOpt = stream.ReadDouble();
    FKvmax = stream.ReadDouble();
    for (double &a : FA)
        a = stream.ReadDouble();
    // The flow that gives 25 kPa at Kvmax bounds the calculated maximum.
    if (Def(FKvmax) && FKvmax > 0 && Def(GetC_Qmax()) && GetC_Qmax() > 0.5 * FKvmax)
        SetCurrentQmax(0.5 * FKvmax);
    FDpPresets.Load(stream, GetOwnerItem(), TdPContrPresetItem::KMinStoredSize, GetClassNameText(),
                    [] { return std::make_unique<TdPContrPresetItem>(); });
    // The preset searches take the first set value that is high enough, so the list must ascend.
    // Only the first two are compared, and a descending list such as 30, 20, 10 is turned round as
    // a whole.
    if (FDpPresets.Count() >= 2 && Def(FDpPresets.At(1)->GetdPst()) && Def(FDpPresets.At(0)->GetdPst()) &&
        FDpPresets.At(1)->GetdPst() < FDpPresets.At(0)->GetdPst())
        FDpPresets.Reverse();
}

void TdPContrDnItem::Store(TObjectStream &stream)
{
    TDztDNItem0::Store(stream);
    stream.WriteDouble(FKvmin);
    stream.WriteDouble(FKvOpt);
    stream.WriteDouble(FKvmax);
    for (const double a : FA)
        stream.WriteDouble(a);
    FDpPresets.Store(stream);
}

// Reads one row of the 16-bit catalogue. Kvmax comes before KvOpt here, the other way round than
// in Load. The order number takes 21 bytes in the newer layout and fewer in the older one, where
// it may end early with a zero byte.
void TdPContrDnItem::LoadRow16(TObjectStream &stream, int orderNumberBytes)
{
    FKvmin = stream.ReadReal48();
    FKvmax = stream.ReadReal48();
    FKvOpt = stream.ReadReal48();
    SetD_Qmin(stream.ReadReal48());
    SetD_Qmax(stream.ReadReal48());
    // The record holds this limit in kPa, the row in Pa; StoreRow16 scales it back.
    SetD_dPmax(ScaledIfDefined(stream.ReadReal48(), 1000.0));
    SetItemPrice(stream.ReadReal48());
    if (orderNumberBytes == 21) {
        SetCatSymbol(ReadOrderNumber16(stream));
    } else {
        const QByteArray bytes = stream.ReadBytes(orderNumberBytes);
        SetCatSymbol(FromAnsi(bytes.constData(), qsizetype(strnlen(bytes.constData(), size_t(bytes.size())))));
    }
    for (int i = 0; i < 5; ++i)
        FA[size_t(i)] = stream.ReadReal48();
    // Zero stands for "no calculated maximum": GetQmax of the valve passes over values that are
    // not positive and falls back on the coefficients.
    SetCurrentQmax(Def(GetD_Qmax()) ? GetD_Qmax() : 0);
}

// Must write the fields in the order LoadRow16 reads them. The order number goes out in the newer
// form, which Store16 announces with its mark in the description.
void TdPContrDnItem::StoreRow16(TObjectStream &stream) const
{
    stream.WriteReal48(FKvmin);
    stream.WriteReal48(FKvmax);
    stream.WriteReal48(FKvOpt);
    stream.WriteReal48(GetD_Qmin());
    stream.WriteReal48(GetD_Qmax());
    stream.WriteReal48(ScaledIfDefined(GetD_dPmax(), 0.001));
    stream.WriteReal48(GetItemPrice());
    WriteOrderNumber16(stream, GetCatSymbol());
    for (int i = 0; i < 5; ++i)
        stream.WriteReal48(FA[size_t(i)]);
}

void TdPContrDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNPresetItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TdPContrDnItem &>(target);
    copy.FKvmin = FKvmin;
    copy.FKvOpt = FKvOpt;
    copy.FKvmax = FKvmax;
    copy.FA = FA;
    FDpPresets.CopyTo(copy.FDpPresets);
}

// ------------------------------------------------------------------ TdPContrRKvDNItem

TdPContrRKvDNItem::TdPContrRKvDNItem() = default;

// Without a maximum of its own the row takes that of the first Kv preset, and GetQmin takes the
// minimum of the last one. This relies on the Kv presets running from the most open to the most
// closed.
double TdPContrRKvDNItem::GetQmax() const
{
    if (!Def(GetD_Qmax()) && GetPresetCount() > 0)
        return GetPreset(0)->GetQmax();
    return GetD_Qmax();
}

double TdPContrRKvDNItem::GetQmin() const
{
    if (!Def(GetD_Qmin()) && GetPresetCount() > 0)
        return GetPreset(GetPresetCount() - 1)->GetQmin();
    return GetD_Qmin();
}

// The pressure in Pa that the row has at this flow for the regulated circuit and its own drop
// together. The flow is first brought into the row's range, because the polynomial is only meant
// for that range. The polynomial itself gives kPa.
double TdPContrRKvDNItem::AvailablePressure(double q) const
{
    if (!Def(q))
        return UndefReal;
    if (Def(GetC_Qmin()) && q < GetC_Qmin())
        q = GetC_Qmin();
    if (Def(GetC_Qmax()) && q > GetC_Qmax())
        q = GetC_Qmax();
    return Poly(Coefficients(), KCoefficientCount, q) * 1000.0;
}

void TdPContrRKvDNItem::Load(TObjectStream &stream)
{
    TdPContrDnItem::Load(stream);
    // The count is checked against the stream before any preset is made, so a damaged count cannot
    // start a huge loop.
    const qint32 count = CheckedCount16(stream, stream.ReadInteger(), TKvPresetItem::KMinStoredSize,
                                        GetClassNameText());
    Presets().clear();
    for (qint32 i = 0; i < count; ++i) {
        auto preset = std::make_unique<TKvPresetItem>();
        preset->SetOwnerItem(GetOwnerItem());
        preset->Load(stream);
        Presets().push_back(std::move(preset));
    }
}

void TdPContrRKvDNItem::Store(TObjectStream &stream)
{
    TdPContrDnItem::Store(stream);
    stream.WriteInteger(GetPresetCount());
    for (int i = 0; i < GetPresetCount(); ++i)
        GetPreset(i)->Store(stream);
}

// ------------------------------------------------------------------ TCustomCatDZTdPContrItem

TCustomCatDZTdPContrItem::TCustomCatDZTdPContrItem()
{
    SetcoRegQ(false);
    SetcoRegdP(true);
}

TCustomCatDZTdPContrItem::~TCustomCatDZTdPContrItem() = default;

// The valves whose stored Kvmin is used as it is, without the 2 % bound of GetKvmin. The whole
// symbol must match.
bool TCustomCatDZTdPContrItem::KeepsKvmin(const QString &symbol)
{
    static const QStringList symbols = {QStringLiteral("ZET-223-C55"), QStringLiteral("ZET-223-C56"),
                                        QStringLiteral("ZET-223-C65"), QStringLiteral("ZET-223-C66"),
                                        QStringLiteral("ZET-224-C56"), QStringLiteral("ZET-224-C66")};
    return symbols.contains(symbol);
}

// Derives the calculation flags from the symbol and the producer. They are not streamed, so this
// must follow each load, once both texts are known. The line-curve test looks for a part of the
// symbol; the closing blank in two of the parts keeps a longer number from matching.
void TCustomCatDZTdPContrItem::UpdateFlags()
{
    const QString symbol = GetSymbol();
    FUsesSettingFormula = SettingFormulaSymbols().contains(symbol);
    FUsesLineCurves = false;
    for (const char *part : {"RP-4007", "1 4007 ", "RP-4207", "1 4207 "})
        FUsesLineCurves = FUsesLineCurves || symbol.contains(QLatin1String(part));
    FUsesPresetPolynomial = symbol.contains(QLatin1String("RP-4002")) ||
                            (GetProducer() != QLatin1String("KORVA") && !FUsesSettingFormula);
    FCurveFamily = symbol == QLatin1String("HYDROMA-DPF1") ? 1 : symbol == QLatin1String("HYDROMA-DPF2") ? 2 : 0;
}

// A valve is PM as soon as one row has a stored Kvmin and a negative KvOpt. The minus sign is a
// marker: such a KvOpt is no kv but a drop in kPa, which PressureDropForFlow reads by changing the
// sign.
void TCustomCatDZTdPContrItem::UpdateIsPM()
{
    for (int i = 0; i < GetDnCount(); ++i) {
        const auto *row = dynamic_cast<const TdPContrDnItem *>(GetDnItem(i));
        if (!row || !Def(row->GetStoredKvmin()) || !Def(row->GetKvOpt()) || row->GetKvOpt() >= 0)
            continue;
        SetcoIsPM(true);
        return;
    }
    SetcoIsPM(false);
}

TdPContrDnItem *TCustomCatDZTdPContrItem::GetDpRow(quint8 dn) const { return dynamic_cast<TdPContrDnItem *>(GetDnItem(dn)); }

quint8 TCustomCatDZTdPContrItem::DnOf(const TCustomDatDztItem *item) { return item ? item->GetDnIndexPrim() : KNoDn; }

// Both are needed: the DN must be in the set the catalogue offers, and its row must be of the
// pressure-controller kind. The loops over 0 to 31 rely on this before they use GetDpRow.
bool TCustomCatDZTdPContrItem::HasDn(int i) const { return DnSetHas(GetDnSet(), i) && GetDpRow(quint8(i)); }

// The least flow the row can regulate. The coefficients have two meanings: with A0 defined they
// form a polynomial, without it they are separate parameters. With A1 defined the minimum is Qmax
// / A4; with A2 but no A1 it is one fiftieth of Qmax.
double TCustomCatDZTdPContrItem::GetQminFor(quint8 dn, const TCustomDatDztItem *item) const
{
    if (FCurveFamily)
        return FlowCurveValue(FCurveFamily, dn, TDpFlowCurve::Minimum, item ? item->GetPresetDpst() : UndefReal);
    const TdPContrDnItem *row = GetDpRow(dn);
    if (!row)
        return UndefReal;
    if (Def(row->GetQmin()))
        return row->GetQmin();
    if (!Def(row->GetA(0)) && Def(row->GetA(1)))
        return GetQmax(dn, item) / row->GetA(4);
    if (!Def(row->GetA(0)) && !Def(row->GetA(1)) && Def(row->GetA(2)))
        return GetQmax(dn, item) / 50.0;
    return row->GetQmin();
}

double TCustomCatDZTdPContrItem::GetQmax(quint8 dn, const TCustomDatDztItem *item) const
{
    if (FCurveFamily)
        return FlowCurveValue(FCurveFamily, dn, TDpFlowCurve::Maximum, item ? item->GetPresetDpst() : UndefReal);
    const TdPContrDnItem *row = GetDpRow(dn);
    if (!row)
        return UndefReal;
    // The receiver and the valve lie in series, so the squares of 1/kv add up, and the highest set
    // value is turned from kPa into bar. With 25 kPa and both kv at 2 the flow is √(0.25 / 0.5) =
    // 0.707.
    if (GetTypExt() == 11007 && item && Def(item->GetReceiverKvo())) {
        const double kvR = item->GetReceiverKvo();
        const double kvOpt = row->GetKvOpt();
        return std::sqrt(row->LastPresetDpst() * 0.01 / (1 / (kvR * kvR) + 1 / (kvOpt * kvOpt)));
    }
    if (Def(row->GetC_Qmax()) && row->GetC_Qmax() > 0)
        return row->GetC_Qmax();
    // An item without a preset yet is reckoned with 10 kPa. Then Kvmax 4 and A1 = 0.4 give 4 ·
    // √(0.1 / 0.4) = 2.
    const double d = item && Def(item->GetPresetDpst()) ? item->GetPresetDpst() : 10.0;
    if (!Def(row->GetA(0)) && Def(row->GetA(1)))
        return row->GetKvmax() * std::sqrt(d / 100.0 / row->GetA(1));
    if (!Def(row->GetA(0)) && !Def(row->GetA(1)) && Def(row->GetA(2)))
        return row->GetKvmax() * std::sqrt(d / 100.0) / row->GetA(2);
    return row->GetC_Qmax();
}

// The drop in Pa of the fully open valve, on the DN that ChooseDpContrDn settles on, which need
// not be the one passed in. For a PM valve with Kv rows the kv is that of both parts in series;
// for other PM valves the result comes down to the fixed drop in KvOpt, so that -20 gives 20000 Pa
// at any positive flow.
double TCustomCatDZTdPContrItem::PressureDropForFlow(quint8 dn, quint8, TCustomDatDztItem *item, double q) const
{
    const TdPContrDnItem *row = GetDpRow(ChooseDpContrDn(dn, item, q));
    if (!row)
        return UndefReal;
    double kv = row->GetKvmax();
    if (GetcoIsPM())
        kv = dynamic_cast<const TdPContrRKvDNItem *>(row) ? CombinedKv(*row, kv)
                                                           : KvForDrop(q, -row->GetKvOpt() * 1000.0);
    return KvDrop(q, kv);
}

// The drop of the throttled valve, or at KvOpt for position 1. When DNs may be reduced, dn is
// replaced by the smallest one whose maximum flow reaches q, or the largest present if none does.
// Without the flow-range check it is simply the smallest. KvOpt is passed over for PM valves
// because there it holds a drop, not a kv.
double TCustomCatDZTdPContrItem::PressureDropAt(quint8 dn, qint32 position, qint32, TCustomDatDztItem *item, quint8,
                                                double q) const
{
    if (GetcoDNDown()) {
        int first = -1, last = -1, chosen = -1;
        for (int i = 0; i < 32; ++i) {
            if (!HasDn(i))
                continue;
            if (first < 0)
                first = i;
            last = i;
            const double qmax = GetQmax(quint8(i), item);
            if (chosen < 0 && Def(qmax) && Def(q) && qmax >= q)
                chosen = i;
        }
        if (!GetcoCheckQrange())
            chosen = first;
        if (chosen < 0)
            chosen = last;
        if (chosen >= 0)
            dn = quint8(chosen);
    }
    const TdPContrDnItem *row = GetDpRow(dn);
    if (!row)
        return UndefReal;
    const double kv = position == 1 && Def(row->GetKvOpt()) && !GetcoIsPM() ? row->GetKvOpt() : row->KvAtFlow(q);
    return KvDrop(q, kv);
}

// Keeps the wanted drop within what the valve can do: not above the drop when throttled, not below
// the drop when open. With limits of 3000 and 300000 Pa a wish of 1000 becomes 3000. An undefined
// wish gives the upper limit.
double TCustomCatDZTdPContrItem::PressureDropToTake(quint8 dn, qint32 position, TCustomDatDztItem *item, bool,
                                                    double q, double dp) const
{
    const double most = PressureDropAt(dn, position, 0, item, 0, q);
    if (!Def(most) || !Def(dp) || dp >= most)
        return most;
    const double open = PressureDropForFlow(dn, 0, item, q);
    return Def(open) ? std::max(dp, open) : dp;
}

double TCustomCatDZTdPContrItem::GetControlledDp(const TCustomDatDztItem *item) const
{
    const quint8 dn = DnOf(item);
    if (FUsesLineCurves)
        return ScaledIfDefined(LineCurveHighest(dn, item ? item->GetR_QvhPrim() : UndefReal), 1000.0);
    const TdPContrDnItem *row = GetDpRow(dn);
    return row ? ScaledIfDefined(row->LastPresetDpst(), 1000.0) : UndefReal;
}

// The excess that GetDpContrValue2 left on the item, so that one has to run first; until then this
// is 0.
double TCustomCatDZTdPContrItem::GetDpContrValue1(TCustomDatDztItem *item) const
{
    return item && Def(item->GetDpExcess()) ? item->GetDpExcess() : 0;
}

// The deviation in Pa of the regulated difference from the preset's set value. It comes from the
// flow curves, from the preset's polynomial or from a line through A2 and A3, in that order of
// preference, and is 0 when the preset has none of them. The polynomial runs over kv or over the
// flow; the flow is first brought into the preset's own range.
double TCustomCatDZTdPContrItem::PresetXp(quint8 dn, const TdPContrPresetItem &preset, const TCustomDatDztItem *item,
                                          double kv, double q) const
{
    double result = 0;
    if (FCurveFamily) {
        result = ScaledIfDefined(FlowCurveXp(FCurveFamily, dn, q, preset.GetdPst()), 1000.0);
    } else if (Def(preset.GetA0())) {
        double x = kv;
        if (!GetcoXpFKv()) {
            x = q;
            if (Def(preset.GetQmin()) && Def(x) && preset.GetQmin() > x)
                x = preset.GetQmin();
            if (Def(preset.GetQmax()) && Def(x) && preset.GetQmax() < x)
                x = preset.GetQmax();
        }
        result = Def(x) ? Poly(preset.Coefficients(), 5, x) * 1000.0 : UndefReal;
    } else if (Def(preset.GetA2()) && Def(preset.GetA3())) {
        const double qmin = GetQminFor(dn, item);
        const double qmax = GetQmax(dn, item);
        // The deviation is zero at the flow e and falls as the flow grows, by half the band A2 on
        // each side. With A2 = 4, A3 = 2, Qmin 0.2 and Qmax 2, e is 1: at q = 1.5 the result is
        // -1000 Pa, at Qmin it is +2000 Pa.
        const double e = qmax / preset.GetA3();
        const double half = preset.GetA2() * 1000.0 / 2.0;
        result = q >= e ? -half * (q - e) / (qmax - e) : half * (e - q) / (e - qmin);
    }
    // Here the coefficients give per cent of the set value. The factor 1000 is already in the
    // result, so 5 % at 10 kPa goes 5000 / 100 · 10 = 500 Pa.
    if (GetcoXpUnitProcdP() && Def(result))
        result = result / 100.0 * preset.GetdPst();
    return result;
}

// The form used wherever the deviation enters a sum: it is 0 when the valve is not to add Xp, so
// the callers need no test of their own.
double TCustomCatDZTdPContrItem::PresetXpIfAdded(quint8 dn, const TdPContrPresetItem &preset,
                                                 const TCustomDatDztItem *item, double kv, double q) const
{
    return GetcoAddXp() ? PresetXp(dn, preset, item, kv, q) : 0;
}

// ------------------------------------------------------------------ sizing

quint8 TCustomCatDZTdPContrItem::ChooseDpContrDn(quint8 dn, const TCustomDatDztItem *item, double q) const
{
    // Without the flow check the wanted DN is kept if it exists, otherwise the nearest smaller one
    // is taken and only then the nearest larger one. A dn of 32 or more ends with the largest DN
    // present.
    if (!GetcoCheckQrange()) {
        if (dn < 32 && HasDn(dn))
            return dn;
        int below = -1, above = -1;
        for (int i = 0; i < 32; ++i) {
            if (!HasDn(i))
                continue;
            if (i < dn)
                below = i;
            else if (above < 0)
                above = i;
        }
        return below >= 0 ? quint8(below) : above >= 0 ? quint8(above) : KNoDn;
    }
    // With the flow check the search runs from the largest DN down. It ends at a DN not above dn
    // whose minimum flow is met; a larger or underused one is only remembered while its maximum
    // exceeds q. An undefined flow ends the search at the largest DN, since no comparison holds.
    int remembered = -1;
    for (int i = 31; i >= 0; --i) {
        if (!HasDn(i))
            continue;
        if (remembered < 0)
            remembered = i;
        const double qmin = GetQminFor(quint8(i), item);
        if (Def(qmin) && Def(q) && qmin <= q && i <= dn)
            return quint8(i);
        const double qmax = GetQmax(quint8(i), item);
        if (Def(qmax) && Def(q) && qmax > q)
            remembered = i;
        else
            return quint8(i);
    }
    return remembered >= 0 ? quint8(remembered) : KNoDn;
}

// The kv with which the placed valve enters the first calculation; a kv result already found is
// returned unchanged. It also leaves the extra drop on the item, which SizeDatItem later adds to
// the excess, so this call comes before the sizing.
double TCustomCatDZTdPContrItem::GetKvForDatItem(TCustomDatDztItem *item, double q) const
{
    if (!item)
        return UndefReal;
    if (item->HasKvResult())
        return item->GetR_KvPrim();
    const quint8 n = ChooseDpContrDn(DnOf(item), item, q);
    const TdPContrDnItem *row = GetDpRow(n);
    if (!row)
        return UndefReal;
    double kv = row->GetKvmax();
    if (GetcoIsPM())
        kv = CombinedKv(*row, kv);
    if (FUsesLineCurves || !FUsesPresetPolynomial) {
        // The option asks for a least drop across such valves. If the open valve drops less, it is
        // throttled to that value, though not beyond what PressureDropAt allows. With 3000 Pa
        // wanted and 1000 Pa open the extra is 2000 Pa and the kv is the one for 3000 Pa.
        const double m = ValveCatalogueOptions().MindpOndPContrV;
        if (!Def(m) || m <= 0.1)
            return kv;
        const double d = KvDrop(q, kv);
        if (!Def(d) || m <= d || GetcoIsPM()) {
            item->SetDpExtra(0);
            return kv;
        }
        double f = PressureDropAt(n, 0, 0, item, 0, q);
        if (!Def(f) || f > m)
            f = m;
        item->SetDpExtra(f - d);
        return KvForDrop(q, f);
    }
    item->SetDpExtra(0);
    if (GetcoDNDown() && !item->IsDnFixed())
        for (int i = 0; i < 32; ++i)
            if (HasDn(i)) {
                const double qmax = GetQmax(quint8(i), item);
                if (Def(qmax) && Def(q) && qmax >= q) {
                    row = GetDpRow(quint8(i));
                    break;
                }
            }
    // The polynomial gives the pressure in kPa available at this flow; what the set value does not
    // use is left for throttling. With 30 available, 20 set and q = 1 that is 10 kPa or 0.1 bar,
    // hence a kv of 3.16.
    double r = Poly(row->Coefficients(), 5, q);
    if (Def(item->GetDpSetValue()))
        r -= item->GetDpSetValue();
    if (!Def(r) || r <= 0.001)
        return KNoThrottleKv;
    return q / std::sqrt(r / 100.0);
}

// Chooses the set value for a circuit that needs dp (Pa), records it on the item and returns the
// surplus in Pa over the need. Except for the PM trial, set values are sought among the presets or
// curves; the result is not below the need, so a shortage shows only in the range and the preset,
// not in the surplus.
double TCustomCatDZTdPContrItem::GetDpContrValue2(TCustomDatDztItem *item, double dp, double q)
{
    if (!item || !Def(dp))
        return 0;
    const double d = dp / 1000.0;
    double setValue = d;
    if (!GetcoIsPM()) {
        const quint8 dn = DnOf(item);
        const TdPContrDnItem *row = GetDpRow(dn);
        if (FUsesLineCurves) {
            const double lowest = LineCurveLowest(dn, q);
            setValue = Def(lowest) ? std::max(lowest, d) : d;
            item->SetPresetDpst(setValue);
        } else if (row && row->DpPresets().Count() > 0) {
            const TTypedPresets<TdPContrPresetItem> &presets = row->DpPresets();
            // If no preset is high enough the last one stays chosen. The 0.001 kPa lets a preset
            // equal to the need pass in spite of rounding.
            int taken = presets.Count() - 1;
            double e = 0;
            for (int i = 0; i < presets.Count(); ++i) {
                const double xp = PresetXpIfAdded(dn, *presets.At(i), item, item->GetC_KvPrim(), q);
                item->SetXpDeviation(xp);
                e = ScaledIfDefined(xp, 0.001);
                if (Def(e) && presets.At(i)->GetdPst() + e >= d - 0.001) {
                    taken = i;
                    break;
                }
            }
            if (!Def(e))
                e = 0;
            const double dpst = presets.At(taken)->GetdPst();
            item->SetDpRange(row->LastPresetDpst());
            // A stepless valve can stand between two presets. For a need of 14 kPa and presets 10,
            // 20 and 30 without Xp the set value is then 14 and the surplus 0; a stepped valve
            // goes to 20 with a surplus of 6000 Pa. Below the first preset there is nothing to
            // interpolate from, so the preset itself is used.
            if (taken > 0 && GetcoSmoothdPReg() && d <= dpst + e) {
                setValue = d;
                item->SetPresetDpst(d);
            } else {
                item->SetPresetDpst(dpst);
                setValue = dpst + e;
            }
            if (!Def(setValue) || setValue < d)
                setValue = d;
        }
    } else if (dynamic_cast<TCatDztdPContrRKvItem *>(this)) {
        double s = UndefReal, a = UndefReal;
        PmCombinedTrial(item, d, q, s, a);
        setValue = Def(s) ? std::max(d, s) : d;
        item->SetDpRange(a);
    } else {
        // A PM valve without Kv rows: from each DN the first preset that covers both the need and
        // the flow is taken, and the lowest of these wins.
        double candidate = UndefReal, fallback = UndefReal;
        for (int i = 0; i < 32; ++i) {
            if (!HasDn(i))
                continue;
            const TTypedPresets<TdPContrPresetItem> &presets = GetDpRow(quint8(i))->DpPresets();
            for (int k = 0; k < presets.Count(); ++k) {
                const TdPContrPresetItem &p = *presets.At(k);
                if (p.GetdPst() >= d - 0.001 && p.GetC_Qmax() >= q - 0.001 && p.GetC_Qmin() <= q + 0.001) {
                    if (!Def(candidate) || p.GetdPst() < candidate)
                        candidate = p.GetdPst();
                    break;
                }
            }
        }
        if (Def(candidate)) {
            fallback = KNoRange;
        } else {
            // No preset suits the flow. The search is repeated without it from the largest DN
            // down, taking the first set value that meets the need; the highest value seen so far
            // is kept in case none does.
            bool found = false;
            for (int i = 31; i >= 0 && !found; --i) {
                if (!HasDn(i))
                    continue;
                const TTypedPresets<TdPContrPresetItem> &presets = GetDpRow(quint8(i))->DpPresets();
                for (int k = 0; k < presets.Count(); ++k) {
                    const double dpst = presets.At(k)->GetdPst();
                    if (Def(dpst) && (!Def(fallback) || dpst > fallback))
                        fallback = dpst;
                    if (Def(dpst) && dpst >= d - 0.001) {
                        candidate = dpst;
                        found = true;
                        break;
                    }
                }
            }
            if (!Def(candidate))
                candidate = fallback;
        }
        setValue = Def(candidate) ? std::max(d, candidate) : d;
        item->SetDpRange(fallback);
    }
    item->SetDpSetValue(setValue);
    const double excess = (setValue - d) * 1000.0;
    item->SetDpExcess(excess);
    return excess;
}

// What the preset procedures of the sizing share.
struct TCustomCatDZTdPContrItem::TSizing {
    TCustomDatDztItem *Item;
    TdPContrDnItem *Row;
    quint8 Dn;
    double Q, P, G, KvNeeded, S0;
    double D = 0;
    int Current = 0;
    const TdPContrPresetItem &Preset() const { return *Row->DpPresets().At(Current); }
};

// Finds the first preset that is not below the starting set value and that, together with the
// throttling, can take up the excess P. Returns its index, or the number of presets when none can;
// Current then points to the last one. The outputs belong to the last preset tried. The item's kv
// must be set before the call, and the row must have a preset.
int TCustomCatDZTdPContrItem::CountPresets(TSizing &s, double &xpA, double &dXp, double &u, double &d)
{
    const TTypedPresets<TdPContrPresetItem> &presets = s.Row->DpPresets();
    d = KvDrop(s.Q, s.Item->GetC_KvPrim()) - s.G;
    for (int i = 0; i < presets.Count(); ++i) {
        const TdPContrPresetItem &p = *presets.At(i);
        xpA = PresetXpIfAdded(s.Dn, p, s.Item, s.Row->GetKvmax(), s.Q);
        const double xp = PresetXpIfAdded(s.Dn, p, s.Item, s.Item->GetC_KvPrim(), s.Q);
        s.Item->SetXpDeviation(xp);
        dXp = xp - xpA;
        // What the preset takes up with the valve open. With S0 = 12 a preset of 10 gives -2000 Pa
        // and is passed over, while 20 gives 8000 Pa; with 3000 Pa from throttling it covers an
        // excess of 5000 Pa.
        u = xpA + (p.GetdPst() - s.S0) * 1000.0;
        if (u > -0.1 && s.P - 0.1 <= u + dXp + d) {
            s.Current = i;
            return i;
        }
    }
    s.Current = presets.Count() - 1;
    return presets.Count();
}

// Halves the kv range until the drop, the deviation and the preset's surplus together meet P
// within 1 Pa, at most 51 times. A larger kv drops less, so a sum above P moves the lower end up.
// The last kv tried stays on the item with its Xp, and its extra drop stays in D.
void TCustomCatDZTdPContrItem::Bisect(TSizing &s, double kvLo, double kvHi, double xpA, double u)
{
    for (int step = 0; step < 51; ++step) {
        const double kv = (kvLo + kvHi) / 2;
        s.Item->SetR_KvPrim(kv);
        const double xp = PresetXpIfAdded(s.Dn, s.Preset(), s.Item, kv, s.Q);
        s.Item->SetXpDeviation(xp);
        s.D = KvDrop(s.Q, kv) - s.G;
        const double m = (xp - xpA) + s.D + u;
        if (!Def(m) || std::fabs(m - s.P) < 1)
            break;
        if (m > s.P)
            kvLo = kv;
        else
            kvHi = kv;
    }
}

// For valves set in fixed steps. It starts fully throttled to find the lowest preset that can
// cope, then opens the valve by bisection if that would take up too much.
void TCustomCatDZTdPContrItem::StepSetting(TSizing &s)
{
    const double kvLow = s.Row->KvAtFlow(s.Q);
    s.Item->SetR_KvPrim(kvLow);
    double xpA = 0, dXp = 0, u = 0;
    CountPresets(s, xpA, dXp, u, s.D);
    u = std::max(u, 0.0);
    if (dXp + s.D + u > s.P)
        Bisect(s, kvLow, s.Row->GetKvmax(), xpA, u);
    if (GetcoIsPM()) {
        const double qmax = s.Preset().GetQmax();
        // The setting is the share of the preset's maximum flow, rounded up to steps of 2.5 %:
        // 0.41 of 1 gives 41 and so 42.5 %. The cap at 100 keeps larger flows from showing more
        // than fully open.
        const double v = std::min(s.Q * 100.0 / qmax, 100.0);
        s.Item->SetPresetText(RealToShortText(14, RoundUpToStep(v, 2.5)) + QLatin1Char('%'));
    } else {
        s.Item->SetPresetText(s.Preset().GetSymbol());
    }
    // What the throttling could not take up is passed to the regulated circuit as a higher set
    // value, in kPa.
    if (s.P - s.D > 0)
        s.Item->SetDpSetValue(s.Item->GetDpSetValue() + (s.P - s.D) / 1000.0);
}

// For valves that can be set between presets. The rest of the excess goes into the set value, and
// the label is interpolated between two neighbouring presets.
void TCustomCatDZTdPContrItem::SmoothSetting(TSizing &s)
{
    const TTypedPresets<TdPContrPresetItem> &presets = s.Row->DpPresets();
    const double kvmin = s.Row->GetKvmin();
    s.Item->SetR_KvPrim(Def(kvmin) && kvmin > s.KvNeeded ? kvmin : s.KvNeeded);
    double xpA = 0, dXp = 0, u = 0;
    const int c = CountPresets(s, xpA, dXp, u, s.D);
    auto label = [&](const TdPContrPresetItem &cur, const TdPContrPresetItem &prev) {
        // The dial shows the setting without the deviation, so the Xp, in Pa, is taken off the set
        // value before the search.
        double value = s.Item->GetDpSetValue() - ScaledIfDefined(s.Item->GetXpDeviation(), 0.001);
        const double preset = FindPresetByStep(value, KSettingTolerance, cur.GetNumSymbol(), prev.GetNumSymbol(),
                                               cur.GetdPst(), prev.GetdPst(), true, KPresetStepFinest2);
        s.Item->SetPresetText(FormatPresetLabel(0, preset));
    };
    // The first preset was not enough: the valve stays at the throttled kv and the remainder
    // raises the set value. If the deviation alone already exceeds P, the kv goes back to the one
    // needed for the full drop.
    if (c != 0) {
        CountPresets(s, xpA, dXp, u, s.D);
        const double w = s.P - xpA;
        if (w >= 0) {
            s.Item->SetDpSetValue(s.Item->GetDpSetValue() + w / 1000.0);
        } else {
            s.Item->SetR_KvPrim(s.KvNeeded);
            s.Item->SetXpDeviation(PresetXpIfAdded(s.Dn, s.Preset(), s.Item, s.Item->GetC_KvPrim(), s.Q));
        }
        const double xp = Def(s.Item->GetXpDeviation()) ? s.Item->GetXpDeviation() / 1000.0 : 0;
        // Interpolation needs a lower neighbour and a set value the chosen preset still reaches.
        // Above it, the preset's own symbol is shown.
        if (s.Current > 0 && xp + s.Preset().GetdPst() >= s.Item->GetDpSetValue() - 0.0001)
            label(s.Preset(), *presets.At(s.Current - 1));
        else
            s.Item->SetPresetText(s.Preset().GetSymbol());
        return;
    }
    u = std::max(u, 0.0);
    Bisect(s, s.Item->GetC_KvPrim(), s.Row->GetKvmax(), xpA, u);
    const double w = s.P - xpA;
    if (w > 0)
        s.Item->SetDpSetValue(s.Item->GetDpSetValue() + w / 1000.0);
    // The first preset fits, so Current is 0 and the label lies between the first two presets.
    // With a single preset both ends are the same one.
    const int previous = s.Current;
    if (presets.Count() >= 2)
        s.Current = 1;
    label(s.Preset(), *presets.At(previous));
}

// Turns the excess into a final DN, preset, set value and kv. On return excess holds what could
// not be taken up in the throttling branch; the polynomial branch leaves it as it is. An item that
// already has a kv result is left alone after the inherited step. The set value is read from the
// item, so GetDpContrValue2 has to come first.
TCatDztOrFittItem0 *TCustomCatDZTdPContrItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q,
                                                          qint32 mode, bool direction)
{
    if (Def(excess))
        excess = RoundToDigits(excess, 2);
    TCatDztDnItemsItem::SizeDatItem(item, excess, q, mode, direction);
    if (!item || item->HasKvResult() || !Def(excess))
        return this;
    const double s0 = item->GetDpSetValue();
    if (FUsesLineCurves || !FUsesPresetPolynomial) {
        // Puts back the extra drop GetKvForDatItem added on account of the least-drop option, so
        // that it is spread anew.
        excess += item->GetDpExtra();
        const double g = PressureDropForFlow(DnOf(item), 0, item, q);
        const double kvNeeded = KvForDrop(q, g + excess);
        if (GetcoDNDown() && !item->IsDnFixed()) {
            // Goes up from the smallest DN and stops at the first that is large enough. The index
            // is set before each test, so if none is, the largest DN present remains on the item.
            for (int i = 0; i < 32; ++i) {
                if (!HasDn(i))
                    continue;
                item->SetDnIndex(quint8(i));
                const TdPContrDnItem *row = GetDpRow(quint8(i));
                bool stops = false;
                if (GetcoIsPM()) {
                    const TTypedPresets<TdPContrPresetItem> &presets = row->DpPresets();
                    for (int k = 0; k < presets.Count() && !stops; ++k)
                        stops = presets.At(k)->GetdPst() >= item->GetDpSetValue() - 0.001 &&
                                presets.At(k)->GetC_Qmax() >= q - 0.001;
                } else {
                    stops = Def(row->GetKvmax()) && Def(kvNeeded) && row->GetKvmax() >= kvNeeded &&
                            (!GetcoCheckQrange() || GetQmax(quint8(i), item) >= q);
                }
                if (stops)
                    break;
            }
        }
        const quint8 dn = DnOf(item);
        item->SetDnIndex(dn);
        TdPContrDnItem *row = GetDpRow(dn);
        if (!row || row->DpPresets().Count() == 0)
            return this;
        TSizing s{item, row, dn, q, excess, g, kvNeeded, s0};
        if (GetcoSmoothdPReg())
            SmoothSetting(s);
        else
            StepSetting(s);
        // Recalculated for the final kv, even where Xp is not added to the set value; the branches
        // below clear it where it is not to be shown.
        item->SetXpDeviation(PresetXp(dn, s.Preset(), item, item->GetC_KvPrim(), q));
        // Only the drop beyond that of the open valve counts against the excess, since the open
        // drop is already in the calculation.
        s.P -= KvDrop(q, item->GetC_KvPrim()) - g;
        excess = s.P;
        if (FUsesLineCurves) {
            const double v = LineCurveSetting(dn, q, item->GetDpSetValue());
            item->SetXpDeviation(UndefReal);
            item->SetPresetText(Def(v) ? FormatPresetLabel(0, std::nearbyint(v) * 10.0) : QString());
        } else if (FUsesSettingFormula) {
            // The dial value grows with the set value (kPa) and the flow in litres per hour. With
            // A2 = 0.1, A1 = 0.001, A3 = -1, a set value of 20 and q = 0.5 it is 2 + 0.5 - 1 =
            // 1.5. A negative result has no place on the dial and leaves the text empty.
            const double v = item->GetDpSetValue() * row->GetA(2) + row->GetA(1) * q * 1000.0 + row->GetA(3);
            if (!Def(v) || v < -0.0001)
                item->SetPresetText(QString());
            else
                item->SetPresetText(
                    FormatPresetLabel(0, RoundToStep(v, GetProducer() == QLatin1String("MIRAVO") ? 0.1 : 0.5)));
            item->SetXpDeviation(UndefReal);
        } else if (!GetcoAddXp()) {
            item->SetXpDeviation(UndefReal);
        }
        return this;
    }
    const TdPContrDnItem *row = GetDpRow(DnOf(item));
    if (!row || row->DpPresets().Count() == 0)
        return this;
    const TTypedPresets<TdPContrPresetItem> &presets = row->DpPresets();
    // The polynomial branch: e is the pressure available at this flow in kPa, and the range is
    // what remains of it with the throttle at Kvmax. With e = 30, q = 1 and Kvmax = 4 the open
    // throttle uses 6.25 and 23.75 remains.
    const double e = Poly(row->Coefficients(), 5, q);
    item->SetDpRange(e - (q / row->GetKvmax()) * (q / row->GetKvmax()) * 100.0);
    const TdPContrPresetItem *taken = nullptr;
    for (int i = 0; i < presets.Count(); ++i) {
        const TdPContrPresetItem *p = presets.At(i);
        // A preset beyond the range cannot be held at this flow, so the one before it is used.
        // With a range of 23.75, presets 10, 20 and 30 and a set value of 22 the choice is 20, and
        // the range becomes -2, the shortfall.
        if (p->GetdPst() > item->GetDpRange() + 0.001) {
            if (i > 0) {
                taken = presets.At(i - 1);
                item->SetDpRange(taken->GetdPst() - item->GetDpSetValue());
            }
            break;
        }
        taken = p;
        if (!Def(s0) || (p->GetdPst() - s0) * 1000.0 > -0.1)
            break;
    }
    if (!taken)
        taken = presets.First();
    if (Def(item->GetDpSetValue()) && item->GetDpSetValue() > taken->GetdPst() + 0.001)
        item->SetDpRange(taken->GetdPst() - item->GetDpSetValue());
    // The set value becomes that of the preset, and the throttle takes the rest of the available
    // pressure: 30 - 20 leaves 10 kPa, at q = 1 a kv of 3.16. A kv above Kvmax is cut back, which
    // also replaces the no-throttle value when nothing remains.
    item->SetDpSetValue(taken->GetdPst());
    item->SetPresetDpst(taken->GetdPst());
    item->SetPresetText(taken->GetSymbol());
    const double r = e - taken->GetdPst();
    double kv = !Def(r) || r < 0.00001 ? KNoThrottleKv : q / std::sqrt(r / 100.0);
    if (Def(row->GetKvmax()) && kv > row->GetKvmax())
        kv = row->GetKvmax();
    item->SetR_KvPrim(kv);
    item->SetXpDeviation(0);
    return this;
}

void TCustomCatDZTdPContrItem::Load(TObjectStream &stream)
{
    // The symbol, the producer and the rows must be there first: the flags are derived from the
    // texts and the PM state from the rows. The two regulation options are forced, whatever the
    // stream holds.
    TCatDztDnItemsItem::Load(stream);
    UpdateFlags();
    SetcoRegQ(false);
    SetcoRegdP(true);
    UpdateIsPM();
    for (int i = 0; i < GetDnCount(); ++i)
        if (TdPContrDnItem *row = GetDpRow(quint8(i)))
            for (int k = 0; k < row->DpPresets().Count(); ++k)
                row->DpPresets().At(k)->UpdatePresetUnit();
}

void TCustomCatDZTdPContrItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    // A leading "^" in the description is no text but the mark of the layout with 21-byte order
    // numbers. It is taken off before the description can be shown.
    const bool newLayout = GetD_Description().startsWith(QLatin1Char('^'));
    if (newLayout)
        SetDescriptionRaw(GetD_Description().mid(1));
    Rows().clear();
    LoadRows16(stream, newLayout);
    // These presets are filled field by field and not through their Load, so their units have to
    // be found here.
    for (auto &row : Rows())
        if (auto *dp = dynamic_cast<TdPContrDnItem *>(row.get()))
            for (int k = 0; k < dp->DpPresets().Count(); ++k)
                dp->DpPresets().At(k)->UpdatePresetUnit();
    ConvertOldConnTypes();
    LinkAddFittItems();
    UpdateFlags();
    SetcoRegQ(false);
    SetcoRegdP(true);
    UpdateIsPM();
}

void TCustomCatDZTdPContrItem::Store16(TObjectStream &stream)
{
    const QString description = GetD_Description();
    // Puts the description back even when writing raises an exception; otherwise the mark would
    // stay in the catalogue item.
    struct TRestore {
        TCustomCatDZTdPContrItem &Item;
        QString Description;
        ~TRestore() { Item.SetDescriptionRaw(Description); }
    } restore{*this, description};
    SetDescriptionRaw(QLatin1Char('^') + description);
    TCatDztDnItemsItem::Store16(stream);
    SetDescriptionRaw(description);
    StoreRows16(stream);
}

// Reads the layout with one preset list for the whole valve, followed by the rows. Each row gets
// its own copy, so that presets can later differ by DN. Combined valves give it to rows with a
// Kvmax, other valves to rows that are not empty.
void TCustomCatDZTdPContrItem::LoadOldestRows16(TObjectStream &stream, bool newLayout)
{
    TTypedPresets<TdPContrPresetItem> common;
    const qint32 presets = ReadCheckedArray16(stream, KCommonPresetSize16, GetClassNameText());
    for (qint32 i = 0; i < presets; ++i) {
        auto preset = std::make_unique<TdPContrPresetItem>();
        preset->SetSymbol(FormatPresetLabel(6, stream.ReadReal48()));
        preset->SetdPst(stream.ReadReal48());
        preset->SetD_Qmax(stream.ReadReal48());
        preset->SetCurrentQmax(Def(preset->GetD_Qmax()) ? preset->GetD_Qmax() : 0);
        common.Append(std::move(preset), this);
    }
    const int orderBytes = newLayout ? 21 : 15;
    const qint32 rows = ReadCheckedArray16(stream, TdPContrDnItem::KSize16 - 21 + orderBytes, GetClassNameText());
    const bool combined = dynamic_cast<TCatDztdPContrRKvItem *>(this);
    for (qint32 i = 0; i < rows; ++i) {
        std::unique_ptr<TDztDNItem0> made = NewDnRow();
        // The cast is unchecked, so an override of NewDnRow has to return a TdPContrDnItem or a
        // class derived from it.
        auto *row = static_cast<TdPContrDnItem *>(made.get());
        row->SetOwnerItem(this);
        row->LoadRow16(stream, orderBytes);
        const bool getsPresets = combined ? Def(row->GetKvmax()) : !row->IsEmpty();
        if (getsPresets) {
            common.CopyTo(row->DpPresets());
            row->DpPresets().SetOwner(this);
        }
        Rows().push_back(std::move(made));
    }
}

// This layout has room for one list only, so the presets of the first row that has any are written
// for the whole valve; different presets in other rows do not reach the stream.
void TCustomCatDZTdPContrItem::StoreOldestRows16(TObjectStream &stream)
{
    const TdPContrDnItem *source = nullptr;
    for (int i = 0; i < GetDnCount() && !source; ++i)
        if (const TdPContrDnItem *row = GetDpRow(quint8(i)); row && row->DpPresets().Count() > 0)
            source = row;
    const int presets = source ? source->DpPresets().Count() : 0;
    WriteArrayHeader16(stream, presets, KCommonPresetSize16);
    for (int i = 0; i < presets; ++i) {
        const TdPContrPresetItem *preset = source->DpPresets().At(i);
        stream.WriteReal48(preset->GetNumSymbol());
        stream.WriteReal48(preset->GetdPst());
        stream.WriteReal48(preset->GetD_Qmax());
    }
    WriteArrayHeader16(stream, GetDnCount(), TdPContrDnItem::KSize16);
    for (int i = 0; i < GetDnCount(); ++i)
        static_cast<const TdPContrDnItem *>(GetDnItem(i))->StoreRow16(stream);
}

void TCustomCatDZTdPContrItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztDnItemsItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCustomCatDZTdPContrItem &>(target);
    // The flags are copied because a copy does not pass through Load, where they would be derived.
    copy.FUsesSettingFormula = FUsesSettingFormula;
    copy.FUsesLineCurves = FUsesLineCurves;
    copy.FUsesPresetPolynomial = FUsesPresetPolynomial;
    copy.FCurveFamily = FCurveFamily;
}

// ------------------------------------------------------------------ TCatDZTdPContrItem

TCatDZTdPContrItem::TCatDZTdPContrItem() = default;
TCatDZTdPContrItem::~TCatDZTdPContrItem() = default;

std::unique_ptr<TDztDNItem0> TCatDZTdPContrItem::NewDnRow() const { return std::make_unique<TdPContrDnItem>(); }

void TCatDZTdPContrItem::LoadRows16(TObjectStream &stream, bool newLayout)
{
    // The position is kept because the first number decides the layout. Below 10000 it belongs to
    // the older layout, which has to be read again from its start.
    const qint64 start = stream.GetPosition();
    const qint32 marked = stream.ReadCompactInt();
    if (IsUndefinedInt(marked) || marked < KRowsMark16) {
        stream.SetPosition(start);
        LoadOldestRows16(stream, newLayout);
        return;
    }
    // The two extra bytes allow for the preset count that follows each row.
    const qint32 rows = CheckedCount16(stream, marked - KRowsMark16, TdPContrDnItem::KSize16 + 2, GetClassNameText());
    for (qint32 i = 0; i < rows; ++i) {
        auto row = std::make_unique<TdPContrDnItem>();
        row->SetOwnerItem(this);
        row->LoadRow16(stream, newLayout ? 21 : 15);
        const qint32 presets = stream.ReadCompactInt();
        const qint32 count = CheckedCount16(stream, IsUndefinedInt(presets) ? 0 : presets, TdPContrPresetItem::KSize16,
                                            GetClassNameText());
        for (qint32 k = 0; k < count; ++k) {
            auto preset = std::make_unique<TdPContrPresetItem>();
            preset->SetSymbol(FormatPresetLabel(6, stream.ReadReal48()));
            preset->SetdPst(stream.ReadReal48());
            preset->SetD_Qmin(stream.ReadReal48());
            preset->SetD_Qmax(stream.ReadReal48());
            for (int a = 0; a < 5; ++a)
                preset->SetA(a, stream.ReadReal48());
            preset->SetCurrentQmax(Def(preset->GetD_Qmax()) ? preset->GetD_Qmax() : 0);
            row->DpPresets().Append(std::move(preset), this);
        }
        Rows().push_back(std::move(row));
    }
}

// The counterpart of LoadRows16, in the newer layout with presets per row. Each field has to keep
// its place in the order, since the records carry no names.
void TCatDZTdPContrItem::StoreRows16(TObjectStream &stream)
{
    stream.WriteCompactInt(KRowsMark16 + GetDnCount());
    for (int i = 0; i < GetDnCount(); ++i) {
        const TdPContrDnItem *row = GetDpRow(quint8(i));
        row->StoreRow16(stream);
        stream.WriteCompactInt(row->DpPresets().Count());
        for (int k = 0; k < row->DpPresets().Count(); ++k) {
            const TdPContrPresetItem *preset = row->DpPresets().At(k);
            stream.WriteReal48(preset->GetNumSymbol());
            stream.WriteReal48(preset->GetdPst());
            stream.WriteReal48(preset->GetD_Qmin());
            stream.WriteReal48(preset->GetD_Qmax());
            for (int a = 0; a < 5; ++a)
                stream.WriteReal48(preset->GetA(a));
        }
    }
}

// ------------------------------------------------------------------ TCatDztdPContrRKvItem

TCatDztdPContrRKvItem::TCatDztdPContrRKvItem() = default;
TCatDztdPContrRKvItem::~TCatDztdPContrRKvItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztdPContrRKvItem::NewDnRow() const { return std::make_unique<TdPContrRKvDNItem>(); }

TdPContrRKvDNItem *TCatDztdPContrRKvItem::GetRKvRow(quint8 dn) const
{
    return dynamic_cast<TdPContrRKvDNItem *>(GetDnItem(dn));
}

// The kv of the controller and the first Kv preset in series, where the squares of 1/kv add up: 4
// and 3 give 2.4. Without Kv presets, or with an undefined value, the controller's own kv is
// returned.
double TCatDztdPContrRKvItem::CombinedKv(const TdPContrDnItem &row, double kv) const
{
    if (row.GetPresetCount() == 0 || !Def(kv))
        return kv;
    const double kv0 = row.GetPreset(0)->GetKv();
    return Def(kv0) ? 1 / std::sqrt(1 / (kv * kv) + 1 / (kv0 * kv0)) : kv;
}

void TCatDztdPContrRKvItem::LoadRows16(TObjectStream &stream, bool newLayout)
{
    LoadOldestRows16(stream, newLayout);
    const qint32 count = ReadCheckedArray16(stream, KOldDnRowSize16, GetClassNameText());
    // The first block repeats the price and the order number with filler; the same two fields come
    // again in front of each Kv preset list, so the block is skipped.
    stream.ReadBytes(qint64(count) * KOldDnRowSize16);
    for (qint32 i = 0; i < count; ++i) {
        const double price = stream.ReadReal48();
        const QString number = ReadOrderNumber16(stream);
        const qint32 presets = ReadCheckedArray16(stream, KKvPresetSize16, GetClassNameText());
        // Records without a row are still read to the end, with their presets dropped, so that the
        // stream stays in step. The index is held at 255 because a DN is one byte.
        TdPContrRKvDNItem *row = GetRKvRow(quint8(std::min(i, 255)));
        if (row && i < GetDnCount()) {
            row->SetItemPrice(price);
            row->SetCatSymbol(number);
        }
        for (qint32 k = 0; k < presets; ++k) {
            auto preset = std::make_unique<TKvPresetItem>();
            preset->SetSymbol(FormatPresetLabel(6, stream.ReadReal48()));
            preset->SetKv(stream.ReadReal48());
            preset->SetD_dPmax(ScaledIfDefined(stream.ReadReal48(), 1000.0));
            if (row && i < GetDnCount())
                row->SetPreset(row->GetPresetCount(), std::move(preset));
        }
    }
}

void TCatDztdPContrRKvItem::StoreRows16(TObjectStream &stream)
{
    StoreOldestRows16(stream);
    // Rows after the last one with a Kvmax are left out of the Kv part. Gaps before it are
    // written, because the reader assigns records to rows by position alone.
    int last = -1;
    for (int i = 0; i < GetDnCount(); ++i)
        if (Def(GetDpRow(quint8(i))->GetKvmax()))
            last = i;
    WriteArrayHeader16(stream, last + 1, KOldDnRowSize16);
    for (int i = 0; i <= last; ++i) {
        stream.WriteReal48(GetDnItem(i)->GetItemPrice());
        WriteOrderNumber16(stream, GetDnItem(i)->GetCatSymbol());
        const QByteArray zeros(20, '\0');
        stream.Write(zeros.constData(), zeros.size());
    }
    for (int i = 0; i <= last; ++i) {
        const TdPContrRKvDNItem *row = GetRKvRow(quint8(i));
        stream.WriteReal48(row->GetItemPrice());
        WriteOrderNumber16(stream, row->GetCatSymbol());
        WriteArrayHeader16(stream, row->GetPresetCount(), KKvPresetSize16);
        for (int k = 0; k < row->GetPresetCount(); ++k) {
            const TKvPresetItem *preset = row->GetPreset(k);
            stream.WriteReal48(preset->GetNumSymbol());
            stream.WriteReal48(preset->GetKv());
            stream.WriteReal48(ScaledIfDefined(preset->GetD_dPmax(), 0.001));
        }
    }
}

// The smallest DN that still leaves the set value s (kPa) to the circuit after its own open drop.
// If none does, or s is undefined, it is the largest DN present, and KNoDn without any row.
quint8 TCatDztdPContrRKvItem::PmCombinedDn(TCustomDatDztItem *item, double s, double q) const
{
    int largest = -1;
    for (int i = 0; i < 32; ++i) {
        const TdPContrRKvDNItem *row = GetRKvRow(quint8(i));
        if (!HasDn(i) || !row)
            continue;
        largest = i;
        const double left = (row->AvailablePressure(q) - PressureDropForFlow(quint8(i), 1, item, q)) / 1000.0;
        if (Def(left) && Def(s) && left >= s - 0.001)
            return quint8(i);
    }
    return largest >= 0 ? quint8(largest) : KNoDn;
}

// Divides the available pressure among the controller, the Kv part and the circuit. With a =
// 40000, h = 15000 and l = 5000 Pa the controller alone uses 10000, so t is 30000. For s = 20 kPa
// the Kv part should drop 10000. If the chosen preset drops 8000, the set value rises to 22 kPa
// and the final kv is the one for 18000 Pa. Without an item, a row or a Kv preset nothing is
// changed.
void TCatDztdPContrRKvItem::PmCombinedSize(TCustomDatDztItem *item, quint8 dn, double &p, double s, double q) const
{
    const TdPContrRKvDNItem *row = GetRKvRow(dn);
    if (!item || !row || row->GetPresetCount() == 0)
        return;
    const double h = PressureDropForFlow(dn, 1, item, q);
    const double a = row->AvailablePressure(q);
    const double l = KvDrop(q, row->GetPreset(0)->GetKv());
    const double t = a - (h - l);
    item->SetDpRange((a - h) / 1000.0);
    ChooseKvPreset(*this, item, *row, false, KvForDrop(q, t - s * 1000.0));
    const double w = KvDrop(q, item->GetR_KvPrim());
    item->SetDpSetValue(Def(w) ? std::max(s, (t - w) / 1000.0) : s);
    // The excess is reduced by what the chosen preset drops more than the open one, but not below
    // zero. The rest goes into the kv, which is why p ends at 0.
    if (Def(p) && p > 0)
        p = std::max(p - (w - l), 0.0);
    item->SetR_KvPrim(KvForDrop(q, a + p - item->GetDpSetValue() * 1000.0));
    p = 0;
}

// Sizes the item on trial to learn which set value s (kPa) it would reach; a is the pressure left
// for the circuit with the valve open. Returns false and leaves both outputs alone when there is
// no row. The set value is read before the guard puts the old one back.
bool TCatDztdPContrRKvItem::PmCombinedTrial(TCustomDatDztItem *item, double d, double q, double &s, double &a)
{
    const quint8 dn = PmCombinedDn(item, d, q);
    const TdPContrRKvDNItem *row = GetRKvRow(dn);
    if (!row)
        return false;
    a = (row->AvailablePressure(q) - PressureDropForFlow(dn, 1, item, q)) / 1000.0;
    // The trial sizing leaves the kv and the set value as they were, also when it fails.
    struct TRestore {
        TCustomDatDztItem *Item;
        double Kv, SetValue;
        ~TRestore()
        {
            Item->SetR_KvPrim(Kv);
            Item->SetDpSetValue(SetValue);
        }
    } restore{item, item->GetR_KvPrim(), item->GetDpSetValue()};
    double p = 0;
    PmCombinedSize(item, dn, p, Def(d) ? d : 0, q);
    s = item->GetDpSetValue();
    return true;
}

// A PM valve is sized here as a whole and does not pass through the inherited sizing. Other valves
// are sized as controllers first, after which a Kv preset is chosen for the resulting kv.
TCatDztOrFittItem0 *TCatDztdPContrRKvItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                                       bool direction)
{
    if (!item)
        return this;
    if (GetcoIsPM()) {
        if (Def(excess))
            excess = RoundToDigits(excess, 2);
        if (item->HasKvResult())
            return this;
        const double s = item->GetDpSetValue();
        if (Def(excess))
            excess += item->GetDpExtra();
        const auto *placed = dynamic_cast<const TDatDztCommon *>(item);
        // A DN the user has entered is kept, even if it leaves too little pressure.
        const quint8 dn = placed && placed->HasDnEntered() ? DnOf(item) : PmCombinedDn(item, s, q);
        item->SetDnIndex(dn);
        PmCombinedSize(item, dn, excess, s, q);
        item->SetXpDeviation(UndefReal);
        return this;
    }
    // Taken before the inherited sizing, which may change the kv. Without an earlier result there
    // is no drop to keep, hence 0.
    const double p0 = item->HasKvResult() ? KvDrop(q, item->GetR_KvPrim()) : 0;
    TCustomCatDZTdPContrItem::SizeDatItem(item, excess, q, mode, direction);
    // Choosing the Kv preset writes to the same text field, so the controller's label is saved and
    // the field emptied. The two are joined at the end, as in "20/3".
    const QString t1 = item->GetPresetText();
    item->SetPresetText(QString());
    if (const TdPContrRKvDNItem *row = GetRKvRow(DnOf(item)))
        ChooseKvPreset(*this, item, *row, direction, item->GetR_KvPrim());
    if (GetUsesPresetPolynomial() && !GetUsesLineCurves() && Def(excess)) {
        excess = std::max(excess, 0.0);
        const double v = KvDrop(q, item->GetR_KvPrim());
        // If the new kv drops less than the earlier one, the difference is added back so that the
        // total drop stays. With 12000 Pa before, 9000 now and no excess the kv becomes the one
        // for 12000 Pa. The excess has then been taken up in full.
        if (Def(v) && Def(p0) && v < p0)
            excess += p0 - v;
        if (Def(v))
            item->SetR_KvPrim(KvForDrop(q, v + excess));
        excess = 0;
    }
    const QString t2 = item->GetPresetText();
    item->SetPresetText(t2.trimmed().isEmpty() ? t1 : t1 + QLatin1Char('/') + t2);
    return this;
}

void TCatDztdPContrRKvItem::Load(TObjectStream &stream)
{
    TCustomCatDZTdPContrItem::Load(stream);
    // This needs the PM state found by the inherited Load. The combined sizing works without Xp
    // and sets the difference steplessly, so stored options to the contrary are overruled.
    if (GetcoIsPM()) {
        SetcoAddXp(false);
        SetcoXpFKv(false);
        SetcoXpFQ(false);
        SetcoXpUnitProcdP(false);
        SetcoSmoothdPReg(true);
    }
}
