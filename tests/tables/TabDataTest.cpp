// The table model: column maps and masks, header lines, row texts, line records and drawing.
#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "MessageCapture.h"
#include "tables/TabData.h"
#include "tables/TabLineData.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
const QString S = QString(QChar(0x00A6));
// Joins the cells without a trailing separator. An empty last cell still leaves its separator at
// the end of the line, which the line record test depends on.
QString Line(std::initializer_list<const char *> cells)
{
    QStringList list;
    for (const char *c : cells)
        list << QString::fromUtf8(c);
    return list.join(S);
}

// Connects a table to the rows list through its callbacks, so a test can append rows at any time
// before it queries the table. A row outside the list leaves the line as the table passed it in.
struct TableFixture : ::testing::Test {
    TableFixture()
    {
        table.OnGetCount = [this](QObject *, qint32 &count) { count = qint32(rows.size()); };
        table.OnGetLine = [this](QObject *, qint32 row, QString &line) {
            if (row >= 0 && row < rows.size())
                line = rows[row];
        };
    }
    TTabData table;
    QStringList rows;
};
} // namespace

TEST_F(TableFixture, ColumnMapsUnderAMask)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    // 5 is binary 101: data columns 0 and 2 are shown, 1 is hidden. DataColumn goes from shown to
    // data column, so 1 becomes 2, and ShownColumn goes the other way. The hidden column 1 answers
    // 0, the same as column 0, so a result of 0 does not prove that a column is visible.
    table.SetColMask(5);
    EXPECT_EQ(table.DataColumn(1), 2);
    EXPECT_EQ(table.DataColumn(0), 0);
    EXPECT_EQ(table.ShownColumn(2), 1);
    EXPECT_EQ(table.ShownColumn(1), 0);
    EXPECT_EQ(table.ShownColumn(0), 0);
    EXPECT_EQ(table.HeaderText(0), Line({"A", "C"}));
    table.SetColMask(AllColumnsShown);
    // With all columns shown, DataColumn still caps its result at 255, while ShownColumn passes
    // 300 through unchanged.
    EXPECT_EQ(table.DataColumn(300), 255);
    EXPECT_EQ(table.ShownColumn(300), 300);
}

TEST_F(TableFixture, MasksWithHighBitsAndManyColumns)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    // Bit 63 never counts as shown; columns from 63 on map as hidden.
    table.SetColMask(qint64(0x8000000000000001ULL));
    EXPECT_EQ(table.DataColumn(0), 0);
    // Bit 0 is the one bit that counts here, so there is no second shown column, and the answer is
    // 256, one above the highest regular result of 255.
    EXPECT_EQ(table.DataColumn(1), 256);
    EXPECT_EQ(table.ShownColumn(70), 0);
}

TEST_F(TableFixture, HidingTheLastColumnIsRefused)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    TSilentMessageCapture capture;
    // Mask 0 would leave none of the three columns visible. The setter reports message 3205 and
    // keeps the former mask, which is still the initial one with everything shown.
    table.SetColMask(0);
    EXPECT_EQ(capture.Capture.OnlyEntry(), 3205);
    EXPECT_EQ(capture.Capture.LastText(), QStringLiteral("Die Tabelle muss mindestens eine Spalte enthalten."));
    EXPECT_EQ(table.ColMask(), AllColumnsShown);
    // Bits above the columns do not count as shown.
    table.SetColMask(qint64(1) << 5);
    EXPECT_EQ(table.ColMask(), AllColumnsShown);
}

TEST_F(TableFixture, ATableWithoutColumnsAcceptsAnyMask)
{
    // Forces the column count to 0 on a reload. Without columns there is no last one to protect,
    // so mask 0 is stored and no message is requested.
    struct TNoColumns : TTabData {
        void ReloadData() override { ColCount = 0; }
    } empty;
    TMessageCapture capture;
    empty.SetColMask(0);
    EXPECT_EQ(empty.ColMask(), 0);
    EXPECT_TRUE(capture.Requests.isEmpty());
}

