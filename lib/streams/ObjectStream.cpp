/*
 * Reads and writes values, strings and registered objects over a byte stream held in FCurrent.
 * While a compression or decompression layer is on, FCurrent is that layer and FUnderlying owns
 * the stream below it; FMemory and FFile are shortcuts that CurrentChanged renews after each swap.
 * An object is stored as a class code followed by its own data, and reading looks the code up,
 * builds the object and lets it load itself, which may recurse. Opening with a descriptor handles
 * the header first, and that settles text width and compression. Finish written output with Close,
 * which completes the compressed data and reports failures.
 */
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include "lib/streams/StreamableObject.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/CodePage.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>
#include <limits>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {
constexpr qint32 KUndefinedInteger = UndefInt;
constexpr qsizetype KMaxStringLength = 65535;
constexpr qint64 KCompressedEndMissingText = 199639;
constexpr qint64 KTextNotAFileOfTheProgram = 519921;

enum TObjectForm { ofNormal, ofShort, ofResult };

// Depth of nested object reads, released on every exit path.
struct TNestingGuard {
    int &Depth;
    explicit TNestingGuard(int &depth)
        : Depth(depth)
    {
        // The destructor does not run when a constructor throws, so the count is taken back by
        // hand before the throw. Depth equal to KMaxNesting is still accepted; the next level is
        // refused.
        if (++Depth > TObjectStream::KMaxNesting) {
            --Depth;
            throw EObjectStream(osTooDeep, {TObjectStream::KMaxNesting});
        }
    }
    ~TNestingGuard() { --Depth; }
};

QString TrimmedHeaderText(const QString &text) { return text.trimmed(); }

constexpr qint64 KWriteFailedReasonText = 199640;

// A write that did not store all its bytes, named with the system's reason when the medium gave one.
[[noreturn]] void RaiseWriteFailed(const TByteStream *stream, qint64 position, qint64 handed, qint64 written)
{
    // The failure recorded by the stream wins over the arguments, which serve only when the stream
    // is null or recorded nothing.
    if (const TWriteFailure *failure = stream ? stream->WriteFailure() : nullptr) {
        EObjectStream e(osWriteFailed, {failure->Position, failure->Handed, failure->Written});
        // Error 0 means there is no system reason to quote, so the standard message of
        // osWriteFailed stays.
        if (failure->Error != 0)
            e.SetMessage(LoadNumberedTextFmt(KWriteFailedReasonText,
                                             {failure->Position, failure->Handed, failure->Written,
                                              QString::fromLocal8Bit(std::strerror(failure->Error))}));
        throw e;
    }
    throw EObjectStream(osWriteFailed, {position, handed, written});
}
} // namespace

// ------------------------------------------------------------------ construction

TObjectStream::TObjectStream()
    : FCurrent(std::make_unique<TMemoryStream>())
{
    CurrentChanged();
    SetLanguageId(KUndefinedInteger);
}

TObjectStream::TObjectStream(const TVersionRecord &version)
    : TObjectStream()
{
    FVersionRecord = version;
}

TObjectStream::TObjectStream(std::unique_ptr<TByteStream> stream, bool textWidth)
    : FCurrent(std::move(stream))
    , FTextWidth(textWidth)
{
    CurrentChanged();
    SetLanguageId(KUndefinedInteger);
}

// Must follow each assignment to FCurrent: a stale shortcut would point to a stream that is freed
// or now lies below a compression layer. For a layer both shortcuts are null, so reads and writes
// take the general path through FCurrent.
void TObjectStream::CurrentChanged()
{
    // Only a plain memory stream: a descendant may answer reads and sizes its own way.
    TByteStream *current = FCurrent.get();
    FMemory = current && typeid(*current) == typeid(TMemoryStream) ? static_cast<TMemoryStream *>(current) : nullptr;
    FFile = current && typeid(*current) == typeid(TFileStream) ? static_cast<TFileStream *>(current) : nullptr;
}

TObjectStream::~TObjectStream()
{
    // The compression layer goes first, so that it flushes into the underlying stream.
    FCurrent.reset();
    FUnderlying.reset();
}

