// The splitter: positions and percentages, the pane layouts, the bars under the mouse, dragging,
// the change and resize events and the pane captions.
#include "controls/gui/panes/OxSplit.h"
#include "platform/SystemColors.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lays panes out in a small splitter, moves its bars by calls and by simulated mouse, and compares
// positions, rectangles and event counts with exact pixel values. SplitFixture supplies a 100 by
// 100 splitter in a fixed style, so its figures can be worked out by hand. DockFixture puts a
// splitter into a real window with known screen coordinates, because docking tests drag from a
// widget to a screen point. Panes register with a splitter by being constructed as its children,
// so the order of construction decides the layout. Two tests also save images when an environment
// variable names a folder.
struct SplitFixture : ::testing::Test {
    SplitFixture()
    {
        split.SetStyle(oxsWin95);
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

// The largest position is the side less both insets and the bar: 100 - 2 * 2 - 6 = 90. Percentages
// are shares of that 90, not of the 100 pixels.
TEST_F(SplitFixture, PositionsAndPercentagesFollowEachOther)
{
    EXPECT_EQ(split.Inset(), 2);
    EXPECT_EQ(split.BarWidth(), 6);
    EXPECT_EQ(split.MaxPosition(), QPoint(90, 90));
    // Going to 0 first makes the 50 a real change, whatever percentage the splitter started with.
    // 50 percent of 90 gives position 45.
    split.SetPercentX(0);
    split.SetPercentX(50);
    EXPECT_EQ(split.PositionX(), 45);
    // The same detour in the other direction: 10 moves the percentage off 50, so the 50 read
    // afterwards must have been worked out anew from 45 of 90.
    split.SetPositionX(10);
    split.SetPositionX(45);
    EXPECT_EQ(split.PercentX(), 50);
    // A negative position is raised to 0, and the percentage follows it.
    split.SetPositionX(-5);
    EXPECT_EQ(split.PositionX(), 0);
    EXPECT_EQ(split.PercentX(), 0);
    // Beyond the end only the old-version mode lowers the position.
    split.SetPositionX(150);
    // The position keeps the 150 although the maximum is 90; the percentage stops at 100. Code
    // that reads the position must therefore be ready for a value past the end.
    EXPECT_EQ(split.PositionX(), 150);
    EXPECT_EQ(split.PercentX(), 100);
    split.SetOptions(oxsHideInvisible | oxsVer1Compat);
    split.SetPositionX(160);
    // With oxsVer1Compat set, the same kind of request is cut to the maximum of 90.
    EXPECT_EQ(split.PositionX(), 90);
}

TEST_F(SplitFixture, WideningMovesTheBarOnlyWithPercentages)
{
    AddPane();
    AddPane();
    // Qt holds back the resize event of a hidden widget until it is shown, so the splitter has to
    // be visible for the resizes below to take effect at once.
    split.show();
    split.SetPositionX(45);
    split.SetOptions(oxsHideInvisible | oxsSaveAsPercent);
    // The maximum grows from 90 to 190. The kept 50 percent then gives position 95.
    split.resize(200, 100);
    EXPECT_EQ(split.PercentX(), 50);
    EXPECT_EQ(split.PositionX(), 95);

    split.SetOptions(oxsHideInvisible);
    split.resize(300, 100);
    EXPECT_EQ(split.PositionX(), 95);
    // Now the position is what stays, and the percentage is recalculated with integer division: 95
    // * 100 / 290 = 32. The maximum is 300 - 10 = 290.
    EXPECT_EQ(split.PercentX(), 95 * 100 / 290);
}

TEST_F(SplitFixture, ThreePanesOnTopLieAsTheirTableSays)
{
    ToxScrollPane *first = AddPane();
    ToxScrollPane *second = AddPane();
    ToxScrollPane *third = AddPane();
    split.SetOrientation(oxsTop);
    split.SetPositions(40, 30);
    // The first pane takes the full width above y = 30. The six pixels of the bar follow, so the
    // lower panes start at 36; the outer edges 2 and 98 come from the inset.
    EXPECT_EQ(first->geometry(), Ltrb(2, 2, 98, 30));
    // The second pane goes to the lower right and the third to the lower left, so the order is not
    // left to right.
    EXPECT_EQ(second->geometry(), Ltrb(46, 36, 98, 98));
    EXPECT_EQ(third->geometry(), Ltrb(2, 36, 40, 98));
    // The vertical bar starts at the horizontal one.
    EXPECT_EQ(split.VerticalBarRect().top(), 30);
    // The bar's rectangle is not the gap between the panes. The gap runs from 30 to 36, while the
    // rectangle is shifted by the inset to 32 to 38 and spans the full width without insets.
    EXPECT_EQ(split.HorizontalBarRect(), Ltrb(0, 32, 100, 38));

    // A hidden pane is skipped: two side-by-side panes remain.
    split.SetOrientation(oxsVert);
    // Hiding is enough to trigger a new layout; no call to the splitter is needed.
    second->hide();
    EXPECT_EQ(split.VisiblePaneCount(), 2);
    // Visible panes are counted separately from the pane order: the third pane is now visible pane
    // 1 and takes the right-hand place.
    EXPECT_EQ(split.VisiblePane(1), third);
    EXPECT_EQ(third->geometry(), Ltrb(46, 2, 98, 98));
    EXPECT_TRUE(split.HorizontalBarRect().isNull());
}

// Covers the arrangements of three panes other than oxsTop, with the bars at the same 40 and 30
// throughout. With three panes oxsVert gives the same result as oxsLeft, and oxsHorz the same as
// oxsBottom.
TEST_F(SplitFixture, TheOtherThreePaneArrangements)
{
    AddPane();
    AddPane();
    AddPane();
    split.SetPositions(40, 30);
    // The rectangles are listed in pane order, not by their place on the screen. In the oxsRight
    // row, for example, the second entry is the tall pane on the right and the third lies below
    // the first.
    struct TCase {
        ToxsOrientation Orientation;
        QRect Panes[3];
    };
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
        // PaneRects is asked directly, so the splitter need not be shown and the pane widgets are
        // not consulted.
        const QList<QRect> rects = split.PaneRects();
        // This has to stop the test on failure, because the loop below indexes three entries.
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
    // This point would lie on the vertical bar if there were one. Two stacked panes have none,
    // although PositionX still holds a value.
    EXPECT_EQ(split.CursorAt(QPoint(split.PositionX() + 3, 20)), Qt::ArrowCursor);
    split.Locked = true;
    EXPECT_EQ(split.CursorAt(QPoint(50, 44)), Qt::ArrowCursor);

    split.Locked = false;
    // With four panes both bars exist and cross, which the two-pane case cannot show.
    AddPane();
    AddPane();
    split.SetPositionX(40);
    // At the crossing both bars are hit and can move together; higher up, at y = 10, just the
    // vertical one is.
    EXPECT_EQ(split.CursorAt(QPoint(44, 44)), Qt::SizeAllCursor);
    EXPECT_EQ(split.CursorAt(QPoint(44, 10)), Qt::SplitHCursor);
}

TEST_F(SplitFixture, DraggingMovesTheBarOnReleaseAndLockingPreventsIt)
{
    AddPane();
    AddPane();
    split.SetPositionX(40);
    split.show();
    // The counters are attached after SetPositionX(40) and show, so that setup does not add to
    // them.
    int changes = 0, resizes = 0;
    split.OnChange = [&](QObject *) { ++changes; };
    split.OnResize = [&](QObject *) { ++resizes; };
    QTest::mousePress(&split, Qt::LeftButton, {}, QPoint(44, 50));
    QTest::mouseMove(&split, QPoint(64, 50));
    // During the drag the position stays as it was; the layout changes on release.
    EXPECT_EQ(split.PositionX(), 40);
    QTest::mouseRelease(&split, Qt::LeftButton, {}, QPoint(64, 50));
    // The bar moves by the distance dragged and does not jump to the pointer: 40 + (64 - 44) = 60.
    EXPECT_EQ(split.PositionX(), 60);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(resizes, 1);

    // A release without a drag still tells of a change.
    QTest::mouseClick(&split, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(changes, 2);

    split.Locked = true;
    // The bar now stands at 60, so x = 64 is on it again. Unlocked, this drag would move it by 30
    // - 64 = -34 pixels.
    QTest::mousePress(&split, Qt::LeftButton, {}, QPoint(64, 50));
    QTest::mouseMove(&split, QPoint(30, 50));
    QTest::mouseRelease(&split, Qt::LeftButton, {}, QPoint(30, 50));
    EXPECT_EQ(split.PositionX(), 60);
    // The lock holds the bar but does not silence OnChange: the release is still reported.
    EXPECT_EQ(changes, 3);
}

// The handler moves the bar itself, as a handler that corrects the position would. Without a guard
// each move would raise the event again and the recursion would not end.
TEST_F(SplitFixture, OnResizeIsNeverReentered)
{
    int depth = 0, maxDepth = 0, calls = 0;
    split.OnResize = [&](QObject *) {
        ++calls;
        maxDepth = qMax(maxDepth, ++depth);
        // The inner call must move the bar yet raise no second event: 20 is set, the handler runs
        // once and leaves 21.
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
    // At 300 by 300 the maximum is 290, so 120 is in range on both axes and no limit takes part in
    // the result.
    split.resize(300, 300);
    split.ReadLegacyProperty(QStringLiteral("BarPosition"), 120);
    EXPECT_EQ(split.PositionX(), 120);
    EXPECT_EQ(split.PositionY(), 120);
    // This property has to be accepted without disturbing the position read before it.
    split.ReadLegacyProperty(QStringLiteral("BarColor"), QStringLiteral("clRed"));
    EXPECT_EQ(split.PositionX(), 120);
    EXPECT_EQ(split.AboutReg(), KOxSplitAboutStamp);
}

TEST_F(SplitFixture, PaneIndexAndCaptions)
{
    ToxScrollPane *first = AddPane();
    ToxScrollPane *second = AddPane();
    EXPECT_EQ(second->PaneIndex(), 1);
    // Moving one pane to the front shifts the other from index 0 to 1; the indices stay without
    // gaps.
    second->SetPaneIndex(0);
    EXPECT_EQ(split.Panes().first(), second);
    EXPECT_EQ(first->PaneIndex(), 1);
    // An index past the end is lowered to the last place, which is 1 with two panes.
    second->SetPaneIndex(9);
    EXPECT_EQ(second->PaneIndex(), 1);

    first->SetCaptionStyle(oxsGrabBar);
    EXPECT_EQ(first->CaptionBarSize(), 11);
    // The caption takes its space through the margin on its own side, so the margin must equal the
    // bar's size or the content would lie under the caption.
    EXPECT_EQ(first->CaptionMargins().top(), 11);
    ASSERT_FALSE(first->CloseBoxRect().isNull());
    // A click on the close box hides the pane; the other takes the area.
    split.show();
    first->CloseBoxClick();
    // isHidden tells of an explicit hide. A test for not being visible would also pass for a pane
    // whose splitter is not shown.
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(split.VisiblePaneCount(), 1);
    EXPECT_EQ(second->geometry(), Ltrb(2, 2, 98, 98));

    ToxScrollPane free;
    // A pane without a splitter has no place in an order, which -1 reports.
    EXPECT_EQ(free.PaneIndex(), -1);
    delete second;
    // The deleted pane must leave the list, or the splitter would keep a dangling pointer. The one
    // left is the first pane, still listed although it is hidden.
    EXPECT_EQ(split.Panes().size(), 1);
}

// Builds one pane with a grab bar and two with title bars, one of them upright. The margin checks
// run in every case; the image is written just when ZRG_SCREENSHOTS is set.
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
    panes[2]->SetCaptionOrientation(oxsVert);
    split.SetOrientation(oxsTop);
    split.SetPositions(180, 120);
    split.show();
    EXPECT_EQ(panes[0]->CaptionMargins().top(), panes[0]->CaptionBarSize());
    // An upright caption stands at the left edge, so its space comes out of the left margin
    // instead of the top one.
    EXPECT_EQ(panes[2]->CaptionMargins().left(), panes[2]->CaptionBarSize());
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        split.grab().save(QDir(folder).filePath(QStringLiteral("splitter.png")));
}

// ---- docking

namespace {

// A window with a splitter of panes that carry grab bars, placed on the screen.
struct DockFixture : ::testing::Test {
    // The panes are children of the splitter and the splitter is a child of the window, so the
    // plain pointers need no deletion here. With two panes, oxsHorz stacks them and the bar at 150
    // halves the height of 300.
    explicit DockFixture(int paneCount = 2)
    {
        window.setGeometry(100, 100, 400, 300);
        split = new ToxSplit(&window);
        split->SetStyle(oxsWin95);
        split->setGeometry(0, 0, 400, 300);
        split->SetOrientation(oxsHorz);
        for (int i = 0; i < paneCount; ++i) {
            auto *pane = new ToxScrollPane(split);
            pane->setObjectName(QStringLiteral("pane%1").arg(i));
            pane->SetCaption(QStringLiteral("Bereich %1").arg(i + 1));
            pane->SetCaptionStyle(oxsGrabBar);
            panes << pane;
        }
        split->SetPositions(200, 150);
        window.show();
    }
    // The caption bar of a pane (the pane's first child that is not its scroll machinery).
    static QWidget *Bar(ToxScrollPane *pane)
    {
        // The caption lies at the left or at the top, and the margin tells which. Four pixels in
        // falls inside the 11 pixel grab bar. childAt returns null if nothing is there, so callers
        // check the result first.
        return pane->childAt(pane->CaptionMargins().left() ? QPoint(4, 20) : QPoint(20, 4));
    }
    // Mouse drag from a point of a widget to a screen point.
    static void Drag(QWidget *from, const QPoint &start, const QPoint &screenEnd)
    {
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        // QTest wants widget coordinates, so the screen point is converted once and the same value
        // serves the last move and the release.
        const QPoint end = from->mapFromGlobal(screenEnd);
        // The stop halfway lets the widget see the pointer travel, so a drag can begin before the
        // pointer arrives at the target.
        QTest::mouseMove(from, (start + end) / 2);
        QTest::mouseMove(from, end);
        QTest::mouseRelease(from, Qt::LeftButton, {}, end);
    }
    QWidget window;
    ToxSplit *split = nullptr;
    QList<ToxScrollPane *> panes;
};

} // namespace

// Checks the answer to whether a pane may be dropped. Four panes are the limit for newcomers, but
// a pane already held only changes places and is welcome in a full site.
TEST(SplitDocking, TheSiteTakesOnlyPanesAndNoFifthFromElsewhere)
{
    struct Case {
        const char *name;
        int held;       // panes the site holds
        bool ownPane;   // the dragged pane is one of them
        bool dockSite;
        bool overRefuses;
        bool accepted;
    };
    const Case cases[] = {
        {"own pane of four", 4, true, true, false, true},
        {"foreign pane to three", 3, false, true, false, true},
        {"foreign pane to four", 4, false, true, false, false},
        {"no dock site", 1, false, false, false, false},
        {"hover handler refuses", 1, false, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ToxSplit site;
        site.resize(200, 200);
        site.DockSite = c.dockSite;
        QList<ToxScrollPane *> held;
        for (int i = 0; i < c.held; ++i)
            held << new ToxScrollPane(&site);
        ToxScrollPane foreign;
        // The ownPane row must hold at least one pane, because first() needs a list that is not
        // empty.
        ToxScrollPane *dragged = c.ownPane ? held.first() : &foreign;
        int overCalls = 0;
        // The accept flag arrives as true where the site agrees, and the handler can withdraw it.
        // In the accepted rows the handler leaves it alone.
        site.OnDockOver = [&](QObject *, ToxScrollPane *source, const QPoint &, bool &accept) {
            ++overCalls;
            EXPECT_EQ(source, dragged);
            if (c.overRefuses)
                accept = false;
        };
        EXPECT_EQ(site.DockAccepts(dragged, QPoint(50, 50)), c.accepted);
        // The null pane has to be refused before the hover handler is called; otherwise the source
        // check inside the handler would fail.
        EXPECT_FALSE(site.DockAccepts(nullptr, QPoint(50, 50)));
        if (c.accepted || c.overRefuses)
            EXPECT_GT(overCalls, 0);
    }
    // The site query may narrow the influence or overrule the answer.
    ToxSplit site;
    site.resize(200, 200);
    ToxScrollPane pane;
    site.OnGetSiteInfo = [](QObject *, ToxScrollPane *, QRect &influence, const QPoint &, bool &) {
        influence = QRect(0, 0, 100, 100);
    };
    // DockSite is left at its initial value here, so this also shows that a new splitter accepts
    // panes.
    EXPECT_TRUE(site.DockAccepts(&pane, QPoint(50, 50)));
    // The point lies within the 200 by 200 splitter but outside the influence rectangle of 100 by
    // 100, and the rectangle decides.
    EXPECT_FALSE(site.DockAccepts(&pane, QPoint(150, 150)));
    site.OnGetSiteInfo = [](QObject *, ToxScrollPane *, QRect &, const QPoint &, bool &canDock) { canDock = false; };
    EXPECT_FALSE(site.DockAccepts(&pane, QPoint(50, 50)));
}

TEST_F(DockFixture, APaneDroppedOverAnotherTakesItsPlace)
{
    ToxSplit other;
    auto *incoming = new ToxScrollPane(&other);
    auto *stays = new ToxScrollPane(&other);
    other.resize(200, 200);
    other.show();
    int drops = 0;
    split->OnDockDrop = [&](QObject *, ToxScrollPane *source, const QPoint &) {
        ++drops;
        EXPECT_EQ(source, incoming);
    };
    // Over the second pane it becomes the second; the old second moves on.
    split->DockDrop(incoming, panes[1]->geometry().center());
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(incoming->Splitter(), split);
    // Docking inserts and does not swap: the pane at index 1 moves to 2, and the newcomer is
    // removed from its former splitter.
    EXPECT_EQ(split->Panes(), (QList<ToxScrollPane *>{panes[0], incoming, panes[1]}));
    EXPECT_TRUE(incoming->isVisible());
    // The splitter it left lays its last pane over the whole area.
    EXPECT_EQ(other.Panes(), QList<ToxScrollPane *>{stays});
    EXPECT_EQ(stays->geometry(), Ltrb(2, 2, 198, 198));
    // Dropped on a bar it keeps its place.
    split->DockDrop(incoming, split->HorizontalBarRect().center());
    EXPECT_EQ(incoming->PaneIndex(), 1);
}

TEST_F(DockFixture, DraggedOutAPaneFloatsAndDraggedBackItDocks)
{
    ToxScrollPane *second = panes[1];
    // A value other than 0 is set so that the reset on floating can be seen further down.
    second->LRDockWidth = 80;
    QList<QObject *> ends;
    int starts = 0;
    second->OnStartDock = [&](QObject *) { ++starts; };
    second->OnEndDock = [&](QObject *, QObject *target, const QPoint &) { ends << target; };

    // Out of the window by its grab bar: it floats where it was dropped, without its bar.
    QWidget *bar = Bar(second);
    ASSERT_NE(bar, nullptr);
    // The window covers x = 100 to 499 and y = 100 to 399, so the release at 700, 500 is outside
    // it and no splitter there can take the pane.
    Drag(bar, QPoint(30, 5), QPoint(700, 500));
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(ends.size(), 1);
    // A null target means that no site took the pane. A drag cancelled with Escape reports the
    // same, so a handler needs Floating() to tell the two apart.
    EXPECT_EQ(ends[0], nullptr);
    EXPECT_FALSE(second->Docking());
    ASSERT_TRUE(second->Floating());
    EXPECT_EQ(second->Splitter(), nullptr);
    EXPECT_EQ(second->LRDockWidth, 0);
    EXPECT_TRUE(second->window()->isVisible());
    // The window is placed so that the grabbed point stays under the pointer: 700 - 30 = 670 and
    // 500 - 5 = 495.
    EXPECT_EQ(second->window()->geometry().topLeft(), QPoint(700 - 30, 500 - 5));
    EXPECT_EQ(second->CaptionMargins(), QMargins());
    EXPECT_EQ(split->VisiblePaneCount(), 1);
    EXPECT_EQ(panes[0]->geometry(), Ltrb(2, 2, 398, 298));
    // Closing its window hides the pane; showing the pane brings the window back.
    second->window()->close();
    EXPECT_TRUE(second->isHidden());
    second->show();
    EXPECT_TRUE(second->window()->isVisible());

    // Back by its empty area onto the first pane: it docks in front of it and the window goes.
    QPointer<QWidget> floatForm = second->window();
    const QPoint target = split->mapToGlobal(panes[0]->geometry().center());
    // A floating pane shows no caption, so there is no grab bar to take hold of and the drag
    // starts on its viewport.
    Drag(second->viewport(), QPoint(40, 40), target);
    ASSERT_EQ(ends.size(), 2);
    EXPECT_EQ(ends[1], split);
    EXPECT_FALSE(second->Floating());
    EXPECT_EQ(split->Panes(), (QList<ToxScrollPane *>{second, panes[0]}));
    EXPECT_EQ(second->CaptionMargins().top(), 11);
    EXPECT_TRUE(second->isVisible());
    // An object released with deleteLater lives until its DeferredDelete event is handled. The
    // test runs no event loop of its own, so the event is delivered here before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(floatForm.isNull());
}

TEST_F(DockFixture, ClicksEscapeAndManualPanesLeaveThePaneInPlace)
{
    ToxScrollPane *second = panes[1];
    int starts = 0;
    QList<QObject *> ends;
    second->OnStartDock = [&](QObject *) { ++starts; };
    second->OnEndDock = [&](QObject *, QObject *target, const QPoint &) { ends << target; };
    QWidget *bar = Bar(second);
    ASSERT_NE(bar, nullptr);

    // A click, or a move shorter than the drag distance, starts nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 5));
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(30, 5));
    // The pointer moves just 2 pixels across and 1 down, which must still count as a click.
    QTest::mouseMove(bar, QPoint(32, 6));
    EXPECT_FALSE(second->Docking());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(32, 6));
    EXPECT_EQ(starts, 0);

    // Escape cancels a drag under way.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(30, 5));
    QTest::mouseMove(bar, QPoint(30, 200));
    ASSERT_TRUE(second->Docking());
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_FALSE(second->Docking());
    // The button is still down after Escape. Letting it go must neither dock the pane nor report a
    // second end, which the single entry in ends confirms.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(30, 200));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, QList<QObject *>{nullptr});
    EXPECT_EQ(second->Splitter(), split);
    EXPECT_EQ(second->PaneIndex(), 1);

    // Auto docking off: the drag mode turns manual and the mouse no longer docks.
    second->SetAutoDock(false);
    EXPECT_EQ(second->DragMode(), dmManual);
    EXPECT_EQ(second->DragKind(), dkDock);
    Drag(bar, QPoint(30, 5), QPoint(700, 500));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(second->Splitter(), split);
    // The kind is changed on purpose: switching auto docking back on must restore dkDock as well
    // as the automatic mode.
    second->SetDragKind(dkDrag);
    second->SetAutoDock(true);
    EXPECT_EQ(second->DragMode(), dmAutomatic);
    EXPECT_EQ(second->DragKind(), dkDock);
}

// TEST_F creates its fixture without arguments, so a different pane count has to come from a
// derived class.
struct FullDockFixture : DockFixture {
    FullDockFixture() : DockFixture(4) {}
};

TEST_F(FullDockFixture, AFullSiteLetsAForeignPaneFloatInstead)
{
    QWidget otherWindow;
    otherWindow.setGeometry(600, 100, 200, 200);
    auto *other = new ToxSplit(&otherWindow);
    other->resize(200, 200);
    auto *pane = new ToxScrollPane(other);
    otherWindow.show();
    const QPoint target = split->mapToGlobal(panes[2]->geometry().center());
    Drag(pane->viewport(), QPoint(50, 50), target);
    // The drop point is over the splitter, but its four places are taken. The pane does not return
    // to its old splitter; it floats.
    EXPECT_TRUE(pane->Floating());
    EXPECT_EQ(split->Panes().size(), 4);
    EXPECT_FALSE(split->Panes().contains(pane));
    // Its own pane may still change places in the full site.
    Drag(Bar(panes[3]), QPoint(30, 5), split->mapToGlobal(panes[0]->geometry().center()));
    // Dropped on the first pane, the last one goes in front of it. The limit does not apply
    // because the count stays at four.
    EXPECT_EQ(panes[3]->PaneIndex(), 0);
}

TEST(SplitScreenshot, PanesDockedBackAndOneFloating)
{
    QWidget window;
    window.setGeometry(100, 100, 420, 300);
    auto *split = new ToxSplit(&window);
    split->SetStyle(oxsWin95);
    split->setGeometry(0, 0, 420, 300);
    split->SetOrientation(oxsVert);
    QList<ToxScrollPane *> panes;
    for (const char *name : {"Katalog", "Eigenschaften", "Vorschau", "Liste"}) {
        auto *pane = new ToxScrollPane(split);
        pane->SetCaption(QString::fromUtf8(name));
        pane->SetCaptionStyle(oxsTitlebar);
        auto *label = new QLabel(QStringLiteral("Inhalt: ") + QString::fromUtf8(name));
        label->setMargin(6);
        pane->setWidget(label);
        panes << pane;
    }
    split->SetPositions(160, 130);
    window.show();
    // The last pane floats; the third is docked back over the first.
    DockFixture::Drag(DockFixture::Bar(panes[3]), QPoint(30, 5), QPoint(600, 150));
    ASSERT_TRUE(panes[3]->Floating());
    // The floating window starts at x = 600 - 30 = 570, right of the main window's edge at 520, so
    // it does not cover the target of the next drag.
    panes[3]->window()->resize(180, 120);
    DockFixture::Drag(DockFixture::Bar(panes[2]), QPoint(30, 5), split->mapToGlobal(panes[0]->geometry().center()));
    // The third pane is inserted before the first, and the floating one no longer appears in the
    // list.
    EXPECT_EQ(split->Panes(), (QList<ToxScrollPane *>{panes[2], panes[0], panes[1]}));
    QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        window.grab().save(QDir(folder).filePath(QStringLiteral("splitter-docked.png")));
        panes[3]->window()->grab().save(QDir(folder).filePath(QStringLiteral("splitter-floating.png")));
    }
}

TEST(SplitPainting, TheWin31FramesFollowCtl3D)
{
    ToxSplit split;
    split.SetStyle(oxsWin31);
    split.resize(100, 100);
    split.SetOrientation(oxsHorz);
    // This pane fills the upper place, so that the one kept in the variable is the lower one. Its
    // pointer is not needed, as the splitter owns it.
    new ToxScrollPane(&split);
    auto *pane = new ToxScrollPane(&split);
    split.show();
    // The shadow line lies one pixel above the lower pane.
    const QPoint probe = pane->geometry().topLeft() + QPoint(10, -1);
    // The probe must lie inside the grabbed image, or the colour read there would mean nothing.
    ASSERT_GE(probe.y(), 0);
    const QColor shadow = ToQColor(SysColorValue(16));
    EXPECT_EQ(split.grab().toImage().pixelColor(probe), shadow);
    split.Ctl3D = false;
    // Each grab renders the widget afresh, so changing Ctl3D needs no update call before the
    // comparison.
    EXPECT_NE(split.grab().toImage().pixelColor(probe), shadow);
}
