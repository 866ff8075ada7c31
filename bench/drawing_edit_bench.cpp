// Edits drawings of 5,000 to 40,000 boxes on 10 layers as a designer does on a large plan: selects
// all, moves the selection, deletes it with undo, undoes and redoes the deletion, and selects by a
// frame over half of the drawing. The drawing's hit test runs once before the clock starts, as
// the window's first hover does, so that every step keeps the layers' spatial indexes up to date.
// Prints the time per object of each step and time(2N)/time(N) of the whole sequence (goal at
// most 2.2), and the undo of the deletion of everything per object at 40,000 objects against
// 5,000 in one run (goal at most 1.5).
#include "GrowthRatio.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/GraphRegistration.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/LibRegistration.h"
#include "platform/HeapSettings.h"

#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int KLayers = 10;
constexpr int KSpan = 30000;

class TBenchBox : public TGraphObject {
public:
    TBenchBox(qint32 x = 0, qint32 y = 0, qint32 size = 10) : TGraphObject(x, y), Size(size) {}
    qint32 Size;
    QRect Box() const { return QRect(QPoint(GetX(), GetY()), QPoint(GetX() + Size, GetY() + Size)); }
    bool IntersectsRect(const QRect &rect, bool) const override { return rect.intersects(Box()); }
    void AddToUpdateRegion(TUpdateRegion &region) const override { region.AddRect(GetX(), GetY(), GetX() + Size, GetY() + Size); }
    qint32 DistanceTo(qint32 x, qint32 y) const override
    {
        const QRect b = Box();
        return PointDistance(0, 0, std::max({b.left() - x, 0, x - b.right()}), std::max({b.top() - y, 0, y - b.bottom()}));
    }
};

std::unique_ptr<TVectPicture> MakeDrawing(int objects)
{
    auto picture = std::make_unique<TVectPicture>();
    for (int l = 1; l < KLayers; ++l) {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Ebene %1").arg(l));
        picture->AddLayer(layer);
    }
    const int side = int(std::ceil(std::sqrt(double(objects))));
    const int step = KSpan / side;
    for (int i = 0; i < objects; ++i) {
        const int x = -KSpan / 2 + (i % side) * step, y = -KSpan / 2 + (i / side) * step;
        picture->Layer(i % KLayers)->AddObject(new TBenchBox(x, y, step * 8 / 10));
    }
    return picture;
}

enum TStep { SelectAll, Move, Delete, Undo, Redo, Frame, StepCount };
const char *const KStepNames[StepCount] = {"select all", "move", "delete", "undo", "redo", "frame half"};

// One round edits a fresh drawing; the drawing is made and freed outside the clock.
struct TEditCase {
    explicit TEditCase(int objects) : Objects(objects) {}
    void Round()
    {
        auto picture = MakeDrawing(Objects);
        benchmark::DoNotOptimize(picture->FindObjectAt(0, 0, 50, false, false, nullptr));
        double times[StepCount] = {};
        auto start = std::chrono::steady_clock::now();
        const auto lap = [&](TStep step) {
            times[step] = SecondsSince(start);
            start = std::chrono::steady_clock::now();
        };
        picture->SelectAll(0);
        lap(SelectAll);
        picture->MoveSelectionBy(50, 50);
        lap(Move);
        picture->DeleteSelectionWithUndo();
        lap(Delete);
        picture->UndoLast();
        lap(Undo);
        picture->RedoLast();
        lap(Redo);
        picture->UndoLast();
        picture->DeselectAll(nullptr, false);
        start = std::chrono::steady_clock::now();
        picture->SelectInRect(-KSpan, -KSpan, 0, 0, KSpan);
        lap(Frame);
        benchmark::DoNotOptimize(picture->Selection().size());
        double total = 0;
        for (int s = 0; s < StepCount; ++s) {
            Steps[s] = std::min(Steps[s], times[s]);
            total += times[s];
        }
        Best = std::min(Best, total);
        picture.reset();
    }
    int Objects;
    double Steps[StepCount] = {1e9, 1e9, 1e9, 1e9, 1e9, 1e9};
    double Best = 1e9;
};

void BM_EditSequence(benchmark::State &state)
{
    TEditCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_object"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_EditSequence)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void PrintSteps(const TEditCase &c)
{
    std::printf("  %d objects, us per object:", c.Objects);
    for (int s = 0; s < StepCount; ++s)
        std::printf(" %s %.3f%s", KStepNames[s], c.Steps[s] * 1e6 / c.Objects, s + 1 < StepCount ? "," : "\n");
}

// The whole sequence must grow at most by the goal; each step's ratio is printed beside it, so that
// a step that grows faster than the others shows.
// Undo of the deletion of everything, per object, at 40,000 against 5,000 objects.
bool ReportUndoGoal()
{
    constexpr int KRounds = 9;
    constexpr double KGoal = 1.5;
    const auto growth = MeasureGrowth<TEditCase>(5000, 40000, KRounds);
    const TEditCase &small = *growth.Small, &large = *growth.Large;
    const double perSmall = small.Steps[Undo] / small.Objects, perLarge = large.Steps[Undo] / large.Objects;
    const double ratio = perLarge / perSmall;
    std::printf("\nundo of deleting everything: %.3f us per object at 5,000 objects, %.3f us at 40,000, "
                "ratio %.2f (goal at most %.1f)\n",
                perSmall * 1e6, perLarge * 1e6, ratio, KGoal);
    return ratio <= KGoal;
}

bool ReportGrowth()
{
    constexpr int KRounds = 3;
    constexpr double KGoal = 2.2;
    bool met = true;
    PrintGrowthClaim("editing a drawing", KRounds, KGoal);
    for (int n : {5000, 10000, 20000}) {
        const auto growth = MeasureGrowth<TEditCase>(n, 2 * n, KRounds);
        const TEditCase &single = *growth.Small, &twice = *growth.Large;
        if (n == 5000)
            PrintSteps(single);
        PrintSteps(twice);
        const double ratio = growth.Ratio();
        std::printf("  N = %6d: %7.2f ms -> %7.2f ms, ratio %.2f; per step:", n, single.Best * 1e3, twice.Best * 1e3,
                    ratio);
        for (int s = 0; s < StepCount; ++s)
            std::printf(" %s %.2f%s", KStepNames[s], twice.Steps[s] / single.Steps[s], s + 1 < StepCount ? "," : "\n");
        met = ratio <= KGoal && met;
    }
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    KeepHeapForEditing();
    QGuiApplication application(argc, argv);
    RegisterLibClasses();
    RegisterGraphClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    std::printf("undo goal %s\n", ReportUndoGoal() ? "met" : "NOT met");
    // The figures reach a pipe or file before anything at exit can drop them.
    std::fflush(stdout);
    return 0;
}
