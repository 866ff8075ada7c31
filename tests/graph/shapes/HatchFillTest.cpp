#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/HatchFill.h"
#include "lib/numbers/UndefinedValues.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// Hatches a polygon of the shared point buffer on a white 100 x 100 canvas, one unit a pixel.
QImage Hatched(const QVector<QPoint> &polygon, qint32 pattern, qint32 d)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    TDrawDevice device(painter);
    EnsurePointBuffer(int(polygon.size()));
    std::copy(polygon.begin(), polygon.end(), PointBuffer().begin());
    HatchFillPolygon(device, int(polygon.size()), pattern, d, 1);
    return image;
}

bool Ink(const QImage &image, int x, int y) { return image.pixelColor(x, y) != QColor(Qt::white); }

qint32 InkCount(const QImage &image, const QRect &area)
{
    qint32 count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += Ink(image, x, y);
    return count;
}

const QVector<QPoint> KSquare = {QPoint(20, 20), QPoint(80, 20), QPoint(80, 80), QPoint(20, 80)};

TEST(HatchFillTest, SpacingIsTheLargerOfDAndTheScaledSize)
{
    struct Case {
        qint32 D;
        double Scale;
        qint32 Spacing;
    } cases[] = {{10, 0.5, 10}, {10, 3, 30}, {10, -3, 30}, {10, 1, 10}, {10, UndefReal, 10}};
    for (const Case &c : cases)
        EXPECT_EQ(HatchSpacing(c.D, c.Scale), c.Spacing) << c.Scale;
}

TEST(HatchFillTest, NothingForTwoPointsOrPatternOne)
{
    EXPECT_EQ(InkCount(Hatched({QPoint(10, 10), QPoint(90, 90)}, 6, 5), QRect(0, 0, 100, 100)), 0);
    EXPECT_EQ(InkCount(Hatched(KSquare, 1, 5), QRect(0, 0, 100, 100)), 0);
    EXPECT_EQ(InkCount(Hatched(KSquare, 10, 5), QRect(0, 0, 100, 100)), 0);
}

TEST(HatchFillTest, EveryPatternStaysInsideThePolygon)
{
    // A triangle: the bounding box's corner beyond the hypotenuse stays white.
    const QVector<QPoint> triangle = {QPoint(10, 10), QPoint(90, 10), QPoint(10, 90)};
    for (qint32 pattern = 2; pattern <= 9; ++pattern) {
        SCOPED_TRACE(pattern);
        const QImage image = Hatched(triangle, pattern, 6);
        EXPECT_GT(InkCount(image, QRect(12, 12, 30, 30)), 0);
        EXPECT_EQ(InkCount(image, QRect(60, 60, 40, 40)), 0);
        EXPECT_EQ(InkCount(image, QRect(0, 0, 100, 9)), 0);
    }
}

TEST(HatchFillTest, LineDirectionsOfTheLinePatterns)
{
    // Horizontal lines at top + k d: a full row of ink at y = 30, none at y = 35.
    QImage image = Hatched(KSquare, 2, 10);
    EXPECT_GE(InkCount(image, QRect(25, 30, 50, 1)), 48);
    EXPECT_EQ(InkCount(image, QRect(25, 35, 50, 1)), 0);
    // Vertical lines: the same by columns.
    image = Hatched(KSquare, 3, 10);
    EXPECT_GE(InkCount(image, QRect(30, 25, 1, 50)), 48);
    EXPECT_EQ(InkCount(image, QRect(35, 25, 1, 50)), 0);
    // The grid has both.
    image = Hatched(KSquare, 6, 10);
    EXPECT_GE(InkCount(image, QRect(25, 30, 50, 1)), 48);
    EXPECT_GE(InkCount(image, QRect(30, 25, 1, 50)), 48);
    // Rising diagonals run from lower left to upper right: (30, 50) and (40, 40) lie on one.
    image = Hatched(KSquare, 4, 10);
    EXPECT_EQ(Ink(image, 30, 50), Ink(image, 40, 40));
    EXPECT_TRUE(Ink(image, 40, 40));
    EXPECT_FALSE(Ink(image, 45, 40));
    // Falling diagonals: (30, 30) and (40, 40) on one.
    image = Hatched(KSquare, 5, 10);
    EXPECT_TRUE(Ink(image, 40, 40));
    EXPECT_TRUE(Ink(image, 30, 30));
    EXPECT_FALSE(Ink(image, 45, 40));
}

TEST(HatchFillTest, MarksAreSeparate)
{
    // Squares of side 10 every 15 units from 25 on: the gaps between them stay white.
    for (qint32 pattern : {8, 9}) {
        SCOPED_TRACE(pattern);
        const QImage image = Hatched(KSquare, pattern, 10);
        EXPECT_GT(InkCount(image, QRect(25, 25, 11, 11)), 0);
        EXPECT_EQ(InkCount(image, QRect(37, 37, 2, 2)), 0);
    }
    // Squares have their corners drawn, circles not.
    EXPECT_TRUE(Ink(Hatched(KSquare, 8, 10), 25, 25));
    EXPECT_FALSE(Ink(Hatched(KSquare, 9, 10), 25, 25));
}

TEST(HatchFillTest, ZeroSpacingEnds)
{
    const QImage image = Hatched(KSquare, 7, 0);
    EXPECT_GT(InkCount(image, QRect(20, 20, 60, 60)), 0);
}

} // namespace
