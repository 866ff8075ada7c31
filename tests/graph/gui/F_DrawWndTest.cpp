/*
 * Checks the frame around a drawing window: zoom text, rulers, scroll bars, zoom menu, tool
 * actions and wheel handling. The fixture gives the frame's DrawWindow a configuration and a floor
 * plan with one layer, and the tests add shapes and call Show() where real sizes matter. Most
 * checks change the scale or position of the window and then compare the frame's controls with the
 * values in its Tools(). Scale is the inverse of the zoom, so 0.5 stands for 200 %. Choosing tools
 * also goes through the global draw configuration, whose active window is cleared at the end.
 */
#include "controls/gui/panes/QXRuler.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawingActions.h"
#include "graph/tools/DrawingToolGlyphs.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/DrawWndScrollBar.h"
#include "graph/gui/F_DrawWnd.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/DrawingLookUps.h"
#include "records/lookups/LookUpAction.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>

namespace {

TEST(F_DrawWndZoomTextTest, LargeZoomsShowNoDecimalsOthersOne)
{
    const struct {
        double Percent;
        QString Text;
    } cases[] = {{1500, "1500"}, {1000, "1000.0"}, {150, "150.0"}, {100, "100.0"}, {12.5, "12.5"}};
    for (const auto &c : cases) {
        QString text = TF_DrawWnd::ZoomText(100.0 / c.Percent);
        // The decimal sign may be a comma, depending on the locale, so it is made a point before
        // comparing.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        EXPECT_EQ(text, c.Text) << c.Percent;
    }
}

TEST(F_DrawWndZoomTextTest, TemporaryZoomCyclesThroughThreeStates)
{
    EXPECT_EQ(TF_DrawWnd::NextTempZoomState(0), 1);
    EXPECT_EQ(TF_DrawWnd::NextTempZoomState(1), 2);
    EXPECT_EQ(TF_DrawWnd::NextTempZoomState(2), 0);
    // The clicks below write the global tool options; the scoped value keeps the state out of
    // later tests.
    TScopedValue<qint32> options{DrawToolOptions().TempZoomState};
    TF_DrawWnd frame;
    std::vector<qint32> states;
    // The frame may start in any of the three states, so the expected row is built from the start:
    // from 1 it is 2, 0, 1.
    const qint32 start = frame.TempZoomState();
    for (int i = 0; i < 3; ++i) {
        frame.Btn_TempZoom->click();
        states.push_back(frame.TempZoomState());
        // The frame and the global options must agree after each click, not just at the end of the
        // cycle.
        EXPECT_EQ(DrawToolOptions().TempZoomState, states.back());
    }
    EXPECT_EQ(states, (std::vector<qint32>{TF_DrawWnd::NextTempZoomState(start),
                                           TF_DrawWnd::NextTempZoomState(TF_DrawWnd::NextTempZoomState(start)), start}));
}

// A frame of 640 x 480 around a floor plan with a few objects, the drawing tools in its tool bar.
class F_DrawWndTest : public ::testing::Test {
protected:
    // The classes are registered before any object is made, and the picture gets its kind and
    // layer before the window shows it. Snapping is off so that no grid moves the points under
    // test.
    F_DrawWndTest()
    {
        RegisterGraphClasses();
        Picture.SetKind(TVectPicture::pkFloorPlan);
        Layer = BoxLayer();
        Config.SetSnapOn(false);
        Frame.DrawWindow->SetDrawConfig(&Config);
        Frame.DrawWindow->SetPicture(&Picture);
        TDrawingActions &a = *DrawingActions();
        for (QAction *action : std::initializer_list<QAction *>{a.act_DrawSelect, a.act_DrawLine, a.act_DrawRect,
                                                                 a.act_DrawPolyLine, a.act_DrawText, a.act_DrawDimH,
                                                                 a.act_DrawInsertBlock, a.act_DrawFilePicture})
            Frame.ToolBar->addAction(action);
    }
    // Runs before the members are destroyed, so the global configuration lets go of the window
    // while Frame still exists.
    ~F_DrawWndTest() override { GlobalDrawConfig().SetActiveWindow(nullptr); }
    TLayer *BoxLayer()
    {
        auto *layer = new TLayer();
        layer->SetName(QStringLiteral("Plan"));
        layer->SetPenColor(0x000000);
        layer->SetBrushColor(0xFFFFFF);
        Picture.AddLayer(layer);
        return layer;
    }
    // Rulers, bars and ranges depend on the real window size, so tests that read them call this
    // first. The ASSERT leaves only this helper when it fails; the calling test goes on.
    void Show()
    {
        Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
        QApplication::processEvents();
    }

