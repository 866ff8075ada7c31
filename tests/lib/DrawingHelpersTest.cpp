/*
 * Checks the colour, gradient, geometry, control and glyph helpers against fixed expected values.
 * The picture tests paint into a QImage of known background through a QPainter held in an inner
 * block, then compare single pixels once that painter is gone. Helper colours are 32-bit values
 * with red in the low byte, so 0x0000FF is red, while the glyph tests compare pixels as QRgb. The
 * grey lightening is state shared between tests, so the test that changes it sets it back to 0.
 */
#include "TestSupport.h"

#include "lib/DrawingHelpers.h"
#include "lib/IntSets.h"
#include "lib/UndefinedValues.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

// Turns the pixel back into the helpers' byte order, so expected values can be written like the
// arguments: a pure blue pixel reads as 0xFF0000.
quint32 ValueAt(const QImage &image, int x, int y) { return QColorToColorValue(QColor(image.pixel(x, y))); }

TEST(ColorHelpers, StandardAndMonochromeColours)
{
    EXPECT_EQ(StdColorIndex(0x808080), 14);
    EXPECT_EQ(StdColorIndex(0xD5FFFF), 22);
    // A colour outside the table gives -1; the same colour serves below as the unlisted case of
    // MonochromeColor, which then falls back to its grey.
    EXPECT_EQ(StdColorIndex(0x123456), -1);
    const struct {
        quint32 Color, Mono;
    } cases[] = {
        {0x0000FF, 0x000000}, {0xFFFF00, 0xC0C0C0}, {0xD5FFFF, 0xFFFFFF}, {0xA87B44, 0x808080},
        {0x123456, GreyOfColor(0x123456)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonochromeColor(c.Color), c.Mono) << std::hex << c.Color;
    EXPECT_EQ(BlackOrWhite(0xFFFFFF), 0xFFFFFFu);
    // One step below full white in a single channel is enough to give black.
    EXPECT_EQ(BlackOrWhite(0xFFFFFE), 0u);
}

TEST(ColorHelpers, GreyOfColour)
{
    // Stops here if an earlier test left a lightening behind.
    ASSERT_EQ(GreyLightening(), 0);
    // 0x123456: R 0x56, G 0x34, B 0x12: 0.30 * 86 + 0.59 * 52 + 0.11 * 18 = 58.46
    const struct {
        quint32 Color;
        quint8 Lightening;
        int Grey;
    } cases[] = {
        {0xFFFFFF, 0, 255}, {0x000000, 0, 0}, {0x123456, 0, 58}, {0x0000FF, 0, 76}, {0x000000, 255, 255},
        {0x123456, 255, 255}, {0x000000, 51, 51}, // e = 0.2
    };
    // The fraction is dropped: red gives 0.30 * 255 = 76.5 and expects 76. Lightening moves the
    // grey towards white by its share of 255, so 51 lifts black to 0.2 * 255 = 51, and 255 turns
    // both tested colours white.
    for (const auto &c : cases) {
        SetGreyLightening(c.Lightening);
        const quint32 g = quint32(c.Grey);
        // The grey stands in all three channels: 58 is 0x3A, so 0x123456 becomes 0x3A3A3A.
        EXPECT_EQ(GreyOfColor(c.Color), g | (g << 8) | (g << 16)) << std::hex << c.Color << " " << int(c.Lightening);
    }
    SetGreyLightening(0);
}

TEST(ColorHelpers, CombineColours)
{
    const struct {
        int Mode;
        quint32 Expected;
    } cases[] = {
        {0, 0x000000}, {1, 0xFFFFFF}, {2, 0x00FF00}, {3, 0xFF00FF}, {4, 0x0000FF}, {5, 0xFFFF00},
        {6, 0xFF00FF}, {7, 0x0000FF}, {8, 0xFFFF00}, {9, 0x00FF00}, {10, 0x00FFFF}, {11, 0xFF0000},
        {12, 0x000000}, {13, 0xFFFFFF}, {14, 0x00FFFF}, {15, 0xFF0000}, {16, 0x00FF00}, {-1, 0x00FF00},
    };
    // Green and red share no bits, which makes the results easy to read: mode 10 gives their union
    // 0x00FFFF and mode 11 its 24-bit complement 0xFF0000. The modes outside 0 to 15, here 16 and
    // -1, return the first colour.
    for (const auto &c : cases)
        EXPECT_EQ(CombineColors(0x00FF00, 0x0000FF, c.Mode), c.Expected) << c.Mode;
}

TEST(ColorHelpers, ColourValuesToQt)
{
    EXPECT_EQ(ColorValueToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorValueToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorValueToQColor(DefaultColor).alpha(), 0);
    // With the high bit set the value names a system colour instead of holding RGB bytes, so the
    // expected colour has to come from the current palette.
    EXPECT_EQ(ColorValueToQColor(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Gradients, StripesStepByTruncatedFractions)
{
    // At 256 columns each step is 255/256 of a level: column 128 gives trunc(127.5) = 0x7F and
    // column 255 gives trunc(254.004) = 0xFE, so the end colour itself is not reached.
    QImage image(256, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        FillGradientHorizontal(painter, QRect(0, 0, 256, 4), 0x000000, 0xFF0000);
    }
    EXPECT_EQ(ValueAt(image, 0, 0), 0x000000u);
    EXPECT_EQ(ValueAt(image, 128, 2), 0x7F0000u);
    EXPECT_EQ(ValueAt(image, 255, 3), 0xFE0000u);

    QImage column(3, 10, QImage::Format_RGB32);
    column.fill(Qt::white);
    {
        QPainter painter(&column);
        painter.setPen(Qt::red);
        FillGradientVertical(painter, QRect(0, 0, 3, 10), 0x0000FF, 0x000000);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red)); // the pen is restored
        FillGradientVertical(painter, QRect(0, 0, 3, 0), 0x000000, 0x000000); // empty: nothing drawn
    }
    EXPECT_EQ(ValueAt(column, 1, 0), 0x0000FFu);
    EXPECT_EQ(ValueAt(column, 1, 5), 0x000080u); // 255 - trunc(5 * 255 / 10)
}

TEST(Gradients, RectangleOverTheStripes)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Start and end colour are equal, so one inner pixel stands for all stripes; with NoBrush
        // the black outline is drawn over them.
        FillGradientRectHorizontal(painter, QRect(0, 0, 20, 10), 0x00FF00, 0x00FF00, 0x000000, 0, 1, Qt::NoBrush);
    }
    EXPECT_EQ(ValueAt(image, 0, 0), 0x000000u);   // the border
    EXPECT_EQ(ValueAt(image, 19, 9), 0x000000u);
    EXPECT_EQ(ValueAt(image, 10, 5), 0x00FF00u);  // the stripes inside

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        FillGradientRectVertical(painter, QRect(0, 0, 20, 10), 0x00FF00, 0x00FF00, 0x000000, 0, 1, Qt::SolidPattern);
    }
    EXPECT_EQ(ValueAt(image, 0, 0), 0x00FF00u); // solid: no rectangle
}

