/*
 * Checks the drawing helpers mostly by painting into small images and reading single pixels back,
 * and the colour, geometry and naming helpers by their results. The helpers take colour values
 * with red in the lowest byte, while image pixels are QRgb with blue there, so the two forms must
 * not be compared directly. Where a canvas is read back, its painter sits in an inner block so
 * that it has ended by then. GreyLighteningFactor and the shared glyph bitmap are global state
 * that outlives a single call.
 */
#include "DrawingTestHelpers.h"
#include "TestSupport.h"

#include "lib/collections/IntSets.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingGlobals.h"
#include "lib/system/DrawingHelpers.h"

#include "lib/text/TextMarkup.h"
#include "platform/ImageList.h"

#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

// Returns a pixel in the helpers' own order, so that it can be compared with the colours passed to
// them: a pure blue pixel gives 0xFF0000.
quint32 ValueAt(const QImage &image, int x, int y) { return QColorToColorValue(QColor(image.pixel(x, y))); }

TEST(ColorHelpers, StandardAndMonochromeColours)
{
    EXPECT_EQ(StdColorIndex(0x808080), 14);
    EXPECT_EQ(StdColorIndex(0xD5FFFF), 22);
    // A colour outside the standard list gives -1, not the index of the nearest entry.
    EXPECT_EQ(StdColorIndex(0x123456), -1);
    // The first four colours have fixed partners that differ from their plain grey: red 0x0000FF
    // becomes black, although its grey would be 76. The last is no standard colour and falls back
    // to GreyOfColor.
    const struct {
        quint32 Color, Mono;
    } cases[] = {
        {0x0000FF, 0x000000}, {0xFFFF00, 0xC0C0C0}, {0xD5FFFF, 0xFFFFFF}, {0xA87B44, 0x808080},
        {0x123456, GreyOfColor(0x123456)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonochromeColor(c.Color), c.Mono) << std::hex << c.Color;
    EXPECT_EQ(BlackOrWhite(0xFFFFFF), 0xFFFFFFu);
    // Pure white alone stays white; one step less in the red byte already gives black.
    EXPECT_EQ(BlackOrWhite(0xFFFFFE), 0u);
}

TEST(ColorHelpers, GreyOfColour)
{
    // The factor is global, and the first sums below hold for 0 only. The test therefore insists
    // on that start value and puts it back at the end, or later greys would come out lighter.
    ASSERT_EQ(GreyLighteningFactor, 0);
    // 0x123456: R 0x56, G 0x34, B 0x12: 0.30 * 86 + 0.59 * 52 + 0.11 * 18 = 58.46
    const struct {
        quint32 Color;
        // A factor of 51 means e = 51 / 255 = 0.2 and lifts black to 0.2 * 255 = 51; 255 turns
        // even black into white. Without lightening, red gives 0.30 * 255 = 76.5, which ends as
        // 76.
        quint8 Lightening;
        int Grey;
    } cases[] = {
        {0xFFFFFF, 0, 255}, {0x000000, 0, 0}, {0x123456, 0, 58}, {0x0000FF, 0, 76}, {0x000000, 255, 255},
        {0x123456, 255, 255}, {0x000000, 51, 51}, // e = 0.2
    };
    for (const auto &c : cases) {
        GreyLighteningFactor = c.Lightening;
        const quint32 g = quint32(c.Grey);
        // The grey fills all three colour bytes: 58 is 0x3A, so 0x123456 becomes 0x3A3A3A.
        EXPECT_EQ(GreyOfColor(c.Color), g | (g << 8) | (g << 16)) << std::hex << c.Color << " " << int(c.Lightening);
    }
    GreyLighteningFactor = 0;
}

TEST(ColorHelpers, CombineColours)
{
    // The inputs are pure green and pure red, so a result shows what a mode does: 2 gives the
    // first colour and 4 the second, 3 and 5 their inverses, 14 the bits of both. The numbers 16
    // and -1, outside 0 to 15, give the first colour.
    const struct {
        int Mode;
        quint32 Expected;
    } cases[] = {
        {0, 0x000000}, {1, 0xFFFFFF}, {2, 0x00FF00}, {3, 0xFF00FF}, {4, 0x0000FF}, {5, 0xFFFF00},
        {6, 0xFF00FF}, {7, 0x0000FF}, {8, 0xFFFF00}, {9, 0x00FF00}, {10, 0x00FFFF}, {11, 0xFF0000},
        {12, 0x000000}, {13, 0xFFFFFF}, {14, 0x00FFFF}, {15, 0xFF0000}, {16, 0x00FF00}, {-1, 0x00FF00},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CombineColors(0x00FF00, 0x0000FF, c.Mode), c.Expected) << c.Mode;
}

TEST(ColorHelpers, ColourValuesToQt)
{
    EXPECT_EQ(ColorValueToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorValueToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorValueToQColor(DefaultColor).alpha(), 0);
    // With 0x80 or 0xFF in the top byte the value names a system colour, not a mixture: both forms
    // with 0x0F below give the palette's button colour. DefaultColor above becomes fully
    // transparent.
    EXPECT_EQ(ColorValueToQColor(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ColorValueToQColor(0xFF00000F), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Gradients, StripesStepByTruncatedFractions)
{
    QImage image(256, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        FillGradientHorizontal(painter, QRect(0, 0, 256, 4), 0x000000, 0xFF0000);
    }
    EXPECT_EQ(ValueAt(image, 0, 0), 0x000000u);
    // The blue part is trunc(128 * 255 / 256) = trunc(127.5) = 127, or 0x7F. The last column gets
    // trunc(255 * 255 / 256) = 254, so the end colour itself is not reached.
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
        // Start and end colour are equal, so the stripes form a plain green area, and a black
        // pixel can come from the rectangle alone.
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
    const QRect r(10, 10, 20, 10);
    EXPECT_TRUE(PointInRect(10, 10, r));
    // All edges count as inside, and the right one lies at 10 + 20 = 30, one more than
    // QRect::right(), which is 29. The bottom edge is likewise 10 + 10 = 20.
    EXPECT_TRUE(PointInRect(30, 20, r));
    EXPECT_FALSE(PointInRect(31, 20, r));
    EXPECT_FALSE(PointInRect(9, 15, r));
    EXPECT_TRUE(RectsOverlap(r, QRect(30, 20, 5, 5))); // touching corners
    EXPECT_FALSE(RectsOverlap(r, QRect(31, 20, 5, 5)));
    EXPECT_TRUE(RectsOverlap(r, QRect(0, 0, 100, 100)));

    // A point 0.1 away from the segment passes with 0.01, so the last argument must not be taken
    // for a distance in coordinate units.
    EXPECT_TRUE(IsPointNearSegment(QPointF(5, 0.1), QPointF(0, 0), QPointF(10, 0), 0.01));
    EXPECT_FALSE(IsPointNearSegment(QPointF(5, 3), QPointF(0, 0), QPointF(10, 0), 0.01));

    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}), 100.0);
    // The sign gives the direction of travel: the same square listed the other way round has area
    // -100. Callers that want the plain size need the absolute value.
    EXPECT_EQ(PolygonArea({QPoint(0, 10), QPoint(10, 10), QPoint(10, 0), QPoint(0, 0)}), -100.0);
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(4, 0), QPoint(0, 3)}), 6.0);
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(4, 0)}), 0.0);
    // 1e10 does not fit into 32 bits, nor do the products of such coordinates, so the sum has to
    // be formed in a wider type.
    EXPECT_EQ(PolygonArea({QPoint(0, 0), QPoint(100000, 0), QPoint(100000, 100000), QPoint(0, 100000)}), 1e10);

    // The function is the inverse of this table: value 2 stands at place 1 and gives 1. A value
    // that is not in it, such as 9, gives 0, which cannot be told from the answer for value 0.
    const int order[] = {0, 2, 1, 3, 4, 6, 5, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(IndexInOrder8(order[i]), i);
    EXPECT_EQ(IndexInOrder8(9), 0);

    TIntVector vector(4, 4);
    for (qint32 v : {5, 0, -1, 7, 3})
        vector.Add(v);
    // Entries of zero or less are not counted. Index 3 holds 7 with only the 5 before it, so it
    // gives 1, and index 4 gives 2. Indexes outside the vector, 5 and -1, give -1.
    EXPECT_EQ(IndexAmongPositive(0, vector), 0);
    EXPECT_EQ(IndexAmongPositive(3, vector), 1);
    EXPECT_EQ(IndexAmongPositive(4, vector), 2);
    EXPECT_EQ(IndexAmongPositive(5, vector), -1);
    EXPECT_EQ(IndexAmongPositive(-1, vector), -1);
}

