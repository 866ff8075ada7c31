#pragma once
// What the material sets read of the installation items offered to them. Items are offered as
// lines items; the values come from the project item classes (prices, order number, water volume,
// mass, diameter) and, for pipe runs, from the published length L, the roll length of the run's
// diameter row and the pipe symbol. An item of another kind answers the undefined values and
// empty texts, so a set never fails on what it is offered.
#include "lib/numbers/UndefinedValues.h"

#include <QString>

class TLinesItem;

struct TMatInstItemReads {
    explicit TMatInstItemReads(const TLinesItem *item) : Item(item) {}

    // A non-zero state marks an element of an existing installation.
    bool Existing() const;
    double Price() const;
    double ItemPrice() const;
    qint32 PriceCurrency() const;
    double PiecesInPackage() const;
    QString CatSymbol() const;
    QString DisplaySymbol() const;
    QString Remarks() const;
    double VPrim() const;
    double Mass() const;
    qint32 DnPrim() const;
    QString DnStrPrim() const;
    QString DnCatSymbolPrim() const;
    // A pipe run's length (its published L).
    double Length() const;
    // The longest roll or bar of the run's diameter row; undefined without a pipe or row.
    double RollLength() const;
    // The display symbol of the run's catalogue pipe, else of its pipe type.
    QString PipeSymbol() const;

    const TLinesItem *Item;
};

// Adds a value to the existing or the planned side of a row.
void AddByOccurrence(bool existing, double &exi, double &pro, double value);

// A new sub-row takes the item's price block: currency, pieces in package and item price.
template <class TSub> void TakePriceBlock(const TMatInstItemReads &item, TSub &sub)
{
    sub.SetPriceCurrency(item.PriceCurrency());
    sub.SetPiecesInPackage(item.PiecesInPackage());
    sub.SetItemPrice(item.ItemPrice());
}

// Adds the item's water volume and mass to a row or sub-row, on the side of its occurrence.
template <class TRow> void AddVolumeAndMass(const TMatInstItemReads &item, bool existing, TRow &row)
{
    AddByOccurrence(existing, row.FVExi, row.FVPro, item.VPrim());
    AddByOccurrence(existing, row.FMExi, row.FMPro, item.Mass());
}

// Counts the item once on a row, on the side of its occurrence, with its price, volume and mass.
template <class TRow> void CountOnRow(const TMatInstItemReads &item, TRow &row)
{
    const bool existing = item.Existing();
    if (existing)
        row.AddPriceExi(item.Price());
    else
        row.AddPricePro(item.Price());
    row.IncCount(existing);
    AddVolumeAndMass(item, existing, row);
}

// Counts the item once on a sub-row with its volume and mass; a sub-row without an item price
// takes the item's.
template <class TSub> void CountOnSubRow(const TMatInstItemReads &item, TSub &sub)
{
    const bool existing = item.Existing();
    sub.IncCount(existing);
    AddVolumeAndMass(item, existing, sub);
    if (IsUndefinedReal(sub.GetItemPrice()))
        sub.SetItemPrice(item.ItemPrice());
}
