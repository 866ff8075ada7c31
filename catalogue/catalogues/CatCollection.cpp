#include "catalogue/catalogues/CatCollection.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/catalogues/CatTextCompare.h"
#include "catalogue/items/CatTextSharing.h"
#include "catalogue/items/IndCatItem.h"
#include "lib/items/CastLikeLast.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextCollator.h"
#include "platform/WaitCursor.h"

#include <QHash>
#include <QCollator>
#include <QLoggingCategory>

#include <algorithm>
#include <numeric>
#include <vector>

ZRG_STREAM_CLASS_INHERITED(TCatCollection, TCompareObjectSortedCollection)
ZRG_STREAM_CLASS_INHERITED(TIndCatCollection, TCatCollection)

Q_LOGGING_CATEGORY(lcCatalogue, "zrg.catalogue")

namespace {

constexpr qint64 TextLoadingFailed = 68753; // "Laden der Katalogdaten aus der Datei !B%S!b. !B%S!b"
constexpr qint64 TextInvalidCount = 199660;
constexpr qint64 TextSkippedNotStorable = 199641;
constexpr qint32 KEmptyCapacity = 20;
// Room reserved before the records of data of unknown length; the collection grows as they come.
constexpr qint64 KUnknownLengthRoom = 1024;

// Moves to a position at or behind the current one (decompressing streams only go forward).
void MoveTo(TObjectStream &stream, qint64 position)
{
    if (stream.GetPosition() != position)
        stream.SetPosition(position);
}

} // namespace

TCatalogueFileHooks &CatalogueFileHooks()
{
    static TCatalogueFileHooks hooks;
    return hooks;
}

namespace {

// Opens a catalogue file for reading; 8-bit text is decoded in the code page of its language.
std::unique_ptr<TObjectStream> OpenCatalogueStream(const QString &fileName, TFileVerInfo *info)
{
    const TCatalogueFileHooks &hooks = CatalogueFileHooks();
    std::unique_ptr<TObjectStream> stream = hooks.OpenStream
                                                ? hooks.OpenStream(fileName, info)
                                                : TObjectStream::CreateFile(TextLoadingFailed, fileName, info, fmOpenRead);
    if (stream && !stream->TextWidth() && hooks.DecoderOfLanguage)
        if (auto decoder = hooks.DecoderOfLanguage(stream->GetLanguageId()))
            stream->SetAnsiDecoder(decoder);
    return stream;
}

} // namespace

TCatCollection::TCatCollection(qint32 capacity)
    : TCompareObjectSortedCollection(capacity)
{
}

TCatCollection::~TCatCollection()
{
    FStream.reset();
    DropIndex();
    FreeAll();
}

// ------------------------------------------------------------------ find indexes

// Per kind of key a table of chains: a record per item with its four keys and, per key, the next
// record of the same bucket. Keys are hashes (of the text key, or the numbers themselves), so the
// index holds no copy of a text; candidates are tested by the caller.
struct TCatCollection::TFindIndex {
    static constexpr qint32 KEnd = -1;
    static constexpr qint32 KUnlinked = -2;
    // Records per bucket at most, on average: chains stay short and the heads small.
    static constexpr quint32 KLoad = 2;
    struct TRecord {
        TCatItem *Item = nullptr;
        quint32 Key[KFindKeyKinds] = {};
        qint32 Next[KFindKeyKinds] = {};
    };
    std::vector<TRecord> Records;
    std::vector<qint32> FreeRecords;
    std::vector<qint32> Heads[KFindKeyKinds];
    quint32 Mask = 0;
    qint32 Used = 0;
    qint32 Others = 0; // entries that are no catalogue items
    // Items tested on every find: their texts come from other objects, or another collection's
    // index holds them.
    QList<TCatItem *> Loose;

