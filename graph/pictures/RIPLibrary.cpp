/*
 * Holds one current raster image for the whole process and offers functions that decode it from
 * memory, edit it, paint it and encode it again. A read or a bitmap puts an image into the shared
 * state; the edits take it from there, work on Qt colour tables or OpenCV matrices, and put the
 * result back through SetImage. Encoding and painting work on copies, so they leave the current
 * image unchanged. A result of 0 means the image is still the one from before the call, so callers
 * have to test it before going on. Colour key and mono colour are set after loading and directly
 * before painting, which uses them up. The state has no lock, so calls must not overlap between
 * threads.
 */
#include "graph/pictures/RIPLibrary.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QImageWriter>
#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

struct TRIPState {
    QImage Image;
    // Nominal depth, which may differ from Image.depth(): a 16-colour image is held as
    // Format_Indexed8 with Bpp 4, and a 48-bit one as Format_RGBX64 with Bpp 48.
    int Bpp = 0;
    // Resolution written by the next save. A successful read overwrites both values, so a caller's
    // own resolution has to be set after the read.
    qint32 XDpi = 96, YDpi = 96;
    // Owns the bytes whose address RIPSaveMemory hands out; they stay valid until the next
    // successful save replaces them.
    QByteArray Saved;
    // Transparent and Mono hold for one RIPDraw, which clears them; loading an image clears them
    // too.
    bool Transparent = false;
    quint32 TransparentColour = 0xFFFFFF;
    bool Mono = false;
    quint32 MonoColour = 0;
    // The bytes and format of the last read, and the key of the image it gave: reading the same
    // bytes again while the image is unchanged keeps it instead of decoding it again.
    QByteArray ReadBytes;
    QByteArray ReadFormat;
    qint64 ReadKey = 0;
    // The bytes and format of the last read that failed: asked again, they fail at once (a
    // picture that does not decode is otherwise decoded again at every paint).
    QByteArray FailedBytes;
    QByteArray FailedFormat;
};

// Built at the first call, so no initialisation order between source files matters.
TRIPState &State()
{
    static TRIPState state;
    return state;
}

// Takes a colour with red in the lowest byte, the reverse of QRgb: 0x0000FF becomes qRgb(255, 0,
// 0).
QRgb FromColorRef(quint32 c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

constexpr double KInchPerMetre = 39.3700787;

// Without a bpp the nominal depth follows the pixel format. Edits that keep the format pass the
// old Bpp on, or a 16-colour image would start to report 8 bits.
void SetImage(QImage image, int bpp = 0)
{
    TRIPState &s = State();
    s.Image = std::move(image);
    s.Bpp = bpp > 0 ? bpp : s.Image.depth();
}

// A one-bit image counts as grey whatever its two colours are, because GreyOf turns them into
// levels.
bool IsGrey(const QImage &image)
{
    return image.depth() == 1 || image.format() == QImage::Format_Grayscale8 ||
           (image.format() == QImage::Format_Indexed8 && image.allGray());
}

QImage GreyOf(const QImage &image);

// Pixels as an OpenCV matrix: one grey channel for grey and one-bit images, else three (RGB).
cv::Mat ToMat(const QImage &image)
{
    if (IsGrey(image)) {
        const QImage grey = GreyOf(image);
        // The matrix only wraps the memory of a local image, hence the clone: without it the data
        // would be gone on return.
        return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                       size_t(grey.bytesPerLine()))
            .clone();
    }
    // Alpha is dropped here, so a colour image comes back opaque from any matrix operation.
    // Channel order is RGB, not OpenCV's usual BGR; FromMat and the fill colour in RIPRotate rely
    // on that.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return cv::Mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()), size_t(rgb.bytesPerLine()))
        .clone();
}

QImage FromMat(const cv::Mat &mat)
{
    // Expects 8-bit data with one or three channels. copy() detaches the result from the matrix,
    // whose memory ends with it.
    const auto format = mat.channels() == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    return QImage(mat.data, mat.cols, mat.rows, int(mat.step), format).copy();
}

