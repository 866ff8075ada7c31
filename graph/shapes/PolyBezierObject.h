#pragma once
// A chain of cubic Bezier segments (class code 9, 10 while filled): vertices 0, 3, 6 ... are the
// nodes on the curve, the two vertices between two nodes the control points of that segment. Bounds
// (offsets from the position) is the box of the sampled curve, kept by UpdateBounds after every
// change of the vertices.
//
// Record: the polyline's, then int32 left, top, right, bottom of Bounds.
//
// Sampling: a segment is sampled every three units of its chord's larger extent (2 samples for a
// zero chord); hit tests take at most 600 samples per segment, the bounds at most
// KMaxBoundsSamples, which no segment inside the drawing area reaches.
#include "graph/shapes/PolyLineObject.h"

#include <QRect>

class TPolyBezierObject : public TPolyLineObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 720;
    static constexpr quint8 KObjClass = 9;
    static constexpr quint8 KFilledObjClass = 10;
    static constexpr qint32 KMaxDistanceSamples = 600;
    static constexpr qint32 KMaxBoundsSamples = 50000;

    explicit TPolyBezierObject(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void SetFilled(bool value) override;

    // Left, top, right, bottom as the corners, relative to the position.
    QRect GetBounds() const { return FBounds; }
    QRect GetAbsBounds() const { return FBounds.translated(GetX(), GetY()); }
    void UpdateBounds();
    // The vertices given absolutely (nodes and control points as stored); the first becomes the
    // position. Fewer than one point leaves the object as it is.
    void SetAbsolutePoints(const std::vector<QPoint> &points);
    // Places the control points beside node I on the tangent that weighs the directions from the
    // node before and to the node after by the lengths of the steps.
    void SmoothNode(qint32 index);
    qint32 GetNodeCount() const override;
    // The point of segment starting at vertex i (of the given vertices) at t.
    static QPointF CurvePoint(const std::vector<QPoint> &points, size_t i, double t);
    // Samples of a segment: round(max(|dx|, |dy|) / 3) of its chord, 2 for 0.
    static qint32 SegmentSamples(const QPoint &a, const QPoint &b);
    // The smallest distance from the point to the samples of every segment (absolute vertices).
    static qint32 BezierDistance(qint32 x, qint32 y, const std::vector<QPoint> &points);

    // Three vertices: vertex I becomes the node at the point with its two control points.
    void InsertPoint(qint32 index, const QPoint &point) override;
    void AppendPoint(const QPoint &point) override;
    // A node goes with its two control points.
    void DeletePoint(qint32 index, bool complete) override;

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
    // Grips at every vertex: kind 0 for nodes, 2 for control points.
    void CreateGrips(TVectPicture &picture) override;
    // Handle 1 moves vertex 0 with its control point; a dragged node takes its control points.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;

    bool HasGlueVertexAt(const QPoint &p) const override;
    bool CutAt(const QPoint &p) override;
    bool GlueAt(const QPoint &p) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    void DrawPoints(TDrawDevice &device, const std::vector<QPoint> &points) const override;

private:
    QRect FBounds;
};
