#pragma once
// The picture manager's data module: the command parameters (R_CommandPar) and the glue result
// (R_Picture) with its preview drawing (PreviewVectPicture, whose first object is the result picture). The result's resolution, pixel size, memory size and the
// rendering of the sheets into one raster picture are plain functions: scale A is the print
// scale (the divisor), scale B the scale of the scanned plan, and the resolution never exceeds
// 600 dpi. Rendering runs in bands of rows into the target depth, so memory stays bounded by the
// result's own size.
#include <QImage>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class TDrawWndConfig;
class TLayer;
class TLookUp;
class TPictureForGlueObject;
class TPictureObject;
class TQXDBRecord;
class TVectPicture;

// The values of the result record the calculation reads and writes.
struct TGlueResultValues {
    qint32 OriginalScale = 50;    // scale B: the scanned plan
    qint32 DestinationScale = 50; // scale A: the print
    qint32 Quality = 2;           // 0 very good ... 3 poor
    qint32 PixelType = 0;         // 0 black and white, 1 grey, 2 RGB, 3 8-bit palette
    qint32 Resolution = 150;
    qint32 Threshold = 200;       // 0: the mean grey of the picture
};

class TDM_GraphPictureManager : public QObject {
    Q_OBJECT
public:
    static constexpr double KMaxSizeMB = 150.0;
    static constexpr qint32 KMaxDpi = 600;
    static constexpr qint32 KBandRows = 256;

    explicit TDM_GraphPictureManager(QObject *owner = nullptr);
    ~TDM_GraphPictureManager() override;

    TQXDBRecord *R_CommandPar = nullptr;
    TQXDBRecord *R_Picture = nullptr;
    TLookUp *LU_Scales = nullptr, *LU_OriginalQuality = nullptr, *LU_DestinationQuality = nullptr,
            *LU_PixelType = nullptr, *LU_Resolutions = nullptr;
    // The values of R_Picture and back.
    TGlueResultValues Values() const;
    void SetValues(const TGlueResultValues &values);
    // The sheets' union and highest resolution the result is computed for.
    QRect Union;
    qint32 HighestDpi = KMaxDpi;
    // Resolution, size and the fields that follow from them.
    void ResolutionDataChange();
    double ImageSizeMB() const;

    // ---- plain calculation
    static qint32 QualityDpi(qint32 quality);
    // Rounded drawing units per pixel x 2.54 of the sheets: the highest and lowest.
    static void SheetResolutions(const std::vector<TPictureForGlueObject *> &sheets, qint32 &highest,
                                 qint32 &lowest);
    static QRect UnionOf(const std::vector<TPictureForGlueObject *> &sheets);
    static qint32 ChooseResolution(const TGlueResultValues &values, qint32 highest);
    static QSize PixelSizeOf(const QRect &unionRect, qint32 scaleA, qint32 resolution);
    static qint32 BitsPerPixel(qint32 pixelType);
    static double SizeMB(const QSize &pixels, qint32 pixelType);
    // Before the dialog shows: the colour depth goes down, then the quality, while the size is
    // above 150 MB; the quality stops at 3.
    static void LowerUntilFits(TGlueResultValues &values, const QRect &unionRect, qint32 highest);

    // Draws the sheets (drawing units, moved by the union's left top) into a picture of the pixel
    // size and depth: 1 bit (threshold), 8-bit grey, 24-bit RGB or, for the palette type, RGB that
    // the caller reduces. Progress runs to 60; false from it cancels (null image).
    static QImage RenderSheets(const std::vector<TPictureForGlueObject *> &sheets, const QRect &unionRect,
                               const QSize &pixels, qint32 pixelType, qint32 threshold,
                               const std::function<bool(qint32)> &progress = {});
    // The whole result: an oversized result is first lowered (text 2684, black and white, scale A
    // 300); the rendered picture becomes the result's raster, scaled back to drawing units over
    // the union. False when cancelled or nothing could be made.
    bool UpdateResult(const std::vector<TPictureForGlueObject *> &sheets, TPictureObject &result,
                      const std::function<bool(qint32)> &progress = {});

    // ---- the preview drawing of the result and the settings of the window that shows it
    TVectPicture *PreviewVectPicture() const { return FPreviewVectPicture.get(); }
    TDrawWndConfig *PreviewDrawWndConfig() const { return FPreviewDrawWndConfig.get(); }
    // The result picture, the first object of the preview drawing; with create it is made, its
    // frame shown, when missing (else none).
    TPictureObject *PreviewResult(bool create);
    // UpdateResult into the preview's result picture.
    bool UpdatePreview(const std::vector<TPictureForGlueObject *> &sheets,
                       const std::function<bool(qint32)> &progress = {});
    // The result picture goes.
    void ClearPreview();

    // ---- change handlers of the result record
    // The threshold is edited only for black and white; then ResolutionDataChange.
    void PF_PixelTypeChange();
    // The size warning (PFL_PictureSizeWarning) shows above PF_PictureSizeWarningValue MB, and the
    // update (PF_PictureUpdate) is offered up to 150 MB.
    void PF_ImageSizeChange();

private:
    void CreateCommandRecord();
    void CreatePictureRecord();

    std::unique_ptr<TVectPicture> FPreviewVectPicture;
    std::unique_ptr<TDrawWndConfig> FPreviewDrawWndConfig;
    TLayer *FPreviewLayer = nullptr;
};

// The module while it lives.
TDM_GraphPictureManager *DM_GraphPictureManager();
