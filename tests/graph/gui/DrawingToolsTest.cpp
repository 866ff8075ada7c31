#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/DrawingActions.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "graph/gui/F_DrawWnd.h"
#include "lib/text/TextMarkup.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/LookUpAction.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolTip>

namespace {

// Time stands still unless the test moves it (past the redraw delay before every move).
class TManualDrawClock : public TDrawClock {
public:
    qint64 Now = 0;
    qint64 NowMs() const override { return Now; }
};

// The drawing frame over an empty floor plan at 100 %, the drawing point (0, 0) at the centre of
// its window; the tools are chosen through the drawing actions as the tool bar does.
class DrawingToolsTest : public ::testing::Test {
protected:
    DrawingToolsTest()
    {
        RegisterGraphClasses();
        Picture.SetKind(TVectPicture::pkFloorPlan);
        Layer = new TLayer();
        Layer->SetName(QStringLiteral("Plan"));
        Picture.AddLayer(Layer);
        Picture.SetCurLayer(Layer);
        Picture.SetUndoEnabled(true);
        Config.SetSnapOn(false);
        Frame.DrawWindow->SetDrawConfig(&Config);
        Frame.DrawWindow->SetPicture(&Picture);
        Frame.DrawWindow->Tools().Clock = &Clock;
    }
    ~DrawingToolsTest() override { GlobalDrawConfig().SetActiveWindow(nullptr); }
    void SetUp() override
    {
        Frame.resize(760, 560);
        Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
        QApplication::processEvents();
        Frame.DrawWindow->Tools().ShowRect(TDrawRect{-300, -200, 300, 200});
        Frame.DrawWindow->setFocus();
        GlobalDrawConfig().SetActiveWindow(Frame.DrawWindow);
        DrawingActions()->UpdateActions();
    }
    QWidget *Port() { return Frame.DrawWindow->viewport(); }
    QPoint ClientOf(QPoint drawing) { return Frame.DrawWindow->Tools().DrawingToClient(drawing); }
    void MoveTo(QPoint p)
    {
        Clock.Now += 1000;
        QTest::mouseMove(Port(), ClientOf(p));
    }
    void Drag(QPoint from, QPoint to)
    {
        MoveTo(from);
        QTest::mousePress(Port(), Qt::LeftButton, {}, ClientOf(from));
        MoveTo(to);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, ClientOf(to));
    }
    void Click(QPoint p)
    {
        MoveTo(p);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, ClientOf(p));
    }
    void RightClick(QPoint p)
    {
        MoveTo(p);
        QTest::mouseClick(Port(), Qt::RightButton, {}, ClientOf(p));
        QApplication::processEvents();
    }
    // Chooses a tool as the user does: the action, or the entry of its drop-down.
    static void Choose(QAction *action, const QString &entry)
    {
        if (auto *lookUp = qobject_cast<TLookUpAction *>(action); lookUp && !entry.isEmpty())
            lookUp->SetSymbolText(nullptr, entry, QString());
        else
            action->trigger();
    }

    TDrawToolStateScope Tools;
    TScopedValue<TProjectItemServices> Services{ProjectItemServices()};
    TScopedValue<std::function<QString(qint32)>> Captions{ObjClassCaptionLookup()};
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
    TManualDrawClock Clock;
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = nullptr;
    TF_DrawWnd Frame;
};

std::vector<QPoint> VerticesOf(const TGraphObject &object)
{
    std::vector<QPoint> points;
    for (qint32 i = 0; i < object.GetPointCount(); ++i)
        points.push_back(object.GetAbsPoint(i));
    return points;
}

