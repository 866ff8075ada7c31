/*
 * Tests two evaluators of formula texts against tables of values and errors, then against each
 * other with random formulas. Evaluate and Fallback turn one run of either evaluator into a plain
 * outcome, so the tables can compare value and error number directly. TQXCalcExpress works in two
 * steps: SetFormula parses and keeps a parse error, Value computes and throws. It reads the global
 * decimal separator, which its tests set through a guard. EvaluateFallbackFormula does all in one
 * call and accepts more spellings, so a formula refused by the first may have a value in the
 * second.
 */
#include "TestSupport.h"

#include "lib/numbers/FallbackEvaluator.h"
#include "lib/numbers/FormulaEvaluator.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"

#include <cmath>
#include <random>

namespace {

// Formulas are typed with the German decimal comma unless a test says otherwise.
class DecimalSeparatorGuard {
public:
    // The old separator is read before the body replaces it. Guards can therefore be nested, each
    // giving back what it found, as PointSeparatorLocale does inside its fixture.
    explicit DecimalSeparatorGuard(QChar separator)
        : FOld(DecimalSeparator())
    {
        SetDecimalSeparator(separator);
    }
    ~DecimalSeparatorGuard() { SetDecimalSeparator(FOld); }

private:
    QChar FOld;
};

// What the formula evaluator does with one formula: its value, or the error of the parse or of
// the evaluation.
struct TOutcome {
    bool ParseError = false;
    qint64 Error = 0;
    double Value = 0;
};

// Value is asked for only after a parse without error, because after a failed parse it throws as
// well and the two kinds could not be told apart. On an error the outcome's Value stays 0. Callers
// reuse one evaluator, so an error must not stick to the next formula.
TOutcome Evaluate(TQXCalcExpress &calc, const QString &formula)
{
    TOutcome out;
    calc.SetFormula(formula);
    if (calc.HasError()) {
        out.ParseError = true;
        out.Error = calc.ErrorNumber();
        return out;
    }
    try {
        out.Value = calc.Value();
    } catch (const EFormulaException &e) {
        out.Error = e.Number();
    }
    return out;
}

class FormulaEvaluatorTest : public ::testing::Test {
protected:
    // Declared before Calc, so the comma is set before the evaluator is built and holds until it
    // is destroyed.
    DecimalSeparatorGuard Separator{QLatin1Char(',')};
    TQXCalcExpress Calc;
};

struct TValueCase {
    const char *Formula;
    double Expected;
};

TEST_F(FormulaEvaluatorTest, ComputesFormulas)
{
    // A minus before a parenthesis applies after the power, so -(2)^2 is -4, while the minus of a
    // literal belongs to the number, which makes -2^2 an error. th(1000) has to be 1 although sinh
    // and cosh of 1000 overflow a double, so dividing one by the other would not do.
    const TValueCase cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"2^3^2", 64}, // chained powers from left to right
        {"2^(3)", 8},
        {"2^(-1)", 0.5},
        {"-2*3", -6},
        {"-(2*3)", -6},
        {"-(2)^2", -4},
        {"2*(-3)", -6},
        {"-+2", -2},
        {"+2", 2},
        {"8/2/2", 2},
        {"8/2*2", 8},
        {"2-3-4", -5},
        {"1,5*2", 3},
        {",5", 0.5},
        {"1e3", 1000},
        {"1,5e2", 150},
        {"2,5e-1*4", 1},
        {" 2 + 3 ", 5},
        {"SIN(0)", 0},
        {"cos(0)", 1},
        {"sign(-3)", -1},
        {"sgn(0)", 0},
        {"sgn(2)", 1},
        {"h(0)", 1},
        {"heaviside(-1)", 0},
        {"h(-0,1)", 0},
        {"abs(-2,5)", 2.5},
        {"sqrt(16)", 4},
        {"exp(ln(2))", 2},
        {"arctg(1)*4", M_PI},
        {"arctan(1)*4", M_PI},
        {"arcctg(0)", M_PI / 2},
        {"arcsin(1)", M_PI / 2},
        {"arccos(1)", 0},
        {"tg(0)", 0},
        {"ctg(1)", 1 / std::tan(1.0)},
        {"sh(0)", 0},
        {"sinh(1)", std::sinh(1.0)},
        {"ch(0)", 1},
        {"cosh(1)", std::cosh(1.0)},
        {"th(1000)", 1},
        {"tanh(1)", std::tanh(1.0)},
        {"coth(1)", 1 / std::tanh(1.0)},
        {"cth(2)", 1 / std::tanh(2.0)},
        {"sin(1)^2+cos(1)^2", 1},
        {"((((7))))", 7},
        {"2*sqrt(9)^2", 18},
    };
    for (const auto &c : cases) {
        const TOutcome out = Evaluate(Calc, QString::fromUtf8(c.Formula));
        EXPECT_FALSE(out.ParseError) << c.Formula << " error " << out.Error;
        EXPECT_EQ(out.Error, 0) << c.Formula;
        EXPECT_NEAR(out.Value, c.Expected, 1e-12) << c.Formula;
    }
}

