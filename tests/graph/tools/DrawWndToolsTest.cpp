/*
 * Drives the drawing window's mouse, key and wheel handlers with synthetic events and checks what
 * they do to the objects, the view, the tool mode and the undo stack. The fixtures build a picture
 * with a layer of boxes, a config and a recording window joined by plain pointers, plus a clock
 * that tests push forward by hand. Derived fixtures add a second window, a connection socket,
 * chains or a label. Events go in as press, move, release, usually with the clock advanced after
 * the press, because a drag is held back for a while. The tool mode and its settings live in
 * GlobalDrawConfig, shared by all windows.
 */
#include "graph/shapes/ArcObject.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/shapes/ShapeUndoItems.h"
#include "graph/tools/DrawWndTools.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/MessageBoxes.h"
#include "TestBox.h"
#include "TestSupport.h"

namespace {

// Time stands still until a test adds to Now, so delays are measured exactly and no test has to
// sleep. The window reads it through the Clock pointer set in SetUp.
class TTestClock : public TDrawClock {
public:
    qint64 Now = 100000;
    qint64 NowMs() const override { return Now; }
};

// Captures what the window would show the user. The two text hooks overwrite, so a test sees the
// latest text, while suppressed menus add up over the whole test.
class TRecordingTools : public TDrawWndTools {
public:
    QString Status;
    QString Coords;
    int MenusSuppressed = 0;

protected:
    void StatusText(const QString &text) override { Status = text; }
    void CoordsText(const QString &text) override { Coords = text; }
    void ContextMenuSuppressed() override { ++MenusSuppressed; }
};

// A box that links with the classes it names.
class TLinkBox : public TTestBox {
public:
    // Class codes become bit positions in the set, so a code must not be negative: the cast to
    // size_t would turn it into a huge index. The box sits at y = 0 and is 20 by 20, so a click at
    // (x + 10, 10) hits its middle.
    TLinkBox(qint32 x, qint32 classCode, std::initializer_list<qint32> linkable) : TTestBox(x, 0, 20, 20)
    {
        SetObjClass(classCode);
        for (qint32 code : linkable)
            Linkable.set(size_t(code));
    }
    TObjClassSet Linkable;
    TObjClassSet GetLinkableClasses() const override { return Linkable; }
};

// Message boxes answer with a fixed button and are counted.
class TBoxAnswers {
public:
    // Saves the switches, turns silent mode off so that requests reach a runner, and installs one
    // that notes the message number and returns the given button at once. The runner captures
    // this, so the object has to stay in place until its destructor has put the former runner
    // back.
    explicit TBoxAnswers(int answer) : FSaved(MessageSwitches())
    {
        MessageSwitches().SilentMode = false;
        FPreviousRunner = SetMessageWindowRunner([this, answer](const TMessageBoxRequest &request) {
            // Keeps the low 16 bits, the message number that tests compare with; whatever the
            // request carries above them is dropped.
            Numbers.append(request.Number & 0xFFFF);
            return answer;
        });
    }
    // Undoes the constructor by hand before any member is destroyed, so the runner is gone while
    // Numbers still exists.
    ~TBoxAnswers()
    {
        SetMessageWindowRunner(std::move(FPreviousRunner));
        MessageSwitches() = FSaved;
    }
    QList<qint64> Numbers;

private:
    // Declared before FSaved, so it takes effect before the switches are copied and ends after the
    // destructor body has written them back. Swapping the two members would change what the copy
    // contains.
    TShowMessagesScope FOn{true};
    TMessageSwitches FSaved;
    TMessageWindowRunner FPreviousRunner;
};

// A 1000 x 500 window at 100 % showing (-500, -250) .. (500, 250): client = drawing + (500, 250).
struct TDrawWndToolsTest : ::testing::Test {
    // First member, hence constructed before and destroyed after the picture, the config and the
    // window below. Tests change the global tool state freely, so keep it at the top.
    TDrawToolStateScope Tools;
    TTestClock Clock;
    TVectPicture Picture;
    TDrawWndConfig Config;
    // Built from Picture by a default initializer, so it must stay below Picture, and the two
    // boxes below it. The boxes cover (0, 0) to (20, 20) and (200, 0) to (220, 20); many points in
    // the tests are chosen from these extents.
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Box = BoxOn(*Layer, 0, 0, 20, 20);
    TTestBox *Other = BoxOn(*Layer, 200, 0, 20, 20);
    // Holds raw pointers to Picture, Config and Clock. As the last member it is destroyed before
    // them.
    TRecordingTools Wnd;

    // Undo is switched on after the boxes were put on the layer, and tests count steps from zero.
    // Snapping is off so that mouse points reach the tools unrounded; tests about the grid turn it
    // on themselves.
    void SetUp() override
    {
        Picture.SetUndoEnabled(true);
        Config.SetSnapOn(false);
        Wnd.Picture = &Picture;
        Wnd.Config = &Config;
        Wnd.Clock = &Clock;
        // The size comes before ShowRect, which needs it to work out the scale: 1000 drawing units
        // across 1000 pixels give 1.0. Scale is units per pixel, so a smaller value means a larger
        // picture.
        Wnd.Resize(QSize(1000, 500));
        Wnd.ShowRect(TDrawRect{-500, -250, 500, 250});
        ASSERT_DOUBLE_EQ(Wnd.Scale, 1.0);
    }
    // Holds for the view set up above: (10, 10) becomes client (510, 260). After a zoom or scroll
    // the offset no longer fits, and tests then work with client points or ask the window to
    // convert.
    static QPoint ClientOf(QPoint drawing) { return drawing + QPoint(500, 250); }
    // The two button fields are the button that changed and the buttons now held. A press
    // therefore names the left button twice, and a release names it once with none held.
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Wnd.MousePress({ClientOf(at), Qt::LeftButton, Qt::LeftButton, modifiers});
    }
    // With down = false the move is a hover: it updates the status, the object or grip under the
    // cursor and an object being drawn. With down = true it continues the drag begun by Press.
    void Move(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool down = true)
    {
        Wnd.MouseMove({ClientOf(at), Qt::NoButton, down ? Qt::LeftButton : Qt::NoButton, modifiers});
    }
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Wnd.MouseRelease({ClientOf(at), Qt::LeftButton, Qt::NoButton, modifiers});
    }
    qint32 UndoCount() const { return Picture.Undo()->Count(); }
    // Keeps the layer's order, so back() is the box added last. The cast also lets through classes
    // derived from TTestBox and skips lines, chains and labels.
    std::vector<TTestBox *> Boxes() const
    {
        std::vector<TTestBox *> boxes;
        for (qint32 i = 0; i < Layer->Count(); ++i)
            if (auto *box = dynamic_cast<TTestBox *>(Layer->At(i)))
                boxes.push_back(box);
        return boxes;
    }
};

// The box is gripped at (10, 10), so its position is the mouse point minus that: (60, 30) puts it
// at (50, 20). In the second case the mouse comes back to (10, 10), the net shift is zero and no
// step is recorded although the box had moved in between.
TEST_F(TDrawWndToolsTest, ADragMovesTheObjectAndRecordsOneUndoStepUnlessItEndsAtItsStart)
{
    struct TCase {
        QPoint End;
        qint32 UndoSteps;
        QPoint Position;
    };
    const TCase cases[] = {{{60, 30}, 1, {50, 20}}, {{10, 10}, 0, {0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.End.x());
        Press({10, 10});
        // Takes the clock past the delay that holds a drag back after the press; without it the
        // first move would leave the box where it is.
        Clock.Now += 200;
        Move({60, 10});
        EXPECT_EQ(Box->GetX(), 50);
        Move(c.End);
        Release(c.End);
        EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), c.Position);
        EXPECT_EQ(UndoCount(), c.UndoSteps);
        EXPECT_TRUE(Box->GetSelected());
        EXPECT_EQ(Box->GetState(), TGraphObject::stSelected); // out of the moving state
        EXPECT_EQ(Other->GetX(), 200);
        if (c.UndoSteps) {
            Picture.UndoLast();
            EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(0, 0));
        }
        // Gives the next case an empty stack to count from. The box is at (0, 0) again by then,
        // through the undo or because the drag ended where it began.
        Picture.ClearUndo();
    }
}

// At 50 and 100 ms after the press the moves have no effect; at 160 ms they do. The shift is
// measured from the press point, (70, 15) - (10, 10) = (60, 5), so the distance covered during the
// wait is not lost.
TEST_F(TDrawWndToolsTest, ADragWaitsForTheRedrawDelayThenJumpsToThePoint)
{
    Press({10, 10});
    Clock.Now += 50;
    Move({60, 10});
    Clock.Now += 50;
    Move({70, 15});
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(0, 0));
    Clock.Now += 60; // 160 ms after the press
    Move({70, 15});
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(60, 5));
    Release({70, 15});
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(60, 5));
    EXPECT_EQ(UndoCount(), 1);
}

