// Paints a generated 10,000 x 7,000-pixel one-bit TIF plan (walls on a 500-pixel grid), placed one
// drawing unit per pixel and read as from a drawing, into a 1000 x 700 window at 25 %, 50 % and
// 100 % zoom, ten times each. Prints the one-time cost of the display copies (built at the first
// zoomed-out painting), the time per repaint at each zoom and the 25 % repaint against the 100 %
// one (goal: at most 1): once as repaints follow each other, once with another picture read
// between them (as when a drawing holds several pictures), so that every repaint decodes.
#include "graph/pictures/RIPImage.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/streams/ObjectStream.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>

namespace {

constexpr int KWidth = 10000, KHeight = 7000;

QImage GeneratedPlan()
{
    QImage plan(KWidth, KHeight, QImage::Format_Mono);
    plan.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    plan.fill(1);
    for (int y = 0; y < KHeight; ++y) {
        uchar *line = plan.scanLine(y);
        const bool wallRow = y % 500 < 8;
        for (int x = 0; x < KWidth; ++x)
            if (wallRow || x % 500 < 8 || (x + y) % 997 == 0)
                line[x >> 3] &= uchar(~(0x80 >> (x & 7)));
    }
    return plan;
}

double Milliseconds(const std::chrono::steady_clock::time_point &since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Repaint(TRIPImage &image, double zoom, bool otherPictureBetween)
{
    if (otherPictureBetween)
        RIPCreateFromHBITMAP(QImage(8, 8, QImage::Format_RGB32));
    QImage window(1000, 700, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter p(&window);
    p.scale(zoom, zoom);
    TRIPPaintState state;
    state.ClipRect = QRect(0, 0, int(1000 / zoom), int(700 / zoom));
    const auto start = std::chrono::steady_clock::now();
    image.PaintScaled(p, 0, 0, KWidth, KHeight, 1.0 / zoom, state);
    return Milliseconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display the offscreen platform paints the same images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TRIPImage source;
    RIPCreateFromHBITMAP(GeneratedPlan());
    source.SetPicFormat(pfTIF);
    if (!source.StoreFromLibrary()) {
        std::printf("the plan could not be encoded\n");
        return 1;
    }
    TObjectStream stream;
    source.Store(stream);
    stream.SetPosition(0);
    TRIPImage image;
    image.Load(stream);
    std::printf("plan %d x %d, TIF %.1f kB\n", image.Width(), image.Height(), image.DataSize() / 1024.0);

    const double first = Repaint(image, 0.25, true);
    const double repaintOnce = Repaint(image, 0.25, true);
    std::printf("display copies: %.1f ms once (first painting %.1f ms, a repaint %.1f ms)\n", first - repaintOnce,
                first, repaintOnce);
    bool met = true;
    for (const bool between : {false, true}) {
        std::printf(between ? "another picture read between repaints:\n" : "repaints following each other:\n");
        double perZoom[3] = {};
        const double zooms[3] = {0.25, 0.5, 1.0};
        for (int z = 0; z < 3; ++z) {
            double total = 0;
            for (int i = 0; i < 10; ++i)
                total += Repaint(image, zooms[z], between);
            perZoom[z] = total / 10;
            std::printf("  zoom %3.0f %%: %.2f ms per repaint\n", zooms[z] * 100, perZoom[z]);
        }
        const double ratio = perZoom[0] / perZoom[2];
        std::printf("  repaint at 25 %% / 100 %%: %.2f (goal at most 1)\n", ratio);
        met = met && ratio <= 1.0;
    }
    return met ? 0 : 2;
}