struct TErrorCase {
    const char *Formula;
    bool AtParse; // the error is found by SetFormula, else raised by Value
    qint64 Error;
};

TEST_F(FormulaEvaluatorTest, RejectsFaultyFormulas)
{
    // Failures of the calculation, such as sqrt(-1) or an overflow, share feSyntaxError with
    // faulty spelling; AtParse tells them apart. 1e999 fails in the parse because the literal is
    // too large, 1e308*10 only when the product is computed. An exponent is a single number, and a
    // signed one needs parentheses: 2^(-1) works, 2^-1 and 2^(1+1) do not. In sin2 the digit
    // belongs to the name, hence feUnknownName.
    const TErrorCase cases[] = {
        {"-2^2", false, feNegativeBase}, // the literal -2 is the base
        {"(-2)^2", false, feNegativeBase},
        {"4/(2-2)", false, feDivisionByZero},
        {"4/0", false, feDivisionByZero},
        {"0^(-1)", false, feDivisionByZero},
        {"sqrt(-1)", false, feSyntaxError},
        {"ln(0)", false, feSyntaxError},
        {"arcsin(2)", false, feSyntaxError},
        {"ctg(0)", false, feSyntaxError},
        {"1e308*10", false, feSyntaxError},
        {"exp(1000)", false, feSyntaxError},
        {"2^-1", true, feSyntaxError},
        {"2^(1+1)", true, feSyntaxError},
        {"2^(3", true, feSyntaxError},
        {"2*-3", true, feSyntaxError},
        {"2+-3", true, feSyntaxError},
        {"sin 0", true, feSyntaxError},
        {"sin2", true, feUnknownName},
        {"x+1", true, feUnknownName},
        {"(2", true, feSyntaxError},
        {"2)", true, feSyntaxError},
        {"(1))", true, feSyntaxError},
        {"", true, feSyntaxError},
        {"   ", true, feSyntaxError},
        {"2,", true, feSyntaxError},
        {"2e", true, feSyntaxError},
        {"2e+", true, feSyntaxError},
        {"1.5", true, feSyntaxError}, // the point is no decimal separator here
        {"2 000", true, feSyntaxError},
        {"2$3", true, feSyntaxError},
        {"2*", true, feSyntaxError},
        {"*2", true, feSyntaxError},
        {"()", true, feSyntaxError},
        {"2(3)", true, feSyntaxError},
        {"1e999", true, feSyntaxError},
        {"Grad", true, feUnknownName},
        {"sin(", true, feSyntaxError},
    };
    for (const auto &c : cases) {
        const TOutcome out = Evaluate(Calc, QString::fromUtf8(c.Formula));
        EXPECT_EQ(out.ParseError, c.AtParse) << c.Formula;
        EXPECT_EQ(out.Error, c.Error) << c.Formula;
    }
}

TEST_F(FormulaEvaluatorTest, ErrorsCarryTheirParameters)
{
    Calc.SetFormula(QStringLiteral("x+1"));
    ASSERT_TRUE(Calc.HasError());
    EXPECT_EQ(Calc.ErrorArgs(), QVariantList{QStringLiteral("x")});

    Calc.SetFormula(QStringLiteral("2^-1"));
    EXPECT_EQ(Calc.ErrorArgs(), QVariantList{QStringLiteral("2^-1")});

    Calc.SetFormula(QStringLiteral("-2^2"));
    ASSERT_FALSE(Calc.HasError());
    try {
        Calc.Value();
        FAIL() << "no exception";
    } catch (const EFormulaException &e) {
        EXPECT_EQ(e.Number(), feNegativeBase);
        EXPECT_EQ(e.Args().value(0).toDouble(), -2.0);
        EXPECT_EQ(e.Message(), QStringLiteral("Eine negative Zahl !B-2!b kann nicht potenziert werden."));
    }
}

