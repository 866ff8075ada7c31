/*
 * Drives a shown drawing window with synthetic mouse, wheel and key events, then checks the tool
 * state, the picture's objects and the grabbed pixels. The fixture joins picture, configuration
 * and window at scale 1, so fixture tests turn drawing points into client pixels by a fixed
 * offset; the tests outside it build their own window and, where they look at pixels, map through
 * the window's tools. Drawing mode, the object being drawn and the menu object are reached through
 * GlobalDrawConfig(), which is why a TDrawToolStateScope is set up ahead of the pictures and
 * windows. Drags and drawn lines wait after the press, before the moves that are checked.
 */
#include "controls/gui/forms/ApplProgress.h"
#include "graph/config/DrawConfig.h"
#include "graph/objects/GraphObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "DrawWndShot.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A shown window of 600 x 400 client pixels at 100 % over a riser diagram with two boxes; the
// drawing point (0, 0) lies at the client's centre.
struct TDrawWndTest : ::testing::Test {
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the layer and boxes find their picture ready, and the window goes before the
    // configuration, picture and tool state it works with.
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Box = BoxOn(*Layer, -100, -50, 80, 60);
    TTestBox *Other = BoxOn(*Layer, 60, 20, 120, 40);
    TDrawWnd Wnd;
    int MenusOpened = 0;

    void SetUp() override
    {
        // With snapping on, points could land beside the mouse position, and the exact coordinates
        // expected below would not hold.
        Config.SetSnapOn(false);
        Wnd.SetDrawConfig(&Config);
        Wnd.SetPicture(&Picture);
        // Takes the place of running the menu, so that a test can count openings. A test that
        // needs the menu itself puts in its own runner.
        Wnd.MenuRunner = [this](TDrawWnd *, QMenu *, const QPoint &) { ++MenusOpened; };
        Wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Wnd));
        // Frame and scroll bars take room from the window. Adding the difference between window
        // and viewport makes the viewport exactly 600 x 400, which works only once the window is
        // shown and laid out.
        Wnd.resize(600 + Wnd.width() - Wnd.viewport()->width(), 400 + Wnd.height() - Wnd.viewport()->height());
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Wnd));
        ASSERT_EQ(Wnd.viewport()->size(), QSize(600, 400));
        // 600 x 400 drawing units over 600 x 400 pixels give scale 1 with the zero point in the
        // centre. ClientOf depends on both.
        Wnd.Tools().ShowRect(TDrawRect{-300, -200, 300, 200});
        ASSERT_DOUBLE_EQ(Wnd.Scale(), 1.0);
    }
    // Runs before the members are destroyed, so the drag loop ends while the picture and the tool
    // state still exist.
    void TearDown() override { Wnd.StopDragLoop(); }
    // Holds only for the view set in SetUp: (-250, 150) becomes pixel (50, 350). After a zoom or
    // scroll, use DrawingToClient, or show the old rectangle again first.
    static QPoint ClientOf(QPoint drawing) { return drawing + QPoint(300, 200); }
    QWidget *Port() { return Wnd.viewport(); }
};

TEST_F(TDrawWndTest, ScrollingFiresThePositionEventOfItsAxis)
{
    // -1 stands for "not fired". The horizontal step must leave v at -1, which proves that the two
    // axes report separately.
    qint32 h = -1, v = -1;
    Wnd.OnHPosChange = [&h](QObject *, qint32 pos) { h = pos; };
    Wnd.OnVPosChange = [&v](QObject *, qint32 pos) { v = pos; };
    const qint32 x = Wnd.Tools().XPos, y = Wnd.Tools().YPos;
    Wnd.Scroller()->HScroll(ScrollCode::LineDown, 0);
    EXPECT_EQ(h, x + Wnd.Scroller()->XLine);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(Wnd.Tools().XPos, h);
    Wnd.Scroller()->VScroll(ScrollCode::PageUp, 0);
    EXPECT_EQ(v, y - Wnd.Scroller()->YPage);
    // The client's centre showed (0, 0) at the start. One line to the right and one page up must
    // therefore show as exactly that offset at the same pixel.
    EXPECT_EQ(Wnd.Tools().YPos, v);
    // The mapping follows the scroller.
    EXPECT_EQ(Wnd.Tools().ClientToDrawing(QPoint(300, 200)), QPoint(Wnd.Scroller()->XLine, -Wnd.Scroller()->YPage));
}

TEST_F(TDrawWndTest, TheWheelOverTheHorizontalRulerScrollsSidewaysWithWheelScrollingOff)
{
    // With this switched off a plain wheel turn zooms, so the sideways scroll below can come only
    // from the wheel orientation.
    GlobalDrawConfig().SetMouseWheelScroll(false);
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(300, 200), QPointF(Port()->mapToGlobal(QPoint(300, 200))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Port(), &event);
    };
    Wnd.Tools().WheelOrientation = 1;
    const qint32 x = Wnd.Tools().XPos;
    // A negative delta scrolls to the right and must leave the scale alone.
    wheel(-120);
    EXPECT_GT(Wnd.Tools().XPos, x);
    EXPECT_DOUBLE_EQ(Wnd.Scale(), 1.0);
    // Over the window the same wheel zooms.
    Wnd.Tools().WheelOrientation = 0;
    // Scale counts drawing units per pixel, so a smaller number is a closer view: one notch of 120
    // goes from 1.0 to 0.8.
    wheel(120);
    EXPECT_NEAR(Wnd.Scale(), 0.8, 1e-3);
}

