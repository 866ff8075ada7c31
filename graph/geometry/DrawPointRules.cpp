/*
 * Moves a point onto a grid, or onto an axis or diagonal through an anchor.
 */
#include "graph/geometry/DrawPointRules.h"

#include "graph/geometry/DrawingGeometry.h"

#include <cstdlib>

QPoint SnapToGrid(const QPoint &point, qint32 step, const QPoint &zero)
{
    if (step < 2)
        return point;
    const auto snap = [step](qint32 v, qint32 z) {
        // The double difference and qint64 product avoid qint32 overflow midway; step 10, zero 3
        // takes 17 to 1.4, 1, then 13.
        return qint32(qint64(RoundReal((double(v) - z) / step)) * step + z);
    };
    return {snap(point.x(), zero.x()), snap(point.y(), zero.y())};
}

QPoint OrthoPoint(const QPoint &point, const QPoint &anchor)
{
    const qint64 dx = std::llabs(qint64(point.x()) - anchor.x());
    const qint64 dy = std::llabs(qint64(point.y()) - anchor.y());
    QPoint result = point;
    if (dx < dy) {
        // From anchor (0, 0), (6, 10) becomes (10, 10), but (5, 10) becomes (0, 10).
        if (dx > 0.5 * dy)
            result.setX(qint32(point.x() >= anchor.x() ? anchor.x() + dy : anchor.x() - dy));
        else
            result.setX(anchor.x());
    } else {
        // Equal distances also land here and leave the point unchanged.
        if (dy > 0.5 * dx)
            result.setY(qint32(point.y() >= anchor.y() ? anchor.y() + dx : anchor.y() - dx));
        else
            result.setY(anchor.y());
    }
    return result;
}
