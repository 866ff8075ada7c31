/*
 * Pins how base-36 symbols are parsed and printed, and how numbers inside symbol texts are read,
 * stepped, compared and cut to length. The parser tests capture message boxes and read the shared
 * last check result, so that return value, output, box and stored error are checked against each
 * other. The other tests mainly run tables through text functions. The insert-before setting is
 * global, so the test that turns it on turns it off again.
 */
#include "lib/messages/CheckResult.h"
#include "lib/text/Symbols.h"
#include "MessageCapture.h"
#include "TestSupport.h"

namespace {

struct ParseCase {
    const char *Text;
    // 0 for success, -1 for too many places, otherwise the position of the refused character
    // counted from 1: 2 for the minus in A-1.
    int Result;
    qint32 Value;
    qint64 Entry;  // text of the error box, -1 for none
};

class ParseSymbolTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSymbolTest, ParsesOrReportsWithNumberedText)
{
    const ParseCase &c = GetParam();
    TMessageCapture capture;
    // Starting from an old error and an arbitrary value proves that success resets the kind to
    // ckNone and that failure overwrites value with UndefInt.
    LastCheckResult().SetCode(ckInvalidValue);
    qint32 value = 12345;
    const int result = ParseSymbol36(QString::fromUtf8(c.Text), value);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(value, c.Value);
    EXPECT_EQ(capture.OnlyEntry(), c.Entry);
    const TCheckResult &check = LastCheckResult();
    if (c.Entry < 0) {
        EXPECT_EQ(check.Kind(), ckNone);
    } else {
        EXPECT_EQ(check.Kind(), ckFormulaError);
        EXPECT_EQ(check.ValueKind, vkSymbol);
        EXPECT_EQ(check.ValueText, QString::fromUtf8(c.Text));
        EXPECT_EQ(check.EvaluatorMessage, capture.LastText());
        EXPECT_EQ(check.GetText(), capture.LastText());
    }
}

// 1z is 1 * 36 + 35 = 71, and ZZZZZ is 36^5 - 1 = 60466175. A blank inside is skipped; blanks
// alone succeed with UndefInt and raise no box.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSymbolTest,
    ::testing::Values(ParseCase{"1z", 0, 71, -1}, ParseCase{"ab cd", 0, ((10 * 36 + 11) * 36 + 12) * 36 + 13, -1},
                      ParseCase{"12345", 0, 1776965, -1}, ParseCase{"ZZZZZ", 0, 60466175, -1},
                      ParseCase{"  ", 0, UndefInt, -1}, ParseCase{"123456", -1, UndefInt, 3134},
                      ParseCase{"A-1", 2, UndefInt, 3133}, ParseCase{"#B-1", 3, UndefInt, 3133},
                      ParseCase{"Ä1", 1, UndefInt, 3133}));

TEST(ParseSymbolTest, TooLongTextNamesTheSymbol)
{
    TMessageCapture capture;
    qint32 value;
    ParseSymbol36(QStringLiteral("123456"), value);
    EXPECT_EQ(capture.LastText(), QStringLiteral("Das Symbol !B123456!b enthält mehr als 5 Zeichen."));
    EXPECT_EQ(capture.Requests.value(0).Flags & 0xFF, 0x10u);
}

TEST(ParseShortSymbolTest, LimitsToThreePlaces)
{
    TMessageCapture capture;
    quint16 value = 0;
    EXPECT_EQ(ParseShortSymbol36(QStringLiteral("1000"), value), -3);
    EXPECT_EQ(value, UndefWord);
    EXPECT_EQ(capture.OnlyEntry(), 3135);
    EXPECT_EQ(LastCheckResult().ValueKind, vkShortSymbol);
    EXPECT_EQ(LastCheckResult().GetText(), QStringLiteral("Das Symbol !B1000!b enthält mehr als 3 Zeichen."));

    // zzz is 36^3 - 1 = 46655, the largest code of three places. Empty and overlong text both
    // leave UndefWord, so only the return value tells them apart.
    EXPECT_TRUE(TryParseShortSymbol36(QStringLiteral("zzz"), value));
    EXPECT_EQ(value, 46655);
    EXPECT_TRUE(TryParseShortSymbol36(QString(), value));
    EXPECT_EQ(value, UndefWord);
    EXPECT_FALSE(TryParseShortSymbol36(QStringLiteral("1234567"), value));
    EXPECT_EQ(value, UndefWord);
}