    TDrawToolStateScope Tools;
    TScopedValue<TProjectItemServices> Services{ProjectItemServices()};
    TScopedValue<std::function<QString(qint32)>> Captions{ObjClassCaptionLookup()};
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
    // Picture and Config stand before Frame because members are destroyed in reverse order: the
    // window that points to them goes first.
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = nullptr;
    TF_DrawWnd Frame;
};

TEST_F(F_DrawWndTest, ScrollBarsAndRulersFollowTheWindow)
{
    Show();
    TDrawWnd &wnd = *Frame.DrawWindow;
    wnd.SetScale(0.5); // 200 %: the drawing area is larger than the window
    QApplication::processEvents();
    TDrawWndTools &t = wnd.Tools();
    // The range is the divisor below; with the whole drawing area in view there would be nothing
    // to scroll.
    ASSERT_GT(t.XRange, 0);
    // The bar runs from 0 to 32000 whatever the zoom, so a window at a quarter of its range puts
    // it at 8000.
    EXPECT_EQ(Frame.ScrollBarH->value(), qRound(double(t.XPos) / t.XRange * 32000));
    EXPECT_EQ(Frame.Btn_Zoom->text().replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("200.0"));
    EXPECT_DOUBLE_EQ(Frame.RulerH->Scale(), 1 / t.Fx);
    // The ruler counts from the edge of the drawing area, 16000 units before the drawing's origin;
    // a zero point at X = 0 therefore lies at 16000.
    EXPECT_EQ(Frame.RulerH->ZeroPos(), Picture.GetZeroX() + 16000);

    // The user drags the bar: the window scrolls to that share of its range, once.
    const qint32 before = t.YPos;
    Frame.ScrollBarH->setValue(0);
    EXPECT_EQ(t.XPos, 0);
    EXPECT_EQ(t.YPos, before);
    // The window reports its new position back to the bar. The value must stay where the user put
    // it and not start another round.
    EXPECT_EQ(Frame.ScrollBarH->value(), 0);
    Frame.ScrollBarH->setValue(32000);
    EXPECT_EQ(t.XPos, t.XRange);
}

// Every number on the rulers stands where that many metres from the zero point lie in the window,
// at several zooms and zoomed all; at least three numbers show and neighbours do not overlap.
TEST_F(F_DrawWndTest, TheRulersNumberMetresWhereTheyLieInTheWindow)
{
    // A zero point off the origin, with different values and signs on both axes, shows up a mixed
    // axis or a lost offset.
    Picture.SetZeroPoint(120, -80);
    Layer->AddObject(new TRectangleObject(-150, -100, 150, 100));
    Frame.resize(640, 480);
    Show();
    TDrawWnd &wnd = *Frame.DrawWindow;
    const struct {
        double zoom; // 0: zoom all
        QPoint centre;
    } views[] = {{1.0, {0, 0}},   {0.8, {0, 0}}, {4.0, {0, 0}}, {20.0, {0, 0}},
                 {19.9, {-14000, -14000}}, // numbers of four characters, 25 pixels apart
                 {0.0, {0, 0}}};
    for (const auto &view : views) {
        const double zoom = view.zoom;
        const QPoint c = view.centre;
        // Moves the view around the wanted centre first; the zoom is set afterwards because the
        // rectangle, 400 units wide, may bring a scale of its own.
        wnd.Tools().ShowRect(TDrawRect{c.x() - 200, c.y() - 200, c.x() + 200, c.y() + 200});
        zoom > 0 ? wnd.SetScale(zoom) : wnd.ZoomAll();
        QApplication::processEvents();
        // Read back from the window, since after ZoomAll the scale is not the 0 from the table.
        const double scale = wnd.Scale();
        const TDrawWndTools &t = wnd.Tools();
        wnd.RepaintNow();
        KeepShot(Frame.grab().toImage(), QStringLiteral("f_drawwnd_rulers_%1").arg(zoom).toLatin1().constData());
        for (TCustomQXRuler *ruler : {Frame.RulerH, Frame.RulerV}) {
            const bool horizontal = ruler == Frame.RulerH;
            const int length = horizontal ? ruler->width() : ruler->height();
            int numbers = 0;
            std::optional<TRulerMark> previous;
            for (const TRulerMark &mark : ruler->Marks()) {
                // Ticks without a number and marks beyond the ends of the ruler say nothing about
                // the visible numbers.
                if (mark.Number.isEmpty() || mark.Offset < 0 || mark.Offset > length)
                    continue;
                ++numbers;
                // Two neighbours, each centred on its mark, stay apart when the distance exceeds
                // half of both widths together: for widths of 24 and 20 pixels it must be more
                // than 22. This matters only along the horizontal ruler, where the numbers stand
                // in a row.
                if (horizontal && previous) {
                    const QFontMetrics metrics = ruler->fontMetrics();
                    EXPECT_GT(mark.Offset - previous->Offset, (metrics.horizontalAdvance(mark.Number) +
                                                               metrics.horizontalAdvance(previous->Number)) / 2)
                        << scale << " " << previous->Number.toStdString() << " " << mark.Number.toStdString();
                }
                previous = mark;
                if (!horizontal) { // the number stands beside its tick, inside the ruler
                    EXPECT_LT(ruler->fontMetrics().horizontalAdvance(mark.Number) + 4, ruler->width())
                        << mark.Number.toStdString();
                }
                // One metre is 100 drawing units. With the zero point at (120, -80), the number 3
                // belongs to X = 120 + 300 = 420 on the horizontal ruler and to Y = -80 - 300 =
                // -380 on the vertical one, whose numbers grow against the Y axis.
                const qint32 metres = mark.Number.toInt() * 100;
                const QPoint drawing = horizontal ? QPoint(Picture.GetZeroX() + metres, 0)
                                                  : QPoint(0, Picture.GetZeroY() - metres);
                // The ruler and the viewport have different origins, so both points are brought
                // into the frame's coordinates before they are compared.
                const QPoint inWindow = wnd.viewport()->mapTo(&Frame, t.DrawingToClient(drawing));
                const QPoint onRuler =
                    ruler->mapTo(&Frame, horizontal ? QPoint(mark.Offset, 0) : QPoint(0, mark.Offset));
                // The ruler keeps its position in whole units: half a unit of pixels on top of rounding.
                EXPECT_NEAR(horizontal ? onRuler.x() : onRuler.y(), horizontal ? inWindow.x() : inWindow.y(),
                            1.5 + 0.5 / scale)
                    << scale << " " << mark.Number.toStdString() << (horizontal ? " horizontal" : " vertical");
            }
            // Without this the loop could pass on a ruler that shows no numbers at all.
            EXPECT_GE(numbers, 3) << scale << (horizontal ? " horizontal" : " vertical");
        }
    }
}

TEST_F(F_DrawWndTest, AFloorPlanWithToolsAsTheUserSeesIt)
{
    Layer->AddObject(new TRectangleObject(-300, -200, 300, 200));
    Layer->AddObject(new TLineObject(-300, 0, 300, 0));
    auto *text = new TTextObject(-250, -180);
    text->SetText(QStringLiteral("Wohnzimmer"));
    Layer->AddObject(text);
    Frame.resize(700, 520);
    Show();
    Frame.DrawWindow->ZoomToExtents(0.05);
    Frame.DrawWindow->setFocus();
    QApplication::processEvents();
    // The tool actions work on the active window, so it is set before UpdateActions decides what
    // is enabled.
    GlobalDrawConfig().SetActiveWindow(Frame.DrawWindow);
    DrawingActions()->UpdateActions();
    EXPECT_TRUE(DrawingActions()->act_DrawRect->isEnabled());

    // The rectangle tool from its drop-down: the filled variant.
    DrawingActions()->act_DrawRect->SetSymbolText(nullptr, QStringLiteral("Gefülltes Rechteck"), QString());
    // Choosing the variant by its text also selects its tool: mode 6 is the filled rectangle, 5
    // the plain one.
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 6);
    // The new state is painted now, so that the picture grabbed next does not show an older one.
    Frame.DrawWindow->RepaintNow();
    const QImage shot = Frame.grab().toImage();
    KeepShot(shot, "f_drawwnd_plan");
    shot.save(QStringLiteral("/tmp/w4-mag-f_drawwnd.png"));
    // The plan is drawn: dark pixels inside the window's area (every pixel counted: its lines are
    // one pixel wide).
    const QRect area(Frame.DrawWindow->mapTo(&Frame, QPoint(0, 0)), Frame.DrawWindow->size());
    // The area is limited to the drawing window, so dark text on rulers and tool buttons cannot
    // make up for a missing plan.
    int dark = 0;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100);
}

