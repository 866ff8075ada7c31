/*
 * Checks the undefined-value sentinels and what handles them: width conversions, arithmetic,
 * comparisons, number formatting and the readers that turn typed text into numbers or booleans. A
 * reader takes text through formula hooks, then rounds or clamps the result to its target type; on
 * failure the numeric readers deliver the undefined value. Decimal separator, hooks and message
 * switch are shared by the whole process, so tests that touch them use the NumbersTest fixture,
 * which saves and restores the first two. Tests without shared state are plain TEST cases.
 */
#include "lib/numbers/FormulaEvaluator.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "MessageCapture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins the decimal separator and captures what the readers report through the hooks.
class NumbersTest : public ::testing::Test {
protected:
    // One call of the RecordCheckFailure hook, with its arguments in the order they arrive.
    struct TFailure {
        int Kind, ValueKind;
        QString Text, EvaluatorMessage;
    };

    void SetUp() override
    {
        FSavedSeparator = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char(','));
        // The copy must be taken before the hooks below are assigned. Otherwise the recording
        // lambdas would be saved as the previous state, and TearDown would leave them installed
        // with a pointer to a destroyed fixture.
        FSavedHooks = LibHooks();
        LibHooks().RecordCheckFailure = [this](int kind, int valueKind, const QString &text, const QString &msg) {
            Failures.push_back({kind, valueKind, text, msg});
        };
        LibHooks().ClearCheckResult = [this] { ++Clears; };
    }
    void TearDown() override
    {
        // Restoring the whole set also removes evaluators a test has installed, whose lambdas may
        // refer to locals of the finished test body.
        LibHooks() = FSavedHooks;
        SetDecimalSeparator(FSavedSeparator);
    }

    std::vector<TFailure> Failures;
    TBoxCapture Boxes;
    // Counts calls of the ClearCheckResult hook.
    int Clears = 0;

private:
    QChar FSavedSeparator;
    TLibHooks FSavedHooks;
};

TEST(UndefinedValues, TestsAreExactEqualityWithTheSentinel)
{
    EXPECT_TRUE(IsUndefinedReal(-1e17));
    // The closest double to the sentinel is an ordinary value, so the check has no tolerance.
    EXPECT_FALSE(IsUndefinedReal(std::nextafter(-1e17, 0.0)));
    EXPECT_TRUE(IsUndefinedSingle(-1e10f));
    // 0x80000001 is -2147483647; the next integer up is already a usable value.
    EXPECT_TRUE(IsUndefinedInt(qint32(0x80000001u)));
    EXPECT_FALSE(IsUndefinedInt(qint32(0x80000002u)));
    // 128 has the bit pattern of the signed byte -128, the undefined value of that width.
    EXPECT_TRUE(IsUndefinedShortInt(128));
    EXPECT_TRUE(IsUndefinedWord(65535));
    EXPECT_FALSE(IsUndefinedWord(65534));
    EXPECT_TRUE(IsUndefinedByte(255));
    double v = 3;
    SetUndefinedReal(v);
    EXPECT_TRUE(IsUndefinedReal(v));

    EXPECT_TRUE(IsBlankText(QString()));
    EXPECT_TRUE(IsBlankText(QStringLiteral(" \t\r\n ")));
    EXPECT_FALSE(IsBlankText(QStringLiteral(" x ")));
    EXPECT_FALSE(IsBlankText(QStringLiteral("\u00A0"))); // a no-break space is text
}

