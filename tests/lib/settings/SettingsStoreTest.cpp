/*
 * Exercises the settings readers and writers, which pick a store by a kind such as skUserEdition
 * or skIniFile and find a value by key path and name. Several tests write, call Restart and read
 * again, so that the expected value has to come from what was saved. Where a lost value must show,
 * the default passed to the reader differs from the stored one. The user and machine stores are
 * there when a test begins, while the INI store has to be opened and closed by the test itself.
 */
#include "SettingsStoreFixture.h"

#include "lib/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace {

TEST_F(SettingsStoreTest, ValuesPersistAcrossARestart)
{
    // The text holds a comma and an umlaut because the INI format of QSettings takes an unquoted
    // comma as a list separator and has to encode other than plain ASCII letters.
    WriteSettingStr(QStringLiteral("Zürich, Bahnhof"), QStringLiteral("Recent"), QStringLiteral("File1"), skUserEdition);
    WriteSettingInt(-42, QStringLiteral("Tables\\Rooms"), QStringLiteral("Sort"), skUserEdition);
    // 65535 is the largest value of 16 bits; a signed 16-bit step on the way would bring it back
    // as -1.
    WriteSettingWord(65535, QStringLiteral("W"), QStringLiteral("A"), skUserVersion);
    WriteSettingByte(7, QStringLiteral("W"), QStringLiteral("B"), skUserVersion);
    WriteSettingBool(true, QStringLiteral("W"), QStringLiteral("C"), skUserVersion);
    // 0.1 has no exact binary form and is compared exactly below, so the stored text must carry
    // enough digits to give back the same double.
    WriteSettingReal(0.1, QStringLiteral("W"), QStringLiteral("D"), skUserVersion);
    WriteSettingReal(-1e17, QStringLiteral("W"), QStringLiteral("E"), skUserVersion);
    // Far outside the 32-bit range, so a detour through int would lose the value.
    WriteSettingInt64(-9000000000000LL, QStringLiteral("W"), QStringLiteral("F"), skUserVersion);
    Restart();

    EXPECT_EQ(ReadSettingStr(QStringLiteral("Recent"), QStringLiteral("File1"), skUserEdition, {}),
              QStringLiteral("Zürich, Bahnhof"));
    // Written under "Tables\\Rooms" and read with a trailing backslash: both spellings must lead
    // to the same key.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Tables\\Rooms\\"), QStringLiteral("Sort"), skUserEdition, 0), -42);
    EXPECT_EQ(ReadSettingWord(QStringLiteral("W"), QStringLiteral("A"), skUserVersion, 1), 65535);
    EXPECT_EQ(ReadSettingByte(QStringLiteral("W"), QStringLiteral("B"), skUserVersion, 1), 7);
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("W"), QStringLiteral("C"), skUserVersion, false));
    EXPECT_EQ(ReadSettingReal(QStringLiteral("W"), QStringLiteral("D"), skUserVersion, 0), 0.1);
    EXPECT_EQ(ReadSettingReal(QStringLiteral("W"), QStringLiteral("E"), skUserVersion, 0), -1e17);
    EXPECT_EQ(ReadSettingInt64(QStringLiteral("W"), QStringLiteral("F"), skUserVersion, 0), -9000000000000LL);

    // The kinds are separate files: the same name under another kind is missing.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("W"), QStringLiteral("B"), skUserEdition, 99), 99);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("user/Tarvel/ZRG_2_00_GER.ini"))));
    // Edition values land in this file; the hold test below looks for them there.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("user/Tarvel/ZRG_2_00_Tov_GER.ini"))));
}

