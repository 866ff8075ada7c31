#pragma once
// Dimensioning aids other objects snap to: TDimAidLine (class code 741, object class 59), a
// guide line; TDimAidGrid (class code 739, object class 59), a rectangle with grid lines every
// GridDeltaX and GridDeltaY drawing units from its position (100 by default; the metre forms
// GridDeltaXm and GridDeltaYm show them / 100). The edges count as grid lines.
//
// Records: the guide line's is the line's; the grid's is the rectangle's, int32 GridDeltaX,
// int32 GridDeltaY. A spacing below 1 draws no inner lines.
#include "graph/shapes/LineObject.h"
#include "graph/shapes/OwnClassShape.h"
#include "graph/shapes/RectangleObject.h"

#include <vector>

class TDimAidLine : public TOwnClassShape<TDimAidLine, TLineObject> {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 741;
    static constexpr quint8 KObjClass = 59;

    TDimAidLine() { SetObjClass(KObjClass); }
    TDimAidLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
};

// The offsets of grid lines over a side of the given signed size: 0, delta, 2 delta, ... while
// inside, and the far edge.
std::vector<qint32> GridLineOffsets(qint32 size, qint32 delta);

class TDimAidGrid : public TRectangleObject {
    Q_GADGET
    Q_PROPERTY(qint32 GridDeltaX READ GetGridDeltaX WRITE SetGridDeltaX)
    Q_PROPERTY(qint32 GridDeltaY READ GetGridDeltaY WRITE SetGridDeltaY)
    Q_PROPERTY(double GridDeltaXm READ GetGridDeltaXm WRITE SetGridDeltaXm)
    Q_PROPERTY(double GridDeltaYm READ GetGridDeltaYm WRITE SetGridDeltaYm)
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 739;
    static constexpr quint8 KObjClass = 59;

    TDimAidGrid() { SetObjClass(KObjClass); }
    TDimAidGrid(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    void Load(TObjectStream &stream) override;
    void LoadOld(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void SetFilled(bool value) override;

    qint32 GetGridDeltaX() const { return FGridDeltaX; }
    qint32 GetGridDeltaY() const { return FGridDeltaY; }
    void SetGridDeltaX(qint32 value);
    void SetGridDeltaY(qint32 value);
    double GetGridDeltaXm() const { return FGridDeltaX / 100.0; }
    double GetGridDeltaYm() const { return FGridDeltaY / 100.0; }
    void SetGridDeltaXm(double value);
    void SetGridDeltaYm(double value);

    void Draw(TDrawDevice &device, double scale) const override;
    qint32 DistanceTo(qint32 x, qint32 y) const override;
    // The grid crossing nearest to the point: its distance and its offsets from the position.
    void NearestGridPoint(qint32 x, qint32 y, qint32 &distance, qint32 &ox, qint32 &oy) const;
    // A crossing within the end-snap distance, else the point on the first line within the snap
    // connection distance; the shared connection point takes its offsets.
    TGraphObject *NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    void ReadDeltas(TObjectStream &stream);
    qint32 FGridDeltaX = 100;
    qint32 FGridDeltaY = 100;
};
