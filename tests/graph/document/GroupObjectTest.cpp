/*
 * Checks groups of drawing objects, first on loose objects and then inside a picture. A group
 * refers to its members without owning them, and a member points back to its one group, so both
 * sides must change together. The stored record carries only the members' ids, which become
 * pointers when the whole picture is loaded. In the picture, groups lie on a layer of their own
 * while their members stay on theirs. Selection, movement and repainting pass from a group down to
 * its members, through nested groups too.
 */
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "graph/objects/UpdateRegion.h"
#include "TestBox.h"
#include "TestDrawView.h"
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
    // The members are declared before the group, so the group is destroyed first, while they still
    // exist.
    TGraphObject a(1, 1), b(2, 2);
    a.SetId(5);
    b.SetId(9);
    TGroupObject group(1, 1);
    group.SetSize(30, 40);
    group.AddMember(&a);
    group.AddMember(&b);
    const QByteArray bytes = Stored(group);
    // The 20 bytes after the head are five 32-bit integers: width, height, member count and two
    // ids.
    ASSERT_EQ(bytes.size(), KHead + 20);
    // The values are little-endian: 1E is 30, 28 is 40, then the count 2 and the ids 5 and 9.
    EXPECT_EQ(ToHex(bytes.mid(KHead)), ToHex(Hex("1E 00 00 00 28 00 00 00 02 00 00 00 05 00 00 00 09 00 00 00")));

    TGroupObject read;
    read.Load(*StreamOf(bytes));
    EXPECT_EQ(read.GetObjClass(), TGroupObject::KObjClass);
    EXPECT_EQ(read.GetWidth(), 30);
    EXPECT_EQ(read.GetHeight(), 40);
    EXPECT_EQ(read.MemberIds(), std::vector<qint32>({5, 9}));
    // Loading a record alone yields ids without pointers, as no picture is there to look the
    // objects up in.
    EXPECT_TRUE(read.Members().empty());

    // A member count beyond the bytes left, or negative, is the stream's format error.
    for (const char *count : {"03 00 00 00", "FF FF FF 7F", "FF FF FF FF"}) {
        QByteArray damaged = bytes;
        // Skipping width and height leads to the count. The cases are 3 with just two ids
        // following, 2147483647, and -1. Each starts from a fresh copy of the intact bytes.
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
    // X and Y, as the check of GetX below shows.
    s.WriteInteger(10);
    s.WriteInteger(20);
    s.WriteWord(0);
    s.WriteInteger(50);   // Width
    s.WriteInteger(60);   // Height
    s.WriteInt16(4);      // a member count that is not used
    TGroupObject group;
    const auto stream = StreamOf(s.MemoryData());
    group.LoadOld(*stream);
    // No bytes left means that the unused count is still read, so whatever follows in a stream
    // would start at the right place.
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
    // With the axis at 100 the left edge becomes 200 - 10 - 30 = 160. Mirroring at 0 then gives Y
    // = 0 - 20 - 40 = -60. The size is subtracted because X and Y name the top left corner, which
    // the opposite edge takes over.
    group.MirrorH(100);
    EXPECT_EQ(group.GetX(), 160); // 2a - X - Width
    group.MirrorV(0);
    EXPECT_EQ(group.GetY(), -60);
    group.ScaleBy(0.5, 1.5);
    EXPECT_EQ(group.GetWidth(), 15);
    EXPECT_EQ(group.GetHeight(), 60);
    // The position scales with the size: 160 * 0.5 = 80.
    EXPECT_EQ(group.GetX(), 80);
}

TEST(GroupObjectTest, AnObjectBelongsToOneGroup)
{
    TGraphObject point;
    TGroupObject first, second;
    first.AddMember(&point);
    // Joining the second group takes the point out of the first without a separate removal.
    second.AddMember(&point);
    EXPECT_TRUE(first.Members().empty());
    EXPECT_EQ(second.Members(), std::vector<TGraphObject *>({&point}));
    EXPECT_EQ(point.GetGroup(), &second);
    second.AddMember(&second); // never its own member
    // Adding a group to itself is ignored, not reported as an error.
    EXPECT_EQ(second.Members().size(), 1u);
    second.RemoveMember(&point);
    EXPECT_EQ(point.GetGroup(), nullptr);
}

