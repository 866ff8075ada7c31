#include "platform/ImageList.h"

#include <QPainter>

TImageList::TImageList(int width, int height, QObject *parent)
    : QObject(parent)
    , FWidth(qMax(1, width))
    , FHeight(qMax(1, height))
{
}

int TImageList::Add(const QImage &image)
{
    QImage stored = image.convertToFormat(QImage::Format_ARGB32);
    if (stored.size() != QSize(FWidth, FHeight))
        stored = stored.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    FImages.append(stored);
    return int(FImages.size()) - 1;
}

QImage TImageList::Image(int index) const
{
    return index >= 0 && index < FImages.size() ? FImages[index] : QImage();
}

void TImageList::Draw(QPainter &painter, int x, int y, int index) const
{
    if (index >= 0 && index < FImages.size())
        painter.drawImage(x, y, FImages[index]);
}

void TImageList::Replace(int index, const QImage &image)
{
    if (index < 0 || index >= FImages.size())
        return;
    QImage stored = image.convertToFormat(QImage::Format_ARGB32);
    if (stored.size() != QSize(FWidth, FHeight))
        stored = stored.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    FImages[index] = stored;
}
