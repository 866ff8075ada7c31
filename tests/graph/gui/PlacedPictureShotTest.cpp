#include "graph/shapes/LineObject.h"
#include "graph/pictures/CropObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPImage.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QPainter>

namespace {

// A scanned storey plan: blue walls on a 100-pixel grid, a yellow room, on white (400 x 300).
QImage ScannedPlan()
{
    QImage plan(400, 300, QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter p(&plan);
    p.fillRect(110, 110, 80, 80, QColor(250, 230, 80));
    for (int i = 0; i <= 4; ++i)
        p.fillRect(i * 100 - (i == 4 ? 6 : 0), 0, 6, 300, QColor(30, 60, 200));
    for (int i = 0; i <= 3; ++i)
        p.fillRect(0, i * 100 - (i == 3 ? 6 : 0), 400, 6, QColor(30, 60, 200));
    return plan;
}

// The plan placed under the drawing at (-350, -250), 700 x 500 units, with pipes on a layer above.
struct TPlacedPictureShotTest : TDrawWndShotTest {
    TPlacedPictureShotTest() : TDrawWndShotTest(QStringLiteral("Grundriss"), 0xFFFFFF) {}
    void SetUp() override
    {
        TDrawWndShotTest::SetUp();
        TRIPImage raster;
        raster.LoadFromBitmapHandle(ScannedPlan());
        Plan = new TPictureObject(-350, -250, 700, 500);
        Plan->SetRaster(&raster);
        Plan->SetDX(700);
        Plan->SetDY(500);
        Plan->SetFilled(false);
        Layer->AddObject(Plan);
        auto *pipes = new TLayer();
        pipes->SetName(QStringLiteral("Rohre"));
        pipes->SetPenColor(0x0000FF);
        pipes->SetPenWidth(3);
        Picture.AddLayer(pipes);
        pipes->AddObject(new TLineObject(-300, 40, 300, 40));
        pipes->AddObject(new TLineObject(-20, -200, -20, 200));
    }
    // Strong colours of a kind in the plan's area (pipes excluded).
    int Blue(const QImage &shot) const
    {
        return Count(shot, QRect(QPoint(-340, -240), QPoint(340, 0)),
                     [](QRgb c) { return qBlue(c) > qRed(c) + 80 && qBlue(c) > qGreen(c) + 60; });
    }
    // Left of the vertical pipe at x = -20.
    int Coloured(const QImage &shot) const
    {
        return Count(shot, QRect(QPoint(-340, -240), QPoint(-40, 0)), [](QRgb c) {
            return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 40;
        });
    }
    int Green(const QImage &shot) const
    {
        return Count(shot, QRect(QPoint(-340, -240), QPoint(340, 0)),
                     [](QRgb c) { return qGreen(c) > 100 && qRed(c) < 60 && qBlue(c) < 60; });
    }
    int Pipe(const QImage &shot) const
    {
        return Count(shot, QRect(QPoint(-290, 38), QPoint(-30, 42)),
                     [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; });
    }
    TPictureObject *Plan = nullptr;
};

TEST_F(TPlacedPictureShotTest, ScannedPlanUnderPipesInColourGreyAndOneColour)
{
    Plan->ColorModeF = 1;
    const QImage colour = Shot("placed-plan-colour");
    EXPECT_GT(Blue(colour), 500);
    EXPECT_GT(Pipe(colour), 200);

    Plan->ColorModeF = 2;
    const QImage grey = Shot("placed-plan-grey");
    EXPECT_EQ(Coloured(grey), 0);
    EXPECT_GT(Count(grey, QRect(QPoint(-340, -240), QPoint(340, 0)), [](QRgb c) { return qGray(c) < 150; }), 500);
    EXPECT_GT(Pipe(grey), 200);

    Plan->ColorModeF = 7;
    Plan->MonoColorF = 0x00A000;
    const QImage mono = Shot("placed-plan-one-colour");
    EXPECT_EQ(Blue(mono), 0);
    EXPECT_GT(Green(mono), 500);
    EXPECT_GT(Pipe(mono), 200);
}

TEST_F(TPlacedPictureShotTest, ACropFrameOverThePlanStopsAtItsEdge)
{
    // The frame round the upper left rooms, dragged past the plan's left edge.
    auto *crop = new TCropObject(-300, -200, 300, 200, Plan, false);
    Layer->AddObject(crop);
    crop->DragHandle(1, -600, 0, 0, 0, 0, -220);
    Picture.Select(crop, false);
    const QImage shot = Shot("placed-plan-crop-frame");
    EXPECT_EQ(crop->GetX(), -350);
    const auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; };
    // Its red top side runs from the plan's edge to the frame's right; nothing red left of the plan.
    EXPECT_GT(Count(shot, QRect(QPoint(-340, crop->GetY() - 1), QPoint(-100, crop->GetY() + 1)), red), 150);
    EXPECT_EQ(Count(shot, QRect(QPoint(-399, -299), QPoint(-355, 299)), red), 0);
    EXPECT_GT(Pipe(shot), 100);
}

TEST_F(TPlacedPictureShotTest, MirroredPlanAndFrame)
{
    Plan->SetX(350);
    Plan->SetDX(-700);
    Plan->ShowFrame = true;
    const QImage shot = Shot("placed-plan-mirrored");
    // The yellow room lies 110 .. 190 pixels from the plan's left: mirrored, right of the middle.
    const auto yellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 180 && qBlue(c) < 140; };
    EXPECT_GT(Count(shot, QRect(QPoint(40, -50), QPoint(90, -10)), yellow), 500);
    EXPECT_EQ(Count(shot, QRect(QPoint(-90, -50), QPoint(-40, -10)), yellow), 0);
}

} // namespace
