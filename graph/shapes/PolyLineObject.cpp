/*
 * Keeps a chain of vertices as offsets from the object's position, and loads, stores, edits,
 * draws, hit-tests, cuts and glues it. Drawing and hit tests work on copies from AbsolutePoints or
 * TransformedPoints, while edits change FPoints itself. Insertion and deletion end in
 * NormalizeOrigin, which puts the position back onto vertex 0. Derived shapes hook in through
 * virtual calls: GetPoint, InsertPoint, DeletePoint, DrawPoints and CompleteTwoPointShape are all
 * reached from the shared code here. Grip numbers are the vertex index plus 1, and
 * CreateVertexGrips, GetGripPosition and DragHandle must agree on that.
 */
#include "graph/shapes/PolyLineObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/shapes/ShapeUndoItems.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/GraphError.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/shapes/LabelObject.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS(TPolyLineObject, TGraphObject, TPolyLineObject::KCode)
ZRG_STREAM_CLASS_INHERITED(TDividePolyLineObject, TPolyLineObject)

namespace {

constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data

[[noreturn]] void RaiseIndexOutOfRange() { throw EGraphError(QStringLiteral("Index out of range")); }

} // namespace

TPolyLineObject::TPolyLineObject(qint32 x, qint32 y) : TGraphObject(x, y)
{
    SetObjClass(KObjClass);
    InitPoints();
}

// Reads the fields in the order Store writes them; the two must change together or existing
// records become unreadable.
void TPolyLineObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::Load(stream);
    TGraphObject::SetFilled(stream.ReadBoolean());
    const qint64 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // A vertex takes two int32, 8 bytes, so 40 bytes left allow at most 5 vertices. A negative
    // BytesLeft gives no such limit, so a fixed cap applies and nothing is reserved below.
    const qint64 most = left >= 0 ? left / 8 : 0x7FFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), most}));
    FPoints.clear();
    if (left >= 0)
        FPoints.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint32 px = stream.ReadInteger();
        const qint32 py = stream.ReadInteger();
        // The sum is formed in 64 bits, so position plus offset cannot overflow before the range
        // is checked.
        CheckedStoredCoordinate(qint64(GetX()) + px);
        CheckedStoredCoordinate(qint64(GetY()) + py);
        FPoints.emplace_back(px, py);
    }
    // A record with count 0 still yields one vertex, because code such as AddToUpdateRegion reads
    // the first vertex without a test.
    if (FPoints.empty())
        InitPoints();
    // The class code follows the filled flag just read, 8 when set and 7 otherwise; a derived
    // class with a code of its own has to set it again after this call.
    SetObjClass(GetFilled() ? KFilledObjClass : KObjClass);
}

void TPolyLineObject::Store(TObjectStream &stream)
{
    TGraphObject::Store(stream);
    stream.WriteBoolean(GetFilled());
    stream.WriteInteger(GetPointCount());
    for (const QPoint &p : FPoints) {
        stream.WriteInteger(p.x());
        stream.WriteInteger(p.y());
    }
}

// The cast is unchecked: the target must be a TPolyLineObject or derived from it.
void TPolyLineObject::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    static_cast<TPolyLineObject &>(target).FPoints = FPoints;
}

void TPolyLineObject::SetFilled(bool value)
{
    ExtentChanged();
    TGraphObject::SetFilled(value);
    SetObjClass(value ? KFilledObjClass : KObjClass);
}

QPoint TPolyLineObject::GetPoint(qint32 index) const
{
    if (index < 0 || index >= GetPointCount())
        RaiseIndexOutOfRange();
    return FPoints[size_t(index)];
}

// Stores the offset as given and leaves the position alone. Giving vertex 0 another offset than
// (0, 0) needs a NormalizeOrigin call afterwards to restore the rule that the position is vertex
// 0.
void TPolyLineObject::SetPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    if (index < 0 || index >= GetPointCount())
        RaiseIndexOutOfRange();
    FPoints[size_t(index)] = point;
}

std::vector<QPoint> TPolyLineObject::AbsolutePoints() const
{
    std::vector<QPoint> points(FPoints);
    const QPoint origin(GetX(), GetY());
    for (QPoint &p : points)
        p += origin;
    return points;
}

