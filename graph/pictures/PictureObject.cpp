/*
 * Keeps a picture of a drawing as at most one of three graphics, a raster, a plain bitmap or a
 * metafile, and reads, writes, converts, sizes and paints it. The setters drop the old graphic,
 * copy the new one and take its pixel size and ratio, so code that wants another rectangle sets it
 * afterwards. Files chosen by the user are loaded into a separate object and taken over when that
 * worked. Load and Store must keep the same field order, and the format byte between them decides
 * which graphic follows.
 */
#include "graph/pictures/PictureObject.h"

#include "graph/objects/CustomLayer.h"
#include "graph/config/DrawConfig.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/document/DrawingFileDialogs.h"
#include "graph/document/DrawingModuleState.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/GraphError.h"
#include "graph/geometry/MetafilePlayer.h"
#include "graph/pictures/RIPLibrary.h"
#include "controls/VisualServices.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/NumberedTexts.h"
#include "project/document/CustomDat.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDateTime>
#include <QLocale>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>

#include <cmath>

ZRG_STREAM_CLASS(TPictureObject, TRectangleObject, TPictureObject::KCode)

namespace {

constexpr qint64 KUnreadableBitmapText = 2700;
constexpr qint64 KVectorFileText = 2701;
constexpr qint64 KPasteFillsText = 2585;
constexpr qint64 KLoadFailedText = 2666;
constexpr qint64 KFileNotFoundText = 3455;

// The folder of the open project file, empty without one.
QString ProjectFolder()
{
    const QString project = CurrentProjectFileName();
    return project.isEmpty() ? QString() : QFileInfo(project).absolutePath();
}

// The last picture file chosen in this run: the drawing module's while it lives.
QString &LastPicturePath()
{
    // Stands in while there is no drawing module. Callers assign through the returned reference,
    // so both places must be lasting variables.
    static QString path;
    TDrawingModuleState *module = DrawingModuleState();
    return module ? module->LastPictureFile() : path;
}
// Load replaces a stamp of exactly this value by the current time; other stamps are kept as read.
constexpr double KUndefinedDateTime = -1e17;
// The low six bits of the stored byte are the format code and the top bit marks a file reference:
// 0x83 is code 3 with a reference.
constexpr quint8 KFormatMask = 0x3F, KFileReferenceBit = 0x80;
// Upper bound for each side of an enhanced metafile's pixel size, whatever bounds its header
// claims.
constexpr qint64 KMetafilePixels = 64000;

// Gives a non-negative size the sign of like. Negative extents mean a mirrored picture, so
// computed sizes have to pass through here to stay mirrored; a like of 0 counts as positive.
qint32 WithSign(qint32 size, qint32 like) { return like < 0 ? -size : size; }

double Now()
{
    // Days since 30 December 1899, as the program's date-time values.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // Whole days before the point, time of day after it: 1.5 is noon on 31 December 1899.
    return base.msecsTo(QDateTime::currentDateTime()) / 86400000.0;
}

// The caller must make sure that four bytes exist at this offset; nothing is checked here.
qint32 Int32At(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<qint32>(bytes.constData() + at); }

// Reads the record of a code-3 graphic: the raster form (width, height, resolution, scale, code 3,
// count, a BMP file, name, time stamp) or the plain bitmap form (name, count, a BMP file). The form
// is told by the data: the count before the BMP file's "BM" equals the file size it carries.
class TCode3Reader {
public:
    explicit TCode3Reader(TObjectStream &stream) : FStream(stream), FCharWidth(stream.TextWidth() ? 2 : 1) {}

    // The bytes of the record and its form.
    QByteArray Read(bool &raster)
    {
        // The shortest raster record takes 25 + 2 + 8 = 35 bytes and the shortest plain bitmap
        // accepted below takes 2 + 4 + 26 = 32, so these 27 belong to the record in either form.
        Need(27);
        const qint32 n = Int32At(FBytes, 21);
        // The raster form is tried first, with its code at offset 20, its count at 21 and its BMP
        // file at 25. A BMP file has at least 26 bytes, 14 of file header and 12 of the shortest
        // info header.
        if (quint8(FBytes[20]) == pfBMP && n >= 26 && IsBmpAt(25, n)) {
            raster = true;
            ReadRasterTail(n);
            return FBytes;
        }
        // The name starts with a 16-bit character count. Five characters of two bytes make
        // nameBytes 10, so the count lies at 12 and the BMP file at 16.
        const qint64 nameBytes = qint64(qFromLittleEndian<quint16>(FBytes.constData())) * FCharWidth;
        const qsizetype countAt = qsizetype(2 + nameBytes);
        Need(countAt + 4 + 6);
        const qint32 count = Int32At(FBytes, countAt);
        if (count >= 26 && IsBmpAt(countAt + 4, count)) {
            raster = false;
            Need(countAt + 4 + count);
            return FBytes;
        }
        // A raster picture with no bytes stored.
        if (quint8(FBytes[20]) == pfBMP && n == 0) {
            raster = true;
            ReadRasterTail(0);
            return FBytes;
        }
        throw EObjectStream(LoadNumberedText(KUnreadableBitmapText));
    }

private:
    void Need(qint64 size)
    {
        // The size counts from the start of the record, so asking again for bytes already held
        // reads nothing and the stream moves on by the missing part alone.
        if (size > FBytes.size())
            FBytes += FStream.ReadBytes(size - FBytes.size());
    }
    bool IsBmpAt(qsizetype at, qint32 count)
    {
        Need(at + 6);
        if (FBytes[at] != 'B' || FBytes[at + 1] != 'M')
            return false;
        // The file's own size field must agree with the count before it; a field of 0 is accepted
        // too.
        const qint32 size = Int32At(FBytes, at + 2);
        return size == count || size == 0;
    }
    // Completes the record behind n bytes of BMP data: a name count, the name and an 8-byte time
    // stamp. With n 100 and a name of three one-byte characters the name count lies at 125 and the
    // record ends at 138.
    void ReadRasterTail(qint32 n)
    {
        const qsizetype nameAt = 25 + n;
        Need(nameAt + 2);
        const qint64 nameBytes = qint64(qFromLittleEndian<quint16>(FBytes.constData() + nameAt)) * FCharWidth;
        Need(nameAt + 2 + nameBytes + 8);
    }

