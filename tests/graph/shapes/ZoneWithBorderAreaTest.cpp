/*
 * Exercises a polygon zone whose walls can each carry a border strip of their own width on the
 * inner side. Widths and strips are addressed by edge index: edge i runs from vertex i to the next
 * one, and the last edge closes the ring. Drag handles lead to the same edges, corners numbered
 * first, then walls, then borders. The checks go from strip geometry and width limits through
 * dragging and grips to vertex edits, copying, streaming and splitting, where a width has to stay
 * with its wall.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/Selector.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <memory>

namespace {

std::unique_ptr<TZoneWithBorderArea> Zone(const std::vector<QPoint> &points)
{
    // The first point goes to the constructor as the zone's position, so the list must not be
    // empty and the loop starts at 1.
    auto zone = std::make_unique<TZoneWithBorderArea>(points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        zone->AppendPoint(points[i]);
    return zone;
}

// Both lists trace the same square from the origin, but edge 0 runs along y = 0 in the first and
// along x = 0 in the second. Tests that use fixed edge numbers rely on the first order.
const std::vector<QPoint> KCounterClockwise{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
const std::vector<QPoint> KClockwise{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};

// The edge index of the zone whose ends are the two absolute points (either way round).
qint32 EdgeBetween(const TZoneWithBorderArea &zone, const QPoint &a, const QPoint &b)
{
    for (qint32 i = 0; i < zone.GetPointCount(); ++i) {
        // NextIndex wraps after the last vertex, so the closing wall is found too.
        const QPoint p = zone.GetAbsPoint(i), q = zone.GetAbsPoint(zone.NextIndex(i, 1));
        if ((p == a && q == b) || (p == b && q == a))
            return i;
    }
    return -1;
}

} // namespace

TEST(ZoneWithBorderAreaTest, StripsLieInsideWhicheverWayTheZoneWasDrawn)
{
    for (const auto &points : {KCounterClockwise, KClockwise}) {
        auto zone = Zone(points);
        EXPECT_EQ(zone->GetBorderAreasArea(), 0);
        const qint32 edge = EdgeBetween(*zone, {0, 0}, {1000, 0});
        // A result of -1 would go into the calls below as an edge index, so the test stops here.
        ASSERT_GE(edge, 0);
        zone->SetWidth(edge, 100);
        QPoint a, b;
        ASSERT_TRUE(zone->GetStrip(edge, a, b));
        // The wall may run either way, and a belongs to its start vertex, b to its end. Starting
        // at (0, 0), a is (100, 100) and b is (900, 100); starting at (1000, 0), they swap.
        const QPoint start = zone->GetAbsPoint(edge);
        // Each inner corner lies 100 inside both walls at its corner.
        EXPECT_EQ(a, start == QPoint(0, 0) ? QPoint(100, 100) : QPoint(900, 100));
        EXPECT_EQ(b, start == QPoint(0, 0) ? QPoint(900, 100) : QPoint(100, 100));
        // The strip is a trapezoid cut by the 45 degree bisectors: 1000 outside, 800 inside, 100
        // deep, so (1000 + 800) / 2 * 100 = 90000.
        EXPECT_DOUBLE_EQ(zone->GetBorderAreasArea(), 90000);
        EXPECT_DOUBLE_EQ(zone->GetCornerAngle(0), 90);
    }
}

TEST(ZoneWithBorderAreaTest, WidthsAreClampedWhereTheBisectorsMeet)
{
    // A short base between two acute corners (87.1 degrees): the bisectors meet 48 above it.
    auto spike = Zone({{0, 0}, {100, 0}, {50, 1000}});
    const qint32 base = EdgeBetween(*spike, {0, 0}, {100, 0});
    // Half the base is 50 and half the corner angle about 43.6 degrees: 50 * tan(43.6) is about
    // 47.6, which rounds to 48.
    EXPECT_EQ(spike->GetMaxWidth(base), 48);
    spike->SetWidth(base, 200);
    EXPECT_EQ(spike->GetWidth(base), 48);
    spike->SetWidth(base, 30);
    EXPECT_EQ(spike->GetWidth(base), 30);

    // A corner dragged inwards shrinks the strip that no longer fits.
    auto zone = Zone(KCounterClockwise);
    // 400 fits unclamped, as the bisectors of a 1000 long wall between right angles meet at 500.
    zone->SetWidth(0, 400);
    EXPECT_EQ(zone->GetWidth(0), 400);
    zone->DragHandle(2, 200, 0, 0, -800, 0, 0); // vertex 1 from (1000, 0) to (200, 0)
    EXPECT_EQ(zone->GetAbsPoint(1), QPoint(200, 0));
    // The shortened wall is 200 long with corners of 90 and about 128.7 degrees, so its bisectors
    // now meet about 135 inside. The drag itself has to apply this limit, because SetWidth is not
    // called again.
    EXPECT_EQ(zone->GetWidth(0), zone->GetMaxWidth(0));
    EXPECT_LT(zone->GetWidth(0), 400);

    // Two corners of zero angle: no width fits, and nothing divides by zero.
    auto needle = Zone({{0, 0}, {100, 0}, {50, 0}});
    for (qint32 i = 0; i < 3; ++i)
        EXPECT_GE(needle->GetMaxWidth(i), 0);
    // This is the wall with a zero angle at both ends. The other two each end at the straight
    // corner (50, 0), so the loop above only requires that their limit is not negative.
    const qint32 flat = EdgeBetween(*needle, {0, 0}, {100, 0});
    EXPECT_EQ(needle->GetMaxWidth(flat), 0);
}

TEST(ZoneWithBorderAreaTest, BorderGripSetsTheWidthFromThePointerAndOutsideRemovesIt)
{
    auto zone = Zone(KCounterClockwise);
    // Border handles are edge + 2 * vertex count + 2, giving 10 for edge 0, while the wall handles
    // end at 8.
    const qint32 grip = 0 + 2 * 4 + 2; // edge 0
    zone->DragHandle(grip, 500, 0, 0, 0, 0, 150);
    EXPECT_EQ(zone->GetWidth(0), 150);
    // The last argument is the signed distance from the wall: 150 became the width, and a negative
    // one, outside the zone, gives 0.
    zone->DragHandle(grip, 500, 0, 0, 0, 0, -50);
    EXPECT_EQ(zone->GetWidth(0), 0);
    EXPECT_EQ(zone->GetBorderAreasArea(), 0);
}

TEST(ZoneWithBorderAreaTest, WallsMoveParallelWithOrtoEditAndFreelyWithout)
{
    struct TCase {
        bool Orto;
        std::vector<QPoint> Expected;
    };
    const TCase cases[] = {
        {true, {{0, 0}, {1200, 0}, {1200, 1000}, {0, 1000}}},
        {false, {{0, 0}, {1200, 300}, {1200, 1300}, {0, 1000}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Orto);
        auto zone = Zone(KCounterClockwise);
        zone->SetOrtoEdit(c.Orto);
        // The move is (200, 300) for both ends of the wall. With ortho editing only the part
        // across the wall counts, so x grows by 200 and y stays; without it both vertices take the
        // whole move.
        zone->DragHandle(4 + 2, 1200, 0, 0, 200, 300, 300); // the wall from vertex 1 to vertex 2
        EXPECT_EQ(zone->AbsolutePoints(), c.Expected);
    }
    // The wall ending at vertex 0 carries the position with it; vertex 0 stays at offset (0, 0).
    auto zone = Zone(KCounterClockwise);
    // Handle 8 is wall 3, from vertex 3 to vertex 0. The move has no part along the wall, so the
    // ortho setting makes no difference.
    zone->DragHandle(2 * 4, 0, 0, 0, -50, 0, 0);
    EXPECT_EQ(QPoint(zone->GetX(), zone->GetY()), QPoint(-50, 0));
    EXPECT_EQ(zone->GetPoint(0), QPoint(0, 0));
    // Vertices 1 and 2 must stay where they were although the position moved by -50, so their
    // offsets have to grow by 50 in x.
    EXPECT_EQ(zone->AbsolutePoints(), (std::vector<QPoint>{{-50, 0}, {1000, 0}, {1000, 1000}, {-50, 1000}}));
    // A corner grip moves that corner only.
    zone->DragHandle(3, 0, 0, 0, 10, 20, 0);
    EXPECT_EQ(zone->AbsolutePoints(), (std::vector<QPoint>{{-50, 0}, {1000, 0}, {1010, 1020}, {-50, 1000}}));
}

TEST(ZoneWithBorderAreaTest, WallGripsSitAtTheWallMiddlesOnTheWindowGrid)
{
    struct TCase {
        const char *Name;
        qint32 SnapStep; // -1: no window shows the drawing
        QPoint Zero;
        std::vector<QPoint> Middles; // walls 0 to 3
    };
    const TCase cases[] = {
        {"no window: truncated middles", -1, {0, 0}, {{-500, 0}, {-1001, 500}, {-500, 1001}, {0, 500}}},
        {"snapping off", 0, {0, 0}, {{-500, 0}, {-1001, 500}, {-500, 1001}, {0, 500}}},
        {"grid of 20", 20, {0, 0}, {{-500, 0}, {-1000, 500}, {-500, 1000}, {0, 500}}},
        {"grid of 20 from the zero point", 20, {7, 3}, {{-493, 3}, {-993, 503}, {-493, 1003}, {7, 503}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TVectPicture picture;
        picture.SetZeroPoint(c.Zero.x(), c.Zero.y());
        // A step of -1 leaves the source unset, while 0 installs one that reports no snapping;
        // both must give the same middles.
        if (c.SnapStep >= 0)
            picture.SnapStepSource = [step = c.SnapStep] { return step; };
        // Sides of 1001 put the middles on half units: -500.5 truncates to -500. With a grid of 20
        // from zero point (7, 3), -500 is 507 left of the origin, nearest to 25 steps, which gives
        // 7 - 500 = -493.
        TZoneWithBorderArea *zone = Zone({{0, 0}, {-1001, 0}, {-1001, 1001}, {0, 1001}}).release();
        picture.GetActiveLayer()->AddObject(zone);
        zone->CreateGrips(picture);
        // Four corner grips, four wall grips (kind 17, handles 5 to 8), four border grips.
        ASSERT_EQ(picture.GetGripCount(), 12);
        for (qint32 i = 0; i < 4; ++i) {
            auto *corner = dynamic_cast<TSelector *>(picture.GetGrip(i + 1));
            ASSERT_TRUE(corner);
            // Corner grips stay exactly on their vertices, even at -1001 with a grid of 20; only
            // wall grips snap.
            EXPECT_EQ(QPoint(corner->GetX(), corner->GetY()), zone->GetAbsPoint(i));
            auto *wall = dynamic_cast<TSelector *>(picture.GetGrip(i + 5));
            ASSERT_TRUE(wall);
            EXPECT_EQ(wall->Kind(), TZoneCustom_Plan::KEdgeGripKind);
            EXPECT_EQ(wall->Index, i + 5);
            EXPECT_EQ(QPoint(wall->GetX(), wall->GetY()), c.Middles[size_t(i)]) << i;
        }
        picture.ClearGrips();
    }
}

TEST(ZoneWithBorderAreaTest, EveryVertexKeepsOneBorderAreaThroughEditsCopiesAndRecords)
{
    auto zone = Zone(KCounterClockwise);
    zone->SetOrtoEdit(true);
    zone->SetWidth(1, 120);
    // The new vertex divides wall 1. The first half keeps index 1 and the width 120, the second
    // becomes edge 2 without a border.
    zone->InsertPoint(2, QPoint(1000, 500));
    EXPECT_EQ(zone->GetBorderAreaCount(), 5);
    EXPECT_EQ(zone->GetWidth(1), 120);
    EXPECT_FALSE(zone->GetBorderArea(2).HasBorder());
    zone->DeletePoint(2, false);
    EXPECT_EQ(zone->GetBorderAreaCount(), 4);
    EXPECT_EQ(zone->GetBorderArea(1).GetSpacing(), 20); // undefined spacing of a zone's area
    EXPECT_EQ(TBorderAreaData().GetSpacing(), 10);

    std::unique_ptr<TZoneWithBorderArea> copy(CopyOf(*zone));
    EXPECT_EQ(copy->GetWidth(1), 120);
    // The copied areas must refer to the copy; a link to the source zone would dangle once that is
    // gone.
    EXPECT_EQ(copy->GetBorderArea(1).GetZone(), copy.get());

    TObjectStream out;
    out.WriteObject(zone.get());
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TZoneWithBorderArea> read(dynamic_cast<TZoneWithBorderArea *>(in->ReadObject()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetOrtoEdit());
    EXPECT_EQ(read->GetBorderAreaCount(), 4);
    EXPECT_EQ(read->GetWidth(1), 120);
    EXPECT_DOUBLE_EQ(read->GetBorderAreasArea(), zone->GetBorderAreasArea());

    // Border areas cut short: refused, not read beyond the record.
    QByteArray bytes;
    {
        TObjectStream s;
        // Store writes the bare record that Load reads into an existing zone, unlike WriteObject
        // and ReadObject above, which create the object.
        zone->Store(s);
        bytes = s.MemoryData();
    }
    bytes.chop(4);
    auto cut = StreamOf(bytes);
    TZoneWithBorderArea loaded;
    EXPECT_THROW(loaded.Load(*cut), EObjectStream);

    zone->ResetPoints();
    EXPECT_EQ(zone->GetBorderAreaCount(), 1);
    EXPECT_FALSE(zone->GetBorderArea(0).HasBorder());
}

TEST(ZoneWithBorderAreaTest, SplitPartsKeepTheWidthsOfSurvivingWallsAndCutWallsHaveNone)
{
    TSilentMessageCapture silent;
    auto zone = Zone(KCounterClockwise);
    for (qint32 i = 0; i < 4; ++i)
        zone->SetWidth(i, 100);
    // The cutter runs from y = -100 to 1100, so it crosses both horizontal walls completely.
    TPolyLineObject cutter(500, -100);
    cutter.AppendPoint(QPoint(500, 1100));
    std::vector<TGraphObject *> parts;
    ASSERT_TRUE(zone->SplitBy(cutter, parts));
    // The zone itself becomes one half, so only the other half is returned, and the test has to
    // delete it.
    ASSERT_EQ(parts.size(), 1u);
    std::unique_ptr<TGraphObject> owned(parts.front());
    auto *other = dynamic_cast<TZoneWithBorderArea *>(parts.front());
    ASSERT_TRUE(other);
    for (TZoneWithBorderArea *part : {zone.get(), other}) {
        ASSERT_EQ(part->GetPointCount(), 4);
        for (qint32 i = 0; i < 4; ++i) {
            const QPoint a = part->GetAbsPoint(i), b = part->GetAbsPoint(part->NextIndex(i, 1));
            // Only the new wall has both ends at x = 500; the halved walls touch that line with
            // one end and keep their width.
            const bool cutWall = a.x() == 500 && b.x() == 500;
            SCOPED_TRACE(QStringLiteral("%1,%2 - %3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).toStdString());
            if (cutWall)
                EXPECT_FALSE(part->GetBorderArea(i).HasBorder());
            else
                EXPECT_EQ(part->GetWidth(i), 100);
        }
    }
    // Per part: two walls of 500 (40,000 each) and one of 1000 (90,000).
    EXPECT_DOUBLE_EQ(zone->GetBorderAreasArea() + other->GetBorderAreasArea(), 2 * 170000.0);
}
