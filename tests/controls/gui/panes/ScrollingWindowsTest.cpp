// The scroll helper, the scrolling windows, the ruler and the progress reporter.
#include "controls/gui/forms/ApplProgress.h"
#include "controls/gui/panes/QXRuler.h"
#include "controls/gui/panes/Scroller.h"
#include "controls/gui/panes/Window.h"
#include "controls/VisualServices.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
// Drives the scrolling code, the rulers and the progress display through their methods and
// compares the numbers that come out. ScrollerFixture gives a window its scroller and records the
// position events of both axes, so tests can tell a silent change from a reported one. The ruler
// tests convert units to pixels and look at painted images. ProgressFixture connects a reporter to
// real widgets and replaces a hook shared by the whole program, which it must put back afterwards.
struct ScrollerFixture : ::testing::Test {
    ScrollerFixture()
    {
        window.resize(200, 120);
        window.SetScrollBars(3);
        window.SetScroller(std::make_unique<TScroller>(&window, window.GetScrollBarStyle(), 1, 1, 0, 0));
        scroller = window.Scroller();
        scroller->OnXPos = [this](QObject *, qint32 p) { xEvents.push_back(p); };
        scroller->OnYPos = [this](QObject *, qint32 p) { yEvents.push_back(p); };
    }
    TWindow window;
    TScroller *scroller = nullptr;
    std::vector<qint32> xEvents, yEvents;
};
} // namespace

TEST_F(ScrollerFixture, ScrollToClampsAndFiresOnlyForChangedAxes)
{
    scroller->SetRange(0, 3);
    // Clears whatever SetRange may have recorded, so the events below come from ScrollTo alone.
    yEvents.clear();
    // Both targets are out of range: -5 becomes 0 and 10 becomes 3. The horizontal position was
    // already 0, so just the vertical axis reports.
    scroller->ScrollTo(-5, 10);
    EXPECT_EQ(scroller->XPos, 0);
    EXPECT_EQ(scroller->YPos, 3);
    EXPECT_EQ(yEvents, std::vector<qint32>{3});
    EXPECT_TRUE(xEvents.empty());
    scroller->ScrollTo(0, 3);
    EXPECT_EQ(yEvents.size(), 1u);
}

// The bar works with at most 512000 steps, so larger ranges are converted both ways. Position
// 300000 of 600000 is 300000 * 512000 / 600000 = 256000 on the bar.
TEST_F(ScrollerFixture, RangesAbove512000AreScaledOnTheBar)
{
    scroller->SetRange(0, 600000);
    EXPECT_EQ(window.verticalScrollBar()->maximum(), 512000);
    scroller->ScrollTo(0, 300000);
    scroller->UpdateScrollPos();
    EXPECT_EQ(window.verticalScrollBar()->value(), 256000);
    // Going back to 0 proves that the 300000 read next comes from the thumb value, which arrives
    // in bar steps.
    scroller->ScrollTo(0, 0);
    scroller->VScroll(ScrollCode::ThumbPosition, 256000);
    EXPECT_EQ(scroller->YPos, 300000);
    // A range of 0 must not lead to a division by zero. Towards the bar the value passes
    // unchanged; from the bar the result is 0.
    EXPECT_EQ(ScaleToBar(5, 0), 5);
    EXPECT_EQ(ScaleFromBar(7, 0), 0);
}

TEST_F(ScrollerFixture, SetRangeLowersThePositionWithoutEvents)
{
    scroller->SetRange(100, 100);
    scroller->ScrollTo(7, 0);
    xEvents.clear();
    // A negative range counts as 0, which forces the position from 7 down to 0. Lowering it this
    // way stays silent, unlike ScrollTo.
    scroller->SetRange(-1, 50);
    EXPECT_EQ(scroller->XRange, 0);
    EXPECT_EQ(scroller->XPos, 0);
    EXPECT_TRUE(xEvents.empty());
}

// The steps trace as 0, 2, 12, 2, 0 with a line of 2 and a page of 10. The range of 1000 is below
// the bar's limit, so thumb values are positions as they stand.
TEST_F(ScrollerFixture, BarCodesStepByLinesPagesAndThumb)
{
    scroller->SetRange(0, 1000);
    scroller->YLine = 2;
    scroller->YPage = 10;
    scroller->VScroll(ScrollCode::LineDown, 0);
    EXPECT_EQ(scroller->YPos, 2);
    scroller->VScroll(ScrollCode::PageDown, 0);
    EXPECT_EQ(scroller->YPos, 12);
    scroller->VScroll(ScrollCode::PageUp, 0);
    scroller->VScroll(ScrollCode::LineUp, 0);
    EXPECT_EQ(scroller->YPos, 0);
    // With TrackMode off, the position does not follow the thumb while it is being dragged.
    scroller->TrackMode = false;
    scroller->VScroll(ScrollCode::ThumbTrack, 500);
    EXPECT_EQ(scroller->YPos, 0);
    scroller->TrackMode = true;
    scroller->VScroll(ScrollCode::ThumbTrack, 500);
    EXPECT_EQ(scroller->YPos, 500);
    // A code that is not known leaves the position alone.
    scroller->VScroll(99, 7);
    EXPECT_EQ(scroller->YPos, 500);
}

