// Writes and reads 1,000,000 small objects through the object stream, in memory and in a file,
// and reports the throughput (bytes per second). Then, in the same run and over the same objects
// and bytes, two baselines: a per-field memcpy into a growing buffer, and the same where each read
// builds a heap object with a QString; the object stream's throughput is printed as a ratio of each,
// for objects of one class, for a mix of four classes, and through a file.
#include "GrowthRatio.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamableObject.h"
#include "lib/streams/StreamRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The mixed classes take the next three codes. The plain baselines write the same codes as the
// first four bytes of an object, so that both sides carry equal data.
constexpr quint32 KBenchCode = 0x7A000001;

class TBenchItem : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    qint32 Number = 0;
    double Value = 0;
    QString Symbol;
    // Reads the fields in exactly the order Store writes them, the base class first; a changed
    // order in one of the two would give each later field the wrong bytes.
    void Load(TObjectStream &s) override
    {
        TStreamableObject::Load(s);
        Number = s.ReadInteger();
        Value = s.ReadDouble();
        Symbol = s.ReadString();
    }
    // A field added here must also be added to Load and to the plain writers and readers, or the
    // byte counts no longer agree and ReportRatios and ReportMixed stop without printing ratios.
    void Store(TObjectStream &s) override
    {
        TStreamableObject::Store(s);
        s.WriteInteger(Number);
        s.WriteDouble(Value);
        s.WriteString(Symbol);
    }
};
ZRG_STREAM_CLASS(TBenchItem, TStreamableObject, KBenchCode)

// A mix of classes, as a project file holds: each class adds fields of its own, so a read finds
// the class by its code for every object.
class TMixA : public TBenchItem {
    ZRG_STREAMABLE()
public:
    qint32 Extra = 0;
    // The inherited fields come first and Extra last, the order in which the plain mixed baseline
    // lays out its bytes too.
    void Load(TObjectStream &s) override
    {
        TBenchItem::Load(s);
        Extra = s.ReadInteger();
    }
    void Store(TObjectStream &s) override
    {
        TBenchItem::Store(s);
        s.WriteInteger(Extra);
    }
};
class TMixB : public TBenchItem {
    ZRG_STREAMABLE()
public:
    // Eight bytes against the four of TMixA, so the objects of the mix differ in length as well as
    // in class.
    double Extra = 0;
    void Load(TObjectStream &s) override
    {
        TBenchItem::Load(s);
        Extra = s.ReadDouble();
    }
    void Store(TObjectStream &s) override
    {
        TBenchItem::Store(s);
        s.WriteDouble(Extra);
    }
};
class TMixC : public TBenchItem {
    ZRG_STREAMABLE()
public:
    // A second text, so reading this class fills two strings for each object.
    QString Extra;
    void Load(TObjectStream &s) override
    {
        TBenchItem::Load(s);
        Extra = s.ReadString();
    }
    void Store(TObjectStream &s) override
    {
        TBenchItem::Store(s);
        s.WriteString(Extra);
    }
};
// Repeats the codes given to the three classes below, in the same order: entry k belongs to the
// objects with i % 4 == k + 1. The array is constexpr because HeapReadMixed uses its entries as
// case labels.
constexpr quint32 KMixCodes[] = {KBenchCode + 1, KBenchCode + 2, KBenchCode + 3};
ZRG_STREAM_CLASS(TMixA, TBenchItem, KBenchCode + 1)
ZRG_STREAM_CLASS(TMixB, TBenchItem, KBenchCode + 2)
ZRG_STREAM_CLASS(TMixC, TBenchItem, KBenchCode + 3)

constexpr int KObjects = 1000000;

// One item is written over and over with a new number and value, so the write time holds no
// construction of objects.
void WriteAll(TObjectStream &s, TBenchItem &item)
{
    for (int i = 0; i < KObjects; ++i) {
        item.Number = i;
        item.Value = i * 0.5;
        s.WriteObject(&item);
    }
}

// The stream must stand at the first object and hold at least KObjects of them. Each object
// returned belongs to the caller, so the read time includes building and deleting it.
void ReadAll(TObjectStream &s)
{
    for (int i = 0; i < KObjects; ++i)
        delete s.ReadObject();
}

