/*
 * Checks how TDM_GraphPictureManager turns placed sheets into one glued raster: the resolution it
 * picks, the size it estimates, how it lowers settings for large results, and what it renders. The
 * static calculations are tested on plain numbers and on the rendered image. The other tests go
 * through a fixture whose Gluer supplies two sheets and whose Manager takes settings by SetValues
 * before UpdateResult or UpdatePreview uses them. Expected pixels follow from one fixed picture,
 * black on the left and three quarters white on the right, and the memory test reads Linux process
 * counters.
 */
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/module/DM_GraphPictureManager.h"
#include "graph/module/DM_GraphPicturesGluer.h"
#include "graph/pictures/CatPictureForGlueBlockItem.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "MessageCapture.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "TestSupport.h"

#include <QFile>
#include <QPainter>

#include <cmath>

namespace {

// A union whose result at 150 dpi and scale 1:100 has the pixel size.
QRect UnionFor(const QSize &pixels)
{
    // One pixel covers 2540 / 150 = 16.93 units here. Rounding to whole units shifts the edge by
    // at most half a unit, about 0.03 pixel, so converting back gives the same count: 1000 px
    // becomes 16933 units, and 16933 x 150 / 2540 = 999.98 rounds to 1000.
    const auto units = [](int px) { return qint32(std::lround(px * 2540.0 / 150.0)); };
    return QRect(0, 0, units(pixels.width()), units(pixels.height()));
}

TGlueResultValues At150(qint32 pixelType)
{
    // Equal scales leave quality 2 to give the 150 dpi. Resolution is not set here, so tests that
    // read it rely on the manager having filled it in.
    TGlueResultValues v;
    v.DestinationScale = 100;
    v.OriginalScale = 100;
    v.Quality = 2;
    v.PixelType = pixelType;
    return v;
}

// The peak resident memory (kB) since the last reset; the reset needs Linux 4.0.
qint64 StatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The key has to include its colon, since only the key's length is cut off before the number
    // is parsed: "VmRSS:   5120 kB" gives 5120. An absent key or an unreadable file gives -1,
    // which callers must tell apart from a real figure.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

bool ResetPeakMemory()
{
    // QFile buffers the byte and passes it on when it is closed at the end of this function, so
    // the reset is done before the caller takes its first reading. Without /proc the open fails
    // and the result is false.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class DM_GraphPictureManagerTest : public ::testing::Test {
protected:
    // This body runs for each test, after Gluer and Manager have been constructed, so registration
    // has to tolerate being repeated.
    DM_GraphPictureManagerTest() { RegisterGraphClasses(); }

    // Two sheets side by side: black on the left, white with a black top-left quarter on the right.
    std::vector<TPictureForGlueObject *> TwoSheets(int w, int h)
    {
        QImage right = Filled(w, h, Qt::white);
        // The temporary painter is destroyed at the end of this statement, so painting has
        // finished before the image is handed to the gluer.
        QPainter(&right).fillRect(0, 0, w / 2, h / 2, Qt::black);
        Gluer.Place(Gluer.AddSheetFromImage(Filled(w, h, Qt::black)));
        TPictureForGlueObject *second = Gluer.Place(Gluer.AddSheetFromImage(right));
        // The offset equals the sheet width at one unit per pixel, so the sheets touch without gap
        // or overlap. Tests that enlarge the sheets must multiply X by the same factor as DX to
        // keep this.
        second->SetX(w);
        second->SetY(0);
        return Gluer.PlacedSheets();
    }

    TDM_GraphPicturesGluer Gluer;
    TDM_GraphPictureManager Manager;
};

TEST_F(DM_GraphPictureManagerTest, ResolutionFollowsQualityAndScales)
{
    struct Case {
        const char *Name;
        qint32 Print, Plan, Quality, Highest, Dpi;
    };
    // The expected values fit 600, 300, 150 and 75 dpi for quality 0 to 3, multiplied by plan over
    // print and then capped. The first row is 300 x 50 / 100 = 150; the second would be 60000 and
    // is held at 600.
    const Case cases[] = {
        {"good quality, print 1:100, plan 1:50", 100, 50, 1, 600, 150},
        {"never above 600 dpi", 10, 1000, 0, 5000, 600},
        {"never above what the sheets carry", 50, 50, 0, 120, 120},
        {"poor quality", 100, 100, 3, 600, 75},
        {"undefined scale takes the highest allowed", 0, 50, 1, 240, 240},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TGlueResultValues v;
        v.DestinationScale = c.Print;
        v.OriginalScale = c.Plan;
        v.Quality = c.Quality;
        EXPECT_EQ(TDM_GraphPictureManager::ChooseResolution(v, c.Highest), c.Dpi);
    }
    // round(20000 / 10 / 2.54 / 100 x 150)
    EXPECT_EQ(TDM_GraphPictureManager::PixelSizeOf(QRect(0, 0, 20000, 5000), 100, 150), QSize(1181, 295));
}

TEST_F(DM_GraphPictureManagerTest, SizeCountsTheBitsOfEachPixelType)
{
    const QSize pixels(8192, 1024);
    // The size at one bit per pixel, exactly 1 MB for these dimensions, so the expected sizes are
    // simply 1, 16, 24 and 8. Type 1 counts 16 bits here although RenderSheets returns an 8-bit
    // image for it.
    const double mb = 8192.0 * 1024 / 8 / 1024 / 1024;
    for (const auto &[type, bits] : {std::pair{0, 1}, std::pair{1, 16}, std::pair{2, 24}, std::pair{3, 8}})
        EXPECT_DOUBLE_EQ(TDM_GraphPictureManager::SizeMB(pixels, type), mb * bits) << type;
}

TEST_F(DM_GraphPictureManagerTest, OversizedResultsAreLoweredBeforeTheDialogShows)
{
    struct Case {
        const char *Name;
        QSize Pixels;
        qint32 Type;
        qint32 WantType, WantQuality;
        double Low, High;
    };
    // Sizes behind the later rows: the palette picture is 156 MB at 8 bits, 469 at 24, 313 at 16
    // and 20 at 1 bit. The third row starts at 215 MB; quality 3 halves the resolution and so
    // quarters the size to about 54 MB. The last falls from 1431 to about 358 MB, still above 150.
    const Case cases[] = {
        // 8192 x 6422 in RGB is 150.5 MB; in grey 100.3 MB.
        {"RGB becomes grey", QSize(8192, 6422), 2, 1, 2, 100.2, 100.4},
        // 8 bits fit no more than 24 or 16: the palette passes through RGB and grey down to 1 bit.
        {"palette passes through RGB", QSize(8192, 20000), 3, 0, 2, 0, 150},
        {"black and white raises the quality", QSize(60000, 30000), 0, 0, 3, 0, 150},
        {"black and white stops at quality 3 though too large", QSize(200000, 60000), 0, 0, 3, 150, 1e9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TGlueResultValues v = At150(c.Type);
        const QRect unionRect = UnionFor(c.Pixels);
        // Confirms that the union converts back to the intended pixels, so a failure further down
        // points to the lowering and not to the test data.
        ASSERT_EQ(TDM_GraphPictureManager::PixelSizeOf(unionRect, 100, 150), c.Pixels);
        TDM_GraphPictureManager::LowerUntilFits(v, unionRect, 600);
        EXPECT_EQ(v.PixelType, c.WantType);
        EXPECT_EQ(v.Quality, c.WantQuality);
        const double size = TDM_GraphPictureManager::SizeMB(
            TDM_GraphPictureManager::PixelSizeOf(unionRect, v.DestinationScale, v.Resolution), v.PixelType);
        EXPECT_GE(size, c.Low);
        EXPECT_LE(size, c.High);
    }
}

TEST_F(DM_GraphPictureManagerTest, RenderingPlacesEverySheetInEachDepth)
{
    const auto sheets = TwoSheets(40, 20);
    const QRect unionRect = TDM_GraphPictureManager::UnionOf(sheets);
    ASSERT_EQ(unionRect, QRect(0, 0, 80, 20));
    for (qint32 type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // Twice the union's size, so the right sheet starts at x = 80 and its black quarter ends
        // at x = 120, y = 20. The probed points lie well inside their areas, where scaling at the
        // edges cannot change them.
        const QImage image = TDM_GraphPictureManager::RenderSheets(sheets, unionRect, QSize(160, 40), type, 128);
        ASSERT_EQ(image.size(), QSize(160, 40));
        EXPECT_EQ(image.depth(), type == 0 ? 1 : type == 1 ? 8 : 24);
        // Left sheet black, right sheet black only in its top-left quarter.
        EXPECT_EQ(qGray(image.pixel(10, 30)), 0);
        EXPECT_EQ(qGray(image.pixel(90, 5)), 0);
        EXPECT_EQ(qGray(image.pixel(150, 35)), 255);
        EXPECT_EQ(qGray(image.pixel(130, 10)), 255);
    }
}

TEST_F(DM_GraphPictureManagerTest, ResultBecomesTheRasterOverTheUnion)
{
    // 100 units per pixel: the sheets allow round(100 x 2.54) = 254 dpi.
    const auto sheets = TwoSheets(400, 300);
    for (TPictureForGlueObject *sheet : sheets) {
        sheet->SetX(sheet->GetX() * 100);
        sheet->SetDX(40000);
        sheet->SetDY(30000);
    }
    Manager.SetValues(At150(0));
    TPictureObject result;
    std::vector<qint32> steps;
    TMessageCapture messages;
    // The callback receives the progress and decides whether to go on: true continues up to a last
    // step of 100, while false makes UpdateResult fail.
    ASSERT_TRUE(Manager.UpdateResult(sheets, result, [&](qint32 step) {
        steps.push_back(step);
        return true;
    }));
    EXPECT_TRUE(messages.Requests.isEmpty());
    EXPECT_EQ(Manager.HighestDpi, 254);
    EXPECT_EQ(Manager.Values().Resolution, 150);
    EXPECT_EQ(QRect(result.GetX(), result.GetY(), result.GetDX(), result.GetDY()), QRect(0, 0, 80000, 30000));
    // round(80000 / 10 / 2.54 / 100 x 150) by round(30000 / 10 / 2.54 / 100 x 150)
    EXPECT_EQ(result.GraphicSize(), QSize(4724, 1772));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 100);
    // Cancelling leaves the result empty.
    TPictureObject cancelled;
    EXPECT_FALSE(Manager.UpdateResult(sheets, cancelled, [](qint32) { return false; }));
    EXPECT_FALSE(cancelled.HasGraphic());
}

TEST_F(DM_GraphPictureManagerTest, ThePreviewDrawingsFirstObjectIsTheResult)
{
    const auto sheets = TwoSheets(40, 30);
    for (TPictureForGlueObject *sheet : sheets) {
        sheet->SetX(sheet->GetX() * 100);
        sheet->SetDX(4000);
        sheet->SetDY(3000);
    }
    Manager.SetValues(At150(2));
    EXPECT_EQ(Manager.PreviewResult(false), nullptr);
    ASSERT_TRUE(Manager.UpdatePreview(sheets));
    TPictureObject *result = Manager.PreviewResult(false);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->ShowFrame);
    EXPECT_TRUE(result->HasGraphic());
    EXPECT_EQ(result->GetLayer(), Manager.PreviewVectPicture()->GetCurLayer());
    EXPECT_EQ(QRect(result->GetX(), result->GetY(), result->GetDX(), result->GetDY()), QRect(0, 0, 8000, 3000));
    // Rendering again reuses the object.
    ASSERT_TRUE(Manager.UpdatePreview(sheets));
    EXPECT_EQ(Manager.PreviewResult(false), result);
    // The count is needed beside the pointer comparison: a second object appended to the layer
    // would leave the first one, and so the pointer, unchanged.
    EXPECT_EQ(Manager.PreviewVectPicture()->GetCurLayer()->Count(), 1);
    Manager.ClearPreview();
    EXPECT_EQ(Manager.PreviewResult(false), nullptr);
}

