/*
 * Runs one GET request at a time in a local event loop and hands the body to the caller's sink
 * block by block. The address is checked before the request and again at each redirect. Size
 * limit, idle time, cancel flag, refused redirect and failing sink all end in the same stop
 * function, which records the reason and aborts; after the loop HttpsGet judges that flag first,
 * then the HTTP status, then the length. HttpsGetBytes is the same request with a sink that
 * collects in memory.
 */
#include "app/HttpsClient.h"

#include "app/OnlineHosts.h"
#include "lib/settings/InternetSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

bool IsAllowedHttpsUrl(const QUrl &url, const QString &allowedHost)
{
    QString host;
    int port = 0;
    if (!SplitHostPort(allowedHost, host, port, 443))
        return false;
    return url.isValid() && url.scheme() == QLatin1String("https") && url.userInfo().isEmpty() &&
           url.host().compare(host, Qt::CaseInsensitive) == 0 && url.port(443) == port;
}

QNetworkProxy DownloadProxy()
{
    // The proxy setting is applied to a manager, so a short-lived one is made just to read it
    // back.
    QNetworkAccessManager manager;
    ApplyDownloadProxy(manager);
    return manager.proxy();
}

bool HttpsGet(const THttpsRequest &request, QString &error, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!IsAllowedHttpsUrl(request.Url, request.AllowedHost)) {
        error = QStringLiteral("Adresse abgelehnt: %1").arg(request.Url.toDisplayString());
        return false;
    }
    QNetworkAccessManager manager;
    if (request.Proxy)
        manager.setProxy(*request.Proxy);
    else
        ApplyDownloadProxy(manager);
    QNetworkRequest r(request.Url);
    r.setRawHeader("Accept", "text/html, */*");
    r.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // With this policy Qt reports each redirect and waits; it goes on only after redirectAllowed
    // is emitted below.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    r.setMaximumRedirectsAllowed(5);
    // Declared after the manager and so destroyed before it; the manager would otherwise delete
    // the reply as its child first.
    std::unique_ptr<QNetworkReply> reply(manager.get(r));
    QString failure;
    qint64 received = 0;
    bool stopped = false;
    QEventLoop loop;
    auto stop = [&](const QString &why) {
        // The first reason wins. The flag is set before abort because abort emits finished and can
        // re-enter the handlers.
        if (!stopped) {
            stopped = true;
            failure = why;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&](const QUrl &target) {
        if (IsAllowedHttpsUrl(target, request.AllowedHost))
            emit reply->redirectAllowed();
        else
            stop(QStringLiteral("Weiterleitung abgelehnt: %1").arg(target.toDisplayString()));
    });
    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] { stop(QStringLiteral("Zeitüberschreitung")); });
    // Restarts with every sign of progress, so it limits silence, not the whole duration: a
    // transfer may take minutes if data keeps coming.
    auto active = [&] { idle.start(request.IdleTimeoutMs); };
    auto drain = [&] {
        if (stopped || !reply->isOpen())
            return;
        const QByteArray block = reply->readAll();
        if (block.isEmpty())
            return;
        // Counted before delivery, so the block that crosses the limit never reaches the sink:
        // with a limit of 100, 90 received and a block of 20 give 110 and stop.
        received += block.size();
        if (received > request.MaxBytes) {
            stop(QStringLiteral("Antwort zu groß"));
            return;
        }
        if (request.Sink && !request.Sink(block))
            stop(QStringLiteral("Die Daten konnten nicht gespeichert werden"));
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        active();
        // Only the final answer's body counts: redirect bodies are skipped.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) {
            reply->readAll();
            return;
        }
        drain();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 done, qint64 total) {
        active();
        if (request.Progress && !stopped)
            request.Progress(done, total);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelPoll;
    if (request.Cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (request.Cancel->load()) {
                stop(QStringLiteral("Abgebrochen"));
                if (cancelled)
                    *cancelled = true;
            }
        });
        // An atomic flag sends no signal, so it is polled every 20 ms.
        cancelPoll.start(20);
    }
    active();
    // A reply that has already finished would not emit the signal again, and the loop would never
    // end.
    if (!reply->isFinished())
        loop.exec();
    idle.stop();
    cancelPoll.stop();
    // Takes what is still buffered after the last readyRead.
    if (!stopped && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        drain();
    if (stopped) {
        error = failure;
        return false;
    }
    // The server's own status comes first: it tells more than the transfer error it causes.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that no HTTP answer arrived, so the transfer error is all there is to report.
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        error = reply->errorString();
        return false;
    }
    if (status != 200) {
        error = QStringLiteral("HTTP %1 %2").arg(status).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        return false;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes announced and 600 received, the answer is refused as incomplete.
    if (length.isValid() && length.toLongLong() != received) {
        error = QStringLiteral("%1 von %2 Bytes empfangen").arg(received).arg(length.toLongLong());
        return false;
    }
    return true;
}

bool HttpsGetBytes(const QUrl &url, const QString &allowedHost, qint64 maxBytes, QByteArray &body, QString &error,
                   const std::atomic<bool> *cancel, const QNetworkProxy *proxy)
{
    // Blocks are appended as they come, so after a failure the body can hold part of an answer;
    // use it only when the result is true.
    body.clear();
    THttpsRequest request;
    request.Url = url;
    request.AllowedHost = allowedHost;
    request.MaxBytes = maxBytes;
    request.Cancel = cancel;
    request.Proxy = proxy;
    request.Sink = [&body](const QByteArray &block) {
        body += block;
        return true;
    };
    return HttpsGet(request, error);
}
