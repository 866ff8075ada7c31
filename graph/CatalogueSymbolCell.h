#pragma once
// Painting of catalogue symbols into list and combo cells.
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Paints a list or combo cell: the picture in the picture part of the cell (pictureWidth wide when
// above 0) with the text beside it, margin pixels apart, greyed for the grayed and disabled
// states; a null picture gives the text alone. Flags are those of DrawTextWithGlyph.
void DrawCatalogueSymbolCell(QPainter &painter, int margin, const QRect &rect, quint32 flags, int pictureWidth,
                             quint32 state, int alignment, const QString &text, const QImage &picture);
