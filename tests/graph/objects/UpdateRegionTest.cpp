/*
 * Follows an update rectangle from the areas added to it to the pixel rectangles that a picture's
 * windows are asked to repaint, and checks how a drawing window is chosen. The fake view and
 * picture answer from public fields that a test sets beforehand, and the view records each request
 * for later comparison. InvalidatePicture changes the region as it goes from window to window, so
 * the order of the views matters.
 */
#include "graph/objects/GraphObject.h"
#include "graph/objects/PictureViews.h"
#include "graph/objects/UpdateRegion.h"
#include "TestSupport.h"

namespace {

// A window that records what it was asked to repaint.
class TFakeView : public TDrawView {
public:
    bool Showing = true;
    bool Tiny = false;
    bool Painting = true;
    double Scale = 10;
    QPoint Scroll{0, 0};
    QList<QRect> Invalidated;
    int Repaints = 0;

    bool IsShowing() const override { return Showing; }
    bool PaintingEnabled() const override { return Painting; }
    QSize PixelSize() const override { return Tiny ? QSize(1, 1) : QSize(100, 100); }
    double ScaleX() const override { return Scale; }
    double ScaleY() const override { return Scale; }
    QPoint ScrollPosition() const override { return Scroll; }
    // One scroll step is 4 pixels, so a Scroll of 10 shifts the contents by 40.
    QPoint ScrollUnit() const override { return QPoint(4, 4); }
    void InvalidatePixels(const QRect &rect, bool) override { Invalidated.append(rect); }
    void RepaintNow() override { ++Repaints; }
    void RepaintObject(TGraphObject *) override {}
};

// An object whose area is its position, as a point's.
class TSpotObject : public TGraphObject {
public:
    using TGraphObject::TGraphObject;
    void AddToUpdateRegion(TUpdateRegion &region) const override
    {
        TGraphObject::AddToUpdateRegion(region);
        region.AddPoint(GetX(), GetY());
    }
};

// Holds plain pointers to views owned by the test, which must outlive the calls made on the
// picture.
class TFakePicture : public TPictureViews {
public:
    bool Block = false;
    std::vector<TFakeView *> Views;
    bool InUpdateBlock() const override { return Block; }
    int ViewCount() const override { return int(Views.size()); }
    TDrawView *View(int index) const override { return Views[size_t(index)]; }
};

TEST(UpdateRegionTest, RegionsWithoutAreaInvalidateNothing)
{
    TFakeView view;
    TFakePicture picture;
    picture.Views = {&view};
    TUpdateRegion empty, point, horizontal, vertical;
    point.AddPoint(5, 5);
    horizontal.AddRect(0, 5, 20, 5);
    vertical.AddRect(3, 0, 3, 20);
    for (TUpdateRegion *region : {&empty, &point, &horizontal, &vertical})
        region->InvalidatePicture(&picture);
    EXPECT_TRUE(view.Invalidated.isEmpty());
    // Not even a plain repaint is requested, unlike for a hidden window when the region has an
    // area.
    EXPECT_EQ(view.Repaints, 0);
    EXPECT_TRUE(empty.IsEmpty());
    // IsEmpty tells whether anything was added, not whether the region has an area.
    EXPECT_FALSE(point.IsEmpty());
}

TEST(UpdateRegionTest, EveryWindowGrowsTheRegionByNineAndConvertsIt)
{
    TFakeView first, second, hidden;
    second.Scroll = QPoint(10, 0);
    hidden.Showing = false;
    TFakePicture picture;
    picture.Views = {&first, &second, &hidden};
    TUpdateRegion region(true);
    // Drawing coordinates start at -16000, so the rectangle spans 19 to 81 and 19 to 41 units from
    // the origin. Growing by 9 gives 10 to 90 and 10 to 50.
    region.AddRect(-16000 + 19, -16000 + 19, -16000 + 81, -16000 + 41);
    region.InvalidatePicture(&picture);
    // First window: (10, 10) to (90, 50) units, 10 units a pixel, moved out by 5 pixels.
    ASSERT_EQ(first.Invalidated.size(), 1);
    EXPECT_EQ(first.Invalidated[0], QRect(QPoint(1 - 5, 1 - 5), QPoint(9 + 5, 5 + 5)));
    // Second window: grown again (1 .. 99 and 1 .. 59 units), scrolled by 10 x 4 pixels.
    ASSERT_EQ(second.Invalidated.size(), 1);
    // Pixels are rounded to the nearest: 1 unit gives 0, 99 give 10 and 59 give 6. The 40 scrolled
    // pixels are then taken off horizontally, and 5 are added on each side.
    EXPECT_EQ(second.Invalidated[0], QRect(QPoint(0 - 40 - 5, 0 - 5), QPoint(10 - 40 + 5, 6 + 5)));
    // A window that is not shown repaints without an invalidated area; the growth still adds up.
    EXPECT_TRUE(hidden.Invalidated.isEmpty());
    EXPECT_EQ(hidden.Repaints, 1);
    // Three windows at 9 units each make 27; the hidden one counts too.
    EXPECT_EQ(region.Left, -16000 + 19 - 27);

    TUpdateRegion blocked(-100, -100, 100, 100, false);
    picture.Block = true;
    blocked.InvalidatePicture(&picture);
    EXPECT_EQ(first.Invalidated.size(), 1);
}

TEST(UpdateRegionTest, MarginsAndObjectAreas)
{
    TUpdateRegion region;
    // The corners come in reverse order and are sorted to 2 to 10 and 4 to 8; the margin of 3 then
    // gives -1 to 13 and 1 to 11.
    region.AddRect(10, 8, 2, 4, 3);
    EXPECT_EQ(QRect(QPoint(region.Left, region.Top), QPoint(region.Right, region.Bottom)),
              QRect(QPoint(-1, 1), QPoint(13, 11)));
    TUpdateRegion noGrow;
    noGrow.Grow = false;
    noGrow.AddRect(10, 8, 2, 4, 3);
    // With Grow off the margin is left out, so the left edge stays at 2.
    EXPECT_EQ(noGrow.Left, 2);
    TUpdateRegion other;
    other.AddRegion(nullptr);
    const TUpdateRegion emptyRegion;
    other.AddRegion(&emptyRegion);
    EXPECT_TRUE(other.IsEmpty());

    TSpotObject point(100, 200);
    TUpdateRegion area;
    TUpdateRegion::AddObjectArea(&point, area);
    // The spot at (100, 200) ends up with 9 units on each side.
    EXPECT_EQ(QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom)),
              QRect(QPoint(91, 191), QPoint(109, 209)));
}

