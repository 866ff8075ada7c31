/*
 * Checks how a numeric field judges typed text, reports the outcome and decides whether the text
 * becomes a formula or a value. The test double keeps value and formula in plain members, so the
 * expectations show what the base class adds with its limits, caption and units. A check leaves
 * its outcome in the shared result behind LastCheckResult, so an expectation on that result has to
 * follow its own check directly. The message captures show whether a check also asked for a
 * message.
 */
#include "FieldTestDoubles.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/messages/CheckResult.h"
#include "records/fields/FormulaFields.h"

namespace {

// A numeric field with a range that keeps its value and formula, evaluating typed text itself.
class TTestNumericField : public TQXNumericField {
public:
    using TQXNumericField::TQXNumericField;
    int GetDataKind() const override { return QXDataKind::Float; }
    double GetLowLimit() override { return Low; }
    double GetHighLimit() override { return High; }
    // UndefReal marks the empty field, so assigning Value directly is enough to make the field
    // count as filled.
    bool IsNull() override { return Value == UndefReal; }
    QVariant GetAsVariant() override { return Value; }
    QString GetFormula() override { return Formula; }
    void SetFormula(const QString &text) override { Formula = text; }
    bool SetValueFromFormula(const QString &text) override
    {
        // Counted before evaluating, so a failed attempt counts too and a count of 0 proves that
        // none was made.
        ++Evaluations;
        return TryTextToReal(text, Value);
    }
    QString GetAsString() override { return Value == UndefReal ? QString() : QString::number(Value); }
    double Low = 1;
    double High = 300;
    double Value = UndefReal;
    QString Formula;
    int Evaluations = 0;
};

class FormulaFieldsTest : public ::testing::Test {
protected:
    FormulaFieldsTest()
    {
        Field.setObjectName(QStringLiteral("PF_Height"));
        Field.SetCaption(QStringLiteral("Höhe"));
        Field.SetUnits(QStringLiteral("m"));
        // The result is shared beyond a single field, so an outcome left by an earlier test could
        // otherwise satisfy an expectation here.
        ClearCheckResult();
    }
    TTestNumericField Field;
};

TEST_F(FormulaFieldsTest, RangeCheckCarriesLimitsAndUnits)
{
    TMessageCapture capture;
    // The text reads as less than Low = 1. The last argument is false, so the result is filled in
    // but no message is requested.
    EXPECT_EQ(Field.CheckText(QStringLiteral("0,5"), false, false), ckOutOfRange);
    const TCheckResult &check = LastCheckResult();
    EXPECT_EQ(check.Min, 1);
    EXPECT_EQ(check.Max, 300);
    EXPECT_EQ(check.Units, QStringLiteral("m"));
    EXPECT_EQ(check.ValueKind, QXDataKind::Float);
    EXPECT_EQ(check.ValueText, QStringLiteral("0,5"));
    EXPECT_TRUE(capture.Requests.isEmpty());

    // The limits apply to the evaluated result: 2*3 gives 6, which lies within 1 to 300, and the
    // passing check sets Kind back to ckNone.
    EXPECT_EQ(Field.CheckText(QStringLiteral("2*3"), false, false), 0);
    EXPECT_EQ(LastCheckResult().Kind(), ckNone);
    // The open bracket cannot be evaluated. The limits are filled in even for this kind of
    // failure.
    const quint8 wrong = Field.CheckText(QStringLiteral("2*(3"), false, false);
    EXPECT_NE(wrong, 0);
    EXPECT_EQ(wrong, LastCheckResult().Kind());
    EXPECT_EQ(LastCheckResult().Min, 1);
}

TEST_F(FormulaFieldsTest, ShownRangeMessageNamesTheField)
{
    TSilentMessageCapture silent;
    TMessageCapture &capture = silent.Capture;
    EXPECT_EQ(Field.CheckText(QStringLiteral("500"), false, true), ckOutOfRange);
    ASSERT_EQ(capture.Requests.size(), 1);
    // Text 3122, the out-of-range text with the field.
    EXPECT_EQ(capture.LastText(), LastCheckResult().GetText());
    // The message uses the caption, not the object name PF_Height.
    EXPECT_EQ(LastCheckResult().FieldName, QStringLiteral("Höhe"));
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("Im Feld"))) << capture.LastText().toStdString();
    EXPECT_TRUE(capture.LastText().contains(QStringLiteral("500"))) << capture.LastText().toStdString();
}

