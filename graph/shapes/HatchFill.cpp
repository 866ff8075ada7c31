/*
 * Fills polygons with line or figure patterns by drawing over the bounding box and letting the
 * painter's clip cut off what lies outside. HatchFillPolygon takes its points from the shared
 * PointBuffer, which the caller must fill beforehand, and passes box and spacing on to
 * DrawHatchPattern. The pattern helpers may run past the rectangle, so a caller of
 * DrawHatchPattern that wants clean edges has to set a clip itself.
 */
#include "graph/shapes/HatchFill.h"

#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/DrawingRoutines.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Coordinates stay in 64 bits and go to Qt as doubles, since the helpers step beyond the rectangle
// and could leave the 32-bit range.
void Line(TDrawDevice &device, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    device.Painter().drawLine(QPointF(double(x1), double(y1)), QPointF(double(x2), double(y2)));
}

void Horizontal(TDrawDevice &device, qint64 l, qint64 t, qint64 r, qint64 b, qint64 d)
{
    qint64 y = t;
    // The test follows the drawing, so the last line can lie below b and at least one is drawn.
    // From 0 to 10 with spacing 4 the lines are at 4, 8 and 12.
    do {
        y += d;
        Line(device, l, y, r, y);
    } while (y <= b);
}

void Vertical(TDrawDevice &device, qint64 l, qint64 t, qint64 r, qint64 b, qint64 d)
{
    qint64 x = l;
    do {
        x += d;
        Line(device, x, t, x, b);
    } while (x <= r);
}

void Rising(TDrawDevice &device, qint64 l, qint64 t, qint64 r, qint64 b, qint64 d)
{
    // k is the length cut off on both sides from the top left corner. The far corner needs k =
    // width + height, and running to twice the longer side covers that: for 100 x 40 the loop goes
    // to 200, past the needed 140.
    for (qint64 k = d; l + k <= 2 * r - l || t + k <= 2 * b - t; k += d)
        Line(device, l, t + k, l + k, t);
}

void Falling(TDrawDevice &device, qint64 l, qint64 t, qint64 r, qint64 b, qint64 d)
{
    // The same sweep as in Rising, started from the bottom left corner.
    for (qint64 k = d; l + k <= 2 * r - l || b - k >= 2 * t - b; k += d)
        Line(device, l, b - k, l + k, b);
}

void Marks(TDrawDevice &device, qint64 l, qint64 t, qint64 r, qint64 b, qint64 d, bool circles)
{
    // Half a spacing lies before each figure: with d = 10 they start at 5, 20 and 35. Halves round
    // to even, so d = 1 gives 0, and the step of d still moves the loops on.
    const qint64 half = qint64(std::nearbyint(d / 2.0));
    qint64 y = t;
    do {
        y += half;
        qint64 x = l;
        do {
            x += half;
            const QRectF square{double(x), double(y), double(d), double(d)};
            if (circles) {
                device.Painter().drawEllipse(square);
            } else {
                const QPointF corners[5] = {square.topLeft(), square.topRight(), square.bottomRight(),
                                            square.bottomLeft(), square.topLeft()};
                device.Painter().drawPolyline(corners, 5);
            }
            x += d;
        } while (x <= r);
        y += d;
    } while (y <= b);
}

} // namespace

qint32 HatchSpacing(qint32 d, double s)
{
    if (IsUndefinedReal(s))
        return d;
    // Zoomed out, the spacing grows with the scale so that the lines do not run together: d = 10
    // gives 30 at scale 3, but stays 10 at scale 0.5.
    return MaxDefinedInt(d, ScaledSize(d, s));
}

void DrawHatchPattern(TDrawDevice &device, const QRect &rect, qint32 spacing, qint32 pattern)
{
    const qint64 l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // With a spacing of 0 the loops of the helpers would not advance.
    const qint64 d = std::max<qint64>(spacing, 1);
    switch (pattern) {
    case 2: Horizontal(device, l, t, r, b, d); break;
    case 3: Vertical(device, l, t, r, b, d); break;
    case 4: Rising(device, l, t, r, b, d); break;
    case 5: Falling(device, l, t, r, b, d); break;
    case 6:
        Horizontal(device, l, t, r, b, d);
        Vertical(device, l, t, r, b, d);
        break;
    case 7:
        Rising(device, l, t, r, b, d);
        Falling(device, l, t, r, b, d);
        break;
    case 8: Marks(device, l, t, r, b, d, false); break;
    case 9: Marks(device, l, t, r, b, d, true); break;
    default: break;
    }
}

void HatchFillPolygon(TDrawDevice &device, int n, qint32 pattern, qint32 d, double s)
{
    if (n < 3 || pattern == 1 || n > PointBuffer().size())
        return;
    const QPoint *points = PointBuffer().constData();
    QPainterPath path(points[0]);
    TUpdateRegion box;
    box.AddPoint(points[0].x(), points[0].y());
    for (int i = 1; i < n; ++i) {
        path.lineTo(points[i]);
        box.AddPoint(points[i].x(), points[i].y());
    }
    path.closeSubpath();
    // A polygon without width or height still gets a box one unit thick.
    if (box.Right == box.Left)
        ++box.Right;
    if (box.Bottom == box.Top)
        ++box.Bottom;
    QPainter &painter = device.Painter();
    painter.save();
    try {
        // An existing clip is narrowed, not replaced, so the hatch cannot reach outside the area
        // the caller allowed.
        painter.setClipPath(path, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        DrawHatchPattern(device, QRect(QPoint(box.Left, box.Top), QPoint(box.Right, box.Bottom)),
                         HatchSpacing(d, s), pattern);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}
