/*
 * Checks how a picture selects, moves, deletes and connects its objects, and when it shows grips
 * on them. Each test builds a small picture with two boxes on one layer, calls the picture as a
 * mouse or menu action would, and then reads its lists. Selection is the state most tests share:
 * deleting, moving, grouping and grips all work on it. Pointers to objects stay in several of
 * these lists, so one test also checks that a freed object leaves them.
 */
#include "controls/VisualServices.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/GroupObject.h"
#include "graph/objects/Selector.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

namespace {

// Members are initialised in this order, and each needs the ones above it: the layer is made in
// the picture and the boxes on the layer. The boxes cover x from 0 to 10 and from 100 to 110,
// which the frames and distances below rely on.
struct TDrawingSelectionTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Left = BoxOn(*Layer, 0, 0, 10, 10);
    TTestBox *Right = BoxOn(*Layer, 100, 0, 10, 10);
};

TEST_F(TDrawingSelectionTest, ClickingASelectedObjectTogglesOnlyWithToggle)
{
    // The result is the object newly selected. It is null when the click selects nothing new, so
    // null does not mean that the selection is empty.
    EXPECT_EQ(Picture.Select(Left, false), Left);
    EXPECT_TRUE(Left->GetSelected());
    EXPECT_EQ(Picture.Select(Left, false), nullptr); // kept
    EXPECT_TRUE(Left->GetSelected());
    ASSERT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Picture.Select(Left, true), nullptr); // toggled off
    EXPECT_FALSE(Left->GetSelected());
    EXPECT_TRUE(Picture.Selection().empty());
    EXPECT_EQ(Picture.Select(nullptr, true), nullptr);
}

TEST_F(TDrawingSelectionTest, ClickingAGroupMemberSelectsTheGroup)
{
    Picture.Select(Left, false);
    Picture.Select(Right, false);
    Picture.Group();
    ASSERT_EQ(Picture.GroupLayer()->Count(), 1);
    auto *group = dynamic_cast<TGroupObject *>(Picture.GroupLayer()->At(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Members().size(), 2u);
    // Clears the selection so that the group found next comes from the click on its member, not
    // from the grouping.
    Picture.DeselectAll(nullptr, false);
    EXPECT_EQ(Picture.Select(Right, false), group);
    ASSERT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Picture.Selection().front(), group);
    // The member is drawn selected with its group but stays out of the selection.
    EXPECT_TRUE(Right->GetSelected());
    EXPECT_FALSE(Picture.IsInSelection(Right));
}

TEST_F(TDrawingSelectionTest, FrameSelectionHonoursDirectionAndTheEnclosingOption)
{
    // Puts the option back when the test ends, also after the direct assignment further down.
    TScopedValue enclosing(TVectPicture::EnclosingSelection(), true);
    // Left to right over the left box and half of the right one: only the enclosed box.
    Picture.SelectInRect(-5, -5, 0, 105, 20);
    ASSERT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Picture.Selection().front(), Left);
    Picture.DeselectAll(nullptr, false);
    // The same frame drawn from right to left selects every object it meets.
    Picture.SelectInRect(105, -5, 0, -5, 20);
    EXPECT_EQ(Picture.Selection().size(), 2u);
    Picture.DeselectAll(nullptr, false);
    // Without the option a frame selects what it meets either way.
    TVectPicture::EnclosingSelection() = false;
    Picture.SelectInRect(-5, -5, 0, 105, 20);
    EXPECT_EQ(Picture.Selection().size(), 2u);
    Picture.DeselectAll(nullptr, false);
    // A single point selects nothing; SelectAll every object.
    Picture.SelectInRect(5, 5, 0, 5, 5);
    EXPECT_TRUE(Picture.Selection().empty());
    Picture.SelectAll(0);
    EXPECT_EQ(Picture.Selection().size(), 2u);
}

// Option 0 also takes objects on hidden layers, while option 1 leaves them out.
TEST_F(TDrawingSelectionTest, FrameSelectionWithOptionsTakesVisibleActiveLayersOnly)
{
    Layer->SetFVisible(false);
    Picture.SelectAll(1);
    EXPECT_TRUE(Picture.Selection().empty());
    Picture.SelectAll(0);
    EXPECT_EQ(Picture.Selection().size(), 2u);
}

