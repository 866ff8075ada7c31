/*
 * Decides whether the internet may be used and can be reached, and fetches files from it. The
 * administrator's INI files are parsed anew for each query, while replaceable hooks and endpoints
 * live in function-level statics that callers change through the returned references. An
 * availability test goes from the block flag to the two probed hosts and then to the system's
 * state with the check site. Probes and downloads both run an event loop while they wait, so other
 * program code can run before they return.
 */
#include "lib/settings/InternetSettings.h"

#include "lib/messages/Exceptions.h"
#include "lib/settings/SettingsStore.h"
#include "lib/streams/SafeSaving.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

// Marks a missing key. A key that is present but empty, such as "Username=", differs from it and
// counts as given.
const QString KNotGiven = QStringLiteral("@@");

QString ConfigFile(const QString &name) { return QDir(InternetConfigFolder()).filePath(name); }

bool IsTrueText(const QString &text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

// The values of an INI file read afresh on every call (an administrator may edit the file while
// the program runs): sections and keys without regard to case, values trimmed.
class TIniFile {
public:
    // A file that cannot be opened leaves the table empty, so each look-up then gives its default.
    // Under "[Proxy]" the line "Server = a=b" is stored as "proxy/server" with the value "a=b",
    // because only the first "=" separates. A repeated key keeps its last value.
    explicit TIniFile(const QString &fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QString section;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).trimmed().toLower();
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // Zero is excluded as well as -1: a line that starts with "=" has no key and is
            // ignored.
            if (equals > 0)
                FValues.insert(section + QLatin1Char('/') + line.left(equals).trimmed().toLower(),
                               line.mid(equals + 1).trimmed());
        }
    }
    QString Value(const QString &section, const QString &key, const QString &defaultValue) const
    {
        // Lower-cases both parts in the same way as the constructor; the two must stay in step or
        // keys are no longer found.
        return FValues.value(section.toLower() + QLatin1Char('/') + key.toLower(), defaultValue);
    }

private:
    QHash<QString, QString> FValues;
};

// Carries the reason for a failed download out of the write callback that DownloadUrlToFile gives
// to SaveFileSafely.
class EDownload : public Exception {
public:
    using Exception::Exception;
};

} // namespace

QString &InternetConfigFolder()
{
    // Worked out once, at the first call. Without an application object the folder starts empty
    // and stays so until a caller assigns it.
    static QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return folder;
}

bool ReadConfigIniFlag(const QString &ident, const QString &section)
{
    const QString file = ConfigFile(QStringLiteral("config.ini"));
    if (!QFileInfo::exists(file))
        return false;
    return IsTrueText(TIniFile(file).Value(section, ident, QStringLiteral("false")));
}

QString ReadConfigIniValue(const QString &ident, const QString &section, const QString &fallback)
{
    const QString file = ConfigFile(QStringLiteral("config.ini"));
    if (!QFileInfo::exists(file))
        return fallback;
    return TIniFile(file).Value(section, ident, fallback);
}

// A missing file or key reads as not blocked. The file is read on each call, so an edit takes
// effect without a restart.
bool IsInternetBlocked() { return ReadConfigIniFlag(QStringLiteral("BlockInternet"), QStringLiteral("internet")); }

bool ReadProxySettings(bool &basicAuthentication, QString &password, QString &server, QString &username, int &port)
{
    QString file = ConfigFile(QStringLiteral("config.ini"));
    // The choice is made by file, not by key: once config.ini exists, proxy.ini is not consulted,
    // even if the former has no proxy section.
    if (!QFileInfo::exists(file))
        file = ConfigFile(QStringLiteral("proxy.ini"));
    if (!QFileInfo::exists(file))
        return false;
    const TIniFile ini(file);
    const QString section = QStringLiteral("proxy");
    // From here on the outputs are overwritten even when the result is false, and may then hold
    // the "@@" marker. The port does not affect the result; a missing or unreadable one becomes 0.
    server = ini.Value(section, QStringLiteral("Server"), KNotGiven);
    port = ini.Value(section, QStringLiteral("Port"), QStringLiteral("0")).toInt();
    username = ini.Value(section, QStringLiteral("Username"), KNotGiven);
    password = ini.Value(section, QStringLiteral("Password"), KNotGiven);
    basicAuthentication = IsTrueText(ini.Value(section, QStringLiteral("BasicAuthentication"), QStringLiteral("true")));
    return server != KNotGiven && username != KNotGiven && password != KNotGiven;
}