TEST_F(TDrawWndTest, AViewOnlyWindowZoomsToItsExtentsOnEveryResize)
{
    Wnd.SetDisplayStyle(TDrawWnd::ds_ViewOnly);
    // The sizes differ in proportion on purpose. The boxes span 280 x 110 units, so the height
    // limits the view in the wide window and the width does in the other two.
    for (const QSize size : {QSize(300, 300), QSize(800, 200), QSize(200, 500)}) {
        Wnd.resize(size);
        QApplication::processEvents();
        // The visible part must enclose both boxes, x from -100 to 180 and y from -50 to 60. The
        // bound of 900 on the width catches a view that encloses them merely by being zoomed far
        // out.
        const TDrawRect r = Wnd.Tools().VisibleRect();
        EXPECT_LE(r.Left, -100) << size.width();
        EXPECT_GE(r.Right, 180) << size.width();
        EXPECT_LE(r.Top, -50) << size.width();
        EXPECT_GE(r.Bottom, 60) << size.width();
        EXPECT_LT(r.Width(), 3 * 300) << size.width();
    }
}

TEST_F(TDrawWndTest, HoveringNamesTheObjectOrTheEmptyRiserDiagram)
{
    Picture.SetKind(TVectPicture::pkRiserDiagram);
    // (-60, -20) lies inside the first box; (-250, 150) further down lies in neither box, so there
    // the position line speaks of the diagram itself.
    QTest::mouseMove(Port(), ClientOf({-60, -20}));
    EXPECT_EQ(Wnd.Tools().ObjectUnderCursor(), Box);
    EXPECT_NE(ApplPosLine().Text, QStringLiteral("Zeichnungsbereich Strangschema."));
    QTest::mouseMove(Port(), ClientOf({-250, 150}));
    EXPECT_EQ(Wnd.Tools().ObjectUnderCursor(), nullptr);
    EXPECT_EQ(ApplPosLine().Text, QStringLiteral("Zeichnungsbereich Strangschema."));
}

TEST_F(TDrawWndTest, ThePickDistanceFollowsTheScale)
{
    struct TCase {
        double Scale;
        qint32 Distance;
    };
    // MaxSelectDist 5: round(5 x Scale) + 1, at least 3.
    for (const TCase c : {TCase{1.0, 6}, TCase{2.0, 11}, TCase{0.25, 3}}) {
        // The distance is in drawing units and grows with the scale, so it stays about the same on
        // screen. At 0.25 the formula gives round(1.25) + 1 = 2, and the lower limit lifts it to
        // 3.
        Wnd.SetScale(c.Scale);
        EXPECT_EQ(Wnd.Tools().PickDist(), c.Distance) << c.Scale;
        // A point just inside the distance right of the box finds it, one just outside does not.
        const qint32 right = Box->Box().right();
        // The margins absorb the rounding to whole pixels, since one pixel covers Scale units. At
        // scale 2 the distance is 11, and the points tried are right + 8, which must hit, and
        // right + 16, which must miss.
        QTest::mouseMove(Port(), Wnd.Tools().DrawingToClient({right + c.Distance - 1 - qint32(c.Scale), -20}));
        EXPECT_EQ(Wnd.Tools().ObjectUnderCursor(), Box) << c.Scale;
        QTest::mouseMove(Port(), Wnd.Tools().DrawingToClient({right + c.Distance + qint32(2 * c.Scale) + 1, -20}));
        EXPECT_EQ(Wnd.Tools().ObjectUnderCursor(), nullptr) << c.Scale;
    }
}

TEST_F(TDrawWndTest, ARightClickWhileDrawingFinishesTheObjectAndOpensNoMenu)
{
    // The window gets its new object from this callback. With extended set to true the object
    // stays in the making after the first click, and grows until the right button ends it.
    Wnd.Tools().OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                         bool &extended) {
        object = new TPolyLineObject(point.x(), point.y());
        extended = true;
    };
    GlobalDrawConfig().SetSelModeField(7);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf({-200, -150}));
    auto *line = dynamic_cast<TPolyLineObject *>(GlobalDrawConfig().GetDrawingObject());
    ASSERT_NE(line, nullptr);
    QTest::qWait(200); // the redraw delay
    QTest::mouseMove(Port(), ClientOf({100, 120}));
    QTest::qWait(50); // a real X server delivers the move later
    // Point 0 was fixed by the click. Point 1 is the loose end that follows the mouse.
    EXPECT_EQ(line->GetAbsPoint(1), QPoint(100, 120));
    QTest::mouseClick(Port(), Qt::RightButton, {}, ClientOf({100, 120}));
    QApplication::processEvents();
    EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), nullptr);
    EXPECT_TRUE(line->GetSelected());
    EXPECT_EQ(MenusOpened, 0);
    // Nothing being drawn: the right button opens the menu.
    QTest::mouseClick(Port(), Qt::RightButton, {}, ClientOf({-250, 150}));
    // The context menu event is sent by hand after the click. The check asks for at least one
    // opening, so it also holds where the click alone has already opened a menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ClientOf({-250, 150}), Port()->mapToGlobal(ClientOf({-250, 150})));
    QApplication::sendEvent(Port(), &menu);
    EXPECT_GE(MenusOpened, 1);
}