// The boxes lie apart, so their common box from (0, 0) to (120, 60) has empty space between them,
// which the picking test relies on.
struct TGroupOnPictureTest : ::testing::Test {
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Left = BoxOn(*Layer, 0, 0, 10, 10);
    TTestBox *Right = BoxOn(*Layer, 100, 50, 20, 10);

    // Groups both boxes the way an editor would, by selecting everything first. Taking item 0
    // requires that the group layer was empty before. The result is null if no group was made, so
    // callers assert it.
    TGroupObject *Grouped()
    {
        Picture.SelectAll(0);
        Picture.Group();
        return dynamic_cast<TGroupObject *>(Picture.GroupLayer()->At(0));
    }
    QRect Box(const TGroupObject &g) const { return QRect(g.GetX(), g.GetY(), g.GetWidth(), g.GetHeight()); }
};

TEST_F(TGroupOnPictureTest, TheBoxFollowsTheMembers)
{
    std::unique_ptr<TGroupObject> made(TGroupObject::CreateFromObjects({Left, Right}));
    // The right edge is 100 + 20 and the bottom 50 + 10, both set by the right box.
    EXPECT_EQ(Box(*made), QRect(0, 0, 120, 60));
    EXPECT_EQ(Left->GetGroup(), made.get());
    made.reset();
    // Destroying a group clears the members' pointers to it, which leaves them free for the next
    // grouping.
    EXPECT_EQ(Left->GetGroup(), nullptr);

    TGroupObject *group = Grouped();
    ASSERT_TRUE(group);
    EXPECT_EQ(Box(*group), QRect(0, 0, 120, 60));
    // Moving the group moves every member by the same offset.
    group->MoveRaw(7, -3);
    EXPECT_EQ(QPoint(Left->GetX(), Left->GetY()), QPoint(7, -3));
    EXPECT_EQ(QPoint(Right->GetX(), Right->GetY()), QPoint(107, 47));
    EXPECT_EQ(Box(*group), QRect(7, -3, 120, 60));
    // The last two arguments are the offset. They undo the move above, so the right box returns
    // from (107, 47) to (100, 50).
    group->MoveWithLabels(0, 0, -7, 3);
    EXPECT_EQ(QPoint(Right->GetX(), Right->GetY()), QPoint(100, 50));
    EXPECT_EQ(Box(*group), QRect(0, 0, 120, 60));
    TUpdateRegion region;
    group->AddToUpdateRegion(region);
    EXPECT_EQ(QPoint(region.Right, region.Bottom), QPoint(120, 60));
    // Without members the box is (0, 0, 0, 0).
    group->RemoveMember(Left);
    group->RemoveMember(Right);
    // The box is recalculated here explicitly before it is checked.
    group->UpdateBounds();
    EXPECT_EQ(Box(*group), QRect(0, 0, 0, 0));
    // An empty box must add nothing. If it added its corner (0, 0), repainting would reach to the
    // origin.
    TUpdateRegion none;
    group->AddToUpdateRegion(none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(TGroupOnPictureTest, PickingByRectangleNeedsAMember)
{
    TGroupObject *group = Grouped();
    ASSERT_TRUE(group);
    // The selection mode is a setting shared by all pictures, hence the scoped value. The plain
    // assignment further down changes the same setting within its lifetime.
    TScopedValue enclosing(TVectPicture::EnclosingSelection(), false);
    // Inside the box between the members: no pick.
    EXPECT_FALSE(group->IntersectsRect(QRect(QPoint(40, 20), QPoint(60, 30)), true));
    // The rectangle starts at (5, 5), inside the left box, so a member is met.
    EXPECT_TRUE(group->IntersectsRect(QRect(QPoint(5, 5), QPoint(60, 30)), true));
    EXPECT_FALSE(group->IntersectsRect(QRect(QPoint(200, 200), QPoint(210, 210)), true));
    // Inside-only: the whole box must lie in the rectangle.
    TVectPicture::EnclosingSelection() = true;
    // The rectangle touches the left box but ends at (60, 30), short of the group's corner (120,
    // 60).
    EXPECT_FALSE(group->IntersectsRect(QRect(QPoint(-5, -5), QPoint(60, 30)), true));
    EXPECT_TRUE(group->IntersectsRect(QRect(QPoint(-5, -5), QPoint(130, 70)), true));
    EXPECT_TRUE(group->HitRect(QRect(QPoint(-5, -5), QPoint(130, 70))));
    // One unit short of the right edge at 120 is already too small.
    EXPECT_FALSE(group->HitRect(QRect(QPoint(-5, -5), QPoint(119, 70))));
}

TEST_F(TGroupOnPictureTest, EditableOnlyWhenEveryMemberIs)
{
    TGroupObject *group = Grouped();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->CanEdit());
    // One locked member is enough to block editing, although the group itself is not locked.
    Right->SetLockedFlag(true);
    EXPECT_FALSE(group->CanEdit());
    EXPECT_EQ(Right->GetGroup(), group); // asked alone, the member comes back
    EXPECT_EQ(group->GetBaseHint(), QStringLiteral("Objektgruppe"));
}

// A window that notes the objects it is asked to repaint.
class TNotingView : public TTestDrawView {
public:
    std::vector<TGraphObject *> Repainted;
    // Does not call the base class, so a request is noted and nothing is drawn.
    void RepaintObject(TGraphObject *object) override { Repainted.push_back(object); }
    bool Noted(const TGraphObject *object) const
    {
        return std::find(Repainted.begin(), Repainted.end(), object) != Repainted.end();
    }
};

TEST_F(TGroupOnPictureTest, SelectingTheGroupDrawsItsMembersSelectedAndRepaintsThem)
{
    // An inner group of Left inside the outer group with Right.
    TTestBox *Third = BoxOn(*Layer, 200, 0, 10, 10);
    // The nesting has two levels, so the checks below fail if a state is passed to direct members
    // only.
    auto *inner = TGroupObject::CreateFromObjects({Left, Third});
    Picture.GroupLayer()->AddObject(inner);
    auto *outer = TGroupObject::CreateFromObjects({inner, Right});
    Picture.GroupLayer()->AddObject(outer);
    TNotingView view;
    // The window must be registered before the selection to receive its repaint requests. It is a
    // local and ends before the fixture's picture, so it is removed again at the end of the test.
    Picture.AddWindow(&view);

    outer->SelectAndRepaint();
    // An update opened during the selection must be closed again by now.
    EXPECT_FALSE(Picture.IsUpdating());
    // The drawing's selection holds the outer group alone; every member down to the inner
    // group's members is drawn selected and repainted.
    EXPECT_EQ(Picture.Selection(), std::vector<TGraphObject *>({outer}));
    for (TGraphObject *member : std::vector<TGraphObject *>{inner, Left, Third, Right}) {
        EXPECT_EQ(member->GetState(), TGraphObject::stSelected) << member->GetX();
        EXPECT_TRUE(view.Noted(member)) << member->GetX();
    }
    // The grips of a group: none (the window frames it); no member shows its own.
    EXPECT_EQ(Picture.GripLayer()->Count(), 0);

    // Hovering a member and leaving it again keeps it drawn selected.
    Picture.SetHotObject(Right);
    EXPECT_EQ(Right->GetState(), TGraphObject::stSelectedHighlighted);
    Picture.SetHotObject(nullptr);
    EXPECT_EQ(Right->GetState(), TGraphObject::stSelected);

    // Deselecting has to reach as deep as selecting did, down to the members of the inner group.
    Picture.DeselectAll(nullptr, true);
    for (TGraphObject *member : std::vector<TGraphObject *>{inner, Left, Third, Right})
        EXPECT_EQ(member->GetState(), TGraphObject::stNormal) << member->GetX();

    // A locked group is not selected, and neither are its members.
    outer->SetLockedFlag(true);
    outer->SelectAndRepaint();
    EXPECT_TRUE(Picture.Selection().empty());
    EXPECT_EQ(Right->GetState(), TGraphObject::stNormal);
    Picture.RemoveWindow(&view);
}

TEST_F(TGroupOnPictureTest, AGroupFreedOnItsOwnLeavesItsMembersInPlace)
{
    struct TCase {
        const char *Name;
        bool ThroughDeletion;
    };
    // Both rounds use the same boxes, so the first must leave them ungrouped and the group layer
    // empty for the second.
    for (const TCase c : {TCase{"detached", false}, TCase{"deleted without undo", true}}) {
        SCOPED_TRACE(c.Name);
        TGroupObject *group = Grouped();
        ASSERT_TRUE(group);
        ASSERT_EQ(Picture.Selection(), std::vector<TGraphObject *>({group}));
        if (c.ThroughDeletion) {
            // The picture disposes of the group here, so the pointer must not be used afterwards.
            // In the other branch the detached group belongs to the caller, who deletes it.
            Picture.DeleteObject(group, false, true, false);
        } else {
            group->DetachFromPicture();
            // Detaching already releases the members, before the group is destroyed.
            EXPECT_TRUE(group->Members().empty());
            EXPECT_EQ(group->GetLayer(), nullptr);
            delete group;
        }
        EXPECT_EQ(Picture.GroupLayer()->Count(), 0);
        EXPECT_TRUE(Picture.Selection().empty());
        for (TTestBox *member : {Left, Right}) {
            EXPECT_EQ(member->GetGroup(), nullptr);
            // The members keep their place on the drawing layer.
            EXPECT_EQ(member->GetLayer(), Layer);
        }
        Picture.DeselectAll(nullptr, false);
    }
}

TEST_F(TGroupOnPictureTest, AGroupWhoseMembersAreAllDeletedHasAnEmptyBox)
{
    TGroupObject *group = Grouped();
    ASSERT_TRUE(group);
    Picture.DeselectAll(nullptr, false);
    Picture.DeleteObject(Left, false, true, false);
    group->UpdateBounds();
    // With the left box gone, the group shrinks to exactly the right one.
    EXPECT_EQ(Box(*group), QRect(100, 50, 20, 10));
    Picture.DeleteObject(Right, false, true, false);
    // Deleted members drop out of the list by themselves. A pointer left behind would be used by
    // the recalculation that follows.
    EXPECT_TRUE(group->Members().empty());
    group->UpdateBounds();
    EXPECT_EQ(Box(*group), QRect(0, 0, 0, 0));
}

TEST_F(TGroupOnPictureTest, StoredGroupsFindTheirMembersAgain)
{
    Grouped();
    // The loader creates objects by their registered class, so the test's own box class has to be
    // known before reading.
    RegisterStreamClass<TTestBox>();
    qint32 counter = 1;
    // Groups are stored with their members' ids, so the ids must be assigned before storing.
    Picture.AssignIndexes(counter);
    TObjectStream out;
    Picture.StoreToStream(out);
    std::unique_ptr<TVectPicture> read(TVectPicture::LoadFromStream(nullptr, *StreamOf(out.MemoryData())));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GroupLayer()->Count(), 1);
    auto *group = dynamic_cast<TGroupObject *>(read->GroupLayer()->At(0));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->Members().size(), 2u);
    for (TGraphObject *member : group->Members())
        EXPECT_EQ(member->GetGroup(), group);
    // The ids serve only until the pointers are found and are dropped afterwards.
    EXPECT_TRUE(group->MemberIds().empty());
}

} // namespace

