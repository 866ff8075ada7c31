/*
 * Checks the magnifier, a window of its own that shows an enlarged view of the picture in another
 * drawing window. FollowPoint hands it a window and a drawing point; it takes over the picture,
 * sets the scale from the zoom field and centres the point. Whether a request is followed depends
 * on the state: a new window is taken at once, the same window only with the focus, and an active
 * magnifier ignores requests. Tab passes the cursor and the anchor of a running step between the
 * two windows. The fixture supplies the followed window, its plan and the module that holds the
 * zoom field.
 */
#include "graph/gui/F_Magnifier.h"

#include "controls/gui/databound/QXDBComboBoxes.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawingActions.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/ShapeHints.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <algorithm>

namespace {

// A drawing window over a plan with a cross of lines at (0, 0) and a frame, and the magnifier.
class F_MagnifierTest : public ::testing::Test {
protected:
    // The window gets its picture and a real size before ZoomToExtents, which needs both. The zoom
    // field is set to 400 here, so tests that do not change it expect a scale of 100 / 400 = 0.25.
    F_MagnifierTest()
    {
        RegisterGraphClasses();
        Picture.SetKind(TVectPicture::pkFloorPlan);
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Plan"));
        layer->SetPenColor(0x000000);
        layer->SetBrushColor(0xFFFFFF);
        Picture.AddLayer(layer);
        layer->AddObject(new TRectangleObject(-400, -300, 400, 300));
        layer->AddObject(new TLineObject(-400, 0, 400, 0));
        layer->AddObject(new TLineObject(0, -300, 0, 300));
        Config.SetSnapOn(false);
        Window->SetDrawConfig(&Config);
        Window->SetPicture(&Picture);
        Window->resize(400, 300);
        Window->show();
        QTest::qWaitForWindowExposed(Window.get());
        Window->ZoomToExtents(0.05);
        ZoomField()->SetAsInteger(400);
    }
    ~F_MagnifierTest() override
    {
        // Frees a magnifier that a test made with new. It runs before the members go, so Module
        // and Window still exist; when Magnifier() is null the delete does nothing.
        delete Magnifier();
        GlobalDrawConfig().SetActiveWindow(nullptr);
    }
    TCustomQXField *ZoomField() const { return Module->Field(Module->R_GlobalDrawConfig, "PF_MagniferDefaultZoomScale"); }
    // The drawing point at the centre of the magnifier's view.
    static QPoint Centre(TF_Magnifier &magnifier)
    {
        TDrawWnd &wnd = *magnifier.DrawWnd;
        // The middle of a pixel area falls on whole pixels, for a width of 400 on 199, and is then
        // converted to drawing units. The tests therefore allow a difference of 2 units.
        return wnd.Tools().ClientToDrawing(QRect(QPoint(0, 0), wnd.PixelSize()).center());
    }