// The mode reads 47 from the Ctrl press until the release. The original stays at (0, 0) and loses
// its selection, while the copy takes the whole shift of (100, 50) and ends up selected. Making
// and moving the copy is a single undo step.
TEST_F(TDrawWndToolsTest, ACtrlDragMovesACopyAndReturnsToTheSelectTool)
{
    Press({10, 10}, Qt::ControlModifier);
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 47);
    Clock.Now += 200;
    Move({110, 60}, Qt::ControlModifier);
    Release({110, 60}, Qt::ControlModifier);
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);
    const auto boxes = Boxes();
    // Box, Other and the copy. Asserted rather than expected because the code below takes back()
    // for the copy.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(0, 0));
    EXPECT_FALSE(Box->GetSelected());
    TTestBox *copy = boxes.back();
    EXPECT_EQ(QPoint(copy->GetX(), copy->GetY()), QPoint(100, 50));
    EXPECT_TRUE(copy->GetSelected());
    // One step takes the copy away again.
    Picture.UndoLast();
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(TDrawWndToolsTest, AFrameOnEmptySpaceSelectsWhatItHolds)
{
    // Forces the enclosing mode, so the outcome does not depend on the setting's current value.
    // The frame from (-50, -50) to (250, 50) holds both boxes completely.
    TScopedValue enclosing(TVectPicture::EnclosingSelection(), true);
    Press({-50, -50});
    Clock.Now += 200;
    Move({250, 50});
    // Must be an assertion: the next check dereferences the optional frame.
    ASSERT_TRUE(Wnd.RubberFrame());
    EXPECT_EQ(*Wnd.RubberFrame(), (TDrawRect{-50, -50, 250, 50}));
    EXPECT_EQ(Box->GetX(), 0); // nothing dragged
    Release({250, 50});
    EXPECT_FALSE(Wnd.RubberFrame());
    EXPECT_TRUE(Box->GetSelected());
    EXPECT_TRUE(Other->GetSelected());
    // Selecting changes no object, so it leaves no undo step.
    EXPECT_EQ(UndoCount(), 0);
    // A click on empty space clears the selection.
    Press({-100, -100});
    Release({-100, -100});
    EXPECT_TRUE(Picture.Selection().empty());
}

// Ten pixels down widen the visible part by 1.15, ten pixels up narrow it by 0.85. The factors are
// not inverse: a width of 1000 goes to 1150 and back to about 977. Releasing the button ends the
// tool.
TEST_F(TDrawWndToolsTest, DynamicZoomFollowsTheVerticalTravelAboutTheMousePoint)
{
    Wnd.StartDynamicZoom();
    ASSERT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smZoomDynamic);
    const QPoint client(600, 300);
    Wnd.MousePress({client, Qt::LeftButton, Qt::LeftButton, {}});
    // Converted before the move, while the old view still applies. It is the drawing point below
    // the cursor's new place, client (600, 310), and has to be found there again after the zoom.
    const QPoint point = Wnd.ClientToDrawing(client + QPoint(0, 10));
    const double width = Wnd.VisibleRect().Width();
    Wnd.MouseMove({client + QPoint(0, 10), Qt::NoButton, Qt::LeftButton, {}});
    EXPECT_NEAR(Wnd.VisibleRect().Width(), width * 1.15, 2);
    const QPoint back = Wnd.DrawingToClient(point);
    EXPECT_NEAR(back.x(), 600, 1);
    EXPECT_NEAR(back.y(), 310, 1);
    const double widthOut = Wnd.VisibleRect().Width();
    Wnd.MouseMove({client, Qt::NoButton, Qt::LeftButton, {}});
    EXPECT_NEAR(Wnd.VisibleRect().Width(), widthOut * 0.85, 2);
    Wnd.MouseRelease({client, Qt::LeftButton, Qt::NoButton, {}});
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);

    // At Scale 0.5 or less moving up zooms no further.
    Wnd.ShowRect(TDrawRect{-250, -125, 250, 125});
    // 500 units across 1000 pixels. At this scale the tool refuses to enlarge, so the upward move
    // must leave the visible rectangle exactly as it was.
    ASSERT_DOUBLE_EQ(Wnd.Scale, 0.5);
    Wnd.StartDynamicZoom();
    Wnd.MousePress({client, Qt::LeftButton, Qt::LeftButton, {}});
    const TDrawRect before = Wnd.VisibleRect();
    Wnd.MouseMove({client - QPoint(0, 10), Qt::NoButton, Qt::LeftButton, {}});
    EXPECT_EQ(Wnd.VisibleRect(), before);
    Wnd.MouseRelease({client, Qt::LeftButton, Qt::NoButton, {}});
}

// The frame is 200 by 100 units in a window of 1000 by 500 pixels, so the scale becomes 200 / 1000
// = 0.2. Both have the proportion 2:1, which is why the visible rectangle equals the frame without
// any margin. The frame selects nothing, and ZoomPrev restores the former view.
TEST_F(TDrawWndToolsTest, ZoomWindowShowsTheFrameAndReturnsToTheToolBefore)
{
    Wnd.StartZoomWindow();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smZoomWindow);
    Press({-100, -50});
    Move({100, 50});
    EXPECT_TRUE(Wnd.RubberFrame());
    // The view has not changed yet at this point, so ClientOf still converts correctly; after the
    // release it would not.
    Release({100, 50});
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);
    EXPECT_NEAR(Wnd.Scale, 0.2, 1e-9);
    EXPECT_EQ(Wnd.VisibleRect(), (TDrawRect{-100, -50, 100, 50}));
    EXPECT_TRUE(Picture.Selection().empty());
    Wnd.ZoomPrev();
    EXPECT_EQ(Wnd.VisibleRect(), (TDrawRect{-500, -250, 500, 250}));
}

// A line ends on its second click, a polyline on the right button.
TEST_F(TDrawWndToolsTest, DrawingStretchesTheLastVertexAndEndsOnAClickOrTheRightButton)
{
    // Captured by reference, so the one handler below follows the loop and creates a line in the
    // first round and a polyline in the second.
    bool rightButton = false;
    // The window asks this callback for the object to place. Setting extended keeps the object
    // being drawn after the click instead of finishing it. The line starts with both ends on the
    // press point, so its vertex 1 is there to be stretched.
    Wnd.OnGetNewGraphObject = [&rightButton](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                             bool &extended) {
        if (rightButton)
            object = new TPolyLineObject(point.x(), point.y());
        else
            object = new TLineObject(point.x(), point.y(), point.x(), point.y());
        extended = true;
    };
    for (const bool right : {false, true}) {
        rightButton = right;
        SCOPED_TRACE(rightButton);
        GlobalDrawConfig().SetSelModeField(7);
        Press({-300, -200});
        Release({-300, -200});
        TGraphObject *line = GlobalDrawConfig().GetDrawingObject();
        ASSERT_NE(line, nullptr); // a single click keeps it being drawn
        // The step is recorded when drawing begins; stretching and finishing are not counted
        // separately.
        EXPECT_EQ(UndoCount(), 1);
        Clock.Now += 200;
        // No button is held: between clicks the last vertex follows a plain hover.
        Move({-100, -150}, {}, false);
        EXPECT_EQ(line->GetAbsPoint(1), QPoint(-100, -150));
        if (rightButton) {
            EXPECT_TRUE(Wnd.RightPress({ClientOf({-100, -150}), Qt::RightButton, Qt::RightButton, {}}));
            EXPECT_EQ(Wnd.MenusSuppressed, 1);
        } else {
            Press({-100, -150});
            Release({-100, -150});
        }
        EXPECT_EQ(GlobalDrawConfig().GetDrawingObject(), nullptr);
        // The finished object now belongs to the current layer, so the pointer taken while it was
        // being drawn may still be used here.
        EXPECT_EQ(line->GetLayer(), Picture.GetCurLayer());
        EXPECT_EQ(line->GetAbsPoint(1), QPoint(-100, -150));
        EXPECT_TRUE(line->GetSelected());
        EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 7); // the tool stays chosen
        Picture.ClearUndo();
    }
    // With nothing being drawn the right button leaves the menu alone.
    EXPECT_FALSE(Wnd.RightPress({ClientOf({0, 0}), Qt::RightButton, Qt::RightButton, {}}));
    // Still the one from the polyline round; a right press with nothing being drawn returns false
    // and leaves the count alone.
    EXPECT_EQ(Wnd.MenusSuppressed, 1);
}

// A new arc that is not marked as extended is selected at once and its grip 3 becomes the active
// one, so the same press that places it goes on to drag it to size.
TEST_F(TDrawWndToolsTest, APlacedArcFollowsTheMouseThroughItsInsertGrip)
{
    Wnd.OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object, bool &) {
        // Starts one unit wide and high. That unit shows up in the result: the right edge stays at
        // -299 while X goes to -360, giving a width of 61, and the height is -120 - (-200) = 80.
        object = new TArcObject(point.x(), point.y(), point.x() + 1, point.y() + 1);
    };
    GlobalDrawConfig().SetSelModeField(1);
    Press({-300, -200});
    ASSERT_EQ(Picture.Selection().size(), 1u);
    auto *arc = dynamic_cast<TArcObject *>(Picture.Selection().front());
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(Picture.ActiveGrip, nullptr);
    EXPECT_EQ(Picture.ActiveGrip, Picture.GetGrip(3));
    EXPECT_EQ(Picture.DragFrame, Picture.ActiveGrip);
    Clock.Now += 200;
    Move({-360, -120});
    // Grip 3 is the corner (X, Y + DY): X and the height follow the mouse.
    EXPECT_EQ(QRect(arc->GetX(), arc->GetY(), arc->GetDX(), arc->GetDY()), QRect(-360, -200, 61, 80));
    Release({-360, -120});
    EXPECT_EQ(arc->GetLayer(), Picture.GetCurLayer());
}

// Drags grip 3 by (-60, 80) and compares the whole extent, so that undo and redo have to restore
// position and size alike, not just one corner.
TEST_F(TDrawWndToolsTest, ACornerDraggedByItsGripUndoesAndRedoesToItsTwoPlaces)
{
    auto *rect = new TRectangleObject(-300, -200, -200, -100);
    Layer->AddObject(rect);
    // Reads the rectangle anew at every call; before and after are copies taken at their moment.
    const auto extent = [rect] { return QRect(rect->GetX(), rect->GetY(), rect->GetDX(), rect->GetDY()); };
    const QRect before = extent();
    Picture.Select(rect, false);
    TGraphObject *grip = Picture.GetGrip(3);
    ASSERT_NE(grip, nullptr);
    // The corner is placed by its point: undo and redo put it back exactly.
    const QPoint at(grip->GetX(), grip->GetY());
    Move(at, {}, false);
    // The hover has to make the grip active before the press; the press then takes the corner
    // instead of the whole rectangle.
    ASSERT_EQ(Picture.ActiveGrip, grip);
    Press(at);
    Clock.Now += 200;
    Move(at + QPoint(-60, 80));
    Release(at + QPoint(-60, 80));
    const QRect after = extent();
    // Without a real change the undo and redo checks below would pass for nothing.
    ASSERT_NE(after, before);
    EXPECT_EQ(rect->GetState(), TGraphObject::stSelected);
    EXPECT_TRUE(Picture.Moving().empty());
    Wnd.Undo();
    EXPECT_EQ(extent(), before);
    Wnd.Redo();
    EXPECT_EQ(extent(), after);
}

