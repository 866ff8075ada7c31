/*
 * Checks the integer geometry helpers against small tables of hand-computed cases: rounding,
 * distances, rectangle outlines, overlaps, angles and class codes. The helpers take plain
 * coordinates and the tests do not build on one another. The exception is RectsOverlap, which also
 * obeys a flag in the shared drawing context, so the flag is changed only through a scoped switch.
 */
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "TestSupport.h"

namespace {

TEST(DrawingGeometryTest, RoundingTiesGoToEven)
{
    // Values beyond the 32-bit range are held at its ends. The lowest is written as a subtraction
    // because 2147483648 alone does not fit an int.
    const std::pair<double, qint32> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2},
                                               {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(RoundReal(value), expected) << value;
}

TEST(DrawingGeometryTest, Distances)
{
    struct TCase {
        qint32 X1, Y1, X2, Y2, Expected;
    };
    // The third case spans 4000000000, more than a qint32 holds, so the result is capped instead
    // of wrapping.
    const TCase points[] = {{4, 4, 4, 4, 0},
                            {0, 0, 1, 1, 1},
                            {-2000000000, 0, 2000000000, 0, 2147483647},
                            {0, 0, 3, 4, 5}};
    for (const TCase &c : points)
        EXPECT_EQ(PointDistance(c.X1, c.Y1, c.X2, c.Y2), c.Expected) << c.X1 << " " << c.X2;

    // Segment from (0, 0) to (10, 10) and a horizontal one from (0, 0) to (10, 0).
    EXPECT_EQ(SegmentDistance(0, 10, 0, 0, 10, 10), 7);
    EXPECT_EQ(SegmentDistance(20, 20, 0, 0, 10, 10), 14); // on the line beyond the end: to that end
    EXPECT_EQ(SegmentDistance(15, 0, 0, 0, 10, 0), 5);
    EXPECT_EQ(SegmentDistance(5, -3, 0, 0, 10, 0), 3);
}

TEST(DrawingGeometryTest, RectangleOutline)
{
    // Rectangle from (0, 0) to (10, 6), given by its corners in the other order.
    EXPECT_EQ(RectOutlineDistance(5, 3, 10, 6, 0, 0), 3);  // the centre: half the smaller side
    // The larger offset counts, not the straight-line distance of about 5.83, which would round to
    // 6.
    EXPECT_EQ(RectOutlineDistance(-3, -5, 0, 0, 10, 6), 5); // 3 left and 5 above
    EXPECT_EQ(RectOutlineDistanceInner(1, 3, 0, 0, 10, 6), 0);
    EXPECT_EQ(PointToRectDistance(5, 3, 0, 0, 10, 6), 0);
    EXPECT_EQ(PointToRectDistance(12, 3, 0, 0, 10, 6), 2);

    struct TCase {
        qint32 X, Y, ExpectedX, ExpectedY;
    };
    // Outside points are clamped to the rectangle, inside ones move to the closest side. (3, 3) is
    // 3 away from the left, top and bottom alike, and the left side wins.
    const TCase nearest[] = {{-4, 20, 0, 6}, {2, 3, 0, 3}, {8, 3, 10, 3}, {5, 1, 5, 0}, {5, 5, 5, 6}, {3, 3, 0, 3}};
    for (const TCase &c : nearest) {
        // The function overwrites its first two arguments with the result, so it gets copies.
        qint32 x = c.X, y = c.Y;
        NearestRectOutlinePoint(x, y, 0, 0, 10, 6);
        EXPECT_EQ(QPoint(x, y), QPoint(c.ExpectedX, c.ExpectedY)) << c.X << "," << c.Y;
    }
}

TEST(DrawingGeometryTest, RectangleTests)
{
    // A negative width extends to the left: this rectangle covers x from -5 to 0.
    EXPECT_TRUE(PointInSizedRect(-5, 0, 0, 0, -5, 5));
    EXPECT_FALSE(PointStrictlyInSizedRect(-5, 1, 0, 0, -5, 5));
    EXPECT_TRUE(PointStrictlyInSizedRect(-4, 1, 0, 0, -5, 5));
    EXPECT_TRUE(RectsOverlap(0, 0, 10, 10, 2, 2, 4, 4));
    EXPECT_FALSE(RectsOverlap(0, 0, 10, 10, 11, 0, 12, 10));
    {
        // With the flag set, a rectangle wholly inside the other no longer overlaps; one sharing
        // its left edge does.
        TDrawingSwitch outline(&TDrawingContext::OutlineOnlyOverlap, true);
        EXPECT_FALSE(RectsOverlap(0, 0, 10, 10, 2, 2, 4, 4));
        EXPECT_TRUE(RectsOverlap(0, 0, 10, 10, 0, 2, 4, 4));
    }
    EXPECT_FALSE(DrawingContext().OutlineOnlyOverlap);
    // The third argument is an extent from the start, not an end x: 20 from (-5, 5) reaches (15,
    // 5), while 4 stops at x = -1, short of the rectangle.
    EXPECT_TRUE(SegmentCrossesRect(-5, 5, 20, 0, 0, 0, 10, 10));
    EXPECT_FALSE(SegmentCrossesRect(-5, 5, 4, 0, 0, 0, 10, 10));
    EXPECT_FALSE(SegmentCrossesRect(-5, 20, 20, 0, 0, 0, 10, 10));
    const QRect box(QPoint(0, 0), QPoint(10, 10));
    EXPECT_TRUE(SegmentMeetsBox(QPoint(-5, 5), QPoint(20, 5), box));
    EXPECT_TRUE(SegmentMeetsBox(QPoint(5, 5), QPoint(30, 40), box));
    EXPECT_TRUE(SegmentMeetsBox(QPoint(-5, 8), QPoint(8, -5), box));
    EXPECT_FALSE(SegmentMeetsBox(QPoint(-5, 20), QPoint(20, 20), box));
    // The bounding boxes overlap, but x + y stays at -2 along the segment, so it passes outside
    // the corner (0, 0).
    EXPECT_FALSE(SegmentMeetsBox(QPoint(-5, 3), QPoint(3, -5), box));
}

TEST(DrawingGeometryTest, DirectionsAndClassCodes)
{
    EXPECT_DOUBLE_EQ(VectorAngle(0, -3), -M_PI / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(-3, 0), M_PI);
    EXPECT_DOUBLE_EQ(DirectionDegrees(0, 0), 270);
    EXPECT_DOUBLE_EQ(DirectionDegrees(-1, 0), 180);
    EXPECT_DOUBLE_EQ(DirectionDegrees(1, -1), 315);
    EXPECT_DOUBLE_EQ(DirectionRadians(0, -2), 4.71238898038469);
    EXPECT_EQ(RotatePoint(10, 0, 0, 1), QPoint(0, 10));
    EXPECT_EQ(RotateVector(10, 0, M_PI), QPoint(-10, 0));
    const std::pair<qint32, qint32> codes[] = {{129, 129}, {130, 60}, {199, 129}, {1, 1}};
    for (const auto &[code, folded] : codes)
        EXPECT_EQ(FoldObjClass(code), folded) << code;
}

} // namespace
