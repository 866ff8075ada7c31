#include "controls/gui/QXRuler.h"
#include "graph/DM_Graph.h"
#include "graph/DrawConfig.h"
#include "graph/DrawingActions.h"
#include "graph/GraphRegistration.h"
#include "graph/Layer.h"
#include "graph/LineObject.h"
#include "graph/PolyLineObject.h"
#include "graph/RectangleObject.h"
#include "graph/ShapeHints.h"
#include "graph/TextObject.h"
#include "graph/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/DrawWndScrollBar.h"
#include "graph/gui/F_DrawWnd.h"
#include "project/ProjectItemServices.h"
#include "records/lookups/LookUpAction.h"
#include "DrawWndShot.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

TEST(F_DrawWndZoomTextTest, LargeZoomsShowNoDecimalsOthersOne)
{
    const struct {
        double Percent;
        QString Text;
    } cases[] = {{1500, "1500"}, {1000, "1000.0"}, {150, "150.0"}, {100, "100.0"}, {12.5, "12.5"}};
    for (const auto &c : cases) {
        QString text = TF_DrawWnd::ZoomText(100.0 / c.Percent);
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        EXPECT_EQ(text, c.Text) << c.Percent;
    }
}

TEST(F_DrawWndZoomTextTest, TemporaryZoomCyclesThroughThreeStates)
{
    EXPECT_EQ(TF_DrawWnd::NextTempZoomState(0), 1);
    EXPECT_EQ(TF_DrawWnd::NextTempZoomState(1), 2);
    EXPECT_EQ(TF_DrawWnd::NextTempZoomState(2), 0);
    TScopedValue<qint32> options{DrawToolOptions().TempZoomState};
    TF_DrawWnd frame;
    std::vector<qint32> states;
    const qint32 start = frame.TempZoomState();
    for (int i = 0; i < 3; ++i) {
        frame.Btn_TempZoom->click();
        states.push_back(frame.TempZoomState());
        EXPECT_EQ(DrawToolOptions().TempZoomState, states.back());
    }
    EXPECT_EQ(states, (std::vector<qint32>{TF_DrawWnd::NextTempZoomState(start),
                                           TF_DrawWnd::NextTempZoomState(TF_DrawWnd::NextTempZoomState(start)), start}));
}

// A frame of 640 x 480 around a floor plan with a few objects, the drawing tools in its tool bar.
class F_DrawWndTest : public ::testing::Test {
protected:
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
    ASSERT_GT(t.XRange, 0);
    EXPECT_EQ(Frame.ScrollBarH->value(), qRound(double(t.XPos) / t.XRange * 32000));
    EXPECT_EQ(Frame.Btn_Zoom->text().replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("200.0"));
    EXPECT_DOUBLE_EQ(Frame.RulerH->Scale(), 1 / t.Fx);
    EXPECT_EQ(Frame.RulerH->ZeroPos(), Picture.GetZeroX() + 16000);

    // The user drags the bar: the window scrolls to that share of its range, once.
    const qint32 before = t.YPos;
    Frame.ScrollBarH->setValue(0);
    EXPECT_EQ(t.XPos, 0);
    EXPECT_EQ(t.YPos, before);
    EXPECT_EQ(Frame.ScrollBarH->value(), 0);
    Frame.ScrollBarH->setValue(32000);
    EXPECT_EQ(t.XPos, t.XRange);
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
    GlobalDrawConfig().SetActiveWindow(Frame.DrawWindow);
    DrawingActions()->UpdateActions();
    EXPECT_TRUE(DrawingActions()->act_DrawRect->isEnabled());

    // The rectangle tool from its drop-down: the filled variant.
    DrawingActions()->act_DrawRect->SetSymbolText(nullptr, QStringLiteral("Gefülltes Rechteck"), QString());
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 6);
    Frame.DrawWindow->RepaintNow();
    const QImage shot = Frame.grab().toImage();
    KeepShot(shot, "f_drawwnd_plan");
    shot.save(QStringLiteral("/tmp/w3-121a-f_drawwnd.png"));
    // The plan is drawn: dark pixels inside the window's area.
    const QRect area(Frame.DrawWindow->mapTo(&Frame, QPoint(0, 0)), Frame.DrawWindow->size());
    int dark = 0;
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100);
}

} // namespace
