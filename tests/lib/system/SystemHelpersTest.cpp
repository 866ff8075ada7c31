/*
 * Pins the edge cases of the system helpers: bit operations on several integer widths, the monitor
 * for a point, a dialog activity flag, colour swatches and special folders. Tables pair inputs
 * with expected results. The dialog flag and the swatch image outlive a call, and the folder tests
 * redirect XDG variables of the whole process, so the order of calls and the restoring matter
 * there.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/SystemHelpers.h"

#include <QDir>
#include <QStandardPaths>
#include <utility>

namespace {

// ---------------------------------------------------------------------------------------- bits

TEST(BitHelpers, ThirtyTwoBitValues)
{
    // The bit number is taken modulo 32: 32 tests bit 0, 36 tests bit 4, and -1 tests bit 31, the
    // sign bit.
    const struct {
        qint32 Value;
        int N;
        bool Set;
    } cases[] = {
        {1, 0, true}, {1, 32, true}, {2, 0, false}, {qint32(0x80000000), 31, true}, {qint32(0x80000000), -1, true},
        {0x10, 4, true}, {0x10, 36, true}, {0x10, 3, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsBitSet(c.Value, c.N), c.Set) << c.Value << " bit " << c.N;

    qint32 v = 0;
    SetBit(v, 31);
    SetBit(v, 33); // bit 1
    EXPECT_EQ(quint32(v), 0x80000002u);
    ClearBit(v, 31);
    EXPECT_EQ(v, 2);
    SetIntFlags(v, 0x0C, true);
    EXPECT_EQ(v, 0x0E);
    SetIntFlags(v, 0x06, false);
    EXPECT_EQ(v, 0x08);
    quint32 l = 0xFFFFFFFFu;
    SetLongFlags(l, 0xF0000000u, false);
    EXPECT_EQ(l, 0x0FFFFFFFu);
}

TEST(BitHelpers, SixtyFourSixteenAndEightBitValues)
{
    qint64 v = 0;
    SetBit64(v, 63);
    SetBit64(v, 40);
    // The 64-bit test takes the bit number first and the value second, the reverse of IsBitSet.
    // Both are integers, so swapped arguments would still compile.
    EXPECT_TRUE(IsBitSet64(63, v));
    EXPECT_TRUE(IsBitSet64(40, v));
    EXPECT_FALSE(IsBitSet64(8, v)); // not taken modulo 32
    SetBit64To(v, 63, false);
    SetBit64To(v, 0, true);
    EXPECT_EQ(v, (qint64(1) << 40) | 1);
    ClearBit64(v, 40);
    EXPECT_EQ(v, 1);

    quint16 w = 0;
    // The number wraps at 32 here, not at 16: 33 becomes bit 1, while 16 stays 16 and falls
    // outside the word. Together with bit 15 that gives 0x8002.
    SetBitWord(w, 15);
    SetBitWord(w, 16); // beyond a word: nothing
    SetBitWord(w, 33); // bit 1
    EXPECT_EQ(w, 0x8002);
    SetWordFlags(w, 0x8000, false);
    EXPECT_EQ(w, 2);
    quint8 b = 0;
    SetBitByte(b, 7);
    SetBitByte(b, 8);
    EXPECT_EQ(b, 0x80);
}

TEST(BitHelpers, NearestSetBit)
{
    // A result of 255 means that no bit was found. Bit 31 is a special case: a search from 30 does
    // not reach it and gives 255, though a search from 31 does reach bit 30. A start just outside
    // the range still works, as -1 finds bit 0.
    const struct {
        quint32 Flags;
        int N;
        int Expected;
    } cases[] = {
        {(1u << 2) | (1u << 6), 4, 6},
        {(1u << 2) | (1u << 6), 2, 2},
        {(1u << 3) | (1u << 5), 4, 5}, // upward first at the same distance
        {1u << 3, 30, 3},
        {1u << 0, 0, 0},
        {1u << 31, 0, 255},
        {1u << 31, 30, 255},
        {1u << 31, 31, 31},
        {(1u << 31) | (1u << 30), 31, 31},
        {1u << 30, 31, 30},
        {0, 5, 255},
        {1u << 30, INT32_MAX, 255},
        {1u << 0, INT32_MIN, 255},
        {1u << 0, -1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NearestSetBit(c.Flags, c.N), c.Expected) << c.Flags << " from " << c.N;
}

// -------------------------------------------------------------------------------------- screens

TEST(WindowHelpers, MonitorOfAPointCountsOnlyInnerPoints)
{
    // The second monitor covers x 1920 to 3199 and y 0 to 1023. Its left and top edges do not
    // count, but its last column and row do, so (3199, 1023) gives 1. A point inside no monitor
    // gives 0, the same as the first monitor.
    const QList<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        QPoint Point;
        qsizetype Expected;
    } cases[] = {
        {QPoint(100, 100), 0},
        {QPoint(1921, 10), 1},
        {QPoint(1920, 10), 0}, // on the left edge of the second: not inside it, nor inside the first
        {QPoint(1921, 0), 0},  // on the top edge
        {QPoint(3199, 1023), 1},
        {QPoint(3200, 500), 0},
        {QPoint(-5, 10), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonitorIndexAt(monitors, c.Point), c.Expected) << c.Point.x() << "," << c.Point.y();
    EXPECT_EQ(MonitorIndexAt({}, QPoint(1, 1)), 0);
}

TEST(WindowHelpers, DialogActivityFlag)
{
    ClearDialogActivity();
    EXPECT_FALSE(DialogActivityNoted());
    NoteDialogActivity();
    EXPECT_TRUE(DialogActivityNoted());
    ClearDialogActivity();
    EXPECT_FALSE(DialogActivityNoted());
}

// -------------------------------------------------------------------------------------- swatches

TEST(ColorSwatch, DrawsFrameFillAndTransparentEdge)
{
    const QRgb fuchsia = qRgb(255, 0, 255);
    // Color and Default hold red in the lowest byte, unlike QRgb, so 0x000000FF is red. The
    // background is fuchsia unless the fill is fuchsia itself; white then keeps the two apart.
    const struct {
        const char *What;
        quint32 Color, Default;
        QRgb Fill, Background;
    } cases[] = {
        {"red", 0x000000FF, 0x00FF0000, qRgb(255, 0, 0), fuchsia},
        {"blue (BGR order)", 0x00FF0000, 0x000000FF, qRgb(0, 0, 255), fuchsia},
        {"undefined takes the default", quint32(UndefInt), 0x0000FF00, qRgb(0, 255, 0), fuchsia},
        {"fuchsia on white", 0x00FF00FF, 0, fuchsia, qRgb(255, 255, 255)},
    };
    for (const auto &c : cases) {
        // The reference leads to the shared image, so its pixels must be read before the next
        // call. At 16 by 12 the frame spans (0, 0) to (14, 10), which leaves column 15 and row 11
        // as background.
        const QImage &image = ColorSwatchBitmap(c.Color, c.Default, 16, 12);
        ASSERT_EQ(image.size(), QSize(16, 12)) << c.What;
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << c.What;
        EXPECT_EQ(image.pixel(14, 10), qRgb(0, 0, 0)) << c.What;
        EXPECT_EQ(image.pixel(7, 5), c.Fill) << c.What;
        EXPECT_EQ(image.pixel(15, 11), c.Background) << c.What;
        EXPECT_EQ(image.pixel(15, 0), c.Background) << c.What;
    }
    // One shared image, resized by each call.
    const QImage *first = &ColorSwatchBitmap(0, 0, 8, 8);
    const QImage *second = &ColorSwatchBitmap(0, 0, 20, 4);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->size(), QSize(20, 4));
    EXPECT_TRUE(ColorSwatchBitmap(0, 0, 0, 5).isNull());
}

// ---------------------------------------------------------------------------------------- folders

class FoldersTest : public TempDirTest {
protected:
    void SetUp() override
    {
        FOld = qgetenv("XDG_DATA_HOME");
        FOldDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", Path(QStringLiteral("data/home")).toUtf8());
        qputenv("XDG_DATA_DIRS", Path(QStringLiteral("data/local")).toUtf8() + ':' + Path(QStringLiteral("data/system")).toUtf8());
    }
    void TearDown() override
    {
        for (const auto &[name, old] : {std::pair{"XDG_DATA_HOME", FOld}, std::pair{"XDG_DATA_DIRS", FOldDirs}}) {
            // qgetenv returns an empty array for an unset variable and for an empty one, so both
            // end up unset here.
            if (old.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, old);
        }
    }
    QByteArray FOld, FOldDirs;
};

TEST_F(FoldersTest, CommonFilesFolderIsCreated)
{
    const QString folder = GetCommonFilesFolder();
    EXPECT_EQ(folder, Path(QStringLiteral("data/home")));
    EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(FoldersTest, SpecialFolders)
{
    EXPECT_EQ(GetSpecialFolder(28), Path(QStringLiteral("data/home"))); // local application data
    EXPECT_EQ(GetSpecialFolder(0x8000 | 28), GetSpecialFolder(28));   // the create flag changes nothing
    // Common application data is one every user can write: the user's, not a system data folder.
    EXPECT_EQ(GetSpecialFolder(35), Path(QStringLiteral("data/home")));
    EXPECT_TRUE(GetSpecialFolder(0x24).isEmpty());                    // the Windows folder: none here
    EXPECT_FALSE(GetSpecialFolder(5).isEmpty());
}

} // namespace
