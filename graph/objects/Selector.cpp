/*
 * Creates, sizes, paints, hit-tests and drags the grips of a drawing object. The kind, kept as the
 * object's type, selects the shape and how a drag is constrained. Draw computes the size for the
 * current scale and leaves it in FSize, which hit tests and update regions then use without
 * knowing the scale. A drag is passed on to the owner's handle first, and the grip then follows by
 * the same distance.
 */
#include "graph/objects/Selector.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/EditorSettings.h"
#include "graph/objects/ObjectHost.h"
#include "graph/objects/UpdateRegion.h"

#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TSelector, TGraphObject)

namespace {

// The segment meets the rectangle: the boxes overlap and the segment is axis-parallel, has an
// end inside, or crosses one of the sides.
bool SegmentMeetsRect(const QPoint &a, const QPoint &b, const QRect &rect)
{
    const QRect box = QRect(a, b).normalized();
    if (box.left() > rect.right() || box.right() < rect.left() || box.top() > rect.bottom() ||
        box.bottom() < rect.top())
        return false;
    // With overlapping boxes, an axis-parallel segment must meet the rectangle, so no side needs
    // testing.
    if (a.x() == b.x() || a.y() == b.y() || rect.contains(a) || rect.contains(b))
        return true;
    const auto side = [](const QPoint &p, const QPoint &q, const QPoint &r) {
        // The products are formed as double because coordinate differences multiplied as int could
        // overflow. Only the sign is returned, 0 for a point on the line.
        const double v = double(q.x() - p.x()) * (r.y() - p.y()) - double(q.y() - p.y()) * (r.x() - p.x());
        return (v > 0) - (v < 0);
    };
    const QPoint corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const QPoint &c = corners[i], &d = corners[(i + 1) % 4];
        // Both pairs of ends must lie on opposite sides of the other line, or on it, so touching
        // counts. For the segment (0,10)-(10,0) and a rectangle with corners (0,0) and (3,3) the
        // boxes overlap, but all corners lie on one side and the answer is false.
        if (side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0)
            return true;
    }
    return false;
}

// Distance from a point to the outline of the rectangle.
double DistanceToOutline(const QPoint &p, const QRect &r)
{
    // Both distances are 0 inside the rectangle. For a rectangle from 0 to 10 on both axes, the
    // point (13,14) gives 3 and 4, hence 5, while (2,5) lies inside and gives 2, the way to the
    // nearest side.
    const double dx = std::max({double(r.left() - p.x()), 0.0, double(p.x() - r.right())});
    const double dy = std::max({double(r.top() - p.y()), 0.0, double(p.y() - r.bottom())});
    if (dx > 0 || dy > 0)
        return std::hypot(dx, dy);
    return std::min({p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()});
}

} // namespace

TSelector::TSelector(TGraphObject *owner, double angle, qint32 kind, qint32 index, qint32 x, qint32 y)
    : TGraphObject(x, y), Angle(angle), Index(index), OwnerObject(owner)
{
    SetObjClass(KObjClass);
    StoreTyp(kind);
}

TSelector *TSelector::CreateWithOffset(TGraphObject *owner, double angle, qint32 kind, qint32 index,
                                       const QPoint &point, qint32 x, qint32 y)
{
    auto *grip = new TSelector(owner, angle, kind, index, x, y);
    // The offset is kept relative to the grip, so the end of the line drawn for kinds 20 and 21
    // travels with it.
    grip->OffsetX = point.x() - x;
    grip->OffsetY = point.y() - y;
    return grip;
}

TSelector::~TSelector()
{
    // The drawing may still be dragging this grip and must drop it before the memory goes. A grip
    // without a host has nobody to tell.
    if (TObjectHost *picture = GetHost())
        picture->ForgetGrip(this);
}

qint32 TSelector::SizeAtScale(double scale)
{
    const TEditorSettings &config = EditorSettings();
    const double units = config.GetSelectorSize() * std::abs(scale);
    const double zoom = scale != 0 ? std::abs(100.0 / scale) : 0;
    // From a zoom of 200 up, the factor gains the square of the zoom: 0.08 at 200 (scale 0.5) and
    // 0.32 at 400 (scale 0.25).
    const double factor = zoom < 200 ? config.GetSelectorScale()
                                     : (zoom / 10) * (zoom / 10) * 2 / 10000 + config.GetSelectorScale();
    qint32 s = std::max(1, RoundReal(units * factor));
    const qint32 q = std::max(1, RoundReal(s / 4.0));
    // Rounds to a whole number of quarters, so 9 becomes 8 and anything smaller than 4 becomes 4.
    // After both reductions below, the result is still at least 2.
    s = 4 * q;
    if (std::abs(scale) < 0.5)
        --s;
    if (std::abs(scale) < 0.25)
        --s;
    return s;
}