// One bit per pixel from grey levels; index 0 black, 1 white.
QImage MonoFromGrey(const QImage &grey, const std::function<bool(int x, int y, int level)> &white)
{
    QImage mono(grey.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // A new QImage has undefined pixels; the loop below only sets white bits, so all must start
    // black.
    mono.fill(0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *in = grey.constScanLine(y);
        uchar *out = mono.scanLine(y);
        // The leftmost pixel is the highest bit of a byte: x = 10 goes to byte 1 with mask 0x80 >>
        // 2 = 0x20.
        for (int x = 0; x < grey.width(); ++x)
            if (white(x, y, in[x]))
                out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    mono.setDotsPerMeterX(grey.dotsPerMeterX());
    mono.setDotsPerMeterY(grey.dotsPerMeterY());
    return mono;
}

// Grey levels by the usual weights of the stored (not linearised) values, so that full red is dark.
QImage GreyOf(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    QImage grey(image.size(), QImage::Format_Grayscale8);
    grey.setDotsPerMeterX(image.dotsPerMeterX());
    grey.setDotsPerMeterY(image.dotsPerMeterY());
    // Indexed and one-bit images are converted through their colour table, one byte per pixel; an
    // index beyond the table gives black.
    if (image.colorCount() > 0) {
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        const QList<QRgb> table = indexed.colorTable();
        for (int y = 0; y < indexed.height(); ++y) {
            const uchar *in = indexed.constScanLine(y);
            uchar *out = grey.scanLine(y);
            for (int x = 0; x < indexed.width(); ++x)
                out[x] = uchar(in[x] < table.size() ? qGray(table[in[x]]) : 0);
        }
        return grey;
    }
    // qGray weighs red, green and blue 11:16:5 out of 32, so full red gives 255 * 11 / 32 = 87 and
    // falls on the black side of a cut at 128.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = uchar(qGray(in[x]));
    }
    return grey;
}

// Back to one bit when the image had one bit before an operation through grey levels.
void TakeResult(const cv::Mat &mat, bool keepMono)
{
    QImage result = FromMat(mat);
    // A reference to the image being replaced: its resolution has to be copied before SetImage
    // runs, since a new matrix image does not carry it.
    const QImage &old = State().Image;
    result.setDotsPerMeterX(old.dotsPerMeterX());
    result.setDotsPerMeterY(old.dotsPerMeterY());
    if (keepMono)
        SetImage(MonoFromGrey(result, [](int, int, int level) { return level >= 128; }), 1);
    else
        SetImage(result);
}

bool HasImage() { return !State().Image.isNull(); }

QImage FloydSteinberg(const QImage &grey)
{
    const int w = grey.width(), h = grey.height();
    // Pixel x sits at index x + 1. The spare cell at each end takes the error pushed past the left
    // and right edge, so the inner loop needs no edge tests.
    std::vector<int> current(size_t(w) + 2), next(size_t(w) + 2);
    for (int x = 0; x < w; ++x)
        current[size_t(x) + 1] = grey.constScanLine(0)[x];
    // Decisions are collected here first because each depends on the errors of earlier pixels;
    // MonoFromGrey then only looks them up.
    std::vector<uchar> bits(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        std::fill(next.begin(), next.end(), 0);
        // The next row's levels must be loaded before this row is processed, as its errors are
        // added on top of them. Below the last row they fall on zeros and are dropped.
        if (y + 1 < h)
            for (int x = 0; x < w; ++x)
                next[size_t(x) + 1] = grey.constScanLine(y + 1)[x];
        for (int x = 0; x < w; ++x) {
            const int old = current[size_t(x) + 1];
            const int value = old >= 128 ? 255 : 0;
            bits[size_t(y) * size_t(w) + size_t(x)] = value ? 1 : 0;
            // A level of 100 turns black and leaves an error of 100: 43 goes right, 18 below left,
            // 31 below and 6 below right. Integer division loses the remaining 2.
            const int error = old - value;
            current[size_t(x) + 2] += error * 7 / 16;
            next[size_t(x)] += error * 3 / 16;
            next[size_t(x) + 1] += error * 5 / 16;
            next[size_t(x) + 2] += error / 16;
        }
        std::swap(current, next);
    }
    return MonoFromGrey(grey, [&](int x, int y, int) { return bits[size_t(y) * size_t(w) + size_t(x)] != 0; });
}

// Compares each pixel with a threshold from a repeating 4 x 4 tile, from 8 to 248 in steps of 16.
// Level 128 passes for entries 0 to 7, half of the tile; 0 stays black and 255 white everywhere.
QImage Ordered(const QImage &grey)
{
    static constexpr int KBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return MonoFromGrey(grey, [](int x, int y, int level) { return level >= KBayer[y & 3][x & 3] * 16 + 8; });
}

const QList<QRgb> &Palette16()
{
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0), qRgb(0, 0, 128),   qRgb(128, 0, 128),
        qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return palette;
}

