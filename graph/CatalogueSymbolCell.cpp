/*
 * Hands the cell's arguments on unchanged to the shared text-and-glyph painter, adding no layout
 * of its own.
 */
#include "graph/CatalogueSymbolCell.h"

#include "lib/system/DrawingHelpers.h"

void DrawCatalogueSymbolCell(QPainter &painter, int margin, const QRect &rect, quint32 flags, int pictureWidth,
                             quint32 state, int alignment, const QString &text, const QImage &picture)
{
    DrawTextWithGlyph(painter, margin, rect, flags, pictureWidth, state, alignment, text, picture);
}
