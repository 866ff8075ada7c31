#pragma once
// The sample frame of the correction window: a crop frame on the picture without grips (it moves
// but is not resized), sized so that the sample boxes show it at the window's zoom, and kept
// inside the picture after every change.
#include "graph/pictures/CropObject.h"

#include <QRect>
#include <QSize>

class TSampleCrop : public TCropObject0 {
public:
    explicit TSampleCrop(TPictureObject *picture);

    void CreateGrips(TVectPicture &) override {}

    // Drawing units per picture pixel on each axis (1 without a raster picture).
    static double UnitsPerPixelX(const TPictureObject &picture);
    static double UnitsPerPixelY(const TPictureObject &picture);
    // The frame's size in drawing units for the zoom in per cent and the sample size in pixels.
    static QSize FrameSize(const TPictureObject &picture, qint32 zoom, const QSize &samplePixels);

    // Takes the size for the zoom and sample, centred on the picture when asked, then is
    // normalised into the picture.
    void Fit(qint32 zoom, const QSize &samplePixels, bool centre);
    // Moves by a mouse offset over the first sample box (against the drag), then normalises.
    void DragBy(qint32 dx, qint32 dy, qint32 zoom);
    // The picture pixels the frame cuts: left and top inclusive, right and bottom exclusive.
    QRect PixelRect() const;
};