// The grid starts at the zero point (2, 2). With step 5, x = 9 lies 7 from it and rounds to 5,
// giving 7; y = 13 lies 11 from it and rounds to 10, giving 12. Alt bypasses the grid, and with
// step 1 each whole point is already on it.
TEST_F(TDrawWndToolsTest, PressesSnapToTheGridUnlessAltIsHeld)
{
    struct TCase {
        qint32 Step;
        Qt::KeyboardModifiers Modifiers;
        QPoint Expected;
    };
    const TCase cases[] = {{5, Qt::NoModifier, {7, 12}}, {5, Qt::AltModifier, {9, 13}}, {1, Qt::NoModifier, {9, 13}}};
    Picture.SetZeroPoint(2, 2);
    Config.SetSnapOn(true);
    QPoint placed;
    // Notes the point the tool passes after snapping and supplies no object, so the rounds add
    // nothing to the drawing.
    Wnd.OnGetNewGraphObject = [&placed](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&, bool &) {
        placed = point;
    };
    GlobalDrawConfig().SetSelModeField(1);
    for (const auto &c : cases) {
        Config.SetSnap_cm(c.Step);
        // Resets to (0, 0), which none of the cases expects, so a press that fails to reach the
        // handler is noticed instead of passing with the last round's point.
        placed = {};
        Press({9, 13}, c.Modifiers);
        Release({9, 13}, c.Modifiers);
        EXPECT_EQ(placed, c.Expected) << c.Step << " " << int(c.Modifiers);
    }
}

// Over empty space the text depends on the picture's kind. Over the box the exact wording is left
// open: it must be present and differ from the area's text. The cursor number tells the two
// situations apart as well.
TEST_F(TDrawWndToolsTest, HoveringNamesTheObjectOrTheDrawingArea)
{
    struct TCase {
        quint8 Kind;
        QString Text;
    };
    const TCase cases[] = {{0, QStringLiteral("Zeichnungsbereich Strangschema.")},
                           {1, QStringLiteral("Zeichnungsbereich Grundriss.")},
                           {2, QStringLiteral("Zeichnungsbereich.")},
                           {5, QStringLiteral("Zeichnungsbereich Querschnitt.")}};
    for (const auto &c : cases) {
        Picture.SetKind(c.Kind);
        Move({10, 10}, {}, false); // over the box
        EXPECT_FALSE(Wnd.Status.isEmpty());
        EXPECT_NE(Wnd.Status, c.Text);
        EXPECT_EQ(Wnd.ObjectUnderCursor(), Box);
        EXPECT_EQ(Wnd.CursorShape(), 3); // move
        Move({-300, 100}, {}, false);
        EXPECT_EQ(Wnd.Status, c.Text);
        EXPECT_EQ(Wnd.CursorShape(), 6); // select
    }
    Config.SetShowCords(true);
    Picture.SetZeroPoint(0, 0);
    // Coordinates are shown in hundredths of a unit with a decimal comma, and Y is turned round
    // because drawing Y grows downwards: (-150, 125) reads as -1,50 and -1,25.
    Move({-150, 125}, {}, false);
    EXPECT_EQ(Wnd.Coords, QStringLiteral("X -1,50  Y -1,25"));
}

// From scale 20 the zoom goes to 4, five times larger, with the drawing point under the cursor
// staying there to within a pixel. The release must bring back exactly the saved rectangle, not
// one recomputed around the cursor.
TEST_F(TDrawWndToolsTest, SpaceHeldZoomsInAtTheCursorDownToScaleFourAndBackOnRelease)
{
    // Starts from default options, under which the temporary zoom is on, and covers the change to
    // TempZoomState further down.
    TScopedValue options(DrawToolOptions(), TDrawToolOptions{});
    Wnd.SetScale(20);
    ASSERT_DOUBLE_EQ(Wnd.Scale, 20);
    const TDrawRect saved = Wnd.VisibleRect();
    const QPoint cursor(700, 100);
    const QPoint point = Wnd.ClientToDrawing(cursor);
    EXPECT_TRUE(Wnd.KeyPress(Qt::Key_Space, {}, cursor));
    EXPECT_TRUE(Wnd.TempZoomActive());
    EXPECT_DOUBLE_EQ(Wnd.Scale, 4);
    const QPoint back = Wnd.DrawingToClient(point);
    EXPECT_NEAR(back.x(), cursor.x(), 1);
    EXPECT_NEAR(back.y(), cursor.y(), 1);
    // Held keys repeat: nothing more happens.
    Wnd.KeyPress(Qt::Key_Space, {}, cursor, true);
    EXPECT_DOUBLE_EQ(Wnd.Scale, 4);
    EXPECT_TRUE(Wnd.KeyRelease(Qt::Key_Space, {}, cursor));
    EXPECT_FALSE(Wnd.TempZoomActive());
    EXPECT_DOUBLE_EQ(Wnd.Scale, 20);
    EXPECT_EQ(Wnd.VisibleRect(), saved);
    // Switched off: Space does nothing.
    DrawToolOptions().TempZoomState = 0;
    Wnd.KeyPress(Qt::Key_Space, {}, cursor);
    EXPECT_FALSE(Wnd.TempZoomActive());
    EXPECT_DOUBLE_EQ(Wnd.Scale, 20);
}

// Goes through the targets of the wheel: zoom over the window, sideways scroll over the horizontal
// ruler (1), vertical scroll over the vertical ruler (2) or, with the option on, over the window
// (0).
TEST_F(TDrawWndToolsTest, TheWheelZoomsOverTheWindowAndScrollsOverARuler)
{
    auto &g = GlobalDrawConfig();
    // The option is global, so it is remembered here and written back as the last statement. The
    // checks in between are expectations, which do not leave the test early; an assertion could
    // skip the restoring.
    const bool wheelScroll = g.GetMouseWheelScroll();
    g.SetMouseWheelScroll(false);
    const QPoint cursor(700, 100);
    const QPoint point = Wnd.ClientToDrawing(cursor);
    // Over the window: a notch up zooms in by 0.8 at the cursor, a notch down out by 1.2.
    EXPECT_TRUE(Wnd.Wheel(1, cursor, {}));
    EXPECT_NEAR(Wnd.Scale, 0.8, 1e-3);
    EXPECT_NEAR(Wnd.DrawingToClient(point).x(), cursor.x(), 1);
    EXPECT_TRUE(Wnd.Wheel(-1, cursor, {}));
    // 0.8 x 1.2 = 0.96: a notch up and a notch down do not cancel out.
    EXPECT_NEAR(Wnd.Scale, 0.96, 1e-3);
    // Over the horizontal ruler it scrolls sideways whatever the option says.
    Wnd.WheelOrientation = 1;
    const double scale = Wnd.Scale;
    const qint32 x = Wnd.XPos, y = Wnd.YPos;
    Wnd.Wheel(-1, cursor, {});
    // The sideways distance is measured in YLine too, not in a horizontal line unit.
    EXPECT_EQ(Wnd.XPos, x + Wnd.WheelScrollLines * Wnd.YLine);
    EXPECT_EQ(Wnd.YPos, y);
    EXPECT_DOUBLE_EQ(Wnd.Scale, scale);
    // Over the vertical one, and with the scrolling option over the window, it scrolls down.
    for (const quint8 orientation : {quint8(2), quint8(0)}) {
        // Switches the option on for the window round alone; in the ruler round it is off, which
        // shows that the ruler scrolls without it.
        g.SetMouseWheelScroll(orientation == 0);
        Wnd.WheelOrientation = orientation;
        const qint32 before = Wnd.YPos;
        Wnd.Wheel(-1, cursor, {});
        EXPECT_EQ(Wnd.YPos, before + Wnd.WheelScrollLines * Wnd.YLine) << int(orientation);
        EXPECT_DOUBLE_EQ(Wnd.Scale, scale);
    }
    // Ctrl turns the scrolling wheel into the zoom again.
    Wnd.Wheel(1, cursor, Qt::ControlModifier);
    // Relies on the loop's last round, which left the orientation at 0 and the scrolling option
    // on.
    EXPECT_NEAR(Wnd.Scale, scale * 0.8, 1e-3);
    // At 800 % a notch up neither zooms nor moves the view; a notch down still zooms out.
    g.SetMouseWheelScroll(false);
    Wnd.WheelOrientation = 0;
    // 0.125 units per pixel is eight times full size, the limit for zooming in.
    Wnd.SetScale(0.125);
    const TDrawRect largest = Wnd.VisibleRect();
    Wnd.Wheel(1, cursor, {});
    EXPECT_DOUBLE_EQ(Wnd.Scale, 0.125);
    EXPECT_EQ(Wnd.VisibleRect(), largest);
    Wnd.Wheel(-1, cursor, {});
    EXPECT_GT(Wnd.Scale, 0.125);
    g.SetMouseWheelScroll(wheelScroll);
}