TEST_F(FormulaEvaluatorTest, FormulaIsLowerCasedAndKeepsItsTree)
{
    Calc.SetFormula(QStringLiteral("SQRT(4)*X1"));
    EXPECT_EQ(Calc.Formula(), QStringLiteral("sqrt(4)*x1"));
    EXPECT_TRUE(Calc.HasError());

    // An evaluation error keeps the tree: the same formula raises again.
    Calc.SetFormula(QStringLiteral("1/(1-1)"));
    ASSERT_NE(Calc.Root(), nullptr);
    EXPECT_THROW(Calc.Value(), EFormulaException);
    EXPECT_THROW(Calc.Value(), EFormulaException);

    // A new evaluator holds the formula "0".
    TQXCalcExpress fresh;
    EXPECT_FALSE(fresh.HasError());
    EXPECT_EQ(fresh.Value(), 0.0);
}

TEST_F(FormulaEvaluatorTest, NegativeTermIsOneNegationNode)
{
    // (-2)*3 would have the same value, so the tree is checked: the negation is the root, and the
    // whole product 2*3 hangs below it as Left.
    Calc.SetFormula(QStringLiteral("-(2)*3"));
    ASSERT_FALSE(Calc.HasError());
    ASSERT_NE(Calc.Root(), nullptr);
    EXPECT_EQ(Calc.Root()->Kind, fkNegate);
    EXPECT_EQ(Calc.Root()->Left->Kind, fkMultiply);
    EXPECT_EQ(Calc.Value(), -6.0);
}

TEST_F(FormulaEvaluatorTest, PointSeparatorLocale)
{
    // Calc was built while the comma was set and still reads the point: what counts is the
    // separator in force when the formula is set. The comma is now as wrong as the point was
    // before.
    DecimalSeparatorGuard point(QLatin1Char('.'));
    const TValueCase cases[] = {{".5", 0.5}, {"h(-0.1)", 0}, {"1.5*2", 3}};
    for (const auto &c : cases) {
        const TOutcome out = Evaluate(Calc, QString::fromUtf8(c.Formula));
        EXPECT_EQ(out.Error, 0) << c.Formula;
        EXPECT_DOUBLE_EQ(out.Value, c.Expected) << c.Formula;
    }
    EXPECT_TRUE(Evaluate(Calc, QStringLiteral("2.")).ParseError);
    EXPECT_TRUE(Evaluate(Calc, QStringLiteral("1,5")).ParseError);
}

TEST_F(FormulaEvaluatorTest, DeepAndLongFormulasStayBounded)
{
    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("1") + QString(depth, QLatin1Char(')'));
    };
    // The limit itself is still allowed. A refused formula would leave Value at 0, so the
    // comparison with 1 also shows that the parse went through.
    EXPECT_EQ(Evaluate(Calc, nested(TQXCalcExpress::KMaxNesting)).Value, 1.0);
    EXPECT_TRUE(Evaluate(Calc, nested(TQXCalcExpress::KMaxNesting + 1)).ParseError);
    EXPECT_TRUE(Evaluate(Calc, nested(100000)).ParseError);

    QString functions;
    for (int i = 0; i < 5000; ++i)
        functions += QStringLiteral("abs(");
    EXPECT_TRUE(Evaluate(Calc, functions + QStringLiteral("1") + QString(5000, QLatin1Char(')'))).ParseError);

    // A long chain makes a deep tree; evaluating and freeing it must not exhaust the stack.
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 200000; ++i)
        chain += QStringLiteral("+1");
    const TOutcome out = Evaluate(Calc, chain);
    EXPECT_EQ(out.Error, 0);
    EXPECT_EQ(out.Value, 200001.0);
    // 1^1^1 and so on stays 1, and a failure would give 0, so the value alone is enough to check.
    QString powers = QStringLiteral("1");
    for (int i = 0; i < 200000; ++i)
        powers += QStringLiteral("^1");
    EXPECT_EQ(Evaluate(Calc, powers).Value, 1.0);
}

