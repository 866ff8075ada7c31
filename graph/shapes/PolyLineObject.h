#pragma once
// A chain of vertices (class code 7, 8 while filled): an open polyline or, filled, an area. Vertex
// offsets are relative to the position; vertex 0 is always (0, 0), so the position is vertex 0.
// It is the base of polygons, zones and Bezier curves. TDividePolyLineObject (class code 56) is
// the chain the divide tool draws; it gets no grips and never stays on a drawing.
//
// Record after the drawing object's: byte Filled, int32 PointCount, PointCount x (int32 x, int32 y).
// A count that does not fit the bytes left, or a vertex beyond the stored coordinate range, refuses
// the record (EObjectStream).
//
// Cutting inserts a vertex on the segment nearest to a point, gluing removes an inner vertex near
// it; each records one undo step (TUndoCatObject, TUndoGlueObject) when the drawing records undo.
#include "graph/objects/GraphObject.h"

#include <QPoint>
#include <vector>

class TPolyLineObject : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 726;
    static constexpr quint8 KObjClass = 7;
    static constexpr quint8 KFilledObjClass = 8;

    // One vertex at (0, 0).
    explicit TPolyLineObject(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    void SetFilled(bool value) override;

    qint32 GetPointCount() const override { return qint32(FPoints.size()); }
    // Offset of vertex I; an index outside the vertices raises EGraphError "Index out of range".
    QPoint GetPoint(qint32 index) const override;
    void SetPoint(qint32 index, const QPoint &point) override;
    const std::vector<QPoint> &Points() const { return FPoints; }
    // The absolute vertices.
    std::vector<QPoint> AbsolutePoints() const;
    // 2n - 1 handles: even ones the vertices, odd ones the midpoints of the segments (their ends
    // through GetPoint).
    virtual qint32 GetHandleCount() const { return 2 * GetPointCount() - 1; }
    virtual QPoint GetHandle(qint32 index) const;
    // 1 .. n the absolute vertex I - 1, else the position.
    virtual QPoint GetGripPosition(qint32 index) const;
    virtual qint32 GetNodeCount() const { return GetPointCount(); }

    // One vertex at (0, 0); ResetPoints drops every vertex first.
    void InitPoints();
    virtual void ResetPoints();
    // The absolute point becomes vertex I (clamped to the count).
    virtual void InsertPoint(qint32 index, const QPoint &point);
    virtual void AppendPoint(const QPoint &point);
    // Removes vertex I (nothing beyond the count); with complete and three vertices before,
    // CompleteTwoPointShape runs. Vertex 0 stays at the position; an owned zone label re-places.
    virtual void DeletePoint(qint32 index, bool complete);
    virtual void CompleteTwoPointShape() {}
    // The rubber vertex that follows the mouse goes (with more than two) unless a click fixed it;
    // a ring of two clicks becomes the rectangle they span. The chain keeps what was drawn with two
    // distinct vertices.
    void DropRubberVertex(bool fixedByClick) override;
    bool KeepsDrawnShape() const override { return HasDistinctVertices(2); }
    // The position moves onto vertex 0 and the other offsets follow.
    void NormalizeOrigin();
    // The ring turns counter-clockwise: a probe 10 units beside the first edge (on its left in
    // drawing coordinates) lies inside by the even-odd test.
    bool IsCounterClockwise() const;
    // Direction of edge I (to vertex I + 1), turned by pi for a clockwise ring, from -pi to pi.
    double GetEdgeAngle(qint32 index) const;

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    void TransformPosition(qint32 x0, qint32 y0, double c, double n) override;
    void ScaleBy(double fx, double fy) override;
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool HitRect(const QRect &rect) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    // One grip per vertex (kind 0, index i + 1) for class codes 7 and 8.
    void CreateGrips(TVectPicture &picture) override;
    // Handle 1 moves vertex 0 only, -1 sets the last vertex to the point, k the vertex k - 1.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // Snaps the point onto the nearest vertex within the end-snap distance (doubled when strict).
    void SnapToVertex(QPoint &p, bool strict, double scale, TGraphObject *&reference) const;

    // ---- cutting and gluing
    virtual bool CanCut() const { return true; }
    virtual bool HasGlueVertexAt(const QPoint &p) const;
    // Inserts the foot of the perpendicular on the nearest segment; true when a vertex was added.
    virtual bool CutAt(const QPoint &p);
    // Removes the nearest inner vertex within MaxGluDist; true when one went.
    virtual bool GlueAt(const QPoint &p);

protected:
    // At least that many distinct vertices.
    bool HasDistinctVertices(size_t least) const;
    void CopyFieldsTo(TStreamableObject &target) override;
    // Owned zone labels place themselves again.
    void ReplaceZoneLabel();
    // The picture the object lies on, none without one.
    TVectPicture *PictureOfObject() const;
    // Draws the absolute points as the class does (the chain here).
    virtual void DrawPoints(TDrawDevice &device, const std::vector<QPoint> &points) const;
    // The area of the points in the brush colour, while filled and not moving.
    void DrawFilledArea(TDrawDevice &device, const std::vector<QPoint> &points) const;
    // The absolute vertices turned by (c, n) and moved by (x0, y0).
    std::vector<QPoint> TransformedPoints(qint32 x0, qint32 y0, double c, double n) const;
    // One grip per vertex (kind 0, index i + 1).
    void CreateVertexGrips(TVectPicture &picture);
    // Vertices from first up to the last but skipLast take part.
    bool HasVertexNear(const QPoint &p, size_t first, size_t skipLast) const;
    // Removes the nearest of those vertices within MaxGluDist, recording the undo step.
    bool GlueNearestVertex(const QPoint &p, size_t first, size_t skipLast);
    std::vector<QPoint> FPoints;
};

class TDividePolyLineObject : public TPolyLineObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KObjClass = 56;
    explicit TDividePolyLineObject(qint32 x = 0, qint32 y = 0);
};
