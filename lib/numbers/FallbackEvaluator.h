#pragma once
// The smaller evaluator that numeric input falls back on when the formula evaluator rejects a
// text: numbers, + - * / ^, parentheses and signs, no names or functions. Standard precedence
// (power, then multiplication and division, then addition and subtraction, each left to right);
// a sign may follow an operator ("8/2/-2"). A sign directly before a number belongs to that
// number, so "-2^2" raises -2 to a power; a sign before "(" negates the whole power.
#include <QString>
#include <QVariantList>

#include <functional>

// Error numbers of the fallback evaluator (numbered texts).
constexpr qint64 fbMoreLeftParens = 199767;
constexpr qint64 fbMoreRightParens = 199768;
constexpr qint64 fbNotANumber = 199769;
constexpr qint64 fbDoubleSign = 199770;
constexpr qint64 fbNoArgument = 199771;
constexpr qint64 fbWrongOperator = 199772;
constexpr qint64 fbDivisionByZero = 199773;
constexpr qint64 fbNegativeBase = 199774;

// One failure of the fallback evaluator, for the caller to show and to record as check result.
struct TFallbackError {
    qint64 Number = 0;  // 0: no error
    QVariantList Args;  // the parameters of the numbered text
    QString InputText;  // the text that was evaluated

    // The numbered text formatted with Args.
    QString Message() const;
    // The kind of check result the failure stands for: 5 invalid value (199769), 7 unknown variable
    // (199778), 9 variable without a value (199780), else 8 formula error.
    int CheckResultKind() const
    {
        return Number == fbNotANumber ? 5 : Number == 199778 ? 7 : Number == 199780 ? 9 : 8;
    }
};

// Gives the value of a variable named in a formula; on failure sets the error number and its
// parameters and answers false.
using TFallbackVariableResolver = std::function<bool(const QString &name, double &value, qint64 &error,
                                                     QVariantList &args)>;

// Evaluates a text. Returns true on failure, with Value undefined (-1e17) and, when given,
// Error filled. A blank text succeeds with the undefined value.
// With a resolver, the text is upper-cased and an operand that begins with a letter is a variable.
bool EvaluateFallbackFormula(const QString &text, double &value, TFallbackError *error = nullptr,
                             const TFallbackVariableResolver *variables = nullptr);

// Shows the failure in an error box (while messages are on) and records it as the last check result.
void ReportFallbackFormulaError(const TFallbackError &error);
