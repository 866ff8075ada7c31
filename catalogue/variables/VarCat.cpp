/*
 * Turns typed text into numbers with the help of the catalogue's variables, and manages those
 * variables. The conversions are layered: CheckNumberText refuses blank text, TextToNumberInRange
 * tests the bounds, TextToNumberWithSuffix removes the end character, and TextToNumber does the
 * actual conversion, passing formulas to EvalVarFormula. The integer forms run the same path on a
 * double and round at the end. While a formula is evaluated, a file-wide pointer names the
 * catalogue in use. Failures are recorded through the check-result hooks, with a message box where
 * the caller asked for one.
 */
#include "catalogue/variables/VarCat.h"

#include "catalogue/variables/CatVarItem.h"
#include "catalogue/variables/VarFormula.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>

namespace {

constexpr int CheckEmpty = 1;
constexpr int CheckInvalidValue = 5;
constexpr int CheckOutOfRange = 6;
constexpr int CheckFormulaError = 8;
constexpr int ValueKindText = 0;
constexpr int ValueKindReal = 7;
constexpr qint64 TextNoNumber = 199731;   // "In das Feld wurde kein richtiger Zahlenwert eingetragen."
constexpr qint64 TextWrongValue = 199737; // "In dem Feld wurde ein falscher Wert !B%S!b angegeben."

constexpr qint64 TextValueNotInRange = 199744; // "Der eingegebene Wert !B%G!b befindet sich nicht im Bereich %G .. %G."

TVarCat *GEvaluatingCat = nullptr;
TVarCat::TVarCatModifyHook GModifyHook;

// Makes a catalogue the one whose variables the evaluation may use, for the scope's lifetime.
class TEvaluatingScope {
public:
    explicit TEvaluatingScope(TVarCat *cat)
        : FPrevious(GEvaluatingCat)
    {
        // The previous catalogue is restored by the destructor, also when an exception leaves the
        // scope, so a conversion nested in another hands the outer catalogue back.
        GEvaluatingCat = cat;
    }
    ~TEvaluatingScope() { GEvaluatingCat = FPrevious; }
    TEvaluatingScope(const TEvaluatingScope &) = delete;
    TEvaluatingScope &operator=(const TEvaluatingScope &) = delete;

private:
    TVarCat *FPrevious;
};

// Nearest whole number, halves to the even neighbour.

} // namespace

TVarCat::TVarCat(QObject *owner)
    : TCat(owner)
{
    SetSorted(false);
}

TVarCat::~TVarCat()
{
    // Keeps EvaluatingCat from answering a destroyed catalogue.
    if (GEvaluatingCat == this)
        GEvaluatingCat = nullptr;
}

TVarCat *TVarCat::EvaluatingCat() { return GEvaluatingCat; }

bool TVarCat::TextToNumber(const QString &text, double &value)
{
    double v = UndefReal;
    // Blank text and plain numbers are settled here, so only real formulas enter the evaluating
    // scope and the parser.
    if (IsBlankText(text) || TryPlainTextToReal(text, v)) {
        value = IsBlankText(text) ? UndefReal : v;
        HookClearCheckResult();
        return true;
    }
    bool ok = false;
    try {
        TEvaluatingScope scope(this);
        QString message;
        // EvalVarFormula answers true on failure, hence the negation.
        ok = !EvalVarFormula(text, this, v, message);
    } catch (const EFormulaException &e) {
        // Division by zero or a negative base: a failed conversion, never an exception out of it.
        HookRecordCheckFailure(CheckFormulaError, ValueKindReal, text, e.Message());
        ok = false;
    } catch (const std::exception &e) {
        HookRecordCheckFailure(CheckFormulaError, ValueKindReal, text, QString::fromLocal8Bit(e.what()));
        ok = false;
    }
    // An undefined result of an evaluation that did not fail still counts as success; a failed
    // evaluation or a non-finite number gives false, with the value undefined in both cases.
    if (!ok || !std::isfinite(v) || v == UndefReal) {
        value = UndefReal;
        return ok && v == UndefReal;
    }
    value = v;
    HookClearCheckResult();
    return true;
}