TEST(UndefinedValues, WidthConversionsCarryUndefinedAcross)
{
    // A sentinel must be translated and not just widened: UndefSingle is -1e10, which as a double
    // would pass for a real number, since UndefReal is -1e17.
    EXPECT_EQ(SingleToReal(UndefSingle), UndefReal);
    EXPECT_EQ(SingleToReal(1.5f), 1.5);
    EXPECT_EQ(IntToReal(UndefInt), UndefReal);
    EXPECT_EQ(IntToReal(-2147483646), -2147483646.0);
    EXPECT_EQ(RealToSingle(UndefReal), UndefSingle);
    EXPECT_EQ(RealToInt(UndefReal), UndefInt);
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RealToInt(2.5), 2);
    EXPECT_EQ(RealToInt(3.5), 4);
    EXPECT_EQ(RealToInt(-2.5), -2);
    EXPECT_EQ(SingleToInt(UndefSingle), UndefInt);
    EXPECT_EQ(SingleToInt(6.5f), 6);
    // In the narrow signed types the lowest value means undefined, and the one above it is an
    // ordinary number.
    EXPECT_EQ(SmallIntToInt(-32768), UndefInt);
    EXPECT_EQ(SmallIntToInt(-32767), -32767);
    EXPECT_EQ(ShortIntToInt(-128), UndefInt);
    EXPECT_EQ(ShortIntToInt(-127), -127);
    EXPECT_EQ(ByteToInt(255), UndefInt);
    EXPECT_EQ(ByteToInt(254), 254);
    EXPECT_EQ(WordToInt(65535), UndefInt);
    EXPECT_EQ(WordToInt(65534), 65534);
    EXPECT_EQ(IntToShortInt(UndefInt), -128);
    EXPECT_EQ(IntToShortInt(-127), -127);
    EXPECT_EQ(ByteToWord(255), 65535);
    EXPECT_EQ(ByteToWord(254), 254);
    EXPECT_EQ(IntToWord(UndefInt), 65535);
    // A negative integer becomes the undefined word, whereas RealToWord(-1) raises a range error.
    EXPECT_EQ(IntToWord(-5), 65535);
    EXPECT_EQ(IntToWord(65535), 65535);
    EXPECT_EQ(RealToWord(UndefReal), 65535);
    // Rounding comes before the range check, so -0.4 becomes 0 and fits.
    EXPECT_EQ(RealToWord(-0.4), 0);
    EXPECT_EQ(RealToWord(10.5), 10);
    EXPECT_EQ(IntToInt(UndefInt), UndefInt);

    // Where RealToWord raises, RealToByte answers the undefined byte 255: for values too large,
    // negative or NaN.
    struct {
        double Value;
        quint8 Expected;
    } const bytes[] = {{300, 255}, {-1, 255}, {UndefReal, 255}, {254.4, 254}, {0.5, 0}, {1.5, 2}, {std::nan(""), 255}};
    for (const auto &c : bytes)
        EXPECT_EQ(RealToByte(c.Value), c.Expected) << c.Value;
    EXPECT_EQ(IntToByte(256), 255);
    EXPECT_EQ(IntToByte(-1), 255);
    EXPECT_EQ(IntToByte(UndefInt), 255);
    EXPECT_EQ(IntToByte(17), 17);
}

TEST(UndefinedValues, StoredRealsReadAsWholeNumbersTakeNaNAsUndefined)
{
    // The ReadRealAs functions do not raise where RealToInt would. NaN of either sign becomes
    // undefined, and infinities go to a limit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ReadRealAsInt(nan), UndefInt);
    EXPECT_EQ(ReadRealAsInt(-nan), UndefInt);
    EXPECT_EQ(ReadRealAsWord(nan), UndefWord);
    EXPECT_EQ(ReadRealAsByte(nan), UndefByte);
    // Infinities are beyond the width on their side.
    EXPECT_EQ(ReadRealAsInt(inf), IntAboveRange);
    // The 32-bit reader has separate codes for too low and too high. Word and byte use 0 below,
    // and above they share the undefined value.
    EXPECT_EQ(ReadRealAsInt(-inf), IntBelowRange);
    EXPECT_EQ(ReadRealAsWord(inf), UndefWord);
    EXPECT_EQ(ReadRealAsWord(-inf), 0);
    EXPECT_EQ(ReadRealAsByte(inf), UndefByte);
    EXPECT_EQ(ReadRealAsByte(-inf), 0);
}

TEST(UndefinedValues, ConversionsThatCannotHoldTheValueRaiseRangeErrors)
{
    EXPECT_THROW(RealToWord(-1), ERangeError);
    // Rounds to 65536, one more than a word can hold.
    EXPECT_THROW(RealToWord(65535.6), ERangeError);
    EXPECT_THROW(IntToWord(65536), ERangeError);
    // Rounds to 2147483648, one above the largest 32-bit integer.
    EXPECT_THROW(RealToInt(2147483647.6), ERangeError);
    EXPECT_THROW(RealToInt(-3e9), ERangeError);
    EXPECT_THROW(RealToInt(std::nan("")), ERangeError);
    EXPECT_THROW(RealToInt(std::numeric_limits<double>::infinity()), ERangeError);
    EXPECT_THROW(SingleToInt(3e9f), ERangeError);
    EXPECT_THROW(IntToShortInt(128), ERangeError);
    EXPECT_THROW(IntToShortInt(-129), ERangeError);
    EXPECT_THROW(RealToSingle(1e300), ERangeError);
    // The exception must also carry a text.
    EXPECT_FALSE(MessageOf<ERangeError>([] { RealToWord(-1); }).isEmpty());
}

