#pragma once
// The picture manager's commands over a placed picture, so that one drawing unit becomes one
// centimetre of the building: scaling from a line of known length, straightening along a line,
// cropping to a frame, flipping, mirroring and turning. Too short lines and oversize results are
// reported (numbered texts) and leave the picture unchanged; short lines ask first.
#include <QRect>
#include <QtGlobal>

#include <functional>
#include <memory>

class TCropObject0;
class TPictureObject;

// Asks the numbered question; true goes on. Empty: the confirmation box, Yes goes on.
using TPicManConfirm = std::function<bool(qint64 text)>;

// Texts of the picture manager.
constexpr qint64 KTooShortAlignHText = 2703, KTooShortAlignVText = 2704;
constexpr qint64 KShortAlignHText = 2705, KShortAlignVText = 2706;
constexpr qint64 KShortScaleHText = 2710, KShortScaleVText = 2711;
constexpr qint64 KTooShortScaleHText = 2712, KTooShortScaleVText = 2713;
constexpr qint64 KScaledTooLargeText = 2714;

// Metres typed for a line of the extent in drawing units, as drawing units per unit.
double PicManScaleFactor(qint32 lineExtent, double metres);
// Scales by the line's width (horizontally) or height (vertically) typed as metres; the other
// extent follows when proportional. False when refused or not confirmed.
bool PicManScale(TPictureObject &picture, qint32 lineExtent, bool vertical, double metres, bool proportional,
                 const TPicManConfirm &confirm = {});

// The turn in degrees that makes the line (dx, dy) horizontal (or vertical).
double PicManStraightenAngle(qint32 dx, qint32 dy, bool vertical);
// Turns the raster along the line; false when refused, not confirmed or not turned.
bool PicManStraighten(TPictureObject &picture, qint32 dx, qint32 dy, bool vertical, const TPicManConfirm &confirm = {});

// The pixels a crop frame cuts (left and top inclusive, right and bottom exclusive).
QRect PicManCropRect(const TPictureObject &picture, const TCropObject0 &frame);
// Cuts the raster to the frame; the picture takes the frame's extents.
bool PicManCrop(TPictureObject &picture, const TCropObject0 &frame);

// Raster pictures are flipped (mirrored) in their pixels; other pictures only negate their height
// (width) about the same place.
bool PicManFlip(TPictureObject &picture);
bool PicManMirror(TPictureObject &picture);
// A quarter turn of the raster (left -90, right +90 degrees); width and height swap.
bool PicManTurnQuarter(TPictureObject &picture, bool right);
// Turns the raster by the angle in degrees.
bool PicManTurn(TPictureObject &picture, double degrees);

// After a command: fitted into the drawing area, then at X = 0, or ending at +16000.
void PicManPlaceAfterCommand(TPictureObject &picture);

// A working copy of the picture at 0, 0 with its graphic, extents and display settings.
std::unique_ptr<TPictureObject> PictureWorkingCopy(const TPictureObject &picture);
// The picture takes the copy's graphic and extents and keeps its place.
void TakePictureBack(TPictureObject &picture, const TPictureObject &copy);
