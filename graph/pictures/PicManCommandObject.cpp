/*
 * Draws a command line with its marker blocks and makes the same markers count for repainting and
 * hit testing. The command code selects colour, symbols and turns, and Markers gathers the blocks
 * with their places and angles for Draw, AddToUpdateRegion and DistanceTo. A change to marker
 * placement there therefore reaches all three together.
 */
#include "graph/pictures/PicManCommandObject.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/objects/UpdateRegion.h"

#include <QPainter>

#include <cmath>

TPicManCommandObject::TPicManCommandObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 command)
    : TCommandGraphObject(x1, y1, x2, y2, command)
{
}

QColor TPicManCommandObject::LineColor(quint8 command)
{
    switch (command) {
    case pcScaleH:
    case pcScaleV:
    case pcAlignH:
    case pcAlignV: return QColor(Qt::magenta);
    case pcGlue1:
    case pcGlue: return QColor(Qt::red);
    case pcGlue2: return QColor(Qt::blue);
    // An invalid colour tells Draw to keep the pen the painter already has.
    default: return {};
    }
}

QString TPicManCommandObject::MiddleSymbol(quint8 command)
{
    switch (command) {
    case pcScaleH:
    case pcScaleV: return QStringLiteral("SCALE");
    case pcAlignH: return QStringLiteral("HALIGN");
    case pcAlignV: return QStringLiteral("VALIGN");
    case pcGlue1:
    case pcGlue: return QStringLiteral("GLUE1");
    case pcGlue2: return QStringLiteral("GLUE2");
    default: return {};
    }
}

QString TPicManCommandObject::EndSymbol(quint8 command)
{
    return command == pcScaleH || command == pcScaleV ? QStringLiteral("SCALEEND") : QStringLiteral("GLUEEND");
}

std::vector<TPicManCommandObject::TMarker> TPicManCommandObject::Markers(bool withMiddle) const
{
    std::vector<TMarker> markers;
    const quint8 code = Command();
    const QPoint start(GetX(), GetY()), end(GetEndX(), GetEndY());
    // A system block that is not found gives no marker, and the line is still drawn.
    if (TDrawnBlock *block = SystemBlock(EndSymbol(code))) {
        if (code == pcScaleH || code == pcScaleV) {
            // The plain block at the end the extent points to, its mirror at the other.
            const double turn = code == pcScaleV ? M_PI / 2 : 0;
            // For pcScaleH from X 100 to X 40 the width is -60, so the plain block goes to the
            // start at 100 and the one turned by pi to the end at 40. The plain block thus marks
            // the greater coordinate.
            const bool forward = (code == pcScaleH ? GetDX() : GetDY()) >= 0;
            markers.push_back({block, forward ? end : start, turn});
            markers.push_back({block, forward ? start : end, turn + M_PI});
        } else {
            markers.push_back({block, start, 0});
            markers.push_back({block, end, 0});
        }
    }
    // Lines shorter than one unit get no middle marker. A vertical scaling turns the shared SCALE
    // symbol by a quarter; the straightening commands have a symbol each and need no turn.
    if (withMiddle && GetLengthReal() >= 1)
        if (TDrawnBlock *block = SystemBlock(MiddleSymbol(code)))
            markers.push_back({block, (start + end) / 2, code == pcScaleV ? -M_PI / 2 : 0});
    return markers;
}

void TPicManCommandObject::Draw(TDrawDevice &device, double scale) const
{
    const qint32 state = GetDrawState();
    const QColor color = LineColor(Command());
    QPainter &p = device.Painter();
    p.save();
    // While moving, the line keeps the painter's current pen instead of the command colour.
    if (color.isValid() && state != stMoving) {
        QPen pen = p.pen();
        pen.setColor(color);
        pen.setStyle(Qt::SolidLine);
        p.setPen(pen);
    }
    const QPoint points[2] = {QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY())};
    DrawPolyline(device, points, 1);
    p.restore();
    // Selection does not reach the markers: they are drawn as normal, while other states pass
    // through.
    const qint32 markerState = state == stSelected ? stNormal : state;
    for (const TMarker &marker : Markers(state != stMoving))
        marker.Block->DrawTransformed(device, marker.At.x(), marker.At.y(), false, markerState, scale,
                                      std::cos(marker.Angle), std::sin(marker.Angle), marker.Angle);
}

void TPicManCommandObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TCommandGraphObject::AddToUpdateRegion(region);
    // The middle marker is included here although Draw leaves it out while moving, so the area is
    // never too small for it.
    for (const TMarker &marker : Markers(true)) {
        const QRect r = marker.Block->Extents();
        // The largest extent in any direction is used on all sides, so the square also holds the
        // block after a quarter or half turn. Extents of -10 to 30 across and -5 to 5 down give a
        // reach of 30.
        const qint32 reach = std::max({std::abs(r.left()), std::abs(r.right()), std::abs(r.top()), std::abs(r.bottom())});
        region.AddRect(marker.At.x() - reach, marker.At.y() - reach, marker.At.x() + reach, marker.At.y() + reach);
    }
}

qint32 TPicManCommandObject::DistanceTo(qint32 x, qint32 y) const
{
    qint32 best = TCommandGraphObject::DistanceTo(x, y);
    for (const TMarker &marker : Markers(true)) {
        // The marker's reach about its place, whatever its turn.
        const QRect r = marker.Block->Extents();
        const qint32 reach = std::max({std::abs(r.left()), std::abs(r.right()), std::abs(r.top()), std::abs(r.bottom())});
        // Inside the square both distances are 0. With a reach of 30, a point 70 across and 60
        // down from the marker leaves 40 and 30, a distance of 50.
        const qint32 dx = std::max(std::abs(x - marker.At.x()) - reach, 0);
        const qint32 dy = std::max(std::abs(y - marker.At.y()) - reach, 0);
        best = std::min(best, qint32(std::lround(std::hypot(double(dx), double(dy)))));
    }
    return best;
}
