#pragma once
// The one collator of the program: every sort and every comparison of texts that follows the
// language's order uses it. The program's texts are German, so it collates German (Germany),
// whatever the user's locale; one instance per thread and case sensitivity.
#include <QCollator>

const QCollator &TextCollator(Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// -1, 0 or 1 by the collator.
int CollateTexts(const QString &a, const QString &b, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
