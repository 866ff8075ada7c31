// Finds the label point of polygons of 1,000 to 16,000 vertices (a U-shaped ring, which does not
// touch itself, so its label point comes from the outline) and splits them by a straight cut that
// crosses the ring four times; prints the time per vertex and how both times grow:
// time(2N)/time(N) (linear growth gives 2, goal 2.5) and time(16,000)/time(4,000) (linear growth
// gives 4, goal at most 5). For information it also prints the growth for the same ring running
// back over itself once, whose label point goes through the tessellator.
#include "GrowthRatio.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/PolygonObject.h"
#include "lib/LibRegistration.h"
#include "lib/messages/MessageBoxes.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace {

// A U of the vertices given: two arms from y = 10000 down to the arcs (outer radius 10000, inner
// 6000) around the origin.
std::vector<QPoint> UShape(int vertices)
{
    const int arc = vertices / 4, arm = vertices / 8;
    std::vector<QPoint> points;
    auto add = [&](double x, double y) {
        const QPoint p(int(std::lround(x)), int(std::lround(y)));
        if (points.empty() || points.back() != p)
            points.push_back(p);
    };
    for (int i = 0; i < arm; ++i) // outer left arm, downwards
        add(-10000, 10000 - 10000.0 * i / arm);
    for (int i = 0; i <= arc; ++i) // outer arc through y < 0
        add(-10000 * std::cos(std::numbers::pi * i / arc), -10000 * std::sin(std::numbers::pi * i / arc));
    for (int i = 1; i <= arm; ++i) // outer right arm, upwards
        add(10000, 10000.0 * i / arm);
    for (int i = 0; i < arm; ++i) // inner right arm, downwards
        add(6000, 10000 - 10000.0 * i / arm);
    for (int i = 0; i <= arc; ++i) // inner arc back
        add(6000 * std::cos(std::numbers::pi * i / arc), -6000 * std::sin(std::numbers::pi * i / arc));
    for (int i = 1; i < arm; ++i) // inner left arm, upwards
        add(-6000, 10000.0 * i / arm);
    return points;
}

std::unique_ptr<TPolygonObject> MakePolygon(int vertices, bool foldedBack = false)
{
    std::vector<QPoint> points = UShape(vertices);
    if (foldedBack) // two neighbours on the straight outer left arm swapped: the ring runs back over itself
        std::swap(points[2], points[3]);
    auto polygon = std::make_unique<TPolygonObject>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        polygon->AppendPoint(points[i]);
    return polygon;
}

struct TLabelPointCase : TBestTime {
    explicit TLabelPointCase(int vertices) : Polygon(MakePolygon(vertices)) {}
    void Round()
    {
        Time([&] { benchmark::DoNotOptimize(Polygon->GetInnerPoint()); });
    }
    std::unique_ptr<TPolygonObject> Polygon;
};

struct TFoldedLabelPointCase : TLabelPointCase {
    explicit TFoldedLabelPointCase(int vertices) : TLabelPointCase(vertices)
    {
        Polygon = MakePolygon(vertices, true);
    }
};

struct TSplitCase : TBestTime {
    explicit TSplitCase(int vertices) : Polygon(MakePolygon(vertices)), Cutter(-12000, 5000)
    {
        Cutter.AppendPoint(QPoint(12000, 5000));
    }
    void Round()
    {
        std::unique_ptr<TPolygonObject> polygon(CopyOf(*Polygon));
        std::vector<TGraphObject *> parts;
        bool cut = false;
        Time([&] { cut = polygon->SplitBy(Cutter, parts); });
        if (!cut || parts.size() != 2)
            std::printf("  the cut did not give three parts\n");
        for (TGraphObject *part : parts)
            delete part;
    }
    std::unique_ptr<TPolygonObject> Polygon;
    TPolyLineObject Cutter;
};

void BM_LabelPoint(benchmark::State &state)
{
    TLabelPointCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_vertex"] = c.Best * 1e6 / double(state.range(0));
}
BENCHMARK(BM_LabelPoint)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_Split(benchmark::State &state)
{
    TSplitCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_vertex"] = c.Best * 1e6 / double(state.range(0));
}
BENCHMARK(BM_Split)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

template <class TCase> bool ReportGrowth(const char *what)
{
    return ReportGrowthRatios<TCase>(what, {1000, 2000, 4000, 8000}, 15, 2.5);
}

// time(16,000 vertices) / time(4,000), interleaved, best of the rounds.
template <class TCase> bool ReportFourfold(const char *what)
{
    const auto growth = MeasureGrowth<TCase>(4000, 16000, 15);
    const double ratio = growth.Ratio();
    std::printf("\n%s: 4,000 vertices %.2f ms, 16,000 vertices %.2f ms, ratio %.2f (goal at most 5: %s)\n", what,
                growth.Small->Best * 1e3, growth.Large->Best * 1e3, ratio, ratio <= 5 ? "met" : "NOT met");
    return ratio <= 5;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    RegisterLibClasses();
    RegisterGraphClasses();
    ExchangeShowMessages(false);
    RunRegisteredBenchmarks(argc, argv);
    const bool label = ReportGrowth<TLabelPointCase>("label point of a polygon");
    const bool split = ReportGrowth<TSplitCase>("splitting a polygon by a cut crossing it four times");
    const bool labelFourfold = ReportFourfold<TLabelPointCase>("label point");
    const bool splitFourfold = ReportFourfold<TSplitCase>("split");
    PrintGrowthGoal(label && split && labelFourfold && splitFourfold);
    ReportGrowth<TFoldedLabelPointCase>("for information: label point of the ring running back over itself");
    return 0;
}
