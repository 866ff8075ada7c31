/*
 * Parses and evaluates formulas with variables, and checks variable symbols. Next cuts the text
 * into tokens, and Expression, Term and Factor call each other by precedence to build a tree of
 * nodes, which EvaluateNode then computes. SetExpression must come before Evaluate; it records
 * parse errors in the object, while evaluation errors are thrown. EvalVarFormula drives both on
 * one shared evaluator and turns to the fallback evaluator only when parsing failed. Tokens, nodes
 * and functions share one set of kind numbers, so a token's kind can be copied straight into a
 * node.
 */
#include "catalogue/variables/VarFormula.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/numbers/FallbackEvaluator.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr qint32 tkEnd = 0, tkOpen = 1, tkClose = 2, tkPlus = 3, tkMinus = 4, tkMul = 5, tkDiv = 6, tkNumber = 7,
                 tkVariable = 8, tkNegate = 9, tkPower = 31;
constexpr int CheckSymbolError = 5;
constexpr int ValueKindText = 1;

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsSeparator(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); }
bool IsNameStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || c == QLatin1Char('_');
}
// Separators may occur inside a name, so "a.b" is read as one name and not as a name followed by a
// number.
bool IsNameChar(QChar c) { return IsNameStart(c) || IsDigit(c) || IsSeparator(c); }

} // namespace

// One operation or operand of the parsed formula. Children are owned, while Variable points to an
// item of the catalogue, so the tree may be evaluated only as long as that item exists. Unary
// kinds, meaning negation and the functions, use Left alone.
struct TQXCalcVarExpress::TNode {
    qint32 Kind = tkEnd;
    double Number = 0;
    TCatVarItem *Variable = nullptr;
    std::unique_ptr<TNode> Left, Right;
};

TQXCalcVarExpress::TQXCalcVarExpress(QObject *owner)
    : QObject(owner)
{
}

TQXCalcVarExpress::~TQXCalcVarExpress() = default;

// All callers share this evaluator, and each SetExpression replaces the tree of the one before;
// set and evaluate without another formula in between.
TQXCalcVarExpress &ProgramVarEvaluator()
{
    static TQXCalcVarExpress evaluator;
    return evaluator;
}

// Does not return. Factor depends on this: after its error branches, node and exponent would
// otherwise be null.
void TQXCalcVarExpress::SyntaxError() const { throw EFormulaException(feSyntaxError, {FText}); }

// Runs while the text is being cut into tokens, so an unknown name or a variable without a value
// already fails in SetExpression, not in Evaluate.
TCatVarItem *TQXCalcVarExpress::FindVariable(const QString &name) const
{
    TCustomCat *cat = FVarCat;
    auto *item = cat ? dynamic_cast<TCatVarItem *>(cat->FindBySymbol(name, false)) : nullptr;
    if (!item)
        throw EFormulaException(feUnknownName, {name});
    if (item->GetNoValue() || item->GetValue() == UndefReal)
        throw EFormulaException(feVariableWithoutValue, {item->GetDisplaySymbol()});
    return item;
}

// Moves to the next token and remembers the one before in FLastToken, which Term needs to tell a
// sign from an operator. Only the space is skipped; a tab or another control character is a syntax
// error.
void TQXCalcVarExpress::Next()
{
    FLastToken = FToken;
    const qsizetype n = FText.size();
    while (FPos < n && FText[FPos] == QLatin1Char(' '))
        ++FPos;
    FTokenText.clear();
    FTokenVariable = nullptr;
    if (FPos >= n) {
        FToken = tkEnd;
        return;
    }
    const QChar c = FText[FPos];
    switch (c.unicode()) {
    case '(': FToken = tkOpen; ++FPos; return;
    case ')': FToken = tkClose; ++FPos; return;
    case '*': FToken = tkMul; ++FPos; return;
    case '+': FToken = tkPlus; ++FPos; return;
    case '/': FToken = tkDiv; ++FPos; return;
    case '^': FToken = tkPower; ++FPos; return;
    case '-': FToken = tkMinus; ++FPos; return;
    default: break;
    }
    if (IsDigit(c) || IsSeparator(c)) {
        const qsizetype start = FPos;
        while (FPos < n && IsDigit(FText[FPos]))
            ++FPos;
        if (FPos < n && IsSeparator(FText[FPos])) {
            ++FPos;
            // A separator needs a digit after it: ".5" and "1.5" are numbers, "5." is an error.
            if (FPos >= n || !IsDigit(FText[FPos]))
                SyntaxError();
            while (FPos < n && IsDigit(FText[FPos]))
                ++FPos;
        }
        if (FPos < n && (FText[FPos] == QLatin1Char('e') || FText[FPos] == QLatin1Char('E'))) {
            ++FPos;
            if (FPos < n && (FText[FPos] == QLatin1Char('+') || FText[FPos] == QLatin1Char('-')))
                ++FPos;
            // An "e" directly after digits always starts an exponent: "2e3" is 2000, and "2e" or
            // "2e+" is an error, not 2 followed by a name.
            if (FPos >= n || !IsDigit(FText[FPos]))
                SyntaxError();
            while (FPos < n && IsDigit(FText[FPos]))
                ++FPos;
        }
        FTokenText = FText.mid(start, FPos - start);
        FToken = tkNumber;
        return;
    }
    const qsizetype start = FPos;
    if (IsNameStart(c)) {
        while (FPos < n && IsNameChar(FText[FPos]))
            ++FPos;
        FTokenText = FText.mid(start, FPos - start);
        const qint32 kind = FormulaFunctionKind(FTokenText);
        if (kind != fkName) {
            FToken = kind;
            return;
        }
    } else if (c.unicode() > ' ') {
        // A name starting with any other character, such as a Polish letter, runs to the next
        // blank and takes operators with it: "ść+1" is looked up as one name.
        while (FPos < n && FText[FPos].unicode() > ' ')
            ++FPos;
        FTokenText = FText.mid(start, FPos - start);
    } else {
        ++FPos;
        SyntaxError();
    }
    FTokenVariable = FindVariable(FTokenText);
    FToken = tkVariable;
}

