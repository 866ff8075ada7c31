/*
 * Applies scaling, straightening, cropping, flipping and turning to a picture and reports success
 * as a bool. Commands that edit pixels here load the raster into the RIP library, run one
 * operation on it and store the result back, in that order, and change the picture's extents after
 * that has succeeded. Scaling, and flips of pictures without a raster, just change position and
 * extents. PictureWorkingCopy and TakePictureBack let such work happen on a separate object whose
 * result is then taken over.
 */
#include "graph/pictures/PicManCommands.h"

#include "graph/pictures/CropObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/messages/MessageBoxes.h"

#include <cmath>

namespace {

constexpr double KShortLineShare = 0.2;

qint32 Round(double v) { return qint32(std::lround(v)); }

bool Confirmed(const TPicManConfirm &confirm, qint64 text)
{
    return confirm ? confirm(text) : ConfirmBox(text) == mrYes;
}

bool StoreTurned(TPictureObject &picture)
{
    // The raster must not be null; the callers test it first. If storing fails, the display copy
    // is left alone.
    TRIPImage *raster = picture.Raster();
    if (!raster->StoreFromLibrary())
        return false;
    raster->DropDisplayCopy();
    return true;
}

} // namespace

double PicManScaleFactor(qint32 lineExtent, double metres)
{
    // A line of 250 units typed as 5 metres gives 5 * 100 / 250 = 2. A zero extent gives 0 instead
    // of a division by zero.
    return lineExtent == 0 ? 0.0 : metres * 100.0 / std::abs(double(lineExtent));
}

bool PicManScale(TPictureObject &picture, qint32 lineExtent, bool vertical, double metres, bool proportional,
                 const TPicManConfirm &confirm)
{
    if (std::abs(lineExtent) <= 1) {
        ErrorBox(vertical ? KTooShortScaleVText : KTooShortScaleHText);
        return false;
    }
    const qint32 own = vertical ? picture.GetDY() : picture.GetDX();
    // A line under a fifth of the picture's own extent needs a confirmation, since small errors in
    // drawing it weigh more: for a width of 1000 that is below 200 units.
    if (std::abs(lineExtent) < KShortLineShare * std::abs(own) &&
        !Confirmed(confirm, vertical ? KShortScaleVText : KShortScaleHText))
        return false;
    const double f = PicManScaleFactor(lineExtent, metres);
    const double w = picture.GetDX(), h = picture.GetDY();
    // With factor 2, a 300 by 200 picture becomes 600 by 400 when proportional, and 600 by 200
    // when scaled horizontally alone.
    const double newW = !vertical || proportional ? std::round(w * f) : w;
    const double newH = vertical || proportional ? std::round(h * f) : h;
    // Tested while still double and before any setter, so an oversize result neither overflows the
    // cast nor leaves the picture half changed. Extents may be negative, hence the absolute
    // values.
    if (std::abs(newW) > TPictureObject::KLimit || std::abs(newH) > TPictureObject::KLimit) {
        ErrorBoxFmt(KScaledTooLargeText, {TPictureObject::KLimit / 100, TPictureObject::KLimit / 100});
        return false;
    }
    picture.SetDX(qint32(newW));
    picture.SetDY(qint32(newH));
    return true;
}

double PicManStraightenAngle(qint32 dx, qint32 dy, bool vertical)
{
    const double length = std::hypot(double(dx), double(dy));
    if (length <= 0)
        return 0;
    // Drawing the line from its other end flips both signs and gives the same angle. The product
    // is taken in double because two qint32 values could overflow.
    const bool sameSigns = double(dx) * double(dy) >= 0;
    if (!vertical) {
        const double a = std::asin(std::abs(dx) / length) * 180 / M_PI;
        return sameSigns ? a - 90 : 90 - a;
    }
    const double b = std::asin(std::abs(dy) / length) * 180 / M_PI;
    return sameSigns ? 90 - b : b - 90;
}

bool PicManStraighten(TPictureObject &picture, qint32 dx, qint32 dy, bool vertical, const TPicManConfirm &confirm)
{
    const double length = std::hypot(double(dx), double(dy));
    if (length < 2) {
        ErrorBox(vertical ? KTooShortAlignVText : KTooShortAlignHText);
        return false;
    }
    const qint32 own = vertical ? picture.GetDY() : picture.GetDX();
    if (length < KShortLineShare * std::abs(own) && !Confirmed(confirm, vertical ? KShortAlignVText : KShortAlignHText))
        return false;
    return picture.RotateRaster(PicManStraightenAngle(dx, dy, vertical));
}

