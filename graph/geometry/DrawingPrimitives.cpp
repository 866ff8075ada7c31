/*
 * Draws lines, frames, markers and text on a QPainter wrapped in a TDrawDevice. The Select
 * functions come first: they turn a pen, brush or font record into its Qt object, with the colour
 * mapped by the current colour mode, and leave it set for the drawing calls that follow. Text
 * colour is held in the device, because QPainter draws text with its pen. The device puts the
 * painter's first pen, brush and font back when it is destroyed.
 */
#include "graph/geometry/DrawingPrimitives.h"

#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "lib/system/DrawingGlobals.h"
#include "lib/text/TextMarkup.h"

#include <QFontMetrics>
#include <cmath>

namespace {

// Numbers without a case of their own, 0 and 6 among them, draw solid.
Qt::PenStyle QtPenStyle(qint32 style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    case 7:
    case 8: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrushStyle(qint32 style)
{
    switch (style) {
    case 1: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;
    case 5: return Qt::BDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

QFont MakeFont(const TDrawFont &font, int quality)
{
    QFont f(font.Name);
    // The sign of Height is dropped, so -12 and 12 both give 12 pixels. Height 0 sets no size and
    // leaves QFont's default.
    if (font.Height != 0)
        f.setPixelSize(std::max(1, std::abs(font.Height)));
    f.setWeight((font.Style & fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    if (font.Pitch == 2)
        f.setFixedPitch(true);
    if (quality == 3)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

// The painter's state is captured here, so create the device before selecting anything. The
// painter must outlive it, as the destructor still uses it.
TDrawDevice::TDrawDevice(QPainter &painter, QPainter *measure)
    : FPainter(painter), FMeasure(measure), FInitialPen(painter.pen()), FInitialBrush(painter.brush()),
      FInitialFont(painter.font())
{
}

TDrawDevice::~TDrawDevice() { RestoreDrawObjects(); }

void TDrawDevice::RestoreDrawObjects()
{
    // A painter that has already ended accepts no settings, so there is nothing to restore.
    if (!FPainter.isActive())
        return;
    FPainter.setPen(FInitialPen);
    FPainter.setBrush(FInitialBrush);
    FPainter.setFont(FInitialFont);
}

QFont SelectDrawFont(TDrawDevice &device, const TDrawFont &font, int quality)
{
    const QFont f = MakeFont(font, quality);
    device.Painter().setFont(f);
    device.SetTextColor(MappedQColor(font.Color, false));
    // The measuring painter gets the same font, so that widths taken there match the text drawn.
    if (device.Measure() && device.Measure() != &device.Painter())
        device.Measure()->setFont(f);
    return f;
}

QPen SelectDrawPen(TDrawDevice &device, const TDrawPen &pen)
{
    QPen p(MappedQColor(pen.Color, false));
    p.setStyle(QtPenStyle(pen.Style));
    // Width 0 is Qt's cosmetic pen, one pixel at any scale. The root of the determinant below is
    // the mean scale: width 5 at scale 0.1 covers half a pixel and so becomes 0.
    qint32 width = DrawingContext().ZeroPenWidth ? 0 : std::max(0, pen.Width);
    // A pen narrower than one device pixel draws one full pixel (Qt would fade it instead).
    if (width > 0 && width * std::sqrt(std::abs(device.Painter().combinedTransform().determinant())) < 1)
        width = 0;
    p.setWidth(width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    device.Painter().setPen(p);
    return p;
}

QBrush SelectDrawBrush(TDrawDevice &device, const TDrawBrush &brush)
{
    const QBrush b(MappedQColor(brush.Color, true), QtBrushStyle(brush.Style));
    device.Painter().setBrush(b);
    return b;
}

// Takes the index of the last point, not the count: a triangle passes 2, and -1 draws nothing.
void DrawPolygon(TDrawDevice &device, const QPoint *points, int lastIndex)
{
    if (points && lastIndex >= 0)
        device.Painter().drawPolygon(points, lastIndex + 1);
}

void DrawPolyline(TDrawDevice &device, const QPoint *points, int lastIndex)
{
    if (points && lastIndex >= 0)
        device.Painter().drawPolyline(points, lastIndex + 1);
}

void DrawCircleMarker(TDrawDevice &device, int x, int y, int r)
{
    // The odd size keeps the marker centred: x = 10 and r = 3 span 7 to 13.
    device.Painter().drawEllipse(QRect(x - r, y - r, 2 * r + 1, 2 * r + 1));
}

// Note the argument order, with y2 before x2; FillFrame takes its corners the same way.
void DrawSegment(TDrawDevice &device, int x1, int y1, int y2, int x2)
{
    device.Painter().drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void DrawQuarteredLine(TDrawDevice &device, int x, int y, int dy, int dx)
{
    QPoint from(x, y);
    for (int k = 1; k <= 4; ++k) {
        // The last quarter ends exactly at the target and the others are rounded: dx = 10 gives
        // steps at 2, 5, 8 and 10. Each quarter is a polyline of its own, so a dash pattern starts
        // afresh in it.
        const QPoint to = k == 4 ? QPoint(x + dx, y + dy)
                                 : QPoint(x + RoundReal(dx / 4.0 * k), y + RoundReal(dy / 4.0 * k));
        const QPoint line[2] = {from, to};
        device.Painter().drawPolyline(line, 2);
        from = to;
    }
}

void DrawQuarteredFrame(TDrawDevice &device, int x, int y, int h, int w)
{
    // The sides run round the frame, each starting where the one before ended.
    DrawQuarteredLine(device, x, y, 0, w);
    DrawQuarteredLine(device, x + w, y, h, 0);
    DrawQuarteredLine(device, x + w, y + h, 0, -w);
    DrawQuarteredLine(device, x, y + h, -h, 0);
}

void DrawFrame(TDrawDevice &device, int x, int y, int h, int w)
{
    // The first corner is repeated because a polyline does not close itself. It is also not
    // filled, unlike the polygon in FillFrame.
    const QPoint points[5] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    device.Painter().drawPolyline(points, 5);
}

void FillFrame(TDrawDevice &device, int x1, int y1, int y2, int x2)
{
    const QPoint points[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    device.Painter().drawPolygon(points, 4);
}

int TextWidth(TDrawDevice &device, const QString &text)
{
    // Measures with the font now set on the painter, so call SelectDrawFont first.
    return QFontMetrics(device.Painter().font()).horizontalAdvance(text);
}

int TextHeight(TDrawDevice &device, const QString &text)
{
    return text.isEmpty() ? 0 : QFontMetrics(device.Painter().font()).height();
}

void MarkupTextOut(TDrawDevice &device, int x, int y, const QString &text)
{
    QPainter &painter = device.Painter();
    const QPen pen = painter.pen();
    // The text colour replaces the pen only for this call; the saved pen is put back for later
    // lines.
    painter.setPen(device.TextColor());
    ::MarkupTextOutDC(painter, x, y, text);
    painter.setPen(pen);
}

int MarkupTextWidth(TDrawDevice &device, const QString &text, QChar separator)
{
    return ::MarkupTextWidth(device.Painter(), text, separator);
}

void DrawRotatedText(TDrawDevice &device, const TDrawFont &font, int x, const QString &text, double angle, int y)
{
    QPainter &painter = device.Painter();
    const QFont before = painter.font();
    const QColor colour = device.TextColor();
    SelectDrawFont(device, font, 0);
    {
        // Converts radians to tenths of a degree, so pi/2 becomes 900. The inner block ends the
        // orientation scope right after the text is drawn.
        TTextOrientationScope orientation(RoundReal(angle / M_PI * 1800.0));
        MarkupTextOut(device, x, y, text);
    }
    painter.setFont(before);
    device.SetTextColor(colour);
}

QVector<QPoint> &PointBuffer()
{
    // One buffer shared by all callers: a nested use overwrites the points of the outer one.
    static QVector<QPoint> buffer(50);
    return buffer;
}

void EnsurePointBuffer(int count)
{
    // Growing replaces the whole buffer, so earlier points and pointers into it are lost. Call
    // this before filling; the buffer is not shrunk here.
    if (PointBuffer().size() < count)
        PointBuffer() = QVector<QPoint>(count);
}