std::unique_ptr<TQXCalcVarExpress::TNode> TQXCalcVarExpress::Expression()
{
    // Limits the recursion through nested parentheses. An exception skips the decrement below,
    // which does no harm because SetExpression resets the counter.
    if (++FNesting > KMaxNesting)
        SyntaxError();
    std::unique_ptr<TNode> left = Term();
    for (;;) {
        if (FToken == tkPlus || FToken == tkMinus) {
            auto node = std::make_unique<TNode>();
            node->Kind = FToken;
            Next();
            node->Left = std::move(left);
            node->Right = Term();
            // The tree so far becomes the left operand, so 8-3-2 is (8-3)-2 = 3.
            left = std::move(node);
        } else if (FToken == tkClose) {
            // The parenthesis stays the current token for Factor to check and step over. A stray
            // one, as in "1)", takes FParens to -1, which SetExpression rejects.
            --FParens;
            break;
        } else if (FToken == tkEnd) {
            break;
        } else {
            SyntaxError();
        }
    }
    --FNesting;
    return left;
}

std::unique_ptr<TQXCalcVarExpress::TNode> TQXCalcVarExpress::Term()
{
    // A sign at the start or after "(" belongs to the whole term.
    bool negate = false;
    // A minus elsewhere reaches Factor and is an error, so "2*-3" and "3+-2" do not parse while
    // "2*(-3)" does.
    if (FLastToken == tkEnd || FLastToken == tkOpen) {
        if (FToken == tkMinus) {
            negate = true;
            Next();
        } else if (FToken == tkPlus) {
            Next();
        }
    }
    std::unique_ptr<TNode> left = Factor();
    while (FToken == tkMul || FToken == tkDiv) {
        auto node = std::make_unique<TNode>();
        node->Kind = FToken;
        Next();
        node->Left = std::move(left);
        node->Right = Factor();
        left = std::move(node);
    }
    if (!negate)
        return left;
    auto node = std::make_unique<TNode>();
    node->Kind = tkNegate;
    // The negation wraps the finished term, so -2^2 is -(2^2) = -4.
    node->Left = std::move(left);
    return node;
}

std::unique_ptr<TQXCalcVarExpress::TNode> TQXCalcVarExpress::Leaf()
{
    auto node = std::make_unique<TNode>();
    node->Kind = FToken;
    if (FToken == tkNumber) {
        if (!ReadPlainFormulaNumber(FTokenText, node->Number))
            SyntaxError();
    } else {
        node->Variable = FTokenVariable;
    }
    // Steps past the operand only after its text or variable has been stored, since Next clears
    // both.
    Next();
    return node;
}