void BM_MemoryWriteRead(benchmark::State &state)
{
    TBenchItem item;
    item.Symbol = QStringLiteral("R-100");
    qint64 bytes = 0;
    TObjectStream s; // one buffer for every round, as a program saving twice would
    for (auto _ : state) {
        s.ClearMemory();
        WriteAll(s, item);
        // Writing leaves the position behind the last object, so the stream has to go back to the
        // start before reading.
        s.SetPosition(0);
        ReadAll(s);
        // Counted twice because each round writes the bytes once and reads them once.
        bytes += 2 * s.GetSize();
    }
    state.SetBytesProcessed(bytes);
}

void BM_FileWriteRead(benchmark::State &state)
{
    TBenchItem item;
    item.Symbol = QStringLiteral("R-100");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("bench.dat"));
    // The same version info is passed when the file is created and when it is opened again for
    // reading.
    TFileVerInfo info({QStringLiteral("BENCH---1.00")});
    qint64 bytes = 0;
    for (auto _ : state) {
        {
            // The inner block destroys the writing stream before the same file is opened for
            // reading. Closing is part of the measured time.
            auto s = TObjectStream::CreateFile(0, name, &info, fmCreate);
            WriteAll(*s, item);
            s->Close();
            bytes += s->GetSize();
        }
        auto s = TObjectStream::CreateFile(0, name, &info, fmOpenRead);
        ReadAll(*s);
        bytes += s->GetSize();
    }
    state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_MemoryWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileWriteRead)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ baselines and ratios

// A growing buffer written and read field by field with memcpy, reused between rounds.
class TPlainBuffer {
public:
    // The buffer owns FData, which comes from realloc and so must go back through free; it is
    // passed by reference throughout. Freeing a buffer that was never filled is harmless, as free
    // accepts null.
    ~TPlainBuffer() { std::free(FData); }
    // Keeps the memory and resets only the counters, so rounds after the first do not pay for
    // growth again.
    void Clear() { FSize = FPosition = 0; }
    void Put(const void *p, size_t n)
    {
        if (FSize + n > FRoom) {
            // Room at least doubles, so the cost of copying stays constant per byte on average.
            // The first Put of 4 bytes takes 4096; once those are full, a Put of 8 needs 4104 and
            // gets 8192.
            FRoom = std::max(FSize + n, std::max<size_t>(FRoom * 2, 4096));
            FData = static_cast<char *>(std::realloc(FData, FRoom));
        }
        std::memcpy(FData + FSize, p, n);
        FSize += n;
    }
    // Reads must repeat the sizes and the order of the Puts, as the position is not compared with
    // FSize.
    void Get(void *p, size_t n)
    {
        // memcpy also copes with unaligned fields: with objects of 28 bytes, the second object's
        // double starts at offset 36, which is no multiple of 8.
        std::memcpy(p, FData + FPosition, n);
        FPosition += n;
    }
    void Rewind() { FPosition = 0; }
    size_t Size() const { return FSize; }
    const char *Data() const { return FData; }
    // The whole file with one read into the buffer's own memory (kept from round to round, like
    // the stream's buffers), so that the read pays no fresh pages.
    bool ReadFile(QFile &file)
    {
        const size_t n = size_t(file.size());
        // Grows to exactly the file's size, without doubling. In ReportFile the buffer has already
        // held the same bytes when they were written, so no allocation falls into the read time.
        if (n > FRoom) {
            FRoom = n;
            FData = static_cast<char *>(std::realloc(FData, FRoom));
        }
        FPosition = 0;
        // QFile::read answers -1 on an error; raising it to 0 before the conversion keeps it from
        // becoming a huge size_t. For a file that is not empty, an error or a short read then
        // makes the result false.
        FSize = size_t(std::max<qint64>(0, file.read(FData, qint64(n))));
        return FSize == n;
    }

private:
    char *FData = nullptr;
    // FSize never exceeds FRoom: Put and ReadFile both enlarge the room before they copy.
    size_t FRoom = 0, FSize = 0, FPosition = 0;
};

// The fields of TBenchItem without a base class or virtual methods, so building one costs little
// more than the allocation and the string.
struct TPlainObject {
    qint32 Number = 0;
    double Value = 0;
    QString Symbol;
};

