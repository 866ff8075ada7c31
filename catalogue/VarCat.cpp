/*
 * Turns typed text into numbers, letting expressions use the variables of one catalogue. The
 * integer, word and byte readers and the range check all go through TextToNumber, which points the
 * shared GEvaluatingCat at this catalogue only while an expression is evaluated. A successful
 * conversion clears the recorded check result. The modify hook, also shared, is called when
 * variables change.
 */
#include "catalogue/VarCat.h"

#include "lib/LibHooks.h"
#include "lib/UndefinedValues.h"

#include <cmath>

namespace {

constexpr int CheckOutOfRange = 6;
constexpr int ValueKindReal = 7;
constexpr qint64 TextValueNotInRange = 199744; // "Der eingegebene Wert !B%G!b befindet sich nicht im Bereich %G .. %G."

TVarCat *GEvaluatingCat = nullptr;
TVarCat::TVarCatModifyHook GModifyHook;

// Makes a catalogue the one whose variables the evaluation may use, for the scope's lifetime.
class TEvaluatingScope {
public:
    // Remembering the previous catalogue lets evaluations nest: the inner scope hands the outer
    // one back.
    explicit TEvaluatingScope(TVarCat *cat)
        : FPrevious(GEvaluatingCat)
    {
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
    if (GEvaluatingCat == this)
        GEvaluatingCat = nullptr;
}

TVarCat *TVarCat::EvaluatingCat() { return GEvaluatingCat; }

bool TVarCat::TextToNumber(const QString &text, double &value)
{
    double v = UndefReal;
    // Blank text succeeds with UndefReal, and a plain number needs no variables, so neither enters
    // the scope below.
    if (IsBlankText(text) || TryPlainTextToReal(text, v)) {
        value = IsBlankText(text) ? UndefReal : v;
        HookClearCheckResult();
        return true;
    }
    bool ok = false;
    {
        TEvaluatingScope scope(this);
        ok = TryTextToReal(text, v);
    }
    // Infinite and NaN results count as failures, and the check result is not cleared for them.
    if (!ok || !std::isfinite(v)) {
        value = UndefReal;
        return false;
    }
    value = v;
    HookClearCheckResult();
    return true;
}

bool TVarCat::TextToInt(const QString &text, qint32 &value)
{
    double v = UndefReal;
    const bool ok = TextToNumber(text, v);
    // Written on failure too, from UndefReal, so the return value must be tested.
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
    // Undefined values pass, and min above max switches the check off: 1 and 0 accept every
    // number.
    if (v == UndefReal || min > max || (v >= min && v <= max)) {
        HookClearCheckResult();
        return true;
    }
    HookRecordCheckFailure(CheckOutOfRange, ValueKindReal, text);
    // A negative message number fails without a box, 0 shows the general range text, a positive
    // one its own.
    if (msgNumber >= 0)
        HookErrorBoxFmt(msgNumber > 0 ? msgNumber : TextValueNotInRange, {v, min, max});
    return false;
}

void TVarCat::VariablesChanged()
{
    if (GModifyHook)
        GModifyHook(this, UserFields());
}

// One hook serves all catalogues; setting an empty one turns the calls off.
void TVarCat::SetVarCatModifyHook(TVarCatModifyHook hook) { GModifyHook = std::move(hook); }

bool TVarCat::SelectVariable(QWidget *, qint32, QString &result, const QString &, const QString &,
                             const TCatSetTextFunc &, QObject *)
{
    result.clear();
    return false;
}

bool SelectCatVariable(TVarCat *cat, QWidget *control, qint32 mode, QString &result, const QString &caption,
                       const QString &explanation, const TCatSetTextFunc &setText, QObject *target)
{
    // No catalogue gives the same answer as TVarCat's own SelectVariable: an empty result and
    // false.
    if (!cat) {
        result.clear();
        return false;
    }
    return cat->SelectVariable(control, mode, result, caption, explanation, setText, target);
}
