/*
 * Shows the rows of an attached table as a scrolling grid of character cells, edits them through
 * one editor window laid over the current cell, and runs the clipboard, undo, row, fill, search
 * and replace commands. The table hands out each row as one line of text with separators; the
 * window holds one such line in FLine with its cell count in FCellCount, and code that measures
 * another row swaps FLine and puts it back. A key or mouse press commits the editor first, then
 * MoveTo changes the current cell and selection, then ShowCurrentCell scrolls, repaints and places
 * the next editor. CloseEditor drops the text, so CommitEdit has to come before it wherever the
 * text is to be kept. FEditorAllowed and FPlacing hold back editor changes that focus events or
 * table handlers would otherwise start in the middle of these steps. Find and replace share the
 * one search engine object, whose FoundRow, FoundCell and FoundOffset carry the position from one
 * step to the next.
 */
#include "tables/gui/Tab.h"

#include "controls/gui/forms/ApplProgress.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/VisualServices.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/system/ProgramFonts.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextMarkup.h"
#include "platform/WaitCursor.h"
#include "records/fields/QXFieldCore.h"
#include "tables/gui/SearchDialogs.h"
#include "tables/SearchReplaceEngine.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TabScroller.h"
#include <QClipboard>
#include <QContextMenuEvent>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <cmath>

namespace {
// Seven hexadecimal digits, so 134217727 and not the largest qint32: sums such as a row plus a
// page stay far from overflow. InsertRowAt throws at this count, PasteText stops with a message.
constexpr qint32 MaxTableRows = 0x7FFFFFF;
// Shown cells a line can have: the data columns are counted in a byte.
constexpr qint32 MaxTableCells = 256;

bool IsRowEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The characters that cannot be part of a cell's stored text. SetCellText and PasteText share this
// test, so a pasted cell is cut at the same place as one set directly.
bool IsCellEnd(QChar c, QChar separator)
{
    return c == QChar(0) || c == QLatin1Char('\t') || IsRowEnd(c) || c == separator;
}

// Sorts columns and rows separately, so any two opposite corners give top left (returned) and
// bottom right (end): {5, 2} and {1, 7} become {1, 2} and {5, 7}, column first. Both corners come
// by value, which lets MoveTo and TargetSetSelection write straight into FSelEnd.
TTabPos Normalised(TTabPos a, TTabPos b, TTabPos &end)
{
    end = {qMax(a.Col, b.Col), qMax(a.Row, b.Row)};
    return {qMin(a.Col, b.Col), qMin(a.Row, b.Row)};
}
} // namespace

TTabEdit *TTab::Editor() const { return FEditor.data(); }

TTab::TTab(QWidget *parent) : TFontWindow(parent)
{
    DragWithoutFocus = true;
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The tables' shared pop-up menu, when the pop-up module exists.
    if (TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus())
        setProperty("zrgPopupMenu", QVariant::fromValue<QObject *>(menus->PMC_Tab));
    // Loaded sets the header button size from the measured font; ResetLayout then builds a
    // scroller even though there is no table yet, so later calls find one.
    Loaded();
    ResetLayout();
    // The editor is a window of its own, so its loss of focus does not reach focusOutEvent here.
    // The application's signal reports it; a change that does not start at the current editor is
    // ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (FEditor && old == FEditor.data() && now != FEditor.data())
            EditorFocusLost(now, false);
    });
}

TTab::~TTab()
{
    // Deleting the editor can move the focus, and the focusChanged handler must not run in a
    // window that is half destroyed, so the connection goes first. Clearing FEditorAllowed then
    // turns CloseEditor and EditorFocusLost into no-ops while the editor is deleted.
    disconnect(qApp, nullptr, this, nullptr);
    if (FEditor) {
        FEditorAllowed = false;
        delete FEditor.data();
    }
    // The table outlives this window, so it has to forget the view before the window is gone.
    if (FTabData)
        FTabData->RemoveView(this);
    ApplPosLine().SetText(QString());
}

// Unchecked cast: it holds because ResetLayout installs a TTabScroller. Whoever sets another
// scroller class has to change this too.
TTabScroller *TTab::TabScroller() const { return static_cast<TTabScroller *>(Scroller()); }

// Callers take element [0] without a test, so the string has to hold one character with and
// without a table.
QString TTab::GetSeparator() const { return FTabData ? QString(FTabData->Separator) : QString(CellSeparator); }

// ------------------------------------------------------------------------------------- properties

void TTab::SetTabData(TCustomTabData *data)
{
    if (data == FTabData)
        return;
    if (FTabData)
        FTabData->RemoveView(this);
    // The editor belongs to a cell of the old table, so it closes before FTabData changes;
    // otherwise its late events would be answered by the new table.
    CloseEditor();
    FTabData = data;
    if (data)
        data->AddView(this);
    Recreate();
    // The new table may have fewer columns. ResetLayout took the selection from the old column, so
    // after the clamp selection and anchor are set once more. FCellCount is that of the first
    // header line here.
    FCurCol = qMax(0, qMin(FCurCol, FCellCount - 1));
    FSelStart = FSelEnd = FAnchor = CurrentCell();
}

void TTab::SetViewTabData(TCustomTabData *table)
{
    if (table == FTabData)
        return;
    CloseEditor();
    FTabData = table;
    Recreate();
}

void TTab::SetShowHeader(bool value)
{
    if (value == FShowHeader)
        return;
    // The number of header lines enters the top of every row, so an open editor would stand over
    // the wrong cell after the rebuild.
    CloseEditor();
    FShowHeader = value;
    Recreate();
}

void TTab::SetShowUnits(bool value)
{
    if (value == FShowUnits)
        return;
    CloseEditor();
    FShowUnits = value;
    Recreate();
}

void TTab::SetHighlightcurrentLine(bool value)
{
    if (value == FHighlightCurrentLine)
        return;
    FHighlightCurrentLine = value;
    // One row's band is enough, since the highlight covers the current row and nothing else
    // changes its place.
    InvalidateRow(FCurRow);
}

void TTab::SetScrollBars(quint8 value)
{
    CloseEditor();
    TFontWindow::SetScrollBars(value);
    Recreate();
}

// ------------------------------------------------------------------------------------- geometry

qint32 TTab::GetHeaderLineCount() const { return IsHeaderShown() && FTabData ? FTabData->GetHeaderCount() : 0; }

// Both sides have a say: the window's own switch and, when there is a table, the table. Without a
// table the switch alone decides.
bool TTab::IsHeaderShown() const { return FShowHeader && (!FTabData || FTabData->HeaderVisible()); }

qint32 TTab::GetRowCount() const { return FTabData ? FTabData->GetCount() : 0; }

// True for more than one cell. A single current cell has FSelStart equal to FSelEnd and does not
// count, which is why CopyToClipboard has nothing to do for it and ShowCurrentCell places an
// editor on it.
bool TTab::HasSelection() const { return FSelStart.Col != FSelEnd.Col || FSelStart.Row != FSelEnd.Row; }

bool TTab::FillHandleEnabled() const { return !FReadOnly && GetRowCount() > 1; }

// At least 1, so Page Up and Page Down move on and the row limits stay valid in a window lower
// than one line.
qint32 TTab::PageRows() const { return Scroller() ? qMax(1, Scroller()->YPage) : 1; }

// Index in the line where the text of cell n begins, past a leading code. "%" and a character is a
// code of two, "%%" stands for one shown "%", and "% " is plain text. With "|" as separator,
// "ab|%Pcd|%%e" gives 5 for cell 1 (the "c") and 9 for cell 2 (the second "%"). A line with too
// few separators gives its length, so the cell reads as empty.
qint32 TTab::CellStartOf(const QString &line, qint32 n) const
{
    const QChar sep = GetSeparator()[0];
    qint32 i = 0;
    for (qint32 c = 0; c < n; ++c) {
        const qsizetype p = line.indexOf(sep, i);
        if (p < 0)
            return qint32(line.size());
        i = qint32(p + 1);
    }
    if (i + 1 < line.size() && line[i] == QLatin1Char('%') && line[i + 1] != QLatin1Char(' '))
        i += line[i + 1] == QLatin1Char('%') ? 1 : 2;
    return i;
}

// Works on FLine, so the wanted row must be loaded or swapped in. The code is blank for a cell
// that has none; the start is the same as CellStart gives.
qint32 TTab::CellStartAndCode(qint32 n, QChar &code) const
{
    const qint32 start = CellStart(n);
    code = QLatin1Char(' ');
    // The code lies just before the text's start when the cell begins with one.
    const QChar sep = GetSeparator()[0];
    qint32 cellBegin = start;
    while (cellBegin > 0 && FLine[cellBegin - 1] != sep)
        --cellBegin;
    // A distance of two between the cell's begin and its text means a code was skipped. "%%" skips
    // just one character and so leaves the blank.
    if (start - cellBegin == 2 && FLine[cellBegin] == QLatin1Char('%'))
        code = FLine[cellBegin + 1];
    return start;
}

// Characters of the cell's text in FLine without code and separator. A cell past the last one
// starts at the line's end and gives 0.
qint32 TTab::CellLength(qint32 n) const
{
    const qint32 start = CellStart(n);
    const qsizetype end = FLine.indexOf(GetSeparator()[0], start);
    return qint32((end < 0 ? FLine.size() : end) - start);
}

// Turns a shown character position into a cell number by counting the separators up to and
// including it. With "%Pab|cd" the code takes no place: a is 0, b is 1, the separator 2, c is 3.
// Position 1 gives cell 0, position 2 already cell 1, so callers with a screen column pass column
// - 1 and the separator's column stays with the cell on its left.
qint32 TTab::CellAtCharOf(const QString &line, qint32 p) const
{
    const QChar sep = GetSeparator()[0];
    // Display positions skip the codes at cell starts ("%%" shows one "%").
    qint32 display = 0;
    bool cellStart = true;
    std::vector<qint32> sepPositions;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (cellStart && line[i] == QLatin1Char('%') && i + 1 < line.size() && line[i + 1] != QLatin1Char(' ')) {
            cellStart = false;
            if (line[i + 1] != QLatin1Char('%'))
                ++i;
            continue;
        }
        cellStart = false;
        if (line[i] == sep) {
            sepPositions.push_back(display);
            cellStart = true;
        }
        ++display;
    }
    // Limits the position to the last shown character, so a huge value such as 2147483647 answers
    // the line's last cell; HandleKey uses that. An empty line gives -1 here and cell 0.
    p = qMin(p, display - 1);
    qint32 separators = 0;
    for (qint32 pos : sepPositions)
        if (pos <= p)
            ++separators;
    return separators;
}

QChar TTab::GetCellCode(qint32 cell) const
{
    QChar code;
    CellStartAndCode(cell, code);
    return code;
}

// Pixels of the current cell in the viewport. It measures FLine, so the line of FCurRow has to be
// loaded. The width has one character more than the text: with characters 8 pixels wide, a start
// at column 10, XPos 4 and a length of 5, the cell runs from 48 to 96.
QRect TTab::GetCurrentCellRect() const
{
    if (!Scroller() || !FTabData)
        return {};
    const qint32 w = CharWidth;
    const qint32 h = LineHeight;
    const qint32 left = (FTabData->FindCellStart(FCurCol, FLine) - Scroller()->XPos) * w;
    const qint32 right = left + (CellLength(FCurCol) + 1) * w;
    const qint32 top = (GetHeaderLineCount() + FCurRow - Scroller()->YPos) * h;
    return QRect(left, top, right - left, h);
}

// Rectangle around the cells from a to b, in either order. Cells can have different widths in each
// row, so the first and the last row are measured and the wider edges win; rows between them are
// not looked at.
QRect TTab::GetRangeRect(TTabPos a, TTabPos b)
{
    if (!FTabData || !Scroller() || GetRowCount() == 0)
        return {};
    TTabPos end;
    const TTabPos start = Normalised(a, b, end);
    const qint32 w = CharWidth, h = LineHeight, H = GetHeaderLineCount();
    const qint32 X = Scroller()->XPos, Y = Scroller()->YPos;
    const QString saved = FLine;
    const qint32 savedCount = FCellCount;
    // CellLength reads FLine and FCellCount, so the measured row takes their place for a moment;
    // both are put back after the second call. Columns past the row's end fall back to its last
    // cell, which makes the column one past the end from SelectRow acceptable.
    auto edges = [&](qint32 row, qint32 &l, qint32 &r) {
        QString line;
        FTabData->GetRowText(qMin(row, GetRowCount() - 1), line);
        FLine = line;
        FCellCount = line.isEmpty() ? 0 : qint32(line.count(GetSeparator()[0])) + 1;
        const qint32 c1 = qMax(0, qMin(start.Col, FCellCount - 1));
        const qint32 c2 = qMax(0, qMin(end.Col, FCellCount - 1));
        l = (FTabData->FindCellStart(c1, FLine) - X) * w;
        r = (FTabData->FindCellStart(c2, FLine) - X + CellLength(c2) + 1) * w;
    };
    qint32 l1, r1, l2, r2;
    edges(start.Row, l1, r1);
    edges(end.Row, l2, r2);
    FLine = saved;
    FCellCount = savedCount;
    // Rows outside the page are pulled to just beyond its edge, so a selection of a million rows
    // still gives small pixel values. With H 1, h 16, Y 10 and 20 page rows, row 12 lies at 48,
    // row 5 at 13 (three pixels inside the header) and row 40 at 352.
    auto rowTop = [&](qint32 row) {
        if (row < Y)
            return H * h - 3;
        if (row > Y + PageRows())
            return (H + PageRows() + 1) * h;
        return (H + row - Y) * h;
    };
    const qint32 top = rowTop(start.Row);
    const qint32 bottom = rowTop(end.Row + 1);
    // A QRect made of two points includes both, hence the - 1 on the right and at the bottom.
    return QRect(QPoint(qMin(l1, l2), top), QPoint(qMax(r1, r2) - 1, bottom - 1));
}

// The small square at the lower right cell of the selection. From a corner at (100, 60) it covers
// 95 to 101 and 55 to 61, seven pixels each way and partly over the neighbouring cells. Paint
// draws it and mousePressEvent tests it, so both follow a change here.
QRect TTab::GetFillHandleRect()
{
    TTabPos end;
    Normalised(FSelStart, FSelEnd, end);
    const QRect r = GetRangeRect(end, end);
    if (r.isEmpty())
        return {};
    const QPoint corner(r.right() + 1, r.bottom() + 1);
    return QRect(QPoint(corner.x() - 5, corner.y() - 5), QPoint(corner.x() + 1, corner.y() + 1));
}

