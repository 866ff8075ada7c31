#include "lib/text/TextCollator.h"

#include <QLocale>

namespace {

QCollator MakeCollator(Qt::CaseSensitivity sensitivity)
{
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(sensitivity);
    return collator;
}

} // namespace

const QCollator &TextCollator(Qt::CaseSensitivity sensitivity)
{
    thread_local const QCollator sensitive = MakeCollator(Qt::CaseSensitive);
    thread_local const QCollator insensitive = MakeCollator(Qt::CaseInsensitive);
    return sensitivity == Qt::CaseSensitive ? sensitive : insensitive;
}

int CollateTexts(const QString &a, const QString &b, Qt::CaseSensitivity sensitivity)
{
    const int c = TextCollator(sensitivity).compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
