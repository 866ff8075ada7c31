// The reachability test with the configured hosts: which hosts are probed, the block of
// "config.ini", and a probe of a host that is still being probed.
#include "TestSupport.h"

#include "app/OnlineHosts.h"
#include "lib/settings/InternetSettings.h"
#include "lib/settings/SettingsStore.h"

#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

// Replaces the process-wide hooks of the reachability test, so no probe touches the network. The
// scoped members hold the earlier values, and the configuration folder points to the test's
// temporary folder.
class ReachabilityTest : public TempDirTest {
protected:
    ReachabilityTest()
        : Folder(InternetConfigFolder(), Dir.path()), Endpoints(ReachabilityEndpoints()),
          System(SystemInternetReachable()), Site(ConnectionCheckSite()), Connector(ProbeConnector())
    {
        // Connector has saved the real function by now, since members are initialised before the
        // constructor's body runs. The replacement notes each host asked and answers by host name
        // alone; port and timeout play no part.
        ProbeConnector() = [this](const TReachabilityEndpoint &endpoint, int) {
            Probed.append(endpoint.Host);
            return Answering.contains(endpoint.Host);
        };
    }
    // Truncating replaces the whole file, so a second call also drops the keys that only the first
    // text had. Tests use this to take a host away.
    void Config(const QByteArray &text)
    {
        QFile file(Path(QStringLiteral("config.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    TScopedValue<QString> Folder;
    TScopedValue<QList<TReachabilityEndpoint>> Endpoints;
    TScopedValue<std::function<bool()>> System;
    TScopedValue<TReachabilityEndpoint> Site;
    TScopedValue<TProbeConnector> Connector;
    QStringList Probed;    // touched on the probes' threads, read after they ended
    QStringList Answering;
};

TEST_F(ReachabilityTest, HostsComeFromConfigIni)
{
    Config("[online]\nProbeHost=public.test\nMakerHost=maker.test:8443\nUpdateServer=update.test\n");
    const TOnlineHosts hosts = ReadOnlineHosts();
    EXPECT_EQ(hosts.UpdateServer, QStringLiteral("update.test"));
    EXPECT_TRUE(hosts.Collector.isEmpty());
    ApplyReachabilityHosts(hosts);
    // An assertion, because the entries are indexed next. The public host comes first and the
    // maker's second, and the order of probing depends on it.
    ASSERT_EQ(ReachabilityEndpoints().size(), 2);
    EXPECT_EQ(ReachabilityEndpoints()[0].Host, QStringLiteral("public.test"));
    // A host without a port gets 443; "maker.test:8443" is split at the colon.
    EXPECT_EQ(ReachabilityEndpoints()[0].Port, 443);
    EXPECT_EQ(ReachabilityEndpoints()[1].Port, 8443);
    // One host alone is not enough: only the system's state counts then.
    Config("[online]\nProbeHost=public.test\n");
    // Applying an incomplete pair clears the two endpoints set above instead of leaving them in
    // force.
    ApplyReachabilityHosts(ReadOnlineHosts());
    EXPECT_TRUE(ReachabilityEndpoints().isEmpty());
}

// Both hosts must answer. If the public one is silent, the maker's host is not asked and the
// system's state decides: with only "maker.test" answering, the result is false or true exactly as
// System is.
TEST_F(ReachabilityTest, MakersHostIsProbedOnlyAfterThePublicOne)
{
    ReachabilityEndpoints() = {{QStringLiteral("public.test"), 443}, {QStringLiteral("maker.test"), 443}};
    const struct {
        QStringList Answering;
        bool System;
        QStringList Probed;
        bool Available;
    } cases[] = {
        {{"public.test", "maker.test"}, false, {"public.test", "maker.test"}, true},
        {{"maker.test"}, false, {"public.test"}, false},
        {{"maker.test"}, true, {"public.test"}, true},
        {{"public.test"}, false, {"public.test", "maker.test"}, false},
    };
    for (const auto &c : cases) {
        // The connector appends to this list, so hosts from the previous case would otherwise
        // spoil the comparison.
        Probed.clear();
        Answering = c.Answering;
        const bool system = c.System;
        // The flag is captured by value because the stored function outlives this turn of the
        // loop.
        SystemInternetReachable() = [system] { return system; };
        EXPECT_EQ(IsInternetAvailable(true), c.Available) << c.Answering.join(',').toStdString();
        // Comparing whole lists checks the order of the probes as well as the hosts.
        EXPECT_EQ(Probed, c.Probed) << c.Answering.join(',').toStdString();
    }
}

// The system's report comes first and can end the check alone; the site is asked only after a
// positive report, and its silence turns the result to false.
TEST_F(ReachabilityTest, SystemCheckNeedsTheSystemsReportAndTheMakersSite)
{
    Config("[online]\nProbeHost=public.test\nMakerHost=maker.test\nMakerSite=www.maker.test:8080\n");
    ApplyReachabilityHosts(ReadOnlineHosts());
    EXPECT_EQ(ConnectionCheckSite().Host, QStringLiteral("www.maker.test"));
    EXPECT_EQ(ConnectionCheckSite().Port, 8080);
    const struct {
        bool System;
        QStringList Answering;
        QStringList Probed;
        bool Reachable;
    } cases[] = {
        {false, {"www.maker.test"}, {}, false}, // the site is not asked without the system's report
        {true, {"www.maker.test"}, {"www.maker.test"}, true},
        {true, {}, {"www.maker.test"}, false},
    };
    for (const auto &c : cases) {
        Probed.clear();
        Answering = c.Answering;
        const bool system = c.System;
        SystemInternetReachable() = [system] { return system; };
        EXPECT_EQ(IsInternetReachable(), c.Reachable) << c.System;
        EXPECT_EQ(Probed, c.Probed) << c.System;
    }
    // The probe hosts failing, availability is the system's check, which asks the site.
    Probed.clear();
    // The system still reports true from the last case. The public host fails, so the maker's host
    // is skipped and the site gives the answer.
    Answering = {QStringLiteral("www.maker.test")};
    EXPECT_TRUE(IsInternetAvailable(true));
    EXPECT_EQ(Probed, QStringList({"public.test", "www.maker.test"}));
    // No site: the system's report alone.
    Config("[online]\nProbeHost=public.test\nMakerHost=maker.test\n");
    // Leaving MakerSite out must empty the site set earlier, or IsInternetReachable would go on
    // asking it.
    ApplyReachabilityHosts(ReadOnlineHosts());
    EXPECT_TRUE(ConnectionCheckSite().Host.isEmpty());
    Probed.clear();
    EXPECT_TRUE(IsInternetReachable());
    EXPECT_TRUE(Probed.isEmpty());
}

// The argument says whether the block is honoured. With true the answer is false before any probe
// starts; with false the same file is ignored and both hosts are asked.
TEST_F(ReachabilityTest, BlockInConfigIniAnswersAtOnceWhenHonoured)
{
    ReachabilityEndpoints() = {{QStringLiteral("public.test"), 443}, {QStringLiteral("maker.test"), 443}};
    Answering = {QStringLiteral("public.test"), QStringLiteral("maker.test")};
    Config("[internet]\nBlockInternet=yes\n");
    EXPECT_FALSE(IsInternetAvailable(true));
    EXPECT_TRUE(Probed.isEmpty());
    EXPECT_TRUE(IsInternetAvailable(false));
    EXPECT_EQ(Probed.size(), 2);
}

TEST_F(ReachabilityTest, ProbeOfAHostStillBeingProbedFailsWithoutConnecting)
{
    // Atomic because the connector runs on a probe's thread while the test's thread reads and sets
    // both values.
    std::atomic<bool> release{false};
    std::atomic<int> connections{0};
    // Holds the first probe open until released, which keeps the host busy for as long as the
    // second attempt needs.
    ProbeConnector() = [&](const TReachabilityEndpoint &, int) {
        ++connections;
        while (!release.load())
            QThread::msleep(2);
        return true;
    };
    const TReachabilityEndpoint host{QStringLiteral("busy.test"), 443};
    // Starts as true so that the test fails if the timer's code never runs.
    bool second = true;
    // While the first probe waits (processing events), a second one of the same host starts.
    QTimer::singleShot(0, [&] {
        // Runs inside the first ProbeHost call, while that one processes events. The release comes
        // only after the second call has returned, so the two are certain to overlap.
        second = ProbeHost(host, 1000);
        release = true;
    });
    EXPECT_TRUE(ProbeHost(host, 1000));
    EXPECT_FALSE(second);
    // One connection for two calls shows that the second was refused before it reached the
    // connector.
    EXPECT_EQ(connections.load(), 1);
    // Once ended, the host can be probed again.
    release = true;
    EXPECT_TRUE(ProbeHost(host, 1000));
    // The count rises to 2, so the finished probe no longer marks the host as busy.
    EXPECT_EQ(connections.load(), 2);
}

} // namespace
