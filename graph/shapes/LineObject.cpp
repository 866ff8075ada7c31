/*
 * Keeps a straight line as a position plus one offset, and works out drawing, hit tests, snapping,
 * turning and mirroring from these. FDX and FDY are the source and FSlope and FNorm a cache of
 * them, so code that writes an offset calls GeometryChanged afterwards; copying takes the cache
 * along instead. The end is computed as position plus offset, so moving the position alone shifts
 * the whole line, and a method that must hold the end still reads it first. Dragging and turning
 * both finish in ReplaceAttached, which asks NearestConnectionPoint where each label now belongs.
 */
#include "graph/shapes/LineObject.h"
#include "graph/objects/ShapeHints.h"

#include "lib/collections/IntSets.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"

#include <limits>

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS(TLineObject, TGraphObject, TLineObject::KCode)

namespace {

// Being noreturn, it may stand as the last statement of a function that has to return a value.
[[noreturn]] void RaiseIndexOutOfRange() { throw EListError(QStringLiteral("Index out of range")); }

// Null when the object has no layer or its layer is not a TLayer, so callers test the result
// before using it.
TVectPicture *PictureOf(const TGraphObject *object)
{
    const auto *layer = dynamic_cast<const TLayer *>(object->GetLayer());
    return layer ? layer->GetVectPicture() : nullptr;
}

// The point of segment A-B nearest to p.
QPoint NearestSegmentPoint(const QPoint &p, const QPoint &a, const QPoint &b)
{
    const double vx = double(b.x()) - a.x(), vy = double(b.y()) - a.y();
    const double len2 = vx * vx + vy * vy;
    // Coinciding ends have no direction, and the division below would be by zero.
    if (len2 == 0)
        return a;
    // t is the share of the way from a to b, clamped so that the result stays on the segment. With
    // a = (0, 0) and b = (10, 0), p = (4, 7) gives t = 0.4 and the point (4, 0), while p = (13, 4)
    // gives 1.3, clamped to 1, which is b.
    const double t = std::clamp(((p.x() - double(a.x())) * vx + (p.y() - double(a.y())) * vy) / len2, 0.0, 1.0);
    return QPoint(RoundReal(a.x() + t * vx), RoundReal(a.y() + t * vy));
}

} // namespace

TLineObject::TLineObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
    : TGraphObject(x1, y1), FDX(x2 - x1), FDY(y2 - y1)
{
    SetObjClass(KObjClass);
    GeometryChanged();
}

// The sums are made in 64 bits, so X = 2000000000 with DX = 2000000000 is checked as 4000000000
// and not as a wrapped 32-bit number.
void TLineObject::CheckStoredEnd() const
{
    // An end beyond the coordinate range is no line any writer made.
    for (const qint64 end : {qint64(GetX()) + FDX, qint64(GetY()) + FDY})
        CheckedStoredCoordinate(end);
}

// Runs after the base part is read, because the offsets follow it in the record and the end check
// adds the position to them.
void TLineObject::ReadOffsets(TObjectStream &stream)
{
    FDX = stream.ReadInteger();
    FDY = stream.ReadInteger();
    CheckStoredEnd();
    // With DX = 1 the line has a direction, slope 0 and norm 1, and AfterInsert does not take it
    // for an empty one.
    if (FDX == 0 && FDY == 0)
        FDX = 1;
    SetObjClass(KObjClass);
    GeometryChanged();
}

void TLineObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::Load(stream);
    ReadOffsets(stream);
}

void TLineObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::LoadOld(stream);
    ReadOffsets(stream);
}

void TLineObject::Store(TObjectStream &stream)
{
    TGraphObject::Store(stream);
    stream.WriteInteger(FDX);
    stream.WriteInteger(FDY);
}

// The cached slope and norm go with the offsets, so the copy needs no GeometryChanged.
void TLineObject::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    auto &t = static_cast<TLineObject &>(target);
    t.FDX = FDX;
    t.FDY = FDY;
    t.FSlope = FSlope;
    t.FNorm = FNorm;
}

void TLineObject::SetDX(qint32 value)
{
    ExtentChanged();
    FDX = value;
    GeometryChanged();
}

void TLineObject::SetDY(qint32 value)
{
    ExtentChanged();
    FDY = value;
    GeometryChanged();
}