TEST(FormulaPlainNumber, ReadsPlainNumbersOnly)
{
    // Unlike the formula evaluator, this reader takes comma and point under the same setting, and
    // also 2. without a digit behind the point. Spellings that general number readers often
    // accept, such as inf, nan and 0x10, are refused, and so is 1e400, which overflows a double.
    const struct {
        const char *Text;
        bool Ok;
        double Value;
    } cases[] = {
        {"12", true, 12},      {"-1,5", true, -1.5},  {"+.5", true, 0.5},   {"2.", true, 2},
        {"1e-5", true, 1e-5},  {"1E+3", true, 1000},  {".", false, 0},      {"", false, 0},
        {"-", false, 0},       {"1e", false, 0},      {"e5", false, 0},     {"1e+", false, 0},
        {"1 ", false, 0},      {"1.2.3", false, 0},   {"0x10", false, 0},   {"inf", false, 0},
        {"nan", false, 0},     {"1e400", false, 0},   {"--1", false, 0},    {"1,5e2", true, 150},
    };
    for (const auto &c : cases) {
        // No case expects -7, so it shows that a refused text leaves the variable untouched.
        double v = -7;
        EXPECT_EQ(ReadPlainFormulaNumber(QString::fromUtf8(c.Text), v), c.Ok) << c.Text;
        if (c.Ok)
            EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        else
            EXPECT_EQ(v, -7.0) << c.Text;
    }
}

// ----------------------------------------------------------------------------- fallback evaluator

struct TFallbackOutcome {
    bool Failed;
    double Value;
    TFallbackError Error;
};

// The evaluator returns true on failure, not on success; value and error come back through the
// arguments.
TFallbackOutcome Fallback(const QString &text)
{
    TFallbackOutcome out{};
    out.Failed = EvaluateFallbackFormula(text, out.Value, &out.Error);
    return out;
}

TEST(FallbackEvaluator, ComputesWithStandardPrecedence)
{
    // Allowed here but not in the formula evaluator: an = in front, blanks inside a number, and a
    // sign right after *, / or ^. Before a parenthesis such a sign applies after the power:
    // 2*-(3)^2 is 2*(-9) = -18.
    const TValueCase cases[] = {
        {"=1,5", 1.5},
        {"  =2*3", 6},
        {"2 000", 2000},
        {"20-(-20)", 40},
        {"1e-5", 1e-5},
        {"2*1e-5", 2e-5},
        {"2*(1e-5)", 2e-5},
        {"-1e-5", -1e-5},
        {"2+3*4", 14},
        {"2*3^2", 18},
        {"2+3*4^2", 50},
        {"8/2/2", 2},
        {"8/2*2", 8},
        {"8/2/-2", -2},
        {"2^3*-1", -8},
        {"2*-3", -6},
        {"2^-1", 0.5},
        {"2^(-1)", 0.5},
        {"2^3^2", 64},
        {"-(2)^2", -4},
        {"2*-(3)^2", -18},
        {"-2*3", -6},
        {"+2", 2},
        {"10-2-3", 5},
        {"(2+3)*(4-1)", 15},
        {"((1,5))", 1.5},
        {".5*2", 1},
        {"1.5", 1.5},
        {"7", 7},
    };
    for (const auto &c : cases) {
        const TFallbackOutcome out = Fallback(QString::fromUtf8(c.Formula));
        EXPECT_FALSE(out.Failed) << c.Formula << " error " << out.Error.Number;
        EXPECT_EQ(out.Error.Number, 0) << c.Formula;
        EXPECT_NEAR(out.Value, c.Expected, 1e-12) << c.Formula;
    }
}

