/*
 * Paints a drawing through Qt's SVG generator into memory and sets that function as the SVG writer
 * of TVectPicture.
 */
#include "graph/gui/DrawingClipboardGui.h"

#include "graph/document/VectPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray DrawingAsSvg(TVectPicture &picture, bool selectedOnly)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSize size = picture.ExportSize(selectedOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(picture.GetNameStr());
    {
        // The painter must end before the buffer is read, because the generator completes its
        // output then.
        QPainter painter(&generator);
        picture.PaintExported(painter, selectedOnly);
    }
    return buffer.data();
}

void InstallDrawingClipboardSvg() { TVectPicture::SvgWriter() = &DrawingAsSvg; }
