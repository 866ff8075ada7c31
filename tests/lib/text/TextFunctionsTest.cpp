/*
 * Pins down small text and colour helpers with literal expectations: lines inside one string, the
 * currency hook, channel arithmetic on colours, message level colours, type numbers and version
 * and signature helpers. Several of them read state shared by the program, namely the hook, the
 * application palette and the file header values, so the tests set it and put it back in order.
 */
#include "TestSupport.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/text/TextFunctions.h"
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

const QString VT(QChar(0x0B));

TEST(TextFunctions, VerticalTabLines)
{
    const QString abc = QStringLiteral("a") + VT + QStringLiteral("b") + VT + QStringLiteral("c");
    EXPECT_EQ(GetTextLine(abc, 0), QStringLiteral("a"));
    EXPECT_EQ(GetTextLine(abc, 1), QStringLiteral("b"));
    EXPECT_EQ(GetTextLine(abc, 3), QString());
    EXPECT_EQ(GetTextLine(QStringLiteral("a\r\nb\rc\nd"), 3), QStringLiteral("d"));
    EXPECT_EQ(GetTextLine(QStringLiteral("a\r\n\r\nb"), 2), QStringLiteral("b"));

    struct {
        const char *Line;
        QString Text;
        int N;
        QString Expected;
    } const cases[] = {
        {"x", QString(), 2, VT + VT + QStringLiteral("x")},
        {"", QStringLiteral("a") + VT + QStringLiteral("b"), 1, QStringLiteral("a")},
        {"B", QStringLiteral("a") + VT + QStringLiteral("b") + VT + QStringLiteral("c"), 1,
         QStringLiteral("a") + VT + QStringLiteral("B") + VT + QStringLiteral("c")},
        {"y ", QStringLiteral("a\r\nb"), 0, QStringLiteral("y ") + VT + QStringLiteral("b")}, // only the end is trimmed
        {"z  ", QStringLiteral("a"), 1, QStringLiteral("a") + VT + QStringLiteral("z")},
    };
    for (const auto &c : cases) {
        // SetTextLine changes its argument, so each case works on a copy.
        QString t = c.Text;
        SetTextLine(QString::fromUtf8(c.Line), t, c.N);
        EXPECT_EQ(t, c.Expected) << c.Line;
    }
}

TEST(TextFunctions, CurrencyTextHook)
{
    EXPECT_EQ(CurrencyText(1), QStringLiteral("PLN"));
    SetCurrencyTextHook([](int code) { return code == 2 ? QStringLiteral("EUR") : QStringLiteral("?"); });
    EXPECT_EQ(CurrencyText(2), QStringLiteral("EUR"));
    // A null hook brings back the built-in text, which is PLN for code 2 as well.
    SetCurrencyTextHook(nullptr);
    EXPECT_EQ(CurrencyText(2), QStringLiteral("PLN"));
}

TEST(TextFunctions, ColourArithmetic)
{
    // Red sits in the lowest byte and blue in the third, so the arguments appear reversed in the
    // hexadecimal value.
    EXPECT_EQ(RGBColor(0x12, 0x34, 0x56), 0x563412);
    // Each channel is shifted by itself and held within 0 to 255: adding 150 to 0x0000FF leaves
    // red at FF and lifts the other two to 96.
    struct {
        qint32 Color;
        int D;
        qint32 Expected;
    } const shifts[] = {{0x0000FF, 150, 0x9696FF}, {0x808080, -200, 0x000000}, {0x102030, 16, 0x203040},
                        {0xFFFFFF, 1, 0xFFFFFF}};
    for (const auto &c : shifts)
        EXPECT_EQ(ShiftColor(c.Color, c.D, c.D, c.D), c.Expected) << std::hex << c.Color;
    EXPECT_EQ(ShiftColor(0x000000, 10, 20, 30), 0x1E140A);

    // The factor is a percentage. Halves round to the even number: 5 at 50 percent is 2.5 and
    // gives 2, while 7 gives 3.5 and then 4. Results above 255 stop there.
    struct {
        qint32 Color;
        double P;
        qint32 Expected;
    } const scales[] = {{0x808080, 50, 0x404040}, {0x808080, 300, 0xFFFFFF}, {0x050505, 50, 0x020202},
                        {0x070707, 50, 0x040404}, {0x102030, 0, 0}};
    for (const auto &c : scales)
        EXPECT_EQ(ScaleColor(c.Color, c.P, c.P, c.P), c.Expected) << std::hex << c.Color;

    // System colours are resolved through the palette first.
    const qint32 window = FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(SysColorToRGB(5), window);
    // The top bit marks a system colour and the low part is its index, here 5, so this must
    // resolve like the call above.
    EXPECT_EQ(ColorToRGB(qint32(0x80000005u)), window);
    EXPECT_EQ(ShiftColor(qint32(0x80000005u), 0, 0, 0), window);
    EXPECT_EQ(ShiftSysColor(5, -300, -300, -300), 0);
    // Only the upper four bits of each channel are compared, which leaves room for a screen that
    // rounds the lower ones.
    EXPECT_EQ(NearestScreenColor(0x123456) & 0xF0F0F0, 0x103050);
}

