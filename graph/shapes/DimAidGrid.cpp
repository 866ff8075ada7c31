/*
 * Subdivides a rectangle with grid lines and lets other objects snap to its crossings and lines.
 * Grid offsets are relative to the position and carry the sign of the size, so a rectangle spanned
 * to the left or upwards works too. Drawing lists the lines with GridLineOffsets, while hit tests
 * and snapping compute the closest one in NearestLine, so both must agree on which lines exist.
 * Snapping tries a crossing first, then a single line, and passes its result on in a shared
 * connection point.
 */
#include "graph/shapes/DimAidGrid.h"

#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

ZRG_STREAM_CLASS(TDimAidLine, TLineObject, TDimAidLine::KCode)
ZRG_STREAM_CLASS(TDimAidGrid, TRectangleObject, TDimAidGrid::KCode)

TDimAidLine::TDimAidLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2) : TOwnClassShape(x1, y1, x2, y2)
{
    SetObjClass(KObjClass);
}

namespace {

// The grid line of one side nearest to v (an offset from the position).
qint32 NearestLine(qint32 v, qint32 size, qint32 delta)
{
    const qint64 lo = std::min(0, size), hi = std::max(0, size);
    // The nearer edge is the starting candidate, so a result exists even with no inner lines.
    qint64 best = std::abs(v) <= std::abs(qint64(v) - size) ? 0 : size;
    if (delta >= 1) {
        const qint64 sign = size < 0 ? -1 : 1;
        // The neighbours of the rounded multiple are tried as well, and only multiples within the
        // side count. With size 250 and delta 100, v = 160 gives 200, while v = 240 stays at the
        // edge 250; on a tie, as at 225, the edge wins.
        const qint64 k = std::llround(double(v) * sign / delta);
        for (qint64 kk : {k - 1, k, k + 1}) {
            const qint64 g = kk * delta * sign;
            if (kk >= 0 && g >= lo && g <= hi && std::abs(v - g) < std::abs(v - best))
                best = g;
        }
    }
    return qint32(best);
}

} // namespace

// Size -250 with delta 100 gives 0, -100, -200, -250; size 0 gives the single offset 0.
std::vector<qint32> GridLineOffsets(qint32 size, qint32 delta)
{
    std::vector<qint32> lines{0};
    if (delta >= 1) {
        const qint64 sign = size < 0 ? -1 : 1;
        // The strict comparison keeps the far edge from being listed twice, and the 64-bit counter
        // cannot overflow on the last step.
        for (qint64 g = delta; g < std::abs(qint64(size)); g += delta)
            lines.push_back(qint32(g * sign));
    }
    if (size != 0)
        lines.push_back(size);
    return lines;
}

TDimAidGrid::TDimAidGrid(qint32 x1, qint32 y1, qint32 x2, qint32 y2) : TRectangleObject(x1, y1, x2, y2)
{
    SetObjClass(KObjClass);
}

// Reads the spacings in the order Store writes them, then sets the object class again so that it
// is 59 whatever the rectangle's record left there.
void TDimAidGrid::ReadDeltas(TObjectStream &stream)
{
    FGridDeltaX = CheckedStoredCoordinate(stream.ReadInteger());
    FGridDeltaY = CheckedStoredCoordinate(stream.ReadInteger());
    SetObjClass(KObjClass);
}

void TDimAidGrid::Load(TObjectStream &stream)
{
    ExtentChanged();
    TRectangleObject::Load(stream);
    ReadDeltas(stream);
}

void TDimAidGrid::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TRectangleObject::LoadOld(stream);
    ReadDeltas(stream);
}

void TDimAidGrid::Store(TObjectStream &stream)
{
    TRectangleObject::Store(stream);
    stream.WriteInteger(FGridDeltaX);
    stream.WriteInteger(FGridDeltaY);
}

void TDimAidGrid::CopyFieldsTo(TStreamableObject &target)
{
    TRectangleObject::CopyFieldsTo(target);
    // The target must be a TDimAidGrid, as the cast is not checked.
    auto &t = static_cast<TDimAidGrid &>(target);
    t.FGridDeltaX = FGridDeltaX;
    t.FGridDeltaY = FGridDeltaY;
}

void TDimAidGrid::SetFilled(bool value)
{
    ExtentChanged();
    TRectangleObject::SetFilled(value);
    SetObjClass(KObjClass);
}

void TDimAidGrid::SetGridDeltaX(qint32 value)
{
    ExtentChanged();
    if (value == FGridDeltaX)
        return;
    FGridDeltaX = value;
    Repaint();
}

