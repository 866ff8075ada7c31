#pragma once
// The binary object stream of every file of the program: little-endian primitives, strings in
// two text widths, 6-byte reals, compact integers, objects by registration code, optional zlib.
// File openers write or check the file header (TFileVerInfo).
//
// Failures: a typed read that cannot get all its bytes raises EObjectStream cause -20 (also a file
// shorter than its 12-byte marker); a failed write raises cause -21 (text 199640: the bytes the
// medium refused and the system's reason) at the latest at Close(), which every writer calls before
// it takes a file as written, as the destructor cannot report failures. Stored counts that do not
// fit the data raise EObjectStream (text 199660), also in collections; readers check a count
// against BytesLeft() before they allocate.
//
// Damaged files: every error a loader can meet on a damaged or cut file is an EStreamError
// (EObjectStream with its cause, EFVersionError/EFSubVersionError for the header, EXmlStreamError
// for XML, EFOpenError for the file itself). Project and catalogue loaders catch EStreamError;
// anything else that escapes a loader is a program fault, and the stream fuzz targets check that.
//
// Speed: primitives, strings and the codes of objects of the class met last move straight into or
// out of a plain memory buffer or a plain file's buffer (inline, no virtual call, no registry
// look-up); everything else takes the checked path.
#include "lib/streams/ByteStreams.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/StreamableObject.h"

#include <QString>
#include <cstring>
#include <memory>
#include <typeinfo>

class TStreamableObject;
class TLinesItem;

class TObjectStream {
public:
    // CreateMemory: an empty memory stream, UTF-16 strings, read index 0.
    TObjectStream();
    // CreateMemoryWithVersion: the same, carrying the given version record.
    explicit TObjectStream(const TVersionRecord &version);
    // Over a given byte stream (owned); no header handling.
    TObjectStream(std::unique_ptr<TByteStream> stream, bool textWidth);
    virtual ~TObjectStream();
    TObjectStream(const TObjectStream &) = delete;
    TObjectStream &operator=(const TObjectStream &) = delete;

    // ---- file openers (each makes a stream of class S, so that descendants keep their overrides)
    // Message number names the operation for the user; the stream does not keep it.
    template <class S = TObjectStream>
    static std::unique_ptr<S> CreateFileEx(qint64 messageNumber, const QString &fileName, TFileVerInfo *info,
                                           quint32 mode, bool &compressed, bool textWidth, bool resultForm)
    {
        auto s = std::make_unique<S>();
        s->OpenFileEx(messageNumber, fileName, info, mode, compressed, textWidth, resultForm);
        return s;
    }
    template <class S = TObjectStream>
    static std::unique_ptr<S> CreateFile(qint64 messageNumber, const QString &fileName, TFileVerInfo *info,
                                         quint32 mode, bool resultForm = false)
    {
        bool compressed = false;
        return CreateFileEx<S>(messageNumber, fileName, info, mode, compressed, true, resultForm);
    }
    template <class S = TObjectStream>
    static std::unique_ptr<S> CreateFileRaw(const QString &fileName, quint32 mode, bool textWidth, bool resultForm)
    {
        auto s = std::make_unique<S>();
        s->OpenFileRaw(fileName, mode, textWidth, resultForm);
        return s;
    }
    // Whether the file opens with the descriptor without an error.
    static bool IsFileOfFormat(const QString &fileName, TFileVerInfo *info);
    // Hook through which catalogue modules obtain their descriptor: answers the default.
    static TFileVerInfo *SelectFileVerInfo(int catalogueNumber, TFileVerInfo *defaultInfo);

    // ---- language and program of the file (the base uses the program's own values)
    virtual QString GetLanguageName() const;
    virtual void SetLanguageName(const QString &name);
    virtual qint32 GetLanguageId() const;
    virtual void SetLanguageId(qint32 id);
    virtual QString GetProgramId() const;
    virtual void SetProgramId(const QString &id);

    // ---- housekeeping
    void ClearMemory();
    void SaveToStream(TByteStream &target);
    QByteArray MemoryData() const; // the memory buffer (raises cause -12 for other streams)
    void CopyFrom(TByteStream &source, qint64 count);
    qint64 GetPosition() const;
    void SetPosition(qint64 position);
    qint64 GetSize() const;
    // Bytes between the position and the end; -1 when unknown (decompressing).
    qint64 BytesLeft() const;
    // Finishes compression and flushes the file; raises cause -21 when data were not stored.
    // Writers call it before they take the file as written. Readers of compressed data call it
    // when they are done: it checks the end of the compressed data and their checksum (cause -23).
    void Close();