    TDrawToolStateScope Tools;
    TScopedValue<TPictureEditHooks> Hooks{PictureEditHooks()};
    TScopedValue<TProjectItemServices> Services{ProjectItemServices()};
    TScopedValue<std::function<QString(qint32)>> Captions{ObjClassCaptionLookup()};
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
    // Stands before Window, so the window is destroyed first and never points to a picture that is
    // gone.
    TVectPicture Picture;
    TDrawWndConfig Config;
    std::unique_ptr<TDrawWnd> Window = std::make_unique<TDrawWnd>();
};

TEST_F(F_MagnifierTest, FollowsTheMousePointOfADrawingWindowAtTheDefaultZoom)
{
    auto *magnifier = new TF_Magnifier(Module.get());
    EXPECT_EQ(Magnifier(), magnifier);
    EXPECT_EQ(magnifier->windowTitle(), QStringLiteral("Lupe"));
    EXPECT_TRUE(magnifier->windowFlags() & Qt::WindowStaysOnTopHint);
    magnifier->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(magnifier));
    const struct {
        QPoint Point;
        qint32 Zoom;
    } cases[] = {{{100, 50}, 400}, {{-200, -100}, 200}, {{0, 0}, 800}};
    for (const auto &c : cases) {
        // Set before the request, because the magnifier reads the zoom when it takes over the
        // window.
        ZoomField()->SetAsInteger(c.Zoom);
        // A different window is taken over at once, whether it has the focus or not.
        magnifier->FollowPoint(Window.get(), c.Point);
        EXPECT_EQ(magnifier->Followed(), Window.get());
        EXPECT_EQ(magnifier->DrawWnd->GetPicture(), &Picture);
        // The scale is the inverse of the zoom: 400 gives 0.25, 200 gives 0.5 and 800 gives 0.125.
        EXPECT_NEAR(magnifier->DrawWnd->Scale(), 100.0 / c.Zoom, 1e-9) << c.Zoom;
        const QPoint centre = Centre(*magnifier);
        EXPECT_LE(std::abs(centre.x() - c.Point.x()), 2) << c.Zoom;
        EXPECT_LE(std::abs(centre.y() - c.Point.y()), 2) << c.Zoom;
        // A request without a window is ignored and does not end the following;
        // ShowDrawing(nullptr) does that.
        magnifier->FollowPoint(nullptr, c.Point);
        EXPECT_EQ(magnifier->Followed(), Window.get());
        // Forgotten: the next request takes the window anew.
        magnifier->ShowDrawing(nullptr);
        // Forgetting the drawing also hid the magnifier, so it is shown again for the next case.
        magnifier->show();
    }
}

