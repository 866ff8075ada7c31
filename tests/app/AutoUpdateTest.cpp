// The update check: when it is due, how the untrusted answer is judged, the on-demand check, the
// verified download and hand-over against a local HTTPS server, and the background check.
#include "LocalHttpsServer.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "app/AutoUpdate.h"
#include "app/AutoUpdateOptions.h"
#include "app/UpdateAnswer.h"
#include "app/UpdateWindowsSeam.h"
#include "lib/settings/InternetSettings.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// The 16-byte text repeated 5000 times gives 80000 bytes, which the download tests compare byte
// for byte.
const QByteArray KInstaller = QByteArray("installer bytes ").repeated(5000);

// Gives the checksum as 64 lower-case hex digits, the form the answer's SHA256 element carries.
QByteArray Sha(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// Builds a server answer in the form EvaluateUpdateInfo reads from the answer file. Only the
// address is escaped, so the other values must not contain markup characters. The four-argument
// arg() fills all places in one pass, so a percent sign in the address is not taken for a further
// place.
QByteArray Answer(const QString &fileExists, const QString &url, const QString &newDate, const QByteArray &sha)
{
    return QStringLiteral("<?xml version=\"1.0\"?><update><FileExists>%1</FileExists><URL>%2</URL>"
                          "<NewDate>%3</NewDate><SHA256>%4</SHA256></update>")
        .arg(fileExists, url.toHtmlEscaped(), newDate, QString::fromLatin1(sha))
        .toUtf8();
}

// Creates the folder first, because the data folder need not exist yet when a test plants a file
// in it. The assertion leaves only this helper, so a calling test carries on after a failed open.
// The file is closed on return, which puts the bytes on disk before the caller goes on.
void WriteFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file fails a comparison with expected
// content but cannot be told from an empty one.
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The windows as a user answers them, with what they were shown.
class TFakeWindows : public TUpdateWindows {
public:
    bool DownloadAnswer = true;
    // Declined by default, so a test that wants the hand-over must set this itself.
    bool InstallAnswer = false;
    bool CancelOnFirstProgress = false;
    // The windows in the order they were opened or closed. Progress reports are left out because
    // their number depends on how the download arrives; they only update LastDone and LastTotal.
    QStringList Shown;
    qint64 LastDone = 0, LastTotal = 0;

    bool AskDownload(TDM_AutoUpdate &) override
    {
        Shown << QStringLiteral("exists");
        return DownloadAnswer;
    }
    void ShowNoUpdate() override { Shown << QStringLiteral("none"); }
    bool AskInstall() override
    {
        Shown << QStringLiteral("downloaded");
        return InstallAnswer;
    }
    void OpenProgress(TDM_AutoUpdate &module) override
    {
        Shown << QStringLiteral("progress");
        // SetProgress is not given the module, so it is remembered here for the cancel.
        FModule = &module;
    }
    void SetProgress(qint64 done, qint64 total) override
    {
        LastDone = done;
        LastTotal = total;
        // Cancels from inside the progress report, as a click during the download would. While the
        // switch stays set, each further report cancels again, so CancelDownload must bear
        // repeated calls.
        if (CancelOnFirstProgress && FModule)
            FModule->CancelDownload();
    }
    void CloseProgress() override { Shown << QStringLiteral("closed"); }
    void ShowOptions(TDM_AutoUpdate &) override { Shown << QStringLiteral("options"); }

private:
    TDM_AutoUpdate *FModule = nullptr;
};

// Members are built in the order declared and destroyed in reverse. Module therefore goes before
// the Options and the Server it uses, and Windows, which points to Fake, goes before Fake. Keep
// that order when adding members.
class AutoUpdateTest : public TempDirTest {
protected:
    // Sets up one ordinary first instance whose folders all lie in the test's temporary folder and
    // whose only configured host is the local server. The settings folder is redirected there too,
    // so a test can plant its own "config.ini".
    AutoUpdateTest()
        : Ids(ProgramIdentifiers(), TProgramIdentifiers{13, 6, 4}), Reachable(SystemInternetReachable()),
          Endpoints(ReachabilityEndpoints(), {}), ConfigFolder(InternetConfigFolder(), Dir.path()),
          Windows(&Fake), Module(&Options)
    {
        SystemInternetReachable() = [] { return true; };
        Module.DataFolder = Path(QStringLiteral("private/Updates"));
        Module.ProgramFolder = Path(QStringLiteral("program"));
        Module.ProgramFile = QStringLiteral("zrg");
        Module.FirstInstance = true;
        Module.SilentMode = false;
        Module.AppDataRun = false;
        // Starts from default hosts and sets only the update server. The hand-over tests add an
        // updater themselves, and the test without one relies on its absence here.
        Module.Hosts = TOnlineHosts();
        Module.Hosts.UpdateServer = Server.Host();
        // With an interval of 0 days a check is due even right after the last one, so the interval
        // never holds back a background check in these tests.
        Options.PF_AutoActuTime->SetAsInteger(0);
        QDir().mkpath(Module.ProgramFolder);
    }

    // Skipping here keeps the test body from running. It also skips the fixture's tests that never
    // contact the server.
    void SetUp() override
    {
        if (!LocalHttpsAvailable() || !Server.IsListening())
            GTEST_SKIP() << "no local HTTPS server (openssl missing)";
    }

    // The server offers build 12 with the installer at Path and the checksum of Bytes.
    void Offer(const QByteArray &installer, const QByteArray &sha, const QString &path = QStringLiteral("/files/setup.exe"))
    {
        // Answers are stored under the path alone, although the request also carries the query
        // that CheckUrl adds.
        Server.Answers[QStringLiteral("/messages/check_update.php")] =
            THttpAnswer{200, Answer(QStringLiteral("1"), Server.BaseUrl() + path, QStringLiteral("12"), sha), {}};
        Server.Answers[path] = THttpAnswer{200, installer, {}};
    }
    // Writes the description of the installed program. The build is field 5 of the line, counted
    // from 0 and split at semicolons: "a;b;c;d;e;11;" means build 11.
    void Describe(const QString &line) { WriteFile(Module.DescriptionFile(), line.toUtf8() + "\n"); }

    TScopedValue<TProgramIdentifiers> Ids;
    TScopedValue<std::function<bool()>> Reachable;
    TScopedValue<QList<TReachabilityEndpoint>> Endpoints;
    TScopedValue<QString> ConfigFolder;
    TLocalHttpsServer Server;
    TFakeWindows Fake;
    TUpdateWindowsScope Windows;
    TDM_AutoUpdate_LANG Options;
    TDM_AutoUpdate Module;
};

// ------------------------------------------------------------------ when a check is due

TEST(AutoUpdateDueTest, DueFollowsSwitchIntervalAndLastCheck)
{
    // A fixed time keeps the result independent of the clock and lets the edge of the interval be
    // hit exactly.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    // With an interval of 3 days, a check on 8 March is too recent on 10 March, while one on 7
    // March is exactly 3 days old and makes the next due. A program never checked is due at once,
    // but a switch that is off outweighs everything.
    struct TCase {
        bool On;
        qint32 Days;
        int LastDaysAgo; // -1: never checked
        bool Due;
    } cases[] = {
        {true, 0, 0, true},   {true, 3, 2, false}, {true, 3, -1, true},
        {true, 3, 3, true},   {false, 0, -1, false}, {false, 3, 5, false},
    };
    for (const TCase &c : cases) {
        TDM_AutoUpdate_LANG options;
        options.PF_AOAutoAct->SetAsBoolean(c.On);
        options.PF_AutoActuTime->SetAsInteger(c.Days);
        // An invalid date stands for "never checked".
        options.SetLastCheck(c.LastDaysAgo < 0 ? QDateTime() : now.addDays(-c.LastDaysAgo));
        EXPECT_EQ(options.IsCheckDue(now), c.Due) << c.On << ' ' << c.Days << ' ' << c.LastDaysAgo;
    }
}

// A second options object reads the values back, so they must have passed through the store and
// not merely stayed in memory.
TEST_F(AutoUpdateTest, OptionsSurviveTheSettingsStore)
{
    const QDateTime when(QDate(2026, 2, 1), QTime(8, 30));
    Options.PF_AOAutoAct->SetAsBoolean(false);
    Options.PF_AutoActuTime->SetAsInteger(7);
    Options.SetLastCheck(when);
    Options.SaveOptions();
    TDM_AutoUpdate_LANG again;
    again.LoadOptions();
    EXPECT_FALSE(again.PF_AOAutoAct->GetAsBoolean());
    EXPECT_EQ(again.PF_AutoActuTime->GetAsInteger(), 7);
    EXPECT_EQ(again.LastCheck(), when);
}

// ------------------------------------------------------------------ judging the answer

TEST_F(AutoUpdateTest, NamesFollowTheIdentifiers)
{
    // Each identifier is padded to four digits: 13, 6 and 4 become 0013, 0006 and 0004.
    EXPECT_EQ(Module.FileStem(), QStringLiteral("0013_0006_0004"));
    EXPECT_EQ(Module.CheckUrl().toString(),
              Server.BaseUrl() + QStringLiteral("/messages/check_update.php?program_id=13&firm_id=6&lang_id=4&setup_type=1"));
    // The slash is part of the comparison, so a sibling folder whose name merely begins like the
    // data folder would not pass.
    EXPECT_TRUE(Module.AnswerFile().startsWith(Module.DataFolder + QLatin1Char('/')));
    EXPECT_TRUE(Module.InstallerFile().startsWith(Module.DataFolder + QLatin1Char('/')));
}

// An offer needs a build in the answer, and that build must not be the installed one: 11 against
// 12 is offered, 12 against 12 is not. When the installed build cannot be read, because the file
// is missing, the field is absent or it holds "x", the offer stands.
TEST_F(AutoUpdateTest, OfferDependsOnTheInstalledBuild)
{
    const QByteArray sha = Sha(KInstaller);
    struct TCase {
        QString Description; // empty: no description file
        QString NewDate;
        bool Offered;
    } cases[] = {
        {QStringLiteral("a;b;c;d;e;11;"), QStringLiteral("12"), true},
        {QStringLiteral("a;b;c;d;e;12;"), QStringLiteral("12"), false},
        {QStringLiteral("a;b;c;d;e;x;"), QStringLiteral("12"), true},
        {QStringLiteral("a;b;c;d;e;11;"), QString(), false},
        {QStringLiteral("a;b;c;d;12"), QStringLiteral("12"), true}, // four separators: no field 5
        {QString(), QStringLiteral("12"), true},
    };
    TMessageCapture messages;
    for (const TCase &c : cases) {
        // Removes the previous case's description, so that the case with an empty text really runs
        // without a file.
        QFile::remove(Module.DescriptionFile());
        if (!c.Description.isEmpty())
            Describe(c.Description);
        WriteFile(Module.AnswerFile(), Answer(QStringLiteral("1"), QStringLiteral("https://x/y"), c.NewDate, sha));
        EXPECT_EQ(Module.EvaluateUpdateInfo(false, false), c.Offered) << c.Description.toStdString();
    }
    // With both arguments false the evaluation only returns its verdict; it opens no window and
    // reports nothing, whatever the answer says.
    EXPECT_TRUE(Fake.Shown.isEmpty());
    EXPECT_TRUE(messages.Requests.isEmpty());
}

// Separates two kinds of refusal. An answer that cannot be accepted as a document is deleted from
// disk, while a readable one that makes no usable offer is refused but left in place. Neither kind
// may disturb the user.
TEST_F(AutoUpdateTest, BrokenOrIncompleteAnswersOfferNothingSilently)
{
    // Build 11 is installed and the complete answers name 12, so the build comparison cannot be
    // what refuses them.
    Describe(QStringLiteral("a;b;c;d;e;11;"));
    const QByteArray sha = Sha(KInstaller);
    // The deleted ones are cut off, not XML, have two roots, carry a document type declaration or
    // hold an address of 70000 characters. The last two are well-formed and still refused. The
    // kept ones say that no file exists, or give a checksum that is too short or has the right 64
    // characters but no hex digits.
    const struct {
        QByteArray Data;
        bool Deleted;
    } cases[] = {
        {"<update><FileExists>1</FileExists><NewDate>12", true},
        {"not xml at all", true},
        {"<a/><b/>", true},
        {"<!DOCTYPE a [<!ENTITY e \"x\">]><a><FileExists>1</FileExists></a>", true},
        {QByteArray("<a><URL>") + QByteArray(70000, 'x') + "</URL></a>", true},
        {Answer(QStringLiteral("0"), QStringLiteral("https://x/y"), QStringLiteral("12"), sha), false},
        {Answer(QStringLiteral("1"), QStringLiteral("https://x/y"), QStringLiteral("12"), "abc"), false},
        {Answer(QStringLiteral("1"), QStringLiteral("https://x/y"), QStringLiteral("12"), QByteArray(64, 'g')), false},
    };
    TMessageCapture messages;
    for (const auto &c : cases) {
        // Written anew for each case, since the one before may have deleted the file.
        WriteFile(Module.AnswerFile(), c.Data);
        EXPECT_FALSE(Module.EvaluateUpdateInfo(false, true)) << c.Data.left(60).constData();
        EXPECT_EQ(QFileInfo::exists(Module.AnswerFile()), !c.Deleted) << c.Data.left(60).constData();
    }
    EXPECT_TRUE(Fake.Shown.isEmpty());
    EXPECT_TRUE(messages.Requests.isEmpty());
}

// The name of the root does not matter, and white space around the values is dropped. Only direct
// children of the root count: the URL inside Other must not replace the real one.
TEST(UpdateAnswerTest, ReadsTheFourElementsOfAnyRoot)
{
    const TUpdateAnswer answer = ParseUpdateAnswer(
        "<x><FileExists> 1 </FileExists><URL> https://h/s.exe </URL><NewDate> 12 </NewDate><SHA256>"
        + QByteArray(64, 'A') + "</SHA256><Other><URL>no</URL></Other></x>");
    ASSERT_TRUE(answer.Valid);
    EXPECT_EQ(answer.FileExists, 1);
    EXPECT_EQ(answer.Url, QStringLiteral("https://h/s.exe"));
    EXPECT_EQ(answer.NewDate, QStringLiteral("12"));
    // Hex digits are accepted in upper case and decoded to raw bytes: 64 times "A" gives 32 bytes
    // of 0xAA.
    EXPECT_EQ(answer.Sha256, QByteArray(32, char(0xAA)));
    // Text that is not a number counts as 0, which is the value for "no file".
    EXPECT_EQ(ParseUpdateAnswer("<x><FileExists>yes</FileExists></x>").FileExists, 0);
}

// ------------------------------------------------------------------ on demand

TEST_F(AutoUpdateTest, OfferedBuildIsDownloadedVerifiedAndKeptWhenDeclined)
{
    // Build 11 is installed and Offer announces 12, so the check leads to an offer.
    Describe(QStringLiteral("a;b;c;d;e;11;"));
    Offer(KInstaller, Sha(KInstaller));
    TMessageCapture messages;
    // False because the fake user declines the installation; the verified file is kept all the
    // same.
    EXPECT_FALSE(Module.CheckForUpdatesNow());
    // The question about installing comes last, after the progress window has closed and the
    // checksum has matched.
    EXPECT_EQ(Fake.Shown, (QStringList{"exists", "progress", "closed", "downloaded"}));
    // The last report must cover the whole file, here 80000 bytes.
    EXPECT_EQ(Fake.LastDone, KInstaller.size());
    EXPECT_EQ(Server.CountOf(QStringLiteral("/files/setup.exe")), 1);
    EXPECT_EQ(ReadFile(Module.InstallerFile()), KInstaller);
    // The build number is stored beside the installer once the download is verified; after a wrong
    // checksum this file is absent.
    EXPECT_EQ(ReadFile(Module.DateFile()), QByteArray("12"));
    EXPECT_FALSE(Module.RunUpdaterAtExit);
    EXPECT_TRUE(messages.Requests.isEmpty());
    // The private folder is the user's alone.
    EXPECT_FALSE(QFileInfo(Module.DataFolder).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                  QFileDevice::WriteOther | QFileDevice::ExeOther));

    // The next offer of the same build uses the verified file without downloading it again.
    Fake.Shown.clear();
    EXPECT_FALSE(Module.CheckForUpdatesNow());
    // No progress window this time, and the request count stays at 1: the stored file was checked
    // against the offered checksum and reused.
    EXPECT_EQ(Fake.Shown, (QStringList{"exists", "downloaded"}));
    EXPECT_EQ(Server.CountOf(QStringLiteral("/files/setup.exe")), 1);

    // A file changed since is not used: it is fetched again.
    WriteFile(Module.InstallerFile(), "changed");
    Fake.Shown.clear();
    Module.CheckForUpdatesNow();
    EXPECT_EQ(Fake.Shown, (QStringList{"exists", "progress", "closed", "downloaded"}));
    // One download from the first check and one to replace the changed file; the check in between
    // added none.
    EXPECT_EQ(Server.CountOf(QStringLiteral("/files/setup.exe")), 2);
    EXPECT_EQ(ReadFile(Module.InstallerFile()), KInstaller);
}

