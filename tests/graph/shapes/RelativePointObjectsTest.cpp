/*
 * Checks the reference points of block symbols: how their fields are stored in current and older
 * streams, how they answer queries, and how they find and draw a marker block. Most storage checks
 * write an object to bytes, look at those bytes or read them back, and compare. A read index of 0
 * selects the current form and -1 the older one, and it has to be the same for writing and
 * reading. Marker blocks come from a replaceable lookup, which the tests swap for one that records
 * the symbols asked for or hands out a test block.
 */
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/objects/LayerIds.h"
#include "graph/objects/ObjClassIds.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/numbers/UndefinedValues.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <functional>

namespace {

// The index is set before the write because the stored layer Ids and related classes depend on it.
QByteArray StoredObject(TGraphObject &object, qint32 readIndex = 0)
{
    TObjectStream stream;
    stream.SetReadIndex(readIndex);
    stream.WriteObject(&object);
    return stream.MemoryData();
}

// Gives the object read as a T, or null when it is of another type. The check on the bytes left
// catches a reader that takes fewer bytes than the writer produced.
template <class T> std::unique_ptr<T> ReadBack(const QByteArray &bytes, qint32 readIndex = 0)
{
    auto stream = StreamOf(bytes);
    stream->SetReadIndex(readIndex);
    std::unique_ptr<TStreamableObject> object(stream->ReadObject());
    EXPECT_EQ(stream->BytesLeft(), 0);
    auto *typed = dynamic_cast<T *>(object.get());
    // Ownership passes to the returned pointer after a successful cast; otherwise the first
    // pointer still deletes the object.
    if (typed)
        object.release();
    return std::unique_ptr<T>(typed);
}

// The RelatedClass field of a stored insertion point: after the 17-byte head and LayerId.
qint32 StoredRelatedClass(const QByteArray &bytes)
{
    qint32 value = 0;
    // The field starts at byte 25, which is not a multiple of four, so the bytes are copied
    // instead of being read through an integer pointer.
    memcpy(&value, bytes.constData() + 4 + 17 + 4, 4);
    return value;
}

// In the current form some larger codes are stored as negative numbers: 63 becomes -10000 - (63 -
// 60) = -10003, and 150 becomes -100000 - (150 - 130) = -100020. The older form translates the
// class number instead, 63 to 153, and leaves -5 as it is. -1 and UndefInt pass through both the
// encoding and the decoding unchanged.
TEST(RelativePointObjectsTest, RelatedClassEncoding)
{
    struct Case {
        qint32 Value, ReadIndex, Stored, ReadBack;
    } cases[] = {
        {22, 0, 22, 22},
        {63, 0, -10003, 63},
        {150, 0, -100020, 150},
        {130, 0, -100000, 130},
        {59, 0, 59, 59},
        {-1, 0, -1, -1},
        {UndefInt, 0, UndefInt, UndefInt},
        {23, -1, 60, 23},  // older signature: the older class numbering
        {63, -1, 153, 63},
        {40, -1, 40, 40},
        {-5, -1, -5, -5},
        {UndefInt, -1, UndefInt, UndefInt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Value << " index " << c.ReadIndex);
        EXPECT_EQ(EncodeRelatedClass(c.Value, c.ReadIndex), c.Stored);
        TRelativeInsertionPointObject point(1, 2);
        point.SetRelatedClass(c.Value);
        const QByteArray bytes = StoredObject(point, c.ReadIndex);
        // The raw field is compared as well, since a matching error in writing and reading would
        // cancel out in the round trip.
        EXPECT_EQ(StoredRelatedClass(bytes), c.Stored);
        auto read = ReadBack<TRelativeInsertionPointObject>(bytes, c.ReadIndex);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetRelatedClass(), c.ReadBack);
    }
    // Plain stored values above 80 are older codes 20 higher.
    EXPECT_EQ(DecodeRelatedClass(83, 0), 63);
    EXPECT_EQ(DecodeRelatedClass(80, 0), 80);
    EXPECT_EQ(DecodeRelatedClass(60, -1), 23);
    // The lowest 32-bit integer cannot be negated within 32 bits, but subtracting in the right
    // order works: -100000 + 2147483648 = 2147383648, plus 130 gives 2147383778, which still fits.
    EXPECT_EQ(DecodeRelatedClass(-2147483647 - 1, 0), 2147383778);
}

