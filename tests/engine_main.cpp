// Main of the engine tests: an offscreen QGuiApplication (fonts and pictures), no widgets, and only
// the layers the executable links set up.
#include "TestLayers.h"

#include <QGuiApplication>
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
    QGuiApplication application(argc, argv);
    QTemporaryDir settings;
    SetUpTestLayers(settings);
    return RUN_ALL_TESTS();
}
