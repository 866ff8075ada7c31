/*
 * Implements text labels tied by a leader line to objects of a drawing, from the common base to
 * labels of zones, free texts and labels with their own angle. The line runs from the anchor on
 * the owner to an end point, and the text box is derived from that end, the position code and the
 * measured text size. Painting measures the text and stores the size, which picking, update
 * regions and grips then use. Owners are stored as ids and linked again in AfterLoad, or found by
 * ConnectEnds from the anchor point. DistanceTo records whether leader or text was hit, and the
 * move methods depend on it.
 */
#include "graph/shapes/LabelObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/GroupObject.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/DrawingGlobals.h"
#include "project/items/DatProjectGraphItem.h"
#include "records/fields/FieldHelpWindows.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS_INHERITED(TCustomLabelObject, TLineObject)
ZRG_STREAM_CLASS(TLabelObject, TCustomLabelObject, TLabelObject::KCode)
ZRG_STREAM_CLASS_SHORT(TZoneLabelObject, TLabelObject, TZoneLabelObject::KCode, TZoneLabelObject::KShortCode)
ZRG_STREAM_CLASS(TTextLabelObject, TLabelObject, TTextLabelObject::KCode)
ZRG_STREAM_CLASS(TLabelOwnedByGraphObject, TLabelObject, TLabelOwnedByGraphObject::KCode)

namespace {

constexpr QChar KIdSeparator(0x01);
// A hundredth of a degree in radians; smaller text angles count as none.
constexpr double KMinTextAngle = 0.00017453292519943;

[[noreturn]] void RaiseIndexOutOfRange() { throw EListError(QStringLiteral("Index out of range")); }

bool DrawsLeader(quint8 style) { return style == 0 || style == 1 || style == 4 || style == 5 || style == 255; }
// Compared with DrawsLeader: 0, 4 and 255 have both leader and shelf, 1 and 5 the leader alone, 2
// the shelf alone, and 3 neither.
bool DrawsShelf(quint8 style) { return style == 0 || style == 2 || style == 4 || style == 255; }

// The first of the bits in order that is set changes to its partner.
quint8 TurnPosition(quint8 position, const quint8 (&from)[4], const quint8 (&to)[4])
{
    // The other bits stay as they are, and the search stops at the first match, so a bit just set
    // is not turned a second time.
    for (int i = 0; i < 4; ++i)
        if (position & from[i])
            return quint8((position & ~from[i]) | to[i]);
    return position;
}

quint8 SwapBits(quint8 position, quint8 a, quint8 b)
{
    // Both bits are read before they are cleared, so the exchange cannot lose one. Position 33 (32
    // + 1) becomes 34 when 1 and 2 are swapped.
    const bool hasA = position & a, hasB = position & b;
    position &= quint8(~(a | b));
    if (hasA)
        position |= b;
    if (hasB)
        position |= a;
    return position;
}

} // namespace

QString JoinIdAndText(const QString &idStr, const QString &text)
{
    // Without an id the text is stored bare. With one, the separator stands before and after it,
    // which is how SplitIdAndText tells the two forms apart.
    return idStr.isEmpty() ? text : KIdSeparator + idStr + KIdSeparator + text;
}

// Takes apart what JoinIdAndText built. Separator, " ab ", separator, "Pump" gives the id "AB" and
// the text "Pump", as ids are trimmed and put into upper case.
void SplitIdAndText(const QString &stored, QString &idStr, QString &text)
{
    idStr.clear();
    text = stored;
    if (!stored.startsWith(KIdSeparator))
        return;
    const qsizetype end = stored.indexOf(KIdSeparator, 1);
    // The closing separator is absent: the rest counts as the id and the text is empty.
    if (end < 0) {
        idStr = stored.mid(1).trimmed().toUpper();
        text.clear();
        return;
    }
    idStr = stored.mid(1, end - 1).trimmed().toUpper();
    text = stored.mid(end + 1);
}

// ====================================================================================== custom label

TCustomLabelObject::TCustomLabelObject() { FWidth = GlobalDrawConfig().GetMinLabelLen(); }

TCustomLabelObject::TCustomLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position)
    : TLineObject(x1, y1, x2, y2), FPosition(position)
{
    // A provisional width, used for picking and regions until DrawLabel measures the real text.
    FWidth = GlobalDrawConfig().GetMinLabelLen();
}

// The fields come in the order Store writes them. The sizes are checked as coordinates because the
// text box is computed from them.
void TCustomLabelObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::Load(stream);
    FPosition = stream.ReadByte();
    FWidth = CheckedStoredCoordinate(stream.ReadInteger());
    FAbove = CheckedStoredCoordinate(stream.ReadInteger());
    FBelow = CheckedStoredCoordinate(stream.ReadInteger());
    FDisplayStyle = stream.ReadByte();
    // The picked part belongs to the latest DistanceTo call and is not in the record.
    FPickedPart = ppNone;
}

void TCustomLabelObject::Store(TObjectStream &stream)
{
    TLineObject::Store(stream);
    stream.WriteByte(FPosition);
    stream.WriteInteger(FWidth);
    stream.WriteInteger(FAbove);
    stream.WriteInteger(FBelow);
    stream.WriteByte(FDisplayStyle);
}

void TCustomLabelObject::CopyFieldsTo(TStreamableObject &target)
{
    TLineObject::CopyFieldsTo(target);
    auto &t = static_cast<TCustomLabelObject &>(target);
    t.FPosition = FPosition;
    t.FWidth = FWidth;
    t.FAbove = FAbove;
    t.FPickedPart = ppNone;
}