TEST(UndefinedValues, RangeHelpers)
{
    // An undefined value passes the range check although -1e17 lies far outside 0 to 1, so a
    // caller that needs a value has to test for undefined separately.
    EXPECT_TRUE(IsRealInRange(UndefReal, 0, 1));
    EXPECT_TRUE(IsRealInRange(1, 0, 1));
    EXPECT_FALSE(IsRealInRange(1.01, 0, 1));
    // The tolerance widens both ends: 0 to 1 with 0.1 accepts -0.1 to 1.1.
    EXPECT_TRUE(IsRealInRangeTol(1.05, 0, 1, 0.1));
    EXPECT_FALSE(IsRealInRangeTol(-0.2, 0, 1, 0.1));
    EXPECT_TRUE(IsIntInRange(UndefInt, 0, 1));
    EXPECT_FALSE(IsIntInRange(2, 0, 1));
    EXPECT_TRUE(RealsWithin(1, 1.5, 0.5));
    EXPECT_FALSE(RealsWithin(1, 1.6, 0.5));
    EXPECT_EQ(ClampMagnitude(40000, 32000), 32000);
    EXPECT_EQ(ClampMagnitude(-40000, 32000), -32000);
    EXPECT_EQ(ClampMagnitude(-300, 32000), -300);
    // The lowest 32-bit integer has no positive counterpart, so taking its magnitude in 32 bits
    // would overflow.
    EXPECT_EQ(ClampMagnitude(std::numeric_limits<qint32>::min(), 32000), -32000);

    // Undefined has to be kept apart here, or the lower bound would turn it into 0 percent.
    struct {
        double In, Out;
    } const percents[] = {{-5, 0}, {150, 100}, {42, 42}, {UndefReal, UndefReal}};
    for (const auto &c : percents) {
        double v = c.In;
        ClampPercent(v);
        EXPECT_EQ(v, c.Out) << c.In;
    }

    // A value up to a thousandth short of the half still rounds away from zero: 2.4995 misses it
    // by 0.0005 and gives 3, while 2.4985 misses it by 0.0015 and gives 2. RoundToDigits has no
    // such margin and takes 1.005 to 1.0.
    struct {
        int Decimals;
        double X, Expected;
    } const rounds[] = {
        {0, 2.2, 2}, {0, 2.4985, 2}, {0, 2.4995, 3}, {0, 2.5, 3}, {0, -2.5, -3}, {0, -2.2, -2},
        {2, 1.005, 1.01}, // within a thousandth of the half, so away from zero
        {2, 3.14159, 3.14},
    };
    for (const auto &c : rounds)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.Decimals, c.X), c.Expected) << c.X;
}

TEST(UndefinedValues, ArithmeticSkipsOrPropagatesUndefined)
{
    // An undefined total is replaced by the first real addend, so a sum can start out undefined.
    // Later undefined or unlimited addends leave it as it is.
    double sum = UndefReal;
    AddReal(sum, 5);
    EXPECT_EQ(sum, 5);
    AddReal(sum, UnlimitedReal);
    AddReal(sum, UndefReal);
    EXPECT_EQ(sum, 5);
    qint32 isum = UndefInt;
    AddInt(isum, UndefInt);
    EXPECT_EQ(isum, UndefInt);
    AddInt(isum, 3);
    // 3 + 2147483647 does not fit 32 bits, and the total keeps its 3.
    AddInt(isum, 2147483647);
    EXPECT_EQ(isum, 3);

    // Two kinds of addition: the Sum functions skip undefined operands and are undefined only if
    // no operand has a value, while AddRealStrict and the products below are undefined as soon as
    // one operand is.
    EXPECT_EQ(SumReal(UndefReal, UndefReal), UndefReal);
    EXPECT_EQ(SumReal(UndefReal, 2), 2);
    EXPECT_EQ(SumReal3(1, UndefReal, 2), 3);
    EXPECT_EQ(AddRealStrict(1, UndefReal), UndefReal);
    EXPECT_EQ(AddRealStrict(1, 2), 3);
    EXPECT_EQ(MulReal(UndefReal, 2), UndefReal);
    EXPECT_EQ(MulReal3(2, 3, UndefReal), UndefReal);
    EXPECT_EQ(MulReal3(2, 3, 4), 24);
    EXPECT_EQ(MulIntReal(UndefInt, 2), UndefReal);
    EXPECT_EQ(MulIntReal(3, 0.5), 1.5);
    EXPECT_EQ(ScaleReal(UndefReal, 2), UndefReal);
    EXPECT_EQ(ScaleReal(3, 2), 6);
    // A zero divisor gives undefined instead of infinity.
    EXPECT_EQ(DivReal(1, 0), UndefReal);
    EXPECT_EQ(DivReal(UndefReal, 2), UndefReal);
    EXPECT_EQ(DivReal(1, 4), 0.25);
    EXPECT_EQ(DivIntToReal(1, 2), 0.5);
    EXPECT_EQ(DivIntToReal(1, 0), UndefReal);
    // Numerically 5 is greater than -1e17, but no value counts as greater than undefined.
    EXPECT_FALSE(IsRealGreater(5, UndefReal));
    EXPECT_TRUE(IsRealGreater(5, 4));
}