// The width depends on the machine running the test, so no more than a positive value can be
// expected.
TEST(ControlHelpers, NarrowestScreen) { EXPECT_GT(MinMonitorWidth(), 0); }

TEST(ControlHelpers, UniqueComponentName)
{
    QObject owner;
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("Button")), QStringLiteral("Button1"));
    auto *first = new QObject(&owner);
    first->setObjectName(QStringLiteral("Button1"));
    auto *third = new QObject(&owner);
    third->setObjectName(QStringLiteral("button2"));
    // Numbers are tried from 1 upwards and case is ignored: "button2" also occupies Button2, so 3
    // is the first free one.
    EXPECT_EQ(UniqueComponentName(&owner, QStringLiteral("Button")), QStringLiteral("Button3"));
}

} // namespace

namespace {

// Cyan occurs in none of the glyphs and brushes used with this canvas, so a pixel that is still
// cyan was not painted.
QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 255));
    return image;
}

TEST(Glyphs, StripDrawsTheGlyphOfItsState)
{
    const QImage strip = Strip(16, {Qt::red, Qt::blue});
    // The strip holds two glyphs side by side, the first for the enabled state and the second for
    // the disabled one.
    const struct {
        bool Enabled;
        QRgb Expected;
    } cases[] = {{true, qRgb(255, 0, 0)}, {false, qRgb(0, 0, 255)}};
    for (const auto &c : cases) {
        QImage canvas = Canvas(40, 20);
        {
            QPainter painter(&canvas);
            DrawGlyphStrip(painter, QRect(0, 0, 40, 20), strip, c.Enabled);
        }
        EXPECT_EQ(canvas.pixel(2 + 5, 2 + 5), c.Expected) << c.Enabled; // centred: 2 pixels down
        EXPECT_EQ(canvas.pixel(2, 2), qRgb(0, 255, 255)) << c.Enabled; // white ground is transparent
        EXPECT_EQ(canvas.pixel(20, 10), qRgb(0, 255, 255)) << c.Enabled; // only one glyph drawn
    }
}

