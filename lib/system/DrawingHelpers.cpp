/*
 * Converts colour values to Qt colours and back, paints gradients, glyphs and list items, builds
 * cursors and icons, and answers small geometry, screen and naming questions. Colour code reduces
 * a value to plain RGB through PlainRgb before it splits channels, and GreyOfColor also reads the
 * global GreyLighteningFactor. Transparent glyph drawing goes through Masked, which drops the
 * colour of the bottom-left pixel; DrawTextWithGlyph chooses between the embossed, shadowed and
 * plain ways of using it. ImageListBitmap and ActionBitmap draw into one static bitmap with one
 * key, so a successful call to either overwrites the result of the call before.
 */
#include "lib/system/DrawingHelpers.h"

#include "lib/collections/IntSets.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingGlobals.h"
#include "lib/text/TextMarkup.h"
#include "platform/ImageList.h"
#include "platform/SystemColors.h"

#include <QAction>
#include <QBitmap>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace {

// Each row holds a colour and its monochrome replacement, both as 0x00BBGGRR. The row number is
// the index StdColorIndex returns and the bit number CreateCursorFromBitmap tests, so reordering
// rows changes which pixels a cursor shows.
constexpr quint32 KStdColors[23][2] = {
    {0x000000, 0x000000}, {0xFF0000, 0x000000}, {0xFFFF00, 0xC0C0C0}, {0x00FF00, 0xC0C0C0}, {0xFF00FF, 0x808080},
    {0x0000FF, 0x000000}, {0x00FFFF, 0xC0C0C0}, {0xFFFFFF, 0xFFFFFF}, {0x800000, 0x000000}, {0x808000, 0x808080},
    {0x008000, 0x808080}, {0x800080, 0x000000}, {0x000080, 0x000000}, {0x008080, 0x808080}, {0x808080, 0x808080},
    {0xC0C0C0, 0xC0C0C0}, {0xA4A0A0, 0xC0C0C0}, {0xC0DCC0, 0xC0C0C0}, {0xA87B44, 0x808080}, {0xF0CAA6, 0xC0C0C0},
    {0xF7E1CE, 0xC0C0C0}, {0xFFD5FF, 0xC0C0C0}, {0xD5FFFF, 0xFFFFFF},
};

// Red sits in the lowest byte, the reverse of QRgb, so these three must not be applied to values
// read from image pixels.
int Red(quint32 c) { return int(c & 0xFF); }
int Green(quint32 c) { return int((c >> 8) & 0xFF); }
int Blue(quint32 c) { return int((c >> 16) & 0xFF); }
// Expects channels already within 0 to 255; a larger one would spill into its neighbour's byte.
quint32 Rgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// An RGB value of a colour value; system colours are looked up.
quint32 PlainRgb(quint32 color)
{
    // A zero top byte marks a plain RGB value. Anything else takes the round trip through QColor,
    // because its low bytes are not channels.
    if ((color & 0xFF000000u) == 0)
        return color;
    return QColorToColorValue(ColorValueToQColor(color));
}

// The product is taken in 64 bits and the division truncates toward zero. From 0 to 255 in 10
// stripes, stripe 9 gets 9 * 255 / 10 = 229, so the last stripe stops short of the end colour.
int Channel(int start, int end, qint64 i, qint64 n) { return start + int(i * (end - start) / n); }

void Gradient(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor, bool horizontal)
{
    const int n = horizontal ? rect.width() : rect.height();
    // Leaving here also keeps Channel from dividing by zero.
    if (n <= 0 || rect.isEmpty())
        return;
    const quint32 s = PlainRgb(startColor);
    const quint32 e = PlainRgb(endColor);
    painter.save();
    for (int i = 0; i < n; ++i) {
        // Pen width 0 is Qt's cosmetic pen, one device pixel wide whatever the painter's scale.
        painter.setPen(QPen(QColor(Channel(Red(s), Red(e), i, n), Channel(Green(s), Green(e), i, n),
                                   Channel(Blue(s), Blue(e), i, n)),
                            0));
        if (horizontal)
            painter.drawLine(rect.left() + i, rect.top(), rect.left() + i, rect.bottom());
        else
            painter.drawLine(rect.left(), rect.top() + i, rect.right(), rect.top() + i);
    }
    painter.restore();
}

