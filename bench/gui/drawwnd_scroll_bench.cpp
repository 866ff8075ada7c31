// Scrolls a drawing window (1000 x 700 pixels, 100 %) over drawings of 5,000 and 20,000 framed,
// filled boxes by one line step at a time, repainting after each step, and prints the time per
// step. Both drawings hold their boxes at the same density (the larger one covers four times the
// area), so a step shows the same number of boxes: the clipping, not the object count, bounds
// it. Goal: a step of the 20,000-object drawing at most twice one of the 5,000-object drawing.
#include "bench/GrowthRatio.h"
#include "graph/GraphRegistration.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/gui/DrawWnd.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/LibRegistration.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int KLayers = 10;
constexpr int KPitch = 200; // one box every 200 units on both axes
constexpr int KSteps = 200;

class TBenchBox : public TGraphObject {
public:
    TBenchBox(qint32 x, qint32 y, qint32 size) : TGraphObject(x, y), Size(size) {}
    qint32 Size;
    QRect Box() const { return QRect(QPoint(GetX(), GetY()), QPoint(GetX() + Size, GetY() + Size)); }
    void Draw(TDrawDevice &device, double) const override
    {
        const QRect b = Box();
        const QPoint corners[4] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
        DrawPolygon(device, corners, 3);
    }
    bool IntersectsRect(const QRect &rect, bool) const override { return rect.intersects(Box()); }
    void AddToUpdateRegion(TUpdateRegion &region) const override
    {
        region.AddRect(GetX(), GetY(), GetX() + Size, GetY() + Size);
    }
};

std::unique_ptr<TVectPicture> MakeDrawing(int objects)
{
    auto picture = std::make_unique<TVectPicture>();
    for (int l = 1; l < KLayers; ++l) {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Ebene %1").arg(l));
        layer->SetPenColor(0x202020 * l);
        layer->SetBrushColor(0x00C0FF - 0x100 * l);
        picture->AddLayer(layer);
    }
    const int side = int(std::ceil(std::sqrt(double(objects))));
    for (int i = 0; i < objects; ++i) {
        const int x = -side * KPitch / 2 + (i % side) * KPitch, y = -side * KPitch / 2 + (i / side) * KPitch;
        picture->Layer(i % KLayers)->AddObject(new TBenchBox(x, y, KPitch * 6 / 10));
    }
    return picture;
}

// Seconds per line step, the window starting at the drawing's top-left corner.
double StepSeconds(TVectPicture &picture)
{
    TDrawWndConfig config;
    TDrawWnd window;
    window.SetDrawConfig(&config);
    window.SetPicture(&picture);
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    const QRect e = picture.GetExtents(false);
    window.Tools().ShowRect(TDrawRect{e.left(), e.top(), e.left() + 1000, e.top() + 700}, 1.0);
    window.viewport()->repaint();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < KSteps; ++i) {
        window.Scroller()->VScroll(ScrollCode::LineDown, 0);
        window.viewport()->repaint();
    }
    const double seconds = SecondsSince(start);
    window.SetPicture(nullptr);
    return seconds / KSteps;
}

void BM_ScrollStep(benchmark::State &state)
{
    auto picture = MakeDrawing(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(StepSeconds(*picture));
}
BENCHMARK(BM_ScrollStep)->Arg(5'000)->Arg(20'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

struct TScrollCase : TBestTime {
    explicit TScrollCase(int objects) : Picture(MakeDrawing(objects)) {}
    void Round() { Keep(StepSeconds(*Picture)); }
    std::unique_ptr<TVectPicture> Picture;
};

bool ReportRatio(int rounds)
{
    const auto growth = MeasureGrowth<TScrollCase>(5'000, 20'000, rounds);
    const double ratio = growth.Ratio();
    std::printf("\nscroll step at 100 %%: 5,000 objects %.3f ms, 20,000 objects %.3f ms, ratio %.2f (goal at most 2)\n",
                growth.Small->Best * 1e3, growth.Large->Best * 1e3, ratio);
    return ratio <= 2;
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    QApplication application(argc, argv);
    RegisterLibClasses();
    RegisterGraphClasses();
    RunRegisteredBenchmarks(argc, argv);
    std::printf("goal %s\n", ReportRatio(3) ? "met" : "NOT met");
    return 0;
}