// Ends the layers before flushing, since finishing the compression can still produce bytes for the
// stream below. Throws when decompression ends badly or when output could not be completed; the
// destructor reports neither.
void TObjectStream::Close()
{
    if (FDecompressing)
        SetDecompression(false);
    bool ok = true;
    if (FCompressing) {
        auto *z = static_cast<TZCompressionStream *>(FCurrent.get());
        // The result is kept rather than raised at once, so that the stream below is put back and
        // flushed even after a failed finish.
        ok = z->Finish();
        FCurrent = std::move(FUnderlying);
        CurrentChanged();
        FCompressing = false;
    }
    if (FCurrent && !FCurrent->Flush())
        ok = false;
    // The counts handed and written are not known here, so zeros are passed; they show only if the
    // stream recorded no failure of its own.
    if (!ok)
        RaiseWriteFailed(FCurrent.get(), GetPosition(), 0, 0);
}

// ------------------------------------------------------------------ language and program

QString TObjectStream::GetLanguageName() const { return TrimmedHeaderText(FileHeaderValues().TextB); }
// The getters answer the program-wide header values, so this setter and the two below keep
// nothing. A program or language name read from a file's header therefore does not change what the
// getters answer.
void TObjectStream::SetLanguageName(const QString &) {}
qint32 TObjectStream::GetLanguageId() const { return FileHeaderValues().LanguageId; }
void TObjectStream::SetLanguageId(qint32) {}
QString TObjectStream::GetProgramId() const { return TrimmedHeaderText(FileHeaderValues().TextA); }
void TObjectStream::SetProgramId(const QString &) {}

// ------------------------------------------------------------------ housekeeping

TMemoryStream *TObjectStream::Memory() const
{
    // Accepts descendants of TMemoryStream too, unlike the FMemory shortcut, which needs the exact
    // type. Any other stream raises osNotMemory, so the callers below use the result without a
    // null test.
    auto *memory = dynamic_cast<TMemoryStream *>(FCurrent.get());
    if (!memory)
        throw EObjectStream(osNotMemory, {QString::fromLatin1(FCurrent ? FCurrent->ClassName() : "nil"),
                                          QStringLiteral("TMemoryStream")});
    return memory;
}

void TObjectStream::ClearMemory() { Memory()->Clear(); }

void TObjectStream::SaveToStream(TByteStream &target)
{
    const TMemoryStream *memory = Memory();
    if (target.Write(memory->Bytes(), memory->Size()) != memory->Size())
        RaiseWriteFailed(&target, target.Position(), memory->Size(), 0);
}

QByteArray TObjectStream::MemoryData() const { return Memory()->Data(); }

// Copies in chunks of at most 16384 bytes: 40000 bytes go as 16384, 16384 and 7232. When the
// source ends early the chunks already written stay in this stream, and a count of zero or less
// copies nothing.
void TObjectStream::CopyFrom(TByteStream &source, qint64 count)
{
    char buffer[16384];
    while (count > 0) {
        const qint64 chunk = qMin<qint64>(count, sizeof buffer);
        const qint64 got = source.Read(buffer, chunk);
        if (got != chunk)
            throw EObjectStream(osTruncated, {source.Position(), chunk, got});
        Write(buffer, chunk);
        count -= chunk;
    }
}

qint64 TObjectStream::GetPosition() const { return FCurrent->Position(); }

void TObjectStream::SetPosition(qint64 position)
{
    // Output under compression cannot be repositioned, so the request is refused before the stream
    // is asked to seek.
    if (FCompressing || !FCurrent->Seek(position))
        throw EObjectStream(osBadPosition, {position, GetSize()});
}

qint64 TObjectStream::GetSize() const { return FCurrent->Size(); }

qint64 TObjectStream::BytesLeft() const
{
    // A negative size means the stream cannot tell its length; it is passed on as -1, so callers
    // must test for it before comparing. A position beyond the end gives 0.
    const qint64 size = FCurrent->Size();
    return size < 0 ? -1 : qMax<qint64>(0, size - FCurrent->Position());
}

qint64 TObjectStream::Read(void *buffer, qint64 count) { return FCurrent->Read(buffer, count); }

