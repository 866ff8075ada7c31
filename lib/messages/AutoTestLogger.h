#pragma once
// The automatic-test logger: records each silent test run as a row of the test database
// (tables AUTO_TEST and AUTO_TEST_WYNIKI), so that runs of different programs, firms and
// languages can be compared. The database exists only on test machines; without it, or without
// the database driver, the logger writes a line to the test log and does nothing else. It never
// opens a window. The connection (database file, user, password) comes from a configuration file
// named on the command line ("/TESTDB=file") or in the user's settings; nothing is built in. The
// test log is opened (and emptied when it starts afresh) before the logger starts, so that its line
// stays in it.
#include "lib/messages/Exceptions.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

struct TAutoTestDatabaseConfig {
    QString DatabasePath;
    QString User;
    QString Password;
    // The connection's character set.
    QString CharSet = QStringLiteral("UTF8");
    bool IsValid() const { return !DatabasePath.isEmpty(); }
};

// Section "database" of an INI file: "Path", "User", "Password", "CharSet". An empty config when
// the file does not exist.
TAutoTestDatabaseConfig ReadAutoTestDatabaseConfig(const QString &iniFile);
// The configuration file: the value of the switch "/TESTDB", else the user's setting
// "AutoTest"/"ConfigFile"; empty when neither is given.
QString AutoTestConfigFile();

// A database error of the logger (a missing table or column, a lost connection).
class EAutoTestLogger : public Exception {
public:
    using Exception::Exception;
};

// The values of a run.
struct TAutoTestRun {
    qint64 Id = 0;
    QString Name;
    QString Project;
    qint32 ProgramId = 0;
    qint32 FirmId = 0;
    qint32 LanguageId = 0;
};

class TTvAutoTestLogger : public QObject {
    Q_OBJECT
public:
    explicit TTvAutoTestLogger(QObject *owner = nullptr);
    // Commits a transaction still active and disconnects.
    ~TTvAutoTestLogger() override;

    void SetConfig(const TAutoTestDatabaseConfig &config) { FConfig = config; }
    const TAutoTestDatabaseConfig &Config() const { return FConfig; }
    // Opens the database; false (with one line to the test log) when the driver is missing or the
    // database cannot be opened.
    bool Connect();
    void Disconnect();
    bool Connected() const;

    // Records the start of a run. False without a connection (a line to the test log); a database
    // error raises EAutoTestLogger after the transaction was rolled back.
    bool StartRun(const QString &name, const QString &project, qint32 programId, qint32 firmId, qint32 languageId);
    const TAutoTestRun &LastRun() const { return FLastRun; }

    // Whether the database driver can be loaded.
    static bool DriverAvailable();

private:
    QString FConnectionName;
    TAutoTestDatabaseConfig FConfig;
    TAutoTestRun FLastRun;
};

// What the test log records as a run: name, project and identifiers (installed by the shell).
std::function<TAutoTestRun()> &AutoTestRunInfo();
// The logger of the test log: made by StartTestLog when a configuration names an existing
// database, recording the run's start when asked; freed by StopTestLog.
void StartAutoTestLogger(bool recordStart);
void StopAutoTestLogger();
TTvAutoTestLogger *CurrentAutoTestLogger();
