/*
 * Checks the helpers for numbered texts and the message boxes built on them. Most boxes run under
 * a capture that records the requests, so caption, text, flags and answer can be compared without
 * a window; one test installs its own window function instead. Global switches decide what a box
 * does: switched off it answers 1, in silent mode it answers 0 and writes the test log, otherwise
 * it goes to the installed window. Tests that change this shared state put it back for those that
 * follow.
 */
#include "MessageCapture.h"
#include "TestSupport.h"

#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"

#include <QFile>
#include <functional>
#include <memory>

namespace {

TEST(NumberedTextHelpersTest, ReplacesPlaceholdersIgnoringCase)
{
    // Pairs are applied in list order, each to the result of the one before: {Program} becomes
    // ZRG, which the last pair turns into X. The pair with the empty key has no effect, and
    // {enter} becomes a line break without a pair.
    const TPlaceholderPairs pairs{{"{Firm}", "Tov"}, {"", "never"}, {"{program}", "ZRG"}, {"ZRG", "X"}};
    EXPECT_EQ(ReplacePlaceholders(QStringLiteral("{FIRM} {Program}{enter}{Firm}"), pairs),
              QStringLiteral("Tov X\nTov"));
    EXPECT_EQ(LoadStrReplacing(66540, {{"{Firm}", "A"}, {"{Program}", "B"}}), QStringLiteral("A B - Warnung"));
    EXPECT_EQ(BarsToLineBreaks(QStringLiteral("a|b||c")), QStringLiteral("a\nb\n\nc"));
}

TEST(NumberedTextHelpersTest, SplitsHintsAndFields)
{
    // Fields count from 0. A number past the last field or below 0 gives an empty text, just like
    // a field that is really empty.
    const struct {
        const char *Text;
        int N;
        const char *Field;
    } fields[] = {{"a|b|c", 0, "a"}, {"a|b|c", 2, "c"}, {"a|b|c", 3, ""}, {"abc", 0, "abc"}, {"a||c", 1, ""}, {"a", -1, ""}};
    for (const auto &f : fields)
        EXPECT_EQ(BarField(QString::fromUtf8(f.Text), f.N), QString::fromUtf8(f.Field)) << f.Text << f.N;

    // The split is at the first bar, so a later bar stays in the long part, which is also trimmed.
    // Without a bar both parts are the whole text, but the short one keeps its blanks.
    const struct {
        const char *Hint, *Short, *Long;
    } hints[] = {{"Kurz| Lang |x", "Kurz", "Lang |x"}, {" Nur ", " Nur ", "Nur"}, {"|Lang", "", "Lang"}, {"", "", ""}};
    for (const auto &h : hints) {
        EXPECT_EQ(HintShortPart(QString::fromUtf8(h.Hint)), QString::fromUtf8(h.Short)) << h.Hint;
        EXPECT_EQ(HintLongPart(QString::fromUtf8(h.Hint)), QString::fromUtf8(h.Long)) << h.Hint;
    }
}

TEST(NumberedTextHelpersTest, MessageLevelComesFromTheHighWord)
{
    // 199741 is 0x30C3D: its high word 3 gives level 4, while the low word 3133 alone gives 0.
    // Levels do not rise with the high word (8 gives 3), and numbers without a level, negative
    // ones included, give 0.
    const struct {
        qint64 Number;
        int Level;
    } cases[] = {{199741, 4},        {3133, 0},           {0x10001, 1}, {0x20001, 2}, {0x30001, 4},
                 {0x40001, 5},       {0x50001, 6},        {0x60001, 7}, {0x70001, 8}, {0x80001, 3},
                 {0x90001, 0},       {0x7FFFFFFF, 0},     {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(MessageLevelOfId(c.Number), c.Level) << c.Number;
    EXPECT_EQ(LoadNumberedText(199741), QStringLiteral("Das Symbol darf nur Ziffern und Buchstaben enthalten."));
    EXPECT_EQ(NumberedTextConflicts(), QStringList());
}

TEST(MessageBoxesTest, TypedBoxesUseTheirCaptionsAndFlags)
{
    TProgramCaptions captions;
    // The flags follow the Windows message box: the low digit picks the buttons, the next one the
    // icon. 0x34 is yes/no (4) with the warning icon (0x30), 0x23 is yes/no/cancel (3) with the
    // question icon (0x20).
    const struct {
        const char *Name;
        std::function<int()> Show;
        TMessageCaptionKind Caption;
        quint32 Flags;
    } cases[] = {
        {"InfoBox", [] { return InfoBox(199741); }, mcInformation, 0x40},
        {"InfoBoxText", [] { return InfoBoxText("t"); }, mcInformation, 0x40},
        {"HelpBoxText", [] { return HelpBoxText("t"); }, mcHelp, 0x40},
        {"ErrorBox", [] { return ErrorBox(199741); }, mcError, 0x10},
        {"ErrorBoxTextFmt", [] { return ErrorBoxTextFmt("%s", {"t"}); }, mcError, 0x10},
        {"WarningBox", [] { return WarningBox(199741); }, mcWarning, 0x31},
        {"SeriousWarningBoxText", [] { return SeriousWarningBoxText("t"); }, mcSeriousWarning, 0x81},
        {"ConfirmBox", [] { return ConfirmBox(199741); }, mcConfirmation, 0x34},
        {"ConfirmCancelBoxFmt", [] { return ConfirmCancelBoxFmt(199742, {"X"}); }, mcConfirmation, 0x23},
        {"ConfirmErrorBox", [] { return ConfirmErrorBox(199741); }, mcConfirmation, 0x14},
        {"ConfirmInfoBox", [] { return ConfirmInfoBox(199741); }, mcConfirmation, 0x44},
        {"ConfirmQuestionBox", [] { return ConfirmQuestionBox(199741); }, mcConfirmation, 0x24},
    };
    for (const auto &c : cases) {
        TMessageCapture capture;
        EXPECT_EQ(c.Show(), 1) << c.Name;
        ASSERT_EQ(capture.Requests.size(), 1) << c.Name;
        const TMessageBoxRequest &r = capture.Requests[0];
        EXPECT_EQ(r.Caption, MessageCaption(c.Caption)) << c.Name;
        // The comparison above would also pass if both captions were empty.
        EXPECT_FALSE(r.Caption.isEmpty()) << c.Name;
        EXPECT_EQ(r.Flags, c.Flags | MB_TASKMODAL) << c.Name;
        EXPECT_FALSE(r.Shown) << c.Name;
    }
    TMessageCapture capture;
    EXPECT_EQ(ShowMessageBox(QStringLiteral("t"), QStringLiteral("c"), 0x3, {mrHelp}), 1);
    ASSERT_EQ(capture.Requests.size(), 1);
    EXPECT_EQ(capture.Requests[0].ExtraButtons, QList<int>{mrHelp});
    EXPECT_FALSE(capture.Requests[0].Shown);
}

TEST(MessageBoxesTest, TextsAreFormattedAndBrokenAtBars)
{
    TMessageCapture capture;
    // ErrorBoxFmt breaks the finished text, so a bar inside an argument becomes a line break too.
    // ErrorBoxTextFmt breaks the pattern before the argument goes in, so the bar of a|b stays.
    ErrorBoxFmt(199742, {"A|B"});
    InfoBoxText(QStringLiteral("eins|zwei"));
    ErrorBoxTextFmt(QStringLiteral("x|%s"), {"a|b"});
    InfoBox(0x10000 + 65000);  // no such entry: an empty text, still a box
    ASSERT_EQ(capture.Requests.size(), 4);
    EXPECT_EQ(capture.Requests[0].Text, QStringLiteral("Das Symbol !BA\nB!b enthält mehr als 5 Zeichen."));
    EXPECT_EQ(capture.Requests[0].Number, 199742);
    EXPECT_EQ(capture.Requests[1].Text, QStringLiteral("eins\nzwei"));
    EXPECT_EQ(capture.Requests[2].Text, QStringLiteral("x\na|b"));
    EXPECT_EQ(capture.Requests[3].Text, QString());
}

TEST(MessageBoxesTest, ShowMessagesScopeRestores)
{
    const TScopedValue restoreBefore(MessageSwitches().ShowMessages);
    MessageSwitches().ShowMessages = true;
    {
        // The inner scope has to go back to false, the value set by the outer one, not to a fixed
        // default.
        TShowMessagesScope off(false);
        {
            TShowMessagesScope on(true);
            EXPECT_TRUE(MessageSwitches().ShowMessages);
        }
        EXPECT_FALSE(MessageSwitches().ShowMessages);
    }
    EXPECT_TRUE(MessageSwitches().ShowMessages);
}

TEST(MessageBoxesTest, ShownBoxesGoToTheInstalledWindow)
{
    // A box reaches the window only with ShowMessages on and SilentMode off. The guards are undone
    // in reverse order: first all switches as saved here, then ShowMessages as it was before the
    // test.
    TShowMessagesScope on(true);
    const TScopedValue restoreSaved(MessageSwitches());
    MessageSwitches().SilentMode = false;
    QList<TMessageBoxRequest> shown;
    // The function refers to the local list, so it must be replaced before the test ends.
    TMessageWindowRunner previous = SetMessageWindowRunner([&](const TMessageBoxRequest &request) {
        shown.append(request);
        return mrYes;
    });
    EXPECT_EQ(ConfirmBoxText(QStringLiteral("a|b")), mrYes);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("t"), QStringLiteral("c"), MB_OK), mrYes);
    SetMessageWindowRunner(nullptr);
    // Without a window nothing is shown and the answer is "nothing pressed".
    EXPECT_EQ(ShowMessageBox(QStringLiteral("t"), QStringLiteral("c"), MB_OK), mrNone);
    SetMessageWindowRunner(std::move(previous));

    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Text, QStringLiteral("a\nb"));
    EXPECT_TRUE(shown[0].Shown);
    EXPECT_TRUE(shown[0].RestoreFocus) << "boxes of the program give the focus back";
    EXPECT_EQ(shown[1].Flags, quint32(MB_OK));
    EXPECT_FALSE(shown[1].RestoreFocus);
}

