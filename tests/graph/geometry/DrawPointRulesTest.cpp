#include "graph/geometry/DrawPointRules.h"
#include "TestSupport.h"

namespace {

struct TOrthoCase {
    QPoint Point, Anchor, Expected;
};

TEST(DrawPointRulesTest, OrthoKeepsTheNearerAxisOrTakesTheDiagonal)
{
    const TOrthoCase cases[] = {
        {{10, 3}, {0, 0}, {10, 0}},     // flat: y falls onto the anchor
        {{10, 6}, {0, 0}, {10, 10}},    // steep enough: 45 degrees
        {{3, 10}, {0, 0}, {0, 10}},     // upright: x falls onto the anchor
        {{-10, 6}, {0, 0}, {-10, 10}},   // the diagonal keeps the point's side
        {{6, -10}, {0, 0}, {10, -10}},
        {{-6, -10}, {0, 0}, {-10, -10}},
        {{105, 203}, {100, 200}, {105, 205}}, // relative to the anchor
        {{0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OrthoPoint(c.Point, c.Anchor), c.Expected) << c.Point.x() << "," << c.Point.y();
}

struct TSnapCase {
    QPoint Point;
    qint32 Step;
    QPoint Zero, Expected;
};

TEST(DrawPointRulesTest, GridSnappingCountsFromTheZeroPointAndRoundsTiesToEven)
{
    const TSnapCase cases[] = {
        {{9, 13}, 5, {2, 2}, {7, 12}},
        {{9, 13}, 1, {2, 2}, {9, 13}},     // a step below 2 leaves the point
        {{9, 13}, 0, {2, 2}, {9, 13}},
        {{12, 0}, 4, {2, 0}, {10, 0}},     // 2.5 steps: to 2
        {{20, 0}, 4, {2, 0}, {18, 0}},     // 4.5 steps: to 4
        {{-12, -13}, 5, {0, 0}, {-10, -15}},
        {{16000, -16000}, 7, {3, -3}, {15998, -15998}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SnapToGrid(c.Point, c.Step, c.Zero), c.Expected) << c.Point.x() << "," << c.Point.y();
}

} // namespace