TEST(Glyphs, SingleDisabledGlyphIsEmbossed)
{
    const QImage glyph = Strip(16, {Qt::red});
    QImage canvas = Canvas(20, 16);
    {
        QPainter painter(&canvas);
        // A strip with one glyph has no picture for the disabled state, so one is derived from its
        // shape. That shape ends at 14, with a border of one pixel, so (15, 15) is reached by the
        // shifted white copy alone.
        DrawGlyphStrip(painter, QRect(0, 0, 20, 16), glyph, false);
    }
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(128, 128, 128)); // the shape in grey
    EXPECT_EQ(canvas.pixel(15, 15), qRgb(255, 255, 255)); // and in white, one pixel down and right
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 255, 255));

    QImage disabled = Canvas(20, 16);
    {
        QPainter painter(&disabled);
        DrawGlyphDisabled(painter, QRect(0, 0, 20, 16), glyph);
    }
    EXPECT_EQ(disabled.pixel(5, 5), qRgb(128, 128, 128));
    // Unlike DrawGlyphStrip, which left this corner in the canvas colour, DrawGlyphDisabled fills
    // the ground with the button colour.
    EXPECT_EQ(QColor(disabled.pixel(0, 0)), QGuiApplication::palette().color(QPalette::Button));
}

// ------------------------------------------------------------------------------ image lists

// A list image: transparent except a blue square at 1..2.
QImage BlueDot()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill the surroundings of the square would
    // be random.
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, before the image is returned.
    QPainter(&image).fillRect(QRect(1, 1, 2, 2), Qt::blue);
    return image;
}