// One pixel outside already scrolls by 1, and doubling the distance from 10 to 20 raises the step
// from 9 to 33, nearly four times. Above and below the client area behave alike.
TEST_F(ScrollerFixture, AutoScrollGrowsWithTheSquareOfTheDistance)
{
    const QRect client = window.ClientRect();
    const struct {
        int below;
        qint32 step;
    } cases[] = {{1, 1}, {5, 3}, {10, 9}, {20, 33}};
    for (const auto &c : cases) {
        scroller->SetRange(0, 10000);
        // Starting at 100 leaves room for the largest step of 33 in both directions, so no limit
        // distorts the result.
        scroller->ScrollTo(0, 100);
        scroller->AutoScrollAt(QPoint(10, client.height() + c.below));
        EXPECT_EQ(scroller->YPos, 100 + c.step) << c.below;
        scroller->ScrollTo(0, 100);
        scroller->AutoScrollAt(QPoint(10, -c.below));
        EXPECT_EQ(scroller->YPos, 100 - c.step) << c.below;
    }
    scroller->ScrollTo(0, 100);
    scroller->AutoScrollAt(QPoint(10, 10));
    EXPECT_EQ(scroller->YPos, 100);
}

TEST_F(ScrollerFixture, PageSizesFollowTheClientArea)
{
    scroller->SetUnits(10, 20);
    const QRect client = window.ClientRect();
    // A page is one unit less than fits, so one line or column stays in view when paging. A client
    // height of 120 with units of 20 would give 120 / 20 - 1 = 5.
    EXPECT_EQ(scroller->XPage, client.width() / 10 - 1);
    EXPECT_EQ(scroller->YPage, client.height() / 20 - 1);
}

TEST(FontWindow, LineHeightIsTruncatedInExtendedPrecision)
{
    TFontWindow window;
    EXPECT_EQ(window.LineHeight, 34);
    // On paper 15 * 1.4 is 21, but the double nearest to 1.4 is slightly smaller. The exact
    // product is just under 21 and is cut to 20; rounding the product to double first would give
    // 21.
    EXPECT_EQ(TFontWindow::ComputeLineHeight(15, 0, 1.4), 20);
    EXPECT_EQ(TFontWindow::ComputeLineHeight(13, 0, 1.4), 18);
    window.CharHeight = 16;
    window.ExternalLeading = 0;
    window.SetccYMul(2);
    EXPECT_EQ(window.LineHeight, 32);
    window.SetccYMul(0.5);
    // Both 0.5 and 25 are refused and the former factor of 2 stays, so the line height remains 16
    // * 2 = 32.
    window.SetccYMul(25);
    EXPECT_DOUBLE_EQ(window.ccYMul(), 2.0);
    EXPECT_EQ(window.LineHeight, 32);
}

TEST(FontWindow, LoadedMeasuresTheDefaultCellFont)
{
    TFontWindow window;
    // The scroller has to be in place before Loaded, which passes the measured sizes on as its
    // units.
    window.SetScroller(std::make_unique<TScroller>(&window, 0, 1, 1, 0, 0));
    window.Loaded();
    // Font sizes differ between systems, so the test checks for positive values and for agreement
    // between them, not for fixed numbers.
    EXPECT_GT(window.CharWidth, 0);
    EXPECT_GT(window.CharHeight, 0);
    EXPECT_EQ(window.LineHeight, TFontWindow::ComputeLineHeight(window.CharHeight, window.ExternalLeading, 1.4));
    EXPECT_EQ(window.Scroller()->XUnit, window.CharWidth);
    EXPECT_EQ(window.Scroller()->YUnit, window.LineHeight);
}

