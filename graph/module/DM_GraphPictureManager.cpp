/*
 * Joins placed sheet pictures into one raster picture and keeps the input fields that steer it
 * consistent. UpdatePreview takes the full path: UpdateResult measures the sheets,
 * ResolutionDataChange derives resolution and megabytes from the fields, RenderSheets paints the
 * pixels, and the picture on the preview layer receives them. Union and HighestDpi are shared
 * state: UpdateResult sets them, and the field handlers reuse them whenever a scale, quality or
 * pixel type changes later. The calculation functions work on their parameters alone and touch no
 * field.
 */
#include "graph/module/DM_GraphPictureManager.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/module/RecordFieldMaking.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace {

constexpr qint64 KOversizeText = 2684;
constexpr qint32 KOversizeScaleA = 300;

// The pointer is made on first use, so it does not depend on the order in which static objects are
// built. It empties itself when the manager is destroyed.
QPointer<TDM_GraphPictureManager> &Instance()
{
    static QPointer<TDM_GraphPictureManager> instance;
    return instance;
}

QString Text(qint64 number) { return LoadNumberedText(number); }

TLookUp *NumberedLookUp(QObject *owner, const char *name, std::initializer_list<std::pair<qint32, qint64>> rows)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    for (const auto &[id, text] : rows)
        lookUp->AddNewItem(Text(text), QString(), id, QString());
    return lookUp;
}

TLookUp *ValueLookUp(QObject *owner, const char *name, std::initializer_list<qint32> values)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    for (qint32 value : values)
        lookUp->AddNewItem(QString::number(value), QString(), value, QString());
    return lookUp;
}

// Walks the record and returns the first field with exactly this object name, or null. Callers
// dereference the result at once, so a field renamed in CreatePictureRecord must be renamed at
// each look-up too.
TCustomQXField *FieldOf(const TQXDBRecord *record, const char *name)
{
    for (int i = 0; i < record->GetFieldCount(); ++i)
        if (record->GetField(i)->objectName() == QLatin1String(name))
            return record->GetField(i);
    return nullptr;
}

// One source sheet decoded once, with where it goes in result pixels.
struct TSheetSource {
    QImage Image;
    QTransform ToPixels;   // sheet image pixels to result pixels
    QPainterPath Clip;     // in result pixels; empty: none
};

} // namespace

TDM_GraphPictureManager *DM_GraphPictureManager() { return Instance().data(); }

TDM_GraphPictureManager::TDM_GraphPictureManager(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_GraphPictureManager"));
    CreateCommandRecord();
    CreatePictureRecord();
    FPreviewVectPicture = std::make_unique<TVectPicture>();
    FPreviewVectPicture->setObjectName(QStringLiteral("PreviewVectPicture"));
    FPreviewVectPicture->SetUndoEnabled(false);
    FPreviewVectPicture->SetStoreViews(false);
    FPreviewVectPicture->SetXLimit(TPictureObject::KLimit);
    FPreviewVectPicture->SetYLimit(TPictureObject::KLimit);
    FPreviewLayer = new TLayer();
    FPreviewVectPicture->AddLayer(FPreviewLayer);
    FPreviewVectPicture->SetCurLayer(FPreviewLayer);
    FPreviewDrawWndConfig = std::make_unique<TDrawWndConfig>();
    FPreviewDrawWndConfig->setObjectName(QStringLiteral("PreviewDrawWndConfig"));
    FPreviewDrawWndConfig->SetShowGrid(false);
    FPreviewDrawWndConfig->SetSnapOn(false);
    FPreviewDrawWndConfig->SetHRulerVisible(true);
    FPreviewDrawWndConfig->SetVRulerVisible(true);
    // The first living manager stays registered; one made beside it works but is not returned by
    // DM_GraphPictureManager(). Once the registered one is gone, the next one made takes its
    // place.
    if (!Instance())
        Instance() = this;
}

TDM_GraphPictureManager::~TDM_GraphPictureManager()
{
    // The preview objects go first, while their layer and the vector picture still exist.
    // FPreviewLayer must not be used after the reset in the next step.
    ClearPreview();
    FPreviewVectPicture.reset();
}

