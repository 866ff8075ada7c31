// The table window, its scroller, painting and the in-cell editor.
#include "lib/system/DrawingHelpers.h"
#include "MessageCapture.h"
#include "controls/gui/edits/QXEdit.h"
#include "controls/gui/dialogs/TextEditor.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "tables/gui/TabGrid.h"
#include "tables/gui/TabScroller.h"
#include "tables/TabData.h"
#include "tables/VariableSelection.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFont>
#include <cmath>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include "controls/gui/hints/HelpWindow.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tables/gui/TableTestModel.h"

namespace {
// The base class with the table is built before the window and destroyed after it, so the table
// outlives the window that shows it. Tests change rows directly and then call InvalidateViews
// where the window must notice.
struct TabFixture : ::testing::Test, TableModel {
    TabFixture()
    {
        for (int i = 0; i < 30; ++i)
            rows << Line({QString::number(i + 1).rightJustified(4).toUtf8().constData(), "Raum      ", "  12.50"});
        window.resize(420, 300);
        window.SetScrollBars(3);
        window.SetTabData(&table);
        window.show();
        // A widget gets the keyboard focus only in the active window, and the tests with typed
        // keys and focus changes depend on it. The events are processed afterwards so that the
        // window is shown and laid out before a test starts.
        QApplication::setActiveWindow(&window);
        window.setFocus();
        QApplication::processEvents();
    }
    // Delivers the pending events. Tests call it between a step and its check, so that work the
    // window has put off is done by then.
    void Process() { QApplication::processEvents(); }
    TTab window;
};
} // namespace

// A window higher than its table fills itself with new rows, unless the table's new rows are
// items of a document: then rows come only when the user asks, by the insert or by moving down
// from the last row.
TEST(TabFillTest, TheWindowFillsWithNewRowsUnlessTheTableSaysNo)
{
    for (const bool fills : {true, false}) {
        SCOPED_TRACE(fills);
        TableModel model;
        for (int i = 0; i < 3; ++i)
            model.rows << Line({"   1", "Raum      ", "  12.50"});
        // Set before the window gets the table, so that even the first layout and paint follow it.
        model.table.FillsWindowWithRows = fills;
        TTab window;
        window.resize(420, 300);
        window.SetTabData(&model.table);
        window.show();
        QApplication::processEvents();
        // The second, larger size gives the window another occasion to fill itself. With the flag
        // off there must still be exactly the three rows from the start.
        window.resize(420, 400);
        QApplication::processEvents();
        EXPECT_EQ(model.rows.size() > 3, fills);
        if (fills)
            continue;
        // Row 2 is the last of three. Moving down from it asks for a new row, which gives four
        // rows with the cursor on row 3; the explicit insert at the top then makes five.
        window.SetCurrentCell(2, 0);
        window.HandleKey(Qt::Key_Down, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(model.rows.size(), 4);
        EXPECT_EQ(window.CurrentRow(), 3);
        EXPECT_TRUE(window.InsertRowAt(0));
        EXPECT_EQ(model.rows.size(), 5);
    }
}

TEST_F(TabFixture, ScrollerKeepsHeaderLinesOutOfThePage)
{
    TTabScroller *scroller = window.TabScroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->HeaderRows, 2);
    const int clientLines = window.viewport()->height() / window.LineHeight;
    // The -1 and +1 cancel out, which leaves the client lines less the two header lines: a
    // viewport of 15 lines would have a page of 13.
    EXPECT_EQ(scroller->YPage, clientLines - 1 + 1 - 2);
}

