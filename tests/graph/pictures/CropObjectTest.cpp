/*
 * Checks that a crop frame stays within its picture when its handles are dragged, when it is moved
 * and when it is normalised, and how it is picked. The fixture supplies a 1000 by 500 picture at
 * the origin and puts a counter in place of the global beep.
 */
#include "controls/VisualServices.h"
#include "graph/pictures/CropObject.h"
#include "graph/pictures/PictureObject.h"
#include "TestSupport.h"

namespace {

class CropObjectTest : public ::testing::Test {
protected:
    TPictureObject Picture{0, 0, 1000, 500};
    int Beeps = 0;
    // Declared after Beeps, so the counter exists before the hook that captures it and is
    // destroyed after it.
    TScopedValue<std::function<void()>> Beep{VisualServices().Beep, [this] { ++Beeps; }};
};

QRect Frame(const TCropObject0 &crop) { return QRect(crop.GetX(), crop.GetY(), crop.GetDX(), crop.GetDY()); }

TEST_F(CropObjectTest, DragsStopAtThePicturesEdges)
{
    struct Case {
        const char *What;
        qint32 Index, X, Y, Dx, Dy;
        QRect Expected;
    };
    // In the first case handle 2 goes to (400, 150), which is 300 by 50 from the fixed corner; the
    // longer side wins and gives 300 by 300. At the picture's edges the frame is cut off and need
    // not stay square.
    const Case cases[] = {
        {"corner made square", 2, 400, 150, 0, 0, QRect(100, 100, 300, 300)},
        {"corner beyond", 2, 5000, 900, 0, 0, QRect(100, 100, 900, 400)},
        {"first corner beyond", 1, -300, -700, 0, 0, QRect(0, 0, 300, 200)},
        {"edge beyond", 8, 0, 0, 2000, 0, QRect(100, 100, 900, 100)},
        {"top edge beyond", 5, 0, 0, 0, -400, QRect(100, 0, 200, 200)},
        {"corner 3 beyond", 3, -50, 800, 0, 0, QRect(0, 100, 300, 400)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TCropObject crop(100, 100, 200, 100, &Picture, true);
        // The corner cases give a target position in X and Y, the edge cases (5 and 8) an offset
        // in Dx and Dy.
        crop.DragHandle(c.Index, c.X, 0, 0, c.Dx, c.Dy, c.Y);
        EXPECT_EQ(Frame(crop), c.Expected);
    }
    EXPECT_EQ(Beeps, 0);
}

TEST_F(CropObjectTest, NormalisingMovesTheFrameInsideAndBeepsWhenAsked)
{
    for (bool beep : {false, true}) {
        Beeps = 0;
        TCropObject crop(100, 100, 200, 100, &Picture, beep);
        crop.MoveBy(2000, -300);
        // The move leads to (2100, -200). The size is kept, so x becomes 1000 - 200 = 800 and y
        // becomes 0.
        EXPECT_EQ(Frame(crop), QRect(800, 0, 200, 100));
        EXPECT_EQ(Beeps, beep ? 1 : 0);
        // Inside already: nothing changes and nothing sounds.
        EXPECT_FALSE(crop.Normalize());
        EXPECT_EQ(Beeps, beep ? 1 : 0);
    }
    TCropObject0 turned(300, 300, -200, 0, &Picture, false);
    EXPECT_TRUE(turned.Normalize());
    // The negative width is turned round, from 300 back to 100, and the zero height becomes 1.
    EXPECT_EQ(Frame(turned), QRect(100, 300, 200, 1));
    TCropObject0 larger(-10, -10, 3000, 3000, &Picture, false);
    larger.Normalize();
    EXPECT_EQ(Frame(larger), QRect(0, 0, 1000, 500));
    // Without a picture there is nothing to be kept inside of.
    TCropObject0 free(-50000, 0, 10, 10, nullptr, true);
    EXPECT_FALSE(free.Normalize());
}

TEST_F(CropObjectTest, PickedInsideAndNearItsLine)
{
    TCropObject crop(100, 100, 200, 100, &Picture, false);
    EXPECT_EQ(crop.DistanceTo(150, 150), 0);
    EXPECT_EQ(crop.DistanceTo(100, 80), 20);
    EXPECT_FALSE(crop.CanEdit());
    EXPECT_EQ(crop.GetObjClass(), TCropObject0::KObjClass);
}

} // namespace
