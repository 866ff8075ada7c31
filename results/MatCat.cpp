/*
 * Finds or makes the catalogue entry behind a material row. FindOrAddItem asks the OnFindCatItem
 * handler or, without one, the catalogue's own entries through a hash index; failing that, it
 * looks for a source item, fills a new entry from it and adds it. The index is built on first use
 * and rebuilt whenever its count or stale flag shows that it no longer matches the catalogue. A
 * new entry also offers its source item to the producers list, if there is one. RefreshIndex binds
 * the entries to their sources again and rebuilds an index that exists.
 */
#include "results/MatCat.h"

#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/producers/CatProdItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "results/MatItems.h"

#include <QHash>
#include <QSet>

// The material catalogue's own entries by upper-cased display symbol and by symbol and pipe
// symbol. It watches every entry it holds: an entry that goes marks it stale, so that it never
// hands out a freed entry.
class TMatCatIndex : public TLinesItem {
public:
    ~TMatCatIndex() override { Unwatch(); }
    void ObjectNotification(TStreamableObject *object, qint32 operation) override
    {
        if (operation != 1)
            return;
        // The hash maps may still hold the departing entry, so the index is marked stale and must
        // be rebuilt before the next lookup.
        if (FWatched.remove(static_cast<TCatItem *>(object)))
            FStale = true;
    }
    void Rebuild(TCustomCat &cat)
    {
        // The watches are released before the maps are refilled, because Add skips an entry that
        // is still in FWatched.
        Unwatch();
        FByDisplay.clear();
        FBySymbol.clear();
        for (qint32 i = 0; i < cat.GetCount(); ++i)
            if (TCatItem *item = cat.GetItem(i))
                Add(item);
        // This replaces the sum Add has counted: empty slots are skipped there but belong to the
        // catalogue's count, and Current compares with the latter.
        FCount = cat.GetCount();
        FStale = false;
    }
    void Add(TCatItem *item)
    {
        if (FWatched.contains(item))
            return;
        item->AddWatcher(this);
        FWatched.insert(item);
        // The first entry of a key stays, as the catalogue's own find answers it.
        const QString display = Key(item->GetDisplaySymbol());
        if (!FByDisplay.contains(display))
            FByDisplay.insert(display, item);
        // The control character between the two parts keeps pairs apart that would join to the
        // same text, such as AB with C and A with BC.
        const QString symbol = Key(item->GetSymbol()) + QChar(0x1F) + Key(item->GetPipeSymbol());
        if (!FBySymbol.contains(symbol))
            FBySymbol.insert(symbol, item);
        ++FCount;
    }
    // The count shows entries added or removed elsewhere; the flag covers the case where it comes
    // out even. If one of 5 entries is freed and another added, the count is 5 again but the index
    // is stale.
    bool Current(const TCustomCat &cat) const { return !FStale && FCount == cat.GetCount(); }
    TCatItem *ByDisplay(const QString &text) const { return FByDisplay.value(Key(text)); }
    TCatItem *BySymbol(const QString &symbol, const QString &pipe) const
    {
        return FBySymbol.value(Key(symbol) + QChar(0x1F) + Key(pipe));
    }
    static QString Key(const QString &text) { return text.trimmed().toUpper(); }

private:
    void Unwatch()
    {
        for (TCatItem *item : std::as_const(FWatched))
            item->RemoveWatcher(this);
        FWatched.clear();
        FCount = 0;
    }
    QHash<QString, TCatItem *> FByDisplay;
    QHash<QString, TCatItem *> FBySymbol;
    QSet<TCatItem *> FWatched;
    qint32 FCount = 0;
    bool FStale = true;
};

namespace {
bool IsAsciiText(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}
} // namespace

ZRG_STREAM_CLASS_INHERITED(TMatCatItem, TCustomMatCatItem)

TMatCatItem::TMatCatItem() = default;
TMatCatItem::~TMatCatItem() = default;

QPointer<TMatItems> &ProducersMatItems()
{
    static QPointer<TMatItems> list;
    return list;
}

TMatCat::TMatCat(QObject *owner) : TCustomCat(owner)
{
    SetCaption(QStringLiteral("Katalog der im Projekt verwendeten Elemente"));
    // Entries of one symbol on different pipe systems live side by side.
    GetItems().SetDuplicates(true);
}

TMatCat::~TMatCat()
{
    // The entries go with the catalogue's base; the index stops watching them first.
    FIndex.reset();
}

TCatItem *TMatCat::FindOwnEntry(const QString &symbol, const QString &pipeSymbol)
{
    if (!FIndex)
        FIndex = std::make_unique<TMatCatIndex>();
    if (!FIndex->Current(*this))
        FIndex->Rebuild(*this);
    // A blank pipe symbol makes the text a display symbol; otherwise it is compared with the
    // entry's plain symbol together with the pipe symbol.
    const bool byDisplay = IsBlankText(pipeSymbol);
    TCatItem *item = byDisplay ? FIndex->ByDisplay(symbol) : FIndex->BySymbol(symbol, pipeSymbol);
    // Texts beyond ASCII may be equal in the language's order without being equal upper-cased.
    if (!item && !(IsAsciiText(symbol) && IsAsciiText(pipeSymbol)))
        item = byDisplay ? FindByDisplaySymbol(symbol, false) : FindItemEx(symbol, pipeSymbol);
    return item;
}

