#pragma once
// Integer geometry of drawings: rounding, distances, feet of perpendiculars, rectangle tests and
// directions. Coordinates are drawing units (32-bit integers). Every conversion of a real to a
// drawing coordinate goes through RoundReal (ties to even; Qt's qRound rounds them away from zero).
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QtGlobal>

// The nearest integer, ties to even; beyond the 32-bit range the nearest end of it, NaN gives 0.
qint32 RoundReal(double value);

// 0 when the squared distance is below 0.5, else the rounded distance; 2147483647 when the
// distance exceeds 2147483646.
qint32 PointDistance(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// Direction from point 1 to point 2 in radians, 0 to below 2 pi, in drawing coordinates (Y down,
// so it turns clockwise on screen); a vertical segment or a single point gives pi/2 downwards, else
// 3 pi/2.
double SegmentAngle(double x1, double y1, double x2, double y2);
// Left and right times fx, top and bottom times fy, each rounded; a result outside the 32-bit
// range raises ERangeError.
QRect ScaleRect(const QRect &rect, double fy, double fx);
// Even-odd ray test of a point against a closed polygon.
bool PointInPolygon(double x, double y, const QPointF *points, int count);
// Distance from a point to segment A-B: to its line when the foot of the perpendicular lies on the
// segment, else to the nearer end.
qint32 SegmentDistance(qint32 x, qint32 y, qint32 ax, qint32 ay, qint32 bx, qint32 by);
// Moves the point onto the foot of its perpendicular on the line through A and B; coordinates
// beyond the 32-bit range are clamped to 2147483647 and -2147483646.
void PerpendicularFoot(qint32 &x, qint32 &y, qint32 ax, qint32 ay, qint32 bx, qint32 by);

// Rectangles given by two corners in any order.
// A point outside is clamped onto the outline; a point inside moves to the nearest side (ties:
// left, right, top, bottom in this order).
void NearestRectOutlinePoint(qint32 &x, qint32 &y, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// Inside: the distance to the nearest side; outside: the larger of the horizontal and vertical gaps.
qint32 RectOutlineDistance(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// The same with the low corner moved in by 1 on both axes.
qint32 RectOutlineDistanceInner(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// 0 for a point inside (borders included), else RectOutlineDistance.
qint32 PointToRectDistance(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// Width and height may be negative. Borders included, respectively excluded.
bool PointInSizedRect(qint32 x, qint32 y, qint32 left, qint32 top, qint32 width, qint32 height);
bool PointStrictlyInSizedRect(qint32 x, qint32 y, qint32 left, qint32 top, qint32 width, qint32 height);
bool PointInCornerRect(qint32 x, qint32 y, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// True unless one rectangle lies wholly beside the other; while the drawing context's
// OutlineOnlyOverlap is on, also false when B lies strictly inside A.
bool RectsOverlap(qint32 ax1, qint32 ay1, qint32 ax2, qint32 ay2, qint32 bx1, qint32 by1, qint32 bx2, qint32 by2);
// The plain bounding-box test (corners in any order, borders touching count).
bool BoxesOverlap(qint32 ax1, qint32 ay1, qint32 ax2, qint32 ay2, qint32 bx1, qint32 by1, qint32 bx2, qint32 by2);
// The segment from (x, y) to (x + dx, y + dy) meets a diagonal of the rectangle at a point inside it.
bool SegmentCrossesRect(qint32 x, qint32 y, qint32 dx, qint32 dy, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
// The segment A-B meets the normalised box: their bounding boxes overlap and the segment is
// axis-parallel, has an end inside the box or crosses it.
bool SegmentMeetsBox(const QPoint &a, const QPoint &b, const QRect &box);

// Radians from -pi to pi; dx = 0 gives pi/2 (-pi/2 for dy < 0), dx < 0 with dy = 0 gives pi.
double VectorAngle(qint32 dx, qint32 dy);
// 0 to 360 degrees; dx = 0 gives 90 (270 for dy <= 0), dy = 0 gives 0 (180 for dx < 0).
double DirectionDegrees(qint32 dx, qint32 dy);
// The same in radians.
double DirectionRadians(qint32 dx, qint32 dy);
// (round(x cos - y sin), round(x sin + y cos)).
QPoint RotatePoint(qint32 x, qint32 y, double cosine, double sine);
QPoint RotateVector(qint32 x, qint32 y, double angle);

// The base class code of a drawing object: codes from 130 on are the variants 70 higher.
qint32 FoldObjClass(qint32 code);