QPoint TPolyLineObject::GetHandle(qint32 index) const
{
    if (index < 0 || index >= GetHandleCount())
        RaiseIndexOutOfRange();
    if (index % 2 == 0)
        return FPoints[size_t(index / 2)];
    // Handle 3 lies between vertices 1 and 2. The ends come through the virtual GetPoint, so a
    // closed shape that wraps the index past its last vertex gets the midpoint of its closing edge
    // too. The sums are in double, as two large int coordinates could overflow.
    const QPoint a = GetPoint((index - 1) / 2), b = GetPoint((index + 1) / 2);
    return QPoint(RoundReal((double(a.x()) + b.x()) / 2), RoundReal((double(a.y()) + b.y()) / 2));
}

QPoint TPolyLineObject::GetGripPosition(qint32 index) const
{
    if (index >= 1 && index <= GetPointCount())
        return FPoints[size_t(index - 1)] + QPoint(GetX(), GetY());
    return QPoint(GetX(), GetY());
}

void TPolyLineObject::InitPoints()
{
    FPoints.assign(1, QPoint(0, 0));
}

void TPolyLineObject::ResetPoints()
{
    FPoints.clear();
    InitPoints();
}

// Index 0 is allowed and moves the position. With the position at (10, 10), inserting (4, 10) at 0
// stores offset (-6, 0); NormalizeOrigin then sets the position to (4, 10) and the old vertex 0
// becomes offset (6, 0), still at (10, 10).
void TPolyLineObject::InsertPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    index = std::clamp(index, 0, GetPointCount());
    FPoints.insert(FPoints.begin() + index, point - QPoint(GetX(), GetY()));
    NormalizeOrigin();
}

// Needs no NormalizeOrigin, since a vertex added at the end leaves vertex 0 as it is.
void TPolyLineObject::AppendPoint(const QPoint &point) { FPoints.push_back(point - QPoint(GetX(), GetY())); }

void TPolyLineObject::DeletePoint(qint32 index, bool complete)
{
    ExtentChanged();
    if (index < 0 || index >= GetPointCount())
        return;
    // Taken before the erase, as the count is already two when CompleteTwoPointShape has to run.
    const bool hadThree = GetPointCount() == 3;
    FPoints.erase(FPoints.begin() + index);
    if (complete && hadThree)
        CompleteTwoPointShape();
    // Deleting the last remaining vertex leaves a single one at the position, so the list does not
    // stay empty.
    if (FPoints.empty())
        InitPoints();
    // When vertex 0 was deleted, the next vertex now has a nonzero offset and becomes the new
    // position.
    NormalizeOrigin();
    ReplaceZoneLabel();
}

void TPolyLineObject::DropRubberVertex(bool fixedByClick)
{
    // The rubber vertex is the last one. Passing true to DeletePoint lets a shape that drops from
    // three vertices to two complete itself.
    const qint32 count = GetPointCount();
    if (count > 2 && !fixedByClick)
        DeletePoint(count - 1, true);
}

// Compares every vertex with the distinct ones found so far, so repeated clicks on one spot count
// once even when they are not neighbours.
bool TPolyLineObject::HasDistinctVertices(size_t least) const
{
    std::vector<QPoint> distinct;
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        const QPoint p = GetAbsPoint(i);
        if (std::find(distinct.begin(), distinct.end(), p) == distinct.end())
            distinct.push_back(p);
    }
    return distinct.size() >= least;
}

void TPolyLineObject::NormalizeOrigin()
{
    if (FPoints.empty() || FPoints.front() == QPoint(0, 0))
        return;
    // Copied by value, because the loop below sets the front vertex to (0, 0) and the remaining
    // ones still need the old offset. Position (10, 10) with offsets (5, 0), (8, 2) becomes (15,
    // 10) with (0, 0), (3, 2); no absolute vertex moves.
    const QPoint first = FPoints.front();
    SetX(GetX() + first.x());
    SetY(GetY() + first.y());
    for (QPoint &p : FPoints)
        p -= first;
}

void TPolyLineObject::ReplaceZoneLabel()
{
    ExtentChanged();
    // Owned labels of other kinds are passed over.
    for (qint32 i = 0; i < GetOwnedLabelCount(); ++i)
        if (auto *label = dynamic_cast<TZoneLabelObject *>(GetOwnedLabel(i)))
            label->UpdatePlacement();
}

