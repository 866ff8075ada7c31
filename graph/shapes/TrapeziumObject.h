#pragma once
// Four-vertex polygons. TPolygon4Object (no class code of its own) keeps its four vertices: the cut
// and glue tools never change it. TTrapeziumObject (class code 54, 55 while filled) is an isosceles
// trapezium: vertices 0 and 3 the base, 1 and 2 the parallel top. Angle, the direction of the base,
// is not stored: it follows vertex 3 after loading, copying and every change. Dragging its two grips
// keeps the shape: the top never turns over, it shrinks to a point at the middle of the base.
// Record: that of the polygon with exactly four vertices (another count refuses the record).
#include "graph/shapes/PolygonObject.h"

class TPolygon4Object : public TPolygonObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Vertex 0 at the position, three more at the absolute point (0, 0).
    explicit TPolygon4Object(qint32 x = 0, qint32 y = 0);

    bool CanCut() const override { return false; }
    bool HasGlueVertexAt(const QPoint &) const override { return false; }
};

class TTrapeziumObject : public TPolygon4Object {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 735;
    static constexpr quint8 KObjClass = 54;
    static constexpr quint8 KFilledObjClass = 55;

    // (0, 0), (10, -20), (30, -20), (40, 0).
    explicit TTrapeziumObject(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void SetFilled(bool value) override;
    double GetRotation() const override { return FAngle; }
    // Angle: the direction of (x3, -y3), from 0 to 2 pi.
    void UpdateFromOwner() override;
    // Grip 1 (kind 0) at vertex 1, grip 3 (kind 4) at vertex 3, in places 1 and 2.
    void CreateGrips(TVectPicture &picture) override;
    // Handle 1: the pointer sets the height and the inset of the top. Handle 3: the pointer sets the
    // direction and length of the base; the top follows. Other handles do nothing.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    // The mirror image about the axis, renumbered so that the base runs from the mirrored vertex 3
    // to the mirrored vertex 0.
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // Vertices 1 .. 3 turned by the angle so that the base lies on the positive x axis.
    void LocalFrame(double angle, QPoint (&local)[3]) const;
    // Top parallel to the base with equal insets, never turned over; stored turned back by angle.
    void MakeValid(double angle, QPoint (&local)[3]);
    void Renumber();

    double FAngle = 0;
};
