/*
 * Sizes flow regulators whose DN rows list settings, with a maximum flow and a kv per setting.
 * After a row is read, AfterLoad expands a compact series, works out the unit of the labels and
 * fills in the row's flow limits. SizeDatItem then picks the DN, lets RegulatorKv choose the
 * setting for the flow and write it into the placed valve, and lowers the kv so that the valve
 * also takes up excess pressure. The second valve inherits this and adds temperatures to its
 * settings by overriding the factories NewDnRow and NewPreset. Settings are expected in order of
 * rising flow.
 */
#include "valves/kinds/CatDztRQItem.h"

#include "catalogue/items/CatItem.h"
#include "lib/collections/IntSets.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"
#include "records/values/ErrorsWriter.h"
#include "valves/items/PresetValues.h"
#include "valves/placed/CustomDatDztItem.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TRQPresetItem, TDztDNOrPresetItem0)
ZRG_STREAM_CLASS_INHERITED(TRQTPresetItem, TRQPresetItem)
ZRG_STREAM_CLASS_INHERITED(TRQDnItem, TDztDNPresetItem0)
ZRG_STREAM_CLASS_INHERITED(TRQTDnItem, TRQDnItem)
ZRG_STREAM_CLASS_SHORT(TCatDztRQItem, TCatDztDnItemsItem, 313, 313)
ZRG_STREAM_CLASS_SHORT(TCatDztRQTItem, TCatDztRQItem, 407, 407)

namespace {

constexpr qint64 KLitresPerHourText = 2226;
constexpr qint64 KCubicMetresPerHourText = 3663;
constexpr qint64 KLitresPerSecondText = 2227;
constexpr qint64 KLitresPerMinuteText = 69212;
constexpr qint64 KPercentText = 2228;
constexpr qint32 KMsgBadPresetSeries = 264373;
// The tolerance of the preset search of interpolated settings.
constexpr double KSettingTolerance = 0.01;

bool Def(double v) { return !IsUndefinedReal(v); }

} // namespace

// ------------------------------------------------------------------ TRQPresetItem

TRQPresetItem::TRQPresetItem()
    : FKv(UndefReal)
{
}

// The unit is not stored in the stream; NormalizePresets works it out from label and flow. puNone
// gives an empty text, and RegulatorKv then appends nothing.
QString TRQPresetItem::PresetUnitText() const
{
    switch (FPresetUnit) {
    case puLitresPerHour: return LoadNumberedText(KLitresPerHourText);
    case puCubicMetresPerHour: return LoadNumberedText(KCubicMetresPerHourText);
    case puLitresPerSecond: return LoadNumberedText(KLitresPerSecondText);
    case puLitresPerMinute: return LoadNumberedText(KLitresPerMinuteText);
    case puPercent: return LoadNumberedText(KPercentText);
    default: return {};
    }
}

bool TRQPresetItem::IsEmpty() const { return TDztDNOrPresetItem0::IsEmpty() && !Def(FKv); }

bool TRQPresetItem::IsSelectable() const { return TDztDNOrPresetItem0::IsSelectable() && Def(FKv); }

// The kv follows the base fields, as in Store; a change to the order in one has to be made in the
// other, or stored catalogues are misread.
void TRQPresetItem::Load(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Load(stream);
    FKv = stream.ReadDouble();
}

void TRQPresetItem::Store(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Store(stream);
    stream.WriteDouble(FKv);
}

// The cast is unchecked, so target has to be a TRQPresetItem or derived from it. The unit is
// copied too, as the copy does not pass through NormalizePresets here.
void TRQPresetItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TRQPresetItem &>(target);
    copy.FKv = FKv;
    copy.FPresetUnit = FPresetUnit;
}

// ------------------------------------------------------------------ TRQTPresetItem

TRQTPresetItem::TRQTPresetItem() { FT.fill(UndefReal); }

// A setting that holds nothing but a temperature does not count as empty.
bool TRQTPresetItem::IsEmpty() const
{
    return TRQPresetItem::IsEmpty() && std::none_of(FT.begin(), FT.end(), Def);
}

