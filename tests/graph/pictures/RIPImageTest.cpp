/*
 * Checks how TRIPImage keeps a picture as encoded bytes with a format code, size, name, resolution
 * and scale, and how it paints them. Test plans are drawn with QPainter, encoded through the
 * library, and reach a TRIPImage from a file, a QImage or a stream. Edits go out and back in a
 * fixed order, LoadIntoLibrary, a RIP call, StoreFromLibrary, because the library works on one
 * shared current image. The painting tests read pixels from an off-screen target and follow the
 * chain of ever smaller display copies that a picture builds for itself.
 */
#include "graph/geometry/GraphError.h"
#include "graph/pictures/RIPImage.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QtMath>

namespace {

// White with a red block at the top left and a black one at the bottom right.
QImage Plan(int w, int h)
{
    // A new QImage has undefined pixels, so the white fill must come first. Integer division sets
    // the blocks: at 40 x 20, red covers columns 0 to 9 and rows 0 to 4, and black starts at
    // column 30, row 15.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 4, h / 4, Qt::red);
    p.fillRect(w - w / 4, h - h / 4, w / 4, h / 4, Qt::black);
    return image;
}

// Replaces the library's current image and saves it in the named format. EXPECT is needed because
// ASSERT cannot be used in a function that returns a value. The returned array is a copy,
// independent of the library's buffer.
QByteArray Encoded(const QImage &image, const char *format)
{
    RIPCreateFromHBITMAP(image);
    const char *data = nullptr;
    qint32 count = 0;
    EXPECT_TRUE(RIPSaveMemory(&data, &count, format)) << format;
    return QByteArray(data, count);
}

class RIPImageTest : public TempDirTest {
protected:
    // The local QFile closes when the function returns, so the bytes are in the file before a
    // caller opens it by the returned path.
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A picture as read from a drawing: DirectPaint false.
    static std::unique_ptr<TRIPImage> FromStream(const TRIPImage &source)
    {
        TObjectStream stream;
        source.Store(stream);
        stream.SetPosition(0);
        auto image = std::make_unique<TRIPImage>();
        image->Load(stream);
        return image;
    }
    // Being a fixture member, this is set up anew for each test, which so starts with the option
    // on; tests needing it off assign through the same override.
    TScopedValue<std::optional<bool>> Option{RIPConvertBMPICOtoTIFOverride(), std::optional<bool>(true)};
};

TEST_F(RIPImageTest, FormatNamesAndDescriptions)
{
    TRIPImage image;
    struct Case {
        const char *Written;
        quint8 Code;
        const char *Read;
    };
    // One image runs through all cases, so their order counts: JPEG after EMF shows that an
    // unknown name resets the code instead of keeping the old one, and dwg at the end that a valid
    // name is then taken again.
    for (const Case &c : {Case{"tif", pfTIF, "TIF"}, Case{"Jpg", pfJPG, "JPG"}, Case{"EMF", pfEMF, "EMF"},
                          Case{"JPEG", pfNone, "No "}, Case{"", pfNone, "No "}, Case{"dwg", pfDWG, "DWG"}}) {
        image.SetPicFormatStr(QString::fromLatin1(c.Written));
        EXPECT_EQ(image.PicFormat(), c.Code) << c.Written;
        EXPECT_EQ(image.PicFormatStr(), QString::fromLatin1(c.Read));
    }
    EXPECT_EQ(TRIPImage::FormatDescription(pfTIF), QStringLiteral("TIF# Bitmuster."));
    EXPECT_EQ(TRIPImage::FormatDescription(pfNone), QStringLiteral("Leere Zeichnung."));
}

TEST_F(RIPImageTest, LoadingFromFilesTakesTheFormatFromTheExtension)
{
    const QImage plan = Plan(40, 20);
    struct Case {
        const char *File;
        const char *Encoding;
        quint8 Code;
        const char *Name;
    };
    // File extensions have aliases that format names lack: SetPicFormatStr turns JPEG into pfNone,
    // yet plan.JPEG loads as pfJPG, and tiff as pfTIF.
    for (const Case &c : {Case{"plan.JPEG", "JPG", pfJPG, "JPG"}, Case{"plan.tiff", "TIF", pfTIF, "TIF"},
                          Case{"plan.png", "PNG", pfPNG, "PNG"}, Case{"plan.gif", "GIF", pfGIF, "GIF"}}) {
        SCOPED_TRACE(c.File);
        const QString file = WriteFile(QString::fromLatin1(c.File), Encoded(plan, c.Encoding));
        TRIPImage image;
        image.LoadFromFile(file);
        EXPECT_EQ(image.PicFormat(), c.Code);
        EXPECT_EQ(image.PicFormatStr(), QString::fromLatin1(c.Name));
        EXPECT_EQ(image.Width(), 40);
        EXPECT_EQ(image.Height(), 20);
        EXPECT_EQ(image.FileName(), file);
        EXPECT_EQ(image.UseCount(), 1);
        EXPECT_TRUE(image.DirectPaint);
        // Saving writes the stored bytes unchanged, whatever the extension.
        ASSERT_TRUE(image.SaveToFile(Path(QStringLiteral("copy.bin"))));
        QFile copy(Path(QStringLiteral("copy.bin")));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), image.Data());
    }
}