TEST_F(TDrawingSelectionTest, HitTestPrefersTheLaterObjectAndWithPreferInsideTheOneContainingThePoint)
{
    // The new box covers the left one exactly, so only the order decides between them. The last
    // argument of the search leaves an object out, which uncovers the box below.
    TTestBox *over = BoxOn(*Layer, 0, 0, 10, 10);
    EXPECT_EQ(Picture.FindObjectAt(5, 5, 3, false, false, nullptr), over);
    EXPECT_EQ(Picture.FindObjectAt(5, 5, 3, false, false, over), Left);
    EXPECT_EQ(Picture.FindObjectAt(50, 50, 3, false, false, nullptr), nullptr);
    // The point is within the width of the right box and 10 below its lower edge at y = 10.
    EXPECT_EQ(Picture.NearestDistance(104, 20, 0), 10);
    Layer->SetFVisible(false);
    EXPECT_EQ(Picture.FindObjectAt(5, 5, 3, false, false, nullptr), nullptr);
    // With no visible object to measure, the result is the largest 32-bit integer, so callers can
    // compare distances without a special case.
    EXPECT_EQ(Picture.NearestDistance(5, 5, 0), 2147483647);
}

TEST_F(TDrawingSelectionTest, DeletingASelectionWithAFrozenLayerDeletesTheOthersAndNamesTheLayerOnce)
{
    TLayer *frozen = BoxLayer(Picture, QStringLiteral("EIS"), 0x00FF00);
    BoxOn(*frozen, 0, 50, 5, 5);
    BoxOn(*frozen, 20, 50, 5, 5);
    // Everything is selected before the layer is frozen, so the deletion meets a selection that
    // mixes deletable and protected objects.
    Picture.SelectAll(0);
    ASSERT_EQ(Picture.Selection().size(), 4u);
    frozen->SetFrozen(true);
    TMessageCapture messages;
    Picture.DeleteSelectionWithUndo();
    EXPECT_EQ(Layer->Count(), 0);
    EXPECT_EQ(frozen->Count(), 2);
    ASSERT_EQ(messages.Requests.size(), 1);
    const QString text = messages.LastText();
    EXPECT_TRUE(text.contains(QStringLiteral("eingefrorenen Ebenen"))) << text.toStdString();
    // Two objects on this layer are refused, but its name is listed once.
    EXPECT_EQ(text.count(QStringLiteral("EIS")), 1) << text.toStdString();
    // The undo step holds only the deleted objects.
    Picture.UndoLast();
    EXPECT_EQ(Layer->Count(), 2);
    EXPECT_EQ(frozen->Count(), 2);
}

TEST_F(TDrawingSelectionTest, EditLockTwoForbidsCopyPasteAndDelete)
{
    Picture.Select(Left, false);
    EXPECT_TRUE(Picture.CanCopy());
    EXPECT_TRUE(Picture.CanDelete(true));
    Picture.SetEditLock(2);
    EXPECT_FALSE(Picture.CanCopy());
    EXPECT_FALSE(Picture.CanDelete(true));
    EXPECT_FALSE(Picture.CanPaste());
    // Deleting checks the lock itself and does not depend on the caller having asked CanDelete.
    Picture.DeleteSelectionWithUndo();
    EXPECT_EQ(Layer->Count(), 2);
}

// ---------------------------------------------------------------- moving