TEST(UndefinedValues, Comparisons)
{
    EXPECT_EQ(CompareInt(1, 2), -1);
    EXPECT_EQ(CompareReal(2, 1), 1);
    EXPECT_EQ(CompareReal(2, 2), 0);
    // Undefined integers sort last, undefined bytes first.
    EXPECT_EQ(CompareIntValue(UndefInt, 5), 1);
    // UndefInt is nearly the smallest integer, so a numeric comparison would put it first.
    EXPECT_EQ(CompareIntValue(5, UndefInt), -1);
    EXPECT_EQ(CompareIntValue(UndefInt, UndefInt), 0);
    EXPECT_EQ(CompareIntValue(-7, 5), -1);
    // The reverse of the integer case: 255 is the highest byte, yet it sorts before 0.
    EXPECT_EQ(CompareByteValue(255, 0), -1);
    EXPECT_EQ(CompareByteValue(0, 255), 1);
    EXPECT_EQ(CompareByteValue(3, 2), 1);
    // Locale-aware: the umlaut sorts with its base letter.
    EXPECT_EQ(CompareTextLocale(QStringLiteral("Äpfel"), QStringLiteral("Birne")), -1);
    EXPECT_EQ(CompareTextLocale(QStringLiteral("b"), QStringLiteral("a")), 1);
    EXPECT_EQ(CompareTextLocale(QStringLiteral("x"), QStringLiteral("x")), 0);
    // Case alone makes texts differ; which one sorts first is left open.
    EXPECT_NE(CompareTextLocale(QStringLiteral("a"), QStringLiteral("A")), 0);
}

TEST(UndefinedValues, VariantsForReports)
{
    // Reports receive 0 for a missing value, so there it looks the same as a real zero.
    EXPECT_EQ(IntToVariant(UndefInt), QVariant(0));
    EXPECT_EQ(IntToVariant(7), QVariant(7));
    EXPECT_EQ(RealToVariant(UndefReal), QVariant(0));
    EXPECT_EQ(RealToVariant(UndefVariantReal), QVariant(0));
    // The type is checked separately because QVariant can compare numbers of different types as
    // equal.
    EXPECT_EQ(RealToVariant(1.5).typeId(), QMetaType::Double);

    const QVariant sources[] = {QVariant(UndefReal), QVariant(UndefVariantReal), QVariant(UndefInt)};
    for (const QVariant &s : sources) {
        // Starts with foreign content to show that the target is overwritten.
        QVariant d(QStringLiteral("old"));
        CleanVariant(s, d);
        EXPECT_EQ(d, QVariant(0)) << s.toString().toStdString();
    }
    QVariant d;
    CleanVariant(QVariant(QStringLiteral("x")), d);
    EXPECT_EQ(d, QVariant(QStringLiteral("x")));
    CleanVariant(QVariant(2.5), d);
    EXPECT_EQ(d, QVariant(2.5));
}

// FormatRealFit and RealToScientificText take no count of decimals, so their tables carry an
// unused 0 in that place.
struct TFormatCase {
    int Width, Decimals;
    double X;
    const char *Expected;
};

