/*
 * A raster picture is held as encoded file bytes in a counted buffer and decoded only when needed.
 * The library calls take no picture handle: they act on one current image, so loading, converting
 * and painting first read the bytes into the library, then change that image, and finally draw it
 * or save it back. Any other picture's use of the library replaces the current image, so nothing
 * may rely on it across calls. Painting far out goes through smaller copies, each owned by the
 * picture it was made from.
 */
#include "graph/pictures/RIPImage.h"

#include "graph/document/DrawingModuleState.h"
#include "graph/geometry/GraphError.h"
#include "graph/pictures/RIPLibrary.h"
#include "lib/collections/SharedItems.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/NumberedTexts.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 KWrongFileText = 2668;
constexpr qint64 KFormatTextBase = 2595;

// Indexed by the format code, so the order must follow the pf constants. The same names tell the
// library which format to read or write.
const char *const KFormatNames[] = {"No ", "EMF", "WMF", "BMP", "ICO", "TIF", "JPG", "GIF", "PNG", "DXF", "DWG"};

[[noreturn]] void RaiseWrongFile() { throw EGraphError(LoadNumberedText(KWrongFileText)); }

// The wait cursor while a conversion or a display copy is made (only with a running application).
class TWaitCursor {
public:
    // FShown records whether a cursor was pushed, so the destructor pops just that one. Qt stacks
    // override cursors, which lets these objects nest.
    TWaitCursor()
        : FShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (FShown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor()
    {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
    bool FShown;
};

// Visible part along one axis: start and end in logical units from the picture's origin.
void VisiblePart(qint32 pos, qint32 extent, qint32 clipLow, qint32 clipHigh, qint32 &start, qint32 &end)
{
    // Both results are distances from pos towards the far end, widened by one unit against
    // rounding. Position 100, extent 50, clip 120 to 130 gives 19 to 31; extent -50 with clip 60
    // to 80 gives 19 to 41, counted leftwards.
    if (extent >= 0) {
        start = clipLow - pos - 1;
        end = clipHigh - pos + 1;
    } else {
        start = pos - clipHigh - 1;
        end = pos - clipLow + 1;
    }
    // A clip beyond the picture leaves end at or below start, which the caller takes as nothing to
    // paint: position 100, extent 50, clip 200 to 210 gives 99 and 50.
    start = std::max(start, 0);
    end = std::min(end, std::abs(extent));
}

} // namespace

std::optional<bool> &RIPConvertBMPICOtoTIFOverride()
{
    static std::optional<bool> value;
    return value;
}

// The override wins when it holds a value, then the module's setting; without a module or a stored
// setting the answer is true.
bool RIPConvertBMPICOtoTIF()
{
    if (RIPConvertBMPICOtoTIFOverride())
        return *RIPConvertBMPICOtoTIFOverride();
    const TDrawingModuleState *module = DrawingModuleState();
    return !module || module->RasterSetting("PF_RIPConvertBMPICOtoTIF").value_or(true);
}

TRIPImage::TRIPImage() : FBuffer(std::make_unique<TSharedBufferWithNameTimeDate>()) {}

TRIPImage::~TRIPImage() { Clear(); }

QString TRIPImage::FormatName(int code)
{
    return code >= 0 && code <= pfDWG ? QString::fromLatin1(KFormatNames[code]) : QString();
}

quint8 TRIPImage::FormatCode(const QString &name)
{
    // Upper-casing makes "tif" and "TIF" equal; a name that matches no entry ends as pfNone.
    const QString upper = name.toUpper();
    for (quint8 code = 0; code <= pfDWG; ++code)
        if (upper == QLatin1String(KFormatNames[code]))
            return code;
    return pfNone;
}

QString TRIPImage::FormatDescription(int code) { return LoadNumberedText(KFormatTextBase + code); }

QString TRIPImage::FileName() const { return FBuffer->Name(); }
void TRIPImage::SetFileName(const QString &name) { FBuffer->SetName(name); }
double TRIPImage::TimeStamp() const { return FBuffer->TimeStamp(); }
const QByteArray &TRIPImage::Data() const { return FBuffer->Data(); }
qint32 TRIPImage::UseCount() const { return FBuffer->RefCount(); }

// FFormat and DirectPaint are left alone on purpose of the callers: LoadFromFile sets the format
// before clearing, and StoreFromLibrary reads it afterwards.
void TRIPImage::Clear()
{
    FBuffer->Release();
    FWidth = FHeight = 10;
    Resolution = KUndefinedResolution;
    OrgScale = KUndefinedOrgScale;
    FDisplayCopy.reset();
}

void TRIPImage::DropDisplayCopy()
{
    FDisplayCopy.reset();
    // Without this the next PaintScaled could build the copy again.
    DirectPaint = true;
}

// Expects a buffer already released by Clear; the reference added here is the one the next Clear
// gives back.
void TRIPImage::SetBytes(const char *data, qint32 count)
{
    FBuffer->SetData(data, count);
    FBuffer->AddRef();
}

void TRIPImage::LoadFromFile(const QString &fileName)
{
    QString extension = QFileInfo(fileName).suffix().toUpper().left(4);
    // The format table knows three-letter names only, so the four-letter spellings are mapped to
    // them first.
    if (extension == QLatin1String("TIFF"))
        extension = QStringLiteral("TIF");
    else if (extension == QLatin1String("JPEG"))
        extension = QStringLiteral("JPG");
    SetPicFormatStr(extension);
    Clear();
    QFile file(fileName);
    // The library takes the byte count as qint32, so a larger file is refused. The picture is
    // already cleared here and stays empty after the error.
    if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<qint32>::max())
        RaiseWrongFile();
    const QByteArray bytes = file.readAll();
    FBuffer->SetData(bytes.constData(), bytes.size());
    FBuffer->SetName(fileName);
    FBuffer->AddRef();
    try {
        if (!RIPReadMemory(bytes.constData(), qint32(bytes.size()), FormatName(FFormat).toLatin1().constData()))
            RaiseWrongFile();
        // ConvertToFormat reads the bytes back from the buffer, so they must be stored before this
        // step.
        if (RIPConvertBMPICOtoTIF() && (FFormat == pfBMP || FFormat == pfICO))
            ConvertToFormat(KConvertToTIF);
        TakeSizeFromLibrary();
    } catch (...) {
        // A failed load leaves an empty picture rather than undecodable bytes, and the caller
        // still gets the error.
        Clear();
        throw;
    }
}