// Every tool draws its object on the active layer with the mouse: dragged shapes span the drag,
// clicked objects sit at the click, polylines keep their clicked vertices after the right click
// that ends them. The placing step of undo takes the object off again.
TEST_F(DrawingToolsTest, EachToolDrawsItsObjectOnTheActiveLayer)
{
    TDrawingActions &a = *DrawingActions();
    enum TGesture { Dragged, TwoClicks, Clicked, ClicksThenRightClick };
    const QPoint p1(-120, -80), p2(100, 60), p3(160, -90);
    // A rectangle-type object's corners, counter-clockwise from its position.
    const std::vector<QPoint> box{p1, {p2.x(), p1.y()}, p2, {p1.x(), p2.y()}};
    struct TCase {
        const char *Name;
        QAction *Action;
        QString Entry;
        TGesture Gesture;
        qint32 ObjClass;
        std::vector<QPoint> Vertices;
    } cases[] = {
        {"line dragged", a.act_DrawLine, {}, Dragged, 2, {p1, p2}},
        {"line by two clicks", a.act_DrawLine, {}, TwoClicks, 2, {p1, p2}},
        {"rectangle", a.act_DrawRect, QStringLiteral("Rechteck"), Dragged, 5, box},
        {"filled rectangle", a.act_DrawRect, QStringLiteral("Gefülltes Rechteck"), Dragged, 6, box},
        {"ellipse", a.act_DrawEllipse, {}, Dragged, 17, box},
        {"filled ellipse", a.act_DrawEllipse, QStringLiteral("Kreis oder Ellipse, gefüllt"), Dragged, 18, box},
        {"arc", a.act_DrawArc, {}, Dragged, 11, box},
        {"horizontal dimension", a.act_DrawDimH, {}, Dragged, 30, {p1, p2}},
        {"vertical dimension", a.act_DrawDimV, {}, Dragged, 31, {p1, p2}},
        {"text", a.act_DrawText, {}, Clicked, 19, {}},
        {"framed text", a.act_DrawText, QStringLiteral("Eingerahmter Text"), Clicked, 20, {}},
        {"point", a.act_DrawPoint, {}, Clicked, 1, {p1}},
        // A triangle's base is drawn; its apex stays 10 units off its start for the grip.
        {"triangle", a.act_DrawTriangle, {}, Dragged, 3, {p1, p2, p1 + QPoint(10, 10)}},
        {"filled triangle", a.act_DrawTriangle, QStringLiteral("Gefülltes Dreieck"), TwoClicks, 4,
         {p1, p2, p1 + QPoint(10, 10)}},
        {"polyline", a.act_DrawPolyLine, {}, ClicksThenRightClick, 7, {p1, p2, p3}},
        {"filled polyline", a.act_DrawPolyLine, QStringLiteral("Gebrochene Linie, gefüllt"), ClicksThenRightClick, 8,
         {p1, p2, p3}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Action, nullptr);
        ASSERT_TRUE(c.Action->isEnabled());
        Choose(c.Action, c.Entry);
        ASSERT_EQ(GlobalDrawConfig().GetSelMode(), c.ObjClass);
        switch (c.Gesture) {
        case Dragged: Drag(p1, p2); break;
        case TwoClicks:
            Click(p1);
            EXPECT_NE(GlobalDrawConfig().GetDrawingObject(), nullptr); // a click alone draws nothing yet
            MoveTo(p2);
            Click(p2);
            break;
        case Clicked: Click(p1); break;
        case ClicksThenRightClick:
            Click(p1);
            Click(p2);
            Click(p3);
            RightClick({250, 150}); // the rubber vertex to here goes
            break;
        }
        EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), nullptr);
        ASSERT_EQ(Layer->Count(), 1);
        TGraphObject *object = Layer->At(0);
        EXPECT_EQ(object->GetObjClass(), c.ObjClass);
        if (c.Vertices.empty())
            EXPECT_EQ(QPoint(object->GetX(), object->GetY()), p1);
        else
            EXPECT_EQ(VerticesOf(*object), c.Vertices);
        EXPECT_TRUE(object->GetSelected());
        EXPECT_EQ(object->GetObjOptions() & TGraphObject::goInserting, 0u); // in place, no longer inserted
        EXPECT_TRUE(Picture.Moving().empty()); // no outline left over the drawing
        // The tool stays chosen; the placing step takes the object off.
        EXPECT_EQ(GlobalDrawConfig().GetSelMode(), c.ObjClass);
        Picture.UndoLast();
        EXPECT_EQ(Layer->Count(), 0);
        Picture.ClearRedo();
    }
}

// A polyline goes on vertex by vertex until the right click; Esc through the select tool keeps it
// as well.
TEST_F(DrawingToolsTest, APolylineOfManyVerticesSurvivesTheToolChange)
{
    Choose(DrawingActions()->act_DrawPolyLine, {});
    const std::vector<QPoint> clicks{{-200, -150}, {-200, 100}, {50, 100}, {50, -20}, {180, -20}};
    for (QPoint p : clicks)
        Click(p);
    MoveTo({0, 0});
    auto *line = dynamic_cast<TPolyLineObject *>(GlobalDrawConfig().GetDrawingObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPointCount(), 6); // the clicked vertices and the rubber one at the cursor
    EXPECT_EQ(line->GetAbsPoint(5), QPoint(0, 0));
    DrawingActions()->act_DrawSelect->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), nullptr);
    ASSERT_EQ(Layer->Count(), 1);
    EXPECT_EQ(Layer->At(0), line);
    EXPECT_EQ(VerticesOf(*line), clicks);
}

