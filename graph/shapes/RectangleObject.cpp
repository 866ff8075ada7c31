/*
 * Keeps a rectangle as a position plus a signed offset (DX, DY) held by the line base, and works
 * out corners, handles, grips and outline from that pair whenever they are asked for. Loading,
 * point setting and dragging write the pair; drawing, hit testing and connecting only read it. A
 * side may be negative after a drag, and NormalizeRect is the step that makes it positive. The
 * filled flag and the class code describe the same state, so code that sets one sets the other.
 * Loading, filling, point setting and dragging call ExtentChanged before they touch a field.
 */
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/ShapeHints.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

#include <QPolygon>
#include <algorithm>
#include <cstdlib>

ZRG_STREAM_CLASS(TRectangleObject, TLineObject, TRectangleObject::KCode)

namespace {

// Being noreturn, it lets the switches in GetPoint and GetHandle end in a default branch without a
// return value.
[[noreturn]] void RaiseIndexOutOfRange() { throw EListError(QStringLiteral("Index out of range")); }

// Gives a size the direction of another value: WithSign(20, -8) is -20. A zero counts as positive.
qint32 WithSign(qint32 size, qint32 like) { return like < 0 ? -size : size; }

} // namespace

TRectangleObject::TRectangleObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2) : TLineObject(x1, y1, x2, y2)
{
    SetObjClass(KObjClass);
}

void TRectangleObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::Load(stream);
    // The base setter is called directly and the class code set without a comparison, because this
    // class's SetFilled returns early when the flag is unchanged and would then leave the code as
    // the line's record set it.
    TGraphObject::SetFilled(stream.ReadBoolean());
    SetObjClass(GetFilled() ? KFilledObjClass : KObjClass);
}

void TRectangleObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    // Goes past the line's own loader: the two offsets are read here, straight after the common
    // fields.
    TGraphObject::LoadOld(stream);
    qint32 dx = stream.ReadInteger();
    qint32 dy = stream.ReadInteger();
    // Only a size with both sides zero is replaced; 0 x 5 stays a degenerate rectangle.
    if (dx == 0 && dy == 0)
        dx = dy = 1;
    SetPoint(2, QPoint(dx, dy));
    CheckStoredEnd();
    TGraphObject::SetFilled(false);
    SetObjClass(KObjClass);
}

void TRectangleObject::Store(TObjectStream &stream)
{
    // The byte has to follow the line's record, since Load reads it in that place.
    TLineObject::Store(stream);
    stream.WriteBoolean(GetFilled());
}

void TRectangleObject::SetFilled(bool value)
{
    ExtentChanged();
    if (value == GetFilled())
        return;
    TGraphObject::SetFilled(value);
    SetObjClass(value ? KFilledObjClass : KObjClass);
}

QPoint TRectangleObject::GetPoint(qint32 index) const
{
    switch (index) {
    case 0: return QPoint(0, 0);
    case 1: return QPoint(GetDX(), 0);
    case 2: return QPoint(GetDX(), GetDY());
    case 3: return QPoint(0, GetDY());
    default: RaiseIndexOutOfRange();
    }
}

void TRectangleObject::SetPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    // Corners 1 and 3 have no storage of their own, so they cannot be set. Corner 2 is the line's
    // point 1, its end offset.
    if (index == 0)
        TGraphObject::SetPoint(0, point);
    else if (index == 2)
        TLineObject::SetPoint(1, point);
    else
        RaiseIndexOutOfRange();
}

QPoint TRectangleObject::GetHandle(qint32 index) const
{
    const qint32 dx = GetDX(), dy = GetDY();
    // Halves are rounded as in CreateGrips, so handles and grips share the same midpoints. With DX
    // = 10 and DY = 4, handle 3 is (10, 2).
    const qint32 hx = RoundReal(dx / 2.0), hy = RoundReal(dy / 2.0);
    switch (index) {
    case 0: return QPoint(0, 0);
    case 1: return QPoint(hx, 0);
    case 2: return QPoint(dx, 0);
    case 3: return QPoint(dx, hy);
    case 4: return QPoint(dx, dy);
    case 5: return QPoint(hx, dy);
    case 6: return QPoint(0, dy);
    case 7: return QPoint(0, hy);
    default: RaiseIndexOutOfRange();
    }
}

QPolygon TRectangleObject::Corners() const
{
    const qint32 x = GetX(), y = GetY(), x2 = GetEndX(), y2 = GetEndY();
    return QPolygon({QPoint(x, y), QPoint(x2, y), QPoint(x2, y2), QPoint(x, y2), QPoint(x, y)});
}

void TRectangleObject::DrawCorners(TDrawDevice &device, const QPolygon &corners) const
{
    // The number passed is one less than the points used: 3 covers the four corners of the area, 4
    // takes in the repeated first corner that closes the outline.
    if (GetFilled())
        DrawPolygon(device, corners.constData(), 3);
    else
        DrawPolyline(device, corners.constData(), 4);
}

void TRectangleObject::Draw(TDrawDevice &device, double) const { DrawCorners(device, Corners()); }

void TRectangleObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    QPolygon corners = Corners();
    // Rotates a copy of the absolute corners about the origin and then shifts it by (x0, y0); the
    // stored position and offset stay as they are.
    for (QPoint &p : corners)
        p = RotatePoint(p.x(), p.y(), c, n) + QPoint(x0, y0);
    DrawCorners(device, corners);
}

