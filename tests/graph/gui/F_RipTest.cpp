/*
 * Checks the correction window, which edits a program of image commands and shows a small sample
 * of the picture along the way. The samples form a chain: BeginSample feeds the first command, and
 * the sample of one command is the input of the next. A confirmed program is applied to the
 * picture. The RIP functions work on one shared current image, so a test has to load the image it
 * means right before it calls RIPErode, RIPMean or RIPCurrentImage.
 */
#include "graph/gui/F_Rip.h"
#include "graph/GraphRegistration.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/pictures/RipProgram.h"
#include "graph/pictures/SampleCrop.h"
#include "graph/config/DrawConfig.h"
#include "lib/numbers/UndefinedValues.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

// A scanned-like plan: yellowish paper with noise, dark walls and a hatched room.
QImage ScannedPlan(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(236, 230, 205));
    QPainter p(&image);
    p.setPen(QPen(QColor(210, 205, 185), 1));
    // The hatch lines slant down to the left, from (i, 0) to (i - h, h). Running i up to w + h,
    // not just w, covers the lower right corner too.
    for (int i = 0; i < w + h; i += 7)
        p.drawLine(i, 0, i - h, h);
    p.setPen(QPen(QColor(40, 40, 55), 6));
    p.drawRect(w / 10, h / 10, w * 8 / 10, h * 8 / 10);
    p.drawLine(w / 2, h / 10, w / 2, h * 6 / 10);
    p.drawLine(w / 10, h / 2, w / 2, h / 2);
    p.setPen(QPen(QColor(90, 60, 60), 2));
    p.drawText(QRect(w / 10 + 20, h / 10 + 20, 200, 40), QStringLiteral("Wohnzimmer 24,5 m²"));
    return image;
}

// Passes the plan through the library's current image into a raster, then into a picture with two
// drawing units to the pixel. JPG is stored directly and other formats as TIF first, so a PNG
// comes from the conversion step.
std::unique_ptr<TPictureObject> Picture(quint8 format, int w = 800, int h = 600)
{
    RIPCreateFromHBITMAP(ScannedPlan(w, h));
    TRIPImage raster;
    raster.SetPicFormat(format == pfJPG ? pfJPG : pfTIF);
    raster.StoreFromLibrary();
    raster.ConvertToFormat(format);
    auto picture = std::make_unique<TPictureObject>();
    picture->SetRaster(&raster);
    picture->SetDX(w * 2);
    picture->SetDY(h * 2);
    return picture;
}

class F_RipTest : public ::testing::Test {
protected:
    F_RipTest() { RegisterGraphClasses(); }
    // Returns a plain new object, which the caller takes into a unique_ptr. The commands start
    // with their insertion values, so a test that needs another parameter sets it afterwards, like
    // the 0.5 for rcResample.
    static TRipProgram *Program(std::initializer_list<qint32> codes)
    {
        auto *program = new TRipProgram();
        for (qint32 code : codes) {
            auto *command = new TRipCommand(code);
            command->SetInsertValue();
            program->AddCommand(command);
        }
        return program;
    }
    static QList<qint32> Codes(const TRipProgram &program)
    {
        QList<qint32> codes;
        for (qint32 i = 0; i < program.CommandCount(); ++i)
            codes << program.Command(i)->GetCommand();
        return codes;
    }
    TDrawToolStateScope Tools;
};

TEST_F(F_RipTest, EmptyProgramAndOkLeaveThePictureAlone)
{
    auto picture = Picture(pfPNG);
    const QByteArray before = picture->Raster()->Data();
    std::unique_ptr<TRipProgram> program(Program({}));
    TF_Rip window(picture.get(), program.get());
    EXPECT_EQ(window.CommandCount(), 0);
    EXPECT_EQ(window.CommandSample(), nullptr);
    EXPECT_EQ(window.EndSample(), nullptr);
    window.accept();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(picture->Raster()->Data(), before);
    EXPECT_EQ(picture->ColorModeF, 0);
    EXPECT_EQ(picture->GetLayer(), nullptr);
}

