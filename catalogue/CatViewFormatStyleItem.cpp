/*
 * Keeps the settings of a view format as a block of bytes inside a catalogue item. StoreFormat
 * lets the format write itself into a memory stream, and ApplyTo lets a format read the same bytes
 * back. Load and Store move that block, with symbol and description, to and from a catalogue
 * stream, and must keep the same field order.
 */
#include "catalogue/CatViewFormatStyleItem.h"

#include "lib/Exceptions.h"
#include "lib/ObjectStream.h"
#include "lib/StreamErrors.h"
#include "lib/ByteStreams.h"
#include "records/ViewFormats.h"

ZRG_STREAM_CLASS(TCatViewFormatStyleItem, TCatItem, 398)

void TCatViewFormatStyleItem::StoreFormat(TCustomItemViewFormat &format)
{
    TObjectStream stream;
    format.StoreViewFormat(stream, format.GetDisplayDevice(), false, false);
    FFormat = stream.MemoryData();
}

bool TCatViewFormatStyleItem::ApplyTo(TCustomItemViewFormat &format) const
{
    if (FFormat.isEmpty())
        return true;
    try {
        // The text width is that of a default stream, as used in StoreFormat, so the kept strings
        // are read as they were written.
        TObjectStream stream(std::make_unique<TMemoryStream>(FFormat), TObjectStream().TextWidth());
        format.LoadViewFormat(stream, format.GetDisplayDevice(), false, false);
        return true;
    } catch (...) {
        return false;
    }
}

void TCatViewFormatStyleItem::Load(TObjectStream &stream)
{
    TCatItem::Load(stream);
    FSymbol = stream.ReadString();
    FDescription = stream.ReadString();
    const qint32 length = stream.ReadInteger();
    // The length is checked before the resize, so a damaged value cannot demand a huge buffer.
    if (length < 0 || length > stream.BytesLeft())
        throw EObjectStream(-20, {});
    FFormat.resize(length);
    if (length > 0 && stream.Read(FFormat.data(), length) != length)
        throw EObjectStream(-20, {});
}

void TCatViewFormatStyleItem::Store(TObjectStream &stream)
{
    TCatItem::Store(stream);
    stream.WriteString(FSymbol);
    stream.WriteString(FDescription);
    stream.WriteInteger(qint32(FFormat.size()));
    if (!FFormat.isEmpty())
        stream.Write(FFormat.constData(), FFormat.size());
}

void TCatViewFormatStyleItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatViewFormatStyleItem &>(target);
    t.FSymbol = FSymbol;
    t.FDescription = FDescription;
    t.FFormat = FFormat;
}
