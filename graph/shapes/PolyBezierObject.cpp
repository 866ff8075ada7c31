/*
 * Keeps a chain of cubic Bezier curves in the point list of TPolyLineObject, relative to the
 * object's X and Y. Points 0, 3, 6 and so on are nodes and the two between them are control
 * handles, so k curves take 3k + 1 points, and nodes enter or leave a chain three points at a
 * time. FBounds caches the box of the sampled curve; a change of the points has to end in
 * UpdateBounds, because hit tests and repainting rely on that box. Cutting and gluing insert or
 * delete one inner node and, inside a picture, also repaint, select and record undo.
 */
#include "graph/shapes/PolyBezierObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/shapes/ShapeUndoItems.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/DrawingRoutines.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS_SHORT(TPolyBezierObject, TPolyLineObject, TPolyBezierObject::KCode, qint32(0x80000001))

namespace {

// Returns an offset, not a point: the fraction f of the way between the two, so (0, 0) to (100,
// 50) with 0.3 gives (30, 15). The subtraction is done in double so that distant coordinates can't
// overflow.
QPoint Step(const QPoint &from, const QPoint &to, double f)
{
    return QPoint(RoundReal(f * (double(to.x()) - from.x())), RoundReal(f * (double(to.y()) - from.y())));
}

} // namespace

TPolyBezierObject::TPolyBezierObject(qint32 x, qint32 y) : TPolyLineObject(x, y)
{
    SetObjClass(KObjClass);
    UpdateBounds();
}

// The four bounds follow the polyline's record in the order Store writes them, and each is checked
// before it is used. The class is set last, because the filled flag that decides it comes with the
// base's record.
void TPolyBezierObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TPolyLineObject::Load(stream);
    const qint32 left = stream.ReadInteger(), top = stream.ReadInteger();
    const qint32 right = stream.ReadInteger(), bottom = stream.ReadInteger();
    for (const qint32 v : {left, top, right, bottom})
        CheckedStoredCoordinate(v);
    // Built from two corner points, so right() and bottom() return the stored numbers exactly;
    // QRect's width and height form would shift them by one.
    FBounds = QRect(QPoint(left, top), QPoint(right, bottom));
    SetObjClass(GetFilled() ? KFilledObjClass : KObjClass);
}

void TPolyBezierObject::Store(TObjectStream &stream)
{
    TPolyLineObject::Store(stream);
    stream.WriteInteger(FBounds.left());
    stream.WriteInteger(FBounds.top());
    stream.WriteInteger(FBounds.right());
    stream.WriteInteger(FBounds.bottom());
}

void TPolyBezierObject::CopyFieldsTo(TStreamableObject &target)
{
    TPolyLineObject::CopyFieldsTo(target);
    static_cast<TPolyBezierObject &>(target).FBounds = FBounds;
}

// Goes straight to TGraphObject, past anything the polyline does here, and then picks the class
// from the flag.
void TPolyBezierObject::SetFilled(bool value)
{
    ExtentChanged();
    TGraphObject::SetFilled(value);
    SetObjClass(value ? KFilledObjClass : KObjClass);
}

// Four points give 2 nodes, seven give 3, and a lone start point gives 1.
qint32 TPolyBezierObject::GetNodeCount() const { return RoundReal((GetPointCount() - 1) / 3.0) + 1; }

// ------------------------------------------------------------------------------------ sampling

QPointF TPolyBezierObject::CurvePoint(const std::vector<QPoint> &points, size_t i, double t)
{
    // Bernstein weights, which add up to 1: t = 0 gives the node at i, t = 1 the node at i + 3,
    // and t = 0.5 weighs the four points 1/8, 3/8, 3/8, 1/8. The caller must make sure that i + 3
    // is a valid index.
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    const QPoint &p0 = points[i], &p1 = points[i + 1], &p2 = points[i + 2], &p3 = points[i + 3];
    return QPointF(b0 * p0.x() + b1 * p1.x() + b2 * p2.x() + b3 * p3.x(),
                   b0 * p0.y() + b1 * p1.y() + b2 * p2.y() + b3 * p3.y());
}