TTabPos TTab::MouseToCell(QPoint p)
{
    TTabPos cell;
    if (!FTabData || !Scroller())
        return cell;
    const qint32 H = GetHeaderLineCount();
    cell.Row = qMin(p.y() / qMax(1, LineHeight) + Scroller()->YPos - H, GetRowCount() - 1);
    QString line;
    // The column is looked up in the line that is really shown at this height, because the
    // header's cells may be split differently from the row's. Of several header lines the last one
    // counts.
    if (p.y() / qMax(1, LineHeight) < H)
        FTabData->GetHeaderText(H - 1, line);
    else
        FTabData->GetRowText(qMax(0, cell.Row), line);
    const qint32 column = (Scroller()->XPos * CharWidth + p.x()) / qMax<int>(1, CharWidth);
    cell.Col = CellAtCharOf(line, column - 1);
    return cell;
}

// ---------------------------------------------------------------------------------------- layout

void TTab::ResetLayout()
{
    // Until a row is loaded, the first header line stands in for the current line, which gives
    // FCellCount and the first scroll measures a sensible value. Without a table one blank cell
    // takes that part.
    if (FTabData) {
        FTabData->GetHeaderText(0, FLine);
        FTabData->AddView(this);
    } else {
        FLine = QStringLiteral(" ");
        FCurCol = FCurRow = 0;
    }
    FCellCount = FLine.isEmpty() ? 0 : qint32(FLine.count(GetSeparator()[0])) + 1;
    FSelStart = FSelEnd = FAnchor = CurrentCell();
    // A last painted end in row -1 means that no selection has been painted, so
    // InvalidateSelectionChange leaves the old rectangle out.
    FLastSelStart = {0, 0};
    FLastSelEnd = {-1, -1};
    const qint32 rows = FTabData ? GetRowCount() : 1;
    // A new scroller each time: style and header height are given to its constructor. SetScroller
    // takes over its ownership.
    auto scroller = std::make_unique<TTabScroller>(this, GetScrollBarStyle(), FTabData ? GetHeaderLineCount() : 1, 1,
                                                   1, 1, FTabData ? rows : 1);
    scroller->TrackMode = Tracking();
    scroller->AutoOrg = false;
    SetScroller(std::move(scroller));
    FPlacing = false;
    FEditorAllowed = true;
    FRefreshEditorText = false;
    FColumnSelection = false;
    // Comes last, since it needs the new scroller to give it units, page sizes and ranges.
    RelayoutClient();
}

void TTab::Recreate()
{
    ResetLayout();
    viewport()->update();
}

void TTab::RelayoutClient()
{
    if (!Scroller())
        return;
    // Sizes build on each other here: units and header lines first, page sizes from them, then the
    // rows that fill the page, then the scroll ranges, and the editor's place at the end. A
    // minimised window has no usable size and keeps the old values.
    if (FTabData && FLine.isEmpty())
        FTabData->GetHeaderText(0, FLine);
    if (isMinimized() || !FTabData)
        return;
    Scroller()->SetUnits(CharWidth, LineHeight);
    TabScroller()->HeaderRows = GetHeaderLineCount();
    TabScroller()->UpdatePageSizes();
    // Whole characters that fit after half a character is kept free: 805 pixels at 8 per character
    // give (805 - 4) / 8 = 100.
    FPageWidth = qMax(1, int((viewport()->width() - CharWidth / 2.0) / qMax<int>(1, CharWidth)));
    // Appends rows until there is one more than fits on the page: 18 rows on a page of 20 grow to
    // 21. A refused insertion (read-only, thumb being dragged, or the table says no) ends the
    // loop, so it cannot run on without progress.
    while (FillsWindow() && PageRows() >= GetRowCount() && TryInsertRow(GetRowCount())) {
    }
    UpdateRanges();
    FollowEditor();
}

void TTab::UpdateRanges()
{
    if (!Scroller() || !FTabData)
        return;
    // MeasureHeader goes before the use of LineWidth. A line of 150 characters on a page of 100
    // gives a range of 51, which leaves the line's end plus one column in view; 50 rows on a page
    // of 20 give 30.
    FTabData->MeasureHeader();
    Scroller()->SetRange(qMax(0, FTabData->LineWidth - FPageWidth + 1), GetRowCount() - PageRows());
}

void TTab::FollowEditor()
{
    if (!FEditor)
        return;
    const QRect r = GetCurrentCellRect();
    FEditor->move(r.left(), r.top());
    FEditor->AdjustBounds();
}

void TTab::Loaded()
{
    TFontWindow::Loaded();
    UpdateHeaderButtonSize();
}

// Line heights under 19 give 9 pixels, larger ones 0.45 of the height: 40 gives 18. Painting and
// hit test both use the result.
void TTab::UpdateHeaderButtonSize()
{
    // From the line height of the font as measured: the creation font's is only a stand-in.
    FButtonSize = LineHeight < 19 ? 9 : int(std::nearbyint(0.45 * LineHeight));
}

void TTab::resizeEvent(QResizeEvent *event)
{
    TFontWindow::resizeEvent(event);
    RelayoutClient();
}

void TTab::changeEvent(QEvent *event)
{
    // The editor's rectangle was made with the old font, so it closes before the base class takes
    // the new one. Button size and layout come after the base call, when the new character sizes
    // are known.
    if (event->type() == QEvent::FontChange)
        CloseEditor();
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        CloseEditor();
    TFontWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateHeaderButtonSize();
        RelayoutClient();
        if (hasFocus())
            ShowCurrentCell(false, false);
    }
    if (event->type() == QEvent::EnabledChange)
        InvalidateSelectionChange();
}

// ---------------------------------------------------------------------------------- rows, lines

bool TTab::LoadLine(qint32 &row)
{
    // Brings the row's text into FLine and its cell count into FCellCount. A row at or past the
    // end first tries to append one, which is how moving down from the last row makes the table
    // grow. With 5 rows, row 5 becomes a new row and the answer is true; if the insertion is
    // refused, row is set to 4, its text is loaded and the answer is false. Since row is written
    // to, callers pass a copy. A negative row clears the line.
    bool result = false;
    if (!FTabData) {
        FLine.clear();
    } else {
        if (row >= GetRowCount())
            InsertRowAt(row);
        const qint32 count = GetRowCount();
        if (row >= count) {
            row = count - 1;
            if (row >= 0)
                FTabData->GetRowText(row, FLine);
            else
                FLine.clear();
        } else if (row < 0) {
            FLine.clear();
        } else {
            FTabData->GetRowText(row, FLine);
            result = true;
        }
    }
    // An empty line has no cells at all; otherwise there is one cell more than separators, so
    // "a|b|" has three.
    FCellCount = FLine.isEmpty() ? 0 : qint32(FLine.count(GetSeparator()[0])) + 1;
    return result;
}

bool TTab::FillsWindow() const { return FTabData && FTabData->FillsWindowWithRows; }

// Lowest step of an insertion: it asks the table and touches neither Modified nor the scroll
// range. While the scroll thumb is dragged it refuses, so dragging to the end does not add rows.
bool TTab::TryInsertRow(qint32 row)
{
    if (FReadOnly || ThumbTracking || !FTabData)
        return false;
    return FTabData->DoInsRow(row);
}

bool TTab::TryDeleteRow(qint32 row)
{
    if (FReadOnly || !FTabData)
        return false;
    return FTabData->DoDelRow(row);
}

// Inserts before the given row, or appends when row is past the end. Throws ETabError at the row
// limit; other refusals answer false. The caller repaints.
bool TTab::InsertRowAt(qint32 row)
{
    if (FReadOnly || !Scroller() || !FTabData)
        return false;
    const qint32 count = GetRowCount();
    if (count >= MaxTableRows)
        throw ETabError(LoadNumberedText(3198));
    row = qMin(row, count);
    if (!TryInsertRow(row))
        return false;
    FTabData->Modified = 1;
    // Columns did not change, so XRange is handed back as it is and just the number of rows is
    // new.
    Scroller()->SetRange(Scroller()->XRange, GetRowCount() - PageRows());
    return true;
}

// Removes one row and keeps the window usable. The editor closes without a commit, since its text
// belonged to the removed row; then a page-filling table gets a row back, the range follows the
// new count, and an editor is placed on whatever row now has this number.
bool TTab::DeleteRowAt(qint32 row)
{
    if (FReadOnly || row >= GetRowCount() || !TryDeleteRow(row))
        return false;
    FTabData->Modified = 1;
    CloseEditor();
    if (FillsWindow() && PageRows() >= GetRowCount())
        InsertRowAt(GetRowCount());
    if (Scroller())
        Scroller()->SetRange(Scroller()->XRange, GetRowCount() - PageRows());
    PlaceEditor();
    return true;
}

// Text of a shown cell without code and outer blanks. CellStart and CellLength read FLine, so the
// asked row is put there for the two calls and the current line returns afterwards.
QString TTab::GetCellText(qint32 row, qint32 column)
{
    if (!FTabData)
        return {};
    QString line;
    FTabData->GetRowText(row, line);
    const QString saved = FLine;
    FLine = line;
    const qint32 start = CellStart(column);
    const qint32 length = CellLength(column);
    FLine = saved;
    return line.mid(start, length).trimmed();
}

// The text as it is to be edited: the shown text goes in as a default and the table may replace
// it. FCurRow names the asked row during the table's call and is put back at once.
QString TTab::GetCellEditText(qint32 row, qint32 column)
{
    if (!FTabData)
        return {};
    const qint32 savedRow = FCurRow;
    FCurRow = row;
    QString text = GetCellText(row, column);
    FTabData->GetCellEditText(row, column, text);
    FCurRow = savedRow;
    return text;
}

// ------------------------------------------------------------------------------ current cell

qint32 TTab::PreviouslyHighlightedRow() const
{
    // The row whose highlight has to be wiped after a move, or -1. It reads the selection and
    // FCurRow, so it has to be asked before MoveTo changes them.
    if (FHighlightCurrentLine && FSelStart.Row == FSelEnd.Row && FSelStart.Row == FCurRow)
        return FCurRow;
    return -1;
}

// Sets current cell, selection and anchor without scrolling; ShowCurrentCell does the visible
// part. With extend the anchor stays and the selection spans from it to the target, otherwise all
// of them collapse onto the target. False means that an extended move ended on the current cell
// and nothing changed. In an empty table the row becomes -1. An open editor closes uncommitted
// once several cells are selected, so callers commit first.
bool TTab::MoveTo(TTabPos target, bool extend)
{
    target.Row = qMin(target.Row, GetRowCount() - 1);
    const qint32 previous = PreviouslyHighlightedRow();
    // During a fill drag the mouse may change rows but not columns: the target takes the edge
    // opposite the anchor. When columns 2 to 4 are filled, anchor 2 gives target 4 and anchor 4
    // gives target 2, so the full width stays selected.
    if (FFillSourceRow >= 0)
        target.Col = FFillCol1 == FAnchor.Col ? FFillCol2 : FFillCol1;
    if (extend) {
        if (target.Col == FCurCol && target.Row == FCurRow)
            return false;
        FSelStart = Normalised(FAnchor, target, FSelEnd);
    } else {
        FSelStart = FSelEnd = FAnchor = target;
    }
    FCurCol = target.Col;
    FCurRow = target.Row;
    if (HasSelection())
        CloseEditor();
    if (previous >= 0)
        InvalidateRow(previous);
    if (FHighlightCurrentLine && FSelStart.Row == FSelEnd.Row && FSelStart.Row == FCurRow)
        InvalidateRow(FCurRow);
    return true;
}

// The visible half of a move: repaint the selection's change, scroll the cell into view, then
// settle the focus. ScrollIntoView may lower the column to the row's last cell, so the cell is
// taken back from it. With several cells selected the window itself gets the focus; a single cell
// gets an editor unless one is already on it.
void TTab::ShowCurrentCell(bool repaint, bool focus, bool keepRow)
{
    if (repaint)
        InvalidateSelectionChange();
    TTabPos cell = CurrentCell();
    ScrollIntoView(cell, keepRow);
    FCurCol = cell.Col;
    FCurRow = cell.Row;
    if (focus && isEnabled() && isVisible()) {
        if (HasSelection() || FSelStart.Col < 0 || FSelStart.Row < 0)
            setFocus();
        else if (!FEditor || FEditor->Cell().Col != FCurCol || FEditor->Cell().Row != FCurRow)
            PlaceEditor();
    }
}

// Scrolls so that the cell is visible, and loads its row into FLine on the way. The vertical part
// looks at FCurRow, not at cell.Row, so the current row has to be set before the call.
void TTab::ScrollIntoView(TTabPos &cell, bool keepRow)
{
    if (!Scroller() || cell.Col < 0 || cell.Row < 0 || !FTabData)
        return;
    qint32 row = cell.Row;
    // When the row did not exist and could not be appended, LoadLine has changed the number;
    // scrolling to the replacement would show a cell nobody asked for.
    if (!LoadLine(row) && row != cell.Row)
        return;
    if (FLine.isEmpty())
        return;
    cell.Col = qMax(0, qMin(cell.Col, FCellCount - 1));
    const qint32 s = FTabData->FindCellStart(cell.Col, FLine);
    qint32 n = CellLength(cell.Col);
    // Cells whose edit style has bit 0x10 need two more columns in view than their text.
    if (FTabData->GetCellEditStyle(cell.Row, FTabData->DataColumn(cell.Col)) & 0x10)
        n += 2;
    const qint32 X = Scroller()->XPos, Y = Scroller()->YPos;
    qint32 newY = Y;
    // With keepRow the current row becomes the first visible one. Otherwise the shortest way
    // counts: for YPos 10 and 20 page rows, rows 10 to 29 are visible, and row 35 gives 35 - 20 +
    // 1 = 16.
    if (keepRow || FCurRow < Y)
        newY = FCurRow;
    else if (FCurRow > Y + PageRows() - 1)
        newY = FCurRow - PageRows() + 1;
    // A cell that ends past the right edge is pulled in: start 95, length 10 and page width 100
    // give 105 - 100 + 1 = 6. A cell that starts left of the window or is wider than the page is
    // shown from its start instead.
    qint32 newX = X + FPageWidth - 1 < s + n ? s + n - FPageWidth + 1 : X;
    if (!(s >= X && FPageWidth >= n))
        newX = s;
    if (newX == X && newY == Y)
        return;
    // The editor sits at a pixel position of the old scroll state, so it closes first;
    // ShowCurrentCell places a new one when it has the focus to give.
    CloseEditor();
    Scroller()->ScrollTo(newX, newY);
}