    static quint32 Bucket(quint32 key, quint32 mask)
    {
        key ^= key >> 16;
        key *= 0x7feb352du;
        key ^= key >> 15;
        key *= 0x846ca68bu;
        key ^= key >> 16;
        return key & mask;
    }
    void Link(qint32 r, int kind)
    {
        TRecord &record = Records[size_t(r)];
        qint32 &head = Heads[kind][Bucket(record.Key[kind], Mask)];
        record.Next[kind] = head;
        head = r;
    }
    void Unlink(qint32 r, int kind)
    {
        TRecord &record = Records[size_t(r)];
        if (record.Next[kind] == KUnlinked)
            return;
        qint32 *link = &Heads[kind][Bucket(record.Key[kind], Mask)];
        while (*link != KEnd && *link != r)
            link = &Records[size_t(*link)].Next[kind];
        if (*link == r)
            *link = record.Next[kind];
        record.Next[kind] = KUnlinked;
    }
    void Rehash(quint32 buckets)
    {
        Mask = buckets - 1;
        for (auto &heads : Heads)
            heads.assign(buckets, KEnd);
        for (qint32 r = 0; r < qint32(Records.size()); ++r) {
            if (!Records[size_t(r)].Item)
                continue;
            for (int kind = 0; kind < KFindKeyKinds; ++kind)
                if (Records[size_t(r)].Next[kind] != KUnlinked)
                    Link(r, kind);
        }
    }
    // The keys of an item; a key with no text to find by stays out of its table.
    void Fill(qint32 r)
    {
        TRecord &record = Records[size_t(r)];
        const TCatItem *item = record.Item;
        const QString symbol = item->GetSymbol();
        const QString display = item->GetDisplaySymbol();
        const quint32 hash = item->GetSymbolHash();
        record.Key[fkSymbol] = CatTextKeyHash(symbol);
        record.Key[fkDisplaySymbol] = display == symbol ? record.Key[fkSymbol] : CatTextKeyHash(display);
        record.Key[fkHash] = hash;
        // An item without a number is identified by the hash of its display symbol: when that is
        // its symbol, the symbol hash is the same number.
        const qint32 number = item->ItemNumber();
        const bool unnumbered = number == 0 || number == UndefInt;
        record.Key[fkIdent] = unnumbered && hash != quint32(UndefInt) && (symbol.isEmpty() || display == symbol)
                                  ? hash
                                  : quint32(item->GetIdent());
        const bool linked[KFindKeyKinds] = {!symbol.isEmpty(), !display.isEmpty(), hash != quint32(UndefInt), true};
        for (int kind = 0; kind < KFindKeyKinds; ++kind) {
            record.Next[kind] = KUnlinked;
            if (linked[kind])
                Link(r, kind);
        }
    }
};

void TCatCollection::DropIndex()
{
    if (!FIndex)
        return;
    for (const TFindIndex::TRecord &record : FIndex->Records)
        if (record.Item && record.Item->FFindIndex == this) {
            record.Item->FFindIndex = nullptr;
            record.Item->FFindRecord = -1;
        }
    FIndex.reset();
}

TCatCollection::TFindIndex &TCatCollection::Index()
{
    // Items that left without a notification make the counts differ: the index is built again.
    if (FIndex && FIndex->Used + FIndex->Loose.size() + FIndex->Others == Count())
        return *FIndex;
    DropIndex();
    FIndex = std::make_unique<TFindIndex>();
    quint32 buckets = 16;
    while (buckets * TFindIndex::KLoad < quint32(Count()))
        buckets <<= 1;
    FIndex->Records.reserve(size_t(Count()));
    FIndex->Rehash(buckets);
    TStreamableObject *const *items = RawItems();
    for (qint32 i = 0; i < Count(); ++i) {
        if (TCatItem *item = CastLikeLast<TCatItem>(items[i]))
            IndexAdd(item);
        else
            ++FIndex->Others;
    }
    return *FIndex;
}

