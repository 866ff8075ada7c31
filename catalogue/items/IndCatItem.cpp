/*
 * Serves catalogue items that get part of their data from elsewhere. TIndCatItem loads a record's
 * keys and producer, remembers where the record starts, and goes back to the owner catalogue's
 * stream when a description or the full item is wanted. TCustomMatCatItem links to an item of a
 * source catalogue and answers from it, or from its own fields when there is no link. The link is
 * looked up when an owner catalogue is set and, if still open, in Store, which writes the resolved
 * texts into the record.
 */
#include "catalogue/items/IndCatItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/items/CatItemTexts.h"
#include "catalogue/items/CatTextSharing.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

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
    // Closes only a stream the constructor obtained, and does so when a read throws as well.
    ~TCatStreamUse()
    {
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
    KeysChanged();
}

QString TIndCatItem::GetSymbol() const { return FSymbol.isEmpty() ? GetSymbolExt() : FSymbol; }

void TIndCatItem::SkipText(TObjectStream &stream)
{
    const quint16 count = stream.ReadWord();
    // A wide text takes two bytes per character: a count of 5 skips 10. The check comes before the
    // jump, so a cut-off record raises osTruncated; a negative BytesLeft turns the check off.
    const qint64 bytes = stream.TextWidth() ? qint64(count) * 2 : qint64(count);
    const qint64 left = stream.BytesLeft();
    if (left >= 0 && left < bytes)
        throw EObjectStream(osTruncated, {stream.GetPosition(), bytes, left});
    stream.SetPosition(stream.GetPosition() + bytes);
}

// Expects the stream at the very start of the record, before the class code, which the jump of 4
// passes. That start is what gets remembered, because LoadFullItem reads the whole object again
// from there. The description is stepped over, as GetD_Description fetches it on demand.
void TIndCatItem::Load(TObjectStream &stream)
{
    const qint64 start = stream.GetPosition();
    FFrom16 = false;
    SetOptions(0);
    SetOption(KOptIndexEntry, true);
    stream.SetPosition(start + 4);
    TCatItem::Load(stream);
    LoadSymbol(stream);
    SkipText(stream);
    FProducer = ShareCatText(stream.ReadString());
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
    KeysChanged();
    SkipText(stream);
    FProducer = ShareCatText(stream.ReadString());
    ApplyProducerPrefixFlags();
    // Extended types of the older generation that moved.
    if (const qint32 moved = TranslateOldExtendedType(GetD_TypExt()); moved != GetD_TypExt()) {
        // Typ is taken beforehand and set again, so the move from, say, 10014 to 10117 leaves it
        // as read.
        const qint32 typ = GetTyp();
        SetD_TypExt(moved);
        SetTyp(typ);
    }
    SetStreamPosition(start);
}

QString TIndCatItem::GetD_Description() const
{
    TCatStreamUse use(GetOwnerCat());
    TObjectStream *stream = use.Stream();
    if (!stream || GetStreamPosition() < 0)
        return {};
    // For a record at 1000 the symbol lies at 1018, or at 1004 in the 16-bit form; reading and
    // dropping it brings the stream to the description. A read error caught here gives an empty
    // text.
    try {
        if (FFrom16) {
            stream->SetPosition(GetStreamPosition() + KSymbolOffset16);
            stream->ReadString();
            return stream->ReadString();
        }
        stream->SetPosition(GetStreamPosition() + KSymbolOffset);
        stream->ReadString();
        QString description, addDescription;
        SplitDescriptionPair(stream->ReadString(), description, addDescription);
        return description;
    } catch (const std::exception &) {
        return {};
    }
}

// The caller owns the returned item, whose owner catalogue is not set here. Null means no stream,
// a negative position or an object that is not a TCatItem, which the unique_ptr then deletes.
// Stream errors pass through to the caller.
TCatItem *TIndCatItem::LoadFullItem() const
{
    TCatStreamUse use(GetOwnerCat());
    TObjectStream *stream = use.Stream();
    if (!stream || GetStreamPosition() < 0)
        return nullptr;
    stream->SetPosition(GetStreamPosition());
    std::unique_ptr<TStreamableObject> object(FFrom16 ? stream->ReadObject16() : stream->ReadObject());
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
    // The full item is destroyed on return, so a picture pointer to the item itself would dangle;
    // null is returned instead.
    return picture == full.get() ? nullptr : picture;
}

void TIndCatItem::ShowInfo(QWidget *owner)
{
    std::unique_ptr<TCatItem> full(LoadFullItem());
    if (!full)
        return;
    full->SetOwnerCat(GetOwnerCat());
    full->ShowInfo(owner);
}

// ------------------------------------------------------------------ TCustomMatCatItem

ZRG_STREAM_CLASS(TCustomMatCatItem, TSDPCatItem, 338)

TCustomMatCatItem::TCustomMatCatItem() = default;

TCustomMatCatItem::~TCustomMatCatItem() { SetSource(nullptr); }

// Keeps the watcher registration in step with the link: the old source loses this item before the
// new one gains it. Null only unlinks; the destructor relies on that so the source does not go on
// notifying a destroyed object.
void TCustomMatCatItem::SetSource(TCatItem *item)
{
    if (item == FSource)
        return;
    if (FSource)
        FSource->RemoveWatcher(this);
    FSource = item;
    if (item)
        item->AddWatcher(this);
}

void TCustomMatCatItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    if (operation == 1 && object == FSource)
        FSource = nullptr;
    TSDPCatItem::ObjectNotification(object, operation);
}

QString TCustomMatCatItem::GetSymbol() const
{
    if (const TCatItem *source = FSource) {
        const QString symbol = source->GetSymbol();
        return symbol.trimmed().isEmpty() ? source->GetDisplaySymbol() : symbol;
    }
    return TSDPCatItem::GetSymbol();
}

