#pragma once
// Multi-line texts with vertical tabs, the currency-text hook, colour arithmetic and the colours
// of message levels, type numbers of extended types and small file-header helpers.
#include "lib/streams/FileVerInfo.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Line N (from 0) of a text whose lines are separated by vertical tabs (or line breaks); empty
// when there is no such line.
QString GetTextLine(const QString &text, int n);
// Replaces line N, adding empty lines as needed; the lines are joined with vertical tabs and
// vertical tabs and blanks at the end are removed.
void SetTextLine(const QString &line, QString &text, int n);

// The text of a currency code. The default hook answers "PLN" for every code.
using TCurrencyTextHook = std::function<QString(int code)>;
QString DefaultCurrencyText(int code);
void SetCurrencyTextHook(TCurrencyTextHook hook);
bool HasCurrencyTextHook();
QString CurrencyText(int code);

// Colours: red in the low byte, then green, then blue; negative values are system colours.
qint32 RGBColor(quint8 r, quint8 g, quint8 b);
// The system colour of Index with the deltas added to each channel, limited to 0..255.
qint32 ShiftSysColor(int index, int dr, int dg, int db);
// The same for a colour (a system colour is resolved first).
qint32 ShiftColor(qint32 color, int dr, int dg, int db);
// Each channel scaled by a percentage (rounded, halves to even), limited to 0..255.
qint32 ScaleColor(qint32 color, double pr, double pg, double pb);
// The nearest colour the screen shows.
qint32 NearestScreenColor(qint32 color);

// Message levels (1-based bytes) and their colours.
qint32 LevelIndexOfByte(quint8 level);
// The table colour of a level index (0..7); the default colour for any other index.
qint32 LevelColor(int index);
qint32 LevelColorOfByte(quint8 level);
qint32 LightLevelColor(int index);
qint32 LightLevelColorOfByte(quint8 level);

// The last three decimal digits of an extended type, with its sign; undefined stays.
qint32 TypOfTypExt(qint32 value);

// True when any word of A is greater than the same word of B.
bool IsProgramVersionNewer(const TVersionRecord &a, const TVersionRecord &b);
// The third word of the record from header version 5 on, else 0.
quint16 VersionWord2(const TVersionRecord &record);
// The first 12 characters of the text, padded with blanks, as 8-bit text.
QByteArray PadSignature(const QString &text);
