/*
 * Checks how a drawing window's view zooms, stays within its limits and converts coordinates.
 * Scale counts drawing units per pixel, so it falls as the zoom rises: the percentage is 100
 * divided by Scale. The fixture starts its tests from the same view at a scale of 1; each test
 * then changes the view through its zoom calls and reads back the scale, the visible rectangle or
 * a converted point. The preset table is tested separately, without a view.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/tools/DrawWndView.h"
#include "TestBox.h"
#include "TestSupport.h"

namespace {

// A window of 1000 x 500 pixels on a drawing with two boxes, showing (-500, -250) .. (500, 250).
struct TDrawWndViewTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    // Built from Picture, so Picture must stay declared before it.
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TDrawWndView View;

    void SetUp() override
    {
        BoxOn(*Layer, -200, -100, 100, 50);
        // The arguments are left, top, width and height: this box ends at (400, 150).
        BoxOn(*Layer, 300, 100, 100, 50);
        View.Picture = &Picture;
        View.Resize(QSize(1000, 500));
        // Comes last because ShowRect fails without a picture and the scale depends on the client
        // size: 1000 units over 1000 pixels give 1.
        View.ShowRect(TDrawRect{-500, -250, 500, 250});
    }
};

TEST(DrawWndZoomTest, PresetsStepFromTheCurrentPercent)
{
    struct TCase {
        double Percent, In, Out;
    };
    // A result of 0 means that no further preset exists. A percentage very close to a preset
    // counts as that preset: 99.5 steps in to 125, just as 100 does, while 98 still steps in to
    // 100.
    const TCase cases[] = {
        {100, 125, 75}, {98, 100, 75}, {99.5, 125, 75}, {800, 0, 700}, {0.5, 1, 0}, {0.4, 0.5, 0}, {3.125, 5, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NextZoomInPercent(c.Percent), c.In) << c.Percent;
        EXPECT_EQ(NextZoomOutPercent(c.Percent), c.Out) << c.Percent;
    }
}

TEST_F(TDrawWndViewTest, ClientAndDrawingCoordinatesConvertBothWays)
{
    EXPECT_DOUBLE_EQ(View.Scale, 1.0);
    EXPECT_EQ(View.ClientToDrawing(QPoint(0, 0)), QPoint(-500, -250));
    EXPECT_EQ(View.ClientToDrawing(QPoint(500, 250)), QPoint(0, 0));
    EXPECT_EQ(View.DrawingToClient(QPoint(300, 100)), QPoint(800, 350));
    const TDrawRect visible = View.VisibleRect();
    EXPECT_EQ(visible, (TDrawRect{-500, -250, 500, 250}));
    // Far outside the client the drawing area ends at 16000.
    EXPECT_EQ(View.ClientToDrawing(QPoint(100000, -100000)), QPoint(16000, -16000));
}

TEST_F(TDrawWndViewTest, ZoomInAndOutStepThroughThePresetsAboutTheCentre)
{
    View.ZoomIn();
    EXPECT_NEAR(View.ZoomPercent(), 125, 1e-9);
    EXPECT_EQ(View.ClientToDrawing(QPoint(500, 250)), QPoint(0, 0));
    EXPECT_EQ(View.PrevView, (TDrawRect{-500, -250, 500, 250}));
    View.ZoomOut();
    // The first step out goes from 125 to 100, the second to 75.
    View.ZoomOut();
    EXPECT_NEAR(View.ZoomPercent(), 75, 1e-9);
    // 98 percent: zoom in reaches 100.
    View.SetScale(100.0 / 98);
    View.ZoomIn();
    EXPECT_NEAR(View.ZoomPercent(), 100, 1e-9);
}

TEST_F(TDrawWndViewTest, AtTheLargestZoomZoomInChangesNothingAndZoomOutGivesSevenHundred)
{
    View.SetScale(0.125);
    ASSERT_DOUBLE_EQ(View.Scale, 0.125);
    const TDrawRect before = View.VisibleRect();
    View.ZoomIn();
    EXPECT_DOUBLE_EQ(View.Scale, 0.125);
    EXPECT_EQ(View.VisibleRect(), before);
    View.SetScale(0.01); // raised to the largest zoom
    EXPECT_DOUBLE_EQ(View.Scale, 0.125);
    View.ZoomOut();
    EXPECT_NEAR(View.ZoomPercent(), 700, 1e-9);
}

TEST_F(TDrawWndViewTest, ZoomAllShowsTheWholeAreaBoundByTheWiderAxis)
{
    View.ZoomAll();
    // The width decides: 32000 units over 1000 pixels give 32. Fitting the height as well would
    // need 32000 / 500 = 64.
    EXPECT_DOUBLE_EQ(View.Scale, 32.0);
    EXPECT_NEAR(View.ZoomPercent(), 3.125, 1e-12);
    EXPECT_EQ(View.VisibleRect().Left, -16000);
    // Limits of a drawing bound the scale too.
    Picture.SetXLimit(16000);
    View.ApplyScale();
    // The limited width of 16000 units over 1000 pixels gives 16.
    EXPECT_DOUBLE_EQ(View.Scale, 16.0);
}

TEST_F(TDrawWndViewTest, ShowRectKeepsTheViewInsideTheDrawingArea)
{
    // Beyond the right edge: shifted back keeping its size.
    View.ShowRect(TDrawRect{15800, 0, 16800, 500});
    const TDrawRect r = View.VisibleRect();
    EXPECT_EQ(r.Right, 16000);
    EXPECT_EQ(r.Width(), 1000);
    EXPECT_FALSE(View.ShowRect(TDrawRect{0, 0, 0, 100})); // empty: nothing
    View.Picture = nullptr;
    EXPECT_FALSE(View.ShowRect(TDrawRect{0, 0, 100, 100}));
}

TEST_F(TDrawWndViewTest, PreviousViewTogglesBetweenTwoViews)
{
    const TDrawRect first = View.VisibleRect();
    View.ZoomAll();
    const TDrawRect second = View.VisibleRect();
    ASSERT_TRUE(View.HasPrevView());
    // Swaps the current view with the remembered one, so a second call undoes the first.
    View.ZoomPrev();
    EXPECT_EQ(View.VisibleRect(), first);
    View.ZoomPrev();
    EXPECT_EQ(View.VisibleRect(), second);
}

TEST_F(TDrawWndViewTest, ZoomToExtentsShowsEveryObjectWithTheMargin)
{
    View.ZoomAll();
    View.ZoomToExtents(0.02);
    const TDrawRect r = View.VisibleRect();
    // Extents (-200, -100) .. (400, 150), 2 % margin, widened to the client's 2 : 1.
    EXPECT_LE(r.Left, -206);
    EXPECT_GE(r.Right, 406);
    EXPECT_LE(r.Top, -102);
    EXPECT_GE(r.Bottom, 152);
    // The width decides: 600 units plus 2 % are 612 over 1000 pixels, while the height needs only
    // 255 / 500 = 0.51.
    EXPECT_NEAR(View.Scale, 0.612, 0.01);
}

TEST_F(TDrawWndViewTest, ZoomAtAPointKeepsThePointUnderTheSameClientPixel)
{
    const QPoint client(800, 100);
    const QPoint point = View.ClientToDrawing(client);
    // The anchor is not a member of the view, so it is invalidated before each zoom and again at
    // the end to keep it from carrying over.
    ZoomAnchor().Valid = false;
    View.ZoomAtPoint(point, 0.5);
    EXPECT_NEAR(View.Scale, 0.5, 1e-9);
    const QPoint back = View.DrawingToClient(point);
    EXPECT_NEAR(back.x(), client.x(), 1);
    EXPECT_NEAR(back.y(), client.y(), 1);
    // A smallest scale stops the zoom on it.
    ZoomAnchor().Valid = false;
    View.ZoomAtPoint(point, 0.1, 0.25);
    EXPECT_NEAR(View.Scale, 0.25, 1e-9);
    ZoomAnchor().Valid = false;
}

TEST_F(TDrawWndViewTest, AViewOnlyWindowZoomsToItsExtentsOnEveryResize)
{
    View.ViewOnly = true;
    for (const QSize size : {QSize(400, 400), QSize(1200, 300), QSize(300, 900)}) {
        View.Resize(size);
        const TDrawRect r = View.VisibleRect();
        EXPECT_LE(r.Left, -200) << size.width();
        EXPECT_GE(r.Right, 400) << size.width();
        EXPECT_LE(r.Top, -100) << size.width();
        EXPECT_GE(r.Bottom, 150) << size.width();
        // At 1200 x 300 the height decides: 250 / 300 units per pixel make the view 1000 units
        // wide before any margin.
        EXPECT_LT(r.Width(), 1300) << size.width(); // fitted, not zoomed all
    }
    // An ordinary window keeps its scale.
    View.ViewOnly = false;
    View.SetScale(1);
    View.Resize(QSize(800, 800));
    EXPECT_DOUBLE_EQ(View.Scale, 1.0);
}

} // namespace
