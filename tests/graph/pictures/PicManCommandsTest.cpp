/*
 * Exercises the commands that scale, straighten, turn, flip, mirror and crop a picture, and the
 * working copy they can be run on. Extents in drawing units and raster size in pixels are checked
 * separately, since scaling changes only the first while turning and cropping change both.
 * Refusals arrive in the message capture; questions go to a callback whose answer decides whether
 * the command goes on.
 */
#include "graph/GraphRegistration.h"
#include "graph/pictures/CropObject.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/pictures/PicManCommands.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QPainter>

namespace {

// The black block in the top left, a quarter of each side long, marks the orientation, so that a
// turn or flip can be read from single pixels.
QImage Sheet(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 4, h / 4, Qt::black);
    return image;
}

// The pixel size and the drawing size are independent: 50 by 40 pixels shown at 1000 by 800 makes
// 20 units a pixel.
std::unique_ptr<TPictureObject> Raster(int w, int h, qint32 dx, qint32 dy)
{
    TRIPImage raster;
    raster.LoadFromBitmapHandle(Sheet(w, h));
    raster.ConvertToFormat(pfTIF);
    auto picture = std::make_unique<TPictureObject>();
    picture->SetRaster(&raster);
    picture->SetDX(dx);
    picture->SetDY(dy);
    return picture;
}

QSize Extents(const TPictureObject &picture) { return QSize(picture.GetDX(), picture.GetDY()); }
QSize Pixels(const TPictureObject &picture) { return QSize(picture.Raster()->Width(), picture.Raster()->Height()); }

const TPicManConfirm KYes = [](qint64) { return true; };
const TPicManConfirm KNo = [](qint64) { return false; };

class PicManCommandsTest : public ::testing::Test {
protected:
    PicManCommandsTest() { RegisterGraphClasses(); }
    TMessageCapture Messages;
};

// A line of 200 units typed as 4 m: factor 2.
TEST_F(PicManCommandsTest, ScalingFromALineOfKnownLength)
{
    // A metre is 100 units, so 4 m are 400 units, twice the line's 200. The direction in which the
    // line was drawn does not matter.
    EXPECT_DOUBLE_EQ(PicManScaleFactor(200, 4), 2.0);
    EXPECT_DOUBLE_EQ(PicManScaleFactor(-200, 4), 2.0);
    struct Case {
        bool Vertical, Proportional;
        QSize Expected;
    };
    // Proportional scaling doubles both sides of the 1000 by 800 picture; otherwise only the side
    // along the line changes.
    for (const Case &c : {Case{false, true, {2000, 1600}}, Case{false, false, {2000, 800}},
                          Case{true, true, {2000, 1600}}, Case{true, false, {1000, 1600}}}) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.Vertical << " proportional " << c.Proportional);
        auto picture = Raster(50, 40, 1000, 800);
        EXPECT_TRUE(PicManScale(*picture, 200, c.Vertical, 4, c.Proportional, KYes));
        EXPECT_EQ(Extents(*picture), c.Expected);
        EXPECT_EQ(Pixels(*picture), QSize(50, 40));
    }
    EXPECT_TRUE(Messages.Requests.isEmpty());
}

TEST_F(PicManCommandsTest, ScalingBeyondTheDrawingLimitIsRefused)
{
    auto picture = Raster(50, 40, 20000, 1000);
    // 100 m are 10000 units on a line of 5000, so the factor is 2 and the width would reach 40000.
    // The limit in the message, 320 m, is 32000 units.
    EXPECT_FALSE(PicManScale(*picture, 5000, false, 100, true, KYes));
    EXPECT_EQ(Extents(*picture), QSize(20000, 1000));
    ASSERT_EQ(Messages.OnlyEntry(), KScaledTooLargeText);
    EXPECT_EQ(Messages.Requests[0].Args, (QVariantList{320, 320}));
    EXPECT_TRUE(Messages.LastText().contains(QStringLiteral("320×320")));
}

