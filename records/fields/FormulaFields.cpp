/*
 * Takes text typed into a numeric field, puts it into the field's formula or its value, and checks
 * such text against the field's limits. A check starts in CheckText, where a handler may decide,
 * and goes on to CheckTextByType, which accepts a pick list's entry or else tests the range. Both
 * leave their details in the shared last check result, so it is cleared before a test and read
 * straight after it. The free functions evaluate a field's formula again and take over a changed
 * formula for fields that store the text themselves.
 */
#include "records/fields/FormulaFields.h"
#include "records/fields/OwnFormula.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/LookUpFields.h"
#include "records/values/FieldChecks.h"

bool IsEmptyNumericText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return IsBlankText(trimmed) || trimmed == QLatin1String("=");
}

// ------------------------------------------------------------------ formula fields

void TQXFormulaField::SetFormulaEnabled(bool value)
{
    SetValueProperty(FFormulaEnabled, value);
}

bool TQXFormulaField::HasNoValue()
{
    if (!GetFormulaEnabled())
        return TQXField::HasNoValue();
    return !IsNull() && IsBlankText(GetFormula());
}

// ------------------------------------------------------------------ numeric fields

TQXNumericField::TQXNumericField(QObject *owner) : TQXFormulaField(owner)
{
    SetAlignment(TAlignmentEx::taRightJustify);
}

void TQXNumericField::SetAsString(const QString &value)
{
    if (value == TwoLineFeeds)
        return;
    if (GetFormulaEnabled())
        SetFormula(value);
    else
        SetFormulaText(value);
}

void TQXNumericField::FillCheckDetails(const QString &text)
{
    TCheckResult &check = LastCheckResult();
    check.Min = GetLowLimit();
    check.Max = GetHighLimit();
    check.Units = GetUnits();
    check.ValueKind = quint8(GetDataKind());
    check.ValueText = text;
}

quint8 TQXNumericField::CheckTextByType(const QString &text, bool strict, bool showErrMsg)
{
    // The kind left in the shared result is read below when a test fails, so one left by an
    // earlier check would be taken for the failure of this text.
    ClearCheckResult();
    TCheckNestingScope nesting(*this);
    // A number kept as a pick list's entry takes the entries' texts as well.
    if (TCustomLookUp *lookUp = LookUp(); lookUp && ValueMode() != TValueMode::vmDefault && !IsBlankText(text) &&
                                          IndexOfLookUpText(lookUp, LookUpReturnStr(), text, false) >= 0)
        return 0;
    quint8 result = 0;
    {
        // Messages are held back only inside this block; the single report to the user comes after
        // the block has ended.
        TShowMessagesScope quiet(false);
        bool passed = true;
        // "=" alone is an empty text, which the range checks pass.
        const bool empty = IsEmptyNumericText(text);
        const QString checked = empty ? QString() : text;
        // A strict check refuses an empty text only while the field itself is null and not
        // calculated. In a field that has a value, "=" goes on to the range check as an empty
        // string.
        if (strict && empty && IsNull() && !GetCalculated()) {
            LastCheckResult().SetCode(ckMissing);
            passed = false;
        } else if (TFieldVariables *cat = GetVarCat()) {
            passed = cat->CheckValueRange(checked, -1, GetLowLimit(), GetHighLimit());
        } else {
            passed = CheckRealTextInRange(checked, -1, GetLowLimit(), GetHighLimit());
        }
        if (!passed) {
            // A failure always carries a kind, so that it cannot pass for a success.
            if (LastCheckResult().Kind() == ckNone)
                LastCheckResult().SetCode(ckInvalidValue);
            result = quint8(LastCheckResult().Kind());
            FillCheckDetails(text);
        }
    }
    if (result != 0 && showErrMsg) {
        LastCheckResult().FieldName = GetCaption();
        ReportCheckResult();
    }
    return result;
}

quint8 TQXNumericField::CheckText(const QString &text, bool strict, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    if (!OnCheckText)
        return CheckTextByType(text, strict, showErrMsg);
    ClearCheckResult();
    quint8 result = 0;
    bool useDefaultProc = false;
    OnCheckText(this, showErrMsg, strict, text.trimmed(), result, useDefaultProc);
    if (result != 0) {
        if (LastCheckResult().Kind() == ckNone)
            LastCheckResult().SetCode(result);
        FillCheckDetails(text);
    }
    // A handler that asks for the default check gives up its own result: CheckTextByType clears
    // the shared details and its answer is returned instead.
    if (useDefaultProc)
        return CheckTextByType(text, strict, showErrMsg);
    return result == 0 ? 0 : quint8(result + KHandlerRefusal);
}

bool TQXNumericField::IsTextValid(bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    if (GetText().trimmed() != QLatin1String("="))
        return TQXFormulaField::IsTextValid(showErrMsg);
    FailFieldCheck(*this, ckMissing, showErrMsg);
    return false;
}

void TQXNumericField::UpdateFieldFromFormula()
{
    ::UpdateFieldFromFormula(*this);
}

bool UpdateFieldFromFormula(TCustomQXField &field)
{
    auto *numeric = qobject_cast<TQXNumericField *>(&field);
    // True here means that there was nothing to evaluate, so a caller sees false only when an
    // evaluation failed.
    if (!numeric || !numeric->GetFormulaEnabled() || !numeric->FormulaAllowed())
        return true;
    return numeric->SetValueFromFormula(numeric->GetFormula());
}

void TakeOwnFormula(TQXFormulaField &field, QString &formula, const QString &text, TControlUpdates update)
{
    if (text == TwoLineFeeds || text == field.GetFormula())
        return;
    // The reference is the caller's own storage, so the new text is already in place while
    // SetFormulaText runs. With formulas switched off it is emptied again afterwards.
    formula = text;
    field.SetFormulaText(text);
    if (!field.GetFormulaEnabled())
        formula.clear();
    field.UpdateControls(update);
}