TEST(FallbackEvaluator, ReportsNumberedErrors)
{
    // A sign directly after + or - is refused, though one after *, / or ^ is not. 1)+(2 has as
    // many left as right parentheses, so it counts as a wrong operator and not as a missing
    // parenthesis. 1e-5 is understood at the end of a formula, but in 1e-5*2 the operand found is
    // 1e. -1e17 fits a double and is refused all the same.
    const struct {
        const char *Formula;
        qint64 Error;
        QVariantList Args;
    } cases[] = {
        {"20--20", fbDoubleSign, {QStringLiteral("--")}},
        {"1+-+2", fbDoubleSign, {QStringLiteral("+-")}},
        {"2+-3", fbDoubleSign, {QStringLiteral("+-")}},
        {"(2+3", fbMoreLeftParens, {}},
        {"2+3)", fbMoreRightParens, {}},
        {"()", fbNoArgument, {}},
        {"(2+)", fbNoArgument, {}},
        {"2+", fbNoArgument, {}},
        {"2^", fbNoArgument, {}},
        {"=", fbNoArgument, {}},
        {"4/0", fbDivisionByZero, {}},
        {"4/(2-2)", fbDivisionByZero, {}},
        {"0^-1", fbDivisionByZero, {}},
        {"(-2)^2", fbNegativeBase, {-2.0}},
        {"-2^2", fbNegativeBase, {-2.0}},
        {"1e-5*2", fbNotANumber, {QStringLiteral("1e")}},
        {"1+2+abc", fbNotANumber, {QStringLiteral("abc")}},
        {"(abc)", fbNotANumber, {QStringLiteral("abc")}},
        {"2**3", fbNotANumber, {QStringLiteral("*3")}},
        {"==2", fbNotANumber, {QStringLiteral("=2")}},
        {"1e308*10", fbNotANumber, {QStringLiteral("1e308*10")}},
        {"-1e17", fbNotANumber, {QStringLiteral("-1e17")}},
        {"2(3)", fbWrongOperator, {QStringLiteral("(")}},
        {"(2)3", fbWrongOperator, {QStringLiteral("3")}},
        {"1)+(2", fbWrongOperator, {QStringLiteral(")")}},
    };
    for (const auto &c : cases) {
        const TFallbackOutcome out = Fallback(QString::fromUtf8(c.Formula));
        EXPECT_TRUE(out.Failed) << c.Formula;
        // A failed formula gives the undefined value instead of 0, so an ignored error does not
        // look like a result.
        EXPECT_TRUE(IsUndefinedReal(out.Value)) << c.Formula;
        EXPECT_EQ(out.Error.Number, c.Error) << c.Formula;
        EXPECT_EQ(out.Error.Args, c.Args) << c.Formula;
        EXPECT_EQ(out.Error.InputText, QString::fromUtf8(c.Formula));
    }
}

TEST(FallbackEvaluator, ErrorTextsAndCheckKinds)
{
    TFallbackOutcome out = Fallback(QStringLiteral("20--20"));
    EXPECT_EQ(out.Error.Message(),
              QStringLiteral("Falsche Operator- oder Zeichenkombination !B--!b.  Verwenden Sie Klammern, um die "
                             "Operatoren zu trennen. Ersetzten Sie z. B. 20--20 durch 20-(-20)."));
    EXPECT_EQ(out.Error.CheckResultKind(), 8);
    out = Fallback(QStringLiteral("1+abc"));
    EXPECT_EQ(out.Error.Message(), QStringLiteral("Die eingegebene Größe !Babc!b ist keine Zahl oder befindet sich "
                                                  "nicht im zulässigen Bereich."));
    EXPECT_EQ(out.Error.CheckResultKind(), 5);
}

TEST(FallbackEvaluator, BlankTextHasNoValueAndNoError)
{
    // Blank text is no failure, so a caller has to test the value with IsUndefinedReal besides the
    // returned flag. A lone = is different and gives fbNoArgument; the formula evaluator calls
    // blank text a syntax error.
    for (const char *text : {"", "   ", "\t \n"}) {
        const TFallbackOutcome out = Fallback(QString::fromUtf8(text));
        EXPECT_FALSE(out.Failed) << text;
        EXPECT_TRUE(IsUndefinedReal(out.Value));
        EXPECT_EQ(out.Error.Number, 0);
    }
}

