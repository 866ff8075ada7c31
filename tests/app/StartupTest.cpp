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

#include "app/DM_Styles.h"
#include "records/lookups/LookUpEnvironment.h"

TEST(StartupTest, LookUpListsTakeTheShellsGlyphsAndDefaultValueTag)
{
    // Boolean fields and yes/no lists draw their check glyphs from the shell's image list.
    const struct {
        int Kind, Image;
    } kinds[] = {{0, TDM_Glyphs::KGrayedGlyph}, {2, TDM_Glyphs::KCheckedGlyph}, {3, TDM_Glyphs::KCheckedGrayGlyph},
                 {4, TDM_Glyphs::KUncheckedGlyph}};
    for (const auto &k : kinds) {
        const QImage glyph = GetCheckGlyph(k.Kind);
        EXPECT_FALSE(glyph.isNull()) << k.Kind;
        EXPECT_EQ(glyph, DM_Glyphs().ImageList->Image(k.Image)) << k.Kind;
    }
    EXPECT_TRUE(GetCheckGlyph(1).isNull());
    EXPECT_NE(GetCheckGlyph(2), GetCheckGlyph(4));
    EXPECT_EQ(LookUpEnvironment().DefaultValuePrefix, DM_Styles().DefaultValueTag());
    EXPECT_EQ(DM_Glyphs().UserGlyphFirstIndex, DM_Glyphs().ImageList->Count());
    EXPECT_EQ(DM_Glyphs().ImageListLarge->Width(), 32);
    EXPECT_EQ(DM_Glyphs().SmallImageList->Count(), 3);
}
