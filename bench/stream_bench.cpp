// Writes and reads 1,000,000 small objects through the object stream, in memory and in a file,
// and reports the throughput (bytes per second).
#include "lib/LibRegistration.h"
#include "lib/ObjectStream.h"
#include "lib/StreamRegistry.h"
#include "lib/StreamableObject.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class TBenchItem : public TStreamableObject {
    ZRG_STREAMABLE()
public:
    qint32 Number = 0;
    double Value = 0;
    QString Symbol;
    void Load(TObjectStream &s) override
    {
        TStreamableObject::Load(s);
        Number = s.ReadInteger();
        Value = s.ReadDouble();
        Symbol = s.ReadString();
    }
    void Store(TObjectStream &s) override
    {
        TStreamableObject::Store(s);
        s.WriteInteger(Number);
        s.WriteDouble(Value);
        s.WriteString(Symbol);
    }
};
ZRG_STREAM_CLASS(TBenchItem, TStreamableObject, 0x7A000001)

constexpr int KObjects = 1000000;

void WriteAll(TObjectStream &s, TBenchItem &item)
{
    for (int i = 0; i < KObjects; ++i) {
        item.Number = i;
        item.Value = i * 0.5;
        s.WriteObject(&item);
    }
}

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
    for (auto _ : state) {
        TObjectStream s;
        WriteAll(s, item);
        s.SetPosition(0);
        ReadAll(s);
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
    TFileVerInfo info({QStringLiteral("BENCH---1.00")});
    qint64 bytes = 0;
    for (auto _ : state) {
        {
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterStreamClass<TBenchItem>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
