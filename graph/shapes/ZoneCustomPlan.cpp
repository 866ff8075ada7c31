/*
 * Adds hatching, wall dragging and label-driven selection reports to a polygon. CreateGrips puts a
 * grip at the middle of each edge that has a length, numbered after the polygon's own grips, and
 * DragHandle reads those numbers back to find the edge's two vertices. Edge drags work on absolute
 * points and return through SetAbsolutePoints, which makes the first one the position again. The
 * orthogonal flag is stored after the polygon's record and makes walls move parallel to
 * themselves.
 */
#include "graph/shapes/ZoneCustomPlan.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawPointRules.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/shapes/HatchFill.h"
#include "graph/shapes/LabelObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

ZRG_STREAM_CLASS_INHERITED(TZoneCustom_Plan, TPolygonObject)

namespace {
// The grid snapping of the window that shows the drawing (none without a window or with Alt held).
QPoint SnappedToWindowGrid(const TVectPicture &picture, const QPoint &point)
{
    // Alt is asked each time, so holding it switches the snapping off only for that call.
    if (!picture.SnapStepSource || DrawKeyDown(TDrawKey::LeftAlt) || DrawKeyDown(TDrawKey::RightAlt))
        return point;
    return SnapToGrid(point, picture.SnapStepSource(), QPoint(picture.GetZeroX(), picture.GetZeroY()));
}
} // namespace

void TZoneCustom_Plan::Load(TObjectStream &stream)
{
    ExtentChanged();
    TPolygonObject::Load(stream);
    FOrtoEdit = stream.ReadBoolean();
}

void TZoneCustom_Plan::Store(TObjectStream &stream)
{
    TPolygonObject::Store(stream);
    stream.WriteBoolean(FOrtoEdit);
}

void TZoneCustom_Plan::CopyFieldsTo(TStreamableObject &target)
{
    TPolygonObject::CopyFieldsTo(target);
    static_cast<TZoneCustom_Plan &>(target).FOrtoEdit = FOrtoEdit;
}

void TZoneCustom_Plan::Draw(TDrawDevice &device, double scale) const
{
    const qint32 n = GetPointCount();
    if (GetVisible() && n >= 3 && GetHatchStyle() != 1) {
        // HatchFillPolygon is given only the count, so the corners must be in the shared point
        // buffer before the call.
        EnsurePointBuffer(n + 1);
        QVector<QPoint> &buffer = PointBuffer();
        const std::vector<QPoint> points = AbsolutePoints();
        std::copy(points.begin(), points.end(), buffer.begin());
        QPainter &painter = device.Painter();
        // A copy, since the painter's pen is replaced below and the outline drawn at the end needs
        // the former one.
        const QPen pen = painter.pen();
        QPen hatch = pen;
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale. In the normal state the hatch
        // takes the brush colour; in other states it keeps the colour of the pen.
        hatch.setWidth(0);
        if (GetDrawState() == stNormal)
            hatch.setColor(painter.brush().color());
        painter.setPen(hatch);
        HatchFillPolygon(device, n, GetHatchStyle(), 10, scale);
        painter.setPen(pen);
    }
    TPolygonObject::Draw(device, scale);
}

bool TZoneCustom_Plan::ConstrainVertex(qint32 command)
{
    // Command 1 leaves an empty set in place, whether or not one existed, while 1000 removes the
    // set itself. Other commands change nothing, and the result is false in each case.
    if (command == 1) {
        if (FIndexSet)
            FIndexSet->clear();
        else
            FIndexSet = std::make_unique<std::set<qint32>>();
    } else if (command == 1000) {
        FIndexSet.reset();
    }
    return false;
}

TGraphObject *TZoneCustom_Plan::NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle)
{
    TGraphObject *result = TPolygonObject::NearestConnectionPoint(asking, p, angle);
    const qint32 kind = asking ? asking->GetBaseObjClass() : 0;
    // For these classes the polygon's answer stands as it is. Others, and a call without an asking
    // object (kind 0), go on to SnapToVertex.
    const bool anywhere = (kind >= 86 && kind <= 90) || kind == 110 || kind == 111 || kind == 115;
    if (!anywhere)
        SnapToVertex(p, false, UndefReal, result);
    return result;
}

void TZoneCustom_Plan::LabelSelected(TGraphObject *label)
{
    TPolygonObject::LabelSelected(label);
    // The zone itself, not the label, is reported as selected, and only while it is in its normal
    // state and belongs to a layer and a picture.
    if (dynamic_cast<TCustomLabelObject *>(label) && GetDrawState() == stNormal && GetLayer())
        if (TVectPicture *picture = PictureOfObject())
            picture->ReportSelChange(this, true);
}

