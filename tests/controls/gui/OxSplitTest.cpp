// The splitter: positions and percentages, the pane layouts, the bars under the mouse, dragging,
// the change and resize events and the pane captions.
#include "controls/gui/OxSplit.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the splitter's arithmetic and events on a small widget: positions and percentages, the
// pane rectangles that follow from them, cursors, dragging, event handlers and captions. A pane
// joins the splitter given to its constructor as parent, so the order in which a test adds panes
// decides which rectangle each one gets. The expected pixels are worked out from the fixture's
// style and size.
struct SplitFixture : ::testing::Test {
    SplitFixture()
    {
        split.SetStyle(oxsWin95);
        // Pixel values in the tests rest on this size: 100 less two insets of 2 and the bar of 6
        // leaves 90 as the last position.
        split.resize(100, 100);
    }
    ToxScrollPane *AddPane()
    {
        auto *pane = new ToxScrollPane(&split);
        return pane;
    }
    ToxSplit split;
};

// Left, top, right (exclusive), bottom (exclusive).
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

} // namespace

TEST_F(SplitFixture, PositionsAndPercentagesFollowEachOther)
{
    EXPECT_EQ(split.Inset(), 2);
    EXPECT_EQ(split.BarWidth(), 6);
    EXPECT_EQ(split.MaxPosition(), QPoint(90, 90));
    split.SetPercentX(0);
    // Going through 0 first makes this a real change, whatever the splitter started with; 50
    // percent of 90 is 45.
    split.SetPercentX(50);
    EXPECT_EQ(split.PositionX(), 45);
    split.SetPositionX(10);
    // The position is already 45 from the percentage, so the detour over 10 forces the way back to
    // be worked out: 45 of 90 is 50 percent.
    split.SetPositionX(45);
    EXPECT_EQ(split.PercentX(), 50);
    split.SetPositionX(-5);
    EXPECT_EQ(split.PositionX(), 0);
    EXPECT_EQ(split.PercentX(), 0);
    // Beyond the end only the old-version mode lowers the position.
    split.SetPositionX(150);
    EXPECT_EQ(split.PositionX(), 150);
    EXPECT_EQ(split.PercentX(), 100);
    split.SetOptions(oxsHideInvisible | oxsVer1Compat);
    split.SetPositionX(160);
    EXPECT_EQ(split.PositionX(), 90);
}

TEST_F(SplitFixture, WideningMovesTheBarOnlyWithPercentages)
{
    AddPane();
    AddPane();
    // Qt holds back the resize event of a hidden widget until it is shown, so the splitter must be
    // visible for resize() below to act at once.
    split.show();
    split.SetPositionX(45);
    split.SetOptions(oxsHideInvisible | oxsSaveAsPercent);
    // The last position grows to 200 - 10 = 190, and the kept 50 percent puts the bar at 95.
    split.resize(200, 100);
    EXPECT_EQ(split.PercentX(), 50);
    EXPECT_EQ(split.PositionX(), 95);

    // SetOptions replaces the whole set, so leaving the flag out turns percentages off: the bar
    // stays at 95 and the percentage drops to 9500 / 290 = 32 in whole numbers.
    split.SetOptions(oxsHideInvisible);
    split.resize(300, 100);
    EXPECT_EQ(split.PositionX(), 95);
    EXPECT_EQ(split.PercentX(), 95 * 100 / 290);
}

TEST_F(SplitFixture, ThreePanesOnTopLieAsTheirTableSays)
{
    ToxScrollPane *first = AddPane();
    ToxScrollPane *second = AddPane();
    ToxScrollPane *third = AddPane();
    split.SetOrientation(oxsTop);
    // Between the panes the vertical bar takes 40 to 46 and the horizontal one 30 to 36, while the
    // inset ends the outer edges at 98. The second pane lies at the lower right and the third at
    // the lower left.
    split.SetPositions(40, 30);
    EXPECT_EQ(first->geometry(), Ltrb(2, 2, 98, 30));
    EXPECT_EQ(second->geometry(), Ltrb(46, 36, 98, 98));
    EXPECT_EQ(third->geometry(), Ltrb(2, 36, 40, 98));
    // The vertical bar starts at the horizontal one.
    EXPECT_EQ(split.VerticalBarRect().top(), 30);
    EXPECT_EQ(split.HorizontalBarRect(), Ltrb(0, 32, 100, 38));

    // A hidden pane is skipped: two side-by-side panes remain.
    split.SetOrientation(oxsVert);
    second->hide();
    EXPECT_EQ(split.VisiblePaneCount(), 2);
    EXPECT_EQ(split.VisiblePane(1), third);
    EXPECT_EQ(third->geometry(), Ltrb(46, 2, 98, 98));
    EXPECT_TRUE(split.HorizontalBarRect().isNull());
}