// The object stream's bytes of one object: code, number, value, text count and UTF-16 units.
void PlainWriteAll(TPlainBuffer &buffer, const QString &symbol)
{
    // The count takes 16 bits, so the symbol must stay below 65,536 units; R-100 has 5.
    const quint16 n = quint16(symbol.size());
    for (int i = 0; i < KObjects; ++i) {
        const quint32 code = KBenchCode;
        const qint32 number = i;
        const double value = i * 0.5;
        // For R-100 one object takes 4 + 4 + 8 + 2 + 10 = 28 bytes, and the million objects
        // 28,000,000. ReportRatios compares this total with the stream's size.
        buffer.Put(&code, 4);
        buffer.Put(&number, 4);
        buffer.Put(&value, 8);
        buffer.Put(&n, 2);
        buffer.Put(symbol.constData(), size_t(n) * 2);
    }
}

// Field by field into plain variables; the sum keeps the reads from being dropped.
qint64 PlainReadAll(TPlainBuffer &buffer)
{
    qint64 sum = 0;
    // Limits the symbol to 256 units, since the text is copied here by its own count.
    char16_t text[256];
    for (int i = 0; i < KObjects; ++i) {
        quint32 code;
        qint32 number;
        double value;
        quint16 n;
        buffer.Get(&code, 4);
        buffer.Get(&number, 4);
        buffer.Get(&value, 8);
        buffer.Get(&n, 2);
        buffer.Get(text, size_t(n) * 2);
        sum += code + number + qint64(value) + n + text[0];
    }
    return sum;
}

// The same, each read building a heap object with a QString.
qint64 HeapReadAll(TPlainBuffer &buffer)
{
    qint64 sum = 0;
    for (int i = 0; i < KObjects; ++i) {
        quint32 code;
        quint16 n;
        auto *object = new TPlainObject;
        buffer.Get(&code, 4);
        buffer.Get(&object->Number, 4);
        buffer.Get(&object->Value, 8);
        buffer.Get(&n, 2);
        // Left unfilled because the next line overwrites every unit; filling it first would slow
        // the baseline and flatter the stream.
        object->Symbol = QString(n, Qt::Uninitialized);
        buffer.Get(object->Symbol.data(), size_t(n) * 2);
        sum += code + object->Number + object->Symbol.size();
        // Makes the object count as used, so that the compiler cannot drop the allocation and the
        // work on it.
        benchmark::DoNotOptimize(object);
        delete object;
    }
    return sum;
}

