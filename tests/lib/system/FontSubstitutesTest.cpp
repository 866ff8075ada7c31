#include "TestSupport.h"

#include "lib/system/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

// The Windows fonts the program names are drawn with the chosen free fonts, whatever other fonts
// the machine has (the tests see only the fonts scripts/deps.sh installs).
TEST(FontSubstitutesTest, WindowsFontsAreDrawnWithTheChosenFreeFonts)
{
    ASSERT_FALSE(FontSubstitutes().empty());
    for (const auto &[windows, free] : FontSubstitutes()) {
        EXPECT_TRUE(QFont::substitutes(windows).contains(free, Qt::CaseInsensitive)) << windows.toStdString();
        EXPECT_EQ(QFontInfo(QFont(windows, 10)).family(), free) << windows.toStdString();
    }
}

// The tests' own font configuration shows them only the fonts scripts/deps.sh installs, whatever
// else the machine has (URW base 35, Noto, ...).
TEST(FontSubstitutesTest, TheTestsSeeOnlyTheInstalledDejaVuAndLiberationFonts)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QStringList generic{QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")};
    for (const QString &family : families)
        EXPECT_TRUE(family.startsWith(QStringLiteral("DejaVu")) || family.startsWith(QStringLiteral("Liberation"))
                    || generic.contains(family))
            << family.toStdString();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("monospace"), 10)).family(), QStringLiteral("DejaVu Sans Mono"));
}

} // namespace