QPoint TSelector::PartnerPoint() const
{
    if (!OwnerObject)
        return QPoint(GetX(), GetY());
    // An Index not divisible by 3 refers to the point two before it, so Index 5 and Index 3 both
    // lead to point 3. Index 1 gives -1 and falls back to the grip's own position.
    const qint32 index = Index % 3 != 0 ? Index - 2 : Index;
    if (index < 0 || index >= OwnerObject->GetPointCount())
        return QPoint(GetX(), GetY());
    return OwnerObject->GetAbsPoint(index);
}

void TSelector::Draw(TDrawDevice &device, double scale) const
{
    // Set before the early return for kind 3, so that an invisible grip also has a current size
    // for hit tests.
    FSize = SizeAtScale(scale);
    const qint32 kind = Kind();
    if (kind == 3)
        return;
    const TEditorSettings &config = EditorSettings();
    const bool found = GetDrawState() == stHighlighted || GetDrawState() == stSelectedHighlighted;
    qint32 brushColour = found ? config.GetFoundSelObjectColor() : KBrushColor;
    // These kinds keep their own brush even when highlighted; then only the pen shows the state.
    if (kind == 8)
        brushColour = 0x640064;
    else if (kind == 9 || kind == 10)
        brushColour = 0x646400;
    SelectDrawPen(device, TDrawPen{found ? DrawingContext().SelectorColor : 0, 0, 0});
    SelectDrawBrush(device, TDrawBrush{brushColour, 0});
    const qint32 x = GetX(), y = GetY(), s = FSize, q = std::max(1, RoundReal(s / 4.0));
    const auto square = [&](qint32 h) {
        const QPoint p[4] = {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
        // The count passed is one less than the number of points, here and in the other polygons.
        DrawPolygon(device, p, 3);
    };
    const auto diamond = [&] {
        const QPoint p[4] = {{x - s - 1, y}, {x, y - s - 1}, {x + s + 1, y}, {x, y + s + 1}};
        DrawPolygon(device, p, 3);
    };
    switch (kind) {
    case 1:
    case 5:
    case 6:
    case 9: diamond(); break;
    case 2: {
        const QPoint partner = PartnerPoint();
        // DrawSegment takes its end point with y before x.
        DrawSegment(device, x, y, partner.y(), partner.x());
        DrawCircleMarker(device, x, y, s);
        break;
    }
    case 4: DrawCircleMarker(device, x, y, s); break;
    case 7:
        DrawSegment(device, x - s, y - s, y + s, x + s);
        DrawSegment(device, x - s, y + s, y - s, x + s);
        break;
    case 11: {
        // The outline runs round both arrow heads and returns to its start. With s = 8 and q = 2
        // the tips lie 12 units from the centre and the shaft is 4 high.
        const QPoint p[10] = {{x + q, y - q}, {x + q, y - s - 1}, {x + s + 2 * q, y}, {x + q, y + s + 1},
                              {x + q, y + q}, {x - q, y + q},     {x - q, y + s + 1}, {x - s - 2 * q, y},
                              {x - q, y - s - 1}, {x + q, y - q}};
        DrawPolygon(device, p, 9);
        break;
    }
    case 12: {
        const QPoint p[10] = {{x - q, y + q}, {x - s - 1, y + q}, {x, y + s + 2 * q}, {x + s + 1, y + q},
                              {x + q, y + q}, {x + q, y - q},     {x + s + 1, y - q}, {x, y - s - 2 * q},
                              {x - s - 1, y - q}, {x - q, y + q}};
        DrawPolygon(device, p, 9);
        break;
    }
    case 17: square(s + 1); break;
    case 20:
    case 21: DrawSegment(device, x, y, y + OffsetY, x + OffsetX); break;
    default: square(s); break;
    }
}

bool TSelector::IntersectsRect(const QRect &rect, bool withLabels) const
{
    const QPoint at(GetX(), GetY());
    const qint32 kind = Kind();
    // The line to the partner point belongs to the grip, so a rectangle that meets only the line
    // also hits.
    if (kind == 2 && SegmentMeetsRect(at, PartnerPoint(), rect))
        return true;
    if ((kind == 20 || kind == 21) &&
        (TGraphObject::IntersectsRect(rect, withLabels) || SegmentMeetsRect(at, at + QPoint(OffsetX, OffsetY), rect)))
        return true;
    const bool inside = at.x() > rect.left() && at.x() < rect.right() && at.y() > rect.top() && at.y() < rect.bottom();
    // A grip outside the rectangle still hits when its centre is within half its side of the
    // outline.
    return inside || DistanceToOutline(at, rect) <= FSize;
}

void TSelector::AddToUpdateRegion(TUpdateRegion &region) const
{
    // Uses the size of the last paint, or the initial 1 for a grip not yet painted.
    const qint32 x = GetX(), y = GetY(), s = FSize, q = std::max(1, RoundReal(s / 4.0));
    switch (Kind()) {
    case 11: region.AddRect(x - s - 2 * q, y - s, x + 2 * s - 2 * q, y + s); break;
    case 12: region.AddRect(x - s, y - s - 2 * q, x + 2 * s, y + s + 2 * q); break;
    default: region.AddRect(x - s, y - s, x + s, y + s); break;
    }
    if (Kind() == 2) {
        const QPoint p = PartnerPoint();
        region.AddRect(p.x() - 1, p.y() - 1, p.x() + 1, p.y() + 1);
    } else if (Kind() == 20 || Kind() == 21) {
        region.AddRect(x + OffsetX - 1, y + OffsetY - 1, x + OffsetX + 1, y + OffsetY + 1);
    }
}

qint32 TSelector::DistanceTo(qint32 x, qint32 y) const { return PointDistance(x, y, GetX(), GetY()); }

void TSelector::MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy)
{
    ExtentChanged();
    if (!OwnerObject)
        return;
    const qint32 kind = Kind();
    if (kind == 11 || kind == 12) {
        // Here (x, y) is where the drag ends, so the start is found by going back by (dx, dy).
        const QPoint from(x - dx, y - dy);
        if (OwnerObject->IsRotated()) {
            // The axis is locked in the owner's local coordinates: the end takes over the start's
            // other coordinate, and the way back to global coordinates gives the distance allowed.
            const QPoint localFrom = OwnerObject->ToLocal(from);
            QPoint localTo = OwnerObject->ToLocal(QPoint(x, y));
            if (kind == 11)
                localTo.setY(localFrom.y());
            else
                localTo.setX(localFrom.x());
            const QPoint to = OwnerObject->ToGlobal(localTo);
            dx = to.x() - from.x();
            dy = to.y() - from.y();
        } else if (kind == 11) {
            dy = 0;
        } else {
            dx = 0;
        }
        // The end point must match the reduced distance. A drag of kind 11 to (110,55) by (10,5)
        // starts at (100,50) and ends at (110,50).
        x = from.x() + dx;
        y = from.y() + dy;
    }
    // Tested after the axis lock, since a drag straight across an arrow leaves no movement and
    // must not begin a move.
    if (dx == 0 && dy == 0)
        return;
    if (OwnerObject->GetState() != stMoving)
        OwnerObject->BeginMove();
    else
        OwnerObject->PaintOnViews();
    if (OwnerObject->GetObjOptions() & goNewPosition)
        OwnerObject->MoveFinished();
    // The y coordinate comes last, after the distances.
    OwnerObject->DragHandle(Index, x, Param1, Param2, dx, dy, y);
    OwnerObject->SetObjOptions(OwnerObject->GetObjOptions() & ~goNewPosition);
    OwnerObject->PaintOnViews();
    // The grip moves by the constrained distance, so it stays with the handle.
    MoveBy(dx, dy);
}

void TSelector::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    auto &grip = static_cast<TSelector &>(target);
    // The angle is not carried over; the copy gets the member's default value. The owner is
    // shared, not copied.
    grip.Angle = -1e17;
    grip.Index = Index;
    grip.Param1 = Param1;
    grip.Param2 = Param2;
    grip.OwnerObject = OwnerObject;
}
