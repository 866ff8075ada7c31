#pragma once
// A triangle on the line object (class code 3, 4 while filled): vertex 0 at the position, vertex 1
// at the line's end (X + DX, Y + DY), vertex 2 at (X + DX3, Y + DY3).
//
// Record after the line's: int32 DX3, int32 DY3, byte Filled. The older form has the line's older
// record and DX3, DY3 only; such triangles are filled.
#include "graph/shapes/LineObject.h"

class TTriangleObject : public TLineObject {
    Q_GADGET
    Q_PROPERTY(qint32 DX3 READ GetDX3 WRITE SetDX3)
    Q_PROPERTY(qint32 DY3 READ GetDY3 WRITE SetDY3)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 721;
    static constexpr quint8 KObjClass = 3;
    static constexpr quint8 KFilledObjClass = 4;
    // Offsets are kept within this magnitude while a grip drags a corner.
    static constexpr qint32 KMaxOffset = 32000;

    // A zero-length line at the position, the third vertex 10 units off in x and y.
    explicit TTriangleObject(qint32 x = 0, qint32 y = 0);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void SetFilled(bool value) override;

    qint32 GetDX3() const { return FDX3; }
    qint32 GetDY3() const { return FDY3; }
    void SetDX3(qint32 value) { FDX3 = value; }
    void SetDY3(qint32 value) { FDY3 = value; }

    qint32 GetPointCount() const override { return 3; }
    // 2 is (DX3, DY3); others as the line.
    QPoint GetPoint(qint32 index) const override;
    void SetPoint(qint32 index, const QPoint &point) override;
    // 3 the third vertex; others as the line.
    QPoint GetGripPosition(qint32 index) const override;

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
    // The line's two grips and grip 3 (kind 0) at the third vertex.
    void CreateGrips(TVectPicture &picture) override;
    // A triangle left without extent in x (or y) gets DX3 (DY3) = 1; then the line's.
    void AfterInsert() override;
    // 1 moves vertex 0 (the others stay), 2 and -1 set vertex 1, 3 vertex 2; offsets are clamped
    // to KMaxOffset.
    void DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y) override;
    QString GetBaseHint() const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // DX3 and DY3 of both record forms.
    void ReadThirdVertex(TObjectStream &stream);
    void DrawCorners(TDrawDevice &device, const QPoint (&corners)[3]) const;

    qint32 FDX3 = 10;
    qint32 FDY3 = 10;
};
