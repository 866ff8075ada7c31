// Paints drawings of 5,000 to 40,000 framed, filled boxes with a short text on 10 layers into a
// 1920 x 1080 image, once fitted and once zoomed into one corner (the clip rectangle leaves most
// objects out), and hit-tests them at 1,000 points with the drawing's own hit test
// (TVectPicture::FindObjectAt, as a click or hover does). Prints the time per object and per query,
// time(2N)/time(N) of the fitted painting (goal at most 2.2) and zoomed/fitted per paint. A plan of
// real lines and rectangles (open and filled, on layers of DWG colours) is painted fitted and hit
// at 1,000 points by the drawing's hit test. A plan of notes (text labels in turn with Bezier curves
// reaching over ten cells, so that their segments sample at the cap of 600 points) is painted and
// hit the same way. A plan of 5,000 and 10,000 placed blocks (one entry of lines and a box, turned
// and mirrored in turn) is painted fitted.
//
// The spatial index's goals, in one run: the hit test per query on the boxes at 40,000 objects
// within 2 x the time at 5,000; painting the visible tenth of a plan of 40,000 boxes within 2 x the
// time for 5,000 (the plans grow at the density of a real plan, 5,000 boxes on 30,000 x 30,000
// units, and the window shows a tenth of the 5,000-box plan's area wherever the plan is larger).
#include "GrowthRatio.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/GraphObject.h"
#include "graph/GraphRegistration.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "lib/LibRegistration.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cmath>
#include <memory>