// About one sample for every three units of the longer side between the nodes: 300 by 40 gives
// 100. The handles don't count, and nodes that coincide still get 2 samples, so a loop is also
// tried at its middle.
qint32 TPolyBezierObject::SegmentSamples(const QPoint &a, const QPoint &b)
{
    const double span = std::max(std::abs(double(b.x()) - a.x()), std::abs(double(b.y()) - a.y()));
    const qint32 m = RoundReal(span / 3);
    return m == 0 ? 2 : m;
}

// Distance to the nearest sampled curve point; a list of fewer than four points has no curve and
// gives 2147483647.
qint32 TPolyBezierObject::BezierDistance(qint32 x, qint32 y, const std::vector<QPoint> &points)
{
    qint32 best = 2147483647;
    const double limit = 2.0 * KDrawingLimit;
    for (size_t i = 0; i + 3 < points.size(); i += 3) {
        const qint32 m = std::min(SegmentSamples(points[i], points[i + 3]), KMaxDistanceSamples);
        for (qint32 j = 0; j < m; ++j) {
            const QPointF b = CurvePoint(points, i, double(j) / m);
            // Samples far outside the drawing are dropped before they are rounded to integers.
            if (std::abs(b.x()) >= limit || std::abs(b.y()) >= limit)
                continue;
            best = std::min(best, PointDistance(x, y, RoundReal(b.x()), RoundReal(b.y())));
        }
    }
    return best;
}

// The first point becomes the origin, so FPoints starts with (0, 0). An empty list leaves position
// and points as they were.
void TPolyBezierObject::SetAbsolutePoints(const std::vector<QPoint> &points)
{
    ExtentChanged();
    if (points.empty())
        return;
    SetX(points.front().x());
    SetY(points.front().y());
    FPoints.clear();
    FPoints.reserve(points.size());
    for (const QPoint &p : points)
        FPoints.push_back(p - points.front());
    UpdateBounds();
}

void TPolyBezierObject::UpdateBounds()
{
    ExtentChanged();
    // The box starts at the origin and only grows, so left <= 0 <= right holds throughout and one
    // value can't pass both sides; that is why else-if is enough in widen.
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    const auto widen = [&](qint32 px, qint32 py) {
        if (px < left)
            left = px;
        else if (px > right)
            right = px;
        if (py < top)
            top = py;
        else if (py > bottom)
            bottom = py;
    };
    for (size_t i = 0; i + 3 < FPoints.size(); i += 3) {
        widen(FPoints[i].x(), FPoints[i].y());
        // The curve is measured, not its handles: with nodes (0, 0) and (90, 0) and handles (0,
        // 90) and (90, 90) it rises only to 67.5, so the handles lie outside the box.
        const qint32 m = std::min(SegmentSamples(FPoints[i], FPoints[i + 3]), KMaxBoundsSamples);
        for (qint32 j = 0; j < m; ++j) {
            const QPointF b = CurvePoint(FPoints, i, double(j) / m);
            widen(RoundReal(b.x()), RoundReal(b.y()));
        }
    }
    // The samples stop short of t = 1, where the next curve takes over; the last node has no next
    // curve and is added here.
    if (!FPoints.empty())
        widen(FPoints.back().x(), FPoints.back().y());
    FBounds = QRect(QPoint(left, top), QPoint(right, bottom));
}

// ------------------------------------------------------------------------------------ vertices

void TPolyBezierObject::SmoothNode(qint32 index)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    // Only an inner node has a neighbour on both sides; end nodes and short chains are left alone.
    if (index < 3 || index + 3 >= n)
        return;
    const QPoint p = FPoints[size_t(index - 3)], c = FPoints[size_t(index)], nx = FPoints[size_t(index + 3)];
    const double w = std::hypot(double(c.x()) - p.x(), double(c.y()) - p.y());
    const double e = std::hypot(double(nx.x()) - c.x(), double(nx.y()) - c.y());
    if (w == 0 || e == 0)
        return;
    const double a1 = std::atan2(double(c.y()) - p.y(), double(c.x()) - p.x());
    const double a2 = std::atan2(double(nx.y()) - c.y(), double(nx.x()) - c.x());
    // The common direction is the mean of the two chord angles, weighted by chord length, so the
    // longer side has more say.
    const double f = (w * a1 + e * a2) / (w + e);
    if (std::abs(std::abs(f) - std::numbers::pi / 2) <= 0.001) {
        FPoints[size_t(index - 1)] = QPoint(c.x(), c.y() + RoundReal(0.33 * w));
        FPoints[size_t(index + 1)] = QPoint(c.x(), c.y() - RoundReal(0.33 * e));
    } else {
        // Both handles lie on one line through the node, a third of their own chord away, which
        // removes the kink. For (0, 0), (100, 0), (100, 100) the angle is 45 degrees and the
        // handles become (77, -23) and (123, 23).
        const double cs = std::cos(f), sn = std::sin(f);
        FPoints[size_t(index - 1)] = QPoint(RoundReal(c.x() - 0.33 * w * cs), RoundReal(c.y() - 0.33 * w * sn));
        FPoints[size_t(index + 1)] = QPoint(RoundReal(c.x() + 0.33 * e * cs), RoundReal(c.y() + 0.33 * e * sn));
    }
}

