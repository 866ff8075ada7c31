/*
 * Checks how numbers are laid out by a picture of placeholders, separators, literal text and up to
 * three sections split by semicolons. In the picture the comma and point have fixed meanings,
 * while the output follows the global decimal separator. The fixture therefore sets that separator
 * before a test and puts it back afterwards.
 */
#include "TestSupport.h"

#include "lib/numbers/PictureFormat.h"
#include "lib/text/TextFormat.h"

namespace {

// Pins the German separators for a test and restores the previous ones.
class PictureFormatTest : public ::testing::Test {
protected:
    // The old separator must be saved before it is replaced; the initialiser list runs ahead of
    // the body.
    PictureFormatTest() : Previous(DecimalSeparator()) { SetDecimalSeparator(QLatin1Char(',')); }
    ~PictureFormatTest() override { SetDecimalSeparator(Previous); }
    QChar Previous;
};

struct TPictureCase {
    const char *Picture;
    double Value;
    const char *Expected;
};

TEST_F(PictureFormatTest, PlaceholdersSeparatorsAndSections)
{
    // The section is chosen after rounding, so 0.001 under two decimals takes the zero section.
    // Surplus digits go in front of the first placeholder: 123 in 0-0 becomes 12-3.
    const TPictureCase cases[] = {
        {"0.00", 2.005, "2,00"}, // the binary value lies below the half
        {"0.000", 2.005, "2,005"},
        {"0.00", 1.5, "1,50"},
        {"0", 2.5, "3"},
        {"0", 0.4, "0"},
        {"#", 0.4, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1.0, "1"},
        {"0.0#", 1.25, "1,25"},
        {"0.0#", 1.2, "1,2"},
        {"000", 7, "007"},
        {"#0", 1234, "1234"},
        {",0.00", 1234567.891, "1.234.567,89"},
        {",0.00", 123.4, "123,40"},
        {",0.00;-,0.00", -1234.5, "-1.234,50"},
        {"0.00;(0.00)", -2.5, "(2,50)"},
        {"0.00", -2.5, "-2,50"},
        {"0.00", -0.001, "0,00"},         // no minus for a value shown as zero
        {"0.00;-0.00;\"null\"", 0.001, "null"},
        {"0.00;;Null", -0.001, "Null"},
        {"0.00 m²", 3, "3,00 m²"},
        {"\"0#\" 0", 5, "0# 5"},
        {"0-0", 12, "1-2"},
        {"0-0", 123, "12-3"},
        {"Text", 5, "Text"},
        {"0.00;-0.00", 0, "0,00"},
    };
    for (const TPictureCase &c : cases)
        EXPECT_EQ(FormatFloatPicture(QString::fromUtf8(c.Picture), c.Value), QString::fromUtf8(c.Expected))
            << c.Picture << " " << c.Value;
}

TEST_F(PictureFormatTest, SeparatorsFollowTheShownDecimalSeparator)
{
    // Overrides the comma set by the fixture. The grouping mark changes along with it, from point
    // to comma.
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(FormatFloatPicture(QStringLiteral(",0.00"), 1234.5), QStringLiteral("1,234.50"));
}

TEST_F(PictureFormatTest, EmptyPictureAndUnusualValues)
{
    EXPECT_EQ(FormatFloatPicture(QString(), 2.5), QStringLiteral("2,5"));
    // The value is above the 64-bit integer range, yet it is written out in full without an
    // exponent.
    EXPECT_EQ(FormatFloatPicture(QStringLiteral("0"), 1e20), QStringLiteral("100000000000000000000"));
    // Unbalanced quotes copy the rest of the section.
    EXPECT_EQ(FormatFloatPicture(QStringLiteral("0 \"x;y"), 1), QStringLiteral("1 x;y"));
}

} // namespace