QString TCustomMatCatItem::GetDisplaySymbol() const
{
    return FSource ? FSource->GetDisplaySymbol() : TSDPCatItem::GetDisplaySymbol();
}

QString TCustomMatCatItem::GetDescription() const
{
    return FSource ? FSource->GetDescription() : TSDPCatItem::GetDescription();
}

QString TCustomMatCatItem::GetProducer() const { return FSource ? FSource->GetProducer() : TSDPCatItem::GetProducer(); }

QString TCustomMatCatItem::GetPipeSymbol() const { return FSource ? FSource->GetPipeSymbol() : FPipeSymbol; }

TLinesItem *TCustomMatCatItem::GetPictureItem() const { return FSource ? FSource->GetPictureItem() : nullptr; }

void TCustomMatCatItem::SetDescription(const QString &value)
{
    // The layer stores only a changed text; here it is stored as prepared.
    TSDPCatItem::SetDescription(value);
}

// Without an owner or source catalogue FResolved stays false, so a later call tries again; once a
// search has run, a failure is not retried. The own symbol is tried first, then the display
// symbol, both together with the pipe symbol.
TCatItem *TCustomMatCatItem::ResolveSourceItem()
{
    if (FResolved || FSource)
        return FSource;
    TCustomCat *owner = GetOwnerCat();
    TCustomCat *source = owner ? owner->GetMatSourceCat() : nullptr;
    if (!source)
        return nullptr;
    FResolved = true;
    TCatItem *item = source->FindItemEx(TSDPCatItem::GetSymbol(), FPipeSymbol);
    if (!item)
        item = source->FindItemEx(TSDPCatItem::GetDisplaySymbol(), FPipeSymbol);
    SetSource(item);
    return item;
}

void TCustomMatCatItem::SetOwnerCat(TCustomCat *cat)
{
    // The owner goes in first, because ResolveSourceItem asks for it.
    TSDPCatItem::SetOwnerCat(cat);
    if (!cat)
        return;
    if (ResolveSourceItem()) {
        SetSymbolExt(QString());
        return;
    }
    if (cat->GetItemsTypeLookUp() && TSDPCatItem::GetDescription().trimmed().isEmpty() && GetTyp() != qint32(0x80000001))
        SetDescription(cat->GetTypCaption(GetTyp()));
}

void TCustomMatCatItem::Load(TObjectStream &stream)
{
    TSDPCatItem::Load(stream);
    const QString stored = TSDPCatItem::GetSymbol();
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    // With no extension, "A1|P5" becomes symbol "A1" and pipe symbol "P5". With one, a bar there
    // takes precedence: extension "A 1|P5" gives "A 1" and "P5". The first bar counts, so later
    // ones stay in the pipe symbol.
    if (bar >= 0 && GetSymbolExt().isEmpty()) {
        FPipeSymbol = stored.mid(bar + 1);
        SetSymbolRaw(stored.left(bar));
        return;
    }
    const QString ext = GetSymbolExt();
    const qsizetype extBar = ext.indexOf(QLatin1Char('|'));
    if (extBar >= 0) {
        FPipeSymbol = ext.mid(extBar + 1);
        SetSymbolExt(ext.left(extBar));
    } else if (bar >= 0) {
        FPipeSymbol = stored.mid(bar + 1);
        SetSymbolRaw(stored.left(bar));
    } else {
        FPipeSymbol.clear();
    }
}

void TCustomMatCatItem::Store(TObjectStream &stream)
{
    ResolveSourceItem();
    // Symbol "A1", display symbol "A 1" and pipe symbol "P5" give "A1", a TAB and "A 1|P5"; an
    // equal display symbol is left out, giving "A1|P5".
    QString composed = GetSymbol();
    if (composed != GetDisplaySymbol())
        composed += QLatin1Char('\t') + GetDisplaySymbol();
    if (!GetPipeSymbol().isEmpty())
        composed += QLatin1Char('|') + GetPipeSymbol();
    // The own texts are written with the composed symbol; the link and the symbol come back after.
    TCatItem *source = FSource;
    const QString ownSymbol = TSDPCatItem::GetSymbol();
    const QString ownExt = GetSymbolExt();
    const QString description = GetDescription();
    const QString producer = GetProducer();
    // The source's texts have been taken by now. Clearing the pointer directly keeps the watcher
    // registration, so putting it back needs no SetSource.
    FSource = nullptr;
    SetSymbolRaw(composed);
    SetSymbolExt(QString());
    const QString ownDescription = TSDPCatItem::GetDescription();
    const QString ownProducer = TSDPCatItem::GetProducer();
    TSDPCatItem::SetDescription(description);
    TSDPCatItem::SetProducer(producer);
    // Restoring in a destructor makes it run also when one of the writes below throws.
    struct TRestore {
        TCustomMatCatItem &Item;
        TCatItem *Source;
        QString Symbol, Ext, Description, Producer;
        ~TRestore()
        {
            Item.SetSymbolRaw(Symbol);
            Item.SetSymbolExt(Ext);
            Item.TSDPCatItem::SetDescription(Description);
            Item.TSDPCatItem::SetProducer(Producer);
            Item.FSource = Source;
        }
    } restore{*this, source, ownSymbol, ownExt, ownDescription, ownProducer};
    // Goes past the layers' own Store so that the composed symbol is written exactly as built;
    // symbol, descriptions and producer must stay in this order for TSDPCatItem::Load.
    TCatItem::Store(stream);
    stream.WriteString(composed);
    StoreDescriptions(stream);
    StoreProducer(stream);
}
