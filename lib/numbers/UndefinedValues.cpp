/*
 * Converts numbers between integer widths, reals, variants and texts while keeping "no value"
 * apart from real numbers: each type has its own reserved marker, which conversions translate and
 * arithmetic either skips or passes on. Numbers become text through TDecimal, whose digits
 * FixedText and ScientificText round and lay out for FormatReal and its relatives. The
 * TryTextTo... readers go the other way: EvaluateNumberText yields a real, using the formula hooks
 * when they are set, and the ReadRealAs... functions narrow it. A return of true can therefore
 * still come with an undefined or out-of-range marker in the result. Both directions depend on the
 * current DecimalSeparator.
 */
#include "lib/numbers/UndefinedValues.h"

#include "lib/numbers/NumericFunctions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/system/LibHooks.h"
#include "lib/text/TextCollator.h"
#include "lib/text/TextFormat.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Check-result kinds and value kinds recorded by the readers.
constexpr int CheckEmpty = 1;
constexpr int CheckInvalidValue = 5;
constexpr int CheckFormulaError = 8;
constexpr int ValueKindBoolean = 6;
constexpr int ValueKindReal = 7;

// Text numbers for ErrorBoxFmt: the first for a text that matches neither word of the pair, with
// that text as argument, the second for a blank text where a value is required.
constexpr qint64 TextNotBoolean = 199721;
constexpr qint64 TextNoBoolean = 199733;

// Significant decimal digits carried by shown numbers.
constexpr int ShownDigits = 15;

// The formatters test this before they touch the digits, because ToDecimal needs a finite number
// and a marker must not be printed as a value.
bool IsDefinedFinite(double x) { return x != UndefReal && std::isfinite(x); }

// A magnitude as decimal digits: value = 0.d0 d1 d2 ... x 10^PointPos. Digits past the end are 0.
struct TDecimal {
    std::string Digits;
    int PointPos = 1;

    // Indexes outside the digits read as '0', negative ones too. FixedText relies on this for the
    // zeros between the point and the first digit of a small fraction.
    char At(int i) const { return i >= 0 && i < int(Digits.size()) ? Digits[size_t(i)] : '0'; }

    // Keeps the digits before index Keep, rounding half away from zero.
    void RoundAt(int keep)
    {
        // No digit lies at or after Keep, so nothing is cut; the missing digits read as zeros
        // anyway.
        if (keep >= int(Digits.size()))
            return;
        // The value is below a tenth of the last kept place, so it rounds to zero: the empty
        // digits then read as '0' everywhere.
        if (keep < 0) {
            Digits.clear();
            return;
        }
        const bool up = Digits[size_t(keep)] >= '5';
        Digits.resize(size_t(keep));
        if (!up)
            return;
        // Carry through trailing nines. With 9.96 (digits 996, PointPos 1) and Keep 2, the 6
        // rounds up, 99 turns into 00, and the '1' put in front gives 100 with PointPos 2, which
        // is 10.0. Keep 0 also ends there: 0.6 becomes 1.
        int i = keep - 1;
        while (i >= 0 && Digits[size_t(i)] == '9') {
            Digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++Digits[size_t(i)];
        } else {
            Digits.insert(Digits.begin(), '1');
            ++PointPos;
        }
    }
};

