/*
 * Binds symbols to the catalogue items that carry them and builds series from such rows. A row
 * keeps a plain pointer to its item and registers as its watcher, so the pointer is cleared when
 * the item goes. When a series gets its catalogue, its rows are bound to items, the series takes
 * type and producer from those items, and rows left without a link are dropped.
 * ResolveSeriesMember finds the item for a symbol, following replacement entries and, for a TCat,
 * loading index entries in full. Rows must therefore be loaded before the owner catalogue is set.
 */
#include "catalogue/items/SeriesItems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/IndCatItem.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/messages/MessageBoxes.h"

ZRG_STREAM_CLASS(TSymbol, TLinesItem, 356)
ZRG_STREAM_CLASS_INHERITED(TSymbolAnd_CatItem, TSymbol)
ZRG_STREAM_CLASS(TSeriesItem, TSymbolAnd_CatItem, 304)
ZRG_STREAM_CLASS(TCatSimpleSeriesItem, TSDPPicBloCatItem, 396)

// ------------------------------------------------------------------ TSymbol

TSymbol::TSymbol() = default;
TSymbol::TSymbol(const QString &symbol)
    : FSymbol(symbol.trimmed())
{
}
TSymbol::~TSymbol() = default;

void TSymbol::SetSymbol(const QString &value) { FSymbol = value.trimmed(); }

void TSymbol::Load(TObjectStream &stream)
{
    TLinesItem::Load(stream);
    const QString text = stream.ReadString();
    // "AB1", TAB, "AB-1" gives "AB1"; a text without a TAB is taken whole. The 16-bit loader makes
    // no such cut.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    FSymbol = tab < 0 ? text : text.left(tab);
}

void TSymbol::Load16(TObjectStream &stream)
{
    TLinesItem::Load16(stream);
    FSymbol = stream.ReadString();
}

void TSymbol::Store(TObjectStream &stream)
{
    TLinesItem::Store(stream);
    stream.WriteString(FSymbol);
}

void TSymbol::Store16(TObjectStream &stream)
{
    TLinesItem::Store16(stream);
    stream.WriteString(FSymbol);
}

void TSymbol::CopyFieldsTo(TStreamableObject &target)
{
    TLinesItem::CopyFieldsTo(target);
    static_cast<TSymbol &>(target).FSymbol = FSymbol;
}

// ------------------------------------------------------------------ TSymbolAnd_CatItem

TSymbolAnd_CatItem::TSymbolAnd_CatItem() = default;

// Unregisters from the item, which would otherwise go on notifying a destroyed row.
TSymbolAnd_CatItem::~TSymbolAnd_CatItem() { SetCatItemLink(nullptr); }

void TSymbolAnd_CatItem::SetCatItemLink(TCatItem *item)
{
    // Linking the same item again must not register the row twice.
    if (item == FCatItem)
        return;
    // The old item is left before the pointer changes, so the row watches at most the one item it
    // points to.
    if (FCatItem)
        FCatItem->RemoveWatcher(this);
    FCatItem = item;
    if (item)
        item->AddWatcher(this);
}

QString TSymbolAnd_CatItem::GetDisplaySymbol() const
{
    return FCatItem ? FCatItem->GetDisplaySymbol() : TSymbol::GetDisplaySymbol();
}

void TSymbolAnd_CatItem::SetSymbol(const QString &value)
{
    // An unchanged symbol keeps the link; otherwise it goes before the new text is stored, as the
    // getters and store methods prefer the linked item's data to the row's own.
    if (value == GetSymbol())
        return;
    SetCatItemLink(nullptr);
    TSymbol::SetSymbol(value);
}

void TSymbolAnd_CatItem::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    if (operation == 1 && object == FCatItem)
        FCatItem = nullptr; // the item is going and forgets its watchers itself
}

void TSymbolAnd_CatItem::Store(TObjectStream &stream)
{
    if (FCatItem)
        stream.WriteString(FCatItem->GetSymbol());
    else
        TSymbol::Store(stream);
}

void TSymbolAnd_CatItem::Store16(TObjectStream &stream)
{
    if (FCatItem)
        stream.WriteString(FCatItem->GetSymbol());
    else
        TSymbol::Store16(stream);
}

void TSymbolAnd_CatItem::CopyFieldsTo(TStreamableObject &target)
{
    TSymbol::CopyFieldsTo(target);
    // Goes through the setter so that the copy registers as a watcher of its own; a bare pointer
    // copy would dangle once the item is freed.
    static_cast<TSymbolAnd_CatItem &>(target).SetCatItemLink(FCatItem);
}

// ------------------------------------------------------------------ TSeriesItem