void TCatCollection::IndexAdd(TCatItem *item)
{
    TFindIndex &index = *FIndex;
    if (item->FFindIndex == this)
        return;
    if (item->FFindIndex || !item->HasOwnKeys()) {
        if (!index.Loose.contains(item))
            index.Loose.append(item);
        return;
    }
    qint32 r;
    if (!index.FreeRecords.empty()) {
        r = index.FreeRecords.back();
        index.FreeRecords.pop_back();
    } else {
        r = qint32(index.Records.size());
        index.Records.emplace_back();
    }
    TFindIndex::TRecord &record = index.Records[size_t(r)];
    record.Item = item;
    std::fill(std::begin(record.Next), std::end(record.Next), TFindIndex::KUnlinked);
    ++index.Used;
    if (quint32(index.Used) > (index.Mask + 1) * TFindIndex::KLoad)
        index.Rehash((index.Mask + 1) * 2);
    index.Fill(r);
    item->FFindIndex = this;
    item->FFindRecord = r;
}

void TCatCollection::IndexRemove(TCatItem *item)
{
    TFindIndex &index = *FIndex;
    if (item->FFindIndex != this) {
        index.Loose.removeOne(item);
        return;
    }
    const qint32 r = item->FFindRecord;
    for (int kind = 0; kind < KFindKeyKinds; ++kind)
        index.Unlink(r, kind);
    index.Records[size_t(r)].Item = nullptr;
    index.FreeRecords.push_back(r);
    --index.Used;
    item->FFindIndex = nullptr;
    item->FFindRecord = -1;
}

void TCatCollection::ItemKeysChanged(TCatItem *item)
{
    if (!FIndex || item->FFindIndex != this)
        return;
    const qint32 r = item->FFindRecord;
    for (int kind = 0; kind < KFindKeyKinds; ++kind)
        FIndex->Unlink(r, kind);
    FIndex->Fill(r);
}

void TCatCollection::ForgetItem(TCatItem *item)
{
    if (FIndex && item->FFindIndex == this)
        IndexRemove(item);
}

void TCatCollection::Notify(TStreamableObject *item, TObjectCollectionOperation operation)
{
    if (FIndex && item) {
        TCatItem *catItem = CastLikeLast<TCatItem>(item);
        if (operation == clAdded) {
            if (catItem)
                IndexAdd(catItem);
            else
                ++FIndex->Others;
        } else if (operation == clBeforeDelete || operation == clBeforeFree) {
            if (catItem)
                IndexRemove(catItem);
            else
                --FIndex->Others;
        }
    }
    // Emptied without settling (DeleteAll, FreeAll): whatever comes next waits from the start.
    if (operation != clBeforeAdd && operation != clAdded && Count() == 0)
        FSettledCount = 0;
    TCompareObjectSortedCollection::Notify(item, operation);
}

TCatItem *TCatCollection::FindFirst(TFindKeyKind kind, quint32 key, const std::function<bool(const TCatItem *)> &test)
{
    if (Count() == 0)
        return nullptr;
    TFindIndex &index = Index();
    TCatItem *best = nullptr;
    qint32 bestIndex = -1;
    auto consider = [&](TCatItem *item) {
        if (!test(item))
            return;
        if (!best) {
            best = item;
            return;
        }
        // Several pass: the first in collection order, as a walk over the items finds it.
        if (bestIndex < 0)
            bestIndex = IndexOf(best);
        const qint32 i = IndexOf(item);
        if (i >= 0 && (bestIndex < 0 || i < bestIndex)) {
            best = item;
            bestIndex = i;
        }
    };
    for (qint32 r = index.Heads[kind][TFindIndex::Bucket(key, index.Mask)]; r != TFindIndex::KEnd;
         r = index.Records[size_t(r)].Next[kind])
        if (index.Records[size_t(r)].Key[kind] == key)
            consider(index.Records[size_t(r)].Item);
    for (TCatItem *item : std::as_const(index.Loose))
        consider(item);
    return best;
}

// ------------------------------------------------------------------ order

