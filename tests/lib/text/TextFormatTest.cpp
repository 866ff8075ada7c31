/*
 * Runs the text formatter over tables of format strings and compares each result with the expected
 * text, then checks the conversion between Unicode text and code page 1250 bytes. The formatter
 * reads the decimal separator from a setting shared by the whole process, so a test that changes
 * it has to put the comma back for the others. The code page table is measured against iconv, byte
 * by byte.
 */
#include "TestSupport.h"

#include "lib/text/CodePage.h"
#include "lib/text/TextFormat.h"

#include <iconv.h>

namespace {

TEST(TextFormatTest, Specifiers)
{
    // Negative numbers under %X and %u come out as 32-bit two's complement, so -1 gives FFFFFFFF
    // and 4294967295.
    struct Case {
        const char *format;
        QVariantList args;
        const char *expected;
    } cases[] = {
        {"%D im %S", {5, QStringLiteral("Raum")}, "5 im Raum"},
        {"%d|%5d|%-5d|%.3d", {7, 7, 7, 7}, "7|    7|7    |007"},
        {"%s %s", {QStringLiteral("a")}, "a "},          // missing argument: nothing
        {"%x %X", {255, -1}, "FF FFFFFFFF"},
        {"%.2f", {3.14159}, "3,14"},
        {"%f", {2.0}, "2,00"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%g", {0.25}, "0,25"},
        {"%g", {1e20}, "1E+20"},
        {"%g", {100.0}, "100"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%d", {2.5}, "2,5"},                           // mismatched: shown as text, no exception
        {"%1:s %0:s", {QStringLiteral("b"), QStringLiteral("a")}, "a b"},
        {"100%%", {}, "100%"},
        {"%.2s", {QStringLiteral("abcdef")}, "ab"},
        {"%u", {-1}, "4294967295"},
        {"%q", {1}, "%q"},
        {"ends with %", {}, "ends with %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

TEST(TextFormatTest, RealFormatWrittenAfterTheType)
{
    // Width and precision may follow the type letter if both have digits: %F6.2 turns 3.14159 into
    // 3,14 and pads it to six places.
    struct Case {
        const char *format;
        QVariantList args;
        const char *expected;
    } cases[] = {
        {"%F0.0 W", {70.0}, "70 W"},
        {"%F0.1%%", {10.04}, "10,0%"},
        {"%f0.3 m", {1.5}, "1,500 m"},
        {"%F6.2|", {3.14159}, "  3,14|"},
        {"%F2.0 el.", {12.0}, "12 el."},
        {"%F0. x", {1.0}, "1,000. x"},     // no precision digits: not a format
        {"%F.5 x", {1.0}, "1,00.5 x"},     // no width digits: not a format
        {"%.1F0.3", {1.0}, "1,00.3"},      // written before the type: the digits after stay text
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

TEST(TextFormatTest, DecimalSeparatorIsTheProgramsSetting)
{
    // The comma set again below is what the tables above expect.
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(Format(QStringLiteral("%.1f"), {2.24}), QStringLiteral("2.2"));
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(Format(QStringLiteral("%.1f"), {2.75}), QStringLiteral("2,8"));
}

// The program's table of code page 1250 is the C library's: every byte gives the same character.
TEST(CodePageTest, EveryByteReadsAsTheCLibraryReadsIt)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    ASSERT_NE(cd, iconv_t(-1));
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char16_t out = 0;
        char *pin = &in;
        char *pout = reinterpret_cast<char *>(&out);
        size_t inLeft = 1, outLeft = 2;
        // A byte counts as read only if iconv succeeds and fills both bytes of the UTF-16 unit;
        // otherwise U+FFFD is expected.
        const bool read = iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && outLeft == 0;
        // Resets the converter, so that a failed byte cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(AnsiToChar(static_cast<unsigned char>(b)).unicode(), read ? out : char16_t(0xFFFD)) << b;
    }
    iconv_close(cd);
}

TEST(CodePageTest, CentralEuropeanLettersRoundTrip)
{
    const QString text = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ äöüß €");
    const QByteArray bytes = ToAnsi(text);
    // One byte per character: none of these letters may become a multi-byte sequence.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(FromAnsi(bytes), text);
    EXPECT_EQ(ToHex(ToAnsi(u"ł€")), QStringLiteral("B3 80"));
    EXPECT_EQ(ToAnsi(u"漢"), QByteArray("?"));
}

} // namespace