TEST_F(TDrawingSelectionTest, ADragAgainstTheLeftEdgeStopsAndPaysBackTheOvershootFirst)
{
    // Close to the limit of -16000, so that the first step runs past it. The rectangle that is
    // clamped starts further in than the box, by the snap distance.
    Left->SetX(-15000);
    Picture.Select(Left, false);
    Picture.BeginMoveSelection();
    const qint32 shrink = GlobalDrawConfig().GetSnapConnectDistance();
    EXPECT_EQ(Picture.MoveRect.left(), -15000 + shrink);

    qint32 dx = -2000, dy = 0;
    // ClampMove changes its arguments to the step that is really allowed and keeps the rest in
    // MoveDX. With a snap distance of 10, for example, the rectangle starts at -14990 and stops at
    // -15995, so dx becomes -1005. The overshoot is counted from -16000: -16990 + 16000 = -990.
    Picture.ClampMove(dx, dy);
    EXPECT_EQ(Picture.MoveRect.left(), -15995);
    EXPECT_EQ(dx, -15995 - (-15000 + shrink));
    const qint32 overshoot = -15000 + shrink - 2000 + 16000;
    EXPECT_EQ(Picture.MoveDX, overshoot);

    // Back to the right: the overshoot absorbs the step first.
    dx = 300;
    // Continuing the example, -990 + 300 leaves -690, so the box stays put while the mouse is
    // still beyond the edge.
    Picture.ClampMove(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(Picture.MoveDX, overshoot + 300);
    EXPECT_EQ(Picture.MoveRect.left(), -15995);
    dx = 1000;
    // Now -690 + 1000 = 310 is left over and becomes the step. Without this bookkeeping the box
    // would run ahead of the mouse after touching the edge.
    Picture.ClampMove(dx, dy);
    EXPECT_EQ(dx, overshoot + 1300);
    EXPECT_EQ(Picture.MoveDX, 0);
    EXPECT_EQ(Picture.MoveRect.left(), -15995 + dx);
    // Ending the move empties the moving list and returns the box to the plain selected state.
    Picture.EndMoveSelection();
    EXPECT_TRUE(Picture.Moving().empty());
    EXPECT_EQ(Left->GetState(), TGraphObject::stSelected);
}

TEST_F(TDrawingSelectionTest, ADragAgainstTheBottomEdgeStopsFiveUnitsBeforeHalfTheLimit)
{
    Picture.Select(Right, false);
    Picture.BeginMoveSelection();
    // Far beyond the limit on purpose. The remainder is positive here, whereas at the left edge it
    // is negative.
    qint32 dx = 0, dy = 40000;
    Picture.ClampMove(dx, dy);
    EXPECT_EQ(Picture.MoveRect.bottom(), 16000 - 5);
    EXPECT_GT(Picture.MoveDY, 0);
    Picture.EndMoveSelection();
}

TEST_F(TDrawingSelectionTest, MovingRecordsOneStepAndAZeroMoveNone)
{
    Picture.Select(Left, false);
    // A click without a drag must not leave an empty step for the user to undo.
    Picture.MoveSelectionBy(0, 0);
    EXPECT_EQ(Picture.Undo()->Count(), 0);
    Picture.MoveSelectionBy(7, -3);
    EXPECT_EQ(Left->GetX(), 7);
    EXPECT_EQ(Left->GetY(), -3);
    EXPECT_EQ(Right->GetX(), 100);
    ASSERT_EQ(Picture.Undo()->Count(), 1);
    Picture.UndoLast();
    EXPECT_EQ(Left->GetX(), 0);
    EXPECT_EQ(Left->GetY(), 0);
    Picture.RedoLast();
    EXPECT_EQ(Left->GetX(), 7);
}

TEST_F(TDrawingSelectionTest, AGroupMovesWithItsMembers)
{
    Picture.SelectAll(0);
    Picture.Group();
    // The members have to move exactly once. If they moved both with the group and on their own,
    // the left box would end at 10 instead of 5.
    Picture.MoveSelectionBy(5, 5);
    EXPECT_EQ(Left->GetX(), 5);
    EXPECT_EQ(Right->GetX(), 105);
    Picture.UndoLast();
    EXPECT_EQ(Left->GetX(), 0);
    EXPECT_EQ(Right->GetX(), 100);
}

// ---------------------------------------------------------------- connection queue

// Records the order in which queued objects connect.
class TConnectingBox : public TTestBox {
public:
    // The list belongs to the test body, while the boxes stay on the fixture's layer after it.
    // They must therefore not be connected once the test body has ended.
    TConnectingBox(qint32 objClass, std::vector<TGraphObject *> &order) : FOrder(order) { SetObjClass(objClass); }
    bool ConnectEnds(TUpdateRegion *) override
    {
        FOrder.push_back(this);
        return false;
    }

private:
    std::vector<TGraphObject *> &FOrder;
};

TEST_F(TDrawingSelectionTest, QueuedObjectsConnectByClassAndLaterFirstWithinAClass)
{
    std::vector<TGraphObject *> order;
    auto *first = new TConnectingBox(60, order);
    auto *second = new TConnectingBox(60, order);
    auto *lower = new TConnectingBox(20, order);
    for (TGraphObject *object : {static_cast<TGraphObject *>(first), static_cast<TGraphObject *>(second),
                                 static_cast<TGraphObject *>(lower)})
        Layer->AddObject(object);
    // Queued in an order that differs from the expected one, so the result shows sorting: class 20
    // goes before 60, and within 60 the second box goes before the first. Queuing the first again
    // neither adds an entry nor moves it ahead of the second.
    Picture.QueueConnection(first);
    Picture.QueueConnection(second);
    Picture.QueueConnection(lower);
    Picture.QueueConnection(first); // once only
    EXPECT_EQ(Picture.ConnectionQueue().size(), 3u);
    Picture.RunPendingConnections(nullptr);
    EXPECT_EQ(order, (std::vector<TGraphObject *>{lower, second, first}));
    EXPECT_TRUE(Picture.ConnectionQueue().empty());
}

TEST_F(TDrawingSelectionTest, MoreThanTenQueuedObjectsShowTheConnectingProgress)
{
    std::vector<qint32> messages;
    // Replaces the progress hook for this test. It is declared after the list it writes to, so the
    // hook is put back before the list is destroyed.
    TScopedValue message(VisualServices().ProgressSetMessage,
                         std::function<void(qint32)>([&messages](qint32 id) { messages.push_back(id); }));
    std::vector<TGraphObject *> order;
    // Exactly ten is still quiet. Running them empties the queue, so the next round counts from
    // zero and reaches eleven.
    for (int i = 0; i < 10; ++i) {
        auto *box = new TConnectingBox(60, order);
        Layer->AddObject(box);
        Picture.QueueConnection(box);
    }
    Picture.RunPendingConnections(nullptr);
    EXPECT_TRUE(messages.empty());
    for (int i = 0; i < 11; ++i) {
        auto *box = new TConnectingBox(60, order);
        Layer->AddObject(box);
        Picture.QueueConnection(box);
    }
    Picture.RunPendingConnections(nullptr);
    // The message is sent once for the whole run, not once per object.
    EXPECT_EQ(messages, std::vector<qint32>{2558});
    EXPECT_EQ(order.size(), 21u);
}

// Enters the box in every place that keeps a pointer to it and then deletes it directly. Its
// destruction has to remove it from each of them, since the picture would otherwise use freed
// memory later.
TEST_F(TDrawingSelectionTest, AFreedObjectLeavesTheQueueAndTheEditingLists)
{
    Picture.QueueConnection(Left);
    Picture.AddToReplaceList(Left);
    Picture.Select(Left, false);
    Picture.SetHotObject(Left);
    delete Left;
    EXPECT_TRUE(Picture.ConnectionQueue().empty());
    EXPECT_TRUE(Picture.ReplaceList().empty());
    EXPECT_TRUE(Picture.Selection().empty());
    EXPECT_EQ(Picture.GetHotObject(), nullptr);
    EXPECT_EQ(Picture.GetLastSelected(), nullptr);
}

} // namespace

