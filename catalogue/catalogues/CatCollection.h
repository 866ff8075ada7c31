#pragma once
// The sorted, owning collection of a catalogue's items and the catalogue file: after the object
// stream's header the int32 Count, Capacity and 10, then per item its end position and the object
// (registration code and fields). The older 16-bit form has 16-bit counts and short codes.
//
// Each record is written into memory first, so end positions are right in compressing streams too;
// a catalogue stored inside a record writes end positions counted from the place that record will
// have in the file, so nested catalogues read back from files. Readers refuse an end position that
// is not behind the record's start or lies beyond the data (EObjectStream -24) and a count that the
// bytes left cannot hold (EObjectStream, text 199660); where the length is unknown (compressed) the
// collection grows as records arrive. A skipped record is counted (logging category
// "zrg.catalogue") and its bytes are kept also from compressed files (the decompressing stream keeps
// each record's bytes until the next one, SetRewindMark in a rewind scope). A decompressing stream
// is closed and checked after the load even when the collection keeps its stream open (it cannot
// serve reads at earlier positions).
#include "lib/collections/SortedCollection.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

class TCatItem;
class TFileVerInfo;
class TObjectStream;

// What catalogue files need of the application layer: the stream that keeps the language of a
// file's header (the plain object stream when not set) and the 8-bit text decoder of a language
// (code page 1250 when not set or none is known). Each 8-bit file is decoded by its own stream;
// no process-wide switch is made.
struct TCatalogueFileHooks {
    std::function<std::unique_ptr<TObjectStream>(const QString &fileName, TFileVerInfo *info)> OpenStream;
    std::function<QString (*(qint32 languageId))(const char *, qsizetype)> DecoderOfLanguage;
};
TCatalogueFileHooks &CatalogueFileHooks();

class TCatCollection : public TCompareObjectSortedCollection {
    ZRG_STREAMABLE()
public:
    explicit TCatCollection(qint32 capacity = 0);
    // Frees the open stream first, then the items.
    ~TCatCollection() override;

    // By the compare object when one is set; else the display symbols in the user's locale, case
    // counting.
    qint32 Compare(const void *key1, const void *key2) const override;
    // Clears the collection's changed mark.
    void ResetChanged() { ClearChangedFlag(); }

    // ---- the file
    QString GetFileName() const { return FFileName; }
    void SetFileName(const QString &value) { FFileName = value; }
    TFileVerInfo *GetFormatInfo() const { return FFormatInfo; }
    void SetFormatInfo(TFileVerInfo *info) { FFormatInfo = info; }
    bool GetKeepStreamOpen() const { return FKeepStreamOpen; }
    void SetKeepStreamOpen(bool value);
    // The open stream; opens FileName for reading with FormatInfo when none is open (none when that
    // fails or there is no file name).
    TObjectStream *GetStream();
    // Frees the open stream unless it is kept open.
    void CloseStream();

    // ---- reading files (each answers true when the file was read; on failure the collection is
    // empty with capacity 20 and, when asked, error 3217 names the file and the cause)
    bool LoadFromFile(const QString &fileName, TCompare *compare, bool sorted, bool showErrors, TFileVerInfo *info);
    bool LoadFromFile16(const QString &fileName, TCompare *compare, bool sorted, bool showErrors, TFileVerInfo *info);
    // Index entries only.
    bool LoadIndexFromFile(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                           TFileVerInfo *info);
    bool LoadIndexFromFile16(const QString &fileName, TCompare *compare, bool sorted, bool showErrors,
                             TFileVerInfo *info);
    // The failure of the last file read (empty when it succeeded).
    QString GetLoadError() const { return FLoadError; }

    // ---- reading streams
    // The collection record into this collection after freeing its items. A record whose object
    // fails is skipped by its end position, counted and kept as raw bytes.
    void LoadFromStream(TObjectStream &stream);
    // The 16-bit record; a failing object fails the whole read.
    void LoadFromStream16(TObjectStream &stream);
    // Objects in the result form; a failing object fails the whole read.
    void LoadFromStreamAsResult(TObjectStream &stream);
    void Load(TObjectStream &stream) override { LoadFromStream(stream); }
    void Load16(TObjectStream &stream) override { LoadFromStream16(stream); }
    void LoadAsResult(TObjectStream &stream) override { LoadFromStreamAsResult(stream); }

