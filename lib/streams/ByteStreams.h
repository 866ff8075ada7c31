#pragma once
// Byte streams under the object stream: memory, buffered file, and zlib layers.
// Read and Write answer the number of bytes moved; a caller that needs them all checks it.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct z_stream_s;

// The write to the medium that failed: where, how many bytes were handed over and taken, and
// the system's reason (errno).
struct TWriteFailure {
    qint64 Position = 0;
    qint64 Handed = 0;
    qint64 Written = 0;
    int Error = 0;
};

class TByteStream {
public:
    virtual ~TByteStream();
    virtual qint64 Read(void *buffer, qint64 count) = 0;
    virtual qint64 Write(const void *buffer, qint64 count) = 0;
    virtual qint64 Position() const = 0;
    // Moves to an absolute position; false when the stream cannot move there.
    virtual bool Seek(qint64 position) = 0;
    virtual qint64 Size() const = 0;
    // Pushes buffered data to the medium; false when that failed.
    virtual bool Flush() { return true; }
    virtual const char *ClassName() const = 0;
    // The first write to the medium that failed; none when none did or the stream cannot tell.
    virtual const TWriteFailure *WriteFailure() const { return nullptr; }
};

// A growing buffer in memory. It grows geometrically without clearing the new room, Clear keeps
// the room for the next writing, and the inline paths below let the object stream move small
// values without a virtual call.
class TMemoryStream : public TByteStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray &data);
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream &) = delete;
    TMemoryStream &operator=(const TMemoryStream &) = delete;
    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Position() const override { return FPosition; }
    bool Seek(qint64 position) override;
    qint64 Size() const override { return FSize; }
    const char *ClassName() const override { return "TMemoryStream"; }
    // Empties the stream; the room stays for the next writing.
    void Clear();
    // A copy of the bytes.
    QByteArray Data() const { return QByteArray(FBuffer, qsizetype(FSize)); }
    const char *Bytes() const { return FBuffer; }

    // Moves Count bytes at the position when they fit the room (writing) or the data (reading)
    // and the position is not past the end; false (nothing moved) otherwise.
    bool WriteInline(const void *buffer, qint64 count)
    {
        if (FPosition > FSize || count > FRoom - FPosition)
            return false;
        std::memcpy(FBuffer + FPosition, buffer, size_t(count));
        FPosition += count;
        if (FPosition > FSize)
            FSize = FPosition;
        return true;
    }
    // Room for Count bytes at the position, taken as written; none when it does not fit.
    char *TakeInline(qint64 count)
    {
        if (FPosition > FSize || count > FRoom - FPosition)
            return nullptr;
        char *at = FBuffer + FPosition;
        FPosition += count;
        if (FPosition > FSize)
            FSize = FPosition;
        return at;
    }
    // The next Count bytes of data without moving, or none when fewer are there.
    const char *PeekInline(qint64 count) const
    {
        return count <= FSize - FPosition ? FBuffer + FPosition : nullptr;
    }
    void SkipInline(qint64 count) { FPosition += count; }
    bool ReadInline(void *buffer, qint64 count)
    {
        if (count > FSize - FPosition)
            return false;
        std::memcpy(buffer, FBuffer + FPosition, size_t(count));
        FPosition += count;
        return true;
    }

private:
    void Reserve(qint64 room);
    char *FBuffer = nullptr;
    qint64 FRoom = 0;     // bytes allocated at FBuffer
    qint64 FSize = 0;     // bytes of data
    qint64 FPosition = 0; // may lie past FSize; a write there fills the gap with zeros
};

// Open modes of files: the low two bits choose the access; 0xFFFF creates (or truncates).
enum TFileOpenMode : quint32 {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

// A file with a buffer of its own, so that small reads and writes make no system call each.
class TFileStream : public TByteStream {
public:
    // Raises EFOpenError or EFCreateError with the system's reason.
    TFileStream(const QString &fileName, quint32 mode);
    ~TFileStream() override;
    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Position() const override;
    bool Seek(qint64 position) override;
    qint64 Size() const override;
    bool Flush() override;
    const char *ClassName() const override { return "TFileStream"; }
    const TWriteFailure *WriteFailure() const override { return FFailed ? &FFailure : nullptr; }
    const QString &FileName() const { return FFileName; }

