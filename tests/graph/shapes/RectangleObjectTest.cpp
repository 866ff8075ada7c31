/*
 * Checks a rectangle shape through its public calls: dragging by grips, writing and reading its
 * record, point and handle positions, hit tests and painting. The tests build rectangles from two
 * corners, while the results are compared as position plus size. Drags depend on a replaceable
 * keyboard that stands in for the real one. Painting goes to a small image whose pixels are then
 * read.
 */
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/shapes/RectangleObject.h"
#include "lib/streams/StreamErrors.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSet>

namespace {

// Reports Shift as set by the test and any other key as up, so the real keyboard cannot change a
// result.
class TShiftKeyboard : public TDrawingKeyboard {
public:
    bool IsKeyDown(TDrawKey key) const override { return Shift && key == TDrawKey::Shift; }
    bool Shift = false;
};

QRect Geometry(const TRectangleObject &r) { return QRect(r.GetX(), r.GetY(), r.GetDX(), r.GetDY()); }

// With Shift at a corner, the longer side sets both sides and the opposite corner stays. Grip 4
// dragged by (10, 0) makes the width 110, so the height becomes 110 too, and with the bottom kept
// at 40 the top moves to 40 - 110 = -70. Edge grip 8 ignores Shift and changes the width alone.
TEST(RectangleObjectTest, GripDragsKeepTheOppositeSideAndShiftMakesASquare)
{
    // A 100 x 40 rectangle at (0, 0); each grip is dragged by (dx, dy) from where it lies.
    struct Case {
        qint32 Grip, DX, DY;
        bool Shift;
        QRect Result; // X, Y, DX, DY
    } cases[] = {
        {4, 10, 0, false, QRect(0, 0, 110, 40)},
        {4, 10, 0, true, QRect(0, -70, 110, 110)},
        {1, -10, 5, false, QRect(-10, 5, 110, 35)},
        {1, -10, 5, true, QRect(-10, -70, 110, 110)},
        {2, 20, 10, false, QRect(0, 0, 120, 50)},
        {2, 20, 10, true, QRect(0, 0, 120, 120)},
        {-1, 20, 10, false, QRect(0, 0, 120, 50)},
        {3, 10, 20, false, QRect(10, 0, 90, 60)},
        {3, 10, 20, true, QRect(10, 0, 90, 90)},
        {5, 7, -10, false, QRect(0, -10, 100, 50)},
        {6, 7, 5, false, QRect(0, 0, 100, 45)},
        {7, 10, 9, false, QRect(10, 0, 90, 40)},
        {8, -30, 9, true, QRect(0, 0, 70, 40)},
    };
    TShiftKeyboard keyboard;
    // The scope is given the keyboard's address, so the keyboard is declared first and outlives
    // it.
    TDrawingKeyboardScope keys(&keyboard);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "grip " << c.Grip << (c.Shift ? " with Shift" : ""));
        TRectangleObject r(0, 0, 100, 40);
        keyboard.Shift = c.Shift;
        const QPoint corner[] = {QPoint(0, 0), QPoint(0, 0), QPoint(100, 40), QPoint(0, 40), QPoint(100, 0)};
        // Edge grips start from the centre here. Grip 5 therefore passes y = 20 - 10 = 10 but
        // expects the top at -10, so its result has to follow the offset, not the position.
        const QPoint from = c.Grip >= 1 && c.Grip <= 4 ? corner[c.Grip] : c.Grip == -1 ? QPoint(100, 40) : QPoint(50, 20);
        r.DragHandle(c.Grip, from.x() + c.DX, 0, 0, c.DX, c.DY, from.y() + c.DY);
        EXPECT_EQ(Geometry(r), c.Result);
    }
}

TEST(RectangleObjectTest, RecordsOfBothForms)
{
    // Corners (-5, 10) and (45, 30) give the size 50 x 20 expected after reading. The class code
    // follows the fill: 6 when filled, 5 when open.
    TRectangleObject r(-5, 10, 45, 30);
    r.SetFilled(true);
    EXPECT_EQ(r.GetObjClass(), 6);
    TObjectStream out;
    out.WriteObject(&r);
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TRectangleObject> read(dynamic_cast<TRectangleObject *>(in->ReadObject()));
    ASSERT_TRUE(read);
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_TRUE(read->GetFilled());
    EXPECT_EQ(read->GetObjClass(), 6);
    EXPECT_EQ(Geometry(*read), QRect(-5, 10, 50, 20));
    read->SetFilled(false);
    EXPECT_EQ(read->GetObjClass(), 5);

    // The older form: a 0 x 0 rectangle is 1 x 1, others keep their size; no Filled byte.
    for (const QPoint &size : {QPoint(0, 0), QPoint(0, 8)}) {
        TObjectStream s;
        // The write order and field widths must match what LoadOld reads, which the check for zero
        // bytes left confirms.
        s.WriteInteger(2);
        s.WriteInt16(-1);
        s.WriteByte(255);
        s.WriteInteger(3);
        s.WriteInteger(4);
        s.WriteWord(0);
        s.WriteInteger(size.x());
        s.WriteInteger(size.y());
        auto old = StreamOf(s.MemoryData());
        TRectangleObject loaded;
        loaded.LoadOld(*old);
        EXPECT_EQ(old->BytesLeft(), 0);
        // isNull holds when both sides are 0, so 0 x 8 keeps its zero width.
        EXPECT_EQ(Geometry(loaded), size.isNull() ? QRect(3, 4, 1, 1) : QRect(3, 4, 0, 8));
        EXPECT_EQ(loaded.GetObjClass(), 5);
    }
}

