/*
 * Changes a placed picture's frame, its corner points and its entry's totals together, and remakes
 * the pixels from the entry's full sheet on request. Turning and scaling share one order: take the
 * corners, change the frame, then store the corners relative to the new position. Rebuild replays
 * the entry's totals on a fresh copy of the sheet through the frame-level steps, which leave those
 * totals alone. Draw clips the picture to the corners.
 */
#include "graph/pictures/PictureForGlueObject.h"

#include "graph/geometry/DrawingPrimitives.h"
#include "graph/pictures/CatPictureForGlueBlockItem.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

qint32 WithSign(qint32 size, qint32 like) { return like < 0 ? -size : size; }

QPointF Turned(const QPointF &point, double x, double y, double degrees)
{
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double dx = point.x() - x, dy = point.y() - y;
    return {x + dx * c - dy * s, y + dx * s + dy * c};
}

} // namespace

void CopyPictureInto(const TPictureObject &source, TPictureObject &target)
{
    // The setters clear the target's graphic before copying the given one, so copying a picture
    // onto itself would read a graphic already destroyed.
    if (&source == &target)
        return;
    if (source.Raster())
        target.SetRaster(source.Raster());
    else if (source.Bitmap())
        target.SetBitmap(source.Bitmap());
    else if (source.Metafile())
        target.SetMetafile(source.Metafile());
    else
        target.SetRaster(nullptr);
    // These follow the graphic because its setter resets the extents to the pixel size;
    // AspectRatio below is recomputed there too.
    target.SetX(source.GetX());
    target.SetY(source.GetY());
    target.SetDX(source.GetDX());
    target.SetDY(source.GetDY());
    target.SetFilled(source.GetFilled());
    target.NaturalSize = source.NaturalSize;
    target.FreeProportions = source.FreeProportions;
    target.ShowFrame = source.ShowFrame;
    target.ZeroPenWidth = source.ZeroPenWidth;
    target.FileReference = source.FileReference;
    target.ColorModeF = source.ColorModeF;
    target.RipPaintModeF = source.RipPaintModeF;
    target.MonoColorF = source.MonoColorF;
    target.AspectRatio = source.AspectRatio;
    target.DateTime = source.DateTime;
}

TPictureForGlueObject::TPictureForGlueObject(TCatPictureForGlueBlockItem *entry) : FEntry(entry) {}

// The entry is not owned. Its pointer is cleared if it still leads here, so an entry that has
// since taken another picture keeps that one.
TPictureForGlueObject::~TPictureForGlueObject()
{
    if (FEntry && FEntry->Placed() == this)
        FEntry->SetPlaced(nullptr);
}