TEST_F(TDrawWndTest, TheRightButtonMenuPutsTheEnabledStoreyCopiesAboveTheObjectsAndTheWindowsItems)
{
    QMenu design;
    design.addAction(QStringLiteral("Eigenschaften"));
    Wnd.PopUpMenu = &design;
    QMenu boxMenu;
    boxMenu.addAction(QStringLiteral("Box"));
    QAction right(QStringLiteral("R")), left(QStringLiteral("L")), next(QStringLiteral("N"));
    TScopedValue objectMenus(TDrawWnd::ObjectMenuSource(), std::function<QMenu *(TGraphObject *)>(
                                                               [&](TGraphObject *object) {
                                                                   // Only the first box has a menu of its own. The
                                                                   // second box and empty space get none, which the
                                                                   // cases below use to leave out the middle group.
                                                                   return object == Box ? &boxMenu : nullptr;
                                                               }));
    TScopedValue storey(TDrawWnd::StoreyCopyActions(),
                        std::function<QList<QAction *>(TDrawWnd *)>([&](TDrawWnd *) {
                            // Handed over as R, L, N; the menu shows them the other way round,
                            // because each one is put on top of those before it.
                            return QList<QAction *>{&right, &left, &next};
                        }));
    QMenu *shown = nullptr;
    Wnd.MenuRunner = [&](TDrawWnd *, QMenu *menu, const QPoint &) { shown = menu; };
    struct TCase {
        QPoint At;
        TGraphObject *Object;
        bool Right, Left, Next;
        QStringList Items;
    };
    // Disabled storey actions are left out, and separators stand only between groups that have
    // items. With L disabled and no object, N and R are followed by one separator and the window's
    // item; with no storey action and no object menu, the window's item stands alone without a
    // separator.
    const TCase cases[] = {
        {{-60, -20}, Box, true, true, true, {"N", "L", "R", "-", "Box", "-", "Eigenschaften"}},
        {{-250, 150}, nullptr, true, false, true, {"N", "R", "-", "Eigenschaften"}},
        {{100, 40}, Other, false, false, false, {"Eigenschaften"}},
    };
    for (const auto &c : cases) {
        right.setEnabled(c.Right);
        left.setEnabled(c.Left);
        next.setEnabled(c.Next);
        // Cleared for each case, so that a menu which fails to open gives an empty list and not
        // the items of the case before.
        shown = nullptr;
        QTest::mouseClick(Port(), Qt::RightButton, {}, ClientOf(c.At));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, ClientOf(c.At), Port()->mapToGlobal(ClientOf(c.At)));
        QApplication::sendEvent(Port(), &menu);
        // The object and the point under the click are recorded even when the object brings no
        // menu, as with the second box. Over empty space the object must be null, not the one left
        // from the previous case.
        EXPECT_EQ(GlobalDrawConfig().GetMenuObject(), c.Object) << c.At.x();
        EXPECT_EQ(GlobalDrawConfig().GetMenuPoint(), c.At) << c.At.x();
        QStringList items;
        if (shown)
            for (QAction *action : shown->actions())
                items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(items, c.Items) << c.At.x();
    }
    for (QAction *action : {&right, &left, &next})
        action->setEnabled(true);
    KeepShot(Wnd.ContextMenuFor(Box)->grab().toImage(), "drawwnd_contextmenu");
    // The shared items stay in their own menus.
    EXPECT_EQ(boxMenu.actions().size(), 1);
    // The context menu borrows the actions of the two source menus. If it moved them, the sources
    // would be empty the next time the menu is built.
    EXPECT_EQ(design.actions().size(), 1);
    // Nothing to offer: no menu.
    for (QAction *action : {&right, &left, &next})
        action->setEnabled(false);
    // Now none of the three groups has an item for the second box. Clearing the pointer also
    // matters for lifetime: the design menu is local and goes before the window does.
    Wnd.PopUpMenu = nullptr;
    EXPECT_EQ(Wnd.ContextMenuFor(Other), nullptr);
}

