/*
 * Converts item symbols to and from base-36 codes, and steps and orders the members of numbered
 * series. The parsers build on one another: the core only reports, ParseSymbol36 adds the check
 * result and the error box, and ParseShortSymbol36 adds a lower limit for codes kept in a word.
 * SymbolNumber and NextNumberedSymbol take the longest digit run as a symbol's number, while
 * AddToNumberInText takes the last one. The insert-before switch is shared state that reverses the
 * default step. Digit values and sums in the series functions saturate instead of overflowing.
 */
#include "lib/text/Symbols.h"

#include "lib/messages/CheckResult.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

#include <limits>

namespace {

bool GInsertNewItemBefore = false;

// Trims spaces and control characters at both ends.
QString TrimText(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

bool IsBlank(const QString &text) { return IsBlankText(text); }

int Base36Digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    return -1;
}

bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The longest run of ASCII digits (the first of equally long runs): start and length, length 0 for none.
void LongestDigitRun(const QString &text, qsizetype &start, qsizetype &length)
{
    start = 0;
    length = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        if (j - i > length) {
            start = i;
            length = j - i;
        }
        i = j;
    }
}

// A run of digits as a 64-bit number; runs too long for 64 bits give the largest value.
qint64 DigitsValue(QStringView digits)
{
    qint64 value = 0;
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        // Tested before the multiplication, because value * 10 + d itself must not overflow.
        if (value > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::numeric_limits<qint64>::max();
        value = value * 10 + d;
    }
    return value;
}

qint64 SaturatingAdd(qint64 a, qint64 b)
{
    qint64 r;
    // A sum can only overflow when both operands have the same sign, so the sign of b tells which
    // end was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

void RecordSymbolFailure(const QString &text, quint8 valueKind, qint64 messageNumber)
{
    TCheckResult &result = LastCheckResult();
    result.SetCode(ckFormulaError);
    result.ValueText = text;
    result.ValueKind = valueKind;
    result.EvaluatorMessage = LoadNumberedTextFmt(messageNumber, {text});
    ErrorBoxFmt(messageNumber, {text});
}

} // namespace

int ParseSymbol36Core(const QString &text, qint32 &value)
{
    if (IsBlank(text)) {
        value = UndefInt;
        return 0;
    }
    qint64 place = 1, sum = 0;
    // Reads from the right, where the place value is 1: "Z1" gives 1 + 35 * 36 = 1261. A space is
    // passed over without using up a place.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' '))
            continue;
        const int digit = Base36Digit(c);
        if (digit < 0)
            return int(i + 1);
        sum += digit * place;
        place *= 36;
        // After five digits place equals 36^5 and is still accepted; a sixth digit makes it 36^6,
        // even when that digit is a leading zero. So on success sum is below 36^5 and fits 32
        // bits.
        if (place > Symbol36Limit)
            return -1;
    }
    value = qint32(sum);
    return 0;
}

int ParseSymbol36(const QString &text, qint32 &value)
{
    if (IsBlank(text)) {
        value = UndefInt;
        ClearCheckResult();
        return 0;
    }
    qint32 code = UndefInt;
    const int result = ParseSymbol36Core(text, code);
    if (result == 0) {
        value = code;
        ClearCheckResult();
        return 0;
    }
    value = UndefInt;
    RecordSymbolFailure(text, vkSymbol, result > 0 ? 199741 : 199742);
    return result;
}

int ParseShortSymbol36(const QString &text, quint16 &value)
{
    qint32 code = UndefInt;
    int result = ParseSymbol36(text, code);
    // ParseSymbol36 has accepted the text and cleared the check result by now, so this failure has
    // to be recorded here. The limit is on the value: "ZZZ" is 46655 and fits, "1000" is 46656 and
    // gives -3.
    if (result == 0 && code != UndefInt && code >= ShortSymbol36Limit) {
        result = -3;
        RecordSymbolFailure(text, vkShortSymbol, 199743);
    }
    value = (code != UndefInt && code >= 0 && code < ShortSymbol36Limit) ? quint16(code) : UndefWord;
    return result;
}

bool TryParseSymbol36(const QString &text, qint32 &value) { return ParseSymbol36(text, value) == 0; }

bool TryParseShortSymbol36(const QString &text, quint16 &value) { return ParseShortSymbol36(text, value) == 0; }

QString IntToBase36(qint64 value, int width)
{
    const int places = width > 0 ? width : 5;
    QString result(places, QLatin1Char(' '));
    if (value != UndefInt) {
        // Negating in unsigned arithmetic also works for the smallest 64-bit value. The sign
        // itself is not shown.
        quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
        QString digits;
        do {
            const int d = int(magnitude % 36);
            digits.prepend(QLatin1Char(d < 10 ? char('0' + d) : char('A' + d - 10)));
            magnitude /= 36;
        } while (magnitude > 0);
        // The digits start at the left and unused places stay blank: 1261 at width 5 gives "Z1"
        // and three spaces. An undefined value leaves the whole width blank.
        for (qsizetype i = 0; i < digits.size() && i < places; ++i)
            result[i] = digits[i];
    }
    return width > 0 ? result : result.trimmed();
}

QString WordToBase36(quint16 value, int width)
{
    return IntToBase36(value == UndefWord ? qint64(UndefInt) : qint64(value), width);
}

