/*
 * Provides look-up entries for a catalogue item, for a whole catalogue and for an item type that
 * may lack an item. An item entry registers as a watcher of its item, so it can forget the pointer
 * when notified; until then its texts, id and picture are read from the item at each call. The
 * type entry builds on the item entry and falls back to the type's caption and glyph when no item
 * is set. Glyph pointers are lent, not handed over to the caller.
 */
#include "catalogue/lists/CatLookUpItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarCat.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectIds.h"
#include "lib/text/TextFormat.h"
#include "records/lookups/CatLookUp.h"

#include <QPainter>

ZRG_STREAM_CLASS_INHERITED(TCatItemLookUpItem, TCustomLookUpItem)
ZRG_STREAM_CLASS_INHERITED(TCatLookUpItem, TCustomLookUpItem)
ZRG_STREAM_CLASS_INHERITED(TDefTypCatItemLookUpItem, TCatItemLookUpItem)

namespace {
// Returned as id by entries that have no item or no catalogue.
constexpr qint32 KUndefinedId = qint32(0x80000001);

// The user-variable catalogue a look-up offers, none for other look-ups.
TVarCat *VariablesOf(TCustomLookUp *lookUp)
{
    auto *catLookUp = qobject_cast<TCatLookUp *>(lookUp);
    return catLookUp ? dynamic_cast<TVarCat *>(catLookUp->Cat()) : nullptr;
}

// Puts a key made of catalogue id and symbol before the visible text. For id 7 and symbol S1 it
// starts with "¤@7.S1¤"; without an owner catalogue the id is 0.
QString ItemHint(const TCatItem &item)
{
    TCustomCat *cat = item.GetOwnerCat();
    return QStringLiteral("¤@") + QString::number(cat ? ObjectIdOf(cat) : 0) + QLatin1Char('.') + item.GetSymbol() +
           QStringLiteral("¤!B") + item.GetDisplaySymbol() + QStringLiteral("!b\r\n") + item.GetDescription();
}
} // namespace

// ---- TCatItemLookUpItem

TCatItemLookUpItem::TCatItemLookUpItem() = default;

TCatItemLookUpItem::TCatItemLookUpItem(TCatItem *item, TCustomLookUp *lookUp)
{
    SetCatItem(item, lookUp);
}

TCatItemLookUpItem::~TCatItemLookUpItem()
{
    // Without this the item would keep a pointer to a destroyed watcher.
    if (FItem)
        FItem->RemoveWatcher(this);
}

void TCatItemLookUpItem::SetCatItem(TCatItem *item, TCustomLookUp *lookUp)
{
    // Set before the early return, so the same item can be given a different look-up without
    // registering twice.
    FLookUp = lookUp;
    if (FItem == item)
        return;
    if (FItem)
        FItem->RemoveWatcher(this);
    FItem = item;
    if (FItem)
        FItem->AddWatcher(this);
    // The cached picture belongs to the previous item.
    SetCachedPicture(nullptr);
}

void TCatItemLookUpItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    // Notifications about other objects are ignored. The item is forgotten without RemoveWatcher,
    // and the entry then answers like one without an item.
    if (operation == 1 && object == FItem) {
        FItem = nullptr;
        SetCachedPicture(nullptr);
    }
}

QString TCatItemLookUpItem::GetCaption() const
{
    if (!FItem)
        return {};
    if (const auto *variable = dynamic_cast<const TCatVarItem *>(FItem)) {
        QString value;
        // The number of decimals comes from the variable catalogue of the look-up; for other
        // look-ups the general format is used.
        if (const TVarCat *variables = VariablesOf(FLookUp.data()))
            value = FormatReal(10, variables->GetNumFp(), variable->GetValue());
        else
            value = FloatToGeneral(variable->GetValue());
        return FItem->GetDisplaySymbol() + QStringLiteral(" = ") + value;
    }
    return FItem->GetDisplaySymbol();
}

QString TCatItemLookUpItem::GetHint() const
{
    return FItem ? ItemHint(*FItem) : QString();
}

qint32 TCatItemLookUpItem::GetId() const
{
    if (!FItem)
        return KUndefinedId;
    const TCustomCat *cat = FItem->GetOwnerCat();
    // In catalogues searched by hash the id identifies the symbol; otherwise it is the caption
    // type, which several items can share.
    if (cat && cat->GetCRC32Search())
        return qint32(FItem->GetSymbolHash());
    return FItem->GetCaptionTyp();
}

QString TCatItemLookUpItem::GetIdStr() const
{
    if (!FItem)
        return {};
    const TCustomCat *cat = FItem->GetOwnerCat();
    // Where the catalogue is looked up by item type, the type's caption takes the place of the
    // symbol.
    if (cat && cat->GetItemsTypeLookUp())
        return cat->GetTypCaption(FItem->GetCaptionTyp());
    return FItem->GetDisplaySymbol();
}

