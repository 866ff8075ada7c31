/*
 * Implements a drawing object that is nothing but one position, with its labels left to
 * TGraphObject. Mirroring, distance, update region and rectangle test each combine the base's work
 * with the point's own. Methods that move the point call ExtentChanged before they touch X or Y.
 * ChangeBlockTyp serves descendants that carry a type: it gathers the old and new areas into one
 * region and invalidates that once.
 */
#include "graph/shapes/PointObject.h"
#include "graph/objects/ShapeHints.h"

#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/items/DatObject.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"

#include <QPainter>

ZRG_STREAM_CLASS(TPointObject, TGraphObject, TPointObject::KCode)

TPointObject::TPointObject(qint32 x, qint32 y) : TOwnClassShape(x, y) { SetObjClass(KObjClass); }

void TPointObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TGraphObject::MirrorH(x);
    // Doubling in floating point keeps 2x from overflowing 32 bits; a mirror line at 100 takes X
    // from 30 to 170.
    SetX(RoundReal(2.0 * x - GetX()));
}

void TPointObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TGraphObject::MirrorV(y);
    SetY(RoundReal(2.0 * y - GetY()));
}

qint32 TPointObject::DistanceTo(qint32 x, qint32 y) const
{
    return MinDefinedInt(TGraphObject::DistanceTo(x, y), PointDistance(x, y, GetX(), GetY()));
}

void TPointObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    region.AddPoint(GetX(), GetY());
}

void TPointObject::Draw(TDrawDevice &device, double) const
{
    const bool moving = GetDrawState() == stMoving;
    QPainter &painter = device.Painter();
    if (moving) {
        // Drawn twice the moving cross leaves the picture as it was.
        painter.save();
        // Black is zero, so NOT source is all ones and the XOR inverts the pixels under the cross;
        // a white pen would change nothing.
        painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    }
    // The arguments run x1, y1, y2, x2: a point at (10, 20) gives 9, 20, 20, 11, the line from (9,
    // 20) to (11, 20).
    DrawSegment(device, GetX() - 1, GetY(), GetY(), GetX() + 1);
    DrawSegment(device, GetX(), GetY() - 1, GetY() + 1, GetX());
    if (moving)
        painter.restore();
}

bool TPointObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    return rect.contains(GetX(), GetY()) || TGraphObject::IntersectsRect(rect, withLabels);
}

void TPointObject::CreateGrips(TVectPicture &picture)
{
    if (GetObjClass() == KObjClass)
        picture.SetGrip(1, new TSelector(this, GetTotalAngle(), 0, 1, GetX(), GetY()));
}

void TPointObject::DragHandle(qint32, qint32 x, qint32, qint32, qint32, qint32, qint32 y)
{
    ExtentChanged();
    SetX(x);
    SetY(y);
}

QString TPointObject::GetBaseHint() const
{
    if (!GetLayer())
        return {};
    return PositionHint(*this) + LayerHintTail(*this);
}

bool TPointObject::ChangeBlockTyp(qint32 value)
{
    // None is 0xFFFF here, which as a qint16 is -1 and so compares equal to a stored -1.
    if (value < 0 || value == UndefInt)
        value = 0xFFFF;
    if (qint16(value) == GetStoredTyp())
        return false;
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    StoreTyp(value == 0xFFFF ? -1 : value);
    if (GetDataObject())
        GetDataObject()->SetTyp(value);
    Recalculate();
    if (TGraphObject *partner = GetSynchroObject()) {
        partner->AddToUpdateRegion(region);
        partner->Recalculate();
        partner->AddToUpdateRegion(region);
    }
    AddToUpdateRegion(region);
    InvalidateArea(region);
    return true;
}
