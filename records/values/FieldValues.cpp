/*
 * Prepares one text for a semicolon-separated line, quoting it only when it holds a special
 * character.
 */
#include "records/values/FieldValues.h"

QString QuoteExportField(const QString &text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    bool quote = false;
    for (QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString inner = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a;"b" becomes "a;""b""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// ------------------------------------------------------------------ streams

// ------------------------------------------------------------------ exports and pasting
