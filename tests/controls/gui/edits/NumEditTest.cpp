/*
 * Tests the number edit: stepping, rounding, conversion to integers and bytes, formulas and the
 * checks on leaving. A test sets text, limits or value kind, then calls a step, DoExit, DoEnter or
 * a check, and reads back value, text, colour and hint. The fixture makes the comma the global
 * decimal separator during a test, as the texts rely on it. A minimum above the maximum means that
 * there is no range.
 */
#include "controls/gui/edits/NumEdit.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QApplication>

namespace {

class NumEditFixture : public ::testing::Test {
protected:
    // Read while the fixture is being built, before SetUp replaces the separator, so that TearDown
    // can put it back.
    QChar Previous = DecimalSeparator();
    void SetUp() override { SetDecimalSeparator(QLatin1Char(',')); }
    void TearDown() override { SetDecimalSeparator(Previous); }
};

TEST_F(NumEditFixture, CreatedEditHasNoRangeAndTwoDecimals)
{
    TNumEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_GT(edit.GetMinValue(), edit.GetMaxValue());
    EXPECT_EQ(edit.GetNumDecimals(), 2);
    EXPECT_EQ(edit.GetNumLen(), 0);
    EXPECT_TRUE(edit.FormulaEnabled);
    EXPECT_EQ(edit.GetSetTextMode(), TSetTextMode::stmInsert);
}

TEST_F(NumEditFixture, StepsSnapToTheGridOfTheIncrement)
{
    struct TCase {
        const char *Name;
        const char *Text;
        double Increment, Min, Max;
        bool Up;
        double Expected;
    };
    // A step rounds the value to a multiple of Increment, ties to even, moves on by one multiple
    // and then applies the range. 2.37 / 0.5 = 4.74 rounds to 5, one up is 6, hence 3.0; 2.25 /
    // 0.5 = 4.5 rounds to 4, one up is 5, hence 2.5. A formula is computed first: 2*3 is three
    // steps of 2, and the fourth gives 8. An empty edit goes to the minimum, or to 0 without a
    // range.
    const TCase cases[] = {
        {"up from 2.37 by 0.5", "2,37", 0.5, 0, -1, true, 3.0},
        {"up from 2.25: ties to even", "2,25", 0.5, 0, -1, true, 2.5},
        {"down from 0.2 below the minimum", "0,2", 1, 0, 10, false, 0},
        {"up beyond the maximum", "9,7", 1, 0, 10, true, 10},
        {"up on an empty edit with limits", "", 1, 0, 10, true, 0},
        {"up on an empty edit without limits", "", 1, 5, -1, true, 0},
        {"empty edit with limits from 2", "", 1, 2, 10, false, 2},
        {"down by 0.1", "1", 0.1, 0, -1, false, 0.9},
        {"formula", "2*3", 2, 0, -1, true, 8},
    };
    for (const TCase &c : cases) {
        TNumEdit edit;
        edit.Increment = c.Increment;
        edit.ValMin = c.Min;
        edit.ValMax = c.Max;
        edit.setText(QString::fromUtf8(c.Text));
        int after = 0;
        edit.OnAfterUpDownClick = [&after](QObject *) { ++after; };
        c.Up ? edit.UpClick() : edit.DownClick();
        EXPECT_NEAR(edit.GetValue(), c.Expected, 1e-12) << c.Name;
        EXPECT_EQ(after, 1) << c.Name;
        EXPECT_TRUE(edit.isModified()) << c.Name;
    }
}

TEST_F(NumEditFixture, StepsThatChangeNothing)
{
    TNumEdit edit;
    edit.setText(QStringLiteral("4"));
    // With an increment of 0 the click still raises the event, but leaves the value and the
    // modified mark alone.
    edit.Increment = 0;
    int after = 0;
    edit.OnAfterUpDownClick = [&after](QObject *) { ++after; };
    edit.UpClick();
    EXPECT_EQ(edit.GetValue(), 4);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(edit.isModified());
    // A text that is no number is not stepped at all.
    edit.Increment = 1;
    edit.setText(QStringLiteral("xyz"));
    edit.UpClick();
    EXPECT_EQ(edit.text(), QStringLiteral("xyz"));
    EXPECT_EQ(after, 1);
    // Other kinds are not stepped; a read-only edit keeps its value.
    edit.setText(QStringLiteral("4"));
    edit.ValueKind = 1;
    edit.UpClick();
    EXPECT_EQ(edit.text(), QStringLiteral("4"));
    edit.ValueKind = 7;
    edit.setReadOnly(true);
    edit.UpClick();
    EXPECT_EQ(edit.GetValue(), 4);
    EXPECT_EQ(after, 2);
    // The owner's event replaces the own step.
    edit.setReadOnly(false);
    int ups = 0;
    edit.OnUpClick = [&ups](QObject *) { ++ups; };
    edit.UpClick();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(edit.GetValue(), 4);
}

TEST_F(NumEditFixture, IntegerKindsRoundHalvesAwayFromZero)
{
    TNumEdit edit;
    edit.SetNumFP(0);
    // Kinds 3 and 5 hold whole numbers, so 2.5 becomes 3 and -2.5 becomes -3. Kind 7 keeps 2.5 and
    // is given one decimal for it.
    const std::tuple<int, double, double> cases[] = {
        {3, 2.5, 3}, {3, -2.5, -3}, {3, 3.5, 4}, {5, 0.5, 1}, {7, 2.5, 2.5}};
    for (const auto &[kind, value, expected] : cases) {
        edit.ValueKind = kind;
        edit.SetNumFP(kind == 7 ? 1 : 0);
        edit.SetValue(value);
        EXPECT_EQ(edit.GetValue(), expected) << kind << " " << value;
    }
}

TEST_F(NumEditFixture, IntAndByteValuesKeepTheirLimits)
{
    TNumEdit edit;
    // Empty text gives 0x80000001, while -3000000000 stops at 0x80000002, so a number that is too
    // small is not taken for an empty one. Bytes have no such gap: empty and too large both give
    // 255. Halves go to the even neighbour here, 2,5 to 2 and 3,5 to 4, unlike SetValue with the
    // whole-number kinds.
    const std::tuple<const char *, qint32, quint8> cases[] = {
        {"3000000000", 2147483647, 255},  {"-3000000000", qint32(0x80000002), 0}, {"", qint32(0x80000001), 255},
        {"2,5", 2, 2},                    {"3,5", 4, 4},                           {"300", 300, 255},
        {"-1", -1, 0},
    };
    for (const auto &[text, intValue, byteValue] : cases) {
        edit.setText(QString::fromLatin1(text));
        EXPECT_EQ(edit.GetIntValue(), intValue) << text;
        EXPECT_EQ(edit.GetByteValue(), byteValue) << text;
    }
}

TEST_F(NumEditFixture, LeavingShowsTheValueAndEnteringTheFormula)
{
    // The formula is computed either way and shown with the two default decimals. The flag decides
    // whether entering brings 2*3 back or leaves the result standing.
    for (bool formulaEnabled : {true, false}) {
        TNumEdit edit;
        edit.FormulaEnabled = formulaEnabled;
        edit.setText(QStringLiteral("2*3"));
        edit.DoExit();
        EXPECT_EQ(edit.text(), QStringLiteral("6,00"));
        EXPECT_TRUE(edit.TextValid());
        edit.DoEnter();
        EXPECT_EQ(edit.text(), formulaEnabled ? QStringLiteral("2*3") : QStringLiteral("6,00"));
    }
}

TEST_F(NumEditFixture, WrongEntryKeepsItsTextAndExplainsItself)
{
    TMessageCapture capture;
    TNumEdit edit;
    edit.SetSavedHint(QStringLiteral("Vorlauf"));
    edit.setText(QStringLiteral("xyz"));
    edit.DoExit();
    EXPECT_FALSE(edit.TextValid());
    EXPECT_EQ(edit.text(), QStringLiteral("xyz"));
    EXPECT_EQ(edit.Color(), 255);
    EXPECT_EQ(edit.Hint(), LoadNumberedTextFmt(3161, {QStringLiteral("xyz")}));
    // Out of range: the range text with value and limits; no box on leaving.
    edit.ValMin = 0;
    edit.ValMax = 10;
    // Entering takes colour and hint back to normal before the next text is judged.
    edit.DoEnter();
    EXPECT_EQ(edit.Color(), qint32(0xFF000005));
    EXPECT_EQ(edit.Hint(), QStringLiteral("Vorlauf"));
    edit.setText(QStringLiteral("12"));
    edit.DoExit();
    EXPECT_FALSE(edit.TextValid());
    EXPECT_EQ(edit.Hint(), LoadNumberedTextFmt(3136, {12.0, 0.0, 10.0}));
    // The field's own error message replaces the range text.
    edit.ErrorMsg = QStringLiteral("Zu gro\u00DF");
    // The text is still 12, so entering and leaving once more repeats the failed range check.
    edit.DoEnter();
    edit.DoExit();
    EXPECT_EQ(edit.Hint(), QStringLiteral("Zu gro\u00DF"));
    // Leaving never opens a box.
    for (const TMessageBoxRequest &request : capture.Requests)
        EXPECT_FALSE(request.Shown) << request.Text.toStdString();
}

TEST_F(NumEditFixture, ChecksShowBoxesOnlyWhenAsked)
{
    TNumEdit edit;
    edit.ValMin = 0;
    edit.ValMax = 10;
    edit.setText(QStringLiteral("11"));
    {
        TSilentMessageCapture silent;
        EXPECT_FALSE(edit.CheckValue(false, 0));
        // A quiet check may record a message, but it must not show one.
        EXPECT_TRUE(silent.Capture.Requests.isEmpty() || !silent.Capture.Requests[0].Shown);
    }
    {
        TSilentMessageCapture silent;
        EXPECT_FALSE(edit.CheckValue(true, 0));
        ASSERT_EQ(silent.Capture.Requests.size(), 1);
        EXPECT_EQ(silent.Capture.OnlyEntry(), 3136);
    }
    edit.setText(QStringLiteral("5"));
    EXPECT_TRUE(edit.CheckValue(true, 0));
    // Required: an empty value is refused.
    edit.Required = true;
    edit.setText(QString());
    {
        TSilentMessageCapture silent;
        EXPECT_FALSE(edit.CheckRequiredValue(true, 0));
        EXPECT_EQ(silent.Capture.OnlyEntry(), 3123);
    }
    edit.Required = false;
    EXPECT_TRUE(edit.CheckRequiredValue(false, 0));
}

} // namespace