void GradientRect(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor, quint32 penColor,
                  quint32 brushColor, int penWidth, Qt::BrushStyle brushStyle, bool horizontal)
{
    Gradient(painter, rect, startColor, endColor, horizontal);
    // A solid brush would hide the gradient just painted; this return skips the border as well.
    if (brushStyle == Qt::SolidPattern || rect.isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(ColorValueToQColor(penColor), penWidth));
    painter.setBrush(brushStyle == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(ColorValueToQColor(brushColor), brushStyle));
    // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and height,
    // so the size is cut by one to keep the border inside rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

QColor ColorValueToQColor(quint32 color)
{
    if ((color & 0xFF000000u) == 0)
        return QColor(Red(color), Green(color), Blue(color));
    const quint32 tag = color & 0xFF000000u;
    // Just the two system colour tags go on to the palette. A default colour such as 0x1FFFFFFF
    // has the tag 0x1F000000 and comes out transparent.
    if (tag != 0xFF000000u && tag != 0x80000000u)
        return QColor(Qt::transparent);
    return ToQColor(qint32(color)); // a system colour: the palette's entry
}

quint32 QColorToColorValue(const QColor &color) { return quint32(FromQColor(color)); }

int StdColorIndex(quint32 color)
{
    // Compares the raw value, so a system colour value matches no row and gives -1.
    for (int i = 0; i < 23; ++i)
        if (KStdColors[i][0] == color)
            return i;
    return -1;
}

quint32 MonochromeColor(quint32 color)
{
    const int index = StdColorIndex(color);
    return index >= 0 ? KStdColors[index][1] : GreyOfColor(color);
}

// The factor pulls the lightness toward white: f + (1 - f) * l / 255, scaled back to 255. With
// factor 100, black becomes 100, a lightness of 128 becomes about 178, and white stays 255.
quint32 GreyOfColor(quint32 color)
{
    const quint32 rgb = PlainRgb(color);
    const double l = 0.30 * Red(rgb) + 0.59 * Green(rgb) + 0.11 * Blue(rgb);
    double grey = l;
    if (GreyLighteningFactor != 0) {
        const double f = GreyLighteningFactor / 255.0;
        grey = 255 * (f + (1 - f) * l / 255);
    }
    // Rounds to the nearest whole number and clamps, so Rgb receives a valid channel.
    const int g = qBound(0, int(std::nearbyint(grey)), 255);
    return Rgb(g, g, g);
}

quint32 BlackOrWhite(quint32 color) { return color == 0xFFFFFF ? 0xFFFFFF : 0x000000; }

quint32 CombineColors(quint32 screen, quint32 pen, int mode)
{
    // An unknown mode hands back the screen value untouched, even a system colour that is not
    // resolved to RGB.
    if (mode < 0 || mode > 15)
        return screen;
    // Works on one channel at a time. The complements are taken as 255 - x, so each result stays
    // within 0 to 255 and Rgb can pack it. In mode 14, screen 0xF0 and pen 0xFF give 0x0F.
    auto combine = [mode](int s, int p) -> int {
        const int ns = 255 - s;
        const int np = 255 - p;
        switch (mode) {
        case 0: return 0;
        case 1: return 255;
        case 2: return s;
        case 3: return ns;
        case 4: return p;
        case 5: return np;
        case 6: return p | ns;
        case 7: return p & ns;
        case 8: return s | np;
        case 9: return s & np;
        case 10: return s | p;
        case 11: return 255 - (s | p);
        case 12: return s & p;
        case 13: return 255 - (s & p);
        case 14: return s ^ p;
        default: return 255 - (s ^ p);
        }
    };
    const quint32 s = PlainRgb(screen);
    const quint32 p = PlainRgb(pen);
    return Rgb(combine(Red(s), Red(p)), combine(Green(s), Green(p)), combine(Blue(s), Blue(p)));
}

void FillGradientHorizontal(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor)
{
    Gradient(painter, rect, startColor, endColor, true);
}

void FillGradientVertical(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor)
{
    Gradient(painter, rect, startColor, endColor, false);
}

void FillGradientRectHorizontal(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor,
                                quint32 penColor, quint32 brushColor, int penWidth, Qt::BrushStyle brushStyle)
{
    GradientRect(painter, rect, startColor, endColor, penColor, brushColor, penWidth, brushStyle, true);
}

void FillGradientRectVertical(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor,
                              quint32 penColor, quint32 brushColor, int penWidth, Qt::BrushStyle brushStyle)
{
    GradientRect(painter, rect, startColor, endColor, penColor, brushColor, penWidth, brushStyle, false);
}

// ------------------------------------------------------------------------------------------- glyphs

namespace {

// Needs an image with at least one row and column; the callers here rule out null images before
// reaching it.
QRgb TransparentColorOf(const QImage &image) { return image.pixel(0, image.height() - 1); }

// The glyph with its transparent colour made transparent, or its shape in one colour.
QImage Masked(const QImage &glyph, const QColor *shapeColor)
{
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    // The key is compared without its alpha byte, so pixels of that colour are cleared wherever
    // they lie in the glyph, not just around its edge.
    const QRgb key = TransparentColorOf(glyph) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
            else if (shapeColor)
                line[x] = shapeColor->rgba();
        }
    }
    return out;
}

