#pragma once
// Checks of field texts and values: the result byte of a check is 0 for success, else the kind of
// the failure (1 to 13); a refusal by a field's own handler adds 64 to the handler's result.
#include <QtGlobal>

constexpr quint8 KHandlerRefusal = 64;
// Whether a result byte lets a text pass where a caller tests validity.
inline bool IsAcceptedCheckResult(quint8 result) { return result == 0 || result == KHandlerRefusal; }