TEST_F(F_DrawWndTest, TheZoomPullDownListsTheModulesZoomLookUp)
{
    QAction zoom800(QStringLiteral("Maßstab 800%")), zoomIn(QStringLiteral("Zoom +")),
        properties(QStringLiteral("Zeichnungseigenschaften..."));
    for (QAction *action : {&zoom800, &zoomIn, &properties})
        Module->ZoomLookUp->AddAction(action);
    EXPECT_EQ(Frame.Btn_Zoom->menu(), Frame.ZoomMenu);
    // The signal is sent by hand, because the menu is filled in answer to it and really opening
    // the menu would wait for the user.
    emit Frame.ZoomMenu->aboutToShow();
    EXPECT_EQ(Frame.ZoomMenu->actions(), (QList<QAction *>{&zoom800, &zoomIn, &properties}));
    // The list is read each time it opens.
    Module->ZoomLookUp->Clear();
    Module->ZoomLookUp->AddAction(&zoomIn);
    emit Frame.ZoomMenu->aboutToShow();
    // The shorter list must replace the old one; entries left over from the first opening would
    // show up here.
    EXPECT_EQ(Frame.ZoomMenu->actions(), (QList<QAction *>{&zoomIn}));
}

TEST_F(F_DrawWndTest, AnEmptySizeZoomsToTheExtentsAtTheNextSize)
{
    // Larger than the view at 200 %, so the test can tell a zoom to the extents from no change.
    Layer->AddObject(new TRectangleObject(-3000, -2000, 3000, 2000));
    EXPECT_FALSE(Frame.ZoomToExtentsOnSize()) << "cleared when the frame is made";
    Show();
    TDrawWnd &wnd = *Frame.DrawWindow;
    wnd.SetScale(0.5);
    // True when the visible part of the drawing holds the whole rectangle; a view that cuts off
    // one side is enough to make it false.
    const auto showsAll = [&wnd] {
        const TDrawRect view = wnd.Tools().VisibleRect();
        return view.Left <= -3000 && view.Top <= -2000 && view.Right >= 3000 && view.Bottom >= 2000;
    };
    ASSERT_FALSE(showsAll());
    const QSize size = wnd.size();
    // A size with no height marks the window; a size alone does not zoom.
    wnd.resize(size.width(), 0);
    // The mark is set by the empty size and used up by the next real one, so the order of these
    // two resizes is what is tested.
    EXPECT_TRUE(Frame.ZoomToExtentsOnSize());
    wnd.resize(size);
    EXPECT_FALSE(Frame.ZoomToExtentsOnSize());
    QApplication::processEvents();
    EXPECT_TRUE(showsAll());
    // Kept to show at the end that the zoom did happen: the extents need a larger scale, that is a
    // smaller zoom, than the 0.5 set by hand.
    const double extentsScale = wnd.Scale();
    wnd.SetScale(0.5);
    // A different width makes sure that a resize really takes place; setting the same size again
    // would change nothing.
    wnd.resize(size.width() - 10, size.height());
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(wnd.Scale(), 0.5) << "only the size after an empty one zooms";
    EXPECT_GT(extentsScale, 0.5);
}