void TZoneCustom_Plan::LabelDeselected(TGraphObject *label)
{
    TPolygonObject::LabelDeselected(label);
    if (dynamic_cast<TCustomLabelObject *>(label) && GetDrawState() == stNormal && GetLayer())
        if (TVectPicture *picture = PictureOfObject())
            picture->ReportSelChange(this, false);
}

bool TZoneCustom_Plan::CanDelete() const { return GetLayer() && !IsLocked(); }

void TZoneCustom_Plan::DragHandleRaw(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    // Goes straight to the polyline's handling, without the edge handles, the orthogonal rule or
    // the zone label update of DragHandle.
    TPolyLineObject::DragHandle(index, x, param1, param2, dx, dy, y);
}

void TZoneCustom_Plan::SetAbsolutePoints(const std::vector<QPoint> &points)
{
    ExtentChanged();
    // Needs at least one point and no more than FPoints already holds, as the entries are
    // overwritten without resizing. Points (5, 5) and (8, 9) give position (5, 5) and offsets (0,
    // 0) and (3, 4).
    SetX(points.front().x());
    SetY(points.front().y());
    for (size_t i = 0; i < points.size(); ++i)
        FPoints[i] = points[i] - points.front();
}

void TZoneCustom_Plan::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    if (index == -1 || (index >= 1 && index <= n)) {
        TPolyLineObject::DragHandle(index, x, param1, param2, dx, dy, y);
        return;
    }
    // This check also ends the call when there are no vertices, before the remainder by n is
    // taken.
    if (index <= n || index > 2 * n)
        return;
    // Handles n + 1 to 2n are the edges. With n = 4, handle 5 moves vertices 0 and 1, and handle 8
    // moves 3 and 0, the closing edge.
    const size_t a = size_t(index - n - 1), b = size_t((index - n) % n);
    std::vector<QPoint> points = AbsolutePoints();
    QPoint shift(dx, dy);
    if (FOrtoEdit || GlobalDrawConfig().GetOrto() || DrawKeyDown(TDrawKey::Shift)) {
        // The wall moves parallel to itself through the pointer.
        const QPoint pa = points[a], pb = points[b];
        const double vx = double(pb.x()) - pa.x(), vy = double(pb.y()) - pa.y();
        const double len2 = vx * vx + vy * vy;
        // An edge without length has no direction to project on and would divide by zero, so its
        // ends are simply moved to the pointer.
        if (len2 == 0) {
            shift = QPoint(x, y) - pa;
        } else {
            // t gives the foot of the perpendicular from the pointer to the wall's line, and the
            // shift runs from there to the pointer. For a wall from (0, 0) to (10, 0) and the
            // pointer at (4, 3), t is 0.4, the foot (4, 0) and the shift (0, 3).
            const double t = ((double(x) - pa.x()) * vx + (double(y) - pa.y()) * vy) / len2;
            shift = QPoint(RoundReal(x - (pa.x() + t * vx)), RoundReal(y - (pa.y() + t * vy)));
        }
    }
    points[a] += shift;
    points[b] += shift;
    SetAbsolutePoints(points);
    ReplaceZoneLabel();
}

void TZoneCustom_Plan::CreateGrips(TVectPicture &picture)
{
    TPolygonObject::CreateGrips(picture);
    if (GetObjOptions() & goInserting)
        return;
    // Read after the polygon has placed its grips. DragHandle expects edges from n + 1, so the
    // numbers agree only if the picture holds exactly the n vertex grips here.
    const qint32 g = picture.GetGripCount();
    const std::vector<QPoint> points = AbsolutePoints();
    const qint32 n = qint32(points.size());
    for (qint32 i = 0; i < n; ++i) {
        const QPoint a = points[size_t(i)], b = points[size_t((i + 1) % n)];
        // Coinciding neighbours get no grip, but their number stays reserved, so later edges keep
        // the numbers DragHandle expects.
        if (a == b)
            continue;
        const qint32 index = i + 1 < n ? g + i + 1 : g + n;
        // The sum is formed in 64 bits, as two large coordinates could overflow before the
        // halving.
        const QPoint mid = SnappedToWindowGrid(
            picture, QPoint(qint32((qint64(a.x()) + b.x()) / 2), qint32((qint64(a.y()) + b.y()) / 2)));
        picture.SetGrip(index, new TSelector(this, UndefReal, KEdgeGripKind, index, mid.x(), mid.y()));
    }
}
