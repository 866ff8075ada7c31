/*
 * Decides by a file lock which process is first and lets that process listen on a local socket for
 * wake-up connections. Decide takes the lock before it touches the socket, and Release gives both
 * back; it also runs at the start of Decide and in the destructor, so one object can decide again.
 */
#include "app/FirstInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFirstInstance::TFirstInstance() = default;

TFirstInstance::~TFirstInstance() { Release(); }

bool TFirstInstance::Decide(const QString &name, const QString &folder)
{
    Release();
    QString place = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    if (place.isEmpty())
        place = QDir::tempPath();
    QDir().mkpath(place);
    // The system's lock on the open file: it ends with the process that holds it, however that
    // ends, and taking it writes nothing to the disk.
    const QByteArray path = QFile::encodeName(QDir(place).filePath(name + QStringLiteral(".lock")));
    const int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0)
        return false;
    // LOCK_NB makes the call fail at once instead of waiting for the holder to end.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return false;
    }
    FLockHandle = handle;
    FFirst = true;
    auto server = std::make_unique<QLocalServer>();
    const QString serverName = QDir(place).filePath(name);
    // Done only with the lock held; otherwise it would take the socket from a running copy.
    QLocalServer::removeServer(serverName); // left by a copy that was killed
    // If listening fails the process is still the first; only Activate is never called and
    // ServerName stays empty.
    if (server->listen(serverName)) {
        QLocalServer *s = server.get();
        QObject::connect(s, &QLocalServer::newConnection, s, [this, s] {
            // Empties the whole queue first, so several waiting connections lead to one Activate.
            while (QLocalSocket *socket = s->nextPendingConnection()) {
                socket->disconnectFromServer();
                socket->deleteLater();
            }
            if (Activate)
                Activate();
        });
        FServer = std::move(server);
    }
    return true;
}

QString TFirstInstance::ServerName() const { return FServer ? FServer->fullServerName() : QString(); }

void TFirstInstance::Release()
{
    // The server goes before the lock, so the next holder does not meet a socket still in use.
    FServer.reset();
    if (FLockHandle >= 0)
        ::close(FLockHandle); // closing the file releases its lock
    FLockHandle = -1;
    FFirst = false;
}

TFirstInstance &FirstInstance()
{
    static TFirstInstance rule;
    return rule;
}

bool IsFirstInstance() { return FirstInstance().IsFirst(); }

QString FirstInstanceName() { return QStringLiteral("ZRG_2_00_Tov"); }
