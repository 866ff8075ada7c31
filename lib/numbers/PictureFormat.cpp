#include "lib/numbers/PictureFormat.h"

#include "lib/text/TextFormat.h"

#include <QStringList>
#include <cmath>

namespace {

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Walks a section: characters between quotes go to Quoted, the others to Code; the quotes
// themselves go to neither.
template <class Q, class C> void ScanSection(const QString &section, Q &&quoted, C &&code)
{
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                quoted(c);
        } else if (IsQuote(c)) {
            quote = c;
        } else {
            code(c);
        }
    }
}

// The sections of a picture split at ";" outside quotes.
QStringList SplitSections(const QString &picture)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// What the placeholders of one section ask for.
struct TPictureLayout {
    int IntPlaceholders = 0;
    int MinIntDigits = 0; // the placeholders from the first "0" before the point
    int Decimals = 0;
    int MinDecimals = 0; // up to the last "0" after the point
    bool Grouping = false;
    bool HasDigits = false;
};

TPictureLayout AnalyseSection(const QString &section)
{
    TPictureLayout layout;
    bool afterPoint = false;
    bool zeroSeen = false;
    ScanSection(section, [](QChar) {}, [&](QChar c) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (IsPlaceholder(c)) {
            layout.HasDigits = true;
            if (afterPoint) {
                ++layout.Decimals;
                if (c == QLatin1Char('0'))
                    layout.MinDecimals = layout.Decimals;
            } else {
                ++layout.IntPlaceholders;
                zeroSeen = zeroSeen || c == QLatin1Char('0');
                if (zeroSeen)
                    ++layout.MinIntDigits;
            }
        } else if (c == QLatin1Char(',') && !afterPoint) {
            layout.Grouping = true;
        }
    });
    return layout;
}

// The literal text of a section without digit placeholders.
QString LiteralText(const QString &section)
{
    QString out;
    auto append = [&out](QChar c) { out += c; };
    ScanSection(section, append, append);
    return out;
}

// The digits of Magnitude rounded to the section's decimals: integer digits without leading zeros
// (none for a value below 1), fraction digits with all decimals.
void SplitDigits(double magnitude, int decimals, QString &intDigits, QString &fraction)
{
    const QString fixed = QString::number(magnitude, 'f', decimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    intDigits = point < 0 ? fixed : fixed.left(point);
    fraction = point < 0 ? QString() : fixed.mid(point + 1);
    while (intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
}

bool IsZeroText(const QString &intDigits, const QString &fraction)
{
    for (QChar c : intDigits + fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString FormatSection(const QString &section, const TPictureLayout &layout, double magnitude)
{
    if (!layout.HasDigits)
        return LiteralText(section);
    QString intDigits;
    QString fraction;
    SplitDigits(magnitude, layout.Decimals, intDigits, fraction);
    while (intDigits.size() < layout.MinIntDigits)
        intDigits.prepend(QLatin1Char('0'));
    while (fraction.size() > layout.MinDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    auto emitDigit = [&](qsizetype index) {
        out += intDigits[index];
        const qsizetype remaining = intDigits.size() - 1 - index;
        if (layout.Grouping && remaining > 0 && remaining % 3 == 0)
            out += ThousandSeparator();
    };
    auto emitAllDigits = [&]() {
        for (qsizetype i = 0; i < intDigits.size(); ++i)
            emitDigit(i);
    };
    // Integer placeholders take the digits right-aligned; surplus digits go to the first one.
    const qsizetype surplus = intDigits.size() - layout.IntPlaceholders;
    int intIndex = 0;
    int fractionIndex = 0;
    bool afterPoint = false;
    ScanSection(section, [&out](QChar c) { out += c; }, [&](QChar c) {
        if (IsPlaceholder(c) && !afterPoint) {
            if (intIndex == 0)
                for (qsizetype i = 0; i < surplus; ++i)
                    emitDigit(i);
            const qsizetype index = intIndex + surplus;
            if (index >= 0)
                emitDigit(index);
            ++intIndex;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            if (layout.IntPlaceholders == 0)
                emitAllDigits();
            if (!fraction.isEmpty())
                out += DecimalSeparator();
        } else if (IsPlaceholder(c)) {
            if (fractionIndex < fraction.size())
                out += fraction[fractionIndex];
            ++fractionIndex;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // the grouping mark itself is not shown
        } else {
            out += c;
        }
    });
    return out;
}

QString SectionAt(const QStringList &sections, int index)
{
    return index < sections.size() ? sections[index] : QString();
}

} // namespace

QString FormatFloatPicture(const QString &picture, double value)
{
    if (picture.isEmpty() || !std::isfinite(value))
        return FloatToGeneral(value);
    const QStringList sections = SplitSections(picture);
    const QString negative = SectionAt(sections, 1);
    const QString zero = SectionAt(sections, 2);
    const bool useNegative = value < 0 && !negative.isEmpty();
    const QString &section = useNegative ? negative : sections[0];
    const TPictureLayout layout = AnalyseSection(section);

    QString intDigits;
    QString fraction;
    SplitDigits(std::fabs(value), layout.Decimals, intDigits, fraction);
    const bool roundsToZero = IsZeroText(intDigits, fraction);
    if (roundsToZero && !zero.isEmpty())
        return FormatSection(zero, AnalyseSection(zero), 0.0);
    const QString text = FormatSection(section, layout, std::fabs(value));
    // One section for every sign: a negative value (that does not round to zero) shows its minus.
    if (value < 0 && !useNegative && !roundsToZero)
        return QLatin1Char('-') + text;
    return text;
}
