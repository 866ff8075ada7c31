/*
 * Exercises the undo and redo stacks of a drawing: how steps are recorded, limited, run, dropped
 * and freed. An edit adds a step to the undo stack and empties the redo stack; undoing runs the
 * newest step and leaves it to redo, and redoing takes it back. Steps own the objects they have
 * taken out of the drawing, so the tests check object identity and lifetime as well as positions.
 * The last test makes random edits, stores the drawing's bytes after each recorded one, and walks
 * the stacks all the way back and forth against those states.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/GroupObject.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <random>
#include <stdexcept>

namespace {

// The editor-wide undo depth for the lifetime of the guard.
class TUndoLimitScope {
public:
    // The old limit is read in the initializer, before the body overwrites it. The setting is
    // global, so a test that left it changed would alter the tests after it.
    explicit TUndoLimitScope(qint32 limit) : FOld(GlobalDrawConfig().GetMaxUndoLimit())
    {
        GlobalDrawConfig().SetMaxUndoLimit(limit);
    }
    ~TUndoLimitScope() { GlobalDrawConfig().SetMaxUndoLimit(FOld); }

private:
    qint32 FOld;
};

// Counts the boxes alive.
class TCountedBox : public TTestBox {
public:
    TCountedBox(qint32 x, qint32 y) : TTestBox(x, y, 10, 10) { ++Alive; }
    ~TCountedBox() override { --Alive; }
    // Static, so the count carries over between tests; a test that uses it sets it to 0 before
    // making its first box.
    static inline int Alive = 0;
};

// A step that runs a function.
class TProbeStep : public TDrawUndoItem {
public:
    explicit TProbeStep(std::function<void()> run) : FRun(std::move(run)) {}
    // Ignores the direction and the drawing. An exception from the function passes on to whoever
    // runs the step.
    void Execute(bool, TVectPicture &) override { FRun(); }

private:
    std::function<void()> FRun;
};

// The drawing as written, its objects numbered from 1 in list order first, so that equal drawings
// give equal bytes whatever numbers their objects got before.
QByteArray Stored(TVectPicture &picture)
{
    RegisterStreamClass<TTestBox>();
    TObjectStream stream;
    qint32 counter = 1;
    picture.NumberAndStore(stream, counter);
    return stream.MemoryData();
}

struct TPictureUndoTest : ::testing::Test {
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    // Empties the static clipboard while Picture still exists, so that copies made by one test do
    // not reach the next.
    ~TPictureUndoTest() override { TVectPicture::ClipBoard().reset(); }

    // The layer takes over the new box; the returned pointer is only for looking at it and dangles
    // once the layer or an undo step frees the box.
    TCountedBox *Counted(qint32 x, qint32 y)
    {
        auto *box = new TCountedBox(x, y);
        Layer->AddObject(box);
        return box;
    }
    // The selection is cleared first, so the step covers this object alone, or a group with its
    // members.
    void DeleteWithUndo(TGraphObject *object)
    {
        Picture.DeselectAll(nullptr, false);
        Picture.Select(object, false);
        Picture.DeleteSelectionWithUndo();
    }
};

TEST_F(TPictureUndoTest, WithLimitOneEachNewStepReplacesThePreviousOne)
{
    TUndoLimitScope limit(1);
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    Picture.Select(box, false);
    Picture.MoveSelectionBy(5, 0);
    Picture.MoveSelectionBy(0, 7);
    // The second move pushes the first out of the stack, so the count stays at 1.
    ASSERT_EQ(Picture.Undo()->Count(), 1);
    Picture.UndoLast();
    // Only the newest step was kept: the first move stays.
    EXPECT_EQ(box->GetX(), 5);
    EXPECT_EQ(box->GetY(), 0);
    EXPECT_FALSE(Picture.CanUndo());
}

TEST_F(TPictureUndoTest, UndoingAPasteAndRedoingItRestoresTheSameInstances)
{
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    Picture.Select(box, false);
    ASSERT_TRUE(Picture.Copy());
    Picture.PasteAt(50, 10);
    ASSERT_EQ(Layer->Count(), 2);
    // Remembered to compare the instance after the redo. Older steps refer to objects by pointer,
    // so a redo that made a fresh copy would leave them pointing at the wrong object.
    TGraphObject *pasted = Layer->At(1);
    Picture.UndoLast();
    EXPECT_EQ(Layer->Count(), 1);
    EXPECT_TRUE(Picture.CanRedo());
    Picture.RedoLast();
    ASSERT_EQ(Layer->Count(), 2);
    EXPECT_EQ(Layer->At(1), pasted);
    EXPECT_EQ(pasted->GetX(), 50);
    EXPECT_TRUE(Picture.CanUndo());
    EXPECT_FALSE(Picture.CanRedo());
}

TEST_F(TPictureUndoTest, ANewEditAfterUndoEmptiesRedoAndFreesWhatItHeld)
{
    TCountedBox::Alive = 0;
    TCountedBox *box = Counted(0, 0);
    // Recorded as inserted, so that undoing it takes the box out into the redo step.
    Picture.Undo()->Add(std::make_unique<TDrawUndoPaste>())->AddObject(box);
    Picture.UndoLast();
    EXPECT_EQ(Layer->Count(), 0);
    EXPECT_EQ(TCountedBox::Alive, 1); // held by the redo step
    ASSERT_TRUE(Picture.CanRedo());
    TTestBox *other = BoxOn(*Layer, 40, 0, 10, 10);
    Picture.Select(other, false);
    // The move adds a step, which drops the redo step and with it the box it owned. From here on
    // the pointer box dangles.
    Picture.MoveSelectionBy(1, 1);
    EXPECT_FALSE(Picture.CanRedo());
    EXPECT_EQ(TCountedBox::Alive, 0);
}

TEST_F(TPictureUndoTest, UndoOnAnEmptyStackDoesNothingAndAStepRunsUnderTheWaitCursor)
{
    const QByteArray before = Stored(Picture);
    Picture.UndoLast();
    Picture.RedoLast();
    EXPECT_EQ(Stored(Picture), before);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    bool cursorShown = false;
    // The cursor can only be seen while the step runs, so the probe looks at it from inside
    // UndoLast; afterwards it must be gone again.
    Picture.Undo()->Add(std::make_unique<TProbeStep>([&] { cursorShown = QGuiApplication::overrideCursor() != nullptr; }));
    Picture.UndoLast();
    EXPECT_TRUE(cursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TPictureUndoTest, AFailingStepShowsTheErrorAndEmptiesBothStacks)
{
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    Picture.Select(box, false);
    Picture.MoveSelectionBy(3, 0);
    // The undone move fills the redo stack, so that the failure below has something to empty on
    // both sides.
    Picture.UndoLast();
    ASSERT_TRUE(Picture.CanRedo());
    // Add drops the redo steps, and the redo check after the failure would then prove nothing, so
    // the step goes in through Push.
    Picture.Undo()->Push(std::make_unique<TProbeStep>([] { throw std::runtime_error("kaputt"); }));
    TBoxCapture boxes;
    Picture.UndoLast();
    // The exception does not leave UndoLast. It is shown as message 2696 with its text as the
    // first argument.
    EXPECT_EQ(boxes.Numbers, QList<qint64>{2696});
    ASSERT_EQ(boxes.Args.size(), 1);
    EXPECT_EQ(boxes.Args.front().value(0).toString(), QStringLiteral("kaputt"));
    EXPECT_FALSE(Picture.CanUndo());
    EXPECT_FALSE(Picture.CanRedo());
    // No step may stay marked as current after the exception, or later edits would meet a step
    // that no longer exists.
    EXPECT_EQ(CurrentUndoItem(), nullptr);
    // The drawing stays usable.
    Picture.MoveSelectionBy(1, 0);
    EXPECT_TRUE(Picture.CanUndo());
}

TEST_F(TPictureUndoTest, FrozenLayersAreNeitherMovedNorCollected)
{
    TLayer *frozen = BoxLayer(Picture, QStringLiteral("F"), 0);
    TTestBox *free = BoxOn(*Layer, 0, 0, 10, 10);
    TTestBox *fixed = BoxOn(*frozen, 20, 0, 10, 10);
    // Built and run by hand, outside the stacks, with the distance set directly.
    TUndoMove move;
    move.AddObject(free);
    move.AddObject(fixed);
    move.DX = 5;
    // Frozen after both objects were added, so it is Execute that has to leave the second one
    // alone.
    frozen->SetFrozen(true);
    move.Execute(true, Picture);
    EXPECT_EQ(free->GetX(), 5);
    EXPECT_EQ(fixed->GetX(), 20);

    std::unique_ptr<TUndoDelete> deletion = Picture.CreateUndoDelete(2);
    // Adding to a deletion takes the object out of its layer at once, without Execute: the open
    // layer is empty afterwards, while the object on the frozen layer is refused and stays.
    deletion->AddObject(free);
    deletion->AddObject(fixed);
    EXPECT_EQ(deletion->Count(), 1);
    EXPECT_EQ(frozen->Count(), 1);
    EXPECT_EQ(Layer->Count(), 0);
}

TEST_F(TPictureUndoTest, ADeletedObjectBelongsToItsStepUntilTheStepGoes)
{
    TCountedBox::Alive = 0;
    TUndoLimitScope limit(2);
    DeleteWithUndo(Counted(0, 0));
    DeleteWithUndo(Counted(20, 0));
    EXPECT_EQ(TCountedBox::Alive, 2);
    // For a moment three boxes exist. The limit of 2 then drops the first step, and its box is
    // freed with it.
    DeleteWithUndo(Counted(40, 0)); // the oldest step goes with its box
    EXPECT_EQ(TCountedBox::Alive, 2);
    // Clearing the stack frees the two boxes still held by their steps.
    Picture.ClearUndo();
    EXPECT_EQ(TCountedBox::Alive, 0);
}

TEST_F(TPictureUndoTest, AFreedObjectIsForgottenByTheStepsThatReferToIt)
{
    TTestBox *gone = BoxOn(*Layer, 0, 0, 10, 10);
    TTestBox *kept = BoxOn(*Layer, 20, 0, 10, 10);
    Picture.SelectAll(0);
    Picture.MoveSelectionBy(5, 0);
    Picture.DeselectAll(nullptr, false);
    // The destructor takes the object out of its layer and out of the move step. If the step kept
    // the pointer, the undo below would touch freed memory.
    delete gone;
    Picture.UndoLast();
    // The move took the box from 20 to 25, and the undo still brings back the object that is left.
    EXPECT_EQ(kept->GetX(), 20);
    ASSERT_EQ(Layer->Count(), 1);
}

TEST_F(TPictureUndoTest, UngroupingKeepsTheGroupInItsStepAndFreesItWithoutOne)
{
    BoxOn(*Layer, 0, 0, 10, 10);
    BoxOn(*Layer, 20, 0, 10, 10);
    Picture.SelectAll(0);
    Picture.Group();
    // Kept to check that undoing the ungrouping returns this very group and not a rebuilt one.
    TGraphObject *group = Picture.GroupLayer()->At(0);
    Picture.Ungroup();
    EXPECT_EQ(Picture.GroupLayer()->Count(), 0);
    EXPECT_EQ(Layer->At(0)->GetGroup(), nullptr);
    Picture.UndoLast();
    ASSERT_EQ(Picture.GroupLayer()->Count(), 1);
    EXPECT_EQ(Picture.GroupLayer()->At(0), group);
    EXPECT_EQ(Layer->At(0)->GetGroup(), group);
    Picture.RedoLast();
    EXPECT_EQ(Picture.GroupLayer()->Count(), 0);
    // Two steps are on the stack, grouping and ungrouping. This undoes the ungrouping again, so
    // that the next undo reaches the grouping itself.
    Picture.UndoLast();
    ASSERT_EQ(Picture.GroupLayer()->Count(), 1);
    // Undoing the grouping leaves the group to the redo step; a new step drops that step and
    // the group with it (the sanitizer's leak check sees the rest).
    Picture.UndoLast();
    EXPECT_EQ(Picture.GroupLayer()->Count(), 0);
    EXPECT_EQ(Layer->At(0)->GetGroup(), nullptr);
    ASSERT_TRUE(Picture.CanRedo());
    // An empty move is enough, as adding any step empties the redo stack.
    Picture.Undo()->Add(std::make_unique<TUndoMove>());
    EXPECT_FALSE(Picture.CanRedo());

    // With undo off there is no step to take the group over, so Ungroup has to free it itself. The
    // count only shows that it left the layer; a leak would show in the leak check.
    Picture.SetUndoEnabled(false);
    Picture.SelectAll(0);
    Picture.Group();
    ASSERT_EQ(Picture.GroupLayer()->Count(), 1);
    Picture.Ungroup();
    EXPECT_EQ(Picture.GroupLayer()->Count(), 0);
}

TEST_F(TPictureUndoTest, AGroupDeletedAndBroughtBackLeavesNoMarkForTheNextDeletion)
{
    TTestBox *first = BoxOn(*Layer, 0, 0, 10, 10);
    TTestBox *second = BoxOn(*Layer, 20, 0, 10, 10);
    TTestBox *third = BoxOn(*Layer, 40, 0, 10, 10);
    Picture.Select(first, false);
    Picture.Select(second, true);
    Picture.Group();
    TGraphObject *group = Picture.GroupLayer()->At(0);
    // Deleting the group takes its two members along, so only the third box is left in the layer.
    DeleteWithUndo(group);
    EXPECT_EQ(Layer->Count(), 1);
    EXPECT_EQ(Picture.GroupLayer()->Count(), 0);
    Picture.UndoLast();
    ASSERT_EQ(Layer->Count(), 3);
    ASSERT_EQ(Picture.GroupLayer()->Count(), 1);
    // The deletion marks objects while it collects them. A mark left over after the undo could
    // mislead the next deletion about the group and its members. The casts give the list a single
    // element type.
    for (TGraphObject *object : {static_cast<TGraphObject *>(first), static_cast<TGraphObject *>(second), group})
        EXPECT_FALSE(object->InEditList(TGraphObject::elTaking | TGraphObject::elDeleteStep));
    DeleteWithUndo(third);
    EXPECT_EQ(Layer->Count(), 2);
    EXPECT_EQ(Picture.GroupLayer()->Count(), 1);
    EXPECT_EQ(Layer->IndexOfObject(first), 0);
    EXPECT_EQ(Layer->IndexOfObject(second), 1);
    Picture.UndoLast();
    // The box returns to its old place at the end, not merely to the layer, since list order is
    // part of the stored drawing.
    EXPECT_EQ(Layer->IndexOfObject(third), 2);
}

TEST_F(TPictureUndoTest, DeletionsAddedToTheLastStepUndoAsOne)
{
    TTestBox *first = BoxOn(*Layer, 0, 0, 10, 10);
    TTestBox *second = BoxOn(*Layer, 20, 0, 10, 10);
    BoxOn(*Layer, 40, 0, 10, 10);
    Picture.DeleteObject(first, false, true, true);
    // The two calls differ only in the second argument besides the object. True makes this
    // deletion join the step of the first one, which leaves a single step with sub-items.
    Picture.DeleteObject(second, true, true, true);
    ASSERT_EQ(Picture.Undo()->Count(), 1);
    EXPECT_NE(dynamic_cast<TUndoSubItems *>(Picture.Undo()->LastItem()), nullptr);
    EXPECT_EQ(Picture.Undo()->LastItem()->GetCaption(), QStringLiteral("Objekte löschen"));
    const QByteArray deleted = Stored(Picture);
    Picture.UndoLast();
    ASSERT_EQ(Layer->Count(), 3);
    EXPECT_EQ(Layer->At(0), first);
    // When it was deleted this box stood at index 0, because the first one had gone already. After
    // the undo both must be back at 0 and 1.
    EXPECT_EQ(Layer->At(1), second);
    Picture.RedoLast();
    EXPECT_EQ(Layer->Count(), 1);
    EXPECT_EQ(Stored(Picture), deleted);
}

// The table of drawn objects: one row per object of the user layers, column 0 its identifier.
class TIdTable : public TDrawnObjectTable {
public:
    explicit TIdTable(TVectPicture &picture) : FPicture(picture) {}
    // Built anew on each call from the current layers, so a row number holds only until an object
    // is added, removed or moved to another layer. Groups are not listed, as they lie in the group
    // layer.
    std::vector<TGraphObject *> Rows() const
    {
        std::vector<TGraphObject *> rows;
        for (qint32 l = 0; l < FPicture.LayerCount(); ++l)
            for (TGraphObject *object : FPicture.Layer(l)->Snapshot())
                rows.push_back(object);
        return rows;
    }
    // Gives -1 for an object that is not in the user layers of this drawing.
    qint32 RowOf(const TGraphObject *object) const override
    {
        const auto rows = Rows();
        const auto at = std::find(rows.begin(), rows.end(), object);
        return at == rows.end() ? -1 : qint32(at - rows.begin());
    }
    qint32 CurrentColumn() const override { return 0; }
    // The checked access throws on a bad row; -1 turns into a huge index and throws as well.
    QString CellText(qint32 row, qint32) const override { return Rows().at(size_t(row))->GetIdStr(); }
    void WriteCell(qint32 row, qint32, const QString &text) override { Rows().at(size_t(row))->SetIdStr(text); }

private:
    TVectPicture &FPicture;
};

TEST_F(TPictureUndoTest, CellEditsOfDrawnObjectsAreUndoneAndRedone)
{
    TIdTable table(Picture);
    // Makes this the open table until the end of the test. It is declared after the table and so
    // goes first, which keeps the pointer from outliving it. The cast lets the template deduce the
    // base pointer type.
    TScopedValue open(OpenDrawnObjectTable(), static_cast<TDrawnObjectTable *>(&table));
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    box->SetIdStr(QStringLiteral("A1"));
    // Must come before the new text is set, because the step keeps the text it finds now, A1.
    box->RecordUndoStep();
    box->SetIdStr(QStringLiteral("B2"));
    ASSERT_EQ(Picture.Undo()->Count(), 1);
    EXPECT_EQ(Picture.Undo()->LastItem()->GetCaption(), QStringLiteral("Text schreiben"));
    Picture.UndoLast();
    EXPECT_EQ(box->GetIdStr(), QStringLiteral("A1"));
    Picture.RedoLast();
    EXPECT_EQ(box->GetIdStr(), QStringLiteral("B2"));
    Picture.UndoLast();
    EXPECT_EQ(box->GetIdStr(), QStringLiteral("A1"));
    // An object that the table does not list is selected, and no other row is written.
    TVectPicture other;
    TTestBox *outside = BoxOn(*BoxLayer(other, QStringLiteral("X"), 0), 0, 0, 5, 5);
    // The step names an object of another drawing, for which RowOf gives -1, so there is no row to
    // write to.
    TUndoChangeCell step(outside, 0, QStringLiteral("Z"));
    step.Execute(true, Picture);
    EXPECT_EQ(box->GetIdStr(), QStringLiteral("A1"));
    EXPECT_TRUE(outside->GetSelected());
}

// ---------------------------------------------------------------- 200 random edits

class TRandomEdits {
public:
    // The three layers are made before the first state is stored, so they are in each state and no
    // step has to create them.
    TRandomEdits(TVectPicture &picture, unsigned seed) : FPicture(picture), FRandom(seed)
    {
        for (const char *name : {"A", "B", "C"})
            FLayers.push_back(BoxLayer(picture, QString::fromLatin1(name), 0x404040));
    }

    // One edit; false when it found nothing to act on (nothing recorded then).
    bool Edit()
    {
        // Comparing counts works only while the undo limit is not reached. On a full stack a new
        // step replaces the oldest, the count stays the same and the edit would look like nothing.
        const qint32 before = FPicture.Undo()->Count();
        FPicture.DeselectAll(nullptr, false);
        switch (Pick(9)) {
        case 0: Add(); break;
        // The comma expression turns the void call into a bool, so that the selection can guard it
        // with a short circuit.
        case 1: SelectSome() && (FPicture.MoveSelectionBy(Pick(200) - 100, Pick(200) - 100), true); break;
        case 2: SelectSome() && (FPicture.DeleteSelectionWithUndo(), true); break;
        case 3: SelectSome(2) && (FPicture.Group(), true); break;
        case 4: SelectGroup() && (FPicture.Ungroup(), true); break;
        case 5:
            if (SelectSome() && FPicture.Copy())
                FPicture.PasteAt(Pick(4000) - 2000, Pick(4000) - 2000);
            break;
        // A mirror can be refused at the edge of the drawing area; nothing is recorded then and
        // Edit returns false.
        case 6: SelectSome() && Mirror(); break;
        case 7: SelectSome() && (FPicture.MoveSelectionToLayer(FLayers[size_t(Pick(3))]), true); break;
        default: EditCell(); break;
        }
        FPicture.DeselectAll(nullptr, false);
        return FPicture.Undo()->Count() != before;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1. The sequence for a seed may differ between
    // standard libraries, as the distribution is not fixed by the standard.
    qint32 Pick(qint32 n) { return std::uniform_int_distribution<qint32>(0, n - 1)(FRandom); }

    // Members of a group are left out, because the group stands for them and is listed after the
    // single objects.
    std::vector<TGraphObject *> Objects() const
    {
        std::vector<TGraphObject *> objects;
        for (TLayer *layer : FLayers)
            for (TGraphObject *object : layer->Snapshot())
                if (!object->GetGroup())
                    objects.push_back(object);
        for (TGraphObject *group : FPicture.GroupLayer()->Snapshot())
            objects.push_back(group);
        return objects;
    }

    void Add()
    {
        auto *box = new TTestBox(Pick(6000) - 3000, Pick(6000) - 3000, 10 + Pick(50), 10 + Pick(50));
        FLayers[size_t(Pick(3))]->AddObject(box);
        // The box went into the layer directly, so its step is added by hand, recorded as
        // inserted.
        FPicture.Undo()->Add(std::make_unique<TDrawUndoPaste>())->AddObject(box);
    }

    bool SelectSome(size_t least = 1)
    {
        const auto objects = Objects();
        if (objects.size() < least)
            return false;
        for (TGraphObject *object : objects)
            if (Pick(3) == 0)
                FPicture.Select(object, false);
        // Fills up from the front when chance chose too few. With least 2 and nothing chosen,
        // objects 0 and 1 are taken.
        for (size_t i = 0; FPicture.Selection().size() < least && i < objects.size(); ++i)
            FPicture.Select(objects[i], false);
        return FPicture.Selection().size() >= least;
    }

    bool SelectGroup()
    {
        // Also keeps Pick from being called with 0, which would be an empty range.
        if (FPicture.GroupLayer()->Count() == 0)
            return false;
        FPicture.Select(FPicture.GroupLayer()->At(Pick(FPicture.GroupLayer()->Count())), false);
        return true;
    }

    bool Mirror()
    {
        // Either 0, for no snapping, or 10.
        const qint32 grid = Pick(2) * 10;
        switch (Pick(4)) {
        case 0: return FPicture.MirrorToLeft(grid);
        case 1: return FPicture.MirrorToRight(grid);
        case 2: return FPicture.MirrorToTop(grid);
        default: return FPicture.MirrorToBottom(grid);
        }
    }

    void EditCell()
    {
        const auto objects = Objects();
        std::vector<TGraphObject *> plain;
        // Groups are skipped because the open table lists only objects of the user layers, and the
        // step needs a row to write to.
        for (TGraphObject *object : objects)
            if (!dynamic_cast<TGroupObject *>(object))
                plain.push_back(object);
        if (plain.empty())
            return;
        TGraphObject *object = plain[size_t(Pick(qint32(plain.size())))];
        object->RecordUndoStep();
        object->SetIdStr(QStringLiteral("K%1").arg(Pick(1000)));
    }

    TVectPicture &FPicture;
    std::mt19937 FRandom;
    std::vector<TLayer *> FLayers;
};

TEST(TPictureUndoRandomTest, TwoHundredEditsUndoAndRedoToTheSameBytes)
{
    TDrawToolStateScope tools;
    TMessageCapture messages;
    TVectPicture picture;
    TIdTable table(picture);
    TScopedValue open(OpenDrawnObjectTable(), static_cast<TDrawnObjectTable *>(&table));
    TRandomEdits edits(picture, 20261215);
    // Entry i is the drawing after i recorded steps, and entry 0 is the drawing with its three
    // empty layers.
    std::vector<QByteArray> states{Stored(picture)};
    int recorded = 0;
    for (int i = 0; i < 200; ++i)
        if (edits.Edit()) {
            states.push_back(Stored(picture));
            ++recorded;
        }
    // Guards against a run in which most edits found nothing to do and the comparison would say
    // little.
    ASSERT_GT(recorded, 150);
    // Shows that each counted edit recorded exactly one step and that the limit dropped none,
    // which the walk back to entry 0 relies on.
    ASSERT_EQ(picture.Undo()->Count(), recorded);
    for (int i = recorded; i > 0; --i) {
        picture.UndoLast();
        // Undoing step i has to give the state before it. Comparing after each step names the
        // first one that goes wrong.
        ASSERT_EQ(Stored(picture), states[size_t(i - 1)]) << "undo of step " << i;
    }
    EXPECT_FALSE(picture.CanUndo());
    for (int i = 1; i <= recorded; ++i) {
        picture.RedoLast();
        ASSERT_EQ(Stored(picture), states[size_t(i)]) << "redo of step " << i;
    }
    EXPECT_FALSE(picture.CanRedo());
    // There is no fixture here to empty the static clipboard, which the random pastes have filled.
    TVectPicture::ClipBoard().reset();
}

} // namespace
