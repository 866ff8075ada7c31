/*
 * Checks closed shapes: the general polygon, the triangle and the trapezium. A polygon does not
 * store its closing vertex, so the tests look at the places where the closing edge must count all
 * the same: indices, handles, hit tests, cutting and gluing. The triangle and trapezium tests
 * check how a dragged corner is limited and how the remaining corners keep their place or follow
 * it. Coordinates have y pointing down, so a smaller y lies higher.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/GraphError.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/shapes/TrapeziumObject.h"
#include "graph/shapes/TriangleObject.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "ShapeEditFixture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The points are the corners once round; the first is not repeated at the end, since the closing
// edge is implied.
template <class T = TPolygonObject> std::unique_ptr<T> Ring(const std::vector<QPoint> &points)
{
    auto ring = std::make_unique<T>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        ring->AppendPoint(points[i]);
    return ring;
}

// Goes through the class code in the stream, so ReadObject chooses the type. If that is not a T
// the cast gives null, which is why the callers assert the result before they use it.
template <class T> std::unique_ptr<T> RoundTrip(T &object)
{
    TObjectStream out;
    out.WriteObject(&object);
    auto in = StreamOf(out.MemoryData());
    return std::unique_ptr<T>(dynamic_cast<T *>(in->ReadObject()));
}

struct TPolygonEditTest : TShapeEditTest {};

} // namespace

TEST(PolygonObjectTest, LabelPointIsTheCentroidMovedUpByAQuarterOfTheHeight)
{
    struct TCase {
        const char *Name;
        std::vector<QPoint> Points;
        QPoint Expected;
    };
    // The first rectangle has its centroid at (50, -50) and a height of 100, so the label moves up
    // by 25 to y = -75. For the L shape it is 83.3 - 50 = 33.3, rounded to 33.
    const TCase cases[] = {
        {"rectangle", {{0, 0}, {100, 0}, {100, -100}, {0, -100}}, {50, -75}},
        {"moved rectangle", {{1000, 2000}, {1100, 2000}, {1100, 1900}, {1000, 1900}}, {1050, 1925}},
        // Centroid (250/3, 250/3), height 200.
        {"L shape", {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}}, {83, 33}},
        {"one vertex", {{7, 9}}, {7, 9}},
        {"two vertices", {{0, 10}, {40, 10}}, {20, 10}},
        // No area: the centre of the box, never the undefined point.
        {"collinear", {{10, 10}, {60, 10}, {110, 10}}, {60, 10}},
        {"one point thrice", {{10, 10}, {10, 10}, {10, 10}}, {10, 10}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Ring(c.Points)->GetInnerPoint(), c.Expected);
    }
}

TEST(PolygonObjectTest, TheClosingVertexIsVertexZeroAndFurtherIndicesFail)
{
    auto ring = Ring({{0, 0}, {100, 0}, {100, 50}});
    // With three vertices, index 3 wraps to vertex 0 so that a loop over the edges can read the
    // end of the last one; index 4 is already an error.
    EXPECT_EQ(ring->GetPoint(3), QPoint(0, 0));
    EXPECT_THROW(ring->GetPoint(4), EGraphError);
    EXPECT_THROW(ring->GetPoint(-1), EGraphError);
    EXPECT_THROW(ring->SetPoint(4, QPoint()), EGraphError);
    // A ring has two handles for each vertex, one more than an open line with the same vertices,
    // because the closing edge has a midpoint too.
    ASSERT_EQ(ring->GetHandleCount(), 6);
    EXPECT_EQ(ring->GetHandle(5), QPoint(50, 25)); // midpoint of the closing edge
    EXPECT_THROW(ring->GetHandle(6), EGraphError);
    EXPECT_EQ(ring->GetEdgeCount(), 3);
}

TEST(PolygonObjectTest, RecordsRoundTripWithTheirClassCodes)
{
    auto ring = Ring({{5, 6}, {105, 6}, {105, 60}});
    ring->SetFilled(true);
    auto read = RoundTrip(*ring);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetObjClass(), 52);
    EXPECT_TRUE(read->GetFilled());
    EXPECT_EQ(read->AbsolutePoints(), ring->AbsolutePoints());

    TTriangleObject triangle(5, 5);
    triangle.SetPoint(1, QPoint(30, 0));
    triangle.SetFilled(true);
    auto triangleRead = RoundTrip(triangle);
    ASSERT_TRUE(triangleRead);
    // The code tells filled from unfilled triangles: a new one has 3, and after SetFilled it is 4.
    EXPECT_EQ(triangleRead->GetObjClass(), 4);
    EXPECT_EQ(triangleRead->GetPoint(2), QPoint(10, 10));

    // The older form: the line's older record, DX3 and DY3; such triangles are filled.
    TObjectStream old;
    old.WriteInteger(1);
    old.WriteInt16(-1);
    old.WriteByte(255);
    old.WriteInteger(5);
    old.WriteInteger(6);
    old.WriteWord(0);
    // The last two values, 3 and 40, come back as vertex 2, relative to the position (5, 6)
    // written above.
    for (qint32 v : {20, 0, 3, 40})
        old.WriteInteger(v);
    auto oldStream = StreamOf(old.MemoryData());
    TTriangleObject oldTriangle;
    oldTriangle.LoadOld(*oldStream);
    EXPECT_EQ(oldTriangle.GetObjClass(), 4);
    EXPECT_EQ(oldTriangle.GetPoint(2), QPoint(3, 40));
}

TEST(PolygonObjectTest, HitTestsUseTheAreaAndTheClosingEdge)
{
    auto ring = Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_TRUE(ring->IsAtPoint(50, 50));
    EXPECT_FALSE(ring->IsAtPoint(150, 50));
    EXPECT_EQ(ring->DistanceTo(-7, 50), 7); // the closing edge
    EXPECT_TRUE(ring->IntersectsRect(QRect(QPoint(-5, 40), QPoint(5, 60)), false));
    // A rectangle wholly inside meets a polygon shown as an area.
    EXPECT_TRUE(ring->IntersectsRect(QRect(QPoint(40, 40), QPoint(60, 60)), false));
    // From here on only the outline counts, so the same rectangle inside the ring no longer
    // touches it.
    ring->HideRaw();
    EXPECT_FALSE(ring->IntersectsRect(QRect(QPoint(40, 40), QPoint(60, 60)), false));
    EXPECT_TRUE(ring->IsOutlineOnly());
}

TEST(PolygonObjectTest, ConnectionPointLiesOnTheOutlineInTheDirectionOfItsEdge)
{
    auto ring = Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // p goes in as the pointer and comes back as the nearest outline point. From (130, 40) that is
    // (100, 40) on edge 1, whose angle is returned as well.
    QPoint p(130, 40);
    double angle = 0;
    TGraphObject *point = ring->NearestConnectionPoint(nullptr, p, angle);
    ASSERT_TRUE(point);
    EXPECT_EQ(p, QPoint(100, 40));
    EXPECT_EQ(QPoint(point->GetX(), point->GetY()), QPoint(100, 40));
    EXPECT_NEAR(angle, ring->GetEdgeAngle(1), 1e-12);
}

TEST_F(TPolygonEditTest, TwoClicksGiveARectangleUnlessTheyShareAnAxis)
{
    auto *ring = Put(Ring({{10, 10}, {110, 60}, {115, 70}}));
    // Two vertices are left, (10, 10) and (110, 60), which are taken as opposite corners; the
    // other two corners are filled in between them.
    ring->DeletePoint(2, true); // the rubber-band vertex goes when drawing ends
    EXPECT_EQ(ring->AbsolutePoints(), (std::vector<QPoint>{{10, 10}, {110, 10}, {110, 60}, {10, 60}}));
    ring->AfterInsert();
    EXPECT_TRUE(Layer->ContainsObject(ring));

    // Both clicks have x = 10, so a rectangle would have no width. The two vertices stay as they
    // are, and AfterInsert takes the object out of the layer.
    auto *line = Put(Ring({{10, 10}, {10, 60}, {15, 70}}));
    line->DeletePoint(2, true);
    EXPECT_EQ(line->GetPointCount(), 2);
    line->AfterInsert();
    EXPECT_FALSE(Layer->ContainsObject(line));
}

TEST_F(TPolygonEditTest, GluingAndCuttingReachVertexZeroAndTheClosingEdge)
{
    GlobalDrawConfig().SetMaxGluDist(10);
    auto *ring = Put(Ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    // The foot (0, 50) lies on the edge from vertex 3 back to vertex 0, so the new vertex is added
    // at the end of the list.
    EXPECT_TRUE(ring->CutAt(QPoint(-5, 50)));
    EXPECT_EQ(ring->AbsolutePoints(), (std::vector<QPoint>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}));
    EXPECT_TRUE(ring->HasGlueVertexAt(QPoint(2, 1)));
    EXPECT_TRUE(ring->GlueAt(QPoint(2, 1)));
    // Vertex 0 is removed like an inner one, unlike the end of an open line. The position passes
    // to the next vertex, so the rest stay in place.
    EXPECT_EQ(QPoint(ring->GetX(), ring->GetY()), QPoint(100, 0));
    EXPECT_EQ(ring->AbsolutePoints(), (std::vector<QPoint>{{100, 0}, {100, 100}, {0, 100}, {0, 50}}));
    ring->DeletePoint(3, false);
    EXPECT_FALSE(ring->HasGlueVertexAt(QPoint(100, 0))); // three vertices stay

    // A trapezium has exactly four vertices, so it offers neither cutting nor gluing, even with
    // the pointer right on a vertex.
    auto *four = Put(std::make_unique<TTrapeziumObject>(0, 0));
    EXPECT_FALSE(four->CanCut());
    EXPECT_FALSE(four->HasGlueVertexAt(QPoint(0, 0)));
}

TEST(TriangleObjectTest, CreationInsertionAndDraggingOfCorners)
{
    TTriangleObject triangle(5, 5);
    EXPECT_EQ(triangle.GetObjClass(), 3);
    EXPECT_EQ(triangle.GetPoint(2), QPoint(10, 10));
    triangle.SetDX3(0);
    triangle.SetDY3(0);
    // Vertex 2 was set onto vertex 0; insertion moves it to (1, 1) so that the two do not
    // coincide.
    triangle.AfterInsert();
    EXPECT_EQ(triangle.GetPoint(2), QPoint(1, 1));

    TTriangleObject t(0, 0);
    t.SetPoint(1, QPoint(100, 0));
    t.SetPoint(2, QPoint(0, 100));
    // The first and last coordinates are the absolute pointer, here (10, 20). As vertex 0 is also
    // the position, the relative values of the others change by the opposite amount.
    t.DragHandle(1, 10, 0, 0, 0, 0, 20); // vertex 0 moves, the others stay
    EXPECT_EQ(QPoint(t.GetX(), t.GetY()), QPoint(10, 20));
    EXPECT_EQ(t.GetAbsPoint(1), QPoint(100, 0));
    EXPECT_EQ(t.GetPoint(2) + QPoint(10, 20), QPoint(0, 100));
    // Offsets from the position are limited to 32000 either way: 50000 - 10 and -70000 - 20 both
    // go beyond that.
    t.DragHandle(3, 50000, 0, 0, 0, 0, -70000);
    EXPECT_EQ(t.GetPoint(2), QPoint(32000, -32000));
    t.DragHandle(2, 40, 0, 0, 0, 0, 20);
    EXPECT_EQ(t.GetPoint(1), QPoint(30, 0));
    EXPECT_EQ(t.DistanceTo(10 + 15, 20 + 3), 3);
}

TEST(TrapeziumObjectTest, DraggedTopNeverTurnsOverAndShrinksToTheMiddleOfTheBase)
{
    struct TCase {
        const char *Name;
        QPoint BaseEnd; // where grip 3 is dragged first (relative), none when zero
        QPoint Pointer; // where grip 1 is dragged (relative)
        std::vector<QPoint> Expected;
    };
    // The top is kept symmetric about the middle of the base: vertex 1 at x = 5 puts vertex 2 at
    // 40 - 5 = 35. Past the middle both stop at 20 and the top shrinks to a point. In the turned
    // case the pointer lies 35 along the base and 20 to its left, so 35 is cut back to 20 while
    // the height stays.
    const TCase cases[] = {
        {"plain drag", {}, {5, -30}, {{0, 0}, {5, -30}, {35, -30}, {40, 0}}},
        {"past the middle", {}, {30, -20}, {{0, 0}, {20, -20}, {20, -20}, {40, 0}}},
        {"far past the end", {}, {90, -10}, {{0, 0}, {20, -10}, {20, -10}, {40, 0}}},
        // A base pointing up: the top lies to its left.
        {"turned base", {0, -40}, {-20, -35}, {{0, 0}, {-20, -20}, {-20, -20}, {0, -40}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTrapeziumObject trapezium(100, 200);
        // The base has to be turned before the top is dragged, because the pointer is measured
        // along the base as it then lies.
        if (!c.BaseEnd.isNull())
            trapezium.DragHandle(3, 100 + c.BaseEnd.x(), 0, 0, 0, 0, 200 + c.BaseEnd.y());
        trapezium.DragHandle(1, 100 + c.Pointer.x(), 0, 0, 0, 0, 200 + c.Pointer.y());
        EXPECT_EQ(trapezium.Points(), c.Expected);
    }
}

TEST(TrapeziumObjectTest, AngleFollowsTheBaseThroughCopiesRecordsAndMirrors)
{
    TTrapeziumObject trapezium(100, 0);
    EXPECT_EQ(trapezium.GetObjClass(), 54);
    EXPECT_EQ(trapezium.GetRotation(), 0);
    trapezium.DragHandle(3, 100, 0, 0, 0, 0, -40);
    EXPECT_NEAR(trapezium.GetRotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(trapezium.Points(), (std::vector<QPoint>{{0, 0}, {-20, -10}, {-20, -30}, {0, -40}}));
    std::unique_ptr<TTrapeziumObject> copy(CopyOf(trapezium));
    EXPECT_NEAR(copy->GetRotation(), std::numbers::pi / 2, 1e-12);
    auto read = RoundTrip(trapezium);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->GetRotation(), std::numbers::pi / 2, 1e-12);

    // Mirrored about x = 0: the mirror image, its base from the mirrored vertex 3 to vertex 0.
    TTrapeziumObject mirrored(100, 0);
    // Mirroring alone would put the top on the other side of the base's direction, so the order of
    // the vertices is reversed as well. The old vertex 3 at x = 140 becomes vertex 0 at -140, and
    // the base still runs to the right with angle 0.
    mirrored.MirrorH(0);
    EXPECT_EQ(mirrored.AbsolutePoints(), (std::vector<QPoint>{{-140, 0}, {-130, -20}, {-110, -20}, {-100, 0}}));
    EXPECT_EQ(mirrored.GetRotation(), 0);
    TTrapeziumObject flipped(0, 0);
    flipped.MirrorV(10);
    // y becomes 20 - y, so the base moves from 0 to 20 and the top from -20 to 40. With the order
    // reversed the base runs from x = 40 to 0, which is an angle of pi.
    EXPECT_EQ(flipped.AbsolutePoints(), (std::vector<QPoint>{{40, 20}, {30, 40}, {10, 40}, {0, 20}}));
    EXPECT_NEAR(flipped.GetRotation(), std::numbers::pi, 1e-12);
}

TEST(TrapeziumObjectTest, ARecordWithAnotherVertexCountIsRefused)
{
    auto ring = Ring({{0, 0}, {10, 0}, {10, 10}});
    TObjectStream out;
    // Store and Load are called directly, without the class code, so the trapezium itself has to
    // notice the three vertices.
    ring->Store(out);
    auto in = StreamOf(out.MemoryData());
    TTrapeziumObject trapezium;
    EXPECT_THROW(trapezium.Load(*in), EObjectStream);
}
