/*
 * Attaches handlers to a real field so that -1 is entered and displayed as a numbered text.
 * Checking and setting share one recognition rule, so a text the check accepts as calculated is
 * also stored as -1.
 */
#include "rooms/radiators/CalculatedValueText.h"

#include "lib/messages/CheckResult.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"

void ShowMinusOneAsCalculated(TCustomQXField *field, qint64 textNumber, const TCalculatedValueCheck &check)
{
    const auto isCalculated = [textNumber](const QString &text) {
        const QString t = text.trimmed();
        return t == QLatin1String("-1") || t.compare(LoadNumberedText(textNumber), Qt::CaseInsensitive) == 0;
    };
    // The handler keeps its own copy of the check, so anything that check captured by reference
    // must outlive the field. A recognised text gets result 0 without reaching the check.
    field->OnCheckText = [isCalculated, check](TCustomQXField *sender, bool showErrMsg, bool strict,
                                               const QString &text, quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        if (isCalculated(text)) {
            ClearCheckResult();
            result = 0;
            return;
        }
        result = check(sender, text, strict, showErrMsg);
    };
    field->OnSetText = [field, isCalculated](TCustomQXField *, const QString &text, bool &useDefaultProc) {
        useDefaultProc = !isCalculated(text);
        if (!useDefaultProc)
            field->SetAsFloat(-1);
    };
    field->OnGetText = [field, textNumber](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        useDefaultProc = field->GetAsFloat() != -1;
        if (!useDefaultProc)
            text = LoadNumberedText(textNumber);
    };
}
