/*
 * Sorts an insulation text into one of four kinds and converts it for storing, checking and
 * display. These functions share one integer reading, so they agree on what counts as a
 * percentage.
 */
#include "pipes/PipeInsulationEntry.h"

#include "lib/messages/CheckResult.h"
#include "lib/text/TextHelpers.h"

namespace {
// "Die Effektivität der Isolierung muss zwischen 0 und 100 % liegen."
constexpr qint32 TextPercentRange = 519837;

bool ReadInteger(const QString &text, qint32 &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}
} // namespace

TInsulationEntryKind InsulationEntryKind(const QString &text, qint32 &percent)
{
    const QString entry = text.trimmed();
    percent = 0;
    if (entry.isEmpty())
        return ieEmpty;
    if (entry == QLatin1String("-"))
        return ieDash;
    // The number before the sign must be whole: "12.5%" is taken as a symbol. A failed reading
    // leaves percent at 0.
    if (entry.endsWith(QLatin1Char('%')))
        return ReadInteger(entry.chopped(1), percent) ? iePercent : ieSymbol;
    return ReadInteger(entry, percent) ? iePercent : ieSymbol;
}

bool InsulationEntryIsBareInteger(const QString &text)
{
    qint32 value = 0;
    return !text.trimmed().isEmpty() && ReadInteger(text, value);
}

QString InsulationEntryToStore(const QString &text)
{
    return InsulationEntryIsBareInteger(text) ? text.trimmed() + QLatin1Char('%') : text;
}

bool CheckInsulationPercent(const QString &text, bool show)
{
    qint32 percent = 0;
    // Empty, dash and symbol entries fail here too, so callers must sort those out beforehand.
    // "-5" is read as a percentage and then fails the range.
    if (InsulationEntryKind(text, percent) == iePercent && percent >= 0 && percent <= 100) {
        ClearCheckResult();
        return true;
    }
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, TextPercentRange, {});
    check.Failed = true;
    if (show)
        ReportCheckResult();
    return false;
}

QString InsulationEntryDisplay(const QString &text)
{
    qint32 percent = 0;
    // "70" and "70%" both show as two spaces followed by "70%".
    if (InsulationEntryKind(text, percent) == iePercent)
        return QString::number(percent).rightJustified(4, QLatin1Char(' ')) + QLatin1Char('%');
    return text;
}
