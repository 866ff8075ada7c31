#include "TestSupport.h"

#include <ostream>

QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

QString ToHex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')).toUpper(); }

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
