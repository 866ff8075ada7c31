/*
 * Tests the RIP functions, which work on one current image held by the library: a test loads an
 * image, calls an operation and then reads size, depth, resolution or pixels of the result. That
 * image outlives a test, so each test starts by loading its own. Operations report failure by
 * returning 0, and after a failed read or crop the image must be as it was. Saved bytes are copied
 * out and read back to see what a format keeps, and the drawing tests paint into an off-screen
 * target.
 */
#include "graph/pictures/RIPLibrary.h"
#include "TestSupport.h"

#include <QPainter>
#include <QtEndian>

#include <functional>

namespace {

// 40 x 30: white with a red block in the top left corner and a black one at the bottom right.
QImage Sample(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 10, 10, Qt::red);
    p.fillRect(w - 10, h - 10, 10, 10, Qt::black);
    return image;
}

// Left half black, right half white.
QImage Halves(int w = 64, int h = 8)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is returned.
    QPainter(&image).fillRect(0, 0, w / 2, h, Qt::black);
    return image;
}

// Saves the current image and returns a copy of the bytes, which later saves cannot disturb. An
// empty array means that the library could not write the format.
QByteArray Save(const char *format)
{
    const char *data = nullptr;
    qint32 count = 0;
    if (!RIPSaveMemory(&data, &count, format))
        return {};
    return QByteArray(data, count);
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper; the
// calling test goes on.
void Load(const QImage &image) { ASSERT_TRUE(RIPCreateFromHBITMAP(image)); }

// Rows are padded to whole 32-bit words: 40 pixels at 24 bits are 960 bits, 30 words or 120 bytes;
// 64 pixels at one bit take 8 bytes.
qint32 RowBytes(qint32 width, int bpp) { return (width * bpp + 31) / 32 * 4; }

TEST(RIPLibrary, EveryFormatRoundTripsThroughSaveAndRead)
{
    struct Case {
        const char *Format;
        bool Lossless;
    };
    for (const Case &c : {Case{"BMP", true}, Case{"ICO", true}, Case{"TIF", true}, Case{"JPG", false},
                          Case{"GIF", true}, Case{"PNG", true}}) {
        SCOPED_TRACE(c.Format);
        Load(Sample());
        const QByteArray bytes = Save(c.Format);
        ASSERT_FALSE(bytes.isEmpty());
        // Puts a different picture in between, so that the checks below cannot pass on the sample
        // still being current.
        Load(QImage(3, 3, QImage::Format_RGB32));
        ASSERT_TRUE(RIPReadMemory(bytes.constData(), qint32(bytes.size()), c.Format));
        EXPECT_EQ(RIPGetWidth(), 40);
        EXPECT_EQ(RIPGetHeight(), 30);
        EXPECT_GE(RIPGetBpp(), 8);
        EXPECT_EQ(RIPGetSize(), RowBytes(40, RIPGetBpp()) * 30);
        if (c.Lossless) {
            EXPECT_EQ(RIPCurrentImage().pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
            EXPECT_EQ(RIPCurrentImage().pixel(39, 29) & 0xFFFFFF, 0u);
            EXPECT_EQ(RIPCurrentImage().pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu);
        }
        // The read image saves again in its format.
        EXPECT_FALSE(Save(c.Format).isEmpty());
    }
}

TEST(RIPLibrary, DamagedOrUnknownDataFailAndKeepTheCurrentImage)
{
    Load(Sample());
    const QByteArray png = Save("PNG");
    const QByteArray tif = Save("TIF");
    // A bitmap naming more palette entries than the file holds (the reader would walk them).
    QByteArray hugePalette = Save("BMP");
    // Offset 46 is the count of colours used: 14 bytes of file header, then 32 into the info
    // header.
    qToLittleEndian<quint32>(0x80000001u, hugePalette.data() + 46);
    // A JPEG whose frame header claims 15,128 x 1,040 pixels for its few bytes.
    QByteArray hugeJpeg = Save("JPG");
    // FF C0 starts the baseline frame header. Two bytes of marker, two of length and one of
    // precision precede the height, at 5, and the width, at 7. The assertion keeps a failed
    // search, -1, from becoming a write offset.
    const qsizetype frame = hugeJpeg.indexOf(QByteArrayLiteral("\xFF\xC0"));
    ASSERT_GT(frame, 0);
    qToBigEndian<quint16>(1040, hugeJpeg.data() + frame + 5);
    qToBigEndian<quint16>(15128, hugeJpeg.data() + frame + 7);
    // A bitmap whose header claims 5.7 million rows for its few bytes (the reader would allocate
    // and fill 365 MB).
    QByteArray tallBitmap = Save("BMP");
    // The height field, 8 bytes into the info header.
    qToLittleEndian<qint32>(5701640, tallBitmap.data() + 22);
    // One cut short by a row.
    const QByteArray bitmap = Save("BMP");
    // Width is read at offset 18: 40 pixels at 24 bits give a stride of 120 bytes. The assertion
    // on the depth below guards the 24 used here.
    const qint64 stride = (qFromLittleEndian<qint32>(bitmap.constData() + 18) * 24 + 31) / 32 * 4;
    ASSERT_EQ(qFromLittleEndian<quint16>(bitmap.constData() + 28), 24);
    struct Case {
        QByteArray Bytes;
        const char *Format;
    };
    const Case cases[] = {{png.left(40), "PNG"},  {tif.left(12), "TIF"},   {QByteArray(200, 'x'), "BMP"},
                          {png, "No "},           {png, "DXF"},           {QByteArray(), "PNG"},
                          {hugePalette, "BMP"},   {hugeJpeg, "JPG"},      {tallBitmap, "BMP"},
                          {bitmap.left(bitmap.size() - stride), "BMP"}};
    // Differs in size from the damaged 40 x 30 pictures, so one that was partly taken over would
    // show in the width and height.
    Load(Sample(17, 11));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(RIPReadMemory(c.Bytes.constData(), qint32(c.Bytes.size()), c.Format), 0);
        // Asked again (as every paint asks), the same bytes fail the same way.
        EXPECT_EQ(RIPReadMemory(c.Bytes.constData(), qint32(c.Bytes.size()), c.Format), 0);
        EXPECT_EQ(RIPGetWidth(), 17);
        EXPECT_EQ(RIPGetHeight(), 11);
    }
    const char *data = nullptr;
    qint32 count = 0;
    EXPECT_EQ(RIPSaveMemory(&data, &count, "EMF"), 0);
}

// Reading the bytes of the last read again may keep the decoded image, but only while nothing
// changed it: after an edit, or for changed bytes in the same place, the bytes are what counts.
TEST(RIPLibrary, ReadingAgainGivesTheBytesPictureWhateverHappenedBetween)
{
    Load(Sample());
    // Stored in the bytes by the save below, so that a resolution changed in between can be told
    // from the one read.
    RIPSetXDPI(120);
    RIPSetYDPI(120);
    QByteArray bmp = Save("BMP");
    struct Case {
        const char *Name;
        std::function<void()> Between;
        QRgb TopLeft;
    };
    // Apart from the last, each case changes the library's image but not the bytes, so red must
    // come back. The last changes bmp for good and therefore has to stay at the end.
    const Case cases[] = {
        {"nothing", [] {}, qRgb(255, 0, 0)},
        {"negative", [] { RIPNegative(); }, qRgb(255, 0, 0)},
        {"grey", [] { RIPGrayScale(); }, qRgb(255, 0, 0)},
        {"one bit", [] { RIPDecreaseBpp(1, 1); }, qRgb(255, 0, 0)},
        {"turned", [] { RIPRotate(90, 0xFFFFFF, 0); }, qRgb(255, 0, 0)},
        {"resolution", [] { RIPSetXDPI(600); }, qRgb(255, 0, 0)},
        {"another picture", [] { Load(Halves()); }, qRgb(255, 0, 0)},
        // The same buffer, now all black pixels.
        {"bytes changed in place",
         [&bmp] {
             // Offset 10 of a bitmap file holds the start of its pixels. Address and length stay
             // the same while the content differs, so a reader comparing just those two would
             // wrongly give the red picture.
             const quint32 pixels = qFromLittleEndian<quint32>(bmp.constData() + 10);
             std::fill(bmp.begin() + pixels, bmp.end(), '\0');
         },
         qRgb(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(RIPReadMemory(bmp.constData(), qint32(bmp.size()), "BMP"));
        c.Between();
        ASSERT_TRUE(RIPReadMemory(bmp.constData(), qint32(bmp.size()), "BMP"));
        EXPECT_EQ(RIPGetWidth(), 40);
        EXPECT_EQ(RIPGetHeight(), 30);
        // Catches a depth left over from the one-bit and grey cases, as the 120 below catches the
        // 600 set in between.
        EXPECT_EQ(RIPGetBpp(), RIPCurrentImage().depth());
        EXPECT_EQ(RIPGetXDPI(), 120);
        EXPECT_EQ(RIPCurrentImage().pixel(2, 2) & 0xFFFFFF, c.TopLeft & 0xFFFFFF);
    }
    // The same bytes under a name they do not match are still refused.
    EXPECT_EQ(RIPReadMemory(bmp.constData(), qint32(bmp.size()), "PNG"), 0);
}

TEST(RIPLibrary, ResolutionIsStoredWithTheImage)
{
    Load(Sample());
    // Two different values, so that swapped axes would be noticed.
    RIPSetXDPI(300);
    RIPSetYDPI(200);
    const QByteArray tif = Save("TIF");
    Load(Sample());
    ASSERT_TRUE(RIPReadMemory(tif.constData(), qint32(tif.size()), "TIF"));
    EXPECT_EQ(RIPGetXDPI(), 300);
    EXPECT_EQ(RIPGetYDPI(), 200);
}

TEST(RIPLibrary, TurningSwapsOrWidensTheExtentOnWhite)
{
    Load(Sample(100, 50));
    ASSERT_TRUE(RIPRotate(90.0f, 0xFFFFFF, 0));
    EXPECT_EQ(RIPGetWidth(), 50);
    EXPECT_EQ(RIPGetHeight(), 100);
    // Counter-clockwise: the red top-left corner goes to the bottom left.
    EXPECT_EQ(RIPCurrentImage().pixel(3, 96) & 0xFFFFFF, 0xFF0000u);

    Load(Sample(100, 50));
    ASSERT_TRUE(RIPRotate(45.0f, 0xFFFFFF, 0));
    // Each side becomes (100 + 50) * 0.7071, about 106. The corner lies outside the turned picture
    // and shows the fill colour.
    EXPECT_EQ(RIPGetWidth(), 106);
    EXPECT_EQ(RIPGetHeight(), 106);
    EXPECT_EQ(RIPCurrentImage().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);

    // A one-bit scan stays one bit.
    Load(Halves());
    ASSERT_TRUE(RIPThreshold(128));
    ASSERT_TRUE(RIPRotate(90.0f, 0xFFFFFF, 0));
    EXPECT_EQ(RIPGetBpp(), 1);
    EXPECT_EQ(RIPGetWidth(), 8);
}

TEST(RIPLibrary, OneBitReductionsStoreAsOneBit)
{
    struct Case {
        const char *What;
        std::function<int()> Reduce;
    };
    const Case cases[] = {{"threshold", [] { return RIPThreshold(128); }},
                          {"decrease", [] { return RIPDecreaseBpp(1, 1); }},
                          {"diffusion", [] { return RIPDither(0); }},
                          {"ordered", [] { return RIPDither(1); }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Load(Halves());
        ASSERT_TRUE(c.Reduce());
        EXPECT_EQ(RIPGetBpp(), 1);
        EXPECT_EQ(RIPGetSize(), RowBytes(64, 1) * 8);
        EXPECT_EQ(qGray(RIPCurrentImage().pixel(5, 3)), 0);
        EXPECT_EQ(qGray(RIPCurrentImage().pixel(60, 3)), 255);
        for (const char *format : {"TIF", "BMP", "PNG"}) {
            // Each read replaces the current image, so the next format saves what the previous one
            // gave back.
            const QByteArray bytes = Save(format);
            ASSERT_TRUE(RIPReadMemory(bytes.constData(), qint32(bytes.size()), format)) << format;
            EXPECT_EQ(RIPGetBpp(), 1) << format;
        }
    }
}

TEST(RIPLibrary, ThresholdAndDitherFollowTheGreyLevel)
{
    QImage grey(64, 64, QImage::Format_Grayscale8);
    grey.fill(100);
    // A pixel equal to the level turns white: grey 100 gives 255 at level 100 and 0 at 101.
    for (const auto &[level, mean] : {std::pair{100, 255.0}, std::pair{101, 0.0}}) {
        Load(grey);
        RIPThreshold(level);
        EXPECT_DOUBLE_EQ(RIPMean(), mean) << level;
    }
    // Dithering a flat grey keeps about its share of white.
    for (int kind : {0, 1}) {
        // Grey 100 is about 39 percent of 255, so that share of white pixels brings the mean back
        // near 100.
        Load(grey);
        RIPDither(kind);
        EXPECT_NEAR(RIPMean(), 100, 12) << kind;
    }
}

TEST(RIPLibrary, ColourDepthChanges)
{
    struct Case {
        bool Decrease;
        int Bpp;
    };
    for (const Case &c : {Case{true, 4}, Case{true, 8}, Case{true, 16}, Case{false, 24}, Case{false, 48}}) {
        Load(Sample().convertToFormat(QImage::Format_RGB888));
        if (c.Decrease) {
            ASSERT_TRUE(RIPDecreaseBpp(c.Bpp, 1));
        } else {
            // Goes down to 16 bits first; the sample has 24 already, and asking for 24 would not
            // be an increase.
            ASSERT_TRUE(RIPDecreaseBpp(16, 1));
            ASSERT_TRUE(RIPIncreaseBpp(c.Bpp));
        }
        EXPECT_EQ(RIPGetBpp(), c.Bpp);
        EXPECT_EQ(RIPGetSize(), RowBytes(40, c.Bpp) * 30);
        EXPECT_EQ(qRed(RIPCurrentImage().pixel(2, 2)), 255) << c.Bpp;
    }
    EXPECT_EQ(RIPDecreaseBpp(3, 1), 0);
    EXPECT_EQ(RIPIncreaseBpp(12), 0);
}

TEST(RIPLibrary, LightNegativeAndGrey)
{
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(100);
    struct Case {
        int Brightness, Contrast;
        double Mean;
    };
    // Brightness is added, contrast is a percentage around 128: (100 - 128) * 2 + 128 gives 72,
    // and contrast 0 leaves 128 everywhere. Brightness 200 would give 300 and is held at 255.
    for (const Case &c : {Case{0, 100, 100}, Case{50, 100, 150}, Case{0, 200, 72}, Case{0, 0, 128}, Case{200, 100, 255}}) {
        Load(grey);
        ASSERT_TRUE(RIPLight(c.Brightness, c.Contrast));
        EXPECT_DOUBLE_EQ(RIPMean(), c.Mean) << c.Brightness << " " << c.Contrast;
        EXPECT_EQ(RIPGetBpp(), 8);
    }
    // Negative of a palette picture inverts its colours, not its indexes.
    QImage indexed(4, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 10, 10), qRgb(200, 0, 0)});
    // All pixels use entry 1, (200, 0, 0), which must become (55, 255, 255). An inverted index
    // would point outside the two-entry table.
    indexed.fill(1);
    Load(indexed);
    RIPNegative();
    EXPECT_EQ(RIPCurrentImage().pixel(0, 0) & 0xFFFFFF, qRgb(55, 255, 255) & 0xFFFFFF);
    Load(Sample());
    RIPGrayScale();
    EXPECT_EQ(RIPGetBpp(), 8);
    EXPECT_TRUE(RIPCurrentImage().allGray());
}

TEST(RIPLibrary, CropFlipAndMirror)
{
    Load(Sample(100, 50));
    // Right and bottom edges are exclusive, which leaves 20 x 40. The new corner is the old (5,
    // 5), still inside the red block.
    ASSERT_TRUE(RIPCrop(5, 5, 25, 45, 0));
    EXPECT_EQ(RIPGetWidth(), 20);
    EXPECT_EQ(RIPGetHeight(), 40);
    EXPECT_EQ(RIPCurrentImage().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // A frame beyond the image is cut at its edges; one outside it fails and changes nothing.
    ASSERT_TRUE(RIPCrop(10, 30, 400, 400, 0));
    EXPECT_EQ(RIPGetWidth(), 10);
    EXPECT_EQ(RIPGetHeight(), 10);
    EXPECT_EQ(RIPCrop(50, 50, 60, 60, 0), 0);
    EXPECT_EQ(RIPCrop(5, 5, 5, 8, 0), 0);
    EXPECT_EQ(RIPGetWidth(), 10);

    Load(Sample());
    RIPMirror();
    EXPECT_EQ(RIPCurrentImage().pixel(37, 2) & 0xFFFFFF, 0xFF0000u);
    RIPFlip();
    EXPECT_EQ(RIPCurrentImage().pixel(37, 27) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(RIPCurrentImage().pixel(2, 2) & 0xFFFFFF, 0u);
}

TEST(RIPLibrary, ErosionDilationAndFilter)
{
    QImage dot(9, 9, QImage::Format_Grayscale8);
    dot.fill(255);
    dot.setPixel(4, 4, 0);
    const auto blacks = [] {
        int n = 0;
        for (int y = 0; y < RIPGetHeight(); ++y)
            for (int x = 0; x < RIPGetWidth(); ++x)
                n += qGray(RIPCurrentImage().pixel(x, y)) < 128;
        return n;
    };
    Load(dot);
    // Erosion spreads the dark: one black pixel becomes a 3 x 3 block, which dilation shrinks back
    // to one.
    ASSERT_TRUE(RIPErode(3));
    EXPECT_EQ(blacks(), 9);
    ASSERT_TRUE(RIPDilate(3));
    EXPECT_EQ(blacks(), 1);
    EXPECT_EQ(RIPErode(0), 0);

    const qint32 identity[9] = {0, 0, 0, 0, 16, 0, 0, 0, 0};
    const qint32 blur[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    Load(dot);
    ASSERT_TRUE(RIPFilter(identity, 3, 16, 0));
    EXPECT_EQ(blacks(), 1);
    ASSERT_TRUE(RIPFilter(blur, 3, 16, 0));
    // The blur weights add up to the divisor 16. The black centre counts 4 and its white
    // neighbours 12, so 12 * 255 / 16 gives 191.
    EXPECT_EQ(qGray(RIPCurrentImage().pixel(4, 4)), 191);
    EXPECT_EQ(RIPFilter(identity, 3, 0, 0), 0);
    // An even size has no centre and is refused; the array has nine entries, not the sixteen that
    // size 4 would need.
    EXPECT_EQ(RIPFilter(identity, 4, 16, 0), 0);
}

TEST(RIPLibrary, ResampleToTheAskedSize)
{
    for (int method : {0, 1}) {
        Load(Sample(100, 50));
        ASSERT_TRUE(RIPResample(50, 25, method));
        EXPECT_EQ(RIPGetWidth(), 50);
        EXPECT_EQ(RIPGetHeight(), 25);
        EXPECT_EQ(RIPCurrentImage().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    }
    EXPECT_EQ(RIPResample(0, 10, 1), 0);
}

TEST(RIPLibrary, DrawMirrorsAndAppliesTransparencyAndMonoColourOnce)
{
    const auto draw = [](qint32 x, qint32 width) {
        QImage target(40, 30, QImage::Format_RGB32);
        target.fill(Qt::blue);
        QPainter p(&target);
        RIPDraw(p, x, 0, width, 30, 0, 0, 0, 0, 3);
        p.end();
        return target;
    };
    Load(Sample());
    QImage plain = draw(0, 40);
    EXPECT_EQ(plain.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(plain.pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu);
    QImage mirrored = draw(40, -40);
    EXPECT_EQ(mirrored.pixel(37, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(mirrored.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);

    // Holds for one drawing: the first leaves white out and shows the blue target, the second
    // paints white again.
    RIPSetTransparency(0xFFFFFF);
    EXPECT_EQ(draw(0, 40).pixel(20, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(draw(0, 40).pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu);

    // One bit: black drawn in the mono colour (0x00BBGGRR), white left out.
    RIPDecreaseBpp(1, 1);
    // Red in this byte order, which QRgb writes as 0xFF0000. It too is used up by one drawing, as
    // the black pixel at the end shows.
    RIPSetMonoColor(0x0000FF);
    RIPSetTransparency(0xFFFFFF);
    QImage mono = draw(0, 40);
    EXPECT_EQ(mono.pixel(35, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(mono.pixel(20, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(draw(0, 40).pixel(35, 25) & 0xFFFFFF, 0u);
}

TEST(RIPLibrary, ThickeningKeepsThinLinesWhenShrinking)
{
    // One-pixel lines every 8 pixels, shrunk eightfold: plain drawing misses them at some phase,
    // thickening keeps every column dark at every phase.
    const auto darkShare = [](qint32 mode) {
        QImage target(50, 5, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        RIPDraw(p, 0, 0, 50, 5, 0, 0, 0, 0, mode);
        p.end();
        // The outer columns may see the white margin before the first line.
        int dark = 0;
        for (int x = 1; x < 49; ++x)
            dark += qGray(target.pixel(x, 2)) < 128;
        return dark;
    };
    // Starts at the most that darkShare can return, columns 1 to 48, and keeps the worst phase of
    // plain drawing.
    int fewestPlain = 48;
    for (int phase = 0; phase < 8; ++phase) {
        QImage lines(400, 40, QImage::Format_Grayscale8);
        lines.fill(255);
        for (int x = phase; x < 400; x += 8)
            for (int y = 0; y < 40; ++y)
                lines.setPixel(x, y, 0);
        Load(lines);
        RIPThreshold(128);
        EXPECT_EQ(darkShare(1), 48) << phase;
        Load(lines);
        RIPThreshold(128);
        fewestPlain = std::min(fewestPlain, darkShare(3));
    }
    // Without a phase that loses columns in plain drawing, the full counts in mode 1 would say
    // nothing about thickening.
    EXPECT_LT(fewestPlain, 48);
}

} // namespace
