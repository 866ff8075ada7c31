// The shell's windows: the message-box buttons from the options module, the progress windows and
// the about box.
#include "MessageCapture.h"
#include "TestSupport.h"

#include "app/FirstInstance.h"
#include "app/gui/AboutBox.h"
#include "app/gui/ProgressWindow.h"
#include "app/gui/WindowsStartup.h"
#include "app/ProgramEnvironment.h"
#include "app/SystemModule.h"
#include "controls/gui/dialogs/SystemButtons.h"
#include "controls/gui/forms/ApplProgress.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/VisualServices.h"
#include "lib/text/TextHelpers.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <memory>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const char *name)
{
    // An unset variable reads as an empty string, so a normal test run writes no pictures. The
    // result of saving is not checked and cannot fail a test.
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The progress functions and window hooks are reached through installed services, so both
        // are put in place before each test makes a window.
        InstallShellProgressServices();
        InstallShellWindowHooks();
    }
};

// ------------------------------------------------------------------ buttons

TEST_F(ShellWindowsTest, ButtonsTakeTheirCaptionsFromTheOptionsModule)
{
    // The options module has to exist before the buttons are added, because its look-up
    // LUp_StandartBtn supplies their captions.
    TDM_System system;
    QWidget form;
    form.resize(400, 120);
    TSystemButtonsCreator creator(&form, &form);
    creator.AddStandardButtons(3, true, nullptr);
    ASSERT_EQ(creator.Count(), 3);
    EXPECT_EQ(creator.Button(0)->text(), QStringLiteral("Ja"));
    EXPECT_EQ(creator.Button(1)->text(), QStringLiteral("Nein"));
    EXPECT_EQ(creator.Button(2)->text(), QStringLiteral("Abbrechen"));
    // Left to right, right-aligned 8 pixels from the edge, all at least 70 wide.
    EXPECT_LT(creator.Button(0)->x(), creator.Button(1)->x());
    EXPECT_LT(creator.Button(1)->x(), creator.Button(2)->x());
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge: 392
    // in a form 400 wide.
    EXPECT_EQ(creator.Button(2)->geometry().right() + 1, 400 - 8);
    EXPECT_EQ(creator.Button(0)->width(), 70);
    Screenshot(form, "buttons-kind3");
    // These kinds must give an empty row and not a default button.
    for (quint32 kind : {13u, 14u, 15u}) {
        TSystemButtonsCreator none(&form, &form);
        none.AddStandardButtons(kind, true, nullptr);
        EXPECT_EQ(none.Count(), 0) << kind;
    }
    // The captions are the look-up's: a changed caption shows, a code it lacks gives no button.
    system.LUp_StandartBtn->FindItemById(6)->SetCaption(QStringLiteral("Jawohl"));
    // A new creator starts with no buttons, so the caption read here comes from the look-up as it
    // stands after the change.
    TSystemButtonsCreator renamed(&form, &form);
    EXPECT_EQ(renamed.AddButton(6, false, nullptr)->text(), QStringLiteral("Jawohl"));
    // Code 9 loses its entry here, while code 15 gives no button without any deletion. Callers of
    // AddButton must therefore expect a null pointer.
    system.LUp_StandartBtn->DeleteItemById(9);
    EXPECT_EQ(renamed.AddButton(9, false, nullptr), nullptr);
    EXPECT_EQ(renamed.AddButton(15, false, nullptr), nullptr);
}

TEST_F(ShellWindowsTest, OptionsDriveHintsAndStatusPanel)
{
    TDM_System system;
    QWidget panel;
    // A new widget counts as hidden until it is shown. Without this call the first check below
    // would pass even if the option did nothing.
    panel.show();
    {
        // The panel is a local widget, so it is entered as the status panel for this inner block
        // only.
        TScopedValue statusPanel(ApplProgress().StatusPanel, QPointer<QWidget>(&panel));
        system.PF_StatusLine->SetAsBoolean(false);
        EXPECT_TRUE(panel.isHidden());
        system.PF_StatusLine->SetAsBoolean(true);
        EXPECT_FALSE(panel.isHidden());
    }
    // The option acts at once on the global ShowHintsEnabled and on the visibility of PL_Hints.
    // The test ends with hints switched on.
    system.PF_ShowHints->SetAsBoolean(false);
    EXPECT_FALSE(ShowHintsEnabled);
    EXPECT_FALSE(system.PL_Hints->GetVisible());
    system.PF_ShowHints->SetAsBoolean(true);
    EXPECT_TRUE(ShowHintsEnabled);
}