TEST_F(TDrawWndTest, SpaceHeldZoomsInAtTheCursorDownToScaleFour)
{
    // Starts from default tool options, so that the zoom expected here doesn't depend on settings
    // left by something else.
    TScopedValue options(DrawToolOptions(), TDrawToolOptions{});
    Wnd.SetScale(20);
    ASSERT_DOUBLE_EQ(Wnd.Scale(), 20);
    const QPoint cursor(450, 120);
    QTest::mouseMove(Port(), cursor);
    // The point must be taken before the zoom. Mapping it back afterwards shows whether the view
    // closed in on the cursor; one pixel of tolerance covers the rounding to whole units and
    // pixels.
    const QPoint point = Wnd.Tools().ClientToDrawing(cursor);
    QTest::keyPress(&Wnd, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(Wnd.Scale(), 4);
    const QPoint back = Wnd.Tools().DrawingToClient(point);
    EXPECT_NEAR(back.x(), cursor.x(), 1);
    EXPECT_NEAR(back.y(), cursor.y(), 1);
    QTest::keyRelease(&Wnd, Qt::Key_Space);
    // The zoom lasts only as long as the key is held. Releasing it must bring back the earlier
    // scale of 20.
    EXPECT_DOUBLE_EQ(Wnd.Scale(), 20);
}

// A riser diagram whose plan lies under it.
class TDiagramWithPlan : public TVectPicture {
public:
    // Not owned, and null until a test sets it. The tests declare the window after both pictures,
    // so the window is gone before either of them.
    TVectPicture *Plan = nullptr;
    TVectPicture *GetUnderlay() const override { return Plan; }
};

TEST(DrawWndPartnerTest, CtrlSpaceHeldShowsThePlanUnderTheDiagramAndReleasingBringsTheDiagramBack)
{
    TDrawToolStateScope tools;
    TDiagramWithPlan diagram;
    TVectPicture plan;
    diagram.Plan = &plan;
    // Colour numbers carry red in the lowest byte, so 0x0000FF paints red and 0x00FF00 green.
    BoxOn(*BoxLayer(diagram, QStringLiteral("D"), 0x0000FF), -100, -50, 80, 60);   // red
    BoxOn(*BoxLayer(plan, QStringLiteral("P"), 0x00FF00), 40, 20, 120, 40);        // green
    TDrawWndConfig config;
    config.SetSnapOn(false);
    TDrawWnd wnd;
    wnd.SetDrawConfig(&config);
    wnd.SetPicture(&diagram);
    wnd.resize(640, 480);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    wnd.Tools().ShowRect(TDrawRect{-300, -200, 300, 200});
    wnd.setFocus();
    // This window has no fixed viewport size, so the fixture's offset would be wrong here. Mapping
    // through the tools at the time of the call stays right after the window has changed pictures.
    const auto colourAt = [&wnd](QPoint drawing) {
        const QImage shot = wnd.grab().toImage();
        return shot.pixelColor(wnd.viewport()->mapTo(&wnd, wnd.Tools().DrawingToClient(drawing)));
    };
    // Each point lies in one box and outside the other: the diagram's box spans x -100 to -20, the
    // plan's 40 to 160. A colour therefore tells which picture was painted.
    const QPoint inDiagramBox(-55, -25), inPlanBox(105, 35); // between grid dots
    EXPECT_EQ(colourAt(inDiagramBox), QColor(Qt::red));
    QTest::keyPress(&wnd, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(wnd.GetPicture(), &plan);
    EXPECT_EQ(colourAt(inPlanBox), QColor(Qt::green));
    // White here shows that the plan replaces the diagram while the keys are held, and isn't just
    // painted over it.
    EXPECT_EQ(colourAt(inDiagramBox), QColor(Qt::white));
    KeepShot(wnd.grab().toImage(), "drawwnd_partner");
    QTest::keyRelease(&wnd, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(wnd.GetPicture(), &diagram);
    EXPECT_EQ(colourAt(inDiagramBox), QColor(Qt::red));
    // The window has to sign off from the plan when it goes back. Otherwise the plan would go on
    // counting a view that no longer shows it.
    EXPECT_EQ(plan.ViewCount(), 0);
}

TEST(DrawWndPartnerTest, WithGreyPreviousPictureThePlanLiesInLightGreyUnderTheDiagram)
{
    TDrawToolStateScope tools;
    TDiagramWithPlan diagram;
    TVectPicture plan;
    diagram.Plan = &plan;
    BoxOn(*BoxLayer(diagram, QStringLiteral("D"), 0x0000FF), -100, -50, 80, 60);   // red
    BoxOn(*BoxLayer(plan, QStringLiteral("P"), 0x00FF00), 40, 20, 120, 40);        // green
    TDrawWndConfig config;
    config.SetSnapOn(false);
    // The grid's dots are grey too and could be taken for the greyed plan.
    config.SetShowGrid(false);
    TDrawWnd wnd;
    wnd.SetDrawConfig(&config);
    wnd.SetPicture(&diagram);
    wnd.resize(640, 480);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    wnd.Tools().ShowRect(TDrawRect{-300, -200, 300, 200});
    const auto colourAt = [&wnd](QPoint drawing) {
        wnd.viewport()->update();
        const QImage shot = wnd.grab().toImage();
        return shot.pixelColor(wnd.viewport()->mapTo(&wnd, wnd.Tools().DrawingToClient(drawing)));
    };
    const QPoint inDiagramBox(-55, -25), inPlanBox(105, 35);
    // Checked with the option off first, so that the grey found later can come only from the
    // option.
    EXPECT_EQ(colourAt(inPlanBox), QColor(Qt::white)) << "off: only the diagram";
    config.SetGrayPrevPicture(true);
    // The option was set on the configuration directly. This call tells the window to take it up
    // before the next shot.
    wnd.DrawParamsChanged();
    const QColor under = colourAt(inPlanBox);
    // Equal red, green and blue make a grey. White has to be ruled out separately, because it
    // passes that test as well.
    EXPECT_TRUE(under.red() == under.green() && under.green() == under.blue() && under != QColor(Qt::white))
        << "the plan in light grey: " << under.name().toStdString();
    EXPECT_EQ(colourAt(inDiagramBox), QColor(Qt::red)) << "the diagram over it in its colours";
    // Unlike the held key, the option leaves the diagram as the window's picture; the plan is only
    // painted beneath it.
    EXPECT_EQ(wnd.GetPicture(), &diagram);
}

TEST(DrawWndLifetimeTest, AWindowThatGoesLeavesNothingOfItselfInItsPicture)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    TVectPicture other;
    {
        // The inner block ends the window's life while both pictures live on, so what its
        // destructor leaves behind can be checked.
        TDrawWnd wnd;
        wnd.SetPicture(&picture);
        EXPECT_EQ(picture.ViewCount(), 1);
        // The window puts SnapStepSource into the picture it shows. It has to empty it on changing
        // pictures and on its own end, or the picture would keep a source belonging to a window
        // that has moved on or is gone.
        ASSERT_TRUE(picture.SnapStepSource);
        wnd.SetPicture(&other);
        EXPECT_EQ(picture.ViewCount(), 0);
        EXPECT_FALSE(picture.SnapStepSource);
        EXPECT_TRUE(other.SnapStepSource);
    }
    EXPECT_EQ(other.ViewCount(), 0);
    EXPECT_FALSE(other.SnapStepSource);
}


// The drawing actions plot and export the drawing a window shows, and follow it to another one.
TEST(DrawWndLifetimeTest, TheWindowHandsItsDrawingToTheActions)
{
    TDrawToolStateScope tools;
    TVectPicture plan;
    plan.SetNameStr(QStringLiteral("Erdgeschoss"));
    TVectPicture other;
    other.SetNameStr(QStringLiteral("Obergeschoss"));
    TDrawWnd wnd;
    // Null stands for a window without a drawing, so a caller has to check before asking for the
    // name. The result is fetched again after each SetPicture and not kept across the change.
    EXPECT_EQ(wnd.Picture(), nullptr);
    wnd.SetPicture(&plan);
    ASSERT_NE(wnd.Picture(), nullptr);
    EXPECT_EQ(wnd.Picture()->PictureName(), QStringLiteral("Erdgeschoss"));
    wnd.SetPicture(&other);
    ASSERT_NE(wnd.Picture(), nullptr);
    EXPECT_EQ(wnd.Picture()->PictureName(), QStringLiteral("Obergeschoss"));
    wnd.SetPicture(nullptr);
    EXPECT_EQ(wnd.Picture(), nullptr);
}

// Exact white means that nothing was painted at the pixel. Even a faint or blended colour counts
// as drawn.
bool IsWhite(const QImage &image, QPoint p) { return image.pixelColor(p) == QColor(Qt::white); }

TEST_F(TDrawWndTest, PaintsGridCrosshairFrameGripsAndTheObjectBeingPlaced)
{
    Config.SetGrid_cm(20);
    Config.SetShowGrid(true);
    Wnd.Tools().ShowRect(TDrawRect{-300, -200, 300, 200});
    // Grid dots at multiples of 20 from the zero point, in the grid colour; none between.
    QImage shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_grid");
    const QPoint dot = Wnd.viewport()->mapTo(&Wnd, ClientOf({-240, 140}));
    EXPECT_EQ(shot.pixelColor(dot), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(IsWhite(shot, dot + QPoint(10, 0)));
    // The boxes are painted (blue frame at the box's left edge).
    EXPECT_FALSE(IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf({-100, -20}))));
    // Zoomed all the way out the dots would be closer than 7 pixels: none.
    Wnd.ZoomAll();
    shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_zoomall");
    // ZoomAll changed the scale. The checks below use ClientOf again, which needs this view.
    Wnd.Tools().ShowRect(TDrawRect{-300, -200, 300, 200});

    // The crosshair: lines across the window with a gap around the point.
    QTest::mouseMove(Port(), ClientOf({40, -120}));
    Wnd.activateWindow();
    shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_crosshair");
    const QPoint c = Wnd.viewport()->mapTo(&Wnd, ClientOf({40, -120}));
    ASSERT_TRUE(Wnd.CrosshairPoint());
    // The platform may refuse to activate the window. The crosshair's point is required in either
    // case, but its pixels are looked at only if the window did become active.
    if (Wnd.isActiveWindow()) {
        // The sampled points, (190, -120), (40, 30) and (32, -117) in the drawing, lie off the
        // 20-unit grid and outside both boxes. Whatever is painted there belongs to the crosshair,
        // and the third one falls into its gap.
        EXPECT_FALSE(IsWhite(shot, c + QPoint(150, 0)));
        EXPECT_FALSE(IsWhite(shot, c + QPoint(0, 150)));
        EXPECT_TRUE(IsWhite(shot, c + QPoint(-8, 3)));
    }

    // A frame being dragged from empty space.
    QTest::mousePress(Port(), Qt::LeftButton, {}, ClientOf({-250, -180}));
    QTest::mouseMove(Port(), ClientOf({200, 100}));
    ASSERT_TRUE(Wnd.Tools().RubberFrame());
    shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_frame");
    // The frame's left edge is dotted: about every other pixel of it is drawn.
    int drawn = 0;
    // The column has 200 samples, so a dotted edge draws about 100; the limits also rule out a
    // solid line. -250 is no multiple of 20, so grid dots don't get into the count.
    for (int y = -150; y < 50; ++y)
        drawn += IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf({-250, y}))) ? 0 : 1;
    EXPECT_GT(drawn, 60);
    EXPECT_LT(drawn, 140);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, ClientOf({200, 100}));
    EXPECT_TRUE(Box->GetSelected());

    // A selected object with grips at its corners.
    Picture.DeselectAll(nullptr, true);
    Picture.Select(Other, false);
    const QRect b = Other->Box();
    qint32 place = 1;
    // Grips are numbered from 1 and go round the box from its top left corner, so places 1 to 4
    // match the order of the corners here.
    for (const QPoint corner : {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()}) {
        Picture.SetGrip(place, new TSelector(Other, 0, 0, place, corner.x(), corner.y()));
        ++place;
    }
    Wnd.RepaintNow();
    shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_grips");
    const QColor grip = shot.pixelColor(Wnd.viewport()->mapTo(&Wnd, ClientOf(b.topLeft())));
    EXPECT_FALSE(IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf(b.topLeft()))));
    EXPECT_NE(grip, QColor(0, 0, 0xFF)); // the grip, not the box's frame
    Picture.ClearGrips();
    Picture.DeselectAll(nullptr, true);

    // An object following the cursor while it is placed.
    Wnd.Tools().OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                         bool &extended) {
        object = new TTestBox(point.x(), point.y(), 60, 40);
        // With extended false the object is placed in one gesture: the press creates it, the drag
        // carries it along and the release sets it down.
        extended = false;
    };
    GlobalDrawConfig().SetSelModeField(5);
    QTest::mousePress(Port(), Qt::LeftButton, {}, ClientOf({-250, 100}));
    QTest::qWait(200);
    // The object being placed is already the selected one, so the selection leads to it. The cast
    // also fails on an empty selection, and the assertion then stops the test before the pointer
    // is used.
    auto *placed = dynamic_cast<TTestBox *>(Picture.Selection().empty() ? nullptr : Picture.Selection().front());
    ASSERT_NE(placed, nullptr);
    QTest::mouseMove(Port(), ClientOf({-200, 120}));
    EXPECT_EQ(QPoint(placed->GetX(), placed->GetY()), QPoint(-200, 120));
    shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_placing");
    EXPECT_FALSE(IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf({-200, 140}))));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, ClientOf({-200, 120}));
    EXPECT_EQ(QPoint(placed->GetX(), placed->GetY()), QPoint(-200, 120));
    EXPECT_EQ(placed->GetState(), TGraphObject::stSelected);
}

