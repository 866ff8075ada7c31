/*
 * Reads single values from an installation item of unknown class for the material sets. Each
 * reader casts the item to the class that carries the value and answers the undefined value or an
 * empty text when the cast fails. Nothing is cached, so a reader shows the item's state at the
 * time of the call, and the item must outlive the reads struct.
 */
#include "results/MatInstItemReads.h"

#include "project/items/DatDnInstItem.h"

namespace {
// These casts answer null for a null item too, so the readers built on them need no check of their
// own.
const TDatCustomProjectItem *Project(const TLinesItem *item) { return dynamic_cast<const TDatCustomProjectItem *>(item); }
const TCustomDatInstItem *Inst(const TLinesItem *item) { return dynamic_cast<const TCustomDatInstItem *>(item); }
const TCustomDatDnInstItem *Dn(const TLinesItem *item) { return dynamic_cast<const TCustomDatDnInstItem *>(item); }
} // namespace

// The value goes to one side only; the other total is left untouched.
void AddByOccurrence(bool existing, double &exi, double &pro, double value) { AddReal(existing ? exi : pro, value); }

bool TMatInstItemReads::Existing() const { return Item && Item->GetState() != 0; }

double TMatInstItemReads::Price() const
{
    const auto *item = Project(Item);
    return item ? item->GetR_Price() : UndefReal;
}

double TMatInstItemReads::ItemPrice() const
{
    const auto *item = Project(Item);
    // Two fallbacks: an item outside the project classes still answers its plain item price, and
    // only a missing item leaves the price undefined.
    return item ? item->GetR_ItemPrice() : (Item ? Item->GetItemPrice() : UndefReal);
}

qint32 TMatInstItemReads::PriceCurrency() const
{
    const auto *item = Project(Item);
    return item ? item->GetR_PriceCurrency() : UndefInt;
}

double TMatInstItemReads::PiecesInPackage() const
{
    const auto *item = Project(Item);
    return item ? item->GetR_PiecesInPackage() : UndefReal;
}

QString TMatInstItemReads::CatSymbol() const
{
    const auto *item = Project(Item);
    return item ? item->GetR_CatSymbol() : QString();
}

QString TMatInstItemReads::DisplaySymbol() const { return Item ? Item->GetR_DisplaySymbol() : QString(); }

QString TMatInstItemReads::Remarks() const { return Item ? Item->GetRemarks() : QString(); }

double TMatInstItemReads::VPrim() const
{
    const auto *item = Inst(Item);
    return item ? item->GetR_VPrim() : UndefReal;
}

double TMatInstItemReads::Mass() const
{
    const auto *item = Inst(Item);
    return item ? item->GetR_Mass() : UndefReal;
}

qint32 TMatInstItemReads::DnPrim() const
{
    const auto *item = Dn(Item);
    return item ? item->GetR_DnPrim() : UndefInt;
}

QString TMatInstItemReads::DnStrPrim() const
{
    const auto *item = Dn(Item);
    return item ? item->GetR_DnStrPrim() : QString();
}

QString TMatInstItemReads::DnCatSymbolPrim() const
{
    const auto *item = Dn(Item);
    return item ? item->GetR_DnCatSymbolPrim() : QString();
}

double TMatInstItemReads::Length() const
{
    if (!Item)
        return UndefReal;
    bool ok = false;
    // The length is read by its published name and not through a class, so a property that is
    // missing or not numeric fails the conversion and counts as undefined.
    const double value = Item->ReadPublished(QStringLiteral("L")).toDouble(&ok);
    return ok ? value : UndefReal;
}

double TMatInstItemReads::RollLength() const
{
    const auto *item = Dn(Item);
    const TProjectPipe *pipe = item ? item->GetResultPipe() : nullptr;
    const quint8 index = item ? item->GetR_DnIndexPrim() : TCustomDatDnInstItem::KNoDn;
    // The index is checked before the row is asked for, since KNoDn marks a run without a diameter
    // and is no row number.
    return pipe && index != TCustomDatDnInstItem::KNoDn ? pipe->GetRowLOPMax(index) : UndefReal;
}

QString TMatInstItemReads::PipeSymbol() const
{
    const auto *item = Dn(Item);
    if (!item)
        return {};
    // An empty symbol of the catalogue pipe counts as none, so the item's own pipe symbol steps
    // in.
    if (const TProjectPipe *pipe = item->GetResultPipe()) {
        const QString symbol = pipe->PipeDisplaySymbol();
        if (!symbol.isEmpty())
            return symbol;
    }
    return item->GetPipeDisplaySymbol();
}
