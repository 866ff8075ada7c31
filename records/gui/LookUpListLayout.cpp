/*
 * Computes the geometry of a look-up list: cell sizes, the split into columns, the outer size, the
 * position of a pop-up, and the mapping between entries and points. The functions share no state
 * except the layout passed between them. CalcLookUpListCells comes first and leaves one column;
 * SetLookUpListColumns or CalcPopupColumns then spreads the entries over columns. The size
 * functions, cell rectangles and hit test read the result, so they need the columns to be settled.
 * PopupLookUpListSize also widens the columns in the layout, so it must run before cells are
 * located.
 */
#include "records/gui/LookUpListLayout.h"

#include <cmath>

namespace {

// Rounds up, so a partly filled column still counts: 7 entries at 3 rows give 3 columns. A divisor
// of zero or less yields 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// Rounds halves to even.
int HalfEvenRound(double value) { return int(std::nearbyint(value)); }

// Columns for a number of rows.
int ColumnsForRows(int count, int rows) { return qMax(1, CeilDiv(count, qMax(1, rows))); }

int EstimatedWidth(const TLookUpListLayout &l, int columns)
{
    if (!l.Flat)
        return columns * l.ColumnWidth + 5;
    return l.WithText ? columns * l.ColumnWidth + 3 : columns * (l.ColumnWidth - 1) + 3;
}

int EstimatedHeight(const TLookUpListLayout &l, int rows) { return rows * l.RowHeight + (l.Flat ? 4 : 6); }

} // namespace

bool IsGlyphDisplayStyle(TDisplayStyle s)
{
    return s == TDisplayStyle::dsGlyph || s == TDisplayStyle::dsCaptionGlyph || s == TDisplayStyle::dsIdStrGlyph ||
           s == TDisplayStyle::dsIdGlyph;
}

// Relies on the picture styles standing next to each other in the enumeration, from dsPicture to
// dsIdPicture.
bool IsPictureDisplayStyle(TDisplayStyle s) { return s >= TDisplayStyle::dsPicture && s <= TDisplayStyle::dsIdPicture; }

bool IsTextDisplayStyle(TDisplayStyle s) { return s != TDisplayStyle::dsGlyph && s != TDisplayStyle::dsPicture; }

TLookUpListLayout CalcLookUpListCells(const TLookUpListMeasures &m)
{
    TLookUpListLayout l;
    l.Count = qMax(0, m.Count);
    l.Flat = m.Flat;
    l.BorderStyle = m.BorderStyle;
    l.WithText = IsTextDisplayStyle(m.DisplayStyle);
    l.WithImages = IsGlyphDisplayStyle(m.DisplayStyle) || IsPictureDisplayStyle(m.DisplayStyle);
    // An empty list returns before any cell size is calculated and before Measure is called.
    if (l.Count == 0)
        return l;
    int rowHeight = 0;
    int columnWidth = 0;
    int pictureWidth = 0;
    if (IsGlyphDisplayStyle(m.DisplayStyle)) {
        const bool anyGlyph = m.MaxGlyphWidth > 0 || m.MaxGlyphHeight > 0;
        pictureWidth = anyGlyph ? m.MaxGlyphWidth : 16;
        rowHeight = anyGlyph ? m.MaxGlyphHeight : 16;
    } else if (IsPictureDisplayStyle(m.DisplayStyle)) {
        if (pictureWidth == 0)
            pictureWidth = 30;
        rowHeight = qMax(rowHeight, 30);
    }
    if (m.PictureWidth > 0)
        pictureWidth = m.PictureWidth;
    if (m.ItemHeight > 0)
        rowHeight = m.ItemHeight;
    // Text sets a minimum row height even against a fixed ItemHeight: 10 with a text height of 15
    // becomes 15.
    if (l.WithText) {
        columnWidth = m.MaxTextWidth;
        rowHeight = qMax(rowHeight, m.TextHeight);
    }
    // Measure may change its three arguments for each entry, and the largest values apply to all
    // cells. In look-up mode the picture width and height start from the configured settings
    // instead of the values worked out above.
    if (m.Measure) {
        int maxPicture = 0, maxHeight = 0, maxText = 0;
        for (int i = 0; i < l.Count; ++i) {
            int pw = m.LookUpMode ? m.PictureWidth : pictureWidth;
            int ih = m.LookUpMode ? m.ItemHeight : rowHeight;
            int tw = columnWidth;
            m.Measure(i, pw, ih, tw);
            maxPicture = qMax(maxPicture, pw);
            maxHeight = qMax(maxHeight, ih);
            maxText = qMax(maxText, tw);
        }
        pictureWidth = maxPicture;
        rowHeight = maxHeight;
        columnWidth = maxText;
        // In look-up mode the configured sizes win over the measured ones, even over the text
        // minimum; otherwise the measured maxima stand.
        if (m.LookUpMode) {
            if (m.ItemHeight > 0)
                rowHeight = m.ItemHeight;
            if (m.PictureWidth > 0)
                pictureWidth = m.PictureWidth;
        }
    }
    if (l.WithImages)
        columnWidth += pictureWidth;
    // The margins grow with the font and the row. M3 has to be taken before the padding below is
    // added to rowHeight. For font size 12 and a flat row of 16 with glyph and text, M1 is 3, M2
    // is 2 and M3 is 1, so the column gains 11 pixels and the row becomes 22.
    l.M1 = m.FontSize / 5 + 1;
    l.M2 = m.FontSize / 7 + 1;
    l.M3 = rowHeight / 32 + 1;
    int pictureCellWidth = 0;
    if (m.Flat) {
        if (l.WithImages) {
            columnWidth += l.WithText ? 2 * l.M3 + l.M1 + l.M2 + 4 : 2 * l.M3 + 4;
            pictureCellWidth = pictureWidth + 2 * l.M3 + 4;
        } else {
            columnWidth += l.M1 + l.M2 + 1;
        }
        if (!m.SlimRows)
            rowHeight += l.WithImages ? 2 * l.M3 + 4 : 4;
    } else {
        if (l.WithImages) {
            columnWidth += l.WithText ? 2 * l.M3 + l.M1 + l.M2 - 1 : 2 * l.M3;
            pictureCellWidth = pictureWidth + 2 * l.M3;
        } else {
            columnWidth += l.M1 + l.M2 + 1;
        }
        if (!m.SlimRows)
            rowHeight += l.WithImages ? 2 * l.M3 : 2;
    }
    if (m.BorderStyle == TLookUpListBorderStyle::bsEveryItem) {
        rowHeight += 3;
        columnWidth += 3;
    }
    l.RowHeight = rowHeight;
    l.ColumnWidth = columnWidth;
    l.PictureWidth = pictureWidth;
    l.PictureCellWidth = pictureCellWidth;
    SetLookUpListColumns(l, 1);
    return l;
}