bool TRIPImage::SaveToFile(const QString &fileName) const
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(Data()) == Data().size();
}

void TRIPImage::Assign(const TRIPImage &source)
{
    // Clear would otherwise drop the very bytes that are to be copied.
    if (&source == this)
        return;
    Clear();
    FWidth = source.FWidth;
    FHeight = source.FHeight;
    Resolution = source.Resolution;
    OrgScale = source.OrgScale;
    FFormat = source.FFormat;
    FBuffer->SetData(source.Data().constData(), source.Data().size());
    FBuffer->SetName(source.FileName());
    FBuffer->SetTimeStamp(source.TimeStamp());
    FBuffer->AddRef();
}

// Failures are not reported: neither a result nor an exception reaches the caller, who has to look
// whether the picture holds data.
void TRIPImage::LoadFromBitmapHandle(const QImage &bitmap)
{
    Clear();
    TWaitCursor wait;
    try {
        if (!RIPCreateFromHBITMAP(bitmap))
            return;
        FWidth = RIPGetWidth();
        FHeight = RIPGetHeight();
        const quint8 code = RIPConvertBMPICOtoTIF() ? pfTIF : pfBMP;
        const char *data = nullptr;
        qint32 count = 0;
        if (!RIPSaveMemory(&data, &count, FormatName(code).toLatin1().constData()))
            return;
        FFormat = code;
        SetBytes(data, count);
        // Reading the saved bytes back proves that they can be decoded before the picture keeps
        // them.
        if (!LoadIntoLibrary()) {
            Clear();
            return;
        }
        TakeSizeFromLibrary();
    } catch (...) {
        Clear();
    }
}

bool TRIPImage::LoadIntoLibrary() const
{
    return !GetEmpty() &&
           RIPReadMemory(Data().constData(), qint32(Data().size()), FormatName(FFormat).toLatin1().constData()) != 0;
}

// Replaces the bytes with the library's current image, which Clear does not touch. FFormat must be
// set beforehand: JPG stays JPG, everything else becomes TIF.
bool TRIPImage::StoreFromLibrary()
{
    Clear();
    const quint8 target = FFormat == pfJPG ? pfJPG : pfTIF;
    const char *data = nullptr;
    qint32 count = 0;
    if (!RIPSaveMemory(&data, &count, FormatName(target).toLatin1().constData()))
        return false;
    FFormat = target;
    SetBytes(data, count);
    if (!LoadIntoLibrary())
        return false;
    TakeSizeFromLibrary();
    return true;
}

