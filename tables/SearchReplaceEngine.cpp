/*
 * Finds, checks and replaces one text inside a single table line or cell, under the case and
 * whole-word options held in the engine object. FindIn gives the place of an occurrence, MatchesAt
 * tests one known place, and ReplaceIn combines both on a cell's text. Line and find text go
 * through the same length-preserving upper-casing, so an index found in the copy is valid in the
 * original.
 */
#include "tables/SearchReplaceEngine.h"

bool TSearchReplaceEngin::IsSearchWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('*') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
           c == QLatin1Char('\\');
}

QString TSearchReplaceEngin::UpperSameLength(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

void TSearchReplaceEngin::AddToHistory(QStringList &history, const QString &text)
{
    if (history.size() > KHistoryLength - 1)
        history.removeLast();
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > KHistoryLength)
        history.removeLast();
}

QString TSearchReplaceEngin::Pattern() const { return CaseSensitive ? FindText : UpperSameLength(FindText); }

bool TSearchReplaceEngin::WholeWordAt(const QString &line, qint32 index, qint32 length, QChar separator) const
{
    const qint32 end = index + length;
    // A separator counts as a border even when it is itself a word character, such as "-"; the
    // same holds for the character before the match.
    if (end < line.size() && IsSearchWordChar(line[end]) && line[end] != separator)
        return false;
    if (index == 0 || !IsSearchWordChar(line[index - 1]) || line[index - 1] == separator)
        return true;
    // Right after a cell code: at the line's start or after a separator.
    const QChar percent = QLatin1Char('%');
    if (index == 2 && line[0] == percent)
        return true;
    return index >= 3 && line[index - 3] == separator && line[index - 2] == percent;
}

qint32 TSearchReplaceEngin::FindIn(const QString &line, qint32 start, QChar separator) const
{
    // The start moves 2 past "%H" but only 1 past "%%", because the second percent sign is shown
    // text and may belong to the match.
    if (start >= 0 && start + 1 < line.size() && line[start] == QLatin1Char('%') && line[start + 1] != QChar(0) &&
        line[start + 1] != separator)
        start += line[start + 1] == QLatin1Char('%') ? 1 : 2;
    if (line.isEmpty() || FindText.isEmpty())
        return -1;
    const QString text = CaseSensitive ? line : UpperSameLength(line);
    const QString pattern = Pattern();
    const qint32 length = qint32(pattern.size());
    if (Upward) {
        // The last occurrence before the limit; a refused one moves the limit before it.
        qint64 limit = qint64(start) + FoundOffset;
        while (limit > 0) {
            // A match must begin before the limit, though it may reach beyond it; the clamp keeps
            // the search start inside the text.
            const qsizetype from = qMin<qint64>(limit - 1, text.size() - 1);
            const qsizetype index = text.lastIndexOf(pattern, from);
            if (index < 0)
                return -1;
            if (!WholeWordsOnly || WholeWordAt(text, qint32(index), length, separator))
                return qint32(index);
            limit = index;
        }
        return -1;
    }
    qint32 from = qMax(0, start);
    while (from < text.size()) {
        const qsizetype index = text.indexOf(pattern, from);
        if (index < 0)
            return -1;
        if (!WholeWordsOnly || WholeWordAt(text, qint32(index), length, separator))
            return qint32(index);
        from = qint32(index) + length;
    }
    return -1;
}

bool TSearchReplaceEngin::MatchesAt(const QString &text, qint32 offset) const
{
    if (FindText.isEmpty() || offset < 0 || offset + FindText.size() > text.size())
        return false;
    const QString part = text.mid(offset, FindText.size());
    if ((CaseSensitive ? part : UpperSameLength(part)) != Pattern())
        return false;
    return !WholeWordsOnly || WholeWordAt(CaseSensitive ? text : UpperSameLength(text), offset,
                                          qint32(FindText.size()), QChar(0));
}

bool TSearchReplaceEngin::ReplaceIn(QString &text, qint32 &offset) const
{
    qint32 at = qMax(0, offset);
    if (!MatchesAt(text, at)) {
        // The cell's edit text may differ from its shown text: the next match after the offset.
        TSearchReplaceEngin downward = *this;
        // FindIn upward would add FoundOffset to the start and look backwards, so a copy searches
        // downward and this engine keeps its direction.
        downward.Upward = false;
        at = downward.FindIn(text, at, QChar(0));
        if (at < 0)
            return false;
    }
    // FindText.size() is also the length of the match, since upper-casing leaves the length alone;
    // an empty ReplaceText just deletes the match.
    text = text.left(at) + ReplaceText + text.mid(at + FindText.size());
    offset = at;
    return true;
}

TSearchReplaceEngin &SearchReplaceEngin()
{
    static TSearchReplaceEngin engine;
    return engine;
}
