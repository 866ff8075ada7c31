#pragma once
// A raster plan picture (scan or photograph) placed on a drawing. It holds only the encoded bytes
// of its file format in a shared buffer with the file name and a time stamp; decoding, editing
// and drawing go through the imaging library (RIPLibrary), whose current image the picture loads
// right before each use. Every edit stores a new TIF encoding (JPG stays JPG). For painting at
// small zoom a reduced display copy is built once and kept; zoomed out further, the copy keeps a
// copy of half its size in turn, and so on, so that a repaint reads about one picture pixel per
// screen pixel.
//
// Stream record: width, height, Resolution (int32), OrgScale (double), format code (byte), then
// the buffer: byte count, bytes, name, time stamp.
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class TObjectStream;
class TSharedBufferWithNameTimeDate;

// Format codes shared with placed pictures.
enum TPicFormat : quint8 {
    pfNone = 0, pfEMF = 1, pfWMF = 2, pfBMP = 3, pfICO = 4, pfTIF = 5, pfJPG = 6, pfGIF = 7, pfPNG = 8, pfDXF = 9,
    pfDWG = 10
};
constexpr quint8 KConvertToTIF = 255;
constexpr qint32 KUndefinedResolution = qint32(0x80000001);
constexpr double KUndefinedOrgScale = -1e17;

// The drawing's painting state a raster picture follows.
struct TRIPPaintState {
    QRect ClipRect;             // repainted area in the painter's logical units
    bool FullQuality = false;   // plotting, plot preview, metafile export
    quint8 ColorMode = 1;
    bool Filled = true;         // the picture being painted is filled
    bool UnderlayPainted = false; // an underlay drawing was painted before it in this pass
    quint8 PaintMode = 1;       // raster paint mode of the picture (0-3)
    quint32 MonoColor = 0x808080;
    quint32 LightGrayColor = 0xCACACA;
    quint32 InactiveBlackColor = 0x999999;
};

class TRIPImage {
public:
    static constexpr qint32 KDirectPaintPixels = 500;
    static constexpr double KDisplayCopyScale = 4.0 / 3.0;

    TRIPImage();
    ~TRIPImage();
    TRIPImage(const TRIPImage &) = delete;
    TRIPImage &operator=(const TRIPImage &) = delete;

    // "No ", "EMF", ... for codes 0 to 10; the code of a name (upper case compared), else 0.
    static QString FormatName(int code);
    static quint8 FormatCode(const QString &name);
    // Text 2595 + code.
    static QString FormatDescription(int code);

    quint8 PicFormat() const { return FFormat; }
    void SetPicFormat(quint8 code) { FFormat = code; }
    QString PicFormatStr() const { return FormatName(FFormat); }
    void SetPicFormatStr(const QString &name) { FFormat = FormatCode(name); }

    qint32 Width() const { return FWidth; }
    qint32 Height() const { return FHeight; }
    void SetWidth(qint32 value) { FWidth = value; }
    void SetHeight(qint32 value) { FHeight = value; }
    qint32 Resolution = KUndefinedResolution;
    double OrgScale = KUndefinedOrgScale;
    bool DirectPaint = true;

    QString FileName() const;
    void SetFileName(const QString &name);
    double TimeStamp() const;
    const QByteArray &Data() const;
    qint64 DataSize() const { return Data().size(); }
    bool GetEmpty() const { return Data().isEmpty(); }
    qint32 UseCount() const;
    const TRIPImage *DisplayCopy() const { return FDisplayCopy.get(); }

    void Clear();
    void DropDisplayCopy();
    // Raises EGraphError (text 2668) on any failure and leaves the picture cleared.
    void LoadFromFile(const QString &fileName);
    // The stored bytes unchanged, whatever the extension; false when the file cannot be written.
    bool SaveToFile(const QString &fileName) const;
    void Assign(const TRIPImage &source);
    // A bitmap (also from the clipboard): TIF with the conversion option on, else BMP. A failure
    // leaves the picture cleared.
    void LoadFromBitmapHandle(const QImage &bitmap);

    bool LoadIntoLibrary() const;
    bool StoreFromLibrary();
    // Raises EGraphError (text 2668) for a zero or negative size.
    void TakeSizeFromLibrary();
    // Code 255 means TIF; false when nothing changed.
    bool ConvertToFormat(quint8 code);

    void Load(TObjectStream &stream);
    void Store(TObjectStream &stream) const;

    // Scale is drawing units per screen pixel; a negative width or height paints mirrored.
    void PaintScaled(QPainter &dc, qint32 x, qint32 y, qint32 width, qint32 height, double scale,
                     const TRIPPaintState &state);
    void Draw(QPainter &dc, const QRect &rect);

private:
    void SetBytes(const char *data, qint32 count);
    // Pixels of this picture per screen pixel along the limiting axis when it covers the extent.
    double PixelsPerScreenPixel(qint32 width, qint32 height, double scale) const;
    // A display copy's own copy at half its size; false when it cannot be made.
    bool MakeHalfCopy();

    quint8 FFormat = pfNone;
    qint32 FWidth = 10, FHeight = 10;
    std::unique_ptr<TSharedBufferWithNameTimeDate> FBuffer;
    std::unique_ptr<TRIPImage> FDisplayCopy;
};

// The editor option that holds BMP and ICO pictures as TIF: the drawing data module's field (true
// without a module); a set override answers instead.
bool RIPConvertBMPICOtoTIF();
std::optional<bool> &RIPConvertBMPICOtoTIFOverride();