TEST(FallbackEvaluator, LongAndDeepTextsStayBounded)
{
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 100000; ++i)
        chain += QStringLiteral("+1");
    TFallbackOutcome out = Fallback(chain);
    EXPECT_FALSE(out.Failed);
    EXPECT_EQ(out.Value, 100001.0); // the whole text counts, not a cut part of it

    // Nesting that is too deep comes back as fbNotANumber, not as a parenthesis error. 150 levels
    // still have to work.
    const QString deep = QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')'));
    out = Fallback(deep);
    EXPECT_TRUE(out.Failed);
    EXPECT_EQ(out.Error.Number, fbNotANumber);
    out = Fallback(QString(150, QLatin1Char('(')) + QStringLiteral("2") + QString(150, QLatin1Char(')')));
    EXPECT_EQ(out.Value, 2.0);
}

// A message quotes at most the start of a long formula, marked as cut; short ones stay whole.
TEST_F(FormulaEvaluatorTest, MessagesQuoteOnlyTheStartOfLongFormulas)
{
    // The lone + at the end turns these 200002 characters into a syntax error.
    QString huge = QStringLiteral("1");
    for (int i = 0; i < 100000; ++i)
        huge += QStringLiteral("+1");
    huge += QStringLiteral("+");
    // One character less than the limit leaves room for the ellipsis, so a cut quote is exactly
    // KMaxQuotedFormula long.
    const QString cut = huge.left(KMaxQuotedFormula - 1) + QChar(0x2026);

    Calc.SetFormula(huge);
    ASSERT_TRUE(Calc.HasError());
    ASSERT_EQ(Calc.ErrorArgs().size(), 1);
    EXPECT_EQ(Calc.ErrorArgs().front().toString(), cut);
    // After a failed parse Value throws the parse error, whose message must hold the cut text too.
    const QString message = MessageOf<EFormulaException>([&] { Calc.Value(); });
    EXPECT_LT(message.size(), 200);
    EXPECT_TRUE(message.contains(cut)) << message.toStdString();

    const TFallbackOutcome out = Fallback(huge + QStringLiteral("abc"));
    ASSERT_TRUE(out.Failed);
    EXPECT_LT(out.Error.Message().size(), 200);
    EXPECT_EQ(out.Error.InputText.size(), huge.size() + 3); // the check result keeps the whole input

    const QString name = QStringLiteral("x") + QString(5000, QLatin1Char('y'));
    Calc.SetFormula(name + QStringLiteral("+1"));
    EXPECT_EQ(Calc.ErrorArgs().front().toString().size(), KMaxQuotedFormula);

    Calc.SetFormula(QStringLiteral("(") + huge);
    EXPECT_EQ(Calc.ErrorArgs().front().toString().size(), KMaxQuotedFormula);

    Calc.SetFormula(QStringLiteral("2+"));
    EXPECT_EQ(Calc.ErrorArgs(), QVariantList{QStringLiteral("2+")});
}

// ------------------------------------------------------------------------------------- fuzzing

// Random texts over the characters of formulas: neither evaluator may crash or hang, and each
// answers either a finite value or one of its numbered errors.
TEST(FormulaFuzz, RandomTextsGiveValuesOrNumberedErrors)
{
    DecimalSeparatorGuard comma(QLatin1Char(','));
    const QString alphabet = QStringLiteral("0123456789,.+-*/^() =esinxhabcqrt$");
    // The fixed seed gives the same texts on every run, so a failing one can be repeated.
    std::mt19937 random(20261214);
    TQXCalcExpress calc;
    const QList<qint64> formulaErrors{feSyntaxError, feDivisionByZero, feNegativeBase, feUnknownName};
    for (int round = 0; round < 20000; ++round) {
        const int length = int(random() % 24);
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[qsizetype(random() % alphabet.size())];

        // One evaluator serves all rounds, so whatever a bad text leaves behind meets the next
        // one.
        const TOutcome main = Evaluate(calc, text);
        if (main.Error != 0)
            EXPECT_TRUE(formulaErrors.contains(main.Error)) << qPrintable(text);
        else
            EXPECT_TRUE(std::isfinite(main.Value)) << qPrintable(text);

        const TFallbackOutcome fb = Fallback(text);
        if (fb.Failed) {
            // The check relies on the fallback's error numbers lying between these two; a new
            // number outside them fails here.
            EXPECT_GE(fb.Error.Number, fbMoreLeftParens) << qPrintable(text);
            EXPECT_LE(fb.Error.Number, fbNegativeBase) << qPrintable(text);
            EXPECT_TRUE(IsUndefinedReal(fb.Value)) << qPrintable(text);
        } else {
            // An undefined value without a failure is the answer to blank text.
            EXPECT_TRUE(IsUndefinedReal(fb.Value) || std::isfinite(fb.Value)) << qPrintable(text);
        }
    }
}