QPixmap *TCatItemLookUpItem::DefaultGlyph() const
{
    const TCustomCat *cat = FItem ? FItem->GetOwnerCat() : nullptr;
    // A catalogue is found only through an item, so FItem is set whenever cat is.
    return cat ? cat->GetTypGlyph(FItem->GetCaptionTyp()) : nullptr;
}

TLookUpPicture TCatItemLookUpItem::GetPicture() const
{
    // The item's own picture takes precedence; the base class decides when there is none.
    if (FItem)
        if (TLinesItem *picture = FItem->GetPictureItem())
            return {picture, nullptr};
    return TCustomLookUpItem::GetPicture();
}

bool TCatItemLookUpItem::ShowInWindow(QWidget *owner)
{
    if (!FItem)
        return false;
    FItem->ShowInfo(owner);
    return true;
}

// ---- TCatLookUpItem

TCatLookUpItem::TCatLookUpItem() = default;
TCatLookUpItem::TCatLookUpItem(TCustomCat *cat) : FCat(cat) {}
TCatLookUpItem::~TCatLookUpItem() = default;

QString TCatLookUpItem::GetCaption() const
{
    return FCat ? FCat->GetCaption() : QString();
}

QString TCatLookUpItem::GetHint() const
{
    return FCat ? FCat->GetHint() : QString();
}

qint32 TCatLookUpItem::GetId() const
{
    return FCat ? qint32(FCat->GetId()) : KUndefinedId;
}

qint16 TCatLookUpItem::GetImageIndex() const
{
    return FCat ? qint16(FCat->GetImageIndex()) : qint16(-1);
}

// Looks for the image in the catalogue's list first and then in the look-up's. Index 12 with a
// catalogue list of 10 images falls through to the look-up's list, and yields nothing if that is
// too short as well.
QPixmap *TCatLookUpItem::DefaultGlyph() const
{
    const qint16 index = GetImageIndex();
    if (index < 0)
        return nullptr;
    const TImageList *images = FCat ? FCat->GetImages() : nullptr;
    if (!images || index >= images->Count())
        images = Owner() ? Owner()->GetImages() : nullptr;
    if (!images || index >= images->Count())
        return nullptr;
    // The entry keeps the pixmap, and the next call overwrites what the returned pointer shows.
    FGlyph = QPixmap::fromImage(images->Image(index));
    return &FGlyph;
}

// ---- TDefTypCatItemLookUpItem

TDefTypCatItemLookUpItem::TDefTypCatItemLookUpItem() = default;

TDefTypCatItemLookUpItem::TDefTypCatItemLookUpItem(const QString &caption, qint32 typeId, TCatItem *item,
                                                   TCustomLookUp *lookUp)
    : TCatItemLookUpItem(item, lookUp), FCaption(caption), FTypeId(typeId)
{
    // The type catalogue is taken from the look-up, since the entry may have no item to ask for
    // its owner.
    if (auto *catLookUp = qobject_cast<TCatLookUp *>(lookUp))
        FTypeCat = dynamic_cast<TCustomCat *>(catLookUp->Cat());
}

TDefTypCatItemLookUpItem::~TDefTypCatItemLookUpItem() = default;

QString TDefTypCatItemLookUpItem::GetHint() const
{
    if (CatItem())
        return TCatItemLookUpItem::GetHint();
    const QPixmap *glyph = DefaultGlyph();
    // Without an item the glyph's cache key identifies the hint, or 0 when there is no glyph.
    return QStringLiteral("¤@") + QString::number(glyph ? glyph->cacheKey() : 0) + QStringLiteral("¤") +
           (FTypeCat ? FTypeCat->GetTypCaption(FTypeId) : QString());
}

QPixmap *TDefTypCatItemLookUpItem::DefaultGlyph() const
{
    if (CatItem())
        return TCatItemLookUpItem::DefaultGlyph();
    return FTypeCat ? FTypeCat->GetTypGlyph(FTypeId) : nullptr;
}

TLookUpPicture TDefTypCatItemLookUpItem::GetPicture() const
{
    if (CatItem())
        return TCatItemLookUpItem::GetPicture();
    const QPixmap *glyph = DefaultGlyph();
    if (!glyph || glyph->isNull())
        return {};
    // One bitmap shared by every entry: the type's glyph five times enlarged on white.
    static QPixmap shared;
    // A 16 by 16 glyph becomes 80 by 80. The format has no alpha channel, so transparent parts
    // show the white fill.
    QImage image(glyph->size() * 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPixmap(image.rect(), *glyph);
    }
    // Each call replaces the shared bitmap, so a picture returned earlier shows the latest type
    // from then on.
    shared = QPixmap::fromImage(image);
    return {nullptr, &shared};
}