namespace {

constexpr int KLayers = 10;
constexpr int KSpan = 30000; // the drawing covers -15000 .. 15000 on both axes

class TBenchBox : public TGraphObject {
public:
    TBenchBox(qint32 x, qint32 y, qint32 size, const QString &text) : TGraphObject(x, y), Size(size), Text(text) {}
    qint32 Size;
    QString Text;
    QRect Box() const { return QRect(QPoint(GetX(), GetY()), QPoint(GetX() + Size, GetY() + Size)); }
    void Draw(TDrawDevice &device, double) const override
    {
        const QRect b = Box();
        const QPoint corners[4] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
        DrawPolygon(device, corners, 3);
        device.Painter().drawText(b.left() + 10, b.top() + 60, Text);
    }
    bool IntersectsRect(const QRect &rect, bool) const override { return rect.intersects(Box()); }
    void AddToUpdateRegion(TUpdateRegion &region) const override
    {
        region.AddRect(GetX(), GetY(), GetX() + Size, GetY() + Size);
    }
    qint32 DistanceTo(qint32 x, qint32 y) const override
    {
        const QRect b = Box();
        const qint32 dx = std::max({b.left() - x, 0, x - b.right()});
        const qint32 dy = std::max({b.top() - y, 0, y - b.bottom()});
        return PointDistance(0, 0, dx, dy);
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
        layer->SetFontSize(80);
        picture->AddLayer(layer);
    }
    // A square grid as dense as the object count asks.
    const int side = int(std::ceil(std::sqrt(double(objects))));
    const int step = KSpan / side;
    for (int i = 0; i < objects; ++i) {
        const int x = -KSpan / 2 + (i % side) * step, y = -KSpan / 2 + (i / side) * step;
        picture->Layer(i % KLayers)->AddObject(new TBenchBox(x, y, step * 8 / 10, QStringLiteral("R%1").arg(i % 100)));
    }
    return picture;
}

// Lines and rectangles, open and filled, in turn on a grid of cells.
std::unique_ptr<TVectPicture> MakePlan(int objects)
{
    auto picture = std::make_unique<TVectPicture>();
    for (int l = 1; l < KLayers; ++l) {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Plan %1").arg(l));
        layer->SetPenColor(DwgColor(10 * l + 2));
        layer->SetBrushColor(DwgColor(10 * l + 9));
        picture->AddLayer(layer);
    }
    const int side = int(std::ceil(std::sqrt(double(objects))));
    const int step = KSpan / side;
    for (int i = 0; i < objects; ++i) {
        const int x = -KSpan / 2 + (i % side) * step, y = -KSpan / 2 + (i / side) * step;
        const int size = step * 8 / 10;
        TGraphObject *object = nullptr;
        if (i % 3 == 0) {
            object = new TLineObject(x, y + size, x + size, y + (i % 2) * size / 2);
        } else {
            auto *rectangle = new TRectangleObject(x, y, x + size, y + size / 2);
            rectangle->SetFilled(i % 3 == 2);
            object = rectangle;
        }
        picture->Layer(i % KLayers)->AddObject(object);
    }
    return picture;
}

// Text labels and curves in turn on a grid of cells; each curve reaches over ten cells.
std::unique_ptr<TVectPicture> MakeNotes(int objects)
{
    auto picture = std::make_unique<TVectPicture>();
    for (int l = 1; l < KLayers; ++l) {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Notiz %1").arg(l));
        layer->SetPenColor(DwgColor(10 * l + 4));
        layer->SetFontSize(60);
        picture->AddLayer(layer);
    }
    const int side = int(std::ceil(std::sqrt(double(objects))));
    const int step = KSpan / side;
    for (int i = 0; i < objects; ++i) {
        const int x = -KSpan / 2 + (i % side) * step, y = -KSpan / 2 + (i / side) * step;
        TGraphObject *object = nullptr;
        if (i % 2 == 0) {
            auto *label = new TTextLabelObject(x, y, x + step / 3, y - step / 3);
            label->SetText(QStringLiteral("HK%1").arg(i % 50));
            label->StorePosition(i % 4 == 0 ? 2 : 4);
            object = label;
        } else {
            auto *curve = new TPolyBezierObject(x, y);
            curve->AppendPoint(QPoint(x + 5 * step, y + step / 2));
            curve->AppendPoint(QPoint(x + 10 * step, y - step / 3));
            curve->SmoothNode(3);
            curve->UpdateBounds();
            object = curve;
        }
        picture->Layer(i % KLayers)->AddObject(object);
    }
    return picture;
}

// The entry every placed block shows: a valve-like symbol of two lines and a box.
TCatBlockItem &BenchEntry()
{
    static std::unique_ptr<TCatBlockItem> entry = [] {
        std::unique_ptr<TCatBlockItem> e(TCatBlockItem::CreateNew(0));
        e->SetSymbol(QStringLiteral("VENTIL"));
        e->SetBlockFlags(TCatBlockItem::bfSmoothRotation | TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH);
        TLayer *layer = e->GetVectPicture()->FindDefaultLayer();
        layer->AddObject(new TLineObject(-60, -30, 60, 30));
        layer->AddObject(new TLineObject(-60, 30, 60, -30));
        layer->AddObject(new TRectangleObject(-20, -20, 20, 20));
        e->RefreshBlock();
        return e;
    }();
    return *entry;
}

// Placed blocks on a grid, turned and mirrored in turn.
std::unique_ptr<TVectPicture> MakeBlocks(int objects)
{
    auto picture = std::make_unique<TVectPicture>();
    TCatBlockItem &entry = BenchEntry();
    const int side = int(std::ceil(std::sqrt(double(objects))));
    const int step = KSpan / side;
    for (int i = 0; i < objects; ++i) {
        const int x = -KSpan / 2 + (i % side) * step, y = -KSpan / 2 + (i / side) * step;
        auto *block = new TCustomLinkedBlockObject(x, y);
        block->SetBlock(entry.GetMirroredBlock(i % 3 == 1, i % 4 == 2));
        block->SetRotation((i % 8) * M_PI / 8);
        picture->Layer(0)->AddObject(block);
    }
    return picture;
}

// The hit test of a click or hover: the drawing's own, within a pick distance of about five
// pixels at a plan's usual zoom.
constexpr qint32 KPickDistance = 50;

TGraphObject *HitTest(TVectPicture &picture, qint32 x, qint32 y)
{
    return picture.FindObjectAt(x, y, KPickDistance, false, false, nullptr);
}

struct TPlanCase : TBestTime {
    explicit TPlanCase(int objects, bool queries = false)
        : Objects(objects), IsQueries(queries), Picture(MakePlan(objects)), Image(1920, 1080, QImage::Format_RGB32)
    {
    }
    void Round()
    {
        Time([&] {
            if (IsQueries) {
                qint64 sum = 0;
                for (int i = 0; i < 1000; ++i)
                    sum += reinterpret_cast<quintptr>(
                        HitTest(*Picture, -KSpan / 2 + (i * 7919) % KSpan, -KSpan / 2 + (i * 104729) % KSpan));
                benchmark::DoNotOptimize(sum);
            } else {
                Image.fill(Qt::white);
                QPainter painter(&Image);
                Picture->PaintFitted(painter, Image.rect(), 0);
            }
        });
    }
    int Objects;
    bool IsQueries;
    std::unique_ptr<TVectPicture> Picture;
    QImage Image;
};

struct TPlanQueryCase : TPlanCase {
    explicit TPlanQueryCase(int objects) : TPlanCase(objects, true) {}
};
struct TNotesCase : TPlanCase {
    explicit TNotesCase(int objects, bool queries = false) : TPlanCase(objects, queries) { Picture = MakeNotes(objects); }
};
struct TBlocksCase : TPlanCase {
    explicit TBlocksCase(int objects) : TPlanCase(objects) { Picture = MakeBlocks(objects); }
};
struct TNotesQueryCase : TNotesCase {
    explicit TNotesQueryCase(int objects) : TNotesCase(objects, true) {}
};

enum TMode { Fitted, Zoomed, Queries };

struct TPaintCase : TBestTime {
    explicit TPaintCase(int objects, TMode mode = Fitted)
        : Objects(objects), Mode(mode), Picture(MakeDrawing(objects)), Image(1920, 1080, QImage::Format_RGB32)
    {
    }
    void Round()
    {
        Time([&] {
            if (Mode == Queries) {
                int found = 0;
                for (int i = 0; i < 1000; ++i)
                    found += HitTest(*Picture, -KSpan / 2 + (i * 7919) % KSpan, -KSpan / 2 + (i * 104729) % KSpan) != nullptr;
                benchmark::DoNotOptimize(found);
            } else {
                Image.fill(Qt::white);
                QPainter painter(&Image);
                if (Mode == Fitted) {
                    Picture->PaintFitted(painter, Image.rect(), 0);
                } else {
                    // A tenth of the drawing's width in the top left corner, at 1.5 units per pixel.
                    const double scale = 1.5;
                    painter.setWorldTransform(QTransform(1 / scale, 0, 0, 1 / scale, KSpan / 2 / scale, KSpan / 2 / scale));
                    TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect,
                                               QRect(-KSpan / 2, -KSpan / 2, int(1920 * scale), int(1080 * scale)));
                    Picture->Paint(painter, false, scale);
                }
            }
        });
    }
    int Objects;
    TMode Mode;
    std::unique_ptr<TVectPicture> Picture;
    QImage Image;
};