// No description is written, so the installed build is unknown and the offer is made. Refusing it
// must remove the stored answer, since an answer left on disk is what the next program start
// evaluates.
TEST_F(AutoUpdateTest, DecliningTheOfferDeletesTheAnswer)
{
    Offer(KInstaller, Sha(KInstaller));
    Fake.DownloadAnswer = false;
    Module.CheckForUpdatesNow();
    EXPECT_EQ(Fake.Shown, QStringList{"exists"});
    EXPECT_FALSE(QFileInfo::exists(Module.AnswerFile()));
    EXPECT_EQ(Server.CountOf(QStringLiteral("/files/setup.exe")), 0);
}

// A check the user asked for must end with a reply even when there is nothing to offer. The silent
// evaluation of the same builds shows nothing.
TEST_F(AutoUpdateTest, NoNewerBuildIsTold)
{
    Describe(QStringLiteral("a;b;c;d;e;12;"));
    Offer(KInstaller, Sha(KInstaller));
    TMessageCapture messages;
    Module.CheckForUpdatesNow();
    EXPECT_EQ(Fake.Shown, QStringList{"none"});
    EXPECT_TRUE(messages.Requests.isEmpty());
}

// The checksum is well-formed but belongs to other bytes. The offer is therefore accepted and the
// installer fetched, and only the comparison after the download fails.
TEST_F(AutoUpdateTest, WrongChecksumDeletesTheDownload)
{
    Offer(KInstaller, Sha("something else"));
    TMessageCapture messages;
    Module.CheckForUpdatesNow();
    // The capture gives the lower 16 bits of the message number, so 69110 appears as 3574. The
    // other numbers in these tests are masked in the same way.
    EXPECT_EQ(messages.OnlyEntry(), 69110 & 0xFFFF);
    EXPECT_FALSE(QFileInfo::exists(Module.InstallerFile()));
    // The download is collected under the ".part" name, which must not stay behind either.
    EXPECT_FALSE(QFileInfo::exists(Module.InstallerFile() + QStringLiteral(".part")));
    EXPECT_FALSE(Fake.Shown.contains(QStringLiteral("downloaded")));
    EXPECT_FALSE(QFileInfo::exists(Module.DateFile()));
}