// A box of class 70 whose connection point is its centre, and a chain that connects to class 70.
class TSocket : public TTestBox {
public:
    TSocket(qint32 x, qint32 y) : TTestBox(x, y, 40, 40) { SetObjClass(70); }
    // The incoming p is overwritten with the centre however far away it was, so any limit on the
    // distance has to come from the caller.
    TGraphObject *NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle) override
    {
        angle = 0;
        p = QPoint(GetX() + 20, GetY() + 20);
        return this;
    }
};
class TChain : public TPolyLineObject {
public:
    using TPolyLineObject::TPolyLineObject;
    TObjClassSet GetConnectionClasses() const override { return TObjClassSet().set(70); }
};

TEST_F(TDrawWndTest, ADrawnLineShowsItsConnectionMarkAndItsAlignmentGuide)
{
    auto *socket = new TSocket(100, -120); // centre (120, -100)
    Layer->AddObject(socket);
    Wnd.Tools().OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                         bool &extended) {
        object = new TChain(point.x(), point.y());
        extended = true;
    };
    // A chain the drawn one may connect to: its first vertices give alignment.
    auto *rail = new TPolyLineObject(-250, -160);
    rail->AppendPoint({-150, -160});
    rail->AppendPoint({-150, -150});
    // Carries the class that the drawn chain connects to, which makes its vertices count for the
    // alignment guide.
    rail->SetObjClass(70);
    Layer->AddObject(rail);
    GlobalDrawConfig().SetSelModeField(7);
    GlobalDrawConfig().SetPickSet({255});
    Wnd.activateWindow();
    QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf({-250, -100}));
    QTest::qWait(200); // the redraw delay
    // Near the socket's centre: the end jumps onto it and the mark rings it.
    QTest::mouseMove(Port(), ClientOf({126, -95}));
    QTest::qWait(50); // a real X server delivers the move later
    auto *chain = dynamic_cast<TChain *>(GlobalDrawConfig().GetDrawingObject());
    ASSERT_NE(chain, nullptr);
    // The mouse stands 6 units to the right of the socket's centre and 5 below it, yet the end
    // must lie exactly on (120, -100).
    EXPECT_EQ(chain->GetAbsPoint(chain->GetPointCount() - 1), QPoint(120, -100));
    QImage shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_connectionmark");
    const auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    int ring = 0;
    for (int d = -8; d <= 8; ++d)
        for (const QPoint p : {QPoint(d, -6), QPoint(d, 6), QPoint(-6, d), QPoint(6, d)})
            ring += reddish(shot.pixelColor(Wnd.viewport()->mapTo(&Wnd, ClientOf({120, -100}) + p))) ? 1 : 0;
    EXPECT_GT(ring, 20);
    // A vertex away from it; then nearly under the rail's start: the end lines up with it and a
    // dashed guide runs up to it.
    QTest::mouseMove(Port(), ClientOf({-100, 50}));
    QTest::qWait(50); // a real X server delivers the move later
    QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf({-100, 50}));
    QTest::qWait(200);
    QTest::mouseMove(Port(), ClientOf({-246, 120}));
    QTest::qWait(50); // a real X server delivers the move later
    // The mouse is 4 units beside the rail's start at x -250. Only x is taken over from the rail;
    // y stays at the mouse's 120.
    EXPECT_EQ(chain->GetAbsPoint(chain->GetPointCount() - 1), QPoint(-250, 120));
    shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_guide");
    ASSERT_EQ(Wnd.Tools().AlignmentGuides().size(), 1u);
    int dashes = 0;
    // Of 180 samples more than 60 must be drawn, so a few stray dots aren't enough, and fewer than
    // all of them, so a solid line fails.
    for (int y = -80; y < 100; ++y)
        dashes += IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf({-250, y}))) ? 0 : 1;
    EXPECT_GT(dashes, 60);
    EXPECT_LT(dashes, 180);
    QTest::mouseClick(Port(), Qt::RightButton, {}, ClientOf({-246, 120}));
    QApplication::processEvents();
    EXPECT_TRUE(Wnd.Tools().AlignmentGuides().empty());
}

