/*
 * Builds seeded random drawings and asks the same set of queries of them twice, once plainly and
 * once under a TFullScanScope, expecting equal lists of numbers at the start and after each edit.
 * The random drawing supplies both the objects and the queries, and the edits draw from its
 * generator too, so a case is fixed by its seed, its object count and its list of edits. Further
 * tests use rows or stacks of plain boxes: one settles which of equally near objects wins, the
 * others run a delete step directly and compare the layers' lists before the delete with those
 * after its undo.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QRandomGenerator>
#include <algorithm>
#include <typeinfo>

// The layers' spatial index must give the answers of a walk over every object: the same object
// for a hit test (the later of equally near ones), the same frame selection, the same nearest
// distance, the same layer holding an object, also after the objects were moved, reshaped, deleted
// and taken back by undo.

namespace {

struct TRandomDrawing {
    explicit TRandomDrawing(quint32 seed, int objects) : Random(seed)
    {
        // The number of layers is repeated as bounded(3) wherever a layer is picked, here, in
        // AnyObject and in Apply, so the four places must change together.
        for (int l = 0; l < 3; ++l) {
            auto *layer = new TLayer();
            layer->SetName(QStringLiteral("L%1").arg(l));
            Picture.AddLayer(layer);
            Layers.push_back(layer);
        }
        for (int i = 0; i < objects; ++i)
            Layers[size_t(Random.bounded(3))]->AddObject(MakeObject());
    }

    // The upper bound of bounded is exclusive: coordinates run from -5000 to 5000, sizes from 1 to
    // 799.
    qint32 Coordinate() { return Random.bounded(-5000, 5001); }
    qint32 Size() { return Random.bounded(1, 800); }

    // Objects are to be made through here rather than through MakeShape, since Answers asks about
    // layer membership only for what is listed in Made.
    TGraphObject *MakeObject()
    {
        TGraphObject *object = MakeShape();
        Made.push_back(object);
        return object;
    }

    TGraphObject *MakeShape()
    {
        const qint32 x = Coordinate(), y = Coordinate();
        switch (Random.bounded(9)) {
        case 0:
            // Size() - 400 lies between -399 and 399, so the second end may fall on either side of
            // the first in both directions.
            return new TLineObject(x, y, x + Size() - 400, y + Size() - 400);
        case 1: {
            auto *rectangle = new TRectangleObject(x, y, x + Size(), y + Size());
            rectangle->SetFilled(Random.bounded(2) == 0);
            return rectangle;
        }
        case 2:
            return new TEllipseObject(x, y, x + Size(), y + Size());
        case 3:
        // Two of the nine draws lead here, and bounded(2) then splits them evenly between open
        // polylines and polygons. TPolygonObject derives from TPolyLineObject, so both are filled
        // through the same pointer.
        case 4: {
            TPolyLineObject *poly = Random.bounded(2) ? new TPolyLineObject(x, y) : new TPolygonObject(x, y);
            // The count is drawn once, in the loop's initialiser, and gives 2 to 6 appended
            // points.
            for (int k = 0, n = Random.bounded(2, 7); k < n; ++k)
                poly->AppendPoint(QPoint(x + Size() - 400, y + Size() - 400));
            return poly;
        }
        case 5: {
            // The integer division gives 0 to 266, so a label can also come out with no width or
            // no height. Its second corner has a y that is never greater than the first.
            auto *label = new TTextLabelObject(x, y, x + Size() / 3, y - Size() / 3);
            label->SetText(QStringLiteral("HK%1").arg(Random.bounded(100)));
            return label;
        }
        case 6: {
            auto *text = new TTextObject(x, y);
            text->SetText(QStringLiteral("Raum %1").arg(Random.bounded(100)));
            return text;
        }
        case 7:
            return new TPointObject(x, y);
        default:
            return new TTestBox(x, y, Size(), Size());
        }
    }

    // Picks a layer first and then an object in it, so objects of a thinly filled layer are picked
    // more often. An empty layer costs one try, and after 20 such tries the result is null, which
    // callers must expect.
    TGraphObject *AnyObject()
    {
        for (int tries = 0; tries < 20; ++tries) {
            TLayer *layer = Layers[size_t(Random.bounded(3))];
            if (layer->Count() > 0)
                return layer->At(Random.bounded(layer->Count()));
        }
        return nullptr;
    }

    // Every query of the drawing at a fixed set of places, as pointers and numbers.
    std::vector<qint64> Answers()
    {
        std::vector<qint64> answers;
        // A generator of its own with a fixed seed: two calls ask at the same places, and asking
        // does not advance Random, so the queries cannot alter the edits that follow.
        QRandomGenerator places(7);
        for (int i = 0; i < 60; ++i) {
            const qint32 x = places.bounded(-5600, 5600), y = places.bounded(-5600, 5600);
            // One place gives 12 numbers: 4 precisions times 2 preferences, one distance and one
            // nearest object for each of the 3 layers. Pointers are stored as integers so that a
            // single vector comparison covers both kinds of answer.
            for (qint32 precision : {0, 5, 60, 400})
                for (bool preferInside : {false, true})
                    answers.push_back(qint64(reinterpret_cast<quintptr>(
                        Picture.FindObjectAt(x, y, precision, preferInside, false, nullptr))));
            answers.push_back(Picture.NearestDistance(x, y, 0));
            for (TLayer *layer : Layers)
                answers.push_back(
                    qint64(reinterpret_cast<quintptr>(layer->FindNearestObject(x, y, false, 0, nullptr))));
        }
        for (int i = 0; i < 12; ++i) {
            const qint32 x1 = places.bounded(-5600, 5600), y1 = places.bounded(-5600, 5600);
            // The second corner may lie left of or above the first. SelectInRect gets the corners
            // as drawn, while the QRect for ObjectsNear below is put in order with min and max.
            const qint32 x2 = x1 + places.bounded(-3000, 3000), y2 = y1 + places.bounded(-3000, 3000);
            Picture.DeselectAll(nullptr, false);
            Picture.SelectInRect(x1, y1, 0, x2, y2);
            std::vector<TGraphObject *> selected = Picture.Selection();
            // Sorting by address leaves only the set of selected objects to compare, not the order
            // in which the selection lists them.
            std::sort(selected.begin(), selected.end());
            // The negative markers keep neighbouring answers apart. Without them, frames selecting
            // {a, b} and then nothing would read the same as frames selecting {a} and then {b}.
            answers.push_back(-1);
            for (TGraphObject *object : selected)
                answers.push_back(qint64(reinterpret_cast<quintptr>(object)));
            // The paint's candidates of the area.
            for (TLayer *layer : Layers) {
                answers.push_back(-2);
                const QRect area = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
                // Candidates that do not meet the area are dropped before recording, so the two
                // runs may offer different extras. Those that remain are not sorted, so they must
                // also come in the same order.
                for (TGraphObject *object : layer->ObjectsNear(area))
                    if (object->IntersectsRect(area, true))
                        answers.push_back(qint64(reinterpret_cast<quintptr>(object)));
            }
        }
        Picture.DeselectAll(nullptr, false);
        // Which layer holds each object ever made (those deleted since are held by the undo steps).
        for (const TGraphObject *object : Made) {
            answers.push_back(-3);
            for (TLayer *layer : Layers)
                answers.push_back(layer->ContainsObject(object));
        }
        return answers;
    }

    std::vector<qint64> ScannedAnswers()
    {
        // The guard lives until Answers has returned, so the whole set of queries runs under it
        // and the next plain call runs without it.
        TFullScanScope scan;
        return Answers();
    }

    // Declared before Picture, so it is set up before the picture exists and outlives it on
    // destruction.
    TDrawToolStateScope Tools;
    QRandomGenerator Random;
    TVectPicture Picture;
    std::vector<TLayer *> Layers;
    std::vector<const TGraphObject *> Made;
};

enum TEdit {
    MoveSome,
    ReshapeSome,
    RetextLabels,
    MoveSelection,
    DeleteAndUndo,
    DeleteUndoRedo,
    DeleteAllAndUndo,
    ScaleAll,
    AddMore
};

// One drawing and the edits made to it. The edits run in order on the same drawing, so each starts
// from what the previous one left. Name becomes part of the test's name and must be unique within
// the suite.
struct TIndexCase {
    const char *Name;
    quint32 Seed;
    int Objects;
    std::vector<TEdit> Edits;
};

class TLayerIndexTest : public ::testing::TestWithParam<TIndexCase> {};

void Apply(TRandomDrawing &d, TEdit edit)
{
    switch (edit) {
    case MoveSome:
        // The same object may be picked more than once, so its moves can add up.
        for (int i = 0; i < 40; ++i)
            if (TGraphObject *object = d.AnyObject())
                object->MoveBy(d.Random.bounded(-3000, 3000), d.Random.bounded(-3000, 3000));
        break;
    case ReshapeSome:
        // The far end of lines and the last vertex of open and closed polylines.
        for (int i = 0; i < 60; ++i) {
            TGraphObject *object = d.AnyObject();
            const QPoint to(d.Random.bounded(-2000, 2000), d.Random.bounded(-2000, 2000));
            // The typeid test takes exact TLineObject instances only, while the dynamic_cast also
            // lets polygons through. Both branches set the point with index 1. Other shapes and
            // short polylines use up a turn, so fewer than 60 objects are reshaped.
            if (object && typeid(*object) == typeid(TLineObject))
                object->SetPoint(1, to);
            else if (auto *poly = dynamic_cast<TPolyLineObject *>(object); poly && poly->GetPointCount() > 2)
                poly->SetPoint(1, to);
        }
        break;
    case RetextLabels:
        // Label texts go from 3 or 4 characters, such as HK7, to 32, a change made through SetText
        // alone with no move.
        for (TLayer *layer : d.Layers)
            for (TGraphObject *object : layer->Snapshot())
                if (auto *label = dynamic_cast<TTextLabelObject *>(object))
                    label->SetText(QStringLiteral("a much longer text than before %1").arg(d.Random.bounded(10)));
        break;
    case MoveSelection:
        d.Picture.SelectInRect(-5000, -5000, 0, 1000, 2000);
        d.Picture.MoveSelectionBy(1700, -900);
        d.Picture.DeselectAll(nullptr, false);
        break;
    case DeleteAndUndo:
    case DeleteUndoRedo:
        d.Picture.SelectInRect(-2000, -6000, 0, 3000, 6000);
        d.Picture.DeleteSelectionWithUndo();
        // The first variant ends with the deleted objects back in their layers, the second with
        // them gone again after the redo.
        if (edit == DeleteAndUndo) {
            d.Picture.UndoLast();
        } else {
            d.Picture.UndoLast();
            d.Picture.RedoLast();
        }
        // Whatever undo or redo may leave selected is dropped, so the next edit starts with an
        // empty selection.
        d.Picture.DeselectAll(nullptr, false);
        break;
    case DeleteAllAndUndo:
        // More objects come back to each layer than it adds one by one: its index is built anew.
        d.Picture.SelectAll(0);
        d.Picture.DeleteSelectionWithUndo();
        d.Picture.UndoLast();
        d.Picture.DeselectAll(nullptr, false);
        break;
    case ScaleAll:
        for (TLayer *layer : d.Layers)
            layer->ScaleBy(0.5, 0.75);
        break;
    case AddMore:
        for (int i = 0; i < 50; ++i)
            d.Layers[size_t(d.Random.bounded(3))]->AddObject(d.MakeObject());
        break;
    }
}

TEST_P(TLayerIndexTest, IndexedAnswersEqualTheFullScanAfterEveryEdit)
{
    const TIndexCase &c = GetParam();
    TRandomDrawing drawing(c.Seed, c.Objects);
    // The first queries build the indexes; every edit after them must keep them true.
    EXPECT_EQ(drawing.Answers(), drawing.ScannedAnswers());
    for (size_t e = 0; e < c.Edits.size(); ++e) {
        Apply(drawing, c.Edits[e]);
        // Comparing after each edit, not just at the end, lets the message name the edit, counted
        // from 0, at which the answers first part.
        EXPECT_EQ(drawing.Answers(), drawing.ScannedAnswers()) << "after edit " << e;
    }
}

// The object counts suit the edits: Growing starts with 10 objects and has 110 after two AddMore
// steps, while AllBack spreads 3600 over three layers, about 1200 each, all returned by a single
// undo.
INSTANTIATE_TEST_SUITE_P(
    RandomDrawings, TLayerIndexTest,
    ::testing::Values(TIndexCase{"Sparse", 1, 60, {MoveSome, ReshapeSome}},
                      TIndexCase{"Dense", 2, 600, {MoveSome, MoveSelection, RetextLabels}},
                      TIndexCase{"DeleteUndo", 3, 500, {DeleteAndUndo, MoveSome, DeleteAndUndo}},
                      TIndexCase{"DeleteRedo", 4, 500, {DeleteUndoRedo, AddMore, ReshapeSome}},
                      TIndexCase{"Scaled", 5, 400, {ScaleAll, MoveSelection, DeleteAndUndo}},
                      TIndexCase{"Growing", 6, 10, {AddMore, AddMore, MoveSome, DeleteUndoRedo}},
                      TIndexCase{"AllBack", 7, 3600, {DeleteAllAndUndo, MoveSelection, DeleteAllAndUndo}}),
    [](const ::testing::TestParamInfo<TIndexCase> &info) { return std::string(info.param.Name); });

// Ties: of objects at the same distance the later one in the list wins, also when the index meets
// them in another order.
TEST(TLayerIndexTiesTest, TheLaterOfEquallyNearObjectsWins)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0x0000FF);
    std::vector<TTestBox *> boxes;
    // All 200 boxes cover the same square, so the point (5, 5) is equally far from each and only
    // the place in the list can decide.
    for (int i = 0; i < 200; ++i)
        boxes.push_back(new TTestBox(0, 0, 10, 10));
    for (TTestBox *box : boxes)
        layer->AddObject(box);
    EXPECT_EQ(layer->FindNearestObject(5, 5, false, 0, nullptr), boxes.back());
    EXPECT_EQ(picture.FindObjectAt(5, 5, 3, false, false, nullptr), boxes.back());
    // The last one moved away: the one before it wins now.
    boxes.back()->MoveBy(5000, 0);
    EXPECT_EQ(layer->FindNearestObject(5, 5, false, 0, nullptr), boxes[boxes.size() - 2]);
    // Moved back in front of every other (placed first in the list), it does not win.
    layer->RemoveObject(boxes.back());
    // Moved while outside the layer, the box returns with its old geometry and differs from the
    // others only by its place. It was inserted last but stands at 0, so a rule based on the time
    // of insertion would wrongly choose it.
    boxes.back()->MoveBy(-5000, 0);
    layer->InsertObject(boxes.back(), 0);
    EXPECT_EQ(layer->FindNearestObject(5, 5, false, 0, nullptr), boxes[boxes.size() - 2]);
    EXPECT_EQ(picture.FindObjectAt(5, 5, 3, false, false, nullptr), boxes[boxes.size() - 2]);
}

// A delete step that took objects one at a time (each its own batch) and in passes gives every
// layer its objects back at their old places in one pass.
struct TUndoOrderCase {
    const char *Name;
    std::vector<std::vector<int>> Batches; // the boxes taken, batch after batch
};

class TUndoDeleteOrderTest : public ::testing::TestWithParam<TUndoOrderCase> {};

TEST_P(TUndoDeleteOrderTest, UndoPutsEveryObjectBackAtItsPlace)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0x0000FF);
    std::vector<TGraphObject *> boxes;
    for (int i = 0; i < 12; ++i) {
        boxes.push_back(new TTestBox(i * 20, 0, 10, 10));
        layer->AddObject(boxes.back());
    }
    const std::vector<TGraphObject *> before = layer->Snapshot();
    TUndoDelete step(&picture);
    // The numbers name boxes by their original position, not by their place in the shrinking
    // layer, and a box may appear in one batch only. A batch of one goes through AddObject, which
    // takes the box out itself; larger ones are marked and taken in one pass.
    for (const std::vector<int> &batch : GetParam().Batches) {
        if (batch.size() == 1) {
            step.AddObject(boxes[size_t(batch.front())]);
            continue;
        }
        for (int i : batch)
            boxes[size_t(i)]->SetInEditList(TGraphObject::elTaking, true);
        // Opens the batch before the pass's objects are added. TakeMarkedObjects has already
        // removed them from the layer when AddDetached receives them with their indexes.
        step.BeginBatch();
        for (const auto &[object, index] : layer->TakeMarkedObjects(TGraphObject::elTaking))
            step.AddDetached(object, layer, index);
    }
    // Makes sure the boxes really left before the undo is judged. PassesAndSingles takes 3 + 1 + 3
    // + 1 = 8 of the 12, leaving 4.
    ASSERT_EQ(layer->Count(), qint32(before.size()) - step.Count());
    step.Execute(true, picture);
    EXPECT_EQ(layer->Snapshot(), before);
}

// The order of taking matters because places shift. Taken from the front, box 1 stands at place 0
// once box 0 is gone; taken from the back, box 10 is still at place 10. In the last case box 4 has
// moved to place 2 when its turn comes.
INSTANTIATE_TEST_SUITE_P(
    Batches, TUndoDeleteOrderTest,
    ::testing::Values(TUndoOrderCase{"OneByOneFromTheFront", {{0}, {1}, {2}, {3}}},
                      TUndoOrderCase{"OneByOneFromTheBack", {{11}, {10}, {9}}},
                      TUndoOrderCase{"OneByOneScattered", {{5}, {0}, {11}, {6}, {3}, {4}}},
                      TUndoOrderCase{"PassesAndSingles", {{2, 3, 7}, {0}, {8, 9, 11}, {5}}},
                      TUndoOrderCase{"EverythingInTwoPasses", {{0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11}}},
                      TUndoOrderCase{"LastFirstThenAPass", {{11}, {0, 1, 10}, {4}}}),
    [](const ::testing::TestParamInfo<TUndoOrderCase> &info) { return std::string(info.param.Name); });

// A group's members, scattered over two layers among other objects, leave their layers with the
// group and come back to their places.
TEST(TUndoDeleteGroupTest, AGroupsMembersComeBackToTheirPlacesOnEveryLayer)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    TLayer *first = BoxLayer(picture, QStringLiteral("A"), 0x0000FF);
    TLayer *second = BoxLayer(picture, QStringLiteral("B"), 0x00FF00);
    std::vector<TGraphObject *> members;
    for (int i = 0; i < 10; ++i) {
        auto *box = new TTestBox(i * 20, 0, 10, 10);
        (i % 2 ? second : first)->AddObject(box);
        // Leaves out boxes 1, 4 and 7, so the group has seven members: 0, 2, 6 and 8 on the first
        // layer, 3, 5 and 9 on the second. Each layer keeps at least one box that is not a member.
        if (i % 3 != 1)
            members.push_back(box);
    }
    for (TGraphObject *member : members)
        picture.Select(member, false);
    picture.Group();
    picture.DeselectAll(nullptr, false);
    ASSERT_EQ(picture.GroupLayer()->Count(), 1);
    TGraphObject *group = picture.GroupLayer()->At(0);
    // Taken after grouping, so the undo is measured against the lists as they stood just before
    // the delete.
    const std::vector<TGraphObject *> firstBefore = first->Snapshot(), secondBefore = second->Snapshot();
    TUndoDelete step(&picture);
    step.AddObject(group);
    // Adding the group alone brings its members into the step: 7 members and the group make 8, and
    // 3 boxes stay on the two layers.
    EXPECT_EQ(step.Count(), qint32(members.size()) + 1);
    EXPECT_EQ(first->Count() + second->Count(), 10 - qint32(members.size()));
    EXPECT_EQ(picture.GroupLayer()->Count(), 0);
    step.Execute(true, picture);
    EXPECT_EQ(first->Snapshot(), firstBefore);
    EXPECT_EQ(second->Snapshot(), secondBefore);
    ASSERT_EQ(picture.GroupLayer()->Count(), 1);
    // Read through the pointer taken before the delete, so the same group object must have
    // survived the round trip with its seven members.
    EXPECT_EQ(dynamic_cast<TGroupObject *>(group)->Members().size(), members.size());
}

} // namespace