// The results fit 1 + d x d / 10, rounded, where d is the distance outside the window: 3 gives 2,
// 10 gives 11, 20 gives 41. A distance of 30 would give 91 but stops at 50. The sign follows the
// side, and each axis is worked out on its own.
TEST_F(TDrawWndToolsTest, AutoScrollGrowsWithTheSquareOfTheDistanceOutside)
{
    struct TCase {
        QPoint Client, Step;
    };
    // The window is 1000 by 500, so y = 500 lies just on the border and does not scroll yet.
    const TCase cases[] = {{{500, 250}, {0, 0}},    {{-10, 250}, {-11, 0}}, {{1030, 520}, {50, 41}},
                           {{0, 500}, {0, 0}},      {{-1, -3}, {-1, -2}}};
    for (const auto &c : cases)
        EXPECT_EQ(Wnd.AutoScrollStep(c.Client), c.Step) << c.Client.x() << "," << c.Client.y();
    Wnd.StartPan();
    // While panning, the view already follows the mouse, so a point outside the window must not
    // scroll it as well.
    EXPECT_EQ(Wnd.AutoScrollStep(QPoint(-10, -10)), QPoint(0, 0));
    Wnd.ReturnFromTemporaryTool();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);
}

// Each Ctrl+arrow press is an undo step of its own. The distance is the snap step, 5, while
// snapping is on and 1 when it is off: 5 - 1 = 4. Without Ctrl the arrows scroll the view even
// though an object is selected.
TEST_F(TDrawWndToolsTest, CtrlArrowsMoveTheSelectionByTheSnapStepAndArrowsScroll)
{
    Picture.Select(Box, false);
    Config.SetSnapOn(true);
    Config.SetSnap_cm(5);
    Wnd.KeyPress(Qt::Key_Right, Qt::ControlModifier, {});
    Wnd.KeyPress(Qt::Key_Down, Qt::ControlModifier, {});
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(5, 5));
    EXPECT_EQ(UndoCount(), 2);
    Config.SetSnapOn(false);
    Wnd.KeyPress(Qt::Key_Left, Qt::ControlModifier, {});
    EXPECT_EQ(Box->GetX(), 4);
    Picture.UndoLast();
    EXPECT_EQ(Box->GetX(), 5);
    const qint32 y = Wnd.YPos;
    Wnd.KeyPress(Qt::Key_Down, {}, {});
    EXPECT_EQ(Wnd.YPos, y + Wnd.YLine);
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(5, 5));
}

// A riser diagram (the window's drawing) and a plan shown in a second window, each with an object
// that links with the other's class.
struct TLinkToolTest : TDrawWndToolsTest {
    // Each box names the other's class as linkable and not its own, so a source can be joined with
    // a box in the other drawing but not with one of its own kind.
    static constexpr qint32 KDiagramClass = 60, KPlanClass = 61;
    TLinkBox *Source = new TLinkBox(-200, KDiagramClass, {KPlanClass});
    TVectPicture Plan;
    // Needs Plan to be constructed already, and PlanWnd below points at Plan, so the order of
    // these members matters.
    TLayer *PlanLayer = BoxLayer(Plan, QStringLiteral("P"), 0x00FF00);
    TLinkBox *Partner = new TLinkBox(0, KPlanClass, {KDiagramClass});
    TRecordingTools PlanWnd;

    // The boxes pass to their layers here. Both windows get the same size and visible rectangle,
    // which lets ClientOf serve for either. The link tool starts last, with both drawings
    // complete.
    void SetUp() override
    {
        TDrawWndToolsTest::SetUp();
        Layer->AddObject(Source);
        PlanLayer->AddObject(Partner);
        Plan.SetKind(1);
        Plan.SetUndoEnabled(true);
        PlanWnd.Picture = &Plan;
        PlanWnd.Config = &Config;
        PlanWnd.Clock = &Clock;
        PlanWnd.Resize(QSize(1000, 500));
        PlanWnd.ShowRect(TDrawRect{-500, -250, 500, 250});
        GlobalDrawConfig().StartLinkTool();
    }
    // Works on the window passed in, since picking a source and picking its partner happen in
    // different windows while the tool state is shared.
    void Click(TRecordingTools &wnd, QPoint at)
    {
        wnd.MousePress({ClientOf(at), Qt::LeftButton, Qt::LeftButton, {}});
        wnd.MouseRelease({ClientOf(at), Qt::LeftButton, Qt::NoButton, {}});
    }
};

// Mode 48 waits for a source and 49 for its partner. The first click narrows the classes that can
// be picked to those the source links with; the second sets the link on both sides, clears the
// source and returns to 48.
TEST_F(TLinkToolTest, ASourceThenItsPartnerAreLinkedBothWaysWithOneUndoStep)
{
    auto &g = GlobalDrawConfig();
    Click(Wnd, {-190, 10});
    EXPECT_EQ(g.GetSelMode(), 49);
    EXPECT_EQ(g.GetLinkSource(), Source);
    EXPECT_EQ(g.GetCursorKind(), 14);
    EXPECT_TRUE(g.CanPickClass(KPlanClass));
    EXPECT_FALSE(g.CanPickClass(KDiagramClass));
    EXPECT_TRUE(Source->GetSelected());

    // Cleared so that the later check shows the linking itself marks the plan as changed.
    Plan.SetModified(false);
    Click(PlanWnd, {10, 10});
    EXPECT_EQ(Source->GetSynchroObject(), Partner);
    EXPECT_EQ(Partner->GetSynchroObject(), Source);
    EXPECT_EQ(g.GetSelMode(), 48);
    EXPECT_EQ(g.GetLinkSource(), nullptr);
    EXPECT_FALSE(g.CanPickClass(KPlanClass));
    EXPECT_TRUE(Picture.Selection().empty());
    EXPECT_TRUE(Plan.GetModified());
    // The step lands in the partner's drawing, where the second click was made, and undoing it
    // there takes the link off both objects.
    ASSERT_EQ(Plan.Undo()->Count(), 1);

    Plan.UndoLast();
    EXPECT_EQ(Source->GetSynchroObject(), nullptr);
    EXPECT_EQ(Partner->GetSynchroObject(), nullptr);
}

// The plain box names no linkable classes, so the tool stays in mode 48 and does not even select
// it.
TEST_F(TLinkToolTest, AnObjectThatLinksWithNothingIsNotPicked)
{
    Click(Wnd, {210, 10}); // a plain box
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 48);
    EXPECT_EQ(GlobalDrawConfig().GetLinkSource(), nullptr);
    EXPECT_FALSE(Other->GetSelected());
    // A second object of the source's own drawing while the partner is awaited starts over from it.
    Click(Wnd, {-190, 10});
    auto *second = new TLinkBox(100, KDiagramClass, {KPlanClass});
    Layer->AddObject(second);
    Click(Wnd, {110, 10});
    // The tool is still waiting for a partner, but now for the second box; the first one is
    // dropped without a link.
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 49);
    EXPECT_EQ(GlobalDrawConfig().GetLinkSource(), second);
    EXPECT_EQ(Source->GetSynchroObject(), nullptr);
}

// The partner starts out linked with a third box. On No, that link stays, the tool keeps waiting
// in mode 49 and no step is recorded. On Yes, the third box loses its link, the source takes its
// place and one step is recorded.
TEST_F(TLinkToolTest, APartnerLinkedAlreadyIsRelinkedOnlyWhenTheUserAgrees)
{
    struct TCase {
        int Answer;
        bool Relinked;
    };
    for (const TCase c : {TCase{mrNo, false}, TCase{mrYes, true}}) {
        auto *third = new TLinkBox(300, KDiagramClass, {KPlanClass});
        Layer->AddObject(third);
        // Setting one side is enough: the checks below find Partner from the third box as well.
        Partner->SetSynchroObject(third);
        GlobalDrawConfig().StartLinkTool();
        Click(Wnd, {-190, 10});
        // Created after the first click, so it covers just the second one. Comparing the whole
        // list shows that the question came up exactly once.
        TBoxAnswers answers(c.Answer);
        Click(PlanWnd, {10, 10});
        EXPECT_EQ(answers.Numbers, QList<qint64>{2584}) << c.Answer;
        EXPECT_EQ(Partner->GetSynchroObject(), c.Relinked ? static_cast<TGraphObject *>(Source) : third) << c.Answer;
        EXPECT_EQ(third->GetSynchroObject(), c.Relinked ? nullptr : static_cast<TGraphObject *>(Partner)) << c.Answer;
        EXPECT_EQ(GlobalDrawConfig().GetSelMode(), c.Relinked ? 48 : 49) << c.Answer;
        EXPECT_EQ(Plan.Undo()->Count(), c.Relinked ? 1 : 0) << c.Answer;
        // Unlinks both boxes and empties the stack, so the Yes round starts as the No round did.
        // The third box stays on the layer, away from the points that are clicked.
        Partner->SetSynchroObject(nullptr);
        Source->SetSynchroObject(nullptr);
        Plan.ClearUndo();
    }
}

} // namespace

