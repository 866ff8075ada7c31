/*
 * Paints catalogue rows that carry a text band with the item's block drawing underneath, and sets
 * a list up to use them. ShowBlocksInRows gives the list its row height and a paint callback, and
 * the callback hands each row to DrawCatItemRowWithBlock. Background and frame are painted first,
 * then the block, then the text.
 */
#include "graph/gui/CatBlockListRows.h"

#include "catalogue/CatItem.h"
#include "catalogue/gui/CatListBox.h"
#include "graph/CatBlockItem.h"
#include "lib/system/DrawingHelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <algorithm>

// Returns a reference, so the height can be changed for the whole program. Lists that are already
// set up keep the height they were given.
int &BlockListRowHeight()
{
    static int height = 100;
    return height;
}

void DrawCatItemRowWithBlock(const QWidget *control, QPainter &canvas, TCatItem *item, quint32 state, bool hot,
                             const QRect &rect)
{
    if (!item)
        return;
    canvas.save();
    // Restores the painter on each way out of the function, an exception included.
    struct TRestore {
        QPainter &Canvas;
        ~TRestore() { Canvas.restore(); }
    } restore{canvas};
    const QPalette palette = control ? control->palette() : QPalette();
    const bool selected = state & QStyle::State_Selected;
    QColor frame;
    if (selected) {
        frame = palette.color(QPalette::Active, QPalette::Highlight);
        canvas.fillRect(rect, frame);
    } else {
        canvas.fillRect(rect, palette.color(QPalette::Base));
        canvas.setPen(palette.color(QPalette::Button));
        canvas.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        frame = hot ? palette.color(QPalette::Light) : palette.color(QPalette::Base);
    }
    canvas.setPen(frame);
    canvas.setBrush(Qt::NoBrush);
    // In a row of 100 pixels starting at 0 the frame ends at y = 98, which leaves the line drawn
    // at y = 99 visible.
    canvas.drawRect(rect.adjusted(0, 0, -1, -2));
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    const int band = QFontMetrics(canvas.font()).height();
    // With a row of 100 and a text height of 16 the block gets 98 - 16 = 82 pixels; a row lower
    // than its text gives 0 instead of a negative height.
    const QRect blockRect(inner.left(), inner.top() + band, inner.width(), std::max(0, inner.height() - band));
    canvas.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    TCatBlockItem::DrawCatItemBlock(item, canvas, blockRect, 10);
    // Set again because the block was drawn with the same painter in between.
    canvas.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    DrawTextWithGlyph(canvas, 2, QRect(inner.left() + 2, inner.top(), inner.width() - 4, band), 0, 0,
                      selected ? idsSelected : 0, iaLeft, item->GetListText(), QImage());
}

void ShowBlocksInRows(TCustomCatListBox &list)
{
    list.RowHeight = BlockListRowHeight();
    list.OnDrawRow = [&list](QPainter &painter, TCatItem *item, quint32 state, bool hot, const QRect &rect) {
        DrawCatItemRowWithBlock(&list, painter, item, state, hot, rect);
    };
    // Lays the rows out anew with the height just set.
    list.doItemsLayout();
}
