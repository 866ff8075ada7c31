/*
 * Exercises the system module through the settings store: its options, the table font, the
 * look-ups it shares, and the high/low comparison functions. The option tests work as a round
 * trip: one TDM_System changes its fields and calls SaveOptions, its scope ends, and a second one
 * is constructed and read. Constructing a module also sets state shared by the whole process, such
 * as DefaultCellFont, HintOptions, the system look-up of ProjectItemServices and
 * LabelSpecialCharacters, so the order of construction matters. Tests that touch the hooks save
 * and restore them, and the SystemOptionsTest cases that construct a module declare TCleanOptions
 * ahead of it, so the store is empty before the module loads and is cleared after the module is
 * gone.
 */
#include "TestSupport.h"

#include "app/ProjectShell.h"
#include "app/SystemModule.h"
#include "project/items/ProjectItemServices.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include "catalogue/modules/CatDlg.h"
#include "controls/DBControlProtocol.h"
#include "controls/ErrListData.h"
#include "graph/module/DM_CatLabelStyles.h"
#include "records/lookups/LookUp.h"
#include "project/ProjectHooks.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/IntegerFields.h"

namespace {

// The options of the project document come from the system module once the shell installed them.
TEST(SystemModuleTest, OptionsStartAtTheirDefaultsAndComeBackFromTheSettings)
{
    // Puts the earlier hooks back when the test ends. The hooks installed below are given a
    // pointer to a local module, so they must not stay behind for other tests.
    TScopedValue projectHooks(ProjectHooks());
    {
        // This module lives in a scope of its own. The second one is constructed after it is gone,
        // so the values 40 and false can reach it only through the store.
        TDM_System system;
        EXPECT_TRUE(system.PF_BackUpData->GetAsBoolean());
        EXPECT_TRUE(system.PF_TimerDataAutoSave->GetAsBoolean());
        EXPECT_TRUE(system.PF_ConfigAutoSave->GetAsBoolean());
        EXPECT_EQ(system.PF_AutoSaveTime->GetAsInteger(), 15);
        system.PF_BackUpData->SetAsBoolean(false);
        system.PF_AutoSaveTime->SetAsInteger(40);
        system.SaveOptions();
    }
    TDM_System system;
    // From here on the project layer asks this module: the saved values come back as false and 40,
    // and the timer option, which was not changed, keeps the module's default of true.
    InstallProjectShellHooks(&system);
    EXPECT_FALSE(ProjectOptionBackUpData());
    EXPECT_EQ(ProjectOptionAutoSaveTime(), 40);
    EXPECT_TRUE(ProjectOptionTimerDataAutoSave());
    EXPECT_TRUE(ProjectCatalogueDataFolder().endsWith(QStringLiteral("/Dane katalogowe ZRG/")));

    // Resetting alone would change just the fields. Saving afterwards writes the defaults over the
    // 40 and the false that this test stored, so a later module does not load them.
    system.ResetOptions();
    system.SaveOptions();
}

// Without the shell the document runs on the defaults of its own layer.
TEST(SystemModuleTest, ProjectOptionsWithoutTheShell)
{
    const TScopedValue restoreSaved(ProjectHooks());
    // An empty set of hooks makes each option fall back to the project layer. Its defaults are not
    // those of the module: backup and timer saving are false here, but true in a new TDM_System.
    ProjectHooks() = TProjectHooks();
    EXPECT_FALSE(ProjectOptionBackUpData());
    EXPECT_FALSE(ProjectOptionTimerDataAutoSave());
    EXPECT_EQ(ProjectOptionAutoSaveTime(), 15);
    // The answer of a hook is held to a lower bound: 0 comes back as 1.
    ProjectHooks().AutoSaveTime = [] { return 0; };
    EXPECT_EQ(ProjectOptionAutoSaveTime(), 1);
}

} // namespace

#include "lib/numbers/UndefinedValues.h"
#include "lib/settings/SettingsStore.h"
#include "lib/system/ProgramFonts.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"

#include <QSettings>

