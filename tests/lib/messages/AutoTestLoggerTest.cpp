// The automatic-test logger against an embedded Firebird database made in a temporary folder.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/messages/AutoTestLogger.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Creates the test database with its two tables and generators; false when the tools are missing.
bool CreateTestDatabase(const QString &path, const QString &user, const QString &password)
{
    // The database is made with this command-line tool, so its absence is reported as false and
    // the fixture skips the test.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return false;
    // The width of NAZWA matters: it holds 200 characters, and the test with a 300-character name
    // relies on that to make the insert fail. The three-argument arg() fills all places in one
    // pass, so a %2 inside the path would not be replaced.
    const QString script =
        QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' DEFAULT CHARACTER SET UTF8;\n"
                       "CREATE TABLE AUTO_TEST (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(200), "
                       "PROJEKT VARCHAR(500), ID_PROGRAM INTEGER, ID_FIRMA INTEGER, ID_JEZYK INTEGER, "
                       "DATA_UTWORZENIA TIMESTAMP, WZORCOWY SMALLINT DEFAULT 0);\n"
                       "CREATE TABLE AUTO_TEST_WYNIKI (ID INTEGER NOT NULL PRIMARY KEY, ID_AUTO_TEST INTEGER, "
                       "PARAMETR VARCHAR(100), TYP INTEGER, WARTOSC VARCHAR(200), TYP_STR VARCHAR(50), GRUPA VARCHAR(50));\n"
                       "CREATE GENERATOR AUTO_TEST_GEN_ID;\nCREATE GENERATOR AUTO_TEST_WYNIKI_GEN_ID;\nCOMMIT;\n")
            .arg(path, user, password);
    QProcess process;
    process.start(isql, {QStringLiteral("-q")});
    if (!process.waitForStarted())
        return false;
    process.write(script.toUtf8());
    // End of input is what lets isql finish, since the script carries no quit command; without it
    // the wait below would run its full 60 seconds.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // Success means that the database file exists; the exit code and the output of the tool are
    // not examined.
    return QFile::exists(path);
}

// Gives each test its own database in the temporary folder. The logger writes through its
// connection and Runs() reads through another one, so the tests see only what the logger has
// committed.
class AutoTestLoggerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once and keeps the test body from running, so Config is
        // complete whenever a body starts.
        if (!TTvAutoTestLogger::DriverAvailable())
            GTEST_SKIP() << "no QIBASE driver";
        Config.DatabasePath = Path(QStringLiteral("autotest.fdb"));
        Config.User = QStringLiteral("TESTER");
        Config.Password = QStringLiteral("geheim");
        if (!CreateTestDatabase(Config.DatabasePath, Config.User, Config.Password))
            GTEST_SKIP() << "no Firebird tools";
    }
    // The rows of AUTO_TEST read back through a connection of its own.
    QList<QVariantList> Runs()
    {
        QList<QVariantList> rows;
        {
            // The name keeps this connection apart from others in the process. The enclosing block
            // destroys db and query before removeDatabase is called; otherwise Qt would warn that
            // the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("reader"));
            db.setDatabaseName(Config.DatabasePath);
            db.setUserName(Config.User);
            db.setPassword(Config.Password);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            // The tests index each row by these column positions, from 0 for ID and 1 for NAZWA to
            // 6 for DATA_UTWORZENIA.
            EXPECT_TRUE(query.exec(QStringLiteral(
                "select ID, NAZWA, PROJEKT, ID_PROGRAM, ID_FIRMA, ID_JEZYK, DATA_UTWORZENIA from AUTO_TEST order by ID")));
            while (query.next())
                rows.append({query.value(0), query.value(1), query.value(2), query.value(3), query.value(4),
                             query.value(5), query.value(6)});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        return rows;
    }
    TAutoTestDatabaseConfig Config;
};

} // namespace

TEST_F(AutoTestLoggerTest, LoggedRunsAreRowsOfTheDatabase)
{
    // Two seconds of slack allow for a stored start time that is rounded or cut to a coarser unit
    // than the time taken here.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    {
        // The block destroys the logger before the rows are read, so they must last beyond its
        // connection.
        TTvAutoTestLogger logger;
        logger.SetConfig(Config);
        ASSERT_TRUE(logger.Connect());
        EXPECT_TRUE(logger.StartRun(QStringLiteral("ZRG Heizung"), QStringLiteral("Plan äöü.zrg"), 7, 3, 49));
        EXPECT_TRUE(logger.StartRun(QStringLiteral("Zweiter Lauf"), QString(), 7, 3, 49));
        EXPECT_EQ(logger.LastRun().Name, QStringLiteral("Zweiter Lauf"));
    }
    const QList<QVariantList> rows = Runs();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("ZRG Heizung"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Plan äöü.zrg"));
    EXPECT_EQ(rows[0][3].toInt(), 7);
    EXPECT_EQ(rows[0][4].toInt(), 3);
    EXPECT_EQ(rows[0][5].toInt(), 49);
    EXPECT_GE(rows[0][6].toDateTime(), before);
    // Together with the names checked above this shows that the later run received the higher ID.
    EXPECT_LT(rows[0][0].toLongLong(), rows[1][0].toLongLong());
}

