/*
 * Converts between three measures: drawing units, picture pixels and sample box pixels at a zoom.
 * Fit sizes the frame for a sample box, DragBy moves it, and PixelRect gives the part of the
 * raster picture to cut out.
 */
#include "graph/pictures/SampleCrop.h"

#include "graph/pictures/PictureObject.h"

#include <cmath>

namespace {

qint32 Round(double v) { return qint32(std::lround(v)); }

} // namespace

TSampleCrop::TSampleCrop(TPictureObject *picture) : TCropObject0(0, 0, 1, 1, picture, false) {}

double TSampleCrop::UnitsPerPixelX(const TPictureObject &picture)
{
    const TRIPImage *raster = picture.Raster();
    // The absolute value keeps the unit positive when the picture's extent is negative.
    return raster && raster->Width() > 0 ? std::abs(double(picture.GetDX()) / raster->Width()) : 1.0;
}

double TSampleCrop::UnitsPerPixelY(const TPictureObject &picture)
{
    const TRIPImage *raster = picture.Raster();
    return raster && raster->Height() > 0 ? std::abs(double(picture.GetDY()) / raster->Height()) : 1.0;
}

QSize TSampleCrop::FrameSize(const TPictureObject &picture, qint32 zoom, const QSize &samplePixels)
{
    // At zoom 200 a sample 300 pixels wide shows 150 picture pixels; with 2 units per pixel the
    // frame is 300 units wide. The lower limit of 1 prevents a division by zero.
    const double factor = 100.0 / std::max(zoom, 1);
    return QSize(Round(factor * samplePixels.width() * UnitsPerPixelX(picture)),
                 Round(factor * samplePixels.height() * UnitsPerPixelY(picture)));
}

void TSampleCrop::Fit(qint32 zoom, const QSize &samplePixels, bool centre)
{
    ExtentChanged();
    if (!Picture())
        return;
    const QSize size = FrameSize(*Picture(), zoom, samplePixels);
    if (centre) {
        const QRect bound = Bound();
        SetX(bound.left() + (bound.right() - bound.left() - size.width()) / 2);
        SetY(bound.top() + (bound.bottom() - bound.top() - size.height()) / 2);
    }
    TLineObject::SetPoint(1, QPoint(size.width(), size.height()));
    Normalize();
}

void TSampleCrop::DragBy(qint32 dx, qint32 dy, qint32 zoom)
{
    const double factor = std::max(zoom, 1) / 100.0;
    MoveBy(-Round(dx / factor), -Round(dy / factor));
}

QRect TSampleCrop::PixelRect() const
{
    if (!Picture())
        return {};
    const double ux = UnitsPerPixelX(*Picture()), uy = UnitsPerPixelY(*Picture());
    const qint32 left = Round((GetX() - Picture()->GetX()) / ux);
    const qint32 top = Round((GetY() - Picture()->GetY()) / uy);
    // Measured from the rounded left edge, so the pixel width follows from the frame's size and
    // not from its position.
    const qint32 right = Round(GetDX() / ux + left);
    const qint32 bottom = Round(GetDY() / uy + top);
    // QRect includes its second corner, hence the - 1; width() is then right - left.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
