// Shared test main: a QApplication on the offscreen platform, the program set up as at start-up.
#include "app/Startup.h"
#include "lib/MessageBoxes.h"
#include "lib/SettingsStore.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    // Settings of test runs never touch the user's own configuration.
    QTemporaryDir settings;
    SetSettingsFolders(settings.filePath(QStringLiteral("user")), settings.filePath(QStringLiteral("machine")));
    InitProgram();
    // No test may stop in a modal box: boxes are off unless a test switches them on.
    MessageSwitches().ShowMessages = false;
    return RUN_ALL_TESTS();
}
