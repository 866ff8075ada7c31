/*
 * Paints gradient rectangles whose colours depend on the drawing state. BCCrossDrawColors picks
 * the four colours from the state and the object's own two colours, and the material layer
 * rectangle's Draw uses them for gradient, hatching and outline, falling back to the drawing layer
 * where the object leaves a choice open. Hints come from the materials module through the linked
 * material layer.
 */
#include "graph/shapes/BCCrossRectangleObject.h"

#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/CustomLayer.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/TextFunctions.h"
#include "underfloor/materials/DMCatBCMat.h"

#include <QPainter>

ZRG_STREAM_CLASS_INHERITED(TBCCrossRectangleObject, TRectangleObject)
ZRG_STREAM_CLASS_INHERITED(TBCCrossMatLayerRectangleObject, TBCCrossRectangleObject)

TBCCrossRectangleObject::TBCCrossRectangleObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    : TRectangleObject(x1, y1, x2, y2)
{
    SetFilled(true);
}

void TBCCrossRectangleObject::SetColor2(qint32 value)
{
    ExtentChanged();
    // An unchanged colour ends here and causes no repaint.
    if (value == FColor2)
        return;
    FColor2 = value;
    PaintOnViews();
}

void TBCCrossRectangleObject::CopyFieldsTo(TStreamableObject &target)
{
    TRectangleObject::CopyFieldsTo(target);
    // The fields are written directly, so copying does not repaint the target, which must be of
    // this class.
    auto &t = static_cast<TBCCrossRectangleObject &>(target);
    t.FColor2 = FColor2;
    t.FDirection = FDirection;
}

TBCCrossDrawColors BCCrossDrawColors(qint32 drawState, qint32 color1, qint32 color2)
{
    // -1 means that no state colour applies; states not listed here then use the object's own
    // colours.
    qint32 c = -1;
    switch (drawState) {
    case TGraphObject::stSelectedHighlighted: c = RGBColor(0, 255, 255); break;
    case TGraphObject::stHighlighted: c = RGBColor(0, 255, 0); break;
    case TGraphObject::stSelected: c = RGBColor(0, 128, 0); break;
    default: break;
    }
    // A state colour overrides both object colours: the gradient runs between two shifted tones of
    // it, while hatching and outline take it unchanged.
    if (c != -1)
        return {ShiftColor(c, 250, 250, 250), ShiftColor(c, 180, 180, 180), c, c};
    // Without a colour 2 the greys are used even if colour 1 is set.
    if (color2 == -1)
        return {RGBColor(250, 250, 250), RGBColor(230, 230, 230), RGBColor(192, 192, 192), -1};
    return {color2, color1, RGBColor(192, 192, 192), -1};
}

QString TBCCrossMatLayerRectangleObject::GetHint() const
{
    TDM_CatBCMat *module = DM_CatBCMat();
    if (!FMatLayer || !module)
        return QStringLiteral(" ");
    return module->GetLayerHint(FMatLayer);
}

void TBCCrossMatLayerRectangleObject::Draw(TDrawDevice &device, double) const
{
    const TCustomLayer *layer = GetLayer();
    const TBCCrossDrawColors colors = BCCrossDrawColors(GetDrawState(), GetColor1(), GetColor2());
    // Without a layer the width is 0, which Qt draws as a line one pixel wide at any scale.
    const qint32 penWidth = layer ? layer->GetPenWidth() : 0;
    const qint32 outline = colors.Outline != -1 ? colors.Outline : (layer ? layer->GetPenColor() : 0);
    // Sides may be negative, so the corners are put in order before painting.
    const QRect rect = QRect(QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY())).normalized();
    QPainter &painter = device.Painter();
    // A brush style of -1 defers to the layer; with no layer it stays -1 and no hatching is drawn.
    const qint32 style = GetBrushstyle() == -1 && layer ? layer->GetBrushStyle() : GetBrushstyle();
    // The gradient first; the hatching (when the style is not solid) and the outline over it.
    if (GetGradientDirection() == gdVertical)
        FillGradientVertical(painter, rect, quint32(colors.Start), quint32(colors.End));
    else
        FillGradientHorizontal(painter, rect, quint32(colors.Start), quint32(colors.End));
    // The saved state gives the caller back its pen and brush, both of which are changed below.
    painter.save();
    if (style != 0 && style != -1) {
        painter.setPen(Qt::NoPen);
        SelectDrawBrush(device, TDrawBrush{colors.Hatch, style});
        painter.drawRect(rect);
    }
    painter.setPen(QPen(ColorValueToQColor(quint32(outline)), penWidth));
    // Without this the hatching brush would fill the rectangle again along with the outline.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

void TBCCrossMatLayerRectangleObject::CopyFieldsTo(TStreamableObject &target)
{
    TBCCrossRectangleObject::CopyFieldsTo(target);
    // Only the pointer is copied, so both rectangles refer to the same material layer, which must
    // outlive their use of it.
    static_cast<TBCCrossMatLayerRectangleObject &>(target).FMatLayer = FMatLayer;
}