namespace {

QString DisplayTextOf(const void *key)
{
    const auto *object = static_cast<const TStreamableObject *>(key);
    const auto *item = CastLikeLast<const TLinesItem>(object);
    return item ? item->GetDisplaySymbol() : QString();
}

// Where a key goes on: the next eight of its bytes, read as one number, the first the highest.
// Bytes behind a key's end count as zeros, so the numbers order keys as their bytes do.
struct TKeyChunk {
    quint64 Value;
    quint32 Offset; // of the bytes behind these eight
    qint32 Index;
};

quint64 ChunkAt(const char *bytes)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        const auto byte = quint8(bytes[i]);
        value |= quint64(byte) << (56 - 8 * i);
        if (byte == 0)
            break;
    }
    return value;
}

// Sorts chunks of one depth, the index deciding between equal ones (ascending or descending as
// the chunks come); then each run of equal chunks whose keys go on is sorted by their next chunks.
// Runs wait in a list, not on the call stack: keys of long equal texts go many chunks deep.
void SortChunks(TKeyChunk *begin, TKeyChunk *end, const char *keys, bool ascending)
{
    std::vector<std::pair<TKeyChunk *, TKeyChunk *>> runs{{begin, end}};
    while (!runs.empty()) {
        const auto [from, to] = runs.back();
        runs.pop_back();
        // Chunks come in the order of their indexes; when all are equal (a beginning that every
        // key shares) they are in order already.
        const quint64 first = from->Value;
        if (std::any_of(from + 1, to, [first](const TKeyChunk &chunk) { return chunk.Value != first; }))
            std::sort(from, to, [ascending](const TKeyChunk &a, const TKeyChunk &b) {
                if (a.Value != b.Value)
                    return a.Value < b.Value;
                return ascending ? a.Index < b.Index : a.Index > b.Index;
            });
        for (TKeyChunk *run = from; run != to;) {
            TKeyChunk *next = run + 1;
            while (next != to && next->Value == run->Value)
                ++next;
            // A key that ended within the chunk has a zero last byte: equal to the others of the run.
            if (next - run > 1 && (run->Value & 0xFF) != 0) {
                for (TKeyChunk *chunk = run; chunk != next; ++chunk) {
                    chunk->Value = ChunkAt(keys + chunk->Offset);
                    chunk->Offset += 8;
                }
                runs.emplace_back(run, next);
            }
            run = next;
        }
    }
}

// The order of texts by the collator: positions into texts, equal texts in arrival order (stable)
// or the latest first. Each text's key is made once; the keys lie in one block and are compared
// eight bytes at a time.
std::vector<qint32> SortedByKeys(TStreamableObject *const *texts, qint32 count, bool stable)
{
    std::vector<qint32> order(static_cast<size_t>(count));
    std::string keys;
    keys.reserve(size_t(count) * 24);
    std::vector<TKeyChunk> chunks(static_cast<size_t>(count));
    bool byBytes = true;
    for (qint32 i = 0; i < count && byBytes; ++i) {
        chunks[size_t(i)].Offset = quint32(keys.size());
        chunks[size_t(i)].Index = i;
        byBytes = AppendSortKey(DisplayTextOf(texts[i]), keys) && keys.size() < 0xFFFFFF00u;
    }
    if (byBytes) {
        // Room behind the last key for a whole chunk.
        keys.append(8, '\0');
        for (TKeyChunk &chunk : chunks) {
            chunk.Value = ChunkAt(keys.data() + chunk.Offset);
            chunk.Offset += 8;
        }
        if (!stable)
            std::reverse(chunks.begin(), chunks.end());
        SortChunks(chunks.data(), chunks.data() + count, keys.data(), stable);
        for (qint32 i = 0; i < count; ++i)
            order[size_t(i)] = chunks[size_t(i)].Index;
        return order;
    }
    // The collator gives no keys as bytes: its own keys, compared whole.
    const QCollator &collator = TextCollator();
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i)
        sortKeys.push_back(collator.sortKey(DisplayTextOf(texts[i])));
    std::iota(order.begin(), order.end(), 0);
    if (!stable)
        std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(), [&sortKeys](qint32 a, qint32 b) {
        return sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) < 0;
    });
    return order;
}

} // namespace

