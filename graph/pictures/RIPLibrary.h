#pragma once
// The raster imaging library: one current image that every call reads or changes. RIPReadMemory
// and RIPCreateFromHBITMAP replace it; callers load their picture right before each use and take
// an edited result back at once with RIPSaveMemory. Decoding and encoding go through the Qt image
// plugins (TIF through the TIFF plugin; GIF is written by an encoder of its own), resampling,
// turning, erosion, dilation and filters through OpenCV. Format names are "BMP", "ICO", "TIF",
// "JPG", "GIF", "PNG". Colours are 0x00BBGGRR values. Calls answer non-zero on success; a call
// without a current image fails. User-interface thread only.
#include <QImage>
#include <QtGlobal>

class QPainter;

int RIPReadMemory(const void *data, qint32 count, const char *format);
// The encoded bytes stay valid until the next call of RIPSaveMemory; the caller copies them.
int RIPSaveMemory(const char **data, qint32 *count, const char *format);
// The bitmap handle of the platform is a QImage here.
int RIPCreateFromHBITMAP(const QImage &bitmap);

qint32 RIPGetWidth();
qint32 RIPGetHeight();
qint16 RIPGetBpp();
// Bytes of the pixel rows, each padded to 32 bits.
qint32 RIPGetSize();
qint32 RIPGetYDPI();
qint32 RIPGetXDPI();
void RIPSetXDPI(qint32 dpi);
void RIPSetYDPI(qint32 dpi);

// Draws the source rectangle (all zero: the whole image) into the destination; a negative width
// or height mirrors. Mode 3 is plain, 4 smooth, 1 thickening (dark lines kept when shrinking).
// Transparency and mono colour apply to this draw only.
int RIPDraw(QPainter &dc, qint32 x, qint32 y, qint32 width, qint32 height, qint32 srcX, qint32 srcY, qint32 srcWidth,
            qint32 srcHeight, qint32 mode);

// Method 0 nearest pixel, 1 averaging (smooth).
int RIPResample(qint32 width, qint32 height, qint32 method);
// Counter-clockwise by degrees into the bounding box of the turned image, background filled.
int RIPRotate(float degrees, quint32 background, qint32 reserved);
// Right and bottom exclusive; clipped to the image.
int RIPCrop(qint32 left, qint32 top, qint32 right, qint32 bottom, qint32 reserved);
int RIPFlip();
int RIPMirror();
int RIPNegative();
int RIPGrayScale();
// 0 error diffusion, 1 ordered (4 x 4): one bit per pixel.
int RIPDither(qint32 kind);
// Grey levels below the level become black, the rest white: one bit per pixel.
int RIPThreshold(qint32 level);
// Mean grey intensity 0-255; 0 without an image.
double RIPMean();
// Brightness is added, contrast in per cent about the middle grey (100 neutral).
int RIPLight(qint32 brightness, qint32 contrast);
// Square kernels: erosion makes dark areas stronger, dilation weaker.
int RIPErode(qint32 kernelSize);
int RIPDilate(qint32 kernelSize);
// Convolution with size x size values divided by the divisor, plus the offset.
int RIPFilter(const qint32 *kernel, qint32 size, qint32 divisor, qint32 offset);
// To 1, 4, 8 or 16 bits; for 1 bit a non-zero threshold flag cuts at middle grey, zero diffuses.
int RIPDecreaseBpp(qint32 bpp, qint32 threshold);
int RIPIncreaseBpp(qint32 bpp);
// Pixels of the colour are left out of the next draw.
int RIPSetTransparency(quint32 colour);
// The colour black has in the next draw of a one-bit image.
int RIPSetMonoColor(quint32 colour);

// The current image (a null image when there is none); for painting code and checks.
const QImage &RIPCurrentImage();
