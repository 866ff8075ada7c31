/*
 * Looks up numbered texts in a hash that is built from the generated entry array on the first
 * call, and derives other forms of a text from it: formatted, with placeholders replaced, or cut
 * at bars. The lookups use only the low 16 bits of a number, so numbers with different high parts
 * share one text. The pass that fills the hash also collects the conflicts; nothing changes the
 * table after that.
 */
#include "lib/text/NumberedTexts.h"

#include "lib/text/NumberedTextEntries.h"
#include "lib/text/TextFormat.h"

#include <QHash>

namespace {

struct TTextTable {
    QHash<quint16, QString> Entries;
    QStringList Conflicts;

    // The texts stay where the build wrote them; the table only refers to them.
    TTextTable()
    {
        Entries.reserve(NumberedTextEntryCount);
        for (qsizetype i = 0; i < NumberedTextEntryCount; ++i) {
            const TNumberedTextEntry &line = NumberedTextEntries[i];
            // Size counts UTF-16 units, not bytes.
            const QString text = QString::fromRawData(reinterpret_cast<const QChar *>(line.Text), line.Size);
            auto it = Entries.find(line.Entry);
            // The first text of an entry wins. An equal repeat is dropped silently; a differing
            // one is recorded with its source line.
            if (it != Entries.end()) {
                if (*it != text)
                    Conflicts << QStringLiteral("%1:%2: entry %3")
                                     .arg(QString::fromLatin1(NumberedTextFiles[line.File]))
                                     .arg(line.Line)
                                     .arg(line.Entry);
                continue;
            }
            Entries.insert(line.Entry, text);
        }
    }
};

const TTextTable &Table()
{
    static const TTextTable table;
    return table;
}

} // namespace

QString LoadNumberedText(qint64 number) { return Table().Entries.value(quint16(number & 0xFFFF)); }

bool HasNumberedText(qint64 number) { return Table().Entries.contains(quint16(number & 0xFFFF)); }

QString LoadNumberedTextFmt(qint64 number, const QVariantList &args) { return Format(LoadNumberedText(number), args); }

QStringList NumberedTextConflicts() { return Table().Conflicts; }

QString ReplacePlaceholders(const QString &text, const TPlaceholderPairs &pairs)
{
    QString result = text;
    // Each pass works on the output of the one before, so a later pair also matches text that an
    // earlier replacement put in, and an {ENTER} brought in by a replacement still becomes a line
    // break.
    for (const auto &[placeholder, replacement] : pairs) {
        if (!placeholder.isEmpty())
            result.replace(placeholder, replacement, Qt::CaseInsensitive);
    }
    result.replace(QStringLiteral("{ENTER}"), QStringLiteral("\n"), Qt::CaseInsensitive);
    return result;
}

QString LoadStrReplacing(qint64 number, const TPlaceholderPairs &pairs)
{
    return ReplacePlaceholders(LoadNumberedText(number), pairs);
}

QString LoadStrEnter(qint64 number) { return ReplacePlaceholders(LoadNumberedText(number), {}); }

QString BarsToLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return result;
}

QString BarField(const QString &text, int n)
{
    if (n < 0)
        return QString();
    const QStringList fields = text.split(QLatin1Char('|'));
    return n < fields.size() ? fields[n] : QString();
}

QString HintShortPart(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString HintLongPart(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return (bar < 0 ? hint : hint.mid(bar + 1)).trimmed();
}

int MessageLevelOfId(qint64 number)
{
    if (number >= 0x90000 || number < 0)
        return 0;
    // For example 199741 is 0x30C3D: the high part is 3, which gives level 4. A high part of 8
    // gives level 3.
    static constexpr int levels[9] = {0, 1, 2, 4, 5, 6, 7, 8, 3};
    const qint64 high = number >> 16;
    return high >= 1 && high <= 8 ? levels[high] : 0;
}
