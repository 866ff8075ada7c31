/*
 * Trims, pads, centres, shortens and wraps text for layouts whose widths count characters, and
 * forms file names and project paths. PadTextRight, PadTextLeft and CenterText first trim the
 * text, then take their blanks from SpaceText, which accepts a negative count. Word wrap rests on
 * SplitLineAtWidth, which cuts off one line; CountWrappedLines and WrappedLine call it again on
 * the rest, so both break a text at the same places. Nothing is kept between calls.
 */
#include "lib/text/TextLayout.h"

#include "lib/text/TextHelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>

namespace {

// Control characters and the plain space count as blank; a no-break space (U+00A0) does not, so it
// survives trimming.
bool IsTrimmed(QChar c) { return c.unicode() <= 0x20; }

QString Trimmed(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsTrimmed(text[b]))
        ++b;
    while (e > b && IsTrimmed(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// The file name with its extension replaced: the last "." of the name part, else appended.
QString ChangeFileExt(const QString &fileName, const QString &extension)
{
    // A dot inside a folder name is no extension: "a.b/c" with ".TMP" gives "a.b/c.TMP", because
    // the last dot stands before the last slash.
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return fileName.left(dot) + extension;
    return fileName + extension;
}

} // namespace

void TrimVar(QString &text) { text = Trimmed(text); }

QString TrimTrailingSpaces(const QString &text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.left(e);
}

QString TrimLeadingSpaces(const QString &text)
{
    qsizetype b = 0;
    while (b < text.size() && text[b] == QLatin1Char(' '))
        ++b;
    return text.mid(b);
}

QString StripAmpersands(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

void StripAccelerators(QString &text) { text = WithoutAccelerators(text); }

QChar LastCharOf(const QString &text) { return text.isEmpty() ? QChar(0) : text.back(); }

bool IsDateText(const QString &text, bool required)
{
    const QString t = Trimmed(text);
    if (t.isEmpty())
        return !required;
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    QStringList formats{format};
    // Day and month with or without a leading zero, the year with two or four digits.
    format.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    formats << format;
    // The test for "yyyy" comes first, as it also contains "yy", which would otherwise be doubled
    // to eight letters.
    if (format.contains(QLatin1String("yyyy")))
        formats << QString(format).replace(QLatin1String("yyyy"), QLatin1String("yy"));
    else
        formats << QString(format).replace(QLatin1String("yy"), QLatin1String("yyyy"));
    for (const QString &f : formats)
        if (QDate::fromString(t, f).isValid())
            return true;
    return false;
}

QString SpaceText(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

QString PadTextRight(const QString &text, int width, bool cut)
{
    const QString t = Trimmed(text);
    // Without cut a longer text is returned whole. The limit of 0 keeps a negative width from
    // reaching left(), which would return the entire text.
    if (cut && t.size() >= width)
        return t.left(qMax(0, width));
    return t + SpaceText(width - int(t.size()));
}

QString PadTextLeft(const QString &text, int width, bool cut)
{
    const QString t = Trimmed(text);
    if (cut && t.size() >= width)
        return t.left(qMax(0, width));
    return SpaceText(width - int(t.size())) + t;
}

QString PadOrCutRight(const QString &text, int width)
{
    // A width of zero or less sets no limit here: the text comes back unchanged.
    if (text.size() < width || width <= 0)
        return text + SpaceText(width - int(text.size()));
    return text.left(width);
}

QString CenterText(const QString &text, int width)
{
    const QString t = Trimmed(text);
    const int length = int(t.size());
    if (length < width || width <= 0) {
        // With width 7 and a text of 2 characters, 2 spaces go left and 3 right.
        const int left = (width - length) / 2;
        return SpaceText(left) + t + SpaceText(width - length - left);
    }
    return t.left(width);
}

QString EllipsisLeft(const QString &text, int width)
{
    if (text.size() > width)
        return QStringLiteral("...") + text.right(qMax(0, width - 3));
    return PadTextRight(text, width, true);
}

QString ShortenFileName60(const QString &path)
{
    if (path.size() <= 60)
        return path;
    const QString name = QFileInfo(path).fileName();
    if (name.size() > 60)
        return name;
    return QStringLiteral("...") + path.right(58);
}

void SplitLineAtWidth(const QString &text, int width, int &lineLength, QString &rest)
{
    const int length = int(text.size());
    int remembered = -1;
    int breakAt = -1;
    // For "aaa bbb ccc", width 7 meets a space exactly at 7 and gives "aaa bbb"; width 5 falls
    // back to the space at 3. A first word longer than the width is not cut: the line runs on to
    // the space after it.
    for (int i = 0; i < length && breakAt < 0; ++i) {
        if (text[i] != QLatin1Char(' '))
            continue;
        if (i == width)
            breakAt = i;
        else if (i > width)
            breakAt = remembered >= 0 ? remembered : i;
        else
            remembered = i;
    }
    // The last word has no space after it, so the loop cannot notice that it passes the width:
    // "aaa bbb" with width 5 breaks at 3 here.
    if (breakAt < 0 && length > width && remembered >= 0)
        breakAt = remembered;
    if (breakAt < 0) {
        lineLength = length;
        rest.clear();
        return;
    }
    lineLength = breakAt;
    int next = breakAt + 1;
    while (next < length && text[next] == QLatin1Char(' '))
        ++next;
    rest = text.mid(next);
}

int CountWrappedLines(const QString &text, int width)
{
    int count = 1;
    int lineLength = 0;
    QString rest;
    SplitLineAtWidth(text, width, lineLength, rest);
    // A rest of blanks adds no line. The loop ends because each split drops at least the breaking
    // space, leaving a shorter rest.
    while (!Trimmed(rest).isEmpty()) {
        const QString current = rest;
        SplitLineAtWidth(current, width, lineLength, rest);
        ++count;
    }
    return count;
}

QString WrappedLine(const QString &text, int n, int width)
{
    QString current = text;
    QString last;
    int lineLength = 0;
    // Wraps again from the start up to line n. Past the last line the text has run empty, so the
    // answer is empty too.
    for (int i = 0; i <= n; ++i) {
        last = current;
        QString rest;
        SplitLineAtWidth(last, width, lineLength, rest);
        current = rest;
    }
    return last.left(lineLength);
}

void MoveToListTop(const QString &text, QStringList &list)
{
    list.removeAll(text);
    list.prepend(text);
}

QString UniqueFileName(const QString &fileName, const QString &extension)
{
    const QString base = ChangeFileExt(fileName, extension);
    QString name = base;
    for (int counter = 1; QFileInfo::exists(name); ++counter) {
        const QString digits = QString::number(counter);
        if (digits.size() >= base.size())
            break;
        name = base.left(base.size() - digits.size()) + digits;
    }
    return name;
}

QString ProjectFileFromArguments(const QStringList &arguments)
{
    // An unquoted path with spaces arrives as several arguments: "C:\My" and "house.zrg" join to
    // "C:\My house.zrg". Without ".zrg" the joined text is returned with its final space.
    QString text;
    for (const QString &a : arguments)
        text += a + QLatin1Char(' ');
    const qsizetype at = text.indexOf(QLatin1String(".zrg"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.truncate(at + 4);
    return text;
}

QString ProjectFileFromCommandLine()
{
    // Argument 0 is the program itself.
    return ProjectFileFromArguments(QCoreApplication::arguments().mid(1));
}

QString GetEnvVar(const QString &name)
{
    // The temporary byte array lives until the call returns, so the pointer stays valid.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}