void TCustomLabelObject::SetPosition(quint8 value)
{
    ExtentChanged();
    if (value == FPosition)
        return;
    // The state is read before HideInvalidate and put back before painting, so that a selected
    // label is still selected after its text has changed sides. During a move just the field
    // changes.
    const qint32 state = GetState();
    const bool moving = state == stMoving;
    if (!moving)
        HideInvalidate();
    FPosition = value;
    if (!moving) {
        StoreState(quint8(state));
        PaintOnViews();
    }
}

namespace {

// A box corner or grip far out on the plane, kept within the stored coordinates' range.
qint32 BoundedCoordinate(qint64 value)
{
    return qint32(std::clamp(value, -KMaxStoredCoordinate, KMaxStoredCoordinate));
}

} // namespace

// Derives the box from the end point. With the end at (100, 50), width 40, above 10 and below 0,
// position 2 gives x 100 to 140 and y 40 to 50. Positions 4, 8 and 32 hold upright text, so the
// width runs along y: position 4 gives x 90 to 100 and y 10 to 50.
QRect TCustomLabelObject::GetTextRect() const
{
    // In 64 bits: an end far out plus a wide box stays exact.
    const qint64 ex = GetEndX(), ey = GetEndY();
    const qint64 w = FWidth, a = FAbove, h = qint64(FAbove) + FBelow;
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    const auto horizontal = [&] {
        top = ey - a;
        bottom = top + h;
    };
    const auto centredV = [&] {
        top = ey - RoundReal(h / 2.0);
        bottom = top + h;
    };
    switch (FPosition) {
    case 1:
        right = ex;
        left = ex - w;
        horizontal();
        break;
    case 2:
        left = ex;
        right = ex + w;
        horizontal();
        break;
    case 4:
        left = ex - a;
        right = left + h;
        bottom = ey;
        top = ey - w;
        break;
    case 8:
        left = ex - a;
        right = left + h;
        top = ey;
        bottom = ey + w;
        break;
    case 16:
        // The halved width is cut to an integer, and the right edge is derived from the left one
        // so that the full width is kept: 41 gives 20 to the left and 21 to the right.
        left = ex - w / 2;
        right = left + w;
        horizontal();
        break;
    case 32:
        left = ex - a;
        right = left + h;
        bottom = ey + w / 2;
        top = bottom - w;
        break;
    case 33:
        right = ex;
        left = ex - w;
        centredV();
        break;
    case 34:
        left = ex;
        right = ex + w;
        centredV();
        break;
    case 48:
        left = ex - w / 2;
        right = left + w;
        centredV();
        break;
    default: break;
    }
    // Built from two corners, so sizes must be taken as right - left and bottom - top; QRect's own
    // width and height would be one larger.
    return QRect(QPoint(BoundedCoordinate(left), BoundedCoordinate(top)),
                 QPoint(BoundedCoordinate(right), BoundedCoordinate(bottom)));
}

QPoint TCustomLabelObject::GetTextGripPoint() const
{
    // The grip sits 5 units beyond the far end of the text, at 45 from the end point for a width
    // of 40. For the centred positions it falls on the end point itself.
    const qint64 ex = GetEndX(), ey = GetEndY(), d = qint64(FWidth) + 5;
    const auto point = [](qint64 x, qint64 y) { return QPoint(BoundedCoordinate(x), BoundedCoordinate(y)); };
    switch (FPosition) {
    case 1: return point(ex - d, ey);
    case 2: return point(ex + d, ey);
    case 4: return point(ex, ey - d);
    case 8: return point(ex, ey + d);
    default: return point(ex, ey);
    }
}

// Turns the four corners of GetTextRect around the leader's end, the same pivot DrawLabel uses for
// the text. The polygon is left open, so a caller drawing a closed line has to add the first
// corner again.
QPolygon TCustomLabelObject::TurnedTextBox() const
{
    const QRect r = GetTextRect();
    const QPoint e(GetEndX(), GetEndY());
    const double angle = GetTextAngle();
    QPolygon box;
    // In 64 bits and bounded: a text box far from the leader's end stays in range when turned.
    for (const QPoint &corner : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}) {
        const QPoint d = RotateVector(BoundedCoordinate(qint64(corner.x()) - e.x()),
                                      BoundedCoordinate(qint64(corner.y()) - e.y()), angle);
        box << QPoint(BoundedCoordinate(qint64(e.x()) + d.x()), BoundedCoordinate(qint64(e.y()) + d.y()));
    }
    return box;
}

qint32 TCustomLabelObject::TextBoxDistance(qint32 x, qint32 y) const
{
    const QRect r = GetTextRect();
    const double angle = GetTextAngle();
    if (angle != 0) {
        const QPoint e(GetEndX(), GetEndY());
        // Turning the point back by the angle is equal to turning the box and lets the plain
        // distance to an upright rectangle be used.
        const QPoint d = RotateVector(BoundedCoordinate(qint64(x) - e.x()), BoundedCoordinate(qint64(y) - e.y()), -angle);
        x = BoundedCoordinate(qint64(e.x()) + d.x());
        y = BoundedCoordinate(qint64(e.y()) + d.y());
    }
    return PointToRectDistance(x, y, r.left(), r.top(), r.right(), r.bottom());
}

QPoint TCustomLabelObject::GetHandle(qint32 index) const
{
    switch (index) {
    case 0: return TLineObject::GetHandle(0);
    // This is the end's offset from the start, not its place on the drawing.
    case 1: return QPoint(GetDX(), GetDY());
    default: RaiseIndexOutOfRange();
    }
}