// A small box being inserted that connects to class 70 and reports a connection reach of 30
// and an outer reach of 12.
class TReachingBox : public TTestBox {
public:
    TReachingBox() : TTestBox(0, 0, 6, 6) { SetObjClass(80); }
    TObjClassSet GetConnectionClasses() const override { return TObjClassSet().set(70); }
    // Hands back two distances: the result is the connection reach, and the outer reach comes
    // through the reference parameter.
    qint32 GetConnectionRadius(qint32 &second) const override
    {
        second = 12;
        return 30;
    }
};

TEST_F(TDrawWndTest, AnInsertedObjectShowsItsConnectionBoxWithLinesToTheEdges)
{
    Layer->AddObject(new TSocket(100, -120)); // centre (120, -100)
    GlobalDrawConfig().SetPickSet({255});
    auto *box = new TReachingBox;
    box->SetPenColor(0x0000FF); // red
    GlobalDrawConfig().SetInsertingObject(box); // the tool state frees it
    Wnd.activateWindow();
    // The box goes onto the socket's centre, away from the crosshair at the mouse.
    QTest::mouseMove(Port(), ClientOf({128, -93}));
    // The mouse, and the crosshair with it, stays at (128, -93). The lines sampled below run
    // through (120, -100), so the crosshair doesn't cover them.
    QApplication::processEvents();
    ASSERT_EQ(Wnd.Tools().ConnectionBoxes().size(), 1u);
    ASSERT_EQ(Wnd.Tools().ConnectionBoxes().front().Centre, QPoint(120, -100));
    const QImage shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_connectionbox");
    const auto at = [&](QPoint p) { return shot.pixelColor(Wnd.viewport()->mapTo(&Wnd, ClientOf(p))); };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 20 && c.blue() < 20; };
    // The ranges for green don't overlap: full red stays below 20 and the lightened red starts
    // there. A line in the undimmed pen colour fails this check.
    const auto lightRed = [](QColor c) { return c.red() > 200 && c.green() >= 20 && c.green() < 90; };
    // The square's sides 30 from the point, its corners rounded.
    int side = 0;
    // 21 steps on four sides make 84 samples. Asking for more than 70 allows for a few pixels lost
    // to other marks.
    for (int d = -10; d <= 10; ++d)
        for (const QPoint p : {QPoint(d, -30), QPoint(d, 30), QPoint(-30, d), QPoint(30, d)})
            side += red(at(QPoint(120, -100) + p)) ? 1 : 0;
    EXPECT_GT(side, 70);
    // (90, -130) is where a sharp corner would be, 30 to the left and 30 up from the centre.
    // Rounding has to leave it free of red.
    EXPECT_FALSE(red(at({90, -130})));
    // Lines from the box to the view's edges, lightened.
    for (const QPoint p : {QPoint(-280, -100), QPoint(250, -100), QPoint(120, -180), QPoint(120, 180)})
        EXPECT_TRUE(lightRed(at(p))) << p.x() << "," << p.y();
    // A dotted line at three times the outer reach across the view (the grid alone marks about
    // one pixel in ten).
    int marked = 0;
    // Three times the outer reach of 12 is 36, which puts the line at y -136. Among the 340
    // samples a dotted line draws many but not nearly all, hence the limits on both sides.
    for (int x = -280; x < 60; ++x)
        marked += IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf({x, -136}))) ? 0 : 1;
    EXPECT_GT(marked, 100);
    EXPECT_LT(marked, 300);
    // Ends the insertion while the window and the picture still exist.
    GlobalDrawConfig().SetInsertingObject(nullptr);
}