void TLineObject::GeometryChanged()
{
    // A vertical line would divide by zero; users of the slope have to test for the undefined
    // value. Otherwise DX = 3 and DY = 4 give slope 4/3 and norm 5/3.
    if (FDX == 0) {
        FSlope = FNorm = UndefReal;
        return;
    }
    FSlope = double(FDY) / FDX;
    FNorm = std::sqrt(FSlope * FSlope + 1);
}

double TLineObject::Intercept() const { return FDX == 0 ? UndefReal : GetY() - GetX() * FSlope; }

// Works in doubles, since the square of an offset such as 60000 no longer fits in 32 bits.
double TLineObject::GetLengthReal() const { return std::hypot(double(FDX), double(FDY)); }

qint32 TLineObject::GetLength() const
{
    const double length = GetLengthReal();
    return std::isfinite(length) ? RoundReal(length) : 0;
}

QPoint TLineObject::GetPoint(qint32 index) const
{
    if (index == 0)
        return TGraphObject::GetPoint(0);
    if (index == 1)
        return QPoint(FDX, FDY);
    RaiseIndexOutOfRange();
}

void TLineObject::SetPoint(qint32 index, const QPoint &point)
{
    ExtentChanged();
    if (index == 0) {
        TGraphObject::SetPoint(0, point);
        return;
    }
    if (index != 1)
        RaiseIndexOutOfRange();
    // Point 1 is an offset from the position, not a drawing coordinate, which matches what
    // GetPoint(1) returns.
    FDX = point.x();
    FDY = point.y();
    GeometryChanged();
}

QPoint TLineObject::GetHandle(qint32 index) const
{
    switch (index) {
    case 0: return QPoint(0, 0);
    case 1: return QPoint(RoundReal(FDX / 2.0), RoundReal(FDY / 2.0));
    case 2: return QPoint(FDX, FDY);
    default: RaiseIndexOutOfRange();
    }
}

// Gives drawing coordinates, whereas GetHandle gives offsets from the position.
QPoint TLineObject::GetGripPosition(qint32 index) const
{
    return index == 2 ? QPoint(GetEndX(), GetEndY()) : QPoint(GetX(), GetY());
}

void TLineObject::Draw(TDrawDevice &device, double) const
{
    const QPoint points[2] = {QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY())};
    // The last argument counts segments, not points: two points make one segment.
    DrawPolyline(device, points, 1);
}

// Both ends are rotated first and shifted by (x0, y0) afterwards; the stored line stays as it is.
void TLineObject::DrawTransformed(TDrawDevice &device, qint32 x0, double, double c, double n, qint32 y0)
{
    const QPoint offset(x0, y0);
    const QPoint points[2] = {RotatePoint(GetX(), GetY(), c, n) + offset, RotatePoint(GetEndX(), GetEndY(), c, n) + offset};
    DrawPolyline(device, points, 1);
}

void TLineObject::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    // The new end must be worked out before the base moves the position, because GetEndX and
    // GetEndY add the offsets to the current position. The offsets are then taken again as the
    // difference between the two transformed ends.
    const QPoint end = RotatePoint(GetEndX(), GetEndY(), c, n) + QPoint(x0, y0);
    TGraphObject::TransformPosition(x0, y0, c, n);
    FDX = end.x() - GetX();
    FDY = end.y() - GetY();
    GeometryChanged();
}

void TLineObject::CreateGrips(TVectPicture &picture)
{
    const double angle = GetTotalAngle();
    picture.SetGrip(1, new TSelector(this, angle, 0, 1, GetX(), GetY()));
    picture.SetGrip(2, new TSelector(this, angle, 0, 2, GetEndX(), GetEndY()));
}

void TLineObject::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32, qint32, qint32 y)
{
    ExtentChanged();
    if (index == 1) {
        // The end is read before the start moves, or it would move along. A line from (0, 0) with
        // offset (10, 5) whose start is dragged to (4, 1) gets the offset (6, 4), so its end stays
        // at (10, 5).
        const qint32 endX = GetEndX(), endY = GetEndY();
        SetX(x);
        SetY(y);
        FDX = endX - x;
        FDY = endY - y;
    } else {
        FDX = x - GetX();
        FDY = y - GetY();
    }
    GeometryChanged();
    ReplaceAttached();
}