void AddToNumberInText(QString &text, qint64 delta, int maxLength)
{
    if (IsBlank(text))
        return;
    qsizetype end = text.size();
    while (end > 0 && !IsDigit(text[end - 1]))
        --end;
    QString result;
    if (end == 0) {
        result = QString::number(delta) + text;
    } else {
        qsizetype start = end;
        while (start > 0 && IsDigit(text[start - 1]))
            --start;
        qint64 number = DigitsValue(QStringView(text).mid(start, end - start));
        // With delta 10, "R-5x" is read as -5 and becomes "R5x". Leading zeros are not kept:
        // "R007" plus 1 gives "R8".
        if (start > 0 && text[start - 1] == QLatin1Char('-')) {
            --start;
            number = -number;
        }
        result = text.left(start) + QString::number(SaturatingAdd(number, delta)) + text.mid(end);
    }
    if (maxLength > 0 && result.size() > maxLength)
        result.truncate(maxLength);
    text = result;
}

bool InsertNewItemBefore() { return GInsertNewItemBefore; }

void SetInsertNewItemBefore(bool value) { GInsertNewItemBefore = value; }

int DefaultNumberStep() { return GInsertNewItemBefore ? -100 : 100; }

qint64 SymbolNumber(const QString &text)
{
    if (IsBlank(text))
        return NoSymbolNumber;
    const QString t = TrimText(text).toUpper();
    bool marked = false;
    qint64 base = 0;
    if (t.startsWith(QLatin1Char('-'))) {
        marked = true;
    } else if (t.startsWith(QLatin1Char('0')) || t.startsWith(QLatin1Char('O'))) {
        marked = true;
        // A leading 0 or O shifts the negated number down by 10^9: "-5" gives -5, but "05" gives
        // -1000000005.
        base = -1000000000;
    }
    qsizetype start, length;
    LongestDigitRun(t, start, length);
    // A mark without digits, such as "-" alone, counts as 0.
    if (length == 0)
        return marked ? 0 : NoSymbolNumber;
    const qint64 n = DigitsValue(QStringView(t).mid(start, length));
    return marked ? SaturatingAdd(base, -n) : n;
}

int CompareSymbols(const QString &a, const QString &b, bool byLength)
{
    qint64 na = SymbolNumber(a), nb = SymbolNumber(b);
    // Two negative numbers are compared by magnitude, so "-3" comes before "-5", and both come
    // before "R1". The smallest 64-bit value has no positive counterpart and is replaced by the
    // largest.
    if (na < 0 && nb < 0) {
        na = na == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -na;
        nb = nb == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -nb;
    }
    if (na != nb)
        return na < nb ? -1 : 1;
    if (byLength && a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return CompareTextLocale(a, b);
}

QString FitSymbolParts(const QString &prefix, const QString &middle, const QString &suffix, int maxLength)
{
    QString p = prefix, s = suffix;
    if (maxLength > 0) {
        // "ROOM", "100" and "A" within 6 are two characters too long, which gives "RO100A".
        qsizetype excess = p.size() + middle.size() + s.size() - maxLength;
        if (excess > 0) {
            const qsizetype cut = qMin(excess, p.size());
            p.chop(cut);
            excess -= cut;
        }
        if (excess > 0)
            s.chop(qMin(excess, s.size()));
    }
    return p + middle + s;
}

bool NextNumberedSymbol(const QString &text, int maxLength, QString &result, int step)
{
    if (IsBlank(text)) {
        result = text;
        return false;
    }
    const QString t = TrimText(text);
    // A step below 1 asks for the default, which is itself negative while new items go before.
    if (step < 1)
        step = DefaultNumberStep();
    if (t == QLatin1String("-")) {
        result = QStringLiteral("0");
        return true;
    }
    if (t == QLatin1String("0") || t == QLatin1String("O")) {
        result = QString::number(step);
        return true;
    }
    qsizetype start, length;
    LongestDigitRun(t, start, length);
    if (length == 0) {
        result = FitSymbolParts(QString(), QString::number(step), t, maxLength);
        return true;
    }
    const bool marked = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('0')) || t.startsWith(QLatin1Char('O'));
    qint64 n = DigitsValue(QStringView(t).mid(start, length));
    if (!marked) {
        result = FitSymbolParts(t.left(start), QString::number(SaturatingAdd(n, step)), t.mid(start + length), maxLength);
    } else if (n < step) {
        // The number is too small to take a whole step, so only the mark is dropped: with step
        // 100, "-50" becomes "50".
        result = t.mid(1);
    } else {
        // Here the run includes the leading 0 mark, which must stay in front: "0250" is split into
        // "0" and 250 and, with step 100, gives "0150".
        if (start == 0) {
            ++start;
            --length;
            n = DigitsValue(QStringView(t).mid(start, length));
        }
        // With a positive step the number after a minus grows, "-250" to "-350", while after 0 or
        // O it shrinks.
        const qint64 next = t.startsWith(QLatin1Char('-')) ? SaturatingAdd(n, step) : SaturatingAdd(n, -qint64(step));
        result = FitSymbolParts(t.left(start), QString::number(next), t.mid(start + length), maxLength);
    }
    return true;
}
