/*
 * Cuts polygons along polylines and checks that the parts fill the original shape. Most tests go
 * through SplitBy, which turns the polygon itself into one part and returns the others as new
 * objects; the last two drive the splitter without drawing objects. Boost.Geometry serves as an
 * independent measure of areas and overlaps. Messages are captured, so a refused cut can be
 * recognised by its number and a good cut by its silence.
 */
#include "graph/Layer.h"
#include "graph/PolygonObject.h"
#include "graph/PolygonSplitter.h"
#include "graph/VectPicture.h"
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

// Takes at least one point, since the first is repeated at the end to close the ring as Boost's
// default polygon expects.
BPolygon ToBoost(const std::vector<QPoint> &points)
{
    BPolygon polygon;
    for (const QPoint &p : points)
        bg::append(polygon.outer(), BPoint(p.x(), p.y()));
    bg::append(polygon.outer(), BPoint(points.front().x(), points.front().y()));
    // Puts the ring into the orientation Boost expects. Without it, a list running the other way
    // round would give a negative area.
    bg::correct(polygon);
    return polygon;
}

double Area(const std::vector<QPoint> &points) { return bg::area(ToBoost(points)); }

// The first point becomes the object's position and the others are appended in drawing
// coordinates. GetPoint answers relative to that position, AbsolutePoints on the drawing.
std::unique_ptr<TPolygonObject> Ring(const std::vector<QPoint> &points)
{
    auto ring = std::make_unique<TPolygonObject>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        ring->AppendPoint(points[i]);
    return ring;
}

std::unique_ptr<TPolyLineObject> Cutter(const std::vector<QPoint> &points)
{
    auto line = std::make_unique<TDividePolyLineObject>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        line->AppendPoint(points[i]);
    return line;
}

// A 1000 x 600 rectangle at (100, 200).
const std::vector<QPoint> KRectangle{{100, 200}, {1100, 200}, {1100, 800}, {100, 800}};

// Runs one cut in its constructor and keeps the result. Polygon is changed in place and holds its
// own part, while Parts takes ownership of the new objects. The cutter is gone when the
// constructor ends, so tests that look at it afterwards call SplitBy directly.
struct TSplit {
    std::unique_ptr<TPolygonObject> Polygon;
    std::vector<std::unique_ptr<TGraphObject>> Parts;
    bool Cut = false;