// Entries fill column by column, with the rows rounded up: 10 entries in 3 columns give 4 rows,
// the last column holding 2. Rounding can leave a column empty, as with 5 entries in 4 columns,
// where 2 rows already fit them into 3.
void SetLookUpListColumns(TLookUpListLayout &layout, int columns)
{
    layout.Columns = qMax(1, columns);
    layout.RowsPerColumn = CeilDiv(layout.Count, layout.Columns);
}

int LookUpListBorderAllowance(TLookUpListBorderStyle style)
{
    switch (style) {
    case TLookUpListBorderStyle::bsEveryItem: return -3;
    case TLookUpListBorderStyle::bsNone: return -2;
    default: return 0;
    }
}

QSize PlacedLookUpListSize(const TLookUpListLayout &l)
{
    const int b = LookUpListBorderAllowance(l.BorderStyle);
    const int height = l.RowsPerColumn * l.RowHeight + b + 4;
    if (l.GapBetweenColumns())
        return QSize(l.Columns * (l.ColumnWidth + 1) + b + 3, height);
    return QSize(l.Columns * l.ColumnWidth + b + 4, height);
}

int ColumnWidthForControlWidth(const TLookUpListLayout &l, int width)
{
    int columnWidth = (width - 3) / qMax(1, l.Columns);
    if (l.GapBetweenColumns())
        columnWidth += 1;
    if (l.BorderStyle == TLookUpListBorderStyle::bsEveryItem)
        columnWidth += 3;
    return columnWidth;
}

QRect LookUpListCellRect(const TLookUpListLayout &l, int index)
{
    if (l.RowsPerColumn <= 0)
        return {};
    // Column-major order: with 4 rows per column, index 7 is column 1, row 3.
    const int column = index / l.RowsPerColumn;
    const int row = index - column * l.RowsPerColumn;
    const int left = l.GapBetweenColumns() ? column * (l.ColumnWidth + 1) + 1 : column * l.ColumnWidth + 1;
    return QRect(left, row * l.RowHeight + 1, l.ColumnWidth, l.RowHeight);
}

// Points outside the cells are clamped to the nearest row and column, so a list with entries
// always yields an index. In the unfilled part of the last column the last entry is returned: with
// 10 entries in 4 rows, column 2, row 3 would be 11 and becomes 9.
int LookUpListHitTest(const TLookUpListLayout &l, int x, int y)
{
    if (l.ColumnWidth <= 0 || l.RowHeight <= 0 || l.Count <= 0 || l.RowsPerColumn <= 0)
        return -1;
    const int step = l.GapBetweenColumns() ? l.ColumnWidth + 1 : l.ColumnWidth;
    const int column = qBound(0, (x - 1) / step, l.Columns - 1);
    const int row = qBound(0, y / l.RowHeight, l.RowsPerColumn - 1);
    return qMin(row + column * l.RowsPerColumn, l.Count - 1);
}

