/*
 * Streams and copies catalogue items that carry a rich-text document, and lists two families of
 * file signatures. Load and Store walk the fields in the same order, but Load takes the trailing
 * texts only as far as the stream's index allows, while Store writes them regardless. A new stored
 * field therefore has to go into Load, Store and CopyFieldsTo together. FInt1, FInt2, FInt5 and
 * FInt6 pass through CopyFieldsTo alone and are not streamed.
 */
#include "catalogue/documents/CatRtfItem.h"

#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS_INHERITED(TCustomCatRtfItem, TSDCatItem)
ZRG_STREAM_CLASS(TCatRtfItem, TCustomCatRtfItem, 420)

TCustomCatRtfItem::TCustomCatRtfItem() { SetTyp(0); }
TCustomCatRtfItem::~TCustomCatRtfItem() = default;

void TCustomCatRtfItem::Load(TObjectStream &stream)
{
    // The noted position lies four bytes before the point where Load starts reading, so the caller
    // must already have consumed that much.
    SetStreamPosition(stream.GetPosition() - 4);
    SetTyp(stream.ReadWord());
    SetD_TypExt(qint32(0x80000001));
    SetFlags(stream.ReadCardinal());
    SetLastUpdateDate(stream.ReadDouble());
    LoadSymbol(stream);
    SetDescriptionRaw(stream.ReadString());
    FFlagByte = stream.ReadByte();
    FInt3 = stream.ReadInteger();
    FText2 = stream.ReadString();
    FInt4 = stream.ReadInteger();
    for (bool &b : FSwitches)
        b = stream.ReadBoolean();
    FText3 = stream.ReadString();
    FText1 = stream.ReadString();
    // Cleared first, so that a record with a shorter tail does not keep texts from an earlier
    // Load.
    FRootFieldPath.clear();
    FFixedSourceTransText.clear();
    FSourceTransText.clear();
    FPolishSourceTransText.clear();
    // Index 0 or above brings all four texts, -1 just the root field path, and a lower index
    // leaves all four empty.
    const qint32 index = stream.ReadIndex();
    if (index >= -1)
        FRootFieldPath = stream.ReadString();
    if (index >= 0) {
        FFixedSourceTransText = stream.ReadString();
        FSourceTransText = stream.ReadString();
        FPolishSourceTransText = stream.ReadString();
    }
}

void TCustomCatRtfItem::Store(TObjectStream &stream)
{
    const qint32 typ = GetTyp();
    // Cutting the undefined type to 16 bits would give 1, an ordinary type number, so it goes out
    // as 0xFFFF instead.
    stream.WriteWord(typ == qint32(0x80000001) ? quint16(0xFFFF) : quint16(typ));
    stream.WriteCardinal(GetFlags());
    stream.WriteDouble(GetLastUpdateDate());
    stream.WriteString(GetSymbol());
    stream.WriteString(GetDescription());
    stream.WriteByte(FFlagByte);
    stream.WriteInteger(FInt3);
    stream.WriteString(FText2);
    stream.WriteInteger(FInt4);
    for (bool b : FSwitches)
        stream.WriteBoolean(b);
    stream.WriteString(FText3);
    stream.WriteString(FText1);
    stream.WriteString(FRootFieldPath);
    stream.WriteString(FFixedSourceTransText);
    stream.WriteString(FSourceTransText);
    stream.WriteString(FPolishSourceTransText);
}

void TCustomCatRtfItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    // The cast is unchecked: target must be a TCustomCatRtfItem or derived from it.
    auto &t = static_cast<TCustomCatRtfItem &>(target);
    t.FInt1 = FInt1;
    t.FText1 = FText1;
    t.FFlagByte = FFlagByte;
    t.FInt2 = FInt2;
    t.FInt3 = FInt3;
    t.FText2 = FText2;
    t.FInt4 = FInt4;
    std::copy(std::begin(FSwitches), std::end(FSwitches), std::begin(t.FSwitches));
    t.FInt5 = FInt5;
    t.FInt6 = FInt6;
    t.FText3 = FText3;
    t.FRootFieldPath = FRootFieldPath;
    t.FFixedSourceTransText = FFixedSourceTransText;
    t.FSourceTransText = FSourceTransText;
    t.FPolishSourceTransText = FPolishSourceTransText;
}

TCatRtfItem::TCatRtfItem() = default;
TCatRtfItem::~TCatRtfItem() = default;

QStringList RtfFormSignatures()
{
    return {QStringLiteral("MERRVFOR2.00"), QStringLiteral("MERRVFOR1.10"), QStringLiteral("MERRVFOR1.00")};
}

QStringList RtfPrintSignatures()
{
    return {QStringLiteral("MERRVFPR2.00"), QStringLiteral("MERRVFPR1.10"), QStringLiteral("MERRVFPR1.00")};
}
