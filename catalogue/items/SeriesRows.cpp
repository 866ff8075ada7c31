/*
 * Owns the rows of a series and points them back at it. Loading and copying replace the contents
 * first and then call Adopt, since only the rows present at that moment receive the series. Links
 * to catalogue items are set in Bind, which has to run before DropUnlinked, or rows still waiting
 * for their link are freed.
 */
#include "catalogue/items/SeriesRows.h"

#include "catalogue/items/SeriesItems.h"
#include "lib/collections/ObjectCollection.h"

TSeriesRows::TSeriesRows() : FRows(std::make_unique<TObjectCollection>(2, &TSeriesItem::StaticClass())) {}

// Defined here because unique_ptr needs the complete collection type to delete it.
TSeriesRows::~TSeriesRows() = default;

qint32 TSeriesRows::Count() const { return FRows->Count(); }

TSeriesItem *TSeriesRows::Row(qint32 index) const
{
    return index >= 0 && index < FRows->Count() ? FRows->ItemAs<TSeriesItem>(index) : nullptr;
}

TCatItem *TSeriesRows::LinkedItem(qint32 index) const
{
    const TSeriesItem *row = Row(index);
    return row ? row->GetCatItemLink() : nullptr;
}

void TSeriesRows::Insert(TCatItem *series, qint32 index, TSeriesItem *row)
{
    if (!row)
        return;
    row->SetSeries(series);
    // With 3 rows, index 1 inserts before the second row, while -1 and 3 both append.
    if (index >= 0 && index < FRows->Count())
        FRows->InsertAt(index, row);
    else
        FRows->Insert(row);
}

void TSeriesRows::Delete(qint32 index)
{
    if (index >= 0 && index < FRows->Count())
        FRows->FreeAt(index);
}

void TSeriesRows::Adopt(TCatItem *series)
{
    for (qint32 i = 0; i < FRows->Count(); ++i)
        if (TSeriesItem *row = Row(i))
            row->SetSeries(series);
}

void TSeriesRows::Load(TObjectStream &stream, TCatItem *series)
{
    FRows->FreeAll();
    FRows->Load(stream);
    Adopt(series);
}

void TSeriesRows::Load16(TObjectStream &stream, TCatItem *series)
{
    FRows->FreeAll();
    FRows->Load16(stream);
    Adopt(series);
}

void TSeriesRows::Store(TObjectStream &stream) const { FRows->Store(stream); }

void TSeriesRows::Store16(TObjectStream &stream) const { FRows->Store16(stream); }

void TSeriesRows::CopyFrom(const TSeriesRows &other, TCatItem *series)
{
    TStreamableObject *copy = nullptr;
    other.FRows->GetCopy(copy);
    // The copy is made before the old collection is released, and Adopt then works on the new one.
    FRows.reset(static_cast<TObjectCollection *>(copy));
    Adopt(series);
}

void TSeriesRows::Bind(TCatItem *series, TCustomCat *owner, TCustomCat *other, const TAccept &accept)
{
    for (qint32 i = 0; i < Count(); ++i) {
        TSeriesItem *row = Row(i);
        if (!row)
            continue;
        TCatItem *member = accept(*row, ResolveSeriesMember(owner, other, row->GetSymbol()));
        row->SetCatItemLink(member);
        row->SetSeries(series);
    }
}

void TSeriesRows::DropUnlinked()
{
    // Runs backwards so that a deletion shifts only rows already checked; going forward, freeing
    // row 1 would move row 2 into its place and skip it.
    for (qint32 i = Count() - 1; i >= 0; --i)
        if (!LinkedItem(i))
            Delete(i);
}