qint32 TCatCollection::Compare(const void *key1, const void *key2) const
{
    if (CompareObject())
        return TCompareObjectSortedCollection::Compare(key1, key2);
    return CompareTextLocale(DisplayTextOf(key1), DisplayTextOf(key2));
}

bool TCatCollection::OrderText(const void *key, QString &text) const
{
    if (CompareObject())
        return false;
    text = DisplayTextOf(key);
    return true;
}

qint32 TCatCollection::Insert(TStreamableObject *item)
{
    if (!item || !IsSorted() || !GetDuplicates() || CompareObject())
        return TCompareObjectSortedCollection::Insert(item);
    if (!IsUnsettled())
        FSettledCount = Count();
    const qint32 index = AppendNotified(item);
    MarkUnsettled();
    MarkChanged();
    FireChange();
    return index;
}

void TCatCollection::SettleOrder()
{
    TStreamableObject **items = RawItems();
    const qint32 count = Count();
    const qint32 settled = qBound(0, FSettledCount, count);
    const bool stable = FStableArrivals;
    FSettledCount = count;
    FStableArrivals = false;
    const qint32 pending = count - settled;
    if (pending <= 0)
        return;
    const QCollator &collator = TextCollator();
    // Arrivals are mostly in order already (a file read back): one pass, each text read once.
    // Equal texts are in order when they keep their arrival order (stable) or come latest first.
    auto inOrder = [stable](int c) { return stable ? c <= 0 : c < 0; };
    bool ordered = true;
    {
        QString previous, text;
        if (settled > 0)
            previous = DisplayTextOf(items[settled - 1]);
        for (qint32 i = settled; i < count && ordered; ++i) {
            text = DisplayTextOf(items[i]);
            if (i > 0)
                ordered = inOrder(collator.compare(previous, text));
            previous.swap(text);
        }
    }
    if (ordered)
        return;
    std::vector<qint32> order = SortedByKeys(items + settled, pending, stable);
    std::vector<TStreamableObject *> waiting(static_cast<size_t>(pending));
    for (qint32 i = 0; i < pending; ++i)
        waiting[size_t(i)] = items[settled + order[size_t(i)]];
    if (settled == 0) {
        // Nothing to merge with: no item is read again.
        std::copy(waiting.begin(), waiting.end(), items);
        return;
    }
    // Each waiting item's place among the settled ones: behind equal ones (stable) or before them.
    std::vector<qint32> places(static_cast<size_t>(pending));
    qint32 from = 0;
    for (qint32 i = 0; i < pending; ++i) {
        const QString text = DisplayTextOf(waiting[size_t(i)]);
        qint32 lo = from;
        qint32 hi = settled;
        while (lo < hi) {
            const qint32 mid = lo + (hi - lo) / 2;
            const int c = collator.compare(DisplayTextOf(items[mid]), text);
            if (c < 0 || (stable && c == 0))
                lo = mid + 1;
            else
                hi = mid;
        }
        places[size_t(i)] = from = lo;
    }
    // Merged from the back, in place: the settled items move up behind the waiting ones.
    qint32 end = settled;
    qint32 write = count;
    for (qint32 i = pending - 1; i >= 0; --i) {
        const qint32 place = places[size_t(i)];
        write -= end - place;
        std::move_backward(items + place, items + end, items + write + (end - place));
        end = place;
        items[--write] = waiting[size_t(i)];
    }
}

// ------------------------------------------------------------------ stream

void TCatCollection::SetKeepStreamOpen(bool value)
{
    FKeepStreamOpen = value;
    if (!value)
        FStream.reset();
}

TObjectStream *TCatCollection::GetStream()
{
    if (!FStream && !FFileName.trimmed().isEmpty()) {
        try {
            FStream = OpenCatalogueStream(FFileName, FFormatInfo);
        } catch (const std::exception &e) {
            qCWarning(lcCatalogue) << "catalogue file" << FFileName << "cannot be opened:" << ExceptionText(e);
            FStream.reset();
        }
    }
    return FStream.get();
}

void TCatCollection::CloseStream()
{
    if (!FKeepStreamOpen)
        FStream.reset();
}

