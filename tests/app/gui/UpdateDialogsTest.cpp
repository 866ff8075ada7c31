// The update check's windows as a user meets them: the offer with its options button, the
// download window and its cancel, the options dialog with its switch, and `zrg getappdata`.
#include "TestSupport.h"

#include "app/AutoUpdate.h"
#include "app/AutoUpdateOptions.h"
#include "app/gui/UpdateDialogs.h"
#include "app/UpdateWindowsSeam.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/LookUpFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const char *name)
{
    // An unset variable reads as an empty string, so an ordinary run grabs and saves nothing.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

TEST(UpdateDialogsTest, MessagesShowTheirTextsAndAnswer)
{
    TF_UpdateExistsMsg exists;
    // show() returns at once, unlike a modal exec(), so the test can go on to click in the open
    // window and read its result afterwards.
    exists.show();
    Screenshot(exists, "update_exists");
    EXPECT_EQ(exists.windowTitle(), QStringLiteral("Automatisches Update"));
    EXPECT_EQ(exists.Lbl_Text->text(), QStringLiteral("Neues Update ist verfügbar.\nWollen Sie es herunterladen?"));
    EXPECT_TRUE(exists.windowFlags() & Qt::WindowStaysOnTopHint);
    int options = 0;
    // The options button only calls this hook; it must not end the dialog, whose answer is still
    // to come.
    exists.OnOptions = [&] { ++options; };
    QTest::mouseClick(exists.Btn_Options, Qt::LeftButton);
    EXPECT_EQ(options, 1);
    EXPECT_TRUE(exists.isVisible()); // the question stays open
    QTest::mouseClick(exists.Btn_yes, Qt::LeftButton);
    EXPECT_EQ(exists.result(), QDialog::Accepted);

    TF_UpdateNotExistsMsg none;
    none.show();
    Screenshot(none, "update_none");
    EXPECT_TRUE(none.Lbl_Text->text().startsWith(QStringLiteral("Keine neuen Updates.")));

    TF_UpdateDownloadedMsg downloaded;
    downloaded.show();
    Screenshot(downloaded, "update_downloaded");
    // Escape must count as a refusal: the dialog closes with Rejected, as if the user had
    // declined.
    QTest::keyClick(&downloaded, Qt::Key_Escape);
    EXPECT_EQ(downloaded.result(), QDialog::Rejected);
    EXPECT_FALSE(downloaded.isVisible());
}

TEST(UpdateDialogsTest, DownloadWindowCancelsByButtonAndByClosing)
{
    TDM_AutoUpdate module;
    TF_UpdateDownloadingProgress window;
    // Both ways of cancelling end in this one callback, which sets the module's flag.
    window.OnCancel = [&] { module.CancelDownload(); };
    window.ProgressBar->setRange(0, 100);
    window.ProgressBar->setValue(40);
    window.show();
    Screenshot(window, "update_progress");
    QTest::mouseClick(window.Btn_Cancel, Qt::LeftButton);
    EXPECT_TRUE(module.DownloadCancelled);
    // The flag is cleared between the two ways; otherwise the button's click would hide a close
    // that does not cancel.
    module.DownloadCancelled = false;
    window.close();
    EXPECT_TRUE(module.DownloadCancelled);
}

TEST(UpdateDialogsTest, OptionsDialogFollowsTheSwitchAndStoresOnOk)
{
    TDM_AutoUpdate_LANG options;
    // The interval is set before the dialog is built, so the list has to pick its entry from the
    // field: 7 gives "alle 7 Tage".
    options.PF_AutoActuTime->SetAsInteger(7);
    TF_ActuOptions dialog(options);
    dialog.show();
    Screenshot(dialog, "update_options");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Auto-update"));
    EXPECT_TRUE(dialog.QXCB_AutoMaticActualization->isChecked());
    EXPECT_EQ(dialog.LUpCB_AutoActuFrequency->currentText(), QStringLiteral("alle 7 Tage"));
    EXPECT_EQ(dialog.LUpCB_AutoActuFrequency->count(), 8);
    EXPECT_TRUE(dialog.LUpCB_AutoActuFrequency->font().bold());
    // The dialog itself is shown, so an invisible help button means that the button is hidden on
    // its own account.
    EXPECT_FALSE(dialog.Btn_Help->isVisible());

    // Switching checking off greys the frequency out.
    QTest::mouseClick(dialog.QXCB_AutoMaticActualization, Qt::LeftButton);
    EXPECT_FALSE(dialog.LUpCB_AutoActuFrequency->isEnabled());
    EXPECT_FALSE(dialog.Lbl_AutoActuTime->isEnabled());
    Screenshot(dialog, "update_options_off");
    // This second click turns checking on again, so OK is pressed with the frequency in use.
    QTest::mouseClick(dialog.QXCB_AutoMaticActualization, Qt::LeftButton);
    // findText gives -1 for a missing entry, which would leave nothing selected; the check for 14
    // below depends on the entry being found.
    dialog.LUpCB_AutoActuFrequency->setCurrentIndex(dialog.LUpCB_AutoActuFrequency->findText(QStringLiteral("alle 14 Tage")));
    QTest::mouseClick(dialog.Btn_Ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(options.PF_AutoActuTime->GetAsInteger(), 14);
    // A second object loads the options afresh, so its 14 must come from the store and not from
    // the fields the dialog worked on.
    TDM_AutoUpdate_LANG stored;
    stored.LoadOptions();
    EXPECT_EQ(stored.PF_AutoActuTime->GetAsInteger(), 14);
}

TEST(UpdateDialogsTest, OptionsDialogCancelKeepsTheFieldsAndCheckNowClosesOnAcceptance)
{
    TDM_AutoUpdate_LANG options;
    {
        TF_ActuOptions dialog(options);
        dialog.show();
        // The click changes only the dialog's switch. After Cancel the field must still hold true,
        // the value it had when the dialog opened.
        QTest::mouseClick(dialog.QXCB_AutoMaticActualization, Qt::LeftButton);
        QTest::mouseClick(dialog.Btn_Cancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(options.PF_AOAutoAct->GetAsBoolean());
    }
    // Both answers of the check are tried with a new dialog each: false leaves it open, true
    // closes it.
    for (bool accepted : {false, true}) {
        TF_ActuOptions dialog(options);
        dialog.show();
        dialog.OnCheckNow = [accepted] { return accepted; };
        QTest::mouseClick(dialog.Btn_CheckActuNow, Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), !accepted);
    }
}

TEST(UpdateDialogsTest, ShellWindowsAnswerForTheModule)
{
    InstallUpdateWindowsGui();
    TUpdateWindows *windows = UpdateWindows();
    ASSERT_NE(windows, nullptr);
    TDM_AutoUpdate module;
    // The user answers the offer with "Ja" and the question after the download with "Nein".
    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<TF_UpdateExistsMsg *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->Btn_yes, Qt::LeftButton);
    });
    EXPECT_TRUE(windows->AskDownload(module));
    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<TF_UpdateDownloadedMsg *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window->Btn_no, Qt::LeftButton);
    });
    EXPECT_FALSE(windows->AskInstall());
    windows->OpenProgress(module);
    TF_UpdateDownloadingProgress *progress = nullptr;
    // The interface does not hand out its progress window, so it is looked up among the top-level
    // widgets. Only a visible one counts, which passes over hidden windows of the same type.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TF_UpdateDownloadingProgress *>(widget); window && window->isVisible())
            progress = window;
    ASSERT_NE(progress, nullptr);
    // 524288 of 1048576 bytes is one half, so twice the bar's value must equal its maximum,
    // whatever range the window chose: with a maximum of 100 the value would be 50.
    windows->SetProgress(512 * 1024, 1024 * 1024);
    EXPECT_EQ(progress->ProgressBar->value() * 2, progress->ProgressBar->maximum());
    QTest::mouseClick(progress->Btn_Cancel, Qt::LeftButton);
    // The cancel reaches the very module that was passed to OpenProgress.
    EXPECT_TRUE(module.DownloadCancelled);
    windows->CloseProgress();
}

