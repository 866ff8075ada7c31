#pragma once
// Small routines the shapes, blocks, zones and label styles share: the zoom-dependent search and
// snap distances, folding an angle into one turn, the oblique projection, the centre of a span,
// the Bezier paths and the pen that draws a filled shape's rim. Integer results that do not fit in
// 32 bits raise ERangeError.
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QtGlobal>

class TDrawDevice;

// The search distance d (undefined: the editor's connect distance) at a window scale s (drawing
// units per pixel; undefined gives d): zoomed in to 0.5 and below d / AutoConnectEndDistCor, up to
// 1 d itself, beyond that d times 3.6e-5 a^3 - 0.008504 a^2 + 0.678385 a + 1.600763 (a = |s|).
double ZoomSearchDistance(double d, double s);
// The snap distance of line ends: round(c k) without a scale, else round(c ZoomSearchDistance(k, s))
// (c the connect distance, k AutoConnectEndDistCor).
qint32 EndSnapDistance(double s);
// round(|s| v).
qint32 ScaledSize(double v, double s);
// The pick distance of a window at a scale: round(maxSelectDist x scale) + 1, at least 3.
qint32 PickDistance(qint32 maxSelectDist, double scale);

// angle - round(angle / 2 pi) 2 pi: the result lies from -pi to pi.
void NormalizeAngle(double &angle);
double NormalizedAngle(double angle);
// The view angle (radians) and depth factor of the oblique projection (0 and 1 at start).
double &ObliqueViewAngle();
double &ObliqueDepthFactor();
// (x, y) turned by the view angle into (u, v); q = v 0.52532198881773 depth: (round(u - q), round(q - z)).
QPoint ObliqueProjection(double x, double y, double z);
// round((a + b) / 2), halves to the even value.
qint32 SpanCentre(qint32 a, qint32 b);
// The cubic Bezier chain through the points (1 + 3 k of them), closed by a straight edge back to
// the first point, stroked with the device's pen and filled with its brush.
void BezierStrokeAndFill(TDrawDevice &device, const QPoint *points, int count);
// The open cubic Bezier chain through the points (1 + 3 k of them).
QPainterPath BezierChainPath(const QPoint *points, int count);
// Strokes the open chain with the device's pen.
void BezierStroke(TDrawDevice &device, const QPoint *points, int count);

// The pen takes the brush colour for the time of a fill (the rim of a filled shape).
class TPenAsBrush {
public:
    explicit TPenAsBrush(QPainter &painter) : FPainter(painter), FPen(painter.pen())
    {
        QPen pen = FPen;
        pen.setColor(painter.brush().color());
        painter.setPen(pen);
    }
    ~TPenAsBrush() { FPainter.setPen(FPen); }
    TPenAsBrush(const TPenAsBrush &) = delete;
    TPenAsBrush &operator=(const TPenAsBrush &) = delete;

private:
    QPainter &FPainter;
    QPen FPen;
};
