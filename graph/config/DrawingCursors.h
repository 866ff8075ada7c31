#pragma once
// The screen cursors of the drawing tools, by number:
//   3 move (IDC_MOVE, IDC_MOVE2 with the crosshair cursor), 4 copy by Ctrl-drag (IDC_MOVEPLUS[2]),
//   5 over a grip (IDC_SELECTOR[2]), 6 select (IDC_SELECT), 7 crop frame (IDC_CROP),
//   10 zoom window (IDC_ZoomWindow), 15 the current tool's, 16 the glyph of the last tool action,
//   17 a copy of the tool cursor, restored into 15 after a temporary tool.
// The cursor images are the program's own, drawn here by name (the crosshair variants, named with
// a trailing 2, put the hot spot in the middle because the window draws the crosshair lines).
#include <QCursor>
#include <QImage>
#include <QString>
#include <optional>

// The image of a cursor resource and its hot spot; a null image for an unknown name.
QImage DrawingCursorImage(const QString &name, QPoint *hotSpot = nullptr);
// The cursor of a number (the table is loaded on first use); the arrow cursor while the number
// holds none.
QCursor DrawingCursor(int number);
bool HasDrawingCursor(int number);
// Loads numbers 3 to 7 and 10 (at start and when ThreadCursor changes).
void LoadDrawingCursors();

// Cursors of tool kinds 8 .. 14 are the program's own; other kinds come from the drawing data
// module through this source (none: the kind loads nothing).
class TToolCursorSource {
public:
    virtual ~TToolCursorSource();
    virtual std::optional<QCursor> ToolCursor(int kind) = 0;
};
TToolCursorSource *ToolCursorSource();
void SetToolCursorSource(TToolCursorSource *source);

// Loads cursor 15 by kind (8 paste, 9 pan, 10 zoom window, 11 dynamic zoom, 12 window picture,
// 13 and 14 the two steps of linking); the kind already loaded does nothing.
void SetToolCursorKind(int kind);
// The kind cursor 15 was last loaded for; -1 after a cursor made from a glyph.
int ToolCursorKind();
// Cursors 15 and 17 from a tool glyph, hot spot (7, 7); the loaded kind is forgotten.
void SetToolCursorFromBitmap(const QImage &bitmap, quint32 colorIndexes, bool cross);
// As above and cursor 16 from the same image (kind 15).
void SetToolCursorFromAction(const QImage &actionImage, quint32 colorIndexes, bool cross);
// Forgets every cursor (tests).
void ClearDrawingCursors();