    TObjectStream &FStream;
    QByteArray FBytes;
    int FCharWidth;
};

// Wraps bytes already taken from a stream so that the usual readers can parse them again. The text
// width is copied because names are read with it, and the position goes back to 0 after the
// writing.
std::unique_ptr<TObjectStream> MemoryStreamLike(const TObjectStream &like, const QByteArray &bytes)
{
    auto stream = std::make_unique<TObjectStream>();
    stream->SetTextWidth(like.TextWidth());
    stream->Write(bytes.constData(), bytes.size());
    stream->SetPosition(0);
    return stream;
}

// Answers a null image both for an empty count and for bytes that do not decode; Load tests for it
// before keeping the bitmap.
QImage ReadBmp(TObjectStream &stream)
{
    const qint32 count = stream.ReadInteger();
    if (count <= 0)
        return {};
    const QByteArray bytes = stream.ReadBytes(count);
    return QImage::fromData(bytes, "BMP");
}

} // namespace

// ------------------------------------------------------------------ graphics

qint64 TNewMetaFile::DataSize() const
{
    // The enhanced header's byte size at offset 48.
    if (!Enhanced || Bytes.size() < 52)
        return 0;
    return qFromLittleEndian<quint32>(Bytes.constData() + 48);
}

bool TNewMetaFile::TakeHeader()
{
    // Cleared first, so a header that is not understood leaves an empty size behind, which the
    // ratio and the setters can handle.
    PixelSize = QSize();
    if (Enhanced) {
        // EMR_HEADER: type 1, bounds (left, top, right, bottom) in device pixels.
        if (Bytes.size() < 88 || qFromLittleEndian<quint32>(Bytes.constData()) != 1 ||
            qFromLittleEndian<quint32>(Bytes.constData() + 40) != 0x464D4520)
            return false;
        // The bounds include both edges, hence the + 1 below: 0 to 99 is 100 pixels. The
        // difference is formed in 64 bits, as two extreme 32-bit bounds would overflow.
        const qint32 l = Int32At(Bytes, 8), t = Int32At(Bytes, 12), r = Int32At(Bytes, 16), b = Int32At(Bytes, 20);
        PixelSize = QSize(int(qBound<qint64>(1, qint64(r) - l + 1, KMetafilePixels)),
                          int(qBound<qint64>(1, qint64(b) - t + 1, KMetafilePixels)));
        return true;
    }
    // Placeable header: key, handle, bounds (int16), units per inch.
    if (Bytes.size() < 22 || qFromLittleEndian<quint32>(Bytes.constData()) != 0x9AC6CDD7)
        return false;
    const auto s16 = [this](int at) { return qFromLittleEndian<qint16>(Bytes.constData() + at); };
    // A stored 0 would divide by zero below. The bounds become pixels at 96 per inch: 1440 units
    // at 1440 per inch give 96.
    const int inch = std::max<int>(1, qFromLittleEndian<quint16>(Bytes.constData() + 14));
    PixelSize = QSize(std::max(1, std::abs(s16(10) - s16(6)) * 96 / inch), std::max(1, std::abs(s16(12) - s16(8)) * 96 / inch));
    return true;
}

// ------------------------------------------------------------------ creation

TPictureObject::TPictureObject() : TPictureObject(0, 0, 10, 10) {}

TPictureObject::TPictureObject(qint32 x, qint32 y, qint32 width, qint32 height)
    : TRectangleObject(x, y, x + width, y + height)
{
    SetObjClass(KObjClass);
    TGraphObject::SetFilled(true);
    DateTime = Now();
}

TPictureObject::~TPictureObject() = default;

// Drops the graphic and nothing else. Position, extents and AspectRatio still describe the old one
// until the caller sets them.
void TPictureObject::ClearGraphic()
{
    FRaster.reset();
    FBitmap.reset();
    FMetafile.reset();
}

// A raster can itself have the code pfBMP, so this answer does not tell a raster from a plain
// bitmap; code that must know looks at FBitmap or FRaster.
quint8 TPictureObject::GetPicFormat() const
{
    if (FRaster)
        return FRaster->PicFormat();
    if (FBitmap)
        return pfBMP;
    if (FMetafile)
        return FMetafile->PicFormat();
    return pfNone;
}

// Without a graphic the answer is Qt's invalid size of -1 by -1, so callers clamp it or test for
// positive sides before using it.
QSize TPictureObject::GraphicSize() const
{
    if (FRaster)
        return QSize(FRaster->Width(), FRaster->Height());
    if (FBitmap)
        return FBitmap->Image.size();
    if (FMetafile)
        return FMetafile->PixelSize;
    return QSize();
}

qint64 TPictureObject::DataSize() const
{
    // A plain bitmap counts as 0 bytes, and so does a metafile that is not enhanced. ReduceToJpeg
    // with a positive minimum therefore leaves both as they are.
    if (FRaster)
        return FRaster->DataSize();
    if (FMetafile)
        return FMetafile->DataSize();
    return 0;
}

QString TPictureObject::FileName() const
{
    if (FRaster)
        return FRaster->FileName();
    if (FBitmap)
        return FBitmap->FileName;
    if (FMetafile)
        return FMetafile->FileName;
    return {};
}

