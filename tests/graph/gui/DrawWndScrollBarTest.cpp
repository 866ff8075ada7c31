/*
 * Checks the conversion between the bar's scale, which ends at 32000, and the window's own range.
 * The window reports its position through WindowScrolled; user moves arrive as setValue and leave
 * through ScrollWindow. The fixture records those calls, so an empty list proves that no echo went
 * back.
 */
#include "graph/gui/DrawWndScrollBar.h"

#include "TestSupport.h"

namespace {

struct DrawWndScrollBarTest : ::testing::Test {
    DrawWndScrollBarTest()
    {
        Bar.WindowRange = [this] { return Range; };
        Bar.ScrollWindow = [this](qint32 position) { Scrolls.push_back(position); };
    }
    TDrawWndScrollBar Bar{Qt::Horizontal};
    qint32 Range = 1000;
    std::vector<qint32> Scrolls;
};

TEST_F(DrawWndScrollBarTest, TheWindowsOwnScrollingDoesNotScrollItAgain)
{
    EXPECT_EQ(Bar.maximum(), 32000);
    Bar.WindowScrolled(250, 1000);
    EXPECT_EQ(Bar.value(), 8000);
    Bar.WindowScrolled(250, 1000); // unchanged: no change signal, and the user's next move still counts
    EXPECT_TRUE(Scrolls.empty());
    Bar.setValue(16000); // the user moves the bar
    EXPECT_EQ(Scrolls, std::vector<qint32>{500});
}

TEST_F(DrawWndScrollBarTest, UserMovesScrollToTheSameShareOfTheRange)
{
    // Half of 333 is 166.5 and rounds up to 167; a negative range scrolls to 0.
    const struct {
        qint32 Range;
        int Value;
        qint32 Position;
    } cases[] = {{1000, 32000, 1000}, {333, 16000, 167}, {-50, 10000, 0}};
    for (const auto &c : cases) {
        Range = c.Range;
        Scrolls.clear();
        Bar.WindowScrolled(0, 1); // back to 0 without scrolling
        Bar.setValue(c.Value);
        EXPECT_EQ(Scrolls, std::vector<qint32>{c.Position}) << c.Range;
    }
}

TEST_F(DrawWndScrollBarTest, StepsAreSharesOfTheRangeWithinLimits)
{
    // 10 of 1000 is 320 of 32000. Tiny shares are raised to 1, 320000 is capped at 32767, and
    // range 0 gives 1.
    const struct {
        qint32 Line, Page, Range;
        int Single, PageStep;
    } cases[] = {{10, 100, 1000, 320, 3200}, {1, 1, 1000000, 1, 1}, {10, 100, 10, 32000, 32767}, {5, 5, 0, 1, 1}};
    for (const auto &c : cases) {
        Bar.SetWindowSteps(c.Line, c.Page, c.Range);
        EXPECT_EQ(Bar.singleStep(), c.Single) << c.Range;
        EXPECT_EQ(Bar.pageStep(), c.PageStep) << c.Range;
    }
}

} // namespace
