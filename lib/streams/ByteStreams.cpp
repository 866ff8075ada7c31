/*
 * Moves bytes between callers and memory, a file or a zlib stream behind one interface, so layers
 * can be stacked: a compressor pushes into a target stream, a decompressor pulls from a source
 * stream. The file stream uses one buffer for either reading or writing and moves its handle just
 * before a system call, so its logical position and the handle's often differ. The zlib layers
 * borrow the stream they are given, which must outlive them. Write failures stick and show as
 * short counts or false; damaged compressed data raise. The end of a compressed stream is written
 * by Finish, at the latest from the destructor.
 */
#include "lib/streams/ByteStreams.h"

#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {
constexpr qint64 KFileBufferSize = 64 * 1024;
constexpr size_t KZBufferSize = 64 * 1024;

// strerror answers in the encoding of the locale, hence the local 8-bit conversion.
QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

TByteStream::~TByteStream() = default;

// ---------------------------------------------------------------- memory

TMemoryStream::TMemoryStream(const QByteArray &data)
{
    Reserve(data.size());
    // Reserve(0) allocates nothing, so with empty data FBuffer is still null and must not reach
    // memcpy.
    if (!data.isEmpty())
        std::memcpy(FBuffer, data.constData(), size_t(data.size()));
    FSize = data.size();
}

TMemoryStream::~TMemoryStream() { std::free(FBuffer); }

// Makes room for at least the given total, counted from the start of the buffer. The room at least
// doubles: a first write of 10 bytes allocates 4096, a need of 5000 then gives 8192, and a need of
// 20000 gives exactly 20000. Pointers from Bytes, TakeInline or PeekInline may dangle afterwards.
void TMemoryStream::Reserve(qint64 room)
{
    if (room <= FRoom)
        return;
    // Geometric growth; the new room is not cleared, so no page is touched before it is written.
    const qint64 grown = qMax(room, qMax<qint64>(FRoom * 2, 4096));
    char *buffer = static_cast<char *>(std::realloc(FBuffer, size_t(grown)));
    // A failed realloc leaves the old block valid, so FBuffer and FRoom change only after this
    // test and the stream keeps its data when the exception leaves.
    if (!buffer)
        throw std::bad_alloc();
    FBuffer = buffer;
    FRoom = grown;
}

qint64 TMemoryStream::Read(void *buffer, qint64 count)
{
    if (count <= 0 || FPosition >= FSize)
        return 0;
    const qint64 n = qMin(count, FSize - FPosition);
    std::memcpy(buffer, FBuffer + FPosition, size_t(n));
    FPosition += n;
    return n;
}

qint64 TMemoryStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    const qint64 end = FPosition + count;
    Reserve(end);
    // After a Seek past the end the gap holds whatever the uncleared room contained, possibly
    // bytes from before a Clear. With size 10 and position 15, a write of 5 zeroes bytes 10 to 14
    // and leaves size 20.
    if (FPosition > FSize)
        std::memset(FBuffer + FSize, 0, size_t(FPosition - FSize));
    std::memcpy(FBuffer + FPosition, buffer, size_t(count));
    FPosition = end;
    FSize = qMax(FSize, end);
    return count;
}

bool TMemoryStream::Seek(qint64 position)
{
    if (position < 0)
        return false;
    FPosition = position;
    return true;
}

void TMemoryStream::Clear()
{
    // Only the counters go back. The old bytes remain in the buffer, but Read stops at FSize and
    // so cannot reach them.
    FSize = 0;
    FPosition = 0;
}

// ---------------------------------------------------------------- file

TFileStream::TFileStream(const QString &fileName, quint32 mode)
    : FFileName(fileName)
{
    const QByteArray path = fileName.toLocal8Bit();
    int flags = 0;
    // Compared whole before the low bits are looked at: 0xFFFF & 3 is 3, which the switch below
    // would open read-only.
    if (mode == fmCreate) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (mode & 3) {
        case fmOpenWrite: flags = O_WRONLY; break;
        case fmOpenReadWrite: flags = O_RDWR; break;
        default: flags = O_RDONLY; break;
        }
    }
    FHandle = ::open(path.constData(), flags | O_CLOEXEC, 0666);
    // Taken at once, because later calls may overwrite errno before the message is built.
    int error = FHandle < 0 ? errno : 0;
    if (FHandle >= 0) {
        struct stat st {};
        if (::fstat(FHandle, &st) == 0)
            FSize = qint64(st.st_size);
        // Opening a directory for reading succeeds on Unix, so it is turned into a failed open
        // here. If fstat failed, st is still all zero and the test is false.
        if (S_ISDIR(st.st_mode)) {
            ::close(FHandle);
            FHandle = -1;
            error = EISDIR;
        }
    }
    if (FHandle < 0) {
        const QVariantList args{fileName, SystemErrorText(error)};
        if (mode == fmCreate)
            throw EFCreateError(LoadNumberedTextFmt(199626, args));
        throw EFOpenError(LoadNumberedTextFmt(199625, args));
    }
    // A file opened only to read needs no buffer larger than itself: catalogues and pictures are
    // mostly small, and every byte of the buffer is zero-filled and paged in.
    const bool readOnly = mode != fmCreate && (mode & 3) == fmOpenRead;
    // A file of 100 bytes gets 4096, one of 10000 gets 10001, one of a megabyte 65536. The lower
    // bound also keeps the buffer non-empty for a file that reports size 0.
    FBuffer.resize(size_t(readOnly ? qBound<qint64>(4096, FSize + 1, KFileBufferSize) : KFileBufferSize));
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0) {
        // A failure here has nobody to go to; a caller that must know calls Flush before
        // destroying the stream.
        FlushWrite();
        ::close(FHandle);
    }
}

