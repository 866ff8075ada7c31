/*
 * Takes a weather text file apart line by line and turns the pieces into numbers. Fetching a line
 * advances one shared counter, and every failure reports that counter, so the pieces of a line
 * have to be parsed before the next line is fetched.
 */
#include "project/climate/MeteoTextNumbers.h"

#include "lib/messages/Exceptions.h"
#include "lib/text/NumberedTexts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace {
const QLocale &NumberLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        // Without the reject option the C locale takes a comma as a group separator and reads
        // "1,234" as 1234; here such text fails.
        c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return c;
    }();
    return locale;
}
} // namespace

double MeteoDataType(const QString &prefix)
{
    static const char *const kinds[] = {"iso", "wec", "tmy", "try", "cwy", "hsy"};
    for (int i = 0; i < 6; ++i)
        if (prefix == QLatin1String(kinds[i]))
            return i;
    return 0;
}

bool TMeteoTextReader::AtEnd() const { return FText.atEnd(); }

QString TMeteoTextReader::NextLine()
{
    ++FLine;
    QString line;
    if (!FText.readLineInto(&line))
        Fail();
    return line;
}

QStringList TMeteoTextReader::NumbersOfLine(int count)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList numbers = NextLine().split(blanks, Qt::SkipEmptyParts);
    if (numbers.size() < count)
        Fail();
    return numbers;
}

QString TMeteoTextReader::ValueAfterColon()
{
    const QString line = NextLine();
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        Fail();
    return line.mid(colon + 1).trimmed();
}

double TMeteoTextReader::Real(const QString &text, bool allowComma) const
{
    QString number = text.trimmed();
    // "3,5" becomes 3.5, while "1,234.5" turns into "1.234.5" and fails.
    if (allowComma)
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = NumberLocale().toDouble(number, &ok);
    // The parser also accepts "inf" and "nan", which must not pass as measured values.
    if (!ok || !std::isfinite(value))
        Fail();
    return value;
}

qint32 TMeteoTextReader::Integer(const QString &text) const
{
    bool ok = false;
    const qint32 value = NumberLocale().toInt(text.trimmed(), &ok);
    if (!ok)
        Fail();
    return value;
}

void TMeteoTextReader::Fail(qint64 number) const
{
    throw EConvertError(LoadNumberedTextFmt(number, {FLine}));
}