// Besides the distance it records which part was nearer, with a tie going to the text.
// LeavesOwnerOnMove and MoveWithLabels rely on that record, so each further distance query on the
// label can change how it moves.
qint32 TCustomLabelObject::DistanceTo(qint32 x, qint32 y) const
{
    auto *self = const_cast<TCustomLabelObject *>(this);
    const qint32 text = TextBoxDistance(x, y);
    const qint32 leader = TLineObject::DistanceTo(x, y);
    if (leader < text) {
        self->FPickedPart = ppLeader;
        return leader;
    }
    self->FPickedPart = ppText;
    return text;
}

bool TCustomLabelObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TLineObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect box = rect.normalized();
    // For turned text the upright rectangle around the box is tested, so a rectangle close to a
    // slanted text can count as touching it.
    const QRect text = GetTextAngle() != 0 ? TurnedTextBox().boundingRect() : GetTextRect();
    return RectsOverlap(text.left(), text.top(), text.right(), text.bottom(), box.left(), box.top(), box.right(),
                        box.bottom());
}

bool TCustomLabelObject::HitRect(const QRect &rect) const
{
    if (!TLineObject::HitRect(rect))
        return false;
    const QRect box = rect.normalized();
    const QRect text = GetTextAngle() != 0 ? TurnedTextBox().boundingRect() : GetTextRect();
    // Leader and text must both lie inside. Two opposite corners are enough for an upright box.
    return box.contains(text.topLeft()) && box.contains(text.bottomRight());
}

void TCustomLabelObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TLineObject::AddToUpdateRegion(region);
    const QRect text = GetTextAngle() != 0 ? TurnedTextBox().boundingRect() : GetTextRect();
    // One unit is added on the right and at the bottom, so that the lines drawn on those edges
    // fall into the repainted area.
    region.AddRect(text.left(), text.top(), text.right() + 1, text.bottom() + 1);
}

void TCustomLabelObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TLineObject::MirrorH(x);
    // The text must change sides along with the leader, or it would run back over it. A position
    // with both bits or neither is unchanged.
    FPosition = SwapBits(FPosition, lpLeft, lpRight);
}

void TCustomLabelObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TLineObject::MirrorV(y);
    FPosition = SwapBits(FPosition, lpAbove, lpBelow);
}

void TCustomLabelObject::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    TLineObject::TransformPosition(x0, y0, c, n);
    static constexpr quint8 sides[4] = {1, 2, 4, 8};
    static constexpr quint8 minus[4] = {8, 4, 1, 2};
    static constexpr quint8 plus[4] = {4, 8, 2, 1};
    // n is the sine of the turn, so just quarter turns move the text to another side. For n = 1 a
    // label on the right (2) goes below (8), and for n = -1 it goes above (4).
    if (std::abs(n + 1) <= 0.001)
        SetPosition(TurnPosition(FPosition, sides, minus));
    else if (std::abs(n - 1) <= 0.001)
        SetPosition(TurnPosition(FPosition, sides, plus));
}

// Keeps the text on the side the leader points to: a label on the left whose end is dragged to the
// right of the start changes to the right. An offset of exactly 0 changes nothing.
void TCustomLabelObject::FlipPositionAfterDrag()
{
    ExtentChanged();
    if (FPosition == lpRight && GetDX() < 0)
        SetPosition(lpLeft);
    else if (FPosition == lpLeft && GetDX() > 0)
        SetPosition(lpRight);
    else if (FPosition == lpBelow && GetDY() < 0)
        SetPosition(lpAbove);
    else if (FPosition == lpAbove && GetDY() > 0)
        SetPosition(lpBelow);
}

// ------------------------------------------------------------------------------------ drawing

void TCustomLabelObject::DrawOutline(TDrawDevice &device) const
{
    const QRect r = GetTextRect();
    if (GetTextAngle() != 0) {
        QPolygon box = TurnedTextBox();
        // The first corner is repeated to close the line. DrawPolyline takes the number of
        // segments, one less than the points.
        box << box.front();
        DrawPolyline(device, box.constData(), int(box.size()) - 1);
        return;
    }
    // A box this flat would draw its edges on top of each other, so one line stands for it. Note
    // the argument order of DrawSegment: x1, y1, y2, x2.
    if (r.bottom() - r.top() < 2) {
        if (FPosition == lpAbove || FPosition == lpBelow)
            DrawSegment(device, GetEndX(), r.top(), r.bottom(), GetEndX());
        else
            DrawSegment(device, r.left(), GetEndY(), GetEndY(), r.right());
        return;
    }
    // The height comes before the width in this call.
    DrawFrame(device, r.left(), r.top(), r.bottom() - r.top(), r.right() - r.left());
}