    // Raw bytes: Read answers the count moved; ReadBuffer raises cause -20 when short.
    qint64 Read(void *buffer, qint64 count);
    void ReadBuffer(void *buffer, qint64 count);
    // Count bytes as an array; cause -20 when fewer are there. With the bytes left unknown
    // (decompressing) the array grows piece by piece as the data arrive, so that a stored count
    // larger than the data fails after at most one piece instead of allocating it all first.
    QByteArray ReadBytes(qint64 count);
    static constexpr qint64 KReadPiece = 1 << 20;
    // Raises cause -21 when not every byte was taken.
    void Write(const void *buffer, qint64 count);
    void ReadVersionRecord();

    // ---- primitives
    void WriteByte(quint8 v) { WriteLE(v); }
    void WriteInt8(qint8 v) { WriteLE(v); }
    void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(qint16 v) { WriteLE(v); }
    void WriteWord(quint16 v) { WriteLE(v); }
    void WriteInteger(qint32 v) { WriteLE(v); }
    void WriteCardinal(quint32 v) { WriteLE(v); }
    void WriteInt64(qint64 v) { WriteLE(v); }
    void WriteDouble(double v) { WriteLE(v); }
    void WriteReal48(double v);
    void WriteCompactInt(qint32 v);
    void WriteString(const QString &s)
    {
        // Into the memory buffer in one step when it fits; everything else takes the checked path.
        const qsizetype n = s.size();
        if (FMemory && FTextWidth && n > 0 && n <= 65535) {
            if (char *at = FMemory->TakeInline(2 + 2 * qint64(n))) {
                const quint16 count = quint16(n);
                std::memcpy(at, &count, 2);
                std::memcpy(at + 2, s.constData(), size_t(n) * 2);
                return;
            }
        }
        WriteStringChecked(s);
    }
    void WriteStr(const QString &s) { WriteString(s); }
    // A null text is written as count 0.
    void WritePChar(const QString &s) { WriteString(s); }
    void WriteObjectRef(TLinesItem *item);
    void WriteZeroByte() { WriteByte(0); }

    quint8 ReadByte() { return ReadLE<quint8>(); }
    qint8 ReadInt8() { return ReadLE<qint8>(); }
    bool ReadBoolean() { return ReadByte() != 0; }
    qint16 ReadInt16() { return ReadLE<qint16>(); }
    quint16 ReadWord() { return ReadLE<quint16>(); }
    qint32 ReadInteger() { return ReadLE<qint32>(); }
    quint32 ReadCardinal() { return ReadLE<quint32>(); }
    qint64 ReadInt64() { return ReadLE<qint64>(); }
    double ReadDouble() { return ReadLE<double>(); }
    double ReadReal48();
    qint32 ReadCompactInt();
    QString ReadString()
    {
        // Out of the memory or file buffer in one step when the whole text is there.
        if (FTextWidth) {
            QString s;
            if (FMemory ? ReadStringInline(*FMemory, s) : FFile && ReadStringInline(*FFile, s))
                return s;
        }
        return ReadStringChecked();
    }
    QString ReadStr() { return ReadString(); }
    // A null text for count 0.
    QString ReadPChar();
    QString ReadShortString();

    template <class T> void Read(T &dest) { dest = ReadLE<T>(); }

    // ---- objects by registration code
    void WriteObject(TStreamableObject *object)
    {
        // An object of the class written last: its code is known (a class keeps its code and its
        // registration), so no look-up is made.
        if (object && FWriteType == &typeid(*object)) {
            WriteCardinal(FWriteCode);
            object->Store(*this);
            return;
        }
        WriteObjectLookingUp(object);
    }
    // A new object; the caller owns it. A stored code 0 reads as 559.
    TStreamableObject *ReadObject()
    {
        // A code read just before needs no look-up (records stay registered).
        const quint32 code = ReadCardinal();
        if (code == FReadCode && FReadRecord)
            return BuildAndLoad(FReadRecord, 0);
        return ReadObjectLookingUp(code);
    }
    void WriteObject16(TStreamableObject *object);
    TStreamableObject *ReadObject16();
    void WriteObjectAsResult(TStreamableObject *object);
    TStreamableObject *ReadObjectAsResult();
    // Typed forms: raise EObjectStream cause -7 when the object read is not a T (the object is freed).
    template <class T> std::unique_ptr<T> ReadObjectOf() { return Checked<T>(ReadObject()); }

    // Objects nested deeper than this in one stream raise cause -25.
    static constexpr int KMaxNesting = 256;

    // ---- compression
    void SetCompression(bool on);
    void SetDecompression(bool on);
    bool Compressing() const { return FCompressing; }
    bool Decompressing() const { return FDecompressing; }
    // A decompressing stream can move back only to its mark: inside a rewind scope, SetRewindMark
    // makes it keep the bytes read from there on, until the next mark or the end of the scope.
    // Scopes nest: inside an inner scope the outer mark holds, so marks there do nothing. Other
    // streams move freely; for them all three do nothing.
    void BeginRewindScope();
    void SetRewindMark();
    void EndRewindScope();

