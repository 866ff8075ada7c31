#pragma once
// Cells of lists, grids and combo boxes that show a catalogue item's symbol drawing beside its
// text. A block catalogue item stands for its drawing; without a drawing the text is drawn with
// the optional glyph. A disabled cell paints the drawing grey (grey level 100); a grayed cell
// paints it embossed: grey level 120 one pixel right and down, grey level 100 in place, then
// normally one pixel left and up. Colour state, grey level and monochrome colour come back after.
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class TLinesItem;
class TVectPicture;

// Paints a drawing fitted into a box (the drawing's PaintFitted; tests replace it).
using TCellPicturePainter = std::function<void(TVectPicture &picture, QPainter &painter, const QRect &box)>;
TCellPicturePainter &CellPicturePainter();

// The cell (state bits of TItemDrawState) with a picture box of pictureWidth (the cell height when
// 0 or less) and gap pixels above and below the drawing. Alignment 1 puts the box at the right,
// 2 centres the text after the box, others put the box at the left.
void DrawCatalogueSymbolCell(QPainter &painter, const QRect &cell, quint32 state, const QString &text, int alignment,
                             int pictureWidth, int gap, TLinesItem *item, const QImage &glyph = QImage());
// The same for a drawing.
void DrawCatalogueSymbolCellPicture(QPainter &painter, const QRect &cell, quint32 state, const QString &text,
                                    int alignment, int pictureWidth, int gap, TVectPicture *picture);
// Installs the painter of symbol cells for the look-up lists.
void InstallCatalogueSymbolCells();
