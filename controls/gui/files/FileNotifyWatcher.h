#pragma once
// The watcher of the folder a file list shows. It watches on the user-interface thread (the
// desktop's change notifications arrive there as events) and runs its callback there, bursts of
// changes folded into one call. It belongs to its list: destroying it (the list's stop) drops
// every change not yet delivered, so no callback ever reaches a list that is gone. When its folder
// disappears it ends by itself: no callback, Active() false, Ended() sent once; stopping an ended
// watcher is just destroying it.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class TFileNotifyWatcher : public QObject {
    Q_OBJECT
public:
    TFileNotifyWatcher(const QString &path, std::function<void()> callback, QObject *parent = nullptr);
    ~TFileNotifyWatcher() override;

    const QString &Path() const { return FPath; }
    // Watching; false when the folder could not be watched or has gone.
    bool Active() const { return FActive; }
    // A change has arrived and its callback is still to run.
    bool Pending() const { return FDelay.isActive(); }

signals:
    // After the callback ran for a change.
    void Notified();
    // The folder has gone and the watcher ended.
    void Ended();

private:
    void Changed();
    void Deliver();
    void End();

    QString FPath;
    std::function<void()> FCallback;
    QFileSystemWatcher FWatcher;
    QTimer FDelay;
    bool FActive = false;
};