std::unique_ptr<TQXCalcVarExpress::TNode> TQXCalcVarExpress::Factor()
{
    std::unique_ptr<TNode> node;
    if (FToken == tkOpen || (FToken >= fkCos && FToken <= fkHeaviside)) {
        const qint32 function = FToken == tkOpen ? 0 : FToken;
        // A function name must be followed by a parenthesis: "sin(x)" parses, "sin x" does not.
        if (function) {
            Next();
            if (FToken != tkOpen)
                SyntaxError();
        }
        ++FParens;
        Next();
        std::unique_ptr<TNode> inner = Expression();
        if (FToken != tkClose)
            SyntaxError(); // the text ended inside the parentheses
        Next();
        if (function) {
            node = std::make_unique<TNode>();
            node->Kind = function;
            node->Left = std::move(inner);
        } else {
            node = std::move(inner);
        }
    } else if (FToken == tkNumber || FToken == tkVariable) {
        node = Leaf();
    } else {
        SyntaxError();
    }
    // Exponents: a single number or variable, perhaps in one pair of parentheses; a^b^c groups
    // to the left.
    while (FToken == tkPower) {
        // The exponent is tested token by token, so "2^(3)" parses but "2^-1", "2^(-1)" and
        // "2^(1+2)" are errors. These parentheses are matched here and do not count in FParens.
        Next();
        std::unique_ptr<TNode> exponent;
        if (FToken == tkOpen) {
            Next();
            if (FToken != tkNumber && FToken != tkVariable)
                SyntaxError();
            exponent = Leaf();
            if (FToken != tkClose)
                SyntaxError();
            Next();
        } else if (FToken == tkNumber || FToken == tkVariable) {
            exponent = Leaf();
        } else {
            SyntaxError();
        }
        auto power = std::make_unique<TNode>();
        power->Kind = tkPower;
        power->Left = std::move(node);
        power->Right = std::move(exponent);
        // The power built so far becomes the next base: 2^3^2 is (2^3)^2 = 64.
        node = std::move(power);
    }
    return node;
}

// Drops the old tree and error first, so after a failure HasError is set and no earlier formula
// can be evaluated by mistake. The text is lower-cased before it is cut into tokens.
void TQXCalcVarExpress::SetExpression(const QString &text)
{
    FRoot.reset();
    FHasError = false;
    FErrorNumber = 0;
    FErrorArgs.clear();
    FText = text.toLower();
    FPos = 0;
    FParens = 0;
    FToken = tkEnd;
    FLastToken = tkEnd;
    FNesting = 0;
    try {
        Next();
        FLastToken = tkEnd; // the first token starts the text
        std::unique_ptr<TNode> root = Expression();
        if (FParens != 0 || FToken != tkEnd)
            throw EFormulaException(feSyntaxError, {FText});
        FRoot = std::move(root);
    } catch (const EFormulaException &e) {
        FHasError = true;
        FErrorNumber = e.Number();
        FErrorArgs = e.Args();
    }
}

namespace {

double EvaluateNode(const TQXCalcVarExpress::TNode *node, int depth);

// Turns an infinite or undefined result into an exception at the step where it arises; sqrt(-1)
// and ln(0) end here.
double Checked(double v)
{
    if (!std::isfinite(v))
        throw EFormulaException(feSyntaxError, {});
    return v;
}

} // namespace

double TQXCalcVarExpress::Evaluate() const
{
    if (!FRoot)
        throw EFormulaException(feSyntaxError, {FText});
    return EvaluateNode(FRoot.get(), 0);
}

namespace {

double EvaluateNode(const TQXCalcVarExpress::TNode *node, int depth)
{
    // Depth counts tree levels, not just parentheses. Chains lean to the left, so in 1+2+3 the
    // number 1 already lies two levels below the root.
    if (!node || depth > 4 * TQXCalcVarExpress::KMaxNesting)
        throw EFormulaException(feSyntaxError, {});
    // The operands are computed only when called for, so a unary node never touches its missing
    // right child.
    auto left = [&] { return EvaluateNode(node->Left.get(), depth + 1); };
    auto right = [&] { return EvaluateNode(node->Right.get(), depth + 1); };
    switch (node->Kind) {
    case tkPlus: return Checked(left() + right());
    case tkMinus: return Checked(left() - right());
    case tkMul: return Checked(left() * right());
    case tkDiv: {
        const double a = left();
        const double b = right();
        // Tested before dividing, so the caller learns of a division by zero and not of the
        // general error from Checked.
        if (b == 0)
            throw EFormulaException(feDivisionByZero, {});
        return Checked(a / b);
    }
    case tkNumber: return node->Number;
    case tkVariable: return node->Variable ? node->Variable->GetValue() : 0;
    case tkNegate: return -left();
    case tkPower: {
        const double base = left();
        const double exponent = right();
        // A negative base is refused whatever the exponent, so (-2)^2 fails although it has a real
        // result.
        if (base < 0)
            throw EFormulaException(feNegativeBase, {base});
        // Exponents cannot be written with a sign, but a variable can hold a negative value, and 0
        // to that power would divide by zero.
        if (base == 0 && exponent < 0)
            throw EFormulaException(feDivisionByZero, {});
        return Checked(std::pow(base, exponent));
    }
    default: break;
    }
    // Each kind left is a function of one argument. Angles are in radians.
    const double x = left();
    switch (node->Kind) {
    case fkCos: return std::cos(x);
    case fkSin: return std::sin(x);
    case fkTg: return Checked(std::tan(x));
    case fkCtg: return Checked(1 / std::tan(x));
    case fkAbs: return std::fabs(x);
    case fkSgn: return x > 0 ? 1 : x < 0 ? -1 : 0;
    case fkSqrt: return Checked(std::sqrt(x));
    case fkLn: return Checked(std::log(x));
    case fkExp: return Checked(std::exp(x));
    case fkArcSin: return Checked(std::asin(x));
    case fkArcCos: return Checked(std::acos(x));
    case fkArcTg: return std::atan(x);
    // Gives results between 0 and pi, with pi/2 for an argument of 0.
    case fkArcCtg: return M_PI / 2 - std::atan(x);
    case fkSh: return Checked((std::exp(x) - std::exp(-x)) / 2);
    case fkCh: return Checked((std::exp(x) + std::exp(-x)) / 2);
    case fkTh: return Checked((std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x)));
    case fkCth: return Checked((std::exp(x) + std::exp(-x)) / (std::exp(x) - std::exp(-x)));
    case fkHeaviside: return x >= 0 ? 1 : 0;
    default: throw EFormulaException(feSyntaxError, {});
    }
}

} // namespace

