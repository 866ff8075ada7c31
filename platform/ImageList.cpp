/*
 * Holds ARGB32 images of one size, part of which may still be undrawn, and turns them into a byte
 * stream and back. Images that come in singly pass through Stored, which gives them the list's
 * format and size; readers go through Made, which draws a pending entry on first use. Only one
 * range of entries can be pending, so operations that replace, remove or write entries, or start
 * another range, call MakeAll first.
 */
#include "platform/ImageList.h"

#include <QIODevice>
#include <QPainter>
#include <QtEndian>

namespace {
constexpr quint16 KImageListMagic = 0x4C49; // "IL"
constexpr quint16 KImageListVersion = 1;
constexpr int KHeaderSize = 10;

// Compares with the alpha forced to opaque, so the alpha of the given colour does not matter:
// 0x00FF00FF and 0xFFFF00FF both clear magenta pixels.
QImage WithTransparent(const QImage &image, QRgb transparent)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] | 0xFF000000u) == key && qAlpha(line[x]) != 0)
                line[x] = 0;
    }
    return result;
}
} // namespace

TImageList::TImageList(int width, int height, QObject *parent)
    : QObject(parent)
    , FWidth(qMax(1, width))
    , FHeight(qMax(1, height))
{
}

QImage TImageList::Stored(const QImage &image) const
{
    QImage stored = image.convertToFormat(QImage::Format_ARGB32);
    // Proportions are not kept, and the fast scaling picks existing pixels, so no blended colours
    // arise. A null image stays null.
    if (stored.size() != QSize(FWidth, FHeight))
        stored = stored.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return stored;
}

int TImageList::Add(const QImage &image)
{
    FImages.append(Stored(image));
    return int(FImages.size()) - 1;
}

int TImageList::AddOnDemand(int count, std::function<QImage(int)> draw)
{
    // Finishes an earlier range, whose function is about to be overwritten. With 3 images present
    // and a count of 5, the new range is 3 to 7, and asking for entry 5 calls the function with 2.
    MakeAll();
    FDrawFirst = int(FImages.size());
    FDrawCount = qMax(0, count);
    FDraw = std::move(draw);
    FImages.resize(FDrawFirst + FDrawCount);
    return FDrawFirst;
}

const QImage &TImageList::Made(int index) const
{
    QImage &image = FImages[index];
    // Null marks an entry as still to draw, so one whose drawing comes out null is tried again on
    // each use until MakeAll drops the function. The function must not change this list, since
    // image refers into it.
    if (image.isNull() && FDraw && index >= FDrawFirst && index < FDrawFirst + FDrawCount)
        image = Stored(FDraw(index - FDrawFirst));
    return image;
}

void TImageList::MakeAll() const
{
    if (!FDraw)
        return;
    for (int i = FDrawFirst; i < FDrawFirst + FDrawCount && i < FImages.size(); ++i)
        Made(i);
    // Releases whatever the function has captured as well.
    FDraw = nullptr;
    FDrawCount = 0;
}

QImage TImageList::Image(int index) const
{
    return index >= 0 && index < FImages.size() ? Made(index) : QImage();
}

void TImageList::Draw(QPainter &painter, int x, int y, int index) const
{
    if (index >= 0 && index < FImages.size())
        painter.drawImage(x, y, Made(index));
}

void TImageList::Replace(int index, const QImage &image)
{
    if (index < 0 || index >= FImages.size())
        return;
    // With no function left, a null image put here stays null and is not drawn over later.
    MakeAll();
    FImages[index] = Stored(image);
}

int TImageList::AddMasked(const QImage &image, QRgb transparent) { return Add(WithTransparent(image, transparent)); }

QImage TImageList::Masked(const QImage &image, QRgb transparent) { return WithTransparent(image, transparent); }

void TImageList::ReplaceMasked(int index, const QImage &image, QRgb transparent)
{
    Replace(index, WithTransparent(image, transparent));
}

void TImageList::Delete(int index)
{
    if (index >= 0 && index < FImages.size()) {
        // Removal moves later entries down, and a pending range would no longer match its indices:
        // with a range from 3, deleting entry 0 would leave the first pending entry at 2.
        MakeAll();
        FImages.removeAt(index);
    }
}

bool TImageList::WriteData(QIODevice &device) const
{
    MakeAll();
    if (FImages.size() > 0xFFFF || FWidth > 0xFFFF || FHeight > 0xFFFF)
        return false;
    QByteArray data(KHeaderSize, '\0');
    qToLittleEndian<quint16>(KImageListMagic, data.data());
    qToLittleEndian<quint16>(KImageListVersion, data.data() + 2);
    qToLittleEndian<quint16>(quint16(FImages.size()), data.data() + 4);
    qToLittleEndian<quint16>(quint16(FWidth), data.data() + 6);
    qToLittleEndian<quint16>(quint16(FHeight), data.data() + 8);
    // Ten images of 16 x 16 take 10 + 10 * 1024 = 10250 bytes.
    data.reserve(KHeaderSize + FImages.size() * FWidth * FHeight * 4);
    char pixel[4];
    for (const QImage &image : FImages)
        for (int y = 0; y < FHeight; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < FWidth; ++x) {
                qToLittleEndian<quint32>(line[x], pixel);
                data.append(pixel, 4);
            }
        }
    return device.write(data) == data.size();
}

bool TImageList::ReadData(QIODevice &device)
{
    const QByteArray header = device.read(KHeaderSize);
    if (header.size() != KHeaderSize || qFromLittleEndian<quint16>(header.constData()) != KImageListMagic ||
        qFromLittleEndian<quint16>(header.constData() + 2) != KImageListVersion)
        return false;
    const int count = qFromLittleEndian<quint16>(header.constData() + 4);
    const int width = qFromLittleEndian<quint16>(header.constData() + 6);
    const int height = qFromLittleEndian<quint16>(header.constData() + 8);
    if (width == 0 || height == 0)
        return false;
    // Needs 64 bits: 65535 x 65535 pixels make about 17 * 10^9 bytes, and even times 65535 images
    // the product below still fits.
    const qint64 imageBytes = qint64(width) * height * 4;
    // Nothing is allocated for images that the data cannot hold.
    const qint64 left = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
    if (imageBytes * count > left)
        return false;
    // Collected apart and moved in only after the last image has arrived, together with the size;
    // a failed read still leaves the device's position advanced.
    QList<QImage> images;
    images.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = device.read(imageBytes);
        if (bytes.size() != imageBytes)
            return false;
        QImage image(width, height, QImage::Format_ARGB32);
        const char *p = bytes.constData();
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x, p += 4)
                line[x] = qFromLittleEndian<quint32>(p);
        }
        images.append(image);
    }
    FWidth = width;
    FHeight = height;
    FImages = std::move(images);
    // The pending range belonged to the entries just replaced and must not be applied to the new
    // ones.
    FDraw = nullptr;
    FDrawCount = 0;
    return true;
}
