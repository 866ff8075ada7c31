/*
 * Keeps one border strip entry per polygon edge and works out the geometry of the strips from the
 * corner angles. The vertex overrides change the vertices and the entries together, because an
 * entry is found by its vertex index alone. SetWidth stores a width, builds the strip through
 * GetStrip and InnerCorner, and cuts the width to GetMaxWidth when the strip would turn over
 * itself. Drawing, grips and areas take their inner corners from GetStrip as well. A split saves
 * the edges beforehand and hands the widths to the parts by position.
 */
#include "graph/shapes/ZoneWithBorderArea.h"

#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/shapes/HatchFill.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS(TZoneWithBorderArea, TZoneCustom_Plan, TZoneWithBorderArea::KCode)

namespace {

constexpr qint64 KInvalidCountText = 199660; // stored count does not fit the data

// Exact for any two points of the integer plane (the products need more than 64 bits).
__int128 Cross(const QPoint &o, const QPoint &a, const QPoint &b)
{
    return __int128(qint64(a.x()) - o.x()) * (qint64(b.y()) - o.y()) -
           __int128(qint64(a.y()) - o.y()) * (qint64(b.x()) - o.x());
}

int Sign(__int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Tests only the bounding box of a-b. That is enough because SegmentsMeet asks after the cross
// product has shown p to be on the line through a and b.
bool OnBox(const QPoint &a, const QPoint &b, const QPoint &p)
{
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= p.y() &&
           p.y() <= std::max(a.y(), b.y());
}

// The closed segments a-b and c-d meet.
bool SegmentsMeet(const QPoint &a, const QPoint &b, const QPoint &c, const QPoint &d)
{
    // Each sign tells on which side of one segment an end of the other lies. Opposite signs in
    // both pairs mean a true crossing; a zero means that an end lies on the other line, and the
    // box test then decides whether it touches the segment.
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b)), d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && OnBox(c, d, a)) || (d2 == 0 && OnBox(c, d, b)) || (d3 == 0 && OnBox(a, b, c)) ||
           (d4 == 0 && OnBox(a, b, d));
}

double Length(const QPoint &a, const QPoint &b) { return std::hypot(double(b.x()) - a.x(), double(b.y()) - a.y()); }

// The point lies on the segment: its distances to the ends add up to less than the length plus 1.
bool PointOnSegment(const QPoint &p, const QPoint &a, const QPoint &b)
{
    // The slack of 1 absorbs rounded cut points, and the sideways tolerance grows with the length.
    // On an edge of length 100, a point 7 off the middle gives 100.98 and passes, while one 8 off
    // gives 101.27 and fails.
    return Length(p, a) + Length(p, b) < Length(a, b) + 1;
}

} // namespace

TZoneWithBorderArea::TZoneWithBorderArea(qint32 x, qint32 y) : TZoneCustom_Plan(x, y) { MatchBorderCount(); }

// Corrects the number only at the end of the list. A caller that adds or removes a vertex in the
// middle must place or erase its entry itself, or the widths would slip to neighbouring edges.
void TZoneWithBorderArea::MatchBorderCount()
{
    const size_t n = size_t(GetPointCount());
    if (FBorderAreas.size() > n)
        FBorderAreas.resize(n);
    while (FBorderAreas.size() < n)
        FBorderAreas.push_back(std::make_unique<TBorderAreaData>(this, UndefInt, UndefInt));
}

void TZoneWithBorderArea::Load(TObjectStream &stream)
{
    ExtentChanged();
    TZoneCustom_Plan::Load(stream);
    const qint64 count = GetPointCount();
    const qint64 left = stream.BytesLeft();
    // Checked before anything is reserved, since the count comes from the stream and each entry
    // takes 8 bytes. A count of 1000 with 4000 bytes left throws and reports 500 as the number
    // that fits. A negative number of bytes left skips the check.
    if (left >= 0 && count * 8 > left)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, GetClassNameText(), left / 8}));
    FBorderAreas.clear();
    FBorderAreas.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        auto area = std::make_unique<TBorderAreaData>(this, UndefInt, UndefInt);
        area->Load(stream);
        FBorderAreas.push_back(std::move(area));
    }
}

