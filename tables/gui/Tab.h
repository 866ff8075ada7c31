#pragma once
// The table window: shows a table model as a grid of fixed-width character columns under its
// header lines, keeps a current cell and a rectangular selection, places the in-cell editor over
// the current cell and writes edited text back through the model. Edit actions reach it as
// ExecuteCommand; the window and its in-cell editor take the shared pop-up container PMC_Tab.
//
// Pasting reads every cell as a view of the clipboard text up to its next TAB, CR, NUL or
// separator, so a paste takes time linear in the text. A paste stops with text 3198 at the row limit
// and with text 3157 at the first cell past the table's columns (the cells of its header line or of
// the row's line, at most 256), so a line of 100,000 cells ends at once.
#include "controls/gui/forms/ActionTarget.h"
#include "controls/gui/panes/Window.h"
#include "tables/TabData.h"
#include "tables/TabUndo.h"
#include "tables/TabView.h"

#include <QPointer>
#include <functional>

class TTabEdit;
class TTabScroller;

// The commands the application's edit actions send to a table window.
enum class TTabCommand { Cut, Copy, Paste, Clear, Undo, Redo, InsertRow, DeleteRow, Format, Sort, Find, Replace, FindNext };

class TTab : public TFontWindow, public TTabView, public TTabEditTarget, public TActionTarget {
    Q_OBJECT
public:
    explicit TTab(QWidget *parent = nullptr);
    ~TTab() override;