void TPictureObject::SetSize(qint32 w, qint32 h)
{
    ExtentChanged();
    SetDX(w);
    SetDY(h);
}

// Sets width divided by height, 1.5 for 300 by 200. The fallback of 1.0 keeps the ratio positive,
// which the divisions in DragHandle and UpdateSizeFromGraphic rely on.
void TPictureObject::TakeRatio()
{
    const QSize size = GraphicSize();
    AspectRatio = size.width() > 0 && size.height() > 0 ? std::abs(double(size.width()) / size.height()) : 1.0;
}

// The target must be a picture, as the cast is unchecked. Each graphic is copied into an object of
// its own, so the two pictures share no pixels.
void TPictureObject::CopyFieldsTo(TStreamableObject &target)
{
    TRectangleObject::CopyFieldsTo(target);
    auto &t = static_cast<TPictureObject &>(target);
    t.ClearGraphic();
    if (FRaster) {
        t.FRaster = std::make_unique<TRIPImage>();
        t.FRaster->Assign(*FRaster);
        if (GetObjOptions() & 0x10)
            t.FRaster->DirectPaint = false;
    }
    if (FBitmap)
        t.FBitmap = std::make_unique<TNewBitmap>(*FBitmap);
    if (FMetafile)
        t.FMetafile = std::make_unique<TNewMetaFile>(*FMetafile);
    t.NaturalSize = NaturalSize;
    t.FreeProportions = FreeProportions;
    t.ShowFrame = ShowFrame;
    t.ZeroPenWidth = ZeroPenWidth;
    t.ColorModeF = ColorModeF;
    t.RipPaintModeF = RipPaintModeF;
    t.MonoColorF = MonoColorF;
    t.AspectRatio = AspectRatio;
    t.DateTime = DateTime;
}

// Copies the image, so the caller keeps its own. The image must not be this picture's raster,
// because the old graphic is destroyed before the copy. Null leaves no graphic and a frame of 10
// by 10.
void TPictureObject::SetRaster(const TRIPImage *image)
{
    ExtentChanged();
    ClearGraphic();
    if (image) {
        FRaster = std::make_unique<TRIPImage>();
        FRaster->Assign(*image);
    }
    const QSize size = GraphicSize();
    SetSize(image ? std::max(1, size.width()) : 10, image ? std::max(1, size.height()) : 10);
    TakeRatio();
}

// The raster is made in a local object first, so a bitmap that cannot be taken leaves the present
// graphic alone.
bool TPictureObject::FromBitmap(const QImage &bitmap)
{
    if (bitmap.isNull())
        return false;
    TRIPImage raster;
    raster.LoadFromBitmapHandle(bitmap);
    if (raster.GetEmpty())
        return false;
    SetRaster(&raster);
    return true;
}

// Paints the picture into a new bitmap whose longer side is longestSide and takes that as a JPEG
// raster in the same rectangle. The graphic is replaced at the very end, so each refusal before
// that leaves it unchanged.
bool TPictureObject::ReduceToJpeg(qint64 minimumBytes, qint32 longestSide, bool withMetafiles)
{
    if (!HasGraphic() || longestSide <= 0 || DataSize() < minimumBytes)
        return false;
    const quint8 format = GetPicFormat();
    if (!withMetafiles && (format == pfEMF || format == pfWMF || format == pfDXF || format == pfDWG))
        return false;
    const qint32 x = GetX(), y = GetY(), w = GetDX(), h = GetDY();
    if (w == 0 || h == 0)
        return false;
    // Pixels per drawing unit, from the placed size and not from the graphic's: 4000 by 3000 with
    // longestSide 1000 gives 0.25 and a bitmap of 1000 by 750.
    const double f = double(longestSide) / std::max(std::abs(w), std::abs(h));
    QImage bitmap(std::max(1, qint32(std::lround(std::abs(w) * f))), std::max(1, qint32(std::lround(std::abs(h) * f))),
                  QImage::Format_RGB888);
    if (bitmap.isNull())
        return false;
    // The bitmap has no alpha channel, so parts the picture leaves unpainted come out white.
    bitmap.fill(Qt::white);
    {
        // The painter lives in this inner block so that it has finished with the bitmap before the
        // raster is made from it.
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform, f < 0.999);
        // Qt applies the later translation first, so the offset below is in drawing units and is
        // scaled together with the picture.
        p.scale(f, f);
        // A negative extent draws left of (above) its position.
        p.translate(-std::min(x, x + w), -std::min(y, y + h));
        TDrawingSwitch<bool> plain(&TDrawingContext::PlainDrawing, true);
        TDrawingSwitch<bool> full(&TDrawingContext::Exporting, true);
        // A frame painted here would become part of the pixels. Draw also adds one on plain screen
        // painting, which the Exporting and PlainDrawing switches rule out.
        const bool frame = ShowFrame;
        ShowFrame = false;
        TDrawDevice device(p);
        Draw(device, 1 / f);
        ShowFrame = frame;
    }
    TRIPImage raster;
    raster.LoadFromBitmapHandle(bitmap);
    raster.ConvertToFormat(pfJPG);
    if (raster.GetEmpty())
        return false;
    SetRaster(&raster);
    // SetRaster has set the extents to the pixel size, so the saved rectangle is put back and the
    // picture looks equally large in the drawing.
    SetX(x);
    SetY(y);
    SetDX(w);
    SetDY(h);
    return true;
}

void TPictureObject::SetBitmap(const TNewBitmap *bitmap)
{
    ExtentChanged();
    ClearGraphic();
    if (bitmap)
        FBitmap = std::make_unique<TNewBitmap>(*bitmap);
    const QSize size = GraphicSize();
    SetSize(bitmap ? std::max(1, size.width()) : 10, bitmap ? std::max(1, size.height()) : 10);
    TakeRatio();
}