void TRQTPresetItem::Load(TObjectStream &stream)
{
    TRQPresetItem::Load(stream);
    for (double &t : FT)
        t = stream.ReadDouble();
}

void TRQTPresetItem::Store(TObjectStream &stream)
{
    TRQPresetItem::Store(stream);
    for (const double t : FT)
        stream.WriteDouble(t);
}

// The 16-bit form keeps the temperatures as 6-byte reals, directly after the label, flow and kv
// that TRQDnItem reads itself.
void TRQTPresetItem::LoadTemperatures16(TObjectStream &stream)
{
    for (double &t : FT)
        t = stream.ReadReal48();
}

void TRQTPresetItem::StoreTemperatures16(TObjectStream &stream) const
{
    for (const double t : FT)
        stream.WriteReal48(t);
}

void TRQTPresetItem::CopyFieldsTo(TStreamableObject &target)
{
    TRQPresetItem::CopyFieldsTo(target);
    static_cast<TRQTPresetItem &>(target).FT = FT;
}

// ------------------------------------------------------------------ TRQDnItem

TRQDnItem::TRQDnItem() = default;
TRQDnItem::~TRQDnItem() = default;

std::unique_ptr<TRQPresetItem> TRQDnItem::NewPreset() const { return std::make_unique<TRQPresetItem>(); }

// Without a value of the row's own, the last setting with a defined flow gives the maximum, which
// relies on the rising order of the settings.
double TRQDnItem::GetQmax() const
{
    if (Def(GetD_Qmax()))
        return GetD_Qmax();
    for (int i = FPresets.Count() - 1; i >= 0; --i)
        if (Def(FPresets.At(i)->GetQmax()))
            return FPresets.At(i)->GetQmax();
    return UndefReal;
}

// The lower limit also comes from a setting's Qmax, namely the first defined one, as this is the
// smallest flow the row can be set to.
double TRQDnItem::GetQmin() const
{
    if (Def(GetD_Qmin()))
        return GetD_Qmin();
    for (int i = 0; i < FPresets.Count(); ++i)
        if (Def(FPresets.At(i)->GetQmax()))
            return FPresets.At(i)->GetQmax();
    return UndefReal;
}

double TRQDnItem::GetdPmax() const
{
    if (Def(GetD_dPmax()))
        return GetD_dPmax();
    for (int i = FPresets.Count() - 1; i >= 0; --i)
        if (Def(FPresets.At(i)->GetdPmax()))
            return FPresets.At(i)->GetdPmax();
    // The default in Pa needs both settings and an owner valve; without either the answer stays
    // undefined.
    if (FPresets.Count() > 0 && GetOwnerItem()) {
        const qint32 typExt = GetOwnerItem()->GetTypExt();
        return typExt == 10009 || typExt == 11007 ? 60000.0 : 400000.0;
    }
    return UndefReal;
}

