/*
 * Turns typed text into a number in two stages. SetFormula lower-cases the text and runs a
 * recursive-descent parse, in which Expression, Term and Factor pull tokens through Next and build
 * a tree of TFormulaNode. A parse error travels as EFormulaException up to SetFormula, which
 * stores it for HasError instead of passing it on. Value then walks the finished tree and throws
 * on its own errors, so HasError has to be read between the two calls. InstallFormulaHooks routes
 * text conversion through one shared evaluator, whose formula and error state each new SetFormula
 * replaces.
 */
#include "lib/numbers/FormulaEvaluator.h"

#include "lib/numbers/FallbackEvaluator.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Accepts ASCII digits only, which lets ReadPlainFormulaNumber narrow an accepted character to
// char without loss.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
// Separators count as name characters, so "sin.5" is scanned as one name and rejected as unknown
// rather than split into "sin" and ".5".
bool IsNameChar(QChar c)
{
    return IsDigit(c) || IsAsciiLetter(c) || c == QLatin1Char('_') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Changes A to Z only; other letters stay as typed and the length does not change.
QString LowerAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

// Relies on the function kinds being numbered without gaps from fkCos to fkHeaviside; Factor tests
// the same range.
bool IsUnary(qint32 kind) { return kind == fkNegate || (kind >= fkCos && kind <= fkHeaviside); }

// Angles are in radians. Arguments outside a function's domain are not checked here: ln(0) gives
// minus infinity and sqrt(-1) gives NaN, and Value turns either into an error.
double ApplyFunction(qint32 kind, double x)
{
    switch (kind) {
    case fkNegate: return -x;
    case fkCos: return std::cos(x);
    case fkSin: return std::sin(x);
    case fkTg: return std::tan(x);
    case fkCtg: return 1.0 / std::tan(x);
    case fkAbs: return std::fabs(x);
    case fkSgn: return x > 0 ? 1.0 : (x == 0 ? 0.0 : -1.0);
    case fkSqrt: return std::sqrt(x);
    case fkLn: return std::log(x);
    case fkExp: return std::exp(x);
    case fkArcSin: return std::asin(x);
    case fkArcCos: return std::acos(x);
    case fkArcTg: return std::atan(x);
    // Keeps the result between 0 and pi without a jump at zero: for x = -1 it is pi/2 + pi/4,
    // about 2.356.
    case fkArcCtg: return M_PI / 2 - std::atan(x);
    case fkSh: return std::sinh(x);
    case fkCh: return std::cosh(x);
    case fkTh: return std::tanh(x);
    case fkCth: return 1.0 / std::tanh(x);
    case fkHeaviside: return x >= 0 ? 1.0 : 0.0;
    default: return x;
    }
}

} // namespace

QString QuotedFormulaText(const QString &text)
{
    if (text.size() <= KMaxQuotedFormula)
        return text;
    // One place is kept for the ellipsis: a text of 61 characters becomes its first 59 plus "…",
    // 60 in all.
    qsizetype cut = KMaxQuotedFormula - 1;
    // Cutting between the halves of a surrogate pair would leave an invalid character, so the
    // whole pair is dropped.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QVariantList QuotedFormulaArgs(const QVariantList &args)
{
    QVariantList quoted = args;
    for (QVariant &arg : quoted)
        if (arg.typeId() == QMetaType::QString)
            arg = QuotedFormulaText(arg.toString());
    return quoted;
}

// The arguments are shortened before the message is built, so Args and the message quote the same
// text. Numeric arguments pass through unchanged.
EFormulaException::EFormulaException(qint64 number, const QVariantList &args)
    : FNumber(number)
    , FArgs(QuotedFormulaArgs(args))
{
    SetMessage(LoadNumberedTextFmt(number, FArgs));
}

// Moves the children onto a heap-allocated list, because the default destructor would recurse once
// per level and a sum of many terms is a tree as deep as it has operators.
TFormulaNode::~TFormulaNode()
{
    std::vector<std::unique_ptr<TFormulaNode>> pending;
    if (Left)
        pending.push_back(std::move(Left));
    if (Right)
        pending.push_back(std::move(Right));
    while (!pending.empty()) {
        // Both children are moved out before this node dies at the end of the pass, so its own
        // destructor finds nothing left to free.
        std::unique_ptr<TFormulaNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->Left)
            pending.push_back(std::move(node->Left));
        if (node->Right)
            pending.push_back(std::move(node->Right));
    }
}