TEST(TabScroller, PageAndAutoScrollSteps)
{
    TWindow window;
    window.resize(300, 200);
    auto scroller = std::make_unique<TTabScroller>(&window, 0, 2, 10, 20, 100, 1000);
    // The raw pointer is taken before the move, since the unique pointer is empty afterwards. It
    // stays usable while the window keeps this scroller.
    TTabScroller *s = scroller.get();
    window.SetScroller(std::move(scroller));
    window.viewport()->resize(300, 200); // 10 lines of 20 pixels
    // The page has to be worked out again after the resize: 200 / 20 gives 10 lines, less 2 header
    // lines, so 8.
    s->UpdatePageSizes();
    EXPECT_EQ(s->YPage, 8);
    // Height of the body without the 40 pixels of header. The points below add the 40 again, so 40
    // + 160 + 25 is y = 225, 25 pixels under the viewport.
    const int bodyBottom = 200 - 40;
    const struct {
        int below;
        qint32 step;
    } cases[] = {{25, 2}, {15, 2}, {5, 1}, {200, 8}};
    for (const auto &c : cases) {
        // Back to row 100 before each case, so that the steps do not add up.
        s->ScrollTo(0, 100);
        s->AutoScrollAt(QPoint(50, 40 + bodyBottom + c.below));
        EXPECT_EQ(s->YPos, 100 + c.step) << c.below;
    }
    s->ScrollTo(50, 100);
    // The point is both left of and below the viewport, yet only the rows move, by 3 for 30
    // pixels. With vertical scrolling switched off, a point to the right and below moves the
    // columns instead, by 5 for 50 pixels, and the rows stay at 103.
    s->AutoScrollAt(QPoint(-50, 40 + bodyBottom + 30));
    EXPECT_EQ(s->XPos, 50);
    EXPECT_EQ(s->YPos, 103);
    s->NoVertAutoScroll = true;
    s->AutoScrollAt(QPoint(350, 40 + bodyBottom + 30));
    EXPECT_EQ(s->YPos, 103);
    EXPECT_EQ(s->XPos, 55);
}

TEST_F(TabFixture, LargeTableScrollsAndPaints)
{
    rows.clear();
    // Every seventh row has a cell with the code %H and every fifth the cell "%-", so coded and
    // plain cells are painted together; rows such as 0 and 35 have both.
    for (int i = 0; i < 3000; ++i)
        rows << Line({QString::number(i + 1).rightJustified(4).toUtf8().constData(),
                      (i % 7 == 0 ? "%HGeheizt   " : "Raum      "), (i % 5 == 0 ? "%-" : "  12.50")});
    maskRows = true;
    // 5 is binary 101, so the bits for columns 0 and 2 are set and column 1 is left out.
    table.SetColMask(5);
    table.InvalidateViews();
    window.resize(420, 300);
    Process();
    window.TabScroller()->ScrollTo(0, 1500);
    QImage image = window.viewport()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(window.TabScroller()->YPos, 1500);
    // The largest scroll position is the one where the last page ends with the last row. The check
    // also needs the row count to be still 3000 after painting.
    EXPECT_EQ(window.verticalScrollBar()->maximum(), 3000 - window.TabScroller()->YPage);
    // The header line keeps its colour at the top while the body scrolled.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(ColorValueToQColor(LineColors::clBtnFace)));
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(QStringLiteral("table-scrolled.png")));
}

TEST_F(TabFixture, FreshEditorSelectsItsWholeText)
{
    window.SetCurrentCell(0, 1);
    Process();
    TTabEdit *editor = window.Editor();
    ASSERT_NE(editor, nullptr);
    // Both start at -1, so a GetSelection that left them untouched would fail the checks.
    qint32 a = -1, b = -1;
    editor->GetSelection(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, editor->GetText().size());
    // In this mode the arrow keys move between cells. Since the text is also selected as a whole,
    // the first typed character replaces it.
    EXPECT_TRUE(editor->NavigationMode());
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(QStringLiteral("table-editor.png")));
}

TEST_F(TabFixture, TypedTextReachesTheTableUntrimmedAndUpperCased)
{
    window.SetCurrentCell(2, 1);
    Process();
    ASSERT_NE(window.Editor(), nullptr);
    // The new editor has its whole text selected, so the typed text replaces "Raum      " instead
    // of being added to it. Key Down then commits it and moves on to row 3.
    QTest::keyClicks(window.Editor(), QStringLiteral("ab  "));
    QTest::keyClick(window.Editor(), Qt::Key_Down);
    Process();
    ASSERT_FALSE(checks.isEmpty());
    // The recorded check holds the row, the column, the text trimmed and in capitals, and the text
    // as typed. The cell itself receives the last of these, with its two trailing blanks.
    EXPECT_EQ(checks.last(), (QStringList{"2", "1", "AB", "ab  "}));
    EXPECT_EQ(window.CurrentRow(), 3);
    EXPECT_EQ(rows[2].split(S)[1], QStringLiteral("ab  "));
}

TEST_F(TabFixture, RaisedDigitMarkupCommitsAsSuperscript)
{
    window.SetCurrentCell(0, 1);
    Process();
    ASSERT_NE(window.Editor(), nullptr);
    // The markup !+2 is turned into the raised digit on the way to the table, so the check already
    // sees "m²". CommitEdit is called directly, without moving to another cell.
    window.Editor()->SetText(QStringLiteral("m!+2"));
    EXPECT_TRUE(window.CommitEdit());
    EXPECT_EQ(checks.last()[3], QStringLiteral("m²"));
}