// The index is that of the node the new one goes in front of and must be a multiple of 3; too
// short a chain or an index past the end appends instead.
void TPolyBezierObject::InsertPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    index = std::min(index, n);
    if (n < 4 || index >= n) {
        AppendPoint(point);
        return;
    }
    // Before the first segment's end the node goes in after the first node.
    index = std::max(index, 3);
    const QPoint node = point - QPoint(GetX(), GetY());
    const QPoint before = FPoints[size_t(index - 3)];
    // Three copies go in ahead of the old node's incoming handle. With index 3 they become points
    // 2, 3 and 4, the old handle 2 moves to 5 and the old node to 6; the outer two copies are then
    // turned into handles.
    FPoints.insert(FPoints.begin() + (index - 1), 3, node);
    const QPoint after = FPoints[size_t(index + 3)];
    FPoints[size_t(index - 1)] = node - Step(before, node, 0.3);
    FPoints[size_t(index + 1)] = node + Step(node, after, 0.3);
    UpdateBounds();
}

// Adds a straight curve with handles 0.3 of the way in from either end: from (0, 0) to (100, 0) it
// adds (30, 0), (70, 0), (100, 0). The list must not be empty, as its last point is the start.
void TPolyBezierObject::AppendPoint(const QPoint &point)
{
    ExtentChanged();
    const QPoint node = point - QPoint(GetX(), GetY());
    const QPoint last = FPoints.back();
    const QPoint step = Step(last, node, 0.3);
    FPoints.push_back(last + step);
    FPoints.push_back(node - step);
    FPoints.push_back(node);
    UpdateBounds();
}

void TPolyBezierObject::DeletePoint(qint32 index, bool)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    if (index < 0 || index >= n)
        return;
    if (n < 4) {
        FPoints.erase(FPoints.begin() + index);
    } else if (index > n - 2) {
        // The last node goes with the two handles before it, the first node with the two after it,
        // so the chain still begins and ends in a node.
        FPoints.erase(FPoints.end() - 3, FPoints.end());
    } else if (index == 0) {
        FPoints.erase(FPoints.begin(), FPoints.begin() + 3);
    } else {
        // An inner node takes its own two handles along: of seven points, index 3 removes 2, 3 and
        // 4, and the outer handles 1 and 5 shape the single curve that remains.
        FPoints.erase(FPoints.begin() + (index - 1), FPoints.begin() + (index + 2));
    }
    if (FPoints.empty())
        InitPoints();
    // Once the first node is gone the list no longer starts at (0, 0), so the origin is put right
    // before the bounds are measured.
    NormalizeOrigin();
    UpdateBounds();
    ReplaceZoneLabel();
}

// ------------------------------------------------------------------------------------ drawing

void TPolyBezierObject::DrawPoints(TDrawDevice &device, const std::vector<QPoint> &points) const
{
    if (points.size() < 4)
        return;
    const QPainterPath path = BezierChainPath(points.data(), int(points.size()));
    QPainter &painter = device.Painter();
    // While moving, only the outline is drawn, even for a filled shape.
    if (GetFilled() && GetDrawState() != stMoving) {
        TPenAsBrush rim(painter);
        painter.drawPath(path);
    }
    painter.strokePath(path, painter.pen());
}

void TPolyBezierObject::Draw(TDrawDevice &device, double) const { DrawPoints(device, AbsolutePoints()); }

