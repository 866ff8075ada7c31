#pragma once
// A closed ring of vertices (class code 52, filled or not): the edge from the last vertex back to
// vertex 0 belongs to it. It is the base of room zones. Its label point is the area centroid of its
// triangulation moved up by a quarter of its height; points inside answer IsAtPoint; attached
// objects connect to the nearest outline point. Record: that of the polyline, nothing added.
#include "graph/shapes/PolyLineObject.h"

#include <vector>

class TPolygonObject : public TPolyLineObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 733;
    static constexpr quint8 KObjClass = 52;

    explicit TPolygonObject(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void SetFilled(bool value) override;

    // Vertex I; I = n is vertex 0 (the closing vertex) when there are vertices; else EGraphError
    // "Index out of range".
    QPoint GetPoint(qint32 index) const override;
    void SetPoint(qint32 index, const QPoint &point) override;
    qint32 GetEdgeCount() const { return GetPointCount(); }
    // 2n handles: even ones the vertices, odd ones the edge midpoints (the last the closing edge's).
    qint32 GetHandleCount() const override { return 2 * GetPointCount(); }
    virtual qint32 GetHatchStyle() const { return 4; }
    // Neither filled nor shown as an area.
    bool IsOutlineOnly() const { return !GetFilled() && !GetVisible(); }

    // (round(X + Cx), round(Y + Cy - height / 4)) of the centroid C and the box; the centre of the
    // box stands in when the polygon has no area.
    QPoint GetInnerPoint() const override;
    bool IsAtPoint(qint32 x, qint32 y) const override;
    // The nearest outline point; the angle is the direction of its edge.
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;
    // Two vertices whose second has both offsets non-zero become the corners of an axis-parallel
    // rectangle.
    void CompleteTwoPointShape() override;
    void AppendPoint(const QPoint &point) override;
    // With two vertices or fewer the drawing deletes the polygon.
    void AfterInsert() override;
    // A drawn ring stays with three distinct vertices.
    bool KeepsDrawnShape() const override { return HasDistinctVertices(3); }

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    // One grip per vertex (kind 0, index i + 1).
    void CreateGrips(TVectPicture &picture) override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;

    // ---- cutting and gluing: the closing edge and vertex 0 take part
    bool HasGlueVertexAt(const QPoint &p) const override;
    bool CutAt(const QPoint &p) override;
    bool GlueAt(const QPoint &p) override;

    // Cuts the polygon along the polyline: this polygon keeps the part that starts at its vertex 0,
    // every further part becomes a copy added to parts. The cutting polyline leaves its layer. A cut
    // that misses the polygon or is invalid shows its message and changes nothing. True when cut.
    virtual bool SplitBy(TPolyLineObject &cutter, std::vector<TGraphObject *> &parts);

protected:
    // The polygon as drawn: the rubber rectangle of a two-click drawing only when not transformed.
    void DrawPolygonPoints(TDrawDevice &device, const std::vector<QPoint> &points, bool preview) const;
    // Replaces the vertices by the absolute points (the first becomes the position).
    void TakeAbsolutePoints(const std::vector<QPoint> &points);
};