TEST(GlyphKeys, IndexTimesMaxCardinalPlusAddress)
{
    TImageList a(4, 4), b(4, 4);
    const quint64 address = quint64(quintptr(&a));
    EXPECT_EQ(MakeGlyphKey(&a, -1), 0u);
    EXPECT_EQ(MakeGlyphKey(&a, 0), address);
    EXPECT_EQ(MakeGlyphKey(&a, 3), 3 * 0xFFFFFFFFull + address);
    // The address of the list is part of the key, so equal indexes in two lists stay apart. For
    // the same reason a key has meaning only while its list exists.
    EXPECT_NE(MakeGlyphKey(&a, 1), MakeGlyphKey(&b, 1));
    // A pick-list index counts as an unsigned 16-bit value.
    EXPECT_EQ(MakeLookUpGlyphKey(&a, -1), 65535 * 0xFFFFFFFFull + address);
    // 65537 - 65536 = 1, so this equals the key of index 1. The -1 above becomes 65535 in the same
    // way, whereas MakeGlyphKey answers -1 with 0.
    EXPECT_EQ(MakeLookUpGlyphKey(&a, 65537), 1 * 0xFFFFFFFFull + address);
}

TEST(GlyphKeys, ImageListBitmapOnFuchsia)
{
    TImageList list(4, 4);
    list.Add(QImage(4, 4, QImage::Format_RGB32)); // index 0
    list.Add(BlueDot());
    const QImage *bitmap = ImageListBitmap(&list, 1);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), QSize(4, 4));
    EXPECT_EQ(bitmap->pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(bitmap->pixel(1, 1), qRgb(0, 0, 255));
    // The shared key tells which list entry the bitmap was last made from.
    EXPECT_EQ(SharedGlyphKey(), MakeGlyphKey(&list, 1));

    // The list holds entries 0 and 1, so 2 is the first index past the end. A bad index or a
    // missing list gives null, which callers have to check.
    EXPECT_EQ(ImageListBitmap(&list, 2), nullptr);
    EXPECT_EQ(ImageListBitmap(&list, -1), nullptr);
    EXPECT_EQ(ImageListBitmap(nullptr, 0), nullptr);
    EXPECT_EQ(SharedGlyphKey(), MakeGlyphKey(&list, 1)); // untouched by the failures

    QAction plain;
    EXPECT_EQ(ActionBitmap(&plain), nullptr);
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    QAction withIcon(QIcon(pixmap), QStringLiteral("x"));
    const QImage *actionBitmap = ActionBitmap(&withIcon);
    ASSERT_NE(actionBitmap, nullptr);
    // The size follows the action's pixmap, not that of the list entry drawn before.
    EXPECT_EQ(actionBitmap->size(), QSize(8, 8));
    EXPECT_EQ(actionBitmap->pixel(4, 4), qRgb(255, 0, 0));
}

TEST(GlyphKeys, DrawGlyphExLooks)
{
    TImageList list(4, 4);
    list.Add(BlueDot());
    const QPalette palette = QGuiApplication::palette();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb green = qRgb(0, 255, 0);
    // Grey here is the plain mean of the channels, 255 / 3 = 85, not the weighted sum of
    // GreyOfColor. The dot covers 1 to 2, so (3, 3) is reached only by a copy moved one pixel down
    // and right: dark for the shadow, light for the disabled look, and absent with glNoHighlight.
    const struct {
        quint32 Look;
        QRgb Inside, Below, Corner; // pixels (1, 1), (3, 3), (0, 0) of the glyph
    } cases[] = {
        {0, qRgb(0, 0, 255), green, green},
        {glGrey, qRgb(85, 85, 85), green, green},
        {glShadow, qRgb(0, 0, 255), dark, green},
        {glDisabled, dark, light, green},
        {glDisabled | glNoHighlight, dark, green, green},
    };
    for (const auto &c : cases) {
        QImage canvas = Canvas(10, 10);
        {
            QPainter painter(&canvas);
            DrawGlyphEx(painter, QBrush(Qt::green), QRect(2, 2, 4, 4), 0xFFFFFF, c.Look, &list, 0);
        }
        // The rectangle starts at (2, 2), so glyph pixel (1, 1) is canvas pixel (3, 3), (3, 3) is
        // (5, 5) and (0, 0) is (2, 2).
        EXPECT_EQ(canvas.pixel(3, 3), c.Inside) << c.Look;
        EXPECT_EQ(canvas.pixel(5, 5), c.Below) << c.Look;
        EXPECT_EQ(canvas.pixel(2, 2), c.Corner) << c.Look;
        EXPECT_EQ(canvas.pixel(7, 7), qRgb(0, 255, 255)) << c.Look; // nothing outside the rectangle
    }
    // A bitmap is drawn instead of the list entry, stretched into the rectangle.
    QImage canvas = Canvas(20, 20);
    {
        QPainter painter(&canvas);
        // Stretching 8 pixels to 16 doubles the border to two, so the red covers 2 to 13: (1, 1)
        // still shows the brush, and (12, 12) is red.
        DrawGlyphEx(painter, QBrush(Qt::green), QRect(0, 0, 16, 16), 0xFFFFFF, 0, &list, 0, Strip(8, {Qt::red}));
    }
    EXPECT_EQ(canvas.pixel(1, 1), green);   // the white border of the strip is transparent
    EXPECT_EQ(canvas.pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(18, 18), qRgb(0, 255, 255));
}