namespace {

// A drawing with a partner drawing of its own.
class TPartnered : public TVectPicture {
public:
    // Not owned, and null means there is no partner. The test sets it halfway through to cover
    // both situations with one drawing.
    TVectPicture *Partner = nullptr;
    TVectPicture *GetUnderlay() const override { return Partner; }
};

// A box that counts the windows it was edited with.
class TEditedBox : public TTestBox {
public:
    using TTestBox::TTestBox;
    QList<TDrawView *> EditedWith;
    // Answers true, as an edit that took place, and notes the window, so tests can check the
    // number of calls and who made them.
    bool Edit(TDrawView *window) override
    {
        EditedWith.append(window);
        return true;
    }
};

// The window's Picture pointer is exchanged for the partner while the keys are down and put back
// by any of three endings: Space released with Ctrl still held, Space released after Ctrl, or loss
// of the focus.
TEST_F(TDrawWndToolsTest, CtrlSpaceShowsThePartnerDrawingWhileHeld)
{
    TPartnered diagram;
    TVectPicture plan;
    Wnd.Picture = &diagram;
    // Without a partner nothing changes.
    EXPECT_TRUE(Wnd.KeyPress(Qt::Key_Space, Qt::ControlModifier, {}));
    EXPECT_EQ(Wnd.Picture, &diagram);
    EXPECT_FALSE(Wnd.PartnerShown());
    Wnd.KeyRelease(Qt::Key_Space, Qt::ControlModifier, {});

    diagram.Partner = &plan;
    struct TCase {
        const char *Ending;
        // A callable, so that the loop can end the same situation in three different ways; the
        // lambdas reach Wnd through this.
        std::function<void()> End;
    };
    const TCase cases[] = {
        {"space released", [this] { Wnd.KeyRelease(Qt::Key_Space, Qt::ControlModifier, {}); }},
        {"ctrl released first", [this] { Wnd.KeyRelease(Qt::Key_Space, Qt::NoModifier, {}); }},
        {"focus lost", [this] { Wnd.FocusLost(); }},
    };
    for (const auto &c : cases) {
        Wnd.KeyPress(Qt::Key_Space, Qt::ControlModifier, {});
        EXPECT_EQ(Wnd.Picture, &plan) << c.Ending;
        EXPECT_TRUE(Wnd.PartnerShown()) << c.Ending;
        // Held keys repeat: the partner stays, and the own drawing is not lost.
        Wnd.KeyPress(Qt::Key_Space, Qt::ControlModifier, {}, true);
        // Auto-repeat delivers releases as well as presses. A repeated release must not end the
        // display, and a repeated press must not store the plan as the drawing to go back to.
        Wnd.KeyRelease(Qt::Key_Space, Qt::ControlModifier, {}, true);
        EXPECT_EQ(Wnd.Picture, &plan) << c.Ending;
        c.End();
        EXPECT_EQ(Wnd.Picture, &diagram) << c.Ending;
        EXPECT_FALSE(Wnd.PartnerShown()) << c.Ending;
    }
    // Space alone is the temporary zoom, not the partner.
    TScopedValue options(DrawToolOptions(), TDrawToolOptions{});
    Wnd.KeyPress(Qt::Key_Space, Qt::NoModifier, {});
    EXPECT_EQ(Wnd.Picture, &diagram);
    Wnd.KeyRelease(Qt::Key_Space, Qt::NoModifier, {});
    // The two local drawings die at the end of this test, before the window does, so the window is
    // pointed back at the fixture's picture.
    Wnd.Picture = &Picture;
}

// Follows InPlaceObject through its uses: F1 and a double click edit that object, Esc clears the
// pointer unless the window is read-only, and deleting the object clears it too.
TEST_F(TDrawWndToolsTest, FOneEditsTheObjectEditedInPlace)
{
    auto *edited = new TEditedBox(-300, 0, 20, 20);
    Layer->AddObject(edited);
    // The least a view can be: hidden, without size and ignoring repaints. The test needs merely
    // an address that it can recognise in EditedWith.
    struct TQuietView : TDrawView {
        bool IsShowing() const override { return false; }
        bool PaintingEnabled() const override { return false; }
        QSize PixelSize() const override { return {}; }
        double ScaleX() const override { return 1; }
        double ScaleY() const override { return 1; }
        QPoint ScrollPosition() const override { return {}; }
        QPoint ScrollUnit() const override { return {1, 1}; }
        void InvalidatePixels(const QRect &, bool) override {}
        void RepaintNow() override {}
        void RepaintObject(TGraphObject *) override {}
    } view;
    TDrawView *window = &view;
    Wnd.Window = window;
    // With nothing being edited in place F1 is not handled and reports false.
    EXPECT_FALSE(Wnd.KeyPress(Qt::Key_F1, {}, {}));
    EXPECT_TRUE(edited->EditedWith.isEmpty());
    Picture.InPlaceObject = edited;
    EXPECT_TRUE(Wnd.KeyPress(Qt::Key_F1, {}, {}));
    EXPECT_EQ(edited->EditedWith, QList<TDrawView *>{window});
    // While it is edited, a double click edits the first selected object even when not highlighted.
    Picture.Select(edited, false);
    Wnd.MouseDoubleClick({ClientOf({-290, 10}), Qt::LeftButton, Qt::LeftButton, {}});
    EXPECT_EQ(edited->EditedWith.size(), 2);
    // Esc ends in-place editing, but not in a read-only window.
    Wnd.ReadOnly = true;
    Wnd.KeyPress(Qt::Key_Escape, {}, {});
    EXPECT_EQ(Picture.InPlaceObject, edited);
    Wnd.ReadOnly = false;
    Wnd.KeyPress(Qt::Key_Escape, {}, {});
    EXPECT_EQ(Picture.InPlaceObject, nullptr);
    // A freed object is no longer edited.
    Picture.InPlaceObject = edited;
    delete edited;
    // The picture's pointer has to be reset by the deletion itself; otherwise the next key press
    // would reach a destroyed object.
    EXPECT_EQ(Picture.InPlaceObject, nullptr);
    // The view is local and goes away before Wnd, so its address is taken out first.
    Wnd.Window = nullptr;
}

} // namespace

namespace {

// A polyline that connects to objects of class 70.
class TConnectingChain : public TPolyLineObject {
public:
    using TPolyLineObject::TPolyLineObject;
    TObjClassSet GetConnectionClasses() const override { return TObjClassSet().set(70); }
};

// A box of class 70 whose one connection point is its centre.
class TSocketBox : public TTestBox {
public:
    TSocketBox(qint32 x, qint32 y) : TTestBox(x, y, 20, 20) { SetObjClass(70); }
    // Ignores the point it is given and overwrites p with the centre. Returning the object itself
    // says that it offers a connection.
    TGraphObject *NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle) override
    {
        angle = 0;
        p = QPoint(GetX() + 10, GetY() + 10);
        return this;
    }
};

struct TDrawnEndTest : TDrawWndToolsTest {
    TSocketBox *Socket = new TSocketBox(100, 100); // centre (110, 110)
    TGraphObject *Drawn = nullptr;

    // The callback hands out chains that connect to class 70, the socket's class. The pick set
    // {255} lets the tool pick that class; tests put {71} in its place to shut it out.
    void SetUp() override
    {
        TDrawWndToolsTest::SetUp();
        Layer->AddObject(Socket);
        Wnd.OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                     bool &extended) {
            object = new TConnectingChain(point.x(), point.y());
            extended = true;
        };
        GlobalDrawConfig().SetSelModeField(7);
        GlobalDrawConfig().SetPickSet({255});
    }
    // Starts a chain at the point; the first segment is being drawn.
    void Start(QPoint at)
    {
        Press(at);
        Release(at);
        Drawn = GlobalDrawConfig().GetDrawingObject();
        // A failed assertion leaves this helper but not the calling test, which would then go on
        // to End() with a null Drawn.
        ASSERT_NE(Drawn, nullptr);
        // Puts the first move past the delay counted from the press.
        Clock.Now += 200;
    }
    // Asks for the point count at each call, so it follows the last vertex.
    QPoint End() const { return Drawn->GetAbsPoint(Drawn->GetPointCount() - 1); }
};

// The socket covers (100, 100) to (120, 120) with its connection point in the middle, (110, 110).
// Snapping sets the end on that point, marks it and highlights the socket; all three must go
// together when the end leaves, the class is shut out or the drawing is finished.
TEST_F(TDrawnEndTest, TheDrawnEndSnapsToAConnectionPointNearby)
{
    Start({-200, -150});
    Move({114, 106}, {}, false);
    EXPECT_EQ(End(), QPoint(110, 110));
    EXPECT_EQ(Wnd.ConnectionMark(), QPoint(110, 110));
    EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), Socket);
    // Away from it the end follows the mouse and the mark goes.
    Move({-20, 60}, {}, false);
    EXPECT_EQ(End(), QPoint(-20, 60));
    EXPECT_FALSE(Wnd.ConnectionMark());
    EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), nullptr);
    // A class the tool may not pick is not connected to.
    GlobalDrawConfig().SetPickSet({71});
    Move({114, 106}, {}, false);
    EXPECT_EQ(End(), QPoint(114, 106));
    // 3 beside the box it connects; with connecting switched off only a hit (distance 1) does.
    GlobalDrawConfig().SetPickSet({255});
    Move({123, 106}, {}, false);
    EXPECT_EQ(End(), QPoint(110, 110));
    GlobalDrawConfig().SetConnSupport(false);
    // The point is 3 to the right of the socket's edge at 120, out of reach once connecting is
    // off, whereas x = 119 in the next move lies within the box.
    Move({123, 105}, {}, false);
    EXPECT_EQ(End(), QPoint(123, 105));
    Move({119, 105}, {}, false);
    EXPECT_EQ(End(), QPoint(110, 110));
    // The setting is global, and the last part of this test needs it on.
    GlobalDrawConfig().SetConnSupport(true);
    // Finishing clears the mark and the highlight.
    Move({114, 106}, {}, false);
    ASSERT_TRUE(Wnd.ConnectionMark());
    Wnd.RightPress({ClientOf({114, 106}), Qt::RightButton, Qt::RightButton, {}});
    EXPECT_FALSE(Wnd.ConnectionMark());
    EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), nullptr);
}