// ---- GIF: an encoder of its own (Qt reads GIF but cannot write it). Up to 256 colours; the
// LZW stream sends a clear code before the table would need codes wider than 9 bits, so every
// pixel is one code.
void PutCode(QByteArray &block, quint32 &acc, int &bits, int code, int width)
{
    // Codes are packed from the lowest bit up, and fewer than 8 bits wait in acc between calls.
    // Code 256 at width 9 on an empty accumulator emits byte 0x00 and leaves a single 1 bit, which
    // the next code joins.
    acc |= quint32(code) << bits;
    bits += width;
    while (bits >= 8) {
        block.append(char(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
    }
}

QByteArray EncodeGif(const QImage &image)
{
    QImage indexed = image.format() == QImage::Format_Indexed8 ? image
                                                                : image.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table = indexed.colorTable();
    // An empty result is the failure signal that RIPSaveMemory turns into 0.
    if (table.isEmpty() || table.size() > 256)
        return {};
    // The header announces 256 entries, so a shorter table is filled up with black to keep the
    // following blocks in place.
    while (table.size() < 256)
        table.append(qRgb(0, 0, 0));
    QByteArray out("GIF89a");
    const auto word = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    word(indexed.width());
    word(indexed.height());
    out.append(char(0xF7)); // global table of 256 entries
    out.append('\0');
    out.append('\0');
    for (QRgb c : table) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    word(0);
    word(0);
    word(indexed.width());
    word(indexed.height());
    out.append('\0');
    out.append(char(8)); // minimum code size
    QByteArray data;
    quint32 acc = 0;
    int bits = 0, sinceClear = 0;
    constexpr int KClear = 256, KEnd = 257;
    PutCode(data, acc, bits, KClear, 9);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            // After a clear code the decoder adds one table entry per pixel from the second on,
            // starting at 258. 254 pixels add 253 entries, up to 510, so codes stay 9 bits wide. A
            // larger count would have to follow the growing width.
            if (sinceClear == 254) {
                PutCode(data, acc, bits, KClear, 9);
                sinceClear = 0;
            }
            PutCode(data, acc, bits, line[x], 9);
            ++sinceClear;
        }
    }
    PutCode(data, acc, bits, KEnd, 9);
    // The last incomplete byte is written with zero bits on top.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // Image data is cut into blocks of at most 255 bytes, each led by its length; the zero length
    // after the loop ends the chain.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.append(char(n));
        out.append(data.constData() + at, n);
    }
    out.append('\0');
    out.append(';');
    return out;
}

// Expects the three capital letters FormatName produces. A name not listed, such as EMF, gives
// null, which makes reading and saving return 0.
const char *QtFormat(const QByteArray &name)
{
    if (name == "BMP")
        return "bmp";
    if (name == "ICO")
        return "ico";
    if (name == "TIF")
        return "tiff";
    if (name == "JPG")
        return "jpeg";
    if (name == "GIF")
        return "gif";
    if (name == "PNG")
        return "png";
    return nullptr;
}

// Cuts to three capitals, so "tiff" becomes "TIF"; null gives an empty name, which QtFormat does
// not know.
QByteArray FormatName(const char *format)
{
    return format ? QByteArray(format).trimmed().left(3).toUpper() : QByteArray();
}

// Largest decoded image accepted, in MB (a 10,000 x 7,000 colour scan fits).
constexpr int KAllocationLimitMb = 400;
// Pixels a byte of JPEG data can stand for at most (a plain area codes a block of 64 pixels in
// about two bits).
constexpr qint64 KMaxJpegPixelsPerByte = 1024;

// A bitmap whose header names more palette entries than the whole file could hold is damaged; the
// image reader would walk such a palette for seconds.
bool BmpPaletteBeyondData(const QByteArray &bytes)
{
    constexpr qsizetype KHeaders = 54, KColoursUsed = 46;
    // A short file, another signature or an older, smaller header is not judged here and goes on
    // to the decoder.
    if (bytes.size() < KHeaders || !bytes.startsWith("BM") || qFromLittleEndian<quint32>(bytes.constData() + 14) < 40)
        return false;
    const quint32 coloursUsed = qFromLittleEndian<quint32>(bytes.constData() + KColoursUsed);
    // An entry takes 4 bytes after the 54 header bytes: a file of 1078 bytes can hold (1078 - 54)
    // / 4 = 256 entries, and a header naming 257 is refused.
    return coloursUsed > quint32((bytes.size() - KHeaders) / 4);
}

