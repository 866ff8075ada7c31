#include "ValveTestItems.h"

#include "lib/messages/Exceptions.h"
#include "valves/AddFittItem.h"

TTestValveItem::TTestValveItem() = default;

TTestValveItem::TTestValveItem(const QString &symbol, quint32 dnSet)
    : DnSet(dnSet)
{
    SetSymbol(symbol);
    SetTyp(1);
}

TTestValveItem::~TTestValveItem() = default;

double TTestValveItem::GetPriceForDn(quint8, quint8, quint8) const
{
    if (PriceThrows)
        throw Exception(QStringLiteral("price table damaged"));
    return Price;
}

TTestPlacedValve::TTestPlacedValve() = default;
TTestPlacedValve::~TTestPlacedValve() = default;

double TTestPlacedValve::GetR_KvPrim() const
{
    if (!IsUndefinedReal(Kv) || !KvFromCatalogue)
        return Kv;
    TCatDztOrFittItem0 *item = GetCatItem();
    return item ? item->GetKv(GetDnIndexPrim(), UndefReal) : UndefReal;
}

TCatItem *TFakeValveServices::FindDztCatItem(const QString &symbol) const
{
    Searched << symbol;
    return Items.value(symbol);
}
