/*
 * Tests how connectors and the objects attached to them stay in step while attaching, detaching,
 * drawing, copying, storing and loading. A test joint stands in for a connectable object: it logs
 * the codes it receives and keeps a pointer back to its connector, so both sides of a link can be
 * checked. The two stream tests build a picture with three connectors, send it through a memory
 * stream and count the connectors left. Joining after a load goes by Id, so connectors need their
 * Ids before the picture is stored.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/Connector.h"
#include "lib/streams/StreamRegistry.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <array>
#include <QImage>
#include <QPainter>

namespace {

// An object that counts the connector notifications it receives and joins the connector with a
// stored Id again after loading, as connectable objects do.
class TTestJoint : public TGraphObject {
    // Q_GADGET inside a source file needs the moc include at the end of the file.
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    static constexpr quint32 KCode = 0x7FFF0950;
    explicit TTestJoint(qint32 classCode = 66) { SetObjClass(classCode); }
    std::vector<qint32> Codes;
    qint32 ConnectorId = -1;
    // Plain pointer back to the connector, not owned. The tests set it by hand next to
    // AttachChild.
    TGraphObject *Place = nullptr;

    // Logs the code before passing it on. The tests expect 4 after an attach and 5 after a detach.
    void ChildRemoved(TGraphObject *child, qint32 code) override
    {
        Codes.push_back(code);
        TGraphObject::ChildRemoved(child, code);
    }
    qint32 GetConnectionCount() const override { return 1; }
    TGraphObject *GetConnection(qint32) const override { return Place; }
    void SetConnection(qint32, TGraphObject *connector) override { Place = connector; }
    void Load(TObjectStream &stream) override
    {
        TGraphObject::Load(stream);
        // Must read in the order Store writes: the inherited record, then one integer. The pointer
        // itself can only be found in ResolveAfterLoad.
        ConnectorId = stream.ReadInteger();
    }
    void Store(TObjectStream &stream) override
    {
        TGraphObject::Store(stream);
        // An Id is written because a pointer means nothing after loading; -1 stands for no
        // connector.
        stream.WriteInteger(Place ? Place->GetId() : -1);
    }
    void ResolveAfterLoad() override
    {
        // Works only for an object on a layer of a picture whose connectors are already read. With
        // an Id that is not found, such as the -1 of an unconnected joint, Place stays null.
        auto *picture = static_cast<TLayer *>(GetLayer())->GetVectPicture();
        if (TGraphObject *connector = picture->ConnectorLayer()->FindObjectById(ConnectorId)) {
            // Both directions are set: the connector's list of attached objects here, the joint's
            // own pointer below.
            connector->AttachChild(this);
            Place = connector;
        }
    }
};

ZRG_STREAM_CLASS(TTestJoint, TGraphObject, TTestJoint::KCode)

struct ConnectorTest : ::testing::Test {
    static void SetUpTestSuite() { RegisterStreamClass<TTestJoint>(); }
    // Three connectors 10 units apart with Ids 1 to 3 on the drawing's connector layer.
    static std::array<TConnector *, 3> ThreeConnectors(TVectPicture &picture)
    {
        std::array<TConnector *, 3> connectors{};
        for (qint32 i = 0; i < 3; ++i) {
            // The connectors lie at x = 0, 10 and 20, so a test can tell after loading which one
            // is left.
            connectors[size_t(i)] = new TConnector(i * 10, 0);
            connectors[size_t(i)]->SetId(i + 1);
            picture.AddConnector(connectors[size_t(i)]);
        }
        return connectors;
    }
    // A joint on the layer, attached to the connector.
    static TTestJoint *JointAt(TLayer &layer, TConnector *connector)
    {
        auto *joint = new TTestJoint();
        layer.AddObject(joint);
        connector->AttachChild(joint);
        joint->Place = connector;
        return joint;
    }
};

TEST_F(ConnectorTest, RequiredCountDependsOnTheKind)
{
    TConnector connector(0, 0);
    TTestJoint a, b;
    connector.AttachChild(&a);
    connector.AttachChild(&b);
    struct Case {
        qint32 Typ, Required;
        bool TooFew;
    } cases[] = {{2, 3, true}, {0, 2, false}, {1, 2, false}, {-1, 2, false}};
    // Two objects are attached throughout, so only kind 2, which requires three, holds too few; 2
    // is not less than 2 for the others, the unknown kind -1 included.
    for (const Case &c : cases) {
        connector.StoreTyp(c.Typ);
        EXPECT_EQ(connector.RequiredConnectionCount(), c.Required) << c.Typ;
        EXPECT_EQ(connector.HoldsTooFewObjects(), c.TooFew) << c.Typ;
    }
    // The joints are destroyed before the connector, which was declared first, so they are
    // detached while they still exist.
    connector.DetachChild(&a);
    connector.DetachChild(&b);
}

TEST_F(ConnectorTest, AttachingAndDetachingNotify)
{
    TConnector connector(0, 0);
    TTestJoint a, b;
    connector.AttachChild(&a);
    // Attaching the same object twice keeps one entry and sends no second code.
    connector.AttachChild(&a);
    EXPECT_EQ(connector.GetConnectionCount(), 1);
    EXPECT_EQ(a.Codes, std::vector<qint32>{4});
    EXPECT_EQ(a.GetOwnerObject(), nullptr); // attached, not owned
    connector.AttachChild(&b);
    // An attach notifies every object on the connector: a receives its second 4 when b joins.
    EXPECT_EQ(a.Codes, (std::vector<qint32>{4, 4}));
    EXPECT_EQ(b.Codes, std::vector<qint32>{4});

    // Detaching something that is not attached does nothing.
    TTestJoint stranger;
    connector.DetachChild(&stranger);
    EXPECT_TRUE(stranger.Codes.empty());
    EXPECT_EQ(b.Codes.size(), 1u);

    // Set by hand so that the detach below has a pointer to clear.
    a.Place = &connector;
    a.Codes.clear();
    b.Codes.clear();
    connector.DetachChild(&a);
    EXPECT_EQ(a.Place, nullptr); // the connector left a's place
    // The object that leaves is told as well as the one that stays.
    EXPECT_EQ(a.Codes, std::vector<qint32>{5});
    EXPECT_EQ(b.Codes, std::vector<qint32>{5});
    EXPECT_EQ(connector.GetConnectionCount(), 1);
    connector.DetachChild(&b);
}

TEST_F(ConnectorTest, AttachedClassQueries)
{
    TConnector connector(0, 0);
    TTestJoint label(22), pipe(87), other(110);
    for (TTestJoint *joint : {&label, &pipe, &other})
        connector.AttachChild(joint);
    EXPECT_EQ(connector.GetPipeClass(), 87);
    EXPECT_EQ(connector.FindAttachedOfClass(87), &pipe);
    // The object passed as second argument is not returned, and no other of class 87 is attached.
    EXPECT_EQ(connector.FindAttachedOfClass(87, &pipe), nullptr);
    EXPECT_TRUE(connector.HasAttachedOfClass(110));
    EXPECT_FALSE(connector.HasAttachedOfClass(66));
    // Drops all three attachments at once, so nothing has to be detached by hand before the joints
    // go. Without a pipe the class is 0.
    connector.DetachFromPicture();
    EXPECT_EQ(connector.GetConnectionCount(), 0);
    EXPECT_EQ(connector.GetPipeClass(), 0);
}

// Sets the global minimum scale for one test and puts the old value back on leaving the scope,
// also when an assertion ends the test early. The old value is read in the initialiser, before the
// body overwrites it.
class TMinConnScaleScope {
public:
    explicit TMinConnScaleScope(qint32 value) : FOld(GlobalDrawConfig().GetMinConnScale())
    {
        GlobalDrawConfig().SetMinConnScale(value);
    }
    ~TMinConnScaleScope() { GlobalDrawConfig().SetMinConnScale(FOld); }

private:
    qint32 FOld;
};

TEST_F(ConnectorTest, DrawnOnlyBelowTheMinimumScale)
{
    TMinConnScaleScope minimum(2);
    struct Case {
        // The limit itself is excluded: at minimum 2, scale 2 draws nothing. A negative scale
        // counts by its size, so -1.5 draws like 1.5.
        double Scale;
        bool Drawn;
    } cases[] = {{1.5, true}, {-1.5, true}, {2, false}, {3, false}};
    for (qint32 typ : {0, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << typ << " at " << c.Scale);
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            TDrawDevice device(painter);
            TConnector connector(10, 10);
            connector.StoreTyp(typ);
            connector.Draw(device, c.Scale);
            painter.end();
            const qint32 h = GlobalDrawConfig().GetConSize();
            // The point h above the centre lies on the outline of both shapes, so it shows whether
            // anything was drawn.
            EXPECT_EQ(image.pixelColor(10, 10 - h) != QColor(Qt::white), c.Drawn);
            // The square has its corners, the circle not.
            if (c.Drawn)
                EXPECT_EQ(image.pixelColor(10 - h, 10 - h) != QColor(Qt::white), typ == 0);
        }
    }
}

TEST_F(ConnectorTest, CopyingASelectionCopiesNoConnector)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
    TTestBox *box = BoxOn(*layer, 0, 0, 10, 10);
    auto *connector = new TConnector(5, 5);
    picture.AddConnector(connector);
    picture.AddToSelection(box);
    picture.AddToSelection(connector);
    TGraphClipBoard clip;
    clip.CopySelection(picture, 0);
    qint32 copies = 0;
    for (const auto &copied : clip.Layers())
        for (qint32 i = 0; i < copied->Count(); ++i) {
            EXPECT_EQ(dynamic_cast<TConnector *>(copied->At(i)), nullptr);
            ++copies;
        }
    // Exactly the box was copied; without this count the loop would also pass on an empty
    // clipboard.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(connector->GetLayer(), picture.ConnectorLayer());
    picture.DeselectAll();
}

TEST_F(ConnectorTest, LoadingDropsConnectorsThatHoldOneObjectAtMost)
{
    // Every connector holds two objects when stored, but once read connector 1 joins two objects,
    // connector 2 one and connector 3 none: the other objects store no connector.
    TVectPicture source;
    TLayer *layer = BoxLayer(source, QStringLiteral("A"), 0);
    const auto connectors = ThreeConnectors(source);
    for (size_t i : {0, 0, 1, 1, 2, 2})
        JointAt(*layer, connectors[i]);
    // Joints 3 to 5 will store -1, while their connectors still hold two objects each and so
    // survive the storing. That leaves joints 0 and 1 for connector 1 and joint 2 alone for
    // connector 2.
    for (qint32 i : {3, 4, 5})
        static_cast<TTestJoint *>(layer->At(i))->Place = nullptr;
    TObjectStream out;
    source.StoreToStream(out);
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TVectPicture> read(TVectPicture::LoadFromStream(nullptr, *in));
    ASSERT_TRUE(read);
    // All three connectors are still there after reading; they go only in the two calls below,
    // once the joints have looked up their Ids.
    ASSERT_EQ(read->ConnectorLayer()->Count(), 3);
    read->AfterLoad();
    read->ResolveAfterLoad();
    ASSERT_EQ(read->ConnectorLayer()->Count(), 1);
    EXPECT_EQ(read->ConnectorLayer()->At(0)->GetX(), 0) << "the first connector";
    EXPECT_EQ(read->ConnectorLayer()->At(0)->GetConnectionCount(), 2);
    // The object whose connector went holds none.
    qint32 unconnected = 0;
    for (qint32 i = 0; i < read->Layer(read->LayerCount() - 1)->Count(); ++i)
        if (auto *joint = dynamic_cast<TTestJoint *>(read->Layer(read->LayerCount() - 1)->At(i)))
            unconnected += joint->Place == nullptr;
    // Joints 3, 4 and 5 stored no connector, and joint 2 lost its connector because it was the
    // only object on it.
    EXPECT_EQ(unconnected, 4);
}

TEST_F(ConnectorTest, StoringFreesConnectorsThatHoldOneObjectAtMostFirst)
{
    TVectPicture source;
    TLayer *layer = BoxLayer(source, QStringLiteral("A"), 0);
    const auto connectors = ThreeConnectors(source);
    std::vector<TTestJoint *> joints;
    // The first connector gets two joints, the second one and the third none.
    for (size_t i : {0, 0, 1})
        joints.push_back(JointAt(*layer, connectors[i]));
    TObjectStream out;
    // Storing changes the source picture too: connectors[1] and connectors[2] are freed here, so
    // those pointers must not be used afterwards.
    source.StoreToStream(out);
    ASSERT_EQ(source.ConnectorLayer()->Count(), 1);
    EXPECT_EQ(source.ConnectorLayer()->At(0), connectors[0]);
    EXPECT_EQ(joints[2]->Place, nullptr);
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TVectPicture> read(TVectPicture::LoadFromStream(nullptr, *in));
    ASSERT_TRUE(read);
    // Counted without resolving, so the stream itself held just one connector.
    EXPECT_EQ(read->ConnectorLayer()->Count(), 1);
}

TEST_F(ConnectorTest, FreedConnectorLeavesThePlacesOfItsObjects)
{
    // Declared before the connector so that they outlive it and their pointers can be checked
    // after it is freed.
    TTestJoint a, b;
    auto connector = std::make_unique<TConnector>(0, 0);
    for (TTestJoint *joint : {&a, &b}) {
        connector->AttachChild(joint);
        joint->Place = connector.get();
    }
    connector.reset();
    EXPECT_EQ(a.Place, nullptr);
    EXPECT_EQ(b.Place, nullptr);
}

} // namespace
#include "ConnectorTest.moc"