// Paints in one of several ways: a hidden label as leader and solid box, a readable one as text
// with leader and shelf by its style, a smaller or moving one as an outline, and a very small one
// in normal state not at all. The readable branch stores the measured size in the label although
// the method is const.
void TCustomLabelObject::DrawLabel(TDrawDevice &device, double scale) const
{
    auto *self = const_cast<TCustomLabelObject *>(this);
    const qint32 state = GetDrawState();
    const double angle = std::abs(GetTextAngle()) < KMinTextAngle ? 0.0 : GetTextAngle();
    const QPoint start(GetX(), GetY()), end(GetEndX(), GetEndY());
    const auto drawLeader = [&] {
        const QPoint leader[2] = {start, end};
        DrawPolyline(device, leader, 1);
    };
    if (state == stHidden) {
        drawLeader();
        const QPolygon box = angle != 0 ? TurnedTextBox() : QPolygon(GetTextRect(), false);
        DrawPolygon(device, box.constData(), int(box.size()) - 1);
        return;
    }
    const double textHeight = TextHeight(device, QStringLiteral("W"));
    // Drawing units divided by units per pixel: a height of 12 at scale 4 is 3 on the screen.
    // Scale 0 means no conversion.
    const double onScreen = scale == 0 ? textHeight : textHeight / std::abs(scale);
    const double least = GlobalDrawConfig().GetMinScreenTextHeigh_cm();
    if (state != stMoving && onScreen >= least) {
        if (FDisplayStyle == 4 || FDisplayStyle == 5)
            DrawCircleMarker(device, start.x(), start.y(), 2);
        if (DrawsLeader(FDisplayStyle))
            drawLeader();
        const QString text = GetLabelText();
        const TGlobalDrawConfig &config = GlobalDrawConfig();
        const qint32 oldWidth = FWidth, oldAbove = FAbove, oldBelow = FBelow;
        self->FWidth = TextWidth(device, text);
        self->FBelow = 0;
        // The sample has a dot above and a tail below the line, so the height suits letters of
        // both kinds. With FBelow at 0 the whole box stands above the end point.
        self->FAbove = TextHeight(device, QStringLiteral("żj"));
        // The margin is a percentage of the text height, half of it on each side: 20 percent of 16
        // gives 1.6, rounded to 2, so the box grows to 20 high and the text width by 4.
        const qint32 m = RoundReal(config.GetLabelMargin() / 100.0 * FAbove / 2);
        self->FWidth = std::max(FWidth + 2 * m, config.GetMinLabelLen());
        self->FAbove += 2 * m;
        // The box follows the text as painted: the index measures it again when it changed.
        if (FWidth != oldWidth || FAbove != oldAbove || FBelow != oldBelow)
            self->ExtentChanged();
        // Must be taken after the new sizes are stored, since the rectangle is computed from them.
        const QRect r = GetTextRect();
        QPainter &painter = device.Painter();
        painter.save();
        if (angle != 0) {
            // Moves the origin to the leader's end, turns, and moves it back, so the end point
            // stays fixed and the text stays attached to the leader.
            painter.translate(end);
            painter.rotate(angle * 180 / std::numbers::pi);
            painter.translate(-end);
        }
        if (FPosition == lpLeft || FPosition == lpRight) {
            MarkupTextOut(device, r.left() + m, r.top() + m, text);
            if (DrawsShelf(FDisplayStyle))
                DrawSegment(device, r.left(), r.bottom(), r.bottom(), r.right() + 1);
        } else if (FPosition == lpAbove || FPosition == lpBelow) {
            {
                // The block ends the turned orientation before the shelf is drawn. The text starts
                // at the bottom of the box and reads upwards.
                TTextOrientationScope turned(900);
                MarkupTextOut(device, r.left() + m, r.bottom() - m, text);
            }
            if (DrawsShelf(FDisplayStyle))
                DrawSegment(device, r.right(), r.bottom(), r.top() - 1, r.right());
        }
        painter.restore();
        return;
    }
    // With a least height of 6, text from 6 up is written, from 3 to below 6 it is shown as an
    // outline, and below 3 a label in normal state vanishes. In other states it still shows its
    // outline.
    if (state == stNormal && onScreen < least / 2)
        return;
    if (FDisplayStyle != 3 || angle != 0)
        drawLeader();
    DrawOutline(device);
}

void TCustomLabelObject::Draw(TDrawDevice &device, double scale) const
{
    QPainter &painter = device.Painter();
    const QBrush brush = painter.brush();
    const QPen pen = painter.pen();
    const Qt::BGMode mode = painter.backgroundMode();
    if (GetDrawState() != stHidden)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QBrush(brush.color(), Qt::SolidPattern));
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawLabel(device, scale);
    painter.setBackgroundMode(mode);
    painter.setBrush(brush);
    painter.setPen(pen);
    // The text grip follows the text box.
    if (TVectPicture *picture = VectPictureOf(this)) {
        // DrawLabel may just have changed the width, which moves the grip point. Grip 3 can belong
        // to another object, so its owner is compared before it is moved.
        auto *grip = dynamic_cast<TSelector *>(picture->GetGrip(3));
        const QPoint at = GetTextGripPoint();
        if (grip && grip->OwnerObject == this && QPoint(grip->GetX(), grip->GetY()) != at) {
            grip->SetX(at.x());
            grip->SetY(at.y());
            grip->Repaint();
        }
    }
}

// ------------------------------------------------------------------------------------ connections

void TCustomLabelObject::AfterConnect(TGraphObject *object)
{
    ExtentChanged();
    const QPoint start(GetX(), GetY());
    QPoint anchor = start;
    TVectPicture *picture = VectPictureOf(this);
    // The anchor snaps to the object's nearest connection point unless the picture asks for labels
    // to keep their start.
    if (object && !(picture && (picture->OptionFlags & TVectPicture::pfLabelsKeepStart)))
        object->NearestConnectionPointSimple(this, anchor);
    // Collected before the move, so the area the label leaves is repainted as well.
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    if (anchor != start) {
        // With the text still marked as picked, MoveWithLabels could shift just the end point and
        // leave the anchor behind.
        FPickedPart = ppNone;
        MoveWithLabels(anchor.x(), anchor.y(), anchor.x() - start.x(), anchor.y() - start.y());
        GeometryChanged();
        if (picture)
            picture->ClearGrips();
    }
    InvalidateArea(region);
    PaintOnViews();
}

void TCustomLabelObject::DetachConnection(TGraphObject *object)
{
    ExtentChanged();
    // Read before hiding and put back after the detachment, so the label is painted in the state
    // it had.
    const qint32 state = GetState();
    HideInvalidate();
    TLineObject::DetachConnection(object);
    StoreState(quint8(state));
    PaintOnViews();
}

