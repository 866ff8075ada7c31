#include "graph/geometry/Geometry.h"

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

// The area-weighted centroid of the tessellator's triangles, in double precision: what the label
// point is defined as.
TPoint2D TriangleCentroid(const TPoint2DArray &points)
{
    double sumA = 0, sumX = 0, sumY = 0;
    for (const TTriangle2D &t : TriangulatePolygon2D(points)) {
        const double a = CoveredArea({t});
        sumA += a;
        sumX += a * (double(t.p[0].x) + t.p[1].x + t.p[2].x) / 3;
        sumY += a * (double(t.p[0].y) + t.p[1].y + t.p[2].y) / 3;
    }
    return {float(sumX / sumA), float(sumY / sumA)};
}

// Teeth 10 wide and 100 high every 20 units on a base 50 high.
TPoint2DArray Comb(int teeth)
{
    TPoint2DArray ring{{0, 0}, {float(20 * teeth), 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        const float x = float(20 * i);
        ring.insert(ring.end(), {{x + 20, 50}, {x + 15, 50}, {x + 15, 150}, {x + 5, 150}, {x + 5, 50}});
    }
    ring.push_back({0, 50});
    return ring;
}

// The ring of the label-point benchmark: a U of two arms and two half circles.
TPoint2DArray URing(int vertices)
{
    const int arc = vertices / 4, arm = vertices / 8;
    TPoint2DArray ring;
    const auto add = [&](double x, double y) {
        const TPoint2D p{float(std::lround(x)), float(std::lround(y))};
        if (ring.empty() || !(ring.back() == p))
            ring.push_back(p);
    };
    for (int i = 0; i < arm; ++i)
        add(-10000, 10000 - 10000.0 * i / arm);
    for (int i = 0; i <= arc; ++i)
        add(-10000 * std::cos(M_PI * i / arc), -10000 * std::sin(M_PI * i / arc));
    for (int i = 1; i <= arm; ++i)
        add(10000, 10000.0 * i / arm);
    for (int i = 0; i < arm; ++i)
        add(6000, 10000 - 10000.0 * i / arm);
    for (int i = 0; i <= arc; ++i)
        add(6000 * std::cos(M_PI * i / arc), -6000 * std::sin(M_PI * i / arc));
    for (int i = 1; i < arm; ++i)
        add(-6000, 10000.0 * i / arm);
    return ring;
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

TEST(GeometryTest, InnerPointIsTheAreaCentroidOfConcaveThinAndHoledRings)
{
    struct TCase {
        const char *Name;
        TPoint2DArray Points;
        TPoint2D Expected;
    };
    const TCase cases[] = {
        // Triangle (0,0) (100,50) (0,100) less (0,0) (50,50) (0,100): the centroid is the notch.
        {"chevron", Ring({{0, 0}, {100, 50}, {0, 100}, {50, 50}}), {50, 50}},
        // Side lengths of 300,000 against a height of 2: Heron's formula loses the area.
        {"thin triangle", Ring({{0, 0}, {300000, 1}, {0, 2}}), {100000, 1}},
        {"thin triangle, other turn", Ring({{0, 2}, {300000, 1}, {0, 0}}), {100000, 1}},
        // Square 100 x 100 with the hole (60..80, 20..40) reached over a bridge from (0,0).
        {"hole turned back",
         Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {60, 20}, {60, 40}, {80, 40}, {80, 20}, {60, 20}}),
         {(500000.0f - 28000) / 9600, (500000.0f - 12000) / 9600}},
        // The hole in the same turn is wound twice and filled once.
        {"hole in the same turn",
         Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {60, 20}, {80, 20}, {80, 40}, {60, 40}, {60, 20}}),
         {50, 50}},
        // Repeated vertices, also the first one at the end, change nothing.
        {"repeated vertices", Ring({{0, 0}, {0, 0}, {100, 0}, {100, -100}, {100, -100}, {0, -100}, {0, 0}}), {50, -50}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TPoint2D p = PolygonInnerPoint2D(c.Points);
        EXPECT_NEAR(p.x, c.Expected.x, 0.01);
        EXPECT_NEAR(p.y, c.Expected.y, 0.01);
    }
}

TEST(GeometryTest, InnerPointAgreesWithTheTrianglesForRingsThatTouchOrCrossThemselves)
{
    // A crossing wound once each way, a vertex touched twice, an edge running back over its
    // neighbour; large rings (their edges are compared cell by cell) simple, with a twisted
    // tooth far from the start, and going round twice.
    TPoint2DArray twisted = Comb(60);
    std::swap(twisted[twisted.size() - 4], twisted[twisted.size() - 3]);
    TPoint2DArray twice = Comb(60);
    for (int i = 0; i < 40; ++i)
        twice.push_back({float(100 + 20 * i), 10});
    twice.insert(twice.end(), {{900, 10}, {900, 40}, {100, 40}});
    struct TCase {
        const char *Name;
        TPoint2DArray Points;
    };
    const TCase cases[] = {
        {"crossing, loops of both turns", Ring({{0, 0}, {200, 200}, {200, 0}, {0, 100}})},
        {"vertex touched twice", Ring({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100},
                                       {0, 100}})},
        {"edge running back", Ring({{0, 0}, {100, 0}, {100, 100}, {100, 50}, {150, 50}, {0, 100}})},
        {"square", Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}})},
        {"comb", Comb(60)},
        {"U of 2000 vertices", URing(2000)},
        {"comb with a twisted tooth", twisted},
        {"comb going round twice", twice},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TBox2D box = PolygonBox2D(c.Points);
        const double tolerance = 1e-4 * std::max(box.width, box.height) + 1e-3;
        const TPoint2D expected = TriangleCentroid(c.Points), p = PolygonInnerPoint2D(c.Points);
        EXPECT_NEAR(p.x, expected.x, tolerance);
        EXPECT_NEAR(p.y, expected.y, tolerance);
    }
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