// Reads exactly count bytes or throws, unlike Read, which answers a short count. The shortcut of
// the current stream is tried first; when it answers false, the general path does the read or
// reports how many bytes came.
void TObjectStream::ReadBuffer(void *buffer, qint64 count)
{
    if (FMemory ? FMemory->ReadInline(buffer, count) : FFile && FFile->ReadInline(buffer, count))
        return;
    // Taken before the read, so that the message names where the missing data should have started.
    const qint64 position = FCurrent->Position();
    const qint64 got = FCurrent->Read(buffer, count);
    if (got != count)
        throw EObjectStream(osTruncated, {position, count, got});
}

// Count often comes from the data themselves, so it is checked before memory is set aside for it.
// With a known size it is compared with the bytes left; without one the buffer grows only as data
// really arrive. Zero or less gives an empty array.
QByteArray TObjectStream::ReadBytes(qint64 count)
{
    if (count <= 0)
        return QByteArray();
    const qint64 position = GetPosition();
    const qint64 left = BytesLeft();
    if (left >= 0 && count > left)
        throw EObjectStream(osTruncated, {position, count, left});
    // Keeps count convertible to the array's size type and leaves room for the doubling of the
    // capacity below.
    if (count >= qint64(std::numeric_limits<qsizetype>::max() / 2))
        throw EObjectStream(osTruncated, {position, count, qint64(0)});
    QByteArray data;
    if (left >= 0) {
        data.resize(qsizetype(count));
        ReadBuffer(data.data(), count);
        return data;
    }
    qint64 done = 0;
    while (done < count) {
        const qint64 piece = qMin(count - done, KReadPiece);
        // Doubling keeps the number of reallocations low, and count caps it: with a capacity of
        // 1000 and 1100 bytes needed the buffer grows to 2000, or to 1500 if count is 1500.
        if (data.capacity() < done + piece)
            data.reserve(qsizetype(qMin(count, qMax(done + piece, qint64(data.capacity()) * 2))));
        data.resize(qsizetype(done + piece));
        const qint64 got = FCurrent->Read(data.data() + done, piece);
        // A negative answer counts as nothing read, so the message gives the bytes really
        // received.
        done += qMax<qint64>(got, 0);
        if (got != piece)
            throw EObjectStream(osTruncated, {position, count, done});
    }
    return data;
}

// Stores all bytes or throws; a count of zero or less does nothing. The shortcut is tried first,
// as in ReadBuffer, and only the general path raises the failure.
void TObjectStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0 || (FMemory ? FMemory->WriteInline(buffer, count) : FFile && FFile->WriteInline(buffer, count)))
        return;
    const qint64 position = FCurrent->Position();
    const qint64 written = FCurrent->Write(buffer, count);
    if (written != count)
        RaiseWriteFailed(FCurrent.get(), position, count, written);
}

void TObjectStream::ReadVersionRecord()
{
    for (quint16 &w : FVersionRecord)
        w = ReadWord();
}

// ------------------------------------------------------------------ Real48 and compact integers

void TObjectStream::WriteReal48(double v)
{
    // Layout: byte 0 is the exponent plus 129, bytes 1 to 5 hold 39 fraction bits, lowest byte
    // first, and the top bit of byte 5 is the sign. So -2.5, which is -1.25 * 2^1, has exponent
    // 130 and fraction 0.25 * 2^39, giving the bytes 82 00 00 00 00 A0 in hex.
    quint8 bytes[6] = {};
    // NaN has no form here and is stored as zero; a negative zero loses its sign.
    if (std::isnan(v) || v == 0) {
        Write(bytes, 6);
        return;
    }
    const bool negative = std::signbit(v);
    double a = std::fabs(v);
    int exp2 = 0;
    // The fraction from frexp lies in [0.5, 1), so it is doubled to reach the form 1.m, and the
    // exponent drops by one to match. For 1.0 it gives 0.5 and 1, hence the stored exponent 129
    // and mantissa 0.
    const double frac = std::frexp(a, &exp2); // a = frac * 2^exp2, frac in [0.5, 1)
    // 1.m * 2^(exp2-1): the biased exponent and 39 bits below the implied 1, rounded to nearest even.
    int exponent = exp2 - 1 + 129;
    quint64 mantissa = 0;
    if (std::isfinite(a)) { // an infinity has no fraction to convert (it becomes the largest value)
        const double scaled = std::ldexp(frac * 2 - 1, 39);
        mantissa = quint64(std::nearbyint(scaled));
        // A value just below 2 may round up to 2^39, which does not fit in 39 bits; it becomes
        // mantissa 0 with the next exponent. This must come before the range test, because the
        // step can take the exponent from 255 to 256.
        if (mantissa >> 39) { // rounding carried into the implied bit
            mantissa = 0;
            ++exponent;
        }
    }
    if (std::isinf(v) || exponent > 255) { // beyond the format: the largest value of the sign
        exponent = 255;
        mantissa = (quint64(1) << 39) - 1;
    }
    // Exponent byte 0 is how the reader knows zero, so the smallest size that can be stored is
    // 2^-128. Bytes still holds its initial zeros here.
    if (exponent < 1) { // below the smallest value: zero
        Write(bytes, 6);
        return;
    }
    bytes[0] = quint8(exponent);
    for (int i = 0; i < 5; ++i)
        bytes[1 + i] = quint8(mantissa >> (8 * i));
    // Bit 39 is free because the mantissa has only 39 bits, 0 to 38; it is the top bit of byte 5.
    if (negative)
        bytes[5] |= 0x80;
    Write(bytes, 6);
}

