#pragma once
// The program's one search engine of the tables: the find and replace texts with their histories
// and the options of the find and replace dialogs, kept for the whole run (not stored), and the
// search inside one table line. The table window drives the search over its rows; the dialogs
// live in tables/gui/SearchDialogs.
//
// A table line has cells separated by the table's separator; a cell may begin with a code "%x".
// Positions are character indices from 0, codes included. Texts are compared character by
// character, upper-cased unless case sensitive, so positions in the upper-cased copy are those of
// the line.
#include "tables/TabData.h"

#include <QString>
#include <QStringList>

class TSearchReplaceEngin {
public:
    static constexpr qsizetype KHistoryLength = 10;

    QStringList FindHistory;
    QString FindText;
    QStringList ReplaceHistory;
    QString ReplaceText;
    bool CaseSensitive = false;
    bool WholeWordsOnly = false;
    // Range: whole table, the selection only, the current column only.
    bool WholeTable = true;
    bool SelectionOnly = false;
    bool CurrentColumnOnly = false;
    bool Upward = false;
    bool Downward = true;
    // Origin: from the caret, from the table's start (its end upward).
    bool FromCaret = true;
    bool FromStart = false;
    bool AskBeforeReplacing = true;
    bool ReplaceAll = false;
    // The last dialog was the replace dialog.
    bool ReplaceMode = false;
    qint32 FoundCell = 0;
    // Where the match lies in the found cell's text; also where a search in the current cell goes
    // on: downward from it, upward before it.
    qint32 FoundOffset = 0;
    qint32 FoundRow = 0;

    // The index of the find text in the line, -1 when none. Downward the first occurrence from
    // start on; upward the last one before start + FoundOffset. A start on a cell code moves past
    // it. With whole words the occurrence has no word character before it (a cell code or the
    // separator before it counts as a border) and none after it.
    qint32 FindIn(const QString &line, qint32 start, QChar separator = CellSeparator) const;
    // Whether the find text stands at offset of a cell's text under the case and whole-word rules.
    bool MatchesAt(const QString &text, qint32 offset) const;
    // Replaces the match at offset of a cell's text (or, when the text differs there, the next
    // match after it) with the replace text; false when there is none. Offset becomes the place
    // of the replacement.
    bool ReplaceIn(QString &text, qint32 &offset) const;

    // Letters, digits, "*", "-", "/" and "\".
    static bool IsSearchWordChar(QChar c);
    // Upper case of every character on its own: the length stays.
    static QString UpperSameLength(const QString &text);
    // The text becomes the first entry, without duplicates, at most 10 entries.
    static void AddToHistory(QStringList &history, const QString &text);

private:
    QString Pattern() const;
    bool WholeWordAt(const QString &line, qint32 index, qint32 length, QChar separator) const;
};

// The engine of the program.
TSearchReplaceEngin &SearchReplaceEngin();