void TMatCat::SetSourceCat(TCustomCat *cat)
{
    FSourceCat = cat;
    if (cat) {
        SetImages(cat->GetImages());
        SetImageIndex(cat->GetImageIndex());
        SetItemsTypeLookUp(cat->GetItemsTypeLookUp());
    } else {
        SetImages(nullptr);
        SetImageIndex(-1);
        SetItemsTypeLookUp(nullptr);
    }
}

TCatItem *TMatCat::FindOrAddItem(const QString &pipeSymbol, const QString &symbol, TLinesItem *instItem)
{
    TCatItem *source = nullptr;
    bool createNew = true;
    TCatItem *result = nullptr;
    // A handler replaces the search of the own entries altogether. If it clears createNew, its
    // item is the answer even when it is null; otherwise the item it gave serves as the source of
    // the new entry.
    if (OnFindCatItem) {
        OnFindCatItem(symbol, instItem, source, createNew);
        if (!createNew)
            return source;
    } else {
        result = FindOwnEntry(symbol, pipeSymbol);
        createNew = result == nullptr;
        if (!createNew)
            return result;
    }
    TCustomCat *sourceCat = FSourceCat.data();
    if (!source && sourceCat)
        source = sourceCat->FindByDisplaySymbol(symbol, false);
    auto *item = new TMatCatItem();
    // The symbol is settled here, so a source found by the lookups further down does not change
    // it.
    item->SetSymbol(source ? source->GetSymbol() : symbol);
    item->SetPipeSymbol(pipeSymbol);
    // Second attempt, by plain symbol: first among the items embedded in the pipe named by the
    // pipe symbol, then in the source catalogue itself, where an indexed catalogue is asked with
    // an empty pipe symbol.
    if (!source && sourceCat) {
        if (TCustomCat *header = FMatItemsHeaderMatCat.data(); header && !IsBlankText(pipeSymbol))
            if (TCatItem *pipe = header->FindBySymbol(pipeSymbol, false))
                source = pipe->FindEmbeddedItem(symbol);
        if (!source)
            source = dynamic_cast<TIndCat *>(sourceCat) ? sourceCat->FindItemEx(symbol, QString())
                                                        : sourceCat->FindBySymbol(symbol, false);
    }
    if (source) {
        item->SetProducer(source->GetProducer());
        item->SetDescription(source->GetDescription());
        item->SetTyp(source->GetTyp());
        item->SetTypExt(source->GetTypExt());
        // The source item is counted under its producer's catalogue symbol, or under the producer
        // text when no producer is found. Producer items themselves are not offered.
        if (!IsBlankText(source->GetProducer()) && !dynamic_cast<TCatProdItem *>(source))
            if (TMatItems *producers = ProducersMatItems().data()) {
                const auto &find = ProducerCatalogueHooks().FindProducer;
                TCatItem *producer = find ? find(source->GetProducer()) : nullptr;
                producers->AddInstItemBySymbol(producer ? producer->GetSymbol() : source->GetProducer(), source);
            }
    } else if (OnGetItemType) {
        // The type stays undefined when the handler leaves it alone.
        qint32 typ = UndefInt;
        OnGetItemType(this, instItem, typ);
        item->SetTyp(typ);
    }
    item->SetSourceItem(source);
    // This must be asked before AddItem, which raises the catalogue's count. With 5 entries
    // indexed, the catalogue then has 6 and Current would answer false; Add below brings the index
    // to 6 as well, which saves a rebuild.
    const bool indexed = FIndex && FIndex->Current(*this);
    // An entry that was not taken is still owned here, so it is freed and the one already present
    // is answered.
    if (AddItem(item, false) < 0) {
        delete item;
        return FindItemEx(symbol, pipeSymbol);
    }
    if (indexed)
        FIndex->Add(item);
    return item;
}

void TMatCat::RefreshIndex()
{
    if (!HasCollection())
        return;
    TCatCollection &items = GetItems();
    for (qint32 i = 0; i < items.Count(); ++i)
        if (auto *item = dynamic_cast<TCatItem *>(items.At(i)))
            item->SetOwnerCat(this);
    // Walking backwards keeps the indexes of the entries still to be visited unchanged when one is
    // freed.
    for (qint32 i = items.Count() - 1; i >= 0; --i) {
        auto *entry = dynamic_cast<TCustomMatCatItem *>(items.At(i));
        if (!entry)
            continue;
        const TCatItem *source = entry->ResolveSourceItem();
        if (source && source->GetTyp() == 255)
            FreeItemAt(i);
    }
    // Display symbols follow the source items found again.
    if (FIndex)
        FIndex->Rebuild(*this);
}