std::array<QPointF, 4> TPictureForGlueObject::CornersOrRect() const
{
    if (FCorners)
        return *FCorners;
    const double w = GetDX(), h = GetDY();
    return {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
}

QPolygonF TPictureForGlueObject::CornerPolygon() const
{
    QPolygonF polygon;
    for (const QPointF &corner : CornersOrRect())
        polygon << corner + QPointF(GetX(), GetY());
    return polygon;
}

bool TPictureForGlueObject::ContainsPoint(const QPointF &point) const
{
    const QRectF rect = QRectF(GetX(), GetY(), GetDX(), GetDY()).normalized();
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

// Turns the centre about (x, y) and lays the bounding box of the turned rectangle around it. A
// frame of 100 by 50 at (0, 0), turned by 90 degrees about (0, 0), has its centre go from (50, 25)
// to (-25, 50) and becomes 50 by 100 at (-50, 0).
bool TPictureForGlueObject::TurnFrame(double x, double y, double degrees)
{
    ExtentChanged();
    const qint32 w = GetDX(), h = GetDY();
    const QSize extent = RotatedExtents(w, h, degrees);
    const qint32 nw = WithSign(std::max(1, extent.width()), w), nh = WithSign(std::max(1, extent.height()), h);
    const QPointF centre(GetX() + w / 2.0, GetY() + h / 2.0);
    const QPointF moved = Turned(centre, x, y, degrees);
    SetX(GetX() + qint32(std::lround(moved.x() - centre.x() + (w - nw) / 2.0)));
    SetY(GetY() + qint32(std::lround(moved.y() - centre.y() + (h - nh) / 2.0)));
    SetDX(nw);
    SetDY(nh);
    return true;
}

void TPictureForGlueObject::ScaleFrameX(double x, double factor)
{
    ExtentChanged();
    const qint32 w = GetDX(), nw = qint32(std::lround(w * factor));
    if (w == 0)
        return;
    // The point keeps its share of the rounded width: with position 0, width 100, x 50 and factor
    // 1.5, nw is 150 and shift is -25, so x still lies halfway.
    const double shift = -(double(nw) * (x - GetX()) / w - (x - GetX()));
    SetX(GetX() + qint32(std::lround(shift)));
    SetDX(nw);
}

void TPictureForGlueObject::ScaleFrameY(double y, double factor)
{
    ExtentChanged();
    const qint32 h = GetDY(), nh = qint32(std::lround(h * factor));
    if (h == 0)
        return;
    const double shift = -(double(nh) * (y - GetY()) / h - (y - GetY()));
    SetY(GetY() + qint32(std::lround(shift)));
    SetDY(nh);
}

bool TPictureForGlueObject::RotateAbout(double x, double y, double degrees)
{
    ExtentChanged();
    // Taken before the frame turns, since without stored corners they come from the current
    // extents, which TurnFrame replaces by the bounding box.
    auto corners = CornersOrRect();
    const QPointF oldPos(GetX(), GetY());
    if (!TurnFrame(x, y, degrees))
        return false;
    const QPointF newPos(GetX(), GetY());
    // Subtracting the position as rounded keeps that rounding out of the corners' places in the
    // drawing.
    for (QPointF &corner : corners)
        corner = Turned(corner + oldPos, x, y, degrees) - newPos;
    FCorners = corners;
    if (FEntry)
        FEntry->Turn += degrees;
    return true;
}

void TPictureForGlueObject::ScaleXAbout(double x, double factor)
{
    ExtentChanged();
    auto corners = CornersOrRect();
    const QPointF oldPos(GetX(), GetY());
    ScaleFrameX(x, factor);
    const QPointF newPos(GetX(), GetY());
    for (QPointF &corner : corners) {
        const QPointF a = corner + oldPos;
        corner = QPointF(x + (a.x() - x) * factor, a.y()) - newPos;
    }
    FCorners = corners;
    if (FEntry)
        FEntry->ScaleX *= factor;
}

void TPictureForGlueObject::ScaleYAbout(double y, double factor)
{
    ExtentChanged();
    auto corners = CornersOrRect();
    const QPointF oldPos(GetX(), GetY());
    ScaleFrameY(y, factor);
    const QPointF newPos(GetX(), GetY());
    for (QPointF &corner : corners) {
        const QPointF a = corner + oldPos;
        corner = QPointF(a.x(), y + (a.y() - y) * factor) - newPos;
    }
    FCorners = corners;
    if (FEntry)
        FEntry->ScaleY *= factor;
}

void TPictureForGlueObject::Rebuild()
{
    if (!FEntry || !FEntry->FullSheet())
        return;
    // Integer halves, as the sheet's centre is kept.
    const qint32 cx = GetX() + GetDX() / 2, cy = GetY() + GetDY() / 2;
    const auto corners = FCorners;
    // Overwrites position and extents, so the centre had to be read first.
    CopyPictureInto(*FEntry->FullSheet(), *this);
    SetX(-GetDX() / 2);
    SetY(-GetDY() / 2);
    if (FEntry->Turn != 0 && Raster()) {
        const qint32 w = GetDX(), h = GetDY();
        // RotateRaster changes the extents but not the position. A width growing from 100 to 140
        // moves X from -50 to -70.
        if (RotateRaster(FEntry->Turn)) {
            // Turned about the origin: the centre stays there.
            SetX(GetX() + qint32(std::lround((w - GetDX()) / 2.0)));
            SetY(GetY() + qint32(std::lround((h - GetDY()) / 2.0)));
        }
    }
    // ScaleFrameX and not ScaleXAbout, which would multiply the entry's factor again.
    if (FEntry->ScaleX != 1)
        ScaleFrameX(0, FEntry->ScaleX);
    if (FEntry->ScaleY != 1)
        ScaleFrameY(0, FEntry->ScaleY);
    SetX(cx - GetDX() / 2);
    SetY(cy - GetDY() / 2);
    FCorners = corners;
}

void TPictureForGlueObject::Draw(TDrawDevice &device, double scale) const
{
    QPainter &p = device.Painter();
    p.save();
    if (FCorners) {
        QPainterPath clip;
        clip.addPolygon(CornerPolygon());
        clip.closeSubpath();
        p.setClipPath(clip, Qt::IntersectClip);
    }
    TPictureObject::Draw(device, scale);
    p.restore();
    if (GluerOpen && FEntry && FEntry->State() == TCatPictureForGlueBlockItem::gsGluing) {
        // Half the pen width and also the inset, so the stroke's outer edge meets the frame: scale
        // 10 gives s 15, a pen of 30 and an inset of 15.
        const qint32 s = qint32(std::lround(std::abs(scale) * 3 / 2));
        p.save();
        p.setPen(QPen(QColor(0, 0, 255), 2.0 * s));
        p.setBrush(Qt::NoBrush);
        const QRect rect = QRect(GetX(), GetY(), GetDX(), GetDY()).normalized().adjusted(s, s, -s, -s);
        p.drawRect(rect);
        p.restore();
    }
}