    // Reading out of the buffer without a virtual call, as the memory stream's inline paths do:
    // Count bytes when the buffer holds them all (never while writing: the buffer then holds no
    // data to read); false (nothing moved) otherwise.
    bool ReadInline(void *buffer, qint64 count)
    {
        if (count > FBufLen - FBufPos)
            return false;
        std::memcpy(buffer, FBuffer.data() + FBufPos, size_t(count));
        FBufPos += count;
        return true;
    }
    // The next Count buffered bytes without moving, or none when fewer are buffered.
    const char *PeekInline(qint64 count) const
    {
        return count <= FBufLen - FBufPos ? FBuffer.data() + FBufPos : nullptr;
    }
    void SkipInline(qint64 count) { FBufPos += count; }
    // Writing into the buffer without a virtual call: Count bytes when the stream is writing and
    // the buffer has room for them all; false (nothing moved) otherwise.
    bool WriteInline(const void *buffer, qint64 count)
    {
        if (!FWriting || count > qint64(FBuffer.size()) - FBufPos)
            return false;
        std::memcpy(FBuffer.data() + FBufPos, buffer, size_t(count));
        FBufPos += count;
        return true;
    }

private:
    bool FlushWrite();
    void Fail(qint64 position, qint64 handed, qint64 written, int error);
    TWriteFailure FFailure;
    QString FFileName;
    int FHandle = -1;
    std::vector<char> FBuffer;
    qint64 FFilePos = 0;     // position of the handle
    qint64 FBufStart = 0;    // file position of FBuffer[0]
    qint64 FBufPos = 0;      // cursor inside the buffer
    qint64 FBufLen = 0;      // valid bytes in the buffer (read mode)
    bool FWriting = false;   // buffer holds unwritten data
    bool FFailed = false;    // a write to the medium failed
    qint64 FSize = 0;        // size of the file as far as this stream knows it
};

// Compresses everything written into the target stream (zlib format, default level).
class TZCompressionStream : public TByteStream {
public:
    explicit TZCompressionStream(TByteStream *target);
    ~TZCompressionStream() override; // finishes the zlib stream
    qint64 Read(void *, qint64) override { return 0; }
    qint64 Write(const void *buffer, qint64 count) override;
    qint64 Position() const override { return FTotalIn; }
    bool Seek(qint64 position) override { return position == FTotalIn; }
    qint64 Size() const override { return FTotalIn; }
    bool Flush() override { return !FFailed; }
    // Writes the end of the zlib stream; false when the target refused bytes.
    bool Finish();
    const char *ClassName() const override { return "TZCompressionStream"; }
    const TWriteFailure *WriteFailure() const override { return FTarget->WriteFailure(); }

private:
    bool Deflate(int flush);
    TByteStream *FTarget;
    std::unique_ptr<z_stream_s> FZ;
    std::vector<unsigned char> FOut;
    qint64 FTotalIn = 0;
    bool FFinished = false;
    bool FFailed = false;
};

// Inflates the source stream; positions count uncompressed bytes. Corrupt data raise EObjectStream.
class TZDecompressionStream : public TByteStream {
public:
    explicit TZDecompressionStream(TByteStream *source);
    ~TZDecompressionStream() override;
    qint64 Read(void *buffer, qint64 count) override;
    qint64 Write(const void *, qint64) override { return 0; }
    qint64 Position() const override { return FPosition; }
    // Forward by reading; backward only to the mark or behind it.
    bool Seek(qint64 position) override;
    qint64 Size() const override { return -1; }
    // Keeps the bytes read from the position on, so that Seek can come back to it; the next mark
    // or ClearMark lets them go.
    void SetMark();
    void ClearMark();
    // Inflates what the reader left unread up to the end of the compressed data; false when the
    // data stop before their end and checksum (a cut file). A wrong checksum raises.
    bool Finish();
    const char *ClassName() const override { return "TZDecompressionStream"; }

private:
    qint64 Inflate(unsigned char *dest, qint64 count);
    TByteStream *FSource;
    std::unique_ptr<z_stream_s> FZ;
    std::vector<unsigned char> FIn;
    qint64 FTotalOut = 0;  // bytes inflated
    qint64 FPosition = 0;  // the reader's position; below FTotalOut while kept bytes are read again
    qint64 FMarkStart = 0; // position of FKept[0]
    QByteArray FKept;      // bytes inflated from the mark on
    bool FMarked = false;
    bool FEnd = false;
    QString FError; // zlib's message once the data proved damaged
};
