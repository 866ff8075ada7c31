/*
 * Answers HTTPS requests on the loopback with replies that a test has set by path, and records
 * each request target. The certificate is made once per process by running openssl, and the
 * result, good or bad, is shared by all servers. A server without a valid certificate never starts
 * listening, so tests ask LocalHttpsAvailable or IsListening first. Each connection carries one
 * request: Serve collects bytes up to the blank line, looks up the answer, writes it and closes.
 */
#include "LocalHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {
// Valid is set last, after the key and certificate are loaded and the client configuration is
// changed, so each early return leaves it false.
struct TTestCertificate {
    QSslCertificate Certificate;
    QSslKey Key;
    bool Valid = false;
};

const TTestCertificate &TestCertificate()
{
    // A local static is initialised once, even with several threads calling. A failure is kept
    // too: openssl is not tried again in this process.
    static const TTestCertificate made = [] {
        TTestCertificate result;
        // The folder and both files vanish when the lambda returns, so key and certificate have to
        // be read into memory before that.
        QTemporaryDir dir;
        if (!dir.isValid())
            return result;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // waitForFinished also returns false when openssl could not be started, so a machine
        // without it ends here; the exit code means something only after a finished run.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return result;
        QFile keyFile(key), certFile(cert);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return result;
        // The algorithm has to match the "ec" key requested above, otherwise the key comes out
        // null. Unreadable certificate data gives an empty list, which is why both are checked
        // before first().
        result.Key = QSslKey(keyFile.readAll(), QSsl::Ec);
        const QList<QSslCertificate> certs = QSslCertificate::fromData(certFile.readAll());
        if (result.Key.isNull() || certs.isEmpty())
            return result;
        result.Certificate = certs.first();
        // Trusted by this process's clients only.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificate(result.Certificate);
        // Existing connections keep their old configuration, so the certificate must be made
        // before a client connects. Adding to a copy of the default keeps the authorities already
        // in it.
        QSslConfiguration::setDefaultConfiguration(client);
        result.Valid = true;
        return result;
    }();
    return made;
}

QByteArray Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

bool LocalHttpsAvailable() { return TestCertificate().Valid; }

// Without a certificate the constructor returns before listening, and Port() is then 0.
TLocalHttpsServer::TLocalHttpsServer() : FServer(std::make_unique<QSslServer>())
{
    const TTestCertificate &certificate = TestCertificate();
    if (!certificate.Valid)
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate.Certificate);
    configuration.setPrivateKey(certificate.Key);
    // The server asks its clients for no certificate; their check of the server's one is
    // unaffected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    FServer->setSslConfiguration(configuration);
    connect(FServer.get(), &QSslServer::pendingConnectionAvailable, this, &TLocalHttpsServer::Serve);
    // Port 0 lets the system choose a free port, so several servers can run side by side. Read it
    // through Port() or Host().
    FServer->listen(QHostAddress::LocalHost, 0);
}

// Defined here because the header only declares QSslServer, and unique_ptr needs the complete type
// to delete it.
TLocalHttpsServer::~TLocalHttpsServer() = default;

bool TLocalHttpsServer::IsListening() const { return FServer->isListening(); }
int TLocalHttpsServer::Port() const { return FServer->serverPort(); }
QString TLocalHttpsServer::Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }
QString TLocalHttpsServer::BaseUrl() const { return QStringLiteral("https://") + Host(); }

// Compares the whole path without the query: "/a" counts "/a?x=1" but not "/a/b". Requests
// answered with 404 count as well.
int TLocalHttpsServer::CountOf(const QString &path) const
{
    int count = 0;
    for (const QString &request : Requests)
        if (request.section(QLatin1Char('?'), 0, 0) == path)
            ++count;
    return count;
}

void TLocalHttpsServer::Serve()
{
    while (QTcpSocket *socket = FServer->nextPendingConnection()) {
        // A request may arrive in pieces. The buffer is shared because connect stores a copy of
        // the handler, and that copy and the direct call below must add to the same bytes.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // "GET /a?b=1 HTTP/1.1" splits into three parts, and the second, "/a?b=1", is the
            // target. A line without a second part is recorded as an empty target.
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
            Requests.append(target);
            const THttpAnswer answer =
                Answers.value(target.section(QLatin1Char('?'), 0, 0), THttpAnswer{404, "not here", {}});
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + Reason(answer.Status) + "\r\n";
            reply += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\nConnection: close\r\n";
            for (const auto &header : answer.Headers)
                reply += header.first + ": " + header.second + "\r\n";
            reply += "\r\n" + answer.Body;
            socket->write(reply);
            // Closes only after the pending reply has been written, in keeping with the
            // "Connection: close" header.
            socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::readyRead, this, handle);
        // Bytes that came before the connect above raise no new readyRead, so they are handled
        // here; otherwise the client could wait forever.
        if (socket->bytesAvailable() > 0)
            handle();
    }
}