// Null when the object has no layer or its layer is not a TLayer; callers then skip the undo step
// or other picture work.
TVectPicture *TPolyLineObject::PictureOfObject() const
{
    const auto *layer = dynamic_cast<const TLayer *>(GetLayer());
    return layer ? layer->GetVectPicture() : nullptr;
}

bool TPolyLineObject::IsCounterClockwise() const
{
    const qint32 n = GetPointCount();
    // A first edge of zero length has no side to probe and would divide by zero below.
    if (n < 2 || FPoints[0] == FPoints[1])
        return false;
    const QPoint p0 = FPoints[0], p1 = FPoints[1];
    const double length = std::hypot(double(p1.x()) - p0.x(), double(p1.y()) - p0.y());
    // Scales the edge's perpendicular to 10 units, added to the midpoint. For the edge (0, 0) to
    // (100, 0), k is 0.1 and the probe is (50, 10), which lies inside the ring (0, 0), (100, 0),
    // (100, 100), so the result is true.
    const double k = 10.0 / length;
    const qint32 qx = RoundReal((p0.x() + double(p1.x())) / 2 + k * (double(p0.y()) - p1.y()));
    const qint32 qy = RoundReal((p0.y() + double(p1.y())) / 2 + k * (double(p1.x()) - p0.x()));
    bool inside = false;
    for (qint32 i = 0, j = n - 1; i < n; j = i++) {
        const QPoint a = FPoints[size_t(i)], b = FPoints[size_t(j)];
        // One end is included and the other excluded, so a vertex exactly on the probe's row is
        // not counted for both of its edges. Horizontal edges never pass, which also keeps the
        // division below from being by zero.
        if ((a.y() <= qy && qy < b.y()) || (b.y() <= qy && qy < a.y())) {
            const double cross = a.x() + (double(b.x()) - a.x()) * (double(qy) - a.y()) / (double(b.y()) - a.y());
            if (qx < cross)
                inside = !inside;
        }
    }
    return inside;
}

double TPolyLineObject::GetEdgeAngle(qint32 index) const
{
    // GetPoint is virtual: here the index past the last vertex raises the error, while a class
    // that wraps it also gets an angle for its closing edge.
    const QPoint a = GetPoint(index), b = GetPoint(index + 1);
    double angle = DirectionRadians(b.x() - a.x(), b.y() - a.y());
    if (!IsCounterClockwise())
        angle += std::numbers::pi;
    return NormalizedAngle(angle);
}

// ------------------------------------------------------------------------------------ drawing

void TPolyLineObject::DrawFilledArea(TDrawDevice &device, const std::vector<QPoint> &points) const
{
    if (GetFilled() && GetDrawState() != stMoving) {
        TPenAsBrush rim(device.Painter());
        DrawPolygon(device, points.data(), int(points.size()) - 1);
    }
}

void TPolyLineObject::DrawPoints(TDrawDevice &device, const std::vector<QPoint> &points) const
{
    if (points.empty())
        return;
    // The area goes first so that the outline is drawn over it.
    DrawFilledArea(device, points);
    // The last argument is the index of the last point, which equals the number of segments.
    DrawPolyline(device, points.data(), int(points.size()) - 1);
}

void TPolyLineObject::Draw(TDrawDevice &device, double) const { DrawPoints(device, AbsolutePoints()); }

std::vector<QPoint> TPolyLineObject::TransformedPoints(qint32 x0, qint32 y0, double c, double n) const
{
    std::vector<QPoint> points = AbsolutePoints();
    // Turns about the drawing's origin first and shifts afterwards; the other order would turn the
    // shift as well.
    for (QPoint &p : points)
        p = RotatePoint(p.x(), p.y(), c, n) + QPoint(x0, y0);
    return points;
}

void TPolyLineObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    DrawPoints(device, TransformedPoints(x0, y0, c, n));
}

void TPolyLineObject::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    // Has to be computed before the base call, since it reads the position that this call may
    // change. The offsets are then taken back from the new position, so each vertex lands on its
    // own rotated point instead of adding up two roundings.
    const std::vector<QPoint> points = TransformedPoints(x0, y0, c, n);
    TGraphObject::TransformPosition(x0, y0, c, n);
    const QPoint origin(GetX(), GetY());
    for (size_t i = 0; i < points.size(); ++i)
        FPoints[i] = points[i] - origin;
}

void TPolyLineObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TGraphObject::ScaleBy(fx, fy);
    // The offsets scale about the position, so vertex 0 stays at (0, 0).
    for (QPoint &p : FPoints)
        p = QPoint(RoundReal(fx * p.x()), RoundReal(fy * p.y()));
}

void TPolyLineObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TGraphObject::MirrorH(x);
    // Reflects the position about the vertical line at x and negates the offsets to match. With x
    // = 100, a position of 70 goes to 130 and a vertex at offset 10 goes from 80 to 120.
    SetX(RoundReal(2.0 * x - GetX()));
    for (QPoint &p : FPoints)
        p.setX(-p.x());
}

void TPolyLineObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TGraphObject::MirrorV(y);
    SetY(RoundReal(2.0 * y - GetY()));
    for (QPoint &p : FPoints)
        p.setY(-p.y());
}

// ------------------------------------------------------------------------------------ hit tests

qint32 TPolyLineObject::DistanceTo(qint32 x, qint32 y) const
{
    qint32 d = TGraphObject::DistanceTo(x, y);
    const std::vector<QPoint> points = AbsolutePoints();
    // A chain of one vertex has no segment, so the distance from the base class stands alone.
    for (size_t i = 1; i < points.size(); ++i)
        d = MinDefinedInt(d, SegmentDistance(x, y, points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y()));
    return d;
}

bool TPolyLineObject::HitRect(const QRect &rect) const
{
    if (!TGraphObject::HitRect(rect))
        return false;
    const QRect box = rect.normalized();
    const std::vector<QPoint> points = AbsolutePoints();
    // Testing the vertices is enough: a rectangle that holds both ends of a segment holds the
    // whole segment.
    return std::all_of(points.begin(), points.end(), [&](const QPoint &p) { return box.contains(p); });
}

bool TPolyLineObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TGraphObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect box = rect.normalized();
    const std::vector<QPoint> points = AbsolutePoints();
    // The segment loop would run zero times for a single vertex, so it is tested as a point.
    if (points.size() == 1)
        return box.contains(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        if (SegmentMeetsBox(points[i - 1], points[i], box))
            return true;
    return false;
}

void TPolyLineObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    const std::vector<QPoint> points = AbsolutePoints();
    qint32 left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPoint &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Widens a flat box by one unit so that it has an area: a vertical chain from (5, 0) to (5,
    // 20) gives 5, 0, 6, 20.
    if (left == right)
        ++right;
    else if (top == bottom)
        ++bottom;
    region.AddRect(left, top, right, bottom);
}

// ------------------------------------------------------------------------------------ grips

void TPolyLineObject::CreateVertexGrips(TVectPicture &picture)
{
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        const QPoint p = GetGripPosition(i + 1);
        picture.SetGrip(i + 1, new TSelector(this, UndefReal, 0, i + 1, p.x(), p.y()));
    }
}

void TPolyLineObject::CreateGrips(TVectPicture &picture)
{
    // The class code test keeps the divide tool's chain, code 56, without grips, and any derived
    // class whose code is neither 7 nor 8.
    if ((GetObjOptions() & goInserting) || (GetObjClass() != KObjClass && GetObjClass() != KFilledObjClass))
        return;
    CreateVertexGrips(picture);
}

void TPolyLineObject::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    if (index == 1) {
        SetX(GetX() + dx);
        SetY(GetY() + dy);
        // The offsets move back by as much as the position moved forward, so the other vertices
        // stay put. Position (10, 10), offset (5, 0) and a drag by (2, 0) give (12, 10) and (3,
        // 0), still (15, 10).
        for (size_t i = 1; i < FPoints.size(); ++i)
            FPoints[i] -= QPoint(dx, dy);
    } else if (index == -1) {
        FPoints.back() = QPoint(x, y) - QPoint(GetX(), GetY());
    } else if (index >= 2 && index <= GetPointCount()) {
        FPoints[size_t(index - 1)] += QPoint(dx, dy);
    }
    ReplaceZoneLabel();
}