// Rewrites the text into the form std::from_chars takes, which knows no leading "+" and no ",":
// "-,5e+3" becomes "-0.5e3" and gives -500. The whole text must match, spaces included, and value
// is left untouched on failure.
bool ReadPlainFormulaNumber(QStringView text, double &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string digits;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            digits += '-';
        ++i;
    }
    const qsizetype intStart = i;
    while (i < n && IsDigit(text[i]))
        digits += char(text[i++].unicode());
    qsizetype mantissaDigits = i - intStart;
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        ++i;
        const qsizetype fracStart = i;
        std::string frac;
        while (i < n && IsDigit(text[i]))
            frac += char(text[i++].unicode());
        mantissaDigits += i - fracStart;
        if (!frac.empty()) {
            if (i - fracStart == mantissaDigits) // no integer digits
                digits += '0';
            digits += '.';
            digits += frac;
        }
    }
    // Rejects a lone sign or separator; digits on either side of the separator are enough, so "5."
    // and ".5" both pass.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        digits += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            if (text[i] == QLatin1Char('-'))
                digits += '-';
            ++i;
        }
        const qsizetype expStart = i;
        while (i < n && IsDigit(text[i]))
            digits += char(text[i++].unicode());
        if (i == expStart)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Catches numbers too large for a double, such as "1e999".
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The comparison is case-sensitive, so the name must already be in lower case, as SetFormula makes
// it.
qint32 FormulaFunctionKind(const QString &name)
{
    static const struct {
        const char *Name;
        qint32 Kind;
    } functions[] = {
        {"cos", fkCos},       {"sin", fkSin},       {"tg", fkTg},         {"ctg", fkCtg},
        {"abs", fkAbs},       {"sgn", fkSgn},       {"sign", fkSgn},      {"sqrt", fkSqrt},
        {"ln", fkLn},         {"exp", fkExp},       {"arcsin", fkArcSin}, {"arccos", fkArcCos},
        {"arctg", fkArcTg},   {"arctan", fkArcTg},  {"arcctg", fkArcCtg}, {"sh", fkSh},
        {"sinh", fkSh},       {"ch", fkCh},         {"cosh", fkCh},       {"th", fkTh},
        {"tanh", fkTh},       {"cth", fkCth},       {"coth", fkCth},      {"heaviside", fkHeaviside},
        {"h", fkHeaviside},
    };
    for (const auto &f : functions)
        if (name == QLatin1String(f.Name))
            return f.Kind;
    return fkName;
}

// ------------------------------------------------------------------------------- TQXCalcExpress

TQXCalcExpress::TQXCalcExpress(QObject *owner)
    : QObject(owner)
{
    // Gives a new object a valid tree, so Value returns 0 before any formula is set.
    SetFormula(QStringLiteral("0"));
}

TQXCalcExpress::~TQXCalcExpress() = default;

void TQXCalcExpress::SyntaxError() const { throw EFormulaException(feSyntaxError, {FFormula}); }

void TQXCalcExpress::SetFormula(const QString &text)
{
    FRoot.reset();
    FHasError = false;
    FErrorNumber = 0;
    FErrorArgs.clear();
    FFormula = LowerAscii(text);
    // fkEnd as the previous token also means "start of the formula" to Next and Term, which allow
    // a sign there. A token left from an earlier parse would change how a leading "-" is read.
    FPrevToken = fkEnd;
    FToken = fkEnd;
    FPos = 0;
    FParenDepth = 0;
    FNesting = 0;
    try {
        FRoot = Expression();
    } catch (const EFormulaException &e) {
        FRoot.reset();
        FHasError = true;
        FErrorNumber = e.Number();
        FErrorArgs = e.Args();
    }
    // Nested raises the depth and Expression lowers it at each ")". "(1+2" therefore ends at 1 and
    // "1)" at -1, neither of which threw during the parse.
    if (FParenDepth != 0 && !FHasError) {
        FHasError = true;
        FErrorNumber = feSyntaxError;
        FErrorArgs = {QuotedFormulaText(FFormula)};
    }
}