// ------------------------------------------------------------------ reading

void TCatCollection::ResetToEmpty(qint32 capacity)
{
    DropIndex();
    FreeAll();
    FStableArrivals = false;
    FSkipped.clear();
    SetCapacity(capacity);
}

void TCatCollection::ReadRecords(TObjectStream &stream, TRecordForm form)
{
    const bool shortCounts = form == rfShort || form == rfIndex16;
    qint64 count = 0;
    qint64 capacity = 0;
    if (shortCounts) {
        const quint16 c = stream.ReadWord();
        const quint16 cap = stream.ReadWord();
        stream.ReadWord();
        if (form == rfIndex16) {
            count = c;
            capacity = cap;
        } else {
            // Signed 16-bit values; 0x8000 stands for "undefined".
            count = c == 0x8000 ? 0 : qint16(c);
            capacity = cap == 0x8000 ? 0 : qint16(cap);
        }
    } else {
        count = stream.ReadInteger();
        capacity = stream.ReadInteger();
        stream.ReadInteger();
    }
    // Every record holds at least its end position and a code.
    const qint64 minRecord = shortCounts ? 6 : 8;
    const qint64 left = stream.BytesLeft();
    const qint64 most = left >= 0 ? qMin<qint64>(KMaxCount, left / minRecord) : qint64(KMaxCount);
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(TextInvalidCount, {count, GetClassNameText(), most}));
    // Where the length of the data is unknown, no stored number is trusted with memory.
    SetCapacity(qint32(left >= 0 ? qBound<qint64>(count, capacity, most) : qMin(count, KUnknownLengthRoom)));

    const bool skipFailed = form == rfCurrent || form == rfShort;
    // A decompressing stream keeps each record's bytes until the next one, so that a record that
    // fails can be read again as raw bytes (the records of a catalogue inside an item are kept
    // as part of the outer record).
    struct TRewind {
        TObjectStream &Stream;
        bool On;
        TRewind(TObjectStream &stream, bool on) : Stream(stream), On(on)
        {
            if (On)
                Stream.BeginRewindScope();
        }
        ~TRewind()
        {
            if (On)
                Stream.EndRewindScope();
        }
    } rewind(stream, skipFailed);
    for (qint64 i = 0; i < count; ++i) {
        if (skipFailed)
            stream.SetRewindMark();
        const qint64 start = stream.GetPosition();
        const qint64 end = stream.ReadInteger();
        const qint64 size = stream.GetSize();
        const bool endValid = end > start + 4 && (size < 0 || end <= size);
        // The result form's end positions are not used; every other reader needs them.
        if (!endValid && form != rfResult && form != rfShort)
            throw EObjectStream(osBadPosition, {end, size});
        std::unique_ptr<TStreamableObject> object;
        try {
            switch (form) {
            case rfCurrent: object.reset(stream.ReadObject()); break;
            case rfShort: object.reset(stream.ReadObject16()); break;
            case rfResult: object.reset(stream.ReadObjectAsResult()); break;
            case rfIndex: {
                auto entry = std::make_unique<TIndCatItem>();
                entry->Load(stream);
                object = std::move(entry);
                break;
            }
            case rfIndex16: {
                auto entry = std::make_unique<TIndCatItem>();
                entry->Load16(stream);
                object = std::move(entry);
                break;
            }
            }
            if (!CastLikeLast<TCatItem>(object.get()))
                throw EObjectStream(osInvalidReadClass, {object ? object->GetClassNameText() : QStringLiteral("nil")});
            // An object that read past its record took bytes of the next one.
            if (form == rfCurrent && stream.GetPosition() > end)
                throw EObjectStream(osBadPosition, {stream.GetPosition(), end});
            if (Insert(object.get()) < 0)
                throw EObjectStream(QStringLiteral("Duplicate item"));
            object.release();
        } catch (const std::exception &e) {
            object.reset();
            if (!skipFailed)
                throw;
            if (form == rfShort && !endValid)
                throw EObjectStream(osBadPosition, {end, size});
            // The record's bytes stay as they are, in their place among the items.
            TSkippedRecord record;
            record.TextWidth = stream.TextWidth();
            record.Short = form == rfShort;
            record.Before = Count();
            stream.SetPosition(start + 4);
            record.Bytes = stream.ReadBytes(end - start - 4);
            FSkipped.append(record);
            ++SkippedTally();
            qCWarning(lcCatalogue) << "catalogue record" << i << "at" << start << "of" << FFileName
                                   << "skipped:" << ExceptionText(e);
            MoveTo(stream, end);
            continue;
        }
        if (form != rfShort && form != rfResult)
            MoveTo(stream, end);
    }
    if (!FSkipped.isEmpty())
        qCWarning(lcCatalogue).noquote() << QStringLiteral("%1 of %2 records of the catalogue file %3 could not be read")
                                                .arg(FSkipped.size())
                                                .arg(count)
                                                .arg(FFileName);
}

