/*
 * Keeps a view format as a block of bytes inside a catalogue item. TakeViewFormat lets the format
 * write itself to a memory stream and keeps the result, and ApplyTo plays the bytes back into a
 * format. Load and Store carry the block along with the item's own fields without looking into it.
 */
#include "catalogue/styles/CatViewFormatStyleItem.h"

#include "lib/streams/ByteStreams.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "records/viewformats/ViewFormats.h"

ZRG_STREAM_CLASS_INHERITED(TCustomCatStyleItem, TSDCatItem)
ZRG_STREAM_CLASS(TCatViewFormatStyleItem, TCustomCatStyleItem, 398)

namespace {
constexpr qint64 TextBasicColumns = 3611; // "Grund Spalten"
constexpr qint64 TextAllColumns = 3612;   // "Alle Spalten"
} // namespace

TCustomCatStyleItem::TCustomCatStyleItem() = default;
TCustomCatStyleItem::~TCustomCatStyleItem() = default;

void TCustomCatStyleItem::Load(TObjectStream &stream)
{
    TSDCatItem::Load(stream);
    // The two built-in styles of the older files carry Polish names.
    const QString symbol = GetSymbol();
    // Zero means that the symbol is neither of the two names and stays as read.
    qint64 translated = 0;
    if (symbol == QStringLiteral("Podstawowe kolumny"))
        translated = TextBasicColumns;
    else if (symbol == QStringLiteral("Wszystkie kolumny"))
        translated = TextAllColumns;
    if (translated) {
        const QString name = LoadNumberedText(translated);
        SetSymbol(name);
        SetDescription(name);
    }
    const qint32 size = stream.ReadInteger();
    // A negative length cannot describe a block, so it is refused before ReadBytes is asked for
    // it.
    if (size < 0)
        throw EObjectStream(osTruncated, {stream.GetPosition(), qint64(size), stream.BytesLeft()});
    // Checked against the bytes left, or read in pieces where they are unknown (compressed data).
    FData = stream.ReadBytes(size);
}

void TCustomCatStyleItem::Store(TObjectStream &stream)
{
    // The order is the file layout and must match Load: inherited fields, then the byte count,
    // then the bytes.
    TSDCatItem::Store(stream);
    stream.WriteInteger(qint32(FData.size()));
    stream.Write(FData.constData(), FData.size());
}

void TCustomCatStyleItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be a TCustomCatStyleItem.
    static_cast<TCustomCatStyleItem &>(target).FData = FData;
}

TCatViewFormatStyleItem::TCatViewFormatStyleItem() { SetTyp(0); }
TCatViewFormatStyleItem::~TCatViewFormatStyleItem() = default;

void TCatViewFormatStyleItem::TakeViewFormat(TCustomItemViewFormat &format, int device)
{
    TObjectStream stream;
    format.StoreViewFormat(stream, device, false, false);
    SetStyleData(stream.MemoryData());
}

void TCatViewFormatStyleItem::ApplyTo(TCustomItemViewFormat &format, int device) const
{
    // An item without data leaves the format untouched.
    if (GetStyleData().isEmpty())
        return;
    TObjectStream stream(std::make_unique<TMemoryStream>(GetStyleData()), true);
    try {
        format.LoadViewFormat(stream, device, false, false);
    } catch (const std::exception &) {
        // The format keeps what was read.
    }
}