TEST_F(FormulaFieldsTest, StrictEmptyTextFailsOnlyForAnEmptyField)
{
    TMessageCapture capture;
    // Blanks and a lone equals sign count as empty text, which a strict check refuses while the
    // field has no value.
    EXPECT_EQ(Field.CheckText(QStringLiteral(" = "), true, false), ckMissing);
    EXPECT_EQ(LastCheckResult().ValueKind, QXDataKind::Float);
    EXPECT_EQ(Field.CheckText(QStringLiteral("="), false, false), 0);

    Field.SetCalculated(true);
    EXPECT_EQ(Field.CheckText(QStringLiteral("="), true, false), 0);
    // The exemption for calculated fields has to be off again, or the last case would pass without
    // needing Value = 5.
    Field.SetCalculated(false);
    Field.Value = 5;
    EXPECT_EQ(Field.CheckText(QString(), true, false), 0);
}

TEST_F(FormulaFieldsTest, HandlerRefusalKeepsTheLimits)
{
    // The handler leaves its last parameter alone, so its own result stands. The number 7 is
    // within the limits, so the refusal comes from the handler only.
    Field.OnCheckText = [](TCustomQXField *, bool, bool, const QString &, quint8 &result, bool &) { result = 6; };
    // The returned code carries 64 on top of the handler's 6, while Kind() gives the plain
    // ckOutOfRange.
    EXPECT_EQ(Field.CheckText(QStringLiteral("7"), false, false), 6 + 64);
    EXPECT_EQ(LastCheckResult().Kind(), ckOutOfRange);
    EXPECT_EQ(LastCheckResult().Min, 1);
    EXPECT_EQ(LastCheckResult().Max, 300);
    EXPECT_EQ(LastCheckResult().Units, QStringLiteral("m"));

    // The default check decides when the handler asks for it.
    Field.OnCheckText = [](TCustomQXField *, bool, bool, const QString &, quint8 &, bool &useDefault) {
        useDefault = true;
    };
    EXPECT_EQ(Field.CheckText(QStringLiteral("0,5"), false, false), ckOutOfRange);
    EXPECT_EQ(Field.CheckText(QStringLiteral("7"), false, false), 0);
}

TEST_F(FormulaFieldsTest, EqualsSignAloneIsAnInvalidText)
{
    TSilentMessageCapture silent;
    TMessageCapture &capture = silent.Capture;
    // The handler supplies the text that IsTextValid goes on to check.
    Field.OnGetText = [](TCustomQXField *, QString &text, bool, bool &) { text = QStringLiteral("="); };
    EXPECT_FALSE(Field.IsTextValid(true));
    EXPECT_EQ(LastCheckResult().Kind(), ckMissing);
    EXPECT_EQ(capture.Requests.size(), 1);
}

TEST_F(FormulaFieldsTest, TypedTextGoesToFormulaOrValue)
{
    // With formulas off the text is evaluated at once: 2*3 stores 6 and leaves Formula empty.
    Field.SetAsString(QStringLiteral("2*3"));
    EXPECT_EQ(Field.Value, 6);
    EXPECT_TRUE(Field.Formula.isEmpty());

    Field.SetFormulaEnabled(true);
    Field.SetAsString(QStringLiteral("4*2"));
    EXPECT_EQ(Field.Formula, QStringLiteral("4*2"));
    // TwoLineFeeds stands for no change, so the formula from the step before survives.
    Field.SetAsString(TwoLineFeeds);
    EXPECT_EQ(Field.Formula, QStringLiteral("4*2"));
    EXPECT_EQ(Field.Alignment(), TAlignmentEx::taRightJustify);
}

TEST_F(FormulaFieldsTest, UpdateFromFormulaOnlyForFormulaNumericFields)
{
    // Setting the member directly evaluates nothing, so Evaluations counts only what
    // UpdateFieldFromFormula triggers.
    Field.Formula = QStringLiteral("1+1");
    // True also means that there was nothing to do; false is the answer to a formula that fails,
    // such as 1+ below.
    EXPECT_TRUE(UpdateFieldFromFormula(Field));
    EXPECT_EQ(Field.Evaluations, 0);

    Field.SetFormulaEnabled(true);
    EXPECT_TRUE(UpdateFieldFromFormula(Field));
    EXPECT_EQ(Field.Value, 2);
    Field.Formula = QStringLiteral("1+");
    EXPECT_FALSE(UpdateFieldFromFormula(Field));

    TTestStringField text;
    text.Value = QStringLiteral("1+1");
    EXPECT_TRUE(UpdateFieldFromFormula(text));
    EXPECT_EQ(text.Value, QStringLiteral("1+1"));
}

TEST_F(FormulaFieldsTest, FormulaFieldHasNoValueWithABlankFormula)
{
    Field.SetFormulaEnabled(true);
    // With formulas on, the formula text decides whether the field is empty, so a stored 3 does
    // not count while the formula is blank.
    Field.Value = 3;
    EXPECT_TRUE(Field.HasNoValue());
    Field.Formula = QStringLiteral("3");
    EXPECT_FALSE(Field.HasNoValue());
    EXPECT_TRUE(IsEmptyNumericText(QStringLiteral(" = ")));
    EXPECT_FALSE(IsEmptyNumericText(QStringLiteral("=1")));
}

} // namespace