// A bitmap whose header declares more pixels than its data can hold is damaged (cut short or
// with a wrong size); the image reader would allocate and fill the declared size regardless.
bool BmpDeclaresMoreThanItHolds(const QByteArray &bytes)
{
    constexpr qsizetype KHeaders = 54;
    if (bytes.size() < KHeaders || !bytes.startsWith("BM") || qFromLittleEndian<quint32>(bytes.constData() + 14) < 40)
        return false;
    const qint64 width = qFromLittleEndian<qint32>(bytes.constData() + 18);
    // A negative height marks rows stored from the top down. Widening to 64 bits first lets even
    // the smallest 32-bit value be negated.
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(bytes.constData() + 22)));
    const qint64 bits = qFromLittleEndian<quint16>(bytes.constData() + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes.constData() + 30);
    if (width <= 0 || height <= 0)
        return false;
    switch (compression) {
    case 0: // plain rows
    case 3: // rows with bit masks
    {
        // Rows are padded to 4 bytes: 10 pixels of 24 bits make 240 bits, so 32 bytes. The header
        // bytes count as data in the comparison, so it errs towards accepting.
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        return rowBytes > 0 && height > bytes.size() / rowBytes;
    }
    case 1: // run lengths: at most 255 pixels in two bytes
    case 2:
        return width * height > qint64(bytes.size()) * 128;
    default:
        return false;
    }
}

} // namespace

int RIPReadMemory(const void *data, qint32 count, const char *format)
{
    const char *qtFormat = QtFormat(FormatName(format));
    if (!data || count <= 0 || !qtFormat)
        return 0;
    // Borrows the caller's memory without copying. Whatever outlives this call, FailedBytes and
    // ReadBytes, therefore has to be a deep copy.
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char *>(data), count);
    TRIPState &s = State();
    const bool again = HasImage() && s.Image.cacheKey() == s.ReadKey && s.ReadFormat == qtFormat &&
                       s.ReadBytes.size() == count && std::memcmp(s.ReadBytes.constData(), data, size_t(count)) == 0;
    if (again) {
        // The shared copy keeps its cache key, so the next identical read matches again; the call
        // puts Bpp back to the depth of the pixels.
        SetImage(s.Image);
    } else {
        s.ReadBytes.clear();
        // The previous picture is still the current image after this return.
        if (s.FailedFormat == qtFormat && s.FailedBytes == bytes)
            return 0;
        const auto failed = [&s, &bytes, qtFormat] {
            s.FailedBytes = QByteArray(bytes.constData(), bytes.size());
            s.FailedFormat = qtFormat;
            return 0;
        };
        if (BmpPaletteBeyondData(bytes) || BmpDeclaresMoreThanItHolds(bytes))
            return failed();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // This limit is a static setting of Qt and holds for every QImageReader in the process,
        // not just the one below.
        QImageReader::setAllocationLimit(KAllocationLimitMb);
        QImageReader reader(&buffer, qtFormat);
        // A JPEG codes an 8 x 8 block in a few bits at the very least: one that declares far more
        // pixels than its bytes can hold is damaged, and decoding it would take long for nothing.
        const QSize declared = reader.size();
        // With 1,000 bytes a JPEG may declare up to 1,024,000 pixels. When the size cannot be read
        // from the header, the decoder decides.
        if (qstrcmp(qtFormat, "jpeg") == 0 && declared.isValid() &&
            qint64(declared.width()) * declared.height() > qint64(count) * KMaxJpegPixelsPerByte)
            return failed();
        QImage image = reader.read();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
            return failed();
        SetImage(std::move(image));
        s.ReadBytes = QByteArray(static_cast<const char *>(data), count);
        s.ReadFormat = qtFormat;
        // Taken from the stored image once SetImage has run. An edit that replaces the image gives
        // it another key, which forces the next read to decode.
        s.ReadKey = s.Image.cacheKey();
    }
    // Runs for the repeated read as well, so a resolution or flag set since then is reset just as
    // if the bytes had been decoded.
    s.XDpi = qRound(s.Image.dotsPerMeterX() / KInchPerMetre);
    s.YDpi = qRound(s.Image.dotsPerMeterY() / KInchPerMetre);
    s.Transparent = s.Mono = false;
    return 1;
}

