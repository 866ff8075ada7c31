/*
 * Pulls entries from the source one by one and tests each field of an entry for the wanted text.
 * Unless case matters, both sides are lower-cased by the default locale first. A hit goes to
 * OnFound, and the search ends there unless FindAll is set.
 */
#include "catalogue/lists/IncSearchEngine.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

TIncSearchSource::~TIncSearchSource() = default;

TIncSearchEngine::TIncSearchEngine(TIncSearchSource *source)
    : Source(source)
    , ProcessMessages([] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    })
{
}

QStringList TIncSearchEngine::Fields(const QString &text, const QString &separator)
{
    QStringList fields;
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            fields.append(text);
        return fields;
    }
    // Empty pieces are dropped, so with the separator "|@|" the text "a|@||@|b" gives the fields a
    // and b.
    qsizetype from = 0;
    while (from <= text.size()) {
        const qsizetype at = text.indexOf(separator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        if (end > from)
            fields.append(text.mid(from, end - from));
        if (at < 0)
            break;
        from = at + separator.size();
    }
    return fields;
}

bool TIncSearchEngine::Search(const QString &text)
{
    Stopped = false;
    bool result = false;
    if (!Source || text.isEmpty())
        return false;
    const QLocale locale;
    const QString wanted = CaseSensitive ? text : locale.toLower(text);
    int index = -1;
    int counter = 0;
    QString entry;
    void *data = nullptr;
    while (Source->NextSearchEntry(index, index, entry, data)) {
        ++counter;
        // Events run for entries 1 to 19, then at 100, 200 and so on, which gives Stop a chance to
        // be called.
        if ((counter < 20 || counter % 100 == 0) && ProcessMessages)
            ProcessMessages();
        if (Stopped)
            return result;
        if (entry.isEmpty())
            continue;
        for (const QString &field : Fields(entry, Separator)) {
            const QString compared = CaseSensitive ? field : locale.toLower(field);
            if (!compared.contains(wanted))
                continue;
            if (OnFound)
                OnFound(field, entry, data, index);
            result = true;
            if (!FindAll)
                return result;
            // One hit per entry is enough; its further fields are not reported.
            break;
        }
    }
    return result;
}