double TObjectStream::ReadReal48()
{
    quint8 bytes[6];
    ReadBuffer(bytes, 6);
    // Exponent 0 means zero whatever the other five bytes hold.
    if (bytes[0] == 0)
        return 0.0;
    quint64 mantissa = 0;
    for (int i = 0; i < 5; ++i)
        mantissa |= quint64(bytes[1 + i]) << (8 * i);
    // The sign is taken out before the mask clears it, or it would count as part of the fraction.
    const bool negative = mantissa & (quint64(1) << 39);
    mantissa &= (quint64(1) << 39) - 1;
    // Puts back the implied 1: exponent 130 with fraction 0.25 gives 1.25 * 2^1 = 2.5.
    const double value = std::ldexp(1.0 + std::ldexp(double(mantissa), -39), int(bytes[0]) - 129);
    return negative ? -value : value;
}

void TObjectStream::WriteCompactInt(qint32 v)
{
    if (v == KUndefinedInteger || v > 65535 || v < -65536)
        WriteWord(0x8000);
    else
        WriteWord(quint16(v & 0xFFFF));
}

qint32 TObjectStream::ReadCompactInt()
{
    const qint16 v = ReadInt16();
    // The word is read as signed, so 0x8000 arrives as -32768 and stands for the undefined
    // integer; -32767 to 32767 are returned as they are.
    return v == -32768 ? KUndefinedInteger : qint32(v);
}

// ------------------------------------------------------------------ strings

void TObjectStream::WriteStringChecked(const QString &s)
{
    // The length goes ahead as a 16-bit word counting characters, not bytes. A longer text is
    // refused before anything is written, so the stream is not left with a length that does not
    // fit its data.
    const qsizetype n = s.size();
    if (n > KMaxStringLength)
        throw EObjectStream(osStringTooLong, {qint64(n)});
    WriteWord(quint16(n));
    if (n == 0)
        return;
    // FTextWidth chooses two bytes per character or one byte of code page text: a text of 3
    // characters takes 2 + 6 or 2 + 3 bytes. The reader must have the same setting, which the
    // header carries from version 3 on.
    if (FTextWidth) {
        Write(s.constData(), n * 2);
    } else {
        // Short texts are converted on the stack, which spares an allocation for each string.
        char buffer[1024];
        if (n <= qsizetype(sizeof buffer)) {
            ToAnsi(s, buffer);
            Write(buffer, n);
        } else {
            const QByteArray bytes = ToAnsi(s);
            Write(bytes.constData(), n);
        }
    }
}

namespace {
QString FromAnsiBytes(const char *data, qsizetype size) { return FromAnsi(data, size); }
} // namespace

