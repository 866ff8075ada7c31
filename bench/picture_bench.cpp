// Stores and loads drawings of 5,000, 10,000, 20,000 and 40,000 points over 10 layers (with one
// group of ten members per hundred objects) through the picture record, prints the time per
// object and reports how the time grows: time(2N)/time(N) (linear growth gives 2).
#include "GrowthRatio.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/PointObject.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int KLayers = 10;

std::unique_ptr<TVectPicture> MakeDrawing(int objects)
{
    auto picture = std::make_unique<TVectPicture>();
    // Starts at 1 and adds nine layers. The loop below uses indexes 0 to 9, so it relies on a new
    // picture already having one layer.
    for (int l = 1; l < KLayers; ++l) {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Ebene %1").arg(l));
        picture->AddLayer(layer);
    }
    TGroupObject *group = nullptr;
    for (int i = 0; i < objects; ++i) {
        auto *point = new TPointObject(i % 15000, (i * 7) % 15000);
        picture->Layer(i % KLayers)->AddObject(point);
        // Object 0 creates the first group, so group is set before any member is added. Objects 0
        // to 9 of each hundred join it, and as they lie on layers 0 to 9, each group spans all ten
        // layers.
        if (i % 100 == 0) {
            group = new TGroupObject();
            picture->GroupLayer()->AddObject(group);
        }
        if (i % 100 < 10)
            group->AddMember(point);
    }
    return picture;
}

// One round stores the drawing and loads it back.
struct TStoreLoadCase : TBestTime {
    explicit TStoreLoadCase(int objects) : Objects(objects), Picture(MakeDrawing(objects)) {}
    void Round()
    {
        Time([&] {
            TObjectStream stream;
            // Starts at 1 again in each round, so every round numbers the drawing from the same
            // value.
            qint32 counter = 1;
            Picture->NumberAndStore(stream, counter);
            // Writing leaves the position behind the stored data; loading has to begin at the
            // start.
            stream.SetPosition(0);
            std::unique_ptr<TVectPicture> read(TVectPicture::LoadFromStream(nullptr, stream));
            // Freeing the loaded drawing belongs to the timed work.
            read.reset();
        });
    }
    int Objects;
    std::unique_ptr<TVectPicture> Picture;
};

void BM_StoreAndLoadDrawing(benchmark::State &state)
{
    TStoreLoadCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    // Best is in seconds: 0.01 s for 5,000 objects gives 2 us per object.
    state.counters["us_per_object"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_StoreAndLoadDrawing)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

bool ReportGrowth()
{
    constexpr int KRounds = 7;
    bool met = true;
    PrintGrowthClaim("storing and loading a drawing", KRounds, 2.2);
    for (int n : {5000, 10000, 20000}) {
        // A separate case with a single round, used just for the time per object; the ratio below
        // is measured on its own.
        TStoreLoadCase probe(n);
        probe.Round();
        std::printf("  %d objects: %.3f us per object\n", n, probe.Best * 1e6 / n);
        // The call stands left of && so that it runs for every size; after a missed goal the other
        // order would skip the remaining measurements.
        met = ReportGrowthRatio<TStoreLoadCase>(n, KRounds, 2.2) && met;
    }
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterGraphClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    return 0;
}
