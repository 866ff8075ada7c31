/*
 * Collects the rectangle touched by a change and turns it into pixel rectangles for the windows of
 * a picture. Points, rectangles and other regions widen the bounds by minimum and maximum,
 * starting from reversed limits that any first entry replaces. InvalidatePicture then converts the
 * result with each view's own scale and scroll position.
 */
#include "graph/objects/UpdateRegion.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/PictureViews.h"

#include <QRect>
#include <algorithm>

namespace {

qint32 Clamp32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, -2147483647 - qint64(1), 2147483647));
}

} // namespace

TUpdateRegion::TUpdateRegion(bool erase) : Erase(erase) {}

TUpdateRegion::TUpdateRegion(qint32 left, qint32 top, qint32 right, qint32 bottom, bool erase)
    : Erase(erase), Left(left), Top(top), Right(right), Bottom(bottom)
{
}

void TUpdateRegion::Clear()
{
    Left = Top = KEmptyLow;
    Right = Bottom = KEmptyHigh;
}

void TUpdateRegion::AddPoint(qint32 x, qint32 y)
{
    Left = std::min(Left, x);
    Top = std::min(Top, y);
    Right = std::max(Right, x);
    Bottom = std::max(Bottom, y);
}

void TUpdateRegion::AddRect(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 margin)
{
    // Computed in 64 bits so that a margin cannot overflow before Clamp32 brings the sides back
    // into range.
    qint64 l = std::min(x1, x2), t = std::min(y1, y2), r = std::max(x1, x2), b = std::max(y1, y2);
    if (margin != 0 && Grow) {
        l -= margin;
        t -= margin;
        r += margin;
        b += margin;
    }
    Left = std::min(Left, Clamp32(l));
    Top = std::min(Top, Clamp32(t));
    Right = std::max(Right, Clamp32(r));
    Bottom = std::max(Bottom, Clamp32(b));
}

void TUpdateRegion::AddRegion(const TUpdateRegion *other)
{
    // The test is needed because AddRect sorts its corners: the reversed limits of an empty region
    // would become a rectangle over nearly the whole range.
    if (other && !other->IsEmpty())
        AddRect(other->Left, other->Top, other->Right, other->Bottom);
}

void TUpdateRegion::Inflate(qint32 margin)
{
    if (IsEmpty())
        return;
    Left = Clamp32(qint64(Left) - margin);
    Top = Clamp32(qint64(Top) - margin);
    Right = Clamp32(qint64(Right) + margin);
    Bottom = Clamp32(qint64(Bottom) + margin);
}

void TUpdateRegion::InvalidatePicture(TPictureViews *picture)
{
    if (!picture || picture->InUpdateBlock())
        return;
    for (int i = 0; i < picture->ViewCount(); ++i) {
        TDrawView *view = picture->View(i);
        if (!view || IsEmpty() || qint64(Right) - Left <= 0 || qint64(Bottom) - Top <= 0 || !view->PaintingEnabled())
            continue;
        Inflate(KViewMargin);
        // A scale of zero or less counts as 1, which keeps the divisions below defined.
        const double sx = view->ScaleX() > 0 ? view->ScaleX() : 1.0;
        const double sy = view->ScaleY() > 0 ? view->ScaleY() : 1.0;
        const QPoint scroll = view->ScrollPosition(), unit = view->ScrollUnit();
        const auto toX = [&](qint32 x) {
            // The scale is drawing units per pixel: at 2, a span of 100 units becomes 50 pixels.
            // The scroll offset is rounded separately.
            return RoundReal((double(x) + KViewOriginOffset) / sx) - RoundReal(double(scroll.x()) * unit.x());
        };
        const auto toY = [&](qint32 y) {
            return RoundReal((double(y) + KViewOriginOffset) / sy) - RoundReal(double(scroll.y()) * unit.y());
        };
        const QRect pixels(QPoint(toX(Left) - 5, toY(Top) - 5), QPoint(toX(Right) + 5, toY(Bottom) + 5));
        if (view->IsShowing())
            view->InvalidatePixels(pixels, Erase);
        view->RepaintNow();
    }
}

void TUpdateRegion::AddObjectArea(const TGraphObject *object, TUpdateRegion &region)
{
    if (!object)
        return;
    TUpdateRegion area;
    object->AddToUpdateRegion(area);
    // The margin goes to this object's area alone; what the region already holds does not grow. An
    // object that adds nothing changes nothing.
    area.Inflate(KViewMargin);
    region.AddRegion(&area);
}
