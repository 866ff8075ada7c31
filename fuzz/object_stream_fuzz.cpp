// An object-stream file: the header with its signatures, then objects of every class the program
// registers, read by registration code until the data end, and the end of compressed data.
#include "FuzzSupport.h"

#include "app/Startup.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"

#include <memory>

namespace {

constexpr int KMaxObjects = 32;

void Init() { RegisterAllClasses(); }

void Seeds(TFuzzSeeds &seeds)
{
    // One file per registered class that can be made empty, plain and compressed, and one file
    // holding an object of every such class.
    const QString all = seeds.ScratchFile(QStringLiteral("all.dat"));
    bool compressedAll = false;
    auto allStream = TObjectStream::CreateFileEx(0, all, &StandardFileVerInfo(), fmCreate, compressedAll, true, false);
    for (int i = 0; i < StreamRegistry().Count(); ++i) {
        const TStreamClass *cls = StreamRegistry().At(i)->Class;
        if (!cls->Factory)
            continue;
        for (bool compressed : {false, true}) {
            const QString name = QStringLiteral("%1%2").arg(QString::fromLatin1(cls->Name), compressed ? "-z" : "");
            const QString file = seeds.ScratchFile(name);
            try {
                std::unique_ptr<TStreamableObject> object(cls->Factory());
                bool z = compressed;
                auto s = TObjectStream::CreateFileEx(0, file, &StandardFileVerInfo(), fmCreate, z, true, false);
                s->WriteObject(object.get());
                s->Close();
                s.reset();
                seeds.AddFile(name, file);
                if (!compressed)
                    allStream->WriteObject(object.get());
            } catch (const std::exception &) {
                // a class that cannot store itself empty gives no seed
            }
        }
    }
    allStream->Close();
    allStream.reset();
    seeds.AddFile(QStringLiteral("all"), all);
}

void Run(const QByteArray &data)
{
    ReadsWithinContract([&] {
        auto stream = OpenBytesAsFile(data, QStringLiteral("fuzz.dat"), StandardFileVerInfo());
        for (int i = 0; i < KMaxObjects && stream->BytesLeft() != 0; ++i)
            std::unique_ptr<TStreamableObject> object(stream->ReadObject());
        stream->Close();
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