TEST_F(TabFixture, ProtectedCodesKeepTheirTextOnCommit)
{
    for (const char *code : {"%-", "%D", "%R"}) {
        // The byte array makes the + a concatenation, which two plain C strings do not offer. The
        // cell becomes "%-alt", for example.
        rows[4] = Line({"   5", (QByteArray(code) + "alt").constData(), "  12.50"});
        table.InvalidateViews();
        // The old editor is closed so that the next SetCurrentCell creates one from the changed
        // row, even though the cell is the same as in the previous round.
        window.CloseEditor();
        window.SetCurrentCell(4, 1);
        Process();
        ASSERT_NE(window.Editor(), nullptr) << code;
        window.Editor()->SetText(QStringLiteral("neu"));
        checks.clear();
        // True does not mean that something was written: for a protected cell the commit succeeds
        // without asking the table, and "alt" stays. SetCellText likewise returns true without a
        // check.
        EXPECT_TRUE(window.CommitEdit()) << code;
        EXPECT_TRUE(checks.isEmpty()) << code;
        EXPECT_TRUE(rows[4].contains(QStringLiteral("alt"))) << code;
        EXPECT_TRUE(window.SetCellText(4, 1, false, QStringLiteral("neu")));
        EXPECT_TRUE(checks.isEmpty()) << code;
    }
}

TEST_F(TabFixture, RefusedCellKeepsTheEditorAndTheRow)
{
    window.SetCurrentCell(1, 1);
    Process();
    // The model refuses "bad". The move down has to commit first, so the refusal also stops the
    // move, and the editor stays open with the refused text for the user to correct.
    QTest::keyClicks(window.Editor(), QStringLiteral("bad"));
    QTest::keyClick(window.Editor(), Qt::Key_Down);
    Process();
    EXPECT_EQ(window.CurrentRow(), 1);
    ASSERT_NE(window.Editor(), nullptr);
    EXPECT_EQ(window.Editor()->GetText(), QStringLiteral("bad"));
}

TEST_F(TabFixture, KeysMoveBetweenCellsAndRows)
{
    window.SetCurrentCell(0, 0);
    Process();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // The steps form a chain: each starts in the cell where the one before ended, so their
        // order matters. With three columns, Right from (0, 2) wraps to (1, 0) and Left goes back
        // to (0, 2). Up in the first row stays there as long as CircularUpDown is off.
        qint32 row, col;
    } steps[] = {{Qt::Key_Right, Qt::NoModifier, 0, 1}, {Qt::Key_Right, Qt::NoModifier, 0, 2},
                 {Qt::Key_Right, Qt::NoModifier, 1, 0}, {Qt::Key_Left, Qt::NoModifier, 0, 2},
                 {Qt::Key_Down, Qt::NoModifier, 1, 2},  {Qt::Key_Return, Qt::NoModifier, 2, 2},
                 {Qt::Key_Home, Qt::NoModifier, 2, 0},  {Qt::Key_End, Qt::NoModifier, 2, 2},
                 {Qt::Key_Up, Qt::NoModifier, 1, 2},    {Qt::Key_Home, Qt::ControlModifier, 0, 0},
                 {Qt::Key_Up, Qt::NoModifier, 0, 0}};
    for (const auto &s : steps) {
        window.HandleKey(s.key, s.mods);
        Process();
        EXPECT_EQ(window.CurrentRow(), s.row) << s.key;
        EXPECT_EQ(window.CurrentCol(), s.col) << s.key;
    }
    window.CircularUpDown = true;
    window.HandleKey(Qt::Key_Up, Qt::NoModifier);
    // The last row is worked out after the move, from the rows as they are then.
    EXPECT_EQ(window.CurrentRow(), int(rows.size()) - 1);
}