// The major step grows as the scale shrinks, so numbered ticks do not crowd together. In these
// rows it stays between 20 and 50 pixels: 1000 * 0.05 = 50 and 2000 * 0.01 = 20.
TEST(Ruler, StepsFollowTheScale)
{
    const struct {
        double scale;
        qint32 major;
    } cases[] = {{0.05, 1000}, {0.025, 1000}, {0.01, 2000}, {0.005, 5000}, {0.0025, 10000}, {0.001, 20000},
                 {0.0005, 50000}};
    TCustomQXRuler ruler;
    for (const auto &c : cases) {
        ruler.SetScale(c.scale);
        EXPECT_EQ(ruler.MajorStep, c.major) << c.scale;
        EXPECT_EQ(ruler.HalfStep, c.major / 2) << c.scale;
        EXPECT_EQ(ruler.MinorStep, c.major / 10) << c.scale;
    }
    ruler.SetScale(0.05);
    EXPECT_EQ(ruler.MinorStep, 100);
    EXPECT_EQ(ruler.HalfStep, 500);
    ruler.SetScale(2.5);
    // SetPos takes pixels and Pos returns units: 250 / 2.5 = 100.
    ruler.SetPos(250);
    EXPECT_EQ(ruler.Pos(), 100);
}

// The drawing window's ruler numbers every metre (100 units) at 100 %, fewer when zoomed out;
// the vertical one counts upwards, as the displayed Y values do.
TEST(Ruler, TheDrawingRulerNumbersMetresFromItsZeroPoint)
{
    struct Numbered {
        int offset;
        const char *number;
    };
    // The zero point shows at 16000 * scale - pixels. In the first row that is 16000 - 15850 =
    // 150, in the zoomed-out row 16000 * 0.025 - 400 = 0.
    const struct {
        TQXRulerStyle style;
        double scale;
        qint32 pixels; // scroll position given to the ruler
        int length;
        std::vector<Numbered> numbers; // those within the ruler's length
    } cases[] = {
        // 100 %: the view starts 150 units left of the zero point.
        {TQXRulerStyle::rlHorizontal, 1.0, 15850, 400, {{50, "-1"}, {150, "0"}, {250, "1"}, {350, "2"}}},
        // 200 %: 2 pixels per unit, still one number per metre.
        {TQXRulerStyle::rlHorizontal, 2.0, 32000, 450, {{0, "0"}, {200, "1"}, {400, "2"}}},
        // Zoomed out to 40 units per pixel: a number every 10 metres, 25 pixels apart.
        {TQXRulerStyle::rlHorizontal, 0.025, 400, 60, {{0, "0"}, {25, "10"}, {50, "20"}}},
        {TQXRulerStyle::rlVertical, 1.0, 15900, 300, {{0, "1"}, {100, "0"}, {200, "-1"}, {300, "-2"}}},
    };
    for (const auto &c : cases) {
        TQXRuler ruler;
        ruler.SetStyle(c.style);
        c.style == TQXRulerStyle::rlHorizontal ? ruler.resize(c.length, 20) : ruler.resize(20, c.length);
        ruler.SetScale(c.scale);
        ruler.SetZeroPos(16000);
        ruler.SetRange(32000);
        ruler.SetPos(c.pixels);
        // Marks may also hold ticks without a number or outside the visible length. They are left
        // out so that the comparison covers the numbers a user can read.
        std::vector<std::pair<int, QString>> shown;
        for (const TRulerMark &mark : ruler.Marks())
            if (!mark.Number.isEmpty() && mark.Offset >= 0 && mark.Offset <= c.length)
                shown.emplace_back(mark.Offset, mark.Number);
        std::vector<std::pair<int, QString>> expected;
        for (const Numbered &n : c.numbers)
            expected.emplace_back(n.offset, QString::fromLatin1(n.number));
        EXPECT_EQ(shown, expected) << c.scale << " " << c.pixels;
    }
    // The general ruler keeps ten units per numbered unit.
    TCustomQXRuler general;
    general.SetScale(1.0);
    EXPECT_EQ(general.MajorStep, 1000);
    EXPECT_EQ(TQXRuler().MajorStep, 100);
}

// The numbers are painted inside the ruler, above their ticks; a half tick carries none.
TEST(Ruler, NumbersArePaintedAboveTheirTicks)
{
    TQXRuler ruler;
    ruler.resize(400, 20);
    ruler.SetZeroPos(16000);
    ruler.SetRange(32000);
    ruler.SetPos(15850);
    const QImage image = ruler.grab().toImage();
    // Counts dark pixels in a box 13 wide and 11 high at the top of the ruler. The column must be
    // at least 6 pixels away from either edge, or the read would leave the image.
    const auto darkAround = [&image](int x) {
        int dark = 0;
        for (int y = 0; y < 11; ++y)
            for (int dx = -6; dx <= 6; ++dx)
                dark += qGray(image.pixel(x + dx, y)) < 100;
        return dark;
    };
    for (int x : {50, 150, 250, 350})
        EXPECT_GT(darkAround(x), 4) << x;
    // 200 is halfway between the numbers at 150 and 250. A count of 0 also shows that the half
    // tick itself does not reach into the top 11 rows.
    EXPECT_EQ(darkAround(200), 0);
}