// With a selection open, the same row is not a no-op: the move then collapses the selection to one
// cell. The row is limited to the existing ones.
void TTab::SetCurrentRow(qint32 row)
{
    if (row == FCurRow && !HasSelection())
        return;
    row = qMax(0, qMin(row, GetRowCount() - 1));
    MoveTo({FCurCol, row}, false);
    ShowCurrentCell(true, true);
}

void TTab::SetCurrentCol(qint32 cell)
{
    if (cell == FCurCol && !HasSelection())
        return;
    MoveTo({cell, FCurRow}, false);
    ShowCurrentCell(true, true);
}

// The row goes first, because the column is limited to the number of cells in the row that is
// current then. Both setters return early when nothing changes, so the editor is asked for once
// more at the end.
void TTab::SetCurrentCell(qint32 row, qint32 cell)
{
    SetCurrentRow(row);
    SetCurrentCol(cell);
    PlaceEditor();
}

void TTab::SelectRow(qint32 row, bool keepAnchor, bool focus, bool repaint)
{
    CloseEditor();
    ShowCurrentCell(repaint, focus);
    LoadLine(row);
    // The row was loaded just before, so FCellCount is its own. The end column is one past the
    // last cell; GetRangeRect and the copy loop limit it to the last one.
    FSelStart = {0, row};
    FSelEnd = {FCellCount, row};
    if (!keepAnchor) {
        FAnchor.Row = row;
        FCurRow = row;
    }
    FCurCol = Scroller() ? Scroller()->XPos : 0;
    FAnchor.Col = FCurCol;
    FHasFocus = true;
    ShowCurrentCell(repaint, focus);
}

// Selects whole columns from the anchor to the given cell: with the anchor in column 3, a drag to
// column 1 selects 1 to 3. The current row becomes the first visible one, so the selection of all
// rows does not make the window scroll.
void TTab::SelectColumns(qint32 cell, bool keepAnchor)
{
    CloseEditor();
    if (!keepAnchor) {
        FAnchor.Col = cell;
        FCurCol = cell;
    }
    FSelStart = {qMin(FAnchor.Col, cell), 0};
    FSelEnd = {qMax(FAnchor.Col, cell), GetRowCount() - 1};
    const qint32 Y = Scroller() ? Scroller()->YPos : 0;
    FCurRow = Y;
    FAnchor.Row = Y;
    InvalidateSelectionChange();
}

// ---------------------------------------------------------------------------------- invalidation

void TTab::InvalidateRange(qint32 cell1, qint32 row1, bool erase, qint32 row2, qint32 cell2)
{
    // Rows past the end are limited to the last, which is -1 for an empty table and ends the call.
    // Column limits come from the line loaded at the moment, but the full width is repainted
    // anyway.
    const qint32 last = GetRowCount() - 1;
    row1 = qMin(row1, last);
    row2 = qMin(row2, last);
    cell1 = qMin(cell1, qMax(0, FCellCount - 1));
    cell2 = qMin(cell2, qMax(0, FCellCount - 1));
    if (row1 < 0 || row2 < 0)
        return;
    const QRect r = GetRangeRect({cell1, row1}, {cell2, row2});
    // Cells of other rows may be wider than the current line's: repaint the whole band.
    viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
}

// A negative row is ignored, so the -1 of PreviouslyHighlightedRow does no harm. The huge last
// column is cut to the line's last cell.
void TTab::InvalidateRow(qint32 row)
{
    if (row >= 0)
        InvalidateRange(0, row, false, row, 2147483647);
}

void TTab::ViewInvalidateCells(qint32 col1, qint32 row1, qint32 col2, qint32 row2, bool erase)
{
    InvalidateRange(col1, row1, erase, qMin(row2, GetRowCount() - 1), col2);
}

void TTab::ShowPosition()
{
    // Rows and columns count from 0 inside and from 1 for the user.
    ApplPosLine().SetText(QStringLiteral("%1 : %2").arg(FCurRow + 1).arg(FCurCol + 1));
}

// Repaints just what differs between the selection painted last and the present one. When rows 2
// to 4 grow to 2 to 5, the common inside stays untouched and the frames and the new row are drawn.
// Calls without a change cost no painting beyond the position text.
void TTab::InvalidateSelectionChange()
{
    ShowPosition();
    if (FSelStart.Col == FLastSelStart.Col && FSelStart.Row == FLastSelStart.Row && FSelEnd.Col == FLastSelEnd.Col &&
        FSelEnd.Row == FLastSelEnd.Row)
        return;
    QRegion region;
    QRect oldRect, newRect;
    if (FLastSelEnd.Row >= 0 && GetRowCount() > 0)
        oldRect = GetRangeRect(FLastSelStart, FLastSelEnd).adjusted(-1, -1, 1, 1);
    if (GetRowCount() > 0)
        newRect = GetRangeRect(FSelStart, FSelEnd).adjusted(-1, -1, 1, 1);
    region = QRegion(oldRect).united(newRect);
    // The inside of each rectangle leaves out a rim, wider at the bottom, for the frame lines, so
    // an old frame is wiped even where both selections overlap.
    const QRect inner = oldRect.adjusted(3, 3, -3, -5).intersected(newRect.adjusted(3, 3, -3, -5));
    if (!inner.isEmpty())
        region = region.subtracted(inner);
    viewport()->update(region);
    // Remembered after the region is computed: the next call compares with these values.
    FLastSelStart = FSelStart;
    FLastSelEnd = FSelEnd;
}

// ------------------------------------------------------------------------------------- painting