TEST(RelativePointObjectsTest, ObjClassTableMapsBothWays)
{
    const std::pair<qint32, qint32> pairs[] = {{153, 63}, {170, 80}, {168, 78}, {55, 22}, {60, 23}};
    for (const auto &[oldCode, newCode] : pairs) {
        EXPECT_EQ(NewObjClassFromOld(oldCode), newCode);
        EXPECT_EQ(OldObjClassFromNew(newCode), oldCode);
    }
    // Codes without an entry pass through unchanged. Both 55 and 22 become 22 on the way from old
    // to new, so that direction cannot be undone for each code.
    EXPECT_EQ(NewObjClassFromOld(22), 22);
    EXPECT_EQ(OldObjClassFromNew(1), 1);
}

TEST(RelativePointObjectsTest, InsertionPointFieldsAndLayerIdOfOlderStreams)
{
    TRelativeInsertionPointObject point(3, 4);
    EXPECT_EQ(point.GetOptions(), 3);
    EXPECT_EQ(point.GetLayerId(), -1);
    EXPECT_EQ(point.GetRelatedClass(), -1);
    EXPECT_EQ(point.GetPointId(), UndefInt);
    point.SetD_ConnPointsGroup(4);
    // The value set through D_ConnPointsGroup is what both getters return; writing ConnPointsGroup
    // leaves it at 4.
    point.SetConnPointsGroup(9);
    EXPECT_EQ(point.GetD_ConnPointsGroup(), 4);
    EXPECT_EQ(point.GetConnPointsGroup(), 4);
    // Through the published property as well.
    const QMetaObject &meta = TRelativeInsertionPointObject::staticMetaObject;
    meta.property(meta.indexOfProperty("ConnPointsGroup")).writeOnGadget(&point, 11);
    EXPECT_EQ(point.GetD_ConnPointsGroup(), 4);

    point.SetLayerId(12);
    point.SetObjectType(7);
    point.SetPointId(110);
    point.SetOrder(2);
    point.SetRotAngleRad(1.25);
    // 0x0905 contains the bit 0x0800, which gives pipe side 1 below, and point Id 110 makes it an
    // insertion reference.
    point.SetOptions(0x0905);
    auto read = ReadBack<TRelativeInsertionPointObject>(StoredObject(point));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetLayerId(), 12);
    EXPECT_EQ(read->GetObjectType(), 7);
    EXPECT_EQ(read->GetPointId(), 110);
    EXPECT_EQ(read->GetD_ConnPointsGroup(), 4);
    EXPECT_EQ(read->GetOrder(), 2);
    EXPECT_EQ(read->GetRotAngleRad(), 1.25);
    EXPECT_EQ(read->GetOptions(), 0x0905);
    EXPECT_TRUE(read->IsInsertionReference());
    EXPECT_EQ(read->GetPipeSide(), 1);

    // An older stream keeps layer Ids in the older numbering.
    const QByteArray old = StoredObject(point, -1);
    qint32 storedLayer = 0;
    // LayerId comes right after the head, at byte 21, ahead of the related class.
    memcpy(&storedLayer, old.constData() + 4 + 17, 4);
    EXPECT_EQ(storedLayer, OldLayerIdFromNew(12));
    auto oldRead = ReadBack<TRelativeInsertionPointObject>(old, -1);
    ASSERT_TRUE(oldRead);
    // The expected value goes through both conversions, so the check does not rely on 12 coming
    // back as 12.
    EXPECT_EQ(oldRead->GetLayerId(), NewLayerIdFromOld(OldLayerIdFromNew(12)));
}

TEST(RelativePointObjectsTest, ConnectionPointOptions)
{
    TRelativeConnectionPointObject made(0, 0);
    EXPECT_EQ(made.GetOptions(), 0x103);
    // The new value lacks the bits of the default 0x103, so the read would show it if the
    // constructor's default survived loading.
    made.SetOptions(0x0004);
    auto read = ReadBack<TRelativeConnectionPointObject>(StoredObject(made));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetOptions(), 0x0004);
}

