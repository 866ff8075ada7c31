/*
 * Watches one folder and reports its changes in bursts: each change notice restarts a delay, and
 * its expiry runs the callback, then emits Notified. Once the folder is found gone, watching ends
 * for good with Ended.
 */
#include "controls/gui/files/FileNotifyWatcher.h"

#include "lib/messages/Exceptions.h"

#include <QFileInfo>
#include <QPointer>

namespace {
// Changes closer together than this are read as one.
constexpr int FoldDelay = 100;
}

TFileNotifyWatcher::TFileNotifyWatcher(const QString &path, std::function<void()> callback, QObject *parent)
    : QObject(parent), FPath(path), FCallback(std::move(callback))
{
    FDelay.setSingleShot(true);
    FDelay.setInterval(FoldDelay);
    connect(&FDelay, &QTimer::timeout, this, &TFileNotifyWatcher::Deliver);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFileNotifyWatcher::Changed);
    // A path that is no existing folder leaves the object inert, without Ended.
    FActive = QFileInfo(path).isDir() && FWatcher.addPath(path);
}

TFileNotifyWatcher::~TFileNotifyWatcher()
{
    FDelay.stop();
    FCallback = nullptr;
}

void TFileNotifyWatcher::Changed()
{
    if (!FActive)
        return;
    if (!QFileInfo(FPath).isDir()) {
        End();
        return;
    }
    // Restarting pushes the expiry back: changes at 0, 60 and 120 ms give one delivery at about
    // 220 ms.
    FDelay.start();
}

void TFileNotifyWatcher::Deliver()
{
    if (!FActive)
        return;
    if (!QFileInfo(FPath).isDir()) {
        End();
        return;
    }
    // The callback may delete this watcher, so the signal needs the guard.
    const QPointer<TFileNotifyWatcher> self(this);
    if (FCallback) {
        try {
            FCallback();
        } catch (const std::exception &) {
            // A folder that cannot be read now is read again at the next change.
        }
    }
    if (self)
        emit Notified();
}

void TFileNotifyWatcher::End()
{
    FActive = false;
    FDelay.stop();
    if (!FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.directories());
    emit Ended();
}