bool TCustomLabelObject::Edit(TDrawView *)
{
    auto *picture = dynamic_cast<TVectPicture *>(PictureForEdit());
    if (!picture)
        return false;
    picture->EditLabels(this);
    return true;
}

void TCustomLabelObject::TrackInsertPosition(TVectPicture &picture, const QPoint &point, double)
{
    ExtentChanged();
    TGlobalDrawConfig &config = GlobalDrawConfig();
    if (config.GetDrawingObject() || point == QPoint(GetX(), GetY()))
        return;
    // The end is kept as an absolute point because SetPoint(1, ...) takes an offset from the
    // start. With the end at (100, 100) and the mouse at (70, 80), the new offset is (30, 20).
    const QPoint end(GetEndX(), GetEndY());
    TLineObject::TrackInsertPosition(picture, point);
    // Painted on the default layer while it has none of its own.
    const bool bound = !GetLayer() && picture.GetDefaultLayer();
    // The layer is lent just for painting and taken away at the end, so the label still counts as
    // having none until it is inserted.
    if (bound)
        SetLayerField(picture.GetDefaultLayer());
    PaintOnViews();
    config.LastInsertPoint = point;
    // The start follows the mouse, the text stays where it was put.
    SetX(point.x());
    SetY(point.y());
    SetPoint(1, end - point);
    PaintOnViews();
    if (bound)
        SetLayerField(nullptr);
}

TCustomCat *TCustomLabelObject::GetLabelStyles() const
{
    const TGraphObject *owner = GetOwnerObject();
    TDatProjectGraphItem *item = owner ? owner->GetDatProjectItem() : nullptr;
    return item ? item->GetLabelStylesForLabel(GetLabelStyleIndex()) : nullptr;
}

// ====================================================================================== label

TLabelObject::TLabelObject() { SetObjClass(KObjClass); }

TLabelObject::TLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position)
    : TCustomLabelObject(x1, y1, x2, y2, position)
{
    SetObjClass(KObjClass);
    StoreTyp(0);
}

void TLabelObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TCustomLabelObject::Load(stream);
    // The id is only remembered here; AfterLoad looks the object up once the label can reach its
    // picture.
    FStoredOwnerId = stream.ReadInteger();
    SetObjClass(KObjClass);
}

void TLabelObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TLineObject::LoadOld(stream);
    // The older record has the owner id ahead of the position, and neither a size below nor a
    // display style, so those two keep the values they had.
    FStoredOwnerId = stream.ReadInteger();
    StorePosition(stream.ReadByte());
    SetWidth(stream.ReadInteger());
    SetAbove(stream.ReadInteger());
    SetPickedPart(ppNone);
    SetObjClass(KObjClass);
}

void TLabelObject::Store(TObjectStream &stream)
{
    // Refreshed from the live link at each storing, so the record names the present owner. -1
    // means none.
    FStoredOwnerId = GetOwnerObject() ? GetOwnerObject()->GetId() : -1;
    TCustomLabelObject::Store(stream);
    stream.WriteInteger(FStoredOwnerId);
}

void TLabelObject::AfterLoad()
{
    TCustomLabelObject::AfterLoad();
    TVectPicture *picture = VectPictureOf(this);
    if (FStoredOwnerId < 0 || !picture || GetOwnerObject())
        return;
    // A label labels no label: a damaged file naming one (or a ring of them) leaves the label loose.
    TGraphObject *owner = picture->FindObjectById(FStoredOwnerId);
    if (owner && owner != this && !dynamic_cast<TCustomLabelObject *>(owner)) {
        // The link is set in both directions: the owner learns of its label and the label of its
        // owner.
        owner->SetOwnedObject(this);
        SetOwnerObject(owner);
    }
}

void TLabelObject::CopyFieldsTo(TStreamableObject &target)
{
    TCustomLabelObject::CopyFieldsTo(target);
    // The copy gets no owner id, so a later AfterLoad does not tie it to the owner of the source.
    static_cast<TLabelObject &>(target).FStoredOwnerId = -1;
}

QString TLabelObject::GetLabelText() const
{
    return GetOwnerObject() ? GetOwnerObject()->GetLabelText() : TCustomLabelObject::GetLabelText();
}

void TLabelObject::DrawLabel(TDrawDevice &device, double scale) const
{
    const qint32 state = GetDrawState();
    TGraphObject *owner = GetOwnerObject();
    if (owner && state != stHidden && state != stMoving) {
        const double textHeight = TextHeight(device, QStringLiteral("W"));
        const double onScreen = scale == 0 ? textHeight : textHeight / std::abs(scale);
        if (onScreen >= GlobalDrawConfig().GetMinScreenTextHeigh_cm()
            && owner->DrawLabelFor(device, const_cast<TLabelObject *>(this), scale))
            return;
    }
    TCustomLabelObject::DrawLabel(device, scale);
}

// The first two grips drag the ends of the leader. The third carries KTextGrip as its index, by
// which DragHandle knows that the side of the text is to change.
void TLabelObject::CreateGrips(TVectPicture &picture)
{
    const double angle = GetTotalAngle();
    picture.SetGrip(1, new TSelector(this, angle, 0, 1, GetX(), GetY()));
    picture.SetGrip(2, new TSelector(this, angle, 0, 2, GetEndX(), GetEndY()));
    const QPoint text = GetTextGripPoint();
    picture.SetGrip(3, new TSelector(this, angle, 1, KTextGrip, text.x(), text.y()));
}

void TLabelObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    if (index == KTextGrip) {
        // Dragging the text grip picks a side and moves no point. The larger distance from the end
        // point decides: 30 to the right and 10 up gives right, and equal distances go to left or
        // right.
        const qint32 ex = x - GetEndX(), ey = y - GetEndY();
        if (std::abs(ex) < std::abs(ey))
            SetPosition(ey < 0 ? lpAbove : lpBelow);
        else
            SetPosition(ex < 0 ? lpLeft : lpRight);
        return;
    }
    TLineObject::DragHandle(index, x, param1, param2, dx, dy, y);
    // Must follow the drag, since it judges the side by the new offsets.
    FlipPositionAfterDrag();
}

void TLabelObject::AfterInsert()
{
    ExtentChanged();
    TLineObject::AfterInsert();
    if (TVectPicture *picture = VectPictureOf(this); picture && picture->ContainsObject(this))
        picture->QueueConnection(this);
}

// Looks for an owner at the label's start point when it has none. A label without layer or picture
// stays loose, which counts as done as well, so the answer is true on each path.
bool TLabelObject::ConnectEnds(TUpdateRegion *)
{
    ExtentChanged();
    if (GetOwnerObject())
        return true;
    TVectPicture *picture = VectPictureOf(this);
    if (!GetLayer() || !picture) {
        SetOwnerObject(nullptr);
        return true;
    }
    TGraphObject *found = picture->GetConnectedObject(this, GetX(), GetY(), 0);
    TGlobalDrawConfig &config = GlobalDrawConfig();
    const qint32 distance = config.GetConnectDistance();
    // With a connect distance of 5 and a default of 10, a first search that finds nothing is
    // repeated with 10.
    if (!found && distance < config.GetDefaultAutoConnectDist()) {
        // Searched again with the default distance, which goes back afterwards.
        const bool support = config.GetStoredConnSupport();
        config.SetConnSupportField(support, config.GetDefaultAutoConnectDist());
        try {
            found = picture->GetConnectedObject(this, GetX(), GetY(), 0);
        } catch (...) {
            // The distance is a global setting, so it must be put back when the search throws,
            // too.
            config.SetConnSupportField(support, distance);
            throw;
        }
        config.SetConnSupportField(support, distance);
    }
    // The search may find the label itself, which must not become its own owner.
    SetOwnerObject(found == this ? nullptr : found);
    GeometryChanged();
    return true;
}

bool TLabelObject::LeavesOwnerOnMove() const
{
    const TGraphObject *owner = GetOwnerObject();
    // An owner that is moving as well takes its label along, so the link is kept.
    if (!owner || owner->GetState() == stMoving)
        return false;
    if (GetPickedPart() == ppText) {
        const TVectPicture *picture = VectPictureOf(this);
        // Dragging just the text of a single selected label leaves the anchor where it is, and so
        // the owner too.
        if (!picture || picture->Selection().size() < 2 || picture->HasSingleSelection())
            return false;
    }
    return true;
}

void TLabelObject::MoveWithLabels(qint32 x, qint32 y, qint32 dx, qint32 dy)
{
    ExtentChanged();
    const TVectPicture *picture = VectPictureOf(this);
    if (GetPickedPart() == ppText && GetState() == stMoving && picture && picture->Selection().size() <= 1) {
        // Just the offset of the end grows, so the text moves and the anchor stays on its owner.
        // With more than one object selected the whole label moves instead.
        SetDX(GetDX() + dx);
        SetDY(GetDY() + dy);
        return;
    }
    TCustomLabelObject::MoveWithLabels(x, y, dx, dy);
}

void TLabelObject::Select()
{
    TVectPicture *picture = VectPictureOf(this);
    const qint32 state = GetState();
    // Reported before the state changes and just for a label not yet selected, so selecting twice
    // sends no second report.
    if (picture && state != stSelected && state != stSelectedHighlighted)
        picture->ReportSelChange(this, true);
    SetObjOptions(GetObjOptions() | goSelected);
    StoreState(stSelected);
    if (picture)
        picture->AddToSelection(this);
    if (GetGroup())
        SetPickedPart(ppNone);
    if (TGraphObject *owner = GetOwnerObject())
        owner->LabelSelected(this);
}

TGraphObject::TObjClassSet TLabelObject::GetAttachClasses() const
{
    TObjClassSet set;
    // Both ends of a range are included. The codes 65, 84, 99, 108 and 112 are gaps between the
    // ranges and cannot own a label.
    const auto range = [&set](int from, int to) {
        for (int code = from; code <= to; ++code)
            set.set(size_t(code));
    };
    range(63, 64);
    range(66, 83);
    range(85, 98);
    range(100, 107);
    range(109, 111);
    for (int code : {113, 114, 117, 119, 121, 122, 125, 132})
        set.set(size_t(code));
    // The editor's current drawing: markers (63) only on floor plans.
    if (const TDrawConfigClient *window = GlobalDrawConfig().GetActiveWindow()) {
        const qint32 kind = window->WindowPictureKind();
        if (kind != 1 && kind != 4)
            set.reset(63);
    }
    return set;
}

TGraphObject::TObjClassSet TLabelObject::GetConnectionClasses() const
{
    const TGlobalDrawConfig &config = GlobalDrawConfig();
    // Labels look for owners when connection support is on and no object is being drawn, or else
    // while a drag frame of kind 1 is active. At other times the set is empty and nothing matches.
    if (!config.GetDrawingObject() && config.GetConnSupport())
        return GetAttachClasses();
    const TVectPicture *picture = VectPictureOf(this);
    const auto *frame = picture ? dynamic_cast<const TSelector *>(picture->DragFrame) : nullptr;
    return frame && frame->Kind() == 1 ? GetAttachClasses() : TObjClassSet();
}

// ====================================================================================== zone label

TZoneLabelObject::TZoneLabelObject()
{
    SetObjClass(KObjClass);
    SetDisplayStyle(3);
}