// ------------------------------------------------------------------ progress window

TEST_F(ShellWindowsTest, ProgressWindowGaugeAndHeights)
{
    // With no progress window open the question is allowed and the answer is false.
    EXPECT_FALSE(ProgressCancelled());
    // The first flag asks for the cancel button, the second for the message line; the heights
    // checked further down follow from these two.
    TF_Progress *window = ProgressOpen(QStringLiteral("Berechnung"), true, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(312, 111));
    // The gauge holds whole numbers, so 42.6 becomes 43.
    ProgressSetPercent(42.6); // through the controls' service
    EXPECT_EQ(window->Gauge->value(), 43);
    ProgressSetMessage(700);
    EXPECT_EQ(window->L_Msg->text(), QStringLiteral("Tov"));
    Screenshot(*window, "progress");
    // The nested range: 50 .. 100 outside, the inner half 0 .. 50.
    window->Range[0] = 50;
    window->Range[3] = 50;
    window->SetPercent(50);
    // Rounding matters here: qRound would turn 62.5 into 63.
    EXPECT_EQ(window->Gauge->value(), 62); // 50 + 25 * 50 / 100 = 62.5, rounded half to even
    // A click only sets the flag and disables the button. The window stays open, and the running
    // work has to ask ProgressCancelled() itself.
    QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(ProgressCancelled());
    EXPECT_FALSE(window->btnCancel->isEnabled());

    // Reopened: range, gauge and flag start afresh; without cancel 79 high, without message 45.
    window = ProgressOpen(QStringLiteral("Berechnung"), false, true);
    EXPECT_FALSE(ProgressCancelled());
    EXPECT_EQ(window->Gauge->value(), 0);
    EXPECT_EQ(window->height(), 79);
    // ProgressOpen may be called while a window is still open. Use the pointer it returns each
    // time and drop the one from the earlier call.
    window = ProgressOpen(QStringLiteral("Berechnung"), false, false);
    EXPECT_EQ(window->height(), 45);
    EXPECT_TRUE(window->L_Msg->isHidden());
    ProgressClose();
    // From here on the local pointer must not be used, since ProgressClose has given up the
    // window.
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_FALSE(ProgressCancelled());
    ProgressSetPercent(10); // no window: nothing happens
}

