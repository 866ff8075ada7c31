// The program started as a user starts it: every seam a layer declares must be filled.
#include "TestSupport.h"

#include "app/gui/WindowsStartup.h"
#include "lib/system/SeamList.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

TEST(ProgramStartTest, TheProgramStartsWithEverySeamFilled)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZRG_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Empty seam:"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Start-up failed"))) << errors.toStdString();
}

TEST(ProgramStartTest, SeamListTellsEmptyFromPendingSlots)
{
    TSeamList list;
    list.BeginLayer(QStringLiteral("lower"));
    list.Add("Services", "Filled", true);
    list.Add("Services", "Needed", false);
    list.AddPending("Services", "Later", false, "upper");
    list.AddPending("Services", "Early", true, "upper");
    EXPECT_EQ(list.Empty(), QStringList{QStringLiteral("lower: Services.Needed")});
    EXPECT_EQ(list.Pending(), QStringList{QStringLiteral("lower: Services.Later (upper)")});
}

TEST(ProgramStartTest, EveryListedSlotNamesItsLayerSeamAndSlot)
{
    // In this executable the layers' start-up ran without the program's main: the listing still
    // names every slot once.
    TSeamList list;
    ListProgramSeams(list);
    ASSERT_FALSE(list.Slots().isEmpty());
    QSet<QString> names;
    for (const TSeamSlot &slot : list.Slots()) {
        EXPECT_FALSE(slot.Layer.isEmpty() || slot.Seam.isEmpty() || slot.Slot.isEmpty()) << slot.Name().toStdString();
        EXPECT_FALSE(names.contains(slot.Name())) << "listed twice: " << slot.Name().toStdString();
        names.insert(slot.Name());
    }
}
