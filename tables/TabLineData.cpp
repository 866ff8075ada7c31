/*
 * Decides whether a cell's text is a number and keeps its value, decimals and alignment in step
 * with that decision. AssignText stores the raw text and hands it to ReadCellNumber; UndefReal in
 * Value then marks a cell that is not a number. GetText follows that mark, so a numeric cell shows
 * its reformatted value rather than the text it was given.
 */
#include "tables/TabLineData.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"

#include <cmath>

// The value argument is written only on success, so a false answer leaves the caller's variable as
// it was.
bool ReadCellNumber(const QString &text, double &value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const QStringView rest = QStringView(text).mid(i);
    if (rest.isEmpty())
        return false;
    for (QChar c : rest) {
        // Digits, sign, point and exponent only: no blanks after the number, no names like "inf".
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E'))
            return false;
    }
    bool ok = false;
    const double v = rest.toString().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

void TTabCelData::AssignText(const QString &text)
{
    Text = text;
    double v = 0;
    bool isNumber = false;
    {
        TShowMessagesScope quiet(false);
        isNumber = ReadCellNumber(text, v);
    }
    if (!isNumber) {
        Value = UndefReal;
        Decimals = 0;
    } else {
        Value = v;
        // " 12.50" trims to 5 characters with the point at index 2, giving 5 - 2 - 1 = 2 decimals.
        const QString trimmed = text.trimmed();
        qsizetype p = trimmed.indexOf(QLatin1Char('.'));
        if (p < 0)
            p = trimmed.indexOf(QLatin1Char(','));
        Decimals = p < 0 ? 0 : qint32(trimmed.size() - p - 1);
    }
    Alignment = IsUndefinedReal(Value) ? 0 : 1;
}

quint32 TTabCelData::GetBackColor() const
{
    return GetKind() == 1 ? LineColors::clSilver : BackColor;
}

QString TTabCelData::GetText() const
{
    if (!IsUndefinedReal(Value))
        return FormatReal(0, Decimals, Value);
    return Text;
}

TCustomCelData *TTabLineData::AddCell()
{
    auto cell = std::make_unique<TTabCelData>();
    TTabCelData *result = cell.get();
    AddCellObject(std::move(cell));
    return result;
}
