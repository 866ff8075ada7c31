/*
 * Paints a point object on a black 40 by 40 canvas and checks that the four pixels beside (10, 10)
 * take the pen colour while the diagonal neighbour (9, 9) stays black, which tells a cross from a
 * filled square.
 */
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/PointObject.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

QImage BlackCanvas()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(DrawingPrimitivesTest, PointIsACrossInItsLayerPen)
{
    QImage image = BlackCanvas();
    TPointObject point(10, 10);
    point.SetPenColor(0xFFFFFF);
    {
        QPainter painter(&image);
        TDrawDevice device(painter);
        point.PaintObject(device, 1);
    }
    for (const QPoint p : {QPoint(9, 10), QPoint(11, 10), QPoint(10, 9), QPoint(10, 11)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::black));
}

} // namespace
