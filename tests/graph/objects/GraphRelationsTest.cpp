/*
 * Checks how graph objects refer to one another: owner and labels, child fields, synchronised
 * partners, connectors in numbered places, and the search for vertices to align to. TShape stores
 * places, a child and vertices in plain members and counts the calls it gets, so a test can look
 * at both ends of a link. TJoint is a connector that lists its members, and a link exists in full
 * only when the joint lists the object and the object's place holds the joint. Named objects enter
 * a shared set when they are destroyed, which lets a test see that a connector was freed without
 * touching it.
 */
#include "graph/objects/GraphObject.h"
#include "TestSupport.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Names of the test objects that have been freed.
std::set<std::string> &Freed()
{
    // One set serves all tests here, so a test that compares it has to clear it first. Objects
    // without a name never enter it.
    static std::set<std::string> freed;
    return freed;
}

// An object with vertices, numbered connection places and a count of AfterConnect calls.
class TShape : public TGraphObject {
public:
    explicit TShape(std::string name = {}, qint32 x = 0, qint32 y = 0, std::vector<QPoint> points = {{0, 0}})
        : TGraphObject(x, y), Name(std::move(name)), Points(std::move(points))
    {
    }
    ~TShape() override
    {
        if (!Name.empty())
            Freed().insert(Name);
    }
    qint32 GetPointCount() const override { return qint32(Points.size()); }
    QPoint GetPoint(qint32 index) const override { return Points.at(size_t(index)); }
    qint32 GetConnectionCount() const override { return 2; }
    TGraphObject *GetConnection(qint32 index) const override { return Places[size_t(index)]; }
    void SetConnection(qint32 index, TGraphObject *connector) override { Places[size_t(index)] = connector; }
    qint32 GetChildCount() const override { return 1; }
    // There is a single child field, so the index is ignored.
    TGraphObject *GetChild(qint32) const override { return Child; }
    void SetChildField(qint32, TGraphObject *child) override { Child = child; }
    void AfterConnect(TGraphObject *) override { ++Connects; }
    void Recalculate() override { ++Recalculations; }

    std::string Name;
    std::vector<QPoint> Points;
    TGraphObject *Places[2] = {nullptr, nullptr};
    TGraphObject *Child = nullptr;
    int Connects = 0;
    int Recalculations = 0;
};

// A connector: it holds the objects that meet at it (each object has one owner, so a connector
// keeps its own list) and needs two of them.
class TJoint : public TShape {
public:
    explicit TJoint(std::string name) : TShape(std::move(name)) { SetObjClass(41); }
    ~TJoint() override
    {
        // The loop runs over a copy, so it stays valid even if a member's reaction changes
        // Members. Each member drops its reference to the joint here; otherwise its place would
        // point to a freed object.
        for (TGraphObject *member : std::vector<TGraphObject *>(Members))
            member->DetachConnection(this);
    }
    // Only the list is filled. The child's owner is not set, since an object may meet several
    // joints at once but has one owner.
    void AttachChild(TGraphObject *child) override { Members.push_back(child); }
    void DetachChild(TGraphObject *child) override
    {
        // The child leaves the list before its own reference is cleared, so HoldsTooFewObjects
        // already counts without it afterwards.
        Members.erase(std::remove(Members.begin(), Members.end(), child), Members.end());
        child->DetachConnection(this);
    }
    bool HoldsTooFewObjects() const override { return Members.size() < 2; }
    std::vector<TGraphObject *> Members;
};

// Connects an object's place to a connector.
void Connect(TShape &object, qint32 place, TJoint *joint)
{
    // Both ends are set by hand, because the joint's AttachChild does not write the object's
    // place.
    joint->AttachChild(&object);
    object.Places[place] = joint;
}