    TSplit(const std::vector<QPoint> &polygon, const std::vector<QPoint> &cutter) : Polygon(Ring(polygon))
    {
        auto line = Cutter(cutter);
        std::vector<TGraphObject *> parts;
        Cut = Polygon->SplitBy(*line, parts);
        for (TGraphObject *part : parts)
            Parts.emplace_back(part);
    }
    std::vector<QPoint> Part(size_t i) const
    {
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
    // The cut at x = 600 halves the width of 1000: 500 * 600 = 300000 on each side.
    EXPECT_DOUBLE_EQ(Area(split.Polygon->AbsolutePoints()), 300000);
    EXPECT_DOUBLE_EQ(Area(split.Part(0)), 300000);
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
    // The areas follow from the 1000 x 600 rectangle. The cut at x = 500 leaves 400 * 600 and 600
    // * 600. The V crosses the edge y = 200 at x = 450 and x = 750 and reaches down to y = 500, so
    // it takes 300 * 300 / 2 = 45000 and leaves 555000.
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
        // The polygon's own part goes first, which is the place its area has in the expected list.
        std::vector<std::vector<QPoint>> parts{split.Polygon->AbsolutePoints()};
        for (size_t i = 0; i < split.Parts.size(); ++i)
            parts.push_back(split.Part(i));
        double total = 0;
        for (const auto &part : parts)
            total += Area(part);
        EXPECT_DOUBLE_EQ(total, 600000);
        if (!c.Areas.empty()) {
            // The polygon's part first; the new parts in any order.
            ASSERT_EQ(parts.size(), c.Areas.size());
            std::vector<double> areas;
            for (const auto &part : parts)
                areas.push_back(Area(part));
            EXPECT_DOUBLE_EQ(areas.front(), c.Areas.front());
            std::vector<double> expected(c.Areas.begin() + 1, c.Areas.end());
            std::sort(areas.begin() + 1, areas.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(std::vector<double>(areas.begin() + 1, areas.end()), expected);
        } else {
            // A case without areas asks just for two parts; their sum has been checked above.
            EXPECT_EQ(parts.size(), 2u);
        }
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
        // The cutter lies in a layer so that the test can see that a refused cut leaves it there.
        layer->AddObject(line.get());
        std::vector<TGraphObject *> parts;
        EXPECT_FALSE(ring->SplitBy(*line, parts));
        EXPECT_TRUE(parts.empty());
        EXPECT_EQ(ring->AbsolutePoints(), KRectangle);
        // The capture is compared with the low 16 bits of the message number: 199758 - 3 * 65536 =
        // 3150, and 199759 gives 3151.
        EXPECT_EQ(messages.Capture.OnlyEntry(), c.Message & 0xFFFF);
        EXPECT_TRUE(layer->ContainsObject(line.get()));
        // The cutter belongs to the unique_ptr, which is destroyed before the picture, so it has
        // to leave the layer first.
        layer->RemoveObject(line.get());
    }
}

TEST(PolygonSplitterTest, PartsJoinTheLayerOfThePolygonAndTheCutterLeavesItsLayer)
{
    TSilentMessageCapture messages;
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
    // The polygon goes into the layer as a plain pointer and is not deleted here, while the cutter
    // stays with its unique_ptr. A successful cut takes the cutter out of the layer, so no removal
    // is needed at the end.
    auto *ring = Ring(KRectangle).release();
    layer->AddObject(ring);
    auto line = Cutter({{600, 100}, {600, 900}});
    layer->AddObject(line.get());
    std::vector<TGraphObject *> parts;
    ASSERT_TRUE(ring->SplitBy(*line, parts));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(layer->ContainsObject(parts.front()));
    EXPECT_FALSE(layer->ContainsObject(line.get()));
    EXPECT_EQ(line->GetLayer(), nullptr);
}

TEST(PolygonSplitterTest, AWalkThatNeverComesBackStopsAndGivesNoPart)
{
    TPolygonSplitter splitter({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{-5, 5}, {15, 5}}, {}, {});
    // A link that keeps the walk away from its start.
    splitter.PolygonPoints()[1]->Link = splitter.PolygonPoints()[1];
    std::vector<std::vector<QPoint>> out;
    // The second point now leads to itself, so a walk that starts at (0, 0) cannot return there.
    // The call has to come back all the same, and no list it gives may contain that corner.
    splitter.CollectPolygons(out);
    for (const auto &list : out)
        EXPECT_FALSE(std::find(list.begin(), list.end(), QPoint(0, 0)) != list.end());
}

TEST(PolygonSplitterTest, RandomPolygonsSplitIntoPartsThatTileThem)
{
    // A fixed seed repeats the same polygons on each run with the same library, so the run number
    // in the trace is enough to find a failing one again.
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
        // Sorted angles lead the outline round the origin in one direction. The radius varies from
        // 300 to 1000 for each vertex, which gives the polygon its dents.
        std::sort(angles.begin(), angles.end());
        std::vector<QPoint> polygon;
        for (double a : angles) {
            const double r = 300 + unit(random) * 700;
            const QPoint p(qRound(r * std::cos(a)), qRound(r * std::sin(a)));
            // Rounding can put neighbouring vertices on the same whole point; the second one is
            // dropped.
            if (polygon.empty() || polygon.back() != p)
                polygon.push_back(p);
        }
        if (unit(random) < 0.5)
            std::reverse(polygon.begin(), polygon.end());
        const double area = Area(polygon);
        // Slivers are left out because the rounding tolerances below would be larger than their
        // area. Skipped polygons raise run but not tested.
        if (polygon.size() < 3 || area < 1000)
            continue;
        // A cut through a point near the centre, straight or with one bend, from outside to outside.
        const double a = unit(random) * M_PI, bend = (unit(random) - 0.5) * 1.2;
        const QPoint centre(qRound((unit(random) - 0.5) * 100), qRound((unit(random) - 0.5) * 100));
        if (!bg::within(BPoint(centre.x(), centre.y()), ToBoost(polygon)))
            continue;
        // The ends lie 3000 from the centre and the outline at most about 1000 from the origin, so
        // both are outside. With the middle point inside, the line has to enter and leave, and the
        // cut must succeed with at least two parts.
        std::vector<QPoint> cutter{centre - QPoint(qRound(3000 * std::cos(a)), qRound(3000 * std::sin(a))), centre,
                                   centre + QPoint(qRound(3000 * std::cos(a + bend)), qRound(3000 * std::sin(a + bend)))};
        ++tested;
        std::vector<std::vector<QPoint>> parts;
        ASSERT_TRUE(SplitPolygonByPolyline(polygon, cutter, QPoint(), QPoint(), parts));
        std::vector<BPolygon> shapes;
        double sum = 0;
        for (const auto &part : parts) {
            // Fewer than three points enclose no area.
            if (part.size() < 3)
                continue;
            shapes.push_back(ToBoost(part));
            sum += bg::area(shapes.back());
        }
        EXPECT_GE(shapes.size(), 2u);
        // Crossings are rounded to whole units: the outline moves by less than a unit there.
        EXPECT_NEAR(sum, area, 4000);
        for (size_t i = 0; i < shapes.size(); ++i)
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                // The sum alone could hide an overlap that a gap elsewhere makes up for, so each
                // pair of parts is intersected too. The limit leaves room for crossings rounded to
                // whole units.
                BMulti common;
                bg::intersection(shapes[i], shapes[j], common);
                EXPECT_LT(bg::area(common), 2000) << i << " " << j;
            }
    }
}