TEST_F(TabFixture, CircularLeftRightStaysInTheRowButNotBeyondTheTable)
{
    // With new rows allowed, Right in the last cell could add a row and leave the table's end. The
    // last row is read after the pending events, when rows added by painting are already counted.
    acceptRows = false;
    Process();
    const qint32 last = window.GetRowCount() - 1;
    const struct {
        bool circular;
        Qt::Key key;
        // Start cell first, expected cell second. From (4, 0), Left goes to (4, 2) when circular
        // and to (3, 2) otherwise. In the first and the last cell of the table the cursor stays
        // put in both modes.
        qint32 fromRow, fromCol, row, col;
    } cases[] = {
        {true, Qt::Key_Left, 0, 0, 0, 0},        {true, Qt::Key_Right, last, 2, last, 2},
        {true, Qt::Key_Left, 4, 0, 4, 2},        {true, Qt::Key_Right, 4, 2, 4, 0},
        {false, Qt::Key_Left, 0, 0, 0, 0},       {false, Qt::Key_Right, last, 2, last, 2},
        {false, Qt::Key_Left, 4, 0, 3, 2},       {false, Qt::Key_Right, 4, 2, 5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.circular << " key " << c.key << " from " << c.fromRow << "," << c.fromCol);
        window.CircularLeftRight = c.circular;
        window.SetCurrentCell(c.fromRow, c.fromCol);
        Process();
        window.HandleKey(c.key, Qt::NoModifier);
        Process();
        EXPECT_EQ(window.CurrentRow(), c.row);
        EXPECT_EQ(window.CurrentCol(), c.col);
    }
}

TEST(TabHeader, ButtonsFollowTheMeasuredLineHeight)
{
    // Worked out from the line height the window has measured, so the test does not depend on the
    // installed fonts. A line of 18 gives the minimum of 9, a line of 40 gives 0.45 * 40 = 18.
    auto expected = [](const TTab &w) { return w.LineHeight < 19 ? 9 : int(std::nearbyint(0.45 * w.LineHeight)); };
    TTab window;
    // Created: sized from the font as measured, not from the creation stand-in metrics.
    EXPECT_EQ(window.HeaderButtonSize(), expected(window));
    for (int pixels : {9, 14, 20, 30}) {
        window.SetDefaultFont(false);
        QFont font = window.font();
        font.setPixelSize(pixels);
        window.setFont(font);
        SCOPED_TRACE(testing::Message() << pixels << " px, line " << window.LineHeight);
        EXPECT_EQ(window.HeaderButtonSize(), expected(window));
    }
}

TEST_F(TabFixture, EditorKeysGoToTheWindowInNavigationMode)
{
    window.SetCurrentCell(3, 0);
    Process();
    QTest::keyClick(window.Editor(), Qt::Key_Right);
    Process();
    EXPECT_EQ(window.CurrentCol(), 1);
    ASSERT_NE(window.Editor(), nullptr);
    // F2 ends the navigation mode. The same Right key that changed the column before now moves the
    // caret to 1 inside the text, and the column stays.
    QTest::keyClick(window.Editor(), Qt::Key_F2);
    QTest::keyClick(window.Editor(), Qt::Key_Right);
    Process();
    EXPECT_EQ(window.CurrentCol(), 1);
    EXPECT_EQ(window.Editor()->GetCaretPos(), 1);
}

