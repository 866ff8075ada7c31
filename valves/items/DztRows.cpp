/*
 * Implements the rows of valve tables as a class chain: symbol, price and flags at the base, then
 * flow and pressure limits, then size data, with Kv values, flow coefficients or a list of presets
 * on top. Load, Store and CopyFieldsTo call the parent class first, so a stored row runs from base
 * fields to derived ones and both directions must keep the same order. Missing numbers are held as
 * undefined values, which the IsEmpty checks and the scaling respect. A preset row owns its
 * presets and hands them its own owner item, so that owner should be set before presets are added
 * or loaded.
 */
#include "valves/items/DztRows.h"

#include "catalogue/items/CatItem.h"
#include "lib/collections/IntSets.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"
#include "valves/items/DztOrderNumber16.h"
#include "valves/items/PresetValues.h"
#include "valves/items/ValveCatalogueOptions.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

ZRG_STREAM_CLASS_INHERITED(TDztDNOrPresetOrTcyrItem0, TLinesItem)
ZRG_STREAM_CLASS_INHERITED(TDztDNOrPresetItem0, TDztDNOrPresetOrTcyrItem0)
ZRG_STREAM_CLASS_INHERITED(TKvPresetItem, TDztDNOrPresetItem0)
ZRG_STREAM_CLASS_INHERITED(TDztDNItem0, TDztDNOrPresetItem0)
ZRG_STREAM_CLASS_INHERITED(TDztKvDNItem, TDztDNItem0)
ZRG_STREAM_CLASS_INHERITED(TDztKvFQDNItem, TDztDNItem0)
ZRG_STREAM_CLASS_INHERITED(TDztDNPresetItem0, TDztDNItem0)
ZRG_STREAM_CLASS_INHERITED(TDztDNPresetItem, TDztDNPresetItem0)

namespace {


bool Def(double v) { return !IsUndefinedReal(v); }

bool ReadsAsNumber(const QString &text)
{
    // The C locale makes the result independent of the user's settings. Group separators are
    // refused, so "1,234" is no number here.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    c.toDouble(text, &ok);
    return ok;
}


} // namespace

TDztRowOwner::~TDztRowOwner() = default;

// ------------------------------------------------------------------ TDztDNOrPresetOrTcyrItem0

TDztDNOrPresetOrTcyrItem0::TDztDNOrPresetOrTcyrItem0()
    : FItemPrice(UndefReal)
    , FPriceCurrency(UndefSingle)
    , FPiecesInPackage(UndefReal)
{
}

TDztDNOrPresetOrTcyrItem0::~TDztDNOrPresetOrTcyrItem0() = default;

void TDztDNOrPresetOrTcyrItem0::SetSymbol(const QString &value)
{
    FSymbol = value.trimmed();
    // A decimal comma becomes a point only when the whole text then reads as a number: "0,5" turns
    // into "0.5", while "1,2,3" keeps its commas because "1.2.3" is no number.
    if (FSymbol.contains(QLatin1Char(','))) {
        QString replaced = FSymbol;
        replaced.replace(QLatin1Char(','), QLatin1Char('.'));
        if (ReadsAsNumber(replaced))
            FSymbol = replaced;
    }
}

// The test is written as a negated "less than" so that NaN, which fails every comparison, also
// gives UndefInt. The bound is the last float below 2^31; the next one up would no longer fit a
// qint32.
qint32 TDztDNOrPresetOrTcyrItem0::GetPriceCurrency() const
{
    // A damaged file's value that is no whole number of the integer range counts as none.
    if (!(std::fabs(FPriceCurrency) < 2147483520.0f))
        return UndefInt;
    return SingleToInt(FPriceCurrency);
}

void TDztDNOrPresetOrTcyrItem0::SetPriceCurrency(qint32 value)
{
    FPriceCurrency = IsUndefinedInt(value) ? UndefSingle : float(value);
}

bool TDztDNOrPresetOrTcyrItem0::IsSelectable() const
{
    // A flag blocks selection only while its matching option is on. The options are read on each
    // call, so the answer for the same row can change with them.
    const TValveCatalogueOptions &options = ValveCatalogueOptions();
    return !((GetNeedOrder() && options.NoSelNeedOrder) || (GetRemoved() && options.NoSelRemoved)
             || (GetNotRecommend() && options.NoSelNotRecommend));
}