// Works as SetBitmap does, but takes the extents from PixelSize, so that must be filled
// beforehand, by TakeHeader for instance. An empty size ends as 1 by 1.
void TPictureObject::SetMetafile(const TNewMetaFile *metafile)
{
    ExtentChanged();
    ClearGraphic();
    if (metafile)
        FMetafile = std::make_unique<TNewMetaFile>(*metafile);
    const QSize size = GraphicSize();
    SetSize(metafile ? std::max(1, size.width()) : 10, metafile ? std::max(1, size.height()) : 10);
    TakeRatio();
}

QString TPictureObject::FormatName() const { return TRIPImage::FormatDescription(GetPicFormat()); }

QString TPictureObject::DateTimeText() const
{
    // Zero marks an unknown date, as LoadFile sets it after a failure or without a file time.
    if (DateTime <= 0)
        return {};
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return QLocale().toString(base.addMSecs(qint64(DateTime * 86400000.0)), QLocale::ShortFormat);
}

// A stored 0 means the program's default mode. The result is at least 1, even when the default is
// 0 as well.
quint8 TPictureObject::ColorMode() const
{
    const int mode = ColorModeF ? ColorModeF : GlobalDrawConfig().GetDefColorMode();
    return quint8(std::max(1, mode));
}

quint8 TPictureObject::RipPaintMode() const
{
    const int mode = RipPaintModeF ? RipPaintModeF : GlobalDrawConfig().GetDefRipPaintMode();
    return quint8(std::max(1, mode));
}

quint32 TPictureObject::MonoColor() const
{
    if (MonoColorF != KUndefinedMonoColor)
        return quint32(MonoColorF);
    const qint32 def = GlobalDrawConfig().GetDefMonoColor();
    // A default that is undefined or negative falls back to middle grey.
    return def != KUndefinedMonoColor && def >= 0 ? quint32(def) : 0x808080;
}

// ------------------------------------------------------------------ record

void TPictureObject::CorrectReadSize()
{
    qint32 w = GetDX(), h = GetDY();
    const qint32 larger = std::max(std::abs(w), std::abs(h));
    if (larger > KLimit) {
        // One factor for both sides keeps the proportions: a picture twice KLimit wide has its
        // height halved too.
        const double f = double(KLimit) / larger;
        w = qRound(w * f);
        h = qRound(h * f);
        SetSize(w, h);
    }
    const qint32 half = KLimit / 2;
    // Moves the interval inside -half to half, whichever sign the extent has. With half 500,
    // position 450 and extent 100 the high end is 550, so the position becomes 400. Shrinking came
    // first, since a longer interval could not fit.
    const auto into = [half](qint32 pos, qint32 extent) {
        const qint32 low = extent >= 0 ? pos : pos + extent, high = extent >= 0 ? pos + extent : pos;
        if (low < -half)
            return pos + (-half - low);
        if (high > half)
            return pos - (high - half);
        return pos;
    };
    SetX(into(GetX(), w));
    SetY(into(GetY(), h));
}

// Reads the fields in the order Store writes them; the format byte then decides how the rest of
// the record is read. Old extents and graphic are replaced, and the ratio is taken last from
// whatever graphic was read.
void TPictureObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TRectangleObject::Load(stream);
    SetObjClass(KObjClass);
    ClearGraphic();
    CorrectReadSize();
    DateTime = stream.ReadDouble();
    if (DateTime == KUndefinedDateTime)
        DateTime = Now();
    FreeProportions = stream.ReadBoolean();
    NaturalSize = stream.ReadBoolean();
    ShowFrame = stream.ReadBoolean();
    const quint8 format = stream.ReadByte();
    FileReference = (format & KFileReferenceBit) != 0;
    const quint8 code = format & KFormatMask;
    TGraphObject::SetFilled(stream.ReadBoolean());
    // Values beyond the known modes are capped, here to 8 and below to 3, so later code meets no
    // larger ones.
    ColorModeF = std::min<quint8>(stream.ReadByte(), 8);
    RipPaintModeF = std::min<quint8>(stream.ReadByte(), 3);
    MonoColorF = stream.ReadInteger();
    switch (code) {
    case pfEMF:
    case pfWMF: {
        auto metafile = std::make_unique<TNewMetaFile>();
        metafile->Enhanced = code == pfEMF;
        metafile->FileName = stream.ReadString();
        const qint32 count = stream.ReadInteger();
        if (count > 0)
            metafile->Bytes = stream.ReadBytes(count);
        // The result is not needed: a metafile with an unknown header keeps its bytes and has an
        // empty size, for which TakeRatio sets 1.0.
        metafile->TakeHeader();
        FMetafile = std::move(metafile);
        break;
    }
    case pfBMP: {
        bool raster = false;
        // The two forms differ only further inside the record, so it is taken from the stream
        // whole and then parsed again from its start in memory.
        const QByteArray record = TCode3Reader(stream).Read(raster);
        auto in = MemoryStreamLike(stream, record);
        if (raster) {
            FRaster = std::make_unique<TRIPImage>();
            FRaster->Load(*in);
        } else {
            auto bitmap = std::make_unique<TNewBitmap>();
            bitmap->FileName = in->ReadString();
            bitmap->Image = ReadBmp(*in);
            // A bitmap that does not decode is dropped; the record is read to its end.
            if (!bitmap->Image.isNull())
                FBitmap = std::move(bitmap);
        }
        break;
    }
    case pfICO:
    case pfTIF:
    case pfJPG:
    case pfGIF:
    case pfPNG:
        FRaster = std::make_unique<TRIPImage>();
        FRaster->Load(stream);
        // The code from the picture's own format byte has the last word over the one in the raster
        // record.
        FRaster->SetPicFormat(code);
        break;
    // No graphic follows for pfNone, and none is read for a code without a case above.
    default:
        break;
    }
    TakeRatio();
}

