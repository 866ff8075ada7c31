/*
 * Reads, shows, steps and checks a number that is kept as text in an entry field. The text itself
 * stores the value: SetValue formats a number into it and TryGetValue parses it again, so digits
 * lost in formatting are gone. FFormula holds what was typed; DoExit takes it from the text before
 * showing the formatted value, and DoEnter puts it back. Blank text and the undefined value stand
 * for each other. Step and the two check methods treat a minimum above the maximum as no limits at
 * all.
 */
#include "controls/gui/edits/NumEdit.h"

#include "records/record/FieldCatalogue.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/LibHooks.h"
#include "lib/system/SystemHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFormat.h"
#include "lib/text/TextLayout.h"

#include <QApplication>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr qint64 KOutOfRange = 3136, KNotANumber = 3161, KNotLogical = 3113, KNoLogicalValue = 3125,
                 KTextNotInList = 3131, KFieldEmpty = 3127;

bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }
bool IsIntegerKind(int kind) { return kind >= 2 && kind <= 5; }
// Kinds 7 and 10 can be stepped too, although SetValue rounds only the integer kinds to whole
// numbers.
bool IsSteppedKind(int kind) { return IsIntegerKind(kind) || kind == 7 || kind == 10; }
// Follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives 4.
double RoundEven(double value) { return std::nearbyint(value); }
} // namespace

// --------------------------------------------------------------------------- TQXCustomNumEdit0

bool TQXCustomNumEdit0::TryGetValue(double &value)
{
    TShowMessagesScope quiet(false);
    value = UndefReal;
    const QString t = text();
    // Blank counts as success with the undefined value. Step relies on this to tell an empty
    // field, which it fills, from an unreadable text, which it leaves alone.
    if (IsBlank(t))
        return true;
    if (TFieldVariables *variables = FieldVariablesOf(GetVarCat()))
        return variables->TextToNumber(t, value);
    if (!TryTextToReal(t, value)) {
        // Puts the undefined value back, because GetValue ignores the result and returns whatever
        // is left here.
        value = UndefReal;
        return false;
    }
    return true;
}

double TQXCustomNumEdit0::GetValue()
{
    double value = UndefReal;
    TryGetValue(value);
    return value;
}

// ---------------------------------------------------------------------------- TQXCustomNumEdit

TQXCustomNumEdit::TQXCustomNumEdit(QWidget *parent) : TQXCustomNumEdit0(parent) { SetValue(UndefReal); }

void TQXCustomNumEdit::SetValue(double x)
{
    QString t;
    if (!IsUndefinedReal(x)) {
        // The small push away from zero turns RoundEven into half-up rounding by magnitude: 2.5
        // becomes 2.50000000001 and rounds to 3, where plain half-to-even would give 2. Numbers
        // beyond the 32-bit range skip the rounding.
        if (IsIntegerKind(GetValueKind()) && std::fabs(x) <= 2147483647.0)
            x = x > 0 ? RoundEven(x + 1e-11) : RoundEven(x - 1e-11);
        t = FormatReal(GetNumLen(), GetNumDecimals(), x);
    }
    // For the undefined value t is still empty here, so the field goes blank. Clearing the error
    // state afterwards means that a caller marking an error must do so after SetValue, as DoExit
    // does.
    SetTextQuietly(t);
    ClearErrorState();
}

void TQXCustomNumEdit::SetCat(QObject *cat)
{
    if (FCat.data() != cat) {
        FCat = cat;
        ShowFormula();
    }
}

void TQXCustomNumEdit::SetFormula(const QString &value)
{
    if (FFormula != value) {
        FFormula = value;
        ShowFormula();
    }
}