void CalcPopupColumns(TLookUpListLayout &l, const QRect &anchor, int monitorHeight, int screenWidth)
{
    if (l.RowHeight <= 0 || l.Count <= 0 || anchor.width() <= 0) {
        SetLookUpListColumns(l, 1);
        return;
    }
    // Added up by hand because QRect::bottom() is one less than top plus height.
    const int anchorBottom = anchor.top() + anchor.height();
    const int spaceBelow = monitorHeight - anchorBottom - 4;
    const int spaceAbove = anchor.top() - 4;
    int rows = qMax(1, spaceBelow / l.RowHeight);
    int columns = ColumnsForRows(l.Count, rows);
    // The space above is used when the list would be wider than tall below and there is more room
    // above. With 60 flat text entries of 100 by 20, 276 pixels below give 13 rows and 5 columns,
    // 503 wide against 264 high; 696 pixels above give 34 rows and 2 columns.
    if (EstimatedWidth(l, columns) > EstimatedHeight(l, rows) && spaceAbove > spaceBelow) {
        rows = qMax(1, spaceAbove / l.RowHeight);
        columns = ColumnsForRows(l.Count, rows);
    }
    if (screenWidth < EstimatedWidth(l, columns)) {
        rows = qMax(1, (monitorHeight - 4) / l.RowHeight);
        columns = ColumnsForRows(l.Count, rows);
    }
    // The row count was only a capacity; the entries are now spread evenly, 30 per column in that
    // example.
    SetLookUpListColumns(l, columns);
}

QSize PopupLookUpListSize(TLookUpListLayout &l, const QRect &anchor)
{
    const int columns = qMax(1, l.Columns);
    // A list narrower than its anchor is stretched by widening the columns in the layout itself,
    // which keeps cell rectangles and hit tests in step. Division drops the remainder: flat text
    // in 3 columns under a 200-pixel anchor gets 65 per column.
    if (anchor.width() > 0 && anchor.width() > EstimatedWidth(l, columns)) {
        if (!l.Flat)
            l.ColumnWidth = (anchor.width() - 5) / columns;
        else if (l.WithText)
            l.ColumnWidth = (anchor.width() - 3) / columns;
        else
            l.ColumnWidth = (anchor.width() - 3) / columns + 1;
    }
    const int b = LookUpListBorderAllowance(l.BorderStyle);
    if (!l.Flat)
        return QSize(columns * l.ColumnWidth + b + 5, l.RowsPerColumn * l.RowHeight + b + 6);
    if (l.WithText)
        return QSize(columns * l.ColumnWidth + b + 3, l.RowsPerColumn * l.RowHeight + b + 4);
    return QSize(columns * (l.ColumnWidth + 1) + b + 2, l.RowsPerColumn * l.RowHeight + b + 4);
}

QPoint PlacePopupAtRect(const QRect &anchor, const QSize &size, const QPoint &current, int monitorHeight,
                        int screenWidth)
{
    if (anchor.width() <= 0)
        return current;
    const int left = anchor.left();
    const int top = anchor.top();
    const int right = anchor.left() + anchor.width();
    const int bottom = anchor.top() + anchor.height();
    int x = left;
    int y = bottom;
    // Without room below, the list goes above the anchor; if it doesn't fit there either, it moves
    // to the right of the anchor and the final clamp puts it at the top edge.
    if (y + size.height() > monitorHeight) {
        y = top - size.height();
        if (y < 0)
            x = right;
    }
    if (x + size.width() > screenWidth)
        x = screenWidth - size.width();
    return QPoint(qMax(0, x), qMax(0, y));
}

QPoint PlacePopupAtOwner(const QRect &owner, const QPoint &origin, const QSize &size, const QPoint &current,
                         const QSize &desktop, int cursorX)
{
    if (owner.width() <= 0)
        return current;
    const int top = owner.top();
    const int bottom = owner.top() + owner.height();
    // A list narrower than its owner is aligned to the owner's right edge.
    int x = size.width() < owner.width() ? owner.width() - size.width() : 0;
    int y = owner.height();
    x += origin.x();
    y += origin.y();
    // The owner's top and bottom cancel to its height, so the list ends at origin.y(): origin 700,
    // owner height 20 and list height 300 give 400.
    if (y + size.height() > desktop.height())
        y = y + top - size.height() - bottom;
    if (y < 0) {
        y = 0;
        x += owner.width();
    }
    // A list that would start to the right of the cursor is centred on it, but not further left
    // than the owner's left edge.
    if (cursorX < x)
        x = qMax(owner.left(), cursorX - HalfEvenRound(size.width() / 2.0));
    if (x + size.width() > desktop.width())
        x = desktop.width() - size.width();
    return QPoint(x, y);
}
