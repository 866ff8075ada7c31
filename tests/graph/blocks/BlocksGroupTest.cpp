#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/BlocksGroup.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/shapes/Connector.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/objects/Selector.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "TestSupport.h"

#include <cmath>

namespace {

struct TPointSpec {
    qint32 X, Y, PointId;
};

// An entry with a small line and connection points of the given places.
TCatBlockItem *Entry(TCat &cat, const QString &symbol, qint32 flags, std::initializer_list<TPointSpec> points)
{
    TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
    entry->SetSymbol(symbol);
    entry->SetBlockFlags(flags);
    TLayer *layer = entry->GetVectPicture()->FindDefaultLayer();
    auto *line = new TLineObject(0, 0, 20, 10);
    layer->AddObject(line);
    entry->RestoreRefPoints();
    for (const TPointSpec &p : points) {
        auto *point = new TRelativeConnectionPointObject(p.X, p.Y);
        point->SetPointId(p.PointId);
        layer->AddObject(point);
    }
    entry->ExtractRefPoints();
    cat.AddItem(entry, true);
    return entry;
}

TCustomLinkedBlockObject *Member(TCatBlockItem *entry, qint32 x, qint32 y)
{
    auto *member = new TCustomLinkedBlockObject(x, y);
    member->SetBlock(entry);
    return member;
}

class BlocksGroupTest : public ::testing::Test {
protected:
    TCat Cat;
};

TEST_F(BlocksGroupTest, OneMemberAnswersBlockPointsAlone)
{
    TCatBlockItem *entry = Entry(Cat, QStringLiteral("E"), 0, {{1, 2, 5}, {3, 4, 6}});
    TConnectableBlocksGroup group(100, 200);
    group.AddMember(Member(entry, 10, 0));
    TBlockPointsRecord record;
    ASSERT_TRUE(group.GetBlockPoints(UndefInt, record));
    EXPECT_EQ(QPoint(record.X[0], record.Y[0]), QPoint(111, 202));
    EXPECT_EQ(QPoint(record.X[1], record.Y[1]), QPoint(113, 204));
    EXPECT_EQ(record.X[3], UndefInt);
}

// The second member is asked only while pairs 1, 2 or 4 are undefined, and what it defines wins.
TEST_F(BlocksGroupTest, SecondMemberFillsWhatTheFirstLeaves)
{
    TCatBlockItem *complete = Entry(Cat, QStringLiteral("FULL"), 0, {{1, 0, 5}, {2, 0, 6}, {3, 0, 10}});
    TCatBlockItem *partial = Entry(Cat, QStringLiteral("PART"), 0, {{1, 0, 5}, {2, 0, 6}});
    TCatBlockItem *other = Entry(Cat, QStringLiteral("OTHER"), 0, {{50, 50, 5}, {60, 60, 10}});
    struct Case {
        TCatBlockItem *First;
        QPoint Pair1;
        bool Found;
    } cases[] = {
        {complete, QPoint(1, 0), true}, // complete: the second member is not asked
        {partial, QPoint(1050, 50), true}, // pair 4 missing: the second replaces pair 1 too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.First->GetSymbol().toStdString());
        TCustomBlocksGroup group(0, 0);
        group.AddMember(Member(c.First, 0, 0));
        group.AddMember(Member(other, 1000, 0));
        TBlockPointsRecord record;
        EXPECT_TRUE(group.GetBlockPoints(UndefInt, record));
        EXPECT_EQ(QPoint(record.X[0], record.Y[0]), c.Pair1);
        EXPECT_EQ(record.Found, c.Found);
    }
}

TEST_F(BlocksGroupTest, GripOneMovesTheOriginWithTheFirstMemberOnly)
{
    TCatBlockItem *entry = Entry(Cat, QStringLiteral("E"), 0, {});
    TCustomBlocksGroup group(100, 100);
    group.AddMember(Member(entry, 10, 0));
    group.AddMember(Member(entry, 50, 0));
    group.DragHandle(1, 130, 0, 0, 30, 20, 120);
    EXPECT_EQ(QPoint(group.GetX(), group.GetY()), QPoint(130, 120));
    EXPECT_EQ(QPoint(group.Member(0)->GetX(), group.Member(0)->GetY()), QPoint(10, 0)) << "moves with the origin";
    EXPECT_EQ(QPoint(group.GetX() + group.Member(1)->GetX(), group.GetY() + group.Member(1)->GetY()),
              QPoint(150, 100))
        << "stays where it was on the drawing";
}

TEST_F(BlocksGroupTest, RotationFollowsTheFirstMembersEntry)
{
    TCatBlockItem *fixed = Entry(Cat, QStringLiteral("FIX"), 0, {});
    TCatBlockItem *smooth = Entry(Cat, QStringLiteral("SMOOTH"), TCatBlockItem::bfSmoothRotation, {});
    struct Case {
        TCatBlockItem *First;
        double Expected;
    } cases[] = {{fixed, 0}, {smooth, 0.5}};
    for (const Case &c : cases) {
        TCustomBlocksGroup group(0, 0);
        group.AddMember(Member(c.First, 0, 0));
        group.AddMember(Member(smooth, 5, 0));
        group.SetRotation(0.5);
        EXPECT_DOUBLE_EQ(group.GetRotation(), c.Expected);
    }
}

// The record carries members, mirror flags, angle and the connectable fields; owner -1 without one.
TEST_F(BlocksGroupTest, ConnectableGroupRecordRoundTrips)
{
    TCatBlockItem *entry = Entry(Cat, QStringLiteral("E"), TCatBlockItem::bfSmoothRotation, {{1, 2, 5}});
    TConnectableBlocksGroup group(40, 50);
    group.AddMember(Member(entry, 10, 0));
    group.AddMember(Member(entry, 30, 0));
    group.SetRotation(0.25);
    group.StoreMirrorH(true);
    TObjectStream stream;
    stream.WriteObject(&group);
    stream.SetPosition(0);
    std::unique_ptr<TStreamableObject> read(stream.ReadObject());
    auto *back = dynamic_cast<TConnectableBlocksGroup *>(read.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(stream.BytesLeft(), 0);
    EXPECT_EQ(back->MemberCount(), 2);
    EXPECT_TRUE(back->GetMirrorH());
    EXPECT_DOUBLE_EQ(back->GetRotation(), 0.25);
    EXPECT_EQ(back->GetStoredOwnerId(), -1);
    EXPECT_EQ(back->Member(1)->GetX(), -30) << "mirrored members keep negated X";
}

// A group that may show its members' grips and counts its type changes.
class TTestGroup : public TCustomBlocksGroup {
public:
    using TCustomBlocksGroup::TCustomBlocksGroup;
    bool MemberGrips = false;
    int TypChanges = 0;
    bool ShowsMemberGrips() const override { return MemberGrips; }

protected:
    void TypChanged() override { ++TypChanges; }
};

TEST_F(BlocksGroupTest, TypeIsStoredAsNoneForNegativeOrUndefinedValues)
{
    TTestGroup group(0, 0);
    const struct {
        qint32 Value, Stored;
        int Changes; // counted so far
    } cases[] = {{7, 7, 1}, {7, 7, 1}, {-5, -1, 2}, {UndefInt, -1, 2}, {0xFFFF, -1, 2}, {3, 3, 3}};
    for (const auto &c : cases) {
        group.SetTyp(c.Value);
        EXPECT_EQ(group.GetStoredTyp(), c.Stored) << c.Value;
        EXPECT_EQ(group.TypChanges, c.Changes) << c.Value;
    }
}

// The members' grips are answered by the group; then the group's own grip, or one grip per member.
TEST_F(BlocksGroupTest, GripsOfTheMembersBelongToTheGroup)
{
    TCatBlockItem *entry = Entry(Cat, QStringLiteral("ROT"), TCatBlockItem::bfSmoothRotation, {});
    entry->RestoreRefPoints();
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(new TRelativeRotatePointObject(30, 0));
    entry->ExtractRefPoints();
    TCatBlockItem *plain = Entry(Cat, QStringLiteral("PLAIN"), TCatBlockItem::bfDontCreateSelector, {});
    for (bool memberGrips : {false, true}) {
        SCOPED_TRACE(memberGrips);
        TVectPicture picture;
        auto *group = new TTestGroup(100, 200);
        group->MemberGrips = memberGrips;
        group->AddMember(Member(entry, 10, 0));
        group->AddMember(Member(plain, 50, 5));
        picture.FindDefaultLayer()->AddObject(group);
        group->CreateGrips(picture);
        struct Grip {
            qint32 Kind, Index;
            QPoint At;
        };
        std::vector<Grip> expected{{4, TCustomBlockObject::KRotateGrip, QPoint(140, 200)}};
        if (memberGrips)
            expected.push_back({0, 1, QPoint(110, 200)}); // the second member's entry makes none
        else
            expected.push_back({0, 1, QPoint(100, 200)});
        ASSERT_EQ(picture.GetGripCount(), qint32(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            auto *grip = dynamic_cast<TSelector *>(picture.GetGrip(qint32(i) + 1));
            ASSERT_TRUE(grip) << i;
            EXPECT_EQ(grip->OwnerObject, group) << i;
            EXPECT_EQ(grip->Kind(), expected[i].Kind) << i;
            EXPECT_EQ(grip->Index, expected[i].Index) << i;
            EXPECT_EQ(QPoint(grip->GetX(), grip->GetY()), expected[i].At) << i;
        }
        // The members are back in the group's frame.
        EXPECT_EQ(QPoint(group->Member(0)->GetX(), group->Member(0)->GetY()), QPoint(10, 0));
        EXPECT_TRUE(group->Member(0)->HasRelativeBlockPoints());
        EXPECT_EQ(group->Member(0)->GetLayer(), nullptr);
    }
}

// Frame tests: a frame meeting a member selects by touching, one holding the bounds by enclosing.
TEST_F(BlocksGroupTest, FramesMeetOrHoldTheGroupByItsMembers)
{
    TCatBlockItem *entry = Entry(Cat, QStringLiteral("E"), 0, {}); // a line (0, 0)-(20, 10)
    TCustomBlocksGroup group(100, 100);
    group.AddMember(Member(entry, 10, 0));
    const struct {
        QRect Frame;
        bool Meets, Holds;
    } cases[] = {
        {QRect(QPoint(90, 90), QPoint(140, 120)), true, true},
        {QRect(QPoint(140, 120), QPoint(90, 90)), true, true}, // drawn the other way
        {QRect(QPoint(115, 102), QPoint(125, 108)), true, false},
        {QRect(QPoint(200, 200), QPoint(240, 240)), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(group.IntersectsRect(c.Frame, false), c.Meets) << c.Frame.x() << "," << c.Frame.y();
        EXPECT_EQ(group.HitRect(c.Frame), c.Holds) << c.Frame.x() << "," << c.Frame.y();
    }
    // Scaling scales the members' places in the group with the group.
    group.ScaleBy(2, 2);
    EXPECT_EQ(QPoint(group.GetX(), group.GetY()), QPoint(200, 200));
    EXPECT_EQ(QPoint(group.Member(0)->GetX(), group.Member(0)->GetY()), QPoint(20, 0));
    EXPECT_TRUE(group.GetBounds().contains(QPoint(225, 205)));
}

// A pipe end asks the group: the member whose block lies nearest answers with its point.
TEST_F(BlocksGroupTest, NearestConnectionPointComesFromTheNearestMember)
{
    const qint32 distance = GlobalDrawConfig().GetConnectDistance();
    const bool support = GlobalDrawConfig().GetStoredConnSupport();
    GlobalDrawConfig().SetConnSupportField(true, 15);
    TCatBlockItem *entry = Entry(Cat, QStringLiteral("E"), 0, {{20, 0, 5}}); // a line (0, 0)-(20, 10)
    TCustomBlocksGroup group(100, 200);
    group.AddMember(Member(entry, 0, 0));
    group.AddMember(Member(entry, 200, 0));
    TLineObject pipe(0, 0, 10, 0);
    const struct {
        QPoint Asked;
        bool Found;
        QPoint Answered;
    } cases[] = {
        {QPoint(305, 205), true, QPoint(320, 200)},  // on the second member's block
        {QPoint(98, 200), true, QPoint(120, 200)},   // beside the first one
        {QPoint(200, 205), false, QPoint(200, 205)}, // between them, out of reach of both
        {QPoint(330, 230), false, QPoint(330, 230)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Asked.x() << ", " << c.Asked.y());
        QPoint p = c.Asked;
        double angle = -1;
        TGraphObject *found = group.NearestConnectionPoint(&pipe, p, angle);
        EXPECT_EQ(found != nullptr, c.Found);
        EXPECT_EQ(p, c.Answered);
        EXPECT_EQ(angle, 0);
    }
    // The members stay in the group's frame.
    EXPECT_EQ(QPoint(group.Member(1)->GetX(), group.Member(1)->GetY()), QPoint(200, 0));
    EXPECT_TRUE(group.Member(1)->HasRelativeBlockPoints());
    GlobalDrawConfig().SetConnSupportField(support, distance);
}

// One vertex per member at its place in the group; a broadcast reaches every member's block.
TEST_F(BlocksGroupTest, VerticesAreTheMembersPlacesAndBroadcastsReachTheirBlocks)
{
    TCatBlockItem *a = Entry(Cat, QStringLiteral("A"), 0, {});
    TCatBlockItem *b = Entry(Cat, QStringLiteral("B"), 0, {});
    TCustomBlocksGroup group(100, 100);
    group.AddMember(Member(a, 10, 0));
    group.AddMember(Member(b, 50, 5));
    ASSERT_EQ(group.GetPointCount(), 2);
    EXPECT_EQ(group.GetPoint(0), QPoint(10, 0));
    EXPECT_EQ(group.GetPoint(1), QPoint(50, 5));
    group.SetPoint(1, QPoint(70, -5));
    EXPECT_EQ(QPoint(group.Member(1)->GetX(), group.Member(1)->GetY()), QPoint(70, -5));
    EXPECT_TRUE(group.GetBounds().contains(QPoint(175, 100))) << "the bounds follow the member";
    for (qint32 index : {2, -1}) {
        EXPECT_THROW(group.GetPoint(index), EListError) << index;
        EXPECT_THROW(group.SetPoint(index, QPoint()), EListError) << index;
    }
    QList<TCatBlockItem *> used;
    group.HandleBroadcast(&used);
    EXPECT_EQ(used, (QList<TCatBlockItem *>{a, b}));
}


// The connect distance for the duration of a test.
class TConnectDistanceScope {
public:
    explicit TConnectDistanceScope(qint32 distance)
        : FDistance(GlobalDrawConfig().GetConnectDistance()), FSupport(GlobalDrawConfig().GetStoredConnSupport())
    {
        GlobalDrawConfig().SetConnSupportField(true, distance);
    }
    ~TConnectDistanceScope() { GlobalDrawConfig().SetConnSupportField(FSupport, FDistance); }

private:
    qint32 FDistance;
    bool FSupport;
};

// A connectable group that counts MembersConnected and sets its insertion offset.
class TCountingGroup : public TConnectableBlocksGroup {
public:
    using TConnectableBlocksGroup::TConnectableBlocksGroup;
    int Connected = 0;
    void SetInsertOffset(const QPoint &offset) { FInsertOffset = offset; }

protected:
    void MembersConnected() override { ++Connected; }
};

// Two connectable members at (0, 0) and (100, 0) of a group at (1000, 1000); only the second has
// an insertion point (5, 0) on the drawing's layer "0". A pipe (a line) stands across the drawing
// where the test puts it.
class ConnectableGroupTest : public BlocksGroupTest {
protected:
    TVectPicture Picture;
    TConnectDistanceScope Distance{15};
    TCountingGroup *Group = nullptr;
    TConnectableBlockObject *Plain = nullptr;
    TConnectableBlockObject *Plugged = nullptr;

    void SetUp() override
    {
        TCatBlockItem *plain = Entry(Cat, QStringLiteral("PLAIN"), TCatBlockItem::bfSmoothRotation, {});
        TCatBlockItem *plugged = Entry(Cat, QStringLiteral("PLUG"), TCatBlockItem::bfSmoothRotation, {});
        plugged->RestoreRefPoints();
        auto *plug = new TRelativeInsertionPointObject(5, 0);
        plug->SetLayerId(Picture.FindDefaultLayer()->GetId());
        plugged->GetVectPicture()->FindDefaultLayer()->AddObject(plug);
        plugged->ExtractRefPoints();
        Group = new TCountingGroup(1000, 1000);
        Plain = new TConnectableBlockObject(0, 0);
        Plain->SetBlock(plain);
        Plugged = new TConnectableBlockObject(100, 0);
        Plugged->SetBlock(plugged);
        Group->AddMember(Plain);
        Group->AddMember(Plugged);
        Picture.FindDefaultLayer()->AddObject(Group);
    }

    TLineObject *Pipe(qint32 x)
    {
        auto *pipe = new TLineObject(x, 900, x, 1100);
        Picture.FindDefaultLayer()->AddObject(pipe);
        return pipe;
    }

    // Both members are back in the group's frame, without layer.
    void ExpectMembersInTheGroupsFrame()
    {
        EXPECT_EQ(QPoint(Plain->GetX(), Plain->GetY()), QPoint(0, 0));
        EXPECT_EQ(QPoint(Plugged->GetX(), Plugged->GetY()), QPoint(100, 0));
        for (TConnectableBlockObject *member : {Plain, Plugged}) {
            EXPECT_TRUE(member->HasRelativeBlockPoints());
            EXPECT_EQ(member->GetLayer(), nullptr);
        }
    }
};

// The plug lies inside the group's own bounds: the search looks past the group to the pipe 3
// units away, and only the member with the plug finds it.
TEST_F(ConnectableGroupTest, FindsThroughTheFirstMemberThatFinds)
{
    TLineObject *pipe = Pipe(1108);
    bool noConnect = true;
    QPoint offset;
    EXPECT_EQ(Group->FindConnectionPoint(UndefReal, noConnect, offset), pipe);
    EXPECT_FALSE(noConnect);
    EXPECT_EQ(offset, QPoint(5, 0));
    ExpectMembersInTheGroupsFrame();
    // Turned by a right angle the plug lies at (1000, 1105): the pipe is out of reach.
    Group->SetRotation(M_PI / 2);
    EXPECT_EQ(Group->FindConnectionPoint(UndefReal, noConnect, offset), nullptr);
    auto *across = new TLineObject(900, 1107, 1100, 1107);
    Picture.FindDefaultLayer()->AddObject(across);
    EXPECT_EQ(Group->FindConnectionPoint(UndefReal, noConnect, offset), across);
}

TEST_F(ConnectableGroupTest, ConnectingLetsEachMemberAttachInDrawingCoordinates)
{
    TLineObject *pipe = Pipe(1108);
    EXPECT_TRUE(Group->ConnectEnds(nullptr));
    EXPECT_EQ(Plugged->GetOwnerObject(), pipe);
    EXPECT_EQ(Plain->GetOwnerObject(), nullptr);
    EXPECT_EQ(Group->GetOwnerObject(), nullptr);
    EXPECT_EQ(Group->Connected, 1);
    ExpectMembersInTheGroupsFrame();
    // A member already attached stays as it is; the hook runs every time.
    EXPECT_TRUE(Group->ConnectEnds(nullptr));
    EXPECT_EQ(Plugged->GetOwnerObject(), pipe);
    EXPECT_EQ(Group->Connected, 2);
    Plugged->SetOwnerObject(nullptr);
}

// A member that connects to a turned partner is turned and moved on the drawing meanwhile, but it
// records no undo step: a step holding a member would outlive it once the group is freed.
TEST_F(ConnectableGroupTest, MembersConnectWithoutUndoStepsOfTheirOwn)
{
    auto *partner = new TCustomLinkedBlockObject(1107, 995);
    partner->SetBlock(Entry(Cat, QStringLiteral("PARTNER"), TCatBlockItem::bfSmoothRotation, {}));
    partner->SetRotation(0.3);
    Picture.FindDefaultLayer()->AddObject(partner);
    auto step = std::make_unique<TUndoMove>();
    step->AddObject(Group);
    Picture.Undo()->Add(std::move(step));
    EXPECT_TRUE(Group->ConnectEnds(nullptr));
    ASSERT_EQ(Plugged->GetOwnerObject(), partner);
    EXPECT_EQ(Picture.Undo()->Count(), 1);
    delete Group;
    Group = nullptr;
    EXPECT_EQ(partner->GetLabelCount(), 0) << "the freed member left its owner";
    Picture.UndoLast(); // touches nothing of the freed members
    EXPECT_EQ(Picture.Undo()->Count(), 0);
}

// A partner answering its direction 0.7 at the insertion point while turned by 0.2 itself.
class TTurnedPartner : public TPointObject {
public:
    double GetRotation() const override { return 0.2; }
    TGraphObject *NearestConnectionPoint(TGraphObject *, QPoint &, double &angle) override
    {
        angle = 0.7;
        return nullptr;
    }
};

// After connecting, the group takes the partner's turn, keeps the difference as added rotation
// and moves so that its insertion point stays; the move joins the last undo step.
TEST_F(ConnectableGroupTest, AfterConnectTurnsTheGroupAboutItsInsertionPoint)
{
    Group->SetInsertOffset(QPoint(10, 0));
    TTurnedPartner partner;
    auto step = std::make_unique<TUndoMove>();
    step->AddObject(Group);
    Picture.Undo()->Add(std::move(step));
    Group->AfterConnect(&partner);
    EXPECT_NEAR(Group->GetAddedRotation(), 0.5, 1e-12);
    EXPECT_NEAR(Group->GetRotation(), 0.2, 1e-12);
    EXPECT_NEAR(Group->GetTotalAngle(), 0.7, 1e-12);
    // (1010, 1000) - (round(10 cos 0.7), round(-10 sin 0.7)) = (1010 - 8, 1000 + 6)
    EXPECT_EQ(QPoint(Group->GetX(), Group->GetY()), QPoint(1002, 1006));
    EXPECT_EQ(Picture.Undo()->Count(), 1) << "joined the last step";
    Picture.UndoLast();
    EXPECT_EQ(QPoint(Group->GetX(), Group->GetY()), QPoint(1000, 1000));
}

TEST_F(ConnectableGroupTest, AfterConnectLeavesTheGroupAloneForItsOwner)
{
    TTurnedPartner partner;
    partner.AttachChild(Group); // the owner's attach tells the group
    EXPECT_EQ(Group->GetOwnerObject(), &partner);
    EXPECT_EQ(Group->GetAddedRotation(), 0);
    EXPECT_EQ(QPoint(Group->GetX(), Group->GetY()), QPoint(1000, 1000));
    Group->AfterConnect(&partner);
    EXPECT_EQ(Group->GetAddedRotation(), 0);
    partner.DetachChild(Group);
}

// Being inserted, the group follows the mouse and takes the angle asked (kept when none is given);
// nothing happens while the editor draws another object.
TEST_F(ConnectableGroupTest, TrackingTheInsertPositionMovesAndTurnsTheGroup)
{
    TCountingGroup group(0, 0);
    group.AddMember(Member(Entry(Cat, QStringLiteral("T"), TCatBlockItem::bfSmoothRotation, {}), 0, 0));
    group.SetAddedRotation(0.25);
    TLineObject drawn(0, 0, 10, 0);
    const struct {
        QPoint To;
        double Angle;
        bool OtherDrawn;
        QPoint Expected;
        double Total;
    } cases[] = {
        {QPoint(50, 60), 1.0, false, QPoint(50, 60), 1.0},
        {QPoint(70, 80), UndefReal, false, QPoint(70, 80), 1.0},
        {QPoint(70, 80), 0.5, false, QPoint(70, 80), 0.5},
        {QPoint(90, 90), 0.0, true, QPoint(70, 80), 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.To.x() << ", " << c.To.y());
        GlobalDrawConfig().SetDrawingObject(c.OtherDrawn ? &drawn : nullptr);
        group.TrackInsertPosition(Picture, c.To, c.Angle);
        GlobalDrawConfig().SetDrawingObject(nullptr);
        EXPECT_EQ(QPoint(group.GetX(), group.GetY()), c.Expected);
        EXPECT_NEAR(group.GetTotalAngle(), c.Total, 1e-12);
        EXPECT_NEAR(group.GetRotation(), c.Total - 0.25, 1e-12);
        EXPECT_EQ(group.GetLayer(), nullptr);
        EXPECT_TRUE(group.GetBounds().contains(c.Expected + QPoint(1, 1))) << "the bounds follow";
    }
    EXPECT_EQ(GlobalDrawConfig().LastInsertPoint, QPoint(70, 80));
}

// A point object with one connection place, standing for a pipe end.
class TPipeEnd : public TPointObject {
public:
    using TPointObject::TPointObject;
    TGraphObject *Place = nullptr;
    qint32 GetConnectionCount() const override { return 1; }
    TGraphObject *GetConnection(qint32) const override { return Place; }
    void SetConnection(qint32, TGraphObject *connector) override { Place = connector; }
};

// A connectable group with one connection place.
class TPlacedGroup : public TConnectableBlocksGroup {
public:
    using TConnectableBlocksGroup::TConnectableBlocksGroup;
    TGraphObject *Place = nullptr;
    qint32 GetConnectionCount() const override { return 1; }
    TGraphObject *GetConnection(qint32) const override { return Place; }
    void SetConnection(qint32, TGraphObject *connector) override { Place = connector; }
};

// At the end of a move the connector at the group's place is split: what stays where it was
// goes to a new connector, and a connector left with too few objects goes.
TEST_F(BlocksGroupTest, EndOfAMoveSplitsTheConnectorsAtTheGroup)
{
    const struct {
        const char *Name;
        int Pipes;       // pipe ends at the connector besides the group
        bool FirstMoves; // the first pipe moves with the group
        bool GroupKeepsOld;
        int StayingTogether; // pipe ends sharing the new connector (0: none)
        int Connectors;      // connectors left on the drawing
    } cases[] = {
        {"two pipes stay", 2, false, false, 2, 1},
        {"one pipe moves along, one stays", 2, true, true, 0, 1},
        {"the only pipe stays", 1, false, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TVectPicture picture;
        auto *connector = new TConnector(100, 100);
        picture.AddConnector(connector);
        auto *group = new TPlacedGroup(100, 100);
        picture.FindDefaultLayer()->AddObject(group);
        std::vector<TPipeEnd *> pipes;
        connector->AttachChild(group);
        group->Place = connector;
        for (int i = 0; i < c.Pipes; ++i) {
            auto *pipe = new TPipeEnd(100, 100);
            picture.FindDefaultLayer()->AddObject(pipe);
            connector->AttachChild(pipe);
            pipe->Place = connector;
            pipes.push_back(pipe);
        }
        group->StoreState(TGraphObject::stMoving);
        if (c.FirstMoves)
            pipes[0]->StoreState(TGraphObject::stMoving);
        group->MoveFinished();
        EXPECT_EQ(group->Place == connector, c.GroupKeepsOld);
        if (c.FirstMoves)
            EXPECT_EQ(pipes[0]->Place, connector) << "moves with the group";
        const TPipeEnd *staying = c.FirstMoves ? pipes[1] : pipes[0];
        if (c.StayingTogether > 0) {
            ASSERT_NE(staying->Place, nullptr);
            EXPECT_NE(staying->Place, connector);
            EXPECT_EQ(staying->Place->GetConnectionCount(), c.StayingTogether);
            EXPECT_EQ(QPoint(staying->Place->GetX(), staying->Place->GetY()), QPoint(100, 100));
            EXPECT_EQ(pipes.back()->Place, staying->Place);
        } else {
            EXPECT_EQ(staying->Place, nullptr) << "alone at its place: no connector";
        }
        EXPECT_EQ(picture.ConnectorLayer()->Count(), c.Connectors);
        group->StoreState(TGraphObject::stNormal);
    }
}

// Moved alone through the drawing, the group leaves the pipes it was connected with.
TEST_F(BlocksGroupTest, MovingTheGroupAloneLeavesItsPipesConnectedToEachOther)
{
    TVectPicture picture;
    auto *connector = new TConnector(100, 100);
    picture.AddConnector(connector);
    auto *group = new TPlacedGroup(100, 100);
    picture.FindDefaultLayer()->AddObject(group);
    connector->AttachChild(group);
    group->Place = connector;
    TPipeEnd *pipes[2];
    for (TPipeEnd *&pipe : pipes) {
        pipe = new TPipeEnd(100, 100);
        picture.FindDefaultLayer()->AddObject(pipe);
        connector->AttachChild(pipe);
        pipe->Place = connector;
    }
    picture.Select(group, false);
    picture.MoveSelectionBy(40, 0);
    EXPECT_EQ(QPoint(group->GetX(), group->GetY()), QPoint(140, 100));
    EXPECT_EQ(group->Place, nullptr);
    ASSERT_NE(pipes[0]->Place, nullptr);
    EXPECT_EQ(pipes[0]->Place, pipes[1]->Place);
    EXPECT_EQ(pipes[0]->Place->GetConnectionCount(), 2);
}

// The block point nearest to the asked point among the members that offer one to the asking
// object, in drawing coordinates of a turned group; its connection group gives the points.
TEST_F(BlocksGroupTest, BlockPointsAreFoundThroughTheMembers)
{
    const auto entry = [&](const QString &symbol, qint32 connGroup, qint32 relatedClass) {
        TCatBlockItem *e = TCatBlockItem::CreateNew(0);
        e->SetSymbol(symbol);
        e->SetBlockFlags(TCatBlockItem::bfSmoothRotation);
        TLayer *layer = e->GetVectPicture()->FindDefaultLayer();
        layer->AddObject(new TLineObject(0, 0, 20, 10));
        e->RestoreRefPoints();
        auto *point = new TRelativeConnectionPointObject(20, 0);
        point->SetPointId(5);
        point->SetD_ConnPointsGroup(connGroup);
        point->SetRelatedClass(relatedClass);
        layer->AddObject(point);
        e->ExtractRefPoints();
        Cat.AddItem(e, true);
        return e;
    };
    TLineObject asking(0, 0, 10, 0);
    const qint32 other = asking.GetObjClass() + 1;
    TCatBlockItem *a = entry(QStringLiteral("A"), 1, -1);
    TCatBlockItem *b = entry(QStringLiteral("B"), 2, -1);
    TCatBlockItem *refusing = entry(QStringLiteral("R"), 2, other);
    const struct {
        TCatBlockItem *Second;
        QPoint Asked;
        QPoint At;
        qint32 ConnGroup;
    } cases[] = {
        {b, QPoint(103, 215), QPoint(100, 220), 2},
        {b, QPoint(98, 118), QPoint(100, 120), 1},
        {refusing, QPoint(103, 215), QPoint(100, 120), 1}, // the second offers nothing to a line
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Second->GetSymbol().toStdString() << " " << c.Asked.y());
        // Turned by a right angle: the members' (20, 0) and (120, 0) lie at (100, 120) and (100, 220).
        TCustomBlocksGroup group(100, 100);
        group.AddMember(Member(a, 0, 0));
        group.AddMember(Member(c.Second, 100, 0));
        group.SetRotation(M_PI / 2);
        QPoint p = c.Asked;
        TGraphObject *point = group.FindBlockPoint(&asking, p);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(p, c.At);
        EXPECT_EQ(point->GetConnPointsGroup(), c.ConnGroup);
        TBlockPointsRecord record;
        ASSERT_TRUE(group.GetBlockPointValue(&asking, c.Asked, record));
        EXPECT_EQ(QPoint(record.X[0], record.Y[0]), c.At);
        EXPECT_EQ(QPoint(group.Member(1)->GetX(), group.Member(1)->GetY()), QPoint(100, 0));
    }
    // Nothing is found without an asking object; then there are no values either.
    TCustomBlocksGroup group(0, 0);
    group.AddMember(Member(a, 0, 0));
    QPoint p(20, 0);
    EXPECT_EQ(group.FindBlockPoint(nullptr, p), nullptr);
    TBlockPointsRecord record;
    EXPECT_FALSE(group.GetBlockPointValue(nullptr, p, record));
    EXPECT_EQ(record.X[0], UndefInt);
}

} // namespace