TEST_F(SplitFixture, TheOtherThreePaneArrangements)
{
    AddPane();
    AddPane();
    AddPane();
    split.SetPositions(40, 30);
    struct TCase {
        ToxsOrientation Orientation;
        QRect Panes[3];
    };
    // oxsVert gives the same rectangles as oxsLeft, and oxsHorz the same as oxsBottom; the layouts
    // differ in which pane spans the full width or height.
    const TCase cases[] = {
        {oxsVert, {Ltrb(2, 2, 40, 98), Ltrb(46, 2, 98, 30), Ltrb(46, 36, 98, 98)}},
        {oxsLeft, {Ltrb(2, 2, 40, 98), Ltrb(46, 2, 98, 30), Ltrb(46, 36, 98, 98)}},
        {oxsHorz, {Ltrb(2, 2, 40, 30), Ltrb(46, 2, 98, 30), Ltrb(2, 36, 98, 98)}},
        {oxsBottom, {Ltrb(2, 2, 40, 30), Ltrb(46, 2, 98, 30), Ltrb(2, 36, 98, 98)}},
        {oxsRight, {Ltrb(2, 2, 40, 30), Ltrb(46, 2, 98, 98), Ltrb(2, 36, 40, 98)}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Orientation));
        split.SetOrientation(c.Orientation);
        const QList<QRect> rects = split.PaneRects();
        ASSERT_EQ(rects.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rects[i], c.Panes[i]) << i;
    }
}

TEST_F(SplitFixture, CursorsOverTheBarsUnlessLocked)
{
    AddPane();
    AddPane();
    split.SetOrientation(oxsHorz);
    split.SetPositionY(40);
    // Two stacked panes: only the horizontal bar reacts.
    EXPECT_EQ(split.CursorAt(QPoint(50, 44)), Qt::SplitVCursor);
    // x lies where a vertical bar would be, but two stacked panes have none.
    EXPECT_EQ(split.CursorAt(QPoint(split.PositionX() + 3, 20)), Qt::ArrowCursor);
    split.Locked = true;
    EXPECT_EQ(split.CursorAt(QPoint(50, 44)), Qt::ArrowCursor);

    split.Locked = false;
    AddPane();
    AddPane();
    split.SetPositionX(40);
    // With four panes both bars exist: at 44,44 they cross, at 44,10 only the vertical one is hit.
    EXPECT_EQ(split.CursorAt(QPoint(44, 44)), Qt::SizeAllCursor);
    EXPECT_EQ(split.CursorAt(QPoint(44, 10)), Qt::SplitHCursor);
}

