/*
 * Turns numbers and variants into text, and expands printf-like specifiers over an argument list.
 * Format reads a specifier in a fixed order (index, minus, width, precision, type), converts the
 * argument as the type asks and passes it to a number formatter; an argument that does not convert
 * is shown as plain text instead. The formatters work with a decimal point internally and put in
 * the current separator at the end. That separator is one global value, from which the thousand
 * separator is derived too.
 */
#include "lib/text/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
QChar GDecimalSeparator = QLatin1Char(',');

QString WithSeparator(QString text)
{
    if (GDecimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), GDecimalSeparator);
    return text;
}

QString FixedText(double value, int precision, bool thousands)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString text = QString::number(value, 'f', qBound(0, precision, 18));
    if (thousands) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString digits = negative ? text.mid(1) : text;
        qsizetype dot = digits.indexOf(QLatin1Char('.'));
        if (dot < 0)
            dot = digits.size();
        // Working leftwards keeps the positions still to come valid. \x01 holds the place of the
        // thousand separator, because WithSeparator would turn a "." put in now into the decimal
        // separator. With a decimal comma, 1234567.5 at precision 2 becomes "1.234.567,50".
        for (qsizetype i = dot - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char('\x01'));
        text = (negative ? QStringLiteral("-") : QString()) + digits;
    }
    text = WithSeparator(text);
    text.replace(QLatin1Char('\x01'), ThousandSeparator());
    return text;
}

QString ScientificText(double value, int precision)
{
    // "-d.ddddE+ddd": precision significant digits, three-digit exponent.
    if (std::isnan(value) || std::isinf(value))
        return FixedText(value, 0, false);
    precision = qBound(1, precision, 18);
    char buf[64];
    // One digit stands before the point, so precision - 1 follow it: 12345.678 with precision 5
    // gives "1.2346E+04", and padding the exponent makes that "1,2346E+004" with a decimal comma.
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, value);
    QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const QChar sign = exponent.at(0);
    QString digits = exponent.mid(1);
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    return WithSeparator(mantissa) + QLatin1Char('E') + sign + digits;
}

bool ToInt64(const QVariant &arg, qint64 &out)
{
    switch (arg.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = arg.toDouble();
        // A fraction is refused, not rounded, so %d with 3.5 falls back to the general text of the
        // number.
        if (!std::isfinite(d) || d != std::trunc(d))
            return false;
        out = qint64(d);
        return true;
    }
    case QMetaType::QString: {
        bool ok = false;
        out = arg.toString().trimmed().toLongLong(&ok);
        return ok;
    }
    default: {
        bool ok = false;
        out = arg.toLongLong(&ok);
        return ok;
    }
    }
}

bool ToDouble(const QVariant &arg, double &out)
{
    bool ok = false;
    if (arg.typeId() == QMetaType::QString) {
        QString t = arg.toString().trimmed();
        // Strings may use a comma or a point, whatever the current separator is.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        out = t.toDouble(&ok);
        return ok;
    }
    out = arg.toDouble(&ok);
    return ok;
}

QString ArgAsText(const QVariant &arg)
{
    switch (arg.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // QVariant's own toString would write a decimal point whatever the separator.
        return FloatToGeneral(arg.toDouble());
    default:
        return arg.toString();
    }
}

} // namespace

QChar DecimalSeparator() { return GDecimalSeparator; }

void SetDecimalSeparator(QChar separator) { GDecimalSeparator = separator; }

QChar ThousandSeparator() { return GDecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','); }

QString FloatToGeneral(double value, int precision)
{
    if (std::isnan(value) || std::isinf(value))
        return FixedText(value, 0, false);
    // Covers negative zero as well, which would otherwise keep its sign.
    if (value == 0)
        return QStringLiteral("0");
    precision = qBound(1, precision, 18);
    char buf[64];
    // This first pass finds the exponent: 9.9996 with precision 4 rounds to "1.000E+01", so the
    // exponent is 1 although the value is below 10.
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, value);
    // Exponent after rounding to the precision.
    const int exponent = std::atoi(std::strchr(buf, 'E') + 1);
    QString text;
    // Fixed notation holds from 0.00001 up to as many integer digits as the precision: with
    // precision 3, 999 stays "999", but 1234567 becomes "1,23E+6" with a decimal comma.
    if (exponent < precision && exponent >= -5) {
        std::snprintf(buf, sizeof buf, "%.*f", qMax(0, precision - 1 - exponent), value);
        text = QString::fromLatin1(buf);
        // Without a point the trailing zeros belong to the integer, as in "100", and must stay.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return WithSeparator(text);
    }
    text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    QString mantissa = text.left(e);
    if (mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    QString exp = QString::number(exponent);
    if (exponent >= 0)
        exp.prepend(QLatin1Char('+'));
    return WithSeparator(mantissa) + QLatin1Char('E') + exp;
}