namespace {

// Clears what the options keep in the settings store, before and after a test.
class TCleanOptions {
public:
    // Clearing at both ends keeps the tests independent of their order and of options that an
    // earlier run left in the store.
    TCleanOptions() { Clear(); }
    ~TCleanOptions() { Clear(); }
    static void Clear()
    {
        QSettings *store = SettingsStore(skUserVersion);
        // Removing a key in QSettings also removes everything below it, so one call clears all
        // options under Config. The table font has a key of its own and needs its own call.
        store->remove(QStringLiteral("Config"));
        store->remove(QStringLiteral("TabFont"));
        // Writes the removal through at once instead of leaving it to a later automatic sync.
        store->sync();
    }
};

TEST(SystemOptionsTest, ANewStoreGivesTheDefaults)
{
    // Must stand before the module: the store has to be empty when the module loads, and since
    // locals are destroyed in reverse order, it is cleared again after the module is gone.
    TCleanOptions clean;
    TDM_System system;
    const struct {
        TDataBooleanField *Field;
        bool Value;
    } booleans[] = {
        {system.PF_DataAutoSave, false},      {system.PF_CompressDataFiles, false}, {system.PF_CompressResFiles, false},
        {system.PF_ConfigAutoSave, true},     {system.PF_DeskTopAutoSave, true},    {system.PF_BackUpData, true},
        {system.PF_TimerDataAutoSave, true},  {system.PF_SaveDataBeforeCalc, true}, {system.PF_StatusLine, true},
        {system.PF_StatusLineHint, true},     {system.PF_ResDataSynchro, false},    {system.PF_FormPDFModeEnabled, false},
    };
    // The object name in the message tells which field failed, as the loop would otherwise report
    // the same line for all of them.
    for (const auto &b : booleans)
        EXPECT_EQ(b.Field->GetAsBoolean(), b.Value) << b.Field->objectName().toStdString();
    EXPECT_EQ(system.PF_AutoSaveTime->GetAsInteger(), 15);
    EXPECT_TRUE(system.PF_ShowHints->GetAsBoolean());
    EXPECT_EQ(system.PF_ReadHintCharPS->GetAsInteger(), 40);
    EXPECT_EQ(system.PF_MinHintHidePause->GetAsInteger(), 5);
    // The field counts seconds and the hint options count milliseconds, so 5 becomes 5000.
    EXPECT_EQ(HintOptions().MinHintHidePause, 5000);
    const QFont &font = DefaultCellFont();
    EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_TRUE(font.bold());
    // The field holds an index into the style table, not the style bits: index 2 stands for the
    // set with the value 1, which is bold.
    EXPECT_EQ(system.PF_Style->GetAsInteger(), 2); // bold
    EXPECT_EQ(system.PF_Size->GetAsInteger(), 10);
}

TEST(SystemOptionsTest, StoredValuesComeBackAndUndefinedHintTimesReadAsDefaults)
{
    TCleanOptions clean;
    {
        TDM_System system;
        system.PF_ReadHintCharPS->SetAsInteger(60);
        system.PF_MinHintHidePause->SetAsInteger(12);
        system.PF_CompressDataFiles->SetAsBoolean(true);
        system.PF_Size->SetAsInteger(14);
        system.SaveOptions();
    }
    {
        TDM_System system;
        EXPECT_EQ(system.PF_ReadHintCharPS->GetAsInteger(), 60);
        EXPECT_EQ(HintOptions().MinHintHidePause, 12000);
        EXPECT_TRUE(system.PF_CompressDataFiles->GetAsBoolean());
        EXPECT_EQ(DefaultCellFont().pointSize(), 14);
    }
    // Stored undefined hint values read as 40 characters per second and 5 s.
    const QString undefined = QString::number(UndefInt);
    // Writes past the module straight into the store, since the point is what loading does with a
    // stored undefined value. The path has to match the one that SaveOptions uses for this field.
    WriteSettingStr(undefined, QStringLiteral("Config\\R_Config\\PF_ReadHintCharPS"), QStringLiteral("V"), skUserVersion);
    WriteSettingStr(undefined, QStringLiteral("Config\\R_Config\\PF_MinHintHidePause"), QStringLiteral("V"), skUserVersion);
    {
        TDM_System system;
        // The undefined value is replaced both in the field and in the shared hint options, so the
        // two stay in agreement.
        EXPECT_EQ(system.PF_ReadHintCharPS->GetAsInteger(), 40);
        EXPECT_EQ(HintOptions().ReadHintCharPS, 40);
        EXPECT_EQ(system.PF_MinHintHidePause->GetAsInteger(), 5);
        EXPECT_EQ(HintOptions().MinHintHidePause, 5000);
        EXPECT_TRUE(system.PF_CompressDataFiles->GetAsBoolean()); // the other values still load
        system.ResetAllOptions();
    }
}

TEST(SystemOptionsTest, AMalformedStoredValueResetsAll)
{
    TCleanOptions clean;
    {
        TDM_System system;
        system.PF_CompressDataFiles->SetAsBoolean(true);
        system.PF_AutoSaveTime->SetAsInteger(30);
        system.PF_Size->SetAsInteger(16);
        system.SaveOptions();
    }
    // This text cannot be read as a number. Unlike an undefined number, which affects its own
    // field alone, it makes the module drop everything it had stored, including the valid
    // compression switch and the font size of 16.
    WriteSettingStr(QStringLiteral("fünfzehn"), QStringLiteral("Config\\R_Config\\PF_AutoSaveTime"), QStringLiteral("V"),
                    skUserVersion);
    TDM_System system;
    EXPECT_FALSE(system.PF_CompressDataFiles->GetAsBoolean());
    EXPECT_EQ(system.PF_AutoSaveTime->GetAsInteger(), 15);
    EXPECT_EQ(DefaultCellFont().pointSize(), 10);
    EXPECT_EQ(DefaultCellFont().family(), QStringLiteral("Courier New"));
}

TEST(SystemOptionsTest, FontStyleLookUp)
{
    // Index <-> style set (bold 1, italic 2, underline 4).
    const qint32 sets[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    // Checks both directions, so the table must be a one-to-one mapping. Index 5, for example,
    // gives the set 6 (italic 2 + underline 4), and 6 leads back to index 5.
    for (qint32 i = 0; i < 8; ++i) {
        EXPECT_EQ(FontStyleSet(i), sets[i]);
        EXPECT_EQ(FontStyleIndex(quint8(sets[i])), i);
    }
    EXPECT_EQ(FontStyleIndex(8), 0);  // strike-out: not in the table
    // An index outside 0 to 7, on either side, gives the empty style set.
    EXPECT_EQ(FontStyleSet(9), 0);
    EXPECT_EQ(FontStyleSet(-1), 0);

    TCleanOptions clean;
    TDM_System system;
    QFont font(QStringLiteral("Courier New"), 10);
    font.setItalic(true);
    font.setStrikeOut(true);
    // Makes the font fields work on this local font in place of the one they had. Italic 2 and
    // strike-out 8 make the set 10, which the table lacks, so the style field reads 0.
    system.BindFont(&font);
    // A style set not in the table shows the first entry.
    EXPECT_EQ(system.PF_Style->GetAsInteger(), 0);
    EXPECT_EQ(system.PF_Style->ValueAsLookUpItemCaption(), system.LUp_FontStyle->GetItem(0)->GetCaption());
    // Index 6 is the set 5, bold 1 + underline 4. Setting it replaces the whole combination, so
    // the italic from before is switched off.
    system.PF_Style->SetAsInteger(6);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.italic());
    // Unbinds before the local font goes out of scope, which happens before the module is
    // destroyed. Without a font both fields read as undefined.
    system.BindFont(nullptr);
    EXPECT_EQ(system.PF_Style->GetAsInteger(), UndefInt);
    EXPECT_EQ(system.PF_Size->GetAsInteger(), UndefInt);
}

// The font name of the table font offers the system's font families.
TEST(SystemOptionsTest, TheFontNameOffersTheInstalledFamilies)
{
    TCleanOptions clean;
    TDM_System system;
    EXPECT_EQ(system.PF_Name->LookUp(), system.LUp_FontName);
    system.LUp_FontName->UpdateItems();
    // QFontDatabase needs a QGuiApplication. When the tests run on a plain core application the
    // list is expected to be empty.
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const QStringList families = gui ? QFontDatabase::families() : QStringList();
    // An assertion that stops the test, because the loop below indexes the look-up by the size of
    // the other list.
    ASSERT_EQ(system.LUp_FontName->GetCount(), families.size());
    for (int i = 0; i < families.size(); ++i)
        EXPECT_EQ(system.LUp_FontName->GetItem(i)->GetCaption(), families[i]);
}

TEST(SystemOptionsTest, LengthUnits)
{
    TCleanOptions clean;
    TDM_System system;
    // Units 2, 4 and 6 are metre, centimetre and millimetre with their factors. Any other unit
    // listed here, the undefined one included, must give UndefReal and not 0 or 1.
    const struct {
        qint32 Unit;
        double Metres;
    } cases[] = {{2, 1}, {4, 0.01}, {6, 0.001}, {10, UndefReal}, {20, UndefReal}, {UndefInt, UndefReal}, {3, UndefReal}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(system.LengthUnitToMetres(c.Unit), c.Metres) << c.Unit;
    // The length units are the sub-look-up SLUp_L, which the modules below find by name.
    QStringList lengths;
    for (int i = 0; i < system.SLUp_L->GetCount(); ++i)
        lengths << system.SLUp_L->GetItem(i)->GetCaption();
    EXPECT_EQ(lengths, (QStringList{"m", "cm", "mm"}));
    // Checked first because the next line calls it.
    ASSERT_TRUE(ProjectItemServices().SystemLookUp);
    EXPECT_EQ(ProjectItemServices().SystemLookUp(QStringLiteral("SLUp_L")), system.SLUp_L);
    // Captions are plain text.
    EXPECT_EQ(system.LUp_Units->GetItem(3)->GetCaption(), QStringLiteral("m²"));
    EXPECT_EQ(system.LUp_Units->GetItem(7)->GetCaption(), QStringLiteral("dm³ (l)"));
}

TEST(SystemOptionsTest, SharedLookUps)
{
    TCleanOptions clean;
    TDM_System system;
    EXPECT_EQ(system.LUp_UseUnits->Count(), 21);
    EXPECT_EQ(system.LUp_Year->Count(), 121);
    EXPECT_EQ(system.LUp_Year->GetItem(120)->GetCaption(), QStringLiteral("2020"));
    // Searches by the id 19, which need not be the position of the entry; GetItem in the lines
    // around it goes by position.
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(19, system.LUp_UseUnits), QStringLiteral("m3/m3"));
    EXPECT_EQ(system.LUp_StandartBtn->Count(), 14);
    EXPECT_EQ(TCustomLookUp::LookUpCaptionOfId(8, system.LUp_StandartBtn), QStringLiteral("Schließen"));
    EXPECT_EQ(system.LUp_Currency->GetItem(0)->GetIdStr(), QStringLiteral("PLN"));
    EXPECT_EQ(system.LUp_Currency->GetItem(2)->GetCaption(), QStringLiteral("US-Dollar"));
    // Only the first three currencies have a fixed place. The bound of 3 says that the euro comes
    // somewhere after them.
    EXPECT_GE(system.LUp_Currency->IndexOfIdStr(QStringLiteral("EUR")), 3);
    EXPECT_EQ(system.LUp_Countries->GetItem(5)->GetIdStr(), QStringLiteral("DOZ"));
    EXPECT_EQ(system.LUp_ErrMsgLevels->GetItem(0)->GetId(), UndefInt);
    // The default visible levels, which diagnostics lists without their own levels take.
    QStringList levels;
    for (int i = 0; i < system.SLUp_DefErrMsgLevels->GetCount(); ++i)
        levels << system.SLUp_DefErrMsgLevels->GetItem(i)->GetCaption();
    EXPECT_EQ(levels, (QStringList{"Hilfe", "Warnung", "Fehler", "Kritischer Fehler"}));
    // Compares the objects, not their contents: the lists must share this very look-up.
    EXPECT_EQ(TErrListViewFormat::DefaultLevelsLookUp().data(), system.SLUp_DefErrMsgLevels);
    // The default search fields of catalogue windows.
    TCatDlg withoutFields;
    QStringList fields;
    for (const TCatDlg::TSearchField &field : withoutFields.OfferedSearchFields())
        fields << field.Caption;
    EXPECT_EQ(fields, (QStringList{"Symbol", "Beschreibung", "Hersteller", "Bestellnummer", "Andere Sprachen",
                                   "Doc - Beschreibung", "Datei - Beschreibung"}));
    // The same position is hidden in one look-up and visible in the other, so the two must not
    // share their visibility.
    EXPECT_FALSE(system.LUp_CheckExtGreen->GetItem(4)->GetVisible());
    EXPECT_TRUE(system.LUp_CheckExtGreenShort->GetItem(4)->GetVisible());
    EXPECT_EQ(TriStateLookUp(), system.LUp_CheckExtGreen) << "tri-state combo boxes offer its states";
    // Look-up lists take their columns from the module.
    EXPECT_EQ(system.LUp_Check->GetQXDBColumnsRecord(), system.R_CatLookTreeListColumns);
}

TEST(SystemOptionsTest, SpecialCharactersForLabelStylesLiveWithTheModule)
{
    TCleanOptions clean;
    {
        // The inner scope ends the module's life before the last check, which expects the shared
        // pointer to be null again and not dangling.
        TDM_System system;
        TLookUp *characters = system.LUp_NonStandardChar;
        EXPECT_EQ(LabelSpecialCharacters(), characters) << "the label style editor finds them";
        EXPECT_EQ(characters->Columns(), 24);
        // With 24 columns, 96 characters fill four full rows.
        EXPECT_GE(characters->Count(), 96);
        QString all;
        for (int i = 0; i < characters->Count(); ++i) {
            // The size counts UTF-16 units, so each entry must be a single QChar and characters
            // that need a surrogate pair do not fit.
            EXPECT_EQ(characters->GetItem(i)->GetCaption().size(), 1) << i;
            all += characters->GetItem(i)->GetCaption();
        }
        for (const QChar c : QStringLiteral("ΑΩαω€§°±÷×"))
            EXPECT_TRUE(all.contains(c)) << QString(c).toStdString();
    }
    EXPECT_EQ(LabelSpecialCharacters(), nullptr);
}

TEST(CompareHiLoTest, TableOfCases)
{
    const double U = UndefReal;
    // Result codes: 0 is in order, 1 too low, 2 too high and 255 not comparable because one side
    // is undefined. The high-only variant turns 1 into 0. The comparison is signed, so -6 against
    // -5 is too low.
    const struct {
        double Reference, Value;
        quint8 HiLo, HiOnly;
    } plain[] = {
        {10, 12, 2, 2}, {10, 8, 1, 0}, {10, 10, 0, 0}, {U, 10, 255, 255}, {10, U, 255, 255}, {-5, -6, 1, 0},
    };
    for (const auto &c : plain) {
        EXPECT_EQ(CompareHiLo(c.Reference, c.Value), c.HiLo) << c.Reference << ' ' << c.Value;
        EXPECT_EQ(CompareHiOnly(c.Reference, c.Value), c.HiOnly) << c.Reference << ' ' << c.Value;
    }
    // The tolerances are fractions of the reference: -0.1 and 0.1 around 100 allow 90 to 110, so
    // 109 and 91 pass, 111 is too high and 89 too low. The high-only function takes no lower limit
    // and accepts 89.
    const struct {
        double Low, High, Reference, Value;
        quint8 Tol, HiOnlyTol;
    } tolerance[] = {
        {-0.1, 0.1, 100, 109, 0, 0}, {-0.1, 0.1, 100, 111, 2, 2}, {-0.1, 0.1, 100, 89, 1, 0},
        {-0.1, 0.1, 100, 91, 0, 0},  {0, 0, 100, 100, 0, 0},      {-0.1, 0.1, U, 1, 255, 255},
    };
    for (const auto &c : tolerance) {
        EXPECT_EQ(CompareHiLoTol(c.Low, c.High, c.Reference, c.Value), c.Tol) << c.Value;
        EXPECT_EQ(CompareHiOnlyTol(c.High, c.Reference, c.Value), c.HiOnlyTol) << c.Value;
    }
    // Receives the deviation relative to the reference: (10 - 8) / 8 = 0.25. With a reference of 0
    // the code is still 2, but no quotient exists and the deviation becomes undefined.
    double relative = 0;
    EXPECT_EQ(CompareHiLoRel(relative, 8, 10), 2);
    EXPECT_DOUBLE_EQ(relative, 0.25);
    EXPECT_EQ(CompareHiLoRel(relative, 0, 1), 2);
    EXPECT_EQ(relative, UndefReal);
    EXPECT_EQ(CompareHiLoRel(relative, U, 1), 255);
    EXPECT_EQ(relative, UndefReal);
    // Worse: OK < too high < too low < anything else.
    const struct {
        // Worse tells whether B is worse than A. The order is strict, so equal codes give false,
        // and an unknown code such as 7 ranks behind 1.
        quint8 A, B;
        bool Worse;
    } worse[] = {{0, 2, true}, {2, 1, true}, {1, 255, true}, {0, 0, false}, {2, 0, false}, {255, 1, false}, {1, 7, true}};
    for (const auto &c : worse)
        EXPECT_EQ(IsHiLoWorse(c.A, c.B), c.Worse) << int(c.A) << ' ' << int(c.B);
}

} // namespace
