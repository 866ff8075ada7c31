/*
 * Checks the values that start-up derives for this edition: header texts, titles, folders, file
 * signatures, settings and styles. Most tests read the environment shared by the process, so
 * start-up must have run before them. The folder rules are also tested apart from it, by passing
 * made-up paths to ProgramFolderTail and BuildProgramFolders. One test closes the shared settings
 * stores and has to open them again with the same keys for the tests that follow.
 */
#include "TestSupport.h"

#include "app/ProgramEnvironment.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/system/LibHooks.h"
#include "lib/text/TextHelpers.h"

namespace {

// Header texts have a fixed width of 15: blanks around the text are removed, letters become
// capitals, then the text is padded or cut. "zrg_2_00" has 8 characters and gets 7 blanks; the
// long identifier is cut in the middle of a word.
TEST(ProgramEnvironmentTest, HeaderIdentifiers)
{
    EXPECT_EQ(HeaderText15(QStringLiteral("  zrg_2_00 ")), QStringLiteral("ZRG_2_00       "));
    EXPECT_EQ(HeaderText15(QStringLiteral("a very long identifier")), QStringLiteral("A VERY LONG IDE"));
    const TFileHeaderValues &values = FileHeaderValues();
    EXPECT_EQ(values.HeaderVersion, 3);
    EXPECT_EQ(values.TextA, QStringLiteral("ZRG_2_00       "));
    EXPECT_EQ(values.TextB, QStringLiteral("GERMAN         "));
    EXPECT_EQ(values.TextC, QStringLiteral("GERMAN         "));
    // The padding is part of the value, so a comparison with the bare "TOV 2.0" would fail.
    EXPECT_EQ(values.TextD, QStringLiteral("TOV 2.0        "));
    EXPECT_EQ(values.TextE, QStringLiteral(">=2000         "));
    for (quint16 w : values.VersionRecord)
        EXPECT_EQ(w, 0);
}

TEST(ProgramEnvironmentTest, EditionAndTitles)
{
    const TProgramEnvironment &env = ProgramEnvironment();
    // The edition key contains the firm and the version key does not, so the two lead to different
    // settings.
    EXPECT_EQ(env.EditionKey, QStringLiteral("ZRG_2_00_Tov_GER"));
    EXPECT_EQ(env.VersionKey, QStringLiteral("ZRG_2_00_GER"));
    // This title ends with a blank, unlike the program name with version below; trimming it would
    // change the value.
    EXPECT_EQ(env.ApplicationTitle, QStringLiteral("Tov ZRG 2.0 "));
    EXPECT_EQ(env.ProgramNameWithVersion, QStringLiteral("Tov ZRG 2.0"));
    EXPECT_EQ(env.ProgramCaption, QStringLiteral("Tov ZRG"));
    EXPECT_EQ(LoadStrFirmProgram(66542), QStringLiteral("Tov ZRG - Fehler"));
    EXPECT_FALSE(env.SilentMode);
    // The folder carries no final slash, so code that builds on it must add one, as the
    // CatalogueData check further down does.
    EXPECT_FALSE(env.ProgramFolder.endsWith(QLatin1Char('/')));
    // The captions of the message boxes and the program title name firm and program.
    EXPECT_EQ(MessageCaption(mcError), QStringLiteral("Tov ZRG - Fehler"));
    // Only the error caption gets a suffix; information boxes show the plain program caption.
    EXPECT_EQ(MessageCaption(mcInformation), QStringLiteral("Tov ZRG"));
    EXPECT_EQ(HookProgramCaption(), QStringLiteral("Tov ZRG"));
}

} // namespace

#include "app/DM_Styles.h"
#include "app/SystemModule.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/settings/SettingsStore.h"

#include <QDir>
#include <QSettings>