void TPolyBezierObject::DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0)
{
    TPolyLineObject::DrawTransformed(device, x0, scale, c, n, y0);
}

void TPolyBezierObject::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    TPolyLineObject::TransformPosition(x0, y0, c, n);
    // Measured anew from the points, because turning the old box wouldn't give the box of the
    // turned curve.
    UpdateBounds();
}

void TPolyBezierObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TPolyLineObject::ScaleBy(fx, fy);
    UpdateBounds();
}

void TPolyBezierObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TPolyLineObject::MirrorH(x);
    UpdateBounds();
}

void TPolyBezierObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TPolyLineObject::MirrorV(y);
    UpdateBounds();
}

// ------------------------------------------------------------------------------------ hit tests

qint32 TPolyBezierObject::DistanceTo(qint32 x, qint32 y) const
{
    const QRect b = GetAbsBounds();
    const qint32 d = MinDefinedInt(TPolyLineObject::DistanceTo(x, y),
                                   PointToRectDistance(x, y, b.left(), b.top(), b.right(), b.bottom()));
    // Beyond the ignore distance the rough answer will do and the sampling is spared. Nearer, the
    // box says too little: a point in the hollow of an arc is inside it yet may be far from the
    // curve.
    if (d >= GlobalDrawConfig().GetIgnoreDistance())
        return d;
    return BezierDistance(x, y, AbsolutePoints());
}

bool TPolyBezierObject::HitRect(const QRect &rect) const
{
    const QRect box = rect.normalized();
    const QRect b = GetAbsBounds();
    // The whole curve box has to lie inside, so a curve bulging out of the rectangle isn't hit
    // even if its nodes are within.
    return TPolyLineObject::HitRect(rect) && box.contains(b.topLeft()) && box.contains(b.bottomRight());
}

bool TPolyBezierObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TPolyLineObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect box = rect.normalized();
    const QRect b = GetAbsBounds();
    return RectsOverlap(b.left(), b.top(), b.right(), b.bottom(), box.left(), box.top(), box.right(), box.bottom());
}

void TPolyBezierObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    const QRect b = GetAbsBounds();
    // A straight vertical or horizontal curve has a box without width or height; one unit is added
    // so that an area remains to repaint.
    region.AddRect(b.left(), b.top(), b.right() == b.left() ? b.right() + 1 : b.right(),
                   b.bottom() == b.top() ? b.bottom() + 1 : b.bottom());
    const TVectPicture *picture = const_cast<TPolyBezierObject *>(this)->PictureOfObject();
    // The grips of a handle can lie outside the curve's box, so for the single selected object
    // each point adds its own small area.
    if (GetDrawState() != stNormal && picture && picture->GetSingleSelected() == this)
        for (const QPoint &p : AbsolutePoints())
            region.AddRect(p.x(), p.y(), p.x() + 1, p.y() + 1);
}

// ------------------------------------------------------------------------------------ grips

void TPolyBezierObject::CreateGrips(TVectPicture &picture)
{
    if (GetObjOptions() & goInserting)
        return;
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        const QPoint p = GetGripPosition(i + 1);
        // Grip numbers start at 1, points at 0. With four points, grips 1 and 4 are nodes (kind
        // 0), 2 and 3 handles (kind 2).
        picture.SetGrip(i + 1, new TSelector(this, UndefReal, i % 3 == 0 ? 0 : 2, i + 1, p.x(), p.y()));
    }
}

void TPolyBezierObject::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    const QPoint d(dx, dy);
    if (index == 1) {
        SetX(GetX() + dx);
        SetY(GetY() + dy);
        // The other points are relative to the origin, so they are moved back by the same amount
        // to stay in place. Point 1 is left out: it is the first node's handle and travels with
        // it.
        for (size_t i = 2; i < FPoints.size(); ++i)
            FPoints[i] -= d;
    } else if (index == -1) {
        // Index -1 puts the last node at the absolute position x, y. A lone curve is kept
        // straight; in a longer chain the node before the last is smoothed to the new direction.
        FPoints.back() = QPoint(x, y) - QPoint(GetX(), GetY());
        if (n == 4) {
            const QPoint step = Step(FPoints[0], FPoints[3], 0.3);
            FPoints[1] = FPoints[0] + step;
            FPoints[2] = FPoints[3] - step;
        } else if (n > 4) {
            SmoothNode(n - 4);
        }
    } else if (index >= 2 && index <= n) {
        FPoints[size_t(index - 1)] += d;
        // A node carries its adjoining handles along, which keeps the tangent there; grip 4 is
        // point 3 and moves points 2 and 4 too. A handle moves alone.
        if ((index - 1) % 3 == 0) {
            if (index > 1)
                FPoints[size_t(index - 2)] += d;
            if (index < n)
                FPoints[size_t(index)] += d;
        }
    }
    UpdateBounds();
    ReplaceZoneLabel();
}