TEST_F(RIPImageTest, UnreadableFilesFailWithTheWrongFileText)
{
    const QByteArray png = Encoded(Plan(40, 20), "PNG");
    const QString wrong = LoadNumberedText(2668);
    // Pins the text itself, so that the comparisons below cannot pass on an empty or different
    // resource text.
    ASSERT_EQ(wrong, QStringLiteral("Falsche Datei mit Zeichnung."));
    struct Case {
        const char *File;
        QByteArray Bytes;
        quint8 Code;
    };
    // Good PNG bytes under an unknown extension, a PNG cut to 30 bytes, an empty file, and PNG
    // bytes under an extension that has a code but does not match them. The code follows from the
    // extension and stays set after the failure.
    for (const Case &c : {Case{"plan.xyz", png, pfNone}, Case{"plan.png", png.left(30), pfPNG},
                          Case{"plan.bmp", QByteArray(), pfBMP}, Case{"plan.dxf", png, pfDXF}}) {
        SCOPED_TRACE(c.File);
        TRIPImage image;
        const QString file = WriteFile(QString::fromLatin1(c.File), c.Bytes);
        EXPECT_EQ(MessageOf<EGraphError>([&] { image.LoadFromFile(file); }), wrong);
        EXPECT_EQ(image.PicFormat(), c.Code);
        EXPECT_TRUE(image.GetEmpty());
        // An empty picture reports a width of 10, not 0; Clear brings back the same value.
        EXPECT_EQ(image.Width(), 10);
        EXPECT_EQ(image.UseCount(), 0);
    }
    TRIPImage image;
    EXPECT_EQ(MessageOf<EGraphError>([&] { image.LoadFromFile(Path(QStringLiteral("missing.png"))); }), wrong);
}

TEST_F(RIPImageTest, BmpAndIcoAreHeldAsTifWhileTheOptionIsOn)
{
    const QImage plan = Plan(32, 16);
    struct Case {
        bool Option;
        const char *File;
        const char *Encoding;
        quint8 Code;
    };
    for (const Case &c : {Case{true, "plan.bmp", "BMP", pfTIF}, Case{true, "plan.ico", "ICO", pfTIF},
                          Case{false, "plan.bmp", "BMP", pfBMP}, Case{false, "plan.ico", "ICO", pfICO},
                          Case{true, "plan.png", "PNG", pfPNG}}) {
        SCOPED_TRACE(c.File);
        RIPConvertBMPICOtoTIFOverride() = c.Option;
        const QString file = WriteFile(QString::fromLatin1(c.File), Encoded(plan, c.Encoding));
        TRIPImage image;
        image.LoadFromFile(file);
        EXPECT_EQ(image.PicFormat(), c.Code);
        // The name still ends in bmp or ico when the bytes held are TIF, so ask PicFormat and not
        // the extension for the format.
        EXPECT_EQ(image.FileName(), file);
        EXPECT_EQ(image.Width(), 32);
        EXPECT_EQ(image.Height(), 16);
        if (c.Code == pfTIF) {
            EXPECT_TRUE(image.Data().startsWith("II*") || image.Data().startsWith("MM"));
        }
    }
}