    // ---- 8-bit text: code page 1250 unless the stream is given the decoder of its file's language
    using TAnsiDecoder = QString (*)(const char *data, qsizetype size);
    void SetAnsiDecoder(TAnsiDecoder decoder) { FAnsiDecoder = decoder; }
    TAnsiDecoder AnsiDecoder() const { return FAnsiDecoder; }

    // ---- flags
    bool TextWidth() const { return FTextWidth; } // UTF-16 strings when set
    void SetTextWidth(bool on) { FTextWidth = on; }
    bool ResultForm() const { return FResultForm; }
    void SetResultForm(bool on) { FResultForm = on; }
    qint32 ReadIndex() const { return FReadIndex; }
    void SetReadIndex(qint32 index) { FReadIndex = index; }
    // Where position 0 of this stream lies in the file being written: a record built in memory
    // before it is written knows the file positions of what it holds (the end positions of a
    // catalogue stored inside an item).
    qint64 FileOrigin() const { return FFileOrigin; }
    void SetFileOrigin(qint64 origin) { FFileOrigin = origin; }
    const TVersionRecord &VersionRecord() const { return FVersionRecord; }
    TVersionRecord &VersionRecord() { return FVersionRecord; }
    TByteStream *CurrentStream() const { return FCurrent.get(); }

    // ---- openers (public so that the factories above reach them)
    void OpenFileEx(qint64 messageNumber, const QString &fileName, TFileVerInfo *info, quint32 mode,
                    bool &compressed, bool textWidth, bool resultForm);
    void OpenFileRaw(const QString &fileName, quint32 mode, bool textWidth, bool resultForm);

protected:
    void WriteHeader(TFileVerInfo &info, bool compressed);
    void ReadHeader(TFileVerInfo &info, const QString &fileName, bool &compressed);

private:
    // Primitives go straight into or out of a memory buffer when they fit; everything else, and
    // every failure, takes the checked path.
    template <class T> void WriteLE(T v)
    {
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "streams are little-endian");
        if (!(FMemory ? FMemory->WriteInline(&v, sizeof v) : FFile && FFile->WriteInline(&v, sizeof v)))
            Write(&v, sizeof v);
    }
    template <class T> T ReadLE()
    {
        T v{};
        if (!(FMemory ? FMemory->ReadInline(&v, sizeof v) : FFile && FFile->ReadInline(&v, sizeof v)))
            ReadBuffer(&v, sizeof v);
        return v;
    }
    // A UTF-16 text of at least one unit whose count and units the buffer holds whole.
    template <class S> static bool ReadStringInline(S &stream, QString &s)
    {
        const char *at = stream.PeekInline(2);
        if (!at)
            return false;
        quint16 n;
        std::memcpy(&n, at, 2);
        if (n == 0 || !stream.PeekInline(2 + 2 * qint64(n)))
            return false;
        s = QString(n, Qt::Uninitialized);
        std::memcpy(s.data(), at + 2, size_t(n) * 2);
        stream.SkipInline(2 + 2 * qint64(n));
        return true;
    }
    void CurrentChanged();
    void WriteStringChecked(const QString &s);
    void WriteObjectLookingUp(TStreamableObject *object);
    QString ReadStringChecked();
    TStreamableObject *ReadObjectLookingUp(quint32 code);
    template <class T> std::unique_ptr<T> Checked(TStreamableObject *object);
    TStreamableObject *BuildAndLoad(const void *record, int form);
    [[noreturn]] void RaiseNotOfClass(TStreamableObject *object, const char *expected);
    TMemoryStream *Memory() const;

    std::unique_ptr<TByteStream> FCurrent;
    TMemoryStream *FMemory = nullptr; // FCurrent when it is a plain memory stream
    TFileStream *FFile = nullptr;     // FCurrent when it is a plain file stream
    const std::type_info *FWriteType = nullptr; // the class last written, with its registered code
    quint32 FWriteCode = 0;
    const void *FReadRecord = nullptr; // the registry record of the code read last
    quint32 FReadCode = 0;
    std::unique_ptr<TByteStream> FUnderlying; // under a compression layer
    bool FTextWidth = true;
    bool FResultForm = false;
    bool FCompressing = false;
    bool FDecompressing = false;
    TVersionRecord FVersionRecord{};
    qint32 FReadIndex = 0;
    qint64 FFileOrigin = 0;
    int FNesting = 0;
    int FRewindScopes = 0;
    TAnsiDecoder FAnsiDecoder = nullptr;
};

template <class T> std::unique_ptr<T> TObjectStream::Checked(TStreamableObject *object)
{
    if (!object)
        return nullptr;
    if (T *typed = dynamic_cast<T *>(object))
        return std::unique_ptr<T>(typed);
    RaiseNotOfClass(object, T::StaticClass().Name);
}