TEST_F(DM_GraphPictureManagerTest, DepthAndSizeDecideWhatTheResultRecordOffers)
{
    const auto field = [this](const char *name) { return Manager.R_Picture->FindFieldByName(QString::fromLatin1(name)); };
    ASSERT_NE(field("PFL_PictureSizeWarning"), nullptr);
    struct Case {
        QSize Pixels;
        qint32 PixelType;
        bool Threshold, Warning, Update;
    };
    // Black and white 1000 x 1000 is 0.12 MB, RGB 2.9 MB; RGB 2000 x 2000 11.4 MB, 8000 x 8000 183 MB.
    for (const Case &c : {Case{{1000, 1000}, 0, true, false, true}, Case{{1000, 1000}, 2, false, false, true},
                          Case{{2000, 2000}, 2, false, true, true}, Case{{8000, 8000}, 2, false, true, false},
                          Case{{8000, 8000}, 0, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.Pixels.width() << " type " << c.PixelType);
        // Set before SetValues, because the field states are checked straight after that call and
        // depend on the size of this union.
        Manager.Union = UnionFor(c.Pixels);
        Manager.SetValues(At150(c.PixelType));
        EXPECT_EQ(field("PF_ThresholdLevel")->GetEnabled(), c.Threshold);
        EXPECT_EQ(field("PFL_PictureSizeWarning")->GetVisible(), c.Warning);
        EXPECT_EQ(field("PF_PictureUpdate")->GetEnabled(), c.Update);
    }
}

TEST_F(DM_GraphPictureManagerTest, AnOversizedResultIsReducedWithAWarning)
{
    // 20 units per pixel: sheets allow 51 dpi; at print 1:10 this is far beyond 150 MB in RGB.
    const auto sheets = TwoSheets(400, 300);
    for (TPictureForGlueObject *sheet : sheets) {
        sheet->SetX(sheet->GetX() * 200);
        sheet->SetDX(80000);
        sheet->SetDY(60000);
    }
    TGlueResultValues v;
    v.DestinationScale = 10;
    v.OriginalScale = 1000;
    v.Quality = 0;
    v.PixelType = 2;
    Manager.SetValues(v);
    TPictureObject result;
    TMessageCapture messages;
    ASSERT_TRUE(Manager.UpdateResult(sheets, result));
    ASSERT_EQ(messages.OnlyEntry(), 2684);
    EXPECT_EQ(messages.Requests[0].Args.value(1).toInt(), 150);
    // The manager's own settings have changed, from type 2 and print scale 10 to type 0 and 300,
    // so a caller has to read them back after UpdateResult.
    EXPECT_EQ(Manager.Values().PixelType, 0);
    EXPECT_EQ(Manager.Values().DestinationScale, 300);
    EXPECT_LE(Manager.ImageSizeMB(), 150);
}

TEST_F(DM_GraphPictureManagerTest, RenderingALargeBlackAndWhiteResultStaysInBoundedMemory)
{
    const auto sheets = TwoSheets(600, 900);
    const QRect unionRect = TDM_GraphPictureManager::UnionOf(sheets);
    if (!ResetPeakMemory())
        GTEST_SKIP() << "peak memory cannot be reset here";
    // Read after the sheets exist, so their memory belongs to the starting figure and not to what
    // rendering adds.
    const qint64 startKb = StatusKb("VmRSS:");
    const QImage image = TDM_GraphPictureManager::RenderSheets(sheets, unionRect, QSize(12000, 9000), 0, 128);
    const qint64 peakKb = StatusKb("VmHWM:");
    ASSERT_EQ(image.size(), QSize(12000, 9000));
    EXPECT_EQ(image.depth(), 1);
    EXPECT_EQ(qGray(image.pixel(100, 8000)), 0);
    EXPECT_EQ(qGray(image.pixel(11000, 8000)), 255);
    // A failed reading is -1 and would pass the limit below unnoticed.
    ASSERT_GT(peakKb, 0);
    // What the rendering added at its peak (a sanitizer build starts far higher than a plain one).
    EXPECT_LT(peakKb - startKb, 256 * 1024) << "start " << startKb << " kB, peak " << peakKb << " kB";
}

} // namespace
