#pragma once
// Checks of field texts and values: the result byte of a check is 0 for success, else the kind of
// the failure (1 to 13); a refusal by a field's own handler adds 64 to the handler's result.
#include <QtGlobal>

#include <functional>

class TCheckResult;
class TCustomQXField;

constexpr quint8 KHandlerRefusal = 64;
// Whether a result byte lets a text pass where a caller tests validity.
inline bool IsAcceptedCheckResult(quint8 result) { return result == 0 || result == KHandlerRefusal; }

// Records a failed check of Field: Code and the field's data kind, then what Details adds; shown,
// naming the field, when ShowErrMsg is set. Answers Code.
quint8 FailFieldCheck(TCustomQXField &field, quint8 code, bool showErrMsg,
                      const std::function<void(TCheckResult &)> &details = {});