TEST(Ruler, PaintsTicksAndMarker)
{
    TCustomQXRuler ruler;
    ruler.resize(300, 24);
    ruler.SetScale(0.05);
    ruler.SetMarker(2000);
    const QImage image = ruler.grab().toImage();
    // The marker at 2000 units x 0.05 = pixel 100 inverts the background across the whole height.
    EXPECT_NE(image.pixelColor(100, 2), image.pixelColor(102, 2));
    // What a suspended ruler shows is left open; the check is that it can still be grabbed.
    ruler.PaintSuspended = true;
    EXPECT_FALSE(ruler.grab().isNull());
}

namespace {
// The initializer of saved runs before the constructor body, so it holds the former hook and not
// the one set there. The destructor must restore it, because the new hook captures this fixture.
// The reporter is declared after its widgets and so is destroyed before them.
struct ProgressFixture : ::testing::Test {
    ProgressFixture()
    {
        progress.SetControls(&status, &text, &percent, &bar, &progressPanel, &normal);
        normal.show();
        VisualServices().ProgressSetPercent = [this](double p) { windowPercent = p; };
    }
    ~ProgressFixture() override { VisualServices().ProgressSetPercent = saved; }
    std::function<void(double)> saved = VisualServices().ProgressSetPercent;
    QWidget status, progressPanel, normal;
    QLabel text, percent;
    QProgressBar bar;
    TApplProgress progress;
    double windowPercent = -1;
};
} // namespace

TEST_F(ProgressFixture, StagesNestThePercentages)
{
    progress.Start(QStringLiteral("Berechnung"));
    EXPECT_TRUE(progress.Active);
    EXPECT_EQ(text.text(), QStringLiteral(" Berechnung"));
    EXPECT_FALSE(normal.isVisible());
    // The stage covers 50 to 100 of the whole, so half of it is 50 + 50 * 50 / 100 = 75 on the
    // bar. GetBarPercent still returns the 50 within the stage.
    progress.SetStage(50, 100, qint32(0x80000001));
    progress.SetPosition(50);
    EXPECT_EQ(bar.value(), 75);
    EXPECT_DOUBLE_EQ(windowPercent, 75.0);
    EXPECT_TRUE(percent.text().trimmed().startsWith(QStringLiteral("75")));
    // The text has six characters, such as a space followed by 75.0%. The decimal separator is not
    // checked, since it can depend on the locale.
    EXPECT_TRUE(percent.text().endsWith(QStringLiteral("0%")));
    EXPECT_EQ(percent.text().size(), 6);
    EXPECT_EQ(progress.GetBarPercent(), 50);
    progress.Finish();
    EXPECT_FALSE(progress.Active);
    EXPECT_TRUE(text.text().isEmpty());
}

TEST_F(ProgressFixture, DoneCountsAgainstTheTotal)
{
    progress.Start(QStringLiteral("x"));
    // With no total set there is nothing to divide by: the count is kept and the position stays 0.
    progress.SetDone(3);
    EXPECT_EQ(progress.Done, 3);
    EXPECT_EQ(progress.Position, 0);
    progress.Total = 4;
    progress.SetDone(3);
    EXPECT_EQ(progress.Position, 75);
    // StepBy adds to the count, not to the position: 3 + 5 = 8 of 4 would be 200 percent and is
    // limited to 100.
    progress.StepBy(5);
    EXPECT_EQ(progress.Position, 100);
}

TEST_F(ProgressFixture, NothingTouchesControlsWhileTerminating)
{
    progress.Start(QStringLiteral("x"));
    // The flag is static and so shared by every reporter. It must be cleared again before the test
    // ends, or later tests would see dead controls.
    TApplProgress::SetTerminating(true);
    progress.SetPosition(40);
    progress.SetText(QStringLiteral("neu"));
    progress.Finish();
    TApplProgress::SetTerminating(false);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(text.text(), QStringLiteral(" x"));
    // Finish has no effect while terminating, so the reporter stays active. The position is still
    // recorded as 40, although the bar remains at 0.
    EXPECT_TRUE(progress.Active);
    EXPECT_EQ(progress.Position, 40);
}

TEST(PosLine, EmptyTextHidesThePanel)
{
    QWidget parent;
    auto *panel = new QLabel(&parent);
    // A child counts as visible only while its parent is shown, so without this the first
    // visibility check would fail.
    parent.show();
    TApplPosLine line;
    line.SetPanel(panel);
    line.SetText(QStringLiteral("Z 3, S 2"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), QStringLiteral("Z 3, S 2"));
    line.SetText(QString());
    EXPECT_FALSE(panel->isVisible());
}
