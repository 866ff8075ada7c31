/*
 * Drives the picture window over rasters painted in memory and checks what its commands leave in
 * the picture. A test builds the picture first and gives the window a raw pointer to it, so the
 * picture has to outlive the window. Commands that need a mark go from StartCommand through a line
 * or crop frame to ExecuteCommand, which changes the picture's extents. The last three tests show
 * the window for real, because they read back live magnifiers and painted pixels.
 */
#include "graph/gui/F_PicMan.h"
#include "graph/pictures/CropObject.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/GraphRegistration.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/gui/DrawWnd.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "DrawWndShot.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A skewed scan: a plan turned by a few degrees on grey paper with a margin.
QImage SkewedScan(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(225, 225, 220));
    QPainter p(&image);
    // The origin goes to the centre before the turn, so the plan turns about its own middle. At
    // 200 x 150 the light area is 133 x 100 and the walls, 20 pixels further in, are 93 x 60; a
    // side of 60 pixels would leave the walls no extent.
    p.translate(w / 2, h / 2);
    p.rotate(4);
    p.fillRect(-w / 3, -h / 3, w * 2 / 3, h * 2 / 3, QColor(250, 250, 245));
    p.setPen(QPen(QColor(30, 30, 40), 5));
    p.drawRect(-w / 3 + 20, -h / 3 + 20, w * 2 / 3 - 40, h * 2 / 3 - 40);
    p.drawLine(0, -h / 3 + 20, 0, h / 3 - 20);
    return image;
}

std::unique_ptr<TPictureObject> Picture(int w, int h, qint32 dx, qint32 dy)
{
    // The callers pass ten drawing units to the pixel, so 200 x 150 pixels become 2000 x 1500
    // units. The raster ends as TIF, which the conversion test counts on when it expects BB_ToTIF
    // to be disabled.
    TRIPImage raster;
    raster.LoadFromBitmapHandle(SkewedScan(w, h));
    raster.ConvertToFormat(pfTIF);
    auto picture = std::make_unique<TPictureObject>();
    picture->SetRaster(&raster);
    picture->SetDX(dx);
    picture->SetDY(dy);
    return picture;
}

class F_PicManTest : public ::testing::Test {
protected:
    F_PicManTest() { RegisterGraphClasses(); }
    TDrawToolStateScope Tools;
    TMessageCapture Messages;
};

TEST_F(F_PicManTest, ScalingFromAMarkedLine)
{
    auto picture = Picture(200, 150, 2000, 1500);
    TF_PicMan window(picture.get());
    window.StartCommand(TF_PicMan::pmScaleH);
    auto *execute = window.findChild<QPushButton *>(QStringLiteral("act_ExecuteCommand"));
    ASSERT_NE(execute, nullptr);
    EXPECT_FALSE(execute->isEnabled());
    ASSERT_NE(window.PlaceLine(QPoint(100, 100), QPoint(600, 100)), nullptr);
    EXPECT_TRUE(execute->isEnabled());
    // The marked line is 500 units long and the extents double, so a length of 10 stands for 1000
    // drawing units. Both extents grow by the same factor, although the line runs only along x.
    window.SetLength(10);
    EXPECT_TRUE(window.ExecuteCommand());
    EXPECT_EQ(QSize(picture->GetDX(), picture->GetDY()), QSize(4000, 3000));
    EXPECT_EQ(window.CurrentCommand(), TF_PicMan::pmNone);
    EXPECT_EQ(window.CommandLine(), nullptr);
    EXPECT_EQ(picture->GetX(), 0);
    window.reject();
}