// A cancel is the user's own wish, so it is not reported as an error, and the question about
// installing is left out.
TEST_F(AutoUpdateTest, CancelledDownloadLeavesNothing)
{
    Offer(KInstaller, Sha(KInstaller));
    Fake.CancelOnFirstProgress = true;
    TMessageCapture messages;
    Module.CheckForUpdatesNow();
    EXPECT_TRUE(Module.DownloadCancelled);
    EXPECT_TRUE(messages.Requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Module.InstallerFile()));
    EXPECT_FALSE(Fake.Shown.contains(QStringLiteral("downloaded")));
}

// Runs three failures in turn on one module. The captured messages are cleared between them,
// because OnlyEntry expects a single one.
TEST_F(AutoUpdateTest, FailedChecksAreReported)
{
    TMessageCapture messages;
    // No connection: 69112 and nothing is asked.
    SystemInternetReachable() = [] { return false; };
    // The missing connection is noticed before any request, so the server sees nothing.
    Module.CheckForUpdatesNow();
    EXPECT_EQ(messages.OnlyEntry(), 69112 & 0xFFFF);
    EXPECT_TRUE(Server.Requests.isEmpty());

    // No update server configured: nothing is contacted.
    SystemInternetReachable() = [] { return true; };
    messages.Requests.clear();
    // Without a host the user gets the same message as without a connection.
    Module.Hosts.UpdateServer.clear();
    Module.CheckForUpdatesNow();
    EXPECT_EQ(messages.OnlyEntry(), 69112 & 0xFFFF);
    EXPECT_TRUE(Server.Requests.isEmpty());

    // A server error: 69113 with the server's message.
    Module.Hosts.UpdateServer = Server.Host();
    // The status code must appear in the text, so that the user can tell a server error from a
    // missing connection.
    Server.Answers[QStringLiteral("/messages/check_update.php")] = THttpAnswer{500, "broken", {}};
    messages.Requests.clear();
    Module.CheckForUpdatesNow();
    EXPECT_EQ(messages.OnlyEntry(), 69113 & 0xFFFF);
    EXPECT_TRUE(messages.LastText().contains(QLatin1String("500"))) << messages.LastText().toStdString();
    EXPECT_TRUE(Fake.Shown.isEmpty());
}

