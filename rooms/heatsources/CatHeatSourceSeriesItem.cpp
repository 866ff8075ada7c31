#include "rooms/heatsources/CatHeatSourceSeriesItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS(TCatHeatSourceCOSeriesItem, TCatHeatSourceCOItem0, 982)

namespace {
constexpr qint64 TextUnknownMember = 67699; // "Fehler in den Katalogdaten. Die CO-Wärmequellen-Baureihe ..."
}

TCatHeatSourceCOSeriesItem::TCatHeatSourceCOSeriesItem()
    : FRows(std::make_unique<TObjectCollection>(2, &TSeriesItem::StaticClass()))
{
}

TCatHeatSourceCOSeriesItem::~TCatHeatSourceCOSeriesItem() = default;

qint32 TCatHeatSourceCOSeriesItem::RowCount() const { return FRows->Count(); }

TSeriesItem *TCatHeatSourceCOSeriesItem::Row(qint32 index) const
{
    return index >= 0 && index < FRows->Count() ? FRows->ItemAs<TSeriesItem>(index) : nullptr;
}

TCatHeatSourceCOItem0 *TCatHeatSourceCOSeriesItem::RowItem(qint32 index) const
{
    const TSeriesItem *row = Row(index);
    return row ? dynamic_cast<TCatHeatSourceCOItem0 *>(row->GetCatItemLink()) : nullptr;
}

TLinesItem *TCatHeatSourceCOSeriesItem::GetSubItem(qint32 index) const { return Row(index); }

void TCatHeatSourceCOSeriesItem::PutRow(qint32 index, TSeriesItem *row)
{
    if (!row)
        return;
    row->SetSeries(this);
    if (index >= 0 && index < FRows->Count())
        FRows->InsertAt(index, row);
    else
        FRows->Insert(row);
}

void TCatHeatSourceCOSeriesItem::DeleteRow(qint32 index)
{
    if (index >= 0 && index < FRows->Count())
        FRows->FreeAt(index);
}

void TCatHeatSourceCOSeriesItem::AdoptRows()
{
    for (qint32 i = 0; i < RowCount(); ++i)
        if (TSeriesItem *row = Row(i))
            row->SetSeries(this);
}

void TCatHeatSourceCOSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    if (!GetOwnerCat())
        TCatHeatSourceCOItem0::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    TCustomCat *other = cat ? cat : owner;
    for (qint32 i = 0; i < RowCount(); ++i) {
        TSeriesItem *row = Row(i);
        if (!row)
            continue;
        TCatItem *item = ResolveSeriesMember(owner, other, row->GetSymbol());
        auto *member = dynamic_cast<TCatHeatSourceCOItem0 *>(item);
        // A member leading back to the series is no member.
        if (member == this)
            member = nullptr;
        row->SetCatItemLink(member);
        row->SetSeries(this);
        if (!member) {
            ErrorBoxFmt(TextUnknownMember, {GetSymbol(), row->GetSymbol()});
            continue;
        }
        if (member->GetOption(KOptIndexEntry))
            continue;
        if (GetTyp() == 0 || IsUndefinedInt(GetTyp()))
            SetTyp(member->GetTyp());
        SetProducer(member->GetProducer());
        SetProperties(quint16(GetProperties() | member->GetProperties()));
        member->SetOption(KOptSeriesMember, GetOption(KOptSeriesMember));
    }
}

void TCatHeatSourceCOSeriesItem::Compact()
{
    TCatHeatSourceCOItem0::Compact();
    FRows->Compact();
    SetTyp(0);
    SetOwnerCat(GetOwnerCat());
}

void TCatHeatSourceCOSeriesItem::Load(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Load(stream);
    FRows->FreeAll();
    FRows->Load(stream);
    AdoptRows();
}

void TCatHeatSourceCOSeriesItem::Store(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Store(stream);
    FRows->Store(stream);
}

void TCatHeatSourceCOSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatHeatSourceCOItem0::CopyFieldsTo(target);
    auto &t = static_cast<TCatHeatSourceCOSeriesItem &>(target);
    TStreamableObject *copy = nullptr;
    FRows->GetCopy(copy);
    t.FRows.reset(static_cast<TObjectCollection *>(copy));
    t.AdoptRows();
}
