#pragma once
// Item symbols: base-36 codes of up to five places (three in a word) and numbered series
// ("R100" -> "R200") with their natural order.
#include <QString>
#include <QtGlobal>

// Largest base-36 codes plus one: five places and three places.
constexpr qint32 Symbol36Limit = 60466176;      // 36^5
constexpr qint32 ShortSymbol36Limit = 46656;    // 36^3
// The symbol number of a blank symbol or of one without a number.
constexpr qint64 NoSymbolNumber = -2147483647;

// 0 on success; a positive result is the position (from 1) of the rightmost invalid character,
// a negative one means more than five places. Spaces are ignored; a blank text gives the undefined code.
int ParseSymbol36Core(const QString &text, qint32 &value);
// As the core, recording the outcome in the last check result and showing the error box on failure.
int ParseSymbol36(const QString &text, qint32 &value);
// Three places at most; too long a code gives -3. Value 65535 unless a defined code below 46656 was read.
int ParseShortSymbol36(const QString &text, quint16 &value);
bool TryParseSymbol36(const QString &text, qint32 &value);
bool TryParseShortSymbol36(const QString &text, quint16 &value);

// The code in base 36, upper case, within width places (5 when width is 0, then trimmed).
QString IntToBase36(qint64 value, int width);
QString WordToBase36(quint16 value, int width);

// Adds delta to the last number in the text (a "-" directly before it belongs to it), or puts delta
// in front of a text without digits; the result is cut to maxLength (when above 0).
void AddToNumberInText(QString &text, qint64 delta, int maxLength);

// The switch that makes the default step of series negative (new items go before the current one).
bool InsertNewItemBefore();
void SetInsertNewItemBefore(bool value);
// 100, or -100 while new items are inserted before.
int DefaultNumberStep();

// The number a symbol holds, for natural ordering; NoSymbolNumber for a blank symbol or one without digits.
qint64 SymbolNumber(const QString &text);
// -1, 0 or 1: by symbol number, then (byLength) shorter first, then by the user locale.
int CompareSymbols(const QString &a, const QString &b, bool byLength);
// The next symbol of a series; false only for a blank text (result = text).
bool NextNumberedSymbol(const QString &text, int maxLength, QString &result, int step = 0);
// prefix + middle + suffix within maxLength (when above 0): the end of prefix is cut first, then
// the end of suffix; middle is never cut.
QString FitSymbolParts(const QString &prefix, const QString &middle, const QString &suffix, int maxLength);