    // --- published
    TCustomTabData *TabData() const { return FTabData.data(); }
    void SetTabData(TCustomTabData *data);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool TabNextCell = false;
    bool WantReturns = true;
    bool ShowFormatBtn = true;
    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool value);
    bool ShowUnits() const { return FShowUnits; }
    void SetShowUnits(bool value);
    bool HighlightcurrentLine() const { return FHighlightCurrentLine; }
    void SetHighlightcurrentLine(bool value);
    bool CircularUpDown = false;
    bool CircularLeftRight = false;
    quint32 HeaderColor = LineColors::clBtnFace;
    void SetScrollBars(quint8 value) override;

    std::function<void(QObject *sender, qint32 row, qint32 column)> OnBeforeShowError;
    std::function<void(QObject *sender)> OnMakeVisible;
    std::function<void(QObject *sender, qint32 newXPos, qint32 newYPos)> OnScroll;
    std::function<void(QObject *sender)> OnPaint;
    std::function<void(QObject *sender, qint32 row, qint32 col)> OnCellEnter;
    TCustomTabData::TTabClickEvent OnClick;
    std::function<void(QObject *sender)> OnEnter;
    std::function<void(QObject *sender)> OnExit;

    // --- state
    TTabPos CurrentCell() const { return {FCurCol, FCurRow}; }
    qint32 CurrentRow() const { return FCurRow; }
    qint32 CurrentCol() const { return FCurCol; }
    TTabPos SelStart() const { return FSelStart; }
    TTabPos SelEnd() const { return FSelEnd; }
    TTabEdit *Editor() const;
    bool EditorAllowed() const { return FEditorAllowed; }
    bool PlacingEditor() const { return FPlacing; }
    bool NeverFocused() const { return FNeverFocused; }
    void ClearNeverFocused() { FNeverFocused = false; }
    const QString &LineText() const { return FLine; }
    qint32 CellCount() const { return FCellCount; }
    qint32 FillSourceRow() const { return FFillSourceRow; }
    TTabScroller *TabScroller() const;

    // --- operations
    QString GetSeparator() const;
    void SetCurrentRow(qint32 row);
    void SetCurrentCol(qint32 cell);
    void SetCurrentCell(qint32 row, qint32 cell);
    bool MoveTo(TTabPos target, bool extend);
    void ShowCurrentCell(bool repaint, bool focus, bool keepRow = false);
    void ScrollIntoView(TTabPos &cell, bool keepRow);
    bool LoadLine(qint32 &row);
    QString GetCellEditText(qint32 row, qint32 column);
    // The trimmed text of cell Column of the row's line.
    QString GetCellText(qint32 row, qint32 column);
    bool SetCellText(qint32 row, qint32 cell, bool force, const QString &text);
    bool InsertRowAt(qint32 row);
    bool DeleteRowAt(qint32 row);
    bool TryInsertRow(qint32 row);
    // Whether the table's new rows fill the window below its rows.
    bool FillsWindow() const;
    bool TryDeleteRow(qint32 row);
    void PlaceEditor();
    void CloseEditor();
    bool CommitEdit();
    bool CommitEditOrRefocus();
    bool CommitEditSilently();
    bool ShowErrorItem(qint32 itemRow, qint32 itemColumn);
    bool ShowCellHelp();
    void SelectRow(qint32 row, bool keepAnchor, bool focus, bool repaint);
    void SelectColumns(qint32 cell, bool keepAnchor);
    void InvalidateRange(qint32 cell1, qint32 row1, bool erase, qint32 row2, qint32 cell2);
    void InvalidateRow(qint32 row);
    void InvalidateSelectionChange();
    qint32 GetHeaderLineCount() const;
    bool IsHeaderShown() const;
    qint32 GetRowCount() const;
    bool HasSelection() const;
    bool FillHandleEnabled() const;
    int GetHeaderHeight() const { return GetHeaderLineCount() * LineHeight; }
    int GetRowsHeight(int n) const { return n * LineHeight; }
    int GetRowsBottom(int n) const { return GetHeaderHeight() + GetRowsHeight(n); }
    void EditTextChanged(const QString &text);
    // Without an undo list, or while it is locked, the item is dropped and the answer is true.
    bool AddUndo(std::unique_ptr<TUndoItem> item);

    // --- commands
    bool ExecuteCommand(TTabCommand command);
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanPaste() const;
    bool CanInsertRow() const;
    bool CanDeleteRow() const;
    bool CanSort() const;
    bool CanFormat() const;
    bool CanFind() const;
    bool CanReplace() const;
    // The table's print preview with the window's header setting.
    void PrintPreview();
    bool CopyToClipboard();
    qint32 PasteFromClipboard();
    void EmptySelectedCells();
    void InsertRowCommand();
    void DeleteRowCommand();
    // Fills the rows between the fill source row and the selection's far row.
    void FillDown();
    // Starts a fill drag from the source row over the given fill columns.
    void StartFillDrag(qint32 sourceRow, qint32 col1, qint32 col2);
    void MoveSelection(TTabPos target) { MoveTo(target, true); }

    // --- search and replace with the program's search engine (tables/SearchReplaceEngine). The
    // engine's found offset is a position in the found cell's text of the search line.
    // The text the dialogs start with (the editor's, else the current cell's); sets the found offset.
    QString GetSearchStartText();
    // Searches the rows for the engine's find text; records row, cell and offset of the match.
    // 3183 without a find text; 3182 when nothing is found, except in replace mode.
    bool FindText();
    // Shows the found cell with the match selected in its editor.
    void SelectFound();
    // Replaces the match found (asking first when the engine says so: No skips it, Cancel answers
    // false); 3185 and false when the cell refuses the new text. True when the cell changed or
    // the match was skipped.
    bool ReplaceFound();
    void FindCommand();
    void ReplaceCommand();
    void FindNextCommand();

    // --- TActionTarget: the application's edit actions; commands go to ExecuteCommand, printing
    // to the print preview.
    TTargetKind TargetKind() const override { return TTargetKind::Table; }
    bool TargetState(TTargetState state) const override;
    bool TargetExecute(TTargetCommand command) override;

    // --- TTabEditTarget
    TCustomTabData *TargetTable() const override { return TabData(); }
    TTabPos TargetCurrentCell() const override { return CurrentCell(); }
    TTabPos TargetSelStart() const override { return FSelStart; }
    TTabPos TargetSelEnd() const override { return FSelEnd; }
    void TargetSetSelection(TTabPos start, TTabPos end) override;
    void RestoreSelection(TTabPos cell) override;
    void TargetSetCurrentCell(TTabPos cell) override;
    QString SelectionToText(TObjectsCollection2 *objects) override;
    qint32 PasteText(const QString &text, const TObjectsCollection2 *objects) override;
    bool TargetInsertRowAt(qint32 row) override { return InsertRowAt(row); }
    bool TargetDeleteRowAt(qint32 row) override { return DeleteRowAt(row); }
    bool TargetSetCellText(qint32 row, qint32 cell, bool force, const QString &text) override
    {
        return SetCellText(row, cell, force, text);
    }
    QString TargetCellEditText(qint32 row, qint32 column) override { return GetCellEditText(row, column); }
    void TargetCloseEditor() override { CloseEditor(); }
    void TargetRepaint() override { viewport()->update(); }
    qint32 TargetRowCount() const override { return GetRowCount(); }
    void ResetLayout();
    void Recreate();
    void MakeVisible();
    QRect GetCurrentCellRect() const;
    QRect GetRangeRect(TTabPos a, TTabPos b);
    QRect GetFillHandleRect();
    void ShowPosition();
    qint32 PageRows() const;
    qint32 PageWidth() const { return FPageWidth; }

    // --- cells of the current line (codes skipped)
    qint32 CellStart(qint32 n) const { return CellStartOf(FLine, n); }
    qint32 CellStartAndCode(qint32 n, QChar &code) const;
    qint32 CellLength(qint32 n) const;
    qint32 CellAtChar(qint32 p) const { return CellAtCharOf(FLine, p); }
    qint32 CellStartOf(const QString &line, qint32 n) const;
    qint32 CellAtCharOf(const QString &line, qint32 p) const;
    QChar GetCellCode(qint32 cell) const;
    TTabPos MouseToCell(QPoint p);

    // --- header buttons of the first header line
    enum class THeaderButton { None, Hide, ShowRight, ShowLeft, Sort };
    // The side of the square header buttons, from the measured line height.
    int HeaderButtonSize() const { return FButtonSize; }
    THeaderButton HeaderButtonAt(QPoint p, qint32 &cell);
    static qint64 HeaderButtonHint(THeaderButton button);
    // Moves the selected rows by one (-1 up, 1 down) through the table's OnMoveRows.
    void MoveSelectedRows(qint32 delta);
    bool CanMoveRowsUp() const;
    bool CanMoveRowsDown() const;

    // --- keys from the window or its editor
    void HandleKey(int key, Qt::KeyboardModifiers modifiers);
    void EditorFocusLost(QWidget *newFocus, bool committed);

    // --- TTabView
    QObject *ViewObject() override { return this; }
    void SetViewTabData(TCustomTabData *table) override;
    void SetViewVisible(bool visible) override { setVisible(visible); }
    void SetViewReadOnly(bool readOnly) override { FReadOnly = readOnly; }
    void ViewUpdateLayout() override;
    void ViewRowsChanged() override;
    void ViewReset() override;
    void ViewRecalc() override;
    bool ViewHasEditor() const override { return FEditor; }
    void ViewPostEditor() override { CommitEdit(); }
    void ViewCloseEditor() override { CloseEditor(); }
    void ViewInvalidateCells(qint32 col1, qint32 row1, qint32 col2, qint32 row2, bool erase) override;
    void ViewSelectRow(qint32 row, bool a, bool b) override { SelectRow(row, a, b, true); }
    bool ViewHasFocus() const override;
    void ViewFocus() override { setFocus(); }
    qint32 ViewWidthChars() const override;
    qint32 ViewHeightLines() const override;
    QPoint ViewScreenTopLeft() const override { return mapToGlobal(QPoint(0, 0)); }
    bool ViewGoToError(qint32 row, qint32 column) override { return ShowErrorItem(row, column); }
    bool ViewInFillRange(qint32 row, qint32 shownCol) const override;
    void ViewSetEditorText(const QString &text, bool insert = false) override;
    QObject *ViewEditor() const override;

    void Loaded() override;
    void Scrolled(qint32 x, qint32 y) override;
    void AutoScrolled(qint32 dx, qint32 dy) override;

