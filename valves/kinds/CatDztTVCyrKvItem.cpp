/*
 * Implements two hot-water valve kinds whose DN data is joined by a list of temperature rows. Each
 * class extends its parent in layers: loading, storing and copying run the parent's step first and
 * then handle the own fields, so the read and write orders must change together. The circulation
 * valve turns a DN into a kv by walking the presets of that DN's row, and its pressure drops are
 * computed from that kv. The mixing valve leaves kv to its parent.
 */
#include "valves/kinds/CatDztTVCyrKvItem.h"

#include "lib/streams/ObjectStream.h"
#include "valves/items/KvLaw.h"

ZRG_STREAM_CLASS_INHERITED(TTcyrItem, TDztDNOrPresetOrTcyrItem0)
ZRG_STREAM_CLASS_INHERITED(TTmixItem, TDztDNOrPresetOrTcyrItem0)
ZRG_STREAM_CLASS_INHERITED(TTVCyrDztDNItem, TDztDNPresetItem)
ZRG_STREAM_CLASS_SHORT(TCatDztTVCyrKvItem, TCatDztDnItemsItem, 352, 352)
ZRG_STREAM_CLASS_SHORT(TCatDztTVMixCWUKvItem, TCatDztKvItem, 370, 370)

namespace {

bool Def(double v) { return !IsUndefinedReal(v); }


} // namespace

// ------------------------------------------------------------------ temperature rows

TDztTemperatureRowItem0::TDztTemperatureRowItem0()
    : FTemperature(UndefReal)
{
}

// A row with a defined temperature counts as filled even when its inherited part is empty.
bool TDztTemperatureRowItem0::IsEmpty() const { return TDztDNOrPresetOrTcyrItem0::IsEmpty() && !Def(FTemperature); }

void TDztTemperatureRowItem0::Load(TObjectStream &stream)
{
    TDztDNOrPresetOrTcyrItem0::Load(stream);
    // Follows the inherited record, as in Store; a change to the row's layout also concerns
    // KMinStoredSize, which the valves pass when loading their rows.
    FTemperature = stream.ReadDouble();
}

void TDztTemperatureRowItem0::Store(TObjectStream &stream)
{
    TDztDNOrPresetOrTcyrItem0::Store(stream);
    stream.WriteDouble(FTemperature);
}

void TDztTemperatureRowItem0::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetOrTcyrItem0::CopyFieldsTo(target);
    // The unchecked cast requires a target of this row class.
    static_cast<TDztTemperatureRowItem0 &>(target).FTemperature = FTemperature;
}

// ------------------------------------------------------------------ TTVCyrDztDNItem

TTVCyrDztDNItem::TTVCyrDztDNItem()
    : FKvdismin(UndefReal)
    , FKvdis(UndefReal)
{
}

// One table drives the emptiness test, loading, storing and copying, so an entry added here joins
// all four and changes the stored record.
const TStreamField<TTVCyrDztDNItem> TTVCyrDztDNItem::KFields[] = {
    &TTVCyrDztDNItem::FKvdismin, &TTVCyrDztDNItem::FKvdis};

bool TTVCyrDztDNItem::IsEmpty() const { return TDztDNPresetItem::IsEmpty() && FieldTableUndefined(*this, KFields); }

void TTVCyrDztDNItem::Load(TObjectStream &stream)
{
    TDztDNPresetItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TTVCyrDztDNItem::Store(TObjectStream &stream)
{
    TDztDNPresetItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TTVCyrDztDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNPresetItem::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TTVCyrDztDNItem &>(target), KFields);
}

// ------------------------------------------------------------------ TCatDztTVCyrKvItem

TCatDztTVCyrKvItem::TCatDztTVCyrKvItem()
    : FXpo(UndefReal)
    , FTdisStart(UndefReal)
    , FTdis(UndefReal)
{
    SetcoRegKv(true);
    SetTyp(117);
}

TCatDztTVCyrKvItem::~TCatDztTVCyrKvItem() = default;

// PresetKv casts the DN row to a preset row, so the rows made here must stay derived from
// TDztDNPresetItem.
std::unique_ptr<TDztDNItem0> TCatDztTVCyrKvItem::NewDnRow() const { return std::make_unique<TTVCyrDztDNItem>(); }

// The end rows are taken without comparing values: rows of 40, 55 and 65 give 40 and 65, so
// ascending order is what makes these the limits.
double TCatDztTVCyrKvItem::GetTcyrmin() const { return FTemps.Count() ? FTemps.First()->GetTcyr() : UndefReal; }
double TCatDztTVCyrKvItem::GetTcyrmax() const { return FTemps.Count() ? FTemps.Last()->GetTcyr() : UndefReal; }

TTcyrItem *TCatDztTVCyrKvItem::InsertTemp(int index)
{
    return FTemps.Insert(index, std::make_unique<TTcyrItem>(), this);
}