int RIPSaveMemory(const char **data, qint32 *count, const char *format)
{
    TRIPState &s = State();
    const QByteArray name = FormatName(format);
    const char *qtFormat = QtFormat(name);
    if (!data || !count || !qtFormat || !HasImage())
        return 0;
    // A shared copy: the resolution and grey conversion below go into the file only, and the
    // current image keeps its key for RIPReadMemory.
    QImage image = s.Image;
    // Any resolution may have been set; one beyond what a file can carry is cut to it.
    const auto dotsPerMetre = [](qint32 dpi) { return qRound(std::clamp(dpi * KInchPerMetre, 0.0, 2.0e9)); };
    // Dots per inch become dots per metre: 300 gives 11811. Negative values become 0.
    image.setDotsPerMeterX(dotsPerMetre(s.XDpi));
    image.setDotsPerMeterY(dotsPerMetre(s.YDpi));
    QByteArray out;
    if (name == "GIF") {
        // EncodeGif writes no resolution, so XDpi and YDpi are not carried by a GIF.
        out = EncodeGif(image);
    } else {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, qtFormat);
        // Qt's TIFF writer takes 1 as LZW, which is lossless.
        if (name == "TIF")
            writer.setCompression(1);
        // JPEG has no one-bit form, so such an image is written as grey levels.
        if (name == "JPG") {
            writer.setQuality(90);
            if (image.depth() == 1)
                image = GreyOf(image);
        }
        if (!writer.write(image))
            out.clear();
    }
    if (out.isEmpty())
        return 0;
    // Replaced only after success; a failed save leaves the earlier pointer valid and the output
    // arguments untouched.
    s.Saved = out;
    *data = s.Saved.constData();
    *count = qint32(s.Saved.size());
    return 1;
}

int RIPCreateFromHBITMAP(const QImage &bitmap)
{
    if (bitmap.isNull())
        return 0;
    // Non-premultiplied ARGB32 keeps the colour values independent of alpha, as the colour key
    // comparison and the edits expect.
    SetImage(bitmap.hasAlphaChannel() ? bitmap.convertToFormat(QImage::Format_ARGB32) : bitmap);
    State().Transparent = State().Mono = false;
    return 1;
}

qint32 RIPGetWidth() { return State().Image.width(); }
qint32 RIPGetHeight() { return State().Image.height(); }
qint16 RIPGetBpp() { return HasImage() ? qint16(State().Bpp) : 0; }

qint32 RIPGetSize()
{
    if (!HasImage())
        return 0;
    // Size of uncompressed rows padded to 4 bytes, by nominal depth: 100 pixels at 1 bit take 16
    // bytes, 60 such rows 960. The 64-bit product is capped instead of overflowing.
    const qint64 row = (qint64(RIPGetWidth()) * State().Bpp + 31) / 32 * 4;
    return qint32(std::min<qint64>(row * RIPGetHeight(), std::numeric_limits<qint32>::max()));
}

qint32 RIPGetYDPI() { return State().YDpi; }
qint32 RIPGetXDPI() { return State().XDpi; }
void RIPSetXDPI(qint32 dpi) { State().XDpi = dpi; }
void RIPSetYDPI(qint32 dpi) { State().YDpi = dpi; }