void TPolyLineObject::SnapToVertex(QPoint &p, bool strict, double scale, TGraphObject *&reference) const
{
    qint32 limit = EndSnapDistance(scale);
    if (strict)
        limit *= 2;
    qint32 best = -1, bestDistance = 2147483647;
    const std::vector<QPoint> points = AbsolutePoints();
    for (size_t i = 0; i < points.size(); ++i) {
        const qint32 d = PointDistance(p.x(), p.y(), points[i].x(), points[i].y());
        // Both tests are strict: a vertex exactly at the limit does not snap, and of two equally
        // near vertices the first wins.
        if (d < limit && d < bestDistance) {
            best = qint32(i);
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    if (best >= 0) {
        if (reference) {
            // The reference object receives the offset from this object's position, while p
            // receives the absolute vertex.
            reference->SetX(FPoints[size_t(best)].x());
            reference->SetY(FPoints[size_t(best)].y());
        }
        p = points[size_t(best)];
    } else if (strict) {
        // A strict search without a hit clears the reference; a plain one leaves both p and the
        // reference as they were.
        reference = nullptr;
    }
}

// ------------------------------------------------------------------------------------ cut and glue

bool TPolyLineObject::HasVertexNear(const QPoint &p, size_t first, size_t skipLast) const
{
    const std::vector<QPoint> points = AbsolutePoints();
    const qint32 limit = GlobalDrawConfig().GetMaxGluDist();
    // With first = 1 and skipLast = 1, four vertices leave 1 and 2 to test. Adding skipLast on the
    // left avoids an unsigned wrap that size() minus skipLast could cause.
    for (size_t i = first; i + skipLast < points.size(); ++i)
        if (PointDistance(p.x(), p.y(), points[i].x(), points[i].y()) <= limit)
            return true;
    return false;
}

bool TPolyLineObject::HasGlueVertexAt(const QPoint &p) const { return HasVertexNear(p, 1, 1); }

bool TPolyLineObject::CutAt(const QPoint &p)
{
    const std::vector<QPoint> points = AbsolutePoints();
    if (points.size() < 2)
        return false;
    size_t nearest = 0;
    qint32 best = 2147483647;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const qint32 d = SegmentDistance(p.x(), p.y(), points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y());
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const QPoint a = points[nearest], b = points[nearest + 1];
    qint32 fx = p.x(), fy = p.y();
    PerpendicularFoot(fx, fy, a.x(), a.y(), b.x(), b.y());
    const QPoint foot(fx, fy);
    // A foot that falls on an end of the segment would only duplicate that vertex, so nothing is
    // cut.
    if (foot == a || foot == b)
        return false;
    // At least 1, so the insertion never shifts vertex 0 or the position.
    const qint32 index = qint32(nearest) + 1;
    InsertPoint(index, foot);
    if (TVectPicture *picture = PictureOfObject(); picture && picture->CanRecordUndo())
        picture->Undo()->Add(std::make_unique<TUndoCatObject>(this, index));
    return true;
}

bool TPolyLineObject::GlueAt(const QPoint &p) { return GlueNearestVertex(p, 1, 1); }

bool TPolyLineObject::GlueNearestVertex(const QPoint &p, size_t first, size_t skipLast)
{
    const std::vector<QPoint> points = AbsolutePoints();
    // One more than MaxGluDist, as the test below is strict; the reach is thus the same as the
    // inclusive test in HasVertexNear.
    const qint32 limit = GlobalDrawConfig().GetMaxGluDist() + 1;
    qint32 index = -1, best = limit;
    for (size_t i = first; i + skipLast < points.size(); ++i) {
        const qint32 d = PointDistance(p.x(), p.y(), points[i].x(), points[i].y());
        if (d < best) {
            best = d;
            index = qint32(i);
            if (d == 0)
                break;
        }
    }
    if (index < 0)
        return false;
    if (TVectPicture *picture = PictureOfObject(); picture && picture->CanRecordUndo()) {
        // The undo step is recorded before DeletePoint, while the vertex and its offset still
        // exist.
        const QPoint offset = FPoints[size_t(index)];
        picture->Undo()->Add(std::make_unique<TUndoGlueObject>(this, offset.y(), offset.x(), index));
    }
    // False keeps a shape left with two vertices from being completed.
    DeletePoint(index, false);
    return true;
}

// ------------------------------------------------------------------------------------ divide tool

TDividePolyLineObject::TDividePolyLineObject(qint32 x, qint32 y) : TPolyLineObject(x, y) { SetObjClass(KObjClass); }
