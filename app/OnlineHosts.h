#pragma once
// The hosts the program talks to and the updater it hands a verified installer to. None is built
// in: each comes from the user's settings (section "Online", kind 2), else from "config.ini"
// (section "online"), with the keys "UpdateServer", "Collector", "ProbeHost", "MakerHost",
// "MakerSite", "Updater" and "DocServer". A host is "name" or "name:port"; an empty one means that nothing is contacted.
#include <QString>

struct TOnlineHosts {
    QString UpdateServer; // the update check and the installer downloads (HTTPS only)
    QString Collector;    // the application-data collector (HTTPS only)
    QString PublicProbe;  // the public host of the reachability test
    QString MakerProbe;   // the maker's host of the reachability test
    QString MakerSite;    // the maker's web site of the system's connection check
    QString Updater;      // the program that installs a verified installer; empty: none
    QString DocServer;    // the maker's documentation server (HTTPS only)
};

// Read afresh on every call.
TOnlineHosts ReadOnlineHosts();
// The reachability test's two hosts from the probe hosts (port 443 unless given); without both
// the test asks only the system's connection state; the maker's site (port 443 unless given) for
// the system's connection check.
void ApplyReachabilityHosts(const TOnlineHosts &hosts);
// Splits "name[:port]"; false for an empty or malformed text.
bool SplitHostPort(const QString &text, QString &host, int &port, int defaultPort);
