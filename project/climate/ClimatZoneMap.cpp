/*
 * Finds the heating climate zone under a point of the map picture. ClimatZoneMapPolygons supplies
 * nested areas, and ClimatZoneAt counts with PolygonContainsPoint how many of them hold the point.
 */
#include "project/climate/ClimatZoneMap.h"

#include "lib/numbers/UndefinedValues.h"


bool PolygonContainsPoint(const QPolygon &polygon, const QPoint &point)
{
    bool inside = false;
    const qsizetype count = polygon.size();
    // j trails i and starts at the last vertex, so the closing edge is tested too. An empty
    // polygon contains nothing.
    for (qsizetype i = 0, j = count - 1; i < count; j = i++) {
        const double xi = polygon[i].x(), yi = polygon[i].y();
        const double xj = polygon[j].x(), yj = polygon[j].y();
        const double y = point.y();
        // One end counts and the other does not, so a vertex shared by two edges is not crossed
        // twice. Horizontal edges fail both tests, which also rules out a division by zero below.
        if ((yi <= y && yj > y) || (yj <= y && yi > y)) {
            const double crossing = (y - yi) * (xj - xi) / (yj - yi) + xi;
            if (crossing > point.x())
                inside = !inside;
        }
    }
    return inside;
}

qint32 ClimatZoneAt(const QList<QPolygon> &polygons, const QPoint &point)
{
    // A point of zone II lies outside the first polygon and inside the other four: 5 - 4 = 1. The
    // start value has to match the number of polygons.
    qint32 counter = 5;
    bool last = false;
    for (const QPolygon &polygon : polygons) {
        last = PolygonContainsPoint(polygon, point);
        if (last)
            --counter;
    }
    return last ? counter : UndefInt;
}

const QList<QPolygon> &ClimatZoneMapPolygons()
{
    static const QList<QPolygon> polygons = [] {
        // The country's outline; the zones grow from the west coast to the north-east.
        const QPolygon outline(QList<QPoint>{{30, 70},   {120, 40},  {200, 20},  {290, 30},  {360, 60},
                                       {375, 160}, {350, 260}, {330, 340}, {250, 365}, {160, 350},
                                       {90, 330},  {40, 270},  {20, 170}});
        // The part of the country west of a meridian of the picture.
        const auto clipped = [&outline](int limit) {
            QPolygon west = outline.intersected(QPolygon(QRect(0, 0, limit, KClimatZoneMapHeight)));
            // QPolygon::intersected returns a closed outline; the repeated first point is dropped
            // since the hit test closes the polygon itself.
            if (west.size() > 1 && west.first() == west.last())
                west.removeLast();
            return west;
        };
        // The outline reaches x = 375, so the limit 400 keeps the whole country.
        QList<QPolygon> list = {clipped(110), clipped(190), clipped(280), clipped(400)};
        list.append(QPolygon(QList<QPoint>{{0, 0}, {KClimatZoneMapWidth - 1, 0},
                                           {KClimatZoneMapWidth - 1, KClimatZoneMapHeight - 1},
                                           {0, KClimatZoneMapHeight - 1}}));
        return list;
    }();
    return polygons;
}