TEST_F(TabFixture, RowsGrowOnlyWhenTheTableAcceptsThem)
{
    // Painted first, so that rows which painting adds are already in the count and the next key
    // press can be held to exactly one new row.
    window.viewport()->repaint();
    const int shown = int(rows.size());
    window.SetCurrentCell(shown - 1, 0);
    ASSERT_EQ(rows.size(), shown);
    // Moving to the row at the row count adds exactly that row.
    window.HandleKey(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(rows.size(), shown + 1);
    EXPECT_EQ(window.CurrentRow(), shown);
    // Painting adds the partly visible row below the page once, then stays.
    window.viewport()->repaint();
    const int painted = int(rows.size());
    // At most two more than at the start: one from the key and one from painting.
    EXPECT_LE(painted, shown + 2);
    window.viewport()->repaint();
    EXPECT_EQ(rows.size(), painted);

    window.SetCurrentCell(painted - 1, 0);
    // Three separate reasons against a new row are tried in turn: the model refuses it,
    // DisableInsRow forbids it, and there is no insert handler. The first two are undone before
    // the next is tried, so that each has to work alone.
    acceptRows = false;
    window.HandleKey(Qt::Key_Down, Qt::NoModifier);
    window.viewport()->repaint();
    EXPECT_EQ(rows.size(), painted);
    acceptRows = true;
    table.DisableInsRow = true;
    window.HandleKey(Qt::Key_Down, Qt::NoModifier);
    window.viewport()->repaint();
    EXPECT_EQ(rows.size(), painted);
    table.DisableInsRow = false;
    table.OnInsRow = nullptr;
    window.HandleKey(Qt::Key_Down, Qt::NoModifier);
    window.viewport()->repaint();
    EXPECT_EQ(rows.size(), painted);
    // A refused row also leaves the cursor on the last existing row.
    EXPECT_EQ(window.CurrentRow(), painted - 1);
}

TEST_F(TabFixture, AWindowTallerThanTheTableFillsItselfWithRows)
{
    rows.clear();
    rows << Line({"   1", "Raum      ", "  12.50"});
    table.InvalidateViews();
    window.viewport()->repaint();
    // One row more than the page, as the row that is partly visible below it is filled too. The
    // table started with a single row, and one repaint has to be enough.
    EXPECT_GE(rows.size(), window.TabScroller()->YPage + 1);
}

TEST_F(TabFixture, InsertRowAtTheLimitRaises)
{
    // The table merely reports this count, no such rows exist. The limit has seven hex digits,
    // 0x7FFFFFF or 134217727, and is not the largest 32-bit number.
    table.OnGetCount = [](QObject *, qint32 &count) { count = 0x7FFFFFF; };
    const QString message = MessageOf<ETabError>([&] { window.InsertRowAt(0x7FFFFFF); });
    EXPECT_EQ(message, QStringLiteral("Die Tabelle enthält zu viele Zeilen. Leere Zeilen in der Tabelle löschen."));
}

TEST_F(TabFixture, CellCodesGiveEditorOptions)
{
    const struct {
        const char *cell;
        quint8 charset;
        quint16 styleBits;
        quint8 button;
        // Only %7 and %P leave the cell editable here: the first changes the character set, the
        // second gives a button. The bits of %D, 0x0302, are those of %R, 0x0102, with 0x0200
        // added.
        bool readOnly;
    } cases[] = {{"%7Łódź", 238, 0, 0, false},  {"%Pwahl", 1, 0x0001, 3, false}, {"%-", 1, 0x0080, 0, true},
                 {"%Dgrau", 1, 0x0302, 0, true}, {"%Rrot", 1, 0x0102, 0, true},   {"%Xblau", 1, 0x0004, 0, true}};
    for (const auto &c : cases) {
        // Options are taken from the cell when the editor is created, so the old editor is closed
        // before the row changes.
        window.CloseEditor();
        rows[6] = Line({"   7", c.cell, "  12.50"});
        table.InvalidateViews();
        window.SetCurrentCell(6, 1);
        Process();
        TTabEdit *editor = window.Editor();
        ASSERT_NE(editor, nullptr) << c.cell;
        EXPECT_EQ(editor->Charset(), c.charset) << c.cell;
        // The mask keeps the lowest ten style bits; higher bits are not compared, so they may
        // differ without failing the test.
        EXPECT_EQ(editor->Style() & 0x3FF, c.styleBits) << c.cell;
        EXPECT_EQ(editor->BtnStyle(), c.button) << c.cell;
        EXPECT_EQ(editor->IsReadOnly(), c.readOnly) << c.cell;
    }
    window.CloseEditor();
    window.SetCurrentCell(6, 1);
    Process();
}

TEST_F(TabFixture, NotFilledEditorHasTheFixedHint)
{
    rows[6] = Line({"   7", "%-", "  12.50"});
    table.InvalidateViews();
    window.SetCurrentCell(6, 1);
    Process();
    ASSERT_NE(window.Editor(), nullptr);
    // The hint has the form "caption|text" with nothing before the bar. The help window in the
    // next test shows the same sentence without the bar.
    EXPECT_EQ(window.Editor()->GetHint(), QStringLiteral("|Dieses Feld der Tabelle soll nicht ausgefüllt werden."));
}

TEST_F(TabFixture, TheHelpWindowExplainsTheCellWhileItsEditorHasTheFocus)
{
    QWidget owner;
    TF_Help *help = ShowFloatingHelp(&owner);
    ASSERT_NE(help, nullptr);
    rows[6] = Line({"   7", "%-", "  12.50"});
    table.InvalidateViews();
    window.SetCurrentCell(6, 1);
    Process();
    ASSERT_NE(window.Editor(), nullptr);
    // The window is made active again after the help window was shown, because the editor cannot
    // have the focus in an inactive window.
    QApplication::setActiveWindow(&window);
    window.Editor()->setFocus();
    Process();
    ASSERT_TRUE(window.Editor()->hasFocus());
    EXPECT_EQ(help->HelpText(), QStringLiteral("Dieses Feld der Tabelle soll nicht ausgefüllt werden."));
    // A child of the same window, so the focus moves while the window stays active. As a local it
    // is destroyed before the fixture's window and takes itself out of its parent, so it is not
    // deleted twice.
    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    Process();
    EXPECT_TRUE(help->HelpText().isEmpty());
    delete help;
}

TEST_F(TabFixture, ErrorItemsSelectCellsOrRows)
{
    // A cleared bit hides its column. Columns 1 and 2 remain and become the visible cells 0 and 1.
    table.SetColMask(~qint64(1) & ~(qint64(1) << 3) & AllColumnsShown); // columns 0 and 3 hidden
    table.SetHeaderLines({Line({"Nr  ", "Name      ", "%%Wert ", "x"})});
    // The rows get a fourth cell to match the four header cells.
    for (QString &r : rows)
        r += S + QStringLiteral("y");
    table.InvalidateViews();
    Process();
    // The column given is the table's, the cursor's is the visible one: table column 2 is found as
    // cell 1.
    EXPECT_TRUE(window.ShowErrorItem(4, 2));
    EXPECT_EQ(window.CurrentRow(), 4);
    EXPECT_EQ(window.CurrentCol(), 1);
    // Column 255 stands for the whole row: the selection stays in row 5 and reaches from cell 0 at
    // least to the last visible cell.
    EXPECT_TRUE(window.ShowErrorItem(5, 255));
    EXPECT_EQ(window.SelStart().Row, 5);
    EXPECT_EQ(window.SelEnd().Row, 5);
    EXPECT_EQ(window.SelStart().Col, 0);
    EXPECT_GE(window.SelEnd().Col, window.CellCount() - 1);
    // A row before the start is accepted and leads to the first cell. The column is then not used,
    // as otherwise the cursor would be in cell 1.
    EXPECT_TRUE(window.ShowErrorItem(-3, 2));
    EXPECT_EQ(window.CurrentRow(), 0);
    EXPECT_EQ(window.CurrentCol(), 0);
}

TEST(TabEdit, TypingConsumesPaddingAndRespectsTheCapacity)
{
    TTab window;
    // Capacity = text length + 1: the buffer is full from the start.
    TTabEdit editor(&window, 1, 0, 0, nullptr, {0, 0}, 3, QRect(0, 0, 200, 20), QStringLiteral("ab  "), nullptr);
    editor.SetSelection(2, 2);
    // Each typed character uses up one trailing blank, so the length stays 4: "ab  ", "abx ",
    // "abxy". With no blank left, the z is dropped and the text keeps its end.
    editor.InsertChar(QLatin1Char('x'));
    EXPECT_EQ(editor.GetText(), QStringLiteral("abx "));
    editor.InsertChar(QLatin1Char('y'));
    EXPECT_EQ(editor.GetText(), QStringLiteral("abxy"));
    editor.InsertChar(QLatin1Char('z'));
    EXPECT_EQ(editor.GetText(), QStringLiteral("abxy"));
    // A leading blank gives way when no trailing one is left.
    TTabEdit lead(&window, 1, 0, 0, nullptr, {0, 0}, 3, QRect(0, 0, 200, 20), QStringLiteral("  ab"), nullptr);
    lead.SetSelection(4, 4);
    lead.InsertChar(QLatin1Char('c'));
    EXPECT_EQ(lead.GetText(), QStringLiteral(" abc"));
}

TEST(TabEdit, SelectionReplacementUndoAndRedo)
{
    TTab window;
    TTabEdit editor(&window, 1, 0, 0, nullptr, {0, 0}, 10, QRect(0, 0, 200, 20), QStringLiteral("alt"), nullptr);
    // A new editor has its text selected, so this one character replaces all of "alt". Replacing
    // and typing count as one step, and a single Undo brings the old word back.
    editor.InsertChar(QLatin1Char('n'));
    EXPECT_EQ(editor.GetText(), QStringLiteral("n"));
    EXPECT_TRUE(editor.CanUndo());
    editor.Undo();
    EXPECT_EQ(editor.GetText(), QStringLiteral("alt"));
    EXPECT_TRUE(editor.CanRedo());
    editor.Redo();
    EXPECT_EQ(editor.GetText(), QStringLiteral("n"));
    // Control characters are not typed; a two-line-feed text changes nothing.
    editor.InsertChar(QChar(9));
    EXPECT_EQ(editor.GetText(), QStringLiteral("n"));
    editor.SetText(QStringLiteral("\n\n"));
    EXPECT_EQ(editor.GetText(), QStringLiteral("n"));
}

TEST_F(TabFixture, CtrlVInTheEditorPastesABlockAsCells)
{
    const QString sep(QChar(0x00A6));
    const struct {
        QString clip;
        qint32 row, col;
        QStringList cells; // row, col, text of each cell expected afterwards
    } cases[] = {
        {QStringLiteral("a\tb\r\nc"), 5, 1, {QStringLiteral("5 1 a"), QStringLiteral("5 2 b"), QStringLiteral("6 1 c")}},
        {QStringLiteral("x") + sep + QStringLiteral("y"), 7, 1, {QStringLiteral("7 1 x")}},
        {QStringLiteral("eins\rzwei"), 9, 0, {QStringLiteral("9 0 eins"), QStringLiteral("10 0 zwei")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip.toStdString());
        window.SetCurrentCell(c.row, c.col);
        Process();
        ASSERT_NE(window.Editor(), nullptr);
        window.Editor()->setFocus();
        QApplication::clipboard()->setText(c.clip);
        QTest::keyClick(window.Editor(), Qt::Key_V, Qt::ControlModifier);
        Process();
        for (const QString &cell : c.cells) {
            // An expected cell such as "10 0 zwei" is split at its blanks into row 10, column 0
            // and text, so the expected texts must not contain blanks themselves.
            const QStringList parts = cell.split(QLatin1Char(' '));
            EXPECT_EQ(rows[parts[0].toInt()].split(S).value(parts[1].toInt()), parts[2]) << cell.toStdString();
        }
    }
    // One line of text goes into the editor, not into the cells.
    window.SetCurrentCell(2, 1);
    Process();
    ASSERT_NE(window.Editor(), nullptr);
    QApplication::clipboard()->setText(QStringLiteral("Flur"));
    QTest::keyClick(window.Editor(), Qt::Key_V, Qt::ControlModifier);
    Process();
    EXPECT_EQ(window.Editor()->GetText(), QStringLiteral("Flur"));
    // The row still has its old text, because the pasted word waits in the editor until it is
    // committed.
    EXPECT_EQ(rows[2].split(S).value(1), QStringLiteral("Raum      "));
}

TEST(TabEdit, PasteTypesOneLineAndLeavesCellBlocksToTheWindow)
{
    TTab window;
    TTabEdit editor(&window, 1, 0, 0, nullptr, {0, 0}, 20, QRect(0, 0, 200, 20), QStringLiteral("ab"), nullptr);
    editor.SetSelection(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("cd"));
    editor.PasteClipboard();
    EXPECT_EQ(editor.GetText(), QStringLiteral("abcd"));
    QApplication::clipboard()->setText(QStringLiteral("x\ty"));
    // A tab makes the clipboard a block of cells, which the editor leaves alone when asked
    // directly. In the test above, the same kind of text reached the cells through Ctrl+V.
    editor.PasteClipboard();
    EXPECT_EQ(editor.GetText(), QStringLiteral("abcd"));
    // The end of a selection is not included: 1 to 3 of "abcd" is "bc".
    editor.SetSelection(1, 3);
    editor.CopySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc"));
}

TEST(TabGrid, CellTextsSkipCodesAtSeparators)
{
    // A code is removed where it follows a separator, so the first cell keeps its %H and the
    // second loses it. Of a doubled percent sign one remains, and a column beyond the end of the
    // line gives an empty text.
    EXPECT_EQ(TTabGrid::CellOfLine(Line({"%Ha", "%Hb", "%%c"}), 0, QChar(0xA6)), QStringLiteral("%Ha"));
    EXPECT_EQ(TTabGrid::CellOfLine(Line({"%Ha", "%Hb", "%%c"}), 1, QChar(0xA6)), QStringLiteral("b"));
    EXPECT_EQ(TTabGrid::CellOfLine(Line({"%Ha", "%Hb", "%%c"}), 2, QChar(0xA6)), QStringLiteral("%c"));
    EXPECT_EQ(TTabGrid::CellOfLine(Line({"a"}), 3, QChar(0xA6)), QString());
}

TEST(TabGrid, RebuildSizesTheGridFromTheTable)
{
    TableModel model;
    model.rows << Line({"1", "Küche", "3"}) << Line({"2", "Bad", "4"});
    TTabGrid grid;
    grid.SetTabData(&model.table);
    // Two fixed rows and two table rows. Grid row 2 is therefore table row 0, and the current row
    // starts there, below the header.
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.item(2, 1)->text(), QStringLiteral("Küche"));
    EXPECT_EQ(model.table.Views().size(), 1u);
    // Taking the table away also removes the grid from the table's list of views, so the table is
    // not left with a view that no longer shows it.
    grid.SetTabData(nullptr);
    EXPECT_TRUE(model.table.Views().empty());
    EXPECT_EQ(grid.rowCount(), 1);
}

TEST(TabEdit, VariablesComeFromTheInstalledSelector)
{
    TTab window;
    QObject varCat;
    TTabEdit editor(&window, 1, 0, TabEditStyle::VarCatParams, &varCat, {0, 0}, 20, QRect(0, 0, 200, 20),
                    QStringLiteral("2*"), nullptr);
    editor.SetSelection(2, 2);
    // The selector is shared by the whole program, and the function installed below refers to
    // locals of this test, so it must not stay installed after the test ends.
    const TScopedValue restoreSaved(VariableSelector());
    QObject *asked = nullptr;
    VariableSelector() = [&](QObject *cat, QWidget *, QString &symbol) {
        asked = cat;
        symbol = QStringLiteral("H1");
        return true;
    };
    EXPECT_TRUE(editor.SelectVariable());
    EXPECT_EQ(asked, &varCat);
    // The chosen symbol is inserted at the caret, after "2*". The plain editor below has neither
    // the style nor a catalog object, and so refuses before any selector could supply a symbol.
    EXPECT_EQ(editor.GetText(), QStringLiteral("2*H1"));
    TTabEdit plain(&window, 1, 0, 0, nullptr, {0, 0}, 20, QRect(0, 0, 200, 20), QStringLiteral("x"), nullptr);
    EXPECT_FALSE(plain.SelectVariable());
}

TEST(TabFocus, LeavingTheEditorForAnotherControlCommitsTheText)
{
    TableModel model;
    for (int i = 0; i < 5; ++i)
        model.rows << Line({"   1", "Raum      ", "  12.50"});
    // Declared after the model, so the form and the two child widgets it owns are destroyed while
    // the table still exists.
    QWidget form;
    auto *window = new TTab(&form);
    window->setGeometry(0, 0, 400, 200);
    auto *other = new QLineEdit(&form);
    other->setGeometry(0, 210, 100, 20);
    window->SetTabData(&model.table);
    form.resize(420, 240);
    form.show();
    QApplication::setActiveWindow(&form);
    window->SetCurrentCell(1, 1);
    QApplication::processEvents();
    ASSERT_NE(window->Editor(), nullptr);
    // Written with a capital letter, which the model accepts; it refuses "bad".
    QTest::keyClicks(window->Editor(), QStringLiteral("Bad"));
    other->setFocus();
    QApplication::processEvents();
    // The second round delivers what was posted while the first one handled the change of focus.
    // After it the text must be in the row and the editor closed.
    QApplication::processEvents();
    EXPECT_EQ(model.rows[1].split(S)[1], QStringLiteral("Bad"));
    EXPECT_EQ(window->Editor(), nullptr);
}

// The text-editor command on the in-cell editor: its text in lines, the edited text back through
// its own setter, joined by blanks.
TEST_F(TabFixture, TextEditorCommandEditsTheCellEditor)
{
    window.SetCurrentCell(2, 1);
    TTabEdit *editor = window.Editor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("Bad|Dusche"));
    int lines = 0;
    // Queued before the call, because EditControlText waits in its modal dialog. If the dialog
    // were not found, lines would stay 0 and fail the check below.
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TF_TextEditor *>(top); dialog && dialog->isVisible()) {
                lines = dialog->M_Text->document()->blockCount();
                dialog->M_Text->appendPlainText(QStringLiteral("WC"));
                QTest::mouseClick(dialog->Btn_Ok, Qt::LeftButton);
            }
    });
    EXPECT_TRUE(EditControlText(editor));
    // The bar in the cell text separates lines, so "Bad|Dusche" opens as two. The appended "WC" is
    // a third, and all three come back as one line with blanks between them.
    EXPECT_EQ(lines, 2);
    // The dialog takes the focus for a while, yet the same editor must still be open afterwards,
    // or the edited text would have nowhere to go.
    ASSERT_EQ(window.Editor(), editor);
    EXPECT_EQ(editor->GetText(), "Bad Dusche WC");
}