TPictureObject *TDM_GraphPictureManager::PreviewResult(bool create)
{
    // Only the object at index 0 counts as the result, and only if it is a picture, so repeated
    // updates refill the same object instead of piling up new ones.
    if (FPreviewLayer->Count() > 0)
        if (auto *result = dynamic_cast<TPictureObject *>(FPreviewLayer->At(0)))
            return result;
    if (!create)
        return nullptr;
    auto result = std::make_unique<TPictureObject>();
    result->ShowFrame = true;
    // The unique_ptr frees the new picture if the layer refuses it. After a successful add it must
    // let go, because the object is then reached and deleted through the layer.
    if (!FPreviewLayer->AddObject(result.get()))
        return nullptr;
    return result.release();
}

bool TDM_GraphPictureManager::UpdatePreview(const std::vector<TPictureForGlueObject *> &sheets,
                                            const std::function<bool(qint32)> &progress)
{
    TPictureObject *result = PreviewResult(true);
    return result && UpdateResult(sheets, *result, progress);
}

void TDM_GraphPictureManager::ClearPreview()
{
    // Deselecting comes first so that the selection holds no pointer to an object about to be
    // deleted. The loop runs over a snapshot, which stays valid even if the layer's own list
    // shrinks with each deletion.
    FPreviewVectPicture->DeselectAll(nullptr, false);
    for (TGraphObject *object : FPreviewLayer->Snapshot())
        delete object;
}

void TDM_GraphPictureManager::PF_PixelTypeChange()
{
    // The threshold matters only for type 0, the black and white result. It is switched here as
    // well as in ResolutionDataChange, because that call returns at once when a calculation is
    // already running.
    FieldOf(R_Picture, "PF_ThresholdLevel")->SetEnabled(FieldOf(R_Picture, "PF_PixelType")->GetAsInteger() == 0);
    ResolutionDataChange();
}

void TDM_GraphPictureManager::PF_ImageSizeChange()
{
    const double size = FieldOf(R_Picture, "PF_ImageSize")->GetAsFloat();
    // The two limits differ: the warning appears above the hidden warning value, so exactly 5.0 MB
    // shows none, while the update entry is disabled only above KMaxSizeMB.
    FieldOf(R_Picture, "PFL_PictureSizeWarning")
        ->SetVisible(size > FieldOf(R_Picture, "PF_PictureSizeWarningValue")->GetAsFloat());
    FieldOf(R_Picture, "PF_PictureUpdate")->SetEnabled(size <= KMaxSizeMB);
}

void TDM_GraphPictureManager::CreateCommandRecord()
{
    R_CommandPar = new TQXDBRecord(this);
    R_CommandPar->setObjectName(QStringLiteral("R_CommandPar"));
    for (const auto &[name, text] : {std::pair{"PF_HDim", 47152}, std::pair{"PF_VDim", 47153}}) {
        auto *dim = AddField<TDataFloatField>(this, R_CommandPar, name, Text(text));
        dim->SetMinValue(0.5);
        dim->SetMaxValue(320);
        dim->SetUnits(QStringLiteral("m"));
        dim->SetOwnValueSilently(1);
    }
    AddField<TDataBooleanField>(this, R_CommandPar, "PF_ScaleProp", Text(47154))->SetOwnValueSilently(true);
    auto *angle = AddField<TDataFloatField>(this, R_CommandPar, "PF_Angle", Text(47155));
    angle->SetMinValue(-360);
    angle->SetMaxValue(360);
    angle->SetUnits(QStringLiteral("°"));
    angle->SetOwnValueSilently(0);
    for (const auto &[name, text] : {std::pair{"PF_GluePicture", 47147}, std::pair{"PF_AlignHPicture", 47148},
                                     std::pair{"PF_AlignVPicture", 47149}, std::pair{"PF_CropPicture", 47150},
                                     std::pair{"PF_RotatePicture", 47151}})
        AddField<TLabelField>(this, R_CommandPar, name, Text(text));
    // This loop must stay behind the last AddField, since it reaches only the fields the record
    // already has.
    for (int i = 0; i < R_CommandPar->GetFieldCount(); ++i)
        R_CommandPar->GetField(i)->SetStoreEnabled(false);
}

