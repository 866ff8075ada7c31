// Undo lists, clipboard commands, clearing, row commands and the fill handle of the table window.
#include "MessageCapture.h"
#include "lib/messages/MessageBoxes.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TableTestModel.h"
#include "tables/TabUndo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Twelve rows of three cells, padded to 4, 10 and 7 characters. The tests compare cells with their
// padding, so row 3 starts with "   3", and the header test computes pixel positions from the
// widths 4 and 10.
struct CommandFixture : ::testing::Test, TableModel {
    CommandFixture()
    {
        table.SetRedoEnabled(true);
        // The byte array behind constData() lives until the end of the whole statement, so the
        // pointer stays valid while Line reads it.
        for (int i = 0; i < 12; ++i)
            rows << Line({QString::number(i).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
        window.resize(420, 600);
        window.SetTabData(&table);
        window.show();
        window.setFocus();
        QApplication::processEvents();
    }
    QString Cell(int row, int col) const { return rows[row].split(S).value(col); }
    // Positions are given as column, then row, while Cell and SetCurrentCell take the row first:
    // Select({1, 5}, {1, 5}) marks the cell read by Cell(5, 1). An editor left open by an earlier
    // step is closed before the selection changes.
    void Select(TTabPos a, TTabPos b)
    {
        window.CloseEditor();
        window.TargetSetCurrentCell(a);
        window.TargetSetSelection(a, b);
    }
    TTab window;
};
} // namespace

TEST_F(CommandFixture, ElevenEditsLeaveTheTenNewestUndoSteps)
{
    // Rows 0 to 10 are edited in turn. The eleventh step pushes out the oldest, that of row 0, so
    // the count stays at 10 and the newest step belongs to row 10.
    for (int i = 0; i < 11; ++i) {
        window.SetCurrentCell(i, 1);
        ASSERT_NE(window.Editor(), nullptr);
        window.Editor()->SetText(QStringLiteral("neu%1").arg(i));
        ASSERT_TRUE(window.CommitEdit());
    }
    EXPECT_EQ(table.UndoList()->Count(), 10);
    EXPECT_EQ(table.UndoList()->LastItem()->GetCaption(), QStringLiteral("Text schreiben"));
    window.CloseEditor();
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(Cell(10, 1), QStringLiteral("Raum      "));
    EXPECT_EQ(table.RedoList()->Count(), 1);
    window.ExecuteCommand(TTabCommand::Redo);
    EXPECT_EQ(Cell(10, 1), QStringLiteral("neu10"));
    // A new edit after an undo clears the redo list.
    window.ExecuteCommand(TTabCommand::Undo);
    // The undo just before has put a step on the redo list again, so the zero checked below comes
    // from this commit and not from a list that was already empty.
    window.SetCurrentCell(0, 1);
    window.Editor()->SetText(QStringLiteral("x"));
    window.CommitEdit();
    EXPECT_EQ(table.RedoList()->Count(), 0);
}

TEST_F(CommandFixture, CellUndoRestoresTheShownColumnOfItsDataColumn)
{
    table.SetHeaderLines({Line({"a", "b", "c", "d", "e"})});
    for (QString &r : rows)
        r = Line({"0", "1", "2", "3", "4"});
    // 0x1B is binary 11011, one bit for each data column starting with the lowest. Shown columns
    // 0, 1, 2 and 3 therefore stand for data columns 0, 1, 3 and 4.
    table.SetColMask(0x1B); // column 2 hidden
    window.TargetSetCurrentCell({3, 4});
    // The step takes its position and text from the current cell when it is built. Shown column 3
    // is recorded as data column 4, whose text is "4".
    TUndoCell item(window);
    EXPECT_EQ(item.Cell.Col, 4);
    EXPECT_EQ(item.Text, QStringLiteral("4"));
    window.TargetSetCurrentCell({0, 0});
    // Building the inverse moves the window back to the recorded cell, turning data column 4 into
    // shown column 3 again. Used as a shown column, 4 would lie beyond the last one.
    auto inverse = item.CreateInverse(window);
    EXPECT_EQ(window.CurrentCol(), 3);
    EXPECT_EQ(window.CurrentRow(), 4);
}

TEST_F(CommandFixture, UndoOfARowInsertionDeletesTheRow)
{
    const int before = int(rows.size());
    window.SetCurrentCell(3, 0);
    window.ExecuteCommand(TTabCommand::InsertRow);
    EXPECT_EQ(rows.size(), before + 1);
    // The new row may still hold separators and padding, so both are removed before it is checked
    // for being empty.
    EXPECT_TRUE(QString(rows[3]).remove(S).trimmed().isEmpty());
    ASSERT_EQ(table.UndoList()->Count(), 1);
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(rows.size(), before);
    EXPECT_EQ(Cell(3, 0), QStringLiteral("   3"));
    ASSERT_EQ(table.RedoList()->Count(), 1);
    // The caption names the action that Redo will repeat, the insertion, although Undo has just
    // deleted the row.
    EXPECT_EQ(table.RedoList()->LastItem()->GetRedoCaption(), QStringLiteral("Zeile einfügen"));
    window.ExecuteCommand(TTabCommand::Redo);
    EXPECT_EQ(rows.size(), before + 1);
}

TEST_F(CommandFixture, UndoOfARowDeletionBringsTheRowBack)
{
    window.SetCurrentCell(2, 1);
    window.ExecuteCommand(TTabCommand::DeleteRow);
    // Row 3 has moved up into the gap. After the undo both the number and the text of row 2 must
    // be back, so restoring an empty row would not be enough.
    EXPECT_EQ(Cell(2, 0), QStringLiteral("   3"));
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("   2"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Raum      "));
    EXPECT_EQ(Cell(3, 0), QStringLiteral("   3"));
}

TEST_F(CommandFixture, PasteWritesCellsRowByRow)
{
    Select({1, 5}, {1, 5});
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
    window.setFocus();
    // The result counts rows, not cells. The second row has one field, so its next cell keeps the
    // old value "  12.50".
    EXPECT_EQ(window.PasteFromClipboard(), 2);
    EXPECT_EQ(Cell(5, 1), QStringLiteral("a"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("b"));
    EXPECT_EQ(Cell(6, 1), QStringLiteral("c"));
    EXPECT_EQ(Cell(6, 2), QStringLiteral("  12.50"));
    Select({0, 7}, {0, 7});
    // An empty field between two tabs does overwrite its cell with an empty text, unlike a field
    // missing at the end of a row. The closing line end starts no further row.
    QApplication::clipboard()->setText(QStringLiteral("x\t\ty\r\n"));
    window.PasteFromClipboard();
    EXPECT_EQ(Cell(7, 0), QStringLiteral("x"));
    EXPECT_EQ(Cell(7, 1), QString());
    EXPECT_EQ(Cell(7, 2), QStringLiteral("y"));
    // Undo puts the overwritten cells back.
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(Cell(7, 1), QStringLiteral("Raum      "));
}

TEST_F(CommandFixture, PastedRowsEndAtCrLfLfOrCr)
{
    for (const char *end : {"\r\n", "\n", "\r"}) {
        const QString rowEnd = QString::fromLatin1(end);
        // The line ends are invisible in a test log, so a failure shows them as hex, for example
        // 0d0a for CR LF.
        SCOPED_TRACE(rowEnd.toUtf8().toHex().toStdString());
        Select({0, 3}, {0, 3});
        QApplication::clipboard()->setText(QStringLiteral("a\tb") + rowEnd + QStringLiteral("c\td") + rowEnd
                                           + QStringLiteral("e"));
        window.setFocus();
        // The last row has no line end and still counts. If CR LF were taken as two ends, "c"
        // would land a row too low and the checks below would fail.
        EXPECT_EQ(window.PasteFromClipboard(), 3);
        EXPECT_EQ(Cell(3, 0), QStringLiteral("a"));
        EXPECT_EQ(Cell(3, 1), QStringLiteral("b"));
        EXPECT_EQ(Cell(4, 0), QStringLiteral("c"));
        EXPECT_EQ(Cell(4, 1), QStringLiteral("d"));
        EXPECT_EQ(Cell(5, 0), QStringLiteral("e"));
        EXPECT_EQ(Cell(6, 0), QStringLiteral("   6"));
        // Also restores rows 3 to 5 for the next kind of line end, which is pasted at the same
        // place.
        window.ExecuteCommand(TTabCommand::Undo);
        EXPECT_EQ(Cell(4, 1), QStringLiteral("Raum      "));
    }
}

TEST_F(CommandFixture, PastePastTheEndAddsRowsOrStops)
{
    const int before = int(rows.size());
    // The paste starts on the last row, 11, so "b" and "c" need new rows and "c" ends up in row 12
    // + 1 = 13.
    Select({0, before - 1}, {0, before - 1});
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(window.PasteFromClipboard(), 3);
    EXPECT_EQ(Cell(before + 1, 0), QStringLiteral("c"));
    acceptRows = false;
    // Read again because the first paste has added rows. The same clipboard text now starts on the
    // new last row, and since the table takes no more rows, just "a" is written.
    const int now = int(rows.size());
    Select({0, now - 1}, {0, now - 1});
    EXPECT_EQ(window.PasteFromClipboard(), 1);
    EXPECT_EQ(rows.size(), now);
}

TEST_F(CommandFixture, PastedCellsEndAtTheirSeparators)
{
    const QString sep(QChar(0x00A6));
    // A separator cuts its cell; the rest up to the next TAB or CR is dropped.
    Select({0, 2}, {0, 2});
    QApplication::clipboard()->setText(QStringLiteral("a") + sep + QStringLiteral("b\tc\r\n\td"));
    window.setFocus();
    EXPECT_EQ(window.PasteFromClipboard(), 2);
    // "a" fills the first cell, "b" after the separator is dropped, and the tab leads on to "c".
    // The second line begins with a tab, so its first cell is emptied and "d" goes into the next
    // one.
    EXPECT_EQ(Cell(2, 0), QStringLiteral("a"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("c"));
    EXPECT_EQ(Cell(3, 0), QString());
    EXPECT_EQ(Cell(3, 1), QStringLiteral("d"));
    // A NUL ends the paste.
    Select({2, 4}, {2, 4});
    // The NUL is joined on as a character of its own, so the string goes on behind it. The line
    // end and "y" after it must have no effect, which leaves row 5 as it was.
    window.PasteText(QStringLiteral("x") + QChar(0) + QStringLiteral("\r\ny"), nullptr);
    EXPECT_EQ(Cell(4, 2), QStringLiteral("x"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("  12.50"));
}

TEST_F(CommandFixture, PasteBeyondTheTablesColumnsStopsWithTheMessage)
{
    // The table has three columns; the fourth cell of the first row is too many.
    Select({1, 2}, {1, 2});
    QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\r\nd"));
    window.setFocus();
    TSilentMessageCapture capture;
    // "a" and "b" fill columns 1 and 2, and "c" would need column 3. The row that was begun still
    // counts, so the result is 1, and "d" is not written.
    EXPECT_EQ(window.PasteFromClipboard(), 1);
    EXPECT_EQ(capture.Capture.OnlyEntry(), 3157);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("a"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("b"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("Raum      ")) << "the paste went on after the message";
    // The model logs its cell checks, with the column at index 1. No column from 3 upwards may
    // have been asked for.
    for (const QStringList &check : checks)
        EXPECT_LT(check[1].toInt(), 3) << "a cell beyond the table was written";
    // A line of 100,000 cells stops at the same place and leaves the table's rows as they were.
    checks.clear();
    capture.Capture.Requests.clear();
    Select({0, 6}, {0, 6});
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many << QString::number(i);
    window.PasteText(many.join(QLatin1Char('\t')), nullptr);
    EXPECT_EQ(capture.Capture.OnlyEntry(), 3157);
    // Starting in column 0, three cells fit and the fourth stops the paste. Exactly three checks
    // show that the other 99,997 cells were not tried one after another.
    EXPECT_EQ(checks.size(), 3);
    EXPECT_EQ(Cell(6, 2), QStringLiteral("2"));
}

TEST_F(CommandFixture, PasteAtTheRowLimitStopsWithTheMessage)
{
    // A table at its row limit: the paste writes its last row and stops before adding one.
    constexpr qint32 limit = 0x7FFFFFF;
    // The callbacks imitate a table of this size without storing it: the count is fixed, and row %
    // 12 repeats the twelve rows of the model.
    table.OnGetCount = [](QObject *, qint32 &count) { count = limit; };
    table.OnGetLine = [this](QObject *, qint32 row, QString &line) { line = rows[row % 12]; };
    QList<qint32> written;
    // Replaces the model's check by one that accepts everything and notes the row, which shows
    // exactly where the paste has written.
    table.OnCheckCell = [&](QObject *, qint32 row, qint32, const QString &, const QString &, bool &ok) {
        written << row;
        ok = true;
    };
    // Comes after the callbacks are exchanged, so that the views work with the new count and
    // lines.
    table.InvalidateViews();
    Select({0, limit - 1}, {0, limit - 1});
    TSilentMessageCapture capture;
    // "a" goes into the last row, limit - 1. "b" would need row limit, so the paste reports this
    // and returns the one row it has written.
    EXPECT_EQ(window.PasteText(QStringLiteral("a\r\nb\r\n"), nullptr), 1);
    EXPECT_EQ(capture.Capture.OnlyEntry(), 3198);
    EXPECT_EQ(written, QList<qint32>{limit - 1});
    EXPECT_EQ(table.GetCount(), limit);
}

TEST_F(CommandFixture, CopyWritesTabsAndLineEnds)
{
    Select({0, 1}, {1, 2});
    ASSERT_TRUE(window.CopyToClipboard());
    // Cells keep their padding, and the last row also ends with CR LF.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("   1\tRaum      \r\n   2\tRaum      \r\n"));
    // A single cell is left to the editor.
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    Select({0, 1}, {0, 1});
    // The call returns true although it copies nothing. The text placed on the clipboard
    // beforehand proves that it was not touched.
    EXPECT_TRUE(window.CopyToClipboard());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
}

TEST_F(CommandFixture, ClearingKeepsProtectedCellsUnlessTheTableOptsIn)
{
    // The cell starting with %R is the protected one checked here. The row below holds plain
    // cells, so one Clear command over both rows shows the difference.
    rows[1] = Line({"%D  1", "%Rfest", "%-"});
    rows[2] = Line({"   2", "frei", "  1.00"});
    Select({0, 1}, {2, 2});
    window.ExecuteCommand(TTabCommand::Clear);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("%Rfest"));
    EXPECT_EQ(Cell(2, 1), QString());
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("frei"));
    // With this switch the text of the protected cell is cleared as well, but its leading %R
    // stays, so the result is "%R" and not an empty cell.
    table.ClearProtectedCells = true;
    Select({0, 1}, {2, 1});
    window.ExecuteCommand(TTabCommand::Clear);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("%R"));
}

TEST_F(CommandFixture, FillHandleCopiesTheSourceRow)
{
    rows[3] = Line({"   3", "Quelle", "  7.00"});
    // Downwards from row 3 to row 7.
    Select({1, 3}, {2, 7});
    // The arguments are the source row and then its first and last column. The selection set next
    // stands for the area the mouse has dragged out, and FillDown fills what lies outside the
    // source row.
    window.StartFillDrag(3, 1, 2);
    window.TargetSetSelection({1, 3}, {2, 7});
    window.FillDown();
    for (int row = 4; row <= 7; ++row) {
        EXPECT_EQ(Cell(row, 1), QStringLiteral("Quelle")) << row;
        EXPECT_EQ(Cell(row, 2), QStringLiteral("  7.00")) << row;
    }
    // Row 8 lies just below the selection and must keep its text.
    EXPECT_EQ(Cell(8, 1), QStringLiteral("Raum      "));
    // Upwards to row 1: rows 2 then 1.
    QList<int> order;
    // Keeps the model's own check, so the replacement can note the row and then pass the call on.
    // Calling table.OnCheckCell from inside it would call itself without end.
    auto check = table.OnCheckCell;
    table.OnCheckCell = [&](QObject *s, qint32 row, qint32 col, const QString &up, const QString &cell, bool &ok) {
        if (col == 1)
            order << row;
        check(s, row, col, up, cell, ok);
    };
    window.StartFillDrag(3, 1, 1);
    window.TargetSetSelection({1, 1}, {1, 3});
    window.FillDown();
    // Filling upwards starts next to the source row and moves away from it. Source row 3 itself is
    // not written.
    EXPECT_EQ(order, (QList<int>{2, 1}));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Quelle"));
}

TEST_F(CommandFixture, RefusedFillCellStopsWithTheMessage)
{
    rows[3] = Line({"   3", "bad", "  7.00"});
    TSilentMessageCapture capture;
    // The source text "bad" is one the model refuses, so the very first target, row 4, already
    // fails.
    window.StartFillDrag(3, 1, 1);
    window.TargetSetSelection({1, 3}, {1, 6});
    window.FillDown();
    ASSERT_EQ(capture.Capture.OnlyEntry(), 3158);
    EXPECT_TRUE(capture.Capture.LastText().contains(QStringLiteral("bad")));
    // The message counts from one: row index 4 and column index 1 appear as row 5 and column 2.
    EXPECT_TRUE(capture.Capture.LastText().contains(QStringLiteral("Zeile: 5 Spalte: 2")));
    // Row 5 comes after the refused cell and was never filled.
    EXPECT_EQ(Cell(5, 1), QStringLiteral("Raum      "));
}

TEST(TabUndoList, WithoutAWindowUndoDropsTheStep)
{
    TableModel model;
    model.table.SetRedoEnabled(true);
    // Declared after the model, so the window goes first and the table outlives it.
    TTab window;
    window.SetTabData(&model.table);
    model.table.UndoList()->AddUndoItem(std::make_unique<TUndoInsRow>(window));
    // The step was recorded while the window showed the table. With the window detached, Undo has
    // nothing to work on: it removes the step and puts nothing on the redo list, although redo is
    // enabled.
    window.SetTabData(nullptr);
    model.table.UndoList()->Undo();
    EXPECT_EQ(model.table.UndoList()->Count(), 0);
    EXPECT_EQ(model.table.RedoList()->Count(), 0);
}

TEST(TabUndoList, StepsThatCannotBeUndoneAsk)
{
    TableModel model;
    TTab window;
    TTabUndo &list = *model.table.UndoList();
    list.AddUndoItem(std::make_unique<TUndoInsRow>(window));
    auto refused = std::make_unique<TUndoInsRow>(window);
    refused->CanUndo = false;
    // Boxes are off in tests: the question answers 1, which is not "yes".
    TMessageCapture capture;
    // A step that cannot be undone needs consent. Without a "yes" the call returns false and the
    // list keeps its one earlier step.
    EXPECT_FALSE(list.AddUndoItem(std::move(refused)));
    EXPECT_EQ(list.Count(), 1);
    // While the list replays, a new step is accepted but not stored. The result is true, so the
    // calling code goes on, and the replay does not record itself as new edits.
    list.Replaying = true;
    auto ignored = std::make_unique<TUndoInsRow>(window);
    EXPECT_TRUE(list.AddUndoItem(std::move(ignored)));
    EXPECT_EQ(list.Count(), 1);
}

TEST(TabUndoList, PasteMeasuresRowsAndColumns)
{
    // The column count is that of the widest row: in "a\rb\t\tc" the rows have 1 and 3 cells,
    // which gives 3. An empty line in the middle counts as a row, a line end at the close does not
    // start one.
    const struct {
        const char *Text;
        qint32 Rows, Cols;
    } cases[] = {
        {"a\tb\r\nc", 2, 2},
        {"a\t\tc\r\n", 1, 3},
        {"a\tb\nc\n", 2, 2},
        {"a\rb\t\tc", 2, 3},
        {"a\n\nb", 3, 1},
        {"a\r\n\r\nb", 3, 1},
    };
    for (const auto &c : cases) {
        qint32 rows = 0, cols = 0;
        TUndoPaste::Measure(QString::fromLatin1(c.Text), rows, cols);
        EXPECT_EQ(rows, c.Rows) << QByteArray(c.Text).toHex().constData();
        EXPECT_EQ(cols, c.Cols) << QByteArray(c.Text).toHex().constData();
    }
}

TEST_F(CommandFixture, HeaderButtonsHideShowAndSort)
{
    table.FormatEnabled = true;
    table.SortEnabled = true;
    // repaint() draws at once, without waiting for the event loop, so the header is painted with
    // both switches on before the buttons are looked for.
    window.viewport()->repaint();
    QString line;
    table.GetHeaderText(0, line);
    // The hide button of column 1 sits at the top right of its header cell.
    const int right = (table.FindCellStart(1, line) + 10 + 1) * window.CharWidth;
    qint32 cell = -1;
    EXPECT_EQ(window.HeaderButtonAt(QPoint(right - 3, 2), cell), TTab::THeaderButton::Hide);
    EXPECT_EQ(cell, 1);
    QTest::mouseClick(window.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(right - 3, 2));
    // Column 1 belongs to bit 1 of the mask, which has the value 2.
    EXPECT_EQ(table.ColMask(), AllColumnsShown & ~qint64(2));
    // Column 0 can now show its right neighbour again.
    table.GetHeaderText(0, line);
    // Uses the header line fetched again after the hiding, because the earlier one still contained
    // column 1. The width of column 0 is 4.
    const int right0 = (table.FindCellStart(0, line) + 4 + 1) * window.CharWidth;
    // The height decides between the two buttons at the right edge: 2 pixels from the top is the
    // hide button, 4 pixels above the bottom of the line is the one that shows the neighbour.
    EXPECT_EQ(window.HeaderButtonAt(QPoint(right0 - 3, window.LineHeight - 4), cell), TTab::THeaderButton::ShowRight);
    QTest::mouseClick(window.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(right0 - 3, window.LineHeight - 4));
    EXPECT_EQ(table.ColMask() & 2, 2);
    // The sort button at the top left sets the sort key, also for the current key.
    QList<qint32> keys;
    table.OnCompareKeyChange = [&](TCompare *, qint32 key) { keys << key; };
    QTest::mouseClick(window.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    QTest::mouseClick(window.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    // Both clicks report key 0, so the callback also runs when the key does not change.
    EXPECT_EQ(keys, (QList<qint32>{0, 0}));
    EXPECT_EQ(TTab::HeaderButtonHint(TTab::THeaderButton::Sort), 3202);
}

TEST_F(CommandFixture, SelectedRowsMoveThroughTheTable)
{
    QList<QList<qint32>> moves;
    table.OnMoveRows = [&](QObject *, qint32 first, qint32 count, qint32 target, bool &canMove) {
        moves << QList<qint32>{first, count, target};
        rows.move(first, target + (target > first ? count - 1 : 0));
        canMove = true;
    };
    Select({0, 2}, {1, 3});
    window.HandleKey(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(moves.size(), 1);
    // The call names the first row, the number of rows and the target: rows 2 and 3 shall begin at
    // row 3. The selection then follows to rows 3 and 4.
    EXPECT_EQ(moves[0], (QList<qint32>{2, 2, 3}));
    EXPECT_EQ(window.SelStart().Row, 3);
    EXPECT_EQ(window.SelEnd().Row, 4);
    const int last = int(rows.size()) - 1;
    // The last row has nowhere to go, so the key must not reach the callback and the number of
    // moves stays at one.
    Select({0, last}, {0, last});
    window.HandleKey(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(moves.size(), 1);
}

TEST_F(CommandFixture, ReplaceUndoRestoresEveryReplacedCellInOneStep)
{
    TUndoReplace replace;
    const struct {
        TTabPos cell;
        const char *text;
    } edits[] = {{{1, 2}, "eins"}, {{2, 5}, "9.99"}, {{1, 7}, "drei"}};
    for (const auto &edit : edits) {
        window.TargetSetCurrentCell(edit.cell);
        // Must come before SetCellText, because it records the text the current cell still has.
        // Called afterwards, it would store the replacement and Undo would change nothing.
        ASSERT_TRUE(replace.AddReplace(window));
        window.SetCellText(edit.cell.Row, edit.cell.Col, false, QString::fromUtf8(edit.text));
    }
    ASSERT_EQ(replace.Count(), 3);
    EXPECT_EQ(replace.Items.front().Row, 7); // newest first
    EXPECT_EQ(replace.GetCaption(), QStringLiteral("Text ändern"));
    EXPECT_EQ(replace.GetRedoCaption(), QStringLiteral("Text ändern"));
    // The collected entries move into the undo list, so the local object must not be read after
    // this line.
    ASSERT_TRUE(window.AddUndo(std::make_unique<TUndoReplace>(std::move(replace))));
    window.ExecuteCommand(TTabCommand::Undo);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Raum      "));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("  12.50"));
    EXPECT_EQ(Cell(7, 1), QStringLiteral("Raum      "));
    ASSERT_EQ(table.RedoList()->Count(), 1);
    // Redo writes the new texts again, so the inverse built during Undo has to pick up each cell
    // before the old text goes back.
    window.ExecuteCommand(TTabCommand::Redo);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("eins"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("9.99"));
    EXPECT_EQ(Cell(7, 1), QStringLiteral("drei"));
}

TEST_F(CommandFixture, ReplaceUndoRecordsDataColumnsAndAsksAtItsLimit)
{
    table.SetHeaderLines({Line({"a", "b", "c", "d", "e"})});
    for (QString &r : rows)
        r = Line({"0", "1", "2", "3", "4"});
    table.SetColMask(0x1B); // column 2 hidden
    TUndoReplace replace;
    // A small limit, so the third entry already raises the question.
    replace.MaxEntries = 2;
    window.TargetSetCurrentCell({3, 1});
    ASSERT_TRUE(replace.AddReplace(window));
    // Shown column 3 is data column 4 under the mask.
    EXPECT_EQ(replace.Items.front().Col, 4);
    EXPECT_EQ(replace.Items.front().Text, QStringLiteral("4"));
    window.TargetSetCurrentCell({0, 2});
    ASSERT_TRUE(replace.AddReplace(window));
    // The question is answered by a stand-in message window.
    TShowMessagesScope on(true);
    const TScopedValue restoreSaved(MessageSwitches());
    MessageSwitches().SilentMode = false;
    int answer = 7; // no
    QList<qint64> asked;
    // The runner refers to answer and asked by reference, so the previous one has to be put back
    // before they go out of scope. Until then the test uses EXPECT checks, since a failing ASSERT
    // would leave the function with this runner still set.
    TMessageWindowRunner previous = SetMessageWindowRunner([&](const TMessageBoxRequest &request) {
        asked.append(request.Number & 0xFFFF);
        return answer;
    });
    window.TargetSetCurrentCell({1, 3});
    // On "no" the entry is not added and Confirmed stays false, so the next attempt asks again.
    EXPECT_FALSE(replace.AddReplace(window));
    EXPECT_EQ(replace.Count(), 2);
    EXPECT_FALSE(replace.Confirmed);
    answer = 6; // yes: the oldest entry makes room from now on
    EXPECT_TRUE(replace.AddReplace(window));
    SetMessageWindowRunner(std::move(previous));
    // One question for each of the two attempts at the limit, none for the entries that still had
    // room.
    EXPECT_EQ(asked, (QList<qint64>{3141, 3141}));
    EXPECT_TRUE(replace.Confirmed);
    ASSERT_EQ(replace.Count(), 2);
    // The entry for row 1 was the oldest and has gone. Rows 3 and 2 remain, newest first.
    EXPECT_EQ(replace.Items[0].Row, 3);
    EXPECT_EQ(replace.Items[1].Row, 2);
}