TEST_F(ShellWindowsTest, ProgressWindowRunsItsWorkModally)
{
    int runs = 0;
    bool modal = false;
    // Given a function, ProgressOpen runs it while the window is up and closes the window before
    // it returns. That is why the caller gets a null pointer.
    const TF_Progress *result = ProgressOpen(
        QStringLiteral("Arbeit"), false, true,
        [&](void *context) {
            ++runs;
            modal = ProgressWindow() && ProgressWindow()->isModal();
            *static_cast<int *>(context) += 10;
        },
        &runs);
    EXPECT_EQ(result, nullptr);
    // The context points at the same counter: one call adds 1 and then 10, which makes 11. A
    // second call would give 22, and a wrong context would leave 1.
    EXPECT_EQ(runs, 11);
    EXPECT_TRUE(modal);
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(ShellWindowsTest, KxProgressSteps)
{
    TkxProgress progress;
    EXPECT_EQ(progress.DefaultStepValue(), 1);
    EXPECT_FALSE(progress.Canceled());
    progress.ProgressTitle = QStringLiteral("Preise");
    progress.SetMaxValue(10);
    // The window exists between Open and Close, so the checks through Window() come after this
    // call.
    progress.Open();
    ASSERT_TRUE(progress.IsOpen());
    EXPECT_TRUE(progress.Window()->btnCancel->isHidden());
    // Without a cancel button the window ends 8 pixels below the bar; with one, further down, it
    // ends 8 pixels below the button. The added 1 turns the last pixel row into an edge.
    EXPECT_EQ(progress.Window()->height(), progress.Window()->ProgressBar1->geometry().bottom() + 1 + 8);
    progress.StepIt();
    EXPECT_EQ(progress.Position(), 1);
    EXPECT_EQ(progress.Window()->ProgressBar1->value(), 1);
    progress.SetDefaultStepValue(3);
    progress.StepIt();
    // Steps add up: 1 from the first call and 3 from the second give 4.
    EXPECT_EQ(progress.Window()->ProgressBar1->value(), 4);
    progress.SetInfoText(QStringLiteral("Zeile 4"));
    EXPECT_EQ(progress.Window()->lblProgressInfo->text(), QStringLiteral("Zeile 4"));
    progress.Close();
    // The setting is changed while the window is closed, and the next Open lays the window out
    // with the button.
    progress.CanCancel = true;
    progress.Open();
    EXPECT_FALSE(progress.Window()->btnCancel->isHidden());
    EXPECT_EQ(progress.Window()->height(), progress.Window()->btnCancel->geometry().bottom() + 1 + 8);
    QTest::mouseClick(progress.Window()->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(progress.Canceled());
    Screenshot(*progress.Window(), "kxprogress");
    progress.Close();
    // Closing clears the cancel flag, which was still set just before, so the next run does not
    // start out cancelled.
    EXPECT_FALSE(progress.Canceled());
}

// ------------------------------------------------------------------ about box

// The build-date file of the edition in the program folder, for the life of the scope.
class TBuildDateFile {
public:
    // The initialiser saves the identifiers before the body overwrites them; they are shared by
    // the whole program. The three numbers, padded to four digits, form the file name, so 13, 6
    // and 4 give 0013_0006_0004.txt.
    TBuildDateFile() : FSaved(ProgramIdentifiers())
    {
        ProgramIdentifiers() = {13, 6, 4};
        FName = ProgramEnvironment().ProgramFolder + QStringLiteral("/0013_0006_0004.txt");
        QFile file(FName);
        if (file.open(QIODevice::WriteOnly))
            file.write("ZRG 2.0 20261205X\n");
    }
    // Both steps matter to other tests: a file left behind would let the version date appear where
    // its absence is checked, and changed identifiers would outlive this scope.
    ~TBuildDateFile()
    {
        QFile::remove(FName);
        ProgramIdentifiers() = FSaved;
    }

private:
    TProgramIdentifiers FSaved;
    QString FName;
};

TEST_F(ShellWindowsTest, AboutBoxFromTheMenu)
{
    // Declared before the about box, so it is destroyed after it and the file is there for the
    // window's whole life.
    TBuildDateFile date;
    TF_About about;
    QStringList opened;
    const auto savedOpen = TF_CustomAbout::OpenAddress();
    TF_CustomAbout::OpenAddress() = [&](const QString &address) { opened << address; };
    // ShowAbout blocks until the window closes, so the checks are queued beforehand and run in its
    // event loop.
    QTimer::singleShot(0, &about, [&] {
        EXPECT_TRUE(about.Btn_OK->isVisible());
        EXPECT_EQ(about.Btn_OK->text(), QStringLiteral("Schließen"));
        EXPECT_TRUE(about.Btn_Info->isVisible());
        EXPECT_EQ(about.Btn_Info->text(), QStringLiteral("Informationen"));
        EXPECT_TRUE(about.L_FirmName->isVisible());
        EXPECT_EQ(about.L_FirmName->text(), QStringLiteral("Auftraggeber der Edition"));
        EXPECT_EQ(about.L_FirmAddress->text(), QStringLiteral("Musterstraße 1\n00000 Musterstadt"));
        EXPECT_TRUE(about.L_FirmPhoneFax->text().startsWith(QStringLiteral("Tel. ")));
        EXPECT_TRUE(about.L_ProgramVersionDate->isVisible());
        // Taken from the digits 20261205 in the build-date file, turned into day, month and year;
        // the X after them is not shown.
        EXPECT_EQ(about.L_ProgramVersionDate->text(), QStringLiteral("05.12.2026"));
        EXPECT_EQ(about.L_ApplName->text(), QStringLiteral("Tov ZRG"));
        EXPECT_EQ(about.L_ApplVersion->text(), QStringLiteral("Version 2.0 "));
        Screenshot(about, "about-menu");
        QTest::mouseClick(about.L_FirmEmail, Qt::LeftButton);
        // "Informationen" shows the information text in its own window.
        QTimer::singleShot(0, &about, [&] {
            auto *info = qobject_cast<TF_CustomInfo *>(QApplication::activeModalWidget());
            // An assertion would leave this lambda at once, the click on the closing button would
            // never be queued, and ShowAbout would wait for ever. Hence the expectation followed
            // by a plain test.
            EXPECT_NE(info, nullptr);
            if (info) {
                EXPECT_EQ(info->windowTitle(), QStringLiteral("Informationen"));
                EXPECT_TRUE(info->RichView->toPlainText().contains(QStringLiteral("Tov ZRG 2.0")));
                Screenshot(*info, "about-info");
                // The key goes to the text view, not to the window, and must close the window all
                // the same.
                QTest::keyClick(info->RichView, Qt::Key_Escape);
            }
            // Queued outside the test for a missing window, so that the about box is closed in
            // either case.
            QTimer::singleShot(0, &about, [&] { QTest::mouseClick(about.Btn_OK, Qt::LeftButton); });
        });
        // This click opens a modal window and does not return until that is closed, so the timer
        // that handles it has to be set first.
        QTest::mouseClick(about.Btn_Info, Qt::LeftButton);
    });
    EXPECT_EQ(about.ShowAbout(), int(QDialog::Accepted));
    TF_CustomAbout::OpenAddress() = savedOpen;
    // Of all the clicks made, only the one on the e-mail label may open an address.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("mailto:info@example.invalid?subject= Tov ZRG 2.0&body="));
}

TEST_F(ShellWindowsTest, AboutBoxAsSplashWindow)
{
    TBuildDateFile date;
    TF_About splash;
    // Unlike ShowAbout this returns while the window is still up, so the checks can simply follow.
    splash.ShowSplash();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.Btn_OK->isVisible());
    EXPECT_FALSE(splash.Btn_Info->isVisible());
    EXPECT_FALSE(splash.L_FirmName->isVisible());
    // The build-date file is present here, so the label is hidden because of the splash form and
    // not for want of a date.
    EXPECT_FALSE(splash.L_ProgramVersionDate->isVisible());
    EXPECT_TRUE(splash.L_ApplName->isVisible());
    // isVisible() says nothing about position: a label outside the window's area still counts as
    // visible. The x positions are therefore checked as well.
    EXPECT_TRUE(splash.Img_FirmLogo->isVisible());
    // The ordering firm's labels and logo lie right of the window; its logo and web address stand
    // at the top left instead.
    for (QWidget *firm : std::initializer_list<QWidget *>{splash.L_FirmName, splash.L_FirmAddress,
                                                         splash.L_FirmWWW, splash.Img_FirmLogo})
        EXPECT_GE(firm->x(), 647) << firm->objectName().toStdString();
    EXPECT_TRUE(splash.rect().contains(splash.I_FirmLogo->geometry()));
    EXPECT_EQ(splash.I_FirmLogo->pixmap().toImage(), splash.Img_FirmLogo->pixmap().toImage());
    Screenshot(splash, "about-splash");
    // It stays until its 2-second timer has fired.
    EXPECT_FALSE(splash.WaitTimerFired());
    EXPECT_TRUE(splash.WaitTimer->isActive());
    // qWaitFor keeps the event loop running, without which the timer could not fire. Its 5 seconds
    // are an upper limit that leaves room above the timer's 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.WaitTimerFired(); }, 5000));
    EXPECT_FALSE(splash.WaitTimer->isActive());
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(ShellWindowsTest, VersionDateHiddenWithoutTheBuildDateFile)
{
    // No TBuildDateFile is made here, so there is no date to show, and the caption beside it has
    // to vanish too.
    TF_About about;
    QTimer::singleShot(0, &about, [&] {
        EXPECT_FALSE(about.L_ProgramVersionDate->isVisible());
        EXPECT_FALSE(about.L_ProgramVersionDateLabel->isVisible());
        EXPECT_TRUE(about.Btn_OK->isVisible());
        // Something must close the window or ShowAbout would not return; Escape also gives the
        // Rejected result checked below.
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    EXPECT_EQ(about.ShowAbout(), int(QDialog::Rejected));
}

TEST_F(ShellWindowsTest, InformationWindowShowsAnHtmlFile)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("ProgramInfo.html"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>Hinweise</h1><p>Erste Zeile</p></body></html>");
    // Closing flushes the buffered text, so LoadFile finds the complete page on disk.
    file.close();
    TF_CustomInfo info;
    info.LoadFile(name);
    EXPECT_TRUE(info.RichView->toPlainText().contains(QStringLiteral("Erste Zeile")));
    // The tag must not appear as text, which shows that the file was read as HTML and not as plain
    // text.
    EXPECT_FALSE(info.RichView->toPlainText().contains(QStringLiteral("<h1>")));
    EXPECT_EQ(info.size(), QSize(399, 507));
    EXPECT_EQ(info.Btn_OK->text(), QStringLiteral(" OK"));
}

} // namespace

#include "app/gui/ParentEdit.h"

namespace {

// The program's style draws line-edit panels exactly as the classic style does, sunken or not.
TEST(ProgramStyleTest, EditPanelsAreTheClassicStyles)
{
    // Neither style is handed to the application or a widget, so the test owns both and deletes
    // them.
    std::unique_ptr<QStyle> program(NewProgramStyle());
    std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(program && classic);
    QLineEdit edit;
    for (const bool sunken : {true, false})
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
            QStyleOptionFrame option;
            // initFrom fills in state, rectangle and palette from the widget, so the values under
            // test have to be set after it.
            option.initFrom(&edit);
            option.rect = QRect(0, 0, 90, 21);
            option.lineWidth = 2;
            option.state = sunken ? QStyle::State_Sunken : QStyle::State_None;
            // The edit itself is enabled; choosing the group here makes the style draw with the
            // disabled colours as well.
            option.palette.setCurrentColorGroup(group);
            const auto panel = [&](const QStyle &style) {
                QImage image(option.rect.size(), QImage::Format_RGB32);
                // A new QImage holds undefined pixels, so it is filled before drawing. The loud
                // colour also shows up any pixel that one style paints and the other leaves alone.
                image.fill(Qt::magenta);
                QPainter painter(&image);
                style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
                painter.end();
                return image;
            };
            EXPECT_TRUE(panel(*program) == panel(*classic)) << "sunken " << sunken << " group " << int(group);
        }
}

TEST(ParentEditTest, EscapeCancelsAndCtrlEnterConfirms)
{
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool CancelEnabled;
        int Result;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true, QDialog::Rejected},
        {Qt::Key_Return, Qt::ControlModifier, true, QDialog::Accepted},
        {Qt::Key_Enter, Qt::ControlModifier, true, QDialog::Accepted},
        {Qt::Key_Escape, Qt::NoModifier, false, -1}, // the cancel button cannot take the focus: stays open
    };
    for (const auto &c : cases) {
        TF_ParentEdit dialog;
        EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("Zatwierdź"));
        dialog.btnCancel->setEnabled(c.CancelEnabled);
        dialog.show();
        // A dialog's result starts at 0, the same value as Rejected. With -1 set first, a dialog
        // that was never closed can be told from one cancelled by Escape.
        dialog.setResult(-1);
        QTest::keyClick(&dialog, c.Key, c.Modifiers);
        EXPECT_EQ(dialog.result(), c.Result) << c.Key;
        // The dialog may be open only if no result was set, which holds for the last case alone.
        EXPECT_EQ(dialog.isVisible(), c.Result == -1) << c.Key;
    }
}

} // namespace