TEST_F(NumbersTest, FormatRealWithTheGermanComma)
{
    // Width is a minimum: shorter text is padded on the left, longer text first loses decimals.
    // 12.5 with three decimals would need six characters, so width 4 leaves 12,5. With -1 for the
    // decimals the function picks the form itself, plain for 1234.5 and with an exponent for
    // 1.5e20. An undefined value fills the width with blanks.
    const TFormatCase cases[] = {
        {8, 2, 3.14159, "    3,14"},
        {4, 3, 12.5, "12,5"},      // decimals reduced to fit
        {3, 3, 12.5, " 13"},       // down to none
        {2, 1, 12345, "12345"},    // never cut
        {0, 2, 7, "7,00"},
        {0, 0, -0.2, " 0"},        // "-0" keeps its width
        {0, 2, -0.001, "-0,00"},
        {0, 2, 2.675, "2,68"},     // shown digits round halves away from zero
        {0, 2, 0.125, "0,13"},
        {0, 0, 2.5, "3"},
        {0, 0, -2.5, "-3"},
        {0, 14, 1234567.1, "1234567,10000000000000"},
        {8, 2, UndefReal, "        "},
        {0, 2, UndefReal, ""},
        {8, -1, 1.5e20, "1,50E+20"},
        {8, -1, 1e-10, "1,00E-10"},
        {7, -1, 123456.7, "1,23E+5"},
        {5, -1, 1.23456789, "  1,2"}, // a zero exponent disappears with its E and sign
        {10, -1, -1234.5, "   -1234,5"},
        {6, -1, 1, "     1"},
        {0, -1, 1234.5, "1234,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatReal(c.Width, c.Decimals, c.X), QString::fromUtf8(c.Expected))
            << c.Width << "," << c.Decimals << "," << c.X;
}

TEST_F(NumbersTest, FormatRealWithAPoint)
{
    // Replaces the comma set in SetUp; TearDown brings back the separator from before the test.
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(FormatReal(8, 2, 3.14159), QStringLiteral("    3.14"));
    EXPECT_EQ(FormatReal(8, -1, 1.5e20), QStringLiteral("1.50E+20"));
    EXPECT_EQ(RealToShortText(14, 0.25), QStringLiteral("0.25"));
}

TEST_F(NumbersTest, NonFiniteValuesAreNeverShownAsNumbers)
{
    for (double x : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        // NaN and infinity look like an undefined value: blanks where a width is filled, an empty
        // text otherwise.
        EXPECT_EQ(FormatReal(5, 2, x), QStringLiteral("     "));
        EXPECT_EQ(RealToShortText(14, x), QString());
        EXPECT_EQ(RealToScientificText(12, x), QString());
    }
}

TEST_F(NumbersTest, ShortAndFittedTexts)
{
    // At most 14 decimals are shown and trailing zeros are dropped. This hides the binary error of
    // 0.1 + 0.2, which shows as 0,3, and reduces 1e-20 to 0.
    struct {
        double X;
        const char *Expected;
    } const shorts[] = {
        {100, "100"}, {0.25, "0,25"}, {-0.5, "-0,5"}, {1234567.1, "1234567,1"}, {1.0 / 3, "0,33333333333333"},
        {1e-20, "0"}, {0.1 + 0.2, "0,3"}, {1.5e20, "150000000000000000000"}, {UndefReal, ""},
        // Above 1e36 the scientific form keeps the zeros of its exponent.
        {1e40, "1,00000000000000000E+0040"},
    };
    for (const auto &c : shorts)
        EXPECT_EQ(RealToShortText(14, c.X), QString::fromUtf8(c.Expected)) << c.X;
    EXPECT_EQ(IntToShortText(42), QStringLiteral("42"));
    EXPECT_EQ(IntToShortText(UndefInt), QString());

    // The width decides the decimals: 5 in five places becomes 5,000. For 1234 the fifth place
    // could hold only a separator, so it is filled by a blank in front instead.
    const TFormatCase fits[] = {
        {5, 0, 123.4, "123,4"}, {5, 0, 5, "5,000"}, {5, 0, 0.25, "0,250"}, {6, 0, -1.5, "-1,500"},
        {3, 0, 12345, "12345"}, {5, 0, 1234, " 1234"}, {5, 0, UndefReal, "     "},
    };
    for (const auto &c : fits)
        EXPECT_EQ(FormatRealFit(c.Width, c.X), QString::fromUtf8(c.Expected)) << c.Width << "," << c.X;
}

TEST_F(NumbersTest, ScientificTextKeepsThePoint)
{
    // The width sets the length of the mantissa, after one place for the sign and six for the
    // exponent. It keeps at least one decimal, so width 9 yields ten characters, and at most 17,
    // after which blanks fill width 30. Rounding can raise the exponent: 9.99 becomes 1.0E+0001.
    const TFormatCase cases[] = {
        {12, 0, 1234.5, " 1.235E+0003"}, {12, 0, -0.000123, "-1.230E-0004"}, {14, 0, 0, " 0.00000E+0000"},
        {9, 0, 9.99, " 1.0E+0001"},     {16, 0, 1.5, " 1.5000000E+0000"}, {20, 0, -2.5, "-2.50000000000E+0000"},
        {30, 0, 1.5, "     1.50000000000000000E+0000"}, {12, 0, UndefReal, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RealToScientificText(c.Width, c.X), QString::fromUtf8(c.Expected)) << c.Width << "," << c.X;
}

TEST(UndefinedValues, IntegerTextsAndNegativeZero)
{
    EXPECT_EQ(IntToText(42, 5), QStringLiteral("   42"));
    EXPECT_EQ(IntToText(-123456, 3), QStringLiteral("-123456"));
    // Undefined yields as many blanks as the width asks for, so columns stay aligned.
    EXPECT_EQ(IntToText(UndefInt, 4), QStringLiteral("    "));
    EXPECT_EQ(IntToText(UndefInt, 0), QString());
    EXPECT_EQ(SmallIntToText(-32768, 3), QStringLiteral("   "));
    EXPECT_EQ(SmallIntToText(-5, 3), QStringLiteral(" -5"));
    EXPECT_EQ(WordToText(65535, 2), QStringLiteral("  "));
    EXPECT_EQ(WordToText(65534, 0), QStringLiteral("65534"));
    EXPECT_EQ(ByteToText(255, 1), QStringLiteral(" "));
    EXPECT_EQ(ByteToText(254, 4), QStringLiteral(" 254"));

    // A final -0 gets a blank for its minus, which keeps the length. In -0,00 and -01 other digits
    // follow, and these stay unchanged.
    struct {
        const char *In, *Out;
    } const zeros[] = {{" -0", "  0"}, {"-0", " 0"}, {"-0,00", "-0,00"}, {"-01", "-01"}, {"10", "10"}};
    for (const auto &c : zeros) {
        QString t = QString::fromUtf8(c.In);
        FixNegativeZero(t);
        EXPECT_EQ(t, QString::fromUtf8(c.Out));
    }
}

TEST(UndefinedValues, PlainReaders)
{
    // Both decimal separators are accepted whatever the setting. Formulas, the words inf and nan,
    // and numbers too large for a double are refused.
    struct {
        const char *Text;
        bool Ok;
        double Value;
    } const reals[] = {
        {"1,5", true, 1.5},  {"1.5", true, 1.5}, {" -2e3 ", true, -2000}, {"+4", true, 4},  {"5.", true, 5},
        {".5", true, 0.5},   {"abc", false, UndefReal}, {"", false, UndefReal}, {"1.2.3", false, UndefReal},
        {"inf", false, UndefReal}, {"nan", false, UndefReal}, {"1e999", false, UndefReal}, {"2*3", false, UndefReal},
        {"1e", false, UndefReal}, {"-", false, UndefReal},
    };
    for (const auto &c : reals) {
        // Starting at 0 shows that a failed read writes the undefined value and does not leave the
        // variable alone.
        double v = 0;
        EXPECT_EQ(TryPlainTextToReal(QString::fromUtf8(c.Text), v), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Value) << c.Text;
    }
    struct {
        const char *Text;
        bool Ok;
        qint64 Value;
    } const ints[] = {
        {"123", true, 123}, {" -9223372036854775808", true, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", false, UndefInt64}, {"1.5", false, UndefInt64}, {"", false, UndefInt64},
    };
    for (const auto &c : ints) {
        qint64 v = 0;
        EXPECT_EQ(TryPlainTextToInt64(QString::fromUtf8(c.Text), v), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Value) << c.Text;
    }
}

TEST_F(NumbersTest, TextToRealAcceptsBothSeparatorsAndBlank)
{
    for (QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        SetDecimalSeparator(separator);
        struct {
            const char *Text;
            bool Ok;
            double Value;
        } const cases[] = {
            {"", true, UndefReal}, {"  ", true, UndefReal}, {"1,5", true, 1.5}, {"1.5", true, 1.5},
            {"=1,5", true, 1.5},   {"abc", false, UndefReal},
        };
        for (const auto &c : cases) {
            double v = 0;
            EXPECT_EQ(TryTextToReal(QString::fromUtf8(c.Text), v), c.Ok) << c.Text << " with " << separator.toLatin1();
            EXPECT_EQ(v, c.Value) << c.Text;
        }
    }
}

TEST_F(NumbersTest, FormulasGoToTheEvaluatorNormalised)
{
    // Records what the main evaluator receives: the leading equals sign is gone and the point has
    // become the current separator, so 2.5*2 arrives as 2,5*2.
    QStringList seen;
    LibHooks().EvaluateFormula = [&](const QString &text, double &value) {
        seen << text;
        if (text == QLatin1String("2*3")) {
            value = 6;
            return true;
        }
        if (text == QLatin1String("2,5*2")) {
            value = 5;
            return true;
        }
        // A refusal here sends the reader on to the fallback evaluator.
        return false;
    };
    QStringList fallbackSeen;
    LibHooks().EvaluateFallbackFormula = [&](const QString &text, double &value) {
        fallbackSeen << text;
        // The fallback claims success but delivers no value. The reader must still answer false.
        value = UndefReal;
        return true;
    };
    double v = 0;
    EXPECT_TRUE(TryTextToReal(QStringLiteral("=2*3"), v));
    EXPECT_EQ(v, 6);
    EXPECT_TRUE(TryTextToReal(QStringLiteral("2.5*2"), v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(TryTextToReal(QStringLiteral("=2.5x"), v));
    EXPECT_EQ(v, UndefReal);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("2*3"), QStringLiteral("2,5*2"), QStringLiteral("2,5x")}));
    // The fallback evaluator gets the text as typed.
    EXPECT_EQ(fallbackSeen, QStringList{QStringLiteral("=2.5x")});
}

TEST_F(NumbersTest, ReadersNeverPassNaNOrInfinityAndNeverRaise)
{
    // Covers the ways an evaluator can go wrong: raising, or claiming success with infinity or
    // NaN.
    LibHooks().EvaluateFormula = [](const QString &text, double &value) {
        if (text == QLatin1String("1/0"))
            throw Exception(QStringLiteral("Division durch Null"));
        if (text == QLatin1String("huge"))
            value = std::numeric_limits<double>::infinity();
        else
            value = std::nan("");
        return true;
    };
    LibHooks().EvaluateFallbackFormula = [](const QString &, double &value) {
        value = std::numeric_limits<double>::infinity();
        return false;
    };
    for (const char *text : {"1/0", "huge", "nan"}) {
        double v = 0;
        EXPECT_FALSE(TryTextToReal(QString::fromUtf8(text), v)) << text;
        EXPECT_EQ(v, UndefReal) << text;
        qint32 i = 0;
        EXPECT_FALSE(TryTextToInt(QString::fromUtf8(text), i)) << text;
        EXPECT_EQ(i, UndefInt);
        quint32 c = 0;
        EXPECT_FALSE(TryTextToCardinal(QString::fromUtf8(text), c)) << text;
        EXPECT_EQ(TextToRealValue(QString::fromUtf8(text)), UndefReal);
    }
    ASSERT_FALSE(Failures.empty());
    // The first entry belongs to 1/0 because that text comes first in the loop. The exception's
    // message ends up in the record.
    EXPECT_EQ(Failures[0].Kind, 8);
    EXPECT_EQ(Failures[0].EvaluatorMessage, QStringLiteral("Division durch Null"));
}

// With the program's own evaluators: formulas that parse but cannot be computed never raise out of
// the readers; they answer failure with the undefined value and record the evaluator's message.
TEST_F(NumbersTest, FormulasThatCannotBeComputedFailWithoutRaising)
{
    // Installs the evaluators over the fixture's hooks; the failure recorder stays active, as the
    // check on Failures below needs.
    InstallFormulaHooks();
    for (const char *text : {"10/0", "sqrt(-1)", "1e308*10", "(-2)^0,5", "0^-1"}) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        // Emptied for each formula, so the final check cannot be met by a record from the previous
        // one.
        Failures.clear();
        double v = 0;
        // Begins with the success value, as ok does below, so a call that sets nothing is noticed.
        TNumberEvaluation answer = TNumberEvaluation::neOk;
        EXPECT_NO_THROW(answer = EvaluateNumberText(t, v));
        EXPECT_EQ(answer, TNumberEvaluation::neFailed);
        EXPECT_EQ(v, UndefReal);
        v = 0;
        bool ok = true;
        EXPECT_NO_THROW(ok = TryTextToReal(t, v));
        EXPECT_FALSE(ok);
        EXPECT_EQ(v, UndefReal);
        // This reader returns no flag, so a failure shows only in the undefined value.
        EXPECT_NO_THROW(v = TextToRealValue(t));
        EXPECT_EQ(v, UndefReal);
        EXPECT_FALSE(Failures.empty());
    }
    double v = 0;
    // Counter-check that the same evaluators do compute a valid formula.
    EXPECT_EQ(EvaluateNumberText(QStringLiteral("10/4"), v), TNumberEvaluation::neOk);
    EXPECT_EQ(v, 2.5);
}

TEST_F(NumbersTest, WholeNumberReadersClampAndRound)
{
    // One text goes through five readers. Too large a number stops at the top of the type, which
    // for word and byte is also the undefined value. Too small a number stops at 0 or, for the
    // signed types, at the value ending in 2, because the one ending in 1 means undefined. Halves
    // round to even, so 254,5 gives 254.
    struct {
        const char *Text;
        bool Ok;
        qint32 Int;
        qint64 Int64;
        quint16 Word;
        quint8 Byte;
        quint32 Cardinal;
        // Kept apart from Ok because a fraction fails for the cardinal reader alone.
        bool CardinalOk;
    } const cases[] = {
        {"", true, UndefInt, UndefInt64, 65535, 255, 0xFFFFFFFFu, true},
        {"5000000000", true, 2147483647, 5000000000LL, 65535, 255, 0xFFFFFFFEu, true},
        {"-5000000000", true, qint32(0x80000002u), -5000000000LL, 0, 0, 0, true},
        {"-3", true, -3, -3, 0, 0, 0, true},
        {"2,5", true, 2, 2, 2, 2, 0xFFFFFFFFu, false}, // a fraction is no cardinal
        {"254,5", true, 254, 254, 254, 254, 0xFFFFFFFFu, false},
        {"300", true, 300, 300, 300, 255, 300, true},
        {"70000", true, 70000, 70000, 65535, 255, 70000, true},
        {"1e19", true, 2147483647, std::numeric_limits<qint64>::max(), 65535, 255, 0xFFFFFFFEu, true},
        {"-1e19", true, qint32(0x80000002u), qint64(0x8000000000000002LL), 0, 0, 0, true},
        {"4294967294", true, 2147483647, 4294967294LL, 65535, 255, 4294967294u, true},
        {"abc", false, UndefInt, UndefInt64, 65535, 255, 0xFFFFFFFFu, false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        SCOPED_TRACE(c.Text);
        qint32 i = 0;
        EXPECT_EQ(TryTextToInt(text, i), c.Ok);
        EXPECT_EQ(i, c.Int);
        qint64 i64 = 0;
        EXPECT_EQ(TryTextToInt64(text, i64), c.Ok);
        EXPECT_EQ(i64, c.Int64);
        quint16 w = 0;
        EXPECT_EQ(TryTextToWord(text, w), c.Ok);
        EXPECT_EQ(w, c.Word);
        quint8 b = 0;
        EXPECT_EQ(TryTextToByte(text, b), c.Ok);
        EXPECT_EQ(b, c.Byte);
        quint32 card = 0;
        EXPECT_EQ(TryTextToCardinal(text, card), c.CardinalOk);
        EXPECT_EQ(card, c.Cardinal);
    }
    EXPECT_EQ(TextToIntValue(QStringLiteral("7,5")), 8);
    // Without a flag, a failed read can be told only by UndefInt.
    EXPECT_EQ(TextToIntValue(QStringLiteral("x")), UndefInt);
}

TEST_F(NumbersTest, ExVariantsSwitchMessagesForTheCallOnly)
{
    std::vector<bool> during;
    LibHooks().EvaluateFormula = [&](const QString &, double &value) {
        // The switch can be read only by exchanging it, so the next line puts the found state back
        // at once.
        const bool current = ExchangeShowMessages(true);
        ExchangeShowMessages(current);
        during.push_back(current);
        value = 1;
        return true;
    };
    ExchangeShowMessages(true);
    double v = 0;
    qint32 i = 0;
    quint32 c = 0;
    EXPECT_TRUE(TryTextToRealEx(QStringLiteral("1"), false, v));
    EXPECT_TRUE(TryTextToIntEx(QStringLiteral("1"), false, i));
    EXPECT_TRUE(TryTextToCardinalEx(QStringLiteral("1"), false, c));
    EXPECT_EQ(TextToRealValueEx(QStringLiteral("1"), false), 1);
    // Four entries show that even the plain text 1 reached the evaluator in each call, with
    // messages off.
    EXPECT_EQ(during, (std::vector<bool>{false, false, false, false}));
    const bool after = ExchangeShowMessages(true);
    EXPECT_TRUE(after);
    qint64 i64 = 0;
    // The opposite direction: off outside, on for the call, and off again after it. The last
    // exchange leaves messages switched on.
    ExchangeShowMessages(false);
    EXPECT_TRUE(TryPlainTextToInt64Ex(QStringLiteral("5"), true, i64));
    EXPECT_FALSE(ExchangeShowMessages(true));
}

TEST_F(NumbersTest, TextToBool)
{
    // The false text comes first in the pair. A match ignores case and surrounding blanks and may
    // be a beginning of the text, so NE reads as Nein, but Jaa is longer than Ja and fails. Blank
    // text reads as false.
    const TTextBoolValues pair{QStringLiteral("Nein"), QStringLiteral("Ja")};
    struct {
        const char *Text;
        bool Ok, Value;
    } const cases[] = {
        {"true", true, true}, {"TRUE", true, true}, {"False", true, false}, {"1", true, true},
        {"-1", true, true},   {"0", true, false},   {"", true, false},      {"  ", true, false},
        {"n", true, false},   {"NE", true, false},  {" nein ", true, false}, {"j", true, true},
        {"Ja", true, true},   {"Jaa", false, false}, {"x", false, false},   {"2", false, false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        // Running with both start values shows that a failure leaves the variable untouched and
        // that a success really writes it.
        for (bool start : {false, true}) {
            bool v = start;
            EXPECT_EQ(TryTextToBool(text, pair, v), c.Ok) << c.Text;
            EXPECT_EQ(v, c.Ok ? c.Value : start) << c.Text; // a failure leaves the value
            EXPECT_EQ(TryTextToBoolPair(text, pair, v), c.Ok) << c.Text;
        }
    }
    // The false text wins when both begin alike.
    bool v = true;
    // A begins both texts, and the false one is preferred.
    EXPECT_TRUE(TryTextToBool(QStringLiteral("A"), {QStringLiteral("aus"), QStringLiteral("an")}, v));
    EXPECT_FALSE(v);
}

TEST_F(NumbersTest, TextToBoolReportsFailures)
{
    const TTextBoolValues pair{QStringLiteral("Nein"), QStringLiteral("Ja")};
    bool v = true;
    EXPECT_TRUE(TryTextToBool(QStringLiteral("ja"), pair, v));
    // A successful read clears an earlier check result, here exactly once.
    EXPECT_EQ(Clears, 1);
    EXPECT_FALSE(TryTextToBool(QStringLiteral("vielleicht"), pair, v));
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0].Kind, 5);
    EXPECT_EQ(Failures[0].ValueKind, 6);
    EXPECT_EQ(Failures[0].Text, QStringLiteral("vielleicht"));
    // Asserted, not just expected, because the next lines index the lists.
    ASSERT_EQ(Boxes.Numbers.size(), 1);
    EXPECT_EQ(Boxes.Numbers[0], 199721);
    EXPECT_EQ(Boxes.Args[0], QVariantList{QStringLiteral("vielleicht")});
    // Builds the final text from the captured number and arguments, so the test also covers the
    // argument's place in the message.
    EXPECT_EQ(LoadNumberedTextFmt(Boxes.Numbers[0], Boxes.Args[0]),
              QStringLiteral("Der eingegebene Text !Bvielleicht!b ist kein logischer Wert"));

    // Both records are emptied so that the counts below belong to the checked reader alone.
    Failures.clear();
    Boxes.Clear();
    // The checked variant refuses blank text, which TryTextToBool accepts as false, and records it
    // under a different kind than an unreadable word.
    EXPECT_FALSE(TextToBoolChecked(QStringLiteral(" "), pair, v));
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0].Kind, 1);
    EXPECT_EQ(Failures[0].ValueKind, 6);
    ASSERT_EQ(Boxes.Numbers.size(), 1);
    EXPECT_EQ(LoadNumberedText(Boxes.Numbers[0]), QStringLiteral("In das Feld wurde kein richtiger logischer Wert eingetragen."));
    EXPECT_TRUE(TextToBoolChecked(QStringLiteral("nein"), pair, v));
    EXPECT_FALSE(v);
}

} // namespace
