#include "TestSupport.h"

#include "app/ProgramEnvironment.h"
#include "lib/FileVerInfo.h"
#include "lib/LibHooks.h"
#include "lib/MessageBoxes.h"
#include "lib/TextHelpers.h"

namespace {

TEST(ProgramEnvironmentTest, HeaderIdentifiers)
{
    EXPECT_EQ(HeaderText15(QStringLiteral("  zrg_2_00 ")), QStringLiteral("ZRG_2_00       "));
    EXPECT_EQ(HeaderText15(QStringLiteral("a very long identifier")), QStringLiteral("A VERY LONG IDE"));
    const TFileHeaderValues &values = FileHeaderValues();
    EXPECT_EQ(values.HeaderVersion, 3);
    EXPECT_EQ(values.TextA, QStringLiteral("ZRG_2_00       "));
    EXPECT_EQ(values.TextB, QStringLiteral("GERMAN         "));
    EXPECT_EQ(values.TextC, QStringLiteral("GERMAN         "));
    EXPECT_EQ(values.TextD, QStringLiteral("TOV 2.0        "));
    EXPECT_EQ(values.TextE, QStringLiteral(">=2000         "));
    for (quint16 w : values.VersionRecord)
        EXPECT_EQ(w, 0);
}

TEST(ProgramEnvironmentTest, EditionAndTitles)
{
    const TProgramEnvironment &env = ProgramEnvironment();
    EXPECT_EQ(env.EditionKey, QStringLiteral("ZRG_2_00_Tov_GER"));
    EXPECT_EQ(env.VersionKey, QStringLiteral("ZRG_2_00_GER"));
    EXPECT_EQ(env.ApplicationTitle, QStringLiteral("Tov ZRG 2.0 "));
    EXPECT_EQ(env.ProgramNameWithVersion, QStringLiteral("Tov ZRG 2.0"));
    EXPECT_EQ(env.ProgramCaption, QStringLiteral("Tov ZRG"));
    EXPECT_EQ(LoadStrFirmProgram(66542), QStringLiteral("Tov ZRG - Fehler"));
    EXPECT_FALSE(env.SilentMode);
    EXPECT_FALSE(env.ProgramFolder.endsWith(QLatin1Char('/')));
    // The captions of the message boxes and the program title name firm and program.
    EXPECT_EQ(MessageCaption(mcError), QStringLiteral("Tov ZRG - Fehler"));
    EXPECT_EQ(MessageCaption(mcInformation), QStringLiteral("Tov ZRG"));
    EXPECT_EQ(HookProgramCaption(), QStringLiteral("Tov ZRG"));
}

} // namespace
