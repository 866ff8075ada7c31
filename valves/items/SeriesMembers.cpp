#include "valves/items/SeriesMembers.h"

#include "catalogue/items/SeriesItems.h"
#include "lib/collections/ObjectCollection.h"
#include "valves/items/CatDztOrFittItem0.h"

TSeriesMembers::TSeriesMembers() : FRows(std::make_unique<TObjectCollection>(2, &TSeriesItem::StaticClass())) {}

TSeriesMembers::~TSeriesMembers() = default;

TSeriesItem *TSeriesMembers::Row(int index) const
{
    return index >= 0 && index < FRows->Count() ? dynamic_cast<TSeriesItem *>(FRows->At(index)) : nullptr;
}

TCatDztOrFittItem0 *TSeriesMembers::Item(int index) const
{
    const TSeriesItem *row = Row(index);
    return row ? dynamic_cast<TCatDztOrFittItem0 *>(row->GetCatItemLink()) : nullptr;
}

void TSeriesMembers::Insert(TCatItem *series, int index, TSeriesItem *member)
{
    if (!member)
        return;
    member->SetSeries(series);
    if (index >= 0 && index < FRows->Count())
        FRows->InsertAt(index, member);
    else
        FRows->Insert(member);
}

void TSeriesMembers::Delete(int index)
{
    if (index >= 0 && index < FRows->Count())
        FRows->FreeAt(index);
}

void TSeriesMembers::Adopt(TCatItem *series)
{
    for (int i = 0; i < FRows->Count(); ++i)
        if (TSeriesItem *row = Row(i))
            row->SetSeries(series);
}

void TSeriesMembers::CopyFrom(const TSeriesMembers &other, TCatItem *series)
{
    TStreamableObject *rows = nullptr;
    other.FRows->GetCopy(rows);
    FRows.reset(static_cast<TObjectCollection *>(rows));
    Adopt(series);
}