// Scans a number from start; its text gets a leading "-" when negative.
void TQXCalcExpress::ScanNumber(qsizetype start, bool negative)
{
    const QChar separator = DecimalSeparator();
    const qsizetype n = FFormula.size();
    qsizetype i = start;
    while (i < n && IsDigit(FFormula[i]))
        ++i;
    // Digits are needed before an exponent, and after the separator if there is one: ".5" passes
    // while "5." fails here, although ReadPlainFormulaNumber alone would accept it.
    bool valid = i > start;
    if (i < n && FFormula[i] == separator) {
        ++i;
        const qsizetype fracStart = i;
        while (i < n && IsDigit(FFormula[i]))
            ++i;
        valid = i > fracStart;
    }
    if (valid && i < n && FFormula[i] == QLatin1Char('e')) {
        ++i;
        if (i < n && (FFormula[i] == QLatin1Char('+') || FFormula[i] == QLatin1Char('-')))
            ++i;
        const qsizetype expStart = i;
        while (i < n && IsDigit(FFormula[i]))
            ++i;
        valid = i > expStart;
    }
    FPos = qMax(i, start + 1);
    QString text = FFormula.mid(start, i - start);
    if (negative)
        text.prepend(QLatin1Char('-'));
    // The token keeps the separator as typed; only the local copy is changed to "." for reading.
    FTokenText = text;
    if (separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    if (!valid || !ReadPlainFormulaNumber(text, FTokenNumber))
        SyntaxError();
}

// Remembers the token it replaces, since the meaning of "-" depends on what came before. Only
// spaces are skipped; a tab ends in a syntax error. At the end of the text it keeps returning
// fkEnd.
void TQXCalcExpress::Next()
{
    const qsizetype n = FFormula.size();
    FPrevToken = FToken;
    FTokenText.clear();
    while (FPos < n && FFormula[FPos] == QLatin1Char(' '))
        ++FPos;
    if (FPos >= n) {
        FToken = fkEnd;
        return;
    }
    const QChar c = FFormula[FPos];
    auto single = [this](qint32 kind) {
        FToken = kind;
        ++FPos;
    };
    switch (c.unicode()) {
    case '(': single(fkOpen); return;
    case ')': single(fkClose); return;
    case '+': single(fkPlus); return;
    case '*': single(fkMultiply); return;
    case '/': single(fkDivide); return;
    case '^': single(fkPower); return;
    case '-': {
        const QChar after = FPos + 1 < n ? FFormula[FPos + 1] : QChar();
        // A "-" directly before a number belongs to that number only at the start or after "(". So
        // "3-2" subtracts, "2^(-1)" has the exponent -1, and "3*-2" yields a separate minus that
        // Factor refuses.
        if ((IsDigit(after) || after == QLatin1Char(',') || after == QLatin1Char('.'))
            && (FPrevToken == fkEnd || FPrevToken == fkOpen)) {
            FToken = fkNumber;
            ScanNumber(FPos + 1, true);
        } else {
            single(fkMinus);
        }
        return;
    }
    default: break;
    }
    if (IsDigit(c) || c == QLatin1Char(',') || c == QLatin1Char('.')) {
        FToken = fkNumber;
        ScanNumber(FPos, false);
        return;
    }
    if (IsAsciiLetter(c) || c == QLatin1Char('_')) {
        const qsizetype start = FPos;
        while (FPos < n && IsNameChar(FFormula[FPos]))
            ++FPos;
        const QString name = FFormula.mid(start, FPos - start);
        const qint32 kind = FormulaFunctionKind(name);
        if (kind == fkName)
            throw EFormulaException(feUnknownName, {name});
        FToken = kind;
        FTokenText = name;
        return;
    }
    // Any other character cannot stand anywhere in a formula.
    ++FPos;
    SyntaxError();
}

// Folds terms to the left, so "8-3-2" is (8-3)-2 = 3. Term fetches its own first token, so the
// operator is still the current token when Term is called.
std::unique_ptr<TFormulaNode> TQXCalcExpress::Expression()
{
    std::unique_ptr<TFormulaNode> left = Term();
    while (FToken == fkPlus || FToken == fkMinus) {
        auto node = std::make_unique<TFormulaNode>();
        node->Kind = FToken;
        node->Left = std::move(left);
        node->Right = Term();
        left = std::move(node);
    }
    // The ")" stays the current token; the Factor that opened the parenthesis steps past it after
    // Nested returns.
    if (FToken == fkClose) {
        --FParenDepth;
        return left;
    }
    // Reached when two operands stand side by side, as in "2 3".
    if (FToken != fkEnd)
        SyntaxError();
    return left;
}

std::unique_ptr<TFormulaNode> TQXCalcExpress::Term()
{
    Next();
    bool negative = false;
    // Signs are taken only before the first term of a formula or parenthesis. In "1+-2" the
    // previous token is "+", so the minus goes to Factor and fails.
    if (FPrevToken == fkEnd || FPrevToken == fkOpen) {
        if (FToken == fkMinus) {
            negative = true;
            Next();
        }
        if (FToken == fkPlus)
            Next();
    }
    std::unique_ptr<TFormulaNode> left = Factor();
    while (FToken == fkMultiply || FToken == fkDivide) {
        auto node = std::make_unique<TFormulaNode>();
        node->Kind = FToken;
        // Kind has to be stored before this call, which overwrites FToken.
        Next();
        node->Left = std::move(left);
        node->Right = Factor();
        left = std::move(node);
    }
    // The sign applies to the whole product, powers included: "-(2)*3" is -(2*3) = -6, and "- 2^2"
    // with the space is -4.
    if (negative) {
        auto node = std::make_unique<TFormulaNode>();
        node->Kind = fkNegate;
        node->Left = std::move(left);
        left = std::move(node);
    }
    return left;
}

// Must run while the number is still the current token, because Next clears its text.
std::unique_ptr<TFormulaNode> TQXCalcExpress::NumberNode() const
{
    auto node = std::make_unique<TFormulaNode>();
    node->Kind = fkNumber;
    node->Text = FTokenText;
    node->Number = FTokenNumber;
    return node;
}

// A parenthesised expression, after its "(".
std::unique_ptr<TFormulaNode> TQXCalcExpress::Nested()
{
    // Each level recurses through Expression, Term and Factor, so the limit bounds stack use. A
    // throw skips the decrement below, which is harmless because SetFormula starts again from 0.
    if (++FNesting > KMaxNesting)
        SyntaxError();
    ++FParenDepth;
    std::unique_ptr<TFormulaNode> inner = Expression();
    --FNesting;
    return inner;
}

// Expects the factor's first token to be current and leaves the token after the factor current,
// which Term tests for "*" and "/".
std::unique_ptr<TFormulaNode> TQXCalcExpress::Factor()
{
    std::unique_ptr<TFormulaNode> factor;
    if (FToken == fkOpen) {
        factor = Nested();
    } else if (FToken == fkNumber) {
        factor = NumberNode();
    } else if (FToken >= fkCos && FToken <= fkHeaviside) {
        factor = std::make_unique<TFormulaNode>();
        factor->Kind = FToken;
        Next();
        // The parentheses of a function are mandatory: "sin 1" is a syntax error.
        if (FToken != fkOpen)
            SyntaxError();
        factor->Left = Nested();
    } else {
        SyntaxError();
    }
    Next();
    // Powers group to the left, so "2^3^2" is (2^3)^2 = 64. The exponent must be a single number,
    // optionally in parentheses: "2^(1+1)" is refused.
    while (FToken == fkPower) {
        Next();
        const bool parenthesised = FToken == fkOpen;
        if (parenthesised)
            Next();
        if (FToken != fkNumber)
            SyntaxError();
        auto node = std::make_unique<TFormulaNode>();
        node->Kind = fkPower;
        node->Left = std::move(factor);
        node->Right = NumberNode();
        factor = std::move(node);
        Next();
        // These parentheses bypass Nested and do not touch FParenDepth, so the closing one is
        // checked here.
        if (parenthesised) {
            if (FToken != fkClose)
                SyntaxError();
            Next();
        }
    }
    return factor;
}

double TQXCalcExpress::Value() const
{
    if (FHasError || !FRoot)
        throw EFormulaException(feSyntaxError, {FFormula});
    double plain = 0;
    // A formula that is just one number needs no tree walk.
    if (ReadPlainFormulaNumber(FFormula, plain))
        return plain;

    // Depth first without recursion: each frame remembers how many children are done.
    struct TFrame {
        const TFormulaNode *Node;
        int Done;
    };
    std::vector<TFrame> frames{{FRoot.get(), 0}};
    std::vector<double> values;
    auto pop = [&values] {
        const double v = values.back();
        values.pop_back();
        return v;
    };
    // Every intermediate result passes through here, so an infinity or NaN stops the evaluation at
    // once and operators see finite operands only.
    auto result = [this, &values](double v) {
        if (!std::isfinite(v))
            throw EFormulaException(feSyntaxError, {FFormula});
        values.push_back(v);
    };
    while (!frames.empty()) {
        // Pushing may move the frames and invalidate this reference, so Done is updated before
        // each push; node is a copied pointer and stays usable.
        TFrame &frame = frames.back();
        const TFormulaNode *node = frame.Node;
        if (!node)
            throw EFormulaException(feSyntaxError, {FFormula});
        if (node->Kind == fkNumber) {
            frames.pop_back();
            result(node->Number);
            continue;
        }
        if (IsUnary(node->Kind)) {
            if (frame.Done == 0) {
                frame.Done = 1;
                frames.push_back({node->Left.get(), 0});
            } else {
                frames.pop_back();
                result(ApplyFunction(node->Kind, pop()));
            }
            continue;
        }
        // Binary: a division takes its divisor first, every other operator its left side first.
        const bool divisorFirst = node->Kind == fkDivide;
        if (frame.Done == 0) {
            frame.Done = 1;
            frames.push_back({divisorFirst ? node->Right.get() : node->Left.get(), 0});
            continue;
        }
        if (frame.Done == 1) {
            const double first = values.back();
            // The first operand is checked before the second is evaluated, so "ln(0)/0" reports
            // the division by zero and not the logarithm.
            if (divisorFirst && first == 0)
                throw EFormulaException(feDivisionByZero, {});
            // A negative base is refused for every exponent, whole ones included; "(-2)^2" ends
            // here.
            if (node->Kind == fkPower && !(first >= 0))
                throw EFormulaException(feNegativeBase, {first});
            frame.Done = 2;
            frames.push_back({divisorFirst ? node->Left.get() : node->Right.get(), 0});
            continue;
        }
        frames.pop_back();
        // The operand evaluated last is on top. For "6/2" the divisor 2 was pushed first, so
        // second is 6, first is 2, and the swap below gives 6/2 = 3.
        const double second = pop();
        const double first = pop();
        const double left = divisorFirst ? second : first;
        const double right = divisorFirst ? first : second;
        switch (node->Kind) {
        case fkPlus: result(left + right); break;
        case fkMinus: result(left - right); break;
        case fkMultiply: result(left * right); break;
        case fkDivide: result(left / right); break;
        case fkPower:
            // std::pow would give infinity here, which would surface as a general syntax error.
            // 0^0 passes and gives 1.
            if (left == 0 && right < 0)
                throw EFormulaException(feDivisionByZero, {});
            result(std::pow(left, right));
            break;
        default: throw EFormulaException(feSyntaxError, {FFormula});
        }
    }
    return values.back();
}

// Created on first use without an owner, since a static object must not be deleted by a QObject
// parent.
TQXCalcExpress &ProgramFormulaEvaluator()
{
    static TQXCalcExpress instance(nullptr);
    return instance;
}

void InstallFormulaHooks()
{
    TLibHooks &hooks = LibHooks();
    // Returns true on success. A parse error returns false and leaves value alone, while an error
    // raised by Value, such as a division by zero, leaves the hook as an exception.
    hooks.EvaluateFormula = [](const QString &text, double &value) {
        TQXCalcExpress &evaluator = ProgramFormulaEvaluator();
        evaluator.SetFormula(text);
        if (evaluator.HasError())
            return false;
        value = evaluator.Value();
        return true;
    };
    // The result has the opposite sense to the hook above: true means failure. A failure without
    // an error number is returned but not reported.
    hooks.EvaluateFallbackFormula = [](const QString &text, double &value) {
        TFallbackError error;
        const bool failed = EvaluateFallbackFormula(text, value, &error);
        if (failed && error.Number != 0)
            ReportFallbackFormulaError(error);
        return failed;
    };
}