// ------------------------------------------------------------------------------ list items

// The rows of a canvas that hold a pixel darker than mid-grey in all channels (the black text).
QList<int> TextRows(const QImage &image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) < 100 && qGreen(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) < 100) {
                rows << y;
                // One dark pixel is enough for a row. Leaving the inner loop keeps each row in the
                // list once and in rising order, so first() and last() bound the text.
                break;
            }
    return rows;
}

TEST(ListItems, GlyphAndTextPlacement)
{
    const QImage glyph = Strip(8, {Qt::red}); // red at 1..6 of 8
    const QRgb red = qRgb(255, 0, 0);
    // The item is 100 by 20. On the right the glyph starts at 100 - 8 = 92, so its red covers 93
    // to 98; alone in the centre it starts at (100 - 8) / 2 = 46. The square box is 0.7 * 20 = 14
    // pixels wide. In a reserved width of 20 the glyph is centred at (20 - 8) / 2 = 6.
    // Left-aligned text follows the box after 4 + 2 pixels, thus from 14 or 26.
    const struct {
        const char *Name;
        quint32 State;
        int GlyphWidth, Alignment;
        const char *Text;
        int RedFrom, RedTo;   // columns of the red glyph
        int TextFrom, TextTo; // the text lies within these columns (-1: no text)
    } cases[] = {
        {"left", 0, 0, iaLeft, "Wy", 1, 6, 8 + 4 + 2, 60},
        {"right", 0, 0, iaRight, "Wy", 100 - 8 + 1, 100 - 2, 40, 100 - 8 - 4 - 1},
        {"centre, glyph alone", 0, 0, iaCenter, "  ", 46 + 1, 46 + 6, -1, -1},
        {"square box of 0.7 rows", idsSquareGlyph, 0, iaLeft, "", 2, 11, -1, -1}, // 8 -> 14 pixels: red 2 .. 11
        {"reserved width", 0, 20, iaLeft, "Wy", 6 + 1, 6 + 6, 20 + 4 + 2, 70},
    };
    for (const auto &c : cases) {
        const QImage canvas = DrawItem(100, 20, 0, c.GlyphWidth, c.State, c.Alignment, QString::fromUtf8(c.Text), glyph);
        const QList<int> redColumns = ColumnsWith(canvas, red);
        // An ASSERT, because first() and last() below must not be called on an empty list.
        ASSERT_FALSE(redColumns.isEmpty()) << c.Name;
        EXPECT_EQ(redColumns.first(), c.RedFrom) << c.Name;
        EXPECT_EQ(redColumns.last(), c.RedTo) << c.Name;
        const QList<int> textColumns = ColumnsWith(canvas, qRgb(0, 0, 0), 100);
        if (c.TextFrom < 0) {
            EXPECT_TRUE(textColumns.isEmpty()) << c.Name;
        } else {
            ASSERT_FALSE(textColumns.isEmpty()) << c.Name;
            EXPECT_GE(textColumns.first(), c.TextFrom) << c.Name;
            EXPECT_LE(textColumns.last(), c.TextTo) << c.Name;
        }
    }
}