QString TObjectStream::ReadStringChecked()
{
    const quint16 n = ReadWord();
    if (n == 0)
        return QString();
    // The stored length counts characters, so wide text needs twice as many bytes, at most 131070.
    const qint64 bytes = FTextWidth ? qint64(n) * 2 : qint64(n);
    // Fast path for wide text in plain memory. If the inline read answers false, the checks below
    // decide whether the data are cut.
    if (FMemory && FTextWidth) {
        QString s(n, Qt::Uninitialized);
        if (FMemory->ReadInline(s.data(), bytes))
            return s;
    }
    // A damaged length is caught here, before a buffer is made for it. With an unknown size the
    // test is skipped and ReadBuffer raises the error instead.
    const qint64 left = BytesLeft();
    if (left >= 0 && left < bytes)
        throw EObjectStream(osTruncated, {GetPosition(), bytes, left});
    if (FTextWidth) {
        QString s(n, Qt::Uninitialized);
        ReadBuffer(s.data(), bytes);
        return s;
    }
    // A decoder set on the stream replaces the standard code page conversion; it applies to
    // one-byte text only.
    const TAnsiDecoder decode = FAnsiDecoder ? FAnsiDecoder : &FromAnsiBytes;
    char buffer[1024];
    if (n <= sizeof buffer) {
        ReadBuffer(buffer, n);
        return decode(buffer, n);
    }
    QByteArray raw(n, Qt::Uninitialized);
    ReadBuffer(raw.data(), n);
    return decode(raw.constData(), raw.size());
}

QString TObjectStream::ReadPChar()
{
    QString s = ReadString();
    // Turns an empty text into a null QString, so callers can test isNull for no text.
    return s.isEmpty() ? QString() : s;
}

QString TObjectStream::ReadShortString()
{
    // A one-byte length is at most 255, so the buffer is large enough for any value. The text is
    // one-byte text even when FTextWidth is set.
    const quint8 n = ReadByte();
    char buffer[256];
    ReadBuffer(buffer, n);
    return FAnsiDecoder ? FAnsiDecoder(buffer, n) : FromAnsi(buffer, n);
}

// ------------------------------------------------------------------ objects

void TObjectStream::WriteObjectLookingUp(TStreamableObject *object)
{
    if (!object)
        throw EObjectStream(osInvalidWriteClass, {QStringLiteral("nil")});
    TStreamRec *record = nullptr;
    // The class is looked up before the first byte goes out, so an unregistered one leaves nothing
    // half written.
    if (!FindByCode(object->GetInstanceCode(), record))
        throw EObjectStream(osUnregisteredWrite, {object->GetClassNameText()});
    // Type and code are set as a pair for the class being written. Store may write nested objects
    // through this method, which replace both, so they must not be relied on after it returns.
    FWriteType = &typeid(*object);
    FWriteCode = record->Code;
    WriteCardinal(FWriteCode);
    object->Store(*this);
}

void TObjectStream::WriteObject16(TStreamableObject *object)
{
    if (!object)
        throw EObjectStream(osInvalidWriteClass, {QStringLiteral("nil")});
    TStreamRec *record = nullptr;
    if (!FindByCode(object->GetInstanceCode(), record))
        throw EObjectStream(osUnregisteredWrite, {object->GetClassNameText()});
    // The 16-bit form differs in both parts: a signed short code in place of the 32-bit one, and
    // data written by Store16.
    WriteInt16(qint16(record->ShortCode));
    object->Store16(*this);
}

void TObjectStream::WriteObjectAsResult(TStreamableObject *object)
{
    if (!object)
        throw EObjectStream(osInvalidWriteClass, {QStringLiteral("nil")});
    TStreamRec *record = nullptr;
    if (!FindByCode(object->GetInstanceCode(), record))
        throw EObjectStream(osUnregisteredWrite, {object->GetClassNameText()});
    // The object's own offset is added to the registered code, so what is stored can differ from
    // record->Code.
    WriteCardinal(quint32(object->GetCodeOffset() + record->Code));
    object->StoreAsResult(*this);
}

// Common end of the three read methods: form picks which load method the new object runs. The
// caller owns the result.
TStreamableObject *TObjectStream::BuildAndLoad(const void *recordPtr, int form)
{
    const auto *record = static_cast<const TStreamRec *>(recordPtr);
    const TStreamClass &cls = *record->Class;
    if (!cls.Factory)
        throw EObjectStream(osInvalidReadClass, {cls.ClassName()});
    // Loading an object can read further objects through this method, so the depth is counted
    // here; deeply nested data then raise an error instead of exhausting the stack.
    TNestingGuard guard(FNesting);
    // Owned until the load succeeds, so an object whose load throws is deleted and not leaked.
    std::unique_ptr<TStreamableObject> object(cls.Factory());
    switch (form) {
    case ofShort: object->Load16(*this); break;
    case ofResult: object->LoadAsResult(*this); break;
    default: object->Load(*this); break;
    }
    return object.release();
}