bool TDztDNOrPresetOrTcyrItem0::IsEmpty() const
{
    // The currency and the package quantity do not count: a row that has only these is still
    // empty. A single set flag makes it non-empty.
    return FSymbol.trimmed().isEmpty() && FCatSymbol.trimmed().isEmpty() && !Def(FItemPrice) && FFlags == 0;
}

bool TDztDNOrPresetOrTcyrItem0::IsWithinXpTvcyrMax() const
{
    // A symbol that is no number is an ordinary case here, so messages are off while the
    // conversion is tried.
    const TShowMessagesScope quiet(false);
    double value = UndefReal;
    // The limit applies to numeric symbols only; other texts pass.
    if (!TryPlainTextToReal(FSymbol, value) || !Def(value))
        return true;
    // The small margin absorbs rounding: with a maximum of 0.7, 0.700005 passes and 0.70002 does
    // not.
    return value <= ValveCatalogueOptions().XpTvcyrMax + 0.00001;
}

void TDztDNOrPresetOrTcyrItem0::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    // Going through the setter trims the stored text and turns its decimal comma into a point, so
    // loaded and entered symbols have the same form.
    SetSymbol(stream.ReadString());
    SetCatSymbol(stream.ReadString());
    // Bits outside the mask are dropped, so they neither make a row non-empty nor get written
    // back.
    FFlags = quint16(stream.ReadInt16()) & KDztRowFlagMask;
    FItemPrice = stream.ReadDouble();
    const quint32 currency = stream.ReadCardinal();
    // The currency is a float whose four bytes travel as a cardinal. Copying the bits keeps the
    // exact value, undefined included; a numeric conversion would change the stored form.
    std::memcpy(&FPriceCurrency, &currency, sizeof currency);
    FPiecesInPackage = stream.ReadDouble();
}

void TDztDNOrPresetOrTcyrItem0::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteString(FSymbol);
    stream.WriteString(FCatSymbol);
    stream.WriteInt16(qint16(FFlags));
    stream.WriteDouble(FItemPrice);
    quint32 currency = 0;
    std::memcpy(&currency, &FPriceCurrency, sizeof currency);
    stream.WriteCardinal(currency);
    stream.WriteDouble(FPiecesInPackage);
}

void TDztDNOrPresetOrTcyrItem0::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    // The cast is unchecked: the target must be of this class or derived from it, and the same
    // holds for the overrides below. The copy points to the same owner item as the source.
    auto &t = static_cast<TDztDNOrPresetOrTcyrItem0 &>(target);
    t.FOwnerItem = FOwnerItem;
    t.FSymbol = FSymbol;
    t.FCatSymbol = FCatSymbol;
    t.FItemPrice = FItemPrice;
    t.FPriceCurrency = FPriceCurrency;
    t.FPiecesInPackage = FPiecesInPackage;
    t.FFlags = FFlags;
}

// ------------------------------------------------------------------ TDztDNOrPresetItem0

TDztDNOrPresetItem0::TDztDNOrPresetItem0()
    : FD_dPmin(UndefReal)
    , FD_dPmax(UndefReal)
    , FD_Qmin(UndefReal)
    , FD_Qmax(UndefReal)
{
}

// Zero, a negative value or NaN in FCurrentQmax falls back to GetQmax.
double TDztDNOrPresetItem0::GetC_Qmax() const { return FCurrentQmax > 0 ? FCurrentQmax : GetQmax(); }

double TDztDNOrPresetItem0::GetNumSymbol() const { return PackPresetLabel(GetSymbol()); }

// One table drives loading, storing, copying and the empty check. Its order is the order on the
// stream, so moving or inserting an entry changes the stored format.
const TStreamField<TDztDNOrPresetItem0> TDztDNOrPresetItem0::KFields[] = {
    &TDztDNOrPresetItem0::FD_dPmin, &TDztDNOrPresetItem0::FD_dPmax, &TDztDNOrPresetItem0::FD_Qmin,
    &TDztDNOrPresetItem0::FD_Qmax};

bool TDztDNOrPresetItem0::IsEmpty() const
{
    return TDztDNOrPresetOrTcyrItem0::IsEmpty() && FieldTableUndefined(*this, KFields);
}

void TDztDNOrPresetItem0::Load(TObjectStream &stream)
{
    TDztDNOrPresetOrTcyrItem0::Load(stream);
    LoadFieldTable(stream, *this, KFields);
    // The current maximum is not stored; each load starts it again from the row's own maximum.
    FCurrentQmax = FD_Qmax;
}

