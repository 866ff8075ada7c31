/*
 * Draws one cell: text first, then the drawing beside it. DrawCatalogueSymbolCell picks the path:
 * an item that is a block with a drawing goes to DrawCatalogueSymbolCellPicture, anything else to
 * DrawTextWithGlyph. Drawings are painted through the replaceable CellPicturePainter, steered by
 * shared colour settings that TCellColourScope saves and puts back. InstallCatalogueSymbolCells
 * has to run before look-up lists can reach this code.
 */
#include "graph/blocks/CatalogueSymbolCell.h"

#include "graph/blocks/CatBlockItem.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "lib/system/DrawingGlobals.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Colour state, grey level and monochrome colour are put back on every exit.
class TCellColourScope {
public:
    TCellColourScope()
        : FMode(DrawingContext().ColorMode), FColor(DrawingContext().SingleColor), FGrey(GreyLighteningFactor)
    {
    }
    ~TCellColourScope()
    {
        // PaintGrey changes only the mode and the grey level; the single colour is put back too in
        // case the installed painter changes it.
        DrawingContext().ColorMode = FMode;
        DrawingContext().SingleColor = FColor;
        GreyLighteningFactor = FGrey;
    }
    quint8 Mode() const { return FMode; }
    quint8 Grey() const { return FGrey; }
    TCellColourScope(const TCellColourScope &) = delete;
    TCellColourScope &operator=(const TCellColourScope &) = delete;

private:
    quint8 FMode;
    quint32 FColor;
    quint8 FGrey;
};

void PaintGrey(TVectPicture &picture, QPainter &painter, const QRect &box, quint8 level)
{
    DrawingContext().ColorMode = 2;
    GreyLighteningFactor = level;
    CellPicturePainter()(picture, painter, box);
}

} // namespace

TCellPicturePainter &CellPicturePainter()
{
    // The static lives as long as the program and is returned by reference, so assigning to the
    // result replaces the painter for every later cell.
    static TCellPicturePainter painter = [](TVectPicture &picture, QPainter &target, const QRect &box) {
        picture.PaintFitted(target, box, 10);
    };
    return painter;
}

void DrawCatalogueSymbolCellPicture(QPainter &painter, const QRect &cell, quint32 state, const QString &text,
                                    int alignment, int pictureWidth, int gap, TVectPicture *picture)
{
    const int b = pictureWidth <= 0 ? cell.height() : pictureWidth;
    // Only centred text is trimmed, because blanks at its ends would count in the width and push
    // it off centre.
    const QString shown = alignment == iaCenter ? text.trimmed() : text;
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(shown);
    int boxLeft = cell.left();
    int textX = cell.left() + b + gap + 2;
    if (alignment == iaRight) {
        // QRect::right() is the last pixel inside, hence the + 1. A cell from 0, 100 wide, with b
        // 20 puts the box at 80; text 40 wide then starts at 38, or at 60 without a drawing.
        boxLeft = cell.right() + 1 - b;
        textX = (picture ? boxLeft - 2 : cell.right() + 1) - textWidth;
    } else if (alignment == iaCenter) {
        // Box and text are centred as one group: width 100, b 20 and text 40 give free 80, textX
        // 40 and boxLeft 20, leaving 20 on both sides.
        const int free = cell.width() - b;
        textX = cell.left() + b + (free - textWidth) / 2;
        boxLeft = textX - b;
    }
    if (!shown.isEmpty()) {
        painter.save();
        // Selection wins over disabled for the text colour only; the drawing of a selected,
        // disabled cell still turns grey below.
        if (state & idsSelected)
            painter.setPen(ColorValueToQColor(quint32(SysColorValue(14))));
        else if (state & idsDisabled)
            painter.setPen(ColorValueToQColor(quint32(SysColorValue(17))));
        const int y = cell.top() + (cell.height() - metrics.height()) / 2;
        MarkupTextOut(painter, textX, y, shown);
        painter.restore();
    }
    if (!picture)
        return;
    const QRect box(boxLeft, cell.top() + 1 + gap, b, cell.height() - 1 - 2 * gap);
    if (box.width() <= 1 || box.height() <= 1)
        return;
    TCellColourScope colours;
    if (state & idsDisabled) {
        PaintGrey(*picture, painter, box, 100);
    } else if (state & idsGrayed) {
        PaintGrey(*picture, painter, box.translated(1, 1), 120);
        PaintGrey(*picture, painter, box, 100);
        // The top copy needs the caller's own settings now, before the scope ends, or it would
        // come out grey like the two beneath it.
        DrawingContext().ColorMode = colours.Mode();
        GreyLighteningFactor = colours.Grey();
        CellPicturePainter()(*picture, painter, box.translated(-1, -1));
    } else {
        CellPicturePainter()(*picture, painter, box);
    }
}

void DrawCatalogueSymbolCell(QPainter &painter, const QRect &cell, quint32 state, const QString &text, int alignment,
                             int pictureWidth, int gap, TLinesItem *item, const QImage &glyph)
{
    // A null item also casts to null and so takes the text path.
    auto *block = dynamic_cast<TCatBlockItem *>(item);
    if (TVectPicture *picture = block ? block->GetVectPicture() : nullptr) {
        DrawCatalogueSymbolCellPicture(painter, cell, state, text, alignment, pictureWidth, gap, picture);
        return;
    }
    DrawTextWithGlyph(painter, gap, cell, 0, glyph.isNull() ? -1 : pictureWidth, state, alignment, text, glyph);
}

void InstallCatalogueSymbolCells()
{
    LookUpEnvironment().SymbolCellPainter = [](QPainter &painter, int margin, const QRect &rect, int pictureWidth,
                                               quint32 state, int alignment, const QString &text, TLinesItem *picture) {
        DrawCatalogueSymbolCell(painter, rect, state, text, alignment, pictureWidth, margin, picture);
    };
}
