/*
 * Implements the catalogue items for water sources: a shared base, a single source and a series
 * that refers to other items by symbol. The base answers which kinds of water a type supplies and
 * falls back on the module's drawings when the item has no block of its own. A series is loaded
 * with its members first; SetOwnerCat then binds them to catalogue items and gathers type and
 * properties from those. Compact repeats that binding.
 */
#include "pipes/CatWaterSourItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "pipes/CatWaterSourcesModule.h"
#include "records/values/ErrorsWriter.h"

ZRG_STREAM_CLASS_INHERITED(TCatWaterSourItem0, TSDPPicBloCatItem)
ZRG_STREAM_CLASS(TCatWaterSourItem, TCatWaterSourItem0, 336)
ZRG_STREAM_CLASS(TCatWaterSourSeriesItem, TCatWaterSourItem0, 337)

namespace {
constexpr qint32 TextUnknownMember = 67936; // "Fehler in den Katalogdaten. Die Wasserquellen-Baureihe ..."
} // namespace

TFileVerInfo &WaterSourceCatalogueVerInfo()
{
    static TFileVerInfo info(QStringList{QStringLiteral("TOVCDWSO1.61"), QStringLiteral("TOVCDWSO1.60")});
    return info;
}

// ------------------------------------------------------------------ TCatWaterSourItem0

TCatWaterSourItem0::TCatWaterSourItem0() = default;
TCatWaterSourItem0::~TCatWaterSourItem0() = default;

bool TCatWaterSourItem0::GetHasCW() const
{
    const qint32 typ = GetTyp();
    return typ == wskColdWater || typ == wskColdAndHotWater || typ == wskAll;
}

bool TCatWaterSourItem0::GetHasHW() const
{
    const qint32 typ = GetTyp();
    // Type 5 is hot water with circulation.
    return typ == wskHotWater || typ == wskColdAndHotWater || typ == wskHotWaterAndCirculation || typ == wskAll;
}

bool TCatWaterSourItem0::GetHasCyr() const
{
    const qint32 typ = GetTyp();
    return typ == wskCirculation || typ == wskHotWaterAndCirculation || typ == wskAll;
}

// A block found by the base class takes precedence. Otherwise the module supplies one for the
// item's type, and the result is null when there is no module.
TLinesItem *TCatWaterSourItem0::GetDiagramBlockItem(bool flag1, bool flag2, const QString &suffix) const
{
    if (TLinesItem *named = TSDPPicBloCatItem::GetDiagramBlockItem(flag1, flag2, suffix))
        return named;
    TDM_CatWaterSources *module = DM_CatWaterSources();
    return module ? module->GetDiagramBlockForType(GetTyp(), flag1, false, false, flag2) : nullptr;
}

TLinesItem *TCatWaterSourItem0::GetPlanBlockItem(bool flag1, bool flag2, const QString &suffix) const
{
    if (TLinesItem *named = TSDPPicBloCatItem::GetPlanBlockItem(flag1, flag2, suffix))
        return named;
    TDM_CatWaterSources *module = DM_CatWaterSources();
    return module ? module->GetPlanBlockForType(GetTyp(), flag1, false, flag2) : nullptr;
}

void TCatWaterSourItem0::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    static_cast<TCatWaterSourItem0 &>(target).FProperties = FProperties;
}

// ------------------------------------------------------------------ TCatWaterSourItem

TCatWaterSourItem::TCatWaterSourItem() = default;
TCatWaterSourItem::~TCatWaterSourItem() = default;

bool TCatWaterSourItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TCatWaterSourItem0::MatchesSearchTextIn(text, options, fields))
        return true;
    // Bit 3, value 8, of fields switches on the search in the catalogue symbol: fields 9 (8 + 1)
    // includes it, fields 7 does not.
    return (fields & (1u << 3)) && TextContains(text, FCatSymbol, quint32(options));
}

void TCatWaterSourItem::Load(TObjectStream &stream)
{
    TCatWaterSourItem0::Load(stream);
    // The stream holds a signed 16-bit number; the casts here and in Store keep the bit pattern,
    // so 0x8000 is written as -32768 and read back as 32768.
    SetProperties(quint16(stream.ReadInt16()));
    FCatSymbol = stream.ReadString();
}