bool TRQDnItem::NormalizePresets()
{
    bool sound = true;
    // A negative flow in the first preset marks a series given by its two ends. The first preset
    // holds the start flow, its kv and its label; the second holds the end flow and label, with
    // the flow step in its kv field. The expanded presets have positive flows, so a second call
    // does not expand them again.
    if (FPresets.Count() > 1 && FPresets.First()->GetQmax() < 0) {
        const TRQPresetItem &first = *FPresets.At(0);
        const TRQPresetItem &second = *FPresets.At(1);
        const double q0 = std::fabs(first.GetQmax());
        const double q1 = std::fabs(second.GetQmax());
        const double step = second.GetKv();
        const double kv0 = first.GetKv();
        const double l0 = first.GetNumSymbol();
        const double l1 = second.GetNumSymbol();
        // A series that cannot be expanded (equal flows, no step, too many presets) stays as read.
        double n = 0;
        // The count is the rounded number of steps plus one: 0.1 to 0.5 m3/h by 0.1 gives 4 steps
        // and 5 settings. A count of 1, from a step much larger than the range, is turned away
        // below because count - 1 is a divisor.
        if (Def(q1) && Def(step) && Def(kv0) && Def(l0) && Def(l1) && q1 > q0 && step > 0 && kv0 > 0) {
            const double ratio = (q1 - q0) / step;
            n = std::isfinite(ratio) && ratio < KMaxSeriesPresets ? std::nearbyint(ratio) + 1 : 0;
        }
        if (n >= 2 && n <= KMaxSeriesPresets) {
            const int count = int(n);
            // The settings share the pressure drop of the first, so kv grows in proportion to
            // flow: with 0.1 m3/h at kv 0.2, k is 0.25 and 0.3 m3/h gets kv 0.6. The flow step is
            // recomputed from the count so that the last setting falls on q1 even if the given
            // step does not divide the range.
            const double k = (q0 / kv0) * (q0 / kv0);
            const double flowStep = (q1 - q0) / (count - 1);
            const double labelStep = (l1 - l0) / (count - 1);
            // The values of both end presets have been copied out before this, since Clear removes
            // them.
            FPresets.Clear();
            for (int i = 0; i < count; ++i) {
                std::unique_ptr<TRQPresetItem> preset = NewPreset();
                preset->SetSymbol(FormatPresetLabel(0, l0 + i * labelStep));
                preset->SetD_Qmax(q0 + i * flowStep);
                preset->SetKv(preset->GetD_Qmax() / std::sqrt(k));
                FPresets.Append(std::move(preset), GetOwnerItem());
            }
        } else {
            sound = false;
            GetCurrentErrorsWriter()->AddErrorFmt(0, 0, 0, 0, KMsgBadPresetSeries,
                                                  {GetOwnerItem() ? GetOwnerItem()->GetSymbol() : QString(),
                                                   KMaxSeriesPresets});
        }
    }
    // Read after the expansion, so that percentages refer to the last flow of the full series.
    const double qref = FPresets.Count() ? FPresets.Last()->GetQmax() : UndefReal;
    for (int i = 0; i < FPresets.Count(); ++i) {
        TRQPresetItem &preset = *FPresets.At(i);
        const double label = preset.GetNumSymbol();
        const double qmax = preset.GetQmax();
        quint8 unit = TRQPresetItem::puNone;
        // The unit follows from the label divided by the flow in m3/h: a label of 500 at 0.5 gives
        // 1000, thus litres per hour. Percent is tested first, because with a last flow of 100
        // m3/h a label of 50 at 50 would fit cubic metres per hour too. Without a match the unit
        // is puNone.
        if (Def(label) && label > 0 && Def(qmax) && qmax != 0) {
            const double r = label / qmax;
            if (Def(qref) && qref != 0 && std::fabs(label - qmax / qref * 100.0) < 0.5)
                unit = TRQPresetItem::puPercent;
            else if (std::fabs(1.0 - r) < 0.01)
                unit = TRQPresetItem::puCubicMetresPerHour;
            else if (std::fabs(1000.0 - r) < 1.0)
                unit = TRQPresetItem::puLitresPerHour;
            else if (std::fabs(16.666666666666666668 - r) < 0.1)
                unit = TRQPresetItem::puLitresPerMinute;
            else if (std::fabs(0.27777777777777777778 - r) < 0.001)
                unit = TRQPresetItem::puLitresPerSecond;
        }
        preset.SetPresetUnit(unit);
    }
    return sound;
}

bool TRQDnItem::IsEmpty() const
{
    return TDztDNPresetItem0::IsEmpty() && FPresets.AllEmpty() && IsUndefinedInt(FNInserts) && !FNeedAllInserts;
}

void TRQDnItem::Compact()
{
    TDztDNPresetItem0::Compact();
    FPresets.Compact();
}

// NormalizePresets has to come first, since the limits may be read from the presets. They are then
// kept as the row's own values, so later changes to the presets no longer move GetQmin and
// GetQmax.
void TRQDnItem::AfterLoad()
{
    NormalizePresets();
    SetD_Qmin(GetQmin());
    SetD_Qmax(GetQmax());
    if (Def(GetD_Qmax()))
        SetCurrentQmax(GetD_Qmax());
}