void TDimAidGrid::SetGridDeltaY(qint32 value)
{
    ExtentChanged();
    if (value == FGridDeltaY)
        return;
    FGridDeltaY = value;
    Repaint();
}

// Metres become drawing units: 1.25 gives a spacing of 125.
void TDimAidGrid::SetGridDeltaXm(double value) { SetGridDeltaX(RoundReal(value * 100.0)); }
void TDimAidGrid::SetGridDeltaYm(double value) { SetGridDeltaY(RoundReal(value * 100.0)); }

void TDimAidGrid::Draw(TDrawDevice &device, double scale) const
{
    TRectangleObject::Draw(device, scale);
    const qint32 x = GetX(), y = GetY(), dx = GetDX(), dy = GetDY();
    // Offsets 0 and dx are the rectangle's own sides, so just the inner lines are added here.
    for (qint32 g : GridLineOffsets(dx, FGridDeltaX))
        if (g != 0 && g != dx) {
            const QPoint line[2] = {QPoint(x + g, y), QPoint(x + g, y + dy)};
            DrawPolyline(device, line, 1);
        }
    for (qint32 h : GridLineOffsets(dy, FGridDeltaY))
        if (h != 0 && h != dy) {
            const QPoint line[2] = {QPoint(x, y + h), QPoint(x + dx, y + h)};
            DrawPolyline(device, line, 1);
        }
}

qint32 TDimAidGrid::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 x1 = GetX(), y1 = GetY(), x2 = GetEndX(), y2 = GetEndY();
    if (!PointInCornerRect(x, y, x1, y1, x2, y2))
        return RectOutlineDistance(x, y, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    // Inside, the closer of the two line directions decides: at offsets (130, 260) in a 400 by 400
    // grid with spacing 100 the distances are 30 and 40, so the result is 30.
    const qint32 vx = x - x1, vy = y - y1;
    return std::min(std::abs(vx - NearestLine(vx, GetDX(), FGridDeltaX)),
                    std::abs(vy - NearestLine(vy, GetDY(), FGridDeltaY)));
}

void TDimAidGrid::NearestGridPoint(qint32 x, qint32 y, qint32 &distance, qint32 &ox, qint32 &oy) const
{
    const qint32 vx = x - GetX(), vy = y - GetY();
    // The point is clamped to the side with bounds ordered for either sign of the size, but the
    // distance below is measured from the unclamped point.
    ox = NearestLine(std::clamp(vx, std::min(0, GetDX()), std::max(0, GetDX())), GetDX(), FGridDeltaX);
    oy = NearestLine(std::clamp(vy, std::min(0, GetDY()), std::max(0, GetDY())), GetDY(), FGridDeltaY);
    distance = PointDistance(x, y, GetX() + ox, GetY() + oy);
}

TGraphObject *TDimAidGrid::NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle)
{
    angle = GetTotalAngle();
    // Position and size are read after this call because it may change them, and the clamps from 0
    // to DX and DY below need sizes that are not negative.
    NormalizeRect();
    const qint32 x = GetX(), y = GetY();
    qint32 distance = 0, ox = 0, oy = 0;
    NearestGridPoint(p.x(), p.y(), distance, ox, oy);
    // An undefined scale selects the end-snap distance without zoom correction.
    bool found = distance < EndSnapDistance(UndefReal);
    if (!found) {
        const qint32 snap = GlobalDrawConfig().GetSnapConnectDistance();
        const qint32 vx = p.x() - x, vy = p.y() - y;
        const qint32 gx = NearestLine(std::clamp(vx, 0, GetDX()), GetDX(), FGridDeltaX);
        const qint32 gy = NearestLine(std::clamp(vy, 0, GetDY()), GetDY(), FGridDeltaY);
        // The line across x is tested first and wins if both are in reach; the other coordinate
        // slides freely along it within the side.
        if (std::abs(vx - gx) < snap) {
            ox = gx;
            oy = std::clamp(vy, 0, GetDY());
            found = true;
        } else if (std::abs(vy - gy) < snap) {
            oy = gy;
            ox = std::clamp(vx, 0, GetDX());
            found = true;
        }
    }
    // On failure p is left as it was, though the angle has been set.
    if (!found)
        return nullptr;
    TRelativeConnectionPointObject &shared = SharedConnectionPoint();
    shared.SetX(ox);
    shared.SetY(oy);
    p = QPoint(x + ox, y + oy);
    return &shared;
}