TEST_F(AutoUpdateTest, OnlyHttpsOnTheConfiguredHostIsFollowed)
{
    TMessageCapture messages;
    // An installer address over plain HTTP is never fetched.
    Server.Answers[QStringLiteral("/messages/check_update.php")] = THttpAnswer{
        200, Answer("1", QStringLiteral("http://") + Server.Host() + "/files/setup.exe", "12", Sha(KInstaller)), {}};
    // The file is really there, so the count of 0 below shows that the address was refused and not
    // that the file was missing.
    Server.Answers[QStringLiteral("/files/setup.exe")] = THttpAnswer{200, KInstaller, {}};
    Module.CheckForUpdatesNow();
    EXPECT_EQ(messages.OnlyEntry(), 69110 & 0xFFFF);
    EXPECT_EQ(Server.CountOf(QStringLiteral("/files/setup.exe")), 0);

    // A redirect to another host is refused.
    messages.Requests.clear();
    // "localhost" with the same port leads to this very server, yet it is not the configured host
    // name. The names are compared, not the machine they lead to.
    Server.Answers[QStringLiteral("/messages/check_update.php")] = THttpAnswer{
        302, "", {{"Location", "https://localhost:" + QByteArray::number(Server.Port()) + "/elsewhere"}}};
    Module.CheckForUpdatesNow();
    EXPECT_EQ(messages.OnlyEntry(), 69113 & 0xFFFF);
    EXPECT_EQ(Server.CountOf(QStringLiteral("/elsewhere")), 0);

    // A redirect on the same host over HTTPS is followed.
    Offer(KInstaller, Sha(KInstaller), QStringLiteral("/files/moved.exe"));
    // Replaces the installer that Offer has just placed under this path with a redirect, so it has
    // to come after that call.
    Server.Answers[QStringLiteral("/files/moved.exe")] =
        THttpAnswer{302, "", {{"Location", Server.BaseUrl().toUtf8() + "/files/setup.exe"}}};
    Server.Answers[QStringLiteral("/files/setup.exe")] = THttpAnswer{200, KInstaller, {}};
    messages.Requests.clear();
    Module.CheckForUpdatesNow();
    EXPECT_TRUE(messages.Requests.isEmpty()) << messages.LastText().toStdString();
    // The bytes come from the redirect's target, and they still had to match the checksum in the
    // answer.
    EXPECT_EQ(ReadFile(Module.InstallerFile()), KInstaller);
}