TEST(RelativePointObjectsTest, SmallQueries)
{
    TRelativeInsertionPointObject point;
    struct Side {
        // Where two bits are set, the lower one decides in these cases: 0x2000 with 0x4000 gives
        // 3, and 0x0800 with 0x4000 gives 1, while 0x4000 alone gives 4.
        qint32 Options, Side;
    } sides[] = {{0, 0}, {0x1000, 2}, {0x2000 | 0x4000, 3}, {0x4000, 4}, {0x0800 | 0x4000, 1}};
    for (const Side &s : sides) {
        point.SetOptions(s.Options);
        EXPECT_EQ(point.GetPipeSide(), s.Side) << s.Options;
    }
    for (qint32 id : {10, 11, 12, 110, 111, 112}) {
        point.SetPointId(id);
        EXPECT_TRUE(point.IsInsertionReference()) << id;
    }
    point.SetPointId(13);
    EXPECT_FALSE(point.IsInsertionReference());
    point.SetRelatedClass(UndefInt);
    EXPECT_EQ(point.RelatedClassByte(), 255);
    point.SetRelatedClass(150);
    // 150 would fit into a byte as it is, so the 80 shows that the value is converted and not just
    // cut to eight bits.
    EXPECT_EQ(point.RelatedClassByte(), 80);
    point.SetRelatedClass(63);
    EXPECT_EQ(point.RelatedClassByte(), 63);

    // The layer is found by Id; the kept index is checked against the Id every time.
    TVectPicture picture;
    TLayer *a = BoxLayer(picture, QStringLiteral("A"), 0);
    TLayer *b = BoxLayer(picture, QStringLiteral("B"), 0);
    a->SetId(21);
    b->SetId(22);
    // B is looked up first so that an index is already kept when A is asked for; using that index
    // without comparing Ids would return B again.
    point.SetLayerId(b->GetId());
    EXPECT_EQ(point.FindLayer(picture), b);
    point.SetLayerId(a->GetId());
    EXPECT_EQ(point.FindLayer(picture), a);
    point.SetLayerId(12345);
    EXPECT_EQ(point.FindLayer(picture), nullptr);
}

TEST(RelativePointObjectsTest, EveryPointClassRoundTripsItsRecord)
{
    struct Case {
        const char *Name;
        std::function<TGraphObject *()> Make;
        qint32 ObjClass;
        quint32 Code;
    } cases[] = {
        {"point", [] { return new TPointObject(5, 6); }, 1, 700},
        {"insertion", [] { return new TRelativeSimpleInsertionPointObject(5, 6); }, 35, 722},
        {"relative insertion", [] { return new TRelativeInsertionPointObject(5, 6); }, 36, 723},
        {"connection", [] { return new TRelativeConnectionPointObject(5, 6); }, 34, 724},
        {"mirror H", [] { return new TRelativeMirrorHPointObject(5, 6); }, 37, 728},
        {"mirror V", [] { return new TRelativeMirrorVPointObject(5, 6); }, 38, 729},
        {"rotate", [] { return new TRelativeRotatePointObject(5, 6); }, 39, 730},
        {"selector", [] {
             auto *p = new TRelativeSelectorPointObject(5, 6);
             // Order and type get values of their own so that the byte comparisons below cover
             // them too.
             p->SetOrder(4);
             p->StoreTyp(11);
             return p;
         }, 57, 736},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TGraphObject> made(c.Make());
        EXPECT_EQ(made->GetObjClass(), c.ObjClass);
        EXPECT_EQ(made->GetInstanceCode(), c.Code);
        // The Id is set before storing because it has to match in the comparisons with the copy,
        // which is given 9 again.
        made->SetId(9);
        const QByteArray bytes = StoredObject(*made);
        auto read = ReadBack<TGraphObject>(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetInstanceCode(), c.Code);
        EXPECT_EQ(read->GetObjClass(), c.ObjClass);
        EXPECT_EQ(QPoint(read->GetX(), read->GetY()), QPoint(5, 6));
        // Storing the read object again and comparing the bytes covers stored fields that have no
        // check of their own here.
        EXPECT_EQ(ToHex(StoredObject(*read)), ToHex(bytes));
        std::unique_ptr<TGraphObject> copy(static_cast<TGraphObject *>(made->MakeCopy()));
        copy->SetId(9);
        EXPECT_EQ(ToHex(StoredObject(*copy)), ToHex(bytes));
        // A record that holds another class code gets the class's own again.
        read->SetObjClass(99);
        auto again = ReadBack<TGraphObject>(StoredObject(*read));
        EXPECT_EQ(again->GetObjClass(), c.ObjClass);
    }
    // The selector's own field.
    TRelativeSelectorPointObject selector;
    selector.SetOrder(17);
    auto read = ReadBack<TRelativeSelectorPointObject>(StoredObject(selector));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetOrder(), 17);
}

// A marker block that remembers where it was drawn.
class TMarkerBlock : public TDrawnBlock {
public:
    // Both corners belong to the rectangle, so it is 7 x 5 units, the same area that Draw fills
    // around its position.
    QRect Extents() const override { return QRect(QPoint(-3, -2), QPoint(3, 2)); }
    void Draw(TDrawDevice &device, qint32 x, qint32 y, double) const override
    {
        device.Painter().fillRect(QRect(x - 3, y - 2, 7, 5), Qt::blue);
        // The counter is mutable because Draw is const.
        ++Draws;
    }
    void DrawTransformed(TDrawDevice &, qint32, qint32, bool, qint32, double, double, double, double) const override {}
    qint32 DistanceTo(const TGraphObject &, qint32, qint32, double, double) const override { return UndefInt; }
    bool IntersectsRect(const TGraphObject &, const QRect &, double, double) const override { return false; }
    // Keeps the pointer itself, so a test can tell which argument arrived and how often.
    void CollectUsedBlocks(void *argument) override { Collected.push_back(argument); }
    mutable int Draws = 0;
    std::vector<void *> Collected;
};

