/*
 * Helpers for painting, colours, simple geometry and widget placement. Colours travel as 32-bit
 * values with red in the lowest byte; a zero top byte marks a plain colour and 0x80 an index
 * looked up in the application palette. PlainRgb resolves both kinds before any arithmetic on
 * channels. The glyph functions share Masked, which treats the colour of an image's bottom left
 * pixel as transparent. Apart from the grey lightening factor, the helpers keep no state between
 * calls.
 */
#include "lib/DrawingHelpers.h"

#include "lib/IntSets.h"
#include "lib/UndefinedValues.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// The first value of a row is the colour looked up, the second its replacement in monochrome
// output. StdColorIndex loops to 23 and returns row numbers, so adding or reordering rows affects
// it and its callers.
constexpr quint32 KStdColors[23][2] = {
    {0x000000, 0x000000}, {0xFF0000, 0x000000}, {0xFFFF00, 0xC0C0C0}, {0x00FF00, 0xC0C0C0}, {0xFF00FF, 0x808080},
    {0x0000FF, 0x000000}, {0x00FFFF, 0xC0C0C0}, {0xFFFFFF, 0xFFFFFF}, {0x800000, 0x000000}, {0x808000, 0x808080},
    {0x008000, 0x808080}, {0x800080, 0x000000}, {0x000080, 0x000000}, {0x008080, 0x808080}, {0x808080, 0x808080},
    {0xC0C0C0, 0xC0C0C0}, {0xA4A0A0, 0xC0C0C0}, {0xC0DCC0, 0xC0C0C0}, {0xA87B44, 0x808080}, {0xF0CAA6, 0xC0C0C0},
    {0xF7E1CE, 0xC0C0C0}, {0xFFD5FF, 0xC0C0C0}, {0xD5FFFF, 0xFFFFFF},
};

// Shared by all later grey conversions: 0 leaves greys as they are, 255 turns every colour white.
quint8 GLightening = 0;

int Red(quint32 c) { return int(c & 0xFF); }
int Green(quint32 c) { return int((c >> 8) & 0xFF); }
int Blue(quint32 c) { return int((c >> 16) & 0xFF); }
// The channels are not masked, so a value outside 0 .. 255 would spill into its neighbours.
quint32 Rgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// An RGB value of a colour value; system colours are looked up.
quint32 PlainRgb(quint32 color)
{
    if ((color & 0xFF000000u) == 0)
        return color;
    // A top byte other than 0 and 0x80 becomes a transparent QColor, whose channels are 0, so it
    // ends up black here.
    return QColorToColorValue(ColorValueToQColor(color));
}

// Linear step i of n in whole numbers. As i stays below n, the end value itself is not reached:
// from 0 to 255 in 5 steps gives 0, 51, 102, 153 and 204.
int Channel(int start, int end, qint64 i, qint64 n) { return start + int(i * (end - start) / n); }