// Random well-formed formulas: where the formula evaluator computes a value, the fallback
// evaluator computes the same one.
class TFormulaGenerator {
public:
    explicit TFormulaGenerator(unsigned seed)
        : FRandom(seed)
    {
    }
    // Gives an operand and up to three further operators with their operands, for example
    // 3*(4-1)^2. After ^ comes Exponent, because the formula evaluator takes no expression there.
    // The depth falls by one with each parenthesis, and at 0 Operand gives plain numbers, which
    // ends the recursion.
    QString Expression(int depth)
    {
        QString text = Operand(depth);
        const int terms = int(FRandom() % 4);
        for (int i = 0; i < terms; ++i) {
            static const char ops[] = "+-*/^";
            const char op = ops[FRandom() % 5];
            text += QLatin1Char(op);
            text += op == '^' ? Exponent() : Operand(depth);
        }
        return text;
    }

private:
    // Gives 0 to 19, about every third time with a comma and one or two digits, such as 7,5. The
    // comma is fixed, so the caller must have set it as decimal separator.
    QString Number()
    {
        QString text = QString::number(FRandom() % 20);
        if (FRandom() % 3 == 0)
            text += QLatin1Char(',') + QString::number(FRandom() % 100);
        return text;
    }
    QString Exponent() { return FRandom() % 2 ? Number() : QLatin1Char('(') + Number() + QLatin1Char(')'); }
    // A minus is placed only right behind a parenthesis. Elsewhere it could give 2*-3, which the
    // formula evaluator rejects and the fallback accepts.
    QString Operand(int depth)
    {
        if (depth > 0 && FRandom() % 3 == 0) {
            const QString sign = FRandom() % 4 == 0 ? QStringLiteral("-") : QString();
            return QLatin1Char('(') + sign + Expression(depth - 1) + QLatin1Char(')');
        }
        return Number();
    }
    std::mt19937 FRandom;
};

TEST(FormulaFuzz, BothEvaluatorsAgreeOnWellFormedFormulas)
{
    DecimalSeparatorGuard comma(QLatin1Char(','));
    TFormulaGenerator generator(4711);
    TQXCalcExpress calc;
    int compared = 0;
    for (int round = 0; round < 5000; ++round) {
        QString text = generator.Expression(3);
        // Expression starts with a digit or a parenthesis, so a minus at the very front has to be
        // added here.
        if (round % 5 == 0)
            text.prepend(QLatin1Char('-'));
        const TOutcome main = Evaluate(calc, text);
        ASSERT_FALSE(main.ParseError) << qPrintable(text);
        const TFallbackOutcome fb = Fallback(text);
        if (main.Error != 0) {
            // Both fail on the evaluation; which fault is met first may differ.
            EXPECT_TRUE(fb.Failed) << qPrintable(text);
            EXPECT_TRUE(fb.Error.Number == fbNotANumber || fb.Error.Number == fbDivisionByZero
                        || fb.Error.Number == fbNegativeBase)
                << qPrintable(text) << " error " << fb.Error.Number;
            continue;
        }
        if (IsUndefinedReal(main.Value)) { // the sentinel itself is no value for the fallback
            EXPECT_EQ(fb.Error.Number, fbNotANumber) << qPrintable(text);
            continue;
        }
        ++compared;
        ASSERT_FALSE(fb.Failed) << qPrintable(text) << " error " << fb.Error.Number;
        // Above 1 the tolerance grows with the value: 2000 may differ by 2e-6, 0.5 by 1e-9. A
        // fixed one could fail on large powers through rounding alone.
        EXPECT_NEAR(fb.Value, main.Value, 1e-9 * std::max(1.0, std::fabs(main.Value))) << qPrintable(text);
    }
    EXPECT_GT(compared, 1000); // the generator must mostly give computable formulas
}

} // namespace