// Only the catalogue branch supplies an error text, taken from the last check result. A failure of
// the plain reader leaves error empty, and SetErrorHint then builds its own wording from the text.
bool TQXCustomNumEdit::ConvertText(const QString &t, double &value, QString &error) const
{
    error.clear();
    value = UndefReal;
    if (TFieldVariables *variables = FieldVariablesOf(GetVarCat())) {
        const bool ok = variables->TextToNumber(t, value);
        if (!ok)
            error = LastCheckResult().GetText();
        return ok;
    }
    return TryTextToReal(t, value);
}

void TQXCustomNumEdit::ShowFormula()
{
    QString t = text();
    // With focus, or without a formula, the current text is kept and merely padded again below, so
    // typing is not overwritten by a formatted value.
    if (!hasFocus() && !IsBlank(FFormula)) {
        const int kind = GetValueKind();
        if (kind == 0 || kind == 1 || kind == 11) {
            t = FFormula;
        } else if (kind == 6 || kind == 12) {
            const TTextBoolValues pair = GetLogicalTexts();
            bool value = false;
            // The logical kinds look at the text on show, not at the formula: a match is replaced
            // by the standard wording of the pair, index 1 for true and 0 for false, and anything
            // else falls back to the formula.
            t = TryTextToBoolPair(text(), pair, value) ? pair[value ? 1 : 0] : FFormula;
        } else {
            TShowMessagesScope quiet(false);
            double value = UndefReal;
            QString error;
            ConvertText(FFormula, value, error);
            t = FormatReal(GetNumLen(), GetNumDecimals(), value);
        }
    }
    const int width = GetNumLen();
    switch (TextAlignment()) {
    case 1: t = PadTextLeft(t, width, true); break;
    case 2: t = CenterText(t, width); break;
    default: t = PadTextRight(t, width, true); break;
    }
    SetTextQuietly(t);
}

void TQXCustomNumEdit::Step(bool up)
{
    if (!IsSteppedKind(GetValueKind()))
        return;
    double before = UndefReal;
    if (!TryGetValue(before))
        return; // a text that cannot be read is not stepped
    const QString formulaBefore = FFormula;
    // A read-only field beeps, and a click handler replaces the built-in stepping altogether. In
    // each of these cases the code after the branches still sets the modified flag and reports the
    // click.
    if (isReadOnly()) {
        QApplication::beep();
    } else if (up && OnUpClick) {
        OnUpClick(this);
    } else if (!up && OnDownClick) {
        OnDownClick(this);
    } else {
        const double min = GetMinValue(), max = GetMaxValue();
        const bool ordered = max >= min;
        if (!IsUndefinedReal(before)) {
            const double s = GetIncrement();
            if (std::fabs(s) > 1e-300 && !IsUndefinedReal(s)) {
                // Moves to the nearest multiple of the increment first and then one step on. With
                // increment 5, a value of 7 gives n = 1, so up leads to 10 and down to 0. The test
                // above keeps a zero increment out of this division.
                const double n = RoundEven(before / s);
                const double stepped = up ? s * n + s : s * n - s;
                SetValue(stepped);
                if (ordered && up && stepped > max) {
                    QApplication::beep();
                    SetValue(max);
                } else if (ordered && !up && stepped < min) {
                    QApplication::beep();
                    SetValue(min);
                }
            }
        } else {
            // An empty field starts at the minimum, or at 0 when there are no limits, whichever
            // direction was asked for.
            SetValue(ordered ? min : 0);
        }
    }
    const double after = GetValue();
    // Compares the value read back from the text, so a step that ends on the same shown number,
    // such as one stopped at the maximum, does not count as a change. A handler that altered the
    // formula does.
    setModified(after != before || FFormula != formulaBefore);
    if (OnAfterUpDownClick)
        OnAfterUpDownClick(this);
}

void TQXCustomNumEdit::UpClick() { Step(true); }

void TQXCustomNumEdit::DownClick() { Step(false); }

qint32 TQXCustomNumEdit::GetIntValue()
{
    const double value = GetValue();
    if (IsUndefinedReal(value))
        return qint32(0x80000001);
    if (value > 2147483647.0)
        return 2147483647;
    // The floor lies one above 0x80000001, so a very low number is never mistaken for the
    // undefined marker.
    if (value < -2147483646.0)
        return qint32(0x80000002);
    return qint32(RoundEven(value));
}

