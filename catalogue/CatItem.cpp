/*
 * Ties a catalogue item to the catalogue that holds it and to the objects that refer to it. Adding
 * and removing references keeps a list and a count in step, though the count can also move alone
 * through AddRef and Release. The destructor drops the links, notifies the listed objects and then
 * leaves the catalogue, in that order. Picture and symbol length queries go through the owner, so
 * a free item answers them with null or undefined.
 */
#include "catalogue/CatItem.h"

#include "catalogue/CustomCat.h"
#include "lib/UndefinedValues.h"

ZRG_STREAM_CLASS_INHERITED(TCatItem, TDatObjectWithCatItemsReferences)

TCatItem::TCatItem()
{
    // Catalogue items are found by their symbol hash until they are numbered.
    FItemNumber = UndefInt;
}

TCatItem::~TCatItem()
{
    // Items that link to this one drop the link while it is still a whole catalogue item.
    DropLinksToThis();
    if (FReferences) {
        // The list is moved out first, so a notified object may call RemoveReference without
        // changing the list being walked; that call finds no list and returns false.
        const QList<TLinesItem *> referring = std::move(*FReferences);
        FReferences.reset();
        for (TLinesItem *object : referring)
            object->ObjectNotification(this, 1);
    }
    if (TCustomCat *owner = FOwnerCat)
        owner->ItemGoes(this);
}

TCustomCat *TCatItem::GetOwnerCat() const { return FOwnerCat; }

void TCatItem::SetOwnerCat(TCustomCat *cat) { FOwnerCat = cat; }

TLinesItem *TCatItem::GetPictureItem() const
{
    const TCustomCat *owner = FOwnerCat;
    if (!owner || !owner->GetPicturesCat())
        return nullptr;
    const QString symbol = GetPictureSymbol();
    if (symbol.trimmed().isEmpty())
        return nullptr;
    return owner->GetPicturesCat()->FindByDisplaySymbol(symbol, true);
}

qint32 TCatItem::GetMaxSymbolLength() const
{
    const TCustomCat *owner = FOwnerCat;
    if (!owner)
        return UndefInt;
    const qint32 length = owner->GetMaxSymbolLength();
    return length == 0 ? 0x8000 : length;
}

bool TCatItem::AddReference(TLinesItem *object, bool force)
{
    if (!object || (GetPredefinied() && !force))
        return false;
    if (!FReferences)
        FReferences = std::make_unique<QList<TLinesItem *>>();
    if (FReferences->contains(object))
        return false;
    FReferences->append(object);
    ++FRefCount;
    return true;
}

bool TCatItem::RemoveReference(TLinesItem *object)
{
    if (!FReferences || !FReferences->removeOne(object))
        return false;
    if (FRefCount > 0)
        --FRefCount;
    return true;
}

void TCatItem::ClearReferences()
{
    if (!FReferences)
        return;
    // Counts taken by AddRef without an object survive: a count of 5 with 3 listed objects becomes
    // 2.
    FRefCount = qMax(0, FRefCount - qint32(FReferences->size()));
    FReferences->clear();
}

bool TCatItem::IsReferencedBy(const TLinesItem *object) const
{
    return FReferences && FReferences->contains(const_cast<TLinesItem *>(object));
}

void TCatItem::CopyFieldsTo(TStreamableObject &target)
{
    // The reference list and its count are not passed on here; only the owner is.
    TDatObjectWithCatItemsReferences::CopyFieldsTo(target);
    static_cast<TCatItem &>(target).FOwnerCat = FOwnerCat;
}