void TDztDNOrPresetItem0::Store(TObjectStream &stream)
{
    TDztDNOrPresetOrTcyrItem0::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TDztDNOrPresetItem0::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetOrTcyrItem0::CopyFieldsTo(target);
    auto &t = static_cast<TDztDNOrPresetItem0 &>(target);
    CopyFieldTable(*this, t, KFields);
    // This field is outside the table, so it needs its own copy line.
    t.FCurrentQmax = FCurrentQmax;
}

// ------------------------------------------------------------------ TKvPresetItem

TKvPresetItem::TKvPresetItem()
    : FKv(UndefReal)
{
}

bool TKvPresetItem::IsEmpty() const { return TDztDNOrPresetItem0::IsEmpty() && !Def(FKv); }

void TKvPresetItem::Load(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Load(stream);
    // Follows all the base fields, as in Store; reading it earlier would shift every later value.
    FKv = stream.ReadDouble();
}

void TKvPresetItem::Store(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Store(stream);
    stream.WriteDouble(FKv);
}

void TKvPresetItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetItem0::CopyFieldsTo(target);
    static_cast<TKvPresetItem &>(target).FKv = FKv;
}

// ------------------------------------------------------------------ TDztDNItem0

TDztDNItem0::TDztDNItem0()
    : FConn1(UndefInt)
    , FConn2(UndefInt)
    , FPmin(UndefReal)
    , FPmax(UndefReal)
    , FWeight(UndefReal)
    , FCapacity(UndefReal)
{
}

// The field is kept in a unit 1000 times larger: a stored 0.05 is returned as 50, and
// SetCapacityL(50) stores 0.05. Undefined passes unscaled both ways.
double TDztDNItem0::GetCapacityL() const { return ScaledIfDefined(FCapacity, 1000.0); }

void TDztDNItem0::SetCapacityL(double value) { FCapacity = ScaledIfDefined(value, 0.001); }

// A row without presets has no range of Kv values to offer; TDztDNPresetItem derives both limits
// from its list.
double TDztDNItem0::GetKvmax() const { return UndefReal; }

double TDztDNItem0::GetKvmin() const { return UndefReal; }

QString TDztDNItem0::GetSize() const
{
    // The owner may word the size itself if it implements TDztRowOwner. A null owner or one of
    // another kind fails the cast, and the plain symbol is used.
    if (const auto *owner = dynamic_cast<const TDztRowOwner *>(GetOwnerItem()))
        return owner->DnRowText(*this);
    return GetSymbol();
}

// Integer and real fields share this table, and its order is again the stream order.
const TStreamField<TDztDNItem0> TDztDNItem0::KFields[] = {
    &TDztDNItem0::FConn1, &TDztDNItem0::FConn2, &TDztDNItem0::FPmin, &TDztDNItem0::FPmax, &TDztDNItem0::FWeight,
    &TDztDNItem0::FCapacity};

bool TDztDNItem0::IsEmpty() const { return TDztDNOrPresetItem0::IsEmpty() && FieldTableUndefined(*this, KFields); }

void TDztDNItem0::Load(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void TDztDNItem0::Store(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void TDztDNItem0::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetItem0::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<TDztDNItem0 &>(target), KFields);
}

// ------------------------------------------------------------------ TDztKvDNItem

TDztKvDNItem::TDztKvDNItem()
    : FKv(UndefReal)
{
}

// Without a defined Kv the row has no data, whatever the base class finds.
bool TDztKvDNItem::HasData() const { return TDztDNItem0::HasData() && Def(FKv); }

void TDztKvDNItem::Load(TObjectStream &stream)
{
    TDztDNItem0::Load(stream);
    FKv = stream.ReadDouble();
}

void TDztKvDNItem::Store(TObjectStream &stream)
{
    TDztDNItem0::Store(stream);
    stream.WriteDouble(FKv);
}

void TDztKvDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNItem0::CopyFieldsTo(target);
    static_cast<TDztKvDNItem &>(target).FKv = FKv;
}

// ------------------------------------------------------------------ TDztKvFQDNItem

TDztKvFQDNItem::TDztKvFQDNItem() { FA.fill(UndefReal); }