QList<TReachabilityEndpoint> &ReachabilityEndpoints()
{
    static QList<TReachabilityEndpoint> endpoints;
    return endpoints;
}

std::function<bool()> &SystemInternetReachable()
{
    static std::function<bool()> test = [] {
        // The backend has to be loaded before there is an instance to ask; later calls find it
        // already there. Without a suitable backend the answer is false, and so it is for the
        // states below Online, such as a local network only.
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return false;
        QNetworkInformation *info = QNetworkInformation::instance();
        return info && info->reachability() == QNetworkInformation::Reachability::Online;
    };
    return test;
}

TReachabilityEndpoint &ConnectionCheckSite()
{
    static TReachabilityEndpoint site;
    return site;
}

TProbeConnector &ProbeConnector()
{
    // The socket is created inside the call because it must belong to the thread that waits on it,
    // which is the worker thread of ProbeHost.
    static TProbeConnector connector = [](const TReachabilityEndpoint &endpoint, int timeoutMs) {
        QTcpSocket socket;
        socket.connectToHost(endpoint.Host, endpoint.Port);
        const bool ok = socket.waitForConnected(timeoutMs);
        socket.abort();
        return ok;
    };
    return connector;
}

namespace {
// The hosts whose probe is running (lower case); a second probe of one of them fails at once.
QMutex GProbesMutex;
// Guarded by GProbesMutex. An entry stays for exactly as long as its ProbeHost call.
QSet<QString> GRunningProbes;
} // namespace

// Runs the connector on a worker thread and polls its answer while events are processed. An event
// handled meanwhile may call this method again, which is why running hosts are recorded.
bool ProbeHost(const TReachabilityEndpoint &endpoint, int timeoutMs)
{
    // The port is not part of the key, so probes of two ports on one host exclude each other.
    const QString key = endpoint.Host.trimmed().toLower();
    {
        // The lock covers only the test and the insertion. Held during the wait, it would block a
        // nested call on this same thread for ever.
        QMutexLocker lock(&GProbesMutex);
        if (GRunningProbes.contains(key))
            return false;
        GRunningProbes.insert(key);
    }
    // Removes the entry on each way out, including the missing connector and an exception. It is
    // declared before the worker, so the thread object is gone before the host becomes free again.
    struct TRelease {
        QString Key;
        ~TRelease()
        {
            QMutexLocker lock(&GProbesMutex);
            GRunningProbes.remove(Key);
        }
    } release{key};
    // A copy, so that replacing the hook during the wait does not touch the function the worker is
    // running.
    const TProbeConnector connector = ProbeConnector();
    if (!connector)
        return false;
    // -1 means still running, 0 failed and 1 connected. The worker shares ownership of the
    // counter.
    auto answered = std::make_shared<std::atomic<int>>(-1);
    std::unique_ptr<QThread> worker(QThread::create([endpoint, timeoutMs, answered, connector] {
        bool ok = false;
        // An exception leaving a thread's function would end the program, so it counts as no
        // answer.
        try {
            ok = connector(endpoint, timeoutMs);
        } catch (...) {
            ok = false;
        }
        answered->store(ok ? 1 : 0);
    }));
    worker->start();
    // The caller keeps the user interface alive while it waits.
    while (answered->load() < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    // The answer is stored shortly before the thread ends, and destroying a QThread that still
    // runs is fatal.
    worker->wait();
    return answered->load() == 1;
}

bool IsInternetAvailable(bool respectBlock)
{
    try {
        if (respectBlock && IsInternetBlocked())
            return false;
        // A copy, because the probes process events that could change the shared list. Entries
        // after the second are not used, and with fewer than two the loop is skipped.
        const QList<TReachabilityEndpoint> endpoints = ReachabilityEndpoints();
        bool both = endpoints.size() >= 2;
        for (int i = 0; both && i < 2; ++i)
            both = ProbeHost(endpoints[i], 1000);
        if (both)
            return true;
        // One silent host is not yet a "no". With the first host answering late, the time-outs can
        // add up to about 1 + 1 + 3 = 5 s.
        return IsInternetReachable();
    } catch (...) {
        return false;
    }
}

bool IsInternetReachable()
{
    const auto &system = SystemInternetReachable();
    if (!system || !system())
        return false;
    const TReachabilityEndpoint site = ConnectionCheckSite();
    return site.Host.trimmed().isEmpty() || ProbeHost(site, 3000);
}

void ApplyDownloadProxy(QNetworkAccessManager &manager)
{
    const QString server = ReadSettingStr(QStringLiteral("Proxy"), QStringLiteral("Server"), skUserEdition, QString());
    if (server.isEmpty()) {
        // This switch applies to the whole application, whereas the explicit proxy further down is
        // set on this manager only.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        manager.setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        return;
    }
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, server,
                        quint16(ReadSettingInt(QStringLiteral("Proxy"), QStringLiteral("Port"), skUserEdition, 8080)),
                        ReadSettingStr(QStringLiteral("Proxy"), QStringLiteral("Username"), skUserEdition, QString()),
                        ReadSettingStr(QStringLiteral("Proxy"), QStringLiteral("Password"), skUserEdition, QString()));
    manager.setProxy(proxy);
}

