// The first-instance rule across processes: the test executable starts copies of itself that only
// decide the rule, report the flag and (when asked) keep running.
#include "TestSupport.h"

#include "app/FirstInstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

constexpr char KFolderVariable[] = "ZRG_FIRST_INSTANCE_FOLDER";
constexpr char KHoldVariable[] = "ZRG_FIRST_INSTANCE_HOLD";

// Run as a child only: decides the rule in the folder given, prints the flag and, when asked,
// waits until it is killed.
TEST(FirstInstanceChild, DecideAndReport)
{
    if (qEnvironmentVariableIsEmpty(KFolderVariable))
        GTEST_SKIP() << "runs only as a child of FirstInstanceTest";
    TFirstInstance rule;
    rule.Decide(QStringLiteral("ZRG_2_00_Tov"), qEnvironmentVariable(KFolderVariable));
    std::printf("FIRST=%d\n", rule.IsFirst() ? 1 : 0);
    std::fflush(stdout);
    if (!qEnvironmentVariableIsEmpty(KHoldVariable))
        for (int i = 0; i < 600; ++i)
            QThread::msleep(100);
}

class TChild {
public:
    TChild(const QString &folder, bool hold)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(KFolderVariable), folder);
        // The child runs its one test whatever shard the parent runs.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        if (hold)
            environment.insert(QString::fromLatin1(KHoldVariable), QStringLiteral("1"));
        Process.setProcessEnvironment(environment);
        Process.setProcessChannelMode(QProcess::SeparateChannels);
        Process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=FirstInstanceChild.*")});
    }
    ~TChild()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(10000);
        }
    }
    // The flag the child reported: 1, 0, or -1 when it reported none.
    int Flag()
    {
        QByteArray output;
        for (int i = 0; i < 600 && !output.contains("FIRST="); ++i) {
            Process.waitForReadyRead(100);
            output += Process.readAllStandardOutput();
            if (Process.state() == QProcess::NotRunning) {
                output += Process.readAllStandardOutput();
                break;
            }
        }
        const qsizetype at = output.indexOf("FIRST=");
        return at < 0 || at + 6 >= output.size() ? -1 : output.at(at + 6) - '0';
    }
    QProcess Process;
};

TEST(FirstInstanceTest, SecondCopyStartsWithoutTheFlagAndAKilledFirstLeavesNoLock)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TChild first(folder.path(), true);
    ASSERT_EQ(first.Flag(), 1);
    {
        TChild second(folder.path(), false);
        EXPECT_EQ(second.Flag(), 0);
        EXPECT_TRUE(second.Process.waitForFinished(60000));
        EXPECT_EQ(second.Process.exitCode(), 0); // it ran normally to its end
    }
    // The first copy is killed: its lock and server stay behind, yet the next start is first.
    first.Process.kill();
    ASSERT_TRUE(first.Process.waitForFinished(10000));
    TChild third(folder.path(), false);
    EXPECT_EQ(third.Flag(), 1);
    EXPECT_TRUE(third.Process.waitForFinished(60000));
}

TEST(FirstInstanceTest, InTheSameProcessTheLockIsHeldUntilReleased)
{
    QTemporaryDir folder;
    TFirstInstance rule;
    EXPECT_TRUE(rule.Decide(QStringLiteral("ZRG_2_00_Tov"), folder.path()));
    EXPECT_TRUE(rule.IsFirst());
    EXPECT_FALSE(rule.ServerName().isEmpty());
    rule.Release();
    EXPECT_FALSE(rule.IsFirst());
    TFirstInstance again;
    EXPECT_TRUE(again.Decide(QStringLiteral("ZRG_2_00_Tov"), folder.path()));
}

} // namespace