TEST(UpdateRegionTest, FindDrawWindowPrefersUsableWindows)
{
    TFakeView active, small, shown, hidden;
    small.Tiny = true;
    hidden.Showing = false;
    struct TCase {
        QList<TDrawView *> Windows;
        TDrawView *Excluded, *Active, *Expected;
    };
    // The choices narrow in this order: without an excluded window the first one wins, even if
    // hidden; then the active one unless excluded; then a shown one larger than 1 x 1; then any
    // shown one; then the last that is not excluded. No candidate gives null.
    const TCase cases[] = {
        {{}, nullptr, nullptr, nullptr},
        {{&hidden}, &hidden, nullptr, nullptr},                 // the only window is the excluded one
        {{&hidden, &shown}, nullptr, nullptr, &hidden},          // nothing excluded: the first
        {{&active, &shown}, &shown, &active, &active},           // the editor's active window
        {{&active, &shown}, &active, &active, &shown},           // ... unless it is excluded
        {{&active, &small, &shown}, &active, nullptr, &shown},   // shown and larger than 1 x 1
        {{&active, &hidden, &small}, &active, nullptr, &small},  // shown
        {{&hidden, &active, &hidden}, &active, nullptr, &hidden}, // the last other one
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase &c = cases[i];
        EXPECT_EQ(FindDrawWindow(c.Windows, c.Excluded, c.Active), c.Expected) << i;
    }
}

} // namespace