TEST_F(F_PicManTest, QuarterTurnsAndConversionButtons)
{
    auto picture = Picture(200, 100, 2000, 1000);
    TF_PicMan window(picture.get());
    auto *right = window.findChild<QToolButton *>(QStringLiteral("M_Right"));
    ASSERT_NE(right, nullptr);
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(QSize(picture->GetDX(), picture->GetDY()), QSize(1000, 2000));
    auto *toTif = window.findChild<QPushButton *>(QStringLiteral("BB_ToTIF"));
    auto *toJpg = window.findChild<QPushButton *>(QStringLiteral("BB_ToJPG"));
    EXPECT_FALSE(toTif->isEnabled());
    ASSERT_TRUE(toJpg->isEnabled());
    QTest::mouseClick(toJpg, Qt::LeftButton);
    // The conversion reaches the picture with the click, not with accept(), and the button of the
    // new format is then disabled.
    EXPECT_EQ(picture->GetPicFormat(), pfJPG);
    EXPECT_FALSE(toJpg->isEnabled());
    window.accept();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(F_PicManTest, CropAndRasterOnlyCommands)
{
    auto picture = Picture(200, 100, 2000, 1000);
    TF_PicMan window(picture.get());
    window.StartCommand(TF_PicMan::pmCrop);
    TCropObject *frame = window.CropFrame();
    ASSERT_NE(frame, nullptr);
    // 5000 is more than the picture's whole width of 2000, so the frame has to be held at the
    // right edge.
    frame->MoveBy(5000, 0);
    EXPECT_LE(frame->GetX() + frame->GetDX(), picture->GetX() + picture->GetDX());
    // Read before the command runs, so that the comparison does not touch the frame after its
    // command has ended.
    const QSize extents(frame->GetDX(), frame->GetDY());
    EXPECT_TRUE(window.ExecuteCommand());
    EXPECT_EQ(QSize(picture->GetDX(), picture->GetDY()), extents);
    // The frame covers 80 percent of each side, 160 of 200 and 80 of 100 pixels. The raster itself
    // is cut, not just shown smaller.
    EXPECT_EQ(QSize(picture->Raster()->Width(), picture->Raster()->Height()), QSize(160, 80));
    window.reject();

    // A picture that holds a metafile has no raster to align, cut or turn, so those buttons are
    // off while M_Flip stays on. The bytes are mere filling.
    TNewMetaFile metafile;
    metafile.Bytes = QByteArray(64, 'x');
    TPictureObject vector;
    vector.SetMetafile(&metafile);
    TF_PicMan vectorWindow(&vector);
    for (const char *name : {"M_AlignH", "M_AlignV", "M_Crop", "M_Rotate", "M_Left", "M_Right"})
        EXPECT_FALSE(vectorWindow.findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(vectorWindow.findChild<QToolButton *>(QStringLiteral("M_Flip"))->isEnabled());
    vectorWindow.reject();
}

TEST_F(F_PicManTest, MagnifiersShowTheLineEndsAtTheDefaultZoomSetting)
{
    auto module = std::make_unique<TDM_Graph>();
    TCustomQXField *zoom = module->Field(module->R_GlobalDrawConfig, "PF_PictureGlueDefaultZoomScale");
    ASSERT_NE(zoom, nullptr);
    auto picture = Picture(200, 150, 2000, 1500);
    for (qint32 value : {200, 500}) {
        // Written before the window is built, and each value gets a window of its own. The
        // expected scale is 100 / value: 200 gives 0.5 and 500 gives 0.2.
        zoom->SetAsInteger(value);
        TF_PicMan window(picture.get());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.StartCommand(TF_PicMan::pmScaleH);
        ASSERT_NE(window.PlaceLine(QPoint(300, 700), QPoint(1700, 700)), nullptr);
        QApplication::processEvents();
        window.UpdateMagnifiers();
        EXPECT_NEAR(window.StartMagnifier()->Scale(), 100.0 / value, 0.02) << value;
        EXPECT_NEAR(window.EndMagnifier()->Scale(), 100.0 / value, 0.02) << value;
        window.reject();
    }
    zoom->SetAsInteger(400);
}

TEST_F(F_PicManTest, TheFirstMagnifierFollowsTheMouseUntilTheLineIsDrawn)
{
    auto picture = Picture(200, 150, 2000, 1500);
    TF_PicMan window(picture.get());
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto centre = [](TDrawWnd *magnifier) {
        const TDrawRect r = magnifier->Tools().VisibleRect();
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    QWidget *viewport = window.DrawWnd()->viewport();
    const auto move = [viewport](const QPoint &client) {
        // The event goes straight to the viewport with no button held, so neither the real cursor
        // nor a drag takes part. sendEvent returns after the handling, so the magnifiers can be
        // read at once.
        QMouseEvent event(QEvent::MouseMove, QPointF(client), QPointF(viewport->mapToGlobal(client)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    const QPoint client(viewport->width() / 3, viewport->height() / 2);
    const QPoint drawing = window.DrawWnd()->Tools().ClientToDrawing(client);
    ASSERT_TRUE(QRect(0, 0, 2000, 1500).contains(drawing));
    struct TCase {
        qint32 Command;
        bool Follows;
    };
    for (const TCase &c : {TCase{TF_PicMan::pmScaleH, true}, TCase{TF_PicMan::pmAlignV, true},
                           TCase{TF_PicMan::pmCrop, false}, TCase{TF_PicMan::pmRotate, false},
                           TCase{TF_PicMan::pmNone, false}}) {
        SCOPED_TRACE(c.Command);
        window.StartCommand(c.Command);
        // Parking the mouse in the corner first gives both magnifiers a known start, so a later
        // change comes from the move to client.
        move(QPoint(5, 5));
        const QPoint start = centre(window.StartMagnifier()), end = centre(window.EndMagnifier());
        move(client);
        if (c.Follows) {
            EXPECT_NEAR(centre(window.StartMagnifier()).x(), drawing.x(), 20);
            EXPECT_NEAR(centre(window.StartMagnifier()).y(), drawing.y(), 20);
        } else {
            EXPECT_EQ(centre(window.StartMagnifier()), start);
        }
        EXPECT_EQ(centre(window.EndMagnifier()), end);
        window.CancelCommand();
    }
    // Once the line is there, the magnifiers stay on its ends.
    window.StartCommand(TF_PicMan::pmScaleH);
    ASSERT_NE(window.PlaceLine(QPoint(300, 700), QPoint(1700, 700)), nullptr);
    move(client);
    EXPECT_NEAR(centre(window.StartMagnifier()).x(), 300, 20);
    EXPECT_NEAR(centre(window.EndMagnifier()).x(), 1700, 20);
    window.reject();
}

TEST_F(F_PicManTest, ScreenshotWithAScalingLineAndMagnifiers)
{
    auto picture = Picture(900, 650, 9000, 6500);
    TF_PicMan window(picture.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.StartCommand(TF_PicMan::pmScaleH);
    TPicManCommandObject *line = window.PlaceLine(QPoint(1500, 3000), QPoint(7500, 3000));
    ASSERT_NE(line, nullptr);
    QApplication::processEvents();
    window.DrawWnd()->RepaintNow();
    EXPECT_TRUE(window.StartMagnifier()->isVisible());
    EXPECT_TRUE(window.EndMagnifier()->isVisible());
    const QImage shot = window.grab().toImage();
    KeepShot(shot, "picture-manager");
    // The line is drawn in fuchsia on the drawing.
    const QImage drawing = window.DrawWnd()->grab().toImage();
    int fuchsia = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb c = drawing.pixel(x, y);
            // Fuchsia is full red and blue without green. The scan's colours have nearly equal
            // channels, so none has red above 200 with green below 80, and the scan adds nothing
            // to the count.
            if (qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 80)
                ++fuchsia;
        }
    EXPECT_GT(fuchsia, 50);
    window.reject();
}

} // namespace
