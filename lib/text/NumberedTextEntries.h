#pragma once
// The lines of the numbered text tables (resources/texts/*.tsv), written into the program as data
// by the build's text generator: every line with a number, in the tables' name order.
#include <QtGlobal>

struct TNumberedTextEntry {
    int File;              // index into NumberedTextFiles
    int Line;              // line of the table, from 1
    qint64 Number;         // the number as written
    quint16 Entry;         // its low 16 bits
    const char16_t *Text;  // the text, escapes resolved
    qsizetype Size;        // its length in code units
};

extern const char *const NumberedTextFiles[];
extern const TNumberedTextEntry NumberedTextEntries[];
extern const qsizetype NumberedTextEntryCount;
