#pragma once
// The point rules of the drawing tools: grid snapping and ortho. Coordinates are drawing units;
// rounding takes ties to even.
#include <QPoint>

// X becomes round((X - zero X) / step) x step + zero X, Y likewise; a step below 2 leaves the point.
QPoint SnapToGrid(const QPoint &point, qint32 step, const QPoint &zero);

// Ortho relative to the anchor: with dx = |x - ax| and dy = |y - ay|, when dx < dy x becomes
// ax +- dy (45 degrees, towards x) when dx > 0.5 dy, else ax; otherwise y becomes ay +- dx when
// dy > 0.5 dx, else ay.
QPoint OrthoPoint(const QPoint &point, const QPoint &anchor);