// Boxes at a real plan's density: the plan grows with the object count, 5,000 boxes cover the
// span of the drawings above. A window shows a tenth of the 5,000-box plan's area (its corner).
std::unique_ptr<TVectPicture> MakeGrownDrawing(int objects, int &span)
{
    constexpr int KCell = KSpan / 71; // 5,000 boxes fill 71 x 71 cells of the span
    const int side = int(std::ceil(std::sqrt(double(objects))));
    span = side * KCell;
    auto picture = std::make_unique<TVectPicture>();
    for (int l = 1; l < KLayers; ++l) {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Ebene %1").arg(l));
        layer->SetPenColor(0x202020 * l);
        layer->SetBrushColor(0x00C0FF - 0x100 * l);
        layer->SetFontSize(80);
        picture->AddLayer(layer);
    }
    for (int i = 0; i < objects; ++i) {
        const int x = -span / 2 + (i % side) * KCell, y = -span / 2 + (i / side) * KCell;
        picture->Layer(i % KLayers)->AddObject(new TBenchBox(x, y, KCell * 8 / 10, QStringLiteral("R%1").arg(i % 100)));
    }
    return picture;
}

struct TVisibleTenthCase : TBestTime {
    explicit TVisibleTenthCase(int objects) : Objects(objects), Image(1920, 1080, QImage::Format_RGB32)
    {
        Picture = MakeGrownDrawing(objects, Span);
        // A tenth of the 5,000-box plan's area in the window's aspect.
        const double area = double(KSpan) * KSpan / 10;
        Width = int(std::sqrt(area * 1920 / 1080));
        Height = int(area / Width);
        // The first paint builds the indexes, as the window's first paint does.
        Round();
        Best = 1e9;
    }
    void Round()
    {
        Time([&] {
            Image.fill(Qt::white);
            QPainter painter(&Image);
            const double scale = double(Width) / 1920;
            painter.setWorldTransform(QTransform(1 / scale, 0, 0, 1 / scale, Span / 2 / scale, Span / 2 / scale));
            TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect, QRect(-Span / 2, -Span / 2, Width, Height));
            Picture->Paint(painter, false, scale);
        });
    }
    int Objects;
    int Span = 0, Width = 0, Height = 0;
    std::unique_ptr<TVectPicture> Picture;
    QImage Image;
};

struct TZoomedCase : TPaintCase {
    explicit TZoomedCase(int objects) : TPaintCase(objects, Zoomed) {}
};
struct TQueryCase : TPaintCase {
    explicit TQueryCase(int objects) : TPaintCase(objects, Queries) {}
};

