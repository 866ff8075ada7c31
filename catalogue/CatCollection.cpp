/*
 * Reads and writes a catalogue's items as a counted run of records, and finds them through hash
 * indexes. The four file loaders differ only in the record form they pass to LoadFile, which
 * empties the collection, opens the file and hands it to ReadRecords; the stream loaders empty it
 * themselves and call ReadRecords directly. A record that cannot be read in the current or short
 * form is kept as raw bytes in FSkipped, and StoreRecords can put it back at its place. The find
 * indexes are built on demand and dropped on each notified change.
 */
#include "catalogue/CatCollection.h"

#include "catalogue/CatItem.h"
#include "catalogue/CatTextCompare.h"
#include "catalogue/IndCatItem.h"
#include "lib/FileVerInfo.h"
#include "lib/LibHooks.h"
#include "lib/NumberedTexts.h"
#include "lib/ObjectStream.h"
#include "lib/StreamErrors.h"
#include "lib/UndefinedValues.h"
#include "platform/WaitCursor.h"

#include <QHash>
#include <QLoggingCategory>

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

QString MessageOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromLocal8Bit(e.what());
}

// Moves to a position at or behind the current one (decompressing streams only go forward).
void MoveTo(TObjectStream &stream, qint64 position)
{
    if (stream.GetPosition() != position)
        stream.SetPosition(position);
}

} // namespace

// Maps each key to a list, because several items can share a symbol, hash or ident. The item
// pointers are borrowed from the collection, so the index must not outlive a removal.
struct TCatCollection::TFindIndex {
    // The CatSymbolStamp() value at building time; Index() rebuilds once the two differ.
    quint64 Stamp = 0;
    QHash<QByteArray, QList<TCatItem *>> BySymbol, ByDisplaySymbol;
    QHash<quint32, QList<TCatItem *>> ByHash;
    QHash<qint32, QList<TCatItem *>> ByIdent;
};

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
    // The items are freed here, not left to the base destructor, while the members of this class
    // still exist and virtual calls still reach its overrides.
    FreeAll();
}

// ------------------------------------------------------------------ find indexes

void TCatCollection::Notify(TStreamableObject *item, TObjectCollectionOperation operation)
{
    // The lists hold plain pointers that a removal would leave dangling. Lists handed out by the
    // Candidates methods die with the index.
    FIndex.reset();
    TCompareObjectSortedCollection::Notify(item, operation);
}

TCatCollection::TFindIndex &TCatCollection::Index()
{
    // The index is good only while no change was notified and the symbol stamp stands still; the
    // stamp catches what Notify does not see.
    if (FIndex && FIndex->Stamp == CatSymbolStamp())
        return *FIndex;
    FIndex = std::make_unique<TFindIndex>();
    FIndex->Stamp = CatSymbolStamp();
    FIndex->BySymbol.reserve(Count());
    FIndex->ByDisplaySymbol.reserve(Count());
    for (qint32 i = 0; i < Count(); ++i) {
        auto *item = dynamic_cast<TCatItem *>(At(i));
        if (!item)
            continue;
        const QString symbol = item->GetSymbol().trimmed();
        const QString display = item->GetDisplaySymbol().trimmed();
        const QByteArray symbolKey = CatTextKey(symbol);
        FIndex->BySymbol[symbolKey].append(item);
        FIndex->ByDisplaySymbol[display == symbol ? symbolKey : CatTextKey(display)].append(item);
        FIndex->ByHash[item->GetSymbolHash()].append(item);
        FIndex->ByIdent[item->GetIdent()].append(item);
    }
    return *FIndex;
}

namespace {
template <class H, class K> const QList<TCatItem *> *Lookup(const H &hash, const K &key)
{
    const auto it = hash.constFind(key);
    // Null stands for no candidates. The pointer reaches into the index and is valid only until
    // the next change or rebuild.
    return it == hash.constEnd() ? nullptr : &it.value();
}
} // namespace

const QList<TCatItem *> *TCatCollection::CandidatesBySymbol(const QString &text)
{
    return Lookup(Index().BySymbol, CatTextKey(text));
}

const QList<TCatItem *> *TCatCollection::CandidatesByDisplaySymbol(const QString &text)
{
    return Lookup(Index().ByDisplaySymbol, CatTextKey(text));
}

const QList<TCatItem *> *TCatCollection::CandidatesByHash(quint32 hash) { return Lookup(Index().ByHash, hash); }

const QList<TCatItem *> *TCatCollection::CandidatesByIdent(qint32 ident) { return Lookup(Index().ByIdent, ident); }

