// The line data source and the cell records.
#include "controls/LinesDataSource.h"

#include <gtest/gtest.h>

// Checks that the line data source gives fixed answers until a handler is assigned, and that cell
// records derive alignment, kind, colour and glyph width from a few stored bytes. The source tests
// assign lambdas to the event members and read the result back through the getters. The cell tests
// use small subclasses: one lets a test choose what the virtual getters return, the other counts
// live objects to show when a line frees its cells.
TEST(LinesDataSource, CountComesFromTheHandlerOrTenAtDesignTime)
{
    TLinesDataSource source;
    EXPECT_EQ(source.GetCount(), 0);
    source.SetDesigning(true);
    EXPECT_EQ(source.GetCount(), 10);
    source.SetDesigning(false);
    source.OnGetCount = [](QObject *, qint32 &count) { count = 7; };
    EXPECT_EQ(source.GetCount(), 7);
}

TEST(LinesDataSource, SetCurLineAcceptsOnlyRowsInsideTheCount)
{
    TLinesDataSource source;
    EXPECT_TRUE(source.SetCurLine(2, 5));
    EXPECT_EQ(source.CurLine, 2);
    // Valid rows run from 0 to count - 1, so 5 of 5 is refused, and with a count of 0 even row 0
    // is. A refused call must leave CurLine at 2.
    EXPECT_FALSE(source.SetCurLine(-1, 5));
    EXPECT_FALSE(source.SetCurLine(5, 5));
    EXPECT_FALSE(source.SetCurLine(0, 0));
    EXPECT_EQ(source.CurLine, 2);
}

TEST(LinesDataSource, PrintedLinesDefaultToOneAndHandlersSeeTheArguments)
{
    TLinesDataSource source;
    EXPECT_EQ(source.GetMinPrnLines(3), 1);
    EXPECT_EQ(source.GetRowPrnLinesNo(3, 8, 20, 40, 600), 1);
    qint32 seenFree = 0;
    source.OnGetRowPrnLinesNo = [&](QObject *, qint32 index, qint32, qint32, qint32 freeLines, qint32, qint32 &count) {
        seenFree = freeLines;
        count = index + 1;
    };
    source.OnGetMinPrnLines = [](QObject *, qint32, qint32 &count) { count = -2; };
    // Index 3 gives 3 + 1 = 4. The minimum handler's -2 neither changes this result nor is it
    // clamped when read on its own below.
    EXPECT_EQ(source.GetRowPrnLinesNo(3, 8, 20, 40, 600), 4);
    EXPECT_EQ(seenFree, 40);
    EXPECT_EQ(source.GetMinPrnLines(3), -2);
}

namespace {
class TKindCell : public TCustomCelData {
public:
    quint8 ValueKind = 1;
    quint8 DisplayStyle = 0;
    quint8 GetValueKind() const override { return ValueKind; }
    quint8 GetDisplayStyle() const override { return DisplayStyle; }
};

// Holds the counter by reference, so the counter must outlive the cell; the test declares it
// outside the block that holds the line.
struct TCountedCell : TCustomCelData {
    explicit TCountedCell(int &alive) : Alive(alive) { ++Alive; }
    ~TCountedCell() override { --Alive; }
    int &Alive;
};
} // namespace

TEST(CellRecords, AlignmentFollowsTheValueKind)
{
    const struct {
        quint8 kind;
        quint8 alignment;
    } cases[] = {{1, 0}, {2, 1}, {5, 1}, {7, 1}, {10, 1}, {6, 2}, {12, 2}, {11, 0}, {13, 0}, {0x87, 1}};
    // The entry 0x87 is 7 with the top bit set and must align like 7.
    for (const auto &c : cases) {
        TKindCell cell;
        cell.ValueKind = c.kind;
        EXPECT_EQ(cell.GetAlignment(), c.alignment) << int(c.kind);
    }
}

TEST(CellRecords, KindFourTakesTheLineKindAndHeaderCellsAreGrey)
{
    TCustomLineData line;
    line.Kind = 1;
    auto cell = std::make_unique<TKindCell>();
    TKindCell *raw = cell.get();
    line.AddCellObject(std::move(cell));
    // The line owns the cell after the move, so raw stays valid as long as the line keeps it.
    EXPECT_EQ(raw->Line, &line);
    EXPECT_EQ(raw->GetKind(), 1);
    EXPECT_EQ(raw->GetBackColor(), LineColors::clSilver);
    line.Kind = 0;
    EXPECT_EQ(raw->GetBackColor(), LineColors::clWindow);
    raw->Style.Kind = 2;
    EXPECT_EQ(raw->GetKind(), 2);
}

TEST(CellRecords, GlyphStylesReserveTwoCharacters)
{
    TKindCell cell;
    for (quint8 style : {1, 2, 4, 6, 7, 8, 9, 10}) {
        cell.DisplayStyle = style;
        EXPECT_EQ(cell.GetGlyphChars(), 2) << int(style);
    }
    for (quint8 style : {0, 3, 5, 11}) {
        cell.DisplayStyle = style;
        EXPECT_EQ(cell.GetGlyphChars(), 0) << int(style);
    }
}

TEST(CellRecords, BaseDefaults)
{
    TCustomCelData cell;
    TCelStyle style;
    cell.GetStyle(style);
    EXPECT_EQ(style.Switches[1], 1);
    EXPECT_EQ(style.Color, LineColors::clNone);
    EXPECT_EQ(style.Number, -1);
    EXPECT_TRUE(cell.IsEmpty());
    // The outputs start with other values, so the checks below prove that GetSpan writes them even
    // when it returns false.
    qint32 a = 9;
    TCustomCelData::TSpanPair pair{5, 5};
    EXPECT_FALSE(cell.GetSpan(a, pair));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(pair.A, 1);
    EXPECT_EQ(pair.B, qint32(0x80000000));
    TCustomLineData line;
    EXPECT_EQ(line.AddCell(), nullptr);
    EXPECT_EQ(line.CellCount(), 0);
}

TEST(CellRecords, ClearingAndDestroyingTheLineFreesItsCells)
{
    int alive = 0;
    {
        TCustomLineData line;
        line.AddCellObject(std::make_unique<TCountedCell>(alive));
        line.AddCellObject(std::make_unique<TCountedCell>(alive));
        EXPECT_EQ(alive, 2);
        line.ClearCells();
        EXPECT_EQ(alive, 0);
        // This cell stays in the line, so the end of the block tests the destructor rather than
        // ClearCells.
        line.AddCellObject(std::make_unique<TCountedCell>(alive));
    }
    EXPECT_EQ(alive, 0);
}