TEST_F(F_MagnifierTest, TheFollowedWindowMovesTheViewOnlyWithTheFocus)
{
    TF_Magnifier magnifier;
    magnifier.FollowPoint(Window.get(), QPoint(100, 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    // Asked for again once the window is exposed; the centre kept for comparison is read after
    // that.
    magnifier.FollowPoint(Window.get(), QPoint(100, 50));
    const QPoint first = Centre(magnifier);

    // Without the focus the same window does not move the magnifier.
    QApplication::setActiveWindow(&magnifier);
    // The focus is moved to the magnifier on purpose, so that the followed window surely lacks it.
    magnifier.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(Window->HasFocus());
    magnifier.FollowPoint(Window.get(), QPoint(-200, -100));
    // Compared exactly, without the usual tolerance, since a view that was not moved must give the
    // same point.
    EXPECT_EQ(Centre(magnifier), first);

    Window->activateWindow();
    Window->setFocus();
    QApplication::processEvents();
    // Some platforms do not let a test take the focus. The rest would then fail for a reason
    // outside the magnifier, so it is skipped.
    if (!Window->HasFocus())
        GTEST_SKIP() << "the platform gives no focus to the window";
    magnifier.FollowPoint(Window.get(), QPoint(-200, -100));
    EXPECT_LE(std::abs(Centre(magnifier).x() + 200), 2);
}

TEST_F(F_MagnifierTest, MouseMovesOverADrawingWindowAreFollowed)
{
    TF_Magnifier magnifier;
    magnifier.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    // A quarter of the way in from the corner, well away from the centre of the window, so that a
    // view that merely shows the middle of the plan does not pass.
    const QPoint client(Window->PixelSize().width() / 4, Window->PixelSize().height() / 4);
    const QPoint point = Window->Tools().ClientToDrawing(client);
    QTest::mouseMove(Window->viewport(), client);
    QApplication::processEvents();
    // No call of FollowPoint here: the mouse move itself has to reach the magnifier through the
    // drawing window.
    EXPECT_EQ(magnifier.Followed(), Window.get());
    const QPoint centre = Centre(magnifier);
    EXPECT_LE(std::abs(centre.x() - point.x()), 2);
    EXPECT_LE(std::abs(centre.y() - point.y()), 2);

    // Moves inside the magnifier itself are no request.
    QTest::mouseMove(magnifier.DrawWnd->viewport(), QPoint(3, 3));
    // Following its own moves would shift the view under the cursor and so cause the next move.
    EXPECT_EQ(Centre(magnifier), centre);
}

TEST_F(F_MagnifierTest, AnActiveMagnifierKeepsItsView)
{
    TF_Magnifier magnifier;
    magnifier.FollowPoint(Window.get(), QPoint(100, 50));
    const QPoint centre = Centre(magnifier);
    // The activation is sent as an event, so the result does not depend on the window manager. The
    // first one only sets ActivatedOnce, the second makes the magnifier active.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&magnifier, &activate);
    EXPECT_TRUE(magnifier.ActivatedOnce());
    EXPECT_FALSE(magnifier.Active()) << "the first activation is the opening";
    QApplication::sendEvent(&magnifier, &activate);
    EXPECT_TRUE(magnifier.Active());
    // A window not yet followed would normally be taken over at once, so its refusal below can
    // come only from the active state. It is declared after the magnifier and therefore freed
    // before it, while still followed.
    auto other = std::make_unique<TDrawWnd>();
    other->SetPicture(&Picture);
    magnifier.FollowPoint(other.get(), QPoint(-300, -200));
    EXPECT_EQ(magnifier.Followed(), Window.get());
    EXPECT_EQ(Centre(magnifier), centre);

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&magnifier, &deactivate);
    EXPECT_FALSE(magnifier.Active());
    // The same request as before, now accepted, shows that deactivation alone lifts the refusal.
    magnifier.FollowPoint(other.get(), QPoint(-300, -200));
    EXPECT_EQ(magnifier.Followed(), other.get());
}

TEST_F(F_MagnifierTest, ShowingNoDrawingHidesAndAFreedWindowLeavesNothingShown)
{
    TF_Magnifier magnifier;
    magnifier.FollowPoint(Window.get(), QPoint(0, 0));
    EXPECT_TRUE(magnifier.isVisible()) << "a shown drawing shows the window";
    magnifier.ShowDrawing(nullptr);
    EXPECT_FALSE(magnifier.isVisible());
    EXPECT_EQ(magnifier.Followed(), nullptr);
    EXPECT_EQ(magnifier.DrawWnd->GetPicture(), nullptr);

    magnifier.FollowPoint(Window.get(), QPoint(0, 0));
    ASSERT_EQ(magnifier.DrawWnd->GetPicture(), &Picture);
    // The followed window goes while the magnifier is still showing its picture. The magnifier
    // must drop both, since it holds them without owning them.
    Window.reset();
    EXPECT_EQ(magnifier.Followed(), nullptr);
    EXPECT_EQ(magnifier.DrawWnd->GetPicture(), nullptr);
    // A later request of a new window is followed again.
    TDrawWnd again;
    again.SetPicture(&Picture);
    magnifier.FollowPoint(&again, QPoint(10, 10));
    EXPECT_EQ(magnifier.Followed(), &again);
}

TEST_F(F_MagnifierTest, TheViewActionOpensAndClosesTheProgramsMagnifier)
{
    // The action reaches the magnifier through what is installed here, so this comes before the
    // trigger.
    InstallMagnifierAndCommandWindows();
    QAction *action = DrawingActions()->act_ViewMagnifier;
    ASSERT_EQ(Magnifier(), nullptr);
    action->trigger();
    ASSERT_NE(Magnifier(), nullptr);
    // Turns null when the window is destroyed, so the closing can be checked without using a dead
    // pointer.
    QPointer<TF_Magnifier> opened = Magnifier();
    EXPECT_TRUE(opened->isVisible());
    DrawingActions()->UpdateActions();
    EXPECT_TRUE(action->isChecked());
    action->trigger();
    // A deferred delete waits for the event loop, which does not run on its own in a test, so the
    // waiting deletes are carried out here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull()) << "closing frees the window";
    EXPECT_EQ(Magnifier(), nullptr);
    // The check mark is refreshed by UpdateActions and not by the closing itself, so it is called
    // before the state is read.
    DrawingActions()->UpdateActions();
    EXPECT_FALSE(action->isChecked());
}

TEST_F(F_MagnifierTest, TabHandsTheCursorOverOnTheSameDrawingPoint)
{
    TF_Magnifier magnifier;
    magnifier.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    // A little off the centre, by 20 pixels across and 10 up, so that a cursor simply put in the
    // middle of the window would be noticed.
    const QPoint client(Window->PixelSize().width() / 2 + 20, Window->PixelSize().height() / 2 - 10);
    const QPoint point = Window->Tools().ClientToDrawing(client);
    magnifier.FollowPoint(Window.get(), point);
    QCursor::setPos(Window->viewport()->mapToGlobal(client));
    // The cursor position is what Tab hands over. Where the platform refuses to move the cursor,
    // the test has nothing to measure.
    if (QCursor::pos() != Window->viewport()->mapToGlobal(client))
        GTEST_SKIP() << "the platform does not move the cursor";
    QTest::keyClick(Window->viewport(), Qt::Key_Tab);
    EXPECT_TRUE(magnifier.Active());
    // The cursor is read in screen coordinates and turned back into a drawing point through the
    // magnifier's own scale. Whole pixels in two windows of different scale explain the tolerance
    // of 3 units.
    const QPoint there =
        magnifier.DrawWnd->Tools().ClientToDrawing(magnifier.DrawWnd->viewport()->mapFromGlobal(QCursor::pos()));
    EXPECT_LE(std::abs(there.x() - point.x()), 3);
    EXPECT_LE(std::abs(there.y() - point.y()), 3);
    // The key goes to the magnifier's view this time, and the same drawing point must come out in
    // the first window again.
    QTest::keyClick(magnifier.DrawWnd->viewport(), Qt::Key_Tab);
    EXPECT_FALSE(magnifier.Active());
    const QPoint back = Window->Tools().ClientToDrawing(Window->viewport()->mapFromGlobal(QCursor::pos()));
    EXPECT_LE(std::abs(back.x() - point.x()), 3);
    EXPECT_LE(std::abs(back.y() - point.y()), 3);
}

TEST_F(F_MagnifierTest, TabCarriesTheAnchorOfTheRunningStepToTheMagnifierAndBack)
{
    TF_Magnifier magnifier;
    magnifier.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    magnifier.FollowPoint(Window.get(), QPoint(0, 0));
    TDrawWndTools &window = Window->Tools();
    TDrawWndTools &magnified = magnifier.DrawWnd->Tools();
    // A press in the window starts a step anchored at its point.
    const QPoint client(Window->PixelSize().width() / 2 - 30, Window->PixelSize().height() / 2 + 20);
    // The press is given straight to the tools and held, so the step is still running when Tab is
    // pressed.
    window.MousePress({client, Qt::LeftButton, Qt::LeftButton, {}});
    ASSERT_TRUE(window.Anchor());
    // The two anchors must differ beforehand, otherwise their being equal after Tab would prove
    // nothing.
    ASSERT_NE(magnified.Anchor(), window.Anchor());
    QTest::keyClick(Window->viewport(), Qt::Key_Tab);
    EXPECT_TRUE(magnifier.Active());
    EXPECT_EQ(magnified.Anchor(), window.Anchor());
    // The step goes on in the magnifier from another point; Tab hands that anchor back.
    magnified.MousePress({QPoint(10, 10), Qt::LeftButton, Qt::LeftButton, {}});
    // The second press has set a new anchor in the magnifier, so the window now holds the older
    // one until Tab brings it up to date.
    ASSERT_NE(magnified.Anchor(), window.Anchor());
    QTest::keyClick(magnifier.DrawWnd->viewport(), Qt::Key_Tab);
    EXPECT_FALSE(magnifier.Active());
    EXPECT_EQ(window.Anchor(), magnified.Anchor());
    // Both presses get their release, so neither window is left in a running step when the test
    // ends.
    magnified.MouseRelease({QPoint(10, 10), Qt::LeftButton, Qt::NoButton, {}});
    window.MouseRelease({client, Qt::LeftButton, Qt::NoButton, {}});
}

TEST_F(F_MagnifierTest, ANewZoomChoiceShowsThePointAgain)
{
    TF_Magnifier magnifier;
    magnifier.FollowPoint(Window.get(), QPoint(100, 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    magnifier.FollowPoint(Window.get(), QPoint(100, 50));
    ASSERT_NEAR(magnifier.DrawWnd->Scale(), 0.25, 1e-9);
    ASSERT_NE(magnifier.CB_Zoom, nullptr);
    const int index = magnifier.CB_Zoom->findText(QStringLiteral("200%"));
    ASSERT_GE(index, 0);
    magnifier.CB_Zoom->setCurrentIndex(index);
    // QComboBox sends activated only for a choice made by the user. Setting the index in code does
    // not send it, so the test does.
    emit magnifier.CB_Zoom->activated(index);
    QApplication::processEvents();
    EXPECT_EQ(ZoomField()->GetAsInteger(), 200);
    // No new request is made: the magnifier has to apply the zoom to the point it remembers, here
    // 100 / 200 = 0.5 around (100, 50).
    EXPECT_NEAR(magnifier.DrawWnd->Scale(), 0.5, 1e-9);
    const QPoint centre = Centre(magnifier);
    EXPECT_LE(std::abs(centre.x() - 100), 2);
    EXPECT_LE(std::abs(centre.y() - 50), 2);
}

TEST_F(F_MagnifierTest, TheMagnifiersViewIsNoPartnerWindow)
{
    TF_Magnifier magnifier;
    magnifier.FollowPoint(Window.get(), QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    // The magnifier's view is a drawing window on the same picture, so it could be listed here
    // like any other. It has to stay out, while the followed window must be found.
    const auto &windows = GlobalDrawConfig().DataDrawWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), Window.get()), windows.end());
    EXPECT_EQ(std::find(windows.begin(), windows.end(), magnifier.DrawWnd), windows.end());
    EXPECT_NE(GlobalDrawConfig().FindDataWindow(Window.get()), magnifier.DrawWnd);
}

TEST_F(F_MagnifierTest, TheMagnifierAsTheUserSeesIt)
{
    TF_Magnifier magnifier;
    // Sized before the first request, because that request shows the window.
    magnifier.resize(260, 300);
    magnifier.FollowPoint(Window.get(), QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    magnifier.FollowPoint(Window.get(), QPoint(0, 0));
    magnifier.DrawWnd->RepaintNow();
    const QImage shot = magnifier.grab().toImage();
    KeepShot(shot, "f_magnifier");
    shot.save(QStringLiteral("/tmp/w4-mag-magnifier.png"));
    // The cross at (0, 0) runs through the centre of the view, magnified: a dark line of pixels.
    const QRect area(magnifier.DrawWnd->mapTo(&magnifier, QPoint(0, 0)), magnifier.DrawWnd->size());
    // Counts columns, not pixels: the inner loop looks up to 2 rows above and below the middle for
    // the line and stops at the first dark pixel. The 4 columns at either side are left out to
    // keep clear of the border.
    int dark = 0;
    for (int x = area.left() + 4; x < area.right() - 4; ++x)
        for (int dy = -2; dy <= 2; ++dy)
            if (qGray(shot.pixel(x, area.center().y() + dy)) < 80) {
                ++dark;
                break;
            }
    // More than half of the width must be dark, which a short stroke or some text could not reach
    // but the horizontal line of the cross does.
    EXPECT_GT(dark, area.width() / 2);
    ASSERT_NE(magnifier.CB_Zoom, nullptr);
    EXPECT_TRUE(magnifier.CB_Zoom->isVisible());
}

} // namespace