void TTab::Paint(QPainter &painter, const QRect &paintRect)
{
    painter.fillRect(paintRect, ColorValueToQColor(Color));
    if (!FTabData || !Scroller())
        return;
    TabSelectionColor() = StyleColor(QStringLiteral("St_Flat_Selection"));
    // The flags describe the whole window's state and go to each line drawn. A focused editor
    // counts as focus of the table, so the look does not change when a cell is being edited.
    quint16 flags = LineFlags::Screen;
    if (!isEnabled())
        flags |= LineFlags::Disabled;
    if (!hasFocus() && !(FEditor && FEditor->hasFocus()))
        flags |= LineFlags::NoFocus;
    // Rows may have been removed since the editor was placed; it must not stay over a row that is
    // gone.
    if (FEditor && FCurRow >= GetRowCount())
        CloseEditor();
    // ViewRowsChanged just sets this flag, so many row changes in a row cost one recount, done
    // here before anything is measured.
    if (FRecount) {
        FRecount = false;
        while (FillsWindow() && PageRows() >= GetRowCount() && TryInsertRow(GetRowCount())) {
        }
        TabScroller()->HeaderRows = GetHeaderLineCount();
        TabScroller()->UpdatePageSizes();
        UpdateRanges();
    }
    const qint32 w = CharWidth, h = LineHeight, H = GetHeaderLineCount();
    const qint32 X = Scroller()->XPos, Y = Scroller()->YPos;
    QRect R = paintRect;
    // First character column to draw, starting half a character or more before the damaged area so
    // that cut characters are drawn whole. At 8 pixels per character, left 16 gives 1 and left 20
    // gives 2; left 0 is truncated to 0.
    const qint32 c0 = qint32(std::trunc(double(R.left()) / w - 0.4999999));
    R.setLeft(c0 * w);
    TPaintLineData data;
    data.FirstChar = c0;
    data.CharWidth = w;
    data.CharHeight = CharHeight;
    data.BackColor = Color;
    data.HeaderColor = HeaderColor;
    data.TextColor = isEnabled() ? QColorToColorValue(palette().color(QPalette::WindowText)) : LineColors::clGrayText;
    data.Window = this;
    painter.setFont(font());
    // Draws a line from the cell at the left edge of the damaged area and not from the line's
    // start. The text handed on begins after the cell's code, so the code travels separately in
    // CellCode. FLine is swapped for the measuring calls and put back before the table draws.
    auto drawFrom = [&](const QString &line, qint32 index, quint16 lineFlags, int top) {
        const qint32 cell = CellAtCharOf(line, X + c0 - 1);
        const QString saved = FLine;
        FLine = line;
        QChar code;
        const qint32 start = CellStartAndCode(cell, code);
        FLine = saved;
        data.FirstColumn = cell;
        data.Text = line.mid(start);
        data.CellCode = code;
        const qint32 left = (FTabData->FindCellStart(cell, line) - X) * w;
        const QRect lineRect(QPoint(left, top), QPoint(R.right(), top + h - 1));
        FTabData->DrawLine(index, painter, lineFlags, lineRect, data);
    };

    if (R.top() < H * h) {
        for (qint32 i = 0; i < H; ++i) {
            if (i * h + h <= R.top() || i * h > R.bottom() || FTabData->LineWidth < X + c0)
                continue;
            QString line;
            FTabData->GetHeaderText(i, line);
            drawFrom(line, i, flags | LineFlags::Header, i * h);
        }
        // Buttons of the header cell under the mouse, on the first header line. HeaderButtonAt
        // tests the same places with its own arithmetic, so a moved or resized button needs a
        // change in both.
        if (ShowFormatBtn && FHotHeaderCell >= 0 && H > 0) {
            QString line;
            FTabData->GetHeaderText(0, line);
            const int left = (FTabData->FindCellStart(FHotHeaderCell, line) - X) * w;
            const QString saved = FLine;
            FLine = line;
            const int right = left + (CellLength(FHotHeaderCell) + 1) * w;
            FLine = saved;
            const int b = FButtonSize;
            painter.save();
            painter.setPen(ColorValueToQColor(LineColors::clBtnShadow));
            painter.setBrush(ColorValueToQColor(HeaderColor));
            if (FTabData->FormatEnabled) {
                const QRect hide(right - b - 1, 0, b, b);
                painter.drawRect(hide);
                painter.drawLine(hide.topLeft() + QPoint(2, 2), hide.bottomRight() - QPoint(2, 2));
                painter.drawLine(hide.topRight() + QPoint(-2, 2), hide.bottomLeft() + QPoint(2, -2));
                if (FTabData->CanShowColumnRight(FHotHeaderCell)) {
                    const QRect show(right - b - 1, h - 3 - b, b, b);
                    painter.drawRect(show);
                    painter.drawText(show, Qt::AlignCenter, QStringLiteral(">"));
                }
                if (FTabData->CanShowColumnLeft(FHotHeaderCell)) {
                    const QRect show(left, h - 3 - b, b, b);
                    painter.drawRect(show);
                    painter.drawText(show, Qt::AlignCenter, QStringLiteral("<"));
                }
            }
            if (FTabData->SortEnabled && GetRowCount() > 1) {
                const QRect sort(left, 0, b, b);
                painter.drawRect(sort);
                painter.drawLine(sort.center().x(), sort.top() + 2, sort.center().x(), sort.bottom() - 2);
                painter.setBrush(painter.pen().color());
                painter.drawPolygon(QPolygon({QPoint(sort.left() + 2, sort.center().y()),
                                              QPoint(sort.right() - 2, sort.center().y()),
                                              QPoint(sort.center().x(), sort.bottom() - 2)}));
            }
            painter.restore();
        }
        FTabData->MeasureHeader();
        painter.setPen(ColorValueToQColor(LineColors::clBtnShadow));
        painter.drawLine(0, H * h - 1, int((FTabData->LineWidth + 0.5) * w), H * h - 1);
    }
    // One row more than the page holds, because the last one may be partly visible. Reaching the
    // table's end appends a row when the table fills its window.
    qint32 lastRow = Y + PageRows();
    if (lastRow >= GetRowCount()) {
        if (FillsWindow())
            InsertRowAt(GetRowCount());
        lastRow = GetRowCount() - 1;
    }
    qint32 lastDrawn = -1;
    painter.save();
    // Intersected with the painter's clip, so rows do not run into the header and nothing outside
    // the damaged area is touched.
    painter.setClipRect(QRect(0, H * h, viewport()->width(), viewport()->height()), Qt::IntersectClip);
    for (qint32 row = Y; row <= lastRow; ++row) {
        const int top = (H + row - Y) * h;
        // Counted before the test that skips undamaged rows; otherwise the area below the last row
        // would be filled from the wrong height.
        lastDrawn = row;
        if (top + h <= R.top() || top > R.bottom() || FTabData->LineWidth < X + c0)
            continue;
        QString line;
        FTabData->GetRowText(row, line);
        quint16 rowFlags = flags;
        if (FHighlightCurrentLine && row == FCurRow && FSelStart.Row == FSelEnd.Row)
            rowFlags |= LineFlags::CurrentLine;
        drawFrom(line, row, rowFlags, top);
    }
    painter.restore();
    const QColor background = ColorValueToQColor(Color);
    if (lastDrawn == GetRowCount() - 1) {
        const int bottom = (H + lastDrawn + 1 - Y) * h;
        painter.fillRect(QRect(0, bottom, viewport()->width(), viewport()->height() - bottom), background);
    }
    const int rightOfTable = (FTabData->LineWidth - X + 1) * w;
    painter.fillRect(QRect(rightOfTable, 0, viewport()->width() - rightOfTable, viewport()->height()), background);

    // Selection over the finished lines.
    const QRect sel = GetRangeRect(FSelStart, FSelEnd);
    if (HasSelection() && !sel.isEmpty()) {
        // The selection is tinted by multiplying, which darkens the background and leaves the text
        // readable, so it has to come after the lines. The top pixel row stays out of the tint.
        QRect mask = sel.adjusted(0, 1, 0, 0);
        // In a fill drag the source row, at the top or the bottom of the selection, stays without
        // tint: it shows what is copied, the tinted rows where it goes.
        if (FSelStart.Row != FSelEnd.Row && FFillSourceRow == FSelStart.Row)
            mask.setTop(sel.top() + h + 1);
        else if (FSelStart.Row != FSelEnd.Row && FFillSourceRow == FSelEnd.Row)
            mask.setBottom(sel.bottom() - h - 1);
        painter.save();
        painter.setClipRect(QRect(0, H * h, viewport()->width(), viewport()->height()));
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(mask, ColorValueToQColor(TabSelectionColor()));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // A black frame two pixels wide with a thin line in the background colour inside it, then
        // the fill handle on top of both.
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(sel.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(background, 1));
        painter.drawRect(sel.adjusted(2, 2, -3, -3));
        if (FillHandleEnabled()) {
            const QRect handle = GetFillHandleRect();
            painter.fillRect(handle, Qt::black);
            painter.setPen(background);
            painter.drawRect(handle.adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }
    // Painting must end with the current row in FLine, because the editor's placing and measuring
    // build on it.
    qint32 row = FCurRow;
    LoadLine(row);
    // The new text is put in under the user's hands, so the editor's selection is read before and
    // set again after it.
    if (FRefreshEditorText && FEditor) {
        qint32 a, b;
        FEditor->GetSelection(a, b);
        FEditor->SetText(FLine.mid(CellStart(FCurCol), CellLength(FCurCol)));
        FEditor->SetSelection(a, b);
    }
    FRefreshEditorText = false;
    if (OnPaint)
        OnPaint(this);
}

// ---------------------------------------------------------------------------------------- editor

void TTab::PlaceEditor()
{
    // Puts an editor on the current cell, or keeps the one that is already there. The column is
    // limited first by the line at hand; then the current row is loaded for code, start and
    // length. Without permission, visibility or text it ends early and the cell-enter handlers are
    // not called.
    FCurCol = qMax(0, qMin(FCurCol, FCellCount - 1));
    qint32 row = FCurRow;
    LoadLine(row);
    QChar code;
    const qint32 start = CellStartAndCode(FCurCol, code);
    const qint32 length = CellLength(FCurCol);
    if (!FEditorAllowed || !isVisible() || FLine.isEmpty())
        return;
    const bool visibleRow =
        !Scroller() || (FCurRow >= Scroller()->YPos && FCurRow <= Scroller()->YPos + PageRows() - 1);
    if (FTabData && isEnabled() && GetRowCount() > 0 && visibleRow) {
        FPlacing = true;
        // An editor on another cell goes first. CloseEditor leaves FPlacing false when it is done,
        // so the flag is raised again for the rest of the placing.
        if (FEditor && (FEditor->Cell().Col != FCurCol || FEditor->Cell().Row != FCurRow)) {
            FPlacing = false;
            CloseEditor();
            FPlacing = true;
        }
        if (!FEditor && !FColumnSelection) {
            FCurRow = qMin(FCurRow, GetRowCount() - 1);
            const QRect rect = GetCurrentCellRect();
            quint16 style = 0;
            quint8 btn = 0;
            // The cell's code gives the first choice of style: P and O bring a button (kind 3), D
            // and R share 0x102, X is blue, "-" is not filled and D is disabled as well. The table
            // can then change it through GetCellEditOptions.
            if (code == QLatin1Char('P'))
                style |= TabEditStyle::ButtonInside;
            if (code == QLatin1Char('O'))
                style |= TabEditStyle::ButtonBeyond;
            if (style)
                btn = 3;
            if (code == QLatin1Char('D') || code == QLatin1Char('R'))
                style |= 0x102;
            if (code == QLatin1Char('X'))
                style |= TabEditStyle::BlueText;
            if (code == QLatin1Char('-'))
                style |= TabEditStyle::NotFilled;
            if (code == QLatin1Char('D'))
                style |= TabEditStyle::Disabled;
            qint32 maxLen = length + 1;
            quint8 charset = 1;
            // Digits 0 to 8 choose an entry of the character set table, so "3" takes entry 3; "9"
            // is left out and keeps the default 1.
            if (code.isDigit() && code.unicode() < '9')
                charset = CellCharsetTable()[code.unicode() - '0'];
            QString text = FLine.mid(start, length);
            const qint32 dataCol = FTabData->DataColumn(FCurCol);
            FTabData->GetCellEditText(FCurRow, dataCol, text);
            void *params = nullptr;
            FTabData->GetCellEditOptions(FCurRow, dataCol, maxLen, style, btn, params);
            // A table that answers 0 leaves the length to the window: the present text plus one
            // character.
            if (maxLen == 0)
                maxLen = length + 1;
            // The table may have overwritten the style, so what the code demands is enforced
            // again: these cells lose the 0x11 bits, and "-" and D get their marks back.
            if (code == QLatin1Char('-') || code == QLatin1Char('D') || code == QLatin1Char('N') ||
                code == QLatin1Char('X') || (code == QLatin1Char('R') && (btn == 1 || btn == 3)))
                style &= ~quint16(0x11);
            if (code == QLatin1Char('-'))
                style |= TabEditStyle::NotFilled;
            if (code == QLatin1Char('D'))
                style |= TabEditStyle::Disabled;
            // Red marks a cell that is read-only by its kind. In a read-only table that would say
            // nothing, so the colour is left out there.
            if ((style & TabEditStyle::ReadOnlyKind) && !FReadOnly)
                style |= TabEditStyle::RedText;
            // The untyped pointer is a QObject just when the style says so; with other styles it
            // must not be cast.
            QObject *varCat = (style & TabEditStyle::VarCatParams) ? static_cast<QObject *>(params) : nullptr;
            if (FReadOnly && btn == 1)
                btn = 0;
            QObject *field = FTabData->GetCellField(FCurRow, FCurCol);
            auto *editor = new TTabEdit(this, charset, btn, style, varCat, CurrentCell(), maxLen, rect, text, field);
            FEditor = editor;
            editor->setToolTip(toolTip());
            const bool readOnlyCode = code == QLatin1Char('-') || code == QLatin1Char('N') ||
                                      code == QLatin1Char('R') || code == QLatin1Char('X');
            // Several sources can each lock the editor: the cell's code, the style from the table
            // and the window's own read-only state. None of them can unlock what another has
            // locked.
            editor->SetReadOnly(readOnlyCode || (style & TabEditStyle::PickOnly) || FReadOnly ||
                                (style & TabEditStyle::ReadOnlyKind));
            // The editor's show runs field code; a failure is shown and must not unwind through
            // the event loop.
            try {
                editor->show();
                editor->setFocus();
            } catch (...) {
                ErrorBoxText(ExceptionText(std::current_exception()));
            }
        }
        FPlacing = false;
        viewport()->update();
        ShowPosition();
    }
    // Reported even when no editor was created, for instance for a disabled window or a row
    // scrolled out of view, so followers of the current cell stay informed.
    if (OnCellEnter && FTabData && GetRowCount() > 0)
        OnCellEnter(this, qMin(FCurRow, GetRowCount() - 1), FTabData->DataColumn(FCurCol));
    if (FTabData)
        FTabData->CellEnter(FCurRow, FCurCol);
}

// Removes the editor and drops its text. FEditor is cleared first, so the handlers that run during
// the rest find no editor. The focus goes to the window while FPlacing is set, which keeps
// focusInEvent from placing a new editor at once. Deletion is delayed, because the call can come
// from one of the editor's own events.
void TTab::CloseEditor()
{
    if (!FEditorAllowed || !FEditor)
        return;
    FPlacing = true;
    TTabEdit *editor = FEditor.data();
    FEditor = nullptr;
    const QRect covered = editor->geometry().adjusted(-1, -1, 1, 1);
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus();
    // Detached after the focus has moved, so the dying editor is no child of the window any more
    // while it waits for deletion.
    editor->setParent(nullptr);
    viewport()->update(covered);
    FPlacing = false;
}

bool TTab::SetCellText(qint32 row, qint32 cell, bool force, const QString &text)
{
    // A read-only table answers true: there is nothing to report, and callers treat false as a
    // refused text.
    if (FReadOnly || !FTabData)
        return true;
    if (row >= GetRowCount())
        return InsertRowAt(row);
    // Cut before the first NUL, TAB, CR, LF or separator; read through a view, so the text is not copied.
    const QStringView view(text);
    qsizetype length = 0;
    // A cell holds one piece of a line, so "12", TAB, "7" is stored as "12". A separator let
    // through would shift all later cells of the row.
    while (length < view.size() && !IsCellEnd(view[length], FTabData->Separator))
        ++length;
    const QString cut = length == view.size() ? text : view.first(length).toString();
    FTabData->LinkRowRecord(row);
    // Without force, cells with the codes "-", "D" and "R" keep their text and the answer is still
    // true, so a paste or fill runs over them without an error. GetCellCode reads FLine, hence the
    // swap.
    if (!force) {
        QString line;
        FTabData->GetRowText(row, line);
        const QString saved = FLine;
        FLine = line;
        const QChar code = GetCellCode(cell);
        FLine = saved;
        if (code == QLatin1Char('-') || code == QLatin1Char('D') || code == QLatin1Char('R'))
            return true;
    }
    // The table gets the text twice: trimmed in capitals and as typed. The result is also left in
    // the editor, where EditorFocusLost reads it to avoid a second commit.
    const bool ok = FTabData->SetCellText(row, cell, cut.trimmed().toUpper(), cut);
    if (FEditor)
        FEditor->LastCommitResult = ok;
    return ok;
}

// False stops the command that asked. A missing or locked list answers true and drops the item, so
// changes made without recording, such as those of an undo itself, can go on.
bool TTab::AddUndo(std::unique_ptr<TUndoItem> item)
{
    TTabUndo *list = FTabData ? FTabData->UndoList() : nullptr;
    if (!list || list->Locked)
        return true;
    return list->AddUndoItem(std::move(item));
}

void TTab::MakeVisible()
{
    if (OnMakeVisible && !isVisible() && (!FTabData || FTabData->Visible())) {
        OnMakeVisible(this);
        viewport()->update();
    }
}

// Writes the editor's text to the table and leaves the editor open. True when nothing had to be
// written or the table took the text; on false the editor is shown and focused again, and the
// caller must not leave the cell.
bool TTab::CommitEdit()
{
    if (GetRowCount() == 0 || !FEditor || FEditor->InButton())
        return true;
    TTabEdit *editor = FEditor.data();
    // The undo item is built from the window before the table changes, as it has to know the old
    // state. An untouched editor adds none.
    if (editor->GetModified()) {
        AddUndo(std::make_unique<TUndoCell>(*this));
        if (FTabData && FTabData->Modified == 0)
            FTabData->Modified = 1;
    }
    // Handlers of the table run inside SetCellText. With this flag down their calls to CloseEditor
    // do nothing and a loss of focus starts no second commit.
    FEditorAllowed = false;
    if (FCurCol < 0)
        FCurCol = 0;
    qint32 row = FCurRow;
    LoadLine(row);
    const QChar code = GetCellCode(FCurCol);
    bool ok = true;
    if (code != QLatin1Char('-') && code != QLatin1Char('D') && code != QLatin1Char('R')) {
        // The editor's text may hold markup; the table gets the characters it stands for.
        const QString text = MarkupToUnicode(editor->GetText(), true);
        ok = SetCellText(FCurRow, FCurCol, false, text);
        if (!ok) {
            MakeVisible();
            // Asked again because the handlers may have removed the editor in the meantime.
            if (FEditor) {
                FEditor->show();
                FEditor->setEnabled(true);
                FEditor->setFocus();
            }
        }
    }
    FEditorAllowed = true;
    return ok;
}

// For the mouse drag: a refused text puts the cursor back into the editor, and the drag stops
// there.
bool TTab::CommitEditOrRefocus()
{
    if (!FEditor)
        return true;
    const bool ok = CommitEdit();
    if (!ok && FEditor)
        FEditor->setFocus();
    return ok;
}

bool TTab::CommitEditSilently()
{
    TShowMessagesScope quiet(false);
    return CommitEdit();
}

void TTab::EditTextChanged(const QString &text)
{
    if (FTabData && FTabData->OnChangeCellText)
        FTabData->OnChangeCellText(FTabData, FCurRow, FCurCol, text);
}

// Commits when the focus leaves the editor. It does nothing while the window itself moves the
// focus, while the editor's button is in use, or when no widget gets the focus, as on a switch to
// another program.
void TTab::EditorFocusLost(QWidget *newFocus, bool committed)
{
    if (!FEditor || !FEditorAllowed || FPlacing || FEditor->InButton() || FEditor->KeepFocus || !newFocus)
        return;
    TTabEdit *editor = FEditor.data();
    // A commit that already succeeded through SetCellText is not repeated. It can also replace the
    // editor, so the pointer is compared before it is used again.
    const bool ok = editor->LastCommitResult || CommitEditSilently();
    if (FEditor != editor)
        return;
    editor->LastCommitResult = false;
    if (!ok)
        return;
    editor->CommittedBeforeFocusLoss = true;
    if (newFocus != this && newFocus != viewport()) {
        // Closing waits until the focus change is over. By then the editor may be another one or
        // have the focus back; the comparison with FEditor comes first, so a deleted editor is not
        // touched. Focus that went to the table itself leaves the editor to the table's own moves.
        QMetaObject::invokeMethod(
            this, [this, editor] {
                if (FEditor == editor && !editor->hasFocus())
                    CloseEditor();
            },
            Qt::QueuedConnection);
    }
}

bool TTab::ShowErrorItem(qint32 itemRow, qint32 itemColumn)
{
    if (OnBeforeShowError)
        OnBeforeShowError(this, itemRow, itemColumn);
    update();
    const qint32 previous = PreviouslyHighlightedRow();
    FocusControlOnPage(this);
    // A negative row means an error of the table as a whole and leads to the first cell. LoadLine
    // may correct the row when it lies past the end, so its answer is taken over.
    FCurRow = qMax(0, itemRow);
    qint32 row = FCurRow;
    LoadLine(row);
    FCurRow = qMax(0, row);
    if (GetRowCount() == 0 || !FTabData)
        return true;
    qint32 cell = itemRow < 0 ? 0 : FTabData->MapErrorColumn(FCurRow, itemColumn);
    // Column 255 stands for the whole row, which is then selected. Other columns are data columns
    // and have to be translated into shown cells, because hidden columns shift the count.
    if (itemColumn == 255 && itemRow >= 0) {
        FSelStart = FSelEnd = {cell, FCurRow};
        SelectRow(FCurRow, false, true, true);
    } else {
        if (itemRow >= 0) {
            // The data column's shown cell; a hidden column takes the nearest shown cell to its left.
            const qint32 shown = FTabData->ShownColumn(cell);
            cell = qMax(0, qMin(shown, FCellCount - 1));
        }
        FCurCol = cell;
        FSelStart = FSelEnd = FAnchor = CurrentCell();
    }
    if (previous >= 0)
        InvalidateRow(previous);
    if (isVisible())
        ShowCurrentCell(true, true);
    if (FHighlightCurrentLine && FSelStart.Row == FSelEnd.Row && FSelStart.Row == FCurRow)
        InvalidateRow(FCurRow);
    return true;
}

bool TTab::ShowCellHelp()
{
    // The first request in a window that never had the focus just gives it the focus; help needs a
    // current cell.
    if (FNeverFocused) {
        setFocus();
        FNeverFocused = false;
        return true;
    }
    if (!FTabData)
        return true;
    // The help may open windows and move the focus; the editor has to survive that.
    FEditorAllowed = false;
    QString hint;
    FTabData->GetCellHint(FCurRow, FCurCol, hint, toolTip());
    bool showDefault = true;
    FTabData->CellHelp(FEditor.data(), FCurRow, showDefault, hint, 0, FTabData->DataColumn(FCurCol));
    FEditorAllowed = true;
    bool result = true;
    if (showDefault && !IsBlankText(hint)) {
        // A hint has a short and a long part divided by "|": for "Length|Length of the beam" the
        // box shows "Length of the beam", while mouseMoveEvent shows "Length" as tool tip. Without
        // a bar the whole hint is shown.
        const qsizetype bar = hint.indexOf(QLatin1Char('|'));
        HelpBoxText(bar < 0 ? hint : hint.mid(bar + 1));
        result = false;
    }
    update();
    if (!result)
        SuppressNextHelpMessage();
    return result;
}

// ---------------------------------------------------------------------------------- model views

void TTab::ViewUpdateLayout()
{
    // Allowed again first, since CloseEditor would otherwise return without closing. After the
    // rebuild FLine is the header's, so the current row is loaded before the column is limited to
    // its cells.
    FEditorAllowed = true;
    CloseEditor();
    ResetLayout();
    viewport()->update();
    qint32 row = FCurRow;
    LoadLine(row);
    FCurCol = qMax(0, qMin(FCurCol, FCellCount - 1));
    FSelStart = FSelEnd = FAnchor = CurrentCell();
}

void TTab::ViewRowsChanged()
{
    // Counting waits for the next Paint, which may insert filling rows and then sets the pages and
    // ranges.
    FRecount = true;
    viewport()->update();
}

void TTab::ViewReset()
{
    CloseEditor();
    FRecount = true;
    ResetLayout();
    FSelStart = FSelEnd = FAnchor = CurrentCell();
    FLastSelStart = {0, 0};
    FLastSelEnd = {-1, -1};
    viewport()->update();
}

void TTab::ViewRecalc()
{
    // Lighter than ViewReset: the scroller stays and gets new ranges. The selection collapses onto
    // the current cell and is marked as not yet painted.
    CloseEditor();
    while (FillsWindow() && PageRows() >= GetRowCount() && !FReadOnly && TryInsertRow(GetRowCount())) {
    }
    if (Scroller() && FTabData) {
        TabScroller()->HeaderRows = GetHeaderLineCount();
        Scroller()->SetRange(qMax(0, FTabData->LineWidth - FPageWidth + 1), GetRowCount() - PageRows());
    }
    FSelStart = FSelEnd = FAnchor = CurrentCell();
    FLastSelStart = {0, 0};
    FLastSelEnd = {-1, -1};
    qint32 row = 0;
    LoadLine(row);
    viewport()->update();
}

bool TTab::ViewHasFocus() const { return hasFocus() || (FEditor && FEditor->hasFocus()); }

qint32 TTab::ViewWidthChars() const { return viewport()->width() / qMax<int>(1, CharWidth); }

qint32 TTab::ViewHeightLines() const { return viewport()->height() / qMax(1, LineHeight); }

// Tells the table's drawing which cells are the source of a fill drag in progress. As long as the
// drag has not left its row, no cell is.
bool TTab::ViewInFillRange(qint32 row, qint32 shownCol) const
{
    return FFillSourceRow >= 0 && row == FFillSourceRow && FSelStart.Row != FSelEnd.Row &&
           shownCol >= FSelStart.Col && shownCol <= FSelEnd.Col;
}

void TTab::ViewSetEditorText(const QString &text, bool insert)
{
    if (!FEditor)
        return;
    if (insert)
        FEditor->InsertVariable(text);
    else
        FEditor->SetTextFromList(text);
}

QObject *TTab::ViewEditor() const { return FEditor.data(); }

void TTab::Scrolled(qint32 x, qint32 y)
{
    FollowEditor();
    if (OnScroll)
        OnScroll(this, x, y);
}

void TTab::AutoScrolled(qint32 dx, qint32 dy)
{
    if (!Scroller())
        return;
    // The window has scrolled under a held mouse button; the selection's moving end follows to the
    // edge reached. Upward that is the first visible row, downward the last one of the page,
    // sideways the cell at the left or right edge, measured in the selection's first row.
    TTabPos target = CurrentCell();
    if (dy < 0)
        target.Row = Scroller()->YPos;
    else if (dy > 0)
        target.Row = Scroller()->YPos + PageRows() - 1;
    if (dx != 0) {
        QString line;
        if (FTabData)
            FTabData->GetRowText(FSelStart.Row, line);
        target.Col = CellAtCharOf(line, dx <= 0 ? Scroller()->XPos : Scroller()->XPos + FPageWidth);
    }
    if (FColumnSelection && (dx % 2) != 0)
        SelectColumns(target.Col, true);
    else {
        MoveTo(target, true);
        InvalidateSelectionChange();
    }
}

// ------------------------------------------------------------------------------------ keyboard

bool TTab::focusNextPrevChild(bool next)
{
    if (TabNextCell && FTabData && GetRowCount() > 0)
        return true;
    return TFontWindow::focusNextPrevChild(next);
}

void TTab::keyPressEvent(QKeyEvent *event)
{
    HandleKey(event->key(), event->modifiers());
    if (event->key() == Qt::Key_Tab && !TabNextCell) {
        event->ignore();
        focusNextChild();
        return;
    }
    // Left unaccepted, Return goes on to the parent, where a dialog can use it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !WantReturns) {
        event->ignore();
        return;
    }
    event->accept();
}

void TTab::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    static const int handled[] = {Qt::Key_Tab,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp, Qt::Key_PageDown,
                                  Qt::Key_End,  Qt::Key_Home,   Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,
                                  Qt::Key_Down, Qt::Key_F1,     Qt::Key_Backtab};
    // Other keys leave at once, before the commit, so typing does not write a half-finished text.
    if (std::find(std::begin(handled), std::end(handled), key) == std::end(handled) || !FTabData)
        return;
    // Help works in an empty table too, so it comes before the test for rows.
    if (key == Qt::Key_F1) {
        ShowCellHelp();
        return;
    }
    if (GetRowCount() == 0)
        return;
    if (key == Qt::Key_Tab && !TabNextCell)
        return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !WantReturns)
        return;
    // The text must be accepted before its cell is left. On a refusal the key has no effect and
    // CommitEdit has put the cursor back.
    if (!CommitEdit())
        return;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // From here on Return is a Down and Shift+Tab a Left, so the switch below needs no cases for
    // them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        key = Qt::Key_Down;
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Left;
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && ctrl && shift) {
        if (key == Qt::Key_Up && CanMoveRowsUp())
            MoveSelectedRows(-1);
        else if (key == Qt::Key_Down && CanMoveRowsDown())
            MoveSelectedRows(1);
        setFocus();
        return;
    }
    TTabPos target = CurrentCell();
    const qint32 rows = GetRowCount();
    bool lastCell = false;
    // Asking for the row after the last gives the table the chance to append one, yet the answer
    // is the last row as counted before, so Ctrl+End stays on existing data.
    auto lastRowOfTable = [&] {
        qint32 before = GetRowCount();
        qint32 r = before;
        LoadLine(r);
        return before - 1;
    };
    switch (key) {
    // At the row's ends CircularLeftRight keeps the move in the row; the table's first and last
    // cells stay put either way.
    case Qt::Key_Left:
        // Left in the first cell goes to the last cell of the row above, found later through
        // lastCell because that row is not loaded yet. From column 0 of row 3 it leads to row 2,
        // or with CircularLeftRight to the end of row 3.
        if (target.Col > 0)
            --target.Col;
        else if (target.Row > 0) {
            if (!CircularLeftRight)
                --target.Row;
            lastCell = true;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        if (target.Col < FCellCount - 1)
            ++target.Col;
        else if (target.Row < rows - 1) {
            if (!CircularLeftRight)
                ++target.Row;
            target.Col = 0;
        }
        break;
    case Qt::Key_Up:
        if (target.Row > 0)
            --target.Row;
        else if (CircularUpDown)
            target.Row = rows - 1;
        break;
    case Qt::Key_Down:
        if (target.Row < rows - 1)
            ++target.Row;
        else
            target.Row = CircularUpDown ? 0 : rows;
        break;
    case Qt::Key_PageUp: target.Row = ctrl ? 0 : qMax(0, target.Row - PageRows()); break;
    case Qt::Key_PageDown: target.Row = ctrl ? lastRowOfTable() : qMin(rows - 1, target.Row + PageRows()); break;
    case Qt::Key_Home:
        target.Col = 0;
        if (ctrl)
            target.Row = 0;
        break;
    case Qt::Key_End:
        if (ctrl) {
            target.Row = lastRowOfTable();
            qint32 r = target.Row;
            LoadLine(r);
            // One past the last cell; ScrollIntoView limits it.
            target.Col = FCellCount;
        } else {
            lastCell = true;
        }
        break;
    default: break;
    }
    if (target.Row >= GetRowCount()) {
        qint32 r = target.Row;
        if (!LoadLine(r))
            target.Row = GetRowCount() - 1;
    }
    if (lastCell) {
        qint32 r = target.Row;
        LoadLine(r);
        target.Col = CellAtChar(2147483647);
    }
    const qint32 previous = PreviouslyHighlightedRow();
    // False just means that an extended move found no new cell; then nothing has to be shown.
    if (MoveTo(target, shift)) {
        ShowCurrentCell(true, true);
        if (previous >= 0 && previous != FCurRow)
            InvalidateRow(previous);
        if (!shift && (key == Qt::Key_Tab || key == Qt::Key_Right))
            PlaceEditor();
    }
}

