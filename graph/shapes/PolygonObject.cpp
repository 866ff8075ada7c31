/*
 * Turns the vertex chain into a closed ring without storing a closing vertex. GetPoint and
 * SetPoint wrap index n to vertex 0, and drawing, hit tests and cutting add the closing edge
 * around the inherited chain code. Two vertices are an intermediate state: they are drawn as a
 * line with a rectangle preview, then completed to a rectangle or removed by AfterInsert. SplitBy
 * cuts the ring along a polyline, keeps one part in this object and makes copies of it for the
 * others with an area.
 */
#include "graph/shapes/PolygonObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/shapes/ShapeUndoItems.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/Geometry.h"
#include "graph/geometry/GraphError.h"
#include "graph/geometry/PolygonSplitter.h"
#include "graph/objects/Selector.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"

#include <memory>

ZRG_STREAM_CLASS(TPolygonObject, TPolyLineObject, TPolygonObject::KCode)

namespace {

constexpr qint64 KCutterOutsideText = 199758; // the cutting polyline misses the polygon
constexpr qint64 KCutterWrongText = 199759;   // the cutting polyline is invalid

[[noreturn]] void RaiseIndexOutOfRange() { throw EGraphError(QStringLiteral("Index out of range")); }

} // namespace

TPolygonObject::TPolygonObject(qint32 x, qint32 y) : TPolyLineObject(x, y) { SetObjClass(KObjClass); }

void TPolygonObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TPolyLineObject::Load(stream);
    // The inherited Load has chosen a chain code from the filled flag; a polygon has one code,
    // filled or not, so it is set again here and in SetFilled.
    SetObjClass(KObjClass);
}

void TPolygonObject::SetFilled(bool value)
{
    ExtentChanged();
    TPolyLineObject::SetFilled(value);
    SetObjClass(KObjClass);
}

QPoint TPolygonObject::GetPoint(qint32 index) const
{
    const qint32 n = GetPointCount();
    // Index n is vertex 0 again, which gives the inherited GetEdgeAngle and GetHandle the far end
    // of the closing edge.
    if (index == n && n > 0)
        return FPoints.front();
    if (index < 0 || index >= n)
        RaiseIndexOutOfRange();
    return FPoints[size_t(index)];
}

void TPolygonObject::SetPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    if (index == n && n > 0)
        index = 0;
    if (index < 0 || index >= n)
        RaiseIndexOutOfRange();
    FPoints[size_t(index)] = point;
}

QPoint TPolygonObject::GetInnerPoint() const
{
    const TPolyLoop2D loop = ToPolyLoop2D(FPoints);
    const TPoint2D c = PolygonInnerPoint2D(loop.Points);
    if (IsUndefinedPoint2D(c))
        return QPoint(GetX(), GetY());
    const TBox2D box = PolygonBox2D(loop.Points);
    // The ring is given in offsets, so the position is added back. With position (100, 100), inner
    // point (50, 40) and box height 20, the result is (150, 135).
    return QPoint(RoundReal(double(GetX()) + c.x), RoundReal(double(GetY()) + c.y - double(box.height) / 4));
}

bool TPolygonObject::IsAtPoint(qint32 x, qint32 y) const
{
    // Subtracts in double and only then narrows to float. A float cannot hold 20000001 exactly,
    // but the difference from a position of 20000000 is exactly 1.
    return PointInPolygon2D(ToPolyLoop2D(FPoints).Points, {float(double(x) - GetX()), float(double(y) - GetY())});
}

TGraphObject *TPolygonObject::NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle)
{
    int segment = -1;
    const TPoint2D q = NearestPointOnPolygon2D(ToPolyLoop2D(FPoints).Points,
                                               {float(double(p.x()) - GetX()), float(double(p.y()) - GetY())}, segment);
    // Without a nearest edge p stays unchanged, the angle is the object's own and no connection
    // object is returned.
    if (segment < 0) {
        angle = GetTotalAngle();
        return nullptr;
    }
    const QPoint relative(RoundX2D(q), RoundY2D(q));
    p = QPoint(GetX(), GetY()) + relative;
    TRelativeConnectionPointObject &shared = SharedConnectionPoint();
    // The returned object carries the offset from the polygon's position, while p gets the
    // absolute point.
    shared.SetX(relative.x());
    shared.SetY(relative.y());
    angle = GetEdgeAngle(segment);
    return &shared;
}