// Storing can change the picture itself: the conversion turns a plain bitmap into a raster. It has
// to come before the fields, since the format byte and the graphic written below must be of the
// same kind. If no raster can be made, the bitmap stays and is written as BMP.
void TPictureObject::Store(TObjectStream &stream)
{
    // Plain bitmaps are written as TIF raster pictures while the option is on.
    if (FBitmap && RIPConvertBMPICOtoTIF())
        ConvertFormat(pfTIF);
    TRectangleObject::Store(stream);
    stream.WriteDouble(DateTime);
    stream.WriteBoolean(FreeProportions);
    stream.WriteBoolean(NaturalSize);
    stream.WriteBoolean(ShowFrame);
    stream.WriteByte(quint8((GetPicFormat() & KFormatMask) | (FileReference ? KFileReferenceBit : 0)));
    stream.WriteBoolean(GetFilled());
    stream.WriteByte(ColorModeF);
    stream.WriteByte(RipPaintModeF);
    stream.WriteInteger(MonoColorF);
    if (FMetafile) {
        stream.WriteString(FMetafile->FileName);
        stream.WriteInteger(qint32(FMetafile->Bytes.size()));
        stream.Write(FMetafile->Bytes.constData(), FMetafile->Bytes.size());
    } else if (FBitmap) {
        // The length goes before the data, so the BMP file is made in memory first. Name, count
        // and file are the plain form that TCode3Reader recognises.
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        FBitmap->Image.save(&buffer, "BMP");
        stream.WriteString(FBitmap->FileName);
        stream.WriteInteger(qint32(bmp.size()));
        stream.Write(bmp.constData(), bmp.size());
    } else if (FRaster) {
        FRaster->Store(stream);
    }
}

// ------------------------------------------------------------------ files and conversion