TEST_F(RIPImageTest, BitmapsBecomeTifOrBmpByTheOption)
{
    for (const auto &[option, code] : {std::pair{true, pfTIF}, std::pair{false, pfBMP}}) {
        RIPConvertBMPICOtoTIFOverride() = option;
        TRIPImage image;
        image.LoadFromBitmapHandle(Plan(24, 12));
        EXPECT_EQ(image.PicFormat(), code);
        EXPECT_EQ(image.Width(), 24);
        EXPECT_EQ(image.Height(), 12);
        EXPECT_EQ(image.UseCount(), 1);
        EXPECT_FALSE(image.GetEmpty());
    }
    TRIPImage empty;
    empty.LoadFromBitmapHandle(QImage());
    EXPECT_TRUE(empty.GetEmpty());
}

TEST_F(RIPImageTest, EditsStoreTifExceptForJpg)
{
    struct Case {
        const char *File;
        const char *Encoding;
        quint8 Code;
    };
    for (const Case &c : {Case{"plan.png", "PNG", pfTIF}, Case{"plan.gif", "GIF", pfTIF}, Case{"plan.jpg", "JPG", pfJPG},
                          Case{"plan.tif", "TIF", pfTIF}}) {
        SCOPED_TRACE(c.File);
        const QString file = WriteFile(QString::fromLatin1(c.File), Encoded(Plan(60, 30), c.Encoding));
        TRIPImage image;
        image.LoadFromFile(file);
        // Set to values other than the undefined ones, so that the checks after StoreFromLibrary
        // show that an edit discards them.
        image.Resolution = 300;
        image.OrgScale = 2.5;
        // RIPRotate turns the library's current image and knows nothing of this object. Without
        // this call it would turn whatever was there before, and without StoreFromLibrary the
        // object would keep its old bytes and size.
        ASSERT_TRUE(image.LoadIntoLibrary());
        ASSERT_TRUE(RIPRotate(90.0f, 0xFFFFFF, 0));
        ASSERT_TRUE(image.StoreFromLibrary());
        EXPECT_EQ(image.PicFormat(), c.Code);
        EXPECT_EQ(image.Width(), 30);
        EXPECT_EQ(image.Height(), 60);
        EXPECT_EQ(image.Resolution, KUndefinedResolution);
        EXPECT_EQ(image.OrgScale, KUndefinedOrgScale);
        EXPECT_EQ(image.UseCount(), 1);
        // The library holds the stored picture afterwards.
        EXPECT_EQ(RIPGetWidth(), 30);

        ASSERT_TRUE(image.LoadIntoLibrary());
        // The frame is left, top, right, bottom, with the last two edges exclusive: of the turned
        // 30 x 60 picture, 20 x 50 remain.
        ASSERT_TRUE(RIPCrop(0, 0, 20, 50, 0));
        ASSERT_TRUE(image.StoreFromLibrary());
        EXPECT_EQ(image.PicFormat(), c.Code);
        EXPECT_EQ(image.Width(), 20);
    }
}