TEST(TextFunctions, MessageLevelColours)
{
    EXPECT_EQ(LevelIndexOfByte(0), UndefInt);
    // The byte form is the index plus one, which frees 0 for "no level".
    EXPECT_EQ(LevelIndexOfByte(4), 3);
    EXPECT_EQ(LevelColor(3), 0x0000FF);
    EXPECT_EQ(LevelColor(5), 0x00FFFF);
    EXPECT_EQ(LevelColor(-1), 0x1FFFFFFF);
    EXPECT_EQ(LevelColor(8), 0x1FFFFFFF); // beyond the table
    EXPECT_EQ(LevelColorOfByte(3), 0xFF93FF);
    EXPECT_EQ(LevelColorOfByte(0), 0x1FFFFFFF);
    EXPECT_EQ(LightLevelColor(3), 0x9696FF);
    EXPECT_EQ(LightLevelColor(-1), 0x1FFFFFFF);
    EXPECT_EQ(LightLevelColor(2), 0xFFC5FF);
    EXPECT_EQ(LightLevelColor(0), 0xFFFFFF);
    EXPECT_EQ(LightLevelColorOfByte(4), 0x9696FF);
    EXPECT_EQ(LightLevelColorOfByte(3), 0xFFFFFF);
    EXPECT_EQ(LightLevelColorOfByte(0), 0x1FFFFFFF);
}

TEST(TextFunctions, TypeNumbersAndHeaderHelpers)
{
    // Keeps the last three decimal digits and the sign; the undefined value passes through uncut.
    EXPECT_EQ(TypOfTypExt(12345), 345);
    EXPECT_EQ(TypOfTypExt(-1234), -234);
    EXPECT_EQ(TypOfTypExt(999), 999);
    EXPECT_EQ(TypOfTypExt(UndefInt), UndefInt);

    TVersionRecord a{}, b{};
    a[0] = 2, a[1] = 0, a[2] = 5;
    b[0] = 3, b[1] = 0, b[2] = 0;
    EXPECT_TRUE(IsProgramVersionNewer(a, b)); // word by word: the third word of A is greater
    EXPECT_TRUE(IsProgramVersionNewer(b, a));
    EXPECT_FALSE(IsProgramVersionNewer(a, a));

    TScopedValue headerVersion(FileHeaderValues().HeaderVersion, quint16(5));
    EXPECT_EQ(VersionWord2(a), 5);
    // The same record gives 0 under header version 4, so the result depends on the header and not
    // on the record alone.
    FileHeaderValues().HeaderVersion = 4;
    EXPECT_EQ(VersionWord2(a), 0);

    // A signature is twelve bytes, cut or filled with spaces. The length counts code page 1250
    // bytes, so the four Polish letters below take four bytes and eight spaces follow.
    EXPECT_EQ(PadSignature(QStringLiteral("ABC")), QByteArray("ABC         "));
    EXPECT_EQ(PadSignature(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), QByteArray("ABCDEFGHIJKL"));
    EXPECT_EQ(PadSignature(QStringLiteral("Łódź")), QByteArray("\xA3\xF3\x64\x9F        "));
}

} // namespace
