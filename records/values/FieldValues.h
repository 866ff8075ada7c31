#pragma once
// The values of fields in streams, in the settings store and in semicolon-separated export lines.
#include <QString>

// One field of a semicolon-separated line: enclosed in double quotes, with inner quotes doubled,
// when it holds a ";", a quote or a line break; else unchanged (RFC 4180 quoting with ";" as the
// separator). Export values are plain, one-line fields.
QString QuoteExportField(const QString &text);
// Text number of the diagnostic for a stored value that its field refused.
constexpr qint64 KRefusedStoredValueText = 331431;