double TDztKvFQDNItem::KvForFlow(double flow) const
{
    const double qmax = GetQmax();
    if (Def(qmax) && qmax < flow)
        flow = qmax;
    double kv = 0;
    double power = 1;
    for (const double a : FA) {
        if (Def(a))
            kv += a * power;
        // The power advances past undefined coefficients too, or the later ones would be
        // multiplied by the wrong power.
        power *= flow;
    }
    return kv;
}

bool TDztKvFQDNItem::IsEmpty() const
{
    return TDztDNItem0::IsEmpty() && std::none_of(FA.begin(), FA.end(), [](double a) { return Def(a); });
}

void TDztKvFQDNItem::Load(TObjectStream &stream)
{
    TDztDNItem0::Load(stream);
    // No count is stored, so the length of FA is part of the format.
    for (double &a : FA)
        a = stream.ReadDouble();
}

void TDztKvFQDNItem::Store(TObjectStream &stream)
{
    TDztDNItem0::Store(stream);
    for (const double a : FA)
        stream.WriteDouble(a);
}

void TDztKvFQDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNItem0::CopyFieldsTo(target);
    static_cast<TDztKvFQDNItem &>(target).FA = FA;
}

// ------------------------------------------------------------------ TDztDNPresetItem0

TDztDNPresetItem0::TDztDNPresetItem0() { FPresets.reserve(2); }

TDztDNPresetItem0::~TDztDNPresetItem0() = default;

TKvPresetItem *TDztDNPresetItem0::GetPreset(int index) const
{
    // The row keeps ownership; the pointer is valid only until that preset is replaced or deleted.
    return index >= 0 && index < GetPresetCount() ? FPresets[size_t(index)].get() : nullptr;
}

void TDztDNPresetItem0::SetPreset(int index, std::unique_ptr<TKvPresetItem> preset)
{
    if (!preset)
        return;
    // The preset takes the row's owner item, not the row itself, as its owner.
    preset->SetOwnerItem(GetOwnerItem());
    // Replacing destroys the preset held at that index. An index outside the list, such as -1,
    // appends instead.
    if (index >= 0 && index < GetPresetCount())
        FPresets[size_t(index)] = std::move(preset);
    else
        FPresets.push_back(std::move(preset));
}

void TDztDNPresetItem0::InsertPreset(int index, std::unique_ptr<TKvPresetItem> preset)
{
    if (!preset)
        return;
    preset->SetOwnerItem(GetOwnerItem());
    // The new preset goes before the one at this index; an index outside the list puts it at the
    // end.
    const auto at = index >= 0 && index < GetPresetCount() ? FPresets.begin() + index : FPresets.end();
    FPresets.insert(at, std::move(preset));
}

void TDztDNPresetItem0::DeletePreset(int index)
{
    if (index >= 0 && index < GetPresetCount())
        FPresets.erase(FPresets.begin() + index);
}

int TDztDNPresetItem0::IndexOfPreset(const TKvPresetItem *preset) const
{
    // Compares addresses, not contents: an equal copy of a held preset gives -1.
    for (size_t i = 0; i < FPresets.size(); ++i)
        if (FPresets[i].get() == preset)
            return int(i);
    return -1;
}

// One preset is enough to make the row non-empty, even if the preset itself is blank.
bool TDztDNPresetItem0::IsEmpty() const { return TDztDNItem0::IsEmpty() && FPresets.empty(); }

void TDztDNPresetItem0::Compact()
{
    TDztDNItem0::Compact();
    FPresets.shrink_to_fit();
}

void TDztDNPresetItem0::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNItem0::CopyFieldsTo(target);
    auto &t = static_cast<TDztDNPresetItem0 &>(target);
    // The target's earlier presets are destroyed, and each source preset is duplicated so that the
    // two rows do not share any.
    t.FPresets.clear();
    for (const auto &preset : FPresets)
        t.FPresets.emplace_back(CopyOf(*preset));
}

// ------------------------------------------------------------------ TDztDNPresetItem

TDztDNPresetItem::TDztDNPresetItem() = default;

// No Kv values are compared: the list is taken to run from the highest Kv to the lowest, so the
// first selectable preset gives the maximum. With 2.5, 1.6 and 0.8 and the first not selectable,
// the result is 1.6. If none can be selected, the first preset counts.
double TDztDNPresetItem::GetKvmax() const
{
    if (GetPresetCount() == 0)
        return UndefReal;
    for (int i = 0; i < GetPresetCount(); ++i)
        if (GetPreset(i)->IsSelectable())
            return GetPreset(i)->GetKv();
    return GetPreset(0)->GetKv();
}