// Runs f with silent mode on and the test log in a temporary file.
class SilentModeTest : public TempDirTest {
protected:
    void SetUp() override
    {
        Captions = std::make_unique<TProgramCaptions>();
        Saved = MessageSwitches();
        MessageSwitches().SilentMode = true;
        MessageSwitches().TestLogActive = true;
        MessageSwitches().TestLogFileName = Path("test.log");
    }
    void TearDown() override
    {
        MessageSwitches() = Saved;
        Captions.reset();
    }
    QString LogText() const
    {
        QFile f(Dir.filePath("test.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
    }
    TMessageSwitches Saved;
    std::unique_ptr<TProgramCaptions> Captions;
};

TEST_F(SilentModeTest, BoxesWriteTheLogInsteadOfShowing)
{
    TMessageCapture capture(true);
    // Silent boxes answer 0 and are still captured. The log gets one line per box, caption before
    // text, without the !B and !b marks.
    EXPECT_EQ(ConfirmBox(199741), 0);
    EXPECT_EQ(ErrorBoxFmt(199742, {"R1234567"}), 0);
    ASSERT_EQ(capture.Requests.size(), 2);
    EXPECT_FALSE(capture.Requests[1].Shown);
    EXPECT_EQ(LogText(), QStringLiteral("   G7105791!! Tov ZRG - Bestätigung: Das Symbol darf nur Ziffern und Buchstaben "
                                        "enthalten.\n   G7105791!! Tov ZRG - Fehler: Das Symbol R1234567 enthält mehr "
                                        "als 5 Zeichen.\n"));
}

TEST_F(SilentModeTest, SwitchedOffBoxesWriteNothing)
{
    TMessageCapture capture(false);
    // Being switched off goes before silent mode: the answer is 1 instead of 0, and no log file
    // appears.
    EXPECT_EQ(ErrorBox(199741), 1);
    EXPECT_EQ(LogText(), QStringLiteral("<none>"));
}

TEST_F(SilentModeTest, TestLogStartsAppendsAndStops)
{
    QStringList window;
    SetTestLogWindowSink([&](const QString &line) { window << line; });
    // The second start names no file, yet its line is appended to run.log. After StopTestLog the
    // sink still gets lines but the file does not, so the window ends with three lines and the
    // file with two.
    StartTestLog(Path("run.log"), false, true);
    WriteTestLog(QStringLiteral("!Berste!b Zeile"));
    StartTestLog(QString(), true, false);
    WriteTestLog(QStringLiteral("zweite"));
    StopTestLog();
    WriteTestLog(QStringLiteral("nur im Fenster"));
    SetTestLogWindowSink(nullptr);
    QFile f(Path("run.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("erste Zeile\nzweite\n"));
    EXPECT_EQ(window, (QStringList{"erste Zeile", "zweite", "nur im Fenster"}));
    f.close();
    StartTestLog(Path("run.log"), false, false);
    EXPECT_EQ(QFileInfo(Path("run.log")).size(), 0);
    EXPECT_FALSE(MessageOf<EFCreateError>([&] { StartTestLog(Path("no/such/dir/x.log"), false, false); }).isEmpty());
}

} // namespace
