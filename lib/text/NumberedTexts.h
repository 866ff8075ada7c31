#pragma once
// The program's numbered German texts. A text number is 32 bits: its low 16 bits select the
// entry of the string table, its high 16 bits carry a message level code.
//
// The texts live in resources/texts/*.tsv (UTF-8, one "number<TAB>text" a line, escapes \n \t \\),
// written into the program as data by the build (tools/textgen). A new text goes into the table
// file of the folder or topic that uses it, with its number and exact words. A test checks that no
// two lines give one entry different texts (NumberedTextConflicts).
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>
#include <vector>

// The text of entry Number mod 65536; empty when there is none.
QString LoadNumberedText(qint64 number);
// Whether the table holds the entry of Number.
bool HasNumberedText(qint64 number);
// Formats the numbered text with the arguments (see Format).
QString LoadNumberedTextFmt(qint64 number, const QVariantList &args);

// Placeholder pairs (placeholder, replacement) applied in order to every occurrence, ignoring case
// (an empty placeholder is skipped); then every "{ENTER}" becomes a line break.
using TPlaceholderPairs = std::vector<std::pair<QString, QString>>;
QString ReplacePlaceholders(const QString &text, const TPlaceholderPairs &pairs);
QString LoadStrReplacing(qint64 number, const TPlaceholderPairs &pairs);
// The numbered text with every "{ENTER}" as a line break.
QString LoadStrEnter(qint64 number);
// Every "|" as a line break.
QString BarsToLineBreaks(const QString &text);
// Field n (from 0) of a text split at "|"; empty when there are fewer fields.
QString BarField(const QString &text, int n);
// The part of a hint before the first "|" (the whole hint without one).
QString HintShortPart(const QString &hint);
// The part after the first "|", trimmed (the whole hint, trimmed, without one).
QString HintLongPart(const QString &hint);
// The message level carried by the high 16 bits of a text number (0 for 0x90000 and above).
int MessageLevelOfId(qint64 number);

// Lines of the table files that give one entry two different texts (empty when consistent).
QStringList NumberedTextConflicts();
