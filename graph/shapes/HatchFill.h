#pragma once
// Hatching the inside of a polygon. Patterns: 1 none, 2 horizontal lines, 3 vertical lines,
// 4 diagonals rising to the right, 5 diagonals falling to the right, 6 square grid (2 and 3),
// 7 diagonal grid (4 and 5), 8 separate small squares, 9 separate small circles.
#include <QRect>
#include <QtGlobal>

class TDrawDevice;

// Hatches the polygon of the first n points of the shared point buffer (nothing below 3 points or
// for pattern 1): clipped to the polygon, over its bounding box, with the spacing max(d,
// ScaledSize(d, s)) (undefined values skipped); the device comes back as it was.
void HatchFillPolygon(TDrawDevice &device, int n, qint32 pattern, qint32 d, double s);
// The hatch spacing of HatchFillPolygon.
qint32 HatchSpacing(qint32 d, double s);
// One of the patterns 2 .. 9 over the rectangle (left, top, right, bottom in drawing units); other
// codes draw nothing. A spacing below 1 is taken as 1.
void DrawHatchPattern(TDrawDevice &device, const QRect &rect, qint32 spacing, qint32 pattern);