namespace {

// Sets the show-messages switch for its lifetime.
using TMessagesScope = TShowMessagesScope;

// The text without the end character; false when the text does not end with it.
bool StripEndChar(const QString &text, QChar endChar, QString &stripped)
{
    // No end character is demanded here, and the text passes through untrimmed.
    if (endChar.isNull() || endChar == QLatin1Char(' ')) {
        stripped = text;
        return true;
    }
    const QString trimmed = text.trimmed();
    if (!trimmed.endsWith(endChar))
        return false;
    // With '%' as end character, " 12 % " is trimmed to "12 %" and yields "12 "; plain "12" is
    // refused.
    stripped = trimmed.left(trimmed.size() - 1);
    return true;
}

} // namespace

bool TVarCat::TextToNumberWithSuffix(const QString &text, bool showMessages, double &value, QChar endChar)
{
    // Lives until the return, so the switch also governs messages raised while TextToNumber runs.
    const TMessagesScope messages(showMessages);
    QString stripped;
    if (!StripEndChar(text, endChar, stripped)) {
        value = UndefReal;
        HookRecordCheckFailure(CheckInvalidValue, ValueKindText, text, {});
        if (showMessages)
            ErrorBoxFmt(TextWrongValue, {text});
        return false;
    }
    return TextToNumber(stripped, value);
}

bool TVarCat::TextToIntWithSuffix(const QString &text, bool showMessages, qint32 &value, QChar endChar)
{
    double v = UndefReal;
    const bool ok = TextToNumberWithSuffix(text, showMessages, v, endChar);
    // Runs on failure too: v is then normally UndefReal and value gets the integer form of
    // undefined, so callers must look at the result and not at value alone.
    value = ReadRealAsInt(v);
    return ok;
}

bool TVarCat::TextToNumberInRange(const QString &text, bool showMessages, double &value, QChar endChar, double min,
                                  double max)
{
    if (!TextToNumberWithSuffix(text, showMessages, value, endChar))
        return false;
    // The bounds are inclusive. An undefined value passes, so blank text is accepted here;
    // CheckNumberText is the entry that refuses it.
    if (value == UndefReal || min > max || (value >= min && value <= max))
        return true;
    HookRecordCheckFailure(CheckOutOfRange, ValueKindReal, text, {});
    if (showMessages)
        ErrorBoxFmt(TextValueNotInRange, {value, min, max});
    // The value keeps the converted number: 150 against 0 to 100 answers false with value 150.
    return false;
}

bool TVarCat::TextToIntInRange(const QString &text, bool showMessages, qint32 &value, QChar endChar, qint32 min,
                               qint32 max)
{
    double v = UndefReal;
    // The range is tested before rounding, so 10.4 fails against a maximum of 10 although it would
    // round to 10.
    const bool ok = TextToNumberInRange(text, showMessages, v, endChar, min, max);
    value = ReadRealAsInt(v);
    return ok;
}

bool TVarCat::CheckNumberText(const QString &text, bool showMessages, double &value, QChar endChar, double min,
                              double max)
{
    const QString trimmed = text.trimmed();
    // Text holding just the end character, such as "%", counts as empty. Without this test it
    // would be stripped to blank and accepted as undefined.
    if (trimmed.isEmpty() || (!endChar.isNull() && trimmed == QString(endChar))) {
        value = UndefReal;
        HookRecordCheckFailure(CheckEmpty, ValueKindReal, text, {});
        if (showMessages)
            ErrorBoxFmt(TextNoNumber, {});
        return false;
    }
    return TextToNumberInRange(text, showMessages, value, endChar, min, max);
}

bool TVarCat::CheckIntText(const QString &text, bool showMessages, qint32 &value, QChar endChar, qint32 min, qint32 max)
{
    double v = UndefReal;
    const bool ok = CheckNumberText(text, showMessages, v, endChar, min, max);
    value = ReadRealAsInt(v);
    return ok;
}

bool TVarCat::TextToIntQuiet(const QString &text, bool showMessages, qint32 &value)
{
    const TMessagesScope messages(showMessages);
    return TextToInt(text, value);
}

bool TVarCat::TextToInt(const QString &text, qint32 &value)
{
    double v = UndefReal;
    const bool ok = TextToNumber(text, v);
    value = ReadRealAsInt(v);
    return ok;
}

bool TVarCat::TextToWord(const QString &text, quint16 &value)
{
    double v = UndefReal;
    const bool ok = TextToNumber(text, v);
    value = ReadRealAsWord(v);
    return ok;
}

bool TVarCat::TextToByte(const QString &text, quint8 &value)
{
    double v = UndefReal;
    const bool ok = TextToNumber(text, v);
    value = ReadRealAsByte(v);
    return ok;
}

