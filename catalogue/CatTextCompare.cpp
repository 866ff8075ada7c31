#include "catalogue/CatTextCompare.h"

#include "lib/TextCollator.h"
#include "lib/UndefinedValues.h"

namespace {

bool IsAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

int CompareCatTextCase(const QString &a, const QString &b) { return CompareTextLocale(a, b); }

int CompareCatText(const QString &a, const QString &b)
{
    const int r = CollateTexts(a, b, Qt::CaseInsensitive);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool SameCatText(const QString &a, const QString &b)
{
    // Plain letters equal ignoring case are equal for the collation too.
    if (QString::compare(a, b, Qt::CaseInsensitive) == 0)
        return true;
    if (IsAscii(a) && IsAscii(b))
        return false;
    return CollateTexts(a, b, Qt::CaseInsensitive) == 0;
}

QByteArray CatTextKey(const QString &text)
{
    // Texts equal ignoring case mostly share the key; callers test the candidates and fall back to
    // a full search, so the rare texts the collation equates otherwise are still found.
    if (IsAscii(text))
        return text.toLower().toLatin1();
    return text.normalized(QString::NormalizationForm_D).toCaseFolded().toUtf8();
}
