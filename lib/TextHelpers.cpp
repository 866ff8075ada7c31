#include "lib/TextHelpers.h"

#include "lib/CommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

const QString KPolish = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
const QString KPlain = QStringLiteral("acelnoszzACELNOSZZ");

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool IsBlank(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > ' ')
            return false;
    return true;
}

QStringList ProgramParameters()
{
    QStringList parameters = QCoreApplication::arguments();
    if (!parameters.isEmpty())
        parameters.removeFirst();
    return parameters;
}

} // namespace

QString FoldPolishLetters(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const qsizetype at = KPolish.indexOf(c);
        if (at >= 0)
            c = KPlain[at];
    }
    return out;
}

QString ToIdentifierChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        if (!keep)
            c = QLatin1Char('_');
    }
    return out;
}

QString RemoveSpaces(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

void EndWithPeriod(QString &text)
{
    if (text.isEmpty())
        return;
    const QChar last = text.back();
    if (last == QLatin1Char(',') || last == QLatin1Char(':'))
        text.back() = QLatin1Char('.');
    else if (last != QLatin1Char('.'))
        text += QLatin1Char('.');
    for (QChar &c : text)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
}

QString ToSafeFileName(const QString &text)
{
    static const QString kept = QStringLiteral("abcdefghijklmnoprstuwvxyz0123456789_$^~!{}%&-()@");
    static const QString folded = QStringLiteral("źóąćęłń");
    static const QString plain = QStringLiteral("zoaceln");
    QString out = text.trimmed().toLower();
    for (QChar &c : out) {
        if (kept.contains(c))
            continue;
        const qsizetype at = folded.indexOf(c);
        c = at >= 0 ? plain[at] : QLatin1Char('_');
    }
    return out;
}

bool TextContains(const QString &subText, const QString &text, quint32 options)
{
    QString haystack = (options & tcCaseSensitive) ? text : text.toUpper();
    if (options & tcIgnoreSpaces)
        haystack.remove(QLatin1Char(' '));
    if (subText.isEmpty())
        return true;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = haystack.indexOf(subText, from);
        if (at < 0)
            return false;
        if (!(options & tcWholeWord))
            return true;
        const qsizetype end = at + subText.size();
        const bool freeBefore = at == 0 || !IsWordChar(haystack[at - 1]);
        const bool freeAfter = end >= haystack.size() || !IsWordChar(haystack[end]);
        if (freeBefore && freeAfter)
            return true;
        from = at + 1;
    }
}

int CountOccurrences(const QString &subText, const QString &text)
{
    if (subText.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(subText, from);
        if (at < 0)
            return count;
        ++count;
        from = at + subText.size();
    }
}

QString JoinTextPrefix(const QString &first, const QString &second)
{
    if (!IsBlank(first) && !IsBlank(second) && second.contains(first))
        return first + second;
    return second;
}

QString WithoutAccelerators(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

bool HasCmdLineSwitch(const QString &switchText, const QStringList &parameters)
{
    QString value;
    return FindCmdLineSwitch(switchText, value, parameters);
}

bool HasCmdLineSwitch(const QString &switchText) { return HasCmdLineSwitch(switchText, ProgramParameters()); }

bool IsAppDataRun(bool onlySend, const QStringList &parameters)
{
    if (parameters.isEmpty())
        return false;
    const QString first = parameters.first().toLower();
    return first == QLatin1String("sendappdata") || (!onlySend && first == QLatin1String("getappdata"));
}

bool IsAppDataRun(bool onlySend) { return IsAppDataRun(onlySend, ProgramParameters()); }

QString ReadBuildDate(const QString &folder, int programId, int firmId, int languageId, bool dotted)
{
    auto part = [](int id) {
        const QString digits = QString::number(id).rightJustified(4, QLatin1Char('0'));
        return digits.size() > 4 ? QString() : digits;
    };
    const QString name = part(programId) + QLatin1Char('_') + part(firmId) + QLatin1Char('_') + part(languageId)
                         + QStringLiteral(".txt");
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
    if (line.size() < 9)
        return QString();
    const QString date = line.mid(line.size() - 9, 8);
    if (IsBlank(date))
        return QString();
    return dotted ? date.mid(6, 2) + QLatin1Char('.') + date.mid(4, 2) + QLatin1Char('.') + date.left(4) : date;
}

QString ReadBuildDate(int programId, int firmId, int languageId, bool dotted)
{
    return ReadBuildDate(QCoreApplication::applicationDirPath(), programId, firmId, languageId, dotted);
}