TEST_F(SplitFixture, DraggingMovesTheBarOnReleaseAndLockingPreventsIt)
{
    AddPane();
    AddPane();
    split.SetPositionX(40);
    split.show();
    int changes = 0, resizes = 0;
    // Hooked up after positioning and showing, so that only the mouse is counted.
    split.OnChange = [&](QObject *) { ++changes; };
    split.OnResize = [&](QObject *) { ++resizes; };
    QTest::mousePress(&split, Qt::LeftButton, {}, QPoint(44, 50));
    QTest::mouseMove(&split, QPoint(64, 50));
    // During the drag the position stays; the release adds the 20 pixels travelled from 44 to 64.
    EXPECT_EQ(split.PositionX(), 40);
    QTest::mouseRelease(&split, Qt::LeftButton, {}, QPoint(64, 50));
    EXPECT_EQ(split.PositionX(), 60);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(resizes, 1);

    // A release without a drag still tells of a change.
    QTest::mouseClick(&split, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(changes, 2);

    split.Locked = true;
    QTest::mousePress(&split, Qt::LeftButton, {}, QPoint(64, 50));
    QTest::mouseMove(&split, QPoint(30, 50));
    QTest::mouseRelease(&split, Qt::LeftButton, {}, QPoint(30, 50));
    EXPECT_EQ(split.PositionX(), 60);
    // Locking stops the bar, not the event: the release still counts as a change.
    EXPECT_EQ(changes, 3);
}

TEST_F(SplitFixture, OnResizeIsNeverReentered)
{
    int depth = 0, maxDepth = 0, calls = 0;
    split.OnResize = [&](QObject *) {
        ++calls;
        maxDepth = qMax(maxDepth, ++depth);
        // Moving the bar inside the handler would call the handler again without end if the
        // splitter did not hold the nested event back. The move itself counts: 20 becomes 21 with
        // one call.
        split.SetPositionX(split.PositionX() + 1);
        --depth;
    };
    split.SetPositionX(20);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(split.PositionX(), 21);
}

TEST_F(SplitFixture, LegacyBarPositionSetsBothPositions)
{
    split.resize(300, 300);
    split.ReadLegacyProperty(QStringLiteral("BarPosition"), 120);
    EXPECT_EQ(split.PositionX(), 120);
    EXPECT_EQ(split.PositionY(), 120);
    split.ReadLegacyProperty(QStringLiteral("BarColor"), QStringLiteral("clRed"));
    EXPECT_EQ(split.PositionX(), 120);
    EXPECT_EQ(split.AboutReg(), KOxSplitAboutStamp);
}

TEST_F(SplitFixture, PaneIndexAndCaptions)
{
    ToxScrollPane *first = AddPane();
    ToxScrollPane *second = AddPane();
    EXPECT_EQ(second->PaneIndex(), 1);
    second->SetPaneIndex(0);
    EXPECT_EQ(split.Panes().first(), second);
    EXPECT_EQ(first->PaneIndex(), 1);
    // An index past the end is cut to the last place, here 1.
    second->SetPaneIndex(9);
    EXPECT_EQ(second->PaneIndex(), 1);

    first->SetCaptionStyle(oxsGrabBar);
    EXPECT_EQ(first->CaptionBarSize(), 11);
    EXPECT_EQ(first->CaptionMargins().top(), 11);
    ASSERT_FALSE(first->CloseBoxRect().isNull());
    // A click on the close box hides the pane; the other takes the area.
    split.show();
    first->CloseBoxClick();
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(split.VisiblePaneCount(), 1);
    EXPECT_EQ(second->geometry(), Ltrb(2, 2, 98, 98));

    ToxScrollPane free;
    EXPECT_EQ(free.PaneIndex(), -1);
    delete second;
    // Deleting a pane takes it off the list, while the first one stays on it although hidden.
    EXPECT_EQ(split.Panes().size(), 1);
}

TEST(SplitScreenshot, ThreePanesWithTitleAndGrabBars)
{
    ToxSplit split;
    split.SetStyle(oxsWin95);
    split.resize(420, 300);
    const char *names[] = {"Katalog", "Eigenschaften", "Vorschau"};
    QList<ToxScrollPane *> panes;
    for (const char *name : names) {
        auto *pane = new ToxScrollPane(&split);
        pane->SetCaption(QString::fromUtf8(name));
        auto *label = new QLabel(QStringLiteral("Inhalt: ") + QString::fromUtf8(name));
        label->setMargin(6);
        pane->setWidget(label);
        panes << pane;
    }
    panes[0]->SetCaptionStyle(oxsTitlebar);
    panes[1]->SetCaptionStyle(oxsGrabBar);
    panes[2]->SetCaptionStyle(oxsTitlebar);
    // A vertical caption runs down the left side, so its thickness shows up in the left margin and
    // not the top.
    panes[2]->SetCaptionOrientation(oxsVert);
    split.SetOrientation(oxsTop);
    split.SetPositions(180, 120);
    split.show();
    EXPECT_EQ(panes[0]->CaptionMargins().top(), panes[0]->CaptionBarSize());
    EXPECT_EQ(panes[2]->CaptionMargins().left(), panes[2]->CaptionBarSize());
    // Without the variable the test checks margins only and writes no picture.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        split.grab().save(QDir(folder).filePath(QStringLiteral("splitter.png")));
}
