/*
 * Files a refused check in the shared last result in a fixed order: code and data kind first, then
 * the caller's details, and the caption just before the report.
 */
#include "records/values/FieldChecks.h"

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
