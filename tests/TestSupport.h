#pragma once
// Helpers shared by the tests.
#include "lib/streams/ObjectStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// "03 00 41 62" -> bytes.
QByteArray Hex(const char *spaced);
// bytes -> "03 00 41 62".
QString ToHex(const QByteArray &bytes);
// A file's bytes (empty when it cannot be read) and a file written whole (false when it could not).
QByteArray ReadFileBytes(const QString &fileName);
bool WriteFileBytes(const QString &fileName, const QByteArray &bytes);

// A memory stream holding the bytes, positioned at the start.
std::unique_ptr<TObjectStream> StreamOf(const QByteArray &bytes);
// The record an object writes with its class code, and the object read back from such a record
// (none when the bytes hold none).
QByteArray WrittenObject(TStreamableObject *object);
std::unique_ptr<TStreamableObject> ReadWrittenObject(const QByteArray &bytes);
// Expects the object to be of the class (name and code), and its record to be read back as that
// class and written again byte for byte.
void ExpectClassRoundTrip(TStreamableObject &object, const char *className, quint32 code);
// Expects a copy of the object to refuse with a stream error each cut of the object's stored fields
// (lengths 0, step, 2 step, ... short of the whole).
void ExpectCutStoresRefused(TStreamableObject &object, qsizetype step);

// A temporary folder per test.
class TempDirTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const QString &name) const { return Dir.filePath(name); }
};

// Runs f and answers the message of the exception E it raised; fails the test when none.
template <class E, class F> QString MessageOf(F &&f)
{
    try {
        f();
    } catch (const E &e) {
        return e.Message();
    }
    ADD_FAILURE() << "expected exception was not raised";
    return QString();
}

// Replaces a process-wide value (a seam, a hook, a switch) for the life of the scope and puts the
// old value back on every exit, the early return of a failed assertion included.
template <class T> class TScopedValue {
public:
    TScopedValue(T &slot, T value) : FSlot(slot), FSaved(std::move(slot)) { FSlot = std::move(value); }
    // Keeps the current value to restore; the test changes the slot itself.
    explicit TScopedValue(T &slot) : FSlot(slot), FSaved(slot) {}
    ~TScopedValue() { FSlot = std::move(FSaved); }
    TScopedValue(const TScopedValue &) = delete;
    TScopedValue &operator=(const TScopedValue &) = delete;
    const T &Saved() const { return FSaved; }

private:
    T &FSlot;
    T FSaved;
};
template <class T, class V> TScopedValue(T &, V) -> TScopedValue<T>;

// Makes QString printable in assertion messages.
void PrintTo(const QString &s, std::ostream *os);

#include "lib/streams/ByteStreams.h"

// Bytes read as from a decompressing stream: the length is unknown to the reader. Keeps the
// largest count asked in one read, which shows whether a reader fetches stored sizes in pieces.
class TUnknownLengthStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    qint64 Read(void *buffer, qint64 count) override
    {
        LargestRead = qMax(LargestRead, count);
        return TMemoryStream::Read(buffer, count);
    }
    qint64 Size() const override { return -1; }
    qint64 LargestRead = 0;
};

// Sets the immutable flag on a file or folder for its lifetime: even root can then neither
// write, rename nor delete it, nor create or rename entries in such a folder. Ok() is false where
// the file system does not support the flag (the caller then skips).
class TImmutable {
public:
    explicit TImmutable(const QString &path);
    ~TImmutable();
    TImmutable(const TImmutable &) = delete;
    TImmutable &operator=(const TImmutable &) = delete;
    bool Ok() const { return FOk; }

private:
    bool SetFlag(bool on);
    QByteArray FPath;
    bool FOk = false;
};

// The largest single heap block asked for while the probe lives, in any thread. It sees the
// allocations through the address sanitizer's allocation hooks; Available() is false in a build
// without it (the caller then skips).
class TLargestAllocation {
public:
    TLargestAllocation();
    ~TLargestAllocation();
    TLargestAllocation(const TLargestAllocation &) = delete;
    TLargestAllocation &operator=(const TLargestAllocation &) = delete;
    static bool Available();
    size_t Largest() const;
};

// The path of an installed program, empty when it is missing.
QString FindTool(const char *name);
// Runs a program and answers its standard output (waits at most a minute).
QString RunTool(const QString &program, const QStringList &args);
// The text of a PDF laid out as printed ("pdftotext -layout").
QString PdfLayoutText(const QString &file);
// Whether the needles stand in the text one after another; else the first missing one in missing.
bool TextInOrder(const QString &text, const QStringList &needles, QString &missing);
