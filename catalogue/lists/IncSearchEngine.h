#pragma once
// The incremental search: walks the entries of a search source and reports every entry with a
// field that contains the search text (case ignored by the locale's rules). An entry's text is
// split into fields at the separator. While it runs, pending events are processed now and then,
// so that a key typed meanwhile can stop it.
#include <QString>
#include <functional>

// A list whose entries can be searched: the entry after index (-1: the first) with its position,
// its text and its data; false past the last one.
class TIncSearchSource {
public:
    virtual ~TIncSearchSource();
    virtual bool NextSearchEntry(int index, int &newIndex, QString &text, void *&data) = 0;
};

class TIncSearchEngine {
public:
    // Source offers the search source, else every search finds nothing.
    explicit TIncSearchEngine(TIncSearchSource *source);

    bool FindAll = false;
    bool Stopped = false;
    QString Separator = QStringLiteral("|@|");
    TIncSearchSource *Source = nullptr;
    std::function<void(const QString &field, const QString &entryText, void *data, int index)> OnFound;
    bool CaseSensitive = false;
    // Runs the pending events of the thread (set by default to the application's event loop).
    std::function<void()> ProcessMessages;

    // True when at least one hit was reported; an empty text finds nothing.
    bool Search(const QString &text);
    void Stop() { Stopped = true; }

    // The fields of an entry text: split at the separator, empty fields left out.
    static QStringList Fields(const QString &text, const QString &separator);
};