// --------------------------------------------------------------------------------------- mouse

void TTab::mousePressEvent(QMouseEvent *event)
{
    // CommitEdit stands last in the chain, so it runs when the click is going to be used; a
    // refused text sends the click to the base class and the cell stays current. FHeaderClick
    // blocks presses until the release after a header button.
    if (event->button() != Qt::LeftButton || !isEnabled() || !FTabData || !Scroller() || !isVisible() ||
        FHeaderClick || !CommitEdit()) {
        TFontWindow::mousePressEvent(event);
        return;
    }
    FFillSourceRow = -1;
    FNeverFocused = false;
    FColumnSelection = false;
    FHasFocus = true;
    const QPoint p = event->position().toPoint();
    const TTabPos cell = MouseToCell(p);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool savedClicked = FClicked;
    if (p.y() < GetHeaderHeight()) {
        qint32 headerCell = cell.Col;
        const THeaderButton button = HeaderButtonAt(p, headerCell);
        switch (button) {
        case THeaderButton::Hide:
            FTabData->HideColumn(headerCell);
            Scroller()->ScrollTo(Scroller()->XPos, Scroller()->YPos);
            FHeaderClick = true;
            break;
        case THeaderButton::ShowRight:
            FTabData->ShowColumnRight(headerCell);
            Scroller()->ScrollTo(Scroller()->XPos, Scroller()->YPos);
            FHeaderClick = true;
            break;
        case THeaderButton::ShowLeft:
            FTabData->ShowColumnLeft(headerCell);
            Scroller()->ScrollTo(Scroller()->XPos, Scroller()->YPos);
            FHeaderClick = true;
            break;
        case THeaderButton::Sort:
            // The key is set through its setter even when the column already is the key.
            FTabData->SetCompareKeyQuiet(-1);
            FTabData->SetCompareKey(FTabData->DataColumn(headerCell));
            FHeaderClick = true;
            break;
        // A press beside the buttons selects the column, with Shift the columns from the anchor
        // on. FColumnSelection lasts until the release and makes mouse moves extend by columns.
        case THeaderButton::None:
            FColumnSelection = true;
            SelectColumns(cell.Col, shift);
            CloseEditor();
            break;
        }
        setFocus();
    } else {
        bool useDefault = true;
        // A window handler replaces the normal reaction entirely; without one the table may claim
        // the click by answering false.
        if (OnClick) {
            OnClick(this, cell, false);
            useDefault = false;
        } else {
            useDefault = FTabData->DoClick(this, cell);
        }
        if (useDefault) {
            // The handle overlaps neighbouring cells, so it is tested before the click counts as a
            // cell change. The drag then extends the selection by rows, and mouseReleaseEvent
            // fills it from the anchor's row.
            if (FillHandleEnabled() && HasSelection() && GetFillHandleRect().contains(p)) {
                FFillSourceRow = FAnchor.Row;
                FFillCol1 = qMin(FSelStart.Col, FSelEnd.Col);
                FFillCol2 = qMax(FSelStart.Col, FSelEnd.Col);
                InvalidateSelectionChange();
            } else if (cell.Col != FCurCol || cell.Row != FCurRow || HasSelection() || !FEditor) {
                setFocus();
                const qint32 previous = PreviouslyHighlightedRow();
                if (MoveTo(cell, shift)) {
                    ShowCurrentCell(true, true);
                    if (previous >= 0)
                        InvalidateRow(previous);
                }
            }
            FClicked = true;
        }
    }
    // The base class runs with FClicked set after a cell click; the old value returns afterwards.
    TFontWindow::mousePressEvent(event);
    FClicked = savedClicked;
}

