// Internet settings from config.ini and proxy.ini, reachability and downloads against a local
// HTTP server on 127.0.0.1.
#include "TestSupport.h"

#include "lib/settings/InternetSettings.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

void WriteFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Answers GET requests with canned responses by path.
class TLocalHttpServer : public QTcpServer {
public:
    TLocalHttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    socket->write(Responses.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    socket->flush();
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path)); }
    QHash<QByteArray, QByteArray> Responses;
};

class InternetSettingsTest : public TempDirTest {
protected:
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
    for (const auto &c : cases) {
        WriteFile(Path(QStringLiteral("config.ini")), QByteArray("[internet]\nBlockInternet=") + c.Value + "\n");
        EXPECT_EQ(IsInternetBlocked(), c.Blocked) << c.Value;
    }
    // Blocked: unavailable when the block is respected.
    WriteFile(Path(QStringLiteral("config.ini")), "[internet]\nBlockInternet=true\n");
    ReachabilityEndpoints().clear();
    TScopedValue reachable(SystemInternetReachable(), std::function<bool()>([] { return true; }));
    EXPECT_FALSE(IsInternetAvailable(true));
    EXPECT_TRUE(IsInternetAvailable(false));
}

TEST_F(InternetSettingsTest, ProxySettingsFromEitherFile)
{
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
    EXPECT_EQ(password, QStringLiteral("@@"));
    EXPECT_EQ(port, 8080);
    EXPECT_FALSE(basic);
}

TEST_F(InternetSettingsTest, ReachabilityAsksBothHosts)
{
    TLocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 closedPort = closed.serverPort();
    closed.close();
    const TReachabilityEndpoint up{QStringLiteral("127.0.0.1"), server.serverPort()};
    const TReachabilityEndpoint down{QStringLiteral("127.0.0.1"), closedPort};
    EXPECT_TRUE(ProbeHost(up, 1000));
    EXPECT_FALSE(ProbeHost(down, 1000));
    const TScopedValue restoreSavedSystem(SystemInternetReachable());
    SystemInternetReachable() = [] { return false; };
    ReachabilityEndpoints() = {up, up};
    EXPECT_TRUE(IsInternetAvailable(true));
    ReachabilityEndpoints() = {up, down};
    EXPECT_FALSE(IsInternetAvailable(true));
    // A failed host leaves the answer to the system's connection state.
    SystemInternetReachable() = [] { return true; };
    EXPECT_TRUE(IsInternetAvailable(true));
    ReachabilityEndpoints().clear();
}

TEST_F(InternetSettingsTest, DownloadsLandWholeOrNotAtAll)
{
    TLocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.Responses["/ok"] = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nHallo Welt!";
    server.Responses["/cut"] = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nnur ein Teil";
    server.Responses["/missing"] = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
    const QString target = Path(QStringLiteral("update.xml"));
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

namespace {

// Answers every request on 127.0.0.1 with a body sent one byte per interval; the body is bounded,
// so the trickle stops by itself. With StallAfter the server falls silent after that many bytes
// (the connection stays open until the client gives up).
class TTricklingServer : public QTcpServer {
public:
    TTricklingServer(int bytes, int intervalMs, int stallAfter = -1)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [=, this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [=] {
                    socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: ") + QByteArray::number(bytes)
                                  + "\r\n\r\n");
                    auto *timer = new QTimer(socket);
                    auto sent = std::make_shared<int>(0);
                    connect(timer, &QTimer::timeout, socket, [=] {
                        if (*sent == stallAfter || *sent >= bytes) {
                            timer->stop();
                            return;
                        }
                        socket->write(QByteArray(1, char('a' + *sent % 26)));
                        ++*sent;
                    });
                    timer->start(intervalMs);
                });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/langsam").arg(serverPort()); }
};

QByteArray TrickleBody(int bytes)
{
    QByteArray body;
    for (int i = 0; i < bytes; ++i)
        body += char('a' + i % 26);
    return body;
}

} // namespace

// A slow download that keeps flowing is not cut off by the time it takes in all; a pause without
// data longer than the idle time stops it, and the total bound still caps one that goes on.
TEST_F(InternetSettingsTest, DownloadsTimeOutOnInactivityNotOnTheirTotalTime)
{
    const QString target = Path(QStringLiteral("update.xml"));
    WriteFile(target, "alt");
    QString error;
    {
        // 30 bytes 50 ms apart take 1.5 s in all, beyond the idle time of one second.
        TTricklingServer server(30, 50);
        ASSERT_TRUE(server.isListening());
        EXPECT_TRUE(DownloadUrlToFile(server.Url(), target, &error, 1000)) << error.toStdString();
        EXPECT_EQ(ReadFile(target), TrickleBody(30));
    }
    WriteFile(target, "alt");
    {
        TTricklingServer server(40, 10, 5);
        ASSERT_TRUE(server.isListening());
        EXPECT_FALSE(DownloadUrlToFile(server.Url(), target, &error, 300));
        EXPECT_TRUE(error.contains(QStringLiteral("no data for 300 ms"))) << error.toStdString();
        EXPECT_EQ(ReadFile(target), QByteArray("alt"));
    }
    {
        TTricklingServer server(400, 25);
        ASSERT_TRUE(server.isListening());
        EXPECT_FALSE(DownloadUrlToFile(server.Url(), target, &error, 1000, 300));
        EXPECT_TRUE(error.contains(QStringLiteral("not finished within 300 ms"))) << error.toStdString();
        EXPECT_EQ(ReadFile(target), QByteArray("alt"));
    }
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("update.xml")});
}
