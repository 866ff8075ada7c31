/*
 * Reads typed entries such as "KV=2.5" into a number and formats such numbers for display. The
 * three parsers share ParseEntry and differ only in prefix and limits; a refusal for a missing
 * value or a value out of range is left in the last check result.
 */
#include "valves/placed/DirectEntries.h"

#include "lib/messages/CheckResult.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/messages/MessageBoxes.h"
#include "records/record/FieldCatalogue.h"

namespace {

// The characters of the value behind the prefix that are read (up to the 258th of the text).
constexpr int KLastValueCharacter = 258;

bool ParseEntry(const QString &text, const QString &prefix, double min, double max, bool valueRequired,
                TFieldVariables *variables, double &value)
{
    const TShowMessagesScope quiet(false);
    // Stays undefined until the last step, so a caller never receives a number that was refused.
    value = UndefReal;
    if (text.left(prefix.size()).toUpper() != prefix)
        return false;
    // The prefix counts towards the limit: after "KV=" up to 255 characters are read, after "DZT="
    // up to 254. What follows is dropped without an error.
    const QString valueText = text.mid(prefix.size(), KLastValueCharacter - prefix.size());
    double v = UndefReal;
    const bool read = variables ? variables->TextToNumber(valueText, v)
                                : EvaluateNumberText(valueText, v) == TNumberEvaluation::neOk;
    if (!read)
        return false;
    TCheckResult &check = LastCheckResult();
    if (IsUndefinedReal(v)) {
        if (valueRequired) {
            check.SetCode(ckMissing);
            return false;
        }
        return true;
    }
    // Written as a negated condition so that a NaN, for which both comparisons are false, is
    // refused too. The limits themselves are accepted.
    if (!(v >= min && v <= max)) {
        check.SetCode(ckOutOfRange);
        check.Min = min;
        check.Max = max;
        check.ValueKind = vkFloat;
        check.Value = v;
        return false;
    }
    value = v;
    return true;
}

} // namespace

bool ParseKvEntry(const QString &text, bool valueRequired, TFieldVariables *variables, double &value)
{
    return ParseEntry(text, QStringLiteral("KV="), 0.01, 1000000.0, valueRequired, variables, value);
}

bool ParseDpEntry(const QString &text, bool valueRequired, TFieldVariables *variables, double &value)
{
    return ParseEntry(text, QStringLiteral("DP="), 0.0, 500000.0, valueRequired, variables, value);
}

bool ParseDztEntry(const QString &text, bool valueRequired, TFieldVariables *variables, double &value)
{
    return ParseEntry(text, QStringLiteral("DZT="), 0.01, 1000000.0, valueRequired, variables, value);
}

QString FormatKvValue(double value)
{
    if (IsUndefinedReal(value))
        return FormatReal(7, 0, value);
    const int decimals = value < 100.0 ? 3 : value < 10000.0 ? 2 : 0;
    return FormatReal(7, decimals, value);
}

QString FormatDpValue(int decimals, double value) { return FormatReal(7, decimals, value); }

QString FormatDztValue(double value) { return FormatReal(7, 1, value); }

int EntryPrefixLength(const QString &text)
{
    // Four characters hold the longest prefix, so only they are upper-cased. A text such as "DZ=5"
    // matches none and gives 0.
    const QString head = text.left(4).toUpper();
    if (head.startsWith(QLatin1String("KV=")) || head.startsWith(QLatin1String("DP=")))
        return 3;
    return head == QLatin1String("DZT=") ? 4 : 0;
}
