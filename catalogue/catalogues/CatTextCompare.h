#pragma once
// The one text comparison of catalogues: the program's collation (lib/text/TextCollator). Sorting counts case,
// finds ignore it, and the binary search of the finds uses the case-ignoring order, which the
// case-counting one refines (texts equal ignoring case stand next to each other), so that the
// three always agree.
#include <QString>
#include <QStringView>

// -1, 0 or 1, case counting.
int CompareCatTextCase(const QString &a, const QString &b);
// -1, 0 or 1, case ignored.
int CompareCatText(const QString &a, const QString &b);
// Equal ignoring case.
bool SameCatText(const QString &a, const QString &b);
// The hash of a text's key in the find indexes: texts equal ignoring case (SameCatText) always
// share it. Texts of printable ASCII are keyed in lower case; others also without the differences
// the collation ignores.
quint32 CatTextKeyHash(QStringView text);