TStreamableObject *TObjectStream::ReadObjectLookingUp(quint32 storedCode)
{
    // A stored code of 0 is looked up as 559, while FReadCode below keeps the 0 as it was read.
    const quint32 code = storedCode == 0 ? 559 : storedCode;
    TStreamRec *record = nullptr;
    if (!FindByCode(code, record))
        throw EObjectStream(osUnregisteredRead, {qint64(code)});
    // Set before loading, because the load may read nested objects that overwrite both fields.
    FReadCode = storedCode;
    FReadRecord = record;
    return BuildAndLoad(record, ofNormal);
}

TStreamableObject *TObjectStream::ReadObject16()
{
    const qint32 code = ReadInt16();
    int index = -1;
    // This lookup answers an index into the registry, not a record, so the record is fetched by
    // At.
    if (!FindByShortCode(code, index))
        throw EObjectStream(osUnregisteredRead, {code});
    return BuildAndLoad(StreamRegistry().At(index), ofShort);
}

TStreamableObject *TObjectStream::ReadObjectAsResult()
{
    const quint32 code = ReadCardinal();
    TStreamRec *record = nullptr;
    if (!FindByCode(code, record))
        throw EObjectStream(osUnregisteredRead, {qint64(code)});
    return BuildAndLoad(record, ofResult);
}

void TObjectStream::RaiseNotOfClass(TStreamableObject *object, const char *expected)
{
    // The name is taken before the object is deleted. This method takes ownership, so the caller
    // must not use or free the object afterwards.
    const QString name = object->GetClassNameText();
    delete object;
    throw EObjectStream(osInvalidReadClass, {name + QStringLiteral(" (") + QString::fromLatin1(expected) + ')'});
}

// ------------------------------------------------------------------ compression

void TObjectStream::SetCompression(bool on)
{
    if (FCompressing == on)
        return;
    if (on) {
        FUnderlying = std::move(FCurrent);
        // The layer only borrows the stream below, so FUnderlying must outlive it.
        FCurrent = std::make_unique<TZCompressionStream>(FUnderlying.get());
        CurrentChanged();
        FCompressing = true;
    } else {
        auto *z = static_cast<TZCompressionStream *>(FCurrent.get());
        const bool ok = z->Finish();
        // The plain stream is put back before a failure is raised, so that the object is in a
        // consistent state when the exception leaves.
        FCurrent = std::move(FUnderlying);
        CurrentChanged();
        FCompressing = false;
        if (!ok)
            RaiseWriteFailed(FCurrent.get(), GetPosition(), 0, 0);
    }
}

// Scopes nest, and only the outermost one owns the mark: SetRewindMark works at depth 1, so an
// inner scope cannot move a mark the outer one still needs.
void TObjectStream::BeginRewindScope() { ++FRewindScopes; }

void TObjectStream::SetRewindMark()
{
    // FDecompressing also proves the cast, since FCurrent is then the decompression layer. For
    // other streams no mark is set.
    if (FDecompressing && FRewindScopes == 1)
        static_cast<TZDecompressionStream *>(FCurrent.get())->SetMark();
}

void TObjectStream::EndRewindScope()
{
    // A call without an open scope is ignored, so the count never drops below zero; the mark goes
    // when the last scope closes.
    if (FRewindScopes > 0 && --FRewindScopes == 0 && FDecompressing)
        static_cast<TZDecompressionStream *>(FCurrent.get())->ClearMark();
}