TEST(RelativePointObjectsTest, MarkerBlocksComeFromTheSystemBlocks)
{
    TMarkerBlock marker;
    QStringList asked;
    // The lookup is replaced until the end of the test. It captures marker and asked by reference,
    // so both are declared before it and outlive it.
    TScopedValue lookup(SystemBlockLookup(), std::function<TDrawnBlock *(const QString &)>([&](const QString &symbol) {
                            asked << symbol;
                            return symbol == QStringLiteral("CONNECTIONPOINT") ? &marker : nullptr;
                        }));
    TRelativeSelectorPointObject selector;
    struct Case {
        qint32 Typ;
        const char *Symbol;
    } kinds[] = {{0, "STANDARDPOINT"}, {1, "ALIGNPOINT"}, {5, "NOBLOCK"}, {11, "HMOVEONLYPOINT"},
                 {12, "VMOVEONLYPOINT"}, {19, "NOBLOCK"}};
    for (const Case &k : kinds) {
        selector.StoreTyp(k.Typ);
        // Emptied after StoreTyp, so the list holds what GetBlock asks for; comparing the whole
        // list also proves that it asks exactly once. Types 5 and 19 lead to NOBLOCK.
        asked.clear();
        EXPECT_EQ(selector.GetBlock(), nullptr);
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(k.Symbol)}) << k.Typ;
    }
    asked.clear();
    TRelativeMirrorVPointObject().GetBlock();
    TRelativeRotatePointObject().GetBlock();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("MIRRORVPOINT"), QStringLiteral("ROTATEPOINT")}));

    // On a block's symbol drawing the marker block is drawn, elsewhere a cross of 4 units.
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
    auto *point = new TRelativeConnectionPointObject(20, 20);
    layer->AddObject(point);
    // The marker's extents moved to the point: 20 - 3 = 17 to 23 across and 20 - 2 = 18 to 22
    // down.
    EXPECT_EQ(point->BlockBounds(), QRect(QPoint(17, 18), QPoint(23, 22)));
    for (bool symbol : {false, true}) {
        picture.BlockSymbol = symbol;
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        TDrawDevice device(painter);
        marker.Draws = 0;
        point->Draw(device, 1);
        painter.end();
        EXPECT_EQ(marker.Draws, symbol ? 1 : 0);
        // The two pixels tell the drawings apart. (24, 20) is the end of the cross arm, one unit
        // outside the marker, which ends at 23; (22, 21) is inside the marker but off the cross.
        EXPECT_EQ(image.pixelColor(24, 20), symbol ? QColor(Qt::white) : QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(22, 21), symbol ? QColor(Qt::blue) : QColor(Qt::white));
    }
}

TEST(RelativePointObjectsTest, BlockInstanceConnectionSearch)
{
    TRelativeConnectionPointObject point(30, 40);
    QPoint p(35, 45);
    double angle = 1;
    // Without an asking object there is no connection, yet the angle is still reset to 0.
    EXPECT_EQ(point.NearestConnectionPoint(nullptr, p, angle), nullptr);
    EXPECT_EQ(angle, 0);
    TPointObject asking;
    for (qint32 code : {48, 49}) {
        // The asking object matters through its class code, so a plain point given 48 or 49 is
        // enough to get the shared connection point.
        asking.SetObjClass(code);
        // The call overwrites p with the point's own position, so it is set anew for each code.
        p = QPoint(35, 45);
        EXPECT_EQ(point.NearestConnectionPoint(&asking, p, angle), &SharedConnectionPoint());
        EXPECT_EQ(p, QPoint(30, 40));
    }
}

} // namespace

// A broadcast hands its argument on to the marker block, and does nothing to it when the lookup
// gives none.
TEST(RelativePointObjectsTest, ABroadcastReachesTheBlockOfTheObject)
{
    TMarkerBlock marker;
    bool withBlock = true;
    TScopedValue lookup(SystemBlockLookup(), std::function<TDrawnBlock *(const QString &)>(
                                                 [&](const QString &) { return withBlock ? &marker : nullptr; }));
    TRelativeConnectionPointObject point(0, 0);
    int argument = 0;
    point.HandleBroadcast(&argument);
    // The lookup reads this flag by reference, so the second broadcast finds no block. Collected
    // must still hold one entry, which shows that the block found earlier is not kept and used
    // again.
    withBlock = false;
    point.HandleBroadcast(&argument);
    EXPECT_EQ(marker.Collected, std::vector<void *>{&argument});
}