void TTab::mouseMoveEvent(QMouseEvent *event)
{
    if (!FTabData || !isEnabled())
        return;
    QPoint p = event->position().toPoint();
    // Points left of or above the window count as its edge, so a drag outside does not give
    // negative cells from the pixel division.
    const TTabPos cell = MouseToCell(QPoint(qMax(0, p.x()), qMax(0, p.y())));
    if (!(event->buttons() & Qt::LeftButton)) {
        QString hint;
        FTabData->GetCellHint(cell.Row, cell.Col, hint, QString());
        if (p.y() < GetHeaderHeight() && ShowFormatBtn) {
            qint32 headerCell = cell.Col;
            const THeaderButton button = HeaderButtonAt(p, headerCell);
            if (button != THeaderButton::None)
                hint = LoadNumberedText(HeaderButtonHint(button));
            // HeaderButtonAt corrects headerCell to the cell of the first header line. The buttons
            // lie in that line alone, so repainting its height is enough when the mouse reaches
            // another cell.
            if (headerCell != FHotHeaderCell) {
                FHotHeaderCell = headerCell;
                viewport()->update(QRect(0, 0, viewport()->width(), LineHeight));
            }
        } else if (FHotHeaderCell >= 0) {
            FHotHeaderCell = -1;
            viewport()->update(QRect(0, 0, viewport()->width(), LineHeight));
        }
        setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        viewport()->setCursor(p.y() < GetHeaderHeight() ? Qt::ArrowCursor : Qt::CrossCursor);
        return;
    }
    if (GetRowCount() == 0 || FNeverFocused || FHeaderClick)
        return;
    // Moves inside one cell are ignored, which keeps a plain click from becoming a drag. The
    // commit comes before the selection grows, since MoveTo closes the editor and would lose the
    // text.
    if ((cell.Col == FCurCol && cell.Row == FCurRow) || !CommitEditOrRefocus())
        return;
    if (FColumnSelection) {
        SelectColumns(cell.Col, true);
        return;
    }
    const qint32 previous = PreviouslyHighlightedRow();
    if (MoveTo(cell, true))
        ShowCurrentCell(true, false);
    if (previous >= 0)
        InvalidateRow(previous);
}

void TTab::mouseReleaseEvent(QMouseEvent *event)
{
    FColumnSelection = false;
    FHeaderClick = false;
    // The fill runs on release, when the selection has its final size; FillDown also ends the drag
    // state.
    if (FFillSourceRow >= 0)
        FillDown();
    TFontWindow::mouseReleaseEvent(event);
}

void TTab::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so without it the second of two quick
    // clicks would be lost.
    mousePressEvent(event);
}

void TTab::wheelEvent(QWheelEvent *event)
{
    TFontWindow::wheelEvent(event);
    FollowEditor();
}

void TTab::focusInEvent(QFocusEvent *event)
{
    if (FEditor)
        FEditor->KeepFocus = false;
    FCurCol = qMax(0, FCurCol);
    FCurRow = qMax(0, FCurRow);
    TFontWindow::focusInEvent(event);
    // FPlacing means that the window is moving the focus itself while it places or closes an
    // editor; placing another one here would run in circles.
    if (!FPlacing && GetRowCount() > 0) {
        FNeverFocused = false;
        FHasFocus = true;
        ShowPosition();
        qint32 row = FCurRow;
        LoadLine(row);
        if (HasSelection())
            InvalidateSelectionChange();
        else if (!FEditor || FEditor->Cell().Col != FCurCol || FEditor->Cell().Row != FCurRow)
            PlaceEditor();
    }
    if (OnEnter)
        OnEnter(this);
}

void TTab::focusOutEvent(QFocusEvent *event)
{
    TFontWindow::focusOutEvent(event);
    // Focus that went to the cell's editor still belongs to the table.
    if (!FEditor || !FEditor->hasFocus())
        FHasFocus = false;
    if (OnExit)
        OnExit(this);
}

// ------------------------------------------------------------------------------------- commands

bool TTab::CanUndo() const
{
    return !FReadOnly && FTabData && FTabData->UndoList() && FTabData->UndoList()->CanUndo();
}

bool TTab::CanRedo() const
{
    // The redo list is of the same class as the undo list, so its CanUndo answers whether
    // something can be redone.
    return !FReadOnly && FTabData && FTabData->RedoList() && FTabData->RedoList()->CanUndo();
}

// An empty table can take a paste when it has a handler for inserting rows, because PasteText
// appends the rows it needs.
bool TTab::CanPaste() const { return !FReadOnly && FTabData && (GetRowCount() > 0 || FTabData->OnInsRow); }

bool TTab::CanInsertRow() const { return !FReadOnly && FTabData && FTabData->OnInsRow; }

bool TTab::CanDeleteRow() const
{
    return !FReadOnly && FTabData && FTabData->OnDelRow && FSelStart.Row == FSelEnd.Row;
}

bool TTab::CanSort() const { return FTabData && FTabData->SortEnabled && GetRowCount() > 1; }

bool TTab::CanFormat() const { return FTabData && FTabData->FormatEnabled; }

bool TTab::CanFind() const { return FEditor || GetRowCount() > 0; }

bool TTab::CanReplace() const { return !FReadOnly && FTabData && (FEditor || GetRowCount() > 0); }

// Answers single facts for menus and tool bars. CanInsert and MayDeleteRows tell whether the table
// has the handler; read-only is a state of its own and has to be combined by the caller.
bool TTab::TargetState(TTargetState state) const
{
    switch (state) {
    case TTargetState::ReadOnly:
    case TTargetState::TableReadOnly: return FReadOnly;
    case TTargetState::CanCopy: return FTabData && GetRowCount() > 0;
    case TTargetState::CanPaste: return CanPaste();
    case TTargetState::CanUndo: return CanUndo();
    case TTargetState::CanRedo: return CanRedo();
    case TTargetState::CanInsert: return FTabData && FTabData->OnInsRow;
    case TTargetState::MayDeleteRows: return FTabData && FTabData->OnDelRow;
    case TTargetState::SelectionInOneRow: return FSelStart.Row == FSelEnd.Row;
    case TTargetState::Sortable: return FTabData && FTabData->SortEnabled;
    case TTargetState::Formattable: return CanFormat();
    case TTargetState::HasData: return FTabData != nullptr;
    case TTargetState::HasRows: return GetRowCount() > 0;
    case TTargetState::SeveralRows: return GetRowCount() > 1;
    default: return false;
    }
}

bool TTab::TargetExecute(TTargetCommand command)
{
    switch (command) {
    case TTargetCommand::Cut: return ExecuteCommand(TTabCommand::Cut);
    case TTargetCommand::Copy: return ExecuteCommand(TTabCommand::Copy);
    case TTargetCommand::Paste: return ExecuteCommand(TTabCommand::Paste);
    case TTargetCommand::Delete: return ExecuteCommand(TTabCommand::Clear);
    case TTargetCommand::Undo: return ExecuteCommand(TTabCommand::Undo);
    case TTargetCommand::Redo: return ExecuteCommand(TTabCommand::Redo);
    case TTargetCommand::InsertRow: return ExecuteCommand(TTabCommand::InsertRow);
    case TTargetCommand::DeleteRow: return ExecuteCommand(TTabCommand::DeleteRow);
    case TTargetCommand::Search: return ExecuteCommand(TTabCommand::Find);
    case TTargetCommand::Replace: return ExecuteCommand(TTabCommand::Replace);
    case TTargetCommand::SearchNext: return ExecuteCommand(TTabCommand::FindNext);
    case TTargetCommand::Format: return ExecuteCommand(TTabCommand::Format);
    case TTargetCommand::Sort: return ExecuteCommand(TTabCommand::Sort);
    case TTargetCommand::Print:
        PrintPreview();
        return true;
    default: return false;
    }
}

bool TTab::ExecuteCommand(TTabCommand command)
{
    switch (command) {
    case TTabCommand::Copy: return CopyToClipboard();
    case TTabCommand::Paste: return FReadOnly ? false : PasteFromClipboard() > 0;
    case TTabCommand::Cut:
        // The undo item reads the selected cells, so it is made before they are emptied. If it is
        // refused, neither the clipboard nor the table changes.
        if (FReadOnly || !AddUndo(std::make_unique<TUndoDel>(*this)))
            return false;
        CopyToClipboard();
        EmptySelectedCells();
        viewport()->update();
        return true;
    case TTabCommand::Clear:
        if (FReadOnly || !AddUndo(std::make_unique<TUndoDel>(*this)))
            return false;
        EmptySelectedCells();
        viewport()->update();
        return true;
    case TTabCommand::Undo:
        // Undo and redo belong to the editor first, as long as it has changes of its own; the
        // table's lists come after that.
        if (FEditor && FEditor->GetModified()) {
            FEditor->UndoCommand();
            return true;
        }
        if (!CanUndo())
            return false;
        FTabData->UndoList()->Undo();
        return true;
    case TTabCommand::Redo:
        if (FEditor && FEditor->CanRedo()) {
            FEditor->RedoCommand();
            return true;
        }
        if (!CanRedo())
            return false;
        FTabData->RedoList()->Redo();
        return true;
    case TTabCommand::InsertRow:
        if (FReadOnly)
            return false;
        InsertRowCommand();
        return true;
    case TTabCommand::DeleteRow:
        DeleteRowCommand();
        return true;
    case TTabCommand::Format:
    case TTabCommand::Sort:
        if (!FTabData)
            return false;
        if (command == TTabCommand::Format)
            FTabData->EditFormat();
        else
            FTabData->EditCompareKey();
        // The dialog has taken the focus; it returns to a cell editor or, where none can be
        // placed, to the window.
        PlaceEditor();
        if (!FEditor)
            setFocus();
        return true;
    case TTabCommand::Find:
        if (!CanFind())
            return false;
        FindCommand();
        return true;
    case TTabCommand::Replace:
        if (!CanReplace())
            return false;
        ReplaceCommand();
        return true;
    case TTabCommand::FindNext:
        if (GetRowCount() == 0)
            return false;
        FindNextCommand();
        return true;
    }
    return false;
}

void TTab::TargetSetSelection(TTabPos start, TTabPos end)
{
    // Sets the range alone: the current cell, the anchor and the painting are left to the caller.
    FSelStart = Normalised(start, end, FSelEnd);
}

void TTab::TargetSetCurrentCell(TTabPos cell)
{
    FCurCol = cell.Col;
    FCurRow = cell.Row;
}

void TTab::RestoreSelection(TTabPos cell)
{
    MoveTo(cell, false);
    ShowCurrentCell(true, false);
}

// Cells are divided by TAB and each row ends with CR LF, the last one too: two rows of two cells
// give "a TAB b CR LF c TAB d CR LF". Objects of the cells go into the list with their row counted
// from the selection's first, so that PasteText can find them at another place.
QString TTab::SelectionToText(TObjectsCollection2 *objects)
{
    QString text;
    if (!FTabData)
        return text;
    const bool withObjects = objects && FTabData->OnGetObject;
    if (withObjects)
        objects->Clear();
    const QString savedLine = FLine;
    const qint32 savedCount = FCellCount;
    for (qint32 row = FSelStart.Row; row <= FSelEnd.Row; ++row) {
        qint32 r = row;
        // The count is tested before LoadLine, which would otherwise append a row while copying.
        if (row >= GetRowCount() || !LoadLine(r))
            break;
        const qint32 last = qMin(FSelEnd.Col, FCellCount - 1);
        // A row too short for the selection still gives its line end; without it the rows below
        // would move up when pasted.
        if (last < FSelStart.Col) {
            text += QStringLiteral("\r\n");
            continue;
        }
        for (qint32 cell = FSelStart.Col; cell <= last; ++cell) {
            const qint32 dataCol = FTabData->DataColumn(cell);
            text += GetCellEditText(row, dataCol);
            text += cell == last ? QStringLiteral("\r\n") : QStringLiteral("\t");
            if (withObjects) {
                QObject *object = nullptr;
                FTabData->OnGetObject(FTabData, row, dataCol, object);
                if (object)
                    objects->Add(std::make_unique<TTabClipObject>(row - FSelStart.Row, 0, object, dataCol));
            }
        }
    }
    FLine = savedLine;
    FCellCount = savedCount;
    return text;
}

bool TTab::CopyToClipboard()
{
    if (!HasSelection() || !FTabData)
        return true;
    TWaitCursor wait;
    // A first pass adds up the texts and one divider per cell, so an oversized selection (more
    // than 1073741824 characters) is refused before the big string is built and before the
    // clipboard is touched.
    qint64 size = 2;
    for (qint32 row = FSelStart.Row; row <= FSelEnd.Row && row < GetRowCount(); ++row) {
        QString line;
        FTabData->GetRowText(row, line);
        const qint32 cells = line.isEmpty() ? 0 : qint32(line.count(GetSeparator()[0])) + 1;
        for (qint32 cell = FSelStart.Col; cell <= qMin(FSelEnd.Col, cells - 1); ++cell)
            size += GetCellEditText(row, FTabData->DataColumn(cell)).size() + 1;
    }
    if (size > 0x40000000)
        throw ETabError(LoadNumberedText(3156));
    const QString text = SelectionToText(&GlobalClipObjects());
    QApplication::clipboard()->setText(text);
    return true;
}

