#pragma once
// The one collator of the program: every sort and every comparison of texts that follows the
// language's order uses it. The program's texts are German, so it collates German (Germany),
// whatever the user's locale; one instance per thread and case sensitivity. Tests take their
// expected orders from it.
#include <QCollator>

#include <string>

const QCollator &TextCollator(Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// -1, 0 or 1 by the collator.
int CollateTexts(const QString &a, const QString &b, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// Appends the collator's sort key of text to keys, ended by a zero byte: keys compared as unsigned
// bytes (strcmp) order their texts as the collator does, and equal keys mean equal texts. False,
// with keys unchanged, when the collator gives no such keys.
bool AppendSortKey(const QString &text, std::string &keys, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