TSeriesItem::TSeriesItem() = default;
TSeriesItem::TSeriesItem(TCatItem *series)
    : FSeries(series)
{
}
TSeriesItem::~TSeriesItem() = default;

void TSeriesItem::SetSymbol(const QString &value)
{
    // Unlike the base method, this drops the link even for an unchanged symbol, so setting the
    // same symbol again repeats the lookup.
    SetCatItemLink(nullptr);
    SetSymbolField(value.trimmed());
    TCustomCat *cat = FSeries ? FSeries->GetOwnerCat() : nullptr;
    // Without a series or its catalogue the symbol is kept and the row stays unlinked.
    if (!cat)
        return;
    // A failed lookup does not reach the caller: the row keeps its symbol and has no link.
    try {
        SetCatItemLink(cat->FindBySymbol(GetSymbol(), true));
    } catch (const std::exception &) {
        SetCatItemLink(nullptr);
    }
}

QString TSeriesItem::GetLineText(qint32, qint32) const
{
    // "AB" gives "%PAB" and five blanks, four of padding and the closing one; "ABCDEFGH" gives
    // "%PABCDEF" and one blank.
    return QStringLiteral("%P") + GetSymbol().trimmed().leftJustified(6, QLatin1Char(' '), true) + QLatin1Char(' ');
}

void TSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TSymbolAnd_CatItem::CopyFieldsTo(target);
    static_cast<TSeriesItem &>(target).FSeries = FSeries;
}

// ------------------------------------------------------------------ TCatSimpleSeriesItem

TCatSimpleSeriesItem::TCatSimpleSeriesItem() = default;

TCatSimpleSeriesItem::~TCatSimpleSeriesItem() = default;

TLinesItem *TCatSimpleSeriesItem::GetSubItem(qint32 index) const { return Row(index); }

qint32 TCatSimpleSeriesItem::RowCount() const { return FRows.Count(); }

TSeriesItem *TCatSimpleSeriesItem::Row(qint32 index) const { return FRows.Collection().ItemAs<TSeriesItem>(index); }

void TCatSimpleSeriesItem::PutRow(qint32 index, TSeriesItem *row) { FRows.Insert(this, index, row); }

TSeriesItem *TCatSimpleSeriesItem::RemoveRow(qint32 index)
{
    // The pointer is fetched first, since the row can no longer be reached by its index after the
    // removal.
    TSeriesItem *row = Row(index);
    Rows().DeleteAt(index);
    return row;
}

void TCatSimpleSeriesItem::DeleteRow(qint32 index) { Rows().FreeAt(index); }

namespace {

// A complete item of the indexed file, resolved when it is a replacement entry; owned by the caller.
std::unique_ptr<TCatItem> LoadResolved(TIndCatItem *entry, TCustomCat *owner, TCustomCat *other)
{
    std::unique_ptr<TCatItem> full(entry->LoadFullItem());
    // A resolved replacement is looked up again until a complete item comes (bounded: the
    // resolution itself refuses cycles).
    for (int step = 0; full && full->GetTyp() == KReplaceTyp && step < 64; ++step) {
        // The entry's own catalogue is asked first, the other one only when it finds nothing.
        TCatItem *resolved = owner->ResolveReplacement(full.get());
        if (!resolved && other != owner)
            resolved = other->ResolveReplacement(full.get());
        // The replacement entry is needed only for the lookup and is freed before the next item
        // takes its place.
        full.reset();
        if (!resolved)
            return nullptr;
        // An index entry is loaded in full and checked by the loop again, as it may be a
        // replacement too. A complete item belongs to its catalogue, so the caller gets a copy. In
        // the remaining cases full stays empty, which ends the loop with no result.
        if (auto *ind = dynamic_cast<TIndCatItem *>(resolved))
            full.reset(ind->LoadFullItem());
        else if (resolved->GetTyp() != KReplaceTyp && !resolved->GetOption(KOptIndexEntry))
            return std::unique_ptr<TCatItem>(static_cast<TCatItem *>(resolved->MakeCopy()));
    }
    // Still a replacement after 64 steps: the chain is given up.
    if (full && full->GetTyp() == KReplaceTyp)
        return nullptr;
    return full;
}

} // namespace