// White goes first and grey over it, so white remains visible just along the lower right edges of
// the shape. Reversing the two calls would cover the grey.
void DrawEmbossed(QPainter &painter, const QPoint &at, const QImage &glyph)
{
    const QColor white(Qt::white);
    const QColor grey(128, 128, 128);
    painter.drawImage(at + QPoint(1, 1), Masked(glyph, &white));
    painter.drawImage(at, Masked(glyph, &grey));
}

} // namespace

void DrawGlyphDisabled(QPainter &painter, const QRect &rect, const QImage &glyph)
{
    painter.fillRect(rect, QGuiApplication::palette().color(QPalette::Button));
    // A null glyph still leaves rect filled with the button colour.
    if (!glyph.isNull())
        DrawEmbossed(painter, rect.topLeft(), glyph);
}

void DrawGlyphStrip(QPainter &painter, const QRect &rect, const QImage &strip, bool enabled)
{
    if (strip.isNull())
        return;
    // A 32 x 16 strip gives 2 glyphs of 16 pixels; a 50 x 16 strip gives round(3.125) = 3 glyphs
    // of round(16.67) = 17 pixels.
    const int count = qMax(1, int(std::nearbyint(double(strip.width()) / strip.height())));
    const int width = int(std::nearbyint(double(strip.width()) / count));
    // The strip is not scaled, so one taller than rect begins above its top.
    const QPoint at(rect.left(), rect.top() + (rect.height() - strip.height()) / 2);
    if (!enabled && count == 1) {
        DrawEmbossed(painter, at, strip);
        return;
    }
    const int index = enabled ? 0 : 1;
    // Masked sees the cut-out glyph, so the transparent colour comes from that glyph's own
    // bottom-left pixel, not the strip's.
    const QImage glyph = strip.copy(index * width, 0, width, strip.height());
    painter.drawImage(at, Masked(glyph, nullptr));
}

namespace {

// The bitmap and the key that tells which source it holds; PrepareShared sets both together so
// they stay in step.
struct TSharedGlyph {
    QImage Bitmap;
    quint64 Key = 0;
};

TSharedGlyph &SharedGlyph()
{
    static TSharedGlyph glyph;
    return glyph;
}

constexpr QRgb KFuchsia = 0xFFFF00FF;

// Index 2 at address 0x1000 gives 2 * 0xFFFFFFFF + 0x1000 = 0x200000FFE. Index 0 gives the bare
// address, which is how ActionBitmap keys an action.
quint64 KeyOf(const void *source, qint64 index)
{
    if (index < 0)
        return 0;
    return quint64(index) * 0xFFFFFFFFull + quint64(quintptr(source));
}

// The shared bitmap at the size, filled with fuchsia.
QImage &PrepareShared(const QSize &size, quint64 key)
{
    TSharedGlyph &shared = SharedGlyph();
    // Memory is reallocated when the size changes; otherwise the fill below wipes the previous
    // glyph. A QImage copy a caller has kept retains its own pixels, since Qt detaches shared data
    // before writing.
    if (shared.Bitmap.size() != size)
        shared.Bitmap = QImage(size, QImage::Format_RGB32);
    shared.Bitmap.fill(KFuchsia);
    shared.Key = key;
    return shared.Bitmap;
}

// The glyph with every pixel but the transparent colour turned into the average of its channels.
QImage Greyed(const QImage &glyph)
{
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    // Pixels of the transparent colour are skipped below so that Masked can still recognise them
    // afterwards.
    const QRgb key = TransparentColorOf(glyph) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key)
                continue;
            // A plain average, unlike the weighted sum in GreyOfColor: pure green becomes 85 here,
            // but 150 there with no lightening.
            const int g = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out;
}