int RIPDraw(QPainter &dc, qint32 x, qint32 y, qint32 width, qint32 height, qint32 srcX, qint32 srcY, qint32 srcWidth,
            qint32 srcHeight, qint32 mode)
{
    TRIPState &s = State();
    const bool transparent = s.Transparent, mono = s.Mono;
    // Cleared before the first early return, so that a draw that paints nothing does not pass its
    // colours on to the next picture.
    s.Transparent = s.Mono = false;
    if (!HasImage() || width == 0 || height == 0)
        return 0;
    QRect source = s.Image.rect();
    // Four zeros mean the whole image; any other source rectangle is clipped to it.
    if (srcX || srcY || srcWidth || srcHeight)
        source = QRect(srcX, srcY, srcWidth, srcHeight).intersected(s.Image.rect());
    if (source.isEmpty())
        return 0;
    QImage part = source == s.Image.rect() ? s.Image : s.Image.copy(source);
    const int w = std::abs(width), h = std::abs(height);
    // Erosion takes the darkest pixel of a k x k area. Shrinking 4000 x 3000 to 1000 x 750 gives k
    // = 4, so a line one pixel wide grows to four and one screen pixel still hits it.
    if (mode == 1 && (part.width() > 2 * w || part.height() > 2 * h)) {
        // Thickening: dark lines widened by the shrinking factor so that they survive it.
        const int k = std::max(part.width() / std::max(w, 1), part.height() / std::max(h, 1));
        const bool wasMono = part.depth() == 1;
        cv::Mat mat = ToMat(part);
        cv::erode(mat, mat, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k)));
        part = FromMat(mat);
        if (wasMono)
            part = MonoFromGrey(part, [](int, int, int level) { return level >= 128; });
    }
    // One-bit pictures are recoloured through their two table entries alone. The key is tested
    // first, so a dark entry equal to it becomes transparent and not MonoColour.
    if (part.depth() == 1 && (mono || transparent)) {
        QList<QRgb> table = part.colorTable();
        const QRgb key = FromColorRef(s.TransparentColour);
        for (QRgb &c : table) {
            if (transparent && (c & 0xFFFFFF) == (key & 0xFFFFFF))
                c = 0;
            else if (mono && qGray(c) < 128)
                c = FromColorRef(s.MonoColour);
        }
        part.setColorTable(table);
    } else if (transparent) {
        // Deeper images are compared pixel by pixel for an exact match with the key, ignoring
        // alpha; the mono colour has no effect on them.
        part = part.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = FromColorRef(s.TransparentColour) & 0xFFFFFF;
        for (int row = 0; row < part.height(); ++row) {
            auto *line = reinterpret_cast<QRgb *>(part.scanLine(row));
            for (int col = 0; col < part.width(); ++col)
                if ((line[col] & 0xFFFFFF) == key)
                    line[col] = 0;
        }
    }
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, mode == 4);
    dc.translate(x, y);
    // A negative size flips the axis at x or y, so the picture extends the other way: x = 100 with
    // width -50 covers 50 to 100.
    dc.scale(width < 0 ? -1 : 1, height < 0 ? -1 : 1);
    dc.drawImage(QRectF(0, 0, w, h), part, QRectF(part.rect()));
    dc.restore();
    return 1;
}

int RIPResample(qint32 width, qint32 height, qint32 method)
{
    if (!HasImage() || width <= 0 || height <= 0)
        return 0;
    // A reference into the state, so its depth is read as an argument before TakeResult replaces
    // the image.
    const QImage &image = State().Image;
    // Counts 4 bytes per pixel against the decoding limit: 104,857,600 pixels at most, so 10,000 x
    // 10,000 still passes.
    if (qint64(width) * height > qint64(KAllocationLimitMb) * 1024 * 1024 / 4)
        return 0;
    const bool shrinking = width < image.width() || height < image.height();
    // Averaging is chosen as soon as one axis shrinks, so thin lines fade instead of dropping out;
    // enlarging on both axes interpolates.
    const int interpolation = method == 0 ? cv::INTER_NEAREST : shrinking ? cv::INTER_AREA : cv::INTER_LINEAR;
    cv::Mat out;
    cv::resize(ToMat(image), out, cv::Size(width, height), 0, 0, interpolation);
    // Averaged one-bit pictures keep their grey levels; nearest pixels keep one bit.
    TakeResult(out, image.depth() == 1 && method == 0);
    return 1;
}

int RIPRotate(float degrees, quint32 background, qint32)
{
    if (!HasImage() || !std::isfinite(degrees))
        return 0;
    const QImage &image = State().Image;
    const double a = double(degrees) * M_PI / 180.0;
    const double c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
    const int w = image.width(), h = image.height();
    // Size of the box around the turned picture: 100 x 50 at 90 degrees gives 50 x 100. At least
    // one pixel remains on each side.
    const int nw = std::max(1, int(std::lround(w * c + h * sn))), nh = std::max(1, int(std::lround(w * sn + h * c)));
    if (qint64(nw) * nh > qint64(KAllocationLimitMb) * 1024 * 1024 / 4)
        return 0;
    // Turns about the centre of the pixel grid, then shifts by half the growth to centre the
    // result. For w = 100 and nw = 50 the centre 49.5 moves by -25 to 24.5, the middle of 50
    // columns.
    cv::Mat rotation = cv::getRotationMatrix2D(cv::Point2f(float(w - 1) / 2, float(h - 1) / 2), double(degrees), 1.0);
    rotation.at<double>(0, 2) += (nw - w) / 2.0;
    rotation.at<double>(1, 2) += (nh - h) / 2.0;
    const cv::Mat in = ToMat(image);
    const QRgb bg = FromColorRef(background);
    const cv::Scalar fill = in.channels() == 1 ? cv::Scalar(qGray(bg)) : cv::Scalar(qRed(bg), qGreen(bg), qBlue(bg));
    cv::Mat out;
    cv::warpAffine(in, out, rotation, cv::Size(nw, nh), cv::INTER_LINEAR, cv::BORDER_CONSTANT, fill);
    TakeResult(out, image.depth() == 1);
    return 1;
}