void TObjectStream::SetDecompression(bool on)
{
    if (FDecompressing == on)
        return;
    if (on) {
        FUnderlying = std::move(FCurrent);
        FCurrent = std::make_unique<TZDecompressionStream>(FUnderlying.get());
        CurrentChanged();
        FDecompressing = true;
    } else {
        auto *z = static_cast<TZDecompressionStream *>(FCurrent.get());
        bool complete = false;
        std::exception_ptr failure;
        // Finish may throw on damaged data. The exception is held until the layer is removed, or
        // the stream would stay in decompression and Close would try to end it again.
        try {
            complete = z->Finish();
        } catch (...) {
            failure = std::current_exception();
        }
        FCurrent = std::move(FUnderlying);
        CurrentChanged();
        FDecompressing = false;
        if (failure)
            std::rethrow_exception(failure);
        // Finish can also answer false without throwing; data that lack their proper end are
        // reported as corrupt.
        if (!complete)
            throw EObjectStream(osCorruptCompressed, {LoadNumberedText(KCompressedEndMissingText)});
    }
}

// ------------------------------------------------------------------ files and the header

void TObjectStream::OpenFileRaw(const QString &fileName, quint32 mode, bool textWidth, bool resultForm)
{
    // The new file is opened before the old stream is given up, so a failed open leaves the old
    // one in place. The old layer is destroyed by this assignment and the stream it borrows only
    // after that, by the reset below.
    FCurrent = std::make_unique<TFileStream>(fileName, mode);
    CurrentChanged();
    FUnderlying.reset();
    FCompressing = FDecompressing = false;
    FTextWidth = textWidth;
    FResultForm = resultForm;
    FReadIndex = 0;
}

void TObjectStream::OpenFileEx(qint64, const QString &fileName, TFileVerInfo *info, quint32 mode, bool &compressed,
                               bool textWidth, bool resultForm)
{
    OpenFileRaw(fileName, mode, textWidth, resultForm);
    // Without a descriptor the file is opened raw: no header is read or written, and compressed is
    // left untouched.
    if (!info)
        return;
    // Compressed is an input when writing and a result when reading. Opening for both reads the
    // existing header; other modes leave the header alone.
    if (mode == fmOpenWrite || mode == fmCreate)
        WriteHeader(*info, compressed);
    else if (mode == fmOpenRead || mode == fmOpenReadWrite)
        ReadHeader(*info, fileName, compressed);
}

namespace {
QByteArray HeaderText16(const QString &text)
{
    QByteArray bytes = ToAnsi(text);
    bytes.truncate(16);
    // Texts take exactly 16 bytes, cut or filled with zeros. One that fills all 16 has no zero at
    // its end, which HeaderTextOf allows for.
    bytes.append(QByteArray(16 - bytes.size(), '\0'));
    return bytes;
}

// A 16-byte header text ends at its first zero byte.
QString HeaderTextOf(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return FromAnsi(zero < 0 ? bytes : bytes.left(zero));
}
} // namespace

void TObjectStream::WriteHeader(TFileVerInfo &info, bool compressed)
{
    const TFileHeaderValues &values = FileHeaderValues();
    FVersionRecord = values.VersionRecord;
    // The marker tells an extended header from a bare signature. Twelve bytes are taken from it
    // whatever its length, so it must hold at least that many.
    if (info.ExtHeader())
        Write(values.Marker.constData(), 12);
    FReadIndex = info.GetWriteIndex();
    // Indexes are negated, so write index -2 picks slot 2. The undefined index gives 255, outside
    // the slots, and the empty answer is padded to twelve spaces.
    const QByteArray signature = TFileVerInfo::NormalizeSignature(FromAnsi(info.Signature(-FReadIndex)));
    Write(signature.constData(), 12);
    if (info.ExtHeader()) {
        WriteWord(values.HeaderVersion);
        if (values.HeaderVersion > 4)
            for (quint16 w : FVersionRecord)
                WriteWord(w);
        // Counts the five texts of 16 bytes only; the flags are left out, and the reader adds one
        // byte for each it finds. With header version 3 the whole header takes 12 + 12 + 2 + 4 + 2
        // + 80 = 112 bytes.
        WriteInteger(80);
        if (values.HeaderVersion > 1)
            WriteBoolean(compressed);
        if (values.HeaderVersion > 2)
            WriteBoolean(FTextWidth);
        for (const QString *text : {&values.TextA, &values.TextB, &values.TextC, &values.TextD, &values.TextE})
            Write(HeaderText16(*text).constData(), 16);
    }
    // Comes last, so that the header itself stays uncompressed and can be read before the setting
    // is known.
    SetCompression(compressed);
}

