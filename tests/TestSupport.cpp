#include "TestSupport.h"

#include <ostream>

QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

QString ToHex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')).toUpper(); }

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

std::unique_ptr<TObjectStream> StreamOf(const QByteArray &bytes)
{
    auto stream = std::make_unique<TObjectStream>();
    stream->Write(bytes.constData(), bytes.size());
    stream->SetPosition(0);
    return stream;
}
