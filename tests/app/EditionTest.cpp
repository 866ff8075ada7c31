// The edition's look-ups: languages with their code pages, the firm and the program.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "app/DM_Languages.h"
#include "app/EditionModules.h"
#include "app/ProgramEnvironment.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextHelpers.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

namespace {

// The look-up ignores case and surrounding blanks: "  german " and "GERMAN" both give 4. Positions
// start at 0, so "polish" is a real hit and only UndefInt means no match. A caption ("Niemiecki"),
// a code ("DOZ") and an empty string are not language names.
TEST(LanguagesTest, NamesAndNumbers)
{
    const struct {
        const char *Name;
        qint32 Index;
    } names[] = {
        {"  german ", 4}, {"GERMAN", 4}, {"polish", 0}, {"Swedish", 29}, {"LITHUANIAN_RUS", 13},
        {"Niemiecki", UndefInt}, {"DOZ", UndefInt}, {"", UndefInt},
    };
    for (const auto &n : names)
        EXPECT_EQ(IndexOfLanguageName(QString::fromUtf8(n.Name)), n.Index) << n.Name;
    EXPECT_EQ(LanguageLongName(4), QStringLiteral("GERMAN"));
    EXPECT_EQ(LanguageLongName(11), QStringLiteral("BELARUSSIAN"));
    EXPECT_EQ(LanguageLongName(UndefInt), QString());
    // With 30 languages the last valid position is 29, so 30 is the first one past the end and
    // gives an empty name, as the undefined number does.
    EXPECT_EQ(LanguageLongName(30), QString());
    EXPECT_EQ(LanguageCode(4), QStringLiteral("DOZ"));
    EXPECT_EQ(LanguageCount(), 30);
}

// An undefined language falls back to 1250, the page of position 0, while -1 is simply out of
// range and has none. The two must not be merged into one "no language" case.
TEST(LanguagesTest, CodePagesByPosition)
{
    const struct {
        qint32 Language, CodePage;
    } cases[] = {
        {0, 1250}, {1, 1252}, {2, 1251}, {4, 1252}, {19, 936}, {21, 1250}, {22, UndefInt}, {23, 1252},
        {24, UndefInt}, {29, UndefInt}, {-1, UndefInt}, {UndefInt, 1250},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LanguageCodePage(c.Language), c.CodePage) << c.Language;
    // The list is shorter than the 30 languages, which is why positions from 24 on need an answer
    // of their own. Position 22 lies below the count and is undefined all the same.
    EXPECT_EQ(DM_Languages().LUp_CodePages->Count(), 24);
    EXPECT_EQ(DM_Languages().LUp_CharSets->Count(), 22);
}

TEST(LanguagesTest, EntriesAfterCreation)
{
    const TDM_Languages &module = DM_Languages();
    const TCustomLookUpItem *german = module.LUp_Languages->GetItem(4);
    EXPECT_EQ(german->GetCaption(), QStringLiteral("Niemiecki"));
    // In this list the IdStr is cut down to the bare code, so code that needs the long name cannot
    // take it from here.
    EXPECT_EQ(german->GetIdStr(), QStringLiteral("DOZ"));
    EXPECT_EQ(german->GetImageIndex(), 2);
    // The other lists keep the stored IdStr; the English one spells Kazakh "KZ".
    EXPECT_EQ(module.LUp_Languages_EN->GetItem(4)->GetIdStr(), QStringLiteral("DOZ|GERMAN|3"));
    EXPECT_EQ(module.LUp_Languages_EN->GetItem(12)->GetIdStr(), QStringLiteral("KZ|KAZAKH|7"));
    // The third part of a stored IdStr is optional; splitting must cope with two parts.
    EXPECT_EQ(module.LUp_Languages_EN->GetItem(5)->GetIdStr(), QStringLiteral("BUL|BULGARIAN"));
    EXPECT_EQ(module.LUp_Languages_EN->GetItem(4)->GetCaption(), QStringLiteral("German"));
    // Countries: English names in alphabetical order, numbered from 1.
    const TLookUp *countries = module.LUp_Countries;
    // An assertion, because GetItem(0) and GetItem(Count() - 1) below need a list that is not
    // empty.
    ASSERT_GT(countries->Count(), 200);
    EXPECT_EQ(countries->GetItem(0)->GetCaption(), QStringLiteral("Afghanistan"));
    EXPECT_EQ(countries->GetItem(0)->GetId(), 1);
    EXPECT_EQ(countries->GetItem(countries->Count() - 1)->GetId(), countries->Count());
    EXPECT_GE(countries->IndexOfCaption(QStringLiteral("Germany")), 0);
}

TEST(EditionTest, FirmAndProgramEntries)
{
    const TCustomLookUpItem *program = DM_Programs().LUp_Programs->GetItem(0);
    EXPECT_EQ(program->GetCaption(), QStringLiteral("ZRG 2.0"));
    EXPECT_EQ(program->KeyText(), QStringLiteral("ZRG 2.0"));
    EXPECT_EQ(program->GetIdStr(), QStringLiteral("ZRG 2.0|ZRG_2_0|27"));
    const TCustomLookUpItem *firm = DM_Firms().LUp_Firms->GetItem(0);
    EXPECT_EQ(firm->GetCaption(), QStringLiteral("Tov"));
    EXPECT_EQ(firm->GetId(), 6);
}

TEST(EditionTest, LookUpEditionIds)
{
    // LookUpEditionIds writes into identifiers shared by the whole process, so they are saved
    // before the first call.
    const TScopedValue restoreSaved(ProgramIdentifiers());
    {
        // Each call gets a capture in its own block, so the count of requests starts from zero
        // both times.
        TSilentMessageCapture silent;
        LookUpEditionIds();
        EXPECT_TRUE(silent.Capture.Requests.isEmpty());
        EXPECT_EQ(ProgramIdentifiers().Language, 4);
        EXPECT_EQ(ProgramIdentifiers().Firm, 6);
        // The expected number is 13, not the 27 that ends the entry's IdStr.
        EXPECT_EQ(ProgramIdentifiers().Program, 13);
    }
    // Without the program's entry: the error box names it and the number stays undefined.
    TLookUp *programs = DM_Programs().LUp_Programs;
    TCustomLookUpItem *entry = programs->GetItem(0);
    // This changes the module's own entry in place, so the program's text no longer matches and
    // only that look-up fails; language and firm keep their numbers.
    entry->SetIdStr(QStringLiteral("OTHER|OTHER|1"));
    {
        TSilentMessageCapture silent;
        LookUpEditionIds();
        ASSERT_EQ(silent.Capture.Requests.size(), 1);
        EXPECT_EQ(silent.Capture.LastText(), QStringLiteral("Program ZRG 2.0 not found."));
        EXPECT_EQ(ProgramIdentifiers().Program, UndefInt);
        EXPECT_EQ(ProgramIdentifiers().Language, 4);
        EXPECT_EQ(ProgramIdentifiers().Firm, 6);
    }
    // The entry is shared with the other tests, FirmAndProgramEntries among them, which expects
    // exactly this text.
    entry->SetIdStr(QStringLiteral("ZRG 2.0|ZRG_2_0|27"));
}

} // namespace