namespace {

// A box with a grip at each of two corners.
class TGrippedBox : public TTestBox {
public:
    using TTestBox::TTestBox;
    // Supplies the grips when the picture wants to show them. Grips are numbered from 1, and each
    // carries its box as owner, which is how GripOwner below recognises them.
    void CreateGrips(TVectPicture &picture) override
    {
        picture.SetGrip(1, new TSelector(this, 0, 0, 1, GetX(), GetY()));
        picture.SetGrip(2, new TSelector(this, 0, 0, 2, GetX() + Width, GetY() + Height));
    }
};

struct TShownGripsTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    // Put adds to the layer, so these members have to stay below it.
    TGrippedBox *First = Put(0, 0);
    TGrippedBox *Second = Put(100, 0);

    TGrippedBox *Put(qint32 x, qint32 y)
    {
        auto *box = new TGrippedBox(x, y, 10, 10);
        Layer->AddObject(box);
        return box;
    }
    // The owner of every grip shown; nullptr without grips.
    TGraphObject *GripOwner() const
    {
        TGraphObject *owner = nullptr;
        for (qint32 i = 0; i < Picture.GripLayer()->Count(); ++i) {
            // A grip of another type or with another owner fails the test, but the loop goes on,
            // because a helper that returns a value cannot use the fatal checks. The pointer is
            // therefore tested again below.
            auto *grip = dynamic_cast<TSelector *>(Picture.GripLayer()->At(i));
            EXPECT_TRUE(grip && (!owner || grip->OwnerObject == owner));
            owner = grip ? grip->OwnerObject : nullptr;
        }
        return owner;
    }
};

