#include "graph/DrawConfig.h"
#include "graph/Layer.h"
#include "graph/TrapeziumObject.h"
#include "graph/VectPicture.h"
#include "graph/ZoneWithBorderArea.h"
#include "graph/gui/DrawWnd.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>

namespace {

// Saves the grab when ZRG_SHOT_DIR names a folder (for looking at the window).
void Keep(const QImage &image, const char *name)
{
    const QByteArray dir = qgetenv("ZRG_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A shown window of 800 x 600 client pixels at 100 % over a drawing with one plan layer; the
// drawing point (0, 0) lies at the client's centre.
struct TDrawWndZonesTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = nullptr;
    TDrawWnd Wnd;

    void SetUp() override
    {
        Layer = new TLayer();
        Layer->SetName(QStringLiteral("Zonen"));
        Layer->SetPenColor(0x000000);
        Layer->SetBrushColor(0x30A060);
        Picture.AddLayer(Layer);
        Config.SetSnapOn(false);
        Wnd.SetDrawConfig(&Config);
        Wnd.SetPicture(&Picture);
        Wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Wnd));
        Wnd.resize(800 + Wnd.width() - Wnd.viewport()->width(), 600 + Wnd.height() - Wnd.viewport()->height());
        QApplication::processEvents();
        Wnd.Tools().ShowRect(TDrawRect{-400, -300, 400, 300});
    }
    QImage Shot(const char *name)
    {
        Wnd.RepaintNow();
        QImage shot = Wnd.grab().toImage();
        Keep(shot, name);
        return shot;
    }
    // Pixels of the drawing's rectangle in the green of the layer's hatching (the window's grey
    // grid dots do not count).
    int Marked(const QImage &shot, const QRect &area) const
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QPoint at = Wnd.viewport()->mapTo(&Wnd, QPoint(x + 400, y + 300));
                if (!shot.rect().contains(at))
                    continue;
                const QRgb c = shot.pixel(at);
                if (qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 30)
                    ++count;
            }
        return count;
    }
    // Dark pixels (outlines) of the drawing's rectangle.
    int Ink(const QImage &shot, const QRect &area) const
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QPoint at = Wnd.viewport()->mapTo(&Wnd, QPoint(x + 400, y + 300));
                if (shot.rect().contains(at) && qGray(shot.pixel(at)) < 60)
                    ++count;
            }
        return count;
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