void TFileStream::Fail(qint64 position, qint64 handed, qint64 written, int error)
{
    // Only the first failure is recorded, since later ones are usually its consequences. FFailed
    // is never reset, so Write refuses everything from then on.
    if (!FFailed)
        FFailure = {position, handed, written, error};
    FFailed = true;
}

// Writes the pending bytes at FBufStart and leaves writing mode, with the buffer empty and
// FBufStart at the logical position. Read and Seek call it before they use the buffer for anything
// else.
bool TFileStream::FlushWrite()
{
    if (!FWriting)
        return !FFailed;
    FWriting = false;
    if (FBufPos == 0)
        return !FFailed;
    // The handle can be elsewhere after read-ahead. If 200 bytes were buffered and 10 of them
    // consumed, the handle is at 200 while the write belongs at 10.
    if (FFilePos != FBufStart) {
        if (::lseek(FHandle, FBufStart, SEEK_SET) < 0) {
            Fail(FBufStart, FBufPos, 0, errno);
            return false;
        }
        FFilePos = FBufStart;
    }
    const qint64 pending = FBufPos;
    qint64 done = 0;
    int error = 0;
    // write may take fewer bytes than offered, so it is repeated for the rest; an interrupted call
    // is simply retried.
    while (done < pending) {
        const ssize_t n = ::write(FHandle, FBuffer.data() + done, size_t(pending - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without a reason: the medium is full.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    const qint64 failedAt = FBufStart;
    FFilePos += done;
    FSize = qMax(FSize, FFilePos);
    // The logical position moves over all pending bytes even when some were not taken. With 100
    // bytes pending at 1000 and 60 taken, the handle is at 1060, Position answers 1100, and the
    // failure records 1000, 100 and 60.
    FBufStart += pending;
    FBufPos = 0;
    FBufLen = 0;
    if (done < pending)
        Fail(failedAt, pending, done, error);
    return !FFailed;
}

qint64 TFileStream::Read(void *buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    if (FWriting && !FlushWrite())
        return 0;
    char *dest = static_cast<char *>(buffer);
    qint64 done = 0;
    while (done < count) {
        if (FBufPos < FBufLen) {
            const qint64 n = qMin(count - done, FBufLen - FBufPos);
            std::memcpy(dest + done, FBuffer.data() + FBufPos, size_t(n));
            FBufPos += n;
            done += n;
            continue;
        }
        // Refill from the current logical position.
        FBufStart += FBufPos;
        FBufPos = 0;
        FBufLen = 0;
        if (FFilePos != FBufStart) {
            if (::lseek(FHandle, FBufStart, SEEK_SET) < 0)
                break;
            FFilePos = FBufStart;
        }
        ssize_t n;
        do {
            n = ::read(FHandle, FBuffer.data(), FBuffer.size());
        } while (n < 0 && errno == EINTR);
        // End of file and a read error both end the loop; the caller sees just a short count.
        if (n <= 0)
            break;
        FFilePos += n;
        FBufLen = n;
    }
    return done;
}

qint64 TFileStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0 || FFailed)
        return 0;
    if (!FWriting) {
        // Switching from reading to writing drops the read-ahead and makes the logical position
        // the start of the buffer. FBufLen must be 0 while writing, or ReadInline would hand out
        // stale bytes.
        FBufStart += FBufPos;
        FBufPos = 0;
        FBufLen = 0;
        FWriting = true;
    }
    const char *src = static_cast<const char *>(buffer);
    qint64 done = 0;
    while (done < count) {
        // WriteInline can fill the buffer to its last byte without flushing. Then room is 0,
        // nothing is copied in this round, and the test below flushes.
        const qint64 room = qint64(FBuffer.size()) - FBufPos;
        const qint64 n = qMin(room, count - done);
        std::memcpy(FBuffer.data() + FBufPos, src + done, size_t(n));
        FBufPos += n;
        done += n;
        if (FBufPos == qint64(FBuffer.size())) {
            if (!FlushWrite())
                return 0;
            // FlushWrite has ended writing mode. It is set again so that the rest of the data, and
            // later WriteInline calls, go on into the emptied buffer.
            FWriting = true;
        }
    }
    return done;
}

qint64 TFileStream::Position() const { return FBufStart + FBufPos; }

bool TFileStream::Seek(qint64 position)
{
    if (position < 0)
        return false;
    if (FWriting && !FlushWrite())
        return false;
    // A move inside the buffered bytes, or to just behind them, only shifts the cursor. Other
    // moves empty the buffer, and the lseek waits for the next read or flush.
    if (position >= FBufStart && position <= FBufStart + FBufLen) {
        FBufPos = position - FBufStart;
        return true;
    }
    FBufStart = position;
    FBufPos = 0;
    FBufLen = 0;
    return true;
}

qint64 TFileStream::Size() const
{
    // Known without a system call: the size at opening, grown by what this stream wrote.
    return FWriting ? qMax(FSize, FBufStart + FBufPos) : FSize;
}

bool TFileStream::Flush()
{
    if (!FlushWrite())
        return false;
    return !FFailed;
}

// ---------------------------------------------------------------- zlib

TZCompressionStream::TZCompressionStream(TByteStream *target)
    : FTarget(target)
    , FZ(std::make_unique<z_stream_s>())
    , FOut(KZBufferSize)
{
    // Zeroed allocator fields make zlib use its own default allocation functions.
    std::memset(FZ.get(), 0, sizeof(z_stream_s));
    if (deflateInit(FZ.get(), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw EObjectStream(osCorruptCompressed, {QStringLiteral("deflateInit")});
}

TZCompressionStream::~TZCompressionStream()
{
    // Has to come before deflateEnd, as it still compresses and writes to the target.
    Finish();
    deflateEnd(FZ.get());
}

// Runs deflate until the input is used up or, with Z_FINISH, until the end of the stream is out,
// passing each filled part of FOut to the target.
bool TZCompressionStream::Deflate(int flush)
{
    for (;;) {
        FZ->next_out = FOut.data();
        FZ->avail_out = uInt(FOut.size());
        const int ret = deflate(FZ.get(), flush);
        const qint64 produced = qint64(FOut.size() - FZ->avail_out);
        if (produced > 0 && FTarget->Write(FOut.data(), produced) != produced) {
            FFailed = true;
            return false;
        }
        if (ret == Z_STREAM_END)
            return true;
        // Z_BUF_ERROR only means that no progress was possible, as when the previous round filled
        // FOut exactly and nothing was left over.
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            FFailed = true;
            return false;
        }
        // A full output buffer may mean that more output is waiting, so the loop ends only when
        // room was left.
        if (flush == Z_NO_FLUSH && FZ->avail_in == 0 && FZ->avail_out != 0)
            return true;
    }
}

qint64 TZCompressionStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0 || FFinished || FFailed)
        return 0;
    const unsigned char *src = static_cast<const unsigned char *>(buffer);
    qint64 done = 0;
    while (done < count) {
        // zlib counts in 32-bit uInt, so larger blocks go in pieces of at most 1 GiB; 3 GiB take
        // three rounds.
        const uInt chunk = uInt(qMin<qint64>(count - done, 1 << 30));
        FZ->next_in = const_cast<unsigned char *>(src + done);
        FZ->avail_in = chunk;
        if (!Deflate(Z_NO_FLUSH))
            return done;
        done += chunk;
        FTotalIn += chunk;
    }
    return done;
}