TEST(GraphRelationsTest, AttachingMovesAnObjectAndReattachingOnlySetsItsOwner)
{
    TShape a, b, label;
    a.AttachChild(&label);
    EXPECT_EQ(label.GetOwnerObject(), &a);
    EXPECT_EQ(label.Connects, 1);
    a.AttachChild(&label);  // already its owner: nothing
    EXPECT_EQ(label.Connects, 1);

    // The owner reference cleared without detaching: attaching again only sets the owner.
    label.DetachConnection(&a);
    // Only the label's side is cleared; the old owner still lists it. Attaching again must
    // therefore neither add a second entry nor count as a new connection.
    EXPECT_EQ(label.GetOwnerObject(), nullptr);
    ASSERT_EQ(a.GetLabelCount(), 1);
    a.AttachChild(&label);
    EXPECT_EQ(label.GetOwnerObject(), &a);
    EXPECT_EQ(a.GetLabelCount(), 1);
    EXPECT_EQ(label.Connects, 1);

    // Attaching to another object moves it.
    b.AttachChild(&label);
    EXPECT_EQ(a.GetLabelCount(), 0);
    EXPECT_EQ(b.GetLabel(0), &label);
    EXPECT_EQ(label.GetOwnerObject(), &b);
    // Clearing the owner from the label's side also takes the label out of the owner's list,
    // unlike DetachConnection above.
    label.SetOwnerObject(nullptr);
    EXPECT_EQ(b.GetLabelCount(), 0);
    EXPECT_EQ(label.GetOwnerObject(), nullptr);
}

TEST(GraphRelationsTest, OnlyARemovalBeforeFreeingDetachesAChild)
{
    for (qint32 code : {0, 2, 4, 5}) {
        TShape parent, child;
        parent.SetChild(0, &child);
        // Of the codes tried, only 1 undoes the link; with 0, 2, 4 and 5 the owner, the field and
        // the list entry all stay.
        parent.ChildRemoved(&child, code);
        EXPECT_EQ(child.GetOwnerObject(), &parent) << code;
        EXPECT_EQ(parent.Child, &child) << code;
        // SetChild also enters the child in the label list, so a child field and one label refer
        // to the same object.
        EXPECT_EQ(parent.GetLabelCount(), 1) << code;
    }
    TShape parent, child;
    parent.SetChild(0, &child);
    EXPECT_TRUE(child.GetFlags() & TGraphObject::gfSubObject);
    EXPECT_EQ(child.GetParentLink(), &parent);
    parent.ChildRemoved(&child, 1);
    EXPECT_EQ(child.GetOwnerObject(), nullptr);
    EXPECT_EQ(parent.Child, nullptr);
    EXPECT_EQ(parent.GetLabelCount(), 0);
}

TEST(GraphRelationsTest, PartnersLinkBothWaysAndANewPartnerUnlinksTheOld)
{
    TShape a, b, c;
    a.SetSynchroObject(&b);
    EXPECT_EQ(a.GetSynchroObject(), &b);
    EXPECT_EQ(b.GetSynchroObject(), &a);
    // Each partner recalculates once for a new link. Setting the same partner again must not
    // repeat that.
    EXPECT_EQ(a.Recalculations, 1);
    EXPECT_EQ(b.Recalculations, 1);
    a.SetSynchroObject(&b);  // unchanged: nothing
    EXPECT_EQ(a.Recalculations, 1);

    a.SetSynchroObject(&c);
    // The old partner has to lose its link as well, or it would still point to an object that now
    // belongs to another pair.
    EXPECT_EQ(b.GetSynchroObject(), nullptr);
    EXPECT_EQ(a.GetSynchroObject(), &c);
    EXPECT_EQ(c.GetSynchroObject(), &a);
    {
        TShape d;
        d.SetSynchroObject(&b);
    }
    EXPECT_EQ(b.GetSynchroObject(), nullptr);  // a freed partner leaves no link behind
}

TEST(GraphRelationsTest, AConnectorLeftWithTooFewObjectsIsFreedWhenAnObjectDropsIt)
{
    Freed().clear();
    // Both joints are on the heap because DropConnections may delete a connector.
    auto *lonely = new TJoint("lonely");
    auto *busy = new TJoint("busy");
    TShape pipe, other, third;
    Connect(pipe, 0, lonely);
    Connect(other, 1, lonely);
    Connect(pipe, 1, busy);
    Connect(other, 0, busy);
    Connect(third, 0, busy);
    pipe.SetConnPointsGroup(3);

    // The first joint falls from two members to one, below the needed two, and is freed. The
    // second falls from three to two and stays.
    pipe.DropConnections();
    EXPECT_EQ(Freed(), std::set<std::string>({"lonely"}));
    EXPECT_EQ(pipe.Places[0], nullptr);
    EXPECT_EQ(pipe.Places[1], nullptr);
    EXPECT_EQ(busy->Members, std::vector<TGraphObject *>({&other, &third}));
    // No place holds anything any more: the connection-points group is undefined.
    EXPECT_EQ(pipe.GetConnPointsGroup(), qint32(0x80000001));
    // This has to happen while the shapes still exist, since the joint's destructor calls each
    // remaining member.
    delete busy;
}

