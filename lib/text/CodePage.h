#pragma once
// 8-bit text of the program: code page 1250 (Central European), through its table (the same as the
// C library's iconv gives; a test compares them).
#include <QByteArray>
#include <QString>

// Converts text to code page 1250; characters the code page lacks become '?'.
QByteArray ToAnsi(QStringView text);
void ToAnsi(QStringView text, char *dest); // dest holds text.size() bytes
// Converts code page 1250 bytes to text.
QString FromAnsi(const char *data, qsizetype size);
inline QString FromAnsi(const QByteArray &bytes) { return FromAnsi(bytes.constData(), bytes.size()); }
// The character of one code page 1250 byte.
QChar AnsiToChar(unsigned char byte);
