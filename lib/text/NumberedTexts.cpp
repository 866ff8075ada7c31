#include "lib/text/NumberedTexts.h"

#include "lib/text/TextFormat.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

struct TTextTable {
    QHash<quint16, QString> Entries;
    QStringList Conflicts;

    static QString Unescape(QStringView text)
    {
        if (!text.contains(QLatin1Char('\\')))
            return text.toString();
        QString out(text.size(), Qt::Uninitialized);
        QChar *to = out.data();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                const QChar e = text[++i];
                *to++ = e == QLatin1Char('n') ? QChar(u'\n') : e == QLatin1Char('r') ? QChar(u'\r')
                      : e == QLatin1Char('t') ? QChar(u'\t') : e;
            } else {
                *to++ = c;
            }
        }
        out.truncate(to - out.constData());
        return out;
    }

    TTextTable()
    {
        const QDir dir(QStringLiteral(":/texts"));
        const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString content = QString::fromUtf8(file.readAll());
            int lineNo = 0;
            for (QStringView line : QStringView(content).split(QLatin1Char('\n'))) {
                ++lineNo;
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
                if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                const qsizetype tab = line.indexOf(QLatin1Char('\t'));
                if (tab <= 0)
                    continue;
                bool ok = false;
                const qint64 number = line.left(tab).toLongLong(&ok);
                if (!ok)
                    continue;
                const quint16 entry = quint16(number & 0xFFFF);
                const QString text = Unescape(line.mid(tab + 1));
                auto it = Entries.find(entry);
                if (it != Entries.end()) {
                    if (*it != text)
                        Conflicts << QStringLiteral("%1:%2: entry %3").arg(name).arg(lineNo).arg(entry);
                    continue;
                }
                Entries.insert(entry, text);
            }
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
    static constexpr int levels[9] = {0, 1, 2, 4, 5, 6, 7, 8, 3};
    const qint64 high = number >> 16;
    return high >= 1 && high <= 8 ? levels[high] : 0;
}
