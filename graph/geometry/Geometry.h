#pragma once
// Plane geometry of polygon objects in single precision: the label point of a polygon (the
// area-weighted centroid of its triangulation), the point-in-polygon test, the nearest outline
// point, boxes and segments. Coordinates are relative to the polygon object's position.
//
// A ring of integer vertices that does not touch itself is filled exactly by its inside, so its
// label point is taken from the outline directly (exact integer sums, linear time); other rings
// are triangulated.
//
// Triangulation goes through the GLU tessellator (NONZERO winding, crossings of the outline get
// new vertices). The tessellator needs no GL context; every call keeps its own state, so calls do
// not share buffers. A tessellator error gives no triangles.
#include <QPoint>
#include <array>
#include <vector>

struct TPoint2D {
    float x = 0;
    float y = 0;
    bool operator==(const TPoint2D &) const = default;
};

struct TSegment2D {
    TPoint2D a;
    TPoint2D b;
};

struct TTriangle2D {
    TPoint2D p[3];
};

// x the smallest x, y the largest y; left x, right x + width, top y, bottom y - height.
struct TBox2D {
    float x = 0;
    float y = 0;
    float height = 0;
    float width = 0;
};

using TPoint2DArray = std::vector<TPoint2D>;
using TSegment2DArray = std::vector<TSegment2D>;
using TTriangle2DArray = std::vector<TTriangle2D>;
// One list of (x, y, z) vertices per primitive of the tessellator.
using TVectorList = std::vector<std::array<float, 3>>;
using TVectorListArray = std::vector<TVectorList>;

// The vertices of a closed ring; the closing edge is implied.
struct TPolyLoop2D {
    TPoint2DArray Points;
};

// The absence of a point: (3.4e38, 3.4e38).
inline constexpr float KUndefinedCoordinate2D = 3.4e38f;
inline constexpr TPoint2D UndefinedPoint2D{KUndefinedCoordinate2D, KUndefinedCoordinate2D};
bool IsUndefinedPoint2D(const TPoint2D &p);

TPolyLoop2D ToPolyLoop2D(const QPoint *points, int count);
TPolyLoop2D ToPolyLoop2D(const std::vector<QPoint> &points);
TPoint2D SetPoint2D(float x, float y);
TSegment2D MakeSegment2D(const TPoint2D &a, const TPoint2D &b);
TTriangle2D MakeTriangle2D(const TPoint2D &a, const TPoint2D &b, const TPoint2D &c);
TBox2D MakeBox2D(const TPoint2D &corner, float height, float width);
float Box2DLeft(const TBox2D &box);
float Box2DRight(const TBox2D &box);
float Box2DTop(const TBox2D &box);
float Box2DBottom(const TBox2D &box);

TPoint2D SubtractPoint2D(const TPoint2D &a, const TPoint2D &b);
float VectorLength2D(const TPoint2D &v);
float Distance2D(const TPoint2D &a, const TPoint2D &b);
// Halves to even.
qint32 RoundX2D(const TPoint2D &p);
qint32 RoundY2D(const TPoint2D &p);
TPoint2D SegmentMidpoint2D(const TSegment2D &s);
TBox2D SegmentBox2D(const TSegment2D &s);

// The nearest point of the segment (its start for a zero-length one).
TPoint2D NearestPointOnSegment2D(const TSegment2D &s, const TPoint2D &p);
// The crossing of the two infinite lines; UndefinedPoint2D when they are parallel.
TPoint2D LineIntersection2D(const TSegment2D &a, const TSegment2D &b);
// Segment I of the closed ring; from UndefinedPoint2D to itself below two vertices or outside
// 0 .. n - 1.
TSegment2D PolygonSegment2D(const TPoint2DArray &points, int index);
// n segments; below three vertices all of them the zero segment at the origin.
TSegment2DArray PolygonSegments2D(const TPoint2DArray &points);
TBox2D PolygonBox2D(const TPoint2DArray &points);
// Even-odd crossing count; horizontal edges never count, a point on a counted crossing is inside;
// below three vertices nothing is inside.
bool PointInPolygon2D(const TPoint2DArray &points, const TPoint2D &p);
// The nearest outline point and its segment index (the first of equally near segments; -1 and
// UndefinedPoint2D without segments).
TPoint2D NearestPointOnPolygon2D(const TPoint2DArray &points, const TPoint2D &p, int &segment);
// Heron's formula; a degenerate triangle may answer NaN.
float TriangleArea2D(const TTriangle2D &t);
// The crossing of two medians; UndefinedPoint2D for a degenerate triangle.
TPoint2D TriangleCentroid2D(const TTriangle2D &t);

// The tessellator's primitives, each a multiple of three vertices (one triangle per three); empty
// when it fails.
TVectorListArray TessellatePolygon2D(const TPoint2DArray &points);
TTriangle2DArray TriangulatePolygon2D(const TPoint2DArray &points);
// One vertex: itself; two: their midpoint; else the area-weighted centroid of the triangles (for a
// ring that does not touch itself, the same point from its outline). Without
// triangles, or when they have no area, the centre of the bounding box. No vertices: undefined.
TPoint2D PolygonInnerPoint2D(const TPoint2DArray &points);