qint32 TCatCollection::Compare(const void *key1, const void *key2) const
{
    if (CompareObject())
        return TCompareObjectSortedCollection::Compare(key1, key2);
    // The void pointers must come from TStreamableObject pointers and the items must be TLinesItem
    // or derived from it; static_cast checks neither.
    const auto *a = static_cast<const TLinesItem *>(static_cast<const TStreamableObject *>(key1));
    const auto *b = static_cast<const TLinesItem *>(static_cast<const TStreamableObject *>(key2));
    return CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol());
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
    // Opened on demand under the name and signatures of the last load. A failed open is logged and
    // gives null, and as FStream stays empty the next call tries again. The collection keeps
    // ownership of the stream.
    if (!FStream && !FFileName.trimmed().isEmpty()) {
        try {
            FStream = OpenCatalogueStream(FFileName, FFormatInfo);
        } catch (const std::exception &e) {
            qCWarning(lcCatalogue) << "catalogue file" << FFileName << "cannot be opened:" << MessageOf(e);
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
    FreeAll();
    // The kept records belong to the data read before; left behind, StoreRecords would write them
    // among the items of the next catalogue.
    FSkipped.clear();
    SetCapacity(capacity);
}

// Callers empty the collection first. When it throws, the items inserted so far stay, which is why
// LoadFile resets again in its handler. The header is three 16-bit words or three integers, then
// each record starts with the absolute position of its end.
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
            // Here the words are unsigned: 0xFFFF means 65535 records, while in the short form it
            // becomes -1 and is refused below.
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
    // Bounds the count by what the data can hold: with 800 bytes left and at least 8 bytes per
    // record, a count of 101 is refused. A negative length means unknown, and then only KMaxCount
    // limits it. A known length also forces the stored capacity between the count and this bound.
    const qint64 left = stream.BytesLeft();
    const qint64 most = left >= 0 ? qMin<qint64>(KMaxCount, left / minRecord) : qint64(KMaxCount);
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(TextInvalidCount, {count, GetClassNameText(), most}));
    // Where the length of the data is unknown, no stored number is trusted with memory.
    SetCapacity(qint32(left >= 0 ? qBound<qint64>(count, capacity, most) : qMin(count, KUnknownLengthRoom)));

    // Only these two forms go on after a bad record; a failure in an index or result form ends the
    // whole read.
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
        // The end must lie behind its own four bytes: with start 100, an end of 104 is refused and
        // 105 accepted.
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
            if (!dynamic_cast<TCatItem *>(object.get()))
                throw EObjectStream(osInvalidReadClass, {object ? object->GetClassNameText() : QStringLiteral("nil")});
            // An object that read past its record took bytes of the next one.
            if (form == rfCurrent && stream.GetPosition() > end)
                throw EObjectStream(osBadPosition, {stream.GetPosition(), end});
            // A refused duplicate is handled like an unreadable record: in the skipping forms its
            // bytes are kept, in the others the load fails.
            if (Insert(object.get()) < 0)
                throw EObjectStream(QStringLiteral("Duplicate item"));
            object.release();
        } catch (const std::exception &e) {
            object.reset();
            if (!skipFailed)
                throw;
            // The short form tries the object even with a bad end position, but without a valid
            // end the raw bytes cannot be cut out, so the failure becomes final.
            if (form == rfShort && !endValid)
                throw EObjectStream(osBadPosition, {end, size});
            // The record's bytes stay as they are, in their place among the items.
            TSkippedRecord record;
            record.TextWidth = stream.TextWidth();
            record.Short = form == rfShort;
            // The number of items accepted so far; StoreRecords writes the record in front of the
            // item with that index.
            record.Before = Count();
            // Back to just behind the end position: a record with start 100 and end 120 keeps the
            // 16 bytes from 104 to 119.
            stream.SetPosition(start + 4);
            record.Bytes = stream.ReadBytes(end - start - 4);
            FSkipped.append(record);
            qCWarning(lcCatalogue) << "catalogue record" << i << "at" << start << "of" << FFileName
                                   << "skipped:" << MessageOf(e);
            MoveTo(stream, end);
            continue;
        }
        // Goes to the stored end whatever the reader left unread. Short and result records follow
        // directly where the object stopped.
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
    ReadRecords(stream, rfCurrent);
    FireChange();
}

