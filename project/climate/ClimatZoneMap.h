#pragma once
// The map of the heating climate zones: five polygons in picture pixels, each containing the ones
// before it (zone I; zones I and II; I to III; I to IV; the frame of the whole 389 x 386 picture),
// and the hit test of the map window over them.
#include <QList>
#include <QPoint>
#include <QPolygon>

// Width and height of the map picture.
constexpr int KClimatZoneMapWidth = 389;
constexpr int KClimatZoneMapHeight = 386;

// Even-odd rule with the crossing's x strictly right of the point.
bool PolygonContainsPoint(const QPolygon &polygon, const QPoint &point);

// The zone counter of a point: 5, less one per polygon that contains it; undefined (the
// undefined integer) when the last polygon does not contain it. With the map's polygons: zone I
// 0, II 1, III 2, IV 3, inside the frame but in no zone 4.
qint32 ClimatZoneAt(const QList<QPolygon> &polygons, const QPoint &point);

// The five polygons of the map, in their order.
const QList<QPolygon> &ClimatZoneMapPolygons();