// Magnitude must be finite and not negative: the text of an infinity or NaN has no 'E' to stop at.
// The value is first reduced to ShownDigits digits, so later rounding sees the decimal number a
// user would read: 1.005 is stored slightly below that, yet gives 100500... and shows as 1.01 with
// two decimals.
TDecimal ToDecimal(double magnitude)
{
    TDecimal d;
    if (magnitude == 0) {
        d.Digits = "0";
        d.PointPos = 1;
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", ShownDigits - 1, magnitude);
    const char *e = std::strchr(buf, 'E');
    // Only digits are copied, so the decimal point printed by the C locale does not matter.
    for (const char *p = buf; p != e; ++p)
        if (*p >= '0' && *p <= '9')
            d.Digits += *p;
    // The printed form has one digit before the point and TDecimal has none, hence the + 1: 1234.5
    // prints with exponent 3 and gets PointPos 4.
    d.PointPos = std::atoi(e + 1) + 1;
    return d;
}

// Pads only; a text longer than Width comes back uncut, so callers that need a hard limit must
// shorten it themselves.
QString RightAligned(const QString &text, int width)
{
    return text.size() < width ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
}

// " d.ddddE+dddd" with N = W - 8 significant digits (2..18), right-aligned in W.
QString ScientificText(double x, int width)
{
    // Sign, point, 'E', exponent sign and four exponent digits take 8 places. Width 12 leaves 4
    // digits, so 1234.5 becomes " 1.235E+0003". A width below 10 still gives 10 characters, and
    // digits beyond ShownDigits are zeros.
    const int n = qBound(2, width - 8, 18);
    TDecimal d = ToDecimal(std::fabs(x));
    if (std::fabs(x) != 0)
        d.RoundAt(n);
    // Read after RoundAt, since a carry such as 9.99 to 10.0 raises PointPos and with it the
    // exponent.
    const int exponent = std::fabs(x) == 0 ? 0 : d.PointPos - 1;
    QString text;
    text += x < 0 ? QLatin1Char('-') : QLatin1Char(' ');
    text += QLatin1Char(d.At(0));
    text += QLatin1Char('.');
    for (int i = 1; i < n; ++i)
        text += QLatin1Char(d.At(i));
    text += QLatin1Char('E');
    text += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += QString::number(std::abs(exponent)).rightJustified(4, QLatin1Char('0'));
    return width > n + 8 ? RightAligned(text, width) : text;
}

// The digits of X rounded to D decimals (half away from zero), "." as point, right-aligned in W.
QString FixedText(double x, int decimals, int width)
{
    // Huge values switch to scientific form, so the result of this function is not always free of
    // an exponent.
    if (std::fabs(x) >= 1e36)
        return ScientificText(x, width);
    decimals = qBound(0, decimals, 60);
    TDecimal d = ToDecimal(std::fabs(x));
    // PointPos digits stand before the point, so this keeps the integer part plus the wanted
    // decimals. For 0.05 with two decimals PointPos is -1 and one digit is kept; the loop below
    // then reads index -1 as '0' and index 0 as '5'.
    d.RoundAt(d.PointPos + decimals);
    QString text;
    if (x < 0)
        text += QLatin1Char('-');
    if (d.PointPos <= 0) {
        text += QLatin1Char('0');
    } else {
        for (int i = 0; i < d.PointPos; ++i)
            text += QLatin1Char(d.At(i));
    }
    if (decimals > 0) {
        text += QLatin1Char('.');
        for (int i = 0; i < decimals; ++i)
            text += QLatin1Char(d.At(d.PointPos + i));
    }
    return RightAligned(text, width);
}

QString Spaces(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

// Changes the first point only; the layout code works with "." throughout and this is its last
// step.
QString WithDecimalSeparator(QString text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = DecimalSeparator();
    return text;
}

// Trims the characters up to U+0020 at both ends.
QStringView TrimmedView(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// [+-]digits[.digits][(e|E)[+-]digits] with at least one mantissa digit.
bool IsPlainNumber(const std::string &s, bool allowFraction)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (allowFraction && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (allowFraction && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// A character outside ASCII empties the whole result, which IsPlainNumber then refuses; nothing is
// dropped silently from the middle of a number.
std::string PlainAscii(const QString &text)
{
    const QStringView t = TrimmedView(text);
    std::string s;
    s.reserve(size_t(t.size()));
    for (QChar c : t) {
        if (c.unicode() > 0x7F)
            return {};
        s += char(c.unicode());
    }
    return s;
}

// Rounds a real to a 32-bit integer; the caller has checked the range.
qint32 RoundToInt32(double v) { return qint32(std::nearbyint(v)); }

} // namespace

// ----------------------------------------------------------------------------------------------

ERangeError::ERangeError() : Exception(QStringLiteral("Range check error")) {}

bool IsBlankText(QStringView text) { return TrimmedView(text).isEmpty(); }

// The marker is exchanged rather than widened, because later tests compare exactly with UndefReal.
double SingleToReal(float v) { return v == UndefSingle ? UndefReal : double(v); }

double IntToReal(qint32 v) { return v == UndefInt ? UndefReal : double(v); }

float RealToSingle(double v)
{
    if (v == UndefReal)
        return UndefSingle;
    // Only finite values are range-checked; infinities and NaN pass on to the float.
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw ERangeError();
    return float(v);
}

qint32 RealToInt(double v)
{
    if (v == UndefReal)
        return UndefInt;
    const double r = std::nearbyint(v);
    // Written as a negated range test so that NaN, for which every comparison is false, raises as
    // well. The check follows the rounding, so 2147483647.4 is still accepted.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ERangeError();
    return qint32(r);
}

qint32 SingleToInt(float v)
{
    // Must come before the widening, as RealToInt knows only the marker of the real type.
    if (v == UndefSingle)
        return UndefInt;
    return RealToInt(double(v));
}

// In this group each narrow type is tested against its own marker first; a plain cast would turn
// "no value" into an ordinary number.
qint32 SmallIntToInt(qint16 v) { return v == UndefSmallInt ? UndefInt : qint32(v); }

qint32 ShortIntToInt(qint8 v) { return v == UndefShortInt ? UndefInt : qint32(v); }

qint32 ByteToInt(quint8 v) { return v == UndefByte ? UndefInt : qint32(v); }

qint32 WordToInt(quint16 v) { return v == UndefWord ? UndefInt : qint32(v); }

qint8 IntToShortInt(qint32 v)
{
    if (v == UndefInt)
        return UndefShortInt;
    if (v < -128 || v > 127)
        throw ERangeError();
    return qint8(v);
}

// Unlike RealToWord this never raises: anything outside 0..255, NaN included, becomes undefined.
// The range is tested before rounding, so 255.4 and -0.3 are undefined too.
quint8 RealToByte(double v)
{
    if (v == UndefReal || !(v >= 0 && v <= 255))
        return UndefByte;
    return quint8(std::nearbyint(v));
}

quint8 IntToByte(qint32 v)
{
    if (v == UndefInt || v < 0 || v > 255)
        return UndefByte;
    return quint8(v);
}

quint16 RealToWord(double v)
{
    if (v == UndefReal)
        return UndefWord;
    // Rounding comes first, so -0.4 becomes 0 and 65535.4 becomes 65535; values still outside then
    // raise.
    const double r = std::nearbyint(v);
    if (!(r >= 0 && r <= 65535))
        throw ERangeError();
    return quint16(r);
}

// The two ends differ: a negative value becomes undefined, one above 65535 raises.
quint16 IntToWord(qint32 v)
{
    if (v == UndefInt || v < 0)
        return UndefWord;
    if (v > 65535)
        throw ERangeError();
    return quint16(v);
}

quint16 ByteToWord(quint8 v) { return v == UndefByte ? UndefWord : quint16(v); }

// An undefined value counts as inside the range, so a caller that requires a value must test for
// that separately.
bool IsRealInRange(double value, double min, double max)
{
    return value == UndefReal || (min <= value && value <= max);
}

bool IsRealInRangeTol(double value, double min, double max, double tol)
{
    return IsRealInRange(value, min - tol, max + tol);
}

bool IsIntInRange(qint32 value, qint32 min, qint32 max)
{
    return value == UndefInt || (min <= value && value <= max);
}

bool RealsWithin(double a, double b, double eps) { return std::fabs(a - b) <= eps; }

qint32 ClampMagnitude(qint32 value, qint32 limit)
{
    // Widened to 64 bits because the magnitude of -2147483648 does not fit in 32. Limit is
    // expected not to be negative; with 100, -250 becomes -100.
    if (qAbs(qint64(value)) > qint64(limit))
        return value > 0 ? limit : -limit;
    return value;
}

void ClampPercent(double &value)
{
    if (value == UndefReal)
        return;
    if (value < 0)
        value = 0;
    else if (value > 100)
        value = 100;
}

// Rounds half away from zero, with the threshold at 0.499 instead of 0.5 to absorb binary error:
// 1.005 with two decimals scales to about 100.49999999999999 and still becomes 1.01. The undefined
// marker is not recognised here, so callers must filter it.
double RoundToDecimals(int decimals, double x)
{
    const double scale = std::pow(10.0, qMax(0, decimals));
    const double t = x * scale;
    const double whole = std::trunc(t);
    double r;
    if (std::fabs(t - whole) - 0.5 < -0.001)
        r = whole;
    else
        r = t > 0 ? whole + 1 : whole - 1;
    return r / scale;
}

// Terms without a value are skipped, and the first usable term turns an undefined sum into a
// number. A sum over nothing but undefined terms therefore stays undefined instead of showing 0.
void AddReal(double &sum, double x)
{
    if (x == UndefReal || x == UnlimitedReal)
        return;
    if (sum == UndefReal)
        sum = 0;
    sum += x;
}

void AddInt(qint32 &sum, qint32 x)
{
    if (x == UndefInt || x == IntAboveRange)
        return;
    if (sum == UndefInt)
        sum = 0;
    // Added as unsigned numbers, where overflow wraps around; signed overflow would be undefined
    // behaviour.
    sum = qint32(quint32(sum) + quint32(x));
}

// The parameters are copies, so A serves as the running sum. 5 and undefined give 5 here, while
// AddRealStrict gives undefined.
double SumReal(double a, double b)
{
    AddReal(a, b);
    return a;
}

double SumReal3(double a, double b, double c)
{
    AddReal(a, b);
    AddReal(a, c);
    return a;
}

// From here on one undefined operand makes the whole result undefined, in contrast to the sums
// above.
double AddRealStrict(double a, double b) { return a == UndefReal || b == UndefReal ? UndefReal : a + b; }

double MulReal(double a, double b) { return a == UndefReal || b == UndefReal ? UndefReal : a * b; }

double MulReal3(double a, double b, double c)
{
    return a == UndefReal || b == UndefReal || c == UndefReal ? UndefReal : a * b * c;
}

double MulIntReal(qint32 i, double x) { return i == UndefInt || x == UndefReal ? UndefReal : x * i; }

double ScaleReal(double value, double factor) { return value == UndefReal ? UndefReal : value * factor; }

// A zero divisor gives the undefined marker, so no infinity enters later calculations.
double DivReal(double a, double b)
{
    return a == UndefReal || b == UndefReal || b == 0 ? UndefReal : a / b;
}

double DivIntToReal(qint32 a, qint32 b)
{
    // Both operands are converted before dividing, so 7 and 2 give 3.5 and not 3.
    return a == UndefInt || b == UndefInt || b == 0 ? UndefReal : double(a) / double(b);
}

bool IsRealGreater(double a, double b) { return a != UndefReal && b != UndefReal && a > b; }

int CompareInt(qint32 a, qint32 b) { return a < b ? -1 : (a > b ? 1 : 0); }

// NaN compares as equal to everything, and the undefined marker is treated as a plain number.
int CompareReal(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareTextLocale(const QString &a, const QString &b)
{
    return CollateTexts(a, b, Qt::CaseSensitive);
}

// Undefined sorts after all numbers. The equality test comes first so that two undefined values
// are equal, as a consistent sort order needs.
int CompareIntValue(qint32 a, qint32 b)
{
    if (a == b)
        return 0;
    if (a == UndefInt)
        return 1;
    if (b == UndefInt)
        return -1;
    return CompareInt(a, b);
}

// Here undefined sorts before all numbers, the opposite of CompareIntValue.
int CompareByteValue(quint8 a, quint8 b)
{
    if (a == b)
        return 0;
    if (a == UndefByte)
        return -1;
    if (b == UndefByte)
        return 1;
    return a < b ? -1 : 1;
}

// Variants carry no marker: undefined becomes 0 here and in the two functions below, and can't be
// told from a real 0 afterwards.
QVariant IntToVariant(qint32 i) { return i == UndefInt ? QVariant(0) : QVariant(i); }

QVariant RealToVariant(double x)
{
    return x == UndefReal || x == UndefVariantReal ? QVariant(0) : QVariant(x);
}

// Only floating-point and signed integer variants are examined; other types, texts among them, are
// copied unchanged.
void CleanVariant(const QVariant &source, QVariant &dest)
{
    bool undefined = false;
    switch (source.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = source.toDouble();
        undefined = d == UndefReal || d == UndefVariantReal;
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        undefined = source.toLongLong() == UndefInt;
        break;
    default:
        break;
    }
    dest = undefined ? QVariant(0) : source;
}

// ----------------------------------------------------------------------------------------------

QString IntToText(qint32 value, int width)
{
    return value == UndefInt ? Spaces(width) : RightAligned(QString::number(value), width);
}

QString SmallIntToText(qint16 value, int width)
{
    return value == UndefSmallInt ? Spaces(width) : RightAligned(QString::number(value), width);
}

QString WordToText(quint16 value, int width)
{
    return value == UndefWord ? Spaces(width) : RightAligned(QString::number(value), width);
}

QString ByteToText(quint8 value, int width)
{
    return value == UndefByte ? Spaces(width) : RightAligned(QString::number(value), width);
}

// Acts only when the text is exactly "-0" apart from blanks. The minus becomes a space rather than
// being removed, so the column width is kept.
void FixNegativeZero(QString &text)
{
    if (TrimmedView(text) == QLatin1String("-0"))
        text.replace(QLatin1Char('-'), QLatin1Char(' '));
}

// Decimals >= 0 asks for fixed decimals, a negative count for the shortest text that fits. In the
// fixed case Width can still be exceeded when the integer part alone is too long; in the shortest
// case the text is cut to it.
QString FormatReal(int width, int decimals, double x)
{
    if (!IsDefinedFinite(x))
        return Spaces(width);
    QString text;
    if (decimals >= 0) {
        text = FixedText(x, decimals, width);
        // Gives up one decimal for each character too many: 123.456 with three decimals in width 5
        // is two too long, so it is redone with one decimal as 123.5.
        if (width > 0 && text.size() > width)
            text = FixedText(x, qMax(0, decimals - int(text.size() - width)), width);
    } else {
        // RealToShortText calls back into this function, but with 14 decimals, so it takes the
        // fixed branch and the recursion ends there.
        text = RealToShortText(14, x);
        // The decimal separator goes in last; the short text carries it already.
        text.replace(DecimalSeparator(), QLatin1Char('.'));
        if (width > 0 && text.size() > width) {
            // Starts wider than allowed because the blank and the exponent's leading zeros are
            // stripped afterwards, then gives up one digit per try. 123456789 in width 8: the
            // first try leaves 1.2346E+8, nine characters; the next gives 1.235E+8, which fits.
            for (int w = width + 5, tries = 0; w >= width && tries < 6; --w, ++tries) {
                text = ScientificText(x, w);
                if (text.startsWith(QLatin1Char(' ')))
                    text.remove(0, 1);
                const qsizetype e = text.indexOf(QLatin1Char('E'));
                if (e >= 0 && e + 1 < text.size()) {
                    qsizetype digits = e + 2;
                    while (digits < text.size() && text[digits] == QLatin1Char('0'))
                        text.remove(digits, 1);
                    // Every exponent digit was a zero, so the exponent says nothing and is dropped
                    // together with the trailing zeros of the mantissa.
                    if (digits == text.size()) {
                        text.truncate(e);
                        while (text.endsWith(QLatin1Char('0')))
                            text.chop(1);
                    }
                }
                if (text.size() <= width)
                    break;
            }
        }
        text = TrimmedView(text).toString();
        // Last resort when no try was short enough: the text is cut at the right.
        if (width > 0)
            text = text.size() <= width ? RightAligned(text, width) : text.left(width);
    }
    text = WithDecimalSeparator(text);
    FixNegativeZero(text);
    return text;
}

QString RealToShortText(int decimals, double x)
{
    if (!IsDefinedFinite(x))
        return QString();
    // Formats in a generous width and trims the padding, so 2.5 arrives with all its decimals and
    // leaves as "2.5", and 3 leaves as "3".
    QString text = TrimmedView(FormatReal(48, decimals, x)).toString();
    // Trailing zeros only belong to decimals, never to an exponent or a whole number.
    if (text.contains(DecimalSeparator()) && !text.contains(QLatin1Char('E'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('.')) || text.endsWith(DecimalSeparator()))
            text.chop(1);
    }
    return text;
}

QString IntToShortText(qint32 value) { return RealToShortText(14, IntToReal(value)); }

// Fills Width with as many decimals as fit, instead of taking a count from the caller.
QString FormatRealFit(int width, double x)
{
    if (!IsDefinedFinite(x))
        return Spaces(width);
    const int n = x < 0 ? 1 : 0;
    const int e = DecimalExponent(x);
    // Leaves room for the minus, the point and e + 1 integer digits, or a single "0" when e is
    // negative. Width 8 and e = 2 leave 4 decimals: 123.4560. When nothing is left, no decimals
    // are shown and the text may exceed Width.
    const int d = e >= 0 ? width - 2 - e - n : width - 2 - n;
    QString text = FixedText(x, qMax(0, d), width);
    const int used = qMax(width, int(text.size()));
    if (used > 0 && text.size() == used && text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return WithDecimalSeparator(text);
}

QString RealToScientificText(int width, double x)
{
    // Undefined gives an empty text here, not Width blanks as in FormatReal.
    if (!IsDefinedFinite(x))
        return QString();
    QString text = ScientificText(x, width);
    FixNegativeZero(text);
    return text;
}

// ----------------------------------------------------------------------------------------------

bool TryPlainTextToReal(const QString &text, double &value)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    std::string s = PlainAscii(t);
    // Set before the first exit, so a failed call always leaves the undefined marker behind.
    value = UndefReal;
    if (!IsPlainNumber(s, true))
        return false;
    // from_chars accepts a leading minus but no plus.
    if (s[0] == '+')
        s.erase(0, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Also refuses numbers too large for the type, which from_chars reports through ec.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TryPlainTextToInt64(const QString &text, qint64 &value)
{
    std::string s = PlainAscii(text);
    value = UndefInt64;
    if (!IsPlainNumber(s, false))
        return false;
    if (s[0] == '+')
        s.erase(0, 1);
    qint64 v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = v;
    return true;
}

bool TryPlainTextToInt64Ex(const QString &text, bool show, qint64 &value)
{
    TShowMessagesScope scope(show);
    return TryPlainTextToInt64(text, value);
}

namespace {
TNumberEvaluation EvaluateNumberTextRaising(const QString &text, double &value)
{
    // Blank text is a valid entry meaning "no value": success with an undefined result. The
    // TryTextTo... functions below inherit this.
    if (IsBlankText(text)) {
        value = UndefReal;
        return TNumberEvaluation::neOk;
    }
    QString normalised = text;
    const QChar separator = DecimalSeparator();
    // Both marks are unified to the shown separator before the formula hook sees the text: with a
    // comma as separator, "=1.5" is passed on as "1,5".
    if (separator == QLatin1Char('.'))
        normalised.replace(QLatin1Char(','), separator);
    else
        normalised.replace(QLatin1Char('.'), separator);
    normalised.remove(QLatin1Char('='));

    double v = UndefReal;
    const auto &formula = LibHooks().EvaluateFormula;
    const bool ok = formula ? formula(normalised, v) : TryPlainTextToReal(normalised, v);
    if (ok && std::isfinite(v)) {
        value = v;
        return TNumberEvaluation::neOk;
    }
    const auto &fallback = LibHooks().EvaluateFallbackFormula;
    v = UndefReal;
    // The fallback answers true for failure, the reverse of the first hook, and receives the text
    // as typed, not the normalised one.
    const bool failed = fallback ? fallback(text, v) : true;
    if (failed || !std::isfinite(v)) {
        value = UndefReal;
        return TNumberEvaluation::neFailed;
    }
    value = v;
    return TNumberEvaluation::neOk;
}

} // namespace

// A formula that parses but cannot be computed ("10/0", "sqrt(-1)") makes the evaluator raise:
// it is reported through the check result like every other bad text, and the call answers failure.
TNumberEvaluation EvaluateNumberText(const QString &text, double &value)
{
    try {
        return EvaluateNumberTextRaising(text, value);
    } catch (const Exception &e) {
        HookRecordCheckFailure(CheckFormulaError, ValueKindReal, text, e.Message());
    } catch (const std::exception &e) {
        HookRecordCheckFailure(CheckFormulaError, ValueKindReal, text, QString::fromLocal8Bit(e.what()));
    }
    // Reached only after an exception, when the value may not have been set.
    value = UndefReal;
    return TNumberEvaluation::neFailed;
}

bool TryTextToReal(const QString &text, double &value)
{
    return EvaluateNumberText(text, value) == TNumberEvaluation::neOk;
}

// NaN is no number: it reads as undefined, as it must never reach a float-to-integer conversion.
qint32 ReadRealAsInt(double v)
{
    if (v == UndefReal || std::isnan(v))
        return UndefInt;
    if (v > 2147483647.0)
        return IntAboveRange;
    if (v < -2147483646.0)
        return IntBelowRange;
    return RoundToInt32(v);
}

// Negative input reads as 0, and too large input as undefined; IntToWord treats both differently.
// ReadRealAsByte follows the same pattern.
quint16 ReadRealAsWord(double v)
{
    if (v == UndefReal || std::isnan(v) || v > 65535)
        return UndefWord;
    return v < 0 ? 0 : quint16(std::nearbyint(v));
}

quint8 ReadRealAsByte(double v)
{
    if (v == UndefReal || std::isnan(v) || v > 255)
        return UndefByte;
    return v < 0 ? 0 : quint8(std::nearbyint(v));
}

// The return value tells only whether the text was understood. "3000000000" succeeds with
// IntAboveRange, so callers must check the value as well.
bool TryTextToInt(const QString &text, qint32 &value)
{
    double v = UndefReal;
    const bool ok = TryTextToReal(text, v);
    value = ReadRealAsInt(v);
    return ok;
}

bool TryTextToInt64(const QString &text, qint64 &value)
{
    double v = UndefReal;
    const bool ok = TryTextToReal(text, v);
    if (v == UndefReal || std::isnan(v))
        value = UndefInt64;
    else if (v >= 9223372036854775807.0)
        value = Int64AboveRange;
    else if (v <= -9223372036854775806.0)
        value = Int64BelowRange;
    else
        value = qint64(std::nearbyint(v));
    return ok;
}

bool TryTextToWord(const QString &text, quint16 &value)
{
    double v = UndefReal;
    const bool ok = TryTextToReal(text, v);
    value = ReadRealAsWord(v);
    return ok;
}

bool TryTextToByte(const QString &text, quint8 &value)
{
    double v = UndefReal;
    const bool ok = TryTextToReal(text, v);
    value = ReadRealAsByte(v);
    return ok;
}

bool TryTextToCardinal(const QString &text, quint32 &value)
{
    double v = UndefReal;
    const bool ok = TryTextToReal(text, v);
    if (v == UndefReal) {
        value = UndefCardinal;
    } else if (v > 4294967294.0) {
        value = CardinalAboveRange;
    } else if (v < 0) {
        value = 0;
    } else {
        // Inside the range only a plain whole number is accepted.
        qint64 plain = 0;
        // The text itself is parsed again, so "1.5" or a formula is refused even when its value
        // lies in range; a negative or too large result was already settled above.
        if (!TryPlainTextToInt64(text, plain) || plain < 0 || plain > qint64(CardinalAboveRange)) {
            value = UndefCardinal;
            return false;
        }
        value = quint32(plain);
    }
    return ok;
}

bool TryTextToRealEx(const QString &text, bool show, double &value)
{
    // The scope must be a named local: it then lives until the return and covers the whole
    // evaluation.
    TShowMessagesScope scope(show);
    return TryTextToReal(text, value);
}

bool TryTextToIntEx(const QString &text, bool show, qint32 &value)
{
    TShowMessagesScope scope(show);
    return TryTextToInt(text, value);
}

bool TryTextToCardinalEx(const QString &text, bool show, quint32 &value)
{
    TShowMessagesScope scope(show);
    return TryTextToCardinal(text, value);
}

// Blank and unreadable texts both give undefined; use TryTextToReal where the difference matters.
double TextToRealValue(const QString &text)
{
    double v = UndefReal;
    return TryTextToReal(text, v) ? v : UndefReal;
}

qint32 TextToIntValue(const QString &text)
{
    qint32 v = UndefInt;
    return TryTextToInt(text, v) ? v : UndefInt;
}

double TextToRealValueEx(const QString &text, bool show)
{
    TShowMessagesScope scope(show);
    return TextToRealValue(text);
}

// Pair holds the word for false at index 0 and the word for true at index 1. Any beginning of a
// word is enough, in either case: with "no" and "yes", "Y" is true. False is tried first, so it
// wins when both words share the typed beginning. Value stays untouched on failure.
bool TryTextToBool(const QString &text, const TTextBoolValues &pair, bool &value)
{
    const QString t = TrimmedView(text).toString();
    bool result = false;
    bool known = true;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
        || t == QLatin1String("-1"))
        result = true;
    else if (t.isEmpty() || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        result = false;
    else if (QLocale().toLower(pair[0].left(t.size())) == QLocale().toLower(t))
        result = false;
    else if (QLocale().toLower(pair[1].left(t.size())) == QLocale().toLower(t))
        result = true;
    else
        known = false;
    if (!known) {
        HookRecordCheckFailure(CheckInvalidValue, ValueKindBoolean, text);
        ErrorBoxFmt(TextNotBoolean, {text});
        return false;
    }
    value = result;
    // Success clears the recorded check result, so a failure from an earlier text does not linger.
    HookClearCheckResult();
    return true;
}

bool TryTextToBoolPair(const QString &text, TTextBoolValues pair, bool &value)
{
    return TryTextToBool(text, pair, value);
}

// For fields that must be filled in: blank text is reported as a failure here, while TryTextToBool
// reads it as false.
bool TextToBoolChecked(const QString &text, const TTextBoolValues &pair, bool &value)
{
    if (IsBlankText(text)) {
        HookRecordCheckFailure(CheckEmpty, ValueKindBoolean, text);
        ErrorBoxFmt(TextNoBoolean, {});
        return false;
    }
    return TryTextToBool(text, pair, value);
}