    // ---- writing
    // The collection record; every end position is worked out before its record is written, so
    // compressing streams get them right too. Records kept from a failed read are written back as
    // they were read, in their place among the items; a stream of another form or text width than
    // theirs cannot take them, and the store raises EObjectStream (text 199641) before it writes.
    void Store(TObjectStream &stream) override;
    // The record of the 16-bit form: 16-bit counts, then per item its end position and the object
    // by its short code.
    void Store16(TObjectStream &stream) override;
    // Objects in the result form; records kept from a failed read are not written.
    void StoreAsResult(TObjectStream &stream) override;
    // An empty 16-bit record: three 16-bit zeros.
    static void WriteEmpty16(TObjectStream &stream);

    // Sorted without a compare object and with duplicates, items inserted one by one take their
    // place when the order is next read (O(log n) each, all of them sorted together): the answer
    // is where the item stands until then. Otherwise the sorted insert of the base.
    qint32 Insert(TStreamableObject *item) override;

    // ---- find index: per key (symbol and display symbol, each equal ignoring case, symbol hash,
    // identifier) the items that have it. Built on first use, then kept up to date as items come,
    // go or change their symbols. FindFirst answers the first item in collection order among those
    // of the key that pass the test, none when none does: a miss costs what a hit does.
    enum TFindKeyKind : quint8 { fkSymbol, fkDisplaySymbol, fkHash, fkIdent };
    static constexpr int KFindKeyKinds = 4;
    TCatItem *FindFirst(TFindKeyKind kind, quint32 key, const std::function<bool(const TCatItem *)> &test);
    void Notify(TStreamableObject *item, TObjectCollectionOperation operation) override;
    // Called by an item of the index whose keys may have changed, and by one that is being freed.
    void ItemKeysChanged(TCatItem *item);
    void ForgetItem(TCatItem *item);

    // ---- records that failed to read
    qint32 SkippedCount() const { return qint32(FSkipped.size()); }
    // Records skipped by every collection of the run so far (a load compares it before and after).
    static qint64 &SkippedTally();
    void ClearSkipped() { FSkipped.clear(); }
    // The text width of the file the kept records came from; false when there are none.
    bool SkippedTextWidth(bool &textWidth) const;
    // Raises EObjectStream (text 199641) when a kept record cannot be written in the form and text
    // width given.
    void CheckSkippedStorable(bool shortForm, bool textWidth) const;

private:
    enum TRecordForm { rfCurrent, rfShort, rfResult, rfIndex, rfIndex16 };
    bool LoadFile(const QString &fileName, TCompare *compare, bool sorted, bool showErrors, TFileVerInfo *info,
                  TRecordForm form);
    void ReadRecords(TObjectStream &stream, TRecordForm form);
    void StoreRecords(TObjectStream &stream, TRecordForm form);
    void ResetToEmpty(qint32 capacity);

    // Items are ordered by their display symbols when no compare object is set.
    bool OrderText(const void *key, QString &text) const override;
    // Puts the items inserted since the order was last read in their places.
    void SettleOrder() override;

    struct TFindIndex;
    TFindIndex &Index();
    void IndexAdd(TCatItem *item);
    void IndexRemove(TCatItem *item);
    void DropIndex();
    std::unique_ptr<TFindIndex> FIndex;
    // Items [0, FSettledCount) are in order; the others wait for SettleOrder.
    qint32 FSettledCount = 0;
    // The waiting items came from a file: equal ones keep the file's order. Items added one by one
    // go before equal ones, the latest first, as the sorted insert puts them.
    bool FStableArrivals = false;

    struct TSkippedRecord {
        QByteArray Bytes; // the object: registration code (short code) and fields
        bool TextWidth = true;
        bool Short = false;  // read from the 16-bit form
        qint32 Before = 0;   // items in front of it
    };

    QString FFileName;
    QString FLoadError;
    TFileVerInfo *FFormatInfo = nullptr;
    std::unique_ptr<TObjectStream> FStream;
    QList<TSkippedRecord> FSkipped;
    bool FKeepStreamOpen = false;
};

// The collection of an indexed catalogue.
class TIndCatCollection : public TCatCollection {
    ZRG_STREAMABLE()
public:
    using TCatCollection::TCatCollection;
};