void TCatCollection::LoadFromStream(TObjectStream &stream)
{
    ResetToEmpty(0);
    const TCatTextSharing sharing;
    FStableArrivals = true;
    ReadRecords(stream, rfCurrent);
    Settle();
    FStableArrivals = false;
    FireChange();
}

void TCatCollection::LoadFromStream16(TObjectStream &stream)
{
    ResetToEmpty(0);
    // Stream readers of the 16-bit form do not skip: a failing record fails the read.
    TRecordForm form = rfShort;
    const qint64 start = stream.GetPosition();
    FStableArrivals = true;
    ReadRecords(stream, form);
    Settle();
    FStableArrivals = false;
    if (!FSkipped.isEmpty()) {
        FreeAll();
        FSkipped.clear();
        throw EObjectStream(osBadPosition, {start, stream.GetSize()});
    }
}

void TCatCollection::LoadFromStreamAsResult(TObjectStream &stream)
{
    ResetToEmpty(0);
    FStableArrivals = true;
    ReadRecords(stream, rfResult);
    Settle();
    FStableArrivals = false;
}

bool TCatCollection::LoadFile(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                              TFileVerInfo *info, TRecordForm form)
{
    SetSorted(sorted);
    if (compare)
        SetCompareObject(compare);
    FStream.reset();
    FLoadError.clear();
    ResetToEmpty(KEmptyCapacity);
    if (fileName.trimmed().isEmpty())
        return true;
    FFileName = fileName;
    FFormatInfo = info;
    try {
        const TWaitCursor wait;
        std::unique_ptr<TObjectStream> stream = OpenCatalogueStream(fileName, info);
        if (!stream)
            throw EStreamError(fileName);
        const TCatTextSharing sharing;
        FStableArrivals = true;
        ReadRecords(*stream, form);
        Settle();
        FStableArrivals = false;
        // Closing checks the end of compressed data: a cut file does not load as complete. A
        // decompressing stream cannot serve reads at earlier positions, so it is never kept open.
        if (FKeepStreamOpen && !stream->Decompressing())
            FStream = std::move(stream);
        else
            stream->Close();
    } catch (const std::exception &e) {
        ResetToEmpty(KEmptyCapacity);
        FStream.reset();
        FLoadError = ExceptionText(e);
        if (FLoadError.isEmpty())
            FLoadError = QStringLiteral("?");
        if (showErrors)
            ErrorBoxFmt(TextLoadingFailed, {fileName, FLoadError});
        return false;
    }
    return true;
}

bool TCatCollection::LoadFromFile(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                                  TFileVerInfo *info)
{
    return LoadFile(fileName, compare, sorted, showErrors, info, rfCurrent);
}

bool TCatCollection::LoadFromFile16(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                                    TFileVerInfo *info)
{
    return LoadFile(fileName, compare, sorted, showErrors, info, rfShort);
}

bool TCatCollection::LoadIndexFromFile(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                                       TFileVerInfo *info)
{
    return LoadFile(fileName, compare, sorted, showErrors, info, rfIndex);
}