TEST(RectangleObjectTest, PointsHandlesAndGrips)
{
    TRectangleObject r(10, 20, 31, 61); // 21 x 41
    // Points count from 0 and are relative to the rectangle's own position, hence (21, 0) and not
    // (31, 20).
    EXPECT_EQ(r.GetPoint(1), QPoint(21, 0));
    EXPECT_EQ(r.GetPoint(3), QPoint(0, 41));
    EXPECT_EQ(r.GetHandle(1), QPoint(10, 0));  // 10.5 to even
    EXPECT_EQ(r.GetHandle(3), QPoint(21, 20)); // 20.5 to even
    EXPECT_EQ(r.GetHandle(7), QPoint(0, 20));
    EXPECT_THROW(r.GetHandle(8), EListError);
    EXPECT_THROW(r.GetPoint(4), EListError);
    EXPECT_THROW(r.SetPoint(1, QPoint()), EListError);
    // Point 2 is the corner opposite the position, so setting it changes the size and leaves (10,
    // 20) alone.
    r.SetPoint(2, QPoint(4, 6));
    EXPECT_EQ(Geometry(r), QRect(10, 20, 4, 6));

    TVectPicture picture;
    TRectangleObject box(0, 0, 100, 40);
    box.CreateGrips(picture);
    struct Grip {
        qint32 Place, Kind;
        QPoint At;
    } grips[] = {{1, 0, QPoint(0, 0)},   {2, 0, QPoint(100, 40)}, {3, 0, QPoint(0, 40)},   {4, 0, QPoint(100, 0)},
                 {5, 12, QPoint(50, 0)}, {6, 12, QPoint(50, 40)}, {7, 11, QPoint(0, 20)}, {8, 11, QPoint(100, 20)}};
    ASSERT_EQ(picture.GetGripCount(), 8);
    // Places count from 1 and equal the grip's Index, the number that DragHandle takes for the
    // same corner or edge.
    for (const Grip &g : grips) {
        auto *grip = dynamic_cast<TSelector *>(picture.GetGrip(g.Place));
        ASSERT_TRUE(grip) << g.Place;
        EXPECT_EQ(grip->Kind(), g.Kind) << g.Place;
        EXPECT_EQ(grip->Index, g.Place);
        EXPECT_EQ(QPoint(grip->GetX(), grip->GetY()), g.At) << g.Place;
    }
    picture.ClearGrips();
}

TEST(RectangleObjectTest, NormalizeAndHitTests)
{
    // The corners come in reverse order; normalizing moves the position to (10, 20) and makes both
    // sides positive.
    TRectangleObject r(50, 60, 10, 20);
    r.NormalizeRect();
    EXPECT_EQ(Geometry(r), QRect(10, 20, 40, 40));
    EXPECT_EQ(r.DistanceTo(30, 30), 0);
    EXPECT_EQ(r.DistanceTo(3, 30), 7);
    // The border belongs to the rectangle: x = 50 hits, x = 51 misses.
    EXPECT_TRUE(r.IsAtPoint(50, 60));
    EXPECT_FALSE(r.IsAtPoint(51, 60));
    EXPECT_TRUE(r.IntersectsRect(QRect(QPoint(45, 55), QPoint(70, 70)), true));
    EXPECT_FALSE(r.IntersectsRect(QRect(QPoint(51, 0), QPoint(70, 70)), true));
    QPoint p(30, 25);
    double angle = 1;
    TGraphObject *shared = r.NearestConnectionPoint(nullptr, p, angle);
    ASSERT_TRUE(shared);
    // The top edge is nearest, 5 units away, so p moves there. The returned object holds the same
    // place relative to the rectangle: (30 - 10, 20 - 20).
    EXPECT_EQ(p, QPoint(30, 20));
    EXPECT_EQ(QPoint(shared->GetX(), shared->GetY()), QPoint(20, 0));
    EXPECT_EQ(angle, 0);
}

TEST(RectangleObjectTest, FilledRectangleFillsOpenOneOnlyFrames)
{
    for (bool filled : {false, true}) {
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        // The red brush is set for both passes, so an open rectangle has to keep it from filling.
        painter.setBrush(Qt::red);
        TDrawDevice device(painter);
        TRectangleObject r(10, 10, 50, 40);
        r.SetFilled(filled);
        r.Draw(device, 1);
        painter.end();
        EXPECT_EQ(image.pixelColor(10, 25), QColor(Qt::black)) << filled;
        EXPECT_EQ(image.pixelColor(30, 25), filled ? QColor(Qt::red) : QColor(Qt::white));
    }
}

} // namespace