TEST(Base36TextTest, PrintsCodes)
{
    // Width pads on the right and also cuts there: 1296 is 100 in base 36 and becomes 10 at width
    // 2. The sign is dropped.
    const struct {
        qint64 Value;
        int Width;
        const char *Text;
    } cases[] = {
        {71, 0, "1Z"},       {0, 3, "0  "},         {0, 0, "0"},       {-71, 0, "1Z"},
        {UndefInt, 0, ""},   {UndefInt, 3, "   "},  {60466175, 0, "ZZZZZ"},
        {60466176, 0, "10000"},  // six places lose the last one
        {1296, 2, "10"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntToBase36(c.Value, c.Width), QString::fromUtf8(c.Text)) << c.Value << " " << c.Width;
    EXPECT_EQ(WordToBase36(UndefWord, 3), QStringLiteral("   "));
    EXPECT_EQ(WordToBase36(46655, 0), QStringLiteral("ZZZ"));
}

TEST(AddToNumberInTextTest, StepsTheLastNumber)
{
    // A minus before the digits belongs to the number: K-05 is -5, and adding 1 gives K-4. Results
    // that are too long lose their end, so R100000 becomes R1000; a MaxLength of 0 sets no limit.
    // Digits beyond the qint64 range count as its maximum, and adding to that does not overflow.
    const struct {
        const char *Text;
        qint64 Delta;
        int MaxLength;
        const char *Result;
    } cases[] = {
        {"K-05", 1, 5, "K-4"},   {"R100", 100, 5, "R200"}, {"A1B2", 10, 5, "A1B12"}, {"Kessel", 7, 0, "7Kessel"},
        {"Kessel", 7, 3, "7Ke"}, {"  ", 5, 5, "  "},       {"R99999", 1, 5, "R1000"},
        {"X99999999999999999999999", 1, 0, "X9223372036854775807"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.Text);
        AddToNumberInText(text, c.Delta, c.MaxLength);
        EXPECT_EQ(text, QString::fromUtf8(c.Result)) << c.Text;
    }
}

TEST(SymbolNumberTest, ReadsTheLongestRun)
{
    // Of two runs of equal length the first wins, so A12B34 gives 12. A leading 0 or letter O
    // marks a range of its own: 025 gives -(1000000000 + 25).
    const struct {
        const char *Text;
        qint64 Number;
    } cases[] = {
        {"R10", 10},  {"-25", -25},  {"O25", -1000000025}, {"o25", -1000000025}, {"025", -1000000025},
        {"Kessel", NoSymbolNumber}, {"-", 0}, {"", NoSymbolNumber}, {"A1B22C3", 22}, {"A12B34", 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SymbolNumber(QString::fromUtf8(c.Text)), c.Number) << c.Text;
}

TEST(CompareSymbolsTest, OrdersNaturally)
{
    // Numbers compare by value, so R2 comes before R10, but negative ones by magnitude, so -5
    // comes before -25. With ByLength, equal numbers put the shorter text first. Case is ignored:
    // a1 comes before B1.
    const struct {
        const char *A, *B;
        bool ByLength;
        int Result;
    } cases[] = {
        {"R2", "R10", false, -1}, {"R10", "R2", false, 1},   {"R10", "R010", true, -1},
        {"R010", "R10", true, 1}, {"-5", "-25", false, -1},  {"R1", "R1", true, 0},
        {"a1", "B1", false, -1},  {"Kessel", "R1", false, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareSymbols(QString::fromUtf8(c.A), QString::fromUtf8(c.B), c.ByLength), c.Result)
            << c.A << " " << c.B;
}

TEST(NextNumberedSymbolTest, DerivesTheNextSymbol)
{
    // The direction depends on the text: R100 goes up to R200, -500 goes on to -600, and 0500 goes
    // down to 0400. A step of 0 takes the default, here 100. The prefix gives way to the number,
    // so ABCD9999 becomes 10000.
    const struct {
        const char *Text;
        int MaxLength, Step;
        const char *Result;
    } cases[] = {
        {"R100", 5, 100, "R200"}, {"Kessel", 0, 100, "100Kessel"}, {"Kessel", 5, 100, "100Ke"},
        {"-50", 5, 100, "50"},    {"-500", 5, 100, "-600"},       {"O500", 5, 100, "O400"},
        {"0500", 5, 100, "0400"}, {"-", 5, 100, "0"},             {"O", 5, 100, "100"},
        {"R1", 5, 0, "R101"},     {"ABCD9999", 5, 1, "10000"},    {" R7 ", 5, 1, "R8"},
    };
    for (const auto &c : cases) {
        QString result;
        EXPECT_TRUE(NextNumberedSymbol(QString::fromUtf8(c.Text), c.MaxLength, result, c.Step));
        EXPECT_EQ(result, QString::fromUtf8(c.Result)) << c.Text;
    }
    QString result = QStringLiteral("x");
    EXPECT_FALSE(NextNumberedSymbol(QStringLiteral(" "), 5, result, 100));
    EXPECT_EQ(result, QStringLiteral(" "));
}

TEST(NextNumberedSymbolTest, DefaultStepFollowsInsertBefore)
{
    SetInsertNewItemBefore(true);
    QString result;
    NextNumberedSymbol(QStringLiteral("R300"), 5, result);
    SetInsertNewItemBefore(false);
    EXPECT_EQ(result, QStringLiteral("R200"));
    NextNumberedSymbol(QStringLiteral("R300"), 5, result);
    EXPECT_EQ(result, QStringLiteral("R400"));
}

TEST(FitSymbolPartsTest, CutsPrefixThenSuffix)
{
    // The middle part is kept whole even beyond the limit; 0 means no limit.
    EXPECT_EQ(FitSymbolParts("ABC", "12", "XY", 5), QStringLiteral("A12XY"));
    EXPECT_EQ(FitSymbolParts("ABC", "12", "XY", 3), QStringLiteral("12X"));
    EXPECT_EQ(FitSymbolParts("ABC", "123456", "XY", 3), QStringLiteral("123456"));
    EXPECT_EQ(FitSymbolParts("ABC", "12", "XY", 0), QStringLiteral("ABC12XY"));
}

} // namespace
