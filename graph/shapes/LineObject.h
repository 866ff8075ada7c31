#pragma once
// A straight line (class code 2) from its position (X, Y) to (X + DX, Y + DY), and the base of
// every object defined by a position and one offset. The slope k = DY / DX, the intercept
// b = Y - X k and the norm sqrt(k^2 + 1) follow every change of the geometry; a vertical line has
// all three undefined.
//
// Record after the drawing object's: int32 DX, int32 DY (both forms). A line read with DX = DY = 0
// gets DX = 1.
#include "graph/objects/GraphObject.h"

class TLineObject : public TGraphObject {
    Q_GADGET
    Q_PROPERTY(qint32 DX READ GetDX WRITE SetDX)
    Q_PROPERTY(qint32 DY READ GetDY WRITE SetDY)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 701;
    static constexpr quint8 KObjClass = 2;

    TLineObject() { SetObjClass(KObjClass); }
    TLineObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    qint32 GetCopyCount() const override { return 2; }

    qint32 GetDX() const { return FDX; }
    qint32 GetDY() const { return FDY; }
    void SetDX(qint32 value);
    void SetDY(qint32 value);
    qint32 GetEndX() const { return GetX() + FDX; }
    qint32 GetEndY() const { return GetY() + FDY; }
    double Slope() const { return FSlope; }
    // From the current position (positions move without telling the line).
    double Intercept() const;
    double Norm() const { return FNorm; }
    // round(sqrt(DX^2 + DY^2)); 0 when it cannot be computed.
    qint32 GetLength() const;
    double GetLengthReal() const;
    // Recomputes slope, intercept and norm.
    virtual void GeometryChanged();
    // A stored end outside the stored coordinate range refuses the record (EObjectStream, 199695).
    void CheckStoredEnd() const;

    qint32 GetPointCount() const override { return 2; }
    // 0 (0, 0), 1 (DX, DY); others raise "Index out of range".
    QPoint GetPoint(qint32 index) const override;
    void SetPoint(qint32 index, const QPoint &point) override;
    // 0 (0, 0), 1 the midpoint offset, 2 (DX, DY); others raise "Index out of range".
    virtual qint32 GetHandleCount() const { return 3; }
    virtual QPoint GetHandle(qint32 index) const;
    // Index 2 the end point, else the position.
    virtual QPoint GetGripPosition(qint32 index) const;

    void Draw(TDrawDevice &device, double scale) const override;
    void DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0) override;
    void TransformPosition(qint32 x0, qint32 y0, double c, double n) override;
    // Grip 1 (kind 0) at the start, grip 2 at the end.
    void CreateGrips(TVectPicture &picture) override;
    // Grip 1 moves the start (the end stays), any other the end; then the attached objects are
    // placed again on the line.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;

    // The direction in radians: +-pi/2 for a vertical line, pi for one pointing left.
    double GetRotation() const override;
    // Keeps the start and the length; the end turns to the angle plus the added rotation.
    void SetRotation(double angle) override;
    double GetAngleSin() const;
    double GetAngleCos() const;
    // Degrees of (DX, -DY), respectively (DX, DY), from above -180 to 180.
    double GetBaseAlfaNatural() const override;
    double GetLevelAngle() const;

    void ScaleBy(double fx, double fy) override;
    // The position as the base pulls it, DX and DY clamped to the drawing limit.
    void SnapValues() override;
    void MirrorH(qint32 x) override;
    void MirrorV(qint32 y) override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    bool IntersectsRect(const QRect &rect, bool withLabels) const override;
    // Both ends inside the rectangle too.
    bool HitRect(const QRect &rect) const override;
    void AddToUpdateRegion(TUpdateRegion &region) const override;
    // A zero-length line that may go is deleted from its drawing without undo (not the one the
    // editor is drawing by clicks).
    void AfterInsert() override;
    // A line pointing left (or straight up) has its ends exchanged.
    virtual void NormalizeRect();
    // The nearest point of the segment; SharedConnectionPoint takes it relative to the start,
    // turned back by the rotation.
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;
    // As for points with "  dX=", "  dY=" (upwards) and "  L=" after the position.
    QString GetBaseHint() const override;
    // Snaps p to the nearer end within EndSnapDistance(scale) (doubled when strict); with strict
    // and no snap, reference becomes none; else it takes p minus the start as its offset.
    void SnapToVertex(QPoint &p, bool strict, double scale, TGraphObject *&reference) const;

    virtual bool CanDeleteIfEmpty() const { return true; }
    virtual void EndsExchanged() {}

protected:
    void CopyFieldsTo(TStreamableObject &target) override;
    // Places the objects attached to the line on it again.
    void ReplaceAttached();

private:
    // DX and DY of both record forms.
    void ReadOffsets(TObjectStream &stream);

    qint32 FDX = 0;
    qint32 FDY = 0;
    double FSlope = 0;
    double FNorm = 1;
};

// SegmentDistance from a point to the line, through its cached direction and norm.
qint32 LineObjectDistance(qint32 x, qint32 y, const TLineObject &line);