void Gradient(QPainter &painter, const QRect &rect, quint32 startColor, quint32 endColor, bool horizontal)
{
    const int n = horizontal ? rect.width() : rect.height();
    // Also keeps Channel from dividing by zero.
    if (n <= 0 || rect.isEmpty())
        return;
    const quint32 s = PlainRgb(startColor);
    const quint32 e = PlainRgb(endColor);
    painter.save();
    for (int i = 0; i < n; ++i) {
        // Width 0 is a cosmetic pen, one pixel wide under whatever transformation the painter has.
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
    // A solid brush would hide the gradient completely, so that style means the gradient alone,
    // without even the outline. Other styles draw the outline and lay their pattern over the
    // gradient; NoBrush gives just the outline.
    if (brushStyle == Qt::SolidPattern || rect.isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(ColorValueToQColor(penColor), penWidth));
    painter.setBrush(brushStyle == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(ColorValueToQColor(brushColor), brushStyle));
    // drawRect extends one pixel beyond its size, so the rectangle is reduced to keep a one-pixel
    // outline inside the gradient.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

QColor ColorValueToQColor(quint32 color)
{
    if ((color & 0xFF000000u) == 0)
        return QColor(Red(color), Green(color), Blue(color));
    if ((color & 0xFF000000u) != 0x80000000u)
        return QColor(Qt::transparent);
    const QPalette palette = QGuiApplication::palette();
    // Only the low byte selects the colour; the two middle bytes are ignored, and indexes not
    // listed get the window colour. The palette is read on every call, so a theme change takes
    // effect at the next painting.
    switch (color & 0xFF) {
    case 5: return palette.color(QPalette::Base);             // window background
    case 8: return palette.color(QPalette::Text);             // window text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);          // button face
    case 16: return palette.color(QPalette::Dark);            // button shadow
    case 17: return palette.color(QPalette::PlaceholderText); // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

// Alpha is dropped: a transparent colour comes back as 0, the same value as black.
quint32 QColorToColorValue(const QColor &color) { return Rgb(color.red(), color.green(), color.blue()); }

// Compares the raw value, so a system colour is not found even if the palette resolves it to a
// listed colour.
int StdColorIndex(quint32 color)
{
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

quint8 GreyLightening() { return GLightening; }
void SetGreyLightening(quint8 factor) { GLightening = factor; }

quint32 GreyOfColor(quint32 color)
{
    const quint32 rgb = PlainRgb(color);
    // The weights add up to 1, so white stays 255. Pure green, 0x00FF00, gives 150.45 and hence
    // 150.
    const double l = 0.30 * Red(rgb) + 0.59 * Green(rgb) + 0.11 * Blue(rgb);
    double grey = l;
    if (GLightening != 0) {
        const double f = GLightening / 255.0;
        // Moves the grey towards white by the share f. With a factor of 128, black becomes 128 and
        // a grey of 100 becomes about 178.
        grey = 255 * (f + (1 - f) * l / 255);
    }
    const int g = qBound(0, int(std::nearbyint(grey)), 255);
    return Rgb(g, g, g);
}

// Tests the raw value only: a system colour gives black even where the palette shows white.
quint32 BlackOrWhite(quint32 color) { return color == 0xFFFFFF ? 0xFFFFFF : 0x000000; }

quint32 CombineColors(quint32 screen, quint32 pen, int mode)
{
    // An unknown mode leaves the screen colour as it was passed, without resolving a system
    // colour.
    if (mode < 0 || mode > 15)
        return screen;
    // Works bit by bit on one channel; 255 - x inverts its 8 bits and keeps the result within the
    // channel. With s = 0xF0 and p = 0x3C, mode 12 gives 0x30 and mode 14 gives 0xCC.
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

// Needs an image that is not null, since there is no pixel to read otherwise; the public functions
// check this first.
QRgb TransparentColorOf(const QImage &image) { return image.pixel(0, image.height() - 1); }

// The glyph with its transparent colour made transparent, or its shape in one colour.
QImage Masked(const QImage &glyph, const QColor *shapeColor)
{
    // This format stores one QRgb per pixel, which the cast of the scan line below relies on.
    // Writing goes to a separate copy, so the caller's glyph is unchanged.
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off here and in the comparison, so only the colour counts. Pixels of that
    // colour inside the shape become transparent as well.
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

void DrawEmbossed(QPainter &painter, const QPoint &at, const QImage &glyph)
{
    const QColor white(Qt::white);
    const QColor grey(128, 128, 128);
    // The white copy, shifted one pixel right and down, must come first; the grey one then covers
    // it except for a light edge at the lower right.
    painter.drawImage(at + QPoint(1, 1), Masked(glyph, &white));
    painter.drawImage(at, Masked(glyph, &grey));
}

} // namespace

void DrawGlyphDisabled(QPainter &painter, const QRect &rect, const QImage &glyph)
{
    painter.fillRect(rect, QGuiApplication::palette().color(QPalette::Button));
    if (!glyph.isNull())
        DrawEmbossed(painter, rect.topLeft(), glyph);
}

void DrawGlyphStrip(QPainter &painter, const QRect &rect, const QImage &strip, bool enabled)
{
    if (strip.isNull())
        return;
    // The number of square images side by side follows from the proportions: 32 x 16 gives 2
    // images of width 16. The lower bound of 1 covers strips much taller than wide, where rounding
    // gives 0.
    const int count = qMax(1, int(std::nearbyint(double(strip.width()) / strip.height())));
    const int width = int(std::nearbyint(double(strip.width()) / count));
    const QPoint at(rect.left(), rect.top() + (rect.height() - strip.height()) / 2);
    // Without a second image for the disabled state, the embossed look is derived from the only
    // one.
    if (!enabled && count == 1) {
        DrawEmbossed(painter, at, strip);
        return;
    }
    const int index = enabled ? 0 : 1;
    // Cut out before masking, so the transparent colour comes from this image's own bottom left
    // corner, not from the first one in the strip.
    const QImage glyph = strip.copy(index * width, 0, width, strip.height());
    painter.drawImage(at, Masked(glyph, nullptr));
}

// ----------------------------------------------------------------------------------------- geometry

bool PointInRect(int x, int y, const QRect &rect)
{
    // Both edges count: a rectangle at 0 with width 10 includes x = 10, whereas QRect::right()
    // would be 9.
    return rect.left() <= x && x <= rect.left() + rect.width() && rect.top() <= y && y <= rect.top() + rect.height();
}

bool RectsOverlap(const QRect &a, const QRect &b)
{
    // Uses the same inclusive edges, so rectangles that merely touch overlap: 0 to 10 and one
    // starting at 10.
    return a.left() <= b.left() + b.width() && b.left() <= a.left() + a.width() && a.top() <= b.top() + b.height()
           && b.top() <= a.top() + a.height();
}

bool IsPointNearSegment(const QPointF &point, const QPointF &end1, const QPointF &end2, double tolerance)
{
    auto distance = [](const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    // Measures the detour through the point, not its distance from the line, so the accepted area
    // is an ellipse around the ends. For a segment of length 10, a point 1 beside its middle gives
    // 10.198 - 10, about 0.2.
    return distance(point, end1) + distance(point, end2) - distance(end1, end2) < tolerance;
}

double PolygonArea(const QList<QPoint> &points)
{
    const qsizetype n = points.size();
    if (n < 3)
        return 0;
    qint64 sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPoint &a = points[i];
        const QPoint &b = points[(i + 1) % n];
        // Each edge, including the closing one, adds a cross product in 64 bits to avoid overflow.
        // The sign shows the direction: with y pointing down, (0,0), (10,0), (10,10), (0,10) runs
        // clockwise and gives +100. Callers wanting a plain size must take the absolute value.
        sum += qint64(a.x()) * b.y() - qint64(b.x()) * a.y();
    }
    return sum / 2.0;
}

int IndexInOrder8(int code)
{
    static const int order[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    for (int i = 0; i < 8; ++i)
        if (order[i] == code)
            return i;
    // An unknown code gets the same answer as code 0, so callers cannot tell them apart.
    return 0;
}

int IndexAmongPositive(int index, const TIntVector &vector)
{
    if (index < 0 || index >= vector.Count())
        return -1;
    int notPositive = 0;
    for (int i = 0; i < index; ++i)
        if (vector.GetItem(i) <= 0)
            ++notPositive;
    // This is the number of positive items before the index: for 3, 0, 5 and index 2 it is 1. The
    // item at the index is not tested itself.
    return index - notPositive;
}

// --------------------------------------------------------------------------------------- controls

void SetControlBounds(QWidget *control, int left, int top, int width, int height)
{
    if (control)
        control->setGeometry(left, top, width, height);
}

void SetControlBoundsKeepHeight(QWidget *control, int left, int top, int width)
{
    if (control)
        control->setGeometry(left, top, width, control->height());
}

void SetControlPos(QWidget *control, int left, int top)
{
    if (control)
        control->move(left, top);
}

// A missing or hidden control gives 0, not start, so layout code can take the maximum over several
// controls. UndefInt selects the control's own width: start 10 and width 80 give 90. isHidden is
// used because isVisible would also be false while the parent window is not yet shown.
int RightOfControl(const QWidget *control, int start, qint32 extent)
{
    if (!control || control->isHidden())
        return 0;
    return start + (extent == UndefInt ? control->width() : extent);
}

int BottomOfControl(const QWidget *control, int start, qint32 extent)
{
    if (!control || control->isHidden())
        return 0;
    return start + (extent == UndefInt ? control->height() : extent);
}

// The search begins at the parent, so a component that is a window itself gets the window above
// it, or null.
QWidget *OwnerFormOf(const QObject *component)
{
    for (QObject *owner = component ? component->parent() : nullptr; owner; owner = owner->parent())
        if (auto *widget = qobject_cast<QWidget *>(owner); widget && widget->isWindow())
            return widget;
    return nullptr;
}

int MinMonitorWidth()
{
    int width = 0;
    // Zero marks that no screen has been taken yet, and is also the result when there are none.
    for (const QScreen *screen : QGuiApplication::screens())
        if (width == 0 || screen->geometry().width() < width)
            width = screen->geometry().width();
    return width;
}

// Tries 1, 2, 3 and so on until no direct child has the name, ignoring case; deeper descendants
// are not searched. The name is not reserved: until a child carries it, another call returns the
// same one.
QString UniqueComponentName(const QObject *owner, const QString &prefix)
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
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
