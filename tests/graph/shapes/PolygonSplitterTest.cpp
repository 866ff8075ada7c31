/*
 * Checks how a polygon is divided along a polyline, first through the objects with their layers
 * and messages, then through the bare splitting functions. The fixed cases compare areas and
 * shared vertices worked out by hand. The random cases check with Boost.Geometry that the parts
 * tile the polygon, and compare the indexed cut with a plain reference cut on the same input. The
 * first part stays in the original polygon, and the others come back as new objects. Messages are
 * captured before a split through the objects begins, since a refused cut shows one.
 */
#include "graph/document/Layer.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/geometry/PolygonSplitter.h"
#include "graph/document/VectPicture.h"
#include "ReferencePolygonSplitter.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <cmath>
#include <memory>
#include <random>

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

// Boost's default polygon is clockwise and repeats its first point at the end, so the ring is
// closed here and then correct() turns it round if needed. The list must not be empty.
BPolygon ToBoost(const std::vector<QPoint> &points)
{
    BPolygon polygon;
    for (const QPoint &p : points)
        bg::append(polygon.outer(), BPoint(p.x(), p.y()));
    bg::append(polygon.outer(), BPoint(points.front().x(), points.front().y()));
    bg::correct(polygon);
    return polygon;
}

// The result is positive whichever way the points run, because ToBoost has put them in Boost's
// order; so the areas of parts can be added up.
double Area(const std::vector<QPoint> &points) { return bg::area(ToBoost(points)); }

std::unique_ptr<TPolygonObject> Ring(const std::vector<QPoint> &points)
{
    auto ring = std::make_unique<TPolygonObject>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        ring->AppendPoint(points[i]);
    return ring;
}

// Builds the divide line but hands it out as its base class, the type the callers pass to SplitBy.
std::unique_ptr<TPolyLineObject> Cutter(const std::vector<QPoint> &points)
{
    auto line = std::make_unique<TDividePolyLineObject>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        line->AppendPoint(points[i]);
    return line;
}

// A 1000 x 600 rectangle at (100, 200).
const std::vector<QPoint> KRectangle{{100, 200}, {1100, 200}, {1100, 800}, {100, 800}};

// Runs one split in its constructor and keeps what is left of it. The cutter lives only as long as
// the constructor; the polygon and its new parts stay for the checks.
struct TSplit {
    std::unique_ptr<TPolygonObject> Polygon;
    std::vector<std::unique_ptr<TGraphObject>> Parts;
    bool Cut = false;

    TSplit(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter) : Polygon(Ring(polygon))
    {
        auto line = Cutter(cutter);
        std::vector<TGraphObject *> parts;
        Cut = Polygon->SplitBy(*line, parts);
        // SplitBy hands back plain pointers. These parts are in no layer, so each goes straight
        // into a unique_ptr that frees it.
        for (TGraphObject *part : parts)
            Parts.emplace_back(part);
    }
    std::vector<QPoint> Part(size_t i) const
    {
        // Parts are held as general graph objects, and the cast relies on a split yielding
        // polygons; at() throws for an index without a part.
        return static_cast<TPolygonObject &>(*Parts.at(i)).AbsolutePoints();
    }
    bool Holds(const std::vector<QPoint> &points, const QPoint &p) const
    {
        return std::find(points.begin(), points.end(), p) != points.end();
    }
};

} // namespace

TEST(PolygonSplitterTest, StraightCutGivesTwoPartsAndThePolygonKeepsItsPositionAndFirstVertex)
{
    TSilentMessageCapture messages;
    TSplit split(KRectangle, {{600, 100}, {600, 900}});
    ASSERT_TRUE(split.Cut);
    ASSERT_EQ(split.Parts.size(), 1u);
    EXPECT_EQ(QPoint(split.Polygon->GetX(), split.Polygon->GetY()), QPoint(100, 200));
    EXPECT_EQ(split.Polygon->GetPoint(0), QPoint(0, 0));
    // The cut at x = 600 halves the 1000 units of width, so each side is 500 * 600 = 300000.
    EXPECT_DOUBLE_EQ(Area(split.Polygon->AbsolutePoints()), 300000);
    EXPECT_DOUBLE_EQ(Area(split.Part(0)), 300000);
    // The corner (1100, 200) must be in the new part, since the polygon keeps the side with its
    // first vertex (100, 200).
    EXPECT_TRUE(split.Holds(split.Part(0), QPoint(1100, 200)));
    EXPECT_TRUE(messages.Capture.Requests.isEmpty());
}