// Runs the callable once. The steady clock does not jump when the system time is set, so the
// difference is never negative.
template <class F> double Seconds(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prints the ratios only if both sides produced the same number of bytes.
void ReportRatios()
{
    // The minimum over the rounds is kept, so the first round, in which the buffers still grow,
    // and rounds disturbed by other processes drop out of the result.
    constexpr int KRounds = 7;
    const QString symbol = QStringLiteral("R-100");
    TBenchItem item;
    item.Symbol = symbol;
    TObjectStream stream;
    TPlainBuffer plain;
    // Best of the rounds, the phases interleaved so that they share the machine's state.
    double zrgWrite = 1e9, zrgRead = 1e9, plainWrite = 1e9, plainRead = 1e9, heapRead = 1e9;
    qint64 zrgBytes = 0;
    qint64 sum = 0;
    for (int round = 0; round < KRounds; ++round) {
        zrgWrite = std::min(zrgWrite, Seconds([&] {
                                stream.ClearMemory();
                                WriteAll(stream, item);
                            }));
        // Taken outside the timed calls, while the stream holds exactly this round's objects.
        zrgBytes = stream.GetSize();
        zrgRead = std::min(zrgRead, Seconds([&] {
                               stream.SetPosition(0);
                               ReadAll(stream);
                           }));
        plainWrite = std::min(plainWrite, Seconds([&] {
                                  plain.Clear();
                                  PlainWriteAll(plain, symbol);
                              }));
        // Both plain reads go over the bytes that PlainWriteAll left in this round, so each one
        // has to rewind first.
        plainRead = std::min(plainRead, Seconds([&] {
                                 plain.Rewind();
                                 sum += PlainReadAll(plain);
                             }));
        heapRead = std::min(heapRead, Seconds([&] {
                                plain.Rewind();
                                sum += HeapReadAll(plain);
                            }));
    }
    // Uses the sum of all reads, so that the compiler cannot remove the loops that produced it.
    benchmark::DoNotOptimize(sum);
    // Equal sizes are what makes the times comparable. One byte more per object on either side
    // would differ by 1,000,000 here and end the report.
    if (qint64(plain.Size()) != zrgBytes) {
        std::printf("baseline bytes %zu differ from the stream's %lld\n", plain.Size(), static_cast<long long>(zrgBytes));
        return;
    }
    // Decimal megabytes: 28,000,000 bytes print as 28.0 MB.
    const double mb = double(zrgBytes) / 1e6;
    std::printf("\n%d objects, %.1f MB, best of %d rounds (MB/s)\n", KObjects, mb, KRounds);
    std::printf("  write: object stream %8.0f   memcpy baseline %8.0f\n", mb / zrgWrite, mb / plainWrite);
    std::printf("  read:  object stream %8.0f   memcpy baseline %8.0f   heap-object baseline %8.0f\n", mb / zrgRead,
                mb / plainRead, mb / heapRead);
    // Baseline time over stream time, which equals stream throughput over baseline throughput
    // because the bytes are the same. With 10 ms for memcpy and 25 ms for the stream the ratio is
    // 0.4, which meets the goal of 0.333; higher is better.
    const double writeRatio = plainWrite / zrgWrite;
    const double readRatio = heapRead / zrgRead;
    std::printf("  ratio write / memcpy write:      %.3f  (goal at least 0.333: %s)\n", writeRatio,
                writeRatio >= 1.0 / 3 ? "met" : "NOT met");
    std::printf("  ratio read / heap-object read:   %.3f  (goal at least 0.5: %s)\n", readRatio,
                readRatio >= 0.5 ? "met" : "NOT met");
    // Printed for information, without a goal: the memcpy read builds no objects, while the stream
    // has to.
    std::printf("  ratio read / memcpy read:        %.3f\n", plainRead / zrgRead);
}


// ------------------------------------------------------------------ a mix of classes

struct TPlainMixed {
    // Needed because HeapReadMixed deletes the objects through this base; without it the second
    // string of TPlainMixC would not be released properly.
    virtual ~TPlainMixed() = default;
    qint32 Number = 0;
    double Value = 0;
    QString Symbol;
};
struct TPlainMixA : TPlainMixed {
    qint32 Extra = 0;
};
struct TPlainMixB : TPlainMixed {
    double Extra = 0;
};
struct TPlainMixC : TPlainMixed {
    QString Extra;
};

// Object i of the mix is of class i % 4: the plain item or one of the three others.
void WriteMixed(TObjectStream &s, TBenchItem *const items[4])
{
    for (int i = 0; i < KObjects; ++i) {
        // The order of items must be plain, A, B, C to match the codes PlainWriteMixed picks from
        // the same i % 4.
        TBenchItem *item = items[i % 4];
        item->Number = i;
        item->Value = i * 0.5;
        s.WriteObject(item);
    }
}

void PlainWriteMixed(TPlainBuffer &buffer, const QString &symbol)
{
    const quint16 n = quint16(symbol.size());
    for (int i = 0; i < KObjects; ++i) {
        const int kind = i % 4;
        // Kind 0 has the plain code; kinds 1 to 3 map to entries 0 to 2 of KMixCodes.
        const quint32 code = kind == 0 ? KBenchCode : KMixCodes[kind - 1];
        const qint32 number = i;
        const double value = i * 0.5;
        buffer.Put(&code, 4);
        buffer.Put(&number, 4);
        buffer.Put(&value, 8);
        buffer.Put(&n, 2);
        buffer.Put(symbol.constData(), size_t(n) * 2);
        // The extra fields need the size of the stream's, not their values: TMixA::Extra stays 0
        // there, while the number is written here. Four objects take 28 + 32 + 36 + 40 = 136
        // bytes, so the million makes 34,000,000.
        if (kind == 1) {
            buffer.Put(&number, 4);
        } else if (kind == 2) {
            buffer.Put(&value, 8);
        } else if (kind == 3) {
            buffer.Put(&n, 2);
            buffer.Put(symbol.constData(), size_t(n) * 2);
        }
    }
}

// Reads a 16-bit count and then that many UTF-16 units, the form in which PlainWriteMixed puts
// both the symbol and the extra text.
QString PlainText(TPlainBuffer &buffer)
{
    quint16 n;
    buffer.Get(&n, 2);
    QString text(n, Qt::Uninitialized);
    buffer.Get(text.data(), size_t(n) * 2);
    return text;
}

// Each read builds a heap object of the class its code names.
qint64 HeapReadMixed(TPlainBuffer &buffer)
{
    qint64 sum = 0;
    for (int i = 0; i < KObjects; ++i) {
        quint32 code;
        buffer.Get(&code, 4);
        TPlainMixed *object = nullptr;
        // Stands in for the class lookup by code that the object stream does. The buffer holds
        // only the four codes of PlainWriteMixed, so default means KMixCodes[2].
        switch (code) {
        case KBenchCode: object = new TPlainMixed; break;
        case KMixCodes[0]: object = new TPlainMixA; break;
        case KMixCodes[1]: object = new TPlainMixB; break;
        default: object = new TPlainMixC; break;
        }
        buffer.Get(&object->Number, 4);
        buffer.Get(&object->Value, 8);
        object->Symbol = PlainText(buffer);
        // The extra field follows the symbol, so it can be read only now. The static casts hold
        // because the same code chose the class above.
        if (code == KMixCodes[0])
            buffer.Get(&static_cast<TPlainMixA *>(object)->Extra, 4);
        else if (code == KMixCodes[1])
            buffer.Get(&static_cast<TPlainMixB *>(object)->Extra, 8);
        else if (code == KMixCodes[2])
            static_cast<TPlainMixC *>(object)->Extra = PlainText(buffer);
        sum += code + object->Number + object->Symbol.size();
        benchmark::DoNotOptimize(object);
        delete object;
    }
    return sum;
}

void ReportMixed()
{
    constexpr int KRounds = 7;
    const QString symbol = QStringLiteral("R-100");
    TBenchItem plainItem;
    TMixA a;
    TMixB b;
    TMixC c;
    // The plain writer puts the symbol twice for kind 3, so this text must be the same length for
    // the byte counts to agree.
    c.Extra = symbol;
    // Index k serves the objects with i % 4 == k, so the order must follow KMixCodes after the
    // plain item.
    TBenchItem *items[4] = {&plainItem, &a, &b, &c};
    for (TBenchItem *item : items)
        item->Symbol = symbol;
    TObjectStream stream;
    TPlainBuffer plain;
    double zrgWrite = 1e9, zrgRead = 1e9, plainWrite = 1e9, heapRead = 1e9;
    qint64 sum = 0;
    for (int round = 0; round < KRounds; ++round) {
        zrgWrite = std::min(zrgWrite, Seconds([&] {
                                stream.ClearMemory();
                                WriteMixed(stream, items);
                            }));
        // ReadAll serves the mix as well, because ReadObject finds the class itself and the caller
        // deletes through the pointer it returns.
        zrgRead = std::min(zrgRead, Seconds([&] {
                               stream.SetPosition(0);
                               ReadAll(stream);
                           }));
        plainWrite = std::min(plainWrite, Seconds([&] {
                                  plain.Clear();
                                  PlainWriteMixed(plain, symbol);
                              }));
        heapRead = std::min(heapRead, Seconds([&] {
                                plain.Rewind();
                                sum += HeapReadMixed(plain);
                            }));
    }
    benchmark::DoNotOptimize(sum);
    // The stream still holds the last round's objects here, so its size can be compared directly
    // with the plain buffer's.
    if (qint64(plain.Size()) != stream.GetSize()) {
        std::printf("mixed baseline bytes %zu differ from the stream's %lld\n", plain.Size(),
                    static_cast<long long>(stream.GetSize()));
        return;
    }
    const double mb = double(stream.GetSize()) / 1e6;
    std::printf("\n%d objects of 4 classes, %.1f MB, best of %d rounds (MB/s)\n", KObjects, mb, KRounds);
    std::printf("  write: object stream %8.0f   memcpy baseline %8.0f\n", mb / zrgWrite, mb / plainWrite);
    std::printf("  read:  object stream %8.0f   heap-object baseline %8.0f\n", mb / zrgRead, mb / heapRead);
    const double writeRatio = plainWrite / zrgWrite;
    const double readRatio = heapRead / zrgRead;
    std::printf("  ratio write / memcpy write:      %.3f  (goal at least 0.333: %s)\n", writeRatio,
                writeRatio >= 1.0 / 3 ? "met" : "NOT met");
    std::printf("  ratio read / heap-object read:   %.3f  (goal at least 0.5: %s)\n", readRatio,
                readRatio >= 0.5 ? "met" : "NOT met");
}

// ------------------------------------------------------------------ the file path

// The object stream through a file (header, buffered writes and reads) against the baseline
// buffer written with one write and read back with one read into the same reused buffer, then
// parsed into heap objects as the heap-object baseline does.
void ReportFile()
{
    constexpr int KRounds = 7;
    const QString symbol = QStringLiteral("R-100");
    TBenchItem item;
    item.Symbol = symbol;
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("bench.dat"));
    const QString plainName = dir.filePath(QStringLiteral("plain.dat"));
    // Shared by the writing and the reading stream of all rounds.
    TFileVerInfo info({QStringLiteral("BENCH---1.00")});
    TPlainBuffer plain;
    double zrgWrite = 1e9, zrgRead = 1e9, plainWrite = 1e9, plainRead = 1e9;
    qint64 sum = 0, bytes = 0;
    // Stays set once any round fails, so a single incomplete read suppresses the whole report.
    bool readFailed = false;
    for (int round = 0; round < KRounds; ++round) {
        zrgWrite = std::min(zrgWrite, Seconds([&] {
                                // The stream is destroyed at the end of the lambda, so opening,
                                // writing, closing and cleaning up all count.
                                auto s = TObjectStream::CreateFile(0, name, &info, fmCreate);
                                WriteAll(*s, item);
                                s->Close();
                                // The size of the stream's file serves for the MB/s of both
                                // columns; the ratios below rest on the times alone.
                                bytes = s->GetSize();
                            }));
        zrgRead = std::min(zrgRead, Seconds([&] {
                               auto s = TObjectStream::CreateFile(0, name, &info, fmOpenRead);
                               ReadAll(*s);
                           }));
        plainWrite = std::min(plainWrite, Seconds([&] {
                                  plain.Clear();
                                  PlainWriteAll(plain, symbol);
                                  // The file object goes out of scope inside the lambda, so its
                                  // flush and close are timed as well, like the stream's Close.
                                  QFile file(plainName);
                                  file.open(QIODevice::WriteOnly);
                                  file.write(plain.Data(), qint64(plain.Size()));
                              }));
        plainRead = std::min(plainRead, Seconds([&] {
                                 QFile file(plainName);
                                 file.open(QIODevice::ReadOnly);
                                 // A read that fell short must not be parsed, because HeapReadAll
                                 // expects all KObjects objects in the buffer.
                                 if (!plain.ReadFile(file))
                                     readFailed = true;
                                 else
                                     sum += HeapReadAll(plain);
                             }));
    }
    benchmark::DoNotOptimize(sum);
    if (readFailed) {
        std::printf("\nthe baseline file could not be read back whole\n");
        return;
    }
    const double mb = double(bytes) / 1e6;
    std::printf("\n%d objects through a file, %.1f MB, best of %d rounds (MB/s)\n", KObjects, mb, KRounds);
    std::printf("  write: object stream %8.0f   memcpy baseline and one write %8.0f\n", mb / zrgWrite, mb / plainWrite);
    std::printf("  read:  object stream %8.0f   one read and heap objects %8.0f\n", mb / zrgRead, mb / plainRead);
    const double writeRatio = plainWrite / zrgWrite;
    // The baseline time covers both the single read of the file and the building of the objects,
    // as the stream's time does.
    const double readRatio = plainRead / zrgRead;
    std::printf("  ratio write / baseline write:    %.3f  (goal at least 0.333: %s)\n", writeRatio,
                writeRatio >= 1.0 / 3 ? "met" : "NOT met");
    std::printf("  ratio read / baseline read:      %.3f  (goal at least 0.5: %s)\n", readRatio,
                readRatio >= 0.5 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    // The bench classes must be registered before the first read, since a read finds the class by
    // its code.
    RegisterStreamClass<TBenchItem>();
    RegisterStreamClass<TMixA>();
    RegisterStreamClass<TMixB>();
    RegisterStreamClass<TMixC>();
    RunRegisteredBenchmarks(argc, argv);
    // The reports run after the registered benchmarks and do their own timing, so their results do
    // not depend on the benchmark table.
    ReportRatios();
    ReportMixed();
    ReportFile();
    return 0;
}
