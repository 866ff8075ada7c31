#pragma once
// A list of images of one size: the glyph lists of menus, buttons and lists.
#include <QImage>
#include <QList>
#include <QObject>
#include <functional>

class QIODevice;
class QPainter;

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(int width = 16, int height = 16, QObject *parent = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FImages.size()); }
    // Adds an image, scaled to the list's size when it differs; answers its index.
    int Add(const QImage &image);
    // Adds Count entries whose images Draw(0 .. Count - 1) makes on each one's first ask, stored as
    // Add stores them: a list of many drawn glyphs costs nothing until they are shown. Answers the
    // first entry's index.
    int AddOnDemand(int count, std::function<QImage(int)> draw);
    // The image at the index; a null image outside the list.
    QImage Image(int index) const;
    // Draws the image at the index with its top-left corner at (x, y), blended by its alpha.
    void Draw(QPainter &painter, int x, int y, int index) const;
    void Clear()
    {
        FImages.clear();
        FDraw = nullptr;
        FDrawCount = 0;
    }
    // Replaces the image at the index (scaled to the list's size); nothing outside the list.
    void Replace(int index, const QImage &image);
    // Adds an image whose pixels of the transparent colour become see-through; answers its index.
    int AddMasked(const QImage &image, QRgb transparent);
    // The image with its pixels of the transparent colour see-through.
    static QImage Masked(const QImage &image, QRgb transparent);
    // Replaces an image, the pixels of the transparent colour see-through; nothing outside the list.
    void ReplaceMasked(int index, const QImage &image, QRgb transparent);
    // Removes the image at the index; nothing outside the list.
    void Delete(int index);

    // The list's serialisation: the bytes "IL", version 1 (uint16), count, width and height
    // (uint16 each), then every image row by row as 32-bit ARGB pixels, all little-endian.
    // WriteData answers false when the device does not take every byte (or the list is too long
    // for the format); ReadData replaces the contents and size of the list, and answers false,
    // leaving the list unchanged, for data that is short, inconsistent or not of this format
    // (a sequential device must hold the whole list ready to read).
    bool WriteData(QIODevice &device) const;
    bool ReadData(QIODevice &device);

private:
    QImage Stored(const QImage &image) const;
    // The entry at a valid index, drawn first when it is still to draw.
    const QImage &Made(int index) const;
    // Draws every entry still to draw (before entries move or the list is written).
    void MakeAll() const;
    int FWidth;
    int FHeight;
    mutable QList<QImage> FImages;
    // The entries still to draw lie at FDrawFirst .. FDrawFirst + FDrawCount - 1, null until drawn.
    int FDrawFirst = 0;
    mutable int FDrawCount = 0;
    mutable std::function<QImage(int)> FDraw;
};
