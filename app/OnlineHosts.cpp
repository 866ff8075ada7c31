/*
 * Reads the online host names from the settings and turns them into host and port pairs for the
 * connection checks. Each value comes from the user's settings first and from the configuration
 * file when that is blank. The texts are stored unparsed; SplitHostPort judges them at the point
 * of use.
 */
#include "app/OnlineHosts.h"

#include "lib/settings/InternetSettings.h"
#include "lib/settings/SettingsStore.h"

namespace {
QString OnlineValue(const char *key)
{
    const QString name = QString::fromLatin1(key);
    const QString own = ReadSettingStr(QStringLiteral("Online"), name, skUserEdition, QString()).trimmed();
    return own.isEmpty() ? ReadConfigIniValue(name, QStringLiteral("online")).trimmed() : own;
}
} // namespace

TOnlineHosts ReadOnlineHosts()
{
    TOnlineHosts hosts;
    hosts.UpdateServer = OnlineValue("UpdateServer");
    hosts.Collector = OnlineValue("Collector");
    hosts.PublicProbe = OnlineValue("ProbeHost");
    hosts.MakerProbe = OnlineValue("MakerHost");
    hosts.MakerSite = OnlineValue("MakerSite");
    hosts.Updater = OnlineValue("Updater");
    hosts.DocServer = OnlineValue("DocServer");
    return hosts;
}

bool SplitHostPort(const QString &text, QString &host, int &port, int defaultPort)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('@')) || t.contains(QLatin1Char(' ')))
        return false;
    // "docs:8443" gives "docs" and 8443, while "docs:" and ":443" are refused. The outputs are
    // written only on success.
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        host = t;
        port = defaultPort;
        return true;
    }
    bool ok = false;
    const int p = t.mid(colon + 1).toInt(&ok);
    if (!ok || p <= 0 || p > 65535 || colon == 0)
        return false;
    host = t.left(colon);
    port = p;
    return true;
}

void ApplyReachabilityHosts(const TOnlineHosts &hosts)
{
    QList<TReachabilityEndpoint> endpoints;
    for (const QString &text : {hosts.PublicProbe, hosts.MakerProbe}) {
        QString host;
        int port = 0;
        if (SplitHostPort(text, host, port, 443))
            endpoints.append({host, quint16(port)});
    }
    // Both probes or none: if either host is missing or malformed, the list is emptied.
    ReachabilityEndpoints() = endpoints.size() == 2 ? endpoints : QList<TReachabilityEndpoint>();
    TReachabilityEndpoint site;
    QString host;
    int port = 0;
    if (SplitHostPort(hosts.MakerSite, host, port, 443))
        site = {host, quint16(port)};
    // Without a valid site this stores a default endpoint, which replaces one set earlier.
    ConnectionCheckSite() = site;
}
