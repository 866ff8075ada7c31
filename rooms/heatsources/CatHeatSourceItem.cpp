/*
 * Streams, copies and searches heat-source items. Load, Store and CopyFieldsTo each let the base
 * class go first, then handle the order number, the flag word and the values of KFields. That
 * table drives all three, so a field listed there is read, written and copied alike.
 */
#include "rooms/heatsources/CatHeatSourceItem.h"

#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"

ZRG_STREAM_CLASS_INHERITED(TCatHeatSourceCOItem0, TSDPPicBloCatItem)
ZRG_STREAM_CLASS(TCatHeatSourceCOItem, TCatHeatSourceCOItem0, 981)

namespace {
// The search field of order numbers (search flag 8).
constexpr int KSearchOrderNumbers = 3;
} // namespace

// One shared object, made on the first call and handed out by reference, so a change to it is seen
// by all callers.
TFileVerInfo &HeatSourceCatalogueVerInfo()
{
    static TFileVerInfo info({QStringLiteral("TOVCDHSO1.61"), QStringLiteral("TOVCDHSO1.60"),
                              QStringLiteral("TOVCDHSO1.00")});
    return info;
}

// ------------------------------------------------------------------ TCatHeatSourceCOItem0

TCatHeatSourceCOItem0::TCatHeatSourceCOItem0() = default;

TCatHeatSourceCOItem0::~TCatHeatSourceCOItem0() = default;

// The target must be a TCatHeatSourceCOItem0 or derived from it, as the cast is not checked.
void TCatHeatSourceCOItem0::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    static_cast<TCatHeatSourceCOItem0 &>(target).FProperties = FProperties;
}

// ------------------------------------------------------------------ TCatHeatSourceCOItem

TCatHeatSourceCOItem::TCatHeatSourceCOItem() = default;

TCatHeatSourceCOItem::~TCatHeatSourceCOItem() = default;

bool TCatHeatSourceCOItem::MatchesSearchTextIn(const QString &text, qint32 options, quint64 fields) const
{
    if (TCatHeatSourceCOItem0::MatchesSearchTextIn(text, options, fields))
        return true;
    // The order number is searched only when bit 3 of fields is set: fields = 8 gives 8 >> 3 = 1,
    // while fields = 7 gives 0 and skips it.
    return ((fields >> KSearchOrderNumbers) & 1u) && TextContains(text, FCatSymbol, quint32(options));
}

// The order here is the order in the stream; moving, adding or removing an entry changes the
// layout, and files stored before would be read into the wrong fields.
const TStreamField<TCatHeatSourceCOItem> TCatHeatSourceCOItem::KFields[] = {
    &TCatHeatSourceCOItem::FKvCyr,     &TCatHeatSourceCOItem::FKvHW,      &TCatHeatSourceCOItem::FQnmin,
    &TCatHeatSourceCOItem::FQnmax,     &TCatHeatSourceCOItem::FQmin,      &TCatHeatSourceCOItem::FQmax,
    &TCatHeatSourceCOItem::FPmin,      &TCatHeatSourceCOItem::FPmax,      &TCatHeatSourceCOItem::FThwmin,
    &TCatHeatSourceCOItem::FThwmax,    &TCatHeatSourceCOItem::FdThwmin,   &TCatHeatSourceCOItem::FdThwmax,
    &TCatHeatSourceCOItem::FVhw,       &TCatHeatSourceCOItem::FDnCWIndex, &TCatHeatSourceCOItem::FDnHWIndex,
    &TCatHeatSourceCOItem::FDnCyrIndex, &TCatHeatSourceCOItem::FConnTypeCW, &TCatHeatSourceCOItem::FConnTypeHW,
    &TCatHeatSourceCOItem::FConnTypeCyr};

// Must read in exactly the order Store writes: base part, order number, flag word, table. The
// order number is taken as stored, without the trimming of SetCatSymbol.
void TCatHeatSourceCOItem::Load(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Load(stream);
    FCatSymbol = stream.ReadString();
    SetProperties(quint16(stream.ReadInt16()));
    LoadFieldTable(stream, *this, KFields);
}

void TCatHeatSourceCOItem::Store(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Store(stream);
    stream.WriteString(FCatSymbol);
    // The unsigned word travels as a signed one with the same 16 bits; 0x8000 goes out as -32768
    // and Load's cast turns it back into 0x8000.
    stream.WriteInt16(qint16(GetProperties()));
    StoreFieldTable(stream, *this, KFields);
}

void TCatHeatSourceCOItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatHeatSourceCOItem0::CopyFieldsTo(target);
    auto &t = static_cast<TCatHeatSourceCOItem &>(target);
    t.FCatSymbol = FCatSymbol;
    CopyFieldTable(*this, t, KFields);
}