namespace {

// The tail is the last folder name, and the parent is added when that name is DOZ in any case:
// "/opt/doz" gives "opt/doz", "/opt/Programs/Tarvel/ZRG" only "ZRG". "/DOZ" has no parent to add.
// A path without a slash has no tail at all.
TEST(ProgramFoldersTest, TailOfTheProgramFolder)
{
    const struct {
        const char *Folder, *Tail;
    } cases[] = {
        {"/opt/Programs/Tarvel/DOZ", "Tarvel/DOZ"},
        {"/opt/Programs/Tarvel/ZRG", "ZRG"},
        {"/ZRG", "ZRG"},
        {"/opt/doz", "opt/doz"},
        {"/DOZ", "DOZ"},
        {"ZRG", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramFolderTail(QString::fromUtf8(c.Folder)), QString::fromUtf8(c.Tail)) << c.Folder;
}

// The tail here is "Tarvel/DOZ", and it is appended to the user's and the common data root.
// Catalogue folders below the program folder use that folder itself and need no tail.
TEST(ProgramFoldersTest, FoldersFollowTheTable)
{
    const TProgramFolders f = BuildProgramFolders(QStringLiteral("/opt/Tarvel/DOZ"), QStringLiteral("/home/u/.local/share"),
                                                  QStringLiteral("/usr/share"), QStringLiteral("/home/u/common/"),
                                                  QStringLiteral("2.0"));
    // UserData and CommonData end without a slash while the folders built on them end with one, so
    // joining a file name differs between the two kinds.
    EXPECT_EQ(f.UserData, QStringLiteral("/home/u/.local/share/Tarvel/DOZ"));
    EXPECT_EQ(f.CommonData, QStringLiteral("/usr/share/Tarvel/DOZ"));
    EXPECT_EQ(f.UserCatalogueData, QStringLiteral("/home/u/.local/share/Tarvel/DOZ/Dane katalogowe ZRG/"));
    EXPECT_EQ(f.CommonCatalogueData, QStringLiteral("/usr/share/Tarvel/DOZ/Dane katalogowe ZRG/"));
    // The last argument, "2.0", appears only here, joined to "ZRG" as a folder name.
    EXPECT_EQ(f.MakerCommon, QStringLiteral("/usr/share/Tarvel/DOZ/ZRG2.0/"));
    EXPECT_EQ(f.CatalogueData, QStringLiteral("/opt/Tarvel/DOZ/Dane katalogowe ZRG/"));
    EXPECT_EQ(f.Documents, QStringLiteral("/opt/Tarvel/DOZ/Dane katalogowe ZRG/Dokumentacja/"));
    // This root is passed with a final slash and the result still has a single one. The tail is
    // not part of this path.
    EXPECT_EQ(f.SharedDocumentation, QStringLiteral("/home/u/common/Merivo/Documentation/"));
    EXPECT_EQ(f.Reports, QStringLiteral("/opt/Tarvel/DOZ/Dane katalogowe ZRG/Raporty/"));
    EXPECT_EQ(f.Formats, QStringLiteral("/opt/Tarvel/DOZ/Dane katalogowe ZRG/Formaty/"));
    EXPECT_EQ(f.UserFormats, QStringLiteral("/home/u/.local/share/Tarvel/DOZ/Dane katalogowe ZRG/Formaty/"));
    // A shell folder that is unknown leaves the path starting with the tail.
    const TProgramFolders none = BuildProgramFolders(QStringLiteral("/x/ZRG"), QString(), QString(), QString(),
                                                     QStringLiteral("2.0"));
    // An empty root is not replaced by a default: the slash and the tail remain, which makes an
    // absolute path directly below "/".
    EXPECT_EQ(none.UserData, QStringLiteral("/ZRG"));
    EXPECT_EQ(none.UserCatalogueData, QStringLiteral("/ZRG/Dane katalogowe ZRG/"));
}

TEST(ProgramFoldersTest, StartUpMadeTheUserFoldersAndTheModulesUseThem)
{
    const TProgramEnvironment &env = ProgramEnvironment();
    EXPECT_FALSE(env.Folders.Tail.isEmpty());
    EXPECT_TRUE(QDir(env.Folders.UserFormats).exists()) << env.Folders.UserFormats.toStdString();
    EXPECT_TRUE(QDir(env.Folders.UserCatalogueData).exists());
    // The added slash makes sure that a sibling folder whose name merely begins like the program
    // folder does not pass.
    EXPECT_TRUE(env.Folders.CatalogueData.startsWith(env.ProgramFolder + QLatin1Char('/')));
    // The catalogue modules must answer with the folders of the environment, or they would read
    // from one place while start-up prepared another.
    EXPECT_EQ(CatalogueDataFolder(), env.Folders.CatalogueData);
    EXPECT_EQ(UserCatalogueFolder(), env.Folders.UserCatalogueData);
}

TEST(ProgramEnvironmentTest, SignaturesTitlesAndFormats)
{
    const TProgramEnvironment &env = ProgramEnvironment();
    EXPECT_EQ(GetProjectFileSignatures().Signature(0), QByteArray("ZRG--DAT2.00"));
    EXPECT_EQ(GetProjectFileSignatures().Signature(1), QByteArray("ZRG--DAT1.00"));
    // New files get the signature at index 0, the 2.00 one. Reordering the list without changing
    // the write index would alter what is written.
    EXPECT_EQ(GetProjectFileSignatures().GetWriteIndex(), 0);
    EXPECT_EQ(GetErrorsFileSignatures().Signature(0), QByteArray("ZRG--ERR2.00"));
    EXPECT_EQ(GetErrorsFileSignatures().Signature(1), QByteArray("ZRG--ERR1.00"));
    EXPECT_EQ(GetErrorsFileSignatures().GetWriteIndex(), 0);
    // Result files have no signature list, and this is reported as a null pointer, not as an empty
    // list.
    EXPECT_EQ(GetResultsFileSignatures(), nullptr);
    EXPECT_EQ(env.TemplateProjectName, QStringLiteral("Standard.zrg"));
    EXPECT_EQ(env.ShortDateFormat, QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(env.DateSeparator, QLatin1Char('-'));
    EXPECT_EQ(env.PrintoutCaption, QStringLiteral("Tov ZRG 2.0"));
    EXPECT_EQ(env.HelpFile, QStringLiteral("ZRG.chm"));
    // The default passed is empty, so the comparison holds only if start-up really stored the
    // program folder.
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Program"), skUserEdition, QString()),
              env.ProgramFolder);
}

// Started as root, start-up may write where a user may not: it writes only below the user's
// folders. The tests' machine store and last system data folder are temporary folders that root
// can write, standing for "/etc/xdg" and "/usr/share".
TEST(ProgramFoldersTest, StartUpWritesNothingInTheSystemFolders)
{
    const TProgramEnvironment &env = ProgramEnvironment();
    // The variable holds folders separated by colons, and the last one stands for the system's
    // data folder.
    const QString systemData = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(QLatin1Char(':')).last();
    const QString userData = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // Both checks are needed for the rest to mean anything. An empty system folder would make QDir
    // look at the working directory, and an empty user folder would let every absolute path pass
    // the startsWith test below.
    ASSERT_FALSE(systemData.isEmpty());
    ASSERT_FALSE(userData.isEmpty());
    const auto emptyOrMissing = [](const QString &folder) {
        // Hidden and system entries are included so that a dot file counts as something written. A
        // folder that does not exist lists nothing and passes as empty.
        return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };
    EXPECT_TRUE(emptyOrMissing(systemData)) << systemData.toStdString();
    EXPECT_TRUE(emptyOrMissing(MachineSettingsFolder())) << MachineSettingsFolder().toStdString();
    // BuildProgramFolders puts these three below the common root it is given; here that root must
    // lie in the user's data folder, and the folders must exist.
    for (const QString *folder : {&env.Folders.CommonData, &env.Folders.CommonCatalogueData, &env.Folders.MakerCommon}) {
        EXPECT_TRUE(folder->startsWith(userData + QLatin1Char('/'))) << folder->toStdString();
        EXPECT_TRUE(QDir(*folder).exists()) << folder->toStdString();
    }
    // The machine store is read, never written.
    WriteSettingStr(QStringLiteral("x"), QStringLiteral("Path"), QStringLiteral("Probe"), skMachineEdition);
    // Closing the stores gives a write still held in memory its chance to reach the disk, where
    // the last check would see it. They are made again because other tests read settings.
    FreeSettingsStores();
    CreateSettingsStores(env.EditionKey, env.VersionKey);
    EXPECT_TRUE(emptyOrMissing(MachineSettingsFolder()));
}

// Despite the name it works on forward slashes, and on runs of any length: "///" becomes one
// slash, not two. The string is changed in place.
TEST(ProgramEnvironmentTest, CollapseDoubleBackslashes)
{
    QString path = QStringLiteral("//a///b//c/");
    CollapseDoubleBackslashes(path);
    EXPECT_EQ(path, QStringLiteral("/a/b/c/"));
}

TEST(StylesTest, DefaultValueTagAndComputedSelection)
{
    const TDM_Styles &styles = DM_Styles();
    // Text colour 0, 185, 0 as 0x00BBGGRR is 47360.
    EXPECT_EQ(styles.DefaultValueTag(), QStringLiteral("!C47360¤"));
    EXPECT_EQ(styles.Style(QStringLiteral("st_critical"))->Color, 0xE5E5E5u);
    const TQXStyle *selection = styles.Style(QStringLiteral("St_Flat_Selection"));
    ASSERT_NE(selection, nullptr);
    // The selection colour is computed, so the test only requires that some colour was set and
    // names no value.
    EXPECT_NE(selection->Color, KNoStyleColor);
    EXPECT_EQ(styles.Style(QStringLiteral("St_RtfExportL0Caption"))->FontSize, 10);
}

} // namespace