TEST_F(PicManCommandsTest, TooShortAndShortLines)
{
    struct Case {
        qint32 Line;
        bool Vertical;
        qint64 Text;
    };
    for (const Case &c : {Case{1, false, KTooShortScaleHText}, Case{-1, false, KTooShortScaleHText},
                          Case{0, true, KTooShortScaleVText}}) {
        // A capture for each case lets OnlyEntry see just that case's message.
        TMessageCapture capture;
        auto picture = Raster(50, 40, 1000, 800);
        // Lines this short are refused outright; agreeing through KYes does not help.
        EXPECT_FALSE(PicManScale(*picture, c.Line, c.Vertical, 4, true, KYes));
        EXPECT_EQ(capture.OnlyEntry(), c.Text) << c.Line;
        EXPECT_EQ(Extents(*picture), QSize(1000, 800));
    }
    // A line under a fifth of the picture asks; No leaves it.
    qint64 asked = 0;
    auto picture = Raster(50, 40, 1000, 800);
    // A vertical line is measured against the height: 150 is less than 800 / 5 = 160, so the
    // question comes.
    EXPECT_FALSE(PicManScale(*picture, 150, true, 1, true, [&](qint64 text) {
        asked = text;
        return false;
    }));
    EXPECT_EQ(asked, KShortScaleVText);
    EXPECT_EQ(Extents(*picture), QSize(1000, 800));
    // A horizontal line is measured against the width, and 150 is below 1000 / 5 = 200, so this
    // asks too. The yes lets it scale by 300 / 150 = 2.
    EXPECT_TRUE(PicManScale(*picture, 150, false, 3, true, KYes));
    EXPECT_EQ(Extents(*picture), QSize(2000, 1600));
    // Straightening: shorter than 2 units refused, short asks.
    EXPECT_FALSE(PicManStraighten(*picture, 1, 1, false, KYes));
    // Only the low 16 bits of the number are compared with the text's identifier.
    EXPECT_EQ(Messages.Requests.last().Number & 0xFFFF, KTooShortAlignHText);
    EXPECT_FALSE(PicManStraighten(*picture, 0, 1, true, KYes));
    EXPECT_EQ(Messages.Requests.last().Number & 0xFFFF, KTooShortAlignVText);
    asked = 0;
    // The picture is 2000 by 1600 by now, so a vertical extent of 300 is under a fifth of its
    // height, 320.
    EXPECT_FALSE(PicManStraighten(*picture, 10, 300, true, [&](qint64 text) {
        asked = text;
        return false;
    }));
    EXPECT_EQ(asked, KShortAlignVText);
    EXPECT_EQ(Pixels(*picture), QSize(50, 40));
}

TEST_F(PicManCommandsTest, StraighteningAngles)
{
    struct Case {
        qint32 Dx, Dy;
        bool Vertical;
        double Degrees;
    };
    // The tangent is 10 / 100, which gives 5.7106 degrees. A line drawn from its other end, (-100,
    // -10), needs the same turn as (100, 10), and vertical lines are measured from the vertical.
    for (const Case &c : {Case{100, 10, false, -5.7106}, Case{100, -10, false, 5.7106}, Case{-100, -10, false, -5.7106},
                          Case{100, 0, false, 0}, Case{10, 100, true, 5.7106}, Case{-10, 100, true, -5.7106},
                          Case{0, 100, true, 0}}) {
        EXPECT_NEAR(PicManStraightenAngle(c.Dx, c.Dy, c.Vertical), c.Degrees, 1e-3)
            << c.Dx << " " << c.Dy << " vertical " << c.Vertical;
    }
}

TEST_F(PicManCommandsTest, StraighteningTurnsTheRaster)
{
    auto picture = Raster(100, 50, 1000, 500);
    ASSERT_TRUE(PicManStraighten(*picture, 1000, 100, false, KYes));
    const QSize turned = TPictureObject::RotatedExtents(100, 50, PicManStraightenAngle(1000, 100, false));
    EXPECT_EQ(Pixels(*picture), turned);
    // The turned raster needs a larger upright box around it, so the extents grow with the pixels.
    EXPECT_GT(picture->GetDX(), 1000);
}

TEST_F(PicManCommandsTest, QuarterTurnsSwapWidthAndHeight)
{
    for (bool right : {false, true}) {
        auto picture = Raster(60, 30, 1200, 600);
        ASSERT_TRUE(PicManTurnQuarter(*picture, right));
        EXPECT_EQ(Extents(*picture), QSize(600, 1200)) << right;
        EXPECT_EQ(Pixels(*picture), QSize(30, 60)) << right;
        // The black corner moved to the bottom left (left turn) or top right (right turn).
        picture->Raster()->LoadIntoLibrary();
        // The library has one current image, shared by all rasters, so LoadIntoLibrary must come
        // first for this to be the turned picture.
        const QImage image = RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
        const QPoint corner = right ? QPoint(2, 57) : QPoint(27, 2);
        const QPoint other = right ? QPoint(27, 2) : QPoint(2, 57);
        EXPECT_NE(qGray(image.pixel(corner)), qGray(image.pixel(other))) << right;
    }
}

