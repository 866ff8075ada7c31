#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/BlocksGroup.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/objects/ShapeHints.h"
#include "graph/document/VectPicture.h"
#include "lib/collections/SortedCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFormat.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>
#include <cmath>

namespace {

constexpr double KDeg = M_PI / 180;

class TShiftKeyboard : public TDrawingKeyboard {
public:
    bool Shift = false;
    bool IsKeyDown(TDrawKey key) const override { return key == TDrawKey::Shift && Shift; }
};

// An entry whose drawing is a line box from (left, top) to (right, bottom).
TCatBlockItem *Entry(const QString &symbol, qint32 flags, QRect box)
{
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(symbol);
    entry->SetBlockFlags(flags);
    auto *line = new TLineObject(box.left(), box.top(), box.right(), box.bottom());
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(line);
    return entry;
}

class BlockObjectTest : public ::testing::Test {
protected:
    TCat Cat;
    TVectPicture Picture;

    void SetUp() override { Picture.CatalogueLink = &Cat; }

    TBlockObject *Place(const QString &symbol, qint32 x, qint32 y)
    {
        auto *block = new TBlockObject(x, y);
        Picture.FindDefaultLayer()->AddObject(block);
        block->SetBlockSymbol(symbol);
        return block;
    }
};

// Rotation grips: Shift snaps to 15 degrees, the 90-degree grip to right angles (halves to even).
TEST_F(BlockObjectTest, RotationGripSnapping)
{
    Cat.AddItem(Entry(QStringLiteral("R"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(-10, -10), QPoint(10, 10))),
                true);
    TShiftKeyboard keyboard;
    TDrawingKeyboardScope scope(&keyboard);
    struct Case {
        qint32 Grip;
        bool Shift;
        double Towards, Expected;
    } cases[] = {
        {TCustomBlockObject::KRotateGrip, true, 20, 15},  {TCustomBlockObject::KRotateGrip, true, 23, 30},
        {TCustomBlockObject::KRotateGrip, false, 23, 23}, {TCustomBlockObject::KRotate90Grip, false, 40, 0},
        {TCustomBlockObject::KRotate90Grip, false, 50, 90}, {TCustomBlockObject::KRotate90Grip, true, 40, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Towards);
        TBlockObject *block = Place(QStringLiteral("R"), 1000, 1000);
        keyboard.Shift = c.Shift;
        const qint32 x = 1000 + qint32(std::lround(1000 * std::cos(c.Towards * KDeg)));
        const qint32 y = 1000 + qint32(std::lround(1000 * std::sin(c.Towards * KDeg)));
        block->DragHandle(c.Grip, x, 0, 0, 0, 0, y);
        EXPECT_NEAR(block->GetRotation() / KDeg, c.Expected, 0.1);
    }
}

// Without SmoothRotation the own rotation stays 0.
TEST_F(BlockObjectTest, RotationHeldWithoutSmoothRotation)
{
    Cat.AddItem(Entry(QStringLiteral("FIX"), 0, QRect(QPoint(0, 0), QPoint(10, 10))), true);
    TBlockObject *block = Place(QStringLiteral("FIX"), 0, 0);
    block->SetRotation(1.0);
    EXPECT_EQ(block->GetRotation(), 0);
    block->DragHandle(TCustomBlockObject::KRotateGrip, 0, 0, 0, 0, 0, 100);
    EXPECT_EQ(block->GetRotation(), 0);
}

// Mirrored about x = a the extents box is mirrored exactly, also for an asymmetric entry.
TEST_F(BlockObjectTest, MirrorAboutALineMirrorsTheExtentsBox)
{
    Cat.AddItem(Entry(QStringLiteral("ASYM"), TCatBlockItem::bfHasMirrorV | TCatBlockItem::bfHasMirrorH,
                      QRect(QPoint(10, 5), QPoint(40, 25))),
                true);
    TBlockObject *block = Place(QStringLiteral("ASYM"), 100, 300);
    const QRect before = block->BlockBounds();
    block->MirrorH(200);
    EXPECT_TRUE(block->GetMirrorH());
    EXPECT_EQ(block->GetBlockEntry()->GetMirrorKind(), TCatBlockItem::mkV);
    const QRect after = block->BlockBounds();
    EXPECT_EQ(after.left(), 400 - before.right());
    EXPECT_EQ(after.right(), 400 - before.left());
    block->MirrorV(0);
    const QRect flipped = block->BlockBounds();
    EXPECT_EQ(flipped.top(), -after.bottom());
    EXPECT_EQ(flipped.bottom(), -after.top());
    EXPECT_EQ(block->GetBlockEntry()->GetMirrorKind(), TCatBlockItem::mkHV);
}

// A mirror the entry does not allow is refused; the mirror grips follow the mouse side.
TEST_F(BlockObjectTest, MirrorGripsAndRefusedMirrors)
{
    Cat.AddItem(Entry(QStringLiteral("V"), TCatBlockItem::bfHasMirrorV, QRect(QPoint(0, 0), QPoint(20, 10))), true);
    TBlockObject *block = Place(QStringLiteral("V"), 500, 500);
    block->DragHandle(TCustomBlockObject::KMirrorHGrip, 400, 0, 0, 0, 0, 500);
    EXPECT_TRUE(block->GetMirrorH());
    EXPECT_EQ(block->GetBlockEntry()->GetMirrorKind(), TCatBlockItem::mkV);
    block->DragHandle(TCustomBlockObject::KMirrorVGrip, 500, 0, 0, 0, 0, 600);
    EXPECT_FALSE(block->GetMirrorV()) << "the entry has no HasMirrorH";
    block->DragHandle(TCustomBlockObject::KMirrorHGrip, 600, 0, 0, 0, 0, 500);
    EXPECT_FALSE(block->GetMirrorH());
    EXPECT_EQ(block->GetBlockEntry()->GetMirrorKind(), TCatBlockItem::mkBase);
}

TEST_F(BlockObjectTest, CopyHoldsTwoReferences)
{
    TCatBlockItem *entry = Entry(QStringLiteral("C"), 0, QRect(QPoint(0, 0), QPoint(10, 10)));
    Cat.AddItem(entry, true);
    TCustomLinkedBlockObject block(0, 0);
    block.SetBlock(entry);
    EXPECT_EQ(entry->GetRefCount(), 1);
    {
        std::unique_ptr<TStreamableObject> copy(block.MakeCopy());
        EXPECT_EQ(static_cast<TCustomLinkedBlockObject *>(copy.get())->GetBlock(), entry);
        EXPECT_EQ(entry->GetRefCount(), 3);
    }
    EXPECT_EQ(entry->GetRefCount(), 2) << "the copy releases one of its two";
}

// Resize grips: the new size comes from the entry's selector points; out of limits stops early.
TEST_F(BlockObjectTest, ResizeGripSetsTheSize)
{
    TCatBlockItem *entry = Entry(QStringLiteral("G"), 0, QRect(QPoint(0, -20), QPoint(40, 0)));
    entry->RestoreRefPoints();
    const QPoint corners[4] = {QPoint(0, 0), QPoint(40, 0), QPoint(0, -20), QPoint(40, -20)};
    for (int i = 0; i < 4; ++i) {
        auto *selector = new TRelativeSelectorPointObject(corners[i].x(), corners[i].y());
        selector->SetOrder(-1 - i);
        entry->GetVectPicture()->FindDefaultLayer()->AddObject(selector);
    }
    entry->ExtractRefPoints();
    Cat.AddItem(entry, true);
    TBlockObject *block = Place(QStringLiteral("G"), 100, 100);
    block->DragHandle(-4, 100 + 60, 0, 0, 0, 0, 100 - 30);
    EXPECT_EQ(block->GetFixedWidth(), 60);
    EXPECT_EQ(block->GetFixedHeight(), -30);
    EXPECT_FALSE(block->GetMirrorH());
    EXPECT_FALSE(block->GetMirrorV());
    EXPECT_EQ(QPoint(block->GetX(), block->GetY()), QPoint(120, 90)) << "the grip ends under the mouse";
    block->DragHandle(-4, block->GetX() + 2, 0, 0, 0, 0, block->GetY() - 30);
    EXPECT_EQ(block->GetFixedWidth(), 2) << "taken, but out of limits: nothing else happens";
    EXPECT_FALSE(block->SizeWithinLimits());
}

// A connectable block dropped where nothing is found stays unattached and stores owner id -1.
TEST_F(BlockObjectTest, ConnectableBlockDroppedOnNothing)
{
    TCatBlockItem *entry = Entry(QStringLiteral("K"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(0, 0), QPoint(10, 10)));
    entry->RestoreRefPoints();
    auto *point = new TRelativeInsertionPointObject(5, 0);
    point->SetLayerId(0);
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(point);
    entry->ExtractRefPoints();
    Cat.AddItem(entry, true);
    // Something far away on the same layer is not what the block was dropped on.
    Picture.FindDefaultLayer()->AddObject(new TLineObject(0, 0, 100, 0));
    auto *block = new TConnectableBlockObject(3000, 3000);
    Picture.FindDefaultLayer()->AddObject(block);
    block->SetBlock(entry);
    block->SetAddedRotation(0.5);
    EXPECT_TRUE(block->ConnectEnds(nullptr));
    EXPECT_EQ(block->GetAddedRotation(), 0);
    EXPECT_EQ(block->GetInsertOffset(), QPoint(0, 0));
    EXPECT_EQ(block->GetOwnerObject(), nullptr);

    TObjectStream stream;
    stream.WriteObject(block);
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(stream.ReadObject());
    auto *back = dynamic_cast<TConnectableBlockObject *>(read.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetStoredOwnerId(), -1);
    EXPECT_EQ(stream.BytesLeft(), 0);
}

// A stored block record carries its mirror flags, angle and symbol.
TEST_F(BlockObjectTest, BlockRecordRoundTrips)
{
    Cat.AddItem(Entry(QStringLiteral("S"), TCatBlockItem::bfSmoothRotation | TCatBlockItem::bfHasMirrorV,
                      QRect(QPoint(0, 0), QPoint(10, 10))),
                true);
    TBlockObject *block = Place(QStringLiteral("S"), 10, 20);
    block->SetRotation(0.75);
    block->SetMirrorH(true);
    TObjectStream stream;
    stream.WriteObject(block);
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(stream.ReadObject());
    auto *back = dynamic_cast<TBlockObject *>(read.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetBlockSymbol(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(back->GetRotation(), 0.75);
    EXPECT_EQ(back->GetObjClass(), TBlockObject::KObjClass);
    Picture.FindDefaultLayer()->AddObject(back);
    read.release();
    back->Recalculate();
    EXPECT_TRUE(back->GetMirrorH());
    EXPECT_EQ(back->GetBlockEntry()->GetMirrorKind(), TCatBlockItem::mkV);
}

// A connectable block at (x, y) whose record carries the insert offset, read back.
std::unique_ptr<TConnectableBlockObject> ConnectableWithOffset(qint32 x, qint32 y, QPoint offset)
{
    TConnectableBlockObject block(x, y);
    TObjectStream stream;
    stream.WriteObject(&block);
    // The record ends with X, Y of the offset, the owner id and the added rotation.
    stream.SetPosition(stream.GetSize() - 20);
    stream.WriteInteger(offset.x());
    stream.WriteInteger(offset.y());
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(stream.ReadObject());
    auto *back = dynamic_cast<TConnectableBlockObject *>(read.get());
    if (!back)
        return nullptr;
    read.release();
    return std::unique_ptr<TConnectableBlockObject>(back);
}

// Attached to a partner, the block turns to the partner's angle and moves so that its insertion
// offset, turned with it, starts from where its insertion point was; the move joins the last undo
// step and is undone with it.
TEST_F(BlockObjectTest, ConnectableBlockFollowsThePartnerItAttachesTo)
{
    TCatBlockItem *entry = Entry(QStringLiteral("K"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(0, 0), QPoint(10, 10)));
    Cat.AddItem(entry, true);
    const struct {
        QPoint PartnerEnd;
        QPoint Position;
        double Angle;
    } cases[] = {
        {QPoint(100, 0), QPoint(100, 100), 0},         // along the block: nothing changes
        {QPoint(0, 100), QPoint(110, 110), M_PI / 2},  // turned a right angle
        {QPoint(-100, 0), QPoint(120, 100), M_PI},     // turned back
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Angle);
        TVectPicture picture;
        picture.CatalogueLink = &Cat;
        auto *partner = new TLineObject(0, 0, c.PartnerEnd.x(), c.PartnerEnd.y());
        picture.FindDefaultLayer()->AddObject(partner);
        std::unique_ptr<TConnectableBlockObject> made = ConnectableWithOffset(100, 100, QPoint(10, 0));
        ASSERT_TRUE(made);
        TConnectableBlockObject *block = made.release();
        picture.FindDefaultLayer()->AddObject(block);
        block->SetBlock(entry);
        ASSERT_EQ(block->GetInsertOffset(), QPoint(10, 0));
        auto step = std::make_unique<TUndoMove>();
        step->AddObject(partner);
        picture.Undo()->Add(std::move(step));
        partner->AttachChild(block);
        EXPECT_EQ(QPoint(block->GetX(), block->GetY()), c.Position);
        EXPECT_NEAR(block->GetTotalAngle(), c.Angle, 1e-9);
        EXPECT_EQ(picture.Undo()->Count(), 1) << "joined the last step";
        picture.UndoLast();
        EXPECT_EQ(QPoint(block->GetX(), block->GetY()), QPoint(100, 100));
        partner->DetachChild(block);
    }
}

// Connectable blocks and groups wait in the connection queue while they are inserted and attach
// to class 130 and to their own class + 70.
TEST_F(BlockObjectTest, ConnectableBlocksAndGroupsQueueAndLinkTheirClasses)
{
    auto *block = new TConnectableBlockObject(0, 0);
    auto *group = new TConnectableBlocksGroup(50, 0);
    for (TGraphObject *object : std::initializer_list<TGraphObject *>{block, group}) {
        SCOPED_TRACE(object->GetObjClass());
        Picture.FindDefaultLayer()->AddObject(object);
        object->AfterInsert();
        EXPECT_NE(std::find(Picture.ConnectionQueue().begin(), Picture.ConnectionQueue().end(), object),
                  Picture.ConnectionQueue().end());
        object->DetachFromPicture();
        EXPECT_EQ(std::find(Picture.ConnectionQueue().begin(), Picture.ConnectionQueue().end(), object),
                  Picture.ConnectionQueue().end());
        const TGraphObject::TObjClassSet classes = object->GetLinkableClasses();
        EXPECT_EQ(classes.count(), 2u);
        EXPECT_TRUE(classes.test(130));
        EXPECT_TRUE(classes.test(size_t(object->GetObjClass() + 70)));
    }
}

// A connectable group takes its rotation from its owner less the added rotation.
TEST_F(BlockObjectTest, ConnectableGroupTurnsWithItsOwner)
{
    TCatBlockItem *smooth = Entry(QStringLiteral("S"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(0, 0), QPoint(10, 10)));
    TCatBlockItem *fixed = Entry(QStringLiteral("F"), 0, QRect(QPoint(0, 0), QPoint(10, 10)));
    Cat.AddItem(smooth, true);
    Cat.AddItem(fixed, true);
    const struct {
        TCatBlockItem *First;
        bool Owned;
        double Angle;
    } cases[] = {{smooth, true, M_PI / 2 - 0.25}, {smooth, false, 0.1}, {fixed, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Angle);
        auto *owner = new TLineObject(0, 0, 0, 100);
        Picture.FindDefaultLayer()->AddObject(owner);
        auto *group = new TConnectableBlocksGroup(0, 0);
        auto *member = new TCustomLinkedBlockObject(0, 0);
        member->SetBlock(c.First);
        group->AddMember(member);
        Picture.FindDefaultLayer()->AddObject(group);
        group->SetRotation(0.1);
        group->SetAddedRotation(0.25);
        if (c.Owned)
            owner->AttachChild(group);
        group->UpdateFromOwner();
        EXPECT_NEAR(group->GetRotation(), c.Angle, 1e-9);
        if (c.Owned)
            owner->DetachChild(group);
    }
}

// A point turned by a fixed angle.
class TTurnedPoint : public TPointObject {
public:
    explicit TTurnedPoint(double angle) : Angle(angle) {}
    double Angle;
    double GetRotation() const override { return Angle; }
};

// A connectable block turns with its owner, on a drawing of labels only with its parent; without
// either it keeps its angle however often it is asked (no drift by its added rotation).
TEST_F(BlockObjectTest, ConnectableBlockTurnsWithItsOwnerOrOnLabelsWithItsParent)
{
    TCatBlockItem *smooth = Entry(QStringLiteral("S"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(0, 0), QPoint(10, 10)));
    Cat.AddItem(smooth, true);
    TTurnedPoint owner(0.5), parent(1.0);
    const struct {
        bool LabelsOnly, Owned, WithParent;
        double Total;
    } cases[] = {
        {false, true, true, 0.5 + 0.25}, {false, false, true, 0.25 + 0.25}, {true, false, false, 0.25 + 0.25},
        {true, true, true, 1.0 + 0.25},  {true, true, false, 0.5 + 0.25},   {true, false, true, 1.0 + 0.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.LabelsOnly << c.Owned << c.WithParent);
        Picture.LabelsOnly = c.LabelsOnly;
        auto *block = new TConnectableBlockObject(0, 0);
        Picture.FindDefaultLayer()->AddObject(block);
        block->SetBlock(smooth);
        block->SetRotation(0.25);
        block->SetAddedRotation(0.25);
        if (c.WithParent)
            block->SetParentOverride(&parent);
        if (c.Owned)
            owner.AttachChild(block);
        for (int call = 0; call < 2; ++call) {
            block->UpdateFromOwner();
            EXPECT_NEAR(block->GetTotalAngle(), c.Total, 1e-9) << call;
        }
        if (c.Owned)
            owner.DetachChild(block);
        delete block;
    }
    Picture.LabelsOnly = false;
}

// Dropped on a block whose connection point is turned, the block takes that turn as its added
// rotation; the turn joins the last undo step, and undoing it gives the old angles back.
TEST_F(BlockObjectTest, ConnectingTurnsTheBlockAndTheTurnIsUndone)
{
    TCatBlockItem *target = Entry(QStringLiteral("P"), 0, QRect(QPoint(0, 0), QPoint(10, 10)));
    target->RestoreRefPoints();
    auto *socket = new TRelativeConnectionPointObject(0, 0);
    socket->SetRotAngleRad(0.5);
    target->GetVectPicture()->FindDefaultLayer()->AddObject(socket);
    target->ExtractRefPoints();
    Cat.AddItem(target, true);
    TCatBlockItem *entry = Entry(QStringLiteral("K"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(0, 0), QPoint(10, 10)));
    entry->RestoreRefPoints();
    auto *plug = new TRelativeInsertionPointObject(5, 0);
    plug->SetLayerId(Picture.FindDefaultLayer()->GetId());
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(plug);
    entry->ExtractRefPoints();
    Cat.AddItem(entry, true);

    TBlockObject *partner = Place(QStringLiteral("P"), 1005, 1000);
    auto *block = new TConnectableBlockObject(1000, 1000);
    Picture.FindDefaultLayer()->AddObject(block);
    block->SetBlock(entry);
    auto step = std::make_unique<TUndoMove>();
    step->AddObject(partner);
    Picture.Undo()->Add(std::move(step));
    EXPECT_TRUE(block->ConnectEnds(nullptr));
    ASSERT_EQ(block->GetOwnerObject(), partner);
    EXPECT_DOUBLE_EQ(block->GetAddedRotation(), 0.5);
    EXPECT_EQ(Picture.Undo()->Count(), 1) << "joined the last step";
    Picture.UndoLast();
    EXPECT_EQ(block->GetAddedRotation(), 0);
    EXPECT_NEAR(block->GetTotalAngle(), 0, 1e-12);
    block->SetOwnerObject(nullptr);
}

// Being inserted, a connectable block follows the mouse and reaches the total angle asked through
// its own rotation (the angle is kept when none is given); an entry that does not turn keeps 0.
TEST_F(BlockObjectTest, TrackingTheInsertPositionMovesAndTurnsAConnectableBlock)
{
    TCatBlockItem *smooth = Entry(QStringLiteral("S"), TCatBlockItem::bfSmoothRotation, QRect(QPoint(0, 0), QPoint(10, 10)));
    TCatBlockItem *fixed = Entry(QStringLiteral("F"), 0, QRect(QPoint(0, 0), QPoint(10, 10)));
    Cat.AddItem(smooth, true);
    Cat.AddItem(fixed, true);
    const struct {
        TCatBlockItem *Block;
        double Added;
        std::vector<std::pair<QPoint, double>> Steps;
        double Own;
    } cases[] = {
        {smooth, 0.25, {{QPoint(50, 60), 1.0}}, 0.75},
        {smooth, 0.25, {{QPoint(50, 60), 1.0}, {QPoint(70, 80), UndefReal}}, 0.75},
        {smooth, 0.0, {{QPoint(0, 0), -0.5}}, -0.5}, // turned in place
        {fixed, 0.0, {{QPoint(50, 60), 1.0}}, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Block->GetSymbol().toStdString() << " " << c.Steps.size());
        TConnectableBlockObject block(0, 0);
        block.SetBlock(c.Block);
        block.SetAddedRotation(c.Added);
        for (const auto &[to, angle] : c.Steps)
            block.TrackInsertPosition(Picture, to, angle);
        EXPECT_EQ(QPoint(block.GetX(), block.GetY()), c.Steps.back().first);
        EXPECT_EQ(GlobalDrawConfig().LastInsertPoint, c.Steps.back().first);
        EXPECT_NEAR(block.GetRotation(), c.Own, 1e-12);
        EXPECT_NEAR(block.GetTotalAngle(), c.Own + c.Added, 1e-12);
        EXPECT_EQ(block.GetLayer(), nullptr);
    }
    // Nothing follows while the editor draws another object.
    TConnectableBlockObject block(0, 0);
    block.SetBlock(smooth);
    TLineObject drawn(0, 0, 10, 0);
    GlobalDrawConfig().SetDrawingObject(&drawn);
    block.TrackInsertPosition(Picture, QPoint(30, 30), 1.0);
    GlobalDrawConfig().SetDrawingObject(nullptr);
    EXPECT_EQ(QPoint(block.GetX(), block.GetY()), QPoint(0, 0));
    EXPECT_EQ(block.GetRotation(), 0);
}

// The entry's drawing is pasted at the block's place as one undo step.
TEST_F(BlockObjectTest, PastingTheBlockDrawingPutsItsShapesAtTheBlock)
{
    TCatBlockItem *entry = Entry(QStringLiteral("D"), 0, QRect(QPoint(0, 0), QPoint(40, 20)));
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(new TLineObject(0, 20, 40, 0));
    Cat.AddItem(entry, true);
    TBlockObject *block = Place(QStringLiteral("D"), 100, 50);
    TLayer *layer = Picture.FindDefaultLayer();
    const qint32 before = layer->Count();
    const qint32 steps = Picture.Undo()->Count();
    ASSERT_TRUE(block->PasteBlockDrawing(nullptr));
    ASSERT_EQ(layer->Count(), before + 2);
    std::vector<std::pair<QPoint, QPoint>> ends;
    for (qint32 i = before; i < layer->Count(); ++i)
        if (auto *line = dynamic_cast<TLineObject *>(layer->At(i)))
            ends.emplace_back(QPoint(line->GetX(), line->GetY()), QPoint(line->GetEndX(), line->GetEndY()));
    EXPECT_EQ(ends, (std::vector<std::pair<QPoint, QPoint>>{{QPoint(100, 50), QPoint(140, 70)},
                                                            {QPoint(100, 70), QPoint(140, 50)}}));
    EXPECT_EQ(Picture.Undo()->Count(), steps + 1);
    Picture.UndoLast();
    EXPECT_EQ(layer->Count(), before);
    // Without an entry or a drawing there is nothing to paste.
    TCustomLinkedBlockObject loose(0, 0);
    EXPECT_FALSE(loose.PasteBlockDrawing(&Picture));
    EXPECT_FALSE(TCustomLinkedBlockObject(0, 0).PasteBlockDrawing(nullptr));
    TVectPicture::ClipBoard().reset();
}

} // namespace

// The hint of a placed block: the hint of its class, the symbol, the position as shown (relative
// to the drawing's zero point, in metres) and the layer.
TEST_F(BlockObjectTest, HintStartsWithTheClassHint)
{
    Cat.AddItem(Entry(QStringLiteral("PUMPE"), 0, QRect(QPoint(-10, -10), QPoint(10, 10))), true);
    std::vector<qint32> asked;
    TScopedValue<std::function<QString(qint32)>> hints(ObjClassHintLookup(), [&](qint32 code) {
        asked.push_back(code);
        return QStringLiteral("Block");
    });
    TScopedValue<std::function<QString(qint32)>> captions(ObjClassCaptionLookup(),
                                                          [](qint32) { return QStringLiteral("Beschriftung"); });
    ASSERT_TRUE(Picture.SetZeroPoint(100, -200));
    TBlockObject *block = Place(QStringLiteral("PUMPE"), 350, 1234);
    const QChar separator = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    const QString hint = block->GetBaseHint();
    SetDecimalSeparator(separator);
    // The numbers use the settings' decimal separator.
    EXPECT_EQ(hint, QStringLiteral("Block \"PUMPE\"  X=2,50  Y=-14,34  Ebene: ") + block->LayerNameAndState());
    EXPECT_EQ(asked, std::vector<qint32>{27});
}

// A block drawn by layer: its drawing's objects that take their layer's pen take the pen of the
// layer the block is placed on; objects with a pen of their own keep it. Drawn plainly, they take
// the pen of the block drawing's own layer.
TEST_F(BlockObjectTest, DrawingByLayerTakesThePenOfThePlacingLayer)
{
    constexpr qint32 KRed = 0x0000FF, KBlue = 0xFF0000, KGreen = 0x00FF00;
    struct Case {
        bool ByLayer;
        bool Turned;
        QRgb LayerLine;
    } cases[] = {{true, false, qRgb(255, 0, 0)},
                 {true, true, qRgb(255, 0, 0)},
                 {false, false, qRgb(0, 0, 255)},
                 {false, true, qRgb(0, 0, 255)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ByLayer << c.Turned);
        TCat cat;
        TVectPicture picture;
        picture.CatalogueLink = &cat;
        TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
        entry->SetSymbol(QStringLiteral("B"));
        entry->SetDrawByLayer(c.ByLayer);
        entry->SetSmoothRotation(true);
        TLayer *own = entry->GetVectPicture()->FindDefaultLayer();
        own->SetPenColor(KBlue);
        own->AddObject(new TLineObject(0, 0, 60, 0));  // the layer's pen
        auto *green = new TLineObject(0, 20, 60, 20); // its own pen
        green->SetPenColor(KGreen);
        own->AddObject(green);
        cat.AddItem(entry, true);
        TLayer *placing = picture.FindDefaultLayer();
        placing->SetPenColor(KRed);
        auto *block = new TBlockObject(20, 20);
        placing->AddObject(block);
        block->SetBlockSymbol(QStringLiteral("B"));
        if (c.Turned)
            block->SetRotation(M_PI); // the lines run from x = 20 to -40
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(100, 30);
            picture.Paint(painter, false, 1);
        }
        // The line near the row y in the column x has the colour.
        const auto lineAt = [&](int x, int y, QRgb colour) {
            for (int d = -1; d <= 1; ++d)
                if (image.pixel(x, y + d) == colour)
                    return true;
            return false;
        };
        const int x = c.Turned ? 90 : 150;
        const int dy = c.Turned ? -20 : 20;
        EXPECT_TRUE(lineAt(x, 50, c.LayerLine));
        EXPECT_TRUE(lineAt(x, 50 + dy, qRgb(0, 255, 0)));
        // Nothing of the block's style stays with the objects painted after it.
        EXPECT_EQ(DrawingContext().ByLayerStyle, nullptr);
    }
}