// Pixel glyphs keep their pixels (and their transparent colour) when scaled.
QImage ScaledGlyph(const QImage &glyph, const QSize &size)
{
    // An empty target size returns the glyph unscaled instead of a null image.
    if (glyph.size() == size || size.isEmpty())
        return glyph;
    // The fast transformation picks existing pixels and does not blend them. Smooth scaling would
    // mix the transparent colour into the edges, and Masked would leave a coloured fringe.
    return glyph.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

quint64 MakeGlyphKey(const TImageList *imageList, int index) { return KeyOf(imageList, index); }

// The cast turns -1 into 65535, so a negative index does not give the 0 that MakeGlyphKey returns
// for one.
quint64 MakeLookUpGlyphKey(const void *lookUp, int index) { return KeyOf(lookUp, quint16(index)); }

quint64 SharedGlyphKey() { return SharedGlyph().Key; }

const QImage *ImageListBitmap(const TImageList *imageList, int index)
{
    // Checked before PrepareShared, so a refused call leaves the shared bitmap and its key as they
    // were.
    if (!imageList || index < 0 || index >= imageList->Count())
        return nullptr;
    QImage &bitmap = PrepareShared(QSize(imageList->Width(), imageList->Height()), MakeGlyphKey(imageList, index));
    QPainter painter(&bitmap);
    imageList->Draw(painter, 0, 0, index);
    return &bitmap;
}

const QImage *ActionBitmap(const QAction *action)
{
    if (!action || action->icon().isNull())
        return nullptr;
    const QList<QSize> sizes = action->icon().availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    // The returned pointer refers to the same bitmap ImageListBitmap uses, so a caller needing
    // both results must copy the first.
    QImage &bitmap = PrepareShared(size, KeyOf(action, 0));
    QPainter painter(&bitmap);
    action->icon().paint(&painter, QRect(QPoint(0, 0), size));
    return &bitmap;
}

void DrawGlyphEx(QPainter &painter, const QBrush &brush, const QRect &rect, quint32 backColor, quint32 look,
                 const TImageList *imageList, int index, const QImage &bitmap)
{
    if (rect.isEmpty())
        return;
    QImage source;
    // A given bitmap wins over the image list, and backColor is then not used.
    if (!bitmap.isNull()) {
        source = bitmap;
    } else if (imageList && index >= 0 && index < imageList->Count()) {
        source = QImage(imageList->Width(), imageList->Height(), QImage::Format_RGB32);
        // Parts the list image leaves unpainted take backColor. Masked later removes them when the
        // bottom-left pixel is among them.
        source.fill(ColorValueToQColor(backColor));
        QPainter onBack(&source);
        imageList->Draw(onBack, 0, 0, index);
    } else {
        return;
    }

    QImage offscreen(rect.size(), QImage::Format_ARGB32_Premultiplied);
    offscreen.fill(Qt::transparent);
    {
        // The inner block ends this painter before the finished image is drawn to the target.
        QPainter off(&offscreen);
        // Shifts the brush origin so that a pattern lines up as if painted straight at rect. For a
        // rect at (10, 4) the origin becomes (-10, -4).
        off.setBrushOrigin(-rect.topLeft());
        off.fillRect(offscreen.rect(), brush);
        const QPalette palette = QGuiApplication::palette();
        // The disabled look takes precedence: glGrey and glShadow have no effect with it.
        if (look & glDisabled) {
            const QImage glyph = ScaledGlyph(source, rect.size());
            if (!(look & glNoHighlight)) {
                const QColor light = palette.color(QPalette::Light);
                // The offscreen image is exactly as large as rect, so the last row and column of
                // the shifted shape are cut off.
                off.drawImage(1, 1, Masked(glyph, &light));
            }
            const QColor dark = palette.color(QPalette::Dark);
            off.drawImage(0, 0, Masked(glyph, &dark));
        } else {
            const QImage glyph = ScaledGlyph((look & glGrey) ? Greyed(source) : source, rect.size());
            if (look & glShadow) {
                const QColor dark = palette.color(QPalette::Dark);
                off.drawImage(1, 1, Masked(glyph, &dark));
            }
            off.drawImage(0, 0, Masked(glyph, nullptr));
        }
    }
    painter.drawImage(rect.topLeft(), offscreen);
}

void DrawTextWithGlyph(QPainter &painter, int gap, const QRect &rect, quint32 textFlags, int glyphWidth,
                       quint32 state, int alignment, const QString &text, const QImage &glyph)
{
    const int rowHeight = rect.height();
    const bool greyed = (state & (idsGrayed | idsDisabled)) != 0;

    // The glyph's box and its drawn size, fitted into the box with its proportions.
    QSize box(0, 0);
    QSize drawn(0, 0);
    // In a row 24 high the square box is int(16.8) = 16 pixels wide and high, and a 32 x 16 glyph
    // is drawn in it at 16 x 8. A positive glyphWidth replaces the box width in either case, so a
    // 16 x 16 glyph with width 10 shrinks to 10 x 10.
    if (!glyph.isNull()) {
        if (state & idsSquareGlyph) {
            const int side = int(0.7 * rowHeight);
            box = QSize(side, side);
        } else {
            box = glyph.size();
        }
        if (glyphWidth > 0)
            box.setWidth(glyphWidth);
        drawn = glyph.size().scaled(box, Qt::KeepAspectRatio);
        // If nothing of the glyph remains, the box is cleared too, so no width is reserved for it.
        if (drawn.isEmpty())
            box = drawn = QSize(0, 0);
    }
    const bool hasGlyph = !drawn.isEmpty();

    painter.save();
    // Set after save(), so the closing restore() gives the caller's pen back.
    if (greyed)
        painter.setPen(ColorValueToQColor(0x80000011));
    const bool wrap = (textFlags & dtWordBreak) != 0;
    // Outer spaces would count in the measured width and push centred text off the middle.
    const QString shown = alignment == iaCenter ? text.trimmed() : text;

    // Horizontal places of the glyph box and of the text area.
    int boxLeft = rect.left();
    int textLeft = rect.left();
    int textRight = rect.left() + rect.width();
    quint32 textAlign = maLeft;
    const int textWidth = shown.isEmpty() ? 0 : MarkupTextWidth(painter, shown);
    if (alignment == iaRight) {
        boxLeft = rect.left() + rect.width() - box.width();
        textRight = hasGlyph ? boxLeft - gap : rect.left() + rect.width();
        textAlign = maRight;
    } else if (alignment == iaCenter) {
        // In a rect 100 wide with a box of 16, a gap of 4 and text of 40, total is 60, so the box
        // starts at 20 and the text runs from 40 to 80. textAlign stays maLeft, because the block
        // itself is already placed.
        const int total = box.width() + (hasGlyph && textWidth > 0 ? gap : 0) + textWidth;
        boxLeft = rect.left() + (rect.width() - total) / 2;
        textLeft = boxLeft + box.width() + (hasGlyph ? gap : 0);
        textRight = wrap ? rect.left() + rect.width() : textLeft + textWidth;
    } else {
        // The gap and 2 more pixels are added even without a glyph, so text starts slightly inside
        // the left edge.
        textLeft = rect.left() + box.width() + gap + 2;
    }

    if (!shown.isEmpty()) {
        // qMax keeps the area from getting a negative width when glyph and gap use up the row.
        TTextRect area{textLeft, rect.top(), qMax(textLeft, textRight), rect.top() + rowHeight};
        if (wrap) {
            // Two passes: the first only measures, on a copy so that area keeps its sides, and the
            // second draws at the height found, centred in the row. Text taller than the row
            // starts above it.
            TTextRect measured = area;
            DrawMarkupText(painter, shown, measured, 1.0, dtWordBreak | dtCalcRect, int(textAlign));
            const int height = measured.Bottom - measured.Top;
            area.Top = rect.top() + (rowHeight - height) / 2;
            area.Bottom = area.Top + height;
            DrawMarkupText(painter, shown, area, 1.0, dtWordBreak, int(textAlign));
        } else {
            // Measures a fixed sample instead of the text, so the vertical position does not
            // depend on which letters an item contains.
            const int lineHeight = MarkupTextHeight(painter, QStringLiteral("Wy"));
            const int y = rect.top() + (rowHeight - lineHeight) / 2;
            const int x = textAlign == maRight ? area.Right - textWidth : area.Left;
            MarkupTextOut(painter, x, y, shown);
        }
    }

    if (hasGlyph) {
        // Centres the drawn glyph in its box: one 16 wide in a box of 40 is moved 12 pixels right.
        const QRect target(QPoint(boxLeft + (box.width() - drawn.width()) / 2, rect.top() + (rowHeight - drawn.height()) / 2),
                           drawn);
        // Greyed is tested first, so an item both disabled and selected gets the embossed glyph
        // and no shadow.
        if (greyed) {
            DrawEmbossed(painter, target.topLeft(), ScaledGlyph(glyph, drawn));
        } else if (state & idsSelected) {
            // The glyph is passed as the bitmap, so the null list, the index -1 and the back
            // colour are not used. The empty brush leaves the row's background visible.
            DrawGlyphEx(painter, QBrush(Qt::NoBrush), target, 0xFFFFFF, glShadow, nullptr, -1, glyph);
        } else {
            painter.drawImage(target.topLeft(), Masked(ScaledGlyph(glyph, drawn), nullptr));
        }
    }
    painter.restore();
}

// ------------------------------------------------------------------------------ cursors and icons

std::optional<QCursor> CreateCursorFromBitmap(const QImage &bitmap, quint32 colorIndexes, int hotX, int hotY,
                                              bool cross)
{
    if (bitmap.isNull() || hotX < 0 || hotY < 0 || hotX >= KCursorSize || hotY >= KCursorSize)
        return std::nullopt;
    QImage shape(KCursorSize, KCursorSize, QImage::Format_Mono);   // 1 = black
    QImage mask(KCursorSize, KCursorSize, QImage::Format_Mono);    // 1 = drawn
    // A set bit is shown as black, matching QBitmap, where black stands for a set bit. In QCursor,
    // shape 1 with mask 1 is black, shape 0 with mask 1 is white, and both 0 is transparent.
    shape.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    shape.fill(0);
    mask.fill(0);
    // A bitmap 24 wide gives dx = 8, so its column 0 lands at 8. One 40 wide gives -8, and the
    // loop then starts at column 8, cutting off the left side instead of writing outside the
    // cursor.
    const int dx = KCursorSize - bitmap.width();
    const int dy = KCursorSize - bitmap.height();
    for (int y = qMax(0, -dy); y < bitmap.height(); ++y) {
        for (int x = qMax(0, -dx); x < bitmap.width(); ++x) {
            const int index = StdColorIndex(QColorToColorValue(QColor(bitmap.pixel(x, y))));
            // The index is tested for -1 before the shift; the highest index, 22, fits the 32-bit
            // mask.
            if (index < 0 || !(colorIndexes & (1u << index)))
                continue;
            const int cx = x + dx, cy = y + dy;
            // The checkerboard follows cursor coordinates, so it stays continuous across
            // neighbouring areas whatever the bitmap's offset.
            if (index >= 16 && (cx + cy) % 2 != 0)
                continue;
            shape.setPixel(cx, cy, 1);
            mask.setPixel(cx, cy, 1);
        }
    }
    if (cross) {
        // A plus of 7 by 7 pixels at (1, 1), outlined in white.
        auto paint = [&](int x, int y, bool black) {
            if (x < 0 || y < 0 || x >= KCursorSize || y >= KCursorSize)
                return;
            mask.setPixel(x, y, 1);
            shape.setPixel(x, y, black ? 1 : 0);
        };
        // The white arms, 3 pixels thick and 9 long, go down before the black lines, 1 thick and 7
        // long. In the other order the outline would erase the plus. Both overwrite any bitmap
        // pixels in that corner.
        for (int i = 0; i <= 8; ++i)
            for (int j = 3; j <= 5; ++j) {
                paint(i, j, false);
                paint(j, i, false);
            }
        for (int i = 1; i <= 7; ++i) {
            paint(i, 4, true);
            paint(4, i, true);
        }
    }
    return QCursor(QBitmap::fromImage(shape), QBitmap::fromImage(mask), hotX, hotY);
}

QIcon CreateIconFromBitmap(const QImage &bitmap)
{
    if (bitmap.isNull())
        return QIcon();
    // Stretched without keeping proportions, and before masking, so the mask is made from the
    // final pixels.
    const QImage stretched = ScaledGlyph(bitmap, QSize(KIconSize, KIconSize));
    return QIcon(QPixmap::fromImage(Masked(stretched, nullptr)));
}

double DeviceScaleX(const QPainter &painter)
{
    const int viewport = painter.viewport().width();
    const int window = painter.window().width();
    // A window 2000 wide on a viewport of 500 gives 4 logical units per device unit; a zero
    // viewport width would otherwise divide by zero.
    return viewport == 0 ? 1.0 : double(window) / viewport;
}

// ----------------------------------------------------------------------------------------- geometry

bool PointInRect(int x, int y, const QRect &rect)
{
    // QRect::right() is left + width - 1, so this reaches one unit further than QRect::contains:
    // with left 0 and width 10, x = 10 is inside.
    return rect.left() <= x && x <= rect.left() + rect.width() && rect.top() <= y && y <= rect.top() + rect.height();
}

bool RectsOverlap(const QRect &a, const QRect &b)
{
    return a.left() <= b.left() + b.width() && b.left() <= a.left() + a.width() && a.top() <= b.top() + b.height()
           && b.top() <= a.top() + a.height();
}

bool IsPointNearSegment(const QPointF &point, const QPointF &end1, const QPointF &end2, double tolerance)
{
    auto distance = [](const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    // The accepted points form an ellipse with the ends as foci, so tolerance is not the distance
    // from the line. For a segment from (0, 0) to (10, 0), the point (5, 3) gives about 11.66 - 10
    // = 1.66.
    return distance(point, end1) + distance(point, end2) - distance(end1, end2) < tolerance;
}

double PolygonArea(const QList<QPoint> &points)
{
    const qsizetype n = points.size();
    if (n < 3)
        return 0;
    // The 64-bit sum keeps products of large coordinates from overflowing int. For the corners (0,
    // 0), (10, 0), (10, 10), (0, 10) it is 200, so the area is 100; the reverse order gives -100.
    qint64 sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPoint &a = points[i];
        // The modulo joins the last point back to the first.
        const QPoint &b = points[(i + 1) % n];
        sum += qint64(a.x()) * b.y() - qint64(b.x()) * a.y();
    }
    return sum / 2.0;
}

int IndexInOrder8(int code)
{
    // Codes 1 and 2 change places, as do 5 and 6, so code 5 gives 6. An unknown code shares the
    // result 0 with code 0.
    static const int order[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    for (int i = 0; i < 8; ++i)
        if (order[i] == code)
            return i;
    return 0;
}

int IndexAmongPositive(int index, const TIntVector &vector)
{
    if (index < 0 || index >= vector.Count())
        return -1;
    // For the entries 3, 0, 5, -1, 2 and index 4, two earlier entries are not positive, so the
    // result is 2. The entry at index itself is not tested.
    int notPositive = 0;
    for (int i = 0; i < index; ++i)
        if (vector.GetItem(i) <= 0)
            ++notPositive;
    return index - notPositive;
}

// --------------------------------------------------------------------------------------- controls

int MinMonitorWidth()
{
    // Zero means no screen has been seen yet, and is also the result when there are none.
    int width = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        if (width == 0 || screen->geometry().width() < width)
            width = screen->geometry().width();
    return width;
}

QString UniqueComponentName(const QObject *owner, const QString &prefix)
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        // Only direct children are searched, ignoring case. With Label1 and label3 present, the
        // prefix Label gives Label2; without an owner the first candidate is returned.
        if (owner)
            for (const QObject *child : owner->children())
                if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                    taken = true;
                    break;
                }
        if (!taken)
            return name;
    }
}

