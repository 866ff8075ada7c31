/*
 * Stores, copies and tidies connection elements and approach sets. An approach set owns common
 * components and rows, and a row owns components of its own; these carry back pointers that must
 * be renewed after a read or a copy, which LinkAddFittItems does for the rows and the common part.
 * Rows keep the order they were given until Compact drops the empty ones and sorts the rest with
 * CompareApproachRows. Load and Store of a class have to pass through the same fields in the same
 * order.
 */
#include "valves/fittings/CatConnItems.h"

#include "lib/collections/ObjectCollection.h"
#include "lib/collections/SortedCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS(TCatConnItem, TSDPPicCatItem, 328)
ZRG_STREAM_CLASS(TApproachSetDnItem, TLinesItem, 368)
ZRG_STREAM_CLASS_INHERITED(TCatApproachSetItem0, TCatFittItem00)
ZRG_STREAM_CLASS(TCatWaterSupplyRecApproachSetItem, TCatApproachSetItem0, 369)

namespace {

// Rows by Typ, then the three descriptors, as integers; undefined after every defined value.
qint32 CompareApproachRows(const void *key1, const void *key2)
{
    const auto *a = dynamic_cast<const TApproachSetDnItem *>(static_cast<const TStreamableObject *>(key1));
    const auto *b = dynamic_cast<const TApproachSetDnItem *>(static_cast<const TStreamableObject *>(key2));
    // A key of another class goes behind the approach rows; two such keys count as equal.
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    auto compare = [](qint32 x, qint32 y) {
        const bool ux = IsUndefinedInt(x), uy = IsUndefinedInt(y);
        // Tested before the plain comparison because the undefined mark is a negative number and
        // would otherwise come first: 20 against undefined gives -1, undefined against 20 gives 1.
        if (ux || uy)
            return ux == uy ? 0 : (ux ? 1 : -1);
        return x == y ? 0 : (x < y ? -1 : 1);
    };
    if (const qint32 c = compare(a->GetTyp(), b->GetTyp()))
        return c;
    // The first descriptor that differs decides: with equal Typ, 15, 20, 25 comes before 15, 20,
    // undefined.
    for (int i = 0; i < 3; ++i)
        if (const qint32 c = compare(a->GetDnData(i), b->GetDnData(i)))
            return c;
    return 0;
}

} // namespace

// ------------------------------------------------------------------ TCatConnItem

TCatConnItem::TCatConnItem() = default;
TCatConnItem::~TCatConnItem() = default;

void TCatConnItem::SetConnSymbolOf(int end, const QString &value)
{
    // Ends count from 1 and the array from 0; any other end is ignored silently. " r " is kept as
    // "R".
    if (end >= 1 && end <= 4)
        FSymbols[end - 1] = value.trimmed().toUpper();
}

void TCatConnItem::Load(TObjectStream &stream)
{
    TSDPPicCatItem::Load(stream);
    for (QString &symbol : FSymbols)
        symbol = stream.ReadString();
}

void TCatConnItem::Store(TObjectStream &stream)
{
    TSDPPicCatItem::Store(stream);
    for (const QString &symbol : FSymbols)
        stream.WriteString(symbol);
}

void TCatConnItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicCatItem::CopyFieldsTo(target);
    auto &copy = static_cast<TCatConnItem &>(target);
    for (int i = 0; i < 4; ++i)
        copy.FSymbols[i] = FSymbols[i];
}

// ------------------------------------------------------------------ TApproachSetDnItem

TApproachSetDnItem::TApproachSetDnItem()
    : FTyp(UndefInt)
    , FDnData{UndefInt, UndefInt, UndefInt}
{
}

TApproachSetDnItem::~TApproachSetDnItem() = default;

bool TApproachSetDnItem::IsEmpty() const
{
    // A row with nothing but a PrefConnSymbol is therefore freed by the set's Compact.
    return IsUndefinedInt(FTyp) && IsUndefinedInt(FDnData[0]) && IsUndefinedInt(FDnData[1]) &&
           IsUndefinedInt(FDnData[2]) && FComponents.AllEmpty();
}

void TApproachSetDnItem::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    FTyp = stream.ReadInteger();
    for (qint32 &data : FDnData)
        data = stream.ReadInteger();
    FPrefConnSymbol = stream.ReadString();
    // Passing this row makes it the owner of the components read, which FindOwnerPipe later climbs
    // from.
    FComponents.Load(stream, this);
}

void TApproachSetDnItem::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(FTyp);
    for (qint32 data : FDnData)
        stream.WriteInteger(data);
    stream.WriteString(FPrefConnSymbol);
    FComponents.Store(stream);
}

void TApproachSetDnItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &copy = static_cast<TApproachSetDnItem &>(target);
    copy.FTyp = FTyp;
    for (int i = 0; i < 3; ++i)
        copy.FDnData[i] = FDnData[i];
    copy.FPrefConnSymbol = FPrefConnSymbol;
    // The components are cloned and owned by the copied row, so the two rows share none.
    FComponents.CopyTo(copy.FComponents, &copy);
    // Still the source's set; when a whole set is copied, LinkAddFittItems on the new set replaces
    // it.
    copy.FOwnerSet = FOwnerSet;
}

// ------------------------------------------------------------------ approach sets

TCatApproachSetItem0::TCatApproachSetItem0()
    : FRows(std::make_unique<TCompareEventSortedCollection>(0, &TApproachSetDnItem::StaticClass()))
{
    FRows->OnCompareItems = CompareApproachRows;
    // Two rows may have the same Typ and descriptors, and sorting stays off so that InsertRow can
    // put a row at a chosen place.
    FRows->SetDuplicates(true);
    FRows->SetSorted(false);
}

TCatApproachSetItem0::~TCatApproachSetItem0() = default;

int TCatApproachSetItem0::GetRowCount() const { return FRows->Count(); }

TApproachSetDnItem *TCatApproachSetItem0::GetRow(int index) const
{
    return index >= 0 && index < FRows->Count() ? FRows->ItemAs<TApproachSetDnItem>(index) : nullptr;
}

void TCatApproachSetItem0::InsertRow(int index, TApproachSetDnItem *row)
{
    if (!row)
        return;
    row->SetOwnerSet(this);
    // With three rows, index 3 or -1 appends.
    if (index >= 0 && index < FRows->Count())
        FRows->InsertAt(index, row);
    else
        FRows->Insert(row);
}

void TCatApproachSetItem0::DeleteRow(int index)
{
    if (index >= 0 && index < FRows->Count())
        FRows->FreeAt(index);
}

void TCatApproachSetItem0::LinkAddFittItems()
{
    TCatFittItem00::LinkAddFittItems();
    FCommon.Adopt(this);
    // Runs backwards so that freeing an entry does not shift those still to be visited.
    for (int i = FRows->Count() - 1; i >= 0; --i) {
        if (TApproachSetDnItem *row = GetRow(i))
            row->SetOwnerSet(this);
        else
            FRows->FreeAt(i); // another class read into the rows
    }
}

void TCatApproachSetItem0::Compact()
{
    TCatFittItem00::Compact();
    FCommon.Compact();
    // Empty rows go before the sort; a row whose components are all empty counts as empty if its
    // Typ and descriptors are undefined too.
    for (int i = FRows->Count() - 1; i >= 0; --i)
        if (const TApproachSetDnItem *row = GetRow(i); !row || row->IsEmpty())
            FRows->FreeAt(i);
    // Switching sorting on orders the rows once; switching it off again lets later insertions keep
    // their place.
    FRows->SetSorted(true);
    FRows->SetSorted(false);
    for (int i = 0; i < FRows->Count(); ++i)
        if (TApproachSetDnItem *row = GetRow(i))
            row->Compact();
}

void TCatApproachSetItem0::Load(TObjectStream &stream)
{
    TCatFittItem00::Load(stream);
    FCommon.Load(stream, this);
    FRows->FreeAll();
    FRows->Load(stream);
    // The comparison is a function of the program, not stored data, so it is set again after the
    // read.
    FRows->OnCompareItems = CompareApproachRows;
    LinkAddFittItems();
}

void TCatApproachSetItem0::Store(TObjectStream &stream)
{
    TCatFittItem00::Store(stream);
    FCommon.Store(stream);
    FRows->Store(stream);
}

void TCatApproachSetItem0::CopyFieldsTo(TStreamableObject &target)
{
    TCatFittItem00::CopyFieldsTo(target);
    auto &copy = static_cast<TCatApproachSetItem0 &>(target);
    FCommon.CopyTo(copy.FCommon, &copy);
    TStreamableObject *rows = nullptr;
    FRows->GetCopy(rows);
    // The copy takes over the new collection, and the rows it held before are freed.
    copy.FRows.reset(static_cast<TCompareEventSortedCollection *>(rows));
    copy.FRows->OnCompareItems = CompareApproachRows;
    // Called on the copy, so that its rows and common components point to it and not to the
    // source.
    copy.LinkAddFittItems();
}

TCatWaterSupplyRecApproachSetItem::TCatWaterSupplyRecApproachSetItem() = default;
TCatWaterSupplyRecApproachSetItem::~TCatWaterSupplyRecApproachSetItem() = default;
