// The silent-mode log window: lines already in the log, lines written while it is open, and the
// file alone once it is gone. A screenshot is saved to $ZRG_SHOTS.
#include "app/gui/SilentModeLog.h"
#include "controls/gui/edits/QXEdit.h"
#include "lib/messages/MessageBoxes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty list. Empty parts are skipped, so the newline that
// ends the log adds no blank last entry and last() is the last written line.
QStringList FileLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList MemoLines(const TF_SilentModeLog &window)
{
    return window.Memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Routes the test log into a file of the test for its lifetime.
class SilentModeLogTest : public ::testing::Test {
protected:
    // FSaved copies the global switches before the test body runs, so what a test changes there
    // ends with it.
    SilentModeLogTest() : FSaved(MessageSwitches()) { LogFile = Dir.filePath(QStringLiteral("test.log")); }
    ~SilentModeLogTest() override
    {
        // The log is stopped in the destructor's body, before the members go: Dir deletes its
        // folder only afterwards.
        StopTestLog();
        MessageSwitches() = FSaved;
    }
    QTemporaryDir Dir;
    QString LogFile;

private:
    TMessageSwitches FSaved;
};

} // namespace

TEST_F(SilentModeLogTest, ShowsEarlierLinesThenEveryNewLineUntilItIsFreed)
{
    {
        // The inner block closes the file, which flushes both lines to disk before the window
        // reads them.
        QFile file(LogFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Lauf 1: Beginn\nLauf 1: Ende\n");
    }
    auto window = std::make_unique<TF_SilentModeLog>(LogFile);
    EXPECT_EQ(MemoLines(*window), (QStringList{QStringLiteral("Lauf 1: Beginn"), QStringLiteral("Lauf 1: Ende")}));
    EXPECT_EQ(SilentModeLog(), window.get());

    StartTestLog(LogFile, true, false);
    WriteTestLog(QStringLiteral("Raum !BKüche!b: Wärmebedarf fehlt"));
    const QStringList shown = MemoLines(*window);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last(), QStringLiteral("Raum Küche: Wärmebedarf fehlt")); // markup removed
    EXPECT_EQ(FileLines(LogFile).last(), shown.last());

    window->resize(938, 557);
    const QString shots = qEnvironmentVariable("ZRG_SHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + QStringLiteral("/silent_mode_log.png"));

    // Destroying the window must also clear the global pointer, as the next line to the log is
    // written without it.
    window.reset();
    EXPECT_EQ(SilentModeLog(), nullptr);
    WriteTestLog(QStringLiteral("nach dem Fenster"));
    EXPECT_EQ(FileLines(LogFile).last(), QStringLiteral("nach dem Fenster"));
}

TEST_F(SilentModeLogTest, AMissingLogGivesAnEmptyMemoAndNoMessage)
{
    int boxes = 0;
    TMessageWindowRunner previous = SetMessageWindowRunner([&](const TMessageBoxRequest &) {
        ++boxes;
        return int(mrOk);
    });
    // The folder "fehlt" is never created, so the log file cannot exist.
    TF_SilentModeLog window(Dir.filePath(QStringLiteral("fehlt/test.log")));
    // The earlier runner goes back before the checks, since the counting one refers to the local
    // boxes.
    SetMessageWindowRunner(std::move(previous));
    EXPECT_TRUE(window.Memo->toPlainText().isEmpty());
    EXPECT_EQ(boxes, 0);
}
