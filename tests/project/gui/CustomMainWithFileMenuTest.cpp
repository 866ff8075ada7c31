/*
 * Checks the recent files menu of the main window and the guard in front of its save actions. The
 * list is read from the numbered settings entries in FormCreate, changed in memory by adding,
 * removing and opening files, and written back in FormClose. The tests therefore put the settings
 * in place before they create the form, and read them again after closing it. The settings store
 * is shared between the tests, so those that depend on the list clear its section first.
 */
#include "TestSupport.h"
#include "lib/gui/BoxAnswers.h"

#include "lib/settings/SettingsStore.h"
#include "project/ProjectHooks.h"
#include "project/document/CustomDat.h"
#include "project/gui/CustomMainWithFileMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString KSection = QStringLiteral("M_FileMRU");

// SettingsStore can return null, in which case there is nothing to remove.
void ClearRecentFiles()
{
    if (QSettings *store = SettingsStore(skUserEdition))
        store->remove(KSection);
}

// A missing entry reads as an empty string, so it cannot be mistaken for a path.
QString Recent(int n) { return ReadSettingStr(KSection, QStringLiteral("File %1").arg(n), skUserEdition, QString()); }

QStringList MenuEntries(const TF_CustomMainWithFileMenu &window)
{
    QStringList texts;
    for (const QAction *action : window.M_FileMRU->actions())
        texts.append(action->text());
    return texts;
}

// A main window whose save permission the test sets and counts.
class TSaveGuardedMain : public TF_CustomMainWithFileMenu {
public:
    bool CanSave() override
    {
        // The question is counted before the answer is given, so refused and allowed attempts both
        // show in Asked.
        ++Asked;
        return Allowed;
    }
    int Asked = 0;
    bool Allowed = false;
};

TEST(CustomMainWithFileMenu, ReadsTheRecentFilesFromTheSettingsTopFirst)
{
    ClearRecentFiles();
    // The numbers have gaps and entry 5 holds only blanks: reading has to go on past a missing
    // number, skip the blank text and close the list up to two entries.
    WriteSettingStr(QStringLiteral("/p/A.zrg"), KSection, QStringLiteral("File 0"), skUserEdition);
    WriteSettingStr(QStringLiteral("/p/B.zrg"), KSection, QStringLiteral("File 3"), skUserEdition);
    WriteSettingStr(QStringLiteral("  "), KSection, QStringLiteral("File 5"), skUserEdition);
    TF_CustomMainWithFileMenu window;
    window.FormCreate();
    EXPECT_EQ(window.RecentFiles(), (QStringList{"/p/A.zrg", "/p/B.zrg"}));
    EXPECT_EQ(MenuEntries(window), window.RecentFiles()) << "entries shown without numbers";
    EXPECT_EQ(window.M_FileMRU->title(), QStringLiteral("Zuletzt verwendet"));
}

TEST(CustomMainWithFileMenu, KeepsEightEntriesAndWritesThemBackInOrder)
{
    ClearRecentFiles();
    // Entry 9 lies beyond the eight that the list can fill, numbers 0 to 7, so writing the list
    // back must leave it alone.
    WriteSettingStr(QStringLiteral("/old/9.zrg"), KSection, QStringLiteral("File 9"), skUserEdition);
    {
        TF_CustomMainWithFileMenu window;
        window.FormCreate();
        // Ten additions leave 10 down to 3. Adding 5 again gives 5, 10, 9, 8, 7, 6, 4, 3, still
        // eight, and taking 10 out leaves the seven entries expected below.
        for (int i = 1; i <= 10; ++i)
            window.AddToRecentFiles(QStringLiteral("/p/%1.zrg").arg(i));
        window.AddToRecentFiles(QStringLiteral("/p/5.zrg"));
        ASSERT_EQ(window.RecentFiles().size(), TF_CustomMainWithFileMenu::MaxItemCount);
        EXPECT_EQ(window.RecentFiles().first(), QStringLiteral("/p/5.zrg")) << "an entry present moves to the top";
        EXPECT_EQ(window.RecentFiles().count(QStringLiteral("/p/5.zrg")), 1);
        window.RemoveFromRecentFiles(QStringLiteral("/p/10.zrg"));
        window.FormClose();
    }
    const QStringList expected{"/p/5.zrg", "/p/9.zrg", "/p/8.zrg", "/p/7.zrg", "/p/6.zrg", "/p/4.zrg", "/p/3.zrg"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Recent(i), expected[i]) << i;
    EXPECT_EQ(Recent(9), QStringLiteral("/old/9.zrg")) << "entries beyond the list stay";
}

TEST(CustomMainWithFileMenu, OpeningFromTheListTakesTheFileOffAndClosingPutsItBackOnTop)
{
    ClearRecentFiles();
    QTemporaryDir dir;
    TDM_CustomDat document;
    const QString a = dir.filePath(QStringLiteral("A.zrg"));
    const QString b = dir.filePath(QStringLiteral("B.zrg"));
    // Both projects are saved to disk first, because the clicks below really open them.
    for (const QString &file : {a, b}) {
        document.SetFileName(file);
        ASSERT_TRUE(document.SaveDocument());
    }
    // Starting from an untitled document keeps B, the last one saved, from being the open file
    // when the list is used.
    document.NewUntitledDocument();
    TF_CustomMainWithFileMenu window;
    window.FormCreate();
    window.AddToRecentFiles(b);
    window.AddToRecentFiles(a);
    // No is held ready for up to three questions while the documents change; the number really
    // asked is printed if the first opening fails.
    TBoxAnswers answers({mrNo, mrNo, mrNo});
    window.M_FileMRUClick(a);
    ASSERT_EQ(document.GetFileName(), a) << answers.Asked.size();
    EXPECT_FALSE(window.RecentFiles().contains(a)) << "the open file is not listed";
    window.M_FileMRUClick(b);
    ASSERT_EQ(document.GetFileName(), b);
    EXPECT_EQ(window.RecentFiles().value(0), a) << "the closed file comes back on top";
    EXPECT_FALSE(window.RecentFiles().contains(b));
}

TEST(CustomMainWithFileMenu, SaveAndSaveAsAskCanSaveFirst)
{
    TDM_CustomDat document;
    document.NewUntitledDocument();
    int dialogs = 0;
    // The replaced file dialog counts its calls and returns false as if cancelled. The project
    // thus stays without a name, and the second allowed action has to ask again.
    TScopedValue hook(ProjectHooks().ExecuteFileDialog,
                      [&dialogs](bool, QString &, const QString &, const QString &, const QString &, qint32) {
                          ++dialogs;
                          return false;
                      });
    TSaveGuardedMain window;
    window.FormCreate();
    window.act_FileSave->trigger();
    window.act_FileSaveAs->trigger();
    EXPECT_EQ(window.Asked, 2);
    EXPECT_EQ(dialogs, 0) << "refused: nothing saved";
    window.Allowed = true;
    window.act_FileSave->trigger();
    window.act_FileSaveAs->trigger();
    EXPECT_EQ(window.Asked, 4);
    EXPECT_EQ(dialogs, 2) << "allowed: the untitled project asks for its name both times";
    EXPECT_EQ(window.act_FileSaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

} // namespace