// ------------------------------------------------------------------ hand-over

class AutoUpdateHandOverTest : public AutoUpdateTest {
protected:
    // An updater that writes its arguments into a file.
    QString MakeUpdater()
    {
        // The script writes one argument per line to a temporary name and then renames it. A test
        // waiting for "ran.txt" therefore never reads a half-written list.
        const QString script = Path(QStringLiteral("updater.sh"));
        WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Path(QStringLiteral("ran.txt")).toUtf8() + ".tmp\"\n"
                          "mv \"" + Path(QStringLiteral("ran.txt")).toUtf8() + ".tmp\" \"" +
                              Path(QStringLiteral("ran.txt")).toUtf8() + "\"\n");
        // Without the owner's execute right the system would refuse to start the script.
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return script;
    }
};

// Follows an accepted update through both steps: the check fetches and verifies the installer,
// puts it at HandedOverFile and sets RunUpdaterAtExit, then StartUpdater runs the configured
// program on that file.
TEST_F(AutoUpdateHandOverTest, AcceptedUpdateGoesOnlyToTheConfiguredUpdater)
{
    // Must be set before the check, which without an updater ends in a message instead of a
    // hand-over.
    Module.Hosts.Updater = MakeUpdater();
    Offer(KInstaller, Sha(KInstaller));
    Fake.InstallAnswer = true;
    EXPECT_TRUE(Module.CheckForUpdatesNow());
    EXPECT_TRUE(Module.RunUpdaterAtExit);
    EXPECT_EQ(ReadFile(Module.HandedOverFile()), KInstaller);
    ASSERT_TRUE(Module.StartUpdater());
    // The updater is a process of its own, so its result file appears some time after StartUpdater
    // has returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Path(QStringLiteral("ran.txt"))), 20000);
    // Skipping empty parts drops the piece after the last line break, but it would also hide an
    // empty argument.
    const QStringList arguments = QString::fromUtf8(ReadFile(Path(QStringLiteral("ran.txt")))).split('\n', Qt::SkipEmptyParts);
    // The updater depends on this order, and the program folder is passed with a closing slash.
    EXPECT_EQ(arguments, (QStringList{"zrg", Module.HandedOverFile(), "0", Module.UpdateName(), Module.ProgramFolder + "/"}));
}