TEST(ListItems, GlyphCentredVerticallyAndTextOnOneLine)
{
    const QImage canvas = DrawItem(100, 30, 0, 0, 0, iaLeft, QStringLiteral("Wy"), Strip(8, {Qt::red}));
    // The glyph's red rows: 11 + 1 .. 11 + 6.
    EXPECT_EQ(canvas.pixel(3, 11 + 1), qRgb(255, 0, 0));
    // The glyph starts at row (30 - 8) / 2 = 11, but its outermost rows are white border, so rows
    // 11 and 18 show no red.
    EXPECT_EQ(canvas.pixel(3, 11), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(3, 11 + 7), qRgb(255, 255, 255));
    const QList<int> rows = TextRows(canvas);
    ASSERT_FALSE(rows.isEmpty());
    // The limits are wide because the height of the letters depends on the font in use.
    EXPECT_GE(rows.first(), 5);
    EXPECT_LE(rows.last(), 25);
}

TEST(ListItems, DisabledSelectedAndWrappedItems)
{
    const QImage glyph = Strip(8, {Qt::red});
    const QPalette palette = QGuiApplication::palette();

    // Disabled: the glyph embossed, the text in the grey text colour.
    QImage disabled = DrawItem(100, 20, 0, 0, idsDisabled, iaLeft, QStringLiteral("Wy"), glyph);
    EXPECT_TRUE(ColumnsWith(disabled, qRgb(255, 0, 0)).isEmpty());
    // In a row of 20 the glyph starts at (20 - 8) / 2 = 6, so this is its pixel (3, 3), inside the
    // shape.
    EXPECT_EQ(disabled.pixel(3, 6 + 3), qRgb(128, 128, 128));
    const QRgb greyText = palette.color(QPalette::Disabled, QPalette::Text).rgb();
    const QList<int> greyColumns = ColumnsWith(disabled, greyText, 20);
    ASSERT_FALSE(greyColumns.isEmpty());
    EXPECT_GE(greyColumns.first(), 14);
    EXPECT_TRUE(ColumnsWith(disabled, qRgb(0, 0, 0), 100).isEmpty()); // no black text

    // Selected: the glyph with a shadow one pixel down and right.
    QImage selected = DrawItem(100, 20, 0, 0, idsSelected, iaLeft, QString(), glyph);
    EXPECT_EQ(selected.pixel(3, 6 + 3), qRgb(255, 0, 0));
    // This is glyph pixel (7, 7). The red ends at 6, so only the copy moved by one pixel can reach
    // it.
    EXPECT_EQ(selected.pixel(7, 6 + 7), palette.color(QPalette::Dark).rgb());

    // Wrapped text takes several lines, stays right of the glyph and within the rectangle.
    const QString words = QStringLiteral("Heizkörper Anschluss Vorlauf Rücklauf Ventil");
    QImage wrapped = DrawItem(80, 60, dtWordBreak, 0, 0, iaLeft, words, glyph);
    QImage single = DrawItem(80, 60, 0, 0, 0, iaLeft, words, glyph);
    const QList<int> wrappedRows = TextRows(wrapped);
    const QList<int> singleRows = TextRows(single);
    ASSERT_FALSE(wrappedRows.isEmpty());
    ASSERT_FALSE(singleRows.isEmpty());
    // The heights are compared in pixels, because the number of lines depends on the font: the
    // wrapped text must span more than twice the rows of the single line.
    EXPECT_GT(wrappedRows.last() - wrappedRows.first(), 2 * (singleRows.last() - singleRows.first()));
    // centred vertically by the measured height
    EXPECT_LE(qAbs(wrappedRows.first() - (59 - wrappedRows.last())), 6);
    EXPECT_GE(ColumnsWith(wrapped, qRgb(0, 0, 0), 100).first(), 14);
}

// ------------------------------------------------------------------------------ cursors and icons

bool IsSet(const QImage &bits, int x, int y) { return QColor(bits.pixel(x, y)) == QColor(Qt::black); }

