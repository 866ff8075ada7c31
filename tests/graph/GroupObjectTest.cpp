/*
 * Checks the group object's stored record, its geometry and its hold on members. Storing writes
 * the box and the members' ids; loading brings back the ids without the objects, so MemberIds is
 * filled while Members stays empty. Membership works both ways: a group lists its objects, and an
 * object knows its group.
 */
#include "graph/GroupObject.h"
#include "graph/PointObject.h"
#include "lib/streams/StreamErrors.h"
#include "TestSupport.h"

namespace {

// The drawing object's own record of a plain object: 17 bytes.
constexpr qsizetype KHead = 17;

QByteArray Stored(TGroupObject &group)
{
    TObjectStream stream;
    group.Store(stream);
    return stream.MemoryData();
}

TEST(GroupObjectTest, RecordKeepsTheBoxAndTheMembersById)
{
    TPointObject a(1, 1), b(2, 2);
    a.SetId(5);
    b.SetId(9);
    TGroupObject group(1, 1);
    group.SetSize(30, 40);
    group.AddMember(&a);
    group.AddMember(&b);
    const QByteArray bytes = Stored(group);
    // After the head come width, height and member count, then one id for each of the two members:
    // five integers of 4 bytes, 20 in all.
    ASSERT_EQ(bytes.size(), KHead + 20);
    EXPECT_EQ(ToHex(bytes.mid(KHead)), ToHex(Hex("1E 00 00 00 28 00 00 00 02 00 00 00 05 00 00 00 09 00 00 00")));

    TGroupObject read;
    read.Load(*StreamOf(bytes));
    EXPECT_EQ(read.GetObjClass(), TGroupObject::KObjClass);
    EXPECT_EQ(read.GetWidth(), 30);
    EXPECT_EQ(read.GetHeight(), 40);
    EXPECT_EQ(read.MemberIds(), std::vector<qint32>({5, 9}));
    EXPECT_TRUE(read.Members().empty());

    // A member count beyond the bytes left, or negative, is the stream's format error.
    for (const char *count : {"03 00 00 00", "FF FF FF 7F", "FF FF FF FF"}) {
        QByteArray damaged = bytes;
        // The count follows width and height, hence offset 8 after the head. The three values
        // stand for one member too many, a huge count and -1.
        damaged.replace(KHead + 8, 4, Hex(count));
        EXPECT_THROW(TGroupObject().Load(*StreamOf(damaged)), EStreamError) << count;
    }
}

TEST(GroupObjectTest, OlderRecordCarriesNoMembers)
{
    TObjectStream s;
    s.WriteInteger(3);    // Id
    s.WriteInt16(-1);     // group
    s.WriteByte(255);     // Typ
    s.WriteInteger(10);
    s.WriteInteger(20);
    s.WriteWord(0);
    s.WriteInteger(50);   // Width
    s.WriteInteger(60);   // Height
    s.WriteInt16(4);      // a member count that is not used
    TGroupObject group;
    const auto stream = StreamOf(s.MemoryData());
    group.LoadOld(*stream);
    // The unused count must still be read, or whatever follows in a stream would be taken from the
    // wrong place.
    EXPECT_EQ(stream->BytesLeft(), 0);
    EXPECT_EQ(group.GetX(), 10);
    EXPECT_EQ(group.GetWidth(), 50);
    EXPECT_EQ(group.GetHeight(), 60);
    EXPECT_TRUE(group.MemberIds().empty());
}

TEST(GroupObjectTest, MirroringAndScalingMoveTheBox)
{
    TGroupObject group(10, 20);
    group.SetSize(30, 40);
    group.MirrorH(100);
    EXPECT_EQ(group.GetX(), 160); // 2a - X - Width
    group.MirrorV(0);
    // The same rule with the height: 2 * 0 - 20 - 40 = -60.
    EXPECT_EQ(group.GetY(), -60);
    group.ScaleBy(0.5, 1.5);
    EXPECT_EQ(group.GetWidth(), 15);
    EXPECT_EQ(group.GetHeight(), 60);
    // The position scales from the drawing's origin like the size: 160 * 0.5 = 80.
    EXPECT_EQ(group.GetX(), 80);
}

TEST(GroupObjectTest, AnObjectBelongsToOneGroup)
{
    TPointObject point;
    TGroupObject first, second;
    first.AddMember(&point);
    second.AddMember(&point);
    EXPECT_TRUE(first.Members().empty());
    EXPECT_EQ(second.Members(), std::vector<TGraphObject *>({&point}));
    EXPECT_EQ(point.GetGroup(), &second);
    second.AddMember(&second); // never its own member
    EXPECT_EQ(second.Members().size(), 1u);
    second.RemoveMember(&point);
    EXPECT_EQ(point.GetGroup(), nullptr);
}

} // namespace