// Returns the end of a "digits.digits" field that starts at pos, or pos itself when either side of
// the point has no digits.
qsizetype BackwardsFieldEnd(QStringView text, qsizetype pos)
{
    qsizetype i = pos;
    while (i < text.size() && text[i].isDigit())
        ++i;
    if (i == pos || i + 1 >= text.size() || text[i] != QLatin1Char('.') || !text[i + 1].isDigit())
        return pos;
    ++i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    return i;
}

QString Format(const QString &format, const QVariantList &args)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype argIndex = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    auto readNumber = [&](int &value) -> bool {
        if (i < n && format[i] == QLatin1Char('*')) {
            ++i;
            qint64 v = 0;
            if (argIndex < args.size() && ToInt64(args[argIndex], v))
                value = int(qBound<qint64>(0, v, qint64(1000)));
            ++argIndex;
            return true;
        }
        bool any = false;
        value = 0;
        while (i < n && format[i].isDigit()) {
            // The cap at each digit keeps long digit strings from overflowing int.
            value = qMin(value * 10 + format[i].digitValue(), 100000);
            ++i;
            any = true;
        }
        return any;
    };

    while (i < n) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype start = i++;
        if (i < n && format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // index
        {
            // Digits here may be an index or a width, and only a following colon decides. Without
            // one the position goes back and they are read again as the width. After an index the
            // arguments count on from there: "%1:s %s" uses arguments 1 and 2, counted from 0.
            const qsizetype save = i;
            int idx = 0;
            if (readNumber(idx) && i < n && format[i] == QLatin1Char(':')) {
                argIndex = idx;
                ++i;
            } else {
                i = save;
            }
        }
        bool left = false;
        if (i < n && format[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = 0;
        readNumber(width);
        int precision = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            precision = 0;
            readNumber(precision);
        }
        // An unfinished specifier is copied as it stands, so "50%" keeps its percent sign.
        if (i >= n) {
            out += format.mid(start);
            break;
        }
        const char type = char(format[i].toLower().unicode());
        ++i;
        // "%F0.1" is "%0.1F" written backwards.
        if (type == 'f' && width == 0 && precision < 0) {
            const qsizetype after = BackwardsFieldEnd(format, i);
            if (after > i) {
                // For "%F0.1" the field is "0.1", which means width 0 and precision 1. At most six
                // digits a side are converted, so toInt can't overflow.
                const QStringView field = QStringView(format).mid(i, after - i);
                const qsizetype dot = field.indexOf(QLatin1Char('.'));
                width = qMin(field.left(dot).left(6).toInt(), 100000);
                precision = qMin(field.mid(dot + 1).left(6).toInt(), 100000);
                i = after;
            }
        }
        const QVariant arg = argIndex < args.size() ? args[argIndex] : QVariant();
        const bool haveArg = argIndex < args.size();
        // Moves on even when the argument is missing or the type unknown. A missing argument gives
        // an empty text, which is still padded to the width.
        ++argIndex;
        QString text;
        if (haveArg) {
            qint64 iv = 0;
            double dv = 0;
            switch (type) {
            case 'd':
            case 'u':
                if (ToInt64(arg, iv)) {
                    // A negative number is shown by its low 32 bits: -1 gives 4294967295.
                    if (type == 'u' && iv < 0)
                        iv = qint64(quint32(iv));
                    text = QString::number(qAbs(iv));
                    // Precision is the least number of digits. The sign is added after the
                    // padding, so -7 with precision 3 gives "-007".
                    if (precision > 0)
                        text = text.rightJustified(precision, QLatin1Char('0'));
                    if (iv < 0)
                        text.prepend(QLatin1Char('-'));
                } else {
                    text = ArgAsText(arg);
                }
                break;
            case 'x':
                if (ToInt64(arg, iv)) {
                    // Negative numbers use their low 32 bits here too: -1 gives "FFFFFFFF", not
                    // sixteen digits.
                    text = QString::number(quint64(iv < 0 ? quint32(iv) : quint64(iv)), 16).toUpper();
                    if (precision > 0)
                        text = text.rightJustified(precision, QLatin1Char('0'));
                } else {
                    text = ArgAsText(arg);
                }
                break;
            case 'f':
            case 'n':
            case 'm':
                // n and m group the thousands, f does not. Without a precision there are two
                // decimals.
                text = ToDouble(arg, dv) ? FixedText(dv, precision < 0 ? 2 : precision, type != 'f') : ArgAsText(arg);
                break;
            case 'e':
                text = ToDouble(arg, dv) ? ScientificText(dv, precision < 0 ? 15 : precision) : ArgAsText(arg);
                break;
            case 'g':
                text = ToDouble(arg, dv) ? FloatToGeneral(dv, precision < 0 ? 15 : qMax(1, precision)) : ArgAsText(arg);
                break;
            case 's':
                text = ArgAsText(arg);
                // For text the precision is the greatest length, not the least.
                if (precision >= 0 && text.size() > precision)
                    text.truncate(precision);
                break;
            default:
                // Unknown type: keep the specifier as it stands.
                text = format.mid(start, i - start);
                break;
            }
        }
        // Width only pads; a longer text is kept whole.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}
