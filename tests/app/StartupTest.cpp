// What the start-up installs for the layers below: the shell's style colours and cell hatch.
#include "TestSupport.h"

#include "app/DM_Glyphs.h"
#include "controls/LinesDataSource.h"
#include "controls/VisualServices.h"
#include "platform/ImageList.h"

TEST(StartupTest, TablesAndControlsTakeTheShellsStylesAndHatch)
{
    // The test main ran the program's start-up.
    EXPECT_EQ(StyleColor(QStringLiteral("St_NotRequiredValue")), 0xEAFFEAu);
    EXPECT_EQ(StyleColor(QStringLiteral("no such style")), LineColors::clWindow);
    EXPECT_EQ(StyleTextColor(QStringLiteral("no such style")), LineColors::clWindowText);
    EXPECT_EQ(HatchPattern(), DM_Glyphs().Wzorek->Image(0));
    EXPECT_NE(HatchPattern(), DefaultHatchPattern());
}