// Answers true on failure. Blank text is no failure and leaves the value undefined. Exceptions
// from Evaluate, such as a division by zero, pass through to the caller and do not lead to the
// fallback evaluator.
bool EvalVarFormula(const QString &text, TCustomCat *cat, double &value, QString &message)
{
    message.clear();
    value = UndefReal;
    if (IsBlankText(text))
        return false;
    double v = 0;
    if (TryPlainTextToReal(text, v)) {
        value = v;
        return false;
    }
    QString prepared = text;
    // Both separators are brought to the locale's decimal point: with a comma locale "1.5+2"
    // becomes "1,5+2". The replacement covers the whole text, including separators inside names.
    if (QLocale().decimalPoint() == QStringLiteral("."))
        prepared.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        prepared.replace(QLatin1Char('.'), QLocale().decimalPoint());
    // Lets a formula be typed with a leading equals sign: "=2+3" gives 5.
    prepared.remove(QLatin1Char('='));
    TQXCalcVarExpress &evaluator = ProgramVarEvaluator();
    evaluator.SetVarCat(cat);
    evaluator.SetExpression(prepared);
    if (!evaluator.HasError()) {
        value = evaluator.Evaluate();
        return false;
    }
    // The older evaluator works on the text as given and reports what it finds.
    const TFallbackVariableResolver variables = [cat](const QString &name, double &result, qint64 &error,
                                                      QVariantList &args) {
        // Finds the same two faults as FindVariable, but reports them through error and args
        // instead of throwing.
        auto *item = cat ? dynamic_cast<TCatVarItem *>(cat->FindBySymbol(name, false)) : nullptr;
        if (!item) {
            error = feUnknownName;
            args = {name};
            return false;
        }
        if (item->GetNoValue() || item->GetValue() == UndefReal) {
            error = feVariableWithoutValue;
            args = {item->GetDisplaySymbol()};
            return false;
        }
        result = item->GetValue();
        return true;
    };
    TFallbackError error;
    const bool failed = EvaluateFallbackFormula(text, v, &error, cat ? &variables : nullptr);
    if (!failed) {
        value = v;
        return false;
    }
    // Without an error number the failure is still answered, but nothing is reported and the
    // message stays empty.
    if (error.Number != 0) {
        ReportFallbackFormulaError(error);
        message = error.Message();
    }
    value = UndefReal;
    return true;
}

bool TryEvalVarFormula(const QString &text, TCustomCat *cat, double &value)
{
    QString message;
    // Only the failure result is turned round; exceptions from the evaluation still reach the
    // caller.
    return !EvalVarFormula(text, cat, value, message);
}

// Accepts a capital letter, Polish ones included, followed by capitals, digits or underscores;
// blank text passes. Lower case is refused, so callers upper-case the text first. "A_1" passes,
// "1A" fails on its first character and "A-B" on the "-".
bool CheckVarSymbol(const QString &symbol, bool showMessages)
{
    const QString text = symbol.trimmed();
    if (text.isEmpty())
        return true;
    static const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
    auto isLetter = [](QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || polish.contains(c); };
    qint64 error = 0;
    QChar bad;
    if (!isLetter(text[0])) {
        error = feSymbolFirstChar;
        bad = text[0];
    } else {
        // Stops at the first wrong character, which is the one named in the message.
        for (qsizetype i = 1; i < text.size() && !error; ++i)
            if (!isLetter(text[i]) && !IsDigit(text[i]) && text[i] != QLatin1Char('_')) {
                error = feSymbolChar;
                bad = text[i];
            }
    }
    if (!error)
        return true;
    const QString message = LoadNumberedTextFmt(error, {QString(bad)});
    HookRecordCheckFailure(CheckSymbolError, ValueKindText, symbol, message);
    if (showMessages)
        ErrorBoxFmt(error, {QString(bad)});
    return false;
}