TEST_F(PicManCommandsTest, FlipAndMirror)
{
    // A raster picture changes its pixels, not its place.
    auto raster = Raster(40, 20, 400, 200);
    ASSERT_TRUE(PicManFlip(*raster));
    raster->Raster()->LoadIntoLibrary();
    // The block is 10 by 5 pixels. Flipping moves it to rows 15 to 19, where (1, 18) lies;
    // mirroring then moves it to columns 30 to 39, where (38, 18) lies.
    EXPECT_LT(qGray(RIPCurrentImage().convertToFormat(QImage::Format_RGB32).pixel(1, 18)), 50);
    EXPECT_EQ(Extents(*raster), QSize(400, 200));
    ASSERT_TRUE(PicManMirror(*raster));
    raster->Raster()->LoadIntoLibrary();
    EXPECT_LT(qGray(RIPCurrentImage().convertToFormat(QImage::Format_RGB32).pixel(38, 18)), 50);

    // A metafile only negates its height (width) about the same place.
    TNewMetaFile metafile;
    metafile.Bytes = QByteArray("not painted here", 16);
    TPictureObject picture;
    picture.SetMetafile(&metafile);
    picture.SetX(100);
    picture.SetY(50);
    picture.SetDX(300);
    picture.SetDY(200);
    ASSERT_TRUE(PicManFlip(picture));
    // The top 50 plus the height 200 gives 250, and the height turns negative, so the same area is
    // covered from the other edge. Mirroring does likewise with 100 + 300 = 400.
    EXPECT_EQ(QRect(picture.GetX(), picture.GetY(), picture.GetDX(), picture.GetDY()), QRect(100, 250, 300, -200));
    // The flip is held in the sign of the height alone, so the metafile's bytes must come through
    // unchanged.
    EXPECT_EQ(picture.Metafile()->Bytes, metafile.Bytes);
    ASSERT_TRUE(PicManMirror(picture));
    EXPECT_EQ(QRect(picture.GetX(), picture.GetY(), picture.GetDX(), picture.GetDY()), QRect(400, 250, -300, -200));
}

TEST_F(PicManCommandsTest, CropFrameCutsPixelsWithinThePicture)
{
    auto picture = Raster(200, 100, 2000, 1000);
    picture->SetX(500);
    picture->SetY(300);
    // A frame dragged beyond the picture is kept inside it.
    TCropObject frame(400, 200, 600, 400, picture.get(), false);
    frame.Normalize();
    // Normalising has moved the frame to the picture's corner at (500, 300) with its size kept. At
    // 10 units a pixel, 600 by 400 units are 60 by 40 pixels from the raster's first pixel.
    const QRect r = PicManCropRect(*picture, frame);
    EXPECT_EQ(r, QRect(0, 0, 60, 40));
    TCropObject inner(1500, 700, 300, 200, picture.get(), false);
    inner.Normalize();
    // The picture's own position is taken off first: (1500 - 500) / 10 = 100 and (700 - 300) / 10
    // = 40.
    EXPECT_EQ(PicManCropRect(*picture, inner), QRect(100, 40, 30, 20));
    ASSERT_TRUE(PicManCrop(*picture, inner));
    EXPECT_EQ(Pixels(*picture), QSize(30, 20));
    // Pixels and extents shrink together, so the scale stays at 10 units a pixel.
    EXPECT_EQ(Extents(*picture), QSize(300, 200));
}

TEST_F(PicManCommandsTest, PlacedAfterACommand)
{
    auto small = Raster(20, 10, 8000, 4000);
    small->SetX(-3000);
    PicManPlaceAfterCommand(*small);
    EXPECT_EQ(small->GetX(), 0);
    auto wide = Raster(20, 10, 30000, 1000);
    PicManPlaceAfterCommand(*wide);
    // The right edge is set on the drawing's limit of 16000, so a picture 30000 wide starts at
    // -14000.
    EXPECT_EQ(wide->GetX(), 16000 - 30000);
}

TEST_F(PicManCommandsTest, WorkingCopyIsTakenBackAtThePicturesPlace)
{
    auto picture = Raster(40, 20, 400, 200);
    picture->SetX(700);
    picture->SetY(-50);
    picture->ColorModeF = 4;
    auto copy = PictureWorkingCopy(*picture);
    // The copy sits at the origin whatever the picture's place, but keeps its colour mode and
    // raster data.
    EXPECT_EQ(QPoint(copy->GetX(), copy->GetY()), QPoint(0, 0));
    EXPECT_EQ(copy->ColorModeF, 4);
    EXPECT_EQ(copy->Raster()->Data(), picture->Raster()->Data());
    ASSERT_TRUE(PicManTurnQuarter(*copy, true));
    TakePictureBack(*picture, *copy);
    // The turned size and pixels come from the copy, while the place (700, -50) remains the
    // picture's own.
    EXPECT_EQ(QRect(picture->GetX(), picture->GetY(), picture->GetDX(), picture->GetDY()), QRect(700, -50, 200, 400));
    EXPECT_EQ(Pixels(*picture), QSize(20, 40));
}

// Picking covers the line.
TEST_F(PicManCommandsTest, CommandLineIsPickedAlongItsLength)
{
    TPicManCommandObject line(0, 0, 100, 10, TPicManCommandObject::pcAlignH);
    EXPECT_EQ(line.Command(), TPicManCommandObject::pcAlignH);
    // (50, 5) is the middle of the line from (0, 0) to (100, 10); the next point lies 55 units
    // from it vertically, about 54.7 at right angles to the line.
    EXPECT_EQ(line.DistanceTo(50, 5), 0);
    EXPECT_GT(line.DistanceTo(50, 60), 40);
}

} // namespace