void TRIPImage::TakeSizeFromLibrary()
{
    const qint32 w = RIPGetWidth(), h = RIPGetHeight();
    // The display code derives its reduction from these sizes, so an image without extent is
    // refused as a wrong file.
    if (w <= 0 || h <= 0)
        RaiseWrongFile();
    FWidth = w;
    FHeight = h;
}

bool TRIPImage::ConvertToFormat(quint8 code)
{
    if (code == FFormat)
        return false;
    TWaitCursor wait;
    if (!LoadIntoLibrary())
        return false;
    const quint8 target = code == KConvertToTIF ? quint8(pfTIF) : code;
    const char *data = nullptr;
    qint32 count = 0;
    if (!RIPSaveMemory(&data, &count, FormatName(target).toLatin1().constData()))
        return false;
    const QString name = FileName();
    // Only now, with the new bytes at hand, is the old content given up; a failed read or save
    // above leaves the picture as it was. The name is fetched before and set again after.
    Clear();
    FFormat = target;
    SetBytes(data, count);
    FBuffer->SetName(name);
    if (!LoadIntoLibrary())
        return false;
    TakeSizeFromLibrary();
    return true;
}

void TRIPImage::Load(TObjectStream &stream)
{
    FDisplayCopy.reset();
    FWidth = stream.ReadInteger();
    FHeight = stream.ReadInteger();
    Resolution = stream.ReadInteger();
    OrgScale = stream.ReadDouble();
    FFormat = stream.ReadByte();
    FBuffer->Load(stream);
    FBuffer->AddRef();
    // Lets PaintScaled decide anew from the size just read whether a display copy is worthwhile.
    DirectPaint = false;
}

// The order of the fields has to match Load exactly.
void TRIPImage::Store(TObjectStream &stream) const
{
    stream.WriteInteger(FWidth);
    stream.WriteInteger(FHeight);
    stream.WriteInteger(Resolution);
    stream.WriteDouble(OrgScale);
    stream.WriteByte(FFormat);
    FBuffer->Store(stream);
}