void TPolygonObject::CompleteTwoPointShape()
{
    if (GetPointCount() != 2)
        return;
    // Copied, since the insertion below shifts vertex 1. With position (10, 10) and v = (30, 20),
    // inserting (40, 10) and appending (10, 30) gives the ring (10, 10), (40, 10), (40, 30), (10,
    // 30). If either part of v is 0 the rectangle would be flat and the two vertices stay.
    const QPoint v = FPoints[1];
    if (v.x() != 0 && v.y() != 0) {
        InsertPoint(1, QPoint(GetX() + v.x(), GetY()));
        AppendPoint(QPoint(GetX(), GetY() + v.y()));
    }
    ReplaceZoneLabel();
}

void TPolygonObject::AppendPoint(const QPoint &point)
{
    ExtentChanged();
    // While a rectangle is drawn by two clicks its preview is erased and drawn again.
    const bool preview = GetDrawState() == stMoving && GetPointCount() == 2;
    if (preview)
        Repaint();
    TPolyLineObject::AppendPoint(point);
    if (preview)
        Repaint();
}

void TPolygonObject::AfterInsert()
{
    ExtentChanged();
    // Too few vertices for a ring, so the picture deletes the object. The method returns at once
    // because the object must not be used after that call.
    if (GetPointCount() <= 2) {
        if (TVectPicture *picture = PictureOfObject()) {
            picture->DeleteObject(this, false, true, false);
            return;
        }
    }
    TPolyLineObject::AfterInsert();
}

// ------------------------------------------------------------------------------------ drawing

void TPolygonObject::DrawPolygonPoints(TDrawDevice &device, const std::vector<QPoint> &given, bool preview) const
{
    if (given.empty())
        return;
    QPainter &painter = device.Painter();
    const int n = int(given.size());
    const bool moving = GetDrawState() == stMoving;
    DrawFilledArea(device, given);
    if (n == 2) {
        DrawPolyline(device, given.data(), 1);
    } else if (GetFilled()) {
        DrawPolygon(device, given.data(), n - 1);
    } else {
        // An open polyline does not close itself, so a copy of the first point is appended: n + 1
        // points, n segments.
        std::vector<QPoint> closed(given);
        closed.push_back(given.front());
        DrawPolyline(device, closed.data(), n);
    }
    if (preview && moving && n == 2) {
        const QPoint a = given[0], b = given[1];
        const QPoint frame[5] = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y()), a};
        const QPen pen = painter.pen();
        QPen dotted = pen;
        // Picks a style that differs from the current pen, so the preview frame stands out from
        // the diagonal even when that is dotted. The old pen is put back afterwards.
        dotted.setStyle(pen.style() == Qt::DotLine ? Qt::DashLine : Qt::DotLine);
        painter.setPen(dotted);
        DrawPolyline(device, frame, 4);
        painter.setPen(pen);
    }
}

void TPolygonObject::Draw(TDrawDevice &device, double) const { DrawPolygonPoints(device, AbsolutePoints(), true); }

void TPolygonObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    // Passes false, so a transformed drawing never shows the rectangle preview.
    DrawPolygonPoints(device, TransformedPoints(x0, y0, c, n), false);
}

void TPolygonObject::CreateGrips(TVectPicture &picture)
{
    // Leaves out the chain's class code test, which lets only 7 and 8 through.
    if (!(GetObjOptions() & goInserting))
        CreateVertexGrips(picture);
}

bool TPolygonObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TPolyLineObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect box = rect.normalized();
    // The chain test covers the stored segments; this adds the edge from the last vertex back to
    // vertex 0.
    if (GetPointCount() > 1 && SegmentMeetsBox(GetAbsPoint(GetPointCount() - 1), QPoint(GetX(), GetY()), box))
        return true;
    // A rectangle wholly inside the polygon meets no edge, so its corners are tested against the
    // area.
    return GetVisible() && (IsAtPoint(rect.left(), rect.top()) || IsAtPoint(rect.right(), rect.bottom()));
}

qint32 TPolygonObject::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 d = TPolyLineObject::DistanceTo(x, y);
    if (GetPointCount() < 2)
        return d;
    const QPoint a = GetAbsPoint(GetPointCount() - 1);
    return MinDefinedInt(d, SegmentDistance(x, y, a.x(), a.y(), GetX(), GetY()));
}