void TLineObject::ReplaceAttached()
{
    ExtentChanged();
    // Loops over a copy of the label list, so the calls inside may change the list itself without
    // upsetting the loop.
    for (TGraphObject *object : std::vector<TGraphObject *>(Labels())) {
        const QPoint from = object->GetInsertionPoint();
        QPoint to = from;
        double angle = 0;
        NearestConnectionPoint(object, to, angle);
        // An object whose insertion point already lies on the line is neither moved nor updated.
        if (to != from) {
            object->MoveBy(to.x() - from.x(), to.y() - from.y());
            object->UpdateFromOwner();
        }
    }
}

double TLineObject::GetRotation() const { return VectorAngle(FDX, FDY); }

void TLineObject::SetRotation(double angle)
{
    ExtentChanged();
    // An unchanged angle returns here, which spares the end a new rounding and the attached
    // objects a new placing.
    if (angle == GetRotation())
        return;
    const double a = angle + GetAddedRotation();
    const double length = GetLengthReal();
    // Dragging the end grip also refreshes the slope and places the attached objects. The end is
    // rounded to whole units, so the length is kept only to within that rounding. A length of 100
    // at a quarter turn puts the end at (X, Y + 100).
    DragHandle(2, GetX() + RoundReal(std::cos(a) * length), 0, 0, 0, 0, GetY() + RoundReal(std::sin(a) * length));
}

double TLineObject::GetAngleSin() const { return std::sin(GetTotalAngle()); }
double TLineObject::GetAngleCos() const { return std::cos(GetTotalAngle()); }

namespace {
// Brings the angle into the range above -180 up to 180. For a line pointing straight left,
// GetBaseAlfaNatural passes dy as negative zero, atan2 answers -180, and the fold makes it 180,
// the same as GetLevelAngle.
double FoldedDegrees(double dx, double dy)
{
    double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (degrees > 180)
        degrees -= 360;
    if (degrees <= -180)
        degrees += 360;
    return degrees;
}
} // namespace

double TLineObject::GetBaseAlfaNatural() const { return FoldedDegrees(FDX, -double(FDY)); }
double TLineObject::GetLevelAngle() const { return FoldedDegrees(FDX, FDY); }

void TLineObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TGraphObject::ScaleBy(fx, fy);
    FDX = RoundReal(fx * FDX);
    FDY = RoundReal(fy * FDY);
    GeometryChanged();
}

void TLineObject::SnapValues()
{
    ExtentChanged();
    TGraphObject::SnapValues();
    FDX = std::clamp(FDX, -KDrawingLimit, KDrawingLimit);
    FDY = std::clamp(FDY, -KDrawingLimit, KDrawingLimit);
    GeometryChanged();
}

void TLineObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TGraphObject::MirrorH(x);
    // Doubling the axis as a double avoids integer overflow. With the axis at 100, X = 30 and DX =
    // 20 become X = 170 and DX = -20, so the end goes from 50 to 150.
    SetX(RoundReal(2.0 * x - GetX()));
    FDX = -FDX;
    GeometryChanged();
}

void TLineObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TGraphObject::MirrorV(y);
    SetY(RoundReal(2.0 * y - GetY()));
    FDY = -FDY;
    GeometryChanged();
}

qint32 LineObjectDistance(qint32 x, qint32 y, const TLineObject &line)
{
    const qint32 dx = line.GetDX(), dy = line.GetDY();
    // Horizontal, vertical and zero-length lines take the general routine, which also keeps an
    // undefined slope and a zero divisor out of the formulas below.
    if (dx == 0 || dy == 0 || IsUndefinedReal(line.Slope()))
        return SegmentDistance(x, y, line.GetX(), line.GetY(), line.GetEndX(), line.GetEndY());
    // The foot lies on the segment when the point projects between the ends.
    const double t = ((double(x) - line.GetX()) * dx + (double(y) - line.GetY()) * dy) / (double(dx) * dx + double(dy) * dy);
    if (t < 0)
        return PointDistance(x, y, line.GetX(), line.GetY());
    if (t > 1)
        return PointDistance(x, y, line.GetEndX(), line.GetEndY());
    // |k (x - X) - (y - Y)| / n
    const double d = std::abs(line.Slope() * (double(x) - line.GetX()) - (double(y) - line.GetY())) / line.Norm();
    // Caps the distance at the largest 32-bit value before it is rounded to an integer.
    return d > 2147483646.0 ? 2147483647 : RoundReal(d);
}