void TRIPImage::PaintScaled(QPainter &dc, qint32 x, qint32 y, qint32 width, qint32 height, double scale,
                            const TRIPPaintState &state)
{
    if (GetEmpty() || width == 0 || height == 0)
        return;
    try {
        qint32 startX, endX, startY, endY;
        const QRect &clip = state.ClipRect;
        // The high edge is left plus width because QRect::right() lies one less.
        VisiblePart(x, width, clip.left(), clip.left() + clip.width(), startX, endX);
        VisiblePart(y, height, clip.top(), clip.top() + clip.height(), startY, endY);
        if (endX <= startX || endY <= startY)
            return;
        if (FWidth < KDirectPaintPixels && FHeight < KDirectPaintPixels)
            DirectPaint = true;
        if (!DirectPaint && !state.FullQuality && scale >= KDisplayCopyScale) {
            if (!FDisplayCopy) {
                if (!LoadIntoLibrary())
                    return;
                // The copy gets at most one pixel per two logical units on either side. 8000
                // pixels across 4000 units give f = 8000 / 2000 = 4, so the copy is 2000 wide.
                const double f = std::max(FWidth / (0.5 * std::abs(width)), FHeight / (0.5 * std::abs(height)));
                if (f > 1) {
                    TWaitCursor wait;
                    auto copy = std::make_unique<TRIPImage>();
                    copy->FFormat = FFormat;
                    if (!RIPResample(qMax(1, qRound(FWidth / f)), qMax(1, qRound(FHeight / f)), 1) ||
                        !copy->StoreFromLibrary())
                        return;
                    // Keeps the copy from building a display copy of its own when it is painted
                    // below.
                    copy->DirectPaint = true;
                    FDisplayCopy = std::move(copy);
                } else {
                    DirectPaint = true;
                }
            }
            if (FDisplayCopy && !DirectPaint) {
                TRIPImage *copy = FDisplayCopy.get();
                // Far out, copies halved again (each made once, kept by the one before) keep the
                // pixels read per screen pixel below two.
                while (copy->PixelsPerScreenPixel(width, height, scale) >= 2 &&
                       std::max(copy->FWidth, copy->FHeight) >= KDirectPaintPixels && copy->MakeHalfCopy())
                    copy = copy->FDisplayCopy.get();
                copy->PaintScaled(dc, x, y, width, height, scale, state);
                return;
            }
        }
        // Needed even after an attempt at a copy, since the library may hold another image by now.
        if (!LoadIntoLibrary())
            return;
        // Colour treatment of the library's image only.
        const int mode = state.ColorMode >= 1 && state.ColorMode <= 9 ? state.ColorMode : 1;
        const bool transparent = !(state.Filled && !state.UnderlayPainted);
        // A picture of one bit per pixel has nothing to reduce, so graying and the reduction to
        // two colours are skipped; the mono colour still applies.
        const bool reduce = RIPGetBpp() > 1;
        if ((mode == 2 || mode == 3) && reduce)
            RIPGrayScale();
        if (mode >= 4 && reduce)
            RIPDecreaseBpp(1, 1);
        if (transparent)
            RIPSetTransparency(0xFFFFFF);
        if (mode == 5 || mode == 6)
            RIPSetMonoColor(state.LightGrayColor);
        else if (mode == 7 || mode == 8)
            RIPSetMonoColor(state.MonoColor);
        else if (mode == 9)
            RIPSetMonoColor(state.InactiveBlackColor);
        const double sx = std::abs(double(FWidth) / width), sy = std::abs(double(FHeight) / height);
        // With a negative extent the distances count backwards and the drawn size stays negative,
        // which keeps the mirroring: x 100, width -50, part 19 to 41 gives dx 81 and dw -22.
        const qint32 dx = width > 0 ? x + startX : x - startX;
        const qint32 dw = width > 0 ? endX - startX : -(endX - startX);
        const qint32 dy = height > 0 ? y + startY : y - startY;
        const qint32 dh = height > 0 ? endY - startY : -(endY - startY);
        qint32 drawMode = 3;
        if (state.PaintMode == 2)
            drawMode = 1;
        else if (state.PaintMode == 3)
            drawMode = mode >= 5 && transparent ? 1 : 4;
        // The source part in the picture's pixels (a damaged extent may map outside the picture).
        const auto pixels = [](double value, qint32 low, qint32 high) {
            // Clamping before the cast keeps the value within qint32, and the inner max keeps the
            // bounds in order, as std::clamp requires, even when high is below low.
            return qint32(std::clamp(std::round(value), double(low), double(std::max(low, high))));
        };
        // The size is at least 1, so a thin strip still reads a pixel. At 0.5 pixels per unit, the
        // part 19 to 41 starts at pixel 10 (9.5 rounded) and is 11 wide.
        RIPDraw(dc, dx, dy, dw, dh, pixels(startX * sx, 0, FWidth), pixels(startY * sy, 0, FHeight),
                pixels((endX - startX) * sx, 1, FWidth), pixels((endY - startY) * sy, 1, FHeight), drawMode);
    } catch (...) {
        // A damaged picture paints nothing.
    }
}

// Picture pixels per logical unit times logical units per screen pixel, on the denser axis: 2000
// pixels across 4000 units at scale 8 give 4. Extents below 1 count as 1 to avoid dividing by
// zero.
double TRIPImage::PixelsPerScreenPixel(qint32 width, qint32 height, double scale) const
{
    return std::max(FWidth / std::max(1.0, std::abs(double(width))), FHeight / std::max(1.0, std::abs(double(height)))) *
           scale;
}

bool TRIPImage::MakeHalfCopy()
{
    // An existing copy is reused, so walking the chain on later paints costs no resampling.
    if (FDisplayCopy)
        return true;
    if (!LoadIntoLibrary())
        return false;
    TWaitCursor wait;
    auto copy = std::make_unique<TRIPImage>();
    copy->FFormat = FFormat;
    if (!RIPResample(qMax(1, qRound(FWidth / 2.0)), qMax(1, qRound(FHeight / 2.0)), 1) || !copy->StoreFromLibrary())
        return false;
    copy->DirectPaint = true;
    FDisplayCopy = std::move(copy);
    return true;
}

void TRIPImage::Draw(QPainter &dc, const QRect &rect)
{
    TRIPPaintState state;
    // The clip must have positive extents, while the signed ones are passed on so that a mirrored
    // rectangle paints mirrored.
    state.ClipRect = rect.normalized();
    PaintScaled(dc, rect.x(), rect.y(), rect.width(), rect.height(), 1.0, state);
}