void TDM_GraphPictureManager::CreatePictureRecord()
{
    LU_Scales = ValueLookUp(this, "LU_Scales", {10, 20, 50, 100, 200, 250, 500, 1000});
    LU_OriginalQuality = NumberedLookUp(this, "LU_OriginalQuality", {{0, 47128}, {1, 47129}, {2, 47130}, {3, 47131}});
    LU_DestinationQuality =
        NumberedLookUp(this, "LU_DestinationQuality", {{0, 47133}, {1, 47134}, {2, 47135}, {3, 47136}});
    LU_PixelType = NumberedLookUp(this, "LU_PixelType", {{0, 47139}, {1, 47140}, {2, 47141}, {3, 47142}});
    LU_Resolutions = ValueLookUp(this, "LU_Resolutions", {50, 75, 150, 300, 600, 1200});

    R_Picture = new TQXDBRecord(this);
    R_Picture->setObjectName(QStringLiteral("R_Picture"));
    for (const auto &[name, text] : {std::pair{"PF_OriginalScale", 47125}, std::pair{"PF_DestinationScale", 47126}}) {
        auto *scale = AddField<TDataIntegerField>(this, R_Picture, name, Text(text));
        scale->SetMinValue(10);
        scale->SetMaxValue(1000);
        scale->SetOwnValueSilently(50);
        scale->OnChange = [this](TCustomQXField *) { ResolutionDataChange(); };
    }
    auto *original = AddField<TDataLookUpField>(this, R_Picture, "PF_OriginalQuality", Text(47127));
    original->SetLookUp(LU_OriginalQuality);
    original->SetAsInteger(0);
    auto *quality = AddField<TDataLookUpField>(this, R_Picture, "PF_DestinationQuality", Text(47132));
    quality->SetLookUp(LU_DestinationQuality);
    quality->SetAsInteger(2);
    // The handler is attached after the start value is set. ResolutionDataChange looks up PF_YRes,
    // PF_ImageSize and other fields that are added further down, so a change event at this point
    // would meet null pointers.
    quality->OnChange = [this](TCustomQXField *) { ResolutionDataChange(); };
    auto *res = AddField<TDataIntegerField>(this, R_Picture, "PF_YRes", Text(47137));
    res->SetReadOnly(true);
    res->SetOwnValueSilently(150);
    auto *type = AddField<TDataLookUpField>(this, R_Picture, "PF_PixelType", Text(47138));
    type->SetLookUp(LU_PixelType);
    type->SetAsInteger(0);
    type->OnChange = [this](TCustomQXField *) { PF_PixelTypeChange(); };
    auto *threshold = AddField<TDataIntegerField>(this, R_Picture, "PF_ThresholdLevel", Text(47143));
    threshold->SetMinValue(1);
    threshold->SetMaxValue(254);
    threshold->SetOwnValueSilently(200);
    auto *size = AddField<TDataFloatField>(this, R_Picture, "PF_ImageSize", Text(47144));
    size->SetReadOnly(true);
    size->SetNumFp(3);
    size->SetUnits(QStringLiteral("MB"));
    size->OnChange = [this](TCustomQXField *) { PF_ImageSizeChange(); };
    auto *warningValue = AddField<TDataFloatField>(this, R_Picture, "PF_PictureSizeWarningValue", QString());
    warningValue->SetVisible(false);
    warningValue->SetOwnValueSilently(5.0);
    AddField<TLabelField>(this, R_Picture, "PFL_PictureSizeWarning", Text(47145));
    AddField<TLabelField>(this, R_Picture, "PF_PictureUpdate", Text(47146));
    for (int i = 0; i < R_Picture->GetFieldCount(); ++i)
        R_Picture->GetField(i)->SetStoreEnabled(false);
}

