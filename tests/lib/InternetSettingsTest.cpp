// Internet settings from config.ini and proxy.ini, reachability and downloads against a local
// HTTP server on 127.0.0.1.
#include "TestSupport.h"

#include "lib/InternetSettings.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this helper, not the calling test. The file is closed when it
// returns, so the code under test sees the full text.
void WriteFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Answers GET requests with canned responses by path.
class TLocalHttpServer : public QTcpServer {
public:
    // Listens on a free port picked by the system, which Url() puts into the address. Requests are
    // answered from signals, so a response comes only while the event loop of the server's thread
    // runs.
    TLocalHttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // The second word of a request line such as "GET /ok HTTP/1.1" is the key into
                    // Responses.
                    const QByteArray path = request.split(' ').value(1);
                    socket->write(Responses.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    socket->flush();
                    // Closes after the pending bytes are sent. For a response that announces more
                    // than it holds, this is what ends the body early.
                    socket->disconnectFromHost();
                });
                // The socket cannot be deleted directly inside its own signal, so deletion waits
                // for the event loop.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path)); }
    QHash<QByteArray, QByteArray> Responses;
};

class InternetSettingsTest : public TempDirTest {
protected:
    // InternetConfigFolder() returns a reference to shared state. Saved takes the old folder
    // before the body redirects it to the temporary one, and the destructor puts it back for later
    // tests.
    InternetSettingsTest() : Saved(InternetConfigFolder()) { InternetConfigFolder() = Dir.path(); }
    ~InternetSettingsTest() override { InternetConfigFolder() = Saved; }
    QString Saved;
};

} // namespace

TEST_F(InternetSettingsTest, BlockFlagIgnoresCaseAndAcceptsOneAndYes)
{
    EXPECT_FALSE(IsInternetBlocked()); // no config.ini
    const struct {
        const char *Value;
        bool Blocked;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"1", true}, {"yes", true},
                 {"false", false}, {"0", false}, {"", false}, {"nein", false}};
    // Rewriting the same file for each value also shows that the flag is read again on every call.
    for (const auto &c : cases) {
        WriteFile(Path(QStringLiteral("config.ini")), QByteArray("[internet]\nBlockInternet=") + c.Value + "\n");
        EXPECT_EQ(IsInternetBlocked(), c.Blocked) << c.Value;
    }
    // Blocked: unavailable when the block is respected.
    WriteFile(Path(QStringLiteral("config.ini")), "[internet]\nBlockInternet=true\n");
    // Without endpoints there is nothing to probe, so the answer rests on the replaced system
    // check and the block flag alone.
    ReachabilityEndpoints().clear();
    const auto savedSystem = SystemInternetReachable();
    SystemInternetReachable() = [] { return true; };
    EXPECT_FALSE(IsInternetAvailable(true));
    EXPECT_TRUE(IsInternetAvailable(false));
    SystemInternetReachable() = savedSystem;
}

TEST_F(InternetSettingsTest, ProxySettingsFromEitherFile)
{
    // The outputs start with recognisable values, so a failed read that writes to them is noticed.
    bool basic = false;
    QString password = QStringLiteral("unberührt"), server, user;
    int port = -1;
    EXPECT_FALSE(ReadProxySettings(basic, password, server, user, port));
    EXPECT_EQ(password, QStringLiteral("unberührt")); // no file: outputs untouched
    // Only proxy.ini: the proxy comes from it, the block does not.
    WriteFile(Path(QStringLiteral("proxy.ini")),
              "[proxy]\nServer=proxy.local\nPort=3128\nUsername=anna\nPassword=x\n[internet]\nBlockInternet=true\n");
    EXPECT_TRUE(ReadProxySettings(basic, password, server, user, port));
    EXPECT_EQ(server, QStringLiteral("proxy.local"));
    EXPECT_EQ(port, 3128);
    EXPECT_TRUE(basic); // missing BasicAuthentication
    EXPECT_FALSE(IsInternetBlocked());
    // config.ini wins; a server and a user without password give false with the values read.
    WriteFile(Path(QStringLiteral("config.ini")), "[proxy]\nServer=p2\nPort=8080\nUsername=bert\nBasicAuthentication=false\n");
    EXPECT_FALSE(ReadProxySettings(basic, password, server, user, port));
    EXPECT_EQ(server, QStringLiteral("p2"));
    EXPECT_EQ(user, QStringLiteral("bert"));
    // The password x of proxy.ini is not mixed in: config.ini has no Password key, and the read
    // reports "@@" in its place.
    EXPECT_EQ(password, QStringLiteral("@@"));
    EXPECT_EQ(port, 8080);
    EXPECT_FALSE(basic);
}

TEST_F(InternetSettingsTest, ReachabilityAsksBothHosts)
{
    TLocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    // Listening briefly yields a port number that was free a moment ago; once closed, a connection
    // to it is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 closedPort = closed.serverPort();
    closed.close();
    const TReachabilityEndpoint up{QStringLiteral("127.0.0.1"), server.serverPort()};
    const TReachabilityEndpoint down{QStringLiteral("127.0.0.1"), closedPort};
    EXPECT_TRUE(ProbeHost(up, 1000));
    EXPECT_FALSE(ProbeHost(down, 1000));
    const auto savedSystem = SystemInternetReachable();
    SystemInternetReachable() = [] { return false; };
    // Two reachable hosts are enough even though the system check says no; with one of them down,
    // the answer falls to that check and becomes false.
    ReachabilityEndpoints() = {up, up};
    EXPECT_TRUE(IsInternetAvailable(true));
    ReachabilityEndpoints() = {up, down};
    EXPECT_FALSE(IsInternetAvailable(true));
    // A failed host leaves the answer to the system's connection state.
    SystemInternetReachable() = [] { return true; };
    EXPECT_TRUE(IsInternetAvailable(true));
    SystemInternetReachable() = savedSystem;
    ReachabilityEndpoints().clear();
}

TEST_F(InternetSettingsTest, DownloadsLandWholeOrNotAtAll)
{
    TLocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.Responses["/ok"] = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nHallo Welt!";
    // Announces 100 bytes but sends 12, so the transfer breaks off after a successful status line.
    server.Responses["/cut"] = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nnur ein Teil";
    server.Responses["/missing"] = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
    const QString target = Path(QStringLiteral("update.xml"));
    // The old content shows whether a failed download touched the target. The failing cases must
    // run first, since the successful one replaces it.
    WriteFile(target, "alt");
    QString error;
    EXPECT_FALSE(DownloadUrlToFile(server.Url("/missing"), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(target), QByteArray("alt"));
    EXPECT_FALSE(DownloadUrlToFile(server.Url("/cut"), target, &error));
    EXPECT_EQ(ReadFile(target), QByteArray("alt"));
    EXPECT_TRUE(DownloadUrlToFile(server.Url("/ok"), target, &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(target), QByteArray("Hallo Welt!"));
    // No temporary file stays behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("update.xml")});
}
