// Shared test main: a QApplication on the offscreen platform, the program set up as at start-up.
#include "app/Startup.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    InitProgram();
    return RUN_ALL_TESTS();
}
