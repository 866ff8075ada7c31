#pragma once
// The formula evaluator behind numeric input: numbers, + - * / ^, parentheses and built-in
// functions. A formula is parsed once into a tree and evaluated on request.
#include "lib/messages/Exceptions.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <memory>

// Numbers of the formula errors (numbered texts).
constexpr qint64 feSyntaxError = 199769;    // not a number or out of the allowed range
constexpr qint64 feDivisionByZero = 199773;
constexpr qint64 feNegativeBase = 199774;
constexpr qint64 feUnknownName = 199778;

// Texts quoted in formula messages: at most KMaxQuotedFormula characters, a longer text cut to its
// start and marked with "…", so that a huge input gives a readable message.
constexpr qsizetype KMaxQuotedFormula = 60;
QString QuotedFormulaText(const QString &text);
// The same for every text among message parameters.
QVariantList QuotedFormulaArgs(const QVariantList &args);

// Raised by formula evaluation; carries the error number and its text parameters.
// The message is the formatted numbered text.
class EFormulaException : public Exception {
public:
    EFormulaException(qint64 number, const QVariantList &args);
    qint64 Number() const { return FNumber; }
    const QVariantList &Args() const { return FArgs; }

private:
    qint64 FNumber;
    QVariantList FArgs;
};

// Token and node kinds (one numbering serves both).
enum TFormulaKind : qint32 {
    fkEnd = 0,
    fkOpen = 1,
    fkClose = 2,
    fkPlus = 3,
    fkMinus = 4,
    fkMultiply = 5,
    fkDivide = 6,
    fkNumber = 7,
    fkName = 8,
    fkNegate = 9,
    fkCos = 10,
    fkSin = 11,
    fkTg = 12,
    fkCtg = 13,
    fkAbs = 14,
    fkSgn = 15,
    fkSqrt = 16,
    fkLn = 17,
    fkExp = 18,
    fkArcSin = 19,
    fkArcCos = 20,
    fkArcTg = 21,
    fkArcCtg = 22,
    fkSh = 23,
    fkCh = 24,
    fkTh = 25,
    fkCth = 26,
    fkHeaviside = 27,
    fkPower = 31,
};

// One node of the expression tree; owns its children. Freed without recursion, so that
// long chains of operators cannot exhaust the stack.
struct TFormulaNode {
    qint32 Kind = fkEnd;
    QString Text;      // the characters of a number
    double Number = 0; // the number read from Text
    std::unique_ptr<TFormulaNode> Left;
    std::unique_ptr<TFormulaNode> Right;

    TFormulaNode() = default;
    ~TFormulaNode();
    TFormulaNode(const TFormulaNode &) = delete;
    TFormulaNode &operator=(const TFormulaNode &) = delete;
};

class TQXCalcExpress : public QObject {
    Q_OBJECT
public:
    // Parentheses and function calls nested deeper than this make a formula faulty.
    static constexpr int KMaxNesting = 200;

    explicit TQXCalcExpress(QObject *owner = nullptr);
    ~TQXCalcExpress() override;

    // Parses a formula; never raises. Read HasError right after.
    void SetFormula(const QString &text);
    const QString &Formula() const { return FFormula; }
    bool HasError() const { return FHasError; }
    // The first error found by the last parse (0 when none) and its parameter.
    qint64 ErrorNumber() const { return FErrorNumber; }
    const QVariantList &ErrorArgs() const { return FErrorArgs; }
    // The value of the last formula set. Raises EFormulaException on division by zero, a negative
    // base of a power, a result out of range, and when the formula is faulty.
    double Value() const;
    const TFormulaNode *Root() const { return FRoot.get(); }
    qint32 ParenDepth() const { return FParenDepth; }

private:
    void Next();
    void ScanNumber(qsizetype start, bool negative);
    std::unique_ptr<TFormulaNode> Expression();
    std::unique_ptr<TFormulaNode> Term();
    std::unique_ptr<TFormulaNode> Factor();
    std::unique_ptr<TFormulaNode> NumberNode() const;
    std::unique_ptr<TFormulaNode> Nested();
    [[noreturn]] void SyntaxError() const;

    QString FFormula;
    std::unique_ptr<TFormulaNode> FRoot;
    bool FHasError = false;
    qint64 FErrorNumber = 0;
    QVariantList FErrorArgs;
    qint32 FParenDepth = 0;
    qint32 FToken = fkEnd;
    qint32 FPrevToken = fkEnd;
    qsizetype FPos = 0; // 0-based index of the next character
    QString FTokenText;
    double FTokenNumber = 0;
    int FNesting = 0;
};

// The program-wide instance used by the text-to-number conversion.
TQXCalcExpress &ProgramFormulaEvaluator();

// The function kind of a name ("sin", "arctan", ...), or fkName when it is no function.
qint32 FormulaFunctionKind(const QString &lowerName);

// Reads a plain decimal number: optional sign, digits with an optional "." part (at least one
// digit in all), optional exponent; "," counts as ".". A value out of the real range fails.
// Shared by the two formula evaluators.
bool ReadPlainFormulaNumber(QStringView text, double &value);

// Makes the text-to-number conversion evaluate formulas: the formula evaluator first, the
// fallback evaluator (which reports its failures) when the first reports an error.
void InstallFormulaHooks();
