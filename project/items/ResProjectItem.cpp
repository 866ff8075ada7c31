/*
 * Restores result items from a stream and answers display questions about them. Symbol, prices,
 * type, state and remarks come from the stored fields, while producer, description, glyph and
 * picture are taken from a linked catalogue item. The link hooks return null in these classes, so
 * those answers stay empty or fall back to the base class until a subclass overrides them. Loading
 * and copying run base class first, then the class's own fields.
 */
#include "project/items/ResProjectItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/items/DatProjectItem.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

ZRG_STREAM_CLASS_INHERITED(TResCustomProjectItem, TResObject)
ZRG_STREAM_CLASS_INHERITED(TResProjectItem, TResCustomProjectItem)

namespace {

// Gives the look-up entry's hint or caption for a type; a catalogue without a look-up, or a type
// without an entry, gives an empty text.
QString TypeText(const TCustomCat *cat, qint32 typ, bool hint)
{
    TCustomLookUp *lookUp = ItemsTypeLookUpOf(cat);
    TCustomLookUpItem *entry = lookUp ? lookUp->FindItemById(typ) : nullptr;
    return entry ? (hint ? entry->GetHint() : entry->GetCaption()) : QString();
}
} // namespace

// ------------------------------------------------------------------ TResCustomProjectItem

TResCustomProjectItem::TResCustomProjectItem() = default;

TResCustomProjectItem::~TResCustomProjectItem() = default;

TCustomCat *TResCustomProjectItem::GetCatOfItem() const
{
    TCatItem *linked = GetLinkedItemOfResult();
    return linked ? linked->GetOwnerCat() : nullptr;
}

// The producer item is held as a general lines item, so the cast accepts it only if it is a
// catalogue item; otherwise, or when it is null, the linked item answers.
QString TResCustomProjectItem::GetProducerDisplaySymbol() const
{
    if (auto *producer = dynamic_cast<TCatItem *>(GetProducerItem()))
        return producer->GetProducer();
    TCatItem *linked = GetLinkedItemOfResult();
    return linked ? linked->GetProducer() : QString();
}

QString TResCustomProjectItem::GetDescription() const
{
    if (auto *producer = dynamic_cast<TCatItem *>(GetProducerItem()))
        return producer->GetDescription();
    TCatItem *linked = GetLinkedItemOfResult();
    return linked ? linked->GetDescription() : QString();
}

QString TResCustomProjectItem::GetTypText() const { return TypeText(GetCatOfItem(), GetTyp(), false); }

QPixmap *TResCustomProjectItem::GetGlyph() const
{
    TCatItem *linked = GetLinkedItemOfResult();
    // The base glyph also stands in when a linked item exists but has no glyph of its own.
    QPixmap *glyph = linked ? linked->GetGlyph() : nullptr;
    return glyph ? glyph : TResObject::GetGlyph();
}

TLinesItem *TResCustomProjectItem::GetPictureItem() const
{
    TCatItem *linked = GetLinkedItemOfResult();
    return linked ? linked->GetPictureItem() : nullptr;
}

bool TResCustomProjectItem::HasProducer() const
{
    TCatItem *linked = GetLinkedItemOfResult();
    return linked && linked->HasProducer();
}

// Uses the type's hint text, where GetTypText uses its caption. The kind argument has no effect
// here.
QString TResCustomProjectItem::BuildDrawnItemHint(const TProjectDrawnObject *object, qint32) const
{
    TCustomCat *cat = GetCatOfItem();
    return ProjectItemHintText(TypeText(cat, GetTyp(), true), GetDisplaySymbol(), GetProducerDisplaySymbol(),
                               GetDescription(), cat, object);
}

bool TResCustomProjectItem::LinkCatalogueItem()
{
    const bool linked = TResObject::LinkCatalogueItem();
    // The flag is cleared whether or not the base class found a link; the result still reports
    // what it found.
    SetDirty(false);
    return linked;
}

// Shared by both load paths, which differ only in the base call before it. The order of the reads
// is the stream layout: swapping two would put values into the wrong fields and shift the rest.
void TResCustomProjectItem::ReadFields(TObjectStream &stream)
{
    FDisplaySymbol = stream.ReadString();
    FPrice = stream.ReadDouble();
    FPriceCurrency = stream.ReadInteger();
    FPiecesInPackage = stream.ReadDouble();
    FItemPrice = stream.ReadDouble();
}

void TResCustomProjectItem::Load(TObjectStream &stream)
{
    TResObject::Load(stream);
    ReadFields(stream);
}

void TResCustomProjectItem::LoadAsResult(TObjectStream &stream)
{
    TResObject::LoadAsResult(stream);
    ReadFields(stream);
}

// Only symbol and price count: a blank symbol with a price of 12.5 is not empty, while an item
// holding just a currency or an item price is.
bool TResCustomProjectItem::IsEmpty() const { return IsBlankText(FDisplaySymbol) && IsUndefinedReal(FPrice); }

void TResCustomProjectItem::CopyFieldsTo(TStreamableObject &target)
{
    TResObject::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be of this class or one derived from it.
    auto &t = static_cast<TResCustomProjectItem &>(target);
    t.FDisplaySymbol = FDisplaySymbol;
    t.FPrice = FPrice;
    t.FPriceCurrency = FPriceCurrency;
    t.FPiecesInPackage = FPiecesInPackage;
    t.FItemPrice = FItemPrice;
}

// ------------------------------------------------------------------ TResProjectItem

TResProjectItem::TResProjectItem() = default;

TResProjectItem::~TResProjectItem() = default;

qint32 TResProjectItem::GetState() const { return ByteToInt(FState); }

// Must run after the base class has read its five fields, since these four follow them in the
// stream.
void TResProjectItem::ReadOwnFields(TObjectStream &stream)
{
    FTyp = stream.ReadInteger();
    FState = stream.ReadByte();
    FRemarks = stream.ReadString();
    FCatSymbol = stream.ReadString();
}

void TResProjectItem::Load(TObjectStream &stream)
{
    TResCustomProjectItem::Load(stream);
    ReadOwnFields(stream);
}

void TResProjectItem::LoadAsResult(TObjectStream &stream)
{
    TResCustomProjectItem::LoadAsResult(stream);
    ReadOwnFields(stream);
}

QString TResProjectItem::GetRecordText() const
{
    // -1 asks for the shown fields. The helper takes a non-const item, hence the cast.
    return ProjectItemRecordText(GetTextRecord(), const_cast<TResProjectItem *>(this), -1);
}

QString TResProjectItem::GetRecordTextOfKind(qint32 flag) const
{
    // A negative flag is raised to 0, so -1 here gives all fields and not the shown ones.
    return ProjectItemRecordText(GetTextRecord(), const_cast<TResProjectItem *>(this), qMax(0, flag));
}

// Remarks alone keep an item from being empty; type, state and catalogue symbol do not count.
bool TResProjectItem::IsEmpty() const { return TResCustomProjectItem::IsEmpty() && IsBlankText(FRemarks); }

void TResProjectItem::CopyFieldsTo(TStreamableObject &target)
{
    TResCustomProjectItem::CopyFieldsTo(target);
    auto &t = static_cast<TResProjectItem &>(target);
    t.FTyp = FTyp;
    t.FState = FState;
    t.FRemarks = FRemarks;
    t.FCatSymbol = FCatSymbol;
}
