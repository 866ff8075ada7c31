#pragma once
// Number pictures of the numeric fields: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal separator, "," thousands grouping, ";" separates the sections for
// positive, negative and zero values; quoted text ("..." or '...') and any other character are
// copied as they are.
#include <QString>

// Value formatted by Picture with the shown decimal and thousands separators. With a negative
// section the value is shown without its sign; a value that rounds to zero takes the zero section
// when there is one. An empty picture gives the shortest text of the value.
QString FormatFloatPicture(const QString &picture, double value);
