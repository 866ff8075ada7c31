/*
 * Builds small catalogue entries, places them as members in a block group, and checks what the
 * group answers as a single drawing object. Entry makes the entry, Member wraps it in a linked
 * block, and AddMember hands that block to the group. A member's position counts from the group's
 * origin, and a point of the entry counts from the member, so a place on the drawing is the sum of
 * the three. Several tests also check that members have their group-relative positions again after
 * a call. The connect distance is global state, which the nearest-point test changes and puts
 * back.
 */
#include "catalogue/CustomCat.h"
#include "graph/BlockObject.h"
#include "graph/BlocksGroup.h"
#include "graph/CatBlockItem.h"
#include "graph/DrawConfig.h"
#include "graph/Layer.h"
#include "graph/LineObject.h"
#include "graph/RelativePointObjects.h"
#include "graph/Selector.h"
#include "graph/VectPicture.h"
#include "lib/messages/Exceptions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "TestSupport.h"

namespace {

// X and Y count from the origin of the entry. PointId selects the pair of TBlockPointsRecord that
// the point fills: in the tests below 5 fills pair 1 (X[0]), 6 fills pair 2 (X[1]) and 10 fills
// pair 4 (X[3]).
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
    // The extraction comes after the last point has been added to the layer, and the entry joins
    // the catalogue only once its points are complete.
    entry->ExtractRefPoints();
    cat.AddItem(entry, true);
    return entry;
}

// The coordinates are offsets from the group's origin: a member at (10, 0) in a group at (100,
// 200) has its block at (110, 200). Callers pass the result to AddMember and do not delete it
// themselves.
TCustomLinkedBlockObject *Member(TCatBlockItem *entry, qint32 x, qint32 y)
{
    auto *member = new TCustomLinkedBlockObject(x, y);
    member->SetBlock(entry);
    return member;
}

// GoogleTest makes a new fixture for each test, so symbols such as "E" can be used again in
// another test. Cat is a member of the fixture and therefore outlives the groups that are local to
// a test body.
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
    // Group, member and point offsets add up: 100 + 10 + 1 = 111 and 200 + 0 + 2 = 202.
    EXPECT_EQ(QPoint(record.X[0], record.Y[0]), QPoint(111, 202));
    EXPECT_EQ(QPoint(record.X[1], record.Y[1]), QPoint(113, 204));
    // The entry has no point with id 10, so pair 4 stays undefined, and the call still succeeds
    // without a second member to ask.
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
        // The second member stands far away so that its answers can be told apart: its pair 1 is
        // 1000 + 50 = 1050, while the first member's is 1.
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
    // Grip 1 goes from (100, 100) to (130, 120), a shift of (30, 20). The first member keeps its
    // offset (10, 0) and so travels with the origin. The second must take the shift off its
    // offset, (50, 0) becoming (20, -20), to remain at (150, 100).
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
        // The second member allows smooth rotation in both cases, so the angle of 0 in the first
        // case shows that its flag does not count.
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
    // Reading starts where writing did, so the position has to go back to 0 first.
    stream.SetPosition(0);
    // ReadObject hands over a new object typed as the streamable base. The cast below therefore
    // also proves that the record led back to the group's own class.
    std::unique_ptr<TStreamableObject> read(stream.ReadObject());
    auto *back = dynamic_cast<TConnectableBlocksGroup *>(read.get());
    ASSERT_TRUE(back);
    // Nothing may be left over: a field added to the writing side alone would leave bytes here,
    // and the checks after it could still pass.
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
    // Read through ShowsMemberGrips while the grips are being made, so it has to be set before
    // CreateGrips.
    bool MemberGrips = false;
    int TypChanges = 0;
    bool ShowsMemberGrips() const override { return MemberGrips; }

protected:
    // Replaces the group's own reaction to a new type with a counter, which lets the test see when
    // SetTyp reports a change.
    void TypChanged() override { ++TypChanges; }
};

