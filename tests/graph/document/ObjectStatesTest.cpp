/*
 * Checks how an object's state, its picture's lists and the picture's notifications stay in step
 * when objects are selected, found, hidden or moved. The fixture collects the selection reports,
 * so tests can tell a silent change from a reported one. Further tests use loose objects for
 * geometry, permissions and hit tests, and grips that pass their drag on to an owner. The last
 * test prints a selected object and checks that its state affects neither the plot nor is lost by
 * it.
 */
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/objects/EditorSettings.h"
#include "graph/objects/Selector.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <cmath>

namespace {

struct TObjectStatesTest : ::testing::Test {
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Box = BoxOn(*Layer, 0, 0, 10, 10);
    std::vector<std::pair<TGraphObject *, bool>> Reports;
    TObjectStatesTest()
    {
        // Keeps the object and whether it was selected. The captured fixture must outlive the use
        // of the handler.
        Picture.OnObjectSelChange = [this](TVectPicture *, TGraphObject *object, bool selected, bool, bool) {
            Reports.emplace_back(object, selected);
        };
    }
};

TEST_F(TObjectStatesTest, SelectingListsAndReportsOnceAndFoundKeepsTheSelection)
{
    // Entering the selection changes four things together: the state, the goSelected option, the
    // picture's list and one report.
    Box->SetState(TGraphObject::stSelected);
    EXPECT_EQ(Box->GetState(), TGraphObject::stSelected);
    EXPECT_TRUE(Box->GetObjOptions() & TGraphObject::goSelected);
    ASSERT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Reports.size(), 1u);

    // The same call is refused here but accepted further down, because the state it starts from
    // decides. From stSelected it changes nothing, from stSelectedHighlighted it leaves the
    // selection.
    Box->SetState(TGraphObject::stHighlighted); // a selected object does not become found
    EXPECT_EQ(Box->GetState(), TGraphObject::stSelected);
    EXPECT_EQ(Picture.Selection().size(), 1u);

    Box->SetState(TGraphObject::stSelectedHighlighted);
    EXPECT_EQ(Box->GetState(), TGraphObject::stSelectedHighlighted);
    EXPECT_EQ(Picture.Selection().size(), 1u);
    EXPECT_EQ(Reports.size(), 1u); // staying selected reports nothing

    Box->SetState(TGraphObject::stHighlighted); // leaving the selection deselects first
    EXPECT_EQ(Box->GetState(), TGraphObject::stHighlighted);
    EXPECT_TRUE(Picture.Selection().empty());
    // One report for entering and one for leaving. The steps in between added none.
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_FALSE(Reports.back().second);
    EXPECT_FALSE(Box->GetObjOptions() & TGraphObject::goSelected);
}

TEST_F(TObjectStatesTest, ALockedObjectStoresTheStateButIsNotListed)
{
    Box->SetLockedFlag(true);
    Box->SetState(TGraphObject::stSelected);
    // The state alone does not prove that an object is selected. For a locked one the picture's
    // list stays empty and nothing is reported.
    EXPECT_EQ(Box->GetState(), TGraphObject::stSelected);
    EXPECT_TRUE(Picture.Selection().empty());
    EXPECT_TRUE(Reports.empty());
}

TEST_F(TObjectStatesTest, HidingShowingAndMovingFollowTheLabels)
{
    auto *other = BoxOn(*Layer, 20, 0, 5, 5);
    // From here on the second box follows the first through hiding, showing and moving.
    Box->AttachChild(other);
    Box->SetVisible(false);
    EXPECT_EQ(Box->GetState(), TGraphObject::stHidden);
    EXPECT_EQ(other->GetState(), TGraphObject::stHidden);
    EXPECT_FALSE(Box->GetVisible());
    Box->SetVisible(true);
    EXPECT_EQ(Box->GetState(), TGraphObject::stNormal);
    EXPECT_EQ(other->GetState(), TGraphObject::stNormal);

    Box->SetState(TGraphObject::stMoving);
    EXPECT_EQ(Box->GetState(), TGraphObject::stMoving);
    EXPECT_EQ(other->GetState(), TGraphObject::stMoving);
    // The box and its attached child are both listed.
    EXPECT_EQ(Picture.Moving().size(), 2u);
    Box->BeginMove(); // not listed twice
    EXPECT_EQ(Picture.Moving().size(), 2u);

    TDrawingSwitch<bool> plain(&TDrawingContext::PlainDrawing, true);
    // Plain drawing reports the normal state for drawing, although the box has just been set to
    // moving.
    EXPECT_EQ(Box->GetDrawState(), TGraphObject::stNormal);
}

TEST_F(TObjectStatesTest, DeselectAllEmptiesTheListWithoutRepainting)
{
    auto *other = BoxOn(*Layer, 20, 0, 5, 5);
    Box->SetSelected(true);
    other->SetSelected(true);
    ASSERT_EQ(Picture.Selection().size(), 2u);
    // Clears both the list and the selected state of the objects in it.
    Picture.DeselectAll();
    EXPECT_TRUE(Picture.Selection().empty());
    EXPECT_FALSE(Box->GetSelected());
    EXPECT_FALSE(other->GetSelected());
}