bool TZCompressionStream::Finish()
{
    if (FFinished)
        return !FFailed;
    // Set before deflating, so that a second call or the destructor does not write the end twice.
    FFinished = true;
    FZ->next_in = nullptr;
    FZ->avail_in = 0;
    if (!FFailed)
        Deflate(Z_FINISH);
    return !FFailed;
}

TZDecompressionStream::TZDecompressionStream(TByteStream *source)
    : FSource(source)
    , FZ(std::make_unique<z_stream_s>())
    , FIn(KZBufferSize)
{
    std::memset(FZ.get(), 0, sizeof(z_stream_s));
    if (inflateInit(FZ.get()) != Z_OK)
        throw EObjectStream(osCorruptCompressed, {QStringLiteral("inflateInit")});
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(FZ.get()); }

qint64 TZDecompressionStream::Inflate(unsigned char *dest, qint64 count)
{
    // Damaged data stay damaged: every later read raises the first error again.
    if (!FError.isEmpty())
        throw EObjectStream(osCorruptCompressed, {FError});
    if (count <= 0 || FEnd)
        return 0;
    qint64 done = 0;
    while (done < count && !FEnd) {
        if (FZ->avail_in == 0) {
            const qint64 n = FSource->Read(FIn.data(), qint64(FIn.size()));
            if (n <= 0)
                break; // the compressed data end early: the caller sees a short read
            FZ->next_in = FIn.data();
            FZ->avail_in = uInt(n);
        }
        FZ->next_out = dest + done;
        FZ->avail_out = uInt(qMin<qint64>(count - done, 1 << 30));
        const uInt before = FZ->avail_out;
        const int ret = inflate(FZ.get(), Z_NO_FLUSH);
        const qint64 produced = qint64(before - FZ->avail_out);
        done += produced;
        FTotalOut += produced;
        if (ret == Z_STREAM_END) {
            // If 65536 bytes were read and the compressed data ended after 1000, the source moves
            // back by 64536. A source that cannot seek keeps its position.
            FEnd = true;
            // Give back what was read beyond the compressed data, for a reader that goes on plainly.
            if (FZ->avail_in > 0 && FSource->Seek(FSource->Position() - FZ->avail_in))
                FZ->avail_in = 0;
        } else if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
            FError = QString::fromLatin1(FZ->msg ? FZ->msg : zError(ret));
            // What was inflated before the damage belongs to the reader (and to the kept bytes);
            // the error comes with the next read.
            if (done > 0)
                return done;
            throw EObjectStream(osCorruptCompressed, {FError});
        }
    }
    return done;
}