double TDztDNPresetItem::GetKvmin() const
{
    if (GetPresetCount() == 0)
        return UndefReal;
    // Searches from the low end and also passes over presets with an undefined Kv, so 2.5, 0.8,
    // undefined gives 0.8 when all are selectable.
    for (int i = GetPresetCount() - 1; i >= 0; --i)
        if (GetPreset(i)->IsSelectable() && Def(GetPreset(i)->GetKv()))
            return GetPreset(i)->GetKv();
    return GetPreset(0)->GetKv();
}

void TDztDNPresetItem::Load(TObjectStream &stream)
{
    TDztDNPresetItem0::Load(stream);
    // The count is read before the check runs, so the bytes left are those after it. An impossible
    // count throws here, before the old presets are cleared or memory is reserved.
    const qint32 count = CheckedCount16(stream, stream.ReadInteger(), TKvPresetItem::KMinStoredSize,
                                            GetClassNameText());
    auto &presets = Presets();
    presets.clear();
    // With an unknown stream length the count has hardly been limited, so at most 64 places are
    // reserved; a count of 1000 then grows the list as presets are really read.
    presets.reserve(size_t(stream.BytesLeft() >= 0 ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto preset = std::make_unique<TKvPresetItem>();
        // The owner is not on the stream, so it is set here from the row, which needs its own
        // owner before loading.
        preset->SetOwnerItem(GetOwnerItem());
        preset->Load(stream);
        presets.push_back(std::move(preset));
    }
}

void TDztDNPresetItem::Store(TObjectStream &stream)
{
    TDztDNPresetItem0::Store(stream);
    // The count comes first, because Load needs it to know how many presets follow.
    stream.WriteInteger(GetPresetCount());
    for (int i = 0; i < GetPresetCount(); ++i)
        GetPreset(i)->Store(stream);
}

void TDztDNPresetItem::Load16(TObjectStream &stream)
{
    TDztDNPresetItem0::Load16(stream);
    // In the 16-bit form the price and order number follow the base part, so they are read here
    // and must stay in this order.
    SetItemPrice(stream.ReadReal48());
    SetCatSymbol(ReadOrderNumber16(stream));
    // The presets have their fixed size, whatever item size the header claims.
    const qint32 count = CheckedCount16(stream, ReadArrayHeader16(stream), KPresetSize16, GetClassNameText());
    auto &presets = Presets();
    presets.clear();
    presets.reserve(size_t(stream.BytesLeft() >= 0 ? count : std::min(count, 64)));
    for (qint32 i = 0; i < count; ++i) {
        auto preset = std::make_unique<TKvPresetItem>();
        preset->SetOwnerItem(GetOwnerItem());
        // A 16-bit preset is three Real48 values: label, Kv and upper pressure limit. The label is
        // stored as a number and turned back into text; other preset fields keep their initial
        // values.
        preset->SetSymbol(FormatPresetLabel(6, stream.ReadReal48()));
        preset->SetKv(stream.ReadReal48());
        // The 16-bit unit is 1000 times larger: 0.2 on the stream becomes 200, and Store16 divides
        // again.
        preset->SetD_dPmax(ScaledIfDefined(stream.ReadReal48(), 1000.0));
        presets.push_back(std::move(preset));
    }
}

void TDztDNPresetItem::Store16(TObjectStream &stream)
{
    TDztDNPresetItem0::Store16(stream);
    stream.WriteReal48(GetItemPrice());
    WriteOrderNumber16(stream, GetCatSymbol());
    // The item size given here must match the three values written per preset below, since Load16
    // checks the count against the same constant.
    WriteArrayHeader16(stream, GetPresetCount(), KPresetSize16);
    for (int i = 0; i < GetPresetCount(); ++i) {
        const TKvPresetItem *preset = GetPreset(i);
        // The label goes out in packed numeric form, the counterpart of FormatPresetLabel in
        // Load16. A preset's flags, price and order number have no place in this format.
        stream.WriteReal48(preset->GetNumSymbol());
        stream.WriteReal48(preset->GetKv());
        stream.WriteReal48(ScaledIfDefined(preset->GetD_dPmax(), 0.001));
    }
}