TZoneLabelObject::TZoneLabelObject(TGraphObject *zone)
{
    const QPoint inner = zone ? zone->GetInnerPoint() : QPoint(0, 0);
    SetX(inner.x());
    SetY(inner.y());
    // Start and end coincide at the zone's inner point, so the label begins inside without a
    // visible leader.
    SetPoint(1, QPoint(0, 0));
    SetObjClass(KObjClass);
    SetDisplayStyle(3);
}

void TZoneLabelObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLabelObject::Load(stream);
    FOutside = stream.ReadBoolean();
    SetObjClass(KObjClass);
}

void TZoneLabelObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TLabelObject::LoadOld(stream);
    FOutside = stream.ReadBoolean();
    SetObjClass(KObjClass);
}

void TZoneLabelObject::Store(TObjectStream &stream)
{
    TLabelObject::Store(stream);
    stream.WriteBoolean(FOutside);
}

void TZoneLabelObject::CopyFieldsTo(TStreamableObject &target)
{
    TLabelObject::CopyFieldsTo(target);
    static_cast<TZoneLabelObject &>(target).FOutside = FOutside;
}

void TZoneLabelObject::Draw(TDrawDevice &device, double scale) const
{
    auto *self = const_cast<TZoneLabelObject *>(this);
    // Set again at each painting, so a position changed by a drag or a mirroring does not last: a
    // zone label is centred on its end point.
    self->StorePosition(lpCentreH);
    // Zoomed out beyond this scale, zone labels are left out altogether.
    if (GlobalDrawConfig().GetMinSimpleScale() < std::abs(scale))
        return;
    if (FOutside) {
        TCustomLabelObject::Draw(device, scale);
        return;
    }
    TGraphObject *zone = GetOwnerObject();
    if (!zone) {
        // Freed after the pass: the layer's walk and the paint cache still point here.
        TVectPicture *picture = VectPictureOf(this);
        // DetachFromPicture cuts the link to the zone and OwnerMoved ties it again. A label
        // without a zone is therefore not deleted while undo or redo is at work.
        const bool inUndo = picture && ((picture->Undo() && picture->Undo()->Busy) || (picture->Redo() && picture->Redo()->Busy));
        if (picture && !inUndo)
            picture->DeleteAfterPaint(self);
        return;
    }
    if (GetDrawState() == stMoving) {
        DrawOutline(device);
        return;
    }
    zone->DrawLabelFor(device, self, scale);
}

qint32 TZoneLabelObject::DistanceTo(qint32 x, qint32 y) const
{
    // Inside its zone the label shows no leader, so just the text can be hit.
    return FOutside ? TCustomLabelObject::DistanceTo(x, y) : TextBoxDistance(x, y);
}

void TZoneLabelObject::CreateGrips(TVectPicture &picture)
{
    // Just an outside label has a leader whose start can be dragged; an inside one gets no grips.
    if (FOutside)
        picture.SetGrip(1, new TSelector(this, GetTotalAngle(), 0, 1, GetX(), GetY()));
}

void TZoneLabelObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    TLabelObject::DragHandle(index, x, param1, param2, dx, dy, y);
    // The drag may have carried the text over the zone's border, so the placement is decided again
    // from the new end point.
    UpdatePlacement();
}

void TZoneLabelObject::MoveBy(qint32 dx, qint32 dy)
{
    ExtentChanged();
    TLabelObject::MoveBy(dx, dy);
    UpdatePlacement();
}

bool TZoneLabelObject::ConnectEnds(TUpdateRegion *)
{
    ExtentChanged();
    // The owner is fixed for a zone label, so no search is made as in the base class, just the
    // placement is brought up to date.
    UpdatePlacement();
    return true;
}

void TZoneLabelObject::AfterLoad()
{
    ExtentChanged();
    TLabelObject::AfterLoad();
    const qint32 id = GetStoredOwnerId();
    TVectPicture *picture = VectPictureOf(this);
    if (id < 0 || !picture)
        return;
    if (TGraphObject *zone = picture->FindObjectById(id); zone && zone != this) {
        zone->SetOwnedObject(this);
        SetOwnerObject(zone);
    }
}

void TZoneLabelObject::DetachFromPicture()
{
    if (TGraphObject *zone = GetOwnerObject()) {
        // The zone is remembered as pointer and id before the link is cut, so that OwnerMoved can
        // restore it.
        FStoredOwner = zone;
        SetStoredOwnerId(zone->GetId());
        zone->LabelDeselected(this);
        // The zone may have received another label meanwhile, whose link must not be cleared.
        if (zone->GetOwnedObject() == this)
            zone->SetOwnedObject(nullptr);
        zone->ClearChildPlace(this);
        SetOwnerObject(nullptr);
    } else {
        FStoredOwner = nullptr;
        SetStoredOwnerId(-1);
    }
    TLabelObject::DetachFromPicture();
}

void TZoneLabelObject::OwnerMoved()
{
    ExtentChanged();
    TGraphObject *zone = FStoredOwner;
    // Cleared at once, so the remembered pointer serves a single attempt and cannot be used later.
    FStoredOwner = nullptr;
    // Only a zone still on the drawing (one freed meanwhile is not there).
    TVectPicture *picture = VectPictureOf(this);
    if (!zone || !picture || !picture->ContainsObject(zone))
        return;
    TGraphObject *other = zone->GetOwnedObject();
    if (other && other != this) {
        // A zone holds one label: the one that took the place is unlinked and deleted before this
        // one moves back in.
        zone->SetOwnedObject(nullptr);
        picture->DeleteObject(other, false, false, false);
    }
    SetOwnerObject(zone);
    zone->SetOwnedObject(this);
}