void TRQDnItem::Load(TObjectStream &stream)
{
    // Goes to TDztDNItem0 directly, past the immediate base class, and Store does the same; the
    // two have to stay a pair.
    TDztDNItem0::Load(stream);
    FNInserts = stream.ReadInteger();
    FNeedAllInserts = stream.ReadBoolean();
    // Label, flow and kv as three 6-byte reals make 18 bytes in the 16-bit form, so a larger size
    // means presets with temperatures, which also have a larger minimum size in the current form.
    const bool thermostatic = PresetSize16() > 18;
    FPresets.Load(stream, GetOwnerItem(),
                  thermostatic ? TRQTPresetItem::KMinStoredSize : TRQPresetItem::KMinStoredSize,
                  GetClassNameText(), [this] { return NewPreset(); });
    AfterLoad();
}

void TRQDnItem::Store(TObjectStream &stream)
{
    TDztDNItem0::Store(stream);
    stream.WriteInteger(FNInserts);
    stream.WriteBoolean(FNeedAllInserts);
    FPresets.Store(stream);
}

void TRQDnItem::Load16(TObjectStream &stream)
{
    TDztDNPresetItem0::Load16(stream);
    const qint32 count = ReadCheckedArray16(stream, PresetSize16(), GetClassNameText());
    FPresets.Clear();
    for (qint32 i = 0; i < count; ++i) {
        // The class made here decides how many reals LoadTemperatures16 takes from the stream, so
        // NewPreset and PresetSize16 have to agree.
        std::unique_ptr<TRQPresetItem> preset = NewPreset();
        preset->SetSymbol(FormatPresetLabel(6, stream.ReadReal48()));
        preset->SetD_Qmax(stream.ReadReal48());
        preset->SetKv(stream.ReadReal48());
        preset->LoadTemperatures16(stream);
        preset->SetCurrentQmax(Def(preset->GetD_Qmax()) ? preset->GetD_Qmax() : 0);
        FPresets.Append(std::move(preset), GetOwnerItem());
    }
    const double v = stream.ReadReal48();
    SetItemPrice(UndefReal);
    // The sign carries the flag: 3 gives 3 inserts, -3 gives 3 inserts with FNeedAllInserts set.
    // The limit of 2e9 keeps the conversion within the range of qint32.
    if (!Def(v)) {
        FNInserts = UndefInt;
    } else if (v >= 0) {
        FNInserts = qint32(std::nearbyint(std::min(v, 2e9)));
        FNeedAllInserts = false;
    } else {
        FNInserts = -qint32(std::nearbyint(std::max(v, -2e9)));
        FNeedAllInserts = true;
    }
    SetCatSymbol(ReadOrderNumber16(stream));
    AfterLoad();
}

void TRQDnItem::Store16(TObjectStream &stream)
{
    TDztDNPresetItem0::Store16(stream);
    WriteArrayHeader16(stream, FPresets.Count(), PresetSize16());
    for (int i = 0; i < FPresets.Count(); ++i) {
        const TRQPresetItem *preset = FPresets.At(i);
        stream.WriteReal48(preset->GetNumSymbol());
        stream.WriteReal48(preset->GetD_Qmax());
        stream.WriteReal48(preset->GetKv());
        preset->StoreTemperatures16(stream);
    }
    const bool price = IsUndefinedInt(FNInserts) || FNInserts < 2;
    stream.WriteReal48(price ? GetItemPrice() : -double(FNInserts));
    WriteOrderNumber16(stream, GetCatSymbol());
}

void TRQDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNPresetItem0::CopyFieldsTo(target);
    auto &copy = static_cast<TRQDnItem &>(target);
    FPresets.CopyTo(copy.FPresets);
    copy.FNInserts = FNInserts;
    copy.FNeedAllInserts = FNeedAllInserts;
}

