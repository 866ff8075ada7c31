/*
 * Keeps a catalogue series as a list of rows that name other items, and binds the rows to those
 * items once a catalogue is known. SetOwnerCat does the central work: while binding it folds data
 * of the members into the series' own fields, which is why Compact ends by going through it again.
 * Streaming and copying treat the inherited fields first and the rows second.
 */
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

TCatHeatSourceCOSeriesItem::TCatHeatSourceCOSeriesItem() = default;

TCatHeatSourceCOSeriesItem::~TCatHeatSourceCOSeriesItem() = default;

qint32 TCatHeatSourceCOSeriesItem::RowCount() const { return FRows.Count(); }

TSeriesItem *TCatHeatSourceCOSeriesItem::Row(qint32 index) const { return FRows.Row(index); }

TCatHeatSourceCOItem0 *TCatHeatSourceCOSeriesItem::RowItem(qint32 index) const
{
    return FRows.LinkedAs<TCatHeatSourceCOItem0>(index);
}

TLinesItem *TCatHeatSourceCOSeriesItem::GetSubItem(qint32 index) const { return Row(index); }

void TCatHeatSourceCOSeriesItem::PutRow(qint32 index, TSeriesItem *row) { FRows.Insert(this, index, row); }

void TCatHeatSourceCOSeriesItem::DeleteRow(qint32 index) { FRows.Delete(index); }

void TCatHeatSourceCOSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    // An owner once set is kept; a different catalogue in a later call is only handed on to the
    // binding.
    if (!GetOwnerCat())
        TCatHeatSourceCOItem0::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    FRows.Bind(this, owner, cat ? cat : owner, [this](TSeriesItem &row, TCatItem *item) -> TCatItem * {
        auto *member = dynamic_cast<TCatHeatSourceCOItem0 *>(item);
        // A member leading back to the series is no member.
        if (member == this)
            member = nullptr;
        if (!member) {
            ErrorBoxFmt(TextUnknownMember, {GetSymbol(), row.GetSymbol()});
            return nullptr;
        }
        // An index entry is accepted as the member, but type, producer and flags are not taken
        // from it.
        if (member->GetOption(KOptIndexEntry))
            return member;
        // Members of types 0, 44 and 45, bound in that order, leave the series at 44.
        if (GetTyp() == 0 || IsUndefinedInt(GetTyp()))
            SetTyp(member->GetTyp());
        // The producer of the last bound member stands, while flags add up: 1 and then 4 give 5.
        SetProducer(member->GetProducer());
        SetProperties(quint16(GetProperties() | member->GetProperties()));
        member->SetOption(KOptSeriesMember, GetOption(KOptSeriesMember));
        return member;
    });
}

void TCatHeatSourceCOSeriesItem::Compact()
{
    TCatHeatSourceCOItem0::Compact();
    Rows().Compact();
    // Without the reset the old type would survive, since binding fills only a type that is 0 or
    // undefined.
    SetTyp(0);
    SetOwnerCat(GetOwnerCat());
}

void TCatHeatSourceCOSeriesItem::Load(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Load(stream);
    FRows.Load(stream, this);
}

void TCatHeatSourceCOSeriesItem::Store(TObjectStream &stream)
{
    TCatHeatSourceCOItem0::Store(stream);
    FRows.Store(stream);
}

void TCatHeatSourceCOSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatHeatSourceCOItem0::CopyFieldsTo(target);
    auto &t = static_cast<TCatHeatSourceCOSeriesItem &>(target);
    // The copied rows are given the target as their series, not this one.
    t.FRows.CopyFrom(FRows, &t);
}
