// Integer sets (their stored blocks) and the item arrays of the 16-bit catalogue format, plain
// and compressed. Variant 0: a set; 1: an array header with its items skipped; 2: two sets
// read into one (blocks merge with those present).
#include "FuzzSupport.h"

#include "lib/collections/IntSets.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

namespace {

void Init() {}

void WriteSet(TObjectStream &stream, std::initializer_list<qint32> values)
{
    TIntSet set;
    for (qint32 v : values)
        set.Include(v);
    set.WriteData(stream);
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("empty"), 0, [](TObjectStream &s) { WriteSet(s, {}); });
    seeds.AddPlainAndCompressed(QStringLiteral("low"), 0, [](TObjectStream &s) { WriteSet(s, {0, 7, 255}); });
    seeds.AddPlainAndCompressed(QStringLiteral("blocks"), 0, [](TObjectStream &s) {
        WriteSet(s, {3, 300, -5, 70000, -900000, 123456789, UndefInt, 256, 511, -256});
    });
    seeds.AddPlainAndCompressed(QStringLiteral("array"), 1, [](TObjectStream &s) {
        WriteArrayHeader16(s, 3, 4);
        for (qint32 v : {1, 2, 3})
            s.WriteInteger(v);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("two"), 2, [](TObjectStream &s) {
        WriteSet(s, {1, 1000, -1000});
        WriteSet(s, {2, 1001, 99999});
    });
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        TIntSet set;
        switch (input.Variant % 3) {
        case 0: set.ReadData(*stream); break;
        case 1: SkipArray16(*stream); break;
        default:
            set.ReadData(*stream);
            set.ReadData(*stream);
            // The set read must answer its questions.
            set.Contains(set.LowBound());
            set.Contains(set.HighBound());
            break;
        }
        FinishFuzzStream(*stream);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