quint8 TQXCustomNumEdit::GetByteValue()
{
    const double value = GetValue();
    // 255 therefore has two meanings, a real 255 and no usable value; callers that must tell them
    // apart need GetValue.
    if (IsUndefinedReal(value) || value > 255)
        return 255;
    if (value < 0)
        return 0;
    return quint8(RoundEven(value));
}

void TQXCustomNumEdit::SetErrorHint(const QString &errorText)
{
    QApplication::beep();
    const int kind = GetValueKind();
    const double value = GetValue();
    // Chooses the reason by what can be read: logical kinds get their own texts, a readable number
    // must have missed the limits, and an unreadable one gets the catalogue's error or the "not a
    // number" text.
    if (kind == 6 || kind == 12)
        SetHint(GetRequired() ? LoadNumberedText(KNoLogicalValue) : LoadNumberedTextFmt(KNotLogical, {text()}));
    else if (!IsUndefinedReal(value)) {
        const QVariantList args{value, GetMinValue(), GetMaxValue()};
        SetHint(IsBlank(GetErrorMsg()) ? LoadNumberedTextFmt(KOutOfRange, args) : Format(GetErrorMsg(), args));
    } else if (GetVarCat())
        SetHint(errorText);
    else
        SetHint(LoadNumberedTextFmt(KNotANumber, {text()}));
}

void TQXCustomNumEdit::DoEnter()
{
    TQXCustomNumEdit0::DoEnter();
    if (!IsBlank(FFormula))
        SetTextQuietly(FFormula);
}

void TQXCustomNumEdit::DoExit()
{
    // The typed text has to be saved before SetValue below replaces it with the formatted number.
    FFormula = text();
    TQXCustomNumEdit0::DoExit();
    if (!FNumericCheckPending)
        return;
    bool valid = true;
    QString error;
    {
        TShowMessagesScope quiet(false);
        const QString t = text();
        if (IsBlank(t)) {
            SetValue(UndefReal);
        } else {
            double value = UndefReal;
            if (!ConvertText(t, value, error)) {
                valid = false;
            } else {
                SetValue(value);
                // The range check uses the formatted text, not the typed number. In an integer
                // field with maximum 10, typing 10.4 is shown as 10 and passes.
                const QString shown = text();
                if (TFieldVariables *variables = FieldVariablesOf(GetVarCat()))
                    valid = variables->CheckValueRange(shown, 0, GetMinValue(), GetMaxValue());
                else if (GetMinValue() <= GetMaxValue())
                    valid = CheckRealTextInRange(shown, 0, GetMinValue(), GetMaxValue());
            }
        }
        if (!valid)
            SetErrorHint(error);
        // Without formula support the typed text is dropped, so DoEnter leaves the formatted
        // number in place.
        if (!FormulaEnabled)
            FFormula.clear();
        FTextValid = valid;
        if (!valid) {
            SetColor(GetErrorColor());
            ShowHint = true;
            if (!IsBlank(GetErrorMsg()))
                SetHint(GetErrorMsg());
        }
    }
    update();
}

