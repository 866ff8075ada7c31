// The application-data report: the pairs in their order, the files they describe, the two modes
// and the request to the collector over HTTPS.
#include "LocalHttpsServer.h"
#include "TestSupport.h"

#include "app/AppDataReport.h"
#include "lib/text/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

namespace {

// Creates the missing folders too. The ASSERT leaves only this helper, not the calling test,
// though the test is still marked as failed.
void WriteFile(const QString &name, const QByteArray &bytes, const QDateTime &modified = QDateTime())
{
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // The buffered bytes must reach the file before its time is set, since a later write would
    // replace that time with the present.
    file.flush();
    if (modified.isValid())
        file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// Prepares a report whose files all lie in the test's temporary folder, with fixed program
// identifiers in place of the process-wide ones, which Ids restores after each test. The base
// class has made the folder before the constructor body calls Path.
class AppDataReportTest : public TempDirTest {
protected:
    AppDataReportTest() : Ids(ProgramIdentifiers(), TProgramIdentifiers{13, 6, 4})
    {
        Report.Parameters = {QStringLiteral("getappdata")};
        Report.ExecutableFile = Path(QStringLiteral("program/zrg"));
        Report.ProgramFolder = Path(QStringLiteral("program"));
        Report.SetupRoot = Path(QStringLiteral("download"));
        Report.ResultFile = Path(QStringLiteral("tmp/app_data_result.txt"));
        Report.BlockEditingMode = false;
        // Default hosts name no collector, so a test sends nothing unless it sets one itself.
        Report.Hosts = TOnlineHosts();
        // With the folder in place, a missing result file means that none was written, not that
        // its folder was absent.
        QDir().mkpath(QFileInfo(Report.ResultFile).path());
    }
    // Runs the report, which must accept the run, and returns the printed lines; the empty piece
    // after a final line break is dropped.
    QStringList Printed()
    {
        QString text;
        QTextStream out(&text);
        EXPECT_TRUE(Report.Run(out));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TScopedValue<TProgramIdentifiers> Ids;
    TAppDataReport Report;
};

TEST_F(AppDataReportTest, PrintsThePairsInTheirOrder)
{
    WriteFile(Report.ExecutableFile, QByteArray(1234, 'x'), QDateTime(QDate(2025, 7, 4), QTime(10, 0)));
    // The file name is made of the program, firm and language numbers 13, 6 and 4, padded to four
    // digits. The sixth field, 20240131, comes out as marker_date=31.01.2024.
    WriteFile(Path(QStringLiteral("program/0013_0006_0004.txt")), "0;1;2;3;4;20240131;\n");
    const QStringList expected = {
        "firm_id=6", "lang_id=4", "program_id=13", "rev=$Revision: 14198 $", "exe_date=04.07.2025", "exe_size=1234",
        "auto_update=1", "messages=0", "ifc=0", "full_setup_date=0", "full_setup_size=0", "patch_setup_date=0",
        "patch_setup_size=0", "marker_date=31.01.2024", "HBTN=1", "HintsCopy=0", "LocalizationAdmin=0",
        "LocalizationTrans=0", "REP_PREV_EDIT=0", "REP=0", "RTFEd=0", "SCMD=0", "Trans=0", "TransDFM=0",
        "TRANSLATOR=0", "TransSDfm16=0", "TransTXT=0", "NDWB=0", "MSDEBUG=0", "DebugCheck=0", "SetsEditMode=0",
        "DEBUG=0"};
    EXPECT_EQ(Printed(), expected);
}

TEST_F(AppDataReportTest, FilesThatAreMissingOrFoldersGiveZeros)
{
    // Without parameters the setup paths have empty parts; a folder is no file.
    QDir().mkpath(Report.ExecutableFile);
    const QStringList pairs = Report.Pairs();
    // Dates and sizes fall back to 0, but the marker date stays empty.
    for (const char *key : {"exe_date=0", "exe_size=0", "full_setup_date=0", "full_setup_size=0", "patch_setup_date=0",
                            "patch_setup_size=0", "marker_date="})
        EXPECT_TRUE(pairs.contains(QString::fromLatin1(key))) << key;
    // The keyword is the only parameter, so three folder names and the suffix are empty: the root,
    // then "/" before each empty name and before "full", gives the four slashes.
    EXPECT_EQ(Report.FullSetupFile(), Report.SetupRoot + QStringLiteral("////full/Setup.exe"));
}

TEST_F(AppDataReportTest, SetupFilesFollowTheParameters)
{
    // After the keyword come three folder names and the suffix of the setup file, which leads to
    // tov/zrg/2.0 and Setup_de.exe.
    Report.Parameters = {"GetAppData", "tov", "zrg", "2.0", "_de"};
    // The two setups differ in size and date, so that mixing up full and patch would show.
    WriteFile(Path(QStringLiteral("download/tov/zrg/2.0/full/Setup_de.exe")), QByteArray(77, 'f'),
              QDateTime(QDate(2024, 12, 1), QTime(9, 0)));
    WriteFile(Path(QStringLiteral("download/tov/zrg/2.0/patch/Setup_de.exe")), QByteArray(5, 'p'),
              QDateTime(QDate(2024, 12, 2), QTime(9, 0)));
    Report.BlockEditingMode = true;
    const QStringList pairs = Report.Pairs();
    // Positions count from 0 in the order of the first test: the four setup pairs start at 9 and
    // SetsEditMode is at 30.
    EXPECT_EQ(pairs.mid(9, 4), (QStringList{"full_setup_date=01.12.2024", "full_setup_size=77",
                                            "patch_setup_date=02.12.2024", "patch_setup_size=5"}));
    EXPECT_EQ(pairs.value(30), QStringLiteral("SetsEditMode=1"));
}

TEST_F(AppDataReportTest, KeywordMustBeTheFirstParameter)
{
    // Run is the answer to IsRun(false), whether a report is wanted at all; Send is the answer to
    // IsRun(true), whether it is to be sent. The send keyword satisfies both. Case does not
    // matter, but a keyword in second place or with an extra letter does not count.
    const struct {
        QStringList Parameters;
        bool Run, Send;
    } cases[] = {
        {{"getappdata"}, true, false}, {{"GetAppData"}, true, false}, {{"SENDAPPDATA", "x"}, true, true},
        {{"x", "getappdata"}, false, false}, {{}, false, false}, {{"getappdatax"}, false, false},
    };
    for (const auto &c : cases) {
        Report.Parameters = c.Parameters;
        EXPECT_EQ(Report.IsRun(false), c.Run) << c.Parameters.join(' ').toStdString();
        EXPECT_EQ(Report.IsRun(true), c.Send) << c.Parameters.join(' ').toStdString();
    }
    // An ordinary run does nothing and leaves the result file alone.
    WriteFile(Report.ResultFile, "old");
    Report.Parameters = {"x", "getappdata"};
    QString text;
    QTextStream out(&text);
    EXPECT_FALSE(Report.Run(out));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Report.ResultFile));
}

TEST_F(AppDataReportTest, OldResultFileIsDeletedInBothModes)
{
    // The file is written anew for each mode, so the second pass does not profit from the deletion
    // in the first.
    for (const char *mode : {"getappdata", "sendappdata"}) {
        WriteFile(Report.ResultFile, "old");
        Report.Parameters = {QString::fromLatin1(mode)};
        QString text;
        QTextStream out(&text);
        EXPECT_TRUE(Report.Run(out));
        // Without a collector nothing is sent and no result file appears.
        EXPECT_FALSE(QFileInfo::exists(Report.ResultFile)) << mode;
    }
}

TEST_F(AppDataReportTest, SendsEveryPairPercentEncodedOverHttps)
{
    if (!LocalHttpsAvailable())
        GTEST_SKIP() << "no local HTTPS server (openssl missing)";
    TLocalHttpsServer server;
    ASSERT_TRUE(server.IsListening());
    const QString path = QStringLiteral("/services/appdatacollector/collect.php");
    // The answer is registered under the exact path; its text is what must turn up in the result
    // file.
    server.Answers[path] = THttpAnswer{200, "stored 32", {}};
    Report.Parameters = {QStringLiteral("sendappdata")};
    Report.Hosts.Collector = server.Host();
    QString text;
    QTextStream out(&text);
    EXPECT_TRUE(Report.Run(out));
    // Sending replaces printing: the pairs go to the collector and the output stays empty.
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(server.Requests.size(), 1);
    const QString request = server.Requests[0];
    // The revision text shows the encoding: "$" becomes %24, ":" %3A and a space %20. The
    // executable was not created here, hence exe_date=0.
    EXPECT_TRUE(request.startsWith(path + QStringLiteral("?data&firm_id=6&lang_id=4&program_id=13&rev=%24Revision%3A%2014198%20%24&exe_date=0&")))
        << request.toStdString();
    EXPECT_TRUE(request.endsWith(QStringLiteral("&SetsEditMode=0&DEBUG=0"))) << request.toStdString();
    // The query starts with "data" and each of the 32 pairs is preceded by one "&"; an unencoded
    // "&" in a value would raise the count.
    EXPECT_EQ(request.count(QLatin1Char('&')), 32);
    QFile result(Report.ResultFile);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("stored 32"));
}

} // namespace