TEST_F(TableFixture, ColumnShowAndHideOperations)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    table.SetColMask(5);
    // The arguments are shown columns. Under mask 5, shown column 0 is data column 0, with nothing
    // to its left and the hidden column 1 to its right. Shown column 1 is data column 2.
    EXPECT_FALSE(table.CanShowColumnLeft(0));
    EXPECT_TRUE(table.CanShowColumnRight(0));
    EXPECT_FALSE(table.CanShowColumnRight(1)); // data column 2 is the last
    // With nothing hidden on the left the call leaves the mask alone instead of failing.
    table.ShowColumnLeft(0);
    EXPECT_EQ(table.ColMask(), 5);
    // Turns on bit 1 beside data column 0: 5 + 2 = 7. Hiding column 2 afterwards clears bit 2: 7 -
    // 4 = 3.
    table.ShowColumnRight(0);
    EXPECT_EQ(table.ColMask(), 7);
    table.HideColumn(2);
    EXPECT_EQ(table.ColMask(), 3);
}

TEST_F(TableFixture, EmptyRowsAreTheBlankedReferenceLine)
{
    table.SetHeaderLines({Line({"%HNr", "Name", "%%Wert"}), Line({"a", "b", "c"})});
    rows << QString();
    // An empty row gets its cells from the first header line, with each character turned into a
    // blank. Codes count here, so "%HNr" gives four blanks and "%%Wert" six.
    EXPECT_EQ(table.RowText(0), Line({"    ", "    ", "      "}));
    table.MeasureHeader();
    // The measured width leaves codes out: Nr 2, Name 4 and %Wert 5, plus two separators, make 13.
    // The raw line has 16 characters.
    EXPECT_EQ(table.LineWidth, 13);
    // An index past the end gives the last header line, a negative one a single blank.
    EXPECT_EQ(table.HeaderText(5), Line({"a", "b", "c"}));
    EXPECT_EQ(table.HeaderText(-1), QStringLiteral(" "));
}

TEST_F(TableFixture, MaskingKeepsCodedCellsTogether)
{
    // The second line matches the first in visible width, not in raw length: "%E[-] " shows four
    // characters just like "Name". The hidden middle cell can thus be cut out together with its
    // code.
    table.SetHeaderLines({Line({"%HNr", "Name", "%%Wert"}), Line({"%H  ", "%E[-] ", "[W]  "})});
    table.SetColMask(5);
    EXPECT_EQ(table.HeaderText(0), Line({"%HNr", "%%Wert"}));
    EXPECT_EQ(table.HeaderText(1), Line({"%H  ", "[W]  "}));
    // A cell narrower than the reference takes the next separator with it.
    table.SetHeaderLines({Line({"%HNr", "Name", "%%Wert"}), Line({"a", "b", "c"})});
    // The cut follows the widths of the first header line rather than counting separators. That is
    // why the result is "a" and "b" here, although columns 0 and 2 are the shown ones.
    EXPECT_EQ(table.HeaderText(1), Line({"a", "b"}));
}