// ------------------------------------------------------------------------------------ cut and glue

bool TPolyBezierObject::HasGlueVertexAt(const QPoint &p) const
{
    const std::vector<QPoint> points = AbsolutePoints();
    const qint32 limit = GlobalDrawConfig().GetMaxGluDist();
    // Inner nodes only: of seven points just point 3 qualifies, and a single curve has none.
    for (size_t i = 3; i + 2 < points.size(); i += 3)
        if (PointDistance(p.x(), p.y(), points[i].x(), points[i].y()) <= limit)
            return true;
    return false;
}

bool TPolyBezierObject::CutAt(const QPoint &p)
{
    const std::vector<QPoint> points = AbsolutePoints();
    if (points.size() < 4)
        return false;
    size_t nearest = 0;
    qint32 best = 2147483647;
    for (size_t i = 0; i + 3 < points.size(); i += 3) {
        // The curve to cut is chosen by the straight line between its nodes, not by its arc.
        const qint32 d = SegmentDistance(p.x(), p.y(), points[i].x(), points[i].y(), points[i + 3].x(), points[i + 3].y());
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const QPoint a = points[nearest], b = points[nearest + 3];
    // A cut level with either node in x or y is refused: between (0, 0) and (100, 50), the point
    // (40, 0) returns false.
    if (p.x() == a.x() || p.y() == a.y() || p.x() == b.x() || p.y() == b.y())
        return false;
    const qint32 index = qint32(nearest) + 3;
    TVectPicture *picture = PictureOfObject();
    // Erased while the points still describe the old shape; ShowPaint follows once the new one is
    // complete.
    if (picture)
        Erase(nullptr);
    InsertPoint(index, p);
    // InsertPoint aims the handles along each chord, which leaves a kink at the new node.
    // Smoothing replaces them but doesn't touch the bounds, hence the update after it.
    SmoothNode(index);
    UpdateBounds();
    if (!picture)
        return true;
    picture->DeselectAll();
    picture->Select(this, false);
    ShowPaint();
    if (picture->CanRecordUndo())
        picture->Undo()->Add(std::make_unique<TUndoCatObject>(this, index));
    return true;
}

bool TPolyBezierObject::GlueAt(const QPoint &p)
{
    const std::vector<QPoint> points = AbsolutePoints();
    qint32 index = -1, best = 2147483647;
    // Takes the nearest inner node however far away it is; the distance limit is tested in
    // HasGlueVertexAt.
    for (size_t i = 3; i + 2 < points.size(); i += 3) {
        const qint32 d = PointDistance(p.x(), p.y(), points[i].x(), points[i].y());
        if (index < 0 || d < best) {
            best = d;
            index = qint32(i);
        }
    }
    if (index < 0)
        return false;
    TVectPicture *picture = PictureOfObject();
    if (!picture) {
        DeletePoint(index, false);
        return true;
    }
    if (picture->CanRecordUndo()) {
        // Recorded before the deletion, which removes the node and both handles; the node is
        // passed y first, and all three are relative to the origin.
        auto step = std::make_unique<TUndoGlueBezierObject>(this, FPoints[size_t(index)].y(), FPoints[size_t(index)].x(), index);
        step->Before = FPoints[size_t(index - 1)];
        step->After = FPoints[size_t(index + 1)];
        picture->Undo()->Add(std::move(step));
    }
    Erase(nullptr);
    DeletePoint(index, false);
    picture->DeselectAll();
    picture->Select(this, false);
    ShowPaint();
    return true;
}
