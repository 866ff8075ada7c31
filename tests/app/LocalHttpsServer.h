#pragma once
// An HTTPS server on the loopback for the tests of the program's requests: a certificate for
// 127.0.0.1 made on first use (openssl's command line) and trusted by this process only, answers
// by path, and the requests it saw. It answers on the thread that made it, while that thread
// processes events.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSslServer;

struct THttpAnswer {
    int Status = 200;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;
};

class TLocalHttpsServer : public QObject {
    Q_OBJECT
public:
    TLocalHttpsServer();
    ~TLocalHttpsServer() override;

    bool IsListening() const;
    int Port() const;
    // "127.0.0.1:<port>", as the program's host settings take it.
    QString Host() const;
    QString BaseUrl() const;

    // The answer to a path (without the query); unknown paths get 404.
    QMap<QString, THttpAnswer> Answers;
    // Request targets seen ("/path?query", raw as sent).
    QStringList Requests;
    int CountOf(const QString &path) const;

private:
    void Serve();
    std::unique_ptr<QSslServer> FServer;
};

// Whether the test certificate could be made (openssl present).
bool LocalHttpsAvailable();