// Loading in both forms and the series expansion create presets through this factory, so they
// produce presets with temperatures without further overrides.
std::unique_ptr<TRQPresetItem> TRQTDnItem::NewPreset() const { return std::make_unique<TRQTPresetItem>(); }

// ------------------------------------------------------------------ TCatDztRQItem

TCatDztRQItem::TCatDztRQItem()
{
    SetcoCheckQrange(true);
    SetcoRegQ(true);
    SetcoRegdP(false);
}

TCatDztRQItem::~TCatDztRQItem() = default;

std::unique_ptr<TDztDNItem0> TCatDztRQItem::NewDnRow() const { return std::make_unique<TRQDnItem>(); }

TRQDnItem *TCatDztRQItem::GetRQRow(quint8 dn) const { return dynamic_cast<TRQDnItem *>(GetDnItem(dn)); }

// Finds the setting for the flow and, if a placed valve is given, writes it there; a null item
// just asks for the kv. For a row without presets the answer is undefined and the item is left
// untouched.
double TCatDztRQItem::RegulatorKv(quint8 dn, TCustomDatDztItem *item, double q) const
{
    const TRQDnItem *row = GetRQRow(dn);
    if (!row || row->RQPresets().Count() == 0)
        return UndefReal;
    const TTypedPresets<TRQPresetItem> &presets = row->RQPresets();
    // The first setting whose flow reaches q is taken; the last one stands in if q is undefined or
    // above the range.
    int index = presets.Count() - 1;
    for (int i = 0; i < presets.Count(); ++i) {
        const double qmax = presets.At(i)->GetC_Qmax();
        if (Def(qmax) && Def(q) && qmax >= q) {
            index = i;
            break;
        }
    }
    TRQPresetItem *cur = presets.At(index);
    TRQPresetItem *prev = presets.At(index - 1);
    double result;
    // No interpolation at the first setting, for an undefined flow, on an exact hit or beyond the
    // last setting. The test of index 0 comes first because prev has no meaning there.
    if (index == 0 || !(Def(q) && cur->GetC_Qmax() > q)) {
        result = cur->GetKv();
        if (item) {
            item->SetPresetRow(cur);
            item->SetPresetRow2(nullptr);
            item->SetPresetFraction(UndefReal);
            item->SetPresetText(cur->GetSymbol());
        }
    } else if (GetcoSmoothQReg() && Def(cur->GetNumSymbol()) && Def(prev->GetNumSymbol()) &&
               cur->GetNumSymbol() >= 0 && prev->GetNumSymbol() >= 0) {
        // With 0.4 m3/h at kv 1.0 and 0.6 at kv 1.6, a flow of 0.5 gives the fraction 0.5 and kv
        // 1.3. As in ChooseKvPreset, the fraction is 0 at the second preset row and 1 at the
        // first.
        const double f = (q - prev->GetC_Qmax()) / (cur->GetC_Qmax() - prev->GetC_Qmax());
        result = prev->GetKv() + (cur->GetKv() - prev->GetKv()) * f;
        if (item) {
            double flow = q;
            const double label = FindPresetByStep(flow, KSettingTolerance, cur->GetNumSymbol(), prev->GetNumSymbol(),
                                                  cur->GetC_Qmax(), prev->GetC_Qmax(), true, KPresetStepFinest);
            item->SetPresetText(FormatPresetLabel(0, label));
            item->SetPresetRow(cur);
            item->SetPresetRow2(prev);
            item->SetPresetFraction(f);
        }
    } else {
        // Without smooth setting the higher neighbour is taken, since the lower one would not
        // reach the flow.
        result = cur->GetKv();
        if (item) {
            item->SetPresetText(cur->GetSymbol());
            item->SetPresetRow(cur);
            item->SetPresetRow2(nullptr);
            item->SetPresetFraction(UndefReal);
        }
    }
    // Appended after the branches because they write the text anew.
    if (item && !cur->PresetUnitText().trimmed().isEmpty())
        item->SetPresetText(item->GetPresetText() + cur->PresetUnitText());
    return result;
}