void TZoneWithBorderArea::Store(TObjectStream &stream)
{
    TZoneCustom_Plan::Store(stream);
    for (const auto &area : FBorderAreas)
        area->Store(stream);
}

void TZoneWithBorderArea::CopyFieldsTo(TStreamableObject &target)
{
    TZoneCustom_Plan::CopyFieldsTo(target);
    auto &t = static_cast<TZoneWithBorderArea &>(target);
    t.FBorderAreas.clear();
    // The entries are built anew with the target as their zone. Copying the pointers is not
    // possible, as each zone owns its entries alone.
    for (const auto &area : FBorderAreas)
        t.FBorderAreas.push_back(std::make_unique<TBorderAreaData>(&t, area->GetBorderWidth(), area->GetStoredSpacing()));
    t.MatchBorderCount();
}

// ------------------------------------------------------------------------------------ vertices

void TZoneWithBorderArea::ResetPoints()
{
    TZoneCustom_Plan::ResetPoints();
    FBorderAreas.clear();
    MatchBorderCount();
}

void TZoneWithBorderArea::InsertPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    // Clamped before the base call, while the old vertex count still holds, so that the vertex and
    // its entry go in at the same place. An index of 9 on four vertices becomes 4, the end.
    index = std::clamp(index, 0, GetPointCount());
    TZoneCustom_Plan::InsertPoint(index, point);
    FBorderAreas.insert(FBorderAreas.begin() + index, std::make_unique<TBorderAreaData>(this, UndefInt, UndefInt));
    MatchBorderCount();
}

void TZoneWithBorderArea::AppendPoint(const QPoint &point)
{
    ExtentChanged();
    TZoneCustom_Plan::AppendPoint(point);
    MatchBorderCount();
}

void TZoneWithBorderArea::DeletePoint(qint32 index, bool complete)
{
    ExtentChanged();
    if (index < 0 || index >= GetPointCount())
        return;
    // The entry goes before the vertex does. If only MatchBorderCount ran after the deletion, it
    // would drop the last entry instead of the one that belongs to the deleted vertex.
    FBorderAreas.erase(FBorderAreas.begin() + index);
    TZoneCustom_Plan::DeletePoint(index, complete);
    MatchBorderCount();
}

// ------------------------------------------------------------------------------------ strips

qint32 TZoneWithBorderArea::NextIndex(qint32 index, qint32 step) const
{
    const qint32 n = GetPointCount();
    if (n == 0)
        return 0;
    const qint64 i = IsCounterClockwise() ? qint64(index) + step : qint64(index) - step;
    // The double remainder brings negative values back into the ring. On a clockwise ring of 4,
    // index 0 with step 1 gives -1, then 3. The sum is formed in 64 bits so that a large step
    // cannot overflow it.
    return qint32(((i % n) + n) % n);
}

qint32 TZoneWithBorderArea::GetWidth(qint32 index) const
{
    if (index < 0 || index >= GetBorderAreaCount())
        return UndefInt;
    return FBorderAreas[size_t(index)]->GetBorderWidth();
}