void TPictureObject::LoadFile(const QString &fileName, bool takeSize)
{
    // The extension alone decides how the file is read, in any letter case.
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    ClearGraphic();
    // Whatever fails below ends with an empty graphic and date 0, and the error goes on to the
    // caller. Code that wants to keep its old picture must load into another object, as
    // LoadAndTake does.
    try {
        if (extension == QLatin1String("WMF") || extension == QLatin1String("EMF")) {
            QFile file(fileName);
            auto metafile = std::make_unique<TNewMetaFile>();
            metafile->Enhanced = extension == QLatin1String("EMF");
            if (!file.open(QIODevice::ReadOnly))
                throw EGraphError(LoadNumberedText(2668));
            metafile->Bytes = file.readAll();
            metafile->FileName = fileName;
            if (!metafile->TakeHeader())
                throw EGraphError(LoadNumberedText(2668));
            FMetafile = std::move(metafile);
        } else if (extension == QLatin1String("BMP") && !RIPConvertBMPICOtoTIF()) {
            // Reached with the conversion option off; with it on, a BMP file goes to the raster
            // list below, which names the extension too.
            auto bitmap = std::make_unique<TNewBitmap>();
            bitmap->Image = QImage(fileName, "BMP");
            bitmap->FileName = fileName;
            if (bitmap->Image.isNull())
                throw EGraphError(LoadNumberedText(2668));
            FBitmap = std::move(bitmap);
        } else if (QStringList{"BMP", "ICO", "TIF", "TIFF", "JPG", "JPEG", "MNG", "GIF", "PNG"}.contains(extension)) {
            auto raster = std::make_unique<TRIPImage>();
            raster->LoadFromFile(fileName);
            FRaster = std::move(raster);
        } else if (extension == QLatin1String("DXF") || extension == QLatin1String("DWG")) {
            throw EGraphError(LoadNumberedText(KVectorFileText));
        } else {
            throw EGraphError(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
        }
    } catch (...) {
        ClearGraphic();
        DateTime = 0;
        throw;
    }
    TGraphObject::SetFilled(true);
    // Without takeSize the picture keeps its rectangle, while the ratio below still follows the
    // new graphic.
    if (takeSize) {
        const QSize size = GraphicSize();
        SetSize(std::max(1, size.width()), std::max(1, size.height()));
    }
    TakeRatio();
    const QFileInfo info(fileName);
    const QDateTime modified = info.lastModified();
    DateTime = modified.isValid() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(modified) / 86400000.0 : 0;
    // A file beside the project is remembered by its bare name, so it is still found after the
    // whole folder has moved; ResolvedFileName puts the folder in front again.
    const QString folder = ProjectFolder();
    if (!folder.isEmpty() && info.absolutePath().compare(folder, Qt::CaseInsensitive) == 0) {
        const QString name = info.fileName();
        if (FRaster)
            FRaster->SetFileName(name);
        else if (FBitmap)
            FBitmap->FileName = name;
        else if (FMetafile)
            FMetafile->FileName = name;
    }
}

// A name with a slash or backslash is used as it stands. A bare plan.tif with a project in C:/Work
// becomes C:/Work/plan.tif, and without a project it stays bare.
QString TPictureObject::ResolvedFileName() const
{
    const QString name = FileName();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return name;
    const QString folder = ProjectFolder();
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Takes over graphic, extents, fill, ratio and date. The position is not touched, so the picture
// stays where it was placed, and its frame, proportion and colour settings remain too.
void TPictureObject::TakeLoaded(const TPictureObject &loaded)
{
    ExtentChanged();
    if (loaded.FRaster)
        SetRaster(loaded.FRaster.get());
    else if (loaded.FBitmap)
        SetBitmap(loaded.FBitmap.get());
    else
        SetMetafile(loaded.FMetafile.get());
    SetDX(loaded.GetDX());
    SetDY(loaded.GetDY());
    TGraphObject::SetFilled(loaded.GetFilled());
    AspectRatio = loaded.AspectRatio;
    DateTime = loaded.DateTime;
}

bool TPictureObject::LoadFileDialog(const QString &defaultName)
{
    QString fileName = defaultName;
    // A name equal to its own last part has no folder, so the one stored from the last choice is
    // put in front.
    if (!fileName.trimmed().isEmpty() && QFileInfo(fileName).fileName() == fileName) {
        const QString folder = ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Picture"), 2, QString());
        if (!folder.isEmpty())
            fileName = QDir(folder).filePath(fileName);
    }
    if (fileName.trimmed().isEmpty())
        fileName = LastPicturePath();
    if (!ExecuteOpenDrawingDialog(fileName))
        return false;
    // Remembered before loading, so the next dialog starts here even if this file turns out
    // unreadable.
    LastPicturePath() = fileName;
    WriteSettingStr(QFileInfo(fileName).absolutePath(), QStringLiteral("Path"), QStringLiteral("Picture"), 2);
    return LoadAndTake(fileName);
}

// Loads the file into a working copy and takes its picture; an unreadable file is reported (the
// picture stays as it was).
bool TPictureObject::LoadAndTake(const QString &fileName)
{
    TPictureObject loaded;
    try {
        // Only EGraphError is reported here. Other exceptions pass to the caller, and this picture
        // is still unchanged then.
        loaded.LoadFile(fileName, true);
    } catch (const EGraphError &error) {
        ErrorBoxFmt(KLoadFailedText, {fileName, error.Message()});
        return false;
    }
    if (!loaded.HasGraphic())
        return false;
    TakeLoaded(loaded);
    return true;
}

// Without a file name there is nothing to reload. For a missing file the user may choose another
// one, and the dialog gets the stored name, not the resolved one, so a bare name is looked for in
// the last picture folder.
bool TPictureObject::ReloadFromFile()
{
    const QString fileName = ResolvedFileName();
    if (fileName.isEmpty())
        return false;
    if (!QFileInfo::exists(fileName)) {
        if (ConfirmCancelBoxFmt(KFileNotFoundText, {fileName}) != mrYes)
            return false;
        return LoadFileDialog(FileName());
    }
    return LoadAndTake(fileName);
}

// Kind 0 takes a metafile if one is offered and otherwise an image, 1 and 2 take a metafile alone,
// and 3 takes an image alone. The graphic is replaced after the data has proved readable.
bool TPictureObject::PasteFromClipboard(int kind)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    // Metafiles offered by other programs under their usual types.
    QString metafileType;
    for (const char *type : {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"})
        if (data->hasFormat(QLatin1String(type))) {
            metafileType = QLatin1String(type);
            break;
        }
    if (!metafileType.isEmpty() && kind < 3) {
        TNewMetaFile metafile;
        metafile.Enhanced = metafileType.contains(QLatin1String("emf"));
        metafile.Bytes = data->data(metafileType);
        if (!metafile.TakeHeader())
            return false;
        // Yes in the box means unfilled. The question comes after the header test, so it is not
        // asked for data that cannot be used.
        SetFilled(ConfirmBox(KPasteFillsText) != mrYes);
        SetMetafile(&metafile);
        return true;
    }
    if (!data->hasImage() || (kind != 0 && kind != 3))
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    if (RIPConvertBMPICOtoTIF()) {
        TRIPImage raster;
        raster.LoadFromBitmapHandle(image);
        if (raster.GetEmpty())
            return false;
        SetRaster(&raster);
    } else {
        TNewBitmap bitmap;
        bitmap.Image = image;
        SetBitmap(&bitmap);
    }
    return true;
}

// Converts to TIF or JPG and refuses other codes. A plain bitmap becomes a raster first, because
// the conversion itself belongs to TRIPImage; metafiles are not converted.
bool TPictureObject::ConvertFormat(quint8 code)
{
    if (code != pfTIF && code != pfJPG)
        return false;
    bool changed = false;
    if (FBitmap) {
        auto raster = std::make_unique<TRIPImage>();
        raster->LoadFromBitmapHandle(FBitmap->Image);
        if (raster->GetEmpty())
            return false;
        // The name must move over before the bitmap that holds it is released.
        raster->SetFileName(FBitmap->FileName);
        FBitmap.reset();
        FRaster = std::move(raster);
        changed = true;
    }
    if (!FRaster)
        return false;
    // Answers true if either step changed something, so a bitmap that became a raster counts even
    // when the second step reports no change.
    return FRaster->ConvertToFormat(code) || changed;
}

// Size of the upright box around a turned rectangle, measured from its corners about the centre.
// At 45 degrees 100 by 100 gives 141 by 141. The result has no sign, so callers that allow
// mirrored extents must add it again.
QSize TPictureObject::RotatedExtents(qint32 w, qint32 h, double degrees)
{
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const auto &[px, py] : {std::pair{-w / 2.0, -h / 2.0}, std::pair{w / 2.0, -h / 2.0},
                                 std::pair{w / 2.0, h / 2.0}, std::pair{-w / 2.0, h / 2.0}}) {
        const double x = px * c - py * s, y = px * s + py * c;
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minY = first ? y : std::min(minY, y);
        maxY = first ? y : std::max(maxY, y);
        first = false;
    }
    return QSize(int(std::lround(maxX - minX)), int(std::lround(maxY - minY)));
}

bool TPictureObject::RotateRaster(double degrees)
{
    ExtentChanged();
    if (!FRaster || !FRaster->LoadIntoLibrary())
        return false;
    // Drawing units per pixel, signed, taken before the turn changes both sizes. A raster of 200
    // by 100 pixels placed as 400 by 200 has 2 for each, so after 90 degrees its 100 by 200 pixels
    // take 200 by 400 units. The position is left for the caller to correct.
    const double ux = double(GetDX()) / FRaster->Width(), uy = double(GetDY()) / FRaster->Height();
    const QSize extent = RotatedExtents(FRaster->Width(), FRaster->Height(), degrees);
    if (!RIPRotate(float(degrees), 0xFFFFFF, 0))
        return false;
    SetSize(qRound(extent.width() * ux), qRound(extent.height() * uy));
    return FRaster->StoreFromLibrary();
}

void TPictureObject::UpdateSizeFromGraphic()
{
    ExtentChanged();
    if (!HasGraphic()) {
        SetSize(10, 10);
        return;
    }
    const QSize size = GraphicSize();
    if (size.isEmpty())
        return;
    if (NaturalSize) {
        SetSize(size.width(), size.height());
        return;
    }
    if (FreeProportions)
        return;
    // The side enlarged more leads and the other follows. A graphic of 300 by 200 in a frame of
    // 600 by 300 has factors 2 and 1.5, so the width stays and the height becomes 400.
    const double fx = std::abs(double(GetDX()) / size.width()), fy = std::abs(double(GetDY()) / size.height());
    if (fx >= fy)
        SetDY(WithSign(qRound(std::abs(GetDX()) / AspectRatio), GetDY()));
    else
        SetDX(WithSign(qRound(std::abs(GetDY()) * AspectRatio), GetDX()));
}

void TPictureObject::FitIntoDrawingArea()
{
    ExtentChanged();
    const qint32 half = KLimit / 2;
    SetSize(qBound(-KLimit, GetDX(), KLimit), qBound(-KLimit, GetDY(), KLimit));
    // The old position is ignored: the picture starts at 0 if it fits between 0 and half, else it
    // ends at half. With half 500, an extent of 800 gives -300, and -800 gives 500, both covering
    // -300 to 500.
    const auto fit = [half](qint32 extent) {
        if (extent >= 0)
            return extent <= half ? 0 : half - extent;
        return std::min(-extent, half);
    };
    SetX(fit(GetDX()));
    SetY(fit(GetDY()));
}

void TPictureObject::KeepInDrawingArea()
{
    SetSize(qBound(-KLimit, GetDX(), KLimit), qBound(-KLimit, GetDY(), KLimit));
    const qint32 half = KLimit / 2;
    // Keeps the position unless the end point passes the edge: with half 500, position 450 and
    // extent 100 give 400.
    const auto keep = [half](qint32 pos, qint32 extent) {
        if (extent >= 0)
            return pos + extent > half ? half - extent : pos;
        return pos + extent < -half ? -half - extent : pos;
    };
    SetX(keep(GetX(), GetDX()));
    SetY(keep(GetY(), GetDY()));
}

// ------------------------------------------------------------------ grips

void TPictureObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32 param2, qint32 dx, qint32 dy, qint32 y)
{
    ExtentChanged();
    // Without a graphic there are no proportions to keep, so the rectangle's own behaviour is
    // enough.
    if (GetPicFormat() == pfNone) {
        TRectangleObject::DragHandle(index, x, param1, param2, dx, dy, y);
        return;
    }
    // Grips 5 to 8 stretch the picture freely and release the proportions; 1 to 4 below bind them
    // again.
    if (index >= 5 && index <= 8) {
        TRectangleObject::DragHandle(index, x, param1, param2, dx, dy, y);
        FreeProportions = true;
    } else if (index >= 1 && index <= 4) {
        FreeProportions = false;
        // The corner opposite the grip stays.
        const qint32 left = GetX(), top = GetY(), right = GetEndX(), bottom = GetEndY();
        TRectangleObject::DragHandle(index, x, param1, param2, dx, dy, y);
        qint32 w = GetDX(), h = GetDY();
        if (h == 0)
            h = 1;
        // The side that is too long for the ratio leads and the other grows to match, so the frame
        // does not shrink below the dragged one. With ratio 2, 300 by 100 becomes 300 by 150, and
        // 100 by 100 becomes 200 by 100.
        if (std::abs(double(w) / h) > AspectRatio)
            h = WithSign(qRound(std::abs(w) / AspectRatio), h);
        else
            w = WithSign(qRound(std::abs(h) * AspectRatio), w);
        // Grip 1 is the top left corner, 2 the bottom right, 3 the bottom left and 4 the top
        // right. The position is worked out from the fixed edges read before the drag, because the
        // ratio has changed the size since.
        const bool fixedRight = index == 1 || index == 3, fixedBottom = index == 1 || index == 4;
        SetX(fixedRight ? right - w : left);
        SetY(fixedBottom ? bottom - h : top);
        SetSize(w, h);
    } else {
        TRectangleObject::DragHandle(index, x, param1, param2, dx, dy, y);
    }
    qint32 w = GetDX(), h = GetDY();
    if (FreeProportions) {
        SetSize(qBound(-2 * KLimit, w, 2 * KLimit), qBound(-2 * KLimit, h, 2 * KLimit));
        UpdateSizeFromGraphic();
    } else if (std::abs(w) >= std::abs(h) && std::abs(w) > KLimit) {
        // The longer side is cut to KLimit and the other follows from the ratio: with ratio 2 a
        // too wide picture ends at KLimit by half of it.
        SetSize(WithSign(KLimit, w), WithSign(qRound(KLimit / AspectRatio), h));
    } else if (std::abs(h) > KLimit) {
        SetSize(WithSign(qRound(KLimit * AspectRatio), w), WithSign(KLimit, h));
    }
}

// ------------------------------------------------------------------ painting

void TPictureObject::Draw(TDrawDevice &device, double scale) const
{
    QPainter &p = device.Painter();
    const TDrawingContext &context = DrawingContext();
    const qint32 x = GetX(), y = GetY(), w = GetDX(), h = GetDY();
    // A context mode above 1 applies to the whole painting and overrides the picture's own; 0 and
    // 1 leave the choice to the picture.
    quint8 mode = context.ColorMode;
    if (mode <= 1)
        mode = ColorMode();
    quint32 mono = MonoColor();
    // Pictures with mode 7 or 8 keep it when the context asks for 2 or 3, and just their single
    // colour turns grey.
    if ((mode == 2 || mode == 3) && (ColorMode() == 7 || ColorMode() == 8)) {
        mode = ColorMode();
        mono = GreyOfColor(mono);
    }
    if (FRaster) {
        TRIPPaintState state;
        state.ClipRect = context.ClipRect;
        state.FullQuality = context.Printing || context.Exporting;
        state.ColorMode = mode;
        state.Filled = GetFilled();
        state.PaintMode = RipPaintMode();
        state.MonoColor = mono;
        state.LightGrayColor = context.LightGrayColor;
        FRaster->PaintScaled(p, x, y, w, h, scale > 0 ? scale : 1.0, state);
    } else if (FBitmap) {
        p.save();
        p.translate(x, y);
        // Negative extents mirror the image about its position: width -100 at x 50 covers -50 to
        // 50.
        p.scale(w < 0 ? -1 : 1, h < 0 ? -1 : 1);
        p.drawImage(QRectF(0, 0, std::abs(w), std::abs(h)), FBitmap->Image);
        p.restore();
    } else if (FMetafile) {
        // The metafile's colours go through the picture's colour mode; fills only when filled.
        TDrawingSwitch<quint8> colours(&TDrawingContext::ColorMode, mode);
        TDrawingSwitch<quint32> single(&TDrawingContext::SingleColor, mono);
        PlayMetafile(p, FMetafile->Bytes, QRectF(x, y, w, h), {GetFilled()});
    }
    // With ShowFrame the frame is painted everywhere, without it on ordinary screen painting
    // alone. The pen width 0 is Qt's cosmetic pen, one pixel wide at each scale.
    if (ShowFrame || !(context.PlainDrawing || context.Printing || context.Exporting)) {
        p.save();
        QPen pen(ColorValueToQColor(quint32(GlobalDrawConfig().GetFrameColor())), 0, Qt::SolidLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(std::min(x, x + w), std::min(y, y + h)), QSize(std::abs(w), std::abs(h))));
        p.restore();
    }
}

