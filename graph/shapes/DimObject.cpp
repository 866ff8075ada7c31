/*
 * Draws a dimension between two measured points and handles its editing, hit testing and storage.
 * Everything visible is derived on demand from P1, P2, the offset, the text position and the text
 * size, through GetExtLine1, GetExtLine2, GetDimLine and GetTextBox; drawing, grips, hit tests and
 * repaint areas share these four, so a change there reaches them all. The text size is known only
 * once Draw has measured it with a device, and until then the stored or configured size is used.
 * Geometry treats any kind other than vertical as horizontal.
 */
#include "graph/shapes/DimObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/ShapeHints.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/DrawingRoutines.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

ZRG_STREAM_CLASS(TDimObject, TLineObject, TDimObject::KCode)

namespace {

constexpr qint64 KMetreText = 3664; // "[m]"

// The value 0x80000001 (-2147483647) marks an undefined distance. It is skipped explicitly because
// a plain minimum would pick it over every real distance; two undefined values give undefined.
qint32 MinUndefined(qint32 a, qint32 b)
{
    constexpr qint32 undefined = qint32(0x80000001);
    if (a == undefined)
        return b;
    if (b == undefined)
        return a;
    return std::min(a, b);
}

qint32 LineDistance(qint32 x, qint32 y, const QLine &line)
{
    return SegmentDistance(x, y, line.x1(), line.y1(), line.x2(), line.y2());
}

// Accepts the corners of both boxes in any order.
bool BoxMeets(const QRect &rect, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const QRect r = rect.normalized();
    return RectsOverlap(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), r.left(), r.top(),
                        r.right(), r.bottom());
}

void DrawLine(TDrawDevice &device, const QLine &line)
{
    const QPoint points[2] = {line.p1(), line.p2()};
    DrawPolyline(device, points, 1);
}

} // namespace

// The default span is one unit long, so DX is not zero.
TDimObject::TDimObject() : TDimObject(0, 0, 1, 0, KHorizontal) {}

// The width and offset from the configuration replace the member defaults, while the text height
// stays at its default until it is measured. The kind doubles as the object class.
TDimObject::TDimObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 kind)
    : TLineObject(x1, y1, x2, y2), FTextWidth(GlobalDrawConfig().GetMinLabelLen()), FDimKind(kind),
      FOffset(GlobalDrawConfig().GetDimLineDist())
{
    SetObjClass(kind);
}

void TDimObject::ReadFields(TObjectStream &stream, bool older)
{
    quint8 kind = stream.ReadByte();
    // Older kinds are shifted to the present ones, for example 21 to 31; other values are kept.
    // The object class is set from the converted kind.
    if (older && kind >= 20 && kind <= 22)
        kind = quint8(kind + 10);
    FDimKind = kind;
    SetObjClass(kind);
    FOffset = CheckedStoredCoordinate(stream.ReadInteger());
    FTextPos = stream.ReadByte();
    FTextWidth = CheckedStoredCoordinate(stream.ReadInteger());
    FTextHeight = CheckedStoredCoordinate(stream.ReadInteger());
}

void TDimObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::Load(stream);
    ReadFields(stream, false);
}

void TDimObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::LoadOld(stream);
    ReadFields(stream, true);
}

void TDimObject::Store(TObjectStream &stream)
{
    // The field order must match ReadFields. The kind is written in its present numbering, so the
    // result is read back by Load, not LoadOld.
    TLineObject::Store(stream);
    stream.WriteByte(FDimKind);
    stream.WriteInteger(FOffset);
    stream.WriteByte(FTextPos);
    stream.WriteInteger(FTextWidth);
    stream.WriteInteger(FTextHeight);
}

void TDimObject::CopyFieldsTo(TStreamableObject &target)
{
    TLineObject::CopyFieldsTo(target);
    // The target must be a TDimObject, as the cast is not checked.
    auto &t = static_cast<TDimObject &>(target);
    t.FDimKind = FDimKind;
    t.FOffset = FOffset;
    t.FTextPos = FTextPos;
    t.FTextWidth = FTextWidth;
    t.FTextHeight = FTextHeight;
}

QString TDimObject::GetText() const
{
    switch (FDimKind) {
    // The absolute value makes the text independent of the order in which the two points were
    // given.
    case KHorizontal: return MetresText(std::abs(GetDX()));
    case KVertical: return MetresText(std::abs(GetDY()));
    default: return QStringLiteral("????");
    }
}

QString TDimObject::GetBaseHint() const
{
    if (!GetLayer())
        return {};
    return ObjClassCaption(GetObjClass()) + QStringLiteral(" L = ") + GetText() + LoadNumberedText(KMetreText) +
           LayerHintTail(*this);
}

// ------------------------------------------------------------------------------------ geometry

