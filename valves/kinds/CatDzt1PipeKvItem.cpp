/*
 * Reads, writes and copies the catalogue record of a one-pipe radiator valve, a tree in which the
 * valve holds DN rows and each row holds presets. TCatDzt1PipeKvItem takes the row storage and
 * size logic from TCatDztDnItemsItem and adds the row class and the 16-bit layout. Values are
 * found in the stream by position, so a load has to read in exactly the order its store writes. On
 * the 16-bit path the rows come last, followed by the steps that work on finished rows.
 */
#include "valves/kinds/CatDzt1PipeKvItem.h"

#include "lib/collections/IntSets.h"
#include "lib/streams/ObjectStream.h"
#include "valves/items/PresetValues.h"

ZRG_STREAM_CLASS_INHERITED(T1PipePresetDztItem, TDztDNOrPresetItem0)
ZRG_STREAM_CLASS_INHERITED(T1PipePresetDztDNItem, TDztDNPresetItem0)
ZRG_STREAM_CLASS_SHORT(TCatDzt1PipeKvItem, TCatDztDnItemsItem, 357, 330)

namespace {


bool Def(double v) { return !IsUndefinedReal(v); }

} // namespace

// ------------------------------------------------------------------ T1PipePresetDztItem

T1PipePresetDztItem::T1PipePresetDztItem()
    : FBeta(UndefReal)
    , FKvb(UndefReal)
    , FKvr(UndefReal)
{
}

// One table drives the emptiness test, load, store and copy, so a field added or moved here
// changes the stream layout as well.
const TStreamField<T1PipePresetDztItem> T1PipePresetDztItem::KFields[] = {
    &T1PipePresetDztItem::FBeta, &T1PipePresetDztItem::FKvb, &T1PipePresetDztItem::FKvr};

bool T1PipePresetDztItem::IsEmpty() const
{
    return TDztDNOrPresetItem0::IsEmpty() && FieldTableUndefined(*this, KFields);
}

bool T1PipePresetDztItem::IsSelectable() const { return TDztDNOrPresetItem0::IsSelectable() && Def(FKvb); }

void T1PipePresetDztItem::Load(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Load(stream);
    LoadFieldTable(stream, *this, KFields);
}

void T1PipePresetDztItem::Store(TObjectStream &stream)
{
    TDztDNOrPresetItem0::Store(stream);
    StoreFieldTable(stream, *this, KFields);
}

void T1PipePresetDztItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNOrPresetItem0::CopyFieldsTo(target);
    CopyFieldTable(*this, static_cast<T1PipePresetDztItem &>(target), KFields);
}

// ------------------------------------------------------------------ T1PipePresetDztDNItem

T1PipePresetDztDNItem::T1PipePresetDztDNItem() = default;
T1PipePresetDztDNItem::~T1PipePresetDztDNItem() = default;

bool T1PipePresetDztDNItem::IsEmpty() const { return TDztDNPresetItem0::IsEmpty() && FPresets.AllEmpty(); }

void T1PipePresetDztDNItem::Compact()
{
    TDztDNPresetItem0::Compact();
    FPresets.Compact();
}

void T1PipePresetDztDNItem::Load(TObjectStream &stream)
{
    // Calls TDztDNItem0 and passes over the direct base TDztDNPresetItem0. Store does the same;
    // changing one without the other would shift every later read.
    TDztDNItem0::Load(stream);
    FPresets.Load(stream, GetOwnerItem(), T1PipePresetDztItem::KMinStoredSize, GetClassNameText(),
                  [] { return std::make_unique<T1PipePresetDztItem>(); });
}

void T1PipePresetDztDNItem::Store(TObjectStream &stream)
{
    TDztDNItem0::Store(stream);
    FPresets.Store(stream);
}

void T1PipePresetDztDNItem::Load16(TObjectStream &stream)
{
    TDztDNPresetItem0::Load16(stream);
    SetItemPrice(stream.ReadReal48());
    SetCatSymbol(ReadOrderNumber16(stream));
    // The 30 bytes of a preset are five 6-byte reals, matching the five reads in the loop.
    const qint32 count = ReadCheckedArray16(stream, T1PipePresetDztItem::KSize16, GetClassNameText());
    FPresets.Clear();
    for (qint32 i = 0; i < count; ++i) {
        auto preset = std::make_unique<T1PipePresetDztItem>();
        // The 16-bit form keeps the label as a number; it becomes text here, and Store16 writes it
        // back through GetNumSymbol.
        preset->SetSymbol(FormatPresetLabel(6, stream.ReadReal48()));
        preset->SetBeta(stream.ReadReal48());
        preset->SetKvb(stream.ReadReal48());
        preset->SetKvr(stream.ReadReal48());
        // The stream holds kPa and the field 1000 times that: 10 becomes 10000, and Store16
        // multiplies by 0.001 to return to 10.
        preset->SetD_dPmax(ScaledIfDefined(stream.ReadReal48(), 1000.0));
        FPresets.Append(std::move(preset), GetOwnerItem());
    }
}

void T1PipePresetDztDNItem::Store16(TObjectStream &stream)
{
    TDztDNPresetItem0::Store16(stream);
    stream.WriteReal48(GetItemPrice());
    WriteOrderNumber16(stream, GetCatSymbol());
    WriteArrayHeader16(stream, FPresets.Count(), T1PipePresetDztItem::KSize16);
    for (int i = 0; i < FPresets.Count(); ++i) {
        const T1PipePresetDztItem *preset = FPresets.At(i);
        stream.WriteReal48(preset->GetNumSymbol());
        stream.WriteReal48(preset->GetBeta());
        stream.WriteReal48(preset->GetKvb());
        stream.WriteReal48(preset->GetKvr());
        stream.WriteReal48(ScaledIfDefined(preset->GetD_dPmax(), 0.001));
    }
}

void T1PipePresetDztDNItem::CopyFieldsTo(TStreamableObject &target)
{
    TDztDNPresetItem0::CopyFieldsTo(target);
    FPresets.CopyTo(static_cast<T1PipePresetDztDNItem &>(target).FPresets);
}

// ------------------------------------------------------------------ TCatDzt1PipeKvItem

TCatDzt1PipeKvItem::TCatDzt1PipeKvItem() { SetcoRegKv(true); }
TCatDzt1PipeKvItem::~TCatDzt1PipeKvItem() = default;

std::unique_ptr<TDztDNItem0> TCatDzt1PipeKvItem::NewDnRow() const { return std::make_unique<T1PipePresetDztDNItem>(); }

void TCatDzt1PipeKvItem::Load16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Load16(stream);
    // A false flag sets nothing, so the value left by the base load stays.
    if (stream.ReadBoolean())
        SetcoSmoothKvReg(true);
    // The rows carry no count of their own; it comes from the old DN array, which is skipped while
    // the argument is evaluated, before the first row is read.
    LoadDnRows16(stream, SkipOldDnArray16(stream));
    ConvertOldConnTypes();
    LinkAddFittItems();
}

void TCatDzt1PipeKvItem::Store16(TObjectStream &stream)
{
    TCatDztDnItemsItem::Store16(stream);
    stream.WriteBoolean(GetcoSmoothKvReg());
    // Must precede the rows, because its header holds the count that Load16 uses to read them.
    WriteOldDnArray16(stream);
    StoreDnRows16(stream);
}