bool TQXCustomNumEdit::CheckValue(bool showMessages, qint32 messageId)
{
    bool result = true;
    {
        TShowMessagesScope show(showMessages);
        const int kind = GetValueKind();
        const QString t = text();
        if (kind == 0 || kind == 1) {
            result = true;
        } else if (kind == 6 || kind == 12) {
            bool value = false;
            result = GetRequired() ? TextToBoolChecked(t, GetLogicalTexts(), value)
                                   : TryTextToBoolPair(t, GetLogicalTexts(), value);
        } else if (kind == 11) {
            if (GetRequired() && IsBlank(t)) {
                HookRecordCheckFailure(ckMissing, kind, t);
                // The result is set by hand here and below because these branches compare nothing
                // numeric.
                result = false;
            } else if (GetLookUpIndex() == -1) {
                LastCheckResult().SetMessage(quint8(kind), qint32(KTextNotInList), {t});
                result = false;
            }
        } else {
            double value = UndefReal;
            QString error;
            if (!ConvertText(t, value, error)) {
                result = false;
            } else if (GetMinValue() <= GetMaxValue()) {
                // A control with its own message sets the id to 0, and the box after the range
                // check is shown only for that id.
                if (!IsBlank(GetErrorMsg()))
                    messageId = 0;
                result = CheckRealInRange(messageId, value, GetMinValue(), GetMaxValue());
                if (!result && messageId == 0 && !IsBlank(GetErrorMsg()))
                    ErrorBoxTextFmt(GetErrorMsg(), {value, GetMinValue(), GetMaxValue()});
            }
        }
    }
    // Runs after the message scope has closed, and only for a visible control, so a silent check
    // never moves the focus.
    if (!result && showMessages && isVisible())
        FocusControlOnPage(this);
    return result;
}

bool TQXCustomNumEdit::CheckRequiredValue(bool showMessages, qint32 messageId)
{
    const int kind = GetValueKind();
    if (kind == 6 || kind == 12 || kind == 11)
        return CheckValue(showMessages, messageId);
    // What remains after this line is plain text of kinds 0 and 1, and numbers that are required.
    if (!GetRequired() && kind > 1)
        return CheckValue(showMessages, messageId);
    bool result = true;
    {
        TShowMessagesScope show(showMessages);
        const QString t = text();
        if (kind == 0 || kind == 1) {
            if (GetRequired() && IsBlank(t)) {
                ErrorBoxFmt(KFieldEmpty, {});
                result = false;
            }
        } else {
            double value = UndefReal;
            QString error;
            // A blank text skips the conversion and stays undefined, which leaves the verdict to
            // the required-range check.
            if (!IsBlank(t) && !ConvertText(t, value, error)) {
                result = false;
            } else if (GetMinValue() <= GetMaxValue()) {
                if (!IsBlank(GetErrorMsg()))
                    messageId = 0;
                result = CheckRealRequiredInRange(messageId, value, GetMinValue(), GetMaxValue());
                // An undefined value has no number to put into the control's own message, so that
                // box is left out.
                if (!result && !IsUndefinedReal(value) && messageId == 0 && !IsBlank(GetErrorMsg()))
                    ErrorBoxTextFmt(GetErrorMsg(), {value, GetMinValue(), GetMaxValue()});
            }
        }
    }
    if (!result && showMessages && isVisible())
        FocusControlOnPage(this);
    return result;
}

void TQXCustomNumEdit::wheelEvent(QWheelEvent *event)
{
    // Only the sign counts: one event makes one step however far the wheel turned. Accepting the
    // event keeps a scrolling parent from moving as well.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        UpClick();
    else if (delta < 0)
        DownClick();
    event->accept();
}

// ------------------------------------------------------------------------------------ TNumEdit

TNumEdit::TNumEdit(QWidget *parent) : TQXCustomNumEdit(parent)
{
    // The base constructor has already blanked the text, since virtual calls made there do not
    // reach this class yet.
    SetTextQuietly(QStringLiteral("0"));
}

void TNumEdit::SetNumFP(quint8 value)
{
    if (FNumFP != value) {
        FNumFP = value;
        // Reads the number back from the text and formats it anew. Going from 2 decimals to 0 and
        // back turns 1.23 into 1 and then 1.00.
        SetValue(GetValue());
    }
}

void TNumEdit::SetNumLen(quint8 value)
{
    if (FNumLen != value) {
        FNumLen = value;
        SetValue(GetValue());
    }
}

void TNumEdit::SetBtnStyle(TBtnStyle value)
{
    FBtnStyle = value;
    UpdateButton();
}
