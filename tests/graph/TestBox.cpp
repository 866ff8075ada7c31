/*
 * Gives the tests a simple rectangular object that can be drawn, hit, mirrored, copied and
 * streamed. The overrides for drawing, hit tests and the update region take their geometry from
 * Box(), and most overrides add to what TGraphObject does. Two helpers create a coloured layer and
 * place a box on it.
 */
#include "TestBox.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS(TTestBox, TGraphObject, TTestBox::KCode)

void TTestBox::Draw(TDrawDevice &device, double scale) const
{
    // DrawnScale is mutable so that this const method can record the scale for a test to read.
    DrawnScale = scale;
    const QRect b = Box();
    const QPoint corners[4] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
    DrawPolygon(device, corners, 3);
    if (!Text.isEmpty())
        MarkupTextOut(device, b.left() + 1, b.top() + 1, Text);
}

bool TTestBox::IntersectsRect(const QRect &rect, bool withLabels) const
{
    return rect.intersects(Box()) || TGraphObject::IntersectsRect(rect, withLabels);
}

void TTestBox::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    const QRect b = Box();
    region.AddRect(b.left(), b.top(), b.right(), b.bottom());
}

qint32 TTestBox::DistanceTo(qint32 x, qint32 y) const
{
    const QRect b = Box();
    // Zero between the edges, otherwise the gap to the nearer one: for a box from 10 to 20, x = 4
    // gives 6 and x = 15 gives 0.
    const qint32 dx = std::max({b.left() - x, 0, x - b.right()});
    const qint32 dy = std::max({b.top() - y, 0, y - b.bottom()});
    return PointDistance(0, 0, dx, dy);
}

void TTestBox::Load(TObjectStream &stream)
{
    // The reading order must match Store. Text is not part of the record.
    TGraphObject::Load(stream);
    Width = stream.ReadInteger();
    Height = stream.ReadInteger();
}

void TTestBox::Store(TObjectStream &stream)
{
    TGraphObject::Store(stream);
    stream.WriteInteger(Width);
    stream.WriteInteger(Height);
}

void TTestBox::MirrorH(qint32 x)
{
    TGraphObject::MirrorH(x);
    // The position is the left edge, so the width comes off too: axis 50, GetX() 10 and Width 20
    // give 70.
    SetX(2 * x - GetX() - Width);
}

void TTestBox::MirrorV(qint32 y)
{
    TGraphObject::MirrorV(y);
    SetY(2 * y - GetY() - Height);
}

void TTestBox::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    // The cast is unchecked: target must be a TTestBox.
    auto &t = static_cast<TTestBox &>(target);
    t.Width = Width;
    t.Height = Height;
    t.Text = Text;
}

TLayer *BoxLayer(TVectPicture &picture, const QString &name, qint32 colour)
{
    auto *layer = new TLayer();
    layer->SetName(name);
    layer->SetPenColor(colour);
    layer->SetBrushColor(colour);
    picture.AddLayer(layer);
    return layer;
}

TTestBox *BoxOn(TLayer &layer, qint32 x, qint32 y, qint32 width, qint32 height)
{
    auto *box = new TTestBox(x, y, width, height);
    layer.AddObject(box);
    return box;
}