TEST_F(AutoTestLoggerTest, DatabaseErrorsRollBackAndReachTheCaller)
{
    TTvAutoTestLogger logger;
    logger.SetConfig(Config);
    ASSERT_TRUE(logger.Connect());
    // A name longer than the column: the insert fails, nothing stays.
    EXPECT_THROW(logger.StartRun(QString(300, QLatin1Char('x')), QString(), 1, 1, 1), EAutoTestLogger);
    // Succeeds only if the failed insert left the connection usable; the single row found
    // afterwards shows that nothing of the long name stayed.
    EXPECT_TRUE(logger.StartRun(QStringLiteral("danach"), QString(), 1, 1, 1));
    logger.Disconnect();
    const QList<QVariantList> rows = Runs();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("danach"));
}

TEST_F(AutoTestLoggerTest, TestLogStartRecordsTheRunFromTheConfiguredDatabase)
{
    const QString ini = Path(QStringLiteral("testdb.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[database]\nPath=%1\nUser=%2\nPassword=%3\n")
                       .arg(Config.DatabasePath, Config.User, Config.Password)
                       .toUtf8());
    }
    const TAutoTestDatabaseConfig read = ReadAutoTestDatabaseConfig(ini);
    EXPECT_EQ(read.DatabasePath, Config.DatabasePath);
    EXPECT_EQ(read.User, Config.User);
    EXPECT_EQ(read.Password, Config.Password);
    // StartTestLog finds the database by way of this setting, which holds the path of the ini
    // file.
    WriteSettingStr(ini, QStringLiteral("AutoTest"), QStringLiteral("ConfigFile"), skUserEdition);
    {
        // Supplies the run that StartTestLog records, so it has to be in place before that call;
        // the fields not set here keep their defaults.
        TScopedValue runInfo(AutoTestRunInfo(), std::function<TAutoTestRun()>([] {
                                 TAutoTestRun run;
                                 run.Name = QStringLiteral("Stapellauf");
                                 run.ProgramId = 2;
                                 return run;
                             }));
        StartTestLog(Path(QStringLiteral("test.log")), false, true);
        ASSERT_NE(CurrentAutoTestLogger(), nullptr);
        EXPECT_TRUE(CurrentAutoTestLogger()->Connected());
        StopTestLog();
        EXPECT_EQ(CurrentAutoTestLogger(), nullptr);
    }
    // Blanked again so that a later StartTestLog is not led to the database of this test.
    WriteSettingStr(QString(), QStringLiteral("AutoTest"), QStringLiteral("ConfigFile"), skUserEdition);
    const QList<QVariantList> rows = Runs();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Stapellauf"));
}

TEST(AutoTestLogger, WithoutConnectionItWritesALogLineAndOpensNoWindow)
{
    QTemporaryDir dir;
    TMessageCapture boxes(true);
    // The last argument is false, unlike in the tests that use the configured database, so the
    // line searched for below comes from the logger created here.
    StartTestLog(dir.filePath(QStringLiteral("test.log")), false, false);
    TTvAutoTestLogger logger;
    TAutoTestDatabaseConfig config;
    config.DatabasePath = dir.filePath(QStringLiteral("fehlt.fdb"));
    logger.SetConfig(config);
    EXPECT_FALSE(logger.Connect());
    EXPECT_FALSE(logger.StartRun(QStringLiteral("x"), QString(), 1, 1, 1));
    StopTestLog();
    EXPECT_TRUE(boxes.Requests.isEmpty());
    QFile log(dir.filePath(QStringLiteral("test.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Brak połączenia z bazą danych!")));
}

// A configured database that is missing gives one line in the test log, also when the log starts
// afresh (the line is written after the old log was emptied).
TEST(AutoTestLogger, AMissingDatabaseLeavesOneLineInTheTestLog)
{
    QTemporaryDir dir;
    TMessageCapture boxes(true);
    const QString missing = dir.filePath(QStringLiteral("fehlt.fdb"));
    const QString ini = dir.filePath(QStringLiteral("testdb.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[database]\nPath=%1\n").arg(missing).toUtf8());
    }
    const QString empty = dir.filePath(QStringLiteral("leer.ini"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[database]\nUser=TESTER\n");
    }
    // Named is the path that leads to the cause: the database file if the ini gives one, otherwise
    // the ini file, whether it lacks the Path entry or does not exist.
    const struct {
        const char *What;
        QString ConfigFile;
        QString Named; // what the line names
    } cases[] = {
        {"database file missing", ini, missing},
        {"no database path", empty, empty},
        {"configuration file missing", dir.filePath(QStringLiteral("fehlt.ini")), dir.filePath(QStringLiteral("fehlt.ini"))},
    };
    const QString log = dir.filePath(QStringLiteral("test.log"));
    for (const auto &c : cases) {
        for (bool append : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (append ? ", appending" : ", afresh"));
            {
                // Rewritten on every pass, so lines from an earlier case cannot be counted in this
                // one.
                QFile file(log);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("alte Zeile\n");
            }
            WriteSettingStr(c.ConfigFile, QStringLiteral("AutoTest"), QStringLiteral("ConfigFile"), skUserEdition);
            StartTestLog(log, append, true);
            EXPECT_EQ(CurrentAutoTestLogger(), nullptr);
            StopTestLog();
            WriteSettingStr(QString(), QStringLiteral("AutoTest"), QStringLiteral("ConfigFile"), skUserEdition);
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Skipping empty parts drops the piece after the final newline, which would otherwise
            // count as a line.
            QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (append) {
                ASSERT_FALSE(lines.isEmpty());
                EXPECT_EQ(lines.takeFirst(), QStringLiteral("alte Zeile"));
            }
            // When starting afresh, a surviving old line would make two here; when appending, it
            // has been taken off above, so one line is expected in both modes.
            ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(lines[0].contains(c.Named)) << lines[0].toStdString();
        }
    }
    EXPECT_TRUE(boxes.Requests.isEmpty());
}