TEST_F(TShownGripsTest, TheObjectSelectedAloneShowsItsGrips)
{
    Picture.Select(First, false);
    EXPECT_EQ(Picture.GetGripCount(), 2);
    EXPECT_EQ(GripOwner(), First);
    // With two objects selected no grips show, until one is selected alone again.
    Picture.Select(Second, false);
    EXPECT_EQ(Picture.Selection().size(), 2u);
    EXPECT_EQ(Picture.GripLayer()->Count(), 0);
    Picture.Select(First, true); // toggled off: Second is selected alone
    EXPECT_EQ(GripOwner(), Second);
    EXPECT_EQ(Picture.GetGripCount(), 2);
    Picture.DeselectAll(nullptr, true);
    EXPECT_EQ(Picture.GripLayer()->Count(), 0);

    // No grips while the drawing is updated; they come when it shows them afterwards.
    Picture.BeginUpdate();
    // The selection is still made during the update; only the grips wait.
    Picture.Select(First, false);
    EXPECT_EQ(Picture.GripLayer()->Count(), 0);
    Picture.EndUpdate();
    Picture.ShowGrips();
    EXPECT_EQ(GripOwner(), First);

    // Hidden, shown again, and gone with the emptied layer.
    Picture.HideGrips(false);
    EXPECT_EQ(Picture.GetGrip(1)->GetState(), TGraphObject::stHidden);
    Picture.ShowGrips();
    EXPECT_EQ(Picture.GetGrip(1)->GetState(), TGraphObject::stNormal);
    Picture.HideGrips(true);
    EXPECT_EQ(Picture.GripLayer()->Count(), 0);
    EXPECT_EQ(Picture.GetGripCount(), 0);
}

TEST_F(TShownGripsTest, NoGripsOnAFrozenLayerOrInAReadOnlyDrawing)
{
    struct TCase {
        const char *Name;
        std::function<void(TShownGripsTest &)> Set, Reset;
    };
    const TCase cases[] = {
        {"frozen layer", [](TShownGripsTest &t) { t.Layer->SetFrozen(true); },
         [](TShownGripsTest &t) { t.Layer->SetFrozen(false); }},
        {"read-only drawing", [](TShownGripsTest &t) { t.Picture.SetReadOnly(true); },
         [](TShownGripsTest &t) { t.Picture.SetReadOnly(false); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set(*this);
        // The object is selected while grips are forbidden. The selection stays, so lifting the
        // restriction and asking again is enough to show them.
        Picture.AddToSelection(First);
        Picture.ShowSingleGrips();
        EXPECT_EQ(Picture.GripLayer()->Count(), 0);
        c.Reset(*this);
        Picture.ShowSingleGrips();
        EXPECT_EQ(GripOwner(), First);
        // Starts the next case without a selection or grips left from this one.
        Picture.DeselectAll(nullptr, false);
    }
}

TEST(TDrawingGripsTest, GripPlacesArePaddedReplacedAndClearedWithLayerS)
{
    TVectPicture picture;
    auto *first = new TSelector();
    // Setting place 3 first fills places 1 and 2 with null, so the count is the highest place and
    // not the number of grips. The layer holds just the one real grip, and asking beyond the end
    // gives null.
    picture.SetGrip(3, first);
    EXPECT_EQ(picture.GetGripCount(), 3);
    EXPECT_EQ(picture.GetGrip(1), nullptr);
    EXPECT_EQ(picture.GetGrip(3), first);
    EXPECT_EQ(picture.GetGrip(4), nullptr);
    EXPECT_EQ(picture.GripLayer()->Count(), 1);
    auto *second = new TSelector();
    picture.SetGrip(3, second); // the former grip is freed
    EXPECT_EQ(picture.GetGrip(3), second);
    EXPECT_EQ(picture.GripLayer()->Count(), 1);
    // Empties the numbered places and the layer together, so no place is left pointing to a freed
    // grip.
    picture.ClearGrips();
    EXPECT_EQ(picture.GetGripCount(), 0);
    EXPECT_EQ(picture.GripLayer()->Count(), 0);
}

} // namespace