bool TCatCollection::LoadIndexFromFile16(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                                         TFileVerInfo *info)
{
    return LoadFile(fileName, compare, sorted, showErrors, info, rfIndex16);
}

// ------------------------------------------------------------------ writing

void TCatCollection::CheckSkippedStorable(bool shortForm, bool textWidth) const
{
    qint32 refused = 0;
    for (const TSkippedRecord &record : std::as_const(FSkipped))
        if (record.Short != shortForm || record.TextWidth != textWidth)
            ++refused;
    if (refused > 0)
        throw EObjectStream(LoadNumberedTextFmt(TextSkippedNotStorable, {refused}));
}

bool TCatCollection::SkippedTextWidth(bool &textWidth) const
{
    if (FSkipped.isEmpty())
        return false;
    textWidth = FSkipped.first().TextWidth;
    return true;
}

void TCatCollection::StoreRecords(TObjectStream &stream, TRecordForm form)
{
    const bool asResult = form == rfResult;
    const bool shortForm = form == rfShort;
    // Records kept from a failed read go back in their place; the result form has no room for them.
    if (!asResult)
        CheckSkippedStorable(shortForm, stream.TextWidth());
    const qint32 kept = asResult ? 0 : qint32(FSkipped.size());
    const qint32 total = Count() + kept;
    if (shortForm) {
        if (total > 0x7FFF)
            throw EObjectStream(LoadNumberedTextFmt(TextInvalidCount, {total, GetClassNameText(), 0x7FFF}));
        stream.WriteWord(quint16(total));
        stream.WriteWord(quint16(qMin(qMax(Capacity(), total), 0x7FFF)));
        stream.WriteWord(10);
    } else {
        stream.WriteInteger(total);
        stream.WriteInteger(qMax(Capacity(), total));
        stream.WriteInteger(10);
    }
    ClearChangedFlag();

    // Each record is made in memory first, so its end position is known before it is written. End
    // positions are positions in the file: a collection stored inside a record (the catalogues of
    // an item) counts from the place where that record will be written.
    const qint64 origin = stream.FileOrigin();
    TObjectStream buffer;
    buffer.SetTextWidth(stream.TextWidth());
    buffer.SetResultForm(stream.ResultForm());
    buffer.SetReadIndex(stream.ReadIndex());
    buffer.VersionRecord() = stream.VersionRecord();
    auto writeRecord = [&stream, origin](const QByteArray &data) {
        const qint64 end = origin + stream.GetPosition() + 4 + data.size();
        if (end > std::numeric_limits<qint32>::max())
            throw EObjectStream(osWriteFailed, {stream.GetPosition(), data.size(), 0});
        stream.WriteInteger(qint32(end));
        stream.Write(data.constData(), data.size());
    };
    qint32 next = 0; // the next kept record
    auto writeKeptBefore = [&](qint32 item) {
        for (; next < kept && FSkipped[next].Before <= item; ++next)
            writeRecord(FSkipped[next].Bytes);
    };
    for (qint32 i = 0; i < Count(); ++i) {
        writeKeptBefore(i);
        buffer.ClearMemory();
        buffer.SetFileOrigin(origin + stream.GetPosition() + 4);
        if (asResult)
            buffer.WriteObjectAsResult(At(i));
        else if (shortForm)
            buffer.WriteObject16(At(i));
        else
            buffer.WriteObject(At(i));
        writeRecord(buffer.MemoryData());
    }
    writeKeptBefore(std::numeric_limits<qint32>::max());
}

void TCatCollection::Store(TObjectStream &stream) { StoreRecords(stream, rfCurrent); }

void TCatCollection::Store16(TObjectStream &stream) { StoreRecords(stream, rfShort); }

void TCatCollection::StoreAsResult(TObjectStream &stream) { StoreRecords(stream, rfResult); }

void TCatCollection::WriteEmpty16(TObjectStream &stream)
{
    stream.WriteWord(0);
    stream.WriteWord(0);
    stream.WriteWord(0);
}

qint64 &TCatCollection::SkippedTally()
{
    static qint64 tally = 0;
    return tally;
}