bool TZoneLabelObject::CanEdit() const
{
    const TGraphObject *zone = GetOwnerObject();
    // A zone inside a group that may not be edited locks its label as well; without zone or group,
    // editing is allowed.
    return !(zone && zone->GetGroup() && !zone->GetGroup()->CanEdit());
}

// Decides by the end point whether the label lies in its zone or outside. Inside it becomes bare
// text (style 3), outside it gets leader and shelf (style 255) with the start on the zone. A label
// without a zone counts as inside.
void TZoneLabelObject::UpdatePlacement()
{
    ExtentChanged();
    TGraphObject *zone = GetOwnerObject();
    FOutside = zone && !zone->IsAtPoint(GetEndX(), GetEndY());
    if (!FOutside) {
        SetDisplayStyle(3);
        return;
    }
    SetDisplayStyle(255);
    // The start already touches the zone, so the anchor chosen by the user is kept.
    if (zone->IsAtPoint(GetX(), GetY()))
        return;
    const QPoint end(GetEndX(), GetEndY());
    QPoint start(GetX(), GetY());
    double angle = 0;
    zone->NearestConnectionPoint(this, start, angle);
    SetX(start.x());
    SetY(start.y());
    // The start has moved, so the offset is computed anew to hold the text in place: end (200, 50)
    // and start (120, 60) give (80, -10).
    SetPoint(1, end - start);
}

// ====================================================================================== text label

TTextLabelObject::TTextLabelObject() { SetObjClass(KObjClass); }

TTextLabelObject::TTextLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2) : TLabelObject(x1, y1, x2, y2, lpRight)
{
    SetObjClass(KObjClass);
}

void TTextLabelObject::ReadText(TObjectStream &stream)
{
    SplitIdAndText(stream.ReadString(), FIdStr, FText);
    // The stored width is dropped for the minimum; the next readable painting measures the text.
    SetWidth(GlobalDrawConfig().GetMinLabelLen());
    SetObjClass(KObjClass);
}

void TTextLabelObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLabelObject::Load(stream);
    ReadText(stream);
}

void TTextLabelObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TLabelObject::LoadOld(stream);
    ReadText(stream);
}

void TTextLabelObject::Store(TObjectStream &stream)
{
    TLabelObject::Store(stream);
    stream.WriteString(JoinIdAndText(FIdStr, FText));
}

void TTextLabelObject::CopyFieldsTo(TStreamableObject &target)
{
    TLabelObject::CopyFieldsTo(target);
    auto &t = static_cast<TTextLabelObject &>(target);
    t.FText = FText;
    t.FIdStr = FIdStr;
}

void TTextLabelObject::SetText(const QString &value)
{
    ExtentChanged();
    if (value == FText)
        return;
    // Takes the area of the old text before the change, because the new text may cover less.
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    FText = value;
    PaintOnViews();
    InvalidateArea(region);
}

bool TTextLabelObject::EditText()
{
    const auto *layer = GetLayer();
    const TVectPicture *picture = VectPictureOf(this);
    TTextEditorRequest request;
    request.Text = FText;
    request.MultiLine = false;
    request.MaxLength = KMaxTextLength;
    // On a frozen layer, or in a picture where just labels may be changed, the editor still opens
    // to show the text, but its result is dropped and the answer is false.
    request.ReadOnly = (picture && picture->LabelsOnly) || (layer && layer->GetFrozen());
    QString edited = FText;
    // The editor writes into a local copy, so a cancelled edit leaves the label untouched and an
    // accepted one passes through SetText with its repainting.
    request.SetText = [&edited](const QString &text) { edited = text; };
    if (!ShowTextEditor(request) || request.ReadOnly)
        return false;
    SetText(edited);
    return true;
}

// ====================================================================================== owned label

TLabelOwnedByGraphObject::TLabelOwnedByGraphObject() { SetObjClass(KObjClass); }

TLabelOwnedByGraphObject::TLabelOwnedByGraphObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position,
                                                   qint32 index)
    : TLabelObject(x1, y1, x2, y2, position), FIndex(index)
{
}

void TLabelOwnedByGraphObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLabelObject::Load(stream);
    FIndex = stream.ReadInteger();
    FTextAngle = stream.ReadDouble();
    // A damaged record could hold NaN or infinity, which would spoil each rotation of the text
    // box; the text then lies level.
    if (!std::isfinite(FTextAngle))
        FTextAngle = 0;
}

void TLabelOwnedByGraphObject::Store(TObjectStream &stream)
{
    TLabelObject::Store(stream);
    stream.WriteInteger(FIndex);
    stream.WriteDouble(FTextAngle);
}

void TLabelOwnedByGraphObject::CopyFieldsTo(TStreamableObject &target)
{
    TLabelObject::CopyFieldsTo(target);
    auto &t = static_cast<TLabelOwnedByGraphObject &>(target);
    t.FIndex = FIndex;
    t.FTextAngle = FTextAngle;
}

void TLabelOwnedByGraphObject::SetTextAngle(double angle)
{
    ExtentChanged();
    // Compared with the total angle, and a difference up to a hundredth of a degree causes no
    // repaint.
    if (std::abs(angle - GetTotalAngle()) <= KMinTextAngle)
        return;
    // During a move the new angle is just stored, without invalidating an area.
    if (GetState() == stMoving) {
        FTextAngle = angle;
        return;
    }
    TUpdateRegion region(true);
    // Must run before the angle is stored, as the region is computed from the text box at the old
    // angle.
    AddToUpdateRegion(region);
    FTextAngle = angle;
    InvalidateArea(region);
}