void TCatWaterSourItem::Store(TObjectStream &stream)
{
    TCatWaterSourItem0::Store(stream);
    stream.WriteInt16(qint16(GetProperties()));
    stream.WriteString(FCatSymbol);
}

void TCatWaterSourItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatWaterSourItem0::CopyFieldsTo(target);
    static_cast<TCatWaterSourItem &>(target).FCatSymbol = FCatSymbol;
}

// ------------------------------------------------------------------ TCatWaterSourSeriesItem

TCatWaterSourSeriesItem::TCatWaterSourSeriesItem() = default;

TCatWaterSourSeriesItem::~TCatWaterSourSeriesItem() = default;

qint32 TCatWaterSourSeriesItem::MemberCount() const { return FMembers.Count(); }

TSeriesItem *TCatWaterSourSeriesItem::Member(qint32 index) const { return FMembers.Row(index); }

// The new member goes into the series' collection, and the returned pointer is for access only. It
// carries just its symbol; SetOwnerCat later binds it to an item.
TSeriesItem *TCatWaterSourSeriesItem::AddMember(const QString &symbol)
{
    auto *member = new TSeriesItem(this);
    member->TSymbolAnd_CatItem::SetSymbol(symbol);
    FMembers.Collection().Insert(member);
    return member;
}

TLinesItem *TCatWaterSourSeriesItem::GetSubItem(qint32 index) const { return Member(index); }

// Passes the catalogue to the base only while no owner is set, so a later call keeps the first
// owner and just binds the members again. Without any owner nothing is bound.
void TCatWaterSourSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    if (!GetOwnerCat())
        TCatWaterSourItem0::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    FMembers.Bind(this, owner, owner, [this](TSeriesItem &member, TCatItem *item) -> TCatItem * {
        // A member leading back to the series is no member.
        if (item == this)
            item = nullptr;
        // A symbol without an item, or one that leads back to this series, is reported with the
        // symbols of series and member, provided an errors writer is current.
        if (!item) {
            if (TCustomErrorsWriter *writer = GetCurrentErrorsWriter())
                writer->AddMsg2(TextUnknownMember, GetSymbol(), member.GetSymbol());
            return nullptr;
        }
        // An index entry is accepted as it is, before its type or properties are read, so it adds
        // nothing to the series.
        if (item->GetOption(KOptIndexEntry))
            return item;
        // The first member with a non-zero type decides. For a series of type 0 with members of
        // types 0, 5 and 3 the result is 5.
        if (GetTyp() == 0)
            SetTyp(item->GetTyp());
        if (auto *source = dynamic_cast<TCatWaterSourItem0 *>(item)) {
            // The series collects the property bits of all its bound sources: 0x1 and 0x4 give
            // 0x5. Bits are only added, so binding the same members again changes nothing.
            SetProperties(quint16(GetProperties() | source->GetProperties()));
            if (GetOption(KOptSeriesMember))
                item->SetOption(KOptSeriesMember, true);
        }
        return item;
    });
}

// Members are bound again once the collection has been compacted, and AfterAddToCat follows only
// after type and properties have been gathered.
void TCatWaterSourSeriesItem::Compact()
{
    TCatWaterSourItem0::Compact();
    FMembers.Collection().Compact();
    TCustomCat *owner = GetOwnerCat();
    SetOwnerCat(owner);
    AfterAddToCat(owner);
}

void TCatWaterSourSeriesItem::Load(TObjectStream &stream)
{
    TCatWaterSourItem0::Load(stream);
    // Only reads the members; they are bound to items when SetOwnerCat is called.
    FMembers.Load(stream, this);
}

void TCatWaterSourSeriesItem::Store(TObjectStream &stream)
{
    TCatWaterSourItem0::Store(stream);
    FMembers.Store(stream);
}

void TCatWaterSourSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatWaterSourItem0::CopyFieldsTo(target);
    auto &t = static_cast<TCatWaterSourSeriesItem &>(target);
    // Passing the target as owner makes the copied members belong to it and not to this series.
    t.FMembers.CopyFrom(FMembers, &t);
}
