#include "TestSupport.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <ostream>
#include <sys/ioctl.h>
#include <unistd.h>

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

TImmutable::TImmutable(const QString &path) : FPath(QFile::encodeName(path)) { FOk = SetFlag(true); }

TImmutable::~TImmutable()
{
    if (FOk)
        SetFlag(false);
}

bool TImmutable::SetFlag(bool on)
{
    const int fd = ::open(FPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