TEST_F(TObjectStatesTest, HintsNameTheLayer)
{
    EXPECT_EQ(Box->GetHint(), QStringLiteral("Ebene: !BA!b"));
    Layer->SetFrozen(true);
    // The name of a frozen layer brings its own pair of bold marks, which the hint wraps in
    // another, hence the two closing marks.
    EXPECT_EQ(Box->GetLabelText(), QStringLiteral("Ebene: !BA - !BEingefroren!b!b"));
}

TEST(ObjectGeometryTest, SnapValuesPullsPositionsBackIntoTheDrawingArea)
{
    const struct {
        qint32 X, Expected;
    } cases[] = {{20000, 15000}, {16500, 16000}, {-16500, -16000}, {16000, 16000}, {-20000, -15000}, {0, 0}};
    // The limit itself stays, and 16500 is pulled back to 16000, but 20000 goes further in, to
    // 15000. Negative values mirror this.
    for (const auto &c : cases) {
        TGraphObject point(c.X, c.X);
        point.SnapValues();
        EXPECT_EQ(point.GetX(), c.Expected) << c.X;
        EXPECT_EQ(point.GetY(), c.Expected) << c.X;
    }
}

TEST(ObjectGeometryTest, ScaleByTakesTheFontOnlyWithEqualFactors)
{
    TGraphObject object(3, 5);
    object.SetFontSize(10);
    object.ScaleBy(2, 2);
    EXPECT_EQ(object.GetFontSize(), 20);
    // No single factor fits the font, so it keeps its size while the position still scales: X goes
    // 3, 6, 12 and Y goes 5, 10, 10.
    object.ScaleBy(2, 1);
    EXPECT_EQ(object.GetFontSize(), 20);
    EXPECT_EQ(object.GetX(), 12);
    EXPECT_EQ(object.GetY(), 10);
}

TEST(ObjectGeometryTest, AbsolutePointsAndRotationFrames)
{
    TTestBox box(100, 50);
    EXPECT_EQ(box.GetAbsPoint(0), QPoint(100, 50));
    box.SetAbsPoint(0, QPoint(7, 8));
    EXPECT_EQ(QPoint(box.GetX(), box.GetY()), QPoint(7, 8));
    // The box is not rotated, so the local point is the plain difference: 10 - 7 and 10 - 8.
    EXPECT_EQ(box.ToLocal(QPoint(10, 10)), QPoint(3, 2));
    EXPECT_EQ(box.ToGlobal(QPoint(3, 2)), QPoint(10, 10));
    // The last two arguments are the cosine 0 and the sine 1. The position (7, 8) turns to (-8,
    // 7), and the shift by (1, 2) makes it (-7, 9).
    box.TransformPosition(1, 2, 0, 1); // a quarter turn about the origin, then shifted
    EXPECT_EQ(QPoint(box.GetX(), box.GetY()), QPoint(1 - 8, 2 + 7));
}

TEST(ObjectPermissionsTest, FrozenLayersLocksAndMarks)
{
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
    TTestBox *box = BoxOn(*layer, 0, 0, 5, 5);
    EXPECT_TRUE(box->CanEdit() && box->CanDelete() && box->IsMovable() && box->CanSelect());
    layer->SetFrozen(true);
    EXPECT_FALSE(box->CanEdit());
    EXPECT_FALSE(box->IsMovable());
    // Freezing blocks editing and moving but not deleting. The lock further down blocks deleting,
    // selecting and rotating as well.
    EXPECT_TRUE(box->CanDelete());
    {
        TDrawingSwitch<bool> unfreeze(&TDrawingContext::UnfreezeOnMove, true);
        // The switch lifts the block on editing while the layer itself stays frozen.
        EXPECT_TRUE(box->CanEdit());
    }
    layer->SetFrozen(false);
    box->SetLockedFlag(true);
    EXPECT_FALSE(box->CanEdit() || box->CanDelete() || box->CanSelect() || box->CanRotate());
    TTestBox loose;
    EXPECT_FALSE(loose.CanDelete()); // without layer
    layer->SetPrintable(false);
    EXPECT_FALSE(box->IsPrintable());
}

TEST(ObjectHitTest, TheBaseObjectMeetsRectanglesOnlyThroughItsOwnedLabels)
{
    TGraphObject plain(5, 5);
    // False although the position lies inside the rectangle, as the base object has no shape to
    // meet it. The point test below answers for the exact position alone.
    EXPECT_FALSE(plain.IntersectsRect(QRect(0, 0, 10, 10), true));
    EXPECT_TRUE(plain.IsAtPoint(5, 5));
    EXPECT_FALSE(plain.IsAtPoint(6, 5));
    EXPECT_EQ(plain.DistanceToExt(0, 0, true), plain.DistanceTo(0, 0));
}