TEST_F(TDrawnEndTest, TheDrawnEndLinesUpWithTheVerticesOfObjectsItConnectsToAndShowsGuides)
{
    // A chain of the class the drawn one connects to; its last vertex does not align.
    auto *rail = new TPolyLineObject(-300, -200);
    rail->AppendPoint({-100, -200});
    rail->AppendPoint({-100, 100});
    rail->SetObjClass(70);
    Layer->AddObject(rail);
    Start({200, 150});
    struct TCase {
        QPoint Mouse, End;
        std::vector<QLine> Guides;
    };
    // In the third case y = 96 is only 4 from the last vertex at y = 100, closer than the 8 that
    // suffice in the other two. The end staying at 96 therefore shows that this vertex is left
    // out.
    const TCase cases[] = {
        // 8 below the rail's first two vertices: level with them, guided from the nearer one.
        {{0, -192}, {0, -200}, {QLine(QPoint(-100, -200), QPoint(0, -200))}},
        // 8 beside the first vertex's X: under it.
        {{-292, 0}, {-300, 0}, {QLine(QPoint(-300, -200), QPoint(-300, 0))}},
        // Level with the last vertex only (it does not count), far from the others: no guide.
        {{-200, 96}, {-200, 96}, {}},
    };
    for (const auto &c : cases) {
        Move(c.Mouse, {}, false);
        EXPECT_EQ(End(), c.End) << c.Mouse.x() << "," << c.Mouse.y();
        EXPECT_EQ(Wnd.AlignmentGuides(), c.Guides) << c.Mouse.x() << "," << c.Mouse.y();
    }
    // A class the tool may not pick gives no alignment.
    GlobalDrawConfig().SetPickSet({71});
    Move({0, -192}, {}, false);
    // The same mouse point as in the first case, which moved the end to -200 while class 70 could
    // be picked.
    EXPECT_EQ(End(), QPoint(0, -192));
    EXPECT_TRUE(Wnd.AlignmentGuides().empty());
}

// A box that connects to class 70 and is placed by its centre.
class TPlug : public TTestBox {
public:
    TPlug(qint32 x, qint32 y, qint32 classCode) : TTestBox(x, y, 10, 10) { SetObjClass(classCode); }
    TObjClassSet GetConnectionClasses() const override { return TObjClassSet().set(70); }
    // The centre of the 10 by 10 box, 5 off its position on both axes. This point is laid on a
    // connection, so the position ends 5 short of it.
    QPoint GetInsertionPoint() const override { return QPoint(GetX() + 5, GetY() + 5); }
};

// Pressed at (113, 106), the plug has its centre at (118, 111). Bringing that to (110, 110) shifts
// it by (-8, -1), so its position becomes (105, 105). With nothing near, or for class 24, the
// position stays at the pressed point itself.
TEST_F(TDrawnEndTest, APlacedObjectGoesOntoAConnectionPointUnlessItIsAPlainDrawingObject)
{
    struct TCase {
        qint32 ClassCode;
        QPoint Press, Position;
    };
    const TCase cases[] = {
        {80, {113, 106}, {105, 105}},  // its centre onto the socket's centre (110, 110)
        {80, {-150, -150}, {-150, -150}}, // nothing near: where pressed
        {24, {113, 106}, {113, 106}},  // a plain drawing object (a picture) stays where pressed
    };
    for (const auto &c : cases) {
        TGraphObject *placed = nullptr;
        // Keeps a second pointer to the new plug, since the tool does not leave it as the object
        // being drawn: extended is false, so one click completes it.
        Wnd.OnGetNewGraphObject = [&c, &placed](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                                bool &extended) {
            placed = object = new TPlug(point.x(), point.y(), c.ClassCode);
            extended = false;
        };
        GlobalDrawConfig().SetSelModeField(27);
        Press(c.Press);
        Release(c.Press);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(QPoint(placed->GetX(), placed->GetY()), c.Position) << c.ClassCode << " " << c.Press.x();
    }
}

// Hovering is enough here: the waiting object follows the cursor without a press and goes onto the
// socket by its insertion point. The mark shows the socket's point, (110, 110), not the plug's
// position.
TEST_F(TDrawnEndTest, AnObjectBeingInsertedFollowsTheCursorOntoAConnectionPointWithItsMark)
{
    auto &g = GlobalDrawConfig();
    auto *plug = new TPlug(0, 0, 80);
    g.SetInsertingObject(plug);
    Move({113, 106}, {}, false);
    EXPECT_TRUE(Wnd.InsertingShown());
    EXPECT_EQ(QPoint(plug->GetX(), plug->GetY()), QPoint(105, 105));
    EXPECT_EQ(Wnd.ConnectionMark(), QPoint(110, 110));
    Move({-150, -150}, {}, false);
    EXPECT_EQ(QPoint(plug->GetX(), plug->GetY()), QPoint(-150, -150));
    EXPECT_FALSE(Wnd.ConnectionMark());
    g.SetInsertingObject(nullptr);
}

// The object under the cursor and the mark are separate results. In mode 7 an object is kept if it
// offers a connection, and its point is marked; in mode 44 and with the select tool it is kept
// without a mark.
TEST_F(TDrawnEndTest, HoveringInAToolModeMarksTheConnectionPointOfAnObjectThatOffersOne)
{
    auto &g = GlobalDrawConfig();
    struct TCase {
        quint8 Mode;
        QPoint Mouse;
        TGraphObject *Under;
        std::optional<QPoint> Mark;
    };
    const TCase cases[] = {
        {7, {104, 103}, Socket, QPoint(110, 110)}, // the socket's centre is marked
        {7, {5, 5}, nullptr, {}},                   // a box offers no connection: not kept
        {7, {-150, -150}, nullptr, {}},             // nothing there
        {44, {104, 103}, Socket, {}},               // pasting marks nothing
        {TGlobalDrawConfig::smSelect, {104, 103}, Socket, {}}, // nor does the select tool
        {TGlobalDrawConfig::smSelect, {5, 5}, Box, {}},
    };
    for (const auto &c : cases) {
        g.SetSelModeField(c.Mode);
        // Goes to an empty spot first, so an object or mark left from the case before cannot make
        // the next one pass.
        Move({-300, 200}, {}, false);
        Move(c.Mouse, {}, false);
        EXPECT_EQ(Wnd.ObjectUnderCursor(), c.Under) << int(c.Mode) << " " << c.Mouse.x();
        EXPECT_EQ(Wnd.ConnectionMark(), c.Mark) << int(c.Mode) << " " << c.Mouse.x();
    }
    // A class outside the pick set is not kept.
    g.SetSelModeField(7);
    // Same point as the first case; the pick set alone now keeps the socket from being found.
    g.SetPickSet({71});
    Move({104, 103}, {}, false);
    EXPECT_EQ(Wnd.ObjectUnderCursor(), nullptr);
    EXPECT_FALSE(Wnd.ConnectionMark());
}

// A chain of a class of its own (not a plain drawing object) that connects to class 70.
class TPipeChain : public TConnectingChain {
public:
    TPipeChain(qint32 x, qint32 y) : TConnectingChain(x, y) { SetObjClass(80); }
};

// A box of class 70, 60 wide, with a connection point at the middle of each side.
class TTwoPortBox : public TTestBox {
public:
    TTwoPortBox(qint32 x, qint32 y) : TTestBox(x, y, 60, 20) { SetObjClass(70); }
    // Uses p both ways: the incoming point decides between the two ports, and the chosen port is
    // written back. Distance is measured as |dx| + |dy|, with a tie going to the left. From (-137,
    // -187) the left port is 66 away and the right one 6, so the right port is taken.
    TGraphObject *NearestConnectionPoint(TGraphObject *, QPoint &p, double &angle) override
    {
        angle = 0;
        const QPoint left(GetX(), GetY() + 10), right(GetX() + 60, GetY() + 10);
        p = (p - left).manhattanLength() <= (p - right).manhattanLength() ? left : right;
        return this;
    }
};

// The start at (-203, -187) is pulled onto the left port. The end then comes within 6 of the right
// port but stays at the mouse, because the chain already hangs on that box; the socket, a
// different object, still attracts it.
TEST_F(TDrawnEndTest, ADrawnEndDoesNotConnectBackToTheObjectItsStartConnectedTo)
{
    auto *twoPorts = new TTwoPortBox(-200, -200); // ports (-200, -190) and (-140, -190)
    Layer->AddObject(twoPorts);
    Wnd.OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                 bool &extended) {
        object = new TPipeChain(point.x(), point.y());
        extended = true;
    };
    // Started at the left port.
    Start({-203, -187});
    EXPECT_EQ(Drawn->GetAbsPoint(0), QPoint(-200, -190));
    struct TCase {
        QPoint Mouse, End;
    };
    const TCase cases[] = {
        {{-137, -187}, {-137, -187}}, // the other port of the same box: no connection
        {{114, 106}, {110, 110}},     // another object connects
    };
    for (const auto &c : cases) {
        Move(c.Mouse, {}, false);
        EXPECT_EQ(End(), c.End) << c.Mouse.x();
    }
    // Ends the drawing, so that no chain is left in progress in the shared tool state.
    Wnd.RightPress({ClientOf({114, 106}), Qt::RightButton, Qt::RightButton, {}});
}

// Two kinds of pull that work from different points: lining up sets the plug's position level with
// a vertex, so Y becomes -200 exactly, while connecting lays its centre on the socket. When it
// connects, the guides are empty.
TEST_F(TDrawnEndTest, AnObjectBeingInsertedLinesUpWithVerticesBeforeItLooksForAConnection)
{
    auto &g = GlobalDrawConfig();
    auto *rail = new TPolyLineObject(-300, -200);
    rail->AppendPoint({-100, -200});
    rail->AppendPoint({-100, 100});
    rail->SetObjClass(70);
    Layer->AddObject(rail);
    struct TCase {
        qint32 ClassCode;
        QPoint Mouse, Position;
        std::vector<QLine> Guides;
        std::optional<QPoint> Mark;
    };
    const TCase cases[] = {
        // 8 below the rail's first vertices: level with them, the guide from the nearer one.
        {80, {0, -192}, {0, -200}, {QLine(QPoint(-100, -200), QPoint(0, -200))}, {}},
        // Near the socket: onto its centre with the mark and no guide.
        {80, {113, 106}, {105, 105}, {}, QPoint(110, 110)},
        // Nothing in reach.
        {80, {-150, -150}, {-150, -150}, {}, {}},
        // A plain drawing object neither lines up nor connects.
        {24, {0, -192}, {0, -192}, {}, {}},
    };
    for (const auto &c : cases) {
        // Every case gets a new plug at (0, 0), because the one before is released at the end of
        // its round.
        auto *plug = new TPlug(0, 0, c.ClassCode);
        g.SetInsertingObject(plug);
        Move(c.Mouse, {}, false);
        EXPECT_EQ(QPoint(plug->GetX(), plug->GetY()), c.Position) << c.ClassCode << " " << c.Mouse.x();
        EXPECT_EQ(Wnd.AlignmentGuides(), c.Guides) << c.ClassCode << " " << c.Mouse.x();
        EXPECT_EQ(Wnd.ConnectionMark(), c.Mark) << c.ClassCode << " " << c.Mouse.x();
        g.SetInsertingObject(nullptr); // frees it
    }
}