void BM_PaintFitted(benchmark::State &state)
{
    TPaintCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_object"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_PaintFitted)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_PaintZoomed(benchmark::State &state)
{
    TZoomedCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_object"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_PaintZoomed)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_FindAt1000Points(benchmark::State &state)
{
    TQueryCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_query"] = c.Best * 1e6 / 1000;
}
BENCHMARK(BM_FindAt1000Points)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_PlanPaintFitted(benchmark::State &state)
{
    TPlanCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_object"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_PlanPaintFitted)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PlanHitTests1000Points(benchmark::State &state)
{
    TPlanQueryCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_query"] = c.Best * 1e6 / 1000;
}
BENCHMARK(BM_PlanHitTests1000Points)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_NotesPaintFitted(benchmark::State &state)
{
    TNotesCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_object"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_NotesPaintFitted)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_NotesHitTests1000Points(benchmark::State &state)
{
    TNotesQueryCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_query"] = c.Best * 1e6 / 1000;
}
BENCHMARK(BM_NotesHitTests1000Points)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_BlocksPaintFitted(benchmark::State &state)
{
    TBlocksCase c(int(state.range(0)));
    for (auto _ : state)
        c.Round();
    state.counters["us_per_block"] = c.Best * 1e6 / c.Objects;
}
BENCHMARK(BM_BlocksPaintFitted)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The index's goals: 5,000 against 40,000 objects in one run, the cases timed in turn.
template <class TCase> double RatioAt40000(int rounds, double perUnit, const char *unit, const char *what, double goal,
                                          bool &met)
{
    const auto growth = MeasureGrowth<TCase>(5000, 40000, rounds);
    const double ratio = growth.Ratio();
    std::printf("  %s: %.3f %s at 5,000 objects, %.3f %s at 40,000, ratio %.2f (goal at most %.1f) %s\n", what,
                growth.Small->Best * perUnit, unit, growth.Large->Best * perUnit, unit, ratio, goal, ratio <= goal ? "met" : "NOT met");
    met = ratio <= goal && met;
    return ratio;
}

bool ReportIndexGoals()
{
    constexpr int KRounds = 5;
    bool met = true;
    std::printf("\nspatial index: 40,000 against 5,000 objects, best of %d rounds\n", KRounds);
    RatioAt40000<TQueryCase>(KRounds, 1e6 / 1000, "us per query", "hit test (FindObjectAt) of the boxes", 2.0, met);
    RatioAt40000<TVisibleTenthCase>(KRounds, 1e3, "ms per paint",
                                    "painting the visible tenth of a plan of boxes", 2.0, met);
    return met;
}

bool ReportGrowth()
{
    constexpr int KRounds = 5;
    bool met = true;
    PrintGrowthClaim("painting a drawing fitted", KRounds, 2.2);
    for (int n : {5000, 10000, 20000}) {
        TPaintCase fitted(n);
        TZoomedCase zoomed(n);
        TQueryCase queries(n);
        for (int r = 0; r < KRounds; ++r) {
            fitted.Round();
            zoomed.Round();
            queries.Round();
        }
        std::printf("  %d objects: %.3f us per object fitted, zoomed/fitted per paint %.3f, %.3f us per query\n", n,
                    fitted.Best * 1e6 / n, zoomed.Best / fitted.Best, queries.Best * 1e6 / 1000);
        met = ReportGrowthRatio<TPaintCase>(n, KRounds, 2.2) && met;
    }
    std::printf("plan of lines and rectangles, 10,000 and 20,000 objects: painting, then 1,000 hit tests\n");
    met = ReportGrowthRatio<TPlanCase>(10000, KRounds, 2.2) && met;
    met = ReportGrowthRatio<TPlanQueryCase>(10000, KRounds, 2.2) && met;
    std::printf("notes of text labels and curves, 10,000 and 20,000 objects: painting, then 1,000 hit tests\n");
    met = ReportGrowthRatio<TNotesCase>(10000, KRounds, 2.2) && met;
    met = ReportGrowthRatio<TNotesQueryCase>(10000, KRounds, 2.2) && met;
    std::printf("placed blocks, 5,000 and 10,000: painting fitted\n");
    for (int n : {5000, 10000}) {
        TBlocksCase blocks(n);
        for (int r = 0; r < KRounds; ++r)
            blocks.Round();
        std::printf("  %d blocks: %.3f us per block\n", n, blocks.Best * 1e6 / n);
    }
    met = ReportGrowthRatio<TBlocksCase>(5000, KRounds, 2.2) && met;
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatformByDefault();
    QGuiApplication application(argc, argv);
    RegisterLibClasses();
    RegisterGraphClasses();
    RunRegisteredBenchmarks(argc, argv);
    PrintGrowthGoal(ReportGrowth());
    std::printf("\nindex goals %s\n", ReportIndexGoals() ? "met" : "NOT met");
    // The figures reach a pipe or file before anything at exit can drop them.
    std::fflush(stdout);
    return 0;
}
