/*
 * Records test runs in a database through Qt SQL, with one named connection per logger.
 * StartAutoTestLogger finds the configuration, builds a logger, connects it, records the run when
 * asked and stores the logger in a static holder. StopAutoTestLogger destroys it, which closes and
 * unregisters the connection. SetConfig must come before Connect, and StartRun needs an open
 * connection. On the start path, connection and insert errors become lines in the log.
 */
#include "lib/messages/AutoTestLogger.h"

#include "lib/messages/MessageBoxes.h"
#include "lib/settings/CommandLine.h"
#include "lib/settings/SettingsStore.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

Q_LOGGING_CATEGORY(lcAutoTest, "zrg.autotest")

namespace {

constexpr auto KDriver = "QIBASE";

// A line for the test log and the diagnostics (never a window).
void Report(const QString &line)
{
    qCWarning(lcAutoTest).noquote() << line;
    if (!MessageSwitches().TestLogFileName.isEmpty()) {
        // A failing log file must not stop the caller; the line has already gone to the logging
        // category.
        try {
            WriteTestLog(line);
        } catch (...) {
        }
    }
}

std::unique_ptr<TTvAutoTestLogger> &CurrentLogger()
{
    static std::unique_ptr<TTvAutoTestLogger> logger;
    return logger;
}

} // namespace

TAutoTestDatabaseConfig ReadAutoTestDatabaseConfig(const QString &iniFile)
{
    TAutoTestDatabaseConfig config;
    // The default config has an empty DatabasePath, so IsValid answers false for it.
    if (iniFile.isEmpty() || !QFileInfo::exists(iniFile))
        return config;
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    config.DatabasePath = ini.value(QStringLiteral("Path")).toString();
    config.User = ini.value(QStringLiteral("User")).toString();
    config.Password = ini.value(QStringLiteral("Password")).toString();
    const QString charSet = ini.value(QStringLiteral("CharSet")).toString();
    // A missing or blank CharSet keeps the default UTF8.
    if (!charSet.isEmpty())
        config.CharSet = charSet;
    return config;
}

QString AutoTestConfigFile()
{
    QString value;
    if (FindCmdLineSwitch(QStringLiteral("/TESTDB"), value) && !value.isEmpty())
        return value;
    return ReadSettingStr(QStringLiteral("AutoTest"), QStringLiteral("ConfigFile"), skUserEdition, QString());
}

TTvAutoTestLogger::TTvAutoTestLogger(QObject *owner)
    : QObject(owner)
{
    static std::atomic<int> counter{0};
    // Qt keeps connections by name, and adding a name again replaces the earlier one. Numbered
    // names (zrg-autotest-1, then zrg-autotest-2) keep two loggers apart.
    FConnectionName = QStringLiteral("zrg-autotest-%1").arg(++counter);
}

TTvAutoTestLogger::~TTvAutoTestLogger()
{
    if (QSqlDatabase::contains(FConnectionName)) {
        {
            // The inner block ends the life of db before removeDatabase, because Qt wants no live
            // handle to a connection that is being removed. The argument false keeps database()
            // from opening a closed connection.
            QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
            if (db.isOpen()) {
                db.commit();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(FConnectionName);
    }
}

bool TTvAutoTestLogger::DriverAvailable() { return QSqlDatabase::isDriverAvailable(QString::fromLatin1(KDriver)); }

bool TTvAutoTestLogger::Connect()
{
    if (Connected())
        return true;
    if (!DriverAvailable()) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Report(QStringLiteral("Test database: the driver %1 cannot be loaded; test runs are not recorded.")
                       .arg(QString::fromLatin1(KDriver)));
        }
        return false;
    }
    // After Disconnect or a failed open the name is still registered, so the same connection is
    // used again.
    QSqlDatabase db = QSqlDatabase::contains(FConnectionName)
                          ? QSqlDatabase::database(FConnectionName, false)
                          : QSqlDatabase::addDatabase(QString::fromLatin1(KDriver), FConnectionName);
    // These values take effect at the next open; SetConfig on a connected logger changes nothing
    // until it is disconnected and connected again.
    db.setDatabaseName(FConfig.DatabasePath);
    db.setUserName(FConfig.User);
    db.setPassword(FConfig.Password);
    if (!FConfig.CharSet.isEmpty())
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + FConfig.CharSet);
    if (!db.open()) {
        Report(QStringLiteral("Test database %1 cannot be opened: %2").arg(FConfig.DatabasePath, db.lastError().text()));
        return false;
    }
    return true;
}

