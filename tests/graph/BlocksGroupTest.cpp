#include "catalogue/CustomCat.h"
#include "graph/BlockObject.h"
#include "graph/BlocksGroup.h"
#include "graph/CatBlockItem.h"
#include "graph/Layer.h"
#include "graph/LineObject.h"
#include "graph/RelativePointObjects.h"
#include "graph/VectPicture.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "TestSupport.h"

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

} // namespace
