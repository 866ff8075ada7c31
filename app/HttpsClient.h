#pragma once
// HTTPS requests to one configured host only: the address must be https:// on that host and port,
// certificates are checked (Qt's defaults, no exceptions), a redirect is followed only when it
// stays on the same host and port over HTTPS, and the answer must be HTTP 200. The proxy is the
// one of downloads (ApplyDownloadProxy). The request runs in a local event loop on the calling
// thread, so the caller's windows stay alive.
#include <QByteArray>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>

struct THttpsRequest {
    QUrl Url;
    QString AllowedHost;     // "name" or "name:port" (port 443 when not given)
    qint64 MaxBytes = 64 * 1024;
    int IdleTimeoutMs = 30000;
    // Receives each block; false stops the transfer (an error).
    std::function<bool(const QByteArray &block)> Sink;
    // Told the bytes received and the announced total (-1 while unknown).
    std::function<void(qint64 done, qint64 total)> Progress;
    // Checked while waiting; true ends the transfer.
    const std::atomic<bool> *Cancel = nullptr;
    // The proxy to use; null: the one of downloads, read from the settings (the user-interface
    // thread reads it for a request on a worker thread).
    const QNetworkProxy *Proxy = nullptr;
};

// The proxy of downloads, read now.
QNetworkProxy DownloadProxy();

// Whether Url may be fetched under AllowedHost (https, same host and port, no user info).
bool IsAllowedHttpsUrl(const QUrl &url, const QString &allowedHost);
// Runs the request; false with Error describing the failure (or the cancel). Cancelled tells
// whether the transfer ended because of the cancel flag.
bool HttpsGet(const THttpsRequest &request, QString &error, bool *cancelled = nullptr);
// The whole answer in memory (at most MaxBytes).
bool HttpsGetBytes(const QUrl &url, const QString &allowedHost, qint64 maxBytes, QByteArray &body, QString &error,
                   const std::atomic<bool> *cancel = nullptr, const QNetworkProxy *proxy = nullptr);
