#pragma once
// Catalogue list rows that show their items' blocks: the symbol in a band on top, the block's
// drawing fitted below it.
#include <QRect>
#include <QtGlobal>

class QPainter;
class QWidget;
class TCatItem;
class TCustomCatListBox;

// The common row height of block lists in pixels (100).
int &BlockListRowHeight();
// Paints one row: a selected row on the selection colour, another on the window colour with a
// button-face line below it and framed light while hot; inside, the band of the symbol (the text
// height of "Wy") and the block below it with a margin of 10 %. An item without a drawing shows a
// diagonal line. The painter's pen, brush and font are restored afterwards.
void DrawCatItemRowWithBlock(const QWidget *control, QPainter &canvas, TCatItem *item, quint32 state, bool hot,
                             const QRect &rect);
// The list paints its rows with their blocks at the common block row height.
void ShowBlocksInRows(TCustomCatListBox &list);