double TZoneWithBorderArea::GetCornerAngle(qint32 index) const
{
    if (index < 0 || index >= GetPointCount())
        return 0;
    const QPoint v = FPoints[size_t(index)];
    const QPoint a = FPoints[size_t(NextIndex(index, -1))] - v, b = FPoints[size_t(NextIndex(index, 1))] - v;
    // The angle is turned from the next edge to the previous one. With the next vertex at (100, 0)
    // and the previous at (0, 100) from here, it is 90 degrees; with the two swapped, atan2 gives
    // -90, which becomes 270. So the result depends on NextIndex walking the ring the right way
    // round, and a corner pointing inwards comes out above 180.
    const double cross = double(b.x()) * a.y() - double(b.y()) * a.x();
    const double dot = double(b.x()) * a.x() + double(b.y()) * a.y();
    double degrees = std::atan2(cross, dot) * 180 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

// The inner corner lies on the bisector: this share of the inner angle from the edge.
constexpr double BisectorFraction = 0.5;

QPoint TZoneWithBorderArea::InnerCorner(qint32 vertex, qint32 width) const
{
    const QPoint v = GetAbsPoint(vertex);
    const QPoint b = FPoints[size_t(NextIndex(vertex, 1))] - FPoints[size_t(vertex)];
    // Half the inner angle is turned off the outgoing edge, and the distance along it is width /
    // sin(h). For a right angle, an edge along x and width 10, that is 14.14 at 45 degrees, which
    // is the offset (10, 10).
    const double h = BisectorFraction * GetCornerAngle(vertex) * std::numbers::pi / 180;
    const double s = std::sin(h);
    // A corner of nearly zero angle would send the point towards infinity, so the inner corner
    // then stays on the vertex.
    const double g = std::fabs(s) < 0.0001 ? 0 : width / s;
    const double length = std::hypot(double(b.x()), double(b.y()));
    // Two equal neighbouring vertices give the edge no direction. Leaving here avoids the division
    // by zero below.
    if (length == 0)
        return v;
    const double ux = b.x() / length, uy = b.y() / length;
    const double dx = ux * std::cos(h) - uy * std::sin(h), dy = ux * std::sin(h) + uy * std::cos(h);
    return QPoint(RoundReal(v.x() + g * dx), RoundReal(v.y() + g * dy));
}

bool TZoneWithBorderArea::GetStrip(qint32 index, QPoint &innerStart, QPoint &innerEnd) const
{
    if (GetPointCount() < 3 || index < 0 || index >= GetBorderAreaCount() || !FBorderAreas[size_t(index)]->HasBorder())
        return false;
    const qint32 width = GetWidth(index);
    innerStart = InnerCorner(index, width);
    // Both corners use the width of this edge alone. The widths of the neighbouring edges have no
    // influence on the strip.
    innerEnd = InnerCorner(NextIndex(index, 1), width);
    return true;
}

qint32 TZoneWithBorderArea::GetMaxWidth(qint32 index) const
{
    if (index < 0 || index >= GetPointCount())
        return 0;
    const qint32 next = NextIndex(index, 1);
    // The tangents are of half the corner angles, hence 360 instead of 180. The result is the
    // height of the triangle that the edge forms with both bisectors: two right angles on an edge
    // of 400 give 1 * 1 * 400 / 2 = 200.
    const double t1 = std::tan(GetCornerAngle(next) * std::numbers::pi / 360);
    const double t2 = std::tan(GetCornerAngle(index) * std::numbers::pi / 360);
    const double length = Length(FPoints[size_t(index)], FPoints[size_t(next)]);
    // Two corners of zero angle: the bisectors never meet.
    if (t1 + t2 == 0)
        return 0;
    const double width = t1 * t2 * length / (t1 + t2);
    return std::isfinite(width) ? RoundReal(width) : 0;
}

void TZoneWithBorderArea::SetWidth(qint32 index, qint32 width)
{
    ExtentChanged();
    if (index < 0 || index >= GetBorderAreaCount())
        return;
    // The width is stored first because GetStrip reads it from the entry. An edge without a border
    // ends at the next check and keeps the value as given.
    FBorderAreas[size_t(index)]->SetBorderWidth(width);
    QPoint innerStart, innerEnd;
    if (!GetStrip(index, innerStart, innerEnd))
        return;
    // In a square of 400 a width of 250 puts the inner corners at (250, 250) and (150, 250). The
    // end lines cross at (200, 200), so the width becomes 200.
    if (SegmentsMeet(GetAbsPoint(index), innerStart, GetAbsPoint(NextIndex(index, 1)), innerEnd))
        FBorderAreas[size_t(index)]->SetBorderWidth(GetMaxWidth(index));
}

double TZoneWithBorderArea::GetStripArea(qint32 index) const
{
    QPoint innerStart, innerEnd;
    if (!GetStrip(index, innerStart, innerEnd))
        return 0;
    // The corners run round the strip in order, as the area sum below needs. An edge of 400
    // between right angles with width 50 has an inner side of 300 and gives 17500. The absolute
    // value makes the result independent of the walking direction.
    const QPoint p[4] = {GetAbsPoint(NextIndex(index, 1)), innerEnd, innerStart, GetAbsPoint(index)};
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const QPoint &a = p[i], &b = p[(i + 1) % 4];
        sum += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return std::fabs(sum) / 2;
}

double TZoneWithBorderArea::GetBorderAreasArea() const
{
    double sum = 0;
    // Neighbouring strips end on the same bisector, so apart from rounding they do not overlap at
    // their common corner, even with different widths.
    for (qint32 i = 0; i < GetPointCount(); ++i)
        sum += GetStripArea(i);
    return sum;
}

// ------------------------------------------------------------------------------------ drawing

void TZoneWithBorderArea::Draw(TDrawDevice &device, double scale) const
{
    // The zone is drawn first so that the strips come to lie on top of its hatch.
    TZoneCustom_Plan::Draw(device, scale);
    if (GetPointCount() < 3)
        return;
    QPainter &painter = device.Painter();
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        QPoint innerStart, innerEnd;
        if (!GetStrip(i, innerStart, innerEnd))
            continue;
        EnsurePointBuffer(5);
        QVector<QPoint> &buffer = PointBuffer();
        buffer[0] = GetAbsPoint(i);
        buffer[1] = innerStart;
        buffer[2] = innerEnd;
        buffer[3] = GetAbsPoint(NextIndex(i, 1));
        buffer[4] = buffer[0];
        const QPen pen = painter.pen();
        if (GetVisible()) {
            QPen hatch = pen;
            // Width 0 is a cosmetic pen in Qt, one pixel wide at any zoom. In the normal state its
            // colour is the brush darkened by 20 per channel, stopping at 0: 240 becomes 220 and
            // 10 becomes 0.
            hatch.setWidth(0);
            if (GetDrawState() == stNormal) {
                const QColor brush = painter.brush().color();
                hatch.setColor(QColor(std::max(brush.red() - 20, 0), std::max(brush.green() - 20, 0),
                                      std::max(brush.blue() - 20, 0)));
            }
            painter.setPen(hatch);
            HatchFillPolygon(device, 5, 7, 5, scale);
            painter.setPen(pen);
        }
        // Only four of the five points are drawn: one end, the inner line and the other end. The
        // fifth point closes the polygon along the edge of the zone, which the base class has
        // drawn.
        DrawPolyline(device, PointBuffer().constData(), 4);
    }
}

