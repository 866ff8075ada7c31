#pragma once
// The program's numbered German texts. A text number is 32 bits: its low 16 bits select the
// entry of the string table, its high 16 bits carry a message level code.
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

// Lines of the table files that give one entry two different texts (empty when consistent).
QStringList NumberedTextConflicts();