// ------------------------------------------------------------------ properties dialog

namespace {
constexpr qint64 KFrozenPictureText = 2553;
} // namespace

// Refuses pictures on a frozen layer with a message and those in a read-only drawing silently.
// Answers true when the dialog reported a change.
bool TPictureObject::Edit(TDrawView *)
{
    if (const TCustomLayer *layer = GetLayer(); layer && layer->GetFrozen()) {
        ErrorBoxFmt(KFrozenPictureText, {layer->GetName()});
        return false;
    }
    TVectPicture *picture = VectPictureOf(this);
    if (picture && picture->GetReadOnly())
        return false;
    const auto &dialog = PicturePropertiesDialog();
    if (!dialog)
        return false;
    // The dialog may move or shrink the picture, so the area it covers now is kept; both this and
    // the new area need painting afterwards.
    TUpdateRegion before;
    AddToUpdateRegion(before);
    if (!dialog(*this))
        return false;
    if (picture) {
        InvalidateArea(before);
        picture->SetModified(true);
        const bool selected = GetSelected();
        // The grips are hidden and shown again so that they follow the new rectangle.
        if (selected) {
            picture->HideGrips(true);
            picture->ShowGrips();
        }
    }
    Repaint();
    return true;
}

// The caller sets Enhanced beforehand to choose the kind of metafile. The name is cleared because
// the bytes come from a drawing and not from a file.
void DrawToMetafile(TVectPicture &picture, TNewMetaFile &metafile)
{
    metafile.Bytes = picture.MetafileBytes(metafile.Enhanced, false);
    metafile.PixelSize = picture.ExportSize(false);
    metafile.FileName.clear();
}

// Answers one object that is made at the first call and used again by later ones. The caller must
// not delete it, and a later call replaces the content seen through an earlier pointer.
TPictureObject *PictureMetafileOf(TVectPicture &picture)
{
    static TPictureObject *shared = new TPictureObject();
    TNewMetaFile metafile;
    DrawToMetafile(picture, metafile);
    shared->SetMetafile(&metafile);
    return shared;
}

void DrawGraphItemRowLines(QPainter &canvas, const QRect &rect)
{
    // Kept and set again at the end, so the caller's later drawing is not affected.
    const QPen pen = canvas.pen();
    canvas.setPen(QPen(ColorValueToQColor(StyleColor(QStringLiteral("st_ObjectToInsertCell"))), 0));
    canvas.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    // The table's grid line takes the cell's last pixel row.
    canvas.drawLine(rect.left(), rect.bottom() - 1, rect.right(), rect.bottom() - 1);
    canvas.setPen(pen);
}

// Holds the dialog as a replaceable function, which keeps this code free of the dialog itself. It
// is empty until someone assigns it, and Edit answers false until then.
std::function<bool(TPictureObject &)> &PicturePropertiesDialog()
{
    static std::function<bool(TPictureObject &)> hook;
    return hook;
}
