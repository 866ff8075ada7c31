/*
 * Keeps the system's elements as one flat list of type, symbol and default mark, which the getters
 * scan in the order of entry.
 */
#include "underfloor/CatAutomationSystemsItem.h"

ZRG_STREAM_CLASS_INHERITED(TCatAutomationSystemsItem, TSDPPicBloCatItem)

TCatAutomationSystemsItem::TCatAutomationSystemsItem() = default;
TCatAutomationSystemsItem::~TCatAutomationSystemsItem() = default;

void TCatAutomationSystemsItem::AddElement(qint32 type, const QString &displaySymbol, bool isDefault)
{
    // Clearing the earlier default of the type before adding leaves at most one per type; defaults
    // of other types stay.
    if (isDefault)
        for (TElement &element : FElements)
            if (element.Type == type)
                element.Default = false;
    // Equal symbols are not merged: adding one twice lists it twice.
    FElements.push_back({type, displaySymbol.trimmed(), isDefault});
}

QStringList TCatAutomationSystemsItem::GetElementSymbols(qint32 type) const
{
    QStringList symbols;
    for (const TElement &element : FElements)
        if (element.Type == type)
            symbols.append(element.Symbol);
    return symbols;
}

QString TCatAutomationSystemsItem::GetDefaultElement(qint32 type) const
{
    for (const TElement &element : FElements)
        if (element.Type == type && element.Default)
            return element.Symbol;
    return {};
}

void TCatAutomationSystemsItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    // The cast requires the target to be of this class.
    static_cast<TCatAutomationSystemsItem &>(target).FElements = FElements;
}