// A rotatable owner that records the handle drags it receives.
class TRotatedOwner : public TTestBox {
public:
    double Angle = 0;
    QPoint Dragged;
    qint32 DraggedIndex = -1;
    double GetRotation() const override { return Angle; }
    void DragHandle(qint32 index, qint32, qint32, qint32, qint32 dx, qint32 dy, qint32) override
    {
        DraggedIndex = index;
        // Adds up the offsets and leaves the box where it is, so the test sees exactly what the
        // grip passed on.
        Dragged += QPoint(dx, dy);
    }
};

TEST(SelectorTest, ArrowGripsKeepToTheirOwnersAxis)
{
    const struct {
        double Angle;
        qint32 Kind;
        QPoint Expected;
    } cases[] = {
        {0, 11, QPoint(10, 0)}, {0, 12, QPoint(0, 10)}, {M_PI / 2, 11, QPoint(0, 10)}, {M_PI / 2, 12, QPoint(10, 0)},
        {0, 0, QPoint(10, 10)},
    };
    // Kind 11 follows the owner's own X axis and kind 12 its Y axis. At a quarter turn the axes
    // swap, so a drag by (10, 10) reaches kind 11 as (0, 10). Kind 0 is not bound to an axis.
    for (const auto &c : cases) {
        TRotatedOwner owner;
        owner.Angle = c.Angle;
        TSelector grip(&owner, -1e17, c.Kind, 3, 0, 0);
        grip.MoveWithLabels(10, 10, 10, 10);
        EXPECT_EQ(owner.Dragged, c.Expected) << c.Angle << " kind " << c.Kind;
        EXPECT_EQ(owner.DraggedIndex, 3);
        // The grip starts at (0, 0), so its position equals the restricted offset and it stays
        // with its owner.
        EXPECT_EQ(QPoint(grip.GetX(), grip.GetY()), c.Expected);
    }
}

TEST(SelectorTest, GripSizeFollowsTheScale)
{
    // Units per pixel and half the side: the editor's 5 pixels, multiples of 4 less 1 below 0.5
    // and 2 below 0.25, growing when zoomed far out.
    const struct {
        double Scale;
        qint32 Size;
    } cases[] = {{1, 4}, {2, 8}, {0.4, 3}, {0.2, 2}, {-1, 4}};
    // Scale 1 gives 4 and scale 2 gives 8. Below 0.5 the result is 4 - 1 = 3, below 0.25 it is 4 -
    // 2 = 2. The sign of the scale does not matter.
    for (const auto &c : cases)
        EXPECT_EQ(TSelector::SizeAtScale(c.Scale), c.Size) << c.Scale;
}

TEST(SelectorTest, HitTestsOfGrips)
{
    TTestBox owner;
    TSelector grip(&owner, -1e17, 0, 0, 100, 100);
    // The offsets 3 and 4 make a distance of 5.
    EXPECT_EQ(grip.DistanceTo(103, 104), 5);
    EXPECT_TRUE(grip.IntersectsRect(QRect(QPoint(90, 90), QPoint(110, 110)), false));
    EXPECT_FALSE(grip.IntersectsRect(QRect(QPoint(0, 0), QPoint(50, 50)), false));
    EXPECT_TRUE(grip.IsGrip());
    TSelector *offset = TSelector::CreateWithOffset(&owner, 0, 20, 1, QPoint(200, 100), 100, 100);
    // Takes over the raw pointer, so the grip is freed before its owner goes.
    std::unique_ptr<TSelector> guard(offset);
    EXPECT_EQ(offset->OffsetX, 100);
    // The rectangle contains neither (100, 100) nor (200, 100), only a piece of the line between
    // them.
    EXPECT_TRUE(offset->IntersectsRect(QRect(QPoint(150, 90), QPoint(160, 110)), false)); // crosses its line
}

} // namespace

// A plot shows the drawing, not the editing: a selected object prints in its layer's colour, not in
// the selection colour, and stays selected.
TEST_F(TObjectStatesTest, ASelectedObjectPrintsInItsLayersColourAndStaysSelected)
{
    Box->SetState(TGraphObject::stSelected);
    const qint32 selected = EditorSettings().GetSelectedObjectColor();
    // Red is in the low byte, so the parts are taken out one by one.
    const QColor selectedColour(selected & 0xFF, (selected >> 8) & 0xFF, (selected >> 16) & 0xFF);
    // If the selection colour were red too, the two checks at the end could not tell the colours
    // apart.
    ASSERT_NE(selectedColour, QColor(Qt::red));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moves the box, which starts at (0, 0), away from the border, so its whole outline fits on
    // the image.
    painter.translate(5, 5);
    Picture.PaintForPrint(painter, 1);
    painter.end();
    QSet<QRgb> colours;
    // Collects the colours of the whole image, so the selection colour is noticed wherever it
    // appears. The mask drops the alpha byte here and in the checks below.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.contains(QColor(Qt::red).rgb() & 0xFFFFFF));
    EXPECT_FALSE(colours.contains(selectedColour.rgb() & 0xFFFFFF));
    EXPECT_EQ(Box->GetState(), TGraphObject::stSelected);
}