TEST_F(TDrawWndTest, AnEndDraggedByItsGripShowsTheConnectionMarkAndStaysConnected)
{
    auto *socket = new TSocket(100, -120); // centre (120, -100)
    Layer->AddObject(socket);
    auto *chain = new TChain(-250, 150);
    chain->AppendPoint({-150, 150});
    Layer->AddObject(chain);
    Wnd.activateWindow();
    // The chain has to be selected first, as its grips belong to the selection. The click goes to
    // the middle, away from both ends, so that it takes the line and not an end.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf({-200, 150}));
    ASSERT_TRUE(chain->GetSelected());
    // Hovering makes the grip the active one. It has to happen before the press, or the drag would
    // not start from the chain's end.
    QTest::mouseMove(Port(), ClientOf({-150, 150}));
    ASSERT_NE(Picture.ActiveGrip, nullptr);
    QTest::mousePress(Port(), Qt::LeftButton, {}, ClientOf({-150, 150}));
    QTest::qWait(200); // the redraw delay
    // A step far from both the grip and the socket gets the drag under way, so the connection
    // found next comes from nearing the socket.
    QTest::mouseMove(Port(), ClientOf({0, 0}));
    QTest::mouseMove(Port(), ClientOf({126, -95}));
    EXPECT_EQ(chain->GetAbsPoint(1), QPoint(120, -100));
    EXPECT_EQ(Wnd.Tools().ConnectionMark(), QPoint(120, -100));
    EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), socket);
    const QImage shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_gripconnection");
    // The mark rings the point in red with a white rim, visible on the red socket.
    int rim = 0;
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -9; dx <= 9; ++dx)
            rim += IsWhite(shot, Wnd.viewport()->mapTo(&Wnd, ClientOf({120 + dx, -100 + dy}))) ? 1 : 0;
    EXPECT_GT(rim, 30);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, ClientOf({126, -95}));
    EXPECT_EQ(chain->GetAbsPoint(1), QPoint(120, -100));
    // The release takes away the mark but not the connection: the end stays on the socket's centre
    // although the mouse was let go at (126, -95).
    EXPECT_FALSE(Wnd.Tools().ConnectionMark());
}