// Closes the connection but leaves its name registered, so that Connect can open it again.
void TTvAutoTestLogger::Disconnect()
{
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    if (db.isOpen())
        db.close();
}

bool TTvAutoTestLogger::Connected() const
{
    return QSqlDatabase::contains(FConnectionName) && QSqlDatabase::database(FConnectionName, false).isOpen();
}

bool TTvAutoTestLogger::StartRun(const QString &name, const QString &project, qint32 programId, qint32 firmId,
                                 qint32 languageId)
{
    if (!Connected()) {
        Report(QStringLiteral("Brak połączenia z bazą danych!"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    // Stands outside the try block, because nothing has begun that a rollback could undo.
    if (!db.transaction())
        throw EAutoTestLogger(db.lastError().text());
    bool committed = false;
    try {
        QSqlQuery generator(db);
        // rdb$database holds exactly one row, so the query steps the generator once. Generators
        // ignore rollbacks, so a failed insert leaves a gap in the ids.
        if (!generator.exec(QStringLiteral("select gen_id(AUTO_TEST_GEN_ID, 1) from rdb$database")) || !generator.next())
            throw EAutoTestLogger(generator.lastError().text());
        const qint64 id = generator.value(0).toLongLong();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "insert into AUTO_TEST (DATA_UTWORZENIA, ID, ID_FIRMA, ID_JEZYK, ID_PROGRAM, NAZWA, PROJEKT) "
            "values (:DATA_UTWORZENIA, :ID, :ID_FIRMA, :ID_JEZYK, :ID_PROGRAM, :NAZWA, :PROJEKT)"));
        insert.bindValue(QStringLiteral(":DATA_UTWORZENIA"), QDateTime::currentDateTime());
        insert.bindValue(QStringLiteral(":ID"), id);
        insert.bindValue(QStringLiteral(":ID_FIRMA"), firmId);
        insert.bindValue(QStringLiteral(":ID_JEZYK"), languageId);
        insert.bindValue(QStringLiteral(":ID_PROGRAM"), programId);
        insert.bindValue(QStringLiteral(":NAZWA"), name);
        insert.bindValue(QStringLiteral(":PROJEKT"), project);
        if (!insert.exec())
            throw EAutoTestLogger(insert.lastError().text());
        FLastRun = {id, name, project, programId, firmId, languageId};
        if (!db.commit())
            throw EAutoTestLogger(db.lastError().text());
        committed = true;
    } catch (...) {
        // Both queries were destroyed when the exception left the try block, so neither is active
        // during the rollback.
        if (!committed)
            db.rollback();
        throw;
    }
    return true;
}

std::function<TAutoTestRun()> &AutoTestRunInfo()
{
    static std::function<TAutoTestRun()> info;
    return info;
}

void StartAutoTestLogger(bool recordStart)
{
    const QString configFile = AutoTestConfigFile();
    const TAutoTestDatabaseConfig config = ReadAutoTestDatabaseConfig(configFile);
    // Nothing configured: no test machine, nothing to say.
    if (configFile.isEmpty())
        return;
    if (!config.IsValid()) {
        Report(QStringLiteral("Test database: the configuration %1 is missing or names no database; test runs are "
                              "not recorded.")
                   .arg(configFile));
        return;
    }
    if (!QFileInfo::exists(config.DatabasePath)) {
        Report(QStringLiteral("Test database %1 does not exist; test runs are not recorded.").arg(config.DatabasePath));
        return;
    }
    auto logger = std::make_unique<TTvAutoTestLogger>();
    logger->SetConfig(config);
    if (logger->Connect() && recordStart) {
        // Calling an empty std::function would throw; without an installed source the run is
        // recorded with empty names and zero identifiers.
        const TAutoTestRun run = AutoTestRunInfo() ? AutoTestRunInfo()() : TAutoTestRun();
        try {
            logger->StartRun(run.Name, run.Project, run.ProgramId, run.FirmId, run.LanguageId);
        } catch (const Exception &e) {
            Report(QStringLiteral("Test database: the run was not recorded: ") + e.Message());
        }
    }
    // Stored even when Connect failed, so a non-null current logger does not prove a connection;
    // ask Connected. A previous logger is destroyed here, while the early returns above leave it
    // in place.
    CurrentLogger() = std::move(logger);
}

void StopAutoTestLogger() { CurrentLogger().reset(); }

// The holder keeps ownership: the pointer is dead after StopAutoTestLogger or a later start that
// replaces the logger.
TTvAutoTestLogger *CurrentAutoTestLogger() { return CurrentLogger().get(); }