TEST_F(RIPImageTest, ConvertingKeepsTheFileNameAndSkipsTheSameFormat)
{
    const QString file = WriteFile(QStringLiteral("plan.png"), Encoded(Plan(40, 20), "PNG"));
    TRIPImage image;
    image.LoadFromFile(file);
    // False means here that the picture is PNG already; for EMF below it means that writing
    // failed. The result alone does not tell the two apart.
    EXPECT_FALSE(image.ConvertToFormat(pfPNG));
    ASSERT_TRUE(image.ConvertToFormat(pfJPG));
    EXPECT_EQ(image.PicFormat(), pfJPG);
    EXPECT_EQ(image.FileName(), file);
    EXPECT_TRUE(image.Data().startsWith("\xFF\xD8"));
    // A format the library cannot write leaves the picture unchanged.
    const QByteArray before = image.Data();
    EXPECT_FALSE(image.ConvertToFormat(pfEMF));
    EXPECT_EQ(image.PicFormat(), pfJPG);
    EXPECT_EQ(image.Data(), before);
}

TEST_F(RIPImageTest, RecordRoundTripsByteForByte)
{
    TRIPImage image;
    image.LoadFromBitmapHandle(Plan(30, 20));
    image.SetFileName(QStringLiteral("Grundriss EG.tif"));
    image.Resolution = 150;
    image.OrgScale = 0.25;
    TObjectStream first;
    image.Store(first);
    const QByteArray bytes = first.MemoryData();
    // width, height, resolution, scale, code, count, the bytes, the name, the time stamp
    ASSERT_EQ(bytes.size(), 4 + 4 + 4 + 8 + 1 + 4 + image.DataSize() + 2 + 2 * 16 + 8);
    // 30 and 20 as little-endian 32-bit numbers. The fields before the picture take 4 + 4 + 4 + 8
    // + 1 + 4 = 25 bytes, which puts the format code at offset 20, the count at 21 to 24 and the
    // picture at 25.
    EXPECT_EQ(bytes.left(8), Hex("1E 00 00 00 14 00 00 00"));
    EXPECT_EQ(quint8(bytes[20]), pfTIF);

    auto read = FromStream(image);
    EXPECT_FALSE(read->DirectPaint);
    EXPECT_EQ(read->UseCount(), 1);
    EXPECT_EQ(read->Resolution, 150);
    EXPECT_EQ(read->OrgScale, 0.25);
    EXPECT_EQ(read->FileName(), QStringLiteral("Grundriss EG.tif"));
    TObjectStream second;
    read->Store(second);
    // This covers the time stamp as well, so Load has to keep the stored one and not set a new
    // one.
    EXPECT_EQ(second.MemoryData(), bytes);
}

TEST_F(RIPImageTest, CutOrLyingRecordsFailAsStreamErrors)
{
    TRIPImage image;
    image.LoadFromBitmapHandle(Plan(30, 20));
    TObjectStream stream;
    image.Store(stream);
    QByteArray bytes = stream.MemoryData();
    QByteArray lying = bytes;
    // Turns the count into 0x7FFFFFFF, lowest byte first, which claims 2,147,483,647 picture bytes
    // in a far shorter stream.
    lying[21] = char(0xFF);
    lying[22] = char(0xFF);
    lying[23] = char(0xFF);
    lying[24] = char(0x7F);
    // The first cut falls five bytes into the picture data, the second inside the resolution
    // field; the last record is complete, but its count reaches past the end.
    for (const QByteArray &damaged : {bytes.left(30), bytes.left(10), lying}) {
        auto in = StreamOf(damaged);
        TRIPImage read;
        EXPECT_THROW(read.Load(*in), EStreamError);
    }
    // Damaged picture bytes read fine and paint nothing.
    QByteArray garbage = bytes;
    // Spoils the first 35 picture bytes, signature included, but leaves the count right, so Load
    // succeeds and the damage matters only when drawing.
    for (qsizetype i = 25; i < 60; ++i)
        garbage[i] = 'x';
    auto in = StreamOf(garbage);
    TRIPImage read;
    read.Load(*in);
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::blue);
    QPainter p(&target);
    read.Draw(p, QRect(0, 0, 30, 20));
    p.end();
    // The red block of this plan is 7 x 5, so a painted picture would show white at (5, 5); blue
    // means that nothing was drawn there.
    EXPECT_EQ(target.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(RIPImageTest, AssignAndClearKeepTheUseCount)
{
    TRIPImage source;
    source.LoadFromBitmapHandle(Plan(30, 20));
    source.SetFileName(QStringLiteral("a.tif"));
    source.Resolution = 72;
    TRIPImage copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Data(), source.Data());
    EXPECT_EQ(copy.FileName(), QStringLiteral("a.tif"));
    EXPECT_EQ(copy.Resolution, 72);
    EXPECT_EQ(copy.Width(), 30);
    EXPECT_EQ(copy.PicFormat(), source.PicFormat());
    EXPECT_EQ(copy.UseCount(), 1);
    // Clear drops the bytes but keeps the format code. The second call finds the picture empty and
    // must not take the count below 0.
    copy.Clear();
    EXPECT_TRUE(copy.GetEmpty());
    EXPECT_EQ(copy.UseCount(), 0);
    EXPECT_EQ(copy.Width(), 10);
    EXPECT_EQ(copy.PicFormat(), source.PicFormat());
    copy.Clear();
    EXPECT_EQ(copy.UseCount(), 0);
}

