/*
 * Runs the search engine over single table lines and compares the index, text or list it gives
 * back with fixed expectations. FindIn returns the zero-based index of a match or -1, while
 * ReplaceIn changes the text and the offset it is handed. Both read their options from public
 * fields, so each case sets up a fresh engine and no option carries over to the next. AddToHistory
 * is static and works on the caller's list.
 */
#include "tables/SearchReplaceEngine.h"

#include <gtest/gtest.h>

namespace {

// Cells are joined by the broken bar U+00A6, a different character from the ASCII pipe used in one
// of the cases.
const QString S = QString(QChar(0x00A6));

TEST(SearchReplaceEngineTest, FindInWithWholeWordsAndCase)
{
    struct Case {
        const char *Name;
        QString Line;
        QString Find;
        bool WholeWords;
        bool CaseSensitive;
        bool Upward;
        // Downward, a match may begin at Start itself. Upward, it must begin below Start: in "xx
        // aB yy Ab" a start of 11 gives 9, and a start of 9 gives 3.
        qint32 Start;
        qint32 Expected;
    } cases[] = {
        {"10 inside 100", "100", "10", true, false, false, 0, -1},
        {"10 after a hyphen", "A-10", "10", true, false, false, 0, -1},
        {"10 after a blank", "100 10", "10", true, false, false, 0, 4},
        {"10 right after the separator", "100" + S + "10", "10", true, false, false, 0, 4},
        {"10 right after a code after the separator", "x" + S + "%D10", "10", true, false, false, 0, 4},
        {"10 right after a code at the line's start", "%D10", "10", true, false, false, 0, 2},
        {"not after a code inside a word", "%DA-10", "10", true, false, false, 0, -1},
        {"10 before the separator", "10" + S + "x", "10", true, false, false, 0, 0},
        {"the pipe is no separator here", "A|10", "10", true, false, false, 0, 2},
        {"parts of words without whole words", "100", "10", false, false, false, 0, 0},
        {"ab in any case downward", "xx aB yy Ab", "ab", false, false, false, 0, 3},
        {"ab downward from a start", "xx aB yy Ab", "ab", false, false, false, 4, 9},
        {"ab in any case upward", "xx aB yy Ab", "ab", false, false, true, 11, 9},
        {"ab upward before a start", "xx aB yy Ab", "ab", false, false, true, 9, 3},
        {"case sensitive misses", "xx aB", "ab", false, true, false, 0, -1},
        {"a start on a code moves past it", "%D10 10", "10", false, false, false, 0, 2},
        {"upward skips refused occurrences", "10 100 A-10", "10", true, false, true, 11, 0},
        {"empty line", "", "10", false, false, false, 0, -1},
        {"start past the end", "10", "10", false, false, false, 2, -1},
        {"sharp s keeps positions", QString::fromUtf8("straße 10"), "10", true, false, false, 0, 7},
    };
    // Whole words are judged per occurrence, and a refused one lets the search go on. Upward in
    // "10 100 A-10" from 11, index 9 fails because of the hyphen, 3 because it lies inside 100,
    // and 0 is accepted. The sharp s case guards the index: upper-casing it to SS would move the
    // match from 7 to 8.
    for (const Case &c : cases) {
        TSearchReplaceEngin engine;
        engine.FindText = c.Find;
        engine.WholeWordsOnly = c.WholeWords;
        engine.CaseSensitive = c.CaseSensitive;
        engine.Upward = c.Upward;
        engine.Downward = !c.Upward;
        EXPECT_EQ(engine.FindIn(c.Line, c.Start), c.Expected) << c.Name;
    }
}

TEST(SearchReplaceEngineTest, UpwardLimitAddsTheFoundOffset)
{
    TSearchReplaceEngin engine;
    engine.FindText = QStringLiteral("a");
    engine.Upward = true;
    // The upward limit is start plus FoundOffset, here 2 + 3 = 5, so the last "a" below it is at
    // 4.
    engine.FoundOffset = 3;
    // From the start of a cell at 2, before its offset 3: index below 5.
    EXPECT_EQ(engine.FindIn(QString("a") + S + "aaaa", 2), 4);
    // With no offset the limit is 2. Index 1 holds the separator, which leaves the "a" at 0.
    engine.FoundOffset = 0;
    EXPECT_EQ(engine.FindIn(QString("a") + S + "aaaa", 2), 0);
}

TEST(SearchReplaceEngineTest, ReplaceAtTheMatchWithTheSameRules)
{
    struct Case {
        const char *Name;
        QString Text;
        qint32 Offset;
        bool WholeWords;
        QString Find, Replace;
        bool Replaced;
        QString Expected;
        qint32 ExpectedOffset;
    } cases[] = {
        {"the match found, not the first", "a b a", 4, false, "a", "X", true, "a b X", 4},
        {"whole word 10 beside 100", "100 10", 4, true, "10", "X", true, "100 X", 4},
        {"any case at the offset", "Ab ab", 3, false, "AB", "c", true, "Ab c", 3},
        {"a text that differs at the offset: the next match", "10 x 10", 1, true, "10", "Y", true, "10 x Y", 5},
        {"no match after the offset", "10 x", 2, false, "10", "Y", false, "10 x", 2},
    };
    for (const Case &c : cases) {
        TSearchReplaceEngin engine;
        engine.FindText = c.Find;
        engine.ReplaceText = c.Replace;
        engine.WholeWordsOnly = c.WholeWords;
        QString text = c.Text;
        qint32 offset = c.Offset;
        // Text and offset are passed by reference, hence the local copies of the const case. One
        // match at or after the offset is replaced and the offset moves to it: "10 x 10" from 1
        // changes the second 10 and returns 5. Without a match both stay as they were.
        EXPECT_EQ(engine.ReplaceIn(text, offset), c.Replaced) << c.Name;
        EXPECT_EQ(text, c.Expected) << c.Name;
        EXPECT_EQ(offset, c.ExpectedOffset) << c.Name;
    }
}

TEST(SearchReplaceEngineTest, HistoryKeepsTenDistinctTextsNewestFirst)
{
    QStringList history;
    // Twelve additions to a list of ten leave 11 down to 2, since 0 and 1 drop off the end.
    for (int i = 0; i < 12; ++i)
        TSearchReplaceEngin::AddToHistory(history, QString::number(i));
    // The full list first drops "2", then the older "5" is removed and the new one goes to the
    // front, so nine entries remain.
    TSearchReplaceEngin::AddToHistory(history, QStringLiteral("5"));
    EXPECT_EQ(history, QStringList({"5", "11", "10", "9", "8", "7", "6", "4", "3"}))
        << "a full list loses its last entry before the duplicate goes";
}

} // namespace