TEST_F(F_RipTest, ConfirmedCorrectionKeepsThePicturesFormat)
{
    for (quint8 format : {quint8(pfJPG), quint8(pfPNG)}) {
        // Cast to int because quint8 is a character type and would be printed as a character.
        SCOPED_TRACE(int(format));
        auto picture = Picture(format, 200, 150);
        const QByteArray before = picture->Raster()->Data();
        std::unique_ptr<TRipProgram> program(Program({rcGrayScale, rcThreshold}));
        TF_Rip window(picture.get(), program.get());
        window.accept();
        EXPECT_EQ(picture->Raster()->PicFormat(), format);
        EXPECT_NE(picture->Raster()->Data(), before);
    }
}

// A stored resample command is not listed, yet stays in the program after the window closed.
TEST_F(F_RipTest, ResampleCommandSurvivesTheWindow)
{
    auto picture = Picture(pfTIF, 200, 150);
    std::unique_ptr<TRipProgram> program(Program({rcGrayScale, rcResample, rcNegative}));
    program->Command(1)->SetDoubleParam(0.5);
    {
        TF_Rip window(picture.get(), program.get());
        auto *list = window.findChild<QListWidget *>(QStringLiteral("LB_Commands"));
        ASSERT_NE(list, nullptr);
        // Three commands but two rows: rcResample has no row, so row 1 of the list is index 2 of
        // the program. Row numbers and program indices must not be mixed.
        EXPECT_EQ(list->count(), 2);
        window.reject();
    }
    EXPECT_EQ(Codes(*program), (QList<qint32>{rcGrayScale, rcResample, rcNegative}));
    EXPECT_EQ(program->Command(1)->GetDoubleParam(), 0.5);
    {
        TF_Rip window(picture.get(), program.get());
        window.Select(0);
        // Row 0 is rcGrayScale and the new command goes in behind it, in the very gap where the
        // unlisted rcResample sits.
        window.InsertCommand(rcContrast);
        window.accept();
    }
    // The hidden command keeps its place right after the command it followed.
    EXPECT_EQ(Codes(*program), (QList<qint32>{rcGrayScale, rcResample, rcContrast, rcNegative}));
}

TEST_F(F_RipTest, CommandBoxTurningAndAutomaticButtons)
{
    auto picture = Picture(pfTIF, 400, 300);
    std::unique_ptr<TRipProgram> program(Program({rcLight}));
    // A value unlike the automatic one: the change to rcErode has to drop the 5 and leave -1.
    program->Command(0)->SetIntParam(5);
    TF_Rip window(picture.get(), program.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Select(0);

    // Brightness changed to an erosion in the command box: the automatic kernel 2 applies.
    auto *box = window.findChild<QComboBox *>(QStringLiteral("PF_Command"));
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findData(rcErode));
    TRipCommand *command = window.CommandAt(0);
    EXPECT_EQ(command->GetCommand(), rcErode);
    EXPECT_EQ(command->GetIntParam(), -1);
    // Repeats the command by hand on its own input and keeps the result before the command's
    // sample replaces the current image. Both sides become RGB32, so a differing pixel format
    // alone cannot fail the comparison.
    window.BeginSample()->LoadIntoLibrary();
    RIPErode(2);
    const QImage expected = RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
    command->Sample().LoadIntoLibrary();
    EXPECT_EQ(RIPCurrentImage().convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(window.findChild<QListWidget *>(QStringLiteral("LB_Commands"))->item(0)->text(),
              TRipCommand::Info(rcErode)->Caption());

    // A rotation: "BB_90Right" three times gives 270, once more 0.
    window.InsertCommand(rcRotate);
    ASSERT_EQ(window.Selected(), 1);
    auto *right = window.findChild<QPushButton *>(QStringLiteral("BB_90Right"));
    ASSERT_TRUE(right && right->isVisible());
    // Each click adds 90 and the angle wraps at 360, so 270 + 90 gives 0. Whole numbers are exact
    // in a double and can be compared for equality.
    for (double expectedAngle : {90.0, 180.0, 270.0, 0.0}) {
        QTest::mouseClick(right, Qt::LeftButton);
        EXPECT_EQ(window.CommandAt(1)->GetDoubleParam(), expectedAngle);
    }
    EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("BB_Auto"))->isVisible());

    // A threshold inserted takes the mean of its input; "Dobierz" takes it again at the next run.
    window.InsertCommand(rcThreshold);
    // The threshold is command 2, so its input is the sample of command 1, which has to be loaded
    // before RIPMean. A mean of 127.5 would round to 128.
    window.CommandAt(1)->Sample().LoadIntoLibrary();
    const qint32 mean = qint32(std::lround(RIPMean()));
    EXPECT_EQ(window.CommandAt(2)->GetIntParam(), mean);
    window.CommandAt(2)->SetIntParam(10);
    auto *automatic = window.findChild<QPushButton *>(QStringLiteral("BB_Auto"));
    ASSERT_TRUE(automatic && automatic->isVisible());
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_EQ(window.CommandAt(2)->GetIntParam(), mean);
    window.reject();
}