TEST(GraphRelationsTest, DisconnectingPutsTheReplacementInThePlace)
{
    // Declared before the joints and so destroyed after them, because their destructors still call
    // the pipe if it is a member.
    TShape pipe;
    TJoint first("first"), second("second");
    Connect(pipe, 0, &first);
    pipe.Disconnect(&first, &second);
    EXPECT_EQ(pipe.Places[0], &second);
    // The emptied joint is not freed here, unlike with DropConnections; it is a stack object and
    // is used again below.
    EXPECT_TRUE(first.Members.empty());
    EXPECT_EQ(second.Members, std::vector<TGraphObject *>({&pipe}));
    pipe.Disconnect(nullptr, &first);  // nothing without an object
    EXPECT_EQ(pipe.Places[0], &second);
    EXPECT_TRUE(first.Members.empty());
}

TEST(GraphRelationsTest, APointAlignsToAVertexUpToTheDistanceOnEachAxis)
{
    // Vertices at (100, 100), (300, 200) and (500, 400); the last one does not count.
    const TShape shape("", 100, 100, {{0, 0}, {200, 100}, {400, 300}});
    const qint32 d = 10;
    struct Case {
        QPoint point;
        bool alignsX, alignsY;
        QPoint result;
    };
    // A distance of exactly 10 still aligns and 11 does not. The axes are searched separately, so
    // (295, 105) takes x from the second vertex and y from the first. The x of 500 matches only
    // the last vertex, which does not count.
    for (const Case &c : {Case{{110, 1000}, true, false, {100, 1000}}, Case{{111, 1000}, false, false, {111, 1000}},
                          Case{{1000, 190}, false, true, {1000, 200}}, Case{{295, 105}, true, true, {300, 100}},
                          Case{{500, 1000}, false, false, {500, 1000}}}) {
        QPoint point = c.point, xVertex, yVertex, relative;
        TGraphObject *xObject = nullptr, *yObject = nullptr;
        const bool aligned = shape.AlignToObjectVertices(point, d, xObject, yObject, xVertex, yVertex, relative);
        EXPECT_EQ(aligned, c.alignsX || c.alignsY) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(xObject != nullptr, c.alignsX) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(yObject != nullptr, c.alignsY) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(point, c.result) << c.point.x() << "," << c.point.y();
    }
    // An axis that already has its aligning object is left alone.
    QPoint point(110, 195), xVertex, yVertex, relative;
    TShape other;
    TGraphObject *xObject = &other, *yObject = nullptr;
    ASSERT_TRUE(shape.AlignToObjectVertices(point, d, xObject, yObject, xVertex, yVertex, relative));
    EXPECT_EQ(xObject, &other);
    EXPECT_EQ(point, QPoint(110, 200));
    // The relative point is the aligned point measured from the object's position: (110, 200)
    // minus (100, 100). The x of 110 was not pulled to 100, although it lies within the distance.
    EXPECT_EQ(relative, QPoint(10, 100));
    // Two equal vertices give nothing to align to.
    const TShape dot("", 0, 0, {{5, 5}, {5, 5}});
    point = QPoint(5, 5);
    xObject = yObject = nullptr;
    EXPECT_FALSE(dot.AlignToObjectVertices(point, d, xObject, yObject, xVertex, yVertex, relative));
}

TEST(GraphRelationsTest, TheNearestVertexIsTheFirstOfEqualOnes)
{
    const TShape shape("", 10, 0, {{0, 0}, {0, 20}, {20, 0}});
    qint32 distance = 0, vx = 0, vy = 0;
    // The vertices lie at (10, 0), (10, 20) and (30, 0), each 10 away on both axes, so all are at
    // the square root of 200, cut to 14. The first one wins. The y result comes before x in the
    // argument list.
    shape.NearestVertex(20, 10, distance, vy, vx);
    EXPECT_EQ(distance, 14);
    EXPECT_EQ(QPoint(vx, vy), QPoint(10, 0));
}

} // namespace