void TZoneWithBorderArea::CreateGrips(TVectPicture &picture)
{
    TZoneCustom_Plan::CreateGrips(picture);
    if (GetObjOptions() & goInserting)
        return;
    const qint32 n = GetPointCount();
    for (qint32 i = 0; i < n; ++i) {
        const qint32 width = GetWidth(i);
        const bool wide = !IsUndefinedInt(width) && width >= 1;
        QPoint a = GetAbsPoint(i), b = GetAbsPoint(NextIndex(i, 1));
        // The direction is taken from the outer edge before a and b may be replaced. At a width
        // where the inner corners fall together, the inner line would have none.
        const double angle = DirectionRadians(b.x() - a.x(), b.y() - a.y());
        QPoint innerStart, innerEnd;
        if (wide && GetStrip(i, innerStart, innerEnd)) {
            a = innerStart;
            b = innerEnd;
        }
        // Without a strip, or with a narrow one, the grip sits a third of the way along, clear of
        // the wall grip at the midpoint of the edge.
        const double f = (IsUndefinedInt(width) || width < 10) ? 0.33 : 0.5;
        // These numbers follow the vertex and wall handles and must match the decoding in
        // DragHandle. With 4 vertices the border grips are 10 to 13.
        const qint32 index = i + 2 * n + 2;
        picture.SetGrip(picture.GetGripCount() + 1,
                        new TSelector(this, angle, KBorderGripKind, index, RoundReal(a.x() + f * (double(b.x()) - a.x())),
                                      RoundReal(a.y() + f * (double(b.y()) - a.y()))));
    }
}