protected:
    void Paint(QPainter &painter, const QRect &rect) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void RelayoutClient();
    void FollowEditor();
    bool InsertRowsToFill();
    void UpdateRanges();
    void UpdateHeaderButtonSize();
    qint32 PreviouslyHighlightedRow() const;

    QPointer<TCustomTabData> FTabData;
    QPointer<TTabEdit> FEditor;
    bool FReadOnly = false;
    bool FShowHeader = true;
    bool FShowUnits = true;
    bool FHighlightCurrentLine = true;
    qint32 FCurCol = 0;
    qint32 FCurRow = 0;
    TTabPos FSelStart, FSelEnd, FAnchor;
    TTabPos FLastSelStart{0, 0}, FLastSelEnd{-1, -1};
    QString FLine;
    qint32 FCellCount = 0;
    bool FEditorAllowed = true;
    bool FPlacing = false;
    bool FRefreshEditorText = false;
    bool FNeverFocused = true;
    bool FHasFocus = true;
    bool FClicked = false;
    bool FHeaderClick = false;
    bool FColumnSelection = false;
    bool FRecount = true;
    int FButtonSize = 8;
    qint32 FPageWidth = 1;
    qint32 FFillSourceRow = -1;
    qint32 FFillCol1 = 0, FFillCol2 = 0;
    qint32 FHotHeaderCell = -1;
};