TGlueResultValues TDM_GraphPictureManager::Values() const
{
    TGlueResultValues v;
    v.OriginalScale = FieldOf(R_Picture, "PF_OriginalScale")->GetAsInteger();
    v.DestinationScale = FieldOf(R_Picture, "PF_DestinationScale")->GetAsInteger();
    v.Quality = FieldOf(R_Picture, "PF_DestinationQuality")->GetAsInteger();
    v.PixelType = FieldOf(R_Picture, "PF_PixelType")->GetAsInteger();
    v.Resolution = FieldOf(R_Picture, "PF_YRes")->GetAsInteger();
    v.Threshold = FieldOf(R_Picture, "PF_ThresholdLevel")->GetAsInteger();
    return v;
}

void TDM_GraphPictureManager::SetValues(const TGlueResultValues &v)
{
    // The flag stops nested calls of SetValues only; change handlers of the single fields may
    // still recalculate with half of the new values. The closing ResolutionDataChange therefore
    // has to come last, when all fields are set. It also replaces the given Resolution by the one
    // ChooseResolution derives.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    FieldOf(R_Picture, "PF_OriginalScale")->SetAsInteger(v.OriginalScale);
    FieldOf(R_Picture, "PF_DestinationScale")->SetAsInteger(v.DestinationScale);
    FieldOf(R_Picture, "PF_DestinationQuality")->SetAsInteger(v.Quality);
    FieldOf(R_Picture, "PF_PixelType")->SetAsInteger(v.PixelType);
    FieldOf(R_Picture, "PF_YRes")->SetAsInteger(v.Resolution);
    FieldOf(R_Picture, "PF_ThresholdLevel")->SetAsInteger(v.Threshold);
    busy = false;
    ResolutionDataChange();
}

double TDM_GraphPictureManager::ImageSizeMB() const
{
    const TGlueResultValues v = Values();
    return SizeMB(PixelSizeOf(Union, v.DestinationScale, v.Resolution), v.PixelType);
}

void TDM_GraphPictureManager::ResolutionDataChange()
{
    // The flag is static and so shared by all instances: a change event that leads back here
    // during a run is dropped instead of recursing.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    const TGlueResultValues v = Values();
    // The resolution must be written before the size is calculated, because ImageSizeMB reads
    // PF_YRes from the record again and does not use v.
    FieldOf(R_Picture, "PF_YRes")->SetAsInteger(ChooseResolution(v, HighestDpi));
    const double size = ImageSizeMB();
    FieldOf(R_Picture, "PF_ImageSize")->SetAsFloat(size);
    // Called directly as well, so that the warning and the update entry are right even if storing
    // an unchanged size raises no change event.
    PF_ImageSizeChange();
    FieldOf(R_Picture, "PF_ThresholdLevel")->SetEnabled(v.PixelType == 0);
    busy = false;
}

// ------------------------------------------------------------------ calculation

qint32 TDM_GraphPictureManager::QualityDpi(qint32 quality)
{
    switch (quality) {
    case 0:
        return 600;
    case 1:
        return 300;
    case 3:
        return 75;
    // Quality 2 and any number outside 0 to 3 give 150 dpi.
    default:
        return 150;
    }
}

void TDM_GraphPictureManager::SheetResolutions(const std::vector<TPictureForGlueObject *> &sheets, qint32 &highest,
                                               qint32 &lowest)
{
    highest = lowest = 0;
    // The first sheet with a usable width sets both values; otherwise the starting 0 would always
    // remain the lowest. Without such a sheet both stay 0, which ChooseResolution takes as no
    // upper limit.
    bool first = true;
    for (const TPictureForGlueObject *sheet : sheets) {
        const QSize pixels = sheet->GraphicSize();
        if (pixels.width() <= 0)
            continue;
        const qint32 value = qint32(std::lround(std::abs(double(sheet->GetDX()) / pixels.width()) * 2.54));
        highest = first ? value : std::max(highest, value);
        lowest = first ? value : std::min(lowest, value);
        first = false;
    }
}