TEST_F(TableFixture, HeaderListNeverEmptyAndShowHeader)
{
    table.SetHeaderLines({});
    // An empty list is replaced by one line holding a blank, so there is at least one header line
    // to measure against.
    EXPECT_EQ(table.HeaderLines(), QStringList{QStringLiteral(" ")});
    table.SetHeaderLines({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(table.GetHeaderCount(), 2);
    table.SetShowheader(false);
    // Switching the header off changes the count that GetHeaderCount reports, but the lines are
    // kept and GetAllHeaderCount still returns 2.
    EXPECT_EQ(table.GetHeaderCount(), 0);
    EXPECT_EQ(table.GetAllHeaderCount(), 2);
}

TEST_F(TableFixture, RowEventsAndCellEvents)
{
    int inserts = 0;
    bool flagDuringEvent = false;
    // Without a handler the insertion counts as refused. With one, the handler decides through its
    // ok argument.
    EXPECT_FALSE(table.DoInsRow(0));
    table.OnInsRow = [&](QObject *, qint32, bool &ok) {
        ++inserts;
        // Bit 0 is set while the insert handler runs and is cleared again once DoInsRow returns.
        flagDuringEvent = table.RowEventFlags & 1;
        ok = true;
    };
    // The switch is tested before the handler is called, so the counter stays at 0.
    table.DisableInsRow = true;
    EXPECT_FALSE(table.DoInsRow(0));
    EXPECT_EQ(inserts, 0);
    table.DisableInsRow = false;
    EXPECT_TRUE(table.DoInsRow(0));
    EXPECT_TRUE(flagDuringEvent);
    EXPECT_EQ(table.RowEventFlags & 1, 0u);
    // An exception from the handler reaches the caller, and bit 0 must be clear afterwards.
    // Otherwise the table would look as if a row event were still running.
    table.OnDelRow = [](QObject *, qint32, bool &) { throw ETabError(QStringLiteral("x")); };
    EXPECT_THROW(table.DoDelRow(0), ETabError);
    EXPECT_EQ(table.RowEventFlags & 1, 0u);
}

TEST_F(TableFixture, SetCellTextChecksAndReportsChanges)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    table.SetColMask(5);
    QString stored = QStringLiteral("alt");
    QList<QStringList> changes;
    // Supplies the text that counts as the old content when a change is reported.
    table.OnGetCellEditText = [&](QObject *, qint32, qint32, QString &text) { text = stored; };
    table.OnCheckCell = [&](QObject *, qint32, qint32 col, const QString &up, const QString &cell, bool &ok) {
        ok = cell != QStringLiteral("bad");
        // The check handler already overwrites the stored text, yet the change event below still
        // reports "alt" as the old one. SetCellText therefore has to fetch the old text before it
        // calls the check.
        if (ok)
            stored = cell;
        // The caller passes shown column 1, and the handlers receive data column 2 because mask 5
        // hides column 1.
        EXPECT_EQ(col, 2);
        EXPECT_EQ(up, cell.toUpper());
    };
    table.OnChangeCell = [&](QObject *, qint32 row, qint32 col, const QString &old, const QString &, const QString &cell) {
        changes << QStringList{QString::number(row), QString::number(col), old, cell};
    };
    // A refused text makes the call return false, and no change event follows.
    EXPECT_FALSE(table.SetCellText(4, 1, QStringLiteral("BAD"), QStringLiteral("bad")));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(table.SetCellText(4, 1, QStringLiteral("NEU"), QStringLiteral("neu")));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], (QStringList{"4", "2", "alt", "neu"}));
    // The check accepts "neu " and the call returns true, but a difference in outer blanks alone
    // raises no change event.
    EXPECT_TRUE(table.SetCellText(4, 1, QStringLiteral("NEU "), QStringLiteral("neu ")));
    EXPECT_EQ(changes.size(), 1); // the trimmed texts are equal
}

TEST_F(TableFixture, CellHintClampsTheRowAndMapsTheColumn)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    table.ColHints = QStringList{"h0", "h1", "h2"};
    table.HintColTitlesSource = TColTitlesSource::cts_UseHints;
    table.SetColMask(5);
    for (int i = 0; i < 10; ++i)
        rows << QStringLiteral("r");
    QList<qint32> seenRows;
    // The handler records the row and leaves the hint untouched, so the column hint found
    // beforehand remains in the result.
    table.OnGetHint = [&](QObject *, qint32 row, qint32, QString &) { seenRows << row; };
    QString hint;
    // With ten rows, -3 is clamped to 0 and the later 12 to 9. Shown column 1 is data column 2
    // under mask 5, hence "h2".
    table.GetCellHint(-3, 1, hint, QStringLiteral("def"));
    EXPECT_EQ(hint, QStringLiteral("h2"));
    table.GetCellHint(12, 0, hint, QStringLiteral("def"));
    EXPECT_EQ(seenRows, (QList<qint32>{0, 9}));
    // Without a source for column hints the default text passed by the caller is returned.
    table.HintColTitlesSource = TColTitlesSource::cts_None;
    table.GetCellHint(0, 0, hint, QStringLiteral("def"));
    EXPECT_EQ(hint, QStringLiteral("def"));
}

