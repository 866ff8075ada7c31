#pragma once
// The program clipboard: one data object of the program (an item collection or an object stream,
// with the code of its registered data type) and the registry of data types. Copying puts the
// data object on the system clipboard as one block, so that another running copy of the program
// can paste it:
//
//   offset  size  field
//        0     4  int32 1
//        4    12  three int32 1
//       16     4  int32 kind: 1 item collection, 2 object stream
//       20     4  uint32 data type code
//       24    26  the writer's version record (13 words)
//       50  rest  contents: kind 1 the collection as it stores itself (count, capacity, delta, the
//                 objects with their codes), kind 2 the bytes of the data object's stream
//
// The block is exactly as long as what was written. A change of the system clipboard is an
// announcement: a block of another copy becomes an unread data object of its kind and type, read
// when a paste asks for it. A block is outside data: one shorter than 50 bytes, of another kind or
// with counts beyond its bytes counts as no content (an unknown kind also shows "Unknown clipborad
// data format."). When the system clipboard no longer holds a block of the program (the user
// copied something elsewhere), the program clipboard is empty.
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>

class QObject;

class TCustomClipboardData {
public:
    static constexpr qint32 KHeaderSize = 50;
    virtual ~TCustomClipboardData();
    TCustomClipboardData(const TCustomClipboardData &) = delete;
    TCustomClipboardData &operator=(const TCustomClipboardData &) = delete;

    qint32 Kind() const { return FKind; }
    // The data type code; 0 = none.
    qint32 DataType() const { return FDataType; }
    qint32 FormatCode() const { return FDataType; }
    // Set while an announced block has not been read yet.
    bool NotRead = false;
    // Caption and hint of the data type: EObjectStream "No data type assigned" without one,
    // "Not register clipbord data type %D" for a type not registered.
    QString GetCaption() const;
    QString GetHint() const;

    // Empties the contents.
    virtual void Clear() = 0;
    // The whole clipboard block.
    QByteArray Block();
    // Replaces the contents with those of a block (the data type stays); a block that is too short,
    // of another kind or damaged raises EStreamError and leaves the contents empty.
    void ReadBlock(const QByteArray &block);
    // From the kind on: kind, data type, version record, contents.
    virtual void Store(TObjectStream &stream);
    virtual void Load(TObjectStream &stream);

protected:
    TCustomClipboardData(qint32 kind, qint32 dataType) : FKind(kind), FDataType(dataType) {}
    virtual void StoreContents(TObjectStream &stream) = 0;
    virtual void LoadContents(TObjectStream &stream) = 0;

private:
    qint32 FKind;
    qint32 FDataType;
};

// Kind 1: an object collection (owned, with its items).
class TCollectionClipboardData : public TCustomClipboardData {
public:
    static constexpr qint32 KKind = 1;
    explicit TCollectionClipboardData(qint32 dataType);
    ~TCollectionClipboardData() override;
    TObjectCollection &Items() { return *FItems; }
    const TObjectCollection &Items() const { return *FItems; }
    // The collection owns the object from then on.
    void Add(TStreamableObject *object) { FItems->Insert(object); }
    qint32 IndexOf(const TStreamableObject *object) const { return FItems->IndexOf(object); }
    void Clear() override;

protected:
    void StoreContents(TObjectStream &stream) override;
    void LoadContents(TObjectStream &stream) override;

private:
    std::unique_ptr<TObjectCollection> FItems;
};

// Kind 2: a memory object stream carrying the running program's version record. The copying code
// writes its objects into Stream(); the pasting code reads them from position 0 (a block read
// leaves the stream there, in the writer's version).
class TStreamClipboardData : public TCustomClipboardData {
public:
    static constexpr qint32 KKind = 2;
    explicit TStreamClipboardData(qint32 dataType);
    ~TStreamClipboardData() override;
    TObjectStream &Stream() { return *FStream; }
    void Clear() override;

protected:
    void StoreContents(TObjectStream &stream) override;
    void LoadContents(TObjectStream &stream) override;

private:
    std::unique_ptr<TObjectStream> FStream;
};

struct TClipboardFormat {
    qint32 Code = 0;
    QString Caption;
    QString Hint;
};
using TClipboardFormatRec = TClipboardFormat;

class TCustomClipboard {
public:
    TCustomClipboard();
    ~TCustomClipboard();
    TCustomClipboard(const TCustomClipboard &) = delete;
    TCustomClipboard &operator=(const TCustomClipboard &) = delete;

    // ---- data types
    // Registering the same code again under the same caption changes nothing; under another
    // caption it raises EObjectStream "Attempt to register %s and %s under the same clipboard
    // format registration code %D". Code 0 stands for "no data type" and is refused the same way.
    void RegisterFormat(qint32 code, const QString &caption, const QString &hint);
    const TClipboardFormat *FindFormat(qint32 code) const;
    // EObjectStream "Not register clipbord data type %D" for a code not registered; the hint is
    // the caption when blank.
    QString FormatCaption(qint32 code) const;
    QString FormatHint(qint32 code) const;

    // ---- the current data object
    // Reads an announced block first; a block that cannot be read leaves no data (and says nothing).
    TCustomClipboardData *GetData() const;
    // Takes the data object over and puts it on the system clipboard; the current object again
    // changes nothing.
    void SetData(TCustomClipboardData *data);
    void SetData(std::unique_ptr<TCustomClipboardData> data);
    void Clear();
    // The data type of the current object, 0 when there is none.
    qint32 CurrentDataType() const;
    qint32 GetFormatCode() const { return CurrentDataType(); }
    bool HasFormat(qint32 code) const { return code != 0 && CurrentDataType() == code; }
    // Whether the clipboard holds data of this type. Another type shows text 3526 with both
    // captions when asked to; no program data answers false without a message.
    bool CheckDataType(qint32 code, bool showMessage) const;
    // The system clipboard changed: see the header comment. Nothing while the program writes.
    void ReadAnnouncement();
    int WritesInProgress() const { return FWrites; }

    // The MIME type of the block on the system clipboard.
    static QString MimeType();
    // The contents of a collection block (kind 1), and back (raises EStreamError on damaged data).
    static QByteArray CollectionBytes(const TObjectCollection &items);
    static std::unique_ptr<TCollectionClipboardData> CollectionFromBytes(qint32 code, const QByteArray &bytes);
    // A data object of the block's kind with its data type, unread; none for a block shorter than
    // the header; EObjectStream for an unknown kind.
    static std::unique_ptr<TCustomClipboardData> FromAnnouncedBlock(const QByteArray &block);

private:
    void Watch() const;
    void CopyToClipboard();

    QMap<qint32, TClipboardFormat> FFormats;
    mutable std::unique_ptr<TCustomClipboardData> FData;
    // The block this clipboard wrote last: its own announcement is recognised by it.
    QByteArray FBlock;
    int FWrites = 0;
    mutable std::unique_ptr<QObject> FWatch;
};

// The one clipboard of the program.
TCustomClipboard &ProgramClipboard();

// The data types of the program clipboard.
void RegisterClipboardDataType(qint32 code, const QString &caption, const QString &hint);
const TClipboardFormat *FindClipboardDataType(qint32 code);
QString ClipboardDataTypeCaption(qint32 code);
QString ClipboardDataTypeHint(qint32 code);
