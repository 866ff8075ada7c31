/*
 * Checks polylines and Bezier curves built from absolute points: their records, handles, dragging,
 * cutting, gluing, bounds, hit tests and undo steps. Vertices are held relative to the object's
 * position, so the tests mostly read them back as absolute points, which shows whether a changed
 * position left the other vertices in place. The curve tests rest on one layout: node k sits at
 * index 3k, with two control points between neighbouring nodes. The undo test runs in the picture
 * of the shared fixture, and the tests that glue first set the global glue distance.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/GraphError.h"
#include "graph/shapes/PolyBezierObject.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "ShapeEditFixture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

std::vector<QPoint> Vertices(const TPolyLineObject &line) { return line.AbsolutePoints(); }

// A polyline through the absolute points.
std::unique_ptr<TPolyLineObject> Polyline(const std::vector<QPoint> &points)
{
    // The first point becomes the position and vertex 0 at once, so the list must hold at least
    // one point; front() on an empty vector is undefined.
    auto line = std::make_unique<TPolyLineObject>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        line->AppendPoint(points[i]);
    return line;
}

// A curve through the nodes, control points on the chords.
std::unique_ptr<TPolyBezierObject> Curve(const std::vector<QPoint> &nodes)
{
    // Each further node brings two control points with it, so n nodes give 3n - 2 vertices: two
    // nodes give 4, three give 7.
    auto curve = std::make_unique<TPolyBezierObject>(nodes.front().x(), nodes.front().y());
    for (size_t i = 1; i < nodes.size(); ++i)
        curve->AppendPoint(nodes[i]);
    return curve;
}

// The record of a polyline with the vertex count given and the vertices that follow.
QByteArray PolylineRecord(qint32 count, qint32 vertices)
{
    // The count written and the number of vertices that follow are separate parameters, so a
    // record can claim more vertices than it holds. The fields before them must keep this order,
    // because the stream is read back by position alone.
    TObjectStream s;
    s.WriteInteger(1);
    s.WriteInt16(-1);
    s.WriteInteger(5);
    s.WriteInteger(6);
    s.WriteWord(0);
    s.WriteBoolean(false);
    s.WriteBoolean(true); // Filled
    s.WriteInteger(count);
    for (qint32 i = 0; i < vertices; ++i) {
        s.WriteInteger(i * 10);
        s.WriteInteger(0);
    }
    return s.MemoryData();
}

// True when anything but white was painted.
bool PaintsSomething(TGraphObject &object)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read, so the image is no longer
        // being painted on when it is searched.
        QPainter painter(&image);
        TDrawDevice device(painter);
        SelectDrawPen(device, TDrawPen{0, 2, 0});
        object.Draw(device, 1);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

// TEST_F takes the suite name from the fixture class, and GoogleTest does not allow TEST and
// TEST_F to share one suite name, so the undo test needs a class of its own.
struct TPolyLineEditTest : TShapeEditTest {};

} // namespace

TEST(PolyLineObjectTest, RecordRoundTripsAndRefusesCountsBeyondTheBytesLeft)
{
    auto line = Polyline({{5, 6}, {15, 6}, {15, 40}});
    line->SetFilled(true);
    TObjectStream out;
    out.WriteObject(line.get());
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TPolyLineObject> read(dynamic_cast<TPolyLineObject *>(in->ReadObject()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetObjClass(), 8);
    EXPECT_EQ(Vertices(*read), Vertices(*line));

    {
        auto stream = StreamOf(PolylineRecord(3, 3));
        TPolyLineObject loaded;
        loaded.Load(*stream);
        EXPECT_EQ(loaded.GetPointCount(), 3);
    }
    struct TCase {
        qint32 Count, Vertices;
    };
    // A negative count, a count one above the vertices present, the largest 32-bit count, and one
    // chosen for overflow: at eight bytes a vertex, 0x20000000 vertices come to 2^32 bytes, which
    // wraps to 0 in 32 bits and would pass a careless size check.
    for (const TCase c : {TCase{-1, 0}, TCase{4, 3}, TCase{0x7FFFFFFF, 2}, TCase{0x20000000, 0}}) {
        SCOPED_TRACE(c.Count);
        auto stream = StreamOf(PolylineRecord(c.Count, c.Vertices));
        TPolyLineObject loaded;
        EXPECT_THROW(loaded.Load(*stream), EObjectStream);
    }
}

TEST(PolyLineObjectTest, HandlesAreVerticesAndMidpointsAndOthersAreOutOfRange)
{
    auto line = Polyline({{0, 0}, {10, 5}, {30, 5}});
    ASSERT_EQ(line->GetHandleCount(), 5);
    // Even handles are the vertices and odd ones the midpoints between them, so 3 vertices give 5
    // handles. The midpoint of (0, 0) and (10, 5) is (5, 2): the half unit is dropped.
    const QPoint expected[5] = {{0, 0}, {5, 2}, {10, 5}, {20, 5}, {30, 5}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line->GetHandle(i), expected[i]) << i;
    EXPECT_THROW(line->GetHandle(5), EGraphError);
    EXPECT_THROW(line->GetPoint(3), EGraphError);
    EXPECT_THROW(line->SetPoint(-1, QPoint()), EGraphError);
}

TEST(PolyLineObjectTest, DeletingVertexZeroMovesThePositionOntoTheNextVertex)
{
    auto line = Polyline({{0, 0}, {10, 5}, {30, 5}});
    // The position moves from (0, 0) to (10, 5), and the relative vertices must shift the other
    // way to stay where they are: the last one goes from (30, 5) to (20, 0), which is still (30,
    // 5) in absolute terms.
    line->DeletePoint(0, false);
    EXPECT_EQ(QPoint(line->GetX(), line->GetY()), QPoint(10, 5));
    EXPECT_EQ(line->GetPoint(0), QPoint(0, 0));
    EXPECT_EQ(Vertices(*line), (std::vector<QPoint>{{10, 5}, {30, 5}}));
}

TEST(PolyLineObjectTest, HandleOneMovesVertexZeroOnlyOfALineAndWithItsControlOfACurve)
{
    auto line = Polyline({{0, 0}, {90, 0}, {90, 90}});
    // DragHandle counts vertices from 1, unlike GetHandle, which counts from 0 and includes
    // midpoints. The pair 5, 7 is an offset, not a target.
    line->DragHandle(1, 0, 0, 0, 5, 7, 0);
    EXPECT_EQ(Vertices(*line), (std::vector<QPoint>{{5, 7}, {90, 0}, {90, 90}}));

    auto curve = Curve({{0, 0}, {90, 0}});
    const std::vector<QPoint> before = Vertices(*curve);
    curve->DragHandle(1, 0, 0, 0, 5, 7, 0);
    const std::vector<QPoint> after = Vertices(*curve);
    EXPECT_EQ(after[0], before[0] + QPoint(5, 7));
    EXPECT_EQ(after[1], before[1] + QPoint(5, 7));
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
}

TEST(PolyLineObjectTest, DraggingACurveNodeTakesItsControlPoints)
{
    auto curve = Curve({{0, 0}, {90, 0}, {180, 30}});
    const std::vector<QPoint> before = Vertices(*curve);
    curve->DragHandle(4, 0, 0, 0, 0, 12, 0); // node 3
    const std::vector<QPoint> after = Vertices(*curve);
    // Seven vertices exist, and node 3 sits between its control points 2 and 4. Those three move
    // by (0, 12); moving the node alone would bend the curve at the joint.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] + (i >= 2 && i <= 4 ? QPoint(0, 12) : QPoint())) << i;
}

TEST(PolyLineObjectTest, GlueAtKeepsTheEndsAndRemovesANearInnerVertex)
{
    GlobalDrawConfig().SetMaxGluDist(10);
    auto line = Polyline({{0, 0}, {50, 0}, {100, 0}});
    // Both end vertices are hit exactly and still refused, and (50, 30) is 30 units from the inner
    // vertex with a limit of 10.
    EXPECT_FALSE(line->GlueAt(QPoint(0, 0)));
    EXPECT_FALSE(line->GlueAt(QPoint(100, 0)));
    EXPECT_FALSE(line->GlueAt(QPoint(50, 30)));
    EXPECT_EQ(line->GetPointCount(), 3);
    // (53, 4) is 5 units from (50, 0), within the limit. HasGlueVertexAt only asks, so the vertex
    // is still there for GlueAt to remove.
    EXPECT_TRUE(line->HasGlueVertexAt(QPoint(53, 4)));
    EXPECT_TRUE(line->GlueAt(QPoint(53, 4)));
    EXPECT_EQ(Vertices(*line), (std::vector<QPoint>{{0, 0}, {100, 0}}));
    // Two vertices: nothing inner is left.
    EXPECT_FALSE(line->GlueAt(QPoint(0, 0)));
    EXPECT_EQ(line->GetPointCount(), 2);
}

TEST(PolyLineObjectTest, CutAtInsertsTheFootOnTheNearestSegmentButNotAtItsEnds)
{
    auto line = Polyline({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_FALSE(line->CutAt(QPoint(0, 30)));    // foot at vertex 0
    // The foot on both segments is (100, 0), 10 units away, so neither is nearer. A cut here would
    // add a second vertex on top of vertex 1.
    EXPECT_FALSE(line->CutAt(QPoint(100, -10))); // foot at vertex 1 of the first of two equal segments
    EXPECT_EQ(line->GetPointCount(), 3);
    // The second segment is 20 units away and the first about 45, so the foot (100, 40) goes in
    // between vertices 1 and 2.
    EXPECT_TRUE(line->CutAt(QPoint(120, 40)));
    EXPECT_EQ(Vertices(*line), (std::vector<QPoint>{{0, 0}, {100, 0}, {100, 40}, {100, 100}}));
}

TEST(PolyLineObjectTest, RingOrientationFollowsTheOrderOfTheVertices)
{
    auto ring = Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Counter-clockwise is meant for a y axis that points up; with y pointing down, as on the
    // screen, this ring runs clockwise.
    EXPECT_TRUE(ring->IsCounterClockwise());
    auto reversed = Polyline({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_FALSE(reversed->IsCounterClockwise());
    // The repeated vertex leaves a ring without area, which has no direction, and the answer is
    // then false.
    auto single = Polyline({{0, 0}, {0, 0}, {5, 5}});
    EXPECT_FALSE(single->IsCounterClockwise());
}

TEST(PolyLineObjectTest, ACurveDrawsNothingBelowFourVertices)
{
    TPolyBezierObject curve(10, 10);
    // The qualified call goes past the curve's own AppendPoint and adds a bare vertex without
    // control points, the way to get a curve with three vertices.
    curve.TPolyLineObject::AppendPoint(QPoint(150, 80));
    curve.TPolyLineObject::AppendPoint(QPoint(190, 20));
    ASSERT_EQ(curve.GetPointCount(), 3);
    EXPECT_FALSE(PaintsSomething(curve));
    auto line = Polyline({{10, 10}, {150, 80}, {190, 20}});
    EXPECT_TRUE(PaintsSomething(*line));
    auto full = Curve({{10, 10}, {190, 80}});
    EXPECT_TRUE(PaintsSomething(*full));
}

TEST(PolyLineObjectTest, BoundsOfAStraightCurveAreItsChord)
{
    auto curve = Curve({{0, 0}, {300, 0}});
    ASSERT_EQ(curve->GetPointCount(), 4);
    // The control points lie at 30 and 70 per cent of the chord: 90 and 210 of 300.
    EXPECT_EQ(curve->GetPoint(1), QPoint(90, 0));
    EXPECT_EQ(curve->GetPoint(2), QPoint(210, 0));
    const QRect b = curve->GetBounds();
    EXPECT_EQ(QList<int>({b.left(), b.top(), b.right(), b.bottom()}), QList<int>({0, 0, 300, 0}));
    // A bulging curve reaches beyond its nodes.
    curve->SetPoint(1, QPoint(90, -90));
    curve->SetPoint(2, QPoint(210, -90));
    curve->UpdateBounds();
    // With both control points at y = -90 the curve's highest point is at its middle, 0.75 * -90 =
    // -67.5. The top must therefore pass -60, though the curve does not reach the control points
    // themselves.
    EXPECT_LT(curve->GetBounds().top(), -60);
    EXPECT_EQ(curve->GetBounds().bottom(), 0);
}

TEST(PolyLineObjectTest, CurveRecordKeepsItsBounds)
{
    auto curve = Curve({{10, 20}, {100, 60}, {200, 0}});
    curve->SetFilled(true);
    TObjectStream out;
    out.WriteObject(curve.get());
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TPolyBezierObject> read(dynamic_cast<TPolyBezierObject *>(in->ReadObject()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetObjClass(), 10);
    EXPECT_EQ(read->GetBounds(), curve->GetBounds());
    EXPECT_EQ(Vertices(*read), Vertices(*curve));
    EXPECT_EQ(read->GetNodeCount(), 3);
}

TEST(PolyLineObjectTest, CurveCutDoesNothingLevelWithOrAboveAnEndNode)
{
    // Each point shares one coordinate with an end node: (0, 40) and (300, 17) the x, (40, 0) and
    // (120, 100) the y.
    for (const QPoint p : {QPoint(0, 40), QPoint(40, 0), QPoint(300, 17), QPoint(120, 100)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString());
        auto curve = Curve({{0, 0}, {300, 100}});
        EXPECT_FALSE(curve->CutAt(p));
        EXPECT_EQ(curve->GetPointCount(), 4);
    }
    auto curve = Curve({{0, 0}, {300, 100}});
    // The chord is at y = 50 for x = 150, so the pointer is slightly off it. The new node lands on
    // the pointer itself, not on a foot, and the old end node moves from index 3 to 6.
    EXPECT_TRUE(curve->CutAt(QPoint(150, 45)));
    EXPECT_EQ(curve->GetPointCount(), 7);
    EXPECT_EQ(curve->GetAbsPoint(3), QPoint(150, 45));
    EXPECT_EQ(curve->GetAbsPoint(6), QPoint(300, 100));
}

TEST(PolyLineObjectTest, CurveHitTestsTakeAtMost600SamplesPerSegment)
{
    // A chord of 30,000 units would take 10,000 samples; 600 leave gaps of about 45 units near the
    // start, where the curve runs fastest.
    const std::vector<QPoint> points = {{0, 0}, {9000, 0}, {21000, 0}, {30000, 0}};
    // The first step is about 3 * 9000 / 600 = 45 units long, so x = 22 falls in the middle of a
    // gap and is measured to a sample some 22 units away.
    EXPECT_GE(TPolyBezierObject::BezierDistance(22, 0, points), 20);
    EXPECT_EQ(TPolyBezierObject::BezierDistance(0, 0, points), 0);
    const std::vector<QPoint> shortOne = {{0, 0}, {90, 0}, {210, 0}, {300, 0}};
    // A chord of 300 takes 100 samples at the same rate, so the first step is about 2.7 units and
    // the nearest sample is under 2 away.
    EXPECT_LE(TPolyBezierObject::BezierDistance(22, 0, shortOne), 2);
}

TEST_F(TPolyLineEditTest, CutAndGlueEachRecordOneStepThatUndoesToTheSameVertices)
{
    GlobalDrawConfig().SetMaxGluDist(10);
    using TMake = std::function<TPolyLineObject *()>;
    struct TCase {
        const char *Name;
        TMake Make;
        QPoint Cut;
    };
    // The objects are made by functions called inside the loop, so each one enters the picture
    // after the undo list has been cleared for its case.
    const TCase cases[] = {
        {"polyline", [this] { return Put(Polyline({{0, 0}, {100, 0}, {100, 100}})); }, QPoint(40, 8)},
        {"curve", [this] { return Put(Curve({{0, 0}, {150, 60}, {300, 0}})); }, QPoint(70, 40)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Picture.ClearUndo();
        TPolyLineObject *object = c.Make();
        const std::vector<QPoint> original = Vertices(*object);
        ASSERT_TRUE(object->CutAt(c.Cut));
        const std::vector<QPoint> cut = Vertices(*object);
        ASSERT_GT(cut.size(), original.size());
        ASSERT_EQ(Picture.Undo()->Count(), 1);
        EXPECT_EQ(Picture.Undo()->LastItem()->GetCaption(), QStringLiteral("Objekt teilen"));
        Picture.UndoLast();
        EXPECT_EQ(Vertices(*object), original);
        Picture.RedoLast();
        EXPECT_EQ(Vertices(*object), cut);

        // The vertex the cut made is glued again.
        const QPoint inner = object->GetAbsPoint(object->GetPointCount() == 4 ? 1 : 3);
        ASSERT_TRUE(object->GlueAt(inner));
        ASSERT_EQ(Picture.Undo()->LastItem()->GetCaption(), QStringLiteral("Objekt zusammenfügen"));
        // For the curve this also means that gluing brings back the control points as they were
        // before the cut, not just the nodes.
        EXPECT_EQ(Vertices(*object), original);
        Picture.UndoLast();
        EXPECT_EQ(Vertices(*object), cut);
        Picture.RedoLast();
        EXPECT_EQ(Vertices(*object), original);
        Picture.DeselectAll(nullptr, false);
    }
}
