/*
 * Holds the entries of an item's additional fittings: a symbol, a count and a DN index, with a
 * link to the fitting that is looked up when first asked for. Count and DN index are kept as bytes
 * in which 255 means undefined, and the getters and setters translate between these bytes and
 * integers. The owner must be set before the lookup if the fittings embedded in its pipe are to be
 * searched.
 */
#include "valves/items/AddFittItem.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeSeams.h"
#include "valves/items/CatDztOrFittItem0.h"

ZRG_STREAM_CLASS_INHERITED(TSymbolAndDztOrFittCatItem, TSymbolAnd_CatItem)
ZRG_STREAM_CLASS_INHERITED(TSymbolAndDztOrFittCatItemAndN, TSymbolAndDztOrFittCatItem)
ZRG_STREAM_CLASS(TAddFittItem, TSymbolAndDztOrFittCatItemAndN, 359)

TSymbolAndDztOrFittCatItem::TSymbolAndDztOrFittCatItem() = default;
TSymbolAndDztOrFittCatItem::~TSymbolAndDztOrFittCatItem() = default;

// ------------------------------------------------------------------ TSymbolAndDztOrFittCatItemAndN

TSymbolAndDztOrFittCatItemAndN::TSymbolAndDztOrFittCatItemAndN() = default;
TSymbolAndDztOrFittCatItemAndN::~TSymbolAndDztOrFittCatItemAndN() = default;

qint32 TSymbolAndDztOrFittCatItemAndN::GetN() const
{
    // The 1 is worked out on reading and not put into FN, so the record and copies keep 255.
    if (FN == UndefByte && !IsBlankText(GetSymbol()))
        return 1;
    return FN;
}

// 254 is the largest count that can be kept; 300 or -1 becomes 255.
void TSymbolAndDztOrFittCatItemAndN::SetN(qint32 value) { FN = value >= 0 && value < 255 ? quint8(value) : UndefByte; }

TCatItem *TSymbolAndDztOrFittCatItemAndN::GetCatItem() const { return FOwner; }

TCatItem *TSymbolAndDztOrFittCatItemAndN::GetLinkedItem()
{
    // An existing link is returned without comparing it with the symbol again.
    if (TCatItem *linked = GetCatItemLink())
        return linked;
    const QString symbol = GetSymbol();
    if (IsBlankText(symbol))
        return nullptr;
    TCatItem *found = nullptr;
    if (FOwner)
        if (TCatPipeItem *pipe = FOwner->GetOwnerPipe())
            found = pipe->FindFittingItem(symbol);
    // The general search also runs when the owner has a pipe but the symbol is not among its
    // fittings. If this fails too, the link is set to null and the caller gets null.
    if (!found && PipeCatalogueHooks().FindFitting)
        found = PipeCatalogueHooks().FindFitting(symbol);
    SetCatItemLink(found);
    return found;
}

void TSymbolAndDztOrFittCatItemAndN::CopyFieldsTo(TStreamableObject &target)
{
    TSymbolAndDztOrFittCatItem::CopyFieldsTo(target);
    auto &copy = static_cast<TSymbolAndDztOrFittCatItemAndN &>(target);
    copy.FN = FN; // the owner links its own list again
}

// ------------------------------------------------------------------ TAddFittItem

TAddFittItem::TAddFittItem() = default;

TAddFittItem::TAddFittItem(const QString &symbol) { SetSymbol(symbol); }

TAddFittItem::~TAddFittItem() = default;

qint32 TAddFittItem::GetDnIndex() const { return FDnIndex == UndefByte ? UndefInt : qint32(FDnIndex); }

void TAddFittItem::SetDnIndex(qint32 value) { FDnIndex = value >= 0 && value <= 255 ? quint8(value) : UndefByte; }

bool TAddFittItem::IsEmpty() const { return IsBlankText(GetSymbol()) && FN == UndefByte && FDnIndex == UndefByte; }

// The count byte is read here although FN belongs to the base class. The order, base part, count,
// DN index, must match Store, or whatever follows in the owner's record is read from the wrong
// place.
void TAddFittItem::Load(TObjectStream &stream)
{
    TSymbolAndDztOrFittCatItemAndN::Load(stream);
    FN = stream.ReadByte();
    FDnIndex = stream.ReadByte();
}

void TAddFittItem::Store(TObjectStream &stream)
{
    TSymbolAndDztOrFittCatItemAndN::Store(stream);
    stream.WriteByte(FN);
    stream.WriteByte(FDnIndex);
}

void TAddFittItem::CopyFieldsTo(TStreamableObject &target)
{
    TSymbolAndDztOrFittCatItemAndN::CopyFieldsTo(target);
    // The base class has copied the count already; the target must be a TAddFittItem.
    static_cast<TAddFittItem &>(target).FDnIndex = FDnIndex;
}
