#pragma once
// The geometry of look-up lists as plain functions: cell sizes and margins, cell rectangles, hit
// tests, the columns and size of pop-ups and their placement on the screen. Tests call them without
// a window.
#include "records/lookups/LookUp.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

enum class TLookUpListStyle : quint8 { lsDefault, lsStandsrd, lsEnhanced, lsFlat };
enum class TLookUpListBorderStyle : quint8 { bsNone, bsSingle, bsEveryItem };

bool IsGlyphDisplayStyle(TDisplayStyle style);
bool IsPictureDisplayStyle(TDisplayStyle style);
// All styles but dsGlyph and dsPicture show a text.
bool IsTextDisplayStyle(TDisplayStyle style);

// What the cell layout measures from the entries and the control.
struct TLookUpListMeasures {
    int Count = 0; // entries, the edit entry included
    TDisplayStyle DisplayStyle = TDisplayStyle::dsCaptionGlyph;
    bool Flat = true;
    bool SlimRows = false;
    TLookUpListBorderStyle BorderStyle = TLookUpListBorderStyle::bsSingle;
    int FontSize = 9;        // points
    int PictureWidth = 0;    // the list's property
    int ItemHeight = 0;      // the list's property
    int MaxGlyphWidth = 0;   // widest and highest glyph of the cells (0 when none)
    int MaxGlyphHeight = 0;
    int MaxTextWidth = 0;    // widest cell text
    int TextHeight = 0;      // height of "Wy"
    // The measuring source: called per cell with picture width, row height and text width.
    std::function<void(int index, int &pictureWidth, int &itemHeight, int &textWidth)> Measure;
    // The look-up measures (its rows and pictures start from the list's properties).
    bool LookUpMode = false;
};

struct TLookUpListLayout {
    int RowHeight = 0;
    int ColumnWidth = 0;
    int PictureWidth = 0;
    int PictureCellWidth = 0;
    int M1 = 0, M2 = 0, M3 = 0;
    int Columns = 1;
    int RowsPerColumn = 0;
    int Count = 0;
    bool Flat = true;
    bool WithText = true;
    bool WithImages = false;
    TLookUpListBorderStyle BorderStyle = TLookUpListBorderStyle::bsSingle;
    // Flat lists without text put one pixel between columns.
    bool GapBetweenColumns() const { return Flat && !WithText; }
};

// Row height, column width, picture width, picture cell width and margins of the cells.
TLookUpListLayout CalcLookUpListCells(const TLookUpListMeasures &measures);
// Rows per column for the given columns (at least 1 column).
void SetLookUpListColumns(TLookUpListLayout &layout, int columns);
// -3 for bsEveryItem, -2 for bsNone, 0 for bsSingle.
int LookUpListBorderAllowance(TLookUpListBorderStyle style);
// The size of a placed list that sizes itself.
QSize PlacedLookUpListSize(const TLookUpListLayout &layout);
// The column width derived from the control's own width (lists that do not size themselves).
int ColumnWidthForControlWidth(const TLookUpListLayout &layout, int width);
// The rectangle of a cell.
QRect LookUpListCellRect(const TLookUpListLayout &layout, int index);
// The cell at a point (clamped to the cells); -1 when the layout has no cells.
int LookUpListHitTest(const TLookUpListLayout &layout, int x, int y);

// The columns of a pop-up at an anchor (screen rectangle) on a monitor of the given height and a
// screen of the given width; then rows per column.
void CalcPopupColumns(TLookUpListLayout &layout, const QRect &anchor, int monitorHeight, int screenWidth);
// The size of a pop-up that sizes itself; a wide anchor widens the columns to fill it.
QSize PopupLookUpListSize(TLookUpListLayout &layout, const QRect &anchor);
// The position of a pop-up without owner at its anchor; the current position for an empty anchor.
QPoint PlacePopupAtRect(const QRect &anchor, const QSize &size, const QPoint &current, int monitorHeight,
                        int screenWidth);
// The position of a pop-up under its owner (screen rectangle; origin the owner's client origin on
// the screen); the current position for an empty owner rectangle.
QPoint PlacePopupAtOwner(const QRect &owner, const QPoint &origin, const QSize &size, const QPoint &current,
                         const QSize &desktop, int cursorX);