TEST(CursorsAndIcons, CursorShapeFromChosenStandardColours)
{
    EXPECT_FALSE(CreateCursorFromBitmap(QImage(), 0xFFFFFFFF, 0, 0, false).has_value());
    QImage bitmap(4, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::white); // index 7, not chosen
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));       // 0x0000FF, index 5
    bitmap.setPixel(1, 0, qRgb(0, 0, 0));         // index 0, not chosen
    bitmap.setPixel(2, 0, qRgb(0xA0, 0xA0, 0xA4)); // 0xA4A0A0, index 16: checkerboard
    bitmap.setPixel(3, 0, qRgb(0xA0, 0xA0, 0xA4));
    // The same colour choice succeeds further down with hot spot (0, 0). Here x = 32 lies outside
    // a cursor whose columns run from 0 to 31, so none is made.
    EXPECT_FALSE(CreateCursorFromBitmap(bitmap, 1u << 5, 32, 0, false).has_value());

    // Bit n of the second argument chooses standard colour n, here red (5) and the grey with index
    // 16.
    const std::optional<QCursor> cursor = CreateCursorFromBitmap(bitmap, (1u << 5) | (1u << 16), 3, 4, false);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotSpot(), QPoint(3, 4));
    // A cursor pixel needs both bitmaps: set in mask and shape it is black, set in the mask alone
    // it is white, and clear in both it is transparent.
    const QImage shape = cursor->bitmap().toImage();
    const QImage mask = cursor->mask().toImage();
    ASSERT_EQ(mask.size(), QSize(KCursorSize, KCursorSize));
    // The bitmap sits at the bottom-right corner: its (x, y) is the cursor's (28 + x, 30 + y).
    const struct {
        int X, Y;
        bool Drawn;
    } cases[] = {{28, 30, true}, {29, 30, false}, {30, 30, true}, {31, 30, false}, {28, 31, false}, {0, 0, false}};
    // Of the two grey pixels only (30, 30) is drawn and its neighbour (31, 30) is not, which is
    // the checkerboard. The white and black pixels were not chosen and stay clear in both bitmaps.
    for (const auto &c : cases) {
        EXPECT_EQ(IsSet(mask, c.X, c.Y), c.Drawn) << c.X << "," << c.Y;
        EXPECT_EQ(IsSet(shape, c.X, c.Y), c.Drawn) << c.X << "," << c.Y;
    }

    const std::optional<QCursor> crossed = CreateCursorFromBitmap(bitmap, 1u << 5, 0, 0, true);
    ASSERT_TRUE(crossed.has_value());
    const QImage crossShape = crossed->bitmap().toImage();
    const QImage crossMask = crossed->mask().toImage();
    EXPECT_TRUE(IsSet(crossMask, 4, 4) && IsSet(crossShape, 4, 4));   // black cross
    EXPECT_TRUE(IsSet(crossMask, 0, 4) && !IsSet(crossShape, 0, 4));  // white outline
    EXPECT_FALSE(IsSet(crossMask, 10, 10));
}

TEST(CursorsAndIcons, IconMasksTheTransparentColour)
{
    // An empty image gives a null icon, not an error.
    EXPECT_TRUE(CreateIconFromBitmap(QImage()).isNull());
    const QIcon icon = CreateIconFromBitmap(Strip(8, {Qt::red}));
    const QImage image = icon.pixmap(KIconSize, KIconSize).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(KIconSize, KIconSize));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0); // the white border, stretched 4 times
    // With the factor of 4 this comes from glyph pixel (4, 4), well inside the red.
    EXPECT_EQ(image.pixel(16, 16), qRgb(255, 0, 0));
}

TEST(DeviceHelpers, DeviceScaleX)
{
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_DOUBLE_EQ(DeviceScaleX(painter), 1.0);
    painter.setWindow(0, 0, 250, 100);
    painter.setViewport(0, 0, 100, 100);
    // The result is logical units per device pixel: the window is 250 wide and the viewport 100,
    // 250 / 100 = 2.5. With no window set, as above, the two agree and the scale is 1.
    EXPECT_DOUBLE_EQ(DeviceScaleX(painter), 2.5);
}

} // namespace
