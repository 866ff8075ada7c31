/*
 * Checks line objects, and rectangles where they share the behaviour: records, derived values,
 * handles, edits, hit tests, snapping and insertion. A line is built from its two ends but keeps a
 * position and the offsets DX and DY, so most expected values are differences between ends. Most
 * tests use free-standing shapes; the insertion test needs a picture with a layer. Some behaviour
 * depends on the global draw configuration, which is shared between tests, so a changed value has
 * to be put back.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamErrors.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <cmath>

namespace {

// Sets the snap correction for one block and puts the old value back at its end, also when an
// exception leaves the block. FOld is read in the initialiser list, before the body overwrites the
// global value.
class TCorrectionScope {
public:
    explicit TCorrectionScope(double value) : FOld(GlobalDrawConfig().GetAutoConnectEndDistCor())
    {
        GlobalDrawConfig().SetAutoConnectEndDistCor(value);
    }
    ~TCorrectionScope() { GlobalDrawConfig().SetAutoConnectEndDistCor(FOld); }

private:
    double FOld;
};

// A line record with the given offsets in the current or the older form.
QByteArray LineRecord(qint32 dx, qint32 dy, bool old)
{
    // Both forms come to 25 bytes: the older one has an extra byte after the group, the current
    // one a boolean after the word. DX and DY fill the last eight bytes in either form.
    TObjectStream s;
    s.WriteInteger(4);                // Id
    if (old) {
        s.WriteInt16(-1);             // group
        s.WriteByte(255);             // Typ
    } else {
        s.WriteInt16(-1);
    }
    s.WriteInteger(10);
    s.WriteInteger(20);
    s.WriteWord(0);
    if (!old)
        s.WriteBoolean(false);        // no own pen, font and brush
    s.WriteInteger(dx);
    s.WriteInteger(dy);
    return s.MemoryData();
}

// Leaves exceptions from loading to the caller, so the tests can expect them around this call.
std::unique_ptr<TLineObject> ReadLine(const QByteArray &bytes, bool old)
{
    auto stream = StreamOf(bytes);
    auto line = std::make_unique<TLineObject>();
    if (old)
        line->LoadOld(*stream);
    else
        line->Load(*stream);
    EXPECT_EQ(stream->BytesLeft(), 0);
    return line;
}

TEST(LineObjectTest, RecordRoundTripsAndAZeroLineLoadsWithDXOne)
{
    TLineObject line(10, 20, 40, -5);
    line.SetId(4);
    TObjectStream out;
    out.WriteObject(&line);
    auto in = StreamOf(out.MemoryData());
    // A cast to the wrong class gives null, which the assertion below catches before the pointer
    // is used.
    std::unique_ptr<TLineObject> read(dynamic_cast<TLineObject *>(in->ReadObject()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetObjClass(), 2);
    EXPECT_EQ(QPoint(read->GetDX(), read->GetDY()), QPoint(30, -25));
    EXPECT_DOUBLE_EQ(read->Slope(), -25.0 / 30);

    for (bool old : {false, true}) {
        SCOPED_TRACE(old);
        // Only a line with both offsets 0 is changed on loading. With DY = 7 a DX of 0 is kept, so
        // vertical lines survive.
        auto zero = ReadLine(LineRecord(0, 0, old), old);
        EXPECT_EQ(zero->GetDX(), 1);
        EXPECT_EQ(zero->GetDY(), 0);
        auto kept = ReadLine(LineRecord(0, 7, old), old);
        EXPECT_EQ(QPoint(kept->GetDX(), kept->GetDY()), QPoint(0, 7));
    }
    // DY takes bytes 21 to 24, so 22 bytes leave it with one of its four.
    EXPECT_THROW(ReadLine(LineRecord(1, 1, false).left(22), false), EObjectStream);
    // An end beyond the coordinate range (position 10, 20) is refused, not computed with an overflow.
    for (bool old : {false, true}) {
        SCOPED_TRACE(old);
        // The end 10 + 2147483640 would not fit in 32 bits. The next one, 20 + 1073741823 =
        // 1073741843, would fit but is still refused, so the accepted range is narrower than the
        // integer type. The last one, -1073741800 + 10, is within it.
        EXPECT_THROW(ReadLine(LineRecord(2147483640, 0, old), old), EObjectStream);
        EXPECT_THROW(ReadLine(LineRecord(0, 1073741823, old), old), EObjectStream);
        EXPECT_EQ(ReadLine(LineRecord(-1073741800, 5, old), old)->GetEndX(), -1073741790);
    }
}

TEST(LineObjectTest, DerivedValuesAndDirection)
{
    struct Case {
        // Angles are in radians with Y growing downwards, so a line going up the screen has -pi/2.
        // A line pointing left gives +pi, not -pi.
        qint32 DX, DY;
        double Direction;
    } cases[] = {{0, -5, -M_PI / 2}, {0, 5, M_PI / 2},        {-5, 0, M_PI},          {5, 0, 0},
                 {5, 5, M_PI / 4},   {-5, -5, -3 * M_PI / 4}, {-5, 5, 3 * M_PI / 4}};
    for (const Case &c : cases) {
        TLineObject line(100, 50, 100 + c.DX, 50 + c.DY);
        EXPECT_NEAR(line.GetRotation(), c.Direction, 1e-12) << c.DX << ", " << c.DY;
    }
    TLineObject vertical(3, 4, 3, 90);
    // A vertical line has no finite slope, and the values derived from it are undefined as well.
    // Callers must test for that before calculating with them.
    EXPECT_TRUE(IsUndefinedReal(vertical.Slope()));
    EXPECT_TRUE(IsUndefinedReal(vertical.Intercept()));
    EXPECT_TRUE(IsUndefinedReal(vertical.Norm()));
    TLineObject sloped(2, 1, 6, 9); // k = 2, b = 1 - 4
    EXPECT_DOUBLE_EQ(sloped.Slope(), 2);
    EXPECT_DOUBLE_EQ(sloped.Intercept(), -3);
    // The norm is the square root of 1 + k * k, here 1 + 4.
    EXPECT_DOUBLE_EQ(sloped.Norm(), std::sqrt(5.0));
    // Changing an offset must also refresh the derived values, or the old slope of 2 would remain.
    sloped.SetDX(0);
    EXPECT_TRUE(IsUndefinedReal(sloped.Slope()));
    // Degrees with Y shown upwards, and as drawn.
    TLineObject up(0, 0, 10, -10);
    EXPECT_DOUBLE_EQ(up.GetBaseAlfaNatural(), 45);
    EXPECT_DOUBLE_EQ(up.GetLevelAngle(), -45);
    TLineObject left(0, 0, -10, 0);
    EXPECT_DOUBLE_EQ(left.GetBaseAlfaNatural(), 180);
}

TEST(LineObjectTest, PointsAndHandlesOutsideTheirRangeRaise)
{
    TLineObject line(0, 0, 11, 7);
    EXPECT_EQ(line.GetPoint(1), QPoint(11, 7));
    EXPECT_EQ(line.GetHandle(1), QPoint(6, 4)); // 5.5 and 3.5 to even
    EXPECT_EQ(line.GetHandle(2), QPoint(11, 7));
    for (qint32 index : {2, -1}) {
        // EXPECT_THROW cannot look at the message, so the exception is caught by hand. ADD_FAILURE
        // covers the case that nothing is thrown.
        try {
            line.GetPoint(index);
            ADD_FAILURE() << "GetPoint " << index;
        } catch (const EListError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Index out of range"));
        }
    }
    EXPECT_THROW(line.SetPoint(2, QPoint()), EListError);
    EXPECT_THROW(line.GetHandle(3), EListError);
    // The start is at X = 0, so moving the end to X = 0 makes the line vertical.
    line.SetPoint(1, QPoint(0, 9));
    EXPECT_TRUE(IsUndefinedReal(line.Slope()));
}

TEST(LineObjectTest, GripDragsAndRotation)
{
    TLineObject line(10, 10, 30, 10);
    // Grip numbers differ from the indices of GetHandle: grip 1 drags the start, while
    // GetHandle(1) gives the middle. The second argument is the new X and the last one the new Y.
    line.DragHandle(1, 0, 0, 0, 0, 0, 5); // the start moves, the end stays
    EXPECT_EQ(QPoint(line.GetX(), line.GetY()), QPoint(0, 5));
    EXPECT_EQ(QPoint(line.GetEndX(), line.GetEndY()), QPoint(30, 10));
    line.DragHandle(2, 40, 0, 0, 0, 0, 50);
    EXPECT_EQ(QPoint(line.GetX(), line.GetY()), QPoint(0, 5));
    // The end was dragged to (40, 50) and the start lies at (0, 5), so DY is 45.
    EXPECT_EQ(QPoint(line.GetDX(), line.GetDY()), QPoint(40, 45));

    TLineObject turned(0, 0, 30, 40);
    // The angle is an absolute direction, not a turn added to the present one. The length sqrt(30
    // * 30 + 40 * 40) = 50 is kept, and the start stays in place.
    turned.SetRotation(M_PI);
    EXPECT_EQ(QPoint(turned.GetX(), turned.GetY()), QPoint(0, 0));
    EXPECT_EQ(QPoint(turned.GetDX(), turned.GetDY()), QPoint(-50, 0));
}

TEST(LineObjectTest, GeometryEdits)
{
    TLineObject line(10, 20, 30, 60);
    // These steps build on each other: mirroring at 0 negates position and offset, and scaling
    // then takes DX from -20 to -10 and DY from -40 to -10.
    line.MirrorH(0);
    EXPECT_EQ(QPoint(line.GetX(), line.GetDX()), QPoint(-10, -20));
    line.MirrorV(0);
    EXPECT_EQ(QPoint(line.GetY(), line.GetDY()), QPoint(-20, -40));
    line.ScaleBy(0.5, 0.25);
    EXPECT_EQ(QPoint(line.GetDX(), line.GetDY()), QPoint(-10, -10));
    line.SetDX(90000);
    // The setter takes 90000, and SnapValues limits it to 32000.
    line.SnapValues();
    EXPECT_EQ(line.GetDX(), 32000);

    // Pointing left: the ends are exchanged; straight up: only Y and DY.
    TLineObject left(50, 50, 10, 70);
    left.NormalizeRect();
    // QRect only serves to compare four numbers at once. DY turns from 20 to -20 because the whole
    // line is reversed, so a normalised line can still have a negative DY.
    EXPECT_EQ(QRect(QPoint(left.GetX(), left.GetY()), QSize(left.GetDX(), left.GetDY())), QRect(10, 70, 40, -20));
    TLineObject up(5, 50, 5, 10);
    up.NormalizeRect();
    EXPECT_EQ(QPoint(up.GetY(), up.GetDY()), QPoint(10, 40));
}

TEST(LineObjectTest, HitTests)
{
    TLineObject line(0, 0, 100, 50);
    EXPECT_EQ(line.DistanceTo(50, 25), 0);
    EXPECT_EQ(line.DistanceTo(110, 50), 10); // beyond the end: to the end
    struct Case {
        QRect Rect;
        bool Meets, Holds;
    } cases[] = {
        {QRect(QPoint(-5, -5), QPoint(105, 55)), true, true},
        {QRect(QPoint(40, 10), QPoint(60, 30)), true, false},   // the middle crosses
        {QRect(QPoint(60, 0), QPoint(90, 10)), false, false},   // inside the box, off the line
        {QRect(QPoint(200, 200), QPoint(300, 300)), false, false},
        {QRect(QPoint(95, 45), QPoint(120, 60)), true, false},  // holds the end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rect.left() << "," << c.Rect.top());
        // Meeting needs one common point, while HitRect wants the whole line inside. At X = 60 to
        // 90 the line runs from Y = 30 to 45, so the third rectangle, which ends at Y = 10, misses
        // it although it lies in the line's box.
        EXPECT_EQ(line.IntersectsRect(c.Rect, true), c.Meets);
        EXPECT_EQ(line.HitRect(c.Rect), c.Holds);
    }
    // A horizontal line meets whatever its box meets.
    TLineObject flat(0, 0, 100, 0);
    EXPECT_TRUE(flat.IntersectsRect(QRect(QPoint(50, -1), QPoint(60, 1)), true));
    // Its area is widened to one unit.
    EXPECT_EQ(flat.GetBoundsRecord().height(), 2);
}

TEST(LineObjectTest, ConnectionPointAndSnapToEnds)
{
    TLineObject line(0, 0, 100, 0);
    QPoint p(40, 30);
    double angle = 1;
    // The point and the angle are passed in and overwritten; the angle starts at 1 so that the 0
    // shows it was set. The result is one shared object, so read its position before another call
    // and do not delete it.
    TGraphObject *found = line.NearestConnectionPoint(nullptr, p, angle);
    EXPECT_EQ(found, &SharedConnectionPoint());
    EXPECT_EQ(p, QPoint(40, 0));
    EXPECT_EQ(QPoint(found->GetX(), found->GetY()), QPoint(40, 0));
    EXPECT_EQ(angle, 0);
    p = QPoint(130, 5);
    line.NearestConnectionPoint(nullptr, p, angle);
    // The foot of the perpendicular would be at X = 130, beyond the line, so the nearer end is
    // taken.
    EXPECT_EQ(p, QPoint(100, 0));

    // Snap distance 6 x 2 at scale 1.
    TCorrectionScope correction(2);
    TRelativeConnectionPointObject reference;
    TGraphObject *ref = &reference;
    // The distance to the end is sqrt(25 + 64), about 9.4, and so within 12. From (60, 40) it is
    // about 56.6, and then the point stays as it is and the reference pointer is set to null.
    QPoint near(95, 8);
    line.SnapToVertex(near, false, 1, ref);
    EXPECT_EQ(near, QPoint(100, 0));
    EXPECT_EQ(QPoint(reference.GetX(), reference.GetY()), QPoint(100, 0));
    QPoint far(60, 40);
    line.SnapToVertex(far, true, 1, ref);
    EXPECT_EQ(far, QPoint(60, 40));
    EXPECT_EQ(ref, nullptr);
}

TEST(LineObjectTest, ZeroLengthLineGoesAfterInsertUnlessBeingDrawn)
{
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0);
    auto *drawn = new TLineObject(5, 5, 5, 5);
    layer->AddObject(drawn);
    TDrawToolStateScope toolState;
    // While the line is the drawing object its ends may still coincide, so AfterInsert must leave
    // it on the layer. Clearing the object below lifts that protection and leaves no global
    // pointer to a line about to be removed.
    GlobalDrawConfig().SetDrawingObject(drawn);
    drawn->AfterInsert();
    EXPECT_TRUE(layer->ContainsObject(drawn));
    GlobalDrawConfig().SetDrawingObject(nullptr);
    drawn->AfterInsert();
    // The line has left the picture, so its pointer is compared here but no longer followed.
    EXPECT_FALSE(picture.ContainsObject(drawn));
    auto *kept = new TLineObject(5, 5, 6, 5);
    layer->AddObject(kept);
    kept->AfterInsert();
    EXPECT_TRUE(layer->ContainsObject(kept));
}

} // namespace

namespace {

// A shape that keeps the offsets of its zone label from its position, as zones do.
template <class TShape>
class TWithZoneLabelOffsets : public TShape {
public:
    using TShape::TShape;
    // Marks the shape as one with label offsets, which NormalizeRect then has to correct along
    // with the position.
    bool HasZoneLabelOffsets() const override { return true; }
    qint32 GetZoneLabelDX() const override { return OffsetX; }
    qint32 GetZoneLabelDY() const override { return OffsetY; }
    void SetZoneLabelDX(qint32 value) override { OffsetX = value; }
    void SetZoneLabelDY(qint32 value) override { OffsetY = value; }
    // UndefInt means that no offset is set, and normalising must leave it unchanged.
    qint32 OffsetX = UndefInt, OffsetY = UndefInt;
};

} // namespace

// The zone's label stays where it was when normalising moves the zone's position.
TEST(LineObjectTest, NormalisingShiftsTheKeptZoneLabelOffsetsByTheMovedPosition)
{
    struct TCase {
        const char *Name;
        bool Rectangle;
        QPoint From, To;
        qint32 OffsetX, OffsetY;
        qint32 ExpectedX, ExpectedY;
    };
    // The label's place is position plus offset and must stay the same. For "line left" X goes
    // from 50 to 10, so 5 becomes 45, and Y from 50 to 70, so 7 becomes -13; the label remains at
    // (55, 57). A rectangle corrects each axis by itself, so "rectangle left" keeps its Y offset,
    // and an undefined X does not stop Y from being corrected.
    const TCase cases[] = {
        {"line left", false, {50, 50}, {10, 70}, 5, 7, 45, -13},
        {"line up", false, {5, 50}, {5, 10}, 5, 7, 5, 47},
        {"line right", false, {0, 0}, {10, 10}, 5, 7, 5, 7},
        {"line undefined", false, {50, 50}, {10, 70}, UndefInt, UndefInt, UndefInt, UndefInt},
        {"rectangle both", true, {50, 60}, {10, 20}, 5, 7, 45, 47},
        {"rectangle up", true, {10, 60}, {50, 20}, 5, 7, 5, 47},
        {"rectangle left", true, {50, 20}, {10, 60}, 5, 7, 45, 7},
        {"rectangle undefined", true, {50, 60}, {10, 20}, UndefInt, 7, UndefInt, 47},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TLineObject> shape;
        // The lambda is generic because the offsets are members of two separate template classes.
        // They are set before the shape is held as a plain TLineObject, where these fields can no
        // longer be reached.
        const auto keep = [&](auto *object) {
            object->OffsetX = c.OffsetX;
            object->OffsetY = c.OffsetY;
            shape.reset(object);
        };
        if (c.Rectangle)
            keep(new TWithZoneLabelOffsets<TRectangleObject>(c.From.x(), c.From.y(), c.To.x(), c.To.y()));
        else
            keep(new TWithZoneLabelOffsets<TLineObject>(c.From.x(), c.From.y(), c.To.x(), c.To.y()));
        shape->NormalizeRect();
        EXPECT_EQ(shape->GetZoneLabelDX(), c.ExpectedX);
        EXPECT_EQ(shape->GetZoneLabelDY(), c.ExpectedY);
    }
}

TEST(LineObjectTest, ALineOrRectangleCopiesAsTwoObjectsAPointAsOne)
{
    // The shapes belong to no layer, so the count does not depend on a picture.
    EXPECT_EQ(TLineObject(0, 0, 10, 10).GetCopyCount(), 2);
    EXPECT_EQ(TRectangleObject(0, 0, 10, 10).GetCopyCount(), 2);
    EXPECT_EQ(TPointObject(0, 0).GetCopyCount(), 1);
}