QLine TDimObject::GetExtLine1() const
{
    const qint32 o = GlobalDrawConfig().GetDimOver();
    // The line runs from P1 past the dimension line by DimOver, in the direction of the offset.
    // For a horizontal dimension with Y = 100, Offset = -20 and DimOver = 5 it ends at y = 75.
    const qint32 over = FOffset >= 1 ? o : -o;
    if (FDimKind == KVertical)
        return QLine(GetX(), GetY(), GetX() + FOffset + over, GetY());
    return QLine(GetX(), GetY(), GetX(), GetY() + FOffset + over);
}

QLine TDimObject::GetExtLine2() const
{
    // The end is measured from P1, where the dimension line is anchored, but the overshoot depends
    // on which side of that line P2 lies. For a horizontal dimension with Y = 0, DY = 50, Offset =
    // 20 and DimOver = 5 the line runs from y = 50 to y = 15.
    const qint32 o = GlobalDrawConfig().GetDimOver();
    if (FDimKind == KVertical)
        return QLine(GetEndX(), GetEndY(), GetX() + FOffset + (GetDX() < FOffset ? o : -o), GetEndY());
    return QLine(GetEndX(), GetEndY(), GetEndX(), GetY() + FOffset + (GetDY() < FOffset ? o : -o));
}

QLine TDimObject::GetDimLine() const
{
    // Both ends are lengthened outwards by DimOver, so the sign of the span decides which end gets
    // the plus.
    const qint32 o = GlobalDrawConfig().GetDimOver();
    if (FDimKind == KVertical) {
        const qint32 x = GetX() + FOffset;
        return GetDY() >= 1 ? QLine(x, GetY() - o, x, GetEndY() + o) : QLine(x, GetY() + o, x, GetEndY() - o);
    }
    const qint32 y = GetY() + FOffset;
    return GetDX() >= 1 ? QLine(GetX() - o, y, GetEndX() + o, y) : QLine(GetX() + o, y, GetEndX() - o, y);
}

TDimBox TDimObject::GetTextBox() const
{
    // DimTextDist is a percentage of the text height and sets the gap between text and dimension
    // line. For horizontal text in position 1 with yd = 100, h = 10 and t = 20, Top is 100 - 12 =
    // 88 and Bottom 98, leaving a gap of 2. One edge in each direction is rounded and the opposite
    // one derived from it, so rounding never alters the size of the box. Turned texts exchange
    // width and height.
    const double t = GlobalDrawConfig().GetDimTextDist();
    const double w = FTextWidth, h = FTextHeight;
    TDimBox b;
    if (FDimKind == KVertical) {
        const double xd = GetX() + FOffset, cy = GetY() + GetDY() / 2.0;
        switch (FTextPos) {
        case 2:
            b.Left = RoundReal(xd + t / 100 * h);
            b.Bottom = RoundReal(cy + w / 2);
            b.Right = b.Left + FTextHeight;
            b.Top = b.Bottom - FTextWidth;
            break;
        case 3:
            b.Right = RoundReal(xd - t / 100 * h);
            b.Bottom = RoundReal(cy + h / 2);
            b.Left = b.Right - FTextWidth;
            b.Top = b.Bottom - FTextHeight;
            break;
        case 4:
            b.Left = RoundReal(xd + t / 100 * h);
            b.Bottom = RoundReal(cy + h / 2);
            b.Right = b.Left + FTextWidth;
            b.Top = b.Bottom - FTextHeight;
            break;
        // Position 1 and any value outside 2 to 4 land here; the text is turned and lies on the
        // smaller x side.
        default:
            b.Left = RoundReal(xd - (t + 100) / 100 * h);
            b.Bottom = RoundReal(cy + w / 2);
            b.Right = b.Left + FTextHeight;
            b.Top = b.Bottom - FTextWidth;
            break;
        }
        return b;
    }
    const double yd = GetY() + FOffset, cx = GetX() + GetDX() / 2.0;
    switch (FTextPos) {
    case 2:
        b.Left = RoundReal(cx - w / 2);
        b.Top = RoundReal(yd + t / 100 * h);
        b.Right = b.Left + FTextWidth;
        b.Bottom = b.Top + FTextHeight;
        break;
    case 3:
        b.Left = RoundReal(cx - h / 2);
        b.Bottom = RoundReal(yd - t / 100 * h);
        b.Right = b.Left + FTextHeight;
        b.Top = b.Bottom - FTextWidth;
        break;
    case 4:
        b.Left = RoundReal(cx - h / 2);
        b.Top = RoundReal(yd + t / 100 * h);
        b.Right = b.Left + FTextHeight;
        b.Bottom = b.Top + FTextWidth;
        break;
    default:
        b.Left = RoundReal(cx - w / 2);
        b.Top = RoundReal(yd - (t + 100) / 100 * h);
        b.Right = b.Left + FTextWidth;
        b.Bottom = b.Top + FTextHeight;
        break;
    }
    return b;
}