// A plug that reports a connection reach.
class TReachingPlug : public TPlug {
public:
    TReachingPlug(qint32 radius, qint32 second) : TPlug(0, 0, 80), Radius(radius), Second(second) {}
    qint32 Radius, Second;
    // Returns the first reach and passes the second out through the parameter; both come straight
    // from the constructor, so a test can set them independently.
    qint32 GetConnectionRadius(qint32 &second) const override
    {
        second = Second;
        return Radius;
    }
};

// One box is kept for an inserted object whose radius is above zero, centred on the object's
// position and drawn in its pen colour. The attached plug has radius 0, which is why the list
// holds one entry and not two.
TEST_F(TDrawnEndTest, InsertedObjectsWithAConnectionReachShowTheirBoxAtTheirPoint)
{
    // The tool state owns and frees what is inserted.
    auto &g = GlobalDrawConfig();
    auto *plug = new TReachingPlug(30, 10);
    plug->SetPenColor(0x00FF00);
    g.SetInsertingObject(plug);
    g.SetInsertingAttachedObject(new TReachingPlug(0, 0));
    Move({-150, -150}, {}, false);
    ASSERT_EQ(Wnd.ConnectionBoxes().size(), 1u);
    const auto box = Wnd.ConnectionBoxes().front();
    EXPECT_EQ(box.Centre, QPoint(-150, -150));
    EXPECT_EQ(box.Radius, 30);
    EXPECT_EQ(box.Second, 10);
    EXPECT_EQ(box.Color, 0x00FF00);
    // The box goes with the object onto a connection point.
    Move({113, 106}, {}, false);
    ASSERT_EQ(Wnd.ConnectionBoxes().size(), 1u);
    // Follows the plug's position after the connection, (105, 105), and not the mouse or the
    // socket's centre.
    EXPECT_EQ(Wnd.ConnectionBoxes().front().Centre, QPoint(105, 105));
    // A second reach alone does not count.
    g.SetInsertingObject(new TReachingPlug(0, 5));
    Move({0, 0}, {}, false);
    // Radius 0 with a second reach of 5 gives no box, and the attached plug from above still has
    // none either.
    EXPECT_TRUE(Wnd.ConnectionBoxes().empty());
    // Leaving the window or inserting nothing takes the box away.
    g.SetInsertingObject(new TReachingPlug(30, 0));
    Move({10, 0}, {}, false);
    EXPECT_EQ(Wnd.ConnectionBoxes().size(), 1u);
    Wnd.MouseLeave();
    EXPECT_TRUE(Wnd.ConnectionBoxes().empty());
    Move({15, 0}, {}, false);
    // Leaving the window hides the box but keeps the object waiting, so the next move inside
    // brings the box back.
    EXPECT_EQ(Wnd.ConnectionBoxes().size(), 1u);
    g.SetInsertingObject(nullptr);
    Move({20, 0}, {}, false);
    EXPECT_TRUE(Wnd.ConnectionBoxes().empty());
}

// The inserted plug decides the shift and the drawn end takes the same one: (113, 106) + (-8, -1)
// = (105, 105). The end therefore meets the plug's position and not the socket's centre at (110,
// 110).
TEST_F(TDrawnEndTest, TheEndOfTheObjectBeingDrawnMovesWithTheInsertedObjectOntoItsConnection)
{
    // A plain chain is drawn (it connects to nothing itself) with a plug at its end.
    Wnd.OnGetNewGraphObject = [](TVectPicture *, quint8, QPoint point, TLayer *&, TGraphObject *&object,
                                 bool &extended) {
        object = new TPolyLineObject(point.x(), point.y());
        extended = true;
    };
    Start({-200, -150});
    auto &g = GlobalDrawConfig();
    auto *plug = new TPlug(0, 0, 80);
    g.SetInsertingObject(plug);
    // The plug goes by (-8, -1) onto the socket; the end goes along.
    Move({113, 106}, {}, false);
    EXPECT_EQ(QPoint(plug->GetX(), plug->GetY()), QPoint(105, 105));
    EXPECT_EQ(End(), QPoint(105, 105));
    // Away from it both follow the mouse.
    Move({-20, 60}, {}, false);
    EXPECT_EQ(QPoint(plug->GetX(), plug->GetY()), QPoint(-20, 60));
    EXPECT_EQ(End(), QPoint(-20, 60));
    g.SetInsertingObject(nullptr);
    Wnd.RightPress({ClientOf({-20, 60}), Qt::RightButton, Qt::RightButton, {}});
}

// A selected chain whose last vertex is dragged by its grip.
struct TGripDragTest : TDrawnEndTest {
    TPolyLineObject *Chain = nullptr;

    // Makes a chain with a level segment from the start to (-100, -150), puts it on the layer and
    // selects it by clicking the middle of that segment. The selection gives it the grips that
    // Grab needs.
    void Take(TPolyLineObject *chain)
    {
        Chain = chain;
        Chain->AppendPoint({-100, -150});
        Layer->AddObject(Chain);
        // The base fixture has chosen the drawing tool 7, with which the click would start another
        // chain.
        GlobalDrawConfig().SetSelModeField(TGlobalDrawConfig::smSelect);
        Press({-150, -150});
        Release({-150, -150});
        ASSERT_TRUE(Chain->GetSelected());
        Clock.Now += 200;
    }
    QPoint ChainEnd() const { return Chain->GetAbsPoint(Chain->GetPointCount() - 1); }
    // Presses on the end grip; the drag starts after the redraw delay.
    void Grab()
    {
        Move({-100, -150}, {}, false);
        // The hover must have found the end grip; otherwise the press would drag the whole chain.
        ASSERT_NE(Picture.ActiveGrip, nullptr);
        Press({-100, -150});
        Clock.Now += 200;
    }
};

TEST_F(TGripDragTest, AnEndDraggedByItsGripSnapsToConnectionPointsAndUndoesInOneStep)
{
    Take(new TConnectingChain(-200, -150));
    // The tool's pick set does not matter: the chain's own connection classes are searched.
    GlobalDrawConfig().SetPickSet({71});
    // Tests compare with this count, so steps from preparing the chain do not matter.
    const qint32 steps = UndoCount();
    Grab();
    struct TCase {
        QPoint Mouse, End;
        bool Marked;
    };
    const TCase cases[] = {
        {{114, 106}, {110, 110}, true}, // onto the socket's centre
        {{0, 0}, {0, 0}, false},        // away: with the mouse again
        {{30, 20}, {30, 20}, false},
        {{107, 112}, {110, 110}, true}, // back onto it from the other side
    };
    for (const auto &c : cases) {
        // The clock stands still between these moves and each one still takes effect: the delay
        // counts from the press and is over for the rest of the drag.
        Move(c.Mouse);
        EXPECT_EQ(ChainEnd(), c.End) << c.Mouse.x();
        EXPECT_EQ(Wnd.ConnectionMark().has_value(), c.Marked) << c.Mouse.x();
        EXPECT_EQ(GlobalDrawConfig().GetHighlightedObject(), c.Marked ? Socket : nullptr) << c.Mouse.x();
    }
    // The search used the chain's own class 70, yet the tool's pick set must read {71} afterwards,
    // just as it was set.
    EXPECT_TRUE(GlobalDrawConfig().CanPickClass(71));
    EXPECT_FALSE(GlobalDrawConfig().CanPickClass(70));
    Release({107, 112});
    EXPECT_EQ(ChainEnd(), QPoint(110, 110));
    EXPECT_FALSE(Wnd.ConnectionMark());
    // Four moves, two of them onto the socket, add up to one step from the original end to the
    // final one.
    ASSERT_EQ(UndoCount(), steps + 1);
    Wnd.Undo();
    EXPECT_EQ(ChainEnd(), QPoint(-100, -150));
    EXPECT_EQ(Chain->GetAbsPoint(0), QPoint(-200, -150));
    Wnd.Redo();
    EXPECT_EQ(ChainEnd(), QPoint(110, 110));
}

// The counterpart: a plain polyline names no connection classes, so the same mouse point near the
// socket leaves its end at (114, 106) without a mark.
TEST_F(TGripDragTest, AnEndThatConnectsToNothingFollowsTheMouse)
{
    Take(new TPolyLineObject(-200, -150));
    Grab();
    Move({114, 106});
    EXPECT_EQ(ChainEnd(), QPoint(114, 106));
    EXPECT_FALSE(Wnd.ConnectionMark());
    Release({114, 106});
    Wnd.Undo();
    EXPECT_EQ(ChainEnd(), QPoint(-100, -150));
}

// A chain of three vertices along y = -100 and the cut and glue tools.
struct TCutGlueTest : TDrawWndToolsTest {
    TPolyLineObject *Chain = new TPolyLineObject(-200, -100);