TEST_F(TableFixture, CaptionHintAndTitle)
{
    table.SetTabTitle(QStringLiteral("Räume"));
    EXPECT_EQ(table.GetCaption(), QStringLiteral("Räume"));
    // As long as no hint of its own is set, the table returns its title as the hint. A hint equal
    // to the title does not count as stored either.
    EXPECT_EQ(table.GetHint(), QStringLiteral("Räume"));
    table.SetHint(QStringLiteral("Räume"));
    EXPECT_FALSE(table.IsHintStored());
    table.SetHint(QStringLiteral("Liste"));
    EXPECT_EQ(table.GetHint(), QStringLiteral("Liste"));
}

TEST_F(TableFixture, LoadTabFormatReadsTheSettings)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    // The column mask is kept as text and read with its hex prefix: 0x6 shows columns 1 and 2. The
    // row mask is an integer. Name and number, T1 and 2, must be the same when writing and
    // loading.
    WriteSettingStr(QStringLiteral("0x6"), QStringLiteral("TabFormat\\T1"), QStringLiteral("ColMask"), 2);
    WriteSettingInt(4, QStringLiteral("TabFormat\\T1"), QStringLiteral("RowMask"), 2);
    table.LoadTabFormat(QStringLiteral("T1"), 2);
    EXPECT_EQ(table.ColMask(), 6);
    EXPECT_EQ(table.RowMask(), 4);
    EXPECT_FALSE(table.FirstLineOnly());
}

TEST_F(TableFixture, ResetCompareKeyShowsEverythingWithoutEvents)
{
    table.SetHeaderLines({Line({"A", "B", "C"})});
    // Set before the handler is connected, so that the counter sees nothing but events from the
    // reset.
    table.SetColMask(5);
    int events = 0;
    table.OnFormatChange = [&](TCompare *, bool, qint32, qint64, quint8) { ++events; };
    table.ResetCompareKey();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(table.ColMask(), AllColumnsShown);
    // The row mask is reset to the largest signed 32-bit value, which has all 31 bits below the
    // sign set.
    EXPECT_EQ(table.RowMask(), 2147483647);
}

TEST_F(TableFixture, CellStartsAndSeparatorCounts)
{
    const QString text = Line({"%HNr", "%%Wert", "ab"});
    // Starts are counted in visible characters: Nr takes 0 and 1, its separator 2, %Wert 3 to 7,
    // its separator 8, so "ab" starts at 9. In the raw text it would be 12.
    EXPECT_EQ(table.FindCellStart(0, text), 0);
    EXPECT_EQ(table.FindCellStart(1, text), 3);
    EXPECT_EQ(table.FindCellStart(2, text), 9);
    // The separators stand at 2 and 5, and just the first lies before position 4.
    EXPECT_EQ(table.CountCellSeparators(4, Line({"ab", "cd", "e"})), 1);
}

// ------------------------------------------------------------------------------------ line records

TEST_F(TableFixture, LineDataParsesNumbersAndCodes)
{
    table.SetHeaderLines({Line({"Wert", "Text", "X"})});
    rows << Line({"12.50", "abc", ""}) << Line({"%H7", "%%5", "%Exy"});
    TCustomLineData *line = table.GetLineData(0, 8, 0, 20, 10, 500);
    // The row ends with a separator and an empty cell, and that empty last cell produces no
    // record: two cells, not three.
    ASSERT_EQ(line->CellCount(), 2);
    auto *a = static_cast<TTabCelData *>(line->Cell(0));
    auto *b = static_cast<TTabCelData *>(line->Cell(1));
    EXPECT_DOUBLE_EQ(a->Value, 12.5);
    EXPECT_EQ(a->Decimals, 2);
    EXPECT_EQ(a->GetAlignment(), 1);
    // A cell without a number carries -1e17 as its undefined value, so code that calculates with
    // Value has to test for it first.
    EXPECT_EQ(b->Value, -1e17);
    EXPECT_EQ(b->GetAlignment(), 0);
    EXPECT_EQ(line->Row, 0);

    line = table.GetLineData(1, 8, 0, 20, 10, 500);
    ASSERT_EQ(line->CellCount(), 3);
    auto *c0 = static_cast<TTabCelData *>(line->Cell(0));
    auto *c1 = static_cast<TTabCelData *>(line->Cell(1));
    auto *c2 = static_cast<TTabCelData *>(line->Cell(2));
    // The code sets the colour and is removed before the text is read as a number: "%H7" becomes a
    // yellow cell with value 7. A doubled percent sign stands for a literal one, so "%%5" keeps
    // the text "%5".
    EXPECT_EQ(c0->BackColor, LineColors::clYellow);
    EXPECT_DOUBLE_EQ(c0->Value, 7);
    EXPECT_EQ(c1->Text, QStringLiteral("%5"));
    EXPECT_EQ(c2->BackColor, LineColors::clRed);
    EXPECT_EQ(c2->Text, QStringLiteral("xy"));

    // With 1 as the third argument the same row 0 is treated as a header: three cells instead of
    // two, centred on silver.
    line = table.GetLineData(0, 8, 1, 20, 10, 500);
    ASSERT_EQ(line->CellCount(), 3);
    EXPECT_EQ(line->Cell(0)->GetAlignment(), 2);
    EXPECT_EQ(line->Cell(0)->GetBackColor(), LineColors::clSilver);
}