// While saving is held a written value reads back at once but reaches its file only when the hold
// ends, or when the stores are freed; without a hold it reaches the file once events are processed.
TEST_F(SettingsStoreTest, HeldWritesReachTheFileWhenTheHoldEnds)
{
    // The file's own bytes: another QSettings of the file would share the store's unsaved values.
    const QString file = Path(QStringLiteral("user/Tarvel/ZRG_2_00_Tov_GER.ini"));
    // Compares whole lines of the raw file, so "Count=5" does not match "Count=56"; a file that
    // does not exist yet counts as not containing the line.
    const auto onDisk = [&file](const QString &line) {
        QFile ini(file);
        return ini.open(QIODevice::ReadOnly) && ini.readAll().split('\n').contains(line.toUtf8());
    };
    // Saving without a hold happens during event processing; several rounds also run events that
    // an earlier round has posted.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    HoldSettingsSaving();
    EXPECT_TRUE(SettingsSavingHeld());
    WriteSettingStr(QStringLiteral("/opt/zrg"), QStringLiteral("Path"), QStringLiteral("Program"), skUserEdition);
    // Events are processed during the hold too, otherwise the missing line below would only show
    // that saving had not had its turn yet.
    settle();
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Path"), QStringLiteral("Program"), skUserEdition, {}),
              QStringLiteral("/opt/zrg"));
    EXPECT_FALSE(onDisk(QStringLiteral("Program=/opt/zrg")));
    EndSettingsHold();
    EXPECT_FALSE(SettingsSavingHeld());
    // No settle before this check: ending the hold has to write the file by itself.
    EXPECT_TRUE(onDisk(QStringLiteral("Program=/opt/zrg")));

    // Saved as usual once the hold has ended.
    WriteSettingInt(5, QStringLiteral("Path"), QStringLiteral("Count"), skUserEdition);
    settle();
    EXPECT_TRUE(onDisk(QStringLiteral("Count=5")));

    // Stores freed while the hold lasts still save what was written to them.
    HoldSettingsSaving();
    WriteSettingInt(6, QStringLiteral("Path"), QStringLiteral("Count"), skUserEdition);
    settle();
    // The held 6 is not in the file yet, so the old line is still found; Restart then brings it
    // there although the hold has not ended.
    EXPECT_TRUE(onDisk(QStringLiteral("Count=5")));
    Restart();
    EXPECT_TRUE(onDisk(QStringLiteral("Count=6")));
    EndSettingsHold();
}

TEST_F(SettingsStoreTest, BooleansAreStoredAsOneAndZero)
{
    WriteSettingBool(true, QStringLiteral("S"), QStringLiteral("On"), skUserEdition);
    WriteSettingBool(false, QStringLiteral("S"), QStringLiteral("Off"), skUserEdition);
    // Reading the entry as text shows what was stored, which the boolean reader would hide.
    EXPECT_EQ(ReadSettingStr(QStringLiteral("S"), QStringLiteral("On"), skUserEdition, {}), QStringLiteral("1"));
    EXPECT_EQ(ReadSettingStr(QStringLiteral("S"), QStringLiteral("Off"), skUserEdition, {}), QStringLiteral("0"));
    // The default is true, so false can only come from the stored "0".
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("S"), QStringLiteral("Off"), skUserEdition, true));
}

TEST_F(SettingsStoreTest, StoredTextsReadWithRangesAndDefaults)
{
    // Each text is read by four readers, and one that cannot use it returns its default. "300"
    // fits a word but not a byte, which gives 12, and counts as true because it is not zero.
    // "65536" is one above the word range and leaves only the 64-bit reader with the number.
    // Hexadecimal is accepted by the 64-bit reader alone: "0x1F" gives 31 there, while the word
    // reader falls back to 11 although 31 would fit. A prefix without digits or followed by a sign
    // is no number.
    const struct {
        const char *Stored;
        int Word, Byte, Bool;
        qint64 Int64;
    } cases[] = {
        // Defaults: word 11, byte 12, bool -1 (default true), int64 13.
        {"300", 300, 12, 1, 300},
        {"-1", 11, 12, 1, -1},
        {"0", 0, 0, 0, 0},
        {"65536", 11, 12, 1, 65536},
        {"255", 255, 255, 1, 255},
        {"abc", 11, 12, -1, 13},
        {"0x1F", 11, 12, -1, 31},
        {"0X1f", 11, 12, -1, 31},
        {"0X", 11, 12, -1, 13},
        {"0x-1", 11, 12, -1, 13},
        {"0xG", 11, 12, -1, 13},
        {"12", 12, 12, 1, 12},
        {"", 11, 12, -1, 13},
        {"1.5", 11, 12, -1, 13},
    };
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf8(c.Stored);
        WriteSettingStr(stored, QStringLiteral("R"), QStringLiteral("V"), skUserEdition);
        EXPECT_EQ(ReadSettingWord(QStringLiteral("R"), QStringLiteral("V"), skUserEdition, 11), c.Word) << c.Stored;
        EXPECT_EQ(ReadSettingByte(QStringLiteral("R"), QStringLiteral("V"), skUserEdition, 12), c.Byte) << c.Stored;
        // -1 stands for the default, which is true here, so "0" is the one row that expects false.
        const bool expectedBool = c.Bool < 0 ? true : c.Bool == 1;
        EXPECT_EQ(ReadSettingBool(QStringLiteral("R"), QStringLiteral("V"), skUserEdition, true), expectedBool) << c.Stored;
        EXPECT_EQ(ReadSettingInt64(QStringLiteral("R"), QStringLiteral("V"), skUserEdition, 13), c.Int64) << c.Stored;
    }
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Missing"), QStringLiteral("V"), skUserEdition, QStringLiteral("d")),
              QStringLiteral("d"));
    // Relies on the last row of the table, which left "1.5" under this key; a row added after it
    // changes what is read here.
    EXPECT_EQ(ReadSettingReal(QStringLiteral("R"), QStringLiteral("V"), skUserEdition, 2.5), 1.5);
    WriteSettingStr(QStringLiteral("1,5x"), QStringLiteral("R"), QStringLiteral("V"), skUserEdition);
    // The text as a whole has to be a number; the leading 1 is not taken and the default comes
    // back.
    EXPECT_EQ(ReadSettingReal(QStringLiteral("R"), QStringLiteral("V"), skUserEdition, 2.5), 2.5);
}

