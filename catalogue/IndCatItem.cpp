/*
 * Builds light entries from the leading fields of catalogue records and goes back to the file for
 * the rest. Load and Load16 remember where a record starts and which form it has; GetD_Description
 * and LoadFullItem later seek there through the owner catalogue's stream, which TCatStreamUse
 * holds for one call. GetPictureItem and ShowInfo work on a temporary full item. Those later reads
 * need the owner catalogue to be set and its file to have the same layout as at loading.
 */
#include "catalogue/IndCatItem.h"

#include "catalogue/CatItemLayers.h"
#include "catalogue/CustomCat.h"
#include "lib/ObjectStream.h"
#include "lib/StreamErrors.h"

ZRG_STREAM_CLASS_INHERITED(TIndCatItem, TCatItem)

namespace {

// Offsets of the symbol behind the record's start: code (4), type (2), flags (4), date (8); in the
// 16-bit form the short code (2) and the type (2).
constexpr qint64 KSymbolOffset = 18;
constexpr qint64 KSymbolOffset16 = 4;

// Opens (or takes) the owner catalogue's file stream and releases it when done.
class TCatStreamUse {
public:
    explicit TCatStreamUse(TCustomCat *cat)
        : FItems(cat && cat->HasCollection() ? &cat->GetItems() : nullptr)
    {
        if (FItems)
            FStream = FItems->GetStream();
    }
    ~TCatStreamUse()
    {
        // CloseStream leaves the stream open when the collection is set to keep it; otherwise the
        // next use opens the file again.
        if (FItems && FStream)
            FItems->CloseStream();
    }
    TCatStreamUse(const TCatStreamUse &) = delete;
    TCatStreamUse &operator=(const TCatStreamUse &) = delete;
    TObjectStream *Stream() const { return FStream; }

private:
    TCatCollection *FItems = nullptr;
    TObjectStream *FStream = nullptr;
};

} // namespace

TIndCatItem::TIndCatItem() { SetOption(KOptIndexEntry, true); }

TIndCatItem::~TIndCatItem() = default;

void TIndCatItem::SetSymbol(const QString &value)
{
    FSymbol = value.trimmed();
    if (GetOwnerCat())
        ++CatSymbolStamp();
}

QString TIndCatItem::GetSymbol() const { return FSymbol.isEmpty() ? GetSymbolExt() : FSymbol; }

void TIndCatItem::SkipText(TObjectStream &stream)
{
    const quint16 count = stream.ReadWord();
    const qint64 bytes = stream.TextWidth() ? qint64(count) * 2 : qint64(count);
    // A negative number means the length is unknown, so only a known shortage throws. In wide text
    // a count of 300 skips 600 bytes.
    const qint64 left = stream.BytesLeft();
    if (left >= 0 && left < bytes)
        throw EObjectStream(osTruncated, {stream.GetPosition(), bytes, left});
    stream.SetPosition(stream.GetPosition() + bytes);
}

void TIndCatItem::Load(TObjectStream &stream)
{
    const qint64 start = stream.GetPosition();
    FFrom16 = false;
    // Clearing the options drops the index mark too, so it is set again at once.
    SetOptions(0);
    SetOption(KOptIndexEntry, true);
    // The four-byte code is passed over here, but the position stored at the end lies before it,
    // because LoadFullItem reads the whole object from there.
    stream.SetPosition(start + 4);
    TCatItem::Load(stream);
    LoadSymbol(stream);
    SkipText(stream);
    FProducer = stream.ReadString();
    SetStreamPosition(start);
}

void TIndCatItem::Load16(TObjectStream &stream)
{
    const qint64 start = stream.GetPosition();
    FFrom16 = true;
    SetOptions(0);
    SetOption(KOptIndexEntry, true);
    stream.SetPosition(start + 2);
    TCatItem::Load16(stream);
    FSymbol = stream.ReadString();
    SkipText(stream);
    FProducer = stream.ReadString();
    ApplyProducerPrefixFlags();
    // Extended types of the older generation that moved.
    switch (GetD_TypExt()) {
    case 10014: case 11014: case 12014: case 13014: case 14014: case 15014: {
        // The type is put back after the extended type changes, for example from 10014 to 10117.
        const qint32 typ = GetTyp();
        SetD_TypExt(GetD_TypExt() + 103);
        SetTyp(typ);
        break;
    }
    default: break;
    }
    SetStreamPosition(start);
}

QString TIndCatItem::GetD_Description() const
{
    TCatStreamUse use(GetOwnerCat());
    TObjectStream *stream = use.Stream();
    if (!stream || GetStreamPosition() < 0)
        return {};
    try {
        if (FFrom16) {
            stream->SetPosition(GetStreamPosition() + KSymbolOffset16);
            stream->ReadString();
            return stream->ReadString();
        }
        // For a record at 1000 this lands on the symbol at 1018, which is read only to reach the
        // description pair behind it.
        stream->SetPosition(GetStreamPosition() + KSymbolOffset);
        stream->ReadString();
        QString description, addDescription;
        SplitDescriptionPair(stream->ReadString(), description, addDescription);
        return description;
    } catch (const std::exception &) {
        return {};
    }
}

TCatItem *TIndCatItem::LoadFullItem() const
{
    TCatStreamUse use(GetOwnerCat());
    TObjectStream *stream = use.Stream();
    if (!stream || GetStreamPosition() < 0)
        return nullptr;
    stream->SetPosition(GetStreamPosition());
    std::unique_ptr<TStreamableObject> object(FFrom16 ? stream->ReadObject16() : stream->ReadObject());
    // An object that is no catalogue item is freed by the unique_ptr, and the caller gets none.
    auto *item = dynamic_cast<TCatItem *>(object.get());
    if (!item)
        return nullptr;
    object.release();
    return item;
}

TLinesItem *TIndCatItem::GetPictureItem() const
{
    std::unique_ptr<TCatItem> full;
    try {
        full.reset(LoadFullItem());
    } catch (const std::exception &) {
        return nullptr;
    }
    if (!full)
        return nullptr;
    full->SetOwnerCat(GetOwnerCat());
    TLinesItem *picture = full->GetPictureItem();
    return picture == full.get() ? nullptr : picture;
}

void TIndCatItem::ShowInfo(QWidget *owner)
{
    // Unlike in GetPictureItem, a read error is not caught here and reaches the caller.
    std::unique_ptr<TCatItem> full(LoadFullItem());
    if (!full)
        return;
    full->SetOwnerCat(GetOwnerCat());
    full->ShowInfo(owner);
}