qint32 TLineObject::DistanceTo(qint32 x, qint32 y) const
{
    return MinDefinedInt(TGraphObject::DistanceTo(x, y), LineObjectDistance(x, y, *this));
}

bool TLineObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TGraphObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect box = rect.normalized();
    return SegmentMeetsBox(QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY()), box);
}

bool TLineObject::HitRect(const QRect &rect) const
{
    const QRect box = rect.normalized();
    return TGraphObject::HitRect(rect) && box.contains(GetX(), GetY()) && box.contains(GetEndX(), GetEndY());
}

void TLineObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    qint32 x2 = GetEndX(), y2 = GetEndY();
    // A horizontal or vertical line would give a rectangle without height or width, so that side
    // is made one unit long.
    if (x2 == GetX())
        ++x2;
    if (y2 == GetY())
        ++y2;
    region.AddRect(GetX(), GetY(), x2, y2);
}

void TLineObject::AfterInsert()
{
    ExtentChanged();
    if (FDX == 0 && FDY == 0 && CanDeleteIfEmpty() && GlobalDrawConfig().GetDrawingObject() != this) {
        if (TVectPicture *picture = PictureOf(this)) {
            // Nothing of the line is touched after this call, hence the return. Without a picture,
            // an empty line goes on as a normal insert.
            picture->DeleteObject(this, false, true, false);
            return;
        }
    }
    TGraphObject::AfterInsert();
    GeometryChanged();
}

void TLineObject::NormalizeRect()
{
    // A zone keeps its label's offsets from its position, which moved.
    const bool offsets = HasZoneLabelOffsets();
    // Start and end swap places and the line covers the same points. X = 10, Y = 5 with offset
    // (-4, 2) becomes X = 6, Y = 7 with offset (4, -2), so DY may still be negative afterwards. A
    // label offset of (3, 1) becomes (7, -1), which still means the point (13, 6).
    if (FDX < 0) {
        SetX(GetX() + FDX);
        FDX = -FDX;
        SetY(GetY() + FDY);
        FDY = -FDY;
        EndsExchanged();
        if (offsets && GetZoneLabelDX() != UndefInt)
            SetZoneLabelDX(GetZoneLabelDX() + FDX);
    } else if (FDX == 0 && FDY < 0) {
        SetY(GetY() + FDY);
        FDY = -FDY;
        EndsExchanged();
    } else {
        return;
    }
    if (offsets && GetZoneLabelDY() != UndefInt)
        SetZoneLabelDY(GetZoneLabelDY() + FDY);
    GeometryChanged();
}

// On entry p is the point asked about, on return the nearest point of the line, and angle is the
// line's total angle.
TGraphObject *TLineObject::NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle)
{
    p = NearestSegmentPoint(p, QPoint(GetX(), GetY()), QPoint(GetEndX(), GetEndY()));
    angle = GetTotalAngle();
    TRelativeConnectionPointObject &shared = SharedConnectionPoint();
    const QPoint relative = RotateVector(p.x() - GetX(), p.y() - GetY(), -angle);
    shared.SetX(relative.x());
    shared.SetY(relative.y());
    return &shared;
}

// Equal distances go to the start. Without strict, a point too far from both ends stays where it
// is, and the reference still takes its offset from the start.
void TLineObject::SnapToVertex(QPoint &p, bool strict, double scale, TGraphObject *&reference) const
{
    qint32 d = EndSnapDistance(scale);
    if (strict)
        d *= 2;
    const qint32 a = PointDistance(p.x(), p.y(), GetX(), GetY());
    const qint32 b = PointDistance(p.x(), p.y(), GetEndX(), GetEndY());
    if (b < a) {
        if (d >= b)
            p = QPoint(GetEndX(), GetEndY());
        else if (strict)
            reference = nullptr;
    } else {
        if (d >= a)
            p = QPoint(GetX(), GetY());
        else if (strict)
            reference = nullptr;
    }
    if (reference) {
        reference->SetX(p.x() - GetX());
        reference->SetY(p.y() - GetY());
    }
}

QString TLineObject::GetBaseHint() const
{
    if (!GetLayer())
        return {};
    // DY is negated because the hint counts upwards while Y grows downwards; the conversion to
    // double comes first, so the smallest integer can be negated too.
    return PositionOffsetHint(*this, GetDX(), -double(GetDY())) + QStringLiteral("  L=") + MetresText(GetLengthReal()) +
           LayerHintTail(*this);
}