TEST_F(TDrawWndTest, TheCutToolPutsAVertexWithItsGripWhereTheLineIsClicked)
{
    auto *line = new TPolyLineObject(-250, 150);
    line->AppendPoint({250, 150});
    Layer->AddObject(line);
    GlobalDrawConfig().SetSelModeField(50);
    Wnd.activateWindow();
    QTest::mouseMove(Port(), ClientOf({40, 152}));
    QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf({40, 152}));
    QApplication::processEvents();
    ASSERT_EQ(line->GetPointCount(), 3);
    // The click was 2 units below the line. The new vertex is put on the line itself, at y 150,
    // and between the two ends, so it becomes point 1 and the old end moves to 2.
    EXPECT_EQ(line->GetAbsPoint(1), QPoint(40, 150));
    const QImage shot = Wnd.grab().toImage();
    KeepShot(shot, "drawwnd_cut");
    // The grip of the new vertex in the grips' orange.
    const auto orange = [](QColor c) { return c.red() > 200 && c.green() > 140 && c.green() < 220 && c.blue() < 100; };
    int grip = 0;
    // Searches the 81 pixels around the new vertex. Asking for more than 10 leaves room for the
    // line and other marks that cross the grip.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            grip += orange(shot.pixelColor(Wnd.viewport()->mapTo(&Wnd, ClientOf({40 + dx, 150 + dy})))) ? 1 : 0;
    EXPECT_GT(grip, 10);
}

TEST(DrawWndTabTest, TabLeavesTheFocusInTheDrawingWindow)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    QWidget frame;
    auto *wnd = new TDrawWnd(&frame);
    // Gives Tab somewhere to go. With the drawing window alone in the frame, the focus would stay
    // there anyway and the test would prove nothing.
    auto *edit = new QLineEdit(&frame);
    wnd->setGeometry(0, 0, 200, 150);
    edit->setGeometry(0, 160, 200, 20);
    wnd->SetPicture(&picture);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.activateWindow();
    wnd->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(wnd->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(wnd->hasFocus());
    EXPECT_FALSE(edit->hasFocus());
    // Detaches the window from the picture by hand. The frame owns the window and deletes it at
    // the end of the test, still before the picture, which was declared earlier.
    wnd->SetPicture(nullptr);
}

} // namespace