TEST_F(F_RipTest, SampleFollowsZoomAndDrag)
{
    auto picture = Picture(pfTIF, 800, 600);
    std::unique_ptr<TRipProgram> program(Program({rcNegative}));
    TF_Rip window(picture.get(), program.get());
    // At the start the frame and the sample have the same size, 200 x 150 pixels. Zoom 200 shows
    // half as many each way, 100 x 75.
    EXPECT_EQ(window.SampleSize(), QSize(200, 150));
    EXPECT_EQ(window.SampleFrame()->PixelRect().size(), QSize(200, 150));
    EXPECT_EQ(QSize(window.BeginSample()->Width(), window.BeginSample()->Height()), QSize(200, 150));
    window.SetZoom(200);
    EXPECT_EQ(window.SampleFrame()->PixelRect().size(), QSize(100, 75));
    EXPECT_EQ(QSize(window.EndSample()->Width(), window.EndSample()->Height()), QSize(100, 75));
    // Dragged far beyond the picture, the sample stays on it.
    window.DragSample(QPoint(-5000, -5000));
    // Dragging to the upper left moves the frame to the lower right. QRect's right() is the last
    // pixel inside, 799 for a width of 800, so the 100 x 75 frame starts at (700, 525).
    const QRect r = window.SampleFrame()->PixelRect();
    EXPECT_EQ(r.right(), 799);
    EXPECT_EQ(r.bottom(), 599);
    window.reject();
}

TEST_F(F_RipTest, ScreenshotOfAProgramOfFourCommands)
{
    auto picture = Picture(pfTIF, 1200, 900);
    std::unique_ptr<TRipProgram> program(Program({rcGrayScale, rcContrast, rcThreshold, rcErode}));
    program->Command(1)->SetIntParam(160);
    TF_Rip window(picture.get(), program.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Select(1);
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    KeepShot(shot, "correction-window");
    // The first box shows the cut-out, the last one black and white only.
    auto *end = window.findChild<QWidget *>(QStringLiteral("PB_End"));
    const QImage last = end->grab().toImage();
    int grey = 0;
    // Two pixels at each edge are left out, so a border of the widget does not count. Up to 40
    // passes as black and from 215 as white; rcThreshold leaves two tones and rcErode adds none.
    for (int y = 2; y < last.height() - 2; ++y)
        for (int x = 2; x < last.width() - 2; ++x) {
            const QRgb c = last.pixel(x, y);
            if (qGray(c) > 40 && qGray(c) < 215)
                ++grey;
        }
    EXPECT_EQ(grey, 0);
    window.reject();
}

} // namespace
