#include "app/FirstInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

TFirstInstance::TFirstInstance() = default;

TFirstInstance::~TFirstInstance() { Release(); }

bool TFirstInstance::Decide(const QString &name, const QString &folder)
{
    Release();
    QString place = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    if (place.isEmpty())
        place = QDir::tempPath();
    QDir().mkpath(place);
    auto lock = std::make_unique<QLockFile>(QDir(place).filePath(name + QStringLiteral(".lock")));
    // Only a lock whose process no longer runs is stale (taken over at once); age never counts.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    FLock = std::move(lock);
    FFirst = true;
    auto server = std::make_unique<QLocalServer>();
    const QString serverName = QDir(place).filePath(name);
    QLocalServer::removeServer(serverName); // left by a copy that was killed
    if (server->listen(serverName)) {
        QLocalServer *s = server.get();
        QObject::connect(s, &QLocalServer::newConnection, s, [this, s] {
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
    FServer.reset();
    if (FLock)
        FLock->unlock();
    FLock.reset();
    FFirst = false;
}

TFirstInstance &FirstInstance()
{
    static TFirstInstance rule;
    return rule;
}

bool IsFirstInstance() { return FirstInstance().IsFirst(); }

QString FirstInstanceName() { return QStringLiteral("ZRG_2_00_Tov"); }
