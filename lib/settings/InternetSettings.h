#pragma once
// Internet settings and reachability: the administrator's "config.ini" (and, for the proxy only,
// "proxy.ini") in the program folder, the reachability test before an on-line action and the
// download of a URL into a file. Downloads use the user's own proxy settings or the system's
// proxy configuration; the password of the program-folder file is never used for them and no
// credentials are ever written. A download lands through the safe save; it stops after a pause
// without data (30 s by default), while the total (4 h) only bounds one that never ends.
#include <QList>
#include <QString>
#include <functional>

class QNetworkAccessManager;

// The folder of "config.ini" and "proxy.ini": the program folder (the executable's folder until
// the shell sets another one).
QString &InternetConfigFolder();

// True when "config.ini" exists and Section/Ident reads true ("true", "1" or "yes", any case).
bool ReadConfigIniFlag(const QString &ident, const QString &section);
bool IsInternetBlocked();
// Section/Ident of "config.ini" (trimmed), Fallback when the file or the key is missing.
QString ReadConfigIniValue(const QString &ident, const QString &section, const QString &fallback = QString());

// The "proxy" section of "config.ini", else of "proxy.ini": true when server, user and password
// are all given ("@@" marks a value not given). Without either file false, outputs untouched.
bool ReadProxySettings(bool &basicAuthentication, QString &password, QString &server, QString &username, int &port);

struct TReachabilityEndpoint {
    QString Host;
    quint16 Port = 80;
};
// The two hosts asked by the reachability test (set by the shell); without them only the
// system's connection state counts.
QList<TReachabilityEndpoint> &ReachabilityEndpoints();
// The system's connection state (true when the platform reports the internet reachable); may be
// replaced by the shell.
std::function<bool()> &SystemInternetReachable();
// The maker's web site that the system's connection check connects to (set by the shell); an
// empty host leaves the check to the system's connection state.
TReachabilityEndpoint &ConnectionCheckSite();
// The connection attempt of a probe (a TCP connection within the time-out); runs on the probe's
// worker thread. Replaceable for tests.
using TProbeConnector = std::function<bool(const TReachabilityEndpoint &endpoint, int timeoutMs)>;
TProbeConnector &ProbeConnector();
// Whether a host answers on its port within the time-out; the caller keeps processing events
// while a worker thread waits. A probe of a host whose earlier probe is still running fails at
// once without connecting.
bool ProbeHost(const TReachabilityEndpoint &endpoint, int timeoutMs);
// The system's connection check: the system reports a connection and the maker's web site
// answers within 3 s (no site set: the system's report alone).
bool IsInternetReachable();
// False when blocked (with RespectBlock); true when both hosts answer; else IsInternetReachable.
// The second host is probed only when the first one answered.
bool IsInternetAvailable(bool respectBlock);

// The proxy of downloads: the user's own settings (section "Proxy" of the user's settings:
// "Server", "Port", "Username", "Password"), else the system's configuration.
void ApplyDownloadProxy(QNetworkAccessManager &manager);
// Downloads Url into FileName: the content goes to a temporary file beside it, the answer must be
// HTTP 200 with the whole announced length, then the file is renamed over the target. On any
// error the target is untouched, the temporary file deleted and Error describes what happened.
// The download stops when no data arrive for IdleTimeoutMs; TotalTimeoutMs only bounds one that
// never ends (a slow download that keeps flowing is not cut off).
bool DownloadUrlToFile(const QString &url, const QString &fileName, QString *error = nullptr,
                       int idleTimeoutMs = 30000, int totalTimeoutMs = 4 * 3600 * 1000);