TEST(TabCelData, AssignTextReadsOnlyPlainNumbers)
{
    // Leading blanks are accepted, but a trailing blank, a decimal comma or "inf" makes the cell
    // plain text. Decimals counts the digits after the point as written, so "12.50" gives 2 and
    // "1e3" gives 0. Numbers get alignment 1, everything else 0.
    const struct {
        const char *text;
        bool number;
        double value;
        int decimals;
    } cases[] = {{"12.50", true, 12.5, 2}, {"  3", true, 3, 0}, {"1,5", false, 0, 0}, {"1.5 ", false, 0, 0},
                 {"abc", false, 0, 0},     {"", false, 0, 0},    {"-0.125", true, -0.125, 3}, {"inf", false, 0, 0},
                 {"1e3", true, 1000, 0}};
    for (const auto &c : cases) {
        TTabCelData cell;
        cell.AssignText(QString::fromUtf8(c.text));
        EXPECT_EQ(!IsUndefinedReal(cell.Value), c.number) << c.text;
        EXPECT_EQ(cell.Alignment, c.number ? 1 : 0) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(cell.Value, c.value) << c.text;
            EXPECT_EQ(cell.Decimals, c.decimals) << c.text;
        }
    }
}

// ------------------------------------------------------------------------------------ line drawing

namespace {
// Paints one row on a white image of 400 by 20 pixels and returns it for pixel checks. With a
// character width of 10, a cell of n characters including its separator is n * 10 pixels wide. The
// optional prepare function runs after the defaults are set and can therefore override them.
QImage DrawRow(TTabData &table, qint32 row, quint16 flags, std::function<void(TPaintLineData &)> prepare = {})
{
    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPaintLineData data;
    data.CharWidth = 10;
    data.CharHeight = 14;
    data.BackColor = LineColors::clWhite;
    data.HeaderColor = LineColors::clSilver;
    data.TextColor = LineColors::clBlack;
    if (prepare)
        prepare(data);
    table.DrawLine(row, painter, flags, QRect(0, 0, 400, 20), data);
    return image;
}
} // namespace

TEST_F(TableFixture, DrawLineColoursAndWidthsOfCodedCells)
{
    table.SetHeaderLines({Line({"Nr", "%HMenge", "%%Satz"})});
    rows << Line({"Nr", "%HMenge", "%%Satz"});
    // The widths leave the codes out and add one for the separator: Nr 2 + 1, Menge 5 + 1, %Satz 5
    // + 1. The probes at 25 and 95 lie just outside the yellow cell and would catch a width that
    // counted "%H".
    const QImage body = DrawRow(table, 0, LineFlags::Screen);
    // Cells are 3, 6 and 6 characters wide: Nr 0..30, Menge 30..90 (yellow), %Satz 90..150.
    EXPECT_EQ(body.pixelColor(60, 3), QColor(Qt::yellow));
    EXPECT_NE(body.pixelColor(25, 3), QColor(Qt::yellow));
    EXPECT_NE(body.pixelColor(95, 3), QColor(Qt::yellow));
    const QImage header = DrawRow(table, 0, LineFlags::Screen | LineFlags::Header);
    // In a header the silver background takes precedence over the yellow of the code.
    EXPECT_EQ(header.pixelColor(60, 3), QColor(192, 192, 192));
    // Nothing is drawn past the last cell.
    EXPECT_EQ(body.pixelColor(300, 10), QColor(Qt::white));
}

