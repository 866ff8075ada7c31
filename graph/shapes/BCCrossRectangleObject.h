#pragma once
// The shaded rectangles of cross-section pictures. TBCCrossRectangleObject fills itself with a
// gradient from colour 2 to colour 1 (the brush colour), left to right (direction 1) or top to
// bottom (2). TBCCrossMatLayerRectangleObject stands for a material layer of a partition: it
// keeps the layer (not owned), answers its hint and draws itself in the colours of its state.
// Nothing of them is stored; copies keep the rectangle, the colours and the layer link.
#include "graph/shapes/RectangleObject.h"

class TDatBCMatLayer;

class TBCCrossRectangleObject : public TRectangleObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 gdHorizontal = 1, gdVertical = 2;

    TBCCrossRectangleObject() = default;
    TBCCrossRectangleObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

    qint32 GetColor1() const { return GetBrushColor(); }
    void SetColor1(qint32 value) { SetBrushColor(value); }
    qint32 GetColor2() const { return FColor2; }
    // A new value repaints the object at once in every window.
    void SetColor2(qint32 value);
    quint8 GetGradientDirection() const { return FDirection; }
    void SetGradientDirection(quint8 value) { FDirection = value; }

    // A single blank: the rectangle itself tells nothing.
    QString GetHint() const override { return QStringLiteral(" "); }

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FColor2 = -1;
    quint8 FDirection = gdHorizontal;
};

// The colours a layer rectangle draws with in a drawn state.
struct TBCCrossDrawColors {
    qint32 Start;   // gradient start
    qint32 End;     // gradient end
    qint32 Hatch;   // hatching of the brush style
    qint32 Outline; // -1: the pen colour of the object's layer
};
TBCCrossDrawColors BCCrossDrawColors(qint32 drawState, qint32 color1, qint32 color2);

class TBCCrossMatLayerRectangleObject : public TBCCrossRectangleObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    using TBCCrossRectangleObject::TBCCrossRectangleObject;

    TDatBCMatLayer *GetMatLayer() const { return FMatLayer; }
    void SetMatLayer(TDatBCMatLayer *layer) { FMatLayer = layer; }
    // The material layer's hint of the partition materials module (a blank without one).
    QString GetHint() const override;
    // The gradient of the state's colours, the hatching of the brush style over it (none for
    // style 0) and the outline in the pen width of the object's layer.
    void Draw(TDrawDevice &device, double scale) const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    TDatBCMatLayer *FMatLayer = nullptr;
};
