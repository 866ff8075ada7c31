#pragma once
// A list of images of one size: the glyph lists of menus, buttons and lists.
#include <QImage>
#include <QList>
#include <QObject>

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
    // The image at the index; a null image outside the list.
    QImage Image(int index) const;
    // Draws the image at the index with its top-left corner at (x, y), blended by its alpha.
    void Draw(QPainter &painter, int x, int y, int index) const;
    void Clear() { FImages.clear(); }
    // Replaces the image at the index (scaled to the list's size); nothing outside the list.
    void Replace(int index, const QImage &image);

private:
    int FWidth;
    int FHeight;
    QList<QImage> FImages;
};
