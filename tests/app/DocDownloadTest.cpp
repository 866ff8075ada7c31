/*
 * Checks how a documentation file is fetched from the configured server into the shared folder. A
 * requested name is first reduced to a lower-case path inside that folder, then the server is
 * asked, and only a real PDF is kept; refusals and failures each produce one message. The fixture
 * points the global folder, settings and browser state at a temporary folder and a local HTTPS
 * server.
 */
#include "LocalHttpsServer.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include "app/DocDownload.h"
#include "catalogue/documents/DocItem.h"
#include "lib/settings/InternetSettings.h"

#include <QDir>
#include <QFile>

namespace {

// The head takes 9 bytes, so a size of 500 adds 491 fill bytes. A size below 9 still gives the
// whole head.
QByteArray PdfBytes(int size)
{
    QByteArray bytes("%PDF-1.4\n");
    bytes.append(QByteArray(qMax(0, size - int(bytes.size())), 'x'));
    return bytes;
}

class DocDownloadTest : public TempDirTest {
protected:
    DocDownloadTest()
        : ConfigFolder(InternetConfigFolder(), Dir.path()),
          State(DocBrowserState(), TDocBrowserState{false, true, true})
    {
        // The closing slash matters, because the tests append file names directly.
        Folder = Path(QStringLiteral("Merivo/Documentation/"));
        QDir().mkpath(Folder);
        SetSharedDocumentationFolder(Folder);
        SetServer(Server.Host());
    }
    // The folder is a global setting and would otherwise point to a deleted folder in later tests.
    ~DocDownloadTest() override { SetSharedDocumentationFolder(QString()); }

    void SetUp() override
    {
        if (!LocalHttpsAvailable() || !Server.IsListening())
            GTEST_SKIP() << "no local HTTPS server (openssl missing)";
    }
    // Rewrites the whole settings file. An empty host leaves the key without a value, which
    // switches downloads off.
    void SetServer(const QString &host)
    {
        QFile ini(Path(QStringLiteral("config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[online]\nDocServer=%1\n").arg(host).toUtf8());
    }
    static QString ServerPath(const QString &relative) { return QStringLiteral("/download/dk/documentation/") + relative; }

    QString Folder;
    TScopedValue<QString> ConfigFolder;
    TScopedValue<TDocBrowserState> State;
    TLocalHttpsServer Server;
};

} // namespace

TEST_F(DocDownloadTest, RelativePathsStayInsideTheDocumentationFolder)
{
    QDir().mkpath(Path(QStringLiteral("outside")));
    // The link lies inside the folder but leads out of it, so comparing the text of the path alone
    // would accept "escape/a.pdf".
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Folder + QStringLiteral("escape")));
    // An empty result means refused. "prod/../a.pdf" is refused although it would end inside the
    // folder, "Documentation2" although its name begins alike, and the folder itself because it
    // names no file.
    const struct {
        QString file;
        QString relative;
    } cases[] = {{Folder + QStringLiteral("Prod/Karta.PDF"), QStringLiteral("prod/karta.pdf")},
                 {Folder + QStringLiteral("a.pdf"), QStringLiteral("a.pdf")},
                 {Folder + QStringLiteral("prod/../../x.pdf"), QString()},
                 {Folder + QStringLiteral("prod/../a.pdf"), QString()},
                 {Folder + QStringLiteral("escape/a.pdf"), QString()},
                 {Path(QStringLiteral("Merivo/Documentation2/a.pdf")), QString()},
                 {QStringLiteral("/etc/passwd"), QString()},
                 {Folder, QString()}};
    for (const auto &c : cases)
        EXPECT_EQ(DocRelativePath(c.file, Folder), c.relative) << c.file.toStdString();
}