// Streams the reply into the temporary file offered by SaveFileSafely. Each check in the callback
// throws on failure, so returning normally is what marks the content as complete.
bool DownloadUrlToFile(const QString &url, const QString &fileName, QString *error, int idleTimeoutMs,
                       int totalTimeoutMs)
{
    QString failure;
    TSafeSaveOptions options;
    options.KeepBackup = false;
    options.ReportWriteError = [&failure](const QString &text) { failure = text; };
    const TSafeSaveResult result = SaveFileSafely(
        fileName,
        [&](const QString &tempFileName) {
            QFile file(tempFileName);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw EDownload(file.errorString());
            QNetworkAccessManager manager;
            ApplyDownloadProxy(manager);
            QNetworkRequest request{QUrl(url)};
            // Follows redirects, but not from https to http.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            // Declared after the manager, so the reply is destroyed first; the timers and the
            // loop, declared later still, go before both.
            std::unique_ptr<QNetworkReply> reply(manager.get(request));
            qint64 written = 0;
            bool writeFailed = false;
            QEventLoop loop;
            // A download that is still flowing goes on: it stops after a pause without data, and
            // only the generous total bound caps one that never ends.
            QTimer idle;
            idle.setSingleShot(true);
            QTimer total;
            total.setSingleShot(true);
            QString timedOut;
            QObject::connect(&idle, &QTimer::timeout, reply.get(), [&] {
                // The reason is set before the abort, because aborting emits finished and ends the
                // loop.
                timedOut = QStringLiteral("no data for %1 ms").arg(idleTimeoutMs);
                reply->abort();
            });
            QObject::connect(&total, &QTimer::timeout, reply.get(), [&] {
                timedOut = QStringLiteral("not finished within %1 ms").arg(totalTimeoutMs);
                reply->abort();
            });
            // Restarting a single-shot timer begins its period anew. With the default 30000 ms, a
            // block every 20 s keeps the download alive until the total bound of 14400000 ms.
            auto active = [&] { idle.start(idleTimeoutMs); };
            QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
                active();
                if (!reply->isOpen())
                    return; // aborted
                const QByteArray block = reply->readAll();
                // A short write is only noted here, as an exception must not pass through Qt's
                // signal delivery; it is raised after the loop.
                if (file.write(block) != block.size())
                    writeFailed = true;
                written += block.size();
            });
            QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, active);
            QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, active);
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            active();
            total.start(totalTimeoutMs);
            // A reply that has already finished will not emit finished again, so the loop would
            // have nothing to quit it. User input is held back while it runs, but timers and
            // network events are served.
            if (!reply->isFinished())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
            idle.stop();
            total.stop();
            // Takes what arrived after the last readyRead; an aborted reply is closed and gives
            // nothing.
            const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
            if (file.write(rest) != rest.size())
                writeFailed = true;
            written += rest.size();
            // Tested before the reply's own error, which after an abort would only say that the
            // operation was cancelled.
            if (!timedOut.isEmpty())
                throw EDownload(QStringLiteral("The download was stopped: %1.").arg(timedOut));
            if (reply->error() != QNetworkReply::NoError)
                throw EDownload(reply->errorString());
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Other success codes are refused too: a 206 would be only part of the file. A reply
            // without an HTTP status reads as 0 and fails as well.
            if (status != 200)
                throw EDownload(QStringLiteral("HTTP status %1").arg(status));
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // A server need not announce a length; then this test is skipped.
            if (length.isValid() && length.toLongLong() != written)
                throw EDownload(QStringLiteral("%1 of %2 bytes received").arg(written).arg(length.toLongLong()));
            // Flushing brings out write errors still hidden in the buffer, such as a full disk,
            // before the file counts as good.
            if (writeFailed || !file.flush())
                throw EDownload(file.errorString());
            file.close();
        },
        options);
    if (error)
        *error = result.Ok() ? QString() : (failure.isEmpty() ? result.ErrorText : failure);
    return result.Ok();
}