QRect TDM_GraphPictureManager::UnionOf(const std::vector<TPictureForGlueObject *> &sheets)
{
    QRect rect;
    // Normalizing handles sheets with negative extents: X 1000 with DX -400 covers 600 to 1000.
    // Uniting with the null start rectangle yields the other rectangle, so the origin is not drawn
    // into the result.
    for (const TPictureForGlueObject *sheet : sheets)
        rect = rect.united(QRect(sheet->GetX(), sheet->GetY(), sheet->GetDX(), sheet->GetDY()).normalized());
    return rect;
}

qint32 TDM_GraphPictureManager::ChooseResolution(const TGlueResultValues &values, qint32 highest)
{
    const qint32 a = values.DestinationScale, b = values.OriginalScale;
    if (a <= 0 || b <= 0)
        return std::max(1, highest);
    // The quality is meant for the original scale and is converted to the new one: quality 2 with
    // original 50 and destination 100 gives 150 * 50 / 100 = 75 dpi. The result is then held at or
    // below KMaxDpi and the sheets' highest value, and never falls below 1.
    qint32 res = qint32(std::lround(double(QualityDpi(values.Quality)) * b / a));
    res = std::min(res, KMaxDpi);
    if (highest > 0)
        res = std::min(res, highest);
    return std::max(1, res);
}

QSize TDM_GraphPictureManager::PixelSizeOf(const QRect &unionRect, qint32 scaleA, qint32 resolution)
{
    // The default QSize is -1 by -1, which isEmpty() reports as empty; RenderSheets then returns a
    // null image.
    if (scaleA <= 0 || unionRect.isEmpty())
        return {};
    const auto side = [&](qint32 units) {
        // Units are millimetres of the real object: they become centimetres, inches, inches on
        // paper and finally pixels. At scale 50 and 150 dpi, 42000 units give 4200 / 2.54 / 50 *
        // 150 = 4960.6, rounded to 4961.
        return qint32(std::lround(units / 10.0 / 2.54 / scaleA * resolution));
    };
    return QSize(side(unionRect.width()), side(unionRect.height()));
}

qint32 TDM_GraphPictureManager::BitsPerPixel(qint32 pixelType)
{
    switch (pixelType) {
    case 0:
        return 1;
    case 1:
        return 16;
    case 3:
        return 8;
    default:
        return 24;
    }
}

double TDM_GraphPictureManager::SizeMB(const QSize &pixels, qint32 pixelType)
{
    // Uncompressed size without row padding: 4961 by 3508 pixels take about 2.07 MB at 1 bit and
    // 49.8 MB at 24 bits. Starting with a floating-point division keeps the product from
    // overflowing an integer.
    return pixels.width() / 8.0 / 1024.0 / 1024.0 * pixels.height() * BitsPerPixel(pixelType);
}

void TDM_GraphPictureManager::LowerUntilFits(TGlueResultValues &values, const QRect &unionRect, qint32 highest)
{
    // Each pass changes one setting: the pixel type counts down to 0 first, then the quality
    // number rises to 3. Starting from type 1 and quality 2, it tries type 0, then quality 3. The
    // loop ends because both numbers are bounded, but with nothing left to lower it returns values
    // that may still exceed the limit.
    for (;;) {
        values.Resolution = ChooseResolution(values, highest);
        const double size = SizeMB(PixelSizeOf(unionRect, values.DestinationScale, values.Resolution), values.PixelType);
        if (size <= KMaxSizeMB)
            return;
        if (values.PixelType > 0)
            --values.PixelType;
        else if (values.Quality < 3)
            ++values.Quality;
        else
            return;
    }
}

// ------------------------------------------------------------------ rendering