TEST(Geometry, PointsRectanglesAndPolygons)
{
    // The far edges count as inside at x + width = 30 and y + height = 20, one further than
    // QRect::right() and bottom(), which are 29 and 19.
    const QRect r(10, 10, 20, 10);
    EXPECT_TRUE(PointInRect(10, 10, r));
    EXPECT_TRUE(PointInRect(30, 20, r));
    EXPECT_FALSE(PointInRect(31, 20, r));
    EXPECT_FALSE(PointInRect(9, 15, r));
    EXPECT_TRUE(RectsOverlap(r, QRect(30, 20, 5, 5))); // touching corners
    EXPECT_FALSE(RectsOverlap(r, QRect(31, 20, 5, 5)));
    EXPECT_TRUE(RectsOverlap(r, QRect(0, 0, 100, 100)));

    // The last argument is not a plain distance: a point 0.1 away from the segment still counts as
    // near at 0.01.
    EXPECT_TRUE(IsPointNearSegment(QPointF(5, 0.1), QPointF(0, 0), QPointF(10, 0), 0.01));
    EXPECT_FALSE(IsPointNearSegment(QPointF(5, 3), QPointF(0, 0), QPointF(10, 0), 0.01));

    // The sign follows the order of the points: the same square walked the other way round gives
    // -100. Fewer than three corners enclose nothing and give 0.
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}), 100.0);
    EXPECT_EQ(PolygonArea({QPoint(0, 10), QPoint(10, 10), QPoint(10, 0), QPoint(0, 0)}), -100.0);
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(4, 0), QPoint(0, 3)}), 6.0);
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(4, 0)}), 0.0);
    // The area of 1e10 does not fit into 32 bits, so this fails if the products are formed in int.
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(100000, 0), QPoint(100000, 100000), QPoint(0, 100000)}), 1e10);

    const int order[] = {0, 2, 1, 3, 4, 6, 5, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(IndexInOrder8(order[i]), i);
    // A value not in the list gives 0, the same answer as for the first entry.
    EXPECT_EQ(IndexInOrder8(9), 0);

    TIntVector vector(4, 4);
    for (qint32 v : {5, 0, -1, 7, 3})
        vector.Add(v);
    // The result is the rank among the positive entries only. In 5, 0, -1, 7, 3 the 7 at index 3
    // has just the 5 before it and gets 1; indexes outside the vector give -1.
    EXPECT_EQ(IndexAmongPositive(0, vector), 0);
    EXPECT_EQ(IndexAmongPositive(3, vector), 1);
    EXPECT_EQ(IndexAmongPositive(4, vector), 2);
    EXPECT_EQ(IndexAmongPositive(5, vector), -1);
    EXPECT_EQ(IndexAmongPositive(-1, vector), -1);
}