void TObjectStream::ReadHeader(TFileVerInfo &info, const QString &fileName, bool &compressed)
{
    const TFileHeaderValues &values = FileHeaderValues();
    char first[12] = {};
    // Every format begins with 12 bytes of marker or signature: a shorter file is cut, not of
    // another version.
    ReadBuffer(first, 12);
    QByteArray signature;
    QByteArray textA(16, '\0'), textD(16, '\0');
    compressed = false;
    if (QByteArray(first, 12) == values.Marker) {
        char sig[12] = {};
        ReadBuffer(sig, 12);
        signature = QByteArray(sig, 12);
        const quint16 version = ReadWord();
        if (version > 4) {
            ReadVersionRecord();
            for (size_t i = 0; i < FVersionRecord.size(); ++i)
                if (FVersionRecord[i] > values.VersionRecord[i])
                    throw EFSubVersionError(LoadNumberedTextFmt(199622, {fileName}));
        }
        const qint32 length = ReadInteger();
        // The data start length bytes after this point plus one for each flag: with length 80 and
        // both flags, 82 bytes on. A header with a longer text part is skipped over by the same
        // sum.
        qint64 end = GetPosition() + length;
        if (version > 1) {
            compressed = ReadBoolean();
            ++end;
        }
        // Header versions before 3 have no width flag, and their text is one byte per character.
        FTextWidth = false;
        if (version > 2) {
            FTextWidth = ReadBoolean();
            ++end;
        }
        QByteArray texts[5];
        for (QByteArray &t : texts) {
            t = QByteArray(16, '\0');
            ReadBuffer(t.data(), 16);
        }
        textA = texts[0];
        textD = texts[3];
        SetProgramId(HeaderTextOf(texts[0]));
        SetLanguageName(HeaderTextOf(texts[1]));
        // Checked before the seek, so that a damaged length is reported as cut data; an unknown
        // size leaves only the sign to test.
        if (length < 0 || (GetSize() >= 0 && end > GetSize()))
            throw EObjectStream(osTruncated, {GetPosition(), end - GetPosition(), qMax<qint64>(0, GetSize() - GetPosition())});
        // The seek must come before decompression starts, because the layer takes its input from
        // where the stream below stands.
        SetPosition(end);
        SetDecompression(compressed);
    } else {
        signature = QByteArray(first, 12);
        FTextWidth = false;
    }
    for (int i = 0; i < TFileVerInfo::KSlots; ++i) {
        const QByteArray &slot = info.Signature(i);
        // The first equal slot wins, and its negated number is noted both here and in the
        // descriptor: slot 3 gives -3. Unfilled slots are empty and never match.
        if (slot.size() == 12 && slot == signature) {
            FReadIndex = -i;
            info.SetReadIndex(-i);
            return;
        }
    }
    // No slot matched, yet a file whose fourth text begins with 15 spaces is accepted and read as
    // index 0. A file without the marker cannot get here, as textD then still holds zeros.
    if (textD.left(15) == QByteArray(15, ' ')) {
        FReadIndex = 0;
        return;
    }
    QString d = HeaderTextOf(textD);
    while (d.endsWith(QLatin1Char(' ')))
        d.chop(1);
    // Joins the fourth and first texts for the message: "4.0" and "ABC" give "4.0 ABC". Both are
    // empty for a file without the marker, which leads to the test below.
    const QString version = (d + QLatin1Char(' ') + HeaderTextOf(textA).trimmed()).trimmed();
    // Without a version to name, the file is none of this program's.
    if (version.isEmpty())
        throw EFVersionError(LoadNumberedTextFmt(KTextNotAFileOfTheProgram, {fileName}));
    throw EFVersionError(LoadNumberedTextFmt(199621, {fileName, version}));
}

bool TObjectStream::IsFileOfFormat(const QString &fileName, TFileVerInfo *info)
{
    // A file counts as of the format when it opens without an exception. Any failure answers
    // false, so a file that cannot be opened looks the same as one of another format.
    try {
        auto stream = CreateFile(0, fileName, info, fmOpenRead);
        return true;
    } catch (...) {
        return false;
    }
}

TFileVerInfo *TObjectStream::SelectFileVerInfo(int, TFileVerInfo *defaultInfo) { return defaultInfo; }