qint32 TTab::PasteFromClipboard()
{
    if (!CanPaste())
        return 0;
    TWaitCursor wait;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return 0;
    // A one-line text pasted while the editor has the focus is the editor's; a block (the editor
    // hands on what holds a TAB, CR, LF or the separator) is pasted as cells.
    const bool windowFocused = hasFocus() || !FEditor;
    if (!windowFocused && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\t')) && !text.contains(FTabData->Separator))
        return 0;
    // The flag tells the table's handler about a large paste: from 251 characters on, as 251 * 2
    // is above 500. It is reset after the handler has seen it.
    FTabData->MultiEventFlags = text.size() * 2 > 500 ? 1 : 0;
    qint32 rows = 0;
    // The undo item keeps the text and is recorded before the first cell changes; when it is
    // refused, nothing is pasted.
    if (AddUndo(std::make_unique<TUndoPaste>(*this, text)))
        rows = PasteText(text, &GlobalClipObjects());
    if (FTabData->OnMultiLine)
        FTabData->OnMultiLine(FTabData, FTabData->MultiEventFlags);
    FTabData->MultiEventFlags = 0;
    return rows;
}

// Writes a block of cells from the current cell on and answers the number of rows begun, a failed
// one included. TABs lead to the next cell and row ends to the next row, back at the starting
// column. Cells already written stay when a later one fails.
qint32 TTab::PasteText(const QString &text, const TObjectsCollection2 *objects)
{
    if (!FTabData)
        return 0;
    const TTabPos first{qMax(0, FCurCol), qMax(0, FCurRow)};
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 1);
    // Repainting is held back until ResumeTabRepaint; the loops leave by break and not by return
    // so that the pair stays complete, as does the pair of OnMultiCell calls 1 and 2.
    SuspendTabRepaint();
    const QChar separator = FTabData->Separator;
    QString header;
    FTabData->GetHeaderText(0, header);
    const qint32 headerCells = qint32(header.count(separator)) + 1;
    // Every cell is read as a view of the text: no cell copies what follows it.
    const QStringView all(text);
    const qsizetype size = all.size();
    qint32 row = first.Row;
    qint32 rowsPasted = 0;
    qsizetype pos = 0;
    bool failed = false;
    while (pos < size && !failed) {
        // Rows are appended as the text needs them. At the row limit a message ends the paste
        // before InsertRowAt would throw.
        if (row >= GetRowCount()) {
            if (GetRowCount() >= MaxTableRows) {
                ErrorBox(3198);
                break;
            }
            if (!InsertRowAt(row))
                break;
        }
        qint32 r = row;
        LoadLine(r);
        // A short row may be filled up to the header's width, but not beyond 256 cells: a row of 3
        // cells under a header of 5 takes columns 0 to 4.
        const qint32 cellLimit = qMin(qMax(FCellCount, headerCells), MaxTableCells);
        qint32 cell = first.Col;
        ++rowsPasted;
        while (true) {
            if (cell >= cellLimit) {
                ErrorBox(3157);
                failed = true;
                break;
            }
            FTabData->Modified = 1;
            qsizetype end = pos;
            while (end < size && !IsCellEnd(all[end], separator))
                ++end;
            if (!SetCellText(row, cell, false, all.sliced(pos, end - pos).toString())) {
                ErrorBox(3157);
                failed = true;
                break;
            }
            // Objects copied earlier are found by the row's distance from the block's first row
            // and by data column. The row's record is linked again, because SetCellText may have
            // moved it.
            if (FTabData->OnPutObject && objects) {
                if (TTabClipObject *clip = objects->FindClipObject(row - first.Row, FTabData->DataColumn(cell))) {
                    FTabData->LinkRowRecord(row);
                    QObject *object = clip->Object;
                    FTabData->OnPutObject(FTabData, row, cell, object);
                }
            }
            // Past the next TAB, row end or NUL (a separator inside a cell only cuts that cell).
            pos = end;
            while (pos < size && all[pos] != QLatin1Char('\t') && !IsRowEnd(all[pos]) && all[pos] != QChar(0))
                ++pos;
            if (pos >= size || all[pos] == QChar(0)) {
                pos = size;
                break;
            }
            // A row ends at CR LF, LF or CR.
            if (IsRowEnd(all[pos])) {
                // CR LF counts as one row end. A text that finishes with it leaves pos at the
                // size, so no empty row is added after the last one.
                if (all[pos++] == QLatin1Char('\r') && pos < size && all[pos] == QLatin1Char('\n'))
                    ++pos;
                break;
            }
            ++pos;
            ++cell;
        }
        ++row;
    }
    ResumeTabRepaint();
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 2);
    CloseEditor();
    qint32 r = first.Row;
    LoadLine(r);
    ShowCurrentCell(true, true);
    viewport()->update();
    return rowsPasted;
}

void TTab::EmptySelectedCells()
{
    if (!FTabData)
        return;
    // The product is formed in 64 bits, since whole columns of a long table can pass the 32-bit
    // range. More than 10 cells set the flag for a large change.
    const qint64 cells = qint64(FSelEnd.Row - FSelStart.Row + 1) * (FSelEnd.Col - FSelStart.Col + 1);
    FTabData->MultiEventFlags = cells > 10 ? 2 : 0;
    CloseEditor();
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 3);
    for (qint32 row = FSelStart.Row; row <= FSelEnd.Row && row < GetRowCount(); ++row) {
        qint32 r = row;
        LoadLine(r);
        const qint32 last = qMin(FSelEnd.Col, FCellCount - 1);
        for (qint32 cell = FSelStart.Col; cell <= last; ++cell) {
            // Cells that protect their text ("-", "D", "R") are skipped unless the table opts in.
            const QChar code = GetCellCode(cell);
            // Tested here because SetCellText is then called with force, which skips its own test;
            // that is how ClearProtectedCells can reach these cells.
            const bool protectedCell = code == QLatin1Char('-') || code == QLatin1Char('D') || code == QLatin1Char('R');
            if (protectedCell && !FTabData->ClearProtectedCells)
                continue;
            SetCellText(row, cell, true, QString());
        }
        FTabData->Modified = 1;
    }
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 4);
    if (FTabData->OnMultiLine)
        FTabData->OnMultiLine(FTabData, FTabData->MultiEventFlags);
    FTabData->MultiEventFlags = 0;
    qint32 r = FCurRow;
    LoadLine(r);
    // The selection collapses onto its first cell after the handlers are done.
    const TTabPos first = FSelStart;
    MoveTo(first, false);
    ShowCurrentCell(true, true);
}

void TTab::InsertRowCommand()
{
    if (FReadOnly || !FTabData)
        return;
    // Recorded before the row goes in, and a refusal ends the command. The selection then
    // collapses, so the row is inserted at one clear place.
    if (!AddUndo(std::make_unique<TUndoInsRow>(*this)))
        return;
    MoveTo(CurrentCell(), false);
    ShowCurrentCell(true, true);
    CloseEditor();
    const quint8 saved = FTabData->MultiEventFlags;
    // Handlers called during the insertion can tell by 16 that the user asked for this row. The
    // former value returns whether or not the insertion worked.
    FTabData->MultiEventFlags = 16;
    const bool inserted = InsertRowAt(FCurRow);
    FTabData->MultiEventFlags = saved;
    if (inserted)
        viewport()->update();
    ShowCurrentCell(true, true);
}

void TTab::DeleteRowCommand()
{
    if (GetRowCount() == 0 || !FTabData)
        return;
    // Rows may have gone since the selection was made; the undo item must not be built from rows
    // that do not exist.
    FSelStart.Row = qMin(FSelStart.Row, GetRowCount() - 1);
    FSelEnd.Row = qMin(FSelEnd.Row, GetRowCount() - 1);
    if (FReadOnly)
        return;
    if (!AddUndo(std::make_unique<TUndoDelRow>(*this)))
        return;
    MoveTo(CurrentCell(), false);
    ShowCurrentCell(true, true);
    if (DeleteRowAt(FCurRow))
        viewport()->update();
    ShowCurrentCell(true, true);
}

// Starts the same drag state as a press on the fill handle, with the anchor in the left column.
// MoveTo then extends it by rows and FillDown carries it out.
void TTab::StartFillDrag(qint32 sourceRow, qint32 col1, qint32 col2)
{
    FFillSourceRow = sourceRow;
    FFillCol1 = qMin(col1, col2);
    FFillCol2 = qMax(col1, col2);
    FAnchor = {FFillCol1, sourceRow};
    InvalidateSelectionChange();
}

void TTab::FillDown()
{
    if (FFillSourceRow < 0 || !FTabData) {
        FFillSourceRow = -1;
        return;
    }
    TWaitCursor wait;
    const qint32 source = FFillSourceRow;
    // The source row does not count: rows 3 to 7 in two columns are 4 * 2 = 8 cells. More than 25
    // add bit 1 to the 0x20 of a fill.
    const qint64 filled = qint64(FSelEnd.Row - FSelStart.Row) * (FFillCol2 - FFillCol1 + 1);
    FTabData->MultiEventFlags = 0x20 | (filled > 25 ? 1 : 0);
    SuspendTabRepaint();
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 5);
    // The source lies at the top or the bottom of the selection, which gives the direction: source
    // 3 in rows 3 to 7 fills 4, 5, 6, 7; source 7 fills 6, 5, 4, 3. A selection of one row fills
    // nothing.
    const bool down = source == FSelStart.Row;
    const qint32 from = down ? source + 1 : source - 1;
    const qint32 to = down ? FSelEnd.Row : FSelStart.Row;
    bool ok = true;
    for (qint32 row = from; ok && (down ? row <= to : row >= to); row += down ? 1 : -1) {
        for (qint32 c = FFillCol1; c <= FFillCol2; ++c) {
            QString text;
            FTabData->GetCellEditText(source, FTabData->DataColumn(c), text);
            // The first refused cell ends the fill with a message that names row and column
            // counted from 1. Cells filled before it keep their new text.
            if (!SetCellText(row, c, false, text)) {
                ErrorBoxFmt(3158, {text, row + 1, c + 1});
                ok = false;
                break;
            }
            if (FTabData->OnGetObject && FTabData->OnPutObject) {
                // The table works on the linked record, so the source is linked for reading the
                // object and the target again for storing it. The object fetched here is owned
                // here and deleted after the handover.
                FTabData->LinkRowRecord(source);
                QObject *object = nullptr;
                FTabData->OnGetObject(FTabData, source, c, object);
                if (object) {
                    FTabData->LinkRowRecord(row);
                    FTabData->OnPutObject(FTabData, row, c, object);
                    delete object;
                }
            }
        }
    }
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 6);
    if (FTabData->OnMultiLine)
        FTabData->OnMultiLine(FTabData, FTabData->MultiEventFlags);
    FTabData->MultiEventFlags = 0;
    ResumeTabRepaint();
    FFillSourceRow = -1;
    viewport()->update();
}

// --------------------------------------------------------------------------- header buttons, rows

TTab::THeaderButton TTab::HeaderButtonAt(QPoint p, qint32 &cell)
{
    // Tells which button of the first header line lies under the point and sets cell to the header
    // cell there; when it returns at this test, cell is unchanged.
    if (!ShowFormatBtn || !FTabData || !Scroller() || p.y() >= LineHeight - 1)
        return THeaderButton::None;
    QString line;
    FTabData->GetHeaderText(0, line);
    const qint32 column = (Scroller()->XPos * CharWidth + p.x()) / qMax<int>(1, CharWidth);
    cell = CellAtCharOf(line, column - 1);
    const QString saved = FLine;
    FLine = line;
    const int left = (FTabData->FindCellStart(cell, line) - Scroller()->XPos) * CharWidth;
    const int right = left + (CellLength(cell) + 1) * CharWidth;
    FLine = saved;
    const int b = FButtonSize;
    const int x = p.x(), y = p.y();
    // The right strip is decided first: for right = 100 and a size of 9 it covers x 90 to 99, with
    // hiding at y 0 to 9 and showing the right neighbour near the line's bottom. The left strip is
    // one or two pixels wider than the drawn button, with sorting above and showing the left
    // neighbour below.
    if (FTabData->FormatEnabled && x >= right - b - 1 && x <= right - 1) {
        if (y <= b)
            return THeaderButton::Hide;
        if (FTabData->CanShowColumnRight(cell) && y >= LineHeight - 3 - b)
            return THeaderButton::ShowRight;
        return THeaderButton::None;
    }
    if (FTabData->SortEnabled && GetRowCount() > 1 && x >= left - 1 && x <= left + b + 2 && y <= b)
        return THeaderButton::Sort;
    if (FTabData->FormatEnabled && FTabData->CanShowColumnLeft(cell) && x >= left - 1 && x <= left + b + 2 &&
        y >= LineHeight - 2 - b)
        return THeaderButton::ShowLeft;
    return THeaderButton::None;
}

// Numbers of the hint texts; mouseMoveEvent asks just for real buttons, so the 0 is not loaded as
// a text.
qint64 TTab::HeaderButtonHint(THeaderButton button)
{
    switch (button) {
    case THeaderButton::Sort: return 3202;
    case THeaderButton::Hide: return 3201;
    case THeaderButton::ShowRight: return 3204;
    case THeaderButton::ShowLeft: return 3203;
    default: return 0;
    }
}

bool TTab::CanMoveRowsUp() const
{
    return !FReadOnly && FTabData && FTabData->OnMoveRows && FSelStart.Row > 0;
}

bool TTab::CanMoveRowsDown() const
{
    return !FReadOnly && FTabData && FTabData->OnMoveRows && FSelEnd.Row < GetRowCount() - 1;
}

void TTab::MoveSelectedRows(qint32 delta)
{
    if (!FTabData || !FTabData->OnMoveRows)
        return;
    // Editors close before the rows change their numbers. The handler gets the block as first row,
    // count and new first row: rows 4 to 6 moved up arrive as 4, 3 and 3.
    FTabData->CloseEditors(true);
    bool canMove = true;
    const qint32 first = FSelStart.Row;
    const qint32 count = FSelEnd.Row - FSelStart.Row + 1;
    FTabData->OnMoveRows(this, first, count, first + delta, canMove);
    FSelStart.Row += delta;
    FSelEnd.Row += delta;
    // The painted selection moves along with the real one, so the next comparison in
    // InvalidateSelectionChange does not see a change.
    FLastSelStart.Row += delta;
    FLastSelEnd.Row += delta;
    FAnchor.Row += delta;
    FCurRow = FSelStart.Row;
    FCurCol = FSelStart.Col;
    if (canMove)
        viewport()->update();
}

void TTab::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ShowSharedPopup(this, event->globalPos()))
        TFontWindow::contextMenuEvent(event);
}

void TTab::PrintPreview()
{
    if (FTabData)
        FTabData->PrintPreview(IsHeaderShown(), objectName());
}

// -------------------------------------------------------------------------------- search, replace

namespace {
constexpr qint64 KNotFoundText = 3182;
constexpr qint64 KNoFindText = 3183;
constexpr qint64 KRefusedText = 3185;
constexpr qint64 KConfirmText = 3186;
constexpr qint32 KSearchProgressText = 3459;
// One below the largest qint32, so that c2 + 1 cannot overflow; FindText also compares with it to
// recognise an unlimited range.
constexpr qint32 KAllCells = 0x7FFFFFFE;

// The cell of a position of a line: the separators before it.
qint32 CellOfPosition(const QString &line, qint32 p, QChar separator)
{
    // The position is limited to the line, so one past the end counts all separators. In "ab|cd"
    // with "|" as separator, position 3 lies in cell 1.
    return qint32(QStringView(line).first(qBound(0, p, qint32(line.size()))).count(separator));
}

qint32 LeadingBlanks(QStringView text)
{
    qint32 n = 0;
    while (n < text.size() && text[n] == QLatin1Char(' '))
        ++n;
    return n;
}
} // namespace

