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

TFileVerInfo &HeatSourceCatalogueVerInfo()
{
    static TFileVerInfo info({QStringLiteral("TOVCDHSO1.61"), QStringLiteral("TOVCDHSO1.60"),
                              QStringLiteral("TOVCDHSO1.00")});
    return info;
}

// ------------------------------------------------------------------ TCatHeatSourceCOItem0

TCatHeatSourceCOItem0::TCatHeatSourceCOItem0() = default;

TCatHeatSourceCOItem0::~TCatHeatSourceCOItem0() = default;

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
    return ((fields >> KSearchOrderNumbers) & 1u) && TextContains(text, FCatSymbol, quint32(options));
}

void TCatHeatSourceCOItem::Load(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Load(stream);
    FCatSymbol = stream.ReadString();
    SetProperties(quint16(stream.ReadInt16()));
    FKvCyr = stream.ReadDouble();
    FKvHW = stream.ReadDouble();
    FQnmin = stream.ReadDouble();
    FQnmax = stream.ReadDouble();
    FQmin = stream.ReadDouble();
    FQmax = stream.ReadDouble();
    FPmin = stream.ReadDouble();
    FPmax = stream.ReadDouble();
    FThwmin = stream.ReadInteger();
    FThwmax = stream.ReadInteger();
    FdThwmin = stream.ReadInteger();
    FdThwmax = stream.ReadInteger();
    FVhw = stream.ReadDouble();
    FDnCWIndex = stream.ReadByte();
    FDnHWIndex = stream.ReadByte();
    FDnCyrIndex = stream.ReadByte();
    FConnTypeCW = stream.ReadByte();
    FConnTypeHW = stream.ReadByte();
    FConnTypeCyr = stream.ReadByte();
}

void TCatHeatSourceCOItem::Store(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Store(stream);
    stream.WriteString(FCatSymbol);
    stream.WriteInt16(qint16(GetProperties()));
    stream.WriteDouble(FKvCyr);
    stream.WriteDouble(FKvHW);
    stream.WriteDouble(FQnmin);
    stream.WriteDouble(FQnmax);
    stream.WriteDouble(FQmin);
    stream.WriteDouble(FQmax);
    stream.WriteDouble(FPmin);
    stream.WriteDouble(FPmax);
    stream.WriteInteger(FThwmin);
    stream.WriteInteger(FThwmax);
    stream.WriteInteger(FdThwmin);
    stream.WriteInteger(FdThwmax);
    stream.WriteDouble(FVhw);
    stream.WriteByte(FDnCWIndex);
    stream.WriteByte(FDnHWIndex);
    stream.WriteByte(FDnCyrIndex);
    stream.WriteByte(FConnTypeCW);
    stream.WriteByte(FConnTypeHW);
    stream.WriteByte(FConnTypeCyr);
}

void TCatHeatSourceCOItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatHeatSourceCOItem0::CopyFieldsTo(target);
    auto &t = static_cast<TCatHeatSourceCOItem &>(target);
    t.FCatSymbol = FCatSymbol;
    t.FKvCyr = FKvCyr;
    t.FKvHW = FKvHW;
    t.FQnmin = FQnmin;
    t.FQnmax = FQnmax;
    t.FQmin = FQmin;
    t.FQmax = FQmax;
    t.FVhw = FVhw;
    t.FPmin = FPmin;
    t.FPmax = FPmax;
    t.FThwmin = FThwmin;
    t.FThwmax = FThwmax;
    t.FdThwmin = FdThwmin;
    t.FdThwmax = FdThwmax;
    t.FDnCWIndex = FDnCWIndex;
    t.FDnHWIndex = FDnHWIndex;
    t.FDnCyrIndex = FDnCyrIndex;
    t.FConnTypeCW = FConnTypeCW;
    t.FConnTypeHW = FConnTypeHW;
    t.FConnTypeCyr = FConnTypeCyr;
}
