#pragma once
// The first-instance rule: the first running copy of the program holds a lock file and a local
// server named after the edition ("ZRG_2_00_Tov") in the user's runtime folder. A later copy starts
// normally but without the flag. A lock left by a copy that was killed counts as free, so the next
// start is the first instance again. A connection to the server brings the first copy's main
// window to the front (the program itself never connects).
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class TFirstInstance {
public:
    TFirstInstance();
    ~TFirstInstance();
    // Decides the flag once: takes the lock in the folder (the runtime folder when empty) and,
    // when it got it, listens under the name. Failures leave the flag false.
    bool Decide(const QString &name, const QString &folder = QString());
    bool IsFirst() const { return FFirst; }
    // Releases the lock and stops listening.
    void Release();
    // Called when another process connects (the windows bring the main window forward).
    std::function<void()> Activate;
    QString ServerName() const;

private:
    int FLockHandle = -1;
    std::unique_ptr<QLocalServer> FServer;
    bool FFirst = false;
};

// The program's rule, decided at start-up.
TFirstInstance &FirstInstance();
// The first-instance flag: true in the process that holds the lock.
bool IsFirstInstance();
// The edition's name of lock and server.
QString FirstInstanceName();
