// Shared buffers (pictures and files kept inside projects and catalogues): plain, with a name,
// with name, time and date; plain and compressed. The variant chooses the class.
#include "FuzzSupport.h"

#include "lib/collections/SharedItems.h"
#include "lib/streams/ObjectStream.h"

#include <memory>

namespace {

std::unique_ptr<TSharedBuffer> Make(int variant)
{
    switch (variant % 3) {
    case 0: return std::make_unique<TSharedBuffer>();
    case 1: return std::make_unique<TSharedBufferWithName>();
    default: return std::make_unique<TSharedBufferWithNameTimeDate>();
    }
}

void Init() {}

void Seeds(TFuzzSeeds &seeds)
{
    const QByteArray picture(300, 'p');
    for (int variant = 0; variant < 3; ++variant)
        for (bool z : {false, true})
            for (bool empty : {false, true}) {
                seeds.Add(QStringLiteral("class%1%2%3").arg(variant).arg(empty ? "-empty" : "").arg(z ? "-z" : ""),
                          FuzzSeed(quint8(variant), z, [&](TObjectStream &s) {
                              auto buffer = Make(variant);
                              if (!empty)
                                  buffer->SetData(picture.constData(), picture.size());
                              if (auto *named = dynamic_cast<TSharedBufferWithName *>(buffer.get()))
                                  named->SetName(QStringLiteral("Grundriss.bmp"));
                              buffer->Store(s);
                          }));
            }
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        auto buffer = Make(input.Variant);
        buffer->Load(*stream);
        FinishFuzzStream(*stream);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