// ------------------------------------------------------------------------------------ drawing

void TDimObject::Draw(TDrawDevice &device, double scale) const
{
    const QLine ext1 = GetExtLine1(), ext2 = GetExtLine2(), dim = GetDimLine();
    DrawLine(device, ext1);
    DrawLine(device, ext2);
    DrawLine(device, dim);
    const bool moving = GetDrawState() == stMoving;
    QPainter &painter = device.Painter();
    // A zero scale counts as 1 to avoid dividing by zero. If the text would be too small on the
    // screen, the ticks and the text are both left out and the stored text size stays as it is.
    const double s = std::abs(scale) > 0 ? std::abs(scale) : 1.0;
    if (TextHeight(device, QStringLiteral("W")) / s >= GlobalDrawConfig().GetMinScreenTextHeigh_cm()) {
        const Qt::BGMode mode = painter.backgroundMode();
        painter.setBackgroundMode(Qt::TransparentMode);
        if (!moving) {
            const qint32 o = GlobalDrawConfig().GetDimOver();
            // The far ends of the extension lines overshoot the dimension line, so they supply
            // just the coordinate along it.
            for (const QPoint &p : {ext1.p2(), ext2.p2()}) {
                // The ticks sit where the extension lines meet the dimension line.
                const QPoint at = FDimKind == KVertical ? QPoint(dim.x1(), p.y()) : QPoint(p.x(), dim.y1());
                DrawLine(device, QLine(at.x() - o, at.y() - o, at.x() + o, at.y() + o));
            }
            const QString text = GetText();
            // The height comes from a fixed sample rather than from the text, so it does not vary
            // with the digits shown.
            const qint32 width = TextWidth(device, text), height = TextHeight(device, QStringLiteral("żj"));
            if (width != FTextWidth || height != FTextHeight) {
                FTextWidth = width;
                FTextHeight = height;
                // The text box depends on the size just stored, so the extent has to be reported
                // as changed even from this const method, and before the box is computed.
                const_cast<TDimObject *>(this)->ExtentChanged();
            }
            const TDimBox box = GetTextBox();
            // Upright text goes with positions 1 and 2 of a horizontal dimension and with 3 and 4
            // of a vertical one.
            const bool upright = (FDimKind == KVertical) == (FTextPos >= 3);
            if (upright) {
                MarkupTextOut(device, box.Left, box.Top, text);
            } else {
                painter.save();
                // With the origin at the lower left corner and a quarter turn anticlockwise, the
                // text runs from Bottom to Top and its lines stack from Left to Right, filling the
                // box exactly.
                painter.translate(box.Left, box.Bottom);
                painter.rotate(-90);
                MarkupTextOut(device, 0, 0, text);
                painter.restore();
            }
        }
        painter.setBackgroundMode(mode);
    }
    // While being moved, the dimension shows a frame in place of the text, based on the last known
    // text size.
    if (moving) {
        const TDimBox box = GetTextBox();
        const QPoint frame[5] = {QPoint(box.Left, box.Top), QPoint(box.Right, box.Top), QPoint(box.Right, box.Bottom),
                                 QPoint(box.Left, box.Bottom), QPoint(box.Left, box.Top)};
        DrawPolyline(device, frame, 4);
    }
}

void TDimObject::CreateGrips(TVectPicture &picture)
{
    TLineObject::CreateGrips(picture);
    const double angle = GetTotalAngle();
    const QLine dim = GetDimLine();
    picture.SetGrip(3, new TSelector(this, angle, 0, 3, SpanCentre(dim.x1(), dim.x2()), SpanCentre(dim.y1(), dim.y2())));
    const TDimBox b = GetTextBox();
    const qint32 size = GlobalDrawConfig().GetSelectorSize();
    const qint32 midX = SpanCentre(b.Left, b.Right), midY = SpanCentre(b.Top, b.Bottom);
    QPoint at;
    // Positions outside 1 to 4 are treated as 1, as in GetTextBox.
    const qint32 pos = FTextPos >= 1 && FTextPos <= 4 ? FTextPos : 1;
    if (FDimKind == KVertical) {
        // Text running along the dimension line has its grip at the end of the text; text standing
        // across it has the grip on the side away from the line.
        at = pos <= 2 ? QPoint(midX, b.Top - size) : pos == 3 ? QPoint(b.Left - size, midY) : QPoint(b.Right + size, midY);
    } else {
        at = pos <= 2 ? QPoint(b.Right + size, midY) : pos == 3 ? QPoint(midX, b.Top - size) : QPoint(midX, b.Bottom + size);
    }
    // The grip occupies slot 4 but carries the index KTextGrip, which is what DragHandle switches
    // on.
    picture.SetGrip(4, new TSelector(this, angle, 1, KTextGrip, at.x(), at.y()));
}

void TDimObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    const bool vertical = FDimKind == KVertical;
    switch (index) {
    case 1:
        // The offset is measured from P1, so it must shrink by the distance P1 moves. With Y = 100
        // and Offset = 20, dragging by dy = 5 gives 105 and 15, and the line stays at 120.
        FOffset -= vertical ? dx : dy;
        TLineObject::DragHandle(1, x, param1, param2, dx, dy, y);
        break;
    case 3: FOffset += vertical ? dx : dy; break;
    case KTextGrip: {
        // The position follows from where the pointer is, not from how far it moved. With a
        // horizontal dimension line at y = 100 and a text width of 40, y = 70 gives 1, 50 gives 3,
        // 130 gives 2 and 150 gives 4.
        const qint32 p = vertical ? x : y;
        const qint32 l = vertical ? GetX() + FOffset : GetY() + FOffset;
        if (p < l)
            FTextPos = p < l - FTextWidth ? 3 : 1;
        else
            FTextPos = p > l + FTextWidth ? 4 : 2;
        break;
    }
    // Any other index moves the second point; the dimension line stays, since it hangs on P1.
    default: TLineObject::DragHandle(2, x, param1, param2, dx, dy, y); break;
    }
}

// ---------------------------------------------------------------------------------- hit tests

qint32 TDimObject::DistanceTo(qint32 x, qint32 y) const
{
    // The nearest part decides, so a click on the text or on any of the three lines picks the
    // dimension.
    const TDimBox b = GetTextBox();
    qint32 d = TLineObject::DistanceTo(x, y);
    for (const QLine &line : {GetExtLine1(), GetExtLine2(), GetDimLine()})
        d = MinUndefined(d, LineDistance(x, y, line));
    return MinUndefined(d, PointToRectDistance(x, y, b.Left, b.Top, b.Right, b.Bottom));
}

bool TDimObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TLineObject::IntersectsRect(rect, withLabels))
        return true;
    // These lines are parallel to the axes, so their bounding boxes are the lines themselves and
    // the box test is exact.
    for (const QLine &line : {GetExtLine1(), GetExtLine2(), GetDimLine()})
        if (BoxMeets(rect, line.x1(), line.y1(), line.x2(), line.y2()))
            return true;
    const TDimBox b = GetTextBox();
    return BoxMeets(rect, b.Left, b.Top, b.Right, b.Bottom);
}

void TDimObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TLineObject::AddToUpdateRegion(region);
    // Each line has no extent in one direction; adding 1 gives its rectangle a width and height of
    // at least one unit.
    for (const QLine &line : {GetExtLine1(), GetExtLine2(), GetDimLine()})
        region.AddRect(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2()), std::max(line.x1(), line.x2()) + 1,
                       std::max(line.y1(), line.y2()) + 1);
    const TDimBox b = GetTextBox();
    region.AddRect(std::min(b.Left, b.Right), std::min(b.Top, b.Bottom), std::max(b.Left, b.Right),
                   std::max(b.Top, b.Bottom));
}

void TDimObject::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TLineObject::ScaleBy(fx, fy);
    // The offset scales with the axis it lies along: for a horizontal dimension, 20 with fy = 1.5
    // becomes 30.
    FOffset = RoundReal(FOffset * (FDimKind == KVertical ? fx : fy));
}

void TDimObject::SwapTextSides()
{
    // Entry 0 just fills the table, as positions outside 1 to 4 are left alone.
    static constexpr quint8 swapped[5] = {0, 2, 1, 4, 3};
    if (FTextPos >= 1 && FTextPos <= 4)
        FTextPos = swapped[FTextPos];
}

void TDimObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TLineObject::MirrorH(x);
    // A vertical dimension has its offset along x, so it must turn with the points: P1 at x = 10
    // with Offset 20 mirrored about 0 becomes -10 and -20, taking the line from 30 to -30. The
    // text changes sides to stay on the same side relative to P1.
    if (FDimKind == KVertical) {
        FOffset = -FOffset;
        SwapTextSides();
    }
}

void TDimObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TLineObject::MirrorV(y);
    if (FDimKind == KHorizontal) {
        FOffset = -FOffset;
        SwapTextSides();
    }
}

// A dimension offers no point to connect to; the angle is still set and the point is left
// untouched.
TGraphObject *TDimObject::NearestConnectionPoint(TGraphObject *, QPoint &, double &angle)
{
    angle = GetTotalAngle();
    return nullptr;
}
