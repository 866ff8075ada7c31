/*
 * Exercises copy, cut, paste and mirroring of drawing objects, both through a drawing and on a
 * separate clipboard object. A copy fills one static clipboard with new objects sorted into layers
 * by name, and a paste puts further copies into the target drawing's layers of the same names,
 * selects them and records one undo step. Because that clipboard is shared by drawings, one test
 * copies in one drawing and pastes into another. Objects must be selected before a copy, as the
 * selection is what gets copied.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/GroupObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

namespace {

struct TGraphClipBoardTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    // The clipboard is static and outlives the fixture, so it is emptied here; otherwise the next
    // test would start with this one's copies. The body runs before Picture is destroyed.
    ~TGraphClipBoardTest() override { TVectPicture::ClipBoard().reset(); }

    // Indexes match the layer's own list, so entry 1 is the second object. An object that is not a
    // TTestBox gives a null entry rather than being left out.
    std::vector<TTestBox *> Boxes(const TLayer &layer) const
    {
        std::vector<TTestBox *> boxes;
        for (qint32 i = 0; i < layer.Count(); ++i)
            boxes.push_back(dynamic_cast<TTestBox *>(layer.At(i)));
        return boxes;
    }
};

TEST_F(TGraphClipBoardTest, CopyingWidensTheBoundsToTheSnapGridAndKeepsTheExactOnes)
{
    TTestBox *box = BoxOn(*Layer, 13, 3, 34, 4);
    // With a step of 10 the bounds grow outward: the box spans 13 to 47 across and 3 to 7 down,
    // which becomes 10 to 50 and 0 to 10. ExactBounds keeps 13 and 47.
    Picture.SnapStepSource = [] { return 10; };
    Picture.Select(box, false);
    ASSERT_TRUE(Picture.Copy());
    const TGraphClipBoard &clip = *TVectPicture::ClipBoard();
    EXPECT_EQ(clip.Bounds.Left, 10);
    EXPECT_EQ(clip.Bounds.Right, 50);
    EXPECT_EQ(clip.Bounds.Top, 0);
    EXPECT_EQ(clip.Bounds.Bottom, 10);
    EXPECT_EQ(clip.ExactBounds.Left, 13);
    EXPECT_EQ(clip.ExactBounds.Right, 47);
    ASSERT_EQ(clip.Layers().size(), 1u);
    EXPECT_EQ(clip.Layers().front()->GetName(), QStringLiteral("A"));
    EXPECT_EQ(clip.Layers().front()->Count(), 1);
    // The source is untouched and the copy is a new object.
    EXPECT_EQ(Layer->Count(), 1);
    EXPECT_NE(clip.Layers().front()->At(0), box);
}

TEST_F(TGraphClipBoardTest, PastingAtAPointPutsTheLowerLeftCornerThere)
{
    TTestBox *box = BoxOn(*Layer, 10, 20, 40, 40);
    Picture.Select(box, false);
    ASSERT_TRUE(Picture.Copy());
    Picture.PasteAt(100, 100);
    ASSERT_EQ(Layer->Count(), 2);
    const TTestBox *copy = Boxes(*Layer)[1];
    EXPECT_EQ(copy->GetX(), 100);
    // Y grows downward, so the lower left corner at y 100 and a height of 40 put the top at 100 -
    // 40 = 60.
    EXPECT_EQ(copy->GetY(), 60);
    EXPECT_EQ(copy->Width, 40);
    // The copy is selected in place of the source.
    ASSERT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Picture.Selection().front(), copy);
    EXPECT_FALSE(box->GetSelected());
}

TEST_F(TGraphClipBoardTest, PastingNearTheRightEdgeKeepsTheRightSideInside)
{
    TTestBox *box = BoxOn(*Layer, 0, 0, 100, 10);
    Picture.Select(box, false);
    ASSERT_TRUE(Picture.Copy());
    // Placed as asked, the box would reach from 15950 to 16050. It is moved left as a whole
    // instead of being cut.
    Picture.PasteAt(15950, 10);
    const TTestBox *copy = Boxes(*Layer)[1];
    EXPECT_EQ(copy->GetX() + copy->Width, Picture.GetXLimit() - 16000 - 1);
    // An undefined coordinate keeps that axis.
    Picture.PasteAt(UndefInt, UndefInt);
    // Index 2 is the second paste from the same copy. The shift of the first paste has not touched
    // the clipboard, so the box comes out at its source position.
    EXPECT_EQ(Boxes(*Layer)[2]->GetX(), 0);
    EXPECT_EQ(Boxes(*Layer)[2]->GetY(), 0);
}

TEST_F(TGraphClipBoardTest, MirrorLeftWithoutSnapMirrorsAboutTheLeftEdge)
{
    TTestBox *box = BoxOn(*Layer, 13, 0, 34, 10);
    Picture.Select(box, false);
    TGraphClipBoard clip;
    clip.CopySelection(Picture, 0);
    // The axis is the left edge, 13, so the new left side is 2 * 13 - 13 - 34 = -21 and the old
    // left edge becomes the right one.
    ASSERT_TRUE(clip.MirrorLeft(0, 0));
    EXPECT_EQ(clip.ExactBounds.Left, -21);
    EXPECT_EQ(clip.ExactBounds.Right, 13);
    EXPECT_EQ(clip.Layers().front()->At(0)->GetX(), -21);

    // Through the drawing: the mirrored copy is pasted where it was mirrored to.
    ASSERT_TRUE(Picture.MirrorToLeft(0));
    ASSERT_EQ(Layer->Count(), 2);
    EXPECT_EQ(Boxes(*Layer)[0]->GetX(), 13);
    EXPECT_EQ(Boxes(*Layer)[1]->GetX(), -21);
    EXPECT_EQ(Picture.Undo()->Count(), 1);
}

TEST_F(TGraphClipBoardTest, MirrorsBeyondTheDrawingAreaAreRefused)
{
    struct TCase {
        qint32 x, width;
        bool (TGraphClipBoard::*mirror)(qint32, qint32);
    };
    // Both images would reach 17000 from the origin: -9000..-1000 mirrored about -9000 ends at
    // -17000, and 1000..9000 mirrored about 9000 ends at 17000.
    const TCase cases[] = {{-9000, 8000, &TGraphClipBoard::MirrorLeft}, {1000, 8000, &TGraphClipBoard::MirrorRight}};
    for (const TCase &c : cases) {
        TVectPicture picture;
        TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
        picture.Select(BoxOn(*layer, c.x, 0, c.width, 10), false);
        TGraphClipBoard clip;
        clip.CopySelection(picture, 0);
        TBoxCapture boxes;
        // A refusal reports message 2618 and must leave the clipboard's objects where they were,
        // not half mirrored.
        EXPECT_FALSE((clip.*c.mirror)(0, 0));
        EXPECT_EQ(boxes.Numbers, QList<qint64>{2618});
        EXPECT_EQ(clip.Layers().front()->At(0)->GetX(), c.x);
    }
}

TEST_F(TGraphClipBoardTest, MirrorRightOnTheGridShiftsByOneStepWhenTheAxisRoundsInside)
{
    TTestBox *box = BoxOn(*Layer, 0, 0, 47, 10);
    Picture.Select(box, false);
    TGraphClipBoard clip;
    clip.CopySelection(Picture, 0);
    // The right edge 47 rounds to 50 (outside): no shift; the copy mirrors about 50.
    ASSERT_TRUE(clip.MirrorRight(0, 10));
    // 2 * 50 - 0 - 47 = 53, so source and image both lie 3 away from the axis.
    EXPECT_EQ(clip.Layers().front()->At(0)->GetX(), 53);
    // About 43 the axis rounds to 40 (inside the extent): one step out to the right.
    box->Width = 43;
    TGraphClipBoard third;
    third.CopySelection(Picture, 0);
    ASSERT_TRUE(third.MirrorRight(0, 10));
    // Without the shift the image would start at 2 * 40 - 43 = 37 and overlap the source, which
    // ends at 43. One step of 10 brings it to 47.
    EXPECT_EQ(third.Layers().front()->At(0)->GetX(), 2 * 40 - 0 - 43 + 10);
}

TEST_F(TGraphClipBoardTest, AFrozenTargetLayerGetsNothingWhileTheOthersArePasted)
{
    TLayer *other = BoxLayer(Picture, QStringLiteral("B"), 0x00FF00);
    BoxOn(*Layer, 0, 0, 10, 10);
    BoxOn(*other, 20, 0, 10, 10);
    Picture.SelectAll(0);
    ASSERT_TRUE(Picture.Copy());
    // Frozen only after the copy, so the clipboard holds boxes for both layers and it is the paste
    // that has to skip this one.
    Layer->SetFrozen(true);
    TBoxCapture boxes;
    Picture.PasteAt(0, 100);
    EXPECT_EQ(Layer->Count(), 1);
    EXPECT_EQ(other->Count(), 2);
    // One message for the skipped layer, with the layer's name as its first argument.
    EXPECT_EQ(boxes.Numbers, QList<qint64>{2555});
    ASSERT_EQ(boxes.Args.size(), 1);
    EXPECT_EQ(boxes.Args.front().value(0).toString(), QStringLiteral("A"));
}

TEST_F(TGraphClipBoardTest, PastingIntoAnotherDrawingMakesMissingLayers)
{
    TLayer *other = BoxLayer(Picture, QStringLiteral("ROHRE"), 0x00FF00);
    other->SetPenWidth(3);
    Picture.Select(BoxOn(*other, 5, 5, 10, 10), false);
    ASSERT_TRUE(Picture.Copy());
    TVectPicture target;
    bool added = false;
    // The callback tells the owner of the target drawing that its list of layers has grown.
    target.OnAddedLayersDuringPaste = [&added](TVectPicture *) { added = true; };
    target.PasteAt(0, 0);
    TLayer *made = target.FindLayerByName(QStringLiteral("ROHRE"));
    ASSERT_NE(made, nullptr);
    // The new layer takes over the pen width of the source layer, not just its name.
    EXPECT_EQ(made->GetPenWidth(), 3);
    EXPECT_EQ(made->Count(), 1);
    EXPECT_TRUE(added);
}

TEST_F(TGraphClipBoardTest, TwoPastesGiveTwoSetsOfCopiesEachOneUndoStep)
{
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    Picture.Select(box, false);
    ASSERT_TRUE(Picture.Copy());
    Picture.PasteAt(100, 10);
    Picture.PasteAt(200, 10);
    ASSERT_EQ(Layer->Count(), 3);
    EXPECT_EQ(Boxes(*Layer)[1]->GetX(), 100);
    EXPECT_EQ(Boxes(*Layer)[2]->GetX(), 200);
    EXPECT_EQ(Picture.Undo()->Count(), 2);
    // Takes back only the second paste, as each paste is a step of its own.
    Picture.UndoLast();
    ASSERT_EQ(Layer->Count(), 2);
    EXPECT_EQ(Boxes(*Layer)[1]->GetX(), 100);
}

TEST_F(TGraphClipBoardTest, AGroupIsCopiedWithItsMembers)
{
    BoxOn(*Layer, 0, 0, 10, 10);
    BoxOn(*Layer, 20, 0, 10, 10);
    Picture.SelectAll(0);
    Picture.Group();
    ASSERT_TRUE(Picture.Copy());
    Picture.PasteAt(100, 10);
    // The group objects live in the group layer, here the source and its copy, while their members
    // stay in the user layers.
    ASSERT_EQ(Picture.GroupLayer()->Count(), 2);
    auto *copy = dynamic_cast<TGroupObject *>(Picture.GroupLayer()->At(1));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Members().size(), 2u);
    EXPECT_EQ(copy->Members()[0]->GetX(), 100);
    // The members keep their distance: 0 and 20 become 100 and 120.
    EXPECT_EQ(copy->Members()[1]->GetX(), 120);
    EXPECT_EQ(copy->Members()[0]->GetLayer(), Layer);
    // The pasted group is selected as a whole.
    ASSERT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Picture.Selection().front(), copy);
}

TEST_F(TGraphClipBoardTest, CutCopiesAndDeletesAsOneStep)
{
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    Picture.Select(box, false);
    ASSERT_TRUE(Picture.Cut());
    EXPECT_EQ(Layer->Count(), 0);
    EXPECT_EQ(Picture.Undo()->Count(), 1);
    EXPECT_TRUE(Picture.CanPaste());
    // The undo brings back the very object that was cut, not a copy from the clipboard.
    Picture.UndoLast();
    ASSERT_EQ(Layer->Count(), 1);
    EXPECT_EQ(Layer->At(0), box);
}

} // namespace