// The file is replaced between the check and the start of the updater. The earlier verification
// must not count any more: StartUpdater compares the bytes again, reports the mismatch and deletes
// the file.
TEST_F(AutoUpdateHandOverTest, ChangedFileIsNeverHandedOver)
{
    Module.Hosts.Updater = MakeUpdater();
    Offer(KInstaller, Sha(KInstaller));
    Fake.InstallAnswer = true;
    ASSERT_TRUE(Module.CheckForUpdatesNow());
    WriteFile(Module.HandedOverFile(), "someone else's program");
    TMessageCapture messages;
    EXPECT_FALSE(Module.StartUpdater());
    EXPECT_EQ(messages.OnlyEntry(), 69110 & 0xFFFF);
    EXPECT_FALSE(QFileInfo::exists(Module.HandedOverFile()));
    // Gives a wrongly started script time to write its file; without the wait the next check could
    // pass too early.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("ran.txt"))));
}

// The user accepts, but no updater is configured. The program must not end for an update nobody
// would install, so the check returns false, keeps the verified file and names it in the message.
TEST_F(AutoUpdateHandOverTest, WithoutUpdaterTheUserIsToldWhereTheFileLies)
{
    Offer(KInstaller, Sha(KInstaller));
    Fake.InstallAnswer = true;
    TMessageCapture messages;
    EXPECT_FALSE(Module.CheckForUpdatesNow());
    EXPECT_FALSE(Module.RunUpdaterAtExit);
    EXPECT_EQ(messages.OnlyEntry(), 69114 & 0xFFFF);
    EXPECT_TRUE(messages.LastText().contains(QFileInfo(Module.InstallerFile()).fileName()));
    EXPECT_EQ(ReadFile(Module.InstallerFile()), KInstaller);
}

