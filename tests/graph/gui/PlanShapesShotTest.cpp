// Lines, rectangles, connectors at pipe junctions and the reference points of a block symbol in
// the drawing window, as a user sees them.
#include "graph/shapes/Connector.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

namespace {

QColor Rgb(qint32 color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

struct TPlanShapesShotTest : TDrawWndShotTest {
    TPlanShapesShotTest() : TDrawWndShotTest(QStringLiteral("WAENDE"), 0xFFFFFF) {}
    TLayer *DwgLayer(const QString &name, qint32 pen, qint32 brush)
    {
        auto *layer = new TLayer();
        layer->SetName(name);
        layer->SetPenColor(DwgColor(pen));
        layer->SetBrushColor(DwgColor(brush));
        layer->SetPenWidth(0);
        Picture.AddLayer(layer);
        return layer;
    }
    // The colour the window shows at a drawing point.
    QColor At(const QImage &shot, qint32 x, qint32 y) const
    {
        return shot.pixelColor(Wnd.viewport()->mapTo(&Wnd, QPoint(x + 400, y + 300)));
    }
};

} // namespace

TEST_F(TPlanShapesShotTest, LinesRectanglesConnectorsAndReferencePoints)
{
    TLayer *walls = DwgLayer(QStringLiteral("MAUERN"), 5, 5);
    TLayer *zones = DwgLayer(QStringLiteral("ZONEN"), 13, 31);
    TLayer *pipes = DwgLayer(QStringLiteral("ROHRE"), 1, 1);
    TLayer *points = DwgLayer(QStringLiteral("PUNKTE"), 250, 7);
    walls->AddObject(new TRectangleObject(-290, -190, 290, 190));
    walls->AddObject(new TLineObject(0, -190, 0, 0));
    auto *open = new TRectangleObject(30, 30, 130, 90);
    zones->AddObject(open);
    auto *filled = new TRectangleObject(150, 30, 270, 90);
    filled->SetFilled(true);
    zones->AddObject(filled);
    // Pipe runs: a tee (round connector, three runs) and a corner (square connector).
    TLineObject *runs[] = {new TLineObject(-250, -100, -100, -100), new TLineObject(-100, -100, -40, -100),
                           new TLineObject(-100, -100, -100, 100), new TLineObject(-100, 100, -220, 100)};
    for (TLineObject *run : runs)
        pipes->AddObject(run);
    auto *tee = new TConnector(-100, -100);
    tee->StoreTyp(2);
    auto *corner = new TConnector(-100, 100);
    Picture.AddConnector(tee);
    Picture.AddConnector(corner);
    for (TLineObject *run : {runs[0], runs[1], runs[2]})
        tee->AttachChild(run);
    for (TLineObject *run : {runs[2], runs[3]})
        corner->AttachChild(run);
    // The reference points of a block symbol (plain crosses without the system blocks).
    points->AddObject(new TRelativeSimpleInsertionPointObject(60, -150));
    points->AddObject(new TRelativeConnectionPointObject(110, -150));
    points->AddObject(new TRelativeMirrorHPointObject(160, -150));
    points->AddObject(new TRelativeRotatePointObject(210, -150));
    points->AddObject(new TRelativeSelectorPointObject(260, -150));

    const QImage shot = Shot("plan-shapes");
    // Points off the window's grid dots (every 10 units).
    EXPECT_EQ(At(shot, 213, 57), Rgb(DwgColor(31))); // inside the filled rectangle
    EXPECT_EQ(At(shot, 83, 57), QColor(Qt::white));  // inside the open one
    const auto coloured = [&](const QRect &area, qint32 dwg) {
        return Count(shot, area, [dwg](QRgb c) { return QColor(c) == Rgb(DwgColor(dwg)); });
    };
    EXPECT_GT(coloured(QRect(QPoint(61, 29), QPoint(99, 31)), 13), 30);    // the open one's frame
    EXPECT_GT(coloured(QRect(QPoint(-239, -101), QPoint(-201, -99)), 1), 30); // a pipe run
    EXPECT_GT(coloured(QRect(QPoint(-291, 21), QPoint(-289, 59)), 5), 30);  // the wall frame
    EXPECT_GT(coloured(QRect(QPoint(-1, -149), QPoint(1, -111)), 5), 30);   // the wall line
    // The round connector is hollow; its ring stands out from the pipe runs.
    EXPECT_EQ(At(shot, -99, -99), QColor(Qt::white));
    EXPECT_GT(Count(shot, QRect(QPoint(-105, -105), QPoint(-95, -95)), [](QRgb c) { return qGray(c) < 60; }), 4);
    // Every reference point shows its cross.
    for (qint32 x : {60, 110, 160, 210, 260})
        EXPECT_GT(Count(shot, QRect(QPoint(x - 5, -155), QPoint(x + 5, -145)),
                        [](QRgb c) { return QColor(c) == Rgb(DwgColor(250)); }),
                  3)
            << x;
    for (TLineObject *run : runs) {
        tee->DetachChild(run);
        corner->DetachChild(run);
    }
}