TCatItem *ResolveSeriesMember(TCustomCat *owner, TCustomCat *other, const QString &symbol)
{
    if (!owner)
        return nullptr;
    if (!other)
        other = owner;
    // A hit in the owner catalogue wins over one in the other catalogue.
    TCatItem *found = owner->FindBySymbol(symbol, true);
    if (!found && other != owner)
        found = other->FindBySymbol(symbol, true);
    TCatItem *item = nullptr;
    if (auto *entry = dynamic_cast<TIndCatItem *>(found)) {
        // A TCat takes in complete items, so the entry is loaded and added to it. Other catalogues
        // keep the index entry itself as the result, or the successor of a replacement entry.
        if (qobject_cast<TCat *>(owner)) {
            std::unique_ptr<TCatItem> full = LoadResolved(entry, owner, other);
            // Ownership passes to the catalogue only when AddItem returns an index of 0 or more.
            // On a negative result the unique pointer frees the loaded item and the symbol stays
            // unresolved.
            if (full && owner->AddItem(full.get(), false) >= 0) {
                item = full.release();
                item->SetOwnerCat(owner);
                item->AfterAddToCat(owner);
            }
        } else if (entry->GetTyp() == KReplaceTyp) {
            item = owner->ResolveReplacement(entry);
            if (!item && other != owner)
                item = other->ResolveReplacement(entry);
        } else {
            item = entry;
        }
    } else if (found) {
        // A found item that is no index entry is used directly, without a copy, and stays with its
        // catalogue.
        if (found->GetTyp() == KReplaceTyp) {
            item = owner->ResolveReplacement(found);
            if (!item && other != owner)
                item = other->ResolveReplacement(found);
        } else {
            item = found;
        }
    }
    return item;
}

void TCatSimpleSeriesItem::SetOwnerCat(TCustomCat *cat)
{
    // The first catalogue set stays the owner. A later call with a different one does not move the
    // series; that catalogue is only handed to the binding as the second place to look.
    if (!GetOwnerCat())
        TSDPPicBloCatItem::SetOwnerCat(cat);
    TCustomCat *owner = GetOwnerCat();
    if (!owner)
        return;
    FRows.Bind(this, owner, cat ? cat : owner, [this](TSeriesItem &, TCatItem *item) {
        // Index entries are linked but leave the series' type, producer and options alone.
        if (item && !item->GetOption(KOptIndexEntry)) {
            // The type is taken over only while the series holds this value, so a type set before
            // is kept. The producer has no such test and is replaced for each complete item.
            if (GetTyp() == qint32(0x80000001))
                SetTyp(item->GetTyp());
            SetProducer(item->GetProducer());
            if (item->GetTyp() != KReplaceTyp && GetOption(KOptSeriesMember))
                item->SetOption(KOptSeriesMember, true);
        }
        return item;
    });
    // Must come after the binding: rows loaded from a stream have only their symbols until then
    // and would all be dropped.
    FRows.DropUnlinked();
}

void TCatSimpleSeriesItem::Compact()
{
    TSDPPicBloCatItem::Compact();
    Rows().Compact();
    SetTyp(-1);
    TCustomCat *owner = GetOwnerCat();
    // Runs the binding again with the present owner, which looks up the rows anew and drops those
    // that no longer lead to an item.
    SetOwnerCat(owner);
    AfterAddToCat(owner);
}

void TCatSimpleSeriesItem::ForEachNode(qint32 level, qint32 limit, bool skipSelf, TNodeCallback callback, void *data)
{
    TSDPPicBloCatItem::ForEachNode(level, limit, skipSelf, callback, data);
    // The limit counts nesting: with level 0 and limit 1 the items of the rows are visited at
    // level 1, but the members of a series among them are not.
    if (level >= limit)
        return;
    for (qint32 i = 0; i < RowCount(); ++i)
        if (TSeriesItem *row = Row(i); row && row->GetCatItemLink())
            row->GetCatItemLink()->ForEachNode(level + 1, limit, false, callback, data);
}

void TCatSimpleSeriesItem::Load(TObjectStream &stream)
{
    TSDPPicBloCatItem::Load(stream);
    // Reads the rows' data only; their items are looked up later, in SetOwnerCat.
    FRows.Load(stream, this);
}

void TCatSimpleSeriesItem::Store(TObjectStream &stream)
{
    TSDPPicBloCatItem::Store(stream);
    FRows.Store(stream);
}

void TCatSimpleSeriesItem::Store16(TObjectStream &)
{
    const TCustomCat *owner = GetOwnerCat();
    // The caption stays empty for a series without a catalogue.
    const QString text = QStringLiteral("Element o symbolu %1 z katalogu %2 nie może byж zapisany w wersji 16 bitowej.")
                             .arg(GetSymbol(), owner ? owner->GetCaption() : QString());
    ShowMessageBox(text, QString(), 0x10);
}

void TCatSimpleSeriesItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPPicBloCatItem::CopyFieldsTo(target);
    auto &t = static_cast<TCatSimpleSeriesItem &>(target);
    // The copy is passed along as the new series, since rows point back to the series they belong
    // to.
    t.FRows.CopyFrom(FRows, &t);
}