    void SetUp() override
    {
        TDrawWndToolsTest::SetUp();
        Chain->AppendPoint({200, -100});
        Layer->AddObject(Chain);
        // A step of 5 makes it visible which tool uses the snapped point and which the raw one.
        Config.SetSnapOn(true);
        Config.SetSnap_cm(5);
    }
    std::vector<QPoint> Points() const
    {
        std::vector<QPoint> points;
        for (qint32 i = 0; i < Chain->GetPointCount(); ++i)
            points.push_back(Chain->GetAbsPoint(i));
        return points;
    }
    // Hovers before pressing, so the object and grip under the cursor are up to date when the
    // button goes down.
    void Click(QPoint at)
    {
        Move(at, {}, false);
        Press(at);
        Release(at);
        Clock.Now += 200;
    }
};

// Cutting and gluing are opposite edits, each with one undo step: the chain goes from 2 vertices
// to 3 and back to 2, and undoing twice passes through the same counts in reverse.
TEST_F(TCutGlueTest, TheCutToolAddsAVertexAtTheSnappedPointAndTheGlueToolTakesItAwayEachWithUndo)
{
    auto &g = GlobalDrawConfig();
    g.SetSelModeField(50);
    // Only what can be cut is offered under the cursor.
    Move({3, -98}, {}, false);
    EXPECT_EQ(Wnd.ObjectUnderCursor(), Chain);
    Move({10, 10}, {}, false); // the box
    EXPECT_EQ(Wnd.ObjectUnderCursor(), nullptr);
    const qint32 steps = UndoCount();
    Click({10, 10});
    // The box cannot be cut, so a click on it must leave the undo stack alone.
    EXPECT_EQ(UndoCount(), steps);
    Picture.SetModified(false);
    // The raw point (3, -98) snaps to (5, -100): the new vertex is the foot from there.
    Click({3, -98});
    EXPECT_EQ(Points(), (std::vector<QPoint>{{-200, -100}, {5, -100}, {200, -100}}));
    EXPECT_TRUE(Chain->GetSelected());
    EXPECT_TRUE(Picture.GetModified());
    EXPECT_EQ(UndoCount(), steps + 1);
    // Gluing is offered only near an inner vertex, and takes the raw point.
    g.SetSelModeField(51);
    // Takes the grips away, so the glue tool has to find the vertex from the mouse point. The case
    // with an active grip has a test of its own.
    Picture.DeselectAll(nullptr, true);
    Move({100, -100}, {}, false);
    EXPECT_EQ(Wnd.ObjectUnderCursor(), nullptr);
    // Eight units from the inner vertex at (5, -100) is near enough, while (100, -100), 95 away,
    // was not.
    Move({13, -100}, {}, false);
    EXPECT_EQ(Wnd.ObjectUnderCursor(), Chain);
    Click({13, -100});
    EXPECT_EQ(Points(), (std::vector<QPoint>{{-200, -100}, {200, -100}}));
    EXPECT_EQ(UndoCount(), steps + 2);
    Wnd.Undo();
    EXPECT_EQ(Points().size(), 3u);
    Wnd.Undo();
    EXPECT_EQ(Points().size(), 2u);
}

TEST_F(TCutGlueTest, TheGlueToolTakesTheVertexOfTheGripUnderTheCursor)
{
    // Puts the vertex at index 1, between the two ends; an inner vertex is what gluing removes.
    Chain->InsertPoint(1, {0, -100});
    auto &g = GlobalDrawConfig();
    Picture.Select(Chain, false);
    g.SetSelModeField(51);
    // The grip 4 units off the vertex is the active grip; the press glues its vertex.
    Move({4, -96}, {}, false);
    // Shows that the grip was found 4 units off on both axes, so the press is sure to take the
    // grip's way.
    ASSERT_NE(Picture.ActiveGrip, nullptr);
    Press({4, -96});
    Release({4, -96});
    EXPECT_EQ(Points(), (std::vector<QPoint>{{-200, -100}, {200, -100}}));
    EXPECT_TRUE(Chain->GetSelected());
}

struct TLabelDragTest : TDrawWndToolsTest {
    // Leader from (-300, -100) to E = (-200, -100); the text box stands right of E.
    TLabelObject *Label = nullptr;
    // Starts the text on the right, the side the tests take as their starting point. Width 200 and
    // the height above the line give the text box an area large enough to press on.
    void SetUp() override
    {
        TDrawWndToolsTest::SetUp();
        Label = new TLabelObject(-300, -100, -200, -100, TCustomLabelObject::lpRight);
        Label->SetWidth(200);
        Label->SetAbove(40);
        Layer->AddObject(Label);
    }
    QPoint Start() const { return {Label->GetX(), Label->GetY()}; }
    QPoint End() const { return {Label->GetEndX(), Label->GetEndY()}; }
    // Null when the last step is of another kind, which lets a test show that a move was not
    // recorded as a label step.
    const TUndoMoveLabel *LastLabelStep() const
    {
        return dynamic_cast<const TUndoMoveLabel *>(Picture.Undo()->LastItem());
    }
};

// The side is decided by where the mouse is relative to the leader's end E = (-200, -100): 160
// above it, 160 below it, 150 to the left or 160 to the right. Ending on the right changes
// nothing, hence no step. Only the text turns; the leader must not move.
TEST_F(TLabelDragTest, DraggingTheTextBoxTurnsTheTextToTheSideOfTheMouseWithOneUndoStep)
{
    struct TCase {
        QPoint To;
        quint8 Side;
        qint32 UndoSteps;
        Qt::KeyboardModifiers Keys = Qt::NoModifier;
    };
    const TCase cases[] = {
        {{-200, -260}, TCustomLabelObject::lpAbove, 1},
        {{-200, 60}, TCustomLabelObject::lpBelow, 1},
        {{-350, -90}, TCustomLabelObject::lpLeft, 1},
        {{-40, -110}, TCustomLabelObject::lpRight, 0},
        // Shift (ortho) does not hold the turning grip to the press point's axes.
        {{-200, -85}, TCustomLabelObject::lpBelow, 1, Qt::ShiftModifier},
    };
    // Taken once with the text on the right. It stays valid because every round puts the text back
    // there before pressing.
    const QPoint inBox = Label->GetTextRect().center();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Side);
        Label->StorePosition(TCustomLabelObject::lpRight);
        // Removes the grips left by the previous round, so the press lands on the text box and not
        // on a grip.
        Picture.DeselectAll(nullptr, true);
        Press(inBox);
        ASSERT_TRUE(Label->GetSelected());
        ASSERT_EQ(Picture.ActiveGrip, nullptr); // no grip under the press
        Clock.Now += 200;
        // A small move past the delay starts the drag while the text is still on its old side; the
        // next one carries it to the target.
        Move(inBox + QPoint(3, 0));
        Move(c.To, c.Keys);
        Release(c.To, c.Keys);
        EXPECT_EQ(Label->GetPosition(), c.Side);
        // The leader stays where it was.
        EXPECT_EQ(Start(), QPoint(-300, -100));
        EXPECT_EQ(End(), QPoint(-200, -100));
        EXPECT_EQ(UndoCount(), c.UndoSteps);
        if (c.UndoSteps) {
            const TUndoMoveLabel *step = LastLabelStep();
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->Part, TCustomLabelObject::ppText);
            Wnd.Undo();
            EXPECT_EQ(Label->GetPosition(), TCustomLabelObject::lpRight);
            EXPECT_EQ(End(), QPoint(-200, -100));
            Wnd.Redo();
            EXPECT_EQ(Label->GetPosition(), c.Side);
            EXPECT_EQ(End(), QPoint(-200, -100));
        }
        Picture.ClearUndo();
    }
}

// The press point lies on the leader between its ends, so both ends take the full shift (-220,
// -60) - (-250, -100) = (30, 40). The step is still of the label kind, with part 0 for the whole
// label rather than the text.
TEST_F(TLabelDragTest, ALabelTakenByItsLeaderMovesWholeAndUndoesAsALabelStep)
{
    Press({-250, -100});
    ASSERT_TRUE(Label->GetSelected());
    Clock.Now += 200;
    Move({-240, -90});
    Move({-220, -60});
    Release({-220, -60});
    EXPECT_EQ(Start(), QPoint(-270, -60));
    EXPECT_EQ(End(), QPoint(-170, -60));
    EXPECT_EQ(Label->GetPosition(), TCustomLabelObject::lpRight);
    ASSERT_EQ(UndoCount(), 1);
    const TUndoMoveLabel *step = LastLabelStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Part, 0);
    Wnd.Undo();
    EXPECT_EQ(Start(), QPoint(-300, -100));
    EXPECT_EQ(End(), QPoint(-200, -100));
    Wnd.Redo();
    EXPECT_EQ(Start(), QPoint(-270, -60));
    EXPECT_EQ(End(), QPoint(-170, -60));
}

// With two objects selected the press on the text box no longer turns the text: label and box both
// shift by (40, -200), recorded as one common step that is not a label step.
TEST_F(TLabelDragTest, WithAnotherObjectSelectedTooTheTextBoxMovesWithTheSelection)
{
    Picture.Select(Box, false);
    const QPoint inBox = Label->GetTextRect().center();
    // Shift adds the label to the selection instead of replacing the box. It is held for the press
    // alone, so the moves that follow are free in both directions.
    Press(inBox, Qt::ShiftModifier);
    ASSERT_EQ(Picture.Selection().size(), 2u);
    Clock.Now += 200;
    Move(inBox + QPoint(3, 0));
    Move(inBox + QPoint(40, -200));
    Release(inBox + QPoint(40, -200));
    EXPECT_EQ(Label->GetPosition(), TCustomLabelObject::lpRight);
    EXPECT_EQ(Start(), QPoint(-260, -300));
    EXPECT_EQ(QPoint(Box->GetX(), Box->GetY()), QPoint(40, -200));
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastLabelStep(), nullptr);
}

} // namespace