int RIPCrop(qint32 left, qint32 top, qint32 right, qint32 bottom, qint32)
{
    if (!HasImage() || right <= left || bottom <= top)
        return 0;
    // right and bottom are exclusive while QRect's corner is inclusive, hence the - 1: 0 to 10
    // gives ten columns. Parts outside the image are cut off.
    const QRect rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(State().Image.rect());
    if (rect.isEmpty())
        return 0;
    SetImage(State().Image.copy(rect), State().Bpp);
    return 1;
}

int RIPFlip()
{
    if (!HasImage())
        return 0;
    SetImage(State().Image.mirrored(false, true), State().Bpp);
    return 1;
}

int RIPMirror()
{
    if (!HasImage())
        return 0;
    SetImage(State().Image.mirrored(true, false), State().Bpp);
    return 1;
}

int RIPNegative()
{
    if (!HasImage())
        return 0;
    QImage image = State().Image;
    // With a colour table only the entries are inverted; the indexes stay, and alpha is kept.
    if (image.colorCount() > 0) {
        QList<QRgb> table = image.colorTable();
        for (QRgb &c : table)
            c = qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c));
        image.setColorTable(table);
    } else {
        image.invertPixels();
    }
    SetImage(image, State().Bpp);
    return 1;
}

int RIPGrayScale()
{
    if (!HasImage())
        return 0;
    // One-bit images are skipped because GreyOf would raise them to 8 bits.
    if (State().Image.depth() > 1)
        SetImage(GreyOf(State().Image));
    return 1;
}

int RIPDither(qint32 kind)
{
    if (!HasImage())
        return 0;
    const QImage grey = GreyOf(State().Image);
    SetImage(kind == 1 ? Ordered(grey) : FloydSteinberg(grey), 1);
    return 1;
}

int RIPThreshold(qint32 level)
{
    if (!HasImage())
        return 0;
    // The level itself counts as white, so 0 makes everything white and 256 everything black.
    SetImage(MonoFromGrey(GreyOf(State().Image), [level](int, int, int grey) { return grey >= level; }), 1);
    return 1;
}

double RIPMean()
{
    // 0 is also the mean of an all-black image, so it does not tell that there is none.
    if (!HasImage())
        return 0;
    return cv::mean(ToMat(GreyOf(State().Image)))[0];
}

int RIPLight(qint32 brightness, qint32 contrast)
{
    if (!HasImage())
        return 0;
    // Contrast is a percentage about the middle level 128, and brightness is added after it. With
    // contrast 200 and brightness 10, level 100 becomes -56 + 128 + 10 = 82. Clamping comes before
    // the cast, which would otherwise wrap.
    uchar table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(std::lround(std::clamp((v - 128) * (contrast / 100.0) + 128.0 + brightness, 0.0, 255.0)));
    QImage image = State().Image;
    if (image.colorCount() > 0) {
        QList<QRgb> colours = image.colorTable();
        for (QRgb &c : colours)
            c = qRgba(table[qRed(c)], table[qGreen(c)], table[qBlue(c)], qAlpha(c));
        image.setColorTable(colours);
    } else {
        // Works through ARGB32 and returns to the former format, so the Bpp passed to SetImage
        // still fits the pixels.
        const QImage::Format format = image.format();
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = line[x];
                line[x] = qRgba(table[qRed(c)], table[qGreen(c)], table[qBlue(c)], qAlpha(c));
            }
        }
        image = image.convertToFormat(format);
    }
    SetImage(image, State().Bpp);
    return 1;
}

namespace {
int Morphology(qint32 kernelSize, bool erode)
{
    if (!HasImage() || kernelSize < 1 || kernelSize > 255)
        return 0;
    const QImage &image = State().Image;
    cv::Mat mat = ToMat(image);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kernelSize, kernelSize));
    // The border value is the neutral one for each operation, white for a minimum and black for a
    // maximum, so the outside never changes edge pixels.
    if (erode)
        cv::erode(mat, mat, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar::all(255));
    else
        cv::dilate(mat, mat, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    TakeResult(mat, image.depth() == 1);
    return 1;
}
} // namespace