#ifdef ZRG_PROGRAM_FILE
TEST(AppDataRunTest, GetAppDataPrintsTheReport)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // An empty result file is laid out beforehand, so that its absence at the end shows that the
    // run removed it.
    const QString result = home.filePath(QStringLiteral("app_data_result.txt"));
    QFile old(result);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Home, configuration and temporary folder all point into the test's own directory, so the run
    // neither reads nor changes the user's settings. The offscreen platform lets it start without
    // a display.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZRG_PROGRAM_FILE), {QStringLiteral("GetAppData"), QStringLiteral("/EB")});
    // The wait is at most two minutes. It also fails if the program could not be started, so the
    // exit code is read only after a finished run.
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The count is asserted rather than expected, because the fixed indexes below, up to 31, are
    // valid only with all 32 lines present.
    ASSERT_EQ(lines.size(), 32) << lines.join('|').toStdString();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"firm_id=6", "lang_id=4", "program_id=13", "rev=$Revision: 14198 $"}));
    const QFileInfo exe(QStringLiteral(ZRG_PROGRAM_FILE));
    EXPECT_EQ(lines[4], QStringLiteral("exe_date=") + exe.lastModified().toString(QStringLiteral("dd.MM.yyyy")));
    // The size is expected as a signed 32-bit number, so the cast has to match the report: a file
    // of 3221225472 bytes would read -1073741824.
    EXPECT_EQ(lines[5], QStringLiteral("exe_size=") + QString::number(qint32(exe.size())));
    EXPECT_EQ(lines[30], QStringLiteral("SetsEditMode=1"));
    EXPECT_EQ(lines[31], QStringLiteral("DEBUG=0"));
    EXPECT_FALSE(QFileInfo::exists(result));
}
#endif

} // namespace