double TCatDztTVCyrKvItem::PresetKv(quint8 dn, bool fromLast) const
{
    const auto *row = dynamic_cast<const TDztDNPresetItem *>(GetDnItem(dn));
    // A DN without a row, or with a row of a kind that has no presets, ends here as undefined.
    if (!row)
        return UndefReal;
    const int count = row->GetPresetCount();
    auto find = [&](bool withinXp) -> const TKvPresetItem * {
        for (int k = 0; k < count; ++k) {
            // With four presets, fromLast visits indices 3, 2, 1, 0.
            const TKvPresetItem *preset = row->GetPreset(fromLast ? count - 1 - k : k);
            if (preset->IsSelectable() && (!withinXp || preset->IsWithinXpTvcyrMax()))
                return preset;
        }
        return nullptr;
    };
    // The band has priority over position. Take selectable presets of kv 1.2 outside the band and
    // 0.8 within it: with coRegXp the search from the front gives 0.8, without it 1.2. If no
    // selectable preset is within the band, the second pass ignores it.
    const TKvPresetItem *preset = GetcoRegXp() ? find(true) : nullptr;
    if (!preset)
        preset = find(false);
    return preset ? preset->GetKv() : UndefReal;
}

// Largest and smallest come from the search direction, not from comparing kv, so presets are
// expected in descending order.
double TCatDztTVCyrKvItem::GetKvmax(quint8 dn) const { return PresetKv(dn, false); }
double TCatDztTVCyrKvItem::GetKvmin(quint8 dn) const { return PresetKv(dn, true); }

double TCatDztTVCyrKvItem::PressureDropForFlow(quint8 dn, quint8, TCustomDatDztItem *, double q) const
{
    return KvDrop(q, GetKvmax(dn));
}

double TCatDztTVCyrKvItem::PressureDropAt(quint8 dn, qint32 position, qint32, TCustomDatDztItem *, quint8,
                                          double q) const
{
    // The DN is replaced before the preset search, so the kv may come from another row than that
    // of dn; position is narrowed to eight bits first.
    return KvDrop(q, GetKvmin(SmallestDnIndex(dn, quint8(position))));
}

void TCatDztTVCyrKvItem::Compact()
{
    TCatDztDnItemsItem::Compact();
    FTemps.Compact();
}

const TStreamField<TCatDztTVCyrKvItem> TCatDztTVCyrKvItem::KFields[] = {
    &TCatDztTVCyrKvItem::FXpo, &TCatDztTVCyrKvItem::FTdisStart, &TCatDztTVCyrKvItem::FTdis};

void TCatDztTVCyrKvItem::Load(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load(stream);
    LoadFieldTable(stream, *this, KFields);
    FTemps.Load(stream, this, TTcyrItem::KMinStoredSize, GetClassNameText(), [] { return std::make_unique<TTcyrItem>(); });
}

void TCatDztTVCyrKvItem::Store(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store(stream);
    StoreFieldTable(stream, *this, KFields);
    FTemps.Store(stream);
}

void TCatDztTVCyrKvItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztDnItemsItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztTVCyrKvItem &>(target);
    // The target is passed as owner, where InsertTemp passes this, so that the copied rows belong
    // to the copy.
    FTemps.CopyTo(copy.FTemps, &copy);
    CopyFieldTable(*this, copy, KFields);
}

// ------------------------------------------------------------------ TCatDztTVMixCWUKvItem

TCatDztTVMixCWUKvItem::TCatDztTVMixCWUKvItem()
    : FdPcwhwmax(UndefReal)
{
    SetcoCheckQrange(true);
    SetTyp(78);
}

TCatDztTVMixCWUKvItem::~TCatDztTVMixCWUKvItem() = default;

double TCatDztTVMixCWUKvItem::GetTMixmin() const { return FTemps.Count() ? FTemps.First()->GetTmix() : UndefReal; }
double TCatDztTVMixCWUKvItem::GetTMixmax() const { return FTemps.Count() ? FTemps.Last()->GetTmix() : UndefReal; }

TTmixItem *TCatDztTVMixCWUKvItem::InsertTemp(int index)
{
    return FTemps.Insert(index, std::make_unique<TTmixItem>(), this);
}

void TCatDztTVMixCWUKvItem::Compact()
{
    TCatDztKvItem::Compact();
    FTemps.Compact();
}

void TCatDztTVMixCWUKvItem::Load(TObjectStream &stream)
{
    TCatDztKvItem::Load(stream);
    // Read between the parent's part and the rows, matching Store; swapping the two reads would
    // misread the row count.
    FdPcwhwmax = stream.ReadDouble();
    FTemps.Load(stream, this, TTmixItem::KMinStoredSize, GetClassNameText(), [] { return std::make_unique<TTmixItem>(); });
}

void TCatDztTVMixCWUKvItem::Store(TObjectStream &stream)
{
    TCatDztKvItem::Store(stream);
    stream.WriteDouble(FdPcwhwmax);
    FTemps.Store(stream);
}

void TCatDztTVMixCWUKvItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztKvItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatDztTVMixCWUKvItem &>(target);
    FTemps.CopyTo(copy.FTemps, &copy);
    copy.FdPcwhwmax = FdPcwhwmax;
}