// ------------------------------------------------------------------ background

TEST_F(AutoUpdateTest, BackgroundCheckRunsOnceAndItsAnswerIsEvaluatedAtTheNextStart)
{
    Describe(QStringLiteral("a;b;c;d;e;11;"));
    Offer(KInstaller, Sha(KInstaller));
    Module.StartBackgroundUpdateCheck();
    // The time of the check is set as soon as it starts, before the worker has an answer.
    EXPECT_TRUE(Options.LastCheck().isValid());
    QTRY_VERIFY_WITH_TIMEOUT(!Module.IsBackgroundRunning(), 20000);
    EXPECT_EQ(Server.CountOf(QStringLiteral("/messages/check_update.php")), 1);
    EXPECT_TRUE(QFileInfo::exists(Module.AnswerFile()));
    EXPECT_TRUE(Fake.Shown.isEmpty()); // nothing is asked while the program runs
    // The interval of 0 would make another check due, so it is the module itself that allows only
    // one per run.
    Module.StartBackgroundUpdateCheck();
    EXPECT_FALSE(Module.IsBackgroundRunning());
    // A request sent by mistake would need a moment to reach the server before the count is taken.
    QTest::qWait(100);
    EXPECT_EQ(Server.CountOf(QStringLiteral("/messages/check_update.php")), 1);

    // The next start asks; an accepted installation starts the updater and ends the start.
    TDM_AutoUpdate_LANG nextOptions;
    nextOptions.PF_AutoActuTime->SetAsInteger(0);
    nextOptions.SaveOptions();
    // A second module stands for the next program start. What links it to the first is the data
    // folder with the stored answer, so folders and hosts have to be the same.
    TDM_AutoUpdate next(&nextOptions);
    next.DataFolder = Module.DataFolder;
    next.ProgramFolder = Module.ProgramFolder;
    next.ProgramFile = Module.ProgramFile;
    next.FirstInstance = true;
    next.SilentMode = next.AppDataRun = false;
    next.Hosts = Module.Hosts;
    next.Hosts.Updater = Path(QStringLiteral("updater.sh"));
    WriteFile(next.Hosts.Updater, "#!/bin/sh\ntouch \"" + Path(QStringLiteral("ran.txt")).toUtf8() + "\"\n");
    QFile::setPermissions(next.Hosts.Updater, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Fake.InstallAnswer = true;
    // True tells the caller to end the start, because the updater is now at work. The whole
    // dialogue, download included, ran within this call.
    EXPECT_TRUE(next.RunPendingUpdateAtStart());
    EXPECT_EQ(Fake.Shown, (QStringList{"exists", "progress", "closed", "downloaded"}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Path(QStringLiteral("ran.txt"))), 20000);
}

// Each case differs from an ordinary first instance in one respect: a second instance, a silent
// run, or a run for application data. Any one of them is enough to prevent the check.
TEST_F(AutoUpdateTest, BackgroundCheckOnlyInTheFirstOrdinaryInstance)
{
    Offer(KInstaller, Sha(KInstaller));
    const struct {
        bool First, Silent, AppData;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto &c : cases) {
        // A new module for each case, so that the limit of one check per run cannot be the reason
        // why nothing starts.
        TDM_AutoUpdate module(&Options);
        module.DataFolder = Module.DataFolder;
        module.Hosts = Module.Hosts;
        module.FirstInstance = c.First;
        module.SilentMode = c.Silent;
        module.AppDataRun = c.AppData;
        module.StartBackgroundUpdateCheck();
        EXPECT_FALSE(module.IsBackgroundRunning()) << c.First << c.Silent << c.AppData;
        // Nor is an earlier answer evaluated at start in a silent or report run.
        WriteFile(module.AnswerFile(), Answer("1", Server.BaseUrl() + "/files/setup.exe", "12", Sha(KInstaller)));
        EXPECT_FALSE(module.RunPendingUpdateAtStart());
        EXPECT_TRUE(Fake.Shown.isEmpty());
    }
    // Leaves time for a stray request to arrive before the server's count is taken as final.
    QTest::qWait(100);
    EXPECT_EQ(Server.CountOf(QStringLiteral("/messages/check_update.php")), 0);
}

// A worker that never gets a connection would wait on, so TerminateTimer has to end it. Nothing
// may have been sent or stored by then.
TEST_F(AutoUpdateTest, StopTimerEndsABackgroundCheckThatCannotConnect)
{
    // Blocked in "config.ini": the worker keeps waiting without contacting anyone.
    WriteFile(Path(QStringLiteral("config.ini")), "[internet]\nBlockInternet=1\n");
    // Shortened to 100 ms before the start, since StartBackgroundUpdateCheck is what sets the
    // timer running.
    Module.TerminateTimer->setInterval(100);
    Module.StartBackgroundUpdateCheck();
    EXPECT_TRUE(Module.IsBackgroundRunning());
    EXPECT_TRUE(Module.TerminateTimer->isActive());
    // The worker needs a moment to notice the stop, so the limit is far longer than the timer's
    // interval.
    QTRY_VERIFY_WITH_TIMEOUT(!Module.IsBackgroundRunning(), 10000);
    EXPECT_TRUE(Server.Requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Module.AnswerFile()));
}

} // namespace
