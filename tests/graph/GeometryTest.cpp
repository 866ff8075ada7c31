#include "graph/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TPoint2DArray Ring(std::initializer_list<TPoint2D> points) { return TPoint2DArray(points); }

// Twice the signed area of the triangles, summed: the covered area when every triangle is counted
// positively.
double CoveredArea(const TTriangle2DArray &triangles)
{
    double sum = 0;
    for (const TTriangle2D &t : triangles)
        sum += std::fabs((double(t.p[1].x) - t.p[0].x) * (double(t.p[2].y) - t.p[0].y) -
                         (double(t.p[2].x) - t.p[0].x) * (double(t.p[1].y) - t.p[0].y)) / 2;
    return sum;
}

} // namespace

TEST(GeometryTest, InnerPointOfFewVerticesAndOfAreas)
{
    struct TCase {
        const char *Name;
        TPoint2DArray Points;
        TPoint2D Expected;
    };
    const TCase cases[] = {
        {"one vertex", Ring({{7, -3}}), {7, -3}},
        {"two vertices", Ring({{0, 0}, {10, 20}}), {5, 10}},
        {"rectangle", Ring({{0, 0}, {100, 0}, {100, -100}, {0, -100}}), {50, -50}},
        // L of the squares (0..200, 0..100) and (0..100, 100..200): centroid (250/3, 250/3).
        {"L shape", Ring({{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}}), {250.0f / 3, 250.0f / 3}},
        // All on one line: no area, the centre of the box.
        {"collinear", Ring({{0, 0}, {50, 50}, {100, 100}}), {50, 50}},
        {"all equal", Ring({{4, 4}, {4, 4}, {4, 4}}), {4, 4}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TPoint2D p = PolygonInnerPoint2D(c.Points);
        EXPECT_FALSE(IsUndefinedPoint2D(p));
        EXPECT_NEAR(p.x, c.Expected.x, 0.01);
        EXPECT_NEAR(p.y, c.Expected.y, 0.01);
    }
    EXPECT_TRUE(IsUndefinedPoint2D(PolygonInnerPoint2D({})));
}

TEST(GeometryTest, BowTieIsTriangulatedByTheNonzeroRuleWithAVertexAtTheCrossing)
{
    // (0,0) (100,100) (100,0) (0,100): two triangles meeting at (50, 50), 2500 each.
    const TPoint2DArray tie = Ring({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    const TTriangle2DArray triangles = TriangulatePolygon2D(tie);
    ASSERT_FALSE(triangles.empty());
    EXPECT_NEAR(CoveredArea(triangles), 5000, 0.5);
    bool crossing = false;
    for (const TTriangle2D &t : triangles)
        for (const TPoint2D &p : t.p)
            crossing = crossing || (std::fabs(p.x - 50) < 0.01 && std::fabs(p.y - 50) < 0.01);
    EXPECT_TRUE(crossing);
    const TPoint2D c = PolygonInnerPoint2D(tie);
    EXPECT_NEAR(c.x, 50, 0.01);
    EXPECT_NEAR(c.y, 50, 0.01);
}

TEST(GeometryTest, TessellationCoversLargeRingsAndGivesNothingForBadCoordinates)
{
    // A star of many points: the tessellator adds no vertices, but the triangles cover the area.
    TPoint2DArray star;
    const int n = 2000;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = i % 2 ? 1000 : 600;
        star.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    for (int i = 0; i < n; ++i) {
        const TPoint2D &p = star[size_t(i)], &q = star[size_t((i + 1) % n)];
        area += (double(p.x) * q.y - double(q.x) * p.y) / 2;
    }
    EXPECT_NEAR(CoveredArea(TriangulatePolygon2D(star)), std::fabs(area), std::fabs(area) * 1e-4);

    // A ring crossing itself many times needs more new vertices than any fixed buffer would hold.
    TPoint2DArray zigzag;
    for (int i = 0; i < 400; ++i)
        zigzag.push_back({float(i * 10), float(i % 2 ? 1000 : -1000)});
    for (int i = 0; i < 400; ++i)
        zigzag.push_back({float(i * 10 + 5), float(i % 2 ? -1000 : 1000)});
    EXPECT_FALSE(TriangulatePolygon2D(zigzag).empty());

    const TPoint2DArray bad = Ring({{0, 0}, {NAN, 5}, {10, 10}});
    EXPECT_TRUE(TessellatePolygon2D(bad).empty());
    // The largest offsets a stored polygon can have.
    const float big = 2147483647.0f;
    const TPoint2D centre = PolygonInnerPoint2D(Ring({{0, 0}, {big, 0}, {big, big}, {0, big}}));
    EXPECT_NEAR(centre.x / big, 0.5, 1e-3);
    EXPECT_NEAR(centre.y / big, 0.5, 1e-3);
}

TEST(GeometryTest, PointInPolygonCountsCrossingsEvenOdd)
{
    const TPoint2DArray square = Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    struct TCase {
        TPoint2D P;
        bool Inside;
    };
    const TCase cases[] = {
        {{50, 50}, true},  {{150, 50}, false}, {{-1, 50}, false},
        {{50, 100}, true}, // on the top edge (y = max): counted
        {{50, 0}, false},  // on the bottom edge
        {{100, 50}, true}, // on a counted crossing
    };
    for (const TCase &c : cases)
        EXPECT_EQ(PointInPolygon2D(square, c.P), c.Inside) << c.P.x << "," << c.P.y;
    // Level with a vertex of a diamond: the two edges at it count once together.
    const TPoint2DArray diamond = Ring({{50, 0}, {100, 50}, {50, 100}, {0, 50}});
    EXPECT_TRUE(PointInPolygon2D(diamond, {20, 50}));
    EXPECT_FALSE(PointInPolygon2D(diamond, {-20, 50}));
    EXPECT_FALSE(PointInPolygon2D(Ring({{0, 0}, {100, 100}}), {50, 50}));
}

TEST(GeometryTest, NearestOutlinePointTakesTheFirstOfEquallyNearEdges)
{
    const TPoint2DArray square = Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    int segment = -1;
    TPoint2D p = NearestPointOnPolygon2D(square, {50, 10}, segment);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(p, (TPoint2D{50, 0}));
    // (10, 10) is as near to edge 0 as to edge 3.
    p = NearestPointOnPolygon2D(square, {10, 10}, segment);
    EXPECT_EQ(segment, 0);
    p = NearestPointOnPolygon2D(square, {120, 120}, segment);
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(p, (TPoint2D{100, 100}));
    p = NearestPointOnPolygon2D(Ring({{0, 0}, {5, 5}}), {1, 1}, segment);
    EXPECT_EQ(segment, 0); // two vertices: zero segments at the origin
    EXPECT_EQ(p, (TPoint2D{0, 0}));
}

TEST(GeometryTest, SegmentsBoxesAndTriangles)
{
    EXPECT_EQ(NearestPointOnSegment2D({{0, 0}, {10, 0}}, {5, 5}), (TPoint2D{5, 0}));
    EXPECT_EQ(NearestPointOnSegment2D({{0, 0}, {10, 0}}, {-5, 5}), (TPoint2D{0, 0}));
    EXPECT_EQ(NearestPointOnSegment2D({{0, 0}, {10, 0}}, {15, 5}), (TPoint2D{10, 0}));
    EXPECT_EQ(NearestPointOnSegment2D({{3, 3}, {3, 3}}, {15, 5}), (TPoint2D{3, 3}));
    EXPECT_TRUE(IsUndefinedPoint2D(LineIntersection2D({{0, 0}, {10, 0}}, {{0, 5}, {10, 5}})));
    EXPECT_EQ(LineIntersection2D({{0, 0}, {10, 0}}, {{20, -5}, {20, 5}}), (TPoint2D{20, 0}));
    const TSegment2D outside = PolygonSegment2D(Ring({{0, 0}, {1, 1}, {2, 0}}), 3);
    EXPECT_TRUE(IsUndefinedPoint2D(outside.a));
    const TBox2D box = PolygonBox2D(Ring({{0, 0}, {100, -20}, {40, 60}}));
    EXPECT_EQ(Box2DLeft(box), 0);
    EXPECT_EQ(Box2DRight(box), 100);
    EXPECT_EQ(Box2DTop(box), 60);
    EXPECT_EQ(Box2DBottom(box), -20);
    const TTriangle2D t{{{0, 0}, {30, 0}, {0, 30}}};
    EXPECT_NEAR(TriangleArea2D(t), 450, 0.01);
    EXPECT_EQ(TriangleCentroid2D(t), (TPoint2D{10, 10}));
    EXPECT_TRUE(IsUndefinedPoint2D(TriangleCentroid2D({{{0, 0}, {10, 10}, {20, 20}}})));
    EXPECT_EQ(RoundX2D({2.5f, 0}), 2);
    EXPECT_EQ(RoundY2D({0, 3.5f}), 4);
}