TEST_F(SettingsStoreTest, MachineSettingsAreReadOnlyAndSeparate)
{
    // The value is planted through the fixture because the setting writers leave the machine's
    // store unchanged, as the second half of the test shows.
    WriteMachineValue(QStringLiteral("Licence/Seats"), QStringLiteral("5"));
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Licence"), QStringLiteral("Seats"), skMachineEdition, 0), 5);
    // The user's store of the same key path does not see the machine's values.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Licence"), QStringLiteral("Seats"), skUserEdition, 0), 0);

    // One write aims at an existing entry and one at a new name; after the restart the first still
    // reads 5 and the second gives its default.
    WriteSettingInt(9, QStringLiteral("Licence"), QStringLiteral("Seats"), skMachineEdition);
    WriteSettingInt(9, QStringLiteral("Licence"), QStringLiteral("Other"), skMachineEdition);
    Restart();
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Licence"), QStringLiteral("Seats"), skMachineEdition, 0), 5);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Licence"), QStringLiteral("Other"), skMachineEdition, 0), 0);
}

TEST_F(SettingsStoreTest, IniStoreAndMissingKinds)
{
    // The INI kind has no store until a file is opened for it, and 4 and 200 are kinds without any
    // store.
    EXPECT_EQ(SettingsStore(skIniFile), nullptr);
    EXPECT_EQ(SettingsStore(4), nullptr);
    // Without a store: reads give the default, writes change nothing and do not raise.
    WriteSettingInt(1, QStringLiteral("A"), QStringLiteral("B"), skIniFile);
    WriteSettingInt(1, QStringLiteral("A"), QStringLiteral("B"), 200);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("A"), QStringLiteral("B"), skIniFile, 3), 3);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("A"), QStringLiteral("B"), 200, 4), 4);

    const QString file = Path(QStringLiteral("toolbars.ini"));
    OpenIniSettingsStore(file);
    ASSERT_NE(SettingsStore(skIniFile), nullptr);
    WriteSettingStr(QStringLiteral("oben"), QStringLiteral("Bar1"), QStringLiteral("Dock"), skIniFile);
    CloseIniSettingsStore();
    EXPECT_EQ(SettingsStore(skIniFile), nullptr);

    // Opening the same file again proves that closing saved the entry.
    OpenIniSettingsStore(file);
    EXPECT_EQ(ReadSettingStr(QStringLiteral("Bar1"), QStringLiteral("Dock"), skIniFile, {}), QStringLiteral("oben"));
    // Restarting the stores closes the INI store; what was written to it is kept.
    WriteSettingInt(8, QStringLiteral("Bar1"), QStringLiteral("Row"), skIniFile);
    Restart();
    EXPECT_EQ(SettingsStore(skIniFile), nullptr);
    OpenIniSettingsStore(file);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Bar1"), QStringLiteral("Row"), skIniFile, 0), 8);
    CloseIniSettingsStore();
}

TEST_F(SettingsStoreTest, WritesToAnUnwritableFolderAreDropped)
{
    // A user folder below a plain file cannot be created.
    QFile blocker(Path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The stores are freed before the folders change and created afterwards, so that they are
    // built on the new paths.
    FreeSettingsStores();
    SetSettingsFolders(Path(QStringLiteral("blocker/user")), Path(QStringLiteral("machine")));
    CreateSettingsStores(KEdition, KVersion);
    WriteSettingInt(1, QStringLiteral("A"), QStringLiteral("B"), skUserEdition);
    Restart();
    // The default 0 instead of the written 1 shows that the value was lost without raising an
    // error.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("A"), QStringLiteral("B"), skUserEdition, 0), 0);
}

// ---------------------------------------------------------------------------------- placement

} // namespace