// The request says "Prod/Karta.pdf", but both the server path and the stored file are in lower
// case.
TEST_F(DocDownloadTest, APdfLandsInLowerCaseWithItsFolderDescription)
{
    const QByteArray pdf = PdfBytes(500);
    Server.Answers[ServerPath(QStringLiteral("prod/karta.pdf"))] = THttpAnswer{200, pdf, {}};
    Server.Answers[ServerPath(QStringLiteral("prod/description.txt"))] = THttpAnswer{200, "Produkte", {}};
    TMessageCapture messages;
    EXPECT_EQ(DownloadDocFile(Folder + QStringLiteral("Prod/Karta.pdf")), TDocDownloadResult::Done);
    EXPECT_TRUE(messages.Requests.isEmpty()) << messages.LastText().toStdString();
    QFile file(Folder + QStringLiteral("prod/karta.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pdf);
    EXPECT_TRUE(QFile::exists(Folder + QStringLiteral("prod/description.txt")));
    // Hidden files are listed too, so a leftover temporary file cannot go unnoticed.
    EXPECT_EQ(QDir(Folder + QStringLiteral("prod")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("description.txt"), QStringLiteral("karta.pdf")}))
        << "no temporary file is left";

    // A second document of the folder does not fetch the description again.
    Server.Answers[ServerPath(QStringLiteral("prod/b.pdf"))] = THttpAnswer{200, pdf, {}};
    EXPECT_EQ(DownloadDocFile(Folder + QStringLiteral("prod/b.pdf")), TDocDownloadResult::Done);
    EXPECT_EQ(Server.CountOf(ServerPath(QStringLiteral("prod/description.txt"))), 1);
}

TEST_F(DocDownloadTest, AnswersThatAreNoPdfAreDeletedAndReported)
{
    // Each case breaks one condition. The 80-byte PDF has the right head but is too short, the
    // HTML page is long enough but has the wrong head, and the last is a proper PDF sent with
    // status 404.
    const struct {
        const char *name;
        THttpAnswer answer;
    } cases[] = {{"error page of 80 bytes", {200, QByteArray(80, 'e'), {}}},
                 {"PDF head of 80 bytes", {200, PdfBytes(80), {}}},
                 {"HTML page", {200, "<html><body>" + QByteArray(400, 'x') + "</body></html>", {}}},
                 {"not found", {404, PdfBytes(500), {}}}};
    for (const auto &c : cases) {
        Server.Answers[ServerPath(QStringLiteral("a.pdf"))] = c.answer;
        // What an earlier attempt left is replaced or removed.
        QFile old(Folder + QStringLiteral("a.pdf"));
        // Plants an old file, so the empty folder at the end also shows that a failure removes
        // what was there before.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("tiny");
        old.close();
        TMessageCapture messages;
        EXPECT_EQ(DownloadDocFile(Folder + QStringLiteral("a.pdf")), TDocDownloadResult::Failed) << c.name;
        ASSERT_EQ(messages.Requests.size(), 1) << c.name;
        EXPECT_EQ(messages.Requests[0].Number, 69022) << c.name;
        EXPECT_EQ(messages.Requests[0].Args,
                  QVariantList{Server.BaseUrl() + ServerPath(QStringLiteral("a.pdf"))}) << c.name;
        EXPECT_TRUE(QDir(Folder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.name;
    }
}

TEST_F(DocDownloadTest, ANameLeavingTheFolderIsRefusedBeforeAnyRequest)
{
    TMessageCapture messages;
    EXPECT_EQ(DownloadDocFile(Folder + QStringLiteral("prod/../../../x.pdf")), TDocDownloadResult::Refused);
    ASSERT_EQ(messages.Requests.size(), 1);
    EXPECT_EQ(messages.Requests[0].Number, 69022);
    EXPECT_TRUE(Server.Requests.isEmpty());
    // The path climbs from "prod" through the documentation folder and "Merivo" to the temporary
    // folder, so this is where the file would have landed.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.pdf"))));
}

TEST_F(DocDownloadTest, WithoutAServerDownloadsAreSwitchedOff)
{
    SetServer(QString());
    TMessageCapture messages;
    EXPECT_EQ(DownloadDocFile(Folder + QStringLiteral("a.pdf")), TDocDownloadResult::Unavailable);
    ASSERT_EQ(messages.Requests.size(), 1);
    EXPECT_EQ(messages.Requests[0].Number, 69023);
    // The failed attempt itself clears the flag. InitDocDownload then reads the settings again and
    // sets it only once a server is configured.
    EXPECT_FALSE(DocBrowserState().DownloadAvailable);
    InitDocDownload();
    EXPECT_FALSE(DocBrowserState().DownloadAvailable);
    SetServer(Server.Host());
    InitDocDownload();
    EXPECT_TRUE(DocBrowserState().DownloadAvailable);
}