// Serves kept bytes first, then inflates the rest. With a mark at 100 and 50 bytes read, Seek(120)
// and a Read of 60 take 30 bytes from FKept at offset 20 and inflate 30 more, which are appended
// because the mark still stands.
qint64 TZDecompressionStream::Read(void *buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    unsigned char *dest = static_cast<unsigned char *>(buffer);
    qint64 done = 0;
    if (FPosition < FTotalOut) {
        // Bytes kept since the mark are read again first.
        done = qMin(count, FTotalOut - FPosition);
        // Only bytes actually kept are read again; a position outside them is a damaged read.
        const qint64 offset = FPosition - FMarkStart;
        if (offset < 0 || offset + done > qint64(FKept.size()))
            throw EObjectStream(osBadPosition, {FPosition, FTotalOut});
        std::memcpy(dest, FKept.constData() + offset, size_t(done));
        FPosition += done;
        if (FPosition == FTotalOut && !FMarked) {
            FKept.clear();
            FMarkStart = FPosition;
        }
    }
    if (done < count) {
        qint64 got = 0;
        try {
            got = Inflate(dest + done, count - done);
        } catch (const EObjectStream &) {
            if (done == 0)
                throw;
            return done; // the kept bytes now; the damage with the next read
        }
        if (FMarked && got > 0)
            FKept.append(reinterpret_cast<const char *>(dest + done), qsizetype(got));
        FPosition += got;
        done += got;
    }
    return done;
}

void TZDecompressionStream::SetMark()
{
    // Kept bytes not yet read again stay.
    if (FPosition < FTotalOut)
        FKept.remove(0, qsizetype(FPosition - FMarkStart));
    else
        FKept.clear();
    // While marked, FMarkStart plus the size of FKept equals FTotalOut; Read relies on this to
    // find a position in FKept.
    FMarkStart = FPosition;
    FMarked = true;
}

void TZDecompressionStream::ClearMark()
{
    FMarked = false;
    // If the reader is still behind FTotalOut, the kept bytes are yet to be read and must stay;
    // Read drops them once it catches up.
    if (FPosition == FTotalOut) {
        FKept.clear();
        FMarkStart = FPosition;
    }
}

bool TZDecompressionStream::Finish()
{
    // Without this, everything drained below would pile up in FKept.
    ClearMark();
    char scratch[4096];
    while (!FEnd)
        if (Read(scratch, sizeof scratch) <= 0)
            break;
    // Having read all the data is not enough: FEnd is set only when zlib has also processed the
    // trailing checksum, which may take one more read.
    return FEnd;
}

bool TZDecompressionStream::Seek(qint64 position)
{
    if (position < FPosition) {
        if (position < FMarkStart || (!FMarked && FKept.isEmpty()))
            return false;
        FPosition = position;
        return true;
    }
    if (position <= FTotalOut) {
        FPosition = position;
        return true;
    }
    // The target lies beyond all inflated bytes, so kept ones are skipped and the rest is inflated
    // and thrown away. Under a mark, Read still keeps those bytes for a later move back.
    FPosition = FTotalOut;
    if (!FMarked) {
        FKept.clear();
        FMarkStart = FPosition;
    }
    char scratch[4096];
    while (FPosition < position) {
        const qint64 want = qMin<qint64>(sizeof scratch, position - FPosition);
        // The data end before the target: the answer is false and the position stays where reading
        // stopped.
        if (Read(scratch, want) != want)
            return false;
    }
    return true;
}
