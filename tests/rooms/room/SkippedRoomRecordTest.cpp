// A project whose rooms tree holds a record that cannot be read opens with the others, says how
// many it skipped, and writes the skipped record back as it was.
#include "MessageCapture.h"
#include "ProjectTestHouse.h"
#include "TestSupport.h"

#include <QTemporaryDir>

namespace {

TEST(SkippedRoomRecordTest, TheLoadSaysHowManyRecordsItSkippedAndKeepsThem)
{
    QTemporaryDir dir;
    TProjectTestHouse house;
    house.Build(1, 1, 2);
    const QString name = dir.filePath(QStringLiteral("Haus.zrg"));
    house.Root.SetFileName(name);
    {
        TSilentMessageCapture quiet;
        ASSERT_TRUE(house.Root.SaveDocument());
    }
    // The symbol of the second room claims more characters than its record holds.
    QByteArray bytes = ReadFileBytes(name);
    const QByteArray symbol = QByteArray("R\0" "1\0" ".\0" "1\0" ".\0" "2\0", 12);
    const qsizetype at = bytes.indexOf(symbol);
    ASSERT_GT(at, 2);
    bytes[at - 2] = char(0xFF);
    bytes[at - 1] = char(0x3F);
    const QString damaged = dir.filePath(QStringLiteral("Teilweise.zrg"));
    ASSERT_TRUE(WriteFileBytes(damaged, bytes));

    TMessageCapture boxes;
    house.Root.OpenDocumentFile(damaged, true);
    ASSERT_EQ(boxes.OnlyEntry(), 519924 & 0xFFFF) << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("1 Einträge"))) << boxes.LastText().toStdString();
    EXPECT_FALSE(house.Root.Untitled());
    EXPECT_EQ(house.RoomCount(), 1);
    // Saved again, the skipped record is written back unchanged.
    ASSERT_TRUE(house.Root.SaveDocument());
    EXPECT_TRUE(ReadFileBytes(damaged).contains(bytes.mid(at - 2, 14)));
}

} // namespace