// Display copies: pictures of 500 pixels and more on a side, painted at scale 4/3 and above.
TEST_F(RIPImageTest, DisplayCopyOnlyForLargePicturesAtSmallZoom)
{
    // W and H are the picture's pixels, Width and Height the units it is painted over, and Scale
    // the units per screen pixel, so a larger Scale means a smaller picture on the screen.
    struct Case {
        int W, H;
        qint32 Width, Height;
        double Scale;
        bool Copy;
        int CopyW, CopyH;
    };
    // One long side is enough, so 499 x 2000 gets a copy at 4/3, while 499 x 499 gets none even at
    // 8. A copy has half the size, rounded up: 499 gives 250. In the last case 499 pixels over
    // 4000 units are about 0.125 pixel per unit, under the limit of a half.
    const Case cases[] = {
        {499, 2000, 499, 2000, 4.0 / 3.0, true, 250, 1000}, {499, 2000, 499, 2000, 2.0, true, 250, 1000},
        {499, 2000, 499, 2000, 1.3, false, 0, 0},          {499, 499, 100, 100, 8.0, false, 0, 0},
        {499, 2000, 4000, 16000, 4.0, false, 0, 0}, // at most half a pixel per unit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " scale " << c.Scale);
        TRIPImage source;
        source.LoadFromBitmapHandle(Plan(c.W, c.H));
        auto image = FromStream(source);
        QImage target(200, 200, QImage::Format_RGB32);
        QPainter p(&target);
        // The painter's scale is the same in all cases, so the choice of a copy is seen to follow
        // the Scale argument and not the transform.
        p.scale(0.05, 0.05);
        TRIPPaintState state;
        state.ClipRect = QRect(-100000, -100000, 200000, 200000);
        image->PaintScaled(p, 0, 0, c.Width, c.Height, c.Scale, state);
        ASSERT_EQ(image->DisplayCopy() != nullptr, c.Copy);
        if (c.Copy) {
            EXPECT_EQ(image->DisplayCopy()->Width(), c.CopyW);
            EXPECT_EQ(image->DisplayCopy()->Height(), c.CopyH);
            EXPECT_TRUE(image->DisplayCopy()->DirectPaint);
            EXPECT_FALSE(image->DirectPaint);
            // Kept for the next painting; dropped on request.
            image->PaintScaled(p, 0, 0, c.Width, c.Height, 1.0, state);
            // Scale 1.0 is too small for making a copy, but one that exists is not thrown away for
            // it.
            EXPECT_NE(image->DisplayCopy(), nullptr);
            image->DropDisplayCopy();
            EXPECT_EQ(image->DisplayCopy(), nullptr);
            EXPECT_TRUE(image->DirectPaint);
        }
    }
}

