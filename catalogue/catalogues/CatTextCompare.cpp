#include "catalogue/catalogues/CatTextCompare.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextCollator.h"

namespace {

// FNV-1a over UTF-16 units.
constexpr quint32 KHashStart = 2166136261u;
inline quint32 HashUnit(quint32 hash, char16_t unit) { return (hash ^ unit) * 16777619u; }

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

quint32 CatTextKeyHash(QStringView text)
{
    // Printable ASCII, the usual symbol: the key is the text in lower case.
    quint32 hash = KHashStart;
    bool plain = true;
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F) {
            plain = false;
            break;
        }
        if (u >= u'A' && u <= u'Z')
            u += 0x20;
        hash = HashUnit(hash, u);
    }
    if (plain)
        return hash;
    // Otherwise what the collation does not tell apart ignoring case must not count either:
    // compatibility forms (full width, superscripts, ligatures), case, and the characters it
    // ignores (controls, format characters such as the soft hyphen).
    const QString folded = text.toString().normalized(QString::NormalizationForm_KD).toCaseFolded();
    hash = KHashStart;
    for (QChar c : folded) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        hash = HashUnit(hash, c.unicode());
    }
    return hash;
}