void TCatCollection::LoadFromStream16(TObjectStream &stream)
{
    ResetToEmpty(0);
    // Stream readers of the 16-bit form do not skip: a failing record fails the read.
    TRecordForm form = rfShort;
    const qint64 start = stream.GetPosition();
    ReadRecords(stream, form);
    // ReadRecords does skip in this form, so the read runs to the end first; a single kept record
    // then empties everything and fails the read.
    if (!FSkipped.isEmpty()) {
        FreeAll();
        FSkipped.clear();
        throw EObjectStream(osBadPosition, {start, stream.GetSize()});
    }
}

void TCatCollection::LoadFromStreamAsResult(TObjectStream &stream)
{
    ResetToEmpty(0);
    ReadRecords(stream, rfResult);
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
    // Only the pointer is kept, for GetStream to open the file again later, so the object has to
    // live as long as the collection may do that.
    FFormatInfo = info;
    try {
        const TWaitCursor wait;
        std::unique_ptr<TObjectStream> stream = OpenCatalogueStream(fileName, info);
        if (!stream)
            throw EStreamError(fileName);
        ReadRecords(*stream, form);
        // Closing checks the end of compressed data: a cut file does not load as complete. A
        // decompressing stream cannot serve reads at earlier positions, so it is never kept open.
        if (FKeepStreamOpen && !stream->Decompressing())
            FStream = std::move(stream);
        else
            stream->Close();
    } catch (const std::exception &e) {
        ResetToEmpty(KEmptyCapacity);
        FStream.reset();
        FLoadError = MessageOf(e);
        // Keeps a failed load from ending with an empty FLoadError, which is also its state after
        // success.
        if (FLoadError.isEmpty())
            FLoadError = QStringLiteral("?");
        if (showErrors)
            HookErrorBoxFmt(TextLoadingFailed, {fileName, FLoadError});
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
    // Raw bytes cannot be converted: each kept record fits only the form and text width it was
    // read with. StoreRecords calls this before it writes the header, so a refusal leaves the
    // stream as it was.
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
    // The first record speaks for all, as they come from one stream. With nothing kept the
    // argument is left as it was.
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
        // The count is read back as a signed word, so a larger total would not come back. The
        // capacity is only cut: 40000 is written as 32767.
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

    // Each record is made in memory first, so its end position is known before it is written.
    TObjectStream buffer;
    // Takes over the settings of the target, so that the objects write themselves as they would
    // directly into it.
    buffer.SetTextWidth(stream.TextWidth());
    buffer.SetResultForm(stream.ResultForm());
    buffer.SetReadIndex(stream.ReadIndex());
    buffer.VersionRecord() = stream.VersionRecord();
    auto writeRecord = [&stream](const QByteArray &data) {
        // Absolute position behind the record: at position 12 with 20 bytes of data it is 36, and
        // ReadRecords gets 36 - 12 - 4 = 20 bytes back.
        const qint64 end = stream.GetPosition() + 4 + data.size();
        if (end > std::numeric_limits<qint32>::max())
            throw EObjectStream(osWriteFailed, {stream.GetPosition(), data.size(), 0});
        stream.WriteInteger(qint32(end));
        stream.Write(data.constData(), data.size());
    };
    qint32 next = 0; // the next kept record
    auto writeKeptBefore = [&](qint32 item) {
        // Before never falls along the list, so one pass is enough. With three items and a kept
        // record whose Before is 2, that record is written after the second item and ahead of the
        // third.
        for (; next < kept && FSkipped[next].Before <= item; ++next)
            writeRecord(FSkipped[next].Bytes);
    };
    for (qint32 i = 0; i < Count(); ++i) {
        writeKeptBefore(i);
        buffer.ClearMemory();
        if (asResult)
            buffer.WriteObjectAsResult(At(i));
        else if (shortForm)
            buffer.WriteObject16(At(i));
        else
            buffer.WriteObject(At(i));
        writeRecord(buffer.MemoryData());
    }
    // Writes the kept records from behind the last item, also those whose Before exceeds Count()
    // after items were removed.
    writeKeptBefore(std::numeric_limits<qint32>::max());
}

void TCatCollection::Store(TObjectStream &stream) { StoreRecords(stream, rfCurrent); }

void TCatCollection::Store16(TObjectStream &stream) { StoreRecords(stream, rfShort); }

void TCatCollection::StoreAsResult(TObjectStream &stream) { StoreRecords(stream, rfResult); }

void TCatCollection::WriteEmpty16(TObjectStream &stream)
{
    // Count, capacity and the third word as zero, which ReadRecords takes as an empty collection
    // in the short form.
    stream.WriteWord(0);
    stream.WriteWord(0);
    stream.WriteWord(0);
}