// ------------------------------------------------------------------------------------ cut and glue

bool TPolygonObject::HasGlueVertexAt(const QPoint &p) const { return GetPointCount() >= 4 && HasVertexNear(p, 0, 0); }

// With n vertices the copy sits at index n. A cut of the closing edge inserts the foot at n and
// pushes the copy to n + 1, so removing the last vertex always removes the copy and not the new
// one.
bool TPolygonObject::CutAt(const QPoint &p)
{
    // The closing edge is cut as the last edge of the chain closed by a copy of vertex 0.
    FPoints.push_back(FPoints.front());
    bool cut = false;
    try {
        cut = TPolyLineObject::CutAt(p);
    } catch (...) {
        // The copy must go on this path too, or the ring would keep a duplicate of vertex 0.
        FPoints.pop_back();
        throw;
    }
    FPoints.pop_back();
    return cut;
}

// Every vertex takes part, as a ring has no end vertices to protect.
bool TPolygonObject::GlueAt(const QPoint &p) { return GlueNearestVertex(p, 0, 0); }

// ------------------------------------------------------------------------------------ splitting

void TPolygonObject::TakeAbsolutePoints(const std::vector<QPoint> &points)
{
    // Needs at least one point. The reset leaves one vertex at offset (0, 0), which becomes the
    // first point once the position is set; that must happen before AppendPoint, which subtracts
    // the position.
    ResetPoints();
    SetX(points.front().x());
    SetY(points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i] != points[i - 1] && points[i] != points.front())
            AppendPoint(points[i]);
}

bool TPolygonObject::SplitBy(TPolyLineObject &cutter, std::vector<TGraphObject *> &parts)
{
    // The exits that return false all come before ResetPoints, so a refused split leaves the
    // outline alone.
    ExtentChanged();
    std::vector<std::vector<QPoint>> lists;
    try {
        if (!SplitPolygonByPolyline(FPoints, cutter.Points(), QPoint(GetX(), GetY()), QPoint(cutter.GetX(), cutter.GetY()),
                                    lists))
            return false;
    } catch (const ESplitPolylineOut &) {
        MessageBoxById(QString(), KCutterOutsideText, 0);
        return false;
    } catch (const ESplitPolylineWrong &) {
        MessageBoxById(QString(), KCutterWrongText, 0);
        return false;
    }
    // The part that starts at vertex 0 keeps the polygon; when it has no area the first part that
    // has one keeps it; with none nothing changes.
    size_t keeper = lists.size();
    if (!lists.empty() && lists.front().size() >= 3)
        keeper = 0;
    // The value lists.size() means that no part is chosen yet. Parts with 2, 4 and 5 points give
    // keeper 1.
    for (size_t i = 0; keeper == lists.size() && i < lists.size(); ++i)
        if (lists[i].size() >= 3)
            keeper = i;
    if (keeper == lists.size())
        return false;
    // Saved before TakeAbsolutePoints moves the position; the parts are offsets from the old one.
    const QPoint origin(GetX(), GetY());
    for (auto &list : lists)
        for (QPoint &p : list)
            p += origin;
    TLayer *layer = dynamic_cast<TLayer *>(GetLayer());
    ResetPoints();
    std::vector<TGraphObject *> made;
    // Runs from the last part to the first, so made is filled backwards and the reversed insert
    // into parts below restores the order of the lists.
    for (size_t k = lists.size(); k-- > 0;) {
        if (k == keeper) {
            TakeAbsolutePoints(lists[k]);
            continue;
        }
        if (lists[k].size() <= 2)
            continue;
        // The pointer owns the copy until release, so an exception while it is added to the layer
        // frees it.
        auto copy = std::unique_ptr<TPolygonObject>(CopyOf(*this));
        copy->TakeAbsolutePoints(lists[k]);
        if (layer)
            layer->AddObject(copy.get());
        made.push_back(copy.release());
    }
    parts.insert(parts.end(), made.rbegin(), made.rend());
    // The cutter leaves the selection with its layer: the caller frees it.
    if (auto *cutterLayer = dynamic_cast<TLayer *>(cutter.GetLayer()))
        cutterLayer->RemoveObject(&cutter, true);
    // Rebuilding the outline with AppendPoint does not move an owned zone label, so it is placed
    // again at the end.
    ReplaceZoneLabel();
    return true;
}