QRect PicManCropRect(const TPictureObject &picture, const TCropObject0 &frame)
{
    const TRIPImage *raster = picture.Raster();
    if (!raster || raster->Width() <= 0 || raster->Height() <= 0)
        return {};
    // Drawing units per pixel: a picture 1000 units wide with 2000 pixels gives 0.5. A frame
    // starting 100 units in and 200 wide then cuts from pixel 200 up to, but not including, 600.
    const double ux = std::abs(double(picture.GetDX()) / raster->Width());
    const double uy = std::abs(double(picture.GetDY()) / raster->Height());
    if (ux <= 0 || uy <= 0)
        return {};
    const qint32 left = Round((frame.GetX() - picture.GetX()) / ux);
    const qint32 top = Round((frame.GetY() - picture.GetY()) / uy);
    const qint32 right = Round((frame.GetX() + frame.GetDX() - picture.GetX()) / ux);
    const qint32 bottom = Round((frame.GetY() + frame.GetDY() - picture.GetY()) / uy);
    // QRect counts its right and bottom pixels as inside, hence the -1; PicManCrop adds it back
    // for RIPCrop.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool PicManCrop(TPictureObject &picture, const TCropObject0 &frame)
{
    TRIPImage *raster = picture.Raster();
    if (!raster || !raster->LoadIntoLibrary())
        return false;
    const QRect r = PicManCropRect(picture, frame);
    if (r.isEmpty() || !RIPCrop(r.left(), r.top(), r.right() + 1, r.bottom() + 1, 0))
        return false;
    if (!StoreTurned(picture))
        return false;
    // Taken over after the cut is stored, so a failure before this point leaves the extents as
    // they were.
    picture.SetDX(frame.GetDX());
    picture.SetDY(frame.GetDY());
    return true;
}

bool PicManFlip(TPictureObject &picture)
{
    if (TRIPImage *raster = picture.Raster())
        return raster->LoadIntoLibrary() && RIPFlip() && StoreTurned(picture);
    if (!picture.HasGraphic())
        return false;
    // Y must move before the height is negated, as it needs the old height: Y 10 with height 50
    // becomes Y 60 with height -50, the same span.
    picture.SetY(picture.GetY() + picture.GetDY());
    picture.SetDY(-picture.GetDY());
    return true;
}

bool PicManMirror(TPictureObject &picture)
{
    if (TRIPImage *raster = picture.Raster())
        return raster->LoadIntoLibrary() && RIPMirror() && StoreTurned(picture);
    if (!picture.HasGraphic())
        return false;
    // The same order as in PicManFlip: X uses the width before its sign changes.
    picture.SetX(picture.GetX() + picture.GetDX());
    picture.SetDX(-picture.GetDX());
    return true;
}

bool PicManTurnQuarter(TPictureObject &picture, bool right)
{
    TRIPImage *raster = picture.Raster();
    // The chain stops at the first failing step, and the extents are swapped after all of them
    // succeed.
    if (!raster || !raster->LoadIntoLibrary() || !RIPRotate(right ? 90.0f : -90.0f, 0xFFFFFF, 0) ||
        !StoreTurned(picture))
        return false;
    // Both extents are read before either is set, otherwise one would be lost.
    const qint32 w = picture.GetDX(), h = picture.GetDY();
    picture.SetDX(h);
    picture.SetDY(w);
    return true;
}

bool PicManTurn(TPictureObject &picture, double degrees) { return picture.RotateRaster(degrees); }

void PicManPlaceAfterCommand(TPictureObject &picture)
{
    // Fitting comes first because X depends on the fitted width. Y is not set here.
    picture.FitIntoDrawingArea();
    constexpr qint32 half = TPictureObject::KLimit / 2;
    picture.SetX(picture.GetDX() > half ? half - picture.GetDX() : 0);
}

namespace {

void TakeGraphic(TPictureObject &target, const TPictureObject &source)
{
    if (source.Raster())
        target.SetRaster(source.Raster());
    else if (source.Bitmap())
        target.SetBitmap(source.Bitmap());
    else
        target.SetMetafile(source.Metafile());
    // Set after the graphic, so the source's extents stand whatever the graphic setters do.
    target.SetDX(source.GetDX());
    target.SetDY(source.GetDY());
    target.FreeProportions = source.FreeProportions;
    target.NaturalSize = source.NaturalSize;
    target.AspectRatio = source.AspectRatio;
}

} // namespace

std::unique_ptr<TPictureObject> PictureWorkingCopy(const TPictureObject &picture)
{
    auto copy = std::make_unique<TPictureObject>(0, 0, picture.GetDX(), picture.GetDY());
    TakeGraphic(*copy, picture);
    // These display settings go into the copy, but TakePictureBack does not bring them back.
    copy->ShowFrame = picture.ShowFrame;
    copy->ColorModeF = picture.ColorModeF;
    copy->RipPaintModeF = picture.RipPaintModeF;
    copy->MonoColorF = picture.MonoColorF;
    copy->DateTime = picture.DateTime;
    copy->SetFilled(picture.GetFilled());
    return copy;
}

void TakePictureBack(TPictureObject &picture, const TPictureObject &copy)
{
    // The place is saved before the graphic is taken and restored afterwards, so it holds even if
    // a setter moves the picture.
    const qint32 x = picture.GetX(), y = picture.GetY();
    TakeGraphic(picture, copy);
    picture.SetX(x);
    picture.SetY(y);
}