QImage TDM_GraphPictureManager::RenderSheets(const std::vector<TPictureForGlueObject *> &sheets,
                                            const QRect &unionRect, const QSize &pixels, qint32 pixelType,
                                            qint32 threshold, const std::function<bool(qint32)> &progress)
{
    if (pixels.isEmpty() || unionRect.isEmpty())
        return {};
    // Result pixels per drawing unit, taken from the already rounded pixel size so that the union
    // rectangle fills the image exactly; the two factors can differ slightly.
    const double fx = double(pixels.width()) / unionRect.width(), fy = double(pixels.height()) / unionRect.height();
    std::vector<TSheetSource> sources;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const TPictureForGlueObject *sheet = sheets[i];
        TSheetSource source;
        if (sheet->Raster() && sheet->Raster()->LoadIntoLibrary())
            source.Image = RIPCurrentImage();
        else if (sheet->Bitmap())
            source.Image = sheet->Bitmap()->Image;
        if (source.Image.isNull())
            continue;
        const double x = (sheet->GetX() - unionRect.left()) * fx, y = (sheet->GetY() - unionRect.top()) * fy;
        // Image points are scaled first and then moved. With fx 0.1, a sheet of DX 20000 and 4000
        // image pixels gets the factor 20000 * 0.1 / 4000 = 0.5; a negative extent mirrors the
        // sheet.
        source.ToPixels = QTransform::fromTranslate(x, y).scale(sheet->GetDX() * fx / source.Image.width(),
                                                                 sheet->GetDY() * fy / source.Image.height());
        if (sheet->Corners()) {
            const QPolygonF corners = sheet->CornerPolygon();
            QPolygonF inPixels;
            for (const QPointF &p : corners)
                inPixels << QPointF((p.x() - unionRect.left()) * fx, (p.y() - unionRect.top()) * fy);
            source.Clip.addPolygon(inPixels);
            source.Clip.closeSubpath();
        }
        sources.push_back(std::move(source));
        // Decoding fills progress 0 to 30, so the second of four sheets reports 15. A false from
        // the callback cancels, and the caller sees a null image.
        if (progress && !progress(qint32(30 * (i + 1) / sheets.size())))
            return {};
    }

    QImage target;
    switch (pixelType) {
    case 0:
        target = QImage(pixels, QImage::Format_Mono);
        target.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // Index 0 is black, so the picture starts black and the loop below sets bits for light
        // pixels only. The other formats need no fill because every pixel is written.
        target.fill(0);
        break;
    case 1:
        target = QImage(pixels, QImage::Format_Grayscale8);
        break;
    default:
        target = QImage(pixels, QImage::Format_RGB888);
        break;
    }
    if (target.isNull())
        return {};
    // The result is painted in strips, so a full-size 32-bit image is never needed beside the
    // target. The last strip may reach past the bottom: with strips of 100 and a height of 250,
    // only 50 rows of the third are copied.
    const qint32 bandRows = std::min(KBandRows, pixels.height());
    QImage band(pixels.width(), bandRows, QImage::Format_RGB32);
    if (band.isNull())
        return {};
    const auto paintBand = [&](qint32 top) {
        // White clears the previous strip and is what remains where no sheet lies. Later sheets
        // are painted over earlier ones.
        band.fill(Qt::white);
        QPainter p(&band);
        p.translate(0, -top);
        const QRectF visible(0, top, pixels.width(), bandRows);
        for (const TSheetSource &source : sources) {
            if (!source.ToPixels.mapRect(QRectF(source.Image.rect())).intersects(visible))
                continue;
            p.save();
            // The clip is in result pixels, so it must be set while only the strip shift is
            // active; after the sheet transform it would be read as sheet pixels. Save and restore
            // keep both from reaching the next sheet.
            if (!source.Clip.isEmpty())
                p.setClipPath(source.Clip);
            p.setTransform(source.ToPixels, true);
            p.drawImage(QPointF(0, 0), source.Image);
            p.restore();
        }
    };
    // An undefined threshold is the mean grey of the picture: one pass more.
    if (pixelType == 0 && threshold <= 0) {
        double sum = 0;
        for (qint32 top = 0; top < pixels.height(); top += bandRows) {
            paintBand(top);
            const qint32 rows = std::min(bandRows, pixels.height() - top);
            for (qint32 r = 0; r < rows; ++r) {
                const auto *in = reinterpret_cast<const QRgb *>(band.constScanLine(r));
                for (qint32 x = 0; x < pixels.width(); ++x)
                    sum += qGray(in[x]);
            }
        }
        threshold = qint32(std::lround(sum / (double(pixels.width()) * pixels.height())));
    }
    for (qint32 top = 0; top < pixels.height(); top += bandRows) {
        paintBand(top);
        const qint32 rows = std::min(bandRows, pixels.height() - top);
        for (qint32 r = 0; r < rows; ++r) {
            const auto *in = reinterpret_cast<const QRgb *>(band.constScanLine(r));
            // Rows are fetched one by one because QImage pads them to 32-bit boundaries, so they
            // do not follow each other directly.
            uchar *out = target.scanLine(top + r);
            for (qint32 x = 0; x < pixels.width(); ++x) {
                const QRgb c = in[x];
                switch (pixelType) {
                case 0:
                    // A grey equal to the threshold becomes white: with 200, grey 200 is white and
                    // 199 black. Bits run from the highest down, so x = 10 sets 0x20 in byte 1.
                    if (qGray(c) >= threshold)
                        out[x >> 3] |= uchar(0x80 >> (x & 7));
                    break;
                case 1:
                    out[x] = uchar(qGray(c));
                    break;
                default:
                    out[3 * x] = uchar(qRed(c));
                    out[3 * x + 1] = uchar(qGreen(c));
                    out[3 * x + 2] = uchar(qBlue(c));
                    break;
                }
            }
        }
        // Painting reports 30 to 60; UpdateResult continues from 70. The averaging pass reports
        // nothing and cannot be cancelled.
        if (progress && !progress(30 + qint32(30.0 * (top + rows) / pixels.height())))
            return {};
    }
    return target;
}