double TCatDztRQItem::PressureDropAt(quint8 dn, qint32 position, qint32 ignored, TCustomDatDztItem *item,
                                     quint8 second, double q) const
{
    const double base = TCatDztDnItemsItem::PressureDropAt(dn, position, ignored, item, second, q);
    if (!position)
        return base;
    // The row's dPmax is kept in Pa.
    const TRQDnItem *row = GetRQRow(dn);
    // Past position 0 the regulator counts as able to take at least dPmax, even if the base gives
    // no drop; 400000 Pa stands in when the row has no limit.
    const double dpMax = row && Def(row->GetdPmax()) ? row->GetdPmax() : 400000.0;
    return Def(base) ? std::max(base, dpMax) : dpMax;
}

TCatDztOrFittItem0 *TCatDztRQItem::SizeDatItem(TCustomDatDztItem *item, double &excess, double q, qint32 mode,
                                               bool direction)
{
    if (Def(excess))
        excess = RoundToDigits(excess, 2);
    TCatDztDnItemsItem::SizeDatItem(item, excess, q, mode, direction);
    if (!item)
        return this;
    quint8 dn;
    // A fixed DN is kept. Otherwise ChooseDn starts from the present DN or, with coDNDown, from
    // KNoDn.
    if (item->IsDnFixed())
        dn = item->GetDnIndexPrim();
    else
        dn = ChooseDn(item, GetcoDNDown() ? KNoDn : item->GetDnIndexPrim(), q);
    // The DN has to be settled before RegulatorKv, which takes the settings from that DN's row.
    item->SetDnIndex(dn);
    item->SetR_KvPrim(RegulatorKv(dn, item, q));
    // Takes up excess by lowering the kv, limited by the extra drop if that is defined; the rest
    // stays in excess. A flow of 1 at kv 2 drops 25000 Pa, or 0.25 in the formula; another 11000
    // Pa makes it 0.36 and the kv 1 / 0.6 = 1.667.
    if (Def(excess) && excess > 0) {
        const double extra = ExtraPressureDrop(dn, 1, item, 0, q);
        const double d = Def(extra) ? std::min(excess, extra) : excess;
        const double kv = item->GetR_KvPrim();
        if (Def(kv) && kv > 0 && Def(q)) {
            // The floor, equal to 1 Pa, keeps the root above zero when flow and added drop are
            // both zero.
            const double g = std::max((q / kv) * (q / kv) + d / 100000.0, 0.00001);
            item->SetR_KvPrim(q / std::sqrt(g));
            excess -= d;
        }
    }
    return this;
}

void TCatDztRQItem::Load(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load(stream);
    // Set again after the base load so that these options hold whatever that load left in them;
    // Load16 ends the same way.
    SetcoCheckQrange(true);
    SetcoRegQ(true);
    SetcoRegdP(false);
}

void TCatDztRQItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    SetcoSmoothKvReg(stream.ReadBoolean());
    LoadDnRows16(stream, SkipOldDnArray16(stream));
    ConvertOldConnTypes();
    LinkAddFittItems();
    SetcoCheckQrange(true);
    SetcoRegQ(true);
    SetcoRegdP(false);
}

void TCatDztRQItem::Store16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store16(stream);
    stream.WriteBoolean(GetcoSmoothKvReg());
    // Load16 skips this array, but it has to be written because the reader expects it between the
    // switch and the rows.
    WriteOldDnArray16(stream);
    StoreDnRows16(stream);
}

// ------------------------------------------------------------------ TCatDztRQTItem

TCatDztRQTItem::TCatDztRQTItem() = default;
TCatDztRQTItem::~TCatDztRQTItem() = default;

// With these rows the inherited loading, sizing and storing work on settings with temperatures;
// GetRQRow still finds them because the class derives from TRQDnItem.
std::unique_ptr<TDztDNItem0> TCatDztRQTItem::NewDnRow() const { return std::make_unique<TRQTDnItem>(); }
