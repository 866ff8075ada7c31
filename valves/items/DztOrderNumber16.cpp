/*
 * Reads and writes the fixed-width pieces of 16-bit rows: zero-padded texts, counts that are
 * checked before use, and prices that may be undefined. Reading uses the stream's own decoder when
 * it has one and FromAnsi otherwise, while writing goes through ToAnsi.
 */
#include "valves/items/DztOrderNumber16.h"

#include "lib/collections/IntSets.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/CodePage.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr qint64 KInvalidCountText = 199660;
constexpr int KOrderNumberBytes16 = 21;
} // namespace

QString ReadOrderNumber16(TObjectStream &stream)
{
    char number[KOrderNumberBytes16];
    stream.ReadBuffer(number, KOrderNumberBytes16);
    // The search stops after 20 bytes, so a field without a closing zero still gives a bounded
    // text.
    const qsizetype length = qsizetype(strnlen(number, KOrderNumberBytes16 - 1));
    const TObjectStream::TAnsiDecoder decoder = stream.AnsiDecoder();
    return decoder ? decoder(number, length) : FromAnsi(number, length);
}

void WriteOrderNumber16(TObjectStream &stream, QString number)
{
    if (number.size() > KOrderNumberBytes16 - 1) {
        // The 22 characters "12-34/56 78-90 1234567" become the 17 of "12345678901234567" and need
        // no cut. A number of 20 characters or fewer keeps its separators.
        for (const char c : {' ', '-', '/', '\\'})
            number.remove(QLatin1Char(c));
        number.truncate(KOrderNumberBytes16 - 1);
    }
    char bytes[KOrderNumberBytes16] = {};
    const QByteArray ansi = ToAnsi(number);
    std::memcpy(bytes, ansi.constData(), size_t(std::min<qsizetype>(ansi.size(), KOrderNumberBytes16 - 1)));
    stream.Write(bytes, KOrderNumberBytes16);
}

qint32 CheckedCount16(TObjectStream &stream, qint64 count, qint64 itemBytes, const QString &className)
{
    const qint64 left = stream.BytesLeft();
    // A negative BytesLeft gives no limit from the stream, which leaves the qint32 range. With 100
    // bytes left and 18-byte items, 5 is the highest count accepted.
    const qint64 most = left >= 0 ? left / std::max<qint64>(itemBytes, 1) : 0x7FFFFFFF;
    if (count < 0 || count > most)
        throw EObjectStream(LoadNumberedTextFmt(KInvalidCountText, {count, className, most}));
    return qint32(count);
}

qint32 ReadCheckedArray16(TObjectStream &stream, qint64 itemBytes, const QString &className)
{
    return CheckedCount16(stream, ReadArrayHeader16(stream), itemBytes, className);
}

QString ReadFixedText16(TObjectStream &stream, int width)
{
    QByteArray bytes(width, '\0');
    stream.ReadBuffer(bytes.data(), width);
    // A text may fill the whole width with no zero after it.
    const qsizetype length = qsizetype(strnlen(bytes.constData(), size_t(width)));
    const TObjectStream::TAnsiDecoder decoder = stream.AnsiDecoder();
    return decoder ? decoder(bytes.constData(), length) : FromAnsi(bytes.constData(), length);
}

void WriteFixedText16(TObjectStream &stream, const QString &text, int width)
{
    QByteArray bytes(width, '\0');
    const QByteArray ansi = ToAnsi(text);
    std::memcpy(bytes.data(), ansi.constData(), size_t(std::min<qsizetype>(ansi.size(), width)));
    stream.Write(bytes.constData(), width);
}

double ReadPrice48(TObjectStream &stream)
{
    // 40 bits of mantissa do not hold -1e17 exactly.
    const double value = stream.ReadReal48();
    // The tolerance is 1e17 / 2^38, about 363,798, which is wider than the Real48 step of 131,072
    // at that size.
    return std::fabs(value - UndefReal) <= -UndefReal * 0x1p-38 ? UndefReal : value;
}

double ScaledIfDefined(double value, double factor) { return IsUndefinedReal(value) ? value : value * factor; }
