/*
 * Gives tests their common tools: bytes and objects passed through memory streams, files made
 * immutable, a probe for large heap blocks, and outside programs run for their output. The object
 * checks build on each other: an object is written to bytes, read back through a fresh stream and
 * written again for comparison. The allocation probe works through process-wide counters which a
 * sanitizer hook updates from any thread, so probes alive together share one maximum.
 */
#include "TestSupport.h"

#include "lib/messages/Exceptions.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <QFile>

#include <atomic>

#include <fcntl.h>
#include <linux/fs.h>
#include <ostream>
#include <sys/ioctl.h>
#include <unistd.h>

QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

QString ToHex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')).toUpper(); }

// Stands in the global namespace, as QString does, because GoogleTest finds PrintTo by the
// argument's namespace.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

std::unique_ptr<TObjectStream> StreamOf(const QByteArray &bytes)
{
    auto stream = std::make_unique<TObjectStream>();
    stream->Write(bytes.constData(), bytes.size());
    // Writing leaves the position at the end; without the rewind a reader would find no bytes.
    stream->SetPosition(0);
    return stream;
}

QByteArray WrittenObject(TStreamableObject *object)
{
    TObjectStream stream;
    stream.WriteObject(object);
    return stream.MemoryData();
}

std::unique_ptr<TStreamableObject> ReadWrittenObject(const QByteArray &bytes)
{
    return std::unique_ptr<TStreamableObject>(StreamOf(bytes)->ReadObject());
}

void ExpectClassRoundTrip(TStreamableObject &object, const char *className, quint32 code)
{
    EXPECT_EQ(object.ClassType().Code, code);
    const QByteArray bytes = WrittenObject(&object);
    std::unique_ptr<TStreamableObject> read = ReadWrittenObject(bytes);
    // Must be an ASSERT: the lines below dereference the object.
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->ClassType().Name, className);
    const QByteArray again = WrittenObject(read.get());
    qsizetype first = 0;
    // Counts the equal leading bytes for the failure message. If one record is the start of the
    // other, the result is the shorter length.
    while (first < qMin(again.size(), bytes.size()) && again[first] == bytes[first])
        ++first;
    EXPECT_EQ(again, bytes) << "first difference at byte " << first << " of " << bytes.size();
}

void ExpectCutStoresRefused(TStreamableObject &object, qsizetype step)
{
    TObjectStream stream;
    object.Store(stream);
    const QByteArray whole = stream.MemoryData();
    // For 10 stored bytes and step 4 the cuts are 0, 4 and 8; the whole length is left out, as it
    // should load. The step must be positive or the loop never ends, and an object that stores
    // nothing is not tested at all.
    for (qsizetype cut = 0; cut < whole.size(); cut += step) {
        auto in = StreamOf(whole.left(cut));
        // A new copy for each cut, so that fields half loaded by one attempt cannot influence the
        // next.
        std::unique_ptr<TStreamableObject> read(object.MakeCopy());
        EXPECT_THROW(read->Load(*in), EStreamError) << cut;
    }
}

TImmutable::TImmutable(const QString &path) : FPath(QFile::encodeName(path)) { FOk = SetFlag(true); }

TImmutable::~TImmutable()
{
    // Cleared only if setting it worked; otherwise the path is left alone.
    if (FOk)
        SetFlag(false);
}

bool TImmutable::SetFlag(bool on)
{
    const int fd = ::open(FPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The flags are read first and one bit is changed, so the file's other attributes survive.
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// The hooks of the sanitizer's allocator; absent (null) without the sanitizer runtime.
extern "C" __attribute__((weak)) int
__sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, size_t),
                                          void (*freeHook)(const volatile void *));

namespace {
std::atomic<int> GAllocationProbes{0};
std::atomic<size_t> GLargestAllocation{0};

// Runs inside the allocator in whichever thread allocates, so it must not allocate itself; it
// touches atomics only.
void NoteAllocation(const volatile void *, size_t size)
{
    if (GAllocationProbes.load(std::memory_order_relaxed) == 0)
        return;
    size_t seen = GLargestAllocation.load(std::memory_order_relaxed);
    // A failed exchange reloads seen. With size 300 and seen 100, another thread storing 500 makes
    // seen 500 and ends the loop.
    while (size > seen && !GLargestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

void NoteFree(const volatile void *) {}

bool InstallAllocationHooks()
{
    // The weak symbol is null without the sanitizer and is tested before the call. The static
    // makes the installation happen once per process.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks
                                  && __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
    return installed;
}
} // namespace

TLargestAllocation::TLargestAllocation()
{
    // Only the first living probe resets the maximum; a nested one carries on with the value so
    // far.
    if (Available() && GAllocationProbes.fetch_add(1) == 0)
        GLargestAllocation = 0;
}

TLargestAllocation::~TLargestAllocation()
{
    if (Available())
        GAllocationProbes.fetch_sub(1);
}

bool TLargestAllocation::Available() { return InstallAllocationHooks(); }

size_t TLargestAllocation::Largest() const { return GLargestAllocation.load(); }

QString FindTool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // The result is not checked: a program that fails to start gives empty text, and one that runs
    // over the minute gives what it had written by then.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfLayoutText(const QString &file)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

bool TextInOrder(const QString &text, const QStringList &needles, QString &missing)
{
    qsizetype at = 0;
    for (const QString &needle : needles) {
        // Each search starts behind the previous match, so a needle listed twice must occur twice:
        // "a b" with {"a", "a"} fails and reports "a".
        at = text.indexOf(needle, at);
        if (at < 0) {
            missing = needle;
            return false;
        }
        at += needle.size();
    }
    return true;
}

QByteArray ReadFileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFileBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