TEST_F(TableFixture, DrawLineHatchesDashCellsOnScreenOnly)
{
    table.SetHeaderLines({Line({"ab", "c"})});
    rows << Line({"%-", "x"});
    const QImage screen = DrawRow(table, 0, LineFlags::Screen);
    // A hatch leaves gaps between its lines, so one grey pixel anywhere in the scanned area is
    // enough.
    bool hatched = false;
    for (int x = 0; x < 9; ++x)
        for (int y = 1; y < 18; ++y)
            hatched |= screen.pixelColor(x, y) == QColor(128, 128, 128);
    EXPECT_TRUE(hatched);
    QImage printed(400, 20, QImage::Format_RGB32);
    printed.fill(Qt::white);
    QPainter painter(&printed);
    TPaintLineData data;
    data.CharWidth = 10;
    data.CharHeight = 14;
    table.DrawLine(0, painter, LineFlags::Printing, QRect(0, 0, 400, 20), data);
    // Finishes painting before the pixels are read.
    painter.end();
    EXPECT_EQ(printed.pixelColor(5, 8), QColor(Qt::white));
    EXPECT_EQ(printed.pixelColor(5, 19), QColor(Qt::black)); // its grid line
}

TEST_F(TableFixture, OwnerDrawHandlerDecidesAboutTheText)
{
    table.SetHeaderLines({Line({"WWWW"})});
    rows << QStringLiteral("WWWW");
    int calls = 0;
    // Leaves defaultDraw untouched. Once a handler is connected, the table draws the text just
    // when the handler asks for it, so this cell must stay without text.
    table.OnOwnerDrawCell = [&](QObject *, QPainter &, qint32, qint32, qint32, const QRect &, quint16, bool &,
                                bool &) { ++calls; };
    const QImage silent = DrawRow(table, 0, LineFlags::Screen);
    EXPECT_EQ(calls, 1);
    bool dark = false;
    // Looks for dark text pixels well inside the cell, so that lines along its edges cannot be
    // taken for text.
    for (int x = 5; x < 40; ++x)
        for (int y = 2; y < 17; ++y)
            dark |= silent.pixelColor(x, y).lightness() < 100;
    EXPECT_FALSE(dark);
    table.OnOwnerDrawCell = [&](QObject *, QPainter &, qint32, qint32, qint32, const QRect &, quint16, bool &,
                                bool &defaultDraw) { defaultDraw = true; };
    const QImage drawn = DrawRow(table, 0, LineFlags::Screen);
    dark = false;
    for (int x = 5; x < 40; ++x)
        for (int y = 2; y < 17; ++y)
            dark |= drawn.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(dark);
}

TEST_F(TableFixture, DrawLineTellsTheOwnerAboutCodesAndColumns)
{
    table.SetHeaderLines({Line({"a", "b", "c"})});
    table.SetColMask(5);
    // The row holds just the two shown cells, not three. The handler is given data columns, so the
    // second cell arrives as column 2.
    rows << Line({"x", "%Dy"});
    QList<QPair<qint32, quint16>> seen;
    table.OnOwnerDrawCell = [&](QObject *, QPainter &, qint32, qint32 col, qint32, const QRect &, quint16 style,
                                bool &, bool &defaultDraw) {
        // Keeps one bit of the style, and the cast is needed because the & operator yields an int.
        seen << qMakePair(col, quint16(style & LineFlags::OwnerDrawCode));
        defaultDraw = true;
    };
    DrawRow(table, 0, LineFlags::Printing);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].first, 0);
    EXPECT_EQ(seen[1].first, 2);
    // The first pass checks the columns, the second the code bit, so the list has to start empty
    // again.
    seen.clear();
    DrawRow(table, 0, LineFlags::Screen);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].second, 0);
    // The "%D" at the start of the cell reaches the handler as a style bit on screen, while the
    // cell without it gets 0.
    EXPECT_EQ(seen[1].second, LineFlags::OwnerDrawCode);
}
