/*
 * Draws into small off-screen images and reads pixels back to check how pens, brushes and text
 * come out under different settings and scales. The painting tests put a painter on an image, wrap
 * it in a TDrawDevice, select a pen or brush through the device and then draw. The painter has to
 * finish before the image is returned or measured. Colour mode, levels and the zero-width flag sit
 * in one shared context, so they are changed through scoped switches that put the old values back.
 */
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "lib/system/DrawingGlobals.h"
#include "lib/system/DrawingHelpers.h"
#include "TestSupport.h"

#include <QImage>

namespace {

// Colours hold red in the lowest byte and blue in the third, the reverse of Qt's QRgb order.
constexpr qint32 KRed = 0x0000FF;
constexpr qint32 KBlue = 0xFF0000;

QImage Canvas()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A red rectangle filled red from (5, 5) to (30, 30), pen width 1.
QImage PaintedRectangle()
{
    QImage image = Canvas();
    {
        // The inner scope ends the device first and then the painter, before the image is
        // returned.
        QPainter painter(&image);
        TDrawDevice device(painter);
        // Pen and brush share one colour, so any difference between outline and inside comes from
        // the colour mode.
        SelectDrawPen(device, TDrawPen{KRed, 1, 0});
        SelectDrawBrush(device, TDrawBrush{KRed, 0});
        FillFrame(device, 5, 5, 30, 30);
    }
    return image;
}

// Columns painted by a vertical line at x = 20 in row 20.
int LineWidthAt(const QImage &image)
{
    int width = 0;
    // Any pixel that is not pure black counts, so a faint antialiased column would widen the
    // result.
    for (int x = 0; x < image.width(); ++x)
        width += image.pixelColor(x, 20) != QColor(Qt::black);
    return width;
}

TEST(DrawingPrimitivesTest, ColourModesMapPensAndBrushes)
{
    {
        // In mode 7 the pen takes SingleColor while the brush turns white, although both were
        // selected as red.
        TDrawingSwitch mode(&TDrawingContext::ColorMode, quint8(7));
        TDrawingSwitch single(&TDrawingContext::SingleColor, quint32(KBlue));
        const QImage image = PaintedRectangle();
        EXPECT_EQ(image.pixelColor(5, 15), QColor(Qt::blue));  // outline
        EXPECT_EQ(image.pixelColor(17, 17), QColor(Qt::white)); // inside
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    }
    {
        TDrawingSwitch mode(&TDrawingContext::ColorMode, quint8(2));
        const QImage image = PaintedRectangle();
        // A grey has three equal channels, so the low byte is enough. With the common 0.299 weight
        // for red it is about 76, inside the range checked below.
        const int grey = int(GreyOfColor(quint32(KRed)) & 0xFF);
        EXPECT_GT(grey, 60);
        EXPECT_LT(grey, 90);
        EXPECT_EQ(image.pixelColor(5, 15), QColor(grey, grey, grey));
        EXPECT_EQ(image.pixelColor(17, 17), QColor(grey, grey, grey));
    }
    // The guards restored the context.
    EXPECT_EQ(DrawingContext().ColorMode, 1);
    EXPECT_EQ(PaintedRectangle().pixelColor(17, 17), QColor(Qt::red));
}

TEST(DrawingPrimitivesTest, ColourFunctionsOfTheEditorLevels)
{
    EXPECT_EQ(InactiveColor(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(InactiveColor(0), 0x989898); // 152 on each channel at level 60
    // Each channel gains 180: 0x10 becomes 0xC4, while 0x80 would reach 308 and is held at 255.
    EXPECT_EQ(PaleColor(0x102030), 0xC4D4E4);
    EXPECT_EQ(PaleColor(0x808080), 0xFFFFFF); // every channel capped
    EXPECT_EQ(LightColor(0x000000), 0x646464);
    TDrawingSwitch level(&TDrawingContext::LightGrayLevel, quint8(100));
    EXPECT_EQ(LightGrayOfColor(0), 0xFDFDFD);
    TDrawingSwitch mode(&TDrawingContext::ColorMode, quint8(13)); // above 12: as mode 1
    EXPECT_EQ(MapDrawColor(KRed, false), KRed);
}

TEST(DrawingPrimitivesTest, ZeroPenWidthDrawsOnePixel)
{
    const auto paint = [] {
        QImage image = Canvas();
        QPainter painter(&image);
        TDrawDevice device(painter);
        SelectDrawPen(device, TDrawPen{0xFFFFFF, 3, 0});
        // The arguments run x, top, bottom, x: a vertical line at x = 20 from row 2 to row 38,
        // crossing the row that LineWidthAt counts.
        DrawSegment(device, 20, 2, 38, 20);
        // Ended by hand, because the return statement hands over the image before the painter's
        // destructor runs.
        painter.end();
        return image;
    };
    EXPECT_EQ(LineWidthAt(paint()), 3);
    // The second paint() call selects the same width of 3 again, now with the flag in force, and
    // the flag wins.
    TDrawingSwitch zero(&TDrawingContext::ZeroPenWidth, true);
    EXPECT_EQ(LineWidthAt(paint()), 1);
}

// Zoomed out, a pen never gets thinner than one pixel and keeps its full colour, as on the
// original devices; a pen that maps to a pixel or more keeps its mapped width.
TEST(DrawingPrimitivesTest, APenThinnerThanAPixelAfterZoomingDrawsOneFullPixel)
{
    // The mapped width is the product with a floor of one pixel: 12 units at 0.25 give 3 columns,
    // 10 at 0.05 give half a pixel and so 1.
    const struct {
        double pixelsPerUnit;
        qint32 penWidth;
        int columns;
    } cases[] = {{1, 1, 1}, {0.25, 1, 1}, {0.05, 1, 1}, {0.05, 10, 1}, {0.25, 12, 3}, {2, 1, 2}, {0.5, 0, 1}};
    for (const auto &c : cases) {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setWorldTransform(QTransform::fromScale(c.pixelsPerUnit, c.pixelsPerUnit));
        TDrawDevice device(painter);
        SelectDrawPen(device, TDrawPen{0xFFFFFF, c.penWidth, 0});
        // A vertical line through pixel column 20.
        const double x = 20.5 / c.pixelsPerUnit;
        // Dividing by the scale cancels the transform, so in every case the line covers rows 2 to
        // 38 at 20.5, the middle of column 20.
        painter.drawLine(QPointF(x, 2 / c.pixelsPerUnit), QPointF(x, 38 / c.pixelsPerUnit));
        painter.end();
        EXPECT_EQ(LineWidthAt(image), c.columns) << c.pixelsPerUnit << " " << c.penWidth;
        EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white)) << c.pixelsPerUnit << " " << c.penWidth;
    }
}

TEST(DrawingPrimitivesTest, APenNarrowerThanAPixelDrawsOneFullPixel)
{
    const struct {
        qint32 Width;
        double Scale;
        int Columns; // painted columns of a vertical line
    } cases[] = {{1, 0.1, 1}, {5, 0.1, 1}, {3, 1, 3}, {20, 0.1, 2}, {1, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " at " << c.Scale);
        QImage image = Canvas();
        QPainter painter(&image);
        painter.scale(c.Scale, c.Scale);
        TDrawDevice device(painter);
        SelectDrawPen(device, TDrawPen{0xFFFFFF, c.Width, 0});
        // DrawSegment takes whole units, so the position is cut to an integer: 20 at scale 1 and
        // about 205 at 0.1, both still inside column 20.
        const int x = int(20.5 / c.Scale);
        DrawSegment(device, x, int(2 / c.Scale), int(38 / c.Scale), x);
        painter.end();
        EXPECT_EQ(LineWidthAt(image), c.Columns);
        // Drawn in its own colour, not faded.
        int brightest = 0;
        // The maximum over the row is taken because it does not matter which column holds the full
        // colour.
        for (int col = 0; col < image.width(); ++col)
            brightest = std::max(brightest, qGray(image.pixel(col, 20)));
        EXPECT_EQ(brightest, 255);
    }
}

TEST(DrawingPrimitivesTest, DeviceRestoresThePainterAndRotatedTextTheOrientation)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Green is used by nothing drawn below, so a pen left behind by the device would show in the
    // comparison.
    const QPen pen(Qt::green);
    painter.setPen(pen);
    {
        TDrawDevice device(painter);
        SelectDrawPen(device, TDrawPen{KBlue, 2, 1});
        TDrawFont font;
        font.Color = KRed;
        DrawRotatedText(device, font, 40, QStringLiteral("Ab"), M_PI / 2, 50);
        EXPECT_EQ(TextOrientation, 0);
        // The text was drawn in red, yet the blue pen selected before it must still be current.
        EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
    }
    EXPECT_EQ(painter.pen(), pen);
    painter.end();
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red);
}

} // namespace