TEST(PolygonSplitterTest, CutsOfVariousShapes)
{
    struct TCase {
        const char *Name;
        std::vector<QPoint> Cutter;
        std::vector<double> Areas; // the polygon's, then the new parts'
        std::vector<QPoint> SharedVertices;
    };
    // The areas follow from the rectangle. A cut at x = 500 leaves 400 * 600 = 240000 on the side
    // of the first vertex and 600 * 600 = 360000 on the other. The V crosses the edge y = 200 at x
    // = 450 and 750 and has its tip at y = 500, so it takes 300 * 300 / 2 = 45000 away. An empty
    // list of areas stands for exactly two parts of unstated size.
    const TCase cases[] = {
        // Starts and ends inside: extended along its ends to the outline.
        {"inside to inside", {{500, 400}, {500, 600}}, {240000, 360000}, {{500, 200}, {500, 800}}},
        // The bend stays in both parts.
        {"bend inside", {{400, 100}, {600, 500}, {600, 900}}, {}, {{600, 500}}},
        // In, out, in, out: three parts.
        {"twice across", {{300, 100}, {300, 900}, {900, 900}, {900, 100}}, {120000, 360000, 120000}, {}},
        // In and out through the same edge, leaving nearer its start: a V is cut off.
        {"in and out through one edge", {{400, 100}, {600, 500}, {800, 100}}, {555000, 45000}, {{600, 500}}},
        {"in and out through one edge, backwards", {{800, 100}, {600, 500}, {400, 100}}, {555000, 45000}, {{600, 500}}},
        // Along an edge: nothing is cut there.
        {"along an edge", {{0, 200}, {1200, 200}}, {600000}, {}},
        // Consecutive equal points are ignored.
        {"repeated points", {{600, 100}, {600, 100}, {600, 900}, {600, 900}}, {300000, 300000}, {{600, 200}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSilentMessageCapture messages;
        TSplit split(KRectangle, c.Cutter);
        EXPECT_TRUE(messages.Capture.Requests.isEmpty());
        std::vector<std::vector<QPoint>> parts{split.Polygon->AbsolutePoints()};
        for (size_t i = 0; i < split.Parts.size(); ++i)
            parts.push_back(split.Part(i));
        double total = 0;
        for (const auto &part : parts)
            total += Area(part);
        // Holds for each case, also for the bend without listed areas: a cut must neither lose
        // area nor count it twice.
        EXPECT_DOUBLE_EQ(total, 600000);
        if (!c.Areas.empty()) {
            // The polygon's part first; the new parts in any order.
            ASSERT_EQ(parts.size(), c.Areas.size());
            std::vector<double> areas;
            for (const auto &part : parts)
                areas.push_back(Area(part));
            EXPECT_DOUBLE_EQ(areas.front(), c.Areas.front());
            std::vector<double> expected(c.Areas.begin() + 1, c.Areas.end());
            // The order of the new parts is not fixed, so both lists are sorted from the second
            // entry on. The first entry stays out of the sort because it must belong to the
            // original polygon.
            std::sort(areas.begin() + 1, areas.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(std::vector<double>(areas.begin() + 1, areas.end()), expected);
        } else {
            EXPECT_EQ(parts.size(), 2u);
        }
        // A crossing or a bend inside is a corner of the parts on both sides, so each of them must
        // have it as a vertex.
        for (const QPoint &shared : c.SharedVertices)
            for (const auto &part : parts)
                EXPECT_TRUE(split.Holds(part, shared)) << shared.x() << "," << shared.y();
        EXPECT_EQ(QPoint(split.Polygon->GetX(), split.Polygon->GetY()), QPoint(100, 200));
    }
}

TEST(PolygonSplitterTest, CutsThatMissOrAreInvalidShowTheirMessageAndChangeNothing)
{
    struct TCase {
        const char *Name;
        std::vector<QPoint> Cutter;
        qint64 Message;
    };
    // The first cutter passes at x = 2000, well right of the edge at 1100. The others are wrong in
    // themselves: two equal points that count as one, two segments that cross at (500, 500), and a
    // last segment that runs back over the one before.
    const TCase cases[] = {
        {"outside", {{2000, 0}, {2000, 900}}, 199758},
        {"one point", {{500, 500}, {500, 500}}, 199759},
        {"crossing itself", {{300, 100}, {700, 900}, {700, 100}, {300, 900}}, 199759},
        {"turning back", {{300, 100}, {300, 900}, {300, 500}}, 199759},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TSilentMessageCapture messages;
        TVectPicture picture;
        TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
        auto ring = Ring(KRectangle);
        auto line = Cutter(c.Cutter);
        layer->AddObject(line.get());
        std::vector<TGraphObject *> parts;
        EXPECT_FALSE(ring->SplitBy(*line, parts));
        EXPECT_TRUE(parts.empty());
        EXPECT_EQ(ring->AbsolutePoints(), KRectangle);
        // Only the low 16 bits of the number are compared: 199758 becomes 3150 and 199759 becomes
        // 3151.
        EXPECT_EQ(messages.Capture.OnlyEntry(), c.Message & 0xFFFF);
        EXPECT_TRUE(layer->ContainsObject(line.get()));
        // The refused cutter is still in the layer, but its unique_ptr owns it and frees it before
        // the picture goes, so the layer has to let go of it first.
        layer->RemoveObject(line.get());
    }
}

TEST(PolygonSplitterTest, PartsJoinTheLayerOfThePolygonAndTheCutterLeavesItsLayer)
{
    TSilentMessageCapture messages;
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
    // The polygon is released because it goes into the layer; a unique_ptr would free it while the
    // picture still holds it.
    auto *ring = Ring(KRectangle).release();
    layer->AddObject(ring);
    auto line = Cutter({{600, 100}, {600, 900}});
    layer->AddObject(line.get());
    std::vector<TGraphObject *> parts;
    ASSERT_TRUE(ring->SplitBy(*line, parts));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(layer->ContainsObject(parts.front()));
    // A successful cut takes the cutter out of its layer, so no RemoveObject is needed here. The
    // cutter object itself survives and is still owned by the test.
    EXPECT_FALSE(layer->ContainsObject(line.get()));
    EXPECT_EQ(line->GetLayer(), nullptr);
}

TEST(PolygonSplitterTest, AWalkThatNeverComesBackStopsAndGivesNoPart)
{
    TPolygonSplitter splitter({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{-5, 5}, {15, 5}}, {}, {});
    // A link that keeps the walk away from its start.
    splitter.PolygonPoints()[1]->Link = splitter.PolygonPoints()[1];
    std::vector<std::vector<QPoint>> out;
    // Vertex 1 now leads back to itself, so a walk that waits to meet its start again would go
    // round there without end. The call has to return all the same.
    splitter.CollectPolygons(out);
    // Other parts may still be found, but none with (0, 0), the corner whose walk gets stuck.
    for (const auto &list : out)
        EXPECT_FALSE(std::find(list.begin(), list.end(), QPoint(0, 0)) != list.end());
}

TEST(PolygonSplitterTest, RandomPolygonsSplitIntoPartsThatTileThem)
{
    // A fixed seed repeats the same polygons from run to run, so the run number in a failure
    // message leads back to its case.
    std::mt19937 random(110);
    std::uniform_real_distribution<double> unit(0, 1);
    // 500 polygons that the cut's middle point lies in.
    for (int run = 0, tested = 0; tested < 500; ++run) {
        SCOPED_TRACE(run);
        // A star-shaped polygon around the origin, counter-clockwise or not.
        const int n = 3 + int(unit(random) * 18);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(unit(random) * 2 * M_PI);
        // With the angles in order the outline goes round the origin once, so its edges do not
        // cross one another.
        std::sort(angles.begin(), angles.end());
        std::vector<QPoint> polygon;
        for (double a : angles) {
            const double r = 300 + unit(random) * 700;
            const QPoint p(qRound(r * std::cos(a)), qRound(r * std::sin(a)));
            // Two close angles can round to the same point, and the repeat is left out.
            if (polygon.empty() || polygon.back() != p)
                polygon.push_back(p);
        }
        // About half of the polygons run the other way round, so the result must not depend on the
        // direction.
        if (unit(random) < 0.5)
            std::reverse(polygon.begin(), polygon.end());
        const double area = Area(polygon);
        if (polygon.size() < 3 || area < 1000)
            continue;
        // A cut through a point near the centre, straight or with one bend, from outside to outside.
        const double a = unit(random) * M_PI, bend = (unit(random) - 0.5) * 1.2;
        const QPoint centre(qRound((unit(random) - 0.5) * 100), qRound((unit(random) - 0.5) * 100));
        // If all the angles fall within a half circle, the origin and points near it can lie
        // outside the polygon. Only a cut through an inside point is sure to divide it, which the
        // check for two parts below needs.
        if (!bg::within(BPoint(centre.x(), centre.y()), ToBoost(polygon)))
            continue;
        // The vertices are at most about 1000 from the origin, so 3000 units either way put both
        // ends outside. The bend is at most 0.6 radians, too little for the line to turn back on
        // itself.
        std::vector<QPoint> cutter{centre - QPoint(qRound(3000 * std::cos(a)), qRound(3000 * std::sin(a))), centre,
                                   centre + QPoint(qRound(3000 * std::cos(a + bend)), qRound(3000 * std::sin(a + bend)))};
        ++tested;
        std::vector<std::vector<QPoint>> parts;
        ASSERT_TRUE(SplitPolygonByPolyline(polygon, cutter, QPoint(), QPoint(), parts));
        std::vector<BPolygon> shapes;
        double sum = 0;
        for (const auto &part : parts) {
            // A list of fewer than three points has no area and is not counted as a part.
            if (part.size() < 3)
                continue;
            shapes.push_back(ToBoost(part));
            sum += bg::area(shapes.back());
        }
        EXPECT_GE(shapes.size(), 2u);
        // Crossings are rounded to whole units: the outline moves by less than a unit there.
        EXPECT_NEAR(sum, area, 4000);
        // The sum of the areas alone would miss a gap made up for by an overlap of the same size,
        // so each pair is also checked for common area. The limit leaves room for the rounded
        // crossings.
        for (size_t i = 0; i < shapes.size(); ++i)
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                BMulti common;
                bg::intersection(shapes[i], shapes[j], common);
                EXPECT_LT(bg::area(common), 2000) << i << " " << j;
            }
    }
}

namespace {

// What a cut gives: its parts, whether one closed, or the error it raised.
struct TCutOutcome {
    bool Closed = false;
    std::vector<std::vector<QPoint>> Parts;
    QString Error;
    bool operator==(const TCutOutcome &) const = default;
};

// Turns a cut into a value that can be compared, with the two errors as short words. Parts written
// before an error stay in the result and are compared too; another exception passes through and
// fails the test.
template <class Split> TCutOutcome OutcomeOf(Split split)
{
    TCutOutcome outcome;
    try {
        outcome.Closed = split(outcome.Parts);
    } catch (const ESplitPolylineOut &) {
        outcome.Error = QStringLiteral("out");
    } catch (const ESplitPolylineWrong &) {
        outcome.Error = QStringLiteral("wrong");
    }
    return outcome;
}

using TShapeMaker = std::vector<QPoint> (*)(std::mt19937 &);

// Both limits are included: 0 to 4 gives five values.
int Uniform(std::mt19937 &random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// Star-shaped around the origin.
std::vector<QPoint> StarShape(std::mt19937 &random)
{
    const int n = Uniform(random, 3, 40);
    std::vector<double> angles;
    // Angles come in steps of 1/10000 radian up to 6.2831, just short of a full turn. Equal angles
    // can occur and are kept.
    for (int i = 0; i < n; ++i)
        angles.push_back(Uniform(random, 0, 62831) / 10000.0);
    std::sort(angles.begin(), angles.end());
    std::vector<QPoint> points;
    for (double a : angles) {
        const double r = Uniform(random, 200, 1000);
        points.emplace_back(qRound(r * std::cos(a)), qRound(r * std::sin(a)));
    }
    return points;
}

// A comb: teeth up and down along the x axis, so that a cut along it crosses many times.
std::vector<QPoint> CombShape(std::mt19937 &random)
{
    // Roots lie at y = 200 or below and tips at 300 or above, so a line along y = 250 crosses both
    // flanks of each tooth: 60 teeth give 120 crossings. A tooth starts at the x where the last
    // one ended, mostly with a vertical step between them.
    const int teeth = Uniform(random, 2, 60);
    std::vector<QPoint> points{{0, -1000}};
    for (int i = 0; i < teeth; ++i) {
        const int x = i * 40;
        points.emplace_back(x, Uniform(random, -200, 200));
        points.emplace_back(x + 20, Uniform(random, 300, 1000));
        points.emplace_back(x + 40, Uniform(random, -200, 200));
    }
    points.emplace_back(teeth * 40, -1000);
    return points;
}

// Points on a coarse grid in any order: edges cross, touch, overlap, run through vertices and
// repeat points.
std::vector<QPoint> TangledShape(std::mt19937 &random)
{
    // Each coordinate has just 11 values, from -500 to 500, so up to 25 points often share lines
    // and places.
    const int n = Uniform(random, 3, 25);
    std::vector<QPoint> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(Uniform(random, -5, 5) * 100, Uniform(random, -5, 5) * 100);
    return points;
}

// Random cutters: straight or bent lines across, ends inside the polygon, zigzags on the grid
// (some crossing themselves or turning back) and lines that miss.
std::vector<QPoint> RandomCutter(std::mt19937 &random)
{
    std::vector<QPoint> cutter;
    switch (Uniform(random, 0, 4)) {
    case 0: // straight across
        // The widest comb reaches x = 60 * 40 = 2400, so an end at 2500 or more is beyond each of
        // the shapes.
        cutter = {{Uniform(random, -3000, -1500), Uniform(random, -1200, 1200)},
                  {Uniform(random, 2500, 4000), Uniform(random, -1200, 1200)}};
        break;
    case 1: // from outside to a point inside and on out
        cutter = {{-3000, Uniform(random, -1500, 1500)},
                  {Uniform(random, -100, 100), Uniform(random, -100, 100)},
                  {Uniform(random, -1500, 1500), 3000}};
        break;
    case 2: // both ends inside
        cutter = {{Uniform(random, -300, 300), Uniform(random, -300, 300)},
                  {Uniform(random, -300, 300), Uniform(random, -300, 300)}};
        break;
    case 3: { // a zigzag on the grid
        const int n = Uniform(random, 2, 12);
        // The grid has the same spacing of 100 as the tangled shapes, so zigzags run through their
        // vertices and along their edges. The x range goes on to 3000 to cover the combs.
        for (int i = 0; i < n; ++i)
            cutter.emplace_back(Uniform(random, -6, 30) * 100, Uniform(random, -6, 6) * 100);
        break;
    }
    default: // far away
        // The shapes stay within 2400 units of the origin, so this line misses them and leads to
        // the error for a cutter outside.
        cutter = {{50000, 50000}, {60000, Uniform(random, 50000, 70000)}};
    }
    return cutter;
}

} // namespace

// The cut searches its crossings, inside tests and cutter checks through an index of segments;
// the parts must equal those of the plain scan over all segments, errors included.
TEST(PolygonSplitterTest, IndexedCutGivesTheSameResultAsTheFullScan)
{
    struct TCase {
        const char *Name;
        TShapeMaker Shape;
        unsigned Seed;
    };
    const TCase cases[] = {{"star", StarShape, 1}, {"comb", CombShape, 2}, {"tangled", TangledShape, 3}};
    for (const TCase &c : cases) {
        // Each shape has its own generator and seed, so adding or changing one row does not alter
        // the polygons of the others.
        std::mt19937 random(c.Seed);
        int cut = 0, errors = 0;
        for (int run = 0; run < 400; ++run) {
            SCOPED_TRACE(testing::Message() << c.Name << " run " << run);
            std::vector<QPoint> polygon = c.Shape(random);
            if (Uniform(random, 0, 1))
                std::reverse(polygon.begin(), polygon.end());
            const std::vector<QPoint> cutter = RandomCutter(random);
            // Both versions get the same polygon, cutter and position, so a difference can only
            // come from the cutting.
            const QPoint position(Uniform(random, -50, 50), Uniform(random, -50, 50));
            const auto indexed = OutcomeOf([&](auto &out) {
                return SplitPolygonByPolyline(polygon, cutter, position, QPoint(), out);
            });
            const auto scanned = OutcomeOf([&](auto &out) {
                return reference_cut::ReferenceSplitPolygonByPolyline(polygon, cutter, position, QPoint(), out);
            });
            EXPECT_EQ(indexed.Error, scanned.Error);
            EXPECT_EQ(indexed.Closed, scanned.Closed);
            // The lists are compared element by element: the order of the parts, the vertex each
            // starts with and its direction must agree, not only the areas.
            EXPECT_EQ(indexed.Parts, scanned.Parts);
            // Counts the runs with a real division, and the next line those that ended in an
            // error, for the check after the loop.
            cut += indexed.Parts.size() >= 2 ? 1 : 0;
            errors += indexed.Error.isEmpty() ? 0 : 1;
        }
        // The table reaches real cuts and both errors, not just misses.
        EXPECT_GT(cut, 50) << c.Name;
        EXPECT_GT(errors, 10) << c.Name;
    }
}
