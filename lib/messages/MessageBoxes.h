#pragma once
// Message boxes of the program. Every box goes through ShowMessageBox, which shows the program's own
// modal message window. Three program-wide switches decide whether anything is shown:
//  - the show-messages switch (on at start): while off, boxes show nothing and return 1;
//  - silent mode (batch runs): nothing is shown, boxes return 0 and write a line to the test log;
//  - a run that only produces the application-data report shows nothing either.
// A capture hook receives every box request, shown or not (tests switch boxes off and capture).

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class QObject;

// Message-box flags: the low four bits choose the buttons, the next four the icon.
enum : quint32 {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONSERIOUSWARNING = 0x80,
    MB_TASKMODAL = 0x2000,
    MB_RTLREADING = 0x100000,
};

// Button codes, the results of boxes.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrSkip = 10,
    mrSkipAll = 11,
    mrIgnoreAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// The standard buttons of a button type (flags and 0xF), left to right.
QList<int> StandardButtonCodes(quint32 flags);

// The program-wide switches.
struct TMessageSwitches {
    bool ShowMessages = true;
    bool SilentMode = false;
    bool TestLogActive = false;
    QString TestLogFileName;
};
TMessageSwitches &MessageSwitches();

// Sets the show-messages switch and answers its previous value.
bool ExchangeShowMessages(bool show);

// Sets the show-messages switch for its lifetime and restores the previous value afterwards.
class TShowMessagesScope {
public:
    explicit TShowMessagesScope(bool show) : FPrevious(ExchangeShowMessages(show)) {}
    ~TShowMessagesScope() { ExchangeShowMessages(FPrevious); }
    TShowMessagesScope(const TShowMessagesScope &) = delete;
    TShowMessagesScope &operator=(const TShowMessagesScope &) = delete;

private:
    bool FPrevious;
};

// The captions of the boxes, set once at start-up.
enum TMessageCaptionKind { mcInformation, mcWarning, mcSeriousWarning, mcError, mcHelp, mcConfirmation };
void SetMessageCaption(TMessageCaptionKind kind, const QString &caption);
QString MessageCaption(TMessageCaptionKind kind);

// One box request as the capture hook sees it.
struct TMessageBoxRequest {
    QString Caption;
    QString Text;            // after formatting and line breaks
    quint32 Flags = 0;
    QList<int> ExtraButtons;
    qint64 Number = -1;      // the text number, -1 for a given text
    QVariantList Args;       // what the text was formatted with
    bool Shown = false;      // whether a window is opened for it
    bool Quiet = false;      // messages were switched off: it could not be shown at all
    bool RestoreFocus = false; // the focused control gets the focus back after the window
};
using TMessageCaptureHook = std::function<void(const TMessageBoxRequest &)>;
// Installs the hook (an empty one removes it); answers the previous hook.
TMessageCaptureHook SetMessageCaptureHook(TMessageCaptureHook hook);

// The message window: shows a request modally over the active window and answers the code of the
// pressed button (2 for Esc). The window layer installs it at start-up; without one nothing is
// shown and boxes answer 0.
using TMessageWindowRunner = std::function<int(const TMessageBoxRequest &request)>;
// Installs the window that shows boxes and answers the one it replaces.
TMessageWindowRunner SetMessageWindowRunner(TMessageWindowRunner runner);
bool HasMessageWindowRunner();

// The core: the code of the pressed button, 2 for Esc, 0 when nothing was shown (silent mode);
// 1 while messages are switched off.
int ShowMessageBox(const QString &text, const QString &caption, quint32 flags, const QList<int> &extraButtons = {});
// Text number, formatted with args when given, "|" as line breaks; 1 while messages are switched off.
int MessageBoxById(const QString &caption, qint64 number, quint32 flags);
int MessageBoxById(const QString &caption, qint64 number, quint32 flags, const QVariantList &args);
// The same for a given text ("|" become line breaks before formatting).
int MessageBoxText(const QString &caption, const QString &text, quint32 flags);
int MessageBoxText(const QString &caption, const QString &text, quint32 flags, const QVariantList &args);

int InfoBox(qint64 number);
int InfoBoxFmt(qint64 number, const QVariantList &args);
int InfoBoxText(const QString &text);
int HelpBoxText(const QString &text);
int ErrorBox(qint64 number);
int ErrorBoxFmt(qint64 number, const QVariantList &args);
int ErrorBoxText(const QString &text);
int ErrorBoxTextFmt(const QString &text, const QVariantList &args);
int WarningBox(qint64 number);
int WarningBoxFmt(qint64 number, const QVariantList &args);
int WarningBoxText(const QString &text);
int SeriousWarningBoxText(const QString &text);
int ConfirmBox(qint64 number);
int ConfirmBoxFmt(qint64 number, const QVariantList &args);
int ConfirmBoxText(const QString &text);
int ConfirmBoxTextFmt(const QString &text, const QVariantList &args);
int ConfirmCancelBoxFmt(qint64 number, const QVariantList &args);
int ConfirmErrorBox(qint64 number);
int ConfirmInfoBox(qint64 number);
int ConfirmQuestionBox(qint64 number);

// Hint help. For F1 the long part of the control's hint is shown in a help box and key becomes 0;
// answers true for any other key or a blank hint, else the result of the box.
bool HandleHintHelpKey(QObject *control, int &key);
// Shows the hint of a control in a help box.
bool ShowHintHelp(QObject *control);
// Swallows the next context-help request of a window (controls call it after handling F1
// themselves); the request is forgotten once the event loop has turned.
void SuppressNextHelpMessage();
// Answers and clears a pending suppression.
bool TakeSuppressedHelpMessage();
// The help context of a control (0 = none, -1 = no help) kept as a widget property.
int HelpContextOf(const QObject *control);
void SetHelpContext(QObject *control, int context);
// The control itself, or the nearest window around it that has a help context of its own.
QObject *HelpContextControl(QObject *control);
// Turns a control's hint into the text shown (field references become the field's hint);
// installed by the records unit. Without one the hint is taken as it stands.
using THintTextResolver = std::function<QString(const QString &hint)>;
void SetHintTextResolver(THintTextResolver resolver);
bool HasHintTextResolver();
QString ResolveHintText(const QString &hint);

// Test log of silent runs: one line per box, markup removed.
void StartTestLog(const QString &fileName, bool append, bool recordStart);
void WriteTestLog(const QString &line);
void StopTestLog();
// Receives every test-log line while the silent-mode log window is open.
void SetTestLogWindowSink(std::function<void(const QString &)> sink);
