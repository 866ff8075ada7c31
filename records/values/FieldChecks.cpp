#include "records/values/FieldChecks.h"
#include "lib/items/DatObject.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/QXFieldCore.h"
#include "records/values/ErrorsWriter.h"

quint8 FailFieldCheck(TCustomQXField &field, quint8 code, bool showErrMsg,
                      const std::function<void(TCheckResult &)> &details)
{
    TCheckResult &check = LastCheckResult();
    check.SetCode(code);
    check.ValueKind = quint8(field.GetDataKind());
    if (details)
        details(check);
    if (showErrMsg) {
        check.FieldName = field.GetCaption();
        ReportCheckResult();
    }
    return code;
}

quint8 TCustomQXField::CheckTextByType(const QString &, bool, bool)
{
    ClearCheckResult();
    return 0;
}

quint8 TCustomQXField::CheckTextCode(const QString &text, bool strict, bool showErrMsg, TDatObjectWithCatItemsReferences *&item)
{
    item = nullptr;
    return CheckTextByType(text, strict, showErrMsg);
}

quint8 TCustomQXField::CheckText(const QString &text, bool strict, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    ClearCheckResult();
    if (!OnCheckText)
        return 0;
    quint8 result = 0;
    bool useDefaultProc = false;
    OnCheckText(this, showErrMsg, strict, GetEffectiveCat() ? text.trimmed() : text, result, useDefaultProc);
    if (useDefaultProc)
        return CheckTextByType(text, strict, showErrMsg);
    // 64 from a handler is its word for "acceptable".
    if (result == 0 || result == KHandlerRefusal)
        return result;
    TCheckResult &check = LastCheckResult();
    if (check.Kind() != result)
        check.SetCode(result);
    check.ValueKind = quint8(GetDataKind());
    check.ValueText = text;
    return quint8(result + KHandlerRefusal);
}

quint8 TCustomQXField::CheckLookUpText(const QString &text, bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    if (IsBlankText(text))
        return FailFieldCheck(*this, ckMissing, showErrMsg);
    return CheckText(text, true, showErrMsg);
}

bool TCustomQXField::IsTextValid(bool showErrMsg)
{
    TCheckNestingScope nesting(*this);
    if (GetDataKind() == QXDataKind::Boolean)
        return true;
    auto displayTextValid = [&]() {
        QString display;
        FormatText(display, true);
        return CheckLookUpText(display, showErrMsg) == 0;
    };
    const QString text = GetText();
    if (!text.isEmpty()) {
        const quint8 result = CheckLookUpText(text, showErrMsg);
        if (result != 0 && HasNoValue())
            return displayTextValid();
        return IsAcceptedCheckResult(result);
    }
    if (HasNoValue())
        return displayTextValid();
    return IsAcceptedCheckResult(CheckLookUpText(GetText(), showErrMsg));
}

bool TCustomQXField::IsCurrentTextValid()
{
    return CheckText(GetText(), GetRequired() && !GetReadOnly(), false) == 0;
}

void TCustomQXField::ApplyRequiredMsgLevel()
{
    TCheckResult &check = LastCheckResult();
    if (check.Kind() < ckMissing || check.Kind() > ckNotInList)
        return;
    switch (RequiredMsgLevel()) {
    case TMsgLevel::msglHelp:
        check.Level = 5;
        break;
    case TMsgLevel::msglWarning:
        check.Level = 6;
        break;
    case TMsgLevel::msglSeriousWarning:
        check.Level = 7;
        break;
    case TMsgLevel::msglFatalError:
        check.Level = 8;
        break;
    }
}

void TCustomQXField::BeginValidation()
{
    FValidationStack.append(FValidatingData);
    FValidatingData = AcquireValidatingData();
}

void TCustomQXField::EndValidation()
{
    if (FValidationStack.isEmpty())
        return;
    ReleaseValidatingData(FValidatingData);
    FValidatingData = FValidationStack.takeLast();
}

bool TCustomQXField::RunDataCheck(bool itemValue, const std::function<void()> &report)
{
    BeginValidation();
    bool valid = true;
    try {
        ClearCheckResult();
        bool handled = false;
        if (OnCheckText) {
            QString text = GetText().trimmed();
            if (IsBlankText(text))
                text = GetAsString().trimmed();
            quint8 result = 0;
            bool useDefaultProc = false;
            OnCheckText(this, false, GetRequired(), text, result, useDefaultProc);
            valid = result == 0;
            if (!useDefaultProc) {
                handled = true;
                if (!valid) {
                    // A refusal always carries its reason.
                    TCheckResult &check = LastCheckResult();
                    if (check.Kind() == ckNone) {
                        check.SetCode(result);
                        check.ValueKind = quint8(GetDataKind());
                        check.ValueText = text;
                    }
                    report();
                }
            }
        }
        if (!handled) {
            if (itemValue)
                valid = GetRequired() ? IsTextValidQuiet() : IsCurrentTextValid();
            else if (GetRequired() && !GetCalculated() && GetDataKind() != QXDataKind::Boolean)
                valid = IsTextValidQuiet();
            else
                valid = IsCurrentTextValid();
            if (!valid) {
                if (!itemValue)
                    ApplyRequiredMsgLevel();
                report();
            }
        }
    } catch (...) {
        EndValidation();
        throw;
    }
    EndValidation();
    return valid;
}

bool TCustomQXField::CheckData(qint32 msgId, qint32 number, const QString &param)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldError(msgId, 0, GetMessageCaption(), param, number, GetFieldKey());
    });
}

bool TCustomQXField::CheckDataEx(qint32 msgId, qint32 number, const QVariantList &args)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldErrorFmt(msgId, 0, QStringLiteral("~~"), args, number, GetFieldKey());
    });
}

bool TCustomQXField::CheckItemData(qint32 msgId, qint32 number, const TSymbolParam &symbol, const QVariantList &args)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldErrorSymbol(msgId, 0, GetMessageCaption(), args, symbol, GetFieldKey(),
                                                      number);
    });
}

bool TCustomQXField::CheckItemDataEx(qint32 msgId, qint32 number, const TSymbolParam &symbol1,
                                     const TSymbolParam &symbol2, const QVariantList &args)
{
    return RunDataCheck(false, [&]() {
        GetCurrentErrorsWriter()->AddFieldErrorSymbols(msgId, 0, GetMessageCaption(), args, symbol1, symbol2,
                                                       GetFieldKey(), number);
    });
}

bool TCustomQXField::CheckItemValue(TStreamableObject *item, qint32 msgId, qint32 n1, qint32 n2, qint32 n3, qint32 n4,
                                    const TSymbolParam &symbol, const QVariantList &args)
{
    auto check = [&]() {
        return RunDataCheck(true, [&]() {
            GetCurrentErrorsWriter()->AddFieldErrorOfItem(msgId, 0, GetMessageCaption(), args, symbol, n1, n2, n3,
                                                          n4);
        });
    };
    TCustomQXDBRecord *record = Record();
    if (!record)
        return check();
    record->PushLinkedObject();
    bool valid = false;
    try {
        record->LinkObjectF(item);
        valid = check();
    } catch (...) {
        record->PopLinkedObject();
        throw;
    }
    record->PopLinkedObject();
    return valid;
}