TEST_F(F_DrawWndTest, ToolActionsCarryGlyphsAndTheChosenVariantShowsIt)
{
    TDrawingActions &a = *DrawingActions();
    std::vector<QAction *> actions = a.ToolActions();
    // These actions are not tools with variants but need an icon as well, so they join the list.
    for (QAction *other : {a.act_DrawSelect, a.act_Move, a.act_ViewMagnifier, a.act_DrawEditObjectProperties})
        actions.push_back(other);
    for (QAction *action : actions)
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    // All glyphs side by side, three times enlarged, for looking at them.
    QImage strip(int(actions.size()) * 18 + 2, 20, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    {
        QPainter painter(&strip);
        for (size_t i = 0; i < actions.size(); ++i)
            painter.drawPixmap(2 + int(i) * 18, 2, actions[i]->icon().pixmap(16, 16));
    }
    strip.scaled(strip.size() * 3).save(QStringLiteral("/tmp/w4-mag-glyphs.png"));
    // Each unfilled class looks different from its filled variant.
    const std::pair<qint32, qint32> variants[] = {{3, 4}, {5, 6}, {54, 55}, {7, 8}, {9, 10}, {11, 12},
                                                  {13, 15}, {14, 16}, {17, 18}, {19, 21}, {20, 21}};
    // Several plain classes may share one filled variant, as 19 and 20 do with 21, so the pairs
    // are compared one by one.
    for (const auto &[plain, filled] : variants) {
        ASSERT_FALSE(ObjClassGlyph(plain).isNull()) << plain;
        EXPECT_NE(ObjClassGlyph(plain), ObjClassGlyph(filled)) << plain << " " << filled;
    }
    // QImage compares the format as well as the pixels, so the icon is brought into one fixed
    // format before it is compared with the class glyph.
    const auto shown = [](QAction *action) {
        return action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    EXPECT_EQ(shown(a.act_DrawRect), ObjClassGlyph(5));
    // The variants are chosen with an active window and refreshed actions, as in the running
    // program.
    GlobalDrawConfig().SetActiveWindow(Frame.DrawWindow);
    a.UpdateActions();
    a.act_DrawRect->SetSymbolText(nullptr, QStringLiteral("Gefülltes Rechteck"), QString());
    EXPECT_EQ(shown(a.act_DrawRect), ObjClassGlyph(6));
    // Going back to the plain variant shows that the icon follows each choice and does not stay on
    // the last filled one.
    a.act_DrawRect->SetSymbolText(nullptr, QStringLiteral("Rechteck"), QString());
    EXPECT_EQ(shown(a.act_DrawRect), ObjClassGlyph(5));
}

TEST_F(F_DrawWndTest, TheWheelOverRulersAndBarsTurnsAlongTheirAxis)
{
    Layer->AddObject(new TRectangleObject(-3000, -2000, 3000, 2000));
    Show();
    TDrawWnd &wnd = *Frame.DrawWindow;
    wnd.SetScale(0.25);
    TDrawWndTools &t = wnd.Tools();
    // Both axes need room to scroll, otherwise an unmoved position would prove nothing.
    ASSERT_GT(t.XRange, 0);
    ASSERT_GT(t.YRange, 0);
    const struct {
        QWidget *Control;
        quint8 Orientation;
    } cases[] = {{Frame.RulerH, 1}, {Frame.ScrollBarH, 1}, {Frame.RulerV, 2}, {Frame.ScrollBarV, 2}};
    for (const auto &c : cases) {
        const std::string name = c.Control->objectName().toStdString();
        // Entering a control tells the window which axis the wheel turns: 1 is horizontal, 2
        // vertical. The events are sent directly, so the real cursor plays no part.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.Control, &enter);
        EXPECT_EQ(t.WheelOrientation, c.Orientation) << name;
        // From the middle of both ranges the view can move either way without being stopped at an
        // end.
        t.ScrollTo(t.XRange / 2, t.YRange / 2);
        const QPoint before(t.XPos, t.YPos);
        const QPointF at = QRectF(c.Control->rect()).center();
        // One notch towards the user is an angle of -120. It is vertical in all four cases, so a
        // sideways move over RulerH or ScrollBarH can come only from the orientation set on
        // entering.
        QWheelEvent wheel(at, c.Control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.Control, &wheel);
        EXPECT_DOUBLE_EQ(wnd.Scale(), 0.25) << name << ": the wheel scrolls, it does not zoom";
        if (c.Orientation == 1) {
            EXPECT_GT(t.XPos, before.x()) << name;
            EXPECT_EQ(t.YPos, before.y()) << name;
        } else {
            EXPECT_GT(t.YPos, before.y()) << name;
            EXPECT_EQ(t.XPos, before.x()) << name;
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.Control, &leave);
        // Leaving must clear the axis, or the wheel over the drawing would still act as if it were
        // over the ruler or bar.
        EXPECT_EQ(t.WheelOrientation, 0) << name;
    }
}

} // namespace