TEST_F(BlocksGroupTest, TypeIsStoredAsNoneForNegativeOrUndefinedValues)
{
    // One group runs through all the cases, so their order matters. A change is counted when the
    // stored value differs from the one before: -5 turns 7 into -1 and counts, while UndefInt and
    // 0xFFFF also become -1, find it already stored and do not count.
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
    // Entry has already extracted the reference points, so they are restored before the rotate
    // point is added and extracted again afterwards.
    entry->RestoreRefPoints();
    entry->GetVectPicture()->FindDefaultLayer()->AddObject(new TRelativeRotatePointObject(30, 0));
    entry->ExtractRefPoints();
    TCatBlockItem *plain = Entry(Cat, QStringLiteral("PLAIN"), TCatBlockItem::bfDontCreateSelector, {});
    for (bool memberGrips : {false, true}) {
        SCOPED_TRACE(memberGrips);
        // A new picture for each pass keeps the grips of the previous pass out of the count.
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
        // The rotate grip lies at the group's origin plus the member's offset plus the point: 100
        // + 10 + 30 = 140, at height 200. It is expected first in both passes.
        std::vector<Grip> expected{{4, TCustomBlockObject::KRotateGrip, QPoint(140, 200)}};
        if (memberGrips)
            expected.push_back({0, 1, QPoint(110, 200)}); // the second member's entry makes none
        else
            expected.push_back({0, 1, QPoint(100, 200)});
        // The loop below fetches the grips by number, so a wrong count has to end the test here.
        ASSERT_EQ(picture.GetGripCount(), qint32(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            // Grips are numbered from 1, the expected list from 0.
            auto *grip = dynamic_cast<TSelector *>(picture.GetGrip(qint32(i) + 1));
            ASSERT_TRUE(grip) << i;
            // The owner is the group even for the rotate grip that comes from a member's entry,
            // because the group is the object that lies in the layer.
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
    // The member's line runs from (110, 100) to (130, 110). The third frame takes in its middle
    // but neither end, so it meets the group without holding it. The second frame has its corners
    // swapped, which QRect does not put in order by itself.
    for (const auto &c : cases) {
        EXPECT_EQ(group.IntersectsRect(c.Frame, false), c.Meets) << c.Frame.x() << "," << c.Frame.y();
        EXPECT_EQ(group.HitRect(c.Frame), c.Holds) << c.Frame.x() << "," << c.Frame.y();
    }
    // Scaling scales the members' places in the group with the group.
    group.ScaleBy(2, 2);
    EXPECT_EQ(QPoint(group.GetX(), group.GetY()), QPoint(200, 200));
    EXPECT_EQ(QPoint(group.Member(0)->GetX(), group.Member(0)->GetY()), QPoint(20, 0));
    // The block now begins at (200 + 20, 200 + 0) = (220, 200), so bounds that follow the scaling
    // include (225, 205).
    EXPECT_TRUE(group.GetBounds().contains(QPoint(225, 205)));
}

// A pipe end asks the group: the member whose block lies nearest answers with its point.
TEST_F(BlocksGroupTest, NearestConnectionPointComesFromTheNearestMember)
{
    // Both settings are global and are read before the change so that the last line can put them
    // back. Only EXPECT checks stand in between: a failing ASSERT would leave the test early and
    // pass the changed distance on to later tests.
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
    // With a reach of 15, the blocks cover x 100 to 120 and 300 to 320, y 200 to 210. (98, 200) is
    // 2 beside the first block and is answered with its point, 100 + 20 = 120. (330, 230) is 10
    // beside and 20 below the second, about 22 away, and finds nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Asked.x() << ", " << c.Asked.y());
        QPoint p = c.Asked;
        // Starting at -1 shows that the call sets the angle to 0 even when it finds nothing. The
        // point p is also passed in and out, but keeps the asked place in that case.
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
    // The new vertex is again an offset from the group. The block then begins at (170, 95) and its
    // line ends at (190, 105), which is why the bounds have to reach (175, 100).
    group.SetPoint(1, QPoint(70, -5));
    EXPECT_EQ(QPoint(group.Member(1)->GetX(), group.Member(1)->GetY()), QPoint(70, -5));
    EXPECT_TRUE(group.GetBounds().contains(QPoint(175, 100))) << "the bounds follow the member";
    // Vertices count from 0, so 2 is the first index past the two members and -1 the last one
    // before them.
    for (qint32 index : {2, -1}) {
        EXPECT_THROW(group.GetPoint(index), EListError) << index;
        EXPECT_THROW(group.SetPoint(index, QPoint()), EListError) << index;
    }
    QList<TCatBlockItem *> used;
    // The list travels as the message itself, and the members' blocks enter their entries in it in
    // member order.
    group.HandleBroadcast(&used);
    EXPECT_EQ(used, (QList<TCatBlockItem *>{a, b}));
}

} // namespace
