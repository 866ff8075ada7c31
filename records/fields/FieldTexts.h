#pragma once
// Texts of fields: fitting a text to a column width by alignment, and the helpers the field's
// caption, units, value and hint texts share.
#include "records/record/QXDBRecord.h"

#include <QString>

// The text fitted to Width: left and right justified texts are trimmed, padded and cut, centred
// ones trimmed and centred, unjustified ones padded or cut without trimming.
QString FitTextToWidth(const QString &text, int width, TAlignmentEx alignment);
// Every "%U" (case ignored) replaced by the units followed by "!=".
QString ReplaceUnitsPlaceholder(const QString &text, const QString &units);
// The units as plain text: markup removed.
QString PlainUnits(const QString &units);
// Pads a text that holds markup to Width by the width of its plain text; never cuts it.
QString PadMarkupText(const QString &text, int width, TAlignmentEx alignment);