// Erosion widens dark areas: kernel 3 turns a dark line of one pixel into three, while dilation
// removes it. Kernel 1 changes nothing.
int RIPErode(qint32 kernelSize) { return Morphology(kernelSize, true); }
int RIPDilate(qint32 kernelSize) { return Morphology(kernelSize, false); }

int RIPFilter(const qint32 *kernel, qint32 size, qint32 divisor, qint32 offset)
{
    // An odd size gives the kernel a centre pixel.
    if (!HasImage() || !kernel || size < 1 || size > 15 || size % 2 == 0 || divisor == 0)
        return 0;
    cv::Mat k(size, size, CV_32F);
    // The kernel is read row by row, size * size values. Nine ones with divisor 9 give a plain
    // average.
    for (int i = 0; i < size * size; ++i)
        k.at<float>(i / size, i % size) = float(kernel[i]) / float(divisor);
    const QImage &image = State().Image;
    cv::Mat out;
    // Depth -1 keeps 8 bits per channel, with results cut to 0 to 255 after the offset is added;
    // edge pixels are repeated outwards.
    cv::filter2D(ToMat(image), out, -1, k, cv::Point(-1, -1), double(offset), cv::BORDER_REPLICATE);
    TakeResult(out, image.depth() == 1);
    return 1;
}

int RIPDecreaseBpp(qint32 bpp, qint32 threshold)
{
    if (!HasImage())
        return 0;
    TRIPState &s = State();
    // Nothing to reduce: the image stays and the result only tells whether the depth is one this
    // function supports. 8 asked of a one-bit image gives 1, 24 gives 0.
    if (bpp >= s.Bpp)
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16;
    switch (bpp) {
    case 1: {
        const QImage grey = GreyOf(s.Image);
        SetImage(threshold ? MonoFromGrey(grey, [](int, int, int level) { return level >= 128; }) : FloydSteinberg(grey), 1);
        return 1;
    }
    case 4:
        // Uses the fixed palette without dithering. Pixels still take a byte each; only the
        // nominal depth becomes 4.
        SetImage(s.Image.convertToFormat(QImage::Format_Indexed8, Palette16(), Qt::ThresholdDither), 4);
        return 1;
    case 8:
        // Grey images keep their exact levels instead of passing through a colour reduction.
        SetImage(IsGrey(s.Image) ? GreyOf(s.Image) : s.Image.convertToFormat(QImage::Format_Indexed8), 8);
        return 1;
    case 16:
        SetImage(s.Image.convertToFormat(QImage::Format_RGB16), 16);
        return 1;
    default:
        return 0;
    }
}

int RIPIncreaseBpp(qint32 bpp)
{
    if (!HasImage())
        return 0;
    TRIPState &s = State();
    const bool known = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32 || bpp == 48;
    if (!known)
        return 0;
    // An image that is already this deep counts as success. A request for 1 bit ends here at the
    // latest.
    if (bpp <= s.Bpp)
        return 1;
    switch (bpp) {
    case 4:
    case 8:
        SetImage(s.Image.convertToFormat(QImage::Format_Indexed8), bpp);
        break;
    case 16:
        SetImage(s.Image.convertToFormat(QImage::Format_RGB16), 16);
        break;
    case 24:
        SetImage(s.Image.convertToFormat(QImage::Format_RGB888), 24);
        break;
    case 32:
        SetImage(s.Image.convertToFormat(QImage::Format_ARGB32), 32);
        break;
    // Only 48 can arrive here, given the list of known depths above.
    default:
        SetImage(s.Image.convertToFormat(QImage::Format_RGBX64), 48);
        break;
    }
    return 1;
}

int RIPSetTransparency(quint32 colour)
{
    // Stays set until the next RIPDraw or load, so it belongs between loading and painting. The
    // colour has red in its lowest byte.
    State().Transparent = true;
    State().TransparentColour = colour;
    return 1;
}

int RIPSetMonoColor(quint32 colour)
{
    State().Mono = true;
    State().MonoColour = colour;
    return 1;
}

// Refers to the shared state and shows another picture after the next load or edit; a caller that
// needs this one longer takes a copy.
const QImage &RIPCurrentImage() { return State().Image; }