// A one-bit plan: walls 8 pixels thick every 100 pixels and one-pixel diagonals.
QImage WallPlan(int w, int h)
{
    // Format_Mono holds colour table indexes, so fill and setPixel below take 0 for black and 1
    // for white, not colours.
    QImage plan(w, h, QImage::Format_Mono);
    plan.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    plan.fill(1);
    // Walls cover rows and columns 0 to 7, 100 to 107 and so on; diagonals run where x + y is a
    // multiple of 97, as at (50, 47).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x % 100 < 8 || y % 100 < 8 || (x + y) % 97 == 0)
                plan.setPixel(x, y, 0);
    return plan;
}

// Zoomed out further, the display copy is halved again (once, and kept) while it still gives two
// or more pixels per screen pixel; the painted pixels stay those of the picture painted directly.
TEST_F(RIPImageTest, CopiesHalvedAgainFarOutPaintThePicturesPixels)
{
    TRIPImage source;
    source.LoadFromBitmapHandle(WallPlan(2000, 1400));
    struct Case {
        double Scale;
        QSize Second, Third; // empty: no such copy
        double MaxDifference;  // mean grey difference from the plan shrunk by averaging
    };
    // The first copy is 1000 x 700. At 3.9 the screen has 513 columns, fewer than two copy pixels
    // for each, so there is no second copy; at 4.0 it has 500 columns and exactly two, which gives
    // 500 x 350. At 8.0 that step happens twice. The allowed difference is 1 where the last copy
    // has just the screen's size, and widest at 3.9, shortly before the next halving.
    const Case cases[] = {
        {4.0 / 3.0, {}, {}, 3},         {2.0, {}, {}, 1}, {3.9, {}, {}, 12}, {4.0, {500, 350}, {}, 1},
        {8.0, {500, 350}, {250, 175}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.Scale);
        auto image = FromStream(source);
        const auto paint = [&](bool fullQuality) {
            const QSize size(qCeil(2000 / c.Scale), qCeil(1400 / c.Scale));
            QImage target(size, QImage::Format_RGB32);
            target.fill(Qt::white);
            QPainter p(&target);
            p.scale(1 / c.Scale, 1 / c.Scale);
            TRIPPaintState state;
            state.ClipRect = QRect(0, 0, 2000, 1400);
            state.FullQuality = fullQuality;
            image->PaintScaled(p, 0, 0, 2000, 1400, c.Scale, state);
            p.end();
            return target.convertToFormat(QImage::Format_Grayscale8);
        };
        // What the plan looks like at that size: each screen pixel the mean of its picture pixels.
        const QImage plan = WallPlan(2000, 1400).convertToFormat(QImage::Format_Grayscale8);
        const QImage expected = plan.scaled(qCeil(2000 / c.Scale), qCeil(1400 / c.Scale), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
        // Both images must have the same size, which holds because paint and expected round it
        // alike. The result runs from 0 for equal images to 255 for black against white.
        const auto meanDifference = [&](const QImage &painted) {
            qint64 sum = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    sum += std::abs(int(painted.constScanLine(y)[x]) - int(expected.constScanLine(y)[x]));
            return double(sum) / (double(expected.width()) * expected.height());
        };
        // Painting through copies comes first and builds them; the direct painting after it must
        // leave them in place, as they are inspected below.
        const QImage viaCopies = paint(false), direct = paint(true);
        if (const QString folder = qEnvironmentVariable("ZRG_SHOT_DIR"); !folder.isEmpty()) {
            const QString name = QStringLiteral("rip-scale%1-").arg(c.Scale, 0, 'f', 2);
            viaCopies.save(folder + QLatin1Char('/') + name + QStringLiteral("copies.png"));
            direct.save(folder + QLatin1Char('/') + name + QStringLiteral("direct.png"));
            expected.save(folder + QLatin1Char('/') + name + QStringLiteral("expected.png"));
        }
        // Never further from it than the picture painted itself, close where a copy fits the zoom.
        EXPECT_LE(meanDifference(viaCopies), meanDifference(direct));
        EXPECT_LT(meanDifference(viaCopies), c.MaxDifference);
        // A display copy is itself a TRIPImage that may hold a smaller one, so the chain is
        // followed link by link. The pointers are borrowed and are not used after DropDisplayCopy.
        const TRIPImage *first = image->DisplayCopy();
        ASSERT_NE(first, nullptr);
        const TRIPImage *second = first->DisplayCopy();
        ASSERT_EQ(second != nullptr, !c.Second.isEmpty());
        if (!second)
            continue;
        EXPECT_EQ(QSize(second->Width(), second->Height()), c.Second);
        EXPECT_TRUE(second->DirectPaint);
        const TRIPImage *third = second->DisplayCopy();
        ASSERT_EQ(third != nullptr, !c.Third.isEmpty());
        if (third)
            EXPECT_EQ(QSize(third->Width(), third->Height()), c.Third);
        // Dropped with the first copy.
        image->DropDisplayCopy();
        EXPECT_EQ(image->DisplayCopy(), nullptr);
    }
}

// Painting into a 40 x 20 target of a 40 x 20 picture (red top left, black bottom right) on blue.
QImage Painted(TRIPImage &image, qint32 x, qint32 width, const TRIPPaintState &base)
{
    QImage target(40, 20, QImage::Format_RGB32);
    target.fill(Qt::blue);
    QPainter p(&target);
    TRIPPaintState state = base;
    state.ClipRect = QRect(0, 0, 40, 20);
    image.PaintScaled(p, x, 0, width, 20, 1.0, state);
    p.end();
    return target;
}

TEST_F(RIPImageTest, NegativeWidthPaintsMirrored)
{
    TRIPImage image;
    image.LoadFromBitmapHandle(Plan(40, 20));
    const QImage plain = Painted(image, 0, 40, {});
    EXPECT_EQ(plain.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    // From x = 40 with width -40 the picture runs leftwards over the same area, so source column c
    // lands on 39 - c: red from column 2 shows at 37, and black moves to the lower left.
    const QImage mirrored = Painted(image, 40, -40, {});
    EXPECT_EQ(mirrored.pixel(37, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(mirrored.pixel(2, 17) & 0xFFFFFF, 0u);
    EXPECT_EQ(mirrored.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RIPImageTest, ColourModesTreatOnlyThePaintedCopy)
{
    TRIPImage image;
    image.LoadFromBitmapHandle(Plan(40, 20));
    const QByteArray stored = image.Data();
    struct Case {
        quint8 Mode;
        bool Filled;
        QRgb Red, White; // painted colour of the red block and of the white ground
    };
    // Where Filled is false the white ground is left out and the blue target shows through. Only
    // the mode 7 case takes its colour from MonoColor. The zero given for mode 2 is not compared;
    // that case has its own check.
    const Case cases[] = {
        {1, true, qRgb(255, 0, 0), qRgb(255, 255, 255)}, {1, false, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {2, true, 0, qRgb(255, 255, 255)},            {4, true, qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {6, true, qRgb(0xCA, 0xCA, 0xCA), qRgb(255, 255, 255)},
        {7, false, qRgb(0, 128, 0), qRgb(0, 0, 255)},    {12, true, qRgb(255, 0, 0), qRgb(255, 255, 255)},
    };
    // One image is painted in all modes, so a mode that changed the picture itself would also
    // upset the cases after it.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.Mode) << " filled " << c.Filled);
        TRIPPaintState state;
        state.ColorMode = c.Mode;
        state.Filled = c.Filled;
        state.MonoColor = 0x008000;
        const QImage painted = Painted(image, 0, 40, state);
        const QRgb red = painted.pixel(2, 2);
        if (c.Mode == 2) {
            EXPECT_TRUE(qRed(red) == qGreen(red) && qGreen(red) == qBlue(red) && qRed(red) > 30 && qRed(red) < 200)
                << std::hex << red;
        } else {
            EXPECT_EQ(red & 0xFFFFFF, c.Red & 0xFFFFFF);
        }
        EXPECT_EQ(painted.pixel(20, 10) & 0xFFFFFF, c.White & 0xFFFFFF);
    }
    EXPECT_EQ(image.Data(), stored);
}

} // namespace