bool TDM_GraphPictureManager::UpdateResult(const std::vector<TPictureForGlueObject *> &sheets, TPictureObject &result,
                                           const std::function<bool(qint32)> &progress)
{
    if (sheets.empty())
        return false;
    Union = UnionOf(sheets);
    qint32 lowest = 0;
    SheetResolutions(sheets, HighestDpi, lowest);
    // Union and HighestDpi must be current before this call, as it derives the resolution and size
    // from them. Only then do Values() hold the resolution for these sheets.
    ResolutionDataChange();
    TGlueResultValues v = Values();
    const double size = SizeMB(PixelSizeOf(Union, v.DestinationScale, v.Resolution), v.PixelType);
    if (size > KMaxSizeMB) {
        WarningBoxFmt(KOversizeText, {size, qint32(KMaxSizeMB)});
        // Black and white at scale 300 replaces the user's choice, visibly in the fields. With
        // original 50 and quality 2 the resolution becomes 150 * 50 / 300 = 25 dpi unless capped
        // lower, so v has to be read again after SetValues.
        v.PixelType = 0;
        v.DestinationScale = KOversizeScaleA;
        SetValues(v);
        v = Values();
    }
    const QSize pixels = PixelSizeOf(Union, v.DestinationScale, v.Resolution);
    QImage image = RenderSheets(sheets, Union, pixels, v.PixelType, v.Threshold, progress);
    if (image.isNull())
        return false;
    // Dots per inch become dots per metre: 150 / 0.0254 is rounded to 5906.
    const qint32 dpm = qint32(std::lround(v.Resolution / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    const bool made = result.FromBitmap(image);
    // Releases this copy of the pixels before the colour reduction below needs memory of its own.
    image = QImage();
    if (progress && !progress(70))
        return false;
    if (!made)
        return false;
    // Type 3 was rendered with 24 bits and is reduced only here. If loading or reducing fails, the
    // picture stays as rendered and the update still counts as successful.
    if (v.PixelType == 3 && result.Raster()->LoadIntoLibrary() && RIPDecreaseBpp(4, 1))
        result.Raster()->StoreFromLibrary();
    if (progress && !progress(90))
        return false;
    // The picture takes the place of all sheets together. A cancel before this point returns false
    // with position and size unchanged, although the new image has already been handed over.
    result.SetX(Union.left());
    result.SetY(Union.top());
    result.SetDX(Union.width());
    result.SetDY(Union.height());
    if (progress)
        progress(100);
    return true;
}