// With the repeat flag a finished line starts the next one at its end; the right click drops the
// line just started and keeps the chain. Each line is its own undo step.
TEST_F(DrawingToolsTest, ARepeatingToolStartsTheNextObjectAtTheEndOfTheLast)
{
    TScopedValue<std::function<bool(const TGraphObject &)>> repeat{DrawToolOptions().ContinuesWithNewObject};
    DrawToolOptions().ContinuesWithNewObject = [](const TGraphObject &drawn) { return drawn.GetObjClass() == 2; };
    Choose(DrawingActions()->act_DrawLine, {});
    const QPoint p1(-150, -100), p2(50, -100), p3(50, 120);
    Drag(p1, p2);
    ASSERT_EQ(Layer->Count(), 2);
    EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), Layer->At(1));
    MoveTo(p3);
    Click(p3);
    ASSERT_EQ(Layer->Count(), 3);
    RightClick({200, 150});
    EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), nullptr);
    ASSERT_EQ(Layer->Count(), 2);
    EXPECT_EQ(VerticesOf(*Layer->At(0)), (std::vector<QPoint>{p1, p2}));
    EXPECT_EQ(VerticesOf(*Layer->At(1)), (std::vector<QPoint>{p2, p3}));
    Picture.UndoLast();
    ASSERT_EQ(Layer->Count(), 1);
    EXPECT_EQ(VerticesOf(*Layer->At(0)), (std::vector<QPoint>{p1, p2}));
}

// The tool bar shows the running tool, and only that one, checked.
TEST_F(DrawingToolsTest, OnlyTheRunningToolIsShownChecked)
{
    TDrawingActions &a = *DrawingActions();
    for (QAction *chosen : std::initializer_list<QAction *>{a.act_DrawLine, a.act_DrawRect, a.act_DrawDimH, a.act_DrawPolyLine, a.act_DrawText}) {
        SCOPED_TRACE(chosen->objectName().toStdString());
        chosen->trigger();
        for (QAction *tool : a.ToolActions())
            EXPECT_EQ(tool->isChecked(), tool == chosen) << tool->objectName().toStdString();
        EXPECT_FALSE(a.act_DrawSelect->isChecked());
    }
    a.act_DrawSelect->trigger();
    EXPECT_TRUE(a.act_DrawSelect->isChecked());
    for (QAction *tool : a.ToolActions())
        EXPECT_FALSE(tool->isChecked()) << tool->objectName().toStdString();
}

// Over an object its hint becomes the window's hint and shows at the cursor while the hints
// for drawing objects are on; over empty space it goes.
TEST_F(DrawingToolsTest, TheHintOfTheObjectUnderTheCursorShowsAtTheCursorWhenSwitchedOn)
{
    TScopedValue<bool> option{DrawToolOptions().ShowGraphObjectHint};
    auto *line = new TLineObject(-100, 0, 100, 0);
    Layer->AddObject(line);
    ASSERT_FALSE(line->GetHint().isEmpty());
    for (bool atCursor : {true, false}) {
        SCOPED_TRACE(atCursor);
        DrawToolOptions().ShowGraphObjectHint = atCursor;
        MoveTo({0, 150});
        EXPECT_TRUE(Frame.DrawWindow->ObjectHint().isEmpty());
        // A hidden hint fades out.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        MoveTo({0, 1});
        EXPECT_EQ(Frame.DrawWindow->ObjectHint(), line->GetHint());
        if (atCursor) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), MarkupToUnicode(line->GetHint(), true));
        } else {
            EXPECT_FALSE(QToolTip::isVisible());
        }
    }
}

// The press after a double click starts the next action: only the double click's own second
// press is swallowed.
TEST_F(DrawingToolsTest, APressAfterADoubleClickIsNotLost)
{
    const QPoint empty = ClientOf({0, 150});
    QTest::mouseClick(Port(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, empty);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, empty);
    Choose(DrawingActions()->act_DrawLine, {});
    Drag({-100, -100}, {100, -50});
    ASSERT_EQ(Layer->Count(), 1);
    EXPECT_EQ(VerticesOf(*Layer->At(0)), (std::vector<QPoint>{{-100, -100}, {100, -50}}));
}

// A read-only drawing, or a drawing in a read-only window, takes no objects from the tools.
TEST_F(DrawingToolsTest, AReadOnlyDrawingOrWindowGetsNothing)
{
    Choose(DrawingActions()->act_DrawLine, {});
    for (const bool readOnlyPicture : {true, false}) {
        SCOPED_TRACE(readOnlyPicture);
        Picture.SetReadOnly(readOnlyPicture);
        Frame.DrawWindow->SetReadOnly(!readOnlyPicture);
        Drag({-100, -100}, {100, 100});
        EXPECT_EQ(Layer->Count(), 0);
        EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), nullptr);
    }
}

} // namespace
