/*
 * Handles a rectangular frame that the user drags over a picture to choose a part of it.
 * CreateGrips numbers eight handles, DragHandle moves the sides belonging to a number, and both
 * dragging and Normalize keep the result within the rectangle Bound returns. A drag may leave
 * negative or zero extents when a side reaches or crosses the opposite one; Normalize, which
 * MoveBy also runs, makes them positive.
 */
#include "graph/pictures/CropObject.h"

#include "controls/VisualServices.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/CustomLayer.h"
#include "graph/objects/Selector.h"
#include "graph/pictures/PictureObject.h"

#include <QPainter>

namespace {

qint32 Signed(qint32 side, qint32 like) { return like < 0 ? -side : side; }

} // namespace

TCropObject0::TCropObject0(qint32 x, qint32 y, qint32 width, qint32 height, TPictureObject *picture, bool beep)
    : TCommandGraphObject(x, y, x + width, y + height), FPicture(picture), FBeep(beep)
{
    SetObjClass(KObjClass);
}

QRect TCropObject0::Bound() const
{
    // The span between these limits is 0x40000000, which still fits a qint32 when Normalize
    // subtracts them.
    if (!FPicture)
        return QRect(QPoint(-KNoBound, -KNoBound), QPoint(KNoBound, KNoBound));
    const qint32 x = FPicture->GetX(), y = FPicture->GetY(), x2 = FPicture->GetEndX(), y2 = FPicture->GetEndY();
    // Sorted because a picture's extents can be negative, for instance after PicManMirror on a
    // picture without a raster.
    return QRect(QPoint(std::min(x, x2), std::min(y, y2)), QPoint(std::max(x, x2), std::max(y, y2)));
}

void TCropObject0::Draw(TDrawDevice &device, double) const
{
    QPainter &p = device.Painter();
    p.save();
    // Width 0 is Qt's cosmetic pen: one pixel wide at any zoom.
    p.setPen(QPen(Qt::red, 0, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    const qint32 x = GetX(), y = GetY(), x2 = GetEndX(), y2 = GetEndY();
    p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x2, y), QPoint(x2, y2), QPoint(x, y2)}));
    p.restore();
}

void TCropObject0::CreateGrips(TVectPicture &picture)
{
    TCustomLayer *layer = GetLayer();
    const bool frozen = layer && layer->GetFrozen();
    // The layer is unfrozen just while the grips are made; a return added before the end would
    // leave it so.
    if (frozen)
        layer->SetFrozen(false);
    const qint32 x = GetX(), y = GetY(), w = GetDX(), h = GetDY();
    const double angle = GetTotalAngle();
    // This order fixes the handle numbers in DragHandle: 1 and 2 are opposite corners, as are 3
    // and 4; then come the middles of the top, bottom, left and right sides.
    const QPoint places[8] = {{x, y},         {x + w, y + h}, {x, y + h},         {x + w, y},
                              {x + w / 2, y}, {x + w / 2, y + h}, {x, y + h / 2}, {x + w, y + h / 2}};
    for (qint32 i = 0; i < 8; ++i)
        picture.SetGrip(i + 1, new TSelector(this, angle, 3, i + 1, places[i].x(), places[i].y()));
    if (frozen)
        layer->SetFrozen(true);
}

void TCropObject0::DragHandle(qint32 index, qint32 x, qint32, qint32, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    qint32 left = GetX(), top = GetY(), right = GetEndX(), bottom = GetEndY();
    // The moving corner and the fixed one of a corner drag.
    qint32 *mx = nullptr, *my = nullptr;
    qint32 fx = 0, fy = 0;
    switch (index) {
    case 1: mx = &left, my = &top, fx = right, fy = bottom; break;
    case 2:
    // Index -1 drags the same corner as handle 2.
    case -1: mx = &right, my = &bottom, fx = left, fy = top; break;
    case 3: mx = &left, my = &bottom, fx = right, fy = top; break;
    case 4: mx = &right, my = &top, fx = left, fy = bottom; break;
    case 5: top += dy; break;
    case 6: bottom += dy; break;
    case 7: left += dx; break;
    case 8: right += dx; break;
    default: return;
    }
    if (mx) {
        *mx = x;
        *my = y;
        // The longer distance sets the side. With the fixed corner at 100, 100 and the mouse at
        // 130, 80 the distances are 30 and 20, so the corner goes to 130, 70.
        if (!DrawKeyDown(TDrawKey::Shift)) {
            const qint32 side = std::max(std::abs(*mx - fx), std::abs(*my - fy));
            *mx = fx + Signed(side, *mx - fx);
            *my = fy + Signed(side, *my - fy);
        }
    }
    // Clamping comes after squaring, so staying inside the picture takes precedence over a square
    // shape.
    const QRect bound = Bound();
    left = std::clamp(left, bound.left(), bound.right());
    right = std::clamp(right, bound.left(), bound.right());
    top = std::clamp(top, bound.top(), bound.bottom());
    bottom = std::clamp(bottom, bound.top(), bound.bottom());
    SetX(left);
    SetY(top);
    // Point 1 holds the extent relative to X and Y, not the absolute end corner.
    TLineObject::SetPoint(1, QPoint(right - left, bottom - top));
}

void TCropObject0::MoveBy(qint32 dx, qint32 dy)
{
    ExtentChanged();
    TCommandGraphObject::MoveBy(dx, dy);
    Normalize();
}

qint32 TCropObject0::DistanceTo(qint32 x, qint32 y) const
{
    return std::min(TCommandGraphObject::DistanceTo(x, y),
                    PointToRectDistance(x, y, GetX(), GetY(), GetEndX(), GetEndY()));
}

bool TCropObject0::Normalize()
{
    qint32 x = GetX(), y = GetY(), w = GetDX(), h = GetDY();
    const qint32 ox = x, oy = y, ow = w, oh = h;
    // A frame at X 50 with width -30 becomes X 20 with width 30, covering the same span.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    const QRect bound = Bound();
    // Differences of the edges, because QRect's width() would count one more.
    const qint32 bw = bound.right() - bound.left(), bh = bound.bottom() - bound.top();
    w = std::min(w, std::max(bw, 1));
    h = std::min(h, std::max(bh, 1));
    // The size is limited first, so the shift can succeed: in bounds 0 to 100, width 40 at X 80
    // moves to 60. The left and top limits are applied last and win when the frame cannot fit.
    x = std::max(std::min(x, bound.right() - w), bound.left());
    y = std::max(std::min(y, bound.bottom() - h), bound.top());
    const bool changed = x != ox || y != oy || w != ow || h != oh;
    if (changed) {
        SetX(x);
        SetY(y);
        TLineObject::SetPoint(1, QPoint(w, h));
        if (FBeep)
            ErrorBeep();
    }
    return changed;
}
