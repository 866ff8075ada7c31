/*
 * Extends a line object by a third corner, kept like the line's end as an offset from the
 * position. Most operations let the line handle the first two corners and then treat the third in
 * the same way. Since the offset is relative to vertex 0, moving the position alone carries the
 * third corner along, and code that must keep that corner in place has to correct the offset. The
 * class code follows the filled flag and is set again on loading and whenever the flag changes.
 */
#include "graph/shapes/TriangleObject.h"

#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/ShapeHints.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>

ZRG_STREAM_CLASS(TTriangleObject, TLineObject, TTriangleObject::KCode)

TTriangleObject::TTriangleObject(qint32 x, qint32 y) : TLineObject(x, y, x, y) { SetObjClass(KObjClass); }

void TTriangleObject::ReadThirdVertex(TObjectStream &stream)
{
    // Needs the position, so the line's part of the record must be read first. The sums are formed
    // in 64 bits because X = 2147483647 with DX3 = 10 would overflow a 32-bit sum before it could
    // be checked.
    FDX3 = stream.ReadInteger();
    FDY3 = stream.ReadInteger();
    CheckedStoredCoordinate(qint64(GetX()) + FDX3);
    CheckedStoredCoordinate(qint64(GetY()) + FDY3);
}

void TTriangleObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::Load(stream);
    ReadThirdVertex(stream);
    // Follows the order in which Store writes: the line, DX3, DY3, then the flag.
    TGraphObject::SetFilled(stream.ReadBoolean());
    SetObjClass(GetFilled() ? KFilledObjClass : KObjClass);
}

void TTriangleObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::LoadOld(stream);
    ReadThirdVertex(stream);
    TGraphObject::SetFilled(true);
    SetObjClass(KFilledObjClass);
}

void TTriangleObject::Store(TObjectStream &stream)
{
    TLineObject::Store(stream);
    stream.WriteInteger(FDX3);
    stream.WriteInteger(FDY3);
    stream.WriteBoolean(GetFilled());
}

void TTriangleObject::CopyFieldsTo(TStreamableObject &target)
{
    TLineObject::CopyFieldsTo(target);
    auto &t = static_cast<TTriangleObject &>(target);
    t.FDX3 = FDX3;
    t.FDY3 = FDY3;
}

void TTriangleObject::SetFilled(bool value)
{
    ExtentChanged();
    TLineObject::SetFilled(value);
    SetObjClass(value ? KFilledObjClass : KObjClass);
}

QPoint TTriangleObject::GetPoint(qint32 index) const
{
    // Point indices start at 0 but grip indices at 1, so this corner is point 2 here and grip 3 in
    // GetGripPosition and DragHandle.
    return index == 2 ? QPoint(FDX3, FDY3) : TLineObject::GetPoint(index);
}

void TTriangleObject::SetPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    if (index != 2) {
        TLineObject::SetPoint(index, point);
        return;
    }
    FDX3 = point.x();
    FDY3 = point.y();
}

QPoint TTriangleObject::GetGripPosition(qint32 index) const
{
    return index == 3 ? QPoint(GetX() + FDX3, GetY() + FDY3) : TLineObject::GetGripPosition(index);
}

void TTriangleObject::DrawCorners(TDrawDevice &device, const QPoint (&corners)[3]) const
{
    if (GetFilled()) {
        // Both drawing calls get one less than the number of points: 2 for the three corners, 3
        // for the outline, which repeats the first corner to close itself.
        DrawPolygon(device, corners, 2);
        return;
    }
    const QPoint closed[4] = {corners[0], corners[1], corners[2], corners[0]};
    DrawPolyline(device, closed, 3);
}

void TTriangleObject::Draw(TDrawDevice &device, double) const
{
    const QPoint corners[3] = {QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY()), QPoint(GetX() + FDX3, GetY() + FDY3)};
    DrawCorners(device, corners);
}

void TTriangleObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    // The same turn and shift as in TransformPosition, applied to the drawn corners only; the
    // stored geometry stays as it is.
    const QPoint o(x0, y0);
    const QPoint corners[3] = {RotatePoint(GetX(), GetY(), c, n) + o, RotatePoint(GetEndX(), GetEndY(), c, n) + o,
                               RotatePoint(GetX() + FDX3, GetY() + FDY3, c, n) + o};
    DrawCorners(device, corners);
}

void TTriangleObject::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    // The absolute corner is computed before the line moves the position; afterwards GetX and GetY
    // would already be the transformed ones. The offset is then taken again from the new position.
    const QPoint third = RotatePoint(GetX() + FDX3, GetY() + FDY3, c, n) + QPoint(x0, y0);
    TLineObject::TransformPosition(x0, y0, c, n);
    FDX3 = third.x() - GetX();
    FDY3 = third.y() - GetY();
}

void TTriangleObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TLineObject::ScaleBy(fx, fy);
    FDX3 = RoundReal(fx * FDX3);
    FDY3 = RoundReal(fy * FDY3);
}

void TTriangleObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TLineObject::MirrorH(x);
    // Only the sign changes, as vertex 0 is mirrored by the line. About x = 150, X = 100 goes to
    // 200 and a corner at 110 (DX3 = 10) to 190, which is DX3 = -10.
    FDX3 = -FDX3;
}

void TTriangleObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TLineObject::MirrorV(y);
    FDY3 = -FDY3;
}

qint32 TTriangleObject::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 x3 = GetX() + FDX3, y3 = GetY() + FDY3;
    // The line gives the distance to edge 0-1; the other two edges are added here. The inside is
    // not tested, so a point within a filled triangle also gets its distance to an edge.
    qint32 d = TLineObject::DistanceTo(x, y);
    d = MinDefinedInt(d, SegmentDistance(x, y, GetX(), GetY(), x3, y3));
    return MinDefinedInt(d, SegmentDistance(x, y, GetEndX(), GetEndY(), x3, y3));
}

bool TTriangleObject::HitRect(const QRect &rect) const
{
    // The rectangle is normalised so that one dragged out to the left or upwards works too. With
    // all corners inside, the whole triangle is inside.
    return TLineObject::HitRect(rect) && rect.normalized().contains(GetX() + FDX3, GetY() + FDY3);
}

bool TTriangleObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TLineObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect box = rect.normalized();
    return BoxesOverlap(GetX(), GetY(), GetX() + FDX3, GetY() + FDY3, box.left(), box.top(), box.right(), box.bottom());
}

void TTriangleObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TLineObject::AddToUpdateRegion(region);
    region.AddRect(GetX(), GetY(), GetX() + FDX3, GetY() + FDY3);
}

void TTriangleObject::CreateGrips(TVectPicture &picture)
{
    TLineObject::CreateGrips(picture);
    picture.SetGrip(3, new TSelector(this, GetTotalAngle(), 0, 3, GetX() + FDX3, GetY() + FDY3));
}

void TTriangleObject::AfterInsert()
{
    ExtentChanged();
    // Both offsets zero means that all three corners share one x, so the third is moved by one
    // unit to give the shape a width; likewise for y.
    if (GetDX() == 0 && FDX3 == 0)
        FDX3 = 1;
    if (GetDY() == 0 && FDY3 == 0)
        FDY3 = 1;
    TLineObject::AfterInsert();
}

void TTriangleObject::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32, qint32, qint32 y)
{
    ExtentChanged();
    qint32 dx = GetDX(), dy = GetDY();
    if (index == 1) {
        // The shift is taken before the position changes and added to both offsets, which keeps
        // the other corners in place. With X = 100, DX = 50 and DX3 = 10, dragging to 120 gives DX
        // = 30 and DX3 = -10, so they stay at 150 and 110.
        const qint32 sx = GetX() - x, sy = GetY() - y;
        dx += sx;
        dy += sy;
        FDX3 += sx;
        FDY3 += sy;
        SetX(x);
        SetY(y);
    } else if (index == 2 || index == -1) {
        dx = x - GetX();
        dy = y - GetY();
    } else if (index == 3) {
        FDX3 = x - GetX();
        FDY3 = y - GetY();
    }
    // The limit applies to the offsets, not the coordinates. If moving vertex 0 pushes an offset
    // past it, that corner is pulled along: from X = 0 with DX = 32000, a drag to -100 leaves the
    // end at 31900.
    const auto clamp = [](qint32 v) { return std::clamp(v, -KMaxOffset, KMaxOffset); };
    FDX3 = clamp(FDX3);
    FDY3 = clamp(FDY3);
    SetPoint(1, QPoint(clamp(dx), clamp(dy)));
    ReplaceAttached();
}

QString TTriangleObject::GetBaseHint() const
{
    // An object that is not in a layer has no hint.
    if (!GetLayer())
        return {};
    QString hint = ObjClassCaption(GetObjClass());
    const QPoint corners[3] = {QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY()), QPoint(GetX() + FDX3, GetY() + FDY3)};
    for (int i = 0; i < 3; ++i)
        hint += QStringLiteral("  X%1=").arg(i + 1) + MetresText(ShownX(*this, corners[i].x())) +
                QStringLiteral("  Y%1=").arg(i + 1) + MetresText(ShownY(*this, corners[i].y()));
    return hint + LayerHintTail(*this);
}