bool TVarCat::CheckValueRange(const QString &text, qint64 msgNumber, double min, double max)
{
    double v = UndefReal;
    if (!TextToNumber(text, v))
        return false;
    if (v == UndefReal || min > max || (v >= min && v <= max)) {
        HookClearCheckResult();
        return true;
    }
    HookRecordCheckFailure(CheckOutOfRange, ValueKindReal, text);
    // A negative number suppresses the box, zero selects the standard range text and a positive
    // one names the caller's own text. The failure is recorded in each case.
    if (msgNumber >= 0)
        ErrorBoxFmt(msgNumber > 0 ? msgNumber : TextValueNotInRange, {v, min, max});
    return false;
}

void TVarCat::VariablesChanged()
{
    // Does nothing until a hook has been installed.
    if (GModifyHook)
        GModifyHook(this, UserFields());
}

void TVarCat::SetVarCatModifyHook(TVarCatModifyHook hook) { GModifyHook = std::move(hook); }

namespace {
TVarCat::TVariablesWindowRunner &VariablesWindowRunner()
{
    // A function-local static is built on first use, so a runner can be installed during start-up
    // whatever the order of static initialisation.
    static TVarCat::TVariablesWindowRunner runner;
    return runner;
}
constexpr qint64 TextDuplicateVariable = 199775;
constexpr qint64 TextPredefinedVariable = 200131; // "Die vordefinierte Variable !B%S!b kann nicht gelöscht werden."
constexpr int CheckCustom = 11;
} // namespace

void TVarCat::SetVariablesWindowRunner(TVariablesWindowRunner runner) { VariablesWindowRunner() = std::move(runner); }

qint32 TVarCat::CheckVariableSymbol(const QString &text, const TCatItem *item, bool showMessages)
{
    if (IsBlankText(text))
        return 0;
    // The duplicate test precedes the symbol rule, so a symbol breaking both is reported as a
    // duplicate.
    if (FindOtherByDisplaySymbol(text, item, false)) {
        HookRecordCheckFailure(CheckCustom, 0, text, LoadNumberedTextFmt(TextDuplicateVariable, {text.trimmed()}));
        if (showMessages)
            ErrorBoxFmt(TextDuplicateVariable, {text.trimmed()});
        return CheckCustom;
    }
    return CheckVarSymbol(text, showMessages) ? 0 : CheckCustom;
}

bool TVarCat::DeleteVariable(TCatItem *item, bool showMessages)
{
    if (!item)
        return false;
    if (item->GetPredefinied()) {
        if (showMessages)
            ErrorBoxFmt(TextPredefinedVariable, {item->GetDisplaySymbol()});
        return false;
    }
    // The item must not be used after this call; whoever still links to it has to let go
    // beforehand, as the module's OnDelRow does.
    DeleteItem(item);
    SetModified(true);
    return true;
}

TCatItem *TVarCat::InsertVariable(qint32 row)
{
    // The order is switched off before inserting, so that the chosen row is kept.
    SetSorted(false);
    auto *item = new TCatVarItem;
    // The row is clamped: in a catalogue of three, row 99 becomes 3 and appends, and -1 becomes 0.
    InsertItemAt(qBound(0, row, GetCount()), item);
    SetModified(true);
    return item;
}

bool TVarCat::SelectVariable(QWidget *control, qint32 mode, QString &result, const QString &caption,
                             const QString &explanation, const TCatSetTextFunc &setText, QObject *target)
{
    const auto &runner = VariablesWindowRunner();
    QString chosen;
    // An uninstalled runner counts as a cancelled window.
    const bool ok = runner && runner(*this, control, mode, chosen, caption, explanation);
    // Variables changed in the window reach the fields whatever the window's end.
    VariablesChanged();
    if (!ok || chosen.trimmed().isEmpty()) {
        result.clear();
        return false;
    }
    result = chosen.trimmed();
    if (setText)
        setText(control, target, result);
    return true;
}

bool SelectCatVariable(TVarCat *cat, QWidget *control, qint32 mode, QString &result, const QString &caption,
                       const QString &explanation, const TCatSetTextFunc &setText, QObject *target)
{
    if (!cat) {
        result.clear();
        return false;
    }
    return cat->SelectVariable(control, mode, result, caption, explanation, setText, target);
}
