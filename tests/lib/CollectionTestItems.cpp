/*
 * Implements a streamable test item and the helpers that fill a collection with such items and
 * read their tags back. Value and Symbol travel through the streams, while Tag is rebuilt from the
 * symbol on loading. Destroyed items append their tag to one shared list, which lets tests follow
 * ownership.
 */
#include "CollectionTestItems.h"

#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"

ZRG_STREAM_CLASS_SHORT(TTestItem, TLinesItem, 0x7A100001, 0x7A01)

TTestItem::~TTestItem() { Freed().append(Tag); }

// The list lives as long as the program, so entries from earlier tests stay until a caller clears
// it.
QStringList &TTestItem::Freed()
{
    static QStringList freed;
    return freed;
}

// Reads in the order in which Store writes; change both together.
void TTestItem::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    Value = stream.ReadInteger();
    Symbol = stream.ReadString();
    Tag = Symbol;
}

void TTestItem::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteInteger(Value);
    stream.WriteString(Symbol);
}

void TTestItem::Load16(TObjectStream &stream)
{
    TLinesItem::Load16(stream);
    Value = stream.ReadCompactInt();
    Symbol = stream.ReadString();
    Tag = Symbol;
}

void TTestItem::Store16(TObjectStream &stream)
{
    TLinesItem::Store16(stream);
    stream.WriteCompactInt(Value);
    stream.WriteString(Symbol);
}

// Only Value is read after the base part; Symbol and Tag keep what they had.
void TTestItem::LoadAsResult(TObjectStream &stream)
{
    TLinesItem::LoadAsResult(stream);
    Value = stream.ReadInteger();
}

void TTestItem::StoreAsResult(TObjectStream &stream)
{
    TLinesItem::StoreAsResult(stream);
    stream.WriteInteger(Value);
}

// The cast is unchecked, so the target must be a TTestItem. The added apostrophe tells a copy from
// its source: "A" becomes "A'".
void TTestItem::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    auto &item = static_cast<TTestItem &>(target);
    item.Value = Value;
    item.Symbol = Symbol;
    item.Tag = Tag + QLatin1Char('\'');
    item.Lines = Lines;
}

void RegisterTestItems() { RegisterStreamClass<TTestItem>(); }

QStringList TagsOf(const TObjectCollection &collection)
{
    QStringList tags;
    for (qint32 i = 0; i < collection.Count(); ++i) {
        auto *item = dynamic_cast<TTestItem *>(collection.At(i));
        tags << (item ? item->Tag : QStringLiteral("-"));
    }
    return tags;
}

void FillWithTags(TObjectCollection &collection, const QStringList &tags)
{
    for (int i = 0; i < tags.size(); ++i) {
        // Values follow the list position, gaps included: "A", "_", "B" give 1, 0 and 3.
        if (tags[i].startsWith(QLatin1Char('_')))
            collection.Insert(new TTestItem(0, QString(), tags[i]));
        else
            collection.Insert(new TTestItem(i + 1, tags[i]));
    }
}
