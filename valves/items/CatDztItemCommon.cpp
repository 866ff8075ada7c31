/*
 * Normalises the texts of stored valve items, adds the construction type to their stream form and
 * guards the access to the optional list of built-in items. The list comes from a virtual getter
 * that may answer null, so the list methods fetch and test it on each call. Load and Store both
 * handle the base part first and then one byte, an order that has to stay the same on both sides.
 * The symbol wrapper resolves its text to a catalogue item through the placed-valve services.
 */
#include "valves/items/CatDztItemCommon.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextHelpers.h"
#include "valves/placed/PlacedValveServices.h"

ZRG_STREAM_CLASS_INHERITED(TSymbolAndDztCatItem, TSymbolAnd_CatItem)
ZRG_STREAM_CLASS_INHERITED(TCatDztItemCommon, TCatDztItem0)

// ------------------------------------------------------------------ TSymbolAndDztCatItem

TSymbolAndDztCatItem::TSymbolAndDztCatItem() = default;

TSymbolAndDztCatItem::TSymbolAndDztCatItem(const QString &symbol) { TSymbolAnd_CatItem::SetSymbol(symbol); }

TSymbolAndDztCatItem::~TSymbolAndDztCatItem() = default;

TCatItem *TSymbolAndDztCatItem::GetItem() const
{
    // A search without a result leaves the link empty, so the next call searches again. A blank
    // symbol is not looked up.
    if (!GetCatItemLink() && !IsBlankText(GetSymbol()))
        if (TPlacedValveServices *services = PlacedValveServices())
            const_cast<TSymbolAndDztCatItem *>(this)->SetCatItemLink(services->FindDztCatItem(GetSymbol()));
    return GetCatItemLink();
}

// ------------------------------------------------------------------ TCatDztItemCommon

TCatDztItemCommon::TCatDztItemCommon() = default;
TCatDztItemCommon::~TCatDztItemCommon() = default;

void TCatDztItemCommon::SetSymbol(const QString &value) { TCatDztItem0::SetSymbol(value.trimmed().toUpper()); }

void TCatDztItemCommon::SetProducer(const QString &value) { TCatDztItem0::SetProducer(value.trimmed().toUpper()); }

void TCatDztItemCommon::SetDescription(const QString &value)
{
    TCatDztItem0::SetDescription(value);
    // The period is added to the text the base setter kept, not to the value passed in, so the
    // base call has to come first.
    QString text = GetD_Description();
    EndWithPeriod(text);
    if (text != GetD_Description())
        SetDescriptionRaw(text);
}

TSymbolAndDztCatItem *TCatDztItemCommon::GetBuiltInItem(int index) const
{
    TObjectCollection *list = GetBuiltInItems();
    if (!list || index < 0 || index >= list->Count())
        return nullptr;
    return list->ItemAs<TSymbolAndDztCatItem>(index);
}

int TCatDztItemCommon::GetBuiltInCount() const
{
    TObjectCollection *list = GetBuiltInItems();
    return list ? list->Count() : 0;
}

void TCatDztItemCommon::DeleteBuiltInItem(int index)
{
    TObjectCollection *list = GetBuiltInItems();
    if (list && index >= 0 && index < list->Count())
        list->FreeAt(index);
}

void TCatDztItemCommon::InsertBuiltInItem(int index)
{
    TObjectCollection *list = GetBuiltInItems();
    if (!list)
        return;
    auto *item = new TSymbolAndDztCatItem();
    // A negative index appends too: with 3 entries, -1 and 3 both go to Insert, while 1 puts the
    // new item before the second entry.
    if (index < 0 || index >= list->Count())
        list->Insert(item);
    else
        list->InsertAt(index, item);
}

void TCatDztItemCommon::Compact()
{
    TCatDztItem0::Compact();
    if (TObjectCollection *list = GetBuiltInItems())
        list->Compact();
}

bool TCatDztItemCommon::IsEmpty() const
{
    // Built-in items alone are enough to make the item count as filled.
    if (!TCatDztItem0::IsEmpty())
        return false;
    TObjectCollection *list = GetBuiltInItems();
    return !list || list->Count() == 0;
}

void TCatDztItemCommon::Load(TObjectStream &stream)
{
    TCatDztItem0::Load(stream);
    // Other files have no such byte, and reading one would shift all that follows. The type then
    // keeps the KNoDn that the base Load has set.
    if (stream.ReadIndex() >= 0)
        SetD_ConstructionTyp(stream.ReadByte());
}

void TCatDztItemCommon::Store(TObjectStream &stream)
{
    TCatDztItem0::Store(stream);
    const qint32 construction = GetD_ConstructionTyp();
    stream.WriteByte(IsUndefinedInt(construction) ? KNoDn : quint8(construction));
}

void TCatDztItemCommon::CopyFieldsTo(TStreamableObject &target)
{
    TCatDztItem0::CopyFieldsTo(target);
    // The cast is unchecked, so the target must be of this class or derived from it.
    auto &copy = static_cast<TCatDztItemCommon &>(target);
    copy.FOptions = FOptions;
    copy.FOptions2 = FOptions2;
}