void TRectangleObject::CreateGrips(TVectPicture &picture)
{
    // The line's grips come first and serve the position and the opposite corner; the numbers set
    // below are the ones DragHandle switches on.
    TLineObject::CreateGrips(picture);
    const double angle = GetTotalAngle();
    const qint32 x = GetX(), y = GetY(), dx = GetDX(), dy = GetDY();
    const qint32 hx = RoundReal(dx / 2.0), hy = RoundReal(dy / 2.0);
    picture.SetGrip(3, new TSelector(this, angle, 0, 3, x, y + dy));
    picture.SetGrip(4, new TSelector(this, angle, 0, 4, x + dx, y));
    picture.SetGrip(5, new TSelector(this, angle, 12, 5, x + hx, y));
    picture.SetGrip(6, new TSelector(this, angle, 12, 6, x + hx, y + dy));
    picture.SetGrip(7, new TSelector(this, angle, 11, 7, x, y + hy));
    picture.SetGrip(8, new TSelector(this, angle, 11, 8, x + dx, y + hy));
}

void TRectangleObject::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    qint32 left = GetX(), top = GetY(), w = GetDX(), h = GetDY();
    switch (index) {
    case 1:
        // The size is computed before left and top are overwritten, which keeps the far corner
        // fixed: left 10, width 20 and x = 15 give width 15 and left 15, so the right side stays
        // at 30.
        w = left + w - x;
        h = top + h - y;
        left = x;
        top = y;
        break;
    case 2:
    case -1:
        w = x - left;
        h = y - top;
        break;
    case 3:
        w = left + w - x;
        left = x;
        h = y - top;
        break;
    case 4:
        h = top + h - y;
        top = y;
        w = x - left;
        break;
    case 5:
        // Moving the side and shrinking the height by the same amount holds the bottom still: top
        // 10, height 20, dy 3 become 13 and 17.
        top += dy;
        h -= dy;
        break;
    case 6: h += dy; break;
    case 7:
        left += dx;
        w -= dx;
        break;
    case 8: w += dx; break;
    default: return;
    }
    const bool corner = index == -1 || (index >= 1 && index <= 4);
    if (corner && DrawKeyDown(TDrawKey::Shift)) {
        // The longer side wins and each side keeps its direction, so w = -8, h = 5 becomes -8 x 8.
        // Grips 1, 3 and 4 then move the position back from the fixed corner; grips 2 and -1 have
        // the position itself as the fixed corner.
        const qint32 side = std::max(std::abs(w), std::abs(h));
        const qint32 oppositeX = left + w, oppositeY = top + h;
        const qint32 squareW = WithSign(side, w), squareH = WithSign(side, h);
        switch (index) {
        case 1:
            left = oppositeX - squareW;
            top = oppositeY - squareH;
            break;
        case 3: left = oppositeX - squareW; break;
        case 4: top = oppositeY - squareH; break;
        default: break;
        }
        w = squareW;
        h = squareH;
    }
    SetX(left);
    SetY(top);
    TLineObject::SetPoint(1, QPoint(w, h));
    ReplaceAttached();
}

void TRectangleObject::NormalizeRect()
{
    bool changed = false;
    // A zone keeps its label's offsets from its position, which moved.
    const bool offsets = HasZoneLabelOffsets();
    if (GetDX() < 0) {
        // The position must move before the sign flips, and the label is corrected after it with
        // the positive width. X = 50, DX = -20 and label offset 5 become 30, 20 and 25, leaving
        // the label at 55. An undefined offset stays undefined.
        SetX(GetX() + GetDX());
        SetDX(-GetDX());
        if (offsets && GetZoneLabelDX() != UndefInt)
            SetZoneLabelDX(GetZoneLabelDX() + GetDX());
        changed = true;
    }
    if (GetDY() < 0) {
        SetY(GetY() + GetDY());
        SetDY(-GetDY());
        if (offsets && GetZoneLabelDY() != UndefInt)
            SetZoneLabelDY(GetZoneLabelDY() + GetDY());
        changed = true;
    }
    if (changed)
        GeometryChanged();
}

qint32 TRectangleObject::DistanceTo(qint32 x, qint32 y) const
{
    return PointToRectDistance(x, y, GetX(), GetY(), GetEndX(), GetEndY());
}

bool TRectangleObject::IntersectsRect(const QRect &rect, bool) const
{
    // A query rectangle dragged right to left or upwards is put in order first, so left and top
    // are the low edges.
    const QRect box = rect.normalized();
    return RectsOverlap(GetX(), GetY(), GetEndX(), GetEndY(), box.left(), box.top(), box.right(), box.bottom());
}

void TRectangleObject::AddToUpdateRegion(TUpdateRegion &region) const { TLineObject::AddToUpdateRegion(region); }

TGraphObject *TRectangleObject::NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle)
{
    qint32 x = p.x(), y = p.y();
    // Moves x and y onto the outline. The caller gets the absolute point in p, while the shared
    // object holds it relative to the position: (120, 50) on a rectangle at (100, 50) is stored as
    // (20, 0). The next connection query overwrites that object, so its values must be used before
    // then.
    NearestRectOutlinePoint(x, y, GetX(), GetY(), GetEndX(), GetEndY());
    p = QPoint(x, y);
    angle = GetTotalAngle();
    TRelativeConnectionPointObject &shared = SharedConnectionPoint();
    shared.SetX(x - GetX());
    shared.SetY(y - GetY());
    return &shared;
}

QString TRectangleObject::GetBaseHint() const
{
    if (!GetLayer())
        return {};
    // DY is negated so that upward offsets show as positive; converting to double first keeps the
    // lowest integer from overflowing.
    return PositionOffsetHint(*this, GetDX(), -double(GetDY())) + LayerHintTail(*this);
}
