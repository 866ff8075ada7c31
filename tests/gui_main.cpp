// Main of the window tests: a QApplication on the offscreen platform, and only
// the layers the executable links set up.
#include "TestLayers.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir fonts;
    PinTestFonts(fonts);
    QApplication application(argc, argv);
    QTemporaryDir settings;
    SetUpTestLayers(settings);
    return RUN_ALL_TESTS();
}
