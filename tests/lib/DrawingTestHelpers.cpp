/*
 * Builds small pictures in memory for drawing tests and searches them for colours, so a test can
 * check where something was painted without stored reference images.
 */
#include "DrawingTestHelpers.h"

#include "lib/system/DrawingHelpers.h"

#include <QPainter>

QImage Strip(int h, const QList<QColor> &colours)
{
    QImage strip(h * int(colours.size()), h, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(QRect(i * h + 1, 1, h - 2, h - 2), colours[i]);
    return strip;
}

QList<int> ColumnsWith(const QImage &image, QRgb colour, int tolerance)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(x, y);
            // Each channel must lie within the tolerance by itself; the differences are not added
            // up.
            if (qAbs(qRed(p) - qRed(colour)) <= tolerance && qAbs(qGreen(p) - qGreen(colour)) <= tolerance
                && qAbs(qBlue(p) - qBlue(colour)) <= tolerance) {
                columns << x;
                // One hit is enough, so a column is listed once and the result stays in ascending
                // order.
                break;
            }
        }
    return columns;
}

QImage DrawItem(int width, int height, quint32 flags, int glyphWidth, quint32 state, int alignment,
                const QString &text, const QImage &glyph)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    // A size in pixels keeps the text height independent of the screen's resolution.
    font.setPixelSize(11);
    painter.setFont(font);
    DrawTextWithGlyph(painter, 4, QRect(0, 0, width, height), flags, glyphWidth, state, alignment, text, glyph);
    return canvas;
}
