#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/shapes/TrapeziumObject.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/ZoneWithBorderArea.h"
#include "graph/gui/DrawWnd.h"
#include "DrawWndShot.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>

namespace {

// The window over one plan layer "Zonen" hatched in green.
struct TDrawWndZonesTest : TDrawWndShotTest {
    TDrawWndZonesTest() : TDrawWndShotTest(QStringLiteral("Zonen"), 0x30A060) {}
    // Pixels of the drawing's rectangle in the green of the layer's hatching (the window's grey
    // grid dots do not count).
    int Marked(const QImage &shot, const QRect &area) const
    {
        return Count(shot, area, [](QRgb c) { return qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 30; });
    }
    // Dark pixels (outlines) of the drawing's rectangle.
    int Ink(const QImage &shot, const QRect &area) const
    {
        return Count(shot, area, [](QRgb c) { return qGray(c) < 60; });
    }
    TZoneWithBorderArea *Zone(const std::vector<QPoint> &points)
    {
        auto *zone = new TZoneWithBorderArea(points.front().x(), points.front().y());
        for (size_t i = 1; i < points.size(); ++i)
            zone->AppendPoint(points[i]);
        Layer->AddObject(zone);
        return zone;
    }
};

} // namespace

TEST_F(TDrawWndZonesTest, HatchedZonesShowTheirStripsInsideInBothOrientations)
{
    // Counter-clockwise and clockwise, each with a strip 40 wide along its bottom and left walls.
    TZoneWithBorderArea *ccw = Zone({{-360, -250}, {-60, -250}, {-60, -50}, {-360, -50}});
    TZoneWithBorderArea *cw = Zone({{60, -250}, {60, -50}, {360, -50}, {360, -250}});
    for (TZoneWithBorderArea *zone : {ccw, cw})
        for (qint32 i = 0; i < 4; ++i) {
            const QPoint a = zone->GetAbsPoint(i), b = zone->GetAbsPoint(zone->NextIndex(i, 1));
            if (a.y() == b.y() && a.y() == -250)
                zone->SetWidth(i, 40);
            if (a.x() == b.x() && (a.x() == -360 || a.x() == 60))
                zone->SetWidth(i, 40);
        }
    auto *trapezium = new TTrapeziumObject(-300, 250);
    trapezium->DragHandle(3, -100, 0, 0, 0, 0, 250);
    trapezium->DragHandle(1, -250, 0, 0, 0, 0, 130);
    Layer->AddObject(trapezium);
    const QImage shot = Shot("zones-strips");
    // The strips are hatched inside the zones, and nothing lies beside them.
    EXPECT_GT(Marked(shot, QRect(QPoint(-300, -245), QPoint(-120, -215))), 200);
    EXPECT_GT(Marked(shot, QRect(QPoint(120, -245), QPoint(300, -215))), 200);
    EXPECT_EQ(Marked(shot, QRect(QPoint(-300, -290), QPoint(-120, -260))), 0);
    EXPECT_EQ(Marked(shot, QRect(QPoint(120, -290), QPoint(300, -260))), 0);
    EXPECT_DOUBLE_EQ(ccw->GetBorderAreasArea(), cw->GetBorderAreasArea());
    // The trapezium's outline: its top from (-250, 130) to (-150, 130).
    EXPECT_GT(Ink(shot, QRect(QPoint(-240, 129), QPoint(-160, 131))), 60);
    EXPECT_EQ(Marked(shot, QRect(QPoint(-240, 150), QPoint(-160, 240))), 0); // a trapezium is not hatched
}

TEST_F(TDrawWndZonesTest, AZoneBeforeAndAfterASplit)
{
    TSilentMessageCapture silent;
    TZoneWithBorderArea *zone = Zone({{-250, -200}, {250, -200}, {250, 200}, {-250, 200}});
    for (qint32 i = 0; i < 4; ++i)
        zone->SetWidth(i, 30);
    const QImage before = Shot("zone-before-split");
    EXPECT_GT(Marked(before, QRect(QPoint(-12, -100), QPoint(12, -90))), 0);
    auto cutter = std::make_unique<TDividePolyLineObject>(-50, -260);
    cutter->AppendPoint(QPoint(50, 260));
    std::vector<TGraphObject *> parts;
    ASSERT_TRUE(zone->SplitBy(*cutter, parts));
    ASSERT_EQ(parts.size(), 1u);
    // Pull the new part a little aside so that the cut shows.
    parts.front()->MoveBy(40, 0);
    const QImage after = Shot("zone-after-split");
    // The gap between the parts is empty.
    EXPECT_EQ(Marked(after, QRect(QPoint(-12, -100), QPoint(12, -90))), 0);
    EXPECT_EQ(Ink(after, QRect(QPoint(-12, -100), QPoint(12, -90))), 0);
    auto *other = dynamic_cast<TZoneWithBorderArea *>(parts.front());
    ASSERT_TRUE(other);
    EXPECT_EQ(zone->GetBorderAreaCount(), 4);
    EXPECT_EQ(other->GetBorderAreaCount(), 4);
}