// Blanks before the text of a cell in the row's search line: an editor's and a cell's edit text
// start after them.
static qint32 LineCellLead(TTab &window, TCustomTabData &table, qint32 row, qint32 cell)
{
    // Search positions count in the table's search line, where a cell can be padded with blanks,
    // while the editor's text starts without them. For a cell "  12" the answer is 2, so position
    // 1 in the editor is position 3 in the line's cell.
    QString line;
    table.GetSearchLine(row, line);
    const qint32 start = window.CellStartOf(line, cell);
    qsizetype end = line.indexOf(table.Separator, start);
    if (end < 0)
        end = line.size();
    return LeadingBlanks(QStringView(line).mid(start, end - start));
}

QString TTab::GetSearchStartText()
{
    // Answers the text offered in the find dialog and, as a second result, sets FoundOffset, the
    // place in the current cell where the search starts. The commands call it again after the
    // dialog, because the direction may have changed there.
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    if (FEditor) {
        const QString text = FEditor->GetText();
        const qint32 leading = LeadingBlanks(text);
        const QString trimmed = text.trimmed();
        // The caret is counted in the trimmed text: in "  abc" a caret at 4 becomes 2. The blanks
        // of the line are then added.
        const qint32 caret = qBound(0, FEditor->GetCaretPos() - leading, qint32(trimmed.size()));
        engine.FoundOffset = caret + (FTabData ? LineCellLead(*this, *FTabData, FCurRow, FCurCol) : 0);
        return trimmed;
    }
    const QString text = FTabData ? GetCellEditText(FCurRow, FTabData->DataColumn(FCurCol)) : QString();
    if (engine.Upward && FTabData) {
        // Upward from the end of the cell's text in the line.
        QString line;
        FTabData->GetSearchLine(FCurRow, line);
        const qint32 start = CellStartOf(line, FCurCol);
        qsizetype end = line.indexOf(FTabData->Separator, start);
        engine.FoundOffset = qint32((end < 0 ? line.size() : end) - start);
    } else {
        engine.FoundOffset = 0;
    }
    return text;
}

bool TTab::FindText()
{
    // Looks for the next match and leaves it in FoundRow, FoundCell and FoundOffset; it moves
    // nothing in the window. False means no match, no table or no text to find.
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    TWaitCursor wait;
    ApplProgress().StartRes(KSearchProgressText);
    // Ends the progress display on each way out, the early returns included.
    struct TFinish {
        ~TFinish() { ApplProgress().Finish(); }
    } finish;
    if (engine.FindText.isEmpty()) {
        ErrorBox(KNoFindText);
        return false;
    }
    if (!FTabData)
        return false;
    // The area is set up first: all cells, the selection, or the current column. Starting at the
    // caret then cuts off the rows before it, or after it when searching upward.
    qint32 c1 = 0, c2 = KAllCells;
    qint32 r1 = 0, r2 = GetRowCount() - 1;
    if (engine.SelectionOnly) {
        r1 = FSelStart.Row;
        r2 = FSelEnd.Row;
        c1 = FSelStart.Col;
        c2 = FSelEnd.Col;
    } else if (engine.CurrentColumnOnly) {
        c1 = c2 = FCurCol;
    }
    if (engine.FromCaret) {
        if (engine.Upward)
            r2 = qMin(r2, FCurRow);
        else
            r1 = qMax(r1, FCurRow);
    }
    // Divisor of the percentage; 1 for a single row avoids a division by zero.
    const qint32 n = qMax(1, r2 - r1);
    // The capitals must not change the length, so that positions stay valid in the original text.
    // The plain contains test drops most rows cheaply before FindIn looks at the details.
    const QString pattern =
        engine.CaseSensitive ? engine.FindText : TSearchReplaceEngin::UpperSameLength(engine.FindText);
    const QChar separator = FTabData->Separator;
    // Kept aside because the loop overwrites the engine's value for each row; the value returns
    // when nothing is found.
    const qint32 offset = engine.FoundOffset;
    const bool upward = engine.Upward;
    for (qint32 i = 0; i <= r2 - r1; ++i) {
        const qint32 row = upward ? r2 - i : r1 + i;
        if (row % 10 == 0)
            ApplProgress().SetPosition(qint32(std::lround(100.0 * i / n)));
        QString line;
        FTabData->GetSearchLine(row, line);
        if (!(engine.CaseSensitive ? line : TSearchReplaceEngin::UpperSameLength(line)).contains(pattern))
            continue;
        // The row with the caret starts at the caret; other rows start at the edge of the column
        // range. With a real selection as area, the caret's row is treated like the others.
        const bool current =
            row == FCurRow && engine.FromCaret && (!engine.SelectionOnly || !HasSelection());
        qint32 start;
        if (current) {
            start = CellStartOf(line, FCurCol) + (upward ? 0 : offset);
            engine.FoundOffset = offset;
        } else {
            // Downward from cell c1, upward before cell c2 + 1.
            start = !upward ? CellStartOf(line, c1) : c2 == KAllCells ? qint32(line.size()) : CellStartOf(line, c2 + 1);
            engine.FoundOffset = 0;
        }
        const qint32 p = engine.FindIn(line, start, separator);
        if (p < 0)
            continue;
        const qint32 cell = CellOfPosition(line, p, separator);
        // FindIn searches on through the line, so a match can lie past the column range; it does
        // not count.
        if (cell < c1 || cell > c2)
            continue;
        engine.FoundRow = row;
        engine.FoundCell = cell;
        // Stored relative to the cell's text: in "ab|xcd" the match "cd" is at 4, the cell starts
        // at 3, and the offset is 1.
        engine.FoundOffset = p - CellStartOf(line, cell);
        return true;
    }
    engine.FoundOffset = offset;
    // In replace mode the callers report this, since a run that has replaced something also ends
    // with no further match.
    if (!engine.ReplaceMode)
        ErrorBoxFmt(KNotFoundText, {engine.FindText});
    return false;
}

void TTab::SelectFound()
{
    // Makes the match visible: move to its cell, scroll, open the editor there and select the
    // characters. Without an editor the cell itself remains the mark.
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    MoveTo({engine.FoundCell, engine.FoundRow}, false);
    TTabPos cell = CurrentCell();
    ScrollIntoView(cell, false);
    ShowCurrentCell(true, true);
    if (!FEditor)
        PlaceEditor();
    if (!FEditor || !FTabData)
        return;
    // The offset counts the line's leading blanks and the editor's text does not have them. In
    // replace mode the new text is assumed to stand there, so its length is selected.
    const qint32 lead = LineCellLead(*this, *FTabData, engine.FoundRow, engine.FoundCell);
    const qint32 at = qMax(0, engine.FoundOffset - lead);
    const qint32 length = qint32((engine.ReplaceMode ? engine.ReplaceText : engine.FindText).size());
    FEditor->SetSelection(at, at + length);
}

// Replaces the match that FindText left in the engine. True means that a run may go on: the cell
// changed or the user answered No. Cancel, a refused text or a cell that stayed the same answer
// false and end the run.
bool TTab::ReplaceFound()
{
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    if (!FTabData)
        return false;
    if (engine.AskBeforeReplacing) {
        // While the question is open the old text still stands in the cell, so SelectFound must
        // take the find text's length; the mode is switched off for that call.
        const bool mode = engine.ReplaceMode;
        engine.ReplaceMode = false;
        SelectFound();
        engine.ReplaceMode = mode;
        const int answer = ConfirmCancelBoxFmt(KConfirmText, {engine.FindText, engine.ReplaceText});
        if (answer == mrCancel)
            return false;
        if (answer == mrNo) {
            // Downward on after the match; upward the match is the new limit.
            if (!engine.Upward)
                engine.FoundOffset += qint32(engine.FindText.size());
            return true;
        }
    }
    const qint32 row = engine.FoundRow;
    const qint32 cell = engine.FoundCell;
    const qint32 dataCol = FTabData->DataColumn(cell);
    const QString old = GetCellEditText(row, dataCol);
    QString text = old;
    qint32 at = qMax(0, engine.FoundOffset - LineCellLead(*this, *FTabData, row, cell));
    if (!engine.ReplaceIn(text, at))
        return false;
    if (FEditor && FEditor->Cell().Row == row && FEditor->Cell().Col == cell)
        CloseEditor(); // it would write its old text back
    // A protected cell answers true without taking the text; the comparison at the end notices
    // that.
    if (!SetCellText(row, cell, false, text)) {
        ErrorBox(KRefusedText);
        return false;
    }
    FTabData->Modified = 1;
    const QString now = GetCellEditText(row, dataCol);
    // On after the inserted text (downward) or before it (upward), where the line shows it now.
    engine.FoundOffset = LineCellLead(*this, *FTabData, row, cell) + at +
                         (engine.Upward ? 0 : qint32(engine.ReplaceText.size()));
    // A cell that looks as before would match again at once, so false here keeps replace all from
    // going round for ever.
    return now != old;
}

void TTab::FindCommand()
{
    if (GetRowCount() == 0)
        return;
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    const QString start = GetSearchStartText();
    if (ExecuteFind(engine, start) != mrOk)
        return;
    viewport()->update();
    GetSearchStartText(); // the start again, in the direction chosen now
    if (FindText())
        SelectFound();
}

void TTab::ReplaceCommand()
{
    if (FReadOnly || !FTabData || GetRowCount() == 0)
        return;
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    const QString start = GetSearchStartText();
    quint8 flags = 0;
    auto *field =
        qobject_cast<TCustomQXField *>(FTabData->GetCellField(FCurRow, FTabData->DataColumn(FCurCol)));
    // The field lets the dialog offer its catalogue; a cell without one passes null.
    const int answer = ExecuteReplace(engine, start, field);
    if (answer != mrOk && answer != mrClose)
        return;
    GetSearchStartText();
    // The run writes the cells itself: the editor's text goes in first.
    if (FEditor) {
        if (FEditor->GetModified() && !CommitEdit())
            return;
        CloseEditor();
    }
    // One item gathers the replacements of the whole run, so a single undo takes them back
    // together. It is added at the end, and just when something was recorded.
    std::unique_ptr<TUndoReplace> undo = FTabData->UndoList() ? std::make_unique<TUndoReplace>() : nullptr;
    viewport()->update();
    TWaitCursor wait;
    const bool savedFromCaret = engine.FromCaret;
    const bool savedWholeTable = engine.WholeTable;
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 7);
    bool foundOnce = false;
    bool found = false;
    bool replaced = false;
    int rounds = 0;
    do {
        found = FindText();
        replaced = false;
        if (found) {
            foundOnce = true;
            if (engine.ReplaceAll) {
                // On from the match.
                engine.FromCaret = true;
                engine.WholeTable = false;
            }
            // FindText recognises the row of the last match by the current cell, and AddReplace
            // reads the cell to be changed, so the window moves before both.
            MoveTo({engine.FoundCell, engine.FoundRow}, false);
            const bool recorded = !undo || undo->AddReplace(*this);
            if (recorded) {
                replaced = ReplaceFound();
                if (replaced && !engine.ReplaceAll)
                    SelectFound();
            }
        }
        // For the handler after the run: 4 stands for more than five rounds, but 8 for replace all
        // wins over it.
        if (++rounds > 5)
            flags = 4;
        if (engine.ReplaceAll)
            flags = 8;
    } while (found && replaced && engine.ReplaceAll);
    if (FTabData->OnMultiCell)
        FTabData->OnMultiCell(FTabData, 8);
    if (FTabData->OnMultiLine)
        FTabData->OnMultiLine(FTabData, flags);
    engine.FromCaret = savedFromCaret;
    engine.WholeTable = savedWholeTable;
    // FindText has already reported an empty search text, so that case stays silent here. Not
    // found is reported when the whole run had no match; otherwise the last match is shown.
    if (foundOnce || engine.FindText.isEmpty()) {
        if (!engine.FindText.isEmpty())
            SelectFound();
    } else {
        ErrorBoxFmt(KNotFoundText, {engine.FindText});
    }
    if (engine.ReplaceAll)
        viewport()->update();
    if (undo && undo->Count() > 0)
        AddUndo(std::move(undo));
}

void TTab::FindNextCommand()
{
    if (GetRowCount() == 0 || !FTabData)
        return;
    TSearchReplaceEngin &engine = SearchReplaceEngin();
    if (FReadOnly)
        engine.ReplaceMode = false;
    // Searching on means starting at the caret whatever the dialog's option says; the option
    // returns at the end.
    const bool savedFromCaret = engine.FromCaret;
    engine.FromCaret = true;
    if (FEditor) {
        // Where the editor's caret stands (upward: its selection start).
        qint32 a = 0, b = 0;
        FEditor->GetSelection(a, b);
        // Upward the start of the selected match counts. With "abab" and the second "ab" selected
        // the caret stands at 4, and starting there would find the same match again; from 2 the
        // first one is found.
        const qint32 caret = engine.Upward ? qMin(a, b) : FEditor->GetCaretPos();
        engine.FoundOffset = qMax(0, caret - LeadingBlanks(FEditor->GetText())) +
                             LineCellLead(*this, *FTabData, FCurRow, FCurCol);
    }
    const bool found = FindText();
    if (found) {
        MoveTo({engine.FoundCell, engine.FoundRow}, false);
        if (FTabData->UndoList() && engine.ReplaceMode && !FReadOnly) {
            auto undo = std::make_unique<TUndoReplace>();
            // One replacement per call, recorded before the change. The item is thrown away when
            // nothing was replaced, so undo has no empty step; the match is then selected instead.
            if (undo->AddReplace(*this)) {
                const bool replaced = ReplaceFound();
                if (replaced)
                    AddUndo(std::move(undo));
                if (!replaced)
                    SelectFound();
            }
        } else if (engine.ReplaceMode && !FReadOnly) {
            if (!ReplaceFound())
                SelectFound();
        } else {
            SelectFound();
        }
    } else if (engine.ReplaceMode && !engine.FindText.isEmpty()) {
        ErrorBoxFmt(KNotFoundText, {engine.FindText});
    }
    engine.FromCaret = savedFromCaret;
}
