/*
 * Evaluates a plain arithmetic text by normalising it, checking signs and parenthesis counts, and
 * then running a recursive-descent parser over the result. Inside, failures travel as a thrown
 * number with arguments; the entry function catches them and turns them into a true return and a
 * filled error record. The caller can then pass that record on to be shown and recorded. The
 * parser relies on the earlier checks, above all on a buffer that is not empty.
 */
#include "lib/numbers/FallbackEvaluator.h"

#include "lib/numbers/FormulaEvaluator.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>
#include <vector>

namespace {

// Each open parenthesis adds a round of recursive calls, so the depth is limited to protect the
// stack; the 201st level fails as not a number.
constexpr int KMaxNesting = 200;

// Thrown inside the evaluator and caught in EvaluateFallbackFormula. It is no std::exception, so
// it must not escape from there.
struct TFallbackFailure {
    qint64 Number;
    QVariantList Args;
};

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }
bool IsOperandEnd(QChar c)
{
    switch (c.unicode()) {
    case '(': case ')': case '*': case '+': case '-': case '/': case '^': return true;
    default: return false;
    }
}

// Blank: nothing left after trimming spaces and control characters at both ends.
bool IsBlank(const QString &text)
{
    // Only characters up to the space count as blank; a no-break space (U+00A0) does not.
    for (QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

// Precedence follows from the call chain: expression, Term, Signed, Power, operand. Each step
// starts with P on its first character and leaves P just behind what it has read. A parser object
// serves for one evaluation, since P is not reset.
class TFallbackParser {
public:
    TFallbackParser(const QString &buffer, const QString &input, const TFallbackVariableResolver *variables)
        : B(buffer)
        , Input(input)
        , Variables(variables)
        , NextParen(buffer.size() + 1)
    {
        // Filled from the right in one pass, so that no operand has to search ahead. For "2*(3+4)"
        // the entries are 2, 2, 2, 6, 6, 6, 6, 7, where 7 is the size and means no parenthesis
        // follows.
        qsizetype next = buffer.size();
        NextParen[buffer.size()] = next;
        for (qsizetype i = buffer.size() - 1; i >= 0; --i) {
            if (buffer[i] == QLatin1Char('(') || buffer[i] == QLatin1Char(')'))
                next = i;
            NextParen[i] = next;
        }
    }

    double Evaluate()
    {
        const double v = EvaluateFallbackExpression();
        // Equal counts do not prove proper order: "1)+(2" passes the count check, but reading
        // stops at the ")" and fails here.
        if (P < B.size()) // a ")" that closes nothing opened before it
            Fail(fbWrongOperator, {QString(B[P])});
        return v;
    }

private:
    [[noreturn]] void Fail(qint64 number, const QVariantList &args) { throw TFallbackFailure{number, args}; }

    double Checked(double v)
    {
        // Catches overflow after each operation, so an infinity cannot run on into later steps.
        // The message quotes the text as entered, not the normalised buffer.
        if (!std::isfinite(v))
            Fail(fbNotANumber, {Input});
        return v;
    }

    void RequireOperand()
    {
        if (P >= B.size())
            Fail(fbNoArgument, {});
    }

    // One expression up to the end of the buffer or the ")" that closes its level.
    double EvaluateFallbackExpression()
    {
        double v = Term();
        while (P < B.size() && B[P] != QLatin1Char(')')) {
            const QChar op = B[P];
            // There is no implied multiplication: in "2(3)" the operand ends before "(", which is
            // then reported as a wrong operator.
            if (!IsSign(op))
                Fail(fbWrongOperator, {QString(op)});
            ++P;
            RequireOperand();
            const double r = Term();
            v = Checked(op == QLatin1Char('+') ? v + r : v - r);
        }
        return v;
    }

    double Term()
    {
        // Works from left to right: "8/2/-2" gives 4 and then -2, as Signed accepts the sign after
        // the operator.
        double v = Signed();
        while (P < B.size() && (B[P] == QLatin1Char('*') || B[P] == QLatin1Char('/'))) {
            const QChar op = B[P++];
            RequireOperand();
            const double r = Signed();
            if (op == QLatin1Char('*')) {
                v = Checked(v * r);
            } else {
                if (r == 0)
                    Fail(fbDivisionByZero, {});
                v = Checked(v / r);
            }
        }
        return v;
    }

    // An optional sign, then a power. A sign before a number is the number's own.
    double Signed()
    {
        if (!IsSign(B[P]))
            return Power(false);
        const bool negative = B[P] == QLatin1Char('-');
        ++P;
        RequireOperand();
        // "-(2)^2" negates the finished power and gives -4. In "-2^2" the base itself is -2, which
        // Power refuses as a negative base.
        if (B[P] == QLatin1Char('('))
            return negative ? -Power(false) : Power(false);
        return Power(negative);
    }

    double Power(bool negativeBase)
    {
        double v = ParseFallbackOperand();
        if (negativeBase)
            v = -v;
        // Each exponent is a single operand, so powers group from the left: "2^3^2" is 8^2 = 64. A
        // sign may precede the exponent, so "2^-(1+1)" gives 0.25.
        while (P < B.size() && B[P] == QLatin1Char('^')) {
            ++P;
            RequireOperand();
            double x = 0;
            if (IsSign(B[P])) {
                const bool negative = B[P] == QLatin1Char('-');
                ++P;
                RequireOperand();
                x = negative ? -ParseFallbackOperand() : ParseFallbackOperand();
            } else {
                x = ParseFallbackOperand();
            }
            // Negative bases are refused even for whole exponents; written this way, the test
            // would reject a NaN as well.
            if (!(v >= 0))
                Fail(fbNegativeBase, {v});
            // pow would give infinity here; testing first reports a division by zero instead of
            // not a number.
            if (v == 0 && x < 0)
                Fail(fbDivisionByZero, {});
            v = Checked(std::pow(v, x));
        }
        return v;
    }

    // The end of a plain operand: the first operator or parenthesis after its first character.
    qsizetype FindOperandEnd() const
    {
        // Starting one behind P keeps the operand at least one character long.
        qsizetype e = P + 1;
        while (e < B.size() && !IsOperandEnd(B[e]))
            ++e;
        return e;
    }

    // A number or a parenthesised expression.
    double ParseFallbackOperand()
    {
        const qsizetype n = B.size();
        if (B[P] == QLatin1Char('(')) {
            ++P;
            if (P < n && B[P] == QLatin1Char(')'))
                Fail(fbNoArgument, {});
            if (++Nesting > KMaxNesting)
                Fail(fbNotANumber, {Input});
            RequireOperand();
            const double v = EvaluateFallbackExpression();
            // Only the normal way out needs this, because a failure ends the whole parse.
            --Nesting;
            if (P >= n)
                Fail(fbMoreLeftParens, {});
            ++P; // ")"
            return v;
        }
        if (B[P] == QLatin1Char(')'))
            Fail(fbNoArgument, {});
        // The rest of this level read as one number, so that an exponent sign ("2*1e-5") is kept.
        const qsizetype q = NextParen[P];
        double v = 0;
        // In "2*1e-5" the operand at index 2 has no parenthesis after it, so "1e-5" is read whole;
        // the search for the operand end would stop at the minus and leave "1e".
        if ((q == n || B[q] == QLatin1Char(')')) && !IsSign(B[P])
            && ReadPlainFormulaNumber(QStringView(B).mid(P, q - P), v)) {
            P = q;
            return v;
        }
        // Otherwise the operand runs up to the next operator or parenthesis.
        const qsizetype e = FindOperandEnd();
        const QString text = B.mid(P, e - P);
        const QChar first = B[P];
        if (Variables && first.isLetter()) {
            qint64 number = 0;
            QVariantList args;
            // The resolver chooses its own error number and arguments, which are passed on
            // unchanged.
            if (!(*Variables)(text, v, number, args))
                Fail(number, args);
            P = e;
            return v;
        }
        if (!(IsDigit(first) || first == QLatin1Char('.')) || !ReadPlainFormulaNumber(text, v))
            Fail(fbNotANumber, {text});
        P = e;
        return v;
    }

    const QString B;
    const QString Input;
    const TFallbackVariableResolver *Variables;
    std::vector<qsizetype> NextParen; // index of the first parenthesis from each position on
    qsizetype P = 0;
    int Nesting = 0;
};

} // namespace

QString TFallbackError::Message() const { return LoadNumberedTextFmt(Number, Args); }

bool EvaluateFallbackFormula(const QString &text, double &value, TFallbackError *error,
                             const TFallbackVariableResolver *variables)
{
    // Set first, so a blank text and each failure leave the undefined value behind.
    value = UndefReal;
    if (error)
        *error = TFallbackError{0, {}, text};
    if (IsBlank(text))
        return false;
    QString buffer = text;
    qsizetype first = 0;
    while (first < buffer.size() && buffer[first] == QLatin1Char(' '))
        ++first;
    // Only a leading "=" is dropped, by way of a space that is removed below. " =1,5 + 2" becomes
    // "1.5+2" and gives 3.5; spaces inside numbers vanish too.
    if (first < buffer.size() && buffer[first] == QLatin1Char('='))
        buffer[first] = QLatin1Char(' ');
    buffer.replace(QLatin1Char(','), QLatin1Char('.'));
    buffer.remove(QLatin1Char(' '));
    if (variables)
        buffer = buffer.toUpper();

    try {
        // Two signs in a row fail wherever they stand, as in "1--2"; "2*-3" passes. This check
        // runs first, so its error wins over one about parentheses.
        for (qsizetype i = 0; i + 1 < buffer.size(); ++i)
            if (IsSign(buffer[i]) && IsSign(buffer[i + 1]))
                throw TFallbackFailure{fbDoubleSign, {buffer.mid(i, 2)}};
        const qsizetype opened = buffer.count(QLatin1Char('('));
        const qsizetype closed = buffer.count(QLatin1Char(')'));
        if (opened > closed)
            throw TFallbackFailure{fbMoreLeftParens, {}};
        if (opened < closed)
            throw TFallbackFailure{fbMoreRightParens, {}};
        // Reached by a text such as "=", which is not blank but leaves nothing. The parser reads
        // its first character unchecked, so this must come before it.
        if (buffer.isEmpty())
            throw TFallbackFailure{fbNoArgument, {}};
        TFallbackParser parser(buffer, text, variables);
        const double v = parser.Evaluate();
        // The undefined value itself cannot be a result.
        if (v == UndefReal)
            throw TFallbackFailure{fbNotANumber, {text}};
        value = v;
        return false;
    } catch (const TFallbackFailure &failure) {
        if (error) {
            error->Number = failure.Number;
            error->Args = QuotedFormulaArgs(failure.Args);
        }
        return true;
    }
}

void ReportFallbackFormulaError(const TFallbackError &error)
{
    constexpr int ValueKindReal = 7;
    // The box's answer is ignored, so the failure is recorded even when no box was shown. Call
    // this only after a failure: Number 0 would be recorded as a formula error.
    ErrorBoxFmt(error.Number, error.Args);
    HookRecordCheckFailure(error.CheckResultKind(), ValueKindReal, error.InputText, error.Message());
}
