// The shapes of a plan painted as a window shows them: lines and rectangles on layers of DWG
// colours, connectors of both shapes where pipe runs meet, the reference points of a block
// symbol, and the eight hatch patterns. The pictures are written as PNG files into the folder
// named by ZRG_SHOT_DIR when it is set.
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/Connector.h"
#include "graph/shapes/HatchFill.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

void Save(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

QColor Rgb(qint32 color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

TLayer *DwgLayer(TVectPicture &picture, const QString &name, qint32 pen, qint32 brush)
{
    auto *layer = new TLayer();
    layer->SetName(name);
    layer->SetPenColor(DwgColor(pen));
    layer->SetBrushColor(DwgColor(brush));
    layer->SetPenWidth(0);
    picture.AddLayer(layer);
    return layer;
}

TEST(ShapesSheetTest, PlanOfLinesRectanglesConnectorsAndReferencePoints)
{
    TVectPicture picture;
    TLayer *walls = DwgLayer(picture, QStringLiteral("WAENDE"), 5, 5);
    TLayer *zones = DwgLayer(picture, QStringLiteral("ZONEN"), 13, 31);
    TLayer *pipes = DwgLayer(picture, QStringLiteral("ROHRE"), 1, 1);
    TLayer *points = DwgLayer(picture, QStringLiteral("PUNKTE"), 250, 7);
    walls->AddObject(new TRectangleObject(10, 10, 290, 190));
    walls->AddObject(new TLineObject(150, 10, 150, 100));
    auto *filled = new TRectangleObject(170, 120, 270, 170);
    filled->SetFilled(true);
    zones->AddObject(filled);
    // Pipe runs: a tee junction (round connector, three runs) and a corner (square connector).
    TLineObject *runs[] = {new TLineObject(30, 60, 100, 60), new TLineObject(100, 60, 130, 60),
                           new TLineObject(100, 60, 100, 150), new TLineObject(100, 150, 40, 150)};
    for (TLineObject *run : runs)
        pipes->AddObject(run);
    auto *tee = new TConnector(100, 60);
    tee->StoreTyp(2);
    auto *corner = new TConnector(100, 150);
    picture.AddConnector(tee);
    picture.AddConnector(corner);
    for (TLineObject *run : {runs[0], runs[1], runs[2]})
        tee->AttachChild(run);
    for (TLineObject *run : {runs[2], runs[3]})
        corner->AttachChild(run);
    // The reference points of a block symbol (no marker blocks without the system blocks).
    const QPoint at[] = {QPoint(190, 40), QPoint(220, 40), QPoint(250, 40), QPoint(190, 80), QPoint(220, 80)};
    points->AddObject(new TRelativeSimpleInsertionPointObject(at[0].x(), at[0].y()));
    points->AddObject(new TRelativeConnectionPointObject(at[1].x(), at[1].y()));
    points->AddObject(new TRelativeMirrorHPointObject(at[2].x(), at[2].y()));
    points->AddObject(new TRelativeRotatePointObject(at[3].x(), at[3].y()));
    points->AddObject(new TRelativeSelectorPointObject(at[4].x(), at[4].y()));

    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2); // 0.5 drawing units per pixel
        picture.Paint(painter, false, 0.5);
        TDrawDevice device(painter);
        picture.ConnectorLayer()->Paint(device, 0.5);
    }
    Save(image, QStringLiteral("plan.png"));
    EXPECT_EQ(image.pixelColor(2 * 220, 2 * 150), Rgb(DwgColor(31)));  // the filled zone
    EXPECT_EQ(image.pixelColor(2 * 60, 2 * 60), Rgb(DwgColor(1)));     // a pipe run
    EXPECT_EQ(image.pixelColor(2 * 10, 2 * 100), Rgb(DwgColor(5)));    // the wall frame
    EXPECT_EQ(image.pixelColor(2 * 100, 2 * 60), QColor(Qt::white));   // inside the round connector
    EXPECT_EQ(image.pixelColor(2 * 194, 2 * 40), Rgb(DwgColor(250)));  // the cross of a reference point
    for (TLineObject *run : runs) {
        tee->DetachChild(run);
        corner->DetachChild(run);
    }
}

TEST(ShapesSheetTest, SheetOfTheHatchPatterns)
{
    QImage image(4 * 130 + 10, 2 * 130 + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TDrawDevice device(painter);
    for (qint32 pattern = 2; pattern <= 9; ++pattern) {
        const int column = (pattern - 2) % 4, row = (pattern - 2) / 4;
        const QPoint origin(10 + column * 130, 10 + row * 130);
        // A house-shaped polygon: the hatching keeps to its outline.
        const QVector<QPoint> polygon = {origin + QPoint(0, 40), origin + QPoint(60, 0), origin + QPoint(120, 40),
                                         origin + QPoint(120, 120), origin + QPoint(0, 120)};
        EnsurePointBuffer(int(polygon.size()));
        std::copy(polygon.begin(), polygon.end(), PointBuffer().begin());
        painter.setPen(QPen(Rgb(DwgColor(10 + 20 * pattern)), 0));
        HatchFillPolygon(device, int(polygon.size()), pattern, 12, 1);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(polygon.constData(), int(polygon.size()));
        painter.drawText(origin + QPoint(4, 116), QString::number(pattern));
        // Nothing outside the roof.
        EXPECT_EQ(image.pixelColor(origin + QPoint(5, 5)), QColor(Qt::white)) << pattern;
    }
    painter.end();
    Save(image, QStringLiteral("hatch-patterns.png"));
}

} // namespace