TEST(ControlHelpers, PlacesAndMeasuresControls)
{
    QWidget window;
    // The window owns the panel and the panel owns the edit, so nothing is deleted by hand, and
    // the owner search below has to climb past the panel.
    auto *panel = new QWidget(&window);
    auto *edit = new QWidget(panel);
    SetControlBounds(edit, 1, 2, 30, 40);
    EXPECT_EQ(edit->geometry(), QRect(1, 2, 30, 40));
    SetControlBoundsKeepHeight(edit, 5, 6, 70);
    EXPECT_EQ(edit->geometry(), QRect(5, 6, 70, 40));
    SetControlPos(edit, 8, 9);
    EXPECT_EQ(edit->geometry(), QRect(8, 9, 70, 40));

    // UndefInt asks for the control's own size: 10 + width 70 = 80, without using its position 8.
    // A given distance replaces the size: 10 + 5 = 15.
    EXPECT_EQ(RightOfControl(edit, 10, UndefInt), 80);
    EXPECT_EQ(RightOfControl(edit, 10, 5), 15);
    EXPECT_EQ(BottomOfControl(edit, 10, UndefInt), 50);
    // The window is never shown, so isVisible() is false before this line too; what turns the
    // results to 0 is the control's own hidden flag.
    edit->hide();
    EXPECT_EQ(RightOfControl(edit, 10, 5), 0);
    EXPECT_EQ(BottomOfControl(edit, 99, UndefInt), 0);

    EXPECT_EQ(OwnerFormOf(edit), &window);
    EXPECT_EQ(OwnerFormOf(&window), nullptr); // not the component itself
    EXPECT_GT(MinMonitorWidth(), 0);
}

TEST(ControlHelpers, UniqueComponentName)
{
    QObject owner;
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("Button")), QStringLiteral("Button1"));
    auto *first = new QObject(&owner);
    first->setObjectName(QStringLiteral("Button1"));
    auto *third = new QObject(&owner);
    third->setObjectName(QStringLiteral("button2"));
    // Button1 is taken, and button2 blocks Button2 because names are compared without regard to
    // case.
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("Button")), QStringLiteral("Button3"));
}

} // namespace

namespace {

// A strip of glyphs of size h x h: glyph i is a filled square of colours[i] on a white ground
// with a one-pixel white border.
QImage Strip(int h, const QList<QColor> &colours)
{
    QImage strip(h * int(colours.size()), h, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    // With h = 16, glyph 1 fills columns 17 to 30 and rows 1 to 14.
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(QRect(i * h + 1, 1, h - 2, h - 2), colours[i]);
    return strip;
}

// The cyan ground differs from white, so a transparent white area can be told from one painted
// white.
QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 255));
    return image;
}

TEST(Glyphs, StripDrawsTheGlyphOfItsState)
{
    const QImage strip = Strip(16, {Qt::red, Qt::blue});
    const struct {
        bool Enabled;
        QRgb Expected;
    } cases[] = {{true, qRgb(255, 0, 0)}, {false, qRgb(0, 0, 255)}};
    for (const auto &c : cases) {
        QImage canvas = Canvas(40, 20);
        {
            QPainter painter(&canvas);
            // Only the height is centred, (20 - 16) / 2 = 2; a glyph centred across the 40 columns
            // would miss pixel 7 and cover pixel 20.
            DrawGlyphStrip(painter, QRect(0, 0, 40, 20), strip, c.Enabled);
        }
        EXPECT_EQ(canvas.pixel(2 + 5, 2 + 5), c.Expected) << c.Enabled; // centred: 2 pixels down
        EXPECT_EQ(canvas.pixel(2, 2), qRgb(0, 255, 255)) << c.Enabled; // white ground is transparent
        EXPECT_EQ(canvas.pixel(20, 10), qRgb(0, 255, 255)) << c.Enabled; // only one glyph drawn
    }
}

TEST(Glyphs, SingleDisabledGlyphIsEmbossed)
{
    // The strip has no second glyph for the disabled state, so the look is derived from the shape
    // of the first one.
    const QImage glyph = Strip(16, {Qt::red});
    QImage canvas = Canvas(20, 16);
    {
        QPainter painter(&canvas);
        DrawGlyphStrip(painter, QRect(0, 0, 20, 16), glyph, false);
    }
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(128, 128, 128)); // the shape in grey
    // The grey square ends at row 14, so row 15 is reached only by the shifted white copy.
    EXPECT_EQ(canvas.pixel(15, 15), qRgb(255, 255, 255)); // and in white, one pixel down and right
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 255, 255));

    QImage disabled = Canvas(20, 16);
    {
        QPainter painter(&disabled);
        DrawGlyphDisabled(painter, QRect(0, 0, 20, 16), glyph);
    }
    EXPECT_EQ(disabled.pixel(5, 5), qRgb(128, 128, 128));
    // Unlike the strip call above, this one leaves the button colour around the glyph instead of
    // the canvas ground.
    EXPECT_EQ(QColor(disabled.pixel(0, 0)), QGuiApplication::palette().color(QPalette::Button));
}

} // namespace