void TZoneWithBorderArea::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    const qint32 n = GetPointCount();
    if (index > 2 * n + 1) {
        const qint32 f = index - 2 * n - 2;
        if (f >= n)
            return;
        const std::vector<QPoint> points = AbsolutePoints();
        std::vector<QPointF> ring(points.begin(), points.end());
        qint32 width = 0;
        if (PointInPolygon(x, y, ring.data(), int(ring.size()))) {
            const QPoint a = points[size_t(f)], b = points[size_t(NextIndex(f, 1))];
            const double length = Length(a, b);
            if (length > 0)
                width = RoundReal(std::fabs(double(Cross(a, b, QPoint(x, y)))) / length);
        }
        SetWidth(f, width);
    } else {
        TZoneCustom_Plan::DragHandle(index, x, param1, param2, dx, dy, y);
    }
    // A moved vertex or wall changes angles and lengths, so a width that fitted before may not fit
    // now. A width cut here does not grow back when the vertex returns.
    for (qint32 i = 0; i < GetPointCount(); ++i)
        SetWidth(i, GetWidth(i));
}

// ------------------------------------------------------------------------------------ splitting

std::vector<TZoneWithBorderArea::TSavedEdge> TZoneWithBorderArea::SaveBorderData() const
{
    std::vector<TSavedEdge> saved;
    for (qint32 i = 0; i < GetPointCount(); ++i)
        saved.push_back({GetAbsPoint(i), GetAbsPoint(NextIndex(i, 1)), GetWidth(i), FBorderAreas[size_t(i)]->GetStoredSpacing()});
    return saved;
}

void TZoneWithBorderArea::TransferBorderWidths(const std::vector<TSavedEdge> &saved)
{
    for (qint32 i = 0; i < GetPointCount(); ++i) {
        const QPoint a = GetAbsPoint(i), b = GetAbsPoint(NextIndex(i, 1));
        qint32 width = UndefInt;
        // Both ends must lie on the same saved edge, and the first such edge wins. If the edge (0,
        // 0) to (400, 0) is cut at x = 150, both pieces match it, while the new edge across the
        // zone matches none and stays undefined.
        for (const TSavedEdge &edge : saved)
            if (PointOnSegment(a, edge.A, edge.B) && PointOnSegment(b, edge.A, edge.B)) {
                width = edge.Width;
                break;
            }
        SetWidth(i, width);
    }
}

bool TZoneWithBorderArea::SplitBy(TPolyLineObject &cutter, std::vector<TGraphObject *> &parts)
{
    ExtentChanged();
    // Taken before the cut, which changes the vertices and with them the edges that the widths are
    // matched against.
    const std::vector<TSavedEdge> saved = SaveBorderData();
    const size_t first = parts.size();
    const bool cut = TZoneCustom_Plan::SplitBy(cutter, parts);
    TransferBorderWidths(saved);
    // The list may already hold objects of the caller, so only the parts added by this cut get
    // widths.
    for (size_t i = first; i < parts.size(); ++i)
        if (auto *zone = dynamic_cast<TZoneWithBorderArea *>(parts[i]))
            zone->TransferBorderWidths(saved);
    return cut;
}
